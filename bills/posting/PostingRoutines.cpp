/*
 * Turns bills into their posted effects: stock movements, stock and money documents, partner and
 * account balances, paid amounts and order progress. The exported routines are mostly thin
 * wrappers around the helpers in posting_detail and the unnamed namespace, with a side, kind or
 * sign flag choosing tables, columns and direction. Stock lines go through postLinesToStore, which
 * collects the movements, posts them in one transaction and, under the layered costing methods,
 * hands the moved values to WriteLineCosts. A document's header must be inserted before its lines,
 * because the line routine totals back into it. Refusals and wrong flags are thrown as Error,
 * while PostHeaderGoods and CheckBelowCostPrice report through their results.
 */
#include "bills/posting/PostingRoutines.h"

#include "foundation/reports/PrintService.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>

#include <utility>

namespace tolvex {

namespace posting_detail {

// These are free functions without a class of their own, so the translation context is given by
// name. Changing that name or a source text detaches the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("PostingRoutines", text);
}

// Value of a field on a visible row; null when the set has no such field.
QVariant cell(const DataSet &ds, int row, const QString &field)
{
    const int i = ds.fieldIndex(field);
    return i < 0 ? QVariant() : ds.valueAt(row, i);
}

// A missing field and a null value both read as empty text. The line loops lean on this: a set
// without GoodsNo has each of its rows skipped as a row without goods.
QString text(const DataSet &ds, int row, const QString &field)
{
    return cell(ds, row, field).toString();
}

Decimal number(const DataSet &ds, int row, const QString &field)
{
    return Decimal::fromVariant(cell(ds, row, field));
}

// The master's current row.
int masterRow(const DataSet &master)
{
    // An empty master is a mistake of the calling code, hence Internal and not Refused. A set that
    // has rows but no current one is read at row 0.
    if (master.isEmpty())
        throw Error(ErrorKind::Internal, tr("单据主表没有数据"));
    return master.row() >= 0 ? master.row() : 0;
}

// A flag other than SignSubtract counts as adding, so a stray value would post with the wrong
// direction unnoticed. That is why the callers run requireSign before they come here.
Decimal signedAmount(int signFlag, const Decimal &amount)
{
    return signFlag == SignSubtract ? -amount : amount;
}

// Called ahead of the first statement of a routine, so that a wrong flag stops it before anything
// is written.
void requireSign(int signFlag)
{
    if (signFlag != SignAdd && signFlag != SignSubtract)
        throw Error(ErrorKind::Internal, tr("加减标志只能为 0 或 1，收到 %1").arg(signFlag));
}

// Midnight of the server's day: check dates are stored without a time, and the workstation's clock
// has no part in them.
QDateTime serverDate(Connection &conn)
{
    return QDateTime(GetServerTime(conn).date(), QTime(0, 0));
}

using Columns = QList<std::pair<QString, QVariant>>;

// Builds one INSERT with numbered placeholders: the columns OrderNo and Memo give "(OrderNo, Memo)
// VALUES (:v0, :v1)" with v0 and v1 bound. Only the values are bound. The table and column names
// become part of the statement text, so they have to be names fixed in the code.
void insertRow(Connection &conn, const QString &table, const Columns &columns)
{
    QStringList names;
    QStringList holders;
    QVariantMap params;
    for (int i = 0; i < columns.size(); ++i) {
        names << columns.at(i).first;
        const QString holder = QStringLiteral("v%1").arg(i);
        holders << QLatin1Char(':') + holder;
        params.insert(holder, columns.at(i).second);
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", "))),
              params);
}

// Adds the named source fields the source has, under the same names.
void copyIfPresent(Columns &out, const DataSet &src, int row, const QStringList &fields)
{
    // Presence is tested in the source only, so the target table needs a column for each listed
    // field the source may have. Nothing looks for columns already in the list either: a field
    // that is also among the fixed columns would be named twice and the INSERT would fail.
    for (const QString &f : fields)
        if (src.hasField(f))
            out.append({f, src.valueAt(row, src.fieldIndex(f))});
}

// The cost as it stands on the goods at this moment, read anew on each call. Later changes of the
// goods' cost do not alter what was already copied to a bill line.
Decimal goodsCost(Connection &conn, const QString &goodsNo)
{
    return Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                            {{QStringLiteral("g"), goodsNo}}));
}

// Adds to a balance column of one row; the row must exist.
void addToBalance(Connection &conn, const QString &table, const QString &keyColumn, const QString &key,
                  const QString &column, const Decimal &delta, const QString &missing)
{
    // The sum is formed in the statement itself, so a change made by another user between a read
    // and a write cannot be lost. A balance that is still NULL counts as 0: NULL plus 12.5 becomes
    // 12.5.
    const int n = conn.execUpdate(QStringLiteral("UPDATE %1 SET %2 = ROUND(COALESCE(%2, 0) + :d, 4) WHERE %3 = :k")
                                      .arg(table, column, keyColumn),
                                  {{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("k"), key}});
    // The row count doubles as the existence check, which saves a separate SELECT. The text in
    // missing must carry a %1 for the key.
    if (n != 1)
        throw Error(ErrorKind::Refused, missing.arg(key));
}

// Chooses the table family in the two stock bill routines: Purchase writes CKJHCheck with
// SupplierNo and BuyAmount, Sale writes CKXSCheck with ClientNo and SaleAmount.
enum class StockSide { Purchase, Sale };

// Both sides share one column list and differ only in the table, the partner, the return window
// and the source of CKAmount. Returns have no table of their own: they go into the same one and
// are told apart by InOutTypeNo.
void insertStockBill(const PostingContext &ctx, StockSide side, const DataSet &src, const QString &newOrderNo,
                     const QString &memo)
{
    const int r = masterRow(src);
    const bool purchase = side == StockSide::Purchase;
    const QString returnWindow = purchase ? QStringLiteral("frmBuyReturnOrder") : QStringLiteral("frmSaleReturnOrder");
    const QString partner = purchase ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo");
    // The bill is born checked, with CheckFlag 1 and the current user and day. InOutTypeNo is 2
    // only when the module is the return window of this very side, otherwise 1. BillOrderNo keeps
    // the source bill's number, which is what IsBillOrderFlagSet searches by. Amount and CKAmount
    // are taken from the source master for now, and insertStockBillLines replaces them with the
    // sums of the lines.
    Columns c{{QStringLiteral("OrderNo"), newOrderNo},
              {QStringLiteral("OrderDate"), cell(src, r, QStringLiteral("OrderDate"))},
              {partner, cell(src, r, partner)},
              {QStringLiteral("StoreNo"), cell(src, r, QStringLiteral("StoreNo"))},
              {QStringLiteral("InOutTypeNo"), ctx.moduleNo.compare(returnWindow, Qt::CaseInsensitive) == 0 ? 2 : 1},
              {QStringLiteral("BillOrderNo"), cell(src, r, QStringLiteral("OrderNo"))},
              {QStringLiteral("DepartmentNo"), cell(src, r, QStringLiteral("DepartmentNo"))},
              {QStringLiteral("EmployeeNo"), cell(src, r, QStringLiteral("EmployeeNo"))},
              {QStringLiteral("Operator"), cell(src, r, QStringLiteral("Operator"))},
              {QStringLiteral("PayAmount"), Decimal().toVariant()},
              {QStringLiteral("Amount"), number(src, r, QStringLiteral("Amount")).toVariant()},
              {QStringLiteral("CKAmount"),
               number(src, r, purchase ? QStringLiteral("BuyAmount") : QStringLiteral("CKAmount")).toVariant()},
              {QStringLiteral("PatchAmount"), Decimal().toVariant()},
              {QStringLiteral("CheckFlag"), 1},
              {QStringLiteral("CheckDate"), serverDate(ctx.conn)},
              {QStringLiteral("CheckMan"), ctx.userName},
              {QStringLiteral("RePayType"), cell(src, r, QStringLiteral("RePayType"))},
              {QStringLiteral("RecordCount"), cell(src, r, QStringLiteral("RecordCount"))},
              {QStringLiteral("Memo"), memo},
              {QStringLiteral("RedFlag"), cell(src, r, QStringLiteral("RedFlag"))},
              {QStringLiteral("RedDate"), cell(src, r, QStringLiteral("RedDate"))},
              {QStringLiteral("RedMan"), cell(src, r, QStringLiteral("RedMan"))},
              {QStringLiteral("CollateType"), cell(src, r, QStringLiteral("SettleTypeFlag")).toInt() == 3 ? 1 : 0}};
    copyIfPresent(c, src, r,
                  {purchase ? QStringLiteral("SupplierName") : QStringLiteral("ClientName"), QStringLiteral("StoreName"),
                   QStringLiteral("DepartmentName"), QStringLiteral("EmployeeName"), QStringLiteral("RePayName")});
    // The table chosen here must match the one insertStockBillLines derives from the same side,
    // since that routine updates this row by its OrderNo.
    insertRow(ctx.conn, purchase ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck"), c);
}

void insertStockBillLines(const PostingContext &ctx, StockSide side, DataSet &src, const QString &newOrderNo)
{
    const bool purchase = side == StockSide::Purchase;
    const QString master = purchase ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck");
    const QString amountColumn = purchase ? QStringLiteral("BuyAmount") : QStringLiteral("SaleAmount");
    // A sale, a sales return and a purchase return move goods at the cost kept on the goods. Only
    // a plain purchase brings its own cost, the price on its line.
    const bool costFromGoods = !purchase || ctx.moduleNo.compare(QStringLiteral("frmBuyReturnOrder"), Qt::CaseInsensitive) == 0;
    const bool hasSerial = src.hasField(QStringLiteral("SerialNo"));
    // Counts the lines really written, not the rows passed. It numbers the lines when the source
    // has no SerialNo: the rows goods, blank, goods become 1 and 2.
    int written = 0;
    for (int r = 0; r < src.recordCount(); ++r) {
        const QString goodsNo = text(src, r, QStringLiteral("GoodsNo"));
        if (goodsNo.isEmpty())
            continue;
        ++written;
        const Decimal qty = number(src, r, QStringLiteral("Quantity"));
        Decimal ckPrice;
        Decimal ckAmount;
        if (costFromGoods) {
            ckPrice = goodsCost(ctx.conn, goodsNo);
            ckAmount = qty * ckPrice;
        } else {
            // The line amount is copied and not recomputed as quantity times price, so the stock
            // value equals the billed amount to the last digit, including a total the user typed.
            ckPrice = number(src, r, QStringLiteral("Price"));
            ckAmount = number(src, r, amountColumn);
        }
        // The same number goes into SerialNo and OrderSerialNo. Together with RelatedOrderNo it
        // leads from the stock line back to its source line, the pair UpdateJXOrderFinish follows
        // in the RefRelatedLine mode.
        const QVariant serial = hasSerial ? cell(src, r, QStringLiteral("SerialNo")) : QVariant(written);
        Columns c{{QStringLiteral("OrderNo"), newOrderNo},
                  {QStringLiteral("SerialNo"), serial},
                  {QStringLiteral("GoodsNo"), goodsNo},
                  {QStringLiteral("Quantity"), qty.toVariant()},
                  {QStringLiteral("OrigPrice"), cell(src, r, QStringLiteral("OrigPrice"))},
                  {QStringLiteral("Price"), cell(src, r, QStringLiteral("Price"))},
                  {QStringLiteral("DisCount"), cell(src, r, QStringLiteral("DisCount"))},
                  {amountColumn, cell(src, r, amountColumn)},
                  {QStringLiteral("TaxRate"), cell(src, r, QStringLiteral("TaxRate"))},
                  {QStringLiteral("TaxAmount"), cell(src, r, QStringLiteral("TaxAmount"))},
                  {QStringLiteral("Amount"), cell(src, r, QStringLiteral("Amount"))},
                  {QStringLiteral("CKPrice"), ckPrice.toVariant()},
                  {QStringLiteral("CKAmount"), ckAmount.toVariant()},
                  {QStringLiteral("PatchPrice"), Decimal().toVariant()},
                  {QStringLiteral("PatchAmount"), Decimal().toVariant()},
                  {QStringLiteral("Unit"), cell(src, r, QStringLiteral("Unit"))},
                  {QStringLiteral("MixUnit"), cell(src, r, QStringLiteral("MixUnit"))},
                  {QStringLiteral("UnitRate"), cell(src, r, QStringLiteral("UnitRate"))},
                  {QStringLiteral("RelatedOrderNo"), cell(src, r, QStringLiteral("OrderNo"))},
                  {QStringLiteral("OrderSerialNo"), serial},
                  {QStringLiteral("Memo"), cell(src, r, QStringLiteral("Memo"))}};
        copyIfPresent(c, src, r,
                      {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("BarCode"),
                       QStringLiteral("Model"), QStringLiteral("BaseUnit"), QStringLiteral("SmallUnit"),
                       QStringLiteral("SmallUnitQty"), QStringLiteral("BigUnit"), QStringLiteral("BigUnitQty"),
                       QStringLiteral("ProduceArea"), QStringLiteral("ProduceName"), QStringLiteral("UnitPrice"),
                       QStringLiteral("UnitQuantity")});
        insertRow(ctx.conn, master + QStringLiteral("Detail"), c);
    }
    // Replaces the header totals by the sums of the lines just written, so the header has to exist
    // by now. Over no lines at all SUM gives NULL, so a bill without goods ends with both totals
    // NULL. The number is bound under three names, one for each place it is used.
    ctx.conn.exec(QStringLiteral("UPDATE %1 SET "
                                 "CKAmount = (SELECT SUM(COALESCE(d.CKAmount, 0)) FROM %1Detail d WHERE d.OrderNo = :o1), "
                                 "Amount = (SELECT SUM(d.Amount) FROM %1Detail d WHERE d.OrderNo = :o2) "
                                 "WHERE OrderNo = :o3")
                      .arg(master),
                  {{QStringLiteral("o1"), newOrderNo}, {QStringLiteral("o2"), newOrderNo},
                   {QStringLiteral("o3"), newOrderNo}});
}

// Payment works on JHPay, CKJHCheck and JHExpense with the supplier, Receipt on XSReceive,
// CKXSCheck and XSExpense with the client.
enum class MoneySide { Payment, Receipt };

// Writes a money document that is already checked and belongs to one source bill. The sign is
// applied to the stored Amount: a master Amount of 100 with SignSubtract is stored as -100, so a
// return needs no separate table.
void insertMoneyBill(const PostingContext &ctx, MoneySide side, const DataSet &src, const QString &newOrderNo,
                     int signFlag, int payType, const QString &memo)
{
    requireSign(signFlag);
    const int r = masterRow(src);
    const bool payment = side == MoneySide::Payment;
    const QString partner = payment ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo");
    // Type 2 takes its money from PreAmount, the other types from Amount. insertMoneyLine does not
    // know the type and reads Amount in each case.
    const Decimal amount = number(src, r, payType == 2 ? QStringLiteral("PreAmount") : QStringLiteral("Amount"));
    Columns c{{QStringLiteral("OrderNo"), newOrderNo},
              {QStringLiteral("OrderDate"), cell(src, r, QStringLiteral("OrderDate"))},
              {partner, cell(src, r, partner)},
              {QStringLiteral("DepartmentNo"), cell(src, r, QStringLiteral("DepartmentNo"))},
              {QStringLiteral("EmployeeNo"), cell(src, r, QStringLiteral("EmployeeNo"))},
              {QStringLiteral("Operator"), cell(src, r, QStringLiteral("Operator"))},
              {QStringLiteral("PayType"), payType},
              {QStringLiteral("RePayType"), cell(src, r, QStringLiteral("RePayType"))},
              {QStringLiteral("CheckFlag"), 1},
              {QStringLiteral("CheckMan"), ctx.userName},
              {QStringLiteral("CheckDate"), serverDate(ctx.conn)},
              {QStringLiteral("LastAmount"), Decimal().toVariant()},
              {QStringLiteral("Amount"), signedAmount(signFlag, amount).toVariant()},
              {QStringLiteral("RecordCount"), 1},
              {QStringLiteral("Memo"), memo},
              {QStringLiteral("RedFlag"), cell(src, r, QStringLiteral("RedFlag"))},
              {QStringLiteral("RedDate"), cell(src, r, QStringLiteral("RedDate"))},
              {QStringLiteral("RedMan"), cell(src, r, QStringLiteral("RedMan"))},
              {QStringLiteral("BillOrderNo"), cell(src, r, QStringLiteral("OrderNo"))}};
    copyIfPresent(c, src, r,
                  {payment ? QStringLiteral("SupplierName") : QStringLiteral("ClientName"),
                   QStringLiteral("DepartmentName"), QStringLiteral("EmployeeName"), QStringLiteral("RePayName")});
    insertRow(ctx.conn, payment ? QStringLiteral("JHPay") : QStringLiteral("XSReceive"), c);
}

// Writes the single settlement line of a money document, always with SerialNo 1, naming the bill
// it settles in PayOrderNo. It does not touch the settled bill: PayAmount there is raised by
// addPayAmount or SetExpensePayAmount.
void insertMoneyLine(const PostingContext &ctx, MoneySide side, const DataSet &src, const QString &newOrderNo,
                     int signFlag, const QString &memo, const QString &paidOrderNo, int tableType)
{
    requireSign(signFlag);
    const bool payment = side == MoneySide::Payment;
    const QString stockBill = payment ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck");
    const QString expenseBill = payment ? QStringLiteral("JHExpense") : QStringLiteral("XSExpense");
    // 0 asks for the type to be found by the number. The stock bill is tried first, so a number
    // present in both tables settles the stock bill. A type given by the caller skips this search,
    // and whether the bill exists is then not checked here.
    if (tableType == 0) {
        auto exists = [&](const QString &table) {
            return ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OrderNo = :o").arg(table),
                                   {{QStringLiteral("o"), paidOrderNo}}).toLongLong() > 0;
        };
        if (exists(stockBill))
            tableType = PaidStockBill;
        else if (exists(expenseBill))
            tableType = PaidExpenseBill;
        else
            throw Error(ErrorKind::Refused, tr("找不到被结算的单据%1").arg(paidOrderNo));
    }
    // Catches a wrong type handed in by the caller, as the search above yields only the two
    // allowed values.
    if (tableType != PaidStockBill && tableType != PaidExpenseBill)
        throw Error(ErrorKind::Internal, tr("结算单据类型只能为 1 或 2，收到 %1").arg(tableType));
    // The whole amount is settled and nothing adjusted, which keeps the rule of payment lines that
    // Amount is NowCollated plus Adjust: -100 = -100 + 0.
    const Decimal collated = signedAmount(signFlag, number(src, masterRow(src), QStringLiteral("Amount")));
    insertRow(ctx.conn, payment ? QStringLiteral("JHPayDetail") : QStringLiteral("XSReceiveDetail"),
              {{QStringLiteral("OrderNo"), newOrderNo},
               {QStringLiteral("SerialNo"), 1},
               {QStringLiteral("PayOrderNo"), paidOrderNo},
               {QStringLiteral("NowCollated"), collated.toVariant()},
               {QStringLiteral("Adjust"), Decimal().toVariant()},
               {QStringLiteral("Amount"), collated.toVariant()},
               {QStringLiteral("Memo"), memo},
               {QStringLiteral("TableType"), tableType}});
}

// Adds to what earlier payments left, so a bill can be settled in several parts. Negative figures
// take a payment back. Money paid and money adjusted stay in separate columns.
void addPayAmount(Connection &conn, const QString &table, const QString &orderNo, const Decimal &paid,
                  const Decimal &adjust)
{
    const int n = conn.execUpdate(
        QStringLiteral("UPDATE %1 SET PayAmount = ROUND(COALESCE(PayAmount, 0) + :p, 4), "
                       "AdjustAmount = ROUND(COALESCE(AdjustAmount, 0) + :a, 4) WHERE OrderNo = :o")
            .arg(table),
        {{QStringLiteral("p"), paid.toVariant()}, {QStringLiteral("a"), adjust.toVariant()},
         {QStringLiteral("o"), orderNo}});
    // A paid bill that cannot be found must stop the posting, or the money document would settle
    // something that is not there.
    if (n != 1)
        throw Error(ErrorKind::Refused, tr("找不到被结算的单据%1").arg(orderNo));
}

// Spreads a payment document over the bills its lines name. The lines are updated one after
// another, and a refusal at a later line does not undo the earlier ones by itself, so the caller
// needs a transaction around the call.
void addPayLines(const PostingContext &ctx, MoneySide side, DataSet &detail, int signFlag)
{
    requireSign(signFlag);
    const bool payment = side == MoneySide::Payment;
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString paid = text(detail, r, QStringLiteral("PayOrderNo"));
        if (paid.isEmpty())
            continue;
        // A missing or empty TableType gives 0, which matches neither type and is refused below.
        // The message shows the raw text of the column, since the number alone would hide what was
        // stored.
        const int type = cell(detail, r, QStringLiteral("TableType")).toInt();
        QString table;
        if (type == PaidStockBill)
            table = payment ? QStringLiteral("CKJHCheck") : QStringLiteral("CKXSCheck");
        else if (type == PaidExpenseBill)
            table = payment ? QStringLiteral("JHExpense") : QStringLiteral("XSExpense");
        else
            throw Error(ErrorKind::Refused,
                        tr("结算明细的单据类型不正确（单据%1，类型%2）").arg(paid, cell(detail, r, QStringLiteral("TableType")).toString()));
        addPayAmount(ctx.conn, table, paid,
                     signedAmount(signFlag, number(detail, r, QStringLiteral("NowCollated"))),
                     signedAmount(signFlag, number(detail, r, QStringLiteral("Adjust"))));
    }
}

// addReturnQty takes the sales table for whatever is not a purchase, so a wrong kind has to be
// stopped before it gets there.
void requireKind(int kind)
{
    if (kind != ReturnKindPurchase && kind != ReturnKindSale)
        throw Error(ErrorKind::Internal, tr("退货类别只能为 1 或 2，收到 %1").arg(kind));
}

// Raises or lowers the returned quantity of one order line, found by order and serial number.
// Unlike addPayAmount it does not look at the row count: an order line that no longer exists is
// passed over without an error.
void addReturnQty(Connection &conn, int kind, const QString &orderNo, const QVariant &serialNo, const Decimal &delta)
{
    conn.exec(QStringLiteral("UPDATE %1 SET ReturnQty = ROUND(COALESCE(ReturnQty, 0) + :d, 4) WHERE OrderNo = :o AND SerialNo = :s")
                  .arg(kind == ReturnKindPurchase ? QStringLiteral("JHOrderDetail") : QStringLiteral("XSOrderDetail")),
              {{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("o"), orderNo},
               {QStringLiteral("s"), serialNo}});
}

} // namespace posting_detail

using namespace posting_detail;

// Copies the user and the two stock options at this moment, so a later change in the session does
// not reach a context already made. The bill reference, the value table and the undoing mark are
// not set here. A caller who wants layered costing must fill in the bill table, because
// postLinesToStore stays off the layers without it.
PostingContext PostingContext::fromSession(Connection &connection, const QString &moduleNo)
{
    PostingContext ctx(connection);
    const Session &s = session();
    ctx.moduleNo = moduleNo;
    ctx.userName = s.strUserName;
    ctx.minusStorage = s.blnMinusStorage;
    ctx.underCostSale = s.blnUnderCostSale;
    return ctx;
}

void UpdateCostPrice(const PostingContext &ctx, const QString &goodsNo, int inOutFlag, const Decimal &price,
                     const Decimal &qty)
{
    // The called routine takes quantity before price, the reverse of this signature. Both are
    // Decimal, so swapped arguments would still compile.
    P_UpdateCostPrice(ctx.conn, goodsNo, qty, price, inOutFlag);
}

InOutCurrStockResult InOutCurrStock(const PostingContext &ctx, const QString &goodsNo, const QString &storeNo,
                                    const Decimal &qty, int negInFlag, int inOutFlag)
{
    // A bill's header goods (a product) is line 0 of its bill in the layers' journal.
    const QString ref = ctx.billTable.isEmpty() ? QString() : ctx.billTable + QLatin1Char(':') + ctx.billNo + QStringLiteral(":0");
    // Without a bill table the reference is empty and the movement is tied to no bill.
    return P_InOutCurrStock(ctx.conn, goodsNo, storeNo, qty, negInFlag, inOutFlag, ref, ctx.undoing);
}

InOutCurrStockResult PostHeaderGoods(const PostingContext &ctx, const QString &goodsNo, const QString &storeNo,
                                     const Decimal &qty, int negInFlag, int inOutFlag, const Decimal &price,
                                     const std::optional<Decimal> &value)
{
    // The layered methods need price, value, reference and undoing mark in one movement, so they
    // bypass the two older routines. With the other methods the cost price is updated first and
    // the stock moved after it, and the given value is not used.
    const CostingMethod method = CurrentCostingMethod();
    if (method != CostingMethod::FirstInFirstOut && method != CostingMethod::LastInFirstOut) {
        UpdateCostPrice(ctx, goodsNo, inOutFlag, price, qty);
        return InOutCurrStock(ctx, goodsNo, storeNo, qty, negInFlag, inOutFlag);
    }
    StockMovement m;
    m.goodsNo = goodsNo;
    m.storeNo = storeNo;
    m.quantity = qty;
    m.inOutFlag = inOutFlag;
    m.price = price;
    m.value = value;
    m.ref = ctx.billTable.isEmpty() ? QString() : ctx.billTable + QLatin1Char(':') + ctx.billNo + QStringLiteral(":0");
    m.undoes = ctx.undoing;
    const StockPostingResult r = PostStockMovements(ctx.conn, {m}, negInFlag);
    InOutCurrStockResult out;
    // refused holds the index of the stopped movement and is negative when all went through. It is
    // passed on as ReturnMsg 1 with the stock in ReturnQty and no exception, so the caller has to
    // test ReturnMsg.
    if (r.refused >= 0) {
        out.ReturnMsg = 1;
        out.ReturnQty = r.stock;
    } else if (!r.values.isEmpty()) {
        out.Value = r.values.first();
    }
    return out;
}

// Handed to postLinesToStore as a function pointer, so its signature has to stay the same as that
// of NegativeMoveStockMessage. The text is joined from separately translated pieces, and the
// blanks at their edges belong to the keys.
QString NegativeStockMessage(const QString &goodsName, const Decimal &stock)
{
    return tr("商品") + QLatin1Char('"') + goodsName + QLatin1Char('"')
         + tr(" 的出库数量可能使库存变为负数！该商品当前库存为") + stock.toString()
         + QStringLiteral("\r\n\r\n") + tr("如果允许负库存，请在帐套参数中设置。");
}

// The wording used by PostMoveStock and PostTransferStock.
QString NegativeMoveStockMessage(const QString &goodsName, const Decimal &stock)
{
    return tr("商品") + QLatin1Char('"') + goodsName + QLatin1Char('"')
         + tr(" 的出库数量可能使库存变为负数！，该商品当前库存为") + stock.toString()
         + QStringLiteral("\r\n\r\n") + tr("如果允许负库存，请在帐套参数中设置。");
}

namespace {

// Whether the table has every one of the columns (asked once per table).
bool tableHasColumns(Connection &conn, const QString &table, const QStringList &columns)
{
    // The list is kept for the life of the program under the table name alone. Connections share
    // it, and a column added to a table already asked for is not noticed until the next start.
    static QMutex mutex;
    static QHash<QString, QStringList> known;
    QStringList has;
    {
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(table);
        if (found != known.cend())
            has = *found;
    }
    // The lock is not held during the query, so a slow database does not block other threads. Two
    // threads may then both ask for the same table, and the later one simply stores its list over
    // the other's. An empty list counts as unknown and is asked for again.
    if (has.isEmpty()) {
        has = conn.columns(table);
        const QMutexLocker lock(&mutex);
        known.insert(table, has);
    }
    for (const QString &c : columns)
        if (!has.contains(c, Qt::CaseInsensitive))
            return false;
    return true;
}

// The reference of a line in the layers' journal: its bill and line.
QString lineRef(const PostingContext &ctx, const DataSet &detail, int row)
{
    // The serial number is preferred because it stays with the line. Without that field the row
    // position plus 1 is used, and such a reference fits only as long as the rows keep their
    // order. Line numbers made this way start at 1, which leaves 0 to the header goods.
    const int serial = detail.fieldIndex(QStringLiteral("SerialNo"));
    const QString line = serial < 0 ? QString::number(row + 1) : detail.valueAt(row, serial).toString();
    return ctx.billTable + QLatin1Char(':') + ctx.billNo + QLatin1Char(':') + line;
}

// The lines' movements into or out of one store, refused as a whole with
// `message` when a line would leave its stock below zero. `values`, when
// given, brings the value of each line's movement into stock (a transfer's
// receiving side) and takes back what each line moved (signed like its
// quantity), by row; rows without goods have none.
void postLinesToStore(const PostingContext &ctx, DataSet &detail, const QString &storeNo, int inOutFlag,
                      int costFlag, QString (*message)(const QString &, const Decimal &),
                      QHash<int, Decimal> *values = nullptr, bool valuesIn = false)
{
    if (detail.isEmpty())
        return;
    // The lines of this window carry their cost in CKPrice, those of the others in Price.
    const bool atCostPrice = ctx.moduleNo.compare(QStringLiteral("frmInitStoreGoods"), Qt::CaseInsensitive) == 0;
    // 1 makes the posting refuse a line that would take the stock below zero, 0 lets it through.
    const int negInFlag = ctx.minusStorage ? 0 : 1;
    const int goodsField = detail.fieldIndex(QStringLiteral("GoodsNo"));
    const int qtyField = detail.fieldIndex(QStringLiteral("Quantity"));
    const int priceField = detail.fieldIndex(atCostPrice ? QStringLiteral("CKPrice") : QStringLiteral("Price"));
    if (goodsField < 0)
        return;
    // Layers are used only under first-in-first-out or last-in-first-out, and only when a bill
    // table is given, since each layer entry is filed under the bill and line.
    const bool layered = ctx.billTable.isEmpty() ? false
                                                 : (CurrentCostingMethod() == CostingMethod::FirstInFirstOut
                                                    || CurrentCostingMethod() == CostingMethod::LastInFirstOut);
    QList<StockMovement> moves;
    // The detail row of each movement. Rows without goods are left out, so the indexes drift
    // apart: with goods in rows 0 and 2, movement 1 belongs to row 2. Results have to be carried
    // back through this list.
    QList<int> rows;
    moves.reserve(detail.recordCount());
    for (int r = 0; r < detail.recordCount(); ++r) {
        StockMovement m;
        m.goodsNo = detail.valueAt(r, goodsField).toString();
        if (m.goodsNo.isEmpty())
            continue;
        m.storeNo = storeNo;
        m.quantity = qtyField < 0 ? Decimal() : Decimal::fromVariant(detail.valueAt(r, qtyField));
        m.inOutFlag = inOutFlag;
        // With another cost flag the movement keeps its default price and the costing decides the
        // value.
        if (costFlag == 1)
            m.price = priceField < 0 ? Decimal() : Decimal::fromVariant(detail.valueAt(r, priceField));
        if (layered) {
            m.ref = lineRef(ctx, detail, r);
            m.undoes = ctx.undoing;
            // Values in the map are signed like the line's quantity, while a movement's value is
            // signed by its effect on the stock. An out line of value 80 is therefore handed over
            // as -80, an in line as 80.
            if (values && valuesIn && values->contains(r))
                m.value = inOutFlag == 0 ? values->value(r) : -values->value(r);
        }
        moves.append(m);
        rows.append(r);
    }
    // One section: a refused line dooms the whole transaction, so nothing of
    // the lines before it remains either.
    Transaction tx(ctx.conn);
    const StockPostingResult res = PostStockMovements(ctx.conn, moves, negInFlag);
    // Thrown before the commit, so no line of the bill stays posted. The result gives only the
    // index of the movement, so the goods' name is looked up for the message.
    if (res.refused >= 0 && negInFlag == 1)
        throw Error(ErrorKind::Refused,
                    message(LookupFieldValue(ctx.conn, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"),
                                                          QStringLiteral("GoodsName"), moves.at(res.refused).goodsNo),
                                         res.stock));
    // Values are used only when there is exactly one per movement, as they are matched by
    // position.
    if (layered && res.values.size() == moves.size()) {
        // The line's value, signed like its quantity.
        QHash<int, Decimal> lineValues;
        // Back to the sign of the quantity: an out line of 5 pieces worth 50 comes back as -50 and
        // is kept as 50. A line with a negative quantity thus has a negative value, and value
        // divided by quantity is a positive price.
        for (int i = 0; i < moves.size(); ++i)
            lineValues.insert(rows.at(i), inOutFlag == 0 ? res.values.at(i) : -res.values.at(i));
        // Filled only when the caller wants the values back. In the other direction the map is the
        // input and stays as it was given.
        if (values && !valuesIn)
            *values = lineValues;
        // What an out line took from the layers, or what came back without a
        // price, is its cost on the bill.
        if (!ctx.valueTable.isEmpty() && (inOutFlag == 1 || costFlag == 0))
            WriteLineCosts(ctx, detail, lineValues);
    }
    // The costs are written before this point, so movements and bill costs are stored together or
    // not at all.
    tx.commit();
}

} // namespace

// Writes the values found by the costing onto the bill's lines, then brings the header total in
// line. The map is keyed by the row in detail, so the set must not be sorted or filtered between
// posting and this call.
void WriteLineCosts(const PostingContext &ctx, const DataSet &detail, const QHash<int, Decimal> &lineValues)
{
    if (ctx.valueTable.isEmpty() || ctx.valueOrderNo.isEmpty() || lineValues.isEmpty())
        return;
    const QString lines = ctx.valueTable + QStringLiteral("Detail");
    // Not each bill has cost columns. Without them there is nowhere to write, which is no error.
    if (!tableHasColumns(ctx.conn, lines, {QStringLiteral("CKPrice"), QStringLiteral("CKAmount"), QStringLiteral("SerialNo")}))
        return;
    const int serial = detail.fieldIndex(QStringLiteral("SerialNo"));
    const int qty = detail.fieldIndex(QStringLiteral("Quantity"));
    if (serial < 0 || qty < 0)
        return;
    for (auto it = lineValues.cbegin(); it != lineValues.cend(); ++it) {
        const Decimal q = Decimal::fromVariant(detail.valueAt(it.key(), qty));
        // Value and quantity have the same sign, so a return of -4 worth -50 gives 12.5, just as 4
        // worth 50 does. A quantity of 0 gets a price of 0 instead of a division, while its value
        // is still written as CKAmount.
        const Decimal price = q.isZero() ? Decimal() : Decimal::div(it.value(), q);
        // The statement text is the same for each line, so the prepared one can be used again. The
        // values are matched by position and must stay in the order of the question marks. finish
        // releases the result before the next round.
        ctx.conn.execCachedPositional(QStringLiteral("UPDATE %1 SET CKAmount = ?, CKPrice = ? WHERE OrderNo = ? AND SerialNo = ?")
                                          .arg(lines),
                                      {it.value().toVariant(), price.toVariant(), ctx.valueOrderNo,
                                       detail.valueAt(it.key(), serial)})
            .finish();
    }
    // Summed from the table and not from the map, so lines not moved this time still count. This
    // must follow the line updates.
    if (tableHasColumns(ctx.conn, ctx.valueTable, {QStringLiteral("CKAmount")}))
        ctx.conn.execCachedPositional(QStringLiteral("UPDATE %1 SET CKAmount = (SELECT SUM(COALESCE(d.CKAmount, 0)) FROM %2 d "
                                                     "WHERE d.OrderNo = ?) WHERE OrderNo = ?")
                                          .arg(ctx.valueTable, lines),
                                      {ctx.valueOrderNo, ctx.valueOrderNo})
            .finish();
}

void PostDetailStock(const PostingContext &ctx, DataSet &detail, const QString &storeNo, int inOutFlag, int costFlag)
{
    postLinesToStore(ctx, detail, storeNo, inOutFlag, costFlag, &NegativeStockMessage);
}

// For windows whose store stands in a master column other than StoreNo. The column is read from
// the master's current row, and an empty master throws.
void PostMoveStock(const PostingContext &ctx, const DataSet &master, DataSet &detail, int inOutFlag,
                   const QString &storeColumn, int costFlag)
{
    postLinesToStore(ctx, detail, text(master, masterRow(master), storeColumn), inOutFlag, costFlag,
                     &NegativeMoveStockMessage);
}

// Moves goods from OutStoreNo to InStoreNo, or back when opposite is set. Each store is posted by
// its own call with its own section, so the two halves hold together only inside a transaction of
// the caller.
void PostTransferStock(const PostingContext &ctx, const DataSet &master, DataSet &detail, bool opposite)
{
    const QString in = QStringLiteral("InStoreNo");
    const QString out = QStringLiteral("OutStoreNo");
    // The two kinds of costing need opposite orders. With layers the giving store must go first,
    // because the receiving one enters the goods at a value that is known only after they have
    // left.
    const bool layered = CurrentCostingMethod() == CostingMethod::FirstInFirstOut
                         || CurrentCostingMethod() == CostingMethod::LastInFirstOut;
    if (!layered) {
        // The receiving store first, whichever way.
        PostMoveStock(ctx, master, detail, opposite ? 1 : 0, in, 0);
        PostMoveStock(ctx, master, detail, opposite ? 0 : 1, out, 0);
        return;
    }
    // The goods leave one store's layers and enter the other's at the value
    // they left with.
    const int r = masterRow(master);
    // Carries the values between the two postings: goods that leave worth 80 are kept as 80 and
    // enter the other store at 80, so a transfer neither creates nor loses value. The first call
    // fills the map, the second only reads it.
    QHash<int, Decimal> values;
    postLinesToStore(ctx, detail, text(master, r, opposite ? in : out), 1, 0, &NegativeMoveStockMessage, &values, false);
    // The giving side has already written its costs to the bill. With the value table cleared the
    // receiving side leaves them alone. The bill reference stays, so both movements carry the same
    // one and differ by store.
    PostingContext receiving = ctx;
    receiving.valueTable.clear();
    postLinesToStore(receiving, detail, text(master, r, opposite ? out : in), 0, 0, &NegativeMoveStockMessage, &values,
                     true);
}

// Posts the lines at values set beforehand, keyed by row and signed like the quantity, the form
// SharedByLineCost returns. They take effect only under layered costing, and a row missing from
// the map is posted without a value.
void PostDetailStockAtValues(const PostingContext &ctx, const DataSet &master, DataSet &detail, int inOutFlag,
                             QHash<int, Decimal> values)
{
    postLinesToStore(ctx, detail, text(master, masterRow(master), QStringLiteral("StoreNo")), inOutFlag, 0,
                     &NegativeStockMessage, &values, true);
}

// Divides a value over the lines with goods in proportion to their cost amounts, and by quantity
// when no line has a cost. The shares add up to exactly the given value, so nothing is lost to
// rounding. Without any goods line the result is empty.
QHash<int, Decimal> SharedByLineCost(const DataSet &detail, const Decimal &value)
{
    QHash<int, Decimal> out;
    QList<int> rows;
    Decimal weights;
    const int goods = detail.fieldIndex(QStringLiteral("GoodsNo"));
    const int amount = detail.fieldIndex(QStringLiteral("CKAmount"));
    const int qty = detail.fieldIndex(QStringLiteral("Quantity"));
    // Absolute weights keep negative lines from cancelling positive ones: 10 and -10 weigh 20
    // together, not 0. A missing column weighs nothing.
    const auto weightOf = [&](int r, bool byQty) {
        const int f = byQty ? qty : amount;
        return f < 0 ? Decimal() : Decimal::fromVariant(detail.valueAt(r, f)).abs();
    };
    for (int r = 0; goods >= 0 && r < detail.recordCount(); ++r)
        if (!detail.valueAt(r, goods).toString().isEmpty()) {
            rows << r;
            weights += weightOf(r, false);
        }
    // Because the weights are absolute, a sum of zero means that each single amount is zero. The
    // sum can then be built up again from the quantities without a reset.
    const bool byQty = weights.isZero();
    if (byQty)
        for (int r : rows)
            weights += weightOf(r, true);
    Decimal given;
    for (int i = 0; i < rows.size(); ++i) {
        // The last line takes what is left, which absorbs the rounding of the shares before it.
        // With 100 over the weights 30 and 10 the first gets 75 and the last 100 - 75 = 25. A
        // single line takes everything without a division.
        const Decimal share = i + 1 == rows.size() ? value - given
                                                   : ShareOfValue(value, weightOf(rows.at(i), byQty), weights);
        out.insert(rows.at(i), share);
        given += share;
    }
    return out;
}

void PostDetailStock(const PostingContext &ctx, const DataSet &master, DataSet &detail, int inOutFlag, int costFlag)
{
    PostDetailStock(ctx, detail, text(master, masterRow(master), QStringLiteral("StoreNo")), inOutFlag, costFlag);
}

// Reports the quantity of each goods line to the order it fulfils. RefRelatedLine follows the
// line's link to another order, RefOwnLine takes the lines as the order's own. The two remaining
// flags are passed on unchecked.
void UpdateJXOrderFinish(const PostingContext &ctx, DataSet &detail, int addFlag, int refMode, int jxFlag)
{
    if (refMode != RefRelatedLine && refMode != RefOwnLine)
        throw Error(ErrorKind::Internal, tr("引用方式只能为 1 或 2，收到 %1").arg(refMode));
    const QString orderField = refMode == RefRelatedLine ? QStringLiteral("RelatedOrderNo") : QStringLiteral("OrderNo");
    const QString serialField = refMode == RefRelatedLine ? QStringLiteral("OrderSerialNo") : QStringLiteral("SerialNo");
    // The columns are found once for all lines.
    const int goodsCol = detail.fieldIndex(QStringLiteral("GoodsNo"));
    const int orderCol = detail.fieldIndex(orderField);
    const int serialCol = detail.fieldIndex(serialField);
    const int qtyCol = detail.fieldIndex(QStringLiteral("Quantity"));
    // A missing column reads as null. For GoodsNo this skips each row, for the serial number it
    // gives 0.
    const auto at = [&detail](int r, int col) { return col < 0 ? QVariant() : detail.valueAt(r, col); };
    for (int r = 0; r < detail.recordCount(); ++r) {
        if (at(r, goodsCol).toString().isEmpty())
            continue;
        P_UpdateJXOrderFinishi(ctx.conn, at(r, orderCol).toString(), at(r, serialCol).toInt(),
                               Decimal::fromVariant(at(r, qtyCol)), addFlag, jxFlag);
    }
}

// Lines are chosen by their RelatedOrderNo and not by goods: a line not tied to a manufacturing
// order has nothing to report.
void UpdateManuFinish(const PostingContext &ctx, DataSet &detail, int flag)
{
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString order = text(detail, r, QStringLiteral("RelatedOrderNo"));
        if (order.isEmpty())
            continue;
        // The flag is turned round for the called routine: 1 is passed as 0, and whatever else as
        // 1.
        P_UpdateManuFinishi(ctx.conn, order, cell(detail, r, QStringLiteral("OrderSerialNo")).toInt(),
                            number(detail, r, QStringLiteral("Quantity")), flag == 1 ? 0 : 1);
    }
}

// For lines that name the original order directly. The field read here is RelateOrderNo, a
// different column from the RelatedOrderNo used by AddReturnQtyFromReOrder, and the two must not
// be mixed up.
void AddOrderReturnQty(const PostingContext &ctx, int kind, DataSet &detail, int signFlag)
{
    requireKind(kind);
    requireSign(signFlag);
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString order = text(detail, r, QStringLiteral("RelateOrderNo"));
        if (order.isEmpty())
            continue;
        addReturnQty(ctx.conn, kind, order, cell(detail, r, QStringLiteral("OrderSerialNo")),
                     signedAmount(signFlag, number(detail, r, QStringLiteral("Quantity"))));
    }
}

// Goes back two steps: from the line to the return order line it came from, and from there to the
// original order line, whose ReturnQty changes. The quantity is that of the line posted now, not
// that of the return order. Unlike in AddOrderReturnQty, another kind is ignored without an error,
// so it may be called for bills that are no returns.
void AddReturnQtyFromReOrder(const PostingContext &ctx, int kind, DataSet &detail, int signFlag)
{
    if (kind != ReturnKindPurchase && kind != ReturnKindSale)
        return;
    requireSign(signFlag);
    const QString returnLines = kind == ReturnKindPurchase ? QStringLiteral("JHReOrderDetail")
                                                           : QStringLiteral("XSReOrderDetail");
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString returnOrder = text(detail, r, QStringLiteral("RelatedOrderNo"));
        if (returnOrder.isEmpty())
            continue;
        QSqlQuery q = ctx.conn.exec(
            QStringLiteral("SELECT RelateOrderNo, OrderSerialNo FROM %1 WHERE OrderNo = :o AND SerialNo = :s").arg(returnLines),
            {{QStringLiteral("o"), returnOrder}, {QStringLiteral("s"), cell(detail, r, QStringLiteral("OrderSerialNo"))}});
        // A return order line that is gone, or one made without an original order, has no returned
        // quantity to keep.
        if (!q.next() || q.value(0).toString().isEmpty())
            continue;
        // Both values are copied out before finish, which ends the result they come from. The
        // query is closed before the update runs on the same connection.
        const QString order = q.value(0).toString();
        const QVariant serial = q.value(1);
        q.finish();
        addReturnQty(ctx.conn, kind, order, serial, signedAmount(signFlag, number(detail, r, QStringLiteral("Quantity"))));
    }
}

// Money paid in advance and money owed are separate balances of the supplier, and advance chooses
// which one moves. An unknown supplier is refused.
void UpdateSupplierAmount(const PostingContext &ctx, const QString &supplierNo, bool advance, int signFlag,
                          const Decimal &amount)
{
    requireSign(signFlag);
    addToBalance(ctx.conn, QStringLiteral("JBSupplier"), QStringLiteral("SupplierNo"), supplierNo,
                 advance ? QStringLiteral("AdvanceAmount") : QStringLiteral("NeedPay"), signedAmount(signFlag, amount),
                 tr("供应商不存在：%1"));
}

// The client's counterpart of UpdateSupplierAmount. NeedRecive is the column's spelling in the
// database, also used by GetClientCredit.
void UpdateClientAmount(const PostingContext &ctx, const QString &clientNo, bool advance, int signFlag,
                        const Decimal &amount)
{
    requireSign(signFlag);
    addToBalance(ctx.conn, QStringLiteral("JBClient"), QStringLiteral("ClientNo"), clientNo,
                 advance ? QStringLiteral("AdvanceAmount") : QStringLiteral("NeedRecive"),
                 signedAmount(signFlag, amount), tr("客户不存在：%1"));
}

void UpdateAccountAmount(const PostingContext &ctx, const QString &accSubjectNo, int signFlag, const Decimal &amount)
{
    requireSign(signFlag);
    addToBalance(ctx.conn, QStringLiteral("JBAccountDetail"), QStringLiteral("AccSubjectNo"), accSubjectNo,
                 QStringLiteral("Amount"), signedAmount(signFlag, amount), tr("结算帐户不存在：%1"));
}

void UpdateLastBuyPrice(const PostingContext &ctx, DataSet &detail, const QDate &date)
{
    const int goodsField = detail.fieldIndex(QStringLiteral("GoodsNo"));
    if (goodsField < 0)
        return;
    const int priceField = detail.fieldIndex(QStringLiteral("Price"));
    // Gathered first and handed over in one call for the whole bill. Goods on several lines appear
    // several times, in line order.
    QList<std::pair<QString, Decimal>> prices;
    prices.reserve(detail.recordCount());
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString goodsNo = detail.valueAt(r, goodsField).toString();
        if (!goodsNo.isEmpty())
            prices.append({goodsNo, priceField < 0 ? Decimal() : Decimal::fromVariant(detail.valueAt(r, priceField))});
    }
    SetGoodsMoney(ctx.conn, QStringLiteral("LastBuyPrice"), prices, QStringLiteral("LastBuyDate"),
                  QDateTime(date, QTime(0, 0)));
}

void InsertCKJHCheck(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, const QString &memo)
{
    insertStockBill(ctx, StockSide::Purchase, srcMaster, newOrderNo, memo);
}

void InsertCKJHCheckDetail(const PostingContext &ctx, DataSet &srcDetail, const QString &newOrderNo)
{
    insertStockBillLines(ctx, StockSide::Purchase, srcDetail, newOrderNo);
}

void InsertCKXSCheck(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, const QString &memo)
{
    insertStockBill(ctx, StockSide::Sale, srcMaster, newOrderNo, memo);
}

void InsertCKXSCheckDetail(const PostingContext &ctx, DataSet &srcDetail, const QString &newOrderNo)
{
    insertStockBillLines(ctx, StockSide::Sale, srcDetail, newOrderNo);
}

void InsertJHPay(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, int signFlag,
                 int payType, const QString &memo)
{
    insertMoneyBill(ctx, MoneySide::Payment, srcMaster, newOrderNo, signFlag, payType, memo);
}

void InsertXSReceive(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, int signFlag,
                     int payType, const QString &memo)
{
    insertMoneyBill(ctx, MoneySide::Receipt, srcMaster, newOrderNo, signFlag, payType, memo);
}

// A tableType of 0 has the settled bill looked up among the stock bills and then the expense
// bills.
void InsertJHPayDetail(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, int signFlag,
                       const QString &memo, const QString &paidOrderNo, int tableType)
{
    insertMoneyLine(ctx, MoneySide::Payment, srcMaster, newOrderNo, signFlag, memo, paidOrderNo, tableType);
}

void InsertXSReceiveDetail(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo,
                           int signFlag, const QString &memo, const QString &paidOrderNo, int tableType)
{
    insertMoneyLine(ctx, MoneySide::Receipt, srcMaster, newOrderNo, signFlag, memo, paidOrderNo, tableType);
}

// There is no sign flag here: the amounts come already signed, and negative ones take a payment
// back.
void AddCKJHCheckPayAmount(const PostingContext &ctx, const QString &orderNo, const Decimal &paid, const Decimal &adjust)
{
    addPayAmount(ctx.conn, QStringLiteral("CKJHCheck"), orderNo, paid, adjust);
}

void AddCKXSCheckPayAmount(const PostingContext &ctx, const QString &orderNo, const Decimal &paid, const Decimal &adjust)
{
    addPayAmount(ctx.conn, QStringLiteral("CKXSCheck"), orderNo, paid, adjust);
}

// Calling it again with the other sign and unchanged lines takes back what was added: NowCollated
// 100 and Adjust 5 go on with SignAdd and come off with SignSubtract. The lines alone decide, the
// master is not read.
void AddJHPayLineAmounts(const PostingContext &ctx, const DataSet &payMaster, DataSet &payDetail, int signFlag)
{
    Q_UNUSED(payMaster);
    addPayLines(ctx, MoneySide::Payment, payDetail, signFlag);
}

void AddXSPayLineAmounts(const PostingContext &ctx, const DataSet &payMaster, DataSet &payDetail, int signFlag)
{
    Q_UNUSED(payMaster);
    addPayLines(ctx, MoneySide::Receipt, payDetail, signFlag);
}

// Sets the paid amount instead of adding to it, so an expense bill counts as settled in one go and
// a repeated call gives the same result. Earlier part payments and adjustments are overwritten.
void SetExpensePayAmount(const PostingContext &ctx, const QString &table, const QString &orderNo, int signFlag,
                         const Decimal &amount)
{
    requireSign(signFlag);
    // The table name becomes part of the statement text, so only these two are let through.
    if (table.compare(QStringLiteral("JHExpense"), Qt::CaseInsensitive) != 0
        && table.compare(QStringLiteral("XSExpense"), Qt::CaseInsensitive) != 0)
        throw Error(ErrorKind::Internal, tr("费用单据表只能为 JHExpense 或 XSExpense，收到 %1").arg(table));
    const int n = ctx.conn.execUpdate(
        QStringLiteral("UPDATE %1 SET PayAmount = :p, AdjustAmount = 0 WHERE OrderNo = :o").arg(table),
        {{QStringLiteral("p"), signedAmount(signFlag, amount).toVariant()}, {QStringLiteral("o"), orderNo}});
    if (n != 1)
        throw Error(ErrorKind::Refused, tr("找不到被结算的单据%1").arg(orderNo));
}

void UpdateOrderField(const PostingContext &ctx, const QString &table, const QString &orderNo, const QString &value,
                      const QString &column)
{
    // Names cannot be bound as values, so they are checked before they enter the text. A null
    // QString would be bound as SQL NULL, so a non-null string goes in its place. The row count is
    // not looked at: an unknown order changes nothing and raises no error.
    ctx.conn.exec(QStringLiteral("UPDATE %1 SET %2 = :v WHERE OrderNo = :o")
                      .arg(checkedIdentifier(table), checkedIdentifier(column)),
                  {{QStringLiteral("v"), value.isNull() ? QString(QLatin1String("")) : value},
                   {QStringLiteral("o"), orderNo}});
}

// A NULL in the column reads as empty text, so the caller cannot tell the two apart.
QString GetOrderField(const PostingContext &ctx, const QString &table, const QString &column, const QString &orderNo)
{
    return ctx.conn
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o").arg(checkedIdentifier(column), checkedIdentifier(table)),
                {{QStringLiteral("o"), orderNo}})
        .toString();
}

bool IsOrderFlagSet(const PostingContext &ctx, const QString &table, const QString &column, const QString &orderNo)
{
    const QVariant v = ctx.conn.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o").arg(checkedIdentifier(column), checkedIdentifier(table)),
        {{QStringLiteral("o"), orderNo}});
    // Only 1 counts as set. NULL and other numbers are false.
    return !v.isNull() && v.toInt() == 1;
}

bool IsBillOrderFlagSet(const PostingContext &ctx, const QString &table, const QString &column,
                        const QString &srcOrderNo)
{
    // Searches by the source bill's number, which the inserted stock and money bills keep in
    // BillOrderNo. Several bills may share it, and the order makes the lowest OrderNo decide each
    // time. The row limit is worded by the database's dialect.
    const QVariant v = ctx.conn.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE BillOrderNo = :o ORDER BY OrderNo")
                .arg(checkedIdentifier(column), checkedIdentifier(table))
            + ctx.conn.dialect().limit(1),
        {{QStringLiteral("o"), srcOrderNo}});
    return !v.isNull() && v.toInt() == 1;
}

Decimal GetClientCredit(const PostingContext &ctx, const QString &clientNo, int which)
{
    // The index picks from a fixed list, so no outside text reaches the statement. Another index
    // gives a default Decimal without a query.
    static const char *const columns[] = {"NeedRecive", "SDayMax", "SAmountMax"};
    if (which < 0 || which > 2)
        return {};
    return Decimal::fromVariant(ctx.conn.scalar(QStringLiteral("SELECT %1 FROM JBClient WHERE ClientNo = :c")
                                                    .arg(QString::fromLatin1(columns[which])),
                                                {{QStringLiteral("c"), clientNo}}))
        .round(2);
}

// Returns true when the sale must be stopped, not when it is in order. It ends at the first line
// below cost, so the message names one goods even if more are affected.
bool CheckBelowCostPrice(const PostingContext &ctx, DataSet &detail, bool ask)
{
    if (ctx.underCostSale)
        return false;
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString goodsNo = text(detail, r, QStringLiteral("GoodsNo"));
        if (goodsNo.isEmpty())
            continue;
        // A price equal to the cost passes: at a cost of 10, 9.99 is stopped and 10 is not. The
        // cost is read from the goods line by line, so it is the present one.
        if (number(detail, r, QStringLiteral("Price")) < goodsCost(ctx.conn, goodsNo)) {
            if (!ask)
                return true;
            QString name = text(detail, r, QStringLiteral("GoodsName"));
            if (name.isEmpty())
                name = LookupFieldValue(ctx.conn, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"),
                                        QStringLiteral("GoodsName"), goodsNo);
            // Despite the parameter's name nothing is asked. The user is only told, and the result
            // is true with or without the message.
            ShowHintMsg(tr("商品【%1】的销售价低于成本价！\r\n本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置.")
                            .arg(name));
            return true;
        }
    }
    return false;
}

void ApplyPrintLineOrder(DataSet &detail, const QString &sortText)
{
    // The sort text comes from a print template and may name fields this set lacks, so it is first
    // matched against the set's own. If nothing is left, the present order stays.
    const QString known = templateSortText(sortText, detail.fieldNames());
    if (!known.isEmpty())
        detail.setSort(known);
}

// The counterpart of ApplyPrintLineOrder, to be called once printing is done. It does not remember
// the earlier sort: lines go back to SerialNo order, or to no sort at all when that field is
// missing.
void RestoreLineOrder(DataSet &detail)
{
    if (detail.hasField(QStringLiteral("SerialNo")))
        detail.setSort(QStringLiteral("SerialNo"));
    else
        detail.setSort(QString());
}

} // namespace tolvex
