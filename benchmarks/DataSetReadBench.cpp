// Reading 100,000 rows into a data set and walking them: open, navigate,
// filter and sort, on the server named by TOLVEX_TEST_SERVER. Opening the
// data set is compared with a bare forward-only read of the same rows.

#include "benchmarks/common/BenchSupport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;

namespace {

const int kRows = bench::rows(100000);

// Builds the database and its rows on the first call and hands out the same one afterwards. The
// benchmarks call it ahead of their timed loops, so the filling is never measured. It returns the
// pointer itself by reference so that main can release the database.
std::unique_ptr<test::ScratchDatabase> &database()
{
    static std::unique_ptr<test::ScratchDatabase> db;
    if (!db) {
        db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
        Connection &c = db->conn();
        c.execBatch(QStringLiteral("CREATE TABLE BenchRead (GoodsNo VARCHAR(12) NOT NULL PRIMARY KEY, GoodsCode %1, "
                                   "GoodsName VARCHAR(40), Unit VARCHAR(10), BarCode VARCHAR(20), "
                                   "Quantity INTEGER, Price NUMERIC(18,4), BuyDate DATE)")
                        .arg(c.dialect().caseInsensitiveText(20)));
        Transaction tx(c);
        // No columns are named, so the eight values must follow the order of the CREATE TABLE
        // above.
        QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO BenchRead VALUES (?,?,?,?,?,?,?,?)"));
        for (int i = 0; i < kRows; ++i) {
            q.bindValue(0, QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')));
            // Scatters the codes so that sorting by them has real work to do: i = 1 gives G0007919
            // and i = 13 gives 102947 % 100000, so G0002947. 7919 is prime and does not divide
            // 100,000, so no code occurs twice. The product fits an int up to about 271,000 rows.
            q.bindValue(1, QStringLiteral("G%1").arg((i * 7919) % kRows, 7, 10, QLatin1Char('0')));
            q.bindValue(2, QStringLiteral("商品 %1").arg(i));
            q.bindValue(3, i % 3 ? QStringLiteral("个") : QStringLiteral("箱"));
            q.bindValue(4, QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')));
            // Quantities run from 0 to 96, so the filter's Quantity>10 drops 11 of every 97 rows.
            q.bindValue(5, i % 97);
            q.bindValue(6, (i % 1000) * 1.25);
            // The dates repeat after 365 rows, from 1 January to 30 December 2024, as 2024 is a
            // leap year. The dialect turns the date into the form the server takes.
            q.bindValue(7, c.dialect().toBindValue(QDate(2024, 1, 1).addDays(i % 365)));
            c.execPrepared(q);
        }
        tx.commit();
    }
    return db;
}

void BM_Open(benchmark::State &state)
{
    Connection &c = database()->conn();
    for (auto _ : state) {
        // A new data set for each pass, so the time covers reading all rows into an empty one and
        // releasing them again.
        DataSet ds;
        ds.open(c, QStringLiteral("SELECT * FROM BenchRead"));
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same rows read by a bare forward-only query, for comparison.
void BM_BareQueryRead(benchmark::State &state)
{
    Connection &c = database()->conn();
    for (auto _ : state) {
        QSqlQuery q = c.exec(QStringLiteral("SELECT * FROM BenchRead"));
        int n = 0;
        while (q.next()) {
            // All eight columns are fetched, not just stepped over, so the comparison with the
            // data set includes getting the values out. DoNotOptimize keeps the compiler from
            // dropping reads whose results are unused.
            for (int i = 0; i < 8; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_NavigateAndRead(benchmark::State &state)
{
    DataSet ds;
    // Opened once ahead of the loop, so the time is that of walking rows already read.
    ds.open(database()->conn(), QStringLiteral("SELECT * FROM BenchRead"));
    for (auto _ : state) {
        Decimal total;
        // first() goes back to the start for each pass; without it the second pass would begin at
        // the end and add up nothing.
        for (ds.first(); !ds.eof(); ds.next())
            total += ds.field(QStringLiteral("Price")).asDecimal();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_FilterAndSort(benchmark::State &state)
{
    DataSet ds;
    ds.open(database()->conn(), QStringLiteral("SELECT * FROM BenchRead"));
    for (auto _ : state) {
        // A row needs both parts: i = 15 has quantity 15 and a 5 in its name and stays, while i =
        // 5 has the 5 but only quantity 5 and goes.
        ds.setFilter(QStringLiteral("Quantity>10 AND GoodsName LIKE '%5%'"));
        ds.setFiltered(true);
        ds.setSort(QStringLiteral("GoodsCode DESC, BuyDate"));
        benchmark::DoNotOptimize(ds.recordCount());
        // Filter and sort are taken off again so that the next pass starts from the full, unsorted
        // rows. This is part of the measured time.
        ds.setFiltered(false);
        ds.setSort(QString());
    }
}

BENCHMARK(BM_BareQueryRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NavigateAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FilterAndSort)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers need an application object, so it is made before any connection is opened.
    QCoreApplication app(argc, argv);
    std::printf("rows: %d\n", kRows);
    bench::Recorder recorder;
    int rc = 1;
    bool within = true;
    try {
        rc = bench::run(argc, argv, recorder, {5, true});
        const double open = recorder.median("BM_Open");
        const double bare = recorder.median("BM_BareQueryRead");
        char what[160];
        std::snprintf(what, sizeof what, "data set open %.1f ms, bare read %.1f ms", open, bare);
        // If the bare read has no time, the ratio is given as 0 rather than divided by zero. An
        // open of 300 ms against a read of 100 ms gives 3.
        within = bench::reportRatio(what, bare > 0 ? open / bare : 0, 3.0);
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.reason()));
        rc = 1;
    }
    // The database sits in a function's static, which would outlive app. It is released here by
    // hand, while the application object still exists and before test::shutdown().
    database().reset();
    test::shutdown();
    return bench::exitCode(rc, within);
}
