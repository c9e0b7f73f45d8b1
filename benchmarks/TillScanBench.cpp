// Scanning a bar code into a sale line on the till's local store of 100,000
// goods with 100,000 auxiliary codes, against one bare indexed SELECT of the
// goods row. The local store is the till's own embedded database whatever
// server the test run names.
#include "benchmarks/common/BareSelect.h"
#include "benchmarks/common/BenchSupport.h"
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

const int kGoods = bench::rows(100000);

QString goodsNo(int i) { return QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0')); }
QString mainCode(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }
QString auxCode(int i) { return QStringLiteral("AUX%1").arg(i, 10, 10, QLatin1Char('0')); }

void prepareStore(const QString &folder)
{
    const QString file = folder + QStringLiteral("/Velko.db");
    createLocalStore(file);
    if (!OpenLocalDatabase(file))
        qFatal("cannot open the local store");
    Connection &c = dm().conClient;
    Transaction tx(c);
    QSqlQuery goods = c.prepare(QStringLiteral(
        "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, SRefPrice, CostPrice, "
        "BigUnitQty, BUSRefPrice, SalesType, StopFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"));
    QSqlQuery aux = c.prepare(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (?, ?, ?)"));
    for (int i = 1; i <= kGoods; ++i) {
        goods.bindValue(0, goodsNo(i));
        goods.bindValue(1, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')));
        goods.bindValue(2, QStringLiteral("商品%1号").arg(i));
        goods.bindValue(3, mainCode(i));
        goods.bindValue(4, QStringLiteral("规格%1").arg(i % 37));
        goods.bindValue(5, QStringLiteral("个"));
        goods.bindValue(6, QStringLiteral("%1.50").arg(i % 300 + 1));
        goods.bindValue(7, QStringLiteral("%1.20").arg(i % 250));
        goods.bindValue(8, 12);
        goods.bindValue(9, QStringLiteral("%1.00").arg(i % 300 + 12));
        c.execPrepared(goods);
        aux.bindValue(0, goodsNo(i));
        aux.bindValue(1, auxCode(i));
        aux.bindValue(2, i % 3);
        c.execPrepared(aux);
    }
    tx.commit();
    c.execBatch(QStringLiteral("ANALYZE"));
    till().blnOnLine = false;
    till().intAmountPoint = 2;
}

// Codes spread over the table, half of them main and half auxiliary codes.
int nth(int64_t n) { return int((n * 7919) % kGoods) + 1; }

void BM_ScanIntoSaleLine(benchmark::State &state)
{
    SaleBill bill;
    bill.header.OrderNo = QStringLiteral("XS-BENCH");
    int64_t n = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const int i = nth(n);
        const QString code = n % 2 == 0 ? mainCode(i) : auxCode(i);
        ++n;
        bill.lines.clear();
        bill.current = -1;
        if (FindGoodsOffline(bill, code, Decimal(100), Decimal(), Decimal(1)) && bill.lines.size() == 1
            && bill.lines[0].GoodsNo == goodsNo(i))
            ++found;
        benchmark::DoNotOptimize(bill.lines.size());
    }
    if (found != n)
        state.SkipWithError("a scan did not give the goods' line");
}
BENCHMARK(BM_ScanIntoSaleLine)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareIndexedSelect(benchmark::State &state)
{
    bench::bareSelectLoop(state, dm().conClient, QStringLiteral("SELECT a.* FROM JBGoods a WHERE a.BarCode = :Code"),
                          [](int64_t n) { return mainCode(nth(n)); });
}
BENCHMARK(BM_BareIndexedSelect)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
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
    const bool within = bench::reportRatio(what, bare > 0 ? scan / bare : 0, 2.0);
    dm().conClient.close();
    return bench::exitCode(rc, within);
}
