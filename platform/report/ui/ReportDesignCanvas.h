#pragma once

#include "platform/report/ReportTemplate.h"

#include <QWidget>

namespace tolvex {

class ReportDesigner;

// The page of the designer: the bands stacked from top to bottom, each with
// a caption strip, and their objects, which are selected, moved and sized
// with the mouse or the keyboard. Fields dropped on a band become text
// objects there.
class ReportDesignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ReportDesignCanvas(ReportDesigner *designer);

    double pixelsPerMm() const;
    // Where a band's area and an object lie, in widget coordinates.
    QRectF bandArea(int band) const;
    QRectF bandCaption(int band) const;
    QRectF objectRect(int band, int object) const;
    QSize sizeHint() const override;

    static constexpr double kGridMm = 0.5;

    void relayout();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };

    int bandAt(const QPointF &pos) const;
    bool objectAt(const QPointF &pos, int *band, int *object) const;
    QRectF handleRect(const QRectF &objectRect) const;
    void drawObject(QPainter &p, const ReportObject &o, const QRectF &r) const;
    static double snap(double mm);

    ReportDesigner *m_designer;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QRectF m_startGeometry;
    double m_startHeight = 0;
    int m_dragBand = -1;
    int m_dragObject = -1;
    bool m_dragged = false;
    ReportTemplate m_before;
};

} // namespace tolvex
