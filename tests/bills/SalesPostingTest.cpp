/*
 * Runs sales orders, sales returns and deliveries out of stock through audit, un-audit and red
 * reversal on the fixture's database and checks what each step leaves in the books. The fixture
 * first audits a purchase so there are 20 G1 to sell; a test then saves a bill with newBill, or
 * copies one from a source with copiedBill, and posts it through life(). Books are read as one
 * SalesBooks value and compared with a literal expectation or with a snapshot taken earlier in the
 * same case. Many tests are tables of cases over one database connection, so the order of set-up,
 * snapshot and posting inside a loop matters.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/trade/TradeCopy.h"
#include "bills/trade/TradeSide.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// What the sales postings change, read back from the books.
struct SalesBooks
{
    Decimal stock;      // G1 in K1
    Decimal needRecive;
    Decimal advance;
    Decimal account;    // 001
    int deliveries = 0; // CKXSCheck rows
    int receipts = 0;   // XSReceive rows

    // Compares all six members, so one EXPECT_EQ on the books also catches a posting that changed
    // something the case did not expect to move.
    bool operator==(const SalesBooks &o) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SalesBooks; without it a failed comparison would print raw bytes instead of the figures.
void PrintTo(const SalesBooks &b, std::ostream *os)
{
    *os << "{stock " << b.stock.toString().toStdString() << ", NeedRecive " << b.needRecive.toString().toStdString()
        << ", Advance " << b.advance.toString().toStdString() << ", account " << b.account.toString().toStdString()
        << ", deliveries " << b.deliveries << ", receipts " << b.receipts << "}";
}

// The goods come from an audited purchase of 20 G1 at 2 (cost 2); the
// client C1 buys 10 at 3 (30 before tax), or returns 4 of them (12).
class SalesPosting : public BillsDb
{
protected:
    // Table tests call this again by hand at the start of a case, on top of the call GoogleTest
    // makes before the test body.
    void SetUp() override
    {
        BillsDb::SetUp();
        // Auditing this purchase is what puts the 20 G1 in stock at cost 2. The stock and cost
        // figures in the tests are worked out from it, so a change here shifts nearly all of them.
        const QString purchase = newBill(buyOrderDescriptor(), {{"SettleTypeFlag", 1}}, {{"G1", "20", "2"}});
        ASSERT_TRUE(life(buyOrderDescriptor()).audit(purchase).ok());
        // Empties the log table, so a test starts without rows left there by the preparation.
        conn().exec(QStringLiteral("DELETE FROM XTUserLog"));
    }

    // Takes a snapshot through the fixture's readers. The two counts have no condition: a saved
    // bill that is not audited counts, and so does a reversed bill beside its reversal. That is
    // how a test tells un-audit, which removes generated bills, from red, which adds opposite
    // ones.
    SalesBooks books()
    {
        SalesBooks b;
        b.stock = stock(QStringLiteral("G1"));
        b.needRecive = client("NeedRecive");
        b.advance = client("AdvanceAmount");
        b.account = account();
        b.deliveries = count(QStringLiteral("CKXSCheck"));
        b.receipts = count(QStringLiteral("XSReceive"));
        return b;
    }
    // Builds the expected books from decimal text, so 19.999 or 16.8 is never rounded through a
    // double on the way in.
    static SalesBooks expect(const char *stock, const char *needRecive, const char *advance, const char *account,
                             int deliveries, int receipts)
    {
        SalesBooks b;
        b.stock = dec(stock);
        b.needRecive = dec(needRecive);
        b.advance = dec(advance);
        b.account = dec(account);
        b.deliveries = deliveries;
        b.receipts = receipts;
        return b;
    }
    // Header fields that a settle type needs to pass validation. Types 2 and 3 move money and so
    // name the account 001; type 2 also needs the advance itself, here 5. Types 0 and 1 need
    // neither.
    static QVariantMap settleHeader(int settle)
    {
        QVariantMap h{{"SettleTypeFlag", settle}};
        if (settle == 2 || settle == 3)
            h.insert("RePayType", "001");
        if (settle == 2)
            h.insert("PreAmount", "5");
        return h;
    }
    // Reads a column of a detail table by order number alone, with no line number, so it suits
    // bills that have a single detail row. Table and column are placed into the SQL text because
    // identifiers cannot be bound; the order number is bound.
    QVariant lineField(const QString &table, const QString &orderNo, const char *column)
    {
        return conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o").arg(QString::fromLatin1(column), table),
                             {{"o", orderNo}});
    }
    // An audited order of 10 G1 at 3 with the settle type.
    QString auditedOrder(int settle, const char *qty = "10")
    {
        // The settle type decides what exists afterwards: with 1 the audit also generates the
        // delivery of the goods, with 0 the order is audited but nothing has left the stock.
        const QString no = newBill(saleOrderDescriptor(), settleHeader(settle), {{"G1", qty, "3"}});
        const BillOutcome o = life(saleOrderDescriptor()).audit(no);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns a QString.
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return no;
    }
    // A bill copied from a source through the window's loaders, then saved.
    QString copiedBill(const BillDescriptor &d, const QVariantMap &header, const QString &source, bool fromReturn,
                       QString *info = nullptr)
    {
        // Builds the bill in memory first: empty data sets, one header row, then the loader that
        // fills the lines from the source. Only the last step writes to the database, through
        // save.
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        // A fixed date keeps the result independent of the day the tests run.
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 16));
        // Goes after the number and date, so a caller's header may replace them.
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            master.setValue(it.key(), it.value());
        // The header row is posted before the loader is handed the data sets, so the loader does
        // not meet a row still being edited.
        master.post();
        // The master table selects the loader. fromReturn matters only for a stock bill, where it
        // says that the source is a return and not an order; info is passed only to the return
        // loader and stays untouched otherwise.
        if (d.masterTable == QLatin1String("CKXSCheck"))
            copyIntoStockBill(conn(), TradeSide::sale(), source, fromReturn, master, detail);
        else
            copyIntoReturn(conn(), TradeSide::sale(), source, master, detail, info);
        // A source with nothing left to copy gives no lines. The bill is then not saved and the
        // caller gets an empty number, which ReturnsFollowWhatWasDelivered checks for.
        if (detail.recordCount() == 0)
            return {};
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return o.orderNo;
    }
};

// ---------------------------------------------------------------------------
// Sales order by settle type: audit, un-audit back to the start, audit again
// and red reversal.

TEST_F(SalesPosting, OrderBySettleType)
{
    // One settle type with the books expected after the audit and after the reversal. The books
    // after un-audit need no member, since they must equal the snapshot taken at the start.
    struct Case
    {
        int settle;
        SalesBooks afterAudit;
        SalesBooks afterRed;
    };
    // Type 0 posts nothing. Type 1 delivers: stock 20 - 10 = 10, debt 10 x 3 = 30. Type 2 only
    // takes the advance of 5 into the account. Type 3 delivers and is paid at once, so the 30 is
    // in the account and the debt stays 0. A reversal brings the amounts back but doubles the bill
    // counts, because the opposite bill is added and the first one stays.
    const Case cases[] = {
        {0, expect("20", "0", "0", "0", 0, 0), expect("20", "0", "0", "0", 0, 0)},
        {1, expect("10", "30", "0", "0", 1, 0), expect("20", "0", "0", "0", 2, 0)},
        {2, expect("20", "0", "5", "5", 0, 1), expect("20", "0", "0", "0", 0, 2)},
        {3, expect("10", "0", "0", "30", 1, 1), expect("20", "0", "0", "0", 2, 2)},
    };
    const BillDescriptor &d = saleOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("settle type %1").arg(c.settle).toStdString());
        // The expected figures are absolute and start from 20 in stock and no bills, so a case
        // must not inherit the reversed bills of the one before it.
        SetUp();
        const SalesBooks start = books();
        const QString no = newBill(d, settleHeader(c.settle), {{"G1", "10", "3"}});
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(), c.afterAudit);
        BillOutcome o = life(d).unAudit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        // The snapshot has no deliveries or receipts, so equality here also proves that un-audit
        // deleted the generated bills instead of reversing them.
        EXPECT_EQ(books(), start);
        // The order must let go of the numbers of the deleted bills; otherwise it would point at
        // rows that are gone.
        EXPECT_EQ(field("XSOrder", no, "CKXSCheckOrderNo").toString(), QString());
        EXPECT_EQ(field("XSOrder", no, "XSReceiveOrderNo").toString(), QString());
        EXPECT_EQ(lineValue("XSOrderDetail", no, 1, "OutStoreQty"), Decimal());

        // The second audit has to post the same as the first, which shows that un-audit left
        // nothing behind that would block or double it.
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(), c.afterAudit);
        // Read only after the second audit, since the bills generated by the first were deleted by
        // the un-audit.
        const QString delivery = field("XSOrder", no, "CKXSCheckOrderNo").toString();
        const QString receipt = field("XSOrder", no, "XSReceiveOrderNo").toString();
        // Settle types 1 and 3 are the ones that move goods, so only they have a generated
        // delivery to inspect.
        if (c.settle == 1 || c.settle == 3) {
            EXPECT_EQ(field("CKXSCheck", delivery, "BillOrderNo").toString(), no);
            EXPECT_EQ(field("CKXSCheck", delivery, "InOutTypeNo").toInt(), 1);
            EXPECT_EQ(field("CKXSCheck", delivery, "CheckFlag").toInt(), 1);
            EXPECT_EQ(field("CKXSCheck", delivery, "Memo").toString(),
                      QStringLiteral("由销售订单《%1》的<%2>方式生成").arg(no, c.settle == 1 ? "清货" : "货款结清"));
            // Cost of sales: the goods' cost when they left.
            EXPECT_EQ(lineValue("CKXSCheckDetail", delivery, 1, "CKPrice"), dec("2"));
            // Cost and sales value are kept apart: CKAmount is 10 x 2 = 20, Amount is 10 x 3 = 30.
            EXPECT_EQ(amount("CKXSCheck", delivery, "CKAmount"), dec("20"));
            EXPECT_EQ(amount("CKXSCheck", delivery, "Amount"), dec("30"));
            EXPECT_EQ(lineValue("XSOrderDetail", no, 1, "OutStoreQty"), dec("10"));
            // The whole ordered quantity left with the generated delivery (10 of 10), so the order
            // counts as finished.
            EXPECT_EQ(field("XSOrder", no, "FinishFlag").toInt(), 1);
            // Taking goods out at their own cost must not change the cost of those that remain.
            EXPECT_EQ(cost("G1"), dec("2"));
            // With type 3 the delivery is paid in full by the receipt generated with it; with type
            // 1 it stays open and the 30 is the client's debt.
            EXPECT_EQ(amount("CKXSCheck", delivery, "PayAmount"), c.settle == 3 ? dec("30") : Decimal());
        }
        if (c.settle == 2 || c.settle == 3) {
            // An advance is told from a payment for goods by PayType: 2 for settle type 2, 1 for
            // settle type 3.
            EXPECT_EQ(field("XSReceive", receipt, "PayType").toInt(), c.settle == 2 ? 2 : 1);
            EXPECT_EQ(amount("XSReceive", receipt, "Amount"), c.settle == 2 ? dec("5") : dec("30"));
            EXPECT_EQ(field("XSReceive", receipt, "BillOrderNo").toString(), no);
            // An advance has no delivery to pay for, so its receipt has no detail rows; the
            // receipt of type 3 has one, which names the delivery it settles.
            EXPECT_EQ(count("XSReceiveDetail", QStringLiteral("OrderNo = '%1'").arg(receipt)), c.settle == 3 ? 1 : 0);
            if (c.settle == 3) {
                EXPECT_EQ(lineField("XSReceiveDetail", receipt, "PayOrderNo").toString(), delivery);
                EXPECT_EQ(lineField("XSReceiveDetail", receipt, "TableType").toInt(), 1);
                // The link runs both ways: the receipt line names the delivery and the delivery
                // names the receipt.
                EXPECT_EQ(field("CKXSCheck", delivery, "XSReceiveOrderNo").toString(), receipt);
            }
        }
        // The outcome of red carries the number of the new opposite order, while no still names
        // the first one; the checks below use both.
        o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterRed);
        EXPECT_EQ(field("XSOrder", no, "HasRed").toInt(), 1);
        EXPECT_EQ(field("XSOrder", o.orderNo, "RedFlag").toInt(), 1);
        EXPECT_EQ(amount("XSOrder", o.orderNo, "Amount"), dec("-30"));
        // Reversing the order also reverses the bills it generated, so they are marked as reversed
        // like the order itself.
        if (c.settle == 1 || c.settle == 3)
            EXPECT_EQ(field("CKXSCheck", delivery, "HasRed").toInt(), 1);
        if (c.settle == 2 || c.settle == 3)
            EXPECT_EQ(field("XSReceive", receipt, "HasRed").toInt(), 1);
    }
}

// ---------------------------------------------------------------------------
// Sales return of 4 of an order's 10 delivered (stock 10, NeedRecive 30 before).

TEST_F(SalesPosting, ReturnBySettleType)
{
    // Adds returnQty to the expectations: what the source order's line must show as returned once
    // the return is audited.
    struct Case
    {
        int settle;
        SalesBooks afterAudit;
        const char *returnQty;
        SalesBooks afterRed;
    };
    // 4 pieces come back, worth 4 x 3 = 12. Type 1 gives stock 14 and debt 30 - 12 = 18. Type 2
    // moves only money, -5 on advance and account. Type 3 takes the goods back and pays the 12
    // out, so the debt stays 30. ReturnQty rises only where goods move. Counts include the first
    // delivery: after the reversal of type 3 there are 1 + 1 + 1 = 3.
    const Case cases[] = {
        {0, expect("10", "30", "0", "0", 1, 0), "0", expect("10", "30", "0", "0", 1, 0)},
        {1, expect("14", "18", "0", "0", 2, 0), "4", expect("10", "30", "0", "0", 3, 0)},
        {2, expect("10", "30", "-5", "-5", 1, 1), "0", expect("10", "30", "0", "0", 1, 2)},
        {3, expect("14", "30", "0", "-12", 2, 1), "4", expect("10", "30", "0", "0", 3, 2)},
    };
    const BillDescriptor &d = saleReturnOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("settle type %1").arg(c.settle).toStdString());
        SetUp();
        // Settle type 1 delivers on audit, so the order has 10 delivered pieces that can be
        // returned.
        const QString order = auditedOrder(1);
        // Taken after the order is posted, so un-auditing the return must lead back to stock 10
        // and debt 30, not to the empty books.
        const SalesBooks start = books();
        QVariantMap header = settleHeader(c.settle);
        header.insert("ClientNo", "C1");
        header.insert("StoreNo", "K1");
        const QString no = copiedBill(d, header, order, false);
        ASSERT_FALSE(no.isEmpty());
        // The loader offers what was delivered; the return takes back 4.
        EXPECT_EQ(lineValue("XSReOrderDetail", no, 1, "Quantity"), dec("10"));
        // This writes past the save step, so the amounts are set by hand to agree with the
        // quantity: 4 x 3 = 12 for sale and 4 x 2 = 8 for cost.
        conn().exec(QStringLiteral("UPDATE XSReOrderDetail SET Quantity = 4, UnitQuantity = 4, SaleAmount = 12, "
                                   "Amount = 12, CKAmount = 8 WHERE OrderNo = :o"),
                    {{"o", no}});
        // The header total has to follow the lines.
        conn().exec(QStringLiteral("UPDATE XSReOrder SET Amount = 12, SaleAmount = 12 WHERE OrderNo = :o"), {{"o", no}});
        EXPECT_EQ(field("XSReOrder", no, "ReturnOrderNo").toString(), order);

        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(), c.afterAudit);
        EXPECT_EQ(lineValue("XSOrderDetail", order, 1, "ReturnQty"), dec(c.returnQty));
        ASSERT_TRUE(life(d).unAudit(no).ok());
        EXPECT_EQ(books(), start);
        EXPECT_EQ(lineValue("XSOrderDetail", order, 1, "ReturnQty"), Decimal());

        ASSERT_TRUE(life(d).audit(no).ok());
        if (c.settle == 1 || c.settle == 3) {
            const QString delivery = field("XSReOrder", no, "CKXSCheckOrderNo").toString();
            // Returned goods travel through the same stock bill as a sale, with InOutTypeNo 2 in
            // place of 1.
            EXPECT_EQ(field("CKXSCheck", delivery, "InOutTypeNo").toInt(), 2);
            EXPECT_EQ(lineValue("XSReOrderDetail", no, 1, "OutStoreQty"), dec("4"));
        }
        // Money paid back to the client is booked as a receipt with a negative amount, not as a
        // bill of another kind.
        if (c.settle == 2)
            EXPECT_EQ(amount("XSReceive", field("XSReOrder", no, "XSReceiveOrderNo").toString(), "Amount"), dec("-5"));
        if (c.settle == 3)
            EXPECT_EQ(amount("XSReceive", field("XSReOrder", no, "XSReceiveOrderNo").toString(), "Amount"), dec("-12"));
        const BillOutcome o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterRed);
        // The reversal must also give the returned quantity back to the source order, so the 4
        // pieces can be returned again.
        EXPECT_EQ(lineValue("XSOrderDetail", order, 1, "ReturnQty"), Decimal());
    }
}

// ---------------------------------------------------------------------------
// Delivery out of stock of 10 G1 at 3 by type and settle-money box. A goods
// return starts after a delivery of 10 (stock 10, NeedRecive 30).

TEST_F(SalesPosting, DeliveryByTypeAndSettleMoney)
{
    // type is the direction (1 sale, 2 return) and collate the settle-money box; payAmount is what
    // the delivery itself must record as paid.
    struct Case
    {
        int type;
        int collate;
        SalesBooks afterAudit;
        const char *payAmount;
        SalesBooks afterRed;
    };
    // Without the box the goods change the debt: +30 for a sale, 30 - 30 = 0 for a return. With
    // it, money answers the goods and the debt stays as it was: 0 for a sale, 30 for a return,
    // while the account moves by 30 or -30. The delivery under test is itself a CKXSCheck row, so
    // type 1 starts counting at 1 and type 2, after its first delivery, at 2.
    const Case cases[] = {
        {1, 0, expect("10", "30", "0", "0", 1, 0), "0", expect("20", "0", "0", "0", 2, 0)},
        {1, 1, expect("10", "0", "0", "30", 1, 1), "30", expect("20", "0", "0", "0", 2, 2)},
        {2, 0, expect("20", "0", "0", "0", 2, 0), "0", expect("10", "30", "0", "0", 3, 0)},
        {2, 1, expect("20", "30", "0", "-30", 2, 1), "-30", expect("10", "30", "0", "0", 3, 2)},
    };
    const BillDescriptor &d = ckxsOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, collate %2").arg(c.type).arg(c.collate).toStdString());
        SetUp();
        if (c.type == 2) {
            const QString first = newBill(d, {{"InOutTypeNo", 1}}, {{"G1", "10", "3"}});
            ASSERT_TRUE(life(d).audit(first).ok());
        }
        QVariantMap header{{"InOutTypeNo", c.type}, {"CollateType", c.collate}};
        if (c.collate)
            header.insert("RePayType", "001");
        const QString no = newBill(d, header, {{"G1", "10", "3"}});
        // Taken after the bill is saved. Here un-audit opens the bill again and does not delete
        // it, so its own row has to be in the snapshot already.
        const SalesBooks start = books();
        BillOutcome o = life(d).audit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterAudit);
        EXPECT_EQ(amount("CKXSCheck", no, "PayAmount"), dec(c.payAmount));
        // Only a settled delivery has a receipt to follow; its PayType is 1, as for an order paid
        // on delivery.
        if (c.collate) {
            const QString receipt = field("CKXSCheck", no, "XSReceiveOrderNo").toString();
            EXPECT_EQ(field("XSReceive", receipt, "PayType").toInt(), 1);
            EXPECT_EQ(field("XSReceive", receipt, "Memo").toString(),
                      QStringLiteral("由销售出库单《%1》%2的<结款>方式生成").arg(no, c.type == 1 ? "销售出货" : "销售退回"));
            EXPECT_EQ(lineField("XSReceiveDetail", receipt, "PayOrderNo").toString(), no);
        }
        o = life(d).unAudit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), start);
        // Removing the receipt has to clear the paid amount too, because a delivery with money on
        // it refuses to be un-audited.
        EXPECT_EQ(amount("CKXSCheck", no, "PayAmount"), Decimal());

        ASSERT_TRUE(life(d).audit(no).ok());
        o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(), c.afterRed);
    }
}

// A delivery taken from an order delivered in part offers only the open
// remainder; deliveries fulfil the order, over-delivery is refused, and the
// order cannot be un-audited once goods left on it.
TEST_F(SalesPosting, DeliveriesFulfilAnOrderAndOverDeliveryIsRefused)
{
    // Settle type 0 generates no delivery, so all 10 pieces are still open for the copies below.
    const QString order = auditedOrder(0);
    const BillDescriptor &d = ckxsOrderDescriptor();
    const QVariantMap header{{"InOutTypeNo", 1}, {"ClientNo", "C1"}, {"StoreNo", "K1"}};
    // The copy offers all 10; the next statement cuts it to 6 to make a partial delivery.
    const QString first = copiedBill(d, header, order, false);
    conn().exec(QStringLiteral("UPDATE CKXSCheckDetail SET Quantity = 6 WHERE OrderNo = :o"), {{"o", first}});
    // Copied before the first is audited, so it still gets the full 10. It becomes the bill that
    // delivers too much later on.
    const QString second = copiedBill(d, header, order, false);
    ASSERT_TRUE(life(d).audit(first).ok());
    EXPECT_EQ(lineValue("XSOrderDetail", order, 1, "OutStoreQty"), dec("6"));
    EXPECT_EQ(field("CKXSCheck", first, "BillOrderNo").toString(), order);
    EXPECT_EQ(field("CKXSCheck", first, "Memo").toString(), QStringLiteral("由销售订单《%1》生成").arg(order));

    // A third copy offers the remainder 4.
    const QString third = copiedBill(d, header, order, false);
    EXPECT_EQ(lineValue("CKXSCheckDetail", third, 1, "Quantity"), dec("4"));

    // The second (10) would deliver 16 of 10.
    BillOutcome o = life(d).audit(second);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(field("CKXSCheck", second, "CheckFlag").toInt(), 0);
    // Only the first delivery has moved goods: 20 - 6 = 14. The refused one left nothing behind.
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("14"));

    o = life(saleOrderDescriptor()).unAudit(order);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.error, QStringLiteral("该单已出库，不能反审核！"));

    // 6 + 4 = 10 fulfils the order, and that sets its FinishFlag.
    ASSERT_TRUE(life(d).audit(third).ok());
    EXPECT_EQ(field("XSOrder", order, "FinishFlag").toInt(), 1);
    // A finished order is not delivered again; a stopped one neither.
    o = life(d).audit(second);
    EXPECT_EQ(o.error, QStringLiteral("该单引用的销售订单已完成!，不能再入库！"));
    // FinishFlag is cleared together with setting StopFlag, so the refusal that follows can only
    // come from the stop.
    conn().exec(QStringLiteral("UPDATE XSOrder SET FinishFlag = 0, StopFlag = 1 WHERE OrderNo = :o"), {{"o", order}});
    o = life(d).audit(second);
    EXPECT_EQ(o.error, QStringLiteral("该单引用的销售订单已终止!，不能再出库！"));
}

// A line kept in another unit is copied in that unit exactly: its quantity
// in the unit through the goods' unit figures (not through a rate read at four
// places) and its amount from the unit's price.
TEST_F(SalesPosting, CopiedLinesKeepTheirUnitExactly)
{
    // One way of keeping the same 24 pieces: the unit with its rate and prices, then the quantity
    // and amount the copy must show in that unit.
    struct Case
    {
        const char *name;
        const char *unit;
        double rate;
        const char *unitPrice;
        const char *price;
        const char *unitQty;
        const char *amount;
    };
    // 24 pieces are 24 / 12 = 2 boxes, and 2 x 10 = 20. A rate cut to 0.0833 would give 1.9992
    // boxes, and the piece price 0.8333 x 24 would give 19.9992. In packs it is 24 x 2 = 48, and
    // 48 x 0.35 = 16.8.
    const Case cases[] = {
        {"two boxes of 12 at 10.00", "箱", 1.0 / 12.0, "10", "0.8333", "2", "20"},
        {"48 packs of half a piece at 0.35", "包", 2, "0.35", "0.7", "48", "16.8"},
        {"pieces at 3", "个", 1, "3", "3", "24", "72"},
    };
    const BillDescriptor &d = ckxsOrderDescriptor();
    const QVariantMap header{{"InOutTypeNo", 1}, {"ClientNo", "C1"}, {"StoreNo", "K1"}};
    // No new set-up per case: the orders have settle type 0 and the copies are never audited, so
    // the cases leave the stock alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString order = auditedOrder(0, "24");
        // Rewrites the saved line into the unit of the case. The tax rate is set to 0 so that the
        // amounts before and after tax must come out equal.
        conn().exec(QStringLiteral("UPDATE XSOrderDetail SET BaseUnit = '个', SmallUnit = '包', SmallUnitQty = 2, "
                                   "BigUnit = '箱', BigUnitQty = 12, Unit = :u, UnitRate = :r, UnitPrice = :up, "
                                   "Price = :p, TaxRate = 0 WHERE OrderNo = :o"),
                    {{"u", QString::fromUtf8(c.unit)}, {"r", c.rate}, {"up", dec(c.unitPrice).toVariant()},
                     {"p", dec(c.price).toVariant()}, {"o", order}});
        const QString copy = copiedBill(d, header, order, false);
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(lineValue("CKXSCheckDetail", copy, 1, "Quantity"), dec("24"));
        EXPECT_EQ(lineValue("CKXSCheckDetail", copy, 1, "UnitQuantity"), dec(c.unitQty));
        EXPECT_EQ(lineValue("CKXSCheckDetail", copy, 1, "SaleAmount"), dec(c.amount));
        EXPECT_EQ(lineValue("CKXSCheckDetail", copy, 1, "Amount"), dec(c.amount));
        // The header total is compared at four places, after the line amounts were compared as
        // they stand.
        EXPECT_EQ(Decimal::fromVariant(field("CKXSCheck", copy, "Amount")).round(4), dec(c.amount));
    }
}

// Goods returned against an order keep the delivery they came from: the
// order settled 清货 (its generated delivery) or the delivery that fulfilled
// it cannot be un-audited or reversed while the return stands, and nothing
// moves; once the return is un-audited they can.
TEST_F(SalesPosting, DeliveryOfReturnedGoodsStaysWhileTheReturnStands)
{
    // The action tried while the return stands: un-audit of the order, or un-audit or reversal of
    // a separate delivery.
    enum Path { OrderUnaudit, DeliveryUnaudit, DeliveryRed };
    struct Case
    {
        Path path;
        const char *message;
    };
    const Case cases[] = {
        {OrderUnaudit, "商品\"铅笔\"已退货，不能反审核！"},
        {DeliveryUnaudit, "商品\"铅笔\"已退货，不能反审核！"},
        {DeliveryRed, "商品\"铅笔\"已退货，不能冲红！"},
    };
    const BillDescriptor &d = ckxsOrderDescriptor();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.path));
        SetUp();
        // For the order path, settle type 1 makes the order generate its delivery. The other two
        // need a delivery of their own, so their order is left undelivered with type 0.
        const QString order = auditedOrder(c.path == OrderUnaudit ? 1 : 0);
        QString delivery;
        if (c.path != OrderUnaudit) {
            delivery = copiedBill(d, {{"InOutTypeNo", 1}, {"ClientNo", "C1"}, {"StoreNo", "K1"}}, order, false);
            ASSERT_TRUE(life(d).audit(delivery).ok());
        }
        // The copy takes all 10 delivered pieces and settle type 1 puts them back in stock on
        // audit, which is what raises ReturnQty.
        const QString ret =
            copiedBill(saleReturnOrderDescriptor(), {{"SettleTypeFlag", 1}, {"ClientNo", "C1"}, {"StoreNo", "K1"}}, order, false);
        ASSERT_TRUE(life(saleReturnOrderDescriptor()).audit(ret).ok());
        ASSERT_EQ(lineValue("XSOrderDetail", order, 1, "ReturnQty"), dec("10"));
        // Kept as a lambda because the same action runs twice: first it must be refused, then,
        // with the return un-audited, it must succeed.
        auto act = [&] {
            return c.path == OrderUnaudit      ? life(saleOrderDescriptor()).unAudit(order)
                   : c.path == DeliveryUnaudit ? life(d).unAudit(delivery)
                                               : life(d).red(delivery);
        };
        const SalesBooks before = books();
        BillOutcome o = act();
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.error, QString::fromUtf8(c.message));
        EXPECT_EQ(books(), before);
        // A refusal must not leave the order's delivered quantity half taken back.
        EXPECT_EQ(lineValue("XSOrderDetail", order, 1, "OutStoreQty"), dec("10"));

        ASSERT_TRUE(life(saleReturnOrderDescriptor()).unAudit(ret).ok());
        o = act();
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        // Whichever path was taken, the goods no longer count as delivered on the order.
        EXPECT_EQ(lineValue("XSOrderDetail", order, 1, "OutStoreQty"), Decimal());
    }
}

// A delivery without 结款 that a later receipt paid in part cannot be un-audited.
TEST_F(SalesPosting, PaidDeliveryCannotBeUnaudited)
{
    const BillDescriptor &d = ckxsOrderDescriptor();
    const QString no = newBill(d, {{"InOutTypeNo", 1}}, {{"G1", "10", "3"}});
    ASSERT_TRUE(life(d).audit(no).ok());
    // Stands in for a later receipt of 5 out of the 30 owed, by writing the paid amount directly.
    conn().exec(QStringLiteral("UPDATE CKXSCheck SET PayAmount = 5 WHERE OrderNo = :o"), {{"o", no}});
    const BillOutcome o = life(d).unAudit(no);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.error, QStringLiteral("该单已结款，不能反审核。"));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("10"));
}

// A return copied from an order delivered in part gets what was delivered,
// with the order's line numbers; a return of a delivery stock bill raises the
// order's returned quantity through the return's lines.
TEST_F(SalesPosting, ReturnsFollowWhatWasDelivered)
{
    // G1 is deliberately the second line, so a copy that numbered its lines afresh would be caught
    // below.
    const QString order = newBill(saleOrderDescriptor(), {{"SettleTypeFlag", 0}}, {{"G2", "5", "1"}, {"G1", "10", "3"}});
    ASSERT_TRUE(life(saleOrderDescriptor()).audit(order).ok());
    QString info;
    const QVariantMap header{{"SettleTypeFlag", 0}, {"ClientNo", "C1"}, {"StoreNo", "K1"}};
    // The order is audited but nothing has left, so the loader offers no lines, copiedBill returns
    // an empty number and the reason arrives in info.
    EXPECT_TRUE(copiedBill(saleReturnOrderDescriptor(), header, order, false, &info).isEmpty());
    EXPECT_EQ(info, QStringLiteral("该销售订单商品未出库！"));

    const BillDescriptor &d = ckxsOrderDescriptor();
    const QString delivery = copiedBill(d, {{"InOutTypeNo", 1}, {"ClientNo", "C1"}, {"StoreNo", "K1"}}, order, false);
    // Leaves only G1 on the delivery, which is why the next update can do without a condition on
    // the goods.
    conn().exec(QStringLiteral("DELETE FROM CKXSCheckDetail WHERE OrderNo = :o AND GoodsNo = 'G2'"), {{"o", delivery}});
    conn().exec(QStringLiteral("UPDATE CKXSCheckDetail SET Quantity = 6 WHERE OrderNo = :o"), {{"o", delivery}});
    ASSERT_TRUE(life(d).audit(delivery).ok());

    const QString ret = copiedBill(saleReturnOrderDescriptor(), header, order, false);
    ASSERT_EQ(count("XSReOrderDetail", QStringLiteral("OrderNo = '%1'").arg(ret)), 1);
    EXPECT_EQ(lineValue("XSReOrderDetail", ret, 2, "Quantity"), dec("6"));
    EXPECT_EQ(lineValue("XSReOrderDetail", ret, 2, "OrderSerialNo"), dec("2"));
    // With settle type 0 the audit of the return moves no goods; they come back only with the
    // stock bill made next.
    ASSERT_TRUE(life(saleReturnOrderDescriptor()).audit(ret).ok());

    // Taking the return back into stock through a delivery of type 2.
    const QString back = copiedBill(d, {{"InOutTypeNo", 2}, {"ClientNo", "C1"}, {"StoreNo", "K1"}}, ret, true);
    EXPECT_EQ(field("CKXSCheck", back, "Memo").toString(), QStringLiteral("由销售退回单《%1》生成").arg(ret));
    const Decimal before = stock(QStringLiteral("G1"));
    ASSERT_TRUE(life(d).audit(back).ok());
    EXPECT_EQ(stock(QStringLiteral("G1")), before + dec("6"));
    // The stock bill names only the return, so the order is reached through the line number the
    // return kept. The return's own line records the same 6 as taken in.
    EXPECT_EQ(lineValue("XSOrderDetail", order, 2, "ReturnQty"), dec("6"));
    EXPECT_EQ(lineValue("XSReOrderDetail", ret, 2, "OutStoreQty"), dec("6"));
    ASSERT_TRUE(life(d).unAudit(back).ok());
    EXPECT_EQ(lineValue("XSOrderDetail", order, 2, "ReturnQty"), Decimal());
    EXPECT_EQ(stock(QStringLiteral("G1")), before);
}

// Sale below cost (cost 2): the order is refused with the goods named when
// the account set does not allow it.
TEST_F(SalesPosting, BelowCostSaleFollowsTheAccountSetOption)
{
    // A bill and price with the state of the option, and whether the audit must refuse it.
    struct Case
    {
        const BillDescriptor *bill;
        QVariantMap header;
        bool allowed;
        const char *price;
        bool refused;
    };
    // The check compares with cost 2: 1.5 is refused, even for settle type 0 where no goods leave,
    // while a price equal to the cost passes. With the option on, 1.5 passes as well.
    const Case cases[] = {
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 1}}, false, "1.5", true},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 0}}, false, "1.5", true},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 1}}, true, "1.5", false},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 1}}, false, "2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.bill->moduleNo + QStringLiteral(" price ") + QString::fromLatin1(c.price)
                      + (c.allowed ? QStringLiteral(" allowed") : QString()))
                         .toStdString());
        SetUp();
        session().blnUnderCostSale = c.allowed;
        const QString no = newBill(*c.bill, c.header, {{"G1", "10", c.price}});
        const SalesBooks start = books();
        // Cleared just before the audit, so that only boxes raised by it are counted.
        messages.clear();
        boxInTransaction.clear();
        const BillOutcome o = life(*c.bill).audit(no);
        EXPECT_EQ(o.ok(), !c.refused) << o.error.toStdString();
        if (c.refused) {
            EXPECT_EQ(o.error, QStringLiteral("不允许单价低于成本销售"));
            EXPECT_EQ(books(), start);
            // ASSERT, because first() on an empty list is undefined behaviour.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.first().text.contains(QStringLiteral("铅笔")));
            // The box waits for the operator with no transaction open.
            EXPECT_FALSE(boxInTransaction.first());
        }
    }
}

// Adds nothing to the fixture; GoogleTest takes the suite name from the class, so this one groups
// its test under a name of its own.
class LastDifferencesBelowCost : public SalesPosting
{
};

// The delivery out of stock has no check of a sale below cost, whatever the
// account-set option says: it is audited, moves the goods and raises the
// client's debt, and no box interrupts it.
TEST_F(LastDifferencesBelowCost, DeliveryIsAuditedWhateverTheOption)
{
    struct Case
    {
        int type;
        bool allowed;
        const char *price;
        const char *stock;      // of G1, from 20
        const char *needRecive; // from 0
    };
    // Debt is 10 times the price: 1.9999 gives 19.999, just under the cost value of 20, and a
    // price of 0 gives no debt at all. The last row takes goods back with no sale before it, so
    // stock rises to 30 and the debt falls to -10.
    const Case cases[] = {
        {1, false, "1.9999", "10", "19.999"},
        {1, false, "0", "10", "0"},
        {1, true, "1", "10", "10"},
        {2, false, "1", "30", "-10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 price %2%3")
                         .arg(c.type)
                         .arg(QString::fromLatin1(c.price), c.allowed ? QStringLiteral(" allowed") : QString())
                         .toStdString());
        SetUp();
        session().blnUnderCostSale = c.allowed;
        const QString no = newBill(ckxsOrderDescriptor(), {{"InOutTypeNo", c.type}}, {{"G1", "10", c.price}});
        // Saving the bill must not move goods yet; the change checked below belongs to the audit
        // alone.
        ASSERT_EQ(stock(QStringLiteral("G1")), dec("20"));
        messages.clear();
        const BillOutcome o = life(ckxsOrderDescriptor()).audit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(messages.size(), 0);
        EXPECT_EQ(field("CKXSCheck", no, "CheckFlag").toInt(), 1);
        EXPECT_EQ(stock(QStringLiteral("G1")), dec(c.stock));
        EXPECT_EQ(client("NeedRecive"), dec(c.needRecive));
    }
}

// A sale of more than the stock is refused when negative stock is not allowed.
TEST_F(SalesPosting, SaleBeyondStockIsRefused)
{
    const SalesBooks start = books();
    // Settle type 3 would deliver and collect at once, so 21 pieces against 20 in stock puts both
    // the goods and the money postings at stake.
    const QString no = newBill(saleOrderDescriptor(), {{"SettleTypeFlag", 3}, {"RePayType", "001"}}, {{"G1", "21", "3"}});
    const BillOutcome o = life(saleOrderDescriptor()).audit(no);
    EXPECT_FALSE(o.ok());
    // The refusal must undo the whole posting: no generated delivery or receipt and no change to
    // the account.
    EXPECT_EQ(books(), start);
    EXPECT_EQ(field("XSOrder", no, "CheckFlag").toInt(), 0);
}

// Validation of the three bills, first failure wins.
TEST_F(SalesPosting, ValidationTexts)
{
    struct Case
    {
        const BillDescriptor *bill;
        QVariantMap header;
        bool lines;
        const char *message;
    };
    // An empty QVariant takes away a value the bill would otherwise have. Where two fields are
    // required, the one not under test is supplied, as RePayType is for the missing advance, so
    // that its own message cannot come first. Texts are compared exactly, including the trailing
    // blanks some of them have.
    const Case cases[] = {
        {&saleOrderDescriptor(), {{"ClientNo", QVariant()}}, true, "客户不能为空！"},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 1}, {"StoreNo", QVariant()}}, true, "清货或或货款结清时请选择仓库！"},
        {&saleOrderDescriptor(), {}, false, "单据明细不能为空！"},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 2}, {"RePayType", "001"}}, true, "预付时,请选输入预收额！"},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 2}, {"PreAmount", "-1"}, {"RePayType", "001"}}, true, "预收金额必须大于零！"},
        {&saleOrderDescriptor(), {{"SettleTypeFlag", 3}}, true, "货款结清或预收时,请选择结算帐户！ "},
        {&saleReturnOrderDescriptor(), {{"ClientNo", QVariant()}}, true, "客户不能为空！ "},
        {&saleReturnOrderDescriptor(), {{"SettleTypeFlag", 2}, {"RePayType", "001"}}, true, "预收时,请选输入预付金额！ "},
        {&ckxsOrderDescriptor(), {{"StoreNo", QVariant()}}, true, "仓库不能为空！"},
        {&ckxsOrderDescriptor(), {{"InOutTypeNo", 0}}, true, "请选择出库类型"},
        {&ckxsOrderDescriptor(), {{"CollateType", 1}}, true, "结款时,请选择结算帐户！ "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        BillOutcome o;
        // These rules act when the bill is saved, before any audit: a refused bill gets no number
        // and the outcome brings the text.
        const QString no = newBill(*c.bill, c.header, c.lines ? QList<TestLine>{{"G1", "1", "3"}} : QList<TestLine>{}, &o);
        EXPECT_TRUE(no.isEmpty());
        EXPECT_EQ(o.error, QString::fromUtf8(c.message));
    }
}

} // namespace
