#pragma once

#include "platform/grid/SqlFieldColumns.h"
#include "platform/grid/ui/TfrmSetColumns.h"

#include <QList>
#include <QString>

namespace tolvex {

class Connection;

// The stored grid columns of the named-SQL keys (XTSqlField, XTSqlFieldE in
// the English edition).

// The key's rows in SerialNo order (`OpenModuleFields`).
QList<SqlFieldRow> OpenModuleFields(Connection &conn, const QString &dataNo);

// The key's query text and its column rows in one read. False when the key
// has no query (nothing is told; GetModuleSQL tells it).
bool ReadModuleSqlAndFields(Connection &conn, const QString &dataNo, QString &sql, QList<SqlFieldRow> &rows);

// Replaces every row of the key by `rows` in one transaction; on failure
// nothing changes and the DbError propagates.
void ReplaceModuleFields(Connection &conn, const QString &dataNo, const QList<SqlFieldRow> &rows);

// Fills the operator-side values still empty from the defaults, for every key:
// CClientName from SqCFieldName, ClientWidth from FieldWidth, ClientVisibleFlag
// from VisibleFlag.
void CompleteModuleClientValues(Connection &conn);

// The column editor's rows of a key: the custom values completed first, then
// the key's rows when the key is offered to operators (ClientUseFlag 1).
QList<SqlFieldRow> LoadModuleColumns(Connection &conn, const QString &dataNo);

// Caption, width and visibility of the key's rows back to their defaults.
void RestoreModuleColumnDefaults(Connection &conn, const QString &dataNo);

// The keys offered to operators (XTSqlData rows with ClientUseFlag 1).
QList<SqlDataKey> ReadSqlDataKeys(Connection &conn);

// The column editor's access to the database.
ColumnStore moduleColumnStore(Connection &conn);

} // namespace tolvex
