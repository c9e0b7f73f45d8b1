#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QAbstractItemModel;

namespace tolvex {

// Writes one worksheet of an .xlsx file, row by row.
//
// Cells come from a source asked for every (row, column) in order:
// - integers and floating-point values become numbers;
// - QDate and QDateTime become date cells shown as yyyy-mm-dd and
//   yyyy-mm-dd hh:mm:ss (outside the spreadsheet's years 1900..9999: ISO text);
// - Booleans become the text "True" / "False";
// - everything else becomes text (its QVariant::toString());
// - null or invalid values leave the cell empty.
// An existing file is replaced. Errors come back as false plus a message.
class XlsxWriter
{
public:
    using CellSource = std::function<QVariant(int row, int column)>;

    // The largest number of data rows a sheet can hold (one row fewer with titles).
    static constexpr int maxSheetRows = 1048576;
    static constexpr int maxSheetColumns = 16384;

    // `titles` is empty (no title row) or holds one title per column.
    static bool write(const QString &file, const QStringList &titles, int rowCount, int columnCount,
                      const CellSource &cell, QString *error = nullptr,
                      const QString &sheetName = QString());
};

// Writes the model's top-level rows and columns (the values of Qt::DisplayRole,
// i.e. what the grid shows); titles are the horizontal header texts. Rows the
// model has not fetched yet are not written: fetch them first.
bool WriteModelToXlsx(const QAbstractItemModel &model, const QString &file, bool withTitles,
                      QString *error = nullptr);

} // namespace tolvex
