#pragma once

#include "bills/ui/TfrmRootOrderBill.h"

class QComboBox;
class QToolButton;

namespace tolvex {

// "进货订单".
class TfrmBuyOrder : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmBuyOrder(QWidget *parent = nullptr);
    bool CalcLine(const QString &field, const QVariant &previous) override;
};

// "采购入库单": goods received ("进货收货") or sent back ("进货退回"),
// typed in or copied from an order or a return order.
class TfrmCKJHOrder : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKJHOrder(QWidget *parent = nullptr);

    QComboBox *suiCmbInStoreType() const { return m_type; }
    // The source button: picks an order (or return order) and copies it in.
    void btClick();
    void bQueryExecute() override;
    void NewOrder() override;
    void EditOrder() override;

protected:
    void dtsMainAfterOpen() override;

private:
    QComboBox *m_type = nullptr;
};

// "进货退回单".
class TfrmBuyReturnOrder : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmBuyReturnOrder(QWidget *parent = nullptr);
    void btClick();
};

// Registers the bill windows and pickers of this subsystem with the window
// registry (the main menu enables their items).
void registerPurchaseWindows();

} // namespace tolvex
