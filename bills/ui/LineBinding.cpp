/*
 * Recalculates a bill line in place when one of its columns changes. A change is first brought
 * back to Quantity and Price, through the unit rate or the discount where needed, and the amounts
 * are then derived from these two and the tax rate. Columns a bill kind does not have read as zero
 * and are skipped on writing, so one routine serves different line tables. Each entry point
 * suspends the change handlers of the calculated columns before it writes.
 */
#include "bills/ui/LineBinding.h"

#include "bills/engine/BillValues.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::LineBinding", text); }

// A missing column counts as zero, so callers need no field checks before reading.
Decimal num(const DataSet &ds, const QString &f) { return ds.hasField(f) ? amountOf(ds.value(f)) : Decimal(); }

void put(DataSet &ds, const QString &f, const Decimal &v)
{
    if (ds.hasField(f))
        ds.setValue(f, v.toVariant());
}

// Amounts from quantity, price and tax rate.
void amounts(DataSet &ds)
{
    // With Quantity 3, Price 20 and TaxRate 10 the base is 60, the tax 60 * 10 / 100 = 6 and
    // Amount 66. TaxAmount and Amount are written only for lines that have BuyAmount or
    // SaleAmount.
    const Decimal q = num(ds, QStringLiteral("Quantity"));
    const Decimal p = num(ds, QStringLiteral("Price"));
    const Decimal rate = num(ds, QStringLiteral("TaxRate"));
    for (const QString &x : {QStringLiteral("BuyAmount"), QStringLiteral("SaleAmount")}) {
        if (!ds.hasField(x))
            continue;
        const Decimal base = q * p;
        const Decimal tax = Decimal::div(Decimal::mul(base, rate), Decimal(100));
        put(ds, x, base);
        put(ds, QStringLiteral("TaxAmount"), tax);
        put(ds, QStringLiteral("Amount"), base + tax);
    }
    if (ds.hasField(QStringLiteral("CKAmount")) && ds.hasField(QStringLiteral("CKPrice")))
        put(ds, QStringLiteral("CKAmount"), q * num(ds, QStringLiteral("CKPrice")));
}

} // namespace

const QStringList &lineNumberColumns()
{
    static const QStringList c{QStringLiteral("Quantity"),  QStringLiteral("OrigPrice"), QStringLiteral("UnitQuantity"),
                               QStringLiteral("UnitPrice"), QStringLiteral("Price"),     QStringLiteral("Discount"),
                               QStringLiteral("BuyAmount"), QStringLiteral("SaleAmount"), QStringLiteral("Amount")};
    return c;
}

const QStringList &lineTaxColumns()
{
    static const QStringList c{QStringLiteral("TaxRate"), QStringLiteral("TaxAmount")};
    return c;
}

bool calcLineOf(Connection &, DataSet &ds, const QString &field, const QString &, QString *error, QString *)
{
    // Without this, each value written below would fire the handler of its own column and start
    // the calculation again from inside itself.
    DataSet::ChangeHandlerSuspender still(ds, lineNumberColumns() + lineTaxColumns());
    const QString f = field.toLower();
    // UnitRate is the number of units in one Quantity. At a rate of 12, UnitQuantity 24 gives
    // Quantity 2 and UnitPrice 5 gives Price 60, so both views total 120. A missing column means
    // 1.
    const Decimal rate = ds.hasField(QStringLiteral("UnitRate")) ? amountOf(ds.value(QStringLiteral("UnitRate"))) : Decimal(1);
    if (f == QLatin1String("quantity")) {
        // A zero quantity is refused before anything is recalculated; the other columns still hold
        // their previous values.
        if (num(ds, QStringLiteral("Quantity")).isZero()) {
            if (error)
                *error = tr("数量不可为0");
            return false;
        }
        if (ds.hasField(QStringLiteral("UnitQuantity")))
            put(ds, QStringLiteral("UnitQuantity"), num(ds, QStringLiteral("Quantity")) * (rate.isZero() ? Decimal(1) : rate));
        amounts(ds);
    } else if (f == QLatin1String("unitquantity")) {
        // A zero rate cannot be divided by, so Quantity then keeps its value.
        if (!rate.isZero())
            put(ds, QStringLiteral("Quantity"), num(ds, QStringLiteral("UnitQuantity")) / rate);
        amounts(ds);
    } else if (f == QLatin1String("price") || f == QLatin1String("unitprice") || f == QLatin1String("discount")
               || f == QLatin1String("origprice")) {
        if (f == QLatin1String("unitprice"))
            put(ds, QStringLiteral("Price"), num(ds, QStringLiteral("UnitPrice")) * (rate.isZero() ? Decimal(1) : rate));
        if (f == QLatin1String("discount")) {
            const Decimal d = num(ds, QStringLiteral("Discount"));
            // The discount is the percentage still to be paid: OrigPrice 50 at Discount 80 gives
            // Price 40. A zero discount leaves Price alone.
            if (!d.isZero())
                put(ds, QStringLiteral("Price"), Decimal::div(Decimal::mul(num(ds, QStringLiteral("OrigPrice")), d), Decimal(100)));
        }
        // The original price is only the basis for a later discount; Price does not change here,
        // so neither do the amounts.
        if (f != QLatin1String("origprice"))
            amounts(ds);
    } else {
        amounts(ds);
    }
    return true;
}

bool calcLineTaxOf(Connection &, DataSet &ds, const QString &, const QString &, QString *)
{
    DataSet::ChangeHandlerSuspender still(ds, lineNumberColumns() + lineTaxColumns());
    amounts(ds);
    return true;
}

// Takes the reference price of the line's goods as original, net and unit price alike, then
// derives the amounts from it.
void setDefaultPriceOf(Connection &conn, DataSet &ds, const DataSet &, const QString &)
{
    const QString goods = ds.value(QStringLiteral("GoodsNo")).toString();
    const Decimal p = amountOf(conn.scalar(QStringLiteral("SELECT BRefPrice FROM JBGoods WHERE GoodsNo = :g"),
                                          {{QStringLiteral("g"), goods}}));
    DataSet::ChangeHandlerSuspender still(ds, lineNumberColumns() + lineTaxColumns());
    put(ds, QStringLiteral("OrigPrice"), p);
    put(ds, QStringLiteral("Price"), p);
    put(ds, QStringLiteral("UnitPrice"), p);
    amounts(ds);
}

} // namespace tolvex::bills
