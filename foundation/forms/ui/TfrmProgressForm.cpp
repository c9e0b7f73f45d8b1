/*
 * Shows a progress bar that moves by timer ticks and by advance() calls, both stopping at the same
 * maximum. The timer runs only between show and hide or close, and the maximum is read again at
 * each step, so setProgressMax() takes effect while the window is up.
 */
#include "foundation/forms/ui/TfrmProgressForm.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace tolvex {

TfrmProgressForm::TfrmProgressForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProgressForm"));
    auto *layout = new QVBoxLayout(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("suiProgressBar1"));
    m_bar->setMinimum(0);
    m_bar->setValue(10);
    m_bar->setMinimumWidth(360);
    layout->addWidget(m_bar);
    connect(&m_timer, &QTimer::timeout, this, &TfrmProgressForm::tick);
}

int TfrmProgressForm::position() const { return m_bar->value(); }

void TfrmProgressForm::advance(int step)
{
    m_bar->setMaximum(effectiveMax());
    // Clipped because QProgressBar ignores a value beyond its range: at 95 of 100 a step of 10
    // ends at 100.
    m_bar->setValue(qMin(effectiveMax(), m_bar->value() + step));
}

void TfrmProgressForm::tick()
{
    m_bar->setMaximum(effectiveMax());
    if (m_bar->value() < effectiveMax())
        m_bar->setValue(m_bar->value() + 1);
}

void TfrmProgressForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_bar->setMaximum(effectiveMax());
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    m_timer.start(intTimerIntervel > 0 ? intTimerIntervel : 100);
}

void TfrmProgressForm::closeEvent(QCloseEvent *e)
{
    m_timer.stop();
    QDialog::closeEvent(e);
}

void TfrmProgressForm::hideEvent(QHideEvent *e)
{
    m_timer.stop();
    QDialog::hideEvent(e);
}

} // namespace tolvex
