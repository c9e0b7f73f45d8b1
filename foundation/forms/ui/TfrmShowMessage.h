#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tolvex {

// Modeless "please wait" window with a message and a busy indicator.
class TfrmShowMessage : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmShowMessage(QWidget *parent = nullptr);
    void setMessage(const QString &text);
    QString message() const;
    void startAnimation();

private:
    QLabel *m_lblMsg;
    QProgressBar *m_busy;
};

} // namespace tolvex
