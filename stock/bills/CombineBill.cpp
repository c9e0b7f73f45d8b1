/*
 * Keeps the header and the component lines of a combination bill in step. Choosing a product loads
 * its goods columns and cost into the header and rebuilds the lines from its components; a new
 * product quantity rescales the lines, and the header's cost can be summed back from them. The
 * functions keep no state between calls, so the caller has to remember which product quantity the
 * lines are scaled for. That starts as the 1 returned by SelectCombineGoods and goes back in as
 * oldQty at the next ScaleBomLines.
 */
#include "stock/bills/CombineBill.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

namespace tolvex::stock {

namespace {

void setIfPresent(DataSet &ds, const QString &field, const QVariant &v)
{
    if (ds.hasField(field))
        ds.setValue(field, v);
}

// Quantity and CKAmount of the current line: CKAmount = Quantity x CKPrice.
void setLineQuantity(DataSet &detail, const Decimal &qty)
{
    detail.setValue(QStringLiteral("Quantity"), qty.toVariant());
    const Decimal price = Decimal::fromVariant(detail.value(QStringLiteral("CKPrice")));
    setIfPresent(detail, QStringLiteral("CKAmount"), (qty * price).toVariant());
}

} // namespace

QString combineGoodsCondition()
{
    return QStringLiteral("COALESCE(a.CombineFlag,0)=1");
}

bool SelectProductHeader(Connection &conn, DataSet &master, const QString &goodsNo)
{
    // Same order as the first five columns of the SELECT below, because the loop reads them by
    // position; CostPrice follows at position 5.
    static const char *const kGoodsColumns[] = {"GoodsNo", "GoodsCode", "GoodsName", "BaseUnit", "Model"};
    QSqlQuery q;
    bool found = false;
    if (!goodsNo.isEmpty()) {
        q = conn.exec(QStringLiteral("SELECT GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, CostPrice FROM JBGoods "
                                     "WHERE GoodsNo = :g"),
                      {{QStringLiteral("g"), goodsNo}});
        found = q.next();
    }
    int i = 0;
    for (const char *c : kGoodsColumns) {
        const QString column = QString::fromLatin1(c);
        // When the goods is not found, GoodsNo becomes null while the text columns become empty
        // strings.
        setIfPresent(master, column, found ? q.value(i) : (column == QLatin1String("GoodsNo") ? QVariant() : QVariant(QString())));
        ++i;
    }
    if (found) {
        const Decimal cost = Decimal::fromVariant(q.value(5));
        master.setValue(QStringLiteral("CKPrice"), cost.toVariant());
    } else {
        master.setValue(QStringLiteral("CKPrice"), QVariant());
    }
    master.setValue(QStringLiteral("Quantity"), Decimal(1).toVariant());
    return found;
}

Decimal SelectCombineGoods(Connection &conn, DataSet &master, DataSet &detail, const QString &goodsNo)
{
    // A number that matches no goods is treated like an empty one: the lines stay, and 1 is still
    // returned.
    if (SelectProductHeader(conn, master, goodsNo))
        FillBomLines(conn, detail, goodsNo);
    return Decimal(1);
}

void FillBomLines(Connection &conn, DataSet &detail, const QString &productNo)
{
    // The lines' own handlers (goods entry, arithmetic) stay out of it.
    DataSet::ChangeHandlerSuspender still(detail);
    detail.checkBrowseMode();
    while (!detail.isEmpty()) {
        detail.first();
        detail.deleteRow();
    }
    // The inner join leaves out a component that has no JBGoods row. The values are read by
    // position below, so the column list and the indexes have to change together.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT c.CGoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, "
                                           "g.CostPrice, c.Quantity FROM JBGoodsCombine c "
                                           "JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo WHERE c.GoodsNo = :p "
                                           "ORDER BY c.CGoodsNo"),
                            {{QStringLiteral("p"), productNo}});
    int serial = 0;
    while (q.next()) {
        detail.append();
        setIfPresent(detail, QStringLiteral("SerialNo"), ++serial);
        detail.setValue(QStringLiteral("GoodsNo"), q.value(0));
        setIfPresent(detail, QStringLiteral("GoodsCode"), q.value(1));
        setIfPresent(detail, QStringLiteral("GoodsName"), q.value(2));
        setIfPresent(detail, QStringLiteral("BarCode"), q.value(3));
        setIfPresent(detail, QStringLiteral("Model"), q.value(4));
        setIfPresent(detail, QStringLiteral("BaseUnit"), q.value(5));
        // The price goes in before the quantity because setLineQuantity reads it back from the
        // row: cost 3.50 and quantity 2 give CKAmount 7.00.
        detail.setValue(QStringLiteral("CKPrice"), Decimal::fromVariant(q.value(6)).toVariant());
        setLineQuantity(detail, Decimal::fromVariant(q.value(7)));
        detail.post();
    }
}

bool ScaleBomLines(DataSet &detail, const Decimal &oldQty, const Decimal &newQty)
{
    if (newQty.isZero())
        return false;
    if (oldQty.isZero())
        return true;
    DataSet::ChangeHandlerSuspender still(detail);
    detail.checkBrowseMode();
    const int goods = detail.fieldIndex(QStringLiteral("GoodsCode"));
    for (int r = 0; r < detail.recordCount(); ++r) {
        if (goods >= 0 && detail.valueAt(r, goods).toString().isEmpty())
            continue;
        detail.moveToRow(r);
        const Decimal qty = Decimal::fromVariant(detail.value(QStringLiteral("Quantity")));
        // Multiplying first avoids rounding an intermediate quotient: 2 pieces for 3 products
        // become 2 x 6 / 3 = 4 for 6 products, while 2 / 3 would already have lost digits. The
        // base is the quantity now in the line, not the stored combination.
        setLineQuantity(detail, Decimal::div(qty * newQty, oldQty, 4));
        detail.post();
    }
    if (!detail.isEmpty())
        detail.first();
    return true;
}

void CombineCostFromLines(DataSet &master, const DataSet &detail)
{
    const Decimal qty = Decimal::fromVariant(master.value(QStringLiteral("Quantity")));
    if (qty.isZero())
        return;
    Decimal sum;
    const int amount = detail.fieldIndex(QStringLiteral("CKAmount"));
    // Without a CKAmount column the loop does not run and the header's cost becomes 0. Line
    // amounts of 7 and 5 for 4 products give CKAmount 12 and CKPrice 3.
    for (int r = 0; amount >= 0 && r < detail.recordCount(); ++r)
        sum = sum + Decimal::fromVariant(detail.valueAt(r, amount));
    master.setValue(QStringLiteral("CKAmount"), sum.toVariant());
    master.setValue(QStringLiteral("CKPrice"), Decimal::div(sum, qty, 4).toVariant());
}

} // namespace tolvex::stock
