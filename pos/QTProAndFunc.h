#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tolvex::pos {

// Table and column names reach statements as text, so they are checked
// against [A-Za-z_][A-Za-z0-9_]*; anything else raises an error.
const QString &checkedName(const QString &name);

// The named field of the first row whose key field equals the value (bound),
// as text; empty when there is none. Flag 1 = server, else the local store.
void QTLookupFieldValue(const QString &table, const QString &keyField, const QVariant &keyValue, QString &value,
                        int flag, const QString &field);
bool QTValueExists(const QString &table, const QString &field, const QVariant &value, int flag);
void QTDeleteTableRows(const QString &table, const QString &field, const QVariant &value, int flag);

// Next serial of a key column on `conn`: the largest value read as an integer
// plus one, left-padded with zeros to `width` ("0001" style for width 4). A
// width above 6 shows "表序号超过6位" and gives an empty text. Taken inside
// a section serialised against other callers until the caller's transaction
// ends, so two tills never get one number.
QString QTGetNewTableNo(Connection &conn, const QString &table, const QString &field, int width);
// The same on the connection of the current mode.
QString QTGetNewTableNo(const QString &table, const QString &field, int width);
// Max(field) of the current connection as an integer (0 for none).
qint64 QTGetMaxValue(const QString &table, const QString &field);

// Download marks of the local store: 0 without a DownLog row; SetDownLogNo
// changes an existing row only.
qint64 GetDownLogNo(Connection &local, const QString &table);
void SetDownLogNo(Connection &local, const QString &table, qint64 number);
bool HasDownLogRow(Connection &local, const QString &table);

// Rows read from one connection to be written into another: names in the
// source's order, values exact (numerics keep their decimals).
struct RowSet
{
    QStringList columns;
    QList<QVariantList> rows;

    int indexOf(const QString &column) const;
    QVariant value(int row, const QString &column) const;
    int size() const { return int(rows.size()); }
};
RowSet readRows(Connection &conn, const QString &sql, const QVariantMap &params = {});

// The insert statement of the target table for the columns it shares with
// the source, in the target's column order, every value a parameter named
// after its column; empty when no column is shared.
QString QTGetInsertSQL(Connection &target, const QString &table, const QStringList &sourceColumns);
// Runs the statement once per source row, each parameter taking the source's
// same-named value converted to the target column's type (texts, integers,
// exact numbers, dates); nulls stay null. Returns the number of rows.
int QTInsertDataSetRows(Connection &target, const QString &table, const QString &statement, const RowSet &source);
// Both steps: copies every source row into the table. Returns the row count.
int copyRows(Connection &target, const QString &table, const RowSet &source);

// The shop of [SysSet] is set and, online, still on the server.
bool IsShopConfigured();
// The server's time online, the local clock offline.
QDateTime QTGetServerTime();

// The next number of a bill kind from the local QTBill row: prefix + shop
// code + the store's till identity + "yyyyMMdd" + the day's serial padded to
// five digits. The serial restarts on a new day; a date later than today is
// kept and its serials go on. Empty when the kind has no row. Runs in its
// own (or the caller's) transaction on the local store.
QString QTGetBillNo(Connection &local, const QString &billName, const QString &shopCode,
                    const QDate &today = QDate::currentDate());
QString QTGetBillNo(const QString &billName);

// The identity of the local store (QTTillInfo), made on first use: four
// characters from [0-9A-Z].
QString tillIdentity(Connection &local);

} // namespace tolvex::pos
