// The till QTVelko: start-up, then the main window until it closes.
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/TillStartup.h"
#include "pos/ui/DoubleScreenWindow.h"
#include "pos/ui/SaleScreen.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/TillWindows.h"

#include "shared/Edition.h"
#include "shared/QtTranslations.h"
#include "platform/AppPaths.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WindowLog.h"

#include <QApplication>

using namespace tolvex;
using namespace tolvex::pos;

int main(int argc, char **argv)
{
    // The customer screen's videos play through the back end the till ships with.
    chooseMediaBackend();
    // Errors that escape a window are shown, never the end of the program.
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QTVelko"));
    // The edition is the build's: QTVelko is the Chinese one, QTVelkoEng the
    // English one; both keep the same home folder.
#ifdef TOLVEX_ENGLISH_EDITION
    setCurrentEdition(Edition::English);
#endif
    // The English edition's texts; the sources' texts are Chinese.
    installAppTranslations(currentEdition());
    logShownWindows();
    qCInfo(lcWindows).noquote() << "edition" << editionName(currentEdition());
    QApplication::setApplicationDisplayName(QCoreApplication::translate("QTVelko", "Velko商务管理POS系统"));
    AppPaths::initialise(QStringLiteral("QTVELKO_HOME"));
    setPrompts(std::make_shared<MessageBoxPrompts>());
    // Qt's own texts (OK, Yes, No, Cancel) in Chinese, as in the back office.
    installQtTranslations(currentEdition());
    int rc = 0;
    try {
        WidgetStartupScreens screens;
        bool started = false;
        {
            TfrmSplash splash;        // while connecting to the server
            TfrmShowMessage progress; // the download at the end of the start-up
            started = IniMain(screens);
        }
        if (!started)
            return 0;
        TfrmMain window;
        installSaleScreenHooks();
        window.show();
        rc = app.exec();
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        rc = 1;
    }
    dm().conServer.close();
    dm().conClient.close();
    return rc;
}
