/*
 * Enters the navigation desktop and the simple desktop in the shared window registry, each under
 * its own class name.
 */
#include "desktop/DesktopWindows.h"

#include "desktop/ui/TfrmGuidForm.h"
#include "desktop/ui/TfrmMainDock.h"
#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerDesktopWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmGuidForm>(QStringLiteral("TfrmGuidForm"));
    r.registerWindow<TfrmMainDock>(QStringLiteral("TfrmMainDock"));
}

} // namespace tolvex
