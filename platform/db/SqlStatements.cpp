/*
 * Cuts a PostgreSQL batch into statements with a single forward scan. At each position skipQuoted
 * either jumps over a whole quoted or commented part or reports that none starts there, so a
 * semicolon the scan reaches is a real separator. Each piece passes through holdsSqlStatement,
 * which drops those without any SQL. In "SELECT ';'; -- x" the first semicolon is skipped inside
 * its quotes, the second ends the statement, and the remaining comment is discarded.
 */
#include "platform/db/SqlStatements.h"

namespace tolvex {

namespace {

// The dollar sign counts because PostgreSQL allows it inside names, which keeps a$b$ from being
// read as the start of a dollar quote.
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end (one past) of the quoted or commented part starting at i, or -1
// when nothing quoted starts there.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
    if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        // PostgreSQL nests block comments, so the part ends where the depth returns to zero, or at
        // the end of the text when it is unclosed.
        int depth = 1;
        qsizetype k = i + 2;
        while (k < n && depth > 0) {
            if (s.at(k) == QLatin1Char('/') && k + 1 < n && s.at(k + 1) == QLatin1Char('*')) {
                ++depth;
                k += 2;
            } else if (s.at(k) == QLatin1Char('*') && k + 1 < n && s.at(k + 1) == QLatin1Char('/')) {
                --depth;
                k += 2;
            } else {
                ++k;
            }
        }
        return k;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // E'...' strings let a backslash escape the quote.
        const bool backslash = c == QLatin1Char('\'') && i > 0
            && (s.at(i - 1) == QLatin1Char('E') || s.at(i - 1) == QLatin1Char('e'))
            && (i < 2 || !isIdentChar(s.at(i - 2)));
        qsizetype k = i + 1;
        while (k < n) {
            const QChar d = s.at(k);
            // In E'a\'b;' the backslash and the quote after it are passed over together, so the
            // string ends at the last quote. A trailing backslash can push k past n, which the
            // final return of n absorbs.
            if (backslash && d == QLatin1Char('\\')) {
                k += 2;
                continue;
            }
            if (d == c) {
                if (k + 1 < n && s.at(k + 1) == c) {
                    k += 2; // doubled quote
                    continue;
                }
                return k + 1;
            }
            ++k;
        }
        return n;
    }
    if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(s.at(i - 1)))) {
        // $tag$ ... $tag$, the tag an identifier or nothing ($1 is a parameter).
        qsizetype k = i + 1;
        if (k < n && s.at(k).isDigit())
            return -1;
        while (k < n && s.at(k) != QLatin1Char('$')) {
            if (!(s.at(k).isLetterOrNumber() || s.at(k) == QLatin1Char('_')))
                return -1;
            ++k;
        }
        if (k >= n)
            return -1;
        // The tag includes both dollar signs, "$$" or "$a$". The search for its twin starts after
        // the opening one, and an unclosed body runs to the end of the text.
        const QString tag = s.mid(i, k - i + 1);
        const qsizetype end = s.indexOf(tag, k + 1);
        return end < 0 ? n : end + tag.size();
    }
    return -1;
}

} // namespace

QStringList splitPostgresStatements(const QString &sql)
{
    QStringList out;
    const qsizetype n = sql.size();
    qsizetype start = 0;
    qsizetype i = 0;
    // Uses the current start, so it must be called before start moves past the semicolon.
    const auto cut = [&](qsizetype end) {
        const QString statement = sql.mid(start, end - start);
        if (holdsSqlStatement(statement))
            out << statement;
    };
    while (i < n) {
        const qsizetype skipped = skipQuoted(sql, i);
        if (skipped > i) {
            i = skipped;
            continue;
        }
        if (sql.at(i) == QLatin1Char(';')) {
            cut(i);
            start = i + 1;
        }
        ++i;
    }
    // The last statement may lack a semicolon. After a closing semicolon this piece is blank and
    // is dropped.
    cut(n);
    return out;
}

// Skips blanks and comments from the front and answers true at the first other character, so an
// empty text gives false.
bool holdsSqlStatement(const QString &sql)
{
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace tolvex
