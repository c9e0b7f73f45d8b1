/*
 * Calculates cost-price adjustments, writes them to stock and can recompute costs from audited
 * purchases. While a line is edited, FillAdjustLine loads the present cost and stock, and
 * CalcAdjustLine keeps new cost, change and value in step. RecordCostsInForce copies the costs now
 * in JBGoods into the stored lines, so it has to run before UpdateStoreCostPrice writes the new
 * ones; otherwise the earlier price would equal the new price. RecalculateCosts is independent of
 * the adjustment bill and works directly on the tables in one transaction.
 */
#include "stock/bills/CostAdjust.h"

#include "bills/posting/LineArithmetic.h"
#include "database/procedures/StockProcedures.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace tolvex::stock {

namespace {
const QString kOld = QStringLiteral("CkOPrice");
const QString kNew = QStringLiteral("CkNPrice");
const QString kPrice = QStringLiteral("Price");
const QString kQty = QStringLiteral("Quantity");
const QString kAmount = QStringLiteral("Amount");
} // namespace

void FillAdjustLine(Connection &conn, DataSet &detail)
{
    const QString goods = detail.value(QStringLiteral("GoodsNo")).toString();
    if (goods.isEmpty())
        return;
    const QVariantMap g{{QStringLiteral("g"), goods}};
    const Decimal cost = Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"), g));
    // A goods without stock rows gives a null SUM, which becomes quantity 0 on the line.
    const Decimal stock = Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT SUM(Quantity) FROM CKCurrStore WHERE GoodsNo = :g"), g));
    // The five fields are filled together with their handlers held, so that no handler calculates
    // from a half-filled line.
    DataSet::ChangeHandlerSuspender still(detail, {kOld, kNew, kPrice, kQty, kAmount});
    detail.setValue(kOld, cost.toVariant());
    detail.setValue(kNew, cost.toVariant());
    detail.setValue(kQty, stock.toVariant());
    detail.setValue(kPrice, Decimal().toVariant());
    detail.setValue(kAmount, Decimal().toVariant());
}

void CalcAdjustLine(BillLine &line, const QString &changedField)
{
    const auto still = line.suspendHandlers({kAmount, kQty, kPrice, kNew});
    // With an old cost of 10, entering Price 2 gives a new cost of 12, and entering a new cost of
    // 9 gives Price -1; a quantity of 5 then makes Amount 10 or -5. The handlers are held because
    // each of the two fields is derived from the other.
    if (changedField.compare(kPrice, Qt::CaseInsensitive) == 0)
        line.setNumber(kNew, line.number(kOld) + line.number(kPrice));
    else if (changedField.compare(kNew, Qt::CaseInsensitive) == 0)
        line.setNumber(kPrice, line.number(kNew) - line.number(kOld));
    else
        return;
    line.setNumber(kAmount, line.number(kQty) * line.number(kPrice));
}

void UpdateStoreCostPrice(Connection &conn, const DataSet &lines, bool newPrice)
{
    const int goods = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int price = lines.fieldIndex(newPrice ? kNew : kOld);
    QStringList all;
    for (int r = 0; r < lines.recordCount(); ++r)
        all << lines.valueAt(r, goods).toString();
    // The goods of the whole bill go to LockGoodsCosts in one call, before the first cost is
    // written.
    LockGoodsCosts(conn, all);
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString g = lines.valueAt(r, goods).toString();
        if (g.isEmpty())
            continue;
        SetGoodsCost(conn, g, Decimal::fromVariant(lines.valueAt(r, price)));
    }
}

void RecordCostsInForce(Connection &conn, const QString &orderNo)
{
    const QVariantMap o{{QStringLiteral("o"), orderNo}};
    // The four updates build on each other: earlier cost, change per unit, line value, bill total.
    // With 12 in force, a new cost of 15 and a quantity of 4, Price becomes 3 and Amount 12. No
    // transaction is opened here, so the caller has to hold one if the steps are to stand or fall
    // together.
    conn.exec(QStringLiteral("UPDATE CKAdjustPcDetail SET CkOPrice = COALESCE((SELECT g.CostPrice FROM JBGoods g "
                             "WHERE g.GoodsNo = CKAdjustPcDetail.GoodsNo), 0) WHERE OrderNo = :o"),
              o);
    conn.exec(QStringLiteral("UPDATE CKAdjustPcDetail SET Price = ROUND(COALESCE(CkNPrice, 0) - CkOPrice, 4) WHERE OrderNo = :o"), o);
    conn.exec(QStringLiteral("UPDATE CKAdjustPcDetail SET Amount = ROUND(COALESCE(Quantity, 0) * Price, 4) WHERE OrderNo = :o"), o);
    conn.exec(QStringLiteral("UPDATE CKAdjustPc SET Amount = (SELECT SUM(d.Amount) FROM CKAdjustPcDetail d "
                             "WHERE d.OrderNo = CKAdjustPc.OrderNo) WHERE OrderNo = :o"),
              o);
}

// ---- cost recalculation ------------------------------------------------------

namespace {

// The audited purchase receipt (kind 1) and return (any other kind) lines of
// the goods named by `goodsColumn`, with a quantity.
QString purchaseLines(const QString &goodsColumn)
{
    // The text starts at FROM so that it can follow different select lists. The column put in for
    // %1 belongs to the enclosing statement, which ties the subquery to that statement's current
    // goods.
    return QStringLiteral("FROM CKJHCheckDetail d JOIN CKJHCheck m ON m.OrderNo = d.OrderNo "
                          "WHERE d.GoodsNo = %1 AND COALESCE(d.Quantity, 0) <> 0 AND COALESCE(m.CheckFlag, 0) = 1")
        .arg(goodsColumn);
}

// Net amount / net quantity (both to 3 places first), 0 for a net quantity of 0.
QString averageCost(const QString &goodsColumn)
{
    // Receipts add and returns subtract: 10 received for 100 and 2 returned for 24 leave 8 for 76,
    // a cost of 9.5.
    const QString qty = QStringLiteral("ROUND(SUM(CASE WHEN m.InOutTypeNo = 1 THEN COALESCE(d.Quantity, 0) "
                                       "ELSE -COALESCE(d.Quantity, 0) END), 3)");
    const QString amount = QStringLiteral("ROUND(SUM(CASE WHEN m.InOutTypeNo = 1 THEN COALESCE(d.Amount, 0) "
                                          "ELSE -COALESCE(d.Amount, 0) END), 3)");
    return QStringLiteral("(SELECT CASE WHEN %1 = 0 THEN 0 ELSE ROUND(%2 / %1, 4) END %3)")
        .arg(qty, amount, purchaseLines(goodsColumn));
}

} // namespace

void RecalculateCosts(Connection &conn, const std::function<void(int)> &progress)
{
    // Restricts the cost updates to goods with purchase lines. Without it the sums for other goods
    // would be null, and their cost would be overwritten with null.
    const QString bought = QStringLiteral("EXISTS (SELECT 1 %1)");
    // The order matters: stock rows get their cost before their value, JBGoods is updated before
    // the sale and stock-out lines copy from it, and line amounts are restated before the bill
    // totals add them up.
    const QString statements[] = {
        QStringLiteral("UPDATE CKCurrStore SET CostPrice = %1 WHERE %2")
            .arg(averageCost(QStringLiteral("CKCurrStore.GoodsNo")), bought.arg(purchaseLines(QStringLiteral("CKCurrStore.GoodsNo")))),
        QStringLiteral("UPDATE CKCurrStore SET Amount = ROUND(COALESCE(Quantity, 0) * COALESCE(CostPrice, 0), 4)"),
        QStringLiteral("UPDATE JBGoods SET CostPrice = %1 WHERE %2")
            .arg(averageCost(QStringLiteral("JBGoods.GoodsNo")), bought.arg(purchaseLines(QStringLiteral("JBGoods.GoodsNo")))),
        QStringLiteral("UPDATE QTSaleOrderDetail SET CKPrice = (SELECT g.CostPrice FROM JBGoods g WHERE g.GoodsNo = QTSaleOrderDetail.GoodsNo)"),
        QStringLiteral("UPDATE CKXSCheckDetail SET CKPrice = (SELECT g.CostPrice FROM JBGoods g WHERE g.GoodsNo = CKXSCheckDetail.GoodsNo)"),
        QStringLiteral("UPDATE QTSaleOrderDetail SET CKAmount = ROUND(COALESCE(CKPrice, 0) * COALESCE(Quantity, 0), 4)"),
        QStringLiteral("UPDATE CKXSCheckDetail SET CKAmount = ROUND(COALESCE(CKPrice, 0) * COALESCE(Quantity, 0), 4)"),
        QStringLiteral("UPDATE CKXSCheck SET CKAmount = (SELECT SUM(COALESCE(d.CKAmount, 0)) FROM CKXSCheckDetail d "
                       "WHERE d.OrderNo = CKXSCheck.OrderNo)"),
    };
    Transaction tx(conn);
    // The index marks the JBGoods update (2) and the two last statements (6 and 7); the steps
    // reported add up to 6 x 10 + 2 x 20 = 100. The condition passed to RepriceOpenLayers still
    // contains a literal %1 where the goods column belongs.
    int i = 0;
    for (const QString &sql : statements) {
        conn.exec(sql);
        // Once the goods have their new cost, the open cost layers of the
        // goods recalculated take it too (with the stock rows' values), so
        // that the issues that follow go on from the recalculated value.
        if (i == 2)
            RepriceOpenLayers(conn, QStringLiteral("EXISTS (SELECT 1 %1)").arg(purchaseLines(QStringLiteral("%1"))));
        if (progress)
            progress(i < 6 ? 10 : 20);
        ++i;
    }
    tx.commit();
}

} // namespace tolvex::stock
