/*
 * Turns a line-based text description of the tables into memory structures and from these into DDL
 * for PostgreSQL or the embedded database. Schema::instance() parses the resource once, checks it
 * and sorts the tables so that a referenced table comes before those that refer to it. The DDL
 * functions rely on this order, as foreign keys are written inside CREATE TABLE. A mistake in the
 * definition throws std::runtime_error, so no partly read schema is ever handed out.
 * createAccountSchema() runs the account statements in one transaction, and resetIdentities()
 * brings PostgreSQL sequences into line with the stored rows.
 */
#include "database/Schema.h"

#include "database/DatabaseResources.h"
#include "platform/db/Connection.h"
#include "platform/db/RangeGuards.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <map>
#include <stdexcept>

namespace tolvex::database {

namespace {

[[noreturn]] void parseError(int lineNo, const QString &line, const QString &what)
{
    // The last two values go into one arg() call, so a "%1" inside the quoted line is not taken
    // for a placeholder.
    throw std::runtime_error(QStringLiteral("schema line %1: %2: %3")
                                 .arg(lineNo).arg(what, line.trimmed()).toStdString());
}

// Reads "column NAME TYPE [default=VALUE]". For example "column Price numeric(12,2) default=0"
// gives precision 12, scale 2 and the default text "0". The line was split at spaces, so a default
// containing a space is rejected as an unknown attribute.
SchemaColumn parseColumn(int lineNo, const QString &line, const QStringList &parts)
{
    if (parts.size() < 3)
        parseError(lineNo, line, QStringLiteral("column needs a name and a type"));
    SchemaColumn c;
    c.name = parts.at(1);
    // A lower-case word with one or two optional numbers in brackets. Absent numbers are captured
    // as empty strings and become 0.
    static const QRegularExpression typeRe(QStringLiteral("^([a-z]+)(?:\\((\\d+)(?:,(\\d+))?\\))?$"));
    const auto m = typeRe.match(parts.at(2));
    if (!m.hasMatch())
        parseError(lineNo, line, QStringLiteral("bad type"));
    const QString kind = m.captured(1);
    const int a = m.captured(2).toInt();
    const int b = m.captured(3).toInt();
    if (kind == QLatin1String("text")) {
        c.type = ColumnType::Text;
        c.length = a;
    } else if (kind == QLatin1String("ci")) {
        c.type = ColumnType::CiText;
        c.length = a;
    } else if (kind == QLatin1String("int")) {
        c.type = ColumnType::Integer;
    } else if (kind == QLatin1String("flag")) {
        c.type = ColumnType::Flag;
    } else if (kind == QLatin1String("money")) {
        c.type = ColumnType::Money;
    } else if (kind == QLatin1String("qty")) {
        c.type = ColumnType::Quantity;
    } else if (kind == QLatin1String("float")) {
        c.type = ColumnType::Float;
    } else if (kind == QLatin1String("numeric")) {
        c.type = ColumnType::Numeric;
        c.precision = a;
        c.scale = b;
    } else if (kind == QLatin1String("datetime")) {
        c.type = ColumnType::DateTime;
    } else if (kind == QLatin1String("blob")) {
        c.type = ColumnType::Blob;
    } else if (kind == QLatin1String("identity")) {
        c.type = ColumnType::Identity;
    } else {
        parseError(lineNo, line, QStringLiteral("unknown type"));
    }
    for (int i = 3; i < parts.size(); ++i) {
        if (parts.at(i).startsWith(QLatin1String("default=")))
            c.defaultValue = parts.at(i).mid(8);
        else
            parseError(lineNo, line, QStringLiteral("unknown column attribute"));
    }
    return c;
}

// Makes keys for the table index in order(), in line with the lookups by name, which ignore case.
QString lower(const QString &s) { return s.toLower(); }

} // namespace

// Flags and identities count as numbers too, since both are stored as INTEGER.
bool SchemaColumn::isNumeric() const
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Flag:
    case ColumnType::Money:
    case ColumnType::Quantity:
    case ColumnType::Float:
    case ColumnType::Numeric:
    case ColumnType::Identity:
        return true;
    default:
        return false;
    }
}

// Ignores case, as SQL does for unquoted names. The pointer leads into the column list and is
// valid until that list changes; null means there is no such column.
const SchemaColumn *SchemaTable::column(const QString &name) const
{
    for (const SchemaColumn &c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// An empty name means that the table has no identity; createTable() and resetIdentity() test for
// that.
QString SchemaTable::identityColumn() const
{
    for (const SchemaColumn &c : columns) {
        if (c.type == ColumnType::Identity)
            return c.name;
    }
    return {};
}

QStringList SchemaTable::columnNames() const
{
    QStringList out;
    out.reserve(columns.size());
    for (const SchemaColumn &c : columns)
        out << c.name;
    return out;
}

// Reads the definition line by line. A table runs from "table NAME ..." to "end"; between them
// stand column, primary, index, unique and foreign lines. Keys and indexes must follow the columns
// they name, because the names are looked up at once. Parent tables may come later in the text, so
// the far side of foreign keys is checked after the loop.
Schema Schema::parse(const QString &text)
{
    Schema schema;
    // Null between tables, otherwise it points to pending. A table enters the schema as a copy at
    // its "end" line.
    SchemaTable *current = nullptr;
    SchemaTable pending;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QString trimmed = line.trimmed();
        const int lineNo = i + 1;
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Runs of spaces count as one separator. The line is not blank here, so there is a first
        // word.
        const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString &word = parts.first();
        if (word == QLatin1String("table")) {
            if (current)
                parseError(lineNo, line, QStringLiteral("table inside table"));
            if (parts.size() < 2)
                parseError(lineNo, line, QStringLiteral("table needs a name"));
            // Starts from defaults, so that nothing carries over from the previous table.
            pending = SchemaTable();
            pending.name = parts.at(1);
            for (int k = 2; k < parts.size(); ++k) {
                // Attributes may stand in any order; when a scope or class is given twice, the
                // later one wins.
                const QString &attr = parts.at(k);
                if (attr == QLatin1String("scope=account"))
                    pending.scope = SchemaScope::Account;
                else if (attr == QLatin1String("scope=catalogue"))
                    pending.scope = SchemaScope::Catalogue;
                else if (attr == QLatin1String("scope=till"))
                    pending.scope = SchemaScope::TillStore;
                else if (attr == QLatin1String("scope=goodsref"))
                    pending.scope = SchemaScope::GoodsReference;
                else if (attr == QLatin1String("class=system"))
                    pending.tableClass = TableClass::System;
                else if (attr == QLatin1String("class=base"))
                    pending.tableClass = TableClass::Base;
                else if (attr == QLatin1String("class=business"))
                    pending.tableClass = TableClass::Business;
                else if (attr == QLatin1String("mirror"))
                    pending.tillMirror = true;
                else
                    parseError(lineNo, line, QStringLiteral("unknown table attribute"));
            }
            current = &pending;
            continue;
        }
        if (!current)
            parseError(lineNo, line, QStringLiteral("outside a table"));
        if (word == QLatin1String("end")) {
            if (current->columns.isEmpty())
                parseError(lineNo, line, QStringLiteral("table without columns"));
            // The lookup ignores case, so "Goods" and "goods" count as the same table.
            if (schema.table(current->name))
                parseError(lineNo, line, QStringLiteral("table defined twice"));
            schema.m_tables.append(*current);
            current = nullptr;
        } else if (word == QLatin1String("column")) {
            SchemaColumn c = parseColumn(lineNo, line, parts);
            if (current->column(c.name))
                parseError(lineNo, line, QStringLiteral("column defined twice"));
            current->columns.append(c);
        } else if (word == QLatin1String("primary") || word == QLatin1String("index")
                   || word == QLatin1String("unique")) {
            if (parts.size() < 2)
                parseError(lineNo, line, QStringLiteral("needs columns"));
            // The column list must be a single word: "primary A,B" works, while "primary A, B"
            // yields "A" and an empty name, which is reported as an unknown column.
            const QStringList cols = parts.at(1).split(QLatin1Char(','));
            for (const QString &c : cols) {
                if (!current->column(c))
                    parseError(lineNo, line, QStringLiteral("unknown column %1").arg(c));
            }
            if (word == QLatin1String("primary")) {
                current->primaryKey = cols;
            } else if (word == QLatin1String("index")) {
                current->indexes.append(cols);
            } else {
                UniqueRule u;
                u.columns = cols;
                if (parts.size() > 2) {
                    if (parts.at(2) != QLatin1String("where") || parts.size() < 4)
                        parseError(lineNo, line, QStringLiteral("expected where"));
                    // In "unique A,B where Flag = 1" the words after "where" are joined again and
                    // later go into the index as they stand. The single word "nonempty" is a
                    // shorthand.
                    const QString cond = parts.mid(3).join(QLatin1Char(' '));
                    if (cond == QLatin1String("nonempty")) {
                        // tableIndexes() builds the nonempty condition from the first column
                        // alone, so a second one would be ignored.
                        if (cols.size() != 1)
                            parseError(lineNo, line, QStringLiteral("nonempty needs one column"));
                        u.nonEmptyOnly = true;
                    } else {
                        u.where = cond;
                    }
                }
                current->uniques.append(u);
            }
        } else if (word == QLatin1String("foreign")) {
            // foreign COL -> TABLE(COL) [cascade]
            static const QRegularExpression re(
                QStringLiteral("^foreign\\s+(\\S+)\\s*->\\s*(\\w+)\\(([^)]+)\\)(\\s+cascade)?$"));
            // Matched against the whole line and not its words, since the spaces around the arrow
            // are optional. "foreign DeptNo -> Dept(DeptNo) cascade" gives the column DeptNo, the
            // parent Dept and cascade set.
            const auto m = re.match(trimmed);
            if (!m.hasMatch())
                parseError(lineNo, line, QStringLiteral("bad foreign key"));
            ForeignKey fk;
            fk.columns = m.captured(1).split(QLatin1Char(','));
            fk.parentTable = m.captured(2);
            fk.parentColumns = m.captured(3).split(QLatin1Char(','));
            fk.cascade = !m.captured(4).isEmpty();
            // Just the table's own columns can be checked here; the parent may not have been read
            // yet.
            for (const QString &c : fk.columns) {
                if (!current->column(c))
                    parseError(lineNo, line, QStringLiteral("unknown column %1").arg(c));
            }
            current->foreignKeys.append(fk);
        } else {
            parseError(lineNo, line, QStringLiteral("unknown line"));
        }
    }
    if (current)
        throw std::runtime_error("schema: table without end");

    // All tables are known now, so parent tables and columns can be resolved. This must come
    // before order(), which passes over an unknown parent without an error.
    for (const SchemaTable &t : schema.m_tables) {
        for (const ForeignKey &fk : t.foreignKeys) {
            const SchemaTable *parent = schema.table(fk.parentTable);
            if (!parent)
                throw std::runtime_error(QStringLiteral("schema: %1 refers to unknown table %2")
                                             .arg(t.name, fk.parentTable).toStdString());
            for (const QString &c : fk.parentColumns) {
                if (!parent->column(c))
                    throw std::runtime_error(QStringLiteral("schema: %1 refers to unknown column %2.%3")
                                                 .arg(t.name, fk.parentTable, c).toStdString());
            }
        }
    }
    schema.order();
    return schema;
}

// Sorts parents before children. With Client and Dept free of references and Staff referring to
// Dept, the ready set starts as Client and Dept; taking Dept brings Staff's count to 0, and the
// result is Client, Dept, Staff.
void Schema::order()
{
    // Kahn's algorithm; the ready set is kept sorted by name so the order is
    // the same on every run.
    QHash<QString, int> byName;
    for (int i = 0; i < m_tables.size(); ++i)
        byName.insert(lower(m_tables.at(i).name), i);
    // Sets, so that two foreign keys to the same parent count once; the count in remaining is also
    // lowered once per parent.
    QList<QSet<int>> parents(m_tables.size());
    QList<QSet<int>> children(m_tables.size());
    for (int i = 0; i < m_tables.size(); ++i) {
        for (const ForeignKey &fk : m_tables.at(i).foreignKeys) {
            const int p = byName.value(lower(fk.parentTable), -1);
            // A table that refers to itself is no obstacle to creating it. Counted as its own
            // parent, it would never become ready.
            if (p >= 0 && p != i) {
                parents[i].insert(p);
                children[p].insert(i);
            }
        }
    }
    // The key is the lower-case name, followed by the name as written to settle ties; the value is
    // the table's index.
    std::map<QString, int> ready;
    for (int i = 0; i < m_tables.size(); ++i) {
        if (parents.at(i).isEmpty())
            ready.emplace(lower(m_tables.at(i).name) + QLatin1Char('\x01') + m_tables.at(i).name, i);
    }
    QList<SchemaTable> sorted;
    QList<int> remaining;
    for (int i = 0; i < m_tables.size(); ++i)
        remaining << parents.at(i).size();
    while (!ready.empty()) {
        const int i = ready.begin()->second;
        ready.erase(ready.begin());
        sorted.append(m_tables.at(i));
        // The set yields children in no fixed order, which does no harm because the ready map
        // sorts them again.
        for (int c : children.at(i)) {
            if (--remaining[c] == 0)
                ready.emplace(lower(m_tables.at(c).name) + QLatin1Char('\x01') + m_tables.at(c).name, c);
        }
    }
    // Tables in a circle wait for each other and never reach 0. If A refers to B and B to A, both
    // are missing from the sorted list.
    if (sorted.size() != m_tables.size())
        throw std::runtime_error("schema: tables refer to each other in a circle");
    m_tables = sorted;
}

// The static is initialised once, even with several threads calling. If loading throws, it stays
// uninitialised and the next call tries again.
const Schema &Schema::instance()
{
    static const Schema schema = [] {
        // The resource has to be registered before its path can be opened.
        initDatabaseResources();
        QFile f(QStringLiteral(":/database/schema/schema.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("schema definition missing from the resources");
        return parse(QString::fromUtf8(f.readAll()));
    }();
    return schema;
}

// Returns copies in dependency order. A table marked "mirror" is listed under its own scope and
// again for the till store.
QList<SchemaTable> Schema::tables(SchemaScope scope) const
{
    QList<SchemaTable> out;
    for (const SchemaTable &t : m_tables) {
        if (t.scope == scope || (scope == SchemaScope::TillStore && t.tillMirror))
            out.append(t);
    }
    return out;
}

const SchemaTable *Schema::table(const QString &name) const
{
    for (const SchemaTable &t : m_tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Depth of a table in the reference graph: 0 without parents, otherwise one more than its deepest
// parent. With Staff referring to Dept and Bill to Staff, the levels are Dept 0, Staff 1 and Bill
// 2. System tables are -1, so a table that refers to nothing but those gets 0. An unknown name
// also gives 0.
int Schema::level(const QString &name) const
{
    const SchemaTable *t = table(name);
    if (!t)
        return 0;
    if (t->tableClass == TableClass::System)
        return -1;
    int level = 0;
    for (const ForeignKey &fk : t->foreignKeys) {
        // A reference to itself would recurse without end. Longer circles cannot occur, as order()
        // has rejected them.
        if (fk.parentTable.compare(t->name, Qt::CaseInsensitive) != 0)
            level = qMax(level, this->level(fk.parentTable) + 1);
    }
    return level;
}

// Gives the bare type. For an identity column createTable() writes its own clause with the
// numbering.
QString columnSqlType(const SchemaColumn &c, const Dialect &dialect)
{
    const bool pg = dialect.isPostgres();
    switch (c.type) {
    // The length from the definition is not part of the SQL type, for this kind or the next.
    case ColumnType::Text:
        return QStringLiteral("TEXT");
    case ColumnType::CiText:
        // UNOCASE is not one of SQLite's built-in collations, so the connection has to provide it
        // before such columns are compared or indexed.
        return pg ? QStringLiteral("CITEXT") : QStringLiteral("TEXT COLLATE UNOCASE");
    case ColumnType::Integer:
    case ColumnType::Flag:
    case ColumnType::Identity:
        return QStringLiteral("INTEGER");
    case ColumnType::Money:
    case ColumnType::Quantity:
        // Four decimals and up to 14 digits before the point.
        return QStringLiteral("NUMERIC(18,4)");
    case ColumnType::Float:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case ColumnType::Numeric:
        return QStringLiteral("NUMERIC(%1,%2)").arg(c.precision).arg(c.scale);
    case ColumnType::DateTime:
        return QStringLiteral("TIMESTAMP");
    case ColumnType::Blob:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

namespace {

// Builds one CREATE TABLE statement: the columns first, then the primary key and, if asked for,
// the foreign keys.
QString createTable(const SchemaTable &t, const Dialect &dialect, bool withReferences)
{
    const bool pg = dialect.isPostgres();
    QStringList defs;
    const QString identity = t.identityColumn();
    for (const SchemaColumn &c : t.columns) {
        QString def = c.name + QLatin1Char(' ');
        if (c.type == ColumnType::Identity) {
            // BY DEFAULT lets an INSERT supply its own number, which is what makes resetIdentity()
            // necessary. SQLite accepts AUTOINCREMENT only directly on an INTEGER PRIMARY KEY
            // column.
            def += pg ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        } else {
            def += columnSqlType(c, dialect);
            // Key columns get NOT NULL explicitly, because SQLite otherwise admits NULL in a
            // primary key that is not an INTEGER one.
            bool inKey = false;
            for (const QString &k : t.primaryKey)
                inKey = inKey || k.compare(c.name, Qt::CaseInsensitive) == 0;
            if (inKey)
                def += QStringLiteral(" NOT NULL");
            if (!c.defaultValue.isEmpty())
                def += QStringLiteral(" DEFAULT ") + c.defaultValue;
        }
        defs << def;
    }
    // In the embedded form the identity column already carries PRIMARY KEY, and a table may have
    // just one such clause.
    const bool keyInline = !pg && !identity.isEmpty();
    if (!t.primaryKey.isEmpty() && !keyInline)
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    if (withReferences) {
        for (const ForeignKey &fk : t.foreignKeys) {
            QString def = QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (%3)")
                              .arg(fk.columns.join(QStringLiteral(", ")), fk.parentTable,
                                   fk.parentColumns.join(QStringLiteral(", ")));
            if (fk.cascade)
                def += QStringLiteral(" ON DELETE CASCADE");
            defs << def;
        }
    }
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, defs.join(QStringLiteral(",\n  ")));
}

// Index names contain the table name, since they must be unique beyond the single table. A unique
// rule on A,B of Goods becomes "CREATE UNIQUE INDEX ux_Goods_A_B ON Goods (A, B)".
QStringList tableIndexes(const SchemaTable &t, bool withUniques)
{
    QStringList out;
    for (const UniqueRule &u : withUniques ? t.uniques : QList<UniqueRule>()) {
        QString sql = QStringLiteral("CREATE UNIQUE INDEX ux_%1_%2 ON %1 (%3)")
                          .arg(t.name, u.columns.join(QLatin1Char('_')), u.columns.join(QStringLiteral(", ")));
        // A partial index: any number of rows may hold an empty string, while other values must
        // differ. NULL stays outside as well, because comparing it with '' is not true.
        if (u.nonEmptyOnly)
            sql += QStringLiteral(" WHERE %1 <> ''").arg(u.columns.first());
        else if (!u.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + u.where;
        out << sql;
    }
    for (const QStringList &cols : t.indexes) {
        out << QStringLiteral("CREATE INDEX ix_%1_%2 ON %1 (%3)")
                   .arg(t.name, cols.join(QLatin1Char('_')), cols.join(QStringLiteral(", ")));
    }
    return out;
}

} // namespace

// The order of the result matters: the extension first, as CITEXT columns need it, then the tables
// with parents before children, and finally the indexes.
QStringList schemaDdl(SchemaScope scope, const Dialect &dialect)
{
    QStringList out;
    const QList<SchemaTable> tables = Schema::instance().tables(scope);
    bool needsCitext = false;
    for (const SchemaTable &t : tables) {
        for (const SchemaColumn &c : t.columns)
            needsCitext = needsCitext || c.type == ColumnType::CiText;
    }
    // Left out when no column needs it, so such a scope does not depend on the extension being
    // available.
    if (dialect.isPostgres() && needsCitext)
        out << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
    // The till's local store keeps copies of server rows, downloaded in
    // pieces: it holds rows that refer to rows it does not hold, and codes
    // pass through intermediate states; the server's rules guard them.
    const bool serverRules = scope != SchemaScope::TillStore;
    for (const SchemaTable &t : tables)
        out << createTable(t, dialect, serverRules);
    // The till store still gets its ordinary indexes; just the unique ones are left out.
    for (const SchemaTable &t : tables)
        out << tableIndexes(t, serverRules);
    return out;
}

// Returns one statement per view file, sorted by file name. A view that reads another view
// therefore needs a name that sorts after it.
QStringList accountViewDdl()
{
    initDatabaseResources();
    QStringList out;
    QDir dir(QStringLiteral(":/database/schema/views"));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read view " + name.toStdString());
        QStringList kept;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            // Drops lines that are comments as a whole; a comment behind SQL on the same line
            // stays in. A file with nothing else in it adds no statement.
            if (!line.trimmed().startsWith(QLatin1String("--")))
                kept << line;
        }
        const QString sql = kept.join(QLatin1Char('\n')).trimmed();
        if (!sql.isEmpty())
            out << sql;
    }
    return out;
}

QStringList accountSchemaDdl(const Dialect &dialect)
{
    // Views come last: they read the tables above.
    return schemaDdl(SchemaScope::Account, dialect) + accountViewDdl();
}

QStringList catalogueDdl(const Dialect &dialect)
{
    return schemaDdl(SchemaScope::Catalogue, dialect);
}

QStringList tillStoreDdl()
{
    // The till store uses the embedded dialect whichever server holds the account.
    return schemaDdl(SchemaScope::TillStore, Dialect(ServerKind::Embedded));
}

QString catalogueScript(const Dialect &dialect)
{
    QString out;
    // A GO line follows each statement, including the last, as the batch separator.
    for (const QString &statement : catalogueDdl(dialect))
        out += statement + QStringLiteral("\nGO\n");
    return out;
}

QString catalogueScriptResource(const Dialect &dialect)
{
    // Registered here so that the caller can open the returned path straight away.
    initDatabaseResources();
    return dialect.isPostgres() ? QStringLiteral(":/database/catalogue/account.pg.mis")
                                : QStringLiteral(":/database/catalogue/account.mis");
}

void createAccountSchema(Connection &conn)
{
    // Built before the transaction starts, so a faulty definition throws without touching the
    // database.
    const QStringList ddl = accountSchemaDdl(conn.dialect());
    // Both databases can roll back DDL, so a failing statement does not leave half a schema
    // behind. The guards are installed within the same transaction, after the tables exist.
    Transaction tx(conn);
    for (const QString &statement : ddl)
        conn.execBatch(statement);
    installRangeGuards(conn);
    tx.commit();
}

// Rows inserted with explicit numbers do not advance a PostgreSQL sequence, and the next generated
// number could collide with one of them. With a highest number of 41 the sequence is set to 42; an
// empty table gives 0 + 1 = 1. The final false makes that very number the next one issued. SQLite
// looks at the highest stored number itself and needs no reset.
void resetIdentity(Connection &conn, const SchemaTable &table)
{
    const QString column = table.identityColumn();
    if (column.isEmpty() || !conn.isPostgres())
        return;
    // The name argument is read as an identifier (folded); the column argument
    // is taken literally, so both go in the folded spelling.
    conn.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(:t, :c), "
                             "COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                  .arg(column, table.name),
              {{QStringLiteral("t"), table.name.toLower()}, {QStringLiteral("c"), column.toLower()}});
}

void resetIdentities(Connection &conn)
{
    // Spares the walk over the tables; resetIdentity() would return for each of them anyway.
    if (!conn.isPostgres())
        return;
    for (const SchemaTable &t : Schema::instance().tables(SchemaScope::Account))
        resetIdentity(conn, t);
}

} // namespace tolvex::database
