/*
 * Checks which rows a text filter lets through, which filter texts are refused, and when a filter
 * is compared with the fields of its set. A fixture fills an open set with six rows that mix
 * values, empty texts and nulls, and a helper turns a filter into the numbers of the rows it
 * shows, so a table of filters and expected numbers drives the main test. Other tests put
 * malformed texts to a set with a working filter, parse an expression without a set, and set a
 * filter before its fields exist.
 */
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetFilter.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Rows: Code, Name, Qty, Price, Day, Flag
struct Line { const char *code; const char *name; QVariant qty; QVariant price; const char *day; QVariant flag; };

class FilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.addField(QStringLiteral("GoodsCode"), DataFieldType::String);
        ds.addField(QStringLiteral("GoodsName"), DataFieldType::String);
        ds.addField(QStringLiteral("Quantity"), DataFieldType::Integer);
        ds.addField(QStringLiteral("Price"), DataFieldType::Decimal);
        ds.addField(QStringLiteral("OrderDate"), DataFieldType::Date);
        ds.addField(QStringLiteral("Flag"), DataFieldType::Integer);
        ds.addField(QStringLiteral("Expense Code"), DataFieldType::String);
        ds.createDataSet();
        // Row 4 has an empty code and row 5 a null one, which keeps the two cases apart in the
        // expected lists. The codes must stay distinct, because visible() recognises a row by its
        // code.
        const Line lines[] = {
            {"A01", "Apple", 5, 2.5, "2024-01-05", 1},
            {"a02", "apple pie", 0, 10.0, "2024-02-01", 0},
            {"B01", "Banana", -3, QVariant(), "2023-12-31", 1},
            {"", "O'Neil", 7, 0.5, nullptr, QVariant()},
            {nullptr, nullptr, QVariant(), QVariant(), nullptr, QVariant()},
            {"C%1", "50% off", 12, 99.99, "2024-01-05", 0},
        };
        for (const Line &l : lines) {
            ds.append();
            // A null pointer is stored as an invalid QVariant and an empty literal as an empty
            // text; passing nullptr through fromUtf8 would blur that difference.
            ds.setValue(0, l.code ? QVariant(QString::fromUtf8(l.code)) : QVariant());
            ds.setValue(1, l.name ? QVariant(QString::fromUtf8(l.name)) : QVariant());
            ds.setValue(2, l.qty);
            ds.setValue(3, l.price);
            ds.setValue(4, l.day ? QVariant(QString::fromUtf8(l.day)) : QVariant());
            ds.setValue(5, l.flag);
            // Repeats the code under a name with a space, so that a bracketed name such as
            // [Expense Code] has data to match.
            ds.setValue(6, l.code ? QVariant(QString::fromUtf8(l.code)) : QVariant());
            ds.post();
        }
    }

    // Row numbers (1-based, natural order) the filter lets through.
    QString visible(const QString &filter)
    {
        ds.setFiltered(false);
        ds.setFilter(filter);
        ds.setFiltered(true);
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) {
            const QString code = ds.field(0).asString();
            for (int i = 0; i < 6; ++i) {
                // A null field reads as an empty text, so without the <null> mark row 5 would also
                // be counted as row 4.
                if (names[i] == (ds.field(0).isNull() ? QStringLiteral("<null>") : code))
                    out << QString::number(i + 1);
            }
        }
        return out.join(QLatin1Char(','));
    }

    DataSet ds;
    // Must list the codes in the order SetUp() appends them: the index plus one is the row number
    // reported.
    const QString names[6] = {QStringLiteral("A01"), QStringLiteral("a02"), QStringLiteral("B01"),
                              QString(""),           QStringLiteral("<null>"), QStringLiteral("C%1")};
};

} // namespace

TEST_F(FilterTest, SelectsTheRowsOfEachForm)
{
    struct Case { const char *filter; const char *rows; };
    // Flag=0 AND Price>50 holds for row 6 alone, and OR with Quantity>0 gives 1,4,6; with
    // parentheses around the OR, rows 1,2,4,6 are narrowed to 6. Row 5 has a null quantity, so
    // Quantity>0 is false there and NOT makes it true, while NOT LIKE leaves its null name out. A
    // date counts as midnight, so rows 1 and 6 fall short of 2024-01-05 12:00:00.
    const Case cases[] = {
        {"", "1,2,3,4,5,6"},
        {"   ", "1,2,3,4,5,6"},
        // Null tests: a missing value, not an empty text.
        {"GoodsCode<>Null", "1,2,3,4,6"},
        {"GoodsCode = NULL", "5"},
        {"GoodsCode<>Null And GoodsName<>Null", "1,2,3,4,6"},
        {"Price=Null", "3,5"},
        {"OrderDate<>null", "1,2,3,6"},
        {"Flag<>Null AND Flag=0", "2,6"},
        // Texts ignore case; comparisons with a missing value are false.
        {"GoodsCode='a01'", "1"},
        {"GoodsCode=''", "4"},
        {"GoodsCode<>'A01'", "2,3,4,6"},
        {"GoodsCode>'A'", "1,2,3,6"},
        {"GoodsName='O''Neil'", "4"},
        {"[Expense Code]='b01'", "3"},
        // Numbers and dates compare by value.
        {"Quantity>0", "1,4,6"},
        {"Quantity>=0", "1,2,4,6"},
        {"Quantity<0", "3"},
        {"Quantity<=-3", "3"},
        {"Quantity = '7'", "4"},
        {"Price>=2.5", "1,2,6"},
        {"Price<.6", "4"},
        {"Quantity=5.0", "1"},
        {"OrderDate='2024-01-05'", "1,6"},
        {"OrderDate<'2024-01-01'", "3"},
        {"OrderDate>='2024-01-05 12:00:00'", "2"},
        {"Quantity<2.5 AND Quantity>-3.5", "2,3"},
        // LIKE with % and *, ignoring case; the rest of the text is literal.
        {"GoodsName LIKE 'apple%'", "1,2"},
        {"GoodsName like '*PIE'", "2"},
        {"GoodsName LIKE '%an%'", "3"},
        {"GoodsName LIKE '50%'", "6"},
        {"GoodsCode LIKE 'C%1'", "6"},
        {"GoodsCode LIKE 'C_1'", ""},
        {"GoodsName NOT LIKE 'a%'", "3,4,6"},
        {"GoodsCode LIKE '%'", "1,2,3,4,6"},
        // AND binds tighter than OR; NOT and parentheses.
        {"Quantity>0 OR Flag=0 AND Price>50", "1,4,6"},
        {"(Quantity>0 OR Flag=0) AND Price>50", "6"},
        {"NOT Quantity>0", "2,3,5"},
        {"NOT (GoodsCode=Null OR Flag=1)", "2,4,6"},
        {"not not Flag=1", "1,3"},
        {"((Flag=1))", "1,3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(visible(QString::fromUtf8(c.filter)).toStdString(), c.rows) << c.filter;
}

TEST_F(FilterTest, RefusesMalformedTexts)
{
    const char *bad[] = {
        "GoodsCode",               // no comparison
        "GoodsCode<>",             // no literal
        "GoodsCode='abc",          // open quote
        "GoodsCode=abc",           // a name is not a literal
        "GoodsCode>Null",          // Null only with = and <>
        "GoodsCode LIKE Null",
        "GoodsCode LIKE 5",
        "(Flag=1",
        "Flag=1)",
        "Flag=1 AND",
        "Flag=1 Flag=2",
        "Flag == 1",
        "Flag != 1",
        "Flag=1x",
        "'A'=GoodsCode",           // the field comes first
        "[GoodsCode=1",
        "Flag=1 ; drop table x",
        "Nope=1",                  // unknown field
        "Quantity='abc'",          // literal does not fit the field
        "OrderDate='yesterday'",
    };
    // Flag=1 shows rows 1 and 3, hence the count of 2 after each refusal: a text that throws must
    // leave both the filter and the visible rows as they were.
    ds.setFilter(QStringLiteral("Flag=1"));
    ds.setFiltered(true);
    for (const char *text : bad) {
        EXPECT_THROW(ds.setFilter(QString::fromUtf8(text)), DataSetError) << text;
        EXPECT_EQ(ds.filter(), QStringLiteral("Flag=1")) << text;
        EXPECT_EQ(ds.recordCount(), 2) << text;
    }
}

TEST(FilterExpression, ErrorNamesThePosition)
{
    try {
        // Parsing needs no fields, so the names A and B pass and the ? is what fails. It is the
        // 11th character, counted from 1.
        FilterExpression::parse(QStringLiteral("A=1 AND B=?"));
        FAIL() << "accepted";
    } catch (const DataSetError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("11"))) << e.message().toStdString();
    }
}

TEST(FilterExpression, FilterSetBeforeOpeningIsCheckedAtOpening)
{
    DataSet ds;
    // No field exists yet, so the name cannot be checked here; createDataSet() does that once the
    // fields are known.
    ds.setFilter(QStringLiteral("Code<>Null"));
    ds.setFiltered(true);
    ds.addField(QStringLiteral("Code"), DataFieldType::String);
    ds.createDataSet();
    ds.append();
    ds.post();
    EXPECT_EQ(ds.recordCount(), 0);
    ds.append();
    ds.setValue(QStringLiteral("code"), QStringLiteral("x"));
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);

    DataSet other;
    other.setFilter(QStringLiteral("Missing<>Null"));
    other.setFiltered(true);
    other.addField(QStringLiteral("Code"), DataFieldType::String);
    // An unknown name makes the opening fail, and the filter that caused it is dropped rather than
    // kept.
    EXPECT_THROW(other.createDataSet(), DataSetError);
    EXPECT_TRUE(other.filter().isEmpty());
}
