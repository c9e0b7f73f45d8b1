#pragma once

#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace tolvex {

// One column of a list as the grid shows it.
struct ReportColumn
{
    QString field;
    QString caption;
    int width = 80;        // screen pixels at 96 dpi, as the grid stores it
    bool sum = false;      // numeric column totalled in the summary
    QString numberFormat;  // FormatFloat pattern for values and total; empty: as stored
};

// A template that prints a list: the title, a framed column header repeated
// on every page, one row per record of `source`, a summary with the totals
// of the summed columns and page numbers in the footer. Columns wider than
// the page turn it to landscape and are then narrowed to fit.
ReportTemplate makeListReportTemplate(const QString &title, const QList<ReportColumn> &columns,
                                      const QString &source = QStringLiteral("Master"));

} // namespace tolvex
