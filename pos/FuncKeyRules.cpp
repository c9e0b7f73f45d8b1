/*
 * Holds the key assignments in a data set between open and apply. setKey and restoreDefaults post
 * their changes to memory only, and apply sends them with FunName identifying each row.
 */
#include "pos/FuncKeyRules.h"

#include "pos/KeyNames.h"

#include "platform/db/DataSetWriter.h"

namespace tolvex::pos {

namespace {
const QString kNewKey = QStringLiteral("NewKeyString");
}

FuncKeyTable::FuncKeyTable() = default;

void FuncKeyTable::open(Connection &local)
{
    m_set.open(local, QStringLiteral("SELECT FuncMemo, KeyString, NewKeyString, Memo, FunName FROM FuncKeySet"));
}

void FuncKeyTable::setKey(int row, int modifierState, int virtualKey)
{
    if (!m_set.moveToRow(row))
        return;
    m_set.setValue(kNewKey, ShortCutToName(modifierState, virtualKey).trimmed());
    m_set.post();
}

void FuncKeyTable::restoreDefaults()
{
    const int at = m_set.row();
    for (int r = 0; r < m_set.recordCount(); ++r) {
        m_set.moveToRow(r);
        // Rows already empty are left alone, so they do not become pending updates.
        if (!m_set.value(kNewKey).toString().isEmpty()) {
            m_set.setValue(kNewKey, QString());
            m_set.post();
        }
    }
    // The loop moves the current row, so the earlier position is put back.
    if (at >= 0)
        m_set.moveToRow(at);
}

void FuncKeyTable::apply(Connection &local)
{
    m_set.checkBrowseMode();
    applyUpdates(m_set, local, QStringLiteral("FuncKeySet"), {QStringLiteral("FunName")});
}

bool FuncKeyTable::hasChanges() const
{
    return m_set.isEditing() || m_set.hasUpdates();
}

} // namespace tolvex::pos
