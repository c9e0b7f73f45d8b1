#pragma once

#include "bills/ui/TfrmRootOrderBill.h"
#include "foundation/forms/ui/TfrmRootSui.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

#include <functional>

#include "bills/engine/PickerQuery.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tolvex {

namespace bills {
struct TradeSide;
}

class DataGrid;
class DataSet;
class DataSetModel;

// The collation picker of a payment (receipt): the partner's open bills by
// period and number part or by an advanced filter, several may be marked;
// "选择" (also a double click) hands the marked rows back; "导出" writes the
// list, and the grid's menu saves its columns or opens the column editor.
class TfrmSelectPayDetail : public TfrmRootSui
{
    Q_OBJECT
public:
    TfrmSelectPayDetail(const bills::TradeSide &side, const QString &partyNo, QWidget *parent = nullptr);

    // The rows picked (the named SQL's columns); empty when none.
    const QList<QVariantMap> &picked() const { return m_picked; }
    DataSet *dtsMain() const { return m_main; }
    DataGrid *dbgMain() const { return m_grid; }

    void IniOperatorRight() override;
    void IniForm() override;
    QDateEdit *dbtBeginDate() const { return m_begin; }
    QDateEdit *dbtEndDate() const { return m_end; }
    QLineEdit *edtOrderNo() const { return m_number; }

    void btQueryClick();
    void btSelectClick();
    // "高级查询": the filter dialog of the picker's module; the partner's open
    // bills narrowed by its condition, without period or number.
    void suiButton3Click();
    // "导出".
    void suiButton5Click();

protected:
    virtual QString askExportFileName();

private:
    void openList(const bills::PickerQuery &q);

    const bills::TradeSide &m_side;
    QString m_partyNo;
    QString m_listSql;
    QList<QVariantMap> m_picked;
    DataSet *m_main;
    DataSetModel *m_model;
    DataGrid *m_grid;
    QDateEdit *m_begin;
    QDateEdit *m_end;
    QLineEdit *m_number;
};

// The step that runs the collation picker: by default the dialog; tests
// install a scripted step. Returns the picked rows.
using CollationPickStep =
    std::function<QList<QVariantMap>(const bills::TradeSide &side, const QString &partyNo, QWidget *parent)>;
CollationPickStep setCollationPickStep(CollationPickStep step);

// The supplier payment "进货付款单" and the customer receipt "销售收款单":
// the kind list, "选 单" (pick open bills) and the automatic spreading of the
// amount over the picked bills.
class TfrmMoneyBill : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    TfrmMoneyBill(const bills::BillDescriptor &desc, const bills::TradeSide &side, QWidget *parent = nullptr);

    QComboBox *suicmbPayType() const { return m_kind; }
    QPushButton *spbtAutoPay() const { return m_autoPay; }
    QPushButton *btBB() const { return m_pick; }

    void NewOrder() override;
    void EditOrder() override;
    // A payment line has no quantity, price or tax: NowCollated and Adjust
    // make its Amount.
    void BindDetailEvents() override;
    // "选 单".
    void btBBClick();
    // "自动付款" / "自动收款".
    void spbtAutoPayClick();
    void suicmbPayTypeChange(int index);

protected:
    void dtsMainAfterOpen() override;

private:
    bool editing() const;

    const bills::TradeSide &m_side;
    QComboBox *m_kind = nullptr;
    QPushButton *m_autoPay = nullptr;
    QPushButton *m_pick = nullptr;
};

class TfrmJHPay : public TfrmMoneyBill
{
    Q_OBJECT
public:
    explicit TfrmJHPay(QWidget *parent = nullptr);
};

class TfrmXSPay : public TfrmMoneyBill
{
    Q_OBJECT
public:
    explicit TfrmXSPay(QWidget *parent = nullptr);
};

// A bill whose lines are expense (or income) items with an amount: no
// quantity, price or tax arithmetic; the typed code finds its item.
class TfrmItemLinesBill : public TfrmRootOrderBill
{
    Q_OBJECT
public:
    TfrmItemLinesBill(const bills::BillDescriptor &desc, bool incomeItems, QWidget *parent = nullptr);
    void BindDetailEvents() override;
    // The item of the current line by a typed name or code (`field`).
    void findLineItem(const QString &field, const QString &text);

private:
    bool m_income;
    bool m_finding = false;
};

// The expense bills "进货费用单" and "销售费用单": the expense-type list (its
// code stored in ExpenseType).
class TfrmExpenseBill : public TfrmItemLinesBill
{
    Q_OBJECT
public:
    explicit TfrmExpenseBill(const bills::BillDescriptor &desc, QWidget *parent = nullptr);

    QComboBox *suidbExpenseType() const { return m_type; }
    void NewOrder() override;
    void EditOrder() override;

protected:
    void dtsMainAfterOpen() override;

private:
    QComboBox *m_type = nullptr;
};

// The cash and bank bills "其他费用单", "其他收入单" (lines of items) and
// "银行存取款" (lines from one account to another).
class TfrmCWBill : public TfrmItemLinesBill
{
    Q_OBJECT
public:
    explicit TfrmCWBill(const bills::BillDescriptor &desc, QWidget *parent = nullptr);
    void BindDetailEvents() override;
    // A double click on an account of a line opens the account picker.
    bool lineCellLookup(const QString &field) override;

private:
    // The account of one side of the current line ("OutRePayName" or
    // "InRePayName") by its name; `pick` opens the picker with every account.
    void findLineAccount(const QString &nameColumn, const QString &text, bool pick);

    bool m_bank;
    bool m_finding = false;
};

class TfrmCWExpense : public TfrmCWBill
{
    Q_OBJECT
public:
    explicit TfrmCWExpense(QWidget *parent = nullptr);
};

class TfrmCWIncome : public TfrmCWBill
{
    Q_OBJECT
public:
    explicit TfrmCWIncome(QWidget *parent = nullptr);
};

class TfrmCWBank : public TfrmCWBill
{
    Q_OBJECT
public:
    explicit TfrmCWBank(QWidget *parent = nullptr);
};

class TfrmJHExpense : public TfrmExpenseBill
{
    Q_OBJECT
public:
    explicit TfrmJHExpense(QWidget *parent = nullptr);
};

class TfrmXSExpense : public TfrmExpenseBill
{
    Q_OBJECT
public:
    explicit TfrmXSExpense(QWidget *parent = nullptr);
};

// Registers the payment, receipt, expense and cash and bank windows.
void registerMoneyWindows();

} // namespace tolvex
