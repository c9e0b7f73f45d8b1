#pragma once

#include "foundation/filters/FilterCondition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace tolvex {
class Dialect;
}

namespace tolvex::bills {

// The caller's condition of a bill picker: SQL over the list query's master
// table (alias `a`) with bound values, plus whether only audited bills may
// be offered (the status box is then fixed at "已审核").
struct PickerCondition
{
    QString sql;          // empty: no condition
    QVariantMap params;
    bool auditedOnly = false;

    // Adds a condition joined by AND; parameter names must be unique.
    PickerCondition &andWhere(const QString &fragment, const QVariantMap &values = {});

    static PickerCondition none() { return {}; }
    // Bills not stopped.
    static PickerCondition notStopped();
    // Source bills a stock bill or a return may copy: audited, not stopped,
    // not red, not reversed, optionally not finished, of the partner (the
    // master's `partyColumn`, SupplierNo or ClientNo) and the store when they
    // are named.
    static PickerCondition sourceBills(bool unfinishedOnly, const QString &partyColumn, const QString &partyNo,
                                       const QString &storeNo);
};

// The audit-status choice of a picker.
enum class PickerStatus { Unaudited, Audited, All };

// One read of a picker's list: the statement and its values.
struct PickerQuery
{
    QString sql;
    QVariantMap params;
};

// The list by period (both days included, whole days), status and an
// optional part of the bill number (a LIKE match, wildcards escaped).
PickerQuery pickerListQuery(const QString &mainSql, const PickerCondition &cond, PickerStatus status,
                            const QDate &begin, const QDate &end, const QString &numberPart, const Dialect &dialect);
// The list by an advanced filter: no period.
PickerQuery pickerFilterQuery(const QString &mainSql, const PickerCondition &cond, PickerStatus status,
                              const QueryCondition &filter);
// " AND (filter)" with the filter's values added to `params`; empty for an
// empty filter. The user's condition stays inside its parentheses.
QString andFilter(const QueryCondition &filter, QVariantMap &params);
// The lines of one listed bill.
PickerQuery pickerLinesQuery(const QString &detailSql, const QString &orderNo);

// The pickers of the bills: class, caption and the named SQL of their two lists.
struct PickerDescriptor
{
    const char *className;
    const char *caption;
    const char *listKey;
    const char *linesKey;
    // Bills without an audit (the till's): no status box, every bill listed.
    bool withoutAudit = false;
};
const QList<PickerDescriptor> &billPickers();
const PickerDescriptor *findBillPicker(const QString &className);

} // namespace tolvex::bills
