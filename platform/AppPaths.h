#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

// The program's home folder: the user's data folder
// (QStandardPaths::AppDataLocation), or the folder named by the program's
// environment variable (TOLVEX_HOME for the back office); never the build
// tree, so that deleting a build never deletes books. ConfigServer.ini,
// Data/ (the account sets), Temp/, SysFile/ and help/ live below it. The home
// folder and Data/ are readable by their owner only.
class AppPaths
{
public:
    // Called once by each program's main (e.g. "TOLVEX_HOME"); tests call it too.
    static void initialise(const QString &envVariable);
    static void setHome(const QString &folder);
    static QString home();
    static QString dataFolder();
    static QString tempFolder();
    static QString sysFileFolder();
    static QString file(const QString &relative);

    // Copies what the build ships beside the program (`programFolder`) into
    // the home folder: the account-set templates Data/*.dat, the upgrade
    // package Upgrade.dat, the catalogue scripts *.mis and the manual help/.
    // A file is copied when the home folder lacks it or holds an older copy.
    // Returns one text per file that could not be copied.
    static QStringList installShippedFiles(const QString &programFolder);
};

// A folder only its owner may enter (0700), made when missing. False (with
// the reason) when it cannot be made.
bool makePrivateFolder(const QString &folder, QString *error = nullptr);
// A file only its owner may read and write (0600): database and backup files.
void makePrivateFile(const QString &file);

} // namespace tolvex
