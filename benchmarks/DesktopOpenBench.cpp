// From the log-in to both desktops painted (the main window's first show
// opens the navigation desktop and the simple desktop) on an account set of
// 100,000 goods, 20,000 clients and 200,000 bills, against the bare
// statements the two desktops run. The server is chosen by
// TOLVEX_TEST_SERVER (embedded or postgres), as for the tests.
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "desktop/DesktopWindows.h"
#include "desktop/MainDockRules.h"
#include "desktop/ui/TfrmMainDock.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/db/Connection.h"
#include "reports/ReportWindows.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tolvex;

namespace {

// These sizes drive the fill and also bound the modulo that picks a client or goods for a bill.
// Since (i % n) + 1 lies in 1..n, a generated bill names a client or goods that exists.
const int kGoods = bench::rows(100000);
const int kClients = bench::rows(20000);
const int kBills = bench::rows(200000, 200);

std::unique_ptr<test::ScratchDatabase> g_db;

// The numbers 1..n as a row source of one column `i`.
QString numbers(const Connection &c, int n)
{
    // Both forms give the row source the alias n and its column the name i, so the calling SQL can
    // use i on either server. For n = 3 both yield 1, 2, 3. For n = 0 the recursive form still
    // yields its seed row 1 where generate_series yields none, so n should be at least 1.
    return c.isPostgres() ? QStringLiteral("generate_series(1, %1) AS n(i)").arg(n)
                          : QStringLiteral("(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                           "SELECT i FROM s) n")
                                .arg(n);
}

// A day of the last two years, counted back from today.
QString dayBack(const Connection &c, const QString &days)
{
    // The argument is an SQL expression worked out per row, and its brackets matter: in SQLite ||
    // binds tighter than %. For i = 731, i % 730 is 1 and the result is yesterday at midnight. The
    // blank after % in that expression keeps QString::arg from taking the modulo for a place
    // marker.
    return c.isPostgres() ? QStringLiteral("(CURRENT_DATE - (%1) * INTERVAL '1 day')").arg(days)
                          : QStringLiteral("datetime('now', 'localtime', 'start of day', '-' || (%1) || ' days')").arg(days);
}

QString text(const Connection &c, const QString &expr)
{
    // The result is glued to a prefix with ||, so the expression has to arrive as one operand.
    // Without the outer brackets SQLite would join the prefix to the first part of (i % n) + 1 and
    // then add 1 to the text.
    return c.isPostgres() ? QStringLiteral("CAST(%1 AS TEXT)").arg(expr) : QStringLiteral("(%1)").arg(expr);
}

void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    // One transaction spans the whole fill, which spares a commit per statement. It must be
    // committed before the second connection below opens, as that one would not see uncommitted
    // rows.
    Transaction tx(c);
    const QString i = text(c, QStringLiteral("i"));
    c.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) "
                          "SELECT 'G' || %1, 'C' || %1, '商品' || %1, '个', 0 FROM %2")
               .arg(i, numbers(c, kGoods)));
    c.exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) "
                          "SELECT 'K' || %1, 'KC' || %1, '客户' || %1 FROM %2")
               .arg(i, numbers(c, kClients)));
    // Half the bills are sales deliveries with one line each, a quarter sales
    // orders, a quarter purchase orders; a third of them wait for audit.
    const int deliveries = kBills / 2;
    const int orders = kBills / 4;
    // The row number i decides every varying value: i = 3 gives bill D3, dated three days back,
    // for client K4, with CheckFlag 0 and amount 3.5.
    c.exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, InOutTypeNo, CheckFlag, Amount, Operator) "
                          "SELECT 'D' || %1, %2, 'K' || %3, 1, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END, "
                          "(i % 997) + 0.5, '系统管理员' FROM %4")
               .arg(i, dayBack(c, QStringLiteral("i % 730")), text(c, QStringLiteral("(i % %1) + 1").arg(kClients)),
                    numbers(c, deliveries)));
    // The order number is built from the same i as the header, so line and header join one to one.
    // Row 3 sells goods G4, quantity 4 at price 10, amount 40.
    c.exec(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                          "SELECT 'D' || %1, 1, 'G' || %2, (i % 5) + 1, 10, ((i % 5) + 1) * 10 FROM %3")
               .arg(i, text(c, QStringLiteral("(i % %1) + 1").arg(kGoods)), numbers(c, deliveries)));
    c.exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, CheckFlag, Amount, Operator) "
                          "SELECT 'S' || %1, %2, 'K' || %3, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END, (i % 500) + 1, "
                          "'系统管理员' FROM %4")
               .arg(i, dayBack(c, QStringLiteral("i % 730")), text(c, QStringLiteral("(i % %1) + 1").arg(kClients)),
                    numbers(c, orders)));
    // The purchase orders take what the two integer divisions left over, so the three kinds add up
    // to exactly kBills. 203 bills would split into 101, 50 and 52.
    c.exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, CheckFlag, Amount, Operator) "
                          "SELECT 'P' || %1, %2, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END, (i % 300) + 1, '系统管理员' FROM %3")
               .arg(i, dayBack(c, QStringLiteral("i % 730")), numbers(c, kBills - deliveries - orders)));
    desk::EnsureAllOrderView(c);
    tx.commit();
    // Fresh statistics let the Postgres planner see the real table sizes straight after the bulk
    // load, before autovacuum would get to them.
    if (c.isPostgres())
        c.execBatch(QStringLiteral("ANALYZE"));

    auto main = std::make_unique<Connection>();
    if (!main->open(g_db->params()))
        qFatal("%s", qPrintable(main->lastError()));
    // Ownership of the second connection passes to TDMFM here, so main is empty afterwards. The
    // fill itself ran on the connection of g_db.
    TDMFM::instance().adoptAccountConnection(std::move(main));
    // The session is filled by hand in place of a log-in dialog. The bare statements read
    // strUserNo for the memos and intAlarmBeforeDay for the birthdays from it.
    Session &s = session();
    s.strUserNo = QString::fromLatin1(database::kAdminUserNo);
    s.strUserCode = QString::fromLatin1(database::kAdminUserCode);
    s.strUserName = QStringLiteral("系统管理员");
    s.strOrgDptNo = QStringLiteral("01");
    s.intAlarmBeforeDay = 3;
    registerMasterDataWindows();
    registerReportWindows();
    registerDesktopWindows();
}

void BM_LogInToBothDesktops(benchmark::State &state)
{
    int bills = 0;
    for (auto _ : state) {
        auto *main = new TfrmMain;
        main->resize(1280, 900);
        main->show();
        main->FormShow();
        // Showing a window only queues much of its work. Running the pending events inside the
        // timed part makes the painting count.
        QApplication::processEvents();
        TfrmMainDock *dock = nullptr;
        int desks = 0;
        for (QWidget *w : main->mdiChildren()) {
            // The comparison adds 1 for a child with either name and 0 for others, so the test
            // below wants exactly two desktops. The cast picks out the one whose bill list is read
            // later.
            desks += w->objectName() == QLatin1String("frmGuidForm") || w->objectName() == QLatin1String("frmMainDock");
            if (auto *d = qobject_cast<TfrmMainDock *>(w))
                dock = d;
        }
        if (desks != 2 || !dock) {
            state.SkipWithError("the two desktops did not open");
            break;
        }
        bills = dock->billList()->topLevelItemCount();
        // Tearing the window down is no part of a log-in, so the clock stands still while it is
        // deleted and the events it leaves are run. The next round then builds a new window from
        // nothing.
        state.PauseTiming();
        delete main;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["kinds"] = bills;
}
BENCHMARK(BM_LogInToBothDesktops)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareStatements(benchmark::State &state)
{
    Connection &c = mainConnection();
    int kinds = 0;
    for (auto _ : state) {
        const QDate today = GetServerTime(c).date();
        // The span reaches from 15 days ago to today. The fill spreads its bills over 730 days, so
        // roughly one bill in 46 is dated within these 16 days.
        const QDate begin = today.addDays(-15);
        OperatorRights rights(c, session());
        benchmark::DoNotOptimize(rights.isAdministrator());
        // The view was already ensured during the fill, yet the call is repeated in the loop so
        // that its cost counts in the bare figure too.
        desk::EnsureAllOrderView(c);
        benchmark::DoNotOptimize(desk::loadMemos(c, begin, today, session().strUserNo));
        benchmark::DoNotOptimize(desk::loadNotices(c, begin, today));
        benchmark::DoNotOptimize(desk::loadBirthdays(c, today, session().intAlarmBeforeDay));
        kinds = int(desk::loadUncheckedBills(c, begin, today).size());
        benchmark::DoNotOptimize(desk::loadDaySummary(c, begin, today, false));
        benchmark::DoNotOptimize(desk::turnoverByDay(c, begin, today));
    }
    state.counters["kinds"] = kinds;
}
BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double open, double bare) {
        return bench::printed("%d goods, %d clients, %d bills, best of the repetitions: log-in to both desktops "
                              "%.2f ms, bare statements %.2f ms",
                              kGoods, kClients, kBills, open, bare);
    };
    // g_db is still empty at this point. A unique_ptr cannot be copied, so it goes by reference,
    // and prepareDatabase goes as a function to be called later.
    return bench::ratioBenchMain(argc, argv, {"BM_LogInToBothDesktops", "BM_BareStatements", 2.0, {5, true}, describe},
                                 prepareDatabase, g_db);
}
