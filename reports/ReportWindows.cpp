/*
 * Registers a factory for each report definition under its class name, choosing the price grid,
 * the chart window or the plain report window, in that order of precedence.
 */
#include "reports/ReportWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "reports/ReportDefinition.h"
#include "reports/ui/TfrmRootQryChart.h"
#include "reports/ui/TfrmRootReport.h"
#include "reports/ui/TfrmSetGoodsPrice.h"

namespace tolvex {

void registerReportWindows()
{
    for (const ReportDefinition &d : reportDefinitions()) {
        // The chart and report factories capture this copy by value, so a window created long
        // after the loop still has its definition.
        const ReportDefinition def = d;
        // The goods price grid edits its rows.
        if (def.className == QLatin1String("TfrmSetGoodsPrice")) {
            WindowRegistry::instance().registerWindow(
                def.className, [](QWidget *owner) -> QWidget * { return new TfrmSetGoodsPrice(owner); });
            continue;
        }
        // Statistics drawn as bars and a pie.
        if (!def.chartLabel.isEmpty()) {
            WindowRegistry::instance().registerWindow(
                def.className, [def](QWidget *owner) -> QWidget * { return new TfrmRootQryChart(def, owner); });
            continue;
        }
        WindowRegistry::instance().registerWindow(
            def.className, [def](QWidget *owner) -> QWidget * { return new TfrmRootReport(def, owner); });
    }
}

} // namespace tolvex
