#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/ServerAddress.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace tolvex {

// One row of a kept statement's result (Connection::runKept), read by column
// position while the statement stands on it.
class KeptRow
{
public:
    explicit KeptRow(QSqlQuery &query) : m_query(&query) {}
    explicit KeptRow(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    // The value exactly as the embedded server's Qt driver gives it (integer,
    // double, text, bytes, or a null text for NULL), or the query's value on
    // PostgreSQL.
    QVariant value(int column) const;

private:
    QSqlQuery *m_query = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

class Connection;

// The rows of a statement read straight from the embedded server's library
// (Connection::execEmbedded), one at a time as the server makes them, without
// Qt's result cache. Column names, declared types and values are those Qt's
// driver gives. The statement is finished when the object goes.
class EmbeddedRows
{
public:
    ~EmbeddedRows();
    EmbeddedRows(const EmbeddedRows &) = delete;
    EmbeddedRows &operator=(const EmbeddedRows &) = delete;

    int columnCount() const;
    // The column's name as Qt's record gives it (without double quotes).
    QString columnName(int column) const;
    // The declared type of a column read from a table; nullptr for an expression.
    const char *declaredType(int column) const;
    // Steps to the next row; false after the last. A failure, on any row,
    // throws DbError with the server's reason.
    bool next();
    // A value of the current row, as KeptRow::value.
    QVariant value(int column) const { return KeptRow(m_stmt).value(column); }

private:
    friend class Connection;
    EmbeddedRows(Connection &conn, sqlite3_stmt *stmt, const QString &sql)
        : m_conn(conn), m_stmt(stmt), m_sql(sql) {}

    Connection &m_conn;
    sqlite3_stmt *m_stmt;
    QString m_sql;
    bool m_done = false;
};

// The rows of a statement read straight from PostgreSQL's client library
// (Connection::execPostgres), one at a time as the server sends them, each
// value converted once from the server's text. Column names, types, lengths
// and values are those Qt's driver gives, except that integers arrive 64-bit
// and amounts as Decimal (what the data set keeps them as). Rows not read
// when the object goes are read and dropped, so that the connection is free
// again.
class PostgresRows
{
public:
    ~PostgresRows();
    PostgresRows(const PostgresRows &) = delete;
    PostgresRows &operator=(const PostgresRows &) = delete;

    int columnCount() const { return int(m_kinds.size()); }
    QString columnName(int column) const;
    // The server's type of a column.
    unsigned typeOid(int column) const;
    // The declared length of a character column, as Qt's record gives it
    // (-1 when it has none).
    int length(int column) const;
    // Steps to the next row; false after the last. A failure, on any row,
    // throws DbError with the server's reason.
    bool next();
    QVariant value(int column) const;

private:
    friend class Connection;
    PostgresRows(Connection &conn, pg_conn *pg, const QString &sql) : m_conn(conn), m_pg(pg), m_sql(sql) {}
    // Takes the first result: the columns and the first row, if any. A
    // statement that failed at once throws DbError.
    void start();
    // Whether every column's type is one value() converts as the driver does.
    bool convertsEveryColumn() const;
    // Reads and drops what the server still sends.
    void drain();
    [[noreturn]] void failWith(pg_result *failure);

    Connection &m_conn;
    pg_conn *m_pg;
    QString m_sql;
    pg_result *m_columns = nullptr; // the first result: names and types
    pg_result *m_row = nullptr;     // the current row
    bool m_firstPending = false;    // the first result is a row not yet stepped to
    bool m_done = false;
    std::vector<char> m_kinds; // per column: how its text becomes a value
};

// Where and how to connect. `server` follows the settings' rules ("" or "."
// embedded, else PostgreSQL host[:port]); `dataFolder` holds the embedded
// server's database files.
struct ConnectParams
{
    QString server;
    QString user;
    QString password;
    QString database;       // empty: the server's maintenance database (PostgreSQL) / an
                            // in-memory session without tables (embedded)
    QString dataFolder;     // embedded server only
    int connectTimeoutSec = 10;
    bool createIfMissing = false; // embedded server: create the file when it does not exist
};

// One open database: the catalogue, an account set or a short-lived
// administration connection. Every statement of the suite runs through here,
// so failures always carry the database's reason (DbError).
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the connection; on failure returns false and leaves the reason in
    // lastError(). An already open connection is closed first.
    bool open(const ConnectParams &params);
    void close();
    bool isOpen() const;

    ServerKind kind() const { return m_dialect.kind(); }
    bool isPostgres() const { return m_dialect.isPostgres(); }
    const Dialect &dialect() const { return m_dialect; }
    const ConnectParams &params() const { return m_params; }
    // The database's own name (file stem or PostgreSQL name); empty for none.
    QString databaseName() const { return m_params.database; }
    // The embedded server's file of a database name in a data folder.
    static QString embeddedFile(const QString &dataFolder, const QString &database);
    // PostgreSQL folds unquoted names to lower case; databases are named so.
    static QString serverDatabaseName(ServerKind kind, const QString &database);

    QString lastError() const { return m_lastError; }
    // The last open() failed only because the database does not exist (the
    // server itself answered).
    bool lastOpenMissedDatabase() const { return m_missingDatabase; }
    QSqlDatabase &db() { return m_db; }
    // The embedded server's handle of an open connection; nullptr on PostgreSQL.
    sqlite3 *sqliteHandle();

    // Runs a statement with named (":name") or positional ("?") parameters.
    // Throws DbError on failure. The query is positioned before the first row.
    QSqlQuery exec(const QString &sql, const QVariantMap &params = {});
    QSqlQuery execPositional(const QString &sql, const QVariantList &params);
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    // Number of rows the statement changed.
    int execUpdate(const QString &sql, const QVariantMap &params = {});
    // Runs several statements as one batch, with no parameter parsing (':' is
    // plain text), as scripts do. A failure's DbError names the failing
    // statement in sql(). On PostgreSQL a batch of several statements outside
    // a transaction is one transaction (as the server's multi-statement query
    // is); on the embedded server each statement stands alone unless the
    // caller holds a transaction.
    void execBatch(const QString &sql);
    // A query prepared once and run many times.
    QSqlQuery prepare(const QString &sql);
    // Runs a statement that this connection prepares once and keeps for later
    // calls with the same text (routines that run the same few statements for
    // every line of a bill). The query is valid until the next call with the
    // same text or until a transaction begins or ends (both finish every kept
    // statement); read what it returns, then finish() it: a statement left on
    // a row holds the embedded server's read snapshot. Throws DbError on
    // failure.
    QSqlQuery &execCached(const QString &sql, const QVariantMap &params = {});
    // The same with positional ("?") parameters.
    QSqlQuery &execCachedPositional(const QString &sql, const QVariantList &params);
    // Runs a kept statement with positional ("?") parameters and hands each row
    // of its result to `read`; returns the number of rows a changing statement
    // changed (0 for a statement that returns rows). On the embedded server the
    // statement is kept as the server library's own (values bound by type,
    // rows read as they come, without Qt's per-value binding and result
    // copies: the postings' per-line statements); on PostgreSQL it is
    // execCachedPositional. Throws DbError.
    using KeptRowReader = std::function<void(const KeptRow &)>;
    int runKept(const QString &sql, const QVariantList &params, const KeptRowReader &read = {});
    // Runs a statement with named (":name") parameters straight on the embedded
    // server's library, for callers that read every row at once (the data
    // set). Parameters are bound exactly as exec() binds them. Returns nullptr
    // where exec() is the one to run it: on PostgreSQL, and for a statement
    // with unnamed parameters or parameters not given, values of a type this
    // does not bind as exec() does, several statements, or a text the server
    // does not compile (exec() reports it).
    std::unique_ptr<EmbeddedRows> execEmbedded(const QString &sql, const QVariantMap &params = {});
    // Runs a statement without parameters straight on PostgreSQL's client
    // library, for callers that read every row (the data set): the rows come
    // one by one as the server sends them. Returns nullptr where exec() is the one to run it:
    // on the embedded server, for a statement with parameters, while another
    // statement of the connection is still handing over its rows, and for a
    // result with a column type the driver converts in its own way (the
    // statement then runs again through exec()). A failure throws DbError
    // with the reason exec() gives.
    std::unique_ptr<PostgresRows> execPostgres(const QString &sql, const QVariantMap &params = {});
    // Off: execEmbedded() and execPostgres() always return nullptr, so every
    // read goes through exec() (the two paths compared). On by default.
    void setDirectReading(bool on) { m_directReading = on; }
    // First column of the first row of a kept statement; invalid without rows.
    QVariant scalarCached(const QString &sql, const QVariantMap &params = {});
    void execPrepared(QSqlQuery &query);

    // Transactions. begin() takes the write lock at once on the embedded server
    // (BEGIN IMMEDIATE) so that numbering sections are serialised.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    // Serialises a section against every other connection of the same database
    // until the end of the current transaction (advisory lock on PostgreSQL; the
    // embedded server's immediate transaction already excludes other writers).
    // Refused outside a transaction. A wait longer than the lock time-out ends
    // in a DbError starting with lockTimeoutMessage().
    void lockSection(const QString &key);
    // How long a transaction waits for another writer's lock (embedded server:
    // the write lock taken by begin(); PostgreSQL: a section's lock). Applies
    // to connections opened afterwards on the embedded server.
    static void setLockTimeoutSeconds(int seconds);
    static int lockTimeoutSeconds();
    static QString lockTimeoutMessage();

    // User tables of the database (names as the server reports them).
    QStringList tables();
    bool tableExists(const QString &table);
    // Column names of a table in the table's order.
    QStringList columns(const QString &table);

    // Observer told of every failed statement (the main window uses it to find
    // out that the connection was lost).
    using FailureObserver = std::function<void(Connection &, const DbError &)>;
    static void setFailureObserver(FailureObserver observer);

private:
    friend class EmbeddedRows;
    friend class PostgresRows;
    pg_conn *postgresHandle();
    [[noreturn]] void fail(const QString &reason, const QString &sql);
    // Exact sum/total/avg/round on an embedded connection.
    bool registerEmbeddedFunctions();
    // A NUL character in a statement or in a text it binds is refused with
    // the program's message on both servers: the PostgreSQL driver would cut
    // the text short and show the server's parse error instead.
    void refuseNul(const QString &sql);
    void refuseNul(const QString &sql, const QVariant &value);
    void bindAll(QSqlQuery &q, const QVariantMap &params, const QString &sql);
    // Binds the values in order and runs the prepared statement.
    void runPositional(QSqlQuery &q, const QString &sql, const QVariantList &params);
    QSqlQuery &cachedQuery(const QString &sql);
    sqlite3_stmt *keptStatement(const QString &sql);
    void finalizeKept();
    // Finishes every cached query and resets every kept statement.
    void finishCached();

    QSqlDatabase m_db;
    QString m_name;
    ConnectParams m_params;
    Dialect m_dialect;
    QString m_lastError;
    bool m_missingDatabase = false;
    int m_txDepth = 0;
    bool m_directReading = true;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_cached;
    QHash<QString, sqlite3_stmt *> m_kept; // embedded server: runKept's statements
};

// Begins a transaction unless one is open; rolls back on scope exit unless
// committed. Nested guards join the outer transaction.
class Transaction
{
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();

private:
    Connection &m_conn;
    bool m_done = false;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace tolvex
