#pragma once

// The small books a killed restore is tried on: a marker naming which books
// they are and a bulk table with many rows. The test and the restoring child
// process build the same tables.

#include "platform/db/Connection.h"

namespace tolvex::test {

inline void createKillTestSchema(Connection &c)
{
    c.execBatch(QStringLiteral("CREATE TABLE Marker (Name TEXT NOT NULL)"));
    c.execBatch(QStringLiteral("CREATE TABLE Bulk (N INTEGER PRIMARY KEY, Code %1 NOT NULL, Amount NUMERIC(18,4))")
                    .arg(c.dialect().caseInsensitiveText(20)));
    c.execBatch(QStringLiteral("CREATE UNIQUE INDEX ux_Bulk_Code ON Bulk (Code)"));
}

} // namespace tolvex::test
