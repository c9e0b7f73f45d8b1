/*
 * Builds the borderless start window with a banner, a message line and a bar that serves as the
 * busy indicator.
 */
#include "foundation/session/ui/TfrmSplash.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tolvex {

TfrmSplash::TfrmSplash(QWidget *parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto *layout = new QVBoxLayout(this);
    m_banner = new QLabel(tr("Velko商务管理软件"), this);
    m_banner->setObjectName(QStringLiteral("Image1"));
    m_banner->setAlignment(Qt::AlignCenter);
    QFont f = m_banner->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    m_banner->setFont(f);
    m_banner->setMinimumSize(420, 160);
    m_lblMsg = new QLabel(tr("正在与服务器建立连接，请稍候..................."), this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("Animate1"));
    m_busy->setTextVisible(false);
    // A range of 0 to 1 gives an idle, empty bar until startAnimation is called.
    m_busy->setRange(0, 1);
    layout->addWidget(m_banner, 1);
    layout->addWidget(m_lblMsg);
    layout->addWidget(m_busy);
}

void TfrmSplash::setMessage(const QString &text) { m_lblMsg->setText(text); }
QString TfrmSplash::message() const { return m_lblMsg->text(); }
// Qt shows a moving busy bar when minimum and maximum are both 0. The movement needs a running
// event loop, so it stands still while a call blocks the thread.
void TfrmSplash::startAnimation() { m_busy->setRange(0, 0); }
// Any range that is not empty ends the busy display.
void TfrmSplash::stopAnimation() { m_busy->setRange(0, 1); }

} // namespace tolvex
