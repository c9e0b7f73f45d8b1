/*
 * Shows the columns that are not fixed as table rows and writes each cell edit straight back into
 * the full list m_all. Row r stands for m_all[m_offered[r]], so a move swaps two indexes and
 * leaves m_all in its order until columns() merges the two. setColumns() replaces both lists and
 * fill() rebuilds the table from them; readBack() runs the other way after a cell edit. Edits,
 * moves and a reset to the defaults set the changed flag and emit changed(), while loading a list
 * clears the flag without a signal.
 */
#include "platform/grid/ui/ColumnSettingsEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {
const QColor kCream(255, 251, 240);
}

ColumnSettingsEditor::ColumnSettingsEditor(QWidget *parent)
    : QWidget(parent)
{
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(QStringLiteral("dbgColumns"));
    m_table->setHorizontalHeaderLabels({tr("默认列名"), tr("宽 度"), tr("默认可见"), tr("自定义列名"),
                                        tr("自定义宽度"), tr("是否可见")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_up = new QPushButton(tr("上移"), this);
    m_down = new QPushButton(tr("下移"), this);
    // Inside a dialog push buttons are auto-default, so Enter pressed in another field could move
    // a column.
    m_up->setAutoDefault(false);
    m_down->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    connect(m_up, &QPushButton::clicked, this, [this] { moveUp(currentRow()); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveDown(currentRow()); });
    connect(m_table, &QTableWidget::itemChanged, this, &ColumnSettingsEditor::onItemChanged);
}

void ColumnSettingsEditor::setColumns(const QList<GridColumn> &columns)
{
    m_all = columns;
    m_offered.clear();
    for (int i = 0; i < m_all.size(); ++i)
        if (!m_all.at(i).fixed)
            m_offered << i;
    m_changed = false;
    fill();
}

void ColumnSettingsEditor::fill()
{
    // setItem() emits itemChanged(). Without this flag readBack() would run on a half-built table
    // and meet cells that have no item yet.
    m_filling = true;
    // Read before setRowCount(), which can take the current row away when the list gets shorter.
    const int current = currentRow();
    m_table->setRowCount(int(m_offered.size()));
    for (int r = 0; r < m_offered.size(); ++r) {
        const GridColumn &c = m_all.at(m_offered.at(r));
        const auto readOnly = [](const QVariant &v) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, v);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(kCream);
            return item;
        };
        m_table->setItem(r, DefaultCaption, readOnly(c.defaultCaption));
        m_table->setItem(r, DefaultWidth, readOnly(c.defaultWidth));
        // The check mark is display only: readOnly() leaves out Qt::ItemIsUserCheckable.
        auto *defaultVisible = readOnly(QVariant());
        defaultVisible->setData(Qt::CheckStateRole, c.defaultVisible ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(r, DefaultVisible, defaultVisible);

        auto *caption = new QTableWidgetItem(c.caption);
        m_table->setItem(r, Caption, caption);
        auto *width = new QTableWidgetItem;
        width->setData(Qt::EditRole, c.width);
        m_table->setItem(r, Width, width);
        auto *visible = new QTableWidgetItem;
        visible->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        visible->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(r, Visible, visible);
    }
    if (current >= 0 && current < m_table->rowCount())
        setCurrentRow(current);
    m_filling = false;
}

void ColumnSettingsEditor::readBack()
{
    for (int r = 0; r < m_offered.size() && r < m_table->rowCount(); ++r) {
        // The row goes through m_offered, so edits reach the right column after moves: with
        // m_offered {0, 2, 1}, row 1 writes m_all[2].
        GridColumn &c = m_all[m_offered.at(r)];
        c.caption = m_table->item(r, Caption)->text();
        // Text that is not a number gives 0; like a negative width it is ignored and the last
        // valid width stays in m_all.
        const int width = m_table->item(r, Width)->data(Qt::EditRole).toInt();
        if (width > 0)
            c.width = width;
        c.visible = m_table->item(r, Visible)->checkState() == Qt::Checked;
    }
}

void ColumnSettingsEditor::onItemChanged()
{
    if (m_filling)
        return;
    readBack();
    m_changed = true;
    emit changed();
}

QList<GridColumn> ColumnSettingsEditor::offeredColumns() const
{
    QList<GridColumn> out;
    for (int i : m_offered)
        out << m_all.at(i);
    return out;
}

QList<GridColumn> ColumnSettingsEditor::columns() const
{
    // Fixed columns keep their slots; the offered ones fill the other slots
    // in their edited order.
    QList<GridColumn> out;
    // Example: m_all is A, F (fixed), B, C and m_offered is {0, 3, 2} after C moved up; the result
    // is A, F, C, B. next cannot run past the end, as m_offered holds one index per column that is
    // not fixed.
    int next = 0;
    for (int i = 0; i < m_all.size(); ++i) {
        if (m_all.at(i).fixed)
            out << m_all.at(i);
        else
            out << m_all.at(m_offered.at(next++));
    }
    return out;
}

void ColumnSettingsEditor::restoreDefaults()
{
    // The edited order stays as it is, since m_offered is not touched.
    for (int i : std::as_const(m_offered)) {
        GridColumn &c = m_all[i];
        c.caption = c.defaultCaption;
        // A default width of 0 or less means there is none to go back to, so the current width is
        // kept.
        c.width = c.defaultWidth > 0 ? c.defaultWidth : c.width;
        c.visible = c.defaultVisible;
    }
    fill();
    m_changed = true;
    emit changed();
}

bool ColumnSettingsEditor::moveUp(int row)
{
    // Also turns away -1, which currentRow() gives when no cell is current.
    if (row <= 0 || row >= m_offered.size())
        return false;
    m_offered.swapItemsAt(row, row - 1);
    fill();
    // fill() puts the current cell back on the old row number; this makes it follow the moved
    // column, so repeated clicks carry the same column on.
    setCurrentRow(row - 1);
    m_changed = true;
    emit changed();
    return true;
}

bool ColumnSettingsEditor::moveDown(int row)
{
    if (row < 0 || row + 1 >= m_offered.size())
        return false;
    m_offered.swapItemsAt(row, row + 1);
    fill();
    setCurrentRow(row + 1);
    m_changed = true;
    emit changed();
    return true;
}

int ColumnSettingsEditor::currentRow() const
{
    return m_table->currentRow();
}

void ColumnSettingsEditor::setCurrentRow(int row)
{
    // With no current cell the column is -1, which would make the index invalid; column 0 is used
    // then.
    m_table->setCurrentCell(row, std::max(0, m_table->currentColumn()));
}

} // namespace tolvex
