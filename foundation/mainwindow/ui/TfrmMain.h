#pragma once

#include "foundation/session/ConnectionGuard.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/OperatorMessages.h"
#include "foundation/session/Session.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolButton;
class QUrl;

namespace tolvex {

class HelpWindow;

// What the account-set / log-in dialog reports when it closes.
struct AccountDialogResult
{
    bool selectAccountFlag = false;  // an account set was chosen (and opened)
    bool loginFlag = false;          // an operator logged in on it
};

// The services the main window takes from other parts of the program. Every
// hook has a working default except where noted; the start-up fills the rest.
struct TfrmMainHooks
{
    // One value of ConfigServer.ini (`session().strConfigFile`); missing -> "".
    std::function<QString(const QString &section, const QString &key)> readConfig;
    // The edition's display name (edition 5).
    std::function<QString()> editionName;
    // One line of the operator log (`XTUserLog`).
    std::function<void(const QString &user, const QString &content)> writeUserLog;
    // Runs the account-set / log-in dialog modally on page `pageIndex`
    // (1 account sets, 2 log-in). No default: without it the two switch items
    // are disabled.
    std::function<AccountDialogResult(QWidget *owner, int pageIndex)> runAccountDialog;
    // Back to the previous account set after a chosen set ended without a
    // log-in; `previous` is the run-time state before the dialog, already put
    // back. Default: reopen the account connection on the previous database
    // when the dialog moved it.
    std::function<bool(const Session &previous)> restoreAccountSet;
    // The upgrade check of a newly opened account set: 0 failed, 2 done (the
    // program then ends), anything else carry on. Optional.
    std::function<int()> updateOldAccount;
    // Asks an open business window to close (saving or dropping its changes);
    // false keeps it open. Default: the window's close event decides.
    std::function<bool(QWidget *window)> closeBusinessWindow;
    // Shows one operator message in a pop-up at `origin` (the pop-up slides
    // into view by itself). Without it messages stay unread.
    std::function<void(const OperatorMessage &message, const QPoint &origin)> showOperatorMessage;
    // Shell services.
    std::function<bool(const QUrl &url)> openUrl;
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
    // Ends the program without the exit question.
    std::function<void(int code)> quitProgram;
};

// The back office's main window: the MDI frame with the main menu, the status
// bar, the window modes, the switches of operator and account set, the
// operator-message poll and the guard of the database connection.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr, TfrmMainHooks hooks = {});
    ~TfrmMain() override;

    // Replaces the hooks (unset ones take their defaults) and refreshes which
    // menu items can be used.
    void setHooks(TfrmMainHooks hooks);
    const TfrmMainHooks &hooks() const { return m_hooks; }

    // Status bar, menu visibility and MDI mode, from the run-time state and
    // ConfigServer.ini.
    void IniForm();
    // The first show: the lay-by goods row, the two desktops, the message
    // poll. Runs once (also from the first showEvent).
    void FormShow();
    // Menu visibility by edition and by the account set's options.
    void VersionPrc();

    // Fires a menu item by name (without regard to case). False when there is
    // no such item or it is disabled.
    bool fireMenuItem(const QString &name);
    // The item's action (a sub-menu's menu action); nullptr when unknown.
    QAction *menuItem(const QString &name) const;
    bool isMenuItemVisible(const QString &name) const;
    void setMenuItemVisible(const QString &name, bool visible);
    // The sub-menu of a menu item with children; nullptr otherwise.
    QMenu *subMenu(const QString &name) const;
    // Whether the item can be used (a window item needs a factory). Hidden
    // items keep this state of their own.
    bool isMenuItemEnabled(const QString &name) const;
    void setMenuItemEnabled(const QString &name, bool enabled);
    // Enables the window items whose class has a factory by now.
    void refreshMenuAvailability();

    // Opens a window of a class in a mode; returns the MDI child (open or new)
    // or nullptr for a dialog (already closed) and for an unknown class.
    QWidget *openWindow(const QString &className, OpenMode mode);
    // Puts a window into the MDI area and shows it.
    QMdiSubWindow *addMdiChild(QWidget *window);
    // Brings an open window to the front in its normal state.
    void bringToFront(QWidget *window);
    QMdiArea *mdiArea() const { return m_mdi; }
    // MDI children, in the area's creation order.
    QList<QWidget *> mdiChildren() const;

    bool tabbedMdi() const;
    void setTabbedMdi(bool on);
    // "组合窗体" and "拆分窗体": switch the mode and close the desktops.
    void combineWindows();
    void splitWindows();

    // The picture behind the work area (Image1), as read from the home
    // folder's Image/MainBack.jpg; null when there is none.
    static QImage backgroundPicture();

    // Window actions.
    void closeActiveWindow();
    void cascadeWindows();
    void tileWindowsHorizontally();
    void tileWindowsVertically();
    void minimizeAllWindows();
    void arrangeWindows();

    QString statusText(int panel) const;
    void refreshStatusBar();

    // Operator and account set.
    void switchOperator();
    void switchAccount();
    // Closes the open MDI windows (the two desktops only with
    // `includeDesktops`), asking each to save; false when one stays open.
    bool closeBusinessWindows(bool includeDesktops);

    // Help menu and tools.
    // The manual's contents page: the home folder's copy, else the one
    // shipped beside the program.
    static QString helpFile();
    // Shows the manual in the program's help window (one, reused).
    void showHelp();
    void showSupport();
    void runCalculator();

    // The operator-message poll (every 1000 ms while enabled; longer after
    // failures).
    void Timer1Timer();
    QTimer *messageTimer() const { return m_timer; }

    ConnectionGuard &connectionGuard() { return *m_guard; }

    // The two desktops (form names) that the business-window switch keeps.
    static bool isDesktop(const QWidget *window);

signals:
    void operatorMessageShown(const tolvex::OperatorMessage &message);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The switches: runs the wizard on a page (1 account sets, 2 log-in) and
    // makes everything shown follow the set and operator it ends with.
    void switchWith(int page);
    void buildMenu();
    void runItem(const MainMenuItem &item);
    void runCommand(MenuCommand command);
    void runDialog(QWidget *window);
    QMdiSubWindow *subWindowOf(const QWidget *window) const;
    // A free window at least two thirds of the area (or its own wish).
    void giveUsableSize(QMdiSubWindow *sub);
    // With tabs: the window used last fills the area and is active.
    void showNextTab();
    void stretchBackground();
    void updateCaption();
    void updateTabButtons();
    void updateMessageTimer();
    void ensureLayByGoods();
    void endProgram(int code);
    QString currentVersionText() const;
    QString configuredServerName() const;
    QString editionName() const;
    static QString mainCaption();
    void fillDefaultHooks();

    TfrmMainHooks m_hooks;
    QMdiArea *m_mdi = nullptr;
    QTimer *m_timer = nullptr;
    OperatorMessagePoll m_poll;
    QToolButton *m_splitButton = nullptr;
    QLabel *m_panels[4] = {};
    QHash<QString, QAction *> m_items;  // lower-case name -> action
    QHash<QString, QMenu *> m_menus;    // lower-case name -> sub-menu
    QSet<QString> m_disabled;           // lower-case names of unusable items
    std::unique_ptr<ConnectionGuard> m_guard;
    QPointer<HelpWindow> m_help;
    QImage m_background;
    bool m_shown = false;
    bool m_ending = false;
};

} // namespace tolvex
