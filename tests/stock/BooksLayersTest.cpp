/*
 * Checks that the stock rows and the cost layers behind them carry the same value while production
 * bills are audited, un-audited and copied in red. startLayers chooses a counting method and
 * audits two opening bills; the tests then issue materials, return some, finish the order and
 * stock the product in, comparing each amount with figures worked out by hand and calling
 * expectBooksAgree along the way. The counting method outlives a test, so TearDown has to put it
 * back. The last test uses another fixture and checks how the total use of a component is rounded.
 */
#include "tests/bills/LedgerChecks.h"
#include "tests/stock/PlanningFixture.h"
#include "tests/stock/ProductionFixture.h"

#include "database/procedures/ProductionProcedures.h"
#include "database/procedures/StockProcedures.h"
#include "stock/bills/CostAdjust.h"
#include "stock/bills/StockBills.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// G1 held in K1 as two layers, 10 at 2 then 10 at 4, and G2 as 10 at 3,
// under first in first out or last in first out; P1 = 2 G1 + 0.5 G2.
class BooksLayers : public ProductionDb
{
protected:
    // The method goes back to 0 in both places it was set, before the base class tears down;
    // otherwise a later test could start with the method of this one.
    void TearDown() override
    {
        SetStorageCountType(0);
        session().intStorageCountType = 0;
        ProductionDb::TearDown();
    }

    // Leaves K1 with 20 G1 worth 60 and 10 G2 worth 30 under the given method. It can be called
    // again within one test, because it first clears the stock, the production bills and the
    // stored costs of the previous round.
    void startLayers(int method)
    {
        resetStock();
        clearProduction();
        conn().exec(QStringLiteral("DELETE FROM CKCurrStore"));
        conn().exec(QStringLiteral("DELETE FROM CKGoodsCost"));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0"));
        // The method is held here and in the session, and both must agree. It is set before the
        // opening bills are audited, so that they are posted under the method being tested.
        SetStorageCountType(method);
        session().intStorageCountType = method;
        // Two bills rather than one with two lines: the first brings G1 at 2 with G2 at 3, the
        // second G1 at 4. Their order decides which G1 layer is the older one.
        for (const QList<StockLine> &lines : {QList<StockLine>{{"G1", "10", "2"}, {"G2", "10", "3"}}, QList<StockLine>{{"G1", "10", "4"}}})
            expectDone(life(stock::initStoreDescriptor()).audit(newStockBill(stock::initStoreDescriptor(), {{"StoreNo", "K1"}}, lines)));
    }

    // "quantity@value" of the goods' layers in K1 that hold stock, oldest first.
    QStringList layersOf(const char *goods)
    {
        QStringList out;
        // Amount is the value of the whole layer, not a unit price, so 10 pieces at 4 read as
        // "10@40". Layers used up to 0 are left out, while a negative one would still show.
        // LayerNo gives the age.
        QSqlQuery q = conn().exec(QStringLiteral("SELECT Quantity, Amount FROM CKCostLayer WHERE GoodsNo = :g AND StoreNo = 'K1' "
                                                 "AND Quantity <> 0 ORDER BY LayerNo"),
                                  {{"g", QString::fromLatin1(goods)}});
        while (q.next())
            out << amountOf(q.value(0)).toString() + QLatin1Char('@') + amountOf(q.value(1)).toString();
        return out;
    }

    void expectBooksAgree()
    {
        // Each entry describes one disagreement, and joining them puts the full list into a single
        // failure message.
        const QStringList wrong = layerMismatches(conn());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    }
};

// The stock row's value is its layers', and an issue is valued at its audit
// from the layers it takes; its un-audit and its red copy put the same layers
// back at the same value.
TEST_F(BooksLayers, AnIssueIsValuedFromTheLayersItTakesAndPutsThemBack)
{
    struct Case
    {
        int method;
        const char *g1Issued;   // 14 G1
        const char *issued;     // with 3.5 G2
        QStringList g1Left;     // layers after the issue
        const char *g1Cost;     // the goods' cost afterwards
    };
    // First in first out takes 10 at 2 and 4 at 4, 20 + 16 = 36, and leaves 6 at 4 = 24. Last in
    // first out takes 10 at 4 and 4 at 2, 40 + 8 = 48, and leaves 6 at 2 = 12. The 3.5 G2 add 10.5
    // in both cases.
    const Case cases[] = {
        {1, "36", "46.5", {"6@24"}, "4"},
        {2, "48", "58.5", {"6@12"}, "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        startLayers(c.method);
        EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec("60"));
        EXPECT_EQ(stockValue(QStringLiteral("G2"), QStringLiteral("K1")), dec("30"));
        // The cost is the average over both layers, 60 / 20, and after the issue it becomes that
        // of the layer left over.
        EXPECT_EQ(cost(QStringLiteral("G1")), dec("3"));

        // The lines carry a price of 3, which would make G1 worth 42. Neither expected figure is
        // 42, so a value taken from the bill's price instead of the layers fails here.
        const QString issue = newMaterial(stock::MaterialMode::Issue, {}, {{"G1", "14", "3"}, {"G2", "3.5", "3"}});
        EXPECT_EQ(lineValue(QStringLiteral("SCTakeMaterialDetail"), issue, 1, QStringLiteral("CKAmount")), dec(c.g1Issued));
        EXPECT_EQ(lineValue(QStringLiteral("SCTakeMaterialDetail"), issue, 2, QStringLiteral("CKAmount")), dec("10.5"));
        EXPECT_EQ(amount(QStringLiteral("SCTakeMaterial"), issue, QStringLiteral("CKAmount")), dec(c.issued));
        EXPECT_EQ(layersOf("G1"), c.g1Left);
        EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec("60") - dec(c.g1Issued));
        EXPECT_EQ(cost(QStringLiteral("G1")), dec(c.g1Cost));
        expectBooksAgree();

        // The un-audit must restore both layers separately. One merged layer of 20 worth 60 would
        // satisfy the stock value and the cost but not the layer list.
        expectDone(life(stock::scTakeMaterialDescriptor()).unAudit(issue));
        EXPECT_EQ(layersOf("G1"), QStringList({"10@20", "10@40"}));
        EXPECT_EQ(stockValue(QStringLiteral("G2"), QStringLiteral("K1")), dec("30"));
        EXPECT_EQ(cost(QStringLiteral("G1")), dec("3"));
        expectBooksAgree();

        // The issue is audited a second time so that its red copy has something to reverse; it
        // takes the same layers again, as they were just restored.
        expectDone(life(stock::scTakeMaterialDescriptor()).audit(issue));
        const BillOutcome red = life(stock::scTakeMaterialDescriptor()).red(issue);
        expectDone(red);
        // The red copy carries the issue's value with the sign turned, and the layers come back as
        // they do after an un-audit.
        EXPECT_EQ(amount(QStringLiteral("SCTakeMaterial"), red.orderNo, QStringLiteral("CKAmount")), -dec(c.issued));
        EXPECT_EQ(layersOf("G1"), QStringList({"10@20", "10@40"}));
        expectBooksAgree();
    }
}

// plan 7 x (2 G1 + 0.5 G2) -> order -> issue all -> return 2 G1 -> finish ->
// in-store: the product takes what its materials were actually worth.
TEST_F(BooksLayers, TheProductTakesTheValueOfTheMaterialsConsumed)
{
    struct Case
    {
        int method;
        const char *issued;   // 14 G1 and 3.5 G2
        const char *returned; // 2 G1
        const char *product;  // 7 P1
        const char *g1Value;  // 8 G1 left
    };
    // The 2 G1 come back at the unit value the issue took last, 4 or 2, so 8 or 4. The product
    // gets issued less returned: 46.5 - 8 = 38.5 and 58.5 - 4 = 54.5. G1 keeps 60 - 36 + 8 = 32 or
    // 60 - 48 + 4 = 16.
    const Case cases[] = {
        {1, "46.5", "8", "38.5", "32"},
        {2, "58.5", "4", "54.5", "16"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        startLayers(c.method);
        const QString order = newManuOrder(nullptr, newPlan("7"));
        // Without lines of its own the issue takes what the order needs: 7 x 2 = 14 G1 and 7 x 0.5
        // = 3.5 G2.
        const QString issue = newMaterial(stock::MaterialMode::Issue, {order});
        EXPECT_EQ(amount(QStringLiteral("SCTakeMaterial"), issue, QStringLiteral("CKAmount")), dec(c.issued));
        // The last list gives the quantities to return by line; just the first line, G1, is named,
        // and G2 stays consumed in full.
        const QString back = newMaterial(stock::MaterialMode::Return, {order}, {}, {"2"});
        EXPECT_EQ(amount(QStringLiteral("SCReturnMaterial"), back, QStringLiteral("CKAmount")), dec(c.returned));
        // This has to come before newInStore, whose audit refuses an order that is not finished.
        ASSERT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
        const QString in = newInStore(order);
        EXPECT_EQ(amount(QStringLiteral("SCInStoreOrder"), in, QStringLiteral("CKAmount")), dec(c.product));
        EXPECT_EQ(stockValue(QStringLiteral("P1"), QStringLiteral("K1")), dec(c.product));
        EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec(c.g1Value));
        expectBooksAgree();

        // Taken back, the product leaves at the value it came in at.
        expectDone(life(stock::scInStoreDescriptor()).unAudit(in));
        EXPECT_EQ(stockValue(QStringLiteral("P1"), QStringLiteral("K1")), dec("0"));
        expectBooksAgree();
        expectDone(life(stock::scInStoreDescriptor()).audit(in));
        EXPECT_EQ(stockValue(QStringLiteral("P1"), QStringLiteral("K1")), dec(c.product));
        // The in-store bill was audited again above, so its red copy starts from a P1 stock worth
        // the full product value and has to bring it to 0.
        const BillOutcome red = life(stock::scInStoreDescriptor()).red(in);
        expectDone(red);
        EXPECT_EQ(stockValue(QStringLiteral("P1"), QStringLiteral("K1")), dec("0"));
        expectBooksAgree();
    }
}

// A finished order's issues and returns can still be taken back while what
// its lines took stays at or above what the finished goods used.
TEST_F(BooksLayers, AFinishedOrdersIssuesAndReturnsCanBeTakenBack)
{
    startLayers(1);
    const QString order = newManuOrder(nullptr, newPlan("4"));
    const QString issue = newMaterial(stock::MaterialMode::Issue, {order});
    const QString back = newMaterial(stock::MaterialMode::Return, {order}, {}, {"1"});
    ASSERT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
    const QString in = newInStore(order);
    // Each entry is "taken/used" for one material line. Four products need 8 G1 and 2 G2; with 1
    // G1 returned, 7 and 2 were taken, and the finished goods used the same.
    EXPECT_EQ(orderProgress(order), QStringList({"7/7", "2/2"}));

    struct Step
    {
        const char *name;
        const BillDescriptor &desc;
        QString no;
        bool unAudit; // else the red copy
        bool done;
        QStringList progress;
    };
    // The steps build on each other and cannot be reordered. Undoing the 8 G1 issue at 7/7 would
    // leave less taken than used, so it is refused. Undoing the return gives 8/7, undoing the
    // in-store bill 8/0, and then nothing used stands in the way of reversing the issue.
    const Step steps[] = {
        {"the issue would leave less taken than used", stock::scTakeMaterialDescriptor(), issue, true, false, {"7/7", "2/2"}},
        {"the return's un-audit takes more", stock::scReturnMaterialDescriptor(), back, true, true, {"8/7", "2/2"}},
        {"the in-store bill's un-audit frees what was used", stock::scInStoreDescriptor(), in, true, true, {"8/0", "2/0"}},
        {"the issue's red copy", stock::scTakeMaterialDescriptor(), issue, false, true, {"0/0", "0/0"}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const BillOutcome o = s.unAudit ? life(s.desc).unAudit(s.no) : life(s.desc).red(s.no);
        EXPECT_EQ(o.ok(), s.done) << o.error.toStdString();
        // Checked for the refused step too: a refusal must leave the progress as it was.
        EXPECT_EQ(orderProgress(order), s.progress);
        expectBooksAgree();
    }
    // With the whole chain taken back, both goods are worth what startLayers gave them.
    EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec("60"));
    EXPECT_EQ(stockValue(QStringLiteral("G2"), QStringLiteral("K1")), dec("30"));
}

// Only a finished order is stocked in.
TEST_F(BooksLayers, TheInStoreAuditRefusesAnUnfinishedOrder)
{
    // The refusal does not depend on layers, so it is tried with method 0 as well as with first in
    // first out.
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        startLayers(method);
        const QString order = newManuOrder(nullptr, newPlan("2"));
        newMaterial(stock::MaterialMode::Issue, {order});
        BillOutcome o;
        // The audit's outcome comes back through the last argument. The bill itself is saved under
        // the returned number although its audit fails, which lets the same bill be audited once
        // the order is finished.
        const QString in = newInStore(order, nullptr, true, &o);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.error, QStringLiteral("生产单[%1]未完工，不能入库！").arg(order));
        EXPECT_EQ(stock(QStringLiteral("P1")), dec("0"));
        // Two products took 4 G1 and 1 G2, and the refused audit must not have counted any of it
        // as used.
        EXPECT_EQ(orderProgress(order), QStringList({"4/0", "1/0"}));
        ASSERT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
        expectDone(life(stock::scInStoreDescriptor()).audit(in));
        EXPECT_EQ(stock(QStringLiteral("P1")), dec("2"));
    }
}

// The recalculation re-prices the open layers, so the next issue goes on
// from the recalculated value.
TEST_F(BooksLayers, TheRecalculationRepricesTheOpenLayers)
{
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        resetStock();
        clearProduction();
        conn().exec(QStringLiteral("DELETE FROM CKCurrStore"));
        conn().exec(QStringLiteral("DELETE FROM CKJHCheck"));
        conn().exec(QStringLiteral("DELETE FROM CKJHCheckDetail"));
        SetStorageCountType(method);
        // Two receipts, 10 at 2 and 10 at 4, make 60 for 20 pieces, so the recalculated cost is 3.
        for (const char *price : {"2", "4"})
            expectDone(life(ckjhOrderDescriptor())
                           .audit(newBill(ckjhOrderDescriptor(), {{"StoreNo", "K1"}, {"InOutTypeNo", 1}},
                                          {TestLine{"G1", "10", QString::fromLatin1(price)}})));
        stock::RecalculateCosts(conn());
        EXPECT_EQ(cost(QStringLiteral("G1")), dec("3"));
        EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec("60"));
        const QString issue = newMaterial(stock::MaterialMode::Issue, {}, {{"G1", "5", "3"}});
        // 5 pieces at the recalculated 3 give 15. Layers still at their receipt prices would give
        // 10 first in first out or 20 last in first out.
        EXPECT_EQ(amount(QStringLiteral("SCTakeMaterial"), issue, QStringLiteral("CKAmount")), dec("15"));
        EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec("45"));
    }
}

// A goods without a cost gets the one its stock rows get, even 0.
TEST_F(BooksLayers, AGoodsWithoutACostTakesTheCostOfItsStock)
{
    for (int method : {0, 1, 3}) {
        SCOPED_TRACE(method);
        startLayers(method);
        // Done after startLayers, which sets the cost of every goods to 0 and would hide a cost
        // that was never written.
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = NULL WHERE GoodsNo = 'G3'"));
        expectDone(life(stock::initStoreDescriptor()).audit(newStockBill(stock::initStoreDescriptor(), {{"StoreNo", "K1"}},
                                                                          {{"G3", "5", "0"}})));
        const QVariant c = conn().scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G3'"));
        // Tested apart from the amount, since the point is that a cost was stored and not merely
        // that it reads as 0.
        EXPECT_FALSE(c.isNull());
        EXPECT_EQ(amountOf(c), dec("0"));
    }
}

// A class of its own because tests of one suite must share one fixture class, and this one needs
// the planning database with its addGoods and addComponent helpers.
class BooksLayersExpand : public PlanningDb
{
};

// The total use of a component is the product of the quantities on its path,
// rounded once.
TEST_F(BooksLayersExpand, TheTotalUseIsRoundedOnce)
{
    for (const char *g : {"P", "A", "B", "C"})
        addGoods(QString::fromLatin1(g));
    addComponent(QStringLiteral("P"), QStringLiteral("A"), "0.25");
    addComponent(QStringLiteral("A"), QStringLiteral("B"), "0.125");
    addComponent(QStringLiteral("B"), QStringLiteral("C"), "10");
    DataSet rows;
    Expand(conn(), QStringLiteral("GP"), QString(), rows);
    QStringList totals;
    for (rows.first(); !rows.eof(); rows.next())
        totals << Decimal::fromVariant(rows.value(QStringLiteral("TotalQty"))).toString();
    // The rows run down the path from P itself. B needs 0.25 x 0.125 = 0.03125, shown as 0.0313; C
    // is 0.03125 x 10 = 0.3125. Multiplying the rounded 0.0313 on would give 0.313.
    EXPECT_EQ(totals, QStringList({"1", "0.25", "0.0313", "0.3125"}));
}

} // namespace
