// A restore run in a process of its own, so that a test can kill it at any
// point: restore_child FILE DATABASE DATAFOLDER [STEP]. The server is the
// test server named by the environment (TOLVEX_TEST_SERVER and the
// TOLVEX_TEST_PG_* variables); DATAFOLDER is the embedded server's folder.
// With STEP the process kills itself at that step of the swap ("swap",
// "aside", "swapped"), as kill -9 would. Exit code 0 when the restore
// succeeded.

#include "foundation/admin/AdminRoutines.h"
#include "platform/db/DatabaseServer.h"
#include "platform/ui/Messages.h"
#include "tests/common/KillTestBooks.h"
#include "tests/common/TestDb.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

using namespace tolvex;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: restore_child FILE DATABASE DATAFOLDER [STEP]\n");
        return 2;
    }
    ConnectParams server = test::serverParams();
    server.dataFolder = args.at(3);
    const QByteArray killAt = args.size() > 4 ? args.at(4).toUtf8() : QByteArray();
    DatabaseServer::setStepHook([killAt](const char *step, Connection *) {
        if (!killAt.isEmpty() && killAt == step)
            std::raise(SIGKILL);
    });
    setMessageHandler([](const MessageRequest &r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        return MessageResult::Ok;
    });
    setAccountSchemaBuilder(test::createKillTestSchema);
    std::printf("started\n");
    std::fflush(stdout);
    return RestoreDataBase(args.at(1), args.at(2), server) ? 0 : 1;
}
