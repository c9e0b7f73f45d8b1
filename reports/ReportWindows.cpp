#include "reports/ReportWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "reports/ReportDefinition.h"
#include "reports/ui/TfrmRootReport.h"

namespace tolvex {

void registerReportWindows()
{
    for (const ReportDefinition &d : reportDefinitions()) {
        const ReportDefinition def = d;
        WindowRegistry::instance().registerWindow(
            def.className, [def](QWidget *owner) -> QWidget * { return new TfrmRootReport(def, owner); });
    }
}

} // namespace tolvex
