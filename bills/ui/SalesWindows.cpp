/*
 * Supplies the sales order, the stock-out bill and the sales return as windows, and enters them in
 * the WindowRegistry. The order and the stock-out bill each own a ClientCreditLabels object and
 * refill it from the master row's ClientNo whenever the client may have changed: after a client
 * lookup, after the master set opens and, for the stock-out bill, after a source is loaded. The
 * return shows no credit labels.
 */
#include "bills/ui/SalesWindows.h"

#include "bills/sales/SalesBills.h"
#include "bills/trade/TradeSide.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "platform/dataset/DataSet.h"

namespace tolvex {

namespace {

// Gives an empty string when the master set has no row, so the callers can refill the labels
// without checking for a current bill.
QString clientOf(const DataSet *master)
{
    return master->isEmpty() ? QString() : master->value(QStringLiteral("ClientNo")).toString();
}

} // namespace

// ---------------------------------------------------------------------------

TfrmSaleOrder::TfrmSaleOrder(QWidget *parent)
    : TfrmRootOrderBill(bills::saleOrderDescriptor(), parent),
      m_credit(std::make_unique<ClientCreditLabels>(pnlMain(), headerGrid()))
{
}

// Members are destroyed before base classes, so the labels object goes while the base window it
// was built on still exists.
TfrmSaleOrder::~TfrmSaleOrder() = default;

// The base lookup must run first, because the labels are filled from the ClientNo the master row
// holds afterwards. Other tags leave the labels as they are.
void TfrmSaleOrder::HeaderLookup(int tag)
{
    TfrmRootOrderBill::HeaderLookup(tag);
    if (tag == bills::TagClient)
        m_credit->fill(connection(), clientOf(dtsMain()));
}

// The test on m_credit lets the master set open while no labels object exists; then only the
// inherited work is done.
void TfrmSaleOrder::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (m_credit)
        m_credit->fill(connection(), clientOf(dtsMain()));
}

// ---------------------------------------------------------------------------

TfrmCKXSOrder::TfrmCKXSOrder(QWidget *parent)
    : TfrmTradeStockBill(bills::ckxsOrderDescriptor(), bills::TradeSide::sale(),
                         {QT_TRANSLATE_NOOP("tolvex::TradeWindows", "出库类型"),
                          QT_TRANSLATE_NOOP("tolvex::TradeWindows", "销售出货"),
                          QT_TRANSLATE_NOOP("tolvex::TradeWindows", "销售退回"), "TfrmSelectSOrder", "TfrmSelectReSOrder"},
                         parent),
      m_credit(std::make_unique<ClientCreditLabels>(pnlMain(), headerGrid()))
{
}

TfrmCKXSOrder::~TfrmCKXSOrder() = default;

// Same order as in TfrmSaleOrder: inherited lookup first, then the labels from the resulting
// ClientNo.
void TfrmCKXSOrder::HeaderLookup(int tag)
{
    TfrmTradeStockBill::HeaderLookup(tag);
    if (tag == bills::TagClient)
        m_credit->fill(connection(), clientOf(dtsMain()));
}

void TfrmCKXSOrder::dtsMainAfterOpen()
{
    TfrmTradeStockBill::dtsMainAfterOpen();
    if (m_credit)
        m_credit->fill(connection(), clientOf(dtsMain()));
}

// Covers a ClientNo that comes with a copied source bill instead of a client lookup. Unlike the
// other two overrides, it calls no inherited version.
void TfrmCKXSOrder::sourceLoaded()
{
    m_credit->fill(connection(), clientOf(dtsMain()));
}

// ---------------------------------------------------------------------------

TfrmSaleReturnOrder::TfrmSaleReturnOrder(QWidget *parent)
    : TfrmTradeReturnBill(bills::saleReturnOrderDescriptor(), bills::TradeSide::sale(), "TfrmSelectSOrder",
                          QStringLiteral("ReturnOrderNo"), parent)
{
}

// ---------------------------------------------------------------------------

void registerSalesWindows()
{
    bills::registerSalesBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmSaleOrder>(QStringLiteral("TfrmSaleOrder"));
    r.registerWindow<TfrmCKXSOrder>(QStringLiteral("TfrmCKXSOrder"));
    r.registerWindow<TfrmSaleReturnOrder>(QStringLiteral("TfrmSaleReturnOrder"));
}

} // namespace tolvex
