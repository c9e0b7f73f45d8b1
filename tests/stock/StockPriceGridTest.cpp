#include "stock/bills/GoodsPriceGrid.h"
#include "tests/stock/StockFixture.h"

#include "platform/core/Error.h"

#include <chrono>
#include <future>

using namespace tolvex;
using namespace tolvex::test;

namespace {

class StockPriceGrid : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        conn().exec(QStringLiteral("UPDATE JBGoods SET DownLogNo = 5, SRefPrice = 1"));
        if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTSqlData WHERE DataNo = 'SqlSetGoodsPrice'")).toInt() == 0)
            conn().exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, Name, DataSql, DataType, ClientUseFlag) VALUES "
                                       "('SqlSetGoodsPrice', '设置商品价格', 'SELECT a.GoodsNo, a.GoodsCode, a.GoodsName, "
                                       "a.SRefPrice, a.CostPrice, a.DownLogNo FROM JBGoods a', '报表', 1)"));
    }
    int stamp(const char *goods)
    {
        return conn().scalar(QStringLiteral("SELECT DownLogNo FROM JBGoods WHERE GoodsNo = :g"),
                             {{QStringLiteral("g"), QString::fromLatin1(goods)}}).toInt();
    }
    Decimal salePrice(const char *goods)
    {
        return bills::amountOf(conn().scalar(QStringLiteral("SELECT SRefPrice FROM JBGoods WHERE GoodsNo = :g"),
                                             {{QStringLiteral("g"), QString::fromLatin1(goods)}}));
    }
    // Opens the rows and changes a column of a goods.
    void edit(DataSet &ds, const char *goods, const char *column, const char *value)
    {
        ASSERT_TRUE(ds.locate(QStringLiteral("GoodsNo"), QString::fromLatin1(goods)));
        ds.setValue(QString::fromLatin1(column), dec(value).toVariant());
        ds.post();
    }
};

// A changed price is written and its goods stamped for the tills; goods
// left alone keep their stamp; the search limits the rows.
TEST_F(StockPriceGrid, ChangedGoodsAreWrittenAndStamped)
{
    DataSet ds;
    stock::OpenGoodsPrices(conn(), ds, QString(), QStringLiteral("笔"));
    EXPECT_EQ(ds.recordCount(), 2); // 铅笔, 钢笔
    edit(ds, "G1", "SRefPrice", "3.5");
    edit(ds, "G2", "SRefPrice", "1");
    EXPECT_EQ(stock::SaveGoodsPrices(conn(), ds, true, false), 1);
    EXPECT_EQ(salePrice("G1"), dec("3.5"));
    EXPECT_EQ(stamp("G1"), 6);
    EXPECT_EQ(stamp("G2"), 5);
}

// A new cost values the goods' stock in every store at it, in the same save;
// goods whose cost stays keep their stock value, and a sales price alone moves
// no stock.
TEST_F(StockPriceGrid, CostEditValuesTheStockRowsOfEveryStore)
{
    conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES "
                               "('G1', 'K2', 3, 2, 6), ('G2', 'K2', 1, 3, 3)"));
    DataSet ds;
    stock::OpenGoodsPrices(conn(), ds, QString(), QString());
    edit(ds, "G2", "SRefPrice", "8");
    edit(ds, "G1", "CostPrice", "9");
    EXPECT_EQ(stock::SaveGoodsPrices(conn(), ds, true, true), 2);
    EXPECT_EQ(cost("G1"), dec("9"));
    EXPECT_EQ(book(), (StockBook{{"G1@K1", "10/90/0"}, {"G1@K2", "3/27/0"}, {"G2@K1", "5/15/0"}, {"G2@K2", "1/3/0"}}));
}

// A posting holds a goods (as the costing does) while a price save changes
// that goods' cost; the posting then writes the goods' stock. The save waits
// for the goods before it touches any stock row, so neither ends in a
// deadlock, and the new cost values the stock the posting left.
TEST_F(StockPriceGrid, CostSaveWaitsForAPostingThatHoldsTheGoods)
{
    if (!conn().isPostgres())
        GTEST_SKIP() << "the embedded server lets one writer in at a time";
    Connection posting;
    ASSERT_TRUE(posting.open(params())) << posting.lastError().toStdString();
    posting.begin();
    posting.exec(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G1' FOR NO KEY UPDATE"));
    auto save = std::async(std::launch::async, [p = params()]() -> QString {
        Connection c;
        if (!c.open(p))
            return c.lastError();
        try {
            DataSet ds;
            stock::OpenGoodsPrices(c, ds, QStringLiteral("A001"), QString());
            if (!ds.locate(QStringLiteral("GoodsNo"), QStringLiteral("G1")))
                return QStringLiteral("no G1");
            ds.setValue(QStringLiteral("CostPrice"), Decimal(9).toVariant());
            ds.post();
            stock::SaveGoodsPrices(c, ds, true, true);
        } catch (const Error &e) {
            return e.text();
        }
        return QString();
    });
    // The save is waiting for the goods by now.
    EXPECT_EQ(save.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout);
    EXPECT_NO_THROW(posting.exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = Quantity + 1, Amount = Amount + 2 "
                                                "WHERE GoodsNo = 'G1'")));
    posting.commit();
    ASSERT_EQ(save.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(save.get(), QString());
    EXPECT_EQ(book(), startWith({{"G1@K1", "11/99/0"}}));
}

// Without the edit right nothing is written; without the cost right a
// changed cost refuses the whole save, earlier rows included.
TEST_F(StockPriceGrid, RightsRefuseTheSave)
{
    struct Case
    {
        const char *name;
        bool mayEdit;
        bool mayCost;
        bool written;
    };
    const Case cases[] = {{"no edit right", false, true, false}, {"cost without cost right", true, false, false},
                          {"cost with cost right", true, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        conn().exec(QStringLiteral("UPDATE JBGoods SET DownLogNo = 5, SRefPrice = 1, CostPrice = 2"));
        DataSet ds;
        stock::OpenGoodsPrices(conn(), ds, QStringLiteral("A00"), QString());
        edit(ds, "G1", "SRefPrice", "4");
        edit(ds, "G2", "CostPrice", "9");
        bool refused = false;
        try {
            stock::SaveGoodsPrices(conn(), ds, c.mayEdit, c.mayCost);
        } catch (const Error &e) {
            refused = e.kind() == ErrorKind::Refused;
        }
        EXPECT_EQ(refused, !c.written);
        EXPECT_EQ(salePrice("G1"), c.written ? Decimal(4) : Decimal(1));
        EXPECT_EQ(cost("G2"), c.written ? Decimal(9) : Decimal(2));
        EXPECT_EQ(ds.hasUpdates(), !c.written) << "refused edits stay pending";
    }
}

} // namespace
