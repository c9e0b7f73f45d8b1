/*
 * Resolves a typed value to one row of a base table, or lets an installed dialog step make the
 * choice. FindOrSelect first runs FindLookupRows; unless exactly one row matches, it calls the
 * step and reopens the data set by the picked key through OpenLookupRow. The table names, keys and
 * fixed conditions come from one specification table, so the named routines at the end differ only
 * in their kind. The dialog and department steps are process-wide state that must be installed
 * before a look-up can offer a choice. Departments skip the search and go straight to their
 * picker.
 */
#include "masterdata/SelectBaseNOrder.h"

#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

#include <array>

namespace tolvex {

namespace {

// Rows are found by kind, so their order is free except for the first, which lookupSpec falls back
// on. The array size must match the number of rows: a missing one would leave an entry with null
// pointers. Employee and Counterman share table and dialog and differ in the condition alone.
// Fixed conditions begin with " And" because they are appended to a parenthesised one, and
// COALESCE makes a null StopFlag count as not stopped.
const std::array<LookupSpec, 11> kSpecs{{
    {LookupKind::Employee, "JBEmployee", "EmployeeNo", "EmployeeCode", "EmployeeName",
     " And COALESCE(a.StopFlag,0)=0 ", "TfrmSelectEmployee", false},
    {LookupKind::Counterman, "JBEmployee", "EmployeeNo", "EmployeeCode", "EmployeeName",
     " And COALESCE(a.StopFlag,0)=0 And a.CountermanFlag=1", "TfrmSelectEmployee", false},
    {LookupKind::Supplier, "JBSupplier", "SupplierNo", "SupplierCode", "SupplierName",
     " And COALESCE(a.StopFlag,0)=0 ", "TfrmSelectSupplier", false},
    {LookupKind::Client, "JBClient", "ClientNo", "ClientCode", "ClientName", " And COALESCE(a.StopFlag,0)=0 ",
     "TfrmSelectClient", true},
    {LookupKind::Expense, "JBExpense", "ExpenseNo", "ExpenseCode", "ExpenseName", "", "TfrmSelectExpense", false},
    {LookupKind::RePay, "JBAccountDetail", "AccSubjectNo", "AccSubjectCode", "AccSubjectName", "",
     "TfrmSelectRePay", false},
    {LookupKind::Store, "JBStore", "StoreNo", "StoreCode", "StoreName", " And COALESCE(a.StopFlag,0)=0 ",
     "TfrmSelectStore", false},
    {LookupKind::Goods, "JBGoods", "GoodsNo", "GoodsCode", "GoodsName", " And COALESCE(a.StopFlag,0)=0 ",
     "TfrmSelectGoodsOne", false},
    {LookupKind::Cards, "QTCards", "CardNo", "CardsCode", "HolderNAme", " And COALESCE(a.StopFlag,0)=0 ",
     "TfrmSelectCards", false},
    {LookupKind::QTShop, "QTShop", "ShopNo", "ShopCode", "ShopName", "", "TfrmSelectQTShop", false},
    {LookupKind::Cashier, "QTCashier", "CashierNo", "CashierCode", "CashierName", "", "TfrmSelectCashier", false},
}};

// The holder is a function-local static, created on first use, so a step can be installed during
// start-up whatever the order in which other statics are initialised. It holds an empty function
// until then.
SelectDialogStep &dialogStep()
{
    static SelectDialogStep step;
    return step;
}

DepartmentPickStep &departmentStep()
{
    static DepartmentPickStep step;
    return step;
}

QString tableOf(LookupKind kind) { return QString::fromLatin1(lookupSpec(kind).table); }
QString keyOf(LookupKind kind) { return QString::fromLatin1(lookupSpec(kind).keyField); }

} // namespace

const LookupSpec &lookupSpec(LookupKind kind)
{
    for (const LookupSpec &s : kSpecs) {
        if (s.kind == kind)
            return s;
    }
    // Reached only for a kind without a row in the table; the reference must refer to something,
    // so the Employee entry is returned.
    return kSpecs.front();
}

// For a Store with no extra condition the result is "( 1=1 ) And COALESCE(a.StopFlag,0)=0 ". The
// caller's text becomes part of the SQL, so it must be a complete predicate and name the table by
// its alias a.
QString lookupCondition(LookupKind kind, const QString &extraCondition, const QString &clientRight)
{
    const LookupSpec &s = lookupSpec(kind);
    const QString extra = extraCondition.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : extraCondition;
    // The parentheses keep an Or in the caller's condition from bypassing the fixed condition,
    // since And binds tighter than Or.
    QString out = QStringLiteral("(") + extra + QStringLiteral(")") + QString::fromLatin1(s.fixedCondition);
    if (s.clientVisibility && !clientRight.trimmed().isEmpty())
        out += QStringLiteral(" And (") + clientRight + QStringLiteral(")");
    return out;
}

int FindLookupRows(Connection &conn, LookupKind kind, const QString &field, const QString &value,
                   const QString &extraCondition, const QString &clientRight, DataSet &ds)
{
    const QString table = tableOf(kind);
    const QString head = QStringLiteral("SELECT a.* FROM ") + table + QStringLiteral(" a WHERE ");
    // The impossible condition still opens the data set with the table's columns, so callers can
    // address fields without a special case.
    if (value.isEmpty()) {
        ds.open(conn, head + QStringLiteral("1=0"));
        return 0;
    }
    // A column name cannot be bound as a parameter, so it goes through checkedIdentifier before it
    // is joined into the statement. The value itself is bound.
    const QString column = checkedIdentifier(field.trimmed());
    const QString condition = lookupCondition(kind, extraCondition, clientRight);
    QString sql;
    QVariantMap params;
    if (kind == LookupKind::Goods && column.compare(QLatin1String("BarCode"), Qt::CaseInsensitive) == 0) {
        // A scanned code is a goods' main bar code or one of its auxiliary
        // codes. The goods it names are found first by a statement the
        // connection keeps prepared (a scan is the commonest look-up); one
        // goods is then read by its key.
        QStringList goods;
        {
            // UNION drops duplicates, so goods that carry the code both as main and as auxiliary
            // code count once and do not look ambiguous.
            QSqlQuery &q = conn.execCached(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE BarCode = :Code1 "
                                                          "UNION SELECT GoodsNo FROM JBGoodsBarCode WHERE BarCode = :Code2"),
                                           {{QStringLiteral("Code1"), value}, {QStringLiteral("Code2"), value}});
            // Reading stops at two keys, because the code below only tells none, one and several
            // apart.
            while (q.next() && goods.size() < 2)
                goods << q.value(0).toString();
            // The query object belongs to the connection's cache and will be used again, so its
            // open result is released here, before the data set runs its own statement.
            q.finish();
        }
        if (goods.isEmpty()) {
            ds.open(conn, head + QStringLiteral("1=0"));
            return 0;
        }
        // The key query ignored the look-up's condition, which is applied only now. A code that
        // names one stopped article therefore gives 0 rows, not 1.
        if (goods.size() == 1) {
            ds.open(conn, head + QStringLiteral("(") + condition + QStringLiteral(") AND a.GoodsNo = :Key"),
                    {{QStringLiteral("Key"), goods.first()}});
            return ds.recordCount();
        }
        // Several goods share the code. The condition may still narrow them to one, in which case
        // the count returned is 1 and FindOrSelect accepts it without a dialog.
        sql = head + QStringLiteral("(") + condition
              + QStringLiteral(") AND a.GoodsNo IN (SELECT GoodsNo FROM JBGoods WHERE BarCode = :Code1 "
                               "UNION SELECT GoodsNo FROM JBGoodsBarCode WHERE BarCode = :Code2)");
        params.insert(QStringLiteral("Code1"), value);
        params.insert(QStringLiteral("Code2"), value);
    } else {
        sql = head + QStringLiteral("(") + condition + QStringLiteral(") AND a.") + column + QStringLiteral(" = :Value");
        params.insert(QStringLiteral("Value"), value);
    }
    ds.open(conn, sql, params);
    return ds.recordCount();
}

// Reads by key alone, without the fixed or the caller's condition. Limiting the choice is left to
// the dialog, which receives that condition in its request.
void OpenLookupRow(Connection &conn, LookupKind kind, const QString &key, DataSet &ds)
{
    const QString head = QStringLiteral("SELECT a.* FROM ") + tableOf(kind) + QStringLiteral(" a WHERE ");
    if (key.isEmpty()) {
        ds.open(conn, head + QStringLiteral("1=0"));
        return;
    }
    ds.open(conn, head + QStringLiteral("a.") + keyOf(kind) + QStringLiteral(" = :Key"), {{QStringLiteral("Key"), key}});
}

// Handing back the old step lets a caller put it in place again later. The holder is moved from
// and then assigned at once, so it is not left in a moved-from state.
SelectDialogStep setSelectDialogStep(SelectDialogStep step)
{
    SelectDialogStep previous = std::move(dialogStep());
    dialogStep() = std::move(step);
    return previous;
}

bool FindOrSelect(Connection &conn, LookupKind kind, const QString &field, const QString &value,
                  const QString &extraCondition, DataSet &ds)
{
    // The visibility is read from the session on each call and passed for every kind, but
    // lookupCondition uses it only where the specification asks for it.
    const QString clientRight = session().strClientRight;
    if (FindLookupRows(conn, kind, field, value, extraCondition, clientRight, ds) == 1)
        return true;
    // No row, or a value several rows share: the operator picks in the dialog.
    SelectOutcome outcome;
    // The dialog gets the same condition as the search, so both offer the same set of rows.
    // Without a step the outcome keeps its default, which is no selection.
    if (dialogStep())
        outcome = dialogStep()(SelectRequest{kind, value, lookupCondition(kind, extraCondition, clientRight)});
    // The search may have left several rows in ds, so it is reopened in either case: on the picked
    // key, or empty when nothing was picked.
    OpenLookupRow(conn, kind, outcome.selected ? outcome.key : QString(), ds);
    // A pick alone is not enough: if the key no longer finds a row, the result is false.
    return outcome.selected && !ds.isEmpty();
}

// Generates the routines declared in the header, one per kind. The connection is asked for at each
// call, so they follow whichever account set is open at that time.
#define TOLVEX_LOOKUP(Name, Kind)                                                                   \
    bool Name(const QString &field, const QString &value, const QString &extra, DataSet &ds)         \
    {                                                                                                \
        return FindOrSelect(mainConnection(), LookupKind::Kind, field, value, extra, ds);            \
    }

TOLVEX_LOOKUP(FindOrSelectEmployee, Employee)
TOLVEX_LOOKUP(FindOrSelectCounterman, Counterman)
TOLVEX_LOOKUP(FindOrSelectSupplier, Supplier)
TOLVEX_LOOKUP(FindOrSelectClient, Client)
TOLVEX_LOOKUP(FindOrSelectExpense, Expense)
TOLVEX_LOOKUP(FindOrSelectRePay, RePay)
TOLVEX_LOOKUP(FindOrSelectStore, Store)
TOLVEX_LOOKUP(FindOrSelectGoods, Goods)
TOLVEX_LOOKUP(FindOrSelectCards, Cards)
TOLVEX_LOOKUP(FindOrSelectQTShop, QTShop)
TOLVEX_LOOKUP(FindOrSelectCashier, Cashier)

#undef TOLVEX_LOOKUP

DepartmentPickStep setDepartmentPickStep(DepartmentPickStep step)
{
    DepartmentPickStep previous = std::move(departmentStep());
    departmentStep() = std::move(step);
    return previous;
}

// An absent step and a closed picker both give an empty key and so the same result: an open, empty
// data set and false. No caller condition applies here; the row is read by its number alone.
bool FindOrSelectDepartment(Connection &conn, DataSet &ds)
{
    const QString picked = departmentStep() ? departmentStep()() : QString();
    const QString head = QStringLiteral("SELECT * FROM JBDepartMent WHERE ");
    if (picked.isEmpty()) {
        ds.open(conn, head + QStringLiteral("1=0"));
        return false;
    }
    ds.open(conn, head + QStringLiteral("DepartmentNo = :No"), {{QStringLiteral("No"), picked}});
    return !ds.isEmpty();
}

bool FindOrSelectDepartment(DataSet &ds) { return FindOrSelectDepartment(mainConnection(), ds); }

} // namespace tolvex
