/*
 * Drives purchase orders, purchase returns and stock receipts through audit, un-audit and red
 * reversal, and checks what they leave in the database. The fixture's helpers build and save
 * bills, life() moves a bill from state to state, and a Books snapshot taken around those steps is
 * compared as a whole, so an unexpected change in one figure fails the check too. The first three
 * tests walk tables of cases and call SetUp() again for each, because their expected figures are
 * absolute. The remaining tests cover partial fulfilment, refused audits, negative stock and the
 * lock on generated bills.
 */
#include "tests/bills/BillsFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// What the purchase postings change, read back from the books.
struct Books
{
    Decimal stock;       // G1 in K1
    // Money still owed to the supplier. Goods taken in without payment raise it, goods returned
    // without a refund lower it: 10 at 2 gives 20, and sending 6 back leaves 8.
    Decimal needPay;
    // Prepaid money held by the supplier. It goes negative when a return with a prepayment is
    // audited on its own, as in the -5 of the return cases.
    Decimal advance;
    // Signed from our side: paying 20 to the supplier gives -20, a refund of 12 gives 12.
    Decimal account;     // 001
    int receipts = 0;    // CKJHCheck rows
    int payments = 0;    // JHPay rows

    // Compares all six fields, so one EXPECT_EQ also proves that the figures a step should leave
    // alone did not move.
    bool operator==(const Books &o) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Books. Without it a failed comparison would print raw bytes instead of figures.
void PrintTo(const Books &b, std::ostream *os)
{
    *os << "{stock " << b.stock.toString().toStdString() << ", NeedPay " << b.needPay.toString().toStdString()
        << ", Advance " << b.advance.toString().toStdString() << ", account " << b.account.toString().toStdString()
        << ", receipts " << b.receipts << ", payments " << b.payments << "}";
}

// Adds purchase bills to BillsDb. The helpers save bills but leave them unaudited, except
// stockedOrder(), which audits the order so that goods are there to be returned.
class PurchasePosting : public BillsDb
{
protected:
    Books books()
    {
        Books b;
        b.stock = stock(QStringLiteral("G1"));
        b.needPay = supplier("NeedPay");
        b.advance = supplier("AdvanceAmount");
        b.account = account();
        // Counts the whole table, whatever the state of the rows. A receipt that is saved but not
        // yet audited is therefore included, which matters for where a test takes its starting
        // snapshot.
        b.receipts = count(QStringLiteral("CKJHCheck"));
        b.payments = count(QStringLiteral("JHPay"));
        return b;
    }
    // Amounts are passed as text and go through dec(), so they are never rounded as floating
    // point. The order is stock, payable, advance, account, then the receipt and payment counts;
    // the four strings are easy to swap unnoticed.
    static Books expect(const char *stock, const char *needPay, const char *advance, const char *account, int receipts,
                        int payments)
    {
        Books b;
        b.stock = dec(stock);
        b.needPay = dec(needPay);
        b.advance = dec(advance);
        b.account = dec(account);
        b.receipts = receipts;
        b.payments = payments;
        return b;
    }
    // Types 2 and 3 move money and so name account 001; type 2 also carries the prepayment of 5.
    // Types 0 and 1 need nothing beyond the flag. The order and return tests share this, so both
    // work with the same 5.
    QVariantMap settleHeader(int settle)
    {
        QVariantMap h{{"SettleTypeFlag", settle}};
        if (settle == 2 || settle == 3)
            h.insert("RePayType", "001");
        if (settle == 2)
            h.insert("PreAmount", "5");
        return h;
    }
    // An audited 清货 order of 10 G1 at 2: stock 10, NeedPay 20.
    QString stockedOrder()
    {
        const QString no = newBill(buyOrderDescriptor(), {{"SettleTypeFlag", 1}}, {{"G1", "10", "2"}});
        // EXPECT and not ASSERT, because ASSERT_* returns without a value and does not compile in
        // a function that returns a QString. A failure here is recorded, and the test goes on with
        // the number.
        EXPECT_TRUE(life(buyOrderDescriptor()).audit(no).ok());
        return no;
    }
    // A return of `qty` G1 at 2 naming the order's first line.
    QString returnOf(const QString &orderNo, int settle, const char *qty)
    {
        DataSet master, detail;
        const BillDescriptor &d = buyReturnOrderDescriptor();
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 16));
        master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        // The source order is named twice: here on the header and again on the line, where the
        // serial number picks the order line whose ReturnQty the tests read.
        master.setValue(QStringLiteral("ReturnOrderNo"), orderNo);
        const QVariantMap header = settleHeader(settle);
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            master.setValue(it.key(), it.value());
        master.post();
        fillLine(detail, 1, {"G1", qty, "2"});
        // The column is RelateOrderNo here but RelatedOrderNo on receipt lines; the two spellings
        // are not interchangeable.
        detail.setValue(QStringLiteral("RelateOrderNo"), orderNo);
        detail.setValue(QStringLiteral("OrderSerialNo"), 1);
        detail.post();
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        // Hands back the number reported by save(), not the one proposed above, so later lookups
        // use the number the bill was stored under.
        return o.orderNo;
    }
    // A receipt of `qty` G1 at 2, optionally fulfilling line 1 of a source bill.
    QString receiptOf(int type, int collate, const char *qty, const QString &source = QString())
    {
        DataSet master, detail;
        const BillDescriptor &d = ckjhOrderDescriptor();
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 17));
        master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.setValue(QStringLiteral("InOutTypeNo"), type);
        master.setValue(QStringLiteral("CollateType"), collate);
        if (collate)
            master.setValue(QStringLiteral("RePayType"), QStringLiteral("001"));
        // For a type 2 receipt the source is a return order, not a purchase order; the same
        // columns carry either link.
        if (!source.isEmpty())
            master.setValue(QStringLiteral("BillOrderNo"), source);
        master.post();
        fillLine(detail, 1, {"G1", qty, "2"});
        if (!source.isEmpty()) {
            detail.setValue(QStringLiteral("RelatedOrderNo"), source);
            detail.setValue(QStringLiteral("OrderSerialNo"), 1);
            detail.post();
        }
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return o.orderNo;
    }
};

// ---------------------------------------------------------------------------
// Purchase order: audit and red reversal by settle type (10 G1 at 2 = 20,
// prepayment 5), and un-audit back to where it started.

TEST_F(PurchasePosting, OrderBySettleType)
{
    // Un-audit and red differ in the row counts. Un-audit removes the generated bills, so the
    // counts return to the start; red keeps them and adds a reversing bill for each, so 1 receipt
    // becomes 2 while stock and money return to zero.
    struct Case
    {
        int settle;
        Books afterAudit;
        Books afterRed;
    };
    // Type 0 posts nothing. Type 1 receives 10 at 2 and owes 20. Type 2 only pays the 5 in
    // advance: advance 5, account -5, no goods. Type 3 receives and pays in full, so the payable
    // stays 0 and the account drops by 20.
    const Case cases[] = {
        {0, expect("0", "0", "0", "0", 0, 0), expect("0", "0", "0", "0", 0, 0)},
        {1, expect("10", "20", "0", "0", 1, 0), expect("0", "0", "0", "0", 2, 0)},
        {2, expect("0", "0", "5", "-5", 0, 1), expect("0", "0", "0", "0", 0, 2)},
        {3, expect("10", "0", "0", "-20", 1, 1), expect("0", "0", "0", "0", 2, 2)},
    };
    const BillDescriptor &d = buyOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("settle type %1").arg(c.settle).toStdString());
        // Runs in addition to the call GoogleTest makes before the body. The books must start over
        // here: the case for type 1 ends with two receipts, and type 3 expects to find just its
        // own one.
        SetUp();
        const Books start = books();
        // Un-audit takes every effect back.
        QString no = newBill(d, settleHeader(c.settle), {{"G1", "10", "2"}});
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(), c.afterAudit);
        BillOutcome o = life(d).unAudit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), start);
        // The links to the generated bills must be cleared as well, since the books alone would
        // not show a stale number left on the order. A NULL column also reads as an empty string
        // here.
        EXPECT_EQ(field("JHOrder", no, "CKJHCheckOrderNO").toString(), QString());
        EXPECT_EQ(field("JHOrder", no, "JHPayOrderNO").toString(), QString());
        EXPECT_EQ(lineValue("JHOrderDetail", no, 1, "InStoreQty"), Decimal());

        // Audit again, then reverse.
        ASSERT_TRUE(life(d).audit(no).ok());
        // The same figures as after the first audit, counts included, show that un-auditing left
        // nothing behind that would be posted twice.
        EXPECT_EQ(books(), c.afterAudit);
        if (c.settle == 1 || c.settle == 3) {
            const QString receipt = field("JHOrder", no, "CKJHCheckOrderNO").toString();
            EXPECT_EQ(field("CKJHCheck", receipt, "BillOrderNo").toString(), no);
            EXPECT_EQ(field("CKJHCheck", receipt, "InOutTypeNo").toInt(), 1);
            EXPECT_EQ(field("CKJHCheck", receipt, "CheckFlag").toInt(), 1);
            EXPECT_EQ(field("CKJHCheck", receipt, "Memo").toString(),
                      QStringLiteral("由进货订单《%1》的<%2>方式生成").arg(no, c.settle == 1 ? "清货" : "货款结清"));
            EXPECT_EQ(lineValue("CKJHCheckDetail", receipt, 1, "Quantity"), dec("10"));
            EXPECT_EQ(lineValue("JHOrderDetail", no, 1, "InStoreQty"), dec("10"));
            EXPECT_EQ(field("JHOrder", no, "FinishFlag").toInt(), 1);
            EXPECT_EQ(cost("G1"), dec("2"));
            // PayAmount is what has been settled on the receipt: the full 10 x 2 = 20 when the
            // order was paid at once, nothing when it stays payable.
            EXPECT_EQ(amount("CKJHCheck", receipt, "PayAmount"), c.settle == 3 ? dec("20") : Decimal());
            EXPECT_EQ(field("CKJHCheck", receipt, "CollateType").toInt(), c.settle == 3 ? 1 : 0);
        }
        if (c.settle == 2 || c.settle == 3) {
            const QString pay = field("JHOrder", no, "JHPayOrderNO").toString();
            EXPECT_EQ(field("JHPay", pay, "PayType").toInt(), c.settle == 2 ? 2 : 1);
            EXPECT_EQ(amount("JHPay", pay, "Amount"), c.settle == 2 ? dec("5") : dec("20"));
            EXPECT_EQ(field("JHPay", pay, "BillOrderNo").toString(), no);
            // A payment for type 3 has one detail row naming the receipt it settles. The
            // prepayment of type 2 has no receipt to name, hence no row.
            EXPECT_EQ(count("JHPayDetail", QStringLiteral("OrderNo = '%1'").arg(pay)), c.settle == 3 ? 1 : 0);
            if (c.settle == 3) {
                EXPECT_EQ(conn().scalar(QStringLiteral("SELECT TableType FROM JHPayDetail WHERE OrderNo = :o"),
                                        {{"o", pay}}).toInt(), 1);
                EXPECT_EQ(conn().scalar(QStringLiteral("SELECT PayOrderNo FROM JHPayDetail WHERE OrderNo = :o"),
                                        {{"o", pay}}).toString(),
                          field("JHOrder", no, "CKJHCheckOrderNO").toString());
            }
        }
        o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterRed);
        // The order still points to the original receipt after the reversal. That receipt is
        // flagged rather than deleted, which is why the count is 2.
        if (c.settle == 1 || c.settle == 3)
            EXPECT_EQ(field("CKJHCheck", field("JHOrder", no, "CKJHCheckOrderNO").toString(), "HasRed").toInt(), 1);
    }
}

// ---------------------------------------------------------------------------
// Purchase return of 6 of an order's 10 (stock 10, NeedPay 20 before).

TEST_F(PurchasePosting, ReturnBySettleType)
{
    struct Case
    {
        int settle;
        Books afterAudit;
        const char *returnQty;
        Books afterRed;
    };
    // Every case starts from stock 10, payable 20 and the order's own receipt. Type 1 returns 6 at
    // 2: stock 4, payable 20 - 12 = 8. Type 3 is refunded instead, so the payable stays 20 and the
    // account gains 12. Type 2 only takes back 5 of prepayment. Reversal adds another receipt or
    // payment: 1 + 1 + 1 = 3 receipts for type 1.
    const Case cases[] = {
        {0, expect("10", "20", "0", "0", 1, 0), "0", expect("10", "20", "0", "0", 1, 0)},
        {1, expect("4", "8", "0", "0", 2, 0), "6", expect("10", "20", "0", "0", 3, 0)},
        {2, expect("10", "20", "-5", "5", 1, 1), "0", expect("10", "20", "0", "0", 1, 2)},
        {3, expect("4", "20", "0", "12", 2, 1), "6", expect("10", "20", "0", "0", 3, 2)},
    };
    const BillDescriptor &d = buyReturnOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("settle type %1").arg(c.settle).toStdString());
        SetUp();
        const QString order = stockedOrder();
        // Can be taken before the return is saved, because saving a return order adds no row to
        // the two counted tables.
        const Books start = books();
        const QString no = returnOf(order, c.settle, "6");
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(), c.afterAudit);
        EXPECT_EQ(lineValue("JHOrderDetail", order, 1, "ReturnQty"), dec(c.returnQty));
        ASSERT_TRUE(life(d).unAudit(no).ok());
        EXPECT_EQ(books(), start);
        EXPECT_EQ(lineValue("JHOrderDetail", order, 1, "ReturnQty"), Decimal());

        ASSERT_TRUE(life(d).audit(no).ok());
        if (c.settle == 1 || c.settle == 3) {
            const QString receipt = field("JHReOrder", no, "CKJHCheckOrderNO").toString();
            EXPECT_EQ(field("CKJHCheck", receipt, "InOutTypeNo").toInt(), 2);
            // Counts the goods already moved for the return line, as a positive 6, although they
            // left the store.
            EXPECT_EQ(lineValue("JHReOrderDetail", no, 1, "InStoreQty"), dec("6"));
        }
        // The header says 5, but the payment is stored as -5: money coming back is a negative
        // payment, matching the +5 on the account.
        if (c.settle == 2)
            EXPECT_EQ(amount("JHPay", field("JHReOrder", no, "JHPayOrderNO").toString(), "Amount"), dec("-5"));
        const BillOutcome o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterRed);
        EXPECT_EQ(lineValue("JHOrderDetail", order, 1, "ReturnQty"), Decimal());
    }
}

// ---------------------------------------------------------------------------
// Receipt into stock of 10 G1 at 2, by stock type and settle-money box. A
// goods return starts from a stock of 10 and a payable of 20.

TEST_F(PurchasePosting, ReceiptByStockTypeAndSettleMoney)
{
    struct Case
    {
        int type;
        int collate;
        Books afterAudit;
        const char *payAmount;
        Books afterRed;
    };
    // Type 2 cases begin with an opening receipt, so their counts are one higher: opening plus
    // return is 2, and the reversal makes 3. Unsettled, the return takes the payable from 20 to 0;
    // settled, the payable stays 20 and the account receives 20, with PayAmount -20.
    const Case cases[] = {
        {1, 0, expect("10", "20", "0", "0", 1, 0), "0", expect("0", "0", "0", "0", 2, 0)},
        {1, 1, expect("10", "0", "0", "-20", 1, 1), "20", expect("0", "0", "0", "0", 2, 2)},
        {2, 0, expect("0", "0", "0", "0", 2, 0), "0", expect("10", "20", "0", "0", 3, 0)},
        {2, 1, expect("0", "20", "0", "20", 2, 1), "-20", expect("10", "20", "0", "0", 3, 2)},
    };
    const BillDescriptor &d = ckjhOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, settled %2").arg(c.type).arg(c.collate).toStdString());
        SetUp();
        // Provides the 10 in stock that the return sends back; without it the audit would drive
        // the stock negative.
        if (c.type == 2)
            ASSERT_TRUE(life(d).audit(receiptOf(1, 0, "10")).ok());
        const QString no = receiptOf(c.type, c.collate, "10");
        // Taken after saving, since the saved receipt is itself a counted row. Un-audit reopens
        // this bill but does not delete it, so an earlier snapshot would be one receipt short.
        const Books start = books();
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(), c.afterAudit);
        EXPECT_EQ(amount("CKJHCheck", no, "PayAmount"), dec(c.payAmount));
        if (c.collate) {
            const QString pay = field("CKJHCheck", no, "JHPayOrderNO").toString();
            EXPECT_EQ(field("JHPay", pay, "Memo").toString(),
                      c.type == 1 ? QStringLiteral("由进货入库单《%1》进货收货的<结款>方式生成").arg(no)
                                  : QStringLiteral("由进货入库单《%1》进货进货退回的<结款>方式生成").arg(no));
        }
        if (c.type == 1) {
            EXPECT_EQ(cost("G1"), dec("2"));
            EXPECT_EQ(bills::amountOf(conn().scalar(QStringLiteral("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo='G1'"))),
                      dec("2"));
        }
        ASSERT_TRUE(life(d).unAudit(no).ok());
        EXPECT_EQ(books(), start);
        EXPECT_EQ(amount("CKJHCheck", no, "PayAmount"), Decimal());
        ASSERT_TRUE(life(d).audit(no).ok());
        const BillOutcome o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterRed);
    }
}

// ---------------------------------------------------------------------------
// Fulfilment of an order by receipts, and the refusals around it.

TEST_F(PurchasePosting, ReceiptsFulfilAnOrderAndOverReceiptIsRefused)
{
    const BillDescriptor &order = buyOrderDescriptor();
    const BillDescriptor &receipt = ckjhOrderDescriptor();
    // No settle type is given, so the audit receives nothing itself and all 10 stay open for the
    // receipts below.
    const QString no = newBill(order, {}, {{"G1", "10", "2"}});
    ASSERT_TRUE(life(order).audit(no).ok());

    const QString r1 = receiptOf(1, 0, "4", no);
    ASSERT_TRUE(life(receipt).audit(r1).ok());
    EXPECT_EQ(lineValue("JHOrderDetail", no, 1, "InStoreQty"), dec("4"));
    EXPECT_EQ(field("JHOrder", no, "FinishFlag").toInt(), 0);

    // Part of the order is already in stock, so it can't be un-audited while r1 stands.
    BillOutcome o = life(order).unAudit(no);
    EXPECT_EQ(o.boxText, QStringLiteral("该单已入库，不能反审核！"));

    // 7 more than the 6 still open.
    const QString r2 = receiptOf(1, 0, "7", no);
    o = life(receipt).audit(r2);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("商品\"铅笔\"的入库数量超过了订单未入库的数量！"));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("4")) << "nothing of the refused audit remains";
    EXPECT_EQ(field("CKJHCheck", r2, "CheckFlag").toInt(), 0);

    // Exactly the open quantity is accepted: 4 + 6 = 10 completes the order and sets FinishFlag.
    const QString r3 = receiptOf(1, 0, "6", no);
    ASSERT_TRUE(life(receipt).audit(r3).ok());
    EXPECT_EQ(field("JHOrder", no, "FinishFlag").toInt(), 1);
    // The same r2 now gets a different message. Its 7 would still be too many, but a finished
    // order is reported ahead of the quantity.
    o = life(receipt).audit(r2);
    EXPECT_EQ(o.boxText, QStringLiteral("该单引用的进货订单已完成!，不能再入库！"));

    // Un-auditing a receipt gives the order its open quantity back.
    ASSERT_TRUE(life(receipt).unAudit(r3).ok());
    EXPECT_EQ(lineValue("JHOrderDetail", no, 1, "InStoreQty"), dec("4"));
    // The finish flag follows the quantity back down: 10 - 6 = 4 is no longer the full order.
    EXPECT_EQ(field("JHOrder", no, "FinishFlag").toInt(), 0);
}

TEST_F(PurchasePosting, ReturnedQuantityNeverExceedsWhatWasReceived)
{
    const QString order = stockedOrder();
    // More stock from elsewhere, so that only the order limits the return.
    ASSERT_TRUE(life(ckjhOrderDescriptor()).audit(receiptOf(1, 0, "10")).ok());
    const BillDescriptor &d = buyReturnOrderDescriptor();
    const QString first = returnOf(order, 1, "6");
    ASSERT_TRUE(life(d).audit(first).ok());
    // Of the 10 received, 6 are already returned, so 4 remain and 5 is one too many. Stock is 20 -
    // 6 = 14, enough for 5, so the refusal can come only from the order's limit.
    const QString second = returnOf(order, 1, "5");
    const BillOutcome o = life(d).audit(second);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("商品\"铅笔\"的退货数量超过了订单已入库未退货的数量！"));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("14"));
    EXPECT_EQ(lineValue("JHOrderDetail", order, 1, "ReturnQty"), dec("6"));
}

// The quantity travels over two links: the receipt fills the return order's line, and that line
// passes it on to ReturnQty of the original order.
TEST_F(PurchasePosting, ReceiptOfAReturnOrderRaisesTheOrdersReturnedQuantity)
{
    const QString order = stockedOrder();
    // Type 0 moves no goods on audit, leaving the 6 to be sent back by the separate receipt below.
    const QString ret = returnOf(order, 0, "6");
    ASSERT_TRUE(life(buyReturnOrderDescriptor()).audit(ret).ok());
    const QString r = receiptOf(2, 0, "6", ret);
    ASSERT_TRUE(life(ckjhOrderDescriptor()).audit(r).ok());
    EXPECT_EQ(lineValue("JHReOrderDetail", ret, 1, "InStoreQty"), dec("6"));
    EXPECT_EQ(lineValue("JHOrderDetail", order, 1, "ReturnQty"), dec("6"));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("4"));
    // 20 less the 6 x 2 = 12 sent back.
    EXPECT_EQ(supplier("NeedPay"), dec("8"));
    // The return order is held while its receipt is audited, so the two have to be undone in
    // reverse order, receipt first.
    EXPECT_EQ(life(buyReturnOrderDescriptor()).unAudit(ret).boxText, QStringLiteral("该单已入库，不能反审核！"));
    ASSERT_TRUE(life(ckjhOrderDescriptor()).unAudit(r).ok());
    EXPECT_EQ(lineValue("JHOrderDetail", order, 1, "ReturnQty"), Decimal());
}

// ---------------------------------------------------------------------------
// Negative stock, generated bills

TEST_F(PurchasePosting, NegativeStockOnTheThirdLineLeavesTheFirstTwoUnposted)
{
    const BillDescriptor &d = ckjhOrderDescriptor();
    // 5 of each goods in stock.
    const QString in = newBill(d, {}, {{"G1", "5", "1"}, {"G2", "5", "1"}, {"G3", "5", "1"}});
    ASSERT_TRUE(life(d).audit(in).ok());
    // The short line comes last on purpose for this check: G1 and G2 can be covered, and G3 asks
    // for 6 of 5. Stock of 5 on all three afterwards proves that the whole audit was rolled back.
    const QString out = newBill(d, {{"InOutTypeNo", 2}}, {{"G1", "2", "1"}, {"G2", "2", "1"}, {"G3", "6", "1"}});
    const BillOutcome o = life(d).audit(out);
    // A stock shortage ends as Failed, with the plain reason in error and a prefixed version in
    // boxText, unlike the rule checks above, which end as Refused.
    EXPECT_EQ(o.status, BillOutcome::Failed);
    EXPECT_EQ(o.error, QStringLiteral("商品\"墨水\" 的出库数量可能使库存变为负数！该商品当前库存为5\r\n\r\n"
                                      "如果允许负库存，请在帐套参数中设置。"));
    EXPECT_TRUE(o.boxText.startsWith(QStringLiteral("单据保存失败！失败原因：商品")));
    for (const char *g : {"G1", "G2", "G3"})
        EXPECT_EQ(stock(QString::fromLatin1(g)), dec("5")) << g;
    EXPECT_EQ(field("CKJHCheck", out, "CheckFlag").toInt(), 0);
    // Only the incoming bill counts: 3 lines of 5 at 1.
    EXPECT_EQ(supplier("NeedPay"), dec("15"));

    // The failed bill was left unaudited, so the same one can be tried again. With negative stock
    // allowed, G3 ends at 5 - 6 = -1.
    session().blnMinusStorage = true;
    ASSERT_TRUE(life(d).audit(out).ok());
    EXPECT_EQ(stock(QStringLiteral("G3")), dec("-1"));
}

// A generated receipt can't be un-audited or reversed on its own; that has to go through the
// order. The order in turn refuses once the receipt no longer looks as it was generated.
TEST_F(PurchasePosting, GeneratedBillsAreLockedAndGuardTheirSource)
{
    const BillDescriptor &order = buyOrderDescriptor();
    const BillDescriptor &receipt = ckjhOrderDescriptor();
    const QString no = newBill(order, {{"SettleTypeFlag", 1}}, {{"G1", "10", "2"}});
    ASSERT_TRUE(life(order).audit(no).ok());
    const QString generated = field("JHOrder", no, "CKJHCheckOrderNO").toString();
    EXPECT_TRUE(readStoredFlags(conn(), receipt, generated).generated);
    EXPECT_EQ(life(receipt).unAudit(generated).status, BillOutcome::Refused);
    EXPECT_EQ(life(receipt).red(generated).status, BillOutcome::Refused);
    EXPECT_EQ(field("CKJHCheck", generated, "CheckFlag").toInt(), 1);

    // Something else paid the generated receipt: the order stays audited.
    conn().exec(QStringLiteral("UPDATE CKJHCheck SET PayAmount = 3 WHERE OrderNo = :o"), {{"o", generated}});
    // Settle type 1 generates a receipt with nothing paid, so the 3 written above marks it as
    // changed. Both un-audit and red must then refuse and leave the order and the stock of 10 as
    // they were.
    BillOutcome o = life(order).unAudit(no);
    EXPECT_EQ(o.status, BillOutcome::Refused);
    EXPECT_EQ(o.boxText, QStringLiteral("该单生成的单据已被修改或冲红，不能再处理！"));
    EXPECT_EQ(life(order).red(no).status, BillOutcome::Refused);
    EXPECT_EQ(field("JHOrder", no, "HasRed").toInt(), 0);
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("10"));
}

} // namespace
