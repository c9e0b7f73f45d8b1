#pragma once

#include "foundation/forms/ui/TfrmRoot.h"

namespace tolvex {

// The base of every MDI child window (lists, bills, reports, desktops). The
// main window puts it into its MDI area; closing it releases it.
class TfrmRootMDI : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmRootMDI(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void FormClose() override;
};

} // namespace tolvex
