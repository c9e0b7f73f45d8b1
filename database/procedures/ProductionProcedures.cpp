/*
 * Explodes bills of materials and gathers the open supply and demand that requirement planning
 * works on. For the bills, the whole component table is read into a map once and then walked in
 * memory, depth first for a listing and breadth first for the cycle test. The planning half passes
 * its goods through the temporary table TempMrpGoods: SetMrpGoods fills it, and the routines
 * ending in OfRunGoods and StoreMrpRunRows then read it on the same connection. One SELECT text
 * defines the open movements, both for reading them here and for storing them as run rows.
 */
#include "database/procedures/ProductionProcedures.h"

#include "database/procedures/ParamRows.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <QSqlQuery>
#include <QVariant>

namespace tolvex {

namespace {

// A component row of JBGoodsCombine with its goods' descriptive columns.
struct BomComponentRow
{
    // The component's own number (CGoodsNo); the goods it goes into is the key of the map.
    QString goodsNo;
    QString goodsCode;
    QString goodsName;
    QString model;
    QString baseUnit;
    Decimal quantity;
    // Copied through to the node for display; the total quantities do not include it.
    double loseRate = 0;
};

using BomComponentMap = QHash<QString, QList<BomComponentRow>>;

// A total use is kept exact in units of 10^-18 down the levels and rounded
// to the quantity's places only where it is shown.
constexpr __int128 kBomExactScale = static_cast<__int128>(1000000000000000000LL);

// Multiplies a running total by one more quantity on the path. With 0.015 below the top, 10^18 x
// 150 / 10^4 gives 1.5 x 10^16; a further 0.01 below that gives 1.5 x 10^14, which is 0.00015 and
// still exact.
__int128 bomExactProduct(__int128 total, const Decimal &quantity)
{
    // total x raw / 10^4: exact while the path's quantities carry 18 places
    // or fewer between them; beyond that it is rounded here, half away from zero.
    const __int128 product = total * quantity.raw();
    const __int128 q = product / Decimal::Scale;
    const __int128 rest = product % Decimal::Scale;
    const __int128 absRest = rest < 0 ? -rest : rest;
    // Integer division cuts towards zero, so half or more of the divisor left over moves the
    // result one step away from zero, in the direction of the product's sign.
    return absRest * 2 >= Decimal::Scale ? q + (product < 0 ? -1 : 1) : q;
}

// Turns an exact total into a quantity of four places. The exact 1.5 x 10^14 divided by 10^14
// gives 1 with half left over, so it becomes 2, shown as 0.0002. A quantity of 1000 one level
// further down works on the exact value and gives 0.15; starting from the rounded one it would
// give 0.2.
Decimal bomRoundedTotal(__int128 exact)
{
    constexpr __int128 toRaw = kBomExactScale / Decimal::Scale;
    __int128 q = exact / toRaw;
    const __int128 rest = exact % toRaw;
    if ((rest < 0 ? -rest : rest) * 2 >= toRaw)
        q += exact < 0 ? -1 : 1;
    // The range is tested while the value is still 128 bits wide, because the narrowing to qint64
    // below could otherwise turn a total that is too large into a wrong but plausible one.
    if (q > Decimal::MaxRaw || q < -Decimal::MaxRaw)
        throw DecimalError(QCoreApplication::translate("ProductionProcedures", "用量超出范围"));
    return Decimal::fromRaw(static_cast<qint64>(q));
}

// Every component row at once, by the goods made, in the order of the
// components' codes.
BomComponentMap readBomComponents(Connection &conn)
{
    BomComponentMap map;
    // The inner join leaves out component rows whose goods has no row in JBGoods. CGoodsNo at the
    // end of the order decides between equal codes, so positions come out the same on each
    // reading.
    QSqlQuery q = conn.exec(QStringLiteral(
        "SELECT c.GoodsNo, c.CGoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, c.Quantity, c.LoseRate "
        "FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo "
        "ORDER BY c.GoodsNo, g.GoodsCode, c.CGoodsNo"));
    while (q.next()) {
        BomComponentRow row;
        row.goodsNo = q.value(1).toString();
        row.goodsCode = q.value(2).toString();
        row.goodsName = q.value(3).toString();
        row.model = q.value(4).toString();
        row.baseUnit = q.value(5).toString();
        row.quantity = Decimal::fromVariant(q.value(6));
        row.loseRate = q.value(7).toDouble();
        // Appending keeps the statement's order within each goods; explodeBomLevel numbers the
        // siblings by it.
        map[q.value(0).toString()].append(row);
    }
    return map;
}

// Appends the components of `parent` (and theirs, depth first) below `node`.
// `path` holds the goods from the top down to the parent.
void explodeBomLevel(const BomComponentMap &map, const BomNode &parent, QStringList &path, QList<BomNode> &out)
{
    // A goods without an entry has no components, which ends the descent on a normal branch.
    const auto it = map.constFind(parent.goodsNo);
    if (it == map.constEnd())
        return;
    int position = 0;
    for (const BomComponentRow &row : *it) {
        BomNode node;
        node.level = parent.level + 1;
        node.position = QString::number(++position);
        node.topGoodsNo = parent.topGoodsNo;
        node.parentNo = parent.goodsNo;
        node.goodsNo = row.goodsNo;
        node.goodsCode = row.goodsCode;
        node.goodsName = row.goodsName;
        node.model = row.model;
        node.baseUnit = row.baseUnit;
        node.quantity = row.quantity;
        // Multiplies on from the parent's exact total, not from its rounded totalQuantity, so
        // rounding does not build up from level to level.
        node.exactTotal = bomExactProduct(parent.exactTotal, row.quantity);
        // An out-of-range total throws here, before the node is appended and before anything below
        // it is multiplied; the whole explosion is abandoned.
        node.totalQuantity = bomRoundedTotal(node.exactTotal);
        node.loseRate = row.loseRate;
        // Only the goods on the way down to this node count. If A contains B and B contains A, the
        // second A is listed at level 2 with the flag set and goes no deeper. A goods used in two
        // separate branches is no cycle and is exploded in both.
        node.cycle = path.contains(row.goodsNo);
        out.append(node);
        if (node.cycle)
            continue;
        // The path must hold this goods exactly while its own components are walked. Left on
        // afterwards, it would make a later sibling that uses the same goods look like a cycle.
        path.append(row.goodsNo);
        // Passes the local node, not the copy just appended to `out`: the list grows during the
        // recursion, and a reference into it could be left dangling.
        explodeBomLevel(map, node, path, out);
        path.removeLast();
    }
}

BomNode topBomNode(const QString &goodsNo, const QString &code, const QString &name, const QString &model,
                   const QString &unit, int index)
{
    BomNode node;
    // The first goods gets "00", the second "01", the eleventh "010". The leading 0 tells these
    // apart from component positions, which start at 1.
    node.position = QStringLiteral("0") + QString::number(index);
    node.topGoodsNo = goodsNo;
    node.parentNo = goodsNo;
    node.goodsNo = goodsNo;
    node.goodsCode = code;
    node.goodsName = name;
    node.model = model;
    node.baseUnit = unit;
    node.totalQuantity = Decimal(1);
    // One unit of the goods itself in exact units; the totals further down are multiplied up from
    // this 1.
    node.exactTotal = kBomExactScale;
    return node;
}

// Shared end of ExplodeBoms and ExplodeBom. `tops` must deliver number, code, name, model and unit
// in that order, since the columns are read by index. No rows give an empty list.
QList<BomNode> explodeTops(Connection &conn, QSqlQuery &tops)
{
    // The goods are read to the end before the components' statement runs.
    QList<BomNode> topNodes;
    while (tops.next())
        topNodes.append(topBomNode(tops.value(0).toString(), tops.value(1).toString(), tops.value(2).toString(),
                                   tops.value(3).toString(), tops.value(4).toString(), int(topNodes.size())));
    // Releases the finished result before readBomComponents starts another statement on the same
    // connection.
    tops.finish();
    const BomComponentMap map = readBomComponents(conn);
    QList<BomNode> out;
    for (const BomNode &top : topNodes) {
        out.append(top);
        // Each top goods starts a fresh path holding itself, so a component that leads back to the
        // top is caught as well. A goods that is also a component elsewhere appears both as its
        // own tree and inside the other one.
        QStringList path{top.goodsNo};
        explodeBomLevel(map, top, path, out);
    }
    return out;
}

// Reduces a date column to its day whether the driver returns it as text or as a date-time. NULL
// gives an invalid QDate.
QDate productionDateOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return datavalue::parseDateTime(v.toString()).date();
    return v.toDateTime().date();
}

// The goods of the run as "IN (...)" over the connection's goods table.
const char *const kMrpGoodsFilter = "IN (SELECT GoodsNo FROM TempMrpGoods)";

} // namespace

// The filters choose only the goods at level 0; their components are listed in full whether or not
// they match.
QList<BomNode> ExplodeBoms(Connection &conn, const QString &codeFilter, const QString &nameFilter)
{
    const Dialect &d = conn.dialect();
    QString where;
    QVariantMap params;
    if (!codeFilter.isEmpty()) {
        where += QStringLiteral(" AND ") + d.like(QStringLiteral("g.GoodsCode"), QStringLiteral(":code"));
        // The text is escaped before the wildcards are put around it, so a % or _ typed by the
        // user is meant to match itself and only the outer % signs match freely.
        params.insert(QStringLiteral("code"), QStringLiteral("%") + Dialect::likeEscape(codeFilter) + QStringLiteral("%"));
    }
    if (!nameFilter.isEmpty()) {
        where += QStringLiteral(" AND ") + d.like(QStringLiteral("g.GoodsName"), QStringLiteral(":name"));
        params.insert(QStringLiteral("name"), QStringLiteral("%") + Dialect::likeEscape(nameFilter) + QStringLiteral("%"));
    }
    // The condition on JBGoodsCombine is fixed, which lets each filter text start with AND
    // whichever of them is present.
    QSqlQuery tops = conn.exec(QStringLiteral("SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit FROM JBGoods g "
                                              "WHERE g.GoodsNo IN (SELECT GoodsNo FROM JBGoodsCombine)")
                                   + where
                                   + QStringLiteral(" ORDER BY g.GoodsCode, g.GoodsNo"),
                               params);
    return explodeTops(conn, tops);
}

// Unlike ExplodeBoms this does not require the goods to have components. An unknown goods number
// finds no top row and gives an empty list.
QList<BomNode> ExplodeBom(Connection &conn, const QString &goodsNo)
{
    QSqlQuery tops = conn.exec(QStringLiteral("SELECT GoodsNo, GoodsCode, GoodsName, Model, BaseUnit FROM JBGoods WHERE GoodsNo = :g"),
                               {{QStringLiteral("g"), goodsNo}});
    return explodeTops(conn, tops);
}

// Walks down from the component, looking for the goods. If A contains B and B contains C, asking
// whether A may go into C starts at A, reaches B, finds C and returns true. It reads the table as
// it stands, so the answer concerns a link that is not yet stored.
bool BomClosesCycle(Connection &conn, const QString &goodsNo, const QString &componentNo)
{
    if (goodsNo == componentNo)
        return true;
    const BomComponentMap map = readBomComponents(conn);
    // Everything below the component, each goods once.
    QSet<QString> seen{componentNo};
    QStringList queue{componentNo};
    while (!queue.isEmpty()) {
        const QString g = queue.takeFirst();
        for (const BomComponentRow &row : map.value(g)) {
            // Compared before the `seen` test, so the first link that leads back to the goods ends
            // the search.
            if (row.goodsNo == goodsNo)
                return true;
            if (!seen.contains(row.goodsNo)) {
                seen.insert(row.goodsNo);
                queue.append(row.goodsNo);
            }
        }
    }
    return false;
}

void Expand(Connection &conn, const QString &codeFilter, const QString &nameFilter, DataSet &out)
{
    // Runs before the data set is touched: if the explosion throws, `out` still holds what it had.
    const QList<BomNode> nodes = ExplodeBoms(conn, codeFilter, nameFilter);
    out.close();
    out.clearFields();
    for (const char *name : {"TopGoodsCode", "TopGoodsName", "L", "Indent", "GoodsCode", "GoodsName", "Model", "BaseUnit"})
        out.addField(QString::fromLatin1(name), DataFieldType::String, 100);
    out.addField(QStringLiteral("Level"), DataFieldType::Integer);
    out.addField(QStringLiteral("Quantity"), DataFieldType::Decimal);
    out.addField(QStringLiteral("TotalQty"), DataFieldType::Decimal);
    out.addField(QStringLiteral("LoseRate"), DataFieldType::Float);
    out.addField(QStringLiteral("CycleFlag"), DataFieldType::Integer);
    out.createDataSet();
    // Nodes carry only the number of their top goods, so its code and name are looked up here.
    // They are collected first because the rows below repeat them on each node of a tree.
    QHash<QString, QPair<QString, QString>> tops;
    for (const BomNode &n : nodes)
        if (n.level == 0)
            tops.insert(n.goodsNo, {n.goodsCode, n.goodsName});
    for (const BomNode &n : nodes) {
        out.append();
        out.setValue(QStringLiteral("TopGoodsCode"), tops.value(n.topGoodsNo).first);
        out.setValue(QStringLiteral("TopGoodsName"), tops.value(n.topGoodsNo).second);
        out.setValue(QStringLiteral("L"), n.position);
        // A node at level 2 is indented by four blanks.
        out.setValue(QStringLiteral("Indent"), QString(n.level * 2, QLatin1Char(' ')));
        out.setValue(QStringLiteral("GoodsCode"), n.goodsCode);
        out.setValue(QStringLiteral("GoodsName"), n.goodsName);
        out.setValue(QStringLiteral("Model"), n.model);
        out.setValue(QStringLiteral("BaseUnit"), n.baseUnit);
        out.setValue(QStringLiteral("Level"), n.level);
        // A top goods has no parent to be used in, so its quantity stays NULL instead of showing
        // 0; TotalQty still shows 1 there.
        out.setValue(QStringLiteral("Quantity"), n.level == 0 ? QVariant() : n.quantity.toVariant());
        out.setValue(QStringLiteral("TotalQty"), n.totalQuantity.toVariant());
        out.setValue(QStringLiteral("LoseRate"), n.loseRate);
        out.setValue(QStringLiteral("CycleFlag"), n.cycle ? 1 : 0);
        out.post();
    }
    out.first();
}

// Builds one SELECT and opens `out` on it. The user's texts and dates are bound; only fixed SQL
// and placeholders are joined into the statement.
void P_AutoCreatePlan(Connection &conn, const QDate &BeginDate, const QDate &EndDate, const QString &ORderNo,
                      const QString &GoodsCode, DataSet &out)
{
    const Dialect &d = conn.dialect();
    // COALESCE makes a NULL flag count as not set, so a line whose PlanFlag was never written
    // still qualifies. CheckFlag is compared directly, and a NULL there excludes the order.
    QString sql = QStringLiteral(
        "SELECT 0 AS btSelect, a.OrderDate, COALESCE(a.DeliveryDate, a.OrderDate) AS DeliveryDate, b.OrderNo, "
        "b.SerialNo, b.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, b.Quantity, "
        "COALESCE(b.Quantity, 0) - COALESCE(b.OutStoreQty, 0) AS PQuantity, "
        "COALESCE(a.DeliveryDate, a.OrderDate) AS FinishDate "
        "FROM XSOrder a JOIN XSOrderDetail b ON b.OrderNo = a.OrderNo JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
        "WHERE a.CheckFlag = 1 AND COALESCE(a.StopFlag, 0) = 0 AND COALESCE(a.FinishFlag, 0) = 0 "
        "AND COALESCE(a.RedFlag, 0) = 0 AND COALESCE(a.HasRed, 0) = 0 AND COALESCE(b.PlanFlag, 0) <> 1 "
        "AND COALESCE(a.DeliveryDate, a.OrderDate) >= :b AND COALESCE(a.DeliveryDate, a.OrderDate) < :e");
    // The upper bound is the day after EndDate, used with "<". For an end date of 31 March the
    // limit is 1 April, so a delivery at 15:00 on the 31st is still included.
    QVariantMap params{{QStringLiteral("b"), BeginDate}, {QStringLiteral("e"), EndDate.addDays(1)}};
    if (!ORderNo.isEmpty()) {
        sql += QStringLiteral(" AND ") + d.like(QStringLiteral("b.OrderNo"), QStringLiteral(":o"));
        params.insert(QStringLiteral("o"), QStringLiteral("%") + Dialect::likeEscape(ORderNo) + QStringLiteral("%"));
    }
    if (!GoodsCode.isEmpty()) {
        sql += QStringLiteral(" AND ") + d.like(QStringLiteral("g.GoodsCode"), QStringLiteral(":g"));
        params.insert(QStringLiteral("g"), QStringLiteral("%") + Dialect::likeEscape(GoodsCode) + QStringLiteral("%"));
    }
    // Has to come after the optional conditions, which extend the WHERE clause.
    sql += QStringLiteral(" ORDER BY COALESCE(a.DeliveryDate, a.OrderDate), b.OrderNo, b.SerialNo");
    out.open(conn, sql, params);
}

// May be called before each use: existing tables and their rows are left alone. Repeating it also
// matters after a rollback, which in PostgreSQL removes temporary tables created in that
// transaction.
void EnsureMrpWorkTables(Connection &conn)
{
    // The primary key means a goods number can be in the run once; SetMrpGoods therefore needs a
    // list without duplicates.
    conn.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TempMrpGoods (GoodsNo VARCHAR(20) PRIMARY KEY)"));
    // Sales-order lines the run must not count, filled only by StoreMrpRunRows.
    conn.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TempMrpLeftOut (OrderNo VARCHAR(30), SerialNo INTEGER)"));
    conn.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TempMrpPlanBala (GoodsNo VARCHAR(20), WorkDate TIMESTAMP, "
                             "OrderName VARCHAR(50), OrderNo VARCHAR(30), IsZhenghe INTEGER, InOutFlag INTEGER, "
                             "Quantity NUMERIC(18,4), IsSafe INTEGER, Seq INTEGER)"));
}

void SetMrpGoods(Connection &conn, const QStringList &goods)
{
    EnsureMrpWorkTables(conn);
    // Runs before the test for an empty list, so an empty list leaves an empty run and not the
    // goods of the previous one.
    conn.exec(QStringLiteral("DELETE FROM TempMrpGoods"));
    if (goods.isEmpty())
        return;
    ParamRows rows(conn, QStringLiteral("goods"), 1);
    for (const QString &g : goods)
        rows.append({g});
    // The list travels as a single parameter, so the statement text does not grow with the number
    // of goods.
    conn.exec(QStringLiteral("INSERT INTO TempMrpGoods (GoodsNo) SELECT %1 FROM %2")
                  .arg(rows.column(0, "VARCHAR(20)"), rows.from()),
              rows.params());
}

QHash<QString, QList<MrpMovement>> P_MrpCalSCPlan(Connection &conn, const QStringList &goods,
                                                  const QSet<SalesLineKey> &leftOut)
{
    // Replaces the connection's run goods as a side effect. Code that has already filled
    // TempMrpGoods and still needs it should call MrpMovementsOfRunGoods directly.
    SetMrpGoods(conn, goods);
    return MrpMovementsOfRunGoods(conn, leftOut);
}

// The open movements of the run's goods: GoodsNo, WorkDate, OrderName,
// OrderNo, InOutFlag, Quantity, SerialNo (0 but on sales-order lines).
static QString mrpMovementSelect(bool ordered = true)
{
    // %1: the run's goods; %2..%6: the kinds, the program's own names
    // written as literals.
    const auto kind = [](const char *name) { return Dialect::quoteLiteral(QString::fromUtf8(name)); };
    // Five branches, each giving what remains open: 10 ordered and 4 delivered give an issue of 6,
    // and a line with nothing left gives no row. Column names come from the first branch, so the
    // others must keep its order. UNION ALL keeps rows that happen to be equal, which plain UNION
    // would merge. The plan branch does not test CheckFlag, while the others require it to be 1.
    // Because the kinds are literals, the text brings no parameters of its own and can be nested
    // in another statement; StoreMrpRunRows does so without the ordering.
    return
        QStringLiteral("SELECT m.GoodsNo, m.WorkDate, m.OrderName, m.OrderNo, m.InOutFlag, m.Quantity, m.SerialNo FROM ("
                       // still to deliver on sales orders
                       "SELECT b.GoodsNo, COALESCE(a.DeliveryDate, a.OrderDate) AS WorkDate, %2 AS OrderName, "
                       "a.OrderNo, 1 AS InOutFlag, COALESCE(b.Quantity, 0) - COALESCE(b.OutStoreQty, 0) AS Quantity, "
                       "b.SerialNo FROM XSOrder a JOIN XSOrderDetail b ON b.OrderNo = a.OrderNo "
                       "WHERE b.GoodsNo %1 AND a.CheckFlag = 1 AND COALESCE(a.StopFlag, 0) = 0 "
                       "AND COALESCE(a.FinishFlag, 0) = 0 AND COALESCE(a.RedFlag, 0) = 0 AND COALESCE(a.HasRed, 0) = 0 "
                       "AND COALESCE(b.Quantity, 0) - COALESCE(b.OutStoreQty, 0) > 0 "
                       "UNION ALL "
                       // still to make on plans
                       "SELECT p.GoodsNo, COALESCE(p.FinishDate, p.OrderDate), %3, p.OrderNo, 0, "
                       "COALESCE(p.Quantity, 0) - COALESCE(p.ManuQuantity, 0), 0 FROM SCMPlan p "
                       "WHERE p.GoodsNo %1 AND COALESCE(p.StopFlag, 0) = 0 AND COALESCE(p.RedFlag, 0) = 0 "
                       "AND COALESCE(p.HasRed, 0) = 0 AND COALESCE(p.Quantity, 0) - COALESCE(p.ManuQuantity, 0) > 0 "
                       "UNION ALL "
                       // still to receive from manufacturing orders
                       "SELECT o.GoodsNo, COALESCE(o.EndDate, o.OrderDate), %4, o.OrderNo, 0, "
                       "COALESCE(o.Quantity, 0) - COALESCE(o.InStoreQty, 0), 0 FROM SCManuOrder o "
                       "WHERE o.GoodsNo %1 AND o.CheckFlag = 1 AND COALESCE(o.InAllFlag, 0) = 0 "
                       "AND COALESCE(o.RedFlag, 0) = 0 AND COALESCE(o.HasRed, 0) = 0 "
                       "AND COALESCE(o.Quantity, 0) - COALESCE(o.InStoreQty, 0) > 0 "
                       "UNION ALL "
                       // still to receive on purchase orders
                       "SELECT b.GoodsNo, COALESCE(a.DeliveryDate, a.OrderDate), %5, a.OrderNo, 0, "
                       "COALESCE(b.Quantity, 0) - COALESCE(b.InStoreQty, 0), 0 "
                       "FROM JHOrder a JOIN JHOrderDetail b ON b.OrderNo = a.OrderNo "
                       "WHERE b.GoodsNo %1 AND a.CheckFlag = 1 AND COALESCE(a.StopFlag, 0) = 0 "
                       "AND COALESCE(a.FinishFlag, 0) = 0 AND COALESCE(a.RedFlag, 0) = 0 AND COALESCE(a.HasRed, 0) = 0 "
                       "AND COALESCE(b.Quantity, 0) - COALESCE(b.InStoreQty, 0) > 0 "
                       "UNION ALL "
                       // materials still to take for manufacturing orders
                       "SELECT b.GoodsNo, COALESCE(o.BeginDate, o.OrderDate), %6, o.OrderNo, 1, "
                       "COALESCE(b.Quantity, 0) - COALESCE(b.TakeQuantity, 0), 0 "
                       "FROM SCManuOrder o JOIN SCManuOrderDetail b ON b.OrderNo = o.OrderNo "
                       "WHERE b.GoodsNo %1 AND o.CheckFlag = 1 AND COALESCE(o.InAllFlag, 0) = 0 "
                       "AND COALESCE(o.RedFlag, 0) = 0 AND COALESCE(o.HasRed, 0) = 0 "
                       "AND COALESCE(b.Quantity, 0) - COALESCE(b.TakeQuantity, 0) > 0"
                       ") m")
            .arg(QString::fromLatin1(kMrpGoodsFilter), kind(MrpKind::SalesOrder), kind(MrpKind::Plan),
                 kind(MrpKind::ManuOrder), kind(MrpKind::PurchaseOrder), kind(MrpKind::Material))
        + (ordered ? QStringLiteral(" ORDER BY m.GoodsNo, m.WorkDate, m.InOutFlag, m.OrderNo, m.SerialNo") : QString());
}

// Reads whatever goods TempMrpGoods holds, so SetMrpGoods must have run on this connection first.
QHash<QString, QList<MrpMovement>> MrpMovementsOfRunGoods(Connection &conn, const QSet<SalesLineKey> &leftOut)
{
    const QString sql = mrpMovementSelect();
    QSqlQuery q = conn.exec(sql);
    const QString salesKind = QString::fromUtf8(MrpKind::SalesOrder);
    QHash<QString, QList<MrpMovement>> out;
    while (q.next()) {
        MrpMovement m;
        m.orderName = q.value(2).toString();
        m.orderNo = q.value(3).toString();
        // The kind is tested as well as the key, because the key names only sales-order lines and
        // a bill of another kind could carry the same number. Skipping before `out` is touched
        // means a goods whose lines are all left out gets no entry.
        if (!leftOut.isEmpty() && m.orderName == salesKind && leftOut.contains({m.orderNo, q.value(6).toInt()}))
            continue;
        m.workDate = productionDateOf(q.value(1));
        m.inOutFlag = q.value(4).toInt();
        m.quantity = Decimal::fromVariant(q.value(5));
        // The hash itself has no order, but each goods' list keeps the date order of the query.
        out[q.value(0).toString()].append(m);
    }
    return out;
}

QList<MrpMovement> P_MrpCalSCPlan(Connection &conn, const QString &goodsNo, const QSet<SalesLineKey> &leftOut)
{
    // Goes through the list version, so it also replaces the run's goods, here with this single
    // one. Without movements the result is an empty list.
    return P_MrpCalSCPlan(conn, QStringList{goodsNo}, leftOut).value(goodsNo);
}

QHash<QString, Decimal> MrpStoreQuantities(Connection &conn, const QStringList &goods)
{
    // Overwrites the run's goods too; MrpStoreQuantitiesOfRunGoods reads them without changing
    // them.
    SetMrpGoods(conn, goods);
    return MrpStoreQuantitiesOfRunGoods(conn);
}

QHash<QString, Decimal> MrpStoreQuantitiesOfRunGoods(Connection &conn)
{
    // Adds up the stock over the counted stores: 5 in one and 3 in another give 8, and a store
    // whose MrpFlag is 0 or NULL adds nothing.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT c.GoodsNo, SUM(c.Quantity) FROM CKCurrStore c JOIN JBStore s ON s.StoreNo = c.StoreNo "
                                           "WHERE COALESCE(s.MrpFlag, 0) = 1 AND c.GoodsNo ")
                            + QString::fromLatin1(kMrpGoodsFilter) + QStringLiteral(" GROUP BY c.GoodsNo"));
    QHash<QString, Decimal> out;
    while (q.next())
        out.insert(q.value(0).toString(), Decimal::fromVariant(q.value(1)));
    return out;
}

// Works on the goods already in TempMrpGoods. Each of them gets an opening row, with quantity 0
// when the LEFT JOIN finds no counted stock, whereas MrpStoreQuantitiesOfRunGoods leaves such
// goods out. Seq and IsZhenghe are written as 0.
void StoreMrpRunRows(Connection &conn, const QSet<SalesLineKey> &leftOut, int isSafe, const QDateTime &now)
{
    EnsureMrpWorkTables(conn);
    // Cleared even when `leftOut` is empty; otherwise lines excluded by an earlier call would
    // still be missing from this one.
    conn.exec(QStringLiteral("DELETE FROM TempMrpLeftOut"));
    if (!leftOut.isEmpty()) {
        ParamRows rows(conn, QStringLiteral("lines"), 2);
        for (const SalesLineKey &k : leftOut)
            rows.append({k.first, QString::number(k.second)});
        conn.exec(QStringLiteral("INSERT INTO TempMrpLeftOut (OrderNo, SerialNo) SELECT %1, %2 FROM %3")
                      .arg(rows.column(0, "VARCHAR(30)"), rows.column(1, "INTEGER"), rows.from()),
                  rows.params());
    }
    const QString inRun = QString::fromLatin1(kMrpGoodsFilter);
    // Only rows of the current goods go, so several calls with different goods can build up one
    // run. Deleting before the insert keeps a repeated call from doubling them. In the insert, the
    // exclusion compares the kind as well as the key, the same rule MrpMovementsOfRunGoods applies
    // in memory.
    conn.exec(QStringLiteral("DELETE FROM TempMrpPlanBala WHERE GoodsNo ") + inRun);
    // The opening rows (the stock of the stores counted by planning) and the
    // movements, written by the database itself in one statement.
    conn.exec(QStringLiteral("INSERT INTO TempMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhenghe, InOutFlag, Quantity, "
                             "IsSafe, Seq) SELECT g.GoodsNo, %1, :opening, '', 0, 0, COALESCE(s.Quantity, 0), CAST(:safe AS INTEGER), 0 "
                             "FROM TempMrpGoods g LEFT JOIN (SELECT c.GoodsNo, SUM(c.Quantity) AS Quantity FROM CKCurrStore c "
                             "JOIN JBStore t ON t.StoreNo = c.StoreNo WHERE COALESCE(t.MrpFlag, 0) = 1 AND c.GoodsNo %2 "
                             "GROUP BY c.GoodsNo) s ON s.GoodsNo = g.GoodsNo "
                             "UNION ALL SELECT m.GoodsNo, m.WorkDate, m.OrderName, m.OrderNo, 0, m.InOutFlag, m.Quantity, "
                             "CAST(:safe AS INTEGER), 0 FROM (%3) m WHERE NOT EXISTS (SELECT 1 FROM TempMrpLeftOut x "
                             "WHERE m.OrderName = :so AND x.OrderNo = m.OrderNo AND x.SerialNo = m.SerialNo)")
                  .arg(conn.isPostgres() ? QStringLiteral("CAST(:now AS TIMESTAMP)") : QStringLiteral(":now"), inRun,
                       mrpMovementSelect(false)),
              {{QStringLiteral("now"), now},
               {QStringLiteral("opening"), QString::fromUtf8(MrpKind::Opening)},
               {QStringLiteral("safe"), isSafe},
               {QStringLiteral("so"), QString::fromUtf8(MrpKind::SalesOrder)}});
}

void P_MrpPlanORder(Connection &conn, DataSet &out)
{
    // Quantity is the plan's full amount, without deducting ManuQuantity as the movement query
    // does. Plans must have CheckFlag 1 here, so this list can be shorter than the set of plans
    // counted as movements.
    out.open(conn, QStringLiteral("SELECT 0 AS btSelect, a.OrderDate AS PlanDate, a.FinishDate, a.OrderNo, a.GoodsNo, g.GoodsCode, "
                                  "g.GoodsName, g.Model, g.BaseUnit, a.Quantity FROM SCMPlan a JOIN JBGoods g ON g.GoodsNo = a.GoodsNo "
                                  "WHERE a.CheckFlag = 1 AND COALESCE(a.StopFlag, 0) = 0 AND COALESCE(a.RedFlag, 0) = 0 "
                                  "AND COALESCE(a.HasRed, 0) = 0 ORDER BY a.FinishDate, a.OrderNo"));
}

} // namespace tolvex
