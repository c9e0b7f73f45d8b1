/*
 * Provides the windows for payments, receipts, expenses, income and bank transfers, plus the
 * picker that chooses open bills to settle. Shared behaviour sits in base classes: one for
 * payments and receipts, steered by the trade side, and one for bills whose lines name an expense
 * or income item. The concrete windows mostly just supply a descriptor. Opening a bill fills the
 * type selectors from the header row, user choices are written back to that row, and change
 * handlers on the lines look up items or accounts and write the result into the current line.
 */
#include "bills/ui/MoneyWindows.h"

#include "bills/engine/BillValues.h"
#include "bills/money/Collation.h"
#include "bills/money/ExpenseRules.h"
#include "bills/money/MoneyBills.h"
#include "bills/money/PaymentRules.h"
#include "bills/posting/LineArithmetic.h"
#include "bills/trade/TradeSide.h"
#include "bills/ui/BillPickers.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "masterdata/SelectBaseNOrder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvex {

namespace {

// Holds the replaceable picker step for the whole process. An empty step means that the real
// dialog is used.
CollationPickStep &collationStep()
{
    static CollationPickStep step;
    return step;
}

// The result of exec() need not be tested: the dialog fills its picks only right before it
// accepts, so a cancelled one hands back none.
QList<QVariantMap> runCollationPicker(const bills::TradeSide &side, const QString &partyNo, QWidget *parent)
{
    if (collationStep())
        return collationStep()(side, partyNo, parent);
    TfrmSelectPayDetail dialog(side, partyNo, parent);
    dialog.exec();
    return dialog.picked();
}

} // namespace

// Returns the step that was installed before, so the caller can put it back afterwards.
CollationPickStep setCollationPickStep(CollationPickStep step)
{
    CollationPickStep previous = collationStep();
    collationStep() = std::move(step);
    return previous;
}

// ---------------------------------------------------------------------------

TfrmSelectPayDetail::TfrmSelectPayDetail(const bills::TradeSide &side, const QString &partyNo, QWidget *parent)
    : TfrmRootSui(parent, Qt::Dialog), m_side(side), m_partyNo(partyNo)
{
    // The same dialog serves both directions; the side chooses the object name, texts and stored
    // query. The object name differs as well, so the two uses can be told apart.
    setObjectName(side.sales ? QStringLiteral("frmSelectReciveDetail") : QStringLiteral("frmSelectPayDetail"));
    setWindowTitle(side.sales ? tr("收款选择销售单") : tr("付款选择进货单"));
    setModal(true);
    // The query name has to be set before the column menu is attached further down, since the menu
    // is given this name. IniForm uses it again to fetch the SQL and set up the grid.
    setMDataSQL(side.sales ? QStringLiteral("SQLSelectReciveDetail") : QStringLiteral("SQLSelectPayDetail"));
    resize(820, 480);

    m_main = new DataSet(this);
    m_main->setObjectName(QStringLiteral("dtsMain"));
    m_model = new DataSetModel(m_main, this);
    m_model->setReadOnly(true);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("开始日期"), this));
    m_begin = newPickerDateEdit(this, "dbtBeginDate");
    top->addWidget(m_begin);
    top->addWidget(new QLabel(tr("结束日期"), this));
    m_end = newPickerDateEdit(this, "dbtEndDate");
    top->addWidget(m_end);
    top->addWidget(new QLabel(tr("模糊单号"), this));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("edtOrderNo"));
    top->addWidget(m_number);
    auto *find = new QPushButton(side.sales ? tr("查找") : tr("查询"), this);
    find->setObjectName(QStringLiteral("btQuery"));
    find->setAutoDefault(false);
    top->addWidget(find);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgMain"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    // Several bills can be marked with Ctrl or Shift and taken over in one go.
    m_grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AddGridColumnsMenu(m_grid, MDataSQL(), side.sales ? tr("修改模块列设置") : tr("修改模块列"));

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // Buttons appear in the order of these calls, because each call appends to the bottom row.
    // Switching off auto-default keeps Enter in the number box from pressing one of them.
    auto button = [this, bottom](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    auto *advanced = button("suiButton3", tr("高级查询"));
    // The print button is created but kept hidden, and nothing is connected to it.
    button("suiButton4", tr("打印"))->setVisible(false);
    auto *exportList = button("suiButton5", tr("导出"));
    auto *select = button("btSelect", tr("选择"));
    auto *quit = button("suiButton6", tr("退出"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(find, &QPushButton::clicked, this, &TfrmSelectPayDetail::btQueryClick);
    connect(select, &QPushButton::clicked, this, &TfrmSelectPayDetail::btSelectClick);
    connect(advanced, &QPushButton::clicked, this, &TfrmSelectPayDetail::suiButton3Click);
    connect(exportList, &QPushButton::clicked, this, &TfrmSelectPayDetail::suiButton5Click);
    connect(quit, &QPushButton::clicked, this, [this] { reject(); });
    // The row passed by the signal is ignored; btSelectClick works from the grid's selection.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { btSelectClick(); });
}

void TfrmSelectPayDetail::IniOperatorRight() { OpNoViewRight = 0; }

// Opens the list for the last 15 days up to today, so on the 20th it starts at the 5th. Without a
// stored query the method stops before setting dates or opening anything, and m_listSql stays
// empty.
void TfrmSelectPayDetail::IniForm()
{
    m_listSql = GetModuleSQL(connection(), MDataSQL());
    if (m_listSql.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    m_begin->setDate(today.addDays(-15));
    m_end->setDate(today);
    openList(bills::openBillsQuery(m_listSql, m_side, m_partyNo, m_begin->date(), m_end->date(), QString(),
                                   connection().dialect()));
    initDbGrid(m_grid, MDataSQL());
}

// Runs a prepared query and goes to its first row. Every standard exception ends in the same
// message, whatever its cause, so the text shown does not prove a syntax error.
void TfrmSelectPayDetail::openList(const bills::PickerQuery &q)
{
    try {
        m_main->open(connection(), q.sql, q.params);
        m_main->first();
    } catch (const std::exception &) {
        ShowErrorMsg(tr("SQL语句存在语法错误！"), this);
    }
}

void TfrmSelectPayDetail::btQueryClick()
{
    // A period box can be empty, which reads as an invalid date. That is the state after an
    // advanced filter, so both dates must be entered again before a normal search runs.
    const QDate begin = pickerDate(m_begin);
    const QDate end = pickerDate(m_end);
    if (!begin.isValid() || !end.isValid()) {
        ShowHintMsg(tr("请选择开始日期和结束日期！"), this);
        return;
    }
    openList(bills::openBillsQuery(m_listSql, m_side, m_partyNo, begin, end, m_number->text(), connection().dialect()));
}

// Lists by a free filter in place of period and number. The boxes are emptied so that they do not
// show limits the list no longer follows; the party still applies. A cancelled or empty filter
// changes neither the boxes nor the list.
void TfrmSelectPayDetail::suiButton3Click()
{
    if (m_listSql.isEmpty())
        return;
    QueryCondition filter;
    if (!GetQueryCondition(filter) || filter.isEmpty())
        return;
    clearPickerDate(m_begin);
    clearPickerDate(m_end);
    m_number->clear();
    openList(bills::openBillsFilterQuery(m_listSql, m_side, m_partyNo, filter));
}

QString TfrmSelectPayDetail::askExportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("导出"), QString(), tr("Excel 文件 (*.xlsx)"));
}

void TfrmSelectPayDetail::suiButton5Click() { exportPickerGrid(*m_grid, askExportFileName(), this); }

// Collects the marked bills as one map per row, keyed by field name, and closes the dialog.
// Clearing first keeps picks from an earlier call out of the result. With no open list or no rows
// the dialog simply stays open.
void TfrmSelectPayDetail::btSelectClick()
{
    m_picked.clear();
    if (!m_main->isActive() || m_main->isEmpty())
        return;
    QList<int> rows;
    // Grid rows are translated to dataset rows, because the view may show them in a different
    // order.
    for (const QModelIndex &i : m_grid->view()->selectionModel()->selectedRows())
        rows << m_grid->sourceRow(i.row());
    // With nothing marked, the current row counts as the choice.
    if (rows.isEmpty() && m_grid->currentSourceRow() >= 0)
        rows << m_grid->currentSourceRow();
    // The picks follow the dataset order, not the order of clicking: rows marked as 7, 2, 5 are
    // returned as 2, 5, 7.
    std::sort(rows.begin(), rows.end());
    const QStringList names = m_main->fieldNames();
    for (int row : rows) {
        QVariantMap m;
        for (int f = 0; f < names.size(); ++f)
            m.insert(names.at(f), m_main->valueAt(row, f));
        m_picked << m;
    }
    accept();
}

// ---------------------------------------------------------------------------

TfrmMoneyBill::TfrmMoneyBill(const bills::BillDescriptor &desc, const bills::TradeSide &side, QWidget *parent)
    : TfrmRootOrderBill(desc, parent), m_side(side)
{
    // Adds one more row below the header that the base class has built, with the type selector and
    // the two buttons.
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(side.sales ? tr("收款类型") : tr("付款类型"), pnlMain()), row, 0);
    m_kind = new QComboBox(pnlMain());
    m_kind->setObjectName(QStringLiteral("suicmbPayType"));
    // The entry order is tied to the stored value: PayType is the index plus one, so the third
    // entry is stored as 3. Entries must not be reordered, and both lists need the same meaning at
    // each position.
    if (side.sales)
        m_kind->addItems({tr("应收款"), tr("预收款"), tr("预收冲应收"), tr("应收转预收"), tr("直接收款")});
    else
        m_kind->addItems({tr("应付款"), tr("预付款"), tr("预付冲应付"), tr("应付转预付"), tr("直接付款")});
    m_kind->setCurrentIndex(-1);
    m_kind->setEnabled(false);
    grid->addWidget(m_kind, row, 1);
    m_autoPay = new QPushButton(side.sales ? tr("自动收款") : tr("自动付款"), pnlMain());
    m_autoPay->setObjectName(QStringLiteral("spbtAutoPay"));
    m_autoPay->setAutoDefault(false);
    grid->addWidget(m_autoPay, row, 2);
    m_pick = new QPushButton(tr("选  单"), pnlMain());
    m_pick->setObjectName(QStringLiteral("btBB"));
    m_pick->setAutoDefault(false);
    grid->addWidget(m_pick, row, 3);
    // The activated signal comes only from a choice by the user. Setting the index in code
    // therefore does not write to the bill, which lets dtsMainAfterOpen show a stored type without
    // changing it.
    connect(m_kind, &QComboBox::activated, this, &TfrmMoneyBill::suicmbPayTypeChange);
    connect(m_autoPay, &QPushButton::clicked, this, &TfrmMoneyBill::spbtAutoPayClick);
    connect(m_pick, &QPushButton::clicked, this, &TfrmMoneyBill::btBBClick);
}

bool TfrmMoneyBill::editing() const { return mode() != bills::WindowMode::Browse; }

// Shows the type of the bill just opened. PayType 3 selects index 2; an empty bill or a value
// outside 1 to 5 leaves the selector blank. It can be changed only while the bill is being
// entered.
void TfrmMoneyBill::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (!m_kind)
        return;
    const DataSet *m = dtsMain();
    const int kind = m->isEmpty() ? 0 : m->value(QStringLiteral("PayType")).toInt();
    m_kind->setCurrentIndex(kind >= 1 && kind <= 5 ? kind - 1 : -1);
    m_kind->setEnabled(editing());
}

// Starts with the first type. Setting the index raises no activated signal, so the change method
// is called directly to write PayType 1 and adapt the account and the lines.
void TfrmMoneyBill::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    m_kind->setEnabled(true);
    m_kind->setCurrentIndex(0);
    suicmbPayTypeChange(0);
}

void TfrmMoneyBill::EditOrder()
{
    // The base may leave the window in browse mode, so the selector is released only if editing
    // really began.
    TfrmRootOrderBill::EditOrder();
    if (editing())
        m_kind->setEnabled(true);
}

// Recalculates the settlement of a line when its collated or adjusted amount changes. The field
// name is captured by value because the loop variable is gone by the time a handler runs.
void TfrmMoneyBill::BindDetailEvents()
{
    DataSet *d = dtsDetail();
    for (const QString &f : {QStringLiteral("NowCollated"), QStringLiteral("Adjust")}) {
        if (!d->hasField(f))
            continue;
        d->onFieldChange(f, [this, f](DataField) {
            DataSetLine line(*dtsDetail());
            CalcCollate(line, f);
        });
    }
}

// Applies a chosen type to the whole bill: stores it, allows or clears the account, and removes
// the lines if the type has none. Outside entry it does nothing.
void TfrmMoneyBill::suicmbPayTypeChange(int index)
{
    if (!editing())
        return;
    DataSet *m = dtsMain();
    const int kind = index + 1;
    if (!m->isEmpty())
        m->setValue(QStringLiteral("PayType"), kind);
    const bool money = bills::payKindMovesMoney(kind);
    if (QWidget *account = headerControl(QStringLiteral("RePayName")))
        account->setEnabled(money);
    // A type that moves no money must not keep an account from an earlier choice, so the account
    // key, its name and the bank number are emptied together.
    if (!money && !m->isEmpty()) {
        for (const char *c : {"RePayType", "RePayName", "BankNo"})
            if (m->hasField(QString::fromLatin1(c)))
                m->setValue(QString::fromLatin1(c), QVariant());
    }
    if (!bills::payKindHasLines(kind)) {
        DataSet *d = dtsDetail();
        DataSet::ControlsDisabler quiet(*d);
        // The filter is lifted first, so that rows it hides are deleted too. The line counter then
        // starts again from zero.
        d->setFiltered(false);
        while (!d->isEmpty()) {
            d->first();
            d->deleteRow();
        }
        intSeria = 0;
    }
    binder()->refresh();
}

// Lets the user pick open bills of the chosen party and appends them as lines. With a blank
// selector the kind is 0. The party is required because it decides which bills the picker lists.
void TfrmMoneyBill::btBBClick()
{
    const int kind = m_kind->currentIndex() + 1;
    if (m_side.sales) {
        // The receipt answers only while it is entered, and tells a kind
        // without lines.
        if (kind == bills::PayAdvance || !editing())
            return;
        if (!bills::payKindHasLines(kind)) {
            ShowHintMsg(tr("非应收款不能选单！"), this);
            return;
        }
    } else {
        // The payment ignores kinds without lines and tells a bill that is
        // not being entered.
        if (!bills::payKindHasLines(kind))
            return;
        if (!editing()) {
            ShowErrorMsg(tr("单据不是在编辑状态，不能选择单！"), this);
            return;
        }
    }
    DataSet *m = dtsMain();
    const QString party = m->isEmpty() ? QString() : m->value(m_side.partyColumn).toString();
    if (party.isEmpty()) {
        ShowHintMsg(m_side.sales ? tr("请选择客户！") : tr("请选择供应商！"), this);
        return;
    }
    const QList<QVariantMap> picked = runCollationPicker(m_side, party, this);
    QStringList already;
    {
        DataSet *d = dtsDetail();
        DataSet::ControlsDisabler quiet(*d);
        d->setFiltered(false);
        // Removes the lines without a bill number, so that the picked bills follow directly after
        // the filled ones. Going from the last row to the first keeps the indexes still to be
        // visited valid after each deletion.
        for (int r = d->recordCount() - 1; r >= 0; --r) {
            if (d->valueAt(r, d->fieldIndex(QStringLiteral("PayOrderNo"))).toString().isEmpty()) {
                d->moveToRow(r);
                d->deleteRow();
            }
        }
        // Numbering continues from the highest serial number left after the blank lines are gone,
        // so appended bills do not reuse a number.
        intSeria = int(GetDataSetMaxInt(*d, QStringLiteral("SerialNo")));
        already = bills::appendPaidBills(*d, picked, intSeria);
        // Blank lines are added again only after the picks, which leaves room for further entry
        // below them.
        AppendBlankRows(*d, 20);
        d->first();
    }
    binder()->refresh();
    // Bills that were already on the lines are reported only now, after the block has ended and
    // the controls are enabled again; a message box inside it would appear over a frozen grid.
    for (const QString &no : already)
        ShowHintMsg(tr("单据《") + no + tr("》已选过！"), this);
}

// Spreads the header amount over the bill's lines. It does nothing for an advance or outside
// entry, and a zero amount is refused with the focus moved to the amount box.
void TfrmMoneyBill::spbtAutoPayClick()
{
    const int kind = m_kind->currentIndex() + 1;
    if (kind == bills::PayAdvance || !editing())
        return;
    DataSet *m = dtsMain();
    m->checkBrowseMode();
    const Decimal amount = m->isEmpty() ? Decimal() : bills::amountOf(m->value(QStringLiteral("Amount")));
    if (amount.isZero()) {
        ShowErrorMsg(m_side.sales ? tr("请输入收款金额") : tr("请输入付款金额"), this);
        if (QWidget *w = headerControl(QStringLiteral("Amount")))
            w->setFocus();
        return;
    }
    bills::spreadPayment(*dtsDetail(), amount);
    binder()->refresh();
}

// ---------------------------------------------------------------------------

TfrmJHPay::TfrmJHPay(QWidget *parent) : TfrmMoneyBill(bills::jhPayDescriptor(), bills::TradeSide::purchase(), parent) {}

TfrmXSPay::TfrmXSPay(QWidget *parent) : TfrmMoneyBill(bills::xsPayDescriptor(), bills::TradeSide::sale(), parent) {}

// ---------------------------------------------------------------------------

TfrmItemLinesBill::TfrmItemLinesBill(const bills::BillDescriptor &desc, bool incomeItems, QWidget *parent)
    : TfrmRootOrderBill(desc, parent), m_income(incomeItems)
{
}

void TfrmItemLinesBill::BindDetailEvents()
{
    DataSet *d = dtsDetail();
    // The item of a line is found by its name (an empty name opens the item
    // dialog with every item) or by its code; nothing chosen leaves the line
    // with the item it had.
    for (const char *column : {"ExpenseName", "ExpenseCode"}) {
        const QString field = QString::fromLatin1(column);
        if (!d->hasField(field))
            continue;
        // findLineItem writes the very columns these handlers watch, so the flag stops its own
        // writes from starting another search.
        d->onFieldChange(field, [this, field](DataField changed) {
            if (!m_finding)
                findLineItem(field, changed.asString().trimmed());
        });
    }
}

// Finds the item for a typed name or code and writes number, code and name to the current line
// together, so the three always describe one item. It needs an open entry and a current row.
void TfrmItemLinesBill::findLineItem(const QString &field, const QString &text)
{
    DataSet *lines = dtsDetail();
    if (mode() == bills::WindowMode::Browse || lines->row() < 0)
        return;
    m_finding = true;
    // Clears the flag on every way out, including an exception; if it stayed set, later entries on
    // the lines would no longer be looked up.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_finding};
    // The item dialog offers income items to the income bill.
    session().blnIncomeType = m_income;
    DataSet found;
    bool ok = false;
    try {
        ok = FindOrSelect(connection(), LookupKind::Expense, field, text, QString(), found) && !found.isEmpty();
        // With nothing found or chosen, the item the line had before is loaded by its number.
        // Writing it back below replaces the mistyped name or code with the old one.
        if (!ok && lines->hasField(QStringLiteral("ExpenseNo")))
            OpenLookupRow(connection(), LookupKind::Expense, lines->value(QStringLiteral("ExpenseNo")).toString(), found);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    returnFocus();
    // If neither the search nor the old number gave a row, for example on a new line, all three
    // columns are emptied.
    const bool any = found.isActive() && !found.isEmpty();
    for (const char *c : {"ExpenseNo", "ExpenseCode", "ExpenseName"}) {
        const QString column = QString::fromLatin1(c);
        if (lines->hasField(column))
            lines->setValue(column, any ? found.value(column) : QVariant());
    }
}

// ---------------------------------------------------------------------------

TfrmExpenseBill::TfrmExpenseBill(const bills::BillDescriptor &desc, QWidget *parent) : TfrmItemLinesBill(desc, false, parent)
{
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("费用类型"), pnlMain()), row, 2);
    m_type = new QComboBox(pnlMain());
    m_type->setObjectName(QStringLiteral("suidbExpenseType"));
    m_type->addItems({tr("对方垫付"), tr("我方垫付"), tr("自营费用")});
    m_type->setCurrentIndex(-1);
    m_type->setEnabled(false);
    grid->addWidget(m_type, row, 3);
    // The type is stored as text, index plus one, so the second entry becomes "2". A choice made
    // outside entry is not written.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        DataSet *m = dtsMain();
        if (m->isEmpty() || mode() == bills::WindowMode::Browse)
            return;
        m->setValue(QStringLiteral("ExpenseType"), QString::number(index + 1));
    });
}

void TfrmExpenseBill::dtsMainAfterOpen()
{
    TfrmItemLinesBill::dtsMainAfterOpen();
    if (!m_type)
        return;
    const DataSet *m = dtsMain();
    // The stored text is trimmed before conversion, so "2 " still selects the second entry. Text
    // that is no number converts to 0 and leaves the selector blank.
    const int kind = m->isEmpty() ? 0 : m->value(QStringLiteral("ExpenseType")).toString().trimmed().toInt();
    m_type->setCurrentIndex(kind >= 1 && kind <= 3 ? kind - 1 : -1);
    m_type->setEnabled(mode() != bills::WindowMode::Browse);
}

void TfrmExpenseBill::NewOrder()
{
    TfrmItemLinesBill::NewOrder();
    m_type->setEnabled(true);
    m_type->setCurrentIndex(0);
    DataSet *m = dtsMain();
    if (!m->isEmpty()) {
        // Written here explicitly, since setting the index in code does not raise activated. The
        // constant has to match the first entry of the selector.
        m->setValue(QStringLiteral("ExpenseType"), QString::number(bills::ExpensePartnerPaid));
        m->setValue(QStringLiteral("CollateType"), 0);
    }
    binder()->refresh();
}

void TfrmExpenseBill::EditOrder()
{
    TfrmItemLinesBill::EditOrder();
    if (mode() != bills::WindowMode::Browse)
        m_type->setEnabled(true);
}

TfrmJHExpense::TfrmJHExpense(QWidget *parent) : TfrmExpenseBill(bills::jhExpenseDescriptor(), parent) {}

TfrmXSExpense::TfrmXSExpense(QWidget *parent) : TfrmExpenseBill(bills::xsExpenseDescriptor(), parent) {}

// ---------------------------------------------------------------------------

TfrmCWBill::TfrmCWBill(const bills::BillDescriptor &desc, QWidget *parent)
    : TfrmItemLinesBill(desc, desc.masterTable == QLatin1String("CWInCome"), parent),
      m_bank(desc.masterTable == QLatin1String("CWBank"))
{
}

// Only the bank transfer has accounts on its lines; the other bills keep the item lookup of the
// base class.
void TfrmCWBill::BindDetailEvents()
{
    if (!m_bank) {
        TfrmItemLinesBill::BindDetailEvents();
        return;
    }
    // Each account of a line is found by its name; the same account on both
    // sides is refused.
    DataSet *d = dtsDetail();
    for (const QString &name : {QStringLiteral("OutRePayName"), QStringLiteral("InRePayName")}) {
        if (!d->hasField(name))
            continue;
        d->onFieldChange(name, [this, name](DataField field) {
            // Typed text searches without forcing the dialog: the last argument is false, so
            // clearing the name empties the account instead of opening a choice.
            if (!m_finding)
                findLineAccount(name, field.asString().trimmed(), false);
        });
    }
}

// Opens the account choice for a name cell of a transfer and reports whether the cell was handled.
// Other bills and columns go to the base class. The column name is compared without regard to case
// and then passed on in its fixed spelling.
bool TfrmCWBill::lineCellLookup(const QString &field)
{
    const bool account = field.compare(QLatin1String("OutRePayName"), Qt::CaseInsensitive) == 0
                         || field.compare(QLatin1String("InRePayName"), Qt::CaseInsensitive) == 0;
    if (!m_bank || !account)
        return TfrmItemLinesBill::lineCellLookup(field);
    DataSet *lines = dtsDetail();
    if (mode() == bills::WindowMode::Browse || lines->row() < 0 || !lines->hasField(field))
        return false;
    findLineAccount(field.compare(QLatin1String("OutRePayName"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OutRePayName")
                                                                                            : QStringLiteral("InRePayName"),
                    QString(), true);
    return true;
}

// Sets one account of a transfer line, key and name together. The key of the opposite side is read
// only for comparison. Unlike the item lookup, a search without a result empties the account
// instead of restoring the old one.
void TfrmCWBill::findLineAccount(const QString &nameColumn, const QString &text, bool pick)
{
    const bool out = nameColumn.compare(QLatin1String("OutRePayName"), Qt::CaseInsensitive) == 0;
    const QString key = out ? QStringLiteral("OutRePayType") : QStringLiteral("InRePayType");
    const QString otherKey = out ? QStringLiteral("InRePayType") : QStringLiteral("OutRePayType");
    DataSet *lines = dtsDetail();
    m_finding = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_finding};
    DataSet found;
    bool ok = false;
    try {
        // The search runs for a requested choice or for typed text; an empty entry skips it and
        // falls through to the clearing below.
        ok = (pick || !text.isEmpty())
             && FindOrSelect(connection(), LookupKind::RePay, QStringLiteral("AccSubjectName"), text, QString(), found)
             && !found.isEmpty();
    } catch (const DbError &e) {
        // After a database error the line is left as it stands, since no result is known that
        // could replace or clear it.
        ShowErrorMsg(e.reason(), this);
        return;
    }
    if (pick)
        returnFocus();
    // If the incoming side already holds account 1001, choosing 1001 for the outgoing side shows
    // the hint and leaves the outgoing key and name empty; the incoming side is not touched.
    if (ok && found.value(QStringLiteral("AccSubjectNo")).toString() == lines->value(otherKey).toString()) {
        ok = false;
        ShowHintMsg(tr("转出帐户与转入帐户不能相同！"), this);
    }
    lines->setValue(key, ok ? found.value(QStringLiteral("AccSubjectNo")) : QVariant());
    lines->setValue(nameColumn, ok ? found.value(QStringLiteral("AccSubjectName")) : QVariant());
}

TfrmCWExpense::TfrmCWExpense(QWidget *parent) : TfrmCWBill(bills::cwExpenseDescriptor(), parent) {}

TfrmCWIncome::TfrmCWIncome(QWidget *parent) : TfrmCWBill(bills::cwIncomeDescriptor(), parent) {}

TfrmCWBank::TfrmCWBank(QWidget *parent) : TfrmCWBill(bills::cwBankDescriptor(), parent) {}

// Registers the bill kinds first and then each window under its class name. Only the concrete
// windows are registered; the shared bases and the bill picker are created directly by code.
void registerMoneyWindows()
{
    bills::registerMoneyBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmJHPay>(QStringLiteral("TfrmJHPay"));
    r.registerWindow<TfrmXSPay>(QStringLiteral("TfrmXSPay"));
    r.registerWindow<TfrmJHExpense>(QStringLiteral("TfrmJHExpense"));
    r.registerWindow<TfrmXSExpense>(QStringLiteral("TfrmXSExpense"));
    r.registerWindow<TfrmCWExpense>(QStringLiteral("TfrmCWExpense"));
    r.registerWindow<TfrmCWIncome>(QStringLiteral("TfrmCWIncome"));
    r.registerWindow<TfrmCWBank>(QStringLiteral("TfrmCWBank"));
}

} // namespace tolvex
