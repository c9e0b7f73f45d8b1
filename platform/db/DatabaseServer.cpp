/*
 * Creates, lists, drops and renames databases on either server, and replaces a database by a newly
 * built one so that an interruption can be repaired. Calls branch on the server kind: PostgreSQL
 * work is SQL sent over a short-lived connection to the maintenance database, embedded work is
 * file handling behind a probe for other users. A replacement runs through createStaging, the
 * caller's filling of the staged database and swapIn, or dropStaging to give up. Names, database
 * comments or a marker file, and a guard held meanwhile tell recoverInterrupted what a process
 * that ended midway left behind.
 */
#include "platform/db/DatabaseServer.h"

#include "platform/AppPaths.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QThread>
#include <QSqlError>

#include "platform/db/PendingFiles.h"


namespace tolvex::DatabaseServer {

namespace {

// Gives each probe its own connection name: Qt's registry is keyed by name, and a second probe
// under the same name would replace the first.
QAtomicInt g_probeCounter;
StepHook g_stepHook;

// Both prefixes have 11 characters and must stay equally long, because recovery cuts the tag off
// either kind of name with the length of this one. Its two patterns spell the prefixes out again
// and have to change with them.
const QString kStagingPrefix = QStringLiteral("tolvex_rst_");
const QString kAsidePrefix = QStringLiteral("tolvex_old_");
const QString kAsideMark = QStringLiteral("tolvex-restore-aside:");
const QString kStagingMark = QStringLiteral("tolvex-restore-staging:");
const QString kWorkFolderPrefix = QStringLiteral(".restore-");
const QString kTargetMarker = QStringLiteral("target");
const QString kAsideFile = QStringLiteral("aside.db");
const QString kLockSuffix = QStringLiteral(".lock"); // beside the work folder, so that removing the folder leaves it
// Followed by the tag this is the guard session's application name: 15 + 12 = 27 characters, well
// below the 63 at which PostgreSQL cuts it.
const QString kGuardName = QStringLiteral("tolvex-restore:");

void step(const char *name, Connection *admin)
{
    if (g_stepHook)
        g_stepHook(name, admin);
}

// 48 random bits as twelve lower-case hex digits with leading zeros kept: 0xabc becomes
// 000000000abc. Recovery's patterns accept exactly this form.
QString randomTag()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 12, 16,
                                    QLatin1Char('0'));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("DatabaseServer", text);
}

// Names are pasted into SQL text and file paths, since an identifier cannot be a bound parameter;
// hence this check before they are used.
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
    // Leads to the maintenance database; PostgreSQL refuses to drop or rename the database the
    // session itself is connected to.
    p.database.clear();
    if (!c.open(p))
        throw DbError(c.lastError());
}

// The name as the catalogue holds it. Unquoted names in SQL fold to lower case but a comparison
// with datname is exact, so lookups need this form too.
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
        // The inner block destroys the query and the connection object before removeDatabase,
        // which must not find them still in use.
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
    // Cleared whatever the caller had, so that opening a missing database fails instead of leaving
    // a new, empty file.
    p.createIfMissing = false;
    return p;
}

// The database file comes first, then the companions SQLite may keep beside it; drop, rename and
// swapIn rely on this order.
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
            // An extension belongs to a single database, so it has to be added over a connection
            // to the new one.
            Connection c;
            if (!c.open(databaseParams(server, database)))
                throw DbError(c.lastError());
            c.execBatch(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        } catch (const DbError &) {
            // The connection above closed on leaving the try block and does not hinder the drop.
            // An error of the drop itself is swallowed so that the caller gets the first reason.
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
    // SQLite takes a file of zero bytes for an empty database, so open(), which may not create
    // files here, finds one to open.
    f.close();
    Connection c;
    if (!c.open(databaseParams(server, database))) {
        const QString reason = c.lastError();
        // Left in place, the file would make the next create report that the database already
        // exists.
        QFile::remove(file);
        throw DbError(reason);
    }
}

// An invalid name counts as absent, while an unreachable PostgreSQL server throws; false therefore
// speaks about the database, not the connection.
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
        // Cuts the three characters of .db: ledger.db gives ledger.
        const QString stem = f.left(f.size() - 3);
        if (isValidDatabaseName(stem))
            out << stem;
    }
    return out;
}

// This check has a side effect: after false for an existing file, that file has left write-ahead
// logging, which rename and swapIn depend on. A missing file is answered before the probe, since
// SQLite could create it on opening.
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
        // PostgreSQL itself refuses this while other sessions use the database; the embedded
        // branch has to probe for them.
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
    // SQLite would take a journal or log left under the new name for part of the moved file, so
    // these go before the move.
    for (int i = 1; i < dst.size(); ++i)
        QFile::remove(dst.at(i));
    if (!QFile::rename(src.first(), dst.first()))
        throw DbError(tr("无法重命名文件%1").arg(src.first()));
    for (int i = 1; i < src.size(); ++i)
        QFile::remove(src.at(i));
}

void setStepHook(StepHook hook)
{
    g_stepHook = std::move(hook);
}

// Makes an empty database away from the live one, to be filled through st.params and put in place
// by swapIn. The returned Staging holds the guard; if it were released early, a recovery in
// another process could remove the work.
Staging createStaging(const ConnectParams &server, const QString &target)
{
    checkName(target);
    Staging st;
    st.target = target;
    const QString tag = randomTag();
    if (isPostgres(server)) {
        st.name = kStagingPrefix + tag;
        auto guard = std::make_shared<Connection>();
        openAdmin(*guard, server);
        // Named before the database is created, so a recovery that sees the database also finds
        // its session. The session sits on the maintenance database and does not hinder a later
        // rename or drop.
        guard->execBatch(QStringLiteral("SET application_name = %1").arg(Dialect::quoteLiteral(kGuardName + tag)));
        st.guard = guard;
        create(server, st.name);
        try {
            guard->execBatch(QStringLiteral("COMMENT ON DATABASE %1 IS %2")
                                 .arg(st.name, Dialect::quoteLiteral(kStagingMark + pgName(target))));
        } catch (const DbError &) {
            try { drop(server, st.name); } catch (const DbError &) {}
            throw;
        }
        st.params = databaseParams(server, st.name);
        return st;
    }
    if (!QDir().mkpath(server.dataFolder))
        throw DbError(tr("无法创建数据文件夹：%1").arg(server.dataFolder));
    st.folder = QDir(server.dataFolder).filePath(kWorkFolderPrefix + tag);
    if (!QDir().mkpath(st.folder))
        throw DbError(tr("无法创建文件夹%1").arg(QDir::toNativeSeparators(st.folder)));
    {
        auto lock = std::make_shared<QLockFile>(st.folder + kLockSuffix);
        // Zero turns off expiry by age, because a restore may outlast Qt's default of 30 seconds.
        // A lock whose process has died is still recognised.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            QDir(st.folder).removeRecursively();
            throw DbError(tr("无法写入文件夹%1").arg(QDir::toNativeSeparators(st.folder)));
        }
        st.guard = lock;
    }
    {
        // The work folder names its target before anything else is in it.
        QSaveFile marker(QDir(st.folder).filePath(kTargetMarker));
        // QSaveFile puts the marker in place on commit, whole or not at all, so recovery cannot
        // read half a name.
        if (!marker.open(QIODevice::WriteOnly) || marker.write(target.toUtf8()) < 0 || !marker.commit()) {
            QDir(st.folder).removeRecursively();
            throw DbError(tr("无法写入文件夹%1").arg(QDir::toNativeSeparators(st.folder)));
        }
        flushToDisk(QDir(st.folder).filePath(kTargetMarker));
        flushToDisk(server.dataFolder);
    }
    st.params = server;
    // With the data folder pointed at the work folder, the ordinary embedded calls build a file of
    // the target's own name there, apart from the live one.
    st.params.dataFolder = st.folder;
    st.params.database = target;
    st.params.createIfMissing = false;
    try {
        create(st.params, target);
    } catch (const DbError &) {
        QDir(st.folder).removeRecursively();
        throw;
    }
    return st;
}

// A staging whose database or folder is already gone is no error, so this can follow a partial
// failure.
void dropStaging(const ConnectParams &server, const Staging &staging)
{
    if (isPostgres(server)) {
        if (staging.name.isEmpty())
            return;
        checkName(staging.name);
        Connection admin;
        openAdmin(admin, server);
        // A plain drop waits for an autovacuum worker to leave (FORCE cannot
        // end one); FORCE ends a session of ours that a failure left open.
        for (int attempt = 0;; ++attempt) {
            // Attempts 0, 2 and 4 drop plainly, 1, 3 and 5 with FORCE. The sixth failure is
            // thrown, after five pauses of 200 ms, one second in all.
            try {
                admin.execBatch(QStringLiteral("DROP DATABASE IF EXISTS %1%2")
                                    .arg(pgName(staging.name),
                                         attempt % 2 == 0 ? QString() : QStringLiteral(" WITH (FORCE)")));
                return;
            } catch (const DbError &) {
                if (attempt >= 5)
                    throw;
                QThread::msleep(200);
            }
        }
    }
    if (!staging.folder.isEmpty() && QFileInfo(staging.folder).isDir() && !QDir(staging.folder).removeRecursively())
        throw DbError(tr("无法删除文件夹%1").arg(QDir::toNativeSeparators(staging.folder)));
}

// Connections to the staged and the target database must be closed first: PostgreSQL refuses to
// rename a database in use, and the embedded branch probes both files and throws.
void swapIn(const ConnectParams &server, const Staging &staging)
{
    const QString &target = staging.target;
    checkName(target);
    if (isPostgres(server)) {
        checkName(staging.name);
        Connection admin;
        openAdmin(admin, server);
        step("swap", &admin);
        // Same tag, other prefix: tolvex_rst_0123456789ab gives tolvex_old_0123456789ab, so one
        // guard session covers both names.
        const QString aside = kAsidePrefix + staging.name.mid(kStagingPrefix.size());
        bool hadOld = false;
        {
            // Both renames in one transaction: the name always has a database.
            Transaction tx(admin);
            hadOld = admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :n"),
                                  {{QStringLiteral("n"), pgName(target)}}).toInt() > 0;
            if (hadOld) {
                admin.execBatch(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgName(target), aside));
                // Written in the transaction of the rename, so that the database set aside carries
                // the name recovery would give back to it.
                admin.execBatch(QStringLiteral("COMMENT ON DATABASE %1 IS %2")
                                    .arg(aside, Dialect::quoteLiteral(kAsideMark + pgName(target))));
            }
            admin.execBatch(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgName(staging.name), pgName(target)));
            admin.execBatch(QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(pgName(target)));
            tx.commit();
        }
        step("swapped", &admin);
        if (hadOld) {
            // The old database goes only now; if it cannot, the next start drops it.
            try {
                // DROP DATABASE is not allowed inside a transaction block, hence after the commit.
                // The swap already stands, so a failure here is no failure of the call.
                admin.execBatch(QStringLiteral("DROP DATABASE %1").arg(aside));
            } catch (const DbError &) {
            }
        }
        return;
    }

    step("swap", nullptr);
    QString reason;
    // Leaves the staging file without a write-ahead log: the file holds all.
    if (embeddedInUse(staging.params, target, &reason))
        throw DbError(tr("新建的数据库仍被占用：%1").arg(reason));
    const QString built = Connection::embeddedFile(staging.folder, target);
    const QString dest = Connection::embeddedFile(server.dataFolder, target);
    const QString aside = QDir(staging.folder).filePath(kAsideFile);
    if (!QFileInfo::exists(built))
        throw DbError(tr("新建的数据库文件不见了：%1").arg(QDir::toNativeSeparators(built)));
    const bool hadOld = QFileInfo::exists(dest);
    if (hadOld) {
        // A passed probe also takes the old file out of write-ahead logging, so the aside file
        // alone holds the whole old database.
        if (embeddedInUse(server, target, &reason))
            throw DbError(tr("数据库%1正在使用中，不能替换：%2").arg(target, reason));
        // From here to the second rename the target has no file. A process killed in between
        // leaves the old one in the work folder, from where recovery moves it back.
        if (!QFile::rename(dest, aside))
            throw DbError(tr("无法移开数据库文件%1").arg(QDir::toNativeSeparators(dest)));
        // SQLite would otherwise find the old file's companions beside the new database.
        for (const QString &companion : embeddedFiles(server.dataFolder, target).mid(1))
            QFile::remove(companion);
        flushToDisk(staging.folder);
        flushToDisk(server.dataFolder);
        step("aside", nullptr);
    }
    if (!QFile::rename(built, dest)) {
        if (hadOld)
            QFile::rename(aside, dest);
        throw DbError(tr("无法把新数据库放到%1").arg(QDir::toNativeSeparators(dest)));
    }
    flushToDisk(server.dataFolder);
    step("swapped", nullptr);
    QDir(staging.folder).removeRecursively(); // what is left is removed at the next start
}

// Cleans up after replacements that ended midway and lists what was removed and what was put back.
// One whose guard is still held is passed over.
Recovery recoverInterrupted(const ConnectParams &server)
{
    Recovery done;
    if (isPostgres(server)) {
        Connection admin;
        openAdmin(admin, server);
        static const QRegularExpression staged(QStringLiteral("^tolvex_rst_[0-9a-f]{12}$"));
        static const QRegularExpression asided(QStringLiteral("^tolvex_old_[0-9a-f]{12}$"));
        QList<QPair<QString, QString>> found;
        // The underscores are escaped because LIKE treats a bare one as a wildcard. The patterns
        // above then demand the exact form, so a database that merely begins alike is left alone.
        QSqlQuery q = admin.exec(QStringLiteral(
            "SELECT datname, COALESCE(shobj_description(oid, 'pg_database'), '') FROM pg_database "
            "WHERE datname LIKE 'tolvex\\_rst\\_%' OR datname LIKE 'tolvex\\_old\\_%' ORDER BY datname"));
        while (q.next())
            found << qMakePair(q.value(0).toString(), q.value(1).toString());
        if (found.isEmpty())
            return done;
        // Replacements still running hold a session named after their tag.
        QSet<QString> running;
        QSqlQuery live = admin.exec(QStringLiteral("SELECT application_name FROM pg_stat_activity "
                                                   "WHERE application_name LIKE :p"),
                                    {{QStringLiteral("p"), kGuardName + QLatin1Char('%')}});
        while (live.next())
            running.insert(live.value(0).toString().mid(kGuardName.size()));
        for (const auto &[name, comment] : found) {
            // Cuts 11 characters, right for both prefixes, and looks for the tag among the guard
            // sessions still alive.
            if (running.contains(name.mid(kStagingPrefix.size())))
                continue;
            try {
                if (staged.match(name).hasMatch()) {
                    // Refused (and left for later) while a restore still builds it.
                    admin.execBatch(QStringLiteral("DROP DATABASE %1").arg(name));
                    done.removed << name;
                } else if (asided.match(name).hasMatch() && comment.startsWith(kAsideMark)) {
                    const QString target = comment.mid(kAsideMark.size());
                    if (!isValidDatabaseName(target))
                        continue;
                    const bool targetExists =
                        admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :n"),
                                     {{QStringLiteral("n"), pgName(target)}}).toInt() > 0;
                    // An existing target makes the old copy surplus; without one, this copy gets
                    // its name back.
                    if (targetExists) {
                        admin.execBatch(QStringLiteral("DROP DATABASE %1").arg(name));
                        done.removed << name;
                    } else {
                        Transaction tx(admin);
                        admin.execBatch(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(name, pgName(target)));
                        admin.execBatch(QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(pgName(target)));
                        tx.commit();
                        done.restored << target;
                    }
                }
            } catch (const DbError &) {
                // In use: a restore of another program is still at work.
            }
        }
        return done;
    }

    const QDir data(server.dataFolder);
    if (!data.exists())
        return done;
    // Names with a leading dot are hidden on Unix, so Hidden has to be asked for. The lock files
    // beside the folders are not directories and stay out.
    const QStringList folders =
        data.entryList({kWorkFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &f : folders) {
        const QString folder = data.filePath(f);
        QFile marker(QDir(folder).filePath(kTargetMarker));
        QString target;
        if (marker.open(QIODevice::ReadOnly))
            target = QString::fromUtf8(marker.read(256)).trimmed();
        marker.close();
        // Held to the end of this turn of the loop, which keeps another process from recovering
        // the same folder meanwhile.
        QLockFile lock(folder + kLockSuffix);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // a restore of another program is still at work
        if (isValidDatabaseName(target)) {
            const QString dest = Connection::embeddedFile(server.dataFolder, target);
            const QString aside = QDir(folder).filePath(kAsideFile);
            // No target file but an aside file means that the work stopped between the two renames
            // of swapIn. If the target is there, the aside file goes with the folder.
            if (!QFileInfo::exists(dest) && QFileInfo::exists(aside)) {
                // The folder then holds the old database, so it must stay when the move fails; the
                // next run tries again.
                if (!QFile::rename(aside, dest))
                    continue;
                flushToDisk(server.dataFolder);
                done.restored << target;
            }
        }
        if (QDir(folder).removeRecursively())
            done.removed << QDir::toNativeSeparators(folder);
    }
    // Lock files of restores that were killed after their folder was gone.
    const QStringList locks = data.entryList({kWorkFolderPrefix + QLatin1Char('*') + kLockSuffix},
                                             QDir::Files | QDir::Hidden);
    for (const QString &l : locks) {
        const QString path = data.filePath(l);
        // Without its suffix the path is the work folder's; if that still exists, its lock is not
        // a leftover of the kind sought here.
        if (QFileInfo::exists(path.chopped(kLockSuffix.size())))
            continue;
        QLockFile lock(path);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock(); // removes the file
    }
    return done;
}

} // namespace tolvex::DatabaseServer
