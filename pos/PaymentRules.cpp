/*
 * Keeps the amounts of one payment as the texts of the payment window and turns them into a stored
 * sale or lay-by payment. The inputs change the due, received or pay-now text and then go through
 * recompute, which derives the change and mirrors the figures into saleState(). settle() checks
 * those figures, then either fills the bill's tender columns and calls SaveSaleOrder, or hands a
 * LaybyPayment to saveLaybyPayment. Both routes end in afterSettle, which runs the devices only
 * once the sale is stored. The bill and the lay-by are borrowed from the caller and must outlive
 * the model.
 */
#include "pos/PaymentRules.h"

#include "pos/CashierRules.h"
#include "pos/QTIniRoutines.h"
#include "pos/SaleSave.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PaymentRules", text);
}

SaleHooks g_hooks;

// The setting is read again at each call, and only a capital "Y" counts as present; a missing or
// different value means the device is skipped.
bool hardware(const char *key)
{
    return QTReadIniString(till().strQTIniFile, ini::HardWareSet, QLatin1String(key)).trimmed()
           == QLatin1String("Y");
}

// Runs a device step after the sale is stored: its failure is shown, the sale stays stored.
void afterSale(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        prompts().message(errorText(e), tr("错误！"), TillPrompts::Icon::Error);
    }
}

} // namespace

SaleHooks &saleHooks()
{
    return g_hooks;
}

PaymentModel::PaymentModel(SaleBill &bill, const Decimal &cardPayAmount, const Decimal &cashAmount)
    : m_bill(bill), m_cardPay(cardPayAmount), m_cashPart(cashAmount)
{
    // A card type of 2 without a card code is still treated as an ordinary sale. For a card sale
    // the received text is filled from the two parts here, as press() will not change it later.
    m_cardSale = saleState().intCardType == 2 && !bill.header.CardCode.isEmpty();
    m_due = moneyText(bill.header.RealAmount);
    if (m_cardSale) {
        m_received = moneyText(m_cardPay + m_cashPart);
        recompute();
    }
}

void PaymentModel::recompute()
{
    if (m_received.trimmed().isEmpty()) {
        m_change.clear();
        return;
    }
    // The parse result is used unchecked. That holds because setReceived lets through only blank
    // or numeric text and the other writers of m_received use moneyText; a new writer has to keep
    // to this.
    const Decimal received = *Decimal::parse(m_received.trimmed());
    // An ordinary sale measures change against the amount due: 100 received on 87.50 gives 12.50.
    // A lay-by measures it against the amount paid now: 100 received with 60 typed gives 40, and a
    // blank box counts as 0, so the whole 100 is change.
    const Decimal base = m_layby ? Decimal::parse(m_payNow.trimmed()).value_or(Decimal()) : *Decimal::parse(m_due);
    const Decimal change = received - base;
    saleState().fltReceived = received;
    saleState().fltChange = change;
    m_change = moneyText(change);
}

bool PaymentModel::setReceived(const QString &text)
{
    if (m_finished)
        return false;
    if (!text.trimmed().isEmpty() && !Decimal::parse(text.trimmed())) {
        QTShowHintMsg(tr("你输入的不是数字!"));
        m_received.clear();
        m_change.clear();
        return false;
    }
    m_received = text;
    recompute();
    return true;
}

void PaymentModel::press(const QString &caption)
{
    if (m_cardSale)
        return;
    // Keys edit the text, not the value: "5" followed by the caption "20" gives "520". The result
    // passes through setReceived, so text that stops being a number clears the box.
    if (caption == QLatin1String("Del"))
        setReceived(m_received.left(m_received.size() - 1));
    else
        setReceived(m_received + caption);
}

void PaymentModel::setLayby(Layby *layby, int mode, const Decimal &goodsTotal)
{
    m_layby = layby;
    m_mode = mode;
    m_goodsTotal = goodsTotal;
    // The pay-now text is dropped, so an amount typed for an earlier lay-by or mode does not carry
    // over.
    m_payNow.clear();
    recompute();
}

bool PaymentModel::setPayNow(const QString &text)
{
    if (m_finished)
        return false;
    if (!text.trimmed().isEmpty() && !Decimal::parse(text.trimmed())) {
        QTShowHintMsg(tr("你输入的不是数字!"));
        m_payNow.clear();
        recompute();
        return false;
    }
    m_payNow = text;
    recompute();
    return true;
}

void PaymentModel::printLaybyReceipt()
{
    if (m_layby && g_hooks.printLaybyReceipt)
        afterSale([this] { g_hooks.printLaybyReceipt(*m_layby); });
}

bool PaymentModel::roundOff()
{
    if (m_layby) {
        // A lay-by's total stays the goods total: its balance is what is owed.
        QTShowHintMsg(tr("Layby付款不能抹零！"));
        return false;
    }
    // The right is checked before the input opens, so a cashier without it is never asked for an
    // amount.
    if (!requireCashierRight(RightRoundOff))
        return false;
    if (!g_hooks.roundingInput)
        return false;
    const std::optional<Decimal> x = g_hooks.roundingInput();
    return x && roundOffBy(*x);
}

bool PaymentModel::roundOffBy(const Decimal &x)
{
    if (x.sign() < 0) {
        QTShowHintMsg(tr("抹零金额不能为负数！"));
        return false;
    }
    if (x.isZero())
        return false;
    if (x > m_bill.header.Amount.abs()) {
        QTShowHintMsg(tr("抹零金额不能大于应收款！"));
        return false;
    }
    // The deduction starts from the bill's Amount, not from the current due, so a second rounding
    // replaces the first. With Amount 87.53, 0.03 gives 87.50, and a following 0.53 gives 87.00.
    m_due = moneyText(m_bill.header.Amount - x);
    recompute();
    return true;
}

bool PaymentModel::cardPart()
{
    if (!m_cardSale || !g_hooks.cardPay)
        return false;
    const std::optional<CardPayPart> p = g_hooks.cardPay(m_bill.header.Amount);
    if (!p)
        return false;
    m_cardPay = p->cardAmount;
    m_cashPart = p->cashAmount;
    m_received = moneyText(m_cardPay + m_cashPart);
    recompute();
    return true;
}

bool PaymentModel::bankPart()
{
    if (!g_hooks.bankPay)
        return false;
    const std::optional<BankPayPart> p = g_hooks.bankPay(m_bill.header.Amount);
    if (!p)
        return false;
    // Each part is checked on its own because the sum could hide a negative one: bank -20 and cash
    // 120 still add up to 100. Nothing has been changed yet when this refuses.
    if (p->bankAmount.sign() < 0 || p->voucherAmount.sign() < 0 || p->cashAmount.sign() < 0) {
        QTShowHintMsg(tr("付款金额不能为负数！"));
        return false;
    }
    m_bank = *p;
    m_received = moneyText(p->bankAmount + p->cashAmount + p->voucherAmount);
    recompute();
    return true;
}

PaymentModel::Settle PaymentModel::settle()
{
    if (m_finished)
        return Settle::Done;
    // With nothing received, the first confirmation only fills in the due and stores nothing; it
    // takes a second one to settle.
    if (m_received.trimmed().isEmpty()) {
        setReceived(m_due);
        return Settle::FilledIn;
    }
    const Decimal due = *Decimal::parse(m_due);
    const Decimal change = Decimal::parse(m_change.trimmed()).value_or(Decimal());
    if (change.sign() < 0) {
        QTShowHintMsg(tr("客户付款金额不能小于应收款！"));
        return Settle::Refused;
    }
    if (m_layby)
        return settleLayby(due, change);
    SaleHeader &h = m_bill.header;
    h.RealAmount = due;
    if (m_cardSale) {
        h.CardAmount = m_cardPay;
        h.CashAmount = due - m_cardPay;
    } else {
        h.BankCardNo = m_bank.bankCardNo;
        h.CardNo1 = m_bank.voucherCode;
        h.BankCardAmount = m_bank.bankAmount;
        h.Card1Amount = m_bank.voucherAmount;
        // Cash is what the bank card and voucher leave of the due, so it is net of change. For a
        // due of 87.50 with bank 50, voucher 20 and cash 20 handed over, received is 90, change
        // 2.50 and CashAmount 17.50.
        h.CashAmount = due - m_bank.bankAmount - m_bank.voucherAmount;
        h.AdjustAmount = h.Amount - due;
        h.BackAmount = change;
    }
    if (!SaveSaleOrder(m_bill, true)) {
        prompts().message(tr("Saving the bill has failed!"), tr("错误！"), TillPrompts::Icon::Error);
        return Settle::Failed;
    }
    // Change plus due gives back the amount received, here 2.50 + 87.50 = 90.
    afterSettle(change + due, change);
    return Settle::Done;
}

PaymentModel::Settle PaymentModel::settleLayby(const Decimal &due, const Decimal &change)
{
    Q_UNUSED(due);
    const Decimal received = *Decimal::parse(m_received.trimmed());
    LaybyPayment p;
    p.mode = m_mode;
    p.goodsTotal = m_goodsTotal;
    // This gives back the amount typed as paid now: 100 received less 40 change is 60.
    p.pay = received - change;
    p.change = change;
    p.pickUp = pickUp;
    if (m_cardSale) {
        // The card's part stays the card's: the cash part is what is left.
        if (m_cardPay > p.pay) {
            QTShowHintMsg(tr("储值卡支付金额不能大于本次付款金额！"));
            return Settle::Refused;
        }
        p.card = m_cardPay;
    } else {
        p.bank = m_bank.bankAmount;
        p.voucher = m_bank.voucherAmount;
        p.bankCardNo = m_bank.bankCardNo;
        p.voucherNo = m_bank.voucherCode;
    }
    // Asked before saving, so a refusal shows its own reason and leaves the window open for a
    // correction.
    const QString refusal = laybyPaymentRefusal(*m_layby, p);
    if (!refusal.isEmpty()) {
        QTShowHintMsg(refusal);
        return Settle::Refused;
    }
    if (!saveLaybyPayment(m_bill, *m_layby, p)) {
        prompts().message(tr("Saving the bill has failed!"), tr("错误！"), TillPrompts::Icon::Error);
        return Settle::Failed;
    }
    afterSettle(received, change);
    return Settle::Done;
}

void PaymentModel::afterSettle(const Decimal &received, const Decimal &change)
{
    saleState().fltReceived = received;
    saleState().fltChange = change;
    // Set before the devices run: from here settle() returns Done without storing again, and the
    // received and pay-now boxes refuse edits, even if a device fails.
    m_finished = true;
    if (hardware("HaveScreen") && g_hooks.display)
        afterSale([&] { g_hooks.display(2, received); });
    if (hardware("HaveCashBox") && g_hooks.openDrawer)
        afterSale([&] { g_hooks.openDrawer(); });
    if (hardware("HavePrinter")) {
        // In a lay-by mode a missing lay-by receipt hook means no print at all; the ordinary
        // receipt does not stand in for it.
        if (m_layby && g_hooks.printLaybyReceipt)
            afterSale([&] { g_hooks.printLaybyReceipt(*m_layby); });
        else if (!m_layby && g_hooks.printReceipt)
            afterSale([&] { g_hooks.printReceipt(m_bill); });
    }
    if (hardware("HaveScreen") && g_hooks.display)
        afterSale([&] { g_hooks.display(3, change); });
}

} // namespace tolvex::pos
