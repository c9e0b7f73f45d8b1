/*
 * Sends a range of report pages to a printer through one QPainter, after fitting the range to the
 * pages that exist.
 */
#include "platform/report/ui/ReportPrinting.h"

#include "platform/report/ReportEngine.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace tolvex {

bool printReport(const PreparedReport &report, QPrinter *printer, QString *error, int fromPage, int toPage)
{
    if (report.pageCount() == 0) {
        if (error)
            *error = QCoreApplication::translate("PreparedReport", "没有可打印的页");
        return false;
    }
    if (toPage < 0 || toPage >= report.pageCount())
        toPage = report.pageCount() - 1;
    // Depends on toPage being settled first. With 5 pages, 7 to -1 becomes 4 to 4, so at least one
    // page is printed.
    fromPage = std::clamp(fromPage, 0, toPage);
    printer->setFullPage(true);
    printer->setPageLayout(report.pageLayout());
    printer->setDocName(report.title());
    QPainter painter;
    if (!painter.begin(printer)) {
        if (error)
            *error = QCoreApplication::translate("PreparedReport", "无法开始打印");
        return false;
    }
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    for (int i = fromPage; i <= toPage; ++i) {
        // begin() has already opened the first sheet, so three pages need two calls.
        if (i > fromPage)
            printer->newPage();
        report.renderPage(painter, i, QRectF(QPointF(0, 0), paper.size()));
    }
    painter.end();
    return true;
}

} // namespace tolvex
