#include "bills/BillWindows.h"

#include "bills/ui/PurchaseWindows.h"

namespace tolvex {

void registerBillWindows()
{
    registerPurchaseWindows();
}

} // namespace tolvex
