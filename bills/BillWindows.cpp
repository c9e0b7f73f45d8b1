#include "bills/BillWindows.h"

#include "bills/ui/HandHeldWindows.h"
#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "bills/ui/SalesWindows.h"

namespace tolvex {

void registerBillWindows()
{
    registerPurchaseWindows();
    registerSalesWindows();
    registerMoneyWindows();
    registerHandHeldWindows();
}

} // namespace tolvex
