/*
 * Drives the main window from start to exit: menu, child windows, tabs, status bar, change of user
 * or account set, and the poll for operator messages. Fake windows registered under the class
 * names of menu items stand in for the real ones, and the fixture counts how often each is made.
 * Shell, log-in dialog, upgrade and message popup are replaced through TfrmMainHooks, message
 * boxes through a handler with queued answers. Configuration, session and registrations are
 * prepared first, then makeMain() builds and shows the window. The later tests add a scratch
 * account database.
 */
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/mainwindow/ui/TfrmAbout.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "platform/AppPaths.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace tolvex;

namespace {

// A stand-in business window that may refuse to close.
class FakeWindow : public QWidget
{
public:
    explicit FakeWindow(QWidget *owner) : QWidget(owner) {}
    // When set, the window behaves like one with unsaved work and survives a request to close.
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    // An ignored close event makes QWidget::close() return false, which is how the main window can
    // tell that a child stays.
    void closeEvent(QCloseEvent *e) override
    {
        ++closeRequests;
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

class MainWindowBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session is shared by the whole process, so each test begins with an empty one and
        // fills in what it needs.
        session() = Session{};
        session().strConfigFile = home.filePath(QStringLiteral("ConfigServer.ini"));
        // Free windows are the starting point of most tests. This has to be written out, because a
        // file without the entry means tabs.
        writeConfig(QStringLiteral("[MainForm]\nMainShowFlag=False\n"));
        // Every message is recorded. A queued answer is used first; without one, Yes/No questions
        // get Yes and all others Ok, so an unprepared exit question lets the program close.
        previousHandler = setMessageHandler([this](const MessageRequest &r) {
            messages << r;
            if (!answers.isEmpty())
                return answers.takeFirst();
            return r.buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the factories, the message handler and the session it may
        // still use are in place.
        main.reset();
        // The registry outlives the test and the factories hold a pointer to this fixture, so none
        // may stay behind.
        for (const QString &cls : std::as_const(registered))
            WindowRegistry::instance().unregisterWindow(cls);
        setMessageHandler(previousHandler);
        session() = Session{};
        // Takes away the account connection, so that the next test starts without an account set.
        TDMFM::instance().adoptAccountConnection(nullptr);
    }

    void writeConfig(const QString &text)
    {
        // The session must already name the file. Old content is dropped, so the text given is the
        // whole configuration.
        QFile f(session().strConfigFile);
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Registers a fake window class; `created` counts its instances.
    void registerFake(const QString &cls, const QString &title = QString())
    {
        // Remembered so that TearDown can take the class out again.
        registered << cls;
        WindowRegistry::instance().registerWindow(cls, [this, cls, title](QWidget *owner) -> QWidget * {
            // Counted inside the factory, so bringing an existing window to the front does not
            // raise the number.
            created[cls] += 1;
            auto *w = new FakeWindow(owner);
            w->setWindowTitle(title.isEmpty() ? cls : title);
            return w;
        });
    }
    // Registers a dialog that closes itself as soon as it runs.
    void registerSelfClosingDialog(const QString &cls)
    {
        registered << cls;
        WindowRegistry::instance().registerWindow(cls, [this, cls](QWidget *owner) -> QWidget * {
            created[cls] += 1;
            auto *d = new QDialog(owner);
            lastDialog = d;
            // The dialog blocks its caller, so the closing has to be queued beforehand. The timer
            // fires once the dialog's own event loop runs, and not at all if the dialog is deleted
            // earlier.
            QTimer::singleShot(0, d, [d] {
                dialogWasModal = d->isModal() || d->windowModality() != Qt::NonModal;
                d->accept();
            });
            return d;
        });
    }

    TfrmMain &makeMain(TfrmMainHooks hooks = {})
    {
        // The assignment builds the new window before it destroys an old one. Tests that start
        // twice therefore call main.reset() first; the returned reference is valid until then.
        main = std::make_unique<TfrmMain>(nullptr, std::move(hooks));
        main->show();
        main->FormShow();
        return *main;
    }

    int subWindowCount() const { return int(main->mdiArea()->subWindowList().size()); }
    QWidget *activeChild() const
    {
        // There is no active frame when no child is open, and the caller then gets a null pointer.
        QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    QStringList messageTexts() const
    {
        QStringList out;
        for (const MessageRequest &r : messages)
            out << r.text;
        return out;
    }

    QTemporaryDir home;
    std::unique_ptr<TfrmMain> main;
    QStringList registered;
    QHash<QString, int> created;
    // Becomes null by itself when the dialog is deleted, which is how a test sees that it was
    // released.
    QPointer<QDialog> lastDialog;
    // Static, because the queued closing function captures only the dialog. The value outlives a
    // test, so it has to be reset before use.
    static inline bool dialogWasModal = false;
    QList<MessageRequest> messages;
    QList<MessageResult> answers;
    MessageHandler previousHandler;
};

using MainWindow = MainWindowBase;

} // namespace

TEST_F(MainWindow, CaptionNameAndMaximisedStart)
{
    TfrmMain &m = makeMain();
    EXPECT_EQ(m.objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Velko商务管理软件"));
    // The window state is a set of flags, so the maximised bit is tested on its own.
    EXPECT_TRUE(m.windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindow, FireMenuItemIgnoresCase)
{
    registerFake(QStringLiteral("TfrmBuyOrder"), QStringLiteral("采购订单"));
    TfrmMain &m = makeMain();
    for (const char *name : {"njhorder", "NJHORDER", "NJHORder"})
        EXPECT_TRUE(m.fireMenuItem(QString::fromUtf8(name))) << name;
    // Three spellings were fired, yet one window was made: the second and third call found the
    // first one.
    EXPECT_EQ(created.value(QStringLiteral("TfrmBuyOrder")), 1);
    ASSERT_NE(activeChild(), nullptr);
    // The child is named after its class without the leading T, whatever its title says.
    EXPECT_EQ(activeChild()->objectName(), QStringLiteral("frmBuyOrder"));

    EXPECT_FALSE(m.fireMenuItem(QStringLiteral("NoSuchItem")));
    // A sub-menu opens nothing by itself.
    EXPECT_FALSE(m.fireMenuItem(QStringLiteral("njh")));
    EXPECT_EQ(subWindowCount(), 1);
}

TEST_F(MainWindow, SingleInstanceWindowIsBroughtBackToTheFront)
{
    registerFake(QStringLiteral("TfrmBuyOrder"));
    registerFake(QStringLiteral("TfrmSaleOrder"));
    registerFake(QStringLiteral("TfrmEmployeeInfo"));
    TfrmMain &m = makeMain();

    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NJHORder")));
    QWidget *first = activeChild();
    ASSERT_NE(first, nullptr);
    QMdiSubWindow *firstSub = m.mdiArea()->activeSubWindow();
    // Minimised on purpose: calling the item again must restore the window as well as activate it.
    firstSub->showMinimized();
    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NXSOrder")));
    EXPECT_NE(activeChild(), first);

    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NJHORder")));
    EXPECT_EQ(activeChild(), first);
    EXPECT_FALSE(firstSub->isMinimized());
    EXPECT_EQ(created.value(QStringLiteral("TfrmBuyOrder")), 1);
    EXPECT_EQ(subWindowCount(), 2);

    // Two items of one window class share the one instance.
    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NJBEmployee")));
    // Both items name TfrmEmployeeInfo, so the second one finds the window that the first one
    // opened.
    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NQTEmployee")));
    EXPECT_EQ(created.value(QStringLiteral("TfrmEmployeeInfo")), 1);

    // Once closed, the next call opens a fresh one.
    QPointer<QWidget> gone = first;
    firstSub->close();
    // Closed windows are deleted with a delay that only a running event loop would end. The test
    // has none, so it carries out the pending deletions by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NJHORder")));
    EXPECT_EQ(created.value(QStringLiteral("TfrmBuyOrder")), 2);
}

TEST_F(MainWindow, SomeWindowsOpenAnewOnEveryCall)
{
    struct Case { const char *item; const char *cls; };
    const Case cases[] = {
        {"NJBPayType", "TfrmRePayTypeInfo"},
        {"NXTUser", "TfrmUserInfo"},
        {"N62", "TfrmGuidForm"},
    };
    for (const Case &c : cases)
        registerFake(QString::fromUtf8(c.cls));
    TfrmMain &m = makeMain();
    const int before = subWindowCount();  // the navigation desktop of the first show
    for (const Case &c : cases) {
        // The navigation desktop was already made once by the first show, so the count is taken
        // relative to what was there.
        const int had = created.value(QString::fromUtf8(c.cls));
        ASSERT_TRUE(m.fireMenuItem(QString::fromUtf8(c.item)));
        ASSERT_TRUE(m.fireMenuItem(QString::fromUtf8(c.item)));
        EXPECT_EQ(created.value(QString::fromUtf8(c.cls)), had + 2) << c.item;
    }
    // Three items fired twice each give six more windows.
    EXPECT_EQ(subWindowCount(), before + 6);
}

TEST_F(MainWindow, DialogsRunModallyAndAreReleased)
{
    registerSelfClosingDialog(QStringLiteral("TfrmGoodsType"));
    TfrmMain &m = makeMain();
    dialogWasModal = false;
    // The call returns only after the dialog has closed itself, so everything below can be checked
    // at once.
    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NJBGoodsType")));
    EXPECT_EQ(created.value(QStringLiteral("TfrmGoodsType")), 1);
    EXPECT_TRUE(dialogWasModal);
    // The main window has to delete the dialog after it ran; otherwise each call would leave one
    // behind as its child.
    EXPECT_TRUE(lastDialog.isNull());
    EXPECT_EQ(subWindowCount(), 0);
}

TEST_F(MainWindow, ItemsOfUnbuiltWindowsAreDisabledWithTheirCaption)
{
    TfrmMain &m = makeMain();
    QAction *pay = m.menuItem(QStringLiteral("NJHPay"));
    // The item exists even though no window is registered for it: it stays in the menu with its
    // caption, only disabled.
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(pay->text(), QStringLiteral("采购付款单"));
    EXPECT_FALSE(pay->isEnabled());
    EXPECT_FALSE(m.isMenuItemEnabled(QStringLiteral("njhpay")));
    EXPECT_FALSE(m.fireMenuItem(QStringLiteral("NJHPay")));
    EXPECT_EQ(subWindowCount(), 0);

    // The about box is the main window's own; commands need no factory.
    EXPECT_TRUE(m.menuItem(QStringLiteral("NHelpAbount"))->isEnabled());
    EXPECT_TRUE(m.menuItem(QStringLiteral("C1"))->isEnabled());
    // Switching needs the log-in dialog, which is not wired here.
    EXPECT_FALSE(m.menuItem(QStringLiteral("NXTChangeUeser"))->isEnabled());
    EXPECT_FALSE(m.menuItem(QStringLiteral("NXTChangeAccount"))->isEnabled());

    registerFake(QStringLiteral("TfrmJHPay"));
    // A class registered after the window was built shows in the menu only after this call.
    m.refreshMenuAvailability();
    EXPECT_TRUE(pay->isEnabled());
    // A second item of the same window class has become usable too, and the lower-case name finds
    // it.
    EXPECT_TRUE(m.fireMenuItem(QStringLiteral("ncwjhpay")));
    EXPECT_EQ(created.value(QStringLiteral("TfrmJHPay")), 1);
}

TEST_F(MainWindow, MenuVisibilityFollowsTheAccountSet)
{
    struct Case { bool pos; bool oa; };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case &c : cases) {
        // The flags are set before the window is built, which takes the visibility of its items
        // from them.
        session().blnPosFlag = c.pos;
        session().blnUseOA = c.oa;
        TfrmMain &m = makeMain();
        for (const char *n : {"NQT", "NQTShop", "NReportQT", "N33", "frmQryQTDay1"})
            EXPECT_EQ(m.isMenuItemVisible(QString::fromUtf8(n)), c.pos) << n << " pos=" << c.pos;
        EXPECT_EQ(m.isMenuItemVisible(QStringLiteral("NFZOA")), c.oa);
        // These stay hidden whatever the two flags say.
        for (const char *n : {"NKH", "NSC", "NReportSC", "NKHManage", "NSCReport"})
            EXPECT_FALSE(m.isMenuItemVisible(QString::fromUtf8(n))) << n;
        for (const char *n : {"NBarCode", "NJB", "NJHORder", "N294"})
            EXPECT_TRUE(m.isMenuItemVisible(QString::fromUtf8(n))) << n;
        // Hidden by definition.
        for (const char *n : {"NJBCompany", "NJHReORder", "NDesign", "N14"})
            EXPECT_FALSE(m.isMenuItemVisible(QString::fromUtf8(n))) << n;
        // The old window must be gone before the next round builds one with other flags.
        main.reset();
    }
}

TEST_F(MainWindow, MdiModeFollowsMainShowFlag)
{
    struct Case { const char *config; bool tabbed; };
    // Only the exact word "True" or an empty or missing value gives tabs. The lower-case "true"
    // gives free windows, so the comparison must stay case-sensitive.
    const Case cases[] = {
        {"[MainForm]\nMainShowFlag=True\n", true},
        {"[MainForm]\nMainShowFlag=False\n", false},
        {"[MainForm]\nMainShowFlag=true\n", false},
        {"[MainForm]\nMainShowFlag=\n", true},
        {"", true},
    };
    for (const Case &c : cases) {
        writeConfig(QString::fromUtf8(c.config));
        TfrmMain &m = makeMain();
        EXPECT_EQ(m.tabbedMdi(), c.tabbed) << c.config;
        main.reset();
    }
}

TEST_F(MainWindow, CombineAndSplitCloseTheDesktops)
{
    registerFake(QStringLiteral("TfrmGuidForm"), QStringLiteral("导航窗体"));
    registerFake(QStringLiteral("TfrmMainDock"), QStringLiteral("简易桌面"));
    registerFake(QStringLiteral("TfrmBuyOrder"), QStringLiteral("采购订单"));
    TfrmMain &m = makeMain();
    // The first show opened both desktops, the simple one in front.
    ASSERT_EQ(subWindowCount(), 2);
    // The simple desktop has to be opened last, because the newest window is the active one.
    EXPECT_EQ(activeChild()->objectName(), QStringLiteral("frmMainDock"));
    m.fireMenuItem(QStringLiteral("NJHORder"));

    // Joining the windows into tabs closes both desktops and leaves the one business window.
    m.fireMenuItem(QStringLiteral("N52"));
    EXPECT_TRUE(m.tabbedMdi());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m.mdiChildren().size(), 1);
    EXPECT_EQ(m.mdiChildren().first()->objectName(), QStringLiteral("frmBuyOrder"));
    // With tabs the title is a blank, the program name, a hyphen and the title of the active
    // window.
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Velko商务管理软件-采购订单"));

    // Opens the navigation desktop again, so that splitting has one to close: two windows become
    // one.
    m.fireMenuItem(QStringLiteral("N62"));
    m.splitWindows();
    EXPECT_FALSE(m.tabbedMdi());
    EXPECT_EQ(m.mdiChildren().size(), 1);
    // Free windows show their own titles, so the main window goes back to the bare program name.
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Velko商务管理软件"));
}

TEST_F(MainWindow, TabsCloseByTheirButtonOrAMiddleClick)
{
    registerFake(QStringLiteral("TfrmBuyOrder"), QStringLiteral("采购订单"));
    registerFake(QStringLiteral("TfrmSaleOrder"), QStringLiteral("销售订单"));
    registerFake(QStringLiteral("TfrmCKMove"), QStringLiteral("仓库调拨单"));
    writeConfig(QStringLiteral("[MainForm]\nMainShowFlag=True\n"));
    TfrmMain &m = makeMain();
    ASSERT_TRUE(m.tabbedMdi());
    m.fireMenuItem(QStringLiteral("NJHORder"));
    m.fireMenuItem(QStringLiteral("NXSOrder"));
    m.fireMenuItem(QStringLiteral("NCKMove"));
    // The tab bar belongs to the inside of QMdiArea and can only be reached by searching its
    // children.
    auto *bar = m.mdiArea()->findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(bar->currentIndex()), QStringLiteral("仓库调拨单"));
    for (int i = 0; i < bar->count(); ++i) {
        // The style decides on which side the close button sits, so the left side is tried when
        // the right one is empty.
        QWidget *button = bar->tabButton(i, QTabBar::RightSide);
        if (!button)
            button = bar->tabButton(i, QTabBar::LeftSide);
        ASSERT_NE(button, nullptr);
        // Each tab has its button, but only the current tab may show it.
        EXPECT_EQ(!button->isHidden(), i == bar->currentIndex()) << i;
    }

    // A middle click on the first tab closes "采购订单".
    QTest::mouseClick(bar, Qt::MiddleButton, {}, bar->tabRect(0).center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (QWidget *w : m.mdiChildren())
        left << w->objectName();
    // Sorted, so that the check does not depend on the order in which the windows are listed.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("frmCKMove"), QStringLiteral("frmSaleOrder")}));
}

TEST_F(MainWindow, WindowActions)
{
    registerFake(QStringLiteral("TfrmBuyOrder"));
    registerFake(QStringLiteral("TfrmSaleOrder"));
    registerFake(QStringLiteral("TfrmCKMove"));
    // Tiling and cascading work from tabs too: they switch to free windows.
    for (const bool tabbed : {false, true}) {
        SCOPED_TRACE(tabbed ? "tabs" : "windows");
        writeConfig(tabbed ? QStringLiteral("[MainForm]\nMainShowFlag=True\n") : QStringLiteral("[MainForm]\nMainShowFlag=False\n"));
        TfrmMain &m = makeMain();
        ASSERT_EQ(m.tabbedMdi(), tabbed);
        // A known size gives the tiled windows enough room for the comparisons below.
        m.resize(800, 600);
        m.fireMenuItem(QStringLiteral("NJHORder"));
        m.fireMenuItem(QStringLiteral("NXSOrder"));
        // In order of creation, so index 0 is the first window opened, whichever one is active.
        const auto subs = m.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        ASSERT_EQ(subs.size(), 2);
        // The frames carry an icon of their own, not the toolkit's logo.
        for (QMdiSubWindow *sub : subs)
            EXPECT_TRUE(sub->testAttribute(Qt::WA_SetWindowIcon) && !sub->windowIcon().isNull());

        m.fireMenuItem(QStringLiteral("H2"));  // one above the other
        EXPECT_FALSE(m.tabbedMdi());
        const QRect area = m.mdiArea()->viewport()->rect();
        EXPECT_EQ(subs[0]->geometry().width(), area.width());
        // QRect::bottom() is the last row inside the rectangle: a frame from 0 with height 300
        // ends at 299, and the next one starts at 300. Equality therefore means neither gap nor
        // overlap.
        EXPECT_EQ(subs[1]->geometry().top(), subs[0]->geometry().bottom() + 1);
        m.fireMenuItem(QStringLiteral("T1"));  // side by side
        EXPECT_EQ(subs[0]->geometry().height(), area.height());
        // The same rule across: right() is the last column inside, so the neighbour starts one
        // further on.
        EXPECT_EQ(subs[1]->geometry().left(), subs[0]->geometry().right() + 1);

        // Cascading gives windows of at least two thirds of the area, each a
        // step to the lower right of the one before, all inside the area.
        if (tabbed)
            m.setTabbedMdi(true);
        // A third window makes the steps of the cascade visible twice.
        m.fireMenuItem(QStringLiteral("NCKMove"));
        m.fireMenuItem(QStringLiteral("C1"));
        EXPECT_FALSE(m.tabbedMdi());
        // The tab bar may be missing or merely hidden after the change; both count as gone.
        EXPECT_EQ(m.mdiArea()->findChild<QTabBar *>() && m.mdiArea()->findChild<QTabBar *>()->isVisible(), false);
        const auto all = m.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        ASSERT_EQ(all.size(), 3);
        for (int i = 0; i < all.size(); ++i) {
            const QRect g = all[i]->geometry();
            // Whole-number division rounds down: an area 800 wide asks for at least 533.
            EXPECT_GE(g.width(), area.width() * 2 / 3) << i;
            EXPECT_GE(g.height(), area.height() * 2 / 3) << i;
            EXPECT_TRUE(area.contains(g)) << i;
            if (i > 0) {
                EXPECT_GT(g.left(), all[i - 1]->geometry().left()) << i;
                EXPECT_GT(g.top(), all[i - 1]->geometry().top()) << i;
            }
        }

        m.fireMenuItem(QStringLiteral("C2"));
        EXPECT_TRUE(subs[0]->isMinimized());
        EXPECT_TRUE(subs[1]->isMinimized());

        // All windows are minimised at this point, so one is activated to give the next command
        // something to close.
        m.mdiArea()->setActiveSubWindow(subs[1]);
        m.fireMenuItem(QStringLiteral("l1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Three windows were open and exactly one has gone.
        EXPECT_EQ(subWindowCount(), 2);
        // The second round needs a new window, because the mode is read from the file at the
        // start.
        main.reset();
    }
}

TEST_F(MainWindow, AWindowClosingItselfTakesItsFrameAlong)
{
    registerFake(QStringLiteral("TfrmBuyOrder"));
    TfrmMain &m = makeMain();
    m.fireMenuItem(QStringLiteral("NJHORder"));
    QPointer<QMdiSubWindow> sub = m.mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    // Only the inner widget is closed here. The frame around it must not remain as an empty
    // window.
    sub->widget()->close();  // e.g. Esc, or no view right
    // The events caused by the closing run first, then the deletions they may have asked for.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    EXPECT_EQ(subWindowCount(), 0);
}

TEST_F(MainWindow, StatusBarWithoutAnAccountSet)
{
    writeConfig(QStringLiteral("[服务器配置]\n服务器名=db.example:5433\n[MainForm]\nMainShowFlag=False\n"));
    session().strCurAccountName = QStringLiteral("演示帐套");
    session().strUserName = QStringLiteral("系统管理员");
    TfrmMain &m = makeMain();
    EXPECT_EQ(m.statusText(0), QStringLiteral("服务器名：db.example:5433"));
    // The name from the configuration is also stored in the session, not just displayed.
    EXPECT_EQ(session().strServerName, QStringLiteral("db.example:5433"));
    EXPECT_EQ(m.statusText(1), QStringLiteral("帐套名：演示帐套"));
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：系统管理员"));
    // Without an account connection there is no data version to read, so nothing follows the V.
    EXPECT_EQ(m.statusText(3), QStringLiteral("版本：零售版 V"));
}

TEST_F(MainWindow, SupportAndCalculatorGoThroughTheShellTheManualOpensInTheProgram)
{
    QList<QUrl> opened;
    QStringList started;
    TfrmMainHooks hooks;
    hooks.openUrl = [&](const QUrl &u) { opened << u; return true; };
    // Program and arguments are joined again, so the check holds however the command line was
    // divided.
    hooks.startProgram = [&](const QString &p, const QStringList &a) { started << (QStringList{p} + a).join(' '); return true; };
    // Written before the window is built: the calculator command and the support address both come
    // from this file.
    writeConfig(QStringLiteral("[MainForm]\nMainShowFlag=False\nCalculator=mycalc --basic\nSupportUrl=https://support.example/chat\n"));
    TfrmMain &m = makeMain(hooks);

    m.fireMenuItem(QStringLiteral("N55"));
    EXPECT_EQ(started, QStringList{QStringLiteral("mycalc --basic")});

    EXPECT_TRUE(m.menuItem(QStringLiteral("QQ1"))->isEnabled());
    m.fireMenuItem(QStringLiteral("QQ1"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://support.example/chat")));

    // No manual in the home folder: the user is told, nothing is opened.
    m.fireMenuItem(QStringLiteral("NHelpDocunment"));
    // Still the one address from the support item; a missing manual must not reach the shell.
    EXPECT_EQ(opened.size(), 1);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Velko说明书.html")));
    EXPECT_EQ(m.menuItem(QStringLiteral("NHelpDocunment"))->shortcut(), QKeySequence(Qt::Key_F1));

    // The manual the build ships, once copied into the home folder, opens
    // with F1 in a window of the program (no web browser needed), and its
    // links lead to the other pages in the same window; every link between
    // its pages leads to a page that is there.
    ASSERT_TRUE(AppPaths::installShippedFiles(QStringLiteral(TOLVEX_SHIPPED_DIR)).isEmpty());
    m.fireMenuItem(QStringLiteral("NHelpDocunment"));
    EXPECT_EQ(opened.size(), 1);
    // The help window is found as a child of the main window and so goes away together with it.
    auto *helpWindow = m.findChild<HelpWindow *>();
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_FALSE(helpWindow->isModal());
    const QUrl contents = QUrl::fromLocalFile(AppPaths::file(QStringLiteral("help/Velko说明书.html")));
    EXPECT_EQ(helpWindow->browser()->source(), contents);
    EXPECT_FALSE(helpWindow->browser()->toPlainText().trimmed().isEmpty());
    // A relative address is resolved against the page now shown, just as when a reader follows a
    // link.
    helpWindow->browser()->setSource(QUrl(QStringLiteral("lists.html")));
    EXPECT_EQ(helpWindow->browser()->source().fileName(), QStringLiteral("lists.html"));
    EXPECT_FALSE(helpWindow->browser()->toPlainText().trimmed().isEmpty());
    m.fireMenuItem(QStringLiteral("NHelpDocunment"));  // the same window, back at the contents
    // The second call has to reuse the window and lead it back to the contents page.
    EXPECT_EQ(m.findChildren<HelpWindow *>().size(), 1);
    EXPECT_EQ(helpWindow->browser()->source(), contents);
    const QDir help(AppPaths::file(QStringLiteral("help")));
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
    for (const QString &page : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(help.filePath(target))) << page.toStdString() << " -> " << target.toStdString();
        }
    }

    main.reset();
    writeConfig(QStringLiteral("[MainForm]\nMainShowFlag=False\n"));
    TfrmMain &m2 = makeMain(hooks);
    // Without an address in the configuration the support item has nowhere to lead and is
    // disabled.
    EXPECT_FALSE(m2.menuItem(QStringLiteral("QQ1"))->isEnabled());
}

TEST_F(MainWindow, SwitchingClosesBusinessWindowsButKeepsDesktops)
{
    registerFake(QStringLiteral("TfrmMainDock"));
    registerFake(QStringLiteral("TfrmBuyOrder"));
    registerFake(QStringLiteral("TfrmSaleOrder"));
    QList<int> pages;
    TfrmMainHooks hooks;
    // Plays the log-in dialog: notes the page it was asked for and changes the session as a real
    // log-in would. In the result the first flag stands for another account set, the second for a
    // completed log-in.
    hooks.runAccountDialog = [&](QWidget *, int page) {
        pages << page;
        session().strUserName = QStringLiteral("李四");
        return AccountDialogResult{false, true};
    };
    session().strUserName = QStringLiteral("张三");
    TfrmMain &m = makeMain(hooks);
    m.fireMenuItem(QStringLiteral("NJHORder"));
    m.fireMenuItem(QStringLiteral("NXSOrder"));
    // The last window opened is the active one, and each factory in this test makes a FakeWindow,
    // so the cast holds.
    auto *refusing = static_cast<FakeWindow *>(activeChild());
    refusing->refuseClose = true;

    // A window that keeps its unsaved work stops the switch before the dialog.
    m.fireMenuItem(QStringLiteral("NXTChangeUeser"));
    // No page was recorded, so the windows are closed before the dialog appears and a refusal
    // leaves the user logged in.
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：张三"));

    refusing->refuseClose = false;
    m.fireMenuItem(QStringLiteral("NXTChangeUeser"));
    // A change of operator opens the dialog on page 2; a change of account set uses page 1.
    EXPECT_EQ(pages, QList<int>{2});
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：李四"));
    ASSERT_EQ(m.mdiChildren().size(), 1);
    EXPECT_EQ(m.mdiChildren().first()->objectName(), QStringLiteral("frmMainDock"));
}

TEST_F(MainWindow, AccountSwitchWithoutLogInReturnsToThePreviousSet)
{
    registerFake(QStringLiteral("TfrmBuyOrder"));
    // Empty until the hook runs, so a missing call can be told from one with an empty session.
    std::optional<Session> restoredWith;
    TfrmMainHooks hooks;
    hooks.runAccountDialog = [&](QWidget *, int page) {
        EXPECT_EQ(page, 1);
        // The dialog has already switched the session to the new set when the user gives up the
        // log-in, so these values have to be undone.
        session().intCurAccountNo = 9;
        session().strCurAccountName = QStringLiteral("新帐套");
        session().strCurDBName = QStringLiteral("VeOther");
        session().blnPosFlag = false;
        return AccountDialogResult{true, false};
    };
    // Receives the session as it was before the dialog, which is what a real hook needs to connect
    // to the old set again.
    hooks.restoreAccountSet = [&](const Session &previous) {
        restoredWith = previous;
        return true;
    };
    session().intCurAccountNo = 1;
    session().strCurAccountName = QStringLiteral("旧帐套");
    session().strCurDBName = QStringLiteral("VeDe5");
    session().strUserNo = QStringLiteral("001");
    session().strUserName = QStringLiteral("张三");
    session().blnPosFlag = true;
    TfrmMain &m = makeMain(hooks);
    m.fireMenuItem(QStringLiteral("NJHORder"));

    m.fireMenuItem(QStringLiteral("NXTChangeAccount"));
    // Account number, names and flags all have to return; a session partly on the new set would
    // mix two accounts.
    EXPECT_EQ(session().intCurAccountNo, 1);
    EXPECT_EQ(session().strCurAccountName, QStringLiteral("旧帐套"));
    EXPECT_EQ(session().strCurDBName, QStringLiteral("VeDe5"));
    EXPECT_TRUE(session().blnPosFlag);
    ASSERT_TRUE(restoredWith.has_value());
    EXPECT_EQ(restoredWith->strCurDBName, QStringLiteral("VeDe5"));
    EXPECT_EQ(m.statusText(1), QStringLiteral("帐套名：旧帐套"));
    // The old set has this part switched on, so the menu must agree with the restored flag and not
    // with the one the dialog left.
    EXPECT_TRUE(m.isMenuItemVisible(QStringLiteral("NQT")));
}

TEST_F(MainWindow, AccountSwitchWithLogInShowsTheNewSet)
{
    int upgradeChecks = 0;
    TfrmMainHooks hooks;
    hooks.runAccountDialog = [&](QWidget *, int) {
        session().strCurAccountName = QStringLiteral("新帐套");
        session().strUserName = QStringLiteral("李四");
        session().blnPosFlag = false;
        session().blnUseOA = true;
        return AccountDialogResult{true, true};
    };
    // A result of 1 means that nothing stands in the way and work goes on; 0 and 2 both end the
    // program.
    hooks.updateOldAccount = [&] { ++upgradeChecks; return 1; };
    // Reports a failure if it is called at all: after a completed log-in the new set must stay.
    hooks.restoreAccountSet = [](const Session &) {
        ADD_FAILURE() << "no return to the previous set after a log-in";
        return true;
    };
    session().strCurAccountName = QStringLiteral("旧帐套");
    session().blnPosFlag = true;
    TfrmMain &m = makeMain(hooks);
    ASSERT_TRUE(m.isMenuItemVisible(QStringLiteral("NQT")));
    // The old set does not use operator messages, so the poll rests until the switch.
    ASSERT_FALSE(m.messageTimer()->isActive());

    m.fireMenuItem(QStringLiteral("NXTChangeAccount"));
    EXPECT_EQ(upgradeChecks, 1);
    EXPECT_EQ(m.statusText(1), QStringLiteral("帐套名：新帐套"));
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：李四"));
    EXPECT_FALSE(m.isMenuItemVisible(QStringLiteral("NQT")));
    EXPECT_FALSE(m.isMenuItemVisible(QStringLiteral("N33")));
    EXPECT_TRUE(m.isMenuItemVisible(QStringLiteral("NFZOA")));
    // The new set uses operator messages, so the switch itself has to start the timer.
    EXPECT_TRUE(m.messageTimer()->isActive());
}

TEST_F(MainWindow, AnOperatorSwitchThatEndsOnAnotherSetShowsThatSet)
{
    // "切换操作员", then back to the list, another set and a log-in there.
    registerFake(QStringLiteral("TfrmMainDock"));
    int upgradeChecks = 0;
    TfrmMainHooks hooks;
    hooks.runAccountDialog = [&](QWidget *, int page) {
        // The dialog was opened for a change of operator, yet it reports another account set. The
        // main window has to go by the result, not by the page it asked for.
        EXPECT_EQ(page, 2);
        session().intCurAccountNo = 2;
        session().strCurAccountName = QStringLiteral("二号店");
        session().strCurDBName = QStringLiteral("Shop2");
        session().strUserName = QStringLiteral("李四");
        session().blnPosFlag = false;
        session().blnUseOA = true;
        return AccountDialogResult{true, true};
    };
    hooks.updateOldAccount = [&] { ++upgradeChecks; return 1; };
    session().intCurAccountNo = 1;
    session().strCurAccountName = QStringLiteral("一号店");
    session().strCurDBName = QStringLiteral("Shop1");
    session().strUserName = QStringLiteral("张三");
    session().blnPosFlag = true;
    TfrmMain &m = makeMain(hooks);
    // The desktop opened once with the first show; a second one later proves that it was opened
    // afresh.
    ASSERT_EQ(created.value(QStringLiteral("TfrmMainDock")), 1);
    ASSERT_TRUE(m.isMenuItemVisible(QStringLiteral("NQT")));

    m.fireMenuItem(QStringLiteral("NXTChangeUeser"));
    EXPECT_EQ(upgradeChecks, 1);
    EXPECT_EQ(m.statusText(1), QStringLiteral("帐套名：二号店"));
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：李四"));
    EXPECT_FALSE(m.isMenuItemVisible(QStringLiteral("NQT")));
    EXPECT_TRUE(m.isMenuItemVisible(QStringLiteral("NFZOA")));
    EXPECT_TRUE(m.messageTimer()->isActive());
    // The desktops show the new set: they are opened again.
    EXPECT_EQ(created.value(QStringLiteral("TfrmMainDock")), 2);
    // The old desktop must have been closed, or there would be two.
    ASSERT_EQ(m.mdiChildren().size(), 1);

    // The same operator switch on the same set keeps the desktops.
    hooks.runAccountDialog = [](QWidget *, int) {
        session().strUserName = QStringLiteral("王五");
        return AccountDialogResult{false, true};
    };
    // The main window holds its own copy of the hooks, so changing the local ones has no effect
    // until they are handed over again.
    m.setHooks(hooks);
    m.fireMenuItem(QStringLiteral("NXTChangeUeser"));
    // No second check: the upgrade belongs to a change of account set, not of operator.
    EXPECT_EQ(upgradeChecks, 1);
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：王五"));
    EXPECT_EQ(created.value(QStringLiteral("TfrmMainDock")), 2);
}

TEST_F(MainWindow, AnUpgradeAfterTheSwitchEndsTheProgram)
{
    struct Case { int result; const char *text; };
    // 0 reports a failed upgrade and 2 a finished one. Each has its own text, and both end the
    // program.
    const Case cases[] = {{0, "系统升级失败，请重新登陆！"}, {2, "系统升级完毕,系统将退出，请重新登陆！"}};
    for (const Case &c : cases) {
        std::optional<int> quitCode;
        TfrmMainHooks hooks;
        hooks.runAccountDialog = [](QWidget *, int) { return AccountDialogResult{true, true}; };
        hooks.updateOldAccount = [&] { return c.result; };
        // Notes the request instead of quitting, since a real quit would end the test run.
        hooks.quitProgram = [&](int code) { quitCode = code; };
        messages.clear();
        TfrmMain &m = makeMain(hooks);
        m.fireMenuItem(QStringLiteral("NXTChangeAccount"));
        EXPECT_TRUE(quitCode.has_value()) << c.result;
        EXPECT_TRUE(messageTexts().contains(QString::fromUtf8(c.text))) << c.result;
        // The program ends without the exit question.
        messages.clear();
        // The decision to quit has been made, so closing must neither ask nor be stopped.
        m.close();
        EXPECT_TRUE(messages.isEmpty());
        main.reset();
    }
}

TEST_F(MainWindow, ExitQuestionDeclinedKeepsTheWindow)
{
    registerFake(QStringLiteral("TfrmBuyOrder"));
    TfrmMain &m = makeMain();
    m.fireMenuItem(QStringLiteral("NJHORder"));
    // Queued for the exit question, which would otherwise be answered with Yes.
    answers << MessageResult::No;
    m.fireMenuItem(QStringLiteral("N45"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral("确实要退出系统吗？"));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_TRUE(m.isVisible());
    // The question comes before any child is closed, so a No leaves all of them open.
    EXPECT_EQ(m.mdiChildren().size(), 1);

    // Yes, but a window refuses to close: the program stays.
    static_cast<FakeWindow *>(m.mdiChildren().first())->refuseClose = true;
    answers << MessageResult::Yes;
    m.close();
    // The user's Yes is not enough: one child that keeps its work holds the whole program open.
    EXPECT_TRUE(m.isVisible());
}

TEST_F(MainWindow, AboutBoxShowsEditionAndVersion)
{
    // The version is passed as a bare number; the box adds the V itself.
    TfrmAbout about(QStringLiteral("零售版"), QStringLiteral("1.05"));
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(about.productText(), QStringLiteral("Velko商务管理软件系列"));
    EXPECT_EQ(about.editionText(), QStringLiteral("版  本：零售版"));
    EXPECT_EQ(about.versionText(), QStringLiteral("版本号：V1.05"));
}

TEST(OperatorMessagePopup, StartsBelowTheScreenNearItsRightEdge)
{
    // The popup starts 310 pixels left of the right edge: 1920 - 310 = 1610. Its top is the lower
    // edge of the screen, so it begins out of sight.
    EXPECT_EQ(operatorMessagePopupOrigin(QRect(0, 0, 1920, 1080)), QPoint(1610, 1080));
    // A second screen to the right shows that its offset counts: 1920 + 1280 - 310 = 2890.
    EXPECT_EQ(operatorMessagePopupOrigin(QRect(1920, 0, 1280, 1024)), QPoint(2890, 1024));
}

// ---------------------------------------------------------------------------
// With an account set

namespace {

// Adds a scratch database with just the tables that the main window reads or writes in these
// tests. The base part must run first, because it empties the session and drops the account
// connection.
class MainWindowDb : public MainWindowBase
{
protected:
    void SetUp() override
    {
        MainWindowBase::SetUp();
        Connection &c = db.conn();
        const bool pg = c.isPostgres();
        // The two database kinds name the time type and the self-numbering key differently; the
        // rest of the schema is shared text.
        const QString ts = pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
        const QString id = pg ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        c.execBatch(QStringLiteral(
            "CREATE TABLE JBUser (UserNo VARCHAR(20) PRIMARY KEY, UserCode VARCHAR(20), UserName VARCHAR(50), SystemFlag INTEGER);"
            "CREATE TABLE XTUpgrade (UpgradeID INTEGER, CurrVersion NUMERIC(9,2));"
            "CREATE TABLE XTUserLog (UserNo VARCHAR(50), ActionDate %1, Computer VARCHAR(50), ActionContent VARCHAR(200));"
            "CREATE TABLE FZOAInfo (OAInfoID %2, SendOperaterID VARCHAR(20), ReceiveOperaterID VARCHAR(20), SendTime %1, "
            "SendSubject VARCHAR(100), SendMsg VARCHAR(2000), Flag INTEGER, ReceiveTime %1);"
            "CREATE TABLE JBGoods (GoodsNo VARCHAR(20) PRIMARY KEY, GoodsCode VARCHAR(20), GoodsName VARCHAR(50), "
            "BarCode VARCHAR(20), SalesType INTEGER, StopFlag INTEGER, DiscountFlag INTEGER, CombineFlag INTEGER, "
            "StoreFlag INTEGER, NewFlag INTEGER, DownLogNo INTEGER);")
                         .arg(ts, id));
        // The version 1.05 in the first row is the one expected in the status bar and the about
        // box.
        c.execBatch(QStringLiteral(
            "INSERT INTO JBUser VALUES ('001', 'system', '系统管理员', 1), ('002', 'op2', '张三', 0), ('003', 'op3', '李四', 0);"
            "INSERT INTO XTUpgrade VALUES (1, 1.05), (2, 0.5);"));
        // The program gets its own connection to the same database, while the tests read and write
        // through the other one and so see what was really stored.
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(conn->open(db.params())) << conn->lastError().toStdString();
        TDMFM::instance().adoptAccountConnection(std::move(conn));
        session().strCurDBName = db.name();
    }

    // A flag of 0 marks an unread message, 1 a read one; an empty QVariant stores null.
    void sendMessage(const QString &from, const QString &to, const QString &subject, const QString &text,
                     const QDateTime &at, QVariant flag = 0)
    {
        db.conn().exec(QStringLiteral("INSERT INTO FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, "
                                      "SendSubject, SendMsg, Flag) VALUES (:f, :t, :at, :s, :m, :flag)"),
                       {{"f", from}, {"t", to}, {"at", at}, {"s", subject}, {"m", text}, {"flag", flag}});
    }

    test::ScratchDatabase db;
};

} // namespace

TEST_F(MainWindowDb, StatusBarShowsEditionAndDataVersion)
{
    session().strCurAccountName = QStringLiteral("演示帐套");
    session().strUserName = QStringLiteral("系统管理员");
    TfrmMain &m = makeMain();
    // The configuration names no server here, so the text ends after the colon.
    EXPECT_EQ(m.statusText(0), QStringLiteral("服务器名："));
    EXPECT_EQ(m.statusText(1), QStringLiteral("帐套名：演示帐套"));
    EXPECT_EQ(m.statusText(2), QStringLiteral("当前用户：系统管理员"));
    EXPECT_EQ(m.statusText(3), QStringLiteral("版本：零售版 V1.05"));
}

TEST_F(MainWindowDb, MessagePollShowsEachUnreadMessageOnceAndStampsIt)
{
    const QDateTime t1(QDate(2024, 3, 1), QTime(9, 30, 0));
    const QDateTime t2(QDate(2024, 3, 1), QTime(10, 0, 5));
    // The later message is stored first, so the order of display must come from the sending time
    // and not from the row number.
    sendMessage("002", "001", "订货", "明天到货", t2);
    sendMessage("003", "001", "", "请审核", t1, QVariant());  // null Flag counts as unread
    // Already read, and the one below is for someone else: neither may be shown.
    sendMessage("002", "001", "旧", "已读", t1, 1);
    sendMessage("002", "003", "别人", "不是给我的", t1);

    QList<OperatorMessage> shown;
    QList<QPoint> origins;
    TfrmMainHooks hooks;
    hooks.showOperatorMessage = [&](const OperatorMessage &m, const QPoint &origin) {
        shown << m;
        origins << origin;
    };
    // User and flag are set before the window is built, because the poll starts with the first
    // show.
    session().strUserNo = QStringLiteral("001");
    session().blnUseOA = true;
    TfrmMain &m = makeMain(hooks);
    EXPECT_TRUE(m.messageTimer()->isActive());
    EXPECT_EQ(m.messageTimer()->interval(), 1000);

    // The tick is called directly, so the test need not wait a second or run an event loop.
    m.Timer1Timer();
    ASSERT_EQ(shown.size(), 2);
    // The row stores only the number "003"; the name shown has to be looked up in the user table.
    EXPECT_EQ(shown[0].SenDName, QStringLiteral("李四"));
    EXPECT_EQ(shown[0].SendMsg, QStringLiteral("请审核"));
    EXPECT_EQ(shown[0].SendTime, t1);
    EXPECT_EQ(shown[1].SenDName, QStringLiteral("张三"));
    EXPECT_EQ(shown[1].SendSubject, QStringLiteral("订货"));
    EXPECT_EQ(origins[0], origins[1]);

    // Both messages must be marked as read and stamped with the time, including the one whose flag
    // was null.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM FZOAInfo WHERE ReceiveOperaterID = '001' "
                                              "AND Flag = 1 AND ReceiveTime IS NOT NULL")).toInt(), 2);
    // The message that was read before keeps its missing stamp; others' stay unread.
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM FZOAInfo WHERE ReceiveTime IS NULL")).toInt(), 2);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM FZOAInfo WHERE ReceiveOperaterID = '003' "
                                              "AND COALESCE(Flag, 0) = 0")).toInt(), 1);

    // A second tick finds nothing new: the stamps of the first one keep a message from appearing
    // again.
    m.Timer1Timer();
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(MainWindowDb, MessagePollStaysOffWithoutOperatorMessages)
{
    session().blnUseOA = false;
    TfrmMain &m = makeMain();
    EXPECT_FALSE(m.messageTimer()->isActive());
}

TEST_F(MainWindowDb, AFailingPollIsToldOnceAndRetriedWithAGrowingPause)
{
    int shown = 0;
    TfrmMainHooks hooks;
    hooks.showOperatorMessage = [&](const OperatorMessage &, const QPoint &) { ++shown; };
    session().strUserNo = QStringLiteral("001");
    session().blnUseOA = true;
    TfrmMain &m = makeMain(hooks);
    // With the table renamed the query fails while the connection itself stays good.
    db.conn().execBatch(QStringLiteral("ALTER TABLE FZOAInfo RENAME TO FZOAInfoAway"));
    // Leaves only what the failing ticks report, so that they can be counted.
    messages.clear();
    // Each failed tick doubles the pause; only the first one is told.
    const int pauses[] = {2000, 4000, 8000};
    // From the usual 1000 the pause grows to 2000, 4000 and 8000, and the timer keeps running so
    // that the poll can recover by itself.
    for (int pause : pauses) {
        m.Timer1Timer();
        EXPECT_TRUE(m.messageTimer()->isActive());
        EXPECT_EQ(m.messageTimer()->interval(), pause);
    }
    ASSERT_EQ(messages.size(), 1) << messageTexts().join('|').toStdString();
    EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("读取OA信息失败")));
    // A failed query on a living connection must not be taken for a lost one.
    EXPECT_EQ(m.connectionGuard().reconnectCount(), 0);

    // Back to work: the usual pace, and the waiting message is shown.
    db.conn().execBatch(QStringLiteral("ALTER TABLE FZOAInfoAway RENAME TO FZOAInfo"));
    sendMessage("002", "001", "s", "t", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    m.Timer1Timer();
    // One good tick returns to the usual second at once, not step by step.
    EXPECT_EQ(m.messageTimer()->interval(), 1000);
    EXPECT_EQ(shown, 1);
    // A later failure is told again.
    db.conn().execBatch(QStringLiteral("ALTER TABLE FZOAInfo RENAME TO FZOAInfoAway"));
    m.Timer1Timer();
    // The success in between ended the silence, so this failure counts as a first one again.
    EXPECT_EQ(messages.size(), 2);
    db.conn().execBatch(QStringLiteral("ALTER TABLE FZOAInfoAway RENAME TO FZOAInfo"));
}

TEST_F(MainWindowDb, FirstShowAddsTheLayByGoodsOnce)
{
    // An existing article with number 000007 and log number 41 gives the new row something to
    // count on from.
    db.conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, DownLogNo) "
                                  "VALUES ('000007', 'A1', '苹果', 41)"));
    // The window is started twice on the same data; the second start must find the article and
    // leave it alone.
    makeMain();
    main.reset();
    makeMain();
    QSqlQuery q = db.conn().exec(QStringLiteral("SELECT GoodsNo, GoodsCode, BarCode, StoreFlag, SalesType, DownLogNo "
                                                "FROM JBGoods WHERE GoodsName = 'LayBy'"));
    ASSERT_TRUE(q.next());
    // The next number after 000007, again with six digits.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("000008"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("LayBy001"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("LayBy001"));
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 0);
    // One more than the highest log number so far, 41 + 1.
    EXPECT_EQ(q.value(5).toInt(), 42);
    // No second row, so the second start added nothing.
    EXPECT_FALSE(q.next());
}

TEST_F(MainWindowDb, ConfirmedExitWritesTheUserLog)
{
    session().strUserName = QStringLiteral("张三");
    TfrmMain &m = makeMain();
    answers << MessageResult::Yes;
    m.close();
    EXPECT_FALSE(m.isVisible());
    QSqlQuery q = db.conn().exec(QStringLiteral("SELECT UserNo, ActionContent, ActionDate FROM XTUserLog"));
    ASSERT_TRUE(q.next());
    // The UserNo column of the log receives the user's name, so a search in it has to use the
    // name.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("张三"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("退出系统"));
    EXPECT_FALSE(q.value(2).isNull());
    // One exit leaves exactly one entry.
    EXPECT_FALSE(q.next());
}

TEST_F(MainWindowDb, AboutBoxFromTheMenuShowsTheDataVersion)
{
    TfrmMain &m = makeMain();
    QString version;
    // The about box blocks the menu call, so its reading and closing are queued before it opens
    // and run inside its event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *about = qobject_cast<TfrmAbout *>(w)) {
                version = about->versionText();
                // Ends the box; without this the menu call below would never return.
                about->accept();
            }
        }
    });
    ASSERT_TRUE(m.fireMenuItem(QStringLiteral("NHelpAbount")));
    // An empty text here would mean that no about box was found among the open windows.
    EXPECT_EQ(version, QStringLiteral("版本号：V1.05"));
}
