/*
 * Holds the arithmetic and refusals of two ways to pay: stored-value card with cash, and bank card
 * with voucher and cash. Box texts are parsed into amounts, and each step answers with a PayStep:
 * a refusal with the box to return to, or the next box and, where useful, the amount to put in it.
 * The enter functions only advise; confirm repeats the reading and tests from the texts and is
 * what sets blnOK and the final amounts. Voucher look-up stands apart and reads QTVoucher.
 */
#include "pos/cards/PaymentDialogRules.h"

#include "pos/QTProAndFunc.h"
#include "pos/TDMFM.h"

#include "shared/CardRoutines.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <array>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PaymentDialogRules", text);
}

// How far the amounts paid may differ from the amount due; the limit itself is already refused.
const Decimal kTolerance = Decimal(100);

QString notANumber()
{
    return tr("你输入的不是数字!");
}

QString negativeRefused()
{
    return tr("支付金额不能为负数！");
}

// Reads one box: a text that is no number, or a negative amount where
// `refuseNegative`, gives the refusal.
struct Parsed
{
    Decimal value;
    PayStep refusal;
};
// On a refusal the value keeps its default, so callers must look at the refusal first.
Parsed parseBox(const QString &text, PayBox box, bool refuseNegative)
{
    Parsed p;
    const std::optional<Decimal> d = payAmount(text);
    if (!d) {
        p.refusal = {notANumber(), box, {}};
        return p;
    }
    if (refuseNegative && d->sign() < 0) {
        p.refusal = {negativeRefused(), box, {}};
        return p;
    }
    p.value = *d;
    return p;
}

} // namespace

QString payText(const Decimal &amount)
{
    return amount.toString(2);
}

// An empty box counts as zero; only text that cannot be parsed gives no value.
std::optional<Decimal> payAmount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Decimal();
    return Decimal::parse(t);
}

// ---- stored-value card ------------------------------------------------------

QString CardPayRules::openingCardText() const
{
    // A negative balance counts as zero, so the card part does not open below zero.
    const Decimal balance = m_balance.sign() < 0 ? Decimal() : m_balance;
    // Proposes as much as the card can pay: with 300 due and a balance of 120 the card box opens
    // with 120 and openingCashText gives the other 180.
    return payText(balance >= m_due ? m_due : balance);
}

QString CardPayRules::openingCashText() const
{
    // Without this a balance of -20 would raise the cash for a due amount of 300 to 320.
    const Decimal balance = m_balance.sign() < 0 ? Decimal() : m_balance;
    return payText(balance >= m_due ? Decimal() : m_due - balance);
}

QString CardPayRules::totalText(const QString &cardText, const QString &cashText) const
{
    // Unreadable text counts as zero here, because the total has no way to refuse; the refusal
    // comes from the enter functions and confirm.
    const Decimal card = payAmount(cardText).value_or(Decimal());
    const Decimal cash = payAmount(cashText).value_or(Decimal());
    return payText(card + cash);
}

PayStep CardPayRules::enterCard(const QString &cardText) const
{
    const Parsed card = parseBox(cardText, PayBox::Card, true);
    if (!card.refusal.ok())
        return card.refusal;
    if (const PayStep refusal = cardPartRefusal(card.value); !refusal.ok())
        return refusal;
    return {{}, PayBox::Cash, payText(m_due - card.value)};
}

// Tests only that both boxes can be read and that enough is paid; the limits on the card part are
// left to enterCard and confirm.
PayStep CardPayRules::enterCash(const QString &cardText, const QString &cashText) const
{
    const CardCash parts = readCardCash(cardText, cashText);
    if (!parts.refusal.ok())
        return parts.refusal;
    if (const PayStep refusal = shortfallRefusal(parts); !refusal.ok())
        return refusal;
    return {{}, PayBox::Ok, {}};
}

PayStep CardPayRules::confirm(const QString &cardText, const QString &cashText)
{
    // Cleared first, so a refusal after an earlier successful confirm does not leave the old
    // approval standing.
    blnOK = false;
    const CardCash parts = readCardCash(cardText, cashText);
    if (!parts.refusal.ok())
        return parts.refusal;
    // The card part is tested again here: OK without Enter never overdraws
    // the card nor pays more than is due from it.
    if (const PayStep refusal = cardPartRefusal(parts.card); !refusal.ok())
        return refusal;
    if (const PayStep refusal = shortfallRefusal(parts); !refusal.ok())
        return refusal;
    // Stored only after all tests have passed, so a refused attempt does not change the amounts.
    fltCardAmount = parts.card;
    fltCashAmount = parts.cash;
    blnOK = true;
    return {};
}

// Reads both boxes, but when both are wrong the card's refusal is the one reported. A negative
// cash amount is not refused and lowers the total.
CardPayRules::CardCash CardPayRules::readCardCash(const QString &cardText, const QString &cashText)
{
    CardCash parts;
    const Parsed card = parseBox(cardText, PayBox::Card, true);
    const Parsed cash = parseBox(cashText, PayBox::Cash, false);
    parts.refusal = !card.refusal.ok() ? card.refusal : cash.refusal;
    parts.card = card.value;
    parts.cash = cash.value;
    return parts;
}

PayStep CardPayRules::cardPartRefusal(const Decimal &card) const
{
    if (card > m_balance)
        return {tr("卡内余额不够！"), PayBox::Card, {}};
    if (card > m_due)
        return {tr("卡支付金额不能大于应收金额！"), PayBox::Card, {}};
    return {};
}

PayStep CardPayRules::shortfallRefusal(const CardCash &parts) const
{
    // With 500 due, 400.01 paid leaves 99.99 and passes; 400 leaves 100 and is refused.
    if (m_due - (parts.card + parts.cash) >= kTolerance)
        return {tr("输入金额太小！应收金额减客付总金额不能大于100"), PayBox::Cash, {}};
    return {};
}

// ---- bank card and cash voucher ---------------------------------------------

PayStep BankCardPayRules::enterVoucher(const QString &voucherText, const QString &bankText) const
{
    return enterPart(voucherText, bankText, PayBox::Voucher);
}

PayStep BankCardPayRules::enterBank(const QString &voucherText, const QString &bankText) const
{
    return enterPart(voucherText, bankText, PayBox::Bank);
}

// Shared by both boxes: both are always read, since the remaining cash depends on both, but only
// the box just entered is held against the amount due.
PayStep BankCardPayRules::enterPart(const QString &voucherText, const QString &bankText, PayBox box) const
{
    const Parsed voucher = parseBox(voucherText, PayBox::Voucher, true);
    const Parsed bank = parseBox(bankText, PayBox::Bank, true);
    // The box Enter was pressed in is read first.
    for (const Parsed *p : box == PayBox::Voucher ? std::array{&voucher, &bank} : std::array{&bank, &voucher})
        if (!p->refusal.ok())
            return p->refusal;
    if (box == PayBox::Voucher && voucher.value > m_due)
        return {tr("现金卷支付金额不能大于应收金额！"), PayBox::Voucher, {}};
    if (box == PayBox::Bank && bank.value > m_due)
        return {tr("卡支付金额不能大于应收金额！"), PayBox::Bank, {}};
    // With 300 due, a voucher of 100 and 150 by bank card, 50 is proposed as cash. The result is
    // negative when the two parts together exceed the amount due.
    return {{}, PayBox::Cash, payText(m_due - voucher.value - bank.value)};
}

PayStep BankCardPayRules::confirm(const QString &voucherText, const QString &bankText, const QString &cashText)
{
    blnOK = false;
    const Parsed voucher = parseBox(voucherText, PayBox::Voucher, true);
    if (!voucher.refusal.ok())
        return voucher.refusal;
    const Parsed bank = parseBox(bankText, PayBox::Bank, true);
    if (!bank.refusal.ok())
        return bank.refusal;
    const Parsed cash = parseBox(cashText, PayBox::Cash, false);
    if (!cash.refusal.ok())
        return cash.refusal;
    // With vouchers on, a voucher part stands only for an accepted voucher
    // (its number is what the save marks as used).
    if (m_vouchersOn && !voucher.value.isZero() && VoucherNo.isEmpty())
        return {tr("请按[F6]输入礼卷号码！"), PayBox::Voucher, {}};
    // The total may miss the amount due by less than 100 either way: for 300 due, 200.01 to 399.99
    // pass, while 200 and 400 are refused.
    const Decimal total = voucher.value + bank.value + cash.value;
    if (m_due - total >= kTolerance)
        return {tr("输入金额太小！客付金额不能小于应付金额！"), PayBox::Cash, {}};
    if (total - m_due >= kTolerance)
        return {tr("输入金额太大！客付总金额减应收总金额不能大于100"), PayBox::Cash, {}};
    fltBankCardAmount = bank.value;
    fltCashAmount = cash.value;
    fltCardCashAmount = voucher.value;
    // A voucher entered earlier but not used for payment is dropped here, so its number does not
    // stay with the payment.
    if (voucher.value.isZero())
        VoucherNo.clear();
    blnOK = true;
    return {};
}

// Must come before confirm when vouchers are on, since confirm wants the number. The face value is
// provisional: confirm replaces it with the amount in the voucher box.
void BankCardPayRules::setVoucher(const QString &code, const Decimal &faceValue)
{
    VoucherNo = code;
    fltCardCashAmount = faceValue;
}

// The amounts keep their last values, so blnOK decides whether they count.
void BankCardPayRules::cancel()
{
    VoucherNo.clear();
    blnOK = false;
}

// ---- voucher look-up ---------------------------------------------------------

VoucherFound findVoucher(Connection &conn, const QString &code, const QDate &today)
{
    VoucherFound r;
    const QString text = code.trimmed();
    if (text.isEmpty()) {
        r.hint = tr("输入的内容不能为空！");
        return r;
    }
    QSqlQuery q = conn.exec(QStringLiteral("SELECT VoucherCode, Amount, BeginDate, EndDate FROM QTVoucher "
                                           "WHERE VoucherCode = :code AND COALESCE(IsBack,0) = 0"),
                            {{QStringLiteral("code"), text}});
    // Several unused rows may carry the same code; the first one valid today is taken.
    while (q.next()) {
        const QDate begin = storedDate(q.value(2));
        const QDate end = storedDate(q.value(3));
        // Both dates must be present, unlike a card's, where a missing date means no limit. The
        // first and the last day both count.
        if (begin.isValid() && end.isValid() && begin <= today && today <= end) {
            r.strVoucherCode = q.value(0).toString();
            r.fltVoucherAmount = Decimal::fromVariant(q.value(1));
            return r;
        }
    }
    // Unknown, already used and out-of-date vouchers all end here with one common text.
    r.hint = tr("没有找到该礼卷号或该号码已收回或已过期，请检查！");
    return r;
}

VoucherFound findVoucher(const QString &code)
{
    // The day comes from QTGetServerTime, not from QDate::currentDate as in the card look-up's
    // default.
    return findVoucher(dm().current(), code, QTGetServerTime().date());
}

} // namespace tolvex::pos
