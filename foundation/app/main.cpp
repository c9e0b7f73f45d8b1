/*
 * Starts the program: sets up the application object, registers the windows of each subsystem,
 * then builds the main window and runs the event loop. The paths and the schema builder are set
 * before any window exists, and the connections are closed last.
 */
#include "database/Schema.h"
#include "foundation/session/Startup.h"
#include "foundation/session/TDMFM.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/admin/AdminWindows.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "platform/AppPaths.h"
#include "bills/BillWindows.h"
#include "masterdata/MasterDataWindows.h"
#include "reports/ReportWindows.h"
#include "stock/StockWindows.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    tolvex::AppPaths::initialise(QStringLiteral("TOLVEX_HOME"));
    // Restored account sets get the program's schema before their rows.
    tolvex::setAccountSchemaBuilder(tolvex::database::createAccountSchema);

    // Every subsystem's windows, before the main window builds its menu.
    tolvex::registerAccountWindows();
    tolvex::registerAdminWindows();
    tolvex::registerMasterDataWindows();
    tolvex::registerBillWindows();
    tolvex::registerStockWindows();
    tolvex::registerReportWindows();

    // Stays 0 when IniMain() returns false; the program then ends without showing the window.
    int rc = 0;
    {
        // The inner block destroys the window before closeAll() runs.
        tolvex::TfrmMain mainWindow;
        if (tolvex::IniMain(mainWindow)) {
            mainWindow.show();
            rc = app.exec();
        }
    }
    tolvex::TDMFM::instance().closeAll();
    return rc;
}
