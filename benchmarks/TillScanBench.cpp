// Scanning a bar code into a sale line on the till's local store of 100,000
// goods with 100,000 auxiliary codes, against one bare indexed SELECT of the
// goods row. The local store is the till's own embedded database whatever
// server the test run names.
#include "benchmarks/common/BareSelect.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/CodedGoods.h"
#include "pos/GoodsEntry.h"
#include "pos/LocalStore.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;
using namespace tolvex::pos;

namespace {

// Builds a local store in a temporary folder and times look-ups in it by bar code. The scan goes
// through FindGoodsOffline into a SaleBill, the yardstick through one SELECT, both over
// dm().conClient and both picking goods with nth. main runs them, takes the best time of each and
// turns their ratio into the exit code.
const int kGoods = bench::rows(100000);

using bench::auxBarCode;
using bench::codedGoodsNo;
using bench::mainBarCode;

void prepareStore(const QString &folder)
{
    const QString file = folder + QStringLiteral("/Velko.db");
    createLocalStore(file);
    if (!OpenLocalDatabase(file))
        qFatal("cannot open the local store");
    Connection &c = dm().conClient;
    // The first six placeholders belong to fillCodedGoods, so the added ones start at index 6. For
    // goods 300 they give 1.50, 50.20, 12 and 12.00.
    bench::fillCodedGoods(c, kGoods, QStringLiteral("SRefPrice, CostPrice, BigUnitQty, BUSRefPrice, SalesType, StopFlag"),
                          QStringLiteral("?, ?, ?, ?, 0, 0"), [](QSqlQuery &goods, int i) {
                              goods.bindValue(6, QStringLiteral("%1.50").arg(i % 300 + 1));
                              goods.bindValue(7, QStringLiteral("%1.20").arg(i % 250));
                              goods.bindValue(8, 12);
                              goods.bindValue(9, QStringLiteral("%1.00").arg(i % 300 + 12));
                          });
    c.execBatch(QStringLiteral("ANALYZE"));
    till().blnOnLine = false;
    till().intAmountPoint = 2;
}

// Codes spread over the table, half of them main and half auxiliary codes.
int nth(int64_t n) { return bench::spreadGoods(n, kGoods); }

void BM_ScanIntoSaleLine(benchmark::State &state)
{
    SaleBill bill;
    bill.header.OrderNo = QStringLiteral("XS-BENCH");
    int64_t n = 0;
    int64_t found = 0;
    for (auto _ : state) {
        // The goods and the kind of code both derive from n, so n may only advance after both are
        // chosen.
        const int i = nth(n);
        const QString code = n % 2 == 0 ? mainBarCode(i) : auxBarCode(i);
        ++n;
        // Emptying the bill makes each scan start a new line; otherwise the bill would grow and
        // the size check would fail from the second scan on.
        bill.lines.clear();
        bill.current = -1;
        // A hit counts only if the line holds the expected goods, so finding a wrong one also
        // fails the run.
        if (FindGoodsOffline(bill, code, Decimal(100), Decimal(), Decimal(1)) && bill.lines.size() == 1
            && bill.lines[0].GoodsNo == codedGoodsNo(i))
            ++found;
        benchmark::DoNotOptimize(bill.lines.size());
    }
    if (found != n)
        state.SkipWithError("a scan did not give the goods' line");
}
BENCHMARK(BM_ScanIntoSaleLine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareIndexedSelect(benchmark::State &state)
{
    // The statement searches JBGoods.BarCode alone, so it gets main codes throughout, where the
    // scan alternates with auxiliary ones.
    bench::bareSelectLoop(state, dm().conClient, QStringLiteral("SELECT a.* FROM JBGoods a WHERE a.BarCode = :Code"),
                          [](int64_t n) { return mainBarCode(nth(n)); });
}
BENCHMARK(BM_BareIndexedSelect)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Qt's database drivers need an application object, so it comes before the store is opened.
    QCoreApplication app(argc, argv);
    setPrompts(std::make_shared<RecordingPrompts>());
    QTemporaryDir folder;
    prepareStore(folder.path());

    bench::Recorder recorder;
    const int rc = bench::run(argc, argv, recorder, {5, true});
    const double scan = recorder.best("BM_ScanIntoSaleLine");
    const double bare = recorder.best("BM_BareIndexedSelect");
    char what[220];
    std::snprintf(what, sizeof what,
                  "local store of %d goods with as many auxiliary codes, best of the repetitions: scan into a sale "
                  "line %.1f us, bare select %.1f us",
                  kGoods, scan, bare);
    // A bare time of zero yields the ratio 0 instead of a division by zero.
    const bool within = bench::reportRatio(what, bare > 0 ? scan / bare : 0, 2.0);
    // Closed before the temporary folder goes out of scope and deletes the database file.
    dm().conClient.close();
    return bench::exitCode(rc, within);
}
