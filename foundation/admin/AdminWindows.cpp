/*
 * Enters the administration windows in the shared WindowRegistry, pairing each window class with a
 * text key spelled exactly like the class. registerUpgradeWindows is called last and adds its own
 * windows.
 */
#include "foundation/admin/AdminWindows.h"

#include "foundation/admin/ui/TfrmBackUp.h"
#include "foundation/admin/ui/TfrmChangePasswoed.h"
#include "foundation/admin/ui/TfrmImportBaseInfo.h"
#include "foundation/admin/ui/TfrmSQLMade.h"
#include "foundation/admin/ui/TfrmSysTemReset.h"
#include "foundation/admin/ui/TfrmSystemLog.h"
#include "foundation/admin/ui/TfrmUserInfo.h"
#include "foundation/admin/ui/UpgradeWindows.h"
#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerAdminWindows()
{
    // instance() is taken by reference, so the entries land in the one shared registry. A key is
    // plain text that the compiler does not check against the class, so renaming a class here
    // means changing its string too, odd spellings included.
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmSystemLog>(QStringLiteral("TfrmSystemLog"));
    r.registerWindow<TfrmChangePasswoed>(QStringLiteral("TfrmChangePasswoed"));
    r.registerWindow<TfrmSQLMade>(QStringLiteral("TfrmSQLMade"));
    r.registerWindow<TfrmUserInfo>(QStringLiteral("TfrmUserInfo"));
    r.registerWindow<TfrmBackUp>(QStringLiteral("TfrmBackUp"));
    r.registerWindow<TfrmDataBaseRestore>(QStringLiteral("TfrmDataBaseRestore"));
    r.registerWindow<TfrmSysTemReset>(QStringLiteral("TfrmSysTemReset"));
    r.registerWindow<TfrmImportBaseInfo>(QStringLiteral("TfrmImportBaseInfo"));
    registerUpgradeWindows();
}

} // namespace tolvex
