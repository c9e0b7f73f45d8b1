// The on-screen keyboard SoftKeys. One instance per user: a second start
// asks the running one to show itself (the till does the same through the
// local socket "tolvex-softkeys").
#include "utilities/softkeys/X11Injector.h"
#include "utilities/softkeys/ui/SoftKeysWindow.h"
#include "shared/QtTranslations.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>

using namespace tolvex::softkeys;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SoftKeys"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVEX_VERSION));
    // Hiding the window to the tray must not end the program; the window's quit() calls
    // QCoreApplication::quit() itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // Started by the till's English edition, the keyboard speaks English.
    if (QCoreApplication::arguments().contains(QStringLiteral("--english"))) {
        tolvex::setCurrentEdition(tolvex::Edition::English);
        tolvex::installAppTranslations(tolvex::Edition::English);
    }
    const QString socketName = QStringLiteral("tolvex-softkeys");

    {
        QLocalSocket running;
        running.connectToServer(socketName);
        if (running.waitForConnected(300)) {
            running.write("show\n");
            // write() only queues the text and no event loop runs yet to send it, so returning at
            // once could lose the request.
            running.waitForBytesWritten(300);
            return 0;
        }
    }

    X11Injector injector;
    QString why;
    if (!injector.available(&why)) {
        QMessageBox::warning(nullptr, QStringLiteral("SoftKeys"), why);
        return 1;
    }

    SoftKeysWindow window(injector);
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // A crashed run can leave its socket file behind, which would make listen() fail. This comes
    // after the connection attempt, since removing the name of a live instance would cut it off
    // from later starts.
    QLocalServer::removeServer(socketName);
    if (server.listen(socketName)) {
        QObject::connect(&server, &QLocalServer::newConnection, &window, [&server, &window] {
            while (QLocalSocket *peer = server.nextPendingConnection()) {
                QObject::connect(peer, &QLocalSocket::readyRead, &window, [peer, &window] {
                    // Data may arrive in pieces: an unfinished line stays buffered until a later
                    // readyRead brings its newline, and several lines at once are handled in one
                    // go.
                    while (peer->canReadLine())
                        if (peer->readLine().trimmed() == "show")
                            window.showAgain();
                });
                QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            }
        });
    }
    window.show();
    // Called after the constructor has applied the saved left and top, so this corner replaces
    // them.
    window.placeAtStart();
    return app.exec();
}
