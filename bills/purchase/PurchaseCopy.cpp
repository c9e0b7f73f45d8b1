/*
 * Fills a bill being entered from a stored order through two entry points that run the same steps:
 * suspend the change handlers, empty the lines, read the source header, copy it, then append a
 * line for each source row still open. Query rows become maps with lower-case keys, and small
 * helpers move values from those maps into the datasets by field name. The database is only read,
 * and the caller's datasets hold the result. A missing source header ends the call with false
 * after the old lines are already gone.
 */
#include "bills/purchase/PurchaseCopy.h"

#include "bills/engine/BillValues.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tolvex::bills {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::bills::PurchaseCopy", text); }

// Fields the dataset lacks are skipped silently, which lets one column list serve bills with
// different layouts.
void set(DataSet &ds, const QString &f, const QVariant &v)
{
    if (ds.hasField(f))
        ds.setValue(f, v);
}

// Needs a query already placed on a row. Keys are lower-cased here and again in v(), so lookups do
// not depend on how the database spells its column names; if two columns share a name, the later
// one wins.
QVariantMap rowOf(QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toLower(), q.value(i));
    return m;
}

QVariant v(const QVariantMap &m, const char *name) { return m.value(QString::fromLatin1(name).toLower()); }

void copyHeader(DataSet &master, const QVariantMap &src)
{
    // An existing header row is reused, so its other fields keep their values; the listed ones are
    // overwritten, even by nulls.
    if (master.isEmpty())
        master.append();
    for (const char *c : {"SupplierNo", "SupplierName", "StoreNo", "StoreName", "DepartmentNo", "DepartmentName",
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
    // A null or absent rate counts as 1, which makes the unit quantity equal the quantity. A
    // stored zero is not replaced.
    const Decimal rate = v(src, "UnitRate").isNull() ? Decimal(1) : amountOf(v(src, "UnitRate"));
    // With price 10, quantity 3 and tax rate 13, buy is 30, tax is 13 * 30 / 100 = 3.9 and Amount
    // is 33.9; a unit rate of 12 makes UnitQuantity 36.
    const Decimal buy = price * qty;
    const Decimal tax = Decimal::div(Decimal::mul(amountOf(v(src, "TaxRate")), buy), Decimal(100));
    set(lines, QStringLiteral("SerialNo"), serial);
    set(lines, QStringLiteral("Quantity"), qty.toVariant());
    set(lines, QStringLiteral("UnitQuantity"), (qty * rate).toVariant());
    // The text copied from the source is rebuilt for the quantity copied here, for instance 36
    // followed by the unit name. Without a unit the copied text stays.
    if (lines.hasField(QStringLiteral("MixUnit")) && !v(src, "Unit").toString().isEmpty())
        set(lines, QStringLiteral("MixUnit"), (qty * rate).toString() + v(src, "Unit").toString());
    set(lines, QStringLiteral("BuyAmount"), buy.toVariant());
    set(lines, QStringLiteral("TaxAmount"), tax.toVariant());
    set(lines, QStringLiteral("Amount"), (buy + tax).toVariant());
    set(lines, QStringLiteral("CKPrice"), ckPrice.toVariant());
    set(lines, QStringLiteral("CKAmount"), (ckPrice * qty).toVariant());
    set(lines, QString::fromLatin1(refColumn), v(src, "OrderNo"));
    set(lines, QStringLiteral("OrderSerialNo"), v(src, "SerialNo"));
    lines.post();
}

void clearLines(DataSet &lines)
{
    // Rows hidden by a filter must go too, or they would remain among the new lines.
    lines.setFiltered(false);
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRow();
    }
}

} // namespace

bool copyIntoReceipt(Connection &conn, const QString &sourceNo, bool returnOrder, DataSet &master, DataSet &lines)
{
    DataSet::ChangeHandlerSuspender stillMaster(master);
    DataSet::ChangeHandlerSuspender stillLines(lines);
    clearLines(lines);
    const QString table = returnOrder ? QStringLiteral("JHReOrder") : QStringLiteral("JHOrder");
    QSqlQuery head = conn.exec(QStringLiteral("SELECT * FROM %1 WHERE OrderNo = :n").arg(table), {{QStringLiteral("n"), sourceNo}});
    if (!head.next())
        return false;
    copyHeader(master, rowOf(head));
    set(master, QStringLiteral("BillOrderNo"), sourceNo);
    set(master, QStringLiteral("Memo"),
        (returnOrder ? tr("由进货退回单《") : tr("由进货订单《")) + sourceNo + tr("》生成"));
    QSqlQuery q = conn.exec(QStringLiteral("SELECT * FROM %1Detail WHERE OrderNo = :n AND "
                                           "ABS(COALESCE(Quantity,0)) - ABS(COALESCE(InStoreQty,0)) > 0 ORDER BY SerialNo")
                                .arg(table),
                            {{QStringLiteral("n"), sourceNo}});
    int serial = 0;
    while (q.next()) {
        const QVariantMap src = rowOf(q);
        // The query compares absolute values, but this difference keeps its sign: a quantity of -5
        // with -2 done passes as 5 - 2 > 0 and leaves -3 to copy.
        const Decimal open = amountOf(v(src, "Quantity")) - amountOf(v(src, "InStoreQty"));
        Decimal ckPrice = amountOf(v(src, "Price"));
        if (returnOrder)
            ckPrice = amountOf(conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                           {{QStringLiteral("g"), v(src, "GoodsNo")}}));
        // Lines are renumbered from 1 without gaps; the source line's own number goes into
        // OrderSerialNo, which later checks use to find it.
        appendLine(lines, src, open, ckPrice, "RelatedOrderNo", ++serial);
    }
    lines.first();
    return true;
}

bool copyIntoReturn(Connection &conn, const QString &orderNo, DataSet &master, DataSet &lines, QString *info)
{
    DataSet::ChangeHandlerSuspender stillMaster(master);
    DataSet::ChangeHandlerSuspender stillLines(lines);
    clearLines(lines);
    QSqlQuery head = conn.exec(QStringLiteral("SELECT * FROM JHOrder WHERE OrderNo = :n"), {{QStringLiteral("n"), orderNo}});
    if (!head.next())
        return false;
    const QVariantMap h = rowOf(head);
    copyHeader(master, h);
    set(master, QStringLiteral("Discount"), v(h, "Discount"));
    set(master, QStringLiteral("TaxRate"), v(h, "TaxRate"));
    set(master, QStringLiteral("ReturnOrderNo"), orderNo);
    set(master, QStringLiteral("Memo"), tr("由进货订单《") + orderNo + tr("》生成"));
    QSqlQuery q = conn.exec(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = :n AND COALESCE(InStoreQty,0) <> 0 "
                                           "ORDER BY SerialNo"),
                            {{QStringLiteral("n"), orderNo}});
    bool any = false;
    while (q.next()) {
        const QVariantMap src = rowOf(q);
        // What was received and not yet returned.
        const Decimal open = amountOf(v(src, "InStoreQty")) - amountOf(v(src, "ReturnQty"));
        // Received 10 and returned 4 leaves 6 to return; a line fully returned gives 0 and is left
        // out.
        if (open.sign() <= 0)
            continue;
        any = true;
        // Here the line keeps the source's serial number, so gaps can occur. The link column is
        // RelateOrderNo, spelled differently from the receipt's RelatedOrderNo.
        appendLine(lines, src, open, amountOf(v(src, "Price")), "RelateOrderNo", v(src, "SerialNo").toInt());
    }
    // No line was copied either because nothing was received or because everything received is
    // already returned. The result is still true and the header stays filled in.
    if (!any && info)
        *info = tr("该进货订单商品未入库！");
    lines.first();
    return true;
}

} // namespace tolvex::bills
