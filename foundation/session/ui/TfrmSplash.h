#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tolvex {

// Borderless window shown while the server is being reached.
class TfrmSplash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);
    void setMessage(const QString &text);
    QString message() const;
    // The busy indicator stands for the original's animation clip.
    void startAnimation();
    void stopAnimation();

private:
    QLabel *m_banner;
    QLabel *m_lblMsg;
    QProgressBar *m_busy;
};

} // namespace tolvex
