#include "database/DemoData.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

TEST(DemoData, LoadsOverTheSchemaOnBothServers)
{
    test::ScratchDatabase db;
    Connection &c = db.conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    database::loadDemoData(c);
    struct Count { const char *table; int rows; };
    for (const Count &k : {Count{"JBStore", 2}, Count{"JBDepartMent", 4}, Count{"JBEmployee", 4}, Count{"JBSupplier", 3},
                           Count{"JBClient", 3}, Count{"JBGoods", 5}, Count{"JBGoodsBarCode", 3}, Count{"JBGoodsType", 3}})
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(k.table))).toInt(), k.rows) << k.table;
    // Goods codes compare without regard to case; the big-unit bar code finds its goods.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsCode = 'g002'")).toString(),
              QStringLiteral("橙汁饮料"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT g.GoodsCode FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
                                      "WHERE b.BarCode = '26901234500052'")).toString(), QStringLiteral("G005"));
    // Every box or small-unit bar code has the price of its unit: a scan never sells at 0.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
                                      "WHERE (b.UnitType = 2 AND COALESCE(g.BUSRefPrice, 0) <= 0) "
                                      "OR (b.UnitType = 1 AND COALESCE(g.SUSRefPrice, 0) <= 0)")).toInt(), 0);
}
