#pragma once

#include "bills/ui/TfrmRootOrderBill.h"

class QComboBox;

namespace tolvex {

// The stock bills' windows: the engine's bill window configured by each
// bill's descriptor (the engine's window marks CKPrice and CKAmount as cost
// columns).

// "初始化库存商品录入".
class TfrmInitStoreGoods : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmInitStoreGoods(QWidget *parent = nullptr);
};

// "仓库调拨单".
class TfrmCKMove : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKMove(QWidget *parent = nullptr);
};

// "报损单".
class TfrmCKLose : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKLose(QWidget *parent = nullptr);
};

// "其他收发货单": the list "出入库类型" (入库类 / 出库类) sets InOutFlag and
// narrows the list "收发货类型" (InOutTypeNo) to the types of that kind.
class TfrmCKOtherInOut : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKOtherInOut(QWidget *parent = nullptr);

    QComboBox *suiCmbStoreType() const { return m_kind; }
    QComboBox *dbLookupType() const { return m_type; }
    void NewOrder() override;
    void EditOrder() override;

protected:
    void dtsMainAfterOpen() override;

private:
    void suiCmbStoreTypeChange(int index);
    // Fills the type list with the types of the in/out flag (all for -1).
    void loadTypes(int inOutFlag);
    void lockLists();

    QComboBox *m_kind = nullptr;
    QComboBox *m_type = nullptr;
};

void registerStockBillWindows();

} // namespace tolvex
