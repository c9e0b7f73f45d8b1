#pragma once

#include <QDate>
#include <QString>

namespace tolvex {

class Connection;

// Bill numbers come from one counter row per bill kind in JBBill (BillName: the
// kind, usually the bill's master table). The account set numbers either
// serially (intGetBillType non-zero: organisation code + PreNo + the counter
// zero-padded to intOrderNoLength digits) or by day (intGetBillType 0: PreNo +
// "YYYYMMDD" + "-" + a four-digit serial of the day, without the organisation
// code).
//
// With take false the number is only proposed and nothing is written. With
// take true the counter is raised by one conditional update inside the
// caller's transaction and the new value read back from it, so two saves never
// draw the same number; the counter row stays locked until the caller commits
// or rolls back (a rolled-back save gives its number back).
//
// A kind without a JBBill row shows the error box "未找到该表相关单类型名" and
// gives an empty number. Database failures throw.

// By the open account set's numbering mode, on the open account set.
QString GetBillNo(const QString &billName, bool take);
QString GetBillNo(Connection &conn, const QString &billName, bool take);

// Serial mode with an explicit organisation code and number length (1 to 12;
// a counter that outgrows the length keeps all its digits).
QString GetBillNoBySerial(Connection &conn, const QString &billName, bool take, const QString &orgCode,
                          int numberLength);
// Date mode for the server's day `today`. A BillDate of today or later (a
// server clock that went back) continues that day's serial; an earlier one (or
// none) starts today at 0001. From the 10000th number of a day the date is
// written with two digits for the year and without the dash, and at most 17
// characters are kept, the serial always complete at the end.
QString GetBillNoByDate(Connection &conn, const QString &billName, bool take, const QDate &today);
// Date mode on the server's day.
QString GetBillNoByDate(Connection &conn, const QString &billName, bool take);

} // namespace tolvex
