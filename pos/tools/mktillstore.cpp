// Writes the till's empty local store (SysFile/Velko.db) from the schema
// definition and its delivered rows.
#include "pos/LocalStore.h"
#include "pos/TillError.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tolvex_mktillstore OUTPUT\n");
        return 2;
    }
    try {
        tolvex::pos::createLocalStore(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
