// Uploading 10,000 sales made offline (a header and three lines each) from
// the till's local store to the server, against bare prepared inserts of the
// same rows, one transaction per sale, on the server of the test run (the
// figure that counts is PostgreSQL's).
#include "benchmarks/common/BenchSupport.h"
#include "database/Schema.h"
#include "pos/LocalStore.h"
#include "pos/SaleBill.h"
#include "pos/SaleSave.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;
using namespace tolvex::pos;

namespace {

// Generates the sales once in memory and writes the same rows by two routes. For the upload they
// are first put into the local store, from where UploadLocalSales moves them to the server; the
// bare route inserts them into the server directly. Both begin by emptying the server's sale
// tables, because the order numbers repeat from run to run. prepare has to run once before them,
// as it opens both till connections and fills g_sales.
const int kSales = bench::rows(10000, 20);
std::unique_ptr<test::ScratchDatabase> g_server;
QList<SaleBill> g_sales;

QString placeholders(int n)
{
    // Three columns give "?,?,?"; zero gives an empty text.
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QLatin1Char(','));
}

// Prepared inserts of rows into a table, one statement per table.
void insertRows(Connection &c, const QString &table, const RowSet &rows)
{
    // The text is built once per call and is the same for equal columns, so the statement can be
    // reused from row to row. Each row must hold its values in the order of rows.columns.
    const QString sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                            .arg(table, rows.columns.join(QLatin1Char(',')), placeholders(int(rows.columns.size())));
    // finish() releases the result, leaving the statement ready to run again with the next row.
    for (const QVariantList &row : rows.rows)
        c.execCachedPositional(sql, row).finish();
}

void prepare(const QString &folder)
{
    g_server = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
    Connection &s = g_server->conn();
    database::createAccountSchema(s);
    {
        // The block ends the transaction before the till's server connection is opened below; that
        // separate connection sees only committed goods.
        Transaction tx(s);
        for (int g = 1; g <= 3; ++g)
            s.exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, SRefPrice) VALUES(:n, :n, :n, 2)"),
                   {{QStringLiteral("n"), QStringLiteral("G%1").arg(g)}});
        tx.commit();
    }
    if (!dm().conServer.open(g_server->params()))
        qFatal("%s", qPrintable(dm().conServer.lastError()));
    const QString file = folder + QStringLiteral("/Velko.db");
    createLocalStore(file);
    if (!OpenLocalDatabase(file))
        qFatal("cannot open the local store");
    till().blnOnLine = true;
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 0));
    for (int i = 0; i < kSales; ++i) {
        SaleBill b;
        // Five padded digits keep the numbers unique and equally long: the first sale ends in
        // 00000, the 10,000th in 09999.
        b.header.OrderNo = QStringLiteral("XSSH01BNCH20240501%1").arg(i, 5, 10, QLatin1Char('0'));
        // One second apart, 10,000 sales run from 09:00:00 to 11:46:39, so they stay on the day
        // written in the order number.
        b.header.OrderDate = when.addSecs(i);
        b.header.ShopNo = QStringLiteral("P1");
        b.header.StoreNo = QStringLiteral("S01");
        b.header.CashierNo = QStringLiteral("A");
        b.header.OnOverOrderNo = QStringLiteral("JB1");
        for (int l = 1; l <= 3; ++l) {
            SaleLine line;
            line.SerialNo = l;
            line.GoodsNo = QStringLiteral("G%1").arg(l);
            line.GoodsCode = line.GoodsNo;
            // Quantities 1, 2 and 3 make the three amounts add up to six times the price.
            line.Quantity = Decimal(l);
            line.Price = Decimal::fromRaw(20000 + i % 100);
            line.Amount = line.Price * line.Quantity;
            b.lines << line;
        }
        CalcSaleTotals(b);
        // Copies a total, so it has to follow CalcSaleTotals.
        b.header.CashAmount = b.header.RealAmount;
        g_sales << b;
    }
}

void clearServerSales()
{
    Connection &s = dm().conServer;
    // Lines go before headers, so that no line is left without its header between the two
    // statements.
    s.exec(QStringLiteral("DELETE FROM QTSaleOrderDetail"));
    s.exec(QStringLiteral("DELETE FROM QTSaleOrder"));
}

void fillLocalStore()
{
    Connection &c = dm().conClient;
    // One transaction for the whole fill spares a commit per row; this part is not timed.
    Transaction tx(c);
    for (const SaleBill &b : g_sales) {
        insertRows(c, QStringLiteral("QTSaleOrder"), b.headerRows());
        insertRows(c, QStringLiteral("QTSaleOrderDetail"), b.lineRows());
    }
    tx.commit();
}

void BM_UploadLocalSales(benchmark::State &state)
{
    for (auto _ : state) {
        // Clearing and refilling stay outside the timing. The local store needs no clearing of its
        // own, as a complete upload leaves it empty, which the check after the loop confirms.
        state.PauseTiming();
        clearServerSales();
        fillLocalStore();
        state.ResumeTiming();
        const QStringList failed = UploadLocalSales();
        if (!failed.isEmpty()) {
            state.SkipWithError("a sale failed to upload");
            break;
        }
    }
    // Both sides are checked: a sale copied but not removed locally fails as well as one that
    // never arrived.
    if (dm().conServer.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt() != kSales
        || dm().conClient.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt() != 0)
        state.SkipWithError("the upload did not move every sale");
}
// One iteration already handles all the sales, and a further one would need the stores set up
// again.
BENCHMARK(BM_UploadLocalSales)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BarePreparedInserts(benchmark::State &state)
{
    Connection &s = dm().conServer;
    for (auto _ : state) {
        state.PauseTiming();
        clearServerSales();
        state.ResumeTiming();
        for (const SaleBill &b : g_sales) {
            // Opened inside the loop so that each sale pays for its own commit.
            Transaction tx(s);
            insertRows(s, QStringLiteral("QTSaleOrder"), b.headerRows());
            insertRows(s, QStringLiteral("QTSaleOrderDetail"), b.lineRows());
            tx.commit();
        }
    }
    if (s.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt() != kSales)
        state.SkipWithError("the bare inserts missed a sale");
}
BENCHMARK(BM_BarePreparedInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setPrompts(std::make_shared<RecordingPrompts>());
    QTemporaryDir folder;
    prepare(folder.path());

    bench::Recorder recorder;
    const int rc = bench::run(argc, argv, recorder, {3, true});
    const double upload = recorder.best("BM_UploadLocalSales");
    const double bare = recorder.best("BM_BarePreparedInserts");
    char what[220];
    std::snprintf(what, sizeof what,
                  "%d offline sales of three lines, best of the repetitions: upload %.0f ms, bare prepared inserts %.0f ms",
                  kSales, upload, bare);
    const bool within = bench::reportRatio(what, bare > 0 ? upload / bare : 0, 3.0);
    // The till's connections close before the scratch database is released, since PostgreSQL
    // refuses to drop a database that still has sessions.
    dm().conServer.close();
    dm().conClient.close();
    // Released explicitly, because a global would otherwise be destroyed only after main has ended
    // and the application object is gone.
    g_server.reset();
    test::shutdown();
    return bench::exitCode(rc, within);
}
