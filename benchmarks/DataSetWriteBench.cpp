// Writing 10,000 new rows: through a data set's change log (append, then
// applyUpdates in one transaction) against a bare prepared INSERT loop in one
// transaction. Runs on the server named by TOLVEX_TEST_SERVER and prints the
// ratio of the two times; the data set is meant to stay within 1.5 times the
// bare loop.

#include "benchmarks/common/BenchSupport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetWriter.h"
#include "tests/common/TestDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tolvex;

namespace {

const int kRows = bench::rows(10000);

// One row as plain values, made before any timing, so that neither way is charged for formatting
// the texts.
struct BenchRow
{
    QString goodsNo, goodsCode, goodsName, unit, barCode;
    qint64 quantity;
    double price;
    QDate buyDate;
};

// The order is that of the bare loop's bindValue positions 0 to 7. Moving a name here without
// moving its bind would write values into the wrong columns.
const QStringList kColumns = {QStringLiteral("GoodsNo"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"),
                              QStringLiteral("Unit"),    QStringLiteral("BarCode"),   QStringLiteral("Quantity"),
                              QStringLiteral("Price"),   QStringLiteral("BuyDate")};

struct Env
{
    std::unique_ptr<test::ScratchDatabase> db;
    std::vector<BenchRow> rows;
};

// Makes the two tables and the rows on the first call; later calls return the same Env. Each
// benchmark calls it before its loop, so the set-up stays out of the times.
Env &env()
{
    static Env e;
    if (!e.db) {
        e.db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
        Connection &c = e.db->conn();
        // Two tables of the same shape, one for each way, so that neither finds rows the other has
        // left.
        for (const char *table : {"BenchDataSet", "BenchBare"}) {
            c.execBatch(QStringLiteral("CREATE TABLE %1 (GoodsNo VARCHAR(12) NOT NULL PRIMARY KEY, GoodsCode %2, "
                                       "GoodsName VARCHAR(40), Unit VARCHAR(10), BarCode VARCHAR(20), "
                                       "Quantity INTEGER, Price NUMERIC(18,4), BuyDate DATE)")
                            .arg(QString::fromLatin1(table), c.dialect().caseInsensitiveText(20)));
        }
        e.rows.reserve(kRows);
        const QDate base(2024, 1, 1);
        for (int i = 0; i < kRows; ++i) {
            BenchRow r;
            r.goodsNo = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            r.goodsCode = QStringLiteral("G%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            r.goodsName = QStringLiteral("商品 %1").arg(i + 1);
            r.unit = (i % 3 == 0) ? QStringLiteral("箱") : QStringLiteral("个");
            r.barCode = QStringLiteral("69%1").arg(i + 1, 11, 10, QLatin1Char('0'));
            r.quantity = i % 97;
            // The added 0.0125 makes prices use all four decimals of NUMERIC(18,4): i = 1 gives
            // 1.2625 and i = 999 gives 1248.7625.
            r.price = (i % 1000) * 1.25 + 0.0125;
            r.buyDate = base.addDays(i % 365);
            e.rows.push_back(r);
        }
    }
    return e;
}

// Needed before every writing pass: the passes insert the same goods numbers, which are the
// primary key, so rows left over would make the next insert fail. A table name cannot be bound as
// a parameter, so it is put into the text; the callers pass fixed names.
void emptyTable(Connection &c, const char *table)
{
    c.execBatch(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
}

void BM_DataSetApplyUpdates(benchmark::State &state)
{
    Env &e = env();
    Connection &c = e.db->conn();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTable(c, "BenchDataSet");
        state.ResumeTiming();

        DataSet ds;
        // The condition is never true, so the query brings the table's columns but no rows, and
        // the data set starts empty with its fields known.
        ds.open(c, QStringLiteral("SELECT * FROM BenchDataSet WHERE 1=2"));
        for (const BenchRow &r : e.rows) {
            // Each row is one append, eight values set by column name, and one post. Up to here
            // the rows exist only in the data set; the table gets them from applyUpdates below.
            ds.append();
            ds.setValue(QStringLiteral("GoodsNo"), r.goodsNo);
            ds.setValue(QStringLiteral("GoodsCode"), r.goodsCode);
            ds.setValue(QStringLiteral("GoodsName"), r.goodsName);
            ds.setValue(QStringLiteral("Unit"), r.unit);
            ds.setValue(QStringLiteral("BarCode"), r.barCode);
            ds.setValue(QStringLiteral("Quantity"), r.quantity);
            ds.setValue(QStringLiteral("Price"), r.price);
            ds.setValue(QStringLiteral("BuyDate"), r.buyDate);
            ds.post();
        }
        // The changes are written in one go after the last row is posted, with GoodsNo named as
        // the key column.
        applyUpdates(ds, c, QStringLiteral("BenchDataSet"), {QStringLiteral("GoodsNo")});
    }
    // The table was emptied before the last pass, so the count equals kRows only if that pass
    // wrote every row. A mismatch marks the benchmark as failed instead of reporting a time for
    // less work.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM BenchDataSet")).toInt() != kRows)
        state.SkipWithError("the data set did not write every row");
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BarePreparedInsert(benchmark::State &state)
{
    Env &e = env();
    Connection &c = e.db->conn();
    const Dialect &d = c.dialect();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTable(c, "BenchBare");
        state.ResumeTiming();

        // Transaction, prepare and commit all fall within the timed part, as the data-set way also
        // pays for its own.
        Transaction tx(c);
        // The joined list has eight names for the eight question marks. The statement is prepared
        // once per pass and run again for each row with new values.
        QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO BenchBare (%1) VALUES (?,?,?,?,?,?,?,?)")
                                    .arg(kColumns.join(QLatin1Char(','))));
        for (const BenchRow &r : e.rows) {
            q.bindValue(0, r.goodsNo);
            q.bindValue(1, r.goodsCode);
            q.bindValue(2, r.goodsName);
            q.bindValue(3, r.unit);
            q.bindValue(4, r.barCode);
            q.bindValue(5, r.quantity);
            q.bindValue(6, r.price);
            // The date alone goes through the dialect here; the data-set way is given the plain
            // QDate.
            q.bindValue(7, d.toBindValue(r.buyDate));
            c.execPrepared(q);
        }
        tx.commit();
    }
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM BenchBare")).toInt() != kRows)
        state.SkipWithError("the bare loop did not write every row");
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The in-memory share of the data-set path: the same rows appended, nothing written.
void BM_DataSetAppendOnly(benchmark::State &state)
{
    Env &e = env();
    Connection &c = e.db->conn();
    for (auto _ : state) {
        // The data set is dropped at the end of each pass with its changes never applied. Set
        // against BM_DataSetApplyUpdates, the time shows how much of that way is spent before
        // anything is written.
        DataSet ds;
        // No rows are read, so it does not matter what the other benchmark has left in the table,
        // and no reset is needed.
        ds.open(c, QStringLiteral("SELECT * FROM BenchDataSet WHERE 1=2"));
        for (const BenchRow &r : e.rows) {
            ds.append();
            ds.setValue(QStringLiteral("GoodsNo"), r.goodsNo);
            ds.setValue(QStringLiteral("GoodsCode"), r.goodsCode);
            ds.setValue(QStringLiteral("GoodsName"), r.goodsName);
            ds.setValue(QStringLiteral("Unit"), r.unit);
            ds.setValue(QStringLiteral("BarCode"), r.barCode);
            ds.setValue(QStringLiteral("Quantity"), r.quantity);
            ds.setValue(QStringLiteral("Price"), r.price);
            ds.setValue(QStringLiteral("BuyDate"), r.buyDate);
            ds.post();
        }
    }
}
BENCHMARK(BM_DataSetAppendOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
// This and the next one make up the ratio, so both get the same minimum time. The append-only case
// above is for information and has none.
BENCHMARK(BM_BarePreparedInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::minTime(1.0));
BENCHMARK(BM_DataSetApplyUpdates)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::minTime(1.0));

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the first connection, as Qt loads its SQL drivers through it.
    QCoreApplication app(argc, argv);
    // The two ways run in several rounds, interleaved at random, and the
    // ratio takes their medians: a busy machine slows both alike.
    std::printf("rows per run: %d\n", kRows);
    bench::Recorder recorder;
    int rc = 1;
    bool within = true;
    try {
        rc = bench::run(argc, argv, recorder, {7, true});
        // The median is looked up by the function's name, so renaming a benchmark means changing
        // the text here as well.
        const double ds = recorder.median("BM_DataSetApplyUpdates");
        const double bare = recorder.median("BM_BarePreparedInsert");
        char what[160];
        std::snprintf(what, sizeof what, "data set %.1f ms, bare loop %.1f ms", ds, bare);
        // A data set at 150 ms against a bare loop at 100 ms gives 1.5. A bare time of zero gives
        // 0 instead of a division by zero.
        within = bench::reportRatio(what, bare > 0 ? ds / bare : 0, 1.5);
    } catch (const DbError &e) {
        // A database error ends the measuring but not the program: the exit code becomes 1 and the
        // clean-up below still runs.
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.reason()));
        rc = 1;
    }
    // env() keeps its database in a static that would live longer than app, so it is released
    // here, ahead of test::shutdown().
    env().db.reset();
    test::shutdown();
    return bench::exitCode(rc, within);
}
