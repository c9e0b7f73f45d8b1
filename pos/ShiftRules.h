#pragma once

#include "platform/core/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tolvex::pos {

// Columns of a shift row that AddOnOverAmount may add to.
enum class ShiftColumn { CashAmount, CardAmount, BankCardAmount, Card1Amount, GetAmount, SaleAmount };
QString shiftColumnName(ShiftColumn column);

// Starts a shift with the opening cash: a new QTOnOverOrder row in the local
// store (committed first), then the run-time state and the [SysSet] keys.
// False with "取单号失败！" shown when no number can be taken.
bool StartOnDuty(const Decimal &openingCash, const QDateTime &now = QDateTime::currentDateTime());

// Adds an amount to a column of a shift row (and to SaleAmount when asked),
// then sets OverAmount = OnBoxAmount + CashAmount - GetAmount; nulls count
// as 0. One transaction on the local store, the amount bound exactly.
void AddOnOverAmount(const QString &orderNo, ShiftColumn column, bool addToSales, const Decimal &amount);

// The summary of a handed-over shift, in the order of its list.
struct ShiftSummary
{
    QString orderNo;
    Decimal onBoxAmount;
    Decimal saleAmount;
    Decimal getAmount;
    Decimal overAmount;
    QString duration;
    Decimal cashAmount;
    Decimal cardAmount;
    Decimal bankCardAmount;
    Decimal card1Amount;

    // The nine values as text: OnBoxAmount, SaleAmount, GetAmount,
    // OverAmount, the duration, CashAmount, CardAmount, BankCardAmount,
    // Card1Amount.
    QStringList texts() const;
};

// "H小时 M分" between two times, hours and minutes cut, never rounded.
QString shiftDurationText(const QDateTime &from, const QDateTime &to);

// Hands the open shift over: the row is marked handed over (a conditional
// update that must touch the open row), then the state and [SysSet]
// OverFlag with OnverBoxAmount (the next opening cash proposal); returns the
// summary read back from the row. Raises an error
// when the shift row is missing or already handed over.
ShiftSummary HandOverDuty(const QDateTime &now = QDateTime::currentDateTime());
// The summary of a shift row as stored.
ShiftSummary readShiftSummary(const QString &orderNo);

// Reads the open shift from the local store into the run-time state and
// writes the [SysSet] keys to match: the settings file only caches the row.
void reconcileShiftState();

// Lines of the printed hand-over text (before the blank line after each).
QStringList overMessageLines(const QString &cashierName, const ShiftSummary &s, const QDateTime &printedAt);
// Prints the hand-over text on the receipt printer port of [HardWareSet]
// when HavePrinter is "Y": every line followed by an empty line, in GB18030.
// Raises the device's error.
void PrintOverMsg(const QString &cashierName, const ShiftSummary &s, const QDateTime &printedAt);

// The shift-start rule of the main window (F2) before the opening-cash
// dialog: false with its message when the cashier lacks the right or a shift
// is open.
bool canStartShift();
// The hand-over rule (F3) before its question: right 2 and an open shift.
bool canHandOver();

} // namespace tolvex::pos
