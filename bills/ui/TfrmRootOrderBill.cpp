/*
 * Adds entry work to the bill window: look-ups for header names and line cells, settle and collate
 * boxes, and the import of lines from a sheet. A changed name field, a button or Enter leads to
 * HeaderLookup, which writes the found row back into the master with the change handlers suspended
 * so that it does not call itself. The settle boxes write their choice to the master, and
 * enableSettleControls then derives from it which inputs are open. Imported goods that do not
 * exist yet wait in m_pendingGoods until the base class saves the bill.
 */
#include "bills/ui/TfrmRootOrderBill.h"

#include "bills/engine/BillValues.h"
#include "bills/engine/LineImport.h"
#include "bills/ui/BillLookups.h"
#include "bills/posting/LineArithmetic.h"
#include "bills/ui/TfrmSelectUnit.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace tolvex {

namespace {

// The same list serves attachMasterHandlers, which hangs a look-up on these columns, and
// HeaderLookup, which suspends them while it writes. A name added here also needs a branch in
// tagOfNameColumn, or its handler would run with tag 0.
const QStringList &nameColumnsWithTags()
{
    static const QStringList names{QStringLiteral("SupplierName"),  QStringLiteral("ClientName"),
                                   QStringLiteral("RePayName"),     QStringLiteral("StoreName"),
                                   QStringLiteral("OutStoreName"),  QStringLiteral("InStoreName"),
                                   QStringLiteral("DepartmentName"), QStringLiteral("EmployeeName")};
    return names;
}

// Gives the look-up tag for a name column, ignoring case. A header field with a tag of its own
// goes first; without one, employeename falls back to TagEmployee. The result is 0 for a column
// that neither source knows.
int tagOfNameColumn(const QString &column, const bills::BillDescriptor &desc)
{
    // The header's own box for the column decides (salesman or employee).
    for (const bills::HeaderField &h : desc.header)
        if (h.column.compare(column, Qt::CaseInsensitive) == 0 && h.tag != 0)
            return h.tag;
    const QString c = column.toLower();
    if (c == QLatin1String("suppliername")) return bills::TagSupplier;
    if (c == QLatin1String("clientname")) return bills::TagClient;
    if (c == QLatin1String("repayname")) return bills::TagAccount;
    if (c == QLatin1String("storename")) return bills::TagStore;
    if (c == QLatin1String("outstorename")) return bills::TagOutStore;
    if (c == QLatin1String("instorename")) return bills::TagInStore;
    if (c == QLatin1String("departmentname")) return bills::TagDepartment;
    if (c == QLatin1String("employeename")) return bills::TagEmployee;
    return 0;
}

// The goods-picking dialog of the master data, by class name: it hands each
// chosen goods over through its signal goodsSelected(QString), in the order
// they were chosen, while it is still on screen.
} // namespace

TfrmRootOrderBill::TfrmRootOrderBill(const bills::BillDescriptor &desc, QWidget *parent) : TfrmRootOrder(desc, parent)
{
    // Must run before the loop over the tool buttons further down, and after the base constructor,
    // whose header grid and controls it extends.
    buildEntryHeader();
    // The import button and the goods search of the lines.
    auto *import = new QToolButton(suitbHead());
    import->setObjectName(QStringLiteral("btAA"));
    import->setText(tr("导入"));
    suitbHead()->addWidget(import);
    connect(import, &QToolButton::clicked, this, &TfrmRootOrderBill::btAAClick);
    QAction *find = suiDetailMenu()->addAction(tr("查找商品"));
    find->setObjectName(QStringLiteral("NQGoods"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Together with addAction this makes Ctrl+F work while the focus is on the window or on one of
    // its children, not just while the menu is open.
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString text = QInputDialog::getText(this, tr("查询商品"), tr("请输入要查询的商品编号或名称"),
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok || text.isEmpty())
            return;
        DataSet *d = dtsDetail();
        // The code is tried first and the name only when no code matches, so a text that fits both
        // lands on the line with that code.
        if (!d->locate(QStringLiteral("GoodsCode"), text, Qt::CaseInsensitive))
            d->locate(QStringLiteral("GoodsName"), text, Qt::CaseInsensitive);
    });
    // Removes the base class's connection from the cancel action to this window. Without this, one
    // click would run the cancel twice, once through each connection.
    disconnect(action(QStringLiteral("bCancel")), nullptr, this, nullptr);
    connect(action(QStringLiteral("bCancel")), &QAction::triggered, this, &TfrmRootOrderBill::bCancelExecute);
    pnlBottom()->hide();

    // The look-up buttons and boxes by Tag.
    for (QToolButton *b : pnlMain()->findChildren<QToolButton *>()) {
        // A button without the Tag property reads as 0 and is left alone. Only buttons that exist
        // at this point are connected; one created later needs its own connection.
        const int tag = b->property("Tag").toInt();
        if (tag != 0)
            connect(b, &QToolButton::clicked, this, [this, tag] {
                if (mode() != bills::WindowMode::Browse)
                    HeaderLookup(tag);
            });
    }
    // A double click on a look-up cell, or its "..." button, runs the cell's look-up.
    connect(dbgDetail(), &DataGrid::rowDoubleClicked, this, [this](int) {
        QTableView *v = dbgDetail()->view();
        if (mode() != bills::WindowMode::Browse)
            lineCellLookup(dbgDetail()->fieldName(v->currentIndex().column()));
    });
    connect(dbgDetail(), &DataGrid::cellButtonClicked, this, [this](int row, const QString &field) {
        if (mode() == bills::WindowMode::Browse)
            return;
        // The button can be clicked on a line that is not the current one. The look-up works on
        // the current row of the data set, so that row has to be moved first.
        if (row != dtsDetail()->row())
            dtsDetail()->moveToRow(row);
        lineCellLookup(field);
    });
}

QStringList TfrmRootOrderBill::lineLookupColumns() const
{
    QStringList columns{QStringLiteral("GoodsCode"), QStringLiteral("Unit"), QStringLiteral("ExpenseName")};
    // The store gets a button under the same condition that lineCellLookup tests before it acts;
    // the two have to stay alike, or a button would do nothing.
    if (lineStoreChosen() && columnEditable(QStringLiteral("GoodsCode")))
        columns << QStringLiteral("StoreName");
    return columns;
}

// Starts the look-up that belongs to a line cell and returns true if the column has one. False
// means browse mode, no current line or a column without a look-up.
bool TfrmRootOrderBill::lineCellLookup(const QString &field)
{
    DataSet *d = dtsDetail();
    if (mode() == bills::WindowMode::Browse || !d->isActive() || d->row() < 0)
        return false;
    auto is = [&field](const char *name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Unit")) {
        SelectLineUnit();
    } else if (is("GoodsCode") && d->hasField(QStringLiteral("GoodsCode"))) {
        pickGoodsForLine(QString());
    } else if (is("StoreName") && lineStoreChosen() && columnEditable(QStringLiteral("GoodsCode"))) {
        // The emptied cell offers every store.
        d->setValue(QStringLiteral("StoreName"), QString());
    } else if (is("ExpenseName") && d->hasField(QStringLiteral("ExpenseName"))) {
        // The emptied cell offers every item.
        d->setValue(QStringLiteral("ExpenseName"), QString());
    } else {
        return false;
    }
    return true;
}

TfrmRootOrderBill::~TfrmRootOrderBill() = default;

void TfrmRootOrderBill::buildEntryHeader()
{
    QGridLayout *grid = headerGrid();
    const bills::BillDescriptor &d = descriptor();
    // Taken before anything is added, so the new controls go below the header rows laid out by the
    // base class.
    int row = grid->rowCount();
    if (d.settleTypes) {
        m_settleGroup = new QGroupBox(tr("结算方式"), pnlMain());
        m_settleGroup->setObjectName(QStringLiteral("grbSelectType"));
        auto *h = new QHBoxLayout(m_settleGroup);
        m_chkStore = new QCheckBox(tr("清货"), m_settleGroup);
        m_chkStore->setObjectName(QStringLiteral("chkSelectStore"));
        m_chkPay = new QCheckBox(QCoreApplication::translate("tolvex::bills::Captions", d.prepayCaption.toUtf8().constData()),
                                 m_settleGroup);
        m_chkPay->setObjectName(QStringLiteral("chkSelectPay"));
        m_chkPayNStore = new QCheckBox(tr("货款结清"), m_settleGroup);
        m_chkPayNStore->setObjectName(QStringLiteral("chkSelectPayNStore"));
        for (QCheckBox *c : {m_chkStore, m_chkPay, m_chkPayNStore})
            h->addWidget(c);
        grid->addWidget(m_settleGroup, row, 0, 1, 6);
        // The clicked signal comes from the operator and not from setChecked, so boxes set by code
        // do not run the rights check. The numbers 1, 2 and 3 are the values stored in
        // SettleTypeFlag, and the last argument names the right that is needed.
        connect(m_chkStore, &QCheckBox::clicked, this, [this] { settleBoxClicked(m_chkStore, 1, "bGoods"); });
        connect(m_chkPay, &QCheckBox::clicked, this, [this] { settleBoxClicked(m_chkPay, 2, "bMoney"); });
        connect(m_chkPayNStore, &QCheckBox::clicked, this, [this] { settleBoxClicked(m_chkPayNStore, 3, "bGoodsNMoney"); });
    }
    if (d.collateMoney) {
        m_chkCollate = new QCheckBox(tr("结款"), pnlMain());
        m_chkCollate->setObjectName(QStringLiteral("chkCollateMoney"));
        grid->addWidget(m_chkCollate, row, 0);
        connect(m_chkCollate, &QCheckBox::clicked, this, &TfrmRootOrderBill::collateBoxClicked);
    }
    // Enter on a look-up box with nothing chosen opens its picker.
    for (const bills::HeaderField &h : d.header) {
        if (h.kind != bills::HeaderField::LookUp)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(headerControl(h.column))) {
            // The property keeps the tag on the control itself, where FormKeyDown reads it from
            // whichever line edit has the focus.
            e->installEventFilter(this);
            e->setProperty("lookupTag", h.tag);
        }
    }
}

void TfrmRootOrderBill::IniForm()
{
    TfrmRootOrder::IniForm();
    // The first two columns of the lines stay in view while the others scroll.
    int shown = 0;
    // Counts the columns that are both visible and present in the model. With three or more the
    // first two are frozen; with two or fewer none is, as nothing would be left to scroll.
    for (const GridColumn &c : dbgDetail()->columns())
        if (c.visible && dbgDetail()->modelColumn(c.field) >= 0)
            ++shown;
    dbgDetail()->setFrozenColumnCount(shown > 2 ? 2 : 0);
    dbgDetail()->setCellButtons(lineLookupColumns());
    // The goods search only where the lines hold goods.
    if (QAction *find = findChild<QAction *>(QStringLiteral("NQGoods"))) {
        const bool goods = dtsDetail()->isActive() && dtsDetail()->hasField(QStringLiteral("GoodsCode"));
        find->setVisible(goods);
        find->setEnabled(goods);
    }
    if (OpNoViewRight == 1)
        return;
    enableSettleControls(false);
}

bool TfrmRootOrderBill::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    // Up and Down in a cell being typed move between the lines, as a grid
    // does, instead of to another control.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The focus sits in a cell editor when the focused widget lies inside the grid but is not
        // an item view itself. Returning false here keeps the key away from the base class.
        QWidget *f = QApplication::focusWidget();
        if (f && dbgDetail()->isAncestorOf(f) && !qobject_cast<QAbstractItemView *>(f))
            return false;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode() != bills::WindowMode::Browse) {
        if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
            const int tag = e->property("lookupTag").toInt();
            if (tag != 0) {
                const QString keyColumn = bills::lookupKeyColumn(tag);
                const QString nameColumn = bills::lookupNameColumn(tag);
                // All four conditions must hold: the key column exists and is null, the stored
                // name is empty and the box is empty. Text that is typed but not yet stored
                // therefore does not open the picker here; the key goes on to the base class.
                const bool empty = dtsMain()->hasField(keyColumn) && dtsMain()->isNull(keyColumn)
                                   && dtsMain()->value(nameColumn).toString().isEmpty() && e->text().isEmpty();
                if (empty)
                    HeaderLookup(tag);
            }
        }
    }
    return TfrmRootOrder::FormKeyDown(event);
}

// ---------------------------------------------------------------------------
// Header look-ups

void TfrmRootOrderBill::HeaderLookup(int tag)
{
    // Finds the row for a tag and copies its columns into the master. It is reached from buttons,
    // from Enter and from the change handlers, so the mode is tested here and browsing never
    // alters the bill.
    if (mode() == bills::WindowMode::Browse)
        return;
    DataSet *m = dtsMain();
    const QString nameColumn = bills::lookupNameColumn(tag);
    QString text;
    // The text comes from the control and not from the data set. If several header fields share
    // the tag, the last one that has a line edit counts.
    for (const bills::HeaderField &h : descriptor().header)
        if (h.tag == tag)
            if (auto *e = qobject_cast<QLineEdit *>(headerControl(h.column)))
                text = e->text();
    QVariantMap row;
    bool found = false;
    try {
        // A department is looked up without the typed text, so what stands in its box does not
        // narrow the search.
        found = bills::lookupHeaderRow(connection(), tag, tag == bills::TagDepartment ? QString() : text, row);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    returnFocus();
    {
        // The writes below touch the same name columns that start a look-up. Without the
        // suspension, setting the name would call HeaderLookup again from inside itself.
        DataSet::ChangeHandlerSuspender still(*m, nameColumnsWithTags());
        if (m->isEmpty())
            m->append();
        for (const bills::LookupColumn &c : bills::lookupColumns(tag)) {
            if (!m->hasField(c.master))
                continue;
            // When nothing was found, the key becomes null and the columns ending in Name or Code
            // become empty, so no old key stays beside a new text. Other columns keep their value.
            // The row is read with lower-case column names.
            if (found)
                m->setValue(c.master, row.value(c.row.toLower()));
            else if (c.master == bills::lookupKeyColumn(tag))
                m->setValue(c.master, QVariant());
            else if (c.master.endsWith(QLatin1String("Name")) || c.master.endsWith(QLatin1String("Code")))
                m->setValue(c.master, QString());
        }
    }
    binder()->refresh();
}

void TfrmRootOrderBill::attachMasterHandlers()
{
    DataSet *m = dtsMain();
    for (const QString &name : nameColumnsWithTags()) {
        if (!m->hasField(name))
            continue;
        const int tag = tagOfNameColumn(name, descriptor());
        m->onFieldChange(name, [this, tag](DataField f) {
            const QString key = bills::lookupKeyColumn(tag);
            DataSet *ds = f.dataSet();
            // A null key with an empty name means that nothing is chosen and nothing was typed, so
            // no look-up is needed. If the key is still set, emptying the name does go on to
            // HeaderLookup.
            if (ds->hasField(key) && ds->isNull(key) && f.asString().isEmpty())
                return;
            HeaderLookup(tag);
        });
    }
    if (m->hasField(QStringLiteral("SettleTypeFlag")))
        m->onFieldChange(QStringLiteral("SettleTypeFlag"), [this](DataField) { showSettleType(); });
}

void TfrmRootOrderBill::dtsMainAfterOpen()
{
    // The base class finishes first; then the handlers are attached to the opened master, since
    // they are hung only on columns it really has, and the boxes are set from its values.
    TfrmRootOrder::dtsMainAfterOpen();
    attachMasterHandlers();
    showSettleType();
    if (m_chkCollate) {
        QSignalBlocker block(m_chkCollate);
        m_chkCollate->setChecked(dtsMain()->hasField(QStringLiteral("CollateType"))
                                 && dtsMain()->value(QStringLiteral("CollateType")).toInt() == 1);
    }
}

// ---------------------------------------------------------------------------
// Settle type and settle money

void TfrmRootOrderBill::showSettleType()
{
    if (!m_settleGroup)
        return;
    // A missing column, an empty master and a null value all count as 0, which leaves the three
    // boxes unticked.
    const int s = dtsMain()->hasField(QStringLiteral("SettleTypeFlag")) && !dtsMain()->isEmpty()
                      ? dtsMain()->value(QStringLiteral("SettleTypeFlag")).toInt()
                      : 0;
    QSignalBlocker b1(m_chkStore), b2(m_chkPay), b3(m_chkPayNStore);
    m_chkStore->setChecked(s == 1);
    m_chkPay->setChecked(s == 2);
    m_chkPayNStore->setChecked(s == 3);
}

void TfrmRootOrderBill::enableSettleControls(bool on)
{
    if (m_settleGroup)
        m_settleGroup->setEnabled(on);
    if (m_chkCollate)
        m_chkCollate->setEnabled(on);
    const int s = dtsMain()->hasField(QStringLiteral("SettleTypeFlag")) && !dtsMain()->isEmpty()
                      ? dtsMain()->value(QStringLiteral("SettleTypeFlag")).toInt()
                      : 0;
    const bool collate = m_chkCollate && m_chkCollate->isChecked();
    // The prepayment is open for settle type 2, or for a bill without settle boxes. With the group
    // present and type 3, PreAmount is therefore closed while the account below is open.
    if (QWidget *pre = headerControl(QStringLiteral("PreAmount")))
        pre->setEnabled(on && (s == 2 || !m_settleGroup));
    // The account is needed for types 2 and 3 and for a ticked collate box; a bill that has
    // neither kind of box leaves it open. The parent widget is switched, so everything placed
    // inside it follows.
    if (QWidget *acc = headerControl(QStringLiteral("RePayName")))
        acc->parentWidget()->setEnabled(on && (s == 2 || s == 3 || collate || (!m_settleGroup && !m_chkCollate)));
}

// Returns whether the user holds the right for the box. The click has already changed the box, so
// on a refusal the tick is flipped back. A database error counts as a refusal, after its own
// message.
bool TfrmRootOrderBill::settleRightOrUndo(QCheckBox *box, const QString &right)
{
    bool allowed = false;
    try {
        allowed = HasRight(connection(), session().strUserNo, ModuleNo(), right);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    if (!allowed) {
        ShowHintMsg(tr("对不起，你没有权限使用改功能!"), this);
        QSignalBlocker block(box);
        box->setChecked(!box->isChecked());
    }
    return allowed;
}

void TfrmRootOrderBill::settleBoxClicked(QCheckBox *box, int settle, const char *right)
{
    if (!settleRightOrUndo(box, QString::fromLatin1(right)))
        return;
    DataSet *m = dtsMain();
    const bool ticked = box->isChecked();
    {
        QSignalBlocker b1(m_chkStore), b2(m_chkPay), b3(m_chkPayNStore);
        // The boxes exclude one another, yet a ticked one can also be cleared, so that no settle
        // type is chosen at all.
        for (QCheckBox *other : {m_chkStore, m_chkPay, m_chkPayNStore})
            if (other != box)
                other->setChecked(false);
    }
    // Lasts to the end of the method. Otherwise emptying RePayName would start the account
    // look-up, and the flag would set the boxes again in the middle of the change.
    DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("SettleTypeFlag"), QStringLiteral("RePayName")});
    if (m->hasField(QStringLiteral("SettleTypeFlag")))
        m->setValue(QStringLiteral("SettleTypeFlag"), ticked ? settle : 0);
    // The prepayment box is emptied whenever the choice changes.
    if (m->hasField(QStringLiteral("PreAmount")))
        m->setValue(QStringLiteral("PreAmount"), QVariant());
    // Ticking the second box stores 2 and keeps the account; ticking the first stores 1 and
    // empties it. Unticking either stores 0 and empties it as well.
    const bool needsAccount = ticked && (settle == 2 || settle == 3);
    if (!needsAccount) {
        if (m->hasField(QStringLiteral("RePayType")))
            m->setValue(QStringLiteral("RePayType"), QVariant());
        if (m->hasField(QStringLiteral("RePayName")))
            m->setValue(QStringLiteral("RePayName"), QString());
    }
    binder()->refresh();
    // Called after the flag is written, because it reads SettleTypeFlag from the master to decide
    // which inputs are open.
    enableSettleControls(true);
}

void TfrmRootOrderBill::collateBoxClicked()
{
    // The save action tells whether the bill is being edited; outside of that, a click changes no
    // data.
    if (!action(QStringLiteral("bSave"))->isEnabled())
        return;
    if (!settleRightOrUndo(m_chkCollate, QStringLiteral("bCollate")))
        return;
    DataSet *m = dtsMain();
    const bool on = m_chkCollate->isChecked();
    DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("RePayName")});
    if (m->hasField(QStringLiteral("CollateType")))
        m->setValue(QStringLiteral("CollateType"), on ? 1 : 0);
    // Clearing the box removes the account type and name too, as they belong to the collated
    // payment; ticking it leaves them for the operator to fill in.
    if (!on) {
        if (m->hasField(QStringLiteral("RePayType")))
            m->setValue(QStringLiteral("RePayType"), QVariant());
        if (m->hasField(QStringLiteral("RePayName")))
            m->setValue(QStringLiteral("RePayName"), QString());
    }
    binder()->refresh();
    enableSettleControls(true);
}

bool TfrmRootOrderBill::SaveOrder(int flag, QString &error)
{
    // The cell still being typed ends its edit here; its goods text is
    // looked up without a dialog.
    m_saving = true;
    // The destructor clears the flag on each way out, a failed save or an exception included, so
    // later typing is not treated as part of a save.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_saving};
    commitTypedCell();
    return TfrmRootOrder::SaveOrder(flag, error);
}

void TfrmRootOrderBill::NewOrder()
{
    TfrmRootOrder::NewOrder();
    if (m_chkCollate) {
        QSignalBlocker block(m_chkCollate);
        m_chkCollate->setChecked(false);
        // Written after the base class has left the new master row in edit state, so that the
        // stored value agrees with the cleared box.
        if (dtsMain()->hasField(QStringLiteral("CollateType")))
            dtsMain()->setValue(QStringLiteral("CollateType"), 0);
    }
    showSettleType();
    enableSettleControls(true);
}

void TfrmRootOrderBill::EditOrder()
{
    TfrmRootOrder::EditOrder();
    // The base method returns early when no bill is loaded; without this test the settle controls
    // would open while the window is still browsing.
    if (mode() == bills::WindowMode::Edit)
        enableSettleControls(true);
}

void TfrmRootOrderBill::bCancelExecute()
{
    TfrmRootOrder::bCancelExecute();
    enableSettleControls(false);
}

// ---------------------------------------------------------------------------
// Import

QString TfrmRootOrderBill::askImportFileName()
{
    return QFileDialog::getOpenFileName(this, tr("导入"), QString(),
                                        tr("表格文件 (*.xlsx *.xls *.csv);;所有文件 (*)"));
}

void TfrmRootOrderBill::btAAClick()
{
    // An import replaces the lines of the bill being edited, so it is refused unless saving is
    // possible.
    if (!action(QStringLiteral("bSave"))->isEnabled()) {
        ShowHintMsg(tr("非编辑状态，不能导入！"), this);
        return;
    }
    const QString file = askImportFileName();
    // An empty name means the file dialog was cancelled; a typed name that does not exist is
    // dropped in the same way, without a message.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    importLines(file);
}

// Works in two stages: the sheet is read, planned and confirmed first, and only then are the old
// lines cleared. Each return in the first stage leaves the bill as it was.
void TfrmRootOrderBill::importLines(const QString &fileName)
{
    bills::SheetRows sheet;
    QString error;
    if (!bills::readSheet(fileName, sheet, &error)) {
        ShowErrorMsg(error, this);
        return;
    }
    bills::ImportPlan plan;
    try {
        // Problems come back in two ways: a database failure is thrown, while other faults fill
        // the error text, which is tested after the call.
        plan = bills::planImport(connection(), sheet, ModuleNo(), currentEdition() == Edition::English, &error);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    if (!error.isEmpty()) {
        ShowErrorMsg(error, this);
        return;
    }
    // Goods that are missing are created only with the goods module's add
    // right, and only when the operator says so; they are written with the
    // bill's save.
    bool mayAdd = false;
    try {
        mayAdd = HasRight(connection(), session().strUserNo, QStringLiteral("frmGoodsInfo"), QStringLiteral("bAdd"));
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return;
    }
    // Without the add right, a refusal text from the plan ends the whole import, so no question
    // about creating goods is put for it.
    if (!mayAdd) {
        const QString refused = bills::missingGoodsRefusal(plan);
        if (!refused.isEmpty()) {
            ShowErrorMsg(refused, this);
            return;
        }
    }
    QList<bills::ImportRow> accepted;
    for (bills::ImportRow &row : plan.rows) {
        // An empty goodsNo marks goods that are not on file. Answering no drops just this row,
        // whereas agreeing to create goods that have no name ends the whole import.
        if (row.goodsNo.isEmpty()) {
            MessageRequest r;
            r.icon = MessageIcon::Question;
            r.buttons = MessageButtons::YesNo;
            r.title = tr("提示");
            r.text = row.goodsCode + tr("不存在，是否需要自动添加？");
            r.parent = this;
            if (showMessage(r) != MessageResult::Yes)
                continue;
            if (row.goodsName.isEmpty()) {
                ShowErrorMsg(tr("新增商品需要“商品名称”列！"), this);
                return;
            }
        }
        accepted << row;
    }
    // The new lines are built aside and replace the old ones only now.
    DataSet *d = dtsDetail();
    // Held to the end of the method, so the controls do not follow each append and post while the
    // lines are being rebuilt.
    DataSet::ControlsDisabler quiet(*d);
    ClearDataSet(*d);
    intSeria = 0;
    for (const bills::ImportRow &row : accepted) {
        d->append();
        if (row.goodsNo.isEmpty()) {
            // A goods to create: the line carries it until the save.
            DataSet::ChangeHandlerSuspender still(*d);
            d->setValue(QStringLiteral("GoodsCode"), row.goodsCode);
            d->setValue(QStringLiteral("GoodsName"), row.goodsName);
            if (d->hasField(QStringLiteral("BaseUnit")))
                d->setValue(QStringLiteral("BaseUnit"), row.baseUnit);
            if (d->hasField(QStringLiteral("Model")))
                d->setValue(QStringLiteral("Model"), row.model);
            // The key is made from the goods code and stands in for the missing number until the
            // save creates the goods.
            d->setValue(QStringLiteral("GoodsNo"), bills::pendingGoodsKey(row.goodsCode));
        } else {
            FillGoodsLine(row.goodsNo, QString());
        }
        // Runs after the goods columns are filled, in both branches, since the values of the sheet
        // are laid over the line. The callback lets CalcLine work out the amounts that depend on a
        // changed field.
        bills::applyImportValues(*d, row, ModuleNo(), [this](const QString &field) { CalcLine(field, {}); });
        d->post();
    }
    rememberLineGoods(-1);
    padLines();
    // Rebuilt from the accepted rows, so goods left from an earlier import whose lines are now
    // gone are not created by the next save.
    m_pendingGoods.clear();
    for (const bills::ImportRow &row : accepted)
        if (row.goodsNo.isEmpty())
            m_pendingGoods << bills::NewGoods{row.goodsCode, row.goodsName, row.baseUnit, row.model};
}

} // namespace tolvex
