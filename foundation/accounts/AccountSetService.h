#pragma once

#include "foundation/accounts/AccountCatalogue.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariantMap>

#include <functional>

namespace tolvex {

// ---------------------------------------------------------------------------
// Settings

// Name of the catalogue database on a server ("MSDB": the file MSDB.db of the
// embedded server, the database msdb on PostgreSQL). An empty name restores
// the default.
QString catalogueDatabaseName();
void setCatalogueDatabaseName(const QString &name);

// The names of the default account set: database "VeDe5" and account
// GetEditionName(5) + "(默认帐套)". The database name can be replaced where
// several programs share one server for trials (empty: the default).
QString defaultAccountDBName();
void setDefaultAccountDBName(const QString &name);
QString defaultAccountName();

// Files shipped with the program (account.mis, Data/Kalb.dat, Data/yszt.dat)
// are looked up in the program's home folder, then beside the executable. A
// folder set here is searched first.
void setShippedFilesFolder(const QString &folder);
QString shippedFilesFolder();
// The first of those folders holding `relative`; the home folder's path when
// none does.
QString shippedFile(const QString &relative);
// Data/Kalb.dat (empty books) or Data/yszt.dat (demonstration books).
QString templateFile(bool demonstration);
// The catalogue script of the server: account.mis for the embedded server,
// account.pg.mis for PostgreSQL; the compiled-in script when the program has
// none beside it.
QString catalogueScriptFile(ServerKind kind);

// ---------------------------------------------------------------------------
// Catalogue

// Opens `conn` on the catalogue database of a server ("" or "." embedded). A
// missing catalogue database is created when the server answers. False when
// the server cannot be reached or the database not be made; the reason is in
// `reason`. The hosted-service look-up of the server name gives the
// customer's database name (empty: not hosted) in `hostedDBName`, or, without
// it, in strHostedDBName of the run-time state; a hosted customer's catalogue
// is the one of the hosting server. A server that does not answer is tried
// once (one connect time-out).
bool ConnectCatalogue(Connection &conn, const QString &server, const QString &user, const QString &password,
                      QString *reason = nullptr, QString *hostedDBName = nullptr);

// Runs the catalogue script when the table AccountInfo is missing. False when
// the script failed (already reported by the script runner).
bool EnsureCatalogueTable(Connection &catalogue);

// ---------------------------------------------------------------------------
// Creating and deleting account sets

// Progress of a long creation, for a window that shows it. Every member is
// optional.
struct CreationFeedback
{
    std::function<void(const QString &text)> begin;  // the work starts (text to show)
    std::function<void(int step)> step;               // explicit progress
    std::function<void()> end;                        // always called after begin
};

enum class DemoAccountOutcome {
    Created,      // the default account set was made
    Present,      // an account set of this edition or of the default names exists
    NoTemplate,   // Data/Kalb.dat is missing: nothing made, nothing said
    Failed,       // reported to the operator
};

// Creates the catalogue table when missing and the default account set when
// the catalogue holds none of this edition. Never throws: failures are shown.
DemoAccountOutcome CreateDemoAccount(Connection &catalogue, const CreationFeedback &feedback = {});

// Creates the database `dbName` on the catalogue's server from a template
// backup (or, on the embedded server, by adopting `attachFile` when it is not
// empty) and then writes its catalogue row. An existing database of that name
// is never touched: the creation is refused. When the catalogue row cannot be
// written the new database is dropped again, so a failed creation leaves
// neither. Returns false when the restore or adoption failed (already reported
// by those routines); throws DbError for every other failure.
bool CreateAccountSet(Connection &catalogue, const QString &accountName, const QString &dbName,
                      const QString &templateFile, const QString &attachFile = {},
                      const std::function<void(int)> &step = {});

// The server folder recorded as SqlPath of a new row: the embedded server's
// data folder (ending in '/'); empty on PostgreSQL.
QString accountSqlPath(const Connection &catalogue);

// The first account-set file of the embedded server's data folder that can be
// adopted: a "*.db" whose name is a database name, neither the catalogue nor
// the database of any catalogue row. Empty when there is none.
QString attachableDatabaseFile(Connection &catalogue);

// Drops the account set's database and then removes its catalogue row. A
// database in use (another program, a window of this one) cannot be dropped:
// DbError is thrown and both stay. A row whose database no longer exists is
// removed.
void DeleteAccountSet(Connection &catalogue, int accountNo, const QString &dbName);

// ---------------------------------------------------------------------------
// Options

// Whether the operator may open the options dialog: always before an account
// set is open; afterwards administrators only.
bool MayEditAccountOptions();

// Saves the options of one row (column -> value, see AccountCatalogue::saveOptions)
// and, when that row is the open account set, copies them into the run-time
// state. Throws DbError (the till's flag on a second row included).
void SaveAccountOptions(Connection &catalogue, int accountNo, const QVariantMap &options);

} // namespace tolvex
