/*
 * Supplies the purchase order, the stock-in bill and the purchase return as windows, and enters
 * them in the WindowRegistry under string keys. The stock-in bill and the return only pass a
 * descriptor, the purchase side and picker names to the shared trade bill classes, which do the
 * work. The order adds one rule of its own to the line calculation: the ordered quantity may not
 * drop below what has been received.
 */
#include "bills/ui/PurchaseWindows.h"

#include "bills/engine/BillValues.h"
#include "bills/purchase/PurchaseBills.h"
#include "bills/trade/TradeSide.h"
#include "bills/ui/BillPickers.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"

namespace tolvex {

// ---------------------------------------------------------------------------

TfrmBuyOrder::TfrmBuyOrder(QWidget *parent) : TfrmRootOrderBill(bills::buyOrderDescriptor(), parent) {}

// Runs the inherited calculation first and checks the quantity only if that succeeded and the
// edited field is Quantity, in any letter case. With 5 received, typing 3 over 10 shows the hint
// and leaves 5, the received amount and not the `previous` 10.
bool TfrmBuyOrder::CalcLine(const QString &field, const QVariant &previous)
{
    const bool ok = TfrmRootOrderBill::CalcLine(field, previous);
    if (!ok || field.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) != 0)
        return ok;
    DataSet *d = dtsDetail();
    // A detail set without this column has nothing to compare with, so the inherited result
    // stands.
    if (!d->hasField(QStringLiteral("InStoreQty")))
        return ok;
    const Decimal received = bills::amountOf(d->value(QStringLiteral("InStoreQty")));
    // The comparison is strict, so ordering exactly the received quantity passes without a hint.
    if (received > bills::amountOf(d->value(QStringLiteral("Quantity")))) {
        ShowHintMsg(tr("订货数量不能小于入库数量!"), this);
        d->setValue(QStringLiteral("Quantity"), received.toVariant());
    }
    // Still true after a correction: the line is kept with the raised quantity, not rejected.
    return ok;
}

// ---------------------------------------------------------------------------

TfrmCKJHOrder::TfrmCKJHOrder(QWidget *parent)
    : TfrmTradeStockBill(bills::ckjhOrderDescriptor(), bills::TradeSide::purchase(),
                         {QT_TRANSLATE_NOOP("tolvex::TradeWindows", "入库类型"),
                          QT_TRANSLATE_NOOP("tolvex::TradeWindows", "进货收货"),
                          QT_TRANSLATE_NOOP("tolvex::TradeWindows", "进货退回"), "TfrmSelectBOrder", "TfrmSelectReBOrder"},
                         parent)
{
}

// ---------------------------------------------------------------------------

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget *parent)
    : TfrmTradeReturnBill(bills::buyReturnOrderDescriptor(), bills::TradeSide::purchase(), "TfrmSelectBOrder",
                          QStringLiteral("ReturnOrderNo"), parent)
{
}

// ---------------------------------------------------------------------------

void registerPurchaseWindows()
{
    bills::registerPurchaseBills();
    WindowRegistry &r = WindowRegistry::instance();
    // The key is a plain string, so renaming the class does not change it.
    r.registerWindow<TfrmBuyOrder>(QStringLiteral("TfrmBuyOrder"));
    r.registerWindow<TfrmCKJHOrder>(QStringLiteral("TfrmCKJHOrder"));
    r.registerWindow<TfrmBuyReturnOrder>(QStringLiteral("TfrmBuyReturnOrder"));
    registerBillPickers();
}

} // namespace tolvex
