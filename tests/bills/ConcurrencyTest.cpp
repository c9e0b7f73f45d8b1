/*
 * Races two processes over one set of purchase orders and receipts, then checks that the ledgers
 * still agree. The parent test creates the bills, starts this same executable twice with a filter
 * for the worker test, and waits for both. Each worker opens its own connection and audits,
 * un-audits or reverses randomly picked bills. Environment variables carry the database, the
 * folder and the seed; without the database variable the worker test skips itself.
 */
#include "tests/bills/BillsFixture.h"
#include "tests/bills/LedgerChecks.h"

#include <QCoreApplication>
#include <QProcess>

#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

const char *kDbVariable = "TOLVEX_BILLS_WORKER_DB";
const char *kFolderVariable = "TOLVEX_BILLS_WORKER_FOLDER";
// The workers get 100 and 101, so their picks differ yet can be repeated; how the two interleave
// still varies from run to run.
const char *kSeedVariable = "TOLVEX_BILLS_WORKER_SEED";
// Counts orders and receipts separately, twelve of each. Settle types go by i % 4, which gives
// three orders of every type.
constexpr int kBills = 12;
constexpr int kRounds = 1000;

// One process of the race: audits, reverses and un-audits the shared bills
// in a loop on its own connection. Runs only when started by the test below.
TEST(BillWorker, AuditsReversesAndUnauditsTheSharedBills)
{
    if (qEnvironmentVariableIsEmpty(kDbVariable))
        GTEST_SKIP() << "started by the concurrency test only";
    const ConnectParams p = workerParams(kDbVariable, kFolderVariable);
    Connection conn;
    ASSERT_TRUE(conn.open(p)) << conn.lastError().toStdString();
    // The worker is a plain TEST without the BillsDb fixture, so it registers the bills and fills
    // its environment itself.
    registerPurchaseBills();
    BillEnv env;
    env.userNo = QStringLiteral("001");
    env.userName = QStringLiteral("worker");
    env.orgDptNo = QStringLiteral("01");
    env.getBillType = 1;
    env.orderNoLength = 4;
    env.minusStorage = false;
    std::mt19937 rng(qEnvironmentVariableIntValue(kSeedVariable));
    QStringList orders, receipts;
    // Read once, before the loop. Leaving out RedFlag bills here, and asking for the memo 'race'
    // below, keeps the pools to bills the parent created, even if the other worker is already
    // posting.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT OrderNo FROM JHOrder WHERE COALESCE(RedFlag,0) = 0 ORDER BY OrderNo"));
    while (q.next())
        orders << q.value(0).toString();
    q = conn.exec(QStringLiteral("SELECT OrderNo FROM CKJHCheck WHERE Memo = 'race' ORDER BY OrderNo"));
    while (q.next())
        receipts << q.value(0).toString();
    // An empty pool would make `rng() % pool.size()` divide by zero.
    ASSERT_FALSE(orders.isEmpty());
    int done = 0;
    for (int i = 0; i < kRounds; ++i) {
        const bool order = rng() % 2 == 0;
        const BillDescriptor &d = order ? buyOrderDescriptor() : ckjhOrderDescriptor();
        const QStringList &pool = order ? orders : receipts;
        const QString no = pool.at(int(rng() % pool.size()));
        BillLifecycle life(conn, d, env);
        life.setLogging(false);
        // 0 to 47 audits, 48 to 96 un-audits and 97 to 99 reverses, so the first two nearly
        // balance and reversals stay rare, about 30 in 1000 rounds.
        const unsigned r = rng() % 100;
        BillOutcome o = r < 48 ? life.audit(no) : r < 97 ? life.unAudit(no) : life.red(no);
        if (o.ok())
            ++done;
        // A failure other than a refusal (a deadlock, a lost connection) is a fault.
        ASSERT_NE(o.status, BillOutcome::Failed) << o.error.toStdString();
    }
    // The parent searches the output for this text; a worker stopped by an ASSERT does not reach
    // it.
    std::printf("worker done %d of %d\n", done, kRounds);
}

// A suite name of its own, so the filter BillWorker.* does not start the parent test again inside
// a worker.
class BillRace : public BillsDb
{
};

TEST_F(BillRace, TwoProcessesPostEveryBillAtMostOnce)
{
    // The shared bills: orders of every settle type and receipts.
    std::mt19937 rng(7);
    for (int i = 0; i < kBills; ++i) {
        const int settle = i % 4;
        QVariantMap h{{"SettleTypeFlag", settle}};
        if (settle == 2 || settle == 3)
            h.insert("RePayType", "001");
        // The 5 stays within the order's total: for i = 2, 6 and 10 the goods come to 9, 5 and 7.
        if (settle == 2)
            h.insert("PreAmount", "5");
        ASSERT_FALSE(newBill(buyOrderDescriptor(), h, {{"G1", QString::number(1 + i % 3), "2"}, {"G2", "2", "1.5"}}).isEmpty());
        ASSERT_FALSE(newBill(ckjhOrderDescriptor(), {{"Memo", "race"}, {"InOutTypeNo", 1}, {"CollateType", i % 2}, {"RePayType", "001"}},
                             {{"G3", QString::number(1 + i % 4), "3"}})
                         .isEmpty());
    }

    const QString exe = QCoreApplication::applicationFilePath();
    QList<QProcess *> workers;
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other.
    for (int w = 0; w < 2; ++w) {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVariable), serverKind() == ServerKind::Postgres
                                                         ? params().database
                                                         : params().database);
        env.insert(QString::fromLatin1(kFolderVariable), params().dataFolder);
        env.insert(QString::fromLatin1(kSeedVariable), QString::number(100 + w));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(exe, {QStringLiteral("--gtest_filter=BillWorker.*")});
        workers << p;
    }
    for (QProcess *p : workers) {
        ASSERT_TRUE(p->waitForStarted(30000));
        ASSERT_TRUE(p->waitForFinished(540000)) << "worker did not finish";
        const QByteArray out = p->readAll();
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        // The exit code alone is not enough, since a worker that skipped itself also ends with 0.
        EXPECT_TRUE(out.contains("worker done")) << out.toStdString();
        const qsizetype at = out.indexOf("worker done");
        if (at >= 0)
            std::printf("%s\n", out.mid(at, out.indexOf('\n', at) - at).constData());
        delete p;
    }
    // Compared after both workers have ended, so no posting is half done.
    const QStringList wrong = ledgerMismatches(conn());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    // Every audited order of a settle type with goods has its one receipt.
    EXPECT_EQ(count("JHOrder", "CheckFlag = 1 AND COALESCE(RedFlag,0) = 0 AND COALESCE(HasRed,0) = 0 AND SettleTypeFlag IN (1,3) "
                               "AND COALESCE(CKJHCheckOrderNO,'') = ''"),
              0);
    // The opposite direction: a generated receipt that no order points to. IS NOT NULL matters,
    // because a single NULL in the list would keep NOT IN from being true and the count would be 0
    // regardless.
    EXPECT_EQ(count("CKJHCheck", "Memo LIKE '%方式生成' AND COALESCE(RedFlag,0) = 0 AND COALESCE(HasRed,0) = 0 AND OrderNo NOT IN "
                                 "(SELECT CKJHCheckOrderNO FROM JHOrder WHERE CKJHCheckOrderNO IS NOT NULL)"),
              0)
        << "a generated receipt outlived its order's un-audit";
}

} // namespace
