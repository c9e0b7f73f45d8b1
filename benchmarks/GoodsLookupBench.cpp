// The goods look-up by bar code over 100,000 goods with 100,000 auxiliary
// codes against one bare indexed SELECT of the same goods row. The server is
// chosen by TOLVEX_TEST_SERVER (embedded or postgres), as for the tests.
#include "benchmarks/common/BareSelect.h"
#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/CodedGoods.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;

namespace {

const int kGoods = bench::rows(100000);

std::unique_ptr<test::ScratchDatabase> g_db;

using bench::auxBarCode;
using bench::codedGoodsNo;
using bench::mainBarCode;

void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    // The four column names, the four placeholders and the bind positions 6 to 9 must stay in
    // step. A further column needs a name, a question mark and position 10.
    bench::fillCodedGoods(c, kGoods, QStringLiteral("SRefPrice, BRefPrice, StopFlag, CombineFlag"),
                          QStringLiteral("?, ?, ?, ?"), [](QSqlQuery &goods, int i) {
                              // The prices repeat with different periods: goods 301 gets 1.50 here
                              // and 51.20 on the next line.
                              goods.bindValue(6, QStringLiteral("%1.50").arg(i % 300));
                              goods.bindValue(7, QStringLiteral("%1.20").arg(i % 250));
                              goods.bindValue(8, 0);
                              goods.bindValue(9, 0);
                          });
    if (c.isPostgres())
        c.execBatch(QStringLiteral("ANALYZE JBGoods; ANALYZE JBGoodsBarCode"));
    else
        c.execBatch(QStringLiteral("ANALYZE"));

    Session &s = bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("1111"));
    // This condition is true for any row, so as a row filter it excludes nothing.
    s.strClientRight = QStringLiteral(" 1=1 ");
    // A code that matches no goods would open a dialog: none here.
    setSelectDialogStep([](const SelectRequest &) { return SelectOutcome{}; });
}

// Codes spread over the table, half of them main and half auxiliary codes.
int nth(int64_t n) { return bench::spreadGoods(n, kGoods); }

void BM_FindOrSelectGoodsByBarCode(benchmark::State &state)
{
    int64_t n = 0;
    int found = 0;
    for (auto _ : state) {
        // The goods and the kind of code both come from the same n, which is why n is raised only
        // after both are chosen. Even rounds use the main code and odd rounds the auxiliary one.
        const int i = nth(n);
        const QString code = n % 2 == 0 ? mainBarCode(i) : auxBarCode(i);
        ++n;
        // A new data set per round keeps a row of the previous look-up from passing as a hit, and
        // its construction belongs to the measured cost.
        DataSet ds;
        if (FindOrSelectGoods(QStringLiteral("BarCode"), code, QString(), ds)
            && ds.value(QStringLiteral("GoodsNo")).toString() == codedGoodsNo(i))
            ++found;
        benchmark::DoNotOptimize(ds.recordCount());
    }
    // A hit counts only if the goods number matches the code asked for, so one miss or one wrong
    // goods leaves found below n and fails the benchmark. The comparison waits until the timed
    // loop is over.
    if (found != n)
        state.SkipWithError("a goods was not found by its code");
}
BENCHMARK(BM_FindOrSelectGoodsByBarCode)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareIndexedSelect(benchmark::State &state)
{
    // The bare select uses the same spread of goods as the look-up but main codes alone, because
    // it searches the BarCode column of JBGoods without touching the auxiliary codes.
    bench::bareSelectLoop(state, mainConnection(), QStringLiteral("SELECT a.* FROM JBGoods a WHERE a.BarCode = :Code"),
                          [](int64_t n) { return mainBarCode(nth(n)); });
}
BENCHMARK(BM_BareIndexedSelect)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double lookup, double bare) {
        return bench::printed(
            "%d goods with as many auxiliary codes, best of the repetitions: look-up %.1f us, bare select %.1f us",
            kGoods, lookup, bare);
    };
    // Both benchmarks report in microseconds, so their figures can be divided and printed by
    // describe without conversion. A changed unit on one of them would distort the ratio.
    const bench::RatioBench ratio{"BM_FindOrSelectGoodsByBarCode", "BM_BareIndexedSelect", 2.0, {5, true}, describe};
    return bench::ratioBenchMain(argc, argv, ratio, prepareDatabase, g_db);
}
