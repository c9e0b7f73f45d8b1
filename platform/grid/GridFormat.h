#pragma once

#include "platform/core/NumberFormat.h"

#include <QString>
#include <QVariant>

namespace tolvex {

// Text of a cell value: empty for null, numbers through formatNumber (numeric
// text too when a pattern is given), dates as yyyy-MM-dd, date-times as
// yyyy-MM-dd HH:mm:ss (or through the pattern when it is a date pattern).
QString formatValue(const QVariant &value, const QString &pattern);

} // namespace tolvex
