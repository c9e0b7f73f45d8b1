#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace tolvex {

// Named SQL: query texts and grid-column metadata stored in the account set.
// Failures are told to the user and give an empty result.
QString GetModuleSQL(Connection &conn, const QString &dataNo);
QString GetModuleSQL(const QString &dataNo);
QString GetModuleKeyField(Connection &conn, const QString &dataNo);
QString GetModuleKeyField(const QString &dataNo);
QString GetModuleName(Connection &conn, const QString &moduleNo);
QString GetModuleName(const QString &moduleNo);

// The server's clock; every business date and time comes from here.
QDateTime GetServerTime(Connection &conn);
QDateTime GetServerTime();

// True when an open window has exactly that object name (case matters).
bool IsFormOpen(const QString &name);
QString GetLocalComputerName();

// Data version of an account set, as text with two decimals ("1.05").
QString GetCurrVersion(Connection &conn);
// Versions compare as fixed-point hundredths; -1 for text that is no version.
qint64 VersionToHundredths(const QString &text);
QString HundredthsToVersion(qint64 hundredths);

// Next key of a base table: organisation code followed by a serial of `width`
// digits (width at most 6). Only keys of the current prefix and width count.
// The largest key is read from the key column's index, not by a scan. Runs
// only inside the saving transaction (DbError otherwise), where it serialises
// the numbering section; a wait beyond the lock time-out ends in a DbError.
QString GetNewTableNo(Connection &conn, const QString &table, const QString &keyColumn, int width);
QString GetNewTableNo(const QString &table, const QString &keyColumn, int width);
// `count` consecutive new keys of a table at once, serialised as above; the
// serial may be up to 12 digits wide (logs that grow by many rows at a time).
// Throws (Refused) when the serials of that width would run out.
QStringList GetNewTableNos(Connection &conn, const QString &table, const QString &keyColumn, int width, int count);
// Next fixed-width numeric code of a column; inside a transaction as above.
QString GetNextCode(Connection &conn, const QString &table, const QString &field, int width);
QString GetNextCode(const QString &table, const QString &field, int width);
qint64 GetMaxFieldValue(Connection &conn, const QString &table, const QString &field);
qint64 GetMaxFieldValue(const QString &table, const QString &field);
QString LookupFieldValue(Connection &conn, const QString &table, const QString &keyColumn,
                         const QString &column, const QVariant &value);
QString LookupFieldValue(const QString &table, const QString &keyColumn, const QString &column,
                         const QVariant &value);
bool FieldValueExists(Connection &conn, const QString &table, const QString &field, const QVariant &value);
bool FieldValueExists(const QString &table, const QString &field, const QVariant &value);

// Table and column names in these routines are the program's own; anything
// that is not a plain identifier is refused (DbError).
QString checkedIdentifier(const QString &name);

} // namespace tolvex
