/*
 * Runs SQL script files, a table name lookup and row deletion against scratch databases, and
 * checks the rows left, the return values and the messages recorded. A script case takes one path:
 * the text goes to a temporary file, ExecSQLFile runs it on a scratch connection, and the rows of
 * table T are read back. Scripts therefore have to create T with the columns N and S. A message
 * recorder lives for a whole test, so its list is cleared wherever a later failure is counted on
 * its own.
 */
#include "foundation/admin/AdminRoutines.h"
#include "tests/foundation/AdminTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Returns the path only after the local QFile has closed, so the text is fully on disk before a
// script is run.
QString writeScript(const QTemporaryDir &dir, const QByteArray &text)
{
    // Counts on across all tests, giving script1.sql, script2.sql and so on, so two scripts in one
    // directory never overwrite each other.
    static int n = 0;
    const QString path = dir.filePath(QStringLiteral("script%1.sql").arg(++n));
    QFile f(path);
    // Without the Text flag the bytes are written as given, which keeps LF and CR LF cases
    // distinct on every platform.
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// Texts of T in order of N, whatever order they were inserted in; an empty table gives an empty
// list, but T must exist.
QStringList values(Connection &c)
{
    QStringList out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT S FROM T ORDER BY N"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

TEST(ExecSQLFile, SplitsBatchesAtLinesThatAreExactlyGo)
{
    QTemporaryDir dir;
    test::MessageRecorder messages;
    struct Case
    {
        const char *what;
        QByteArray script;
        QStringList rows;
    };
    // In the blank case neither " GO" nor "GO " ends the batch, so both stay inside the quoted
    // text. The script has LF there but the stored row has CR LF: the lines of a batch are joined
    // again with CR LF.
    const Case cases[] = {
        {"last batch without GO still runs",
         "CREATE TABLE T (N INTEGER, S TEXT)\nGO\nINSERT INTO T VALUES (1, 'a')\nGO\nINSERT INTO T VALUES (2, 'b')\n",
         {"a", "b"}},
        {"GO in any letter case, CR LF line ends",
         "CREATE TABLE T (N INTEGER, S TEXT)\r\ngo\r\nINSERT INTO T VALUES (1, 'a')\r\nGo\r\nINSERT INTO T VALUES (2, 'b')\r\ngO\r\n",
         {"a", "b"}},
        {"a blank before GO makes it plain text",
         "CREATE TABLE T (N INTEGER, S TEXT)\nGO\nINSERT INTO T VALUES (1, 'x\n GO\nGO \ny')\nGO\n",
         {"x\r\n GO\r\nGO \r\ny"}},
        {"empty batches are skipped",
         "GO\nGO\n\nGO\nCREATE TABLE T (N INTEGER, S TEXT)\nGO\n   \nGO\nGO\nINSERT INTO T VALUES (1, 'a')\nGO\nGO\n",
         {"a"}},
        {"':' is plain text, several statements in one batch",
         "CREATE TABLE T (N INTEGER, S TEXT);\nINSERT INTO T VALUES (1, 'a:b :c');\nINSERT INTO T VALUES (2, ':p')\n",
         {"a:b :c", ":p"}},
        {"a batch holding only a comment",
         "-- tables of the step\nGO\nCREATE TABLE T (N INTEGER, S TEXT)\nGO\n/* done\n   here */ -- end\n",
         {}},
        {"Chinese text survives", "CREATE TABLE T (N INTEGER, S TEXT)\nGO\nINSERT INTO T VALUES (1, '帐套升级')\n",
         {"帐套升级"}},
    };
    for (const Case &c : cases) {
        // A new database for each case, since every script creates T itself.
        test::ScratchDatabase db(QStringLiteral("sql"));
        EXPECT_TRUE(ExecSQLFile(db.conn(), writeScript(dir, c.script))) << c.what << ": " << messages.lastText().toStdString();
        EXPECT_EQ(values(db.conn()), c.rows) << c.what;
    }
    // Success is silent: none of the cases above may leave a message.
    EXPECT_TRUE(messages.seen.isEmpty());
}

TEST(ExecSQLFile, StopsAtTheFailingBatchAndKeepsWhatRanBefore)
{
    QTemporaryDir dir;
    test::MessageRecorder messages;
    test::ScratchDatabase db(QStringLiteral("sqlf"));
    // The first batch commits its row, the second fails on the unknown table, and the third is
    // never reached, so only "first" remains.
    const QString script = writeScript(dir, "CREATE TABLE T (N INTEGER, S TEXT);\nINSERT INTO T VALUES (1, 'first')\nGO\n"
                                            "INSERT INTO NoSuchTable VALUES (2)\nGO\n"
                                            "INSERT INTO T VALUES (3, 'third')\n");
    EXPECT_FALSE(ExecSQLFile(db.conn(), script));
    EXPECT_EQ(values(db.conn()), QStringList{"first"});
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(messages.seen.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(messages.seen.last().title.isEmpty());
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("执行SQL脚本文件错误！原因：")));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive))
        << messages.lastText().toStdString();

    // Inside the caller's transaction the script's batches roll back with it.
    {
        // The scope ends without a commit, so row 4 disappears although the script reported
        // success; this holds only while ExecSQLFile leaves the caller's transaction open.
        Transaction tx(db.conn());
        EXPECT_TRUE(ExecSQLFile(db.conn(), writeScript(dir, "INSERT INTO T VALUES (4, 'in tx')\nGO\n")));
    }
    EXPECT_EQ(values(db.conn()), QStringList{"first"});

    messages.seen.clear();
    const QString missing = dir.filePath(QStringLiteral("missing.sql"));
    // A missing file is reported as titled information, unlike the untitled critical message of an
    // SQL error.
    EXPECT_FALSE(ExecSQLFile(db.conn(), missing));
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_EQ(messages.seen.last().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.seen.last().icon, MessageIcon::Information);
    EXPECT_EQ(messages.lastText(), QStringLiteral("文件%1不存在!").arg(missing));
}

TEST(ExecSQLFile, AFailingStatementAnywhereInABatchUndoesTheBatchAndIsNamed)
{
    QTemporaryDir dir;
    test::MessageRecorder messages;
    struct Case
    {
        const char *what;
        QByteArray failingBatch;
        const char *statement; // the failing statement as the message shows it
    };
    // The failures come from NOT NULL, from key 1 already taken by the first batch, and from an
    // unknown table. The text 'x;y' checks that a semicolon inside quotes does not split a
    // statement.
    const Case cases[] = {
        {"first of three", "INSERT INTO T VALUES (2, NULL);\nINSERT INTO T VALUES (3, 'b');\nINSERT INTO T VALUES (4, 'c')\n",
         "INSERT INTO T VALUES (2, NULL)"},
        {"middle of three", "INSERT INTO T VALUES (2, 'a');\nINSERT INTO T VALUES (1, 'dup');\nINSERT INTO T VALUES (4, 'c')\n",
         "INSERT INTO T VALUES (1, 'dup')"},
        {"last, after a semicolon in text",
         "INSERT INTO T VALUES (2, 'x;y');\nINSERT INTO T VALUES (3, 'b');\nUPDATE NoSuchTable SET S = 'z'\n",
         "UPDATE NoSuchTable SET S = 'z'"},
    };
    for (const Case &c : cases) {
        test::ScratchDatabase db(QStringLiteral("sqlb"));
        messages.seen.clear();
        // Each failing batch ends with a line feed, which puts the appended GO on a line of its
        // own.
        const QString script = writeScript(
            dir, "CREATE TABLE T (N INTEGER PRIMARY KEY, S TEXT NOT NULL);\nINSERT INTO T VALUES (1, 'first')\nGO\n"
                     + c.failingBatch + "GO\nINSERT INTO T VALUES (9, 'never')\n");
        EXPECT_FALSE(ExecSQLFile(db.conn(), script)) << c.what;
        // In the middle case row 2 went in before the duplicate key failed, so it must be undone,
        // while row 1 from the earlier batch stays.
        EXPECT_EQ(values(db.conn()), QStringList{"first"}) << c.what;
        ASSERT_EQ(messages.seen.size(), 1) << c.what;
        const QString text = messages.lastText();
        EXPECT_TRUE(text.startsWith(QStringLiteral("执行SQL脚本文件错误！原因："))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.statement))) << c.what << ": " << text.toStdString();
        // Only the failing statement is quoted, not its neighbours.
        EXPECT_FALSE(text.contains(QStringLiteral("VALUES (4,"))) << c.what << ": " << text.toStdString();
    }
}

TEST(GetSQLTableName, TakesTheFirstWordAfterFrom)
{
    struct Case { const char *sql; const char *table; };
    // The name comes back in lower case and ends at a blank, a line break or the end of the text;
    // with no FROM, or nothing after it, the result is empty.
    const Case cases[] = {
        {"select * from JBGoods where GoodsNo = :n", "jbgoods"},
        {"SELECT a, b FROM\r\n   XTSqlData\r\nWHERE 1=1", "xtsqldata"},
        {"Select * From JBClient\nwhere x", "jbclient"},
        {"select * from JBStore", "jbstore"},
        {"select 1", ""},
        {"select x from", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetSQLTableName(QString::fromUtf8(c.sql)), QString::fromUtf8(c.table)) << c.sql;
}

TEST(DeleteTableRows, DeletesMatchingOrAllRows)
{
    test::ScratchDatabase db(QStringLiteral("del"));
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("CREATE TABLE T (N INTEGER, S TEXT); "
                               "INSERT INTO T VALUES (1, 'a'); INSERT INTO T VALUES (2, 'b'); INSERT INTO T VALUES (3, 'c')"));
    // The result is the number of rows deleted: 2 and 3 match, leaving one.
    EXPECT_EQ(DeleteTableRows(c, QStringLiteral("T"), QStringLiteral("N >= 2")), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    // With no condition every remaining row goes, and the table name matches in any letter case.
    EXPECT_EQ(DeleteTableRows(c, QStringLiteral("t")), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    // T exists here, so the throw shows that a name with a second statement attached is refused.
    EXPECT_THROW(DeleteTableRows(c, QStringLiteral("T; DROP TABLE T")), DbError);
    EXPECT_THROW(DeleteTableRows(c, QStringLiteral("NoSuchTable")), DbError);
}
