/*
 * Builds the statements and bound values behind the bill pickers and holds the table of those
 * pickers; nothing here touches the database. A caller's PickerCondition grows by fragments, and
 * the list functions join it with the audit status and then either a period and number part or an
 * advanced filter. Values from all sources end up in one map, where a later value replaces an
 * earlier one of the same name, so the parameter names must differ. The list and detail SQL passed
 * in must end before its WHERE clause, because each query appends its own.
 */
#include "bills/engine/PickerQuery.h"

#include "platform/db/Dialect.h"

#include <QCoreApplication>

namespace tolvex::bills {

// Every fragment gets its own parentheses, so an OR inside it cannot swallow its neighbours:
// adding "x=1" and then "y=2 OR z=3" gives "(x=1) AND (y=2 OR z=3)". Both texts go into one arg()
// call, which leaves a percent sign followed by a digit inside them alone.
PickerCondition &PickerCondition::andWhere(const QString &fragment, const QVariantMap &values)
{
    sql = sql.trimmed().isEmpty() ? QStringLiteral("(%1)").arg(fragment)
                                  : QStringLiteral("%1 AND (%2)").arg(sql, fragment);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        params.insert(it.key(), it.value());
    return *this;
}

// A StopFlag that was never filled in counts as not stopped.
PickerCondition PickerCondition::notStopped()
{
    PickerCondition c;
    c.andWhere(QStringLiteral("COALESCE(a.StopFlag,0)=0"));
    return c;
}

// An empty partner or store number means no restriction, not a search for bills without one. The
// values are bound, but the column name becomes part of the SQL text.
PickerCondition PickerCondition::sourceBills(bool unfinishedOnly, const QString &partyColumn, const QString &partyNo,
                                             const QString &storeNo)
{
    PickerCondition c;
    // Makes statusCondition ignore the status the picker passes, so a choice of All or Unaudited
    // cannot contradict the condition below.
    c.auditedOnly = true;
    c.andWhere(QStringLiteral("a.CheckFlag=1 AND COALESCE(a.StopFlag,0)=0 AND COALESCE(a.RedFlag,0)=0 "
                              "AND COALESCE(a.HasRed,0)=0"));
    if (unfinishedOnly)
        c.andWhere(QStringLiteral("COALESCE(a.FinishFlag,0)=0"));
    // The column is the program's own (SupplierNo or ClientNo), never typed.
    if (!partyNo.isEmpty())
        c.andWhere(QStringLiteral("a.%1 = :pkParty").arg(partyColumn), {{QStringLiteral("pkParty"), partyNo}});
    if (!storeNo.isEmpty())
        c.andWhere(QStringLiteral("a.StoreNo = :pkStore"), {{QStringLiteral("pkStore"), storeNo}});
    return c;
}

namespace {

// Returns a condition even for All, so callers can join it with AND without testing for empty
// text. A NULL CheckFlag counts as unaudited.
QString statusCondition(PickerStatus status, bool auditedOnly)
{
    if (auditedOnly)
        status = PickerStatus::Audited;
    switch (status) {
    case PickerStatus::Unaudited: return QStringLiteral("COALESCE(a.CheckFlag,0)=0");
    case PickerStatus::Audited: return QStringLiteral("COALESCE(a.CheckFlag,0)=1");
    case PickerStatus::All: break;
    }
    return QStringLiteral("1=1");
}

// The parentheses matter when sql was set directly: "p OR q" would otherwise let rows matching p
// slip past the status and period that follow. With no condition it gives 1=1, which keeps the
// next AND valid.
QString callerCondition(const PickerCondition &c)
{
    return c.sql.trimmed().isEmpty() ? QStringLiteral("1=1") : QStringLiteral("(%1)").arg(c.sql);
}

} // namespace

// The period is added without a check, so both dates must be valid. The status, the caller's
// condition and the number part all narrow the same list.
PickerQuery pickerListQuery(const QString &mainSql, const PickerCondition &cond, PickerStatus status,
                            const QDate &begin, const QDate &end, const QString &numberPart, const Dialect &dialect)
{
    PickerQuery q;
    q.params = cond.params;
    QString where = callerCondition(cond) + QStringLiteral(" AND ") + statusCondition(status, cond.auditedOnly);
    where += QStringLiteral(" AND %1 >= :pkBegin AND %1 <= :pkEnd").arg(dialect.dateOf(QStringLiteral("a.OrderDate")));
    q.params.insert(QStringLiteral("pkBegin"), begin);
    q.params.insert(QStringLiteral("pkEnd"), end);
    // A number of blanks only is treated as not given and adds neither a condition nor a value.
    const QString part = numberPart.trimmed();
    if (!part.isEmpty()) {
        where += QStringLiteral(" AND ") + dialect.like(QStringLiteral("a.OrderNo"), QStringLiteral(":pkNo"));
        // Only the typed text is escaped, before the outer wildcards are put on. Escaping the
        // finished pattern would turn those two into plain characters and the search would no
        // longer find a part of the number.
        q.params.insert(QStringLiteral("pkNo"), QLatin1Char('%') + Dialect::likeEscape(part) + QLatin1Char('%'));
    }
    q.sql = mainSql + QStringLiteral(" where ") + where + QStringLiteral(" ORDER BY a.OrderNo");
    return q;
}

// The returned text starts with AND, so it must follow a condition that is already there. The
// filter's values overwrite entries of the same name in params.
QString andFilter(const QueryCondition &filter, QVariantMap &params)
{
    if (filter.isEmpty())
        return {};
    for (auto it = filter.params.cbegin(); it != filter.params.cend(); ++it)
        params.insert(it.key(), it.value());
    return QStringLiteral(" AND (%1)").arg(filter.sql);
}

PickerQuery pickerFilterQuery(const QString &mainSql, const PickerCondition &cond, PickerStatus status,
                              const QueryCondition &filter)
{
    PickerQuery q;
    q.params = cond.params;
    // callerCondition is never empty, so the filter's leading AND has something to follow. The
    // caller's values are copied before this line, as andFilter adds to the same map.
    QString where = callerCondition(cond) + andFilter(filter, q.params);
    where += QStringLiteral(" AND ") + statusCondition(status, cond.auditedOnly);
    q.sql = mainSql + QStringLiteral("\n where ") + where + QStringLiteral(" ORDER BY a.OrderNo");
    return q;
}

PickerQuery pickerLinesQuery(const QString &detailSql, const QString &orderNo)
{
    PickerQuery q;
    if (orderNo.isEmpty()) {
        // With no bill selected the statement still runs and returns its columns, but no rows. It
        // names no parameter, so none is bound.
        q.sql = detailSql + QStringLiteral(" where 1=2 ");
        return q;
    }
    q.sql = detailSql + QStringLiteral(" where a.OrderNo = :n ORDER BY a.SerialNo");
    q.params.insert(QStringLiteral("n"), orderNo);
    return q;
}

// The list is built on first use and then kept for the life of the program. QT_TRANSLATE_NOOP only
// marks a caption for translation and leaves the source text in the table, so whoever shows it
// must translate it in the context tolvex::bills::Captions. Class names and SQL keys are lookup
// keys with uneven spelling, some starting with SQLSelect and others with SelectSQL; tidying one
// here breaks its lookup.
const QList<PickerDescriptor> &billPickers()
{
    static const QList<PickerDescriptor> pickers{
        {"TfrmSelectBOrder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择进货订单"), "SQLSelectBOrder", "SQLSelectBOrderDetail"},
        {"TfrmSelectCKJHOrder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择进货入库单"), "SQLSelectCKJH", "SQLSelectCKJHDetail"},
        {"TfrmSelectReBOrder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择进货退货单"), "SQLSelectBReOrder", "SQLSelectBReOrderDetail"},
        {"TfrmSelectJHExpense", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择进货费用单"), "SQLSelectJHExpense", "SQLSelectJHExpenseDetail"},
        {"TfrmSelectJHPay", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择付款单"), "SQLSelectJHPay", "SQLSelectJHPayDetail"},
        {"TfrmSelectXSPay", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择收款单"), "SQLSelectXSPay", "SQLSelectXSPayDetail"},
        {"TfrmSelectCWExpense", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择其他费用单"), "SQLSelectCWExpense", "SQLSelectCWExpenseDetail"},
        {"TfrmSelectCWInCome", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择其他收入单"), "SQLSelectCWInCome", "SQLSelectCWInComeDetail"},
        {"TfrmSelectCWBank", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择银行存取款单"), "SQLSelectCWBank", "SQLSelectCWBankDetail"},
        {"TfrmSelectSOrder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择销售订单"), "SQLSelectSOrder", "SQLSelectSOrderDetail"},
        {"TfrmSelectReSOrder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择销售退回单"), "SQLSelectSReOrder", "SQLSelectSReOrderDetail"},
        {"TfrmSelectCKXSOrder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择销售出库单"), "SQLSelectCKXS", "SQLSelectCKXSDetail"},
        {"TfrmSelectXSExpense", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择销售费用单"), "SQLSelectXSExpense", "SQLSelectXSExpenseDetail"},
        {"TfrmSelectQTSaleORder", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择前台零售单"), "SQLSelectQTSaleOrder", "SQLSelectQTSaleOrderDetail", true},
        {"TfrmSelectCKInitStore", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择期初库存录入单"), "SelectSQLInitStore", "SelectSQLInitStoreDetail"},
        {"TfrmSelectCKMove", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择调拨单"), "SQLSelectCKMove", "SQLSelectCKMoveDetail"},
        {"TfrmSelecCKOtherInOut", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择其他收发货单"), "SQLSelectCKOther", "SQLSelectCKOtherDetail"},
        {"TfrmSelectCKLose", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择报损单"), "SelectSQLCKLose", "SelectSQLCKLoseDetail"},
        {"TfrmSelectCKCombine", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择组装单"), "SQLSelectCKCombine", "SQLSelectCKCombineDetail"},
        {"TfrmSelectCKDepart", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择拆卸单"), "SelectSQLCKDepart", "SelectSQLCKDepartDetail"},
        {"TfrmSelectCKCheck", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择盘点单(方法1)"), "SQLSelectCKCheck", "SQLSelectCKCheckDetail"},
        {"TfrmSelectCKAllCheck", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择盘点单（方法2）"), "SQLSelectCKWholeCheck", "SQLSelectCKWholeCheckDetail"},
        {"TfrmSelectCKAdjPrice", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择成本调价单"), "SQLSelectCKAdjPrice", "SQLSelectCKAdjPriceDetail"},
        {"TfrmSelectInputCheck", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择盘点录入单（方法2）"), "SQLSelectCKSaveCheck", "SQLSelectCKSaveCheckDetail"},
        {"TfrmSelectSCMPlan", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择主生产计划单"), "SQLSelectSCMPlan", ""},
        {"TfrmSelectSCManu", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择生产单"), "SQLSelectSCManuOrder", "SQLSelectSCManuOrderDetail"},
        {"TfrmSelectSCTakeMaterial", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择领料单"), "SelectSCTakeMaterial", "SelectSCTakeMaterialDetail"},
        {"TfrmSelectReturnMaterial", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择退料单"), "SelectReturnMaterial", "SelectReturnMaterialDetail"},
        {"TfrmSelectSCInstore", QT_TRANSLATE_NOOP("tolvex::bills::Captions", "选择生产入库单"), "SQLSelectSCInStore", "SQLSelectSCInStoreDetail"},
    };
    return pickers;
}

// Upper and lower case do not matter, but the rest of the name must match exactly. The pointer
// leads into the static list, so it stays valid and must not be deleted; an unknown class gives a
// null pointer.
const PickerDescriptor *findBillPicker(const QString &className)
{
    for (const PickerDescriptor &p : billPickers())
        if (className.compare(QLatin1String(p.className), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace tolvex::bills
