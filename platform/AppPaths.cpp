#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tolvex {

namespace {
QString g_home;
}

void AppPaths::initialise(const QString &envVariable)
{
    const QString fromEnv = qEnvironmentVariable(envVariable.toLatin1().constData());
    if (!fromEnv.isEmpty()) {
        setHome(fromEnv);
        return;
    }
    QString folder = QCoreApplication::applicationDirPath();
    QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isWritable())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    setHome(folder);
}

void AppPaths::setHome(const QString &folder)
{
    g_home = QDir(folder).absolutePath();
    QDir().mkpath(g_home);
}

QString AppPaths::home()
{
    if (g_home.isEmpty())
        setHome(QDir::currentPath());
    return g_home;
}

QString AppPaths::dataFolder() { return file(QStringLiteral("Data")); }
QString AppPaths::tempFolder() { return file(QStringLiteral("Temp")); }
QString AppPaths::sysFileFolder() { return file(QStringLiteral("SysFile")); }

QString AppPaths::file(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(home()).filePath(rel);
}

} // namespace tolvex
