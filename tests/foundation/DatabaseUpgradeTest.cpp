/*
 * Tests the upgrade of an account set from a package file, from the version decision to the copied
 * books. UpgradeBooks builds a package from one seeded database and applies it to another through
 * UpdateOldAccount, then compares the result code, the messages, the version and whole tables.
 * MajorUpgrade adds a catalogue and a newly created account set. In these tests UpdateOldAccount
 * returns 0 when the upgrade or its check fails, 1 when the log-in goes on with nothing applied,
 * and 2 when the upgrade was applied.
 */
#include "database/Seed.h"
#include "database/UpgradePackage.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/admin/DatabaseUpgrade.h"
#include "foundation/admin/UpgradeBuilder.h"
#include "platform/AppPaths.h"
#include "platform/db/BackupFile.h"
#include "platform/db/DatabaseServer.h"
#include "tests/foundation/AccountSetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tolvex;

namespace upgrade_test {

// One version row of XTUpgrade. An empty script means that this step has nothing to run of that
// kind.
struct Step
{
    int id;
    const char *version;
    QString tableSql;
    QString procSql;
};

// Replaces the version rows of a database.
void setSteps(Connection &c, const QList<Step> &steps)
{
    c.exec(QStringLiteral("DELETE FROM XTUpgrade"));
    // The version must be text that Decimal::parse accepts, as the result is dereferenced at once.
    // The id is also the day in January 2026, so it has to lie between 1 and 31.
    for (const Step &s : steps)
        c.exec(QStringLiteral("INSERT INTO XTUpgrade (UpgradeID, CurrVersion, UpgradeDate, TableSQL, ProceViewSQL, "
                              "Description) VALUES (:id, :v, :d, :t, :p, :x)"),
               {{QStringLiteral("id"), s.id},
                {QStringLiteral("v"), Decimal::parse(QString::fromLatin1(s.version))->toVariant()},
                {QStringLiteral("d"), QDateTime(QDate(2026, 1, s.id), QTime(0, 0))},
                {QStringLiteral("t"), s.tableSql},
                {QStringLiteral("p"), s.procSql},
                {QStringLiteral("x"), QStringLiteral("版本%1").arg(QString::fromLatin1(s.version))}});
}

QString versionOf(Connection &c)
{
    // Two fixed decimals give 5.9 as "5.90", so the tests can compare plain text whatever form the
    // server returns. The highest version counts, not the last row.
    return Decimal::fromVariant(c.scalar(QStringLiteral("SELECT MAX(CurrVersion) FROM XTUpgrade"))).toString(2);
}

// Every row of a table as text, sorted.
QStringList rowsOf(Connection &c, const QString &table, const QString &columns = QStringLiteral("*"))
{
    QStringList out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns, table));
    while (q.next()) {
        // Null gets a text of its own, so a comparison can tell it from an empty string.
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << values.join(QLatin1Char('|'));
    }
    // The query sets no order, so sorting is what makes the rows of two databases comparable.
    out.sort();
    return out;
}

// Opens a package file straight through SQLite to change it by hand.
void tamper(const QString &file, const QStringList &statements)
{
    // Qt keeps connections by name, so a fresh name avoids replacing one already in use.
    const QString name = QStringLiteral("upgrade-tamper-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The database and query objects live in this block so that both are gone before
        // removeDatabase, which expects no open use of the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &sql : statements)
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Two account sets of the test server: the release's books the package is
// built from and the customer's books it is applied to.
class UpgradeBooks : public ::testing::Test
{
protected:
    // Both databases start from the same seed, so any later difference between them comes from a
    // test or from the upgrade.
    UpgradeBooks()
        : source(QStringLiteral("upsrc"), test::Books::Seeded), target(QStringLiteral("uptgt"), test::Books::Seeded)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The customer's books begin at 5.30, and the packages in the tests below are newer or
        // older than that.
        setSteps(target.conn(), {{1, "5.00", {}, {}}, {2, "5.30", {}, {}}});
        // An operator without the system flag, for the case in which the user may not upgrade.
        target.conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                                          "VALUES ('002', 'op2', '张三', 0, 0)"));
    }

    QString buildPackage(const QList<Step> &steps)
    {
        // The steps stay in the source books after the package is written, so a test can compare
        // the upgraded XTUpgrade with the source's.
        setSteps(source.conn(), steps);
        // The name is the same on each call, so a new package replaces the one before.
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Upgrade.dat"));
        database::writeUpgradePackage(source.conn(), file, QStringLiteral("1"));
        return file;
    }

    UpgradeContext context(const QString &package, const QString &user = QStringLiteral("system"))
    {
        UpgradeContext ctx;
        ctx.account = &target.conn();
        ctx.accountDbName = target.name();
        ctx.packageFile = package;
        ctx.userCode = user;
        // Counts the call and returns an empty account set, as when nothing was created. The
        // function captures the fixture and must not outlive it.
        ctx.createAccountSet = [this] {
            ++creations;
            return NewAccountSet{};
        };
        return ctx;
    }

    bool asked() const
    {
        // Looks through all messages since the list was last cleared, so a test that runs several
        // upgrades clears it before each one.
        for (const MessageRequest &m : messages.seen)
            if (m.buttons == MessageButtons::YesNo)
                return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse, so the home and the message
    // recorder are there before the databases and outlast them.
    test::TestHome home;
    test::MessageRecorder messages;
    test::ScratchDatabase source;
    test::ScratchDatabase target;
    QTemporaryDir folder;
    int creations = 0;
};

} // namespace upgrade_test

using upgrade_test::Step;
using upgrade_test::UpgradeBooks;

TEST(UpgradeDecision, WholePartGrowingByOneOrMoreIsAMajorStep)
{
    // The whole parts decide, not the distance: 5.99 to 6.00 is a major step although it grows by
    // 0.01, while 5.00 to 5.99 is minor although it grows by 0.99.
    const struct
    {
        const char *current;
        const char *newest;
        UpgradeStepKind kind;
    } cases[] = {
        {"5.30", "5.90", UpgradeStepKind::Minor},
        {"5.30", "6.10", UpgradeStepKind::Major},   // 6 - 5 = 1
        {"5.99", "6.00", UpgradeStepKind::Major},
        {"5.00", "5.99", UpgradeStepKind::Minor},
        {"5.90", "7.00", UpgradeStepKind::Major},
        {"6.00", "6.01", UpgradeStepKind::Minor},
        {"0.50", "1.00", UpgradeStepKind::Major},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(upgradeStepKind(*Decimal::parse(QString::fromLatin1(c.current)),
                                  *Decimal::parse(QString::fromLatin1(c.newest))),
                  c.kind)
            << c.current << " -> " << c.newest;
    }
}

// What the check after the log-in does, from the books' version, the
// package's steps, the answer and the operator.
TEST_F(UpgradeBooks, CheckAfterLoginDecidesBetweenNothingMinorAndMajor)
{
    const struct
    {
        const char *name;
        QList<Step> package;
        MessageResult answer;
        const char *user;
        int result;
        bool asks;
        const char *versionAfter;
        int creations;       // the major step's creation dialog
        const char *message; // last message shown
    } cases[] = {
        {"nothing newer", {{1, "5.00", {}, {}}, {2, "5.30", {}, {}}}, MessageResult::Yes, "system", 1, false, "5.30", 0, ""},
        {"declined", {{1, "5.30", {}, {}}, {2, "5.90", {}, {}}}, MessageResult::No, "system", 1, true, "5.30", 0, ""},
        {"no administrator", {{1, "5.30", {}, {}}, {2, "5.90", {}, {}}}, MessageResult::Yes, "op2", 1, true, "5.30", 0,
         "对不起，只有系统管理员才可以升级！"},
        {"major, no account set made", {{1, "5.30", {}, {}}, {2, "6.10", {}, {}}}, MessageResult::Yes, "system", 0, true,
         "5.30", 1, "未创建升级帐套！"},
        {"minor", {{1, "5.30", {}, {}}, {2, "5.90", {}, {}}}, MessageResult::Yes, "system", 2, true, "5.90", 0, ""},
        {"two steps, in version order",
         {{1, "5.30", {}, {}},
          {3, "5.50", QStringLiteral("INSERT INTO TStep (A) VALUES (2)"), {}},
          {2, "5.40", QStringLiteral("CREATE TABLE TStep (A INTEGER)\nGO\nINSERT INTO TStep (A) VALUES (1)"), {}}},
         MessageResult::Yes, "system", 2, true, "5.50", 0, ""},
    };
    // In the last case 5.50 is listed before 5.40, but only 5.40's script creates the table that
    // 5.50's writes to. Running them as listed would fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have raised the version, so each one starts again from 5.30.
        upgrade_test::setSteps(target.conn(), {{1, "5.00", {}, {}}, {2, "5.30", {}, {}}});
        messages.seen.clear();
        messages.answer = c.answer;
        creations = 0;
        const QString package = buildPackage(c.package);
        EXPECT_EQ(UpdateOldAccount(context(package, QString::fromLatin1(c.user))), c.result);
        EXPECT_EQ(asked(), c.asks);
        EXPECT_EQ(upgrade_test::versionOf(target.conn()), QString::fromLatin1(c.versionAfter));
        EXPECT_EQ(creations, c.creations);
        // An empty text means that the case makes no claim about the last message.
        if (*c.message)
            EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
    }
    // The last case ran 5.40's script before 5.50's.
    EXPECT_EQ(upgrade_test::rowsOf(target.conn(), QStringLiteral("TStep")), (QStringList{"1", "2"}));
}

TEST_F(UpgradeBooks, MinorStepMakesTheSystemTablesThePackagesAndKeepsTheBooksTemplates)
{
    Connection &s = source.conn();
    Connection &t = target.conn();
    // The release adds a column to a system table (its step's script) and
    // changes system rows and templates.
    const QString addColumn = QStringLiteral("ALTER TABLE XTSqlData ADD COLUMN Remark VARCHAR(50)");
    // The source gets the column directly. The target gets it from the same statement, carried as
    // the script of step 5.40.
    s.execBatch(addColumn);
    // The row fills the new column, so it can only be copied into the target after the script has
    // run there.
    s.exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, DataSql, DataType, Name, Remark) "
                          "VALUES ('upgNew', 'SELECT 1', '基础资料', '新语句', '新列')"));
    s.exec(QStringLiteral("UPDATE XTSqlField SET SqCFieldName = 'changed' WHERE DataNo IN "
                          "(SELECT MIN(DataNo) FROM XTSqlField)"));
    // A row removed from the release has to disappear from the books too, which adding and
    // updating rows alone would not achieve.
    s.exec(QStringLiteral("DELETE FROM XTModule WHERE ModuleId = (SELECT MAX(ModuleId) FROM XTModule)"));
    // A template that only the release has, which the books should receive.
    s.exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault, Report) VALUES "
                          "('frmUpg', '新模板', 1, :r)"), {{QStringLiteral("r"), QByteArray("release-new")}});
    // The books get a template with this module and name as well, but with other content, and
    // theirs is to be kept.
    s.exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault, Report) VALUES "
                          "('frmUpg', '共有', 0, :r)"), {{QStringLiteral("r"), QByteArray("release-shared")}});
    // Changes bill settings in the release so that a copy of this table into the books would be
    // noticed.
    s.exec(QStringLiteral("UPDATE JBBill SET PreNo = 'RL' WHERE 1=1"));
    // The books' own template of the same module and name, and their counters.
    t.exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault, Report) VALUES "
                          "('frmUpg', '共有', 0, :r)"), {{QStringLiteral("r"), QByteArray("books-shared")}});
    const QStringList billsBefore = upgrade_test::rowsOf(t, QStringLiteral("JBBill"));
    // Built after all the changes above, because the package takes the source's tables as they are
    // at this moment.
    const QString package = buildPackage({{1, "5.00", {}, {}}, {2, "5.30", {}, {}}, {3, "5.40", addColumn, {}}});

    EXPECT_EQ(UpdateOldAccount(context(package)), 2) << messages.lastText().toStdString();

    // These tables must match the release row for row. XTUpgrade is among them, so the version
    // history also comes from the package.
    for (const char *table : {"XTFCondition", "XTFConditionE", "XTGroupRight", "XTModule", "XTModuleE", "XTModuleGroup",
                              "XTModuleGroupE", "XTSqlData", "XTSqlDataE", "XTSqlField", "XTSqlFieldE", "XTSysRight",
                              "XTTables", "XTUpgrade"}) {
        EXPECT_EQ(upgrade_test::rowsOf(t, QString::fromLatin1(table)), upgrade_test::rowsOf(s, QString::fromLatin1(table)))
            << table;
    }
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Remark FROM XTSqlData WHERE DataNo = 'upgNew'")).toString(),
              QStringLiteral("新列"));
    const QString reportColumns = QStringLiteral("ModuleNo, ReportName, Report");
    QStringList expected = upgrade_test::rowsOf(s, QStringLiteral("XTReport"), reportColumns);
    // The expected list is the release's templates with the books' content for the shared one.
    // Replacing within the sorted list keeps its order, because module and name come first in each
    // text.
    expected.replaceInStrings(QStringLiteral("release-shared"), QStringLiteral("books-shared"));
    EXPECT_EQ(upgrade_test::rowsOf(t, QStringLiteral("XTReport"), reportColumns), expected);
    // The books' bill settings are as they were before the upgrade.
    EXPECT_EQ(upgrade_test::rowsOf(t, QStringLiteral("JBBill")), billsBefore);
    EXPECT_EQ(upgrade_test::versionOf(t), QStringLiteral("5.40"));
    // Opened again, the books find nothing newer.
    messages.seen.clear();
    // XTUpgrade now holds 5.40, so the same package offers nothing more.
    EXPECT_EQ(UpdateOldAccount(context(package)), 1);
    EXPECT_FALSE(asked());
}

TEST_F(UpgradeBooks, FailingScriptRollsTheWholeStepBack)
{
    // In both cases a table is created before the failing statement, so the rollback has to undo
    // structure as well as rows. The second case fails in the later script, after the whole table
    // script has succeeded.
    const struct
    {
        const char *name;
        QString tableSql;
        QString procSql;
        const char *stepMessage;
    } cases[] = {
        {"structure", QStringLiteral("CREATE TABLE TUpgA (A INTEGER)\nGO\nINSERT INTO NoSuchTable (A) VALUES (1)"), {},
         "升级表结构时发生错误！"},
        {"procedures and views", QStringLiteral("CREATE TABLE TUpgA (A INTEGER)"),
         QStringLiteral("CREATE VIEW VUpgA AS SELECT A FROM TUpgA\nGO\nINSERT INTO NoSuchTable (A) VALUES (1)"),
         "升级存储过程和视图时发生错误！"},
    };
    // System rows and a template that only the release has; finding them in the target would mean
    // that part of the step stayed.
    source.conn().exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, DataSql, DataType, Name) "
                                      "VALUES ('upgNew', 'SELECT 1', '基础资料', '新语句')"));
    source.conn().exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault, Report) VALUES "
                                      "('frmUpg', '新模板', 1, :r)"), {{QStringLiteral("r"), QByteArray("x")}});
    Connection &t = target.conn();
    const QStringList sqlBefore = upgrade_test::rowsOf(t, QStringLiteral("XTSqlData"));
    const QStringList reportsBefore = upgrade_test::rowsOf(t, QStringLiteral("XTReport"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.seen.clear();
        const QString package = buildPackage({{1, "5.30", {}, {}}, {2, "5.90", c.tableSql, c.procSql}});
        EXPECT_EQ(UpdateOldAccount(context(package)), 0);
        // At least three messages: the question, the database's refusal and the step's own
        // message. The last two are read from the end of the list.
        ASSERT_GE(messages.seen.size(), 3);
        // The script runner names the database's refusal, then the step's message.
        EXPECT_TRUE(messages.seen.at(messages.seen.size() - 2).text.contains(QStringLiteral("NoSuchTable")))
            << messages.seen.at(messages.seen.size() - 2).text.toStdString();
        EXPECT_EQ(messages.lastText(), QStringLiteral("升级失败！失败原因：") + QString::fromUtf8(c.stepMessage));
        // The table has to be gone for the next case too, which creates it again under the same
        // name.
        EXPECT_FALSE(t.tableExists(QStringLiteral("TUpgA")));
        EXPECT_FALSE(ObjectExists(t, QString(), QStringLiteral("VUpgA")));
        EXPECT_EQ(upgrade_test::rowsOf(t, QStringLiteral("XTSqlData")), sqlBefore);
        EXPECT_EQ(upgrade_test::rowsOf(t, QStringLiteral("XTReport")), reportsBefore);
        EXPECT_EQ(upgrade_test::versionOf(t), QStringLiteral("5.30"));
    }
}

TEST_F(UpgradeBooks, ChangedOrMalformedPackageIsRefusedBeforeAnyQuestion)
{
    const QList<Step> steps{{1, "5.30", {}, {}}, {2, "5.90", QStringLiteral("CREATE TABLE TUpgB (A INTEGER)"), {}}};
    // Names the server the tests are not running on, so its scripts do not fit here.
    const QString otherServer = test::onPostgres() ? QStringLiteral("embedded") : QStringLiteral("postgres");
    // Each case alters a correctly written package in one respect. The missing table is also
    // struck from the package's own lists of tables and columns, so the file agrees with itself
    // and the checksum alone gives the change away.
    const struct
    {
        const char *name;
        QStringList statements;   // run on the written package
        const char *reason;       // part of the message
    } cases[] = {
        {"a row changed", {QStringLiteral("UPDATE XTSqlData SET DataSql = 'DROP TABLE JBGoods' "
                                          "WHERE rowid = (SELECT MIN(rowid) FROM XTSqlData)")},
         "校验值不符"},
        {"a row removed", {QStringLiteral("DELETE FROM XTModule WHERE rowid = (SELECT MAX(rowid) FROM XTModule)")},
         "行"},
        {"a script changed", {QStringLiteral("UPDATE XTUpgrade SET TableSQL = 'DROP TABLE JBGoods' WHERE UpgradeID = 2")},
         "校验值不符"},
        {"the script server changed",
         {QStringLiteral("UPDATE TolvexBackupInfo SET Value = '%1' WHERE Name = 'ScriptServer'").arg(otherServer)},
         "校验值不符"},
        {"the content digest removed", {QStringLiteral("DELETE FROM TolvexBackupInfo WHERE Name = 'ContentDigest'")},
         "没有内容校验值"},
        {"a table missing",
         {QStringLiteral("DROP TABLE XTSqlFieldE"), QStringLiteral("DELETE FROM TolvexBackupTables WHERE lower(TableName) = 'xtsqlfielde'"),
          QStringLiteral("DELETE FROM TolvexBackupColumns WHERE lower(TableName) = 'xtsqlfielde'")},
         "校验值不符"},
        {"a backup instead of a package",
         {QStringLiteral("UPDATE TolvexBackupInfo SET Value = 'TolvexAccountBackup' WHERE Name = 'Format'")},
         "不是本系统的备份文件"},
    };
    Connection &t = target.conn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.seen.clear();
        // Written anew for each case, because the statements change the file itself.
        const QString package = buildPackage(steps);
        upgrade_test::tamper(package, c.statements);
        EXPECT_EQ(UpdateOldAccount(context(package)), 0);
        EXPECT_FALSE(asked());
        // One message and no question: the refusal comes before the operator is asked anything.
        ASSERT_EQ(messages.seen.size(), 1);
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("升级检查失败！原因：")));
        EXPECT_TRUE(messages.lastText().contains(QString::fromUtf8(c.reason))) << messages.lastText().toStdString();
        EXPECT_FALSE(t.tableExists(QStringLiteral("TUpgB")));
        EXPECT_EQ(upgrade_test::versionOf(t), QStringLiteral("5.30"));
    }

    // Well-formed files whose content cannot be used.
    const struct
    {
        const char *name;
        QList<Step> steps;
        const char *reason;
    } built[] = {
        {"versions not rising with their numbers", {{1, "5.30", {}, {}}, {2, "5.90", {}, {}}, {3, "5.60", {}, {}}},
         "没有大于之前的版本号"},
        {"no version rows", {}, "没有版本记录"},
    };
    for (const auto &c : built) {
        SCOPED_TRACE(c.name);
        messages.seen.clear();
        EXPECT_EQ(UpdateOldAccount(context(buildPackage(c.steps))), 0);
        EXPECT_FALSE(asked());
        EXPECT_TRUE(messages.lastText().contains(QString::fromUtf8(c.reason))) << messages.lastText().toStdString();
    }

    // Scripts written for the other server are not run; a package without
    // scripts in its newer steps serves either server.
    const auto otherServersPackage = [&](const QList<Step> &rows) {
        // Writes the package through BackupFile directly, because that way the script server can
        // be named. The marker and the tables are those of a normal package, so the refusal below
        // is about the server and not about the format.
        upgrade_test::setSteps(source.conn(), rows);
        BackupFile::WriteOptions o;
        o.marker = database::kUpgradePackageMarker;
        o.tables = database::upgradePackageTables();
        o.info << qMakePair(QStringLiteral("ScriptServer"), otherServer);
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Upgrade.dat"));
        BackupFile::write(source.conn(), file, QStringLiteral("1"), o);
        return file;
    };
    messages.seen.clear();
    EXPECT_EQ(UpdateOldAccount(context(otherServersPackage(steps))), 0);
    EXPECT_FALSE(asked());
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("编写"))) << messages.lastText().toStdString();
    EXPECT_FALSE(t.tableExists(QStringLiteral("TUpgB")));
    messages.seen.clear();
    // The newer step 5.35 carries no script, so the named server does not matter and the upgrade
    // goes through.
    EXPECT_EQ(UpdateOldAccount(context(otherServersPackage({{1, "5.30", {}, {}}, {2, "5.35", {}, {}}}))), 2)
        << messages.lastText().toStdString();
    EXPECT_EQ(upgrade_test::versionOf(t), QStringLiteral("5.35"));

    // Books without version rows fail before any question too.
    t.exec(QStringLiteral("DELETE FROM XTUpgrade"));
    messages.seen.clear();
    // The package is in order this time; it is the books that have no version to start from.
    EXPECT_EQ(UpdateOldAccount(context(buildPackage(steps))), 0);
    EXPECT_FALSE(asked());
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("没有版本记录"))) << messages.lastText().toStdString();
}

TEST_F(UpgradeBooks, PackageInAFolderOthersCanWriteIsRefused)
{
    const QString package = buildPackage({{1, "5.30", {}, {}}, {2, "5.90", QStringLiteral("CREATE TABLE TUpgC (A INTEGER)"), {}}});
    // The system calls below take encoded bytes. From here on this name means the path and hides
    // the fixture's directory object, which buildPackage still uses.
    const QByteArray folder = QFile::encodeName(QFileInfo(package).absolutePath());
    const QByteArray file = QFile::encodeName(package);
    // The link lies in a private folder of its own, so a refusal can come only from following it
    // to the real file.
    QTemporaryDir linkFolder;
    ASSERT_TRUE(linkFolder.isValid());
    const QString link = QDir(linkFolder.path()).filePath(QStringLiteral("Upgrade-link.dat"));
    // Writable by the group is writable by others unless the group is the
    // owner's private one.
    struct stat st {};
    ASSERT_EQ(::stat(folder.constData(), &st), 0);
    // Depends on the system the test runs on, so the two group cases take their expected result
    // from here.
    const bool groupIsPrivate = database::isPrivateGroup(st.st_uid, st.st_gid);
    // Modes are octal. 0770 and 0620 let the group write, 0777 and 0602 let everybody. The leading
    // 1 in 01777 is the sticky bit, which restricts deleting and renaming but does not make the
    // folder acceptable. The owner keeps full access to the folder in each case, so the test can
    // still reach the file.
    const struct
    {
        const char *name;
        mode_t folderMode;
        mode_t fileMode;
        bool throughLink;   // the package reached through a link in a private folder
        bool trusted;
    } cases[] = {
        {"private folder and file", 0700, 0600, false, true},
        {"readable by others", 0755, 0644, false, true},
        {"folder writable by the group", 0770, 0600, false, groupIsPrivate},
        {"file writable by the group", 0700, 0620, false, groupIsPrivate},
        {"folder writable by everybody", 0777, 0600, false, false},
        {"sticky folder writable by everybody", 01777, 0600, false, false},
        {"file writable by others", 0700, 0602, false, false},
        {"link to a file in a writable folder", 0777, 0600, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(folder.constData(), c.folderMode), 0);
        ASSERT_EQ(::chmod(file.constData(), c.fileMode), 0);
        // A link cannot be created over an existing name, so the one from an earlier case goes
        // first.
        QFile::remove(link);
        if (c.throughLink)
            ASSERT_TRUE(QFile::link(package, link));
        const QString used = c.throughLink ? link : package;
        // An empty text means the location is accepted; otherwise the text gives the reason.
        EXPECT_EQ(database::untrustedPackageLocation(used).isEmpty(), c.trusted)
            << database::untrustedPackageLocation(used).toStdString();
        // Accepted locations are not upgraded here. That would bring the books to 5.90, and the
        // refused cases after it would find nothing newer and return 1 instead of 0.
        if (!c.trusted) {
            messages.seen.clear();
            EXPECT_EQ(UpdateOldAccount(context(used)), 0);
            EXPECT_FALSE(asked());
            EXPECT_TRUE(messages.lastText().contains(QStringLiteral("其他用户"))) << messages.lastText().toStdString();
            EXPECT_FALSE(target.conn().tableExists(QStringLiteral("TUpgC")));
        }
    }
    QFile::remove(link);
    ::chmod(folder.constData(), 0700);
    // A file that is not there gives a reason too, not an empty text.
    EXPECT_FALSE(database::untrustedPackageLocation(QDir(folder).filePath(QStringLiteral("missing.dat"))).isEmpty());

    // Books as new as the package: nothing is applied, so nothing is checked
    // and the log-in goes on silently wherever the package lies.
    for (const char *version : {"5.30", "5.10"}) {
        SCOPED_TRACE(version);
        // The books are at 5.30, so 5.30 is equal and 5.10 is older; neither leads to a question.
        const QString current = buildPackage({{1, "5.00", {}, {}}, {2, version, {}, {}}});
        // Opened to everybody after the package is written, the same mode that led to a refusal
        // above.
        ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
        messages.seen.clear();
        EXPECT_EQ(UpdateOldAccount(context(current)), 1);
        EXPECT_TRUE(messages.seen.isEmpty()) << messages.lastText().toStdString();
        ::chmod(folder.constData(), 0700);
    }
}

TEST_F(UpgradeBooks, BuilderSavesTheNewVersionAndBuildsAPackageThatOpens)
{
    // The builder writes into the home folder: a private one for this test.
    QTemporaryDir builderHome;
    ASSERT_TRUE(builderHome.isValid());
    // Remembers the home when it is created, so it has to come before setHome. Its destructor
    // restores the home even when an ASSERT leaves the test early, and it runs before the
    // temporary folder is deleted.
    struct HomeBack
    {
        QString previous = AppPaths::home();
        ~HomeBack() { AppPaths::setHome(previous); }
    } homeBack;
    AppPaths::setHome(builderHome.path());
    // A small file serves as the program; its content does not matter, and the build is expected
    // to put it under Pack.
    QFile program(QDir(builderHome.path()).filePath(QStringLiteral("TolvexProgram")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("program");
    program.close();

    Connection &s = source.conn();
    upgrade_test::setSteps(s, {{1, "5.00", {}, {}}, {2, "5.30", {}, {}}});
    const QDir temp(AppPaths::tempFolder());
    ASSERT_TRUE(QDir().mkpath(temp.path()));
    // Writes one of the text files that addStep reads. An ASSERT in here leaves only this
    // function, not the test.
    const auto put = [&](const char *name, const QString &text) {
        QFile f(temp.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    put("Table.txt", QStringLiteral("CREATE TABLE TUpgD (A INTEGER)"));
    put("ProcedureView.txt", QStringLiteral("CREATE VIEW VUpgD AS SELECT A FROM TUpgD"));
    put("Description.txt", QStringLiteral("新增表"));

    // The version dialog's check.
    const struct
    {
        const char *typed;
        const char *message;
    } typed[] = {
        {"", "版本号不能为空！"},   {" ", "版本号不能为空！"},       {"5,4", "版本号请输入数字！"},
        {"abc", "版本号请输入数字！"}, {"5.305", "注意：版本号最多只能用2位小数表示"},
        {"5.3", "本次版本号必须大于上一次版本号！"}, {"5.30", "本次版本号必须大于上一次版本号！"},
        {"5.2", "本次版本号必须大于上一次版本号！"}, {"5.31", ""}, {"6", ""},
    };
    for (const auto &c : typed)
        EXPECT_EQ(UpgradeBuilder::checkVersion(QString::fromUtf8(c.typed), QStringLiteral("5.30")), QString::fromUtf8(c.message))
            << c.typed;

    UpgradeBuilder builder(s, source.name());
    // The program file is set before build needs it, and open comes before lastVersion, which
    // reports the newest stored version.
    builder.setProgramFile(program.fileName());
    builder.open();
    EXPECT_EQ(builder.lastVersion(), QStringLiteral("5.30"));
    // The step is held as a pending change until save writes it to XTUpgrade.
    builder.addStep(*Decimal::parse(QStringLiteral("5.40")), QDate(2026, 12, 17));
    EXPECT_TRUE(builder.hasPendingChanges());
    builder.save();
    EXPECT_FALSE(builder.hasPendingChanges());
    // The new row takes the next number, 3, after 1 and 2. As the rows are sorted as text starting
    // with the number, it comes last; that holds below ten rows. The scripts and the description
    // are the contents of the three text files.
    EXPECT_EQ(upgrade_test::rowsOf(s, QStringLiteral("XTUpgrade"), QStringLiteral("UpgradeID, TableSQL, ProceViewSQL, Description"))
                  .last(),
              QStringLiteral("3|CREATE TABLE TUpgD (A INTEGER)|CREATE VIEW VUpgD AS SELECT A FROM TUpgD|新增表"));

    // Collects the progress texts, the last of which must announce the end. The number passed
    // along is not looked at.
    QStringList shown;
    ASSERT_TRUE(builder.build([&](const QString &text, int) { shown << text; })) << messages.lastText().toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("制作升级程序完成！"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("制作升级程序完成！"));
    for (const char *f : {"Pack/Upgrade.dat", "Pack/Data/Kalb.dat", "Data/Kalb.dat", "Pack/TolvexProgram"})
        EXPECT_TRUE(QFileInfo(AppPaths::file(QString::fromLatin1(f))).isFile()) << f;
    // The template is a backup of the books.
    EXPECT_NO_THROW(BackupFile::verify(AppPaths::file(QStringLiteral("Pack/Data/Kalb.dat"))));

    // The package applies to books at 5.30: the script runs, the version moves.
    messages.seen.clear();
    EXPECT_EQ(UpdateOldAccount(context(UpgradeBuilder::packageFile())), 2) << messages.lastText().toStdString();
    EXPECT_TRUE(target.conn().tableExists(QStringLiteral("TUpgD")));
    EXPECT_EQ(upgrade_test::versionOf(target.conn()), QStringLiteral("5.40"));
    const database::UpgradePackage opened(AppPaths::file(QStringLiteral("Pack/Upgrade.dat")));
    // The package carries the whole history of 5.00, 5.30 and 5.40, not just the new step.
    EXPECT_EQ(opened.steps().size(), 3);
    EXPECT_EQ(opened.scriptServer(), test::serverKind());
}

// ---------------------------------------------------------------------------
// The major step, with a catalogue.

namespace upgrade_test {

// Plays a major step from 5.00 to 6.00. One account set first lends its tables to the package as
// the release and is then set back to act as the customer's old books. The new account set is
// really created when the upgrade asks for it.
class MajorUpgrade : public test::AccountSetFixture
{
protected:
    void SetUp() override
    {
        // The base class sets up first, because the catalogue and makeAccountSet used below belong
        // to it.
        test::AccountSetFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        oldDb = makeAccountSet(QStringLiteral("旧帐套"), QStringLiteral("old"));
        ASSERT_TRUE(old.open(DatabaseServer::databaseParams(test::serverParams(), oldDb))) << old.lastError().toStdString();
        // A row to look for in the new books after the copy.
        old.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('G1', 'g1', '旧商品')"));
        // Gives the old account set chosen values to compare later. MinusStorage is set to 0
        // because it is not carried over, and the new account set is expected to show 1.
        catalogue.exec(QStringLiteral("UPDATE AccountInfo SET StorageCountType = 1, GetBillType = 0, OrderNoLength = 6, "
                                      "OrgDptNo = '0101', MinusStorage = 0 WHERE DBName = :db"),
                       {{QStringLiteral("db"), oldDb}});
        // The release's package: its books are at 6.00.
        upgrade_test::setSteps(old, {{1, "5.00", {}, {}}, {2, "6.00", {}, {}}});
        package = QDir(folder.path()).filePath(QStringLiteral("Upgrade.dat"));
        database::writeUpgradePackage(old, package, QStringLiteral("1"));
        // Back to 5.00 once the package is written, so that the package is newer by a whole
        // version.
        upgrade_test::setSteps(old, {{1, "5.00", {}, {}}});
    }
    void TearDown() override
    {
        // This connection is closed before the base class cleans up, since PostgreSQL does not
        // drop a database that still has a session.
        old.close();
        test::AccountSetFixture::TearDown();
    }

    UpgradeContext context()
    {
        UpgradeContext ctx;
        ctx.account = &old;
        ctx.accountDbName = oldDb;
        ctx.catalogue = &catalogue;
        ctx.packageFile = package;
        ctx.userCode = QString::fromLatin1(database::kAdminUserCode);
        ctx.createAccountSet = [this] {
            // Set only when the upgrade calls this function, so a name that is not empty shows
            // that the creation was reached.
            newDb = track(test::uniqueDatabaseName(QStringLiteral("new")));
            EXPECT_TRUE(CreateAccountSet(catalogue, QStringLiteral("新帐套"), newDb, templateFile(false)));
            return NewAccountSet{QStringLiteral("新帐套"), newDb};
        };
        return ctx;
    }

    QVariantList options(const QString &db)
    {
        QSqlQuery q = catalogue.exec(QStringLiteral("SELECT StorageCountType, GetBillType, OrderNoLength, OrgDptNo, PosFlag "
                                                    "FROM AccountInfo WHERE DBName = :db"),
                                     {{QStringLiteral("db"), db}});
        // Values are turned into text so that they compare equal whatever number type the server
        // returns. The list stays empty when the catalogue has no such row. PosFlag is last, which
        // the tests rely on when they call last().
        QVariantList out;
        if (q.next())
            for (int i = 0; i < 5; ++i)
                out << q.value(i).toString();
        return out;
    }

    QTemporaryDir folder;
    Connection old;
    QString oldDb;
    QString newDb;
    QString package;
};

} // namespace upgrade_test

using upgrade_test::MajorUpgrade;

TEST_F(MajorUpgrade, CopiesTheBooksAndThenCarriesTheCatalogueOptions)
{
    // Read before the upgrade, because the upgrade changes PosFlag in the old row.
    const QVariantList oldOptions = options(oldDb);
    ASSERT_EQ(oldOptions, (QVariantList{"1", "0", "6", "0101", "1"}));

    EXPECT_EQ(UpdateOldAccount(context()), 2) << messages.lastText().toStdString();

    // Compared with the options as they were beforehand, so the new account set has PosFlag 1.
    EXPECT_EQ(options(newDb), oldOptions);
    // The till's flag moved; options not carried stay the new row's.
    EXPECT_EQ(options(oldDb).last(), QStringLiteral("0"));
    // The old row has 0 here, so 1 shows that the option was not copied.
    EXPECT_EQ(catalogue.scalar(QStringLiteral("SELECT MinusStorage FROM AccountInfo WHERE DBName = :db"),
                               {{QStringLiteral("db"), newDb}}).toInt(), 1);
    Connection books;
    ASSERT_TRUE(books.open(DatabaseServer::databaseParams(test::serverParams(), newDb)));
    EXPECT_EQ(books.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = 'G1'")).toString(),
              QStringLiteral("旧商品"));
    books.close();
    // The old books stay as they were.
    EXPECT_EQ(upgrade_test::versionOf(old), QStringLiteral("5.00"));
    // The goods were copied and not moved.
    EXPECT_EQ(old.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE GoodsNo = 'G1'")).toInt(), 1);
}

TEST_F(MajorUpgrade, FailedCopyRemovesTheNewAccountSetAndLeavesTheOptions)
{
    // A table listed for copying that the old books lack makes the copy fail.
    old.exec(QStringLiteral("INSERT INTO XTTables (TableName, TLevel, TType, SysDefault) VALUES ('NoSuchBooks', 2, 0, 0)"));
    // Taken before the attempt, to show afterwards that the catalogue row is untouched.
    const QVariantList oldOptions = options(oldDb);

    EXPECT_EQ(UpdateOldAccount(context()), 0);

    // Makes sure the account set was created at all; otherwise the two checks below would pass
    // without anything having been removed.
    ASSERT_FALSE(newDb.isEmpty());
    EXPECT_FALSE(databaseExists(newDb));
    EXPECT_EQ(catalogueRows(QStringLiteral("AccountName = '新帐套'")), 0);
    // PosFlag is still 1 in the old row, so the options do not move when the copy fails.
    EXPECT_EQ(options(oldDb), oldOptions);
    // Searches all messages, because others may follow the one that gives the reason.
    bool told = false;
    for (const MessageRequest &m : messages.seen)
        told = told || (m.text.startsWith(QStringLiteral("升级失败！失败原因：")) && m.text.contains(QStringLiteral("NoSuchBooks")));
    EXPECT_TRUE(told) << messages.lastText().toStdString();
}
