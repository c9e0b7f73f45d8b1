#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex::chooser {

// What one build of the starter opens: the two editions of a program,
// relative to the starter's own folder, and the window's client size.
struct ChooserTargets
{
    QString english;
    QString chinese;
    QSize clientSize;
};
// The back office's editions: EN/Tolvex and CH/Tolvex.
ChooserTargets backOfficeTargets();
// The till's editions: QT/QTVelkoEng and QT/QTVelko.
ChooserTargets tillTargets();

// The full path of a target in the starter's folder.
QString targetPath(const QString &chooserFolder, const QString &relativeTarget);

// Starts a program without arguments and without waiting for it; the result
// is not looked at (a missing program starts nothing and says nothing).
using Launcher = std::function<void(const QString &program)>;
Launcher detachedLauncher();

} // namespace tolvex::chooser
