#pragma once

#include "foundation/filters/FilterCondition.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tolvex {
class Connection;
}

namespace tolvex::desk {

// One line of a list of the simple desktop: caption, text and the key a
// click acts on (empty for the bills list, whose caption is its key).
struct DockLine
{
    QString caption;
    QString text;
    QString key;
};

// One point of the turnover curve: a day and its sales amount.
struct TurnoverPoint
{
    QDate day;
    Decimal amount;
};

// The sales delivery bills' amount per day of a period, both days included;
// audited or not. Days without a bill are not listed.
QList<TurnoverPoint> turnoverByDay(Connection &conn, const QDate &begin, const QDate &end);

// The operator's memos of a period (by memo date) that are not done; a memo
// belongs to the operator by number, as the memo book keeps it.
QList<DockLine> loadMemos(Connection &conn, const QDate &begin, const QDate &end, const QString &userNo);
// The notices of a period (by notice date).
QList<DockLine> loadNotices(Connection &conn, const QDate &begin, const QDate &end);

// Whether a birthday falls from `today` to `today` + `days` (both included).
// The window runs over the year end; a birthday on 29 February counts on 28
// February in a year without that day.
bool birthdayWithin(const QDate &birthDate, const QDate &today, int days);
// The members whose birthday comes within the window: "生日:" + holder,
// the birth date as "yy年MM月dd日", key "BH:" + card code.
QList<DockLine> loadBirthdays(Connection &conn, const QDate &today, int days);

// The bills waiting for audit per bill kind of a period, most first:
// caption the kind in the edition's language, text "(n)张", key the kind as
// stored.
QList<DockLine> loadUncheckedBills(Connection &conn, const QDate &begin, const QDate &end);

// The business summary of a period: five sales lines, preceded by eight till
// lines when the till menu is shown.
QList<DockLine> loadDaySummary(Connection &conn, const QDate &begin, const QDate &end, bool tillShown);

// The view of every bill of every kind (OrderNo, OrderDate, OrderType,
// CheckFlag, Operator); made in an account set that lacks it.
QString allOrderViewSelect();
void EnsureAllOrderView(Connection &conn);

// The conditions a click of the desktop hands to the window it opens, with
// their values bound.
QueryCondition noticeDrill(const QString &afficheNo);
QueryCondition cardDrill(const QString &lineKey);   // the key as listed, "BH:" + code
QueryCondition memoDrill(const QString &memoNo);
QueryCondition uncheckedBillsDrill(const QString &orderType);

} // namespace tolvex::desk
