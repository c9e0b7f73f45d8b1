#pragma once

#include "bills/ui/TfrmRootOrderBill.h"
#include "stock/bills/CountBill.h"

#include <QDialog>

#include <functional>

class QPushButton;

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

    bool CalcLine(const QString &field, const QVariant &previous) override;
    void BindDetailEvents() override;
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

// "组装单" and "拆卸单": the product on the header (only goods made of
// components are offered, and only once the store is chosen) fills the lines
// with its components; a change of the product quantity rescales them, and
// the lines' cost gives the product's cost.
class TfrmCKCombineBase : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKCombineBase(const bills::BillDescriptor &desc, bool assembly, QWidget *parent = nullptr);

    void HeaderLookup(int tag) override;
    // The product for a typed goods name (the goods button and the name box).
    void SelectCombineGoods(const QString &typedName);
    // The quantity the lines are scaled for (0 before a product or quantity).
    Decimal oldQuantity() const { return dblMasterOldQty; }

protected:
    void dtsMainAfterOpen() override;

private:
    void productQuantityChanged();
    void costFromLines();

    bool m_assembly;
    Decimal dblMasterOldQty;
};

class TfrmCKCombine : public TfrmCKCombineBase
{
    Q_OBJECT
public:
    explicit TfrmCKCombine(QWidget *parent = nullptr);
};

class TfrmCKDepart : public TfrmCKCombineBase
{
    Q_OBJECT
public:
    explicit TfrmCKDepart(QWidget *parent = nullptr);
};

// The small choice dialogs of the counts: radio items, "确定" keeps the
// chosen index in intResult, "取消" leaves it at -1.
class TfrmCountChoice : public QDialog
{
    Q_OBJECT
public:
    TfrmCountChoice(const QString &caption, const QString &text, const QStringList &items, QWidget *parent = nullptr);
    int intResult = -1;

    // The step that shows a dialog and returns its answer; tests install
    // their own (the class name tells which dialog).
    using Step = std::function<int(const QString &dialogClass)>;
    static Step setStep(Step step);
    static int ask(const QString &dialogClass, QWidget *parent);
};

// "仓库盘点单（方法1）".
class TfrmCKCheck : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKCheck(QWidget *parent = nullptr);

    void AfterGoodsFilled() override;
    bool CalcLine(const QString &field, const QVariant &previous) override;
    void BindDetailEvents() override;
    void SelectLineUnit() override;
    bool OrderCheck(QString &error) override;

private:
    void dtsDetailAfterPost();
};

// "仓库盘点单（方法2）": "开始盘点" lists the store's goods with their book
// quantities; "盘点数据汇总" previews the input bills' counts.
class TfrmCKAllCheck : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKAllCheck(QWidget *parent = nullptr);

    QPushButton *suibtCreateGoods() const { return m_start; }
    QPushButton *suibtDistrCheck() const { return m_collect; }
    void NewOrder() override;
    void EditOrder() override;
    bool CalcLine(const QString &field, const QVariant &previous) override;
    void BindDetailEvents() override;
    bool OrderCheck(QString &error) override;
    void suibtCreateGoodsClick();
    void suibtDistrCheckClick();

protected:
    void dtsMainAfterOpen() override;

private:
    // The check window; true when confirmed.
    bool showCheckMessage(const stock::CountCollection &c, bool auditMode);

    QPushButton *m_start = nullptr;
    QPushButton *m_collect = nullptr;
};

// "盘点数录入单(方法2)": the count it feeds is chosen among the unaudited
// whole-store counts; the store follows the count.
class TfrmCKInputCheck : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKInputCheck(QWidget *parent = nullptr);

    QComboBox *dbLookupWholeOrderNo() const { return m_counts; }
    void NewOrder() override;
    void EditOrder() override;

protected:
    void dtsMainAfterOpen() override;

private:
    void loadCounts();
    void TakeWholeCheckStore(int index);

    QComboBox *m_counts = nullptr;
};

// "成本调价单": the operator types the new cost or the change per unit.
class TfrmCKAdjPrice : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmCKAdjPrice(QWidget *parent = nullptr);

    void AfterGoodsFilled() override;
    bool CalcLine(const QString &field, const QVariant &previous) override;
    void BindDetailEvents() override;
};

void registerStockBillWindows();

} // namespace tolvex
