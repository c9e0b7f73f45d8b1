/*
 * Shows a label above a progress bar in a frameless tool window whose text can be changed at any
 * time.
 */
#include "foundation/forms/ui/TfrmShowMessage.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tolvex {

TfrmShowMessage::TfrmShowMessage(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmShowMessage"));
    auto *layout = new QVBoxLayout(this);
    m_lblMsg = new QLabel(this);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_busy = new QProgressBar(this);
    m_busy->setTextVisible(false);
    // The range 0 to 1 keeps the bar still until startAnimation() sets 0 to 0, which QProgressBar
    // shows as endless movement.
    m_busy->setRange(0, 1);
    layout->addWidget(m_lblMsg);
    layout->addWidget(m_busy);
    setMinimumWidth(320);
}

void TfrmShowMessage::setMessage(const QString &text) { m_lblMsg->setText(text); }
QString TfrmShowMessage::message() const { return m_lblMsg->text(); }
void TfrmShowMessage::startAnimation() { m_busy->setRange(0, 0); }

} // namespace tolvex
