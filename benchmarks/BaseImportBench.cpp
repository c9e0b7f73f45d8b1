// Importing 100,000 goods from a .csv file through the base-data import
// (reading the file, mapping, name look-ups, conversions, keys and stamps,
// blocks of rows per transaction) against bare prepared inserts of the same
// rows, committed in the same blocks. The server is chosen by
// TOLVEX_TEST_SERVER (embedded or postgres), as for the tests.
#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/admin/BaseImport.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;

namespace {

const int kGoods = bench::rows(100000, 300);
// Rows per transaction in the bare case: 100,000 goods make 500 commits. It has to follow the
// block size of the import, or the two cases would differ in their number of commits.
constexpr int kBlock = 200;

std::unique_ptr<test::ScratchDatabase> g_db;
QTemporaryDir g_dir;
QString g_csv;

// Seven names, 类别0 to 类别6, taken in turn. The file and the bare case's look-up both use this
// function, so a row gets the same type in either case.
QString typeName(int i) { return QStringLiteral("类别%1").arg(i % 7); }

void prepare()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("benchimport"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("1111"));

    g_csv = g_dir.filePath(QStringLiteral("goods.csv"));
    QFile f(g_csv);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(g_csv));
    // The titles are what autoMap() has to go by when it pairs the columns with the import's
    // fields, so changing one can leave its column unmapped.
    QByteArray text = "商品编号,商品名称,商品类别,单位,参考销价,参考进价\n";
    // Row 301 reads G000301, 商品301号, 类别0, 个, 1.50, 51.20. The fourth and fifth markers supply only
    // the whole part of the prices; the decimals are fixed text behind them.
    for (int i = 1; i <= kGoods; ++i)
        text += QStringLiteral("G%1,商品%2号,%3,个,%4.50,%5.20\n")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(typeName(i))
                    .arg(i % 300)
                    .arg(i % 250)
                    .toUtf8();
    // The file is closed when f goes out of scope, so its content is complete before the import
    // opens it.
    f.write(text);
}

void clearGoods()
{
    mainConnection().execBatch(QStringLiteral("DELETE FROM JBGoods"));
}

// Relies on the goods being the first entry of importTargets(); a change in that order would send
// the file to another table.
const ImportTarget &goodsTarget() { return importTargets().first(); }

void BM_ImportGoodsFromCsv(benchmark::State &state)
{
    Connection &c = mainConnection();
    for (auto _ : state) {
        state.PauseTiming();
        clearGoods();
        state.ResumeTiming();
        // Opening and reading the file lie inside the measured time, as they are part of what an
        // import costs its user.
        std::unique_ptr<ImportSource> source = openSpreadsheetSource(g_csv);
        const SheetTable sheet = source->read(source->tables().first());
        BaseImport import(c, goodsTarget());
        const ImportResult r = import.run(sheet, autoMap(sheet.titles, importFields(c, goodsTarget())));
        // Skipped or failed rows would shorten the run, so a count other than the full number
        // voids the measurement.
        if (r.added != kGoods) {
            state.SkipWithError("the import did not add every goods");
            break;
        }
    }
}
BENCHMARK(BM_ImportGoodsFromCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BarePreparedInserts(benchmark::State &state)
{
    Connection &c = mainConnection();
    // The type numbers the import found or made.
    QHash<QString, QString> types;
    // Read once before the loop, so this look-up does not count towards the time of the bare
    // inserts.
    QSqlQuery t = c.exec(QStringLiteral("SELECT GoodsTypeName, GoodsTypeNo FROM JBGoodsType"));
    while (t.next())
        types.insert(t.value(0).toString(), t.value(1).toString());
    for (auto _ : state) {
        state.PauseTiming();
        clearGoods();
        state.ResumeTiming();
        QSqlQuery insert = c.prepare(QStringLiteral(
            "INSERT INTO JBGoods (GoodsCode, GoodsName, BaseUnit, SRefPrice, BRefPrice, GoodsTypeNo, DownLogNo, GoodsNo) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int start = 1; start <= kGoods; start += kBlock) {
            Transaction tx(c);
            // The second condition cuts the last block short: 300 goods give one block of 200 and
            // one of 100.
            for (int i = start; i < start + kBlock && i <= kGoods; ++i) {
                insert.bindValue(0, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')));
                insert.bindValue(1, QStringLiteral("商品%1号").arg(i));
                insert.bindValue(2, QStringLiteral("个"));
                // Raw values count ten-thousandths, so for row 301 the sum 1 * 10000 + 5000 is
                // 1.5, the same price as the 1.50 in the file.
                insert.bindValue(3, c.dialect().toBindValue(Decimal::fromRaw(qint64(i % 300) * 10000 + 5000).toVariant()));
                insert.bindValue(4, c.dialect().toBindValue(Decimal::fromRaw(qint64(i % 250) * 10000 + 2000).toVariant()));
                insert.bindValue(5, types.value(typeName(i)));
                insert.bindValue(6, i);
                // The key is put together from the prefix given to the session in prepare() and a
                // six-digit number, so row 301 becomes 1111000301.
                insert.bindValue(7, QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0')));
                c.execPrepared(insert);
            }
            tx.commit();
        }
    }
}
BENCHMARK(BM_BarePreparedInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double import, double bare) {
        return bench::printed("%d goods from a .csv, best of the repetitions: import %.0f ms, bare inserts %.0f ms",
                              kGoods, import, bare);
    };
    // The import runs first: it makes the goods types the bare inserts use.
    const bench::RatioBench ratio{"BM_ImportGoodsFromCsv", "BM_BarePreparedInserts", 3.0, {3, false}, describe};
    return bench::ratioBenchMain(argc, argv, ratio, prepare, g_db);
}
