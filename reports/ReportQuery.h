#pragma once

#include "foundation/filters/FilterCondition.h"
#include "reports/ReportDefinition.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvex {

class Connection;
class DataSet;
class Dialect;

// The text of one panel control as the operator left it.
struct PanelValue
{
    PanelField field;
    QString text;
};

// Panel controls to condition rows (in panel order). A type edit (picker 8, 9
// or 10) filters by the picked type's code with a prefix match, whatever its
// tag says; `typeCodes` maps the picker number to the picked code. The two
// dates of one column fill one period row; a date text that is no date adds
// nothing.
QList<FilterRow> BuildSimpleFilter(const QList<PanelValue> &values, const QHash<int, QString> &typeCodes = {});

// The first numeric row whose value is no number: the message naming its
// field; empty when every number row holds a number.
QString checkNumericRows(const QList<FilterRow> &rows);

// A period over a column, both days included, values bound.
QueryCondition periodCondition(const Dialect &dialect, const QString &field, const QDate &first, const QDate &last,
                               const QString &paramPrefix);

// The period shortcuts of the tool bar.
enum class PeriodShortcut { Today, ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear, LastYear };
struct PeriodRange
{
    QDate first;
    QDate last;
    QString explain;
};
PeriodRange periodRange(PeriodShortcut shortcut, const QDate &today);
QString periodMenuText(PeriodShortcut shortcut);
const QList<PeriodShortcut> &periodShortcuts();

// (fixed) AND (user) AND (drill key): each non-empty part in parentheses, the
// values of all parts in one map (their names are distinct by prefix). An
// empty result is "1=1".
QueryCondition assembleCondition(const QString &fixed, const QueryCondition &user,
                                 const QueryCondition &drill = {});

// The drill hand-over of a summary row: the summary's user condition and one
// equality per key with the row's value bound.
QueryCondition drillCondition(const QueryCondition &summaryUser, const QList<DrillKey> &keys,
                              const QVariantMap &rowValues);

// The hand-over waiting for the next detail report: taken (read and cleared)
// by the detail's query, whether or not the query then succeeds.
struct DrillHandOver
{
    QueryCondition condition;
    QString explain;
    bool pending = false;
};
void setPendingDrill(const QueryCondition &condition, const QString &explain);
DrillHandOver takePendingDrill();

// Whether the operator of a session may see cost columns.
bool canViewCost(Connection &conn);
// Empties the cost columns of every row of an open set (no change is logged),
// so that neither the grid, its footer, printing nor export can show them.
void withholdCostColumns(DataSet &rows, const QStringList &columns);

// The first day of a month edit's month ("yyyy-MM"); invalid when it is none.
QDate monthOfText(const QString &text);

// The values of a window's named parameters from its panel. Returns the
// message to show instead ("请选择开始日期和结束日期！") when the window checks
// its period and a date is missing.
QString namedParameters(const ReportDefinition &definition, const QList<PanelValue> &values,
                        const QHash<int, QString> &typeCodes, QVariantMap &params);

// Recomputes a running balance over the rows of an open set in their order;
// nothing is written to the database and the set has no pending change.
void applyRunningBalance(DataSet &rows, const RunningBalance &balance);

// The bill window class of a bill-kind name; empty for an unknown kind.
QString billClassOfKind(const QString &kindName);
const QStringList &billKindNames();
// A bill kind stored under its Chinese name as the edition's statements show
// it (the English edition's statements show the kinds in English).
QString billKindShown(const QString &chineseName);

// The bill class of a row of a window with its own movement kinds: the first
// kind of the table equal to the trimmed kind; empty when none is.
QString billClassOfRow(const ReportDefinition &definition, const QString &kind);

// The report's statement with its condition in the one "%s".
QString reportStatement(const QString &sql, const QueryCondition &condition);

// The state of one report window's query, without widgets: the fixed and
// user conditions, the explanation, and the condition the next opening runs.
class ReportQuery
{
public:
    explicit ReportQuery(const ReportDefinition &definition) : m_def(definition) {}

    const ReportDefinition &definition() const { return m_def; }
    void setSql(const QString &sql) { m_sql = sql; }
    const QString &sql() const { return m_sql; }

    // The default period of the window (the month of `today`).
    void setDefaultPeriod(const Dialect &dialect, const QDate &today);

    const QueryCondition &user() const { return m_user; }
    const QString &explain() const { return m_explain; }
    const QueryCondition &current() const { return m_current; }

    // At opening: (fixed) AND (user).
    QueryCondition openingCondition();
    // The query button: the panel's rows become the user condition; a
    // waiting drill hand-over adds its condition in place of the user's.
    // Returns false (with `error`) when a number field holds no number.
    bool applyPanel(const Dialect &dialect, const QList<FilterRow> &rows, QString *error = nullptr);
    // The advanced filter's condition (leading joiner removed).
    void applyAdvanced(const QueryCondition &condition);
    // A period shortcut in advanced mode: the user condition stays in force,
    // the period over each date field is added. False when there is no field.
    bool applyPeriod(const Dialect &dialect, const QStringList &dateFields, const PeriodRange &range);
    // A statement with named parameters: the values and the explanation.
    void applyNamedParameters(const QVariantMap &params, const QString &explain);

    // The statement for the current condition.
    QString statement() const { return reportStatement(m_sql, m_current); }

private:
    ReportDefinition m_def;
    QString m_sql;
    QueryCondition m_user;
    QString m_explain;
    QueryCondition m_current;
};

} // namespace tolvex
