// The retail day-end of 100,000 till sale lines over 2,000 goods (summing
// them per day, store and sales assistant into audited sales orders and
// returns, stock-out bills, receipts and stock movements) against, in the
// same run, the bare prepared statements writing the same bills and stock
// rows from sums made beforehand. Beside the ratio: a backlog of 60,000 till
// bills, with how long another user's upload of one sale, and a stock posting
// of goods the run moves (what an audit does), waited while the run went on.
// The server is chosen by TOLVEX_TEST_SERVER (embedded or postgres), as for
// the tests.
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "bills/retail/RetailDayEnd.h"
#include "database/Schema.h"
#include "database/procedures/StockProcedures.h"
#include "database/Seed.h"
#include "foundation/session/TDMFM.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <tuple>

using namespace tolvex;

namespace {

// Should stay a multiple of kLinesPerBill: the number of bills comes from a whole division,
// 100,000 / 5 = 20,000, and a remainder would be counted in the report but never written.
const int kLines = bench::rows(100000, 200);
const int kGoods = bench::rows(2000, 20);
constexpr int kLinesPerBill = 5;
// All till bills fall on this one day, so the sums differ only by store, assistant and whether the
// line is a return.
const QDate kDay(2026, 12, 1);
// The backlog: the bills above and more of two lines each, all unposted.
const int kBacklogBills = bench::rows(60000, 60);
// At the full counts the backlog adds 60,000 - 20,000 = 40,000 bills, and so 80,000 lines, to
// those of the plain case.
constexpr int kBacklogLinesPerBill = 2;

// The longest waits of the other user seen during the backlog runs (ms).
double g_uploadWait = 0;
// The waits keep the largest value seen, while g_backlogMs keeps the smallest, with 0 standing for
// no run yet. All three are printed by main's describe.
double g_stockWait = 0;
double g_backlogMs = 0;

std::unique_ptr<test::ScratchDatabase> g_db;

QString goodsNo(int g) { return QStringLiteral("G%1").arg(g, 5, 10, QLatin1Char('0')); }
Decimal priceOf(int g) { return Decimal::fromRaw(10000 + (g % 50) * 1000); }
Decimal costOf(int g) { return Decimal::fromRaw(5000 + (g % 50) * 500); }

// The sums the day-end makes, made beforehand for the bare statements:
// (store, assistant, returned) -> goods -> quantity, amount, cost amount.
struct Sum
{
    // Held as positive figures for returns too; the key's third part tells which way they go.
    Decimal qty, amount, ck;
};
using GroupKey = std::tuple<QString, QString, bool>;
// Two stores, three assistants, and sale or return make at most 12 groups. Filled once by
// prepareDatabase and only read afterwards.
std::map<GroupKey, std::map<int, Sum>> g_groups;

// Writes the till bills and, from the same lines, the sums in g_groups, so the day-end and the
// bare statements work from the same figures. A change to how lines are made has to reach both.
void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("dayendbench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES "
                          "('K1', 'K001', '一店', 0), ('K2', 'K002', '二店', 0)"));
    // The one named value fills number, code and name alike, as in E0.
    for (int e = 0; e < 3; ++e)
        c.exec(QStringLiteral("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) VALUES (:n, :n, :n)"),
               {{QStringLiteral("n"), QStringLiteral("E%1").arg(e)}});
    for (int g = 0; g < kGoods; ++g) {
        c.runKept(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) "
                                 "VALUES (?, ?, ?, '个', ?, 0)"),
                  {goodsNo(g), goodsNo(g), QStringLiteral("商品") + goodsNo(g), costOf(g).toVariant()});
        // Both stores get a large stock of every goods, so the sales do not run it down.
        // resetBooks writes the same 1000000 back, so the two figures belong together.
        for (const char *s : {"K1", "K2"})
            c.runKept(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES (?, ?, 1000000)"),
                      {goodsNo(g), QString::fromLatin1(s)});
    }
    const int bills = kLines / kLinesPerBill;
    for (int b = 0; b < bills; ++b) {
        const QString no = QStringLiteral("T%1").arg(b, 7, 10, QLatin1Char('0'));
        // Even bills go to K1 and odd ones to K2, while the assistant goes round in threes, so
        // every pairing turns up within six bills.
        const QString store = b % 2 ? QStringLiteral("K2") : QStringLiteral("K1");
        const QString employee = QStringLiteral("E%1").arg(b % 3);
        Decimal total;
        for (int j = 0; j < kLinesPerBill; ++j) {
            const int g = (b * 7 + j * 13) % kGoods;
            // Every 25th line, counted through all bills, is a return. With five lines to a bill
            // that is the first line of bills 0, 5, 10 and so on.
            const bool returned = (b * kLinesPerBill + j) % 25 == 0;
            const Decimal qty = Decimal::fromRaw((returned ? -1 : 1 + (b + j) % 3) * 10000);
            const Decimal amount = qty * priceOf(g);
            // Returns are negative and lower the total, so the bill carries its net amount.
            total += amount;
            c.runKept(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, "
                                     "Discount, Amount, CKPrice, CKAmount) VALUES (?, ?, ?, ?, ?, 100, ?, ?, ?)"),
                      {no, j + 1, goodsNo(g), qty.toVariant(), priceOf(g).toVariant(), amount.toVariant(),
                       costOf(g).toVariant(), (qty * costOf(g)).toVariant()});
            // The first line of a goods in a group creates its entry; later ones add to it.
            Sum &s = g_groups[{store, employee, returned}][g];
            // Turns returns positive: a quantity of -1 times -1 adds 1. The bare statements then
            // choose the table and the direction of stock and money from the key.
            const Decimal sign = Decimal::fromRaw(returned ? -10000 : 10000);
            s.qty += qty * sign;
            s.amount += amount * sign;
            s.ck += qty * costOf(g) * sign;
        }
        // The bill is written after its lines because its amount is known only then. TotalFlag 0
        // leaves it unposted.
        c.runKept(QStringLiteral("INSERT INTO QTSaleOrder (OrderNo, OrderDate, StoreNo, EmployeeNo, Amount, "
                                 "RealAmount, AdjustAmount, TotalFlag) VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
                  {no, QDateTime(kDay, QTime(10, 0)), store, employee, total.toVariant(), total.toVariant()});
    }
    // The backlog's further bills, posted but for the backlog case.
    for (int b = bills; b < kBacklogBills; ++b) {
        // The prefix B is what resetBooks goes by to tell these bills from the T bills above. They
        // are not added to g_groups, as the bare statements never post them.
        const QString no = QStringLiteral("B%1").arg(b, 7, 10, QLatin1Char('0'));
        Decimal total;
        for (int j = 0; j < kBacklogLinesPerBill; ++j) {
            const int g = (b * 11 + j * 17) % kGoods;
            // Quantities of 1 or 2 and no returns.
            const Decimal qty = Decimal::fromRaw((1 + (b + j) % 2) * 10000);
            const Decimal amount = qty * priceOf(g);
            total += amount;
            c.runKept(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, "
                                     "Discount, Amount, CKPrice, CKAmount) VALUES (?, ?, ?, ?, ?, 100, ?, ?, ?)"),
                      {no, j + 1, goodsNo(g), qty.toVariant(), priceOf(g).toVariant(), amount.toVariant(),
                       costOf(g).toVariant(), (qty * costOf(g)).toVariant()});
        }
        c.runKept(QStringLiteral("INSERT INTO QTSaleOrder (OrderNo, OrderDate, StoreNo, EmployeeNo, Amount, "
                                 "RealAmount, AdjustAmount, TotalFlag) VALUES (?, ?, ?, ?, ?, ?, 0, 1)"),
                  {no, QDateTime(kDay, QTime(11, 0)), b % 2 ? QStringLiteral("K2") : QStringLiteral("K1"),
                   QStringLiteral("E%1").arg(b % 3), total.toVariant(), total.toVariant()});
    }
    tx.commit();
    // Opened after the commit, so the new connection finds the rows in place. The move hands it
    // over to TDMFM, and main is empty from then on. A failed open ends the program, as no
    // benchmark could run.
    auto main = std::make_unique<Connection>();
    if (!main->open(g_db->params()))
        qFatal("%s", qPrintable(main->lastError()));
    TDMFM::instance().adoptAccountConnection(std::move(main));
}

// Back to every till bill of the case unposted (the backlog's bills only
// for the backlog) and the stock as it was.
void resetBooks(bool backlog = false)
{
    Connection &c = mainConnection();
    Transaction tx(c);
    // Lines are deleted ahead of the bills they belong to, so no line is left without its bill at
    // any point.
    for (const char *t : {"XSOrderDetail", "XSOrder", "XSReOrderDetail", "XSReOrder", "CKXSCheckDetail",
                          "CKXSCheck", "XSReceiveDetail", "XSReceive", "CKGoodsCost", "CKCostUse", "CKCostLayer"})
        c.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    c.exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 1000000"));
    // The U bills come from the other user's uploads. The round starts again at 1 in every call of
    // the backlog benchmark, so an old U1 would meet the new one.
    c.exec(QStringLiteral("DELETE FROM QTSaleOrderDetail WHERE OrderNo LIKE 'U%'"));
    c.exec(QStringLiteral("DELETE FROM QTSaleOrder WHERE OrderNo LIKE 'U%'"));
    // For the backlog every bill becomes unposted. Otherwise the B bills are marked as posted, so
    // the plain day-end and the bare statements see the T bills only. DayEndRun is cleared either
    // way.
    c.exec(backlog ? QStringLiteral("UPDATE QTSaleOrder SET TotalFlag = 0, DayEndRun = NULL")
                   : QStringLiteral("UPDATE QTSaleOrder SET TotalFlag = CASE WHEN OrderNo LIKE 'B%' THEN 1 ELSE 0 END, "
                                    "DayEndRun = NULL"));
    // Both ways book receipts to this account, and the bare one adds to what is there, so each
    // pass has to start from zero.
    c.exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = 0 WHERE AccSubjectNo = '003'"));
    c.exec(QStringLiteral("UPDATE JBBill SET OrderNo = 0"));
    tx.commit();
}

// Both day-end cases use these same settings, so what sets them apart is the number of bills and
// the other user.
bills::BillEnv benchEnv()
{
    bills::BillEnv env;
    env.userName = QStringLiteral("bench");
    env.orgDptNo = QStringLiteral("01");
    env.getBillType = 1;
    env.orderNoLength = 6;
    env.minusStorage = true;
    return env;
}

void BM_DayEnd(benchmark::State &state)
{
    Connection &c = mainConnection();
    for (auto _ : state) {
        state.PauseTiming();
        resetBooks();
        state.ResumeTiming();
        // Setting up the run is timed along with the run itself.
        bills::RetailDayEnd run(c, benchEnv());
        const bills::DayEndOutcome out = run.run();
        // Any status but Posted makes the time meaningless, so the benchmark is marked as failed
        // with the run's own message and the loop is left.
        if (out.status != bills::DayEndOutcome::Status::Posted) {
            state.SkipWithError(out.message.toStdString().c_str());
            break;
        }
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_DayEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(2));

// Another user while the backlog is posted: once the run's first chunk is
// under way, one sale uploaded as the till stores it (its bill and lines in
// one transaction), then a stock posting of goods the run moves in one
// transaction, each timed from its start to its commit.
struct OtherUser
{
    // Set by the benchmark's thread and polled by the user's thread, hence atomic.
    std::atomic<bool> go{false};
    std::atomic<bool> failed{false};
    // -1 stands for not measured. The times and the error text are plain members, so the benchmark
    // must not read them until it has joined the thread.
    double uploadMs = -1;
    double stockMs = -1;
    std::string error;

    // Runs on its own thread with its own connection, as Qt allows a database connection to be
    // used only from the thread that made it. Connecting comes before the wait, so it is not part
    // of either time.
    void work(const ConnectParams &params, int round)
    {
        Connection c;
        // Returns without waiting for go, so the join in BM_DayEndBacklog does not hang when the
        // connection fails.
        if (!c.open(params)) {
            error = c.lastError().toStdString();
            failed = true;
            return;
        }
        // Looks every millisecond whether the run has reached its first chunk. The clock starts
        // after this, so the wait here is not counted.
        while (!go)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        try {
            const QString no = QStringLiteral("U%1").arg(round);
            QElapsedTimer t;
            t.start();
            {
                // The inner block ends the transaction before the clock is read, so the time
                // includes the commit and any wait for locks.
                Transaction tx(c);
                c.exec(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, "
                                      "Discount, Amount, CKPrice, CKAmount) VALUES (:o, 1, :g, 1, 1, 100, 1, 1, 1)"),
                       {{QStringLiteral("o"), no}, {QStringLiteral("g"), goodsNo(0)}});
                c.exec(QStringLiteral("INSERT INTO QTSaleOrder (OrderNo, OrderDate, StoreNo, EmployeeNo, Amount, "
                                      "RealAmount, AdjustAmount, TotalFlag) VALUES (:o, :d, 'K1', 'E0', 1, 1, 0, 0)"),
                       {{QStringLiteral("o"), no}, {QStringLiteral("d"), QDateTime(kDay, QTime(12, 0))}});
                tx.commit();
            }
            uploadMs = double(t.nsecsElapsed()) / 1e6;
            // The stock posting is timed on its own, without the upload before it.
            t.restart();
            {
                Transaction tx(c);
                // Goods 0 is in the first line of bill 0, so the run moves it too and the two can
                // meet. The costs are locked first and the movement posted after, within one
                // transaction that holds the lock until the commit.
                LockGoodsCosts(c, {goodsNo(0)});
                PostStockMovements(c, {StockMovement{goodsNo(0), QStringLiteral("K1"), Decimal(1), 0, std::nullopt}},
                                   0);
                tx.commit();
            }
            stockMs = double(t.nsecsElapsed()) / 1e6;
        } catch (const std::exception &e) {
            // An exception that left the thread's function would end the whole program, so its
            // text is kept for the benchmark to report. The text is stored before failed is set.
            error = e.what();
            failed = true;
        }
    }
};

void BM_DayEndBacklog(benchmark::State &state)
{
    Connection &c = mainConnection();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetBooks(true);
        state.ResumeTiming();
        // A new one for each pass, so go starts as false and the times as not measured.
        OtherUser other;
        // The thread works on other and round by reference, so both must outlive it; the join
        // below sees to that. Only the thread touches round, and the next thread starts after the
        // last one has ended.
        std::thread user([&] { other.work(g_db->params(), ++round); });
        bills::RetailDayEnd run(c, benchEnv());
        // Lets the other user start while the run is going on, not before it.
        run.afterClaim = [&] { other.go = true; };
        // A clock of its own, because the benchmark's time also includes starting the thread and
        // waiting for it to end.
        QElapsedTimer t;
        t.start();
        const bills::DayEndOutcome out = run.run();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        // Set again in case the run ended without calling afterClaim, as when it fails early. The
        // other thread would otherwise wait for ever and the join would never return.
        other.go = true;
        // From here on the other user's results can be read, as its thread has finished.
        user.join();
        if (out.status != bills::DayEndOutcome::Status::Posted || other.failed) {
            state.SkipWithError(other.failed ? other.error.c_str() : out.message.toStdString().c_str());
            break;
        }
        // An unmeasured -1 cannot replace a larger value already kept.
        g_uploadWait = std::max(g_uploadWait, other.uploadMs);
        g_stockWait = std::max(g_stockWait, other.stockMs);
        // The first run replaces the 0; after that the shorter one stays: 900 then 850 leaves 850.
        g_backlogMs = g_backlogMs > 0 ? std::min(g_backlogMs, ms) : ms;
    }
    state.counters["bills"] = kBacklogBills;
}
BENCHMARK(BM_DayEndBacklog)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(1));

// The same bills, lines, stock movements, receipts and marks by bare
// prepared statements from the sums made beforehand.
void BM_BareStatements(benchmark::State &state)
{
    Connection &c = mainConnection();
    for (auto _ : state) {
        state.PauseTiming();
        resetBooks();
        state.ResumeTiming();
        // As in the day-end's case, all the writing is timed from before the first statement to
        // the commit.
        Transaction tx(c);
        int n = 0;
        // Each group becomes one order or return, one stock-out bill and one receipt. They share a
        // number under different prefixes: B1, CB1 and RB1.
        for (const auto &[key, lines] : g_groups) {
            const auto &[store, employee, returned] = key;
            const QString order = QStringLiteral("B%1").arg(++n);
            const QString table = returned ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder");
            Decimal amount, ck;
            // The lines are gone through once just for the totals, because the bills are written
            // ahead of their lines and need the amounts.
            for (const auto &[g, s] : lines) {
                amount += s.amount;
                ck += s.ck;
            }
            c.runKept(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, RePayType, "
                                     "Operator, CheckFlag, FinishFlag, CheckMan, CheckDate, SettleTypeFlag, SaleAmount, "
                                     "Amount, TaxAmount, CKAmount, tmpAdjAmount, Memo) "
                                     "VALUES (?, ?, NULL, ?, ?, '003', 'x', 1, 1, 'x', ?, 3, ?, ?, 0, ?, 0, 'x')")
                          .arg(table),
                      {order, kDay, store, employee, kDay, amount.toVariant(), amount.toVariant(), ck.toVariant()});
            c.runKept(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, OrderDate, StoreNo, EmployeeNo, RePayType, "
                                     "InOutTypeNo, CollateType, PayAmount, Amount, AdjustAmount, CKAmount, CheckFlag, "
                                     "CheckDate, Memo) VALUES (?, ?, ?, ?, '003', ?, 1, ?, ?, 0, ?, 1, ?, 'x')"),
                      {QStringLiteral("C") + order, kDay, store, employee, returned ? 2 : 1, amount.toVariant(),
                       amount.toVariant(), ck.toVariant(), kDay});
            // The same serial numbers the order's line and the stock-out line, so the second can
            // name the first in OrderSerialNo.
            int serial = 0;
            for (const auto &[g, s] : lines) {
                ++serial;
                c.runKept(QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, OrigPrice, Price, Quantity, "
                                         "OutStoreQty, Discount, SaleAmount, TaxAmount, Amount, UnitRate, CKPrice, "
                                         "CKAmount, Memo, GoodsCode, GoodsName, BaseUnit) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, 100, ?, 0, ?, 1, ?, ?, '', ?, ?, '个')")
                              .arg(table),
                          {order, serial, goodsNo(g), priceOf(g).toVariant(), priceOf(g).toVariant(),
                           s.qty.toVariant(), s.qty.toVariant(), s.amount.toVariant(), s.amount.toVariant(),
                           costOf(g).toVariant(), s.ck.toVariant(), goodsNo(g), QStringLiteral("商品") + goodsNo(g)});
                c.runKept(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, OrderSerialNo, GoodsNo, "
                                         "Quantity, Price, DisCount, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount, "
                                         "PatchPrice, PatchAmount, RelatedOrderNo, UnitRate, Memo, GoodsCode, "
                                         "GoodsName, BaseUnit) VALUES (?, ?, ?, ?, ?, ?, 100, ?, 0, ?, ?, ?, 0, 0, '', "
                                         "1, '', ?, ?, '个')"),
                          {QStringLiteral("C") + order, serial, serial, goodsNo(g), s.qty.toVariant(),
                           priceOf(g).toVariant(), s.amount.toVariant(), s.amount.toVariant(),
                           costOf(g).toVariant(), s.ck.toVariant(), goodsNo(g), QStringLiteral("商品") + goodsNo(g)});
                // The sums are positive for both kinds, so the direction is set here: a return
                // puts the goods back into the store and a sale takes them out.
                c.runKept(QStringLiteral("UPDATE CKCurrStore SET Quantity = ROUND(Quantity + ?, 4) "
                                         "WHERE GoodsNo = ? AND StoreNo = ?"),
                          {(returned ? s.qty : -s.qty).toVariant(), goodsNo(g), store});
            }
            c.runKept(QStringLiteral("INSERT INTO XSReceive (OrderNo, OrderDate, EmployeeNo, RePayType, PayType, "
                                     "CheckFlag, CheckDate, LastAmount, Amount, TAdjustAmount, RecordCount, Memo) "
                                     "VALUES (?, ?, ?, '003', 1, 1, ?, 0, ?, 0, 1, 'x')"),
                      {QStringLiteral("R") + order, kDay, employee, kDay, amount.toVariant()});
            // The receipt's one line points to the stock-out bill through PayOrderNo, so it has to
            // carry the same C number as written above.
            c.runKept(QStringLiteral("INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, "
                                     "NowCollated, Adjust, Amount, Memo) VALUES (?, 1, ?, 1, ?, 0, ?, '')"),
                      {QStringLiteral("R") + order, QStringLiteral("C") + order, amount.toVariant(),
                       amount.toVariant()});
            // Money goes the other way from stock: a sale adds to the account and a return takes
            // from it. COALESCE counts a missing amount as 0, as adding to NULL would leave NULL.
            c.runKept(QStringLiteral("UPDATE JBAccountDetail SET Amount = ROUND(COALESCE(Amount, 0) + ?, 4) "
                                     "WHERE AccSubjectNo = '003'"),
                      {(returned ? -amount : amount).toVariant()});
        }
        // One statement marks all till bills at once. The reset left the B bills at 1, so it
        // changes the T bills only.
        c.exec(QStringLiteral("UPDATE QTSaleOrder SET TotalFlag = 1 WHERE COALESCE(TotalFlag, 0) = 0"));
        tx.commit();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(2));

} // namespace

int main(int argc, char **argv)
{
    // The two times come in as arguments, but the backlog's figures are read from the globals at
    // the moment of the call, so it has to be called after the benchmarks have run.
    const auto describe = [](double dayEnd, double bare) {
        return bench::printed("day-end of %d till lines over %d goods %.2f ms, bare statements %.2f ms (best of the "
                              "repetitions); backlog of %d till bills %.0f ms, another user's upload of one sale "
                              "waited %.0f ms, its stock posting of goods the run moves %.0f ms (longest)",
                              kLines, kGoods, dayEnd, bare, kBacklogBills, g_backlogMs, g_uploadWait, g_stockWait);
    };
    // The backlog case is not named here: it takes no part in the ratio and appears only in the
    // printed line.
    return bench::ratioBenchMain(argc, argv, {"BM_DayEnd", "BM_BareStatements", 3.0, {3, true}, describe},
                                 prepareDatabase, g_db);
}
