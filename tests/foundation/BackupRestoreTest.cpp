/*
 * Round-trips account-set databases through backup files and checks what is left when a backup or
 * restore is refused, fails late or is killed. Rows go from an open connection into a file with
 * BackupDataBase, and from the file into a named database with RestoreDataBase, whose tables come
 * from the schema builder. That builder is set outside the fixture, so a test sets it before
 * restoring and the fixture clears it afterwards. Results are judged by reopening the database, by
 * the messages recorded, and by leftovers(), which looks for unfinished restore work. The server
 * under test may be embedded or PostgreSQL, and several checks branch on that.
 */
#include "foundation/admin/AdminRoutines.h"
#include "platform/db/DatabaseServer.h"
#include "platform/db/BackupFile.h"
#include "platform/db/PendingFiles.h"
#include "tests/common/BackupSample.h"
#include "tests/common/KillTestBooks.h"
#include "tests/foundation/AdminTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

ConnectParams server() { return test::serverParams(); }

// Staging and aside databases of a restore of `database` left behind.
QStringList leftovers(const ConnectParams &srv, const QString &database)
{
    QStringList out;
    // On an embedded server the unfinished work shows as folders in the data folder, each naming
    // its database in a file called "target".
    if (ServerAddress::parse(srv.server).isEmbedded()) {
        const QDir data(srv.dataFolder);
        // The folder names start with a dot, so without QDir::Hidden the listing would skip them
        // on Unix and the result would look empty.
        for (const QString &f : data.entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden)) {
            QFile marker(QDir(data.filePath(f)).filePath(QStringLiteral("target")));
            // A folder whose marker cannot be read is counted too, since it cannot be ruled out as
            // belonging to this database.
            if (!marker.open(QIODevice::ReadOnly) || QString::fromUtf8(marker.readAll()).trimmed() == database)
                out << f;
        }
        return out;
    }
    // On PostgreSQL the unfinished work is a database of its own, recognised by its description.
    // The session names no target database, so looking does not itself occupy the one being
    // checked.
    Connection admin;
    ConnectParams p = srv;
    p.database.clear();
    // Callers test for an empty list, so a failed connection must give a non-empty one; otherwise
    // "could not look" would pass as "nothing left".
    if (!admin.open(p))
        return {QStringLiteral("cannot look: ") + admin.lastError()};
    // The description ends in a colon and the lower-case database name. For "Rkill1" the pattern
    // is "tolvex-restore-%:rkill1", where % takes whatever stands between.
    QSqlQuery q = admin.exec(QStringLiteral("SELECT datname FROM pg_database WHERE "
                                            "shobj_description(oid, 'pg_database') LIKE :m"),
                             {{QStringLiteral("m"), QStringLiteral("tolvex-restore-%:") + database.toLower()}});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

class BackupRestore : public ::testing::Test
{
protected:
    // The builder outlives the fixture object, so without this reset one test's builder would
    // still be set when the next one starts.
    void TearDown() override { setAccountSchemaBuilder(nullptr); }

    // An embedded account set with the sample rows, backed up to `file`.
    QStringList makeEmbeddedBackup(const QString &file)
    {
        // The source is embedded even when the tests run against PostgreSQL, so restoring this
        // file there also moves the rows between two kinds of server.
        const QString name = test::uniqueDatabaseName(QStringLiteral("rsrc"));
        test::DropLater later(test::embeddedServer(), name);
        CreateDataBase(test::embeddedServer(), name);
        QStringList dump;
        {
            // The inner scope closes the connection before `later` is destroyed; locals go in
            // reverse order, so the database is no longer in use by then.
            Connection src;
            // EXPECT is used because ASSERT returns without a value, which does not compile in a
            // function returning a QStringList.
            EXPECT_TRUE(src.open(DatabaseServer::databaseParams(test::embeddedServer(), name)));
            test::createSampleTables(src);
            test::fillSampleRows(src);
            // Taken from the live tables before the backup, so the expected rows do not depend on
            // the backup code being tested.
            dump = test::dumpSample(src);
            EXPECT_TRUE(BackupDataBase(src, name, file)) << messages.lastText().toStdString();
        }
        return dump;
    }

    // Records what the admin routines tell the user. Tests clear `seen` before a call that should
    // fail, so that a size of one means this call reported exactly once.
    test::MessageRecorder messages;
    QTemporaryDir dir;
};

} // namespace

TEST_F(BackupRestore, EmbeddedBackupRestoresOnTheTestServerAndBack)
{
    setAccountSchemaBuilder(test::createSampleTables);
    const QString first = dir.filePath(QStringLiteral("first.dat"));
    const QString second = dir.filePath(QStringLiteral("second.dat"));
    const QStringList expected = makeEmbeddedBackup(first);
    const QString there = test::uniqueDatabaseName(QStringLiteral("rthere"));
    const QString back = test::uniqueDatabaseName(QStringLiteral("rback"));
    // Declared before the connections below, so these are destroyed after those have closed, also
    // when an ASSERT leaves the test early.
    test::DropLater dropThere(server(), there), dropBack(test::embeddedServer(), back);

    ASSERT_TRUE(RestoreDataBase(first, there, server())) << messages.lastText().toStdString();
    {
        // This connection serves both as the check of the first restore and as the source of the
        // second backup, so `second` is written from the server under test rather than from the
        // embedded one.
        Connection c;
        ASSERT_TRUE(c.open(DatabaseServer::databaseParams(server(), there)));
        EXPECT_EQ(test::dumpSample(c), expected);
        ASSERT_TRUE(BackupDataBase(c, there, second)) << messages.lastText().toStdString();
    }
    ASSERT_TRUE(RestoreDataBase(second, back, test::embeddedServer())) << messages.lastText().toStdString();
    {
        Connection c;
        ASSERT_TRUE(c.open(DatabaseServer::databaseParams(test::embeddedServer(), back)));
        EXPECT_EQ(test::dumpSample(c), expected);
    }
    // `seen` is not cleared in this test, so this covers both backups and both restores: success
    // is silent.
    EXPECT_TRUE(messages.seen.isEmpty());
    EXPECT_TRUE(leftovers(server(), there).isEmpty());
}

TEST_F(BackupRestore, RowsGoIntoTheSchemasTablesAndNamesItLacksStopTheRestore)
{
    const QString file = dir.filePath(QStringLiteral("books.dat"));
    makeEmbeddedBackup(file);
    setAccountSchemaBuilder([](Connection &c) {
        // Other letter case, a column of its own, a table of its own, seed rows and a trigger.
        const QString ci = c.dialect().caseInsensitiveText(20);
        // %1 is the case-insensitive key type, %2 the blob type and %3 the floating-point type.
        // The names differ in letter case from those queried below, so the restore has to match
        // tables and columns without regard to case.
        c.execBatch(QStringLiteral("CREATE TABLE GOODS (goodsno %1 NOT NULL PRIMARY KEY, GOODSNAME TEXT, "
                                   "price NUMERIC(18,4), BuyDate TIMESTAMP, BirthDay DATE, StopFlag INTEGER, "
                                   "BigQty BIGINT, Photo %2, Weight %3, ExtraCol INTEGER DEFAULT 7)")
                        .arg(ci, test::blobType(c),
                             c.isPostgres() ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL")));
        // The foreign key ties each log row to its goods row, so the copy must satisfy it whatever
        // order the tables are filled in.
        c.execBatch(QStringLiteral("CREATE TABLE GoodsLog (LogNo %1, GoodsNo %2 REFERENCES Goods (GoodsNo), Note TEXT)")
                        .arg(test::autoNumberKey(c), ci));
        c.execBatch(QStringLiteral("CREATE TABLE EmptyOne (A INTEGER)"));
        c.execBatch(QStringLiteral("CREATE TABLE SchemaOnly (A INTEGER)"));
        // A seed row in a table that the backup fills. It must be gone after the restore, while
        // the seed row of SchemaOnly, which the backup does not have, must stay.
        c.execBatch(QStringLiteral("INSERT INTO GOODS (goodsno, GOODSNAME, price, ExtraCol) VALUES ('SEED', 'seed', 1, 1)"));
        c.execBatch(QStringLiteral("INSERT INTO SchemaOnly (A) VALUES (1)"));
        // The two servers need different trigger syntax but the effect is the same: one row in
        // SchemaOnly for each goods row inserted. Had it fired during the copy of three goods,
        // SchemaOnly would hold 1 + 3 = 4 rows instead of 1.
        if (c.isPostgres()) {
            c.execBatch(QStringLiteral(
                "CREATE FUNCTION goods_added() RETURNS trigger AS $$ BEGIN "
                "INSERT INTO SchemaOnly (A) VALUES (99); RETURN NEW; END $$ LANGUAGE plpgsql; "
                "CREATE TRIGGER TrGoodsAdded AFTER INSERT ON GOODS FOR EACH ROW EXECUTE FUNCTION goods_added()"));
        } else {
            c.execBatch(QStringLiteral("CREATE TRIGGER TrGoodsAdded AFTER INSERT ON GOODS "
                                       "BEGIN INSERT INTO SchemaOnly (A) VALUES (99); END"));
        }
    });
    const QString name = test::uniqueDatabaseName(QStringLiteral("rschema"));
    test::DropLater later(server(), name);
    ASSERT_TRUE(RestoreDataBase(file, name, server())) << messages.lastText().toStdString();
    {
        Connection c;
        ASSERT_TRUE(c.open(DatabaseServer::databaseParams(server(), name)));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Goods")).toInt(), 3) << "seed row kept or rows lost";
        // Looks the key up in lower case, which relies on the column's case-insensitive type, and
        // checks that Chinese text comes through unchanged.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT GoodsName FROM Goods WHERE GoodsNo = 'g001'")).toString(),
                  QStringLiteral("苹果 红富士（特级）"));
        // The backup has no ExtraCol, so the copied rows must take the column's default of 7; the
        // seed row had 1.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Goods WHERE ExtraCol = 7")).toInt(), 3);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GoodsLog")).toInt(), 3);
        // The trigger did not fire for the copied rows, and still works afterwards.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaOnly")).toInt(), 1);
        // Brings SchemaOnly from 1 to 2 rows through the trigger, and Goods from 3 to 4. The later
        // check that the set is unchanged counts on that fourth row.
        c.exec(QStringLiteral("INSERT INTO Goods (GoodsNo) VALUES ('G004')"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaOnly")).toInt(), 2);
    }

    // A schema without two of the backup's columns and one of its tables: the
    // restore stops naming them, and the account set stays as it was.
    setAccountSchemaBuilder([](Connection &c) {
        c.execBatch(QStringLiteral("CREATE TABLE Goods (GoodsNo %1 NOT NULL PRIMARY KEY, GoodsName TEXT, "
                                   "Price NUMERIC(18,4), BuyDate TIMESTAMP, BirthDay DATE, StopFlag INTEGER, BigQty BIGINT)")
                        .arg(c.dialect().caseInsensitiveText(20)));
        c.execBatch(QStringLiteral("CREATE TABLE EmptyOne (A INTEGER)"));
    });
    messages.seen.clear();
    EXPECT_FALSE(RestoreDataBase(file, name, server()));
    // The missing table and both missing columns have to be named in a single message, not one at
    // a time.
    ASSERT_EQ(messages.seen.size(), 1);
    const QString text = messages.lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("还原数据库失败！原因："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("本系统没有的数据表：GoodsLog"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Goods.Photo"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Goods.Weight"), Qt::CaseInsensitive)) << text.toStdString();
    {
        Connection c;
        ASSERT_TRUE(c.open(DatabaseServer::databaseParams(server(), name)));
        // Three restored rows plus G004. A restore that had replaced or refilled the table would
        // not give four.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Goods")).toInt(), 4);
        // The second schema does not create SchemaOnly, so finding it shows that the first
        // restore's database is still the one under this name.
        EXPECT_TRUE(c.tableExists(QStringLiteral("SchemaOnly")));
    }
    EXPECT_TRUE(leftovers(server(), name).isEmpty());
}

TEST_F(BackupRestore, AnExistingDatabaseIsReplacedOnlyWhenTheRestoreCompletes)
{
    setAccountSchemaBuilder(test::createSampleTables);
    const QString file = dir.filePath(QStringLiteral("books.dat"));
    const QStringList expected = makeEmbeddedBackup(file);
    const QString name = test::uniqueDatabaseName(QStringLiteral("rrepl"));
    test::DropLater later(server(), name);
    CreateDataBase(server(), name);
    Connection conn;
    ASSERT_TRUE(conn.open(DatabaseServer::databaseParams(server(), name)));
    // The value 42 in a table the sample schema lacks marks the old books, so they cannot be
    // confused with restored ones.
    conn.execBatch(QStringLiteral("CREATE TABLE OldBooks (A INTEGER); INSERT INTO OldBooks VALUES (42)"));
    // Opens a fresh connection each time, so it sees what is now under the name rather than what
    // `conn` is attached to. Finding Goods would mean that the new schema had reached the live
    // database.
    const auto oldBooksIntact = [&] {
        Connection c;
        return c.open(DatabaseServer::databaseParams(server(), name))
            && c.scalar(QStringLiteral("SELECT A FROM OldBooks")).toInt() == 42 && !c.tableExists(QStringLiteral("Goods"));
    };

    // Someone still works in the books: the server refuses to replace them.
    messages.seen.clear();
    // `conn` is still open on the database and this overload is not given it, so to the restore it
    // is somebody else's session.
    EXPECT_FALSE(RestoreDataBase(file, name, server()));
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(messages.seen.last().title, QStringLiteral("错误"));
    EXPECT_EQ(messages.seen.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("还原数据库失败！原因：")));
    EXPECT_TRUE(oldBooksIntact());
    EXPECT_TRUE(leftovers(server(), name).isEmpty());

    // The schema fails half-way: nothing changes either.
    setAccountSchemaBuilder([](Connection &c) {
        // One table is created before the throw, so there is half-built work to clear away. Built
        // in place, it would make oldBooksIntact() find Goods.
        c.execBatch(QStringLiteral("CREATE TABLE Goods (GoodsNo TEXT)"));
        throw DbError(QStringLiteral("schema broke"));
    });
    messages.seen.clear();
    EXPECT_FALSE(RestoreDataBase(conn, file, name));
    // The text of the DbError must follow the prefix unaltered, so that the user learns the actual
    // cause.
    EXPECT_EQ(messages.lastText(), QStringLiteral("还原数据库失败！原因：schema broke"));
    EXPECT_TRUE(oldBooksIntact());
    EXPECT_TRUE(leftovers(server(), name).isEmpty());
    // Needed before the next restore, which would otherwise run into the throwing builder again.
    setAccountSchemaBuilder(test::createSampleTables);

    // Through the connection on the books: it is closed for the restore and
    // selected again afterwards, as the restore window does.
    ASSERT_TRUE(UseDataBase(conn, name));
    ASSERT_TRUE(RestoreDataBase(conn, file, name)) << messages.lastText().toStdString();
    // A successful restore leaves the connection closed. The caller has to select the database
    // again before using it.
    EXPECT_FALSE(conn.isOpen());
    ASSERT_TRUE(UseDataBase(conn, name));
    EXPECT_FALSE(conn.tableExists(QStringLiteral("OldBooks")));
    EXPECT_EQ(test::dumpSample(conn), expected);
    EXPECT_TRUE(leftovers(server(), name).isEmpty());
}

TEST_F(BackupRestore, FilesThatAreNoBackupAreRefusedAndNothingIsMade)
{
    const QString random = dir.filePath(QStringLiteral("random.dat"));
    {
        QFile f(random);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Long enough not to be refused merely for being empty; it is the content that has to be
        // rejected.
        f.write(QByteArray(3000, '\x5a'));
    }
    const QString empty = dir.filePath(QStringLiteral("empty.dat"));
    {
        QFile f(empty);
        // Opening for writing and closing again is enough to create a file of zero bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString name = test::uniqueDatabaseName(QStringLiteral("rbad"));
    struct Case { QString file; QString database; QString reason; };
    // A folder must give the same reason as a missing file. The last case joins a bad file with a
    // bad name and expects the name to be the reason given.
    const Case cases[] = {
        {random, name, QStringLiteral("不是本系统的备份文件")},
        {empty, name, QStringLiteral("不是本系统的备份文件")},
        {dir.filePath(QStringLiteral("missing.dat")), name, QStringLiteral("不存在")},
        {dir.path(), name, QStringLiteral("不存在")},
        {random, QStringLiteral("bad;name"), QStringLiteral("不合法")},
    };
    for (const Case &c : cases) {
        messages.seen.clear();
        EXPECT_FALSE(RestoreDataBase(c.file, c.database, server())) << c.file.toStdString();
        ASSERT_EQ(messages.seen.size(), 1);
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("还原数据库失败！原因：")));
        EXPECT_TRUE(messages.lastText().contains(c.reason)) << messages.lastText().toStdString();
    }
    EXPECT_FALSE(DataBaseExists(server(), name));
    EXPECT_TRUE(leftovers(server(), name).isEmpty());
}

TEST_F(BackupRestore, AFailedBackupSaysWhyAndWritesNothing)
{
    test::ScratchDatabase db(QStringLiteral("bk"));
    struct Case { QString database; QString file; };
    // The first two cases fail on the database name, unknown or malformed; the last two fail on
    // the target, a folder that does not exist and a path that is itself a folder.
    const Case cases[] = {
        {QStringLiteral("NoSuchBook"), dir.filePath(QStringLiteral("a.dat"))},
        {QStringLiteral("bad name"), dir.filePath(QStringLiteral("b.dat"))},
        {db.name(), dir.filePath(QStringLiteral("missing/c.dat"))},
        {db.name(), dir.path()},
    };
    for (const Case &c : cases) {
        messages.seen.clear();
        EXPECT_FALSE(BackupDataBase(db.conn(), c.database, c.file)) << c.file.toStdString();
        ASSERT_EQ(messages.seen.size(), 1);
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("备份数据库失败！原因："))) << messages.lastText().toStdString();
    }
    // Hidden files are listed too, because a backup's temporary file has a name starting with a
    // dot.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The same database backs up fine, also while its connection is inside a transaction.
    test::createSampleTables(db.conn());
    test::fillSampleRows(db.conn());
    // The uncommitted DELETE makes sure that the transaction is really under way with changes in
    // it when the backup starts.
    Transaction tx(db.conn());
    db.conn().exec(QStringLiteral("DELETE FROM GoodsLog"));
    ASSERT_TRUE(BackupDataBase(db.conn(), db.name(), dir.filePath(QStringLiteral("ok.dat"))));
    tx.commit();
}

namespace {

// Books of the kill test: a marker naming them and `rows` bulk rows.
void makeKillTestBackup(const QString &file, const QString &marker, int rows)
{
    test::ScratchDatabase db(QStringLiteral("kb"));
    Connection &c = db.conn();
    test::createKillTestSchema(c);
    c.execPositional(QStringLiteral("INSERT INTO Marker (Name) VALUES (?)"), {marker});
    // Counts from 1 up to `rows`: with 10, the recursion stops once n is 10, and the last row is
    // 'C10' with 0.0010. The starting row is always inserted, so `rows` must be at least 1 for the
    // count to be right.
    c.execBatch(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                               "INSERT INTO Bulk (N, Code, Amount) SELECT n, 'C' || n, n * 0.0001 FROM s")
                    .arg(rows));
    BackupFile::write(c, file, QStringLiteral("1"));
}

// Which books the database holds ("old", "new", ...) and how many bulk rows;
// "none" when it does not open.
QPair<QString, int> booksOf(const QString &database)
{
    Connection c;
    if (!c.open(DatabaseServer::databaseParams(server(), database)))
        return {QStringLiteral("none"), 0};
    // A database that opens but lacks the tables throws. Turning that into a label lets the
    // comparison fail with the reason shown, instead of ending the test with an exception.
    try {
        return {c.scalar(QStringLiteral("SELECT Name FROM Marker")).toString(),
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM Bulk")).toInt()};
    } catch (const DbError &e) {
        return {QStringLiteral("unreadable: ") + e.reason(), 0};
    }
}

// What the next start does, repeated until the killed process's session has
// ended on the server (its work is left alone while the session lasts).
QStringList recoverAfterKill(const QString &database)
{
    QStringList done;
    QElapsedTimer waited;
    waited.start();
    // Runs at least once, even if nothing is left over. What was restored, removed or failed is
    // collected over all rounds, since the round that does the work may not be the first.
    do {
        const InterruptedWork work = RemoveInterruptedAdminWork(server());
        done << work.restored << work.removed << work.failed;
        if (leftovers(server(), database).isEmpty())
            break;
        // Gives the server time to notice the dead session. After about 15 seconds the loop gives
        // up, and the caller's own leftovers() check then fails.
        QThread::msleep(100);
    } while (waited.elapsed() < 15000);
    return done;
}

} // namespace

TEST_F(BackupRestore, AFailureAfterTheBuildLeavesTheOldAccountSetAndSaysWhy)
{
    setAccountSchemaBuilder(test::createKillTestSchema);
    const QString oldFile = dir.filePath(QStringLiteral("old.dat"));
    const QString newFile = dir.filePath(QStringLiteral("new.dat"));
    makeKillTestBackup(oldFile, QStringLiteral("old"), 10);
    makeKillTestBackup(newFile, QStringLiteral("new"), 500);
    const QString name = test::uniqueDatabaseName(QStringLiteral("rforce"));
    test::DropLater later(server(), name);
    ASSERT_TRUE(RestoreDataBase(oldFile, name, server())) << messages.lastText().toStdString();

    // Once the new books are built, the swap meets a held file (embedded) or
    // finds its session ended by the server (PostgreSQL).
    std::unique_ptr<Connection> holder;
    // The hook is called with the step's name and acts only at "swap", when the new books are
    // built but not yet in place.
    DatabaseServer::setStepHook([&](const char *step, Connection *admin) {
        if (qstrcmp(step, "swap") != 0)
            return;
        // No admin connection is passed for the embedded server. The connection opened here is
        // kept in `holder`, outside the hook, so that it lasts until the restore has returned; the
        // query makes it really read the file.
        if (!admin) {
            holder = std::make_unique<Connection>();
            ASSERT_TRUE(holder->open(DatabaseServer::databaseParams(server(), name)));
            holder->scalar(QStringLiteral("SELECT COUNT(*) FROM Marker"));
            return;
        }
        // A session's process id has to be asked for on that session, while ending it is done from
        // a second one.
        const qint64 pid = admin->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        Connection killer;
        ConnectParams p = server();
        p.database.clear();
        ASSERT_TRUE(killer.open(p));
        killer.exec(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral("p"), pid}});
    });
    messages.seen.clear();
    const bool restored = RestoreDataBase(newFile, name, server());
    // Hook and holder go before any check. The hook refers to locals of this test, so an ASSERT
    // leaving early must not leave it set, and the held file would disturb the checks and the
    // second restore.
    DatabaseServer::setStepHook({});
    holder.reset();

    EXPECT_FALSE(restored);
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("还原数据库失败！原因：")));
    // Asks for more than five characters after the prefix, so a message with an empty reason does
    // not pass.
    EXPECT_GT(messages.lastText().size(), QStringLiteral("还原数据库失败！原因：").size() + 5) << messages.lastText().toStdString();
    EXPECT_EQ(booksOf(name), qMakePair(QStringLiteral("old"), 10));
    EXPECT_TRUE(leftovers(server(), name).isEmpty());

    // Without the interference the same restore goes through.
    messages.seen.clear();
    ASSERT_TRUE(RestoreDataBase(newFile, name, server())) << messages.lastText().toStdString();
    EXPECT_EQ(booksOf(name), qMakePair(QStringLiteral("new"), 500));
}

// The restoring process killed (as kill -9 does) at each step of the swap
// and at random moments of a 200,000-row restore: afterwards, and once the
// next start has put things right, the account set opens with either the old
// or the new books, complete, and nothing is left behind.
TEST_F(BackupRestore, AKilledRestoreLeavesTheOldOrTheNewAccountSet)
{
    setAccountSchemaBuilder(test::createKillTestSchema);
    const QString oldFile = dir.filePath(QStringLiteral("old.dat"));
    const QString smallFile = dir.filePath(QStringLiteral("small.dat"));
    const QString bigFile = dir.filePath(QStringLiteral("big.dat"));
    makeKillTestBackup(oldFile, QStringLiteral("old"), 10);
    makeKillTestBackup(smallFile, QStringLiteral("small"), 2000);
    makeKillTestBackup(bigFile, QStringLiteral("big"), 200000);
    const QString name = test::uniqueDatabaseName(QStringLiteral("rkill"));
    test::DropLater later(server(), name);
    // Puts the starting state back and verifies it. A failed ASSERT in here ends only the lambda;
    // the test itself goes on.
    const auto restoreOld = [&] {
        ASSERT_TRUE(RestoreDataBase(oldFile, name, server())) << messages.lastText().toStdString();
        ASSERT_EQ(booksOf(name), qMakePair(QStringLiteral("old"), 10));
    };
    // Runs the restore in a child process; killAfterMs < 0 lets it finish.
    const auto runChild = [&](const QString &file, const QString &step, qint64 killAfterMs) {
        // The child is a process of its own: the schema builder set above does not reach it, and
        // everything it needs is passed as arguments. An empty step means that it is not to stop
        // at any step.
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(TOLVEX_RESTORE_CHILD), {file, name, test::dataFolder(), step});
        EXPECT_TRUE(child.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        // Waits up to the given time and kills the child only if it is still running, so a restore
        // that finishes sooner counts as completed.
        if (killAfterMs >= 0) {
            if (!child.waitForFinished(int(killAfterMs)))
                child.kill();
        }
        // (waitForFinished answers false for a process that already ended.)
        if (child.state() != QProcess::NotRunning)
            EXPECT_TRUE(child.waitForFinished(300000));
        // Any abnormal end is reported as -9, whichever way the process died. The time starts once
        // the child is running, so launching it is not included.
        return qMakePair(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -9, t.elapsed());
    };

    restoreOld();
    // Uninterrupted, the child restores the big books: the time a restore takes.
    const auto [fullExit, fullMs] = runChild(bigFile, QString(), -1);
    ASSERT_EQ(fullExit, 0);
    ASSERT_EQ(booksOf(name), qMakePair(QStringLiteral("big"), 200000));
    restoreOld();

    // Killed at each step of the swap (the embedded server has one more).
    struct StepCase
    {
        // A step at which the child dies, and the books that must be found after recovery.
        const char *step;
        const char *books;
    };
    // Up to the moment the new books are in place the old ones must survive; from "swapped" on the
    // new ones count. "aside" is inserted between the two, which keeps the steps in the order they
    // happen.
    QList<StepCase> steps{{"swap", "old"}, {"swapped", "small"}};
    if (!test::onPostgres())
        steps.insert(1, {"aside", "old"});
    for (const StepCase &c : steps) {
        // No time limit is given: the child has to die by itself on reaching the step, which the
        // exit value of -9 confirms.
        const auto [exit, ms] = runChild(smallFile, QString::fromLatin1(c.step), -1);
        EXPECT_EQ(exit, -9) << c.step;
        const QStringList recovered = recoverAfterKill(name);
        // Between the two renames the old books were out of place: the next
        // start puts them back and says so.
        if (qstrcmp(c.step, "aside") == 0)
            EXPECT_EQ(recovered.filter(name).size(), 1) << recovered.join('|').toStdString();
        const auto books = booksOf(name);
        EXPECT_EQ(books.first, QString::fromLatin1(c.books)) << c.step;
        // The row count matters as much as the marker: 10 or 2000 rows mean complete books,
        // anything else a partial copy.
        EXPECT_EQ(books.second, books.first == QLatin1String("old") ? 10 : 2000) << c.step;
        EXPECT_TRUE(leftovers(server(), name).isEmpty()) << c.step;
        // Each case must start from the old books, so they are restored only where the new ones
        // won.
        if (books.first != QLatin1String("old"))
            restoreOld();
    }

    // Killed at random moments of the big restore.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int round = 0; round < 3; ++round) {
        // Gives a moment from 0 up to just below the measured time: for 4000 ms, 0 to 3999. The
        // qMax keeps the bound above zero, which bounded() needs.
        const qint64 at = random.bounded(qint64(qMax<qint64>(1, fullMs)));
        // The exit value is ignored, because the child may finish before the kill comes; the new
        // books are then the right result.
        runChild(bigFile, QString(), at);
        recoverAfterKill(name);
        const auto books = booksOf(name);
        // Marker and count must agree, so 150,000 rows under "big" match neither the old nor the
        // new books and fail the round.
        const bool oldBooks = books == qMakePair(QStringLiteral("old"), 10);
        const bool newBooks = books == qMakePair(QStringLiteral("big"), 200000);
        EXPECT_TRUE(oldBooks || newBooks) << "killed after " << at << " ms (seed " << seed << "): "
                                          << books.first.toStdString() << " " << books.second;
        EXPECT_TRUE(leftovers(server(), name).isEmpty()) << "killed after " << at << " ms (seed " << seed << ")";
        if (!oldBooks)
            restoreOld();
    }
}

TEST_F(BackupRestore, AnInterruptedBackupsTemporaryFileIsRemovedAtTheNextStart)
{
    test::ScratchDatabase db(QStringLiteral("bki"));
    test::createSampleTables(db.conn());
    const QString done = dir.filePath(QStringLiteral("done.dat"));
    // A finished backup in the same folder, to show that the clean-up removes only what was
    // interrupted.
    ASSERT_TRUE(BackupDataBase(db.conn(), db.name(), done));
    // A backup killed while writing: its note and temporary file stay.
    const QString temp = dir.filePath(QStringLiteral(".books.dat.0badf00d.tmp"));
    {
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a backup");
    }
    // Held by pointer so that its destructor does not run before the clean-up below, much as it
    // would not run in a killed process.
    auto *interrupted = new PendingFile(temp); // never finished: its note is not taken back
    const QStringList removed = RemoveInterruptedAdminWork(server()).removed;
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(QFile::exists(done));
    // The report lists the path with the platform's own separators, and the file must appear in it
    // exactly once.
    EXPECT_EQ(removed.filter(QDir::toNativeSeparators(temp)).size(), 1) << removed.join('|').toStdString();
    delete interrupted;
    // A second run must find nothing more to remove, so the note has to be gone along with the
    // file.
    EXPECT_TRUE(RemoveInterruptedAdminWork(server()).removed.filter(QStringLiteral(".tmp")).isEmpty());
}
