#include "foundation/ui/TfrmRoot.h"

// The grid services of the root window; they take their columns from the
// grid widget.
namespace tolvex {

void TfrmRoot::SetGridTitleColor() {}
void TfrmRoot::initDbGrid(DataGrid *, const QString &) {}
void TfrmRoot::SaveGridColumns(DataGrid *, const QString &) {}
void TfrmRoot::DrawSerialColumn(DataGrid *) {}

} // namespace tolvex
