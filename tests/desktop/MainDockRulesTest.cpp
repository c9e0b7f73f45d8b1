/*
 * Checks the functions that turn database rows into the dock's lines, turnover points and query
 * conditions, without opening a window. The database tests share one fixture that empties the
 * tables they use; each test inserts its own rows, calls a loader and compares captions, texts or
 * keys. The loaders get their dates as arguments, so the fixed days of 2026 give the same result
 * whenever the tests run. The birthday window and the click conditions are plain functions and are
 * tested without a database.
 */
#include "desktop/MainDockRules.h"
#include "tests/common/WindowDbFixture.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QDate>
#include <QSqlQuery>

using namespace tolvex;
using namespace tolvex::desk;
using namespace tolvex::test;

namespace {

// The account set is opened once for the suite, so its tables are shared by the tests. Rows left
// by one test would change the counts of the next, which is why SetUp deletes before it begins a
// test.
class MainDockRulesDb : public WindowDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("dockrules")); }

protected:
    void SetUp() override
    {
        // Detail tables are emptied ahead of their head tables, CKXSCheckDetail before CKXSCheck
        // for one. A table name cannot be bound as a parameter, so the names from this fixed list
        // are joined into the statement.
        for (const char *t : {"FZMemory", "FZAffiche", "QTCards", "JHOrder", "XSOrder", "CKXSCheckDetail", "CKXSCheck",
                              "CKJHCheck", "QTSaleOrderDetail", "QTSaleOrder", "QTShop"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        beginTest(QStringLiteral("01"));
    }

    // Inserts one bill into any table with these four columns. A negative checked stores NULL
    // instead of a flag. The time is 15:30, so a period that ends on the bill's day finds it only
    // if the last day counts beyond midnight.
    void bill(const char *table, const char *no, const QDate &day, int checked, int amount = 0)
    {
        conn().exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, CheckFlag, Amount) VALUES (:n, :d, :c, :a)")
                        .arg(QString::fromLatin1(table)),
                    {{QStringLiteral("n"), QString::fromLatin1(no)},
                     {QStringLiteral("d"), QDateTime(day, QTime(15, 30))},
                     {QStringLiteral("c"), checked < 0 ? QVariant() : QVariant(checked)},
                     {QStringLiteral("a"), amount}});
    }
};

// Keeps the order of the lines, so a single comparison checks sequence, caption and text together.
// The key is left out and has to be checked separately.
QStringList captionsOf(const QList<DockLine> &lines)
{
    QStringList out;
    for (const DockLine &l : lines)
        out << l.caption + QLatin1Char('|') + l.text;
    return out;
}

} // namespace

// The birthday window: from today to today + N, both included, over the year
// end; 29 February counts on 28 February in other years.
TEST(MainDockBirthdays, WindowOfDays)
{
    struct Case { QDate birth; QDate today; int days; bool listed; const char *why; };
    // With today 30 December 2026 and N = 3 the window ends on 2 January 2027: a birthday on the
    // 2nd is listed, one on the 3rd is not. On 27 February 2026 with N = 1 it ends on the 28th,
    // where a 29 February birthday falls that year. The empty braces make an invalid QDate, which
    // stands for a card without a birth date.
    const Case cases[] = {
        {{1980, 6, 10}, {2026, 6, 10}, 3, true, "today"},
        {{1980, 6, 13}, {2026, 6, 10}, 3, true, "today + N"},
        {{1980, 6, 14}, {2026, 6, 10}, 3, false, "today + N + 1"},
        {{1980, 6, 9}, {2026, 6, 10}, 3, false, "yesterday"},
        {{1980, 6, 10}, {2026, 6, 10}, 0, true, "N = 0, today"},
        {{1980, 6, 11}, {2026, 6, 10}, 0, false, "N = 0, tomorrow"},
        {{1990, 1, 2}, {2026, 12, 30}, 3, true, "early January seen in late December"},
        {{1990, 1, 3}, {2026, 12, 30}, 3, false, "one day beyond the year end window"},
        {{1990, 12, 31}, {2026, 12, 30}, 3, true, "before the year end"},
        {{1992, 2, 29}, {2026, 2, 28}, 0, true, "29 February on 28 February of a common year"},
        {{1992, 2, 29}, {2026, 2, 27}, 1, true, "29 February ahead in a common year"},
        {{1992, 2, 29}, {2028, 2, 28}, 0, false, "a leap year keeps 29 February"},
        {{1992, 2, 29}, {2028, 2, 29}, 0, true, "29 February of a leap year"},
        {{1992, 2, 28}, {2028, 2, 29}, 0, false, "28 February has passed"},
        {{}, {2026, 6, 10}, 30, false, "no birth date"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(birthdayWithin(c.birth, c.today, c.days), c.listed) << c.why;
}

TEST_F(MainDockRulesDb, BirthdayLinesCarryTheCardKey)
{
    // The three cards cover a birthday inside the window, one outside it and a NULL date.
    // BirhtDate is the column's name as the statement needs it, so the spelling must stay.
    conn().exec(QStringLiteral("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, BirhtDate) VALUES "
                               "('1', 'C001', '李四', :a), ('2', 'C002', '王五', :b), ('3', 'C003', '赵六', NULL)"),
                {{QStringLiteral("a"), QDateTime(QDate(1990, 1, 2), QTime(0, 0))},
                 {QStringLiteral("b"), QDateTime(QDate(1990, 3, 1), QTime(0, 0))}});
    // The window runs from 30 December 2026 to 2 January 2027, so only the card with 2 January
    // remains; 1 March and the NULL date drop out.
    const QList<DockLine> lines = loadBirthdays(conn(), QDate(2026, 12, 30), 3);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().caption, QStringLiteral("生日:李四"));
    // The text shows the date of birth with a two-digit year, 1990 as 90, not the coming birthday
    // in 2027.
    EXPECT_EQ(lines.first().text, QStringLiteral("90年01月02日"));
    // The key is built from CardsCode, not from CardNo, with "BH:" in front; cardDrill takes it in
    // this form.
    EXPECT_EQ(lines.first().key, QStringLiteral("BH:C001"));
}

// The bills waiting for audit per kind of a period: most first, "(n)张";
// audited bills and bills outside the period are not counted.
TEST_F(MainDockRulesDb, UncheckedBillsByKindMostFirst)
{
    EnsureAllOrderView(conn());
    EnsureAllOrderView(conn());  // a second call finds the view
    const QDate d(2026, 5, 10);
    bill("JHOrder", "J1", d, 0);
    bill("XSOrder", "X1", d, -1);  // null counts as not audited
    bill("XSOrder", "X2", d.addDays(2), 0);
    bill("XSOrder", "X3", d, 1);
    bill("XSOrder", "X4", d.addDays(3), 0);  // after the period
    bill("JHOrder", "J0", d.addDays(-1), 0);  // before the period
    // For 10 to 12 May, X1 and X2 make two sales orders and J1 one purchase order. X2 lies at
    // 15:30 on the last day and still counts.
    const QList<DockLine> lines = loadUncheckedBills(conn(), d, d.addDays(2));
    EXPECT_EQ(captionsOf(lines), (QStringList{QStringLiteral("销售订单|(2)张"), QStringLiteral("进货订单|(1)张")}));
    // A single day: both ends included.
    EXPECT_EQ(captionsOf(loadUncheckedBills(conn(), d, d)),
              (QStringList{QStringLiteral("进货订单|(1)张"), QStringLiteral("销售订单|(1)张")}));

    // The kind shows translated and keeps its stored name as the key the
    // click hands to the bills' report.
    class KindEnglish : public QTranslator
    {
    public:
        // A null string tells Qt that there is no translation, so the source text is shown. Only
        // the one kind is answered, whatever the context asked for.
        QString translate(const char *, const char *source, const char *, int) const override
        {
            return QString::fromUtf8(source) == QStringLiteral("进货订单") ? QStringLiteral("Purchase order") : QString();
        }
        // QTranslator reports itself empty while no translation data is loaded; this one answers
        // from code, so it has to say otherwise.
        bool isEmpty() const override { return false; }
    } english;
    QCoreApplication::installTranslator(&english);
    const QList<DockLine> shown = loadUncheckedBills(conn(), d, d);
    // Removed before the ASSERT, which leaves the test at once when it fails, and before the later
    // checks compare stored names.
    QCoreApplication::removeTranslator(&english);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().caption, QStringLiteral("Purchase order"));
    EXPECT_EQ(shown.first().key, QStringLiteral("进货订单"));
}

TEST_F(MainDockRulesDb, MemosAndNoticesOfThePeriod)
{
    const QDateTime at(QDate(2026, 5, 10), QTime(9, 0));
    // Memos belong to an operator by number; a namesake's memo is not theirs.
    conn().exec(QStringLiteral("INSERT INTO FZMemory (FZMemoryNo, OperatorNo, Operator, MemoryDate, ExcutDate, "
                               "MemoryContent, ExcuteFlag) VALUES ('000001', :me, 'x', :at, :ex, '盘点', 0), "
                               "('000002', :me, 'x', :at, :ex, '已做', 1), ('000003', '002', :name, :at, :ex, '别人的', 0), "
                               "('000004', :me, 'x', :at, :ex, '空标记', NULL), ('000005', :me, 'x', :late, :ex, '期外', 0)"),
                {{QStringLiteral("me"), session().strUserNo},
                 {QStringLiteral("name"), session().strUserName},
                 {QStringLiteral("at"), at},
                 {QStringLiteral("late"), at.addDays(5)},
                 {QStringLiteral("ex"), QDateTime(QDate(2026, 5, 12), QTime(8, 0))}});
    // 000002 is done, 000003 belongs to operator 002 although it carries the user's name, and
    // 000005 is five days late. 000004 stays, since a NULL flag counts as not done.
    const QList<DockLine> memos = loadMemos(conn(), at.date(), at.date(), session().strUserNo);
    QStringList keys;
    for (const DockLine &l : memos)
        keys << l.key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("000001"), QStringLiteral("000004")}));
    // The caption is the day the memo is to be carried out, 12 May, not the day it was written, 10
    // May.
    EXPECT_EQ(memos.first().caption, QStringLiteral("2026-05-12"));
    EXPECT_EQ(memos.first().text, QStringLiteral("盘点"));

    conn().exec(QStringLiteral("INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject) VALUES "
                               "('000001', :at, ' 王经理 ', '放假通知'), ('000002', :late, '王经理', '期外')"),
                {{QStringLiteral("at"), at}, {QStringLiteral("late"), at.addDays(1)}});
    const QList<DockLine> notices = loadNotices(conn(), at.date(), at.date());
    ASSERT_EQ(notices.size(), 1);
    // The name was stored with a blank at each end and comes back trimmed.
    EXPECT_EQ(notices.first().caption, QStringLiteral("王经理"));
    EXPECT_EQ(notices.first().key, QStringLiteral("000001"));
}

// The summary: the eight till lines only while the till menu shows.
TEST_F(MainDockRulesDb, SummaryLinesWithAndWithoutTheTill)
{
    conn().exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName) VALUES ('1', 'S1', '一店'), ('2', 'S2', '二店')"));
    const QDate d(2026, 5, 10);
    const QStringList sales{QStringLiteral("销售总件数为："), QStringLiteral("销售退货件数为："),
                            QStringLiteral("销售总金额为："), QStringLiteral("销售现金收款金额为："),
                            QStringLiteral("销售银行卡收款金额为：")};
    // Five sales lines are always expected; the till adds eight in front of them, which makes 13.
    struct Case { bool till; int lines; };
    for (const Case c : {Case{false, 5}, Case{true, 13}}) {
        const QList<DockLine> lines = loadDaySummary(conn(), d, d, c.till);
        ASSERT_EQ(lines.size(), c.lines) << c.till;
        QStringList last5;
        // Counted from the end, the sales lines are 0 to 4 without the till and 8 to 12 with it,
        // so one check serves both cases.
        for (int i = c.lines - 5; i < c.lines; ++i)
            last5 << lines.at(i).caption;
        EXPECT_EQ(last5, sales);
        // With the bill tables empty the sums must read as zero, not as blanks: pieces as a whole
        // number, money with two decimals.
        EXPECT_EQ(lines.at(c.lines - 5).text, QStringLiteral("0件"));
        EXPECT_EQ(lines.at(c.lines - 3).text, QStringLiteral("0.00"));
        if (c.till) {
            EXPECT_EQ(lines.first().caption, QStringLiteral("一共有零售店："));
            EXPECT_EQ(lines.first().text, QStringLiteral("2家"));
        }
    }
}

TEST_F(MainDockRulesDb, TurnoverPerDayOfEveryDeliveryBill)
{
    const QDate d(2026, 5, 10);
    bill("CKXSCheck", "K1", d, 1, 100);
    bill("CKXSCheck", "K2", d, 0, 50);  // not audited: counted as well
    bill("CKXSCheck", "K3", d.addDays(1), 0, 7);
    bill("CKXSCheck", "K4", d.addDays(2), 0, 9);  // after the period
    // K1 and K2 fall on the same day and are added, 100 + 50 = 150. K3 gives the second point, and
    // K4 lies one day past the end.
    const QList<TurnoverPoint> points = turnoverByDay(conn(), d, d.addDays(1));
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(0).day, d);
    EXPECT_EQ(points.at(0).amount, Decimal(150));
    EXPECT_EQ(points.at(1).day, d.addDays(1));
    EXPECT_EQ(points.at(1).amount, Decimal(7));
}

// What a click hands over is a condition with its value bound, whatever the
// value holds.
TEST(MainDockDrills, ConditionsBindTheirValues)
{
    const QString nasty = QStringLiteral("x' OR '1'='1");
    for (const QueryCondition &c : {noticeDrill(nasty), cardDrill(QStringLiteral("BH:") + nasty), memoDrill(nasty),
                                    uncheckedBillsDrill(nasty)}) {
        // A value joined into the text would bring its quotes along, so a condition may hold no
        // apostrophe at all.
        EXPECT_FALSE(c.sql.contains(QLatin1Char('\''))) << c.sql.toStdString();
        // Each condition names its parameter dq0. For the card the "BH:" prefix must be gone,
        // while the rest arrives unchanged.
        EXPECT_EQ(c.params.value(QStringLiteral("dq0")).toString(), nasty);
    }
}
