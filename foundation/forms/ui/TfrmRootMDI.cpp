#include "foundation/forms/ui/TfrmRootMDI.h"

#include <QMdiSubWindow>

namespace tolvex {

TfrmRootMDI::TfrmRootMDI(QWidget *parent, Qt::WindowFlags flags) : TfrmRoot(parent, flags) {}

void TfrmRootMDI::FormClose()
{
    TfrmRoot::FormClose();
    // Inside the MDI area the frame releases the window; a window shown on
    // its own releases itself.
    if (!qobject_cast<QMdiSubWindow *>(parentWidget()))
        deleteLater();
}

} // namespace tolvex
