#pragma once

#include "foundation/forms/ui/TfrmRootDialog.h"
#include "masterdata/CardMasterRules.h"
#include "masterdata/ui/MasterEditor.h"
#include "masterdata/ui/MasterList.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tolvex {

// Cards, the point-discount scale, top-ups and vouchers of the till menu.

// The base of their editors: the window's checks of the row, shown as each
// check asks, before the record editor's own; "保存失败，已存在相同编号" above
// the database's reason when a save fails.
class CardEditor : public MasterEditor
{
    Q_OBJECT
public:
    using MasterEditor::MasterEditor;

protected:
    bool ValidateRecord() override;
    QString saveFailureText() const override;
    // The window's checks of the row (empty: passed).
    virtual CardCheck checkRow(const DataSet &ds) const = 0;
};

class TfrmCardsInfoEdit : public CardEditor
{
    Q_OBJECT
public:
    explicit TfrmCardsInfoEdit(QWidget *parent = nullptr);
    void IniForm() override;
    QComboBox *cmbCardType() const { return m_type; }
    QComboBox *cmbSalesType() const { return m_mode; }
    QLineEdit *edtDiscount() const { return m_discount; }
    QLineEdit *edtAmount() const { return m_amount; }
    QLineEdit *edtPassword() const { return m_password; }

protected:
    CardCheck checkRow(const DataSet &ds) const override;
    void initNewRow(DataSet &ds) override;
    void beforeSave(DataSet &ds) override;
    void refreshOwnControls() override;

private:
    void modeChosen();
    QComboBox *m_type;
    QComboBox *m_mode;
    QLineEdit *m_discount;
    QLineEdit *m_amount;
    QLineEdit *m_password;
};

class TfrmCardsInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmCardsInfo(QWidget *parent = nullptr);
    void IniForm() override;
};

class TfrmCardDiscountEdit : public CardEditor
{
    Q_OBJECT
public:
    explicit TfrmCardDiscountEdit(QWidget *parent = nullptr);

protected:
    CardCheck checkRow(const DataSet &ds) const override;
};

class TfrmCardDiscount : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmCardDiscount(QWidget *parent = nullptr);
};

// A top-up is only ever added: an existing one opens for viewing, and a
// correction is a further top-up.
class TfrmAddCardAmountEdit : public MasterEditor
{
    Q_OBJECT
public:
    explicit TfrmAddCardAmountEdit(QWidget *parent = nullptr);
    void IniForm() override;
    QLineEdit *edtCardsCode() const { return m_code; }
    QLineEdit *edtAmount() const { return m_amountEdit; }
    QPushButton *btnCard() const { return m_pick; }
    // Chooses the card of the typed code (or through the select dialog).
    void chooseCard();
    // "保存": the checks, then the top-up with the card's balance.
    void saveTopUpClick();

protected:
    void initNewRow(DataSet &ds) override;

private:
    QLineEdit *m_code;
    QLineEdit *m_amountEdit;
    QPushButton *m_pick;
};

class TfrmAddCardAmount : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmAddCardAmount(QWidget *parent = nullptr);

protected:
    void DeleteRecord(const QVariant &key) override;
};

class TfrmVoucherEdit : public CardEditor
{
    Q_OBJECT
public:
    explicit TfrmVoucherEdit(QWidget *parent = nullptr);

protected:
    CardCheck checkRow(const DataSet &ds) const override;
    void initNewRow(DataSet &ds) override;
};

// "批量生成礼卷".
class TfrmAllAddVoucher : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmAllAddVoucher(QWidget *parent = nullptr);
    QLineEdit *edtStart;
    QLineEdit *edtCount;
    QDateEdit *dtBegin;
    QDateEdit *dtEnd;
    QLineEdit *edtAmount;
    void okClick();
};

class TfrmVoucherInfo : public MasterList
{
    Q_OBJECT
public:
    explicit TfrmVoucherInfo(QWidget *parent = nullptr);
    void IniForm() override;
    bool weChatMode() const { return m_weChat; }
    void batchClick();

private:
    bool m_weChat = false;
    QAction *m_batch = nullptr;
};

void registerCardWindows();

} // namespace tolvex
