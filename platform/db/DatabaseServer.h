#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tolvex {

// Whole databases of a server. `server` names the server as a connection does
// (server, user, password; the data folder for the embedded server); its
// database is not used. Names are checked before they reach a statement or a
// path. Failures throw DbError with the server's reason.
namespace DatabaseServer {

// The parameters of a connection to one database of the server.
ConnectParams databaseParams(const ConnectParams &server, const QString &database);

// Creates an empty database: on PostgreSQL with the citext extension in it, on
// the embedded server a new file (an existing file is never overwritten).
void create(const ConnectParams &server, const QString &database);
bool exists(const ConnectParams &server, const QString &database);
QStringList list(const ConnectParams &server);
// Drops a database; refused while another connection uses it.
void drop(const ConnectParams &server, const QString &database);
// Renames a database nobody uses; the new name must be free.
void rename(const ConnectParams &server, const QString &from, const QString &to);

// Embedded server: whether any connection has the database open. `reason`
// receives the database's own refusal. False for a database that does not exist.
bool embeddedInUse(const ConnectParams &server, const QString &database, QString *reason = nullptr);

// The embedded server's files of a database: the file and its companions.
QStringList embeddedFiles(const QString &dataFolder, const QString &database);

// ---- replacing a database without ever leaving its name empty -------------
//
// The new database is built as a staging database; swapIn() then renames the
// old one aside, the staging one into its place, and only then drops the old
// one. Staging and aside databases carry marks (PostgreSQL: names
// tolvex_rst_* and tolvex_old_* with the target in their comments, the
// renames done in one transaction; embedded: a work folder .restore-* in the
// data folder naming its target), so that recoverInterrupted() at the next
// start can put things right after a killed program: the old database back
// where the new one never arrived, staging and aside databases dropped.

struct Staging
{
    QString target;         // the database being replaced (or made)
    QString name;           // PostgreSQL: the staging database
    QString folder;         // embedded: the work folder holding the staging file
    ConnectParams params;   // a connection to the staging database
    // Held while the replacement runs, so that another program's
    // recoverInterrupted() leaves this one's work alone: a lock file in the
    // work folder (embedded), a session named after the staging database
    // (PostgreSQL). Both end with the process.
    std::shared_ptr<void> guard;
};

// An empty staging database for `target` (PostgreSQL: with citext).
Staging createStaging(const ConnectParams &server, const QString &target);
// Puts the staging database in the target's place; the old database is
// dropped afterwards. Throws DbError with the old database unchanged (for
// example while another connection holds it).
void swapIn(const ConnectParams &server, const Staging &staging);
// Drops a staging database that will not be swapped in.
void dropStaging(const ConnectParams &server, const Staging &staging);
// Resolves what interrupted replacements left on the server (see above).
// Work of a replacement still running elsewhere is left alone (its guard is
// held); what cannot be removed now is left for the next time.
struct Recovery
{
    QStringList restored;   // databases put back under their name
    QStringList removed;    // staging / aside databases and work folders removed
};
Recovery recoverInterrupted(const ConnectParams &server);

// Test hook: called at the steps of swapIn() - "swap" before anything
// changes (with the administration connection on PostgreSQL), "aside" after
// the old database was moved aside (embedded server) and "swapped" once the
// new one is in place, before the old one is dropped.
using StepHook = std::function<void(const char *step, Connection *admin)>;
void setStepHook(StepHook hook);

} // namespace DatabaseServer

} // namespace tolvex
