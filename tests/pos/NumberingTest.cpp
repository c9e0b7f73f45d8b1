/*
 * Exercises the two number generators against the till's local store: one continues a day and line
 * counter kept per bill kind in QTBill, the other takes the largest value already in a table and
 * adds one. The tests put counter rows or stored values in place, draw a number and compare its
 * text, and for bill numbers also read the advanced counter back. Cases of one test share one
 * store, so each case first overwrites or deletes what the previous one left.
 */
#include "tests/pos/TillFixture.h"

#include "pos/LocalStore.h"
#include "pos/QTProAndFunc.h"

#include "platform/AppPaths.h"

namespace tolvex::pos::test {

class Numbering : public TillTest
{
};

TEST_F(Numbering, BillNumbersFollowTheDayOfTheirKind)
{
    const QDate today(2024, 5, 1);
    struct Case
    {
        const char *what;
        QVariant storedDate;
        int storedLine;
        const char *serial;   // serial part of the number
        const char *dayPart;  // date part of the number
        // BillLine left in the row after the draw, one more than the serial handed out: a stored
        // 41 on the same day gives 00041 and leaves 42.
        int nextLine;
    };
    const Case cases[] = {
        {"no day yet", QVariant(), 7, "00001", "20240501", 2},
        {"yesterday restarts", QDateTime(QDate(2024, 4, 30), QTime(0, 0)), 41, "00001", "20240501", 2},
        {"same day goes on", QDateTime(today, QTime(0, 0)), 41, "00041", "20240501", 42},
        {"a later day is kept", QDateTime(QDate(2024, 5, 3), QTime(0, 0)), 9, "00009", "20240503", 10},
        {"six digits stay whole", QDateTime(today, QTime(0, 0)), 123456, "123456", "20240501", 123457},
    };
    const QString id = tillIdentity(local());
    ASSERT_EQ(id.size(), 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        local().exec(QStringLiteral("UPDATE QTBill SET BillDate=:d, BillLine=:l WHERE BillName='SaleOrder'"),
                     {{QStringLiteral("d"), c.storedDate}, {QStringLiteral("l"), c.storedLine}});
        const QString no = QTGetBillNo(local(), QStringLiteral("SaleOrder"), QStringLiteral("SH01"), today);
        // The later day shows that the date comes from the row when that is ahead of the call:
        // asked for 1 May with 3 May stored, the number carries 20240503 and goes on with serial
        // 9.
        EXPECT_EQ(no, QStringLiteral("XSSH01") + id + QLatin1String(c.dayPart) + QLatin1String(c.serial));
        EXPECT_EQ(local().scalar(QStringLiteral("SELECT BillLine FROM QTBill WHERE BillName='SaleOrder'")).toInt(),
                  c.nextLine);
    }
    // Twice on one day: consecutive serials.
    const QString a = QTGetBillNo(local(), QStringLiteral("OnOverOrder"), QStringLiteral("SH01"), today);
    const QString b = QTGetBillNo(local(), QStringLiteral("OnOverOrder"), QStringLiteral("SH01"), today);
    EXPECT_TRUE(a.endsWith(QLatin1String("00001"))) << a.toStdString();
    EXPECT_TRUE(b.endsWith(QLatin1String("00002"))) << b.toStdString();
    // A kind without its row gives no number.
    EXPECT_TRUE(QTGetBillNo(local(), QStringLiteral("Nothing"), QStringLiteral("SH01"), today).isEmpty());
}

TEST_F(Numbering, AStoreMadeAnewNeverRepeatsANumberOfTheOldOne)
{
    const QDate today(2024, 5, 1);
    const QString first = QTGetBillNo(local(), QStringLiteral("SaleOrder"), QStringLiteral("SH01"), today);
    // The till's store is lost and made again from the shipped file.
    dm().conClient.close();
    createLocalStore(till().strLocalStoreFile);
    ASSERT_TRUE(OpenLocalDatabase(till().strLocalStoreFile));
    const QString again = QTGetBillNo(local(), QStringLiteral("SaleOrder"), QStringLiteral("SH01"), today);
    // Prefix, shop and day are equal and the serial is back at 00001, so the identity is the part
    // that keeps the two numbers apart.
    EXPECT_TRUE(again.endsWith(QLatin1String("2024050100001")));
    EXPECT_NE(first, again);
    // The identity stays with its store.
    EXPECT_EQ(tillIdentity(local()), tillIdentity(local()));
}

TEST_F(Numbering, NewTableNumbersArePaddedAndFollowTheLargestValue)
{
    Connection &c = local();
    struct Case
    {
        QStringList stored;
        int width;
        const char *expected;
    };
    const Case cases[] = {
        {{}, 4, "0001"},
        {{"0041"}, 4, "0042"},
        {{"9", "10"}, 4, "0011"},
        {{"0007"}, 4, "0008"},
        {{"9999"}, 4, "10000"},
        {{"000123"}, 6, "000124"},
    };
    for (const Case &cs : cases) {
        c.exec(QStringLiteral("DELETE FROM QTShopTem"));
        for (const QString &v : cs.stored)
            c.exec(QStringLiteral("INSERT INTO QTShopTem(ShopTemNo) VALUES(:v)"), {{QStringLiteral("v"), v}});
        // Stored text is compared as numbers: of "9" and "10" the largest is 10, giving 0011,
        // where text order would have given 0010. The width is a minimum, so 9999 grows to 10000.
        EXPECT_EQ(QTGetNewTableNo(c, QStringLiteral("QTShopTem"), QStringLiteral("ShopTemNo"), cs.width),
                  QLatin1String(cs.expected));
    }
    // Too large a width is refused with a message and an empty result, not with an exception as
    // for the bad table name below.
    EXPECT_TRUE(QTGetNewTableNo(c, QStringLiteral("QTShopTem"), QStringLiteral("ShopTemNo"), 7).isEmpty());
    EXPECT_TRUE(shown->saw(QStringLiteral("表序号超过6位")));
    EXPECT_THROW(QTGetNewTableNo(c, QStringLiteral("QTShopTem; DROP"), QStringLiteral("ShopTemNo"), 4),
                 std::exception);
}

} // namespace tolvex::pos::test
