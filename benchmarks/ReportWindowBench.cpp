// The stock movement ledger over 1,000,000 bill lines of 20,000 goods: the
// report window from its creation to the first paint of one month's rows,
// against the bare statement with the same parameters reading every value.
// The server is chosen by TOLVEX_TEST_SERVER (embedded or postgres), as for
// the tests.
#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/grid/DataGrid.h"
#include "reports/ReportQuery.h"
#include "reports/ui/TfrmRootReport.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;

namespace {

// Fills a scratch database with generated bills, then times two ways of reading one month of them.
// The prepare step in main builds the books, opens the main connection on them and counts the
// month's rows into g_monthRows. BM_OpenLedgerWindow drives the report form through its own edits
// and query button and checks its row count against that figure. BM_BareStatement runs the same
// report definition's SQL directly on the main connection.
const int kLines = bench::rows(1000000, 2400);
const int kGoods = bench::rows(20000, 40);
// At 1,000,000 lines this gives 10,000 bills, 5,000 in each master table. Spread over 365 days, a
// day gets 13 or 14 bills of each kind, and March 434 of each.
const int kLinesPerBill = bench::smoke() ? 2 : 100; // smoke: still bills every day of the year
const char *kLedgerClass = "TfrmQryCKDetail";

std::unique_ptr<test::ScratchDatabase> g_db;
// The window benchmark is registered first and so needs this count before the bare statement has
// run; that is why the prepare step fills it.
int g_monthRows = 0;

// Numbers 1..n as a set, for set-based inserts on both servers.
QString series(int n)
{
    // The recursion stops once i reaches n, so series(3) yields 1, 2, 3. The starting row is
    // unconditional: n below 1 still yields one row.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('B1', 'B1', '一号库'), "
                          "('B2', 'B2', '二号库')"));
    c.exec(series(kGoods) + QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit) "
                                           "SELECT 'G' || i, 'C' || i, '商品' || i, '个' FROM n"));
    // Receipts and deliveries alternate, a bill a day over 2025; every bill
    // has its lines of goods spread over the whole list.
    const int bills = kLines / kLinesPerBill;
    // PostgreSQL adds a whole number to a date directly, SQLite needs a modifier text. Bill 1
    // falls on 1 January, bill 60 on 1 March, and bill 366 starts the year again.
    const QString date = c.dialect().isPostgres()
                             ? QStringLiteral("DATE '2025-01-01' + ((i - 1) % 365)")
                             : QStringLiteral("date('2025-01-01', '+' || ((i - 1) % 365) || ' days')");
    for (const char *master : {"CKJHCheck", "CKXSCheck"}) {
        const bool sales = QLatin1String(master) == QLatin1String("CKXSCheck");
        c.exec(series(bills / 2) + QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, StoreNo, StoreName, CheckFlag, "
                                                  "InOutTypeNo) SELECT '%2' || i, %3, 'B1', '一号库', 1, 1 FROM n")
                                       .arg(QLatin1String(master), sales ? QStringLiteral("X") : QStringLiteral("J"), date));
        c.exec(series(bills / 2 * kLinesPerBill) +
               QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                              "CKPrice, CKAmount, Amount) SELECT '%2' || ((i - 1) / %3 + 1), (i - 1) % %3 + 1, "
                              "'G' || ((i * 37) % %4 + 1), 'C' || ((i * 37) % %4 + 1), '商品', 1 + i % 5, 2, "
                              "2 * (1 + i % 5), 3 * (1 + i % 5) FROM n")
                   .arg(QLatin1String(master), sales ? QStringLiteral("X") : QStringLiteral("J"))
                   .arg(kLinesPerBill)
                   .arg(kGoods));
    }
    // Must come before the login below, which opens a second connection that sees only committed
    // rows.
    tx.commit();
    // Refreshes the planner's statistics, so that the timed statements are planned for the filled
    // tables.
    c.exec(QStringLiteral("ANALYZE"));

    bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("01"));
}

// The ledger's panel for March 2025.
QList<PanelValue> marchPanel(const ReportDefinition &def)
{
    // Relies on the definition's first two panel entries being the period's start and end. The
    // window benchmark types the same dates into its edits; change both together or the row counts
    // part.
    return {{def.panel.at(0), QStringLiteral("2025-03-01")}, {def.panel.at(1), QStringLiteral("2025-03-31")}};
}

void BM_OpenLedgerWindow(benchmark::State &state)
{
    const ReportDefinition &def = *findReportDefinition(QString::fromLatin1(kLedgerClass));
    int rows = 0;
    for (auto _ : state) {
        auto *w = new TfrmRootReport(def);
        w->resize(1000, 700);
        if (!w->init()) {
            state.SkipWithError("the window did not open");
            break;
        }
        w->panelEdit(def.periodField, 31)->setText(QStringLiteral("2025-03-01"));
        w->panelEdit(def.periodField, 32)->setText(QStringLiteral("2025-03-31"));
        w->suiBtQueryClick();
        w->show();
        // show() only queues the painting; handling the events here brings the first paint into
        // the measured time.
        QApplication::processEvents();
        rows = w->dbgReport()->rowCount();
        // Destroying the window is kept out of the figure.
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    // The zero test is needed besides the comparison, because an empty month would match an
    // equally empty count.
    if (rows != g_monthRows || rows == 0)
        state.SkipWithError("the window did not show the month's rows");
    state.counters["rows"] = rows;
}
// Wall time, because with PostgreSQL the query runs in another process, whose work this process's
// CPU time would miss.
BENCHMARK(BM_OpenLedgerWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareStatement(benchmark::State &state)
{
    const ReportDefinition &def = *findReportDefinition(QString::fromLatin1(kLedgerClass));
    Connection &c = mainConnection();
    const QString sql = GetModuleSQL(c, def.sqlKey);
    QVariantMap params;
    // SQL and parameters are made ready before the loop, leaving only execution and reading to be
    // timed.
    namedParameters(def, marchPanel(def), {}, params);
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = c.exec(sql, params);
        const int n = q.record().count();
        rows = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    g_monthRows = rows;
    if (rows == 0)
        state.SkipWithError("the statement returned no rows");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_BareStatement)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double open, double bare) {
        return bench::printed("%d bill lines, %d goods, %d rows of one month, best of the repetitions: window %.2f ms, "
                              "bare statement %.2f ms",
                              kLines, kGoods, g_monthRows, open, bare);
    };
    const auto prepare = [] {
        prepareDatabase();
        // The month's row count, for the window's check.
        const ReportDefinition &def = *findReportDefinition(QString::fromLatin1(kLedgerClass));
        QVariantMap params;
        // Takes the same definition, dates and SQL as the bare statement, so both arrive at the
        // same count.
        namedParameters(def, marchPanel(def), {}, params);
        DataSet rows;
        rows.open(mainConnection(), GetModuleSQL(mainConnection(), def.sqlKey), params);
        g_monthRows = rows.recordCount();
    };
    return bench::ratioBenchMain(argc, argv, {"BM_OpenLedgerWindow", "BM_BareStatement", 2.0, {5, false}, describe},
                                 prepare, g_db);
}
