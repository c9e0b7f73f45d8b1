#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <functional>

namespace tolvex::pos {

// Settings of the connection routines (read from the settings file at start-up).
struct TillConnectionSettings
{
    QString catalogueDatabase = QStringLiteral("MSDB");
    // Folder of the embedded server's database files; empty: Data/ in the
    // till's home folder (the back office's when both share it).
    QString dataFolder;
    int connectTimeoutSec = 10;
};
void setTillConnectionSettings(const TillConnectionSettings &s);
const TillConnectionSettings &tillConnectionSettings();
// Takes the keys of [ConnectSet] that the settings file holds: DataFolder
// (the embedded server's data folder, so a till on the back office's machine
// uses its account sets), CatalogueDatabase and ConnectTimeout; keys the file
// lacks keep their values. [HostedService] MarkerA, MarkerB, ListAddress1
// and ListAddress2 turn the hosted-server look-up on.
void readTillConnectionSettings(const QString &iniFile);

// Connection parameters of a server as [ConnectSet] names it ("" or "." the
// embedded server), with a database.
ConnectParams tillServerParams(const QString &server, const QString &login, const QString &password,
                               const QString &database);

// Opens the local store. False with the message shown: "找不到本地数据库文件！"
// for a missing file, "不能与本地数据库连接！" when it does not open.
bool OpenLocalDatabase(const QString &path);

// The hosted-server look-up: a server name that carries a hosted-service
// marker is replaced by the hosting server, its database, login and password
// (strQTHostedDBName names the database; empty when the name is an ordinary
// one). Off unless [HostedService] of the settings file names the markers
// and list addresses. Raises the look-up's error.
void QTGetHostedServer(const QString &server, QString &database, QString &login, QString &serverOut,
                       QString &password);

// Told when a server connection starts (true) and ends (false), so the
// screen can show the splash window "正在与服务器建立连接，请稍后........." meanwhile.
using ConnectingNotice = std::function<void(bool connecting)>;
void setConnectingNotice(ConnectingNotice notice);

// Opens `conn` on the server and database; no message. False on any error
// (the reason stays in conn.lastError()).
bool QTConnectServer(Connection &conn, const QString &server, const QString &login, const QString &database,
                     const QString &password);
// A trial connection on a throw-away connection.
bool QTTestConnect(const QString &server, const QString &login, const QString &password,
                   const QString &database = {});
// Points the connection at another database of its server; false leaves it
// on the previous one.
bool QTUseDataBase(Connection &conn, const QString &database, QString *error = nullptr);
// The till's account set in the catalogue (PosFlag 1). Shows the Part's
// messages and returns false when there is none or it cannot be opened; on
// success conServer is on it. `demo` tells whether the catalogue marks it as
// demonstration books.
bool FindPosAccount(QString &database, bool *demo = nullptr);
// Connects conServer to the till's account set; sets blnOnLine and blnDemoData.
bool ConnectPosAccount(const QString &server, const QString &login, const QString &password);
// Why the last ConnectPosAccount failed: the server could not be reached, or
// it was reached and has no account set marked as the till's, or that account
// set could not be opened (both said to the user already).
enum class PosAccountFault { None, Server, NoAccountSet, AccountSet };
PosAccountFault lastPosAccountFault();
// Flips the mode (F8, the sale screen's fallback).
bool SwitchWorkMode();
// True when the connection still answers.
bool QTCheckConnection(Connection &conn);

// [ConnectSet] ServerName, DBAName and DBAPSW (clear) of the settings file.
struct ServerLogin
{
    QString server;
    QString login;
    QString password;
};
ServerLogin readServerLogin(const QString &iniFile);
// Writes the three keys, the password kept as QTStoreServerPassword does.
void writeServerLogin(const QString &iniFile, const ServerLogin &login);

} // namespace tolvex::pos
