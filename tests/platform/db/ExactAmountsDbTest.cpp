/*
 * Checks that amounts keep their exact decimal value when they are bound, stored, read back,
 * added, averaged and rounded in SQL. The fixture creates the table Amt for each test and insert()
 * fills it; results come back through scalar(), plain queries or a DataSet and are compared with
 * Decimals made from text. Ids matter, because expected values are listed in row order and several
 * filters pick rows by Id.
 */
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

Decimal dec(const char *text)
{
    return *Decimal::parse(text);
}

class ExactAmountsDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        conn().execBatch(QStringLiteral("CREATE TABLE Amt (Id INTEGER NOT NULL PRIMARY KEY, Grp INTEGER, "
                                        "Qty NUMERIC(18,4), Amount NUMERIC(18,4), Cents NUMERIC(18,2))"));
    }
    Connection &conn() { return db.conn(); }

    void insert(int id, int grp, const QVariant &qty, const QVariant &amount, const QVariant &cents = {})
    {
        conn().exec(QStringLiteral("INSERT INTO Amt (Id, Grp, Qty, Amount, Cents) VALUES (:i, :g, :q, :a, :c)"),
                    {{"i", id}, {"g", grp}, {"q", qty}, {"a", amount}, {"c", cents}});
    }
    // Fails the test when the result does not convert, NULL included, so a query expected to give
    // NULL has to use conn().scalar() directly.
    Decimal scalar(const QString &sql)
    {
        bool ok = false;
        const Decimal d = Decimal::fromVariant(conn().scalar(sql), &ok);
        EXPECT_TRUE(ok) << sql.toStdString();
        return d;
    }

    test::ScratchDatabase db;
};

} // namespace

TEST_F(ExactAmountsDb, BoundAmountsReadBackExactly)
{
    // Ids follow the list from 1, which the equality check at the end relies on: -2.675 is fourth,
    // so Id 4. In the Cents column -2.675 must become -2.68 and -0.0001 must become 0.
    const char *const amounts[] = {"0.1", "0.2", "37.02", "-2.675", "1.005", "-0.0001", "3",
                                   "99999999999.9999", "-12345678901.2345"};
    int id = 0;
    for (const char *a : amounts)
        insert(++id, 1, Decimal(1).toVariant(), dec(a).toVariant(), dec(a).toVariant());

    QList<Decimal> read;
    QSqlQuery q = conn().exec(QStringLiteral("SELECT Amount FROM Amt ORDER BY Id"));
    while (q.next())
        read << Decimal::fromVariant(q.value(0));
    ASSERT_EQ(read.size(), qsizetype(std::size(amounts)));
    DataSet ds;
    ds.open(conn(), QStringLiteral("SELECT Id, Amount, Cents FROM Amt ORDER BY Id"));
    ASSERT_EQ(ds.recordCount(), int(std::size(amounts)));
    EXPECT_EQ(ds.field(QStringLiteral("Amount")).type(), DataFieldType::Decimal);
    for (int i = 0; i < int(std::size(amounts)); ++i) {
        const char *a = amounts[i];
        SCOPED_TRACE(a);
        EXPECT_EQ(read.at(i), dec(a));
        // Checks the type as well as the value, since a double rounded on reading could pass a
        // comparison of values alone.
        EXPECT_EQ(ds.value(QStringLiteral("Amount")).typeId(), qMetaTypeId<Decimal>());
        EXPECT_EQ(ds.field(QStringLiteral("Amount")).asDecimal(), dec(a));
        // A column of two places reads as two places on both servers.
        EXPECT_EQ(ds.field(QStringLiteral("Cents")).asDecimal(), dec(a).round(2));
        ds.next();
    }
    // A bound amount finds its row by equality.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Id FROM Amt WHERE Amount = :a"),
                           {{"a", dec("-2.675").toVariant()}}).toInt(), 4);
    // Only 37.02, by a single ten-thousandth, and 99999999999.9999 lie above the bound.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Amt WHERE Amount > :a"),
                           {{"a", dec("37.0199").toVariant()}}).toInt(), 2);
}

TEST_F(ExactAmountsDb, SqlAggregatesAddToTheTenThousandth)
{
    // A large amount followed by many small ones: added in binary the small
    // ones are lost or rounded at every step.
    insert(1, 1, 2, dec("50000000000.0001").toVariant());
    // Groups the remaining inserts, which would otherwise each commit on their own.
    Transaction tx(conn());
    // Even ids go to group 1 and odd ones to group 2, 500 each. Group 2 therefore totals 500 x
    // 0.0001 = 0.05, and group 1 the large amount plus 0.05.
    for (int i = 2; i <= 1001; ++i)
        insert(i, 1 + i % 2, 3, dec("0.0001").toVariant());
    // Group 3 cancels to exactly zero, and its NULL quantities must add nothing to SUM(Qty): 2 +
    // 1000 x 3 = 3002.
    insert(1002, 3, QVariant(), dec("-0.3").toVariant());
    insert(1003, 3, QVariant(), dec("0.1").toVariant());
    insert(1004, 3, QVariant(), dec("0.2").toVariant());
    tx.commit();

    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Amt")), dec("50000000000.1001"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Amt WHERE Grp = 3")), Decimal());
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM Amt WHERE Grp = 2")), dec("0.05"));
    // Row 1 gives 2 x 50000000000.0001 = 100000000000.0002, and a thousand rows of 3 x 0.0001 add
    // 0.3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Qty * Amount) FROM Amt WHERE Grp < 3")), dec("100000000000.3002"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Qty) FROM Amt")), Decimal(3002));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AVG(Amount) FROM Amt WHERE Id > 1001")), Decimal());
    EXPECT_EQ(scalar(QStringLiteral("SELECT AVG(Amount) FROM Amt WHERE Id IN (1002, 1003)")), dec("-0.1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AVG(Qty) FROM Amt WHERE Id <= 3")), dec("2.6667"));
    // A sum over no rows is NULL in SQL, not zero.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT SUM(Amount) FROM Amt WHERE Id < 0")).isNull());

    // Grouped and running totals.
    QSqlQuery g = conn().exec(QStringLiteral("SELECT Grp, SUM(Amount) FROM Amt GROUP BY Grp ORDER BY Grp"));
    const char *const groups[] = {"50000000000.0501", "0.05", "0"};
    for (const char *expected : groups) {
        ASSERT_TRUE(g.next());
        EXPECT_EQ(Decimal::fromVariant(g.value(1)), dec(expected)) << g.value(0).toInt();
    }
    QSqlQuery w = conn().exec(QStringLiteral("SELECT Id, SUM(Amount) OVER (ORDER BY Id) FROM Amt "
                                             "WHERE Id > 1000 ORDER BY Id"));
    // WHERE is applied before the window, so the running total starts at row 1001 with 0.0001,
    // without the large amount of row 1. Then -0.3, 0.1 and 0.2 are added in turn.
    const char *const running[] = {"0.0001", "-0.2999", "-0.1999", "0.0001"};
    for (const char *expected : running) {
        ASSERT_TRUE(w.next());
        EXPECT_EQ(Decimal::fromVariant(w.value(1)), dec(expected)) << w.value(0).toInt();
    }

    // Rounding half away from zero on the decimal value, on both servers.
    struct Case { const char *sql; const char *expected; };
    // The casts make each literal a decimal before it is rounded, so 2.675 is a true tie. With the
    // places left out, ROUND goes to a whole number and -0.5 gives -1.
    const Case rounds[] = {
        {"SELECT ROUND(Amount * 26.75, 2) FROM Amt WHERE Id = 1003", "2.68"}, // 0.1 x 26.75
        {"SELECT ROUND(Amount * 3, 1) FROM Amt WHERE Id = 1002", "-0.9"},
        {"SELECT ROUND(Amount * 1.5, 0) FROM Amt WHERE Id = 1003", "0"},
        {"SELECT ROUND(CAST(2.675 AS NUMERIC(18,4)), 2)", "2.68"},
        {"SELECT ROUND(CAST(-2.675 AS NUMERIC(18,4)), 2)", "-2.68"},
        {"SELECT ROUND(CAST(1.005 AS NUMERIC(18,4)) * 3, 2)", "3.02"},
        {"SELECT ROUND(CAST(-0.5 AS NUMERIC(18,4)))", "-1"},
    };
    for (const Case &c : rounds)
        EXPECT_EQ(scalar(QString::fromLatin1(c.sql)), dec(c.expected)) << c.sql;
}

TEST_F(ExactAmountsDb, ComputedColumnsAreAmountsWhateverTheFirstRowHolds)
{
    insert(1, 1, 2, dec("3").toVariant());       // 2 x 3: a whole number
    insert(2, 1, 2, dec("1.25").toVariant());    // 2 x 1.25 = 2.5
    insert(3, 1, dec("0.1").toVariant(), dec("0.3").toVariant());
    DataSet ds;
    ds.open(conn(), QStringLiteral("SELECT Id, Qty * Amount AS Total, Amount + 0.1 AS Plus FROM Amt ORDER BY Id"));
    // Row 1 computes to the whole number 6, so a type taken from the first value could come out as
    // an integer; the column must be Decimal all the same.
    EXPECT_EQ(ds.field(QStringLiteral("Total")).type(), DataFieldType::Decimal);
    const char *const totals[] = {"6", "2.5", "0.03"};
    const char *const plus[] = {"3.1", "1.35", "0.4"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ds.field(QStringLiteral("Total")).asDecimal(), dec(totals[i]));
        EXPECT_EQ(ds.field(QStringLiteral("Plus")).asDecimal(), dec(plus[i]));
        ds.next();
    }
    // The loop has moved the cursor on, yet the sum covers all three rows: 6 + 2.5 + 0.03.
    EXPECT_EQ(ds.sum(QStringLiteral("Total")), dec("8.53"));
    // Opening the same data set again replaces its rows and fields, so Total is now 3 + 1.25 +
    // 0.3.
    ds.open(conn(), QStringLiteral("SELECT SUM(Amount) AS Total FROM Amt"));
    EXPECT_EQ(ds.field(QStringLiteral("Total")).asDecimal(), dec("4.55"));
}
