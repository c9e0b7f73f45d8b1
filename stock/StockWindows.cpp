#include "stock/StockWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerStockWindows()
{
}

} // namespace tolvex
