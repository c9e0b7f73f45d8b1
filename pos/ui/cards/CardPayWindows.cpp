/*
 * Takes payment by stored-value card or by bank card and voucher, each with cash on top, and looks
 * up the voucher's number in a small window of its own. The caller sets the amount due and shows
 * the window; showEvent then builds a new rules object and fills the boxes. Enter in a box hands
 * the texts to the rules, whose PayStep names the next box or the reason for a refusal. confirm
 * copies the amounts out of the rules and sets blnOK once they agree, so a caller must look at
 * blnOK before using the amounts.
 */
#include "pos/ui/cards/CardWindows.h"
#include "pos/ui/cards/CardWindowSupport.h"

#include "pos/CashierRules.h"
#include "pos/QTProAndFunc.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/db/Connection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace tolvex::pos {

// ---- stored-value card --------------------------------------------------------

TfrmCardPay::TfrmCardPay(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmCardPay"));
    setWindowTitle(tr("储值卡支付"));
    auto *form = new QFormLayout(this);
    m_due = cardui::valueLabel("lblDue");
    m_code = cardui::valueLabel("lblCode");
    m_discount = cardui::valueLabel("lblDiscount");
    lblBalance = cardui::valueLabel("lblBalance");
    lblTotal = cardui::valueLabel("lblTotal");
    edtCard = cardui::amountBox("edtCard", this);
    edtCash = cardui::amountBox("edtCash", this);
    form->addRow(tr("应收款："), m_due);
    form->addRow(tr("卡号："), m_code);
    form->addRow(tr("折扣："), m_discount);
    form->addRow(tr("卡余额："), lblBalance);
    form->addRow(tr("本次支付："), edtCard);
    form->addRow(tr("加补现金："), edtCash);
    form->addRow(tr("总计客付："), lblTotal);
    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定"), this, [this] { confirm(); });
    btnCancel = tillButton(tr("取 消"), this, [this] {
        blnOK = false;
        reject();
    });
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    form->addRow(row);
    // The rules work out the total from both texts. Before the first show there are no rules yet,
    // and the label is set empty instead of going through a null pointer.
    const auto total = [this] { lblTotal->setText(m_rules ? m_rules->totalText(edtCard->text(), edtCash->text()) : QString()); };
    connect(edtCard, &QLineEdit::textChanged, this, total);
    connect(edtCash, &QLineEdit::textChanged, this, total);
    bindScreenKeyPad({edtCard, edtCash});
}

// Runs at every show, so a reused window carries no result over. The rules must be built before
// the boxes are filled: setText fires textChanged, and the total would otherwise be worked out
// with the previous payment's rules or with none.
void TfrmCardPay::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    blnOK = false;
    fltCardAmount = Decimal();
    fltCashAmount = Decimal();
    Decimal balance;
    try {
        // A card that is not found, or a look-up that throws, leaves the balance at zero; the
        // window still opens and the rules start from that zero.
        if (const std::optional<CardRow> card = FindCard(strCardCode))
            balance = card->amount;
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
    }
    m_rules = std::make_unique<CardPayRules>(fltRealAmount, balance);
    m_due->setText(payText(fltRealAmount));
    m_code->setText(strCardCode);
    m_discount->setText(fltCardDiscount.toString());
    lblBalance->setText(balance.toString());
    edtCard->setText(m_rules->openingCardText());
    edtCash->setText(m_rules->openingCashText());
    cardui::selectBox(edtCard);
}

void TfrmCardPay::keyPressEvent(QKeyEvent *e)
{
    // No keys of its own: only the buttons end it (Esc does not close it).
    if (cardui::isEnterKey(e) && btnOk->hasFocus()) {
        confirm();
        return;
    }
    // The base class is not called, because QDialog's own handler closes on Esc and can press a
    // default button on Enter.
    e->ignore();
}

// Sees the keys of the two boxes before they do. True swallows a key, false lets the box handle
// it: "5" passes, while "a", an arrow key or Esc is dropped. Enter is used up here, after a blank
// box has become "0", and the rules decide where the focus goes next.
bool TfrmCardPay::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || (o != edtCard && o != edtCash))
        return TfrmRootDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (!cardui::amountKeyAllowed(k))
        return true;
    if (!cardui::isEnterKey(k) || !m_rules)
        return false;
    auto *box = static_cast<QLineEdit *>(o);
    cardui::zeroWhenEmpty(box);
    applyStep(box == edtCard ? m_rules->enterCard(edtCard->text())
                             : m_rules->enterCash(edtCard->text(), edtCash->text()));
    return true;
}

void TfrmCardPay::applyStep(const PayStep &step)
{
    cardui::showPayStep(step, edtCash, {{PayBox::Card, edtCard}, {PayBox::Cash, edtCash}, {PayBox::Ok, btnOk}});
}

// Both texts are judged again, since the button can be pressed without Enter in either box. On a
// refusal the window stays open and the result fields keep the zeros set at show.
void TfrmCardPay::confirm()
{
    if (!m_rules)
        return;
    const PayStep step = m_rules->confirm(edtCard->text(), edtCash->text());
    if (!step.ok()) {
        applyStep(step);
        return;
    }
    fltCardAmount = m_rules->fltCardAmount;
    fltCashAmount = m_rules->fltCashAmount;
    blnOK = true;
    accept();
}

// ---- bank card and cash voucher -----------------------------------------------

TfrmBankCardPay::TfrmBankCardPay(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmBankCardPay"));
    setWindowTitle(tr("银行卡/现金卷支付"));
    auto *form = new QFormLayout(this);
    m_due = cardui::valueLabel("lblDue");
    m_total = cardui::valueLabel("lblTotal");
    edtVoucher = cardui::amountBox("edtVoucher", this);
    edtBank = cardui::amountBox("edtBank", this);
    edtCash = cardui::amountBox("edtCash", this);
    btnVoucherNo = tillButton(tr("号码[F6]"), this, [this] { chooseVoucher(); });
    auto *voucherRow = new QHBoxLayout;
    voucherRow->addWidget(edtVoucher);
    voucherRow->addWidget(btnVoucherNo);
    form->addRow(tr("应收款："), m_due);
    form->addRow(tr("现金劵付额："), voucherRow);
    form->addRow(tr("银行卡付额："), edtBank);
    form->addRow(tr("加补现金额："), edtCash);
    form->addRow(tr("总计客付："), m_total);
    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定[F5]"), this, [this] { confirm(); });
    btnCancel = tillButton(tr("取 消[Esc]"), this, [this] { cancel(); });
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    form->addRow(row);
    bindScreenKeyPad({edtVoucher, edtBank, edtCash});
}

// Unlike the card window, this one keeps amounts from an earlier pass: a bank part of 30 comes
// back in its box, while cash starts again at 0.
void TfrmBankCardPay::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    blnOK = false;
    m_rules = std::make_unique<BankCardPayRules>(fltRealAmount, till().blnVoucherOn);
    // A voucher part brought back from an earlier pass keeps its number, so
    // the amount never stands without the voucher it came from.
    if (fltCardCashAmount.isZero())
        VoucherNo.clear();
    else if (!VoucherNo.isEmpty())
        m_rules->setVoucher(VoucherNo, fltCardCashAmount);
    m_due->setText(payText(fltRealAmount));
    m_total->setText(payText(fltRealAmount));
    edtVoucher->setText(fltCardCashAmount.toString());
    edtBank->setText(fltBankCardAmount.toString());
    edtCash->setText(QStringLiteral("0"));
    const bool vouchers = m_rules->vouchersOn();
    // With vouchers on, the amount has to come from a voucher number, so the box is closed and the
    // button takes its place. With vouchers off, the button is hidden and the amount is typed.
    btnVoucherNo->setVisible(vouchers);
    edtVoucher->setReadOnly(vouchers);
    edtVoucher->setEnabled(!vouchers);
    cardui::selectBox(edtBank);
}

void TfrmBankCardPay::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        confirm();
        return;
    }
    if (e->key() == Qt::Key_F6) {
        if (btnVoucherNo->isVisible())
            chooseVoucher();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (cardui::isEnterKey(e) && btnOk->hasFocus()) {
        confirm();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

bool TfrmBankCardPay::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || (o != edtVoucher && o != edtBank && o != edtCash))
        return TfrmRootDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // These keys must pass before the amount check, which would swallow them. The box has no use
    // for them, so they travel up to keyPressEvent.
    if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F6 || k->key() == Qt::Key_Escape)
        return false;
    if (!cardui::amountKeyAllowed(k))
        return true;
    if (!cardui::isEnterKey(k) || !m_rules)
        return false;
    // The rules read a neighbouring box as well, so blanks are filled in all three: Enter in a
    // blank bank box beside a blank voucher box sends "0" and "0".
    for (QLineEdit *box : {edtVoucher, edtBank, edtCash})
        cardui::zeroWhenEmpty(box);
    if (o == edtVoucher)
        applyStep(m_rules->enterVoucher(edtVoucher->text(), edtBank->text()));
    else if (o == edtBank)
        applyStep(m_rules->enterBank(edtVoucher->text(), edtBank->text()));
    else
        btnOk->setFocus();
    return true;
}

void TfrmBankCardPay::applyStep(const PayStep &step)
{
    // With vouchers on the voucher box is closed: the number button stands for it.
    QWidget *voucher = edtVoucher->isEnabled() ? static_cast<QWidget *>(edtVoucher) : btnVoucherNo;
    cardui::showPayStep(step, edtCash,
                {{PayBox::Voucher, voucher}, {PayBox::Bank, edtBank}, {PayBox::Cash, edtCash}, {PayBox::Ok, btnOk}});
}

void TfrmBankCardPay::confirm()
{
    if (!m_rules)
        return;
    const PayStep step = m_rules->confirm(edtVoucher->text(), edtBank->text(), edtCash->text());
    if (!step.ok()) {
        applyStep(step);
        return;
    }
    // Copied after the rules agree, so a refused attempt leaves the amounts of the earlier pass
    // untouched.
    fltBankCardAmount = m_rules->fltBankCardAmount;
    fltCardCashAmount = m_rules->fltCardCashAmount;
    fltCashAmount = m_rules->fltCashAmount;
    VoucherNo = m_rules->VoucherNo;
    strBankNo = m_rules->strBankNo;
    blnOK = true;
    accept();
}

// The outcome is judged by strVoucherCode, not by what exec returns: it is empty after a cancel or
// a failed search, and a voucher chosen before then stays in force. A new one goes to the rules,
// VoucherNo and the box together, so that number and amount agree everywhere.
void TfrmBankCardPay::chooseVoucher()
{
    if (!m_rules || !m_rules->vouchersOn())
        return;
    TfrmVoucherCode w(this);
    w.exec();
    if (w.strVoucherCode.isEmpty())
        return;
    m_rules->setVoucher(w.strVoucherCode, w.fltVoucherAmount);
    VoucherNo = w.strVoucherCode;
    edtVoucher->setText(w.fltVoucherAmount.toString());
}

void TfrmBankCardPay::cancel()
{
    if (m_rules)
        m_rules->cancel();
    VoucherNo.clear();
    blnOK = false;
    reject();
}

// ---- voucher number -----------------------------------------------------------

TfrmVoucherCode::TfrmVoucherCode(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmVoucherCode"));
    setWindowTitle(tr("礼卷号输入"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("礼劵号码")));
    edtCode = new QLineEdit;
    edtCode->setObjectName(QStringLiteral("edtCode"));
    layout->addWidget(edtCode);
    auto *row = new QHBoxLayout;
    btnOk = tillButton(tr("确 定"), this, [this] { confirm(); });
    row->addWidget(btnOk);
    row->addWidget(tillButton(tr("取消"), this, [this] {
        strVoucherCode.clear();
        reject();
    }));
    layout->addLayout(row);
    connect(edtCode, &QLineEdit::returnPressed, this, &TfrmVoucherCode::confirm);
    bindScreenKeyPad({edtCode});
}

// The code is cleared first, so every early return leaves it empty, which chooseVoucher takes as
// no voucher. A blank entry, an exception and a refused number keep the window open for another
// try; a voucher that is found fills code and amount and closes it.
void TfrmVoucherCode::confirm()
{
    strVoucherCode.clear();
    if (edtCode->text().trimmed().isEmpty()) {
        prompts().message(tr("输入的内容不能为空！"), tr("提示"), TillPrompts::Icon::Information);
        cardui::selectBox(edtCode);
        return;
    }
    VoucherFound found;
    try {
        found = findVoucher(edtCode->text());
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    if (!found.ok()) {
        QTShowHintMsg(found.hint);
        cardui::selectBox(edtCode);
        return;
    }
    strVoucherCode = found.strVoucherCode;
    fltVoucherAmount = found.fltVoucherAmount;
    accept();
}

} // namespace tolvex::pos
