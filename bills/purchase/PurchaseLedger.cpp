/*
 * Wraps the posting routines and a few direct SQL statements so that the purchase rules can speak
 * of stock in or out, adding or subtracting, and order or return. Methods take the connection and
 * settings from the shared m_ctx, mostly through a fresh PostingContext, and translate their flags
 * into the numbers and signs the routines expect. The line checks read totals back from the
 * database, so they have to run after the postings they judge. Refusals are thrown as BillRefusal,
 * and undoing earlier postings is left to the caller.
 */
#include "bills/purchase/PurchaseLedger.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillValues.h"
#include "bills/posting/PostingRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::PurchaseLedger", text);
}

QVariant fieldOf(const DataSet &ds, int row, const QString &name)
{
    // A missing column reads as an invalid QVariant and so as empty text, which makes the line
    // checks treat the row as one without a reference.
    const int f = ds.fieldIndex(name);
    return f < 0 ? QVariant() : ds.valueAt(row, f);
}

// INSERT of the named values into the columns the table has.
QString goodsName(Connection &conn, const QString &goodsNo)
{
    return conn.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}})
        .toString();
}

} // namespace

// ---------------------------------------------------------------------------
// Stock, cost, fulfilment: the posting routines

PostingContext PurchaseLedger::posting() const
{
    // Built anew for each call from m_ctx. It carries the same connection the direct SQL here
    // uses, so both see each other's changes.
    PostingContext p(m_ctx.conn);
    p.moduleNo = m_ctx.desc.moduleNo;
    p.userName = m_ctx.env.userName;
    p.minusStorage = m_ctx.env.minusStorage;
    p.underCostSale = m_ctx.env.underCostSale;
    return p;
}

void PurchaseLedger::postStock(DataSet &lines, const QString &storeNo, Direction dir, bool updateCost,
                               const QVariant &lastBuyDate)
{
    const PostingContext p = posting();
    // The routine takes 0 for stock coming in and 1 for stock going out.
    PostDetailStock(p, lines, storeNo, dir == In ? 0 : 1, updateCost ? 1 : 0);
    // An invalid QVariant means no purchase date, and the last purchase price is then left alone.
    // A value that toDate cannot turn into a valid date is tried again through toDateTime.
    if (lastBuyDate.isValid())
        UpdateLastBuyPrice(p, lines, lastBuyDate.toDate().isValid() ? lastBuyDate.toDate() : lastBuyDate.toDateTime().date());
}

void PurchaseLedger::fulfil(DataSet &lines, bool add, RefMode mode, JXFlag jx)
{
    // Adding is 0 and subtracting is 1 here, unlike the SignAdd and SignSubtract the other
    // routines take. The mode selects the order line to update: the one the line refers to, or the
    // line itself when the bill is the order.
    UpdateJXOrderFinish(posting(), lines, add ? 0 : 1, mode == FulfilsOther ? RefRelatedLine : RefOwnLine,
                        jx == JXOrder ? 0 : 1);
}

void PurchaseLedger::addOrderReturnQty(DataSet &returnLines, bool add)
{
    AddOrderReturnQty(posting(), ReturnKindPurchase, returnLines, add ? SignAdd : SignSubtract);
}

void PurchaseLedger::addReturnQtyFromReOrder(DataSet &lines, bool add)
{
    AddReturnQtyFromReOrder(posting(), ReturnKindPurchase, lines, add ? SignAdd : SignSubtract);
}

// Run after fulfil(), so the totals already include the bill being posted. With 10 ordered, 7
// received earlier and 4 on this bill, the order line shows 11 and the bill is refused.
void PurchaseLedger::checkOrderLines(const DataSet &lines, const QString &refColumn, const QString &table)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, refColumn).toString();
        if (orderNo.isEmpty())
            continue;
        // A table name cannot be a bound parameter, so it is put into the text; the order number
        // and serial number are bound.
        QSqlQuery q = c.exec(QStringLiteral("SELECT Quantity, InStoreQty FROM %1 WHERE OrderNo = :o AND SerialNo = :s").arg(table),
                             {{QStringLiteral("o"), orderNo},
                              {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        // A reference to an order line that does not exist sets no limit.
        if (!q.next())
            continue;
        // Absolute values let the same test work for negative quantities: -11 against -10 is
        // refused just like 11 against 10.
        if (amountOf(q.value(1)).abs() > amountOf(q.value(0)).abs()) {
            const QString name = goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString());
            throw BillRefusal(table == QLatin1String("JHOrderDetail")
                                  ? tr("商品\"%1\"的入库数量超过了订单未入库的数量！").arg(name)
                                  : tr("商品\"%1\"的退货数量超过了退货单未退的数量！").arg(name));
        }
    }
}

// Each line's order line (found by `sql` from the line's `refColumn` and
// OrderSerialNo) may not have more returned than received.
void PurchaseLedger::checkReturnedRows(const DataSet &lines, const QString &refColumn, const QString &sql)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, refColumn).toString();
        if (orderNo.isEmpty())
            continue;
        // The statement must bind :o and :s and select the received quantity first and the
        // returned quantity second, since the test below reads them by position.
        QSqlQuery q = c.exec(sql, {{QStringLiteral("o"), orderNo},
                                   {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        if (!q.next())
            continue;
        // The comparison is signed, unlike the one in checkOrderLines. Equal amounts pass, so
        // everything received may be returned.
        if (amountOf(q.value(1)) > amountOf(q.value(0))) {
            const QString name = goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString());
            throw BillRefusal(tr("商品\"%1\"的退货数量超过了订单已入库未退货的数量！").arg(name));
        }
    }
}

void PurchaseLedger::checkReturnedLines(const DataSet &lines, const QString &refColumn)
{
    checkReturnedRows(lines, refColumn,
                      QStringLiteral("SELECT InStoreQty, ReturnQty FROM JHOrderDetail WHERE OrderNo = :o AND SerialNo = :s"));
}

void PurchaseLedger::checkReturnedLinesFromReOrder(const DataSet &lines)
{
    // Two steps lead to the purchase order: the receipt line names a return order line (r), which
    // in turn names the order line (d) whose totals are checked. A return order line without such
    // a reference joins to nothing and is skipped.
    checkReturnedRows(lines, QStringLiteral("RelatedOrderNo"),
                      QStringLiteral("SELECT d.InStoreQty, d.ReturnQty FROM JHReOrderDetail r, JHOrderDetail d "
                                     "WHERE r.OrderNo = :o AND r.SerialNo = :s AND d.OrderNo = r.RelateOrderNo "
                                     "AND d.SerialNo = r.OrderSerialNo"));
}

// ---------------------------------------------------------------------------
// Balances, generated bills

void PurchaseLedger::supplierAmount(const QString &supplierNo, bool advance, bool add, const Decimal &amount)
{
    // The advance flag separates prepayments from the amounts that goods give rise to; the rules
    // pass true for prepaid bills only.
    UpdateSupplierAmount(posting(), supplierNo, advance, add ? SignAdd : SignSubtract, amount);
}

void PurchaseLedger::accountAmount(const QString &accSubjectNo, bool add, const Decimal &amount)
{
    UpdateAccountAmount(posting(), accSubjectNo, add ? SignAdd : SignSubtract, amount);
}

QString PurchaseLedger::takeNo(const QString &billName)
{
    const QString no = takeBillNo(m_ctx.conn, m_ctx.env, billName);
    // Throwing here means callers can use the number without testing it.
    if (no.isEmpty())
        throw BillRefusal(tr("取单号失败！"));
    return no;
}

void PurchaseLedger::insertReceipt(BillRecord &src, const QString &newNo, const QString &memo)
{
    const PostingContext p = posting();
    // Header and lines are written under the same new number, which is what ties them together.
    InsertCKJHCheck(p, *src.master, newNo, memo);
    InsertCKJHCheckDetail(p, *src.detail, newNo);
}

void PurchaseLedger::insertPayment(const BillRecord &src, const QString &newNo, bool add, int payType, const QString &memo)
{
    // The rules pass payType 1 when goods are paid for and 2 for a prepayment.
    InsertJHPay(posting(), *src.master, newNo, add ? SignAdd : SignSubtract, payType, memo);
}

void PurchaseLedger::insertPaymentLine(const BillRecord &src, const QString &newNo, bool add, const QString &memo,
                                       const QString &paidNo)
{
    // paidNo is the bill being paid, while newNo is the payment that this line belongs to. The
    // paid kind is fixed to a stock bill.
    InsertJHPayDetail(posting(), *src.master, newNo, add ? SignAdd : SignSubtract, memo, paidNo, PaidStockBill);
}

void PurchaseLedger::addReceiptPayAmount(const QString &receiptNo, const Decimal &pay, const Decimal &adjust)
{
    AddCKJHCheckPayAmount(posting(), receiptNo, pay, adjust);
}

// ---------------------------------------------------------------------------
// Field helpers

void PurchaseLedger::setOrderField(const QString &table, const QString &orderNo, const QString &value,
                                   const QString &column)
{
    // Also used with an empty value to clear a link when an audit is taken back.
    UpdateOrderField(posting(), table, orderNo, value, column);
}

QString PurchaseLedger::orderField(const QString &table, const QString &column, const QString &orderNo)
{
    return GetOrderField(posting(), table, column, orderNo);
}

bool PurchaseLedger::isFlagSet(const QString &table, const QString &column, const QString &orderNo)
{
    return IsOrderFlagSet(posting(), table, column, orderNo);
}

bool PurchaseLedger::isBillOrderFlagSet(const QString &table, const QString &column, const QString &sourceNo)
{
    // Finds the bill through the number of its source, where isFlagSet uses the bill's own number.
    return IsBillOrderFlagSet(posting(), table, column, sourceNo);
}

void PurchaseLedger::markHasRed(const QString &table, const QString &orderNo)
{
    m_ctx.conn.exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = :o").arg(table), {{QStringLiteral("o"), orderNo}});
}

void PurchaseLedger::deleteBill(const QString &masterTable, const QString &detailTable, const QString &orderNo)
{
    // A bill that generated nothing has no number to delete, so callers may pass an empty link.
    if (orderNo.isEmpty())
        return;
    // Lines go first, so no lines are ever left without their header between the two statements.
    m_ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(detailTable), {{QStringLiteral("o"), orderNo}});
    m_ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(masterTable), {{QStringLiteral("o"), orderNo}});
}

} // namespace tolvex::bills
