/*
 * Checks and saves stored-value card top-ups and voucher batches, and checks card discounts and
 * single vouchers. The check functions work on the typed text without the database and return the
 * message and field of the first problem. The two saving functions each run in one transaction and
 * throw on a refusal, so nothing is kept unless the commit is reached. Both give the rows they
 * write a change stamp one above the table's highest.
 */
#include "masterdata/CardMasterRules.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CardMasterRules", text);
}

// The next change stamp of a table the tills download by stamp.
qint64 nextStamp(Connection &conn, const QString &table)
{
    // The lock comes before the maximum is read, so that two writers do not arrive at the same
    // stamp. The lower-case name makes every spelling of a table share one lock. Both callers have
    // a transaction open at this point.
    conn.lockSection(QStringLiteral("DownLogNo:") + table.toLower());
    return GetMaxFieldValue(conn, table, QStringLiteral("DownLogNo")) + 1;
}

// Leaves by exception, so callers need no return after it, and a transaction open in the caller is
// abandoned without a commit.
[[noreturn]] void refuse(const QString &message)
{
    throw Error(ErrorKind::Refused, message);
}

// Longest voucher code in characters, applied to the start number and again to the last code of a
// batch.
constexpr int kMaxVoucherCode = 19;

} // namespace

// A card of another type is treated like an unknown one and gives no result. The code returned is
// the one stored in the table, which saveTopUp then uses for its own statements.
std::optional<TopUpCard> findStoredValueCard(Connection &conn, const QString &cardsCode)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT CardsCode, Amount FROM QTCards WHERE CardsCode = :code AND CardType = :svc"),
                            {{QStringLiteral("code"), cardsCode.trimmed()},
                             {QStringLiteral("svc"), cardtext::StoredValueCard}});
    if (!q.next())
        return std::nullopt;
    return TopUpCard{q.value(0).toString(), Decimal::fromVariant(q.value(1))};
}

CardCheck checkTopUp(const QString &cardsCode, const QString &amount)
{
    if (cardsCode.trimmed().isEmpty())
        return {tr("卡号不能为空"), QStringLiteral("CardsCode")};
    // Text that is not a number gets the same message as an empty amount. Negative amounts pass
    // here; saveTopUp limits them by the balance.
    const std::optional<Decimal> a = Decimal::parse(amount.trimmed());
    if (amount.trimmed().isEmpty() || !a)
        return {tr("冲值金额不能为空！"), QStringLiteral("Amount"), true};
    if (a->isZero())
        return {tr("冲值金额不能为0！"), QStringLiteral("Amount"), true};
    return {};
}

// Books the top-up as its own record and moves the card's balance, both or neither. Card and
// amount are tested again inside the transaction, so the function does not depend on checkTopUp
// having been called.
TopUpSaved saveTopUp(Connection &conn, const QString &cardsCode, const Decimal &amount, const QString &operatorName,
                     const QDate &date)
{
    TopUpSaved r;
    Transaction tx(conn);
    const std::optional<TopUpCard> card = findStoredValueCard(conn, cardsCode);
    if (!card)
        refuse(tr("找不到该储值卡！"));
    if (amount.isZero())
        refuse(tr("冲值金额不能为0！"));
    r.balanceBefore = card->balance;
    // A negative amount takes money off the card, down to zero at most: with a balance of 50, -50
    // leaves 0 and is accepted, while -80 would leave -30 and is refused.
    r.balanceAfter = card->balance + amount;
    if (r.balanceAfter.sign() < 0)
        refuse(tr("卡内余额不够！"));
    r.addCardNo = GetNewTableNo(conn, QStringLiteral("QTAddCardAmount"), QStringLiteral("AddCardNo"), 6);
    if (r.addCardNo.isEmpty())
        refuse(tr("取单号失败！"));
    conn.exec(QStringLiteral("INSERT INTO QTAddCardAmount(AddCardNo, CardsCode, EndAmount, Amount, AddDate, Operator) "
                             "VALUES(:no, :code, :before, :amount, :date, :op)"),
              {{QStringLiteral("no"), r.addCardNo},
               {QStringLiteral("code"), card->cardsCode},
               {QStringLiteral("before"), r.balanceBefore.toVariant()},
               {QStringLiteral("amount"), amount.toVariant()},
               {QStringLiteral("date"), date},
               {QStringLiteral("op"), operatorName}});
    // The balance grows inside the statement, so a sale or another top-up
    // on the card at the same time is not lost.
    const int n = conn.execUpdate(QStringLiteral("UPDATE QTCards SET Amount = ROUND(COALESCE(Amount,0) + :amount, 4), "
                                                 "DownLogNo = :stamp WHERE CardsCode = :code "
                                                 "AND ROUND(COALESCE(Amount,0) + :amount, 4) >= 0"),
                                  {{QStringLiteral("amount"), amount.toVariant()},
                                   {QStringLiteral("stamp"), nextStamp(conn, QStringLiteral("QTCards"))},
                                   {QStringLiteral("code"), card->cardsCode}});
    // The statement tests the balance again as it stands at that moment. If 50 was read, -50 is to
    // be booked and a sale has taken 20 meanwhile, 30 - 50 is below zero, no row matches, and the
    // refusal also drops the record inserted above.
    if (n != 1)
        refuse(tr("卡内余额不够！"));
    tx.commit();
    return r;
}

// Fields are tested in the order of the parameters and the first problem is returned.
CardCheck checkCardDiscount(const QString &downAmount, const QString &upAmount, const QString &discount)
{
    if (downAmount.trimmed().isEmpty())
        return {tr("积分下限不能为空！"), QStringLiteral("DownAmount"), true};
    if (upAmount.trimmed().isEmpty())
        return {tr("积分上限不能为空！"), QStringLiteral("UpAmount"), true};
    if (discount.trimmed().isEmpty())
        return {tr("折扣不能为空！"), QStringLiteral("Discount"), true};
    // Text that is not a number is refused with the same message as zero or a negative value.
    const std::optional<Decimal> d = Decimal::parse(discount.trimmed());
    if (!d || d->sign() <= 0)
        return {tr("折扣率必须大于0！"), QStringLiteral("Discount"), true};
    return {};
}

CardCheck checkVoucher(const QString &code, const QString &faceValue, const QDate &begin, const QDate &end)
{
    if (code.trimmed().isEmpty())
        return {tr("编号不能为空"), QStringLiteral("VoucherCode")};
    if (faceValue.trimmed().isEmpty())
        return {tr("面值不能为空"), QStringLiteral("Amount")};
    // An unset date is an invalid QDate. One message covers both dates and points to the begin
    // date.
    if (!begin.isValid() || !end.isValid())
        return {tr("开始日期和有效日期不能为空"), QStringLiteral("BeginDate")};
    return {};
}

// Besides the single fields, this builds the whole code list once, because the length of the last
// code depends on the count.
CardCheck checkVoucherBatch(const VoucherBatch &batch)
{
    const QString start = batch.startNumber.trimmed();
    if (start.isEmpty())
        return {tr("起始号码不能为空！"), QStringLiteral("StartNumber")};
    if (start.startsWith(QLatin1Char('0')))
        return {tr("起始号码不能以0开头！"), QStringLiteral("StartNumber")};
    // The codes are made by counting up the number at the end, so a start without one cannot be
    // continued.
    if (!SplitCodeNumber(start).hasNumber)
        return {tr("起始号码必须以数字结尾！"), QStringLiteral("StartNumber")};
    if (start.size() > kMaxVoucherCode)
        return {tr("起始号码不能超过19位！"), QStringLiteral("StartNumber")};
    bool ok = false;
    const int count = batch.count.trimmed().toInt(&ok);
    if (!ok || count <= 0)
        return {tr("生成张数必须大于0！"), QStringLiteral("Count")};
    const std::optional<Decimal> face = Decimal::parse(batch.faceValue.trimmed());
    if (!face || face->sign() <= 0)
        return {tr("面值必须大于0！"), QStringLiteral("Amount")};
    if (!batch.begin.isValid() || !batch.end.isValid())
        return {tr("开始日期和有效日期不能为空"), QStringLiteral("BeginDate")};
    // Counting up can add a digit. A start of "A" and 18 nines has the permitted 19 characters,
    // but with a count of 2 the second code has 20 and the batch is refused. The last code is the
    // longest, so testing it covers the list.
    const QStringList codes = voucherBatchCodes(start, count);
    if (codes.isEmpty() || codes.last().size() > kMaxVoucherCode)
        return {tr("起始号码不能超过19位！"), QStringLiteral("StartNumber")};
    return {};
}

QStringList voucherBatchCodes(const QString &startNumber, int count)
{
    const QString start = startNumber.trimmed();
    const CodeNumber split = SplitCodeNumber(start);
    // Width of the number part, used to pad with zeros so that codes keep the length of the start
    // number. For "A98" with leading "A" it is 3 - 1 = 2, and three codes are A98, A99 and A100; a
    // number that outgrows the width is not cut.
    const int width = int(qMin<qsizetype>(start.size(), kMaxVoucherCode) - split.leading.size());
    QStringList codes;
    qint64 number = split.number;
    for (int i = 0; i < count; ++i, ++number)
        codes << split.leading + QString::number(number).rightJustified(qMax(width, 0), QLatin1Char('0'));
    return codes;
}

// Bad input comes back as a check result with nothing written, while a failure during the inserts
// throws and leaves no voucher of the batch behind.
CardCheck generateVouchers(Connection &conn, const VoucherBatch &batch, QStringList *codes)
{
    const CardCheck check = checkVoucherBatch(batch);
    if (!check.ok())
        return check;
    const QStringList list = voucherBatchCodes(batch.startNumber, batch.count.trimmed().toInt());
    // The parse cannot come back empty here, since the check above has already accepted the same
    // trimmed text.
    const Decimal face = *Decimal::parse(batch.faceValue.trimmed());
    Transaction tx(conn);
    // Taken once, so all vouchers of the batch carry the same stamp.
    const qint64 stamp = nextStamp(conn, QStringLiteral("QTVoucher"));
    for (const QString &code : list) {
        // Each voucher gets its own key, fetched after the previous row was inserted.
        const QString key = GetNewTableNo(conn, QStringLiteral("QTVoucher"), QStringLiteral("VoucherNo"), 6);
        if (key.isEmpty())
            refuse(tr("取单号失败！"));
        conn.exec(QStringLiteral("INSERT INTO QTVoucher(VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsBack, "
                                 "IsWXTake, DownLogNo) VALUES(:no, :code, :face, :begin, :end, 0, 0, :stamp)"),
                  {{QStringLiteral("no"), key},
                   {QStringLiteral("code"), code},
                   {QStringLiteral("face"), face.toVariant()},
                   {QStringLiteral("begin"), batch.begin},
                   {QStringLiteral("end"), batch.end},
                   {QStringLiteral("stamp"), stamp}});
    }
    tx.commit();
    // Filled only after the commit, so the caller never receives codes of vouchers that were not
    // saved. A null pointer means the caller does not want the list.
    if (codes)
        *codes = list;
    return {};
}

} // namespace tolvex
