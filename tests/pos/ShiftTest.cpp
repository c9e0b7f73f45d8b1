/*
 * Takes one till through its shift rules in a single process: who may start or hand over, how
 * amounts add up, and how the open row, the till state and the settings file follow each other. A
 * shift runs from canStartShift and StartOnDuty through AddOnOverAmount to canHandOver and
 * HandOverDuty, and after the main steps the tests compare the three places. Rows and settings
 * written by hand imitate a program that died between two writes, which reconcileShiftState then
 * has to settle in favour of the row.
 */
#include "tests/pos/TillFixture.h"

#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/ShiftRules.h"

namespace tolvex::pos::test {

class Shift : public TillTest
{
protected:
    // The base class prepares the store first, then the shop and cashiers go in. The number lists
    // are the cashiers' rights: 1 and 2 together pass both shift checks, while the list {3} used
    // further down passes neither. A and B have equal rights, so B is later refused only because
    // of A's open shift.
    void SetUp() override
    {
        TillTest::SetUp();
        addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addCashier(local(), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"), {1, 2});
        addCashier(local(), QStringLiteral("B"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("x"), {1, 2});
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strCashierNo = QStringLiteral("A");
        s.strCashierName = QStringLiteral("收银员001");
    }
    // Reads the file on each call, so it shows what has really been written and not what the till
    // state holds.
    QString sysKey(const char *key) { return QTReadIniString(iniFile(), ini::SysSet, QLatin1String(key)); }
};

TEST_F(Shift, StartAddAndHandOverKeepRowStateAndSettingsInStep)
{
    // Fixed times for start and hand-over make the expected duration text exact.
    const QDateTime on(QDate(2024, 5, 1), QTime(8, 0, 0));
    ASSERT_TRUE(canStartShift());
    ASSERT_TRUE(StartOnDuty(500, on));
    const QString no = till().strOnOverOrderNo;
    EXPECT_TRUE(no.startsWith(QLatin1String("JBSH01")));
    EXPECT_EQ(till().intOverFlag, 0);
    EXPECT_EQ(sysKey("OnOverOrderNo"), no);
    EXPECT_EQ(sysKey("OverFlag"), QStringLiteral("0"));
    EXPECT_EQ(sysKey("OnDate"), QStringLiteral("2024-05-01 08:00:00"));
    EXPECT_EQ(sysKey("OnOperatorNo"), QStringLiteral("A"));

    // Cash sales 120.5 and 30, a card sale, 100 taken out.
    AddOnOverAmount(no, ShiftColumn::CashAmount, true, *Decimal::parse("120.5"));
    AddOnOverAmount(no, ShiftColumn::CashAmount, true, 30);
    AddOnOverAmount(no, ShiftColumn::BankCardAmount, true, *Decimal::parse("0.1"));
    AddOnOverAmount(no, ShiftColumn::GetAmount, false, 100);

    // Another cashier cannot start a shift over an open one.
    till().strCashierNo = QStringLiteral("B");
    EXPECT_FALSE(canStartShift());
    EXPECT_TRUE(shown->saw(QStringLiteral("还没有交班，不能当班,\r\n当班收银员是: 收银员001 ！")));
    // The shift belongs to A, who has to be back before it is handed over.
    till().strCashierNo = QStringLiteral("A");

    ASSERT_TRUE(canHandOver());
    const ShiftSummary s = HandOverDuty(QDateTime(QDate(2024, 5, 1), QTime(16, 45, 30)));
    // In order: opening cash 500; sales 120.5 + 30 + 0.1 = 150.6; taken out 100; drawer 500 +
    // 150.5 - 100 = 550.5; the duration; then cash 150.5 and the card sale 0.1 between two unused
    // kinds. The card sale counts as a sale but never enters the drawer.
    EXPECT_EQ(s.texts(), (QStringList{"500", "150.6", "100", "550.5", "8小时 45分", "150.5", "0", "0.1", "0"}));
    EXPECT_EQ(till().intOverFlag, 1);
    EXPECT_EQ(sysKey("OverFlag"), QStringLiteral("1"));
    // The next opening cash proposed is this hand-over's drawer amount.
    EXPECT_EQ(sysKey("OnverBoxAmount"), QStringLiteral("550.5"));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT OverFlag FROM QTOnOverOrder WHERE OrderNo=:n"),
                             {{QStringLiteral("n"), no}}).toInt(),
              1);
    // Handing over twice is refused.
    EXPECT_FALSE(canHandOver());
    EXPECT_TRUE(shown->saw(QStringLiteral("还没有当班，不能交班！")));
    // canHandOver only answers and shows a message; HandOverDuty called without it must still
    // refuse, by throwing.
    EXPECT_THROW(HandOverDuty(), std::exception);
}

TEST_F(Shift, DurationTextCutsHoursAndMinutes)
{
    const QDate d(2024, 5, 1);
    struct Case
    {
        QDateTime from, to;
        const char *text;
    };
    // Seconds are cut, not rounded: 59 seconds give 0 minutes. The second case crosses midnight,
    // 23:30 to 00:10:30, and gives 40 minutes. The last shows that hours run on past 24 and do not
    // turn into days.
    const Case cases[] = {
        {QDateTime(d, QTime(8, 0)), QDateTime(d, QTime(16, 45, 30)), "8小时 45分"},
        {QDateTime(d, QTime(23, 30)), QDateTime(d.addDays(1), QTime(0, 10, 30)), "0小时 40分"},
        {QDateTime(d, QTime(8, 0)), QDateTime(d, QTime(8, 0, 59)), "0小时 0分"},
        {QDateTime(d, QTime(8, 0)), QDateTime(d.addDays(1), QTime(9, 59, 59)), "25小时 59分"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shiftDurationText(c.from, c.to), QString::fromUtf8(c.text));
}

TEST_F(Shift, TheLocalRowDecidesTheShiftAtStartUp)
{
    // The settings file claims a shift the store does not have open (the
    // program died after handing over, before writing the file).
    QTWriteIniValues(iniFile(), {{ini::SysSet, QStringLiteral("OverFlag"), QStringLiteral("0")},
                                 {ini::SysSet, QStringLiteral("OnOverOrderNo"), QStringLiteral("X1")}});
    // The row has the number the file names but is closed, so the file's OverFlag of 0 has to give
    // way.
    local().exec(QStringLiteral("INSERT INTO QTOnOverOrder(OrderNo, OverFlag, CashierNo, OnTime) VALUES('X1', 1, 'A', '2024-05-01 08:00:00')"));
    reconcileShiftState();
    EXPECT_EQ(till().intOverFlag, 1);
    EXPECT_EQ(sysKey("OverFlag"), QStringLiteral("1"));

    // An open row the file never heard of (died before writing it).
    local().exec(QStringLiteral("INSERT INTO QTOnOverOrder(OrderNo, OverFlag, CashierNo, OnTime) VALUES('X2', 0, 'B', '2024-05-02 09:30:00')"));
    // The till state says closed from the call before, so number, cashier and start time can only
    // come from row X2.
    reconcileShiftState();
    EXPECT_EQ(till().intOverFlag, 0);
    EXPECT_EQ(till().strOnOverOrderNo, QStringLiteral("X2"));
    EXPECT_EQ(till().strOnOperatorNo, QStringLiteral("B"));
    EXPECT_EQ(sysKey("OnOverOrderNo"), QStringLiteral("X2"));
    EXPECT_EQ(sysKey("OnDate"), QStringLiteral("2024-05-02 09:30:00"));
}

TEST_F(Shift, WithoutTheRightsNothingStarts)
{
    addCashier(local(), QStringLiteral("N"), QStringLiteral("009"), QStringLiteral("P1"), QStringLiteral("x"), {3});
    till().strCashierNo = QStringLiteral("N");
    EXPECT_FALSE(canStartShift());
    EXPECT_FALSE(canHandOver());
    // Both checks show the same text, so two showings mean that each refusal was explained.
    EXPECT_EQ(shown->texts().count(QStringLiteral("对不起，您没有权限使用该功能，请与后台管理员联系！")), 2);
}

// Without its QTBill row no order number can be drawn. StartOnDuty has to stop there, before it
// inserts a row or changes the flag.
TEST_F(Shift, NoNumberNoShift)
{
    local().exec(QStringLiteral("DELETE FROM QTBill WHERE BillName='OnOverOrder'"));
    EXPECT_FALSE(StartOnDuty(10));
    EXPECT_TRUE(shown->saw(QStringLiteral("取单号失败！")));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTOnOverOrder")).toInt(), 0);
    EXPECT_EQ(till().intOverFlag, 1);
}

} // namespace tolvex::pos::test
