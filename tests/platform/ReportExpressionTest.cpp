/*
 * Checks the report expression evaluator from the outside: expression text goes in, and the
 * printed value or the error message is compared with what is expected. The large table runs each
 * case against its own fixture of two small data sources, variables, a function and a fixed clock.
 * A plain expression is evaluated in one call, while a text with bracketed parts is compiled, has
 * its aggregates fed row by row, and is evaluated last. The other tests cover functions registered
 * outside an environment, which have to be unregistered again, and the printing of date and time
 * values.
 */
#include "platform/report/ReportExpression.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// The environment is given the addresses of the two sources, so they must live as long as it does.
// Declaring them before env makes them outlast it on destruction. A copied Fixture would still
// point at the sources of the original.
struct Fixture
{
    ListReportDataSource master{{QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("Customer")}};
    // Rows are given by position, so the values in each addRow call must follow this column order.
    ListReportDataSource detail{{QStringLiteral("GoodsName"), QStringLiteral("Qty"), QStringLiteral("Price"),
                                 QStringLiteral("Amount"), QStringLiteral("Note")}};
    ExpressionEnvironment env;

    Fixture()
    {
        master.addRow({QStringLiteral("XS001"), QDate(2024, 3, 5), QStringLiteral("张三")});
        // The Amounts 7, 6 and 10 give the expected SUM of 23, and Qty * Price row by row gives
        // the same total. The Qtys 2, 5 and 1 average 8 / 3, printed as 2.6667. The null Note here
        // is the one COUNT([Note]) leaves out, giving 2 of 3 rows.
        detail.addRow({QStringLiteral("苹果"), 2, 3.5, 7.0, QVariant()});
        detail.addRow({QStringLiteral("香蕉"), 5, 1.2, 6.0, QStringLiteral("")});
        detail.addRow({QStringLiteral("橙子"), 1, 10.0, 10.0, QStringLiteral("赠品")});
        env.addSource(QStringLiteral("Master"), &master);
        const int d = env.addSource(QStringLiteral("Detail"), &detail);
        // Rows count from zero, so the current one is 香蕉 with Qty 5 and Price 1.2. The expected
        // values of unaggregated Detail fields depend on it: Detail.Qty * Detail.Price is 6, and
        // [Qty] - 5 is the zero divisor.
        env.setCurrentRow(d, 1);
        env.setVariable(QStringLiteral("操作员"), QStringLiteral("李四"));
        // Declaring a name without a value makes it known, so reading it prints nothing instead of
        // failing as an unknown name.
        env.declareVariable(QStringLiteral("查询条件"));
        env.setVariable(QStringLiteral("Printed By"), QStringLiteral("Ann"));
        // The prefix in the result proves that this function ran. QList::value returns an invalid
        // QVariant when the argument is absent, so a call without arguments does not read past the
        // list.
        env.registerFunction(QStringLiteral("ChangeToCh"), [](const QVariantList &args) {
            return QVariant(QStringLiteral("大写:") + reportValueText(args.value(0)));
        });
        // The page, total and line numbers all differ, so a mix-up between them shows in the
        // result.
        env.pageNumber = 2;
        env.totalPages = 5;
        env.lineNumber = 7;
        // A fixed clock keeps the DATE and TIME() cases independent of when the test runs.
        env.now = QDateTime(QDate(2024, 6, 1), QTime(9, 30, 15));
    }
};

} // namespace

// The checks are EXPECT, not ASSERT, so one wrong case does not hide those after it. Each message
// begins with the expression text to identify the case.
TEST(ReportExpression, EvaluatesTheTableOfCases)
{
    // text: expression, or a template text with [..] parts when isText.
    // expected: the printed result, or a fragment of the error when isError.
    struct Case { bool isText; const char *text; const char *expected; bool isError; };
    // The parentheses balance around a valid 1, so depth is the only ground for refusing this
    // expression.
    const QString deep = QString(500, QLatin1Char('(')) + QStringLiteral("1") + QString(500, QLatin1Char(')'));
    // Case keeps bare pointers, so the UTF-8 bytes need a named owner that outlives the table;
    // constData() of a temporary would dangle.
    const QByteArray deepUtf8 = deep.toUtf8();
    // 1 followed by 5000 times +1 is 10001 characters of valid syntax without any parentheses, so
    // it must be refused for its length, not its nesting.
    const QString longChain = QStringLiteral("1") + QStringLiteral("+1").repeated(5000);
    const QByteArray longChainUtf8 = longChain.toUtf8();
    const Case cases[] = {
        // arithmetic and precedence
        {false, "1 + 2 * 3", "7", false},
        {false, "(1 + 2) * 3", "9", false},
        {false, "10 / 4", "2.5", false},
        {false, "-3 + 1", "-2", false},
        {false, "1.5e3", "1500", false},
        {false, "0.1 + 0.2", "0.3", false},
        {false, "1.005 * 3", "3.015", false},        // exact, not 3.0149999...
        {false, "12.34 * 3 - 37.02", "0", false},
        {false, "2 / 3", "0.6667", false},           // quotients keep four places
        {false, "-2 / 3", "-0.6667", false},
        {false, "FormatFloat('0.00', 1.005 * 3)", "3.02", false},
        {false, "900000000000000 * 10", "数值超出范围", true},
        {false, "7 / 0", "除数为零", true},
        {false, "[Qty] / ([Qty] - 5)", "除数为零", true},
        // text and mixed operands
        {false, "'abc' + 'def'", "abcdef", false},
        {false, "'It''s'", "It's", false},
        {false, "'合计' + 5", "合计5", false},
        {false, "'12' + 3", "15", false},
        {false, "[Qty] * 'x'", "无法把“x”当作数值", true},
        {false, "[Note] + 1", "1", false}, // a null field adds as nothing
        // fields, qualified or not, any letter case
        {false, "[Master.OrderNo]", "XS001", false},
        {false, "[master.orderno]", "XS001", false},
        {false, "Master.Customer", "张三", false},
        {false, "[GoodsName]", "香蕉", false},
        {false, "Detail.Qty * Detail.Price", "6", false},
        {false, "[[Qty] * 2]", "10", false},
        {false, "[NoSuchField]", "未知的字段或变量“NoSuchField”", true},
        {false, "[Master.Nope]", "数据源“Master”没有字段“Nope”", true},
        // variables: set, and declared but not set
        {false, "[操作员]", "李四", false},
        {false, "[查询条件]", "", false},
        // comparisons and logic
        {false, "IF([Qty] > 2, 'big', 'small')", "big", false},
        {false, "IF(1 = 1, 'y', 1 / 0)", "y", false}, // the branch not taken is not evaluated
        {false, "1 < 2 and not (3 < 2)", "True", false},
        {false, "1 > 2 or 2 >= 2", "True", false},
        {false, "'a' = 'A'", "True", false},
        {false, "'a' <> 'b'", "True", false},
        {false, "[Master.OrderDate] > '2024-01-01'", "True", false},
        {false, "[Master.OrderDate] = '2024-03-05'", "True", false},
        {false, "IF([Note] = '', 'none', [Note])", "none", false},
        {false, "IF(1, 2)", "参数个数不对", true},
        // aggregates over the rows of the band
        {false, "SUM([Amount])", "23", false},
        {false, "SUM([Qty] * [Price])", "23", false},
        {false, "COUNT()", "3", false},
        {false, "COUNT([Note])", "2", false}, // nulls are not counted
        {false, "AVG([Qty])", "2.6667", false}, // four places, half away from zero
        {false, "MIN([Price])", "1.2", false},
        {false, "MAX([GoodsName])", "香蕉", false},
        // formats
        {false, "FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89", false},
        {false, "FormatFloat('0.00', 2.675)", "2.68", false},
        {false, "FormatFloat('0.00', -2.675)", "-2.68", false},
        {false, "FormatFloat('0.0', -0.04)", "0.0", false},
        {false, "FormatFloat('#,##0.##', 1000)", "1,000", false},
        {false, "FormatFloat('#,##0.00', -1234.5)", "-1,234.50", false},
        {false, "FormatFloat('¥#,##0.00元', 5)", "¥5.00元", false},
        {false, "FormatFloat('#.##', 0.5)", ".5", false},
        {false, "FormatFloat('0.00;(0.00)', -3)", "(3.00)", false},
        {false, "FormatFloat('0.00;-0.00;零', 0)", "零", false},
        {false, "FormatFloat('00000', 42)", "00042", false},
        {false, "FormatFloat('0', 2.5)", "3", false},
        {false, "FormatFloat('0.00', 'abc')", "无法把“abc”当作数值", true},
        {false, "FormatDateTime('yyyy-mm-dd', [Master.OrderDate])", "2024-03-05", false},
        {false, "FormatDateTime('yyyy年m月d日 hh:nn', '2024-03-05 14:07:00')", "2024年3月5日 14:07", false},
        {false, "FormatDateTime('hh:mm:ss', '2024-03-05T14:07:09')", "14:07:09", false},
        {false, "FormatDateTime('yy/mm/dd', DATE)", "24/06/01", false},
        {false, "FormatDateTime('yyyy', 'not a date')", "无法把“not a date”当作日期", true},
        // registered functions, names without regard to case
        {false, "ChangeToCh(SUM([Amount]))", "大写:23", false},
        {false, "changetoch(12.5)", "大写:12.5", false},
        {false, "NoSuchFunc(1)", "未知的函数“NoSuchFunc”", true},
        // built-in values
        {false, "PAGE#", "2", false},
        {false, "TOTALPAGES", "5", false},
        {false, "LINE#", "7", false},
        {false, "DATE", "2024-06-01", false},
        {false, "TIME()", "09:30:15", false},
        // syntax errors and hostile input
        {false, "1 +", "表达式不完整", true},
        {false, "'abc", "字符串没有结束引号", true},
        {false, "(1 + 2", "缺少“)”", true},
        {false, "1 2", "多余的内容", true},
        {false, "[Qty", "缺少“]”", true},
        {false, "1 $ 2", "不认识的字符“$”", true},
        {false, "", "表达式为空", true},
        {false, deepUtf8.constData(), "嵌套过深", true},
        {false, longChainUtf8.constData(), "表达式过长", true},
        // texts with embedded expressions
        {true, "第[PAGE#]页 共[TOTALPAGES]页", "第2页 共5页", false},
        {true, "合计：[FormatFloat('#,##0.00', SUM([Amount]))] 元", "合计：23.00 元", false},
        {true, "[Master.OrderNo]/[LINE#]", "XS001/7", false},
        {true, "no expressions at all", "no expressions at all", false},
        {true, "a [unclosed", "a [unclosed", false},
        {true, "[IF([Qty] > 9, '[x]', 'y')]", "y", false},
        {true, "[['[']]", "[", false},
        {true, "price [Nope]", "未知的字段或变量“Nope”", true},
        // A variable whose name has blanks (the English edition's names).
        {true, "By: [Printed By]", "By: Ann", false},
        {true, "By: [Printed Nobody]", "未知的字段或变量“Printed”", true},
    };
    for (const Case &c : cases) {
        // A new fixture per case keeps aggregate slots and row positions of one text out of the
        // next.
        Fixture f;
        const QString text = QString::fromUtf8(c.text);
        QString error;
        QString result;
        if (c.isText) {
            const int d = f.env.sourceIndex(QStringLiteral("Detail"));
            // Whatever it is asked about, the callback answers with Detail, so aggregates in these
            // texts belong to that source.
            f.env.aggregateSource = [d](const QString &) { return d; };
            CompiledText t;
            // An error case may fail here or later in evaluate; both paths end in the same error
            // string.
            if (t.compile(text, f.env, &error)) {
                // Accumulate aggregates as a summary would see them.
                const int saved = f.env.currentRow(d);
                // For SUM([Amount]) the slot receives 7, 6 and 10, which the format case then
                // prints as 23.00.
                for (int r = 0; r < f.detail.rowCount(); ++r) {
                    f.env.setCurrentRow(d, r);
                    // A slot without an argument, as for COUNT(), is given 1 per row and so counts
                    // rows.
                    for (AggregateSlot &s : f.env.aggregates)
                        s.add(s.argument ? CompiledExpression::evaluateNode(s.argument, f.env) : QVariant(1));
                }
                // The loop leaves the last row current. Without this step, plain fields in the
                // text would read 橙子 with Qty 1 instead of 香蕉 with Qty 5.
                f.env.setCurrentRow(d, saved);
                // evaluate reports failure by throwing, so the message is caught and checked like
                // a compile error.
                try {
                    result = t.evaluate(f.env);
                } catch (const ReportError &e) {
                    error = e.message();
                }
            }
        } else {
            // No rows are fed here, since this call works out aggregates over the source itself.
            // It reports failure through error.
            result = reportValueText(evaluateReportExpression(text, f.env, &error));
        }
        const QString expected = QString::fromUtf8(c.expected);
        if (c.isError) {
            // Only a fragment has to match, and the result is printed for diagnosis without being
            // checked.
            EXPECT_TRUE(error.contains(expected)) << c.text << " -> error: " << error.toStdString()
                                                  << " result: " << result.toStdString();
        } else {
            // Checked apart from the result, so a right value that comes with an error still
            // fails.
            EXPECT_TRUE(error.isEmpty()) << c.text << " -> " << error.toStdString();
            EXPECT_EQ(result, expected) << c.text;
        }
    }
}

// The three spellings Twice, TWICE and twice must all reach the same entry, when calling and when
// unregistering.
TEST(ReportExpression, GlobalFunctionsAreSeenByEveryEnvironment)
{
    registerReportFunction(QStringLiteral("Twice"), [](const QVariantList &args) {
        return QVariant(args.value(0).toDouble() * 2);
    });
    // Nothing is registered on this environment, so 42 from TWICE(21) can only come from the
    // global function.
    ExpressionEnvironment env;
    QString error;
    EXPECT_EQ(reportValueText(evaluateReportExpression(QStringLiteral("TWICE(21)"), env, &error)), QStringLiteral("42"));
    // A function that throws reports through the expression's error.
    registerReportFunction(QStringLiteral("Twice"), [](const QVariantList &) -> QVariant {
        // Registering the same name again replaces the first function: the next call gives boom,
        // not 2.
        throw ReportError(QStringLiteral("boom"));
    });
    evaluateReportExpression(QStringLiteral("Twice(1)"), env, &error);
    EXPECT_EQ(error, QStringLiteral("boom"));
    // The registration is not tied to env, so leaving it in place would let later tests in the
    // same process find a throwing Twice.
    unregisterReportFunction(QStringLiteral("twice"));
    // error still holds boom from the call before, so this also shows that a new failure
    // overwrites it and that the replaced doubling function does not come back.
    evaluateReportExpression(QStringLiteral("Twice(1)"), env, &error);
    EXPECT_TRUE(error.contains(QStringLiteral("未知的函数"))) << error.toStdString();
}

TEST(ReportExpression, DateTimesOfADayPrintWithoutAMidnightTime)
{
    struct Case { QVariant value; const char *printed; };
    // The time is dropped only at exactly midnight; one second later it is printed in full. A
    // QDate and a QDateTime at midnight print alike.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "2024-03-05 14:07:09"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)), "2024-03-05 00:00:01"},
        {QDate(2024, 3, 5), "2024-03-05"},
        {QVariant(QMetaType(QMetaType::QDateTime)), ""},  // an empty date stays empty
    };
    for (const Case &c : cases)
        EXPECT_EQ(reportValueText(c.value), QString::fromUtf8(c.printed)) << c.printed;
}
