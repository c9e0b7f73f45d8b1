#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ReportDefault.h"
#include "platform/report/ReportTemplate.h"

#include <QList>
#include <QString>

namespace tolvex {

class DataGrid;

// The data source names the generated templates print from: a list prints
// its rows from "Master"; a bill prints its master row from "Master" and its
// lines from "Detail". A print with a second set of lines (the hand-held
// print of the English edition: the lines by colour and size) offers them
// as "Detail2".
QString masterSourceName();
QString detailSourceName();
QString secondDetailSourceName();

// The print columns of a grid: its visible columns in on-screen order with
// their captions, widths and number formats; columns with a sum footer are
// totalled. A cost column masked for the operator keeps neither format nor
// total, so the mask prints as it shows.
QList<ReportColumn> reportColumnsFromGrid(const DataGrid &grid);

// The default list template of a module, made from its columns when the
// module has no default yet (see ensureDefaultTemplate in ReportTemplates.h).
int ensureDefaultTemplate(Connection &conn, const QString &moduleNo, const QString &caption,
                          const QList<ReportColumn> &columns);

// One printed column of a bill's lines (the caption already translated).
inline ReportColumn billReportColumn(const QString &field, const QString &caption, int width, bool sum = false,
                                     const QString &numberFormat = {})
{
    ReportColumn c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.sum = sum;
    c.numberFormat = numberFormat;
    return c;
}

struct BillReportField
{
    QString field;   // field of the master row
    QString caption; // printed before the value, e.g. "单据编号"
};

// What a bill's default template prints.
struct BillReportLayout
{
    QString title;                       // e.g. "采购订单"
    QList<BillReportField> headerFields; // master fields at the top of every page
    int fieldsPerRow = 3;
    QList<ReportColumn> lineColumns;     // the lines grid; `sum` columns are totalled
    QString amountField;                 // line field whose total also prints in words; empty: none
    QList<BillReportField> footerFields; // master fields under the total (remarks and the like)
};

// A master-and-lines bill: the page header (title, header fields, page
// number) repeats on every page, as does the lines' column header; the
// lines are numbered; the summary prints the totals, the amount in capital
// words (ChangeToCh), the footer fields and the variables "操作员" and
// "打印员"; the page footer prints the date and time of printing.
ReportTemplate makeBillReportTemplate(const BillReportLayout &layout);

} // namespace tolvex
