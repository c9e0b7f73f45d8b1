#pragma once

#include <QDialog>
#include <QTimer>

class QProgressBar;

namespace tolvex {

// Borderless progress window: advances by one on its own timer and by the
// steps the caller sends (the original's message 1026).
class TfrmProgressForm : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int ProgressMax READ progressMax WRITE setProgressMax)
public:
    explicit TfrmProgressForm(QWidget *parent = nullptr);

    int progressMax() const { return intProgressMax; }
    void setProgressMax(int max) { intProgressMax = max; }
    void setTimerInterval(int ms) { intTimerIntervel = ms; }
    int position() const;

public Q_SLOTS:
    // Advances the bar by `step` (the caller's explicit progress).
    void advance(int step);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void tick();
    int effectiveMax() const { return intProgressMax > 0 ? intProgressMax : 100; }

    int intProgressMax = 0;
    int intTimerIntervel = 0;
    QProgressBar *m_bar;
    QTimer m_timer;
};

} // namespace tolvex
