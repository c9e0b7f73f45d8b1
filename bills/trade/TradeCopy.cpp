/*
 * Fills a stock bill or a return from an existing purchase or sales document, with TradeSide
 * naming the tables and the quantity column. Both copy functions run the same course: empty the
 * lines, read the source header into the master, then read the source lines and append those with
 * a quantity still open. They change the two data sets and send nothing but SELECT statements to
 * the connection. Rows travel as maps with lower-case keys, and the setter skips fields the target
 * lacks, so one set of column lists serves the different bills.
 */
#include "bills/trade/TradeCopy.h"

#include "bills/engine/BillValues.h"
#include "bills/posting/LineArithmetic.h"
#include "bills/trade/TradeSide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::TradeCopy", text); }

// A field the data set lacks is skipped without a sign. That is why both BuyAmount and SaleAmount
// can be written to any line, and also why a misspelt field name here goes unnoticed.
void set(DataSet &ds, const QString &f, const QVariant &v)
{
    if (ds.hasField(f))
        ds.setValue(f, v);
}

// Keys are lowered because servers differ in the case they report for column names; PostgreSQL,
// for one, folds unquoted names to lower case. Lookups have to lower their key too, as v() does.
QVariantMap rowOf(QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toLower(), q.value(i));
    return m;
}

// Every row of a statement, read before anything else runs on the connection
// (a server may drop an unread result when another statement runs).
QList<QVariantMap> rowsOf(QSqlQuery &q)
{
    QList<QVariantMap> rows;
    while (q.next())
        rows << rowOf(q);
    return rows;
}

// A column the row does not have gives an invalid QVariant, which counts as null.
QVariant v(const QVariantMap &m, const char *name) { return m.value(QString::fromLatin1(name).toLower()); }

void copyHeader(DataSet &master, const QVariantMap &src)
{
    // An empty master gets a new row; otherwise the current row is overwritten.
    if (master.isEmpty())
        master.append();
    for (const char *c : {"SupplierNo", "SupplierName", "ClientNo", "ClientName", "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
                          "EmployeeNo", "EmployeeName"})
        set(master, QString::fromLatin1(c), v(src, c));
}

// One copied line with its amounts worked out from price, quantity and tax.
void appendLine(DataSet &lines, const QVariantMap &src, const Decimal &qty, const Decimal &ckPrice, const char *refColumn,
                int serial)
{
    lines.append();
    for (const char *c : {"GoodsNo", "GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit", "SmallUnit", "BigUnit",
                          "BigUnitQty", "SmallUnitQty", "ProduceArea", "ProduceName", "OrigPrice", "Price", "DisCount",
                          "TaxRate", "Unit", "MixUnit", "UnitRate", "UnitPrice"})
        set(lines, QString::fromLatin1(c), v(src, c));
    const Decimal price = amountOf(v(src, "Price"));
    // The unit converts exactly, through the goods' unit figures the line
    // carries (a rate of 1/12 read as 0.0833 would make 24 pieces 1.9992 boxes).
    LineValues unitLine;
    for (const char *c : {"Unit", "UnitRate", "BaseUnit", "SmallUnit", "BigUnit", "SmallUnitQty", "BigUnitQty"})
        unitLine.addColumn(QString::fromLatin1(c), v(src, c));
    // A line whose unit cannot be worked out falls back to a default UnitConversion.
    const UnitConversion unit = LineUnitConversion(unitLine).value_or(UnitConversion{});
    const Decimal unitQty = unit.toUnit(qty);
    // Kept in another unit, the amount comes from that unit's price.
    const QVariant unitPrice = v(src, "UnitPrice");
    // At a base unit price of 3, a quantity of 4 gives 12. With a TaxRate of 13, a percentage, the
    // tax below is 13 * 12 / 100 = 1.56 and the line's Amount 13.56.
    const Decimal buy = !unit.isBase() && !unitPrice.isNull() ? unit.amount(qty, amountOf(unitPrice)) : price * qty;
    const Decimal tax = Decimal::div(Decimal::mul(amountOf(v(src, "TaxRate")), buy), Decimal(100));
    set(lines, QStringLiteral("SerialNo"), serial);
    set(lines, QStringLiteral("Quantity"), qty.toVariant());
    set(lines, QStringLiteral("UnitQuantity"), unitQty.toVariant());
    // Replaces the UnitRate copied from the source above with the rate of the exact conversion, so
    // this has to follow the copy loop.
    if (!unit.isBase())
        set(lines, QStringLiteral("UnitRate"), unit.rate());
    // The copied MixUnit describes the source's full quantity, so it is rebuilt from the open one
    // as number and unit name. Without a unit name the copied text stays.
    if (lines.hasField(QStringLiteral("MixUnit")) && !v(src, "Unit").toString().isEmpty())
        set(lines, QStringLiteral("MixUnit"), unitQty.toString() + v(src, "Unit").toString());
    set(lines, QStringLiteral("BuyAmount"), buy.toVariant());
    set(lines, QStringLiteral("SaleAmount"), buy.toVariant());
    set(lines, QStringLiteral("TaxAmount"), tax.toVariant());
    set(lines, QStringLiteral("Amount"), (buy + tax).toVariant());
    set(lines, QStringLiteral("CKPrice"), ckPrice.toVariant());
    set(lines, QStringLiteral("CKAmount"), (ckPrice * qty).toVariant());
    set(lines, QString::fromLatin1(refColumn), v(src, "OrderNo"));
    set(lines, QStringLiteral("OrderSerialNo"), v(src, "SerialNo"));
    lines.post();
}

// The filter goes off first, since rows it hides would otherwise survive the loop. It is not
// switched on again.
void clearLines(DataSet &lines)
{
    lines.setFiltered(false);
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRow();
    }
}

} // namespace

// Reads the cost price as it stands at the time of the call, with one query for each copied line
// that needs it. The caller's own result has to be read out before this runs on the same
// connection.
Decimal goodsCost(Connection &conn, const QVariant &goodsNo)
{
    return amountOf(conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                {{QStringLiteral("g"), goodsNo}}));
}

// For a sales order numbered 15 the text is 由销售订单《15》生成.
QString sourceMemo(const TradeSide &side, bool returnOrder, const QString &sourceNo)
{
    const char *prefix = side.sales ? (returnOrder ? QT_TRANSLATE_NOOP("tolvex::bills::TradeCopy", "由销售退回单《")
                                                   : QT_TRANSLATE_NOOP("tolvex::bills::TradeCopy", "由销售订单《"))
                                    : (returnOrder ? QT_TRANSLATE_NOOP("tolvex::bills::TradeCopy", "由进货退回单《")
                                                   : QT_TRANSLATE_NOOP("tolvex::bills::TradeCopy", "由进货订单《"));
    return tr(prefix) + sourceNo + tr("》生成");
}

bool copyIntoStockBill(Connection &conn, const TradeSide &side, const QString &sourceNo, bool returnOrder,
                       DataSet &master, DataSet &lines)
{
    // Both suspenders last until the function returns, by whichever path, so the change handlers
    // do not react to the values set one by one here.
    DataSet::ChangeHandlerSuspender stillMaster(master);
    DataSet::ChangeHandlerSuspender stillLines(lines);
    // The lines are emptied before the source is looked up: when the document does not exist, the
    // result is false, the lines are gone and the master is untouched.
    clearLines(lines);
    const QString table = returnOrder ? side.returnTable : side.orderTable;
    QSqlQuery head = conn.exec(QStringLiteral("SELECT * FROM %1 WHERE OrderNo = :n").arg(table), {{QStringLiteral("n"), sourceNo}});
    if (!head.next())
        return false;
    copyHeader(master, rowOf(head));
    set(master, QStringLiteral("BillOrderNo"), sourceNo);
    set(master, QStringLiteral("Memo"), sourceMemo(side, returnOrder, sourceNo));
    // Comparing absolute values lets negative documents through too. Quantity 10 with 4 done
    // leaves 6; quantity -10 with -4 done passes the test as 10 - 4 > 0 and leaves -6 open.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT * FROM %1Detail WHERE OrderNo = :n AND "
                                           "ABS(COALESCE(Quantity,0)) - ABS(COALESCE(%2,0)) > 0 ORDER BY SerialNo")
                                .arg(table, side.doneQty),
                            {{QStringLiteral("n"), sourceNo}});
    int serial = 0;
    for (const QVariantMap &src : rowsOf(q)) {
        const Decimal open = amountOf(v(src, "Quantity")) - amountOf(src.value(side.doneQty.toLower()));
        // The line's own price serves as cost only for a purchase order; sales documents and
        // returns of either side take the goods' current cost price.
        const Decimal ckPrice = returnOrder || side.sales ? goodsCost(conn, v(src, "GoodsNo")) : amountOf(v(src, "Price"));
        // Lines are numbered afresh from 1, so finished source lines leave no gaps. The link back
        // to the source is kept in RelatedOrderNo and OrderSerialNo.
        appendLine(lines, src, open, ckPrice, "RelatedOrderNo", ++serial);
    }
    lines.first();
    // True means the source document was found; lines can still be empty when nothing is open.
    return true;
}

bool copyIntoReturn(Connection &conn, const TradeSide &side, const QString &orderNo, DataSet &master, DataSet &lines,
                    QString *info)
{
    DataSet::ChangeHandlerSuspender stillMaster(master);
    DataSet::ChangeHandlerSuspender stillLines(lines);
    clearLines(lines);
    QSqlQuery head = conn.exec(QStringLiteral("SELECT * FROM %1 WHERE OrderNo = :n").arg(side.orderTable),
                               {{QStringLiteral("n"), orderNo}});
    if (!head.next())
        return false;
    const QVariantMap h = rowOf(head);
    copyHeader(master, h);
    set(master, QStringLiteral("Discount"), v(h, "Discount"));
    set(master, QStringLiteral("TaxRate"), v(h, "TaxRate"));
    set(master, QStringLiteral("ReturnOrderNo"), orderNo);
    set(master, QStringLiteral("Memo"), sourceMemo(side, false, orderNo));
    QSqlQuery q = conn.exec(QStringLiteral("SELECT * FROM %1 WHERE OrderNo = :n AND COALESCE(%2,0) <> 0 ORDER BY SerialNo")
                                .arg(side.orderLines(), side.doneQty),
                            {{QStringLiteral("n"), orderNo}});
    bool any = false;
    for (const QVariantMap &src : rowsOf(q)) {
        // What was received and not yet returned.
        const Decimal open = amountOf(src.value(side.doneQty.toLower())) - amountOf(v(src, "ReturnQty"));
        // With 10 done and 4 returned, 6 can go back; with 4 done and 4 returned the line is
        // skipped. A negative done quantity is skipped as well.
        if (open.sign() <= 0)
            continue;
        any = true;
        const Decimal ckPrice = side.sales ? goodsCost(conn, v(src, "GoodsNo")) : amountOf(v(src, "Price"));
        // Here the line keeps the serial number of the order line, so skipped lines leave gaps.
        // The reference field is RelateOrderNo, spelt differently from the stock bill's.
        appendLine(lines, src, open, ckPrice, "RelateOrderNo", v(src, "SerialNo").toInt());
    }
    // The message is set only when no line was copied; otherwise info keeps what the caller put
    // there. The result is true in both cases, with the header already filled.
    if (!any && info)
        *info = side.sales ? tr("该销售订单商品未出库！") : tr("该进货订单商品未入库！");
    lines.first();
    return true;
}

} // namespace tolvex::bills
