#pragma once

#include "reports/ui/TfrmRootReport.h"

class QToolButton;

namespace tolvex {

// "设置商品价格": a report window over the goods whose grid is editable; "保 存"
// writes the edited goods back (a new cost price values the goods' stock at
// it). Operators without the edit right only look; without "CostPriceView"
// the cost column is masked and locked.
class TfrmSetGoodsPrice : public TfrmRootReport
{
    Q_OBJECT
public:
    explicit TfrmSetGoodsPrice(QWidget *parent = nullptr);
    ~TfrmSetGoodsPrice() override;

    void IniForm() override;
    // "保 存".
    void tbCClick();
    QToolButton *saveButton() const { return m_save; }

protected:
    void reportOpened() override;
    // Prices edited and not saved: closing asks first, as a bill does.
    bool FormCloseQuery() override;

private:
    QToolButton *m_save = nullptr;
    bool m_mayEdit = false;
};

} // namespace tolvex
