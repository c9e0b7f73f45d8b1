/*
 * Stores finished sales on the server or in the local store, uploads the local ones later, and
 * keeps held bills. SaveSaleOrder writes to the server when the till is online and to the local
 * store when it is not; both ways go through storeSaleInTransaction, which first compares the sale
 * with a stored one of the same number, so a repeated attempt does not store it twice. A
 * QTSaleBook row in the local store remembers the card basis and which side effects are done.
 * UploadLocalSales later sends local sales through the same comparison and storeSaleRows, under
 * LocalUploadLock, and removes them locally once the server has committed. Held bills live in two
 * local tables of their own.
 */
#include "pos/SaleSave.h"

#include "pos/ShiftRules.h"
#include "pos/cards/CardSaleSteps.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/dataset/DataSet.h"

#include <QCoreApplication>
#include <QHash>
#include <QDir>
#include <QLockFile>
#include <QMap>
#include <QSqlQuery>

namespace tolvex::pos {

namespace {

// The context is fixed to "SaleSave", apart from the bill's own texts, so the same wording can be
// translated separately in each.
QString tr(const char *text)
{
    return QCoreApplication::translate("SaleSave", text);
}

const QVariantMap orderKey(const QString &no)
{
    return {{QStringLiteral("no"), no}};
}

QString dateText(const QVariant &v)
{
    // Both sides of a comparison are brought to whole seconds, so 10:15:30.250 in memory equals
    // 10:15:30 read back from a store that drops fractions. A null or unreadable time gives an
    // empty text.
    QDateTime t;
    if (v.typeId() == QMetaType::QDateTime)
        t = v.toDateTime();
    else if (!v.isNull())
        t = datavalue::parseDateTime(v.toString());
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

QString decText(const QVariant &v)
{
    // Going through Decimal lets a number held in memory and one read from the database be
    // compared even when their variant types differ.
    return Decimal::fromVariant(v).toString();
}

// What makes a stored sale the same sale: its number, time, shop, cashier,
// card, voucher and amounts, and every line's goods, quantity, price,
// discount and amount.
QStringList fingerprint(const RowSet &header, const RowSet &lines)
{
    QStringList f;
    // No header gives an empty list, whatever the lines are.
    if (header.size() == 0)
        return f;
    for (const char *c : {"OrderNo", "ShopNo", "CashierNo", "CardCode", "CardNo1"})
        f << header.value(0, QLatin1String(c)).toString().trimmed();
    f << dateText(header.value(0, QStringLiteral("OrderDate")));
    for (const char *c : {"Amount", "RealAmount", "AdjustAmount", "CashAmount", "CardAmount", "BankCardAmount",
                          "Card1Amount", "BackAmount"})
        f << decText(header.value(0, QLatin1String(c)));
    // Keyed by serial number, so the lines are compared in a fixed order although storedState
    // reads them without ORDER BY. Each becomes serial:goods|quantity|price|discount|amount, and
    // one changed figure makes the whole sale differ.
    QMap<int, QString> byLine;
    for (int i = 0; i < lines.size(); ++i) {
        QStringList l{lines.value(i, QStringLiteral("GoodsNo")).toString().trimmed()};
        for (const char *c : {"Quantity", "Price", "Discount", "Amount"})
            l << decText(lines.value(i, QLatin1String(c)));
        byLine.insert(lines.value(i, QStringLiteral("SerialNo")).toInt(), l.join(QLatin1Char('|')));
    }
    for (auto it = byLine.cbegin(); it != byLine.cend(); ++it)
        f << QString::number(it.key()) + QLatin1Char(':') + it.value();
    return f;
}

enum class Stored { Missing, Same, Different };

Stored storedState(Connection &conn, const RowSet &header, const RowSet &lines)
{
    const QString no = header.value(0, QStringLiteral("OrderNo")).toString();
    // The usual case is a new sale, which this one count settles without reading the stored rows
    // and lines.
    if (conn.scalarCached(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo = :no"), orderKey(no)).toInt() == 0)
        return Stored::Missing;
    const RowSet h = readRows(conn, QStringLiteral("SELECT * FROM QTSaleOrder WHERE OrderNo = :no"), orderKey(no));
    if (h.size() == 0)
        return Stored::Missing;
    const RowSet l = readRows(conn, QStringLiteral("SELECT * FROM QTSaleOrderDetail WHERE OrderNo = :no"), orderKey(no));
    return fingerprint(h, l) == fingerprint(header, lines) ? Stored::Same : Stored::Different;
}

[[noreturn]] void raiseConflict(const QString &no)
{
    // Raised as a refusal, it leaves through the caller's open transaction before anything of this
    // sale is written.
    raiseTillError(tr("服务器上已有另一张同号的销售单[") + no + tr("]，本单未保存。"), {}, ErrorKind::Refused);
}

QList<SaleLine> promotionLines(const RowSet &lines)
{
    // Only the fields raisePromotionQuotas reads are filled. It works from rows because an upload
    // has no SaleBill to take the lines from.
    QList<SaleLine> out;
    for (int i = 0; i < lines.size(); ++i) {
        SaleLine l;
        l.GoodsNo = lines.value(i, QStringLiteral("GoodsNo")).toString();
        l.GoodsCode = lines.value(i, QStringLiteral("GoodsCode")).toString();
        l.PriceFlag = lines.value(i, QStringLiteral("PriceFlag")).toInt();
        l.Quantity = Decimal::fromVariant(lines.value(i, QStringLiteral("Quantity")));
        out << l;
    }
    return out;
}

struct SaleSteps
{
    // By default everything is done, as for an online sale. The other callers switch off what has
    // its own step or must not stop them.
    bool cardTotals = true;
    bool voucher = true;
    bool quotas = true;
    // A sale already paid offline is taken by the server whatever the card holds now.
    Overdraw overdraw = Overdraw::Refuse;
};

// The sale's rows and what goes with them, on one connection inside the caller's transaction.
Decimal storeSaleRows(Connection &conn, const RowSet &header, const RowSet &lines, const CardBasis &basis,
                      bool server, const SaleSteps &steps)
{
    // The rows go in first and the side effects follow in the same transaction, so a refused card,
    // voucher or quota also undoes the stored sale if the caller does not commit.
    copyRows(conn, QStringLiteral("QTSaleOrder"), header);
    copyRows(conn, QStringLiteral("QTSaleOrderDetail"), lines);
    Decimal points;
    const QString card = header.value(0, QStringLiteral("CardCode")).toString().trimmed();
    if (steps.cardTotals && !card.isEmpty()) {
        const Decimal real = Decimal::fromVariant(header.value(0, QStringLiteral("RealAmount")));
        points = salePoints(real, basis);
        // On the server the stamp is one above the number GetDownLogNo gives for QTCards on the
        // local connection, so 41 there gives 42. The local store gets 0.
        const qint64 stamp = server ? GetDownLogNo(dm().conClient, QStringLiteral("QTCards")) + 1 : 0;
        UpdateCardTotals(conn,
                         CardSaleBasis{card, real, Decimal::fromVariant(header.value(0, QStringLiteral("CardAmount"))),
                                       points},
                         stamp, steps.overdraw);
    }
    const QString voucher = header.value(0, QStringLiteral("CardNo1")).toString().trimmed();
    if (steps.voucher && !voucher.isEmpty())
        MarkVoucherUsed(conn, voucher);
    if (steps.quotas)
        raisePromotionQuotas(conn, promotionLines(lines));
    // Stays zero for a sale without a card or with the card step switched off.
    return points;
}

bool bookFlag(Connection &local, const QString &no, const char *column)
{
    // The column name is put into the statement as text because a name cannot be bound; the
    // callers pass literals. A null flag counts as not set.
    return local
               .scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM QTSaleBook WHERE OrderNo = :no").arg(QLatin1String(column)),
                       orderKey(no))
               .toInt()
           == 1;
}

void writeBook(Connection &local, const QString &no, const CardBasis &basis, bool uploaded)
{
    // An existing row is kept as it is. Overwriting it would reset ShiftCounted and VoucherMarked
    // to 0, and a retry would then repeat those steps.
    if (local.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleBook WHERE OrderNo = :no"), orderKey(no)).toInt() > 0)
        return;
    local.exec(QStringLiteral("INSERT INTO QTSaleBook(OrderNo, CardType, NoDiscountAmount, PerJFAmount, ShiftCounted, "
                              "VoucherMarked, Uploaded) VALUES(:no, :t, :n, :p, 0, 0, :u)"),
               {{QStringLiteral("no"), no},
                {QStringLiteral("t"), basis.cardType},
                {QStringLiteral("n"), basis.noDiscountAmount.toVariant()},
                {QStringLiteral("p"), basis.perJFAmount.toVariant()},
                {QStringLiteral("u"), uploaded ? 1 : 0}});
}

// The shift's amounts of the sale, once: the book row tells whether they are in.
void addToShiftOnce(Connection &local, const SaleHeader &h)
{
    if (bookFlag(local, h.OrderNo, "ShiftCounted"))
        return;
    const QString shift = till().strOnOverOrderNo;
    const std::pair<ShiftColumn, Decimal> parts[] = {{ShiftColumn::CashAmount, h.CashAmount},
                                                      {ShiftColumn::CardAmount, h.CardAmount},
                                                      {ShiftColumn::BankCardAmount, h.BankCardAmount},
                                                      {ShiftColumn::Card1Amount, h.Card1Amount}};
    // Zero parts are skipped, but negative ones from a return go through and lower the shift's
    // amounts.
    for (const auto &[column, amount] : parts)
        if (!amount.isZero())
            AddOnOverAmount(shift, column, true, amount);
    // Set after all parts are added, so an error in between leaves the flag at 0.
    local.execUpdate(QStringLiteral("UPDATE QTSaleBook SET ShiftCounted = 1 WHERE OrderNo = :no"), orderKey(h.OrderNo));
}

void showSaveError(const std::exception &e)
{
    prompts().message(tr("保存单据错误！原因：") + errorText(e), tr("错误！"), TillPrompts::Icon::Error);
}

} // namespace

CardBasis currentCardBasis()
{
    // fltNoDiscountAmount is what CalcSaleTotals last put there, so the totals must be current
    // when a sale is saved.
    const SaleState &s = saleState();
    return {s.intCardType, s.fltNoDiscountAmount, till().fltPerJFAmount};
}

Decimal salePoints(const Decimal &realAmount, const CardBasis &basis)
{
    return computeCardPoints(realAmount, basis.noDiscountAmount, basis.perJFAmount);
}

void raisePromotionQuotas(Connection &conn, const QList<SaleLine> &lines)
{
    QMap<QString, Decimal> byGoods;
    QMap<QString, QString> codes;
    // Lines of the same goods are added up before the limit is tested. Two lines of 2 and 3 are
    // checked as 5, where single checks could each pass; a return line of -1 beside 3 leaves 2.
    for (const SaleLine &l : lines)
        if (l.PriceFlag == 1) {
            byGoods[l.GoodsNo] = byGoods.value(l.GoodsNo) + l.Quantity;
            codes[l.GoodsNo] = l.GoodsCode;
        }
    for (auto it = byGoods.cbegin(); it != byGoods.cend(); ++it) {
        // Goods that come out at zero or as a net return neither need room in the quota nor give
        // any back.
        if (it.value().sign() <= 0)
            continue;
        const QVariantMap p{{QStringLiteral("g"), it.key()}, {QStringLiteral("q"), it.value().toVariant()},
                            {QStringLiteral("q2"), it.value().toVariant()}};
        const bool quota = conn.scalar(QStringLiteral("SELECT COALESCE(SalesType, 0) FROM JBGoods WHERE GoodsNo = :g"),
                                       {{QStringLiteral("g"), it.key()}})
                               .toInt()
                           >= 2;
        // Goods on promotion without a quantity limit have nothing to count; without this test the
        // update below would match no row and refuse them.
        if (!quota)
            continue;
        // Test and increase are one statement, so two tills cannot both take the last pieces. With
        // SalesQty 10 and 8 already sold, a sale of 3 fails as 11 > 10 and changes no row; a sale
        // of 2 brings the count to 10.
        const int n = conn.execUpdate(
            QStringLiteral("UPDATE JBGoods SET FinishSaleQty = ROUND(COALESCE(FinishSaleQty, 0) + :q, 4) "
                           "WHERE GoodsNo = :g AND COALESCE(SalesType, 0) IN (2, 3) AND COALESCE(SalesQty, 0) > 0 "
                           "AND COALESCE(FinishSaleQty, 0) + :q2 <= SalesQty"),
            p);
        // The error has to reach the caller's transaction, since quotas of goods handled earlier
        // in the loop may already be raised in it.
        if (n != 1)
            raiseTillError(tr("商品[") + codes.value(it.key()) + tr("]的促销限量已不足，请重新录入该商品。"), {},
                           ErrorKind::Refused);
    }
}

// Returns true only when the rows were written by this call. For a sale already stored unchanged
// it returns false, and `points` is left as the caller set it.
bool storeSaleInTransaction(Connection &conn, const SaleBill &bill, bool server, Decimal *points)
{
    const RowSet header = bill.headerRows();
    const RowSet lines = bill.lineRows();
    switch (storedState(conn, header, lines)) {
    case Stored::Different:
        // raiseConflict does not return, so control never falls into the next case.
        raiseConflict(bill.header.OrderNo);
    case Stored::Missing: {
        // Offline the voucher step is left out here because markOfflineVoucher does it on the
        // server; the card totals and quotas are still applied, to the local store.
        const Decimal p = server ? storeSaleRows(conn, header, lines, currentCardBasis(), true, {})
                                 : storeSaleRows(conn, header, lines, currentCardBasis(), false, {true, false, true});
        if (points)
            *points = p;
        return true;
    }
    case Stored::Same:
        break;
    }
    return false;
}

void bookSaleLocally(Connection &local, const SaleBill &bill, bool uploaded, bool addToShift)
{
    // The book row has to exist before the shift is counted, because addToShiftOnce keeps its flag
    // in that row.
    writeBook(local, bill.header.OrderNo, currentCardBasis(), uploaded);
    if (addToShift)
        addToShiftOnce(local, bill.header);
}

void markOfflineVoucher(Connection &local, const SaleBill &bill)
{
    const QString voucher = bill.header.CardNo1.trimmed();
    const QString no = bill.header.OrderNo;
    // The flag makes a second call for the same sale pass without marking the voucher again.
    if (voucher.isEmpty() || bookFlag(local, no, "VoucherMarked"))
        return;
    // Even a till working offline needs the server for a voucher. A voucher accepted without it
    // could be used at two tills.
    Connection &server = dm().conServer;
    if (!server.isOpen())
        raiseTillError(tr("断网状态下连不上服务器，不能使用代金券！"), {}, ErrorKind::Refused);
    // A transaction of its own on the server, independent of the local one the caller holds open.
    // The flag set afterwards tells the later upload to skip the voucher.
    Transaction stx(server);
    MarkVoucherUsed(server, voucher);
    stx.commit();
    local.execUpdate(QStringLiteral("UPDATE QTSaleBook SET VoucherMarked = 1 WHERE OrderNo = :no"), orderKey(no));
}

bool SaveSaleOrder(SaleBill &bill, bool addToShift)
{
    Connection &local = dm().conClient;
    const QString card = bill.header.CardCode.trimmed();
    // Only type 2 cards carry money, so other cards are stored with their points but no balance is
    // read back.
    const bool storedValue = !card.isEmpty() && saleState().intCardType == 2;
    try {
        Decimal points;
        Decimal balance;
        if (till().blnOnLine) {
            Connection &server = dm().conServer;
            {
                Transaction tx(server);
                // If an earlier attempt committed here and then failed locally, the sale is found
                // unchanged and the save goes on to the local book. That is what lets the cashier
                // simply try again.
                storeSaleInTransaction(server, bill, true, &points);
                // Read inside the transaction and after the card totals, so it is the balance left
                // by this sale.
                if (storedValue)
                    balance = readCardBalance(server, card);
                tx.commit();
            }
            // Comes after the server's commit: the shift must not count a sale the server refused.
            Transaction ltx(local);
            bookSaleLocally(local, bill, true, addToShift);
            ltx.commit();
        } else {
            Transaction ltx(local);
            storeSaleInTransaction(local, bill, false, &points);
            bookSaleLocally(local, bill, false, addToShift);
            if (storedValue)
                balance = readCardBalance(local, card);
            // Last before the commit, so a failure in one of the local steps above leaves the
            // voucher unused on the server.
            markOfflineVoucher(local, bill);
            ltx.commit();
        }
        // The screen's state changes only after the commits. A failed save leaves points and
        // balance as they were, ready for another attempt.
        SaleState &s = saleState();
        s.fltCardPoints = s.fltCardPoints + points;
        if (storedValue)
            s.fltCardBalance = balance;
        return true;
    } catch (const std::exception &e) {
        showSaveError(e);
        return false;
    }
}

namespace {

// The rows of each sale, by its number.
QHash<QString, RowSet> rowsBySale(const RowSet &all)
{
    // Splits one big read into one RowSet per sale, so the upload does not query line by line. The
    // rows keep the order they were read in, and a number without rows later yields an empty set.
    QHash<QString, RowSet> out;
    const int column = all.indexOf(QStringLiteral("OrderNo"));
    for (const QVariantList &row : all.rows) {
        RowSet &r = out[row.at(column).toString()];
        if (r.columns.isEmpty())
            r.columns = all.columns;
        r.rows << row;
    }
    return out;
}

// One local sale stored on the server inside the caller's server
// transaction, with the card basis its book row kept: nothing when the
// server holds the same sale, an error for a different one.
void uploadSaleRows(Connection &server, const RowSet &header, const RowSet &lines, const RowSet &book)
{
    const QString no = header.value(0, QStringLiteral("OrderNo")).toString();
    CardBasis basis;
    bool voucherMarked = false;
    // The points depend on the card type, the excluded amount and the rate at the time of the
    // sale. The book row holds these, since the state on screen belongs to another bill by the
    // time of the upload.
    if (book.size() > 0) {
        basis.cardType = book.value(0, QStringLiteral("CardType")).toInt();
        basis.noDiscountAmount = Decimal::fromVariant(book.value(0, QStringLiteral("NoDiscountAmount")));
        basis.perJFAmount = Decimal::fromVariant(book.value(0, QStringLiteral("PerJFAmount")));
        voucherMarked = book.value(0, QStringLiteral("VoucherMarked")).toInt() == 1;
    } else {
        basis = CardBasis{saleState().intCardType, Decimal(), till().fltPerJFAmount};
    }
    switch (storedState(server, header, lines)) {
    case Stored::Different:
        raiseConflict(no);
    case Stored::Missing:
        // The voucher is marked only if the till has not done so at the sale. Quotas are left out,
        // so an upload is not refused because a limit has been used up meanwhile.
        storeSaleRows(server, header, lines, basis, true, {true, !voucherMarked, false, Overdraw::Allow});
        break;
    case Stored::Same:
        break;
    }
}

// Removes uploaded sales from the local store in one transaction. A sale
// left behind by a failure here is on the server already: the next upload
// finds it there unchanged and only removes it.
void removeUploadedSales(Connection &local, QStringList &numbers)
{
    if (numbers.isEmpty())
        return;
    try {
        Transaction ltx(local);
        // Header, lines and book row of the whole batch go together, so a failure does not leave a
        // sale with only part of its rows.
        for (const QString &no : std::as_const(numbers))
            for (const char *table : {"QTSaleOrderDetail", "QTSaleOrder", "QTSaleBook"})
                local.execCached(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :no").arg(QLatin1String(table)),
                                 orderKey(no))
                    .finish();
        ltx.commit();
    } catch (const std::exception &) {
        // Left for the next upload, as said above.
    }
    // Cleared after a failure too, so the next batch does not try the same numbers again in this
    // run.
    numbers.clear();
}

} // namespace

QStringList UploadLocalSales()
{
    // Held until the function returns, covering the reads, the uploads and the removals, so
    // another program cannot send the same local sales in between.
    const LocalUploadLock lock;
    Connection &server = dm().conServer;
    Connection &local = dm().conClient;
    // Every local sale in three reads; a sale an offline lay-by change
    // carries goes up only with that change (the lay-by upload).
    const RowSet headers = readRows(local, QStringLiteral("SELECT * FROM QTSaleOrder WHERE OrderNo NOT IN "
                                                         "(SELECT SaleNo FROM QTLayByChange) ORDER BY OrderNo"));
    const QHash<QString, RowSet> linesBySale =
        rowsBySale(readRows(local, QStringLiteral("SELECT * FROM QTSaleOrderDetail ORDER BY OrderNo, SerialNo")));
    const QHash<QString, RowSet> booksBySale = rowsBySale(readRows(local, QStringLiteral("SELECT * FROM QTSaleBook")));
    const int headerNo = headers.indexOf(QStringLiteral("OrderNo"));
    QStringList failed;
    QStringList uploaded;
    for (int i = 0; i < headers.size(); ++i) {
        const QString no = headers.rows.at(i).at(headerNo).toString();
        const RowSet header{headers.columns, {headers.rows.at(i)}};
        const RowSet lines = linesBySale.value(no);
        const RowSet book = booksBySale.value(no);
        // Each sale has its own server transaction, so one that fails is reported and stays in the
        // local store while the others still go up.
        try {
            Transaction tx(server);
            uploadSaleRows(server, header, lines, book);
            tx.commit();
        } catch (const std::exception &e) {
            failed << no;
            prompts().message(tr("保存单据错误！原因：") + errorText(e), tr("错误！"), TillPrompts::Icon::Error);
            QTShowHintMsg(tr("上传销售单[") + no + tr("]失败！"));
            continue;
        }
        // Reached only after the server's commit; a sale must not be listed for removal before
        // that.
        uploaded << no;
        // Removing in batches keeps the local transactions limited: 1200 uploaded sales are
        // deleted as 500, 500 and, after the loop, 200.
        if (uploaded.size() >= 500)
            removeUploadedSales(local, uploaded);
    }
    removeUploadedSales(local, uploaded);
    // Book rows of sales stored online are only needed while their payment may be retried.
    local.execUpdate(QStringLiteral("DELETE FROM QTSaleBook WHERE COALESCE(Uploaded, 0) = 1"));
    return failed;
}

void uploadLocalSale(Connection &server, Connection &local, const QString &orderNo)
{
    const RowSet header = readRows(local, QStringLiteral("SELECT * FROM QTSaleOrder WHERE OrderNo = :no"), orderKey(orderNo));
    // Errors are raised rather than shown, unlike in UploadLocalSales, because the caller owns the
    // server transaction and has to abandon it. The local copy stays until removeLocalSale is
    // called.
    if (header.size() == 0)
        raiseTillError(tr("本机找不到销售单[") + orderNo + QLatin1Char(']'), {}, ErrorKind::Refused);
    uploadSaleRows(server, header,
                   readRows(local, QStringLiteral("SELECT * FROM QTSaleOrderDetail WHERE OrderNo = :no"), orderKey(orderNo)),
                   readRows(local, QStringLiteral("SELECT * FROM QTSaleBook WHERE OrderNo = :no"), orderKey(orderNo)));
}

void removeLocalSale(Connection &local, const QString &orderNo)
{
    // Opens no transaction itself; the three deletes hold together only inside one of the
    // caller's.
    for (const char *table : {"QTSaleOrderDetail", "QTSaleOrder", "QTSaleBook"})
        local.execUpdate(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :no").arg(QLatin1String(table)), orderKey(orderNo));
}

namespace {

// Counts the locks alive in this process. It is a plain int, so locks are to be taken from one
// thread.
int g_uploadDepth = 0;

} // namespace

LocalUploadLock::LocalUploadLock()
{
    // Only the outermost lock takes the file. A nested one would otherwise wait for a file its own
    // process holds and give up after the timeout.
    if (g_uploadDepth++ > 0)
        return;
    const ConnectParams &p = dm().conClient.params();
    // The name is built from the local database, so tills on different databases do not block each
    // other.
    m_file = std::make_unique<QLockFile>(QDir(p.dataFolder).filePath(p.database + QStringLiteral(".upload.lock")));
    // Held only while this process lives: a lock left by a killed till is taken over.
    m_file->setStaleLockTime(0);
    // Waits up to two minutes (120000 ms) for the other program to finish.
    if (!m_file->tryLock(120000)) {
        m_file.reset();
        // Taken back by hand because the destructor does not run when a constructor throws; a
        // count left at 1 would let the next lock pass without the file.
        --g_uploadDepth;
        raiseTillError(tr("本机数据正在由另一个程序上传，请稍后再试！"), {}, ErrorKind::Refused);
    }
}

LocalUploadLock::~LocalUploadLock()
{
    // The outermost lock's QLockFile member is destroyed right after this and releases the file.
    // Nested locks have none, so they must end before the outer one.
    --g_uploadDepth;
}

bool SaveHaltOrder(const SaleBill &bill)
{
    Connection &local = dm().conClient;
    try {
        // Both tables in one transaction, so a held bill cannot be listed without its lines. The
        // bill in memory is not changed; clearing the screen is left to the caller.
        Transaction tx(local);
        copyRows(local, QStringLiteral("QTHalSaleOrder"), bill.headerRows());
        copyRows(local, QStringLiteral("QTHalSaleOrderDetail"), bill.lineRows());
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        prompts().message(tr("挂单失败！原因：") + errorText(e), tr("错误！"), TillPrompts::Icon::Error);
        return false;
    }
}

bool LoadHaltOrder(SaleBill &bill, const QString &orderNo)
{
    Connection &local = dm().conClient;
    RowSet lines;
    bool held = false;
    try {
        // The held bill leaves the held tables before it reaches the screen:
        // a number that is not held (taken meanwhile, or never held) loads
        // nothing, and a bill is never both on screen and held.
        Transaction tx(local);
        // The lines must be read before the deletes, as this is the only copy left once the
        // transaction commits.
        lines = readRows(local, QStringLiteral("SELECT * FROM QTHalSaleOrderDetail WHERE OrderNo = :no ORDER BY SerialNo"),
                         orderKey(orderNo));
        local.execUpdate(QStringLiteral("DELETE FROM QTHalSaleOrderDetail WHERE OrderNo = :no"), orderKey(orderNo));
        // Deleting exactly one header row is the proof that the bill was still held and is now
        // this caller's. A blank number is turned away without trying.
        held = !orderNo.trimmed().isEmpty()
               && local.execUpdate(QStringLiteral("DELETE FROM QTHalSaleOrder WHERE OrderNo = :no"), orderKey(orderNo)) == 1;
        if (held)
            tx.commit();
    } catch (const std::exception &e) {
        prompts().message(tr("取单失败！原因：") + errorText(e), tr("错误！"), TillPrompts::Icon::Error);
        return false;
    }
    if (!held) {
        QTShowHintMsg(tr("挂单[") + orderNo + tr("]不存在，可能已被取走！"));
        return false;
    }
    // The held number is kept, but the time becomes that of the recall. The other header fields
    // stay as the caller's bill has them, and the lines are appended, so an empty bill is
    // expected.
    bill.header.OrderNo = orderNo;
    bill.header.OrderDate = QDateTime::currentDateTime();
    for (int i = 0; i < lines.size(); ++i) {
        SaleLine l = saleLineFromRow(lines, i);
        l.SerialNo = bill.intSerialNo++;
        // Assigning the quantity to itself recomputes the amounts and checks the return right of
        // the cashier now at the till. Without that right, a held quantity of -2 comes back as 1.
        setLineQuantity(l, l.Quantity);
        bill.lines.append(l);
        bill.current = int(bill.lines.size()) - 1;
    }
    // Needed after the loop because the recomputed amounts can differ from those held.
    CalcSaleTotals(bill);
    return true;
}

bool HasHaltOrders()
{
    return dm().conClient.scalar(QStringLiteral("SELECT COUNT(*) FROM QTHalSaleOrder")).toInt() > 0;
}

bool ClearHaltOrders()
{
    Connection &local = dm().conClient;
    try {
        // Lines and headers are removed together or not at all, so no held bill is left with its
        // lines gone.
        Transaction tx(local);
        local.execUpdate(QStringLiteral("DELETE FROM QTHalSaleOrderDetail"));
        local.execUpdate(QStringLiteral("DELETE FROM QTHalSaleOrder"));
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        prompts().message(tr("清除挂单失败！原因：") + errorText(e), tr("错误！"), TillPrompts::Icon::Error);
        return false;
    }
}

RowSet listHaltOrders()
{
    // Left joins keep a bill in the list when its cashier or assistant is unset or no longer on
    // file; the name is then null.
    return readRows(dm().conClient,
                    QStringLiteral("SELECT h.OrderNo, h.OrderDate, c.CashierName, e.EmployeeName, h.Amount "
                                   "FROM QTHalSaleOrder h LEFT JOIN QTCashier c ON c.CashierNo = h.CashierNo "
                                   "LEFT JOIN JBEmployee e ON e.EmployeeNo = h.EmployeeNo ORDER BY h.OrderNo"));
}

RowSet listHaltOrderLines(const QString &orderNo)
{
    // Code, bar code and name come from the goods table as it is now, while price, discount and
    // amount are those held with the line. A line whose goods are gone still appears.
    return readRows(dm().conClient,
                    QStringLiteral("SELECT d.SerialNo, g.GoodsCode, g.BarCode, g.GoodsName, d.Price, d.Discount, "
                                   "d.Quantity, d.Amount, d.Memo FROM QTHalSaleOrderDetail d "
                                   "LEFT JOIN JBGoods g ON g.GoodsNo = d.GoodsNo WHERE d.OrderNo = :no ORDER BY d.SerialNo"),
                    orderKey(orderNo));
}

QString lastSavedSaleNo()
{
    const QVariant no = dm().current().scalar(QStringLiteral("SELECT MAX(OrderNo) FROM QTSaleOrder WHERE ShopNo = :s"),
                                              {{QStringLiteral("s"), till().strShopNo}});
    // MAX over no rows gives null rather than no row, so a shop without sales yields an empty
    // text.
    return no.isValid() && !no.isNull() ? no.toString() : QString();
}

RowSet FindSalesAssistant(const QString &field, const QString &value)
{
    // The value is bound, but a column name cannot be, so it goes through checkedName before it
    // enters the statement. A null StopFlag counts as not stopped.
    return readRows(dm().current(),
                    QStringLiteral("SELECT * FROM JBEmployee WHERE COALESCE(StopFlag, 0) <> 1 AND QTEmployeeFlag = 1 "
                                   "AND %1 = :v").arg(checkedName(field)),
                    {{QStringLiteral("v"), value}});
}

void takeCashOut(const Decimal &amount)
{
    // Goes to the GetAmount column of the shift now open at the till. The amount is passed on as
    // given, with no test of sign or zero here.
    AddOnOverAmount(till().strOnOverOrderNo, ShiftColumn::GetAmount, false, amount);
}

} // namespace tolvex::pos
