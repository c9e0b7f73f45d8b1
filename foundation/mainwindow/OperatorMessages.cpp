/*
 * Stores operator messages as database rows, hands each unread one to a single session, and
 * computes the positions of the sliding pop-up. A tick reads the unread rows and then claims them
 * one at a time, so a row read by two sessions is shown only by the one whose update changed it.
 * The poll keeps only its wait time and failure state between ticks; the connection comes from the
 * caller.
 */
#include "foundation/mainwindow/OperatorMessages.h"

#include "platform/db/DbError.h"

#include <algorithm>

namespace tolvex {

namespace {

// Accepts a native date-time or text. Cutting to 19 characters drops fractions and zone, so
// "2024-05-01T08:30:00.123" is parsed as "2024-05-01 08:30:00". Text with only a date gives
// midnight; anything else gives an invalid QDateTime.
QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    QString text = v.toString().left(19);
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return dt;
}

} // namespace

int SendOperatorMessage(Connection &conn, const QString &senderNo, const QStringList &receiverNos,
                        const QString &subject, const QString &text)
{
    Transaction tx(conn);
    // The time is an SQL expression of the dialect, so it is put into the text; the other values
    // are bound.
    const QString sql = QStringLiteral("INSERT INTO FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, "
                                       "SendMsg, Flag) VALUES (:s, :r, %1, :subject, :msg, 0)")
                            .arg(conn.dialect().now());
    int written = 0;
    // A receiver listed twice gets two rows; an empty list writes none and returns 0.
    for (const QString &receiver : receiverNos)
        written += conn.execUpdate(sql, {{QStringLiteral("s"), senderNo},
                                         {QStringLiteral("r"), receiver},
                                         {QStringLiteral("subject"), subject},
                                         {QStringLiteral("msg"), text}});
    tx.commit();
    return written;
}

QList<OperatorMessage> ReadUnreadOperatorMessages(Connection &conn, const QString &userNo)
{
    QSqlQuery q = conn.exec(
        QStringLiteral("SELECT a.OAInfoID, a.SendOperaterID, b.UserName AS SenDName, a.SendTime, "
                       "a.SendSubject, a.SendMsg "
                       "FROM FZOAInfo a LEFT JOIN JBUser b ON a.SendOperaterID = b.UserNo "
                       "WHERE COALESCE(a.Flag, 0) = 0 AND a.ReceiveOperaterID = :me "
                       "ORDER BY a.SendTime, a.OAInfoID"),
        {{QStringLiteral("me"), userNo}});
    QList<OperatorMessage> out;
    while (q.next()) {
        OperatorMessage m;
        m.rowKey = q.value(0);
        m.SendOperaterID = q.value(1).toString();
        m.SenDName = q.value(2).toString();
        m.SendTime = toDateTime(q.value(3));
        m.SendSubject = q.value(4).toString();
        m.SendMsg = q.value(5).toString();
        out << m;
    }
    return out;
}

bool ClaimOperatorMessage(Connection &conn, const OperatorMessage &message)
{
    return conn.execUpdate(QStringLiteral("UPDATE FZOAInfo SET Flag = 1, ReceiveTime = %1 "
                                          "WHERE OAInfoID = :k AND COALESCE(Flag, 0) = 0")
                               .arg(conn.dialect().now()),
                           {{QStringLiteral("k"), message.rowKey}})
        == 1;
}

void OperatorMessagePoll::reset()
{
    m_interval = m_base;
    m_failing = false;
}

OperatorMessagePoll::Tick OperatorMessagePoll::tick(Connection &conn, const QString &userNo)
{
    // Declared outside the try block so that messages claimed before an error survive it; their
    // Flag is already 1 and no later tick would read them.
    Tick t;
    try {
        const QList<OperatorMessage> unread = ReadUnreadOperatorMessages(conn, userNo);
        for (const OperatorMessage &m : unread)
            if (ClaimOperatorMessage(conn, m))
                t.toShow << m;
        reset();
    } catch (const DbError &e) {
        // Claimed messages of this tick are still shown; the rest wait.
        if (!m_failing)
            t.errorToReport = e.reason();
        m_failing = true;
        // With the default limits the waits run 2000, 4000 and so on to 32000, then stay at 60000.
        m_interval = std::min(m_max, m_interval * 2);
    }
    t.nextIntervalMs = m_interval;
    return t;
}

QPoint operatorMessagePopupOrigin(const QRect &available)
{
    return {available.left() + available.width() - 310, available.top() + available.height()};
}

int operatorMessagePopupRestTop(const QRect &available, int height)
{
    return available.top() + available.height() - height;
}

// With a rest top of 840 and a start at 1040, the tops are 980, 920, 860 and then 840.
int operatorMessagePopupStep(int top, int restTop)
{
    return std::max(restTop, top - 60);
}

} // namespace tolvex
