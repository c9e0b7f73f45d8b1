#include "masterdata/MasterDataWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerMasterDataWindows()
{
}

} // namespace tolvex
