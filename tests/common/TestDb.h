#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace tolvex::test {

// Which server the database tests run against: TOLVEX_TEST_SERVER=embedded
// (default) or postgres. PostgreSQL is found through TOLVEX_TEST_PG_HOST,
// TOLVEX_TEST_PG_PORT, TOLVEX_TEST_PG_USER and TOLVEX_TEST_PG_PASSWORD.
ServerKind serverKind();
bool onPostgres();

// The server part of the connection parameters (no database), with the
// embedded server's data folder set to a folder private to this test process.
ConnectParams serverParams();
// The books a worker process was started on: the database the environment
// variable `databaseVariable` names, in the data folder `folderVariable`
// names when it is set (the worker's own otherwise).
ConnectParams workerParams(const char *databaseVariable, const char *folderVariable);
// The "服务器名" text of the test server ("" for embedded, "host:port").
QString serverName();
QString dataFolder();

// What a scratch database holds when it is made: nothing, the account-set
// tables, or the tables with the system rows of a new account set.
enum class Books { Empty, Schema, Seeded };

// A fresh database, dropped again on destruction. Books with tables are
// copied from a template database made once per build of the test program
// (building the tables takes seconds on PostgreSQL, copying them a fraction).
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QString &prefix = QStringLiteral("t"), Books books = Books::Empty);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    Connection &conn() { return m_conn; }
    const QString &name() const { return m_name; }
    ConnectParams params() const;

private:
    QString m_name;
    Connection m_conn;
};

// A unique database name for this process.
QString uniqueDatabaseName(const QString &prefix);
// Drops a database of the test server if it exists (closing other sessions).
void dropDatabaseIfExists(const QString &name);
// Drops a database the test is done with, without waiting for it on
// PostgreSQL: there every drop makes the server write a checkpoint, seconds on
// a busy server. The statement goes out on a connection of its own, which is
// closed at once; the server finishes the drop by itself (sessions still on
// the database are ended). A drop the server refuses leaves the database to
// the sweep of scripts/start-postgres.sh. On the embedded server the files go
// at once.
void dropDatabaseLater(const QString &name);
void createEmptyDatabase(const QString &name);
// A database holding what `books` says, from the template of this build.
void createBooks(const QString &name, Books books);
// Closes the shared administration connection before the application ends.
void shutdown();
// The body of a test program's main() once its application object exists:
// a private home folder, the tests, then shutdown().
int runAllTests(int &argc, char **argv);

} // namespace tolvex::test
