#include "platform/AppPaths.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvex"));
    tolvex::AppPaths::initialise(QStringLiteral("TOLVEX_HOME"));
    QMainWindow w;
    w.setWindowTitle(QObject::tr("Tolvex"));
    w.resize(1024, 700);
    w.show();
    return app.exec();
}
