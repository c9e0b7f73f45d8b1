/*
 * Does the administrative work on account-set databases: testing connections, creating, dropping,
 * backing up, restoring and attaching databases, running script files and copying rows between
 * books. Errors take two routes: backup, restore, attach, scripts and disconnecting users show a
 * message and return false, while the row-copying functions let DbError reach the caller. Restore
 * and attach build their result under a temporary name and move it into place as the last step, so
 * a failure on the way leaves no half-filled database under the final name. Restore also runs the
 * schema builder held in one global, which therefore has to be set beforehand.
 */
#include "foundation/admin/AdminRoutines.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/AppPaths.h"
#include "platform/db/BackupFile.h"
#include "platform/db/DatabaseServer.h"
#include "platform/db/PendingFiles.h"
#include "platform/db/SqlStatements.h"
#include "platform/db/UnicodeCase.h"
#include "platform/db/TableInfo.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QTextStream>
#include <QThread>
#include <QUuid>

namespace tolvex {

namespace {

// One builder for the whole process. It is empty until setAccountSchemaBuilder is called, and
// RestoreDataBase skips an empty one.
SchemaBuilder g_schemaBuilder;

// Free functions have no tr() of their own; this one fixes the translation context for all texts
// of the file.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProAndFunc", text);
}

void box(MessageIcon icon, const QString &title, const QString &text, MessageButtons buttons = MessageButtons::Ok)
{
    MessageRequest r;
    r.icon = icon;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    showMessage(r);
}

void errorBox(const QString &text)
{
    box(MessageIcon::Critical, tr("错误"), text);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString programVersion()
{
    // Written into backups; "0" stands in when the application has no version set.
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

// Columns of the target table that receive copied values: those the source
// also has, except the ones the target numbers itself.
void sharedColumns(Connection &source, const QString &sourceTable, Connection &target, const QString &targetTable,
                   QStringList &sourceCols, QStringList &targetCols)
{
    // The two lists grow in step, so entry i of sourceCols feeds entry i of targetCols, each in
    // its own table's spelling. Example: a source with A and B and a target with an auto-numbered
    // ID, A and C yield only the pair A and A.
    const QStringList fromCols = source.columns(sourceTable);
    for (const ColumnInfo &c : describeTable(target, targetTable)) {
        if (c.autoNumber)
            continue;
        const int i = indexOfName(fromCols, c.name);
        if (i < 0)
            continue;
        sourceCols << fromCols.at(i);
        targetCols << c.name;
    }
}

// Gives "?,?,?" for 3 and an empty text for 0; both callers stop before this point when there are
// no columns.
QString placeholders(int n)
{
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QLatin1Char(','));
}

// Rows of a query with exact numbers (PostgreSQL numerics arrive as text).
QSqlQuery readRows(Connection &conn, const QString &sql)
{
    QSqlQuery q = conn.prepare(sql);
    // Set before execution, because the policy does not affect a query that is already active.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    conn.execPrepared(q);
    return q;
}

} // namespace

// ---------------------------------------------------------------------------

void setAccountSchemaBuilder(SchemaBuilder builder) { g_schemaBuilder = std::move(builder); }
SchemaBuilder accountSchemaBuilder() { return g_schemaBuilder; }

bool TestConnect(const QString &server, const QString &user, const QString &password, const QString &database,
                 QString *reason)
{
    bool ok = false;
    {
        Connection probe;
        try {
            // With a reason pointer a DbError turns into false plus its text; without one it goes
            // on to the caller. The inner block closes the probe before the function goes on.
            ok = ConnectServer(probe, server, user, database, password);
            if (!ok && reason) {
                *reason = probe.lastError();
                if (reason->isEmpty())  // refused before connecting (hosted service)
                    *reason = tr("数据库密码错误");
            }
        } catch (const DbError &e) {
            // The hosted-server look-up failed.
            if (!reason)
                throw;
            *reason = e.reason();
        }
    }
    // Override cursors are stacked, so the loop runs until none is left, including those set by
    // the caller. The cast keeps a program without a GUI application from touching cursors at all.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    return ok;
}

bool UseDataBase(Connection &conn, const QString &database)
{
    // Copied before the attempt, since the way back needs the old parameters after conn has been
    // opened with others.
    const ConnectParams previous = conn.params();
    const bool wasOpen = conn.isOpen();
    if (conn.open(DatabaseServer::databaseParams(previous, database)))
        return true;
    if (wasOpen)
        conn.open(previous); // stay usable on the previous database
    // False also when the previous database was reopened: the result tells only whether the switch
    // worked.
    return false;
}

bool CheckConnection(Connection &conn)
{
    if (!conn.isOpen())
        return false;
    // Straight through the driver: a failed probe must not reach the failure
    // observer, which is what asks this question.
    QSqlQuery q(conn.db());
    // The condition 1<>1 matches no row, so the statement checks that the server answers and that
    // JBUser can be read, without fetching data.
    if (q.exec(QStringLiteral("Select UserNo From JBUser Where 1<>1")))
        return true;
    // A PostgreSQL transaction that already failed refuses every statement,
    // but the connection itself is alive.
    return conn.isPostgres() && q.lastError().nativeErrorCode() == QLatin1String("25P02");
}

bool ObjectExists(Connection &conn, const QString &database, const QString &name)
{
    // Tables, views and indexes all count, and names are compared in lower case. On PostgreSQL
    // only the current schema is searched.
    const auto probe = [&](Connection &c) {
        const QString sql = c.isPostgres()
            ? QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                             "WHERE n.nspname = current_schema() AND c.relkind IN ('r','p','v','m','i') "
                             "AND lower(c.relname) = lower(:n)")
            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view','index') "
                             "AND lower(name) = lower(:n)");
        return c.scalar(sql, {{QStringLiteral("n"), name}}).toInt() > 0;
    };
    // An empty name means the connection's own database, which is asked directly without a second
    // connection.
    if (database.isEmpty() || sameName(database, conn.databaseName()))
        return probe(conn);
    // Asked before opening, so a missing database gives a plain false; one that exists but cannot
    // be opened throws.
    if (!DatabaseServer::exists(conn.params(), database))
        return false;
    Connection other;
    if (!other.open(DatabaseServer::databaseParams(conn.params(), database)))
        throw DbError(other.lastError());
    return probe(other);
}

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------

void CreateDataBase(const ConnectParams &server, const QString &database)
{
    DatabaseServer::create(server, database);
}

bool DataBaseExists(const ConnectParams &server, const QString &database)
{
    return DatabaseServer::exists(server, database);
}

QStringList ListDataBases(const ConnectParams &server)
{
    return DatabaseServer::list(server);
}

bool DropDataBase(Connection &conn, const QString &database)
{
    return DropDataBase(conn.params(), database);
}

// Returns true whenever drop comes back, so a failure can reach the caller only as an exception.
bool DropDataBase(const ConnectParams &server, const QString &database)
{
    DatabaseServer::drop(server, database);
    return true;
}

bool BackupDataBase(Connection &conn, const QString &database, const QString &file)
{
    try {
        // The name is checked before it goes into connection parameters; a bad one ends in the
        // same message box as other failures.
        if (!isValidDatabaseName(database))
            throw DbError(tr("数据库名称不合法：%1").arg(database));
        // A connection of its own reads the database in one snapshot.
        Connection source;
        if (!source.open(DatabaseServer::databaseParams(conn.params(), database)))
            throw DbError(source.lastError());
        BackupFile::write(source, file, programVersion());
        return true;
    } catch (const DbError &e) {
        errorBox(tr("备份数据库失败！原因：") + e.reason());
        return false;
    }
}

bool RestoreDataBase(const QString &file, const QString &database, const ConnectParams &server)
{
    // Shows the reason and yields false, so that a failing step can report and leave in one
    // statement.
    const auto fail = [](const QString &reason) {
        errorBox(tr("还原数据库失败！原因：") + reason);
        return false;
    };
    if (!isValidDatabaseName(database))
        return fail(tr("数据库名称不合法：%1").arg(database));
    try {
        // The file is examined before anything is created on the server, so an unusable backup
        // leaves no staging database to remove.
        BackupFile::inspect(file);
    } catch (const DbError &e) {
        return fail(e.reason());
    }

    // Built aside, swapped in whole: the account set of that name is the old
    // one until the new one is complete, and the new one afterwards.
    DatabaseServer::Staging staging;
    QString reason;
    try {
        // The outer try covers the creation itself, after whose failure there is nothing to drop.
        // The inner one covers everything done while the staging database exists, so that each
        // failure there passes through dropStaging.
        staging = DatabaseServer::createStaging(server, database);
        try {
            {
                // The block closes this connection before swapIn moves the database, which must
                // not be held open by the restore itself.
                Connection c;
                if (!c.open(staging.params))
                    throw DbError(c.lastError());
                // The builder runs before the backup is loaded, on the staging database and not on
                // the account set in use.
                if (g_schemaBuilder)
                    g_schemaBuilder(c);
                BackupFile::load(file, c);
            }
            DatabaseServer::swapIn(server, staging);
            return true;
        } catch (const DbError &e) {
            reason = e.reason();
        } catch (const std::exception &e) {
            reason = QString::fromLocal8Bit(e.what());
        }
        try {
            DatabaseServer::dropStaging(server, staging);
        } catch (const DbError &e) {
            // A failed clean-up is added on a line of its own, so the original cause stays first
            // in the message.
            reason += QLatin1Char('\n') + e.reason();
        }
    } catch (const DbError &e) {
        reason = e.reason();
    }
    return fail(reason);
}

InterruptedWork RemoveInterruptedAdminWork(const ConnectParams &server)
{
    InterruptedWork done;
    try {
        // Databases are recovered first and files afterwards. An error in the first part is noted
        // in done.failed and does not keep the temporary backup files from being removed.
        const DatabaseServer::Recovery r = DatabaseServer::recoverInterrupted(server);
        for (const QString &db : r.restored)
            done.restored << tr("帐套数据库%1的还原没有完成，已恢复为还原前的数据").arg(db);
        for (const QString &what : r.removed)
            done.removed << tr("删除了未完成的还原留下的%1").arg(what);
    } catch (const DbError &e) {
        done.failed << tr("无法清理未完成的还原：%1").arg(e.reason());
    }
    for (const QString &f : removeInterruptedFiles())
        done.removed << tr("删除了未完成的备份留下的临时文件%1").arg(QDir::toNativeSeparators(f));
    return done;
}

bool RestoreDataBase(Connection &conn, const QString &file, const QString &database)
{
    // The connection would keep the database in use during the swap. It is left closed here, and
    // its parameters still tell where to restore.
    if (conn.isOpen() && sameName(conn.databaseName(), database))
        conn.close();
    return RestoreDataBase(file, database, conn.params());
}

// True means that nobody else was connected or that the disconnecting was carried out; false means
// that the user declined, that an embedded database is in use, or that an error was shown.
bool KillDataBaseUsers(Connection &conn, const QString &database)
{
    try {
        if (!isValidDatabaseName(database))
            throw DbError(tr("数据库名称不合法：%1").arg(database));
        const ConnectParams server = conn.params();
        if (conn.isOpen() && sameName(conn.databaseName(), database)) {
            // Off the database first, so that only the others remain on it.
            ConnectParams p = server;
            // Without a database name the connection no longer points at the account set that is
            // to be freed.
            p.database.clear();
            if (!conn.open(p))
                throw DbError(conn.lastError());
        }
        // An embedded database has no server that could end other sessions, so this branch can
        // only report whether the file is in use.
        if (!conn.isPostgres()) {
            QString reason;
            if (!DatabaseServer::embeddedInUse(server, database, &reason))
                return true;
            box(MessageIcon::Warning, tr("提示"),
                tr("有其他用户正在使用该帐套，本机数据库不能断开其他用户的连接，请让他们退出后再试。原因：")
                    + reason);
            return false;
        }
        // The server may know the database under a different spelling than the program, and
        // datname has to be compared with the server's.
        const QVariantMap db{{QStringLiteral("d"), Connection::serverDatabaseName(ServerKind::Postgres, database)}};
        const QString others = QStringLiteral(
            "SELECT pid FROM pg_stat_activity WHERE datname = :d AND pid <> pg_backend_pid() "
            "AND backend_type = 'client backend'");
        QList<qint64> pids;
        // Excludes this connection's own backend and the server's background processes. The ids
        // are collected first, because the question to the user and the terminate calls come after
        // the query.
        QSqlQuery q = conn.exec(others, db);
        while (q.next())
            pids << q.value(0).toLongLong();
        if (pids.isEmpty())
            return true;
        MessageRequest r;
        r.icon = MessageIcon::Information;
        r.buttons = MessageButtons::YesNo;
        r.title = tr("提示");
        r.text = tr("有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？");
        if (showMessage(r) != MessageResult::Yes)
            return false;
        for (const qint64 pid : pids)
            conn.exec(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), pid}});
        // The sessions end a moment after the signal.
        QElapsedTimer waited;
        waited.start();
        // Asks again every 50 ms, so at most about 100 times within the 5000 ms, and stops early
        // once no session is left.
        while (waited.elapsed() < 5000) {
            QSqlQuery left = conn.exec(others, db);
            if (!left.next())
                break;
            QThread::msleep(50);
        }
        return true;
    } catch (const DbError &e) {
        errorBox(e.reason());
        return false;
    }
}

bool AttachDataBase(Connection &conn, const QString &file, const QString &database)
{
    const auto fail = [](const QString &reason) {
        errorBox(tr("附加数据库失败！原因：") + reason);
        return false;
    };
    if (conn.isPostgres())
        return fail(tr("PostgreSQL 服务器不能附加数据库文件，请用备份文件还原帐套"));
    if (!isValidDatabaseName(database))
        return fail(tr("数据库名称不合法：%1").arg(database));
    const QString dataFolder = conn.params().dataFolder;
    const QString target = Connection::embeddedFile(dataFolder, database);
    if (!QFileInfo(file).isFile())
        return fail(tr("文件%1不存在").arg(QDir::toNativeSeparators(file)));
    // An existing account set is never overwritten by attaching.
    if (QFileInfo::exists(target))
        return fail(tr("数据库%1已经存在").arg(database));
    {
        QFile f(file);
        // An SQLite file begins with 15 characters and a zero byte. The length 16 is given
        // explicitly so that the zero is compared too, and a shorter file fails the comparison.
        if (!f.open(QIODevice::ReadOnly) || f.read(16) != QByteArray("SQLite format 3\0", 16))
            return fail(tr("文件%1不是帐套数据库").arg(QDir::toNativeSeparators(file)));
    }
    makePrivateFolder(dataFolder);
    // Placed in the data folder itself, so that the final rename stays on one volume. Example:
    // database books and the random value 0x1a2b give .books.00001a2b.tmp, the number being padded
    // to 8 hex digits.
    const QString temp = QDir(dataFolder).filePath(
        QStringLiteral(".%1.%2.tmp").arg(database).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    QString reason;
    const PendingFile pending(temp);
    // A name of its own is needed because addDatabase replaces an existing connection of the same
    // name.
    const QString name = QStringLiteral("tolvex-attach-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase src = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        src.setDatabaseName(file);
        // Opened read-only, so the file being attached is not changed.
        src.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // The driver returns a variant that holds the sqlite3 pointer, so data() is a pointer to
        // that pointer. There is a handle only once the database is open, hence the call after
        // src.open().
        const auto handleOf = [&]() -> sqlite3 * {
            const QVariant h = src.driver()->handle();
            return h.isValid() ? *static_cast<sqlite3 *const *>(h.data()) : nullptr;
        };
        // From here on a failing step only records its reason; the message and the removal of the
        // temporary file wait until the connection is gone.
        if (!src.open()) {
            reason = src.lastError().text();
        } else if (!registerUnicodeCase(handleOf())) {
            // The copy rebuilds indexes of text that ignores case.
            reason = tr("无法注册不区分大小写的比较规则");
        } else {
            QSqlQuery q(src);
            // The account set's version rows and operators must be there.
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                       "AND lower(name) IN ('xtupgrade', 'jbuser')"))
                || !q.next() || q.value(0).toInt() != 2) {
                // SQLite table names are unique regardless of case, so a count of 2 means that
                // both tables are there and not one of them twice.
                reason = tr("文件%1不是帐套数据库").arg(QDir::toNativeSeparators(file));
            } else {
                // A consistent copy, the write-ahead log of the original included.
                q.prepare(QStringLiteral("VACUUM INTO ?"));
                q.addBindValue(temp);
                if (!q.exec())
                    reason = q.lastError().databaseText();
            }
            // The query has to let go of its statement before the database can close properly.
            q.finish();
            src.close();
        }
    }
    // Stands outside the block on purpose: Qt requires that no QSqlDatabase or QSqlQuery object
    // still uses a connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    makePrivateFile(temp);
    // The file permissions are set before the rename, so the database never appears under its
    // final name without them. QFile::rename does not overwrite, so a target created in the
    // meantime ends in a failure instead of a loss.
    if (reason.isEmpty() && !QFile::rename(temp, target))
        reason = tr("无法写入文件%1").arg(QDir::toNativeSeparators(target));
    if (!reason.isEmpty()) {
        // Covers both a copy that broke off and a finished one that could not be renamed.
        QFile::remove(temp);
        return fail(reason);
    }
    return true;
}

bool ExecSQLFile(Connection &conn, const QString &file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        box(MessageIcon::Information, tr("提示"), tr("文件%1不存在!").arg(file));
        return false;
    }
    QTextStream in(&f);
    QStringList lines;
    // Each batch is one transaction (joining the caller's when one is open),
    // so a failing statement undoes the statements of its batch before it.
    const auto runBatch = [&] {
        // Every line gets its line break back, the last one included; no lines give an empty
        // batch.
        const QString batch = lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        // Emptied before the batch runs, so the next one starts fresh even when this one is
        // skipped.
        lines.clear();
        // Two GO lines in a row or a trailing GO produce a batch without a statement, which must
        // not open a transaction.
        if (!holdsSqlStatement(batch))
            return;
        Transaction tx(conn);
        conn.execBatch(batch);
        tx.commit();
    };
    try {
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Only a line that consists of exactly GO, in any case, ends a batch; "go" does, while
            // "GO 5" or a GO with blanks around it is kept as part of the batch.
            if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0)
                runBatch();
            else
                lines << line;
        }
        // Runs what follows the last GO, which is the whole file when it contains none.
        runBatch();
    } catch (const DbError &e) {
        // Reading stops at the first failing batch. Batches before it stay committed, unless a
        // transaction of the caller encloses them and is undone.
        QString text = tr("执行SQL脚本文件错误！原因：") + e.reason();
        // The statement is cut to 2000 characters to keep the message box usable.
        if (!e.sql().trimmed().isEmpty())
            text += QLatin1Char('\n') + tr("出错的语句：") + QLatin1Char('\n') + e.sql().trimmed().left(2000);
        box(MessageIcon::Critical, QString(), text);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

int DeleteTableRows(Connection &conn, const QString &table, const QString &condition)
{
    // The table name becomes part of the SQL text and cannot be bound, so it must pass as an
    // identifier. The condition is inserted as written, so the caller has to supply valid SQL; a
    // blank one deletes every row.
    checkedIdentifier(table);
    if (condition.trimmed().isEmpty())
        return conn.execUpdate(QStringLiteral("delete from %1").arg(table));
    return conn.execUpdate(QStringLiteral("delete from %1 where %2").arg(table, condition));
}

// Copies the matching rows one at a time and returns their number. It opens no transaction itself,
// so rows inserted before an error stay unless the caller holds one, as CopyOldAccountData does.
int CopyTableRows(Connection &source, Connection &target, const QString &sourceTable, const QString &condition,
                  const QString &targetTable)
{
    checkedIdentifier(sourceTable);
    checkedIdentifier(targetTable);
    // Both tables are checked up front, so a missing one is reported by name and by side.
    if (!TableExists(target, targetTable))
        throw DbError(tr("目标数据库中没有数据表%1").arg(targetTable));
    if (source.columns(sourceTable).isEmpty())
        throw DbError(tr("源数据库中没有数据表%1").arg(sourceTable));
    QStringList from, into;
    sharedColumns(source, sourceTable, target, targetTable, from, into);
    // Without a common column there is nothing to insert, and an INSERT with an empty column list
    // would be invalid.
    if (into.isEmpty())
        return 0;
    const QString where = condition.trimmed().isEmpty() ? QStringLiteral("1=1") : condition;
    QSqlQuery rows = readRows(source, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                          .arg(from.join(QStringLiteral(", ")), sourceTable, where));
    QSqlQuery insert = target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(targetTable, into.join(QStringLiteral(", ")), placeholders(into.size())));
    int count = 0;
    while (rows.next()) {
        // Column i of the SELECT belongs to placeholder i, because both statements were built from
        // the paired lists. Values are converted to the form the target's dialect expects, as the
        // two databases may be of different kinds.
        for (int i = 0; i < into.size(); ++i)
            insert.bindValue(i, target.dialect().toBindValue(rows.value(i)));
        target.execPrepared(insert);
        ++count;
    }
    return count;
}

bool TableExists(Connection &conn, const QString &table)
{
    return conn.tableExists(table);
}

// Returns the word after the first "from", in lower case, or an empty text when there is none.
// Example: "Select * From JBUser Where 1=1" has it at position 9; the scan starts at 13, skips the
// blank to 14 and stops at 20, giving "jbuser".
QString GetSQLTableName(const QString &sql)
{
    const QString text = sql.toLower();
    const int at = text.indexOf(QLatin1String("from"));
    if (at < 0)
        return {};
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    int i = at + 4;
    while (i < text.size() && isBreak(text.at(i)))
        ++i;
    int end = i;
    while (end < text.size() && !isBreak(text.at(end)))
        ++end;
    return text.mid(i, end - i);
}

// ---------------------------------------------------------------------------

void CopyOldAccountData(Connection &oldConn, Connection &newConn)
{
    // Emptied in the new books regardless of what XTTables says about them, so the template's own
    // rows are gone even where the old books copy nothing.
    static const char *const emptied[] = {
        "JBUser", "JBOrgan", "JBAccountDetail", "JBSTInOutType", "JBExpenseType", "JBClientLevel",
        "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel", "KHBIndustry", "KHBInterviewType", "KHBSourece",
        "KHBStatus", "KHContactKind", "KHContactMeans", "XTUserLog"};
    // One transaction spans the clearing, the copying and the reports, so an error on the way
    // leaves the new books as they were. The old books are only read.
    Transaction tx(newConn);
    for (const char *t : emptied)
        DeleteTableRows(newConn, QString::fromLatin1(t));
    QStringList copied;
    // Levels run from -3 up to 8, so the tables of a lower level are filled first. For A on level
    // 0 and B on level 1 the list is A, B: the deletion below walks it backwards as B, A and the
    // copying forwards as A, B.
    for (int level = -3; level <= 8; ++level) {
        QSqlQuery q = oldConn.exec(QStringLiteral("SELECT TableName FROM XTTables WHERE TLevel = :l "
                                                  "AND COALESCE(SysDefault, 0) = 0"),
                                   {{QStringLiteral("l"), level}});
        while (q.next()) {
            const QString t = q.value(0).toString().trimmed();
            // The new books keep their own version rows; those of the old books would describe a
            // different schema.
            if (!sameName(t, QStringLiteral("XTUpgrade")))
                copied << t;
        }
    }
    // The old books' rows replace what the new template holds in the tables
    // copied (its code lists, such as the chart of accounts): otherwise the
    // same keys would meet. Children go before their parents.
    for (auto it = copied.crbegin(); it != copied.crend(); ++it) {
        if (TableExists(newConn, *it))   // a missing one fails the copy below, named
            DeleteTableRows(newConn, *it);
    }
    for (const QString &t : std::as_const(copied))
        CopyTableRows(oldConn, newConn, t, QString(), t);
    // MergeReports opens a Transaction too, which joins the one open here, so its commit does not
    // settle the copied rows before the commit below.
    MergeReports(oldConn, newConn);
    tx.commit();
}

// Adds the source's reports that the target does not have yet, recognised by module and name
// without regard to case.
void MergeReports(Connection &source, Connection &target)
{
    const QString table = QStringLiteral("XTReport");
    if (!TableExists(target, table))
        throw DbError(tr("目标数据库中没有数据表%1").arg(table));
    // The separator character keeps the two parts apart: module "a" with name "bc" and module "ab"
    // with name "c" would otherwise give the same key.
    const auto key = [](const QVariant &module, const QVariant &name) {
        return module.toString().toLower() + QChar(0x1f) + name.toString().toLower();
    };
    QSet<QString> present;
    {
        QSqlQuery q = target.exec(QStringLiteral("SELECT ModuleNo, ReportName FROM XTReport"));
        while (q.next())
            present.insert(key(q.value(0), q.value(1)));
    }
    QStringList from, into;
    sharedColumns(source, table, target, table, from, into);
    // The SELECT below lists its columns in the order of from, so these indexes are also the
    // positions of the values in each row.
    const int moduleCol = indexOfName(from, QStringLiteral("ModuleNo"));
    const int nameCol = indexOfName(from, QStringLiteral("ReportName"));
    // Without both columns in both tables a report cannot be recognised, so the merge stops before
    // anything is written.
    if (moduleCol < 0 || nameCol < 0)
        throw DbError(tr("数据表XTReport缺少ModuleNo或ReportName列"));

    Transaction tx(target);
    QSqlQuery rows = readRows(source, QStringLiteral("SELECT %1 FROM XTReport").arg(from.join(QStringLiteral(", "))));
    QSqlQuery insert = target.prepare(QStringLiteral("INSERT INTO XTReport (%1) VALUES (%2)")
                                          .arg(into.join(QStringLiteral(", ")), placeholders(into.size())));
    while (rows.next()) {
        if (present.contains(key(rows.value(moduleCol), rows.value(nameCol))))
            continue; // the target's own template stays
        // Source and target columns are paired by position, as in CopyTableRows.
        for (int i = 0; i < into.size(); ++i)
            insert.bindValue(i, target.dialect().toBindValue(rows.value(i)));
        target.execPrepared(insert);
    }
    // An exception before this point leaves the transaction uncommitted, so the target does not
    // keep a part of the reports.
    tx.commit();
}

} // namespace tolvex
