/*
 * Checks how product structures are expanded, filtered and saved, on one small tree that SetUp
 * builds anew for each test. The first two tests read it: ExplodeBoms() returns the nodes as a
 * list, Expand() as print rows, and shape() turns either into the same texts so that one expected
 * list serves both. The last test writes through stock::SaveBom() and reads the table back, to
 * show that a refused save leaves the stored rows alone.
 */
#include "database/procedures/ProductionProcedures.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "stock/planning/BomRules.h"
#include "tests/stock/PlanningFixture.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class BomTree : public test::PlanningDb
{
protected:
    void SetUp() override
    {
        PlanningDb::SetUp();
        for (const char *g : {"P", "A", "B", "C"})
            addGoods(QString::fromLatin1(g));
        // One P takes two A and one B, and each A takes three C, so a single P needs 2 x 3 = 6 C.
        // The expected totals below rest on these numbers.
        addComponent(QStringLiteral("P"), QStringLiteral("A"), "2");
        addComponent(QStringLiteral("P"), QStringLiteral("B"), "1");
        addComponent(QStringLiteral("A"), QStringLiteral("C"), "3");
    }

    // "level goods position total [cycle]" per node.
    static QStringList shape(const QList<BomNode> &nodes)
    {
        QStringList out;
        for (const BomNode &n : nodes)
            out << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(n.level)
                       .arg(n.goodsNo, n.position, n.totalQuantity.toString(),
                            n.cycle ? QStringLiteral(" cycle") : QString());
        return out;
    }
    // The print rows carry the goods code, for example "GP", where the nodes carry the number "P".
    // Dropping the first character makes both shapes comparable.
    static QStringList shape(DataSet &rows)
    {
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << QStringLiteral("%1 %2 %3 %4%5")
                       .arg(rows.value(QStringLiteral("Level")).toInt())
                       .arg(rows.value(QStringLiteral("GoodsCode")).toString().mid(1), rows.value(QStringLiteral("L")).toString(),
                            Decimal::fromVariant(rows.value(QStringLiteral("TotalQty"))).toString(),
                            rows.value(QStringLiteral("CycleFlag")).toInt() ? QStringLiteral(" cycle") : QString());
        return out;
    }
};

TEST_F(BomTree, TreeAndPrintRowsStopAtAGoodsAlreadyOnThePath)
{
    struct Case
    {
        const char *name;
        bool cycle; // A also takes P
        const char *code;
        QStringList nodes;
    };
    // Without a code each goods that has components becomes a root, here A and P, numbered 00 and
    // 01. In a cycle the repeated goods is still listed with its quantity, 2 x 1 = 2 for P under
    // A, but is flagged and not expanded again.
    const QList<Case> cases = {
        {"one product", false, "GP", {"0 P 00 1", "1 A 1 2", "2 C 1 6", "1 B 2 1"}},
        {"every product", false, "", {"0 A 00 1", "1 C 1 3", "0 P 01 1", "1 A 1 2", "2 C 1 6", "1 B 2 1"}},
        {"cycle P-A-P", true, "GP", {"0 P 00 1", "1 A 1 2", "2 C 1 6", "2 P 2 2 cycle", "1 B 2 1"}},
        {"cycle seen from A", true, "GA",
         {"0 A 00 1", "1 C 1 3", "1 P 2 1", "2 A 1 2 cycle", "2 B 2 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the link from A back to P is taken out first and added
        // only where the case asks for it.
        exec(QStringLiteral("DELETE FROM JBGoodsCombine WHERE GoodsNo = 'A' AND CGoodsNo = 'P'"));
        if (c.cycle)
            addComponent(QStringLiteral("A"), QStringLiteral("P"), "1");
        EXPECT_EQ(shape(ExplodeBoms(conn(), QString::fromLatin1(c.code), QString())), c.nodes);
        DataSet rows;
        Expand(conn(), QString::fromLatin1(c.code), QString(), rows);
        EXPECT_EQ(shape(rows), c.nodes);
    }
}

TEST_F(BomTree, FiltersAreBoundTexts)
{
    exec(QStringLiteral("UPDATE JBGoods SET GoodsName = 'it''s 100%' WHERE GoodsNo = 'P'"));
    // The name matches P alone, yet four nodes come back: the filter chooses the root, and its
    // whole tree follows. The doubled quote above is SQL escaping for the single one searched
    // here.
    EXPECT_EQ(ExplodeBoms(conn(), QString(), QStringLiteral("'s 100%")).size(), 4);
    // Spliced into the statement, this text would close the literal and make the condition true
    // for every product. As a bound value it is just a name that no goods has.
    EXPECT_TRUE(ExplodeBoms(conn(), QString(), QStringLiteral("' OR '1'='1")).isEmpty());
    EXPECT_TRUE(ExplodeBoms(conn(), QStringLiteral("_"), QString()).isEmpty());
}

TEST_F(BomTree, EditorRefusesCyclesAndDuplicatesAndKeepsTheOldRows)
{
    using stock::BomComponent;
    struct Case
    {
        const char *name;
        const char *goods;
        QList<BomComponent> components;
        bool refused;
        QStringList stored; // components of the goods afterwards
    };
    // The cases run in order on the same rows. C taking P closes the loop P-A-C-P, two levels
    // down. The rewrite replaces P's whole list, so A disappears, and the entry without a goods
    // number is skipped.
    const QList<Case> cases = {
        {"itself", "A", {{"C", dec("3")}, {"A", dec("1")}}, true, {"C:3"}},
        {"closes P-A-P", "A", {{"C", dec("3")}, {"P", dec("1")}}, true, {"C:3"}},
        {"closes through two levels", "C", {{"P", dec("1")}}, true, {}},
        {"listed twice", "P", {{"A", dec("1")}, {"A", dec("2")}}, true, {"A:2", "B:1"}},
        {"rewrite", "P", {{"B", dec("4")}, {"", dec("1")}, {"C", dec("0.5")}}, false, {"B:4", "C:0.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString goods = QString::fromLatin1(c.goods);
        bool refused = false;
        try {
            stock::SaveBom(conn(), goods, c.components);
        } catch (const Error &e) {
            refused = true;
            // The kind is checked too, so that a database error does not pass for a refusal.
            EXPECT_EQ(e.kind(), ErrorKind::Refused) << e.text().toStdString();
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_FALSE(conn().inTransaction());
        QStringList stored;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT CGoodsNo, Quantity FROM JBGoodsCombine WHERE GoodsNo = :g ORDER BY CGoodsNo"),
                                  {{"g", goods}});
        while (q.next())
            stored << q.value(0).toString() + QLatin1Char(':') + decOf(q.value(1)).toString();
        EXPECT_EQ(stored, c.stored);
    }
    // The rewrite left P taking C directly, so P under C would close a loop, while B has no
    // components and can go under A.
    EXPECT_FALSE(stock::BomComponentRefusal(conn(), QStringLiteral("C"), QStringLiteral("P")).isEmpty());
    EXPECT_TRUE(stock::BomComponentRefusal(conn(), QStringLiteral("A"), QStringLiteral("B")).isEmpty());
}

} // namespace
