// Auditing a purchase receipt of 500 lines against, in the same run, the bare
// prepared statements that make the same stock and cost row changes. The
// server is chosen by TOLVEX_TEST_SERVER (embedded or postgres), as for the
// tests.
#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "bills/engine/BillLifecycle.h"
#include "bills/engine/BillValues.h"
#include "bills/purchase/PurchaseBills.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/AppPaths.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"
#include "tests/common/TestDb.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;
using namespace tolvex::bills;

namespace {

// Sets the number of goods as well as of receipt lines, so each line of a receipt has its own
// goods and no two lines change the same stock row.
const int kLines = bench::rows(500, 20);

std::unique_ptr<test::ScratchDatabase> g_db;

// Commits the supplier, the store and the goods before the session is opened from the connection
// parameters, then adjusts the session and registers the bills that the benchmarks use.
void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("billbench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag, NeedPay) "
                          "VALUES ('S1', 'S001', '供应商甲', 0, 0)"));
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K1', 'K001', '主仓库', 0)"));
    QSqlQuery goods = c.prepare(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag, "
                                               "DiscountFlag, CostPrice) VALUES (?, ?, ?, '个', 0, 0, 1)"));
    for (int i = 1; i <= kLines; ++i) {
        // Numbers and codes share their five digits, G00042 and C00042. The receipt and the bare
        // statements build the same strings again, so the three places have to change together.
        goods.bindValue(0, QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')));
        goods.bindValue(1, QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        goods.bindValue(2, QStringLiteral("商品%1").arg(i));
        c.execPrepared(goods);
    }
    tx.commit();
    Session &s = bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("01"));
    // The session is changed before the first BillLifecycle is made, since saving and auditing
    // both take their environment from it.
    s.intGetBillType = 1;
    s.intOrderNoLength = 6;
    s.blnMinusStorage = true;
    registerPurchaseBills();
}

// A saved, unaudited receipt of kLines lines.
QString saveReceipt()
{
    // Goes through the normal save so that both benchmarks start from the same kind of bill. A
    // call always adds a new receipt, because an audited one cannot serve for the next round.
    const BillDescriptor &d = ckjhOrderDescriptor();
    Connection &c = mainConnection();
    BillLifecycle life(c, d, BillEnv::fromSession());
    life.setLogging(false);
    DataSet master, detail;
    // A condition that is never true opens the data sets without rows but with their columns.
    master.open(c, QStringLiteral("SELECT * FROM CKJHCheck WHERE 1=2"));
    detail.open(c, QStringLiteral("SELECT * FROM CKJHCheckDetail WHERE 1=2"));
    master.append();
    // A stand-by value; the number to go on with is the one in the outcome, which is returned at
    // the end.
    master.setValue(QStringLiteral("OrderNo"), QStringLiteral("X"));
    master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
    master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
    master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    master.setValue(QStringLiteral("InOutTypeNo"), 1);
    master.setValue(QStringLiteral("CollateType"), 0);
    master.post();
    for (int i = 1; i <= kLines; ++i) {
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), i);
        detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')));
        detail.setValue(QStringLiteral("GoodsCode"), QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        detail.setValue(QStringLiteral("Quantity"), 3);
        // Raw values count ten-thousandths: 12500 is a price of 1.25, and 3 pieces make 3.75,
        // written as 37500 below. Quantity, price and amounts are set by hand here, so they must
        // be kept in step.
        detail.setValue(QStringLiteral("Price"), Decimal::fromRaw(12500).toVariant());
        detail.setValue(QStringLiteral("BuyAmount"), Decimal::fromRaw(37500).toVariant());
        detail.setValue(QStringLiteral("Amount"), Decimal::fromRaw(37500).toVariant());
        detail.post();
    }
    const BillOutcome o = life.save(master, detail, WindowMode::New);
    // There is no benchmark state here through which to report, and without a receipt neither case
    // can be measured, so the program ends with the message.
    if (!o.ok())
        qFatal("%s", qPrintable(o.error));
    return o.orderNo;
}

// Only the audit is timed. Saving the receipt and setting up the lifecycle are done while the
// clock is paused.
void BM_AuditReceipt(benchmark::State &state)
{
    Connection &c = mainConnection();
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = saveReceipt();
        BillLifecycle life(c, ckjhOrderDescriptor(), BillEnv::fromSession());
        // Log rows have no counterpart in the bare statements, so they are left out of the
        // comparison.
        life.setLogging(false);
        state.ResumeTiming();
        const BillOutcome o = life.audit(no);
        if (!o.ok()) {
            // SkipWithError() only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError(o.error.toStdString().c_str());
            break;
        }
    }
    state.counters["lines"] = kLines;
}
// The number of rounds is fixed because each needs an untimed receipt of its own; left to choose,
// the library could ask for many more of them.
BENCHMARK(BM_AuditReceipt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(5));

// The same row changes by bare prepared statements: each line's stock row and
// its goods' cost, then the bill's status and the supplier's payable.
void BM_BareStatements(benchmark::State &state)
{
    Connection &c = mainConnection();
    const Dialect &d = c.dialect();
    for (auto _ : state) {
        state.PauseTiming();
        const QString no = saveReceipt();
        state.ResumeTiming();
        // One transaction spans the lines and the closing updates, so the bare case pays for one
        // commit per receipt.
        Transaction tx(c);
        // The first receipt for a goods inserts its stock row with 3; later ones meet the conflict
        // and add to it, giving 6, then 9. Stock is not reset between rounds, so most rounds take
        // the update path. The cast is there because the quantity is bound as text.
        QSqlQuery stock = c.prepare(QStringLiteral(
            "INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES (?, 'K1', CAST(? AS NUMERIC(18,4))) "
            "ON CONFLICT (GoodsNo, StoreNo) DO UPDATE SET Quantity = CKCurrStore.Quantity + excluded.Quantity"));
        QSqlQuery cost = c.prepare(QStringLiteral(
            "UPDATE JBGoods SET CostPrice = ?, LastBuyPrice = ?, LastBuyDate = ? WHERE GoodsNo = ?"));
        for (int i = 1; i <= kLines; ++i) {
            const QString goods = QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
            stock.bindValue(0, goods);
            stock.bindValue(1, QStringLiteral("3"));
            c.execPrepared(stock);
            // The same 1.25 as the price on the receipt's lines, written both as the cost and as
            // the last purchase price.
            cost.bindValue(0, QStringLiteral("1.25"));
            cost.bindValue(1, QStringLiteral("1.25"));
            cost.bindValue(2, d.toBindValue(QDate(2026, 3, 15)));
            cost.bindValue(3, goods);
            c.execPrepared(cost);
        }
        // The status is changed after the lines, and for the one receipt saved in this round.
        c.exec(QStringLiteral("UPDATE CKJHCheck SET CheckFlag = 1, CheckMan = :m, CheckDate = :d WHERE OrderNo = :n"),
               {{QStringLiteral("m"), QStringLiteral("x")}, {QStringLiteral("d"), QDate(2026, 3, 15)}, {QStringLiteral("n"), no}});
        c.exec(QStringLiteral("UPDATE JBSupplier SET NeedPay = COALESCE(NeedPay,0) + :a WHERE SupplierNo = 'S1'"),
               {{QStringLiteral("a"), QStringLiteral("1")}});
        tx.commit();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(5));

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double audit, double bare) {
        return bench::printed("audit of a %d-line receipt %.2f ms, bare statements %.2f ms (best of the repetitions)",
                              kLines, audit, bare);
    };
    // The strings pick out the two registered cases, the audit first, and describe() receives
    // their times in the same order. Preparation is passed as a function together with the
    // database pointer that it fills.
    return bench::ratioBenchMain(argc, argv, {"BM_AuditReceipt", "BM_BareStatements", 2.0, {5, true}, describe},
                                 prepareDatabase, g_db);
}
