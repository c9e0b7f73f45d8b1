#pragma once

#include "platform/dataset/DataSet.h"

namespace tolvex::pos {

// The user-defined keys of the local store's FuncKeySet: one row per
// function, edited in memory and written back by apply() as one batch.
class FuncKeyTable
{
public:
    FuncKeyTable();
    // Reads every row of the local store's table.
    void open(Connection &local);
    DataSet &rows() { return m_set; }

    // A key pressed on a row: its text (ShortCutToName of the modifier state
    // and the virtual key, trimmed) becomes the row's NewKeyString.
    void setKey(int row, int modifierState, int virtualKey);
    // Every row's NewKeyString empty (written only by apply()).
    void restoreDefaults();
    // Writes the changed rows in one transaction; raises the database error
    // and keeps the changes then.
    void apply(Connection &local);
    bool hasChanges() const;

private:
    DataSet m_set;
};

} // namespace tolvex::pos
