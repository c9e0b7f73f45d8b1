/*
 * Saves a base-data row together with the balance that depends on its opening amount, and holds
 * the helper rules for copied rows and duplicate values. SaveEditorRecord ties the parts together:
 * it takes a snapshot of the data set, runs all statements in one transaction and puts the
 * snapshot back if any step throws. The caller thus finds either a committed row or the unsaved
 * edit it started with.
 */
#include "masterdata/BaseEditorRules.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <memory>

namespace tolvex {

// Table names match in any letter case. The empty rule for other tables makes SaveEditorRecord
// skip the balance step.
BalanceRule balanceRuleOf(const QString &table)
{
    if (table.compare(QLatin1String("JBClient"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("PreAmount"), QStringLiteral("NeedRecive")};
    if (table.compare(QLatin1String("JBSupplier"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("PreAmount"), QStringLiteral("NeedPay")};
    if (table.compare(QLatin1String("JBAccountDetail"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("BeginAmount"), QStringLiteral("Amount")};
    return {};
}

// Takes a full copy of the data set along with the row position and edit state, which restore sets
// separately. It keeps a reference to the data set, which must outlive this object.
RowBeforeSave::RowBeforeSave(DataSet &ds)
    : m_ds(ds), m_before(ds.clone()), m_row(ds.row()), m_wasEditing(ds.isEditing())
{
}

RowBeforeSave::~RowBeforeSave() = default;

void RowBeforeSave::restore()
{
    m_ds.copyFrom(*m_before);
    // A negative position means there was no current row, so none is selected again.
    if (m_row >= 0)
        m_ds.moveToRow(m_row);
    if (m_wasEditing && !m_ds.isEmpty() && !m_ds.isEditing())
        m_ds.edit();
}

RecordSaveResult SaveEditorRecord(Connection &conn, DataSet &ds, const QString &table, const QString &keyColumn,
                                  RecordMode mode, const BalanceRule &balance,
                                  const std::function<void(const QString &key)> &more)
{
    // Table and column names cannot be bound as parameters and go into the SQL text, so they are
    // checked before anything is touched.
    checkedIdentifier(table);
    checkedIdentifier(keyColumn);
    RowBeforeSave before(ds);
    try {
        Transaction tx(conn);
        Decimal delta;
        const bool hasBalance = !balance.openingField.isEmpty() && ds.hasField(balance.openingField)
                                && ds.hasField(balance.balanceField);
        if (hasBalance) {
            const Decimal now = Decimal::fromVariant(ds.value(balance.openingField));
            // A new row counts from zero. Changing an opening amount from 100 to 150 gives a delta
            // of 50, so a balance of 80 becomes 130; a new row with 100 gets a delta of 100 on its
            // balance of 0.
            const Decimal was = mode == RecordMode::New ? Decimal()
                                                        : Decimal::fromVariant(ds.originalValue(balance.openingField));
            delta = now - was;
            // A new row starts from a zero balance; the delta brings it to its
            // opening amount. An existing row's balance is never written back.
            if (mode == RecordMode::New)
                ds.setValue(balance.balanceField, 0);
        }
        RecordSaveResult r = SaveBaseRecord(conn, ds, table, keyColumn, mode);
        // Read after the base save, because a new row receives its key there.
        const QString key = ds.value(keyColumn).toString();
        if (hasBalance && !delta.isZero()) {
            const int n = conn.execUpdate(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + :Delta WHERE %3 = :Key")
                                              .arg(table, checkedIdentifier(balance.balanceField), keyColumn),
                                          {{QStringLiteral("Delta"), delta.toString()}, {QStringLiteral("Key"), key}});
            // No matching row means it was deleted meanwhile; the throw also undoes the base save.
            if (n != 1)
                throw DbError(QCoreApplication::translate("BaseEditor", "要保存的行已不存在"));
            r.sent = true;
        }
        // Runs before the commit, so an exception from it undoes the whole save.
        if (more)
            more(key);
        tx.commit();
        r.key = key;
        return r;
    } catch (...) {
        // The transaction object is already destroyed when this handler runs, so the database is
        // rolled back before the row is put back.
        before.restore();
        throw;
    }
}

// One list serves all tables; ResetCopiedFields skips the names a row does not have.
const QStringList &notCopiedFields()
{
    static const QStringList fields{
        QStringLiteral("NeedRecive"),  QStringLiteral("NeedPay"),       QStringLiteral("Amount"),
        QStringLiteral("AdvanceAmount"), QStringLiteral("SplusAmount"), QStringLiteral("SaleCount"),
        QStringLiteral("SaleAmount"),  QStringLiteral("BuyCount"),      QStringLiteral("BuyAmount"),
        QStringLiteral("OperatorRight"), QStringLiteral("DownLogNo"),   QStringLiteral("InDate"),
        QStringLiteral("CostPrice"),   QStringLiteral("LastBuyPrice"),  QStringLiteral("LastBuyDate"),
        QStringLiteral("FinishSaleQty"), QStringLiteral("SysFlag")};
    return fields;
}

void ResetCopiedFields(DataSet &ds)
{
    if (!ds.isActive() || ds.isEmpty())
        return;
    for (const QString &f : notCopiedFields()) {
        if (ds.hasField(f) && !ds.isNull(f))
            ds.setValue(f, QVariant());
    }
}

bool ValueUsedElsewhere(Connection &conn, const QString &table, const QString &column, const QVariant &value,
                        const QString &keyColumn, const QVariant &exceptKey)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :Value")
                      .arg(checkedIdentifier(table), checkedIdentifier(column));
    QVariantMap params{{QStringLiteral("Value"), value}};
    // A record not saved yet has no key, so then every row of the table counts.
    if (!exceptKey.isNull() && !exceptKey.toString().isEmpty()) {
        sql += QStringLiteral(" AND %1 <> :Except").arg(checkedIdentifier(keyColumn));
        params.insert(QStringLiteral("Except"), exceptKey);
    }
    // One hit is enough, hence the limit. A null value matches no row in SQL and gives false.
    const QVariant v = conn.scalar(sql + conn.dialect().limit(1), params);
    return v.isValid() && !v.isNull();
}

} // namespace tolvex
