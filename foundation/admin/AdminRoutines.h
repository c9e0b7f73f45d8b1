#pragma once

#include "platform/db/Connection.h"
#include "shared/ServerConnections.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex {

// ---------------------------------------------------------------------------
// Connections (ConnectServer and the hosted-server look-up: ServerConnections.h)

// ConnectServer on a throw-away connection; resets the screen cursor. On failure
// the server's reason is left in `reason` when given.
bool TestConnect(const QString &server, const QString &user, const QString &password,
                 const QString &database = {}, QString *reason = nullptr);
// Points the connection at another database of its server. False when that
// database cannot be opened; the connection then stays on its previous one.
bool UseDataBase(Connection &conn, const QString &database);
// True when the connection still answers ("Select UserNo From JBUser Where 1<>1");
// a failed probe is not reported to the connection's failure observer.
bool CheckConnection(Connection &conn);
// A table, view or index of that name (letter case ignored) in the named
// database of the connection's server, or in the connection's own database when
// `database` is empty. False for a database that does not exist.
bool ObjectExists(Connection &conn, const QString &database, const QString &name);

// ---------------------------------------------------------------------------
// Whole databases

// An empty account-set database on the server (PostgreSQL: with citext).
// Throws DbError; an existing database is never overwritten.
void CreateDataBase(const ConnectParams &server, const QString &database);
bool DataBaseExists(const ConnectParams &server, const QString &database);
QStringList ListDataBases(const ConnectParams &server);

// Drops a database of the connection's server (through a separate
// administration connection). Errors propagate as DbError; a database in use,
// the connection's own included, is refused by the server.
bool DropDataBase(Connection &conn, const QString &database);
bool DropDataBase(const ConnectParams &server, const QString &database);

// Writes a backup of the database (of the connection's server) to `file`,
// replacing it. False with the reason shown on failure.
bool BackupDataBase(Connection &conn, const QString &database, const QString &file);

// The schema of a new account set: run on a connection to the empty database.
using SchemaBuilder = std::function<void(Connection &)>;
void setAccountSchemaBuilder(SchemaBuilder builder);
SchemaBuilder accountSchemaBuilder();

// Restores a backup as `database` on the server: builds it as a staging
// database (schema first when a builder is set, then the rows, checked against
// the schema and the backup's counts and digests), then renames the existing
// database aside, the new one into its place, and drops the old one last. On
// failure the existing database is untouched, what was made is dropped, the
// reason is shown and the result is false. Nobody may use the database
// meanwhile (a held database makes the restore fail). A program killed at any
// point leaves the old or the new database under the name once
// RemoveInterruptedAdminWork has run at the next start.
bool RestoreDataBase(const QString &file, const QString &database, const ConnectParams &server);
// The same on the connection's server; the connection is closed first when it
// is on that database (select it again with UseDataBase afterwards).
bool RestoreDataBase(Connection &conn, const QString &file, const QString &database);

// Puts right what a killed backup or restore left: staging databases and
// temporary files are removed, an old database moved aside is put back where
// the new one never arrived. Run at start-up once the server answers.
struct InterruptedWork
{
    QStringList restored;   // account sets put back as they were before the restore
    QStringList removed;    // staging databases, work folders and temporary files removed
    QStringList failed;     // what could not be cleaned (tried again at the next start)
    bool isEmpty() const { return restored.isEmpty() && removed.isEmpty() && failed.isEmpty(); }
};
InterruptedWork RemoveInterruptedAdminWork(const ConnectParams &server);

// Ends the other sessions of a database after asking. The connection is moved
// off the database first when it is on it (select it again with UseDataBase).
// PostgreSQL ends them; the embedded server cannot, so there the answer is
// true only when nobody else has the database open.
bool KillDataBaseUsers(Connection &conn, const QString &database);

// Embedded server: adopts an existing account-set file as `database` in the
// data folder (the file is checked and copied; an existing database of that
// name is not replaced). PostgreSQL: not offered. False with the reason shown.
bool AttachDataBase(Connection &conn, const QString &file, const QString &database);

// Runs a script file in batches separated by lines that are exactly "GO" (any
// letter case). Stops at the first failing batch with the reason shown.
bool ExecSQLFile(Connection &conn, const QString &file);

// ---------------------------------------------------------------------------
// Rows between tables and connections (table names are the program's own)

// "delete from table [where condition]"; returns the rows deleted.
int DeleteTableRows(Connection &conn, const QString &table, const QString &condition = {});
// Appends the source table's rows matching `condition` (all when empty) to the
// target table, in every column the target has (letter case ignored) except
// columns the target numbers itself. A missing target table throws DbError.
// Returns the rows copied.
int CopyTableRows(Connection &source, Connection &target, const QString &sourceTable, const QString &condition,
                  const QString &targetTable);
bool TableExists(Connection &conn, const QString &table);
// The first word after the first "from", lower-cased.
QString GetSQLTableName(const QString &sql);

// ---------------------------------------------------------------------------
// Database upgrade

// Empties the new account set's operator, organisation and code-list tables,
// copies every non-system table listed in the old one's XTTables (levels -3 to
// 8, XTUpgrade excepted; the new set's own rows of those tables are removed
// first) and merges the print templates. One transaction on the
// new connection; errors propagate as DbError.
void CopyOldAccountData(Connection &oldConn, Connection &newConn);
// Adds the source's XTReport templates whose (ModuleNo, ReportName) the target
// lacks; the target's own templates stay as they are.
void MergeReports(Connection &source, Connection &target);

} // namespace tolvex
