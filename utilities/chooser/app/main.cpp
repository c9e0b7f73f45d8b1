// The language starter: one build for the back office, one for the till
// (TOLVEX_CHOOSER_TILL), each starting the chosen edition beside it.
#include "utilities/chooser/ui/TfrmChose.h"
#include "platform/ui/WindowLog.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LangChooser"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    tolvex::logShownWindows();
#ifdef TOLVEX_CHOOSER_TILL
    const auto targets = tolvex::chooser::tillTargets();
#else
    const auto targets = tolvex::chooser::backOfficeTargets();
#endif
    tolvex::chooser::TfrmChose window(targets, QCoreApplication::applicationDirPath(),
                                      tolvex::chooser::detachedLauncher());
    window.show();
    return app.exec();
}
