/*
 * Produces the next bill number for a kind from its counter row in JBBill, by running serial or by
 * day. The session's intGetBillType picks the mode, and both modes share the padding and the error
 * box for a missing row. A proposal computes the next value from a plain SELECT, while a real draw
 * raises the counter and reads it back in one UPDATE, so the formatted number comes from the row
 * just written.
 */
#include "foundation/routines/BillNumbering.h"

#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex {

namespace billno_detail {

void reportMissingKind()
{
    ShowErrorMsg(QCoreApplication::translate("ProAndFunc", "未找到该表相关单类型名"));
}

QString padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// The stored day may arrive as a date, a date with time or text, so text is cut to its first ten
// characters. Null or unreadable text gives an invalid date, which callers must test.
QDate dateValue(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

QString dateNumber(const QString &preNo, const QDate &day, qint64 serial)
{
    // Serial 12 gives PreNo + "20240305-0012". Serial 10000 has five digits and gives PreNo +
    // "24030510000"; cutting from the left to 17 characters sacrifices PreNo before the serial.
    const QString digits = padded(serial, 4);
    if (digits.size() < 5)
        return preNo + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + digits;
    const QString number = preNo + day.toString(QStringLiteral("yyMMdd")) + digits;
    return number.size() > 17 ? number.right(17) : number;
}

} // namespace billno_detail

using namespace billno_detail;

QString GetBillNoBySerial(Connection &conn, const QString &billName, bool take, const QString &orgCode,
                          int numberLength)
{
    const QVariantMap key{{QStringLiteral("k"), billName}};
    QSqlQuery q = take ? conn.exec(QStringLiteral("UPDATE JBBill SET OrderNo = COALESCE(OrderNo, 0) + 1 "
                                                  "WHERE BillName = :k RETURNING OrderNo, PreNo"),
                                   key)
                       : conn.exec(QStringLiteral("SELECT COALESCE(OrderNo, 0) + 1, PreNo FROM JBBill "
                                                  "WHERE BillName = :k"),
                                   key);
    if (!q.next()) {
        reportMissingKind();
        return {};
    }
    const qint64 serial = q.value(0).toLongLong();
    const QString preNo = q.value(1).toString();
    // Padding never truncates: counter 42 at length 6 becomes "000042", and 1234567 stays whole.
    return orgCode + preNo + padded(serial, qBound(1, numberLength, 12));
}

QString GetBillNoByDate(Connection &conn, const QString &billName, bool take, const QDate &today)
{
    const Dialect &d = conn.dialect();
    const QString dayOf = d.dateOf(QStringLiteral("BillDate"));
    if (!take) {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT BillLine, BillDate, PreNo FROM JBBill WHERE BillName = :k"),
                                {{QStringLiteral("k"), billName}});
        if (!q.next()) {
            reportMissingKind();
            return {};
        }
        const QDate stored = dateValue(q.value(1));
        // Must mirror the CASE conditions of the UPDATE below, or the proposed number would differ
        // from the one drawn. With a stored day of 6 March, serial 7 and today 5 March, the
        // proposal is 6 March, 0008.
        if (stored.isValid() && stored >= today)
            return dateNumber(q.value(2).toString(), stored, q.value(0).toLongLong() + 1);
        return dateNumber(q.value(2).toString(), today, 1);
    }
    const QString continues = QStringLiteral("BillDate IS NOT NULL AND %1 >= %2").arg(dayOf);
    // Both CASE expressions see the row's old BillDate, so the serial and the day are decided
    // alike even though the statement changes both.
    QSqlQuery q = conn.exec(
        QStringLiteral("UPDATE JBBill SET "
                       "BillLine = CASE WHEN %1 THEN COALESCE(BillLine, 0) + 1 ELSE 1 END, "
                       "BillDate = CASE WHEN %2 THEN BillDate ELSE %3 END "
                       "WHERE BillName = :k RETURNING BillLine, BillDate, PreNo")
            .arg(continues.arg(QStringLiteral(":t1")), continues.arg(QStringLiteral(":t2")),
                 d.isPostgres() ? QStringLiteral("CAST(:t3 AS timestamp)") : QStringLiteral(":t3")),
        {{QStringLiteral("k"), billName}, {QStringLiteral("t1"), today}, {QStringLiteral("t2"), today},
         {QStringLiteral("t3"), today}});
    if (!q.next()) {
        reportMissingKind();
        return {};
    }
    // Uses the returned BillDate rather than `today`, since the row may have kept a later day.
    return dateNumber(q.value(2).toString(), dateValue(q.value(1)), q.value(0).toLongLong());
}

QString GetBillNoByDate(Connection &conn, const QString &billName, bool take)
{
    return GetBillNoByDate(conn, billName, take, GetServerTime(conn).date());
}

QString GetBillNo(Connection &conn, const QString &billName, bool take)
{
    const Session &s = session();
    if (s.intGetBillType != 0)
        return GetBillNoBySerial(conn, billName, take, s.strOrgDptNo, s.intOrderNoLength);
    return GetBillNoByDate(conn, billName, take);
}

QString GetBillNo(const QString &billName, bool take)
{
    return GetBillNo(mainConnection(), billName, take);
}

} // namespace tolvex
