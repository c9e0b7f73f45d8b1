/*
 * Adds up one goods' requirement rows over a period in a single query, taking them from the
 * confirmed table or from the connection's work table.
 */
#include "database/procedures/GetTSStoreQty.h"

#include "database/procedures/ProductionProcedures.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

namespace tolvex {

TSStoreQty P_GetTSStoreQty(Connection &conn, const QString &GoodsNo, const QDate &BeginDate, const QDate &EndDate,
                           int IsZhengHe)
{
    QString table = QStringLiteral("SCMrpPlanBala");
    QString which = QStringLiteral(" AND IsZhenghe = 1");
    // Every value other than 1 takes this branch. The work table is ensured before the query names
    // it, and the IsZhenghe filter is dropped.
    if (IsZhengHe != 1) {
        EnsureMrpWorkTables(conn);
        table = QStringLiteral("TempMrpPlanBala");
        which.clear();
    }
    // Rows with InOutFlag 1 split by OrderName into sales orders and the rest; the suggestion
    // total does not look at the flag. The upper bound is the day after EndDate, exclusive: for 31
    // March it is below 1 April, so a row stamped 17:30 on the last day still counts.
    const QString sql =
        QStringLiteral("SELECT "
                       "SUM(CASE WHEN InOutFlag = 1 AND OrderName = :so THEN Quantity ELSE 0 END), "
                       "SUM(CASE WHEN InOutFlag = 1 AND OrderName <> :so THEN Quantity ELSE 0 END), "
                       "SUM(CASE WHEN InOutFlag = 0 AND OrderName <> :sg AND OrderName <> :op THEN Quantity ELSE 0 END), "
                       "SUM(CASE WHEN OrderName = :sg THEN Quantity ELSE 0 END) "
                       "FROM %1 WHERE GoodsNo = :g AND WorkDate >= :b AND WorkDate < :e%2")
            .arg(table, which);
    QSqlQuery q = conn.exec(sql, {{QStringLiteral("so"), QString::fromUtf8(MrpKind::SalesOrder)},
                                  {QStringLiteral("sg"), QString::fromUtf8(MrpKind::Suggestion)},
                                  {QStringLiteral("op"), QString::fromUtf8(MrpKind::Opening)},
                                  {QStringLiteral("g"), GoodsNo},
                                  {QStringLiteral("b"), BeginDate},
                                  {QStringLiteral("e"), EndDate.addDays(1)}});
    TSStoreQty out;
    // A SUM without GROUP BY returns one row even when nothing matches, its totals then being
    // NULL.
    if (q.next()) {
        out.OrderNeedQty = Decimal::fromVariant(q.value(0));
        out.OtherNeedQty = Decimal::fromVariant(q.value(1));
        out.PlanReciveQty = Decimal::fromVariant(q.value(2));
        out.SCQty = Decimal::fromVariant(q.value(3));
    }
    return out;
}

} // namespace tolvex
