// "开始盘点" of the whole-store count over a store of 50,000 goods with stock,
// up to the lines shown in the grid, against the bare query of the same
// stock rows read value by value, in the same run. The server is chosen by
// TOLVEX_TEST_SERVER (embedded or postgres), as for the tests.
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/TDMFM.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "stock/bills/CountBill.h"
#include "tests/common/TestDb.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;

namespace {

// Stocks one store with generated goods, then times starting a count of it against a plain join of
// the same tables. Both benchmarks work on the scratch database's own connection and take kGoods
// as the exact number of rows to expect, so prepareDatabase has to give each goods one stock row.
// The counted lines travel from StartStoreCount into a DataSet, and from there through a
// DataSetModel to a visible grid.
const int kGoods = bench::rows(50000, 50);

std::unique_ptr<test::ScratchDatabase> g_db;

void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("countbench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K1', 'K001', '主仓库', 0)"));
    // Prepared once and executed per goods. The five placeholders are bound by position, so their
    // order must follow the column list.
    QSqlQuery goods = c.prepare(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, Model, "
                                               "StopFlag, DiscountFlag, CostPrice) VALUES (?, ?, ?, ?, '个', '标准', 0, 0, ?)"));
    QSqlQuery stock = c.prepare(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) "
                                               "VALUES (?, 'K1', ?, ?, ?)"));
    const Dialect &d = c.dialect();
    for (int i = 1; i <= kGoods; ++i) {
        // Padding to six digits makes text order equal number order: G000002 sorts before G000010.
        const QString no = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'));
        // Raw costs run from 10000, when i is a multiple of 97, up to 22000 at a remainder of 96.
        const Decimal cost = Decimal::fromRaw(10000 + (i % 97) * 125);
        // Quantities run from 1 to 40 and never reach zero: goods 39 gets 40, goods 40 gets 1.
        const Decimal qty = Decimal(1 + i % 40);
        goods.bindValue(0, no);
        goods.bindValue(1, QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
        goods.bindValue(2, QStringLiteral("商品%1").arg(i));
        goods.bindValue(3, QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0')));
        goods.bindValue(4, d.toBindValue(cost.toVariant()));
        c.execPrepared(goods);
        stock.bindValue(0, no);
        stock.bindValue(1, d.toBindValue(qty.toVariant()));
        stock.bindValue(2, d.toBindValue(cost.toVariant()));
        stock.bindValue(3, d.toBindValue((qty * cost).toVariant()));
        c.execPrepared(stock);
    }
    tx.commit();
}

// The count's lines, shown in a grid as the window shows them.
void BM_StartCount(benchmark::State &state)
{
    Connection &c = g_db->conn();
    DataSet detail;
    // The false condition fetches the columns without any row, giving the model its layout before
    // the first count.
    detail.open(c, QStringLiteral("SELECT * FROM CKWholeCheckDetail WHERE 1=2"));
    // The model points to detail and the grid to the model. Locals are destroyed in reverse order,
    // so the grid goes first and the data last; keep the declarations in this order.
    DataSetModel model(&detail);
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(900, 600);
    grid.show();
    for (auto _ : state) {
        // The same DataSet serves each iteration, so a count has to replace the previous lines. If
        // it appended them, the second pass would show twice kGoods and fail the check below.
        const int n = stock::StartStoreCount(c, QStringLiteral("K1"), detail);
        // Lets the grid handle its pending events inside the timed part.
        QCoreApplication::processEvents();
        if (n != kGoods || model.rowCount() != kGoods) {
            state.SkipWithError("not every goods was listed");
            // A range-for benchmark loop does not end by itself after SkipWithError.
            break;
        }
    }
    state.counters["goods"] = kGoods;
}
// A fixed iteration count replaces the library's own search for one, which would repeat this slow
// step more often.
BENCHMARK(BM_StartCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

// The same stock rows with the same goods columns, every value read.
void BM_BareQuery(benchmark::State &state)
{
    Connection &c = g_db->conn();
    for (auto _ : state) {
        // The inner join drops stock rows without goods, which the row check below would report.
        QSqlQuery q = c.exec(QStringLiteral("SELECT g.GoodsNo, g.GoodsCode, g.GoodsName, g.BarCode, g.Model, g.BaseUnit, "
                                            "g.SmallUnit, g.BigUnit, g.BigUnitQty, g.ProduceArea, g.ProduceName, s.Quantity, "
                                            "g.CostPrice FROM CKCurrStore s JOIN JBGoods g ON g.GoodsNo = s.GoodsNo "
                                            "WHERE s.StoreNo = :s ORDER BY g.GoodsCode"),
                             {{QStringLiteral("s"), QStringLiteral("K1")}});
        int n = 0;
        while (q.next()) {
            // 13 is the number of selected columns; a column added to the statement stays unread
            // until this is raised.
            for (int f = 0; f < 13; ++f)
                benchmark::DoNotOptimize(q.value(f));
            ++n;
        }
        if (n != kGoods) {
            state.SkipWithError("not every stock row was read");
            break;
        }
    }
    state.counters["goods"] = kGoods;
}
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double start, double bare) {
        return bench::printed("\"开始盘点\" over %d goods %.2f ms, bare query %.2f ms (best of the repetitions)", kGoods,
                              start, bare);
    };
    // prepareDatabase is handed over, not called here, so g_db is still null at this point.
    return bench::ratioBenchMain(argc, argv, {"BM_StartCount", "BM_BareQuery", 3.0, {3, true}, describe},
                                 prepareDatabase, g_db);
}
