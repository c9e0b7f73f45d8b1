#include "platform/ui/GuardedApplication.h"

#include <QApplication>
#include <QtDebug>

// Placeholder until the program's windows are built: starts and ends at once.
int main(int argc, char **argv)
{
    // Errors that escape a window are shown, never the end of the program.
    tolvex::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QTVelko"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    qInfo().noquote() << QApplication::applicationName() << QApplication::applicationVersion();
    return 0;
}
