/*
 * Collects what the grid shows into a GridTable and hands that table to the CSV writer or the
 * installed spreadsheet writer. Columns follow the main view's header and rows follow the display
 * model, so the table keeps the on-screen order of both. Masking, labels and footer texts are
 * settled while the table is built, and both export formats start from that same result.
 */
#include "platform/grid/DataGrid.h"

#include "platform/grid/DataGrid_p.h"
#include "platform/grid/GridDisplayModel.h"
#include "platform/grid/GridFormat.h"

#include <algorithm>

namespace tolvex {

// ------------------------------------------------------------ export, print

GridTable DataGrid::exportTable() const
{
    GridTable t;
    QList<int> cols;
    const QHeaderView *h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        const int e = m_map.columnOfModel.value(c, -1);
        // Hidden sections and model columns without an entry in m_columns are left out. `cols`
        // grows together with t.columns, so index i means the same column in both lists.
        if (e < 0 || h->isSectionHidden(c))
            continue;
        const GridColumn &col = m_columns.at(e);
        GridTable::Column tc;
        tc.field = col.field;
        tc.title = m_display->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        tc.displayFormat = col.displayFormat;
        tc.width = col.width;
        tc.masked = isColumnMasked(col);
        t.columns << tc;
        cols << c;
    }
    const int rows = m_display->rowCount();
    t.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(cols.size());
        for (qsizetype i = 0; i < cols.size(); ++i) {
            const QModelIndex idx = m_display->index(r, cols.at(i));
            if (t.columns.at(i).masked) {
                // The mask goes in before the cell is read, so the cost value does not enter the
                // table.
                row << costMaskText();
                continue;
            }
            // A stored text goes out by its label, as shown.
            QVariant v = m_display->columnInfo(cols.at(i)).labelOf ? idx.data(Qt::DisplayRole) : idx.data(Qt::EditRole);
            // A cell without a valid edit value falls back to the source model's display text.
            if (!v.isValid())
                v = toSource(idx).data(Qt::DisplayRole);
            row << v;
        }
        t.rows << row;
    }
    t.hasFooter = hasFooter();
    if (t.hasFooter)
        for (int c : std::as_const(cols))
            t.footer << footerDisplayText(c);
    return t;
}

bool DataGrid::exportToCsv(const QString &file, QString *error) const
{
    return writeGridTableCsv(exportTable(), file, error);
}

bool DataGrid::exportToXlsx(const QString &file, QString *error) const
{
    const GridTableWriter writer = spreadsheetWriter();
    if (!writer) {
        // `error` may be null, as it is by default.
        if (error)
            *error = tr("没有可用的表格导出程序");
        return false;
    }
    return writer(exportTable(), file, error);
}

QAbstractItemModel *DataGrid::maskedModel() const
{
    return m_display;
}

QTableView *DataGrid::view() const
{
    return m_view;
}

QTableView *DataGrid::frozenView() const
{
    return m_frozen;
}

} // namespace tolvex
