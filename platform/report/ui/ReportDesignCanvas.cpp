/*
 * Paints a report template as a stack of bands and turns mouse, keyboard and drop input into edits
 * of it. The template belongs to the designer; the widget keeps only the state of a drag and
 * computes all rectangles anew from the template, so painting and hit testing agree. A press on
 * something draggable copies the template, moves edit it in place, and the release hands the copy
 * to commitChange(), which makes one undo step. After band heights change, relayout() must run so
 * that the widget's size fits.
 */
#include "platform/report/ui/ReportDesignCanvas.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportDesigner.h"

#include <QDragEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tolvex {

namespace {

constexpr int kLeft = 16;       // px left of the page
constexpr int kTop = 12;        // px above the first band
constexpr int kCaption = 18;    // px of a band's caption strip
constexpr int kGap = 6;         // px between bands
constexpr int kHandle = 7;      // px of the resize handle
constexpr int kEdge = 3;        // px tolerance at a band's bottom edge

} // namespace

ReportDesignCanvas::ReportDesignCanvas(ReportDesigner *designer) : QWidget(designer), m_designer(designer)
{
    // Focus is needed for the arrow and Delete keys, and mouse tracking for the cursor hints,
    // since moves without a pressed button are not reported otherwise.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    setPalette(pal);
}

double ReportDesignCanvas::pixelsPerMm() const
{
    // At 96 dpi this gives 96 / 25.4, about 3.78 pixels per millimetre, so a 10 mm band is about
    // 38 px high.
    return logicalDpiX() / 25.4;
}

// Adds up the bands with the same terms as bandCaption(); if the two differed, the last bands
// could fall outside the widget. The extra 40 px leave free space at the bottom, where a click
// clears the selection.
QSize ReportDesignCanvas::sizeHint() const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    const double ppm = pixelsPerMm();
    double h = kTop;
    for (const ReportBand &b : t.bands)
        h += kCaption + b.heightMm * ppm + kGap;
    return QSize(int(2 * kLeft + t.page.printableWidthMm() * ppm), int(h + kTop + 40));
}

void ReportDesignCanvas::relayout()
{
    // The scroll area does not resize this widget by itself, so the size is set here. The minimum
    // keeps room for the hint shown when there are no bands.
    resize(sizeHint().expandedTo(QSize(200, 200)));
    update();
}

QRectF ReportDesignCanvas::bandCaption(int band) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    const double ppm = pixelsPerMm();
    double y = kTop;
    for (int i = 0; i < band; ++i)
        y += kCaption + t.bands[i].heightMm * ppm + kGap;
    return QRectF(kLeft, y, t.page.printableWidthMm() * ppm, kCaption);
}

QRectF ReportDesignCanvas::bandArea(int band) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    const QRectF caption = bandCaption(band);
    return QRectF(caption.left(), caption.bottom(), caption.width(), t.bands[band].heightMm * pixelsPerMm());
}

// Object geometry is in millimetres from the top left corner of its band's area, not of the page.
// Both indexes must be valid; callers test the selection first.
QRectF ReportDesignCanvas::objectRect(int band, int object) const
{
    const ReportObject &o = m_designer->reportTemplate().bands[band].objects[object];
    const double ppm = pixelsPerMm();
    const QRectF area = bandArea(band);
    return QRectF(area.left() + o.geometry.x() * ppm, area.top() + o.geometry.y() * ppm, o.geometry.width() * ppm,
                  o.geometry.height() * ppm);
}

QRectF ReportDesignCanvas::handleRect(const QRectF &r) const
{
    return QRectF(r.right() - kHandle / 2.0, r.bottom() - kHandle / 2.0, kHandle, kHandle);
}

// Only the vertical position counts. Half of the gap below a band (3 px) still belongs to it, so
// its bottom edge can be grabbed from just below. The rest of the gap and the space above or below
// all bands give -1.
int ReportDesignCanvas::bandAt(const QPointF &pos) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    for (int i = 0; i < t.bands.size(); ++i) {
        const QRectF area = bandArea(i);
        if (pos.y() >= bandCaption(i).top() && pos.y() < area.bottom() + kGap / 2.0)
            return i;
    }
    return -1;
}

bool ReportDesignCanvas::objectAt(const QPointF &pos, int *band, int *object) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    // The selected object first, so that it stays grabbable under others.
    if (m_designer->selectedObject() >= 0) {
        // The margin of 3 px on each side makes lines usable as targets: a horizontal line has no
        // height, but its test rectangle is 6 px high.
        const QRectF r = objectRect(m_designer->selectedBand(), m_designer->selectedObject()).adjusted(-kEdge, -kEdge, kEdge, kEdge);
        if (r.contains(pos)) {
            *band = m_designer->selectedBand();
            *object = m_designer->selectedObject();
            return true;
        }
    }
    // Searches backwards because paintEvent() draws forwards: of two overlapping objects in a band
    // the later one is on top and must be found first.
    for (int b = t.bands.size() - 1; b >= 0; --b)
        for (int o = t.bands[b].objects.size() - 1; o >= 0; --o) {
            if (objectRect(b, o).adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(pos)) {
                *band = b;
                *object = o;
                return true;
            }
        }
    return false;
}

double ReportDesignCanvas::snap(double mm)
{
    // Rounds to the nearest grid point: 3.3 / 0.5 = 6.6 becomes 7, which gives 3.5 mm.
    return std::round(mm / kGridMm) * kGridMm;
}

void ReportDesignCanvas::drawObject(QPainter &p, const ReportObject &o, const QRectF &r) const
{
    const double unitsToPx = pixelsPerMm() / kReportUnitsPerMm;
    switch (o.kind) {
    case ObjectKind::Text: {
        if (o.fillColor.isValid())
            p.fillRect(r, o.fillColor);
        // Text is laid out in report units under a scaled painter; ur is r in these units with its
        // origin at the object's corner. The restore() must come before the frame, which is drawn
        // in pixels again and without the clipping.
        p.save();
        p.translate(r.topLeft());
        p.scale(unitsToPx, unitsToPx);
        const QRectF ur(0, 0, r.width() / unitsToPx, r.height() / unitsToPx);
        // Half a millimetre on each side, but at most a quarter of the width, so a narrow object
        // keeps at least half of its width for text.
        const double pad = std::min(0.5 * kReportUnitsPerMm, ur.width() / 4);
        p.setFont(reportFont(o));
        p.setPen(o.textColor.isValid() ? o.textColor : QColor(Qt::black));
        int flags = (o.hAlign == HAlign::Left ? Qt::AlignLeft : o.hAlign == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight)
                    | (o.vAlign == VAlign::Top ? Qt::AlignTop : o.vAlign == VAlign::Center ? Qt::AlignVCenter : Qt::AlignBottom);
        if (o.wordWrap || o.autoHeight)
            flags |= Qt::TextWordWrap;
        p.setClipRect(ur);
        p.drawText(ur.adjusted(pad, 0, -pad, 0), flags, o.text);
        p.restore();
        if (o.frame) {
            p.setPen(QPen(o.lineColor.isValid() ? o.lineColor : QColor(Qt::black), std::max(1.0, o.lineWidthMm * pixelsPerMm())));
            if (o.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
            if (o.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
            if (o.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
            if (o.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
        } else {
            p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
            p.drawRect(r);
        }
        break;
    }
    case ObjectKind::Line:
        p.setPen(QPen(o.lineColor.isValid() ? o.lineColor : QColor(Qt::black), std::max(1.0, o.lineWidthMm * pixelsPerMm())));
        // The line is the diagonal of its rectangle: zero height makes it horizontal, zero width
        // vertical.
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ObjectKind::Rectangle:
        p.setPen(QPen(o.lineColor.isValid() ? o.lineColor : QColor(Qt::black), std::max(1.0, o.lineWidthMm * pixelsPerMm())));
        p.setBrush(o.fillColor.isValid() ? QBrush(o.fillColor) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
    case ObjectKind::Picture: {
        QImage img;
        if (!o.picture.isEmpty() && img.loadFromData(o.picture, "PNG")) {
            QRectF target = r;
            if (o.keepAspect) {
                // A 200 x 100 image in a 60 x 60 rectangle is scaled to 60 x 30 and starts 15 px
                // below the top.
                const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
            }
            p.drawImage(target, img);
        } else {
            p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, tr("图片"));
        }
        break;
    }
    case ObjectKind::Barcode: {
        // A sketch of bars; the real symbol depends on the data printed.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const double bar = std::max(1.0, r.width() / 60);
        const bool square = o.barcodeType == BarcodeType::QrCode;
        // A QR code takes the largest square at the top left. Other types leave a strip for the
        // text, a third of the height but at most 14 px: 10 px of 30, 14 px of 60.
        const QRectF area = square ? QRectF(r.topLeft(), QSizeF(std::min(r.width(), r.height()) , std::min(r.width(), r.height())))
                                   : r.adjusted(0, 0, 0, -std::min(r.height() / 3, 14.0));
        if (square) {
            const int n = 11;
            const double cell = area.width() / n;
            // The formula gives a fixed speckle; the other conditions fill 3 x 3 blocks at the top
            // left, top right and bottom left, where a QR code has its finder marks.
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if ((i * 7 + j * 3 + i * j) % 3 == 0 || (i < 3 && j < 3) || (i > n - 4 && j < 3) || (i < 3 && j > n - 4))
                        p.drawRect(QRectF(area.x() + i * cell, area.y() + j * cell, cell, cell));
        } else {
            for (double x = area.left(), k = 0; x + bar <= area.right(); x += bar, ++k)
                if (int(k) % 3 != 1 && int(k) % 7 != 4)
                    p.drawRect(QRectF(x, area.top(), bar, area.height()));
            p.setPen(Qt::black);
            p.drawText(QRectF(r.left(), area.bottom(), r.width(), r.bottom() - area.bottom()), Qt::AlignCenter, o.text);
        }
        p.setBrush(Qt::NoBrush);
        break;
    }
    }
}

void ReportDesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const ReportTemplate &t = m_designer->reportTemplate();
    const double ppm = pixelsPerMm();
    if (t.bands.isEmpty()) {
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, tr("请先添加报表区域"));
    }
    for (int b = 0; b < t.bands.size(); ++b) {
        const ReportBand &band = t.bands[b];
        const QRectF caption = bandCaption(b);
        const QRectF area = bandArea(b);
        const bool bandSelected = m_designer->selectedBand() == b && m_designer->selectedObject() < 0;
        p.fillRect(caption, bandSelected ? QColor(0x9C, 0xC3, 0xE6) : QColor(0xC8, 0xD0, 0xD8));
        QString text = bandTypeCaption(band.type) + QStringLiteral("：") + band.name;
        if (!band.dataSource.isEmpty())
            text += QStringLiteral(" (%1)").arg(band.dataSource);
        if (!band.groupExpression.isEmpty())
            text += QStringLiteral(" %1").arg(band.groupExpression);
        p.setPen(Qt::black);
        p.setFont(font());
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        p.fillRect(area, Qt::white);
        // Millimetre grid, faint, every 5 mm.
        p.setPen(QColor(0xEE, 0xEE, 0xEE));
        for (double x = area.left(); x < area.right(); x += 5 * ppm)
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.save();
        // An object that hangs over its band is cut off here; the extra pixel keeps frames on the
        // band's border visible.
        p.setClipRect(area.adjusted(-1, -1, 1, 1));
        for (int o = 0; o < band.objects.size(); ++o)
            drawObject(p, band.objects[o], objectRect(b, o));
        p.restore();
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
        p.drawLine(area.bottomLeft(), area.bottomRight());
    }
    // Drawn after all bands and without their clipping, so the outline and the handle stay visible
    // where the object leaves its band.
    if (m_designer->selectedObject() >= 0 && m_designer->selectedBand() >= 0) {
        const QRectF r = objectRect(m_designer->selectedBand(), m_designer->selectedObject());
        p.setPen(QPen(QColor(0x00, 0x60, 0xD0), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        p.fillRect(handleRect(r), QColor(0x00, 0x60, 0xD0));
    }
}

void ReportDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    m_pressPos = pos;
    m_dragged = false;
    m_drag = Drag::None;
    ReportTemplate &t = m_designer->editableTemplate();
    // The handle of the selected object sizes it.
    if (m_designer->selectedObject() >= 0) {
        const int b = m_designer->selectedBand(), o = m_designer->selectedObject();
        // Tested before objectAt(), because the handle overlaps its own object and would otherwise
        // start a move. The margin makes the 7 px handle an 11 px target.
        if (handleRect(objectRect(b, o)).adjusted(-2, -2, 2, 2).contains(pos)) {
            m_drag = Drag::Resize;
            m_dragBand = b;
            m_dragObject = o;
            m_startGeometry = t.bands[b].objects[o].geometry;
            // Copied while the template is still untouched; the release passes it on as the state
            // that undo restores.
            m_before = t;
            return;
        }
    }
    int b = -1, o = -1;
    if (objectAt(pos, &b, &o)) {
        m_designer->selectObject(b, o);
        m_drag = Drag::Move;
        m_dragBand = b;
        m_dragObject = o;
        m_startGeometry = t.bands[b].objects[o].geometry;
        m_before = t;
        return;
    }
    b = bandAt(pos);
    // Reached only when no object was hit, so an object lying on the edge wins over the edge.
    if (b >= 0 && std::abs(pos.y() - bandArea(b).bottom()) <= kEdge) {
        m_drag = Drag::BandHeight;
        m_dragBand = b;
        m_startHeight = t.bands[b].heightMm;
        m_before = t;
    }
    m_designer->selectBand(b);
}

void ReportDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_drag == Drag::None) {
        // Cursor hints.
        int b = -1, o = -1;
        // The tests follow the order in mousePressEvent(), so the cursor shows what a press here
        // would start.
        if (m_designer->selectedObject() >= 0
            && handleRect(objectRect(m_designer->selectedBand(), m_designer->selectedObject())).adjusted(-2, -2, 2, 2).contains(pos))
            setCursor(Qt::SizeFDiagCursor);
        else if (objectAt(pos, &b, &o))
            setCursor(Qt::SizeAllCursor);
        else if ((b = bandAt(pos)) >= 0 && std::abs(pos.y() - bandArea(b).bottom()) <= kEdge)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
        return;
    }
    const QPointF deltaPx = pos - m_pressPos;
    // Less than 2 px counts as a click. Once passed, the threshold no longer applies, so an object
    // can be dragged back to its start.
    if (!m_dragged && deltaPx.manhattanLength() < 2)
        return;
    m_dragged = true;
    const double ppm = pixelsPerMm();
    // Offsets are taken from the press position and applied to the start geometry, so rounding to
    // the grid does not add up over many moves.
    const double dx = deltaPx.x() / ppm, dy = deltaPx.y() / ppm;
    ReportTemplate &t = m_designer->editableTemplate();
    switch (m_drag) {
    case Drag::Move: {
        QRectF &g = t.bands[m_dragBand].objects[m_dragObject].geometry;
        // The new position is snapped, not the offset: an object at 2.3 mm moved by 0.4 mm goes to
        // 2.5 mm, onto the grid.
        g.moveTopLeft(QPointF(snap(m_startGeometry.x() + dx), snap(m_startGeometry.y() + dy)));
        break;
    }
    case Drag::Resize: {
        QRectF &g = t.bands[m_dragBand].objects[m_dragObject].geometry;
        const bool line = t.bands[m_dragBand].objects[m_dragObject].kind == ObjectKind::Line;
        // Lines may shrink to zero, which makes them exactly horizontal or vertical; other kinds
        // keep at least one grid step.
        g.setWidth(std::max(line ? 0.0 : kGridMm, snap(m_startGeometry.width() + dx)));
        g.setHeight(std::max(line ? 0.0 : kGridMm, snap(m_startGeometry.height() + dy)));
        break;
    }
    case Drag::BandHeight:
        t.bands[m_dragBand].heightMm = std::max(0.0, snap(m_startHeight + dy));
        relayout();
        break;
    case Drag::None:
        break;
    }
    update();
    m_designer->canvasChanged();
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    // A plain click changed nothing, so it makes no undo step.
    if (!m_dragged)
        return;
    ReportTemplate &t = m_designer->editableTemplate();
    if (drag == Drag::Move) {
        // Dropped over another band: the object moves into it.
        const QRectF r = objectRect(m_dragBand, m_dragObject);
        // The object's top left corner decides, not the mouse position.
        const int target = bandAt(QPointF(r.left(), r.top()));
        if (target >= 0 && target != m_dragBand) {
            ReportObject o = t.bands[m_dragBand].objects.takeAt(m_dragObject);
            const double ppm = pixelsPerMm();
            // Measured again from the target band. At 96 dpi an object dragged to 20 mm in a 10 mm
            // band lies 13.8 px below the next area's top, which is 3.65 mm, snapped to 3.5. A
            // corner over the caption gives a negative value and becomes 0. The left position
            // stays, as all areas start at the same x.
            o.geometry.moveTop(std::max(0.0, snap((r.top() - bandArea(target).top()) / ppm)));
            t.bands[target].objects.append(o);
            m_designer->commitChange(m_before, tr("移动"));
            m_designer->selectObject(target, t.bands[target].objects.size() - 1);
            return;
        }
        m_designer->commitChange(m_before, tr("移动"));
    } else if (drag == Drag::Resize) {
        m_designer->commitChange(m_before, tr("改变大小"));
    } else if (drag == Drag::BandHeight) {
        m_designer->commitChange(m_before, tr("改变区域高度"));
    }
}

void ReportDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const int b = m_designer->selectedBand();
    const int o = m_designer->selectedObject();
    switch (event->key()) {
    case Qt::Key_Delete:
        m_designer->deleteSelection();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (b < 0 || o < 0)
            break;
        const ReportTemplate before = m_designer->reportTemplate();
        QRectF &g = m_designer->editableTemplate().bands[b].objects[o].geometry;
        // Keyboard steps bypass the grid, so Ctrl allows finer positions than the mouse. Each key
        // event makes its own undo step.
        const double step = (event->modifiers() & Qt::ControlModifier) ? 0.1 : 1.0;
        const double dx = event->key() == Qt::Key_Left ? -step : event->key() == Qt::Key_Right ? step : 0;
        const double dy = event->key() == Qt::Key_Up ? -step : event->key() == Qt::Key_Down ? step : 0;
        if (event->modifiers() & Qt::ShiftModifier) {
            g.setWidth(std::max(0.0, g.width() + dx));
            g.setHeight(std::max(0.0, g.height() + dy));
            m_designer->commitChange(before, tr("改变大小"));
        } else {
            g.translate(dx, dy);
            m_designer->commitChange(before, tr("移动"));
        }
        return;
    }
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void ReportDesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void ReportDesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasText() && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReportDesignCanvas::dropEvent(QDropEvent *event)
{
    const int b = bandAt(event->position());
    if (b < 0 || !event->mimeData()->hasText())
        return;
    const QRectF area = bandArea(b);
    const double ppm = pixelsPerMm();
    // A drop on the caption lies above the area; the clamp puts the field at the top of the band
    // then.
    const QPointF mm(snap((event->position().x() - area.left()) / ppm), snap(std::max(0.0, event->position().y() - area.top()) / ppm));
    m_designer->dropField(b, mm, event->mimeData()->text());
    event->acceptProposedAction();
}

} // namespace tolvex
