#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace tolvex {

// A grid's rows as handed to exports and prints: the visible columns in
// their on-screen order, the rows in their on-screen order, raw values
// (numbers stay numbers) except that masked cost columns carry the mask
// text instead of their values.
struct GridTable
{
    struct Column
    {
        QString field;
        QString title;
        QString displayFormat;
        int width = 0;
        bool masked = false;
    };
    QList<Column> columns;
    QList<QVariantList> rows;
    bool hasFooter = false;
    QStringList footer; // footer texts per column, as shown

    QStringList titles() const;
};

// Writes a table to a CSV file: UTF-8 with a byte-order mark, comma
// separated, CRLF line ends, the titles first and the footer last.
bool writeGridTableCsv(const GridTable &table, const QString &file, QString *error = nullptr);

// The spreadsheet writer used by DataGrid::exportToXlsx and ExportGridToXls
// for every file that is not .csv. None is installed by default.
using GridTableWriter = std::function<bool(const GridTable &, const QString &file, QString *error)>;
// Replaces the .xlsx writer; an empty writer restores it.
void setSpreadsheetWriter(GridTableWriter writer);
GridTableWriter spreadsheetWriter();

class DataGrid;

// Writes the grid with all its rows to the file (.csv as CSV, any other name
// through the spreadsheet writer). A grid without rows gives the hint
// "没有可导出的数据" and false; a failed write gives false.
bool ExportGridToXls(const DataGrid &grid, const QString &file, QString *error = nullptr);

// The name a spreadsheet export writes: the chosen name, with ".xlsx" added
// unless it ends so already.
QString xlsxFileName(const QString &chosen);

} // namespace tolvex
