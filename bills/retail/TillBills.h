#pragma once

#include "bills/engine/BillDescriptor.h"
#include "platform/db/Dialect.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace tolvex::bills {

// The till's sale bill as the back office shows it: read only.
const BillDescriptor &qtSaleOrderDescriptor();
void registerTillBills();

// The filter of the cashiers' shift log. A period applies only when both of
// its days are valid (whole days, both included); shop and cashier names
// match anywhere, their wildcards taken as they are typed.
struct ShiftLogFilter
{
    QDate onBegin, onEnd;     // shift start (OnTime)
    QDate overBegin, overEnd; // shift end (OverTime)
    QString shop;
    QString cashier;
};
// The shift log's statement: the named statement's text and the filter's
// conditions joined with AND, every value a parameter put into `params`.
QString shiftLogSql(const QString &namedSql, const ShiftLogFilter &filter, const Dialect &dialect,
                    QVariantMap &params);

} // namespace tolvex::bills
