/*
 * Registers the application's stock windows in three groups: stock bills first, then production
 * windows, then planning dialogs.
 */
#include "stock/StockWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "stock/ui/ProductionWindows.h"
#include "stock/ui/PlanningDialogs.h"
#include "stock/ui/StockBillWindows.h"

namespace tolvex {

void registerStockWindows()
{
    registerStockBillWindows();
    registerProductionWindows();
    registerPlanningWindows();
}

} // namespace tolvex
