#include "database/Schema.h"
#include "foundation/Startup.h"
#include "foundation/TDMFM.h"
#include "foundation/proandfunc/AdminRoutines.h"
#include "foundation/ui/TfrmMain.h"
#include "masterdata/MasterData.h"
#include "platform/AppPaths.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    tolvex::AppPaths::initialise(QStringLiteral("TOLVEX_HOME"));
    // Restored account sets get the program's schema before their rows.
    tolvex::setAccountSchemaBuilder(tolvex::database::createAccountSchema);

    tolvex::registerAccountWindows();
    tolvex::registerMasterDataWindows();

    int rc = 0;
    {
        tolvex::TfrmMain mainWindow;
        if (tolvex::IniMain(mainWindow)) {
            mainWindow.show();
            rc = app.exec();
        }
    }
    tolvex::TDMFM::instance().closeAll();
    return rc;
}
