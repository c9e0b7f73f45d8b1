// Throughput of the account-set backup: writing a backup file from the
// embedded server and loading it into the server named by TOLVEX_TEST_SERVER,
// each for a small and a large table. The load's time per row must not grow
// with the size of the table.

#include "benchmarks/common/BenchSupport.h"
#include "platform/db/BackupFile.h"
#include "platform/db/DatabaseServer.h"
#include "tests/common/TestDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace tolvex;

namespace {

// Parameters of the embedded server in the tests' data folder. The folder is made here, since
// databases are created in it right afterwards.
ConnectParams embedded()
{
    ConnectParams p;
    p.dataFolder = test::dataFolder();
    QDir().mkpath(p.dataFolder);
    return p;
}

// The goods-like table, on either server (a backup loads into tables the
// database has).
void createGoodsTable(Connection &c)
{
    // The key and photo columns differ between the servers, so their types are filled in from the
    // connection. Source and target both come through here and so have the same columns, whichever
    // server they are on.
    c.execBatch(QStringLiteral("CREATE TABLE JBGoods (GoodsNo %1 PRIMARY KEY, GoodsName TEXT, Price NUMERIC(18,4), "
                               "LastBuyDate TIMESTAMP, StopFlag INTEGER, Photo %2)")
                    .arg(c.dialect().caseInsensitiveText(20),
                         c.isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
}

// An embedded database with `rows` rows of a goods-like table.
QString makeSource(int rows)
{
    // Returns only the name: the connection closes on return, and the caller has to drop the
    // database when done with it.
    const QString name = test::uniqueDatabaseName(QStringLiteral("bench"));
    DatabaseServer::create(embedded(), name);
    Connection c;
    c.open(DatabaseServer::databaseParams(embedded(), name));
    createGoodsTable(c);
    Transaction tx(c);
    QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO JBGoods VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        q.bindValue(0, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')));
        q.bindValue(1, QStringLiteral("商品名称 %1").arg(i));
        // Four decimals fit the scale of Price exactly, so row 2 stores 2.4690 without rounding.
        q.bindValue(2, i * 1.2345);
        q.bindValue(3, QStringLiteral("2024-03-01 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
        q.bindValue(4, i % 2);
        // Every tenth row carries 256 bytes and the rest a null of the same type, so 1,000 rows
        // hold 100 photos and the backup meets both filled and null binary values.
        q.bindValue(5, i % 10 == 0 ? QVariant(QByteArray(256, 'x')) : QVariant(QMetaType(QMetaType::QByteArray)));
        c.execPrepared(q);
    }
    tx.commit();
    return name;
}

void BM_WriteBackup(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString source = makeSource(rows);
    QTemporaryDir dir;
    {
        Connection c;
        c.open(DatabaseServer::databaseParams(embedded(), source));
        for (auto _ : state)
            BackupFile::write(c, dir.filePath(QStringLiteral("b.dat")), QStringLiteral("bench"));
    }
    // The inner block has closed the connection by now, so the database is no longer in use when
    // it is dropped.
    DatabaseServer::drop(embedded(), source);
    state.SetItemsProcessed(state.iterations() * rows);
}

// The backup is written once, always from the embedded server; only the loading into the server
// under test is timed.
void BM_LoadBackup(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString source = makeSource(rows);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.dat"));
    {
        Connection c;
        c.open(DatabaseServer::databaseParams(embedded(), source));
        BackupFile::write(c, file, QStringLiteral("bench"));
    }
    DatabaseServer::drop(embedded(), source);
    const ConnectParams server = test::serverParams();
    for (auto _ : state) {
        state.PauseTiming();
        // A new database per round means that load() always meets an empty table and never the
        // rows of the round before.
        const QString target = test::uniqueDatabaseName(QStringLiteral("benchload"));
        DatabaseServer::create(server, target);
        {
            Connection c;
            c.open(DatabaseServer::databaseParams(server, target));
            createGoodsTable(c);
            state.ResumeTiming();
            BackupFile::load(file, c);
            // Pausing inside the block keeps closing the connection and dropping the database out
            // of the measured time.
            state.PauseTiming();
        }
        DatabaseServer::drop(server, target);
        // The library expects a running clock when the loop asks for its next round, so it is
        // started again even though the next step pauses it.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

const int kSmall = bench::rows(1000, 20);
const int kLarge = bench::rows(20000, 200);

// The argument becomes part of the benchmark's name, as in BM_LoadBackup/1000, and main() looks
// the results up under that name.
BENCHMARK(BM_WriteBackup)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBackup)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Recorder recorder;
    int rc = 1;
    bool within = true;
    try {
        rc = bench::run(argc, argv, recorder);
        const double small = recorder.median("BM_LoadBackup/" + std::to_string(kSmall));
        const double large = recorder.median("BM_LoadBackup/" + std::to_string(kLarge));
        // Comparing per row takes the size out: 1,000 rows in 50 ms are 0.05 ms each, 20,000 rows
        // in 1,200 ms are 0.06, which gives a ratio of 1.2.
        const double perRowSmall = small / kSmall, perRowLarge = large / kLarge;
        char what[200];
        std::snprintf(what, sizeof what, "load of %d rows %.1f ms, of %d rows %.1f ms; time per row large / small",
                      kSmall, small, kLarge, large);
        // Without a time for the small table the ratio is given as 0, which avoids a division by
        // zero.
        within = bench::reportRatio(what, perRowSmall > 0 ? perRowLarge / perRowSmall : 0, 2.0);
    } catch (const DbError &e) {
        std::fprintf(stderr, "database error: %s\n", qPrintable(e.reason()));
        rc = 1;
    }
    // Placed after the catch block so that it also runs when a database error has ended the
    // benchmarks.
    test::shutdown();
    return bench::exitCode(rc, within);
}
