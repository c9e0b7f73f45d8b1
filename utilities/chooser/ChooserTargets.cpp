#include "utilities/chooser/ChooserTargets.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tolvex::chooser {

ChooserTargets backOfficeTargets()
{
    return {QStringLiteral("EN/Tolvex"), QStringLiteral("CH/Tolvex"), QSize(302, 213)};
}

ChooserTargets tillTargets()
{
    return {QStringLiteral("QT/QTVelkoEng"), QStringLiteral("QT/QTVelko"), QSize(265, 213)};
}

QString targetPath(const QString &chooserFolder, const QString &relativeTarget)
{
    return QDir(chooserFolder).absoluteFilePath(relativeTarget);
}

Launcher detachedLauncher()
{
    return [](const QString &program) {
        // The program's own folder is its working folder, as a double click
        // in a file manager would give it.
        QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    };
}

} // namespace tolvex::chooser
