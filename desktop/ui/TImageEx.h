#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace tolvex {

// A picture that acts as a button: while the mouse is over it, it shows its
// hover picture 2 pixels up and to the left, with the hand cursor.
class TImageEx : public QWidget
{
    Q_OBJECT
public:
    explicit TImageEx(QWidget *parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    QPixmap HotPicture() const { return m_hot; }
    void setHotPicture(const QPixmap &picture);

    bool Active() const { return m_active; }
    bool Center() const { return m_center; }
    void setCenter(bool on);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool Proportional() const { return m_proportional; }
    void setProportional(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // The rectangle the shown picture is drawn into, in the control's
    // coordinates.
    QRect destRect() const;
    // The picture drawn now: the hover picture while active (nothing when
    // there is none), else the normal one.
    QPixmap shownPicture() const;

    // The drawing rectangle of a picture of `size` in a client area.
    static QRect pictureRect(const QSize &size, const QSize &client, bool stretch, bool proportional, bool center);

    QSize sizeHint() const override;

signals:
    void OnActiveChange(QObject *sender, bool active);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pictureChanged();
    void setActive(bool active);

    QPixmap m_picture;
    QPixmap m_hot;
    bool m_active = false;
    bool m_center = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_transparent = false;
    bool m_autoSize = false;
    bool m_pressed = false;
};

} // namespace tolvex
