/*
 * Checks how cell values become display text and how they are ordered for sorting. Numbers go
 * through the formatter twice, once as doubles and once as exact decimals, because the two lose
 * precision in different places. The cell-value test then covers the mix a grid holds: nulls,
 * dates, integers and text. Most rows sit in tables walked with the non-fatal EXPECT macros, so
 * one wrong row is reported and the rows after it still run. The tests share no state and can run
 * in any order.
 */
#include "platform/grid/GridFormat.h"
#include "platform/grid/MultiSortProxyModel.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace tolvex;

TEST(GridFormat, FormatsNumbersByPattern)
{
    struct Case { double value; const char *pattern; const char *expected; };
    // The rounding rows fix which number gets rounded. The double nearest to 1.005 lies slightly
    // below it, so rounding the binary value would give 1.00, while the expected 1.01 needs the
    // decimal reading. In a pattern, 0 forces a digit and # allows one: 1.23456 under 0.### gives
    // 1.235, but 2.0 gives a bare 2 with no point.
    const Case cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0.5, "#,##0.00", "0.50"},
        {999.995, "#,##0.00", "1,000.00"},      // carry through the grouping
        {2.675, "0.00", "2.68"},                // the decimal value, not the binary one
        {1.005, "0.00", "1.01"},
        {-2.5, "0", "-3"},                      // half away from zero
        {2.5, "0", "3"},
        {-0.004, "0.00", "0.00"},               // no negative zero
        {1.5, "0.###", "1.5"},
        {2.0, "0.###", "2"},
        {1.23456, "0.###", "1.235"},
        {12.3, "0.0###", "12.3"},
        {0.25, "#.##", ".25"},
        {7, "000", "007"},
        {1234.5, "¥#,##0.00元", "¥1,234.50元"},
        {3.14159, "\"约\"0.0", "约3.1"},
        {1234.5, "#,##0.00;(#,##0.00)", "1,234.50"}, // positive: the first section
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"}, // negative: the second, without sign
        {12.5, "******", "******"},             // no digit places: the text itself
        {0.1 + 0.2, "", "0.3"},
        {1e15, "", "1000000000000000"},
        {-12, "", "-12"},
        {123456789012.5, "#,##0.0000", "123,456,789,012.5000"},
    };
    // The patterns and expected texts hold non-ASCII characters, so both are decoded from UTF-8
    // explicitly.
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " " << c.pattern;
}

TEST(GridFormat, FormatsAmountsExactly)
{
    // The grid, its footer and report FormatFloat share this formatter.
    struct Case { const char *value; const char *pattern; const char *expected; };
    // Values are kept as text because 922337203685477.5807 has 19 significant digits, more than a
    // double can hold; a double literal would lose the last places before the formatter saw them.
    const Case cases[] = {
        {"2.675", "0.00", "2.68"},
        {"-2.675", "0.00", "-2.68"},
        {"2.665", "0.00", "2.67"},                 // half away from zero, not to even
        {"922337203685477.5807", "#,##0.00", "922,337,203,685,477.58"},
        {"-922337203685477.5807", "", "-922337203685477.5807"},
        {"0.0001", "", "0.0001"},
        {"-0.5", "", "-0.5"},
        {"0.004", "0.00;-0.00;零", "零"},          // shows as zero: the zero section
        {"-0.004", "0.00;(0.00)", "0.00"},
        {"1234.5", "¥#,##0.00元", "¥1,234.50元"},
        {"99.995", "#,##0.00", "100.00"},
    };
    // The parse result is dereferenced unchecked, so each value in the table must be a valid
    // decimal.
    for (const Case &c : cases)
        EXPECT_EQ(formatNumber(*Decimal::parse(c.value), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " " << c.pattern;
    // A decimal carried inside a QVariant keeps its own places without a pattern, and a pattern
    // pads it: 37.02 becomes 37.020.
    EXPECT_EQ(formatValue(Decimal::parse("37.02")->toVariant(), QString()), QStringLiteral("37.02"));
    EXPECT_EQ(formatValue(Decimal::parse("37.02")->toVariant(), QStringLiteral("0.000")), QStringLiteral("37.020"));
}

TEST(GridFormat, FormatsCellValues)
{
    EXPECT_EQ(formatValue(QVariant(), "0.00"), QString());
    // A typed null still names a type, so it must be recognised by its null state; otherwise it
    // would show as 0.00.
    EXPECT_EQ(formatValue(QVariant(QMetaType(QMetaType::Double)), "0.00"), QString()); // SQL null
    EXPECT_EQ(formatValue(QDate(2024, 2, 29), QString()), QStringLiteral("2024-02-29"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9)), QString()),
              QStringLiteral("2024-02-29 08:05:09"));
    // A day without a time shows as a date; an empty date stays empty.
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QString()), QStringLiteral("2024-02-29"));
    EXPECT_EQ(formatValue(QVariant(QMetaType(QMetaType::QDateTime)), QString()), QString());
    // For dates the pattern is read as date letters, not digit places.
    EXPECT_EQ(formatValue(QDate(2024, 2, 29), QStringLiteral("yyyy/MM")), QStringLiteral("2024/02"));
    EXPECT_EQ(formatValue(42, QString()), QStringLiteral("42"));
    // Text that reads as a number does follow a numeric pattern, unlike the text cases below.
    EXPECT_EQ(formatValue(QStringLiteral("12.5"), QStringLiteral("0.00")), QStringLiteral("12.50"));
    // Text that is not a number stays as it is, with or without a pattern.
    EXPECT_EQ(formatValue(QStringLiteral("0012"), QString()), QStringLiteral("0012"));
    EXPECT_EQ(formatValue(QStringLiteral("abc"), QStringLiteral("0.00")), QStringLiteral("abc"));
    Decimal d;
    // Blanks around the number are accepted, but a decimal comma is not, nor is nan, which a
    // floating-point parser might let through.
    EXPECT_TRUE(decimalValue(QStringLiteral(" -3.25 "), &d));
    EXPECT_EQ(d, *Decimal::parse("-3.25"));
    EXPECT_FALSE(decimalValue(QStringLiteral("3,25"), &d));
    EXPECT_FALSE(decimalValue(QStringLiteral("nan"), &d));
    EXPECT_FALSE(decimalValue(QString(), &d));
}

TEST(MultiSortProxyModel, ComparesValuesByKind)
{
    MultiSortProxyModel p;
    using K = MultiSortProxyModel::CompareKind;
    struct Case { QVariant a, b; K kind; int expected; const char *what; };
    // The large integers are 2^53 + 1 and 2^53, which become the same double, so a comparison
    // through double would return 0 instead of 1. In the last row 10 sorts before 9 because the
    // character 1 comes before 9.
    const Case cases[] = {
        {9, 10, K::Auto, -1, "integers"},
        {qlonglong(9007199254740993LL), qlonglong(9007199254740992LL), K::Auto, 1, "large integers stay exact"},
        {2.5, 10, K::Auto, -1, "double against integer"},
        {QStringLiteral("9"), QStringLiteral("10"), K::Auto, 1, "text digits compare as text"},
        {QStringLiteral("9"), QStringLiteral("10"), K::Numeric, -1, "numeric column reads its text"},
        {QStringLiteral("9"), QStringLiteral("abc"), K::Numeric, -1, "numbers before other text"},
        {10, QStringLiteral("9"), K::Auto, 1, "a number against numeric text"},
        {QVariant(), 0, K::Auto, -1, "null first"},
        {QStringLiteral(""), QStringLiteral("a"), K::Auto, -1, "empty text counts as null"},
        {QVariant(), QVariant(QMetaType(QMetaType::Int)), K::Auto, 0, "nulls are equal"},
        {QDate(2024, 1, 2), QDateTime(QDate(2024, 1, 1), QTime(23, 0)), K::Auto, 1, "date against date-time"},
        {QStringLiteral("abc"), QStringLiteral("ABC"), K::Auto, 0, "case ignored"},
        {10, 9, K::Text, -1, "text compare on request"},
    };
    for (const Case &c : cases) {
        // Results are matched exactly, so compareValues must return -1, 0 or 1 and not just a
        // sign.
        EXPECT_EQ(p.compareValues(c.a, c.b, c.kind), c.expected) << c.what;
        // Swapping the operands must flip the sign; a sort with an inconsistent order would give
        // unpredictable results.
        EXPECT_EQ(p.compareValues(c.b, c.a, c.kind), -c.expected) << c.what << " (reversed)";
    }
}

TEST(NumberFormat, PlainTextOfFloatingPoint)
{
    struct Case { double value; const char *expected; };
    // The sum 0.1 + 0.2 is really 0.30000000000000004; at ten places the tail rounds away and the
    // trailing zeros are dropped.
    const Case cases[] = {
        {0.125, "0.125"},
        {3.0, "3"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},           // ten places at most
        {-1e-11, "0"},                // never "-0"
        {-0.0, "0"},
        {1e15, "1000000000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plainNumberText(c.value), QString::fromUtf8(c.expected)) << c.value;
}
