#include "tests/common/TestDb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libpq-fe.h>

namespace tolvex::test {

namespace {
QAtomicInt g_counter;

QTemporaryDir &processDataDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tolvex-test-XXXXXX"));
    return dir;
}

QString env(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

Connection &adminConnection()
{
    static Connection &conn = *new Connection; // closed by shutdown(), never destroyed after the application
    if (!conn.isOpen()) {
        ConnectParams p = serverParams();
        p.database.clear();
        if (!conn.open(p))
            throw DbError(QStringLiteral("cannot reach the PostgreSQL test server: ") + conn.lastError());
    }
    return conn;
}
} // namespace

void shutdown()
{
    if (onPostgres())
        adminConnection().close();
}

ServerKind serverKind()
{
    const QString v = qEnvironmentVariable("TOLVEX_TEST_SERVER").toLower();
    return v == QLatin1String("postgres") || v == QLatin1String("postgresql") ? ServerKind::Postgres
                                                                                : ServerKind::Embedded;
}

bool onPostgres() { return serverKind() == ServerKind::Postgres; }

QString serverName()
{
    if (!onPostgres())
        return {};
    return env("TOLVEX_TEST_PG_HOST", QStringLiteral("127.0.0.1")) + QLatin1Char(':')
         + env("TOLVEX_TEST_PG_PORT", QStringLiteral("5432"));
}

QString dataFolder()
{
    return processDataDir().path() + QStringLiteral("/Data");
}

ConnectParams serverParams()
{
    ConnectParams p;
    p.server = serverName();
    p.dataFolder = dataFolder();
    p.connectTimeoutSec = 30;
    if (onPostgres()) {
        p.user = env("TOLVEX_TEST_PG_USER", QStringLiteral("tolvex_test"));
        p.password = env("TOLVEX_TEST_PG_PASSWORD", QStringLiteral("tolvex_test"));
    }
    return p;
}

QString uniqueDatabaseName(const QString &prefix)
{
    return QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid())
        .arg(g_counter.fetchAndAddRelaxed(1));
}

void dropDatabaseIfExists(const QString &name)
{
    if (onPostgres()) {
        // A plain drop ends autovacuum workers by itself; FORCE is only needed
        // for sessions a failed test left open, and it cannot end autovacuum.
        QString lastReason;
        for (int attempt = 0; attempt < 4; ++attempt) {
            try {
                adminConnection().execBatch(attempt % 2 == 0
                                                ? QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name)
                                                : QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                return;
            } catch (const DbError &e) {
                lastReason = e.reason();
            }
        }
        throw DbError(lastReason);
    } else {
        const QString file = Connection::embeddedFile(dataFolder(), name);
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
}

void dropDatabaseLater(const QString &name)
{
    if (!onPostgres()) {
        dropDatabaseIfExists(name);
        return;
    }
    const ConnectParams p = serverParams();
    const QByteArray host = p.server.section(QLatin1Char(':'), 0, 0).toUtf8();
    const QByteArray port = p.server.section(QLatin1Char(':'), 1, 1).toUtf8();
    const QByteArray user = p.user.toUtf8();
    const QByteArray password = p.password.toUtf8();
    const char *keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char *values[] = {host.constData(), port.isEmpty() ? "5432" : port.constData(), user.constData(),
                            password.constData(), "postgres", nullptr};
    PGconn *conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        PQfinish(conn);
        dropDatabaseIfExists(name);
        return;
    }
    // No notice may reach the closed connection while the drop runs: a
    // failed send would end the server's session before the drop commits.
    PQclear(PQexec(conn, "SET client_min_messages = error"));
    const QByteArray sql = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name).toUtf8();
    if (!PQsendQuery(conn, sql.constData())) {
        PQfinish(conn);
        dropDatabaseIfExists(name);
        return;
    }
    // The statement and the end of the session are both on their way; the
    // server runs the statement before it reads the end.
    PQfinish(conn);
}

void createEmptyDatabase(const QString &name)
{
    if (onPostgres()) {
        dropDatabaseIfExists(name);
        adminConnection().execBatch(QStringLiteral("CREATE DATABASE %1").arg(name));
        Connection c;
        ConnectParams p = serverParams();
        p.database = name;
        if (!c.open(p))
            throw DbError(c.lastError());
        c.execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    } else {
        QDir().mkpath(dataFolder());
        dropDatabaseIfExists(name);
        Connection c;
        ConnectParams p = serverParams();
        p.database = name;
        p.createIfMissing = true;
        if (!c.open(p))
            throw DbError(c.lastError());
    }
}

ScratchDatabase::ScratchDatabase(const QString &prefix) : m_name(uniqueDatabaseName(prefix))
{
    createEmptyDatabase(m_name);
    if (!m_conn.open(params()))
        throw DbError(m_conn.lastError());
}

ScratchDatabase::~ScratchDatabase()
{
    m_conn.close();
    try {
        dropDatabaseLater(m_name);
    } catch (const DbError &e) {
        ADD_FAILURE() << "cannot drop " << m_name.toStdString() << ": " << e.reason().toStdString();
    }
}

ConnectParams ScratchDatabase::params() const
{
    ConnectParams p = serverParams();
    p.database = m_name;
    return p;
}

} // namespace tolvex::test
