/*
 * Tests writing, inspecting and loading account backups, managing databases on a server, and
 * mapping declared column types to neutral ones. A backup is an SQLite file with the data tables
 * plus TolvexBackup tables that record the format, the tables and the columns. BackupFile::write
 * fills it from an open connection, inspect reads the records, and load puts the rows into tables
 * the target already has. Other tests forge or damage such files with plain SQL and check both the
 * reason of the DbError and that the target's rows stayed. Connections live in inner blocks, so
 * that they are closed before the database is used elsewhere or dropped.
 */
#include "platform/db/BackupFile.h"
#include "platform/db/DatabaseServer.h"
#include "platform/db/TableInfo.h"
#include "tests/common/BackupSample.h"
#include "tests/common/TestDb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Throws when the database can't be opened, since ASSERT is not possible in a function that
// returns a value; the exception ends the test instead of letting it run on a closed connection.
Connection &openOn(Connection &c, const ConnectParams &server, const QString &db)
{
    if (!c.open(DatabaseServer::databaseParams(server, db)))
        throw DbError(c.lastError());
    return c;
}

// A SQLite file written directly, to play a file that is not a backup.
void writeSqliteFile(const QString &path, const QStringList &statements)
{
    // Qt keeps connections by name in one list for the whole program; the path in the name keeps
    // different files apart.
    const QString name = QStringLiteral("raw-") + path;
    {
        // The database object and its queries must be gone before removeDatabase below, or Qt
        // warns that the connection is still in use. The inner block ends their lives in time.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString &s : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Embedded -> test server -> embedded: every value arrives as it left. On the
// PostgreSQL run this crosses servers both ways.
TEST(BackupFile, RoundTripAcrossServersKeepsEveryValue)
{
    const ConnectParams embedded = test::embeddedServer();
    const ConnectParams server = test::serverParams();
    const QString srcName = test::uniqueDatabaseName(QStringLiteral("bsrc"));
    const QString midName = test::uniqueDatabaseName(QStringLiteral("bmid"));
    const QString backName = test::uniqueDatabaseName(QStringLiteral("bback"));
    // Made before the databases and the connections, so they are destroyed after the connections
    // have closed, and the databases are dropped even when a failed ASSERT leaves the test early.
    test::DropLater dropSrc(embedded, srcName), dropMid(server, midName), dropBack(embedded, backName);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.dat"));
    const QString second = dir.filePath(QStringLiteral("second.dat"));

    DatabaseServer::create(embedded, srcName);
    DatabaseServer::create(server, midName);
    DatabaseServer::create(embedded, backName);
    QStringList expected;
    {
        Connection src;
        openOn(src, embedded, srcName);
        test::createSampleTables(src);
        test::fillSampleRows(src);
        // Taken from the source before anything is copied; both later copies are compared with
        // this one dump.
        expected = test::dumpSample(src);
        BackupFile::write(src, first, QStringLiteral("9.8.7"));
    }
    // Makes sure there is something to compare, since two empty dumps would be equal as well.
    ASSERT_EQ(expected.size(), 6);
    EXPECT_TRUE(expected.first().contains(QStringLiteral("苹果 红富士（特级）")));

    const BackupFile::Contents contents = BackupFile::inspect(first);
    EXPECT_EQ(contents.programVersion, QStringLiteral("9.8.7"));
    EXPECT_EQ(contents.sourceServer, QStringLiteral("embedded"));
    ASSERT_EQ(contents.tables.size(), 3);
    // Looked up by name, so the test doesn't depend on the order of the tables in the file.
    const auto goods = std::find_if(contents.tables.cbegin(), contents.tables.cend(),
                                    [](const BackupFile::Table &t) { return t.name == QLatin1String("Goods"); });
    // Asserted, because the iterator is dereferenced next and end() must not be.
    ASSERT_NE(goods, contents.tables.cend());
    EXPECT_EQ(goods->rows, 3);
    QStringList types;
    for (const ColumnInfo &c : goods->columns)
        types << c.type;
    // The neutral names, in column order. They are what lets a table move between two servers
    // whose own type names differ.
    EXPECT_EQ(types, (QStringList{"text", "text", "numeric", "datetime", "date", "integer", "bigint", "blob", "real"}));
    EXPECT_TRUE(goods->columns.at(0).noCase);
    EXPECT_EQ(goods->columns.at(0).primaryKey, 1);

    {
        Connection mid;
        openOn(mid, server, midName);
        // The tables have to be there first: loading fills tables and refuses those that the
        // database lacks.
        test::createSampleTables(mid);
        BackupFile::load(first, mid);
        EXPECT_EQ(test::dumpSample(mid), expected);
        // Codes still compare without regard to case, and numbering goes on after the copied rows.
        EXPECT_EQ(mid.scalar(QStringLiteral("SELECT COUNT(*) FROM Goods WHERE GoodsNo = 'g001'")).toInt(), 1);
        // Written before the extra log row goes in; otherwise the second backup would hold that
        // row and the last comparison would fail.
        BackupFile::write(mid, second, QStringLiteral("9.8.7"));
        // No LogNo is given, so the server chooses it. The copied rows brought their own numbers,
        // and a counter still at its start would give out one of them again; 4 shows that it was
        // moved on.
        mid.exec(QStringLiteral("INSERT INTO GoodsLog (GoodsNo, Note) VALUES ('G003', 'next')"));
        EXPECT_EQ(mid.scalar(QStringLiteral("SELECT MAX(LogNo) FROM GoodsLog")).toInt(), 4);
    }
    {
        Connection back;
        openOn(back, embedded, backName);
        test::createSampleTables(back);
        // Loads the file written by the middle database, so the rows have been through two backups
        // and two loads by now.
        BackupFile::load(second, back);
        EXPECT_EQ(test::dumpSample(back), expected);
    }
}

TEST(BackupFile, WritingReplacesTheFileOnlyWhenComplete)
{
    test::ScratchDatabase db(QStringLiteral("bw"));
    test::createSampleTables(db.conn());
    test::fillSampleRows(db.conn());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("books.dat"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Not a backup at all, so a successful inspect() afterwards shows that the old content was
        // replaced as a whole.
        old.write("previous backup");
    }
    BackupFile::write(db.conn(), file, QStringLiteral("1"));
    EXPECT_EQ(BackupFile::inspect(file).tables.size(), 3);
    // Hidden files are counted too, so a temporary file whose name starts with a dot would show
    // up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "temporary file left behind";

    // A folder that does not exist: nothing written, the error says why.
    try {
        BackupFile::write(db.conn(), dir.filePath(QStringLiteral("nope/books.dat")), QStringLiteral("1"));
        FAIL() << "backup into a missing folder accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.reason().contains(QStringLiteral("nope")));
    }
    // A failed write must not leave a transaction open on the books' connection, which the program
    // goes on using; the query after it shows that it still works.
    EXPECT_FALSE(db.conn().inTransaction());
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Goods")).toInt(), 3);
}

TEST(BackupFile, FilesThatAreNoBackupAreRefused)
{
    QTemporaryDir dir;
    const QString random = dir.filePath(QStringLiteral("random.dat"));
    {
        QFile f(random);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(4096, '\0');
        // Mixed but repeatable bytes: the first is 0 and the second 138, since 7919 % 251 is 138.
        // SQLite files start with the letter S, so this one fails at its first byte.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7919) % 251);
        f.write(bytes);
    }
    const QString plain = dir.filePath(QStringLiteral("plain.dat"));
    // A sound SQLite file with a table the program also uses, but without the backup's own tables.
    writeSqliteFile(plain, {QStringLiteral("CREATE TABLE Goods (GoodsNo TEXT)")});
    const QString foreign = dir.filePath(QStringLiteral("foreign.dat"));
    // Has the three tables by name, so the stored Format value is what gives it away.
    writeSqliteFile(foreign, {QStringLiteral("CREATE TABLE TolvexBackupInfo (Name TEXT, Value TEXT)"),
                              QStringLiteral("CREATE TABLE TolvexBackupTables (Position INTEGER, TableName TEXT, RowCount INTEGER)"),
                              QStringLiteral("CREATE TABLE TolvexBackupColumns (TableName TEXT)"),
                              QStringLiteral("INSERT INTO TolvexBackupInfo VALUES ('Format', 'SomethingElse')")});
    const QString future = dir.filePath(QStringLiteral("future.dat"));
    // The right format with a version far ahead. The reason has to mention 99, so it is told apart
    // from a file that is no backup.
    writeSqliteFile(future, {QStringLiteral("CREATE TABLE TolvexBackupInfo (Name TEXT, Value TEXT)"),
                             QStringLiteral("CREATE TABLE TolvexBackupTables (Position INTEGER, TableName TEXT, RowCount INTEGER)"),
                             QStringLiteral("CREATE TABLE TolvexBackupColumns (TableName TEXT)"),
                             QStringLiteral("INSERT INTO TolvexBackupInfo VALUES ('Format', 'TolvexAccountBackup')"),
                             QStringLiteral("INSERT INTO TolvexBackupInfo VALUES ('FormatVersion', '99')")});
    const QString truncated = dir.filePath(QStringLiteral("truncated.dat"));
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These 15 characters are one byte short of the 16-byte header of an SQLite file, which
        // ends with a zero byte.
        f.write("SQLite format 3");
    }

    struct Case { QString file; QString expect; };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.dat")), QStringLiteral("不存在")},
        {random, QStringLiteral("不是本系统的备份文件")},
        {truncated, QStringLiteral("不是本系统的备份文件")},
        {plain, QStringLiteral("不是本系统的备份文件")},
        {foreign, QStringLiteral("不是本系统的备份文件")},
        {future, QStringLiteral("99")},
    };
    for (const Case &c : cases) {
        try {
            BackupFile::inspect(c.file);
            // Doesn't leave the loop, so the remaining files are still tried after one was
            // accepted.
            ADD_FAILURE() << "accepted " << c.file.toStdString();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.reason().contains(c.expect)) << c.file.toStdString() << ": " << e.reason().toStdString();
        }
    }
}

TEST(DatabaseServer, CreatesListsRenamesAndDropsDatabases)
{
    const ConnectParams server = test::serverParams();
    const QString a = test::uniqueDatabaseName(QStringLiteral("dsa"));
    const QString b = test::uniqueDatabaseName(QStringLiteral("dsb"));
    // Both names are covered, because the rename moves the database from the first to the second
    // and the test may stop on either side of it.
    test::DropLater dropA(server, a), dropB(server, b);

    EXPECT_FALSE(DatabaseServer::exists(server, a));
    DatabaseServer::create(server, a);
    EXPECT_TRUE(DatabaseServer::exists(server, a));
    EXPECT_GE(indexOfName(DatabaseServer::list(server), a), 0);
    // An existing database is never made again over the old one.
    {
        Connection c;
        openOn(c, server, a);
        // The row marks this database. Finding it after the rename shows that the same database
        // was kept and not a new one made.
        c.execBatch(QStringLiteral("CREATE TABLE Keep (A INTEGER); INSERT INTO Keep VALUES (1)"));
        if (c.isPostgres()) { // the extension the schema's case-insensitive text needs
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'citext'")).toInt(), 1);
        }
    }
    EXPECT_THROW(DatabaseServer::create(server, a), DbError);
    // A database name can end up in a statement or in a file path, so a leading digit, a semicolon
    // and a climb out of the folder are refused. For such names exists() has to answer false and
    // not throw.
    for (const char *bad : {"", "1abc", "a;drop", "../x"}) {
        EXPECT_THROW(DatabaseServer::create(server, QString::fromLatin1(bad)), DbError) << bad;
        EXPECT_FALSE(DatabaseServer::exists(server, QString::fromLatin1(bad))) << bad;
    }

    // In use: refused by the server, and the database stays.
    {
        Connection user;
        // This connection does nothing but keep the database in use. It closes at the end of the
        // block, and without that the rename further down would be refused too.
        openOn(user, server, a);
        EXPECT_THROW(DatabaseServer::drop(server, a), DbError);
        EXPECT_THROW(DatabaseServer::rename(server, a, b), DbError);
    }
    EXPECT_TRUE(DatabaseServer::exists(server, a));

    DatabaseServer::rename(server, a, b);
    EXPECT_FALSE(DatabaseServer::exists(server, a));
    {
        Connection c;
        openOn(c, server, b);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT A FROM Keep")).toInt(), 1);
    }
    DatabaseServer::drop(server, b);
    EXPECT_FALSE(DatabaseServer::exists(server, b));
    // Dropping a database that isn't there is an error, not a silent success.
    EXPECT_THROW(DatabaseServer::drop(server, b), DbError);
    // Embedded databases are files below the data folder, so a drop has to take the files away as
    // well; a server gives the test no such files to look for.
    if (!test::onPostgres()) {
        for (const QString &f : DatabaseServer::embeddedFiles(server.dataFolder, b))
            EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    }
}

// More rows than one statement carries: none lost or doubled at the seams.
TEST(BackupFile, LargeTablesArriveWhole)
{
    test::ScratchDatabase src(QStringLiteral("blsrc")), dst(QStringLiteral("bldst"));
    src.conn().execBatch(QStringLiteral("CREATE TABLE Many (N INTEGER PRIMARY KEY, S TEXT)"));
    {
        // One transaction for all rows, so that each insert doesn't have to be committed to disk
        // by itself.
        Transaction tx(src.conn());
        // 401 is a prime number, so whatever number of rows from 2 to 400 goes into one statement,
        // the last statement is a shorter one.
        for (int i = 1; i <= 401; ++i)
            src.conn().execPositional(QStringLiteral("INSERT INTO Many (N, S) VALUES (?, ?)"),
                                      {i, QStringLiteral("行%1").arg(i)});
        tx.commit();
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("many.dat"));
    BackupFile::write(src.conn(), file, QStringLiteral("1"));
    dst.conn().execBatch(QStringLiteral("CREATE TABLE Many (N INTEGER PRIMARY KEY, S TEXT)"));
    BackupFile::load(file, dst.conn());
    // Both dumps are ordered by N, so the rows are compared one by one and not just counted.
    EXPECT_EQ(test::dumpTable(dst.conn(), QStringLiteral("Many"), QStringLiteral("N")),
              test::dumpTable(src.conn(), QStringLiteral("Many"), QStringLiteral("N")));
    // Loading again replaces the rows instead of adding to them.
    BackupFile::load(file, dst.conn());
    EXPECT_EQ(dst.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Many")).toInt(), 401);
}

namespace {

// Runs statements on a backup file directly, as damage or a hostile hand would.
void alterFile(const QString &path, const QStringList &statements)
{
    // SQLite opens a file that exists as it is and creates one only when it is missing, so the
    // helper for new files also alters a finished backup.
    writeSqliteFile(path, statements);
}

QStringList manyRows(Connection &c)
{
    return test::dumpTable(c, QStringLiteral("Many"), QStringLiteral("N"));
}

} // namespace

// A damaged backup never loads as a shorter or different copy: the rows read
// are counted and digested against what the backup recorded, and a read error
// is an error. The target keeps its rows.
TEST(BackupFile, DamagedBackupsFailTheLoadAndChangeNothing)
{
    test::ScratchDatabase src(QStringLiteral("bdsrc")), dst(QStringLiteral("bddst"));
    const QString create = QStringLiteral("CREATE TABLE Many (N INTEGER PRIMARY KEY, S TEXT)");
    src.conn().execBatch(create);
    dst.conn().execBatch(create);
    {
        Transaction tx(src.conn());
        // Enough long rows to spread the table over many pages, so that a page overwritten in the
        // middle hits them; rows 777 and 15000, damaged below, lie well inside.
        for (int i = 1; i <= 20000; ++i)
            src.conn().execPositional(QStringLiteral("INSERT INTO Many (N, S) VALUES (?, ?)"),
                                      {i, QStringLiteral("第%1行的内容，足够长以填满许多页").arg(i)});
        tx.commit();
    }
    // Uses a number that the backup has too, so a load that stopped halfway would have replaced
    // this row or collided with it.
    dst.conn().execBatch(QStringLiteral("INSERT INTO Many (N, S) VALUES (1, 'kept')"));
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.dat"));
    BackupFile::write(src.conn(), good, QStringLiteral("1"));

    struct Case
    {
        const char *what;
        std::function<void(const QString &)> damage;
        const char *reason;
    };
    // A missing or added row shows in the count, 19999 or 20001 against 20000. A changed value
    // leaves the count right, so only the digest can find it.
    const Case cases[] = {
        {"a row missing", [](const QString &f) { alterFile(f, {QStringLiteral("DELETE FROM Many WHERE N = 777")}); },
         "应有20000行，读出19999行"},
        {"a value changed",
         [](const QString &f) { alterFile(f, {QStringLiteral("UPDATE Many SET S = 'x' WHERE N = 15000")}); },
         "校验值不符"},
        {"a row added", [](const QString &f) { alterFile(f, {QStringLiteral("INSERT INTO Many VALUES (20001, 'x')")}); },
         "读出20001行"},
        {"a page overwritten",
         [](const QString &f) {
             QFile file(f);
             // ReadWrite keeps the content; WriteOnly alone would empty the file first.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const qint64 page = 4096;
             // Integer division keeps the position on a page boundary: with 300 pages it is page
             // 180, byte 737280. That is far behind the first page with the header, so the file
             // still opens and the damage is met while reading.
             file.seek((file.size() / page) * 6 / 10 * page);
             file.write(QByteArray(int(page), '\x5a'));
         },
         ""},
        {"the record of a table blanked",
         [](const QString &f) { alterFile(f, {QStringLiteral("UPDATE TolvexBackupTables SET Digest = ''")}); },
         "没有校验值"},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QStringLiteral("damaged.dat"));
        // QFile::copy doesn't overwrite an existing file, so the last case's file goes first. Each
        // damage then starts from a good copy and none adds to another.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(good, file));
        c.damage(file);
        try {
            BackupFile::load(file, dst.conn());
            ADD_FAILURE() << c.what << ": the damaged backup loaded";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << c.what << ": " << e.reason().toStdString();
        }
        // Rows put in before the damage was met have to be rolled back, so the target holds its
        // one old row and no transaction is left open.
        EXPECT_EQ(manyRows(dst.conn()), QStringList{QStringLiteral("1 | kept")}) << c.what;
        EXPECT_FALSE(dst.conn().inTransaction());
    }
    // After the failed loads the same connection still takes a good backup, which replaces the
    // kept row.
    BackupFile::load(good, dst.conn());
    EXPECT_EQ(manyRows(dst.conn()), manyRows(src.conn()));
}

// Table and column names of a backup reach statements: they must be plain
// names the database has; anything else stops the load and is named.
TEST(BackupFile, NamesTheDatabaseLacksOrCannotHoldStopTheLoad)
{
    test::ScratchDatabase src(QStringLiteral("bnsrc")), dst(QStringLiteral("bndst"));
    // The source has one column, Spare, and one table, Extra, that the target lacks; the two cases
    // are reported differently.
    src.conn().execBatch(QStringLiteral("CREATE TABLE Goods (GoodsNo TEXT PRIMARY KEY, GoodsName TEXT, Spare TEXT)"));
    src.conn().execBatch(QStringLiteral("CREATE TABLE Extra (A INTEGER)"));
    src.conn().execBatch(QStringLiteral("INSERT INTO Goods VALUES ('G1', 'n', 's'); INSERT INTO Extra VALUES (1)"));
    dst.conn().execBatch(QStringLiteral("CREATE TABLE Goods (GoodsNo TEXT PRIMARY KEY, GoodsName TEXT)"));
    dst.conn().execBatch(QStringLiteral("INSERT INTO Goods VALUES ('OLD', 'old')"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.dat"));
    BackupFile::write(src.conn(), file, QStringLiteral("1"));

    try {
        BackupFile::load(file, dst.conn());
        ADD_FAILURE() << "a backup with a table and a column the database lacks loaded";
    } catch (const DbError &e) {
        // Both names have to be in the same reason, so the load gathers what is missing and
        // doesn't stop at the first. Case is ignored because PostgreSQL turns unquoted names into
        // lower case.
        EXPECT_TRUE(e.reason().contains(QStringLiteral("本系统没有的数据表：Extra"), Qt::CaseInsensitive)) << e.reason().toStdString();
        EXPECT_TRUE(e.reason().contains(QStringLiteral("本系统没有的列：Goods.Spare"), Qt::CaseInsensitive)) << e.reason().toStdString();
    }
    EXPECT_EQ(dst.conn().scalar(QStringLiteral("SELECT GoodsNo FROM Goods")).toString(), QStringLiteral("OLD"));

    // A name made to run a statement of its own.
    const QString hostile = dir.filePath(QStringLiteral("hostile.dat"));
    ASSERT_TRUE(QFile::copy(file, hostile));
    // The name is changed in the table itself and in both records, so the file agrees with itself
    // and the name is the only thing to object to. lower() finds the records in whichever case the
    // source server gave the name.
    alterFile(hostile, {QStringLiteral("ALTER TABLE Extra RENAME TO \"Extra; DROP TABLE Goods\""),
                        QStringLiteral("UPDATE TolvexBackupTables SET TableName = 'Extra; DROP TABLE Goods' WHERE lower(TableName) = 'extra'"),
                        QStringLiteral("UPDATE TolvexBackupColumns SET TableName = 'Extra; DROP TABLE Goods' WHERE lower(TableName) = 'extra'")});
    try {
        BackupFile::load(hostile, dst.conn());
        ADD_FAILURE() << "a backup with a hostile table name loaded";
    } catch (const DbError &e) {
        // Refused as not allowed, which is another reason than a table the database lacks, and the
        // whole name is quoted in it.
        EXPECT_TRUE(e.reason().contains(QStringLiteral("不合法"))) << e.reason().toStdString();
        EXPECT_TRUE(e.reason().contains(QStringLiteral("Extra; DROP TABLE Goods"))) << e.reason().toStdString();
    }
    EXPECT_TRUE(dst.conn().tableExists(QStringLiteral("Goods")));
    // The second failed load also leaves the old row, so the statement hidden in the name did not
    // run and no rows were replaced.
    EXPECT_EQ(dst.conn().scalar(QStringLiteral("SELECT GoodsNo FROM Goods")).toString(), QStringLiteral("OLD"));
}

TEST(TableInfo, DeclaredTypesMapToTheNeutralVocabulary)
{
    struct Case { const char *declared; const char *type; };
    // SQLite keeps the declared type as free text, so length and collation have to be ignored.
    // Names also contain each other: BIGINT holds INT and DATETIME holds DATE, so a search for
    // parts of a name must try the longer one first.
    const Case sqlite[] = {
        {"VARCHAR(20) COLLATE NOCASE", "text"}, {"TEXT", "text"}, {"NCHAR(10)", "text"}, {"", "text"},
        {"INTEGER", "integer"}, {"INT", "integer"}, {"BIT", "integer"}, {"SMALLINT", "integer"},
        {"BIGINT", "bigint"}, {"NUMERIC(18,4)", "numeric"}, {"DECIMAL(9,2)", "numeric"}, {"MONEY", "numeric"},
        {"FLOAT", "real"}, {"REAL", "real"}, {"DOUBLE PRECISION", "real"},
        {"DATETIME", "datetime"}, {"TIMESTAMP", "datetime"}, {"DATE", "date"}, {"BLOB", "blob"},
    };
    for (const Case &c : sqlite)
        EXPECT_EQ(neutralTypeOfSqlite(QString::fromLatin1(c.declared)), QString::fromLatin1(c.type)) << c.declared;
    // USER-DEFINED is what PostgreSQL's information schema reports for a type from an extension,
    // such as the citext used for text that ignores case; it therefore counts as text.
    const Case postgres[] = {
        {"character varying", "text"}, {"USER-DEFINED", "text"}, {"text", "text"}, {"integer", "integer"},
        {"smallint", "integer"}, {"bigint", "bigint"}, {"numeric", "numeric"}, {"double precision", "real"},
        {"timestamp without time zone", "datetime"}, {"date", "date"}, {"bytea", "blob"},
    };
    for (const Case &c : postgres)
        EXPECT_EQ(neutralTypeOfPostgres(QString::fromLatin1(c.declared)), QString::fromLatin1(c.type)) << c.declared;
}
