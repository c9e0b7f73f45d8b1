/*
 * Opens the till's local store and brings its server connection to the right account set. Going
 * online runs from ConnectPosAccount through QTConnectServer, which resolves hosted names and
 * opens the catalogue, to FindPosAccount, which moves the same connection to the account set found
 * there. Folder and timeout come from settings shared by these routines, so they must be loaded
 * before the first connection. A shared fault value records which step failed, so that
 * SwitchWorkMode does not repeat a message already shown.
 */
#include "pos/TillConnections.h"

#include "database/Schema.h"

#include "pos/QTIniRoutines.h"
#include "pos/TDMFM.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "shared/ServerConnections.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QGuiApplication>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TillConnections", text);
}

TillConnectionSettings g_settings;

} // namespace

void setTillConnectionSettings(const TillConnectionSettings &s)
{
    g_settings = s;
}

void readTillConnectionSettings(const QString &iniFile)
{
    const QString folder = QTReadIniString(iniFile, ini::ConnectSet, QStringLiteral("DataFolder"));
    if (!folder.isEmpty())
        g_settings.dataFolder = folder;
    const QString catalogue = QTReadIniString(iniFile, ini::ConnectSet, QStringLiteral("CatalogueDatabase"));
    if (!catalogue.isEmpty())
        g_settings.catalogueDatabase = catalogue;
    bool ok = false;
    const int timeout = QTReadIniString(iniFile, ini::ConnectSet, QStringLiteral("ConnectTimeout")).toInt(&ok);
    // Text that is no number gives ok = false, and zero or less is refused, so "15" is taken while
    // "abc", "0" and "-5" leave the timeout as it was.
    if (ok && timeout > 0)
        g_settings.connectTimeoutSec = timeout;
    const QString hosted = QStringLiteral("HostedService");
    // Starting from the current settings preserves any fields not read here. The four that follow
    // are overwritten with whatever the file gives, unlike the connection keys above.
    HostedServiceSettings h = hostedServiceSettings();
    h.markerA = QTReadIniString(iniFile, hosted, QStringLiteral("MarkerA"));
    h.markerB = QTReadIniString(iniFile, hosted, QStringLiteral("MarkerB"));
    h.listAddress1 = QTReadIniString(iniFile, hosted, QStringLiteral("ListAddress1"));
    h.listAddress2 = QTReadIniString(iniFile, hosted, QStringLiteral("ListAddress2"));
    setHostedServiceSettings(h);
}

const TillConnectionSettings &tillConnectionSettings()
{
    return g_settings;
}

ConnectParams tillServerParams(const QString &server, const QString &login, const QString &password,
                               const QString &database)
{
    ConnectParams p;
    const QString s = server.trimmed();
    // The embedded server is expressed as an empty name, so "." and blanks end up the same; other
    // names are passed on trimmed.
    p.server = s == QLatin1String(".") ? QString() : s;
    p.user = login;
    p.password = password;
    p.database = database;
    p.dataFolder = g_settings.dataFolder.isEmpty() ? AppPaths::dataFolder() : g_settings.dataFolder;
    p.connectTimeoutSec = g_settings.connectTimeoutSec;
    return p;
}

bool OpenLocalDatabase(const QString &path)
{
    const QFileInfo fi(path);
    // Checked first because SQLite by default creates a missing file, and an empty new store would
    // hide that the real one is gone.
    if (!fi.exists()) {
        QTShowHintMsg(tr("找不到本地数据库文件！"));
        return false;
    }
    Connection &c = dm().conClient;
    c.close();
    ConnectParams p;
    p.dataFolder = fi.absolutePath();
    // Only the last suffix is dropped: "Velko.db" gives "Velko", with the folder passed
    // separately.
    p.database = fi.completeBaseName();
    if (!c.open(p)) {
        prompts().message(tr("不能与本地数据库连接！") + QLatin1Char('\n') + c.lastError(), tr("错误"),
                          TillPrompts::Icon::Error);
        return false;
    }
    try {
        // SQLite keeps this switch per connection and has it off by default, so it must be set
        // after each opening.
        c.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // A store made by an older build lacks the bookkeeping tables added since.
        for (const QString &sql : database::tillStoreDdl()) {
            static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+)"));
            const QRegularExpressionMatch m = table.match(sql);
            // Statements that do not begin with CREATE TABLE are passed over, and an existing
            // table is left as it is. A column added to the schema therefore does not reach an old
            // store through this loop.
            if (m.hasMatch() && !c.tableExists(m.captured(1)))
                c.exec(sql);
        }
    } catch (const DbError &e) {
        prompts().message(tr("不能与本地数据库连接！") + QLatin1Char('\n') + e.reason(), tr("错误"),
                          TillPrompts::Icon::Error);
        // Closing keeps a store with only part of its tables from being used after the failure.
        c.close();
        return false;
    }
    return true;
}

void QTGetHostedServer(const QString &server, QString &database, QString &login, QString &serverOut,
                       QString &password)
{
    // Cleared before the look-up because that may throw. A name left from an earlier server would
    // make FindPosAccount skip the catalogue.
    till().strQTHostedDBName.clear();
    GetHostedServer(server, database, login, serverOut, password);
    till().strQTHostedDBName = hostedDatabaseName();
}

namespace {

// The parameters of a server after the hosted look-up; false when the
// look-up failed.
bool resolvedParams(const QString &server, const QString &login, const QString &database, const QString &password,
                    ConnectParams &params)
{
    // Working copies, because the look-up may replace the database, login and password in place;
    // the caller's values stay unchanged.
    QString db = database;
    QString user = login;
    QString host;
    QString pw = password;
    try {
        QTGetHostedServer(server.trimmed().isEmpty() ? QStringLiteral(".") : server, db, user, host, pw);
    } catch (const std::exception &) {
        return false;
    }
    params = tillServerParams(host, user, pw, db);
    return true;
}

} // namespace

namespace {
ConnectingNotice g_connecting;
// Reset at the start of ConnectPosAccount and set where a step fails; it is meaningful only until
// the next attempt.
PosAccountFault g_posAccountFault = PosAccountFault::None;
} // namespace

void setConnectingNotice(ConnectingNotice notice)
{
    g_connecting = std::move(notice);
}

bool QTConnectServer(Connection &conn, const QString &server, const QString &login, const QString &database,
                     const QString &password)
{
    // The old connection is given up before the attempt, so a failure leaves `conn` without it.
    conn.close();
    if (g_connecting)
        g_connecting(true);
    ConnectParams p;
    // The connection is not tried when the hosted look-up fails, since `p` then holds no server to
    // open.
    const bool ok = resolvedParams(server, login, database, password, p) && conn.open(p);
    // Sent after failure as well as success, so the splash window does not stay up.
    if (g_connecting)
        g_connecting(false);
    return ok;
}

bool QTTestConnect(const QString &server, const QString &login, const QString &password, const QString &database)
{
    Connection trial;
    ConnectParams p;
    const bool ok = resolvedParams(server, login, database, password, p) && trial.open(p);
    trial.close();
    // The override cursor belongs to a GUI application; the cast gives null in a program without
    // one, and the call is skipped.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    return ok;
}

bool QTUseDataBase(Connection &conn, const QString &database, QString *error)
{
    ConnectParams p = conn.params();
    p.database = database;
    // The new database is tried on a separate connection first, so a wrong name or an unreachable
    // database does not cost the caller the working connection.
    Connection probe;
    if (!probe.open(p)) {
        if (error)
            *error = probe.lastError();
        return false;
    }
    probe.close();
    return conn.open(p);
}

bool FindPosAccount(QString &database, bool *demo)
{
    Connection &c = dm().conServer;
    QString db;
    bool isDemo = false;
    // A hosted till is connected to its account set already.
    if (!till().strQTHostedDBName.isEmpty()) {
        database = till().strQTHostedDBName;
        if (demo)
            *demo = false;
        return true;
    }
    try {
        // The query is local to this try block, so it is gone before QTUseDataBase reopens the
        // connection it ran on. Only the first marked row is used, and a blank DBName counts as no
        // account set.
        QSqlQuery q = c.exec(QStringLiteral(
            "SELECT AccountNo, DBName, COALESCE(DemoFlag,0) FROM AccountInfo WHERE COALESCE(PosFlag,0)=1"));
        if (q.next()) {
            db = q.value(1).toString().trimmed();
            isDemo = q.value(2).toInt() == 1;
        }
    } catch (const DbError &) {
        db.clear();
    }
    if (db.isEmpty()) {
        // The server answered: what is missing is a mark in the back office.
        g_posAccountFault = PosAccountFault::NoAccountSet;
        prompts().message(tr("没有找到相关POS帐套！请在后台的“帐套选项”中勾选“该帐套为pos帐套”。"), tr("错误"),
                          TillPrompts::Icon::Error);
        return false;
    }
    QString reason;
    if (!QTUseDataBase(c, db, &reason)) {
        g_posAccountFault = PosAccountFault::AccountSet;
        prompts().message(tr("无法连接到POS帐套,请检查网络是否断开！") + QLatin1Char('\n') + reason, tr("错误"),
                          TillPrompts::Icon::Error);
        return false;
    }
    // The outputs are filled only after the account set has opened; on failure the caller's
    // variables keep their values.
    database = db;
    if (demo)
        *demo = isDemo;
    return true;
}

PosAccountFault lastPosAccountFault()
{
    return g_posAccountFault;
}

bool ConnectPosAccount(const QString &server, const QString &login, const QString &password)
{
    TillState &s = till();
    // Without the reset, a fault from an earlier attempt could be taken for the result of this
    // one.
    g_posAccountFault = PosAccountFault::None;
    // The first connection goes to the catalogue, because the name of the till's own database is
    // only known from there, unless the look-up found a hosted one.
    if (!QTConnectServer(dm().conServer, server, login, g_settings.catalogueDatabase, password)) {
        g_posAccountFault = PosAccountFault::Server;
        return false;
    }
    QString database;
    bool demo = false;
    if (!FindPosAccount(database, &demo)) {
        // FindPosAccount said what is wrong; a second box would only repeat it.
        dm().conServer.close();
        s.blnOnLine = false;
        return false;
    }
    // Set last because TDMFM::current() sends work to the server as soon as this is true, and
    // before this point the connection may still be on the catalogue.
    s.blnOnLine = true;
    s.blnDemoData = demo;
    return true;
}

bool SwitchWorkMode()
{
    TillState &s = till();
    // Going offline only flips the flag and cannot fail. The server connection is left open here
    // and is closed when the till next goes online.
    if (s.blnOnLine) {
        s.blnOnLine = false;
        return true;
    }
    dm().conServer.close();
    QString reason = tr("无法与服务器建立连接！");
    bool ok = false;
    // Reading the login is inside the block too, so an exception from it becomes the reason shown
    // to the cashier.
    try {
        const ServerLogin login = readServerLogin(s.strQTIniFile);
        ok = ConnectPosAccount(login.server, login.login, login.password);
        // The general text stays as the reason when the connection has none of its own to give.
        if (!ok && !dm().conServer.lastError().isEmpty())
            reason = dm().conServer.lastError();
    } catch (const std::exception &e) {
        reason = QString::fromStdString(e.what());
    }
    if (!ok) {
        s.blnOnLine = false;
        // The server answered and its account sets were the trouble, said already.
        if (g_posAccountFault == PosAccountFault::NoAccountSet || g_posAccountFault == PosAccountFault::AccountSet)
            return false;
        prompts().message(tr(" 切换到【连网销售】模式失败，原因：") + reason + tr("。"), tr("提示"),
                          TillPrompts::Icon::Information);
        return false;
    }
    s.blnOnLine = true;
    return true;
}

bool QTCheckConnection(Connection &conn)
{
    if (!conn.isOpen())
        return false;
    try {
        // The condition is never true, so no rows come back, yet the database still has to answer.
        // It also needs the QTCashier table, so a connection to a database without that table
        // counts as failing.
        conn.exec(QStringLiteral("SELECT CashierNo FROM QTCashier WHERE 1<>1"));
        return true;
    } catch (const DbError &) {
        return false;
    }
}

ServerLogin readServerLogin(const QString &iniFile)
{
    ServerLogin l;
    l.server = QTReadIniString(iniFile, ini::ConnectSet, QStringLiteral("ServerName"));
    l.login = QTReadIniString(iniFile, ini::ConnectSet, QStringLiteral("DBAName"));
    l.password = QTReadServerPassword(iniFile, QTReadIniString(iniFile, ini::ConnectSet, QStringLiteral("DBAPSW")));
    return l;
}

void writeServerLogin(const QString &iniFile, const ServerLogin &login)
{
    // The password goes through QTStoreServerPassword here and QTReadServerPassword in
    // readServerLogin. The two must stay a pair, or a saved login no longer reads back.
    QTWriteIniValues(iniFile, {{ini::ConnectSet, QStringLiteral("ServerName"), login.server},
                               {ini::ConnectSet, QStringLiteral("DBAName"), login.login},
                               {ini::ConnectSet, QStringLiteral("DBAPSW"),
                                QTStoreServerPassword(iniFile, login.password)}});
}

} // namespace tolvex::pos
