#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"

class QPushButton;

namespace tolvex {

// "重算成本": an administrator recomputes every bought goods' cost from the
// audited purchase receipts and restates stock values and sale costs with
// it, after a confirmation and the offer of a backup.
class TfrmAdjCostPrice : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmAdjCostPrice(QWidget *parent = nullptr);

    QPushButton *suiButton1() const { return m_start; }
    // "开始重算".
    void suiButton1Click();

private:
    QPushButton *m_start = nullptr;
};

} // namespace tolvex
