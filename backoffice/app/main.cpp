#include "desktop/DesktopWindows.h"
#include "database/Schema.h"
#include "shared/QtTranslations.h"
#include "foundation/session/Startup.h"
#include "foundation/session/TDMFM.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/admin/AdminWindows.h"
#include "foundation/admin/ui/UpgradeWindows.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "platform/AppPaths.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WindowLog.h"
#include "bills/BillWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/OperatorMessageWindows.h"
#include "reports/ReportWindows.h"
#include "stock/StockWindows.h"

#include <QDebug>

int main(int argc, char **argv)
{
    // Errors that escape a window are shown, never the end of the program.
    tolvex::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    // The edition is the build's: Tolvex is the Chinese one, TolvexEng
    // (installed as EN/Tolvex) the English one.
#ifdef TOLVEX_ENGLISH_EDITION
    tolvex::setCurrentEdition(tolvex::Edition::English);
#endif
    // The English edition's texts; the sources' texts are Chinese.
    tolvex::installAppTranslations(tolvex::currentEdition());
    tolvex::logShownWindows();
    qCInfo(tolvex::lcWindows).noquote() << "edition" << tolvex::editionName(tolvex::currentEdition());
    tolvex::installQtTranslations(tolvex::currentEdition());
    // The books live in the user's data folder; the build's templates, scripts
    // and manual are copied there when missing or older.
    tolvex::AppPaths::initialise(QStringLiteral("TOLVEX_HOME"));
    for (const QString &error : tolvex::AppPaths::installShippedFiles(QCoreApplication::applicationDirPath()))
        qWarning().noquote() << error;
    // Restored account sets get the program's schema before their rows.
    tolvex::setAccountSchemaBuilder(tolvex::database::createAccountSchema);

    // Every subsystem's windows, before the main window builds its menu.
    tolvex::registerAccountWindows();
    tolvex::registerAdminWindows();
    tolvex::registerMasterDataWindows();
    tolvex::registerBillWindows();
    tolvex::registerStockWindows();
    tolvex::registerReportWindows();
    tolvex::registerDesktopWindows();

    int rc = 0;
    {
        tolvex::TfrmMain mainWindow;
        tolvex::installOperatorMessagePopup(mainWindow);
        // After each log-in the books are compared with the release's upgrade package.
        tolvex::StartupHooks hooks;
        hooks.updateOldAccount = [] { return tolvex::UpdateOldAccount(); };
        if (tolvex::IniMain(mainWindow, hooks)) {
            mainWindow.show();
            rc = app.exec();
        }
    }
    tolvex::TDMFM::instance().closeAll();
    return rc;
}
