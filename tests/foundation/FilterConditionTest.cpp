/*
 * Exercises the path from filter rows to query results. Rows holding a column, a type code, an
 * operator and values go to GetConditionSQL, the joiner in front is stripped, a fixed condition
 * may be combined in, and the statement runs against a small Bills table. The expected ids thus
 * check the SQL text, its bound parameters and the database's own comparison together. A separate
 * test without a database covers typed input: number and date checks, refusal messages with the
 * control to focus, and mandatory fields.
 */
#include "foundation/filters/FilterCondition.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// The shown text falls back to v1, so CValue differs from CValue1 only when a caller passes a
// caption for a picked code. The C_ prefix lets a test tell the caption in the explanation from
// the column name in the SQL.
FilterRow row(const char *field, int dataType, const char *op, const char *v1, const char *v2 = "",
              const char *andOr = "并且", const char *shown = nullptr)
{
    FilterRow r;
    r.FieldsName = QString::fromUtf8(field);
    r.CFieldName = QStringLiteral("C_") + r.FieldsName;
    r.DataType = dataType;
    r.Operator = QString::fromUtf8(op);
    r.AndOr = QString::fromUtf8(andOr);
    r.CValue1 = QString::fromUtf8(v1);
    r.CValue2 = QString::fromUtf8(v2);
    r.CValue = QString::fromUtf8(shown ? shown : v1);
    return r;
}

// GoogleTest constructs a new fixture object per test, so the database member is built anew and
// SetUp must create and fill the table again.
class Conditions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection &c = db.conn();
        // Both %1 places receive the dialect's case-insensitive text type; the expectations that
        // find 'Apple juice' by APPLE JUICE depend on it.
        c.execBatch(QStringLiteral("CREATE TABLE Bills (Id INTEGER PRIMARY KEY, Name %1, Amount NUMERIC(18,4), "
                                   "BillDate TIMESTAMP, TypeCode %1, ClientNo VARCHAR(20), Flag INTEGER)")
                        .arg(c.dialect().caseInsensitiveText(50)));
        // The rows sit on edges: midnight and 23:59:59 of one day, a literal percent sign, a
        // quote, a negative amount, and type codes where 00010002 begins with 0001.
        c.execBatch(QStringLiteral(
            "INSERT INTO Bills VALUES (1, 'Apple juice', 10, '2024-03-01 00:00:00', '0001', 'C1', 1);"
            "INSERT INTO Bills VALUES (2, 'apple PIE', 100.5, '2024-03-01 23:59:59', '00010002', 'C2', 0);"
            "INSERT INTO Bills VALUES (3, 'Pear 100%', -5, '2024-03-02 08:00:00', '0002', 'C1', 1);"
            "INSERT INTO Bills VALUES (4, 'O''Brien', 3.25, '2024-02-29 12:00:00', '00020001', 'C3', 0);"));
    }
    // GetConditionSQL starts its text with a joiner, which would be a syntax error directly after
    // WHERE, hence the strip. An empty condition becomes 1=1 and selects all rows. The ordering
    // makes the list comparison independent of storage order.
    QList<int> ids(const QList<FilterRow> &rows, const QueryCondition &fixed = {})
    {
        const QueryCondition user = stripLeadingJoiner(GetConditionSQL(rows, db.conn().dialect()));
        const QueryCondition all = combineConditions(fixed, user);
        QList<int> out;
        QSqlQuery q = db.conn().exec(QStringLiteral("SELECT Id FROM Bills WHERE %1 ORDER BY Id")
                                         .arg(all.isEmpty() ? QStringLiteral("1=1") : all.sql), all.params);
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }
    test::ScratchDatabase db;
};

} // namespace

TEST_F(Conditions, EveryOperatorAndDataType)
{
    struct Case { const char *what; FilterRow r; QList<int> want; };
    // The second argument is the type code: 1 text, 2 number, 3 date, 4 type path, 5 picked code,
    // 6 picked key. The range 2024-03-01 to 2024-03-01 must return row 1 at midnight and row 2 at
    // 23:59:59, but not row 3 on the next day. Were the underscore in "a_p" a wildcard, it would
    // match the "app" of rows 1 and 2; taken literally it finds nothing.
    const Case cases[] = {
        {"text equal ignores case", row("Name", 1, "等于", "APPLE JUICE"), {1}},
        {"text not equal", row("Name", 1, "不等于", "apple juice"), {2, 3, 4}},
        {"contains", row("Name", 1, "包含", "apple"), {1, 2}},
        {"does not contain", row("Name", 1, "不包含", "apple"), {3, 4}},
        {"left contains = ends with", row("Name", 1, "左包含", "pie"), {2}},
        {"right contains = begins with", row("Name", 1, "右包含", "pear"), {3}},
        {"percent is no wildcard", row("Name", 1, "包含", "0%"), {3}},
        {"underscore is no wildcard", row("Name", 1, "包含", "a_p"), {}},
        {"quote stays one literal", row("Name", 1, "等于", "O'Brien"), {4}},
        {"number equal", row("Amount", 2, "等于", "3.25"), {4}},
        {"number greater", row("Amount", 2, "大于", "10"), {2}},
        {"number greater or equal", row("Amount", 2, "大于等于", "10"), {1, 2}},
        {"number less", row("Amount", 2, "小于", "0"), {3}},
        {"number less or equal", row("Amount", 2, "小于等于", "-5"), {3}},
        {"number not equal", row("Amount", 2, "不等于", "10"), {2, 3, 4}},
        {"same-day range takes every time of the day", row("BillDate", 3, "属于", "2024-03-01", "2024-03-01"), {1, 2}},
        {"range over a month end", row("BillDate", 3, "属于", "2024-02-29", "2024-03-01"), {1, 2, 4}},
        {"date equal", row("BillDate", 3, "等于", "2024-03-02"), {3}},
        {"type path takes sub-types", row("TypeCode", 4, "等于", "0001"), {1, 2}},
        {"picked code", row("ClientNo", 5, "等于", "C1"), {1, 3}},
        {"picked key unquoted", row("Flag", 6, "等于", "0"), {2, 4}},
        {"injection attempt is a value", row("Name", 1, "等于", "x' OR '1'='1"), {}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(ids({k.r}), k.want) << k.what;
}

TEST_F(Conditions, JoinersAndExplanation)
{
    // The explanation gives a picked code as caption, colon and shown name, while a number keeps
    // its operator and value.
    QList<FilterRow> rows{row("ClientNo", 5, "等于", "C3", "", "并且", "客户丙"),
                          row("Amount", 2, "大于", "100", "", "或者")};
    const QueryCondition c = GetConditionSQL(rows, db.conn().dialect());
    EXPECT_TRUE(c.sql.startsWith(QStringLiteral(" and ")));
    EXPECT_TRUE(c.sql.contains(QStringLiteral(" Or ")));
    EXPECT_EQ(c.explain, QStringLiteral("【C_ClientNo：客户丙】 或者【C_Amount 大于 100】 "));
    // Client C3 gives row 4 and an amount above 100 gives row 2 (100.5).
    EXPECT_EQ(ids(rows), (QList<int>{2, 4}));
    // An "or" of the user's cannot escape the window's fixed condition.
    QueryCondition fixed;
    fixed.sql = QStringLiteral("Flag = :fixedFlag");
    fixed.params.insert(QStringLiteral("fixedFlag"), 0);
    EXPECT_EQ(ids(rows, fixed), (QList<int>{2, 4}));
    // Rows 1 and 3 now satisfy the user's part but carry Flag 1, so the fixed condition drops them
    // and row 2 is left.
    rows[0] = row("ClientNo", 5, "等于", "C1");
    EXPECT_EQ(ids(rows, fixed), (QList<int>{2}));
    // An empty joiner counts as "and".
    rows = {row("Name", 1, "包含", "apple", "", ""), row("Flag", 6, "等于", "1", "", "")};
    // "apple" matches rows 1 and 2, Flag 1 matches rows 1 and 3; joined by "and" they share row 1,
    // whereas "or" would give three rows.
    EXPECT_EQ(ids(rows), QList<int>{1});
}

TEST(ConditionInput, NumbersDatesAndRefusals)
{
    for (const char *good : {"-5", "3.25", "0", "12", " 7 "})
        EXPECT_TRUE(IsNumberText(QString::fromLatin1(good))) << good;
    // An exponent, a missing leading digit and a second dot are refused, and so is -99999999,
    // although -5 passes.
    for (const char *bad : {"1.2.3", "abc", "", "1e5", "-99999999", ".5"})
        EXPECT_FALSE(IsNumberText(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(IsDateText(QStringLiteral("2024-02-29")));
    EXPECT_FALSE(IsDateText(QStringLiteral("2023-02-29")));

    FilterField amount{QStringLiteral("Amount"), QStringLiteral("金额"), 2, 1, false};
    FilterField period{QStringLiteral("BillDate"), QStringLiteral("日期"), 3, 2, true};
    struct Case { FilterInput in; const char *message; const char *focus; };
    auto input = [](const FilterField *f, const char *op, const char *text) {
        FilterInput in;
        in.field = f;
        in.op = QString::fromUtf8(op);
        in.andOr = QStringLiteral("并且");
        in.text = QString::fromUtf8(text);
        return in;
    };
    // The end date starts out unreadable to provoke the refusal. The case table holds a copy, so
    // the same input can be corrected further down and reused.
    FilterInput range = input(&period, "属于", "");
    range.editor = FilterInput::Editor::DateRange;
    range.startDate = QStringLiteral("2024-01-01");
    range.endDate = QStringLiteral("x");
    const Case cases[] = {
        {input(nullptr, "等于", "1"), "请选择条件项目！ ", "cmbFieldName"},
        {input(&amount, "", "1"), "请选择比较符！ ", "cmbOperator"},
        {input(&amount, "等于", "  "), "请输入条件值！ ", "edtValue"},
        {input(&amount, "等于", "1.2.3"), "你输入的不是数字类型,请输入数字！ ", "edtValue"},
        {range, "请输入起止日期！ ", "dteStart"},
        {input(&amount, "等于", "3.25"), "", ""},
    };
    // An empty message means the input is accepted, and the focus name then stays empty too.
    // Otherwise the name tells the dialog which control to return to.
    for (const Case &k : cases) {
        QString focus;
        EXPECT_EQ(validateFilterInput(k.in, &focus), QString::fromUtf8(k.message));
        EXPECT_EQ(focus, QString::fromUtf8(k.focus));
    }
    range.endDate = QStringLiteral("2024-01-31");
    const FilterRow r = makeFilterRow(range);
    EXPECT_EQ(r.CValue, QStringLiteral("2024-01-01至2024-01-31"));
    // The message names the column, BillDate, and not its caption. A row on that column is enough
    // to satisfy the demand.
    EXPECT_EQ(missingMandatoryField({amount, period}, {}),
              QStringLiteral("查询条件 [BillDate] 为必须添加的条件！\n请将它添加到查询条件中。"));
    EXPECT_TRUE(missingMandatoryField({amount, period}, {r}).isEmpty());
    EXPECT_EQ(preselectedOperator(1), QStringLiteral("包含"));
    EXPECT_EQ(preselectedOperator(2), QStringLiteral("等于"));
}
