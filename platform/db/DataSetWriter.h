#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

class Connection;
class DataSet;

// Writes the change log of `set` (inserted, modified and deleted rows) to
// `table` in one transaction (joining an open one), with bound parameters,
// touching only columns the table has; updates and deletes find their row by
// the original values of `keyFields` (updates also by the original values of
// the columns they change, so that a row changed by someone else meanwhile is
// refused, not overwritten) and must touch exactly one row. On
// success the log is clean; on failure it is left as it was and the DbError or
// DataSetError propagates.
void applyUpdates(DataSet &set, Connection &conn, const QString &table, const QStringList &keyFields);

} // namespace tolvex
