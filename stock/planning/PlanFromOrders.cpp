/*
 * Turns sales-order lines into master production plans and records planning runs.
 * CreatePlansFromOrders checks each request, opens a transaction for it, has InsertPlanRow number
 * and write the plan, then marks the order line; a refusal thrown on the way becomes a text in the
 * result, which PlanFromOrdersMessage joins for the operator. InsertPlanRow opens no transaction,
 * so its caller must hold one and commit it. RecordMrpRun keeps its header and lines in one
 * transaction and lets errors pass to the caller.
 */
#include "stock/planning/PlanFromOrders.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillRules.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>

namespace tolvex::stock {

namespace {

QString planTr(const char *text)
{
    return QCoreApplication::translate("PlanFromOrders", text);
}

// Heads each failure text, so that the operator can find the line: order A7, serial 2, goods X
// gives "销售订单A7第2行（X）".
QString planLineName(const PlanRequest &line)
{
    return planTr("销售订单%1第%2行（%3）").arg(line.orderNo).arg(line.serialNo).arg(line.goodsName);
}

} // namespace

QString InsertPlanRow(Connection &conn, const bills::BillEnv &env, const QString &goodsNo, const Decimal &quantity,
                      const QDate &finishDate, const QString &memo, const QString &saleOrder, const Decimal &soQuantity)
{
    const QString no = bills::takeBillNo(conn, env, QStringLiteral("SCMPlan"));
    // An empty number means none could be taken for this kind; throwing here keeps a plan without
    // a number out of the table.
    if (no.isEmpty())
        throw Error(ErrorKind::Refused, planTr("未找到该表相关单类型名"));
    // The goods columns are copied from JBGoods by the INSERT itself, so an unknown goods number
    // inserts no row instead of a plan with blank goods. ManuQuantity starts at 0, since nothing
    // of the plan has been made yet.
    const int n = conn.execUpdate(
        QStringLiteral("INSERT INTO SCMPlan (OrderNo, OrderDate, SaleORder, SOQuantity, Operator, GoodsNo, GoodsCode, GoodsName, "
                       "Model, BaseUnit, Quantity, ManuQuantity, FinishDate, Memo, CheckFlag, StopFlag, RedFlag, HasRed) "
                       "SELECT :no, %1, :so, :soq, :op, g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, :q, 0, :f, :m, "
                       "0, 0, 0, 0 FROM JBGoods g WHERE g.GoodsNo = :g")
            .arg(conn.dialect().now()),
        {{QStringLiteral("no"), no},
         {QStringLiteral("so"), saleOrder.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(saleOrder)},
         {QStringLiteral("soq"), saleOrder.isEmpty() ? QVariant() : soQuantity.toVariant()},
         {QStringLiteral("op"), env.userName},
         {QStringLiteral("q"), quantity.toVariant()},
         {QStringLiteral("f"), finishDate},
         {QStringLiteral("m"), memo},
         {QStringLiteral("g"), goodsNo}});
    // The count is the only sign of an unknown goods number; without the throw the caller would go
    // on with the number of a plan that does not exist.
    if (n != 1)
        throw Error(ErrorKind::Refused, planTr("商品资料中没有该商品！"));
    return no;
}

PlanFromOrdersResult CreatePlansFromOrders(Connection &conn, const bills::BillEnv &env, const QList<PlanRequest> &lines)
{
    PlanFromOrdersResult result;
    for (const PlanRequest &line : lines) {
        // Both checks stand before the transaction, so a request refused here takes no bill
        // number. A quantity of 0 fails just like -5, and the loop goes on with the next line.
        if (line.quantity <= Decimal(0)) {
            result.failures << planLineName(line) + planTr("：计划生产数必须大于零");
            continue;
        }
        if (!line.finishDate.isValid()) {
            result.failures << planLineName(line) + planTr("：没有完工日期");
            continue;
        }
        try {
            // Opened inside the try, so a throw ends this line's transaction before the catch
            // notes the reason; plans committed for earlier lines stay.
            Transaction tx(conn);
            const QString no = InsertPlanRow(conn, env, line.goodsNo, line.quantity, line.finishDate,
                                             planTr("由销售订单转主生产计划单生成"), line.orderNo, line.orderQuantity);
            // Only a line still to plan is marked; one planned meanwhile refuses.
            const int marked = conn.execUpdate(
                QStringLiteral("UPDATE XSOrderDetail SET PlanFlag = 1 WHERE OrderNo = :o AND SerialNo = :s "
                               "AND COALESCE(PlanFlag, 0) <> 1"),
                {{QStringLiteral("o"), line.orderNo}, {QStringLiteral("s"), line.serialNo}});
            // A count of 0 means that the line is already planned or no longer there. The throw
            // also withdraws the plan row inserted just above, so no order line gets two plans
            // this way.
            if (marked != 1)
                throw Error(ErrorKind::Refused, planTr("该行已转过主计划单"));
            tx.commit();
            result.plans << no;
        } catch (const Error &e) {
            result.failures << planLineName(line) + planTr("：") + e.text();
        }
    }
    return result;
}

QString PlanFromOrdersMessage(const PlanFromOrdersResult &result)
{
    QString text = planTr("转主计划单完毕！");
    if (!result.failures.isEmpty())
        text += QLatin1Char('\n') + planTr("以下各行没有转成主计划单：") + QLatin1Char('\n') +
                result.failures.join(QLatin1Char('\n'));
    return text;
}

QString RecordMrpRun(Connection &conn, const bills::BillEnv &env, const QList<MrpRunLine> &lines)
{
    Transaction tx(conn);
    const QString no = bills::takeBillNo(conn, env, QStringLiteral("MrpCal"));
    if (no.isEmpty())
        throw Error(ErrorKind::Refused, planTr("未找到该表相关单类型名"));
    conn.exec(QStringLiteral("INSERT INTO SCMrp (OrderNo, OrderDate, Operator) VALUES (:no, %1, :op)").arg(conn.dialect().now()),
              {{QStringLiteral("no"), no}, {QStringLiteral("op"), env.userName}});
    // Each plan becomes one requirement under the run's number, with the finish date as its
    // WorkDate. An empty list still records a run, without lines.
    for (const MrpRunLine &l : lines)
        conn.exec(QStringLiteral("INSERT INTO SCMrpDetail (OrderNo, GoodsNo, Quantity, OrderName, BillOrderNo, WorkDate, InOutFlag) "
                                 "VALUES (:no, :g, :q, :n, :b, :w, 0)"),
                  {{QStringLiteral("no"), no},
                   {QStringLiteral("g"), l.goodsNo},
                   {QStringLiteral("q"), l.quantity.toVariant()},
                   {QStringLiteral("n"), planTr("计划生产需求")},
                   {QStringLiteral("b"), l.planNo},
                   {QStringLiteral("w"), l.finishDate}});
    tx.commit();
    return no;
}

} // namespace tolvex::stock
