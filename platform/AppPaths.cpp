/*
 * Keeps the path of one home folder in g_home and derives other paths from it, creating folders
 * closed to other users and copying shipped files into place. A program's main sets the home
 * through initialise or setHome, and file() then resolves names below it. installShippedFiles
 * relies on that home, so the home has to be chosen first. Copy failures are collected as texts
 * and do not stop the remaining files.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tolvex {

namespace {

QString g_home;

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
    | QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
// Used as a test mask: permissions are rewritten only when one of these bits is set.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                             | QFileDevice::ReadOther | QFileDevice::WriteOther
                                             | QFileDevice::ExeOther;

// Copies one shipped file when the target is missing or older.
bool installOne(const QString &from, const QString &to, QString *error)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    // Equal times count as up to date, which is the normal case after an earlier install because
    // the copy takes over the source's time.
    if (target.exists() && target.lastModified() >= source.lastModified())
        return true;
    QDir().mkpath(target.absolutePath());
    // The copy is made under a side name, so a copy that fails halfway leaves the old target as it
    // was. A leftover .part must go first, since QFile::copy does not overwrite.
    const QString temp = to + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(from, temp)) {
        *error = QCoreApplication::translate("AppPaths", "无法复制%1到%2").arg(QDir::toNativeSeparators(from),
                                                                           QDir::toNativeSeparators(to));
        return false;
    }
    // The copy keeps the shipped time, so that a newer build replaces it.
    QFile part(temp);
    // setFileTime works only on an open file.
    if (part.open(QIODevice::ReadWrite)) {
        part.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        part.close();
    }
    // QFile::rename does not replace an existing file, so the old target has to be removed first.
    QFile::remove(to);
    if (!QFile::rename(temp, to)) {
        QFile::remove(temp);
        *error = QCoreApplication::translate("AppPaths", "无法写入%1").arg(QDir::toNativeSeparators(to));
        return false;
    }
    return true;
}

} // namespace

bool makePrivateFolder(const QString &folder, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("AppPaths", "无法创建文件夹：%1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // A folder with mode 0755 becomes 0700, while one that already shuts out group and others
    // keeps its mode.
    QFile f(folder);
    if (f.permissions() & kOthers)
        f.setPermissions(kOwnerOnlyFolder);
    return true;
}

// Does nothing for a missing file, so it has to be called after the file has been created.
void makePrivateFile(const QString &file)
{
    QFile f(file);
    if (f.exists() && (f.permissions() & kOthers))
        f.setPermissions(kOwnerOnlyFile);
}

// A non-empty environment variable wins over the standard location. AppDataLocation depends on the
// application and organisation names, so these must be set before the call.
void AppPaths::initialise(const QString &envVariable)
{
    const QString fromEnv = qEnvironmentVariable(envVariable.toLatin1().constData());
    if (!fromEnv.isEmpty()) {
        setHome(fromEnv);
        return;
    }
    setHome(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void AppPaths::setHome(const QString &folder)
{
    // Made absolute at once, so that a later change of the working directory does not move the
    // home.
    g_home = QDir(folder).absolutePath();
    makePrivateFolder(g_home);
}

QString AppPaths::home()
{
    // Without an earlier setHome the current folder becomes the home and stays so for later calls.
    if (g_home.isEmpty())
        setHome(QDir::currentPath());
    return g_home;
}

QString AppPaths::dataFolder() { return file(QStringLiteral("Data")); }
QString AppPaths::tempFolder() { return file(QStringLiteral("Temp")); }
QString AppPaths::sysFileFolder() { return file(QStringLiteral("SysFile")); }

QString AppPaths::file(const QString &relative)
{
    // Backslashes are turned round because they separate folders only on Windows: "Data\a.dat"
    // becomes "Data/a.dat" below the home.
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(home()).filePath(rel);
}

QStringList AppPaths::installShippedFiles(const QString &programFolder)
{
    const QDir from(programFolder);
    QStringList shipped;
    for (const QString &name : from.entryList({QStringLiteral("*.mis"), QStringLiteral("Upgrade.dat")}, QDir::Files))
        shipped << name;
    for (const QString &name : QDir(from.filePath(QStringLiteral("Data"))).entryList({QStringLiteral("*.dat")}, QDir::Files))
        shipped << QStringLiteral("Data/") + name;
    QDirIterator help(from.filePath(QStringLiteral("help")), QDir::Files, QDirIterator::Subdirectories);
    // Paths are kept relative to the program folder, so the same subfolders arise below the home.
    while (help.hasNext())
        shipped << from.relativeFilePath(help.next());

    // The desktop's pictures are the user's to replace: copied only when missing.
    QStringList pictures;
    QDirIterator images(from.filePath(QStringLiteral("Image")), QDir::Files, QDirIterator::Subdirectories);
    while (images.hasNext())
        pictures << from.relativeFilePath(images.next());

    QStringList errors;
    if ((!shipped.isEmpty() || !pictures.isEmpty()) && QDir(programFolder).absolutePath() == QDir(home()).absolutePath())
        return errors;  // the program runs from its home folder
    QString error;
    // Data is made before the copying starts; otherwise installOne would create it with default
    // permissions.
    if (!makePrivateFolder(dataFolder(), &error))
        errors << error;
    for (const QString &relative : std::as_const(shipped)) {
        if (!installOne(from.filePath(relative), file(relative), &error))
            errors << error;
    }
    for (const QString &relative : std::as_const(pictures)) {
        // The existence test comes first because installOne alone would replace a picture older
        // than the shipped one.
        if (!QFileInfo::exists(file(relative)) && !installOne(from.filePath(relative), file(relative), &error))
            errors << error;
    }
    return errors;
}

} // namespace tolvex
