#pragma once

#include "foundation/forms/ui/TfrmRoot.h"

namespace tolvex {

// A root window with the suite's own frame; adds nothing else.
class TfrmRootSui : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmRootSui(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : TfrmRoot(parent, flags)
    {
    }
};

} // namespace tolvex
