#pragma once

#include "bills/ui/TradeWindows.h"

#include <memory>

namespace tolvex {

// "销售订单": with the client's credit labels.
class TfrmSaleOrder : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmSaleOrder(QWidget *parent = nullptr);
    ~TfrmSaleOrder() override;

    const ClientCreditLabels &credit() const { return *m_credit; }
    void HeaderLookup(int tag) override;

protected:
    void dtsMainAfterOpen() override;

private:
    std::unique_ptr<ClientCreditLabels> m_credit;
};

// "销售出库单": goods delivered ("销售出货") or taken back ("销售退回"),
// typed in or copied from a sales order or a sales return.
class TfrmCKXSOrder : public TfrmTradeStockBill
{
    Q_OBJECT
public:
    explicit TfrmCKXSOrder(QWidget *parent = nullptr);
    ~TfrmCKXSOrder() override;

    const ClientCreditLabels &credit() const { return *m_credit; }
    void HeaderLookup(int tag) override;

protected:
    void dtsMainAfterOpen() override;
    void sourceLoaded() override;

private:
    std::unique_ptr<ClientCreditLabels> m_credit;
};

// "销售退回单".
class TfrmSaleReturnOrder : public TfrmTradeReturnBill
{
    Q_OBJECT
public:
    explicit TfrmSaleReturnOrder(QWidget *parent = nullptr);
};

// Registers the sales windows with the window registry.
void registerSalesWindows();

} // namespace tolvex
