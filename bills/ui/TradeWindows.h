#pragma once

#include "bills/ui/TfrmRootOrderBill.h"

class QComboBox;
class QLabel;

namespace tolvex {

namespace bills {
struct TradeSide;
}

// What the stock bill and the return window of a trade family show besides
// the descriptor: the side, the texts of the stock bill's type list and the
// pickers of the bills they are taken from.
struct TradeWindowTexts
{
    const char *typeCaption;  // "入库类型" / "出库类型"
    const char *forwardType;  // "进货收货" / "销售出货"
    const char *backType;     // "进货退回" / "销售退回"
    const char *orderPicker;  // "TfrmSelectBOrder" / "TfrmSelectSOrder"
    const char *returnPicker; // "TfrmSelectReBOrder" / "TfrmSelectReSOrder"
};

// A stock bill of a trade family (receipt into stock, delivery out of
// stock): its type list ("forward" or "back", InOutTypeNo 1 or 2, enabled
// while the bill is new or edited) and the button that takes an open order or
// return and copies its open quantities in.
class TfrmTradeStockBill : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    TfrmTradeStockBill(const bills::BillDescriptor &desc, const bills::TradeSide &side, const TradeWindowTexts &texts,
                       QWidget *parent = nullptr);

    QComboBox *suiCmbInStoreType() const { return m_type; }
    // The source button: picks an order (or return) and copies it in.
    void btClick();
    void NewOrder() override;
    void EditOrder() override;

protected:
    void dtsMainAfterOpen() override;
    // After a source was copied in (the window's own labels).
    virtual void sourceLoaded() {}

private:
    const bills::TradeSide &m_side;
    TradeWindowTexts m_texts;
    QComboBox *m_type = nullptr;
};

// A return of a trade family: the button that takes an order and copies its
// received (delivered) and not yet returned quantities in.
class TfrmTradeReturnBill : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    TfrmTradeReturnBill(const bills::BillDescriptor &desc, const bills::TradeSide &side, const char *orderPicker,
                        const QString &sourceColumn, QWidget *parent = nullptr);
    void btClick();

private:
    const bills::TradeSide &m_side;
    const char *m_orderPicker;
};

// The client's credit shown by the sales windows: "客户欠款：" (NeedRecive),
// "信用天数：" (SDayMax), "信用额度：" (SAmountMax), display only.
class ClientCreditLabels
{
public:
    // Adds the three labels in a new row of the header grid.
    ClientCreditLabels(QWidget *parent, QGridLayout *grid);
    // The client's values (no client: the initial texts); `owedOnly` refreshes
    // the amount owed alone (after an audit).
    void fill(Connection &conn, const QString &clientNo, bool owedOnly = false);

    QLabel *lblNeedRecive() const { return m_needRecive; }
    QLabel *lblMaxDay() const { return m_maxDay; }
    QLabel *lblMaxAmount() const { return m_maxAmount; }

private:
    QLabel *m_needRecive = nullptr;
    QLabel *m_maxDay = nullptr;
    QLabel *m_maxAmount = nullptr;
};

// Puts `extra` (a button) right of the header control `control`.
void placeBeside(QGridLayout *grid, QWidget *control, QWidget *extra);
// The source button "bt" of a stock bill or return.
QToolButton *sourceButton(QWidget *parent);

} // namespace tolvex
