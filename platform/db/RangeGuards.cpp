/*
 * Derives from the declared column types the triggers an SQLite database needs to refuse oversized
 * numbers, and brings the stored triggers in line with them. The schema is read into a map of
 * tables and columns, each table's map entry becomes an insert and an update trigger, and the
 * resulting SQL is compared as text with what sqlite_master holds. That comparison makes the exact
 * wording of the generated statements significant: a change in it causes existing triggers to be
 * replaced at the next install.
 */
#include "platform/db/RangeGuards.h"

#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

namespace tolvex {

namespace {

// Marks a trigger as belonging to this code. The LIKE pattern in installRangeGuards spells the
// same prefix out with escaped underscores, so the two must change together.
const QString kRangeGuardPrefix = QStringLiteral("tolvex_range_");

struct GuardedColumn
{
    QString name;
    int wholeDigits = 0;
};

// Doubles embedded quotes, so a"b becomes "a""b" and stays one identifier.
QString rangeQuoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString rangeLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Tables without a matching column get no entry. SQLite's own sqlite_ tables are left out, with
// the underscore escaped because LIKE would take it as a wildcard.
QMap<QString, QList<GuardedColumn>> guardedColumns(Connection &conn)
{
    static const QRegularExpression numeric(QStringLiteral("^\\s*(?:NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QList<GuardedColumn>> out;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m "
                                           "JOIN pragma_table_info(m.name) p "
                                           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                           "ORDER BY m.name, p.cid"));
    while (q.next()) {
        const QRegularExpressionMatch m = numeric.match(q.value(2).toString());
        if (!m.hasMatch())
            continue;
        // NUMERIC(18,4) leaves 18 - 4 = 14 whole digits, so its trigger refuses magnitudes from
        // 1e14 up. NUMERIC(4,4) leaves 0 and gets no guard.
        const int whole = m.captured(1).toInt() - m.captured(2).toInt();
        if (whole <= 0 || whole > 17)
            continue;
        out[q.value(0).toString()].append({q.value(1).toString(), whole});
    }
    return out;
}

// CASE stops at the first column out of range, and that one is named in the message. A NULL value
// makes the comparison NULL, so it passes.
QString guardBody(const QString &table, const QList<GuardedColumn> &columns)
{
    QStringList whens;
    for (const GuardedColumn &c : columns) {
        const QString message = QCoreApplication::translate("RangeGuards", "数值超出范围：%1.%2").arg(table, c.name);
        whens << QStringLiteral("WHEN abs(NEW.%1) >= 1e%2 THEN RAISE(ABORT, %3)")
                     .arg(rangeQuoted(c.name))
                     .arg(c.wholeDigits)
                     .arg(rangeLiteral(message));
    }
    return QStringLiteral(" BEGIN SELECT CASE %1 END; END").arg(whens.join(QLatin1Char(' ')));
}

QHash<QString, QString> expectedGuards(Connection &conn)
{
    QHash<QString, QString> out;
    const auto tables = guardedColumns(conn);
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        const QString body = guardBody(it.key(), it.value());
        QStringList names;
        for (const GuardedColumn &c : it.value())
            names << rangeQuoted(c.name);
        const QString ins = kRangeGuardPrefix + QStringLiteral("ins_") + it.key();
        const QString upd = kRangeGuardPrefix + QStringLiteral("upd_") + it.key();
        out.insert(ins, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2").arg(rangeQuoted(ins), rangeQuoted(it.key())) + body);
        // UPDATE OF fires when a listed column appears in the SET clause, so updates of other
        // columns do not pay for the check.
        out.insert(upd, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3")
                            .arg(rangeQuoted(upd), names.join(QStringLiteral(", ")), rangeQuoted(it.key()))
                            + body);
    }
    return out;
}

} // namespace

QStringList rangeGuardStatements(Connection &conn)
{
    if (conn.isPostgres())
        return {};
    const QHash<QString, QString> expected = expectedGuards(conn);
    // QHash has no stable order, so the names are sorted to give the same list on each call.
    QStringList names = expected.keys();
    names.sort();
    QStringList out;
    for (const QString &n : std::as_const(names))
        out << expected.value(n);
    return out;
}

bool installRangeGuards(Connection &conn, bool waitForWriters)
{
    if (conn.isPostgres())
        return true;
    const QHash<QString, QString> expected = expectedGuards(conn);
    QHash<QString, QString> present;
    {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                               "AND name LIKE 'tolvex\\_range\\_%' ESCAPE '\\'"));
        while (q.next())
            present.insert(q.value(0).toString(), q.value(1).toString());
    }
    // Names and SQL text both have to agree. This early return keeps an up-to-date database free
    // of a write transaction.
    if (present == expected)
        return true;
    sqlite3 *h = conn.sqliteHandle();
    // Without waiting, another writer's lock leaves the triggers as they are.
    if (!waitForWriters && h)
        sqlite3_busy_timeout(h, 0);
    // Declared ahead of the try block, so the normal timeout comes back after the transaction has
    // ended, whether by return or by exception.
    struct RestoreTimeout
    {
        sqlite3 *h;
        bool restore;
        ~RestoreTimeout()
        {
            if (restore && h)
                sqlite3_busy_timeout(h, Connection::lockTimeoutSeconds() * 1000);
        }
    } restore{h, !waitForWriters};
    try {
        Transaction tx(conn);
        // A trigger that is no longer expected looks up as an empty string and so differs too.
        // Drops come before creates because a changed trigger keeps its name.
        for (auto it = present.cbegin(); it != present.cend(); ++it)
            if (expected.value(it.key()) != it.value())
                conn.execBatch(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(rangeQuoted(it.key())));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (present.value(it.key()) != it.value())
                conn.execBatch(it.value());
        tx.commit();
    } catch (const DbError &e) {
        const QString reason = e.reason();
        const bool busy = reason.contains(QLatin1String("database is locked"))
                          || reason.contains(Connection::lockTimeoutMessage());
        // Only a lock conflict during a non-waiting call is turned into false. Other errors reach
        // the caller.
        if (waitForWriters || !busy)
            throw;
        return false;
    }
    return true;
}

} // namespace tolvex
