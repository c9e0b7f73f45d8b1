/*
 * Puts two dialogs in front of the stock planning functions: a three-page wizard that balances
 * sales-order lines, and a query of one goods' projected stock. The wizard loads the order lines,
 * runs the balance on them, lists the suggested production and then confirms it with the same
 * lines. From the suggestions it can open the query on the goods of the current row, set to show
 * the rows of the latest run. Both dialogs work on connection(), and the run's rows are found
 * again through it. The handlers that reach the database catch exceptions and show them, so a
 * failed step leaves its dialog open.
 */
#include "stock/ui/MrpDialogs.h"

#include "bills/engine/BillRules.h"
#include "database/procedures/ProductionProcedures.h"
#include "foundation/routines/Messages.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/ui/Messages.h"
#include "stock/planning/MrpBalance.h"
#include "stock/ui/PlanningDialogs.h"
#include "stock/ui/PlanningWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Binds a read-only grid to rows through a new model. The caller keeps the data set and may fill
// it later: m_detail and m_suggestions are still without fields when they come here, so columns
// are matched by field name once the data is opened.
DataGrid *mrpGrid(QWidget *owner, DataSet *rows, const QList<GridColumn> &columns)
{
    auto *model = new DataSetModel(rows, owner);
    auto *grid = new DataGrid(owner);
    grid->setModel(model);
    grid->setColumns(columns);
    grid->setReadOnly(true);
    return grid;
}

// Takes two cells of the grid, the caption at col and an empty value label at col + 1. Callers
// therefore step col by two: 0, 2 and 4 fill cells 0 to 5 of a row. The returned label is what
// btnQueryClick writes to.
QLabel *mrpValue(QWidget *owner, QGridLayout *grid, int row, int col, const QString &caption)
{
    grid->addWidget(new QLabel(caption, owner), row, col);
    auto *value = new QLabel(owner);
    grid->addWidget(value, row, col + 1);
    return value;
}

} // namespace

// ---- TfrmQrySCRequery -----------------------------------------------------

TfrmQrySCRequery::TfrmQrySCRequery(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQrySCRequery"));
    setWindowTitle(tr("需求整合查询"));
    resize(820, 560);
    auto *layout = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    head->addWidget(new QLabel(tr("商品名称"), this), 0, 0);
    m_name = new QLineEdit(this);
    // The name field and its pick button share one grid cell, with no spacing, so that they read
    // as one control.
    auto *nameBox = new QHBoxLayout;
    nameBox->setSpacing(0);
    nameBox->addWidget(m_name, 1);
    auto *pick = new QPushButton(QStringLiteral("......."), this);
    pick->setObjectName(QStringLiteral("btnSelectGoods"));
    // Wide enough for the dots in the current font, plus 12 pixels for the frame.
    pick->setFixedWidth(pick->fontMetrics().horizontalAdvance(pick->text()) + 12);
    nameBox->addWidget(pick);
    head->addLayout(nameBox, 0, 1);
    head->addWidget(new QLabel(tr("商品编号"), this), 0, 2);
    m_code = new QLineEdit(this);
    head->addWidget(m_code, 0, 3);
    auto *query = new QPushButton(tr("查 询"), this);
    query->setObjectName(QStringLiteral("btnQuery"));
    head->addWidget(query, 0, 4);
    head->addWidget(new QLabel(tr("工作历："), this), 0, 5);
    m_calendar = new QComboBox(this);
    // The order is part of the logic: btnQueryClick casts the index to stock::WorkCalendar, so 0,
    // 1 and 2 must stay day, week and month in both places.
    m_calendar->addItems({tr("日"), tr("周"), tr("月")});
    head->addWidget(m_calendar, 0, 6);
    m_model = mrpValue(this, head, 1, 0, tr("规格："));
    m_unit = mrpValue(this, head, 1, 2, tr("单位："));
    m_opening = mrpValue(this, head, 1, 4, tr("期初库存："));
    m_safety = mrpValue(this, head, 2, 0, tr("安全库存："));
    m_planDate = mrpValue(this, head, 2, 2, tr("计划日期："));
    m_isSafe = new QCheckBox(tr("考虑安全库存"), this);
    // Display only: it shows the isSafe of the result and is not an input of the query.
    m_isSafe->setEnabled(false);
    head->addWidget(m_isSafe, 2, 4);
    layout->addLayout(head);

    // The projection is filled by hand, so its fields are declared here, before createDataSet. The
    // detail set gets none, because OpenRequirementDetail opens it from the database.
    m_projected = new DataSet(this);
    // Text rather than a date, since it holds the caption of a period.
    m_projected->addField(QStringLiteral("WorkDate"), DataFieldType::String, 10);
    for (const char *f : {"OrderNeedQty", "OtherNeedQty", "PlanReciveQty", "SCQty", "TuiSuanQty"})
        m_projected->addField(QString::fromLatin1(f), DataFieldType::Decimal);
    m_projected->createDataSet();
    m_detail = new DataSet(this);
    auto *tabs = new QTabWidget(this);
    tabs->addTab(mrpGrid(this, m_projected,
                         {planningColumn("WorkDate", tr("期间起算日")), planningColumn("OrderNeedQty", tr("订单需求")),
                          planningColumn("OtherNeedQty", tr("其他需求")), planningColumn("PlanReciveQty", tr("计划收到")),
                          planningColumn("SCQty", tr("建议生产数")), planningColumn("TuiSuanQty", tr("推算库存"))}),
                 tr("库存推算"));
    tabs->addTab(mrpGrid(this, m_detail,
                         {planningColumn("WorkDate", tr("日期")), planningColumn("OrderName", tr("单据类型")),
                          planningColumn("OrderNo", tr("单号"), true, 130), planningColumn("InQty", tr("收入")),
                          planningColumn("OutQty", tr("发出"))}),
                 tr("明细数据"));
    layout->addWidget(tabs, 1);
    connect(query, &QPushButton::clicked, this, &TfrmQrySCRequery::btnQueryClick);
    connect(pick, &QPushButton::clicked, this, &TfrmQrySCRequery::btnSelectGoodsClick);
    // Connected after addItems, which moves the index from -1 to 0 and would otherwise start a
    // query inside the constructor. Later changes of the calendar query again at once with the
    // code and name then in the fields.
    connect(m_calendar, &QComboBox::currentIndexChanged, this, [this] { btnQueryClick(); });
}

// The flags and the goods code are read at this point, so a caller must set blnClick, intIsZhenghe
// and the code before it opens the dialog.
void TfrmQrySCRequery::IniForm()
{
    TfrmRootDialog::IniForm();
    if (blnClick)
        btnQueryClick();
}

void TfrmQrySCRequery::btnSelectGoodsClick()
{
    // Only goods made of components have a requirement of their own.
    DataSet goods;
    // The typed name is the search text. When nothing is chosen, or the lookup fails, both fields
    // keep what they held.
    try {
        if (!FindOrSelectGoods(QStringLiteral("GoodsName"), m_name->text().trimmed(),
                               QStringLiteral("COALESCE(CombineFlag,0)=1"), goods)
            || goods.isEmpty())
            return;
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
        return;
    }
    // Name and code are replaced together so that they describe the same goods. The results below
    // stay as they are until the query is run.
    m_name->setText(goods.value(QStringLiteral("GoodsName")).toString());
    m_code->setText(goods.value(QStringLiteral("GoodsCode")).toString());
}

// Fills the header labels, then the projection, then the detail, from one requirement result. It
// serves the button, a change of calendar and the automatic start from IniForm.
void TfrmQrySCRequery::btnQueryClick()
{
    try {
        // An empty selection has index -1, which qMax turns into 0, the day calendar; index 2
        // passes through as the month.
        const stock::RequirementResult r =
            stock::QueryRequirement(connection(), m_code->text().trimmed(), m_name->text().trimmed(), intIsZhenghe,
                                    stock::WorkCalendar(qMax(0, m_calendar->currentIndex())));
        // A hint means there is no result to show. Returning here keeps the previous result on the
        // screen.
        if (!r.hint.isEmpty()) {
            ShowHintMsg(r.hint, this);
            return;
        }
        m_model->setText(r.model);
        m_unit->setText(r.baseUnit);
        m_planDate->setText(r.planDate.toString(QStringLiteral("yyyy-MM-dd")));
        m_isSafe->setChecked(r.isSafe);
        m_opening->setText(r.opening.toString());
        m_safety->setText(r.safety.toString());
        // Closing and creating the set again drops the rows of the previous query while the fields
        // declared in the constructor are used again. Without this, the new periods would be
        // appended to the old ones.
        m_projected->close();
        m_projected->createDataSet();
        for (const stock::RequirementRow &row : r.rows) {
            m_projected->append();
            m_projected->setValue(QStringLiteral("WorkDate"), row.period.caption);
            m_projected->setValue(QStringLiteral("OrderNeedQty"), row.totals.OrderNeedQty.toVariant());
            m_projected->setValue(QStringLiteral("OtherNeedQty"), row.totals.OtherNeedQty.toVariant());
            m_projected->setValue(QStringLiteral("PlanReciveQty"), row.totals.PlanReciveQty.toVariant());
            m_projected->setValue(QStringLiteral("SCQty"), row.totals.SCQty.toVariant());
            // The projected stock comes from the row's own balance; the four quantities before it
            // come from its totals.
            m_projected->setValue(QStringLiteral("TuiSuanQty"), row.balance.toVariant());
            m_projected->post();
        }
        // Appending leaves the last period current, so go back to the earliest row added.
        m_projected->first();
        // Uses the goods number found by the query, not the typed texts, and the same
        // intIsZhenghe, so both tabs speak of the same goods and the same set of rows.
        stock::OpenRequirementDetail(connection(), r.goodsNo, intIsZhenghe, *m_detail);
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// ---- TfrmSCSOmrpBala ------------------------------------------------------

TfrmSCSOmrpBala::TfrmSCSOmrpBala(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSCSOmrpBala"));
    setWindowTitle(tr("销售订单需求整合"));
    resize(860, 520);
    auto *layout = new QVBoxLayout(this);
    // Pages are addressed by index in the order they are added below: 0 the order lines, 1 the
    // suggestions, 2 the confirmation. The buttons and page() depend on that order.
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    // 1: the sales-order lines.
    auto *first = new QWidget(m_pages);
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(new QLabel(tr("选择销售订单"), first));
    m_lines = new PlanningPickGrid(first, salesLineColumns());
    firstLayout->addWidget(m_lines->grid(), 1);
    auto *firstButtons = new QHBoxLayout;
    QPushButton *all = planningButton(first, tr("全  选"), "btnAll", firstButtons);
    QPushButton *none = planningButton(first, tr("全 清"), "btnNone", firstButtons);
    // Read when the balance runs; the confirmation is not given it.
    m_safety = new QCheckBox(tr("考虑安全库存"), first);
    firstButtons->addWidget(m_safety);
    firstButtons->addStretch();
    QPushButton *run = planningButton(first, tr("下一步"), "btnNext1", firstButtons);
    QPushButton *cancel1 = planningButton(first, tr("取消"), "btnCancel1", firstButtons);
    firstLayout->addLayout(firstButtons);
    m_pages->addWidget(first);

    // 2: the suggested production.
    auto *second = new QWidget(m_pages);
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addWidget(new QLabel(tr("新增生产建议"), second));
    // Stays empty until btnRunClick opens it, which happens before page 2 is first shown.
    m_suggestions = new DataSet(this);
    m_suggestionGrid = mrpGrid(second, m_suggestions,
                               {planningColumn("WorkDate", tr("需求日期")), planningColumn("GoodsCode", tr("商品编号")),
                                planningColumn("GoodsName", tr("商品名称"), true, 140), planningColumn("Model", tr("规格")),
                                planningColumn("BaseUnit", tr("单位"), true, 50), planningColumn("Quantity", tr("数量"))});
    secondLayout->addWidget(m_suggestionGrid, 1);
    auto *secondButtons = new QHBoxLayout;
    QPushButton *look = planningButton(second, tr("整合查询"), "btnQuery", secondButtons);
    secondButtons->addStretch();
    QPushButton *back2 = planningButton(second, tr("上一步"), "btnBack2", secondButtons);
    QPushButton *next2 = planningButton(second, tr("下一步"), "btnNext2", secondButtons);
    QPushButton *cancel2 = planningButton(second, tr("取消"), "btnCancel2", secondButtons);
    secondLayout->addLayout(secondButtons);
    m_pages->addWidget(second);

    // 3: the confirmation.
    auto *third = new QWidget(m_pages);
    auto *thirdLayout = new QVBoxLayout(third);
    // QT_TR_NOOP marks the literals for the translation tools, and tr(text) looks them up when the
    // labels are made. tr alone could not be extracted from a variable.
    for (const char *text : {QT_TR_NOOP("销售订单整合确认："), QT_TR_NOOP("1、整合后自动生成主生产计划单，开始计划生产。"),
                             QT_TR_NOOP("2、整合后销售订单将标记已整合，并不可以再整合。"),
                             QT_TR_NOOP("3、整合后的商品可以在“需求整和查询”中查询其推算库存情况与明细数据。")})
        thirdLayout->addWidget(new QLabel(tr(text), third));
    thirdLayout->addStretch();
    auto *thirdButtons = new QHBoxLayout;
    thirdButtons->addStretch();
    QPushButton *confirm = planningButton(third, tr("确  认"), "btnConfirm", thirdButtons);
    QPushButton *back3 = planningButton(third, tr("上一步"), "btnBack3", thirdButtons);
    QPushButton *cancel3 = planningButton(third, tr("取消"), "btnCancel3", thirdButtons);
    thirdLayout->addLayout(thirdButtons);
    m_pages->addWidget(third);

    connect(all, &QPushButton::clicked, this, [this] { m_lines->tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { m_lines->tickAll(false); });
    connect(run, &QPushButton::clicked, this, &TfrmSCSOmrpBala::btnRunClick);
    connect(look, &QPushButton::clicked, this, [this] {
        // Without a current suggestion there is no goods code to hand over.
        if (m_suggestions->recordCount() == 0 || m_suggestions->row() < 0)
            return;
        TfrmQrySCRequery query(this);
        // 0 selects the rows of the run just made, which are not confirmed yet. With blnClick set,
        // the query fills itself on opening, so these values have to be in place before
        // execDialog.
        query.intIsZhenghe = 0;
        query.blnClick = true;
        query.goodsCode()->setText(m_suggestions->value(QStringLiteral("GoodsCode")).toString());
        execDialog(query);
    });
    // Going back only turns the page; ticks and suggestions stay. The way forward from page 1
    // leads through btnRunClick, so changed ticks are balanced again before they can be confirmed.
    connect(back2, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(0); });
    connect(next2, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(2); });
    connect(back3, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(1); });
    connect(confirm, &QPushButton::clicked, this, &TfrmSCSOmrpBala::btnConfirmClick);
    for (QPushButton *c : {cancel1, cancel2, cancel3})
        connect(c, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmSCSOmrpBala::~TfrmSCSOmrpBala()
{
    // PlanningPickGrid is not a QObject, so Qt's parent ownership does not cover it and the dialog
    // deletes it itself. The full type has to be visible here, which PlanningDialogs.h provides.
    delete m_lines;
}

// Counts from 1 where the stack counts from 0: index 2 is page 3, the confirmation.
int TfrmSCSOmrpBala::page() const
{
    return m_pages->currentIndex() + 1;
}

void TfrmSCSOmrpBala::IniForm()
{
    TfrmRootDialog::IniForm();
    try {
        // The same procedure that TfrmAutoCreatePlan uses with its filters. Here the range reaches
        // from 1899 to 3650 days ahead, with no order number or goods code, because this page has
        // no filter fields.
        P_AutoCreatePlan(connection(), QDate(1899, 1, 1), QDate::currentDate().addDays(3650), QString(), QString(),
                         m_lines->rows());
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

namespace {

// Hands over each row of the grid with its tick as the last member, instead of leaving unticked
// rows out. Three lines with the second ticked give three entries marked false, true, false. The
// run and the confirmation both build their input here, so they see the lines in the same form.
QList<stock::MrpOrderLine> mrpLinesOf(PlanningPickGrid &grid)
{
    DataSet &rows = grid.rows();
    // Ends an edit still open in the grid, so that the loop reads settled rows.
    rows.checkBrowseMode();
    QList<stock::MrpOrderLine> out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out.append({rows.valueAt(r, rows.fieldIndex(QStringLiteral("OrderNo"))).toString(),
                    rows.valueAt(r, rows.fieldIndex(QStringLiteral("SerialNo"))).toInt(),
                    rows.valueAt(r, rows.fieldIndex(QStringLiteral("GoodsNo"))).toString(), grid.ticked(r)});
    return out;
}

} // namespace

// The order counts: the run produces the suggestions that the next call opens from the same
// connection. The page turns last, so when either call throws the user stays on page 1 with the
// lines and ticks.
void TfrmSCSOmrpBala::btnRunClick()
{
    try {
        stock::RunMrpBalance(connection(), mrpLinesOf(*m_lines), m_safety->isChecked());
        stock::OpenMrpSuggestions(connection(), *m_suggestions);
        m_pages->setCurrentIndex(1);
    } catch (const std::exception &e) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("销售订单整合出错！原因：") + planningFailureText(e), this);
    }
}

// Sends the order lines, not the suggestion rows, to be confirmed; changes to m_suggestions would
// have no effect here. The session supplies the bill environment for the plans.
void TfrmSCSOmrpBala::btnConfirmClick()
{
    try {
        stock::ConfirmMrpBalance(connection(), bills::BillEnv::fromSession(), mrpLinesOf(*m_lines));
    } catch (const std::exception &e) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("整合失败！原因：") + planningFailureText(e), this);
        // Leaves page 3 open after a failure, so the user can try again or go back. Falling
        // through would report success and close the wizard.
        return;
    }
    ShowHintMsg(tr("整合成功！"), this);
    accept();
}

} // namespace tolvex
