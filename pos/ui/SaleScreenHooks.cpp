/*
 * Connects the selling code to dialogs, printers and the customer display by filling the function
 * slots of saleHooks() and the goods picker. A dialog hook opens a modal window over the active
 * one and reduces its outcome to a plain value, with false, nullopt or -1 for a cancelled dialog.
 * Installation has to come before selling: without the cardPay hook, for example, pay() returns at
 * once for a card of type 2. Receipts are built from a stored sale, or from the lay-by passed in.
 */
#include "pos/ui/SaleScreen.h"

#include "pos/CustomerDevices.h"
#include "pos/Devices.h"
#include "pos/Receipts.h"
#include "pos/QTIniRoutines.h"
#include "pos/SaleSave.h"
#include "pos/TDMFM.h"
#include "pos/TillState.h"
#include "pos/ui/SaleScreenSupport.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/cards/CardWindows.h"

#include <QApplication>
#include <QCoreApplication>

namespace tolvex::pos {

// The stored sale as the receipt prints it, with the card of the bill.
static ReceiptSale receiptOf(const QString &orderNo)
{
    ReceiptSale r = readStoredSale(dm().current(), orderNo);
    const SaleState &s = saleState();
    r.people.cardHolder = s.strCardHolder;
    // Only card type 2, the type pay() charges through cardPay, puts a balance on the receipt.
    if (s.intCardType == 2)
        r.people.cardBalance = s.fltCardBalance;
    return r;
}

void installSaleScreenHooks()
{
    SaleHooks &h = saleHooks();
    h.selectCard = [] {
        TfrmSelectCards d(QApplication::activeWindow());
        d.exec();
        // The shared state is written only after a confirmed choice, so cancelling keeps the card
        // chosen before. The screen's selectCard() reads code, mode and discount from it directly
        // afterwards, and pay() the code and type.
        if (!d.blnSave)
            return false;
        const CardState &c = d.card;
        SaleState &s = saleState();
        s.strCardCode = c.strCardCode;
        s.strCardHolder = c.strCardHolder;
        s.intCardType = c.intCardType;
        s.strCardMode = c.strCardMode;
        s.fltCardDiscount = c.fltCardDiscount;
        s.intDiscountKind = c.intDiscountKind;
        s.fltCardPoints = c.fltCardPoints;
        s.fltCardBalance = c.fltCardBalance;
        return true;
    };
    h.cardPay = [](const Decimal &due) -> std::optional<CardPayPart> {
        TfrmCardPay d(QApplication::activeWindow());
        // The dialog is built without these values, so they must be set before exec().
        d.fltRealAmount = due;
        d.strCardCode = saleState().strCardCode;
        d.fltCardDiscount = saleState().fltCardDiscount;
        d.exec();
        if (!d.blnOK)
            return std::nullopt;
        return CardPayPart{d.fltCardAmount, d.fltCashAmount};
    };
    h.bankPay = [](const Decimal &due) -> std::optional<BankPayPart> {
        TfrmBankCardPay d(QApplication::activeWindow());
        d.fltRealAmount = due;
        d.exec();
        if (!d.blnOK)
            return std::nullopt;
        // The values are matched by position, so their order has to follow BankPayPart.
        return BankPayPart{d.strBankNo, d.VoucherNo, d.fltBankCardAmount, d.fltCardCashAmount, d.fltCashAmount};
    };
    h.display = [](int kind, const Decimal &value) { ShowCustomerDisplay(kind, value); };
    h.openDrawer = [] { openCashBoxOfferingRetry(); };
    // The receipt is read back by order number, so the sale must be stored before this hook is
    // called.
    h.printReceipt = [](const SaleBill &b) { printReceiptOfferingReprint(receiptOf(b.header.OrderNo)); };
    h.printLaybyReceipt = [](const Layby &l) {
        const DeviceSettings devices = readDeviceSettings(till().strQTIniFile);
        const ReceiptOptions options = readReceiptOptions(till().strQTIniFile);
        if (devices.printModel.trimmed() == QLatin1String("1")) {
            ReceiptSale sale;
            sale.people = receiptPeopleFromTill();
            // The deposit takes the place that RealAmount has in designReceipt(), and the change
            // given back is zero.
            sale.header = {l.header.OrderNo, l.header.OrderDate, l.header.Deposit, Decimal(), l.header.CashAmount,
                           l.header.CardAmount, l.header.CardCode};
            for (const SaleLine &line : l.lines)
                sale.lines << ReceiptLine{line.GoodsCode, line.BarCode, line.GoodsNAme, line.Quantity, line.Price,
                                          line.Discount, line.Amount};
            printReceiptTemplateOf(ReceiptTemplateKind::Layby, options, sale);
            return;
        }
        // Checked only here because the template branch above does not use the port setting.
        if (devices.printPort.isEmpty()) {
            QTShowHintMsg(QCoreApplication::translate("SaleScreen", "You have not set up the printer Port! "));
            return;
        }
        const QByteArray bytes =
            textReceiptBytes(laybyReceiptLines(l, till().strCashierName, receiptLineWidth(devices.paperType)));
        // The prefix is four characters long, so "USB|Till1" prints to "Till1"; the prefix may be
        // in either case. Any other value is opened as a port.
        if (devices.printPort.startsWith(QLatin1String("USB|"), Qt::CaseInsensitive))
            SendRawToPrinter(devices, devices.printPort.mid(4), bytes, QCoreApplication::translate("SaleScreen", "小票"));
        else
            writeToPort(devices.iniFile, devices.printPort, bytes);
    };
    h.reprintLast = [] {
        // A till without a receipt printer (HavePrinter not "Y") prints no receipt, the reprint neither.
        if (!readDeviceSettings(till().strQTIniFile).havePrinter) {
            QTShowHintMsg(QCoreApplication::translate("SaleScreen", "没有设置票据打印机，不能重打印！"));
            return;
        }
        const QString no = lastSavedSaleNo();
        // Before the first saved sale there is no number, and the key does nothing.
        if (!no.isEmpty())
            printReceiptTemplateOf(ReceiptTemplateKind::Reprint, readReceiptOptions(till().strQTIniFile),
                                   receiptOf(no));
    };
    saleHooks().roundingInput = [] {
        return inputSaleNumber(QApplication::activeWindow(),
                               QCoreApplication::translate("SaleScreen", "decimal deduction"),
                               QCoreApplication::translate("SaleScreen", "Amount"));
    };
    setGoodsPicker([](const QList<GoodsRow> &rows) {
        TfrmSelectGoods picker(rows, QApplication::activeWindow());
        picker.exec();
        // The index counts in the rows passed in.
        return picker.blnSelectGoods ? picker.chosen : -1;
    });
}

} // namespace tolvex::pos
