#pragma once

#include <QString>
#include <QVariant>

namespace tolvex {

// True for the numeric value types (integers and floating point).
bool isNumericType(const QVariant &value);

// The value as a number: numeric types, and text that reads completely as a
// decimal number (as NUMERIC columns arrive from some drivers).
bool numericValue(const QVariant &value, double *out);

// Formats a number with a pattern of the usual kind: "0" and "#" digit
// places, "," for thousands grouping, "." for the decimal point, text before
// and after kept as it stands ("¥#,##0.00"). "0.###" gives up to three
// decimals, "#,##0.00" exactly two. Rounds half away from zero on the
// decimal value. A pattern without digit places is returned as it stands, so
// "******" shows asterisks whatever the value. An empty pattern gives the
// number with up to 15 significant digits and no exponent.
QString formatNumber(double value, const QString &pattern);

// Text of a cell value: empty for null, numbers through formatNumber (numeric
// text too when a pattern is given), dates as yyyy-MM-dd, date-times as
// yyyy-MM-dd HH:mm:ss (or through the pattern when it is a date pattern).
QString formatValue(const QVariant &value, const QString &pattern);

} // namespace tolvex
