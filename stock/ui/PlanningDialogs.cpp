/*
 * Provides a tick list and the two dialogs built on it, one turning sales-order lines into
 * production plans and one recording an MRP run. Both load their rows in IniForm, let the user
 * tick some, copy the ticked rows into plain request structures and pass those to a stock
 * function. The tick is the btSelect field of the row itself, so grid, double click and collecting
 * loop share one state. At the end the planning windows, including those of MrpDialogs.h, are
 * entered in the window registry.
 */
#include "stock/ui/PlanningDialogs.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillRules.h"
#include "bills/ui/BillPickers.h"
#include "database/procedures/ProductionProcedures.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/ui/Messages.h"
#include "stock/planning/PlanFromOrders.h"
#include "stock/ui/PlanningWidgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvex {

// The data set, model and grid are created with the owner, but the helper itself belongs to the
// dialog, which deletes it. The double-click handler holds this, so the helper has to live as long
// as its grid can send clicks.
PlanningPickGrid::PlanningPickGrid(QWidget *owner, const QList<GridColumn> &columns)
{
    m_rows = new DataSet(owner);
    m_model = new DataSetModel(m_rows, owner);
    m_grid = new DataGrid(owner);
    m_grid->setObjectName(QStringLiteral("dbgMain"));
    m_grid->setModel(m_model);
    m_grid->setColumns(columns);
    QObject::connect(m_grid, &DataGrid::rowDoubleClicked, owner, [this](int row) { toggle(row); });
}

// Just the value 1 counts as ticked; null converts to 0 and so reads as unticked. The row is not
// checked here, so callers pass one from 0 to recordCount() - 1.
bool PlanningPickGrid::ticked(int row) const
{
    return m_rows->valueAt(row, m_rows->fieldIndex(QStringLiteral("btSelect"))).toInt() == 1;
}

void PlanningPickGrid::toggle(int row)
{
    // Rows outside the list, such as -1, are ignored before ticked() reads them.
    if (row < 0 || row >= m_rows->recordCount())
        return;
    const bool now = !ticked(row);
    // setValue writes to the current row, so the row has to be made current first. It stays
    // current afterwards.
    m_rows->moveToRow(row);
    m_rows->setValue(QStringLiteral("btSelect"), now ? 1 : 0);
    m_rows->post();
}

// Writes the given state to each row instead of inverting it, so calling it twice changes nothing
// more. The current row travels along with the loop.
void PlanningPickGrid::tickAll(bool ticked)
{
    for (int r = 0; r < m_rows->recordCount(); ++r) {
        m_rows->moveToRow(r);
        m_rows->setValue(QStringLiteral("btSelect"), ticked ? 1 : 0);
        m_rows->post();
    }
    // Returns from the last row to the top; an empty list has no first row to go to.
    if (m_rows->recordCount() > 0)
        m_rows->first();
}

// ---- TfrmAutoCreatePlan ---------------------------------------------------

TfrmAutoCreatePlan::TfrmAutoCreatePlan(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmAutoCreatePlan"));
    setWindowTitle(tr("销售订单转生产主计划单"));
    resize(900, 520);
    auto *layout = new QVBoxLayout(this);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(tr("送货日期"), this));
    // Either date may be emptied; the query then asks for it.
    m_begin = newPickerDateEdit(this, "dtpBeginDate");
    filter->addWidget(m_begin);
    filter->addWidget(new QLabel(tr("至"), this));
    m_end = newPickerDateEdit(this, "dtpEndDate");
    filter->addWidget(m_end);
    filter->addWidget(new QLabel(tr("单据编号"), this));
    m_orderNo = new QLineEdit(this);
    filter->addWidget(m_orderNo);
    filter->addWidget(new QLabel(tr("商品编号"), this));
    m_goodsCode = new QLineEdit(this);
    filter->addWidget(m_goodsCode);
    QPushButton *query = planningButton(this, tr("查询"), "btnQuery", filter);
    layout->addLayout(filter);
    // The two added columns can be edited, unlike the order's own data: they hold the quantity to
    // produce and the finish date that btnCreateClick reads back from the grid.
    m_lines = new PlanningPickGrid(this, salesLineColumns() + QList<GridColumn>{planningColumn("PQuantity", tr("计划生产数"), false),
                                                                                 planningColumn("FinishDate", tr("完工日期"), false)});
    layout->addWidget(m_lines->grid(), 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *create = planningButton(this, tr("转成主生产计划单"), "btnCreate", buttons);
    QPushButton *cancel = planningButton(this, tr("取 消"), "btnCancel", buttons);
    layout->addLayout(buttons);
    connect(query, &QPushButton::clicked, this, &TfrmAutoCreatePlan::btnQueryClick);
    connect(create, &QPushButton::clicked, this, &TfrmAutoCreatePlan::btnCreateClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAutoCreatePlan::~TfrmAutoCreatePlan()
{
    // The pick grid has no Qt parent, so it is freed here.
    delete m_lines;
}

void TfrmAutoCreatePlan::IniForm()
{
    TfrmRootDialog::IniForm();
    try {
        // The default range starts at the date of the database server, not of this machine, and
        // ends 360 days later. runQuery is called directly, as both dates have just been set and
        // this catch covers its failures.
        const QDate today = GetServerTime(connection()).date();
        m_begin->setDate(today);
        m_end->setDate(today.addDays(360));
        runQuery();
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// Loads the list for the current filters. It lets exceptions through, so each caller has it inside
// a try block.
void TfrmAutoCreatePlan::runQuery()
{
    P_AutoCreatePlan(connection(), pickerDate(m_begin), pickerDate(m_end), m_orderNo->text().trimmed(), m_goodsCode->text().trimmed(),
                     m_lines->rows());
}

void TfrmAutoCreatePlan::btnQueryClick()
{
    // An emptied picker gives an invalid date. Both ends are needed, so the query stops here and
    // the old list stays.
    if (!pickerDate(m_begin).isValid() || !pickerDate(m_end).isValid()) {
        ShowHintMsg(tr("请选择送货日期！"), this);
        return;
    }
    try {
        runQuery();
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// Makes one request for each ticked row and sends them in a single call. With rows but no tick,
// the call still goes out with an empty list, and the message is worded from its result.
void TfrmAutoCreatePlan::btnCreateClick()
{
    DataSet &rows = m_lines->rows();
    if (rows.recordCount() == 0)
        return;
    // The planned quantity or finish date may still be in edit; this ends the edit before the
    // values are read.
    rows.checkBrowseMode();
    QList<stock::PlanRequest> requests;
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (!m_lines->ticked(r))
            continue;
        // Reads a field of row r by name without moving the current row.
        const auto v = [&](const char *f) { return rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(f))); };
        stock::PlanRequest p;
        p.orderNo = v("OrderNo").toString();
        p.serialNo = v("SerialNo").toInt();
        p.goodsNo = v("GoodsNo").toString();
        p.goodsName = v("GoodsName").toString();
        // The ordered quantity goes along with the quantity to plan, so the receiver has both.
        // With 100 ordered and 60 entered, orderQuantity is 100 and quantity is 60.
        p.orderQuantity = Decimal::fromVariant(v("Quantity"));
        p.quantity = Decimal::fromVariant(v("PQuantity"));
        // The cell can hold text or a date value, and text needs the program's own parser. The
        // time of day is dropped either way, and an empty variant gives an invalid date.
        const QVariant finish = v("FinishDate");
        p.finishDate = finish.typeId() == QMetaType::QString ? datavalue::parseDateTime(finish.toString()).date()
                                                              : finish.toDateTime().date();
        requests.append(p);
    }
    try {
        const stock::PlanFromOrdersResult result =
            stock::CreatePlansFromOrders(connection(), bills::BillEnv::fromSession(), requests);
        ShowHintMsg(stock::PlanFromOrdersMessage(result), this);
        // Reloads the list so that it reflects the plans just made. The result message has been
        // shown by then, so an error reported after it comes from this reload and not from the
        // creation.
        runQuery();
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// ---- TfrmMRPCalculate -----------------------------------------------------

TfrmMRPCalculate::TfrmMRPCalculate(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmMRPCalculate"));
    setWindowTitle(tr("MRP运算"));
    resize(860, 480);
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(new QLabel(tr("MRP运算单号："), this));
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("lblOrderNo"));
    head->addWidget(m_number);
    head->addStretch();
    // Kept as the run shows them; the run does not read them.
    head->addWidget(new QCheckBox(tr("考虑安全库存"), this));
    head->addWidget(new QCheckBox(tr("考虑损耗率"), this));
    layout->addLayout(head);
    // The tick is the one editable column; plan data is passed on as it was loaded.
    m_plans = new PlanningPickGrid(this, {planningColumn("btSelect", tr("选择"), false, 40),
                                          planningColumn("PlanDate", tr("计划日期")),
                                          planningColumn("FinishDate", tr("需求日期")),
                                          planningColumn("OrderNo", tr("单据编号"), true, 130),
                                          planningColumn("GoodsCode", tr("商品编号")),
                                          planningColumn("GoodsName", tr("商品名称"), true, 140),
                                          planningColumn("Model", tr("规格")),
                                          planningColumn("BaseUnit", tr("单位"), true, 50),
                                          planningColumn("Quantity", tr("数量"))});
    layout->addWidget(m_plans->grid(), 1);
    auto *buttons = new QHBoxLayout;
    QPushButton *all = planningButton(this, tr("全  选"), "btnAll", buttons);
    QPushButton *none = planningButton(this, tr("全 清"), "btnNone", buttons);
    buttons->addStretch();
    QPushButton *run = planningButton(this, tr("运  算"), "btnRun", buttons);
    QPushButton *cancel = planningButton(this, tr("取  消"), "btnCancel", buttons);
    layout->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { m_plans->tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_plans->tickAll(false); });
    connect(run, &QPushButton::clicked, this, &TfrmMRPCalculate::btnRunClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmMRPCalculate::~TfrmMRPCalculate()
{
    // Freed by hand for the same reason as in TfrmAutoCreatePlan.
    delete m_plans;
}

void TfrmMRPCalculate::IniForm()
{
    TfrmRootDialog::IniForm();
    try {
        P_MrpPlanORder(connection(), m_plans->rows());
        // A proposed number for display. btnRunClick replaces it with the number that RecordMrpRun
        // returns, so the two may differ. If loading the plans throws, no number is proposed.
        m_number->setText(bills::proposeBillNo(connection(), bills::BillEnv::fromSession(), QStringLiteral("MrpCal")));
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// Collects the ticked plans as btnCreateClick does. Success shows in the number label alone: the
// dialog stays open, and the list is not loaded again.
void TfrmMRPCalculate::btnRunClick()
{
    DataSet &rows = m_plans->rows();
    if (rows.recordCount() == 0)
        return;
    rows.checkBrowseMode();
    QList<stock::MrpRunLine> lines;
    for (int r = 0; r < rows.recordCount(); ++r) {
        if (!m_plans->ticked(r))
            continue;
        const auto v = [&](const char *f) { return rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(f))); };
        const QVariant finish = v("FinishDate");
        // Filled by position, so the values must follow the member order of MrpRunLine: order
        // number, goods number, quantity, finish date.
        lines.append({v("OrderNo").toString(), v("GoodsNo").toString(), Decimal::fromVariant(v("Quantity")),
                      finish.typeId() == QMetaType::QString ? datavalue::parseDateTime(finish.toString()).date()
                                                            : finish.toDateTime().date()});
    }
    try {
        m_number->setText(stock::RecordMrpRun(connection(), bills::BillEnv::fromSession(), lines));
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

} // namespace tolvex

#include "foundation/mainwindow/WindowRegistry.h"
#include "stock/ui/MrpDialogs.h"

namespace tolvex {

// Enters each dialog under its class name as text. The requirement query is also opened directly
// by the wizard; created without further settings, it keeps intIsZhenghe at 1 and waits for its
// button.
void registerPlanningWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmAutoCreatePlan>(QStringLiteral("TfrmAutoCreatePlan"));
    r.registerWindow<TfrmMRPCalculate>(QStringLiteral("TfrmMRPCalculate"));
    r.registerWindow<TfrmSCSOmrpBala>(QStringLiteral("TfrmSCSOmrpBala"));
    r.registerWindow<TfrmQrySCRequery>(QStringLiteral("TfrmQrySCRequery"));
}

} // namespace tolvex
