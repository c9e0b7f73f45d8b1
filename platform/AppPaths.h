#pragma once

#include <QString>

namespace tolvex {

// The program's home folder: the executable's folder when writable, else the
// user's data folder; the environment variable named at set-up overrides it.
// Data/, Temp/ and SysFile/ live below it.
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
};

} // namespace tolvex
