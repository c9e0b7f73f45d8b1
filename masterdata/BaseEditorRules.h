#pragma once

#include "foundation/forms/BaseRecordRules.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tolvex {

class Connection;
class DataSet;

// Rules of the base-data editors, without widgets.

// A balance kept in SQL beside its opening amount: changing the opening
// amount moves the balance by the difference, added in the database, so a
// balance changed meanwhile by a bill loses nothing.
struct BalanceRule
{
    QString openingField; // e.g. PreAmount
    QString balanceField; // e.g. NeedRecive
};

// The balance rules of a table (client, supplier, settlement account);
// empty fields for other tables.
BalanceRule balanceRuleOf(const QString &table);

// An editor's row as it stood before a save, to be put back when a step of
// the save fails after the row itself was written: the row is then still to
// be saved, in the edit state it had.
class RowBeforeSave
{
public:
    explicit RowBeforeSave(DataSet &ds);
    ~RowBeforeSave();
    void restore();

private:
    DataSet &m_ds;
    std::unique_ptr<DataSet> m_before;
    int m_row;
    bool m_wasEditing;
};

// Saves the editor's row in one transaction: the base save (change stamp,
// new key, write), then the balance moved by the change of its opening amount
// (`SET balance = balance + delta`; the balance column itself is never
// written from the row), then `more` (further statements of the same save,
// given the key). On any failure everything is rolled back, the row is put
// back as it was before the save (still to be saved) and the error propagates.
RecordSaveResult SaveEditorRecord(Connection &conn, DataSet &ds, const QString &table, const QString &keyColumn,
                                  RecordMode mode, const BalanceRule &balance = {},
                                  const std::function<void(const QString &key)> &more = {});

// The fields a copy for continued entry must not carry over: balances,
// counters and totals, the visibility token, change stamps, dates of entry,
// kept cost and last purchase figures, the promotion's sold quantity.
const QStringList &notCopiedFields();
// Empties those fields of the current row (the ones the row has).
void ResetCopiedFields(DataSet &ds);

// Whether another row of the table than `exceptKey` holds the value in the
// column (compared as the column compares: codes ignore case).
bool ValueUsedElsewhere(Connection &conn, const QString &table, const QString &column, const QVariant &value,
                        const QString &keyColumn, const QVariant &exceptKey);

} // namespace tolvex
