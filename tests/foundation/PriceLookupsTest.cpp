/*
 * Checks the price, stock and goods-flag lookups against a small database of stores, partners,
 * goods and bills, and the costing method against the session. The fixture adds the master data
 * before each test, and a test then writes the receipts, deliveries or stock it needs through the
 * helpers. Most expectations sit in case tables, where a wrong row is named by its trace. Prices
 * are compared as decimals built from text, so no binary rounding enters.
 */
#include "database/procedures/StockProcedures.h"
#include "foundation/routines/PriceLookups.h"
#include "foundation/session/Session.h"
#include "tests/common/PostingFixture.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Fixture with two stores, two suppliers, two clients and three goods. The receipt and delivery
// helpers both end in bill(), which differs only by master table and partner column.
class PriceLookups : public test::PostingDb
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the add helpers used below are inherited from the
        // same base.
        PostingDb::SetUp();
        addStore(QStringLiteral("S1"));
        addStore(QStringLiteral("S2"));
        addSupplier(QStringLiteral("P1"));
        addSupplier(QStringLiteral("P2"));
        addClient(QStringLiteral("C1"));
        addClient(QStringLiteral("C2"));
        // Cost 5 and the other prices of G1 all differ from one another, so a result tells which
        // field was read.
        addGoods(QStringLiteral("G1"), "5",
                 {{"MaxBPrice", 9}, {"MinSPrice", 3}, {"BRefPrice", 4.5}, {"SRefPrice", 8.5},
                  {"BPriceLevel2", 4.25}, {"SPriceLevel1", 7.75}, {"DiscountFlag", 1}, {"StoreFlag", 1}});
        // G2 has a cost but no reference or level prices, which lets the tests reach the
        // fallbacks.
        addGoods(QStringLiteral("G2"), "2");
        addGoods(QStringLiteral("G3")); // never bought or sold
    }
    void receipt(const char *orderNo, const char *supplier, const char *date, int checked,
                 std::initializer_list<std::pair<const char *, const char *>> lines)
    {
        bill("CKJHCheck", "SupplierNo", orderNo, supplier, date, checked, lines);
    }
    void delivery(const char *orderNo, const char *client, const char *date, int checked,
                  std::initializer_list<std::pair<const char *, const char *>> lines)
    {
        bill("CKXSCheck", "ClientNo", orderNo, client, date, checked, lines);
    }
    // Writes one master row and its detail lines. The detail table is the master's name plus
    // "Detail", so CKJHCheck leads to CKJHCheckDetail. The date is ISO text such as 2026-03-01.
    void bill(const char *master, const char *partner, const char *orderNo, const char *partnerNo, const char *date,
              int checked, std::initializer_list<std::pair<const char *, const char *>> lines)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the literals in receipt() and delivery(). The values are bound.
        exec(QStringLiteral("INSERT INTO %1 (OrderNo, %2, StoreNo, OrderDate, CheckFlag) VALUES (:o, :p, 'S1', :d, :c)")
                 .arg(QString::fromLatin1(master), QString::fromLatin1(partner)),
             {{"o", orderNo}, {"p", partnerNo}, {"d", QDate::fromString(QString::fromLatin1(date), Qt::ISODate)},
              {"c", checked}});
        int serial = 0;
        // Serial numbers start at 1 in the order given, which decides what counts as the first
        // line of a bill. A null price pointer is stored as SQL NULL, unlike the text "0", which
        // is stored as a real zero.
        for (const auto &[goods, price] : lines)
            exec(QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Price) VALUES (:o, :s, :g, 1, :p)")
                     .arg(QString::fromLatin1(master)),
                 {{"o", orderNo}, {"s", ++serial}, {"g", goods},
                  {"p", price ? dec(price).toVariant() : QVariant()}});
    }
};

TEST_F(PriceLookups, PolicyTableOverAuditedAndUnauditedBills)
{
    // Receipts: P1 on the 1st (audited) at 4 and a 0-price line, P1 on the 3rd
    // (unaudited) at 4.5, P2 on the 2nd at 6 and a null price.
    receipt("R01", "P1", "2026-03-01", 1, {{"G1", "4"}, {"G1", "0"}});
    receipt("R02", "P2", "2026-03-02", 1, {{"G1", "6"}, {"G2", nullptr}});
    receipt("R03", "P1", "2026-03-03", 0, {{"G1", "4.5"}});
    // Deliveries: C1 on the 1st at 8, C2 on the 5th (unaudited) at 9.5, C1 on
    // the 4th at 7 and 0.
    delivery("D01", "C1", "2026-03-01", 1, {{"G1", "8"}});
    delivery("D02", "C2", "2026-03-05", 0, {{"G1", "9.5"}});
    delivery("D03", "C1", "2026-03-04", 1, {{"G1", "7"}, {"G1", "0"}});

    struct Case
    {
        // Empty means bills of any partner; otherwise only that supplier's or client's bills
        // count.
        const char *partner;
        const char *goods;
        int policy;
        const char *price;
    };
    // Policies 2 to 4 read receipts. For G1 these are 4 and 0 (R01), 6 (R02) and 4.5 (R03): the
    // latest is 4.5, the highest 6 and the lowest 4. Policies 5 to 7 read deliveries, and 1, 8 and
    // 9 take the cost, MaxBPrice and MinSPrice of the goods. Numbers outside 1 to 9 give 0, as do
    // unknown goods.
    const Case cases[] = {
        {"", "G1", 1, "5"},
        {"", "G1", 2, "4.5"},   // latest receipt of anyone, unaudited counts
        {"P1", "G1", 2, "4.5"},
        {"P2", "G1", 2, "6"},
        {"", "G1", 3, "6"},
        {"P1", "G1", 3, "4.5"},
        {"", "G1", 4, "4"},     // the 0 line does not lower the lowest
        {"P2", "G1", 4, "6"},
        {"", "G1", 5, "9.5"},
        {"C1", "G1", 5, "7"},   // the first line of the latest bill
        {"", "G1", 6, "9.5"},
        {"C1", "G1", 7, "7"},
        {"", "G1", 8, "9"},
        {"", "G1", 9, "3"},
        {"", "G1", 0, "0"},
        {"", "G1", 10, "0"},
        {"", "G2", 2, "0"},     // null price
        {"", "G3", 1, "0"},     // no cost
        {"", "G3", 2, "0"},     // never received
        {"", "G3", 3, "0"},
        {"P1", "G2", 2, "0"},   // not from this supplier
        {"", "NOPE", 1, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.partner) + "/" + c.goods + "/" + std::to_string(c.policy));
        EXPECT_EQ(GetGoodsPrice(conn(), QString::fromLatin1(c.partner), QString::fromLatin1(c.goods), c.policy),
                  dec(c.price));
    }
}

TEST_F(PriceLookups, LastPriceOfOneDayIsTheHighestBillNumber)
{
    // All three bills share one date, so only the number can decide. R08 is inserted last to show
    // that the order of insertion does not count: R10 wins with 3.5.
    receipt("R09", "P1", "2026-03-01", 1, {{"G1", "3"}});
    receipt("R10", "P1", "2026-03-01", 1, {{"G1", "3.5"}});
    receipt("R08", "P1", "2026-03-01", 1, {{"G1", "2"}});
    EXPECT_EQ(GetGoodsPrice(conn(), QStringLiteral("P1"), QStringLiteral("G1"), 2), dec("3.5"));
}

TEST_F(PriceLookups, ProposedLinePriceByPolicy)
{
    receipt("R01", "P1", "2026-03-01", 1, {{"G1", "4"}, {"G2", "1.5"}});
    delivery("D01", "C1", "2026-03-01", 1, {{"G1", "8"}});
    // Only P2 and C2 get a price level. P2 then reads BPriceLevel2 (4.25) and C2 reads
    // SPriceLevel1 (7.75), while P1 serves as the partner on level 0.
    exec(QStringLiteral("UPDATE JBSupplier SET PriceLevel = 2 WHERE SupplierNo = 'P2'"));
    exec(QStringLiteral("UPDATE JBClient SET PriceLevel = 1 WHERE ClientNo = 'C2'"));
    struct Case
    {
        const char *name;
        PriceSide side;
        int policy;
        const char *partner;
        const char *goods;
        const char *price;
    };
    // At level 0 the price falls back step by step: the reference price (G1: 4.5), then the last
    // price with the partner (G2: 1.5), then 0 (G3). The factor cases multiply the cost: 5 * 1.2 =
    // 6 for G1 and 2 * 1.2 = 2.4 for G2.
    const Case cases[] = {
        {"reference price", PriceSide::Purchase, 0, "P1", "G1", "4.5"},
        {"reference price of sale", PriceSide::Sale, 0, "C1", "G1", "8.5"},
        {"last price with the partner", PriceSide::Purchase, 1, "P1", "G1", "4"},
        {"no last price with this partner", PriceSide::Purchase, 1, "P2", "G1", "0"},
        {"level price", PriceSide::Purchase, 2, "P2", "G1", "4.25"},
        {"sale level price", PriceSide::Sale, 2, "C2", "G1", "7.75"},
        {"level 0 falls to the reference", PriceSide::Purchase, 2, "P1", "G1", "4.5"},
        {"level 0, no reference: last price", PriceSide::Purchase, 2, "P1", "G2", "1.5"},
        {"level 0, no reference, never bought", PriceSide::Purchase, 2, "P1", "G3", "0"},
        {"cost times factor", PriceSide::Purchase, 3, "P1", "G1", "6"},
        {"cost times factor of sale", PriceSide::Sale, 7, "C1", "G2", "2.4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decimal factor = c.side == PriceSide::Purchase ? dec("1.2") : dec("1.2");
        EXPECT_EQ(ProposePrice(conn(), c.side, c.policy, factor, QString::fromLatin1(c.partner),
                               QString::fromLatin1(c.goods)),
                  dec(c.price));
    }
}

TEST_F(PriceLookups, StockQuantityForTheFourCombinations)
{
    // An empty store or goods number means all of them. Everything adds up to 3.5 + 2 - 1.25 =
    // 4.25, store S1 to 3.5 - 1.25 = 2.25 and G1 to 3.5 + 2 = 5.5. Negative stock lowers the sum,
    // and a combination without a row counts as zero.
    setStock(QStringLiteral("G1"), QStringLiteral("S1"), "3.5");
    setStock(QStringLiteral("G1"), QStringLiteral("S2"), "2");
    setStock(QStringLiteral("G2"), QStringLiteral("S1"), "-1.25");
    EXPECT_EQ(GetStockQty(conn(), QString(), QString()), dec("4.25"));
    EXPECT_EQ(GetStockQty(conn(), QStringLiteral("S1"), QString()), dec("2.25"));
    EXPECT_EQ(GetStockQty(conn(), QString(), QStringLiteral("G1")), dec("5.5"));
    EXPECT_EQ(GetStockQty(conn(), QStringLiteral("S2"), QStringLiteral("G1")), dec("2"));
    EXPECT_EQ(GetStockQty(conn(), QStringLiteral("S2"), QStringLiteral("G2")), Decimal());
    EXPECT_EQ(GetStockQty(conn(), QStringLiteral("S9"), QString()), Decimal());
}

TEST_F(PriceLookups, GoodsFlagsByKind)
{
    exec(QStringLiteral("UPDATE JBGoods SET StopFlag = 1, CombineFlag = 1, NewFlag = 0 WHERE GoodsNo = 'G2'"));
    // Expected answers for kinds 1 to 5, so kind k is at index k - 1. Kinds 2 and 3 are true for
    // the two flags G1 was added with, 1 and 4 for the two just set on G2.
    const bool g1[] = {false, true, true, false, false};
    const bool g2[] = {true, false, false, true, false};
    for (int kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(GetGoodsFlag(conn(), QStringLiteral("G1"), kind), g1[kind - 1]);
        EXPECT_EQ(GetGoodsFlag(conn(), QStringLiteral("G2"), kind), g2[kind - 1]);
    }
    // An unknown kind and unknown goods both answer false.
    EXPECT_FALSE(GetGoodsFlag(conn(), QStringLiteral("G1"), 6));
    EXPECT_FALSE(GetGoodsFlag(conn(), QStringLiteral("NOPE"), 1));
}

} // namespace

namespace {

TEST(CostingMethod, FollowsTheOpenAccountSet)
{
    // The session outlives this test, so its value is put back at the end. The checks are EXPECT
    // and not ASSERT, because a failed ASSERT would leave the test before that happens.
    const int kept = session().intStorageCountType;
    session().intStorageCountType = 2;
    EXPECT_EQ(CurrentCostingMethod(), CostingMethod::LastInFirstOut);
    session().intStorageCountType = 7;
    EXPECT_EQ(CurrentCostingMethod(), CostingMethod::WeightedAverage);
    session().intStorageCountType = kept;
}

} // namespace
