/*
 * Finds member and stored-value cards in QTCards, decides what a card gives a sale, and changes or
 * issues cards. A card choice runs from lookUpCard through checkCardPasswordHint, when a password
 * is needed, to acceptCard, which asks cardMode for the discount kind and rate. These look-ups use
 * the connection of the current mode. Points, top-ups and password changes are written to
 * conServer first and then repeated on conClient, so a failure on the server stops the local copy
 * from moving ahead. Refusals come back as hint texts from the window rules and as raised till
 * errors from the writing functions.
 */
#include "pos/cards/CardRules.h"

#include "pos/CashierRules.h"
#include "pos/QTProAndFunc.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace tolvex::pos {

namespace {

// Looks the text up under the context "CardRules"; Qt returns the source text itself when no
// translation is loaded, so a hint is not blank for lack of one.
QString tr(const char *text)
{
    return QCoreApplication::translate("CardRules", text);
}

// readCard takes these columns by position, 0 for CardNo to 15 for BeginDate. A column added
// anywhere but at the end shifts the numbers there.
const QString kCardColumns = QStringLiteral(
    "CardNo, CardsCode, HolderNAme, CardType, SalesType, SendOperator, Telephone, Password, Discount, Amount, "
    "PointTotal, TotalSaleAmount, TotalSaleCount, StopFlag, SendDate, BeginDate");

// Expects a query already positioned on a row that was selected with kCardColumns.
CardRow readCard(const QSqlQuery &q)
{
    CardRow c;
    c.cardNo = q.value(0).toString();
    c.cardsCode = q.value(1).toString();
    c.holderName = q.value(2).toString();
    c.cardType = q.value(3).toString();
    c.salesType = q.value(4).toString();
    c.sendOperator = q.value(5).toString();
    c.telephone = q.value(6).toString();
    // Only the fact that a password is set leaves this function; the stored hash is not copied
    // into the row.
    c.hasPassword = !q.value(7).toString().isEmpty();
    // A null rate stays unset rather than 0, so that "no rate" can be told apart; cardMode later
    // treats both as 100.
    if (!q.value(8).isNull())
        c.discount = Decimal::fromVariant(q.value(8));
    c.amount = Decimal::fromVariant(q.value(9));
    c.pointTotal = Decimal::fromVariant(q.value(10));
    c.totalSaleAmount = Decimal::fromVariant(q.value(11));
    c.totalSaleCount = q.value(12).toInt();
    c.stopped = q.value(13).toInt() == 1;
    c.sendDate = storedDate(q.value(14));
    c.beginDate = storedDate(q.value(15));
    return c;
}

// Shared by the server and the local update, so both stores are changed by the same statement.
const QString kPasswordUpdate = QStringLiteral("UPDATE QTCards SET Password = :pw WHERE CardsCode = :code");

} // namespace

// The code is tried before the telephone, so a card whose code happens to equal another card's
// telephone wins. When several cards share a telephone, the order by CardNo makes the choice
// repeatable.
std::optional<CardRow> FindCard(Connection &conn, const QString &text)
{
    const QVariantMap params{{QStringLiteral("t"), text}};
    {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT %1 FROM QTCards WHERE CardsCode = :t").arg(kCardColumns), params);
        if (q.next())
            return readCard(q);
    }
    QSqlQuery q = conn.exec(
        QStringLiteral("SELECT %1 FROM QTCards WHERE Telephone = :t ORDER BY CardNo").arg(kCardColumns), params);
    if (q.next())
        return readCard(q);
    return std::nullopt;
}

std::optional<CardRow> FindCard(const QString &text)
{
    return FindCard(dm().current(), text);
}

// Both bounds are inclusive, so an amount on a shared bound fits two bands and the lower one wins:
// with bands 0 to 100 and 100 to 500, the amount 100 takes the rate of the first. A null Discount
// in the chosen row also gives 100; later bands are not tried.
Decimal GetCardDiscountRate(Connection &conn, const Decimal &amount)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT Discount FROM QTCardDiscount WHERE DownAmount <= :a AND "
                                           "UpAmount >= :a ORDER BY DownAmount, IntegralNo"),
                            {{QStringLiteral("a"), amount.toVariant()}});
    if (q.next() && !q.value(0).isNull())
        return Decimal::fromVariant(q.value(0));
    return Decimal(100);
}

Decimal GetCardDiscountRate(const Decimal &amount)
{
    return GetCardDiscountRate(dm().current(), amount);
}

// The validity date itself still counts: a card valid until 31 May is accepted on that day and
// refused on 1 June.
bool cardExpired(const CardRow &card, const QDate &today)
{
    return card.beginDate.isValid() && today > card.beginDate;
}

// An unknown card fails, whatever password is given.
bool CheckCardPassword(Connection &conn, const QString &cardsCode, const QString &password)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT Password FROM QTCards WHERE CardsCode = :code"),
                            {{QStringLiteral("code"), cardsCode}});
    if (!q.next())
        return false;
    const QString stored = q.value(0).toString();
    // A card without a password matches only an empty entry. This is settled here because there is
    // no hash to verify against.
    if (stored.isEmpty())
        return password.isEmpty();
    return PasswordHash::verify(password, stored);
}

// The first reason found is the one shown, so a card that is both stopped and out of date reports
// the stop. The card stays in the result even when it is refused; callers must test ok() and not
// just whether a card is present.
CardLookup lookUpCard(const QString &text, const QDate &today)
{
    CardLookup r;
    const QString code = text.trimmed();
    if (code.isEmpty()) {
        r.hint = tr("请输入会员卡号！");
        return r;
    }
    r.card = FindCard(code);
    if (!r.card) {
        r.hint = tr("你输入的会员卡号不存在！");
    } else if (r.card->stopped) {
        r.hint = tr("对不起，您的卡号已经被停止使用了！");
    } else if (cardExpired(*r.card, today)) {
        r.hint = tr("对不起，您的卡号已过期！");
    } else {
        // Reached only by a card that may be taken, so the password is not asked for on a refused
        // one.
        r.needsPassword = r.card->hasPassword;
    }
    return r;
}

QString checkCardPasswordHint(const QString &cardsCode, const QString &password)
{
    if (CheckCardPassword(dm().current(), cardsCode, password))
        return {};
    return tr("您输入的密码不正确，请重新输入！");
}

// Turns the card's type and sales type into the numbers the sale works with. The rate is a
// percentage to pay, so 100 leaves the price unchanged.
CardModeResult cardMode(Connection &conn, const CardRow &card)
{
    CardModeResult m;
    m.intCardType = card.isStoredValue() ? 2 : 1;
    if (card.salesType == cardtext::MemberPrice) {
        // Member prices replace the rate discount, so the rate is held at 100 and a rate stored on
        // the card is ignored.
        m.intDiscountKind = 2;
        m.fltCardDiscount = Decimal(100);
    } else if (card.salesType == cardtext::PointsDiscount) {
        m.intDiscountKind = 1;
        // The points total, not a sale amount, selects the band here.
        m.fltCardDiscount = GetCardDiscountRate(conn, card.pointTotal);
        m.showPointsButton = true;
    } else {
        m.intDiscountKind = 1;
        // Any other sales type uses the card's own rate. A missing or zero rate becomes 100; taken
        // literally, 0 percent would make the goods free.
        const Decimal rate = card.discount.value_or(Decimal());
        m.fltCardDiscount = rate.isZero() ? Decimal(100) : rate;
    }
    return m;
}

// Takes the row as it is: stop flag, expiry and password are tested earlier, by lookUpCard and
// checkCardPasswordHint. Points and balance are copies from the moment the row was read.
CardState acceptCard(const CardRow &card)
{
    const CardModeResult m = cardMode(dm().current(), card);
    CardState s;
    s.strCardCode = card.cardsCode;
    s.strCardHolder = card.holderName;
    s.fltCardPoints = card.pointTotal;
    s.fltCardBalance = card.amount;
    s.intCardType = m.intCardType;
    s.strCardMode = card.salesType;
    s.intDiscountKind = m.intDiscountKind;
    s.fltCardDiscount = m.fltCardDiscount;
    return s;
}

bool canChangeCard(int right, const QString &cardsCode)
{
    if (!requireCashierRight(right))
        return false;
    if (cardsCode.trimmed().isEmpty()) {
        QTShowHintMsg(tr("请输入卡号！"));
        return false;
    }
    // Card changes go to the server first, so they cannot be made without a connection.
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("该功能必须在连网状态下进行！"));
        return false;
    }
    return true;
}

void addCardPoints(const QString &cardsCode, const Decimal &points)
{
    if (points.isZero())
        return;
    // The addition is done inside the statement, so concurrent changes add up instead of
    // overwriting each other. COALESCE is needed because null plus a number stays null in SQL.
    const QString sql = QStringLiteral(
        "UPDATE QTCards SET PointTotal = ROUND(COALESCE(PointTotal,0) + :v, 4) WHERE CardsCode = :code");
    const QVariantMap params{{QStringLiteral("v"), points.toVariant()}, {QStringLiteral("code"), cardsCode}};
    // The server must change exactly one row before the local store is touched. The local count is
    // not tested, so a card absent there is no error.
    if (dm().conServer.execUpdate(sql, params) != 1)
        raiseTillError(tr("你输入的会员卡号不存在！"), {}, ErrorKind::Refused);
    dm().conClient.execUpdate(sql, params);
}

// The returned balances come from the value read at the start, while the update adds to whatever
// the row holds when it runs.
TopUpResult topUpCard(const QString &cardsCode, const Decimal &amount, const QDate &today)
{
    TopUpResult r;
    // The shift is tested first because the cash is booked on its order number further down.
    if (!till().shiftOpen())
        raiseTillError(tr("当前还没有当班，不能冲值！"), {}, ErrorKind::Refused);
    Connection &server = dm().conServer;
    Connection &local = dm().conClient;
    const QVariantMap code{{QStringLiteral("code"), cardsCode}};
    // Opened before the balance is read, so the read, the new number, the top-up row and the
    // update belong to one transaction. Any raise before the commit leaves the server unchanged.
    Transaction serverTx(server);
    {
        QSqlQuery q = server.exec(QStringLiteral("SELECT Amount, CardType FROM QTCards WHERE CardsCode = :code"), code);
        if (!q.next())
            raiseTillError(tr("你输入的会员卡号不存在！"), {}, ErrorKind::Refused);
        if (q.value(1).toString() != cardtext::StoredValueCard)
            raiseTillError(tr("该卡不是储值卡，不能冲值！"), {}, ErrorKind::Refused);
        r.balanceBefore = Decimal::fromVariant(q.value(0));
    }
    r.balanceAfter = r.balanceBefore + amount;
    // A zero amount returns equal balances and an empty addCardNo; nothing has been written.
    if (amount.isZero())
        return r;
    // A negative amount passes as long as the balance covers it: 50 with -20 gives 30, while 50
    // with -80 gives -30 and is refused.
    if (r.balanceAfter.sign() < 0)
        raiseTillError(tr("卡内余额不够！"), {}, ErrorKind::Refused);

    r.addCardNo = QTGetNewTableNo(server, QStringLiteral("QTAddCardAmount"), QStringLiteral("AddCardNo"), 6);
    if (r.addCardNo.isEmpty())
        raiseTillError(tr("取单号失败！"), {}, ErrorKind::Refused);
    // EndAmount receives the balance as it was before the top-up.
    server.exec(QStringLiteral("INSERT INTO QTAddCardAmount(AddCardNo, CardsCode, AddDate, Operator, EndAmount, Amount) "
                               "VALUES(:no, :code, :date, :op, :before, :amount)"),
                {{QStringLiteral("no"), r.addCardNo},
                 {QStringLiteral("code"), cardsCode},
                 {QStringLiteral("date"), today},
                 {QStringLiteral("op"), till().strCashierName},
                 {QStringLiteral("before"), r.balanceBefore.toVariant()},
                 {QStringLiteral("amount"), amount.toVariant()}});
    const QVariantMap add{{QStringLiteral("v"), amount.toVariant()}, {QStringLiteral("code"), cardsCode}};
    // The balance grows inside the statement, so two tills topping up at
    // once keep both amounts; the stamp makes the other tills fetch it.
    server.execUpdate(QStringLiteral("UPDATE QTCards SET Amount = ROUND(COALESCE(Amount,0) + :v, 4), "
                                     "DownLogNo = (SELECT COALESCE(MAX(DownLogNo),0) + 1 FROM QTCards) "
                                     "WHERE CardsCode = :code"),
                      add);
    {
        // The local update and the shift's cash come before either commit, so an error in them
        // also undoes the server's part.
        Transaction localTx(local);
        local.execUpdate(QStringLiteral("UPDATE QTCards SET Amount = ROUND(COALESCE(Amount,0) + :v, 4) "
                                        "WHERE CardsCode = :code"),
                         add);
        // The cash taken for the top-up is in the drawer.
        AddOnOverAmount(till().strOnOverOrderNo, ShiftColumn::CashAmount, false, amount);
        // The server commits first: if that fails, the local transaction is still open and is not
        // committed.
        serverTx.commit();
        localTx.commit();
    }
    return r;
}

// Both tests come before the first write, so a refusal leaves the stored password as it was; focus
// names the box to correct.
CardPasswordResult changeCardPassword(const QString &cardsCode, const QString &oldPassword,
                                      const QString &newPassword, const QString &confirmation)
{
    CardPasswordResult r;
    if (!CheckCardPassword(dm().current(), cardsCode, oldPassword)) {
        r.hint = tr("您输入旧密码不正确！");
        r.focus = CardPasswordField::Old;
        return r;
    }
    if (newPassword != confirmation) {
        r.hint = tr("您输入新密码与新密码确认不一致！");
        r.focus = CardPasswordField::New;
        return r;
    }
    // The hash is made once and bound to both updates. Hashing separately for each store would
    // give different texts, since the hash is salted. An empty new password is stored empty, which
    // removes the password.
    const QVariantMap params{{QStringLiteral("pw"), newPassword.isEmpty() ? QString() : PasswordHash::hash(newPassword)},
                             {QStringLiteral("code"), cardsCode}};
    dm().conServer.execUpdate(kPasswordUpdate, params);
    dm().conClient.execUpdate(kPasswordUpdate, params);
    return r;
}

// A failed check returns before the transaction starts, so no number is taken for a refused card.
CardCheck insertNewCard(Connection &conn, const NewCard &card, QString *cardNo)
{
    CardCheck check = checkCard(card.cardsCode, card.cardType, card.salesType, card.sendDate, card.beginDate,
                                card.discount);
    if (!check.ok())
        return check;
    // An invalid date is stored as null, which for BeginDate means that the card has no time
    // limit.
    const auto dateOrNull = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    const auto textOrNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    Transaction tx(conn);
    const QString no = QTGetNewTableNo(conn, QStringLiteral("QTCards"), QStringLiteral("CardNo"), 6);
    if (no.isEmpty())
        raiseTillError(tr("取单号失败！"), {}, ErrorKind::Refused);
    // One above the largest stamp in the table: 42 after 41, and 1 when the table is empty.
    const qint64 stamp = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(DownLogNo),0) FROM QTCards")).toLongLong() + 1;
    // An empty discount gives no value and is stored as null; cardMode then uses 100.
    const std::optional<Decimal> rate = Decimal::parse(card.discount.trimmed());
    conn.exec(QStringLiteral(
                  "INSERT INTO QTCards(CardNo, CardsCode, HolderNAme, CardType, SalesType, Password, Sex, SendDate, "
                  "BeginDate, BirhtDate, Telephone, PostNo, Address, Discount, Amount, PointTotal, TotalSaleAmount, "
                  "TotalSaleCount, SendOperator, IDCardType, IDCardNo, Memo, StopFlag, DownLogNo) "
                  "VALUES(:no, :code, :holder, :type, :mode, :pw, :sex, :send, :begin, :birth, :tel, :post, :addr, "
                  ":rate, 0, 0, 0, 0, :op, :idtype, :idno, :memo, 0, :stamp)"),
              {{QStringLiteral("no"), no},
               {QStringLiteral("code"), card.cardsCode.trimmed()},
               {QStringLiteral("holder"), textOrNull(card.holderName)},
               {QStringLiteral("type"), card.cardType},
               {QStringLiteral("mode"), card.salesType},
               {QStringLiteral("pw"), card.password.isEmpty() ? QVariant(QString()) : PasswordHash::hash(card.password)},
               {QStringLiteral("sex"), textOrNull(card.sex)},
               {QStringLiteral("send"), dateOrNull(card.sendDate)},
               {QStringLiteral("begin"), dateOrNull(card.beginDate)},
               {QStringLiteral("birth"), dateOrNull(card.birthDate)},
               {QStringLiteral("tel"), textOrNull(card.telephone)},
               {QStringLiteral("post"), textOrNull(card.postNo)},
               {QStringLiteral("addr"), textOrNull(card.address)},
               {QStringLiteral("rate"), rate ? rate->toVariant() : QVariant()},
               {QStringLiteral("op"), textOrNull(card.sendOperator)},
               {QStringLiteral("idtype"), textOrNull(card.idCardType)},
               {QStringLiteral("idno"), textOrNull(card.idCardNo)},
               {QStringLiteral("memo"), textOrNull(card.memo)},
               {QStringLiteral("stamp"), stamp}});
    tx.commit();
    // Set only after the commit, so the caller never receives the number of a card that was not
    // stored.
    if (cardNo)
        *cardNo = no;
    return {};
}

} // namespace tolvex::pos
