/*
 * Tests lay-by payments, refusals, repeated saves, uploads, card payments, cancellations, lists
 * and the text receipt against real databases. Most tests pay through the fixture's helpers and
 * then read the tables directly, comparing the lay-by header, the sales and the shift with each
 * other. Where the mode matters the same steps run online and offline, and the stores are cleared
 * between rounds. User messages are recorded by the fixture, so a test empties that record before
 * the step whose message it checks.
 */
#include "tests/pos/LaybyFixture.h"

#include "pos/PaymentRules.h"
#include "pos/SaleSave.h"
#include "pos/ui/LaybyWindows.h"
#include "pos/ui/SaleScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace tolvex::pos::test {

// A new lay-by of 300 with a deposit of 100, then the last 200 with the
// pick-up, on the server online and in the local store offline: the header,
// the instalment sales, the goods sale and its reversal, and the shift.
TEST_F(LaybyTest, DepositThenPickUpOnBothStores)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        useStore(online);
        // Cash is compared as a difference, so the result does not depend on what the shift
        // already held.
        const Decimal cashBefore = shiftColumn("CashAmount");
        Layby l = openLayby(3);
        SaleBill bill = billOf(l);
        ASSERT_TRUE(payLayby(bill, l, 1, "100"));
        Connection &c = store(online);
        const QString no = l.header.OrderNo;
        EXPECT_EQ(laybyValue(c, no, "Deposit"), Decimal(100));
        EXPECT_EQ(laybyValue(c, no, "Balance"), Decimal(200));
        EXPECT_EQ(laybyValue(c, no, "Amount"), Decimal(300));
        // The goods line is stored once with the lay-by; payments are kept as sales and do not add
        // lines here.
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM QTLayByDetail1 WHERE OrderNo = '%1'").arg(no)), 1);
        EXPECT_EQ(instalmentSum(c), Decimal(100));
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), 1);
        EXPECT_EQ(shiftColumn("CashAmount") - cashBefore, Decimal(100));
        // The local copy follows the server online and is in step with it.
        EXPECT_EQ(laybyValue(local(), no, "Deposit"), Decimal(100));
        // UPFlag 1 means the local copy matches the server. Offline it stays 0 until an upload
        // succeeds.
        EXPECT_EQ(local().scalar(QStringLiteral("SELECT UPFlag FROM QTLayBy WHERE OrderNo = '%1'").arg(no)).toInt(),
                  online ? 1 : 0);

        // The second payment starts from a lay-by read back from the store, as on another visit,
        // not from the object left over from the first.
        Layby again;
        ASSERT_TRUE(loadLayby(no, again));
        SaleBill second = billOf(again);
        putLaybyOnBill(again, second);
        ASSERT_TRUE(payLayby(second, again, 2, "200", true));
        EXPECT_EQ(laybyValue(c, no, "Deposit"), Decimal(300));
        EXPECT_EQ(laybyValue(c, no, "Balance"), Decimal());
        // The pick-up marks the lay-by in both copies, which is what a second pick-up is later
        // refused on.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT CheckFlag FROM QTLayBy WHERE OrderNo = '%1'").arg(no)).toInt(), 1);
        EXPECT_EQ(local().scalar(QStringLiteral("SELECT CheckFlag FROM QTLayBy WHERE OrderNo = '%1'").arg(no)).toInt(), 1);
        // Instalments 100 and 200, the reversal -300: the instalment goods nets to 0.
        EXPECT_EQ(instalmentSum(c), Decimal());
        // The four sales are the instalment of 100, the instalment of 200, the goods sale of 300
        // and the reversal of -300.
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), 4);
        EXPECT_EQ(value(c, QStringLiteral("SELECT SUM(Amount) FROM QTSaleOrderDetail WHERE GoodsNo = 'G1'")), Decimal(300));
        EXPECT_EQ(value(c, QStringLiteral("SELECT SUM(Quantity) FROM QTSaleOrderDetail WHERE GoodsNo = 'G1'")), Decimal(3));
        // Goods sale and reversal must leave cash alone: 100 + 200 is 300, not 600.
        EXPECT_EQ(shiftColumn("CashAmount") - cashBefore, Decimal(300));
        EXPECT_EQ(value(c, QStringLiteral("SELECT SUM(CashAmount) FROM QTSaleOrder")), Decimal(300));
        clearStores();
    }
}

// Refusals, online and offline: nothing is stored and the shift is unchanged.
TEST_F(LaybyTest, RefusedPaymentsStoreNothing)
{
    // One refusal: an optional payment that must succeed first, then the payment that must fail
    // and the message it must show.
    struct Case
    {
        const char *what;
        const char *firstPay; // nullptr: the refused payment is the first
        bool firstPickUp;
        const char *pay;
        bool pickUp;
        const char *hint;
    };
    // The first two lie 0.01 above the limit: 300.01 against 300, and 200.01 against the 200 left
    // after 100. In the third, 150 of 200 leaves 50 open, so the goods stay. In the last, 300 is
    // paid and picked up, and a payment of 0 tries to pick up again.
    const Case cases[] = {
        {"deposit over the total", nullptr, false, "300.01", false, "剩余金额不能小于零"},
        {"payment over the balance", "100", false, "200.01", false, "剩余金额不能小于零"},
        {"pick-up with a balance left", "100", false, "150", true, "余款未结清，不能取走"},
        {"second pick-up", "300", true, "0", true, "该单已经pickup,不能再次pickup"},
    };
    for (const bool online : {true, false})
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(k.what) + (online ? " online" : " offline"));
            useStore(online);
            Connection &c = store(online);
            Layby l = openLayby(3);
            SaleBill bill = billOf(l);
            if (k.firstPay) {
                ASSERT_TRUE(payLayby(bill, l, 1, k.firstPay, k.firstPickUp));
                // The lay-by is reloaded so that the refusal is judged on its stored state.
                ASSERT_TRUE(loadLayby(l.header.OrderNo, l));
                bill = billOf(l);
                putLaybyOnBill(l, bill);
            }
            // Counted after the preparing payment, so the comparison below covers the refused one
            // alone.
            const int sales = count(c, QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder"));
            const Decimal cash = shiftColumn("CashAmount");
            const Decimal deposit = laybyValue(c, l.header.OrderNo, "Deposit");
            // Messages from the preparing payment are dropped, so the hint must come from the
            // refusal.
            shown->shown.clear();
            EXPECT_FALSE(payLayby(bill, l, k.firstPay ? 2 : 1, k.pay, k.pickUp));
            EXPECT_TRUE(shown->saw(QString::fromUtf8(k.hint))) << shown->texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), sales);
            EXPECT_EQ(shiftColumn("CashAmount"), cash);
            EXPECT_EQ(laybyValue(c, l.header.OrderNo, "Deposit"), deposit);
            clearStores();
        }
}

// A payment saved again (the cashier presses OK once more after a failure
// further on) raises the deposit once; a different till's payment on the
// server meanwhile is kept, and a stale local balance is refused by the
// server's own.
TEST_F(LaybyTest, RepeatedSaveAndTheServerBalanceIsTheTruth)
{
    useStore(true);
    Layby l = openLayby(3);
    SaleBill bill = billOf(l);
    // Copies from before the save stand for a till that never learned that its payment went
    // through.
    const Layby before = l;
    const SaleBill billBefore = bill;
    ASSERT_TRUE(payLayby(bill, l, 1, "100"));
    Layby retry = before;
    SaleBill retryBill = billBefore;
    // The repeat must report success although it books nothing new: the deposit stays 100, the
    // shift's cash 100 and the sales one.
    ASSERT_TRUE(saveLaybyPayment(retryBill, retry, payment(1, retryBill, "100")));
    const QString no = l.header.OrderNo;
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(100));
    EXPECT_EQ(shiftColumn("CashAmount"), Decimal(100));
    EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), 1);

    // Another till takes 150 on the server.
    server().exec(QStringLiteral("UPDATE QTLayBy SET Deposit = 250, Balance = 50 WHERE OrderNo = '%1'").arg(no));
    Layby stale;
    ASSERT_TRUE(loadLayby(no, stale));
    SaleBill staleBill = billOf(stale);
    putLaybyOnBill(stale, staleBill);
    shown->shown.clear();
    // 200 would fit the balance this till last saw, but not the 50 left on the server.
    EXPECT_FALSE(payLayby(staleBill, stale, 2, "200"));
    EXPECT_TRUE(shown->saw(QStringLiteral("剩余金额不能小于零")));
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(250));
    // 50 is accepted; the local copy becomes the server's.
    Layby fresh;
    ASSERT_TRUE(loadLayby(no, fresh));
    SaleBill freshBill = billOf(fresh);
    putLaybyOnBill(fresh, freshBill);
    // The local deposit goes from 100 straight to 300, so it takes over the other till's 150 as
    // well as this payment of 50.
    ASSERT_TRUE(payLayby(freshBill, fresh, 2, "50"));
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(300));
    EXPECT_EQ(laybyValue(local(), no, "Deposit"), Decimal(300));
}

// Lay-bys made or paid offline reach the server at the next online payment
// or upload, again after each change; a copy the server has moved past is
// refused with its reason and stays pending.
TEST_F(LaybyTest, OfflineLaybysReachTheServer)
{
    useStore(false);
    Layby a = openLayby(3);
    SaleBill bill = billOf(a);
    ASSERT_TRUE(payLayby(bill, a, 1, "100"));
    const QString no = a.header.OrderNo;
    // Offline, nothing may reach the server even though the connection is open.
    EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 0);

    // The next online payment takes it along.
    useStore(true);
    Layby l;
    ASSERT_TRUE(loadLayby(no, l));
    SaleBill b2 = billOf(l);
    putLaybyOnBill(l, b2);
    ASSERT_TRUE(payLayby(b2, l, 2, "50"));
    // 150 is the offline 100 plus the 50 paid now. Had the offline lay-by not been sent first, the
    // server would have had nothing to add to.
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(150));
    // Sending the lay-by and paying on it in one go must not store its goods line twice.
    EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTLayByDetail1 WHERE OrderNo = '%1'").arg(no)), 1);

    // Changed offline, uploaded again.
    useStore(false);
    ASSERT_TRUE(loadLayby(no, l));
    SaleBill b3 = billOf(l);
    putLaybyOnBill(l, b3);
    ASSERT_TRUE(payLayby(b3, l, 2, "20"));
    useStore(true);
    // The upload returns one text for each lay-by that failed, so an empty list means that all
    // went through.
    EXPECT_TRUE(UploadLaybyOrders().isEmpty());
    // The server already knows this lay-by with 150; the upload has to bring the change of 20 to
    // it, giving 170.
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(170));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT UPFlag FROM QTLayBy WHERE OrderNo = '%1'").arg(no)).toInt(), 1);

    // Another till pays on the server; this till's offline change is refused.
    server().exec(QStringLiteral("UPDATE QTLayBy SET Deposit = 200, Balance = 100 WHERE OrderNo = '%1'").arg(no));
    useStore(false);
    ASSERT_TRUE(loadLayby(no, l));
    SaleBill b4 = billOf(l);
    putLaybyOnBill(l, b4);
    ASSERT_TRUE(payLayby(b4, l, 2, "10"));
    useStore(true);
    const QStringList failures = UploadLaybyOrders();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(no));
    EXPECT_EQ(laybyValue(server(), no, "Deposit"), Decimal(200));
    // The flag stays 0, so the lay-by is still waiting and a later upload takes it up again.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT UPFlag FROM QTLayBy WHERE OrderNo = '%1'").arg(no)).toInt(), 0);
    // The sale screen shows the failure on its status line and tries again later.
    TfrmQTSale screen;
    screen.uploadLaybys();
    // The screen is never shown, so isVisible() would be false for its label in any case.
    // isHidden() asks about the label's own state.
    EXPECT_FALSE(screen.lblUploadStatus->isHidden());
    EXPECT_TRUE(screen.lblUploadStatus->text().contains(no));
}

// A local store made before the lay-by bookkeeping gets its table on opening.
TEST_F(LaybyTest, OlderLocalStoreGetsTheBookTable)
{
    // Dropping the table imitates a store with the older layout. Opening has to add it and keep
    // the other data, since the payment below uses the goods and the shift from the setup.
    local().exec(QStringLiteral("DROP TABLE QTLayByBook"));
    ASSERT_TRUE(OpenLocalDatabase(till().strLocalStoreFile));
    EXPECT_TRUE(local().tableExists(QStringLiteral("QTLayByBook")));
    useStore(false);
    Layby l = openLayby(1);
    SaleBill bill = billOf(l);
    EXPECT_TRUE(payLayby(bill, l, 1, "10"));
}

// In the lay-by modes a stored-value card's part stays the card's.
TEST_F(LaybyTest, CardPartIsNeverCash)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        useStore(online);
        Layby l = openLayby(3);
        SaleBill bill = billOf(l);
        bill.header.CardCode = QStringLiteral("VIP1");
        // The card has to be known both to the bill and to the sale state before the payment model
        // is built.
        saleState().strCardCode = QStringLiteral("VIP1");
        saleState().intCardType = 2;
        // Of the 100 paid now, 30 belongs to the card and 70 is cash. The full 100 is entered as
        // the payment, and the model must keep the split instead of booking it all as cash.
        PaymentModel model(bill, Decimal(30), Decimal(70));
        // The model gets a pointer to the lay-by, so the lay-by has to live as long as the model.
        // Settling updates it, and its order number is read afterwards.
        model.setLayby(&l, 1, Decimal(300));
        model.setPayNow(QStringLiteral("100"));
        // settle() saves the payment itself, so payLayby() is not called here.
        ASSERT_EQ(model.settle(), PaymentModel::Settle::Done) << shown->texts().join(QLatin1Char('|')).toStdString();
        Connection &c = store(online);
        const QString no = l.header.OrderNo;
        EXPECT_EQ(laybyValue(c, no, "CashAmount"), Decimal(70));
        EXPECT_EQ(laybyValue(c, no, "CardAmount"), Decimal(30));
        // No sum is needed, since this round has made exactly one sale.
        EXPECT_EQ(value(c, QStringLiteral("SELECT CashAmount FROM QTSaleOrder")), Decimal(70));
        EXPECT_EQ(value(c, QStringLiteral("SELECT CardAmount FROM QTSaleOrder")), Decimal(30));
        // The drawer received 70, so the card's 30 must not appear in the shift's cash.
        EXPECT_EQ(shiftColumn("CashAmount"), Decimal(70));
        clearStores();
    }
}

// The cancellation list's refund and what a cancellation books: poundage 10.
TEST_F(LaybyTest, RefundTableAndCancellation)
{
    struct Case
    {
        const char *amount; // nullptr: null
        const char *deposit;
        const char *refund;
    };
    // The fee is 10 percent of the lay-by's amount, taken from the deposit and never below zero.
    // For 300 and 100 it is 30, which leaves 70; for 300 and 20 the result would be -10 and
    // becomes 0. A null amount means no fee, so 50 comes back whole, and a null deposit refunds
    // nothing.
    const Case cases[] = {
        {"300", "100", "70"}, {"300", "20", "0"}, {"300", nullptr, "0"}, {nullptr, nullptr, "0"}, {nullptr, "50", "50"},
    };
    till().fltPoundage = Decimal(10);
    useStore(true);
    int i = 0;
    for (const Case &k : cases) {
        const QString no = QStringLiteral("LBT%1").arg(++i);
        local().exec(QStringLiteral("INSERT INTO QTLayBy(OrderNo, ShopNo, ClientNo, Amount, Deposit, CheckFlag) "
                                    "VALUES(:no, 'P1', 'c', :a, :d, 0)"),
                     {{QStringLiteral("no"), no},
                      {QStringLiteral("a"), k.amount ? QVariant(QString::fromLatin1(k.amount)) : QVariant()},
                      {QStringLiteral("d"), k.deposit ? QVariant(QString::fromLatin1(k.deposit)) : QVariant()}});
    }
    // The till is online, yet these rows were put in the local store alone, so the list has to
    // come from there. Without conditions in the filter all of them are listed.
    const RowSet listed = listLaybys(LaybyListFilter{}, Decimal(10));
    // Rows and cases are matched by position, so the sizes must agree before the loop indexes the
    // cases.
    ASSERT_EQ(listed.size(), int(std::size(cases)));
    for (int r = 0; r < listed.size(); ++r)
        EXPECT_EQ(Decimal::fromVariant(listed.value(r, QStringLiteral("REFOUND"))), *Decimal::parse(cases[r].refund))
            << r;
    clearStores();

    // 300 / 100: a refund sale of -70 and the shift's cash down by 70.
    // 300 / 20: the fee above the deposit is not booked; no sale.
    for (const auto &[pay, refund] : {std::pair{"100", "70"}, std::pair{"20", "0"}}) {
        SCOPED_TRACE(pay);
        Layby l = openLayby(3);
        SaleBill bill = billOf(l);
        ASSERT_TRUE(payLayby(bill, l, 1, pay));
        // Taken after the deposit is booked, so the differences below belong to the cancellation.
        // Sales from the first round are still there in the second, which is why they are counted
        // relative to this point.
        const Decimal cash = shiftColumn("CashAmount");
        const Decimal sales = shiftColumn("SaleAmount");
        const Decimal over = shiftColumn("OverAmount");
        const int before = count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder"));
        ASSERT_TRUE(DeleteLayby(l.header.OrderNo)) << shown->texts().join(QLatin1Char('|')).toStdString();
        const Decimal back = *Decimal::parse(refund);
        EXPECT_EQ(shiftColumn("CashAmount"), cash - back);
        EXPECT_EQ(shiftColumn("SaleAmount"), sales - back);
        EXPECT_EQ(shiftColumn("OverAmount"), over - back);
        // A refund of 70 adds one sale; a refund of 0 adds none.
        EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), before + (back.isZero() ? 0 : 1));
        if (!back.isZero()) {
            // The refund's sale line carries the lay-by's number in Memo, which still links the
            // money to the lay-by after its own rows are deleted.
            EXPECT_EQ(value(server(), QStringLiteral("SELECT SUM(Amount) FROM QTSaleOrderDetail WHERE Memo = '%1'")
                                          .arg(l.header.OrderNo)),
                      -back);
        }
        // Header and goods lines must be gone from both stores; a local copy left behind would
        // still be listed.
        for (Connection *c : {&server(), &local()}) {
            EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 0);
            EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM QTLayByDetail1")), 0);
        }
    }
}

// "全选" and "删除" in the cancellation window online: every listed lay-by
// goes, "Deleted!" once; offline and without the right nothing goes.
TEST_F(LaybyTest, CancellationWindowSelectAllAndDelete)
{
    till().fltPoundage = Decimal(10);
    useStore(true);
    // Three lay-bys of 100 with 50 paid on each, so the fee is 10 and the refund 40 apiece.
    for (int i = 0; i < 3; ++i) {
        Layby l = openLayby(1);
        SaleBill bill = billOf(l);
        ASSERT_TRUE(payLayby(bill, l, 1, "50"));
    }
    // Buttons are found by object name. A renamed button would give a null pointer and crash the
    // test instead of failing a check.
    auto press = [](TfrmQryFellBack &w, const char *name) {
        w.findChild<QPushButton *>(QLatin1String(name))->click();
    };
    {
        // Each part builds its own window after the mode or the cashier has changed, so no state
        // carries over from the part before.
        useStore(false);
        TfrmQryFellBack w;
        w.show();
        press(w, "btnSelectAll");
        press(w, "btnDelete");
        EXPECT_TRUE(shown->saw(QStringLiteral("Please choose the Linked-Net Sale mode")));
        EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 3);
    }
    useStore(true);
    {
        // Cashier B has selling rights only, so the click must leave all three lay-bys in place. A
        // is put back because the last part has to succeed.
        till().strCashierNo = QStringLiteral("B");
        shown->shown.clear();
        TfrmQryFellBack w;
        w.show();
        press(w, "btnSelectAll");
        press(w, "btnDelete");
        EXPECT_FALSE(shown->saw(QStringLiteral("Deleted!")));
        EXPECT_EQ(count(server(), QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 3);
        till().strCashierNo = QStringLiteral("A");
    }
    shown->shown.clear();
    TfrmQryFellBack w;
    w.show();
    // The rows are expected as soon as the window is shown, without pressing a search button.
    EXPECT_EQ(w.orders->rowCount(), 3);
    press(w, "btnSelectAll");
    press(w, "btnDelete");
    // The message belongs to the whole run, not to each of the three lay-bys.
    EXPECT_EQ(shown->texts().count(QStringLiteral("Deleted!")), 1);
    EXPECT_EQ(w.orders->rowCount(), 0);
    for (Connection *c : {&server(), &local()})
        EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM QTLayBy")), 0);
    // Three deposits of 50 less three refunds of 40 leave 30 in the drawer, which is the three
    // fees.
    EXPECT_EQ(shiftColumn("CashAmount"), Decimal(3 * 50 - 3 * 40));
}

// The lay-by lists: whole days, this shop for the picker, "contains" with
// the wildcards and a quote taken as they are.
TEST_F(LaybyTest, ListsFilterByWholeDaysAndContainsLiterally)
{
    // Each special character occurs in one name. "500ff" has none of them, so it shows up if a
    // wildcard is let through.
    const char *clients[] = {"50%off", "50_off", "O'Neil", "500ff"};
    int i = 0;
    for (const char *client : clients) {
        // A braced list is evaluated from left to right, so the ++i in the first entry is done
        // before the later entries read i. The rows become LBL1 to LBL4, dated 1 to 4 March, each
        // half a minute before midnight.
        local().exec(QStringLiteral("INSERT INTO QTLayBy(OrderNo, ShopNo, ClientNo, OrderDate, CheckFlag) "
                                    "VALUES(:no, :shop, :c, :d, 0)"),
                     {{QStringLiteral("no"), QStringLiteral("LBL%1").arg(++i)},
                      {QStringLiteral("shop"), i == 4 ? QStringLiteral("P2") : QStringLiteral("P1")},
                      {QStringLiteral("c"), QString::fromUtf8(client)},
                      {QStringLiteral("d"), QDateTime(QDate(2024, 3, i), QTime(23, 59, 30))}});
    }
    struct Case
    {
        const char *contains;
        QStringList numbers;
    };
    // As wildcards, "%" and "_" would match all four names, and an unescaped quote would break the
    // SQL text. The "0" case sets no shop, so it also finds LBL4 from shop P2.
    const Case cases[] = {{"%", {QStringLiteral("LBL1")}},
                          {"_", {QStringLiteral("LBL2")}},
                          {"'", {QStringLiteral("LBL3")}},
                          {"0", {QStringLiteral("LBL1"), QStringLiteral("LBL2"), QStringLiteral("LBL4")}}};
    for (const Case &k : cases) {
        LaybyListFilter f;
        f.clientContains = QString::fromUtf8(k.contains);
        const RowSet r = listLaybys(f);
        QStringList got;
        for (int row = 0; row < r.size(); ++row)
            got << r.value(row, QStringLiteral("OrderNo")).toString();
        EXPECT_EQ(got, k.numbers) << k.contains;
    }
    LaybyListFilter days;
    days.shopNo = QStringLiteral("P1");
    days.from = QDate(2024, 3, 2);
    // The end date counts as a whole day. LBL3 is from 23:59:30 on 3 March and would be missed if
    // the limit were midnight at the start of that day.
    days.to = QDate(2024, 3, 3);
    const RowSet r = listLaybys(days);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, QStringLiteral("OrderNo")).toString(), QStringLiteral("LBL2"));
    EXPECT_EQ(r.value(1, QStringLiteral("OrderNo")).toString(), QStringLiteral("LBL3"));
}

// The text receipt on 57 mm paper: 30 columns, a goods column of 13.
TEST_F(LaybyTest, TextReceiptOnNarrowPaper)
{
    Layby l = openLayby(3);
    l.header.ClientNo = QStringLiteral("Ann");
    // Nothing is saved here, so deposit and balance are set by hand; the receipt takes them from
    // the header.
    l.header.Deposit = Decimal(100);
    l.header.Balance = Decimal(200);
    l.lines.first().GoodsNAme = QStringLiteral("A very long goods name");
    const QStringList lines = laybyReceiptLines(l, QStringLiteral("Bob"), 30);
    // contains() on a string list compares whole lines, so trailing spaces are part of what is
    // checked.
    EXPECT_TRUE(lines.contains(QStringLiteral("customer:Ann  ")));
    EXPECT_TRUE(lines.contains(QString(30, QLatin1Char('-'))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Goods Name   Qty      Total")));
    // The name is cut to its first 13 characters, "A very long g", and the quantity follows
    // directly with no space between.
    EXPECT_TRUE(lines.contains(QStringLiteral("A very long g3        300    ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("payment:100")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Balance:200")));
}

} // namespace tolvex::pos::test
