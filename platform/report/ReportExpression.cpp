#include "platform/report/ReportExpression.h"

#include "platform/core/NumberFormat.h"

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
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

// ---------------------------------------------------------------------------
// Syntax tree and parser

namespace exprdetail {

enum class Op : quint8 {
    Const, Field, Variable, Page, TotalPages, Line, Date, Time,
    Neg, Not, Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge, And, Or,
    If, Call, Aggregate, FormatFloat, FormatDateTime,
};

struct Node
{
    Op op = Op::Const;
    QVariant value;
    int a = -1;
    int b = -1;
    bool constant = false;
    QString name;
    ReportFunction function;
    std::vector<std::unique_ptr<Node>> kids;
};

} // namespace exprdetail

using exprdetail::Node;
using exprdetail::Op;

namespace {

enum class Tok { Number, String, Ident, Ref, Op, LParen, RParen, Comma, Dot, End };

struct Token
{
    Tok type = Tok::End;
    QString text;
    Decimal number;
    int pos = 0;
};

struct ParseError
{
    QString message;
};

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit())
                        ++k;
                    j = k;
                }
            }
            t.type = Tok::Number;
            t.text = s.mid(i, j - i);
            const auto value = Decimal::parse(t.text);
            if (!value)
                throw ParseError{tr("数值“%1”无效").arg(t.text)};
            t.number = *value;
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) { // doubled quote
                        text += c;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s[j++];
            }
            if (!closed)
                throw ParseError{tr("字符串没有结束引号")};
            t.type = Tok::String;
            t.text = text;
            i = j;
        } else if (c == QLatin1Char('[')) {
            int depth = 0;
            int j = i;
            QChar quote;
            for (; j < n; ++j) {
                const QChar d = s[j];
                if (!quote.isNull()) {
                    if (d == quote)
                        quote = QChar();
                    continue;
                }
                if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
                    quote = d;
                else if (d == QLatin1Char('['))
                    ++depth;
                else if (d == QLatin1Char(']') && --depth == 0)
                    break;
            }
            if (j >= n)
                throw ParseError{tr("缺少“]”")};
            t.type = Tok::Ref;
            t.text = s.mid(i + 1, j - i - 1).trimmed();
            i = j + 1;
        } else if (identStart(c)) {
            int j = i + 1;
            while (j < n && identChar(s[j]))
                ++j;
            t.type = Tok::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('(')) {
            t.type = Tok::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.type = Tok::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.type = Tok::Comma;
            ++i;
        } else if (c == QLatin1Char('.')) {
            t.type = Tok::Dot;
            ++i;
        } else {
            static const char *const ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">", "+", "-", "*", "/"};
            bool found = false;
            for (const char *op : ops) {
                const QLatin1String o(op);
                if (QStringView(s).mid(i).startsWith(o)) {
                    t.type = Tok::Op;
                    t.text = o;
                    i += int(o.size());
                    found = true;
                    break;
                }
            }
            if (!found)
                throw ParseError{tr("不认识的字符“%1”").arg(c)};
        }
        out.push_back(t);
    }
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

bool isKeyword(const Token &t, const char *word)
{
    return t.type == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

constexpr int kMaxNesting = 100;

class Parser
{
public:
    Parser(const std::vector<Token> &tokens, ExpressionEnvironment &env, bool *usesTotalPages, int depth = 0)
        : m_t(tokens), m_env(env), m_usesTotalPages(usesTotalPages), m_depth(depth) {}

    std::unique_ptr<Node> parseAll()
    {
        auto node = parseOr();
        if (peek().type != Tok::End)
            throw ParseError{tr("第 %1 个字符处有多余的内容").arg(peek().pos + 1)};
        return node;
    }

private:
    // Bounds the recursion, so that a hostile template cannot exhaust the stack.
    struct DepthGuard
    {
        explicit DepthGuard(int &depth) : m_depth(depth)
        {
            if (++m_depth > kMaxNesting)
                throw ParseError{tr("表达式嵌套过深")};
        }
        ~DepthGuard() { --m_depth; }
        int &m_depth;
    };

    const Token &peek(int ahead = 0) const { return m_t[std::min(m_pos + ahead, int(m_t.size()) - 1)]; }
    const Token &take() { return m_t[std::min(m_pos++, int(m_t.size()) - 1)]; }

    void expect(Tok type, const QString &what)
    {
        if (peek().type != type)
            throw ParseError{tr("第 %1 个字符处缺少“%2”").arg(peek().pos + 1).arg(what)};
        take();
    }

    static std::unique_ptr<Node> make(Op op, std::unique_ptr<Node> a = {}, std::unique_ptr<Node> b = {})
    {
        auto n = std::make_unique<Node>();
        n->op = op;
        bool constant = true;
        if (a) {
            constant = constant && a->constant;
            n->kids.push_back(std::move(a));
        }
        if (b) {
            constant = constant && b->constant;
            n->kids.push_back(std::move(b));
        }
        n->constant = constant && op != Op::Page && op != Op::TotalPages && op != Op::Line && op != Op::Date
                      && op != Op::Time;
        return n;
    }

    static std::unique_ptr<Node> constant(const QVariant &v)
    {
        auto n = std::make_unique<Node>();
        n->op = Op::Const;
        n->value = v;
        n->constant = true;
        return n;
    }

    // Folds an operator whose operands are all constants.
    static std::unique_ptr<Node> fold(std::unique_ptr<Node> n, const ExpressionEnvironment &env)
    {
        if (!n->constant || n->op == Op::Const)
            return n;
        try {
            return constant(CompiledExpression::evaluateNode(n.get(), env));
        } catch (const ReportError &) {
            n->constant = false; // report the error when evaluated
            return n;
        }
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isKeyword(peek(), "or")) {
            take();
            left = fold(make(Op::Or, std::move(left), parseAnd()), m_env);
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isKeyword(peek(), "and")) {
            take();
            left = fold(make(Op::And, std::move(left), parseNot()), m_env);
        }
        return left;
    }

    std::unique_ptr<Node> parseNot()
    {
        DepthGuard guard(m_depth);
        if (isKeyword(peek(), "not")) {
            take();
            return fold(make(Op::Not, parseNot()), m_env);
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseComparison()
    {
        auto left = parseAdditive();
        if (peek().type == Tok::Op) {
            const QString op = peek().text;
            Op kind;
            if (op == QLatin1String("=")) kind = Op::Eq;
            else if (op == QLatin1String("<>") || op == QLatin1String("!=")) kind = Op::Ne;
            else if (op == QLatin1String("<")) kind = Op::Lt;
            else if (op == QLatin1String("<=")) kind = Op::Le;
            else if (op == QLatin1String(">")) kind = Op::Gt;
            else if (op == QLatin1String(">=")) kind = Op::Ge;
            else return left;
            take();
            left = fold(make(kind, std::move(left), parseAdditive()), m_env);
        }
        return left;
    }

    std::unique_ptr<Node> parseAdditive()
    {
        auto left = parseMultiplicative();
        while (peek().type == Tok::Op && (peek().text == QLatin1String("+") || peek().text == QLatin1String("-"))) {
            const Op kind = take().text == QLatin1String("+") ? Op::Add : Op::Sub;
            left = fold(make(kind, std::move(left), parseMultiplicative()), m_env);
        }
        return left;
    }

    std::unique_ptr<Node> parseMultiplicative()
    {
        auto left = parseUnary();
        while (peek().type == Tok::Op && (peek().text == QLatin1String("*") || peek().text == QLatin1String("/"))) {
            const Op kind = take().text == QLatin1String("*") ? Op::Mul : Op::Div;
            left = fold(make(kind, std::move(left), parseUnary()), m_env);
        }
        return left;
    }

    std::unique_ptr<Node> parseUnary()
    {
        DepthGuard guard(m_depth);
        if (peek().type == Tok::Op && peek().text == QLatin1String("-")) {
            take();
            return fold(make(Op::Neg, parseUnary()), m_env);
        }
        if (peek().type == Tok::Op && peek().text == QLatin1String("+")) {
            take();
            return parseUnary();
        }
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        DepthGuard guard(m_depth);
        const Token t = take();
        switch (t.type) {
        case Tok::Number:
            return constant(t.number.toVariant());
        case Tok::String:
            return constant(t.text);
        case Tok::LParen: {
            auto inner = parseOr();
            expect(Tok::RParen, QStringLiteral(")"));
            return inner;
        }
        case Tok::Ref:
            return parseReference(t.text);
        case Tok::Ident: {
            if (peek().type == Tok::LParen) {
                take();
                return parseCall(t.text);
            }
            QString name = t.text;
            if (peek().type == Tok::Dot && (peek(1).type == Tok::Ident || peek(1).type == Tok::String)) {
                take();
                const QString field = take().text;
                return resolveQualified(name, field);
            }
            return resolveName(name);
        }
        case Tok::End:
            throw ParseError{tr("表达式不完整")};
        default:
            throw ParseError{tr("第 %1 个字符处不应出现“%2”").arg(t.pos + 1).arg(t.text.isEmpty() ? tokenText(t) : t.text)};
        }
    }

    static QString tokenText(const Token &t)
    {
        switch (t.type) {
        case Tok::RParen: return QStringLiteral(")");
        case Tok::Comma: return QStringLiteral(",");
        case Tok::Dot: return QStringLiteral(".");
        default: return t.text;
        }
    }

    static QString unquote(QString s)
    {
        s = s.trimmed();
        if (s.size() >= 2 && (s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))))
            return s.mid(1, s.size() - 2);
        return s;
    }

    // [Source.Field], [Field], [Variable] or a bracketed expression.
    std::unique_ptr<Node> parseReference(const QString &text)
    {
        const int dot = text.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString src = unquote(text.left(dot));
            if (m_env.sourceIndex(src) >= 0)
                return resolveQualified(src, unquote(text.mid(dot + 1)));
        }
        const QString plain = unquote(text);
        if (auto n = tryResolveName(plain))
            return n;
        // Not a name: the brackets hold an expression, e.g. [[Qty] * 2].
        const auto tokens = tokenize(text);
        Parser inner(tokens, m_env, m_usesTotalPages, m_depth);
        try {
            return inner.parseAll();
        } catch (const ParseError &) {
            throw ParseError{tr("未知的字段或变量“%1”").arg(plain)};
        }
    }

    std::unique_ptr<Node> resolveQualified(const QString &sourceName, const QString &field)
    {
        const int src = m_env.sourceIndex(sourceName);
        if (src < 0)
            throw ParseError{tr("未知的数据源“%1”").arg(sourceName)};
        const int col = m_env.columnIndex(src, unquote(field));
        if (col < 0)
            throw ParseError{tr("数据源“%1”没有字段“%2”").arg(sourceName, unquote(field))};
        auto n = std::make_unique<Node>();
        n->op = Op::Field;
        n->a = src;
        n->b = col;
        return n;
    }

    std::unique_ptr<Node> resolveName(const QString &name)
    {
        if (auto n = tryResolveName(name))
            return n;
        throw ParseError{tr("未知的字段或变量“%1”").arg(name)};
    }

    std::unique_ptr<Node> tryResolveName(const QString &name)
    {
        auto field = [&](int src) -> std::unique_ptr<Node> {
            const int col = m_env.columnIndex(src, name);
            if (col < 0)
                return {};
            auto n = std::make_unique<Node>();
            n->op = Op::Field;
            n->a = src;
            n->b = col;
            return n;
        };
        const int preferred = m_preferredOverride >= 0 ? m_preferredOverride : m_env.preferredSource();
        if (preferred >= 0)
            if (auto n = field(preferred))
                return n;
        for (int s = 0; s < m_env.sourceCount(); ++s)
            if (s != preferred)
                if (auto n = field(s))
                    return n;
        const int var = m_env.variableIndex(name);
        if (var >= 0) {
            auto n = std::make_unique<Node>();
            n->op = Op::Variable;
            n->a = var;
            return n;
        }
        const QString upper = name.toUpper();
        Op builtin;
        if (upper == QLatin1String("PAGE#") || upper == QLatin1String("PAGE")) builtin = Op::Page;
        else if (upper == QLatin1String("TOTALPAGES")) builtin = Op::TotalPages;
        else if (upper == QLatin1String("LINE#") || upper == QLatin1String("LINE")) builtin = Op::Line;
        else if (upper == QLatin1String("DATE")) builtin = Op::Date;
        else if (upper == QLatin1String("TIME")) builtin = Op::Time;
        else if (upper == QLatin1String("TRUE")) return constant(true);
        else if (upper == QLatin1String("FALSE")) return constant(false);
        else return {};
        if (builtin == Op::TotalPages && m_usesTotalPages)
            *m_usesTotalPages = true;
        return make(builtin);
    }

    std::vector<std::unique_ptr<Node>> parseArguments()
    {
        std::vector<std::unique_ptr<Node>> args;
        if (peek().type == Tok::RParen) {
            take();
            return args;
        }
        for (;;) {
            args.push_back(parseOr());
            if (peek().type == Tok::Comma) {
                take();
                continue;
            }
            expect(Tok::RParen, QStringLiteral(")"));
            return args;
        }
    }

    // Index of the token after the first argument of a call whose '(' was
    // just taken, without parsing it.
    int scanFirstArgumentEnd() const
    {
        int depth = 0;
        for (int i = m_pos; i < int(m_t.size()); ++i) {
            const Tok type = m_t[size_t(i)].type;
            if (type == Tok::LParen)
                ++depth;
            else if (type == Tok::RParen) {
                if (depth == 0)
                    return i;
                --depth;
            } else if (type == Tok::Comma && depth == 0)
                return i;
            else if (type == Tok::End)
                return i;
        }
        return int(m_t.size()) - 1;
    }

    std::unique_ptr<Node> parseCall(const QString &name)
    {
        const QString upper = name.toUpper();
        auto argCount = [&](const std::vector<std::unique_ptr<Node>> &args, int min, int max) {
            if (int(args.size()) < min || int(args.size()) > max)
                throw ParseError{tr("函数 %1 的参数个数不对").arg(name)};
        };
        if (upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("AVG")
            || upper == QLatin1String("MIN") || upper == QLatin1String("MAX")) {
            // The band named by the second argument decides where unqualified
            // names of the first are looked up.
            QString bandName;
            const int end = scanFirstArgumentEnd();
            if (m_t[size_t(end)].type == Tok::Comma && m_t[size_t(end) + 1].type == Tok::String)
                bandName = m_t[size_t(end) + 1].text;
            int source = -1;
            if (m_env.aggregateSource) {
                source = m_env.aggregateSource(bandName);
                if (source == -2)
                    throw ParseError{tr("未知的数据区域“%1”").arg(bandName)};
            }
            const int saved = m_preferredOverride;
            m_preferredOverride = source;
            auto args = parseArguments();
            m_preferredOverride = saved;
            argCount(args, upper == QLatin1String("COUNT") ? 0 : 1, 2);
            if (args.size() == 2 && !(args[1]->op == Op::Const && args[1]->value.typeId() == QMetaType::QString))
                throw ParseError{tr("函数 %1 的第二个参数应是数据区域的名称").arg(name)};
            AggregateSlot slot;
            if (upper == QLatin1String("SUM")) slot.kind = AggregateKind::Sum;
            else if (upper == QLatin1String("COUNT")) slot.kind = AggregateKind::Count;
            else if (upper == QLatin1String("AVG")) slot.kind = AggregateKind::Avg;
            else if (upper == QLatin1String("MIN")) slot.kind = AggregateKind::Min;
            else slot.kind = AggregateKind::Max;
            slot.bandName = bandName;
            slot.ownerBand = m_env.aggregateOwnerBand;
            auto n = std::make_unique<Node>();
            n->op = Op::Aggregate;
            n->a = int(m_env.aggregates.size());
            if (!args.empty()) {
                slot.argument = args[0].get();
                n->kids.push_back(std::move(args[0]));
            }
            m_env.aggregates.push_back(slot);
            return n;
        }
        auto args = parseArguments();
        auto withKids = [&](Op op) {
            auto n = std::make_unique<Node>();
            n->op = op;
            n->constant = true;
            for (auto &a : args) {
                n->constant = n->constant && a->constant;
                n->kids.push_back(std::move(a));
            }
            return n;
        };
        if (upper == QLatin1String("IF")) {
            argCount(args, 3, 3);
            return fold(withKids(Op::If), m_env);
        }
        if (upper == QLatin1String("FORMATFLOAT")) {
            argCount(args, 2, 2);
            return fold(withKids(Op::FormatFloat), m_env);
        }
        if (upper == QLatin1String("FORMATDATETIME")) {
            argCount(args, 2, 2);
            return fold(withKids(Op::FormatDateTime), m_env);
        }
        if (upper == QLatin1String("DATE") || upper == QLatin1String("TIME")) {
            argCount(args, 0, 0);
            return make(upper == QLatin1String("DATE") ? Op::Date : Op::Time);
        }
        ReportFunction fn = m_env.function(name);
        if (!fn)
            throw ParseError{tr("未知的函数“%1”").arg(name)};
        auto n = withKids(Op::Call);
        n->constant = false;
        n->name = name;
        n->function = std::move(fn);
        return n;
    }

    const std::vector<Token> &m_t;
    int m_pos = 0;
    ExpressionEnvironment &m_env;
    bool *m_usesTotalPages;
    int m_preferredOverride = -1;
    int m_depth = 0;
};

} // namespace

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
        const auto tokens = tokenize(text);
        if (tokens.size() > 4000)
            throw ParseError{tr("表达式过长")};
        Parser parser(tokens, env, &m_usesTotalPages);
        m_root = parser.parseAll();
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
            if (!expr->compile(part.text, env, &message)) {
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
