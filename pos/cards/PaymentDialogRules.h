#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tolvex {
class Connection;
}

namespace tolvex::pos {

// The rules of the three tender dialogs of the payment, without widgets.
// They write nothing to the database: they return amounts that the payment
// screen records in the sale header. Amount boxes are read as text: an empty
// box counts 0, a text that is no number is refused.

// Which box a step selects or moves to.
enum class PayBox { None, Card, Cash, Voucher, Bank, Ok };

struct PayStep
{
    QString hint;                // refusal shown in the hint box; empty: accepted
    PayBox focus = PayBox::None; // the box selected (refusal) or focused next
    QString cashText;            // new text of the cash box, when set
    bool ok() const { return hint.isEmpty(); }
};

// "%-7.2f" of an amount (two places, no padding kept).
QString payText(const Decimal &amount);
// An amount box's value: empty -> 0; nullopt when not a number.
std::optional<Decimal> payAmount(const QString &text);

// The stored-value card dialog ("储值卡支付"). The card is never overdrawn:
// the balance is tested on Enter and again on OK; negative parts are refused.
class CardPayRules
{
public:
    CardPayRules(const Decimal &due, const Decimal &balance) : m_due(due), m_balance(balance) {}
    const Decimal &due() const { return m_due; }
    const Decimal &balance() const { return m_balance; }

    // Opening texts of the card and cash boxes.
    QString openingCardText() const;
    QString openingCashText() const;
    // "总计客付：" for the two boxes.
    QString totalText(const QString &cardText, const QString &cashText) const;
    // Enter in the card box / in the cash box.
    PayStep enterCard(const QString &cardText) const;
    PayStep enterCash(const QString &cardText, const QString &cashText) const;
    // "确 定": accepted sets the two parts.
    PayStep confirm(const QString &cardText, const QString &cashText);

    Decimal fltCardAmount;
    Decimal fltCashAmount;
    bool blnOK = false;

private:
    struct CardCash
    {
        Decimal card;
        Decimal cash;
        PayStep refusal;
    };
    static CardCash readCardCash(const QString &cardText, const QString &cashText);
    PayStep cardPartRefusal(const Decimal &card) const;
    PayStep shortfallRefusal(const CardCash &parts) const;
    Decimal m_due;
    Decimal m_balance;
};

// The bank-card and cash-voucher dialog ("银行卡/现金卷支付").
class BankCardPayRules
{
public:
    BankCardPayRules(const Decimal &due, bool vouchersOn) : m_due(due), m_vouchersOn(vouchersOn) {}
    const Decimal &due() const { return m_due; }
    bool vouchersOn() const { return m_vouchersOn; }

    PayStep enterVoucher(const QString &voucherText, const QString &bankText) const;
    PayStep enterBank(const QString &voucherText, const QString &bankText) const;
    // "确 定[F5]": accepted sets the three parts.
    PayStep confirm(const QString &voucherText, const QString &bankText, const QString &cashText);
    // A voucher accepted by the voucher window.
    void setVoucher(const QString &code, const Decimal &faceValue);
    void cancel();

    QString VoucherNo;
    QString strBankNo; // never asked for: stays empty
    Decimal fltBankCardAmount;
    Decimal fltCardCashAmount; // the voucher part
    Decimal fltCashAmount;
    bool blnOK = false;

private:
    PayStep enterPart(const QString &voucherText, const QString &bankText, PayBox box) const;
    Decimal m_due;
    bool m_vouchersOn;
};

// The voucher window ("礼卷号输入"): an unused voucher of that code valid on
// `today` (both ends included), on `conn`.
struct VoucherFound
{
    QString hint; // refusal; empty when found
    QString strVoucherCode;
    Decimal fltVoucherAmount;
    bool ok() const { return hint.isEmpty(); }
};
VoucherFound findVoucher(Connection &conn, const QString &code, const QDate &today);
// On the connection of the current mode, with its date (server time online).
VoucherFound findVoucher(const QString &code);

} // namespace tolvex::pos
