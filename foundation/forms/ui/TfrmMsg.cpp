/*
 * Builds a small busy window and starts its indicator when the window is shown. The bar's range is
 * the only state: 0 to 1 gives a bar at rest, 0 to 0 makes Qt draw an endlessly running one, and
 * animating() reads the maximum to tell them apart.
 */
#include "foundation/forms/ui/TfrmMsg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace tolvex {

TfrmMsg::TfrmMsg(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMsg"));
    setWindowTitle(QString());
    auto *text = new QLabel(tr("系统正在处理中。。。。"), this);
    text->setObjectName(QStringLiteral("lblBusy"));
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("aniFind"));
    m_busy->setTextVisible(false);
    m_busy->setRange(0, 1);
    m_busy->setFixedWidth(80);
    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("lblMsg"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_busy);
    row->addWidget(text, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(m_step);
    setMinimumWidth(360);
}

void TfrmMsg::setMessage(const QString &text) { m_step->setText(text); }
QString TfrmMsg::message() const { return m_step->text(); }
bool TfrmMsg::animating() const { return m_busy->maximum() == 0; }

void TfrmMsg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The animation starts when the window shows, in the middle of the desktop.
    m_busy->setRange(0, 0);
    // Centring works on the frame with its borders and on the screen area left free by task bars;
    // without any screen the window stays where it is.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

} // namespace tolvex
