// Writes the two account-set templates of the program into a folder:
//   Kalb.dat  the empty books (schema and system rows)
//   yszt.dat  the demonstration books (the same plus the demonstration data)
//   Upgrade.dat  the upgrade package of this release, taken from the empty books
//                (written into the folder above the templates' folder)
// Both are backups in the program's own format, built on a scratch database of
// the embedded server. Usage: tolvex_mktemplates <output folder> [program version]

#include "database/DemoData.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "database/UpgradePackage.h"
#include "platform/db/BackupFile.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace tolvex;

namespace {

void build(const QString &scratchFolder, const QString &name, bool demo, const QString &file, const QString &version,
           const QString &package = {})
{
    Connection conn;
    ConnectParams p;
    p.dataFolder = scratchFolder;
    p.database = name;
    p.createIfMissing = true;
    if (!conn.open(p))
        throw DbError(conn.lastError());
    database::createAccountSchema(conn);
    database::seedSystemRows(conn);
    if (demo)
        database::loadDemoData(conn);
    BackupFile::write(conn, file, version);
    if (!package.isEmpty())
        database::writeUpgradePackage(conn, package, version);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tolvex_mktemplates <output folder> [program version]\n");
        return 2;
    }
    const QString out = QDir(args.at(1)).absolutePath();
    const QString version = args.size() > 2 ? args.at(2) : QStringLiteral("0");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot create a scratch folder\n");
        return 1;
    }
    try {
        QDir above(out);
        above.cdUp();
        build(scratch.path(), QStringLiteral("Kalb"), false, QDir(out).filePath(QStringLiteral("Kalb.dat")), version,
              above.filePath(QStringLiteral("Upgrade.dat")));
        build(scratch.path(), QStringLiteral("yszt"), true, QDir(out).filePath(QStringLiteral("yszt.dat")), version);
    } catch (const DbError &e) {
        std::fprintf(stderr, "template build failed: %s\n", qPrintable(e.reason()));
        return 1;
    }
    return 0;
}
