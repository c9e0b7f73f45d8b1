// The balance run of "销售订单需求整合" over 5,000 open sales-order lines of
// 2,000 goods made by four-level bills of materials (with their stock and
// open purchase orders), against the bare statements reading the same
// movements and stock, in the same run. The server is chosen by
// TOLVEX_TEST_SERVER (embedded or postgres), as for the tests.
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"
#include "stock/planning/MrpBalance.h"
#include "tests/common/TestDb.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tolvex;

namespace {

const int kGoods = bench::rows(2000, 40);
const int kLines = bench::rows(5000, 100);
constexpr int kLinesPerOrder = 5;

std::unique_ptr<test::ScratchDatabase> g_db;
// prepareDatabase appends the key of each sales line here while it writes the row, and
// BM_BalanceRun hands the list to the balance run. Filling twice would double the entries.
QList<stock::MrpOrderLine> g_lines;

QString mrpBenchGoods(int i)
{
    // Padding to five digits makes the text order of the keys agree with their number order: 7
    // becomes G00007 and sorts before G00010.
    return QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
}

void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("mrpbench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag, MrpFlag) VALUES ('K1', 'K001', '主仓库', 0, 1)"));
    // Decimals and dates pass through the dialect before they are bound, so the same prepared
    // statements serve either server.
    const Dialect &d = c.dialect();
    QSqlQuery goods = c.prepare(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, StopFlag, "
                                               "CombineFlag, MinStorage) VALUES (?, ?, ?, '个', '标准', 0, 1, ?)"));
    QSqlQuery stock = c.prepare(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES (?, 'K1', ?)"));
    QSqlQuery combine = c.prepare(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES (?, ?, ?, 0)"));
    // The goods are cut into four equal levels by their number. With 2,000 goods a level holds
    // 500: 0 to 499 are the finished goods and 1500 to 1999 the bottom level.
    const int quarter = kGoods / 4;
    for (int i = 0; i < kGoods; ++i) {
        goods.bindValue(0, mrpBenchGoods(i));
        goods.bindValue(1, QStringLiteral("C") + mrpBenchGoods(i));
        goods.bindValue(2, QStringLiteral("商品%1").arg(i));
        goods.bindValue(3, d.toBindValue(Decimal(i % 5).toVariant()));
        c.execPrepared(goods);
        stock.bindValue(0, mrpBenchGoods(i));
        // Stock runs from 0 to 29 and the minimum stock from 0 to 4, so some goods start below
        // their minimum: goods 31 has 1 in stock and a minimum of 1, goods 34 has 4 and 4, goods
        // 60 has 0 and 0, while goods 1 to 29 vary between.
        stock.bindValue(1, d.toBindValue(Decimal(i % 30).toVariant()));
        c.execPrepared(stock);
    }
    // Four levels: each goods of a quarter is made of two goods of the next.
    for (int i = 0; i < 3 * quarter; ++i)
        for (int k = 0; k < 2; ++k) {
            combine.bindValue(0, mrpBenchGoods(i));
            // i / quarter is the level of the made goods, and adding quarter moves to the start of
            // the next level. With 500 per level, goods 620 is made of 1240 and 1241. A component
            // always lies one level deeper, so the bills of materials cannot form a circle, and
            // the last level has no components.
            combine.bindValue(1, mrpBenchGoods(quarter + (i / quarter) * quarter + (i * 2 + k) % quarter));
            combine.bindValue(2, d.toBindValue(Decimal(1 + k).toVariant()));
            c.execPrepared(combine);
        }
    QSqlQuery order = c.prepare(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag, StopFlag, FinishFlag) "
                                               "VALUES (?, ?, ?, 1, 0, 0)"));
    QSqlQuery line = c.prepare(QStringLiteral("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OutStoreQty, PlanFlag) "
                                              "VALUES (?, ?, ?, ?, 0, 0)"));
    const QDate start(2026, 5, 1);
    for (int i = 0; i < kLines; ++i) {
        const QString no = QStringLiteral("XS%1").arg(i / kLinesPerOrder, 6, 10, QLatin1Char('0'));
        const int serial = i % kLinesPerOrder + 1;
        // The header is written when the first line of an order comes up, so it precedes its
        // details and is inserted once.
        if (serial == 1) {
            order.bindValue(0, no);
            order.bindValue(1, d.toBindValue(start));
            // Delivery dates spread over 90 days and then start again: order 95 is due on 6 May
            // 2026, like order 5.
            order.bindValue(2, d.toBindValue(start.addDays((i / kLinesPerOrder) % 90)));
            c.execPrepared(order);
        }
        // 7 shares no factor with 2,000, so any 2,000 consecutive lines name every goods once, and
        // 5,000 lines order each goods two or three times. Components are therefore ordered
        // directly as well as needed by the goods above them.
        const QString g = mrpBenchGoods((i * 7) % kGoods);
        line.bindValue(0, no);
        line.bindValue(1, serial);
        line.bindValue(2, g);
        line.bindValue(3, d.toBindValue(Decimal(1 + i % 12).toVariant()));
        c.execPrepared(line);
        g_lines.append({no, serial, g, true});
    }
    // Open purchase orders for every tenth goods.
    c.exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag, StopFlag, FinishFlag) "
                          "VALUES ('CG1', '2026-05-01', '2026-06-15', 1, 0, 0)"));
    QSqlQuery buy = c.prepare(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, InStoreQty) "
                                             "VALUES ('CG1', ?, ?, 20, 0)"));
    for (int i = 0; i < kGoods; i += 10) {
        buy.bindValue(0, i / 10 + 1);
        buy.bindValue(1, mrpBenchGoods(i));
        c.execPrepared(buy);
    }
    tx.commit();
}

// The wizard's balance run: every line ticked, the safety stock considered.
void BM_BalanceRun(benchmark::State &state)
{
    Connection &c = g_db->conn();
    for (auto _ : state) {
        const int suggestions = stock::RunMrpBalance(c, g_lines, true);
        // A run without suggestions would look very fast while having done nothing useful, so it
        // fails the benchmark instead of yielding a time.
        if (suggestions <= 0) {
            state.SkipWithError("the run suggested nothing");
            break;
        }
    }
    state.counters["lines"] = kLines;
}
// Wall-clock time is used because with a separate server much of the work is done outside this
// process, and its own processor time would not show it.
BENCHMARK(BM_BalanceRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

// The same open movements (sales and purchase orders, plans, manufacturing
// orders and their materials) and stock, every value read.
void BM_BareStatements(benchmark::State &state)
{
    Connection &c = g_db->conn();
    for (auto _ : state) {
        int n = 0;
        // What is still to deliver, make, receive and take, by goods and date.
        QSqlQuery moves = c.exec(QStringLiteral(
            "SELECT m.GoodsNo, m.WorkDate, m.OrderNo, m.InOutFlag, m.Quantity FROM ("
            "SELECT b.GoodsNo, a.DeliveryDate AS WorkDate, a.OrderNo, 1 AS InOutFlag, b.Quantity - b.OutStoreQty AS Quantity "
            "FROM XSOrder a JOIN XSOrderDetail b ON b.OrderNo = a.OrderNo WHERE a.CheckFlag = 1 "
            "UNION ALL SELECT GoodsNo, FinishDate, OrderNo, 0, Quantity - ManuQuantity FROM SCMPlan WHERE CheckFlag = 1 "
            "UNION ALL SELECT GoodsNo, EndDate, OrderNo, 0, Quantity - InStoreQty FROM SCManuOrder WHERE CheckFlag = 1 "
            "UNION ALL SELECT b.GoodsNo, a.DeliveryDate, a.OrderNo, 0, b.Quantity - b.InStoreQty "
            "FROM JHOrder a JOIN JHOrderDetail b ON b.OrderNo = a.OrderNo WHERE a.CheckFlag = 1 "
            "UNION ALL SELECT b.GoodsNo, a.BeginDate, a.OrderNo, 1, b.Quantity - b.TakeQuantity "
            "FROM SCManuOrder a JOIN SCManuOrderDetail b ON b.OrderNo = a.OrderNo WHERE a.CheckFlag = 1"
            ") m ORDER BY m.GoodsNo, m.WorkDate, m.InOutFlag, m.OrderNo"));
        // The rows come sorted by goods and date. Within a date, flag 0, goods still to come in,
        // precedes flag 1, goods still to go out.
        while (moves.next()) {
            // Stepping through the rows alone might leave values unconverted. Fetching each field
            // and keeping it from being optimized away charges the bare side for reading the data
            // too.
            for (int f = 0; f < 5; ++f)
                benchmark::DoNotOptimize(moves.value(f));
            ++n;
        }
        // Grouping is by goods and a goods has one MinStorage, so MAX returns that value unchanged
        // and merely satisfies the grouping rule.
        QSqlQuery stock = c.exec(QStringLiteral("SELECT c.GoodsNo, SUM(c.Quantity), MAX(g.MinStorage) FROM CKCurrStore c "
                                                "JOIN JBGoods g ON g.GoodsNo = c.GoodsNo GROUP BY c.GoodsNo"));
        while (stock.next()) {
            for (int f = 0; f < 3; ++f)
                benchmark::DoNotOptimize(stock.value(f));
            ++n;
        }
        // The sales lines alone supply kLines movements, so a smaller count means rows are
        // missing. At full size the fill adds 200 purchase lines and 2,000 stock rows, 7,200 in
        // all, so this is a lower bound and no exact check.
        if (n < kLines) {
            state.SkipWithError("not every movement was read");
            break;
        }
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double run, double bare) {
        return bench::printed("balance run over %d sales-order lines of %d goods %.2f ms, bare statements %.2f ms "
                              "(best of the repetitions)",
                              kLines, kGoods, run, bare);
    };
    return bench::ratioBenchMain(argc, argv, {"BM_BalanceRun", "BM_BareStatements", 3.0, {3, true}, describe},
                                 prepareDatabase, g_db);
}
