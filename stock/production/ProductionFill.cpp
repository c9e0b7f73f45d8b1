/*
 * Fills an open bill from the plan or manufacturing order it follows, and supplies the conditions
 * that limit the pickers for them. The Take functions read the chosen document again, work out
 * what is left from its progress columns and write that into the data sets in memory; they do not
 * advance those columns themselves. orderLines and appendOrderLine share one column order and
 * serve both the material bills and the in-store bill. CompleteManuOrder stands apart: it changes
 * the order in the database at once.
 */
#include "stock/production/ProductionFill.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/bills/CombineBill.h"

#include <QSqlQuery>

namespace tolvex::stock {

namespace {

// For columns that not every bill's data set has. Columns the fill cannot do without are set
// directly instead.
void setWhenPresent(DataSet &ds, const QString &field, const QVariant &v)
{
    if (ds.hasField(field))
        ds.setValue(field, v);
}

// Removes the lines without goods (the grid's blank rows).
void dropBlankLines(DataSet &detail)
{
    const int goods = detail.fieldIndex(QStringLiteral("GoodsNo"));
    // Runs backwards because deleting a row moves the later ones up, and a forward loop would skip
    // the row after each deletion. Without a GoodsNo column every row counts as blank.
    for (int r = detail.recordCount() - 1; r >= 0; --r) {
        if (goods >= 0 && !detail.valueAt(r, goods).toString().trimmed().isEmpty())
            continue;
        detail.moveToRow(r);
        detail.deleteRow();
    }
}

void dropAllLines(DataSet &detail)
{
    while (!detail.isEmpty()) {
        detail.first();
        detail.deleteRow();
    }
}

int largestSerial(const DataSet &detail)
{
    // The largest number is used and not the row count, as deleted lines leave gaps: with 1, 2 and
    // 5 the next line becomes 6, where the count would give 4. Without the column the result is 0.
    const int serial = detail.fieldIndex(QStringLiteral("SerialNo"));
    int most = 0;
    for (int r = 0; serial >= 0 && r < detail.recordCount(); ++r)
        most = std::max(most, detail.valueAt(r, serial).toInt());
    return most;
}

// Compares the whole text exactly. A missing column or an empty bill counts as not referring to
// the order.
bool refersTo(const DataSet &detail, const QString &column, const QString &orderNo)
{
    const int c = detail.fieldIndex(column);
    for (int r = 0; c >= 0 && r < detail.recordCount(); ++r)
        if (detail.valueAt(r, c).toString() == orderNo)
            return true;
    return false;
}

// The order's lines with their goods and the goods' current cost.
QSqlQuery orderLines(Connection &conn, const QString &orderNo)
{
    // The results are read by position: 0 is the order's serial, 1 the goods, 7 the cost, 8
    // needed, 9 taken and 10 used. A column added in the middle would shift the readers in
    // appendOrderLine and both fills. The join leaves out lines whose goods are no longer in
    // JBGoods.
    return conn.exec(QStringLiteral("SELECT d.SerialNo, d.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, "
                                    "g.CostPrice, COALESCE(d.Quantity,0), COALESCE(d.TakeQuantity,0), COALESCE(d.UsedQty,0) "
                                    "FROM SCManuOrderDetail d JOIN JBGoods g ON g.GoodsNo = d.GoodsNo "
                                    "WHERE d.OrderNo = :o ORDER BY d.SerialNo"),
                     {{QStringLiteral("o"), orderNo}});
}

// Appends a line of a material bill or an in-store bill from one order line
// (the query above) with the given quantity.
void appendOrderLine(DataSet &detail, const QSqlQuery &q, int serial, const QString &orderNo, const QString &orderColumn,
                     const Decimal &qty)
{
    detail.append();
    setWhenPresent(detail, QStringLiteral("SerialNo"), serial);
    detail.setValue(QStringLiteral("GoodsNo"), q.value(1));
    setWhenPresent(detail, QStringLiteral("GoodsCode"), q.value(2));
    setWhenPresent(detail, QStringLiteral("GoodsName"), q.value(3));
    setWhenPresent(detail, QStringLiteral("BarCode"), q.value(4));
    setWhenPresent(detail, QStringLiteral("Model"), q.value(5));
    setWhenPresent(detail, QStringLiteral("BaseUnit"), q.value(6));
    // The line is entered in the base unit, so the rate is 1 and UnitQuantity below equals
    // Quantity.
    setWhenPresent(detail, QStringLiteral("Unit"), q.value(6));
    setWhenPresent(detail, QStringLiteral("UnitRate"), 1);
    // The cost is the one the goods have now, not one stored with the order; a quantity of 4 at
    // 2.50 gives a CKAmount of 10.00.
    const Decimal price = Decimal::fromVariant(q.value(7));
    detail.setValue(QStringLiteral("CKPrice"), price.toVariant());
    detail.setValue(QStringLiteral("Quantity"), qty.toVariant());
    setWhenPresent(detail, QStringLiteral("UnitQuantity"), qty.toVariant());
    setWhenPresent(detail, QStringLiteral("CKAmount"), (qty * price).toVariant());
    setWhenPresent(detail, QStringLiteral("TakeQuantity"), Decimal::fromVariant(q.value(9)).toVariant());
    setWhenPresent(detail, QStringLiteral("UsedQty"), Decimal::fromVariant(q.value(10)).toVariant());
    detail.setValue(orderColumn, orderNo);
    detail.setValue(QStringLiteral("OrderSerialNo"), q.value(0).toInt());
    detail.post();
}

} // namespace

bills::PickerCondition openPlanCondition()
{
    bills::PickerCondition c;
    c.auditedOnly = true;
    // A plan of 100 with 40 made is still offered, one with 100 made is not. The prefix a must be
    // the picker query's alias for the plan table.
    c.andWhere(QStringLiteral("a.Quantity > COALESCE(a.ManuQuantity,0) AND a.CheckFlag=1 AND COALESCE(a.StopFlag,0)=0"));
    return c;
}

bills::PickerCondition openManuOrderCondition(const QString &departmentNo)
{
    bills::PickerCondition c;
    c.auditedOnly = true;
    c.andWhere(QStringLiteral("COALESCE(a.InAllFlag,0)=0 AND a.CheckFlag=1"));
    c.andWhere(QStringLiteral("a.DepartmentNo = :pkDept"), {{QStringLiteral("pkDept"), departmentNo}});
    return c;
}

// The counterpart of openManuOrderCondition: completing an order moves it from that list to this
// one. It stays here while stock is due, so an order of 50 with 20 received is offered and one
// with 50 received is not.
bills::PickerCondition finishedManuOrderCondition(const QString &departmentNo)
{
    bills::PickerCondition c;
    c.auditedOnly = true;
    c.andWhere(QStringLiteral("COALESCE(a.InAllFlag,0)=1 AND a.CheckFlag=1 AND COALESCE(a.InStoreQty,0) < a.Quantity"));
    c.andWhere(QStringLiteral("a.DepartmentNo = :pkDept"), {{QStringLiteral("pkDept"), departmentNo}});
    return c;
}

Decimal TakePlanIntoManuOrder(Connection &conn, DataSet &master, DataSet &detail, const QString &planNo)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT p.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, g.CostPrice, "
                                           "p.FinishDate, COALESCE(p.Quantity,0) - COALESCE(p.ManuQuantity,0) "
                                           "FROM SCMPlan p JOIN JBGoods g ON g.GoodsNo = p.GoodsNo "
                                           "WHERE p.OrderNo = :p AND p.CheckFlag = 1 AND COALESCE(p.StopFlag,0) = 0"),
                            {{QStringLiteral("p"), planNo}});
    // Both early returns come before the first setValue, so a result of zero means the bill is
    // untouched. The query repeats the audit and stop tests because the plan may have changed
    // since it was picked.
    if (!q.next())
        return {};
    const Decimal remaining = Decimal::fromVariant(q.value(7));
    if (remaining.sign() <= 0)
        return {};
    const QString product = q.value(0).toString();
    master.setValue(QStringLiteral("GoodsNo"), product);
    setWhenPresent(master, QStringLiteral("GoodsCode"), q.value(1));
    setWhenPresent(master, QStringLiteral("GoodsName"), q.value(2));
    setWhenPresent(master, QStringLiteral("Model"), q.value(3));
    setWhenPresent(master, QStringLiteral("BaseUnit"), q.value(4));
    setWhenPresent(master, QStringLiteral("CKPrice"), Decimal::fromVariant(q.value(5)).toVariant());
    master.setValue(QStringLiteral("EndDate"), q.value(6));
    master.setValue(QStringLiteral("Quantity"), remaining.toVariant());
    master.setValue(QStringLiteral("MPlanOrderNo"), planNo);
    // The lines must exist before they can be scaled. They are filled for one piece and then
    // scaled from 1 to the remaining quantity: with 60 left, a material needing 2 per piece
    // becomes 120.
    FillBomLines(conn, detail, product);
    ScaleBomLines(detail, Decimal(1), remaining);
    return remaining;
}

TakeOrderResult TakeManuOrderLines(Connection &conn, DataSet &detail, const QString &orderNo, MaterialMode mode)
{
    // Settles a row still being edited, so that the search below sees its final values. An order
    // already on the bill is refused before any line is touched.
    detail.checkBrowseMode();
    if (refersTo(detail, QStringLiteral("RelatedOrderNo"), orderNo))
        return TakeOrderResult::AlreadyTaken;
    // Keeps the change handlers from reacting to half-filled rows; they work again when the
    // function returns.
    DataSet::ChangeHandlerSuspender still(detail);
    dropBlankLines(detail);
    int serial = largestSerial(detail);
    bool any = false;
    QSqlQuery q = orderLines(conn, orderNo);
    while (q.next()) {
        const Decimal planned = Decimal::fromVariant(q.value(8));
        const Decimal taken = Decimal::fromVariant(q.value(9));
        const Decimal used = Decimal::fromVariant(q.value(10));
        // An order line with 12 needed, 9 taken and 7 used gives 3 to issue or 2 to return. Zero
        // or less is skipped before the serial is raised, so the bill's numbers have no gaps from
        // it.
        const Decimal qty = mode == MaterialMode::Issue ? planned - taken : taken - used;
        if (qty.sign() <= 0)
            continue;
        appendOrderLine(detail, q, ++serial, orderNo, QStringLiteral("RelatedOrderNo"), qty);
        any = true;
    }
    if (!detail.isEmpty())
        detail.first();
    return any ? TakeOrderResult::Taken : TakeOrderResult::NothingLeft;
}

Decimal TakeManuOrderIntoInStore(Connection &conn, DataSet &master, DataSet &detail, const QString &orderNo)
{
    detail.checkBrowseMode();
    // The order may be named in the lines or only in the header, as when it had no material lines,
    // so both places are checked. Zero is returned and the bill stays as it is.
    if (refersTo(detail, QStringLiteral("RelateOrderNo"), orderNo)
        || master.value(QStringLiteral("ManuOrderNo")).toString() == orderNo)
        return {};
    QSqlQuery h = conn.exec(QStringLiteral("SELECT m.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, COALESCE(m.Quantity,0), "
                                           "COALESCE(m.InStoreQty,0) FROM SCManuOrder m "
                                           "JOIN JBGoods g ON g.GoodsNo = m.GoodsNo WHERE m.OrderNo = :o"),
                            {{QStringLiteral("o"), orderNo}});
    if (!h.next())
        return {};
    const Decimal ordered = Decimal::fromVariant(h.value(5));
    const Decimal toStock = ordered - Decimal::fromVariant(h.value(6));
    if (toStock.sign() <= 0)
        return {};
    master.setValue(QStringLiteral("GoodsNo"), h.value(0));
    setWhenPresent(master, QStringLiteral("GoodsCode"), h.value(1));
    setWhenPresent(master, QStringLiteral("GoodsName"), h.value(2));
    setWhenPresent(master, QStringLiteral("Model"), h.value(3));
    setWhenPresent(master, QStringLiteral("BaseUnit"), h.value(4));
    master.setValue(QStringLiteral("ManuOrderNo"), orderNo);
    master.setValue(QStringLiteral("ManuQuantity"), ordered.toVariant());
    master.setValue(QStringLiteral("Quantity"), toStock.toVariant());
    {
        // This block ends before the cost is combined, so the handlers are active again by then.
        // An in-store bill belongs to one order, so the old lines are all replaced and numbering
        // starts again at 1.
        DataSet::ChangeHandlerSuspender still(detail);
        dropAllLines(detail);
        int serial = 0;
        QSqlQuery q = orderLines(conn, orderNo);
        while (q.next()) {
            // The lines carry the material taken but not yet used, whatever part of the product is
            // received. Unlike in TakeManuOrderLines, a line with nothing left is still added,
            // with quantity 0.
            const Decimal left = Decimal::fromVariant(q.value(9)) - Decimal::fromVariant(q.value(10));
            appendOrderLine(detail, q, ++serial, orderNo, QStringLiteral("RelateOrderNo"), left);
        }
        if (!detail.isEmpty())
            detail.first();
    }
    // Works from the lines, so it must come after they are complete.
    CombineCostFromLines(master, detail);
    return toStock;
}

CompletionResult CompleteManuOrder(Connection &conn, const QString &orderNo)
{
    // The tests are part of the UPDATE, so of two users completing the same order at once only one
    // changes the row and gets Completed.
    const int n = conn.execUpdate(QStringLiteral("UPDATE SCManuOrder SET InAllFlag = 1 WHERE OrderNo = :o AND CheckFlag = 1 "
                                                 "AND COALESCE(InAllFlag,0) = 0"),
                                  {{QStringLiteral("o"), orderNo}});
    if (n == 1)
        return CompletionResult::Completed;
    // No changed row can mean an unaudited order or one completed before; the audit flag tells the
    // two apart.
    const QVariant checked = conn.scalar(QStringLiteral("SELECT COALESCE(CheckFlag,0) FROM SCManuOrder WHERE OrderNo = :o"),
                                         {{QStringLiteral("o"), orderNo}});
    return checked.toInt() == 1 ? CompletionResult::AlreadyCompleted : CompletionResult::NotAudited;
}

} // namespace tolvex::stock
