#pragma once

#include "platform/dataset/DataSet.h"

#include <QString>
#include <QVariant>

namespace tolvex {

class Connection;

// Helpers on data sets shared by every window of the back office.

// Filter off, filter text := text, filter on; an empty text shows all rows.
void SetDataSetFilter(DataSet &ds, const QString &text);

// Deletes the rows whose field is null or an empty text (all rows, the
// filter is switched off first), then shows all rows and goes to the first.
void DeleteEmptyRows(DataSet &ds, const QString &field);

// Appends empty rows until the set shows n rows, then goes to the first. A
// set that already shows n rows or more gets none. Rows that the filter
// hides as soon as they are posted stop the padding.
void AppendBlankRows(DataSet &ds, int n);

// Deletes every visible row, with controls detached meanwhile.
void ClearDataSet(DataSet &ds);

// Sets an integer field to 1 (on) or 0 in every visible row.
void SetAllRowsFlag(DataSet &ds, bool on, const QString &field);

// Only when the target is in edit or insert state: for the source's rows
// from the first, copies every field of the source that the target also has
// into the target's current row (with several source rows the last wins).
void CopyFieldValues(const DataSet &source, DataSet &target);

// The largest value of the field over the visible rows, at least 0.
qint64 GetDataSetMaxInt(const DataSet &ds, const QString &field);

// True when at least two visible rows hold the value in the field (texts
// compared without regard to case).
bool HasDuplicateValue(const DataSet &ds, const QString &field, const QVariant &value);

// "insert into T(a,b) values(:a,:b)" over the columns of the table that the
// set also has, in the table's order; empty when they share none.
QString GetInsertSQL(Connection &conn, const QString &table, const DataSet &ds);

// One prepared statement run once per visible row, from the first; each
// ":name" parameter takes the value of the set's field of that name.
void InsertDataSetRows(Connection &conn, const QString &statement, const DataSet &ds);

} // namespace tolvex

namespace tolvex {

// Opens `ds` on the grid-column rows (`XTSqlField`) of a named-SQL key, in
// column order. No rows or a database error is told to the user; false then.
bool OpenModuleFields(Connection &conn, const QString &dataNo, DataSet &ds);
bool OpenModuleFields(const QString &dataNo, DataSet &ds);

// Writes the data set's visible rows to a spreadsheet (.xlsx), replacing the
// file; with titles, a first row of the fields' display labels. Numbers stay
// numbers, dates dates, everything else text. False with the reason on failure.
bool DataSetToXls(const QString &file, bool withTitles, const DataSet &ds, QString *error = nullptr);

} // namespace tolvex
