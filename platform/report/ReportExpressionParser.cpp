/*
 * Turns the text of a report expression into a tree of Node objects bound to an
 * ExpressionEnvironment. parseExpression first has tokenize cut the text into a flat list that
 * ends in an End token; a recursive-descent Parser then walks the list, with one method per
 * precedence level from "or" down to literals, names and calls. Fields and variables become
 * indexes during the parse, so a tree fits the environment it was parsed with. Operators over
 * constants are evaluated on the spot, and aggregate calls append slots to the environment, so a
 * parse can change it. Syntax errors leave as ParseError.
 */
#include "platform/report/ReportExpressionParser.h"

#include <QCoreApplication>

#include <algorithm>

namespace tolvex {

using exprdetail::Node;
using exprdetail::Op;
using exprdetail::ParseError;

namespace {

// The context string is the one ReportTemplate.cpp passes too, so the messages of both are looked
// up in one group of the translation files.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::Report", text);
}

enum class Tok { Number, String, Ident, Ref, Op, LParen, RParen, Comma, Dot, End };

// What text holds depends on type: the content of a string without its quotes, the inside of a
// reference without its outer brackets, and nothing for parentheses, commas and dots. number is
// filled in for Number tokens alone. pos is a zero-based index into the text, to which error
// messages add 1.
struct Token
{
    Tok type = Tok::End;
    QString text;
    Decimal number;
    int pos = 0;
};

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// '#' is accepted after the first character so that PAGE# and LINE# come out as one identifier.
bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

// Each branch recognises one kind of token from its first character, sets the type and moves i
// past it. The first malformed piece throws, so a returned list covers the whole text.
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
        // A dot starts a number just when a digit follows: .5 is a Number, while the dot in
        // Master.Qty falls through to Tok::Dot.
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
                // k runs ahead and j follows it once a digit has been seen, so an incomplete
                // exponent is not swallowed: 2e-3 is one number, but 2e gives the number 2 and
                // then the identifier e.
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
            // The text ends at the same kind of quote that opened it, and the other kind is an
            // ordinary character inside. A doubled quote stands for one: 'it''s' gives it's. There
            // are no backslash escapes.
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
            // Finds the bracket matching the first one. For [[Qty] * 2] depth goes 1, 2, 1, 0 and
            // the token text becomes [Qty] * 2, which parseReference may tokenize again. Brackets
            // between quotes are not counted, so a quoted field name can contain them.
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
            // The first prefix that matches wins, so two-character operators must stay ahead of
            // their one-character beginnings. With "<" listed first, "<=" would be split into "<"
            // and "=".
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
    // The list is closed by an End token even for empty text. Parser relies on this: its peek and
    // take stop at the last token, and its loops treat End as the point to give up.
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// Keywords arrive as plain Ident tokens and gain their meaning where the grammar asks for them. In
// an operand position "and" or "or" is looked up as a name like any other.
bool isKeyword(const Token &t, const char *word)
{
    return t.type == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Counts guarded calls, not brackets. parseNot, parseUnary and parsePrimary each hold one level,
// so a pair of parentheses costs three: a number inside 32 pairs reaches 99, and a 33rd pair
// throws.
constexpr int kMaxNesting = 100;

// Each parse method starts at the token at m_pos, leaves m_pos behind what it consumed, and
// returns a node or throws. The tokens are held by reference and must outlive the parser.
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

    // The index is clamped to the last token, so looking or stepping beyond the end yields End
    // again instead of reading outside the vector.
    const Token &peek(int ahead = 0) const { return m_t[std::min(m_pos + ahead, int(m_t.size()) - 1)]; }
    const Token &take() { return m_t[std::min(m_pos++, int(m_t.size()) - 1)]; }

    void expect(Tok type, const QString &what)
    {
        if (peek().type != type)
            throw ParseError{tr("第 %1 个字符处缺少“%2”").arg(peek().pos + 1).arg(what)};
        take();
    }

    // Builds an operator node that owns its operands. It counts as constant if its operands are,
    // which is what allows fold to evaluate it.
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
        // These operators have no operands to make them variable, yet their values depend on the
        // page, line or moment of output. Without the exclusion an expression such as Page + 1
        // would be folded to a fixed value during the parse.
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
        // Replaces the operator by a Const node holding its result, and the operand nodes are
        // freed. Since every level folds as it builds, 1 + 2 + x becomes 3 + x; x + 1 + 2 stays as
        // it is, because it groups as (x + 1) + 2.
        if (!n->constant || n->op == Op::Const)
            return n;
        try {
            return constant(CompiledExpression::evaluateNode(n.get(), env));
        } catch (const ReportError &) {
            // Clearing the flag also makes the enclosing operators non-constant, so they do not
            // run into the same error by trying to fold again.
            n->constant = false; // report the error when evaluated
            return n;
        }
    }

    // The binary levels share this pattern: parse the tighter level, then loop while the own
    // operator follows. The loop groups to the left, and taking the right operand from the tighter
    // level gives precedence, so a or b and c reads as a or (b and c).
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

    // Sits above comparison, so not a = b means not (a = b). Calling itself allows not not a.
    std::unique_ptr<Node> parseNot()
    {
        DepthGuard guard(m_depth);
        if (isKeyword(peek(), "not")) {
            take();
            return fold(make(Op::Not, parseNot()), m_env);
        }
        return parseComparison();
    }

    // Takes at most one comparison. In a < b < c the second "<" is left over and ends in an error
    // from parseAll, or from the check for a closing parenthesis.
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

    // A sign binds tighter than multiplication and may follow another operator, as in 2 * -3. A
    // plus sign yields its operand unchanged, with no node of its own.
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
        // The token is taken before its type is known, so every case below continues after it.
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
            // The dot is consumed just when a name or a string follows, which admits both
            // Master.Qty and Master."Unit price". Otherwise it stays in the list and the
            // identifier is resolved alone.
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

    // Supplies the symbol for tokens that carry no text, so that the error message can show what
    // was found.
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
        // Once the part before the first dot is a known source, the rest is taken as a field name
        // and a failure there is final. Otherwise the whole text is tried as a name, so a field or
        // variable may itself contain a dot.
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
        // The nested parser works on its own token list but continues from the current depth, so
        // brackets within brackets count towards the same limit. It also shares the total pages
        // flag. If its parse fails, the message names the bracket text as an unknown field or
        // variable.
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
        // The node keeps the numeric positions, source in a and column in b, and its constant flag
        // stays false, so fold leaves operators over fields alone.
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

    // Lookup order decides which meaning wins: the preferred source, the other sources by index,
    // variables, then built-in names. A field called Date therefore hides the built-in date.
    // Returns null for an unknown name, so that parseReference can go on to try an expression.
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
        // The flag is raised here and not cleared anywhere in the parser, so the caller has to
        // initialise it. A null pointer means the caller does not want to know.
        if (builtin == Op::TotalPages && m_usesTotalPages)
            *m_usesTotalPages = true;
        return make(builtin);
    }

    // Expects the opening parenthesis to be taken already and consumes the closing one. After a
    // comma another argument must follow, so F(1,) fails in parsePrimary.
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
        // Commas inside nested calls are skipped by depth. In SUM(IF(a, 1, 2), "Band1") both
        // commas of IF are met at depth 1, and the one before "Band1" at depth 0. A bracketed
        // reference is a single token, so its commas are not seen here.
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
            // A comma cannot be the last token, since End closes the list, so reading the token
            // after it stays within the vector.
            if (m_t[size_t(end)].type == Tok::Comma && m_t[size_t(end) + 1].type == Tok::String)
                bandName = m_t[size_t(end) + 1].text;
            int source = -1;
            if (m_env.aggregateSource) {
                // -2 reports a band that does not exist. Any other negative result leaves the
                // override unset, and tryResolveName then falls back to the preferred source of
                // the environment.
                source = m_env.aggregateSource(bandName);
                if (source == -2)
                    throw ParseError{tr("未知的数据区域“%1”").arg(bandName)};
            }
            // Aggregates can be nested, so the old value is put back once the arguments are
            // parsed; the band of an inner call must not steer the names that follow it in the
            // outer one.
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
            // Read after the arguments are parsed, because nested aggregates append their own
            // slots first. Starting from an empty list, SUM(MAX(x)) gives MAX slot 0 and SUM slot
            // 1.
            n->a = int(m_env.aggregates.size());
            if (!args.empty()) {
                // The slot borrows the argument while the node owns it, so the tree must live as
                // long as the slot is used. The aggregate node is not marked constant, which keeps
                // folding from discarding it together with the argument.
                slot.argument = args[0].get();
                n->kids.push_back(std::move(args[0]));
            }
            m_env.aggregates.push_back(slot);
            return n;
        }
        auto args = parseArguments();
        // Moves the arguments out of args, so it may run once per call and the argument count has
        // to be checked beforehand.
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
        // withKids marks a call with constant arguments, or none, as constant. Resetting the flag
        // keeps an enclosing operator from folding the call, so the function runs on evaluation
        // and not during the parse.
        n->constant = false;
        n->name = name;
        n->function = std::move(fn);
        return n;
    }

    const std::vector<Token> &m_t;
    int m_pos = 0;
    ExpressionEnvironment &m_env;
    bool *m_usesTotalPages;
    // Source index that tryResolveName searches first while the arguments of an aggregate are
    // parsed; negative means no override.
    int m_preferredOverride = -1;
    int m_depth = 0;
};

} // namespace

std::unique_ptr<Node> exprdetail::parseExpression(const QString &text, ExpressionEnvironment &env, bool *usesTotalPages)
{
    const auto tokens = tokenize(text);
    // Limits long flat expressions, which the nesting guard does not count: a + a + a and so on is
    // parsed in a loop but still builds a tree one level deeper per operator. The End token is
    // included in the count.
    if (tokens.size() > 4000)
        throw ParseError{tr("表达式过长")};
    Parser parser(tokens, env, usesTotalPages);
    return parser.parseAll();
}

} // namespace tolvex
