/*
 * Gives the stock bills their windows: opening stock, moves, losses, other receipts and issues,
 * assembly and disassembly, counts and cost adjustments. A window builds its extra header controls
 * in the constructor, sets them from the bill in dtsMainAfterOpen, and enables them in NewOrder or
 * EditOrder. Line edits travel from a field handler to the window's CalcLine, which uses the
 * framework's arithmetic, a stock rule or both. Counts add questions to the operator, which pass
 * through one replaceable step. Overrides that extend the base call it first, since they rely on
 * the mode and data it leaves behind.
 */
#include "stock/ui/StockBillWindows.h"
#include "stock/ui/ProductLines.h"

#include "bills/ui/BillPickers.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "platform/grid/DataGrid.h"
#include "stock/bills/CostAdjust.h"
#include "stock/ui/TfrmAdjCostPrice.h"
#include "foundation/routines/Messages.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/db/DbError.h"
#include "bills/engine/BillLifecycle.h"
#include "bills/posting/LineArithmetic.h"
#include "stock/bills/CombineBill.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/bills/StockBills.h"
#include "stock/bills/StockRules.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace tolvex {

TfrmInitStoreGoods::TfrmInitStoreGoods(QWidget *parent) : TfrmRootOrderBill(stock::initStoreDescriptor(), parent) {}

void TfrmInitStoreGoods::BindDetailEvents()
{
    TfrmRootOrderBill::BindDetailEvents();
    // The base registers its own field handlers; this adds the cost price, handing CalcLine the
    // field's original value as the previous one.
    dtsDetail()->onFieldChange(QStringLiteral("CKPrice"), [this](DataField field) {
        CalcLine(QStringLiteral("CKPrice"), field.dataSet()->originalValue(QStringLiteral("CKPrice")));
    });
}

// A change of CKPrice skips the framework's arithmetic and counts as successful, because || stops
// at its first true operand. Other fields go through the base first.
bool TfrmInitStoreGoods::CalcLine(const QString &field, const QVariant &previous)
{
    // The framework's arithmetic first (quantity, units); then the line's
    // cost amount follows its quantity and cost price.
    const bool ok = field.compare(QStringLiteral("CKPrice"), Qt::CaseInsensitive) == 0
                        || TfrmRootOrderBill::CalcLine(field, previous);
    DataSetLine line(*dtsDetail());
    // The cost amount is worked out even when the base reports a failure, so it matches whatever
    // the line now holds; ok still carries that failure to the caller.
    stock::LineCostAmount(line);
    return ok;
}

TfrmCKMove::TfrmCKMove(QWidget *parent) : TfrmRootOrderBill(stock::ckMoveDescriptor(), parent) {}

TfrmCKLose::TfrmCKLose(QWidget *parent) : TfrmRootOrderBill(stock::ckLoseDescriptor(), parent) {}

// ---------------------------------------------------------------------------

TfrmCKOtherInOut::TfrmCKOtherInOut(QWidget *parent) : TfrmRootOrderBill(stock::ckOtherInOutDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    // The row is fixed before anything is added, because rowCount() grows with the first widget.
    // Both labels and both lists therefore share one row.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("出入库类型"), pnlMain()), row, 0);
    m_kind = new QComboBox(pnlMain());
    m_kind->setObjectName(QStringLiteral("suiCmbStoreType"));
    // The order of these entries matters: position 0 is a receipt and position 1 an issue, in
    // suiCmbStoreTypeChange and again in dtsMainAfterOpen.
    m_kind->addItems({tr("入库类"), tr("出库类")});
    grid->addWidget(m_kind, row, 1);
    grid->addWidget(new QLabel(tr("收发货类型"), pnlMain()), row, 2);
    m_type = new QComboBox(pnlMain());
    m_type->setObjectName(QStringLiteral("dbLookupType"));
    grid->addWidget(m_type, row, 3);
    // activated is emitted for a choice by the user, not for setCurrentIndex, so showing a bill in
    // these lists does not write to it.
    connect(m_kind, &QComboBox::activated, this, &TfrmCKOtherInOut::suiCmbStoreTypeChange);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        DataSet *m = dtsMain();
        if (m->isEmpty() || mode() == bills::WindowMode::Browse || index < 0)
            return;
        // The bill receives the type's number, kept as item data; the name is for display only.
        m->setValue(QStringLiteral("InOutTypeNo"), m_type->itemData(index));
    });
    loadTypes(-1);
    lockLists();
}

// A negative flag lists the types of both kinds, which is needed to show a stored bill. 0 or 1
// restricts the list to types with that InOutFlag. The previous entries are dropped, so callers
// have to set the selection again.
void TfrmCKOtherInOut::loadTypes(int inOutFlag)
{
    m_type->clear();
    QString sql = QStringLiteral("SELECT STInOutTypeNo, Name FROM JBSTInOutType");
    QVariantMap params;
    if (inOutFlag >= 0) {
        sql += QStringLiteral(" WHERE InOutFlag = :f");
        params.insert(QStringLiteral("f"), inOutFlag);
    }
    QSqlQuery q = connection().exec(sql + QStringLiteral(" ORDER BY STInOutTypeNo"), params);
    while (q.next())
        m_type->addItem(q.value(1).toString(), q.value(0));
}

void TfrmCKOtherInOut::lockLists()
{
    m_kind->setEnabled(false);
    m_type->setEnabled(false);
}

void TfrmCKOtherInOut::suiCmbStoreTypeChange(int index)
{
    DataSet *m = dtsMain();
    if (m->isEmpty() || mode() == bills::WindowMode::Browse || index < 0)
        return;
    m->setValue(QStringLiteral("InOutFlag"), index == 0 ? stock::OtherReceipt : stock::OtherIssue);
    // The type already chosen stays in the bill until another is picked.
    const QVariant chosen = m->value(QStringLiteral("InOutTypeNo"));
    // The list position itself serves as the filter on the type table: choosing the first entry
    // loads types with InOutFlag 0, the second those with 1. The bill's own flag was set above
    // from the named constants.
    loadTypes(index);
    // findData gives -1 when the bill's type belongs to the other kind. The list then shows
    // nothing although InOutTypeNo still holds the old type.
    m_type->setCurrentIndex(m_type->findData(chosen));
    m_type->setEnabled(true);
}

void TfrmCKOtherInOut::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    const DataSet *m = dtsMain();
    const QVariant flag = m->isEmpty() ? QVariant() : m->value(QStringLiteral("InOutFlag"));
    // A null flag, an empty bill or a value that is neither constant selects no entry, so an
    // unknown kind is not shown as a receipt.
    m_kind->setCurrentIndex(flag.isNull() ? -1 : flag.toInt() == stock::OtherReceipt ? 0 : flag.toInt() == stock::OtherIssue ? 1 : -1);
    // All types are loaded before the bill's type is looked up. The list may still be filtered
    // from an earlier choice, and a type of the other kind would then not be found.
    loadTypes(-1);
    m_type->setCurrentIndex(m->isEmpty() ? -1 : m_type->findData(m->value(QStringLiteral("InOutTypeNo"))));
    lockLists();
}

void TfrmCKOtherInOut::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    m_kind->setCurrentIndex(-1);
    m_type->setCurrentIndex(-1);
    m_kind->setEnabled(true);
    // The type stays locked until a kind is picked, because suiCmbStoreTypeChange is what loads
    // the matching types and unlocks the list.
    m_type->setEnabled(false);
}

void TfrmCKOtherInOut::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    // The base may leave the window outside Edit mode; the lists then stay as they are.
    if (mode() != bills::WindowMode::Edit)
        return;
    m_kind->setEnabled(true);
    // The kind has to be picked again before the type can change, since the list may hold types of
    // both kinds. Picking the same kind is enough, as activated is emitted for an unchanged choice
    // too.
    m_type->setEnabled(false);
}

// ---------------------------------------------------------------------------

TfrmCKCombineBase::TfrmCKCombineBase(const bills::BillDescriptor &desc, bool assembly, QWidget *parent)
    : TfrmRootOrderBill(desc, parent), m_assembly(assembly)
{
    // The header's cost follows every change of the lines.
    FollowProductCost(this);
}

void TfrmCKCombineBase::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    DataSet *m = dtsMain();
    m->onFieldChange(QStringLiteral("GoodsName"), [this](DataField f) { SelectCombineGoods(f.asString()); });
    m->onFieldChange(QStringLiteral("Quantity"), [this](DataField) { productQuantityChanged(); });
    // The loaded lines stand for this quantity, so the first rescaling starts from it. Opening
    // another bill replaces it, which keeps one bill's quantity from being applied to the next.
    dblMasterOldQty = m->isEmpty() ? Decimal() : Decimal::fromVariant(m->value(QStringLiteral("Quantity")));
}

void TfrmCKCombineBase::HeaderLookup(int tag)
{
    if (tag != bills::TagProduct) {
        TfrmRootOrderBill::HeaderLookup(tag);
        return;
    }
    auto *e = qobject_cast<QLineEdit *>(headerControl(QStringLiteral("GoodsName")));
    // The button passes the text now in the box, or an empty name if there is no such box; the
    // field handler passes the value that reached the bill.
    SelectCombineGoods(e ? e->text() : QString());
}

void TfrmCKCombineBase::SelectCombineGoods(const QString &typedName)
{
    auto *e = qobject_cast<QLineEdit *>(headerControl(QStringLiteral("GoodsName")));
    if (mode() == bills::WindowMode::Browse || (e && e->isReadOnly()))
        return;
    DataSet *m = dtsMain();
    // The store must be chosen before the product. The refresh after the hint brings the boxes
    // back to what the data set holds.
    if (m->isEmpty() || m->value(QStringLiteral("StoreNo")).toString().isEmpty()) {
        ShowHintMsg(m_assembly ? tr("请先选择组装仓库！") : tr("请先选择拆卸仓库！"), this);
        binder()->refresh();
        return;
    }
    try {
        DataSet found;
        FindOrSelect(connection(), LookupKind::Goods, QStringLiteral("GoodsName"), typedName.trimmed(),
                     stock::combineGoodsCondition(), found);
        const QString goodsNo = found.isEmpty() ? QString() : found.value(QStringLiteral("GoodsNo")).toString();
        // The guard covers both fields the selection may write: GoodsName would call this method
        // again, and Quantity would rescale the new lines from the previous product's quantity. It
        // ends with the try block.
        DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("GoodsName"), QStringLiteral("Quantity")});
        // The result is the quantity the new lines stand for. If the call throws, the old value
        // stays, and the steps below still run.
        dblMasterOldQty = stock::SelectCombineGoods(connection(), *m, *dtsDetail(), goodsNo);
    } catch (const DbError &err) {
        ShowErrorMsg(err.reason(), this);
    }
    padLines();
    // The cost is taken explicitly, so the header is right even if filling the lines left no post
    // or delete event for the attached handler to react to.
    costFromLines();
    binder()->refresh();
}

void TfrmCKCombineBase::productQuantityChanged()
{
    // Scaling comes first, as the cost is computed from the scaled lines. A refused quantity
    // leaves the cost alone.
    if (RescaleProductLines(this, dblMasterOldQty))
        costFromLines();
}

void TfrmCKCombineBase::costFromLines()
{
    ProductCostFromLines(this);
}

TfrmCKCombine::TfrmCKCombine(QWidget *parent) : TfrmCKCombineBase(stock::ckCombineDescriptor(), true, parent) {}

TfrmCKDepart::TfrmCKDepart(QWidget *parent) : TfrmCKCombineBase(stock::ckDepartDescriptor(), false, parent) {}

// ---------------------------------------------------------------------------
// Counts

namespace {
// One step is shared by the whole program and created on first use. While it is empty, real
// dialogs are shown; once set, it answers in their place, given the dialog's class name.
TfrmCountChoice::Step &countChoiceStep()
{
    static TfrmCountChoice::Step step;
    return step;
}
} // namespace

TfrmCountChoice::TfrmCountChoice(const QString &caption, const QString &text, const QStringList &items, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(text, this);
    auto *gl = new QVBoxLayout(group);
    auto *buttons = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items.at(i), group);
        r->setChecked(i == 0);
        // The button's id is its position in items, so checkedId() later returns 0 for the first
        // choice and 1 for the second. The first is preselected, which means accepting at once
        // gives 0.
        buttons->addButton(r, i);
        gl->addWidget(r);
    }
    layout->addWidget(group);
    auto *box = new QDialogButtonBox(this);
    box->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    box->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, [this, buttons] {
        // The choice is stored only on acceptance. Cancelling leaves intResult as it was, which is
        // how a caller tells a cancelled dialog from a chosen entry.
        intResult = buttons->checkedId();
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TfrmCountChoice::Step TfrmCountChoice::setStep(Step step)
{
    // The former step is returned, so whoever replaces it for a while can put it back afterwards.
    return std::exchange(countChoiceStep(), std::move(step));
}

int TfrmCountChoice::ask(const QString &dialogClass, QWidget *parent)
{
    // An installed step bypasses the dialog entirely, and its number is returned unchanged. It
    // must therefore use the same positions as the radio buttons, or a negative number for a
    // cancelled question where the caller checks for one.
    if (countChoiceStep())
        return countChoiceStep()(dialogClass);
    std::unique_ptr<TfrmCountChoice> d;
    // This class name selects the question about goods not counted; other names get the one about
    // goods counted twice, whose choices are to add or to overwrite.
    if (dialogClass == QLatin1String("TfrmCheckMethod"))
        d = std::make_unique<TfrmCountChoice>(tr("选择盘点方法"), tr("盘点方式选择"),
                                              QStringList{tr("商品部分盘点（没有盘到的商品库存保持不变）"),
                                                          tr("商品全部盘点（没有盘到的商品库存清为零）")},
                                              parent);
    else
        d = std::make_unique<TfrmCountChoice>(tr("选择操作方式"), tr("该商品已存在盘点记录，请选择操作方式："),
                                              QStringList{tr("累加原来的盘点数量"), tr("覆盖原来的盘点数量")}, parent);
    d->setObjectName(dialogClass);
    d->exec();
    return d->intResult;
}

TfrmCKCheck::TfrmCKCheck(QWidget *parent) : TfrmRootOrderBill(stock::ckCheckDescriptor(), parent)
{
    DataSet *d = dtsDetail();
    DataSet::Handler previous = d->handler(DataSet::Event::AfterPost);
    // The handler already attached runs before the check for duplicates, so the new step joins it
    // and does not replace it.
    d->setHandler(DataSet::Event::AfterPost, [this, previous](DataSet &ds) {
        if (previous)
            previous(ds);
        dtsDetailAfterPost();
    });
}

void TfrmCKCheck::AfterGoodsFilled()
{
    // The count line's book figures are looked up for one store, so without a store the line is
    // left unfilled and the operator gets a hint.
    const QString store = dtsMain()->isEmpty() ? QString() : dtsMain()->value(QStringLiteral("StoreNo")).toString();
    if (store.isEmpty()) {
        ShowHintMsg(tr("请选择盘点仓库！"), this);
        return;
    }
    try {
        stock::FillCountLineBook(connection(), store, *dtsDetail());
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
}

void TfrmCKCheck::BindDetailEvents()
{
    TfrmRootOrderBill::BindDetailEvents();
    dtsDetail()->onFieldChange(QStringLiteral("RealQuantity"), [this](DataField f) {
        // The original value goes along as the previous one, though the counted quantity takes a
        // path in CalcLine that does not use it.
        CalcLine(QStringLiteral("RealQuantity"), f.dataSet()->originalValue(QStringLiteral("RealQuantity")));
    });
}

bool TfrmCKCheck::CalcLine(const QString &field, const QVariant &previous)
{
    DataSetLine line(*dtsDetail());
    // There are three paths. UnitQuantity is converted first and then counted, RealQuantity goes
    // straight to the count rule, and other fields return from the base. The tolvex:: prefix is
    // required, since the member function of the same name would hide the free one.
    if (field.compare(QLatin1String("UnitQuantity"), Qt::CaseInsensitive) == 0) {
        // The counting unit's quantity converts into the counted quantity.
        const LineOutcome o = tolvex::CalcLine(line, field, LineContext::fromSession(ModuleNo()), previous);
        if (!o.ok()) {
            ShowErrorMsg(o.error, this);
            return false;
        }
    } else if (field.compare(QLatin1String("RealQuantity"), Qt::CaseInsensitive) != 0) {
        return TfrmRootOrderBill::CalcLine(field, previous);
    }
    // Both counting fields meet here, so an entry in the counting unit and one in the counted
    // quantity end in the same rule. A failed conversion returns earlier and does not reach it.
    stock::CalcCountLine(line, field);
    return true;
}

void TfrmCKCheck::SelectLineUnit()
{
    TfrmRootOrderBill::SelectLineUnit();
    DataSet *d = dtsDetail();
    // Without a line, a Unit field or a chosen unit there is nothing to convert, and the base's
    // result stands.
    if (d->isEmpty() || !d->hasField(QStringLiteral("Unit")) || d->value(QStringLiteral("Unit")).toString().isEmpty())
        return;
    // A count line's unit shows the counted quantity, not the difference.
    try {
        DataSetLine line(*d);
        stock::CountLineUnit(line, lineContext());
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
}

void TfrmCKCheck::dtsDetailAfterPost()
{
    DataSet *d = dtsDetail();
    if (mode() == bills::WindowMode::Browse || d->row() < 0)
        return;
    const int row = d->row();
    // A negative result means the goods appear in no other line of the count, which ends the check
    // without a question.
    const int other = stock::DuplicateCountRow(*d, row);
    if (other < 0)
        return;
    // Merging may post lines itself. With the event suspended, such a post does not come back here
    // and ask the same question again.
    DataSet::EventSuspender quiet(*d, DataSet::Event::AfterPost);
    const int answer = TfrmCountChoice::ask(QStringLiteral("TfrmCKCheckOptions"), this);
    // The first choice adds to the earlier count and the second replaces it. Any other number,
    // including that of a cancelled dialog, becomes Cancel, so the merge is still called and told
    // to withdraw.
    stock::MergeDuplicateCount(*d, row, other,
                               answer == 0 ? stock::DuplicateCount::Add
                               : answer == 1 ? stock::DuplicateCount::Replace
                                             : stock::DuplicateCount::Cancel);
}

bool TfrmCKCheck::OrderCheck(QString &error)
{
    // The audit reads the bill by its number from the database, so pending edits are saved first.
    // If saving fails, the count is not audited and error holds what SaveOrder reported.
    if (mode() != bills::WindowMode::Browse && !SaveOrder(1, error))
        return false;
    if (strMTableIDValue.isEmpty())
        return TfrmRootOrderBill::OrderCheck(error);
    const int method = TfrmCountChoice::ask(QStringLiteral("TfrmCheckMethod"), this);
    // Cancelling the question stops the audit without setting a message; a bill saved just above
    // stays saved.
    if (method < 0)
        return false;
    bills::BillLifecycle life = lifecycle();
    // The second choice, position 1, sets the stock of goods not counted to zero; position 0
    // leaves it unchanged. The comparison hands that choice over as a yes or no.
    const bills::BillOutcome o = stock::AuditCountBill(life, connection(), strMTableIDValue, method == 1);
    error = o.error;
    showOutcome(o);
    // The bill is loaded again whatever the outcome, so the screen shows the stored state.
    showBill(strMTableIDValue);
    return o.ok();
}

TfrmCKAllCheck::TfrmCKAllCheck(QWidget *parent) : TfrmRootOrderBill(stock::ckWholeCheckDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    m_start = new QPushButton(tr("开始盘点"), pnlMain());
    m_start->setObjectName(QStringLiteral("suibtCreateGoods"));
    m_collect = new QPushButton(tr("盘点数据汇总"), pnlMain());
    m_collect->setObjectName(QStringLiteral("suibtDistrCheck"));
    grid->addWidget(m_start, row, 1);
    grid->addWidget(m_collect, row, 3);
    // Starting a count fills the lines, so the button waits for NewOrder, which alone enables it.
    m_start->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this, &TfrmCKAllCheck::suibtCreateGoodsClick);
    connect(m_collect, &QPushButton::clicked, this, &TfrmCKAllCheck::suibtDistrCheckClick);
}

void TfrmCKAllCheck::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    // The grid is locked after the base call, so that a state the base sets for it does not
    // remain. A whole count gets its lines from the two buttons and not from typing.
    dbgDetail()->setReadOnly(true);
    m_start->setEnabled(true);
}

void TfrmCKAllCheck::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    dbgDetail()->setReadOnly(true);
    // A bill opened for editing already had its chance to start, so its lines are not created
    // again; collecting remains possible.
    m_start->setEnabled(false);
}

void TfrmCKAllCheck::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    const DataSet *m = dtsMain();
    // Collecting is offered for a loaded count that is not yet audited. A null CheckFlag reads as
    // 0 and so counts as not audited.
    m_collect->setEnabled(!m->isEmpty() && m->value(QStringLiteral("CheckFlag")).toInt() == 0);
    // The start button is only switched off here. Outside Browse it keeps the state that NewOrder
    // or EditOrder gave it, because opening the data alone does not tell a new bill from an edited
    // one.
    if (mode() == bills::WindowMode::Browse)
        m_start->setEnabled(false);
}

void TfrmCKAllCheck::BindDetailEvents()
{
    TfrmRootOrderBill::BindDetailEvents();
    dtsDetail()->onFieldChange(QStringLiteral("RealQuantity"), [this](DataField) {
        // The empty second argument does no harm, as this window's CalcLine ignores the previous
        // value.
        CalcLine(QStringLiteral("RealQuantity"), {});
    });
}

bool TfrmCKAllCheck::CalcLine(const QString &field, const QVariant &)
{
    // Only the counted quantity moves the difference; no other arithmetic.
    if (field.compare(QLatin1String("RealQuantity"), Qt::CaseInsensitive) == 0) {
        DataSetLine line(*dtsDetail());
        stock::CalcCountLine(line, QStringLiteral("Quantity"));
    }
    return true;
}

void TfrmCKAllCheck::suibtCreateGoodsClick()
{
    if (mode() == bills::WindowMode::Browse)
        return;
    // The store decides which goods the count is started for, so an empty header is treated like a
    // missing store and nothing is filled.
    const QString store = dtsMain()->isEmpty() ? QString() : dtsMain()->value(QStringLiteral("StoreNo")).toString();
    if (store.isEmpty()) {
        ShowHintMsg(tr("盘点仓库不能为空！"), this);
        return;
    }
    try {
        stock::StartStoreCount(connection(), store, *dtsDetail());
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
}

// Serves two callers. The collect button shows the findings and ignores the answer, while the
// audit uses it to go on or stop. A collection that did not succeed has its message shown and
// counts as a refusal.
bool TfrmCKAllCheck::showCheckMessage(const stock::CountCollection &c, bool auditMode)
{
    if (c.result != stock::CountCollection::Collected) {
        ShowHintMsg(c.message, this);
        return false;
    }
    // Here an installed step has to answer 1 to accept; 0 and other numbers refuse. That differs
    // from the count questions, where 0 is the first choice.
    if (countChoiceStep())
        return countChoiceStep()(QStringLiteral("TfrmAllCheckMsg")) == 1;
    QDialog d(this);
    d.setObjectName(QStringLiteral("TfrmAllCheckMsg"));
    d.setWindowTitle(tr("盘点单检查信息框"));
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(tr("仓库：") + dtsMain()->value(QStringLiteral("StoreName")).toString(), &d));
    // The loop builds the same caption and read-only box twice: first for goods possibly missed,
    // then for goods possibly counted in excess. Both are shown even when one list is empty.
    for (const auto &[caption, entries] : {std::pair{tr("以下商品可能漏盘："), c.missed}, std::pair{tr("以下商品可能多盘："), c.extra}}) {
        layout->addWidget(new QLabel(caption, &d));
        auto *list = new QPlainTextEdit(entries.join(QString()), &d);
        list->setReadOnly(true);
        layout->addWidget(list);
    }
    // The request to confirm appears only during an audit, where the answer has an effect.
    if (auditMode) {
        layout->addWidget(new QLabel(tr("请确认商品是否漏盘、多盘。"), &d));
        layout->addWidget(new QLabel(tr("若确认本次盘点无误请点击‘确定’，否则单击‘取消’"), &d));
    }
    auto *box = new QDialogButtonBox(&d);
    box->addButton(tr("确 定"), QDialogButtonBox::AcceptRole);
    box->addButton(tr("取 消 "), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    return d.exec() == QDialog::Accepted;
}

void TfrmCKAllCheck::suibtDistrCheckClick()
{
    // The separate input counts are gathered under this bill's number, so without a number there
    // is nothing to gather them for.
    if (strMTableIDValue.isEmpty()) {
        ShowHintMsg(tr("空单不能进行盘点数据的汇总！"), this);
        return;
    }
    try {
        const QString store = dtsMain()->value(QStringLiteral("StoreNo")).toString();
        // Collecting works on the open lines, so a bill that is merely being viewed is switched to
        // editing first.
        if (mode() == bills::WindowMode::Browse)
            EditOrder();
        const stock::CountCollection c = stock::CollectInputChecks(connection(), strMTableIDValue, store, *dtsDetail());
        // A successful collection with no missed and no extra goods passes without a dialog;
        // failures and differences are reported.
        if (c.result != stock::CountCollection::Collected || !c.missed.isEmpty() || !c.extra.isEmpty())
            showCheckMessage(c, false);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
}

bool TfrmCKAllCheck::OrderCheck(QString &error)
{
    if (strMTableIDValue.isEmpty())
        return TfrmRootOrderBill::OrderCheck(error);
    bills::BillLifecycle life = lifecycle();
    // The audit calls back with its collection and takes the operator's answer from it, so the
    // dialog appears in the middle of the audit. The lambda captures this, which is valid because
    // the call finishes before the method returns.
    const bills::BillOutcome o = stock::AuditWholeCount(
        life, connection(), strMTableIDValue, [this](const stock::CountCollection &c) { return showCheckMessage(c, true); });
    error = o.error;
    // A refusal without validation is not displayed again here, though its text still reaches the
    // caller through error. Other outcomes are shown.
    if (o.status != bills::BillOutcome::Refused || o.validation)
        showOutcome(o);
    showBill(strMTableIDValue);
    return o.ok();
}

TfrmCKInputCheck::TfrmCKInputCheck(QWidget *parent) : TfrmRootOrderBill(stock::ckInputCheckDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("盘点单号"), pnlMain()), row, 0);
    m_counts = new QComboBox(pnlMain());
    m_counts->setObjectName(QStringLiteral("dbLookupWholeOrderNo"));
    grid->addWidget(m_counts, row, 1);
    connect(m_counts, &QComboBox::activated, this, &TfrmCKInputCheck::TakeWholeCheckStore);
    loadCounts();
    // The list is locked until a bill is being edited; NewOrder, EditOrder and opening a bill set
    // it again from the mode.
    m_counts->setEnabled(false);
}

void TfrmCKInputCheck::loadCounts()
{
    m_counts->clear();
    try {
        // Counts not yet audited are offered, with a null CheckFlag read as 0. The LEFT JOIN keeps
        // a count whose store has no entry in JBStore; its store name is then null.
        QSqlQuery q = connection().exec(QStringLiteral("SELECT a.OrderNo, a.StoreNo, b.StoreName FROM CKWholeCheck a "
                                                       "LEFT JOIN JBStore b ON a.StoreNo = b.StoreNo "
                                                       "WHERE COALESCE(a.CheckFlag,0)=0 ORDER BY a.OrderNo"));
        // Each entry carries order number, store number and store name in this order, and
        // TakeWholeCheckStore reads them back by position. The two must change together.
        while (q.next())
            m_counts->addItem(q.value(0).toString(), QVariantList{q.value(0), q.value(1), q.value(2)});
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
}

void TfrmCKInputCheck::TakeWholeCheckStore(int index)
{
    DataSet *m = dtsMain();
    if (index < 0 || m->isEmpty() || mode() == bills::WindowMode::Browse)
        return;
    const QVariantList v = m_counts->itemData(index).toList();
    // The store is already known by its number, so writing its name must not set off the handler
    // for a typed StoreName.
    DataSet::ChangeHandlerSuspender still(*m, {QStringLiteral("StoreName")});
    m->setValue(QStringLiteral("WholeOrderNo"), v.value(0));
    m->setValue(QStringLiteral("StoreNo"), v.value(1));
    m->setValue(QStringLiteral("StoreName"), v.value(2));
    binder()->refresh();
}

void TfrmCKInputCheck::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    const DataSet *m = dtsMain();
    const QString chosen = m->isEmpty() ? QString() : m->value(QStringLiteral("WholeOrderNo")).toString();
    // The list holds open counts only, so a bill whose whole count has since been audited would
    // find no entry. Its number is added to keep it visible, for this list's current contents.
    if (m_counts->findText(chosen) < 0 && !chosen.isEmpty())
        m_counts->addItem(chosen, QVariantList{chosen});
    // A bill without a whole count finds no match, which gives -1 and clears the selection left by
    // the previous bill.
    m_counts->setCurrentIndex(m_counts->findText(chosen));
    m_counts->setEnabled(mode() != bills::WindowMode::Browse);
}

void TfrmCKInputCheck::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    // The counts are read again for a new bill, so those started since the window was opened can
    // be chosen and those audited meanwhile disappear.
    loadCounts();
    // Filling an empty combo box selects its first entry. Clearing that keeps the box from showing
    // a count that was never written to the bill.
    m_counts->setCurrentIndex(-1);
    m_counts->setEnabled(mode() != bills::WindowMode::Browse);
}

void TfrmCKInputCheck::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    m_counts->setEnabled(mode() != bills::WindowMode::Browse);
}

// ---------------------------------------------------------------------------

TfrmCKAdjPrice::TfrmCKAdjPrice(QWidget *parent) : TfrmRootOrderBill(stock::ckAdjPriceDescriptor(), parent) {}

void TfrmCKAdjPrice::AfterGoodsFilled()
{
    try {
        // Runs once goods have been put on the line and completes it from the database; a failure
        // is reported and the line stays in the bill.
        stock::FillAdjustLine(connection(), *dtsDetail());
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
}

void TfrmCKAdjPrice::BindDetailEvents()
{
    TfrmRootOrderBill::BindDetailEvents();
    // The previous value is left empty, as this window's CalcLine does not use it.
    dtsDetail()->onFieldChange(QStringLiteral("CkNPrice"), [this](DataField) { CalcLine(QStringLiteral("CkNPrice"), {}); });
}

bool TfrmCKAdjPrice::CalcLine(const QString &field, const QVariant &)
{
    // Only the new cost and the change move the line; the framework's
    // arithmetic does not run.
    DataSetLine line(*dtsDetail());
    // The field's name is passed on so the rule can tell which figure was typed. The method then
    // reports success for any field, including ones the rule has no use for.
    stock::CalcAdjustLine(line, field);
    return true;
}

// ---------------------------------------------------------------------------

void registerStockBillWindows()
{
    // TfrmCKCombineBase is not registered, because it needs a descriptor and a direction; the
    // assembly and disassembly windows supply them. A window added to this program part needs its
    // own entry here, under the name by which it is to be opened.
    stock::registerStockBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmInitStoreGoods>(QStringLiteral("TfrmInitStoreGoods"));
    r.registerWindow<TfrmCKMove>(QStringLiteral("TfrmCKMove"));
    r.registerWindow<TfrmCKOtherInOut>(QStringLiteral("TfrmCKOtherInOut"));
    r.registerWindow<TfrmCKLose>(QStringLiteral("TfrmCKLose"));
    r.registerWindow<TfrmCKCombine>(QStringLiteral("TfrmCKCombine"));
    r.registerWindow<TfrmCKDepart>(QStringLiteral("TfrmCKDepart"));
    r.registerWindow<TfrmCKCheck>(QStringLiteral("TfrmCKCheck"));
    r.registerWindow<TfrmCKAllCheck>(QStringLiteral("TfrmCKAllCheck"));
    r.registerWindow<TfrmCKInputCheck>(QStringLiteral("TfrmCKInputCheck"));
    r.registerWindow<TfrmCKAdjPrice>(QStringLiteral("TfrmCKAdjPrice"));
    r.registerWindow<TfrmAdjCostPrice>(QStringLiteral("TfrmAdjCostPrice"));
}

} // namespace tolvex
