#include "bills/posting/LineArithmetic.h"
#include "database/procedures/StockProcedures.h"
#include "stock/bills/CostAdjust.h"
#include "tests/stock/StockFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class StockCost : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        for (const char *t : {"CKAdjustPc", "CKAdjustPcDetail", "CKXSCheck", "CKXSCheckDetail", "QTSaleOrderDetail"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }

    // A saved adjustment setting the goods' cost to the new prices, its
    // lines filled as the window does when the goods are put on them.
    QString newAdjustment(const QList<std::pair<QString, const char *>> &lines)
    {
        const BillDescriptor &d = stock::ckAdjPriceDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.post();
        int serial = 0;
        for (const auto &[goods, price] : lines) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            detail.setValue(QStringLiteral("GoodsNo"), goods);
            detail.setValue(QStringLiteral("GoodsCode"), goods);
            stock::FillAdjustLine(conn(), detail);
            detail.setValue(QStringLiteral("CkNPrice"), dec(price).toVariant());
            DataSetLine line(detail);
            stock::CalcAdjustLine(line, QStringLiteral("CkNPrice"));
            detail.post();
        }
        return saveNewBill(d, master, detail, nullptr);
    }

    // An audited purchase receipt (kind 1) or return (kind 2) line straight in the books.
    void purchaseLine(const char *orderNo, int kind, const char *goods, const char *qty, const char *amount, int checkFlag = 1)
    {
        conn().exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, InOutTypeNo, CheckFlag) SELECT :o, :k, :c "
                                   "WHERE NOT EXISTS (SELECT 1 FROM CKJHCheck WHERE OrderNo = :o)"),
                    {{QStringLiteral("o"), QString::fromLatin1(orderNo)}, {QStringLiteral("k"), kind}, {QStringLiteral("c"), checkFlag}});
        const int serial = count(QStringLiteral("CKJHCheckDetail"), QStringLiteral("OrderNo = '%1'").arg(QString::fromLatin1(orderNo))) + 1;
        conn().exec(QStringLiteral("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) VALUES (:o, :s, :g, :q, :a)"),
                    {{QStringLiteral("o"), QString::fromLatin1(orderNo)}, {QStringLiteral("s"), serial},
                     {QStringLiteral("g"), QString::fromLatin1(goods)}, {QStringLiteral("q"), dec(qty).toVariant()},
                     {QStringLiteral("a"), dec(amount).toVariant()}});
    }
};

// Typing the change or the new cost: the other follows, and the value of
// the change over the goods' stock.
TEST_F(StockCost, AdjustmentLineArithmetic)
{
    struct Case
    {
        const char *field, *typed, *newCost, *change, *amount;
    };
    const Case cases[] = {{"Price", "2", "12", "2", "10"}, {"CkNPrice", "9", "9", "-1", "-5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        LineValues line{{QStringLiteral("Quantity"), Decimal(5).toVariant()}, {QStringLiteral("CkOPrice"), Decimal(10).toVariant()},
                        {QStringLiteral("CkNPrice"), Decimal(10).toVariant()}, {QStringLiteral("Price"), Decimal().toVariant()},
                        {QStringLiteral("Amount"), Decimal().toVariant()}};
        line.setNumber(QString::fromLatin1(c.field), dec(c.typed));
        stock::CalcAdjustLine(line, QString::fromLatin1(c.field));
        EXPECT_EQ(line.number(QStringLiteral("CkNPrice")), dec(c.newCost));
        EXPECT_EQ(line.number(QStringLiteral("Price")), dec(c.change));
        EXPECT_EQ(line.number(QStringLiteral("Amount")), dec(c.amount));
    }
}

// A goods held in three stores takes the new cost in each, each row's value
// its own quantity times the new cost, and in the goods master; a goods
// without stock changes only in the master. The un-audit gives back the cost
// in force at the audit, even when it moved after the goods was put on the
// line.
TEST_F(StockCost, AdjustmentAcrossStoresAndBack)
{
    conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES "
                               "('G1', 'K2', 4, 2, 8), ('G1', 'K3', 1, 2, 2)"));
    const QString no = newAdjustment({{"G1", "3"}, {"G3", "1.5"}});
    EXPECT_EQ(lineValue("CKAdjustPcDetail", no, 1, "Quantity"), Decimal(15));
    EXPECT_EQ(lineValue("CKAdjustPcDetail", no, 1, "Amount"), Decimal(15));
    // A purchase moves the cost before the audit.
    conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 2.5 WHERE GoodsNo = 'G1'"));
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET CostPrice = 2.5, Amount = Quantity * 2.5 WHERE GoodsNo = 'G1'"));
    const StockBook before = book();

    const BillDescriptor &d = stock::ckAdjPriceDescriptor();
    ASSERT_TRUE(life(d).audit(no).ok());
    EXPECT_EQ(book(), startWith({{"G1@K1", "10/30/0"}, {"G1@K2", "4/12/0"}, {"G1@K3", "1/3/0"}}));
    EXPECT_EQ(cost("G1"), Decimal(3));
    EXPECT_EQ(cost("G3"), dec("1.5"));
    EXPECT_EQ(count("CKCurrStore", "GoodsNo = 'G3'"), 0);
    EXPECT_EQ(lineValue("CKAdjustPcDetail", no, 1, "CkOPrice"), dec("2.5"));

    ASSERT_TRUE(life(d).unAudit(no).ok());
    EXPECT_EQ(book(), before);
    EXPECT_EQ(cost("G1"), dec("2.5"));
    EXPECT_EQ(cost("G3"), Decimal(0));
    EXPECT_FALSE(life(d).unAudit(no).ok());
}

// Under every costing method the issues after an adjustment take the
// adjusted cost: the layers of first in first out and last in first out are
// re-priced with the stock rows, so no stock value leaves the books; the
// un-audit puts the recorded cost back on both.
TEST_F(StockCost, IssuesAfterAnAdjustmentTakeTheAdjustedCost)
{
    const BillDescriptor &issue = stock::ckOtherInOutDescriptor();
    const QVariantMap out{{"StoreNo", "K1"}, {"InOutFlag", 1}, {"InOutTypeNo", 2}};
    for (int method = 0; method <= 3; ++method) {
        SCOPED_TRACE(method);
        resetStock();
        conn().exec(QStringLiteral("DELETE FROM CKGoodsCost"));
        SetStorageCountType(method);
        // A first issue: the layered methods now keep the stock as a layer at 2.
        ASSERT_TRUE(life(issue).audit(newStockBill(issue, out, {{"G1", "1", "2"}})).ok());
        const QString no = newAdjustment({{"G1", "3.6"}});
        const BillDescriptor &d = stock::ckAdjPriceDescriptor();
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(book(), startWith({{"G1@K1", "9/32.4/0"}}));

        ASSERT_TRUE(life(issue).audit(newStockBill(issue, out, {{"G1", "2", "3.6"}})).ok());
        EXPECT_EQ(cost("G1"), dec("3.6"));
        EXPECT_EQ(book(), startWith({{"G1@K1", "7/25.2/0"}}));

        ASSERT_TRUE(life(d).unAudit(no).ok());
        ASSERT_TRUE(life(issue).audit(newStockBill(issue, out, {{"G1", "1", "2"}})).ok());
        EXPECT_EQ(cost("G1"), Decimal(2));
        EXPECT_EQ(book(), startWith({{"G1@K1", "6/12/0"}}));
    }
    SetStorageCountType(0);
}

// Costs from the audited purchase history: 10 for 50 and 10 for 70 cost 6
// in every store, the stock's value and every sale line and bill follow; a
// receipt returned in full costs 0; unaudited receipts count for nothing;
// a goods never bought keeps its cost.
TEST_F(StockCost, RecalculationFromThePurchaseHistory)
{
    conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES "
                               "('G1', 'K2', 4, 2, 8), ('G3', 'K1', 2, 4, 8)"));
    conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 4 WHERE GoodsNo = 'G3'"));
    purchaseLine("R1", 1, "G1", "10", "50");
    purchaseLine("R2", 1, "G1", "10", "70");
    purchaseLine("R3", 1, "G1", "10", "500", 0); // never audited
    purchaseLine("R1", 1, "G2", "10", "30");
    purchaseLine("B1", 2, "G2", "10", "30");
    conn().exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, CKAmount) VALUES ('X1', 0), ('X2', 0)"));
    conn().exec(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES "
                               "('X1', 1, 'G1', 2, 1, 2), ('X1', 2, 'G3', 1, 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES "
                               "('T1', 1, 'G1', 3, 1, 3)"));
    std::vector<int> steps;
    stock::RecalculateCosts(conn(), [&steps](int s) { steps.push_back(s); });
    EXPECT_EQ(steps, (std::vector<int>{10, 10, 10, 10, 10, 10, 20, 20}));

    EXPECT_EQ(book(), (StockBook{{"G1@K1", "10/60/0"}, {"G1@K2", "4/24/0"}, {"G2@K1", "5/0/0"}, {"G3@K1", "2/8/0"}}));
    EXPECT_EQ(cost("G1"), Decimal(6));
    EXPECT_EQ(cost("G2"), Decimal(0));
    EXPECT_EQ(cost("G3"), Decimal(4));
    EXPECT_EQ(lineValue("CKXSCheckDetail", "X1", 1, "CKAmount"), Decimal(12));
    EXPECT_EQ(lineValue("CKXSCheckDetail", "X1", 2, "CKAmount"), Decimal(4));
    EXPECT_EQ(amount("CKXSCheck", "X1", "CKAmount"), Decimal(16));
    EXPECT_TRUE(field("CKXSCheck", "X2", "CKAmount").isNull());
    EXPECT_EQ(lineValue("QTSaleOrderDetail", "T1", 1, "CKAmount"), Decimal(18));
}

} // namespace
