#pragma once

#include "foundation/forms/ui/TfrmRootSui.h"

namespace tolvex {

// The base of every modal dialog. Each exec() is one opening: the show
// sequence of the root window runs first (a refused dialog is not shown and
// returns Rejected).
class TfrmRootDialog : public TfrmRootSui
{
    Q_OBJECT
public:
    explicit TfrmRootDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int exec() override;

    // Frame width of dialogs.
    static constexpr int BorderWidth = 2;
};

} // namespace tolvex
