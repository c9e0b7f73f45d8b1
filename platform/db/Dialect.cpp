/*
 * Builds SQL text for whichever of the two servers m_kind names, and converts values to the form
 * both accept when bound. Expressions are pasted into the fragments as they stand, so callers pass
 * finished SQL, not user input. User text for like() goes through likeEscape() first and is then
 * bound.
 */
#include "platform/db/Dialect.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/core/Decimal.h"

namespace tolvex {

// Both forms give whole seconds, as toBindValue() does for date-times.
QString Dialect::now() const
{
    return isPostgres() ? QStringLiteral("LOCALTIMESTAMP(0)")
                        : QStringLiteral("datetime('now','localtime')");
}

// The embedded form is text without a time part, which sorts before every date-time text of the
// same day.
QString Dialect::today() const
{
    return isPostgres() ? QStringLiteral("CAST(CURRENT_DATE AS timestamp)")
                        : QStringLiteral("date('now','localtime')");
}

QString Dialect::dayDiff(const QString &from, const QString &to) const
{
    // Both arguments go into one arg() call, so a "%1" inside an expression is not replaced again.
    // Times are cut off first: 23:00 to 01:00 the next day counts as 1.
    if (isPostgres())
        return QStringLiteral("(CAST(%2 AS date) - CAST(%1 AS date))").arg(from, to);
    return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(from, to);
}

QString Dialect::dateOf(const QString &expr) const
{
    return isPostgres() ? QStringLiteral("CAST(%1 AS date)").arg(expr)
                        : QStringLiteral("date(%1)").arg(expr);
}

QString Dialect::castBigInt(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS BIGINT)").arg(expr);
}

QString Dialect::castText(const QString &expr) const
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
}

QString Dialect::castMoney(const QString &expr) const
{
    return isPostgres() ? QStringLiteral("CAST(%1 AS NUMERIC(18,4))").arg(expr)
                        : QStringLiteral("CAST(%1 AS REAL)").arg(expr);
}

QString Dialect::isDigits(const QString &expr) const
{
    if (isPostgres())
        return QStringLiteral("(CAST(%1 AS TEXT) ~ '^[0-9]+$')").arg(expr);
    // GLOB finds any character that is not a digit, so "12a" fails; the empty string has none and
    // needs its own test.
    return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(expr);
}

QString Dialect::length(const QString &expr) const
{
    return QStringLiteral("LENGTH(%1)").arg(expr);
}

QString Dialect::like(const QString &expr, const QString &placeholder) const
{
    if (isPostgres())
        return QStringLiteral("(CAST(%1 AS TEXT) ILIKE %2 ESCAPE '\\')").arg(expr, placeholder);
    // ulower is not built into SQLite and must be registered on the connection before this runs.
    return QStringLiteral("(ulower(%1) LIKE ulower(%2) ESCAPE '\\')").arg(expr, placeholder);
}

QString Dialect::limit(int n) const
{
    return QStringLiteral(" LIMIT %1").arg(n);
}

// Gives a column type. CITEXT takes no length, so `length` is ignored there; UNOCASE is a
// collation the SQLite connection must register.
QString Dialect::caseInsensitiveText(int length) const
{
    if (isPostgres())
        return QStringLiteral("CITEXT");
    return length > 0 ? QStringLiteral("VARCHAR(%1) COLLATE UNOCASE").arg(length)
                      : QStringLiteral("TEXT COLLATE UNOCASE");
}

// The backslash is escaped too, since it is the escape character: 50%_a becomes 50\%\_a. Add
// wildcards of your own afterwards, or they are escaped as well.
QString Dialect::likeEscape(const QString &value)
{
    QString out;
    out.reserve(value.size() + 4);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

// Doubles inner quotes, so it's becomes 'it''s'.
QString Dialect::quoteLiteral(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QVariant Dialect::toBindValue(const QVariant &v) const
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // An invalid date becomes a null string value, which binds as NULL rather than as empty
        // text.
        if (!dt.isValid())
            return QVariant(QMetaType(QMetaType::QString));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return QVariant(QMetaType(QMetaType::QString));
        return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        // The type id of Decimal is assigned at run time, so it cannot be a case label.
        if (v.typeId() == qMetaTypeId<Decimal>()) {
            const Decimal d = *static_cast<const Decimal *>(v.constData());
            // PostgreSQL takes the exact text as a numeric constant. The
            // embedded server keeps NUMERIC as a binary number: bind the
            // nearest one (a whole amount as an integer), which reads back
            // as the same decimal.
            if (isPostgres())
                return v;
            // raw() counts ten-thousandths: 12 is 120000, leaves no remainder and binds as integer
            // 12; 12.5 is 125000, leaves 5000 and binds as a double.
            if (d.raw() % Decimal::Scale == 0)
                return qlonglong(d.raw() / Decimal::Scale);
            return d.toDouble();
        }
        return v;
    }
}

} // namespace tolvex
