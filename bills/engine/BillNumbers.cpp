#include "bills/engine/BillNumbers.h"

#include "bills/engine/BillRules.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

QString numberOf(Connection &conn, const BillEnv &env, const QString &billName, bool take)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT PreNo, OrderNo, BillLine, BillDate FROM JBBill WHERE BillName = :b"),
                            {{QStringLiteral("b"), billName}});
    if (!q.next()) {
        ShowErrorMsg(QCoreApplication::translate("tolvex::bills", "未找到该表相关单类型名"));
        return {};
    }
    const QString preNo = q.value(0).toString();
    if (env.getBillType != 0) {
        const qint64 n = q.value(1).toLongLong() + 1;
        QString digits = QString::number(n);
        const int len = qBound(1, env.orderNoLength, 12);
        if (digits.size() < len)
            digits = digits.rightJustified(len, QLatin1Char('0'));
        if (take)
            conn.exec(QStringLiteral("UPDATE JBBill SET OrderNo = COALESCE(OrderNo, 0) + 1 WHERE BillName = :b"),
                      {{QStringLiteral("b"), billName}});
        return env.orgDptNo + preNo + digits;
    }
    const QDate today = GetServerTime(conn).date();
    qint64 line = q.value(2).toLongLong() + 1;
    QDate day = q.value(3).toDate();
    if (!day.isValid() || day < today) {
        line = 1;
        day = today;
    }
    if (take)
        conn.exec(QStringLiteral("UPDATE JBBill SET BillLine = :l, BillDate = :d WHERE BillName = :b"),
                  {{QStringLiteral("l"), line}, {QStringLiteral("d"), day}, {QStringLiteral("b"), billName}});
    return preNo + day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-')
           + QString::number(line).rightJustified(4, QLatin1Char('0'));
}

} // namespace

QString proposeBillNo(Connection &conn, const BillEnv &env, const QString &billName)
{
    return numberOf(conn, env, billName, false);
}

QString takeBillNo(Connection &conn, const BillEnv &env, const QString &billName)
{
    conn.lockSection(QStringLiteral("JBBill:") + billName);
    return numberOf(conn, env, billName, true);
}

} // namespace tolvex::bills
