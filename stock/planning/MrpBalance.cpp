#include "stock/planning/MrpBalance.h"

#include "bills/engine/BillRules.h"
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

QDateTime mrpDateTimeOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return datavalue::parseDateTime(v.toString());
    return v.toDateTime();
}

// A row of the run table as written.
struct MrpStoredRow
{
    QString goodsNo;
    MrpBalanceRow row;
    int isSafe = 0;
};

void insertRunRows(Connection &conn, const QList<MrpStoredRow> &rows)
{
    const QString insert = QStringLiteral("INSERT INTO TempMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhenghe, "
                                          "InOutFlag, Quantity, IsSafe, Seq) VALUES ");
    const QString one = QStringLiteral("(?, ?, ?, ?, 0, ?, ?, ?, ?)");
    const Dialect &d = conn.dialect();
    if (!conn.isPostgres()) {
        // The embedded server's kept statement takes a row in microseconds.
        int seq = 0;
        for (const MrpStoredRow &r : rows)
            conn.runKept(insert + one, {r.goodsNo, d.toBindValue(r.row.workDate), r.row.orderName, r.row.orderNo,
                                        r.row.inOutFlag, d.toBindValue(r.row.quantity.toVariant()), r.isSafe, ++seq});
        return;
    }
    constexpr int kChunk = 100;
    int seq = 0;
    for (int at = 0; at < rows.size(); at += kChunk) {
        const int n = qMin(kChunk, int(rows.size()) - at);
        QStringList holders;
        QVariantList values;
        values.reserve(n * 8);
        for (int i = 0; i < n; ++i) {
            const MrpStoredRow &r = rows.at(at + i);
            holders << one;
            values << r.goodsNo << r.row.workDate << r.row.orderName << r.row.orderNo << r.row.inOutFlag
                   << r.row.quantity.toVariant() << r.isSafe << ++seq;
        }
        conn.execPositional(insert + holders.join(QLatin1Char(',')), values);
    }
}

} // namespace

QList<MrpBalanceRow> MrpBalanceOf(const QDateTime &now, const Decimal &stock, const Decimal &safety,
                                  const QList<MrpMovement> &movements)
{
    QList<MrpBalanceRow> out;
    out.reserve(movements.size() * 2 + 1);
    out.append({now, QString::fromUtf8(MrpKind::Opening), QString(), 0, stock});
    Decimal balance = stock - safety;
    for (const MrpMovement &m : movements) {
        if (m.inOutFlag != 0)
            balance -= m.quantity;
        else
            balance += m.quantity;
        if (balance < Decimal(0)) {
            out.append({QDateTime(m.workDate.addDays(-1), QTime(0, 0)), QString::fromUtf8(MrpKind::Suggestion), QString(), 0,
                        -balance});
            balance = Decimal(0);
        }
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
    for (const MrpOrderLine &l : lines) {
        if (!l.ticked) {
            leftOut.insert({l.orderNo, l.serialNo});
        } else if (!inRun.contains(l.goodsNo)) {
            inRun.insert(l.goodsNo);
            goods << l.goodsNo;
        }
    }
    SetMrpGoods(conn, goods);
    const QDateTime now = mrpDateTimeOf(conn.scalar(QStringLiteral("SELECT ") + conn.dialect().now()));
    // The opening and movement rows are written by the database itself; the
    // balance walks them back and adds the suggestions.
    StoreMrpRunRows(conn, leftOut, considerSafety ? 1 : 0, now);
    QHash<QString, Decimal> safety;
    if (considerSafety) {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT GoodsNo, MinStorage FROM JBGoods WHERE GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods)"));
        while (q.next())
            safety.insert(q.value(0).toString(), Decimal::fromVariant(q.value(1)));
    }
    QList<MrpStoredRow> rows;
    const QString suggestionKind = QString::fromUtf8(MrpKind::Suggestion);
    QString current;
    Decimal stock;
    QList<MrpMovement> moves;
    const auto flush = [&] {
        if (current.isEmpty())
            return;
        for (const MrpBalanceRow &r : MrpBalanceOf(now, stock, safety.value(current), moves))
            if (r.orderName == suggestionKind)
                rows.append({current, r, considerSafety ? 1 : 0});
    };
    // The opening row first, then the movements in date order; the day
    // alone is read.
    const QString day = conn.isPostgres() ? QStringLiteral("CAST(WorkDate AS DATE)") : QStringLiteral("substr(WorkDate, 1, 10)");
    conn.runKept(QStringLiteral("SELECT GoodsNo, %1, InOutFlag, Quantity, CASE WHEN OrderName = %2 THEN 0 ELSE 1 END AS K "
                                "FROM TempMrpPlanBala WHERE GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods) "
                                "ORDER BY GoodsNo, K, WorkDate, InOutFlag, OrderNo")
                     .arg(day, Dialect::quoteLiteral(QString::fromUtf8(MrpKind::Opening))),
                 {}, [&](const KeptRow &row) {
                     const QString g = row.value(0).toString();
                     if (g != current) {
                         flush();
                         current = g;
                         moves.clear();
                         stock = Decimal();
                     }
                     if (row.value(4).toInt() == 0) {
                         stock = Decimal::fromVariant(row.value(3));
                         return;
                     }
                     const QVariant d = row.value(1);
                     moves.append({d.typeId() == QMetaType::QDate ? d.toDate() : QDate::fromString(d.toString(), Qt::ISODate),
                                   QString(), QString(), row.value(2).toInt(), Decimal::fromVariant(row.value(3))});
                 });
    flush();
    insertRunRows(conn, rows);
    tx.commit();
    return int(rows.size());
}

void OpenMrpSuggestions(Connection &conn, DataSet &out)
{
    EnsureMrpWorkTables(conn);
    out.open(conn,
             QStringLiteral("SELECT b.WorkDate, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, b.Quantity "
                            "FROM TempMrpPlanBala b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
                            "WHERE b.OrderName = :s AND b.GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods) ORDER BY b.Seq, b.WorkDate"),
             {{QStringLiteral("s"), QString::fromUtf8(MrpKind::Suggestion)}});
}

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
        const int marked = conn.execUpdate(QStringLiteral("UPDATE XSOrderDetail SET PlanFlag = 1 WHERE OrderNo = :o "
                                                          "AND SerialNo = :s AND COALESCE(PlanFlag, 0) <> 1"),
                                           {{QStringLiteral("o"), l.orderNo}, {QStringLiteral("s"), l.serialNo}});
        if (marked != 1)
            throw Error(ErrorKind::Refused, mrpTr("销售订单%1第%2行已经整合或转为主计划单，请重新整合。").arg(l.orderNo).arg(l.serialNo));
    }
    const QString inRun = QStringLiteral("GoodsNo IN (SELECT GoodsNo FROM TempMrpGoods)");
    conn.exec(QStringLiteral("DELETE FROM SCMrpPlanBala WHERE IsZhenghe = 1 AND ") + inRun);
    conn.exec(QStringLiteral("INSERT INTO SCMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhenghe, InOutFlag, Quantity, IsSafe) "
                             "SELECT GoodsNo, WorkDate, OrderName, OrderNo, 1, InOutFlag, Quantity, IsSafe FROM TempMrpPlanBala WHERE ")
              + inRun);
    conn.exec(QStringLiteral("DELETE FROM TempMrpPlanBala WHERE ") + inRun);
    tx.commit();
    return plans;
}

QList<RequirementPeriod> RequirementPeriods(const QDate &start, WorkCalendar calendar)
{
    const QString day = QStringLiteral("yyyy-MM-dd");
    QList<RequirementPeriod> out;
    out.append({mrpTr("已经超期"), QDate(1888, 10, 10), start.addDays(-1)});
    out.append({start.toString(day), start, start});
    const QDate horizon = QDate(start.year(), start.month(), 1).addMonths(3);
    switch (calendar) {
    case WorkCalendar::Day:
        for (QDate d = start.addDays(1); d < horizon; d = d.addDays(1))
            out.append({d.toString(day), d, d});
        break;
    case WorkCalendar::Week:
        for (QDate cur = start; cur < horizon;) {
            const QDate from = cur.addDays(1);
            const QDate next = cur.addDays(7);
            cur = next.addDays(-(next.dayOfWeek() % 7)); // the Sunday starting that week
            out.append({cur.toString(day), from, cur});
        }
        break;
    case WorkCalendar::Month:
        for (QDate cur = start; cur < horizon;) {
            const QDate from = cur.addDays(1);
            cur = QDate(cur.year(), cur.month(), 1).addMonths(1);
            out.append({cur.toString(day), from, cur});
        }
        break;
    }
    return out;
}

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
        balance = balance - row.totals.OrderNeedQty - row.totals.OtherNeedQty + row.totals.PlanReciveQty + row.totals.SCQty;
        row.balance = balance;
        r.rows.append(row);
    }
    return r;
}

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
