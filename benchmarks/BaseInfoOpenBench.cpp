// Opening a base-data list window over 10,000 rows against the bare query of
// the same rows. The server is chosen by TOLVEX_TEST_SERVER (embedded or
// postgres), as for the tests.
#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/forms/ui/TfrmRootBaseInfo.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tolvex;

namespace {

const int kRows = bench::rows(10000);

// The %s marks where a condition goes. The list window gets the text from the database with the
// mark still in it, while the bare query puts 1=1 in its place, so both read the same columns of
// the same rows.
const char *kListSql = "SELECT SupplierNo, SupplierCode, SupplierName, LinkMan, TelePhone, MobilePhone, Address, "
                       "NeedPay, AdvanceAmount, StopFlag, Memo FROM JBSupplier WHERE %s";

std::unique_ptr<test::ScratchDatabase> g_db;

// Stores the list's statement and column layout along with the suppliers, because the window finds
// its query by key in the database and not in code.
void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("bench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    // The shipped statement of the key gives way to the one measured here.
    c.exec(QStringLiteral("DELETE FROM XTSqlField WHERE DataNo = 'SQLSupplier'"));
    c.exec(QStringLiteral("DELETE FROM XTSqlData WHERE DataNo = 'SQLSupplier'"));
    // The statement is bound as a parameter, which stores its text as it stands, including the %s.
    c.exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, Name, DataSql, DataType, ClientUseFlag) "
                          "VALUES ('SQLSupplier', '供应商资料', :sql, '0', 1)"),
           {{QStringLiteral("sql"), QString::fromLatin1(kListSql)}});
    // Columns as a list is set up: widths that fit their values, the key hidden.
    struct Column {
        const char *field;
        const char *caption;
        int width;
    };
    // SupplierNo has to stay first: the loop below gives the first entry the key flag and hides it
    // from the user.
    const Column fields[] = {{"SupplierNo", "内码", 80},     {"SupplierCode", "编号", 80},   {"SupplierName", "名称", 200},
                             {"LinkMan", "联系人", 80},       {"TelePhone", "电话", 110},      {"MobilePhone", "手机", 110},
                             {"Address", "地址", 200},        {"NeedPay", "应付款", 90},       {"AdvanceAmount", "预付款", 90},
                             {"StopFlag", "停用", 50},        {"Memo", "备注", 120}};
    int serial = 0;
    for (const Column &f : fields) {
        ++serial;
        // Several parameters are used twice: the caption serves as both the general and the
        // client's name, and the width as both widths.
        c.exec(QStringLiteral("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, CClientName, "
                              "FieldWidth, ClientWidth, VisibleFlag, ClientVisibleFlag, ReadFlag, KeyFlag, FixFlag) "
                              "VALUES ('SQLSupplier', :s, :f, :c, :c, :w, :w, 1, :v, 1, :k, 0)"),
               {{QStringLiteral("s"), serial}, {QStringLiteral("f"), QString::fromLatin1(f.field)},
                {QStringLiteral("c"), QString::fromUtf8(f.caption)}, {QStringLiteral("w"), f.width},
                {QStringLiteral("v"), serial == 1 ? 0 : 1}, {QStringLiteral("k"), serial == 1 ? 1 : 0}});
    }
    QSqlQuery insert = c.prepare(QStringLiteral(
        "INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, LinkMan, TelePhone, MobilePhone, Address, "
        "NeedPay, AdvanceAmount, StopFlag, Memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kRows; ++i) {
        // Keys are 01 plus six digits, so row 42 becomes 01000042. The 01 is the same prefix that
        // the session is given at the end.
        insert.bindValue(0, QStringLiteral("01%1").arg(i, 6, 10, QLatin1Char('0')));
        insert.bindValue(1, QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')));
        insert.bindValue(2, QStringLiteral("供应商%1号有限公司").arg(i));
        insert.bindValue(3, QStringLiteral("联系人%1").arg(i % 97));
        insert.bindValue(4, QStringLiteral("0571-%1").arg(80000000 + i));
        insert.bindValue(5, QStringLiteral("139%1").arg(10000000 + i * 7));
        insert.bindValue(6, QStringLiteral("浙江省杭州市某某路%1号").arg(i % 500));
        // Spreads the amounts without random numbers, so that runs can be compared: row 5,000
        // gives 185000 % 100000 = 85000, stored as 850.00.
        insert.bindValue(7, (i * 37 % 100000) / 100.0);
        insert.bindValue(8, (i * 11 % 5000) / 100.0);
        // One supplier in fifty is stopped, 200 of 10,000. The window has to list these as well,
        // since its row count is checked against the full number.
        insert.bindValue(9, i % 50 == 0 ? 1 : 0);
        // Two rows in three have a null memo, so the grid deals with empty cells as well as filled
        // ones.
        insert.bindValue(10, i % 3 == 0 ? QVariant(QStringLiteral("备注%1").arg(i)) : QVariant());
        c.execPrepared(insert);
    }
    tx.commit();

    bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("01"));
}

// The smallest list window that can be measured: the constructor names the stored statement and
// the table before anyone calls show(), and the base class does the rest.
class SupplierList : public TfrmRootBaseInfo
{
public:
    SupplierList()
    {
        setObjectName(QStringLiteral("frmSupplierInfo"));
        setMDataSQL(QStringLiteral("SQLSupplier"));
        setMTableName(QStringLiteral("JBSupplier"));
        // A fixed size keeps the number of visible rows, and with it the painting, the same from
        // round to round.
        resize(1000, 700);
    }
};

void BM_OpenBaseInfoWindow(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        auto *w = new SupplierList;
        w->show();
        // Showing a window leaves part of the work to the event loop. Running the waiting events
        // here brings that layout and painting into the measured time.
        QApplication::processEvents();
        rows = w->dbgBaseInfo()->rowCount();
        state.PauseTiming();
        // Destroying the window is not part of opening it, so it happens while the clock is
        // paused.
        delete w;
        state.ResumeTiming();
    }
    // Checked once after the loop, on the count of the last round; a window that loaded only part
    // of its rows would otherwise count as a fast one.
    if (rows != kRows)
        state.SkipWithError("the window did not show every row");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenBaseInfoWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareQuery(benchmark::State &state)
{
    Connection &c = mainConnection();
    const QString sql = QString::fromLatin1(kListSql).replace(QLatin1String("%s"), QLatin1String("1=1"));
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = c.exec(sql);
        const int n = q.record().count();
        rows = 0;
        while (q.next()) {
            // Every column is read, as the list needs them too, and DoNotOptimize keeps the
            // compiler from dropping values that nobody uses.
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(q.value(i));
            ++rows;
        }
    }
    if (rows != kRows)
        state.SkipWithError("the query did not return every row");
    state.counters["rows"] = rows;
}
// No number of iterations is set for either case, so the library repeats the loop until the time
// is long enough to be measured.
BENCHMARK(BM_BareQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double open, double bare) {
        return bench::printed("%d rows, best of the repetitions: window %.2f ms, bare query %.2f ms", kRows, open, bare);
    };
    // Five repetitions; each case's best time is the one least disturbed by
    // other work on the machine.
    return bench::ratioBenchMain(argc, argv, {"BM_OpenBaseInfoWindow", "BM_BareQuery", 2.0, {5, false}, describe},
                                 prepareDatabase, g_db);
}
