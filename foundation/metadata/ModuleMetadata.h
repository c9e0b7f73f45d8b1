#pragma once

#include "foundation/filters/FilterCondition.h"

#include <QList>
#include <QString>

namespace tolvex {

class Connection;

// Per-module metadata the root window reads: print templates and filterable
// fields.

struct ModuleReport
{
    int ReportNo = 0;
    QString ReportName;
};

// The XTReport rows of a module, in the order the table returns them.
QList<ModuleReport> ReadModuleReports(Connection &conn, const QString &moduleNo);

// The module's XTFCondition rows (XTFConditionE in the English edition).
QList<FilterField> ReadModuleFilterFields(Connection &conn, const QString &moduleNo);

} // namespace tolvex
