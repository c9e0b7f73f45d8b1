#pragma once

#include "pos/cards/CardRules.h"
#include "pos/cards/PaymentDialogRules.h"
#include "pos/ui/TillForms.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QComboBox;
class QDateEdit;

namespace tolvex::pos {

// The stored-value card part of a payment. Set fltRealAmount and the sale's
// card (strCardCode, fltCardDiscount shown), exec(), then read blnOK,
// fltCardAmount and fltCashAmount. The card's balance is read when the
// dialog opens.
class TfrmCardPay : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmCardPay(QWidget *parent = nullptr);
    Decimal fltRealAmount;
    QString strCardCode;
    Decimal fltCardDiscount = Decimal(100);
    bool blnOK = false;
    Decimal fltCardAmount;
    Decimal fltCashAmount;

    QLineEdit *edtCard = nullptr;
    QLineEdit *edtCash = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblBalance = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void confirm();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void applyStep(const PayStep &step);
    std::unique_ptr<CardPayRules> m_rules;
    QLabel *m_due = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_discount = nullptr;
};

// The bank-card, cash-voucher and cash parts. Set fltRealAmount (and the
// previous fltBankCardAmount / fltCardCashAmount), exec(), then read blnOK,
// strBankNo, VoucherNo, fltBankCardAmount, fltCardCashAmount, fltCashAmount.
class TfrmBankCardPay : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmBankCardPay(QWidget *parent = nullptr);
    Decimal fltRealAmount;
    bool blnOK = false;
    Decimal fltBankCardAmount;
    Decimal fltCardCashAmount;
    Decimal fltCashAmount;
    QString VoucherNo;
    QString strBankNo;

    QLineEdit *edtVoucher = nullptr;
    QLineEdit *edtBank = nullptr;
    QLineEdit *edtCash = nullptr;
    QPushButton *btnVoucherNo = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void confirm();
    void chooseVoucher();
    void cancel();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void applyStep(const PayStep &step);
    std::unique_ptr<BankCardPayRules> m_rules;
    QLabel *m_due = nullptr;
    QLabel *m_total = nullptr;
};

// The voucher number window: strVoucherCode (empty when none) and
// fltVoucherAmount after exec().
class TfrmVoucherCode : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmVoucherCode(QWidget *parent = nullptr);
    QString strVoucherCode;
    Decimal fltVoucherAmount;
    QLineEdit *edtCode = nullptr;
    QPushButton *btnOk = nullptr;
    void confirm();
};

// The card choice of the sale screen (F4): exec(), then blnSave tells that
// a card was accepted and `card` holds it (points and balance as changed
// here). Accepting happens on Enter: cancelling afterwards keeps the card.
class TfrmSelectCards : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectCards(QWidget *parent = nullptr);
    bool blnSave = false;
    CardState card;

    QLineEdit *edtCardCode = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnPoints = nullptr;
    QPushButton *btnTopUp = nullptr;
    QPushButton *btnPassword = nullptr;
    QLabel *lblDiscount = nullptr;
    QLabel *lblBalance = nullptr;
    QLabel *lblPoints = nullptr;

    void enterCard();
    void confirm();
    void points();
    void topUp();
    void changePassword();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The right, a card and the connection for points, top-up and password.
    bool mayChangeCard(int right);
    void clearPanel();
    void showCard(const CardRow &card);
    QList<QLabel *> m_panel;
};

// A new card, on the server (online only).
class TfrmQTAddCards : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmQTAddCards(QWidget *parent = nullptr);
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtHolder = nullptr;
    QComboBox *cmbType = nullptr;
    QComboBox *cmbMode = nullptr;
    QLineEdit *edtPassword = nullptr;
    QComboBox *cmbSex = nullptr;
    QDateEdit *dtSend = nullptr;
    QDateEdit *dtBegin = nullptr;
    QDateEdit *dtBirth = nullptr;
    QLineEdit *edtTelephone = nullptr;
    QLineEdit *edtPostNo = nullptr;
    QLineEdit *edtAddress = nullptr;
    QLineEdit *edtDiscount = nullptr;
    QLineEdit *edtAmount = nullptr;
    QLineEdit *edtOperator = nullptr;
    QComboBox *cmbIdType = nullptr;
    QLineEdit *edtIdNo = nullptr;
    QLabel *lblDiscount = nullptr;
    QLabel *lblAmount = nullptr;
    QPushButton *btnSave = nullptr;
    bool saved = false;
    void save();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void modeChanged();
    void typeChanged();
};

} // namespace tolvex::pos
