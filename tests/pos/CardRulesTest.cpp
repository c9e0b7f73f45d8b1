/*
 * Checks the till's card and voucher rules against two databases, the server and the local store,
 * and then through the dialogs that use them. A fixture puts the same shop and cashiers in both
 * stores. Each test adds the card or voucher rows it needs, calls a rule and compares the returned
 * hint or state with what the tables then hold. Tests of online work must call goOnline() first,
 * while others pass a connection straight to the rule. Payment rules are tried on plain objects
 * first and again by keyboard at the end.
 */
#include "tests/pos/TillFixture.h"

#include "pos/CashierRules.h"
#include "pos/ShiftRules.h"
#include "pos/cards/CardRules.h"
#include "pos/cards/CardSaleSteps.h"
#include "pos/cards/PaymentDialogRules.h"
#include "pos/ui/cards/CardWindows.h"

#include "platform/security/PasswordHash.h"
#include "tests/foundation/EnglishEdition.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

// Card rows are written with designated initializers naming only what a case needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tolvex::pos::test {

namespace cardtests {

// The parse result is dereferenced without a check, so pass only literals that are valid numbers.
Decimal dec(const char *text)
{
    return *Decimal::parse(text);
}

// The defaults describe a stored-value card in member-price mode with no balance, points,
// discount, password or validity limit. A case names only what differs, in the order of the
// fields, as designated initializers require.
struct CardSpec
{
    const char *code;
    const char *type = "储值卡";
    const char *mode = "会员价消费";
    const char *amount = "0";
    const char *points = "0";
    // Left as a null QVariant it is stored as NULL, which differs from a discount of 0.
    // ModesGiveKindAndRate uses an explicit 0 as a case of its own.
    QVariant discount;
    // Plain text here; insertCard stores its hash, or a null string when this is empty.
    QString password;
    int stop = 0;
    QDate send = QDate(2024, 5, 1);
    // Holds the last day on which the card is valid, not a first day. Left invalid it is stored as
    // NULL and the card has no limit.
    QDate begin;
    const char *telephone = "";
};

// Writes one card row straight into the given store, bypassing the till's own new-card checks, so
// a test can set up balances, points and stopped cards that insertNewCard would not create.
void insertCard(Connection &c, const CardSpec &s)
{
    // Counts over the whole test run and is never reset, giving C000001, C000002 and so on. A card
    // added to both stores therefore gets a different CardNo in each, and the tests match the two
    // copies by CardsCode.
    static int serial = 0;
    c.exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount, PointTotal, "
                          "Discount, Password, StopFlag, SendDate, BeginDate, Telephone, TotalSaleAmount, TotalSaleCount, "
                          "DownLogNo) VALUES(:no, :code, :holder, :type, :mode, :amount, :points, :rate, :pw, :stop, "
                          ":send, :begin, :tel, 0, 0, 1)"),
           {{QStringLiteral("no"), QStringLiteral("C%1").arg(++serial, 6, 10, QLatin1Char('0'))},
            {QStringLiteral("code"), QString::fromUtf8(s.code)},
            {QStringLiteral("holder"), QStringLiteral("持卡人") + QString::fromUtf8(s.code)},
            {QStringLiteral("type"), QString::fromUtf8(s.type)},
            {QStringLiteral("mode"), QString::fromUtf8(s.mode)},
            {QStringLiteral("amount"), dec(s.amount).toVariant()},
            {QStringLiteral("points"), dec(s.points).toVariant()},
            {QStringLiteral("rate"), s.discount},
            {QStringLiteral("pw"), s.password.isEmpty() ? QString() : PasswordHash::hash(s.password, 1000)},
            {QStringLiteral("stop"), s.stop},
            {QStringLiteral("send"), s.send},
            {QStringLiteral("begin"), s.begin.isValid() ? QVariant(s.begin) : QVariant()},
            {QStringLiteral("tel"), QString::fromUtf8(s.telephone)}});
}

// Reads one numeric column of a card. The column name is put into the SQL text because a name
// cannot be bound as a parameter, so pass literals only. Rounding to 4 places lets values from
// either store be compared exactly with short decimals such as 129.5.
Decimal cardValue(Connection &c, const char *code, const char *column)
{
    return Decimal::fromVariant(c.scalar(QStringLiteral("SELECT %1 FROM QTCards WHERE CardsCode = :c").arg(QLatin1String(column)),
                                         {{QStringLiteral("c"), QString::fromUtf8(code)}}))
        .round(4);
}

} // namespace cardtests

using namespace cardtests;

// Cashier A holds the three card rights and B holds none, in both stores, so a test can switch
// rights by changing strCashierNo alone. The till starts as A.
class TillCards : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // The top-up test counts all rows of this table, so rows left from earlier work would
        // spoil its result.
        server().exec(QStringLiteral("DELETE FROM QTAddCardAmount"));
        addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addCashier(local(), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                   {RightCardPoints, RightTopUpCard, RightCardPassword});
        addCashier(local(), QStringLiteral("B"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("x"), {});
        addShop(server(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addCashier(server(), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                   {RightCardPoints, RightTopUpCard, RightCardPassword});
        addCashier(server(), QStringLiteral("B"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("x"), {});
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strCashierNo = QStringLiteral("A");
        // This name, not the cashier number, is what a top-up writes as Operator in its history
        // row.
        s.strCashierName = QStringLiteral("收银员001");
    }
    // The same card on the server and in the local store (as after a download).
    void addCard(const CardSpec &s)
    {
        // Two separate inserts outside any shared transaction; from here on the copies agree only
        // if the rule under test updates both.
        insertCard(server(), s);
        insertCard(local(), s);
    }
};

// Covers blank, unknown, stopped and expired input, then the cards that are accepted by code or by
// telephone number.
TEST_F(TillCards, LookUpRefusesInOrderAndFindsByTelephone)
{
    ASSERT_TRUE(goOnline());
    // A fixed day is passed to the lookup, so the expiry cases do not depend on the machine's
    // clock.
    const QDate today(2024, 6, 1);
    addCard({.code = "V1", .telephone = "13900001111"});
    addCard({.code = "STOP", .stop = 1});
    addCard({.code = "OLD", .begin = QDate(2024, 5, 31)});
    addCard({.code = "TODAY", .begin = today});
    addCard({.code = "PW", .password = QStringLiteral("8888"), .telephone = "13900002222"});

    struct Case
    {
        const char *text;
        const char *hint;
        const char *found;
        bool password;
    };
    // A stopped or expired card comes back together with its hint, so a caller must test the hint
    // and not just whether a card was found. OLD ended on 31 May and is refused on 1 June; TODAY
    // ends on 1 June and still passes.
    const Case cases[] = {
        {"  ", "请输入会员卡号！", "", false},
        {"NOPE", "你输入的会员卡号不存在！", "", false},
        {"STOP", "对不起，您的卡号已经被停止使用了！", "STOP", false},
        // Out of date once today passes the validity date; the last day still counts.
        {"OLD", "对不起，您的卡号已过期！", "OLD", false},
        {"TODAY", "", "TODAY", false},
        {"V1", "", "V1", false},
        {"13900001111", "", "V1", false},
        {"13900002222", "", "PW", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const CardLookup r = lookUpCard(QString::fromUtf8(c.text), today);
        EXPECT_EQ(r.hint, QString::fromUtf8(c.hint));
        EXPECT_EQ(r.card ? r.card->cardsCode : QString(), QString::fromUtf8(c.found));
        // Only a card with a stored password asks for one. The lookup just reports the need;
        // checkCardPasswordHint does the comparison.
        EXPECT_EQ(r.needsPassword, c.password);
    }
    // The password is tested for the card found (by telephone here), against its hash.
    EXPECT_EQ(checkCardPasswordHint(QStringLiteral("PW"), QStringLiteral("8888")), QString());
    EXPECT_EQ(checkCardPasswordHint(QStringLiteral("PW"), QStringLiteral("8889")),
              QStringLiteral("您输入的密码不正确，请重新输入！"));
    // A card without a password accepts an empty entry, so the caller need not treat it apart.
    EXPECT_EQ(checkCardPasswordHint(QStringLiteral("V1"), QString()), QString());
}

// Takes a card through FindCard and acceptCard and checks the resulting type, discount kind and
// rate for each pairing of card type and mode.
TEST_F(TillCards, ModesGiveKindAndRate)
{
    ASSERT_TRUE(goOnline());
    // Three bands of points: 0 to 999.99 gives rate 98, 1000 to 1999.99 gives 95, and 2000 to
    // 99999 gives 90. Both ends belong to the band.
    for (const auto &[no, down, up, rate] : {std::tuple{"1", "0", "999.99", "98"}, {"2", "1000", "1999.99", "95"},
                                             {"3", "2000", "99999", "90"}})
        server().exec(QStringLiteral("INSERT INTO QTCardDiscount(IntegralNo, DownAmount, UpAmount, Discount) "
                                     "VALUES(:n, :d, :u, :r)"),
                      {{QStringLiteral("n"), QString::fromUtf8(no)},
                       {QStringLiteral("d"), dec(down).toVariant()},
                       {QStringLiteral("u"), dec(up).toVariant()},
                       {QStringLiteral("r"), dec(rate).toVariant()}});
    struct Case
    {
        // In the expected values, type 1 is the ordinary member card and 2 the stored-value card;
        // kind 2 is member price and 1 a percentage rate. A rate of 100 leaves the price
        // unchanged.
        CardSpec card;
        int type, kind;
        const char *rate;
        bool pointsButton;
    };
    // 1500 points fall in the second band and give 95, while exactly 2000 already gives 90. Points
    // of -5 lie below every band and give 100. A fixed discount of 0 also gives 100, so an unset
    // rate never makes goods free. The points button belongs to the accumulated-points mode alone.
    const Case cases[] = {
        {{.code = "M", .type = "普通会员卡", .mode = "会员价消费"}, 1, 2, "100", false},
        {{.code = "P1500", .type = "普通会员卡", .mode = "累计积分折扣", .points = "1500"}, 1, 1, "95", true},
        {{.code = "P2000", .mode = "累计积分折扣", .points = "2000"}, 2, 1, "90", true},
        {{.code = "P-NONE", .mode = "累计积分折扣", .points = "-5"}, 2, 1, "100", true},
        {{.code = "F0", .mode = "固定折扣", .discount = 0}, 2, 1, "100", false},
        {{.code = "F90", .mode = "固定折扣", .discount = 90}, 2, 1, "90", false},
        {{.code = "G", .type = "普通会员卡", .mode = "积分兑换礼品", .discount = 85}, 1, 1, "85", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.card.code);
        // Only the server gets this row, so the lookup below succeeds only by reading the server,
        // as it must when online.
        insertCard(server(), c.card);
        // Dereferenced without a check: the row was inserted just above, so the lookup has to find
        // it.
        const CardRow row = *FindCard(QString::fromUtf8(c.card.code));
        const CardState s = acceptCard(row);
        EXPECT_EQ(s.intCardType, c.type);
        EXPECT_EQ(s.intDiscountKind, c.kind);
        EXPECT_EQ(s.fltCardDiscount, dec(c.rate));
        EXPECT_EQ(s.strCardCode, QString::fromUtf8(c.card.code));
        EXPECT_EQ(s.strCardMode, QString::fromUtf8(c.card.mode));
        EXPECT_EQ(cardMode(server(), row).showPointsButton, c.pointsButton);
    }
    EXPECT_FALSE(CardState{}.hasCard());
}

// Each refusal is set up so that only one condition fails: first the connection, then the card
// code, then the cashier's right.
TEST_F(TillCards, PointsTopUpAndPasswordNeedRightCardAndConnection)
{
    addCard({.code = "V1", .amount = "50", .points = "500"});
    // Offline: refused.
    EXPECT_FALSE(canChangeCard(RightCardPoints, QStringLiteral("V1")));
    EXPECT_TRUE(shown->saw(QStringLiteral("该功能必须在连网状态下进行！")));
    ASSERT_TRUE(goOnline());
    EXPECT_FALSE(canChangeCard(RightTopUpCard, QString()));
    EXPECT_TRUE(shown->saw(QStringLiteral("请输入卡号！")));
    // B has no rights, so the same calls with a valid card and a live connection now fail on the
    // right, each with its own message.
    till().strCashierNo = QStringLiteral("B");
    EXPECT_FALSE(canChangeCard(RightCardPoints, QStringLiteral("V1")));
    EXPECT_FALSE(canChangeCard(RightTopUpCard, QStringLiteral("V1")));
    EXPECT_FALSE(canChangeCard(RightCardPassword, QStringLiteral("V1")));
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有冲减积分的权限！")));
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有储值卡冲值的权限！")));
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有修改卡密码的权限！")));
    // Back to A: the refusals came from the cashier, not from the card or the connection.
    till().strCashierNo = QStringLiteral("A");
    EXPECT_TRUE(canChangeCard(RightCardPoints, QStringLiteral("V1")));

    // Points -200 on 500: 300 on the server and in the local store.
    addCardPoints(QStringLiteral("V1"), -200);
    EXPECT_EQ(cardValue(server(), "V1", "PointTotal"), Decimal(300));
    EXPECT_EQ(cardValue(local(), "V1", "PointTotal"), Decimal(300));
}

// Follows one card from 50 through top-ups of 100 and -20.5 to 129.5, checking balance, history
// and shift cash after the steps.
TEST_F(TillCards, TopUpWritesHistoryRaisesBothCopiesAndPutsTheCashInTheShift)
{
    ASSERT_TRUE(goOnline());
    addCard({.code = "V1", .amount = "50"});
    addCard({.code = "M1", .type = "普通会员卡"});
    // No open shift: the cash would have nowhere to go.
    EXPECT_THROW(topUpCard(QStringLiteral("V1"), 100), Error);
    // Opens the shift with 200 in the drawer, the starting point for the overAmount check below.
    ASSERT_TRUE(StartOnDuty(200));

    const TopUpResult r = topUpCard(QStringLiteral("V1"), 100, QDate(2024, 6, 1));
    EXPECT_EQ(r.balanceBefore, Decimal(50));
    EXPECT_EQ(r.balanceAfter, Decimal(150));
    {
        // (A query left open would keep its snapshot of the embedded server.)
        QSqlQuery q = server().exec(
            QStringLiteral("SELECT CardsCode, EndAmount, Amount, Operator, AddDate FROM QTAddCardAmount WHERE AddCardNo = :n"),
            {{QStringLiteral("n"), r.addCardNo}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("V1"));
        // EndAmount keeps the balance before the top-up, here 50, and Amount the sum added. The
        // new balance is not in the row and has to be worked out as 50 + 100 = 150.
        EXPECT_EQ(Decimal::fromVariant(q.value(1)), Decimal(50));
        EXPECT_EQ(Decimal::fromVariant(q.value(2)), Decimal(100));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("收银员001"));
        EXPECT_TRUE(q.value(4).toString().startsWith(QLatin1String("2024-06-01")));
    }
    EXPECT_EQ(cardValue(server(), "V1", "Amount"), Decimal(150));
    EXPECT_EQ(cardValue(local(), "V1", "Amount"), Decimal(150));
    // Stamped so that other tills fetch the new balance.
    EXPECT_GT(cardValue(server(), "V1", "DownLogNo"), Decimal(1));

    // A correction is a further top-up; the history sums to the balance added.
    topUpCard(QStringLiteral("V1"), dec("-20.5"));
    // The card was inserted with 50 that has no history row, so that part is taken off first: 100
    // - 20.5 = 79.5 on one side and 129.5 - 50 = 79.5 on the other.
    EXPECT_EQ(Decimal::fromVariant(server().scalar(
                  QStringLiteral("SELECT SUM(Amount) FROM QTAddCardAmount WHERE CardsCode = 'V1'"))),
              cardValue(server(), "V1", "Amount") - Decimal(50));
    // The drawer holds the top-up cash; it is no sale.
    const ShiftSummary s = readShiftSummary(till().strOnOverOrderNo);
    // Cash from top-ups is 100 - 20.5 = 79.5. The sale amount stays 0, and the drawer comes to 200
    // + 79.5 = 279.5.
    EXPECT_EQ(s.cashAmount, dec("79.5"));
    EXPECT_EQ(s.saleAmount, Decimal());
    EXPECT_EQ(s.overAmount, dec("279.5"));

    // Refusals change nothing: a member card, a balance taken below 0.
    EXPECT_THROW(topUpCard(QStringLiteral("M1"), 10), Error);
    // 129.5 - 1000 would be negative. Negative amounts as such are allowed, as the correction
    // above shows; only the resulting balance is limited.
    EXPECT_THROW(topUpCard(QStringLiteral("V1"), -1000), Error);
    EXPECT_EQ(cardValue(server(), "V1", "Amount"), dec("129.5"));
    // One row for each top-up that went through. The three that threw left no history behind.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTAddCardAmount")).toInt(), 2);
}

// Tries a wrong old password and a mismatched confirmation before a change that succeeds. The
// result's focus names the box to return to.
TEST_F(TillCards, PasswordChangeStoresAHashOnBothStores)
{
    ASSERT_TRUE(goOnline());
    addCard({.code = "V1", .password = QStringLiteral("old")});
    // The two new entries agree here, so the wrong old password is the only possible cause of the
    // refusal.
    EXPECT_EQ(changeCardPassword(QStringLiteral("V1"), QStringLiteral("bad"), QStringLiteral("n"), QStringLiteral("n")).focus,
              CardPasswordField::Old);
    const CardPasswordResult mismatch =
        changeCardPassword(QStringLiteral("V1"), QStringLiteral("old"), QStringLiteral("n1"), QStringLiteral("n2"));
    EXPECT_EQ(mismatch.hint, QStringLiteral("您输入新密码与新密码确认不一致！"));
    EXPECT_EQ(mismatch.focus, CardPasswordField::New);
    ASSERT_TRUE(
        changeCardPassword(QStringLiteral("V1"), QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new")).done());
    // Both copies must change together, or the old password would still open the card while the
    // till works offline.
    for (Connection *c : {&server(), &local()}) {
        const QString stored =
            c->scalar(QStringLiteral("SELECT Password FROM QTCards WHERE CardsCode = 'V1'")).toString();
        // The stored text is checked to be a hash and not the password, and then tested through
        // CheckCardPassword, since a hash cannot be compared with the plain word.
        EXPECT_TRUE(PasswordHash::isHash(stored));
        EXPECT_TRUE(CheckCardPassword(*c, QStringLiteral("V1"), QStringLiteral("new")));
        EXPECT_FALSE(CheckCardPassword(*c, QStringLiteral("V1"), QStringLiteral("old")));
    }
}

// Checks the form's input first, then the insert itself. Both work without goOnline() because
// insertNewCard is given its connection.
TEST_F(TillCards, NewCardStartsAtZeroAndIsCheckedInOrder)
{
    const QDate d(2024, 5, 2);
    struct Case
    {
        // All entries are texts as typed in the window. The field is the column name of the box at
        // fault, empty when the card is accepted.
        const char *code, *type, *mode;
        QDate begin;
        const char *rate;
        const char *message, *field;
    };
    // A validity date equal to the issue date is refused and one day later passes, while a missing
    // date is no fault. An empty rate is refused for the fixed discount but accepted for member
    // price; a rate of 0 is refused even for member price, and that fault is reported on
    // SalesType.
    const Case cases[] = {
        {"", "储值卡", "固定折扣", {}, "90", "卡编号不能为空", "CardsCode"},
        {"N1", "", "固定折扣", {}, "90", "卡类型不能为空", "CardType"},
        {"N1", "储值卡", "", {}, "90", "优惠方式不能为空", "SalesType"},
        {"N1", "储值卡", "固定折扣", d, "90", "有效日期不能小于发卡日期！", "BeginDate"},
        {"N1", "储值卡", "固定折扣", {}, "", "折扣率不能为空！", "Discount"},
        {"N1", "储值卡", "会员价消费", {}, "0", "折扣率必须大于0！", "SalesType"},
        {"N1", "储值卡", "会员价消费", d.addDays(1), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const CardCheck r = checkCard(QString::fromUtf8(c.code), QString::fromUtf8(c.type), QString::fromUtf8(c.mode), d,
                                      c.begin, QString::fromUtf8(c.rate));
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.field, QString::fromUtf8(c.field));
    }

    NewCard card;
    card.cardsCode = QStringLiteral("N1");
    card.cardType = QStringLiteral("储值卡");
    card.salesType = QStringLiteral("固定折扣");
    card.discount = QStringLiteral("90");
    card.password = QStringLiteral("123");
    card.sendDate = d;
    card.sendOperator = QStringLiteral("收银员001");
    QString no;
    // The new row's number comes back through the last argument, which may be left out as in the
    // second call below.
    ASSERT_TRUE(insertNewCard(server(), card, &no).ok());
    EXPECT_EQ(no.size(), 6);
    // NewCard is given no balance here: money gets onto a card through topUpCard, which also
    // records it in the history and the shift.
    EXPECT_EQ(cardValue(server(), "N1", "Amount"), Decimal());
    EXPECT_EQ(cardValue(server(), "N1", "Discount"), Decimal(90));
    EXPECT_TRUE(CheckCardPassword(server(), QStringLiteral("N1"), QStringLiteral("123")));
    // The same number again fails in the database and leaves no second row.
    card.holderName = QStringLiteral("别人");
    EXPECT_THROW(insertNewCard(server(), card), Error);
    // Counts the whole table, so it also relies on the test starting with no cards on the server.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTCards")).toInt(), 1);
}

// The English new-card window shows its choices in English and stores the
// same texts as the Chinese one: kind, mode, sex and id kind.
TEST_F(TillCards, EnglishNewCardStoresTheSameTexts)
{
    // Declared before the window, so the English texts are in place when the window is built and
    // remain until after it is destroyed.
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    ASSERT_TRUE(goOnline());
    TfrmQTAddCards w;
    w.edtCode->setText(QStringLiteral("E1"));
    // Chosen by the stored value behind the entry, because the visible text is now English and
    // would not match the constant.
    w.cmbType->setCurrentIndex(w.cmbType->findData(cardtext::StoredValueCard));
    w.cmbMode->setCurrentIndex(w.cmbMode->findData(cardtext::FixedDiscount));
    w.edtDiscount->setText(QStringLiteral("90"));
    // Sex and id kind are chosen by position: entry 2 must be stored as 女 and entry 1 as 身份证, as
    // read back below.
    w.cmbSex->setCurrentIndex(2);
    w.cmbIdType->setCurrentIndex(1);
    // Proves that the boxes really show a translation; without this the test could pass on a
    // Chinese window.
    EXPECT_NE(w.cmbSex->currentText(), QStringLiteral("女"));
    EXPECT_NE(w.cmbIdType->currentText(), QStringLiteral("身份证"));
    w.save();
    ASSERT_TRUE(w.saved);
    QSqlQuery q =
        server().exec(QStringLiteral("SELECT CardType, SalesType, Sex, IDCardType FROM QTCards WHERE CardsCode = 'E1'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), cardtext::StoredValueCard);
    EXPECT_EQ(q.value(1).toString(), cardtext::FixedDiscount);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("女"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("身份证"));
}

// Runs CardPayRules without a window. Enter in the card box and OK are checked apart, because OK
// must repeat the limits for a cashier who never pressed Enter.
TEST_F(TillCards, CardDialogNeverOverdrawsAndRefusesNegatives)
{
    struct Case
    {
        const char *due, *balance;
        const char *card, *cash; // typed; nullptr: the opening texts
        const char *enterHint;   // Enter in the card box
        const char *okHint;      // OK
    };
    // Paying 100 + 60 on 250 leaves 90 open and passes, while 100 + 50 leaves exactly 100 and is
    // refused, so the shortfall must stay below 100. A card part of 60 on a 50 sale fails although
    // the balance of 80 would cover it. -5 and 55 add up to the amount due and are still refused.
    const Case cases[] = {
        {"50", "30", nullptr, nullptr, "", ""},
        {"50", "80", "60", "0", "卡支付金额不能大于应收金额！", "卡支付金额不能大于应收金额！"},
        {"250", "500", "100", "60", "", ""},
        {"250", "500", "100", "50", "", "输入金额太小！应收金额减客付总金额不能大于100"},
        // Typed above the balance and OK pressed without Enter: still refused.
        {"50", "30", "40", "10", "卡内余额不够！", "卡内余额不够！"},
        {"50", "30", "-5", "55", "支付金额不能为负数！", "支付金额不能为负数！"},
        {"50", "30", "abc", "0", "你输入的不是数字!", "你输入的不是数字!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.due) + "/" + c.balance + "/" + (c.card ? c.card : "-"));
        // A new object for each case, so an accepted payment cannot leave blnOK set for the next
        // one.
        CardPayRules r(dec(c.due), dec(c.balance));
        const QString card = c.card ? QString::fromUtf8(c.card) : r.openingCardText();
        const QString cash = c.cash ? QString::fromUtf8(c.cash) : r.openingCashText();
        EXPECT_EQ(r.enterCard(card).hint, QString::fromUtf8(c.enterHint));
        EXPECT_EQ(r.confirm(card, cash).hint, QString::fromUtf8(c.okHint));
        // An empty expected hint means OK was accepted, and blnOK must say the same.
        EXPECT_EQ(r.blnOK, !*c.okHint);
    }
    CardPayRules low(50, 30);
    // The card part opens at the smaller of amount due and balance, and cash takes the rest: 30
    // and 20 here, 50 and 0 for the balance of 80 below.
    EXPECT_EQ(low.openingCardText(), QStringLiteral("30.00"));
    EXPECT_EQ(low.openingCashText(), QStringLiteral("20.00"));
    ASSERT_TRUE(low.confirm(low.openingCardText(), low.openingCashText()).ok());
    EXPECT_EQ(low.fltCardAmount, Decimal(30));
    EXPECT_EQ(low.fltCashAmount, Decimal(20));
    CardPayRules high(50, 80);
    EXPECT_EQ(high.openingCardText(), QStringLiteral("50.00"));
    EXPECT_EQ(high.openingCashText(), QStringLiteral("0.00"));
    // Enter with 20 on a 50 sale fills the cash box with the remaining 30 and moves on to it.
    const PayStep step = high.enterCard(QStringLiteral("20"));
    EXPECT_EQ(step.cashText, QStringLiteral("30.00"));
    EXPECT_EQ(step.focus, PayBox::Cash);
    // An empty cash box counts as 0 in the total.
    EXPECT_EQ(high.totalText(QStringLiteral("20"), QString()), QStringLiteral("20.00"));
}

// Splits a sale of 80 between voucher, bank card and cash. The voucher number is demanded only
// when vouchers are switched on.
TEST_F(TillCards, BankDialogTolerancesAndNegatives)
{
    struct Case
    {
        bool vouchersOn;
        const char *voucher, *bank, *cash;
        const char *voucherNo;
        const char *okHint;
    };
    // 179.99 is 99.99 over the 80 due and passes; 180 is exactly 100 over and is refused. Negative
    // cash is reported as too small a payment, whereas a negative voucher or bank part has its own
    // message, even where the parts add up to 80, as -10 + 90 and -1 + 81 do.
    const Case cases[] = {
        {false, "0", "179.99", "0", "", ""},
        {false, "0", "180", "0", "", "输入金额太大！客付总金额减应收总金额不能大于100"},
        {false, "0", "0", "-20.01", "", "输入金额太小！客付金额不能小于应付金额！"},
        {false, "-10", "90", "0", "", "支付金额不能为负数！"},
        {false, "0", "-1", "81", "", "支付金额不能为负数！"},
        {false, "30", "50", "0", "", ""},
        {true, "30", "50", "0", "", "请按[F6]输入礼卷号码！"},
        {true, "30", "50", "0", "G001", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.voucher) + "/" + c.bank + "/" + c.cash);
        BankCardPayRules r(80, c.vouchersOn);
        // Stands for the number having been entered with F6. It must come before confirm, which
        // otherwise asks for it.
        if (*c.voucherNo)
            r.setVoucher(QString::fromUtf8(c.voucherNo), dec(c.voucher));
        const PayStep s = r.confirm(QString::fromUtf8(c.voucher), QString::fromUtf8(c.bank), QString::fromUtf8(c.cash));
        EXPECT_EQ(s.hint, QString::fromUtf8(c.okHint));
        EXPECT_EQ(r.blnOK, !*c.okHint);
    }
    BankCardPayRules r(80, false);
    // Each part alone may not exceed the 80 due, and 80.01 is the first amount beyond it.
    EXPECT_EQ(r.enterBank(QString(), QStringLiteral("80.01")).hint, QStringLiteral("卡支付金额不能大于应收金额！"));
    EXPECT_EQ(r.enterVoucher(QStringLiteral("81"), QString()).hint, QStringLiteral("现金卷支付金额不能大于应收金额！"));
    const PayStep s = r.enterBank(QStringLiteral("10"), QStringLiteral("50"));
    // Cash is what the other two parts leave: 80 - 10 - 50 = 20.
    EXPECT_EQ(s.cashText, QStringLiteral("20.00"));
    EXPECT_EQ(s.focus, PayBox::Cash);
    ASSERT_TRUE(r.confirm(QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("20")).ok());
    EXPECT_EQ(r.fltBankCardAmount, Decimal(50));
    // The voucher part is returned in this field, the bank part in fltBankCardAmount.
    EXPECT_EQ(r.fltCardCashAmount, Decimal(10));
    EXPECT_EQ(r.fltCashAmount, Decimal(20));
    EXPECT_TRUE(r.strBankNo.isEmpty());
}

// Checks which vouchers may be used on a given day, then that a voucher can be marked as used only
// once.
TEST_F(TillCards, VoucherValidityAndTheConditionalMark)
{
    ASSERT_TRUE(goOnline());
    const QDate today(2024, 6, 1);
    // Each refused voucher fails for one reason: G-LATER starts tomorrow, and G-USED is within its
    // dates but already taken back. G-END ends today and G-OK starts today, which tests both edges
    // of the period.
    for (const auto &[code, begin, end, back] :
         {std::tuple{"G-END", today.addDays(-10), today, 0}, {"G-LATER", today.addDays(1), today.addDays(30), 0},
          {"G-USED", today.addDays(-1), today.addDays(1), 1}, {"G-OK", today, today.addDays(5), 0}})
        server().exec(QStringLiteral("INSERT INTO QTVoucher(VoucherNo, VoucherCode, Amount, BeginDate, EndDate, IsBack, "
                                     "DownLogNo) VALUES(:c, :c, 50, :b, :e, :k, 3)"),
                      {{QStringLiteral("c"), QString::fromUtf8(code)},
                       {QStringLiteral("b"), begin},
                       {QStringLiteral("e"), end},
                       {QStringLiteral("k"), back}});
    // One text covers unknown, used and out-of-date vouchers, so the hint alone does not tell
    // which it was.
    const QString refused = QStringLiteral("没有找到该礼卷号或该号码已收回或已过期，请检查！");
    EXPECT_TRUE(findVoucher(server(), QStringLiteral("G-END"), today).ok());
    EXPECT_EQ(findVoucher(server(), QStringLiteral("G-LATER"), today).hint, refused);
    EXPECT_EQ(findVoucher(server(), QStringLiteral("G-USED"), today).hint, refused);
    // The same voucher that passed today fails a day later, so the end date is the last usable
    // day.
    EXPECT_EQ(findVoucher(server(), QStringLiteral("G-END"), today.addDays(1)).hint, refused);
    EXPECT_EQ(findVoucher(server(), QStringLiteral(" "), today).hint, QStringLiteral("输入的内容不能为空！"));
    const VoucherFound ok = findVoucher(server(), QStringLiteral("G-OK"), today);
    EXPECT_EQ(ok.strVoucherCode, QStringLiteral("G-OK"));
    EXPECT_EQ(ok.fltVoucherAmount, Decimal(50));

    // Marked once inside the save's transaction; a second save with the same
    // voucher changes no row and fails, so that save rolls back whole.
    {
        Transaction tx(server());
        MarkVoucherUsed(server(), QStringLiteral("G-OK"));
        tx.commit();
    }
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT IsBack FROM QTVoucher WHERE VoucherCode = 'G-OK'")).toInt(), 1);
    // Inserted with 3 and raised to 4 along with the mark, so the change carries a new number.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT DownLogNo FROM QTVoucher WHERE VoucherCode = 'G-OK'")).toInt(), 4);
    EXPECT_EQ(findVoucher(server(), QStringLiteral("G-OK"), today).hint, refused);
    EXPECT_THROW(MarkVoucherUsed(server(), QStringLiteral("G-OK")), Error);
    EXPECT_THROW(MarkVoucherUsed(server(), QStringLiteral("NONE")), Error);
}

// Applies a sale to a card in each store in turn. The four values passed are card code, sale
// amount, amount taken from the card and points; the optional last argument is the number stored
// as DownLogNo.
TEST_F(TillCards, SaleTotalsDebitOnlyWhatTheCardHolds)
{
    addCard({.code = "V1", .amount = "50"});
    addCard({.code = "M1", .type = "普通会员卡"});
    // The same rules on the server (online saves, the upload) and in the local store.
    for (Connection *cp : {&server(), &local()}) {
        Connection &c = *cp;

        // 30 from the card and 20 cash on a 50 sale.
        {
            Transaction tx(c);
            // The sale adds its full 50 to the totals and points, but only the 30 paid by card
            // leaves the balance: 50 - 30 = 20.
            const CardTotalsResult r = UpdateCardTotals(c, {QStringLiteral("V1"), 50, 30, 50}, 7);
            tx.commit();
            EXPECT_EQ(r.balance, Decimal(20));
            EXPECT_EQ(r.pointTotal, Decimal(50));
        }
        EXPECT_EQ(cardValue(c, "V1", "TotalSaleCount"), Decimal(1));
        EXPECT_EQ(cardValue(c, "V1", "TotalSaleAmount"), Decimal(50));
        EXPECT_EQ(cardValue(c, "V1", "DownLogNo"), Decimal(7));

        // A debit above the balance changes nothing and fails the save.
        {
            Transaction tx(c);
            // One cent more than the 20 left. The balance and the sale count are both read again
            // below, since a partial update would show in either.
            EXPECT_THROW(UpdateCardTotals(c, {QStringLiteral("V1"), dec("20.01"), dec("20.01"), 20}), Error);
        }
        EXPECT_EQ(cardValue(c, "V1", "Amount"), Decimal(20));
        EXPECT_EQ(cardValue(c, "V1", "TotalSaleCount"), Decimal(1));
        // The whole balance may be spent, to the cent.
        UpdateCardTotals(c, {QStringLiteral("V1"), dec("20"), dec("20"), 0});
        EXPECT_EQ(cardValue(c, "V1", "Amount"), Decimal());
        // A member card has no stored value to pay with; negative debits are refused.
        EXPECT_THROW(UpdateCardTotals(c, {QStringLiteral("M1"), 10, 10, 10}), Error);
        EXPECT_THROW(UpdateCardTotals(c, {QStringLiteral("V1"), -10, -10, 0}), Error);
        // An unknown card fails even when nothing is to be debited, so a sale cannot silently lose
        // its points.
        EXPECT_THROW(UpdateCardTotals(c, {QStringLiteral("NONE"), 10, 0, 10}), Error);
        // A member card's sale raises totals and points only.
        UpdateCardTotals(c, {QStringLiteral("M1"), dec("99.5"), 0, 100});
        // The card starts at 0 points and gets the 100 passed in; the 99.5 of the sale is not
        // converted here, which is the job of computeCardPoints.
        EXPECT_EQ(cardValue(c, "M1", "PointTotal"), Decimal(100));
        EXPECT_EQ(cardValue(c, "M1", "Amount"), Decimal());
    }

    struct Points
    {
        const char *real, *excluded, *per, *points;
    };
    // Points are the sale less the excluded part, divided by the amount per point and rounded to a
    // whole number, halves away from zero: 99.5 gives 100, -10.5 gives -11 and 100 / 3 gives 33.
    // An amount per point of 0 counts as 1. 0.4999 gives 0, so nothing is rounded to cents
    // beforehand.
    for (const Points &p : {Points{"99.5", "0", "1", "100"}, Points{"99.5", "0", "0", "100"},
                            Points{"99.4", "0", "1", "99"}, Points{"50", "50", "1", "0"}, Points{"100", "0", "3", "33"},
                            Points{"-10.5", "0", "1", "-11"}, Points{"0.4999", "0", "1", "0"}}) {
        SCOPED_TRACE(p.real);
        EXPECT_EQ(computeCardPoints(dec(p.real), dec(p.excluded), dec(p.per)), dec(p.points));
    }
}

} // namespace tolvex::pos::test

namespace tolvex::pos::test {

// The stored-value card dialog by keyboard: letters are swallowed, a card
// part above the balance is refused on Enter and again on OK, the opening
// split is accepted.
TEST_F(TillCards, CardDialogByKeyboardNeverOverdraws)
{
    addCard({.code = "V1", .amount = "30"});
    TfrmCardPay dialog;
    // Amount and card code must be set before show(), as the boxes are expected to hold the
    // opening split right after it.
    dialog.fltRealAmount = 50;
    dialog.strCardCode = QStringLiteral("V1");
    dialog.show();
    EXPECT_EQ(dialog.edtCard->text(), QStringLiteral("30.00"));
    EXPECT_EQ(dialog.edtCash->text(), QStringLiteral("20.00"));
    EXPECT_EQ(dialog.lblTotal->text(), QStringLiteral("50.00"));

    dialog.edtCard->clear();
    // Sent as key presses because the filter acts on typing: the x is dropped and 40 remains,
    // above the balance of 30 but below the 50 due.
    QTest::keyClicks(dialog.edtCard, QStringLiteral("4x0"));
    EXPECT_EQ(dialog.edtCard->text(), QStringLiteral("40"));
    QTest::keyClick(dialog.edtCard, Qt::Key_Return);
    EXPECT_TRUE(shown->saw(QStringLiteral("卡内余额不够！")));
    // Forgets the message from Enter, so the next check can only be met by one that OK itself
    // raised.
    shown->shown.clear();
    dialog.btnOk->click();
    EXPECT_TRUE(shown->saw(QStringLiteral("卡内余额不够！")));
    EXPECT_FALSE(dialog.blnOK);
    // A refused OK leaves the dialog open for the cashier to correct the amount.
    EXPECT_TRUE(dialog.isVisible());

    dialog.edtCard->setText(QStringLiteral("30"));
    // Enter works out the cash part again from the corrected 30, so 20.00 is back in the box
    // before OK.
    QTest::keyClick(dialog.edtCard, Qt::Key_Return);
    EXPECT_EQ(dialog.edtCash->text(), QStringLiteral("20.00"));
    dialog.btnOk->click();
    EXPECT_TRUE(dialog.blnOK);
    EXPECT_EQ(dialog.fltCardAmount, Decimal(30));
    EXPECT_EQ(dialog.fltCashAmount, Decimal(20));
}

} // namespace tolvex::pos::test
