#pragma once

#include "foundation/admin/AdminRoutines.h"

#include <QString>

#include <functional>

class QUrl;

namespace tolvex {

class TfrmMain;

// Settings of the start, section "Startup" of ConfigServer.ini.
struct StartupSettings
{
    // Catalogue database of the server ("CatalogueDatabase"); empty: "MSDB".
    QString catalogueDatabase;
    // Download page of the database server offered when it cannot be reached
    // ("DownloadUrl"); empty: no page is offered or opened.
    QString downloadUrl;
    // How long the splash stays at least once the server answered
    // ("SplashMilliseconds", default 2000).
    int splashMilliseconds = 2000;
    // How long one attempt to reach a PostgreSQL server waits, in seconds
    // ("ConnectTimeout", default 10).
    int connectTimeoutSeconds = 10;
    // The hosted-service look-up, section "HostedServer": "MarkerA",
    // "MarkerB" (server-name markers), "ListAddress1", "ListAddress2" (web
    // addresses of the two hosting lists) and "ListTimeout" (seconds, default
    // 10). Empty markers or addresses leave the look-up off.
    HostedServiceSettings hosted;

    static StartupSettings read(const QString &configFile);
    // Hands the connection settings to the routines that connect.
    void apply() const;
};

struct StartupHooks
{
    // Opens a web address; default: the desktop's browser.
    std::function<bool(const QUrl &url)> openUrl;
    // The upgrade check of the chosen account set: 0 failed, 2 done (the
    // program then ends), anything else carry on. Default: no newer version.
    std::function<int()> updateOldAccount;
};

// The start of the back office, up to the logged-in operator: reads the
// server settings, shows the splash while the catalogue is reached, makes the
// default account set, runs the account-set wizard (on its account-set page,
// or on its server page after asking about the failed connection) and the
// upgrade check. Fills the main window's hooks. False when the program must
// end (no log-in, upgrade failed or done).
bool IniMain(TfrmMain &main, const StartupSettings &settings, const StartupHooks &hooks = {});
// The same with the settings of the program's ConfigServer.ini.
bool IniMain(TfrmMain &main, const StartupHooks &hooks = {});

// Registers the windows of the start and of the account sets that the main
// menu opens ("帐套选项": TfrmCreateAccount on the options of the open account
// set). Safe to call more than once.
void registerAccountWindows();

// The main window's switches of account set and operator and its upgrade check.
void installMainWindowHooks(TfrmMain &main, const StartupSettings &settings, const StartupHooks &hooks);

} // namespace tolvex
