/*
 * Holds the till's lay-by dialogs: enter a new one, choose an open one, delete with refund, settle
 * held payments, and search with editing of the "Out" flags. The list windows work alike: a
 * LaybyListFilter goes to listLaybys(), the rows are kept in m_rows, and the grid shows them in
 * the same order. A grid row number is therefore the key into m_rows, from which the order number
 * for lines, choice, deletion or flags is taken. TfrmLayby and TfrmSelectlayby hand their result
 * to the caller in public members.
 */
#include "pos/ui/LaybyWindows.h"

#include "pos/CashierRules.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/ui/SaleScreenSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

// A tick column's cell: checkable, not otherwise editable.
void setTickCell(QTableWidget *g, int row, int column, bool on, bool editable)
{
    auto *item = new QTableWidgetItem;
    // Leaving out ItemIsEditable stops typing in the cell. Without ItemIsUserCheckable the box is
    // still drawn, but a click does not change it.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // The grid takes ownership of the item and replaces the one already in that cell.
    g->setItem(row, column, item);
}

// A cell without an item counts as not ticked.
bool tickOf(QTableWidget *g, int row, int column)
{
    const QTableWidgetItem *item = g->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

// The lines of one lay-by in the lower grid of the lay-by windows.
void fillLaybyLines(QTableWidget *lines, const QString &orderNo)
{
    // Cleared before anything else, so that the lines of the former lay-by do not remain when no
    // order is selected.
    lines->setRowCount(0);
    if (orderNo.isEmpty())
        return;
    const RowSet l = listLaybyLines(orderNo);
    lines->setRowCount(l.size());
    // The nine cells must stay in the order of laybyLineCaptions(), which heads the grids filled
    // here.
    for (int i = 0; i < l.size(); ++i)
        setSaleGridRow(lines, i,
                       {saleCellText(l, i, "OrderNo"), saleCellText(l, i, "GoodsCode"), saleCellText(l, i, "GoodsName"),
                        saleCellText(l, i, "SizeName"), saleCellText(l, i, "ColorName"),
                        saleNumberText(l, i, "Quantity"), saleNumberText(l, i, "Price"),
                        saleNumberText(l, i, "Amount"), saleCellText(l, i, "Memo")});
}

QStringList laybyLineCaptions()
{
    return {QObject::tr("单号"),   QObject::tr("商品编号"), QObject::tr("商品名称"), QObject::tr("尺码"),
            QObject::tr("颜色"),   QObject::tr("数量"),     QObject::tr("单价"),     QObject::tr("金额"),
            QObject::tr("备注")};
}

// Empty when nothing is selected. The upper bound matters while a list is being replaced, when the
// grid may briefly have more rows than the new row set.
QString currentNo(QTableWidget *g, const RowSet &rows)
{
    const int row = g->currentRow();
    return row >= 0 && row < rows.size() ? rows.value(row, QStringLiteral("OrderNo")).toString() : QString();
}

} // namespace

// ---------------------------------------------------------------------------

TfrmLayby::TfrmLayby(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmLayby"));
    setWindowTitle(tr("新 Layby"));
    auto *v = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    QPushButton *saveButton = tillButton(tr("保存"), this, [this] { save(); });
    saveButton->setObjectName(QStringLiteral("btnSave"));
    saveButton->setToolTip(tr("Ctrl+S"));
    tools->addWidget(saveButton);
    tools->addWidget(tillButton(tr("退出"), this, [this] { reject(); }));
    tools->addStretch();
    v->addLayout(tools);
    auto *grid = new QGridLayout;
    // Each field takes two grid columns, caption then box: logical column 0 uses 0 and 1, logical
    // column 1 uses 2 and 3.
    auto field = [&](const QString &caption, int row, int column, const char *name, bool readOnly) {
        grid->addWidget(new QLabel(caption), row, column * 2);
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        grid->addWidget(e, row, column * 2 + 1);
        return e;
    };
    // Number, date and operator come from newLaybyHeader() and are shown read-only; save() does
    // not read these boxes back.
    m_orderNo = field(tr("LayBy  单号"), 0, 0, "edtOrderNo", true);
    m_date = field(tr("单据日期"), 0, 1, "edtDate", true);
    m_operator = field(tr("操作员"), 1, 0, "edtOperator", true);
    edtClient = field(tr("顾客"), 1, 1, "edtClient", false);
    edtPhone = field(tr("电话"), 2, 0, "edtPhone", false);
    edtEmail = field(tr("Email"), 2, 1, "edtEmail", false);
    edtAddress = field(tr("地址"), 3, 0, "edtAddress", false);
    edtIdNumber = field(tr("证件号码"), 3, 1, "edtIdNumber", false);
    edtMemo = field(tr("备注"), 4, 0, "edtMemo", false);
    v->addLayout(grid);
    // Only the boxes that accept typing are passed; the three read-only ones are left out.
    bindScreenKeyPad({edtClient, edtPhone, edtEmail, edtAddress, edtIdNumber, edtMemo});
    try {
        // If this fails, the window still opens after the error, but save() does not accept a
        // header without an order number.
        dtsReturn = newLaybyHeader();
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
    m_orderNo->setText(dtsReturn.OrderNo);
    m_date->setText(dtsReturn.OrderDate.toString(QStringLiteral("yyyy-MM-dd")));
    m_operator->setText(dtsReturn.Operator);
    edtClient->setFocus();
}

// Works on a copy, so a refused entry leaves dtsReturn as newLaybyHeader() delivered it. Accepted
// data are handed over in dtsReturn, with blnLaybySaved telling the caller that they count.
void TfrmLayby::save()
{
    LaybyHeader h = dtsReturn;
    h.ClientNo = edtClient->text().trimmed();
    h.CPhone = edtPhone->text().trimmed();
    h.CEmail = edtEmail->text().trimmed();
    h.CAddress = edtAddress->text().trimmed();
    // The identity number travels in the MobilePhone field, while the telephone number goes to
    // CPhone. The grids of the delete and search windows show MobilePhone under the identity
    // number caption for the same reason.
    h.MobilePhone = edtIdNumber->text().trimmed();
    h.Memo = edtMemo->text().trimmed();
    const QString refusal = laybyHeaderRefusal(h);
    if (!refusal.isEmpty()) {
        QTShowHintMsg(refusal);
        edtClient->setFocus();
        return;
    }
    // Without an order number the window simply stays open.
    if (h.OrderNo.isEmpty())
        return;
    dtsReturn = h;
    blnLaybySaved = true;
    accept();
}

void TfrmLayby::keyPressEvent(QKeyEvent *e)
{
    // The modifiers must be exactly Ctrl; Ctrl+Shift+S goes on to the base class.
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        save();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmSelectlayby::TfrmSelectlayby(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectlayby"));
    setWindowTitle(tr("选择 Layby"));
    auto *v = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(tr("开始日期")));
    // The period opens 15 days back: on 20 March it starts at 5 March. The first search below uses
    // the same two dates.
    edtFrom = new QDateEdit(QDate::currentDate().addDays(-15));
    edtFrom->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtFrom->setCalendarPopup(true);
    filters->addWidget(edtFrom);
    filters->addWidget(new QLabel(tr("结束日期")));
    edtTo = new QDateEdit(QDate::currentDate());
    edtTo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtTo->setCalendarPopup(true);
    filters->addWidget(edtTo);
    filters->addWidget(new QLabel(tr("单号")));
    edtOrderNo = new QLineEdit;
    edtOrderNo->setObjectName(QStringLiteral("edtOrderNo"));
    filters->addWidget(edtOrderNo);
    filters->addWidget(new QLabel(tr("状态")));
    auto *state = new QComboBox;
    // The one entry matches the state 1 that both searches of this window set.
    state->addItem(tr("未结款"));
    filters->addWidget(state);
    filters->addWidget(tillButton(tr("查找"), this, [this] { find(); }));
    v->addLayout(filters);
    // Thirteen columns, in the order in which showRows() fills them.
    orders = makeSaleGrid({tr("单号"), tr("单据日期"), tr("顾客"), tr("电话"), tr("金额"), tr("已付款"), tr("余额"),
                           tr("现金付"), tr("储值卡付"), tr("银行卡付"), tr("现金券"), tr("Email"), tr("地址")},
                          this);
    orders->setObjectName(QStringLiteral("orders"));
    lines = makeSaleGrid({tr("单号"), tr("商品名"), tr("颜色"), tr("尺码"), tr("数量"), tr("单价"), tr("折扣"), tr("金额")},
                         this);
    v->addWidget(orders, 2);
    v->addWidget(lines, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(tillButton(tr("选择"), this, [this] { choose(); }));
    buttons->addWidget(tillButton(tr("退出"), this, [this] { reject(); }));
    v->addLayout(buttons);
    // Moving through the orders by key or mouse refreshes the lines below.
    connect(orders, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    connect(orders, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    bindScreenKeyPad({edtOrderNo});
    LaybyListFilter f;
    f.shopNo = till().strShopNo;
    f.from = QDate::currentDate().addDays(-15);
    f.to = QDate::currentDate();
    f.state = 1;
    // A failed first search only shows a hint; the window opens with an empty list and the user
    // can search again.
    try {
        showRows(listLaybys(f));
    } catch (const std::exception &e) {
        QTShowHintMsg(tr("SQL语句存在语法错误！") + QStringLiteral("\n") + errorText(e));
    }
    // With the focus on the grid, Enter takes the selected lay-by at once, see keyPressEvent().
    orders->setFocus();
}

// Repeats the opening search with the dates and order number entered; shop and state stay fixed.
// If the search fails, the list shown before remains.
void TfrmSelectlayby::find()
{
    if (!edtFrom->date().isValid() || !edtTo->date().isValid()) {
        QTShowHintMsg(tr("请选择日期查询！"));
        return;
    }
    LaybyListFilter f;
    f.shopNo = till().strShopNo;
    f.from = edtFrom->date();
    f.to = edtTo->date();
    f.state = 1;
    f.orderNoContains = edtOrderNo->text().trimmed();
    try {
        showRows(listLaybys(f));
    } catch (const std::exception &e) {
        QTShowHintMsg(tr("The SQL sentence of the DD has solecism!") + QStringLiteral("\n") + errorText(e));
    }
}

void TfrmSelectlayby::showRows(const RowSet &r)
{
    // Must be replaced before the grid changes: setRowCount() and selectRow() can emit
    // currentCellChanged, and showLines() then looks the order number up in m_rows.
    m_rows = r;
    orders->setRowCount(r.size());
    for (int i = 0; i < r.size(); ++i)
        setSaleGridRow(orders, i,
                       {saleCellText(r, i, "OrderNo"), saleCellText(r, i, "OrderDate"), saleCellText(r, i, "ClientNo"),
                        saleCellText(r, i, "CPhone"), saleNumberText(r, i, "Amount"), saleNumberText(r, i, "Deposit"),
                        saleNumberText(r, i, "Balance"), saleNumberText(r, i, "CashAmount"),
                        saleNumberText(r, i, "CardAmount"), saleNumberText(r, i, "BankCardAmount"),
                        saleNumberText(r, i, "Card1Amount"), saleCellText(r, i, "CEmail"),
                        saleCellText(r, i, "CAddress")});
    if (r.size() > 0)
        orders->selectRow(0);
    // Called explicitly because no signal comes when the current cell stays the same, for example
    // when row 0 was already selected. It also empties the lines when nothing was found.
    showLines();
}

// Does not use fillLaybyLines(), because this grid has its own columns: a discount, but no goods
// code or memo.
void TfrmSelectlayby::showLines()
{
    const QString no = currentNo(orders, m_rows);
    lines->setRowCount(0);
    if (no.isEmpty())
        return;
    const RowSet l = listLaybyLines(no);
    lines->setRowCount(l.size());
    for (int i = 0; i < l.size(); ++i)
        setSaleGridRow(lines, i,
                       {saleCellText(l, i, "OrderNo"), saleCellText(l, i, "GoodsName"), saleCellText(l, i, "ColorName"),
                        saleCellText(l, i, "SizeName"), saleNumberText(l, i, "Quantity"),
                        saleNumberText(l, i, "Price"), saleNumberText(l, i, "Discount"),
                        saleNumberText(l, i, "Amount")});
}

void TfrmSelectlayby::keyPressEvent(QKeyEvent *e)
{
    // Enter chooses only while the order grid has the focus; in the filter boxes it keeps the base
    // class's meaning.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && orders->hasFocus()) {
        choose();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

// Leaves the number in OrderNo and closes the window. With no row selected, OrderNo is emptied and
// the window stays open.
void TfrmSelectlayby::choose()
{
    OrderNo = currentNo(orders, m_rows);
    if (OrderNo.isEmpty())
        return;
    accept();
}

// ---------------------------------------------------------------------------

TfrmQryFellBack::TfrmQryFellBack(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQryFellBack"));
    setWindowTitle(tr("删除 Layby"));
    auto *v = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    auto field = [&](const QString &caption, const char *name) {
        filters->addWidget(new QLabel(caption));
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        filters->addWidget(e);
        return e;
    };
    edtClient = field(tr("顾客"), "edtClient");
    edtCashier = field(tr("收银员"), "edtCashier");
    edtEmployee = field(tr("业务员"), "edtEmployee");
    edtIdNumber = field(tr("单号"), "edtIdNumber");
    v->addLayout(filters);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(tillButton(tr("查找"), this, [this] { find(); }));
    QPushButton *all = tillButton(tr("全选"), this, [this] { selectAll(true); });
    all->setObjectName(QStringLiteral("btnSelectAll"));
    buttons->addWidget(all);
    buttons->addWidget(tillButton(tr("清空"), this, [this] { selectAll(false); }));
    QPushButton *del = tillButton(tr("删除"), this, [this] { deleteTicked(); });
    del->setObjectName(QStringLiteral("btnDelete"));
    buttons->addWidget(del);
    QPushButton *held = tillButton(tr("待处理收款"), this, [this] {
        TfrmHeldLayby d(this);
        d.exec();
        // Settling held payments can change the lay-bys listed here, so the list is read again
        // after the dialog closes.
        find();
    });
    held->setObjectName(QStringLiteral("btnHeld"));
    buttons->addWidget(held);
    buttons->addStretch();
    v->addLayout(buttons);
    // The first two columns hold tick boxes: the first is the user's choice for deletion, the
    // second only displays OutFlag.
    orders = makeSaleGrid({tr("选择"), tr("Out"), tr("单号"), tr("日期"), tr("顾客"), tr("金额"), tr("已付"), tr("未付"),
                           tr("仓库"), tr("店名"), tr("收银员"), tr("手机"), tr("证件号"), tr("返还金额")},
                          this);
    orders->setObjectName(QStringLiteral("orders"));
    lines = makeSaleGrid(laybyLineCaptions(), this);
    v->addWidget(orders, 2);
    v->addWidget(lines, 1);
    connect(orders, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    bindScreenKeyPad({edtClient});
}

void TfrmQryFellBack::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    // Only the first showing searches; showing the window again keeps the list and its ticks.
    if (m_shown)
        return;
    m_shown = true;
    find();
}

void TfrmQryFellBack::find()
{
    LaybyListFilter f;
    // Open lay-bys only. Unlike in TfrmSelectlayby, neither shop nor period is set in the filter.
    f.state = 1;
    f.clientContains = edtClient->text().trimmed();
    f.cashierContains = edtCashier->text().trimmed();
    f.employeeContains = edtEmployee->text().trimmed();
    f.mobileContains = edtIdNumber->text().trimmed();
    try {
        // This is the one window that passes the poundage, and the one whose grid has the REFOUND
        // column. If the call throws, m_rows and the grid both keep the former list and so still
        // match.
        m_rows = listLaybys(f, till().fltPoundage);
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
        return;
    }
    const RowSet &r = m_rows;
    orders->setRowCount(r.size());
    for (int i = 0; i < r.size(); ++i) {
        // The two leading empty texts hold the places of the tick cells, which are set afterwards
        // so that they are not overwritten.
        setSaleGridRow(orders, i,
                       {QString(), QString(), saleCellText(r, i, "OrderNo"), saleCellText(r, i, "OrderDate"),
                        saleCellText(r, i, "ClientNo"), saleNumberText(r, i, "Amount"), saleNumberText(r, i, "Deposit"),
                        saleNumberText(r, i, "Balance"), saleCellText(r, i, "StoreName"), saleCellText(r, i, "ShopName"),
                        saleCellText(r, i, "CashierName"), saleCellText(r, i, "CPhone"),
                        saleCellText(r, i, "MobilePhone"), saleNumberText(r, i, "REFOUND")});
        setTickCell(orders, i, 0, r.value(i, QStringLiteral("btSelect")).toInt() == 1, true);
        setTickCell(orders, i, 1, r.value(i, QStringLiteral("OutFlag")).toInt() == 1, false);
    }
    if (r.size() > 0)
        orders->selectRow(0);
    // Needed besides the signal: a new search may leave the same cell current, and an empty result
    // must clear the lines.
    showLines();
}

void TfrmQryFellBack::showLines()
{
    fillLaybyLines(lines, currentNo(orders, m_rows));
}

void TfrmQryFellBack::selectAll(bool on)
{
    // The current row is noted and selected again at the end, so ticking does not move the user
    // away from the lay-by being viewed.
    const int current = orders->currentRow();
    for (int i = 0; i < orders->rowCount(); ++i)
        if (QTableWidgetItem *item = orders->item(i, 0))
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    if (current >= 0)
        orders->selectRow(current);
}

// Deletes the ticked lay-bys in three guarded steps: the till must be online, at least one row
// must be ticked, and the cashier needs the right to take cash. The right comes last, so it is
// asked for only when there is something to delete, and once for the whole batch.
void TfrmQryFellBack::deleteTicked()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("Please choose the Linked-Net Sale mode"));
        return;
    }
    QStringList ticked;
    // Bounded by both the grid and m_rows, because the tick comes from one and the order number
    // from the other at the same index.
    for (int i = 0; i < orders->rowCount() && i < m_rows.size(); ++i)
        if (tickOf(orders, i, 0))
            ticked << m_rows.value(i, QStringLiteral("OrderNo")).toString();
    if (ticked.isEmpty()) {
        QTShowHintMsg(tr("Please choose the Layby Bill"));
        return;
    }
    // Paying a refund out of the drawer is taking cash out.
    if (!requireCashierRight(RightTakeCash))
        return;
    for (const QString &no : std::as_const(ticked))
        DeleteLayby(no);
    QTShowHintMsg(tr("Deleted!"));
    // Reads the list again, which also drops the ticks of the rows just handled.
    find();
}

// ---------------------------------------------------------------------------

TfrmHeldLayby::TfrmHeldLayby(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmHeldLayby"));
    setWindowTitle(tr("待处理的Layby收款"));
    auto *v = new QVBoxLayout(this);
    orders = makeSaleGrid({tr("单号"), tr("本机收款"), tr("已取走"), tr("原因")}, this);
    orders->setObjectName(QStringLiteral("orders"));
    v->addWidget(orders);
    auto *buttons = new QHBoxLayout;
    QPushButton *refund = tillButton(tr("退款"), this, [this] { resolve(HeldLaybyResolution::Refund); });
    refund->setObjectName(QStringLiteral("btnRefund"));
    buttons->addWidget(refund);
    QPushButton *again = tillButton(tr("重新收款"), this, [this] { resolve(HeldLaybyResolution::Reapply); });
    again->setObjectName(QStringLiteral("btnReapply"));
    buttons->addWidget(again);
    buttons->addStretch();
    QPushButton *exit = tillButton(tr("退出"), this, [this] { reject(); });
    exit->setObjectName(QStringLiteral("btnExit"));
    buttons->addWidget(exit);
    v->addLayout(buttons);
    // Loaded in the constructor, so the list is ready when the dialog opens.
    refresh();
}

void TfrmHeldLayby::refresh()
{
    try {
        // If reading fails, m_held and the grid both keep their former content, and row numbers
        // still match.
        m_held = heldLaybyChanges();
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
        return;
    }
    orders->setRowCount(int(m_held.size()));
    for (int i = 0; i < m_held.size(); ++i) {
        const HeldLaybyChange &h = m_held.at(i);
        // The "taken away" cell is filled only when pickUp is set; otherwise it stays blank.
        setSaleGridRow(orders, i, {h.orderNo, h.paid.toString(), h.pickUp ? tr("是") : QString(), h.refusal});
    }
    if (!m_held.isEmpty())
        orders->selectRow(0);
}

// Settles the selected payment either way: as a refund or by applying it again. The row number is
// tested against m_held, since it is used as an index there.
void TfrmHeldLayby::resolve(HeldLaybyResolution how)
{
    const int row = orders->currentRow();
    if (row < 0 || row >= m_held.size()) {
        QTShowHintMsg(tr("Please choose the Layby Bill"));
        return;
    }
    // Paying the money back out of the drawer is taking cash out.
    if (how == HeldLaybyResolution::Refund && !requireCashierRight(RightTakeCash))
        return;
    resolveHeldLaybyChange(m_held.at(row).orderNo, how);
    // The list is read again at once, because row numbers from before the change may no longer
    // fit.
    refresh();
}

// ---------------------------------------------------------------------------

TfrmSearchLayby::TfrmSearchLayby(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchLayby"));
    setWindowTitle(tr("Search Layby"));
    auto *v = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    auto field = [&](const QString &caption, const char *name) {
        filters->addWidget(new QLabel(caption));
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        filters->addWidget(e);
        return e;
    };
    edtClient = field(tr("顾客"), "edtClient");
    edtCashier = field(tr("收银员"), "edtCashier");
    edtEmployee = field(tr("导购员"), "edtEmployee");
    filters->addWidget(new QLabel(tr("状态")));
    cmbState = new QComboBox;
    // find() translates the position in this list into a filter state, so the order of the entries
    // must not change on its own.
    cmbState->addItems({tr("未结款"), tr("已取走"), tr("全部l")});
    filters->addWidget(cmbState);
    v->addLayout(filters);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(tillButton(tr("查询"), this, [this] { find(true); }));
    QPushButton *saveButton = tillButton(tr("保存"), this, [this] { save(); });
    saveButton->setObjectName(QStringLiteral("btnSave"));
    buttons->addWidget(saveButton);
    buttons->addWidget(tillButton(tr("关闭"), this, [this] { reject(); }));
    buttons->addStretch();
    v->addLayout(buttons);
    // The "Out" column is the one the user may tick; save() reads it back from column 0.
    orders = makeSaleGrid({tr("Out"), tr("单号"), tr("单据日期"), tr("客户"), tr("导购员"), tr("仓库"), tr("店名"),
                           tr("收银员"), tr("电话"), tr("证件号码"), tr("金额")},
                          this);
    orders->setObjectName(QStringLiteral("orders"));
    lines = makeSaleGrid(laybyLineCaptions(), this);
    v->addWidget(orders, 2);
    v->addWidget(lines, 1);
    connect(orders, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    bindScreenKeyPad({edtClient});
}

void TfrmSearchLayby::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    // The first list is read without the text filters; the state selection applies even so.
    find(false);
}

void TfrmSearchLayby::find(bool withFilters)
{
    LaybyListFilter f;
    // Index 0 (open) becomes state 1, index 1 (taken away) becomes 2, and the last entry (all)
    // becomes 0.
    f.state = cmbState->currentIndex() == 0 ? 1 : cmbState->currentIndex() == 1 ? 2 : 0;
    if (withFilters) {
        // The client must match exactly here, whereas employee and cashier match on a part of the
        // text. The delete window uses a partial match for the client too.
        f.clientEquals = edtClient->text().trimmed();
        f.employeeContains = edtEmployee->text().trimmed();
        f.cashierContains = edtCashier->text().trimmed();
    }
    try {
        m_rows = listLaybys(f);
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
        // Returns before the grid is touched, so save() still pairs ticks with the rows they
        // belong to.
        return;
    }
    const RowSet &r = m_rows;
    orders->setRowCount(r.size());
    for (int i = 0; i < r.size(); ++i) {
        setSaleGridRow(orders, i,
                       {QString(), saleCellText(r, i, "OrderNo"), saleCellText(r, i, "OrderDate"),
                        saleCellText(r, i, "ClientNo"), saleCellText(r, i, "EmployeeName"),
                        saleCellText(r, i, "StoreName"), saleCellText(r, i, "ShopName"),
                        saleCellText(r, i, "CashierName"), saleCellText(r, i, "CPhone"),
                        saleCellText(r, i, "MobilePhone"), saleNumberText(r, i, "Amount")});
        // Set after the row's texts, so that the tick cell replaces the empty text in column 0.
        setTickCell(orders, i, 0, r.value(i, QStringLiteral("OutFlag")).toInt() == 1, true);
    }
    if (r.size() > 0)
        orders->selectRow(0);
    showLines();
}

void TfrmSearchLayby::showLines()
{
    fillLaybyLines(lines, currentNo(orders, m_rows));
}

// Writes the "Out" ticks back, and only while the till is online.
void TfrmSearchLayby::save()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("请在连网状态下进行"));
        return;
    }
    QList<QPair<QString, int>> flags;
    // Every listed row is sent, changed or not: with the first of two lay-bys ticked, the list
    // holds the first number with 1 and the second with 0. Unticking a row thus resets its flag.
    for (int i = 0; i < orders->rowCount() && i < m_rows.size(); ++i)
        flags << qMakePair(m_rows.value(i, QStringLiteral("OrderNo")).toString(), tickOf(orders, i, 0) ? 1 : 0);
    try {
        // The grid is not read again afterwards, so after an error the user's ticks are still
        // there for another try.
        saveLaybyOutFlags(flags);
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
    }
}

} // namespace tolvex::pos
