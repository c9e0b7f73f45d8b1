/*
 * Checks the account-set catalogue and the till's local store by building each in a temporary
 * database and reading back what the server accepts. The first test needs no connection: it
 * compares the shipped script resources with the text generated from the definition. The next two
 * build AccountInfo in a scratch msdb, one by running the shipped script batch by batch, the other
 * straight from the DDL list, then probe its defaults and unique rules. The last one opens an
 * embedded database of its own and checks which tables the till store has.
 */
#include "database/Schema.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::database;

namespace {

// A file that can't be opened gives an empty string, so a missing resource shows up as a mismatch
// in the comparison, and as a missing AccountInfo table after runScript, which then has nothing to
// run.
QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Runs a script the way the script runner does: lines reading "GO" end a batch.
void runScript(Connection &conn, const QString &script)
{
    QStringList batch;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        // The whole line must be GO, in either case and without trimming; a line such as "GO 2"
        // stays part of the batch.
        if (line.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            // Blank batches are skipped, so two GO lines in a row send nothing to the server.
            if (!batch.join(QString()).trimmed().isEmpty())
                conn.execBatch(batch.join(QLatin1Char('\n')));
            batch.clear();
        } else {
            batch << line;
        }
    }
    // The last batch needs no closing GO.
    if (!batch.join(QString()).trimmed().isEmpty())
        conn.execBatch(batch.join(QLatin1Char('\n')));
}

// The flag is passed as a QVariant so that a caller can bind NULL, which an int could not tell
// from 0.
void addAccount(Connection &c, int no, const QString &name, const QString &db, const QVariant &pos)
{
    c.exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, PosFlag) VALUES (:no, :n, :d, :p)"),
           {{"no", no}, {"n", name}, {"d", db}, {"p", pos}});
}

// Only a DbError counts as a refusal; another exception ends the test. When the result is false
// the row has been written, and it counts in later queries.
bool refusedAccount(Connection &c, int no, const QString &name, const QString &db, const QVariant &pos)
{
    try {
        addAccount(c, no, name, db, pos);
        return false;
    } catch (const DbError &) {
        return true;
    }
}

} // namespace

TEST(CatalogueScript, ShippedFilesMatchTheDefinition)
{
    // When the definition changes, set TOLVEX_WRITE_CATALOGUE_SCRIPTS to the
    // source folder database/catalogue to write the scripts anew.
    const QString writeTo = qEnvironmentVariable("TOLVEX_WRITE_CATALOGUE_SCRIPTS");
    for (const ServerKind kind : {ServerKind::Embedded, ServerKind::Postgres}) {
        const Dialect d(kind);
        const QString resource = catalogueScriptResource(d);
        // The file takes the last part of the resource path as its name. The comparison below
        // still reads the resource, not the file just written.
        if (!writeTo.isEmpty()) {
            QFile out(QDir(writeTo).filePath(resource.section(QLatin1Char('/'), -1)));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(catalogueScript(d).toUtf8());
        }
        EXPECT_EQ(readFile(resource), catalogueScript(d)) << resource.toStdString();
        // runScript splits on these lines; without one the whole script would go out as a single
        // batch.
        EXPECT_TRUE(catalogueScript(d).contains(QLatin1String("\nGO\n")));
    }
}

TEST(Catalogue, ScriptCreatesTheCatalogueWithItsDefaults)
{
    test::ScratchDatabase msdb(QStringLiteral("msdb"));
    Connection &c = msdb.conn();
    // Runs the shipped text, not catalogueDdl(), so a script that matches the definition but fails
    // on the server is caught here.
    runScript(c, readFile(catalogueScriptResource(c.dialect())));
    ASSERT_TRUE(c.tableExists(QStringLiteral("AccountInfo")));
    for (const QString &col : {QStringLiteral("AccountNo"), QStringLiteral("SqlPath"), QStringLiteral("USeOA"),
                               QStringLiteral("CPriceX"), QStringLiteral("OrgDptNo"), QStringLiteral("HideFlag")})
        EXPECT_TRUE(c.columns(QStringLiteral("AccountInfo")).contains(col, Qt::CaseInsensitive)) << col.toStdString();

    // A new row written with only its names takes the table's defaults.
    c.execBatch(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, SqlPath) "
                               "VALUES (1, 'Books', 'Books', '/data')"));
    QSqlQuery q = c.exec(QStringLiteral("SELECT VersionFlag, PosFlag, HideFlag, CPriceX, CPriceY, OrderNoLength "
                                        "FROM AccountInfo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 1.0);
    EXPECT_GT(q.value(5).toInt(), 0);
}

TEST(Catalogue, OneTillAccountSetPerServerAndUniqueNames)
{
    test::ScratchDatabase msdb(QStringLiteral("msdb"));
    Connection &c = msdb.conn();
    for (const QString &s : catalogueDdl(c.dialect()))
        c.execBatch(s);

    // A null QVariant that still carries the int type, so PosFlag is bound as NULL. Rows 1 to 3
    // show that 0 may repeat and that NULL is accepted beside it; row 4 is the first to hold 1.
    const QVariant nullFlag{QMetaType(QMetaType::Int)};
    addAccount(c, 1, QStringLiteral("A"), QStringLiteral("DbA"), 0);
    addAccount(c, 2, QStringLiteral("B"), QStringLiteral("DbB"), 0);
    addAccount(c, 3, QStringLiteral("C"), QStringLiteral("DbC"), nullFlag);
    addAccount(c, 4, QStringLiteral("D"), QStringLiteral("DbD"), 1);
    // Number and names are all new here, so only the second PosFlag of 1 can be the reason for the
    // refusal.
    EXPECT_TRUE(refusedAccount(c, 5, QStringLiteral("E"), QStringLiteral("DbE"), 1));
    addAccount(c, 6, QStringLiteral("F"), QStringLiteral("DbF"), 0);
    // Moving the flag: clear it on one row, then set it on another.
    c.execBatch(QStringLiteral("UPDATE AccountInfo SET PosFlag = 0 WHERE AccountNo = 4"));
    c.execBatch(QStringLiteral("UPDATE AccountInfo SET PosFlag = 1 WHERE AccountNo = 6"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT AccountNo FROM AccountInfo WHERE PosFlag = 1")).toInt(), 6);
    bool refused = false;
    try {
        // Row 6 holds the flag now, so the rule must stop an UPDATE as well as an INSERT.
        c.execBatch(QStringLiteral("UPDATE AccountInfo SET PosFlag = 1 WHERE AccountNo = 1"));
    } catch (const DbError &) {
        refused = true;
    }
    EXPECT_TRUE(refused);

    // Account and database names are unique, without regard to case (database
    // names fold to lower case on PostgreSQL); the key is unique too.
    EXPECT_TRUE(refusedAccount(c, 7, QStringLiteral("a"), QStringLiteral("DbG"), 0));
    EXPECT_TRUE(refusedAccount(c, 8, QStringLiteral("H"), QStringLiteral("DBA"), 0));
    EXPECT_TRUE(refusedAccount(c, 1, QStringLiteral("I"), QStringLiteral("DbI"), 0));
    // Rows 1, 2, 3, 4 and 6 remain; the refused inserts left nothing behind.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo")).toInt(), 5);
}

TEST(TillStore, LocalStoreTablesMirrorTheServerWithoutReferences)
{
    // The till's local store is an embedded database whatever server the
    // back office uses.
    QTemporaryDir dir;
    ConnectParams p;
    p.dataFolder = dir.path();
    p.database = QStringLiteral("Velko");
    p.createIfMissing = true;
    // Declared after the temporary folder, so it is destroyed first and the database is closed
    // before its folder is removed.
    Connection c;
    ASSERT_TRUE(c.open(p)) << c.lastError().toStdString();
    const QStringList ddl = tillStoreDdl();
    for (const QString &s : ddl) {
        // The statement text itself is searched, so a reference is reported together with the
        // statement that holds it.
        EXPECT_FALSE(s.contains(QLatin1String("FOREIGN KEY"))) << s.toStdString();
        c.execBatch(s);
    }
    for (const char *t : {"QTBill", "DownLog", "FuncKeySet", "QTHalSaleOrder", "QTHalSaleOrderDetail", "JBGoods",
                          "QTSaleOrder", "QTLayByDetail1", "QTSysSet", "QTAddCardAmount"})
        EXPECT_TRUE(c.tableExists(QString::fromLatin1(t))) << t;
    // The store holds a chosen part of the schema; these tables must not slip into it.
    for (const char *t : {"JHOrder", "JBClient", "XTSqlData", "AccountInfo"})
        EXPECT_FALSE(c.tableExists(QString::fromLatin1(t))) << t;
    // A held bill has the columns of a till sale.
    for (const QString &col : c.columns(QStringLiteral("QTSaleOrder")))
        EXPECT_TRUE(c.columns(QStringLiteral("QTHalSaleOrder")).contains(col, Qt::CaseInsensitive)) << col.toStdString();
    // A sale line may name goods the store has not downloaded yet.
    c.execBatch(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo) VALUES ('S1', 1, 'G9')"));
}
