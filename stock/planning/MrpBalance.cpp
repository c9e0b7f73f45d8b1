/*
 * Nets the stock of goods against their dated movements and suggests what to make and by when. A
 * run fills TempMrpGoods and TempMrpPlanBala and adds the suggestions. A confirmation works on
 * what the last run left: it turns the suggestions into plan rows, flags the sales lines and moves
 * the balance to SCMrpPlanBala. Both hold the same lock section, so neither sees the other's work
 * tables half done. The requirement queries read the run's table or the confirmed one, as
 * isZhenghe says, and carry a balance from the opening row through periods.
 */
#include "stock/planning/MrpBalance.h"

#include "bills/engine/BillRules.h"
#include "database/procedures/ParamRows.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/planning/PlanFromOrders.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

namespace tolvex::stock {

namespace {

QString mrpTr(const char *text)
{
    return QCoreApplication::translate("MrpBalance", text);
}

// Every run and confirmation of the balance holds this section.
const char *const kMrpSection = "MrpBalance";

// Takes a date that arrives either as text or as a typed value. Null gives an invalid QDateTime
// with an invalid date(), by which QueryRequirement notices goods without an opening row.
QDateTime mrpDateTimeOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return datavalue::parseDateTime(v.toString());
    return v.toDateTime();
}

// The balance of one goods walked movement by movement: where a movement
// would take it below zero, the shortfall is to be made before it and the
// balance starts again from zero.
class MrpRunningBalance
{
public:
    explicit MrpRunningBalance(const Decimal &start = Decimal()) : m_balance(start) {}
    // The shortfall before the movement (0: none).
    Decimal apply(int inOutFlag, const Decimal &quantity)
    {
        // Any flag but 0 is an issue. From a balance of 5 an issue of 8 gives -3: 3 is returned
        // and the balance is 0, as if the 3 had been made, so a later issue of 2 asks for 2 and
        // not for 5. A balance of exactly 0 is no shortfall.
        if (inOutFlag != 0)
            m_balance -= quantity;
        else
            m_balance += quantity;
        if (!(m_balance < Decimal(0)))
            return Decimal();
        const Decimal shortfall = -m_balance;
        m_balance = Decimal();
        return shortfall;
    }

private:
    Decimal m_balance;
};

} // namespace

// The same walk as in RunMrpBalance, for one goods and in memory. The movements must come in date
// order, since they are taken as they stand.
QList<MrpBalanceRow> MrpBalanceOf(const QDateTime &now, const Decimal &stock, const Decimal &safety,
                                  const QList<MrpMovement> &movements)
{
    QList<MrpBalanceRow> out;
    // At worst each movement brings a suggestion with it, and the opening row comes on top.
    out.reserve(movements.size() * 2 + 1);
    out.append({now, QString::fromUtf8(MrpKind::Opening), QString(), 0, stock});
    // The safety stock lowers only the walk's start; the opening row above shows the full stock.
    // Stock 2 with safety 5 starts at -3, which is asked for only when a movement comes: an issue
    // of 1 suggests 4, a receipt of 10 suggests nothing.
    MrpRunningBalance balance(stock - safety);
    for (const MrpMovement &m : movements) {
        const Decimal shortfall = balance.apply(m.inOutFlag, m.quantity);
        // The suggestion goes in ahead of the movement that needs it and is dated one day earlier.
        if (shortfall > Decimal(0))
            out.append({QDateTime(m.workDate.addDays(-1), QTime(0, 0)), QString::fromUtf8(MrpKind::Suggestion), QString(), 0,
                        shortfall});
        out.append({QDateTime(m.workDate, QTime(0, 0)), m.orderName, m.orderNo, m.inOutFlag, m.quantity});
    }
    return out;
}

int RunMrpBalance(Connection &conn, const QList<MrpOrderLine> &lines, bool considerSafety)
{
    Transaction tx(conn);
    conn.lockSection(QString::fromLatin1(kMrpSection));
    EnsureMrpWorkTables(conn);
    QStringList goods;
    QSet<QString> inRun;
    QSet<SalesLineKey> leftOut;
    // One ticked line is enough to bring its goods into the run, and further ones do not repeat
    // it. Unticked lines are remembered by order and serial number, because their goods may still
    // be in the run through another line.
    for (const MrpOrderLine &l : lines) {
        if (!l.ticked) {
            leftOut.insert({l.orderNo, l.serialNo});
        } else if (!inRun.contains(l.goodsNo)) {
            inRun.insert(l.goodsNo);
            goods << l.goodsNo;
        }
    }
    SetMrpGoods(conn, goods);
    // The run is dated by the database server's clock, so it does not depend on the clock of the
    // client.
    const QDateTime now = mrpDateTimeOf(conn.scalar(QStringLiteral("SELECT ") + conn.dialect().now()));
    // The opening and movement rows are written by the database itself; the
    // balance walks them back (each goods' opening row first, then its
    // movements in date order) and adds the suggestions.
    const QString isSafe = QString::number(considerSafety ? 1 : 0);
    StoreMrpRunRows(conn, leftOut, considerSafety ? 1 : 0, now);
    const bool pg = conn.isPostgres();
    const QString safety = considerSafety ? QStringLiteral("(SELECT g.MinStorage FROM JBGoods g WHERE g.GoodsNo = b.GoodsNo)")
                                          : QStringLiteral("0");
    const QString opening = Dialect::quoteLiteral(QString::fromUtf8(MrpKind::Opening));
    // The day before a movement, as the run table stores a day.
    const auto dayBefore = [pg](const QVariant &workDate) {
        // Where the day comes as text, its first ten characters are the date. Outside PostgreSQL
        // midnight is appended, so that the text has the same form as the other days in the table.
        const QDate day = workDate.typeId() == QMetaType::QDate
                              ? workDate.toDate()
                              : QDate::fromString(workDate.toString().left(10), Qt::ISODate);
        const QString text = day.addDays(-1).toString(Qt::ISODate);
        return pg ? text : text + QStringLiteral(" 00:00:00");
    };
    // Suggestions are gathered here and inserted after the walk, so the table is not written while
    // it is being read.
    ParamRows suggestions(conn, QStringLiteral("run"), 3);
    QString current;
    MrpRunningBalance balance;
    // K puts the opening row ahead of the goods' movements even when some are dated before the
    // run. At an equal WorkDate InOutFlag puts receipts before issues, so a receipt of 5 covers an
    // issue of 5 without a suggestion.
    conn.runKept(QStringLiteral("SELECT CASE WHEN b.OrderName = %1 THEN 0 ELSE 1 END AS K, b.InOutFlag, b.Quantity, %2, "
                                "b.GoodsNo, CASE WHEN b.OrderName = %1 THEN %3 END FROM TempMrpPlanBala b "
                                "WHERE b.GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods) "
                                "ORDER BY b.GoodsNo, K, b.WorkDate, b.InOutFlag, b.OrderNo")
                     .arg(opening, pg ? QStringLiteral("CAST(b.WorkDate AS DATE)") : QStringLiteral("b.WorkDate"), safety),
                 {}, [&](const KeptRow &row) {
                     // An opening row starts a new goods; column 5 holds the safety stock on these
                     // rows only. Opening 20 with safety 5 starts the walk at 15. Each goods needs
                     // its opening row, or its movements would run on under the previous goods'
                     // number and balance.
                     if (row.value(0).toInt() == 0) {
                         current = row.value(4).toString();
                         balance = MrpRunningBalance(Decimal::fromVariant(row.value(2)) - Decimal::fromVariant(row.value(5)));
                         return;
                     }
                     const Decimal shortfall = balance.apply(row.value(1).toInt(), Decimal::fromVariant(row.value(2)));
                     if (shortfall > Decimal(0))
                         suggestions.append({current, dayBefore(row.value(3)), shortfall.toString()});
                 });
    if (!suggestions.isEmpty()) {
        QVariantMap params = suggestions.params();
        params.insert(QStringLiteral("kind"), QString::fromUtf8(MrpKind::Suggestion));
        // InOutFlag 0 makes a suggestion count as a receipt, and IsZhenghe 0 marks it as not yet
        // confirmed. Both readers of the suggestions sort by Seq first.
        conn.exec(QStringLiteral("INSERT INTO TempMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhenghe, InOutFlag, "
                                 "Quantity, IsSafe, Seq) SELECT %1, %2, :kind, '', 0, 0, %3, %4, %5 FROM %6")
                      .arg(suggestions.column(0, "VARCHAR(20)"), suggestions.column(1, "TIMESTAMP"),
                           suggestions.column(2, "NUMERIC(18,4)"), isSafe, suggestions.position(), suggestions.from()),
                  params);
    }
    tx.commit();
    return suggestions.size();
}

// Shows only the goods of the last run, as TempMrpGoods lists them.
void OpenMrpSuggestions(Connection &conn, DataSet &out)
{
    EnsureMrpWorkTables(conn);
    out.open(conn,
             QStringLiteral("SELECT b.WorkDate, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, b.Quantity "
                            "FROM TempMrpPlanBala b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
                            "WHERE b.OrderName = :s AND b.GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods) ORDER BY b.Seq, b.WorkDate"),
             {{QStringLiteral("s"), QString::fromUtf8(MrpKind::Suggestion)}});
}

// Goods and quantities come from the work tables, while `lines` only says which sales lines to
// flag, so it must be the list the run was made with. All steps share one transaction: a refusal
// at a late line also drops the plan rows already inserted.
QStringList ConfirmMrpBalance(Connection &conn, const bills::BillEnv &env, const QList<MrpOrderLine> &lines)
{
    Transaction tx(conn);
    conn.lockSection(QString::fromLatin1(kMrpSection));
    EnsureMrpWorkTables(conn);
    struct Suggestion
    {
        QString goodsNo;
        QDate workDate;
        Decimal quantity;
    };
    QList<Suggestion> suggestions;
    {
        // Read to the end in a scope of its own, so the query is gone before InsertPlanRow works
        // on the same connection.
        QSqlQuery q = conn.exec(QStringLiteral("SELECT GoodsNo, WorkDate, Quantity FROM TempMrpPlanBala WHERE OrderName = :s "
                                               "AND GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods) ORDER BY Seq, WorkDate"),
                                {{QStringLiteral("s"), QString::fromUtf8(MrpKind::Suggestion)}});
        while (q.next())
            suggestions.append({q.value(0).toString(), mrpDateTimeOf(q.value(1)).date(), Decimal::fromVariant(q.value(2))});
    }
    QStringList plans;
    for (const Suggestion &s : suggestions)
        plans << InsertPlanRow(conn, env, s.goodsNo, s.quantity, s.workDate, mrpTr("由销售订单需求整合生成"));
    for (const MrpOrderLine &l : lines) {
        if (!l.ticked)
            continue;
        // The PlanFlag condition makes the row count tell whether the line was still free: 1 means
        // it was flagged just now, 0 that it was flagged before or no longer exists.
        const int marked = conn.execUpdate(QStringLiteral("UPDATE XSOrderDetail SET PlanFlag = 1 WHERE OrderNo = :o "
                                                          "AND SerialNo = :s AND COALESCE(PlanFlag, 0) <> 1"),
                                           {{QStringLiteral("o"), l.orderNo}, {QStringLiteral("s"), l.serialNo}});
        if (marked != 1)
            throw Error(ErrorKind::Refused, mrpTr("销售订单%1第%2行已经整合或转为主计划单，请重新整合。").arg(l.orderNo).arg(l.serialNo));
    }
    const QString inRun = QStringLiteral("GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods)");
    // Only the goods of this run are replaced; the confirmed balances of other goods stay.
    conn.exec(QStringLiteral("DELETE FROM SCMrpPlanBala WHERE IsZhenghe = 1 AND ") + inRun);
    conn.exec(QStringLiteral("INSERT INTO SCMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhenghe, InOutFlag, Quantity, IsSafe) "
                             "SELECT GoodsNo, WorkDate, OrderName, OrderNo, 1, InOutFlag, Quantity, IsSafe FROM TempMrpPlanBala WHERE ")
              + inRun);
    // With the work rows gone, a second confirmation finds no suggestions to turn into plans
    // again.
    conn.exec(QStringLiteral("DELETE FROM TempMrpPlanBala WHERE ") + inRun);
    tx.commit();
    return plans;
}

// Cuts time into periods that follow each other without gap or overlap, each beginning the day
// after the last one ended. QueryRequirement relies on this: a gap would lose movements from its
// running balance and an overlap would count them twice. Apart from the overdue period, the label
// is the period's last day.
QList<RequirementPeriod> RequirementPeriods(const QDate &start, WorkCalendar calendar)
{
    const QString day = QStringLiteral("yyyy-MM-dd");
    QList<RequirementPeriod> out;
    out.append({mrpTr("已经超期"), QDate(1888, 10, 10), start.addDays(-1)});
    out.append({start.toString(day), start, start});
    // The first day of the third month after the start's month: a start on 15 May gives 1 August.
    // Daily periods stop the day before it, while weeks and months run until they reach it.
    const QDate horizon = QDate(start.year(), start.month(), 1).addMonths(3);
    switch (calendar) {
    case WorkCalendar::Day:
        for (QDate d = start.addDays(1); d < horizon; d = d.addDays(1))
            out.append({d.toString(day), d, d});
        break;
    case WorkCalendar::Week:
        for (QDate cur = start; cur < horizon;) {
            // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the step back is 0 to 6 days
            // and each round moves on by at least one. From a Wednesday the first period is
            // Thursday to Sunday, then each is Monday to Sunday; the last may end after the
            // horizon.
            const QDate from = cur.addDays(1);
            const QDate next = cur.addDays(7);
            cur = next.addDays(-(next.dayOfWeek() % 7)); // the Sunday starting that week
            out.append({cur.toString(day), from, cur});
        }
        break;
    case WorkCalendar::Month:
        for (QDate cur = start; cur < horizon;) {
            // Periods end on the first of a month, that day included: a start on 15 May gives 16
            // May to 1 June, 2 June to 1 July and 2 July to 1 August.
            const QDate from = cur.addDays(1);
            cur = QDate(cur.year(), cur.month(), 1).addMonths(1);
            out.append({cur.toString(day), from, cur});
        }
        break;
    }
    return out;
}

// A missing choice or an unknown goods comes back as a hint without rows, not as an error. Code
// and name must both match when both are given.
RequirementResult QueryRequirement(Connection &conn, const QString &goodsCode, const QString &goodsName, int isZhenghe,
                                   WorkCalendar calendar)
{
    RequirementResult r;
    if (goodsCode.isEmpty() && goodsName.isEmpty()) {
        r.hint = mrpTr("请选择您要查询的商品！");
        return r;
    }
    QString sql = QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE 1=1");
    QVariantMap params;
    if (!goodsCode.isEmpty()) {
        sql += QStringLiteral(" AND GoodsCode = :c");
        params.insert(QStringLiteral("c"), goodsCode);
    }
    if (!goodsName.isEmpty()) {
        sql += QStringLiteral(" AND GoodsName = :n");
        params.insert(QStringLiteral("n"), goodsName);
    }
    sql += QStringLiteral(" ORDER BY GoodsCode");
    const QVariant found = conn.scalar(sql, params);
    if (!found.isValid()) {
        r.hint = mrpTr("没有找到该商品！");
        return r;
    }
    r.goodsNo = found.toString();
    EnsureMrpWorkTables(conn);
    const QString table = isZhenghe == 1 ? QStringLiteral("SCMrpPlanBala") : QStringLiteral("TempMrpPlanBala");
    // The conditions on the balance row stand in the join and not in WHERE, so goods without an
    // opening row still give their model, unit and safety stock. Of several opening rows the
    // latest counts.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT g.Model, g.BaseUnit, g.MinStorage, b.WorkDate, b.Quantity, b.IsSafe "
                                           "FROM JBGoods g LEFT JOIN %1 b ON b.GoodsNo = g.GoodsNo AND b.OrderName = :o%2 "
                                           "WHERE g.GoodsNo = :g ORDER BY b.WorkDate DESC")
                                .arg(table, isZhenghe == 1 ? QStringLiteral(" AND b.IsZhenghe = 1") : QString()),
                            {{QStringLiteral("o"), QString::fromUtf8(MrpKind::Opening)}, {QStringLiteral("g"), r.goodsNo}});
    QDate start;
    if (q.next()) {
        r.model = q.value(0).toString();
        r.baseUnit = q.value(1).toString();
        r.safety = Decimal::fromVariant(q.value(2));
        r.planDate = mrpDateTimeOf(q.value(3)).date();
        r.opening = Decimal::fromVariant(q.value(4));
        r.isSafe = q.value(5).toInt() == 1;
    }
    q.finish();
    start = r.planDate;
    if (!start.isValid()) // never run: from the server's day with nothing known
        start = mrpDateTimeOf(conn.scalar(QStringLiteral("SELECT ") + conn.dialect().now())).date();
    Decimal balance = r.opening;
    for (const RequirementPeriod &p : RequirementPeriods(start, calendar)) {
        RequirementRow row;
        row.period = p;
        row.totals = P_GetTSStoreQty(conn, r.goodsNo, p.begin, p.end, isZhenghe);
        // Needs lower the balance and expected receipts raise it: opening 10, needs 4 and 2,
        // receipts 3 and 0 give 7, which the next period starts from. Unlike the run's walk, it
        // may stay below zero, and the safety stock is not taken off.
        balance = balance - row.totals.OrderNeedQty - row.totals.OtherNeedQty + row.totals.PlanReciveQty + row.totals.SCQty;
        row.balance = balance;
        r.rows.append(row);
    }
    return r;
}

// Lists the single movements with the quantity in InQty or OutQty by its direction. The opening
// row is left out because it is stock and not a movement; suggestions appear as receipts.
void OpenRequirementDetail(Connection &conn, const QString &goodsNo, int isZhenghe, DataSet &out)
{
    EnsureMrpWorkTables(conn);
    const QString table = isZhenghe == 1 ? QStringLiteral("SCMrpPlanBala") : QStringLiteral("TempMrpPlanBala");
    const QString order = QStringLiteral("WorkDate, InOutFlag, OrderNo");
    out.open(conn,
             QStringLiteral("SELECT WorkDate, OrderName, OrderNo, CASE WHEN InOutFlag = 0 THEN Quantity ELSE 0 END AS InQty, "
                            "CASE WHEN InOutFlag = 1 THEN Quantity ELSE 0 END AS OutQty FROM %1 "
                            "WHERE GoodsNo = :g AND OrderName <> :o%2 ORDER BY %3")
                 .arg(table, isZhenghe == 1 ? QStringLiteral(" AND IsZhenghe = 1") : QString(), order),
             {{QStringLiteral("g"), goodsNo}, {QStringLiteral("o"), QString::fromUtf8(MrpKind::Opening)}});
}

} // namespace tolvex::stock
