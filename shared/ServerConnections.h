#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace tolvex {

// ---------------------------------------------------------------------------
// Settings of the server connections, used by the back office and the till
// alike. Each program sets them from its configuration at start-up; the
// defaults turn the hosted-server look-up off.

struct HostedServiceSettings
{
    // Host labels that mark a customer of the hosted service when a server
    // name begins with them ("abcdef." style, ending with a dot). Empty: off.
    QString markerA;
    QString markerB;
    // Web addresses of the two hosting lists ("http://host[:port]"); the lists
    // are read from "/UploadFile/db.xml" and "/uploadfiles/db.xml" below them.
    // Empty: the list and its marker are off.
    QString listAddress1;
    QString listAddress2;
    int timeoutSec = 10;    // reading a list
};

void setHostedServiceSettings(const HostedServiceSettings &settings);
HostedServiceSettings hostedServiceSettings();

// Log-in time-out of PostgreSQL connections (seconds), short so that an
// unreachable server does not hold the screen for long.
void setConnectTimeoutSeconds(int seconds);
int connectTimeoutSeconds();

// The customer's database found by the last hosted look-up; empty when the
// server is not hosted.
QString hostedDatabaseName();

// The connection parameters of a server as the settings name it ("" or "."
// embedded, with the program's data folder), without a database.
ConnectParams serverConnectParams(const QString &server, const QString &user, const QString &password);

// ---------------------------------------------------------------------------
// Connections

// Resolves the server name (GetHostedServer), closes the connection and opens
// it on the server and database (an empty database gives a session of the
// server without one). True when it opened. Failures of the hosted look-up
// propagate as DbError.
bool ConnectServer(Connection &conn, const QString &server, const QString &user, const QString &database,
                   const QString &password);

// ---------------------------------------------------------------------------
// Hosted service

struct HostedServerInfo
{
    QString server;
    QString database;
    QString user;
    QString password;
};

// Reads the first / second hosting list: `ip2` (secondary) or `ip`, `dbname`,
// `sa`, `password`. Throws DbError when the list cannot be read.
HostedServerInfo ReadHostedServerXml(bool secondary);
HostedServerInfo ReadHostedServerXml2(bool secondary);
// Resolves a hosted server name; database, user, server and password are in-out.
// Throws DbError when a list or the service's catalogue cannot be reached.
void GetHostedServer(const QString &name, QString &database, QString &user, QString &server, QString &password);

} // namespace tolvex
