#pragma once

#include "platform/db/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex {
class Connection;
}

namespace tolvex::database {

// Where a table lives: the account set, the catalogue database (MSDB), the
// till's local store, or the reference goods file.
enum class SchemaScope { Account, Catalogue, TillStore, GoodsReference };

// How the administration treats a table's rows (XTTables): system rows are
// left alone by data copies and rebuilds, base data is kept on request.
enum class TableClass { System, Base, Business };

enum class ColumnType {
    Text,       // TEXT
    CiText,     // text that compares without regard to case (codes, names, bar codes)
    Integer,
    Flag,       // integer 0/1
    Money,      // NUMERIC(18,4)
    Quantity,   // NUMERIC(18,4)
    Float,      // ratios and percents
    Numeric,    // NUMERIC(precision, scale)
    DateTime,   // TIMESTAMP (ISO text on the embedded server)
    Blob,
    Identity,   // integer key assigned by the database
};

struct SchemaColumn
{
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0;        // text: designed length, 0 = unbounded (not enforced by the database)
    int precision = 0;     // Numeric
    int scale = 0;
    QString defaultValue;  // SQL literal, empty for none

    bool isText() const { return type == ColumnType::Text || type == ColumnType::CiText; }
    bool isNumeric() const;
};

struct ForeignKey
{
    QStringList columns;
    QString parentTable;
    QStringList parentColumns;
    bool cascade = false;    // ON DELETE CASCADE; otherwise the parent's delete is refused
};

struct UniqueRule
{
    QStringList columns;
    bool nonEmptyOnly = false;  // only rows whose single column holds a non-empty value
    QString where;              // partial rule over rows matching this condition
};

struct SchemaTable
{
    QString name;
    SchemaScope scope = SchemaScope::Account;
    TableClass tableClass = TableClass::Business;
    bool tillMirror = false;    // also kept in the till's local store
    QList<SchemaColumn> columns;
    QStringList primaryKey;
    QList<UniqueRule> uniques;
    QList<QStringList> indexes;
    QList<ForeignKey> foreignKeys;

    // Case-insensitive look-up; nullptr when the table has no such column.
    const SchemaColumn *column(const QString &name) const;
    QString identityColumn() const;
    QStringList columnNames() const;
};

// The one definition of every table, read from the schema file compiled into
// the library. Tables are kept in creation order: a table comes after every
// table it refers to, ties by name.
class Schema
{
public:
    static const Schema &instance();
    // Parses a definition text; throws std::runtime_error with the line on error.
    static Schema parse(const QString &text);

    const QList<SchemaTable> &tables() const { return m_tables; }
    QList<SchemaTable> tables(SchemaScope scope) const;
    // Case-insensitive look-up; nullptr when unknown.
    const SchemaTable *table(const QString &name) const;

    // Copy order of an account-set table (XTTables.TLevel): every table comes
    // after the tables it refers to; system tables stand at -1.
    int level(const QString &table) const;

private:
    void order();
    QList<SchemaTable> m_tables;
};

// SQL type of a column on a server.
QString columnSqlType(const SchemaColumn &column, const Dialect &dialect);

// Statements creating the tables of one scope, their unique rules and indexes,
// in creation order. On PostgreSQL the list starts with the citext extension.
// The till's local store is created with its mirrors and without references.
QStringList schemaDdl(SchemaScope scope, const Dialect &dialect);
QStringList accountSchemaDdl(const Dialect &dialect);
// The account set's views (schema/views/*.sql, one view per file, in file
// name order), written for both servers; part of accountSchemaDdl.
QStringList accountViewDdl();
QStringList catalogueDdl(const Dialect &dialect);
QStringList tillStoreDdl();

// The catalogue script (account.mis): the catalogue statements separated by
// lines holding "GO", as the script runner reads them.
QString catalogueScript(const Dialect &dialect);
// Path of the shipped catalogue script in the resources.
QString catalogueScriptResource(const Dialect &dialect);

// Creates every account-set table in one transaction on an empty database.
void createAccountSchema(Connection &conn);
// PostgreSQL: sets each identity's next value to the table's largest key + 1
// (after rows were copied in with explicit keys). Nothing to do on the
// embedded server, whose counters follow explicit keys by themselves.
void resetIdentities(Connection &conn);
void resetIdentity(Connection &conn, const SchemaTable &table);

} // namespace tolvex::database
