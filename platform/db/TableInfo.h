#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex {

// A column described in a vocabulary both servers share, so that a table read
// on one server can be made again on the other.
struct ColumnInfo
{
    QString name;
    // "integer", "bigint", "numeric", "real", "text", "date", "datetime" or "blob".
    QString type;
    int size = 0;           // text: maximum length (0 none); numeric: precision
    int scale = 0;          // numeric: decimals
    bool notNull = false;
    int primaryKey = 0;     // position in the primary key from 1; 0 when not part of it
    bool noCase = false;    // text that compares without regard to case
    bool autoNumber = false;      // numbered by the database (identity / AUTOINCREMENT)
    bool alwaysGenerated = false; // PostgreSQL identity that refuses given values
};

// Columns of a table in the table's order; names as the server reports them.
// Computed columns are left out. Throws DbError.
QList<ColumnInfo> describeTable(Connection &conn, const QString &table);

// The column's definition in a CREATE TABLE of the connection's server.
QString columnDefinition(const Dialect &dialect, const ColumnInfo &column);
// CREATE TABLE statement for the columns (primary key included).
QString createTableStatement(const Dialect &dialect, const QString &table, const QList<ColumnInfo> &columns);

// The neutral type of a declared SQLite type / a PostgreSQL catalogue type.
QString neutralTypeOfSqlite(const QString &declaredType);
QString neutralTypeOfPostgres(const QString &dataType);

// `tables` reordered so that a table comes after the tables its foreign keys
// refer to (as declared in the connection's database); otherwise the given
// order is kept. Tables in a cycle keep their given order.
QStringList orderByDependencies(Connection &conn, const QStringList &tables);

// Index of a name in a list, ignoring case; -1 when absent.
int indexOfName(const QStringList &names, const QString &name);

// Every table name of the connection's database keyed by its lower-case form.
QHash<QString, QString> tablesByLowerName(Connection &conn);

} // namespace tolvex
