/*
 * Builds the program's main frame and steers it from the first show to the exit. Construction
 * fills the hooks, builds the menu from a table and attaches the connection guard; the first show
 * then sets up the status bar and window mode, opens the two desktops and starts the message poll
 * if the account set uses it. A menu choice arrives as a table entry and goes either to a command
 * or to a registered window class. Switching operator or account set runs the log-in dialog and
 * then makes menus, poll and status bar follow the shared session state. A normal close asks
 * first, while an ending already decided sets a flag that lets the window close without a
 * question.
 */
#include "foundation/mainwindow/ui/TfrmMain.h"

#include "foundation/session/UserLog.h"
#include "foundation/routines/IniRoutines.h"
#include "foundation/session/ConfigServer.h"

#include "shared/Edition.h"
#include "foundation/session/TDMFM.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/GoodsRoutines.h"
#include "foundation/mainwindow/ui/TfrmAbout.h"
#include "platform/AppPaths.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvex {

namespace {

void infoBox(const QString &title, const QString &text, QWidget *parent)
{
    showMessage(MessageIcon::Information, title, text, parent);
}

void errorBox(const QString &title, const QString &text, QWidget *parent)
{
    showMessage(MessageIcon::Critical, title, text, parent);
}

} // namespace

QString TfrmMain::mainCaption()
{
    return QCoreApplication::translate("TfrmMain", "Velko商务管理软件");
}

TfrmMain::TfrmMain(QWidget *parent, TfrmMainHooks hooks) : QMainWindow(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmMain"));
    // The program's title: the task bar's and the one the boxes carry.
    QGuiApplication::setApplicationDisplayName(mainCaption());
    setWindowTitle(mainCaption());
    // Must come before anything that calls a hook. The hooks with a default are called without a
    // test; the three that have none (account dialog, upgrade check, message pop-up) are tested
    // where they are used.
    fillDefaultHooks();

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setTabPosition(QTabWidget::South);
    m_mdi->setTabsClosable(true);
    setCentralWidget(m_mdi);
    m_background = backgroundPicture();
    // The event filter compares against the area's viewport, so the area has to exist by now. The
    // picture is loaded just before, so the first resize can already stretch it.
    m_mdi->viewport()->installEventFilter(this);
    // Qt also sends this signal with no window when none is active any more; the caption then goes
    // back to the plain title.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] {
        updateCaption();
        updateTabButtons();
    });

    // Status bar: server, account set, operator, edition and version.
    static const int widths[4] = {180, 200, 150, 50};
    // The widths are minimums. The last panel alone has a stretch factor, so it starts from 50
    // pixels and takes whatever the other three leave over.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("suiStatusBar1Panel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(m_panels[i], i == 3 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("suiStatusBar1"));

    buildMenu();

    // The tab header's button that turns the tabbed view off.
    m_splitButton = new QToolButton(this);
    m_splitButton->setObjectName(QStringLiteral("btnSplitWindows"));
    m_splitButton->setToolTip(tr("拆分窗体"));
    m_splitButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    m_splitButton->setAutoRaise(true);
    connect(m_splitButton, &QToolButton::clicked, this, [this] { splitWindows(); });
    menuBar()->setCornerWidget(m_splitButton, Qt::TopRightCorner);
    // Hidden at first because the area starts with free windows; setTabbedMdi shows and hides the
    // button along with the mode.
    m_splitButton->setVisible(false);

    // The timer is only prepared here. updateMessageTimer starts it once the session says whether
    // the account set uses the messages.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // About box: the one window of the menu the main window brings itself.
    if (!WindowRegistry::instance().contains(QStringLiteral("TfrmAbout"))) {
        // The factory captures nothing and finds the main window through the owner it is given, so
        // it does not depend on this object staying alive. With any other owner the edition and
        // version texts are empty.
        WindowRegistry::instance().registerWindow(QStringLiteral("TfrmAbout"), [](QWidget *owner) -> QWidget * {
            auto *main = qobject_cast<TfrmMain *>(owner);
            return new TfrmAbout(main ? main->editionName() : QString(),
                                 main ? main->currentVersionText() : QString(), owner);
        });
    }
    // Runs after the about box is registered; earlier, its menu item would be disabled for want of
    // a factory.
    refreshMenuAvailability();

    // Only the reaction to a lost connection is supplied: the operator is told, then the program
    // ends with code 1. endProgram sets the ending flag, so no exit question follows.
    m_guard = std::make_unique<ConnectionGuard>(ConnectionGuard::Hooks{
        {}, {}, {}, {},
        [this] {
            ConnectionGuard::tellLost();
            endProgram(1);
        },
        {}});
    m_guard->attach();

    setWindowState(Qt::WindowMaximized);
}

TfrmMain::~TfrmMain()
{
    // The guard holds a callback to this window, so it is detached while the members that callback
    // uses still exist.
    m_guard->detach();
}

// Fills only the hooks that are empty, so a caller can replace a single service and keep the
// defaults for the rest.
void TfrmMain::fillDefaultHooks()
{
    if (!m_hooks.readConfig) {
        m_hooks.readConfig = [](const QString &section, const QString &key) {
            return ReadIniString(session().strConfigFile, section, key);
        };
    }
    if (!m_hooks.editionName)
        m_hooks.editionName = [] {
            QString name;
            GetEditionName(5, name);
            return name;
        };
    if (!m_hooks.writeUserLog) {
        m_hooks.writeUserLog = [this](const QString &user, const QString &content) {
            // A failed log entry is shown in a box and not passed on, so closeEvent can still
            // finish the exit when the log cannot be written.
            try {
                WriteUserLog(mainConnection(), user, content);
            } catch (const DbError &e) {
                errorBox(tr("错误！"), tr("日志写入错误，连接服务器失败或日志已满！") + QLatin1Char('\n') + e.reason(), this);
            }
        };
    }
    if (!m_hooks.restoreAccountSet) {
        m_hooks.restoreAccountSet = [](const Session &previous) {
            Connection &conn = mainConnection();
            // If the dialog never moved the connection, it is left untouched and counts as
            // restored. Otherwise the current parameters are reused with just the database name
            // put back.
            if (conn.isOpen() && conn.databaseName() == previous.strCurDBName)
                return true;
            ConnectParams params = conn.params();
            params.database = previous.strCurDBName;
            params.createIfMissing = false;
            return conn.open(params);
        };
    }
    if (!m_hooks.closeBusinessWindow) {
        // QWidget::close returns false when the window's close event is ignored, which is the
        // "keep it open" answer closeBusinessWindows expects.
        m_hooks.closeBusinessWindow = [](QWidget *window) { return window->close(); };
    }
    if (!m_hooks.openUrl)
        m_hooks.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_hooks.startProgram) {
        m_hooks.startProgram = [](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        };
    }
    if (!m_hooks.quitProgram)
        m_hooks.quitProgram = [](int code) { QCoreApplication::exit(code); };
}

void TfrmMain::setHooks(TfrmMainHooks hooks)
{
    // The whole set is replaced: a hook missing from the new set goes back to its default, not to
    // the one installed before. The menu is refreshed because the two switch items depend on the
    // account dialog hook.
    m_hooks = std::move(hooks);
    fillDefaultHooks();
    refreshMenuAvailability();
}

QString TfrmMain::editionName() const
{
    return m_hooks.editionName();
}

QString TfrmMain::currentVersionText() const
{
    Connection &conn = mainConnection();
    // Without an open connection there is no version to read, so the text is empty and no error
    // box appears. A failed query is shown in a box and gives an empty text too.
    if (!conn.isOpen())
        return {};
    try {
        return GetCurrVersion(conn);
    } catch (const DbError &e) {
        errorBox(tr("错误"), e.reason(), const_cast<TfrmMain *>(this));
        return {};
    }
}

// ---------------------------------------------------------------------------
// Menu

void TfrmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("suiMainMenu1"));
    const auto table = mainMenuTable();

    // Items with children become sub-menus.
    QSet<QString> parents;
    // The first pass collects the names used as a parent, because the second has to know at
    // creation whether an item becomes a sub-menu or a plain action.
    for (const MainMenuItem &item : table) {
        if (item.parent[0] != '\0')
            parents.insert(item.parentName().toLower());
    }

    for (const MainMenuItem &item : table) {
        const QString name = item.itemName();
        const QString key = name.toLower();
        // A parent must stand before its children in the table. If it has not been built yet, the
        // lookup gives null and the child lands on the menu bar itself.
        QMenu *parentMenu = item.parent[0] ? m_menus.value(item.parentName().toLower()) : nullptr;
        QAction *action = nullptr;
        if (parents.contains(key)) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(item.captionText()) : bar->addMenu(item.captionText());
            menu->setObjectName(name);
            m_menus.insert(key, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(item.captionText(), this);
            if (item.shortcut[0])
                action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
            if (parentMenu)
                parentMenu->addAction(action);
            else
                bar->addAction(action);
            const MainMenuItem *entry = &item;
            connect(action, &QAction::triggered, this, [this, entry] { runItem(*entry); });
        }
        action->setObjectName(name);
        action->setVisible(!item.hidden);
        m_items.insert(key, action);
    }
}

void TfrmMain::refreshMenuAvailability()
{
    // Window items depend on a registered factory, the two switch items on the account dialog
    // hook. Items of neither kind keep the state they have.
    const WindowRegistry &registry = WindowRegistry::instance();
    for (const MainMenuItem &item : mainMenuTable()) {
        if (item.opensWindow())
            setMenuItemEnabled(item.itemName(), registry.contains(item.className()));
        else if (item.command == MenuCommand::SwitchOperator || item.command == MenuCommand::SwitchAccount)
            setMenuItemEnabled(item.itemName(), bool(m_hooks.runAccountDialog));
    }
}

bool TfrmMain::isMenuItemEnabled(const QString &name) const
{
    // Read from the window's own set and not from the action, since Qt also reports a hidden
    // action as disabled. An unknown name counts as not enabled.
    const QString key = name.toLower();
    return m_items.contains(key) && !m_disabled.contains(key);
}

void TfrmMain::setMenuItemEnabled(const QString &name, bool enabled)
{
    const QString key = name.toLower();
    QAction *a = m_items.value(key);
    // An unknown name is dropped before it can enter the disabled set.
    if (!a)
        return;
    if (enabled)
        m_disabled.remove(key);
    else
        m_disabled.insert(key);
    a->setEnabled(enabled);
}

QAction *TfrmMain::menuItem(const QString &name) const
{
    return m_items.value(name.toLower());
}

QMenu *TfrmMain::subMenu(const QString &name) const
{
    return m_menus.value(name.toLower());
}

bool TfrmMain::isMenuItemVisible(const QString &name) const
{
    QAction *a = menuItem(name);
    return a && a->isVisible();
}

void TfrmMain::setMenuItemVisible(const QString &name, bool visible)
{
    if (QAction *a = menuItem(name))
        a->setVisible(visible);
}

bool TfrmMain::fireMenuItem(const QString &name)
{
    // Hidden items can still be fired; disabled ones cannot.
    const MainMenuItem *item = findMainMenuItem(name);
    if (!item || !isMenuItemEnabled(name))
        return false;
    if (m_menus.contains(name.toLower()))
        return false;  // a sub-menu does nothing by itself
    runItem(*item);
    // True means the item was carried out, not that its command succeeded: an account switch that
    // an open window refuses still returns true.
    return true;
}

void TfrmMain::VersionPrc()
{
    // The namespace is written out because the member function of the same name would hide the
    // free one. Items absent from its result keep their visibility.
    const QHash<QString, bool> visible =
        tolvex::VersionPrc(mainMenuTable(), session().blnPosFlag, session().blnUseOA);
    for (auto it = visible.cbegin(); it != visible.cend(); ++it)
        setMenuItemVisible(it.key(), it.value());
}

void TfrmMain::runItem(const MainMenuItem &item)
{
    // The command comes first: an item with both a command and a window class runs just the
    // command, and one with neither does nothing.
    if (item.command != MenuCommand::None) {
        runCommand(item.command);
        return;
    }
    if (item.opensWindow())
        openWindow(item.className(), item.mode);
}

void TfrmMain::runCommand(MenuCommand command)
{
    switch (command) {
    case MenuCommand::None: break;
    case MenuCommand::Calculator: runCalculator(); break;
    case MenuCommand::SwitchOperator: switchOperator(); break;
    case MenuCommand::SwitchAccount: switchAccount(); break;
    // Goes through close and not endProgram, so that closeEvent asks the question and gives open
    // windows their chance to save.
    case MenuCommand::Exit: close(); break;
    case MenuCommand::WindowClose: closeActiveWindow(); break;
    case MenuCommand::WindowCascade: cascadeWindows(); break;
    case MenuCommand::WindowTileHorizontal: tileWindowsHorizontally(); break;
    case MenuCommand::WindowTileVertical: tileWindowsVertically(); break;
    case MenuCommand::WindowMinimizeAll: minimizeAllWindows(); break;
    case MenuCommand::WindowArrange: arrangeWindows(); break;
    case MenuCommand::TabbedOn: combineWindows(); break;
    case MenuCommand::Help: showHelp(); break;
    case MenuCommand::Support: showSupport(); break;
    }
}

// ---------------------------------------------------------------------------
// Start

QString TfrmMain::configuredServerName() const
{
    // The English edition keeps the server name under a different section and key of the same
    // settings.
    if (currentEdition() == Edition::English)
        return m_hooks.readConfig(QStringLiteral("SysSet"), QStringLiteral("servername"));
    return m_hooks.readConfig(QStringLiteral("服务器配置"), QStringLiteral("服务器名"));
}

void TfrmMain::IniForm()
{
    VersionPrc();
    // Set before the status bar is refreshed, because the first panel shows the session's server
    // name.
    session().strServerName = configuredServerName();
    refreshStatusBar();

    setTabbedMdi(ConfigServer::mainShowFlagOn(m_hooks.readConfig(QStringLiteral("MainForm"), QStringLiteral("MainShowFlag"))));

    // Usable only when an address is configured; showSupport reads the same value and returns
    // without a word when it is empty.
    setMenuItemEnabled(QStringLiteral("QQ1"),
                       !m_hooks.readConfig(QStringLiteral("MainForm"), QStringLiteral("SupportUrl")).isEmpty());
}

void TfrmMain::refreshStatusBar()
{
    m_panels[0]->setText(tr("服务器名：") + session().strServerName);
    m_panels[1]->setText(tr("帐套名：") + session().strCurAccountName);
    m_panels[2]->setText(tr("当前用户：") + session().strUserName);
    // The version is asked of the database at each refresh. With the connection closed, the panel
    // ends in a bare " V".
    m_panels[3]->setText(tr("版本：") + editionName() + QStringLiteral(" V") + currentVersionText());
}

QString TfrmMain::statusText(int panel) const
{
    if (panel < 0 || panel > 3)
        return {};
    return m_panels[panel]->text();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The zero timer lets Qt finish showing the frame before windows open in it. Two quick shows
    // can queue two calls; FormShow itself drops the second.
    if (!m_shown)
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfrmMain::FormShow()
{
    if (m_shown)
        return;
    // Set before the work starts, because an error box further down runs an event loop, and a call
    // arriving meanwhile must not open the desktops twice.
    m_shown = true;
    IniForm();
    ensureLayByGoods();
    // The simple desktop comes second so that it is in front when work begins.
    openWindow(QStringLiteral("TfrmGuidForm"), OpenMode::MdiNew);
    openWindow(QStringLiteral("TfrmMainDock"), OpenMode::MdiSingle);
    updateMessageTimer();
}

void TfrmMain::ensureLayByGoods()
{
    Connection &conn = mainConnection();
    if (!conn.isOpen())
        return;
    // A failure is reported, and the start or the account switch goes on without the row.
    try {
        EnsureLayByGoods(conn);
    } catch (const DbError &e) {
        errorBox(tr("错误"), e.reason(), this);
    }
}

void TfrmMain::updateMessageTimer()
{
    // Forgets the failures counted so far, so a newly opened account set is polled at the normal
    // pace and not at the slower one its predecessor had reached.
    m_poll.reset();
    m_timer->setInterval(m_poll.interval());
    if (session().blnUseOA)
        m_timer->start();
    else
        m_timer->stop();
}

// ---------------------------------------------------------------------------
// Operator messages

void TfrmMain::Timer1Timer()
{
    if (!m_hooks.showOperatorMessage)
        return;  // nothing can show them yet: they stay unread
    const OperatorMessagePoll::Tick t = m_poll.tick(mainConnection(), session().strUserNo);
    if (!t.toShow.isEmpty()) {
        // This size is used only when Qt knows no primary screen. All messages of one tick get the
        // same origin.
        QRect available(0, 0, 1024, 768);
        if (QScreen *s = QGuiApplication::primaryScreen())
            available = s->availableGeometry();
        const QPoint origin = operatorMessagePopupOrigin(available);
        for (const OperatorMessage &m : t.toShow) {
            m_hooks.showOperatorMessage(m, origin);
            emit operatorMessageShown(m);
        }
    }
    // A failing poll waits longer each time and is told once; it never stops.
    m_timer->setInterval(t.nextIntervalMs);
    if (!t.errorToReport.isEmpty()) {
        MessageRequest r;
        r.icon = MessageIcon::Warning;
        r.title = tr("提示");
        r.text = tr("读取OA信息失败，稍后重试。原因：") + t.errorToReport;
        r.parent = this;
        // The box runs its own event loop, in which a running timer would keep ticking and could
        // stack further boxes. The earlier state is remembered so that a call made while the poll
        // is off does not switch it on.
        const bool wasActive = m_timer->isActive();
        m_timer->stop();
        showMessage(r);
        if (wasActive)
            m_timer->start();
    }
}

// ---------------------------------------------------------------------------
// Operator and account set

bool TfrmMain::closeBusinessWindows(bool includeDesktops)
{
    // A guarded snapshot: closing one window may destroy another, whose entry then turns null and
    // is skipped.
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow *s : m_mdi->subWindowList(QMdiArea::CreationOrder))
        subs << s;
    for (const QPointer<QMdiSubWindow> &sub : std::as_const(subs)) {
        // A hidden frame belongs to a window already closed and waiting to be released, so it is
        // not asked again.
        if (!sub || sub->isHidden())
            continue;
        QWidget *w = sub->widget();
        if (!includeDesktops && isDesktop(w))
            continue;
        // The first refusal stops the round, and windows closed before it stay closed. With three
        // open and the second refusing, the first is gone while the second and third remain.
        if (w && !m_hooks.closeBusinessWindow(w))
            return false;
        // Released at once, so that the window counts as closed right away.
        if (sub)
            delete sub.data();
    }
    return true;
}

void TfrmMain::switchOperator()
{
    switchWith(2);
}

void TfrmMain::switchAccount()
{
    switchWith(1);
}

void TfrmMain::switchWith(int page)
{
    if (!m_hooks.runAccountDialog)
        return;
    // Business windows go before the dialog opens, since they show data of the present operator
    // and account set. One that stays open cancels the switch; the desktops are kept for now.
    if (!closeBusinessWindows(false))
        return;
    // A copy, not a reference: the dialog may change the session, and the old values are needed
    // both to go back and to tell whether the set changed.
    const Session kept = session();
    const AccountDialogResult r = m_hooks.runAccountDialog(this, page);
    if (!r.loginFlag) {
        // No log-in: the program stays on the account set and operator it had.
        if (r.selectAccountFlag) {
            // The session goes back first, then the connection follows it. If set B was opened
            // from set A and the log-in was cancelled, the session names A again before the hook
            // moves the connection from B to A.
            session() = kept;
            if (!m_hooks.restoreAccountSet(kept))
                errorBox(tr("错误"), mainConnection().lastError(), this);
        }
        return;
    }
    // From the operator's page the wizard can go back to the list of account
    // sets, so either switch may end on another set.
    const bool otherSet = r.selectAccountFlag || kept.strCurDBName != session().strCurDBName
                          || kept.intCurAccountNo != session().intCurAccountNo;
    // The check runs before anything on screen follows the new set, because results 0 and 2 end
    // the program. A result of 1, for example, carries on below.
    if (otherSet && m_hooks.updateOldAccount) {
        const int result = m_hooks.updateOldAccount();
        if (result == 0 || result == 2) {
            infoBox(tr("提示"),
                    result == 0 ? tr("系统升级失败，请重新登陆！") : tr("系统升级完毕,系统将退出，请重新登陆！"), this);
            endProgram(0);
            // endProgram only asks the event loop to stop, so without this return the windows
            // would still be rebuilt for a program that is ending.
            return;
        }
    }
    // Everything shown follows the set now open: menus, the message poll,
    // the status bar and, for another set, the desktops.
    VersionPrc();
    updateMessageTimer();
    session().strServerName = configuredServerName();
    refreshStatusBar();
    // The desktops still show the previous set, so they are closed too and opened again in
    // FormShow's order. Before the first show there are none, and FormShow will open them itself.
    if (otherSet && m_shown) {
        closeBusinessWindows(true);
        ensureLayByGoods();
        openWindow(QStringLiteral("TfrmGuidForm"), OpenMode::MdiNew);
        openWindow(QStringLiteral("TfrmMainDock"), OpenMode::MdiSingle);
    }
}

// ---------------------------------------------------------------------------
// Help and tools

QString TfrmMain::helpFile()
{
    const QString page = QStringLiteral("help/Velko说明书.html");
    const QString inHome = AppPaths::file(page);
    if (QFileInfo::exists(inHome))
        return inHome;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(page);
    // When neither copy exists, the home folder's path is returned all the same, so showHelp has a
    // path to name in its message.
    return QFileInfo::exists(beside) ? beside : inHome;
}

void TfrmMain::showHelp()
{
    // The manual opens in a window of the program: no web browser needed.
    const QString file = helpFile();
    if (!m_help)
        m_help = new HelpWindow(this);
    // The page is loaded before the window is shown, so a missing manual brings up just the
    // message. The window object is kept for the next try.
    if (!m_help->showPage(file)) {
        infoBox(tr("提示"), tr("无法打开帮助文件：%1").arg(QDir::toNativeSeparators(file)), this);
        return;
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void TfrmMain::showSupport()
{
    const QString url = m_hooks.readConfig(QStringLiteral("MainForm"), QStringLiteral("SupportUrl"));
    if (url.isEmpty())
        return;
    // fromUserInput also accepts an address typed without a scheme.
    if (!m_hooks.openUrl(QUrl::fromUserInput(url)))
        infoBox(tr("提示"), tr("无法打开地址：%1").arg(url), this);
}

void TfrmMain::runCalculator()
{
    QStringList candidates;
    // A configured command is the only candidate: if it fails, the built-in names are not tried
    // and the box appears.
    const QString configured = m_hooks.readConfig(QStringLiteral("MainForm"), QStringLiteral("Calculator"));
    if (!configured.isEmpty())
        candidates << configured;
    else
        candidates << QStringLiteral("gnome-calculator") << QStringLiteral("kcalc")
                   << QStringLiteral("galculator") << QStringLiteral("xcalc");
    for (const QString &command : std::as_const(candidates)) {
        // Splits off the arguments and respects quotes: "calc -x" gives the program "calc" with
        // the argument "-x". A value of blanks alone gives no parts and is skipped.
        QStringList parts = QProcess::splitCommand(command);
        if (parts.isEmpty())
            continue;
        const QString program = parts.takeFirst();
        // Built-in names are looked up on the search path first. A configured program is started
        // without this test, so its own failure decides.
        if (configured.isEmpty() && QStandardPaths::findExecutable(program).isEmpty())
            continue;
        if (m_hooks.startProgram(program, parts))
            return;
    }
    infoBox(tr("提示"), tr("无法启动计算器！"), this);
}

// ---------------------------------------------------------------------------
// Exit

void TfrmMain::endProgram(int code)
{
    // The flag comes first, so that a close event set off by quitting is accepted at once. This
    // way out neither asks open windows to save nor writes the exit to the operator log.
    m_ending = true;
    m_timer->stop();
    m_hooks.quitProgram(code);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The end is already decided, by endProgram or by an earlier accepted close, so the question
    // and the log entry are not repeated.
    if (m_ending) {
        event->accept();
        return;
    }
    MessageRequest r;
    r.icon = MessageIcon::Information;
    r.buttons = MessageButtons::YesNo;
    r.title = tr("提示");
    r.text = tr("确实要退出系统吗？");
    r.parent = this;
    if (showMessage(r) != MessageResult::Yes) {
        event->ignore();
        return;
    }
    // Open windows may still hold unsaved work.
    if (!closeBusinessWindows(true)) {
        // One window that stays open cancels the exit. The ending flag is still unset, so the next
        // attempt asks again.
        event->ignore();
        return;
    }
    // Logged only now that nothing can cancel the exit any more, so a refused close leaves no exit
    // entry behind.
    m_hooks.writeUserLog(session().strUserName, tr("退出系统"));
    m_ending = true;
    m_timer->stop();
    event->accept();
}

} // namespace tolvex
