/*
 * Plays one till's working day by keyboard: an offline start, a shift opened and handed over, then
 * an online start that moves the finished shift to the server. The phases form a chain, each
 * relying on the ini file, the till() state and the local database as the phase before left them.
 * Each KeyboardScript is built before the call that opens its dialogs, because the dialogs are
 * answered inside that call. Messages are read back from the shared shown recorder.
 */
#include "tests/pos/TillFixture.h"
#include "tests/pos/KeyboardScript.h"

#include "pos/LocalStore.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillStartup.h"
#include "pos/ui/TillWindows.h"

#include "platform/AppPaths.h"
#include "platform/core/Decimal.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace tolvex::pos::test {

using namespace tolvex::test;


class TillWindows : public TillTest
{
};

TEST_F(TillWindows, OfflineLogInShiftAndHandOverByKeyboardThenUploadOnTheNextOnlineStart)
{
    // A till that took shop P1 before: its settings and its store.
    dm().conClient.close();
    createLocalStore(tillLocalStoreFile());
    ASSERT_TRUE(OpenLocalDatabase(tillLocalStoreFile()));
    addShop(local(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
    addCashier(local(), QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), {1, 2});
    // Closed again so that IniMain starts without an open client connection and has to open the
    // store itself.
    dm().conClient.close();
    // ShopNo matches the shop seeded above, and 80 is the amount the F2 dialog has to propose
    // later.
    QTWriteIniValues(tillIniFile(), {{ini::SysSet, QStringLiteral("ShopNo"), QStringLiteral("P1")},
                                     {ini::SysSet, QStringLiteral("StoreNo"), QStringLiteral("S01")},
                                     {ini::SysSet, QStringLiteral("OnverBoxAmount"), QStringLiteral("80")}});

    // F5 picks the offline start; the login then types the cashier code 001, not the key C1.
    KeyboardScript startup({
        {QStringLiteral("frmLoginOptions"), [](QWidget *) { key(Qt::Key_F5); }},
        {QStringLiteral("frmConnectToServer"),
         [](QWidget *w) { logInByKeyboard(w, QStringLiteral("001"), QStringLiteral("pw")); }},
    });
    WidgetStartupScreens screens;
    ASSERT_TRUE(IniMain(screens)) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(startup.done());
    EXPECT_FALSE(till().blnOnLine);
    // The code typed was 001, but the state keeps the cashier's key, C1.
    EXPECT_EQ(till().strCashierNo, QStringLiteral("C1"));

    TfrmMain window;
    // Answers any request for a new login with success, so no login dialog needs a script here.
    window.relogin = [] { return true; };
    window.show();
    QApplication::processEvents();

    // F2 proposes the last hand-over's drawer amount; the cashier types 500.
    KeyboardScript shift({{QStringLiteral("frmGetBoxMoney"), [](QWidget *w) {
                               auto *edit = w->findChild<QLineEdit *>(QStringLiteral("suiEdtInput"));
                               EXPECT_EQ(edit->text(), QStringLiteral("80"));
                               // Typing has to replace the proposed 80; if it were appended, the
                               // amount stored below would not be 500.
                               type(QStringLiteral("500"));
                               key(Qt::Key_Return);
                           }}});
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(shift.done());
    EXPECT_TRUE(shown->saw(QStringLiteral("当班操作完成，您可以开始销售了！")));
    ASSERT_EQ(till().intOverFlag, 0);
    // Kept before the hand-over, to find this same shift on the server at the end.
    const QString shiftNo = till().strOnOverOrderNo;
    EXPECT_EQ(Decimal::fromVariant(local().scalar(QStringLiteral("SELECT OnBoxAmount FROM QTOnOverOrder"))), Decimal(500));

    // F3 with Ctrl held acts like F3: the summary shows, Esc leaves it.
    QString drawer;
    KeyboardScript handOver({{QStringLiteral("frmShowOverMsg"), [&drawer](QWidget *w) {
                                  // Copied out while the dialog is still open. Nothing was sold,
                                  // so the drawer still holds the opening 500.
                                  drawer = w->findChild<QLabel *>(QStringLiteral("value8"))->text();
                                  key(Qt::Key_Escape);
                              }}});
    QTest::keyClick(&window, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(handOver.done());
    EXPECT_EQ(drawer, QStringLiteral("500"));
    EXPECT_EQ(till().intOverFlag, 1);
    // The closed state has to reach the ini file as well as memory.
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::SysSet, QStringLiteral("OverFlag")), QStringLiteral("1"));
    // F6 without a shift never opens the sale screen.
    QStringList opened;
    // Records the window names instead of opening anything, so an empty list proves that F6 was
    // refused.
    window.openWindow = [&opened](const QString &name) { opened << name; };
    QTest::keyClick(&window, Qt::Key_F6);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(shown->saw(QStringLiteral("当前还没有当班，不能销售！")));
    // Ctrl+K with Shift held does nothing; Ctrl+K alone asks for online mode.
    shown->shown.clear();
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(shown->shown.isEmpty());
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(shown->saw(QStringLiteral("该功能只在连网模式下有效！")));
    window.hide();

    // The next online start uploads the handed-over shift.
    addShop(server(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"), QStringLiteral("S01"), 1);
    // Same key, code and password as in the local store, so the same keystrokes log in online.
    addCashier(server(), QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), {1, 2});
    const ConnectParams p = serverParams();
    // Written to the till's own ini file before the start; the server name and user depend on the
    // database the tests run against.
    writeServerLogin(tillIniFile(), {onPostgres() ? serverName() : QStringLiteral("."),
                                     onPostgres() ? p.user : QStringLiteral("sa"), p.password});
    dm().conClient.close();
    KeyboardScript online({
        {QStringLiteral("frmLoginOptions"), [](QWidget *) { key(Qt::Key_F4); }},
        {QStringLiteral("frmConnectToServer"),
         [](QWidget *w) { logInByKeyboard(w, QStringLiteral("001"), QStringLiteral("pw")); }},
    });
    ASSERT_TRUE(IniMain(screens)) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(till().blnOnLine);
    // Looked up by the number saved earlier, which shows that the shift keeps its OrderNo when
    // uploaded.
    EXPECT_EQ(Decimal::fromVariant(server().scalar(QStringLiteral("SELECT OnBoxAmount FROM QTOnOverOrder WHERE OrderNo=:n"),
                                                   {{QStringLiteral("n"), shiftNo}})),
              Decimal(500));
    // The shift is moved, not copied: after the upload no local row is left.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTOnOverOrder")).toInt(), 0);
}

} // namespace tolvex::pos::test
