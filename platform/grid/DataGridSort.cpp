/*
 * Keeps the sort keys by field name and hands them to the sort proxy by model column. A header
 * click goes through onHeaderClicked() to markSortColumn(), which edits m_sortKeys; setSortKeys()
 * replaces the list as a whole. Both then call applySort() and emit sortMarkingChanged()
 * afterwards, when the new order is in place.
 */
#include "platform/grid/DataGrid.h"

#include "platform/grid/DataGrid_p.h"
#include "platform/grid/GridDisplayModel.h"
#include "platform/grid/MultiSortProxyModel.h"

#include <algorithm>

namespace tolvex {

// ------------------------------------------------------------------ sorting

void DataGrid::applySort()
{
    // A masked column must not give its values away through the row order.
    m_sortKeys.erase(std::remove_if(m_sortKeys.begin(), m_sortKeys.end(),
                                    [this](const SortKey &k) {
                                        const int e = entryOf(k.field);
                                        // A key whose field has no column entry stays in the list.
                                        // A masked key is erased for good, so granting the cost
                                        // right later does not bring it back.
                                        return e >= 0 && isColumnMasked(m_columns.at(e));
                                    }),
                     m_sortKeys.end());
    for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it) {
        const GridColumn &col = m_columns.at(it.value());
        // A display format or a Sum or Avg footer marks the column as numeric; a Count footer does
        // not, since texts can be counted too.
        const bool numeric = !col.displayFormat.isEmpty() || col.footer == FooterKind::Sum
                             || col.footer == FooterKind::Avg;
        m_sort->setCompareKind(it.key(), numeric ? MultiSortProxyModel::CompareKind::Numeric
                                                 : MultiSortProxyModel::CompareKind::Auto);
    }
    QList<MultiSortProxyModel::SortKey> keys;
    for (const SortKey &k : std::as_const(m_sortKeys)) {
        const int c = modelColumn(k.field);
        // Keys without a model column are held back from the proxy but stay in m_sortKeys.
        if (c >= 0)
            keys.append({c, k.order});
    }
    m_sort->setSortKeys(keys);
    m_view->horizontalHeader()->viewport()->update();
    m_frozen->horizontalHeader()->viewport()->update();
    const QModelIndex current = m_view->currentIndex();
    // Sorting can carry the current row out of sight, so it is scrolled back into view.
    if (current.isValid())
        m_view->scrollTo(current);
}

void DataGrid::setSortKeys(const QList<SortKey> &keys)
{
    QList<SortKey> clean;
    for (const SortKey &k : keys) {
        const bool dup = std::any_of(clean.begin(), clean.end(), [&](const SortKey &c) {
            return c.field.compare(k.field, Qt::CaseInsensitive) == 0;
        });
        // The first key of a field wins: "Qty" ascending followed by "qty" descending leaves "Qty"
        // ascending.
        if (!dup && !k.field.isEmpty())
            clean << k;
    }
    m_sortKeys = clean;
    applySort();
    emit sortMarkingChanged();
}

void DataGrid::clearSort()
{
    setSortKeys({});
}

void DataGrid::markSortColumn(const QString &field, bool add)
{
    const int e = entryOf(field);
    if (e < 0 || isColumnMasked(m_columns.at(e)))
        return;
    const QString name = m_columns.at(e).field;
    qsizetype pos = -1;
    for (qsizetype i = 0; i < m_sortKeys.size(); ++i)
        if (m_sortKeys.at(i).field.compare(name, Qt::CaseInsensitive) == 0)
            pos = i;
    // With keys A and B, a plain click on A leaves A alone, ascending; the next one turns it to
    // descending. With Ctrl, clicks on a new column C append it ascending, turn it to descending,
    // then remove it, while A and B keep their places.
    if (!add) {
        if (m_sortKeys.size() == 1 && pos == 0) {
            SortKey &k = m_sortKeys[0];
            k.order = k.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        } else {
            m_sortKeys = {SortKey{name, Qt::AscendingOrder}};
        }
    } else if (pos < 0) {
        m_sortKeys.append(SortKey{name, Qt::AscendingOrder});
    } else if (m_sortKeys.at(pos).order == Qt::AscendingOrder) {
        m_sortKeys[pos].order = Qt::DescendingOrder;
    } else {
        m_sortKeys.removeAt(pos);
    }
    applySort();
    emit sortMarkingChanged();
}

void DataGrid::setSortMarkingEnabled(bool enabled)
{
    // Checked in onHeaderClicked() alone; setSortKeys() and markSortColumn() still work while it
    // is off.
    m_sortMarking = enabled;
}

void DataGrid::setSortLocale(const QLocale &locale)
{
    m_sort->setCollatorLocale(locale);
}

void DataGrid::onHeaderClicked(int logical, Qt::KeyboardModifiers modifiers)
{
    if (!m_sortMarking)
        return;
    const int e = m_map.columnOfModel.value(logical, -1);
    if (e < 0)
        return;
    markSortColumn(m_columns.at(e).field, modifiers & Qt::ControlModifier);
}

int DataGrid::sortPosition(int modelColumn, Qt::SortOrder *order) const
{
    const QList<MultiSortProxyModel::SortKey> keys = m_sort->sortKeys();
    // Counted over the proxy's keys, so a key whose field the model lacks takes up no number.
    // `order` is left untouched when the column is not a key.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).column == modelColumn) {
            if (order)
                *order = keys.at(i).order;
            return int(i) + 1;
        }
    }
    return 0;
}

} // namespace tolvex
