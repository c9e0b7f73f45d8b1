/*
 * Turns a filter text into a tree of nodes and tests data set rows against it.
 * FilterExpression::parse runs the Parser, which pulls tokens one at a time from the Lexer and
 * throws DataSetError at the first fault. The fresh tree knows its fields only by name, so bind
 * must run before matches: it finds the field indexes and converts the literals. After that
 * matches only walks the tree with eval, and bind can be repeated because the names and literals
 * as written stay in the nodes.
 */
#include "platform/dataset/DataSetFilter.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

// Looks messages up in the "tolvex::DataSet" translation context, so their translations have to be
// filed there.
QString trFilter(const char *text)
{
    return QCoreApplication::translate("tolvex::DataSet", text);
}

enum class Tok { End, LParen, RParen, Op, String, Number, Name, And, Or, Not, Like, Null };

// pos is the zero-based index of the first character, kept for error messages; for the end token
// it is the text length.
struct Token
{
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

enum class CmpOp { Eq, Ne, Lt, Gt, Le, Ge };

// Never returns, so callers need no else branch. pos is shown one-based: index 0 reads as
// character 1.
[[noreturn]] void syntaxError(const QString &text, int pos, const QString &what)
{
    throw DataSetError(trFilter("过滤条件“%1”有误（第%2个字符）：%3").arg(text).arg(pos + 1).arg(what));
}

class Lexer
{
public:
    explicit Lexer(const QString &text) : m_text(text) {}

    // Picks the token kind from the first character after white space. At the end it keeps
    // returning End tokens.
    Token next()
    {
        const int n = m_text.size();
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        Token t;
        t.pos = m_pos;
        if (m_pos >= n)
            return t;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('(')) {
            ++m_pos;
            t.kind = Tok::LParen;
            return t;
        }
        if (c == QLatin1Char(')')) {
            ++m_pos;
            t.kind = Tok::RParen;
            return t;
        }
        // The second character is taken only when it completes <>, <= or >=. "< =" therefore gives
        // two operators, and the parser rejects the second.
        if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.kind = Tok::Op;
            t.text = c;
            ++m_pos;
            if (m_pos < n) {
                const QChar d = m_text.at(m_pos);
                if ((c == QLatin1Char('<') && (d == QLatin1Char('>') || d == QLatin1Char('=')))
                    || (c == QLatin1Char('>') && d == QLatin1Char('='))) {
                    t.text += d;
                    ++m_pos;
                }
            }
            return t;
        }
        if (c == QLatin1Char('\'')) {
            ++m_pos;
            QString s = QStringLiteral(""); // '' is an empty text, not a missing value
            for (;;) {
                if (m_pos >= n)
                    syntaxError(m_text, t.pos, trFilter("文本没有结束的引号"));
                const QChar d = m_text.at(m_pos++);
                if (d == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote and does not end the text: 'it''s'
                    // gives it's.
                    if (m_pos < n && m_text.at(m_pos) == QLatin1Char('\'')) {
                        s += d;
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                s += d;
            }
            t.kind = Tok::String;
            t.text = s;
            return t;
        }
        // A sign belongs to the literal, as the syntax has no arithmetic: -.5 is one token, while
        // a - without a digit or dot behind it is reported as an unknown character.
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.'))
                            && m_pos + 1 < n
                            && (m_text.at(m_pos + 1).isDigit() || m_text.at(m_pos + 1) == QLatin1Char('.')))) {
            const int start = m_pos;
            if (c == QLatin1Char('-') || c == QLatin1Char('+'))
                ++m_pos;
            bool dot = false;
            while (m_pos < n) {
                const QChar d = m_text.at(m_pos);
                if (d.isDigit()) {
                    ++m_pos;
                } else if (d == QLatin1Char('.') && !dot) {
                    dot = true;
                    ++m_pos;
                } else {
                    break;
                }
            }
            // Catches forms such as 12abc, and also 1e5, as exponents are not part of the syntax.
            if (m_pos < n && (m_text.at(m_pos).isLetter() || m_text.at(m_pos) == QLatin1Char('_')))
                syntaxError(m_text, m_pos, trFilter("数字后面有多余的字符"));
            t.kind = Tok::Number;
            t.text = m_text.mid(start, m_pos - start);
            // The loop also lets through forms without digits, such as "-.", so the conversion
            // decides.
            bool ok = false;
            t.text.toDouble(&ok);
            if (!ok)
                syntaxError(m_text, start, trFilter("数字不正确"));
            return t;
        }
        // Brackets allow names with spaces and names that equal a keyword: [Not] is a field name.
        // The first closing bracket ends the name.
        if (c == QLatin1Char('[')) {
            const int close = m_text.indexOf(QLatin1Char(']'), m_pos + 1);
            if (close < 0)
                syntaxError(m_text, m_pos, trFilter("字段名没有结束的“]”"));
            t.kind = Tok::Name;
            t.text = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
            if (t.text.isEmpty())
                syntaxError(m_text, m_pos, trFilter("字段名为空"));
            m_pos = close + 1;
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = m_pos;
            while (m_pos < n && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
                ++m_pos;
            t.text = m_text.mid(start, m_pos - start);
            // The whole word is compared, so Order is a name and not an OR.
            const QString up = t.text.toUpper();
            if (up == QLatin1String("AND"))
                t.kind = Tok::And;
            else if (up == QLatin1String("OR"))
                t.kind = Tok::Or;
            else if (up == QLatin1String("NOT"))
                t.kind = Tok::Not;
            else if (up == QLatin1String("LIKE"))
                t.kind = Tok::Like;
            else if (up == QLatin1String("NULL"))
                t.kind = Tok::Null;
            else
                t.kind = Tok::Name;
            return t;
        }
        syntaxError(m_text, m_pos, trFilter("无法识别的字符“%1”").arg(c));
    }

private:
    // Only a reference: the string passed to the constructor has to outlive the lexer.
    const QString &m_text;
    int m_pos = 0;
};

// Case-insensitive match with '%' and '*' standing for any run of characters.
bool wildcardMatch(const QString &text, const QString &pattern)
{
    // Both are case-folded by the caller.
    int t = 0, p = 0, starP = -1, starT = 0;
    const int tn = text.size(), pn = pattern.size();
    // Only the last wildcard (starP) and the end of its run (starT) are remembered. On a mismatch
    // the run grows by one character and matching resumes behind the wildcard. For "abcbd" and
    // "a%bd", % first takes nothing, then "b", then "bc", after which "bd" fits the rest.
    while (t < tn) {
        if (p < pn && (pattern.at(p) == QLatin1Char('%') || pattern.at(p) == QLatin1Char('*'))) {
            starP = p++;
            starT = t;
        } else if (p < pn && pattern.at(p) == text.at(t)) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Trailing wildcards may stand for nothing: "ab%" matches "ab".
    while (p < pn && (pattern.at(p) == QLatin1Char('%') || pattern.at(p) == QLatin1Char('*')))
        ++p;
    return p == pn;
}

} // namespace

// A node either combines child nodes or is a leaf that tests one field; kind tells which members
// count.
struct FilterExpression::Node
{
    enum Kind { Or, And, Not, Compare, Like } kind = Compare;
    // Or and And use both children, Not uses only a, and leaves have neither.
    std::unique_ptr<Node> a, b;
    // Compare / Like
    QString fieldName;
    // Stays -1 until bindNode finds the field; eval hands it to the row as it is.
    int field = -1;
    CmpOp op = CmpOp::Eq;
    bool nullLiteral = false;
    QVariant literal;   // as written: QString for texts and numbers
    bool literalIsText = false;
    QVariant bound;     // converted to the field's type
    bool negated = false; // NOT LIKE
    QString pattern;      // case-folded LIKE pattern

    bool eval(const RowRef &row) const
    {
        switch (kind) {
        case Or:
            return a->eval(row) || b->eval(row);
        case And:
            return a->eval(row) && b->eval(row);
        case Not:
            // A comparison on a missing value is false, and NOT turns that into true: NOT X=1
            // accepts rows where X is missing, whereas X<>1 does not.
            return !a->eval(row);
        case Like: {
            const QVariant v = row.value(field);
            // Tested before the match so that NOT LIKE is false on a missing value as well.
            if (v.isNull())
                return false;
            return wildcardMatch(datavalue::toText(v).toCaseFolded(), pattern) != negated;
        }
        case Compare: {
            const QVariant v = row.value(field);
            // Has to come before the test for a missing value, which would make X=Null false. The
            // parser allows only = and <> here.
            if (nullLiteral)
                return op == CmpOp::Eq ? v.isNull() : !v.isNull();
            if (v.isNull())
                return false;
            const int c = datavalue::compare(v, bound);
            switch (op) {
            case CmpOp::Eq: return c == 0;
            case CmpOp::Ne: return c != 0;
            case CmpOp::Lt: return c < 0;
            case CmpOp::Gt: return c > 0;
            case CmpOp::Le: return c <= 0;
            case CmpOp::Ge: return c >= 0;
            }
        }
        }
        return false;
    }
};

namespace {

// Recursive descent with one token of lookahead: m_tok is the next unused token, and each parse
// method leaves it just behind what it has read.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text), m_lex(text) { advance(); }

    std::unique_ptr<FilterExpression::Node> parseAll()
    {
        auto n = parseOr();
        // Without this check "A=1 B=2" would pass as A=1 and the rest would be ignored.
        if (m_tok.kind != Tok::End)
            syntaxError(m_text, m_tok.pos, trFilter("多余的内容"));
        return n;
    }

private:
    using NodePtr = std::unique_ptr<FilterExpression::Node>;

    void advance() { m_tok = m_lex.next(); }

    // Leaves AND to parseAnd, so AND binds tighter: A=1 OR B=2 AND C=3 becomes Or(A=1, And(B=2,
    // C=3)). Several ORs group from the left.
    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (m_tok.kind == Tok::Or) {
            advance();
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::Or;
            n->a = std::move(left);
            n->b = parseAnd();
            left = std::move(n);
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseFactor();
        while (m_tok.kind == Tok::And) {
            advance();
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::And;
            n->a = std::move(left);
            n->b = parseFactor();
            left = std::move(n);
        }
        return left;
    }

    NodePtr parseFactor()
    {
        if (m_tok.kind == Tok::Not) {
            advance();
            auto n = std::make_unique<FilterExpression::Node>();
            n->kind = FilterExpression::Node::Not;
            // Takes one factor only: NOT A=1 AND B=2 negates just A=1.
            n->a = parseFactor();
            return n;
        }
        if (m_tok.kind == Tok::LParen) {
            advance();
            NodePtr inner = parseOr();
            if (m_tok.kind != Tok::RParen)
                syntaxError(m_text, m_tok.pos, trFilter("缺少“)”"));
            advance();
            return inner;
        }
        if (m_tok.kind != Tok::Name)
            syntaxError(m_text, m_tok.pos, trFilter("这里应该是字段名"));
        auto n = std::make_unique<FilterExpression::Node>();
        n->fieldName = m_tok.text;
        advance();

        bool notLike = false;
        // After a field name, NOT can only introduce LIKE. It becomes a flag on the leaf, because
        // a Not node would be true for a missing value.
        if (m_tok.kind == Tok::Not) {
            advance();
            if (m_tok.kind != Tok::Like)
                syntaxError(m_text, m_tok.pos, trFilter("NOT 后面应该是 LIKE"));
            notLike = true;
        }
        if (m_tok.kind == Tok::Like) {
            advance();
            if (m_tok.kind != Tok::String)
                syntaxError(m_text, m_tok.pos, trFilter("LIKE 后面应该是带引号的文本"));
            n->kind = FilterExpression::Node::Like;
            n->negated = notLike;
            n->pattern = m_tok.text.toCaseFolded();
            advance();
            return n;
        }
        if (m_tok.kind != Tok::Op)
            syntaxError(m_text, m_tok.pos, trFilter("这里应该是比较运算符"));
        // The lexer produces six operator texts, so what is left after the five tests is >=.
        const QString op = m_tok.text;
        const int opPos = m_tok.pos;
        if (op == QLatin1String("="))
            n->op = CmpOp::Eq;
        else if (op == QLatin1String("<>"))
            n->op = CmpOp::Ne;
        else if (op == QLatin1String("<"))
            n->op = CmpOp::Lt;
        else if (op == QLatin1String(">"))
            n->op = CmpOp::Gt;
        else if (op == QLatin1String("<="))
            n->op = CmpOp::Le;
        else
            n->op = CmpOp::Ge;
        advance();
        switch (m_tok.kind) {
        case Tok::Null:
            if (n->op != CmpOp::Eq && n->op != CmpOp::Ne)
                syntaxError(m_text, opPos, trFilter("Null 只能用 = 或 <> 比较"));
            n->nullLiteral = true;
            break;
        case Tok::String:
            n->literal = m_tok.text;
            n->literalIsText = true;
            break;
        case Tok::Number:
            // The digits stay text, so bindNode can still read them as an exact decimal.
            n->literal = m_tok.text;
            break;
        default:
            syntaxError(m_text, m_tok.pos, trFilter("这里应该是文本、数字或 Null"));
        }
        advance();
        return n;
    }

    const QString &m_text;
    Lexer m_lex;
    Token m_tok;
};

void bindNode(FilterExpression::Node *n, const DataSet &set)
{
    // Not has no second child, so null nodes are expected here.
    if (!n)
        return;
    if (n->kind == FilterExpression::Node::Or || n->kind == FilterExpression::Node::And
        || n->kind == FilterExpression::Node::Not) {
        bindNode(n->a.get(), set);
        bindNode(n->b.get(), set);
        return;
    }
    n->field = set.fieldIndex(n->fieldName);
    if (n->field < 0)
        throw DataSetError(trFilter("过滤条件中的字段“%1”不存在").arg(n->fieldName));
    // LIKE works on the value's text and a Null test needs no value, so both are done once the
    // field index is known.
    if (n->kind != FilterExpression::Node::Compare || n->nullLiteral)
        return;
    const DataFieldDef &def = set.fieldDef(n->field);
    QVariant out;
    if (def.type == DataFieldType::Unknown) {
        if (n->literalIsText) {
            out = n->literal;
        } else {
            bool ok = false;
            const double d = n->literal.toString().toDouble(&ok);
            out = d;
        }
    } else if (def.isNumeric()) {
        // Numbers compare by value: "Quantity>2.5" is not rounded to the
        // field's kind. A literal with at most four decimals is an exact
        // amount; a longer one compares as a double.
        const auto exact = Decimal::parseExact(n->literal.toString());
        if (exact)
            out = exact->toVariant();
        else if (!datavalue::convert(n->literal, DataFieldType::Float, out) || out.isNull())
            throw DataSetError(trFilter("过滤条件中的值“%1”不能与字段“%2”比较")
                                   .arg(n->literal.toString(), def.name));
    } else if (def.type == DataFieldType::Date) {
        // A time in the literal is kept, so that it compares with the day at midnight.
        if (!datavalue::convert(n->literal, DataFieldType::DateTime, out) || out.isNull())
            throw DataSetError(trFilter("过滤条件中的值“%1”不能与字段“%2”比较")
                                   .arg(n->literal.toString(), def.name));
        // A literal at midnight is narrowed to a plain date; one with a time of day stays a
        // date-time.
        if (out.toDateTime().time() == QTime(0, 0))
            out = out.toDateTime().date();
    } else if (!datavalue::convert(n->literal, def.type, out) || out.isNull()) {
        // Also reached when the conversion succeeds but gives null: a missing value is asked for
        // only with Null.
        throw DataSetError(trFilter("过滤条件中的值“%1”不能与字段“%2”比较")
                               .arg(n->literal.toString(), def.name));
    }
    n->bound = out;
}

} // namespace

// Defined here because deleting m_root needs the complete Node, which the header only declares.
FilterExpression::~FilterExpression() = default;

std::shared_ptr<FilterExpression> FilterExpression::parse(const QString &text)
{
    std::shared_ptr<FilterExpression> e(new FilterExpression);
    Parser p(text);
    e->m_root = p.parseAll();
    return e;
}

void FilterExpression::bind(const DataSet &set)
{
    bindNode(m_root.get(), set);
}

bool FilterExpression::matches(const RowRef &row) const
{
    return !m_root || m_root->eval(row);
}

} // namespace tolvex
