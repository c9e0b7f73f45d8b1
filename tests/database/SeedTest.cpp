/*
 * Checks what a new account set contains and how the seed loader turns files into rows. The
 * fixture creates the account schema in a scratch database; a test then either runs seedSystemRows
 * and queries the result, or writes a small file and hands it to loadSeedFile. The table list is
 * compared with Schema itself, so a table or foreign key added there is covered by the same loops.
 * The last test needs no database: it holds the order of the seed files against the foreign keys.
 */
#include "database/Schema.h"
#include "database/Seed.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"
#include "tests/common/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::database;

namespace {

class SeedTest : public ::testing::Test
{
protected:
    void SetUp() override { createAccountSchema(c()); }
    Connection &c() { return db.conn(); }
    // Reads the first value of the result as an int, so it serves for a single key as well as for
    // COUNT(*). A null result reads as 0.
    int count(const QString &sql, const QVariantMap &params = {}) { return c().scalar(sql, params).toInt(); }

    // The loader takes its table from the file name up to the first dot, so the name is part of
    // each test. Truncating lets the next case write the same name again. The local QFile is
    // flushed and closed when the function returns, before the caller can load the path.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }

    test::ScratchDatabase db{QStringLiteral("seed")};
    QTemporaryDir dir;
};

} // namespace

TEST_F(SeedTest, NewAccountSetHasItsSystemRows)
{
    seedSystemRows(c());

    // The default operator: an administrator whose password is empty.
    QSqlQuery q = c().exec(QStringLiteral("SELECT UserCode, UserName, SystemFlag, StopFlag, Password "
                                          "FROM JBUser WHERE UserNo = '001'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("system"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("系统管理员"));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toInt(), 0);
    // The column is checked through PasswordHash and not compared as text: the empty password has
    // to match, and the user code must not.
    EXPECT_TRUE(PasswordHash::verify(QString(), q.value(4).toString()));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("system"), q.value(4).toString()));
    q.finish();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBUser")), 1);

    // Every bill kind numbers its bills with a prefix of its own.
    const char *const kinds[] = {
        "JHOrder", "JHReOrder", "CKJHCheck", "JHExpense", "JHPay", "XSOrder", "XSReOrder", "CKXSCheck",
        "XSExpens", "XSReceive", "CKInitStore", "CKMove", "CKOtherInOut", "CKLose", "CKCombine", "CKDepart",
        "CKCheck", "CKWholeCheck", "CKSaveCheck", "CKAdjustPc", "CWExpense", "CWInCome", "CWBank",
        "SCMPlan", "SCManuOrder", "SCTakeMaterial", "SCReturnMaterial", "SCInStoreOrder", "MrpCal",
    };
    for (const char *kind : kinds) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBBill WHERE BillName = :k AND PreNo <> '' "
                                       "AND OrderNo IS NULL AND BillLine IS NULL"),
                        {{"k", QString::fromLatin1(kind)}}), 1) << kind;
    }
    // With one row found for each listed kind, an equal total means that there is no unlisted one:
    // 29 kinds, 29 rows. A kind added to the seed has to be added to the list as well. The next
    // check counts distinct prefixes, so two kinds sharing one would give 28.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBBill")), int(std::size(kinds)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT PreNo) FROM JBBill")), int(std::size(kinds)));
    // The prefixes the arrears and expense reports open bills by.
    for (const auto &[kind, prefix] : {std::pair{"CKXSCheck", "XJ"}, std::pair{"CKJHCheck", "PK"},
                                       std::pair{"JHExpense", "CY"}, std::pair{"CWExpense", "FY"},
                                       std::pair{"XSExpens", "XF"}}) {
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT PreNo FROM JBBill WHERE BillName = :k"),
                             {{"k", QString::fromLatin1(kind)}}).toString(), QString::fromLatin1(prefix)) << kind;
    }

    // Right types: one view right and the action names the windows test.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTSysRight WHERE SysFlag = 1")), 1);
    for (const char *right : {"bAdd", "bEdit", "bDelete", "bPrint", "bExcel", "bCheck", "bRed", "bUnCheck",
                              "bGoods", "bMoney", "bGoodsNMoney", "bCollate", "bDesign"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTSysRight WHERE AsRightName = :r AND SysFlag = 0"),
                        {{"r", QString::fromLatin1(right)}}), 1) << right;
    // Module groups: top groups with four-character codes, each offering the
    // view right.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM XTModuleGroup")), 0);
    // Counts the groups that break the rule, so 0 is a pass; the check above makes sure that there
    // are groups at all. The length function comes from the dialect because databases name it
    // differently.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTModuleGroup WHERE ParentNo <> 0 OR %1 <> 4")
                        .arg(c().dialect().length(QStringLiteral("AutoCode")))), 0);
    // Looks for groups from which no XTGroupRight row leads to the right type with SysFlag 1. The
    // next query goes the other way and looks for group rights whose type number has no row in
    // XTSysRight.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTModuleGroup g WHERE NOT EXISTS (SELECT 1 FROM "
                                   "XTGroupRight r JOIN XTSysRight s ON s.RightTypeNo = r.RightTypeNo "
                                   "WHERE r.GroupNo = g.GroupNo AND s.SysFlag = 1)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTGroupRight r WHERE NOT EXISTS "
                                   "(SELECT 1 FROM XTSysRight s WHERE s.RightTypeNo = r.RightTypeNo)")), 0);

    // The data version of the new account set.
    EXPECT_DOUBLE_EQ(c().scalar(QStringLiteral("SELECT MAX(CurrVersion) FROM XTUpgrade")).toDouble(), 5.0);
    // The constant is text and the column a number, so they are checked apart and have to be
    // changed together.
    EXPECT_EQ(QString::fromLatin1(kInitialDataVersion), QStringLiteral("5.00"));

    // The rebuild's default rows, with their blanks; their account subjects
    // hang under "货币资金" as the settlement-account editor expects.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBAccountDetail WHERE AccSubjectNo = '001' "
                                   "AND AccSubjectName = :n AND SysFlag = 1"), {{"n", QStringLiteral("现金 ")}}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBAccountDetail WHERE AccSubjectNo = '003' "
                                   "AND AccSubjectName = :n"), {{"n", QStringLiteral("零售帐户")}}), 1);
    // The subject table is joined twice, s for the account's own subject and p for its parent, so
    // an account hung directly on the top subject would not be counted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBAccountDetail a JOIN JBAccountObj s ON s.TypeNo = a.TypeNo "
                                   "JOIN JBAccountObj p ON p.TypeNo = s.ParentNo WHERE p.TypeName = :n"),
                    {{"n", QStringLiteral("货币资金")}}), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBExpenseType WHERE ParentNo = '0' AND TypeName = :n"),
                    {{"n", QStringLiteral("收入类 ")}}), 1);
    // One row of till settings and of mobile settings for their dialogs to edit.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM QTSysSet")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MB_SysSet")), 1);
    // No organisation row: the first log-in creates it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBOrgan")), 0);
    // The customer-relations code lists start filled, so that a rebuild that
    // copies them back from the empty books leaves none of them empty.
    for (const char *table : {"JBClientLevel", "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel", "KHBIndustry",
                              "KHBInterviewType", "KHBSourece", "KHBStatus", "KHContactKind", "KHContactMeans"})
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(SeedTest, TableListOrdersCopiesAndRebuilds)
{
    seedSystemRows(c());
    // One row per account-set table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTTables")), c().tables().size());
    for (const QString &t : c().tables())
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTTables WHERE lower(TableName) = lower(:t)"),
                        {{"t", t}}), 1) << t.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTTables WHERE TLevel < -3 OR TLevel > 8")), 0);

    // A rebuild clears from level 8 down and a copy fills from -3 up, so a
    // table must sit above every table it refers to.
    auto levelOf = [&](const QString &table) {
        // A name without a row would read as 0, which is itself a valid level, so the answer only
        // means something for tables that are in the list.
        return c().scalar(QStringLiteral("SELECT TLevel FROM XTTables WHERE TableName = :t"), {{"t", table}}).toInt();
    };
    for (const SchemaTable &t : Schema::instance().tables(SchemaScope::Account)) {
        for (const ForeignKey &fk : t.foreignKeys) {
            // A table that refers to itself cannot lie above itself, so such keys are left out of
            // the ordering.
            if (fk.parentTable != t.name) {
                EXPECT_GT(levelOf(t.name), levelOf(fk.parentTable)) << t.name.toStdString();
            }
        }
    }

    // The two flags tell three groups apart: 0 and 1 for the system tables, 1 and 0 for base data,
    // 0 and 0 for business data.
    struct Case { const char *table; int type; int sysDefault; };
    const Case cases[] = {
        {"XTUpgrade", 0, 1},   // the version rows survive every rebuild and copy
        {"XTSqlData", 0, 1}, {"JBBill", 0, 1}, {"XTReport", 0, 1}, {"XTTables", 0, 1},
        {"JBGoods", 1, 0},     // base data, kept on request
        {"JBUser", 1, 0}, {"JBOrgan", 1, 0}, {"KHBSourece", 1, 0}, {"XTOPRight", 1, 0},
        {"CKJHCheck", 0, 0},   // business data
        {"CKCurrStore", 0, 0}, {"XTUserLog", 0, 0}, {"QTSaleOrder", 0, 0},
    };
    for (const Case &cs : cases) {
        QSqlQuery q = c().exec(QStringLiteral("SELECT TType, SysDefault FROM XTTables WHERE TableName = :t"),
                               {{"t", QString::fromLatin1(cs.table)}});
        ASSERT_TRUE(q.next()) << cs.table;
        EXPECT_EQ(q.value(0).toInt(), cs.type) << cs.table;
        EXPECT_EQ(q.value(1).toInt(), cs.sysDefault) << cs.table;
    }

    // Base data never refers to business data: keeping base data in a
    // rebuild must not leave a row that refers to a cleared one.
    for (const SchemaTable &t : Schema::instance().tables(SchemaScope::Account)) {
        if (t.tableClass != TableClass::Base)
            continue;
        for (const ForeignKey &fk : t.foreignKeys) {
            const SchemaTable *parent = Schema::instance().table(fk.parentTable);
            EXPECT_TRUE(parent->tableClass != TableClass::Business) << t.name.toStdString();
            // Operators may be cleared while other base data is kept.
            EXPECT_TRUE(fk.cascade || parent->name != QLatin1String("JBUser")) << t.name.toStdString();
        }
    }
}

TEST_F(SeedTest, LoaderReadsEscapesNullsAndTypedColumns)
{
    // The doubled backslashes of the C++ text are single ones in the file, so \\t is the escape to
    // be decoded and \t a real column separator. The extra part of the file name does not change
    // the table. The comment, the header and the blank line are not counted, which leaves 3 rows.
    const QString path = writeFile(
        QStringLiteral("XTSqlData.extra.tsv"),
        "# named statements of a test\n"
        "DataNo\tName\tDataSql\tDataType\tClientUseFlag\n"
        "SQLA\tA\\tB\tSELECT *\\nFROM JBGoods WHERE %s\t\t1\n"
        "SQLB\t\\N\tC:\\\\dir\t0\t\n"
        "\n"
        "SQLC\t \t'quoted'\t\\N\t0\r\n");
    EXPECT_EQ(loadSeedFile(c(), path), 3);
    QSqlQuery q = c().exec(QStringLiteral("SELECT DataNo, Name, DataSql, DataType, ClientUseFlag FROM XTSqlData "
                                          "ORDER BY DataNo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("A\tB"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("SELECT *\nFROM JBGoods WHERE %s"));
    EXPECT_FALSE(q.value(3).isNull());                  // empty text stays empty text
    EXPECT_EQ(q.value(3).toString(), QString());
    EXPECT_EQ(q.value(4).toInt(), 1);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());                   // \N
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("C:\\dir"));
    EXPECT_TRUE(q.value(4).isNull());                   // empty number is NULL
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral(" "));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("'quoted'"));
    EXPECT_EQ(q.value(4).toInt(), 0);                   // the carriage return is not part of the value

    // Statement files run batch by batch; identity keys follow the rows.
    const QString sql = writeFile(QStringLiteral("XTReport.sql"),
                                  "INSERT INTO XTReport (ReportNo, ModuleNo, ReportName) VALUES (5, 'm', 'a')\n"
                                  "GO\n"
                                  "INSERT INTO XTReport (ReportNo, ModuleNo, ReportName) VALUES (6, 'm', 'b')\n"
                                  "go\n");
    // The separator is recognised in either case, and the one after the last statement does not
    // start a further batch, so the count is 2.
    EXPECT_EQ(loadSeedFile(c(), sql), 2);
    // Leaves ReportNo to the database, which must go on after the loaded 5 and 6 and give 7
    // instead of colliding with them.
    c().execBatch(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName) VALUES ('m', 'c')"));
    EXPECT_EQ(count(QStringLiteral("SELECT ReportNo FROM XTReport WHERE ReportName = 'c'")), 7);
}

TEST_F(SeedTest, LoaderRefusesBadFilesWithoutLeavingRows)
{
    // The reason must contain the text in mentions. Lines are counted from 1 with the header
    // included, so the second data line is :3:. In the statement file :3: is where the failing
    // batch begins, after the first INSERT and GO; it runs although no GO closes it.
    struct Case { const char *name; QByteArray content; const char *mentions; };
    const Case cases[] = {
        {"XTSqlData.tsv", "DataNo\tName\nA\tone\nB\n", ":3:"},                    // short line
        {"XTSqlData.tsv", "DataNo\tNoSuchColumn\nA\tx\n", "NoSuchColumn"},
        {"XTSqlData.tsv", "DataNo\tName\nA\tx\nA\ty\n", ":3:"},                   // duplicate key
        {"XTSqlData.tsv", "DataNo\tClientUseFlag\nA\tyes\n", "ClientUseFlag"},    // not a number
        {"XTSqlData.tsv", "DataNo\tName\nA\tbad\\q\n", "\\q"},                    // unknown escape
        {"XTSqlData.tsv", "# only a comment\n", "header"},
        {"NoSuchTable.tsv", "A\n1\n", "NoSuchTable"},
        {"XTSqlData.sql", "INSERT INTO XTSqlData (DataNo) VALUES ('A')\nGO\nINSERT INTO Nowhere VALUES (1)\n", ":3:"},
    };
    for (const Case &cs : cases) {
        const QString path = writeFile(QString::fromLatin1(cs.name), cs.content);
        // Stays empty when the load does not throw, and an empty string contains none of the texts
        // looked for, so a file that is accepted fails its case.
        QString reason;
        try {
            loadSeedFile(c(), path);
        } catch (const DbError &e) {
            reason = e.reason();
        }
        EXPECT_TRUE(reason.contains(QString::fromLatin1(cs.mentions))) << cs.name << ": " << reason.toStdString();
        // Rows read before the bad line must be gone too, such as the first A of the duplicate-key
        // file. The next case also relies on the table being empty.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM XTSqlData")), 0) << cs.content.constData();
    }
}

TEST(SeedFiles, LoadReferredTablesFirst)
{
    const QStringList files = seedFiles();
    ASSERT_FALSE(files.isEmpty());
    auto table = [](const QString &path) {
        const QString name = path.section(QLatin1Char('/'), -1);
        return name.left(name.indexOf(QLatin1Char('.')));
    };
    const Schema &schema = Schema::instance();
    for (int i = 0; i < files.size(); ++i) {
        const SchemaTable *t = schema.table(table(files.at(i)));
        ASSERT_NE(t, nullptr) << files.at(i).toStdString();
        // Looks only at files that load later, since a parent among them would be missing when
        // this file's rows go in. A reference of a table to itself within one file passes, because
        // j starts after i.
        for (int j = i + 1; j < files.size(); ++j) {
            for (const ForeignKey &fk : t->foreignKeys)
                EXPECT_NE(fk.parentTable.toLower(), table(files.at(j)).toLower()) << files.at(i).toStdString();
        }
    }
}
