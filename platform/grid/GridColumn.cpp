/*
 * Finds a grid column by field name with a linear search; the first match wins.
 */
#include "platform/grid/GridColumn.h"

namespace tolvex {

int indexOfField(const QList<GridColumn> &columns, const QString &field)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace tolvex
