#include "foundation/admin/AdminWindows.h"

#include "foundation/admin/ui/TfrmChangePasswoed.h"
#include "foundation/admin/ui/TfrmSQLMade.h"
#include "foundation/admin/ui/TfrmSystemLog.h"
#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerAdminWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmSystemLog>(QStringLiteral("TfrmSystemLog"));
    r.registerWindow<TfrmChangePasswoed>(QStringLiteral("TfrmChangePasswoed"));
    r.registerWindow<TfrmSQLMade>(QStringLiteral("TfrmSQLMade"));
}

} // namespace tolvex
