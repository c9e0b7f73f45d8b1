/*
 * Posts stock movements to a test database and checks stock, goods cost and stock value under the
 * costing methods 0 to 3. A valued movement takes two calls: P_UpdateCostPrice first, while the
 * stock is still the old one, then P_InOutCurrStock, which changes it; a movement without a price
 * takes only the second. SetStorageCountType holds until it is called again, so the fixture puts
 * it back to 0. Further tests compare batch posting with the single calls and follow the progress
 * of orders.
 */
#include "database/procedures/StockProcedures.h"
#include "platform/core/Error.h"

#include <QSqlQuery>
#include "tests/common/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class StockProcedures : public test::PostingDb
{
protected:
    // Several tests call this again between cases to start from fresh books. What a case needs has
    // to be set after the call, above all the costing method, which goes back to 0 here.
    void SetUp() override
    {
        PostingDb::SetUp();
        SetStorageCountType(0);
        addStore(QStringLiteral("S1"));
        addStore(QStringLiteral("S2"));
        addGoods(QStringLiteral("G1"));
    }
    void TearDown() override { SetStorageCountType(0); }
};

struct MoveCase
{
    const char *name;
    const char *before; // stock row before; nullptr: no row
    const char *quantity;
    // 0 adds the quantity and 1 takes it off. The sign of the quantity works on top of this, so a
    // negative receipt lowers the stock and a negative issue raises it.
    int inOutFlag;
    // 1 refuses a movement that would take the stock below zero, 0 lets it through.
    int negInFlag;
    int returnMsg;
    const char *returnQty;
    const char *after; // nullptr: still no row
};

TEST_F(StockProcedures, StockMovesByTheResultingStockWhateverTheDirection)
{
    // A refusal depends on which way the stock moves as well as on the result: -4 + 2 = -2 is
    // accepted under negInFlag 1 because it raises the stock, while 5 - 6 = -1 is refused. A
    // refused movement reports the stock as it was.
    const MoveCase cases[] = {
        {"first receipt creates the row", nullptr, "5", 0, 1, 0, "5", "5"},
        {"issue within stock", "5", "3", 1, 1, 0, "2", "2"},
        {"issue to exactly zero", "3", "3", 1, 1, 0, "0", "0"},
        {"issue beyond stock refused", "3", "5", 1, 1, 1, "3", "3"},
        {"issue beyond stock allowed", "3", "5", 1, 0, 0, "-2", "-2"},
        {"red receipt (negative in) beyond stock refused", "5", "-6", 0, 1, 1, "5", "5"},
        {"red issue (negative out) puts back", "2", "-4", 1, 1, 0, "6", "6"},
        {"issue without a row refused, no row made", nullptr, "1", 1, 1, 1, "0", nullptr},
        {"receipt into negative stock posts", "-4", "2", 0, 1, 0, "-2", "-2"},
        {"fractional quantities stay exact", "0.3", "0.1", 1, 1, 0, "0.2", "0.2"},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM CKCurrStore"));
        if (c.before)
            setStock(QStringLiteral("G1"), QStringLiteral("S1"), c.before);
        const InOutCurrStockResult r = P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"),
                                                        dec(c.quantity), c.negInFlag, c.inOutFlag);
        EXPECT_EQ(r.ReturnMsg, c.returnMsg);
        EXPECT_EQ(r.ReturnQty, dec(c.returnQty));
        // An invalid value means that there is no row, which is kept apart from a row holding 0.
        const QVariant row = stockRow(QStringLiteral("G1"), QStringLiteral("S1"));
        if (c.after)
            EXPECT_EQ(row.toString(), dec(c.after).toString());
        else
            EXPECT_FALSE(row.isValid());
    }
    // Stock built up from fractions leaves exactly what was moved: 0.7 + 0.1
    // issued as 0.8 leaves zero, not a hair below it (which would refuse).
    exec(QStringLiteral("DELETE FROM CKCurrStore"));
    for (const char *in : {"0.7", "0.1"})
        P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), dec(in), 1, 0);
    const InOutCurrStockResult all = P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), dec("0.8"), 1, 1);
    EXPECT_EQ(all.ReturnMsg, 0);
    EXPECT_EQ(stock(QStringLiteral("G1"), QStringLiteral("S1")), Decimal());
}

TEST_F(StockProcedures, StockRowsCarryTheGoodsCostAndTheirValue)
{
    exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 2.5 WHERE GoodsNo = 'G1'"));
    // No cost update goes with these calls, so the cost stays 2.5 and Amount has to follow the
    // quantity: 4 * 2.5 = 10, then 3 * 2.5 = 7.5.
    P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S2"), 4, 1, 0);
    EXPECT_EQ(column(QStringLiteral("CKCurrStore"), QStringLiteral("Amount"), QStringLiteral("StoreNo"),
                     QStringLiteral("S2")),
              dec("10"));
    P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S2"), 1, 1, 1);
    EXPECT_EQ(column(QStringLiteral("CKCurrStore"), QStringLiteral("Amount"), QStringLiteral("StoreNo"),
                     QStringLiteral("S2")),
              dec("7.5"));
}

TEST_F(StockProcedures, MovementsJoinTheCallersTransaction)
{
    // The caller's rollback must undo both calls. If either committed on its own, the new stock
    // row or the cost of 4 would remain.
    conn().begin();
    P_UpdateCostPrice(conn(), QStringLiteral("G1"), 10, 4, 0);
    P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 10, 1, 0);
    conn().rollback();
    EXPECT_FALSE(stockRow(QStringLiteral("G1"), QStringLiteral("S1")).isValid());
    EXPECT_EQ(cost(QStringLiteral("G1")), Decimal());
}

TEST_F(StockProcedures, APostingLeavesNoStatementThatHoldsBackTheNextWrite)
{
    // Another user's session on the same books.
    Connection other;
    ASSERT_TRUE(other.open(db().params())) << other.lastError().toStdString();
    for (int method = 0; method <= 3; ++method) {
        SCOPED_TRACE(method);
        SetUp();
        SetStorageCountType(method);
        P_UpdateCostPrice(conn(), QStringLiteral("G1"), 10, 4, 0);
        P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 10, 1, 0);
        P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 3, 1, 1);
        // Changes the same goods from the second session between two postings. A read that the
        // first session had left unfinished could hold a lock or keep it on an old view of the
        // data, and this write or the next would fail.
        other.exec(QStringLiteral("UPDATE JBGoods SET GoodsName = 'x' WHERE GoodsNo = 'G1'"));
        EXPECT_NO_THROW({
            Transaction tx(conn());
            P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 2, 1, 1);
            tx.commit();
        });
        EXPECT_EQ(stock(QStringLiteral("G1"), QStringLiteral("S1")), dec("5"));
    }
}

TEST_F(StockProcedures, FlagsOutsideTheirRangeAreRefused)
{
    // The last argument is the one out of range in each call. For orders 0 to 3 are valid, so 4 is
    // the first value beyond them.
    EXPECT_THROW(P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 1, 1, 2), Error);
    EXPECT_THROW(P_UpdateCostPrice(conn(), QStringLiteral("G1"), 1, 1, 3), Error);
    EXPECT_THROW(P_UpdateJXOrderFinishi(conn(), QStringLiteral("X"), 1, 1, 0, 4), Error);
}

// One fixed sequence of receipts, returns and issues, valued under each of
// the four costing methods. Receipts and the purchase return are valued
// movements (P_UpdateCostPrice first); issues and the sales return are not.
struct Step
{
    const char *what;
    int inOutFlag;
    const char *quantity;
    const char *price; // nullptr: a movement without a price
};

// The steps build on each other, so adding or moving one changes the expected figures after it in
// kStockAfter and in the method tables.
const Step kSequence[] = {
    {"receipt 10 at 4", 0, "10", "4"},
    {"receipt 10 at 6", 0, "10", "6"},
    {"issue 5", 1, "5", nullptr},
    {"purchase return 5 at 6", 1, "5", "6"},
    {"issue 8", 1, "8", nullptr},
    {"sales return 3", 0, "3", nullptr},
    {"receipt 4 at 5", 0, "4", "5"},
};
// One figure per step of kSequence, by index: the issue of 5 and the return of 5 take 20 to 10,
// the issue of 8 leaves 2, and 2 + 3 + 4 = 9.
const char *const kStockAfter[] = {"10", "20", "15", "10", "2", "5", "9"};

struct MethodCase
{
    int method;
    // One entry per step of kSequence, rounded to four decimals: 42.5 / 9 is written 4.7222.
    const char *costAfter[7];
    // The stock value after each step when it is not the stock times the
    // cost (the layered methods: the sum of the layers).
    const char *valueAfter[7];
};

TEST_F(StockProcedures, FourCostingMethodsOnOneSequence)
{
    // Empty braces leave valueAfter null, and the test then expects stock times cost. Under method
    // 1 the issue of 5 leaves 5 at 4 and 10 at 6, worth 80, and 80 / 15 = 5.3333; at the end 5 at
    // 6 and 4 at 5 give 50 / 9 = 5.5556. Under method 2 the same issue leaves 10 at 4 and 5 at 6,
    // so 70 / 15 = 4.6667.
    const MethodCase methods[] = {
        // moving average: (0+40)/10, (40+60)/20, -, (75-30)/10, -, -, (22.5+20)/9
        {0, {"4", "5", "5", "4.5", "4.5", "4.5", "4.7222"}, {}},
        // first in first out: the layers' value over the stock; the issue of
        // 5 takes the 4-layer's half, the return leaves the price-6 layer,
        // the issue of 8 empties the 4-layer and takes 3 of the 6-layer, the
        // sales return gives those 3 back
        {1, {"4", "5", "5.3333", "5", "6", "6", "5.5556"}, {"40", "100", "80", "50", "12", "30", "50"}},
        // last in first out: the issue of 5 takes from the 6-layer, the
        // return empties it, the issue of 8 and the sales return use the
        // 4-layer
        {2, {"4", "5", "4.6667", "4", "4", "4", "4.4444"}, {"40", "100", "70", "40", "8", "20", "40"}},
        // last purchase price: returns and issues leave it
        {3, {"4", "6", "6", "6", "6", "6", "5"}, {}},
    };
    for (const MethodCase &m : methods) {
        SCOPED_TRACE(m.method);
        SetUp();
        SetStorageCountType(m.method);
        for (int i = 0; i < 7; ++i) {
            const Step &s = kSequence[i];
            SCOPED_TRACE(s.what);
            conn().begin();
            // The cost comes first because the average weighs the stock from before the movement.
            // For the second receipt that is (10 * 4 + 10 * 6) / 20 = 5; with the 10 already
            // posted it would be (20 * 4 + 60) / 30 = 4.6667.
            if (s.price)
                P_UpdateCostPrice(conn(), QStringLiteral("G1"), dec(s.quantity), dec(s.price), s.inOutFlag);
            const InOutCurrStockResult r = P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"),
                                                            dec(s.quantity), 1, s.inOutFlag);
            conn().commit();
            EXPECT_EQ(r.ReturnMsg, 0);
            EXPECT_EQ(stock(QStringLiteral("G1"), QStringLiteral("S1")), dec(kStockAfter[i]));
            EXPECT_EQ(cost(QStringLiteral("G1")), dec(m.costAfter[i]));
            // The stock row is valued at the goods' cost, or at its layers.
            EXPECT_EQ(column(QStringLiteral("CKCurrStore"), QStringLiteral("Amount"), QStringLiteral("GoodsNo"),
                             QStringLiteral("G1")),
                      m.valueAfter[i] ? dec(m.valueAfter[i]) : dec(kStockAfter[i]) * dec(m.costAfter[i]));
        }
    }
}

TEST_F(StockProcedures, LayersHoldTheStockTheyValue)
{
    SetStorageCountType(1);
    for (const Step &s : kSequence) {
        if (s.price)
            P_UpdateCostPrice(conn(), QStringLiteral("G1"), dec(s.quantity), dec(s.price), s.inOutFlag);
        P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), dec(s.quantity), 1, s.inOutFlag);
    }
    // 5 at 6 and 4 at 5 remain: the stock of 9, worth 50.
    QSqlQuery q = conn().exec(QStringLiteral("SELECT Quantity, Price FROM CKCostLayer WHERE GoodsNo = 'G1' "
                                             "AND Quantity <> 0 ORDER BY LayerNo"));
    QStringList layers;
    while (q.next())
        layers << decOf(q.value(0)).toString() + QLatin1Char('@') + decOf(q.value(1)).toString();
    EXPECT_EQ(layers, (QStringList{QStringLiteral("5@6"), QStringLiteral("4@5")}));
}

TEST_F(StockProcedures, StockThatPredatesTheLayersBecomesAnOpeningLayer)
{
    SetStorageCountType(1);
    exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 3 WHERE GoodsNo = 'G1'"));
    // Writes the stock row directly, so 4 pieces exist without a layer. The next receipt has to
    // turn them into one at the present cost: (4 * 3 + 2 * 7) / 6 = 4.3333.
    setStock(QStringLiteral("G1"), QStringLiteral("S1"), "4");
    P_UpdateCostPrice(conn(), QStringLiteral("G1"), 2, 7, 0);
    P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 2, 1, 0);
    // 4 at 3 and 2 at 7.
    EXPECT_EQ(cost(QStringLiteral("G1")), dec("4.3333"));
    // First in, first out uses up the whole opening layer, which leaves 2 at 7 and so a cost of 7.
    P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), 4, 1, 1);
    EXPECT_EQ(cost(QStringLiteral("G1")), dec("7"));
}

TEST_F(StockProcedures, MovingAverageNeverDividesByNoStock)
{
    struct Case
    {
        const char *name;
        const char *stockBefore;
        const char *costBefore;
        const char *qty;
        int inOutFlag;
        const char *price;
        const char *costAfter;
    };
    // In the second case the formula would give (-4 * 3 + 10 * 4) / 6 = 4.6667, but stock at or
    // below zero is not averaged in, so the receipt's price counts alone. A movement that leaves
    // zero or less keeps the old cost, which avoids the division. The last case comes to (10 * 1 -
    // 5 * 3) / 5 = -1, and the cost is held at 0.
    const Case cases[] = {
        {"receipt on empty stock takes its price", "0", "3", "10", 0, "4", "4"},
        {"receipt on negative stock takes its price", "-4", "3", "10", 0, "4", "4"},
        {"receipt that leaves stock at zero keeps the cost", "-4", "3", "4", 0, "9", "3"},
        {"return of all stock keeps the cost", "5", "3", "5", 1, "6", "3"},
        {"return beyond stock keeps the cost", "5", "3", "8", 1, "6", "3"},
        {"red receipt beyond stock keeps the cost", "5", "3", "-8", 0, "6", "3"},
        {"return above the average stops at zero", "10", "1", "5", 1, "3", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        exec(QStringLiteral("UPDATE JBGoods SET CostPrice = :c WHERE GoodsNo = 'G1'"), {{"c", dec(c.costBefore).toVariant()}});
        setStock(QStringLiteral("G1"), QStringLiteral("S1"), c.stockBefore);
        // Only the cost is checked, so the stock movement that would follow is left out.
        P_UpdateCostPrice(conn(), QStringLiteral("G1"), dec(c.qty), dec(c.price), c.inOutFlag);
        EXPECT_EQ(cost(QStringLiteral("G1")), dec(c.costAfter));
    }
}

TEST_F(StockProcedures, ReversingTheLastValuedMovementGivesTheCostBackExactly)
{
    // 1 at 1, then 2 at 2: (1 + 4) / 3 = 1.6667; the formula alone would
    // give back 1.0001, and after a receipt on empty stock it would keep 4.
    struct Case
    {
        const char *name;
        int method;
        const char *stockBefore;
        const char *costBefore;
        const char *qty;
        const char *price;
        const char *costBetween;
        bool redCopy; // reversed by a negative receipt rather than an issue
    };
    // The 1.0001 is (3 * 1.6667 - 2 * 2) / 1: the rounding error of the average, multiplied by the
    // stock of 3. In the case from empty stock the reversal leaves zero, where the usual rule
    // would keep the present 4 instead of the earlier 3.
    const Case cases[] = {
        {"average, un-audit", 0, "1", "1", "2", "2", "1.6667", false},
        {"average, red copy", 0, "1", "1", "2", "2", "1.6667", true},
        {"average from empty stock", 0, "0", "3", "10", "4", "4", false},
        {"last purchase price", 3, "5", "3", "2", "8", "8", false},
        {"first in first out", 1, "0", "3", "2", "8", "8", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetStorageCountType(c.method);
        exec(QStringLiteral("UPDATE JBGoods SET CostPrice = :c WHERE GoodsNo = 'G1'"), {{"c", dec(c.costBefore).toVariant()}});
        if (!dec(c.stockBefore).isZero())
            setStock(QStringLiteral("G1"), QStringLiteral("S1"), c.stockBefore);
        P_UpdateCostPrice(conn(), QStringLiteral("G1"), dec(c.qty), dec(c.price), 0);
        P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), dec(c.qty), 0, 0);
        EXPECT_EQ(cost(QStringLiteral("G1")), dec(c.costBetween));
        // Both ways lower the stock by the same quantity: the red copy as a negative receipt with
        // flag 0, the un-audit as an issue with flag 1. The price is the receipt's own, so the
        // call mirrors it.
        const Decimal back = c.redCopy ? -dec(c.qty) : dec(c.qty);
        const int flag = c.redCopy ? 0 : 1;
        P_UpdateCostPrice(conn(), QStringLiteral("G1"), back, dec(c.price), flag);
        P_InOutCurrStock(conn(), QStringLiteral("G1"), QStringLiteral("S1"), back, 0, flag);
        EXPECT_EQ(cost(QStringLiteral("G1")), dec(c.costBefore));
        EXPECT_EQ(stock(QStringLiteral("G1"), QStringLiteral("S1")), dec(c.stockBefore));
    }
}

TEST_F(StockProcedures, BatchPostingEqualsOneCallPerLine)
{
    auto move = [](const char *goods, int flag, const char *qty, const char *price) {
        StockMovement m;
        m.goodsNo = QString::fromLatin1(goods);
        m.storeNo = QStringLiteral("S1");
        m.quantity = dec(qty);
        m.inOutFlag = flag;
        if (price)
            m.price = dec(price);
        return m;
    };
    // One goods on several lines, a goods new to the store, a return that
    // reverses nothing exactly and one that does; G1 also has stock in S2
    // (its cost follows there too). Then more goods than one statement
    // handles, every third also stocked in S2, two of them on a second line.
    QList<StockMovement> moves{move("G1", 0, "10", "4"), move("G1", 0, "5", "7"), move("G1", 1, "3", nullptr),
                               move("G2", 0, "2", "5"), move("G1", 1, "4", "6"), move("G2", 1, "2", "5")};
    // The numbers are padded to three digits, 7 giving H007, so they sort by number in the
    // snapshot. They are byte arrays because move takes plain char pointers.
    QList<QByteArray> many;
    for (int i = 1; i <= 130; ++i)
        many << QStringLiteral("H%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
    const QList<QByteArray> prices{"1", "2.5", "3.3333", "0.01"};
    for (int i = 0; i < many.size(); ++i)
        moves << move(many.at(i).constData(), 0, "3", prices.at(i % prices.size()).constData());
    // H007 gets a second receipt and also has stock in S2, its index 6 being divisible by 3; H101
    // gets a return and has none there.
    moves << move("H007", 0, "1", "9") << move("H101", 1, "1", "2");
    // Builds the same starting books for both runs; otherwise the batch would begin with the stock
    // and cost that the single calls left.
    auto prepare = [&](int method) {
        SetUp();
        addGoods(QStringLiteral("G2"), "1.5");
        SetStorageCountType(method);
        setStock(QStringLiteral("G1"), QStringLiteral("S1"), "1");
        setStock(QStringLiteral("G1"), QStringLiteral("S2"), "2");
        exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 2 WHERE GoodsNo = 'G1'"));
        for (int i = 0; i < many.size(); ++i) {
            const QString goods = QString::fromLatin1(many.at(i));
            addGoods(goods, "1");
            if (i % 3 == 0)
                setStock(goods, QStringLiteral("S2"), "1");
        }
    };
    // The left joins keep goods without a stock or cost row in the list, and a missing value shows
    // as a dash, so it differs from 0. The fixed order lets two snapshots be compared line by
    // line.
    auto snapshot = [&] {
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral(
            "SELECT g.GoodsNo, g.CostPrice, s.StoreNo, s.Quantity, s.Amount, s.CostPrice, c.LastQty, c.CostBefore, "
            "c.CostAfter FROM JBGoods g LEFT JOIN CKCurrStore s ON s.GoodsNo = g.GoodsNo "
            "LEFT JOIN CKGoodsCost c ON c.GoodsNo = g.GoodsNo ORDER BY g.GoodsNo, s.StoreNo"));
        while (q.next()) {
            QStringList row{q.value(0).toString(), q.value(2).toString()};
            for (int i : {1, 3, 4, 5, 6, 7, 8})
                row << (q.value(i).isNull() ? QStringLiteral("-") : decOf(q.value(i)).toString());
            out << row.join(QLatin1Char('|'));
        }
        return out;
    };
    for (int method : {0, 3, 1}) {
        SCOPED_TRACE(method);
        prepare(method);
        for (const StockMovement &m : moves) {
            if (m.price)
                P_UpdateCostPrice(conn(), m.goodsNo, m.quantity, *m.price, m.inOutFlag);
            P_InOutCurrStock(conn(), m.goodsNo, m.storeNo, m.quantity, 1, m.inOutFlag);
        }
        const QStringList oneByOne = snapshot();

        prepare(method);
        const StockPostingResult r = PostStockMovements(conn(), moves, 1);
        // -1 means that no line was refused; otherwise refused is the index of the line, counted
        // from 0.
        EXPECT_EQ(r.refused, -1);
        EXPECT_EQ(snapshot(), oneByOne);
    }

    // A refusal names the line and its stock; the caller rolls back.
    SetUp();
    SetStorageCountType(0);
    setStock(QStringLiteral("G1"), QStringLiteral("S1"), "2");
    conn().begin();
    const StockPostingResult r = PostStockMovements(
        conn(), {move("G1", 0, "1", "9"), move("G1", 1, "2", nullptr), move("G1", 1, "2", nullptr)}, 1);
    conn().rollback();
    // The stock runs 2, 3, 1, and the third line would make it -1, so index 2 is refused. The
    // reported 1 includes the earlier lines of the batch, which the rollback then takes away
    // again.
    EXPECT_EQ(r.refused, 2);
    EXPECT_EQ(r.stock, dec("1"));
    EXPECT_EQ(stock(QStringLiteral("G1"), QStringLiteral("S1")), dec("2"));
    EXPECT_EQ(cost(QStringLiteral("G1")), Decimal());
}

TEST_F(StockProcedures, OrderFulfilmentKeepsProgressAndFinishFlag)
{
    // The value of jxFlag picks the order table and with it the progress column, InStoreQty for 0
    // and 1, OutStoreQty for 2 and 3.
    struct Case
    {
        int jxFlag;
        const char *master;
        const char *column;
    };
    const Case cases[] = {{0, "JHOrder", "InStoreQty"},
                          {1, "JHReOrder", "InStoreQty"},
                          {2, "XSOrder", "OutStoreQty"},
                          {3, "XSReOrder", "OutStoreQty"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.master);
        const QString master = QString::fromLatin1(c.master);
        const QString detail = master + QStringLiteral("Detail");
        const QString col = QString::fromLatin1(c.column);
        exec(QStringLiteral("INSERT INTO %1 (OrderNo, FinishFlag) VALUES ('O1', 0)").arg(master));
        exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('O1', 1, 'G1', 10), "
                            "('O1', 2, 'G1', 4)")
                 .arg(detail));
        auto progress = [&](int serial) {
            return decOf(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = 'O1' AND SerialNo = :s").arg(col, detail),
                                {{"s", serial}}));
        };
        auto finished = [&] {
            return scalar(QStringLiteral("SELECT FinishFlag FROM %1 WHERE OrderNo = 'O1'").arg(master)).toInt();
        };
        P_UpdateJXOrderFinishi(conn(), QStringLiteral("O1"), 1, 6, 0, c.jxFlag);
        EXPECT_EQ(progress(1), dec("6"));
        EXPECT_EQ(finished(), 0);
        P_UpdateJXOrderFinishi(conn(), QStringLiteral("O1"), 1, 4, 0, c.jxFlag);
        P_UpdateJXOrderFinishi(conn(), QStringLiteral("O1"), 2, 4, 0, c.jxFlag);
        EXPECT_EQ(finished(), 1);
        P_UpdateJXOrderFinishi(conn(), QStringLiteral("O1"), 2, dec("1.5"), 1, c.jxFlag);
        EXPECT_EQ(progress(2), dec("2.5"));
        EXPECT_EQ(finished(), 0);
        // No order: nothing.
        P_UpdateJXOrderFinishi(conn(), QString(), 1, 100, 0, c.jxFlag);
        EXPECT_EQ(progress(1), dec("10"));
    }
    // A red order's negated lines are fulfilled by negative quantities.
    exec(QStringLiteral("INSERT INTO JHOrder (OrderNo) VALUES ('R1')"));
    exec(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('R1', 1, 'G1', -3)"));
    // The progress of -3 reaches the ordered -3, so the order counts as finished although both are
    // below zero.
    P_UpdateJXOrderFinishi(conn(), QStringLiteral("R1"), 1, -3, 0, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FinishFlag FROM JHOrder WHERE OrderNo = 'R1'")).toInt(), 1);
}

TEST_F(StockProcedures, ManufacturingProgressAddsAndTakesBack)
{
    // TakeQuantity is not set here, and the calls below must still count from zero: 3 - 1 = 2. The
    // UsedQty of 1 is the part that can no longer be taken back.
    exec(QStringLiteral("INSERT INTO SCManuOrder (OrderNo, CheckFlag, InAllFlag) VALUES ('M1', 1, 0)"));
    exec(QStringLiteral("INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, UsedQty) VALUES ('M1', 1, 'G1', 5, 1)"));
    auto taken = [&] {
        return column(QStringLiteral("SCManuOrderDetail"), QStringLiteral("TakeQuantity"), QStringLiteral("OrderNo"),
                      QStringLiteral("M1"));
    };
    EXPECT_TRUE(P_UpdateManuFinishi(conn(), QStringLiteral("M1"), 1, 3, 0));
    EXPECT_TRUE(P_UpdateManuFinishi(conn(), QStringLiteral("M1"), 1, 1, 1));
    // An empty order number counts as success and changes nothing, as the 2 checked below shows.
    EXPECT_TRUE(P_UpdateManuFinishi(conn(), QString(), 1, 9, 0));
    EXPECT_EQ(taken(), dec("2"));
    // Taking back more than is out and not consumed (2 - 1) changes nothing,
    // and neither does any change on a missing line or a finished or
    // unaudited order.
    EXPECT_FALSE(P_UpdateManuFinishi(conn(), QStringLiteral("M1"), 1, 2, 1));
    EXPECT_FALSE(P_UpdateManuFinishi(conn(), QStringLiteral("M1"), 2, 1, 0));
    EXPECT_TRUE(P_UpdateManuFinishi(conn(), QStringLiteral("M1"), 1, 1, 1));
    EXPECT_EQ(taken(), dec("1"));
    // The second state sets InAllFlag back to 0, so that the missing audit alone is the reason for
    // the refusal.
    for (const char *state : {"InAllFlag = 1", "CheckFlag = 0, InAllFlag = 0"}) {
        exec(QStringLiteral("UPDATE SCManuOrder SET %1 WHERE OrderNo = 'M1'").arg(QString::fromLatin1(state)));
        EXPECT_FALSE(P_UpdateManuFinishi(conn(), QStringLiteral("M1"), 1, 1, 0)) << state;
    }
    EXPECT_EQ(taken(), dec("1"));
}

} // namespace
