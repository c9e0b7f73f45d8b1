/*
 * Exercises the routines that open, test, switch, drop, free and attach databases, against the
 * server the tests are configured for, either PostgreSQL or the embedded SQLite one. Where the two
 * differ, a test branches on onPostgres() and states the expected outcome for each. Tests that
 * open an embedded database by server name create a TestHome first, so that the name leads to the
 * test's own data folder. Routines that ask or report through message boxes are watched with a
 * MessageRecorder, which must exist before the call.
 */
#include "foundation/admin/AdminRoutines.h"
#include "platform/db/DatabaseServer.h"
#include "tests/common/BackupSample.h"
#include "tests/foundation/AdminTestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// A server session of the test server, as the account-set dialogs open it.
void openServerSession(Connection &c)
{
    // The empty fourth argument asks for a session on the server without a database. A failing
    // ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(ConnectServer(c, test::serverName(), test::serverParams().user, QString(), test::serverParams().password)) << c.lastError().toStdString();
}

// Builds the file through Qt's SQLite driver directly, so it can hold content that is no account
// set. The path is part of the connection name, which keeps the files of one test apart.
void writeSqliteFile(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("raw-") + path;
    {
        // The handle and its queries must be gone before removeDatabase runs, because Qt complains
        // about a connection still in use; the inner block ends their lives in time.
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

TEST(ConnectServer, OpensTheNamedDatabaseOfTheNamedServer)
{
    test::TestHome home;
    test::ScratchDatabase db(QStringLiteral("cs"));
    const ConnectParams sp = test::serverParams();
    EXPECT_EQ(connectTimeoutSeconds(), 10);

    Connection c;
    ASSERT_TRUE(ConnectServer(c, test::serverName(), sp.user, db.name(), sp.password)) << c.lastError().toStdString();
    EXPECT_EQ(c.databaseName(), db.name());
    // The ten seconds reported by connectTimeoutSeconds() reach the parameters of the opened
    // connection.
    EXPECT_EQ(c.params().connectTimeoutSec, 10);
    EXPECT_EQ(c.isPostgres(), test::onPostgres());

    // "." and "" both name the embedded server; without a database the
    // session holds no tables.
    for (const char *local : {".", ""}) {
        Connection e;
        ASSERT_TRUE(ConnectServer(e, QString::fromLatin1(local), QString(), QString(), QString())) << local;
        EXPECT_FALSE(e.isPostgres());
        EXPECT_TRUE(e.tables().isEmpty());
    }

    // The same connection was open a moment ago. A failed ConnectServer leaves it closed instead
    // of falling back to the earlier database, unlike UseDataBase.
    EXPECT_FALSE(ConnectServer(c, test::serverName(), sp.user, QStringLiteral("NoSuchBook"), sp.password));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(ConnectServer(c, test::serverName(), sp.user, QStringLiteral("bad;name"), sp.password));
    EXPECT_FALSE(ConnectServer(c, QStringLiteral("127.0.0.1:1"), sp.user, db.name(), sp.password));

    EXPECT_TRUE(TestConnect(test::serverName(), sp.user, sp.password));
    EXPECT_TRUE(TestConnect(test::serverName(), sp.user, sp.password, db.name()));
    EXPECT_FALSE(TestConnect(test::serverName(), sp.user, sp.password, QStringLiteral("NoSuchBook")));
    EXPECT_FALSE(TestConnect(QStringLiteral("127.0.0.1:1"), sp.user, sp.password));
    // Tried on PostgreSQL only, since an SQLite file has no password to get wrong.
    if (test::onPostgres()) {
        EXPECT_FALSE(ConnectServer(c, test::serverName(), sp.user, db.name(), QStringLiteral("wrong")));
        EXPECT_FALSE(TestConnect(test::serverName(), sp.user, QStringLiteral("wrong")));
    }
}

TEST(UseDataBase, MovesTheConnectionAndStaysWhenTheOtherCannotOpen)
{
    test::ScratchDatabase a(QStringLiteral("ua")), b(QStringLiteral("ub"));
    // A marker table: finding it proves that the connection really reads the other database and
    // does not merely report its name.
    b.conn().execBatch(QStringLiteral("CREATE TABLE OnlyInB (A INTEGER)"));
    Connection c;
    ASSERT_TRUE(c.open(a.params()));

    EXPECT_TRUE(UseDataBase(c, b.name()));
    EXPECT_EQ(c.databaseName(), b.name());
    EXPECT_TRUE(c.tableExists(QStringLiteral("OnlyInB")));

    // One name that does not exist and one that is malformed. After either, the connection must
    // still be usable on b, so the marker is looked up again.
    for (const char *bad : {"NoSuchBook", "bad name"}) {
        EXPECT_FALSE(UseDataBase(c, QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(c.databaseName(), b.name());
        EXPECT_TRUE(c.tableExists(QStringLiteral("OnlyInB")));
    }
}

TEST(CheckConnection, TellsALostConnectionFromAFailedStatement)
{
    test::ScratchDatabase db(QStringLiteral("cc"));
    Connection &c = db.conn();
    int observed = 0;
    // The observer is global and captures a local counter by reference, so it has to be removed
    // before the test returns.
    Connection::setFailureObserver([&](Connection &, const DbError &) { ++observed; });

    // An open connection alone is not enough: the probe needs the operator table and answers false
    // until JBUser exists.
    EXPECT_FALSE(CheckConnection(c)) << "no operator table yet";
    c.execBatch(QStringLiteral("CREATE TABLE JBUser (UserNo VARCHAR(20))"));
    EXPECT_TRUE(CheckConnection(c));
    // This also covers the failed probe above, which must stay silent. The count is taken before
    // the deliberate failure below, which is not a probe.
    EXPECT_EQ(observed, 0) << "the probe reached the failure observer";

    if (c.isPostgres()) {
        // A failed statement inside a transaction: the connection is alive.
        Transaction tx(c);
        // PostgreSQL refuses further statements in a transaction once one has failed, so a plain
        // probe query would fail here too. CheckConnection must still answer true.
        EXPECT_THROW(c.exec(QStringLiteral("SELECT * FROM NoSuchTable")), DbError);
        EXPECT_TRUE(CheckConnection(c));
    }
    Connection::setFailureObserver(nullptr);

    // A connection that was never opened counts as lost.
    Connection closed;
    EXPECT_FALSE(CheckConnection(closed));
}

TEST(ObjectExists, FindsTablesViewsAndIndexesInAnyDatabaseOfTheServer)
{
    test::ScratchDatabase a(QStringLiteral("oa")), b(QStringLiteral("ob"));
    // One object of each kind, all in the first database; the second stays empty for the lookups
    // across databases.
    a.conn().execBatch(QStringLiteral("CREATE TABLE JBGoods (GoodsNo VARCHAR(20)); "
                                      "CREATE VIEW VGoods AS SELECT GoodsNo FROM JBGoods; "
                                      "CREATE INDEX IX_GoodsNo ON JBGoods (GoodsNo)"));
    struct Case { const char *database; const char *name; bool found; };
    const QString aName = a.name();
    // An empty database name means the connection's own database. Names match in any case but only
    // as a whole: JBGood and JBGoods_x are both close to a real table and both not found.
    const Case cases[] = {
        {"", "JBGoods", true},
        {"", "jbgoods", true},
        {"", "VGOODS", true},
        {"", "ix_goodsno", true},
        {"", "JBGood", false},
        {"", "JBGoods_x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObjectExists(a.conn(), QString::fromLatin1(c.database), QString::fromLatin1(c.name)), c.found) << c.name;
    // Another database of the same server, from a connection elsewhere.
    EXPECT_TRUE(ObjectExists(b.conn(), aName, QStringLiteral("JBGOODS")));
    EXPECT_FALSE(ObjectExists(b.conn(), QString(), QStringLiteral("JBGoods")));
    // An unknown database gives false, not an exception.
    EXPECT_FALSE(ObjectExists(b.conn(), QStringLiteral("NoSuchBook"), QStringLiteral("JBGoods")));
}

TEST(DropDataBase, DropsThroughTheServerAndLetsErrorsThrough)
{
    test::TestHome home;
    const QString name = test::uniqueDatabaseName(QStringLiteral("dd"));
    test::DropLater later(test::serverParams(), name);
    CreateDataBase(test::serverParams(), name);
    EXPECT_TRUE(DataBaseExists(test::serverParams(), name));
    // PostgreSQL lists the name in lower case, so the expected name is folded there. indexOf gives
    // -1 for a missing entry, hence the comparison with 0.
    EXPECT_GE(ListDataBases(test::serverParams()).indexOf(test::onPostgres() ? name.toLower() : name), 0);

    // The connection on the database itself: the server refuses.
    {
        Connection on;
        ASSERT_TRUE(on.open(DatabaseServer::databaseParams(test::serverParams(), name)));
        EXPECT_THROW(DropDataBase(on, name), DbError);
        EXPECT_TRUE(DataBaseExists(test::serverParams(), name));
        // Moved to the server session, it can.
        ASSERT_TRUE(UseDataBase(on, QString()));
        EXPECT_TRUE(DropDataBase(on, name));
    }
    EXPECT_FALSE(DataBaseExists(test::serverParams(), name));
    // Dropping a database that is already gone throws, so a caller cannot mistake it for success.
    EXPECT_THROW(DropDataBase(test::serverParams(), name), DbError);
    EXPECT_THROW(DropDataBase(test::serverParams(), QStringLiteral("x;drop")), DbError);
}

TEST(KillDataBaseUsers, EndsOtherSessionsAfterAskingOrSaysItCannot)
{
    test::ScratchDatabase db(QStringLiteral("kd"));
    // mine asks for the database to be freed and other stands in its way. The scratch database's
    // own connection is a further session on it.
    Connection mine, other;
    ASSERT_TRUE(mine.open(db.params()));
    ASSERT_TRUE(other.open(db.params()));
    test::MessageRecorder messages;

    if (test::onPostgres()) {
        messages.answer = MessageResult::No;
        // Even when the user answers No, the asking connection has already left the database, so a
        // caller that wants to go on working there has to reopen it. The other session survives.
        EXPECT_FALSE(KillDataBaseUsers(mine, db.name()));
        ASSERT_EQ(messages.seen.size(), 1);
        EXPECT_EQ(messages.seen.last().text, QStringLiteral("有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？"));
        EXPECT_EQ(messages.seen.last().title, QStringLiteral("提示"));
        EXPECT_EQ(messages.seen.last().buttons, MessageButtons::YesNo);
        EXPECT_TRUE(mine.databaseName().isEmpty()) << "own connection left on the database";
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT 1")).toInt(), 1);

        messages.answer = MessageResult::Yes;
        EXPECT_TRUE(KillDataBaseUsers(mine, db.name()));
        // Yes ends both remaining sessions, including the one the scratch database holds.
        EXPECT_THROW(other.scalar(QStringLiteral("SELECT 1")), DbError);
        EXPECT_THROW(db.conn().scalar(QStringLiteral("SELECT 1")), DbError);
        // Nobody left: no question.
        messages.seen.clear();
        EXPECT_TRUE(KillDataBaseUsers(mine, db.name()));
        EXPECT_TRUE(messages.seen.isEmpty());
        EXPECT_TRUE(DropDataBase(mine, db.name()));
    } else {
        // The embedded server cannot end other sessions, so the box offers only Ok and the result
        // is false while anyone is connected.
        EXPECT_FALSE(KillDataBaseUsers(mine, db.name()));
        ASSERT_EQ(messages.seen.size(), 1);
        EXPECT_EQ(messages.seen.last().buttons, MessageButtons::Ok);
        EXPECT_TRUE(messages.lastText().contains(QStringLiteral("不能断开"))) << messages.lastText().toStdString();
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        EXPECT_TRUE(mine.databaseName().isEmpty()) << "own connection left on the database";

        // Both connections have to be closed by their owners; only then does the call succeed, and
        // without a message.
        other.close();
        db.conn().close();
        messages.seen.clear();
        EXPECT_TRUE(KillDataBaseUsers(mine, db.name()));
        EXPECT_TRUE(messages.seen.isEmpty());
    }
}

TEST(AttachDataBase, AdoptsAnAccountSetFileOnTheEmbeddedServerOnly)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Connection session;
    openServerSession(session);
    QTemporaryDir dir;
    const QString books = dir.filePath(QStringLiteral("books.db"));
    writeSqliteFile(books, {QStringLiteral("CREATE TABLE XTUpgrade (CurrVersion NUMERIC(9,2))"),
                            QStringLiteral("CREATE TABLE JBUser (UserNo VARCHAR(20), UserName TEXT)"),
                            QStringLiteral("INSERT INTO XTUpgrade VALUES (5.01)"),
                            QStringLiteral("INSERT INTO JBUser VALUES ('001', '系统管理员')")});
    const QString name = test::uniqueDatabaseName(QStringLiteral("adopted"));
    test::DropLater later(test::serverParams(), name);

    // On PostgreSQL the attach is refused with a message, and no database may be left behind under
    // the new name.
    if (test::onPostgres()) {
        EXPECT_FALSE(AttachDataBase(session, books, name));
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("附加数据库失败！原因："))) << messages.lastText().toStdString();
        EXPECT_FALSE(DataBaseExists(test::serverParams(), name));
        return;
    }

    ASSERT_TRUE(AttachDataBase(session, books, name)) << messages.lastText().toStdString();
    EXPECT_TRUE(QFile::exists(books)) << "the original file stays where it was";
    {
        Connection adopted;
        // Opened through the empty server name, which stands for the embedded server. Reading the
        // operator back shows that the content came across, not just the file.
        ASSERT_TRUE(ConnectServer(adopted, QString(), QString(), name, QString()));
        EXPECT_EQ(adopted.scalar(QStringLiteral("SELECT UserName FROM JBUser")).toString(), QStringLiteral("系统管理员"));
    }

    const QString notBooks = dir.filePath(QStringLiteral("other.db"));
    writeSqliteFile(notBooks, {QStringLiteral("CREATE TABLE Something (A INTEGER)")});
    const QString random = dir.filePath(QStringLiteral("random.mdf"));
    {
        QFile f(random);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain filler that SQLite cannot read as a database; it must give the same reason as a
        // readable database with the wrong tables.
        f.write(QByteArray(2048, 'x'));
    }
    struct Case { QString file; QString database; QString reason; };
    const QString fresh = test::uniqueDatabaseName(QStringLiteral("nobooks"));
    // Each case has a single cause. The good file is paired with a taken or malformed name, and
    // the bad files with a name that is still free.
    const Case cases[] = {
        {books, name, QStringLiteral("已经存在")},            // never over an existing account set
        {notBooks, fresh, QStringLiteral("不是帐套数据库")},
        {random, fresh, QStringLiteral("不是帐套数据库")},
        {dir.filePath(QStringLiteral("missing.db")), fresh, QStringLiteral("不存在")},
        {books, QStringLiteral("bad name"), QStringLiteral("不合法")},
    };
    for (const Case &c : cases) {
        messages.seen.clear();
        EXPECT_FALSE(AttachDataBase(session, c.file, c.database)) << c.file.toStdString();
        ASSERT_EQ(messages.seen.size(), 1);
        EXPECT_EQ(messages.seen.last().title, QStringLiteral("错误"));
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("附加数据库失败！原因：")));
        EXPECT_TRUE(messages.lastText().contains(c.reason)) << messages.lastText().toStdString();
    }
    // After all refusals the free name is still free, and no temporary file remains; hidden files
    // are included in the search because a listing would otherwise skip them.
    EXPECT_FALSE(DataBaseExists(test::serverParams(), fresh));
    EXPECT_EQ(QDir(test::dataFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden).size(), 0);
}
