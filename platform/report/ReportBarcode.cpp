/*
 * Turns a text into bar code shapes with libzint and paints such shapes with QPainter.
 * encodeBarcode() has zint build its vector form in memory and copies the rectangles, circles,
 * hexagons and strings into a BarcodeShape, still in the symbol's units. drawBarcode() scales
 * these to the target rectangle, so one encoded shape can be drawn at different sizes. The copy is
 * needed because zint's lists belong to the symbol and are freed with it when encodeBarcode()
 * returns.
 */
#include "platform/report/ReportBarcode.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>

#include <zint.h>

#include <memory>

namespace tolvex {

namespace {

// Lets unique_ptr release the symbol on each return path; zint's own function must be used, as it
// also frees the vector lists.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

int zintType(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    // zint picks the variant of the EAN family by the number of digits.
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::QrCode: return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

} // namespace

// Clears *shape first, so after a failure it is empty. error may be null and is written on failure
// alone; shape must not be null.
bool encodeBarcode(BarcodeType type, const QString &data, bool showText, BarcodeShape *shape, QString *error)
{
    *shape = BarcodeShape();
    if (data.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("tolvex::Report", "条码内容为空");
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        if (error)
            *error = QCoreApplication::translate("tolvex::Report", "内存不足");
        return false;
    }
    symbol->symbology = zintType(type);
    // Tells zint that the input bytes are UTF-8, which matches toUtf8() below.
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    if (type == BarcodeType::QrCode) {
        bool ascii = true;
        // The cast matters where char is signed: the first UTF-8 byte of 条 is 0xE6, which would be
        // negative and pass as less than 0x80. Pure ASCII text needs no character set mark and
        // goes without one.
        for (char c : utf8)
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (!ascii)
            symbol->eci = 26; // UTF-8, so that readers decode Chinese text as written
    }
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings, with which the symbol is still built.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        // Both texts go into one arg() call, so a "%2" inside the data is not replaced by the
        // error text. Long data is cut to 80 characters.
        if (error)
            *error = QCoreApplication::translate("tolvex::Report", "条码“%1”无法生成：%2")
                         .arg(data.left(80), QString::fromUtf8(symbol->errtxt));
        return false;
    }
    const zint_vector *v = symbol->vector;
    shape->width = v->width;
    shape->height = v->height;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        if (r->colour == 8) // white rectangles are background
            continue;
        shape->bars.append(QRectF(r->x, r->y, r->width, r->height));
    }
    // zint gives the centre and diameter, QRectF needs the top left corner: centre 10 and diameter
    // 4 become left 8 and width 4.
    for (const zint_vector_circle *c = v->circles; c; c = c->next)
        if (c->colour == 0)
            shape->dots.append(QRectF(c->x - c->diameter / 2, c->y - c->diameter / 2, c->diameter, c->diameter));
    // Hexagons are kept as circles of the same diameter.
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next)
        shape->dots.append(QRectF(h->x - h->diameter / 2, h->y - h->diameter / 2, h->diameter, h->diameter));
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        BarcodeShape::Label label;
        label.baseline = QPointF(s->x, s->y);
        label.size = s->fsize;
        label.halign = s->halign;
        label.text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        shape->labels.append(label);
    }
    return true;
}

void drawBarcode(QPainter &painter, const BarcodeShape &shape, BarcodeType type, const QRectF &target,
                 const QFont &font, const QColor &color)
{
    // Also prevents a division by zero for the empty shape a failed encodeBarcode() leaves.
    if (shape.width <= 0 || shape.height <= 0 || target.isEmpty())
        return;
    double sx = target.width() / shape.width;
    double sy = target.height() / shape.height;
    QPointF origin = target.topLeft();
    if (type == BarcodeType::QrCode) {
        // Example: a 50 x 50 symbol in a 200 x 100 target has scales 4 and 2. Both become 2, the
        // code is drawn 100 x 100 and the origin moves 50 to the right.
        const double s = std::min(sx, sy);
        origin += QPointF((target.width() - shape.width * s) / 2, (target.height() - shape.height * s) / 2);
        sx = sy = s;
    }
    painter.save();
    // An outline would widen the bars and narrow the gaps between them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const QRectF &r : shape.bars)
        painter.drawRect(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
    for (const QRectF &r : shape.dots)
        painter.drawEllipse(QRectF(origin.x() + r.x() * sx, origin.y() + r.y() * sy, r.width() * sx, r.height() * sy));
    if (!shape.labels.isEmpty()) {
        painter.setPen(color);
        for (const BarcodeShape::Label &l : shape.labels) {
            QFont f = font;
            // The smaller scale keeps the text within both directions. Size 8 at scales 1.5 and
            // 1.2 gives 9.6, rounded to 10; at least 1 is needed, as setPixelSize() rejects 0.
            f.setPixelSize(std::max(1, int(l.size * std::min(sx, sy) + 0.5)));
            painter.setFont(f);
            const QFontMetricsF fm(f);
            const double w = fm.horizontalAdvance(l.text);
            double x = origin.x() + l.baseline.x() * sx;
            // x is the anchor and drawText() starts at the left edge. For an anchor at 100 and a
            // text 30 wide, centre starts at 85, right at 70 and left at 100.
            if (l.halign == 0)
                x -= w / 2;
            else if (l.halign == 2)
                x -= w;
            // drawText() with a point takes y as the baseline, so no ascent is added.
            painter.drawText(QPointF(x, origin.y() + l.baseline.y() * sy), l.text);
        }
    }
    painter.restore();
}

} // namespace tolvex
