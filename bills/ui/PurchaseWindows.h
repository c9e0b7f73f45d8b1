#pragma once

#include "bills/ui/TradeWindows.h"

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
class TfrmCKJHOrder : public TfrmTradeStockBill
{
    Q_OBJECT
public:
    explicit TfrmCKJHOrder(QWidget *parent = nullptr);
};

// "进货退回单".
class TfrmBuyReturnOrder : public TfrmTradeReturnBill
{
    Q_OBJECT
public:
    explicit TfrmBuyReturnOrder(QWidget *parent = nullptr);
};

// Registers the bill windows and pickers of this subsystem with the window
// registry (the main menu enables their items).
void registerPurchaseWindows();

} // namespace tolvex
