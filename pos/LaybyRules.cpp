/*
 * Keeps lay-bys, goods paid off in instalments, in step between the till's local store and the
 * server. Each instalment is a sale of one special goods line, and the lay-by's deposit and
 * balance move in the same transaction; the pick-up later books the real goods and reverses the
 * instalment goods. Online, a pending mark is committed locally, then the server transaction, then
 * the local copy, so settlePendingLaybyWork can finish an interrupted step. Offline, payments are
 * stored locally with change records, which uploadPendingLayby carries up or leaves refused for
 * the cashier to resolve by refund or reapplication.
 */
#include "pos/LaybyRules.h"

#include "pos/Receipts.h"
#include "pos/SaleSave.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/dataset/DataSet.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::pos {

namespace {

// Fixes the translation context for this unit's free functions, which have no QObject class to
// supply one.
QString tr(const char *text)
{
    return QCoreApplication::translate("LaybyRules", text);
}

// Binds the `:no` placeholder. The same map serves lay-by numbers and sale numbers, so statements
// using it must name their key `:no`.
QVariantMap laybyKey(const QString &no)
{
    return {{QStringLiteral("no"), no}};
}

// Lets an unset number reach the database as NULL instead of an empty string.
QVariant nullIfEmpty(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The values are stored in QTLayByBook.PendingKind, so they must not be renumbered. The kind
// decides what settlePendingLaybyWork takes as proof that the server half was done.
enum PendingKind { PendingPayment = 1, PendingRefund = 2 };

} // namespace

// ---------------------------------------------------------------------------
// Rows

RowSet LaybyHeader::rows() const
{
    RowSet r;
    // Columns and values are matched by position; a new field must be put at the same place in
    // both lists.
    r.columns = {QStringLiteral("OrderNo"),     QStringLiteral("OrderDate"),    QStringLiteral("Operator"),
                 QStringLiteral("ShopNo"),      QStringLiteral("StoreNo"),      QStringLiteral("CashierNo"),
                 QStringLiteral("EmployeeNo"),  QStringLiteral("ClientNo"),     QStringLiteral("CPhone"),
                 QStringLiteral("CEmail"),      QStringLiteral("CAddress"),     QStringLiteral("MobilePhone"),
                 QStringLiteral("Memo"),        QStringLiteral("Amount"),       QStringLiteral("RealAmount"),
                 QStringLiteral("AdjustAmount"), QStringLiteral("Deposit"),     QStringLiteral("Balance"),
                 QStringLiteral("CashAmount"),  QStringLiteral("BankCardAmount"), QStringLiteral("Card1Amount"),
                 QStringLiteral("CardAmount"),  QStringLiteral("BankCardNo"),   QStringLiteral("CardNo1"),
                 QStringLiteral("CardCode"),    QStringLiteral("CheckFlag"),    QStringLiteral("UPFlag"),
                 QStringLiteral("OutFlag")};
    r.rows.append(QVariantList{OrderNo, OrderDate, Operator, ShopNo, StoreNo, CashierNo, nullIfEmpty(EmployeeNo),
                               ClientNo, CPhone, CEmail, CAddress, MobilePhone, Memo, Amount.toVariant(),
                               RealAmount.toVariant(), AdjustAmount.toVariant(), Deposit.toVariant(),
                               Balance.toVariant(), CashAmount.toVariant(), BankCardAmount.toVariant(),
                               Card1Amount.toVariant(), CardAmount.toVariant(), BankCardNo, CardNo1, CardCode,
                               CheckFlag, UPFlag, OutFlag});
    return r;
}

// Reads by column name, so extra columns from SELECT * do no harm and the column order is free.
LaybyHeader LaybyHeader::fromRows(const RowSet &r, int row)
{
    auto text = [&](const char *c) { return r.value(row, QLatin1String(c)).toString(); };
    auto dec = [&](const char *c) { return Decimal::fromVariant(r.value(row, QLatin1String(c))); };
    LaybyHeader h;
    h.OrderNo = text("OrderNo");
    const QVariant d = r.value(row, QStringLiteral("OrderDate"));
    // The date may arrive as a date-time or as text, depending on the store, so both forms are
    // accepted.
    h.OrderDate = d.typeId() == QMetaType::QDateTime ? d.toDateTime() : datavalue::parseDateTime(d.toString());
    h.Operator = text("Operator");
    h.ShopNo = text("ShopNo");
    h.StoreNo = text("StoreNo");
    h.CashierNo = text("CashierNo");
    h.EmployeeNo = text("EmployeeNo");
    h.ClientNo = text("ClientNo");
    h.CPhone = text("CPhone");
    h.CEmail = text("CEmail");
    h.CAddress = text("CAddress");
    h.MobilePhone = text("MobilePhone");
    h.Memo = text("Memo");
    h.Amount = dec("Amount");
    h.RealAmount = dec("RealAmount");
    h.AdjustAmount = dec("AdjustAmount");
    h.Deposit = dec("Deposit");
    h.Balance = dec("Balance");
    h.CashAmount = dec("CashAmount");
    h.BankCardAmount = dec("BankCardAmount");
    h.Card1Amount = dec("Card1Amount");
    h.CardAmount = dec("CardAmount");
    h.BankCardNo = text("BankCardNo");
    h.CardNo1 = text("CardNo1");
    h.CardCode = text("CardCode");
    // A NULL flag reads as 0, matching the COALESCE(..., 0) tests in the SQL of this unit.
    h.CheckFlag = r.value(row, QStringLiteral("CheckFlag")).toInt();
    h.UPFlag = r.value(row, QStringLiteral("UPFlag")).toInt();
    h.OutFlag = r.value(row, QStringLiteral("OutFlag")).toInt();
    return h;
}

RowSet Layby::lineRows() const
{
    // Borrows the sale bill's line format through a temporary bill bearing the lay-by's number, so
    // lay-by lines and sale lines share one layout.
    SaleBill b;
    b.header.OrderNo = header.OrderNo;
    b.lines = lines;
    return b.lineRows();
}

namespace {

QList<SaleLine> linesFromRows(const RowSet &r)
{
    QList<SaleLine> out;
    for (int i = 0; i < r.size(); ++i)
        out << saleLineFromRow(r, i);
    return out;
}

// Returns false and leaves `out` untouched when there is no header row; a lay-by without lines
// still counts as found. It reads on the connection given, so within a transaction it sees that
// transaction's own changes.
bool readLayby(Connection &c, const QString &no, Layby &out)
{
    const RowSet h = readRows(c, QStringLiteral("SELECT * FROM QTLayBy WHERE OrderNo = :no"), laybyKey(no));
    if (h.size() == 0)
        return false;
    out.header = LaybyHeader::fromRows(h);
    out.lines = linesFromRows(
        readRows(c, QStringLiteral("SELECT * FROM QTLayByDetail1 WHERE OrderNo = :no ORDER BY SerialNo"), laybyKey(no)));
    return true;
}

// Opens no transaction of its own: the caller's must cover both deletes, or a header could be left
// without its lines.
void deleteLaybyRows(Connection &c, const QString &no)
{
    c.execUpdate(QStringLiteral("DELETE FROM QTLayByDetail1 WHERE OrderNo = :no"), laybyKey(no));
    c.execUpdate(QStringLiteral("DELETE FROM QTLayBy WHERE OrderNo = :no"), laybyKey(no));
}

// Adds rows without clearing old ones. Callers that replace a lay-by delete its header and lines
// on that store first.
void writeLayby(Connection &c, const Layby &l)
{
    copyRows(c, QStringLiteral("QTLayBy"), l.header.rows());
    copyRows(c, QStringLiteral("QTLayByDetail1"), l.lineRows());
}

// The local book row of a lay-by, made when missing.
void ensureBook(Connection &local, const QString &no)
{
    // Inserting only when the row is missing keeps the ServerDeposit of an existing one, which is
    // the base for checking offline changes.
    if (local.scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayByBook WHERE OrderNo = :no"), laybyKey(no)).toInt() == 0)
        local.exec(QStringLiteral("INSERT INTO QTLayByBook(OrderNo) VALUES(:no)"), laybyKey(no));
}

// Committed on its own before the server transaction starts, so the mark outlives a cut-off in
// between. It overwrites an earlier mark, which is why callers run settlePendingLaybyWork first.
void setPending(Connection &local, const QString &no, const QString &pendingNo, int kind)
{
    Transaction tx(local);
    ensureBook(local, no);
    local.execUpdate(QStringLiteral("UPDATE QTLayByBook SET PendingNo = :p, PendingKind = :k WHERE OrderNo = :no"),
                     {{QStringLiteral("p"), pendingNo}, {QStringLiteral("k"), kind}, {QStringLiteral("no"), no}});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Offline changes: the sales each carries, uploaded only with the change.

enum ChangeSaleKind { ChangeInstalment = 1, ChangeGoodsSale = 2, ChangeReversal = 3 };

// The sales an offline change created, by role. Instalments are money really taken and are
// uploaded even when the change is refunded; the pick-up pair goes up only if the change itself is
// accepted.
struct ChangeSales
{
    QStringList instalments;
    QStringList pickUp; // the goods sale and its reversal
    QStringList all() const { return instalments + pickUp; }
    bool isEmpty() const { return instalments.isEmpty() && pickUp.isEmpty(); }
};

// Has to run in the local transaction that stores the sale, so that a sale cannot exist without
// the record that ties it to its lay-by.
void recordChangeSale(Connection &local, const QString &no, const QString &saleNo, ChangeSaleKind kind)
{
    local.exec(QStringLiteral("INSERT INTO QTLayByChange(SaleNo, Kind, OrderNo) VALUES(:s, :k, :no)"),
               {{QStringLiteral("s"), saleNo}, {QStringLiteral("k"), int(kind)}, {QStringLiteral("no"), no}});
}

// Whatever is not an instalment counts as pick-up. Sorting by sale number makes the first
// instalment the same on each call, which uploadPendingLayby uses for its test.
ChangeSales changeSalesOf(Connection &local, const QString &no)
{
    ChangeSales out;
    const RowSet r = readRows(local, QStringLiteral("SELECT SaleNo, Kind FROM QTLayByChange WHERE OrderNo = :no "
                                                   "ORDER BY SaleNo"),
                              laybyKey(no));
    for (int i = 0; i < r.size(); ++i)
        (r.value(i, QStringLiteral("Kind")).toInt() == ChangeInstalment ? out.instalments : out.pickUp)
            << r.value(i, QStringLiteral("SaleNo")).toString();
    return out;
}

// A header column summed over local sales.
Decimal localSaleSum(Connection &local, const QStringList &numbers, const char *column)
{
    // Adds in Decimal, one query per sale, and gives zero for an empty list. `column` is put into
    // the SQL text itself, so pass only fixed column names, as the callers here do.
    Decimal sum;
    for (const QString &n : numbers)
        sum = sum + Decimal::fromVariant(local.scalar(
                        QStringLiteral("SELECT COALESCE(%1, 0) FROM QTSaleOrder WHERE OrderNo = :no").arg(QLatin1String(column)),
                        laybyKey(n)));
    return sum;
}

// Used as proof that a server transaction was committed, since a sale goes up in the same
// transaction as the lay-by's change.
bool saleOnServer(Connection &server, const QString &saleNo)
{
    return server.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo = :no"), laybyKey(saleNo)).toInt()
           > 0;
}

// A sale of a change and its record gone from the local store (inside the
// caller's local transaction).
void forgetChangeSale(Connection &local, const QString &saleNo)
{
    removeLocalSale(local, saleNo);
    local.execUpdate(QStringLiteral("DELETE FROM QTLayByChange WHERE SaleNo = :no"), laybyKey(saleNo));
}

// The sales of a lay-by's changes that the server holds are done with: they
// leave the local store. The others stay to be uploaded or resolved.
void dropUploadedChanges(Connection &local, const QString &no)
{
    Connection &server = dm().conServer;
    // With no server connection nothing can be shown to have arrived, so every record is kept.
    if (!server.isOpen())
        return;
    // Loops over a list already read, so deleting the records on the way does not disturb the
    // loop.
    for (const QString &n : changeSalesOf(local, no).all())
        if (saleOnServer(server, n))
            forgetChangeSale(local, n);
}

// The local copy made the server's copy (or removed when the server has
// none), in step with it, nothing pending; inside the caller's local
// transaction.
void takeServerCopy(Connection &local, const Layby *serverCopy, const QString &no)
{
    // Runs before the copy is replaced. Sales the server does not hold keep their records and so
    // remain pending even after the lay-by's rows are overwritten.
    dropUploadedChanges(local, no);
    deleteLaybyRows(local, no);
    if (!serverCopy) {
        // Removing the book row also removes its pending mark, so a finished cancellation is not
        // settled again.
        local.execUpdate(QStringLiteral("DELETE FROM QTLayByBook WHERE OrderNo = :no"), laybyKey(no));
        return;
    }
    Layby copy = *serverCopy;
    // 1 means in step with the server; localCopyPending and UploadLaybyOrders look for 0.
    copy.header.UPFlag = 1;
    writeLayby(local, copy);
    ensureBook(local, no);
    // Records the server's deposit as the new base: the next offline change is accepted only if
    // the server still shows this figure.
    local.execUpdate(QStringLiteral("UPDATE QTLayByBook SET ServerDeposit = :d, PendingNo = NULL, PendingKind = NULL "
                                    "WHERE OrderNo = :no"),
                     {{QStringLiteral("d"), copy.header.Deposit.toVariant()}, {QStringLiteral("no"), no}});
}

// Refuses rather than returning an empty number, because every instalment, refund and reversal
// line needs these goods to exist in JBGoods.
QString instalmentGoodsNo(Connection &c)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = :c"),
                                {{QStringLiteral("c"), QLatin1String(kLaybyGoodsCode)}});
    if (v.isNull() || v.toString().isEmpty())
        raiseTillError(tr("找不到Layby商品[%1]，请先下载基本资料！").arg(QLatin1String(kLaybyGoodsCode)), {},
                       ErrorKind::Refused);
    return v.toString();
}

// A sale row of the amounts of a lay-by header (every column the two share),
// under a new number; negated for the reversal. The card stays off: the
// card's totals were counted with the instalments.
RowSet pickUpSaleHeader(const LaybyHeader &h, const QString &saleNo, const QDateTime &when, bool negate)
{
    // One sign switch for all the amounts, so that the goods sale and its reversal differ in sign
    // only.
    auto amount = [&](const Decimal &d) { return (negate ? -d : d).toVariant(); };
    RowSet r;
    r.columns = {QStringLiteral("OrderNo"),    QStringLiteral("OrderDate"),  QStringLiteral("StoreNo"),
                 QStringLiteral("ShopNo"),     QStringLiteral("CashierNo"),  QStringLiteral("EmployeeNo"),
                 QStringLiteral("OnOverOrderNo"), QStringLiteral("Discount"), QStringLiteral("Amount"),
                 QStringLiteral("RealAmount"), QStringLiteral("AdjustAmount"), QStringLiteral("CashAmount"),
                 QStringLiteral("CardAmount"), QStringLiteral("BankCardAmount"), QStringLiteral("Card1Amount"),
                 QStringLiteral("BankCardNo"), QStringLiteral("CardNo1"),    QStringLiteral("BackAmount"),
                 QStringLiteral("Memo"),       QStringLiteral("TotalFlag")};
    // Values follow the column list by position. Discount is a percentage, with 100 as the full
    // price, and BackAmount is zero because no change is given at a pick-up.
    r.rows.append(QVariantList{saleNo, when, h.StoreNo, h.ShopNo, h.CashierNo, nullIfEmpty(h.EmployeeNo),
                               till().strOnOverOrderNo, 100, amount(h.Amount), amount(h.RealAmount),
                               amount(h.AdjustAmount), amount(h.CashAmount), amount(h.CardAmount),
                               amount(h.BankCardAmount), amount(h.Card1Amount), h.BankCardNo, h.CardNo1,
                               Decimal().toVariant(), h.Memo, 0});
    return r;
}

// The pick-up: the goods sold at the lay-by's total and the instalment goods
// taken back by the same amount, the lay-by marked collected (only while
// open and paid up). Inside the caller's transaction on `c`; returns the
// numbers of the goods sale and of the reversal.
QStringList bookPickUp(Connection &c, const Layby &l, const SaleLine &instalment)
{
    // Test and mark are one statement, so if two tills try to collect the same lay-by, one update
    // finds the row and the other changes none and is refused.
    const int marked = c.execUpdate(QStringLiteral("UPDATE QTLayBy SET CheckFlag = 1 WHERE OrderNo = :no "
                                                   "AND COALESCE(CheckFlag, 0) = 0 AND COALESCE(Balance, 0) = 0"),
                                    laybyKey(l.header.OrderNo));
    if (marked != 1)
        raiseTillError(tr("该单已经pickup,不能再次pickup"), {}, ErrorKind::Refused);
    const QDateTime when = QTGetServerTime();
    Connection &local = dm().conClient;
    // Two numbers are needed because the pick-up is booked as two separate sales. They are drawn
    // from the local store under the shop's code, also when `c` is the server.
    const QString goodsSale = QTGetBillNo(local, QStringLiteral("SaleOrder"), till().strShopCode);
    const QString reversal = QTGetBillNo(local, QStringLiteral("SaleOrder"), till().strShopCode);
    if (goodsSale.isEmpty() || reversal.isEmpty())
        raiseTillError(tr("取单号失败！"), {}, ErrorKind::Refused);
    // The two sales cancel out in money. For a total of 100 paid as 30 and 70, the instalments
    // already counted 100; the goods sale adds 100 and the reversal takes 100 off.
    copyRows(c, QStringLiteral("QTSaleOrder"), pickUpSaleHeader(l.header, goodsSale, when, false));
    SaleBill goods;
    goods.header.OrderNo = goodsSale;
    goods.lines = l.lines;
    copyRows(c, QStringLiteral("QTSaleOrderDetail"), goods.lineRows());
    copyRows(c, QStringLiteral("QTSaleOrder"), pickUpSaleHeader(l.header, reversal, when, true));
    SaleBill back;
    back.header.OrderNo = reversal;
    // Starts from the instalment line just sold to keep its goods number and code, then replaces
    // quantity, price and amount. For a total of 100 the line is -1 at 100, amount -100.
    SaleLine line = instalment;
    line.SerialNo = 1;
    line.Quantity = Decimal(-1);
    line.UnitQuantity = Decimal(-1);
    line.Price = l.header.Amount;
    line.Discount = Decimal(100);
    line.Amount = -l.header.Amount;
    back.lines << line;
    copyRows(c, QStringLiteral("QTSaleOrderDetail"), back.lineRows());
    // The order matters: saveLaybyPayment records the first as the goods sale and the second as
    // the reversal.
    return {goodsSale, reversal};
}

// The lay-by after the payment, on `c` inside the caller's transaction:
// mode 1 inserted, mode 2 raised by a conditional update (never past its
// total, never once collected) with its lines replaced. A refusal raises its
// reason.
void applyPaymentToLayby(Connection &c, const Layby &after, const LaybyPayment &p, int upFlag)
{
    const QString no = after.header.OrderNo;
    // A new lay-by has no earlier deposit to protect, so `after` is inserted as computed, with
    // only the upload flag set for the store it goes to.
    if (p.mode == 1) {
        Layby l = after;
        l.header.UPFlag = upFlag;
        writeLayby(c, l);
        return;
    }
    // Cash is what the other means leave over: paying 100 with 30 by bank and 20 by voucher leaves
    // 50.
    const Decimal cash = p.pay - p.bank - p.voucher - p.card;
    // Adds to the amounts stored in the row instead of writing those in `after`, so another till's
    // payment is not overwritten. The right-hand sides use the row as it was before the update:
    // total 100, deposit 30 and payment 20 give deposit 50 and balance 100 - 30 - 20 = 50. The
    // WHERE clause refuses a payment above the total or on a collected lay-by.
    const int n = c.execUpdate(
        QStringLiteral("UPDATE QTLayBy SET Amount = :t1, RealAmount = :t2, Deposit = ROUND(COALESCE(Deposit, 0) + :p1, 4), "
                       "Balance = ROUND(:t3 - COALESCE(Deposit, 0) - :p2, 4), "
                       "CashAmount = ROUND(COALESCE(CashAmount, 0) + :cash, 4), "
                       "BankCardAmount = ROUND(COALESCE(BankCardAmount, 0) + :bank, 4), "
                       "Card1Amount = ROUND(COALESCE(Card1Amount, 0) + :voucher, 4), "
                       "CardAmount = ROUND(COALESCE(CardAmount, 0) + :card, 4), "
                       "ShopNo = :shop, StoreNo = :store, CashierNo = :cashier, UPFlag = :up "
                       "WHERE OrderNo = :no AND COALESCE(CheckFlag, 0) = 0 AND COALESCE(Deposit, 0) + :p3 <= :t4"),
        {{QStringLiteral("t1"), p.goodsTotal.toVariant()},
         {QStringLiteral("t2"), p.goodsTotal.toVariant()},
         {QStringLiteral("t3"), p.goodsTotal.toVariant()},
         {QStringLiteral("t4"), p.goodsTotal.toVariant()},
         {QStringLiteral("p1"), p.pay.toVariant()},
         {QStringLiteral("p2"), p.pay.toVariant()},
         {QStringLiteral("p3"), p.pay.toVariant()},
         {QStringLiteral("cash"), cash.toVariant()},
         {QStringLiteral("bank"), p.bank.toVariant()},
         {QStringLiteral("voucher"), p.voucher.toVariant()},
         {QStringLiteral("card"), p.card.toVariant()},
         {QStringLiteral("shop"), after.header.ShopNo},
         {QStringLiteral("store"), after.header.StoreNo},
         {QStringLiteral("cashier"), after.header.CashierNo},
         {QStringLiteral("up"), upFlag},
         {QStringLiteral("no"), no}});
    // No row matched, but the update does not say why. The lay-by is read again to tell a missing
    // one from a collected one; what remains is a payment larger than the open balance.
    if (n != 1) {
        Layby now;
        if (!readLayby(c, no, now))
            raiseTillError(tr("Layby[%1]已不存在，可能已被删除！").arg(no), {}, ErrorKind::Refused);
        if (now.header.CheckFlag == 1)
            raiseTillError(tr("该单已经pickup,不能再次pickup"), {}, ErrorKind::Refused);
        raiseTillError(tr("剩余金额不能小于零"), tr("Layby[%1]的余额已变为%2。").arg(no, now.header.Balance.toString()),
                       ErrorKind::Refused);
    }
    // The lines are replaced as a whole because the bill may have been edited since the lay-by was
    // stored; the total was set from the same payment above.
    c.execUpdate(QStringLiteral("DELETE FROM QTLayByDetail1 WHERE OrderNo = :no"), laybyKey(no));
    copyRows(c, QStringLiteral("QTLayByDetail1"), after.lineRows());
}

// A lay-by's offline changes onto the server, inside the caller's server
// transaction. The local copy replaces the server's only while the server
// still stands where the local copy started from (the Deposit it was last
// in step with, not collected; absent for a lay-by made offline), and the
// sales carrying the changes' money go up with it. Anything else means
// another till moved the lay-by on: the refusal names the lay-by and why,
// and nothing is written.
void applyLaybyChanges(Connection &server, Connection &local, const QString &no)
{
    const ChangeSales sales = changeSalesOf(local, no);
    Layby mine;
    // With neither a local copy nor recorded sales there is nothing to upload. With sales but no
    // copy the money has no lay-by to go to, so it is refused and not dropped.
    if (!readLayby(local, no, mine)) {
        if (sales.isEmpty())
            return;
        raiseTillError(tr("本机已没有Layby[%1]，它在本机的收款不能上传！").arg(no), {}, ErrorKind::Refused);
    }
    const QVariant base =
        local.scalar(QStringLiteral("SELECT ServerDeposit FROM QTLayByBook WHERE OrderNo = :no"), laybyKey(no));
    // No base means the lay-by was made offline and was never in step with the server; zero is
    // then the right start for the sum below.
    const bool based = base.isValid() && !base.isNull();
    const Decimal baseDeposit = based ? Decimal::fromVariant(base) : Decimal();
    // The local copy is the copy it started from with these changes on it.
    const Decimal paid = localSaleSum(local, sales.instalments, "Amount");
    // The local deposit must be explained by the recorded sales: with a base of 30 and offline
    // instalments of 20 and 10 it must be 60. Likewise the lay-by is collected exactly when
    // pick-up sales are recorded.
    if (mine.header.Deposit != baseDeposit + paid || (mine.header.CheckFlag == 1) != !sales.pickUp.isEmpty())
        raiseTillError(tr("本机的Layby[%1]与本机的收款不符（已付款%2，收款%3），本机的修改不能上传！")
                           .arg(no, mine.header.Deposit.toString(), paid.toString()),
                       {}, ErrorKind::Refused);
    Layby theirs;
    if (readLayby(server, no, theirs)) {
        // A lay-by without a base should be unknown to the server, so finding its number there is
        // refused just like a changed deposit or a collected lay-by.
        if (!based || theirs.header.Deposit != baseDeposit || theirs.header.CheckFlag != 0)
            raiseTillError(tr("服务器上的Layby[%1]已被其他收银台修改（已付款%2），本机的修改不能上传！")
                               .arg(no, theirs.header.Deposit.toString()),
                           {}, ErrorKind::Refused);
        // Repeats the deposit and the flag in the WHERE clause, so a change made by another till
        // between the read and this delete leaves zero rows and is refused.
        const int gone = server.execUpdate(
            QStringLiteral("DELETE FROM QTLayBy WHERE OrderNo = :no AND COALESCE(Deposit, 0) = :d AND "
                           "COALESCE(CheckFlag, 0) = 0"),
            {{QStringLiteral("no"), no}, {QStringLiteral("d"), theirs.header.Deposit.toVariant()}});
        if (gone != 1)
            raiseTillError(tr("服务器上的Layby[%1]已被其他收银台修改，本机的修改不能上传！").arg(no), {},
                           ErrorKind::Refused);
        server.execUpdate(QStringLiteral("DELETE FROM QTLayByDetail1 WHERE OrderNo = :no"), laybyKey(no));
    } else if (based) {
        // It was on the server before and is gone now, so it must not be created anew. Without a
        // base the code goes on and inserts it.
        raiseTillError(tr("服务器上的Layby[%1]已被删除，本机的修改不能上传！").arg(no), {}, ErrorKind::Refused);
    }
    // Sets the flag on the server's copy only; the local row follows when takeServerCopy runs
    // after the commit.
    mine.header.UPFlag = 1;
    writeLayby(server, mine);
    // The sales go up in the same transaction as the lay-by, so deposit and takings cannot part,
    // and one sale found on the server proves the rest.
    for (const QString &n : sales.all())
        uploadLocalSale(server, local, n);
}

bool localCopyPending(Connection &local, const QString &no)
{
    // Both tests are needed: change records can outlive the lay-by's unsent flag, as when its rows
    // were replaced by a server copy while the sales stayed.
    return local.scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayBy WHERE OrderNo = :no AND COALESCE(UPFlag, 0) = 0"),
                        laybyKey(no))
                   .toInt()
               > 0
           || local.scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayByChange WHERE OrderNo = :no"), laybyKey(no)).toInt()
                  > 0;
}

// A lay-by's pending copy and the sales of its changes onto the server in
// one server transaction, then the local copy the server's. Changes whose
// sales the server holds already (the local half was cut off) are only
// settled locally. A refusal is noted on the changes, for the cashier to
// resolve, and raised.
void uploadPendingLayby(Connection &server, Connection &local, const QString &no)
{
    try {
        const ChangeSales sales = changeSalesOf(local, no);
        // Looking at one instalment is enough because all sales of a change are committed
        // together. If it is there, applying the change again would count the money twice, so just
        // the local half is done.
        const bool applied = !sales.instalments.isEmpty() && saleOnServer(server, sales.instalments.first());
        Layby stored;
        bool onServer = false;
        {
            // The block ends this transaction before the local one starts. The server commits
            // first; if the local step then fails, the next run sees the instalment on the server
            // and resumes there.
            Transaction tx(server);
            if (!applied)
                applyLaybyChanges(server, local, no);
            // Read back before the commit, so the local copy is made from what this transaction
            // wrote, not from a later state.
            onServer = readLayby(server, no, stored);
            tx.commit();
        }
        Transaction ltx(local);
        takeServerCopy(local, onServer ? &stored : nullptr, no);
        ltx.commit();
    } catch (const std::exception &e) {
        // A separate transaction, as the work above has been abandoned. The text is cut to 200
        // characters and is what makes heldLaybyChanges list the change; the error is then passed
        // on to the caller.
        Transaction ltx(local);
        local.execUpdate(QStringLiteral("UPDATE QTLayByChange SET Refusal = :r WHERE OrderNo = :no"),
                         {{QStringLiteral("r"), errorText(e).left(200)}, {QStringLiteral("no"), no}});
        ltx.commit();
        throw;
    }
}

// The refund sale of a lay-by: one line of the instalment goods at minus
// the refund, remarked with the lay-by's number, paid out in cash.
SaleBill laybyRefundSale(Connection &server, const QString &orderNo, const Decimal &refund)
{
    // Only builds the bill; the caller stores it in its server transaction and books it locally
    // afterwards. Callers ask for it only when the refund is not zero.
    SaleBill sale;
    SaleHeader &h = sale.header;
    h.OrderNo = QTGetBillNo(QStringLiteral("SaleOrder"));
    if (h.OrderNo.isEmpty())
        raiseTillError(tr("取单号失败！"), {}, ErrorKind::Refused);
    h.OrderDate = QTGetServerTime();
    h.StoreNo = till().strStoreNo;
    h.ShopNo = till().strShopNo;
    h.CashierNo = till().strCashierNo;
    h.OnOverOrderNo = till().strOnOverOrderNo;
    // The whole refund is cash, whatever the instalments were paid with. A refund of 80 gives
    // header amounts of -80 and one line with quantity 1 at price -80.
    h.Amount = -refund;
    h.RealAmount = -refund;
    h.CashAmount = -refund;
    SaleLine line;
    line.SerialNo = 1;
    line.GoodsNo = instalmentGoodsNo(server);
    line.GoodsCode = QLatin1String(kLaybyGoodsCode);
    line.Quantity = Decimal(1);
    line.Price = -refund;
    line.Amount = -refund;
    line.Memo = orderNo;
    sale.lines << line;
    return sale;
}

void showLaybyError(const QString &prefix, const std::exception &e)
{
    prompts().message(prefix + errorText(e), tr("错误！"), TillPrompts::Icon::Error);
}

} // namespace

// ---------------------------------------------------------------------------

LaybyHeader newLaybyHeader()
{
    // Fills the header from the till's state and draws a number, but writes no row; the lay-by is
    // stored with its first payment.
    const TillState &s = till();
    LaybyHeader h;
    h.OrderNo = QTGetBillNo(QStringLiteral("Qtlayby"));
    if (h.OrderNo.isEmpty())
        raiseTillError(tr("取单号失败！"), {}, ErrorKind::Refused);
    // Keeps the server's day with the time set to midnight.
    h.OrderDate = QDateTime(QTGetServerTime().date(), QTime(0, 0));
    h.Operator = s.strCashierName;
    h.ShopNo = s.strShopNo;
    h.StoreNo = s.strStoreNo;
    h.CashierNo = s.strCashierNo;
    return h;
}

// Returns the reason for refusing, or an empty string when the header may be saved. A name made of
// blanks counts as missing.
QString laybyHeaderRefusal(const LaybyHeader &h)
{
    return h.ClientNo.trimmed().isEmpty() ? tr("客户名不能为空") : QString();
}

// Reads the local copy even when the till is online; the steps that change the server check it
// against the server's state themselves.
bool loadLayby(const QString &orderNo, Layby &out)
{
    return readLayby(dm().conClient, orderNo, out);
}

void putLaybyOnBill(const Layby &layby, SaleBill &bill)
{
    bill.lines = layby.lines;
    // New lines continue after the highest serial number, not after the line count: serials 1, 2
    // and 5 give 6 next, and an empty lay-by gives 1.
    int serial = 0;
    for (SaleLine &l : bill.lines)
        serial = qMax(serial, l.SerialNo);
    bill.intSerialNo = serial + 1;
    bill.current = bill.lines.isEmpty() ? -1 : 0;
    // The bill shows what is still owed, not the goods total: with a total of 100 and a deposit of
    // 30 it asks for 70.
    bill.header.Amount = layby.header.Balance;
    bill.header.RealAmount = layby.header.Balance;
}

// Takes over the lines and the till that handles them now. The amounts stay as they were until
// saveLaybyPayment sets them from the payment.
void takeBillIntoLayby(const SaleBill &bill, Layby &layby)
{
    layby.lines = bill.lines;
    layby.header.ShopNo = till().strShopNo;
    layby.header.StoreNo = till().strStoreNo;
    layby.header.CashierNo = till().strCashierNo;
}

// Checks against the copy the till holds and returns an empty string when the payment may go
// ahead. The conditional update in applyPaymentToLayby repeats the limit against the stored row.
QString laybyPaymentRefusal(const Layby &layby, const LaybyPayment &p)
{
    // For a new lay-by the whole total is open, otherwise the total less the deposit. Total 100
    // and deposit 30 leave 70, so paying 80 is refused; paying 0 is allowed.
    const Decimal open = p.mode == 1 ? p.goodsTotal : p.goodsTotal - layby.header.Deposit;
    if (p.pay.sign() < 0 || open - p.pay < Decimal())
        return tr("剩余金额不能小于零");
    if (layby.header.CheckFlag == 1)
        return tr("该单已经pickup,不能再次pickup");
    // Goods leave only when this payment brings the balance to exactly zero.
    if (p.pickUp && !(open - p.pay).isZero())
        return tr("余款未结清，不能取走");
    return {};
}

// `bill` and `layby` are replaced only on success; on a refusal or an error they keep their old
// contents and the function returns false. It runs its own transactions, so it must not be called
// inside one.
bool saveLaybyPayment(SaleBill &bill, Layby &layby, const LaybyPayment &p)
{
    // Checked before any store is touched, so a refused payment leaves no pending mark behind.
    const QString refusal = laybyPaymentRefusal(layby, p);
    if (!refusal.isEmpty()) {
        QTShowHintMsg(refusal);
        return false;
    }
    Connection &local = dm().conClient;
    const bool online = till().blnOnLine;
    // The lay-by after this payment.
    Layby after = layby;
    LaybyHeader &h = after.header;
    const Decimal cash = p.pay - p.bank - p.voucher - p.card;
    h.Amount = p.goodsTotal;
    h.RealAmount = p.goodsTotal;
    // The first payment sets the amounts; later ones are added to them. The adjustment, card
    // numbers and card code are taken from the first payment only.
    if (p.mode == 1) {
        h.AdjustAmount = p.adjust;
        h.Deposit = p.pay;
        h.CashAmount = cash;
        h.BankCardAmount = p.bank;
        h.Card1Amount = p.voucher;
        h.CardAmount = p.card;
        h.BankCardNo = p.bankCardNo;
        h.CardNo1 = p.voucherNo;
        h.CardCode = bill.header.CardCode;
    } else {
        h.Deposit = h.Deposit + p.pay;
        h.CashAmount = h.CashAmount + cash;
        h.BankCardAmount = h.BankCardAmount + p.bank;
        h.Card1Amount = h.Card1Amount + p.voucher;
        h.CardAmount = h.CardAmount + p.card;
    }
    // Computed after the deposit has been raised, so it already includes this payment.
    h.Balance = p.goodsTotal - h.Deposit;
    try {
        // The instalment sale: the bill with one line of the instalment goods.
        SaleBill sale = bill;
        // The instalment sale keeps the bill's other header fields but carries the amount paid
        // now, not the goods total: paying 20 on goods worth 100 is a sale of 20.
        SaleHeader &s = sale.header;
        s.RealAmount = p.pay;
        s.Amount = p.pay;
        s.CardAmount = p.card;
        s.BankCardNo = p.bankCardNo;
        s.CardNo1 = p.voucherNo;
        s.BankCardAmount = p.bank;
        s.Card1Amount = p.voucher;
        s.CashAmount = cash;
        s.AdjustAmount = p.adjust;
        s.BackAmount = p.change;
        SaleLine line;
        line.SerialNo = 1;
        line.GoodsNo = instalmentGoodsNo(dm().current());
        line.GoodsCode = QLatin1String(kLaybyGoodsCode);
        line.Quantity = Decimal(1);
        line.Price = p.pay;
        line.Amount = p.pay;
        // The instalment line's remark holds the goods number of the lay-by's last line; a lay-by
        // without lines leaves it empty.
        line.Memo = after.lines.isEmpty() ? QString() : after.lines.constLast().GoodsNo;
        // The goods themselves are not sold yet, so the lay-by's lines are replaced by the
        // instalment line. bookPickUp sells them later.
        sale.lines = {line};
        sale.current = 0;
        const QString no = h.OrderNo;
        if (online) {
            Connection &server = dm().conServer;
            // Must come before setPending, which would overwrite the mark of an earlier
            // interrupted step.
            settlePendingLaybyWork();
            // Offline instalments have to reach the server first: the update there adds to the
            // server's deposit, which does not yet include them. If they are refused, this payment
            // stops as well.
            if (p.mode == 2 && localCopyPending(local, no))
                uploadPendingLayby(server, local, no);
            // From here on a cut-off can be recognised: if the server holds this sale number, the
            // payment went through.
            setPending(local, no, s.OrderNo, PendingPayment);
            Layby stored;
            {
                Transaction tx(server);
                // The lay-by is changed only when this call reports true, so sale and deposit rise
                // together or not at all. The pick-up follows the payment because it requires a
                // stored balance of zero.
                if (storeSaleInTransaction(server, sale, true)) {
                    applyPaymentToLayby(server, after, p, 1);
                    if (p.pickUp)
                        bookPickUp(server, after, line);
                }
                // The server's row may hold payments the till had not seen, so the result is read
                // back instead of trusting `after`.
                if (!readLayby(server, no, stored))
                    raiseTillError(tr("Layby[%1]已不存在，可能已被删除！").arg(no), {}, ErrorKind::Refused);
                tx.commit();
            }
            // Starts only after the server's commit. If it fails, the pending mark stays and
            // settlePendingLaybyWork does the same booking later.
            Transaction ltx(local);
            bookSaleLocally(local, sale, true, true);
            takeServerCopy(local, &stored, no);
            ltx.commit();
            after = stored;
        } else {
            // Offline, one local transaction covers the sale, the lay-by and the change records,
            // so no pending mark is needed. The upload flag 0 leaves the lay-by for
            // UploadLaybyOrders.
            Transaction ltx(local);
            if (storeSaleInTransaction(local, sale, false)) {
                applyPaymentToLayby(local, after, p, 0);
                ensureBook(local, no);
                recordChangeSale(local, no, s.OrderNo, ChangeInstalment);
                // The pick-up's two sales are recorded as well, so that they go up with the
                // instalment or, if the change is refunded, are dropped.
                if (p.pickUp) {
                    const QStringList picked = bookPickUp(local, after, line);
                    recordChangeSale(local, no, picked.at(0), ChangeGoodsSale);
                    recordChangeSale(local, no, picked.at(1), ChangeReversal);
                }
            }
            bookSaleLocally(local, sale, false, true);
            markOfflineVoucher(local, sale);
            ltx.commit();
            // Takes the stored figures, which the update computed from the row itself.
            readLayby(local, no, after);
        }
        bill = sale;
        layby = after;
        return true;
    } catch (const std::exception &e) {
        showLaybyError(tr(" Saving pos bill has failed! Reason: "), e);
        return false;
    }
}

// Finishes payments and cancellations that were cut off between the server's commit and the local
// one. It needs the server and lets errors through, so callers stop before starting new work on an
// unclear state.
void settlePendingLaybyWork()
{
    Connection &local = dm().conClient;
    Connection &server = dm().conServer;
    const RowSet pending = readRows(local, QStringLiteral("SELECT OrderNo, PendingNo, PendingKind FROM QTLayByBook "
                                                         "WHERE PendingNo IS NOT NULL ORDER BY OrderNo"));
    for (int i = 0; i < pending.size(); ++i) {
        const QString no = pending.value(i, QStringLiteral("OrderNo")).toString();
        const QString saleNo = pending.value(i, QStringLiteral("PendingNo")).toString();
        const int kind = pending.value(i, QStringLiteral("PendingKind")).toInt();
        const RowSet sale =
            readRows(server, QStringLiteral("SELECT * FROM QTSaleOrder WHERE OrderNo = :no"), laybyKey(saleNo));
        Layby stored;
        const bool onServer = readLayby(server, no, stored);
        // The proof depends on the kind. A cancellation removes the lay-by from the server, so its
        // absence shows it was done, even without a refund sale; a payment shows by its sale.
        const bool done = kind == PendingRefund ? !onServer : sale.size() > 0;
        // One transaction per lay-by, so those already settled stay settled if a later one fails.
        Transaction ltx(local);
        // The server never committed the step, so nothing is booked and just the mark is cleared.
        if (!done) {
            local.execUpdate(QStringLiteral("UPDATE QTLayByBook SET PendingNo = NULL, PendingKind = NULL WHERE OrderNo = :no"),
                             laybyKey(no));
            ltx.commit();
            continue;
        }
        // A cancellation without a refund was marked with the lay-by's own number, which finds no
        // sale; then there is no money to book and only the copy is removed.
        if (sale.size() > 0) {
            // Rebuilt from the server's row with just the number and the amounts by means of
            // payment, since the original bill is lost after a cut-off.
            SaleBill b;
            SaleHeader &h = b.header;
            h.OrderNo = saleNo;
            h.CashAmount = Decimal::fromVariant(sale.value(0, QStringLiteral("CashAmount")));
            h.CardAmount = Decimal::fromVariant(sale.value(0, QStringLiteral("CardAmount")));
            h.BankCardAmount = Decimal::fromVariant(sale.value(0, QStringLiteral("BankCardAmount")));
            h.Card1Amount = Decimal::fromVariant(sale.value(0, QStringLiteral("Card1Amount")));
            bookSaleLocally(local, b, true, true);
        }
        takeServerCopy(local, onServer ? &stored : nullptr, no);
        ltx.commit();
    }
}

// Returns one text per failure; an empty list means everything went up.
QStringList UploadLaybyOrders()
{
    Connection &local = dm().conClient;
    Connection &server = dm().conServer;
    QStringList failures;
    // If interrupted steps cannot be settled, nothing is uploaded, as it would build on a copy of
    // unknown state.
    try {
        settlePendingLaybyWork();
    } catch (const std::exception &e) {
        failures << errorText(e);
        return failures;
    }
    // The second half finds changes whose lay-by is flagged as sent or is gone. UNION removes
    // duplicates, so a lay-by found by both is tried once.
    const RowSet pending = readRows(local, QStringLiteral("SELECT OrderNo FROM QTLayBy WHERE COALESCE(UPFlag, 0) = 0 "
                                                         "UNION SELECT OrderNo FROM QTLayByChange ORDER BY OrderNo"));
    for (int i = 0; i < pending.size(); ++i) {
        const QString no = pending.value(i, QStringLiteral("OrderNo")).toString();
        // Caught per lay-by, so one refusal does not hold up the others.
        try {
            uploadPendingLayby(server, local, no);
        } catch (const std::exception &e) {
            QString text = tr("上传Layby[%1]失败：").arg(no) + errorText(e);
            // The hint is added only when recorded sales exist, that is, when there is money for
            // the cashier to refund or collect again.
            if (!changeSalesOf(local, no).isEmpty())
                text += tr("（本机的收款请在“删除 Layby”的“待处理收款”中退款或重新收款）");
            failures << text;
        }
    }
    return failures;
}

// Lists a lay-by once, however many sales its change has. The amount covers all its recorded
// instalments, including any added after the refusal.
QList<HeldLaybyChange> heldLaybyChanges()
{
    Connection &local = dm().conClient;
    QList<HeldLaybyChange> out;
    const RowSet r = readRows(local, QStringLiteral("SELECT DISTINCT OrderNo FROM QTLayByChange WHERE Refusal IS NOT NULL "
                                                   "ORDER BY OrderNo"));
    for (int i = 0; i < r.size(); ++i) {
        HeldLaybyChange h;
        h.orderNo = r.value(i, QStringLiteral("OrderNo")).toString();
        const ChangeSales sales = changeSalesOf(local, h.orderNo);
        h.paid = localSaleSum(local, sales.instalments, "Amount");
        h.pickUp = !sales.pickUp.isEmpty();
        // MAX skips NULL, so the reason is found even if some of the records have none.
        h.refusal = local.scalar(QStringLiteral("SELECT MAX(Refusal) FROM QTLayByChange WHERE OrderNo = :no"),
                                 laybyKey(h.orderNo))
                        .toString();
        out << h;
    }
    return out;
}

namespace {

// The money of a held change taken onto the server's copy as it stands now,
// with the change's pick-up when it pays the lay-by up; inside the caller's
// server transaction. Refused when the server's balance does not allow it.
void reapplyHeldChange(Connection &server, Connection &local, const QString &no, const ChangeSales &sales,
                       const Decimal &paid)
{
    // Works from the server's row as it is now and leaves its total and lines alone; only the
    // money and the collected flag are brought in. The caller has uploaded the instalment sales
    // already.
    Layby theirs;
    if (!readLayby(server, no, theirs))
        raiseTillError(tr("Layby[%1]已不存在，可能已被删除！").arg(no), {}, ErrorKind::Refused);
    if (theirs.header.CheckFlag == 1)
        raiseTillError(tr("该单已经pickup,不能再次pickup"), {}, ErrorKind::Refused);
    const bool pickUp = !sales.pickUp.isEmpty();
    const Decimal open = theirs.header.Amount - theirs.header.Deposit;
    // With a server total of 100 and a deposit of 60, 40 is open: a held 50 is refused, a held 30
    // is accepted, but with a pick-up only exactly 40 will do.
    if (paid > open || (pickUp && paid != open))
        raiseTillError(tr("Layby[%1]在服务器上的余额为%2，不能再收取本机的%3，请退款！")
                           .arg(no, open.toString(), paid.toString()),
                       {}, ErrorKind::Refused);
    // The deposit in the WHERE clause ties the update to the figures just checked; if another till
    // pays in between, no row matches. The split by means of payment is summed from the held
    // sales.
    const int n = server.execUpdate(
        QStringLiteral("UPDATE QTLayBy SET Deposit = ROUND(COALESCE(Deposit, 0) + :p1, 4), "
                       "Balance = ROUND(COALESCE(Amount, 0) - COALESCE(Deposit, 0) - :p2, 4), "
                       "CashAmount = ROUND(COALESCE(CashAmount, 0) + :cash, 4), "
                       "BankCardAmount = ROUND(COALESCE(BankCardAmount, 0) + :bank, 4), "
                       "Card1Amount = ROUND(COALESCE(Card1Amount, 0) + :voucher, 4), "
                       "CardAmount = ROUND(COALESCE(CardAmount, 0) + :card, 4), UPFlag = 1, "
                       "CheckFlag = :picked WHERE OrderNo = :no AND COALESCE(CheckFlag, 0) = 0 "
                       "AND COALESCE(Deposit, 0) = :d"),
        {{QStringLiteral("p1"), paid.toVariant()},
         {QStringLiteral("p2"), paid.toVariant()},
         {QStringLiteral("cash"), localSaleSum(local, sales.instalments, "CashAmount").toVariant()},
         {QStringLiteral("bank"), localSaleSum(local, sales.instalments, "BankCardAmount").toVariant()},
         {QStringLiteral("voucher"), localSaleSum(local, sales.instalments, "Card1Amount").toVariant()},
         {QStringLiteral("card"), localSaleSum(local, sales.instalments, "CardAmount").toVariant()},
         {QStringLiteral("picked"), pickUp ? 1 : 0},
         {QStringLiteral("no"), no},
         {QStringLiteral("d"), theirs.header.Deposit.toVariant()}});
    if (n != 1)
        raiseTillError(tr("服务器上的Layby[%1]已被其他收银台修改，本机的修改不能上传！").arg(no), {},
                       ErrorKind::Refused);
    // Uploaded only after the lay-by was marked collected by the update above.
    for (const QString &sale : sales.pickUp)
        uploadLocalSale(server, local, sale);
}

} // namespace

// Both ways end with no held records and the local copy equal to the server's. Reapply adds the
// held money to the server's lay-by; Refund leaves that lay-by alone and pays the money back.
bool resolveHeldLaybyChange(const QString &orderNo, HeldLaybyResolution how)
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("请在连网状态下进行"));
        return false;
    }
    Connection &local = dm().conClient;
    Connection &server = dm().conServer;
    try {
        settlePendingLaybyWork();
        const ChangeSales sales = changeSalesOf(local, orderNo);
        const Decimal paid = localSaleSum(local, sales.instalments, "Amount");
        SaleBill refund;
        // Marked as a payment although it is a refund, because the lay-by stays on the server: the
        // refund sale is the proof, not a missing lay-by. Reapply needs no mark, as its change
        // records remain until the local step and uploadPendingLayby recognises the uploaded
        // instalment.
        if (how == HeldLaybyResolution::Refund && !paid.isZero()) {
            refund = laybyRefundSale(server, orderNo, paid);
            setPending(local, orderNo, refund.header.OrderNo, PendingPayment);
        }
        Layby stored;
        bool onServer = false;
        {
            Transaction tx(server);
            // The instalments go up in both cases because the money was taken. A refunded 20 shows
            // as a sale of 20 and one of -20, which leaves zero.
            for (const QString &sale : sales.instalments)
                uploadLocalSale(server, local, sale);
            if (how == HeldLaybyResolution::Reapply)
                reapplyHeldChange(server, local, orderNo, sales, paid);
            if (!refund.lines.isEmpty())
                storeSaleInTransaction(server, refund, true);
            // Read whatever the choice was, and it may be absent: a refund also works for a lay-by
            // the server has since deleted.
            onServer = readLayby(server, orderNo, stored);
            tx.commit();
        }
        Transaction ltx(local);
        if (!refund.lines.isEmpty())
            bookSaleLocally(local, refund, true, true);
        // A refunded change's pick-up never happened in the books.
        for (const QString &sale : sales.all())
            forgetChangeSale(local, sale);
        takeServerCopy(local, onServer ? &stored : nullptr, orderNo);
        ltx.commit();
        return true;
    } catch (const std::exception &e) {
        showLaybyError(tr("Save the data failed,Reason: "), e);
        return false;
    }
}

void markLaybyDownloaded(Connection &local, const QString &orderNo)
{
    // The book row must exist first, as the update of ServerDeposit below would otherwise change
    // nothing. That deposit becomes the base for later offline changes. Runs in the caller's
    // transaction, if there is one.
    ensureBook(local, orderNo);
    local.execUpdate(QStringLiteral("UPDATE QTLayBy SET UPFlag = 1 WHERE OrderNo = :no"), laybyKey(orderNo));
    local.execUpdate(QStringLiteral("UPDATE QTLayByBook SET ServerDeposit = (SELECT COALESCE(Deposit, 0) FROM QTLayBy "
                                    "WHERE OrderNo = :no1) WHERE OrderNo = :no2"),
                     {{QStringLiteral("no1"), orderNo}, {QStringLiteral("no2"), orderNo}});
}

// ---------------------------------------------------------------------------
// Cancellation

Decimal laybyRefund(const Decimal &amount, const Decimal &deposit, const Decimal &poundage)
{
    // The fee is a percentage of the goods total, not of the deposit: total 200, deposit 50 and 10
    // percent give 50 - 20 = 30. A deposit of 15 would give -5, and the customer gets zero instead
    // of owing money.
    const Decimal refund = (deposit - amount * poundage / Decimal(100)).round(4);
    return refund.sign() > 0 ? refund : Decimal();
}

bool DeleteLayby(const QString &orderNo)
{
    Connection &local = dm().conClient;
    Connection &server = dm().conServer;
    Layby l;
    // Checked on the local copy, which also supplies the deposit that the server's row must still
    // show below.
    if (!readLayby(local, orderNo, l) || l.lines.isEmpty()) {
        QTShowHintMsg(tr("单据不能为空"));
        return false;
    }
    try {
        settlePendingLaybyWork();
        // Offline payments go up first, so that the server's deposit contains all the money on
        // which the refund is based.
        if (localCopyPending(local, orderNo))
            uploadPendingLayby(server, local, orderNo);
        const Decimal refund = laybyRefund(l.header.Amount, l.header.Deposit, till().fltPoundage);
        SaleBill sale;
        // When the fee uses up the deposit there is no refund sale, and the empty line list skips
        // the storing and booking steps further down.
        if (!refund.isZero())
            sale = laybyRefundSale(server, orderNo, refund);
        // The mark needs a number even without a refund sale, because settling looks for a
        // PendingNo that is not NULL. The lay-by's own number fills that place.
        setPending(local, orderNo, sale.header.OrderNo.isEmpty() ? orderNo : sale.header.OrderNo, PendingRefund);
        {
            Transaction tx(server);
            // Deletes only a lay-by that is not collected and still has the deposit the refund was
            // worked out from; otherwise the whole cancellation is rolled back, refund sale
            // included.
            const int gone = server.execUpdate(
                QStringLiteral("DELETE FROM QTLayBy WHERE OrderNo = :no AND COALESCE(Deposit, 0) = :d "
                               "AND COALESCE(CheckFlag, 0) = 0"),
                {{QStringLiteral("no"), orderNo}, {QStringLiteral("d"), l.header.Deposit.toVariant()}});
            if (gone != 1)
                raiseTillError(tr("服务器上的Layby[%1]已被修改或删除，请重新查找！").arg(orderNo), {},
                               ErrorKind::Refused);
            server.execUpdate(QStringLiteral("DELETE FROM QTLayByDetail1 WHERE OrderNo = :no"), laybyKey(orderNo));
            if (!sale.lines.isEmpty())
                storeSaleInTransaction(server, sale, true);
            tx.commit();
        }
        Transaction ltx(local);
        if (!sale.lines.isEmpty())
            bookSaleLocally(local, sale, true, true);
        // Passing no server copy removes the lay-by's rows and its book row, and with it the
        // pending mark.
        takeServerCopy(local, nullptr, orderNo);
        ltx.commit();
        return true;
    } catch (const std::exception &e) {
        showLaybyError(tr("Save the data failed,Reason: "), e);
        return false;
    }
}

// ---------------------------------------------------------------------------
// Lists

RowSet listLaybys(const LaybyListFilter &f, const Decimal &poundage)
{
    // Lists from the local store. Each filter that is set adds one AND to the query, with its
    // value bound as a parameter; "1 = 1" gives them something to follow.
    Connection &c = dm().conClient;
    const Dialect &d = c.dialect();
    QString sql = QStringLiteral(
        "SELECT h.*, e.EmployeeCode, e.EmployeeName, s.StoreCode, s.StoreName, p.ShopName, c.CashierName "
        "FROM QTLayBy h LEFT JOIN JBEmployee e ON e.EmployeeNo = h.EmployeeNo "
        "LEFT JOIN JBStore s ON s.StoreNo = h.StoreNo LEFT JOIN QTShop p ON p.ShopNo = h.ShopNo "
        "LEFT JOIN QTCashier c ON c.CashierNo = h.CashierNo WHERE 1 = 1");
    QVariantMap params;
    if (!f.shopNo.isEmpty()) {
        sql += QStringLiteral(" AND h.ShopNo = :shop");
        params.insert(QStringLiteral("shop"), f.shopNo);
    }
    if (f.from) {
        // Compares the day without the time, so both ends of the range are included.
        sql += QStringLiteral(" AND %1 >= :from").arg(d.dateOf(QStringLiteral("h.OrderDate")));
        params.insert(QStringLiteral("from"), *f.from);
    }
    if (f.to) {
        sql += QStringLiteral(" AND %1 <= :to").arg(d.dateOf(QStringLiteral("h.OrderDate")));
        params.insert(QStringLiteral("to"), *f.to);
    }
    // State 1 lists open lay-bys and 2 collected ones; any other value lists both.
    if (f.state == 1)
        sql += QStringLiteral(" AND COALESCE(h.CheckFlag, 0) = 0");
    else if (f.state == 2)
        sql += QStringLiteral(" AND h.CheckFlag = 1");
    // The column names are fixed here and may go into the SQL text, while the typed text is only
    // bound.
    const std::pair<QString, const char *> contains[] = {{f.orderNoContains, "h.OrderNo"},
                                                         {f.clientContains, "h.ClientNo"},
                                                         {f.cashierContains, "c.CashierName"},
                                                         {f.employeeContains, "e.EmployeeName"},
                                                         {f.mobileContains, "h.MobilePhone"}};
    int n = 0;
    for (const auto &[text, column] : contains) {
        if (text.isEmpty())
            continue;
        // Names are numbered by the filters in use: with just the client and mobile filters set
        // they are c0 and c1.
        const QString name = QStringLiteral("c%1").arg(n++);
        sql += QStringLiteral(" AND ") + d.like(QLatin1String(column), QLatin1Char(':') + name);
        // Escaped first, so that a percent sign typed by the user is searched for as such; the
        // outer signs then allow a match anywhere.
        params.insert(name, QLatin1Char('%') + Dialect::likeEscape(text) + QLatin1Char('%'));
    }
    if (!f.clientEquals.isEmpty()) {
        sql += QStringLiteral(" AND h.ClientNo = :client");
        params.insert(QStringLiteral("client"), f.clientEquals);
    }
    sql += QStringLiteral(" ORDER BY h.OrderNo");
    RowSet r = readRows(c, sql, params);
    // The sum to give back, by the very rule the cancellation pays out (the
    // local store would divide whole numbers as whole numbers).
    const int amount = r.indexOf(QStringLiteral("Amount"));
    const int deposit = r.indexOf(QStringLiteral("Deposit"));
    // The column name and one value per row must be added together, or rows and columns would no
    // longer line up.
    r.columns << QStringLiteral("REFOUND");
    for (QVariantList &row : r.rows)
        row << laybyRefund(Decimal::fromVariant(row.at(amount)), Decimal::fromVariant(row.at(deposit)), poundage)
                   .toVariant();
    return r;
}

RowSet listLaybyLines(const QString &orderNo)
{
    // The left join keeps a line whose goods are missing from JBGoods; its code and name are then
    // NULL.
    return readRows(dm().conClient,
                    QStringLiteral("SELECT d.OrderNo, g.GoodsCode, g.GoodsName, d.SizeName, d.ColorName, d.Quantity, "
                                   "d.Price, d.Discount, d.Amount, d.Memo FROM QTLayByDetail1 d "
                                   "LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo WHERE d.OrderNo = :no ORDER BY d.SerialNo"),
                    laybyKey(orderNo));
}

// Each store gets all the flags in one transaction of its own, the local store first. Errors are
// not caught here but go to the caller.
void saveLaybyOutFlags(const QList<QPair<QString, int>> &flags)
{
    Connection &local = dm().conClient;
    Connection &server = dm().conServer;
    const QString sql = QStringLiteral("UPDATE QTLayBy SET OutFlag = :f WHERE OrderNo = :no");
    {
        Transaction tx(local);
        for (const auto &[no, flag] : flags)
            local.execUpdate(sql, {{QStringLiteral("f"), flag}, {QStringLiteral("no"), no}});
        tx.commit();
    }
    Transaction tx(server);
    for (const auto &[no, flag] : flags)
        server.execUpdate(sql, {{QStringLiteral("f"), flag}, {QStringLiteral("no"), no}});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Receipt

QStringList laybyReceiptLines(const Layby &layby, const QString &cashierName, int width)
{
    const ReceiptOptions o = readReceiptOptions(till().strQTIniFile);
    // Centres by display width, not by character count, as wide characters take more room. At
    // width 32 a text 10 wide gets 11 spaces; one wider than the line gets none.
    auto centred = [width](const QString &t) { return QString((width - displayWidth(t)) / 2, QLatin1Char(' ')) + t; };
    const LaybyHeader &h = layby.header;
    QStringList out{centred(o.header)};
    if (!o.headerExplain.trimmed().isEmpty())
        out << centred(o.headerExplain);
    out << QStringLiteral("customer:") + h.ClientNo + QStringLiteral("  ") << QStringLiteral("Bill No.:") + h.OrderNo
        << QStringLiteral("Cashier:") + cashierName + QStringLiteral("  ")
        << QStringLiteral("Date@Time:") + h.OrderDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        << QString(width, QLatin1Char('-'))
        << QStringLiteral("Goods Name") + QString(qMax(0, width - 27), QLatin1Char(' ')) + QStringLiteral("Qty   ")
               + QStringLiteral("   Total");
    // In this layout the name has a line of its own and the item line shows the code; the other
    // layouts use one line per item.
    const bool withName = o.printContent == QLatin1String("Code+Name+Qty+Price+Amount");
    for (const SaleLine &l : layby.lines) {
        if (withName)
            out << l.GoodsNAme;
        // The name is the default column, so a print setting not listed here still gives a usable
        // line.
        QString column = l.GoodsNAme;
        if (withName || o.printContent == QLatin1String("Code+Qty+Price+Amount"))
            column = l.GoodsCode;
        else if (o.printContent == QLatin1String("Bar Code+Qty+Price+Amount"))
            column = l.BarCode;
        // The column widths add up to width - 17 + 9 + 7, one less than the line, so the item line
        // does not wrap: 31 of 32.
        out << fitToWidth(column.trimmed(), width - 17) + padRightToWidth(l.Quantity.toString(), 9)
                   + padRightToWidth(l.Amount.toString(), 7);
    }
    out << QString(width, QLatin1Char('-')) << QStringLiteral("payment:") + h.Deposit.toString()
        << QStringLiteral("Balance:") + h.Balance.toString() << QString() << QStringLiteral("Memo:")
        << QStringLiteral("3 month to pay.") + till().fltPoundage.toString() + QStringLiteral("% of the")
        << QStringLiteral("whole amount will be cut if") << QStringLiteral("the customer need refund.");
    for (int i = 0; i < 7; ++i)
        out << QString();
    return out;
}

} // namespace tolvex::pos
