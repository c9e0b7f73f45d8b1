/*
 * Builds report queries, filter rows and parameters from small hand-written inputs and compares
 * the resulting SQL text, bound values and routing with literal expectations. Panel values go
 * through BuildSimpleFilter into rows, and ReportQuery joins the resulting condition with the
 * definition's fixed part and a drill, advanced or period part. Drill conditions travel through a
 * hand-over kept outside the query object, so a test calls setPendingDrill before applyPanel and
 * then checks that nothing is left pending. Other tables cover date ranges, sort texts, running
 * balances, named parameters and the bill window chosen for a kind.
 */
#include "reports/ReportQuery.h"
#include "foundation/reports/PrintService.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Dialect.h"
#include "tests/common/TestDb.h"
#include "tests/foundation/EnglishEdition.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// The tag decides both data type and operator of the filter row. In the tables below 21 gives a
// text "contains", 22 a text "not equal", 15 a number "greater or equal", and 31 with 32 the start
// and end of a period, while 0 and 7 give no row. The picker number is the key under which a
// picked type code is looked up.
PanelField field(const char *hint, const char *caption, int tag, int picker = 0)
{
    return PanelField{QString::fromUtf8(hint), QString::fromUtf8(caption), tag, picker};
}

// Uses the same tag 21 as a free text edit. The filled choices list alone turns the row's operator
// from "contains" into "equals", so picking 进货 does not also match 进货退回.
PanelField choice(const char *hint, const char *caption, std::initializer_list<const char *> choices)
{
    PanelField f = field(hint, caption, 21);
    for (const char *c : choices)
        f.choices << QString::fromUtf8(c);
    return f;
}

// Sets just the class name and the fixed condition and leaves the other members at their defaults,
// so the condition under test comes from the fixed part and whatever the test applies.
ReportDefinition definitionWithFixed(const char *fixed)
{
    ReportDefinition d;
    d.className = QStringLiteral("TfrmQryTest");
    d.fixedCondition = QString::fromUtf8(fixed);
    return d;
}

} // namespace

// Fixed, panel, advanced and drill parts become one text with every value
// bound in order; quotes and "%" stay values, never SQL.
TEST(ReportCondition, AssemblyTable)
{
    const Dialect dialect(test::serverKind());
    // The expected LIKE text is taken from the dialect itself, so the table holds for whichever
    // server kind the test run uses. The first panel value is bound as :uc0.
    const QString likeOn = dialect.like(QStringLiteral("OrderNo"), QStringLiteral(":uc0"));
    const QString likeName = dialect.like(QStringLiteral("SupplierName"), QStringLiteral(":uc0"));
    struct Case
    {
        const char *name;
        const char *fixed;
        QList<PanelValue> panel;
        bool drill;
        QString sql;
        QVariantList values;
    };
    const PanelField supplier = field("SupplierName", "供应商名称", 21);
    const PanelField orderNo = field("OrderNo", "单据编号", 23);
    // An empty fixed part and an empty panel give 1=1, so the text can always stand after WHERE.
    // In "50%_x" the outer percent signs of the result are the wildcards, while the typed "%" and
    // "_" get a backslash and match literally. In the drill row the panel text "ignored" appears
    // neither in the SQL nor in the values.
    const QList<Case> cases{
        {"nothing", "", {}, false, QStringLiteral("1=1"), {}},
        {"fixed only", "CheckFlag=1", {}, false, QStringLiteral("(CheckFlag=1)"), {}},
        {"quote in a value", "CheckFlag=1", {{supplier, QStringLiteral("O'Brien")}}, false,
         QStringLiteral("(CheckFlag=1) AND ((%1))").arg(likeName), {QStringLiteral("%O'Brien%")}},
        {"percent in a contains value", "", {{orderNo, QStringLiteral("50%_x")}}, false,
         QStringLiteral("((%1))").arg(likeOn), {QStringLiteral("%50\\%\\_x%")}},
        {"or in a value cannot escape", "CheckFlag=1", {{supplier, QStringLiteral("x' OR 1=1 --")}}, false,
         QStringLiteral("(CheckFlag=1) AND ((%1))").arg(likeName), {QStringLiteral("%x' OR 1=1 --%")}},
        {"drill replaces the panel, keeps the fixed part", "CheckFlag=1", {{supplier, QStringLiteral("ignored")}}, true,
         QStringLiteral("(CheckFlag=1) AND (((SupplierName = :uc0)) AND OrderNo = :dk0)"),
         {QStringLiteral("A'1"), QStringLiteral("Bob's")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The drill has to be pending before the query below applies its panel, because that is
        // how the summary's condition reaches the detail report.
        if (c.drill) {
            // The summary's own user condition, with the row key added.
            QueryCondition summaryUser;
            summaryUser.sql = QStringLiteral("(SupplierName = :uc0)");
            summaryUser.params.insert(QStringLiteral("uc0"), QStringLiteral("Bob's"));
            // The row key gets its own prefix dk, so :dk0 cannot collide with the :uc0 already
            // used by the summary's condition. The quote in A'1 goes into the parameters and
            // leaves the SQL text unchanged.
            setPendingDrill(drillCondition(summaryUser, {DrillKey{QStringLiteral("OrderNo"), QStringLiteral("OrderNo")}},
                                           {{QStringLiteral("OrderNo"), QStringLiteral("A'1")}}),
                            QStringLiteral("【供应商】"));
        }
        ReportQuery q(definitionWithFixed(c.fixed));
        ASSERT_TRUE(q.applyPanel(dialect, BuildSimpleFilter(c.panel)));
        EXPECT_EQ(q.current().sql, c.sql);
        QVariantList values;
        // Values are read in the order in which the parameter map is iterated, not in the order of
        // the SQL. That is why the drill row expects A'1 (dk0) before Bob's (uc0), although :uc0
        // comes first in the text.
        for (auto it = q.current().params.cbegin(); it != q.current().params.cend(); ++it)
            values << it.value();
        EXPECT_EQ(values, c.values);
        // The explanation of a drilled report is the text handed over with the drill, not one made
        // from its own panel.
        if (c.drill)
            EXPECT_EQ(q.explain(), QStringLiteral("【供应商】"));
        EXPECT_FALSE(takePendingDrill().pending) << "the hand-over is taken by the query";
    }
}

// Applies an advanced condition first and a period shortcut on top of it, then checks that the
// shortcut narrows the current condition while user() still returns the advanced one.
TEST(ReportCondition, AdvancedFilterAndPeriodShortcutKeepEachOther)
{
    const Dialect dialect(test::serverKind());
    ReportQuery q(definitionWithFixed("CheckFlag=1"));
    QueryCondition advanced;
    advanced.sql = QStringLiteral("(SupplierName = :fc0) Or (SupplierName = :fc1)");
    advanced.params = {{QStringLiteral("fc0"), QStringLiteral("a")}, {QStringLiteral("fc1"), QStringLiteral("b")}};
    advanced.explain = QStringLiteral("【高级】");
    q.applyAdvanced(advanced);
    // The brackets around the whole advanced part matter because AND binds tighter than Or.
    // Without them a row with SupplierName = b would pass even when CheckFlag is not 1.
    EXPECT_EQ(q.current().sql, QStringLiteral("(CheckFlag=1) AND ((SupplierName = :fc0) Or (SupplierName = :fc1))"));

    // The reference day is passed in, so the result does not depend on the clock: 10 February 2026
    // gives 1 to 28 February.
    const PeriodRange range = periodRange(PeriodShortcut::ThisMonth, QDate(2026, 2, 10));
    ASSERT_TRUE(q.applyPeriod(dialect, {QStringLiteral("OrderDate")}, range));
    EXPECT_TRUE(q.current().sql.startsWith(
        QStringLiteral("(CheckFlag=1) AND ((SupplierName = :fc0) Or (SupplierName = :fc1)) AND (")));
    // Two parameters come from the advanced filter (fc0, fc1) and two from the period. The period
    // adds to the SQL, but its explanation takes the place of the advanced one.
    EXPECT_EQ(q.current().params.size(), 4);
    EXPECT_EQ(q.explain(), QStringLiteral("【时间段：本月】"));
    // The user condition itself is not changed by a shortcut.
    EXPECT_EQ(q.user().sql, advanced.sql);
    // A module without a date field ignores the shortcut.
    const QString before = q.current().sql;
    // With no date column to filter on, applyPeriod returns false and must leave the current
    // condition exactly as it was, including the period applied before.
    EXPECT_FALSE(q.applyPeriod(dialect, {}, range));
    EXPECT_EQ(q.current().sql, before);
}

// A refused panel must still use up the pending drill. If it stayed behind, the next report query
// to apply a panel would pick up a condition meant for this one.
TEST(ReportCondition, NumberFieldWithTextIsRefusedAndHandOverStillTaken)
{
    const Dialect dialect(test::serverKind());
    setPendingDrill(QueryCondition{QStringLiteral("OrderNo = :dk0"), {{QStringLiteral("dk0"), QStringLiteral("X")}}, {}},
                    QStringLiteral("x"));
    ReportQuery q(definitionWithFixed(""));
    QString error;
    // Tag 13 marks a number field, so "12a" is refused even though a pending drill would replace
    // the panel. The error names the field by its caption, which is what the user sees.
    EXPECT_FALSE(q.applyPanel(dialect, BuildSimpleFilter({{field("Quantity", "数量", 13), QStringLiteral("12a")}}),
                              &error));
    EXPECT_TRUE(error.contains(QStringLiteral("数量"))) << error.toStdString();
    EXPECT_FALSE(takePendingDrill().pending);
    // A real number passes and binds exactly.
    EXPECT_TRUE(q.applyPanel(dialect, BuildSimpleFilter({{field("Quantity", "数量", 13), QStringLiteral("12.5")}})));
}

// Each case feeds panel values to BuildSimpleFilter and compares the rows as joined text, so a
// wrong field, operator or order shows up in one readable difference.
TEST(ReportFilterPanel, RowsTable)
{
    struct Case
    {
        const char *name;
        QList<PanelValue> values;
        // Maps a picker number to the code picked there, for example 10 to 0001. An empty map
        // means that the user typed a text without picking.
        QHash<int, QString> typeCodes;
        // FieldsName|DataType|Operator|CValue1|CValue2|CValue per row
        QStringList rows;
    };
    // The two OrderDate edits merge into one row at the place of the start date, even though
    // GoodsName stands between them, and the row's CValue joins both dates for display. 2026-13-01
    // has no month 13, so it is dropped without an error. For picker 10 the typed 五金 is not used
    // at all: the code 0001 becomes the value, with data type 4 and its own operator, and without
    // a code there is no row.
    const QList<Case> cases{
        {"start and end of one column make one period row",
         {{field("OrderDate", "开始日期", 31), QStringLiteral("2026-05-01")},
          {field("GoodsName", "商品名称", 21), QStringLiteral("螺丝")},
          {field("OrderDate", "结束日期", 32), QStringLiteral("2026-05-31")}},
         {},
         {QStringLiteral("OrderDate|3|属于|2026-05-01|2026-05-31|2026-05-01至2026-05-31"),
          QStringLiteral("GoodsName|1|包含|螺丝||螺丝")}},
        {"a typed text matches a part, a choice of a list the whole value",
         {{field("ClientName", "客户名称", 21, 2), QStringLiteral("东城")},
          {choice("Kind", "单据类型", {"进货", "进货退回"}), QStringLiteral("进货")},
          {field("ClientCode", "客户编号", 22), QStringLiteral("C9")}},
         {},
         {QStringLiteral("ClientName|1|包含|东城||东城"), QStringLiteral("Kind|1|等于|进货||进货"),
          QStringLiteral("ClientCode|1|不等于|C9||C9")}},
        {"a date edit holding no date adds nothing",
         {{field("OrderDate", "开始日期", 31), QStringLiteral("2026-13-01")}}, {}, {}},
        {"empty values, empty fields and unknown codes add nothing",
         {{field("GoodsName", "商品名称", 21), QString()},
          {field("", "空", 21), QStringLiteral("x")},
          {field("GoodsName", "商品名称", 0), QStringLiteral("x")},
          {field("GoodsName", "商品名称", 7), QStringLiteral("x")}},
         {}, {}},
        {"a goods-type edit filters by the picked code whatever its tag",
         {{field("g.AutoCode", "商品类别", 21, 10), QStringLiteral("五金")}},
         {{10, QStringLiteral("0001")}},
         {QStringLiteral("g.AutoCode|4|右包含|0001||0001")}},
        {"a typed type name without a pick gives no condition",
         {{field("g.AutoCode", "商品类别", 21, 10), QStringLiteral("五金")}}, {}, {}},
        {"number codes",
         {{field("Quantity", "数量", 15), QStringLiteral("3")}}, {},
         {QStringLiteral("Quantity|2|大于等于|3||3")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (const FilterRow &r : BuildSimpleFilter(c.values, c.typeCodes))
            got << QStringList{r.FieldsName, QString::number(r.DataType), r.Operator, r.CValue1, r.CValue2, r.CValue}
                       .join(QLatin1Char('|'));
        // Compares the whole list, so an extra row, a missing row or a changed order fails as
        // well.
        EXPECT_EQ(got, c.rows);
    }
}

// The English panel's explanation: the period's dates apart, the rows in
// brackets after their joiner.
TEST(ReportFilterPanel, EnglishExplanation)
{
    const EnglishEdition english;
    // Stops here if the translation did not load, since the English texts below could not match
    // then.
    ASSERT_TRUE(english.loaded());
    const QList<PanelValue> values{{field("OrderDate", "Start Date", 31), QStringLiteral("2026-05-01")},
                                   {field("GoodsName", "Goods Name", 21), QStringLiteral("screw")},
                                   {field("OrderDate", "End Date", 32), QStringLiteral("2026-05-31")}};
    const QueryCondition c = GetConditionSQL(BuildSimpleFilter(values), Dialect(test::serverKind()));
    // The trailing space belongs to the expected text. The goods row comes after the period
    // because the merged period row takes the place of the start date.
    EXPECT_EQ(c.explain, QStringLiteral("[Period: 2026-05-01 to 2026-05-31] And [Goods Name Contains screw] "));
}

// Each row fixes "today" and the inclusive first and last day expected for a shortcut. The days
// chosen sit on edges such as Sunday and Saturday, month ends, leap years and the turn of the
// year.
TEST(ReportFilterPanel, PeriodShortcutsTable)
{
    struct Case
    {
        PeriodShortcut shortcut;
        QDate today;
        QDate first;
        QDate last;
    };
    // For LastWeek, 3 January 2026 is a Saturday whose week began on 28 December, so the week
    // before runs from 21 to 27 December 2025. LastMonth from 31 March has to land in a shorter
    // month: it ends on 28 February in 2026 and on 29 February in 2024.
    const QList<Case> cases{
        {PeriodShortcut::Today, QDate(2026, 3, 31), QDate(2026, 3, 31), QDate(2026, 3, 31)},
        // Weeks run Sunday to Saturday.
        {PeriodShortcut::ThisWeek, QDate(2026, 3, 1) /* Sunday */, QDate(2026, 3, 1), QDate(2026, 3, 7)},
        {PeriodShortcut::ThisWeek, QDate(2026, 3, 7) /* Saturday */, QDate(2026, 3, 1), QDate(2026, 3, 7)},
        {PeriodShortcut::LastWeek, QDate(2026, 1, 3), QDate(2025, 12, 21), QDate(2025, 12, 27)},
        {PeriodShortcut::ThisMonth, QDate(2026, 2, 14), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {PeriodShortcut::LastMonth, QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {PeriodShortcut::LastMonth, QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {PeriodShortcut::LastMonth, QDate(2026, 1, 15), QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {PeriodShortcut::ThisYear, QDate(2026, 2, 3), QDate(2026, 1, 1), QDate(2026, 12, 31)},
        {PeriodShortcut::LastYear, QDate(2026, 1, 1), QDate(2025, 1, 1), QDate(2025, 12, 31)},
    };
    for (const Case &c : cases) {
        // Several rows share a shortcut, so the trace names the day together with the menu text to
        // tell them apart.
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + periodMenuText(c.shortcut).toStdString());
        const PeriodRange r = periodRange(c.shortcut, c.today);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
        EXPECT_TRUE(r.explain.startsWith(QStringLiteral("【时间段：")));
    }
}

// Sort texts are matched against the result columns without regard to case and rewritten with the
// column's own spelling. A missing direction becomes ASC, so "amount desc, OrderNo" gives "Amount
// DESC,OrderNo ASC".
TEST(ReportRules, TemplateSortKeepsOnlyResultColumns)
{
    const QStringList columns{QStringLiteral("OrderNo"), QStringLiteral("Amount")};
    EXPECT_EQ(templateSortText(QStringLiteral("amount desc, OrderNo"), columns), QStringLiteral("Amount DESC,OrderNo ASC"));
    // Each entry fails on its own ground: trailing text after the column name, an expression, an
    // unknown column, and a direction that is neither ASC nor DESC. With nothing left the result
    // is empty.
    EXPECT_EQ(templateSortText(QStringLiteral("Amount; DROP TABLE x, (select 1) desc, Nope ASC, OrderNo sideways"),
                               columns),
              QString());
}

TEST(ReportRules, BillKindsRouteByExactName)
{
    // Pins the size of the list, so adding or removing a bill kind means changing this number too.
    EXPECT_EQ(billKindNames().size(), 29);
    EXPECT_EQ(billClassOfKind(QStringLiteral("进货订单")), QStringLiteral("TfrmBuyOrder"));
    EXPECT_EQ(billClassOfKind(QStringLiteral("采购退货出库单")), QStringLiteral("TfrmCKJHOrder"));
    EXPECT_EQ(billClassOfKind(QStringLiteral("销售退货入库单")), QStringLiteral("TfrmCKXSOrder"));
    EXPECT_EQ(billClassOfKind(QStringLiteral("盘点单(方法二)")), QStringLiteral("TfrmCKAllCheck"));
    EXPECT_EQ(billClassOfKind(QStringLiteral("生产验收入库单")), QStringLiteral("TfrmSCInStoreOrder"));
    // 进货 is only the beginning of 进货订单. It must give an empty class name, since kinds are matched
    // whole and not by prefix.
    EXPECT_EQ(billClassOfKind(QStringLiteral("进货")), QString());
}

// Walks the real definitions, so a new report is checked as soon as it is listed. The trace
// carries the class name to show which definition broke a rule.
TEST(ReportRules, EveryDefinitionIsWellFormed)
{
    for (const ReportDefinition &d : reportDefinitions()) {
        SCOPED_TRACE(d.className.toStdString());
        EXPECT_TRUE(d.className.startsWith(QLatin1String("Tfrm")));
        EXPECT_FALSE(d.sqlKey.isEmpty());
        // A definition with viewType 1 needs a drill target that itself exists as a definition,
        // plus at least one drill key to carry the chosen row over.
        if (d.viewType == 1) {
            const ReportDefinition *detail = findReportDefinition(d.drillTarget);
            ASSERT_NE(detail, nullptr) << "a summary drills into a defined detail";
            EXPECT_FALSE(d.drillKeys.isEmpty());
        }
        // With viewType 2 a row needs somewhere to lead: either a fixed drill target or a column
        // holding the kind.
        if (d.viewType == 2)
            EXPECT_TRUE(!d.drillTarget.isEmpty() || !d.kindColumn.isEmpty());
    }
}

// The payable ledger's running balance on the rows of two suppliers.
TEST(ReportRules, RunningBalanceByGroup)
{
    DataSet rows;
    rows.addField(QStringLiteral("SupplierNo"), DataFieldType::String);
    rows.addField(QStringLiteral("Type"), DataFieldType::String);
    // These six amounts stand in the same order as entries 2 to 7 of each input row, and the fill
    // loop below repeats the list. All three must stay in step.
    for (const char *f : {"HKAmount", "FYAmount", "FKAmount", "YFAmount", "AdjustAmount", "EnAmount"})
        rows.addField(QString::fromLatin1(f), DataFieldType::Decimal);
    rows.createDataSet();
    // supplier, kind, goods, expenses, payment, prepayment, adjustment, delivered balance
    const QList<QStringList> input{
        {"S0", "应付款", "40", "0", "10", "0", "0", "999"},   // first row, not an opening: from 0
        {"S1", "期初应付", "0", "0", "0", "0", "0", "100"},
        {"S1", "进货收货", "50", "5", "20", "0", "5", "0"},
        {"S2", "期初应付", "0", "0", "0", "0", "0", "100"},  // a new group keeps its delivered balance
        {"S2", "直接付款", "0", "0", "30", "10", "0", "0"},
        {"S2", " 期初应付 ", "0", "0", "0", "0", "0", "7"},   // a later opening row restarts
    };
    for (const QStringList &r : input) {
        rows.append();
        rows.setValue(QStringLiteral("SupplierNo"), r[0]);
        rows.setValue(QStringLiteral("Type"), r[1]);
        int i = 2;
        // The parse result is dereferenced directly, so every amount in the table has to be a
        // valid number.
        for (const char *f : {"HKAmount", "FYAmount", "FKAmount", "YFAmount", "AdjustAmount", "EnAmount"})
            rows.setValue(QString::fromLatin1(f), Decimal::parse(r[i++])->toVariant());
        rows.post();
    }
    // Clears the change marks left by filling the rows, so that hasUpdates at the end reports only
    // what applyRunningBalance did.
    rows.acceptUpdates();
    // The arguments are the group column, the kind column, the opening kind, the balance column,
    // then the columns that add and the columns that subtract. The balance is written back into
    // EnAmount, the column that also delivers the opening value.
    applyRunningBalance(rows, RunningBalance{QStringLiteral("SupplierNo"), QStringLiteral("Type"), QStringLiteral("期初应付"),
                                             QStringLiteral("EnAmount"), {QStringLiteral("HKAmount"), QStringLiteral("FYAmount")},
                                             {QStringLiteral("FKAmount"), QStringLiteral("YFAmount"), QStringLiteral("AdjustAmount")}});
    QStringList balances;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveToRow(r);
        balances << rows.field(QStringLiteral("EnAmount")).asDecimal().toString();
    }
    EXPECT_EQ(balances, (QStringList{"30", "100", "130", "100", "60", "7"}));
    // Calculated balances must not count as edits, or merely showing the ledger would leave the
    // data set with pending changes.
    EXPECT_FALSE(rows.hasUpdates());
}

// namedParameters returns an empty text on success and otherwise the message for the user, filling
// the map passed in as its last argument.
TEST(ReportRules, NamedParametersNeedBothDates)
{
    const ReportDefinition *ledger = findReportDefinition(QStringLiteral("TfrmQryAccountDetail"));
    ASSERT_NE(ledger, nullptr);
    // Relies on the ledger's panel beginning with the start date and then the end date.
    const PanelField start = ledger->panel.at(0), end = ledger->panel.at(1);
    const PanelField code{QStringLiteral("AccountCode"), QStringLiteral("帐户编号"), 23, 0};
    QVariantMap params;
    // One missing date is enough for a refusal, and the map must stay empty so that no half-filled
    // set of parameters can be used.
    EXPECT_EQ(namedParameters(*ledger, {{start, QStringLiteral("2026-03-01")}, {end, QString()}}, {}, params),
              QStringLiteral("请选择开始日期和结束日期！"));
    EXPECT_TRUE(params.isEmpty());
    ASSERT_EQ(namedParameters(*ledger,
                              {{start, QStringLiteral("2026-03-01")}, {end, QStringLiteral("2026-03-31")},
                               {code, QStringLiteral("  001 ")}},
                              {}, params),
              QString());
    EXPECT_EQ(params.value(QStringLiteral("BeginDate")).toDate(), QDate(2026, 3, 1));
    // The end date is passed as the following day, 31 March becoming 1 April, which suits a "less
    // than" comparison that still covers times during the last day.
    EXPECT_EQ(params.value(QStringLiteral("EndDateNext")).toDate(), QDate(2026, 4, 1));
    // The parameter name differs from the field's hint AccountCode. The spaces are trimmed, but
    // the leading zeros stay because the code is text.
    EXPECT_EQ(params.value(QStringLiteral("AccSubjectCode")).toString(), QStringLiteral("001"));
    // An empty edit passes the empty text, never null.
    EXPECT_FALSE(params.value(QStringLiteral("AccSubjectName")).isNull());
    EXPECT_EQ(params.value(QStringLiteral("AccSubjectName")).toString(), QString());
}

// A payable or receivable ledger row opens the bill window of its kind
// (trimmed); opening rows and unknown kinds open nothing.
TEST(ReportQuery, LedgerRowKindChoosesTheBillWindow)
{
    struct Case
    {
        const char *ledger, *kind, *bill;
    };
    // The kind is looked up in the given ledger's definition, so each case names its ledger. An
    // empty expected class means that no window opens, as for the opening kind and the empty kind.
    for (const Case &c : {Case{"TfrmQryPayDetail", "进货退回", "TfrmCKJHOrder"}, Case{"TfrmQryPayDetail", " 对方垫付 ", "TfrmJHExpense"},
                          Case{"TfrmQryPayDetail", "预付冲应付", "TfrmJHPay"}, Case{"TfrmQryRecDetail", "销售退回", "TfrmCKXSOrder"},
                          Case{"TfrmQryRecDetail", "应收转预收", "TfrmXSPay"}, Case{"TfrmQryPayDetail", "期初应付", ""},
                          Case{"TfrmQryAccountDetail", "转帐收入", "TfrmCWBank"}, Case{"TfrmQryRecDetail", "", ""}}) {
        SCOPED_TRACE(c.kind);
        const ReportDefinition *ledger = findReportDefinition(QString::fromLatin1(c.ledger));
        ASSERT_NE(ledger, nullptr);
        EXPECT_EQ(billClassOfRow(*ledger, QString::fromUtf8(c.kind)), QString::fromLatin1(c.bill));
    }
}

// The English edition's statements show the kinds in English: a row or a
// bill-kind name in the program's translation routes the same way.
TEST(ReportQuery, TranslatedKindsChooseTheSameBillWindow)
{
    // Stands in for the loaded translation with just three kinds. It answers for the
    // ReportDefinitions context alone; elsewhere, and for unknown kinds, it returns a null string,
    // which makes Qt carry on to other translators or the source text.
    class English : public QTranslator
    {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            static const QHash<QString, QString> english{
                {QStringLiteral("进货退回"), QStringLiteral("Purchase Return")},
                {QStringLiteral("转帐收入"), QStringLiteral("Transfer In")},
                {QStringLiteral("采购退货出库单"), QStringLiteral("Purchase Return Out")}};
            return qstrcmp(context, "ReportDefinitions") == 0 ? english.value(QString::fromUtf8(source)) : QString();
        }
        // A QTranslator without a loaded file reports itself as empty, and installTranslator then
        // returns false and sends no language change event.
        bool isEmpty() const override { return false; }
    } english;
    // The translator acts on the whole application, so it is removed at the end of the test;
    // otherwise the tests after it would see English kinds.
    QCoreApplication::installTranslator(&english);
    EXPECT_EQ(billClassOfRow(*findReportDefinition(QStringLiteral("TfrmQryPayDetail")), QStringLiteral("Purchase Return")),
              QStringLiteral("TfrmCKJHOrder"));
    EXPECT_EQ(billClassOfRow(*findReportDefinition(QStringLiteral("TfrmQryAccountDetail")), QStringLiteral("Transfer In ")),
              QStringLiteral("TfrmCWBank"));
    EXPECT_EQ(billClassOfKind(QStringLiteral("Purchase Return Out")), QStringLiteral("TfrmCKJHOrder"));
    // The stored Chinese kind still routes; an unknown English one does not.
    EXPECT_EQ(billClassOfRow(*findReportDefinition(QStringLiteral("TfrmQryPayDetail")), QStringLiteral("进货退回")),
              QStringLiteral("TfrmCKJHOrder"));
    // "Purchase" merely begins two of the translated names, so the whole-name rule holds for
    // translations as well.
    EXPECT_EQ(billClassOfKind(QStringLiteral("Purchase")), QString());
    QCoreApplication::removeTranslator(&english);
}

// Numbers are null when empty and refused when they are no number; a month
// edit gives the month's first day and the next month's; a tick box "1" or
// "0"; a goods type typed by hand passes no type code.
TEST(ReportRules, NumberMonthTickAndTypeParameters)
{
    // Hides the file's own field helper inside this test and takes the field from the real
    // definition, so its actual tag and picker are used. An unknown hint is reported as a failure,
    // and an empty field lets the test go on.
    auto field = [](const ReportDefinition &d, const char *hint) {
        for (const PanelField &f : d.panel)
            if (f.hint == QLatin1String(hint))
                return f;
        ADD_FAILURE() << hint;
        return PanelField{};
    };
    const ReportDefinition &slow = *findReportDefinition(QStringLiteral("TfrmQryXSZSTotal"));
    QVariantMap params;
    // This report accepts missing dates, unlike the account ledger above. They are passed as null,
    // and so is an empty number, but the key must still be present so that its placeholder gets a
    // value.
    ASSERT_EQ(namedParameters(slow, {}, {}, params), QString());
    EXPECT_TRUE(params.value(QStringLiteral("BeginDate")).isNull());
    EXPECT_TRUE(params.contains(QStringLiteral("OutQuantity")));
    EXPECT_TRUE(params.value(QStringLiteral("OutQuantity")).isNull());
    ASSERT_EQ(namedParameters(slow, {{field(slow, "OutQuantity"), QStringLiteral(" 2.5 ")}}, {}, params), QString());
    // Compared as decimals, so the check does not depend on how the variant stores the number.
    EXPECT_EQ(Decimal::fromVariant(params.value(QStringLiteral("OutQuantity"))), *Decimal::parse(u"2.5"));
    EXPECT_EQ(namedParameters(slow, {{field(slow, "Quantity"), QStringLiteral("5箱")}}, {}, params),
              QStringLiteral("“5箱”不是有效的数字！"));

    const ReportDefinition &monthly = *findReportDefinition(QStringLiteral("TfrmQryCKXSMonthTotal"));
    EXPECT_EQ(namedParameters(monthly, {{field(monthly, "MonthDate"), QString()}}, {}, params),
              QStringLiteral("请选择月份！"));
    ASSERT_EQ(namedParameters(monthly, {{field(monthly, "MonthDate"), QStringLiteral("2026-12")}}, {}, params), QString());
    EXPECT_EQ(params.value(QStringLiteral("MonthDate")).toDate(), QDate(2026, 12, 1));
    // December has to roll over into the next year: 2026-12 gives 1 December 2026 and 1 January
    // 2027.
    EXPECT_EQ(params.value(QStringLiteral("MonthDateNext")).toDate(), QDate(2027, 1, 1));

    const ReportDefinition &total = *findReportDefinition(QStringLiteral("TfrmQryCKTotal"));
    const QList<PanelValue> dates{{total.panel.at(0), QStringLiteral("2026-03-01")}, {total.panel.at(1), QStringLiteral("2026-03-31")}};
    struct Case
    {
        const char *tick, *typeText, *pickedCode, *showExecute, *typeCode;
    };
    // In the first case a code is still picked but the edit is empty, so no type code is passed.
    // The second has both text and pick and passes 0102. The third has no tick box value, which
    // counts as "0", and a typed text without a pick, which passes an empty code.
    for (const Case &c : {Case{"1", "", "0102", "1", ""}, Case{"0", "饮料", "0102", "0", "0102"},
                          Case{nullptr, "饮料", nullptr, "0", ""}}) {
        QList<PanelValue> values = dates;
        if (c.tick)
            values << PanelValue{field(total, "ShowExecute"), QString::fromLatin1(c.tick)};
        values << PanelValue{field(total, "GoodsTypeCode"), QString::fromUtf8(c.typeText)};
        QHash<int, QString> picked;
        // 10 is the picker number of the goods type edit, the same key as in the filter row table.
        if (c.pickedCode)
            picked.insert(10, QString::fromLatin1(c.pickedCode));
        // The same map is reused in every round, so each call has to overwrite older entries: the
        // 0102 of the second case must be gone in the third.
        ASSERT_EQ(namedParameters(total, values, picked, params), QString());
        EXPECT_EQ(params.value(QStringLiteral("ShowExecute")).toString(), QString::fromLatin1(c.showExecute));
        EXPECT_EQ(params.value(QStringLiteral("GoodsTypeCode")).toString(), QString::fromLatin1(c.typeCode));
        EXPECT_EQ(params.value(QStringLiteral("BrandNAme")).toString(), QString());
    }
}
