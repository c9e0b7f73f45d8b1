/*
 * Converts between stored values and Decimal, so that line sums and sign changes are worked out in
 * decimal arithmetic.
 */
#include "bills/engine/BillValues.h"

#include "platform/dataset/DataSet.h"

namespace tolvex::bills {

QVariant negated(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return v;
    // Integers keep their type; other values go through Decimal, and one that is not a number
    // comes back unchanged.
    switch (v.typeId()) {
    case QMetaType::Int: return -v.toInt();
    case QMetaType::LongLong: return -v.toLongLong();
    default: break;
    }
    bool ok = false;
    const Decimal d = Decimal::fromVariant(v, &ok);
    if (!ok)
        return v;
    return amountParam(-d);
}

Decimal sumOf(const DataSet &ds, const QString &field)
{
    Decimal total;
    const int f = ds.fieldIndex(field);
    // An unknown field sums to 0, just as a data set without rows does.
    if (f < 0)
        return total;
    for (int row = 0; row < ds.recordCount(); ++row)
        total += amountOf(ds.valueAt(row, f));
    return total;
}

Decimal amountOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return Decimal();
    return Decimal::fromVariant(v);
}

QVariant amountParam(const Decimal &d)
{
    return d.toVariant();
}

} // namespace tolvex::bills
