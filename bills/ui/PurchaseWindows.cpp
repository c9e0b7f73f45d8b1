#include "bills/ui/PurchaseWindows.h"

#include "bills/engine/BillValues.h"
#include "bills/purchase/PurchaseBills.h"
#include "bills/purchase/PurchaseCopy.h"
#include "bills/ui/BillPickers.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace tolvex {

namespace {

QToolButton *sourceButton(QWidget *parent)
{
    auto *bt = new QToolButton(parent);
    bt->setObjectName(QStringLiteral("bt"));
    bt->setText(QStringLiteral("..."));
    bt->setFocusPolicy(Qt::NoFocus);
    return bt;
}

void placeBeside(QGridLayout *grid, QWidget *control, QWidget *extra)
{
    const int index = grid->indexOf(control);
    if (index < 0)
        return;
    int row, col, rs, cs;
    grid->getItemPosition(index, &row, &col, &rs, &cs);
    grid->removeWidget(control);
    auto *box = new QWidget(control->parentWidget());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    control->setParent(box);
    h->addWidget(control, 1);
    extra->setParent(box);
    h->addWidget(extra);
    grid->addWidget(box, row, col, rs, cs);
}

} // namespace

// ---------------------------------------------------------------------------

TfrmBuyOrder::TfrmBuyOrder(QWidget *parent) : TfrmRootOrderBill(bills::buyOrderDescriptor(), parent) {}

bool TfrmBuyOrder::CalcLine(const QString &field, const QVariant &previous)
{
    const bool ok = TfrmRootOrderBill::CalcLine(field, previous);
    if (!ok || field.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) != 0)
        return ok;
    DataSet *d = dtsDetail();
    if (!d->hasField(QStringLiteral("InStoreQty")))
        return ok;
    const Decimal received = bills::amountOf(d->value(QStringLiteral("InStoreQty")));
    if (received > bills::amountOf(d->value(QStringLiteral("Quantity")))) {
        ShowHintMsg(tr("订货数量不能小于入库数量!"), this);
        d->setValue(QStringLiteral("Quantity"), received.toVariant());
    }
    return ok;
}

// ---------------------------------------------------------------------------

TfrmCKJHOrder::TfrmCKJHOrder(QWidget *parent) : TfrmRootOrderBill(bills::ckjhOrderDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("入库类型"), pnlMain()), row, 2);
    m_type = new QComboBox(pnlMain());
    m_type->setObjectName(QStringLiteral("suiCmbInStoreType"));
    m_type->addItems({tr("进货收货"), tr("进货退回")});
    m_type->setCurrentIndex(-1);
    m_type->setEnabled(false);
    grid->addWidget(m_type, row, 3);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        DataSet *m = dtsMain();
        if (m->isEmpty() || mode() == bills::WindowMode::Browse)
            return;
        m->setValue(QStringLiteral("InOutTypeNo"), index + 1);
    });
    QToolButton *bt = sourceButton(pnlMain());
    placeBeside(grid, headerControl(QStringLiteral("BillOrderNo")), bt);
    connect(bt, &QToolButton::clicked, this, &TfrmCKJHOrder::btClick);
}

void TfrmCKJHOrder::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (!m_type)
        return;
    const DataSet *m = dtsMain();
    const int type = m->isEmpty() ? 0 : m->value(QStringLiteral("InOutTypeNo")).toInt();
    m_type->setCurrentIndex(type == 1 ? 0 : type == 2 ? 1 : -1);
    m_type->setEnabled(false);
}

void TfrmCKJHOrder::NewOrder()
{
    TfrmRootOrderBill::NewOrder();
    m_type->setCurrentIndex(-1);
    m_type->setEnabled(true);
}

void TfrmCKJHOrder::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    if (mode() == bills::WindowMode::Edit)
        m_type->setEnabled(true);
}

void TfrmCKJHOrder::bQueryExecute()
{
    const QString picked = runBillPicker(QStringLiteral("TfrmSelectCKJHOrder"), bills::PickerCondition::none(), this);
    if (!picked.isEmpty())
        showBill(picked);
}

void TfrmCKJHOrder::btClick()
{
    if (mode() != bills::WindowMode::New) {
        ShowErrorMsg(tr("单据不是新增单据，不能选单号"), this);
        return;
    }
    if (m_type->currentIndex() < 0) {
        ShowErrorMsg(tr("请选择入库类型"), this);
        m_type->setFocus();
        return;
    }
    const bool returnOrder = m_type->currentIndex() == 1;
    DataSet *m = dtsMain();
    const bills::PickerCondition condition = bills::PickerCondition::sourceBills(
        true, m->value(QStringLiteral("SupplierNo")).toString(), m->value(QStringLiteral("StoreNo")).toString());
    const QString picked = runBillPicker(returnOrder ? QStringLiteral("TfrmSelectReBOrder") : QStringLiteral("TfrmSelectBOrder"),
                                         condition, this);
    if (picked.isEmpty())
        return;
    {
        DataSet::ControlsDisabler quiet(*dtsDetail());
        bills::copyIntoReceipt(connection(), picked, returnOrder, *m, *dtsDetail());
        intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
        AppendBlankRows(*dtsDetail(), 20);
    }
    binder()->refresh();
}

// ---------------------------------------------------------------------------

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget *parent) : TfrmRootOrderBill(bills::buyReturnOrderDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    QToolButton *bt = sourceButton(pnlMain());
    placeBeside(grid, headerControl(QStringLiteral("ReturnOrderNo")), bt);
    connect(bt, &QToolButton::clicked, this, &TfrmBuyReturnOrder::btClick);
}

void TfrmBuyReturnOrder::btClick()
{
    if (mode() != bills::WindowMode::New) {
        ShowErrorMsg(tr("单据不是新增单据，不能选单号"), this);
        return;
    }
    DataSet *m = dtsMain();
    const bills::PickerCondition condition = bills::PickerCondition::sourceBills(
        false, m->value(QStringLiteral("SupplierNo")).toString(), m->value(QStringLiteral("StoreNo")).toString());
    const QString picked = runBillPicker(QStringLiteral("TfrmSelectBOrder"), condition, this);
    if (picked.isEmpty())
        return;
    QString info;
    {
        DataSet::ControlsDisabler quiet(*dtsDetail());
        bills::copyIntoReturn(connection(), picked, *m, *dtsDetail(), &info);
        intSeria = int(GetDataSetMaxInt(*dtsDetail(), QStringLiteral("SerialNo")));
        AppendBlankRows(*dtsDetail(), 20);
    }
    binder()->refresh();
    if (!info.isEmpty())
        ShowHintMsg(info, this);
}

// ---------------------------------------------------------------------------

void registerPurchaseWindows()
{
    bills::registerPurchaseBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmBuyOrder>(QStringLiteral("TfrmBuyOrder"));
    r.registerWindow<TfrmCKJHOrder>(QStringLiteral("TfrmCKJHOrder"));
    r.registerWindow<TfrmBuyReturnOrder>(QStringLiteral("TfrmBuyReturnOrder"));
    registerBillPickers();
}

} // namespace tolvex
