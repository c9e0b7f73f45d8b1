/*
 * Guards the modal loop: exec() enters it only after init() succeeds, and otherwise reports the
 * dialog as rejected.
 */
#include "foundation/forms/ui/TfrmRootDialog.h"

namespace tolvex {

TfrmRootDialog::TfrmRootDialog(QWidget *parent, Qt::WindowFlags flags) : TfrmRootSui(parent, flags)
{
    setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
}

int TfrmRootDialog::exec()
{
    if (!init())
        return QDialog::Rejected;
    return TfrmRootSui::exec();
}

} // namespace tolvex
