#pragma once

#include "bills/ui/TfrmRootOrderBill.h"
#include "platform/core/Decimal.h"

class QCheckBox;
class QToolButton;

namespace tolvex {

// The production bills' windows on the engine's bill window.

// "主生产计划单": one product, its planned quantity and finish date; no lines.
class TfrmSCMPlan : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmSCMPlan(QWidget *parent = nullptr);

    QCheckBox *dbchkStopFlag() const { return m_stop; }
    void HeaderLookup(int tag) override;
    // The product for a typed goods name (the goods button and the name box).
    void SelectPlanGoods(const QString &typedName);
    void NewOrder() override;
    void EditOrder() override;

protected:
    void dtsMainAfterOpen() override;

private:
    QCheckBox *m_stop = nullptr;
};

// "加工单": the product's components fill the lines and follow its quantity;
// "主生产计划" takes what is left of an audited plan, "完工" finishes the order.
class TfrmSCManuOrder : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmSCManuOrder(QWidget *parent = nullptr);

    QCheckBox *dbchkInAllFlag() const { return m_finished; }
    void HeaderLookup(int tag) override;
    void SelectManuGoods(const QString &typedName);
    void bPlanExecute();
    void bFinishExecute();
    Decimal oldQuantity() const { return dblMasterOldQty; }

protected:
    void dtsMainAfterOpen() override;

private:
    void quantityChanged();

    QCheckBox *m_finished = nullptr;
    Decimal dblMasterOldQty;
};

// "领料单" and "退料单": "选生产单" takes the lines of an audited, unfinished
// manufacturing order of the bill's department.
class TfrmMaterialBill : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    TfrmMaterialBill(const bills::BillDescriptor &desc, bool issue, QWidget *parent = nullptr);
    void bTakeOrderExecute();

private:
    bool m_issue;
};

class TfrmSCTakeMaterial : public TfrmMaterialBill
{
    Q_OBJECT
public:
    explicit TfrmSCTakeMaterial(QWidget *parent = nullptr);
};

class TfrmReturnMaterial : public TfrmMaterialBill
{
    Q_OBJECT
public:
    explicit TfrmReturnMaterial(QWidget *parent = nullptr);
};

// "生产验收入库单": "选生产单" takes a finished order; the finished quantity
// rescales the materials consumed, whose cost is the product's cost.
class TfrmSCInStoreOrder : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    explicit TfrmSCInStoreOrder(QWidget *parent = nullptr);
    void bTakeOrderExecute();
    Decimal oldQuantity() const { return dblMasterOldQty; }

protected:
    void dtsMainAfterOpen() override;

private:
    void quantityChanged();

    Decimal dblMasterOldQty;
};

void registerProductionWindows();

} // namespace tolvex
