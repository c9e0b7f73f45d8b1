/*
 * Checks how a database server's raw error text is turned into something a shop user can read. The
 * first test passes fixed texts straight to the two caption functions and needs no database. The
 * second provokes real errors on a scratch connection and reads the result from the thrown
 * DbError, which shows that captioning also happens on the way from a failed statement to its
 * exception.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbErrorText.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

TEST(DbErrorText, ServerTextsGetChineseCaptions)
{
    struct Case {
        const char *text;
        const char *caption;
    };
    // The wordings come from two kinds of server, so one caption has to be reached from different
    // texts. An empty caption means that the text is not recognised.
    const Case cases[] = {
        {"UNIQUE constraint failed: JBStore.StoreCode", "数据重复，已有相同的记录"},
        {"ERROR:  duplicate key value violates unique constraint \"jbstore_pkey\"", "数据重复，已有相同的记录"},
        {"FOREIGN KEY constraint failed", "数据正被其他资料或单据使用，或所引用的资料不存在"},
        {"ERROR:  update or delete on table \"jbstore\" violates foreign key constraint",
         "数据正被其他资料或单据使用，或所引用的资料不存在"},
        {"NOT NULL constraint failed: JBStore.StoreName", "必须填写的数据为空"},
        {"connection to server at \"10.0.0.9\", port 5432 failed: timeout expired", "无法连接数据库服务器"},
        {"could not connect to server: Connection refused", "无法连接数据库服务器"},
        {"FATAL:  password authentication failed for user \"shop\"", "数据库用户名或密码错误"},
        {"FATAL:  database \"msdb\" does not exist", "数据库不存在或无法打开"},
        {"database is locked", "数据正被其他用户使用，请稍后再试"},
        {"ERROR:  canceling statement due to lock timeout", "数据正被其他用户使用，请稍后再试"},
        {"no such table: JBNothing", "数据库语句错误"},
        {"ERROR:  relation \"jbnothing\" does not exist", "数据库语句错误"},
        {"database or disk is full", "数据库无法写入"},
        {"something nobody expected", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(databaseErrorCaption(text), QString::fromUtf8(c.caption));
        // The server's text is always kept after the caption.
        const QString shown = captionedDatabaseError(text);
        EXPECT_TRUE(shown.endsWith(text));
        // For an empty caption *c.caption is the terminating zero, so the general heading is
        // expected instead.
        EXPECT_TRUE(shown.startsWith(*c.caption ? QString::fromUtf8(c.caption) : QStringLiteral("数据库错误")));
    }
    // Texts that are ours already stay as they are.
    EXPECT_EQ(captionedDatabaseError(QStringLiteral("数据库连接未打开")), QStringLiteral("数据库连接未打开"));
}

TEST(DbErrorText, AFailedStatementCarriesCaptionAndReason)
{
    test::ScratchDatabase db(QStringLiteral("errtext"));
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE Codes (Code VARCHAR(10) NOT NULL PRIMARY KEY)"));
    // This first insert has to succeed, or the same statement in the first case below would not
    // collide with it.
    c.exec(QStringLiteral("INSERT INTO Codes VALUES ('A')"));
    struct Case {
        const char *sql;
        const char *caption;
        const char *serverWords;  // part of either server's own text
    };
    // Captions here are just the beginnings of the full ones. The server words are compared
    // without case, so "nosuchtable" also matches a server that reports NoSuchTable as written.
    const Case cases[] = {
        {"INSERT INTO Codes VALUES ('A')", "数据重复", "nique"},
        {"INSERT INTO Codes VALUES (NULL)", "必须填写的数据为空", "ull"},
        {"SELECT * FROM NoSuchTable", "数据库语句错误", "nosuchtable"},
    };
    // The failures follow each other on one connection, so it must stay usable after a failed
    // statement.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.sql);
        try {
            c.exec(QString::fromLatin1(k.sql));
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.reason().startsWith(QString::fromUtf8(k.caption))) << e.reason().toStdString();
            EXPECT_TRUE(e.reason().contains(QString::fromLatin1(k.serverWords), Qt::CaseInsensitive))
                << e.reason().toStdString();
        }
    }
}
