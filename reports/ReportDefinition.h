#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tolvex {

// One control of a report's simple filter panel: the column it compares
// (`hint`), its caption in the explanation, the operator code (`tag`, 11..16
// numbers, 21..26 texts, 4 type codes, 31/32 period start/end) and its picker.
struct PanelField
{
    QString hint;
    QString caption;
    int tag = 21;
    int picker = 0;
    QStringList choices; // offered in a drop-down list
    bool hidden = false;   // kept for the explanation and drill copies, not shown
    bool checkBox = false; // a tick box: "1" when ticked, "0" otherwise; no condition
    bool month = false;    // a month "yyyy-MM", set to the server's month at creation; no condition
    bool isDate() const { return tag == 31 || tag == 32; }
};


// The panel field that stands for a bill's age in whole days, from OrderDate
// to the server's date.
inline constexpr const char *kOrderAgeDaysField = "OrderAgeDays";

// One equality a summary row hands to its detail report: `column` of the
// detail's statement equals the summary row's `rowField`.
struct DrillKey
{
    QString column;
    QString rowField;
    bool nullAsEmpty = false;
};

// A named parameter of a statement and where its value comes from: the panel
// edit of `hint` (and `tag` for dates), or a fixed value.
struct NamedParam
{
    // Number: null when the edit is empty; Month/MonthNext: the first day of the
    // month edit's month and of the month after it.
    enum class From { Date, DateNextDay, Text, TrimmedText, Empty, TypeCode, Check, Number, Month, MonthNext };
    QString name;
    From from = From::Text;
    QString hint;
    int tag = 0;
};

// A balance carried from row to row within groups of rows: a group's first
// row and its opening rows keep the balance the statement delivered; any
// other row's balance is the previous one plus `plus` minus `minus`.
struct RunningBalance
{
    QString groupField;
    QString typeField;
    QString openingType;
    QString balanceField;
    QStringList plus;
    QStringList minus;
    bool isSet() const { return !balanceField.isEmpty(); }
};

// A report window is one of these: the report window reads everything it
// does from its definition.
struct ReportDefinition
{
    QString className;        // e.g. "TfrmQryJHOrderDetail"; the form name drops the "T"
    QString caption;
    QString sqlKey;
    bool hidesPeriodMenu = false;
    bool hidesRefresh = false;
    bool sortsByColumnTitle = true; // false: rows keep the statement's order           // XTSqlData key of the statement
    QString periodField = QStringLiteral("OrderDate"); // empty: no default period
    QString fixedCondition;   // program text, no user values
    QStringList sumFields;    // first: label column "合计"; then summed columns
    int viewType = 0;         // 1 summary, 2 detail, 0 none
    QString drillTarget;      // detail report class (view 1) or bill class (view 2)
    QList<DrillKey> drillKeys;     // view 1
    QStringList copiedFields;      // panel hints copied into the detail (dates too, unless told not)
    bool drillCopiesDates = true;
    QString kindColumn;       // rows of many bill kinds: column naming the kind
    QString orderNoColumn = QStringLiteral("OrderNo");
    QList<PanelField> panel;  // period dates first when periodField is set
    QStringList costColumns;  // withheld from operators without "CostPriceView"
    RunningBalance balance;   // rows ordered by the statement; re-sorting off
    // Statements with named parameters instead of the "%s" condition: they run
    // only from the query button, once the period check passes.
    QList<NamedParam> params;
    bool checksBothDates = false;
    bool checksMonth = false;
    // Bill window by the row's kind (`kindColumn`), where the kinds are the
    // window's own (ledger movement kinds); empty: the bill-kind names.
    QList<QPair<QString, QString>> kindBills;
    // Summary row fields copied into the detail's panel edit of the same
    // meaning: (row field, detail edit hint).
    QList<QPair<QString, QString>> copiedRowFields;
    // A chart window: the column of the labels and the column of the values.
    QString chartLabel;
    QString chartValue;

    QString formName() const { return className.mid(1); }
};

// Every report window of the back office.
const QList<ReportDefinition> &reportDefinitions();
const ReportDefinition *findReportDefinition(const QString &className);

// The customer statistics and analyses, and the operator-message query.
QList<ReportDefinition> clientAndOfficeReports();

// The two period date fields every dated panel starts with.
QList<PanelField> periodPanel(const QString &field);

} // namespace tolvex
