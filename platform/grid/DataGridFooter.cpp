/*
 * Works out the footer results and applies the cost-price right. A column's footer kind selects
 * which figure to ask of the aggregator, which is addressed by model column, while callers name
 * fields. The same figures leave in two forms: footerValue() gives them raw, and
 * footerDisplayText() gives them formatted and masked for the footer row and the export.
 */
#include "platform/grid/DataGrid.h"

#include "platform/grid/DataGrid_p.h"
#include "platform/grid/FooterAggregator.h"
#include "platform/grid/GridDisplayModel.h"
#include "platform/grid/GridFormat.h"

namespace tolvex {

// ------------------------------------------------------------------- footer

bool DataGrid::hasFooter() const
{
    // Only columns matched to the model count: a footer set on a field that the model lacks does
    // not make a footer row.
    for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it)
        if (m_columns.at(it.value()).footer != FooterKind::None)
            return true;
    return false;
}

QVariant DataGrid::footerValue(const QString &field) const
{
    const int e = entryOf(field);
    const int c = modelColumn(field);
    // Both lookups must succeed: the entry holds the footer kind, the model column is what the
    // aggregator works by.
    if (e < 0 || c < 0)
        return QVariant();
    switch (m_columns.at(e).footer) {
    case FooterKind::None:
        return QVariant();
    case FooterKind::Text:
        return m_columns.at(e).footerText;
    case FooterKind::Sum:
        return m_aggregator->sum(c).toVariant();
    case FooterKind::Count:
        return qlonglong(m_aggregator->count(c));
    case FooterKind::Avg: {
        const auto avg = m_aggregator->average(c);
        // A missing average gives a null value, not zero.
        return avg ? avg->toVariant() : QVariant();
    }
    }
    return QVariant();
}

QString DataGrid::footerText(const QString &field) const
{
    const int c = modelColumn(field);
    return c < 0 ? QString() : footerDisplayText(c);
}

QString DataGrid::footerDisplayText(int modelColumn) const
{
    const int e = m_map.columnOfModel.value(modelColumn, -1);
    if (e < 0)
        return QString();
    const GridColumn &col = m_columns.at(e);
    if (col.footer == FooterKind::None)
        return QString();
    // Tested before the mask, so a caption such as "合计" stays readable on a masked cost column.
    // Sum, Count and Avg are all masked below.
    if (col.footer == FooterKind::Text)
        return col.footerText;
    if (isColumnMasked(col))
        return costMaskText();
    switch (col.footer) {
    case FooterKind::Sum:
        return formatNumber(m_aggregator->sum(modelColumn), col.displayFormat);
    case FooterKind::Count:
        return QString::number(m_aggregator->count(modelColumn));
    case FooterKind::Avg: {
        const auto avg = m_aggregator->average(modelColumn);
        return avg ? formatNumber(*avg, col.displayFormat) : QString();
    }
    default:
        return QString();
    }
}

void DataGrid::refreshFooter()
{
    m_aggregator->refresh();
}

// ---------------------------------------------------------------- cost right

void DataGrid::setCostColumns(const QStringList &fields)
{
    for (const QString &f : fields) {
        const int e = entryOf(f);
        // Fields that match no column entry are skipped.
        if (e >= 0)
            m_columns[e].costColumn = true;
    }
    applyColumns();
}

void DataGrid::setCostVisible(bool visible)
{
    m_costVisible = visible;
    applyColumns();
}

bool DataGrid::isMasked(const QString &field) const
{
    const int e = entryOf(field);
    return e >= 0 && isColumnMasked(m_columns.at(e));
}

QString DataGrid::costMaskText()
{
    return GridDisplayModel::maskText();
}

} // namespace tolvex
