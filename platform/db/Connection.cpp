#include "platform/db/Connection.h"

#include "platform/AppPaths.h"
#include "platform/core/Decimal.h"
#include "platform/db/DbErrorText.h"
#include "platform/db/ExactFunctions.h"
#include "platform/db/SqlStatements.h"
#include "platform/db/RangeGuards.h"
#include "platform/db/UnicodeCase.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

namespace tolvex {

namespace {
QAtomicInt g_connectionCounter;
Connection::FailureObserver g_failureObserver;

// The server's own text of a failure, with its Chinese caption in front.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    // A wait for another user's lock that ran out says so in plain words
    // (PostgreSQL's lock time-out; the embedded server's busy or locked file).
    const QString code = e.nativeErrorCode();
    if (code == QLatin1String("55P03") || code == QLatin1String("5") || code == QLatin1String("6"))
        return Connection::lockTimeoutMessage() + QLatin1Char('\n') + t;
    return captionedDatabaseError(t);
}
} // namespace

Connection::Connection()
    : m_name(QStringLiteral("tolvex-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
}

QString Connection::embeddedFile(const QString &dataFolder, const QString &database)
{
    return QDir(dataFolder).filePath(database + QStringLiteral(".db"));
}

QString Connection::serverDatabaseName(ServerKind kind, const QString &database)
{
    return kind == ServerKind::Postgres ? database.toLower() : database;
}

bool Connection::open(const ConnectParams &params)
{
    close();
    m_params = params;
    m_lastError.clear();
    m_missingDatabase = false;
    const ServerAddress addr = ServerAddress::parse(params.server);
    m_dialect = Dialect(addr.kind);

    if (addr.isEmbedded()) {
        if (params.database.isEmpty()) {
            // A server session without a database, as on PostgreSQL: it holds
            // the data folder for the administration routines and no tables.
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            m_db.setDatabaseName(QStringLiteral(":memory:"));
            if (!m_db.open() || !registerEmbeddedFunctions()) {
                if (m_lastError.isEmpty())
                    m_lastError = errorText(m_db.lastError());
                close();
                return false;
            }
            return true;
        }
        if (!isValidDatabaseName(params.database)) {
            m_lastError = QObject::tr("数据库名称不合法：%1").arg(params.database);
            return false;
        }
        const QString file = embeddedFile(params.dataFolder, params.database);
        if (!params.createIfMissing && !QFileInfo::exists(file)) {
            m_lastError = QObject::tr("数据库文件不存在：%1").arg(file);
            m_missingDatabase = true;
            return false;
        }
        if (params.createIfMissing)
            makePrivateFolder(params.dataFolder);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(file);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qint64(lockTimeoutSeconds()) * 1000));
    } else {
        if (!params.database.isEmpty() && !isValidDatabaseName(params.database)) {
            m_lastError = QObject::tr("数据库名称不合法：%1").arg(params.database);
            return false;
        }
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        m_db.setHostName(addr.host);
        m_db.setPort(addr.port);
        m_db.setUserName(params.user);
        m_db.setPassword(params.password);
        m_db.setDatabaseName(params.database.isEmpty()
                                 ? QStringLiteral("postgres")
                                 : serverDatabaseName(addr.kind, params.database));
        m_db.setConnectOptions(QStringLiteral("connect_timeout=%1")
                                   .arg(qMax(1, params.connectTimeoutSec)));
        // NUMERIC values arrive as their exact text, never as a double.
        m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }

    if (!m_db.open()) {
        m_lastError = errorText(m_db.lastError());
        if (m_lastError.isEmpty())
            m_lastError = QObject::tr("无法连接数据库服务器");
        // The server answered that the database is not there. The driver
        // gives no error code for a failed log-in, so its text decides (the
        // server's English or Chinese messages).
        static const QRegularExpression missing(QStringLiteral("database \".*\" (does not exist|不存在)|数据库 \".*\" 不存在"));
        m_missingDatabase = missing.match(m_lastError).hasMatch();
        close();
        return false;
    }

    try {
        if (addr.isEmbedded()) {
            if (!registerEmbeddedFunctions())
                throw DbError(m_lastError);
            // The books are their owner's only; the journal files SQLite
            // makes next take the database file's permissions.
            if (!params.database.isEmpty()) {
                const QString file = embeddedFile(params.dataFolder, params.database);
                makePrivateFile(file);
                makePrivateFile(file + QStringLiteral("-wal"));
                makePrivateFile(file + QStringLiteral("-shm"));
            }
            execBatch(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA journal_mode=WAL; "
                                     "PRAGMA synchronous=NORMAL;"));
            // Amounts beyond what PostgreSQL's NUMERIC holds are refused here too.
            installRangeGuards(*this, false);
        } else {
            execBatch(QStringLiteral("SET client_min_messages=warning"));
        }
    } catch (const DbError &e) {
        m_lastError = e.reason();
        close();
        return false;
    }
    return true;
}

bool Connection::registerEmbeddedFunctions()
{
    // The exact sums of amounts and the Unicode case-insensitive comparison
    // of codes, on every embedded connection.
    sqlite3 *h = sqliteHandle();
    if (!registerExactFunctions(h) || !registerUnicodeCase(h)) {
        m_lastError = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QObject::tr("数据库连接未打开");
        return false;
    }
    return true;
}

void Connection::close()
{
    m_txDepth = 0;
    m_cached.clear();
    finalizeKept();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Connection::setFailureObserver(FailureObserver observer)
{
    g_failureObserver = std::move(observer);
}

void Connection::fail(const QString &reason, const QString &sql)
{
    DbError err(reason, sql);
    if (g_failureObserver)
        g_failureObserver(*this, err);
    throw err;
}

void Connection::refuseNul(const QString &sql)
{
    if (sql.contains(QChar(0)))
        fail(QObject::tr("文字中含有空字符（NUL），不能用于查询或保存，请删除后再试！"), QString(sql).replace(QChar(0), QStringLiteral("\\0")));
}

void Connection::refuseNul(const QString &sql, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0)))
        fail(QObject::tr("文字中含有空字符（NUL），不能用于查询或保存，请删除后再试！"), sql);
}

void Connection::bindAll(QSqlQuery &q, const QVariantMap &params, const QString &sql)
{
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        refuseNul(sql, it.value());
        QString name = it.key();
        if (!name.startsWith(QLatin1Char(':')))
            name.prepend(QLatin1Char(':'));
        q.bindValue(name, m_dialect.toBindValue(it.value()));
    }
}

void Connection::runPositional(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    for (const QVariant &v : params)
        refuseNul(sql, v);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, m_dialect.toBindValue(params.at(i)));
    if (!q.exec())
        fail(errorText(q.lastError()), sql);
}

QSqlQuery Connection::exec(const QString &sql, const QVariantMap &params)
{
    if (!isOpen())
        fail(QObject::tr("数据库连接未打开"), sql);
    refuseNul(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            fail(errorText(q.lastError()), sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(errorText(q.lastError()), sql);
    bindAll(q, params, sql);
    if (!q.exec())
        fail(errorText(q.lastError()), sql);
    return q;
}

QSqlQuery &Connection::cachedQuery(const QString &sql)
{
    if (!isOpen())
        fail(QObject::tr("数据库连接未打开"), sql);
    refuseNul(sql);
    std::shared_ptr<QSqlQuery> &slot = m_cached[sql];
    if (!slot) {
        auto q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            const QString reason = errorText(q->lastError());
            m_cached.remove(sql);
            fail(reason, sql);
        }
        slot = q;
    }
    QSqlQuery &q = *slot;
    q.finish();
    return q;
}

QSqlQuery &Connection::execCached(const QString &sql, const QVariantMap &params)
{
    QSqlQuery &q = cachedQuery(sql);
    bindAll(q, params, sql);
    if (!q.exec())
        fail(errorText(q.lastError()), sql);
    return q;
}

QSqlQuery &Connection::execCachedPositional(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = cachedQuery(sql);
    runPositional(q, sql, params);
    return q;
}

QVariant KeptRow::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    // The forms Qt's embedded driver gives, so that every path of the
    // connection reads the same values (a NULL is a null text).
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default: {
        // Plain ASCII text (codes, numbers, dates) is the same in every
        // encoding: taken as it is stored, without the server's UTF-16 copy.
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        const int bytes = sqlite3_column_bytes(m_stmt, column);
        if (utf8 && std::all_of(utf8, utf8 + bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return QVariant(QString::fromLatin1(utf8, bytes));
        return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(m_stmt, column)),
                                sqlite3_column_bytes16(m_stmt, column) / qsizetype(sizeof(QChar))));
    }
    }
}

namespace {

// Binds one value, as the dialect gives it, the way Qt's embedded driver
// binds it: null values (and null texts and bytes) as NULL, whole numbers as
// integers, doubles, texts, bytes, anything else as its text. `likeQt` becomes
// false for a type Qt's driver binds in its own way (dates and times, which
// the dialect turns into texts first, and the smaller number types, bound here
// as numbers). Returns the server's result code.
int bindEmbedded(sqlite3_stmt *stmt, int index, const QVariant &v, bool *likeQt = nullptr)
{
    if (likeQt)
        *likeQt = true;
    const int type = v.typeId();
    const bool null = v.isNull()
        || (type == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull())
        || (type == QMetaType::QByteArray && static_cast<const QByteArray *>(v.constData())->isNull());
    if (null)
        return sqlite3_bind_null(stmt, index);
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const auto *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(stmt, index, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        const auto *t = static_cast<const QString *>(v.constData());
        return sqlite3_bind_text16(stmt, index, t->utf16(), int(t->size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (likeQt)
            *likeQt = false;
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Float:
        if (likeQt)
            *likeQt = false;
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUuid:
        if (likeQt)
            *likeQt = false;
        [[fallthrough]];
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(stmt, index, t.utf16(), int(t.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    }
}

// The reason of a failed step of the embedded server, as errorText() words
// the same failure reported through Qt's driver.
QString embeddedStepError(sqlite3 *h, int rc)
{
    const QString t = QString::fromUtf8(sqlite3_errmsg(h)).trimmed();
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return Connection::lockTimeoutMessage() + QLatin1Char('\n') + t;
    return captionedDatabaseError(t);
}

} // namespace

EmbeddedRows::~EmbeddedRows()
{
    sqlite3_finalize(m_stmt);
}

int EmbeddedRows::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString EmbeddedRows::columnName(int column) const
{
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(m_stmt, column)))
        .remove(QLatin1Char('"'));
}

const char *EmbeddedRows::declaredType(int column) const
{
    return sqlite3_column_decltype(m_stmt, column);
}

bool EmbeddedRows::next()
{
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        m_conn.fail(embeddedStepError(sqlite3_db_handle(m_stmt), rc), m_sql);
    return false;
}

std::unique_ptr<EmbeddedRows> Connection::execEmbedded(const QString &sql, const QVariantMap &params)
{
    if (!m_directReading || m_dialect.isPostgres() || !isOpen())
        return nullptr;
    refuseNul(sql);
    for (const QVariant &v : params)
        refuseNul(sql, v);
    sqlite3 *h = sqliteHandle();
    if (!h)
        return nullptr;
    sqlite3_stmt *stmt = nullptr;
    const void *tail = nullptr;
    if (sqlite3_prepare16_v2(h, sql.utf16(), int((sql.size() + 1) * sizeof(char16_t)), &stmt, &tail) != SQLITE_OK
        || !stmt) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    std::unique_ptr<EmbeddedRows> rows(new EmbeddedRows(*this, stmt, sql));
    if (tail && !QString::fromUtf16(static_cast<const char16_t *>(tail)).trimmed().isEmpty())
        return nullptr; // several statements
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        // Each parameter by its name, given with or without the colon; as
        // exec() binds them, the name without it wins.
        const char *name = sqlite3_bind_parameter_name(stmt, i);
        if (!name || name[0] != ':')
            return nullptr;
        auto found = params.constFind(QString::fromUtf8(name + 1));
        if (found == params.cend())
            found = params.constFind(QString::fromUtf8(name));
        if (found == params.cend())
            return nullptr;
        bool likeQt = true;
        if (bindEmbedded(stmt, i, m_dialect.toBindValue(found.value()), &likeQt) != SQLITE_OK)
            fail(captionedDatabaseError(QString::fromUtf8(sqlite3_errmsg(h))), sql);
        if (!likeQt)
            return nullptr;
    }
    return rows;
}

// ---- PostgreSQL read straight from the client library -------------------

namespace {

// How a column's text becomes a value.
enum PgKind : char {
    PgText,     // QString from UTF-8 (any type the driver shows as text)
    PgBool,
    PgInteger,  // 64-bit integer
    PgNumeric,  // Decimal; text the type cannot hold stays text
    PgDouble,
    PgDate,
    PgTime,
    PgStamp,    // timestamp without time zone: the local time it reads
    PgBytes,
    PgOther     // converted by the driver in its own way: not read here
};

PgKind pgKindOf(Oid oid)
{
    switch (oid) {
    case 16: return PgBool;
    case 20:
    case 21:
    case 23: return PgInteger;
    case 1700: return PgNumeric;
    case 700:
    case 701: return PgDouble;
    case 1082: return PgDate;
    case 1083: return PgTime;
    case 1114: return PgStamp;
    case 17: return PgBytes;
    // Further types the driver gives as numbers, dates or times.
    case 24:   // regproc
    case 28:   // xid
    case 29:   // cid
    case 702:  // abstime
    case 703:  // reltime
    case 1184: // timestamp with time zone
    case 1266: // time with time zone
        return PgOther;
    default: return PgText;
    }
}

double pgDouble(const char *text)
{
    if (qstrcmp(text, "NaN") == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (qstrcmp(text, "Infinity") == 0)
        return std::numeric_limits<double>::infinity();
    if (qstrcmp(text, "-Infinity") == 0)
        return -std::numeric_limits<double>::infinity();
    return QByteArray::fromRawData(text, int(qstrlen(text))).toDouble();
}

} // namespace

PostgresRows::~PostgresRows()
{
    drain();
    if (m_row != m_columns)
        PQclear(m_row);
    PQclear(m_columns);
}

void PostgresRows::drain()
{
    if (m_done)
        return;
    m_done = true;
    while (PGresult *r = PQgetResult(m_pg))
        PQclear(r);
}

void PostgresRows::failWith(pg_result *failure)
{
    // The reason worded as the driver words the same failure.
    const QString code = failure ? QString::fromLatin1(PQresultErrorField(failure, PG_DIAG_SQLSTATE)) : QString();
    QString text = QString::fromUtf8(PQerrorMessage(m_pg));
    if (failure)
        text += QStringLiteral("(%1)").arg(code);
    PQclear(failure);
    drain();
    m_conn.fail(errorText(QSqlError(QStringLiteral("QPSQL: Unable to create query"), text,
                                    QSqlError::StatementError, code)),
                m_sql);
}

void PostgresRows::start()
{
    PGresult *first = PQgetResult(m_pg);
    const ExecStatusType status = first ? PQresultStatus(first) : PGRES_FATAL_ERROR;
    if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        failWith(first);
    m_columns = first;
    m_firstPending = status == PGRES_SINGLE_TUPLE;
    if (!m_firstPending)
        drain(); // no rows: the final result came at once
    const int n = PQnfields(first);
    m_kinds.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_kinds[size_t(i)] = pgKindOf(PQftype(first, i));
}

bool PostgresRows::next()
{
    if (m_firstPending) {
        m_firstPending = false;
        m_row = m_columns;
        return true;
    }
    if (m_row != m_columns)
        PQclear(m_row);
    m_row = nullptr;
    if (m_done)
        return false;
    PGresult *r = PQgetResult(m_pg);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
    if (status == PGRES_SINGLE_TUPLE) {
        m_row = r;
        return true;
    }
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        failWith(r);
    // The closing result without rows, then nothing.
    PQclear(r);
    drain();
    return false;
}

bool PostgresRows::convertsEveryColumn() const
{
    return std::find(m_kinds.begin(), m_kinds.end(), char(PgOther)) == m_kinds.end();
}

QString PostgresRows::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_columns, column));
}

unsigned PostgresRows::typeOid(int column) const
{
    return PQftype(m_columns, column);
}

int PostgresRows::length(int column) const
{
    // A variable-length type's declared length travels as its modifier less
    // the four bytes of the length word (character(n), varchar(n)).
    const int size = PQfsize(m_columns, column);
    const int modifier = PQfmod(m_columns, column);
    if (m_kinds[size_t(column)] == PgText && size == -1 && modifier >= 4)
        return modifier - 4;
    return size;
}

QVariant PostgresRows::value(int column) const
{
    if (PQgetisnull(m_row, 0, column))
        return QVariant();
    const char *text = PQgetvalue(m_row, 0, column);
    switch (m_kinds[size_t(column)]) {
    case PgBool:
        return QVariant(text[0] == 't');
    case PgInteger:
        return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
    case PgNumeric:
        if (const std::optional<Decimal> d = Decimal::parse(text))
            return d->toVariant();
        return QVariant(QString::fromLatin1(text));
    case PgDouble:
        return QVariant(pgDouble(text));
    case PgDate:
        return QVariant(QDate::fromString(QLatin1String(text), Qt::ISODate));
    case PgTime:
        return QVariant(QTime::fromString(QLatin1String(text), Qt::ISODate));
    case PgStamp: {
        QString t = QString::fromLatin1(text);
        if (t.size() > 10 && t.at(10) == QLatin1Char(' '))
            t[10] = QLatin1Char('T');
        return QVariant(QDateTime::fromString(t, Qt::ISODate));
    }
    case PgBytes: {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(text));
    }
}

pg_conn *Connection::postgresHandle()
{
    if (!m_dialect.isPostgres() || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant handle = m_db.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0
               ? *static_cast<pg_conn *const *>(handle.data()) : nullptr;
}

std::unique_ptr<PostgresRows> Connection::execPostgres(const QString &sql, const QVariantMap &params)
{
    if (!m_directReading || !m_dialect.isPostgres() || !isOpen() || !params.isEmpty())
        return nullptr;
    refuseNul(sql);
    PGconn *pg = postgresHandle();
    // Another statement still handing over its rows (the driver reads a
    // forward-only result row by row) keeps the connection busy.
    if (!pg || PQstatus(pg) != CONNECTION_OK || PQtransactionStatus(pg) == PQTRANS_ACTIVE)
        return nullptr;
    if (!PQsendQuery(pg, sql.toUtf8().constData()))
        return nullptr; // not sent: the driver's path says why
    std::unique_ptr<PostgresRows> rows(new PostgresRows(*this, pg, sql));
    // Rows come one by one while the server still makes the later ones.
    PQsetSingleRowMode(pg);
    rows->start();
    if (!rows->convertsEveryColumn())
        return nullptr;
    return rows;
}

sqlite3_stmt *Connection::keptStatement(const QString &sql)
{
    sqlite3 *h = sqliteHandle();
    if (!h)
        fail(QObject::tr("数据库连接未打开"), sql);
    sqlite3_stmt *&slot = m_kept[sql];
    if (!slot) {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &slot, nullptr)
                != SQLITE_OK
            || !slot) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(slot);
            m_kept.remove(sql);
            fail(captionedDatabaseError(reason), sql);
        }
    }
    return slot;
}

void Connection::finalizeKept()
{
    for (sqlite3_stmt *stmt : std::as_const(m_kept))
        sqlite3_finalize(stmt);
    m_kept.clear();
}

int Connection::runKept(const QString &sql, const QVariantList &params, const KeptRowReader &read)
{
    for (const QVariant &v : params)
        refuseNul(sql, v);
    if (m_dialect.isPostgres()) {
        QSqlQuery &q = execCachedPositional(sql, params);
        if (read) {
            const KeptRow row(q);
            while (q.next())
                read(row);
        }
        const int changed = q.isSelect() ? 0 : q.numRowsAffected();
        q.finish();
        return changed;
    }
    sqlite3_stmt *stmt = keptStatement(sql);
    // Whatever happens, the statement is left reset and unbound for the next call.
    struct Reset
    {
        sqlite3_stmt *stmt;
        ~Reset()
        {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } reset{stmt};
    sqlite3 *h = sqlite3_db_handle(stmt);
    for (int i = 0; i < params.size(); ++i) {
        if (bindEmbedded(stmt, i + 1, m_dialect.toBindValue(params.at(i))) != SQLITE_OK)
            fail(captionedDatabaseError(QString::fromUtf8(sqlite3_errmsg(h))), sql);
    }
    const KeptRow row(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (read)
            read(row);
    }
    if (rc != SQLITE_DONE) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(h));
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
            fail(lockTimeoutMessage() + QLatin1Char('\n') + reason, sql);
        fail(captionedDatabaseError(reason), sql);
    }
    return sqlite3_column_count(stmt) > 0 ? 0 : sqlite3_changes(h);
}

QVariant Connection::scalarCached(const QString &sql, const QVariantMap &params)
{
    QSqlQuery &q = execCached(sql, params);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

QSqlQuery Connection::execPositional(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        fail(QObject::tr("数据库连接未打开"), sql);
    refuseNul(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(errorText(q.lastError()), sql);
    runPositional(q, sql, params);
    return q;
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = exec(sql, params);
    if (q.next())
        return q.value(0);
    return {};
}

int Connection::execUpdate(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = exec(sql, params);
    return q.numRowsAffected();
}

void Connection::execBatch(const QString &sql)
{
    if (!isOpen())
        fail(QObject::tr("数据库连接未打开"), sql);
    if (m_dialect.isPostgres()) {
        // One statement at a time, so that a failure names its statement; a
        // batch of several is one transaction, as the server's own
        // multi-statement query is.
        const QStringList statements = splitPostgresStatements(sql);
        if (statements.size() <= 1) {
            QSqlQuery q(m_db);
            if (!q.exec(sql))
                fail(errorText(q.lastError()), sql);
            return;
        }
        const bool own = m_txDepth == 0;
        if (own) {
            QSqlQuery b(m_db);
            if (!b.exec(QStringLiteral("BEGIN")))
                fail(errorText(b.lastError()), QStringLiteral("BEGIN"));
        }
        for (const QString &statement : statements) {
            QSqlQuery q(m_db);
            if (!q.exec(statement)) {
                const QString reason = errorText(q.lastError());
                if (own) {
                    QSqlQuery r(m_db);
                    r.exec(QStringLiteral("ROLLBACK"));
                }
                fail(reason, statement.trimmed());
            }
        }
        if (own) {
            QSqlQuery c(m_db);
            if (!c.exec(QStringLiteral("COMMIT")))
                fail(errorText(c.lastError()), QStringLiteral("COMMIT"));
        }
        return;
    }
    sqlite3 *h = sqliteHandle();
    if (!h)
        fail(QObject::tr("数据库连接未打开"), sql);
    // Statement by statement through SQLite's own parser, so that a failure
    // names the statement that failed.
    const QByteArray utf8 = sql.toUtf8();
    const char *next = utf8.constData();
    while (next && *next) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        const char *start = next;
        int rc = sqlite3_prepare_v2(h, start, -1, &stmt, &tail);
        next = tail;
        if (rc == SQLITE_OK && stmt) {
            do {
                rc = sqlite3_step(stmt);
            } while (rc == SQLITE_ROW);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(h));
            const qsizetype length = tail && tail > start ? tail - start : qsizetype(qstrlen(start));
            sqlite3_finalize(stmt);
            fail(reason, QString::fromUtf8(start, length).trimmed());
        }
        sqlite3_finalize(stmt);
    }
}

sqlite3 *Connection::sqliteHandle()
{
    if (m_dialect.isPostgres() || !m_db.isValid() || !m_db.driver())
        return nullptr;
    const QVariant handle = m_db.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
}

QSqlQuery Connection::prepare(const QString &sql)
{
    if (!isOpen())
        fail(QObject::tr("数据库连接未打开"), sql);
    refuseNul(sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(errorText(q.lastError()), sql);
    return q;
}

void Connection::execPrepared(QSqlQuery &query)
{
    for (const QVariant &v : query.boundValues())
        refuseNul(query.lastQuery(), v);
    if (!query.exec())
        fail(errorText(query.lastError()), query.lastQuery());
}

void Connection::finishCached()
{
    for (const std::shared_ptr<QSqlQuery> &q : std::as_const(m_cached))
        q->finish();
    for (sqlite3_stmt *stmt : std::as_const(m_kept))
        sqlite3_reset(stmt);
}

void Connection::begin()
{
    if (m_txDepth++ > 0)
        return;
    // A statement still standing on a row holds the embedded server's read
    // snapshot: the write lock could not be taken once another connection
    // has written since.
    finishCached();
    try {
        if (m_dialect.isPostgres()) {
            // Every lock wait of the transaction (a section's lock, a counter
            // row another save holds) ends after the lock time-out.
            const QString sql = QStringLiteral("BEGIN; SET LOCAL lock_timeout = '%1ms'")
                                    .arg(qint64(lockTimeoutSeconds()) * 1000);
            QSqlQuery q(m_db);
            if (!q.exec(sql))
                fail(errorText(q.lastError()), sql);
        } else {
            // The write lock of the embedded server: another writer holding it
            // longer than the lock time-out makes the wait end with a message.
            sqlite3 *h = sqliteHandle();
            if (!h)
                fail(QObject::tr("数据库连接未打开"), QStringLiteral("BEGIN IMMEDIATE"));
            const int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                const QString reason = QString::fromUtf8(sqlite3_errmsg(h));
                if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                    fail(lockTimeoutMessage() + QLatin1Char('\n') + reason, QStringLiteral("BEGIN IMMEDIATE"));
                fail(reason, QStringLiteral("BEGIN IMMEDIATE"));
            }
        }
    } catch (...) {
        m_txDepth = 0;
        throw;
    }
}

void Connection::commit()
{
    if (m_txDepth <= 0)
        fail(QObject::tr("没有进行中的事务"), QStringLiteral("COMMIT"));
    if (--m_txDepth > 0)
        return;
    finishCached();
    try {
        execBatch(QStringLiteral("COMMIT"));
    } catch (...) {
        try { execBatch(QStringLiteral("ROLLBACK")); } catch (...) {}
        throw;
    }
}

void Connection::rollback()
{
    if (m_txDepth <= 0)
        return;
    m_txDepth = 0;
    if (!isOpen())
        return;
    finishCached();
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("ROLLBACK"));
}

void Connection::lockSection(const QString &key)
{
    if (m_txDepth <= 0)
        fail(QObject::tr("加锁的操作必须在事务中进行：%1").arg(key), QString());
    if (!m_dialect.isPostgres())
        return; // the immediate transaction already holds the write lock
    // Waits at most the transaction's lock time-out (set by begin()).
    exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:k))"), {{QStringLiteral("k"), key}});
}

namespace {
int g_lockTimeoutSeconds = 15;
}

void Connection::setLockTimeoutSeconds(int seconds)
{
    g_lockTimeoutSeconds = qMax(1, seconds);
}

int Connection::lockTimeoutSeconds()
{
    return g_lockTimeoutSeconds;
}

QString Connection::lockTimeoutMessage()
{
    return QObject::tr("等待其他用户的保存结束已超时，请稍后再试。");
}

QStringList Connection::tables()
{
    QStringList out;
    QSqlQuery q = m_dialect.isPostgres()
        ? exec(QStringLiteral("SELECT table_name FROM information_schema.tables "
                              "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' "
                              "ORDER BY table_name"))
        : exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool Connection::tableExists(const QString &table)
{
    const QString sql = m_dialect.isPostgres()
        ? QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                         "WHERE table_schema = current_schema() AND lower(table_name) = lower(:t)")
        : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND lower(name) = lower(:t)");
    return scalar(sql, {{QStringLiteral("t"), table}}).toInt() > 0;
}

QStringList Connection::columns(const QString &table)
{
    QStringList out;
    if (m_dialect.isPostgres()) {
        QSqlQuery q = exec(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                          "WHERE table_schema = current_schema() AND table_name = lower(:t) "
                                          "ORDER BY ordinal_position"),
                           {{QStringLiteral("t"), table}});
        while (q.next())
            out << q.value(0).toString();
    } else {
        QSqlQuery q = exec(QStringLiteral("SELECT name FROM pragma_table_info(:t) ORDER BY cid"),
                           {{QStringLiteral("t"), table}});
        while (q.next())
            out << q.value(0).toString();
    }
    return out;
}

Transaction::Transaction(Connection &c) : m_conn(c)
{
    c.begin();
}

Transaction::~Transaction()
{
    // A section left without commit dooms the whole transaction, also when it
    // joined an outer one.
    if (!m_done)
        m_conn.rollback();
}

void Transaction::commit()
{
    m_done = true;
    m_conn.commit();
}

} // namespace tolvex
