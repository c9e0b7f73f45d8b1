#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QVariant>

namespace tolvex {

// The one number formatter of the suite: grid cells and footers, report
// FormatFloat and exports all go through it.
//
// Patterns: "0" and "#" digit places, "," (after a digit place, before the
// point) for thousands grouping, "." for the decimal point, text before and
// after kept as it stands, quoted with ' or " when it holds pattern
// characters ("¥#,##0.00元", "\"约\"0.0"). "0.###" shows up to three
// decimals, "#,##0.00" exactly two. Up to three sections
// "positive;negative;zero": a negative section writes its own sign, the zero
// section is used when the value shows as zero (without one, such a value
// takes the positive section and no sign). A pattern without digit
// places prints as it stands ("******"). Rounding is half away from zero on
// the decimal value. An empty pattern gives the plain text of the value
// (shortest text of a Decimal; up to 15 significant digits of a double).
QString formatNumber(const Decimal &value, const QString &pattern);
QString formatNumber(double value, const QString &pattern);

// Plain text of a floating-point value as shown and stored as text: fixed
// notation with up to ten decimals, trailing zeros dropped ("0.125", "3",
// never "-0"); infinities and NaN as Qt writes them.
QString plainNumberText(double value);

// A number read from a value: Decimal, integers, floating point and text that
// reads completely as a C-locale number (as some drivers hand NUMERIC
// columns over). Floating point arrives through its shortest text rounded to
// four places. False for null, empty and anything else.
bool decimalValue(const QVariant &value, Decimal *out);

// True for Decimal and the built-in integer and floating-point types.
bool isNumericType(const QVariant &value);

} // namespace tolvex
