/*
 * Registers the windows of all the bill groups through one call, so that a program start needs to
 * know only this function, not each group.
 */
#include "bills/BillWindows.h"

#include "bills/ui/DayEndWindows.h"
#include "bills/ui/HandHeldWindows.h"
#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "bills/ui/SalesWindows.h"
#include "bills/ui/TillSaleWindows.h"

namespace tolvex {

void registerBillWindows()
{
    registerPurchaseWindows();
    registerSalesWindows();
    registerMoneyWindows();
    registerDayEndWindows();
    registerTillSaleWindows();
    registerHandHeldWindows();
}

} // namespace tolvex
