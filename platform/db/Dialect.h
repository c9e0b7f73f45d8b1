#pragma once

#include "platform/db/ServerAddress.h"

#include <QString>
#include <QVariant>

namespace tolvex {

// The small set of SQL fragments that differ between the embedded server and
// PostgreSQL. Everything else is written once and runs on both.
class Dialect
{
public:
    explicit Dialect(ServerKind kind = ServerKind::Embedded) : m_kind(kind) {}

    ServerKind kind() const { return m_kind; }
    bool isPostgres() const { return m_kind == ServerKind::Postgres; }

    // The server's local date and time (never UTC).
    QString now() const;
    // Today's date at midnight as a date-time value.
    QString today() const;
    // Whole days from `from` to `to` (to - from), both date or date-time expressions.
    QString dayDiff(const QString &from, const QString &to) const;
    // The date part of a date-time expression, as a value comparable with bound dates.
    QString dateOf(const QString &expr) const;
    // Expression cast to a 64-bit integer.
    QString castBigInt(const QString &expr) const;
    // Expression cast to text.
    QString castText(const QString &expr) const;
    // Expression cast to a number with four decimals.
    QString castMoney(const QString &expr) const;
    // True when the text expression holds only digits.
    QString isDigits(const QString &expr) const;
    // Text length.
    QString length(const QString &expr) const;
    // Case-insensitive LIKE of an expression against a bound pattern; the pattern
    // is expected to be escaped with likeEscape() and uses '\' as escape character.
    QString like(const QString &expr, const QString &placeholder) const;
    // Trailing row limit of a SELECT.
    QString limit(int n) const;
    // Whether the value of a column is a text type that ignores case.
    QString caseInsensitiveText(int length) const;

    // Escapes the LIKE wildcards of a user value.
    static QString likeEscape(const QString &value);
    // A name or value quoted as an SQL string literal, for the few statements
    // that cannot take a parameter (CREATE DATABASE and the like).
    static QString quoteLiteral(const QString &value);

    // Values bound to statements: dates travel as ISO text on both servers;
    // a Decimal binds exactly (PostgreSQL) or as the nearest binary number,
    // which reads back as the same decimal (embedded server).
    QVariant toBindValue(const QVariant &v) const;

private:
    ServerKind m_kind;
};

} // namespace tolvex
