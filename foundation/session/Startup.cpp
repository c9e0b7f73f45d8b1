/*
 * Takes the program from its start to a logged-in operator and answers with a bool whether the
 * main window may go on. IniMain puts the settings file's path in the session, hands the
 * connection settings to the connecting routines, and registers windows and hooks before it tries
 * the catalogue behind a splash. A failed attempt does not end the start: the outcome only decides
 * the page on which the account-set dialog opens, and that dialog's login flag decides the rest. A
 * catalogue that answered is handed to TDMFM first, because the recovery and the default account
 * set work on the connection held there.
 */
#include "foundation/session/Startup.h"

#include "foundation/session/ConfigServer.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/accounts/AccountSetService.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/IniRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/session/ui/TfrmSplash.h"
#include "foundation/accounts/ui/TfrmUseAccount.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Painting.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace tolvex {

namespace {

// These are free functions without a QObject, so the translation context has to be named here.
QString tr(const char *text) { return QCoreApplication::translate("Startup", text); }

const QString kSection = QStringLiteral("Startup");

// Fills the hooks left empty, so that the code after it can call both without testing them. The
// default upgrade check returns 1, which falls into the default branch of the switch in IniMain
// and lets the start go on.
StartupHooks completed(StartupHooks hooks)
{
    if (!hooks.openUrl)
        hooks.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!hooks.updateOldAccount)
        hooks.updateOldAccount = [] { return 1; };
    return hooks;
}

// Keeps the screen painted while the program waits.
void waitPainting(int milliseconds)
{
    // A setting of 0 means no wait at all.
    if (milliseconds <= 0)
        return;
    // A local event loop keeps timers and repaints running, which a plain sleep would stop. Clicks
    // and keys are held back until the loop has ended, so nothing can be operated during the wait.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The connection failed: offer the database server's download page.
void offerDownload(const StartupSettings &settings, const StartupHooks &hooks, const QString &reason,
                   QWidget *parent)
{
    MessageRequest r;
    r.parent = parent;
    r.title = tr("提示");
    // The server's own reason comes last (an unknown host, a wrong password,
    // a time-out).
    const QString why = reason.isEmpty() ? QString() : QStringLiteral("\n\r") + tr("原因：") + reason;
    // The English edition gets a plain error with the reason and is never asked about a download.
    if (currentEdition() == Edition::English) {
        r.icon = MessageIcon::Critical;
        r.text = tr("与服务器建立连接失败,请重试") + why;
        showMessage(r);
        return;
    }
    r.icon = MessageIcon::Question;
    r.buttons = MessageButtons::YesNo;
    r.text = tr("与服务器建立连接失败，是否需要下载PostgreSQL数据库...........\n\r       \n\r"
                " 1、请确认您或您的服务器端是否已经安装PostgreSQL数据库服务器.\n\r"
                " 2、如果您没有安装PostgreSQL数据库请下载PostgreSQL数据库服务器\n\r"
                "     (点击[是]按扭将打开PostgreSQL数据库的下载页面).\n\r"
                " 3、下载并安装完PostgreSQL后请再次登陆本系统。") + why;
    // With no download page configured, Yes closes the question like No does. fromUserInput also
    // accepts an address typed without its scheme.
    if (showMessage(r) == MessageResult::Yes && !settings.downloadUrl.trimmed().isEmpty())
        hooks.openUrl(QUrl::fromUserInput(settings.downloadUrl.trimmed()));
}

} // namespace

// Missing text settings come out empty, while numbers fall back to their defaults, so a file
// without these sections still gives a usable result.
StartupSettings StartupSettings::read(const QString &configFile)
{
    StartupSettings s;
    const IniFile ini(configFile);
    // Takes a number only when the whole text is an integer not below the minimum, otherwise the
    // fallback. SplashMilliseconds "0" is kept as 0, but "-5" or "2s" gives 2000; ConnectTimeout
    // "0" lies below its minimum of 1 and gives 10.
    auto number = [&](const QString &section, const char *key, int minimum, int fallback) {
        bool ok = false;
        const int v = ini.value(section, QString::fromLatin1(key)).trimmed().toInt(&ok);
        return ok && v >= minimum ? v : fallback;
    };
    s.catalogueDatabase = ini.value(kSection, QStringLiteral("CatalogueDatabase")).trimmed();
    s.downloadUrl = ini.value(kSection, QStringLiteral("DownloadUrl")).trimmed();
    s.splashMilliseconds = number(kSection, "SplashMilliseconds", 0, 2000);
    s.connectTimeoutSeconds = number(kSection, "ConnectTimeout", 1, 10);
    const QString hosted = QStringLiteral("HostedServer");
    s.hosted.markerA = ini.value(hosted, QStringLiteral("MarkerA")).trimmed();
    s.hosted.markerB = ini.value(hosted, QStringLiteral("MarkerB")).trimmed();
    s.hosted.listAddress1 = ini.value(hosted, QStringLiteral("ListAddress1")).trimmed();
    s.hosted.listAddress2 = ini.value(hosted, QStringLiteral("ListAddress2")).trimmed();
    s.hosted.timeoutSec = number(hosted, "ListTimeout", 1, 10);
    return s;
}

// Has to run before the first connection attempt, because the values are handed over through
// setters and not passed along with the attempt.
void StartupSettings::apply() const
{
    setCatalogueDatabaseName(catalogueDatabase);
    setConnectTimeoutSeconds(connectTimeoutSeconds);
    setHostedServiceSettings(hosted);
}

void registerAccountWindows()
{
    // The registry gets a factory, so the dialog is built only when the window is asked for. Page
    // 1 is set before the dialog is handed back.
    WindowRegistry::instance().registerWindow(QStringLiteral("TfrmCreateAccount"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new TfrmCreateAccount(owner);
        dialog->setPageIndex(1);
        return dialog;
    });
    // "模块列设置": the column editor over every key offered to operators,
    // for administrators.
    WindowRegistry::instance().registerWindow(QStringLiteral("TfrmSetColumns"), [](QWidget *owner) -> QWidget * {
        // The connection and the operator are looked up at each opening and not at registration,
        // so the right is checked for whoever is logged in at that moment. An operator without it
        // gets the message and a null window.
        Connection &conn = mainConnection();
        if (!IsAdminUser(conn, session().strUserCode)) {
            ShowHintMsg(tr("对不起，只有系统管理才有该权限！"), owner);
            return nullptr;
        }
        return new TfrmSetColumns(ReadSqlDataKeys(conn), moduleColumnStore(conn), owner);
    });
}

void installMainWindowHooks(TfrmMain &main, const StartupSettings &settings, const StartupHooks &given)
{
    // Completed here as well, since this function can be called without IniMain; completing hooks
    // twice changes nothing.
    const StartupHooks hooks = completed(given);
    // Works on the hooks already set and replaces two of them, so the others keep their values.
    TfrmMainHooks h = main.hooks();
    const QString url = settings.downloadUrl;
    // The address and the opener are captured by value, because the dialog can be run long after
    // the settings and hooks passed in here are gone.
    h.runAccountDialog = [url, open = hooks.openUrl](QWidget *owner, int page) {
        return runAccountDialog(owner, page, url, open);
    };
    h.updateOldAccount = hooks.updateOldAccount;
    main.setHooks(h);
}

bool IniMain(TfrmMain &main, const StartupHooks &hooks)
{
    return IniMain(main, StartupSettings::read(ConfigServer::defaultPath()), hooks);
}

bool IniMain(TfrmMain &main, const StartupSettings &settings, const StartupHooks &given)
{
    const StartupHooks hooks = completed(given);
    Session &s = session();
    s.strConfigFile = ConfigServer::defaultPath();
    {
        // A settings file whose server section cannot be read must not start
        // the program on another server with a new catalogue.
        QString unreadable;
        // Comes before readConnection and before any window is registered, so a refusal here
        // leaves nothing but the path in the session.
        if (!ConfigServer(s.strConfigFile, currentEdition()).connectionReadable(&unreadable)) {
            ShowErrorMsg(unreadable);
            return false;
        }
    }
    const ServerConnectionSettings server = ConfigServer(s.strConfigFile, currentEdition()).readConnection();
    s.blnIsWinXP = IsWindowsXp(GetWindowsVersion());
    settings.apply();
    registerAccountWindows();
    installMainWindowHooks(main, settings, hooks);

    // On screen before the connection attempt blocks.
    auto splash = std::make_unique<TfrmSplash>();
    splash->startAnimation();
    showAndPaint(splash.get());

    // Held locally until it is known to work. After a failure TDMFM keeps the connection object it
    // had, and this one is dropped at the end of the function.
    auto catalogue = std::make_unique<Connection>();
    QString why;
    const bool connected =
        ConnectCatalogue(*catalogue, server.serverName, server.adminName, server.adminPassword, &why);
    // Page 0 is the server page and stands unless the catalogue is reached; page 1 lists the
    // account sets.
    int page = 0;
    if (connected) {
        // The wait starts after the server answered, so it is added to the connection time: 3
        // seconds of connecting and the default 2000 ms show the splash for about 5 seconds.
        waitPainting(settings.splashMilliseconds);
        splash->stopAnimation();
        // The splash goes before any message or dialog can appear, here and in the failure branch.
        splash.reset();
        // The pointer is moved away here, so from this line on the catalogue is reached only
        // through TDMFM.
        TDMFM::instance().adoptCatalogueConnection(std::move(catalogue));
        // What a backup or restore killed last time left behind is put right
        // before any account set is listed or opened.
        // Only an account set put back is told; leftovers are removed quietly.
        const InterruptedWork recovered = RemoveInterruptedAdminWork(TDMFM::instance().catalogue().params());
        if (!recovered.restored.isEmpty())
            ShowHintMsg(recovered.restored.join(QLatin1Char('\n')));
        runCreateDemoAccount(TDMFM::instance().catalogue(), nullptr);
        page = 1;
    } else {
        splash->stopAnimation();
        splash.reset();
        offerDownload(settings, hooks, why, nullptr);
    }

    {
        // The inner block destroys the dialog before the upgrade check runs and shows its own
        // messages.
        TfrmUseAccount dialog(&main);
        dialog.setDownloadUrl(settings.downloadUrl);
        dialog.setUrlOpener(hooks.openUrl);
        dialog.setPageIndex(page);
        dialog.exec();
        // The result of exec is not used; Loginflag alone tells whether an operator logged in.
        if (dialog.Loginflag != 1)
            return false;
    }

    // Runs after the log-in because the check concerns the account set just chosen. A finished
    // upgrade also returns false, since the program has to be started again.
    switch (hooks.updateOldAccount()) {
    case 0:
        ShowHintMsg(tr("系统升级失败，请重新登陆！"));
        return false;
    case 2:
        ShowHintMsg(tr("系统升级完毕,系统将退出，请重新登陆！"));
        return false;
    default:
        return true;
    }
}

} // namespace tolvex
