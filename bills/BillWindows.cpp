#include "bills/BillWindows.h"

#include "bills/ui/PurchaseWindows.h"
#include "bills/ui/SalesWindows.h"

namespace tolvex {

void registerBillWindows()
{
    registerPurchaseWindows();
    registerSalesWindows();
}

} // namespace tolvex
