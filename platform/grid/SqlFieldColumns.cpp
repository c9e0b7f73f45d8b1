/*
 * Converts between stored column rows and grid columns. A row's serialNo travels as the column's
 * tag, and sqlFieldsForSavedLayout uses that tag to find the row again when a layout is stored.
 * The functions work on the lists passed in and keep no state.
 */
#include "platform/grid/SqlFieldColumns.h"

#include <QSet>

#include <algorithm>

namespace tolvex {

namespace {
constexpr int kFallbackWidth = 90;
}

QList<GridColumn> columnsFromSqlFields(QList<SqlFieldRow> rows)
{
    // Stable, so rows sharing a serialNo keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SqlFieldRow &a, const SqlFieldRow &b) { return a.serialNo < b.serialNo; });
    QList<GridColumn> columns;
    columns.reserve(rows.size());
    for (const SqlFieldRow &r : rows) {
        GridColumn c;
        c.field = r.sqFieldName;
        c.caption = r.cClientName.isEmpty() ? r.sqCFieldName : r.cClientName;
        c.width = r.clientWidth < 1 ? kFallbackWidth : r.clientWidth;
        c.readOnly = r.readFlag;
        c.visible = r.clientVisibleFlag.value_or(r.visibleFlag);
        c.tag = r.serialNo;
        c.fixed = r.fixFlag;
        c.key = r.keyFlag;
        c.defaultCaption = r.sqCFieldName;
        c.defaultWidth = r.fieldWidth;
        c.defaultVisible = r.visibleFlag;
        columns.append(c);
    }
    return columns;
}

void completeClientValues(QList<SqlFieldRow> &rows)
{
    for (SqlFieldRow &r : rows) {
        if (r.cClientName.isEmpty())
            r.cClientName = r.sqCFieldName;
        // Only 0 counts as unset here, whereas columnsFromSqlFields replaces any width below 1.
        if (r.clientWidth == 0)
            r.clientWidth = r.fieldWidth;
        if (!r.clientVisibleFlag.has_value())
            r.clientVisibleFlag = r.visibleFlag;
    }
}

QList<SqlFieldRow> sqlFieldsForSavedLayout(const QList<GridColumn> &onScreen,
                                           const QList<SqlFieldRow> &stored)
{
    QList<SqlFieldRow> out;
    out.reserve(stored.size());
    // Each stored row is used once, so a second column with the same tag cannot duplicate it.
    QSet<int> used; // indexes into stored
    for (const GridColumn &c : onScreen) {
        if (c.tag <= 0)
            continue;
        for (int i = 0; i < stored.size(); ++i) {
            if (stored.at(i).serialNo != c.tag || used.contains(i))
                continue;
            used.insert(i);
            SqlFieldRow r = stored.at(i);
            // Numbers follow the output: with stored rows 1, 2, 3 and tags 3, 1 on screen, old 3
            // becomes 1, old 1 becomes 2, and the unmatched old 2 becomes 3.
            r.serialNo = int(out.size()) + 1;
            if (c.width > 0)
                r.clientWidth = c.width;
            out.append(r);
            break;
        }
    }
    for (int i = 0; i < stored.size(); ++i) {
        if (used.contains(i))
            continue;
        SqlFieldRow r = stored.at(i);
        r.serialNo = int(out.size()) + 1;
        out.append(r);
    }
    return out;
}

} // namespace tolvex
