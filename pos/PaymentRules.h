#pragma once

#include "pos/LaybyRules.h"
#include "pos/SaleBill.h"

#include <QString>

#include <functional>
#include <optional>

namespace tolvex::pos {

// What the card and bank-card dialogs and the devices do for the payment.
// The windows install them; unset, a dialog is cancelled and a device is
// not there.
struct CardPayPart
{
    Decimal cardAmount;
    Decimal cashAmount;
};
struct BankPayPart
{
    QString bankCardNo;
    QString voucherCode;
    Decimal bankAmount;
    Decimal voucherAmount;
    Decimal cashAmount;
};
struct SaleHooks
{
    // The stored-value card dialog with the amount due.
    std::function<std::optional<CardPayPart>(const Decimal &due)> cardPay;
    // The bank-card and voucher dialog with the amount due.
    std::function<std::optional<BankPayPart>(const Decimal &due)> bankPay;
    // The rounding input ("decimal deduction" / "Amount"); nothing when cancelled.
    std::function<std::optional<Decimal>()> roundingInput;
    // Pole display (kind 1 total, 2 received, 3 change), drawer and receipt,
    // run after the sale is stored; each reports its own failure.
    std::function<void(int kind, const Decimal &value)> display;
    std::function<void()> openDrawer;
    std::function<void(const SaleBill &bill)> printReceipt;
    // The card choice of the sale screen (F4): fills the card fields of
    // saleState(); false when no card was chosen.
    std::function<bool()> selectCard;
    // Reprint of the shop's last saved bill (Ctrl+F).
    std::function<void()> reprintLast;
    // The lay-by receipt after a lay-by payment.
    std::function<void(const Layby &layby)> printLaybyReceipt;
};
SaleHooks &saleHooks();

// The payment window's rules: the boxes' texts, the change, rounding, the
// card and bank parts, and the settle step that stores the sale.
class PaymentModel
{
public:
    PaymentModel(SaleBill &bill, const Decimal &cardPayAmount, const Decimal &cashAmount);

    QString dueText() const { return m_due; }
    QString receivedText() const { return m_received; }
    QString changeText() const { return m_change; }
    bool receivedReadOnly() const { return m_cardSale; }
    bool showsCardKey() const { return m_cardSale; }
    bool finished() const { return m_finished; }

    // The lay-by modes (1 new lay-by, 2 payment on a lay-by): the lay-by on
    // screen and the goods total of its lines. The amount paid now is typed
    // in its own box; the change is received minus that amount.
    void setLayby(Layby *layby, int mode, const Decimal &goodsTotal);
    bool laybyMode() const { return m_layby != nullptr; }
    int laybyModeNumber() const { return m_mode; }
    QString payNowText() const { return m_payNow; }
    bool setPayNow(const QString &text);
    // Ctrl+Alt+X: the lay-by's receipt; a failure is shown.
    void printLaybyReceipt();
    bool pickUp = false;
    // The lay-by panel: total, paid so far, balance.
    Decimal laybyTotal() const { return m_goodsTotal; }

    // An edit of the received box: the change follows. A text that is not
    // a number shows "你输入的不是数字!" and clears the box (false).
    bool setReceived(const QString &text);
    // A touch-pad button: "0".."9", ".", the quick-cash captions append,
    // "Del" removes the last character.
    void press(const QString &caption);
    // F5: needs right 15; the amount due becomes Amount - x (x from 0 to the
    // amount; a refused x changes nothing).
    bool roundOff();
    bool roundOffBy(const Decimal &x);
    // F2 (stored-value card sales) and F4.
    bool cardPart();
    bool bankPart();

    enum class Settle { FilledIn, Refused, Failed, Done };
    // "确定 [F12]": fills in the amount due first, refuses a negative change,
    // writes the tender columns, stores the sale with the shift's amounts,
    // then drives the display, the drawer and the receipt.
    Settle settle();

private:
    void recompute();
    Settle settleLayby(const Decimal &due, const Decimal &change);
    void afterSettle(const Decimal &received, const Decimal &change);

    SaleBill &m_bill;
    Layby *m_layby = nullptr;
    int m_mode = 0;
    Decimal m_goodsTotal;
    QString m_payNow;
    bool m_cardSale = false;
    bool m_finished = false;
    Decimal m_cardPay;
    Decimal m_cashPart;
    BankPayPart m_bank;
    QString m_due;
    QString m_received;
    QString m_change;
};

} // namespace tolvex::pos
