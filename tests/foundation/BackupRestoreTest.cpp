#include "foundation/admin/AdminRoutines.h"
#include "platform/db/DatabaseServer.h"
#include "tests/common/BackupSample.h"
#include "tests/foundation/AdminTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

ConnectParams server() { return test::serverParams(); }

// Databases a restore made under a temporary name and left behind.
QStringList leftovers(const ConnectParams &srv, const QString &database)
{
    QStringList out;
    for (const QString &db : ListDataBases(srv))
        if (db.startsWith(database + QStringLiteral("_rst"), Qt::CaseInsensitive))
            out << db;
    return out;
}

class BackupRestore : public ::testing::Test
{
protected:
    void TearDown() override { setAccountSchemaBuilder(nullptr); }

    // An embedded account set with the sample rows, backed up to `file`.
    QStringList makeEmbeddedBackup(const QString &file)
    {
        const QString name = test::uniqueDatabaseName(QStringLiteral("rsrc"));
        test::DropLater later(test::embeddedServer(), name);
        CreateDataBase(test::embeddedServer(), name);
        QStringList dump;
        {
            Connection src;
            EXPECT_TRUE(src.open(DatabaseServer::databaseParams(test::embeddedServer(), name)));
            test::createSampleTables(src);
            test::fillSampleRows(src);
            dump = test::dumpSample(src);
            EXPECT_TRUE(BackupDataBase(src, name, file)) << messages.lastText().toStdString();
        }
        return dump;
    }

    test::MessageRecorder messages;
    QTemporaryDir dir;
};

} // namespace

TEST_F(BackupRestore, EmbeddedBackupRestoresOnTheTestServerAndBack)
{
    const QString first = dir.filePath(QStringLiteral("first.dat"));
    const QString second = dir.filePath(QStringLiteral("second.dat"));
    const QStringList expected = makeEmbeddedBackup(first);
    const QString there = test::uniqueDatabaseName(QStringLiteral("rthere"));
    const QString back = test::uniqueDatabaseName(QStringLiteral("rback"));
    test::DropLater dropThere(server(), there), dropBack(test::embeddedServer(), back);

    ASSERT_TRUE(RestoreDataBase(first, there, server())) << messages.lastText().toStdString();
    {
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
    EXPECT_TRUE(messages.seen.isEmpty());
    EXPECT_TRUE(leftovers(server(), there).isEmpty());
}

TEST_F(BackupRestore, WithASchemaRowsGoIntoItsTablesAndUnknownTablesAreMade)
{
    const QString file = dir.filePath(QStringLiteral("books.dat"));
    makeEmbeddedBackup(file);
    setAccountSchemaBuilder([](Connection &c) {
        // Other letter case, fewer columns, one of its own, seed rows and a trigger.
        c.execBatch(QStringLiteral("CREATE TABLE GOODS (goodsno %1 NOT NULL PRIMARY KEY, GOODSNAME TEXT, "
                                   "price NUMERIC(18,4), ExtraCol INTEGER DEFAULT 7); "
                                   "CREATE TABLE SchemaOnly (A INTEGER); "
                                   "INSERT INTO GOODS (goodsno, GOODSNAME, price, ExtraCol) VALUES ('SEED', 'seed', 1, 1); "
                                   "INSERT INTO SchemaOnly (A) VALUES (1)")
                        .arg(c.dialect().caseInsensitiveText(20)));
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

    Connection c;
    ASSERT_TRUE(c.open(DatabaseServer::databaseParams(server(), name)));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Goods")).toInt(), 3) << "seed row kept or rows lost";
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT GoodsName FROM Goods WHERE GoodsNo = 'g001'")).toString(),
              QStringLiteral("苹果 红富士（特级）"));
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Price FROM Goods WHERE GoodsNo = 'G003'")).toDouble(), -99999999.9999);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Goods WHERE ExtraCol = 7")).toInt(), 3);
    EXPECT_EQ(c.columns(QStringLiteral("Goods")).size(), 4) << "the schema's table was changed";
    // A table the schema does not know was made from the backup.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM GoodsLog")).toInt(), 3);
    // The trigger did not fire for the copied rows, and still works afterwards.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaOnly")).toInt(), 1);
    c.exec(QStringLiteral("INSERT INTO Goods (GoodsNo) VALUES ('G004')"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SchemaOnly")).toInt(), 2);
}

TEST_F(BackupRestore, AnExistingDatabaseIsReplacedOnlyWhenTheRestoreCompletes)
{
    const QString file = dir.filePath(QStringLiteral("books.dat"));
    const QStringList expected = makeEmbeddedBackup(file);
    const QString name = test::uniqueDatabaseName(QStringLiteral("rrepl"));
    test::DropLater later(server(), name);
    CreateDataBase(server(), name);
    Connection conn;
    ASSERT_TRUE(conn.open(DatabaseServer::databaseParams(server(), name)));
    conn.execBatch(QStringLiteral("CREATE TABLE OldBooks (A INTEGER); INSERT INTO OldBooks VALUES (42)"));
    const auto oldBooksIntact = [&] {
        Connection c;
        return c.open(DatabaseServer::databaseParams(server(), name))
            && c.scalar(QStringLiteral("SELECT A FROM OldBooks")).toInt() == 42 && !c.tableExists(QStringLiteral("Goods"));
    };

    // Someone still works in the books: the server refuses to replace them.
    messages.seen.clear();
    EXPECT_FALSE(RestoreDataBase(file, name, server()));
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(messages.seen.last().title, QStringLiteral("错误"));
    EXPECT_EQ(messages.seen.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("还原数据库失败！原因：")));
    EXPECT_TRUE(oldBooksIntact());
    EXPECT_TRUE(leftovers(server(), name).isEmpty());

    // The schema fails half-way: nothing changes either.
    setAccountSchemaBuilder([](Connection &c) {
        c.execBatch(QStringLiteral("CREATE TABLE Goods (GoodsNo TEXT)"));
        throw DbError(QStringLiteral("schema broke"));
    });
    messages.seen.clear();
    EXPECT_FALSE(RestoreDataBase(conn, file, name));
    EXPECT_EQ(messages.lastText(), QStringLiteral("还原数据库失败！原因：schema broke"));
    EXPECT_TRUE(oldBooksIntact());
    EXPECT_TRUE(leftovers(server(), name).isEmpty());
    setAccountSchemaBuilder(nullptr);

    // Through the connection on the books: it is closed for the restore and
    // selected again afterwards, as the restore window does.
    ASSERT_TRUE(UseDataBase(conn, name));
    ASSERT_TRUE(RestoreDataBase(conn, file, name)) << messages.lastText().toStdString();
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
        f.write(QByteArray(3000, '\x5a'));
    }
    const QString empty = dir.filePath(QStringLiteral("empty.dat"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString name = test::uniqueDatabaseName(QStringLiteral("rbad"));
    struct Case { QString file; QString database; QString reason; };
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
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The same database backs up fine, also while its connection is inside a transaction.
    test::createSampleTables(db.conn());
    test::fillSampleRows(db.conn());
    Transaction tx(db.conn());
    db.conn().exec(QStringLiteral("DELETE FROM GoodsLog"));
    ASSERT_TRUE(BackupDataBase(db.conn(), db.name(), dir.filePath(QStringLiteral("ok.dat"))));
    tx.commit();
}
