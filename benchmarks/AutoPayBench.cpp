// Auto-pay of one supplier payment over 5,000 open purchase receipts
// (spreading the amount over the picked bills, saving and auditing the
// payment) against, in the same run, the bare prepared statements that make
// the same row changes. The server is chosen by TOLVEX_TEST_SERVER (embedded
// or postgres), as for the tests.
#include "benchmarks/common/BenchLogin.h"
#include "benchmarks/common/BenchSupport.h"
#include "benchmarks/common/RatioBench.h"
#include "bills/engine/BillLifecycle.h"
#include "bills/engine/BillValues.h"
#include "bills/money/Collation.h"
#include "bills/money/MoneyBills.h"
#include "bills/money/PaymentRules.h"
#include "bills/purchase/PurchaseBills.h"
#include "bills/trade/TradeSide.h"
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tolvex;
using namespace tolvex::bills;

namespace {

// Namespace-scope constants of one source file are initialised from top to bottom, so this count
// has to stay above kPayment, which is computed from it.
const int kBills = bench::rows(5000, 30);
// Every bill is worth 10; the payment pays all but the last one in full and
// 4 of the last one.
const Decimal kBillAmount(10);
// With 5,000 bills this is 4,999 * 10 + 4 = 49,994 against 50,000 open, so the spreading has to
// stop inside the last bill and leave 6 of it unpaid.
const Decimal kPayment = Decimal(10) * Decimal(kBills - 1) + Decimal(4);

std::unique_ptr<test::ScratchDatabase> g_db;

// Pads the number to six digits, so 42 gives R000042. The seeding and the bare UPDATE both build
// their keys here; were the two to differ, the bare case would update no rows and look faster than
// it is.
QString billNo(int i) { return QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')); }

// Fills the scratch database first and adopts it as the session's books last. The session is given
// only the connection parameters, so the rows have to be committed before it starts to read them.
void prepareDatabase()
{
    g_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("autopaybench"));
    Connection &c = g_db->conn();
    database::createAccountSchema(c);
    database::seedSystemRows(c);
    // One transaction holds the whole seeding, which spares a commit for each of the thousands of
    // receipts.
    Transaction tx(c);
    c.exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag, NeedPay, AdvanceAmount) "
                          "VALUES ('S1', 'S001', '供应商甲', 0, 0, 0)"));
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K1', 'K001', '主仓库', 0)"));
    // Audited receipts, not yet paid.
    QSqlQuery bill = c.prepare(QStringLiteral(
        "INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, SupplierName, StoreNo, StoreName, InOutTypeNo, CollateType, "
        "Amount, CKAmount, PayAmount, AdjustAmount, CheckFlag, CheckMan, CheckDate, RedFlag, HasRed) "
        "VALUES (?, ?, 'S1', '供应商甲', 'K1', '主仓库', 1, 0, ?, ?, 0, 0, 1, 'x', ?, 0, 0)"));
    // The date is turned into the server's own form once, outside the loop, and bound twice per
    // row: as the bill's date and as its audit date.
    const QVariant date = c.dialect().toBindValue(QDate(2026, 3, 10));
    for (int i = 1; i <= kBills; ++i) {
        bill.bindValue(0, billNo(i));
        bill.bindValue(1, date);
        bill.bindValue(2, kBillAmount.toVariant());
        bill.bindValue(3, kBillAmount.toVariant());
        bill.bindValue(4, date);
        c.execPrepared(bill);
    }
    tx.commit();
    Session &s = bench::adoptBooksAsAdministrator(g_db->params(), QStringLiteral("01"));
    // These settings go in before a benchmark runs, because the auto-pay case builds its BillEnv
    // from the session.
    s.intGetBillType = 1;
    s.intOrderNoLength = 6;
    registerPurchaseBills();
    registerMoneyBills();
}

// Back to 5,000 open bills: nothing paid, no payment stored.
void resetBooks()
{
    // Both cases start their rounds here, in untimed code. The bare case stores its payment under
    // the fixed number P1, so the one from the round before has to be gone, and the paid amounts
    // must be back at 0 for the picker to offer the bills again. Lines are deleted before their
    // payments, so no line is ever without its header.
    Connection &c = mainConnection();
    Transaction tx(c);
    c.exec(QStringLiteral("UPDATE CKJHCheck SET PayAmount = 0, AdjustAmount = 0"));
    c.exec(QStringLiteral("DELETE FROM JHPayDetail"));
    c.exec(QStringLiteral("DELETE FROM JHPay"));
    tx.commit();
}

// A new payment's data sets holding every open bill as picked (the
// collation picker's rows made into lines).
void pickedPayment(DataSet &master, DataSet &detail)
{
    Connection &c = mainConnection();
    // The condition 1=2 matches nothing, so both data sets open empty but with the columns of
    // their tables, ready for append().
    master.open(c, QStringLiteral("SELECT * FROM JHPay WHERE 1=2"));
    detail.open(c, QStringLiteral("SELECT * FROM JHPayDetail WHERE 1=2"));
    master.append();
    // Only a stand-by number: the audit later uses the one that save() hands back in its outcome.
    master.setValue(QStringLiteral("OrderNo"), QStringLiteral("X"));
    master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 15));
    master.setValue(QStringLiteral("SupplierNo"), QStringLiteral("S1"));
    master.setValue(QStringLiteral("PayType"), PayOpenBills);
    master.setValue(QStringLiteral("RePayType"), QStringLiteral("001"));
    // The header carries the same amount that the benchmark afterwards passes to spreadPayment(),
    // so the header and its lines agree when the bill is saved.
    master.setValue(QStringLiteral("Amount"), kPayment.toVariant());
    master.post();
    const PickerQuery q = openBillsQuery(GetModuleSQL(c, QStringLiteral("SQLSelectPayDetail")), TradeSide::purchase(),
                                         QStringLiteral("S1"), QDate(), QDate(), QString(), c.dialect());
    QSqlQuery rows = c.exec(q.sql, q.params);
    QList<QVariantMap> picked;
    while (rows.next()) {
        // Each row becomes a map from field name to value, the form in which appendPaidBills()
        // takes the picked bills. The names come from the result itself, so the stored statement
        // decides which fields are there.
        QVariantMap m;
        const QSqlRecord r = rows.record();
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), rows.value(i));
        picked << m;
    }
    int serial = 0;
    appendPaidBills(detail, picked, serial);
}

// The clock covers spreading, saving and auditing. Resetting the books and picking the bills are
// preparation and run while it is paused.
void BM_AutoPay(benchmark::State &state)
{
    Connection &c = mainConnection();
    for (auto _ : state) {
        state.PauseTiming();
        resetBooks();
        DataSet master, detail;
        pickedPayment(master, detail);
        // A shorter list would mean less work and a ratio that looks better than it is, so the run
        // is given up instead of being measured.
        if (detail.recordCount() != kBills) {
            state.SkipWithError("the open bills were not all offered");
            break;
        }
        BillLifecycle life(c, jhPayDescriptor(), BillEnv::fromSession());
        // The bare statements write no log rows, so logging is switched off here to keep the two
        // cases comparable.
        life.setLogging(false);
        state.ResumeTiming();
        spreadPayment(detail, kPayment);
        const BillOutcome saved = life.save(master, detail, WindowMode::New);
        // The audit runs only on a saved bill. After a failed save its outcome is passed on
        // unchanged, so the single check below reports the error of whichever step failed.
        const BillOutcome audited = saved.ok() ? life.audit(saved.orderNo) : saved;
        if (!audited.ok()) {
            state.SkipWithError(audited.error.toStdString().c_str());
            break;
        }
    }
    state.counters["bills"] = kBills;
}
// Real time is measured because with a separate server much of the work is spent waiting, which
// the processor time of this process would not show.
BENCHMARK(BM_AutoPay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

// The same row changes by bare prepared statements: the payment and its
// lines, each paid bill's amount, the payable, the account and the status.
void BM_BareStatements(benchmark::State &state)
{
    Connection &c = mainConnection();
    const Dialect &d = c.dialect();
    for (auto _ : state) {
        state.PauseTiming();
        resetBooks();
        state.ResumeTiming();
        // The header, the lines and the balances are committed together, so this case pays for a
        // single commit.
        Transaction tx(c);
        c.exec(QStringLiteral("INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, RePayType, Amount, TAdjustAmount, "
                              "CheckFlag, RedFlag, HasRed) VALUES ('P1', :d, 'S1', 1, '001', :a, 0, 0, 0, 0)"),
               {{QStringLiteral("d"), QDate(2026, 3, 15)}, {QStringLiteral("a"), kPayment.toVariant()}});
        QSqlQuery line = c.prepare(QStringLiteral(
            "INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, PDOrderDate, NeedPayAmount, RealPayAmount, "
            "NowCollated, Adjust, Amount) VALUES ('P1', ?, ?, 1, ?, ?, 0, ?, 0, ?)"));
        // Adding 0 to AdjustAmount leaves its value alone but still writes the column, so the row
        // change covers both amounts.
        QSqlQuery paid = c.prepare(QStringLiteral(
            "UPDATE CKJHCheck SET PayAmount = COALESCE(PayAmount,0) + ?, AdjustAmount = COALESCE(AdjustAmount,0) + 0 "
            "WHERE OrderNo = ?"));
        const QVariant date = d.toBindValue(QDate(2026, 3, 10));
        for (int i = 1; i <= kBills; ++i) {
            // The last bill gets 4 and the others 10, which adds up to kPayment: with 30 bills, 29
            // * 10 + 4 = 294.
            const QVariant now = (i == kBills ? Decimal(4) : kBillAmount).toVariant();
            line.bindValue(0, i);
            line.bindValue(1, billNo(i));
            line.bindValue(2, date);
            line.bindValue(3, kBillAmount.toVariant());
            line.bindValue(4, now);
            // Amount equals NowCollated because the statement sets Adjust to 0 on these lines.
            line.bindValue(5, now);
            c.execPrepared(line);
            paid.bindValue(0, now);
            paid.bindValue(1, billNo(i));
            c.execPrepared(paid);
        }
        // The condition on CheckFlag lets the status change only while the payment is still
        // unaudited; a second run of the statement would touch no row.
        c.exec(QStringLiteral("UPDATE JHPay SET CheckFlag = 1, CheckMan = 'x', CheckDate = :d WHERE OrderNo = 'P1' "
                              "AND COALESCE(CheckFlag,0) = 0"),
               {{QStringLiteral("d"), QDate(2026, 3, 15)}});
        c.exec(QStringLiteral("UPDATE JBSupplier SET NeedPay = COALESCE(NeedPay,0) - :a WHERE SupplierNo = 'S1'"),
               {{QStringLiteral("a"), kPayment.toVariant()}});
        c.exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = COALESCE(Amount,0) - :a WHERE AccSubjectNo = '001'"),
               {{QStringLiteral("a"), kPayment.toVariant()}});
        tx.commit();
    }
    state.counters["bills"] = kBills;
}
BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::iterations(3));

} // namespace

int main(int argc, char **argv)
{
    const auto describe = [](double autoPay, double bare) {
        return bench::printed("auto-pay of one payment over %d open bills %.2f ms, bare statements %.2f ms (best of "
                              "the repetitions)",
                              kBills, autoPay, bare);
    };
    // The two names are plain strings and must match the benchmark functions above, with the
    // measured case first, as describe() expects its times in that order. The preparation is
    // handed over as a function and not called here.
    return bench::ratioBenchMain(argc, argv, {"BM_AutoPay", "BM_BareStatements", 2.0, {5, true}, describe},
                                 prepareDatabase, g_db);
}
