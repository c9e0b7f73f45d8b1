#pragma once

#include <QString>

#include <functional>

namespace tolvex {

class Connection;
class DataSet;

// The look-up-or-select routines: a value typed into a field is resolved to
// one row of a base table. A value that matches exactly one row (ignoring
// case, within the routine's fixed condition and the caller's) is taken at
// once; no match, several matches or an empty value open the table's select
// dialog, searching for the value, and the row picked there is taken. The
// chosen row is left in the caller's data set, which holds all columns of the
// table; without a choice the data set is open and empty.

enum class LookupKind {
    Employee,
    Counterman,
    Supplier,
    Client,
    Expense,
    RePay,
    Store,
    Goods,
    Cards,
    QTShop,
    Cashier,
};

struct LookupSpec
{
    LookupKind kind;
    const char *table;
    const char *keyField;
    const char *codeField;
    const char *nameField;
    // Appended to the caller's condition; the table is aliased "a".
    const char *fixedCondition;
    // Class of the select dialog that opens when no single row matches.
    const char *dialogClass;
    // The client look-up also limits rows to the operator's visibility.
    bool clientVisibility = false;
};

const LookupSpec &lookupSpec(LookupKind kind);

// The condition every row of a look-up must meet: the caller's condition
// (" 1=1 " when empty) in parentheses, the routine's fixed condition and,
// for clients, the operator's visibility `clientRight`.
QString lookupCondition(LookupKind kind, const QString &extraCondition, const QString &clientRight);

// Opens `ds` on the rows whose `field` equals `value` and that meet the
// look-up's condition; returns how many there are. A goods look-up by
// "BarCode" matches main and auxiliary bar codes. An empty value matches
// nothing. Database errors propagate (DbError).
int FindLookupRows(Connection &conn, LookupKind kind, const QString &field, const QString &value,
                   const QString &extraCondition, const QString &clientRight, DataSet &ds);

// Opens `ds` on the row of that key (no row for an empty key).
void OpenLookupRow(Connection &conn, LookupKind kind, const QString &key, DataSet &ds);

// The select-dialog step of a look-up: the dialog of `kind` opens searching
// for `value` as code and name, limited to `whereSelect`; the outcome is the
// key picked (empty when the dialog was closed without a pick).
struct SelectRequest
{
    LookupKind kind;
    QString value;
    QString whereSelect;
};
struct SelectOutcome
{
    bool selected = false;
    QString key;
};
using SelectDialogStep = std::function<SelectOutcome(const SelectRequest &)>;

// Installs the dialog step and returns the one it replaces. The windows of
// the master data install the real dialogs at start-up; tests install a
// scripted step. Without a step no dialog opens and nothing is picked.
SelectDialogStep setSelectDialogStep(SelectDialogStep step);

// The whole routine on a connection.
bool FindOrSelect(Connection &conn, LookupKind kind, const QString &field, const QString &value,
                  const QString &extraCondition, DataSet &ds);

// The routines on the open account set, with the logged-in operator's
// client visibility.
bool FindOrSelectEmployee(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectCounterman(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectSupplier(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectClient(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectExpense(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectRePay(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectStore(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectGoods(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectCards(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectQTShop(const QString &field, const QString &value, const QString &extra, DataSet &ds);
bool FindOrSelectCashier(const QString &field, const QString &value, const QString &extra, DataSet &ds);

// The department look-up: the department tree opens as a picker; the chosen
// department's row is left in `ds` (open and empty without a choice).
// Returns whether a department was chosen.
using DepartmentPickStep = std::function<QString()>;
DepartmentPickStep setDepartmentPickStep(DepartmentPickStep step);
bool FindOrSelectDepartment(Connection &conn, DataSet &ds);
bool FindOrSelectDepartment(DataSet &ds);

} // namespace tolvex
