#include "reports/ReportWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"

namespace tolvex {

void registerReportWindows()
{
}

} // namespace tolvex
