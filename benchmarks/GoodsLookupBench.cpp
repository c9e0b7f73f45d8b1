// The goods look-up by bar code over 100,000 goods with 100,000 auxiliary
// codes against one bare indexed SELECT of the same goods row. The server is
// chosen by TOLVEX_TEST_SERVER (embedded or postgres), as for the tests.
#include "benchmarks/common/BareSelect.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/WindowBench.h"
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

QString goodsNo(int i) { return QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0')); }
QString mainCode(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }
QString auxCode(int i) { return QStringLiteral("AUX%1").arg(i, 10, 10, QLatin1Char('0')); }

void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    QSqlQuery goods = c.prepare(QStringLiteral(
        "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, SRefPrice, BRefPrice, "
        "StopFlag, CombineFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery aux = c.prepare(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (?, ?, ?)"));
    for (int i = 1; i <= kGoods; ++i) {
        goods.bindValue(0, goodsNo(i));
        goods.bindValue(1, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')));
        goods.bindValue(2, QStringLiteral("商品%1号").arg(i));
        goods.bindValue(3, mainCode(i));
        goods.bindValue(4, QStringLiteral("规格%1").arg(i % 37));
        goods.bindValue(5, QStringLiteral("个"));
        goods.bindValue(6, QStringLiteral("%1.50").arg(i % 300));
        goods.bindValue(7, QStringLiteral("%1.20").arg(i % 250));
        goods.bindValue(8, 0);
        goods.bindValue(9, 0);
        c.execPrepared(goods);
        aux.bindValue(0, goodsNo(i));
        aux.bindValue(1, auxCode(i));
        aux.bindValue(2, i % 3);
        c.execPrepared(aux);
    }
    tx.commit();
    if (c.isPostgres())
        c.execBatch(QStringLiteral("ANALYZE JBGoods; ANALYZE JBGoodsBarCode"));
    else
        c.execBatch(QStringLiteral("ANALYZE"));

    auto main = std::make_unique<Connection>();
    if (!main->open(g_db->params()))
        qFatal("%s", qPrintable(main->lastError()));
    TDMFM::instance().adoptAccountConnection(std::move(main));
    Session &s = session();
    s.strUserNo = QString::fromLatin1(database::kAdminUserNo);
    s.strUserCode = QString::fromLatin1(database::kAdminUserCode);
    s.strUserName = QStringLiteral("系统管理员");
    s.strOrgDptNo = QStringLiteral("1111");
    s.strClientRight = QStringLiteral(" 1=1 ");
    // A code that matches no goods would open a dialog: none here.
    setSelectDialogStep([](const SelectRequest &) { return SelectOutcome{}; });
}

// Codes spread over the table, half of them main and half auxiliary codes.
int nth(int64_t n) { return int((n * 7919) % kGoods) + 1; }

void BM_FindOrSelectGoodsByBarCode(benchmark::State &state)
{
    int64_t n = 0;
    int found = 0;
    for (auto _ : state) {
        const int i = nth(n);
        const QString code = n % 2 == 0 ? mainCode(i) : auxCode(i);
        ++n;
        DataSet ds;
        if (FindOrSelectGoods(QStringLiteral("BarCode"), code, QString(), ds)
            && ds.value(QStringLiteral("GoodsNo")).toString() == goodsNo(i))
            ++found;
        benchmark::DoNotOptimize(ds.recordCount());
    }
    if (found != n)
        state.SkipWithError("a goods was not found by its code");
}
BENCHMARK(BM_FindOrSelectGoodsByBarCode)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareIndexedSelect(benchmark::State &state)
{
    bench::bareSelectLoop(state, mainConnection(), QStringLiteral("SELECT a.* FROM JBGoods a WHERE a.BarCode = :Code"),
                          [](int64_t n) { return mainCode(nth(n)); });
}
BENCHMARK(BM_BareIndexedSelect)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    bench::WindowBenchApp app(argc, argv);
    prepareDatabase();

    bench::Recorder recorder;
    const int rc = bench::run(argc, argv, recorder, {5, true});
    const double lookup = recorder.best("BM_FindOrSelectGoodsByBarCode");
    const double bare = recorder.best("BM_BareIndexedSelect");
    char what[200];
    std::snprintf(what, sizeof what,
                  "%d goods with as many auxiliary codes, best of the repetitions: look-up %.1f us, bare select %.1f us",
                  kGoods, lookup, bare);
    const bool within = bench::reportRatio(what, bare > 0 ? lookup / bare : 0, 2.0);

    TDMFM::instance().adoptAccountConnection(nullptr);
    g_db.reset();
    test::shutdown();
    return bench::exitCode(rc, within);
}
