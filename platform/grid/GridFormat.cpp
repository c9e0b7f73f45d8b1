/*
 * Picks a cell's display text by its stored type: dates, times and booleans first, then numbers,
 * then text that reads as a decimal.
 */
#include "platform/grid/GridFormat.h"

#include "platform/dataset/DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>


namespace tolvex {

QString formatValue(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : pattern);
    case QMetaType::QDateTime:
        return pattern.isEmpty() ? datavalue::dateTimeText(value.toDateTime()) : value.toDateTime().toString(pattern);
    case QMetaType::QTime:
        return value.toTime().toString(pattern.isEmpty() ? QStringLiteral("HH:mm:ss") : pattern);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    // Floating values go through formatNumber even without a pattern, unlike the other numeric
    // types below.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return formatNumber(value.toDouble(), pattern);
    if (isNumericType(value)) {
        if (pattern.isEmpty())
            return value.toString();
        Decimal d;
        // The Decimal route comes first so that digits are not lost in a double, which serves only
        // as the fallback.
        if (decimalValue(value, &d))
            return formatNumber(d, pattern);
        return formatNumber(value.toDouble(), pattern);
    }
    Decimal d;
    // Without a pattern text passes unchanged, so a code such as 007 keeps its zeros.
    if (!pattern.isEmpty() && value.typeId() == QMetaType::QString && decimalValue(value, &d))
        return formatNumber(d, pattern);
    return value.toString();
}

} // namespace tolvex
