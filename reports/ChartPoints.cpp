/*
 * Turns report rows into chart points and slider positions into drawing offsets. chartPoints()
 * yields an empty list for an inactive data set or an unknown column, and drops rows that
 * chartNumber() refuses.
 */
#include "reports/ChartPoints.h"

#include "platform/dataset/DataSet.h"

#include <QtMath>

namespace tolvex {

bool chartNumber(const QVariant &value, double *out)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(d))
        return false;
    *out = d;
    return true;
}

QList<ChartPoint> chartPoints(const DataSet &rows, const QString &labelField, const QString &valueField)
{
    QList<ChartPoint> out;
    if (!rows.isActive())
        return out;
    const int label = rows.fieldIndex(labelField);
    const int value = rows.fieldIndex(valueField);
    if (label < 0 || value < 0)
        return out;
    for (int r = 0; r < rows.recordCount(); ++r) {
        ChartPoint p;
        if (!chartNumber(rows.valueAt(r, value), &p.value))
            continue;
        p.label = rows.valueAt(r, label).toString();
        out << p;
    }
    return out;
}

// Depth 20 at rotation 0 and elevation 100 gives (20, -20); rotation 50 is a half turn and gives
// dx -20. Negative dy points up the screen.
ChartDepth chartDepth(int rotation, int elevation, double depth)
{
    const double turn = qDegreesToRadians(qBound(0, rotation, 100) * 3.6);
    const double lift = 0.25 + 0.75 * qBound(0, elevation, 100) / 100.0;
    return {depth * qCos(turn), -depth * lift};
}

double pieThickness(int elevation, double depth)
{
    return depth * (1.0 - 0.8 * qBound(0, elevation, 100) / 100.0);
}

} // namespace tolvex
