#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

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

} // namespace DatabaseServer

} // namespace tolvex
