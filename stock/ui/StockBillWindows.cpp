#include "stock/ui/StockBillWindows.h"

#include "bills/ui/BillPickers.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/bills/StockBills.h"
#include "stock/bills/StockRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSqlQuery>

namespace tolvex {

TfrmInitStoreGoods::TfrmInitStoreGoods(QWidget *parent) : TfrmRootOrderBill(stock::initStoreDescriptor(), parent) {}

TfrmCKMove::TfrmCKMove(QWidget *parent) : TfrmRootOrderBill(stock::ckMoveDescriptor(), parent) {}

TfrmCKLose::TfrmCKLose(QWidget *parent) : TfrmRootOrderBill(stock::ckLoseDescriptor(), parent) {}

// ---------------------------------------------------------------------------

TfrmCKOtherInOut::TfrmCKOtherInOut(QWidget *parent) : TfrmRootOrderBill(stock::ckOtherInOutDescriptor(), parent)
{
    QGridLayout *grid = headerGrid();
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("出入库类型"), pnlMain()), row, 0);
    m_kind = new QComboBox(pnlMain());
    m_kind->setObjectName(QStringLiteral("suiCmbStoreType"));
    m_kind->addItems({tr("入库类"), tr("出库类")});
    grid->addWidget(m_kind, row, 1);
    grid->addWidget(new QLabel(tr("收发货类型"), pnlMain()), row, 2);
    m_type = new QComboBox(pnlMain());
    m_type->setObjectName(QStringLiteral("dbLookupType"));
    grid->addWidget(m_type, row, 3);
    connect(m_kind, &QComboBox::activated, this, &TfrmCKOtherInOut::suiCmbStoreTypeChange);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        DataSet *m = dtsMain();
        if (m->isEmpty() || mode() == bills::WindowMode::Browse || index < 0)
            return;
        m->setValue(QStringLiteral("InOutTypeNo"), m_type->itemData(index));
    });
    loadTypes(-1);
    lockLists();
}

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
    loadTypes(index);
    m_type->setCurrentIndex(m_type->findData(chosen));
    m_type->setEnabled(true);
}

void TfrmCKOtherInOut::dtsMainAfterOpen()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    const DataSet *m = dtsMain();
    const QVariant flag = m->isEmpty() ? QVariant() : m->value(QStringLiteral("InOutFlag"));
    m_kind->setCurrentIndex(flag.isNull() ? -1 : flag.toInt() == stock::OtherReceipt ? 0 : flag.toInt() == stock::OtherIssue ? 1 : -1);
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
    m_type->setEnabled(false);
}

void TfrmCKOtherInOut::EditOrder()
{
    TfrmRootOrderBill::EditOrder();
    if (mode() != bills::WindowMode::Edit)
        return;
    m_kind->setEnabled(true);
    m_type->setEnabled(false);
}

// ---------------------------------------------------------------------------

void registerStockBillWindows()
{
    stock::registerStockBills();
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmInitStoreGoods>(QStringLiteral("TfrmInitStoreGoods"));
    r.registerWindow<TfrmCKMove>(QStringLiteral("TfrmCKMove"));
    r.registerWindow<TfrmCKOtherInOut>(QStringLiteral("TfrmCKOtherInOut"));
    r.registerWindow<TfrmCKLose>(QStringLiteral("TfrmCKLose"));
}

} // namespace tolvex
