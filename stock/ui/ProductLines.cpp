/*
 * Keeps a product header and its component lines in step in both directions. A new header quantity
 * scales the lines, while posted or deleted lines feed their cost back into the header. The caller
 * owns the quantity the lines currently stand for and passes it in by reference, so it has to be
 * kept as long as the bill is open.
 */
#include "stock/ui/ProductLines.h"

#include "bills/ui/TfrmRootOrder.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/routines/Messages.h"
#include "platform/dataset/DataSet.h"
#include "stock/bills/CombineBill.h"

#include <QCoreApplication>

namespace tolvex {

bool RescaleProductLines(TfrmRootOrder *window, Decimal &remembered)
{
    DataSet *m = window->dtsMain();
    const QVariant v = m->value(QStringLiteral("Quantity"));
    const Decimal qty = Decimal::fromVariant(v);
    if (!v.isNull() && qty.isZero()) {
        ShowHintMsg(QCoreApplication::translate("tolvex::ProductLines", "成品数量不能为0！"), window);
        if (QWidget *w = window->headerControl(QStringLiteral("Quantity")))
            w->setFocus();
        return false;
    }
    if (!v.isNull())
        stock::ScaleBomLines(*window->dtsDetail(), remembered, qty);
    remembered = qty;
    return true;
}

void ProductCostFromLines(TfrmRootOrder *window)
{
    DataSet *m = window->dtsMain();
    if (m->isEmpty() || window->mode() == bills::WindowMode::Browse)
        return;
    // Quantity's handler is held off, so writing the cost cannot start a rescaling of the lines it
    // was computed from.
    DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("Quantity")});
    stock::CombineCostFromLines(*m, *window->dtsDetail());
    window->binder()->refresh();
}

void FollowProductCost(TfrmRootOrder *window)
{
    DataSet *d = window->dtsDetail();
    for (DataSet::Event e : {DataSet::Event::AfterPost, DataSet::Event::AfterDelete}) {
        DataSet::Handler previous = d->handler(e);
        // The handler found here is captured and run first, so it keeps working. A second call for
        // the same window would chain the cost calculation twice.
        d->setHandler(e, [window, previous](DataSet &ds) {
            if (previous)
                previous(ds);
            ProductCostFromLines(window);
        });
    }
}

} // namespace tolvex
