/*
 * Reads table structures from SQLite or PostgreSQL into one neutral column description and writes
 * CREATE TABLE statements for either server from it. describeTable picks the reader for the
 * connection, which maps the server's type names to a small set of neutral words; columnDefinition
 * and createTableStatement translate those words back for a given dialect. The neutral words are
 * therefore a contract between both directions, and one that columnDefinition does not know ends
 * up as text. Ordering tables by their foreign keys lets parents be handled before their children.
 */
#include "platform/db/TableInfo.h"

#include "platform/db/UnicodeCase.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

#include <sqlite3.h>

namespace tolvex {

namespace {

// "NUMERIC(18,4)" -> 18, 4; "VARCHAR(20)" -> 20, 0.
void declaredSize(const QString &declared, int &size, int &scale)
{
    // Without a match both outputs keep the values they came in with. "NUMERIC(18)" gives 18 and
    // scale 0, since the missing second group reads as an empty string.
    static const QRegularExpression re(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch m = re.match(declared);
    if (m.hasMatch()) {
        size = m.captured(1).toInt();
        scale = m.captured(2).toInt();
    }
}

QList<ColumnInfo> describeSqlite(Connection &conn, const QString &table)
{
    QList<ColumnInfo> out;
    // notnull is quoted because SQLite also knows NOTNULL as an operator.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(:t) ORDER BY cid"),
                            {{QStringLiteral("t"), table}});
    sqlite3 *h = conn.sqliteHandle();
    const QByteArray tableUtf8 = table.toUtf8();
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(0).toString();
        const QString declared = q.value(1).toString();
        c.type = neutralTypeOfSqlite(declared);
        // A length on other types, as in INT(11), is ignored.
        if (c.type == QLatin1String("text") || c.type == QLatin1String("numeric"))
            declaredSize(declared, c.size, c.scale);
        c.notNull = q.value(2).toInt() != 0;
        // SQLite gives the column's position within the key, counted from 1, and 0 for columns
        // outside it. createTableStatement relies on both.
        c.primaryKey = q.value(3).toInt();
        if (h) {
            const char *type = nullptr, *collation = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            const QByteArray col = c.name.toUtf8();
            if (sqlite3_table_column_metadata(h, "main", tableUtf8.constData(), col.constData(), &type,
                                              &collation, &notNull, &pk, &autoinc) == SQLITE_OK) {
                c.noCase = collation
                    && (qstricmp(collation, kUnicodeNoCase) == 0 || qstricmp(collation, "NOCASE") == 0);
                c.autoNumber = autoinc != 0;
            }
        }
        out << c;
    }
    return out;
}

QList<ColumnInfo> describePostgres(Connection &conn, const QString &table)
{
    QList<ColumnInfo> out;
    const QVariantMap t{{QStringLiteral("t"), table}};
    // Unquoted names are stored in lower case by PostgreSQL, hence lower(:t). Only the current
    // schema is searched, so a table of the same name elsewhere does not add columns.
    QSqlQuery q = conn.exec(QStringLiteral(
        "SELECT column_name, data_type, udt_name, character_maximum_length, numeric_precision, "
        "numeric_scale, is_nullable, COALESCE(column_default, ''), is_identity, "
        "COALESCE(identity_generation, ''), is_generated "
        "FROM information_schema.columns WHERE table_schema = current_schema() "
        "AND table_name = lower(:t) ORDER BY ordinal_position"), t);
    while (q.next()) {
        if (q.value(10).toString() == QLatin1String("ALWAYS"))
            continue; // computed column
        ColumnInfo c;
        c.name = q.value(0).toString();
        c.type = neutralTypeOfPostgres(q.value(1).toString());
        // An unlimited text column has a NULL length, which reads as 0; columnDefinition writes
        // that back as TEXT. A citext column also arrives here, because its data_type is not one
        // of the known names, and is told apart by udt_name below.
        if (c.type == QLatin1String("text"))
            c.size = q.value(3).toInt();
        else if (c.type == QLatin1String("numeric")) {
            c.size = q.value(4).toInt();
            c.scale = q.value(5).toInt();
        }
        c.notNull = q.value(6).toString() == QLatin1String("NO");
        c.noCase = q.value(2).toString() == QLatin1String("citext");
        const bool identity = q.value(8).toString() == QLatin1String("YES");
        // Serial columns are not identity columns but carry a nextval() default, so both forms
        // count as numbered by the server.
        c.autoNumber = identity || q.value(7).toString().startsWith(QLatin1String("nextval("));
        c.alwaysGenerated = identity && q.value(9).toString() == QLatin1String("ALWAYS");
        out << c;
    }
    QSqlQuery pk = conn.exec(QStringLiteral(
        "SELECT a.attname, array_position(CAST(i.indkey AS int2[]), a.attnum) "
        "FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
        "WHERE i.indisprimary AND i.indrelid = to_regclass(lower(:t))"), t);
    QStringList names;
    for (const ColumnInfo &c : out)
        names << c.name;
    while (pk.next()) {
        // Computed columns were left out above, so a key column may have no entry in the list.
        const int i = indexOfName(names, pk.value(0).toString());
        if (i >= 0)
            out[i].primaryKey = pk.value(1).toInt();
    }
    return out;
}

} // namespace

// Returns the first match regardless of case, or -1.
int indexOfName(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Maps the lower-case name to the name as the database spells it. If two tables differ only in
// case, the later one in the list wins.
QHash<QString, QString> tablesByLowerName(Connection &conn)
{
    QHash<QString, QString> out;
    for (const QString &t : conn.tables())
        out.insert(t.toLower(), t);
    return out;
}

// Tests substrings, so the order matters: BIGINT also contains INT, and DATETIME also contains
// DATE. The longer names have to be tried first or they would be taken for the shorter type. A
// column declared without a type falls through to text.
QString neutralTypeOfSqlite(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(QLatin1String("BIGINT")) || t.contains(QLatin1String("INT8")))
        return QStringLiteral("bigint");
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("BOOL")))
        return QStringLiteral("integer");
    if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP")))
        return QStringLiteral("datetime");
    if (t.contains(QLatin1String("DATE")))
        return QStringLiteral("date");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("text");
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTEA")) || t.contains(QLatin1String("BINARY")))
        return QStringLiteral("blob");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("real");
    if (t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("MONEY")))
        return QStringLiteral("numeric");
    return QStringLiteral("text");
}

// Compares whole names as information_schema spells them. Timestamps are matched by prefix because
// the name goes on with "with time zone" or "without time zone".
QString neutralTypeOfPostgres(const QString &dataType)
{
    const QString t = dataType.toLower();
    if (t == QLatin1String("bigint"))
        return QStringLiteral("bigint");
    if (t == QLatin1String("integer") || t == QLatin1String("smallint") || t == QLatin1String("boolean"))
        return QStringLiteral("integer");
    if (t == QLatin1String("numeric") || t == QLatin1String("money"))
        return QStringLiteral("numeric");
    if (t == QLatin1String("real") || t == QLatin1String("double precision"))
        return QStringLiteral("real");
    if (t.startsWith(QLatin1String("timestamp")))
        return QStringLiteral("datetime");
    if (t == QLatin1String("date"))
        return QStringLiteral("date");
    if (t == QLatin1String("bytea"))
        return QStringLiteral("blob");
    return QStringLiteral("text");
}

QList<ColumnInfo> describeTable(Connection &conn, const QString &table)
{
    return conn.isPostgres() ? describePostgres(conn, table) : describeSqlite(conn, table);
}

// A numeric column without a known size becomes NUMERIC(18,4), and its scale is ignored in that
// case. noCase is looked at only after the other types, so it affects text columns alone.
QString columnDefinition(const Dialect &dialect, const ColumnInfo &c)
{
    const bool pg = dialect.isPostgres();
    QString type;
    if (c.type == QLatin1String("integer"))
        type = QStringLiteral("INTEGER");
    else if (c.type == QLatin1String("bigint"))
        type = QStringLiteral("BIGINT");
    else if (c.type == QLatin1String("numeric"))
        type = QStringLiteral("NUMERIC(%1,%2)").arg(c.size > 0 ? c.size : 18).arg(c.size > 0 ? c.scale : 4);
    else if (c.type == QLatin1String("real"))
        type = pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    else if (c.type == QLatin1String("date"))
        type = QStringLiteral("DATE");
    else if (c.type == QLatin1String("datetime"))
        type = QStringLiteral("TIMESTAMP");
    else if (c.type == QLatin1String("blob"))
        type = pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    else if (c.noCase)
        type = dialect.caseInsensitiveText(c.size);
    else
        type = c.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT");

    QString def = c.name + QLatin1Char(' ') + type;
    // BY DEFAULT lets an INSERT supply its own number, which GENERATED ALWAYS would refuse. For
    // SQLite the numbering is written by createTableStatement instead.
    if (c.autoNumber && pg)
        def += QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY");
    if (c.notNull)
        def += QStringLiteral(" NOT NULL");
    return def;
}

QString createTableStatement(const Dialect &dialect, const QString &table, const QList<ColumnInfo> &columns)
{
    QList<ColumnInfo> key;
    for (const ColumnInfo &c : columns)
        if (c.primaryKey > 0)
            key << c;
    // The key order can differ from the column order: with A at position 2 and B at position 1 the
    // clause must read PRIMARY KEY (B, A).
    std::sort(key.begin(), key.end(),
              [](const ColumnInfo &a, const ColumnInfo &b) { return a.primaryKey < b.primaryKey; });
    // The embedded server numbers a row only through an inline INTEGER PRIMARY KEY AUTOINCREMENT.
    const bool inlineKey = !dialect.isPostgres() && key.size() == 1 && key.first().autoNumber;

    QStringList parts;
    for (const ColumnInfo &c : columns) {
        // The inline form replaces the whole definition, so a BIGINT key also becomes INTEGER
        // here; SQLite accepts AUTOINCREMENT on no other type.
        if (inlineKey && c.primaryKey > 0)
            parts << c.name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        else
            parts << columnDefinition(dialect, c);
    }
    // Covers composite keys, keys without numbering, and PostgreSQL. With an inline key a second
    // PRIMARY KEY clause would be an error.
    if (!key.isEmpty() && !inlineKey) {
        QStringList names;
        for (const ColumnInfo &c : key)
            names << c.name;
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(names.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, parts.join(QStringLiteral(", ")));
}

QStringList orderByDependencies(Connection &conn, const QStringList &tables)
{
    // child (lower case) -> parents (lower case)
    QHash<QString, QSet<QString>> parents;
    // Names are compared in lower case throughout, since foreign keys may spell a table
    // differently from the given list.
    QSet<QString> wanted;
    for (const QString &t : tables)
        wanted.insert(t.toLower());
    if (conn.isPostgres()) {
        QSqlQuery q = conn.exec(QStringLiteral(
            "SELECT ch.relname, pa.relname FROM pg_constraint c "
            "JOIN pg_class ch ON ch.oid = c.conrelid JOIN pg_class pa ON pa.oid = c.confrelid "
            "JOIN pg_namespace n ON n.oid = ch.relnamespace "
            "WHERE c.contype = 'f' AND n.nspname = current_schema()"));
        while (q.next())
            parents[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    } else {
        for (const QString &t : tables) {
            QSqlQuery q = conn.exec(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(:t)"),
                                    {{QStringLiteral("t"), t}});
            while (q.next())
                parents[t.toLower()].insert(q.value(0).toString().toLower());
        }
    }

    // Repeated passes move a table to the output once its parents are there. For Line, Order with
    // Line referring to Order, the first pass places Order and the second Line, giving Order,
    // Line. Tables that are free to move keep their relative order within a pass.
    QStringList out;
    QSet<QString> placed;
    QStringList pending = tables;
    while (!pending.isEmpty()) {
        bool progress = false;
        for (int i = 0; i < pending.size();) {
            const QString lower = pending.at(i).toLower();
            bool ready = true;
            // A table that refers to itself does not wait for itself, and a parent outside the
            // given list is ignored because it would never be placed.
            for (const QString &p : parents.value(lower))
                if (p != lower && wanted.contains(p) && !placed.contains(p)) {
                    ready = false;
                    break;
                }
            if (ready) {
                // takeAt shifts the next table into position i, so the index advances only when
                // nothing was taken.
                out << pending.takeAt(i);
                placed.insert(lower);
                progress = true;
            } else {
                ++i;
            }
        }
        if (!progress) { // a cycle: keep the given order for the rest
            out << pending;
            break;
        }
    }
    return out;
}

} // namespace tolvex
