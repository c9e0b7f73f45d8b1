#include "foundation/mainwindow/OperatorMessages.h"

namespace tolvex {

namespace {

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

// FZOAInfo has no key of its own; the server's row identifier stands for it.
QString rowKeyColumn(const Connection &conn)
{
    return conn.isPostgres() ? QStringLiteral("a.ctid::text") : QStringLiteral("a.rowid");
}

} // namespace

QList<OperatorMessage> ReadUnreadOperatorMessages(Connection &conn, const QString &userNo)
{
    QSqlQuery q = conn.exec(
        QStringLiteral("SELECT %1 AS RowKey, a.SendOperaterID, b.UserName AS SenDName, a.SendTime, "
                       "a.SendSubject, a.SendMsg "
                       "FROM FZOAInfo a JOIN JBUser b ON a.SendOperaterID = b.UserNo "
                       "WHERE COALESCE(a.Flag, 0) = 0 AND a.ReceiveOperaterID = :me "
                       "ORDER BY a.SendTime, 1")
            .arg(rowKeyColumn(conn)),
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

bool MarkOperatorMessageRead(Connection &conn, const OperatorMessage &message, const QDateTime &receiveTime)
{
    const QString where = conn.isPostgres() ? QStringLiteral("ctid = CAST(:k AS tid)") : QStringLiteral("rowid = :k");
    return conn.execUpdate(QStringLiteral("UPDATE FZOAInfo SET Flag = 1, ReceiveTime = :t "
                                          "WHERE %1 AND COALESCE(Flag, 0) = 0")
                               .arg(where),
                           {{QStringLiteral("k"), message.rowKey}, {QStringLiteral("t"), receiveTime}})
        == 1;
}

QPoint operatorMessagePopupOrigin(const QRect &screen)
{
    return {screen.left() + screen.width() - 310, screen.top() + screen.height()};
}

} // namespace tolvex
