#include "foundation/admin/AdminWindows.h"

#include "foundation/admin/ui/TfrmChangePasswoed.h"
#include "foundation/admin/ui/TfrmSystemLog.h"
#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerAdminWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmSystemLog>(QStringLiteral("TfrmSystemLog"));
    r.registerWindow<TfrmChangePasswoed>(QStringLiteral("TfrmChangePasswoed"));
}

} // namespace tolvex
