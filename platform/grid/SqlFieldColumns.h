#pragma once

#include "platform/grid/GridColumn.h"

#include <QList>
#include <QString>

#include <optional>

namespace tolvex {

// One stored column row of a named-SQL key (table XTSqlField), as read by
// the caller. This file does no database access.
struct SqlFieldRow
{
    QString dataNo;
    int serialNo = 0;
    QString sqFieldName;
    QString sqCFieldName;
    int fieldWidth = 0;
    bool readFlag = false;
    bool visibleFlag = true;
    bool fixFlag = false;
    bool keyFlag = false;
    QString cClientName;
    int clientWidth = 0;
    std::optional<bool> clientVisibleFlag; // null in the table: not yet set
};

// The grid columns of a key's rows (ordered by SerialNo): caption
// CClientName, else SqCFieldName; width ClientWidth, or 90 when it is below 1;
// read-only ReadFlag; visible ClientVisibleFlag (VisibleFlag while unset).
// The defaults, SerialNo (as tag), FixFlag and KeyFlag travel along.
QList<GridColumn> columnsFromSqlFields(QList<SqlFieldRow> rows);

// Fills the operator-side values that are still empty from the defaults:
// CClientName from SqCFieldName, ClientWidth from FieldWidth (when 0),
// ClientVisibleFlag from VisibleFlag (when unset).
void completeClientValues(QList<SqlFieldRow> &rows);

// Rows to store for the grid's current layout. Columns are taken in their
// on-screen order; each is matched to the stored row whose SerialNo is the
// column's tag, renumbered from 1 and given the column's current width; the
// other values stay as stored. A column without a stored row is skipped and
// stored rows that no column matched are kept after the others, so no row
// is ever lost.
QList<SqlFieldRow> sqlFieldsForSavedLayout(const QList<GridColumn> &onScreen,
                                           const QList<SqlFieldRow> &stored);

} // namespace tolvex
