#include "platform/db/DatabaseServer.h"

#include "platform/AppPaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>


namespace tolvex::DatabaseServer {

namespace {

QAtomicInt g_probeCounter;

QString tr(const char *text)
{
    return QCoreApplication::translate("DatabaseServer", text);
}

void checkName(const QString &database)
{
    if (!isValidDatabaseName(database))
        throw DbError(tr("数据库名称不合法：%1").arg(database));
}

bool isPostgres(const ConnectParams &server)
{
    return !ServerAddress::parse(server.server).isEmbedded();
}

// A short-lived connection to the PostgreSQL server's maintenance database.
void openAdmin(Connection &c, const ConnectParams &server)
{
    ConnectParams p = server;
    p.database.clear();
    if (!c.open(p))
        throw DbError(c.lastError());
}

QString pgName(const QString &database)
{
    return Connection::serverDatabaseName(ServerKind::Postgres, database);
}

// Takes the file out of write-ahead logging, which only a sole connection may
// do (every connection of ours opens the file in that mode). False with the
// database's reason when another connection holds the file.
bool tryExclusive(const QString &file, QString *reason)
{
    const QString name = QStringLiteral("tolvex-probe-%1").arg(g_probeCounter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=300"));
        if (!db.open()) {
            if (reason)
                *reason = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // Leaving write-ahead logging needs the only connection to the file.
            if (q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.next()
                && q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0) {
                ok = true;
            } else if (reason) {
                *reason = q.lastError().databaseText();
                if (reason->isEmpty())
                    *reason = tr("数据库正被其他连接使用");
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

ConnectParams databaseParams(const ConnectParams &server, const QString &database)
{
    ConnectParams p = server;
    p.database = database;
    p.createIfMissing = false;
    return p;
}

QStringList embeddedFiles(const QString &dataFolder, const QString &database)
{
    const QString file = Connection::embeddedFile(dataFolder, database);
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

void create(const ConnectParams &server, const QString &database)
{
    checkName(database);
    if (isPostgres(server)) {
        {
            Connection admin;
            openAdmin(admin, server);
            admin.execBatch(QStringLiteral("CREATE DATABASE %1").arg(pgName(database)));
        }
        try {
            Connection c;
            if (!c.open(databaseParams(server, database)))
                throw DbError(c.lastError());
            c.execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        } catch (const DbError &) {
            try { drop(server, database); } catch (const DbError &) {}
            throw;
        }
        return;
    }
    if (!makePrivateFolder(server.dataFolder))
        throw DbError(tr("无法创建数据文件夹：%1").arg(server.dataFolder));
    const QString file = Connection::embeddedFile(server.dataFolder, database);
    QFile f(file);
    // NewOnly refuses an existing file, so an account set is never overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(file))
            throw DbError(tr("数据库%1已经存在").arg(database));
        throw DbError(tr("无法创建数据库文件%1：%2").arg(file, f.errorString()));
    }
    f.close();
    Connection c;
    if (!c.open(databaseParams(server, database))) {
        const QString reason = c.lastError();
        QFile::remove(file);
        throw DbError(reason);
    }
}

bool exists(const ConnectParams &server, const QString &database)
{
    if (!isValidDatabaseName(database))
        return false;
    if (isPostgres(server)) {
        Connection admin;
        openAdmin(admin, server);
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :n"),
                            {{QStringLiteral("n"), pgName(database)}}).toInt() > 0;
    }
    return QFileInfo::exists(Connection::embeddedFile(server.dataFolder, database));
}

QStringList list(const ConnectParams &server)
{
    QStringList out;
    if (isPostgres(server)) {
        Connection admin;
        openAdmin(admin, server);
        QSqlQuery q = admin.exec(QStringLiteral(
            "SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn ORDER BY datname"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    const QStringList files = QDir(server.dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const QString stem = f.left(f.size() - 3);
        if (isValidDatabaseName(stem))
            out << stem;
    }
    return out;
}

bool embeddedInUse(const ConnectParams &server, const QString &database, QString *reason)
{
    if (!isValidDatabaseName(database))
        return false;
    const QString file = Connection::embeddedFile(server.dataFolder, database);
    if (!QFileInfo::exists(file))
        return false;
    return !tryExclusive(file, reason);
}

void drop(const ConnectParams &server, const QString &database)
{
    checkName(database);
    if (isPostgres(server)) {
        Connection admin;
        openAdmin(admin, server);
        admin.execBatch(QStringLiteral("DROP DATABASE %1").arg(pgName(database)));
        return;
    }
    const QStringList files = embeddedFiles(server.dataFolder, database);
    if (!QFileInfo::exists(files.first()))
        throw DbError(tr("数据库%1不存在").arg(database));
    QString reason;
    if (embeddedInUse(server, database, &reason))
        throw DbError(tr("无法删除数据库%1，它正在使用中：%2").arg(database, reason));
    for (const QString &f : files)
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw DbError(tr("无法删除文件%1").arg(f));
}

void rename(const ConnectParams &server, const QString &from, const QString &to)
{
    checkName(from);
    checkName(to);
    if (isPostgres(server)) {
        Connection admin;
        openAdmin(admin, server);
        admin.execBatch(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgName(from), pgName(to)));
        return;
    }
    const QStringList src = embeddedFiles(server.dataFolder, from);
    const QStringList dst = embeddedFiles(server.dataFolder, to);
    if (!QFileInfo::exists(src.first()))
        throw DbError(tr("数据库%1不存在").arg(from));
    if (QFileInfo::exists(dst.first()))
        throw DbError(tr("数据库%1已经存在").arg(to));
    QString reason;
    // The probe leaves the file without a write-ahead log, so the file alone holds the data.
    if (embeddedInUse(server, from, &reason))
        throw DbError(tr("无法重命名数据库%1，它正在使用中：%2").arg(from, reason));
    for (int i = 1; i < dst.size(); ++i)
        QFile::remove(dst.at(i));
    if (!QFile::rename(src.first(), dst.first()))
        throw DbError(tr("无法重命名文件%1").arg(src.first()));
    for (int i = 1; i < src.size(); ++i)
        QFile::remove(src.at(i));
}

} // namespace tolvex::DatabaseServer
