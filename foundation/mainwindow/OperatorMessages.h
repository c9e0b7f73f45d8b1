#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tolvex {

// One unread row of `FZOAInfo` addressed to the logged-in operator.
struct OperatorMessage
{
    QVariant rowKey;          // the row's key (`OAInfoID`)
    QString SendOperaterID;
    QString SenDName;         // the sender's UserName
    QDateTime SendTime;
    QString SendSubject;
    QString SendMsg;
};

// Writes one `FZOAInfo` row per receiver in one transaction: sender and
// receiver by operator number, the server's time as the sending time, the
// subject and text as given, unread. Returns the rows written. Throws
// DbError (nothing is written then).
int SendOperatorMessage(Connection &conn, const QString &senderNo, const QStringList &receiverNos,
                        const QString &subject, const QString &text);

// Unread messages (`Flag` 0 or null) of the operator `userNo`, oldest first,
// with the sender's name. Throws DbError.
QList<OperatorMessage> ReadUnreadOperatorMessages(Connection &conn, const QString &userNo);

// Claims a message for showing: `Flag` 1 and `ReceiveTime` the server's time,
// in one conditional statement on an unread row. True when this call claimed
// it; false when it was claimed meanwhile (by another session of the same
// operator). Throws DbError.
bool ClaimOperatorMessage(Connection &conn, const OperatorMessage &message);

// The poll of the main window without its timer: each tick reads the unread
// messages and claims them one by one; only claimed messages are handed out
// for showing. A failing tick hands out nothing, is reported once (the first
// failure after a good tick) and makes the next tick wait longer, doubling up
// to `maxIntervalMs`; a good tick goes back to `baseIntervalMs`.
class OperatorMessagePoll
{
public:
    explicit OperatorMessagePoll(int baseIntervalMs = 1000, int maxIntervalMs = 60000)
        : m_base(baseIntervalMs), m_max(maxIntervalMs), m_interval(baseIntervalMs) {}

    struct Tick
    {
        QList<OperatorMessage> toShow;
        QString errorToReport;  // non-empty once per run of failures
        int nextIntervalMs = 0;
    };
    Tick tick(Connection &conn, const QString &userNo);

    int interval() const { return m_interval; }
    bool failing() const { return m_failing; }
    void reset();

private:
    int m_base;
    int m_max;
    int m_interval;
    bool m_failing = false;
};

// Where a message pop-up starts: its top at the bottom of the screen's
// available area (below the visible part), its left 310 pixels from that
// area's right edge (it then slides up by itself).
QPoint operatorMessagePopupOrigin(const QRect &available);
// Where the slide ends: the pop-up of that outer height rests on the bottom
// of the available area.
int operatorMessagePopupRestTop(const QRect &available, int height);
// One step of the slide (60 pixels up, never past the resting place).
int operatorMessagePopupStep(int top, int restTop);

} // namespace tolvex
