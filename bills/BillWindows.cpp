#include "bills/BillWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerBillWindows()
{
}

} // namespace tolvex
