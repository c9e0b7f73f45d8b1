/*
 * Draws a picture that works as a button. The setters end in pictureChanged, which adapts the size
 * and asks for a repaint; paintEvent then takes the pixmap from shownPicture and its place from
 * destRect, which builds on pictureRect. Mouse enter and leave go through setActive, which swaps
 * picture and cursor and reports the change.
 */
#include "desktop/ui/TImageEx.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tolvex {

TImageEx::TImageEx(QWidget *parent) : QWidget(parent)
{
    resize(105, 105);
    setAttribute(Qt::WA_Hover);
}

void TImageEx::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    pictureChanged();
}

void TImageEx::setHotPicture(const QPixmap &picture)
{
    m_hot = picture;
    pictureChanged();
}

void TImageEx::setCenter(bool on)
{
    if (m_center != on) {
        m_center = on;
        pictureChanged();
    }
}

void TImageEx::setStretch(bool on)
{
    if (m_stretch != on) {
        m_stretch = on;
        pictureChanged();
    }
}

void TImageEx::setProportional(bool on)
{
    if (m_proportional != on) {
        m_proportional = on;
        pictureChanged();
    }
}

void TImageEx::setTransparent(bool on)
{
    if (m_transparent != on) {
        m_transparent = on;
        pictureChanged();
    }
}

void TImageEx::setAutoSize(bool on)
{
    if (m_autoSize != on) {
        m_autoSize = on;
        pictureChanged();
    }
}

void TImageEx::pictureChanged()
{
    // A null picture leaves the present size alone, so auto size never shrinks the widget to
    // nothing.
    if (m_autoSize && !m_picture.isNull() && m_picture.width() > 0 && m_picture.height() > 0)
        resize(m_picture.size());
    setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent && m_stretch && !m_proportional && !m_picture.hasAlpha()
                                              && !m_picture.isNull());
    update();
}

QSize TImageEx::sizeHint() const
{
    return m_autoSize && !m_picture.isNull() ? m_picture.size() : QSize(105, 105);
}

// Stretch scales up or down; proportional alone only shrinks a picture that exceeds the client.
// The longer side is fitted first: 200x100 in 105x105 gives 105x52. If the other side then
// overflows, it decides instead: 200x100 in 300x60 first gives 300x150, then 120x60.
QRect TImageEx::pictureRect(const QSize &size, const QSize &client, bool stretch, bool proportional, bool center)
{
    int w = size.width();
    int h = size.height();
    const int cw = client.width();
    const int ch = client.height();
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            const double r = double(w) / double(h);
            if (w > h) {
                w = cw;
                h = int(cw / r);
                if (h > ch) {
                    h = ch;
                    w = int(ch * r);
                }
            } else {
                h = ch;
                w = int(ch * r);
                if (w > cw) {
                    w = cw;
                    h = int(cw / r);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect rect(0, 0, w, h);
    // A picture larger than the client gets a negative offset here and is cropped evenly on both
    // sides.
    if (center)
        rect.moveTo((cw - w) / 2, (ch - h) / 2);
    return rect;
}

QRect TImageEx::destRect() const
{
    const QPixmap shown = shownPicture();
    QRect r = pictureRect(shown.isNull() ? m_picture.size() : shown.size(), size(), m_stretch, m_proportional,
                          m_center);
    if (m_active)
        r.translate(-2, -2);
    return r;
}

QPixmap TImageEx::shownPicture() const
{
    return m_active ? m_hot : m_picture;
}

void TImageEx::paintEvent(QPaintEvent *)
{
    const QPixmap shown = shownPicture();
    if (shown.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(destRect(), shown);
}

void TImageEx::setActive(bool active)
{
    // Repeated calls with the same state stop here, so OnActiveChange reports real changes only.
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
    emit OnActiveChange(this, active);
}

void TImageEx::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setActive(true);
}

void TImageEx::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setActive(false);
}

void TImageEx::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, which cancels the
    // pending click.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TImageEx::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the widget cancels the click. The signal goes out last, when the flag is
    // already reset and the base class has handled the event.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace tolvex
