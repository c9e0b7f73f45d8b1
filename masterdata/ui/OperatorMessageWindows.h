#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "foundation/mainwindow/OperatorMessages.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;
class QTimer;

namespace tolvex {

class TfrmMain;

// "OA发送": operators on the left, receivers on the right, a subject and a
// text; "发 送" writes one message row per receiver.
class TfrmOASend : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmOASend(QWidget *parent = nullptr);

    void IniForm() override;
    QTableWidget *DBGSource() const { return m_source; }
    QTableWidget *DBGDst() const { return m_dst; }
    QLineEdit *edtSubject() const { return m_subject; }
    QTextEdit *EdtMsg() const { return m_msg; }

    // ">", ">>", "<", "<<".
    void moveOne();
    void moveAll();
    void moveBackOne();
    void moveBackAll();
    // "发 送"; false when nothing was sent.
    bool sendClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadOperators();
    static void moveRow(QTableWidget *from, QTableWidget *to, int row);

    QTableWidget *m_source;
    QTableWidget *m_dst;
    QLineEdit *m_subject;
    QTextEdit *m_msg;
};

// "OA接收": the pop-up of one message. It starts below the bottom of the
// screen's available area and slides up by 60 pixels every 150 ms until it
// rests on that area's bottom edge; it releases itself when closed.
class TfrmOARec : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmOARec(QWidget *parent = nullptr);

    void setMessage(const OperatorMessage &message);
    // Shows the pop-up with its left at origin.x() and its top at origin.y().
    void showAt(const QPoint &origin);
    void slideStep();

    QLabel *SendOperator() const { return m_sender; }
    QLabel *lblSubject() const { return m_subject; }
    QLabel *lblSendTime() const { return m_time; }
    QTextEdit *ReceiveMsg() const { return m_text; }
    QTimer *Timer1() const { return m_timer; }
    int restTop() const;

private:
    QLabel *m_sender;
    QLabel *m_subject;
    QLabel *m_time;
    QTextEdit *m_text;
    QTimer *m_timer;
};

// The main window's poll shows each claimed message in a new pop-up.
void installOperatorMessagePopup(TfrmMain &main);
void registerOperatorMessageWindows();

} // namespace tolvex
