/*
 * Turns the steps of a purchase or sale posting into calls of shared posting routines, choosing
 * the supplier or the client variant from the side. The posting methods build a fresh context from
 * the bill context for each call and translate bools into the signs and codes the routines take.
 * The check methods instead read source lines back from the database and throw BillRefusal when a
 * total is exceeded, so they must run after the posting that changes those totals. The two side
 * descriptions at the end supply the table, column and text names that the methods put into their
 * SQL and routine calls.
 */
#include "bills/trade/TradeLedger.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillPosting.h"
#include "bills/engine/BillValues.h"
#include "bills/posting/PostingRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

// Looks texts up in the TradeLedger context. The names held by TradeSide are marked for the
// TradeRules context, so they would not be found through this function.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::TradeLedger", text);
}

// A column the data set lacks gives an invalid QVariant, which converts to an empty string. The
// row checks below depend on this: a line without a source number is skipped, not treated as an
// error.
QVariant fieldOf(const DataSet &ds, int row, const QString &name)
{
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

PostingContext TradeLedger::posting() const
{
    return postingContextOf(m_ctx);
}

// The direction is given by the caller, so undoing a posting means calling this with the opposite
// direction and the same lines.
void TradeLedger::postStock(DataSet &lines, const QString &storeNo, Direction dir, bool updateCost,
                               const QVariant &lastBuyDate, const QString &costedStockNo)
{
    PostingContext p = posting();
    // Points the context at the given stock bill in place of its defaults. The change stays in
    // this local copy. Order postings need it because the lines passed are the order's, while the
    // stock bill generated from them has its own table and number.
    if (!costedStockNo.isEmpty()) {
        p.valueTable = m_side.stockTable;
        p.valueOrderNo = costedStockNo;
    }
    // In is sent as 0 and Out as 1. The cost flag becomes 1 only on the purchase side: a sale that
    // passes updateCost true still sends 0.
    PostDetailStock(p, lines, storeNo, dir == In ? 0 : 1, updateCost && !m_side.sales ? 1 : 0);
    // An invalid QVariant means that the last purchase price is left alone. Otherwise the value is
    // read as a date first and, if that fails, as the date part of a date-time.
    if (lastBuyDate.isValid())
        UpdateLastBuyPrice(p, lines, lastBuyDate.toDate().isValid() ? lastBuyDate.toDate() : lastBuyDate.toDateTime().date());
}

// FulfilsOther is for stock bill lines that point to an order or return line; IsOrderLine is for
// orders and returns that fulfil their own lines.
void TradeLedger::fulfil(DataSet &lines, bool add, RefMode mode, JXFlag jx)
{
    // The last argument joins side and bill kind in one code: purchase starts at 0 and sale at 2,
    // and a return adds 1. A sales return therefore sends 2 + 1 = 3.
    UpdateJXOrderFinish(posting(), lines, add ? 0 : 1, mode == FulfilsOther ? RefRelatedLine : RefOwnLine,
                        m_side.jxBase + (jx == JXOrder ? 0 : 1));
}

// For a return that settles its goods itself: its own lines lead directly to the order lines.
void TradeLedger::addOrderReturnQty(DataSet &returnLines, bool add)
{
    AddOrderReturnQty(posting(), m_side.returnKind, returnLines, add ? SignAdd : SignSubtract);
}

// For a stock bill that moves goods back: its lines name lines of the return, and the order line
// is one step further on.
void TradeLedger::addReturnQtyFromReOrder(DataSet &lines, bool add)
{
    AddReturnQtyFromReOrder(posting(), m_side.returnKind, lines, add ? SignAdd : SignSubtract);
}

// An empty result means the sale may go on. The `ask` flag is handed to the routine unchanged.
QString TradeLedger::belowCost(DataSet &lines, bool ask)
{
    return CheckBelowCostPrice(posting(), lines, ask) ? tr("不允许单价低于成本销售") : QString();
}

// Call this after fulfil, since it compares totals that already include the current bill. With 10
// ordered, 8 done before and 3 on this bill, it reads 11 against 10 and refuses. Lines without a
// source number, or whose source line is not found, are passed over.
void TradeLedger::checkOrderLines(const DataSet &lines, const QString &refColumn, bool returnTable)
{
    Connection &c = m_ctx.conn;
    const QString table = returnTable ? m_side.returnLines() : m_side.orderLines();
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, refColumn).toString();
        if (orderNo.isEmpty())
            continue;
        QSqlQuery q = c.exec(QStringLiteral("SELECT Quantity, %1 FROM %2 WHERE OrderNo = :o AND SerialNo = :s")
                                 .arg(m_side.doneQty, table),
                             {{QStringLiteral("o"), orderNo},
                              {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        if (!q.next())
            continue;
        // Magnitudes are compared, so negative lines have the same limit: -12 done against -10
        // ordered is refused as well.
        if (amountOf(q.value(1)).abs() > amountOf(q.value(0)).abs()) {
            const QString name = goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString());
            if (returnTable)
                throw BillRefusal(tr("商品\"%1\"的退货数量超过了退货单未退的数量！").arg(name));
            throw BillRefusal(m_side.sales ? tr("商品\"%1\"的出库数量超过了订单未出库的数量！").arg(name)
                                           : tr("商品\"%1\"的入库数量超过了订单未入库的数量！").arg(name));
        }
    }
}

// Each line's order line (found by `sql` from the line's `refColumn` and
// `serialColumn`) may not have more returned than received; `message` names
// the goods as %1.
void TradeLedger::checkReturnedRows(const DataSet &lines, const QString &refColumn, const QString &serialColumn,
                                    const QString &sql, const QString &message)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, refColumn).toString();
        if (orderNo.isEmpty())
            continue;
        // The statement comes from the caller and must use the placeholders :o and :s for the
        // source number and serial.
        QSqlQuery q = c.exec(sql, {{QStringLiteral("o"), orderNo}, {QStringLiteral("s"), fieldOf(lines, row, serialColumn)}});
        if (!q.next())
            continue;
        // Column 0 must be the received or delivered quantity and column 1 the returned one, so a
        // new statement has to select them in that order. Equality passes: 5 returned of 5
        // received is allowed, 6 is refused.
        if (amountOf(q.value(1)) > amountOf(q.value(0)))
            throw BillRefusal(message.arg(goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString())));
    }
}

// The %1 is left in place here; checkReturnedRows fills in the goods name once it has found the
// offending line.
QString TradeLedger::overReturnMessage() const
{
    return m_side.sales ? tr("商品\"%1\"的退货数量超过了订单已出库未退货的数量！")
                        : tr("商品\"%1\"的退货数量超过了订单已入库未退货的数量！");
}

// Selects the done quantity first and the returned quantity second, as checkReturnedRows expects.
QString TradeLedger::orderLinesSql() const
{
    return QStringLiteral("SELECT %1, ReturnQty FROM %2 WHERE OrderNo = :o AND SerialNo = :s")
        .arg(m_side.doneQty, m_side.orderLines());
}

void TradeLedger::checkReturnedLines(const DataSet &lines, const QString &refColumn)
{
    checkReturnedRows(lines, refColumn, QStringLiteral("OrderSerialNo"), orderLinesSql(), overReturnMessage());
}

// The check needs two hops: the stock line names a line of the return, and that line names the
// order line through RelateOrderNo and OrderSerialNo. The join follows both, so the totals
// compared are the order's and not the return's.
void TradeLedger::checkReturnedLinesFromReOrder(const DataSet &lines)
{
    checkReturnedRows(lines, QStringLiteral("RelatedOrderNo"), QStringLiteral("OrderSerialNo"),
                      QStringLiteral("SELECT d.%1, d.ReturnQty FROM %2 r, %3 d "
                                     "WHERE r.OrderNo = :o AND r.SerialNo = :s AND d.OrderNo = r.RelateOrderNo "
                                     "AND d.SerialNo = r.OrderSerialNo")
                          .arg(m_side.doneQty, m_side.returnLines(), m_side.orderLines()),
                      overReturnMessage());
}

// For use after a receipt or delivery has been taken back. If 10 were received and 4 returned,
// undoing the receipt leaves 0 done against 4 returned, and the bill is refused. `ownLines` tells
// whether the lines are the order's own or stock lines that point to it.
void TradeLedger::checkStillCoversReturns(const DataSet &lines, bool ownLines, const QString &message)
{
    if (ownLines)
        checkReturnedRows(lines, QStringLiteral("OrderNo"), QStringLiteral("SerialNo"), orderLinesSql(), message);
    else
        checkReturnedRows(lines, QStringLiteral("RelatedOrderNo"), QStringLiteral("OrderSerialNo"), orderLinesSql(), message);
}

// ---------------------------------------------------------------------------
// Balances, generated bills

void TradeLedger::partyAmount(const QString &partyNo, bool advance, bool add, const Decimal &amount)
{
    // `advance` is true for a prepayment and false for the amount of goods; the two are told apart
    // by the routine, not here.
    if (m_side.sales)
        UpdateClientAmount(posting(), partyNo, advance, add ? SignAdd : SignSubtract, amount);
    else
        UpdateSupplierAmount(posting(), partyNo, advance, add ? SignAdd : SignSubtract, amount);
}

void TradeLedger::accountAmount(const QString &accSubjectNo, bool add, const Decimal &amount)
{
    UpdateAccountAmount(posting(), accSubjectNo, add ? SignAdd : SignSubtract, amount);
}

QString TradeLedger::takeNo(const QString &billName)
{
    const QString no = takeBillNo(m_ctx.conn, m_ctx.env, billName);
    // Throwing here stops the posting before a bill could be inserted or linked under an empty
    // number.
    if (no.isEmpty())
        throw BillRefusal(tr("取单号失败！"));
    return no;
}

// Header and lines get the same new number, which is what ties them together. The caller takes
// that number beforehand and stores the link afterwards.
void TradeLedger::insertStockBill(BillRecord &src, const QString &newNo, const QString &memo)
{
    const PostingContext p = posting();
    if (m_side.sales) {
        InsertCKXSCheck(p, *src.master, newNo, memo);
        InsertCKXSCheckDetail(p, *src.detail, newNo);
    } else {
        InsertCKJHCheck(p, *src.master, newNo, memo);
        InsertCKJHCheckDetail(p, *src.detail, newNo);
    }
}

// Callers pass payType 1 when the money settles goods and 2 when it is a prepayment.
void TradeLedger::insertPayment(const BillRecord &src, const QString &newNo, bool add, int payType, const QString &memo)
{
    if (m_side.sales)
        InsertXSReceive(posting(), *src.master, newNo, add ? SignAdd : SignSubtract, payType, memo);
    else
        InsertJHPay(posting(), *src.master, newNo, add ? SignAdd : SignSubtract, payType, memo);
}

// `paidNo` is the number of the stock bill this money pays for. The line is made from the source's
// header, so the source's goods lines play no part.
void TradeLedger::insertPaymentLine(const BillRecord &src, const QString &newNo, bool add, const QString &memo,
                                       const QString &paidNo)
{
    if (m_side.sales)
        InsertXSReceiveDetail(posting(), *src.master, newNo, add ? SignAdd : SignSubtract, memo, paidNo, PaidStockBill);
    else
        InsertJHPayDetail(posting(), *src.master, newNo, add ? SignAdd : SignSubtract, memo, paidNo, PaidStockBill);
}

void TradeLedger::addStockPayAmount(const QString &stockNo, const Decimal &pay, const Decimal &adjust)
{
    if (m_side.sales)
        AddCKXSCheckPayAmount(posting(), stockNo, pay, adjust);
    else
        AddCKJHCheckPayAmount(posting(), stockNo, pay, adjust);
}

// ---------------------------------------------------------------------------
// Field helpers

void TradeLedger::setOrderField(const QString &table, const QString &orderNo, const QString &value,
                                   const QString &column)
{
    // Callers clear a link to a deleted bill by passing an empty value.
    UpdateOrderField(posting(), table, orderNo, value, column);
}

QString TradeLedger::orderField(const QString &table, const QString &column, const QString &orderNo)
{
    return GetOrderField(posting(), table, column, orderNo);
}

bool TradeLedger::isFlagSet(const QString &table, const QString &column, const QString &orderNo)
{
    return IsOrderFlagSet(posting(), table, column, orderNo);
}

// Unlike isFlagSet, this takes the number of the source bill, for callers that know what a bill
// was made from but not its own number.
bool TradeLedger::isBillOrderFlagSet(const QString &table, const QString &column, const QString &sourceNo)
{
    return IsBillOrderFlagSet(posting(), table, column, sourceNo);
}

void TradeLedger::markHasRed(const QString &table, const QString &orderNo)
{
    m_ctx.conn.exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = :o").arg(table), {{QStringLiteral("o"), orderNo}});
}

void TradeLedger::deleteBill(const QString &masterTable, const QString &detailTable, const QString &orderNo)
{
    // A bill that generated nothing has an empty link, and there is then nothing to delete.
    if (orderNo.isEmpty())
        return;
    // Lines go before their header, so no line is left without one between the two statements.
    m_ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(detailTable), {{QStringLiteral("o"), orderNo}});
    m_ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(masterTable), {{QStringLiteral("o"), orderNo}});
}

// The object is built on the first call and lives until the program ends, so rules and ledgers may
// keep a reference to it. The values are positional and must stay in the order TradeSide expects.
// The texts are only marked here; TradeRules translates them when it uses them.
const TradeSide &TradeSide::purchase()
{
    static const TradeSide s{false,
                             QStringLiteral("SupplierNo"),
                             QStringLiteral("JHOrder"),
                             QStringLiteral("JHReOrder"),
                             QStringLiteral("CKJHCheck"),
                             QStringLiteral("JHPay"),
                             QStringLiteral("CKJHCheckOrderNO"),
                             QStringLiteral("JHPayOrderNO"),
                             QStringLiteral("InStoreQty"),
                             ReturnKindPurchase,
                             0,
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "进货订单"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "进货退回单"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "进货入库单"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "的<预付>方式"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "进货收货的<结款>方式"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "进货进货退回的<结款>方式"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "进货退回的<结款>方式")};
    return s;
}

// Mirrors purchase() position by position, with deliveries counted in OutStoreQty and the code
// base at 2, so that sale codes do not overlap the purchase codes 0 and 1.
const TradeSide &TradeSide::sale()
{
    static const TradeSide s{true,
                             QStringLiteral("ClientNo"),
                             QStringLiteral("XSOrder"),
                             QStringLiteral("XSReOrder"),
                             QStringLiteral("CKXSCheck"),
                             QStringLiteral("XSReceive"),
                             QStringLiteral("CKXSCheckOrderNo"),
                             QStringLiteral("XSReceiveOrderNo"),
                             QStringLiteral("OutStoreQty"),
                             ReturnKindSale,
                             2,
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "销售订单"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "销售退回单"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "销售出库单"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "的<预收>方式"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "销售出货的<结款>方式"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "销售退回的<结款>方式"),
                             QT_TRANSLATE_NOOP("tolvex::bills::TradeRules", "销售退回的<结款>方式")};
    return s;
}

} // namespace tolvex::bills
