#include "platform/report/ReportExpression.h"

#include "platform/core/NumberFormat.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportExpressionParser.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutex>

#include <cmath>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::Report", text);
}

struct GlobalFunctions
{
    QMutex mutex;
    QHash<QString, ReportFunction> functions;
};

GlobalFunctions &globalFunctions()
{
    static GlobalFunctions g;
    return g;
}

} // namespace

void registerReportFunction(const QString &name, ReportFunction function)
{
    GlobalFunctions &g = globalFunctions();
    QMutexLocker lock(&g.mutex);
    g.functions.insert(name.toLower(), std::move(function));
}

void unregisterReportFunction(const QString &name)
{
    GlobalFunctions &g = globalFunctions();
    QMutexLocker lock(&g.mutex);
    g.functions.remove(name.toLower());
}

// ---------------------------------------------------------------------------
// Values

namespace {

// Booleans count as numbers in expressions (true = 1).
bool isNumberType(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool || isNumericType(v);
}

bool isTextType(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

bool isDateType(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime;
}

// Number of a value as an exact amount; null and empty text read as 0,
// other text must parse. A double (a rate column) counts with the four
// places of its shortest text.
bool toNumber(const QVariant &v, Decimal *out)
{
    if (v.isNull()) {
        *out = Decimal();
        return true;
    }
    if (isNumberType(v) || isTextType(v)) {
        if (isTextType(v) && v.toString().trimmed().isEmpty()) {
            *out = Decimal();
            return true;
        }
        bool ok = false;
        *out = Decimal::fromVariant(v, &ok);
        return ok;
    }
    return false;
}

Decimal number(const QVariant &v)
{
    Decimal d;
    if (!toNumber(v, &d))
        throw ReportError(tr("无法把“%1”当作数值").arg(reportValueText(v).left(60)));
    return d;
}

// Runs decimal arithmetic, turning an overflow or a division by zero into a
// report error.
template <typename Fn>
QVariant arithmetic(Fn fn)
{
    try {
        return fn().toVariant();
    } catch (const DecimalError &e) {
        throw ReportError(e.message());
    }
}

QDateTime toDateTime(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
    default: break;
    }
    if (isTextType(v)) {
        const QString s = v.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                dt = d.startOfDay();
        }
        return dt;
    }
    return {};
}

bool truth(const QVariant &v)
{
    if (v.isNull())
        return false;
    if (isNumberType(v))
        return v.typeId() == qMetaTypeId<Decimal>() ? !v.value<Decimal>().isZero() : v.toDouble() != 0;
    return v.toBool();
}

int compareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() && b.isNull())
        return 0;
    const bool numA = isNumberType(a), numB = isNumberType(b);
    if (numA || numB) {
        Decimal x, y;
        if (toNumber(a, &x) && toNumber(b, &y))
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDateType(a) || isDateType(b)) {
        const QDateTime x = a.isNull() ? QDateTime() : toDateTime(a);
        const QDateTime y = b.isNull() ? QDateTime() : toDateTime(b);
        if ((x.isValid() || a.isNull()) && (y.isValid() || b.isNull())) {
            if (!x.isValid() || !y.isValid())
                return x.isValid() ? 1 : (y.isValid() ? -1 : 0);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    const int c = reportValueText(a).compare(reportValueText(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QVariant addValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull())
        return b.isNull() ? QVariant() : b;
    if (b.isNull())
        return a;
    const bool numA = isNumberType(a), numB = isNumberType(b);
    if (numA && numB)
        return arithmetic([&] { return number(a) + number(b); });
    if (numA != numB) {
        Decimal x, y;
        if (toNumber(a, &x) && toNumber(b, &y))
            return arithmetic([&] { return x + y; });
    }
    return QVariant(reportValueText(a) + reportValueText(b));
}

} // namespace

QString reportValueText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumberText(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return datavalue::dateTimeText(v.toDateTime());
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        if (v.typeId() == qMetaTypeId<Decimal>())
            return v.value<Decimal>().toString();
        return v.toString();
    }
}

// ---------------------------------------------------------------------------
// Formats

QString reportFormatFloat(const QString &format, const Decimal &value)
{
    return formatNumber(value, format);
}

QString reportFormatDateTime(const QString &format, const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    QLocale locale;
    QString out;
    bool lastWasHour = false;
    const int n = int(format.size());
    auto run = [&](int i) {
        int j = i;
        while (j < n && format[j].toLower() == format[i].toLower())
            ++j;
        return j - i;
    };
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && format[j] != c)
                out += format[j++];
            i = j + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const int len = run(i);
        if (lc == QLatin1Char('y')) {
            out += len <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                            : QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            if (lastWasHour && len <= 2) {
                out += len == 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0'))
                                : QString::number(t.minute());
            } else if (len >= 4) {
                out += locale.monthName(d.month(), QLocale::LongFormat);
            } else if (len == 3) {
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += len == 2 ? QString::number(d.month()).rightJustified(2, QLatin1Char('0'))
                                : QString::number(d.month());
            }
            lastWasHour = false;
        } else if (lc == QLatin1Char('d')) {
            if (len >= 4)
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (len == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += len == 2 ? QString::number(d.day()).rightJustified(2, QLatin1Char('0')) : QString::number(d.day());
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += len >= 2 ? QString::number(t.hour()).rightJustified(2, QLatin1Char('0')) : QString::number(t.hour());
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += len >= 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0')) : QString::number(t.minute());
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += len >= 2 ? QString::number(t.second()).rightJustified(2, QLatin1Char('0')) : QString::number(t.second());
            lastWasHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += len >= 3 ? QString::number(t.msec()).rightJustified(3, QLatin1Char('0')) : QString::number(t.msec());
            lastWasHour = false;
        } else {
            out += format.mid(i, len);
            i += len;
            continue; // separators keep "hh:mm" reading m as minutes
        }
        i += len;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Aggregates

void AggregateSlot::reset()
{
    sum = 0;
    count = 0;
    extreme = QVariant();
}

void AggregateSlot::add(const QVariant &value)
{
    if (value.isNull())
        return;
    switch (kind) {
    case AggregateKind::Sum:
    case AggregateKind::Avg:
        try {
            sum += number(value);
        } catch (const DecimalError &e) {
            throw ReportError(e.message());
        }
        ++count;
        break;
    case AggregateKind::Count:
        ++count;
        break;
    case AggregateKind::Min:
        if (extreme.isNull() || compareValues(value, extreme) < 0)
            extreme = value;
        ++count;
        break;
    case AggregateKind::Max:
        if (extreme.isNull() || compareValues(value, extreme) > 0)
            extreme = value;
        ++count;
        break;
    }
}

QVariant AggregateSlot::result() const
{
    switch (kind) {
    case AggregateKind::Sum: return sum.toVariant();
    case AggregateKind::Count: return qlonglong(count);
    case AggregateKind::Avg: return count ? (sum / Decimal(count)).toVariant() : Decimal().toVariant();
    case AggregateKind::Min:
    case AggregateKind::Max: return extreme;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Environment

ExpressionEnvironment::ExpressionEnvironment() = default;

int ExpressionEnvironment::addSource(const QString &name, const ReportDataSource *source)
{
    SourceEntry e;
    e.name = name;
    e.source = source;
    const QStringList fields = source ? source->fieldNames() : QStringList();
    for (int i = 0; i < fields.size(); ++i) {
        const QString key = fields[i].toLower();
        if (!e.columns.contains(key))
            e.columns.insert(key, i);
    }
    m_sources.push_back(std::move(e));
    return int(m_sources.size()) - 1;
}

int ExpressionEnvironment::sourceIndex(const QString &name) const
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int ExpressionEnvironment::columnIndex(int source, const QString &field) const
{
    if (source < 0 || source >= int(m_sources.size()))
        return -1;
    return m_sources[size_t(source)].columns.value(field.toLower(), -1);
}

void ExpressionEnvironment::declareVariable(const QString &name)
{
    const QString key = name.toLower();
    if (m_variableIndex.contains(key))
        return;
    m_variableIndex.insert(key, int(m_variableNames.size()));
    m_variableNames << name;
    m_variableValues.emplace_back();
}

void ExpressionEnvironment::setVariable(const QString &name, const QVariant &value)
{
    declareVariable(name);
    m_variableValues[size_t(m_variableIndex.value(name.toLower()))] = value;
}

int ExpressionEnvironment::variableIndex(const QString &name) const
{
    return m_variableIndex.value(name.toLower(), -1);
}

void ExpressionEnvironment::registerFunction(const QString &name, ReportFunction function)
{
    m_functions.insert(name.toLower(), std::move(function));
}

ReportFunction ExpressionEnvironment::function(const QString &name) const
{
    const QString key = name.toLower();
    auto it = m_functions.constFind(key);
    if (it != m_functions.constEnd())
        return *it;
    GlobalFunctions &g = globalFunctions();
    QMutexLocker lock(&g.mutex);
    return g.functions.value(key);
}

using exprdetail::Node;
using exprdetail::Op;
using exprdetail::ParseError;

// ---------------------------------------------------------------------------
// Evaluation

CompiledExpression::CompiledExpression() = default;
CompiledExpression::~CompiledExpression() = default;
CompiledExpression::CompiledExpression(CompiledExpression &&) noexcept = default;
CompiledExpression &CompiledExpression::operator=(CompiledExpression &&) noexcept = default;

bool CompiledExpression::compile(const QString &text, ExpressionEnvironment &env, QString *error)
{
    m_root.reset();
    m_usesTotalPages = false;
    const size_t aggregatesBefore = env.aggregates.size();
    try {
        if (text.trimmed().isEmpty())
            throw ParseError{tr("表达式为空")};
        if (text.size() > 20000)
            throw ParseError{tr("表达式过长")};
        m_root = exprdetail::parseExpression(text, env, &m_usesTotalPages);
        m_constant = m_root->constant;
        return true;
    } catch (const ParseError &e) {
        env.aggregates.resize(aggregatesBefore);
        if (error)
            *error = e.message;
        return false;
    }
}

QVariant CompiledExpression::evaluate(const ExpressionEnvironment &env) const
{
    if (!m_root)
        return {};
    return evaluateNode(m_root.get(), env);
}

QVariant CompiledExpression::evaluateNode(const Node *n, const ExpressionEnvironment &env)
{
    auto kid = [&](size_t i) { return evaluateNode(n->kids[i].get(), env); };
    switch (n->op) {
    case Op::Const: return n->value;
    case Op::Field: return env.fieldValue(n->a, n->b);
    case Op::Variable: return env.variable(n->a);
    case Op::Page: return qlonglong(env.pageNumber);
    case Op::TotalPages: return qlonglong(env.totalPages);
    case Op::Line: return qlonglong(env.lineNumber);
    case Op::Date: return env.now.date();
    case Op::Time: return env.now.time();
    case Op::Neg: return (-number(kid(0))).toVariant();
    case Op::Not: return !truth(kid(0));
    case Op::Add: return addValues(kid(0), kid(1));
    case Op::Sub: return arithmetic([&] { return number(kid(0)) - number(kid(1)); });
    case Op::Mul: return arithmetic([&] { return number(kid(0)) * number(kid(1)); });
    case Op::Div: {
        const Decimal x = number(kid(0));
        const Decimal y = number(kid(1));
        if (y.isZero())
            throw ReportError(tr("除数为零"));
        return arithmetic([&] { return x / y; });
    }
    case Op::Eq: return compareValues(kid(0), kid(1)) == 0;
    case Op::Ne: return compareValues(kid(0), kid(1)) != 0;
    case Op::Lt: return compareValues(kid(0), kid(1)) < 0;
    case Op::Le: return compareValues(kid(0), kid(1)) <= 0;
    case Op::Gt: return compareValues(kid(0), kid(1)) > 0;
    case Op::Ge: return compareValues(kid(0), kid(1)) >= 0;
    case Op::And: return truth(kid(0)) && truth(kid(1));
    case Op::Or: return truth(kid(0)) || truth(kid(1));
    case Op::If: return truth(kid(0)) ? kid(1) : kid(2);
    case Op::FormatFloat: return reportFormatFloat(reportValueText(kid(0)), number(kid(1)));
    case Op::FormatDateTime: {
        const QVariant v = kid(1);
        if (v.isNull())
            return QString();
        const QDateTime dt = toDateTime(v);
        if (!dt.isValid())
            throw ReportError(tr("无法把“%1”当作日期").arg(reportValueText(v).left(60)));
        return reportFormatDateTime(reportValueText(kid(0)), dt);
    }
    case Op::Aggregate: return env.aggregates[size_t(n->a)].result();
    case Op::Call: {
        QVariantList args;
        args.reserve(qsizetype(n->kids.size()));
        for (size_t i = 0; i < n->kids.size(); ++i)
            args << kid(i);
        try {
            return n->function(args);
        } catch (const ReportError &) {
            throw;
        } catch (const std::exception &e) {
            throw ReportError(tr("函数 %1 出错：%2").arg(n->name, QString::fromLocal8Bit(e.what())));
        }
    }
    }
    return {};
}

// ---------------------------------------------------------------------------
// Texts

QList<TextPart> splitReportText(const QString &text)
{
    QList<TextPart> parts;
    QString literal;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // Find the matching ']' (brackets nest; quoted text is skipped).
        int depth = 0;
        int j = i;
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if ((c == QLatin1Char('\'') || c == QLatin1Char('"')) && depth > 0)
                quote = c;
            else if (c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(']') && --depth == 0)
                break;
        }
        if (j >= n) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty()) {
            parts.append({false, literal});
            literal.clear();
        }
        parts.append({true, text.mid(i + 1, j - i - 1)});
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.append({false, literal});
    return parts;
}

bool CompiledText::compile(const QString &text, ExpressionEnvironment &env, QString *error)
{
    m_segments.clear();
    m_constant = true;
    m_usesTotalPages = false;
    m_constantText.clear();
    for (const TextPart &part : splitReportText(text)) {
        Segment seg;
        if (!part.isExpression) {
            seg.literal = part.text;
        } else {
            auto expr = std::make_shared<CompiledExpression>();
            QString message;
            bool compiled = expr->compile(part.text, env, &message);
            if (!compiled && part.text.contains(QLatin1Char(' '))) {
                // A name with blanks ("Tab title 1") is a reference, not an expression.
                QString ignored;
                compiled = expr->compile(QLatin1Char('[') + part.text + QLatin1Char(']'), env, &ignored);
            }
            if (!compiled) {
                if (error)
                    *error = tr("表达式“%1”有错误：%2").arg(part.text.left(200), message);
                return false;
            }
            m_usesTotalPages = m_usesTotalPages || expr->usesTotalPages();
            if (expr->isConstant()) {
                try {
                    seg.literal = reportValueText(expr->evaluate(env));
                } catch (const ReportError &) {
                    seg.expression = expr;
                }
            } else {
                seg.expression = expr;
            }
        }
        if (seg.expression)
            m_constant = false;
        // Merge neighbouring literals.
        if (!seg.expression && !m_segments.empty() && !m_segments.back().expression)
            m_segments.back().literal += seg.literal;
        else
            m_segments.push_back(std::move(seg));
    }
    if (m_constant)
        m_constantText = m_segments.empty() ? QString() : m_segments.front().literal;
    return true;
}

QString CompiledText::evaluate(const ExpressionEnvironment &env) const
{
    if (m_constant)
        return m_constantText;
    if (m_segments.size() == 1 && m_segments.front().expression)
        return reportValueText(m_segments.front().expression->evaluate(env));
    QString out;
    for (const Segment &s : m_segments)
        out += s.expression ? reportValueText(s.expression->evaluate(env)) : s.literal;
    return out;
}

QVariant evaluateReportExpression(const QString &text, ExpressionEnvironment &env, QString *error)
{
    const int last = env.sourceCount() - 1;
    auto previous = env.aggregateSource;
    env.aggregateSource = [last](const QString &) { return last; };
    const size_t firstSlot = env.aggregates.size();
    CompiledExpression expr;
    const bool ok = expr.compile(text, env, error);
    env.aggregateSource = previous;
    if (!ok)
        return {};
    try {
        if (env.aggregates.size() > firstSlot && last >= 0) {
            const int saved = env.currentRow(last);
            const int rows = env.source(last) ? env.source(last)->rowCount() : 0;
            for (size_t s = firstSlot; s < env.aggregates.size(); ++s)
                env.aggregates[s].reset();
            for (int r = 0; r < rows; ++r) {
                env.setCurrentRow(last, r);
                for (size_t s = firstSlot; s < env.aggregates.size(); ++s) {
                    AggregateSlot &slot = env.aggregates[s];
                    slot.add(slot.argument ? CompiledExpression::evaluateNode(slot.argument, env) : QVariant(1));
                }
            }
            env.setCurrentRow(last, saved);
        }
        return expr.evaluate(env);
    } catch (const ReportError &e) {
        if (error)
            *error = e.message();
        return {};
    }
}

} // namespace tolvex
