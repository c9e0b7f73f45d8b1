/*
 * Carries out the till's keys: dispatchKey() runs one through runKey() and then puts the focus
 * back where blnGoodsFocus says it belongs. Most actions follow one pattern: check the line, right
 * or mode, ask for a value, change the bill inside guarded(), and redraw with showBill(). The
 * card, the assistant, the discount kind and the sale mode live in saleState(), which actions
 * share with the goods entry and payment. A lay-by is prepared by newLayby() or selectLayby() and
 * settled by pay(), which ends a finished sale with newBill().
 */
#include "pos/ui/SaleScreen.h"

#include "pos/CashierRules.h"
#include "pos/CustomerDevices.h"
#include "pos/Receipts.h"
#include "pos/QTIniRoutines.h"
#include "pos/SaleSave.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/TransferRules.h"
#include "pos/ui/DesktopRequests.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/cards/CardWindows.h"
#include "pos/ui/TillWindows.h"

#include "pos/ui/ReceiptDesigner.h"
#include "pos/ui/DoubleScreenWindow.h"
#include "pos/ui/LaybyWindows.h"
#include "pos/ui/SaleScreenSupport.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QUrl>

namespace tolvex::pos {

bool TfrmQTSale::dispatchKey(int key, Qt::KeyboardModifiers m)
{
    // False means the key is not a till key, so the caller lets it through as typing and the focus
    // stays where it is.
    if (!runKey(key, m))
        return false;
    // F5 has already set the focus and selected the text itself.
    if (!(key == Qt::Key_F5 && m == Qt::NoModifier))
        restoreFocus();
    return true;
}

void TfrmQTSale::restoreFocus()
{
    // The action may have closed the screen, as Esc or a refused change of cashier does.
    if (!isVisible())
        return;
    if (blnGoodsFocus)
        edtGoods->setFocus();
    else
        grid->setFocus();
}

// Modifiers are compared exactly, so Ctrl+Shift+S matches nothing. A known key returns true even
// when its action was refused or had no line to work on, which keeps it from reaching the field as
// input.
bool TfrmQTSale::runKey(int key, Qt::KeyboardModifiers m)
{
    const bool ctrl = m == Qt::ControlModifier;
    const bool none = m == Qt::NoModifier;
    auto right = [](int r) { return requireCashierRight(r); };
    if (none) {
        switch (key) {
        case Qt::Key_F1: {
            // The till's manual beside the program; none installed, nothing opens.
            const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/Velko前台说明书.chm");
            if (QFileInfo::exists(manual))
                QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
            return true;
        }
        case Qt::Key_F2: salesAssistant(); return true;
        case Qt::Key_F3: if (right(RightDiscount)) wholeDiscount(); return true;
        case Qt::Key_F4: selectCard(); return true;
        case Qt::Key_F5:
            blnGoodsFocus = true;
            edtGoods->setFocus();
            edtGoods->selectAll();
            return true;
        case Qt::Key_F6: setQuantity(); return true;
        // The line is tested before the right, so an empty bill does not raise a rights check.
        case Qt::Key_F7: if (bill.currentLine() && right(RightChangePrice)) setPrice(); return true;
        case Qt::Key_F8: if (bill.currentLine() && right(RightDiscount)) setLineDiscount(); return true;
        case Qt::Key_F9: if (bill.currentLine() && right(RightGift)) gift(); return true;
        case Qt::Key_F10: hold(); return true;
        case Qt::Key_F11: resume(); return true;
        case Qt::Key_F12: pay(); return true;
        case Qt::Key_Delete: deleteLine(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: return false;
        }
    }
    if (m == Qt::ShiftModifier && (key == Qt::Key_F1 || key == Qt::Key_F2)) {
        // The desktop behind the till: shown (and back) or every window minimised.
        const QString why = key == Qt::Key_F1 ? toggleShowingDesktop() : minimiseAllWindows();
        if (!why.isEmpty())
            QTShowHintMsg(why);
        return true;
    }
    if (m == (Qt::ControlModifier | Qt::AltModifier)) {
        if (key == Qt::Key_Z) {
            switchMode();
            return true;
        }
        if (key == Qt::Key_Y) {
            designReceipt();
            return true;
        }
        return false;
    }
    if (!ctrl)
        return false;
    switch (key) {
    case Qt::Key_Delete: discardBill(); return true;
    case Qt::Key_N: memo(); return true;
    case Qt::Key_Q: if (right(RightTakeCash)) takeCash(); return true;
    case Qt::Key_T: returnLine(); return true;
    case Qt::Key_K: lockTillScreen(this); return true;
    case Qt::Key_S: upload(); return true;
    case Qt::Key_X: download(); return true;
    case Qt::Key_F3: changeCashier(); return true;
    case Qt::Key_F:
        if (saleHooks().reprintLast)
            guarded([] { saleHooks().reprintLast(); });
        return true;
    case Qt::Key_L: newLayby(); return true;
    case Qt::Key_H: selectLayby(); return true;
    case Qt::Key_D: openSecondScreen(); return true;
    case Qt::Key_J: {
        TfrmFunKeySet d(this);
        d.exec();
        return true;
    }
    default:
        return false;
    }
}

void TfrmQTSale::setQuantity()
{
    // Tested before the question, so the cashier is not asked for a quantity that has no line to
    // go to.
    if (!bill.currentLine())
        return;
    const std::optional<Decimal> q = askNumber(tr("商品数量"), tr("数量"));
    if (!q)
        return;
    // A value refused on the way (out of range) leaves the line as it was.
    guarded([&] { setLineQuantity(*bill.currentLine(), *q); });
    showBill();
}

void TfrmQTSale::setPrice()
{
    if (!bill.currentLine())
        return;
    const std::optional<Decimal> p = askNumber(tr("商品售价"), tr("售价"));
    if (!p)
        return;
    guarded([&] { setLinePrice(*bill.currentLine(), *p); });
    showBill();
}

void TfrmQTSale::setLineDiscount()
{
    if (!bill.currentLine())
        return;
    const std::optional<Decimal> d = askNumber(tr("商品折扣"), tr("折扣"));
    if (!d)
        return;
    // The bounds of the discount field: 1 to 100.
    if (!checkEntryDiscount(d->toString()))
        return;
    // The qualified name is needed because the member of the same name hides the free function.
    guarded([&] { tolvex::pos::setLineDiscount(*bill.currentLine(), *d); });
    showBill();
}

void TfrmQTSale::gift()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    l->GoodsNAme += tr("【赠品】");
    l->Memo = tr("【赠品】");
    // A gift stays on the bill as a line with price zero, set through the same function as a typed
    // price.
    setLinePrice(*l, Decimal());
    showBill();
}

void TfrmQTSale::deleteLine()
{
    if (!bill.currentLine())
        return;
    if (!requireCashierRight(RightDeleteLine))
        return;
    bill.lines.removeAt(bill.current);
    // The line that moves up becomes current, unless the last one was removed. With three lines
    // and index 2 deleted, current becomes 1; deleting the only line gives -1, which showBill()
    // takes as no selection.
    if (bill.current >= bill.lines.size())
        bill.current = int(bill.lines.size()) - 1;
    showBill();
}

void TfrmQTSale::discardBill()
{
    if (!prompts().ask(tr("您真的要删除该单吗？"), tr("提示")))
        return;
    newBill();
}

void TfrmQTSale::hold()
{
    if (bill.lines.isEmpty())
        return;
    if (!prompts().ask(tr("您真的要挂起该单吗？"), tr("提示")))
        return;
    // Brings the totals up to date before the bill is stored.
    CalcSaleTotals(bill);
    // The screen is cleared only after a successful save; otherwise the bill stays for another
    // try.
    if (SaveHaltOrder(bill))
        newBill();
}

void TfrmQTSale::resume()
{
    // A held bill is loaded into the bill on screen, so that one has to be empty first.
    if (!bill.lines.isEmpty()) {
        QTShowHintMsg(tr("It is selling, you can not get the halt bill!"));
        return;
    }
    TfrmHaltSaleOrder picker(this);
    picker.exec();
    if (!picker.blnSave) {
        // Nothing was loaded, so the empty bill starts numbering its lines at 1.
        bill.intSerialNo = 1;
        return;
    }
    guarded([&] { LoadHaltOrder(bill, picker.strHalOrderNo); });
    showBill();
}

void TfrmQTSale::designReceipt()
{
    // The template designer previews the bill on screen.
    ReceiptSale sample;
    sample.people = receiptPeopleFromTill();
    sample.people.employeeCode = saleState().strEmployeeCode;
    sample.people.employeeName = saleState().strEmployeeName;
    sample.people.cardHolder = saleState().strCardHolder;
    const SaleHeader &h = bill.header;
    // Filled by position from the bill in memory, so the preview also works for a sale that has
    // not been saved.
    sample.header = {h.OrderNo, h.OrderDate, h.RealAmount, h.BackAmount, h.CashAmount, h.CardAmount, h.CardCode};
    for (const SaleLine &l : bill.lines)
        sample.lines << ReceiptLine{l.GoodsCode, l.BarCode, l.GoodsNAme, l.Quantity, l.Price, l.Discount, l.Amount};
    guarded([&] { DesignReceiptTemplate(this, sample); });
}

void TfrmQTSale::memo()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    const std::optional<QString> t = askText(tr("输入备注"), tr("备注内容"));
    // Cancelling or entering only blanks keeps the old memo. Trimming serves the test alone; the
    // text is stored as typed.
    if (!t || t->trimmed().isEmpty())
        return;
    l->Memo = *t;
    showBill();
}

void TfrmQTSale::takeCash()
{
    const std::optional<Decimal> a = askNumber(tr("取款金额输入"), tr("取款金额"));
    if (!a)
        return;
    if (a->sign() <= 0) {
        QTShowHintMsg(tr("取款金额必须大于零！"));
        return;
    }
    guarded([&] {
        // The withdrawal is recorded first: if that throws, guarded() ends the action and the
        // drawer stays shut.
        takeCashOut(*a);
        if (saleHooks().openDrawer)
            saleHooks().openDrawer();
    });
}

void TfrmQTSale::returnLine()
{
    SaleLine *l = bill.currentLine();
    if (!l)
        return;
    if (!requireCashierRight(RightReturn))
        return;
    // A return is a line with negative quantity: 3 becomes -3. A line that is already negative is
    // left alone, so pressing the key twice does not turn it back into a sale.
    if (l->Quantity.sign() > 0)
        setLineQuantity(*l, -l->Quantity);
    showBill();
}

void TfrmQTSale::upload()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("上传只能在连网模式下操作！"));
        return;
    }
    guarded([] { UploadLocalData(); });
    // Runs even if the sales upload failed. If that failure switched the till offline,
    // uploadLaybys() returns at once.
    uploadLaybys();
}

void TfrmQTSale::uploadLaybys()
{
    // Returning here leaves the label untouched, so an earlier failure stays visible while the
    // till is offline.
    if (!till().blnOnLine)
        return;
    QStringList failures;
    // Failures come in two ways: as a returned list, or as an exception that leaves the list
    // empty. The added text makes the second kind show on the status line too.
    if (!guarded([&] { failures = UploadLaybyOrders(); }))
        failures << tr("Layby上传失败！");
    lblUploadStatus->setText(failures.isEmpty() ? QString() : failures.join(QStringLiteral("; ")));
    lblUploadStatus->setVisible(!failures.isEmpty());
}

void TfrmQTSale::openSecondScreen()
{
    // The old window goes first, so pressing the key after the second monitor was removed still
    // closes it.
    secondScreen.reset();
    if (QGuiApplication::screens().size() < 2) {
        QTShowHintMsg(tr("您只有一个显示器，无法双屏显示！"));
        return;
    }
    secondScreen = std::make_unique<TfrmDoubelScreen>();
    secondScreen->show();
    secondScreen->showOnSecondMonitor();
}

void TfrmQTSale::newLayby()
{
    // The mode is already 1 while the dialog is open, and cancelling sets it back to 0.
    saleState().intSaleMode = 1;
    TfrmLayby d(this);
    d.exec();
    if (!d.blnLaybySaved) {
        saleState().intSaleMode = 0;
        return;
    }
    // Only the header is known at this point; the lines stay empty until pay() calls
    // takeBillIntoLayby().
    layby = Layby{d.dtsReturn, {}};
    showMode();
}

void TfrmQTSale::selectLayby()
{
    saleState().intSaleMode = 2;
    TfrmSelectlayby picker(this);
    picker.exec();
    // Loaded into a local copy, so a failed load leaves the current lay-by untouched. A lay-by
    // that no longer exists is raised as an error so that guarded() reports it like a database
    // failure.
    Layby chosen;
    if (picker.OrderNo.isEmpty() || !guarded([&] {
            if (!loadLayby(picker.OrderNo, chosen))
                raiseTillError(tr("Layby[%1]已不存在！").arg(picker.OrderNo), {}, ErrorKind::Refused);
        })) {
        saleState().intSaleMode = 0;
        showMode();
        return;
    }
    layby = chosen;
    putLaybyOnBill(layby, bill);
    showBill();
    // Must follow showBill(), which writes the goods total into the same label.
    lblTotalAmount->setText(layby.header.Balance.toString());
    showMode();
}

void TfrmQTSale::download()
{
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("下载只能在连网模式下操作！"));
        return;
    }
    TfrmDownloadOptions d(this);
    d.exec();
}

void TfrmQTSale::switchMode()
{
    guarded([this] {
        if (SwitchWorkMode())
            lblMode->setText(till().blnOnLine ? tr("连网模式") : tr("断网模式"));
    });
}

void TfrmQTSale::changeCashier()
{
    TfrmConnectToServer d(1, this);
    d.exec();
    if (!d.blnIsLogin)
        return;
    // The login has already replaced the cashier in till(), so this tests the new one. Without the
    // right to sell the screen closes through done(), which skips the exit question in reject().
    if (!HasCashierRight(till().strCashierNo, RightSale)) {
        QTShowHintMsg(tr("你没有销售的权限！"));
        m_refused = true;
        done(QDialog::Rejected);
        return;
    }
    // A bill already begun passes to the new cashier.
    bill.header.CashierNo = till().strCashierNo;
    lblCashier->setText(till().strCashierName);
}

void TfrmQTSale::salesAssistant()
{
    // Asks again until a code is found; only cancelling leaves the loop without one.
    for (;;) {
        const std::optional<QString> code = askText(tr("选择导购员"), tr("导购员代码"));
        if (!code)
            return;
        if (code->trimmed().isEmpty()) {
            QTShowHintMsg(tr("输入的内容不能为空！"));
            continue;
        }
        // Fresh on each round. A lookup that throws leaves it empty and leads to another question,
        // just as an unknown code does.
        RowSet found;
        guarded([&] { found = FindSalesAssistant(QStringLiteral("EmployeeCode"), code->trimmed()); });
        if (found.size() == 0) {
            QTShowHintMsg(tr("你输入的导购员不存在！"));
            continue;
        }
        // The bill keeps the assistant's number, while code and name go to the shared state, where
        // designReceipt() picks them up.
        bill.header.EmployeeNo = found.value(0, QStringLiteral("EmployeeNo")).toString();
        saleState().strEmployeeCode = found.value(0, QStringLiteral("EmployeeCode")).toString();
        saleState().strEmployeeName = found.value(0, QStringLiteral("EmployeeName")).toString();
        lblEmployee->setText(saleState().strEmployeeName);
        return;
    }
}

void TfrmQTSale::wholeDiscount()
{
    const std::optional<Decimal> d = askNumber(tr("整单折"), tr("整单折"));
    if (!d)
        return;
    // Both bounds are allowed, and 100 means no discount.
    if (*d < Decimal(1) || *d > Decimal(100)) {
        QTShowHintMsg(tr("折扣必须在1-100之间 ！"));
        return;
    }
    SetAllLinesDiscount(bill, *d);
    // Kind 1 makes enterGoods() keep the discount field. After 85 the present lines are set to 85
    // and goods scanned later also get 85.
    saleState().intDiscountKind = 1;
    edtDiscount->setText(d->toString());
    showBill();
}

void TfrmQTSale::selectCard()
{
    if (!saleHooks().selectCard) {
        QTShowHintMsg(tr("会员卡功能在本版本中尚未提供。"));
        return;
    }
    bool chosen = false;
    guarded([&] { chosen = saleHooks().selectCard(); });
    if (!chosen)
        return;
    // The hook has just stored the chosen card here; the screen takes its values from this state.
    SaleState &s = saleState();
    bill.header.CardCode = s.strCardCode;
    lblCard->setText(s.strCardCode);
    lblCardMode->setText(cardTextLabel(s.strCardMode));
    edtDiscount->setText(s.fltCardDiscount.toString());
    // From now on checkDiscountField() may spread a typed rate over all lines.
    cardRateMarked = true;
    SetAllLinesDiscount(bill, s.fltCardDiscount);
    showBill();
}

void TfrmQTSale::pay()
{
    if (bill.lines.isEmpty()) {
        QTShowHintMsg(tr("空单不能收款！"));
        return;
    }
    // Leaving the discount field triggers its check, which can change every line, so the focus
    // moves before the totals are calculated.
    edtGoods->setFocus();
    CalcSaleTotals(bill);
    Decimal cardPart;
    Decimal cashPart;
    // A type 2 card is settled before the payment window opens. Cancelling or failing there ends
    // the payment with the bill still open; other cards leave both parts at zero.
    if (!saleState().strCardCode.isEmpty() && saleState().intCardType == 2) {
        if (!saleHooks().cardPay)
            return;
        std::optional<CardPayPart> p;
        guarded([&] { p = saleHooks().cardPay(bill.header.Amount); });
        if (!p)
            return;
        cardPart = p->cardAmount;
        cashPart = p->cashAmount;
    }
    const int mode = saleState().intSaleMode;
    // Kept because mode 2 overwrites the header's amount below, while the lay-by panel still needs
    // the full goods total.
    const Decimal goodsTotal = bill.header.Amount;
    if (mode == 2) {
        // What is left to pay on the lay-by for these goods.
        bill.header.Amount = goodsTotal - layby.header.Deposit;
        bill.header.RealAmount = bill.header.Amount;
    }
    if (mode == 1 || mode == 2)
        takeBillIntoLayby(bill, layby);
    TfrmQTXSPay payment(bill, cardPart, cashPart, this);
    if (mode == 1 || mode == 2)
        payment.showLayby(&layby, mode, goodsTotal);
    payment.exec();
    // Runs after a cancelled payment as well, which gives lay-bys that failed to upload earlier
    // another try.
    uploadLaybys();
    if (payment.blnFinish) {
        // The texts are taken before newBill() resets the bill the payment window was built on.
        // newBill() leaves the three last-sale labels alone, so they stay readable until the next
        // finished payment.
        const QString due = payment.edtDue->text().trimmed();
        const QString received = payment.edtReceived->text().trimmed();
        const QString change = payment.edtChange->text().trimmed();
        newBill();
        lblLastDue->setText(due);
        lblLastReceived->setText(received);
        lblLastChange->setText(change);
    }
}

} // namespace tolvex::pos
