/*
 * Runs the program's start, IniMain, against a real database and plays the user's part in its
 * dialogs. The Startup fixture gives each test its own home folder, ConfigServer.ini and database
 * names, then the tests queue dialog steps in a ModalScript before calling IniMain, because that
 * call does not return while a dialog is open. Message boxes are collected in said and opened
 * addresses in opened, so a test can check what the user would have met. TDMFM and the session are
 * shared by the whole process, which is why the fixtures close and reset them. The LayBy fixture
 * at the end needs no start and works on a small hand-made account set.
 */
#include "database/Schema.h"
#include "foundation/session/ConfigServer.h"
#include "foundation/session/Session.h"
#include "foundation/session/Startup.h"
#include "foundation/session/TDMFM.h"
#include "foundation/accounts/AccountSetService.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/accounts/ui/TfrmUseAccount.h"
#include "platform/AppPaths.h"
#include "platform/settings/IniFile.h"
#include "tests/common/TestDb.h"
#include "tests/foundation/AccountSetTestSupport.h"
#include "tests/foundation/ModalScript.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tolvex;
using tolvex::test::clickButton;
using tolvex::test::ModalScript;

namespace {

// A program home of its own (empty data folder) with a ConfigServer.ini that
// names the test server and a catalogue database private to the test.
class Startup : public ::testing::Test
{
protected:
    // The order matters: the home folder must be set before writeServer, since the default path of
    // ConfigServer.ini lies in it. The old home is remembered first so that TearDown can put it
    // back.
    void SetUp() override
    {
        previousHome = AppPaths::home();
        AppPaths::setHome(home.path());
        session() = Session{};
        setAccountSchemaBuilder(database::createAccountSchema);
        setShippedFilesFolder(QStringLiteral(TOLVEX_SHIPPED_DIR));
        // Unique names keep runs that share one server from seeing or dropping each other's
        // catalogue and account set.
        catalogueName = test::uniqueDatabaseName(QStringLiteral("msdb"));
        defaultDb = test::uniqueDatabaseName(QStringLiteral("VeDe"));
        setDefaultAccountDBName(defaultDb);
        writeServer(test::serverName());
        settings.catalogueDatabase = catalogueName;
        // Long enough for the polling in watchSplash to catch the splash, and much shorter than
        // the default of 2000 milliseconds.
        settings.splashMilliseconds = 200;
        // Records the address instead of starting a browser, and reports success to the caller.
        hooks.openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
    }

    // The main window goes first because it works on the connections that closeAll then ends; the
    // databases are handed over for dropping after that, when TDMFM no longer holds them open.
    // Without PostgreSQL the databases are files under the temporary home and vanish with it.
    void TearDown() override
    {
        main.reset();
        TDMFM::instance().closeAll();
        session().reset();  // the Chinese edition again, after the English one's test
        if (test::onPostgres()) {
            test::dropAfterwards(defaultDb);
            test::dropAfterwards(catalogueName);
        }
        // These settings are process-wide, so they are emptied for later tests. For the catalogue
        // an empty name means the built-in "MSDB".
        setCatalogueDatabaseName({});
        setDefaultAccountDBName({});
        setShippedFilesFolder({});
        AppPaths::setHome(previousHome);
    }

    // Writes the login into the section of the Chinese edition. Tests call it again with another
    // address to make the server unreachable.
    void writeServer(const QString &server)
    {
        ConfigServer(ConfigServer::defaultPath(), Edition::Chinese)
            .writeServerLogin(server, test::serverParams().user, test::serverParams().password);
    }

    // Assigning to main destroys the window of an earlier start, so a reference from a previous
    // call must not be used afterwards. The hooks are read, changed and set back as a whole, which
    // keeps the other ones; quitProgram becomes a no-op because ending the program would end the
    // test process.
    TfrmMain &makeMain()
    {
        main = std::make_unique<TfrmMain>();
        TfrmMainHooks h = main->hooks();
        h.quitProgram = [](int) {};
        main->setHooks(h);
        return *main;
    }

    // Starts the program, answers the account-set list with Cancel and gives
    // the number of account sets it listed (-1: the list never showed).
    int startAndCancelTheList()
    {
        TfrmMain &m = makeMain();
        int listed = -1;
        ModalScript script;
        // The step runs while IniMain is blocked inside the dialog, so it has to be queued
        // beforehand. It reads the row count before it clicks, as Cancel closes the list.
        script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
            listed = w->findChild<QTableWidget *>(QStringLiteral("dbgAccount"))->rowCount();
            clickButton(w, "suibtCancel");
        });
        // Cancelling ends the start without an error: IniMain gives false and the main window
        // stays hidden.
        EXPECT_FALSE(IniMain(m, settings, hooks));
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(m.isVisible());
        return listed;
    }

    // Watches the splash while the start runs.
    void watchSplash(ModalScript &script)
    {
        // The splash is gone by the time IniMain returns, so its appearance has to be noted while
        // the script polls. The flag is only ever set here; a test that starts more than once
        // clears it itself.
        script.onPoll = [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmSplash") && w->isVisible())
                    splashSeen = true;
        };
    }

    static bool splashVisible()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSplash") && w->isVisible())
                return true;
        return false;
    }

    // Destroyed with the fixture object, after TearDown, and the folder with all its files goes
    // with it.
    QTemporaryDir home;
    QString previousHome;
    QString catalogueName;
    QString defaultDb;
    StartupSettings settings;
    StartupHooks hooks;
    QList<QUrl> opened;
    bool splashSeen = false;
    std::unique_ptr<TfrmMain> main;
    test::ScriptedMessages said;
};

} // namespace

// A first start on an empty home: the default account set is created, listed, chosen with Return,
// and entered by the administrator. The two script steps wait for the same dialog, once on its
// list page (1) and once on its log-in page (2).
TEST_F(Startup, FromTheSplashThroughTheLogInToTheMainWindow)
{
    TfrmMain &m = makeMain();
    ModalScript script;
    watchSplash(script);
    script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
        auto *dialog = static_cast<TfrmUseAccount *>(w);
        EXPECT_EQ(dialog->pageIndex(), 1);
        // The splash must be hidden before the dialog shows, otherwise it could cover the list.
        EXPECT_FALSE(splashVisible());
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("dbgAccount"));
        // An assertion rather than an expectation, because the next lines dereference the cells of
        // row 0.
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 1)->text(), defaultAccountName());
        EXPECT_EQ(grid->item(0, 2)->text(), defaultDb);
        // Return in the grid chooses the current row and moves on to the log-in page, where the
        // second step takes over.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
        auto *dialog = static_cast<TfrmUseAccount *>(w);
        EXPECT_EQ(dialog->pageIndex(), 2);
        EXPECT_EQ(w->findChild<QComboBox *>(QStringLiteral("suicmbName"))->currentText(), QStringLiteral("系统管理员"));
        // The password field is left as it is: the administrator of a freshly created account set
        // logs in with an empty password.
        QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("suidbPassWord")), Qt::Key_Return);
    });
    ASSERT_TRUE(IniMain(m, settings, hooks)) << said.texts().join('|').toStdString();
    // A step still pending would mean that a dialog did not appear, and the checks inside it would
    // have been skipped without notice.
    EXPECT_TRUE(script.finished()) << script.pending().join(',').toStdString();
    EXPECT_TRUE(splashSeen);
    EXPECT_FALSE(splashVisible());
    EXPECT_TRUE(said.seen.isEmpty()) << said.texts().join('|').toStdString();
    EXPECT_TRUE(opened.isEmpty());

    EXPECT_EQ(session().strConfigFile, QDir(home.path()).filePath(QStringLiteral("ConfigServer.ini")));
    EXPECT_FALSE(session().blnIsWinXP);
    EXPECT_EQ(session().strCurAccountName, defaultAccountName());
    EXPECT_EQ(session().strUserName, QStringLiteral("系统管理员"));
    // Two connections are open after a log-in: the catalogue, which lists the account sets, and
    // the one to the books of the chosen set.
    EXPECT_EQ(TDMFM::instance().catalogue().databaseName(), catalogueName);
    Connection &books = TDMFM::instance().PADOConnetion1();
    ASSERT_TRUE(books.isOpen());
    EXPECT_EQ(books.databaseName(), defaultDb);

    m.show();
    m.FormShow();
    EXPECT_EQ(m.statusText(1), QStringLiteral("帐套名：") + defaultAccountName());
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：系统管理员"));
    // FormShow adds the lay-by goods row if the books lack it; a fresh set must end up with
    // exactly one.
    EXPECT_EQ(books.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE GoodsCode = 'LayBy001' "
                                          "AND GoodsName = 'LayBy'")).toInt(), 1);
    // "帐套选项" opens the options of the open account set; saving them reaches the session.
    {
        ModalScript options;
        options.then(QStringLiteral("frmCreateAccount"), [](QWidget *w) {
            auto *dialog = static_cast<TfrmCreateAccount *>(w);
            EXPECT_EQ(dialog->pageIndex(), 1);
            // The list index doubles as the stored value: entry 2 has to arrive in the session as
            // intStorageCountType 2.
            w->findChild<QComboBox *>(QStringLiteral("suicmbStoreType"))->setCurrentIndex(2);
            clickButton(w, "suibtSave");
        });
        EXPECT_TRUE(m.fireMenuItem(QStringLiteral("NXTAccountOptions")));
        EXPECT_TRUE(options.finished());
        EXPECT_EQ(session().intStorageCountType, 2);
    }
    // The switches of account set and operator run the same wizard.
    EXPECT_TRUE(m.isMenuItemEnabled(QStringLiteral("NXTChangeAccount")));
    EXPECT_TRUE(m.isMenuItemEnabled(QStringLiteral("NXTChangeUeser")));
}

// Both starts share one home and one catalogue. The first creates the default account set, the
// second must find it, so the list shows 1 row both times; a second creation would show 2.
TEST_F(Startup, SecondStartFindsTheDefaultAccountSetAndCancelEndsIt)
{
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(startAndCancelTheList(), 1) << start;
        EXPECT_FALSE(TDMFM::instance().PADOConnetion1().isOpen());
        // Closes the catalogue as the end of a program would, so the second pass connects anew
        // instead of finding an open connection.
        TDMFM::instance().closeAll();
    }
    EXPECT_TRUE(said.seen.isEmpty()) << said.texts().join('|').toStdString();
}

TEST_F(Startup, ASettingsFileWhoseServerSectionCannotBeReadStopsTheStart)
{
    // One byte that is no UTF-8 in the server section's header: the section
    // cannot be found, and the start must not go on to the embedded server.
    const QString file = ConfigServer::defaultPath();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QByteArray header = QStringLiteral("[服务器配置]").toUtf8();
    // Makes sure the header is there in this exact form; otherwise replace would change nothing
    // and the test would run on an intact file.
    ASSERT_TRUE(bytes.contains(header));
    // The opening bracket and the first character take 1 + 3 = 4 bytes in UTF-8. The byte 0xff,
    // which cannot occur in UTF-8, is inserted after them, and mid(4) adds the unchanged rest of
    // the header.
    bytes.replace(header, QByteArray("[\xe6\x9c\x8d\xff") + header.mid(4));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();

    TfrmMain &m = makeMain();
    EXPECT_FALSE(IniMain(m, settings, hooks));
    // Exactly one message, and it names the file, so the user knows what to repair.
    ASSERT_EQ(said.seen.size(), 1);
    EXPECT_TRUE(said.lastText().contains(QDir::toNativeSeparators(file))) << said.lastText().toStdString();
    // Neither an embedded catalogue file nor, on PostgreSQL, a server database may have been
    // created: falling back would show the user empty books in place of his own.
    EXPECT_FALSE(QFileInfo::exists(Connection::embeddedFile(AppPaths::dataFolder(), catalogueName)));
    if (test::onPostgres())
        EXPECT_FALSE(DataBaseExists(test::serverParams(), catalogueName));
    EXPECT_FALSE(TDMFM::instance().catalogue().isOpen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The start must not write to a file it could not read, as that would destroy the login still
    // contained in it.
    EXPECT_EQ(f.readAll(), bytes);
}

// The counterpart of the test before: the same kind of bad byte, but in a value of another
// section. The server login can still be read, so the start goes on to the list without a message.
TEST_F(Startup, ADamagedLineOutsideTheServerSectionDoesNotStopTheStart)
{
    QFile f(ConfigServer::defaultPath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n[MainForm]\nNote=\xff\n");
    f.close();

    EXPECT_EQ(startAndCancelTheList(), 1);
    EXPECT_TRUE(said.seen.isEmpty()) << said.texts().join('|').toStdString();
}

// Without a template no default account set can be created. That is no error: the list appears
// with 0 rows, no message is shown, and Next must leave the dialog open.
TEST_F(Startup, WithoutTemplatesTheListIsEmpty)
{
    QTemporaryDir empty;
    setShippedFilesFolder(empty.path());
    // The program folder of the test holds no templates either.
    ASSERT_FALSE(QFile::exists(templateFile(false)));
    TfrmMain &m = makeMain();
    int listed = -1;
    ModalScript script;
    script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
        listed = w->findChild<QTableWidget *>(QStringLiteral("dbgAccount"))->rowCount();
        clickButton(w, "suibtNext");  // nothing to choose: nothing happens
        EXPECT_TRUE(w->isVisible());
        clickButton(w, "suibtCancel");
    });
    EXPECT_FALSE(IniMain(m, settings, hooks));
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(said.seen.isEmpty()) << said.texts().join('|').toStdString();
}

// Nothing is expected to listen on port 1 of the local machine, so the connection fails without
// depending on a network. The address is opened only for the answer Yes together with a configured
// download address; in each of the three cases the dialog then opens on the server page (0).
TEST_F(Startup, UnreachableServerOffersTheDownloadAndOpensTheServerPage)
{
    writeServer(QStringLiteral("127.0.0.1:1"));
    struct Case { MessageResult answer; const char *url; int opened; };
    const Case cases[] = {
        {MessageResult::No, "https://downloads.example.org/db", 0},
        {MessageResult::Yes, "", 0},
        {MessageResult::Yes, "https://downloads.example.org/db", 1},
    };
    for (const Case &c : cases) {
        // The recorders belong to the fixture and outlive a pass of the loop, so each case starts
        // by emptying them; otherwise the counts of 1 would add up.
        said.seen.clear();
        said.answers = {c.answer};
        opened.clear();
        splashSeen = false;
        settings.downloadUrl = QString::fromLatin1(c.url);
        TfrmMain &m = makeMain();
        int page = -1;
        // Both start with values that fail the later checks, so a dialog that did not appear
        // cannot pass for a correct one.
        bool splashDuringDialog = true;
        ModalScript script;
        watchSplash(script);
        script.then(QStringLiteral("frmUseAccount"), [&](QWidget *w) {
            page = static_cast<TfrmUseAccount *>(w)->pageIndex();
            splashDuringDialog = splashVisible();
            clickButton(w, "suiButton6");
        });
        EXPECT_FALSE(IniMain(m, settings, hooks));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(page, 0);
        EXPECT_FALSE(splashDuringDialog);
        ASSERT_EQ(said.seen.size(), 1);
        EXPECT_EQ(said.seen[0].icon, MessageIcon::Question);
        EXPECT_EQ(said.seen[0].buttons, MessageButtons::YesNo);
        // The checks cover the wording's start only, since the rest may hold details of the
        // failure.
        EXPECT_EQ(said.seen[0].title, QStringLiteral("提示"));
        EXPECT_TRUE(said.seen[0].text.startsWith(QStringLiteral("与服务器建立连接失败")));
        EXPECT_FALSE(said.seen[0].text.contains(QStringLiteral("SQL SERVER")));
        ASSERT_EQ(opened.size(), c.opened);
        if (c.opened)
            EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(c.url)));
        EXPECT_FALSE(m.isVisible());
    }
}

// The same unreachable server as before, but the English edition shows a plain message with an OK
// button. It asks nothing and therefore opens nothing.
TEST_F(Startup, EnglishEditionReportsTheFailedConnectionWithoutOffers)
{
    writeServer(QStringLiteral("127.0.0.1:1"));
    setCurrentEdition(Edition::English);
    // The login is written a second time through the English edition's ConfigServer, because that
    // is the edition the start now reads with.
    ConfigServer(ConfigServer::defaultPath(), Edition::English)
        .writeServerLogin(QStringLiteral("127.0.0.1:1"), QStringLiteral("sa"), QString());
    // A download address is configured on purpose: that nothing opens is then due to the edition
    // and not to a missing address.
    settings.downloadUrl = QStringLiteral("https://downloads.example.org/db");
    TfrmMain &m = makeMain();
    ModalScript script;
    script.then(QStringLiteral("frmUseAccount"), [](QWidget *w) { clickButton(w, "suiButton6"); });
    EXPECT_FALSE(IniMain(m, settings, hooks));
    ASSERT_EQ(said.seen.size(), 1);
    EXPECT_EQ(said.seen[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(opened.isEmpty());
}

// The result of updateOldAccount decides after the log-in: 1 and 3 let the program run silently, 0
// (failed) and 2 (upgraded, log in again) end the start with a message each.
TEST_F(Startup, UpgradeOutcomeDecidesWhetherTheProgramRuns)
{
    struct Case { int result; bool runs; const char *message; };
    const Case cases[] = {
        {1, true, nullptr},
        {3, true, nullptr},
        {0, false, "系统升级失败，请重新登陆！"},
        {2, false, "系统升级完毕,系统将退出，请重新登陆！"},
    };
    for (const Case &c : cases) {
        said.seen.clear();
        // Stands in for the real upgrade and must be set before IniMain, which also passes it on
        // to the main window.
        hooks.updateOldAccount = [&] { return c.result; };
        TfrmMain &m = makeMain();
        ModalScript script;
        script.then(QStringLiteral("frmUseAccount"), [](QWidget *w) {
            QTest::keyClick(w->findChild<QTableWidget *>(QStringLiteral("dbgAccount")), Qt::Key_Return);
        });
        script.then(QStringLiteral("frmUseAccount"), [](QWidget *w) { clickButton(w, "suibtLogin"); });
        EXPECT_EQ(IniMain(m, settings, hooks), c.runs) << c.result;
        EXPECT_TRUE(script.finished());
        if (c.message)
            EXPECT_EQ(said.texts(), QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(said.seen.isEmpty());
        // The main window's own switch runs the same check.
        EXPECT_EQ(m.hooks().updateOldAccount(), c.result);
        // IniMain must have given the window its account dialog too, as the menu's switches of
        // account set and operator depend on it.
        EXPECT_TRUE(bool(m.hooks().runAccountDialog));
        // Ends the connections of this log-in so the next case starts unconnected.
        TDMFM::instance().closeAll();
    }
}

// First reads a file without a Startup section to get the defaults, then one with every key set,
// then one with unusable values.
TEST_F(Startup, SettingsComeFromConfigServer)
{
    const QString file = ConfigServer::defaultPath();
    StartupSettings defaults = StartupSettings::read(file);
    EXPECT_TRUE(defaults.catalogueDatabase.isEmpty());
    EXPECT_TRUE(defaults.downloadUrl.isEmpty());
    EXPECT_EQ(defaults.splashMilliseconds, 2000);
    // The file is loaded before keys are added, so that saving keeps the server login written by
    // SetUp.
    IniFile ini;
    ASSERT_TRUE(ini.load(file));
    ini.setValue(QStringLiteral("Startup"), QStringLiteral("CatalogueDatabase"), QStringLiteral("Books2"));
    ini.setValue(QStringLiteral("Startup"), QStringLiteral("DownloadUrl"), QStringLiteral("http://x.example/"));
    // Zero is a valid splash time and must not be replaced by the default of 2000, unlike the zero
    // for ConnectTimeout further down.
    ini.setValue(QStringLiteral("Startup"), QStringLiteral("SplashMilliseconds"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("Startup"), QStringLiteral("ConnectTimeout"), QStringLiteral("3"));
    ini.setValue(QStringLiteral("HostedServer"), QStringLiteral("MarkerA"), QStringLiteral("hosta."));
    ini.setValue(QStringLiteral("HostedServer"), QStringLiteral("MarkerB"), QStringLiteral("hostb."));
    ini.setValue(QStringLiteral("HostedServer"), QStringLiteral("ListAddress1"), QStringLiteral("http://127.0.0.1:9/"));
    ini.setValue(QStringLiteral("HostedServer"), QStringLiteral("ListAddress2"), QStringLiteral("http://127.0.0.1:10/"));
    ini.setValue(QStringLiteral("HostedServer"), QStringLiteral("ListTimeout"), QStringLiteral("4"));
    ASSERT_TRUE(ini.save());
    const StartupSettings read = StartupSettings::read(file);
    EXPECT_EQ(read.catalogueDatabase, QStringLiteral("Books2"));
    EXPECT_EQ(read.downloadUrl, QStringLiteral("http://x.example/"));
    EXPECT_EQ(read.splashMilliseconds, 0);
    // The connection settings reach the routines that connect.
    const int timeoutBefore = connectTimeoutSeconds();
    const HostedServiceSettings hostedBefore = hostedServiceSettings();
    read.apply();
    EXPECT_EQ(connectTimeoutSeconds(), 3);
    EXPECT_EQ(hostedServiceSettings().markerA, QStringLiteral("hosta."));
    EXPECT_EQ(hostedServiceSettings().markerB, QStringLiteral("hostb."));
    EXPECT_EQ(hostedServiceSettings().listAddress1, QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(hostedServiceSettings().listAddress2, QStringLiteral("http://127.0.0.1:10/"));
    EXPECT_EQ(hostedServiceSettings().timeoutSec, 4);
    setConnectTimeoutSeconds(timeoutBefore);
    setHostedServiceSettings(hostedBefore);
    // Values out of range keep the defaults.
    ini.setValue(QStringLiteral("Startup"), QStringLiteral("ConnectTimeout"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("HostedServer"), QStringLiteral("ListTimeout"), QStringLiteral("x"));
    ASSERT_TRUE(ini.save());
    // "0" is a number but no usable timeout, and "x" is no number at all; both lead to 10 seconds
    // instead of the 3 and 4 read before.
    EXPECT_EQ(StartupSettings::read(file).connectTimeoutSeconds, 10);
    EXPECT_EQ(StartupSettings::read(file).hosted.timeoutSec, 10);
    // Without a setting the catalogue is "MSDB".
    setCatalogueDatabaseName(QString());
    EXPECT_EQ(catalogueDatabaseName(), QStringLiteral("MSDB"));
}

// ---------------------------------------------------------------------------
// The lay-by goods row is found by the code the till looks for.

namespace {

// Works on a database holding just the two tables created here, with a main window but without a
// start or log-in.
class LayBy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session() = Session{};
        db.conn().execBatch(QStringLiteral(
            "CREATE TABLE JBGoods (GoodsNo VARCHAR(20) PRIMARY KEY, GoodsCode VARCHAR(20), GoodsName VARCHAR(50), "
            "BarCode VARCHAR(20), SalesType INTEGER, StopFlag INTEGER, DiscountFlag INTEGER, CombineFlag INTEGER, "
            "StoreFlag INTEGER, NewFlag INTEGER, DownLogNo INTEGER);"
            "CREATE TABLE XTUpgrade (UpgradeID INTEGER, CurrVersion NUMERIC(9,2));"));
        // A second connection to the same scratch database, since TDMFM takes ownership of the one
        // it adopts. The fixture keeps its own for preparing and checking rows.
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open(db.params()));
        TDMFM::instance().adoptAccountConnection(std::move(conn));
    }
    void TearDown() override
    {
        // Closes the adopted connection before the scratch database is removed, which happens when
        // the fixture's members are destroyed.
        TDMFM::instance().closeAll();
        session() = Session{};
    }
    // The condition is pasted into the statement as it stands, so it must be complete SQL; "1=1"
    // counts the whole table.
    int rows(const QString &where)
    {
        return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE ") + where).toInt();
    }
    test::ScriptedMessages said;
    test::ScratchDatabase db;
};

} // namespace

// Two rows could mislead the search: the till's row under another name, and another goods that
// happens to be called LayBy. FormShow must accept the first and leave the table at 2 rows. Once
// the first is deleted, the second must not count as a substitute, so a new row is added.
TEST_F(LayBy, RowIsFoundByItsCodeNotItsName)
{
    // Renamed by hand: still the till's row.
    db.conn().execBatch(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, DownLogNo) "
                                       "VALUES ('000001', 'LayBy001', '定金', 3), ('000002', 'A1', 'LayBy', 4)"));
    {
        TfrmMain m;
        m.FormShow();
    }
    EXPECT_EQ(rows(QStringLiteral("GoodsCode = 'LayBy001'")), 1);
    EXPECT_EQ(rows(QStringLiteral("1=1")), 2);

    db.conn().execBatch(QStringLiteral("DELETE FROM JBGoods WHERE GoodsCode = 'LayBy001'"));
    {
        TfrmMain m;
        m.FormShow();
    }
    // The new row's DownLogNo is one above the highest left in the table: the row with 3 is
    // deleted, 4 remains, so it gets 5.
    EXPECT_EQ(rows(QStringLiteral("GoodsCode = 'LayBy001' AND GoodsName = 'LayBy' AND DownLogNo = 5")), 1);
    EXPECT_TRUE(said.seen.isEmpty()) << said.texts().join('|').toStdString();
}
