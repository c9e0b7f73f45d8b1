/*
 * Turns rows of text into parameters for a single SQL statement, in one of two forms chosen by the
 * connection when the object is built. Rows are stored column by column. from(), column() and
 * position() produce SQL text, while params() encodes the stored values under the same names that
 * from() refers to, so the two must change together. With no rows the parameters are "[]" or "{}",
 * which read as an empty table.
 */
#include "database/procedures/ParamRows.h"

#include "platform/db/Connection.h"

namespace tolvex {

namespace {

// Appends a value in double quotes, '"' and '\\' escaped: an element of a
// PostgreSQL array literal, or a JSON string (control characters escaped).
void appendParamRowsText(QString &out, const QString &value, bool json)
{
    out += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (json && c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
}

} // namespace

ParamRows::ParamRows(const Connection &conn, const QString &name, int columns)
    : m_postgres(conn.isPostgres()), m_name(name), m_columns(columns), m_values(columns)
{
}

void ParamRows::append(const QStringList &values)
{
    Q_ASSERT(values.size() == m_columns);
    // One value goes to each column's list, so row r stays at index r in all of them; params()
    // relies on that.
    for (int i = 0; i < m_columns; ++i)
        m_values[i].append(values.at(i));
    ++m_rows;
}

QString ParamRows::from() const
{
    if (!m_postgres)
        return QStringLiteral("json_each(:%1) AS %1").arg(m_name);
    QStringList arrays;
    QStringList names;
    for (int i = 0; i < m_columns; ++i) {
        arrays << QStringLiteral("CAST(:%1%2 AS TEXT[])").arg(m_name).arg(i);
        names << QStringLiteral("c%1").arg(i);
    }
    // The aliases c0, c1, ... and n given here are the names that column() and position() use.
    return QStringLiteral("unnest(%1) WITH ORDINALITY AS %2(%3, n)").arg(arrays.join(QStringLiteral(", ")), m_name,
                                                                         names.join(QStringLiteral(", ")));
}

QString ParamRows::column(int i, const char *pgType) const
{
    if (!m_postgres)
        return QStringLiteral("json_extract(%1.value, '$[%2]')").arg(m_name).arg(i);
    return QStringLiteral("CAST(%1.c%2 AS %3)").arg(m_name).arg(i).arg(QString::fromLatin1(pgType));
}

QString ParamRows::position() const
{
    // json_each numbers array elements from 0 but WITH ORDINALITY counts from 1, hence the + 1.
    return m_postgres ? m_name + QStringLiteral(".n") : QStringLiteral("(%1.key + 1)").arg(m_name);
}

QVariantMap ParamRows::params() const
{
    QVariantMap out;
    if (!m_postgres) {
        QString json;
        json += QLatin1Char('[');
        // Turns the column lists back into rows: (A, 1) and (B, 2) become [["A","1"],["B","2"]].
        for (int r = 0; r < m_rows; ++r) {
            json += r ? QStringLiteral(",[") : QStringLiteral("[");
            for (int i = 0; i < m_columns; ++i) {
                if (i)
                    json += QLatin1Char(',');
                appendParamRowsText(json, m_values.at(i).at(r), true);
            }
            json += QLatin1Char(']');
        }
        json += QLatin1Char(']');
        out.insert(m_name, json);
        return out;
    }
    // The same two rows under the name "lines" give lines0 = {"A","B"} and lines1 = {"1","2"}.
    for (int i = 0; i < m_columns; ++i) {
        QString literal;
        literal += QLatin1Char('{');
        for (int r = 0; r < m_rows; ++r) {
            if (r)
                literal += QLatin1Char(',');
            appendParamRowsText(literal, m_values.at(i).at(r), false);
        }
        literal += QLatin1Char('}');
        out.insert(m_name + QString::number(i), literal);
    }
    return out;
}

} // namespace tolvex
