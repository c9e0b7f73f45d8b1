#pragma once

#include "foundation/filters/FilterCondition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tolvex {

class Connection;
class DataSet;

// The rules of the base-data lists and their record editors, without widgets.

// Edit modes of a record editor.
enum class RecordMode { New = 1, Edit = 2, View = 3 };

// The list query with the condition put into its one "%s" placeholder. A
// query without a placeholder is returned unchanged.
QString FillModuleSQL(const QString &sql, const QString &condition);

// The key's stored list query (XTSqlData) with `condition` put into it.
// Throws Error ("该模块没有SQL语句！") when the account set lacks the query,
// DbError when it cannot be read.
QString ReadFilledModuleSQL(Connection &conn, const QString &dataNo, const QString &condition);

// The tables whose rows the tills download incrementally by their change
// stamp `DownLogNo`.
const QStringList &downloadStampedTables();
bool isDownloadStampedTable(const QString &table);

// What a record save did.
struct RecordSaveResult
{
    QString key;       // key of the saved row
    bool sent = false; // changes were written (false: nothing had changed)
};

// Saves the current row of `ds` (read from `table`) in one transaction on
// `conn`: on a stamped table whose rows carry `DownLogNo` the row gets the
// table's largest stamp plus one; a new row (RecordMode::New) gets its key
// from GetNewTableNo (width 6); then the row is posted and every pending
// change is written with bound values. Both numbers are taken inside the
// transaction, serialised against other savers. A failure rolls the
// transaction back, leaves the changes pending in `ds` and propagates.
RecordSaveResult SaveBaseRecord(Connection &conn, DataSet &ds, const QString &table, const QString &keyColumn,
                                RecordMode mode);

// The editor's query: the list's query (placeholder already filled) narrowed
// to one row by a bound key, or to no row for a new record.
struct RecordQuery
{
    QString sql;
    QVariantMap params;
};
RecordQuery recordQuery(const QString &baseSql, const QString &keyColumn, const QString &keyValue, RecordMode mode);

// A system row (its `SysFlag` or `SystemFlag` is 1, when the row has such a
// column) may not be deleted.
bool isSystemRow(const DataSet &ds);

// Deletes one row of a base table by its key, as a bound value. Returns the
// number of rows removed; throws DbError when the database refuses (a row
// still referred to elsewhere).
int DeleteBaseRecord(Connection &conn, const QString &table, const QString &keyColumn, const QVariant &key);

// The fixed condition of a base-data list: its base condition and, on the
// client lists, the operator's client visibility.
QString baseListCondition(const QString &moduleNo, const QString &baseWhere, const QString &clientRight);
bool isClientList(const QString &moduleNo);

// Sort text of the marked columns in marking order: "F ASC,G DESC"; empty
// without marks.
struct SortMark
{
    QString field;
    bool descending = false;
};
QString sortTextOf(const QList<SortMark> &marks);

// One node of a type tree.
struct TNodeData
{
    QString ParentID;
    QString SonID;
    QString Soncaption;
    QString AutoValue;
    QList<TNodeData> children;
};
// The rows of a type table as a tree under `parentNo` (parent numbers are
// compared as text; roots have parent "0"), children in the order the table
// returns them. Rows that cannot be reached from `parentNo` are left out.
QList<TNodeData> ReadTypeTree(Connection &conn, const QString &typeTable, const QString &typeNoField,
                              const QString &typeNameField, const QString &parentField, const QString &parentNo);

} // namespace tolvex
