/*
 * Drives TfrmFilterCondition through its widgets the way a user would. Selecting a field decides
 * the operators and the value editor, addCondition checks the input and appends a row, and confirm
 * turns the rows into the condition that result() returns. The dialog works on a row list owned by
 * the fixture, so rows outlast a dialog and show up in the next one. Some tests run the resulting
 * SQL against real tables, others compare the English dialog with the Chinese one.
 */
#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "tests/foundation/EnglishEdition.h"
#include "tests/foundation/RootFormsFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using namespace tolvex;

namespace {

// The data type steers the operator list and the type value steers the editor, while demand marks
// a field that confirm insists on.
FilterField field(const char *name, const char *caption, int dataType, int typeValue, bool demand = false)
{
    FilterField f;
    f.FieldsName = QString::fromUtf8(name);
    f.CFieldName = QString::fromUtf8(caption);
    f.DataType = dataType;
    f.TypeValue = typeValue;
    f.DemandFlag = demand;
    return f;
}

class FilterDialog : public test::RootFormsDb
{
protected:
    // The picker is set through a free function and not on a dialog, so it outlives the dialog
    // that used it. Clearing it keeps one test's picker from answering in the next.
    void TearDown() override
    {
        setFilterPicker({});
        test::RootFormsDb::TearDown();
    }
    // The dialog receives a pointer to the fixture's rows and appends to them directly, so the
    // list must live longer than the dialog. EXPECT is used because a GoogleTest ASSERT cannot
    // appear in a function that returns a value.
    std::unique_ptr<TfrmFilterCondition> dialog(const QList<FilterField> &fields)
    {
        auto d = std::make_unique<TfrmFilterCondition>(fields, &rows, conn().dialect());
        EXPECT_TRUE(d->init());
        return d;
    }
    // The SQL is placed straight after WHERE, so the caller has to pass a non-empty condition
    // whose leading joiner is already stripped.
    QStringList storeCodes(const QueryCondition &c)
    {
        QSqlQuery q = conn().exec(QStringLiteral("SELECT StoreCode FROM JBStore WHERE ") + c.sql
                                      + QStringLiteral(" ORDER BY StoreCode"),
                                  c.params);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Shared by all dialogs a test opens; it starts empty for each test because the fixture object
    // is new.
    QList<FilterRow> rows;
};

// Keeps the order of the entries, so comparing with an expected list also checks their sequence.
QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

TEST_F(FilterDialog, FieldChoiceSetsOperatorsAndValueEditor)
{
    using E = TfrmFilterCondition::ValueEditor;
    struct Case {
        FilterField f;
        QStringList ops;
        QString preselected;
        E editor;
        QStringList values;
    };
    const QStringList textOps{"等于", "包含", "不等于", "不包含", "左包含", "右包含"};
    const QStringList numberOps{"等于", "大于", "大于等于", "小于", "小于等于", "不等于"};
    // Type and editor vary independently: data type 1 gets the text operators with type value 1
    // (free text) as well as with 31 (a value list). Type values 31 and 32 differ only in the two
    // bill kinds they offer.
    const Case cases[] = {
        {field("Memo", "备注", 1, 1), textOps, "包含", E::Text, {}},
        {field("Amount", "金额", 2, 1), numberOps, "等于", E::Text, {}},
        {field("OrderDate", "日期", 3, 2), {"属于"}, "属于", E::DateRange, {}},
        {field("a.GoodsTypeNo", "类别", 4, 21), {"等于"}, "等于", E::Picked, {}},
        {field("ClientNo", "客户", 5, 11), {"等于"}, "等于", E::Picked, {}},
        {field("StoreNo", "仓库", 6, 13), {"等于"}, "等于", E::Picked, {}},
        {field("X", "无选择", 5, 23), {"等于"}, "等于", E::Picked, {}},
        {field("OrderType", "单据", 1, 31), textOps, "包含", E::ValueList, {"进货订单", "进货退回单"}},
        {field("OrderType", "单据", 1, 32), textOps, "包含", E::ValueList, {"销售订单", "销售退回单"}},
        {field("CheckFlag", "审核", 2, 34), numberOps, "等于", E::ValueList, {"1", "0"}},
    };
    QList<FilterField> fields;
    for (const Case &k : cases)
        fields << k.f;
    auto d = dialog(fields);
    // Child widgets report isVisible() as false until their window is shown, so the visibility
    // checks below need this call.
    d->show();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &k = cases[i];
        SCOPED_TRACE(k.f.CFieldName.toStdString() + " " + std::to_string(k.f.TypeValue));
        // Text is planted before the switch so that the emptiness check at the end proves the
        // selection cleared it.
        d->edtValue->setText(QStringLiteral("left over"));
        d->selectField(i);
        EXPECT_EQ(items(d->cmbOperator), k.ops);
        EXPECT_EQ(d->cmbOperator->currentText(), k.preselected);
        EXPECT_EQ(d->valueEditor(), k.editor);
        // Typed and picked values share this line edit. For a picked value it is read-only,
        // because the text has to come from the button beside it.
        EXPECT_EQ(d->edtValue->isVisible(), k.editor == E::Text || k.editor == E::Picked);
        EXPECT_EQ(d->edtValue->isReadOnly(), k.editor == E::Picked);
        EXPECT_EQ(d->btSelectType->isVisible(), k.editor == E::Picked);
        EXPECT_EQ(d->cmbValue->isVisible(), k.editor == E::ValueList);
        EXPECT_EQ(d->pnlValue->isVisible(), k.editor == E::DateRange);
        EXPECT_TRUE(d->edtValue->text().isEmpty());
        if (k.editor == E::ValueList) {
            EXPECT_EQ(items(d->cmbValue), k.values);
        }
    }
    // The loop ended on the audit flag field, the third value list in a row. Two entries show that
    // a list is replaced and not appended to.
    EXPECT_EQ(items(d->cmbValue).size(), 2);
    // Index 2 is the date field; its range is preset to the fifteen days up to today.
    d->selectField(2);
    EXPECT_EQ(d->dteEnd->date(), QDate::currentDate());
    EXPECT_EQ(d->dteStart->date(), QDate::currentDate().addDays(-15));
    EXPECT_EQ(d->suiComboBox1->currentText(), QStringLiteral("并且"));
    // The long list of bill kinds.
    auto kinds = dialog({field("OrderType", "单据类型", 1, 33)});
    kinds->selectField(0);
    EXPECT_EQ(kinds->cmbValue->count(), 16);
    EXPECT_EQ(kinds->cmbValue->itemText(11), QStringLiteral("组装/拆卸单"));
}

// The English dialog shows the bill kinds in English and still compares the
// column with the stored kind.
TEST_F(FilterDialog, EnglishValueListComparesTheStoredText)
{
    // The edition object is created before the dialog so that the dialog builds its lists in
    // English. If loading failed, the checks on translated labels would say nothing, so the test
    // stops there.
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    auto d = dialog({field("OrderType", "单据类型", 1, 33)});
    d->selectField(0);
    ASSERT_EQ(d->cmbValue->count(), 16);
    // The item data carries the Chinese operator name while the label is translated, so searching
    // by data works in either language.
    d->cmbOperator->setCurrentIndex(d->cmbOperator->findData(QStringLiteral("等于")));
    d->cmbValue->setCurrentIndex(5);
    EXPECT_NE(d->cmbValue->currentText(), QStringLiteral("销售单"));
    ASSERT_TRUE(d->addCondition());
    // The row keeps both texts: CValue1 is the stored kind used for comparing, CValue the
    // translated one for display.
    EXPECT_EQ(rows.last().CValue1, QStringLiteral("销售单"));
    EXPECT_EQ(rows.last().CValue, d->cmbValue->currentText());
    const QueryCondition c = GetConditionSQL(rows, conn().dialect(), QStringLiteral("p"));
    // The bound values are searched, not the SQL text, because the value travels as a parameter.
    EXPECT_TRUE(c.params.values().contains(QVariant(QStringLiteral("销售单"))));
}

// The English dialog offers the comparisons in English, keeps the Chinese name
// the condition is built from and the shown one beside it: the same input
// gives the same statement and values as the Chinese dialog.
TEST_F(FilterDialog, EnglishOperatorsBuildTheChineseCondition)
{
    // The value stays empty for the range and the picked client, whose input comes through the
    // date editors and the picker. The label is what the English list shows for the same operator.
    struct Step {
        int field;
        const char *op;
        const char *label;
        const char *value;
        bool orJoin;
    };
    const Step steps[] = {
        {0, "包含", "Contains", "Brien", false},
        {1, "大于等于", "Greater or Equal", "3.25", false},
        {2, "属于", "Within", "", false},
        {3, "不等于", "Not Equal", "x", true},
        {4, "等于", "Equals", "", false},
    };
    // The picker fills in two texts, the key that goes into the condition and the name that goes
    // into the explanation, and returns true to report a choice.
    setFilterPicker([](int, QWidget *, QString &real, QString &shown) {
        real = QStringLiteral("C3");
        shown = QStringLiteral("Acme");
        return true;
    });
    // Runs the same steps in the current language. The shared rows are cleared first, as the
    // dialog would otherwise open with those of the previous run. The dialog is returned
    // confirmed, so its condition and explanation can be compared after the other run.
    auto run = [&](bool english, const QList<FilterField> &fields) {
        rows.clear();
        auto d = dialog(fields);
        for (const Step &s : steps) {
            SCOPED_TRACE(s.op);
            d->selectField(s.field);
            const QString shown = english ? QString::fromUtf8(s.label) : QString::fromUtf8(s.op);
            // Searching by visible label proves that the label is offered; findText gives -1 if it
            // is missing, and the failure output then lists the labels that are there.
            const int at = d->cmbOperator->findText(shown);
            EXPECT_GE(at, 0) << items(d->cmbOperator).join(u'|').toStdString();
            d->cmbOperator->setCurrentIndex(at);
            // The joiner is chosen by position, 0 for "and" and 1 for "or", so this line works in
            // both languages.
            d->suiComboBox1->setCurrentIndex(s.orJoin ? 1 : 0);
            if (d->valueEditor() == TfrmFilterCondition::ValueEditor::DateRange) {
                d->dteStart->setDate(QDate(2024, 5, 1));
                d->dteEnd->setDate(QDate(2024, 5, 3));
            } else if (d->valueEditor() == TfrmFilterCondition::ValueEditor::Picked) {
                d->btSelectType->click();
            } else {
                d->edtValue->setText(QString::fromUtf8(s.value));
            }
            EXPECT_TRUE(d->addCondition());
            const FilterRow &r = rows.last();
            // Operator holds the Chinese name in both runs, since the condition is built from it.
            // OperatorC is filled in the English run alone, and the grid's second column shows
            // whichever label the user saw.
            EXPECT_EQ(r.Operator, QString::fromUtf8(s.op));
            EXPECT_EQ(r.OperatorC, english ? shown : QString());
            EXPECT_EQ(d->grdCondition->model()->index(int(rows.size()) - 1, 1).data().toString(), shown);
        }
        EXPECT_TRUE(d->confirm());
        return d;
    };
    auto chinese = run(false, {field("StoreName", "仓库名称", 1, 1), field("Amount", "金额", 2, 1),
                               field("OrderDate", "日期", 3, 2), field("Memo", "备注", 1, 1),
                               field("ClientNo", "客户", 5, 11)});
    // The first row's joiner is left out. A date range is introduced as a period and not by its
    // caption, and the picked client appears as Acme, not as C3.
    EXPECT_EQ(chinese->strFilterExplain,
              QStringLiteral("【仓库名称 包含 Brien】 并且【金额 大于等于 3.25】 并且【时间段：2024-05-01至2024-05-03】 "
                             "或者【备注 不等于 x】 并且【客户：Acme】 "));

    // Created only after the Chinese dialog has been confirmed, so the first run is untouched by
    // the translation.
    const EnglishEdition edition;
    ASSERT_TRUE(edition.loaded());
    auto english = run(true, {field("StoreName", "Store Name", 1, 1), field("Amount", "Amount", 2, 1),
                              field("OrderDate", "Date", 3, 2), field("Memo", "Memo", 1, 1),
                              field("ClientNo", "Client", 5, 11)});
    english->selectField(0);
    // The English labels follow the order of the Chinese list: 左包含 is "Ends With" and 右包含 is
    // "Starts With", in line with how these operators match.
    EXPECT_EQ(items(english->cmbOperator),
              (QStringList{"Equals", "Contains", "Not Equal", "Not Contains", "Ends With", "Starts With"}));
    english->selectField(1);
    EXPECT_EQ(items(english->cmbOperator),
              (QStringList{"Equals", "Greater Than", "Greater or Equal", "Less Than", "Less or Equal", "Not Equal"}));
    // Unlike the operator, the joiner is stored in the displayed language. The equal statements
    // below show that "Or" and 或者 lead to the same SQL.
    EXPECT_EQ(rows.at(3).AndOr, QStringLiteral("Or"));
    EXPECT_EQ(english->result().sql, chinese->result().sql);
    EXPECT_EQ(english->result().params, chinese->result().params);
    EXPECT_TRUE(english->result().sql.contains(QLatin1String(" Or ("))) << english->result().sql.toStdString();
    EXPECT_EQ(english->strFilterExplain,
              QStringLiteral("[Store Name Contains Brien] And [Amount Greater or Equal 3.25] And "
                             "[Period: 2024-05-01 to 2024-05-03] Or [Memo Not Equal x] And [Client: Acme] "));
    // Checks the script of each character, so a single untranslated ideograph in a label or joiner
    // is caught.
    for (const QChar c : english->strFilterExplain)
        EXPECT_NE(c.script(), QChar::Script_Han) << english->strFilterExplain.toStdString();
}

TEST_F(FilterDialog, AddRefusesIncompleteRows)
{
    auto d = dialog({field("StoreName", "仓库名称", 1, 1), field("Amount", "金额", 2, 1),
                     field("ClientNo", "客户", 5, 11), field("CheckFlag", "审核", 2, 34)});
    struct Case {
        const char *what;
        int field;
        const char *value;
        QString refusal;
    };
    // Field -1 stands for no selection. The value is typed only where the editor is free text, so
    // the last two cases press on with nothing picked or chosen.
    const Case cases[] = {
        {"no field", -1, "x", "请选择条件项目！ "},
        {"blank text", 0, "   ", "请输入条件值！ "},
        {"two dots", 1, "1.2.3", "你输入的不是数字类型,请输入数字！ "},
        {"letters", 1, "abc", "你输入的不是数字类型,请输入数字！ "},
        {"negative", 1, "-5", ""},
        {"decimal", 1, "3.25", ""},
        {"nothing picked", 2, "", "请输入条件值！ "},
        {"no value chosen", 3, "", "请输入条件值！ "},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        messages.clear();
        // Accepted rows pile up over the cases, so the count is compared with the one before the
        // attempt: "-5" brings it to 1 and "3.25" to 2.
        const int before = int(rows.size());
        d->selectField(k.field);
        if (d->valueEditor() == TfrmFilterCondition::ValueEditor::Text)
            d->edtValue->setText(QString::fromUtf8(k.value));
        EXPECT_EQ(d->addCondition(), k.refusal.isEmpty());
        if (k.refusal.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(rows.size(), before + 1);
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages.first().text, k.refusal);
            EXPECT_EQ(messages.first().title, QStringLiteral("提示"));
            EXPECT_EQ(rows.size(), before);
        }
    }
    // No operator chosen.
    d->selectField(0);
    // Selecting a field presets an operator, so it has to be removed by hand to reach this
    // refusal.
    d->cmbOperator->setCurrentIndex(-1);
    d->edtValue->setText(QStringLiteral("x"));
    messages.clear();
    EXPECT_FALSE(d->addCondition());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("请选择比较符！ ")});
}

TEST_F(FilterDialog, OkGivesABoundConditionAndCancelKeepsTheRows)
{
    // The second name contains both a quote and a percent sign, which must reach the comparison as
    // plain characters.
    conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, Memo) VALUES "
                               "('01000001', 'A1', '总仓', 'x'), ('01000002', 'B1', 'O''Brien 100%', 'y'), "
                               "('01000003', 'C1', '门店', NULL)"));
    auto d = dialog({field("StoreName", "仓库名称", 1, 1), field("StoreCode", "仓库编号", 1, 1, true)});
    d->selectField(0);
    d->edtValue->setText(QStringLiteral("'Brien 100%"));
    ASSERT_TRUE(d->addCondition());
    // The mandatory field is missing: named by its FieldsName, the dialog stays.
    EXPECT_FALSE(d->confirm());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("查询条件 [StoreCode] 为必须添加的条件！\n请将它添加到查询条件中。")});
    // A refused confirm leaves the flag false, so a caller reading it does not mistake the attempt
    // for an OK.
    EXPECT_FALSE(d->blnIsOK);
    d->selectField(1);
    d->cmbOperator->setCurrentText(QStringLiteral("等于"));
    // The name condition finds B1 and the code condition finds C1. No store meets both, so the two
    // results depend on the "or".
    d->suiComboBox1->setCurrentText(QStringLiteral("或者"));
    d->edtValue->setText(QStringLiteral("c1"));
    ASSERT_TRUE(d->addCondition());
    ASSERT_TRUE(d->confirm());
    EXPECT_TRUE(d->blnIsOK);
    // The result still begins with its joiner, ready to be appended to another condition; it is
    // stripped here to stand alone after WHERE.
    const QueryCondition c = stripLeadingJoiner(d->result());
    // Quotes and wildcards of the typed value match literally; codes ignore case.
    EXPECT_EQ(storeCodes(c), (QStringList{"B1", "C1"}));
    EXPECT_EQ(d->strFilterExplain, QStringLiteral("【仓库名称 包含 'Brien 100%】 或者【仓库编号 等于 c1】 "));
    EXPECT_EQ(d->strFilterString, d->result().sql);

    // Cancel after adding a row: the rows stay with the caller, no condition.
    auto again = dialog({field("StoreName", "仓库名称", 1, 1)});
    // The new dialog opens with the two rows already in the shared list.
    EXPECT_EQ(again->grdCondition->model()->rowCount(), 2);
    again->selectField(0);
    again->edtValue->setText(QStringLiteral("门"));
    ASSERT_TRUE(again->addCondition());
    // Cancelling discards the condition but does not undo the addition: two earlier rows plus the
    // new one make three.
    again->cancelDialog();
    EXPECT_FALSE(again->blnIsOK);
    EXPECT_TRUE(again->result().isEmpty());
    EXPECT_EQ(rows.size(), 3);
}

TEST_F(FilterDialog, DeleteAndClearRemoveRows)
{
    auto d = dialog({field("StoreName", "仓库名称", 1, 1)});
    d->selectField(0);
    // The selected field and operator remain in place after an addition, so further values can be
    // added without selecting again.
    for (const char *v : {"a", "b", "c"}) {
        d->edtValue->setText(QString::fromLatin1(v));
        ASSERT_TRUE(d->addCondition());
    }
    // Deletion acts on the grid's current row. Picking the middle one shows that the rows on
    // either side survive in order.
    d->grdCondition->setCurrentIndex(d->grdCondition->model()->index(1, 0));
    d->suibtDelete->click();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).CValue, QStringLiteral("a"));
    EXPECT_EQ(rows.at(1).CValue, QStringLiteral("c"));
    d->suibtClear->click();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(d->grdCondition->model()->rowCount(), 0);
}

TEST_F(FilterDialog, DateRangeOfOneDayCoversTheWholeDay)
{
    // Two entries mark the first and last second of 3 May and the third is midnight of 4 May, the
    // first moment that must stay out.
    conn().exec(QStringLiteral("INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent) VALUES "
                               "('u', :a, 'c', 'early'), ('u', :b, 'c', 'late'), ('u', :c, 'c', 'next day')"),
                {{"a", QDateTime(QDate(2024, 5, 3), QTime(0, 0, 1))},
                 {"b", QDateTime(QDate(2024, 5, 3), QTime(23, 59, 59))},
                 {"c", QDateTime(QDate(2024, 5, 4), QTime(0, 0, 0))}});
    auto d = dialog({field("ActionDate", "日期", 3, 2)});
    d->selectField(0);
    d->dteStart->setDate(QDate(2024, 5, 3));
    d->dteEnd->setDate(QDate(2024, 5, 3));
    ASSERT_TRUE(d->addCondition());
    EXPECT_EQ(rows.last().CValue, QStringLiteral("2024-05-03至2024-05-03"));
    ASSERT_TRUE(d->confirm());
    const QueryCondition c = stripLeadingJoiner(d->result());
    // The user filter confines the query to the entries inserted above, whatever else the log
    // table holds.
    QSqlQuery q = conn().exec(QStringLiteral("SELECT ActionContent FROM XTUserLog WHERE UserNo = 'u' AND ") + c.sql
                                  + QStringLiteral(" ORDER BY ActionContent"),
                              c.params);
    QStringList got;
    while (q.next())
        got << q.value(0).toString();
    // With both ends set to 3 May, 23:59:59 is still inside. An end bound taken as midnight of
    // that day would lose both entries.
    EXPECT_EQ(got, (QStringList{"early", "late"}));
    EXPECT_EQ(d->strFilterExplain, QStringLiteral("【时间段：2024-05-03至2024-05-03】 "));
}
