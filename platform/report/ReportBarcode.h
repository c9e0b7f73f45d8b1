#pragma once

#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;
class QFont;

namespace tolvex {

// A bar code as vector shapes in the symbol's own units (from libzint).
struct BarcodeShape
{
    struct Label
    {
        QPointF baseline; // position of the text's anchor on its baseline
        double size = 0;  // font size in symbol units
        int halign = 0;   // 0 centre, 1 left, 2 right
        QString text;
    };

    double width = 0;
    double height = 0;
    QList<QRectF> bars;
    QList<QRectF> dots;  // drawn as ellipses (dot codes; unused by the types offered)
    QList<Label> labels;

    bool isEmpty() const { return bars.isEmpty() && dots.isEmpty(); }
};

// Encodes data as a symbol. False with libzint's message in *error when the
// data cannot be encoded (e.g. letters in an EAN-13). Warnings are accepted.
bool encodeBarcode(BarcodeType type, const QString &data, bool showText, BarcodeShape *shape, QString *error);

// Draws the symbol into target. A QR code keeps its square shape and is
// centred; linear codes fill the rectangle.
void drawBarcode(QPainter &painter, const BarcodeShape &shape, BarcodeType type, const QRectF &target,
                 const QFont &font, const QColor &color = Qt::black);

} // namespace tolvex
