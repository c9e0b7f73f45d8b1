#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {

class Connection;

// The embedded server keeps NUMERIC(p,s) columns as binary numbers of any
// size, where PostgreSQL refuses a value of p-s whole digits or more. So that
// both servers hold the same books, every table of an embedded database with
// such columns gets two triggers that refuse, before the row is written, a
// value whose magnitude reaches 10^(p-s): on insert, and on an update of
// those columns (which covers arithmetic in SQL, NeedPay = NeedPay + :x).
// The refusal names the table and the column.

// The trigger statements the tables of `conn` need, by trigger name.
QStringList rangeGuardStatements(Connection &conn);

// Makes the triggers of an embedded database match its tables: adds missing
// ones and replaces those whose columns changed, in one transaction; writes
// nothing when they match. PostgreSQL needs none. Without `waitForWriters`
// (a connection being opened) a database another connection is writing is
// left as it is and false returned: the next opening installs them. Throws
// DbError.
bool installRangeGuards(Connection &conn, bool waitForWriters = true);

} // namespace tolvex
