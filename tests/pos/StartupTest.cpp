/*
 * Runs the till's start-up, IniMain, from the choice of mode to the cashier's log-in, with
 * scripted answers in place of windows. The script only stands in for the user: taking a shop and
 * logging in go through the real functions against the server, and the order of windows is
 * recorded for comparison. The results are read from the till state, the settings file, the server
 * and the local store. Further tests cover the local store by itself: its key descriptions in each
 * language, and the clearing of demonstration data, which must be complete or change nothing.
 */
#include "tests/pos/TillFixture.h"

#include "pos/CashierRules.h"
#include "pos/LocalStore.h"
#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/TillStartup.h"

#include "platform/AppPaths.h"
#include "shared/Edition.h"

#include <QFile>

namespace tolvex::pos::test {

using namespace tolvex::test;

// Answers the start-up's windows from a script and counts what was opened.
class ScriptedScreens : public StartupScreens
{
public:
    // 1 starts online, 2 offline, and 0 means that no mode was chosen, which ends the start-up.
    int mode = 1;
    bool saveConnection = true;
    QString shopToTake;      // empty: the shop dialog is cancelled
    QString cashierCode;     // empty: the log-in is cancelled
    QString cashierPassword;
    // One word for each window in the order of the calls, so a test can check both which windows
    // came and when.
    QStringList opened;
    std::function<void()> onEditConnection;

    int chooseMode() override
    {
        opened << QStringLiteral("mode");
        return mode;
    }
    bool editConnection() override
    {
        opened << QStringLiteral("connection");
        if (onEditConnection)
            onEditConnection();
        return saveConnection;
    }
    bool selectShop() override
    {
        opened << QStringLiteral("shop");
        if (shopToTake.isEmpty())
            return false;
        // Only the choice is scripted; the shop is really registered on the server, and a refusal
        // there counts like a cancelled dialog.
        return takeShop(describeShop(shopToTake));
    }
    bool loginCashier() override
    {
        opened << QStringLiteral("login");
        // An empty code stops before any log-in is tried. The qualifier is needed because this
        // method hides the function of the same name in the namespace.
        return !cashierCode.isEmpty() && pos::loginCashier(cashierCode, cashierPassword);
    }
};

class Startup : public TillTest
{
protected:
    // Fills the server only and closes the fixture's local store, so whatever a test later finds
    // in the local store was put there by the start-up. The two shops have one cashier each, which
    // allows a log-in with the right password in the wrong shop.
    void SetUp() override
    {
        TillTest::SetUp();
        dm().conClient.close();
        // The start-up opens the store of the home folder itself.
        addShop(server(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
        addShop(server(), QStringLiteral("P2"), QStringLiteral("SH02"), QStringLiteral("二店"), QStringLiteral("S01"), 1);
        addCashier(server(), QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), {1, 2, 3});
        addCashier(server(), QStringLiteral("C2"), QStringLiteral("002"), QStringLiteral("P2"), QStringLiteral("pw"), {1});
        // Values such as 2 and 10.5 are checked later, to see that they reached both the settings
        // file and the till state.
        server().exec(QStringLiteral("INSERT INTO QTSysSet(SysSetNo, Header, PrintContent, AmountPoint, PerJFAmount, "
                                     "SPNotDiscount, VIPNotDiscount, Voucher) VALUES('1', '欢迎', '代码+数量+单价+金额', 2, 10.5, 0, 1, 1)"));
        server().exec(QStringLiteral("UPDATE QTShop SET IsRegist = 0 WHERE ShopNo = 'P1'"));
    }
    // Stores a working server login in the settings file, so that IniMain can connect without
    // opening the connection window. The embedded server is addressed as "." with user sa,
    // PostgreSQL by its real name and user.
    void writeServerSettings()
    {
        const ConnectParams p = serverParams();
        writeServerLogin(tillIniFile(), {onPostgres() ? serverName() : QStringLiteral("."),
                                         onPostgres() ? p.user : QStringLiteral("sa"), p.password});
    }
};

TEST_F(Startup, OutcomesOfTheSequence)
{
    struct Case
    {
        const char *what;
        int mode;
        bool serverSettings;
        bool saveConnection;
        const char *shop;
        const char *code;
        const char *password;
        bool result;
        const char *message;   // a message that must have been shown
        const char *opened;    // windows opened, in order
    };
    // The complete start has to stay last, because the checks after the loop examine what it left
    // behind. In the offline case a valid cashier is given, yet no log-in window may open, as a
    // till without a shop stops earlier. In the case of the other shop, 002 has the right password
    // but belongs to P2, while the till has taken P1.
    const Case cases[] = {
        {"no mode chosen", 0, true, true, "", "", "", false, "", "mode"},
        {"offline without a shop", 2, true, true, "", "001", "pw", false, "连接服务器失败,无法选择零售店!", "mode"},
        {"online without settings, dialog cancelled", 1, false, false, "", "", "", false, "", "mode,connection"},
        {"online, shop dialog cancelled", 1, true, true, "", "001", "pw", false, "", "mode,shop"},
        {"online, shop taken, log-in refused", 1, true, true, "P1", "001", "bad", false, "", "mode,shop,login"},
        {"cashier of another shop", 1, true, true, "P1", "002", "pw", false, "", "mode,shop,login"},
        {"online, all done", 1, true, true, "P1", "001", "pw", true, "", "mode,shop,login"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as a new till with no settings and no local store, the shop free and
        // both connections closed. Otherwise a shop taken in one case would carry over into the
        // next.
        QFile::remove(tillIniFile());
        QFile::remove(tillLocalStoreFile());
        server().exec(QStringLiteral("UPDATE QTShop SET IsRegist = 0 WHERE ShopNo = 'P1'"));
        dm().conServer.close();
        dm().conClient.close();
        shown->shown.clear();
        // Comes after the removal above, since the login is kept in that same settings file.
        if (c.serverSettings)
            writeServerSettings();
        ScriptedScreens screens;
        screens.mode = c.mode;
        screens.saveConnection = c.saveConnection;
        screens.shopToTake = QLatin1String(c.shop);
        screens.cashierCode = QLatin1String(c.code);
        screens.cashierPassword = QLatin1String(c.password);
        EXPECT_EQ(IniMain(screens), c.result);
        EXPECT_EQ(screens.opened.join(QLatin1Char(',')), QLatin1String(c.opened));
        // An empty message means that nothing is checked here.
        if (*c.message) {
            EXPECT_TRUE(shown->saw(QString::fromUtf8(c.message))) << shown->texts().join(QLatin1Char('|')).toStdString();
        }
    }
    // The last start took shop P1, logged cashier 001 in and set everything up.
    const TillState &s = till();
    EXPECT_TRUE(s.blnOnLine);
    EXPECT_EQ(s.strShopCode, QStringLiteral("SH01"));
    EXPECT_EQ(s.strStoreNo, QStringLiteral("S01"));
    EXPECT_EQ(s.strCashierNo, QStringLiteral("C1"));
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT IsRegist FROM QTShop WHERE ShopNo='P1'")).toInt(), 1);
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::SysSet, QStringLiteral("ShopNo")), QStringLiteral("P1"));
    // Shop settings copied into [Options], and in force.
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::Options, QStringLiteral("PrintContent")),
              QStringLiteral("代码+数量+单价+金额"));
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::Options, QStringLiteral("PerJFAmount")), QStringLiteral("10.5"));
    EXPECT_EQ(s.intAmountPoint, 2);
    EXPECT_TRUE(s.blnVoucherOn);
    // A fresh settings file: no shift, the scale defaults with their hints.
    EXPECT_EQ(s.intOverFlag, 1);
    // These come from the defaults and not from the server; each default is accompanied by a hint
    // asking the user to set the value.
    EXPECT_EQ(s.intScalePrefix, 29);
    EXPECT_EQ(s.intScaleCodeLen, 5);
    EXPECT_TRUE(shown->saw(QStringLiteral("请设置电子称条码前缀！")));
    EXPECT_TRUE(shown->saw(QStringLiteral("请设置电子称条码位数！")));
    // The base data arrived in the local store.
    EXPECT_EQ(dm().conClient.scalar(QStringLiteral("SELECT COUNT(*) FROM QTCashier")).toInt(), 2);

    // The same till starts offline next time, on its local store alone.
    dm().conServer.close();
    dm().conClient.close();
    // No shop is scripted, because the till must remember the one taken online. The settings file
    // and the local store are kept this time, and the log-in is checked against the cashiers
    // copied before.
    ScriptedScreens offline;
    offline.mode = 2;
    offline.cashierCode = QStringLiteral("001");
    offline.cashierPassword = QStringLiteral("pw");
    EXPECT_TRUE(IniMain(offline));
    EXPECT_FALSE(till().blnOnLine);
    EXPECT_EQ(till().strShopName, QStringLiteral("一店"));
}

TEST_F(Startup, AnUnreachableServerOffersOfflineWork)
{
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
    // without any outside network.
    writeServerLogin(tillIniFile(), {QStringLiteral("127.0.0.1:1"), QStringLiteral("sa"), QStringLiteral("x")});
    ScriptedScreens screens;
    // The answer to the question whether to go on offline: the first run declines and simply ends.
    shown->answers = {false};
    EXPECT_FALSE(IniMain(screens));
    // Asserted, not just expected, because the next line reads the first entry and needs one to be
    // there.
    ASSERT_EQ(shown->asked.size(), 1);
    EXPECT_TRUE(shown->asked.first().startsWith(QStringLiteral("连接服务器失败,不能进行【连网销售】！")));
    // Yes: offline, and a till without a shop cannot go on.
    shown->answers = {true};
    EXPECT_FALSE(IniMain(screens));
    EXPECT_TRUE(shown->saw(QStringLiteral("连接服务器失败,无法选择零售店!")));
}

TEST_F(Startup, DemonstrationBooksAreMarkedInTheCatalogueAndStillAskForALogIn)
{
    writeServerSettings();
    Connection cat;
    ConnectParams p = serverParams();
    // The demonstration mark is kept in the catalogue, a database apart from the account's own
    // books, so it needs its own connection.
    p.database = TillServer::instance().catalogue;
    ASSERT_TRUE(cat.open(p));
    cat.exec(QStringLiteral("UPDATE AccountInfo SET DemoFlag = 1"));
    ScriptedScreens screens;
    screens.shopToTake = QStringLiteral("P1");
    EXPECT_FALSE(IniMain(screens)); // log-in cancelled: no cashier is logged in by itself
    EXPECT_TRUE(till().blnDemoData);
    EXPECT_TRUE(shown->saw(QStringLiteral("您现在使用的是演示数据")));
    EXPECT_TRUE(screens.opened.contains(QStringLiteral("login")));
    // The catalogue belongs to the shared TillServer instance and not to this test, so the mark is
    // taken off again for the tests that follow.
    cat.exec(QStringLiteral("UPDATE AccountInfo SET DemoFlag = 0"));
}

// The English till's own store describes its function keys in English; the
// codes the keys run by stay.
TEST_F(Startup, EnglishTillsStoreDescribesTheKeysInEnglish)
{
    if (onPostgres())
        GTEST_SKIP() << "the local store is the embedded server's";
    const QString chinese = tillLocalStoreFile();
    const QString english = QFileInfo(chinese).absolutePath() + QStringLiteral("/English.db");
    ASSERT_TRUE(ensureLocalStore(chinese));
    // The edition is a global setting and is changed for this one call only. It is put back before
    // the result is asserted, because a failed assertion leaves the test at once and would keep
    // English in force for later tests.
    setCurrentEdition(Edition::English);
    const bool made = ensureLocalStore(english);
    setCurrentEdition(Edition::Chinese);
    ASSERT_TRUE(made);
    // Opens a store by its folder and its name without the ending, so ".../English.db" becomes
    // database "English", and looks up one key's description. It uses EXPECT_TRUE because
    // ASSERT_TRUE cannot be used in a function that returns a value.
    const auto memo = [](const QString &file, const char *function) {
        Connection c;
        ConnectParams p;
        p.dataFolder = QFileInfo(file).absolutePath();
        p.database = QFileInfo(file).completeBaseName();
        EXPECT_TRUE(c.open(p));
        return c.scalar(QStringLiteral("SELECT FuncMemo FROM FuncKeySet WHERE FunName = :f"),
                        {{QStringLiteral("f"), QString::fromLatin1(function)}}).toString();
    };
    EXPECT_EQ(memo(chinese, "SaleEmployee"), QStringLiteral("导购员"));
    EXPECT_EQ(memo(english, "SaleEmployee"), QStringLiteral("Guide"));
    EXPECT_EQ(memo(english, "Exit"), QStringLiteral("Exit"));
}

TEST_F(Startup, ClearingDemoDataEmptiesTheStoreThenResetsTheSettings)
{
    ASSERT_TRUE(ensureLocalStore(tillLocalStoreFile()));
    ASSERT_TRUE(OpenLocalDatabase(tillLocalStoreFile()));
    // IniMain does not run in this test, so the till state has to be given its settings file by
    // hand.
    till().strQTIniFile = tillIniFile();
    // This also adds a row to JBStore, which is why that table is among those that must be empty
    // afterwards.
    addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
    local().exec(QStringLiteral("INSERT INTO QTLayBy(OrderNo) VALUES('L1')"));
    local().exec(QStringLiteral("UPDATE DownLog SET DownLogNo = 77"));
    // Marks each key row, so that the check below can tell whether the cashier's key assignments
    // survive the clearing.
    local().exec(QStringLiteral("UPDATE FuncKeySet SET NewKeyString = 'Ctrl+A'"));
    QTWriteIniValues(tillIniFile(), {{ini::ConnectSet, QStringLiteral("DBAName"), QStringLiteral("sa")},
                                     {ini::ConnectSet, QStringLiteral("ServerName"), QStringLiteral("srv")},
                                     {ini::SysSet, QStringLiteral("ShopNo"), QStringLiteral("P1")},
                                     {ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")}});
    ASSERT_TRUE(ClearDemoData());
    for (const char *t : {"QTShop", "JBStore", "QTLayBy"})
        EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), 0) << t;
    // Here the old mark of 77 must be gone; an empty table would read as 0 as well.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT MAX(DownLogNo) FROM DownLog")).toInt(), 0);
    // The update above had no condition, so equal counts mean that no remaining row lost its key.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM FuncKeySet WHERE NewKeyString='Ctrl+A'")).toInt(),
              local().scalar(QStringLiteral("SELECT COUNT(*) FROM FuncKeySet")).toInt());
    // The settings are reset selectively: the database user stays, while server name and shop are
    // emptied. The shift flag is 1, meaning no open shift, and the printer is switched off.
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::ConnectSet, QStringLiteral("DBAName")), QStringLiteral("sa"));
    EXPECT_TRUE(QTReadIniString(tillIniFile(), ini::ConnectSet, QStringLiteral("ServerName")).isEmpty());
    EXPECT_TRUE(QTReadIniString(tillIniFile(), ini::SysSet, QStringLiteral("ShopNo")).isEmpty());
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::SysSet, QStringLiteral("OverFlag")), QStringLiteral("1"));
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::HardWareSet, QStringLiteral("HavePrinter")), QStringLiteral("N"));

    // A failure leaves the store and the settings as they were.
    addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
    QTWriteIniString(tillIniFile(), ini::SysSet, QStringLiteral("ShopNo"), QStringLiteral("P1"));
    // The trigger makes SQLite abort any delete on QTShop, so the clearing fails inside the store.
    local().exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON QTShop BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    EXPECT_FALSE(ClearDemoData());
    EXPECT_TRUE(shown->saw(QStringLiteral("清空数据错误，错误原因：")));
    // The trigger guards QTShop alone. That the JBStore row is still there shows that the clearing
    // did not stop halfway with other tables already emptied.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM JBStore")).toInt(), 1);
    // The shop number survives because the settings are reset only after the store has been
    // cleared.
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::SysSet, QStringLiteral("ShopNo")), QStringLiteral("P1"));
}

} // namespace tolvex::pos::test
