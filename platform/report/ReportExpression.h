#pragma once

#include "platform/core/Decimal.h"
#include "platform/core/Error.h"
#include "platform/report/ReportDataSource.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tolvex {

// The expression language of report templates.
//
//   [Master.GoodsName]  [GoodsName]  GoodsName  Master.GoodsName   fields
//   [操作员]                                                        variables
//   12  3.5  'text'  "text"                                         constants
//   + - * /   = <> != < <= > >=   and or not   ( )
//   IF(cond, a, b)
//   SUM(x) COUNT() COUNT(x) AVG(x) MIN(x) MAX(x)    (optional 2nd argument:
//                                 the name of the data band to accumulate over)
//   FormatFloat('#,##0.00', x)  FormatDateTime('yyyy-mm-dd', d)
//   PAGE#  TOTALPAGES  LINE#  DATE  TIME
//   any function registered with registerReportFunction (e.g. ChangeToCh)
//
// Names of functions, keywords, sources, fields and variables ignore case.
// An unqualified name is looked up in the fields of the band's own source,
// then in the other sources, then among the variables, and last among the
// built-in values (so DATE() forces the built-in when a field is called Date).

// Raised while evaluating; the engine adds the object's name.
class ReportError : public Error
{
public:
    explicit ReportError(const QString &message) : Error(ErrorKind::Report, message) {}
};

using ReportFunction = std::function<QVariant(const QVariantList &args)>;

// Functions every report can call (the application registers ChangeToCh at
// start-up). A function reports a failure by throwing ReportError.
void registerReportFunction(const QString &name, ReportFunction function);
void unregisterReportFunction(const QString &name);

enum class AggregateKind { Sum, Count, Avg, Min, Max };

namespace exprdetail {
struct Node;
}

// One SUM/COUNT/AVG/MIN/MAX call found while compiling. The engine decides
// which data band feeds it and when it restarts.
struct AggregateSlot
{
    AggregateKind kind = AggregateKind::Sum;
    const exprdetail::Node *argument = nullptr; // null for COUNT()
    QString bandName;                          // explicit band, else empty
    int ownerBand = -1;                        // band of the object using it
    Decimal sum;
    qint64 count = 0;
    QVariant extreme;

    void reset();
    void add(const QVariant &value);
    QVariant result() const;
};

// Everything an expression can see: data sources and their current rows,
// variables, functions, page counters and aggregate accumulators.
class ExpressionEnvironment
{
public:
    ExpressionEnvironment();

    int addSource(const QString &name, const ReportDataSource *source);
    int sourceCount() const { return int(m_sources.size()); }
    int sourceIndex(const QString &name) const;
    QString sourceName(int index) const { return m_sources[size_t(index)].name; }
    const ReportDataSource *source(int index) const { return m_sources[size_t(index)].source; }
    // Column of a field in a source, -1 when the source has no such field.
    int columnIndex(int source, const QString &field) const;
    void setCurrentRow(int source, int row) { m_sources[size_t(source)].row = row; }
    int currentRow(int source) const { return m_sources[size_t(source)].row; }
    // Sources searched first for unqualified names (the band's own source).
    void setPreferredSource(int source) { m_preferredSource = source; }
    int preferredSource() const { return m_preferredSource; }
    // While compiling an aggregate: the source whose fields its argument
    // names first, given the band named in its second argument (empty: the
    // default band). Returns -1 for none, -2 for an unknown band.
    std::function<int(const QString &bandName)> aggregateSource;

    void declareVariable(const QString &name);
    void setVariable(const QString &name, const QVariant &value);
    int variableIndex(const QString &name) const;
    const QVariant &variable(int index) const { return m_variableValues[size_t(index)]; }
    QStringList variableNames() const { return m_variableNames; }

    void registerFunction(const QString &name, ReportFunction function);
    ReportFunction function(const QString &name) const;

    int pageNumber = 1;
    int totalPages = 1;
    int lineNumber = 0;
    QDateTime now = QDateTime::currentDateTime();

    std::vector<AggregateSlot> aggregates;
    int aggregateOwnerBand = -1; // stamped on slots made while compiling

    QVariant fieldValue(int source, int column) const
    {
        const SourceEntry &s = m_sources[size_t(source)];
        return s.source->value(s.row, column);
    }

private:
    friend class CompiledExpression;
    struct SourceEntry
    {
        QString name;
        const ReportDataSource *source = nullptr;
        QHash<QString, int> columns; // lower-case name -> column
        int row = 0;
    };
    std::vector<SourceEntry> m_sources;
    int m_preferredSource = -1;
    QStringList m_variableNames;
    std::vector<QVariant> m_variableValues;
    QHash<QString, int> m_variableIndex;
    QHash<QString, ReportFunction> m_functions;
};

// A parsed and bound expression. Compiling resolves every name once, so
// evaluating a row does no look-ups by name.
class CompiledExpression
{
public:
    CompiledExpression();
    ~CompiledExpression();
    CompiledExpression(CompiledExpression &&) noexcept;
    CompiledExpression &operator=(CompiledExpression &&) noexcept;

    // Returns false with a translated message for syntax errors and unknown
    // names or functions.
    bool compile(const QString &text, ExpressionEnvironment &env, QString *error);
    // Throws ReportError (e.g. division by zero, a bad format).
    QVariant evaluate(const ExpressionEnvironment &env) const;

    bool isValid() const { return bool(m_root); }
    bool usesTotalPages() const { return m_usesTotalPages; }
    bool isConstant() const { return m_constant; }

    static QVariant evaluateNode(const exprdetail::Node *node, const ExpressionEnvironment &env);

private:
    std::unique_ptr<exprdetail::Node> m_root;
    bool m_usesTotalPages = false;
    bool m_constant = false;
};

// Text with embedded [expression] parts, e.g. "合计：[SUM([Amount])]".
// Brackets nest; a '[' without its ']' prints as it stands.
class CompiledText
{
public:
    bool compile(const QString &text, ExpressionEnvironment &env, QString *error);
    QString evaluate(const ExpressionEnvironment &env) const;
    bool isConstant() const { return m_constant; }
    bool usesTotalPages() const { return m_usesTotalPages; }
    const QString &constantText() const { return m_constantText; }

private:
    struct Segment
    {
        QString literal;
        std::shared_ptr<CompiledExpression> expression;
    };
    std::vector<Segment> m_segments;
    QString m_constantText;
    bool m_constant = true;
    bool m_usesTotalPages = false;
};

// Splits a text into literal and [expression] parts (bracket contents
// without the outer brackets). Exposed for the designer.
struct TextPart
{
    bool isExpression = false;
    QString text;
};
QList<TextPart> splitReportText(const QString &text);

// How a value prints: numbers without trailing zeros, dates ISO.
QString reportValueText(const QVariant &value);
// FormatFloat: the suite's number pattern ('0', '#', '.', ',', quoted
// literals, up to three sections "positive;negative;zero"), rounding half
// away from zero; see formatNumber.
QString reportFormatFloat(const QString &format, const Decimal &value);
// Delphi-style date format: yyyy yy mmmm mmm mm m dddd ddd dd d hh h nn n
// ss s zzz am/pm, quoted literals; m after h means minutes.
QString reportFormatDateTime(const QString &format, const QDateTime &value);

// Compiles and evaluates one expression against an environment. Aggregates
// are accumulated over every row of the source added last, as a report
// summary would. Returns an invalid QVariant and sets *error on failure.
QVariant evaluateReportExpression(const QString &text, ExpressionEnvironment &env, QString *error);

} // namespace tolvex
