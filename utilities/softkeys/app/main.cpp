#include <QApplication>
#include <QtDebug>

// Placeholder until the program's windows are built: starts and ends at once.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SoftKeys"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    qInfo().noquote() << QApplication::applicationName() << QApplication::applicationVersion();
    return 0;
}
