/*
 * Fills the shared WindowRegistry with the master data windows and sets the department pick step.
 * Some windows are registered directly under their class name, the rest through the register
 * functions of their own groups. Registration itself asks for no window or database connection
 * here; the one dialog call sits in a lambda that runs later.
 */
#include "masterdata/MasterDataWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/BaseEditors.h"
#include "masterdata/ui/MasterList.h"
#include "masterdata/ui/OfficeNoteWindows.h"
#include "masterdata/ui/OperatorMessageWindows.h"
#include "masterdata/ui/TfrmPrintBarcode.h"
#include "masterdata/ui/SelectDialogs.h"
#include "masterdata/ui/TfrmCardsInfo.h"
#include "masterdata/ui/TfrmGoodsEdit.h"
#include "masterdata/ui/TfrmGoodsInfo.h"
#include "masterdata/ui/TfrmOrgan.h"
#include "masterdata/ui/TillMasterWindows.h"
#include "masterdata/ui/TypeTrees.h"

#include <QApplication>

namespace tolvex {

// Each key repeats its class name letter for letter, "TfrmClientTpye" included, so a look-up by
// name has to use that same spelling.
void registerTypeTrees()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmSupplierType>(QStringLiteral("TfrmSupplierType"));
    r.registerWindow<TfrmClientTpye>(QStringLiteral("TfrmClientTpye"));
    r.registerWindow<TfrmGoodsType>(QStringLiteral("TfrmGoodsType"));
    r.registerWindow<TfrmDepartMent>(QStringLiteral("TfrmDepartMent"));
    r.registerWindow<TfrmExpenseType>(QStringLiteral("TfrmExpenseType"));
    r.registerWindow<TfrmAccountObj>(QStringLiteral("TfrmAccountObj"));
}

void registerMasterDataWindows()
{
    registerTypeTrees();
    registerSelectDialogs();
    registerBaseEditors();
    registerBaseLists();
    registerCardWindows();
    WindowRegistry::instance().registerWindow<TfrmGoodsEdit>(QStringLiteral("TfrmGoodsEdit"));
    WindowRegistry::instance().registerWindow<TfrmGoodsInfo>(QStringLiteral("TfrmGoodsInfo"));
    WindowRegistry::instance().registerWindow<TfrmOrgan>(QStringLiteral("TfrmOrgan"));
    registerTillMasterWindows();
    registerOfficeNoteWindows();
    registerOperatorMessageWindows();
    registerLabelWindows();
    // The active window is asked for when the step runs, not at registration, so the dialog gets
    // the window in use at that moment as its parent argument; it is null if none is active.
    setDepartmentPickStep([] { return PickType(TypeTreeKind::Department, QApplication::activeWindow()); });
}

} // namespace tolvex
