/*
 * Runs the account set service against a real server, either PostgreSQL or the embedded one, and
 * checks what each operation leaves behind. Every test starts on the fixture's freshly named
 * catalogue with an AccountInfo table, calls the service, and then compares the catalogue rows,
 * the databases on the server, the session or the recorded operator messages. The session, the
 * shipped files folder and the current edition are shared by the whole process. The fixture resets
 * the first two, while a test that switches to the English edition sets Chinese back itself. A
 * database a test makes has to be passed through `track`, or it outlives the test.
 */
#include "shared/Edition.h"
#include "foundation/accounts/AccountSetService.h"
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/IniRoutines.h"
#include "platform/security/PasswordHash.h"
#include "tests/foundation/AccountSetTestSupport.h"
#include "tests/foundation/EnglishRows.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;
using tolvex::test::AccountSetFixture;

namespace {

using AccountSets = AccountSetFixture;

// Builds the expected name from the edition name for 5, the same number the default row is
// expected to carry in versionflag, so the tests follow the edition text instead of repeating it.
QString defaultName()
{
    QString edition;
    GetEditionName(5, edition);
    return edition + QStringLiteral("(默认帐套)");
}

} // namespace

TEST_F(AccountSets, CatalogueIsMadeOnAServerWithoutOneAndKeptAfterwards)
{
    // This row is the marker: the count of 1 further down holds if the catalogue was reused, and
    // would be 0 if connecting or ensuring the table had made it afresh.
    AccountCatalogue(catalogue).insetToAccount(QStringLiteral("甲"), QStringLiteral("BookA"), QString());
    // Closing first means the second connection has to find the catalogue on the server by its
    // name.
    catalogue.close();

    Connection again;
    ASSERT_TRUE(ConnectCatalogue(again, test::serverName(), user(), password()));
    EXPECT_EQ(again.databaseName(), catalogueName);
    // Ensuring the table on a catalogue that already has it must succeed and leave its rows alone.
    ASSERT_TRUE(EnsureCatalogueTable(again));
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountInfo")).toInt(), 1);
    EXPECT_TRUE(messages.seen.isEmpty());
}

TEST_F(AccountSets, UnreachableServerIsReportedWithoutMakingAnything)
{
    Connection conn;
    QString why;
    // The last argument receives the reason. The caller gets false, a closed connection and a text
    // to show, with no exception to catch.
    EXPECT_FALSE(ConnectCatalogue(conn, QStringLiteral("127.0.0.1:1"), QStringLiteral("nobody"), QString(), &why));
    EXPECT_FALSE(conn.isOpen());
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(AccountSets, AServerThatDoesNotAnswerIsTriedOnce)
{
    // A host that takes the connection and then says nothing: each attempt
    // waits the whole time-out, so a second attempt would double the wait.
    QTcpServer silent;
    // No port is given, so the system picks a free one and parallel runs don't collide. The system
    // completes the TCP handshake for a listening socket by itself, so the client connects
    // although nothing here accepts it yet.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const int before = connectTimeoutSeconds();
    // The time-out is a global setting. One second keeps the test short, and the old value goes
    // back straight after the call so that later tests wait as long as before.
    setConnectTimeoutSeconds(1);
    Connection conn;
    QString why;
    EXPECT_FALSE(ConnectCatalogue(conn, QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), user(), password(),
                                  &why));
    setConnectTimeoutSeconds(before);
    EXPECT_FALSE(why.isEmpty());
    int attempts = 0;
    // Attempts made during the call are still queued on the listening socket, so they can be
    // counted afterwards. The wait returns false once 200 ms pass without another connection. The
    // inner loop is needed because one wait may bring in several connections at once.
    while (silent.waitForNewConnection(200)) {
        while (QTcpSocket *s = silent.nextPendingConnection()) {
            ++attempts;
            s->deleteLater();
        }
    }
    EXPECT_EQ(attempts, 1);
}

TEST_F(AccountSets, CatalogueScriptComesFromTheProgramFolderOrTheCompiledInCopy)
{
    // The fixture's SetUp has pointed the shipped files folder at TOLVEX_SHIPPED_DIR, so the
    // lookup is expected to find the script there, under a file name that depends on the kind of
    // server.
    const QString shipped = catalogueScriptFile(catalogue.kind());
    EXPECT_TRUE(shipped.startsWith(QStringLiteral(TOLVEX_SHIPPED_DIR))) << shipped.toStdString();
    EXPECT_TRUE(shipped.endsWith(catalogue.isPostgres() ? QStringLiteral("/account.pg.mis")
                                                        : QStringLiteral("/account.mis")));

    QTemporaryDir empty;
    // An empty folder plays a program folder that lacks the script. The path that comes back then
    // starts with ":/", which is how Qt names a resource compiled into the program.
    setShippedFilesFolder(empty.path());
    const QString fallback = catalogueScriptFile(catalogue.kind());
    EXPECT_TRUE(fallback.startsWith(QStringLiteral(":/"))) << fallback.toStdString();

    // A catalogue without its table gets it from that script.
    catalogue.execBatch(QStringLiteral("DROP TABLE AccountInfo"));
    // The shipped folder is still the empty one here, so the table can be made again without any
    // script file on disk.
    ASSERT_TRUE(EnsureCatalogueTable(catalogue));
    EXPECT_TRUE(catalogue.tableExists(QStringLiteral("AccountInfo")));
}

TEST_F(AccountSets, DefaultAccountSetIsMadeOnceOverTwoStarts)
{
    // Both starts share these counters through the one feedback object. They stand at 1 after the
    // first start, and `begun` still being 1 after the second proves that no progress notice
    // appears when there is nothing to make.
    int begun = 0, ended = 0;
    CreationFeedback feedback;
    feedback.begin = [&](const QString &text) {
        ++begun;
        EXPECT_EQ(text, QStringLiteral("正在创建默认帐套，请销候......"));
    };
    feedback.end = [&] { ++ended; };
    EXPECT_EQ(CreateDemoAccount(catalogue, feedback), DemoAccountOutcome::Created);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);

    // The second start finds the row of this edition.
    catalogue.close();
    // Reconnecting the same object imitates a program restart: what the second start knows comes
    // from the catalogue on the server.
    ASSERT_TRUE(ConnectCatalogue(catalogue, test::serverName(), user(), password()));
    EXPECT_EQ(CreateDemoAccount(catalogue, feedback), DemoAccountOutcome::Present);
    EXPECT_EQ(begun, 1);

    const QList<AccountRow> rows = AccountCatalogue(catalogue).listAccounts();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].AccountNo, 1);
    EXPECT_EQ(rows[0].DBName, defaultDb);
    EXPECT_EQ(rows[0].AccountName, defaultName());
    EXPECT_EQ(rows[0].PosFlag, 1);
    EXPECT_EQ(rows[0].values.value(QStringLiteral("versionflag")).toInt(), 5);
    // The embedded server records the folder of its data files, absolute and with a closing slash.
    // On PostgreSQL the path stays empty.
    EXPECT_EQ(rows[0].SqlPath, catalogue.isPostgres() ? QString() : QDir(test::dataFolder()).absolutePath() + '/');
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.lastText().toStdString();

    // The books are the empty ones, with the administrator and no goods.
    Connection books;
    ConnectParams p = test::serverParams();
    p.database = defaultDb;
    ASSERT_TRUE(books.open(p)) << books.lastError().toStdString();
    // The count covers name and flag together, so an administrator row without SystemFlag = 1
    // would fail as well.
    EXPECT_EQ(books.scalar(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserName = '系统管理员' AND SystemFlag = 1"))
                  .toInt(), 1);
    EXPECT_EQ(books.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods")).toInt(), 0);
}

TEST_F(AccountSets, DefaultAccountSetIsSkippedWhenOneOfItsKindIsThere)
{
    struct Case
    {
        const char *what;
        const char *accountName;  // nullptr: the default account name
        const char *dbName;       // nullptr: the default database name
        int versionFlag;
        DemoAccountOutcome expected;
    };
    // Any one match is enough for Present: version flag 5, the default database name, or the
    // default account name. The second row matches by database name although its flag is 3, and
    // the third by account name. The last row has flag 3 and neither default name, so the default
    // account set is made beside it.
    const Case cases[] = {
        {"another account set of this edition", "一号店", "ShopOne", 5, DemoAccountOutcome::Present},
        {"the default database under another edition", "旧帐套", nullptr, 3, DemoAccountOutcome::Present},
        {"the default name under another edition", nullptr, "OldBooks", 3, DemoAccountOutcome::Present},
        {"only other editions' account sets", "旧帐套", "OldBooks", 3, DemoAccountOutcome::Created},
    };
    for (const Case &c : cases) {
        // Each case starts with no rows and no default database. A database left by a case that
        // ended in Created would make a following creation fail, whatever its row says, so the
        // cases can be reordered freely.
        catalogue.execBatch(QStringLiteral("DELETE FROM AccountInfo"));
        test::dropDatabaseIfExists(defaultDb);
        // PosFlag is left out of the insert, so this row doesn't hold the till's flag. After the
        // last case the new row therefore gets number 7 + 1 = 8 and PosFlag 1.
        catalogue.exec(QStringLiteral("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, VersionFlag) "
                                      "VALUES (7, :name, :db, :ver)"),
                       {{"name", c.accountName ? QString::fromUtf8(c.accountName) : defaultName()},
                        {"db", c.dbName ? QString::fromUtf8(c.dbName) : defaultDb},
                        {"ver", c.versionFlag}});
        EXPECT_EQ(CreateDemoAccount(catalogue), c.expected) << c.what;
        // The database must exist exactly when the outcome is Created, so a Present result that
        // had still restored a template would be caught.
        EXPECT_EQ(databaseExists(defaultDb), c.expected == DemoAccountOutcome::Created) << c.what;
    }
    // The new default row follows the largest number and, the only one with the flag, is the till's.
    EXPECT_EQ(catalogueRows(QStringLiteral("AccountNo = 8 AND PosFlag = 1")), 1);
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.lastText().toStdString();
}

TEST_F(AccountSets, MissingTemplateSkipsTheDefaultAccountSetSilently)
{
    QTemporaryDir empty;
    setShippedFilesFolder(empty.path());
    // Checks the precondition: if the template were still found, the NoTemplate outcome below
    // would not be put to the test.
    ASSERT_FALSE(QFile::exists(templateFile(false)));
    EXPECT_EQ(CreateDemoAccount(catalogue), DemoAccountOutcome::NoTemplate);
    EXPECT_EQ(catalogueRows(), 0);
    EXPECT_FALSE(databaseExists(defaultDb));
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.lastText().toStdString();
}

TEST_F(AccountSets, FailedRestoreLeavesNeitherDatabaseNorRow)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("Kalb.dat"));
    {
        // The inner block closes the file, which flushes it, before the restore reads it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a backup of this system");
    }
    // Tracked although the creation is expected to fail, so that a database left behind by mistake
    // is still dropped at the end.
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("broken")));
    // A failed restore is reported by false and an operator message. A name that is already taken,
    // by contrast, comes back as a DbError, as the next two tests show, so callers have to handle
    // both.
    EXPECT_FALSE(CreateAccountSet(catalogue, QStringLiteral("坏帐套"), db, broken));
    EXPECT_FALSE(databaseExists(db));
    EXPECT_EQ(catalogueRows(), 0);
    ASSERT_FALSE(messages.seen.isEmpty());
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("还原数据库失败！原因："))) << messages.lastText().toStdString();

    // The default account set from a broken template: the same, and the start goes on.
    setShippedFilesFolder(folder.path());
    // The default account set takes its template from Data/Kalb.dat below the shipped folder. With
    // the broken file in that place the outcome is Failed, which tells it apart from the
    // NoTemplate of an empty folder.
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    ASSERT_TRUE(QFile::copy(broken, folder.filePath(QStringLiteral("Data/Kalb.dat"))));
    EXPECT_EQ(CreateDemoAccount(catalogue), DemoAccountOutcome::Failed);
    EXPECT_FALSE(databaseExists(defaultDb));
    EXPECT_EQ(catalogueRows(), 0);
}

TEST_F(AccountSets, FailureAfterTheDatabaseExistsDropsItAgain)
{
    makeAccountSet(QStringLiteral("一号店"));
    ASSERT_EQ(catalogueRows(), 1);
    // The catalogue refuses the row (the name is taken): the restored database goes again.
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("second")));
    // The expected way out is the exception. ADD_FAILURE is reached if the call returns normally,
    // and it lets the checks on the database and the rows run all the same.
    try {
        CreateAccountSet(catalogue, QStringLiteral("一号店"), db, templateFile(false));
        ADD_FAILURE() << "the second row was written";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.reason().isEmpty());
    }
    EXPECT_FALSE(databaseExists(db));
    // The remaining row is that of the first account set, so the cleanup took nothing but the
    // second attempt's work.
    EXPECT_EQ(catalogueRows(), 1);
}

TEST_F(AccountSets, AccountSetIsNeverMadeOverAnExistingDatabase)
{
    // A database of that name that the catalogue does not know, with data of its own.
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("taken")));
    test::createEmptyDatabase(db);
    {
        // The block closes this connection before the creation runs, so the refusal comes from the
        // database being there and not from its being in use.
        Connection c;
        ConnectParams p = test::serverParams();
        p.database = db;
        ASSERT_TRUE(c.open(p));
        c.execBatch(QStringLiteral("CREATE TABLE Mine (x INTEGER)"));
    }
    try {
        CreateAccountSet(catalogue, QStringLiteral("新帐套"), db, templateFile(false));
        ADD_FAILURE() << "created over an existing database";
    } catch (const DbError &e) {
        // The reason has to name the database, so that the operator can see which name is taken.
        EXPECT_TRUE(e.reason().contains(db)) << e.reason().toStdString();
    }
    EXPECT_EQ(catalogueRows(), 0);
    Connection c;
    ConnectParams p = test::serverParams();
    p.database = db;
    ASSERT_TRUE(c.open(p));
    // Mine still being there shows that the foreign database was neither dropped by the cleanup
    // nor replaced, and the absence of JBUser shows that no template was restored into it.
    EXPECT_TRUE(c.tableExists(QStringLiteral("Mine")));
    EXPECT_FALSE(c.tableExists(QStringLiteral("JBUser")));

    // Neither the catalogue itself nor the default account set's leftover database.
    EXPECT_THROW(CreateAccountSet(catalogue, QStringLiteral("目录"), catalogueName, templateFile(false)), DbError);
    // A database with the default name but no row passes the Present check, which looks at rows,
    // and is stopped at creation. The demo routine turns that into Failed plus a message instead
    // of letting the exception stop the program's start.
    test::createEmptyDatabase(defaultDb);
    EXPECT_EQ(CreateDemoAccount(catalogue), DemoAccountOutcome::Failed);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("创建默认帐套！原因："))) << messages.lastText().toStdString();
    EXPECT_EQ(catalogueRows(), 0);
}

TEST_F(AccountSets, FirstAccountSetIsTheTillsAndLaterOnesAreNot)
{
    makeAccountSet(QStringLiteral("一号店"));
    makeAccountSet(QStringLiteral("二号店"));
    const QList<AccountRow> rows = AccountCatalogue(catalogue).listAccounts();
    ASSERT_EQ(rows.size(), 2);
    // The first account set meets an empty catalogue and gets the till's flag. The second finds
    // the flag taken and gets 0, with the next number.
    EXPECT_EQ(rows[0].PosFlag, 1);
    EXPECT_EQ(rows[1].PosFlag, 0);
    EXPECT_EQ(rows[1].AccountNo, rows[0].AccountNo + 1);
}

TEST_F(AccountSets, BooksFromTheDemonstrationTemplateAreMarkedAsDemonstrationBooks)
{
    const QString plain = makeAccountSet(QStringLiteral("正式帐套"));
    const QString demo = track(test::uniqueDatabaseName(QStringLiteral("demo")));
    // templateFile(true) names the demonstration template. No flag is passed to the creation, so
    // the mark has to follow from the template used.
    ASSERT_TRUE(CreateAccountSet(catalogue, QStringLiteral("演示帐套"), demo, templateFile(true)));
    const auto flag = [this](const QString &db) {
        // COALESCE makes an unset flag count as 0, so the plain books pass whether their column
        // holds 0 or NULL.
        return catalogue.scalar(QStringLiteral("SELECT COALESCE(DemoFlag,0) FROM AccountInfo WHERE DBName = :d"),
                                {{QStringLiteral("d"), db}})
            .toInt();
    };
    EXPECT_EQ(flag(plain), 0);
    EXPECT_EQ(flag(demo), 1);
}

TEST_F(AccountSets, EnglishEditionLeavesTheTillsFlagToTheOptions)
{
    // The edition matters while the account set is created, so it is switched around that one call
    // and put back before the check.
    setCurrentEdition(Edition::English);
    makeAccountSet(QStringLiteral("Shop"));
    setCurrentEdition(Edition::Chinese);
    EXPECT_EQ(catalogueRows(QStringLiteral("PosFlag = 1")), 0);
}

// The English edition's new books carry its own names over the template's
// rows; the metadata of both editions is there, and each edition reads its own.
TEST_F(AccountSets, EnglishEditionBooksAreEnglishAndEachEditionReadsItsMetadata)
{
    setCurrentEdition(Edition::English);
    const QString db = makeAccountSet(QStringLiteral("Shop"));
    // The books were made under English and are first read under Chinese, which shows that the
    // reader's edition decides and not the one they were made in.
    setCurrentEdition(Edition::Chinese);
    Connection books;
    ConnectParams p = test::serverParams();
    p.database = db;
    ASSERT_TRUE(books.open(p)) << books.lastError().toStdString();
    test::expectEnglishDefaultRows(books);
    EXPECT_EQ(test::firstColumn(books, "SELECT ReportName FROM XTReport WHERE ModuleNo = 'frmUserInfo'"),
              QStringList{QStringLiteral("Operators")});

    // A statement whose shown literals differ, and a column caption.
    const QString key = QStringLiteral("SQLQryCKTotal");
    const QString chinese = books.scalar(QStringLiteral("SELECT DataSql FROM XTSqlData WHERE DataNo = :k"),
                                         {{QStringLiteral("k"), key}}).toString();
    const QString english = books.scalar(QStringLiteral("SELECT DataSql FROM XTSqlDataE WHERE DataNo = :k"),
                                         {{QStringLiteral("k"), key}}).toString();
    // If both statements were equal, the comparisons below could not tell which table was read, so
    // the test stops here.
    ASSERT_NE(chinese, english);
    EXPECT_EQ(GetModuleSQL(books, key), chinese);
    EXPECT_EQ(OpenModuleFields(books, QStringLiteral("SQLUser")).value(1).sqCFieldName, QStringLiteral("操作员编号"));
    setCurrentEdition(Edition::English);
    // The same open connection now yields the text from XTSqlDataE. The edition is looked up at
    // each call, with no need to reopen the books.
    EXPECT_EQ(GetModuleSQL(books, key), english);
    EXPECT_EQ(OpenModuleFields(books, QStringLiteral("SQLUser")).value(1).sqCFieldName, QStringLiteral("Operator Code"));
    setCurrentEdition(Edition::Chinese);
}

TEST_F(AccountSets, AccountSetInUseIsKeptWhenDeleted)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    // The number is read now because the deletion needs it together with the database name.
    const int no = AccountCatalogue(catalogue).accountByDBName(db).AccountNo;
    {
        // Another program works on the books.
        Connection other;
        ConnectParams p = test::serverParams();
        p.database = db;
        ASSERT_TRUE(other.open(p));
        other.scalar(QStringLiteral("SELECT COUNT(*) FROM JBUser"));
        // The refusal must come before anything is removed: both the database and its row are
        // still there afterwards.
        EXPECT_THROW(DeleteAccountSet(catalogue, no, db), DbError);
        EXPECT_TRUE(databaseExists(db));
        EXPECT_EQ(catalogueRows(), 1);
    }
    // The other connection went out of scope with the block, so the same call with the same
    // arguments now goes through.
    DeleteAccountSet(catalogue, no, db);
    EXPECT_FALSE(databaseExists(db));
    EXPECT_EQ(catalogueRows(), 0);
}

TEST_F(AccountSets, RowWhoseDatabaseIsGoneCanBeDeleted)
{
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    // Dropping the database directly leaves its row orphaned. The deletion has to accept the
    // missing database, or such a row could not be removed.
    test::dropDatabaseIfExists(db);
    DeleteAccountSet(catalogue, AccountCatalogue(catalogue).accountByDBName(db).AccountNo, db);
    EXPECT_EQ(catalogueRows(), 0);
    // The catalogue's own database is refused as a target even though the call names it outright.
    EXPECT_THROW(DeleteAccountSet(catalogue, 1, catalogueName), DbError);
}

TEST_F(AccountSets, SavedOptionsReachTheSessionOnlyForTheOpenAccountSet)
{
    const QString open = makeAccountSet(QStringLiteral("一号店"));
    const QString other = makeAccountSet(QStringLiteral("二号店"));
    AccountCatalogue cat(catalogue);
    const AccountRow openRow = cat.accountByDBName(open);
    openAsProgram(open);
    GetAccountSet(openRow);
    // The options below set this value to 2, so it has to start from something else for the later
    // checks to prove anything.
    ASSERT_EQ(session().intStorageCountType, 0);
    // Set to false because the options carry USeOA 1: if saving copied it into the session, the
    // last check would see true.
    session().blnUseOA = false;

    const QVariantMap options{{"StorageCountType", 2}, {"GetBillType", 0}, {"OrderNoLength", 6},
                              {"MinusStorage", 0}, {"USeOA", 1}, {"SGetPriceType", 3}, {"CPriceY", 1.25}};
    // This account set is not the open one: the values go into its row and the session keeps its
    // own. They are read back under lower-case column names.
    SaveAccountOptions(catalogue, cat.accountByDBName(other).AccountNo, options);
    EXPECT_EQ(session().intStorageCountType, 0);
    EXPECT_EQ(session().strCurDBName, open);
    const AccountRow saved = cat.accountByDBName(other);
    EXPECT_EQ(saved.values.value("storagecounttype").toInt(), 2);
    EXPECT_DOUBLE_EQ(saved.values.value("cpricey").toDouble(), 1.25);

    // The same options for the open account set are written and also copied into the session at
    // once.
    SaveAccountOptions(catalogue, openRow.AccountNo, options);
    EXPECT_EQ(session().intStorageCountType, 2);
    EXPECT_EQ(session().intGetBillType, 0);
    EXPECT_EQ(session().intOrderNoLength, 6);
    EXPECT_FALSE(session().blnMinusStorage);
    EXPECT_EQ(session().intSGetPriceType, 3);
    // The use of operator messages keeps its log-in value until the next log-in.
    EXPECT_FALSE(session().blnUseOA);
}

TEST_F(AccountSets, OptionsNeedAnAdministratorOnceAnAccountSetIsOpen)
{
    EXPECT_TRUE(MayEditAccountOptions());  // nothing open yet
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    openAsProgram(db);
    Connection &books = TDMFM::instance().PADOConnetion1();
    // Adds an ordinary user with SystemFlag 0 beside the administrator that the template brings,
    // so both answers can be checked on the same books.
    books.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag, StopFlag) "
                              "VALUES ('002', 'clerk', '张三', :p, 0, 0)"),
               {{"p", PasswordHash::hash(QString(), 1000)}});
    // openAsProgram hands over the connection but doesn't set the session's database name, so the
    // test fills it in as part of the logged-in state.
    session().strCurDBName = db;
    // The right must depend on the user's record and come out the same in both editions.
    for (const Edition edition : {Edition::Chinese, Edition::English}) {
        setCurrentEdition(edition);
        session().strUserCode = QStringLiteral("system");
        EXPECT_TRUE(MayEditAccountOptions());
        session().strUserCode = QStringLiteral("clerk");
        EXPECT_FALSE(MayEditAccountOptions());
    }
    setCurrentEdition(Edition::Chinese);
}

TEST_F(AccountSets, DatabaseFileIsAdoptedOnTheEmbeddedServerOnly)
{
    // PostgreSQL has no database file to adopt: the search finds nothing, and attaching returns
    // false instead of throwing.
    if (catalogue.isPostgres()) {
        EXPECT_TRUE(attachableDatabaseFile(catalogue).isEmpty());
        EXPECT_FALSE(AttachDataBase(catalogue, QStringLiteral("/nonexistent.db"), QStringLiteral("Any")));
        return;
    }
    EXPECT_TRUE(attachableDatabaseFile(catalogue).isEmpty()) << attachableDatabaseFile(catalogue).toStdString();
    const QString source = makeAccountSet(QStringLiteral("源"), QStringLiteral("src"));
    EXPECT_TRUE(attachableDatabaseFile(catalogue).isEmpty());  // known to the catalogue
    // A file left in the data folder that no row names.
    const QString shipped = track(test::uniqueDatabaseName(QStringLiteral("shipped")));
    // Copying the file of a working account set gives a valid database that the catalogue doesn't
    // know, which is what the search looks for.
    ASSERT_TRUE(QFile::copy(Connection::embeddedFile(test::dataFolder(), source),
                            Connection::embeddedFile(test::dataFolder(), shipped)));
    const QString file = attachableDatabaseFile(catalogue);
    EXPECT_EQ(file, Connection::embeddedFile(test::dataFolder(), shipped));

    const QString adopted = track(test::uniqueDatabaseName(QStringLiteral("adopted")));
    // The template path is empty and the file goes in as the last argument, which selects adoption
    // instead of a restore. The new database has its own name, so the adopted file is copied and
    // not moved.
    ASSERT_TRUE(CreateAccountSet(catalogue, QStringLiteral("附加帐套"), adopted, QString(), file));
    EXPECT_TRUE(databaseExists(adopted));
    EXPECT_EQ(catalogueRows(QStringLiteral("DBName = '") + adopted + "'"), 1);
    EXPECT_TRUE(QFile::exists(file));  // the source file stays
}

// The empty books carry every table of an account set.
TEST_F(AccountSets, EmptyBooksHoldEveryAccountSetTable)
{
    const char *const tables[] = {
        "AA", "CKAdjustPc", "CKAdjustPcDetail", "CKCheck", "CKCheckDetail", "CKCombine", "CKCombineDetail",
        "CKCurrStore", "CKDepart", "CKDepartDetail", "CKInitStore", "CKInitStoreDetail", "CKJHCheck",
        "CKJHCheckDetail", "CKLose", "CKLoseDetail", "CKMove", "CKMoveDetail", "CKOtherInOut", "CKOtherInOutDetail",
        "CKSaveCheck", "CKSaveCheckDetail", "CKWholeCheck", "CKWholeCheckDetail", "CKXSCheck", "CKXSCheckDetail",
        "CWBank", "CWBankDetail", "CWExpense", "CWExpenseDetail", "CWInCome", "CWInComeDetail",
        "FZAffiche", "FZMemory", "FZOAInfo",
        "JBAccountDetail", "JBAccountObj", "JBBank", "JBBill", "JBBrand", "JBClient", "JBClientLevel",
        "JBClientType", "JBDepartMent", "JBEmployee", "JBExpense", "JBExpenseType", "JBGoods", "JBGoodsBarCode",
        "JBGoodsCombine", "JBGoodsType", "JBOrgan", "JBSTInOutType", "JBStore", "JBSupplier", "JBSupplierType",
        "JBUser",
        "JHExpense", "JHExpenseDetail", "JHOrder", "JHOrderDetail", "JHPay", "JHPayDetail", "JHReOrder",
        "JHReOrderDetail",
        "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel", "KHBIndustry", "KHBInterviewType", "KHBSourece",
        "KHBStatus", "KHCompact", "KHContact", "KHContactKind", "KHContactMan", "KHContactMeans", "KHInterview",
        "KHOPChange", "KHSaleChance", "KHSaleChanceDetail", "KHServer", "KHStop",
        "MB_SysSet",
        "QTAddCardAmount", "QTCardDiscount", "QTCards", "QTCashier", "QTCashierRight", "QTLayBy", "QTLayByDetail1",
        "QTOnOverOrder", "QTSaleOrder", "QTSaleOrderDetail", "QTShop", "QTShopTem", "QTSysSet", "QTVoucher",
        "SCInStoreOrder", "SCInStoreOrderDetail", "SCMPlan", "SCManuOrder", "SCManuOrderDetail", "SCMrp",
        "SCMrpDetail", "SCMrpOrder_Temp", "SCMrpPlanBala", "SCReturnMaterial", "SCReturnMaterialDetail",
        "SCTakeMaterial", "SCTakeMaterialDetail",
        "XSExpense", "XSExpenseDetail", "XSOrder", "XSOrderDetail", "XSReOrder", "XSReOrderDetail", "XSReceive",
        "XSReceiveDetail",
        "XTFCondition", "XTFConditionE", "XTFilterTemp", "XTGroupRight", "XTModule", "XTModuleE", "XTModuleGroup",
        "XTModuleGroupE", "XTOPRight", "XTReport", "XTSetField", "XTSqlData", "XTSqlDataE", "XTSqlField",
        "XTSqlFieldE", "XTSysRight", "XTTables", "XTUpgrade", "XTUserLog",
    };
    const QString db = makeAccountSet(QStringLiteral("一号店"));
    Connection books;
    ConnectParams p = test::serverParams();
    p.database = db;
    ASSERT_TRUE(books.open(p));
    QStringList present;
    // Names are compared in lower case on both sides, because PostgreSQL folds unquoted table
    // names to lower case.
    for (const QString &t : books.tables())
        present << t.toLower();
    for (const char *t : tables)
        EXPECT_TRUE(present.contains(QString::fromLatin1(t).toLower())) << t;
    // The till's own store and the catalogue stay out of the books.
    for (const char *t : {"AccountInfo", "DownLog", "FuncKeySet", "QTBill", "QTHalSaleOrder"})
        EXPECT_FALSE(present.contains(QString::fromLatin1(t).toLower())) << t;
}

TEST_F(AccountSets, DemonstrationBooksCarryTheirData)
{
    const QString db = track(test::uniqueDatabaseName(QStringLiteral("demo")));
    ASSERT_TRUE(CreateAccountSet(catalogue, QStringLiteral("演示帐套"), db, templateFile(true)));
    Connection books;
    ConnectParams p = test::serverParams();
    p.database = db;
    ASSERT_TRUE(books.open(p));
    // Goods are what set these books apart from the empty ones, where the same count is 0.
    EXPECT_GT(books.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods")).toInt(), 0);
    EXPECT_EQ(books.scalar(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE SystemFlag = 1")).toInt(), 1);
}
