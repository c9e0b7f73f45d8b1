#include "tests/pos/TillFixture.h"

#include "pos/LocalStore.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillStartup.h"
#include "pos/ui/TillWindows.h"

#include "platform/AppPaths.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QDebug>

namespace tolvex::pos::test {

using namespace tolvex::test;

namespace {

// Runs `steps` one after the other, each when the active modal window has
// the step's object name; every step types on the keyboard.
class KeyboardScript
{
public:
    using Step = std::pair<QString, std::function<void(QWidget *)>>;
    explicit KeyboardScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(30);
    }
    bool done() const { return m_steps.isEmpty(); }
    QString waitingFor() const { return m_steps.isEmpty() ? QString() : m_steps.first().first; }

private:
    void tick()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !m_steps.isEmpty() && modal->objectName() != m_steps.first().first && qEnvironmentVariableIsSet("TILL_TEST_TRACE"))
            qWarning() << "modal" << modal->objectName() << modal->windowTitle();
        if (m_steps.isEmpty() || !modal || !modal->isVisible() || modal->objectName() != m_steps.first().first)
            return;
        auto step = m_steps.takeFirst();
        step.second(modal);
    }
    QList<Step> m_steps;
    QTimer m_timer;
};

QWidget *keyTarget()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w : QApplication::activeModalWidget();
}

void type(const QString &text)
{
    QTest::keyClicks(keyTarget(), text);
}

void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(), k, m);
}

} // namespace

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
    dm().conClient.close();
    QTWriteIniValues(tillIniFile(), {{ini::SysSet, QStringLiteral("ShopNo"), QStringLiteral("P1")},
                                     {ini::SysSet, QStringLiteral("StoreNo"), QStringLiteral("S01")},
                                     {ini::SysSet, QStringLiteral("OnverBoxAmount"), QStringLiteral("80")}});

    KeyboardScript startup({
        {QStringLiteral("frmLoginOptions"), [](QWidget *) { key(Qt::Key_F5); }},
        {QStringLiteral("frmConnectToServer"),
         [](QWidget *w) {
             // Keys go to the fields themselves: an offscreen window need not be active.
             auto *code = w->findChild<QLineEdit *>(QStringLiteral("suiEdiCode"));
             auto *password = w->findChild<QLineEdit *>(QStringLiteral("suidbPassWord"));
             QTest::keyClicks(code, QStringLiteral("001"));
             QTest::keyClick(code, Qt::Key_Return); // Enter moves to the password
             QTest::keyClicks(password, QStringLiteral("pw"));
             QTest::keyClick(password, Qt::Key_Return);
         }},
    });
    WidgetStartupScreens screens;
    ASSERT_TRUE(IniMain(screens)) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(startup.done());
    EXPECT_FALSE(till().blnOnLine);
    EXPECT_EQ(till().strCashierNo, QStringLiteral("C1"));

    TfrmMain window;
    window.relogin = [] { return true; };
    window.show();
    QApplication::processEvents();

    // F2 proposes the last hand-over's drawer amount; the cashier types 500.
    KeyboardScript shift({{QStringLiteral("frmGetBoxMoney"), [](QWidget *w) {
                               auto *edit = w->findChild<QLineEdit *>(QStringLiteral("suiEdtInput"));
                               EXPECT_EQ(edit->text(), QStringLiteral("80"));
                               type(QStringLiteral("500"));
                               key(Qt::Key_Return);
                           }}});
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_TRUE(shift.done());
    EXPECT_TRUE(shown->saw(QStringLiteral("当班操作完成，您可以开始销售了！")));
    ASSERT_EQ(till().intOverFlag, 0);
    const QString shiftNo = till().strOnOverOrderNo;
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT OnBoxAmount FROM QTOnOverOrder")).toInt(), 500);

    // F3 with Ctrl held acts like F3: the summary shows, Esc leaves it.
    QString drawer;
    KeyboardScript handOver({{QStringLiteral("frmShowOverMsg"), [&drawer](QWidget *w) {
                                  drawer = w->findChild<QLabel *>(QStringLiteral("value8"))->text();
                                  key(Qt::Key_Escape);
                              }}});
    QTest::keyClick(&window, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(handOver.done());
    EXPECT_EQ(drawer, QStringLiteral("500"));
    EXPECT_EQ(till().intOverFlag, 1);
    EXPECT_EQ(QTReadIniString(tillIniFile(), ini::SysSet, QStringLiteral("OverFlag")), QStringLiteral("1"));
    // F6 without a shift never opens the sale screen.
    QStringList opened;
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
    addCashier(server(), QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), {1, 2});
    const ConnectParams p = serverParams();
    writeServerLogin(tillIniFile(), {onPostgres() ? serverName() : QStringLiteral("."),
                                     onPostgres() ? p.user : QStringLiteral("sa"), p.password});
    dm().conClient.close();
    KeyboardScript online({
        {QStringLiteral("frmLoginOptions"), [](QWidget *) { key(Qt::Key_F4); }},
        {QStringLiteral("frmConnectToServer"),
         [](QWidget *w) {
             // Keys go to the fields themselves: an offscreen window need not be active.
             auto *code = w->findChild<QLineEdit *>(QStringLiteral("suiEdiCode"));
             auto *password = w->findChild<QLineEdit *>(QStringLiteral("suidbPassWord"));
             QTest::keyClicks(code, QStringLiteral("001"));
             QTest::keyClick(code, Qt::Key_Return); // Enter moves to the password
             QTest::keyClicks(password, QStringLiteral("pw"));
             QTest::keyClick(password, Qt::Key_Return);
         }},
    });
    ASSERT_TRUE(IniMain(screens)) << shown->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(till().blnOnLine);
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT OnBoxAmount FROM QTOnOverOrder WHERE OrderNo=:n"),
                              {{QStringLiteral("n"), shiftNo}}).toInt(),
              500);
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTOnOverOrder")).toInt(), 0);
}

} // namespace tolvex::pos::test
