#pragma once

#include "bills/engine/PickerQuery.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvex {
class DataSet;
class Dialect;
}

namespace tolvex::bills {

struct TradeSide;

// The open bills a payment (receipt) may settle, for its collation picker:
// the list statement of the named SQL ("SQLSelectPayDetail" /
// "SQLSelectReciveDetail") limited to audited bills of the partner that are
// neither a red copy nor reversed and are still open (|NeedPayAmount| greater
// than |PayAmount + AdjustAmount|), by period and optionally by a part of the
// bill number. Values are bound.
PickerQuery openBillsQuery(const QString &listSql, const TradeSide &side, const QString &partyNo, const QDate &begin,
                           const QDate &end, const QString &numberPart, const Dialect &dialect);
// The same open bills of the partner narrowed by an advanced filter (its SQL
// over the alias `a`, its values bound) instead of the period and number.
PickerQuery openBillsFilterQuery(const QString &listSql, const TradeSide &side, const QString &partyNo,
                                 const QueryCondition &filter);

// One picked open bill as the lines take it (the picker's row turned into
// line columns: PayOrderNo, PDOrderDate, ..., NowCollated = what is open).
QVariantMap paidBillLine(const QVariantMap &pickerRow);

// Appends the picked bills as lines of the payment, numbering on from
// `serial`; a bill the payment already names is skipped, and its number is
// returned for the hint "单据《...》已选过！".
QStringList appendPaidBills(DataSet &lines, const QList<QVariantMap> &picked, int &serial);

} // namespace tolvex::bills
