/*
 * Plays whole working sessions in the bill windows, from typing and hot keys through saving and
 * auditing to the generated bills, stock, balances and printing. The tests prepare bills through
 * the fixture, act on a window, then compare its data sets and action states with the stored
 * tables. Three ways lead past the modal pickers: the fixture's recorder answers for bill pickers,
 * a collation step does so for the money bills, and ModalScript drives the real dialog. An answer,
 * script or drill number has to be in place before the action that uses it.
 */
#include "tests/bills/BillsFixture.h"
#include "tests/bills/BillWindowDriver.h"

#include "bills/money/PaymentRules.h"
#include "bills/trade/TradeSide.h"
#include "bills/ui/BillPickers.h"
#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "bills/ui/SalesWindows.h"
#include "bills/engine/BillReports.h"
#include "foundation/reports/ReportTemplates.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/ReportXml.h"
#include "tests/foundation/ModalScript.h"
#include "tests/foundation/ReportFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Sets up all three window families and replaces the bill picker by a recorder. A test puts the
// number to be picked into pickerAnswer, then reads from pickerCalls and pickerConditions what the
// window asked for.
class BillWindow : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        registerPurchaseWindows();
        registerSalesWindows();
        registerMoneyWindows();
        // The step captures this fixture, so the one it replaces is kept and put back in TearDown;
        // otherwise a later test would call into a destroyed object.
        m_previousPicker = setBillPickerStep([this](const QString &cls, const PickerCondition &c, QWidget *) {
            pickerCalls << cls;
            pickerConditions << c;
            return pickerAnswer;
        });
    }
    void TearDown() override
    {
        setBillPickerStep(m_previousPicker);
        // The windows are collected first, because deleting them changes the application's list. A
        // window may also own another: its QPointer is then null by its turn, and deleting null
        // does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRootOrder *>(w))
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        BillsDb::TearDown();
    }

    QStringList pickerCalls;
    QList<PickerCondition> pickerConditions;
    QString pickerAnswer;

private:
    BillPickerStep m_previousPicker;
};

// Follows one order from New to its receipt. SettleTypeFlag 1 makes the audit generate the receipt
// and book the goods in without a further step by the user.
TEST_F(BillWindow, PurchaseOrderByKeyboardAuditedAsGoodsOnlyOpensItsReceipt)
{
    auto *w = openBillWindow<TfrmBuyOrder>();
    EXPECT_EQ(w->objectName(), QStringLiteral("frmBuyOrder"));
    hotKey(w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(w->mode(), WindowMode::New);
    // The first number in an empty order table. It is only proposed at this point; the check after
    // saving shows that the stored bill kept it.
    EXPECT_EQ(w->dtsMain()->value("OrderNo").toString(), QStringLiteral("01JH0001"));

    // The code typed is not the key stored: S001 is looked up, SupplierNo becomes S1 and the box
    // then shows the name.
    typeInto(w->findChild<QLineEdit *>("suidbSupplier"), "S001");
    EXPECT_EQ(w->dtsMain()->value("SupplierNo").toString(), QStringLiteral("S1"));
    EXPECT_EQ(w->findChild<QLineEdit *>("suidbSupplier")->text(), QStringLiteral("供应商甲"));
    typeInto(w->findChild<QLineEdit *>("suidbStoreName"), "K001");
    EXPECT_EQ(w->dtsMain()->value("StoreNo").toString(), QStringLiteral("K1"));

    // 清货 by keyboard.
    QCheckBox *goods = w->findChild<QCheckBox *>("chkSelectStore");
    goods->setFocus();
    QTest::keyClick(goods, Qt::Key_Space);
    EXPECT_EQ(w->dtsMain()->value("SettleTypeFlag").toInt(), 1);

    // Goods by bar code, then the quantity.
    typeCell(w, 0, "GoodsCode", "6901");
    // The bar code typed into the code column finds G1, and the new line starts with a quantity of
    // 1, which the next entry overwrites.
    EXPECT_EQ(w->dtsDetail()->value("GoodsNo").toString(), QStringLiteral("G1"));
    EXPECT_EQ(w->dtsDetail()->value("BarCode").toString(), QStringLiteral("6901"));
    EXPECT_EQ(amountOf(w->dtsDetail()->value("Quantity")), Decimal(1));
    typeCell(w, 0, "Quantity", "5");
    // Leaving the price cell works out the line again: 5 x 2 = 10.
    typeCell(w, 0, "Price", "2");
    EXPECT_EQ(amountOf(w->dtsDetail()->value("Amount")), Decimal(10));

    hotKey(w, Qt::Key_S, Qt::ControlModifier);
    // The last box explains a refused save. The empty check is needed because last() must not be
    // called on an empty list.
    ASSERT_EQ(w->mode(), WindowMode::Browse) << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    const QString no = w->MTableIDValue();
    EXPECT_EQ(no, QStringLiteral("01JH0001"));
    EXPECT_EQ(count("JHOrderDetail"), 1) << "blank lines are not stored";
    EXPECT_EQ(w->dtsDetail()->recordCount(), 30) << "the grid shows 30 rows again";

    // The audit writes the receipt's number back into the order's CKJHCheckOrderNO and raises the
    // stock of G1 from 0 to 5. From then on the order can be unaudited but not edited.
    hotKey(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(field("JHOrder", no, "CheckFlag").toInt(), 1);
    EXPECT_TRUE(w->imgCheck()->isVisibleTo(w));
    const QString receipt = field("JHOrder", no, "CKJHCheckOrderNO").toString();
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_EQ(stock(QStringLiteral("G1")), Decimal(5));
    EXPECT_FALSE(w->action("bEdit")->isEnabled());
    EXPECT_TRUE(w->action("bUnCheck")->isEnabled());

    // The generated receipt, opened from the order, is locked.
    hotKey(w, Qt::Key_G, Qt::ControlModifier);
    TfrmRootOrder *r = nullptr;
    // The hot key hands back no pointer, so the new window is looked up among the top-level
    // widgets by its object name.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmCKJHOrder"))
            r = qobject_cast<TfrmRootOrder *>(top);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->MTableIDValue(), receipt);
    EXPECT_EQ(r->dtsDetail()->value("GoodsNo").toString(), QStringLiteral("G1"));
    for (const char *a : {"bEdit", "bDeleteOrder", "bCheck", "bUnCheck", "bRed"})
        EXPECT_FALSE(r->action(QString::fromLatin1(a))->isEnabled()) << a;
    // The drill number tells a new window which bill to open. It must be used up by that window,
    // or the next one opened would show the same bill.
    EXPECT_TRUE(session().strDrillOrderNo.isEmpty());
}

// The sales counterpart with payment at once: one audit has to move the goods out, take the money
// in and leave the client owing nothing.
TEST_F(BillWindow, SalesOrderByKeyboardSettledAtOnceAndItsReceiptFoundThroughThePicker)
{
    // Goods in stock: 20 G1 at cost 2.
    const QString purchase = newBill(buyOrderDescriptor(), {{"SettleTypeFlag", 1}}, {{"G1", "20", "2"}});
    // Auditing an order with flag 1 books its 20 pieces in, so the sale of 5 below has stock to
    // draw on.
    ASSERT_TRUE(life(buyOrderDescriptor()).audit(purchase).ok());

    auto *w = openBillWindow<TfrmSaleOrder>();
    EXPECT_EQ(w->objectName(), QStringLiteral("frmSaleOrder"));
    hotKey(w, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(w->mode(), WindowMode::New);

    typeInto(w->findChild<QLineEdit *>("suidbClient"), "C001");
    EXPECT_EQ(w->dtsMain()->value("ClientNo").toString(), QStringLiteral("C1"));
    // Choosing the client also fills the credit labels with that client's limits in days and
    // amount.
    EXPECT_EQ(w->credit().lblMaxDay()->text(), QStringLiteral("30"));
    EXPECT_EQ(w->credit().lblMaxAmount()->text(), QStringLiteral("5000"));
    typeInto(w->findChild<QLineEdit *>("suidbStoreName"), "K001");
    EXPECT_EQ(w->dtsMain()->value("StoreNo").toString(), QStringLiteral("K1"));

    // 货款结清 by keyboard, then the settlement account by its code.
    QCheckBox *settled = w->findChild<QCheckBox *>("chkSelectPayNStore");
    settled->setFocus();
    QTest::keyClick(settled, Qt::Key_Space);
    EXPECT_EQ(w->dtsMain()->value("SettleTypeFlag").toInt(), 3);
    typeInto(w->findChild<QLineEdit *>("suidbRePayType"), "001");
    // Unlike the client and the store, the settlement account is stored under the very code that
    // was typed.
    EXPECT_EQ(w->dtsMain()->value("RePayType").toString(), QStringLiteral("001"));

    typeCell(w, 0, "GoodsCode", "6901");
    EXPECT_EQ(w->dtsDetail()->value("GoodsNo").toString(), QStringLiteral("G1"));
    typeCell(w, 0, "Quantity", "5");
    typeCell(w, 0, "Price", "3");
    EXPECT_EQ(amountOf(w->dtsDetail()->value("Amount")), Decimal(15));

    hotKey(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(w->mode(), WindowMode::Browse) << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    const QString no = w->MTableIDValue();
    EXPECT_EQ(count("XSOrderDetail"), 1);

    hotKey(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(field("XSOrder", no, "CheckFlag").toInt(), 1)
        << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    // Two different results that happen to be equal: the stock is 20 - 5 = 15 pieces, and the
    // account has received 5 x 3 = 15 in money.
    EXPECT_EQ(stock(QStringLiteral("G1")), Decimal(15));
    EXPECT_EQ(account(), Decimal(15));
    EXPECT_EQ(w->credit().lblNeedRecive()->text(), QStringLiteral("0"));
    const QString receipt = field("XSOrder", no, "XSReceiveOrderNo").toString();
    ASSERT_FALSE(receipt.isEmpty());

    // The receipt picker lists the audited receipt and hands it back.
    const PickerDescriptor *pd = findBillPicker(QStringLiteral("TfrmSelectXSPay"));
    ASSERT_NE(pd, nullptr);
    // Built directly, because the fixture's recorder answers in place of the picker when a window
    // asks for one. The explicit delete below ends it before its parent w.
    auto *picker = new TfrmRootSelectOrder(*pd, w);
    picker->show();
    // The status has to be set before the query, which lists by it.
    picker->suicmbStatus()->setCurrentIndex(1);
    picker->btQueryClick();
    DataSet *listed = picker->dtsMain();
    int row = -1;
    for (int r = 0; r < listed->recordCount(); ++r)
        if (listed->valueAt(r, listed->fieldIndex(QStringLiteral("OrderNo"))).toString() == receipt)
            row = r;
    ASSERT_GE(row, 0) << "the receipt is not listed";
    // Select returns the current row's bill, so the cursor is moved to the receipt found above
    // first.
    listed->moveToRow(row);
    picker->btSelectClick();
    EXPECT_EQ(picker->OrderNo(), receipt);
    delete picker;

    // Opened in the receipt window it is locked: it belongs to the order.
    pickerAnswer = receipt;
    auto *r = openBillWindow<TfrmXSPay>();
    // The query asks the fixture's recorder, which returns the receipt number set just before, so
    // no dialog opens.
    r->bQueryExecute();
    EXPECT_EQ(r->MTableIDValue(), receipt);
    EXPECT_EQ(r->suicmbPayType()->currentIndex(), 0);
    // The receipt settles the stock bill that the audit generated, not the sales order itself.
    EXPECT_EQ(r->dtsDetail()->value("PayOrderNo").toString(), field("XSOrder", no, "CKXSCheckOrderNo").toString());
    for (const char *a : {"bEdit", "bDeleteOrder", "bUnCheck", "bRed"})
        EXPECT_FALSE(r->action(QString::fromLatin1(a))->isEnabled()) << a;
}

// The window's actions have to follow what is stored, even when the bill was changed elsewhere
// after the window had loaded it.
TEST_F(BillWindow, ActionsFollowTheStoredStateAndRefusalsKeepTheWindowOnTheBill)
{
    const QString no = newBill(buyOrderDescriptor(), {}, {{"G1", "10", "1"}});
    // Set before the window is opened, since the window takes the number while it opens and clears
    // it.
    session().strDrillOrderNo = no;
    auto *w = openBillWindow<TfrmBuyOrder>();
    EXPECT_EQ(w->MTableIDValue(), no);
    EXPECT_TRUE(session().strDrillOrderNo.isEmpty());
    EXPECT_TRUE(w->action("bEdit")->isEnabled());
    EXPECT_TRUE(w->action("bCheck")->isEnabled());
    // Only an audited bill can be reversed, so this action is off until the audit below.
    EXPECT_FALSE(w->action("bRed")->isEnabled());

    // Audited behind the window's back: the window's audit posts nothing more.
    ASSERT_TRUE(life(buyOrderDescriptor()).audit(no).ok());
    // The window still holds the unaudited state. The call is refused from the stored one, and the
    // refusal also refreshes the actions: auditing goes off and reversing comes on.
    w->bCheckExecute();
    EXPECT_EQ(messages.last().text, QStringLiteral("该单已审核，不能再次审核。"));
    EXPECT_TRUE(messages.last().title.isEmpty());
    EXPECT_FALSE(w->action("bCheck")->isEnabled());
    EXPECT_TRUE(w->action("bRed")->isEnabled());

    // Reversing creates a new bill with its own number and shows it. That red copy can be neither
    // reversed again nor unaudited.
    w->bRedExecute();
    const QString red = w->MTableIDValue();
    EXPECT_NE(red, no);
    EXPECT_TRUE(w->imgRed()->isVisibleTo(w));
    EXPECT_FALSE(w->action("bRed")->isEnabled());
    EXPECT_FALSE(w->action("bUnCheck")->isEnabled());

    // Navigation: previous of the red copy is the reversed order.
    w->bPreOrderExecute();
    // The copy is numbered after the order, so one step back reaches the order, which now carries
    // the mark of a reversed bill.
    EXPECT_EQ(w->MTableIDValue(), no);
    EXPECT_TRUE(w->imgHasRed()->isVisibleTo(w));
    w->bPreOrderExecute();
    EXPECT_EQ(w->MTableIDValue(), no) << "previous of the first bill stays";
    EXPECT_FALSE(w->action("bPreOrder")->isEnabled());
}

// An order of 10 G1 and 4 G2 is received in two parts. The second receipt must be offered only
// what the first left open, and completing it must finish the order.
TEST_F(BillWindow, ReceiptCopiesAnOrdersOpenQuantityThroughItsPicker)
{
    const QString order = newBill(buyOrderDescriptor(), {}, {{"G1", "10", "2"}, {"G2", "4", "1"}});
    ASSERT_TRUE(life(buyOrderDescriptor()).audit(order).ok());
    const QString first = newBill(ckjhOrderDescriptor(), {{"BillOrderNo", order}}, {{"G1", "4", "2"}});
    conn().exec("UPDATE CKJHCheckDetail SET RelatedOrderNo = :o, OrderSerialNo = 1", {{"o", order}});
    ASSERT_TRUE(life(ckjhOrderDescriptor()).audit(first).ok());

    auto *w = openBillWindow<TfrmCKJHOrder>();
    w->bAddExecute();
    auto *bt = w->findChild<QWidget *>("bt");
    ASSERT_NE(bt, nullptr);
    // Without an inbound type there is no telling which source to offer, so the button only shows
    // a message and no picker opens.
    w->btClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("请选择入库类型"));
    w->suiCmbInStoreType()->setCurrentIndex(0);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand for the window to take notice.
    emit w->suiCmbInStoreType()->activated(0);
    pickerAnswer = order;
    w->btClick();
    ASSERT_EQ(pickerCalls.last(), QStringLiteral("TfrmSelectBOrder"));
    EXPECT_TRUE(pickerConditions.last().auditedOnly);
    EXPECT_EQ(w->dtsMain()->value("BillOrderNo").toString(), order);
    EXPECT_EQ(w->dtsMain()->value("Memo").toString(), QStringLiteral("由进货订单《%1》生成").arg(order));
    DataSet *d = w->dtsDetail();
    d->first();
    // Ordered 10, received 4: 6 stay open, and the amount follows at 6 x 2 = 12. G2 had no receipt
    // and comes over with its full 4.
    EXPECT_EQ(amountOf(d->value("Quantity")), Decimal(6));
    EXPECT_EQ(amountOf(d->value("UnitQuantity")), Decimal(6)) << "the unit quantity follows the copied quantity";
    EXPECT_EQ(d->value("RelatedOrderNo").toString(), order);
    EXPECT_EQ(d->value("OrderSerialNo").toInt(), 1);
    EXPECT_EQ(amountOf(d->value("BuyAmount")), Decimal(12));
    d->next();
    EXPECT_EQ(amountOf(d->value("Quantity")), Decimal(4));

    w->bSaveExecute();
    ASSERT_EQ(w->mode(), WindowMode::Browse) << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    // Now 4 + 6 = 10 of G1 and 4 of G2 have been received, so nothing is open and the order is
    // marked finished.
    ASSERT_TRUE(life(ckjhOrderDescriptor()).audit(w->MTableIDValue()).ok());
    EXPECT_EQ(field("JHOrder", order, "FinishFlag").toInt(), 1);

    // Editing a stored receipt offers no source.
    w->showBill(first);
    // The stored bill takes the place of the one being entered, so the same button is now refused
    // for not being a new bill.
    w->btClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("单据不是新增单据，不能选单号"));
}

// Goods chosen in bulk go into the next blank line. Existing lines are stepped over, not replaced
// and not pushed down.
TEST_F(BillWindow, MultiSelectNeverOverwritesAFilledLine)
{
    auto *w = openBillWindow<TfrmBuyOrder>();
    w->bAddExecute();
    DataSet *d = w->dtsDetail();
    d->first();
    w->FillGoodsLine(QStringLiteral("G1"), QString());
    d->moveToRow(2);
    w->FillGoodsLine(QStringLiteral("G2"), QString());
    // The cursor is put on a filled line on purpose, so that adding at the current row would
    // overwrite G1.
    d->first();
    w->AddSelectedGoods(QStringLiteral("G3"));
    w->AddSelectedGoods(QStringLiteral("G3"));
    QStringList goods;
    for (int row = 0; row < 4; ++row)
        goods << d->valueAt(row, d->fieldIndex("GoodsNo")).toString();
    EXPECT_EQ(goods, (QStringList{"G1", "G3", "G2", "G3"}));
}


// A template may give its own line order ("StortStr"): the lines print in it,
// only fields of the lines count, and afterwards the bill's lines are in
// SerialNo order again whatever the template or the screen's sort marks.
TEST_F(BillWindow, PrintingFollowsTheTemplatesLineOrderAndSerialNoAfterwards)
{
    // Serial 1 A002 (price 5), 2 A001 (7), 3 A003 (6).
    const QString no = newBill(buyOrderDescriptor(), {}, {{"G2", "1", "5"}, {"G1", "2", "7"}, {"G3", "3", "6"}});
    session().strDrillOrderNo = no;
    // Switches the preview off, so the bill is printed without a preview window in between.
    session().blnPrintPrivew = false;
    auto *w = openBillWindow<TfrmBuyOrder>();
    ASSERT_EQ(w->MTableIDValue(), no);
    // Declared before the printer, so the folder is still there for as long as the printer exists.
    QTemporaryDir dir;
    PdfPrinter pdf(dir.filePath(QStringLiteral("bill.pdf")));

    const QStringList serialOrder{QStringLiteral("A002"), QStringLiteral("A001"), QStringLiteral("A003")};
    // The screen's order (by code, descending) is what prints without a line order of the template's own.
    const QStringList screenOrder{QStringLiteral("A003"), QStringLiteral("A002"), QStringLiteral("A001")};
    // declared keeps a template without the variable apart from one that has it with an empty
    // value; both must print in the screen's order.
    struct Case { const char *what; const char *order; bool declared; QStringList printed; };
    // Price descending runs 7, 6, 5, hence A001, A003, A002. In the mixed case only Price survives
    // and sorts ascending: 5, 6, 7 gives A002, A003, A001. When no part is usable, the order on
    // screen is left to decide.
    const Case cases[] = {
        {"by code", "GoodsCode", true, {QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003")}},
        {"by price descending, bracketed", "[Price] desc", true,
         {QStringLiteral("A001"), QStringLiteral("A003"), QStringLiteral("A002")}},
        {"unknown and injected parts dropped", "Nope, Price, 1; DELETE FROM JHOrderDetail", true,
         {QStringLiteral("A002"), QStringLiteral("A003"), QStringLiteral("A001")}},
        {"garbage only", "(SELECT 1) DESC; DROP TABLE JHOrder", true, screenOrder},
        {"declared without a value", "", true, screenOrder},
        {"not declared", "", false, screenOrder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The operator sorted the lines on screen before printing.
        w->dbgDetail()->setSortKeys({{QStringLiteral("GoodsCode"), Qt::DescendingOrder}});
        // Every case stores a template of its own, made from the default layout with at most
        // StortStr changed, so a different order of the lines can only come from that variable or
        // the screen.
        ReportTemplate t = billReportTemplate(buyOrderDescriptor());
        if (c.declared)
            t.setVariableValue(QStringLiteral("StortStr"), QString::fromUtf8(c.order));
        const int reportNo = insertReportTemplate(conn(), buyOrderDescriptor().moduleNo, QString::fromUtf8(c.what),
                                                  writeReportXml(t));
        expectPrintedInOrder(*w, reportNo, pdf, c.printed);
        // Back in SerialNo order on screen and in the lines themselves.
        EXPECT_TRUE(w->dbgDetail()->sortKeys().isEmpty());
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(w->dbgDetail()->displayText(row, QStringLiteral("GoodsCode")), serialOrder[row]) << row;
        EXPECT_EQ(w->dbgDetail()->displayText(3, QStringLiteral("GoodsCode")), QString()) << "blank lines padded again";
    }
    // The three lines are still stored, so the statements written into the line orders were not
    // carried out.
    EXPECT_EQ(count(QStringLiteral("JHOrderDetail")), 3);
    EXPECT_TRUE(messages.isEmpty()) << messages.last().text.toStdString();
}

// "选 单" by side, state and kind: the payment ignores kinds without lines and
// refuses a bill that is not being entered with an error box; the receipt
// stays silent then and tells the kinds without lines; both want the partner
// before the collation picker opens.
TEST_F(BillWindow, PickingBillsFollowsTheKindAndTheEditState)
{
    QStringList picks;
    // Records who was asked for and returns no lines, as if nothing had been picked. It refers to
    // the local picks, so the former step must be back before the test ends.
    const CollationPickStep previous = setCollationPickStep([&](const TradeSide &side, const QString &party, QWidget *) {
        picks << (side.sales ? QStringLiteral("sales ") : QStringLiteral("purchase ")) + party;
        return QList<QVariantMap>{};
    });
    // A stored kind-3 bill of each side, paying an audited stock bill of 10.
    session().blnMinusStorage = true;
    // Saves a payment or receipt of kind PayFromAdvance whose single line covers the whole 1 x 10
    // stock bill, and returns its number. It stays unaudited, so the refusal tested later comes
    // from the window not being in an edit state.
    auto storedPayment = [&](bool sales) {
        const QString stockBill = newBill(sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor(), {}, {{"G1", "1", "10"}});
        EXPECT_TRUE(life(sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor()).audit(stockBill).ok());
        const BillDescriptor &d = sales ? xsPayDescriptor() : jhPayDescriptor();
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue("OrderNo", life(d).proposeNumber());
        master.setValue("OrderDate", QDate(2026, 3, 21));
        master.setValue(sales ? "ClientNo" : "SupplierNo", sales ? "C1" : "S1");
        master.setValue("PayType", PayFromAdvance);
        master.setValue("Amount", "10");
        master.post();
        detail.append();
        detail.setValue("SerialNo", 1);
        detail.setValue("PayOrderNo", stockBill);
        detail.setValue("TableType", 1);
        detail.setValue("NowCollated", "10");
        detail.setValue("Adjust", "0");
        detail.setValue("Amount", "10");
        detail.post();
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return o.orderNo;
    };
    struct Case
    {
        bool sales;
        bool stored;       // a stored bill shown, not being entered
        int kind;          // PayType chosen in a new bill
        bool party;        // the partner entered
        const char *title; // the box shown, or nullptr
        const char *text;
        bool picks;        // the collation picker opens
    };
    // The stored rows have kind 0 because the saved bill brings its own kind; there the number
    // only shows up in the trace. The last row of each side is the one that gets through to the
    // picker.
    const Case cases[] = {
        {false, true, 0, true, "错误！", "单据不是在编辑状态，不能选择单！", false},
        {false, false, PayAdvance, true, nullptr, nullptr, false},
        {false, false, PayToAdvance, true, nullptr, nullptr, false},
        {false, false, PayDirect, true, nullptr, nullptr, false},
        {false, false, PayOpenBills, false, "提示！", "请选择供应商！", false},
        {false, false, PayFromAdvance, true, nullptr, nullptr, true},
        {true, true, 0, true, nullptr, nullptr, false},
        {true, false, PayAdvance, true, nullptr, nullptr, false},
        {true, false, PayToAdvance, true, "提示！", "非应收款不能选单！", false},
        {true, false, PayDirect, true, "提示！", "非应收款不能选单！", false},
        {true, false, PayOpenBills, false, "提示！", "请选择客户！", false},
        {true, false, PayOpenBills, true, nullptr, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 kind %3 party %4")
                         .arg(c.sales ? "receipt" : "payment", c.stored ? "stored" : "new")
                         .arg(c.kind)
                         .arg(c.party)
                         .toStdString());
        picks.clear();
        if (c.stored)
            session().strDrillOrderNo = storedPayment(c.sales);
        // The cast gives both branches the common base type, without which the conditional
        // expression would not compile.
        TfrmMoneyBill *w = c.sales ? static_cast<TfrmMoneyBill *>(openBillWindow<TfrmXSPay>()) : openBillWindow<TfrmJHPay>();
        if (c.stored) {
            ASSERT_EQ(w->mode(), WindowMode::Browse);
            // The box counts from 0 and PayType from 1, so the index is one less than the kind,
            // here and where a kind is chosen below.
            ASSERT_EQ(w->suicmbPayType()->currentIndex(), PayFromAdvance - 1);
        } else {
            w->bAddExecute();
            ASSERT_EQ(w->mode(), WindowMode::New);
            w->suicmbPayType()->setCurrentIndex(c.kind - 1);
            emit w->suicmbPayType()->activated(c.kind - 1);
            // C1 and S1 are the stored keys, not the codes a user types, so the value goes
            // straight into the data set and no lookup takes part.
            if (c.party)
                w->dtsMain()->setValue(c.sales ? "ClientNo" : "SupplierNo", c.sales ? "C1" : "S1");
        }
        // Boxes of earlier cases stay in the list, so this case is judged by how far the count
        // grows.
        const qsizetype shown = messages.size();
        w->btBB()->click();
        if (c.title) {
            ASSERT_EQ(messages.size(), shown + 1);
            EXPECT_EQ(messages.last().title, QString::fromUtf8(c.title));
            EXPECT_EQ(messages.last().text, QString::fromUtf8(c.text));
        } else {
            // The text after << is evaluated only when the check fails. The list then has an
            // entry, so last() is valid.
            EXPECT_EQ(messages.size(), shown) << messages.last().text.toStdString();
        }
        EXPECT_EQ(picks.size(), c.picks ? 1 : 0);
        if (c.picks) {
            // The picker has to be asked for the window's own side and for the partner's key.
            EXPECT_EQ(picks.first(), c.sales ? QStringLiteral("sales C1") : QStringLiteral("purchase S1"));
        }
        delete w;
    }
    setCollationPickStep(previous);
}

// A partner who pays part of a bill, through the window and its real picker:
// "选 单" takes the open bill of 225 with no box, "自动收款" spreads the
// amount typed into the header, a value typed into 本次结算 makes the line's
// 金额, and the audited payment settles that much of the bill; paying more
// than is open is refused when saved, naming the bill.
TEST_F(BillWindow, PartialPaymentsAndAnOverPaymentThroughTheWindow)
{
    // The first case sells 15 pieces before any were bought, so the audit needs negative stock to
    // be allowed.
    session().blnMinusStorage = true;
    struct Case
    {
        bool sales;
        const char *amount; // typed into the header
        const char *typed;  // typed into 本次结算; nullptr: "自动收款" / "自动付款"
        bool refused;
    };
    const Case cases[] = {
        {true, "200", nullptr, false},
        {false, "150", "150", false},
        {false, "200", nullptr, false},
        {true, "300", "300", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.sales ? "receipt" : "payment", c.amount).toStdString());
        const BillDescriptor &stockBill = c.sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor();
        // 15 x 15 = 225 is the open amount that every case starts from; each case makes its own
        // bill.
        const QString bill = newBill(stockBill, {{"OrderDate", QDate::currentDate()}, {"CollateType", 0}}, {{"G1", "15", "15"}});
        ASSERT_TRUE(life(stockBill).audit(bill).ok());
        const QString stockTable = c.sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck");
        // Read after the stock bill is audited and before the payment, so the balance must later
        // fall by exactly the amount paid.
        const Decimal owedBefore = c.sales ? client("NeedRecive") : supplier("NeedPay");
        TfrmMoneyBill *w = c.sales ? static_cast<TfrmMoneyBill *>(openBillWindow<TfrmXSPay>()) : openBillWindow<TfrmJHPay>();
        w->bAddExecute();
        typeInto(w->findChild<QLineEdit *>(c.sales ? "suidbClient" : "suidbSupplier"), c.sales ? "C001" : "S001");
        typeInto(w->findChild<QLineEdit *>("suidbRePayType"), "001");
        ASSERT_EQ(w->dtsMain()->value("RePayType").toString(), QStringLiteral("001"));
        typeInto(w->findChild<QLineEdit *>("suidbPayAmount"), QString::fromLatin1(c.amount));
        // Drops what came up while the header was filled in, so the checks below see only the
        // boxes shown from the picking onwards.
        messages.clear();

        ModalScript script;
        // The script is set up before the click because the modal picker holds up the click until
        // it is closed.
        script.then(c.sales ? QStringLiteral("frmSelectReciveDetail") : QStringLiteral("frmSelectPayDetail"), [&](QWidget *d) {
            auto *p = static_cast<TfrmSelectPayDetail *>(d);
            // Earlier cases leave bills partly open, such as 225 - 200 = 25. Searching by number
            // makes row 0 the bill of this case.
            p->edtOrderNo()->setText(bill);
            clickButton(p, "btQuery");
            p->dbgMain()->view()->selectRow(0);
            clickButton(p, "btSelect");
        });
        w->btBB()->click();
        ASSERT_TRUE(script.finished()) << script.pending().join(',').toStdString();
        DataSet *lines = w->dtsDetail();
        lines->first();
        ASSERT_EQ(lines->value("PayOrderNo").toString(), bill);
        // The picker brings over the full open 225, whatever amount the header has; the next step
        // brings it down or up.
        EXPECT_EQ(amountOf(lines->value("NowCollated")), dec("225"));
        EXPECT_EQ(amountOf(lines->value("Amount")), dec("225"));
        if (c.typed) {
            // Back in the window after the picker, the operator types into the line.
            QApplication::setActiveWindow(w);
            w->activateWindow();
            typeCell(w, 0, "NowCollated", QString::fromLatin1(c.typed));
        } else {
            // Spreads the header amount over the lines. With one line of 225 and 200 in the
            // header, the line becomes 200.
            w->spbtAutoPay()->click();
        }
        lines->first();
        const Decimal now = dec(c.typed ? c.typed : c.amount);
        EXPECT_EQ(amountOf(lines->value("NowCollated")), now);
        EXPECT_EQ(amountOf(lines->value("Amount")), now);
        EXPECT_TRUE(messages.isEmpty()) << messages.last().text.toStdString();

        w->action("bSave")->trigger();
        // 300 against an open 225 is accepted while typing and refused only on saving, which keeps
        // the window in its edit state.
        if (c.refused) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.last().text, QStringLiteral("单据《%1》的结算金额超过了未结金额！").arg(bill));
            EXPECT_NE(w->mode(), WindowMode::Browse);
            // Payments of the earlier cases are audited and so not counted; a zero here means that
            // the refused one was not stored.
            EXPECT_EQ(count(c.sales ? QStringLiteral("XSReceive") : QStringLiteral("JHPay"),
                            QStringLiteral("CheckFlag = 0")), 0);
            delete w;
            continue;
        }
        ASSERT_EQ(w->mode(), WindowMode::Browse) << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
        w->action("bCheck")->trigger();
        EXPECT_TRUE(messages.isEmpty()) << messages.last().text.toStdString();
        EXPECT_EQ(amount(stockTable, bill, "PayAmount"), now);
        // A receipt of 200, for example, puts 200 into the bill's PayAmount and lowers what the
        // client owes by 200, leaving 25 of this bill open.
        EXPECT_EQ(c.sales ? client("NeedRecive") : supplier("NeedPay"), owedBefore - now);
        delete w;
    }
}

} // namespace
