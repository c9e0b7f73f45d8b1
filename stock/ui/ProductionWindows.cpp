/*
 * Gives the production bills their windows on top of the shared bill window. Work starts at a
 * header field or at a toolbar button; the chosen product or bill goes, with the open data sets,
 * to functions in namespace stock that fill them, and the window then brings its display up to
 * date. The manufacturing order and the in-store bill also keep dblMasterOldQty, the product
 * quantity their lines currently stand for. It must be renewed when lines are loaded or replaced,
 * because the next rescaling starts from it. Header handlers are suspended during such a fill, so
 * that it does not set itself off again.
 */
#include "stock/ui/ProductionWindows.h"
#include "stock/ui/ProductLines.h"

#include "bills/ui/BillPickers.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"
#include "stock/bills/CombineBill.h"
#include "stock/production/ProductionBills.h"
#include "stock/production/ProductionFill.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>

namespace tolvex {

namespace {

// A button of the bill's own beside the framework's, on one of the
// window's spare actions (bOtherA, bOtherB), whose right the operator's
// rights on the module decide.
QAction *addBillButton(TfrmRootOrder *w, const QString &text, const char *actionName, const char *buttonName)
{
    QAction *a = w->action(QString::fromLatin1(actionName));
    a->setText(text);
    auto *tb = new QToolButton(w->suitbHead());
    tb->setObjectName(QString::fromLatin1(buttonName));
    // The button takes its text, enabled state and trigger from the action, so callers connect to
    // the returned action and have no need of the button itself.
    tb->setDefaultAction(a);
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    w->suitbHead()->addWidget(tb);
    return a;
}

void hideAction(TfrmRootOrder *w, const char *name)
{
    // A name that matches no action of the window is passed over silently, so a bill may list
    // actions it does not have.
    if (QAction *a = w->findChild<QAction *>(QString::fromLatin1(name)))
        a->setVisible(false);
}

// The goods made of components whose name was typed (the goods dialog when
// the text finds none or several); empty when none was chosen.
QString findProduct(Connection &conn, const QString &typedName)
{
    DataSet found;
    FindOrSelect(conn, LookupKind::Goods, QStringLiteral("GoodsName"), typedName.trimmed(),
                 stock::combineGoodsCondition(), found);
    return found.isEmpty() ? QString() : found.value(QStringLiteral("GoodsNo")).toString();
}

QString typedGoodsName(TfrmRootOrder *w)
{
    auto *e = qobject_cast<QLineEdit *>(w->headerControl(QStringLiteral("GoodsName")));
    return e ? e->text() : QString();
}

bool productBoxWritable(TfrmRootOrder *w)
{
    auto *e = qobject_cast<QLineEdit *>(w->headerControl(QStringLiteral("GoodsName")));
    // A window without a GoodsName box counts as writable here; the box forbids a choice only when
    // it exists and is read-only. Browse mode and an empty header forbid it in any case.
    return w->mode() != bills::WindowMode::Browse && !(e && e->isReadOnly()) && !w->dtsMain()->isEmpty();
}

// The quantity that rescales the lines reaches the bill when its typing is
// finished, not at every key (a box emptied on the way would forget the
// quantity the lines are scaled for).
void finishedQuantityBox(TfrmRootOrder *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w->headerControl(QStringLiteral("Quantity"))))
        w->binder()->bindOnFinish(e, QStringLiteral("Quantity"));
}

QString departmentOf(const TfrmRootOrder *w)
{
    const DataSet *m = w->dtsMain();
    return m->isEmpty() ? QString() : m->value(QStringLiteral("DepartmentNo")).toString().trimmed();
}

} // namespace

// ---------------------------------------------------------------------------

TfrmSCMPlan::TfrmSCMPlan(QWidget *parent) : TfrmRootOrderBill(stock::scmPlanDescriptor(), parent)
{
    dbgDetail()->hide();
    QGridLayout *grid = headerGrid();
    m_stop = new QCheckBox(tr("终止计划"), pnlMain());
    m_stop->setObjectName(QStringLiteral("dbchkStopFlag"));
    m_stop->setEnabled(false);
    // rowCount() is one past the last used row, so the check box gets a row of its own below the
    // existing header fields.
    grid->addWidget(m_stop, grid->rowCount(), 1);
    // The signal is clicked, not toggled: the setChecked calls made when a bill is opened or
    // created do not emit it, so showing a bill's flag never writes that flag back into the bill.
    connect(m_stop, &QCheckBox::clicked, this, [this](bool on) {
        DataSet *m = dtsMain();
        if (m->isEmpty() || mode() == bills::WindowMode::Browse)
            return;
        m->setValue(QStringLiteral("StopFlag"), on ? 1 : 0);
    });
    for (const char *name : {"bRed", "bExcel", "bDeleteLine"})
        hideAction(this, name);
}

void TfrmSCMPlan::dtsMainAfterOpen()
{
    // The plan has no lines: an empty line set keeps printing, cancelling
    // and closing as for every bill.
    if (!dtsDetail()->isActive()) {
        // The line set is opened before the base method runs, so the base already finds an active,
        // empty set. WHERE 1=2 returns the three columns and no rows.
        DataSet::ControlsDisabler quiet(*dtsDetail());
        dtsDetail()->open(connection(), QStringLiteral("SELECT GoodsNo, GoodsCode, GoodsName FROM SCMPlan WHERE 1=2"));
    }
    TfrmRootOrderBill::dtsMainAfterOpen();
    DataSet *m = dtsMain();
    m->onFieldChange(QStringLiteral("GoodsName"), [this](DataField f) { SelectPlanGoods(f.asString()); });
    // The box is not bound to the field, so it is set by hand here: an empty header or a null
    // StopFlag leaves it unchecked.
    m_stop->setChecked(!m->isEmpty() && m->value(QStringLiteral("StopFlag")).toInt() == 1);
    m_stop->setEnabled(mode() != bills::WindowMode::Browse);
}

void TfrmSCMPlan::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    m_stop->setChecked(false);
    // mode() is asked after the base call because that call is what may move the window out of
    // Browse; asked earlier, it would give the old mode. EditOrder follows the same order.
    m_stop->setEnabled(mode() != bills::WindowMode::Browse);
}

void TfrmSCMPlan::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    m_stop->setEnabled(mode() != bills::WindowMode::Browse);
}

void TfrmSCMPlan::HeaderLookup(int tag)
{
    // The product button is the one tag handled here. It uses the text now in the name box,
    // whereas the field handler passes the value that has reached the bill; both end in
    // SelectPlanGoods.
    if (tag != bills::TagProduct) {
        TfrmRootOrderBill::HeaderLookup(tag);
        return;
    }
    SelectPlanGoods(typedGoodsName(this));
}

void TfrmSCMPlan::SelectPlanGoods(const QString &typedName)
{
    if (!productBoxWritable(this))
        return;
    DataSet *m = dtsMain();
    try {
        const QString goodsNo = findProduct(connection(), typedName);
        // While this guard lives, a GoodsName written by the selection does not call
        // SelectPlanGoods again. It ends with the try block, before the boxes are refreshed. When
        // no product was chosen, goodsNo is empty and is handed on as it is.
        DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("GoodsName")});
        // The header only: a plan has no lines.
        stock::SelectProductHeader(connection(), *m, goodsNo);
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    // The refresh also runs after a database error, so the boxes show what the bill holds and not
    // a name that led nowhere.
    binder()->refresh();
}

// ---------------------------------------------------------------------------

TfrmSCManuOrder::TfrmSCManuOrder(QWidget *parent) : TfrmRootOrderBill(stock::scManuOrderDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    m_finished = new QCheckBox(tr("生产完工"), pnlMain());
    m_finished->setObjectName(QStringLiteral("dbchkInAllFlag"));
    m_finished->setEnabled(false);
    grid->addWidget(m_finished, grid->rowCount(), 1);
    // Both extra buttons use the framework's spare actions: bOtherA completes the order and
    // bOtherB takes a plan. Connecting to the action and not to the button lets a trigger from
    // elsewhere reach the same method.
    connect(addBillButton(this, tr("完工"), "bOtherA", "suitbFinish"), &QAction::triggered, this,
            &TfrmSCManuOrder::bFinishExecute);
    connect(addBillButton(this, tr("主生产计划"), "bOtherB", "suitbPlan"), &QAction::triggered, this,
            &TfrmSCManuOrder::bPlanExecute);
    hideAction(this, "bRed");
    finishedQuantityBox(this);
}

void TfrmSCManuOrder::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    DataSet *m = dtsMain();
    m->onFieldChange(QStringLiteral("GoodsName"), [this](DataField f) { SelectManuGoods(f.asString()); });
    m->onFieldChange(QStringLiteral("Quantity"), [this](DataField) { quantityChanged(); });
    // The loaded lines stand for the loaded quantity, so that becomes the starting point. A bill
    // opened with 10 and then changed to 25 hands 10 and 25 to the rescaling, after which 25 is
    // remembered. An empty header starts from a default Decimal.
    dblMasterOldQty = m->isEmpty() ? Decimal() : Decimal::fromVariant(m->value(QStringLiteral("Quantity")));
    m_finished->setChecked(!m->isEmpty() && m->value(QStringLiteral("InAllFlag")).toInt() == 1);
}

void TfrmSCManuOrder::HeaderLookup(int tag)
{
    if (tag != bills::TagProduct) {
        TfrmRootOrderBill::HeaderLookup(tag);
        return;
    }
    SelectManuGoods(typedGoodsName(this));
}

void TfrmSCManuOrder::SelectManuGoods(const QString &typedName)
{
    if (!productBoxWritable(this))
        return;
    DataSet *m = dtsMain();
    try {
        const QString goodsNo = findProduct(connection(), typedName);
        // Quantity is suspended along with GoodsName. Otherwise a quantity set during the fill
        // would rescale the new lines from dblMasterOldQty, which still belongs to the previous
        // product.
        DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("GoodsName"), QStringLiteral("Quantity")});
        // The assignment happens only if the call returns, so after a DbError the former quantity
        // stays remembered.
        dblMasterOldQty = stock::SelectCombineGoods(connection(), *m, *dtsDetail(), goodsNo);
        // The fill goes past the grid, so the counter is read again from the highest SerialNo
        // among the lines; it would otherwise keep the value from before the fill.
        intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    padLines();
    binder()->refresh();
}

void TfrmSCManuOrder::quantityChanged()
{
    // The result can be ignored, because this window derives nothing further from the lines. The
    // in-store window uses it to decide whether the cost follows.
    RescaleProductLines(this, dblMasterOldQty);
}

void TfrmSCManuOrder::bPlanExecute()
{
    // The plan is taken into the open header and lines, so the bill must be in an editing mode and
    // have a header row before the picker is shown.
    if (mode() == bills::WindowMode::Browse || dtsMain()->isEmpty()) {
        ShowHintMsg(tr("单据不在编辑状态，不能选主生产计划单!"), this);
        return;
    }
    const QString plan = runBillPicker(QStringLiteral("TfrmSelectSCMPlan"), stock::openPlanCondition(), this);
    if (plan.isEmpty())
        return;
    try {
        DataSet *m = dtsMain();
        // Both guards end with the try block, so the padding and the refresh below run with
        // handlers and controls active again, after an error as well.
        DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("GoodsName"), QStringLiteral("Quantity")});
        DataSet::ControlsDisabler quiet(*dtsDetail());
        const Decimal qty = stock::TakePlanIntoManuOrder(connection(), *m, *dtsDetail(), plan);
        // Zero is the answer for a plan with nothing left to make. The remembered quantity and the
        // serial counter then keep their values, since no new lines have to be accounted for.
        if (qty.isZero()) {
            ShowHintMsg(tr("该主生产计划单已不能加工！"), this);
        } else {
            dblMasterOldQty = qty;
            intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
        }
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    padLines();
    binder()->refresh();
    returnFocus();
}

void TfrmSCManuOrder::bFinishExecute()
{
    // Completion works by order number on the stored order, so it is limited to Browse, where no
    // unsaved edits are on the screen.
    if (strMTableIDValue.isEmpty() || mode() != bills::WindowMode::Browse)
        return;
    try {
        // The flags are read from the database and not from dtsMain, so an audit or completion
        // made by another operator since the bill was opened counts. COALESCE makes a null flag 0,
        // which means not audited or not completed.
        QSqlQuery q = connection().exec(QStringLiteral("SELECT COALESCE(CheckFlag,0), COALESCE(InAllFlag,0) FROM SCManuOrder "
                                                       "WHERE OrderNo = :o"),
                                        {{QStringLiteral("o"), strMTableIDValue}});
        if (!q.next() || q.value(0).toInt() != 1) {
            ShowHintMsg(tr("该单未审核，不能完工！"), this);
            return;
        }
        if (q.value(1).toInt() == 1) {
            ShowHintMsg(tr("该单已完工，不需再完工！"), this);
            return;
        }
        // The question comes after both checks, so it is put only for an order that could be
        // completed a moment ago.
        if (!AskYesNo(tr("确实要做完工处理吗？"), tr("提示"), this))
            return;
        // The result is examined although the flags were just read: the order can change while the
        // question stands open, and these two answers cover that case.
        const stock::CompletionResult r = stock::CompleteManuOrder(connection(), strMTableIDValue);
        if (r == stock::CompletionResult::NotAudited)
            ShowHintMsg(tr("该单未审核，不能完工！"), this);
        else if (r == stock::CompletionResult::AlreadyCompleted)
            ShowHintMsg(tr("该单已完工，不需再完工！"), this);
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    // The bill is loaded again after a success and after an error alike, which lets
    // dtsMainAfterOpen set the completion box from the stored flag. The early returns above skip
    // this, as they change nothing.
    showBill(strMTableIDValue);
}

// ---------------------------------------------------------------------------

TfrmMaterialBill::TfrmMaterialBill(const bills::BillDescriptor &desc, bool issue, QWidget *parent)
    : TfrmRootOrderBill(desc, parent), m_issue(issue)
{
    connect(addBillButton(this, tr("选生产单"), "bOtherA", "suitbTakeOrder"), &QAction::triggered, this,
            &TfrmMaterialBill::bTakeOrderExecute);
}

void TfrmMaterialBill::bTakeOrderExecute()
{
    if (mode() == bills::WindowMode::Browse || dtsMain()->isEmpty()) {
        ShowHintMsg(tr("单据不在编辑状态，不能选生产单！"), this);
        return;
    }
    // The department narrows the orders offered in the picker, so it must be known first. It is
    // trimmed, which makes a value of blanks count as missing.
    const QString dept = departmentOf(this);
    if (dept.isEmpty()) {
        ShowHintMsg(tr("请选择部门车间！"), this);
        return;
    }
    const QString order = runBillPicker(QStringLiteral("TfrmSelectSCManu"), stock::openManuOrderCondition(dept), this);
    if (order.isEmpty())
        return;
    stock::TakeOrderResult r = stock::TakeOrderResult::NothingLeft;
    try {
        DataSet::ControlsDisabler quiet(*dtsDetail());
        // The issue and return windows differ here by m_issue alone: it selects how the order's
        // lines are taken and, further down, the wording when nothing is left.
        r = stock::TakeManuOrderLines(connection(), *dtsDetail(), order,
                                      m_issue ? stock::MaterialMode::Issue : stock::MaterialMode::Return);
        // Lines may have been added to those already in the bill, so the counter moves up to the
        // highest SerialNo now present.
        intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    padLines();
    if (r == stock::TakeOrderResult::AlreadyTaken)
        ShowHintMsg(tr("该单已选过！"), this);
    else if (r == stock::TakeOrderResult::NothingLeft)
        ShowHintMsg(m_issue ? tr("该生产单的材料已领完！") : tr("该生产单没有可退的材料！"), this);
    returnFocus();
}

TfrmSCTakeMaterial::TfrmSCTakeMaterial(QWidget *parent) : TfrmMaterialBill(stock::scTakeMaterialDescriptor(), true, parent) {}

TfrmReturnMaterial::TfrmReturnMaterial(QWidget *parent) : TfrmMaterialBill(stock::scReturnMaterialDescriptor(), false, parent) {}

// ---------------------------------------------------------------------------

TfrmSCInStoreOrder::TfrmSCInStoreOrder(QWidget *parent) : TfrmRootOrderBill(stock::scInStoreDescriptor(), parent)
{
    connect(addBillButton(this, tr("选生产单"), "bOtherA", "suitbTakeOrder"), &QAction::triggered, this,
            &TfrmSCInStoreOrder::bTakeOrderExecute);
    finishedQuantityBox(this);
    // This is attached once, in the constructor, and hooks the line set's post and delete events.
    // The Quantity handler is registered separately each time a bill is opened.
    FollowProductCost(this);
}

void TfrmSCInStoreOrder::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    DataSet *m = dtsMain();
    m->onFieldChange(QStringLiteral("Quantity"), [this](DataField) { quantityChanged(); });
    // This is the quantity the loaded lines stand for, and the base of the first rescaling after
    // the bill is opened.
    dblMasterOldQty = m->isEmpty() ? Decimal() : Decimal::fromVariant(m->value(QStringLiteral("Quantity")));
}

void TfrmSCInStoreOrder::bTakeOrderExecute()
{
    if (mode() == bills::WindowMode::Browse || dtsMain()->isEmpty()) {
        ShowHintMsg(tr("单据不在编辑状态，不能选生产单！"), this);
        return;
    }
    const QString dept = departmentOf(this);
    if (dept.isEmpty()) {
        ShowHintMsg(tr("请选择部门车间！"), this);
        return;
    }
    // The picker is limited to finished orders of this department, while the material windows
    // choose with a different condition.
    const QString order = runBillPicker(QStringLiteral("TfrmSelectSCManu"), stock::finishedManuOrderCondition(dept), this);
    if (order.isEmpty())
        return;
    // The header holds one order number, so comparing it is enough to catch a repeated choice,
    // before the header or the lines are touched. A header without an order passes, because the
    // picked number is not empty here.
    if (dtsMain()->value(QStringLiteral("ManuOrderNo")).toString() == order) {
        ShowHintMsg(tr("该单已选过！"), this);
        return;
    }
    Decimal qty;
    try {
        DataSet *m = dtsMain();
        // Quantity alone is suspended, as this window registers no GoodsName handler. Without the
        // guard, the quantity taken from the order would rescale lines that already fit it.
        DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("Quantity")});
        DataSet::ControlsDisabler quiet(*dtsDetail());
        qty = stock::TakeManuOrderIntoInStore(connection(), *m, *dtsDetail(), order);
        // The remembered quantity and the counter move only when something was taken. With 0
        // returned, the lines still stand for the earlier quantity, and overwriting it would spoil
        // the next rescaling.
        if (!qty.isZero()) {
            dblMasterOldQty = qty;
            intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
        }
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    padLines();
    binder()->refresh();
    if (qty.isZero())
        ShowHintMsg(tr("该生产单已全部入库！"), this);
    returnFocus();
}

void TfrmSCInStoreOrder::quantityChanged()
{
    // The lines are scaled first, because the cost is computed from them. A refused quantity of 0
    // leaves both the lines and the cost as they were.
    if (RescaleProductLines(this, dblMasterOldQty))
        ProductCostFromLines(this);
}

// ---------------------------------------------------------------------------

void registerProductionWindows()
{
    // TfrmMaterialBill is not registered, because its constructor needs a descriptor and a mode;
    // the issue and return windows supply both and are registered in its place.
    stock::registerProductionBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmSCMPlan>(QStringLiteral("TfrmSCMPlan"));
    r.registerWindow<TfrmSCManuOrder>(QStringLiteral("TfrmSCManuOrder"));
    r.registerWindow<TfrmSCTakeMaterial>(QStringLiteral("TfrmSCTakeMaterial"));
    r.registerWindow<TfrmReturnMaterial>(QStringLiteral("TfrmReturnMaterial"));
    r.registerWindow<TfrmSCInStoreOrder>(QStringLiteral("TfrmSCInStoreOrder"));
}

} // namespace tolvex
