#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QVariant>

namespace tolvex {
class DataSet;
}

namespace tolvex::bills {

// Small value helpers of the engine: the negation of a stored amount or
// quantity (null stays null), the exact sum of a line column, a stored
// value as an exact amount (null as 0) and an amount as a statement
// parameter.
QVariant negated(const QVariant &v);
Decimal sumOf(const DataSet &ds, const QString &field);
Decimal amountOf(const QVariant &v);
QVariant amountParam(const Decimal &d);

} // namespace tolvex::bills
