/*
 * Two modal pick lists for the till: one offers goods rows handed in by the caller, the other
 * offers held bills that it reads itself and shows with their lines. Both fill their grids in the
 * constructor, and a double click, the button or Enter goes through choose(), which stores the
 * result in public members before accept(). Callers run exec() and then read those members, not
 * the return code, so leaving through reject() keeps the "nothing picked" defaults.
 */
#include "pos/ui/SaleScreen.h"

#include "pos/SaleSave.h"
#include "pos/ui/SaleScreenSupport.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvex::pos {

TfrmSelectGoods::TfrmSelectGoods(const QList<GoodsRow> &rows, QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectGoods"));
    setWindowTitle(tr("选择商品"));
    auto *v = new QVBoxLayout(this);
    grid = makeSaleGrid({tr("商品编号"), tr("商品条码"), tr("商品名称"), tr("规格"), tr("单位"), tr("参考价")}, this);
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const GoodsRow &g = rows.at(i);
        setSaleGridRow(grid, i, {g.GoodsCode, g.BarCode, g.GoodsName, g.Model, g.BaseUnit, g.SRefPrice.toString()});
    }
    // With the first row selected, Enter works at once. With no rows the current row stays -1 and
    // choose() reports that nothing was picked.
    if (!rows.isEmpty())
        grid->selectRow(0);
    v->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(tillButton(tr("选 择(Enter)"), this, [this] { choose(); }));
    buttons->addWidget(tillButton(tr("退出(Esc)"), this, [this] { reject(); }));
    v->addLayout(buttons);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    grid->setFocus();
}

void TfrmSelectGoods::choose()
{
    // The grid is filled in list order, so the row number is also the index into the caller's
    // rows.
    chosen = grid->currentRow();
    blnSelectGoods = chosen >= 0;
    accept();
}

void TfrmSelectGoods::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmHaltSaleOrder::TfrmHaltSaleOrder(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmHaltSaleOrder"));
    setWindowTitle(tr("选择挂单"));
    auto *v = new QVBoxLayout(this);
    orders = makeSaleGrid({tr("单据编号"), tr("单据时间"), tr("收银员"), tr("导购员"), tr("金额")}, this);
    lines = makeSaleGrid({tr("序号"), tr("商品代码"), tr("条码"), tr("商品名称"), tr("价格"), tr("折扣"), tr("数量"),
                      tr("金额"), tr("备注")},
                     this);
    const RowSet held = listHaltOrders();
    orders->setRowCount(held.size());
    for (int i = 0; i < held.size(); ++i)
        setSaleGridRow(orders, i,
               {saleCellText(held, i, "OrderNo"), saleCellText(held, i, "OrderDate"), saleCellText(held, i, "CashierName"),
                saleCellText(held, i, "EmployeeName"), saleNumberText(held, i, "Amount")});
    v->addWidget(orders);
    v->addWidget(lines);
    // Connected before the first row is selected, so that selectRow(0) below also fills the lines
    // grid through showLines().
    connect(orders, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    connect(orders, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    if (held.size() > 0)
        orders->selectRow(0);
    orders->setFocus();
}

void TfrmHaltSaleOrder::showLines()
{
    const int row = orders->currentRow();
    // Emptied before the checks, so the lines of the previous bill do not stay when no bill is
    // current.
    lines->setRowCount(0);
    if (row < 0 || !orders->item(row, 0))
        return;
    const RowSet l = listHaltOrderLines(orders->item(row, 0)->text());
    lines->setRowCount(l.size());
    for (int i = 0; i < l.size(); ++i)
        setSaleGridRow(lines, i,
               {saleNumberText(l, i, "SerialNo"), saleCellText(l, i, "GoodsCode"), saleCellText(l, i, "BarCode"), saleCellText(l, i, "GoodsName"),
                saleNumberText(l, i, "Price"), saleNumberText(l, i, "Discount"), saleNumberText(l, i, "Quantity"), saleNumberText(l, i, "Amount"),
                saleCellText(l, i, "Memo")});
}

void TfrmHaltSaleOrder::choose()
{
    const int row = orders->currentRow();
    // Without an order number the dialog stays open and blnSave stays false; only a real number
    // closes it.
    if (row < 0 || !orders->item(row, 0) || orders->item(row, 0)->text().isEmpty())
        return;
    strHalOrderNo = orders->item(row, 0)->text();
    blnSave = true;
    accept();
}

void TfrmHaltSaleOrder::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

} // namespace tolvex::pos
