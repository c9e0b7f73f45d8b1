#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex {

// The cells of one worksheet as texts: the first row gives the titles, the
// others are data rows (shorter rows are padded with empty texts). Numbers
// keep the text the file holds (a bar code stored as a number reads
// "6901234567890"), dates the spreadsheet's serial number.
struct SheetTable
{
    QStringList titles;
    QList<QStringList> rows;

    // Column of a title (case ignored), or -1.
    int column(const QString &title) const;
};

// Reads the first worksheet of an .xlsx, .xls or .csv file (by its ending).
// Files are outside input: sizes and counts are capped, and every fault
// gives false and a message naming the file; nothing is half-read.
bool ReadFirstSheet(const QString &file, SheetTable &out, QString *error = nullptr);

} // namespace tolvex
