/*
 * Opens a server connection by name, resolving names of the hosted service first. ConnectServer
 * has GetHostedServer fetch an XML list over the web, open the catalogue database it names and
 * look the customer up there; the outcome can replace server, database, user and password before
 * the real connection opens. The settings, the time-out and the last customer database found are
 * process-wide variables, so the settings must be in place before the first connection. Look-up
 * failures throw DbError, while a refused password or a failed open returns false.
 */
#include "shared/ServerConnections.h"

#include "platform/AppPaths.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QXmlStreamReader>

namespace tolvex {

namespace {

HostedServiceSettings g_hosted;
int g_connectTimeoutSec = 10;
QString g_hostedDBName;

QString tr(const char *text)
{
    return QCoreApplication::translate("ProAndFunc", text);
}

// A password no log-in accepts: given for a hosted customer whose catalogue
// password differs from the typed one. The connection routines refuse it
// before reaching the server, which matters where no password is checked.
const QString &refusedPassword()
{
    // Made once per run, so that resolveAndOpen can recognise it by comparing.
    static const QString p = QStringLiteral("\x7f") + QUuid::createUuid().toString(QUuid::Id128);
    return p;
}

QByteArray fetch(const QUrl &url, int timeoutSec)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    QNetworkReply *reply = nam.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // abort() makes the reply emit finished, which ends the loop; the flag is set first so
        // that the error reads as a time-out.
        reply->abort();
    });
    timer.start(qMax(1, timeoutSec) * 1000);
    // The loop goes on handling the application's events, so callers can be re-entered while a
    // list is being read.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString why = timedOut ? tr("连接超时") : reply->errorString();
    // Status 0 means the reply carries no HTTP status, as with a scheme other than HTTP.
    const bool ok = !timedOut && reply->error() == QNetworkReply::NoError && (status == 0 || status == 200);
    delete reply;
    if (!ok)
        throw DbError(tr("无法读取托管服务器列表%1：%2").arg(url.toString(), why));
    return body;
}

HostedServerInfo readHostingList(const QString &address, const QString &path, bool secondary)
{
    QString base = address.trimmed();
    if (base.isEmpty())
        throw DbError(tr("未设置托管服务器列表的地址"));
    // The path brings its own slash: "host//" becomes "host", then "host/UploadFile/db.xml".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + path);
    const QByteArray body = fetch(url, g_hosted.timeoutSec);

    QHash<QString, QString> values;
    QXmlStreamReader xml(body);
    // The first call enters the root, whatever its name; the loop then takes its direct children.
    // A repeated name keeps its last value, and a missing one reads as empty.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement())
            values.insert(xml.name().toString(), xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
    }
    if (xml.hasError())
        throw DbError(tr("托管服务器列表%1的格式错误：%2").arg(url.toString(), xml.errorString()));
    HostedServerInfo info;
    info.server = values.value(secondary ? QStringLiteral("ip2") : QStringLiteral("ip"));
    info.database = values.value(QStringLiteral("dbname"));
    info.user = values.value(QStringLiteral("sa"));
    info.password = values.value(QStringLiteral("password"));
    return info;
}

bool resolveAndOpen(Connection &conn, const QString &server, const QString &user, const QString &database,
                    const QString &password)
{
    QString srv = server, db = database, usr = user, pw = password;
    GetHostedServer(server, db, usr, srv, pw);
    // Closed only after the look-up, so a DbError thrown there leaves the connection as it was.
    conn.close();
    if (pw == refusedPassword())
        return false;
    ConnectParams p = serverConnectParams(srv, usr, pw);
    p.database = db;
    return conn.open(p);
}

} // namespace

// ---------------------------------------------------------------------------

void setHostedServiceSettings(const HostedServiceSettings &settings) { g_hosted = settings; }
HostedServiceSettings hostedServiceSettings() { return g_hosted; }
void setConnectTimeoutSeconds(int seconds) { g_connectTimeoutSec = qMax(1, seconds); }
int connectTimeoutSeconds() { return g_connectTimeoutSec; }
QString hostedDatabaseName() { return g_hostedDBName; }

ConnectParams serverConnectParams(const QString &server, const QString &user, const QString &password)
{
    ConnectParams p;
    p.server = server.trimmed() == QLatin1String(".") ? QString() : server;
    p.user = user;
    p.password = password;
    p.dataFolder = AppPaths::dataFolder();
    p.connectTimeoutSec = g_connectTimeoutSec;
    return p;
}

bool ConnectServer(Connection &conn, const QString &server, const QString &user, const QString &database,
                   const QString &password)
{
    return resolveAndOpen(conn, server, user, database, password);
}

// ---------------------------------------------------------------------------

HostedServerInfo ReadHostedServerXml(bool secondary)
{
    return readHostingList(g_hosted.listAddress1, QStringLiteral("/UploadFile/db.xml"), secondary);
}

HostedServerInfo ReadHostedServerXml2(bool secondary)
{
    return readHostingList(g_hosted.listAddress2, QStringLiteral("/uploadfiles/db.xml"), secondary);
}

void GetHostedServer(const QString &name, QString &database, QString &user, QString &server, QString &password)
{
    // Cleared first, so a failed or unhosted look-up leaves no earlier customer's database behind.
    g_hostedDBName.clear();
    server = name;
    // A marker counts only together with its list's address.
    const QString a = g_hosted.listAddress1.trimmed().isEmpty() ? QString() : g_hosted.markerA;
    const QString b = g_hosted.listAddress2.trimmed().isEmpty() ? QString() : g_hosted.markerB;
    const bool beginsA = !a.isEmpty() && name.startsWith(a);
    const bool beginsB = !b.isEmpty() && name.startsWith(b);
    // For an ordinary name the caller's database, user and password stay untouched.
    if (!beginsA && !beginsB)
        return;

    HostedServerInfo list;
    QString service = name;
    // With marker "m1.", the name "m1.shop" reads the first list's ip and looks up "m1.shop";
    // "m1.shopm1." reads ip2 and looks up "m1.shop" too. The closing marker is tested first,
    // because such a name also begins with a marker.
    if (!a.isEmpty() && name.endsWith(a)) {
        list = ReadHostedServerXml(true);
        service.chop(a.size());
    } else if (beginsA) {
        list = ReadHostedServerXml(false);
    } else if (!b.isEmpty() && name.endsWith(b)) {
        list = ReadHostedServerXml2(true);
        service.chop(b.size());
    } else {
        list = ReadHostedServerXml2(false);
    }

    Connection catalogue;
    ConnectParams p = serverConnectParams(list.server, list.user, list.password);
    p.database = list.database;
    if (!catalogue.open(p))
        throw DbError(tr("无法连接托管服务的数据库：%1").arg(catalogue.lastError()));
    QSqlQuery q = catalogue.exec(QStringLiteral("SELECT IP, DBName, DBPSW FROM JBUser WHERE DnsName = :n"),
                                 {{QStringLiteral("n"), service}});
    // A customer missing from the catalogue is no error: the name itself serves as the server.
    if (!q.next())
        return;
    const QString ip = q.value(0).toString().trimmed();
    const QString dbName = q.value(1).toString().trimmed();
    const QString dbPassword = q.value(2).toString();
    if (!dbName.isEmpty()) {
        // A database on the service's own server is opened with the list's account; the typed
        // password only has to equal the catalogue's.
        server = list.server;
        database = dbName;
        g_hostedDBName = dbName;
        user = list.user;
        password = dbPassword == password ? list.password : refusedPassword();
    } else if (!ip.isEmpty()) {
        // Only the address changes here; the typed user, password and database stay.
        server = ip;
    }
}

} // namespace tolvex
