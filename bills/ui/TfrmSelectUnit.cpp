/*
 * Lets the user choose one unit from a list, by double click or Enter. The dialog answers through
 * blnSelect and strSelectValue, which the caller reads after it closes.
 */
#include "bills/ui/TfrmSelectUnit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvex {

TfrmSelectUnit::TfrmSelectUnit(const QStringList &units, QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectUnit"));
    setWindowTitle(tr("单位选择"));
    m_grid = new QTableWidget(int(units.size()), 1, this);
    m_grid->setObjectName(QStringLiteral("dbgSelectUnit"));
    m_grid->setHorizontalHeaderLabels({tr("单位名称")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < units.size(); ++i)
        m_grid->setItem(i, 0, new QTableWidgetItem(units.at(i)));
    // The first unit is current from the start, so Enter alone can take it.
    if (!units.isEmpty())
        m_grid->setCurrentCell(0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    resize(240, 200);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { take(); });
}

// With no current row the dialog still closes as accepted, but blnSelect stays false; callers must
// test that flag, not the dialog's result.
void TfrmSelectUnit::take()
{
    const int row = m_grid->currentRow();
    if (row >= 0 && m_grid->item(row, 0)) {
        blnSelect = true;
        strSelectValue = m_grid->item(row, 0)->text();
    }
    accept();
}

bool TfrmSelectUnit::FormKeyDown(QKeyEvent *event)
{
    // Enter takes the unit only while the grid has the focus; other keys go to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_grid->hasFocus()) {
        take();
        return true;
    }
    return TfrmRootDialog::FormKeyDown(event);
}

} // namespace tolvex
