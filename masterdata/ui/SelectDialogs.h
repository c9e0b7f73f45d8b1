#pragma once

#include "masterdata/ui/TfrmSelect.h"

#include <QList>
#include <QStringList>

namespace tolvex {

// The select dialogs of the base tables. Each names its statement, its
// table's key, code and name, its type tree, the module whose rights govern
// add and edit, and its editor.

class TfrmSelectEmployee : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectEmployee(QWidget *parent = nullptr);
};

// Lists only the clients the operator may see; clients are not edited here.
class TfrmSelectClient : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectClient(QWidget *parent = nullptr);

protected:
    QString extraListCondition() const override;
};

class TfrmSelectSupplier : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectSupplier(QWidget *parent = nullptr);
};

class TfrmSelectRePay : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectRePay(QWidget *parent = nullptr);
};

class TfrmSelectStore : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectStore(QWidget *parent = nullptr);
};

// Preselects the income branch of the tree for income bills, the expense
// branch otherwise.
class TfrmSelectExpense : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectExpense(QWidget *parent = nullptr);

protected:
    void afterTreeLoaded() override;
};

// One goods, for the goods look-up; no editor.
class TfrmSelectGoodsOne : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectGoodsOne(QWidget *parent = nullptr);
};

class TfrmSelectCards : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectCards(QWidget *parent = nullptr);
};

class TfrmSelectQTShop : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectQTShop(QWidget *parent = nullptr);
};

class TfrmSelectCashier : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectCashier(QWidget *parent = nullptr);
};

// Goods picked several at once. Each chosen goods is handed to the owner
// through goodsSelected(), synchronously and in the order the rows were
// selected, while the dialog is still on screen.
class TfrmSelectGoods : public TfrmSelect
{
    Q_OBJECT
public:
    explicit TfrmSelectGoods(QWidget *parent = nullptr);

    // The selected rows of the list (data-set rows) in the order they were selected.
    QList<int> selectedRowsInOrder() const { return m_order; }
    // Marks a row of the list as selected (added at the end of the order).
    void selectRow(int row);

    void btSelectClick() override;
    bool FormKeyDown(QKeyEvent *event) override;

signals:
    // One goods chosen; the receiver handles it before the next one comes.
    void goodsSelected(const QString &goodsNo);

private:
    void trackSelection();
    QList<int> m_order;
};

// Registers the select dialogs in the window registry and installs them as
// the dialog step of the look-up routines.
void registerSelectDialogs();

} // namespace tolvex
