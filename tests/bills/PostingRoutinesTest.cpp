/*
 * Checks the routines that post bills: moving stock and cost, generating receipts and payments
 * from an order, settling bills, carrying returned quantities back and moving balances. A test
 * writes source rows with SQL, opens them as data sets, passes them with a PostingContext to a
 * routine and reads the changed tables. The fixture supplies one store, supplier, client and
 * account and three goods with known costs, so expected figures can be worked out by hand. The
 * context's module number matters as much as the data, because the same call values an order and a
 * return differently. A posting that cannot be done throws an Error, and undoing what was already
 * written is left to the caller's transaction.
 */
#include "bills/posting/PostingRoutines.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Messages.h"
#include "tests/common/PostingFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Message boxes are collected in `messages` and answered with Ok, so a routine that warns cannot
// block the run and the tests can compare its exact words.
class PostingRoutines : public test::PostingDb
{
protected:
    void SetUp() override
    {
        reset();
        // The handler is global and captures this fixture. The previous one is kept so that
        // TearDown can put it back before the fixture is gone.
        m_previous = setMessageHandler([this](const MessageRequest &r) {
            messages << r.text;
            return MessageResult::Ok;
        });
    }
    void TearDown() override { setMessageHandler(m_previous); }
    // Apart from SetUp so that a test with several cases can start each from fresh tables. It does
    // not clear `messages` and leaves the message handler alone.
    void reset()
    {
        PostingDb::SetUp();
        SetStorageCountType(0);
        addStore(QStringLiteral("S1"));
        addSupplier(QStringLiteral("P1"));
        addClient(QStringLiteral("C1"));
        addAccount(QStringLiteral("T01"), "1000");
        // The costs 2, 3 and 4 differ from the prices 5, 6 and 7 of order O1, so a result shows
        // whether price or cost was used.
        addGoods(QStringLiteral("GA"), "2");
        addGoods(QStringLiteral("GB"), "3");
        addGoods(QStringLiteral("GC"), "4");
    }

    // Sets the module and the user and leaves the other options at their defaults; tests that need
    // another option change it on their own copy. The user name comes back as CheckMan on
    // generated bills.
    PostingContext context(const QString &module = QStringLiteral("frmCKJHOrder"))
    {
        PostingContext ctx(conn());
        ctx.moduleNo = module;
        ctx.userName = QStringLiteral("审核员");
        return ctx;
    }
    // The caller owns the data set, and the routines receive a reference, so the pointer must be
    // kept until the posting is done.
    std::unique_ptr<DataSet> open(const QString &sql)
    {
        auto ds = std::make_unique<DataSet>();
        ds->open(conn(), sql);
        return ds;
    }
    // A purchase order O1 of P1 into S1: GA 2 at 5, GB 3 at 6, GC 4 at 7.
    void makeOrder(int settleType = 1)
    {
        // The amount 56 is the sum of the lines, 10 + 18 + 28. The 20 in PreAmount is deliberately
        // different, so a payment shows which of the two it was made from. T01 is the account that
        // generated bills take over.
        exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, SupplierName, StoreNo, Operator, "
                            "SettleTypeFlag, Amount, BuyAmount, PreAmount, RePayType, RecordCount) VALUES ('O1', "
                            "'2026-03-10', 'P1', '供应商P1', 'S1', '制单人', :s, 56, 56, 20, 'T01', 3)"),
             {{"s", settleType}});
        exec(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                            "Price, BuyAmount, Amount) VALUES "
                            "('O1', 1, 'GA', 'GGA', '商品GA', 2, 5, 10, 10), "
                            "('O1', 2, 'GB', 'GGB', '商品GB', 3, 6, 18, 18), "
                            "('O1', 3, 'GC', 'GGC', '商品GC', 4, 7, 28, 28)"));
    }

    // The texts shown since the fixture was created, in order.
    QStringList messages;
    MessageHandler m_previous;
};

TEST_F(PostingRoutines, NegativeStockRefusedOnTheThirdLineLeavesNothingPosted)
{
    struct Case
    {
        const char *name;
        // 1 issues and 0 receives. A receipt with negative quantities also lowers the stock, which
        // is why both cases must meet the same refusal.
        int inOutFlag;
        const char *sign; // lines posted with this sign: "-" makes a red copy
        // Stock of GC before the posting; the third line takes 4.
        const char *stockC;
    };
    const Case cases[] = {{"issue", 1, "", "1"}, {"red receipt", 0, "-", "1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The end of each pass leaves posted stock behind, so the next case needs new tables.
        reset();
        // 5 of GA and GB cover the 2 and 3 asked for, while 1 of GC cannot cover 4. The refusal
        // therefore comes at the last line, after the first two passed.
        setStock(QStringLiteral("GA"), QStringLiteral("S1"), "5");
        setStock(QStringLiteral("GB"), QStringLiteral("S1"), "5");
        setStock(QStringLiteral("GC"), QStringLiteral("S1"), c.stockC);
        // The sign goes in front of each quantity: with "-" the first line posts -2.
        exec(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price) VALUES "
                            "('X1', 1, 'GA', %1 2, 9), ('X1', 2, 'GB', %1 3, 9), ('X1', 3, 'GC', %1 4, 9)")
                 .arg(QString::fromLatin1(c.sign)));
        // The order by serial number matters: GC has to be the third line for the case to mean
        // anything.
        auto lines = open(QStringLiteral("SELECT GoodsNo, Quantity, Price FROM CKXSCheckDetail WHERE OrderNo = 'X1' "
                                         "ORDER BY SerialNo"));
        PostingContext ctx = context();
        // The transaction belongs to the caller. When the routine throws, the rollback takes back
        // whatever the first two lines had changed.
        conn().begin();
        try {
            PostDetailStock(ctx, *lines, QStringLiteral("S1"), c.inOutFlag, 1);
            conn().commit();
            ADD_FAILURE() << "posted";
        } catch (const Error &e) {
            conn().rollback();
            EXPECT_EQ(e.kind(), ErrorKind::Refused);
            // The message gives the goods by name and the stock it has now, 1, not the -3 it would
            // fall to.
            EXPECT_EQ(e.message(), QStringLiteral("商品\"商品GC\" 的出库数量可能使库存变为负数！该商品当前库存为1\r\n\r\n"
                                                  "如果允许负库存，请在帐套参数中设置。"));
        }
        EXPECT_EQ(stock(QStringLiteral("GA"), QStringLiteral("S1")), dec("5"));
        EXPECT_EQ(stock(QStringLiteral("GB"), QStringLiteral("S1")), dec("5"));
        EXPECT_EQ(stock(QStringLiteral("GC"), QStringLiteral("S1")), dec("1"));
        // The average cost is checked too, since a posting changes it together with the quantity.
        EXPECT_EQ(cost(QStringLiteral("GA")), dec("2"));

        // Allowed: the same posting goes through.
        ctx.minusStorage = true;
        // The same data set is used again after the refused attempt, so the routine has to start
        // from the first line itself. GA goes from 5 to 3, and GC from 1 to -3.
        PostDetailStock(ctx, *lines, QStringLiteral("S1"), c.inOutFlag, 0);
        EXPECT_EQ(stock(QStringLiteral("GA"), QStringLiteral("S1")), dec("3"));
        EXPECT_EQ(stock(QStringLiteral("GC"), QStringLiteral("S1")), dec("-3"));
    }
}

TEST_F(PostingRoutines, StockPostingValuesAtThePriceOrTheOpeningCost)
{
    // Opening stock has its value in CKPrice, and the data set opened below has no Price column at
    // all.
    exec(QStringLiteral("INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice) "
                        "VALUES ('I1', 1, 'GA', 10, 3)"));
    auto lines = open(QStringLiteral("SELECT GoodsNo, Quantity, CKPrice FROM CKInitStoreDetail"));
    // This form is given the store directly. There was no stock before, so the goods' cost of 2
    // has no weight and 10 at 3 makes the cost 3.
    PostDetailStock(context(QStringLiteral("frmInitStoreGoods")), *lines, QStringLiteral("S1"), 0, 1);
    EXPECT_EQ(cost(QStringLiteral("GA")), dec("3"));
    exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, StoreNo) VALUES ('R1', 'S1')"));
    exec(QStringLiteral("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price) VALUES ('R1', 1, 'GA', 10, 5)"));
    auto master = open(QStringLiteral("SELECT OrderNo, StoreNo FROM CKJHCheck WHERE OrderNo = 'R1'"));
    auto receipt = open(QStringLiteral("SELECT GoodsNo, Quantity, Price FROM CKJHCheckDetail WHERE OrderNo = 'R1'"));
    // This form takes the store from the master record. 10 at 3 and 10 at 5 are worth 80 over 20
    // pieces, which gives an average cost of 4.
    PostDetailStock(context(), *master, *receipt, 0, 1);
    EXPECT_EQ(cost(QStringLiteral("GA")), dec("4"));
    EXPECT_EQ(stock(QStringLiteral("GA"), QStringLiteral("S1")), dec("20"));
}

TEST_F(PostingRoutines, GeneratedReceiptCarriesTheSourceAndItsLines)
{
    makeOrder(3);
    auto master = open(QStringLiteral("SELECT * FROM JHOrder WHERE OrderNo = 'O1'"));
    auto lines = open(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = 'O1' ORDER BY SerialNo"));
    lines->setFilter(QStringLiteral("GoodsNo <> 'GB'"));
    lines->setFiltered(true);
    const PostingContext ctx = context(QStringLiteral("frmBuyOrder"));
    const QString memo = QStringLiteral("由进货订单《O1》的<货款结清>方式生成");
    // The head is written first and knows nothing of the lines; the detail call then brings its
    // amounts to the sum of what was copied. That is why CKAmount ends at 38 and not at the
    // order's 56.
    InsertCKJHCheck(ctx, *master, QStringLiteral("PK1"), memo);
    InsertCKJHCheckDetail(ctx, *lines, QStringLiteral("PK1"));

    QSqlQuery q = conn().exec(QStringLiteral("SELECT OrderDate, SupplierNo, SupplierName, StoreNo, InOutTypeNo, "
                                             "BillOrderNo, Operator, PayAmount, CKAmount, Amount, CheckFlag, CheckMan, "
                                             "CheckDate, RePayType, Memo, CollateType, RedFlag FROM CKJHCheck "
                                             "WHERE OrderNo = 'PK1'"));
    ASSERT_TRUE(q.next());
    // The bill keeps the order's date, while the check date below is the server's current day.
    EXPECT_TRUE(q.value(0).toString().startsWith(QStringLiteral("2026-03-10")));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("P1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("供应商P1"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("S1"));
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("O1"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("制单人"));
    // The order's prepayment of 20 is not carried over as paid.
    EXPECT_EQ(decOf(q.value(7)), Decimal());
    EXPECT_EQ(decOf(q.value(8)), dec("38")); // the lines' cost: 10 + 28
    EXPECT_EQ(decOf(q.value(9)), dec("38"));
    // The receipt is created already checked, by the user of the context and not by the order's
    // operator.
    EXPECT_EQ(q.value(10).toInt(), 1);
    EXPECT_EQ(q.value(11).toString(), QStringLiteral("审核员"));
    EXPECT_TRUE(q.value(12).toString().startsWith(GetServerTime(conn()).date().toString(Qt::ISODate)));
    EXPECT_EQ(q.value(13).toString(), QStringLiteral("T01"));
    EXPECT_EQ(q.value(14).toString(), memo);
    // 1 for this order with settle type 3; the return in the next test, made with settle type 1,
    // gets 0.
    EXPECT_EQ(q.value(15).toInt(), 1);
    // Left null, not set to 0, so queries on this field have to allow for null.
    EXPECT_TRUE(q.value(16).isNull());
    q.finish();

    // RelatedOrderNo and OrderSerialNo lead each line back to its source line; later postings find
    // the order through this pair.
    QSqlQuery l = conn().exec(QStringLiteral("SELECT SerialNo, GoodsNo, GoodsName, Quantity, CKPrice, CKAmount, "
                                             "RelatedOrderNo, OrderSerialNo FROM CKJHCheckDetail WHERE OrderNo = 'PK1' "
                                             "ORDER BY SerialNo"));
    // Each row becomes one string, so a failure shows the whole line. GA reads as 2 at 5 worth 10.
    // The second row keeps serial number 3, because lines are not renumbered when one is left out.
    QStringList rows;
    while (l.next())
        rows << QStringList{l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                            decOf(l.value(3)).toString(), decOf(l.value(4)).toString(), decOf(l.value(5)).toString(),
                            l.value(6).toString(), l.value(7).toString()}
                    .join(QLatin1Char('|'));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("1|GA|商品GA|2|5|10|O1|1"), QStringLiteral("3|GC|商品GC|4|7|28|O1|3")}));
}

TEST_F(PostingRoutines, GeneratedReceiptOfAReturnIsAnIssueAtCurrentCost)
{
    makeOrder();
    auto master = open(QStringLiteral("SELECT * FROM JHOrder WHERE OrderNo = 'O1'"));
    auto lines = open(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = 'O1' AND SerialNo = 3"));
    // The module number is what makes the difference: the same order and routines as before, but
    // called from the return order.
    const PostingContext ctx = context(QStringLiteral("frmBuyReturnOrder"));
    InsertCKJHCheck(ctx, *master, QStringLiteral("PK2"), QString());
    InsertCKJHCheckDetail(ctx, *lines, QStringLiteral("PK2"));
    // 2 marks the issue, where the purchase order's receipt had 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InOutTypeNo FROM CKJHCheck WHERE OrderNo = 'PK2'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CollateType FROM CKJHCheck WHERE OrderNo = 'PK2'")).toInt(), 0);
    // The line is valued at the goods' current cost of 4, not at the price of 7 on the order. 4
    // pieces at 4 give the head amount of 16.
    EXPECT_EQ(column(QStringLiteral("CKJHCheckDetail"), QStringLiteral("CKPrice"), QStringLiteral("OrderNo"),
                     QStringLiteral("PK2")),
              dec("4"));
    EXPECT_EQ(column(QStringLiteral("CKJHCheck"), QStringLiteral("CKAmount"), QStringLiteral("OrderNo"),
                     QStringLiteral("PK2")),
              dec("16"));
}

TEST_F(PostingRoutines, GeneratedPaymentAndItsLineWithTheirTableType)
{
    makeOrder(2);
    // One bill in each of the two tables a payment line can refer to. The routine tells them apart
    // by looking the number up.
    exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, StoreNo, SupplierNo) VALUES ('PK9', 'S1', 'P1')"));
    exec(QStringLiteral("INSERT INTO JHExpense (OrderNo, SupplierNo) VALUES ('CY9', 'P1')"));
    auto master = open(QStringLiteral("SELECT * FROM JHOrder WHERE OrderNo = 'O1'"));
    const PostingContext ctx = context(QStringLiteral("frmBuyOrder"));

    struct Case
    {
        const char *number;
        int sign;
        // 2 is a prepayment and takes PreAmount; 1 takes the full amount.
        int payType;
        // Number of the bill the payment line settles.
        const char *paid;
        // What the caller passes. 0 leaves the choice to the lookup, and another value is stored
        // as given.
        int tableType;
        const char *amount;
        const char *collated;
        // What the line must hold afterwards: 1 for a stock bill, 2 for an expense bill.
        int storedType;
    };
    // FK1 shows that head and line read different fields of the order: the head carries the
    // PreAmount of 20, the line the Amount of 56. FK3 and FK4 pay the same expense bill, and only
    // the passed type makes the second store 1 where the lookup gives 2.
    const Case cases[] = {
        {"FK1", SignAdd, 2, "PK9", 0, "20", "56", 1},        // prepayment: its PreAmount
        {"FK2", SignSubtract, 1, "PK9", 0, "-56", "-56", 1}, // a return's payment is negative
        {"FK3", SignAdd, 1, "CY9", 0, "56", "56", 2},        // paying an expense bill
        {"FK4", SignAdd, 1, "CY9", 1, "56", "56", 1},        // as the caller says
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const QString no = QString::fromLatin1(c.number);
        // Head and line are written separately and belong together by number alone. Each case uses
        // its own number, so they can share one database without a reset.
        InsertJHPay(ctx, *master, no, c.sign, c.payType, QStringLiteral("付款"));
        InsertJHPayDetail(ctx, *master, no, c.sign, QStringLiteral("付款"), QString::fromLatin1(c.paid), c.tableType);
        QSqlQuery q = conn().exec(QStringLiteral("SELECT m.Amount, m.PayType, m.BillOrderNo, m.CheckFlag, m.RePayType, "
                                                 "d.NowCollated, d.Amount, d.Adjust, d.TableType, d.PayOrderNo "
                                                 "FROM JHPay m JOIN JHPayDetail d ON d.OrderNo = m.OrderNo "
                                                 "WHERE m.OrderNo = :o"),
                                  {{"o", no}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(decOf(q.value(0)), dec(c.amount));
        EXPECT_EQ(q.value(1).toInt(), c.payType);
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("O1"));
        EXPECT_EQ(q.value(3).toInt(), 1);
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("T01"));
        EXPECT_EQ(decOf(q.value(5)), dec(c.collated));
        // Amount and NowCollated of the line carry the same signed figure, and nothing is booked
        // as an adjustment.
        EXPECT_EQ(decOf(q.value(6)), dec(c.collated));
        EXPECT_EQ(decOf(q.value(7)), Decimal());
        EXPECT_EQ(q.value(8).toInt(), c.storedType);
        EXPECT_EQ(q.value(9).toString(), QString::fromLatin1(c.paid));
    }
    // No type is passed and the number is in neither table, so the line is refused instead of
    // being stored without a type.
    EXPECT_THROW(InsertJHPayDetail(ctx, *master, QStringLiteral("FK5"), SignAdd, QString(), QStringLiteral("NONE")),
                 Error);

    // The receipt side writes XSReceive from a client's bill.
    exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, ClientNo, Amount, PreAmount) VALUES ('S1', 'C1', 30, 10)"));
    exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, StoreNo, ClientNo) VALUES ('XJ1', 'S1', 'C1')"));
    auto sale = open(QStringLiteral("SELECT * FROM XSOrder WHERE OrderNo = 'S1'"));
    InsertXSReceive(ctx, *sale, QStringLiteral("SK1"), SignAdd, 1, QString());
    // Again no type is passed: XJ1 is found among the sales stock bills, which gives type 1 as on
    // the purchase side.
    InsertXSReceiveDetail(ctx, *sale, QStringLiteral("SK1"), SignAdd, QString(), QStringLiteral("XJ1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClientNo FROM XSReceive WHERE OrderNo = 'SK1'")).toString(), QStringLiteral("C1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TableType FROM XSReceiveDetail WHERE OrderNo = 'SK1'")).toInt(), 1);
}

TEST_F(PostingRoutines, PaymentLinesPayTheirBills)
{
    // Already paid 5, so the posting below has to add to the old value and not replace it.
    exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, StoreNo, PayAmount) VALUES ('PK1', 'S1', 5)"));
    exec(QStringLiteral("INSERT INTO JHExpense (OrderNo) VALUES ('CY1')"));
    // Three kinds of line: type 1 settles a stock bill, type 2 an expense bill, and the third has
    // no bill at all. That last line must pass without an error and change nothing.
    exec(QStringLiteral("INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, Adjust, TableType) VALUES "
                        "('FK1', 1, 'PK1', 30, 1.5, 1), ('FK1', 2, 'CY1', 12, 0, 2), ('FK1', 3, NULL, NULL, NULL, NULL)"));
    // A condition that is never true gives a data set with columns but no rows. The amounts below
    // can therefore come from the lines only.
    auto master = open(QStringLiteral("SELECT OrderNo FROM JHPayDetail WHERE 1 = 2"));
    auto lines = open(QStringLiteral("SELECT * FROM JHPayDetail WHERE OrderNo = 'FK1' ORDER BY SerialNo"));
    const PostingContext ctx = context(QStringLiteral("frmJHPay"));
    AddJHPayLineAmounts(ctx, *master, *lines, SignAdd);
    // PayAmount rises by NowCollated, 5 + 30 = 35, while the adjustment of 1.5 goes to a column of
    // its own.
    EXPECT_EQ(column(QStringLiteral("CKJHCheck"), QStringLiteral("PayAmount"), QStringLiteral("OrderNo"), QStringLiteral("PK1")), dec("35"));
    EXPECT_EQ(column(QStringLiteral("CKJHCheck"), QStringLiteral("AdjustAmount"), QStringLiteral("OrderNo"), QStringLiteral("PK1")), dec("1.5"));
    EXPECT_EQ(column(QStringLiteral("JHExpense"), QStringLiteral("PayAmount"), QStringLiteral("OrderNo"), QStringLiteral("CY1")), dec("12"));
    // The same lines with the opposite sign undo the posting: 35 - 30 leaves the 5 that was there
    // before, and 12 - 12 leaves 0.
    AddJHPayLineAmounts(ctx, *master, *lines, SignSubtract);
    EXPECT_EQ(column(QStringLiteral("CKJHCheck"), QStringLiteral("PayAmount"), QStringLiteral("OrderNo"), QStringLiteral("PK1")), dec("5"));
    EXPECT_EQ(column(QStringLiteral("JHExpense"), QStringLiteral("PayAmount"), QStringLiteral("OrderNo"), QStringLiteral("CY1")), Decimal());

    // A line of another type, or of a bill that does not exist, fails the posting.
    exec(QStringLiteral("INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, NowCollated, TableType) VALUES "
                        "('FK2', 1, 'PK1', 1, 3), ('FK3', 1, 'PK404', 1, 1)"));
    // Each line has one fault. FK2 refers to an existing bill with type 3, FK3 has a known type
    // but a number that is not there.
    for (const char *no : {"FK2", "FK3"}) {
        SCOPED_TRACE(no);
        auto bad = open(QStringLiteral("SELECT * FROM JHPayDetail WHERE OrderNo = '%1'").arg(QString::fromLatin1(no)));
        EXPECT_THROW(AddJHPayLineAmounts(ctx, *master, *bad, SignAdd), Error);
    }

    // The paid amount is not stopped at zero: 0 - 7 gives -7.
    SetExpensePayAmount(ctx, QStringLiteral("JHExpense"), QStringLiteral("CY1"), SignSubtract, dec("7"));
    EXPECT_EQ(column(QStringLiteral("JHExpense"), QStringLiteral("PayAmount"), QStringLiteral("OrderNo"), QStringLiteral("CY1")), dec("-7"));
    // PK1 does exist in that table; the call fails because a stock bill's table is not accepted by
    // the expense routine.
    EXPECT_THROW(SetExpensePayAmount(ctx, QStringLiteral("CKJHCheck"), QStringLiteral("PK1"), SignAdd, 1), Error);
}

TEST_F(PostingRoutines, ReturnedQuantitiesReachTheOrderLines)
{
    makeOrder();
    exec(QStringLiteral("INSERT INTO JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelateOrderNo, OrderSerialNo) "
                        "VALUES ('T1', 1, 'GC', 3, 'O1', 3), ('T1', 2, 'GA', 1, NULL, NULL)"));
    const PostingContext ctx = context(QStringLiteral("frmBuyReturnOrder"));
    auto returnLines = open(QStringLiteral("SELECT * FROM JHReOrderDetail WHERE OrderNo = 'T1'"));
    AddOrderReturnQty(ctx, ReturnKindPurchase, *returnLines, SignAdd);
    // Queries the table on each call, so every check sees the value after the latest posting.
    auto returned = [&] {
        return decOf(scalar(QStringLiteral("SELECT ReturnQty FROM JHOrderDetail WHERE OrderNo = 'O1' AND SerialNo = 3")));
    };
    EXPECT_EQ(returned(), dec("3"));

    // A stock bill made from the return order goes through its lines.
    exec(QStringLiteral("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelatedOrderNo, OrderSerialNo) "
                        "VALUES ('PK1', 1, 'GC', 2, 'T1', 1), ('PK1', 2, 'GA', 1, 'T1', 2)"));
    auto stockLines = open(QStringLiteral("SELECT * FROM CKJHCheckDetail WHERE OrderNo = 'PK1'"));
    AddReturnQtyFromReOrder(context(), ReturnKindPurchase, *stockLines, SignSubtract);
    EXPECT_EQ(returned(), dec("1"));
    AddReturnQtyFromReOrder(context(), 3, *stockLines, SignAdd); // other kinds: nothing
    EXPECT_EQ(returned(), dec("1"));

    // Fulfilment by reference (mode 1) and by the line itself (mode 2).
    UpdateJXOrderFinish(context(), *stockLines, 0, RefRelatedLine, 1);
    EXPECT_EQ(decOf(scalar(QStringLiteral("SELECT InStoreQty FROM JHReOrderDetail WHERE OrderNo = 'T1' AND SerialNo = 1"))), dec("2"));
    auto orderLines = open(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = 'O1'"));
    // By its own line, the order's lines count as fulfilled themselves. With 0 as the third
    // argument the order becomes finished, and the same call with 1 opens it again.
    UpdateJXOrderFinish(context(), *orderLines, 0, RefOwnLine, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FinishFlag FROM JHOrder WHERE OrderNo = 'O1'")).toInt(), 1);
    UpdateJXOrderFinish(context(), *orderLines, 1, RefOwnLine, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FinishFlag FROM JHOrder WHERE OrderNo = 'O1'")).toInt(), 0);
}

TEST_F(PostingRoutines, BalancesMoveByTheirDifference)
{
    const PostingContext ctx = context();
    // The flag after the number chooses the balance: false is the amount owed, true the advance.
    // The four calls use different amounts, so a mix-up of column or sign would show in the checks
    // below.
    UpdateSupplierAmount(ctx, QStringLiteral("P1"), false, SignAdd, dec("56.25"));
    UpdateSupplierAmount(ctx, QStringLiteral("P1"), true, SignSubtract, dec("20"));
    UpdateClientAmount(ctx, QStringLiteral("C1"), false, SignSubtract, dec("3.5"));
    UpdateClientAmount(ctx, QStringLiteral("C1"), true, SignAdd, dec("9"));
    // Starts from the 1000 of the fixture: 1000 - 100.01 = 899.99, exact because amounts are
    // decimals.
    UpdateAccountAmount(ctx, QStringLiteral("T01"), SignSubtract, dec("100.01"));
    EXPECT_EQ(column(QStringLiteral("JBSupplier"), QStringLiteral("NeedPay"), QStringLiteral("SupplierNo"), QStringLiteral("P1")), dec("56.25"));
    EXPECT_EQ(column(QStringLiteral("JBSupplier"), QStringLiteral("AdvanceAmount"), QStringLiteral("SupplierNo"), QStringLiteral("P1")), dec("-20"));
    EXPECT_EQ(column(QStringLiteral("JBClient"), QStringLiteral("NeedRecive"), QStringLiteral("ClientNo"), QStringLiteral("C1")), dec("-3.5"));
    EXPECT_EQ(column(QStringLiteral("JBClient"), QStringLiteral("AdvanceAmount"), QStringLiteral("ClientNo"), QStringLiteral("C1")), dec("9"));
    EXPECT_EQ(column(QStringLiteral("JBAccountDetail"), QStringLiteral("Amount"), QStringLiteral("AccSubjectNo"), QStringLiteral("T01")), dec("899.99"));
    // A null balance counts as 0.
    exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = NULL WHERE AccSubjectNo = 'T01'"));
    UpdateAccountAmount(ctx, QStringLiteral("T01"), SignAdd, dec("1"));
    EXPECT_EQ(column(QStringLiteral("JBAccountDetail"), QStringLiteral("Amount"), QStringLiteral("AccSubjectNo"), QStringLiteral("T01")), dec("1"));
    // Nobody to post to: the posting fails instead of moving nothing.
    EXPECT_THROW(UpdateSupplierAmount(ctx, QStringLiteral("P404"), false, SignAdd, 1), Error);
    // An empty number is treated like an unknown one and fails too.
    EXPECT_THROW(UpdateClientAmount(ctx, QString(), false, SignAdd, 1), Error);
    EXPECT_THROW(UpdateAccountAmount(ctx, QStringLiteral("T404"), SignAdd, 1), Error);
}

TEST_F(PostingRoutines, FieldsByBillNumber)
{
    makeOrder();
    // PK2 is inserted first and carries the flag, PK1 second without it. A lookup that took the
    // first row inserted would therefore give a different answer from one that takes the lowest
    // number.
    exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, StoreNo, BillOrderNo, HasRed) VALUES ('PK2', 'S1', 'O1', 1), "
                        "('PK1', 'S1', 'O1', 0)"));
    const PostingContext ctx = context();
    // Mind the argument order: writing takes table, bill, value and field, while reading takes
    // table, field and bill. All are strings, so the compiler does not notice a swap.
    UpdateOrderField(ctx, QStringLiteral("JHOrder"), QStringLiteral("O1"), QStringLiteral("PK1"), QStringLiteral("CKJHCheckOrderNO"));
    EXPECT_EQ(GetOrderField(ctx, QStringLiteral("JHOrder"), QStringLiteral("CKJHCheckOrderNO"), QStringLiteral("O1")), QStringLiteral("PK1"));
    // Clearing with a null string stores an empty text, not NULL, as the two checks below tell
    // apart.
    UpdateOrderField(ctx, QStringLiteral("JHOrder"), QStringLiteral("O1"), QString(), QStringLiteral("CKJHCheckOrderNO"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CKJHCheckOrderNO FROM JHOrder WHERE OrderNo = 'O1'")).toString(), QString());
    EXPECT_FALSE(scalar(QStringLiteral("SELECT CKJHCheckOrderNO FROM JHOrder WHERE OrderNo = 'O1'")).isNull());
    // Reading a field of a bill that does not exist gives an empty text and no error, unlike the
    // postings above.
    EXPECT_EQ(GetOrderField(ctx, QStringLiteral("JHOrder"), QStringLiteral("Memo"), QStringLiteral("NONE")), QString());

    EXPECT_TRUE(IsOrderFlagSet(ctx, QStringLiteral("CKJHCheck"), QStringLiteral("HasRed"), QStringLiteral("PK2")));
    EXPECT_FALSE(IsOrderFlagSet(ctx, QStringLiteral("CKJHCheck"), QStringLiteral("HasRed"), QStringLiteral("PK1")));
    // An order whose flag was never set and an order that does not exist both read as false, so
    // false does not prove that the bill is there.
    EXPECT_FALSE(IsOrderFlagSet(ctx, QStringLiteral("JHOrder"), QStringLiteral("HasRed"), QStringLiteral("O1")));
    EXPECT_FALSE(IsOrderFlagSet(ctx, QStringLiteral("JHOrder"), QStringLiteral("HasRed"), QStringLiteral("NONE")));
    // The first bill generated from O1 is PK1 (lowest number).
    EXPECT_FALSE(IsBillOrderFlagSet(ctx, QStringLiteral("CKJHCheck"), QStringLiteral("HasRed"), QStringLiteral("O1")));
    // PK2 had the flag all along; the answer for O1 turns true only now that PK1 has it.
    exec(QStringLiteral("UPDATE CKJHCheck SET HasRed = 1 WHERE OrderNo = 'PK1'"));
    EXPECT_TRUE(IsBillOrderFlagSet(ctx, QStringLiteral("CKJHCheck"), QStringLiteral("HasRed"), QStringLiteral("O1")));
    // No bill was generated from this number, which counts as not set.
    EXPECT_FALSE(IsBillOrderFlagSet(ctx, QStringLiteral("CKJHCheck"), QStringLiteral("HasRed"), QStringLiteral("O9")));
    // Names that are not plain names never reach a statement.
    EXPECT_ANY_THROW(UpdateOrderField(ctx, QStringLiteral("JHOrder; DROP TABLE JBGoods"), QStringLiteral("O1"),
                                      QString(), QStringLiteral("Memo")));
}

TEST_F(PostingRoutines, LastPurchasePriceCreditAndCostChecks)
{
    makeOrder();
    auto lines = open(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = 'O1' ORDER BY SerialNo"));
    // The price comes from each line and the date from the argument, not from the order.
    UpdateLastBuyPrice(context(), *lines, QDate(2026, 3, 10));
    EXPECT_EQ(column(QStringLiteral("JBGoods"), QStringLiteral("LastBuyPrice"), QStringLiteral("GoodsNo"), QStringLiteral("GB")), dec("6"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT LastBuyDate FROM JBGoods WHERE GoodsNo = 'GC'")).toString().startsWith(QStringLiteral("2026-03-10")));
    // A goods on two lines keeps the price of the later one.
    exec(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price) VALUES "
                        "('O1', 4, 'GB', 1, 8.5), ('O1', 5, 'GB', 1, 6.25)"));
    // GB now has the prices 6, 8.5 and 6.25. The last line wins, not the highest price, so the
    // data set must be ordered by serial number.
    lines = open(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = 'O1' ORDER BY SerialNo"));
    UpdateLastBuyPrice(context(), *lines, QDate(2026, 3, 11));
    EXPECT_EQ(column(QStringLiteral("JBGoods"), QStringLiteral("LastBuyPrice"), QStringLiteral("GoodsNo"), QStringLiteral("GB")), dec("6.25"));

    // The balance ends in half a cent on purpose: it must come back as 10.01, where rounding half
    // to even would give 10.00.
    exec(QStringLiteral("UPDATE JBClient SET NeedRecive = 10.005, SDayMax = 30 WHERE ClientNo = 'C1'"));
    const PostingContext ctx = context(QStringLiteral("frmSaleOrder"));
    EXPECT_EQ(GetClientCredit(ctx, QStringLiteral("C1"), 0), dec("10.01"));
    // The last argument chooses the figure: 0 the open balance, 1 the day limit of 30. The others,
    // 2 and 3, give 0 here instead of an error.
    EXPECT_EQ(GetClientCredit(ctx, QStringLiteral("C1"), 1), dec("30"));
    EXPECT_EQ(GetClientCredit(ctx, QStringLiteral("C1"), 2), Decimal());
    EXPECT_EQ(GetClientCredit(ctx, QStringLiteral("C1"), 3), Decimal());

    // Below cost: GC is sold at 3.5 under its cost of 4.
    exec(QStringLiteral("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsName, Quantity, Price) VALUES "
                        "('S1', 1, 'GA', '商品GA', 1, 2), ('S1', 2, 'GC', '商品GC', 1, 3.5)"));
    // GA is sold at 2, exactly its cost, which does not count as below. Only GC, at 3.5 against 4,
    // is.
    auto sale = open(QStringLiteral("SELECT * FROM XSOrderDetail WHERE OrderNo = 'S1' ORDER BY SerialNo"));
    // Each setting is tried on its own copy, so one trial does not affect the other.
    PostingContext allowed = ctx;
    allowed.underCostSale = true;
    EXPECT_FALSE(CheckBelowCostPrice(allowed, *sale));
    EXPECT_TRUE(messages.isEmpty());
    PostingContext forbidden = ctx;
    forbidden.underCostSale = false;
    // True means the sale has to be stopped, so callers must not read it as success. With the
    // option on, the same lines gave false and no message.
    EXPECT_TRUE(CheckBelowCostPrice(forbidden, *sale));
    EXPECT_EQ(messages, QStringList{QStringLiteral("商品【商品GC】的销售价低于成本价！\r\n本帐套不允许低于成本销售,"
                                                   "若允许低于成本销售请在帐套选项设置.")});
}

TEST_F(PostingRoutines, PrintOrderOfTheLines)
{
    makeOrder();
    auto lines = open(QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = 'O1' ORDER BY SerialNo"));
    // Sorts the rows in memory: GC has the highest price, 7, and comes first.
    ApplyPrintLineOrder(*lines, QStringLiteral("Price DESC"));
    EXPECT_EQ(lines->valueAt(0, lines->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("GC"));
    // An empty order changes nothing. The rows keep the sorting they have and do not fall back to
    // the original one.
    ApplyPrintLineOrder(*lines, QString());
    EXPECT_EQ(lines->valueAt(0, lines->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("GC"));
    // Brings back the order of the lines from before the print sorting, with GA first. A caller
    // that sorted for printing needs this step before it goes on by position.
    RestoreLineOrder(*lines);
    EXPECT_EQ(lines->valueAt(0, lines->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("GA"));
}

} // namespace
