#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tolvex {

// The busy window of long system work (the database upgrade): no caption,
// always on top, centred on the desktop's available area, "系统正在处理中。。。。"
// beside a running busy indicator, and the step under way below it.
class TfrmMsg : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMsg(QWidget *parent = nullptr);
    void setMessage(const QString &text);
    QString message() const;
    bool animating() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_step;
    QProgressBar *m_busy;
};

} // namespace tolvex
