/*
 * Holds the rules that let a plan, manufacturing order, material issue or return, or in-store bill
 * be saved, audited, un-audited or copied in red. The validators look at the records in memory,
 * while the audit hooks change counters in the database through conditional updates and throw a
 * refusal when no row meets the condition. The counters chain the bills: an order raises its
 * plan's ManuQuantity, issues and returns move the order lines' taken quantity, and in-store bills
 * raise UsedQty and InStoreQty. An un-audit gives back what the audit counted, so a bill that
 * later bills have counted against cannot be un-audited. The rule objects keep no bill data, so
 * what must carry over between calls lives in the tables.
 */
#include "stock/production/ProductionRules.h"

#include "bills/engine/BillPosting.h"
#include "bills/posting/PostingRoutines.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/bills/CombineBill.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <set>

namespace tolvex::stock {

using bills::BillContext;
using bills::BillRecord;
using bills::BillRefusal;
using bills::ValidationFailure;

namespace {

// Looks the text up under one fixed context, which translation catalogs must use too; without a
// translation Qt returns the source text itself. Callers fill %1 and %2 after the lookup, so a
// translation may place them in another order.
QString ptr(const char *text)
{
    return QCoreApplication::translate("tolvex::stock::ProductionRules", text);
}

// A column the data set lacks counts as empty, so a required field is refused rather than skipped.
// Zero is not empty, because its text is "0"; that is why quantities get a separate sign test.
bool emptyValue(const DataSet &m, const char *column)
{
    const QString c = QString::fromLatin1(column);
    if (!m.hasField(c))
        return true;
    const QVariant v = m.value(c);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// The column reported may differ from the one tested: a missing GoodsNo is reported on GoodsName,
// for instance. With `lines` true the column belongs to the detail lines instead of the header.
std::optional<ValidationFailure> refuse(const QString &text, const char *column, bool lines = false)
{
    return ValidationFailure{text, QString::fromLatin1(column), lines};
}

// Does not check that the column exists; the validators call it after emptyValue has let the same
// column through.
Decimal number(const DataSet &m, const char *column)
{
    return Decimal::fromVariant(m.value(QString::fromLatin1(column)));
}

// The un-audit of an issue or return gets its direction as 1 - direction, so these two must remain
// 0 and 1.
constexpr int ProdIn = 0;
constexpr int ProdOut = 1;

// ---------------------------------------------------------------------------
// Master production plan

class PlanRules final : public bills::BillRules
{
public:
    // Stops at the first failure, so the order of the tests decides which message the operator
    // gets. The lines are not looked at: a plan is judged by its header alone.
    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &) const override
    {
        if (emptyValue(m, "OrderDate"))
            return refuse(ptr("开单日期不能为空！"), "OrderDate");
        if (emptyValue(m, "GoodsNo"))
            return refuse(ptr("商品不能为空！ "), "GoodsName");
        if (emptyValue(m, "FinishDate"))
            return refuse(ptr("计划完工日期不能为空！ "), "FinishDate");
        if (emptyValue(m, "Quantity"))
            return refuse(ptr("计划数量不能为空！ "), "Quantity");
        // Comes after the empty test so that a blank quantity gets its own message; here 0 and
        // negative numbers are refused.
        if (number(m, "Quantity").sign() <= 0)
            return refuse(ptr("计划数量必须大于0！"), "Quantity");
        return std::nullopt;
    }

    void prepareSave(DataSet &master, DataSet &) const override
    {
        // Only the orders' audits count what was manufactured.
        if (master.hasField(QStringLiteral("ManuQuantity")))
            master.setValue(QStringLiteral("ManuQuantity"), 0);
    }

    // An empty string lets the un-audit go on and any text refuses it. With 40 of a plan's 100
    // counted as manufactured the plan stays audited; it is free again once the orders behind
    // those 40 are un-audited and the count is back at 0.
    QString checkUnaudit(BillContext &, BillRecord &bill) const override
    {
        // Read after the status update locked the plan: an order's audit
        // counting against it meanwhile has either committed or will find
        // the plan unaudited.
        if (!Decimal::fromVariant(bill.value(QStringLiteral("ManuQuantity"))).isZero())
            return ptr("该单已加工，不能反审核！");
        return {};
    }
};

// ---------------------------------------------------------------------------
// Manufacturing order

class ManuOrderRules final : public bills::BillRules
{
public:
    // The required fields are tested before the dates are compared, so the comparison works on two
    // filled values.
    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &) const override
    {
        if (emptyValue(m, "OrderDate"))
            return refuse(ptr("开单日期不能为空！"), "OrderDate");
        if (emptyValue(m, "DepartmentNo"))
            return refuse(ptr("组部门车间不能为空！ "), "DepartmentName");
        if (emptyValue(m, "GoodsNo"))
            return refuse(ptr("商品不能为空！ "), "GoodsName");
        if (emptyValue(m, "Quantity"))
            return refuse(ptr("生产数量不能为空！ "), "Quantity");
        if (number(m, "Quantity").sign() <= 0)
            return refuse(ptr("成品数量不能为0！"), "Quantity");
        if (emptyValue(m, "BeginDate"))
            return refuse(ptr("开工日期不能为空！"), "BeginDate");
        if (emptyValue(m, "EndDate"))
            return refuse(ptr("完工日期不能为空！"), "EndDate");
        // Compares calendar days without the time of day, so an order that begins and ends on the
        // same day passes.
        if (m.value(QStringLiteral("BeginDate")).toDate() > m.value(QStringLiteral("EndDate")).toDate())
            return refuse(ptr("开工日期不能大于完工日期！"), "EndDate");
        return std::nullopt;
    }

    void prepareSave(DataSet &master, DataSet &) const override
    {
        // What the order took, used and stocked in is counted by the other
        // bills' audits; a saved order starts from nothing.
        for (const char *c : {"CKAmount", "InStoreQty", "InAllFlag"})
            if (master.hasField(QString::fromLatin1(c)))
                master.setValue(QString::fromLatin1(c), 0);
    }

    // Resets the stored lines by SQL, whereas prepareSave resets the header in memory, so the
    // header must carry its OrderNo by now. The number of rows changed is not tested: an order
    // without lines is no error.
    void checkSave(BillContext &ctx, DataSet &master, DataSet &) const override
    {
        ctx.conn.exec(QStringLiteral("UPDATE SCManuOrderDetail SET TakeQuantity = 0, UsedQty = 0 WHERE OrderNo = :o"),
                      {{QStringLiteral("o"), master.value(QStringLiteral("OrderNo"))}});
    }

    // The order's whole Quantity is claimed from the plan here, at audit; saving an order claims
    // nothing.
    void postAudit(BillContext &ctx, BillRecord &bill) const override { countOnPlan(ctx, bill, true); }

    // Tests the header's stocked-in quantity first, then the lines, and returns the first reason
    // found. Both are read from the tables rather than from the loaded bill, so counts committed
    // by other bills are included.
    QString checkUnaudit(BillContext &ctx, BillRecord &bill) const override
    {
        // The status update locked the order: an issue or in-store audit of
        // it has committed before (and is seen here) or will find it unaudited.
        if (!Decimal::fromVariant(ctx.conn.scalar(QStringLiteral("SELECT COALESCE(InStoreQty,0) FROM SCManuOrder WHERE OrderNo = :o"),
                                                  {{QStringLiteral("o"), bill.orderNo()}}))
                 .isZero())
            return ptr("该单入库，不能反审核！");
        // Counts the lines with either quantity different from zero. A line whose two counts are
        // both back at zero does not block the un-audit.
        const int taken = ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SCManuOrderDetail WHERE OrderNo = :o "
                                                         "AND (COALESCE(TakeQuantity,0) <> 0 OR COALESCE(UsedQty,0) <> 0)"),
                                          {{QStringLiteral("o"), bill.orderNo()}})
                              .toInt();
        if (taken > 0)
            return ptr("该单已领料，不能反审核！");
        return {};
    }

    // Mirror of postAudit: the plan gets the order's quantity back.
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override
    {
        countOnPlan(ctx, bill, false);
        // Without this reset an order marked finished earlier would still be finished after its
        // next audit, and lockOpenOrders would refuse new issues for it.
        ctx.conn.exec(QStringLiteral("UPDATE SCManuOrder SET InAllFlag = 0 WHERE OrderNo = :o"),
                      {{QStringLiteral("o"), bill.orderNo()}});
    }

private:
    // The plan's ManuQuantity moves by the order's quantity; raising it needs
    // the plan audited, not stopped, of the order's product, and enough left.
    static void countOnPlan(BillContext &ctx, const BillRecord &bill, bool add)
    {
        // An order may be made without a plan; then there is nothing to count and neither
        // direction touches SCMPlan.
        const QString plan = bill.text(QStringLiteral("MPlanOrderNo")).trimmed();
        if (plan.isEmpty())
            return;
        const Decimal qty = Decimal::fromVariant(bill.value(QStringLiteral("Quantity")));
        QVariantMap p{{QStringLiteral("q"), (add ? qty : -qty).toVariant()}, {QStringLiteral("p"), plan}};
        QString sql = QStringLiteral("UPDATE SCMPlan SET ManuQuantity = ROUND(COALESCE(ManuQuantity,0) + :q, 4) WHERE OrderNo = :p");
        if (add) {
            // The conditions sit in the same statement as the addition, so two audits running at
            // once cannot both claim the last of a plan. With Quantity 100 and ManuQuantity 70, an
            // order for 30 passes (100 <= 100), while one for 31 changes no row. Lowering skips
            // these tests, so an order can be given back even after its plan was stopped.
            sql += QStringLiteral(" AND CheckFlag = 1 AND COALESCE(StopFlag,0) = 0 AND GoodsNo = :g "
                                  "AND COALESCE(ManuQuantity,0) + :q2 <= COALESCE(Quantity,0)");
            p.insert(QStringLiteral("g"), bill.value(QStringLiteral("GoodsNo")));
            p.insert(QStringLiteral("q2"), qty.toVariant());
        }
        if (ctx.conn.execUpdate(sql, p) == 1)
            return;
        // Runs only after the update failed, to find out why. The tests follow the update's
        // conditions one by one, and what remains at the end is the quantity limit, reported with
        // what the plan still has left. When lowering, the update depends on the number alone, so
        // a missing plan is the expected reason.
        QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT COALESCE(CheckFlag,0), COALESCE(StopFlag,0), GoodsNo, "
                                                   "COALESCE(Quantity,0) - COALESCE(ManuQuantity,0) FROM SCMPlan WHERE OrderNo = :p"),
                                    {{QStringLiteral("p"), plan}});
        if (!q.next())
            throw BillRefusal(ptr("主生产计划[%1]不存在！").arg(plan));
        if (q.value(0).toInt() != 1)
            throw BillRefusal(ptr("主生产计划[%1]未审核，不能加工！").arg(plan));
        if (q.value(1).toInt() == 1)
            throw BillRefusal(ptr("主生产计划[%1]已终止，不能加工！").arg(plan));
        if (q.value(2).toString() != bill.text(QStringLiteral("GoodsNo")))
            throw BillRefusal(ptr("加工商品与主生产计划[%1]的商品不同！").arg(plan));
        throw BillRefusal(ptr("生产数量超过主生产计划[%1]的未加工数量%2！")
                              .arg(plan, Decimal::fromVariant(q.value(3)).toString()));
    }
};

// ---------------------------------------------------------------------------
// Material issue and return

// The orders the lines refer to are locked in the order of their numbers
// (after the goods the engine locked) and must be audited and unfinished; an
// un-audit or red copy of an issue or return already posted (`undoing`) only
// needs them audited: what it takes back is bounded by each order line's own
// taken and used quantities (P_UpdateManuFinishi).
void lockOpenOrders(Connection &conn, const DataSet &lines, const QString &orderColumn, bool undoing)
{
    // The set drops duplicates and sorts the numbers. Since each bill locks its orders in the same
    // sequence, two bills that share orders A and B cannot each hold one and wait for the other.
    std::set<QString> orders;
    // If the lines have no such column the index is negative, the loop does not run and no order
    // is locked. Lines with a blank number are passed over.
    const int c = lines.fieldIndex(orderColumn);
    for (int r = 0; c >= 0 && r < lines.recordCount(); ++r)
        if (const QString o = lines.valueAt(r, c).toString().trimmed(); !o.isEmpty())
            orders.insert(o);
    const QString open = undoing ? QString() : QStringLiteral(" AND COALESCE(InAllFlag,0) = 0");
    for (const QString &o : orders) {
        // Writes the flag back to itself, turning at most a null into 0. The purpose is the row
        // lock, held until the transaction ends, and the row count, which tells whether the order
        // met the conditions. A plain SELECT would leave room for an un-audit or completion
        // between this test and the posting.
        const int n = conn.execUpdate(QStringLiteral("UPDATE SCManuOrder SET InAllFlag = COALESCE(InAllFlag,0) WHERE OrderNo = :o "
                                                     "AND CheckFlag = 1") + open,
                                      {{QStringLiteral("o"), o}});
        if (n != 1)
            throw BillRefusal(undoing ? ptr("生产单[%1]未审核，不能反审核或冲红领料、退料！").arg(o)
                                      : ptr("生产单[%1]未审核或已完工，不能领料或退料！").arg(o));
    }
}

class MaterialRules final : public bills::BillRules
{
public:
    // The flag is the sole difference between an issue and a return: it decides whether the
    // order's taken quantity rises or falls and which way the stock moves.
    explicit MaterialRules(bool issue) : m_issue(issue) {}

    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &d) const override
    {
        if (emptyValue(m, "OrderDate"))
            return refuse(ptr("开单日期不能为空！"), "OrderDate");
        if (emptyValue(m, "StoreNo"))
            return refuse(ptr("仓库不能为空！ "), "StoreName");
        if (emptyValue(m, "DepartmentNo"))
            return refuse(ptr("部门车间不能为空！ "), "DepartmentName");
        // Refused before the loop, which would otherwise find nothing wrong with a bill that has
        // no lines.
        if (d.recordCount() == 0)
            return refuse(ptr("单据明细不能为空！ "), "GoodsCode", true);
        const int qty = d.fieldIndex(QStringLiteral("Quantity"));
        for (int r = 0; r < d.recordCount(); ++r)
            if (Decimal::fromVariant(d.valueAt(r, qty)).sign() <= 0)
                return refuse(ptr("第%1行的数量必须大于0！").arg(r + 1), "Quantity", true);
        return std::nullopt;
    }

    // Audit and the red copy (negated lines) go the bill's way; the
    // un-audit the other way.
    void postAudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, false, false); }
    // A red copy is reversed by its negated quantities, so `opposite` stays false; setting it as
    // well would reverse the effect twice. `undoing` is true so that a finished order is accepted.
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &) const override { post(ctx, red, false, true); }
    // The un-audit works on the original positive quantities and so has to turn the direction
    // itself.
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override { post(ctx, bill, true, true); }

private:
    // `undoing`: the un-audit or red copy of a posted bill, allowed on a
    // finished order as long as its lines keep what they took at or above
    // what the finished goods used.
    void post(BillContext &ctx, BillRecord &bill, bool opposite, bool undoing) const
    {
        DataSet &lines = *bill.detail;
        // The locks come before any line is counted, so an order's audited and finished state
        // cannot change while its lines are being updated.
        lockOpenOrders(ctx.conn, lines, QStringLiteral("RelatedOrderNo"), undoing);
        // An issue adds to what is out at the department, a return takes back.
        const bool adds = m_issue != opposite;
        const int order = lines.fieldIndex(QStringLiteral("RelatedOrderNo"));
        const int serial = lines.fieldIndex(QStringLiteral("OrderSerialNo"));
        const int qty = lines.fieldIndex(QStringLiteral("Quantity"));
        const int name = lines.fieldIndex(QStringLiteral("GoodsName"));
        // Lines without an order number are left out of the order counts, but they still move
        // stock in the PostDetailStock call below.
        for (int r = 0; order >= 0 && r < lines.recordCount(); ++r) {
            const QString o = lines.valueAt(r, order).toString().trimmed();
            if (o.isEmpty())
                continue;
            // A missing serial column gives line number 0.
            const int line = serial >= 0 ? lines.valueAt(r, serial).toInt() : 0;
            const Decimal q = Decimal::fromVariant(lines.valueAt(r, qty));
            // `adds` is true for the audit of an issue and the un-audit of a return, false for the
            // audit of a return and the un-audit of an issue. Red copies keep their bill's value
            // and reverse through the sign of q.
            if (P_UpdateManuFinishi(ctx.conn, o, line, q, adds ? 0 : 1, undoing))
                continue;
            // Only a line that is not there refuses a raise (the order was locked open above).
            if (adds == (q.sign() >= 0))
                throw BillRefusal(ptr("生产单[%1]没有第%2行！").arg(o).arg(line));
            // Reached when the line's net effect is a reduction: a return of 5 (adds false, q
            // positive), the un-audit of an issue of 5, or the red copy of an issue with -5. The
            // red copy of a return, with adds false and q negative, is a raise and takes the
            // refusal above.
            throw BillRefusal(ptr("商品“%1”的退回数量超过生产单[%2]已领未耗用的数量！")
                                  .arg(name >= 0 ? lines.valueAt(r, name).toString() : QString(), o));
        }
        // An issue takes stock out and a return brings it in; for an un-audit 1 - direction swaps
        // them. This runs after the order counts, so a refused line ends the posting before stock
        // is moved.
        const int direction = m_issue ? ProdOut : ProdIn;
        PostDetailStock(bills::postingContextOf(ctx), *bill.master, lines, opposite ? 1 - direction : direction, 0);
    }

    bool m_issue;
};

// ---------------------------------------------------------------------------
// Production in-store

class InStoreRules final : public bills::BillRules
{
public:
    // Only the header is tested; the quantities on the lines are checked against the order at
    // audit, in countOnOrder.
    std::optional<ValidationFailure> validate(const DataSet &m, const DataSet &) const override
    {
        if (emptyValue(m, "OrderDate"))
            return refuse(ptr("开单日期不能为空！"), "OrderDate");
        if (emptyValue(m, "StoreNo"))
            return refuse(ptr("仓库不能为空！ "), "StoreName");
        if (emptyValue(m, "GoodsNo"))
            return refuse(ptr("商品不能为空！ "), "GoodsName");
        if (emptyValue(m, "ManuOrderNo"))
            return refuse(ptr("生产单号不能为空！"), "ManuOrderNo");
        if (emptyValue(m, "Quantity"))
            return refuse(ptr("入库数量不能为空！ "), "Quantity");
        if (number(m, "Quantity").sign() <= 0)
            return refuse(ptr("入库数量必须大于0！"), "Quantity");
        return std::nullopt;
    }

    // The product's cost is its materials' cost.
    void prepareSave(DataSet &master, DataSet &detail) const override { CombineCostFromLines(master, detail); }

    // Only a finished order is stocked in (its picker offers no other); the
    // statement also holds the order against its un-audit until the end.
    QString checkAudit(BillContext &ctx, BillRecord &bill) const override
    {
        const QString order = bill.text(QStringLiteral("ManuOrderNo")).trimmed();
        // A bill without an order number has no order to lock, and countOnOrder skips it in the
        // same way.
        if (order.isEmpty())
            return {};
        // As in lockOpenOrders, the flag is assigned to itself for the lock and the row count; the
        // condition here is the reverse one, a finished order.
        const int n = ctx.conn.execUpdate(QStringLiteral("UPDATE SCManuOrder SET InAllFlag = InAllFlag WHERE OrderNo = :o "
                                                         "AND CheckFlag = 1 AND COALESCE(InAllFlag,0) = 1"),
                                          {{QStringLiteral("o"), order}});
        return n == 1 ? QString() : ptr("生产单[%1]未完工，不能入库！").arg(order);
    }

    void postAudit(BillContext &ctx, BillRecord &bill) const override
    {
        // The cost must be worked out before countOnOrder raises UsedQty, because the share
        // depends on what is still unused. With 10 taken, 4 used and 3 on this bill the share is 3
        // of 6; after the count it would be 3 of 3, and the product would take the whole remaining
        // value.
        const std::optional<Decimal> value = costFromConsumption(ctx, bill);
        countOnOrder(ctx, bill, true);
        moveProduct(ctx, bill, ProdIn, false, value);
    }
    // The copy's negated quantity takes the product out again: it must pass
    // the negative-stock test, like the un-audit.
    void postRed(BillContext &ctx, BillRecord &red, BillRecord &) const override
    {
        // `add` is true although the quantities go down: the copy's own values are negative, so
        // the sum lowers the order's counts.
        countOnOrder(ctx, red, true);
        moveProduct(ctx, red, ProdIn, true);
    }
    void postUnaudit(BillContext &ctx, BillRecord &bill) const override
    {
        // Here the quantities are still positive, so both the count and the stock direction are
        // turned instead.
        countOnOrder(ctx, bill, false);
        moveProduct(ctx, bill, ProdOut, true);
    }

private:
    // Under first in first out and last in first out the product takes the
    // value of the materials its order actually consumed: per order line,
    // what the audited issues took from the layers less what the audited
    // returns brought back, less what earlier in-stores of the order used,
    // in proportion when this bill uses only part of what is left. The
    // lines, the header's CKAmount and CKPrice are rewritten; the header's
    // CKAmount is returned. None under the other methods.
    static std::optional<Decimal> costFromConsumption(BillContext &ctx, BillRecord &bill)
    {
        // Under the other methods nothing is rewritten, and the costs that prepareSave derived
        // from the lines stand.
        const CostingMethod method = CurrentCostingMethod();
        if (method != CostingMethod::FirstInFirstOut && method != CostingMethod::LastInFirstOut)
            return std::nullopt;
        const QString order = bill.text(QStringLiteral("ManuOrderNo")).trimmed();
        DataSet &lines = *bill.detail;
        const int goodsCol = lines.fieldIndex(QStringLiteral("GoodsNo"));
        const int serialCol = lines.fieldIndex(QStringLiteral("OrderSerialNo"));
        const int lineCol = lines.fieldIndex(QStringLiteral("SerialNo"));
        const int qtyCol = lines.fieldIndex(QStringLiteral("Quantity"));
        if (order.isEmpty() || goodsCol < 0 || serialCol < 0 || lineCol < 0 || qtyCol < 0)
            return std::nullopt;
        // Every audited bill of the order but this one.
        const QString self = bill.orderNo();
        // Sums the posted cost amounts for one order line across one kind of bill, whose detail
        // table is the master's name followed by "Detail". Table and column names are literals
        // from this function, while the values are bound. No matching bill gives 0.
        const auto sumOf = [&ctx, &order, &self](const QString &master, const QString &orderColumn, int serial) {
            return Decimal::fromVariant(ctx.conn.scalar(
                QStringLiteral("SELECT COALESCE(SUM(d.CKAmount), 0) FROM %1Detail d JOIN %1 m ON m.OrderNo = d.OrderNo "
                               "WHERE m.CheckFlag = 1 AND d.%2 = :o AND d.OrderSerialNo = :s AND m.OrderNo <> :x")
                    .arg(master, orderColumn),
                {{QStringLiteral("o"), order}, {QStringLiteral("s"), serial}, {QStringLiteral("x"), self}}));
        };
        Decimal total;
        for (int r = 0; r < lines.recordCount(); ++r) {
            if (lines.valueAt(r, goodsCol).toString().isEmpty())
                continue;
            const int serial = lines.valueAt(r, serialCol).toInt();
            // Value still unused on this order line: with 100 issued, 20 returned and 30 used by
            // earlier in-stores, 50 is left. SCInStoreOrderDetail spells its order column
            // RelateOrderNo, unlike the other two tables.
            const Decimal net = sumOf(QStringLiteral("SCTakeMaterial"), QStringLiteral("RelatedOrderNo"), serial)
                                - sumOf(QStringLiteral("SCReturnMaterial"), QStringLiteral("RelatedOrderNo"), serial)
                                - sumOf(QStringLiteral("SCInStoreOrder"), QStringLiteral("RelateOrderNo"), serial);
            QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT COALESCE(TakeQuantity,0) - COALESCE(UsedQty,0) FROM SCManuOrderDetail "
                                                       "WHERE OrderNo = :o AND SerialNo = :s"),
                                        {{QStringLiteral("o"), order}, {QStringLiteral("s"), serial}});
            // An order line that is not found leaves 0, and the bill's line then gets no value.
            const Decimal left = q.next() ? Decimal::fromVariant(q.value(0)) : Decimal();
            const Decimal qty = Decimal::fromVariant(lines.valueAt(r, qtyCol));
            // With 50 of value and 5 units left, a line using 2 takes 20. The test on `left` keeps
            // a zero or negative remainder from being used as the divisor.
            const Decimal value = left.sign() > 0 ? ShareOfValue(net, qty, left) : Decimal();
            // The new amounts go straight to the table and not through `lines` or `bill`, so the
            // total is also returned for postAudit to hand to moveProduct.
            ctx.conn.exec(QStringLiteral("UPDATE SCInStoreOrderDetail SET CKAmount = :a, CKPrice = :p WHERE OrderNo = :n AND SerialNo = :s"),
                          {{QStringLiteral("a"), value.toVariant()},
                           {QStringLiteral("p"), (qty.isZero() ? Decimal() : Decimal::div(value, qty)).toVariant()},
                           {QStringLiteral("n"), bill.orderNo()}, {QStringLiteral("s"), lines.valueAt(r, lineCol)}});
            total += value;
        }
        // The product's unit cost is the materials' total over the product quantity: 60 of
        // materials for 4 pieces gives 15. A zero quantity gives price 0 instead of a division.
        const Decimal qty = Decimal::fromVariant(bill.value(QStringLiteral("Quantity")));
        const Decimal price = qty.isZero() ? Decimal() : Decimal::div(total, qty);
        ctx.conn.exec(QStringLiteral("UPDATE SCInStoreOrder SET CKAmount = :a, CKPrice = :p WHERE OrderNo = :n"),
                      {{QStringLiteral("a"), total.toVariant()}, {QStringLiteral("p"), price.toVariant()},
                       {QStringLiteral("n"), bill.orderNo()}});
        return total;
    }

    // Moves the finished product itself, which stands on the header; the material lines are not
    // posted to stock here. `value` is given on an audit under first in first out or last in first
    // out and is empty otherwise.
    static void moveProduct(BillContext &ctx, const BillRecord &bill, int inOutFlag, bool negativeTest,
                            const std::optional<Decimal> &value = std::nullopt)
    {
        const PostingContext p = bills::postingContextOf(ctx);
        const QString goods = bill.text(QStringLiteral("GoodsNo"));
        const Decimal qty = Decimal::fromVariant(bill.value(QStringLiteral("Quantity")));

        // The test is asked for only when the caller wants it and negative stock is not permitted
        // in the posting context.
        const int negIn = negativeTest && !p.minusStorage ? 1 : 0;
        const InOutCurrStockResult r = PostHeaderGoods(p, goods, bill.text(QStringLiteral("StoreNo")), qty, negIn, inOutFlag,
                                                       Decimal::fromVariant(bill.value(QStringLiteral("CKPrice"))), value);
        // The shortage is known only once the posting call has returned, so the exception has to
        // undo the movement by ending the transaction.
        if (r.ReturnMsg == 1 && negIn == 1)
            throw Error(ErrorKind::Refused, NegativeStockMessage(bill.text(QStringLiteral("GoodsName")), r.ReturnQty));
    }

    // The order's InStoreQty moves by the bill's quantity and each order
    // line's UsedQty by its line's; raising them never passes the order's
    // quantity or what its lines took.
    static void countOnOrder(BillContext &ctx, BillRecord &bill, bool add)
    {
        const QString order = bill.text(QStringLiteral("ManuOrderNo")).trimmed();
        if (order.isEmpty())
            return;
        const Decimal qty = Decimal::fromVariant(bill.value(QStringLiteral("Quantity")));
        // Both the un-audit of a normal bill and the audit of a red copy end up with a negative
        // delta, and the tests below go by that sign rather than by `add`.
        const Decimal delta = add ? qty : -qty;
        QVariantMap p{{QStringLiteral("q"), delta.toVariant()}, {QStringLiteral("q2"), delta.toVariant()},
                      {QStringLiteral("o"), order}};
        // In standard SQL both assignments read InStoreQty as it was before the statement, so the
        // CASE adds the quantity again. With Quantity 100 and 80 stocked in, a bill of 20 sets the
        // flag; when the count is lowered, ELSE leaves the flag as it was.
        QString sql = QStringLiteral("UPDATE SCManuOrder SET InStoreQty = ROUND(COALESCE(InStoreQty,0) + :q, 4), "
                                     "InAllFlag = CASE WHEN COALESCE(InStoreQty,0) + :q2 >= COALESCE(Quantity,0) THEN 1 "
                                     "ELSE InAllFlag END WHERE OrderNo = :o AND CheckFlag = 1");
        // The limit applies to raises alone: at 80 of 100 a bill of 20 passes, while 21 matches no
        // row.
        if (delta.sign() > 0) {
            sql += QStringLiteral(" AND COALESCE(InStoreQty,0) + :q3 <= COALESCE(Quantity,0)");
            p.insert(QStringLiteral("q3"), delta.toVariant());
        }
        if (ctx.conn.execUpdate(sql, p) != 1) {
            // Finds the reason for the failed update: a missing or unaudited order first,
            // otherwise too large a quantity. A lowering has no quantity limit, so it can fail
            // only for the first reason.
            QSqlQuery q = ctx.conn.exec(QStringLiteral("SELECT COALESCE(CheckFlag,0), COALESCE(Quantity,0) - COALESCE(InStoreQty,0) "
                                                       "FROM SCManuOrder WHERE OrderNo = :o"),
                                        {{QStringLiteral("o"), order}});
            if (!q.next() || q.value(0).toInt() != 1)
                throw BillRefusal(ptr("生产单[%1]不存在或未审核！").arg(order));
            throw BillRefusal(ptr("入库数量超过生产单[%1]的未入库数量%2！")
                                  .arg(order, Decimal::fromVariant(q.value(1)).toString()));
        }
        DataSet &lines = *bill.detail;
        const int serial = lines.fieldIndex(QStringLiteral("OrderSerialNo"));
        const int lineQty = lines.fieldIndex(QStringLiteral("Quantity"));
        const int name = lines.fieldIndex(QStringLiteral("GoodsName"));
        for (int r = 0; serial >= 0 && r < lines.recordCount(); ++r) {
            const Decimal used = Decimal::fromVariant(lines.valueAt(r, lineQty));
            // Each line's sign is judged on its own, so a line is limited when it raises UsedQty,
            // whatever the header does.
            const Decimal d = add ? used : -used;
            QVariantMap lp{{QStringLiteral("q"), d.toVariant()}, {QStringLiteral("o"), order},
                           {QStringLiteral("s"), lines.valueAt(r, serial).toInt()}};
            QString lsql = QStringLiteral("UPDATE SCManuOrderDetail SET UsedQty = ROUND(COALESCE(UsedQty,0) + :q, 4) "
                                          "WHERE OrderNo = :o AND SerialNo = :s");
            if (d.sign() > 0) {
                // Consumption cannot pass what was issued: with 10 taken and 4 used, a line of 6
                // passes and one of 7 is refused. This also keeps the amount a return may take
                // back, taken less used, from going below zero.
                lsql += QStringLiteral(" AND COALESCE(UsedQty,0) + :q2 <= COALESCE(TakeQuantity,0)");
                lp.insert(QStringLiteral("q2"), d.toVariant());
            }
            if (ctx.conn.execUpdate(lsql, lp) != 1)
                throw BillRefusal(ptr("商品“%1”的耗用数量超过生产单[%2]的已领料数量！")
                                      .arg(name >= 0 ? lines.valueAt(r, name).toString() : QString(), order));
        }
    }
};

} // namespace

// Each call makes a new object, shared as const; issue and return get the same class with a
// different flag.
std::shared_ptr<const bills::BillRules> makeProductionRules(ProductionBillKind kind)
{
    switch (kind) {
    case ProductionBillKind::Plan: return std::make_shared<PlanRules>();
    case ProductionBillKind::ManuOrder: return std::make_shared<ManuOrderRules>();
    case ProductionBillKind::Issue: return std::make_shared<MaterialRules>(true);
    case ProductionBillKind::Return: return std::make_shared<MaterialRules>(false);
    case ProductionBillKind::InStore: return std::make_shared<InStoreRules>();
    }
    // A kind that none of the cases names yields an empty pointer, which the caller has to test
    // for.
    return {};
}

} // namespace tolvex::stock
