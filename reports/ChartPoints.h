#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tolvex {

class DataSet;

// One label and value of a chart, read from a report row.
struct ChartPoint
{
    QString label;
    double value = 0;  // a drawing coordinate, never an amount to book
};

// The chart's points from a value that is a number (or a text holding one);
// rows whose value is empty or no number are left out, so a value column
// without numbers gives no points and the charts draw nothing.
QList<ChartPoint> chartPoints(const DataSet &rows, const QString &labelField, const QString &valueField);
bool chartNumber(const QVariant &value, double *out);

// The drawn depth of the three-dimensional view: how far the back face of a
// bar lies from its front face, from the rotation and elevation sliders
// (0..100) and the depth in pixels. Rotation turns the depth around the bar
// (0: straight to the right), elevation lifts the point of view (0: level,
// the back face straight behind; 100: from high above).
struct ChartDepth
{
    double dx = 0;
    double dy = 0;
};
ChartDepth chartDepth(int rotation, int elevation, double depth);
// The pie's thickness in pixels: full when seen level, thin from above.
double pieThickness(int elevation, double depth);

} // namespace tolvex
