/*
 * Creates and drops the throwaway databases of the tests, as embedded files or on a PostgreSQL
 * server, as an environment variable chooses. Filled account sets are copied from a template that
 * is built once for each build of the test program and kept between runs, so schema and seeding
 * are not repeated for every suite. ScratchDatabase ties one such copy to the life of an object,
 * from creation and opening to closing and dropping. runAllTests() wraps the whole run and closes
 * the shared admin connection at its end.
 */
#include "tests/common/TestDb.h"

#include "database/Schema.h"
#include "database/Seed.h"
#include "platform/AppPaths.h"
#include "shared/Edition.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libpq-fe.h>

namespace tolvex::test {

namespace {
QAtomicInt g_counter;

// Made at first use and removed with its contents when the process ends. Each process gets a
// folder of its own, which is why a child process has to be told its parent's folder; see
// workerParams().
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
    // Checked on each call, so a connection that failed to open or was closed is tried again by
    // the next caller.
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

// Upper and lower case are alike. Any other value, a misspelt one included, selects the embedded
// database.
ServerKind serverKind()
{
    const QString v = qEnvironmentVariable("TOLVEX_TEST_SERVER").toLower();
    return v == QLatin1String("postgres") || v == QLatin1String("postgresql") ? ServerKind::Postgres
                                                                                : ServerKind::Embedded;
}

bool onPostgres() { return serverKind() == ServerKind::Postgres; }

// Has the form host:port, which dropDatabaseLater() splits again at the colon, so the host itself
// must contain none.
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

// Leaves the database name unset; callers fill it in before they open a connection.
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

ConnectParams workerParams(const char *databaseVariable, const char *folderVariable)
{
    ConnectParams p = serverParams();
    p.database = qEnvironmentVariable(databaseVariable);
    // Without this the child would look in its own temporary folder, where the parent's embedded
    // file does not exist.
    if (!qEnvironmentVariableIsEmpty(folderVariable))
        p.dataFolder = qEnvironmentVariable(folderVariable);
    return p;
}

// The process id separates programs running side by side and the counter separates calls: prefix
// "posting" in process 4711 gives "posting_4711_0", then "posting_4711_1". The name goes unquoted
// into PostgreSQL statements, which fold it to lower case, so keep prefixes to lower-case letters,
// digits and underscores.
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
        // Attempts 0 and 2 are plain drops, 1 and 3 use FORCE. The reason of the last failure is
        // thrown once all four have failed.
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
        // SQLite keeps its journal in these two companion files; one left behind could be taken
        // for the journal of a new database of the same name. A missing file is no error here.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
}

// Spares the tests the wait for the drop: on PostgreSQL it sends the statement over a connection
// of its own and leaves without reading the answer. The database may thus still exist on return,
// and a drop that fails on the server goes unreported. If connecting or sending fails, the waiting
// drop is used instead.
void dropDatabaseLater(const QString &name)
{
    if (!onPostgres()) {
        dropDatabaseIfExists(name);
        return;
    }
    const ConnectParams p = serverParams();
    // These byte arrays must outlive the connect call, since the values array only points into
    // them.
    const QByteArray host = p.server.section(QLatin1Char(':'), 0, 0).toUtf8();
    const QByteArray port = p.server.section(QLatin1Char(':'), 1, 1).toUtf8();
    const QByteArray user = p.user.toUtf8();
    const QByteArray password = p.password.toUtf8();
    const char *keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char *values[] = {host.constData(), port.isEmpty() ? "5432" : port.constData(), user.constData(),
                            password.constData(), "postgres", nullptr};
    // Connects to "postgres" because a session cannot drop the database it is in. A failed connect
    // also returns an object, hence PQfinish on that path too.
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
        // Extensions belong to a single database, so each new one needs it before tables are made;
        // copies of a template bring it along.
        c.execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    } else {
        QDir().mkpath(dataFolder());
        dropDatabaseIfExists(name);
        Connection c;
        ConnectParams p = serverParams();
        p.database = name;
        // Opening the connection is what makes the embedded file.
        p.createIfMissing = true;
        if (!c.open(p))
            throw DbError(c.lastError());
    }
}

namespace {
// Templates belong to one build of one test program: a rebuild may change the
// tables or the system rows, so the key is the program file's path, size and
// time of change, and the edition (whose seeds differ).
QString templateKey(Books books)
{
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QByteArray id = exe.absoluteFilePath().toUtf8() + '|' + QByteArray::number(exe.size()) + '|'
                        + QByteArray::number(exe.lastModified().toMSecsSinceEpoch()) + '|'
                        + editionName(currentEdition());
    const QByteArray hash = QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(12);
    // The letter keeps seeded and unseeded templates of one build apart. Twelve hex digits keep
    // the name short: "tvxtpl_", 13 characters of key, "_", ten digits of time and "_b" make 33,
    // within PostgreSQL's 63. The key must hold no underscore, because the sweep finds the time by
    // counting them.
    return (books == Books::Seeded ? QStringLiteral("s") : QStringLiteral("t")) + QString::fromLatin1(hash);
}

void buildBooks(Connection &conn, Books books)
{
    database::createAccountSchema(conn);
    if (books == Books::Seeded)
        database::seedSystemRows(conn);
}

// Reads all names before returning, so callers can drop databases on the same connection while
// they walk the list. A full name as pattern serves as a test for existence.
QStringList databasesLike(const QString &pattern)
{
    QSqlQuery q = adminConnection().exec(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE :p"),
                                         {{QStringLiteral("p"), pattern}});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Template databases are named tvxtpl_<key>_<epoch seconds>. Under a server
// lock: find this build's template, or build it and sweep templates older
// than a day (other worktrees and test runs may still copy younger ones).
QString postgresTemplate(Books books, bool lookAgain)
{
    // Indexed by the value of Books, so a further kind of books needs a larger array. lookAgain
    // passes over the remembered name when that template has vanished.
    static QString known[3];
    QString &cached = known[int(books)];
    if (!cached.isEmpty() && !lookAgain)
        return cached;
    Connection &admin = adminConnection();
    const QString key = templateKey(books);
    // Waits while another run holds the lock; that run's finished template is then found below
    // instead of being built twice.
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(77011)"));
    struct Unlock
    {
        Connection &c;
        // Releases the lock on every way out, exceptions included. An error is swallowed because a
        // throw during unwinding would end the program, and the server frees the lock anyway when
        // the session ends.
        ~Unlock()
        {
            try {
                c.exec(QStringLiteral("SELECT pg_advisory_unlock(77011)"));
            } catch (const DbError &) {
            }
        }
    } unlock{admin};
    const QStringList found = databasesLike(QStringLiteral("tvxtpl_%1_%").arg(key));
    for (const QString &n : found) {
        // The ending "_b" marks a template still being filled. Nobody else builds while this lock
        // is held, so such a name was left by a run that broke off, and the sweep below removes
        // it.
        if (!n.endsWith(QLatin1String("_b"))) {
            cached = n;
            return cached;
        }
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &old : databasesLike(QStringLiteral("tvxtpl_%"))) {
        // The third part of the name is its time: for "tvxtpl_<key>_1700000000" and now 1700100000
        // the age is 100000 seconds, above 86400, so it is dropped. A part that is no number reads
        // as 0 and counts as old. At this point found holds only unfinished templates, which go
        // whatever their age.
        if (now - old.section(QLatin1Char('_'), 2, 2).toLongLong() > 24 * 3600 || found.contains(old))
            dropDatabaseLater(old);
    }
    const QString name = QStringLiteral("tvxtpl_%1_%2").arg(key).arg(now);
    const QString building = name + QStringLiteral("_b");
    createEmptyDatabase(building);
    {
        // The inner scope closes this connection before the rename, which PostgreSQL refuses while
        // a session is in the database.
        Connection c;
        ConnectParams p = serverParams();
        p.database = building;
        if (!c.open(p))
            throw DbError(c.lastError());
        buildBooks(c, books);
    }
    // Renaming last means that a name without "_b" stands for a completely filled template.
    admin.execBatch(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    cached = name;
    return cached;
}

QString embeddedTemplate(Books books)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/tolvex-test-templates");
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + templateKey(books) + QStringLiteral(".db");
    // Needs no lock, since the file gets this name only once it is complete.
    if (QFile::exists(file))
        return file;
    QLockFile lock(file + QStringLiteral(".lock"));
    // Zero turns off judging the lock by its age, so a build longer than Qt's default of 30
    // seconds does not lose it.
    lock.setStaleLockTime(0);
    lock.lock();
    // Another process may have finished the template while this one waited for the lock.
    if (QFile::exists(file))
        return file;
    const QString name = uniqueDatabaseName(QStringLiteral("tpl"));
    createEmptyDatabase(name);
    {
        Connection c;
        ConnectParams p = serverParams();
        p.database = name;
        if (!c.open(p))
            throw DbError(c.lastError());
        buildBooks(c, books);
    } // the last close folds the journal into the file
    const QString built = Connection::embeddedFile(dataFolder(), name);
    const QString part = file + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left by a broken run would make the copy
    // fail.
    QFile::remove(part);
    // The slow copy goes to the part name; the rename within the folder then shows other processes
    // a whole file or none.
    if (!QFile::copy(built, part) || !QFile::rename(part, file))
        throw DbError(QStringLiteral("cannot keep the template account set ") + file);
    dropDatabaseIfExists(name);
    return file;
}
} // namespace

void createBooks(const QString &name, Books books)
{
    if (books == Books::Empty) {
        createEmptyDatabase(name);
        return;
    }
    if (onPostgres()) {
        dropDatabaseIfExists(name);
        for (int attempt = 0;; ++attempt) {
            // The first attempt trusts the remembered name, the second and third search the server
            // again. An error while the template still exists has another cause and is passed on
            // at once.
            const QString tpl = postgresTemplate(books, attempt > 0);
            try {
                adminConnection().execBatch(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, tpl));
                return;
            } catch (const DbError &) {
                // The template was swept by another run meanwhile: look again.
                if (attempt == 2 || !databasesLike(tpl).isEmpty())
                    throw;
            }
        }
    }
    // Only the embedded case gets here; the loop above ends by returning or throwing.
    QDir().mkpath(dataFolder());
    dropDatabaseIfExists(name);
    const QString target = Connection::embeddedFile(dataFolder(), name);
    if (!QFile::copy(embeddedTemplate(books), target))
        throw DbError(QStringLiteral("cannot copy the template account set to ") + target);
    // QFile::copy carries over the template's permissions, so the owner's right to write is set
    // explicitly.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

ScratchDatabase::ScratchDatabase(const QString &prefix, Books books) : m_name(uniqueDatabaseName(prefix))
{
    createBooks(m_name, books);
    if (!m_conn.open(params()))
        throw DbError(m_conn.lastError());
}

ScratchDatabase::~ScratchDatabase()
{
    // Closed first because an open session or file would stand in the way of the drop.
    m_conn.close();
    try {
        dropDatabaseLater(m_name);
    } catch (const DbError &e) {
        // A throw from a destructor would end the program, so the failure is recorded against the
        // test instead.
        ADD_FAILURE() << "cannot drop " << m_name.toStdString() << ": " << e.reason().toStdString();
    }
}

ConnectParams ScratchDatabase::params() const
{
    ConnectParams p = serverParams();
    p.database = m_name;
    return p;
}

// The caller must have created the application object, since template keys use its file path. The
// temporary home keeps the tests away from the real one and lasts until the return; shutdown()
// comes before that, while the application still exists.
int runAllTests(int &argc, char **argv)
{
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    shutdown();
    return rc;
}

} // namespace tolvex::test
