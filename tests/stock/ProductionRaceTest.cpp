/*
 * Sets up a plan and an order in the parent test, then starts this same executable twice so that
 * both copies run the worker test on the parent's database at once. The database, data folder and
 * random seed reach a worker through environment variables, and the bills it may touch are those
 * whose Memo is 'race'. The parent waits for both workers to end before it compares the stored
 * counters with sums taken from the audited bills.
 */
#include "tests/stock/ProductionFixture.h"

#include "database/procedures/StockProcedures.h"

#include <QCoreApplication>
#include <QProcess>

#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

// Two processes audit and un-audit, at the same time, the manufacturing
// orders drawn on one plan and the in-store bills of one order, more than
// either can hold: the plan's ManuQuantity and the order's InStoreQty and
// UsedQty always equal what the audited bills count, and never pass the
// plan's and the order's quantities.

namespace {

// The database variable is also the switch: while it is empty the worker test skips itself, so an
// ordinary run of the whole suite does not join a race.
const char *kProdRaceDb = "TOLVEX_PROD_RACE_DB";
const char *kProdRaceFolder = "TOLVEX_PROD_RACE_FOLDER";
const char *kProdRaceSeed = "TOLVEX_PROD_RACE_SEED";
constexpr int kProdRaceRounds = 40;

BillEnv prodRaceEnv()
{
    BillEnv env;
    env.userNo = QStringLiteral("001");
    env.userName = QStringLiteral("race");
    env.orgDptNo = QStringLiteral("01");
    env.getBillType = 1;
    env.orderNoLength = 4;
    return env;
}

// One process of the race; runs only when started by the test below.
TEST(ProductionWorker, AuditsTheSharedOrdersAndInStoreBills)
{
    if (qEnvironmentVariableIsEmpty(kProdRaceDb))
        GTEST_SKIP() << "started by the production race only";
    const ConnectParams p = workerParams(kProdRaceDb, kProdRaceFolder);
    Connection conn;
    ASSERT_TRUE(conn.open(p)) << conn.lastError().toStdString();
    const BillDescriptor *kinds[] = {&stock::scManuOrderDescriptor(), &stock::scInStoreDescriptor()};
    QList<QStringList> pools{{}, {}};
    for (int k = 0; k < 2; ++k) {
        // Pool k must hold bills of kinds[k], since the loop below uses one index for both. An
        // empty pool stops the test here, because its size is later the divisor of a remainder.
        QSqlQuery q = conn.exec(QStringLiteral("SELECT OrderNo FROM %1 WHERE Memo = 'race' ORDER BY OrderNo").arg(kinds[k]->masterTable));
        while (q.next())
            pools[k] << q.value(0).toString();
        ASSERT_FALSE(pools[k].isEmpty());
    }
    // A fixed seed makes a worker's choices repeatable; how the two processes interleave still
    // differs from run to run.
    std::mt19937 rng(qEnvironmentVariableIntValue(kProdRaceSeed));
    QStringList faults;
    int done = 0;
    for (int i = 0; i < kProdRaceRounds; ++i) {
        const int k = int(rng() % 2);
        const QString no = pools[k].at(int(rng() % pools[k].size()));
        BillLifecycle life(conn, *kinds[k], prodRaceEnv());
        life.setLogging(false);
        // Results 0 to 6 audit and 7 to 9 un-audit. The lean towards audits drives the totals up
        // to their limits, while the un-audits free room again.
        const BillOutcome o = rng() % 10 < 7 ? life.audit(no) : life.unAudit(no);
        // A refusal is an expected answer, as the pools ask for more than fits. Any other failure
        // is kept with its bill number and fails the worker at the end.
        if (o.ok())
            ++done;
        else if (o.status != BillOutcome::Refused)
            faults << no + QStringLiteral(": ") + o.error;
    }
    // The parent searches the output for the first words of this line, so both texts must change
    // together. The exit code alone would not do: a skipped worker also ends with 0.
    std::printf("production worker done %d of %d\n", done, kProdRaceRounds);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// The separate suite name keeps the parent test out of the ProductionWorker.* filter, so a started
// copy does not start further copies.
class ProductionRace : public ProductionDb
{
};

TEST_F(ProductionRace, TwoProcessesNeverPassThePlanOrTheOrder)
{
    // A plan of 10 and eight orders of 2 drawn on it; an order of 6 with its
    // materials issued, finished, and eight in-store bills of 1.
    const QString plan = newPlan("10");
    // Eight orders of 2 ask for 16 against a plan of 10, so at most five can be audited together.
    // They are saved unaudited to leave the audits to the workers.
    for (int i = 0; i < 8; ++i) {
        const QString no = newManuOrder("2", plan, false);
        conn().exec(QStringLiteral("UPDATE SCManuOrder SET Memo = 'race' WHERE OrderNo = :o"), {{"o", no}});
    }
    // Six P1 need 12 G1 and 3 G2; 100 of each lets the issue go through, at unit costs of 2 and 3.
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 100, Amount = 200 WHERE GoodsNo = 'G1'"));
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 100, Amount = 300 WHERE GoodsNo = 'G2'"));
    const QString order = newManuOrder("6");
    newMaterial(stock::MaterialMode::Issue, {order});
    ASSERT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
    // Eight bills of 1 against an order of 6: two or more must stay unaudited at any moment.
    for (int i = 0; i < 8; ++i) {
        const QString no = newInStore(order, "1", false);
        conn().exec(QStringLiteral("UPDATE SCInStoreOrder SET Memo = 'race' WHERE OrderNo = :o"), {{"o", no}});
    }

    QList<QProcess *> workers;
    for (int w = 0; w < 2; ++w) {
        auto *proc = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kProdRaceDb), params().database);
        env.insert(QString::fromLatin1(kProdRaceFolder), params().dataFolder);
        env.insert(QString::fromLatin1(kProdRaceSeed), QString::number(77 + w));
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProductionWorker.*")});
        workers << proc;
    }
    // Waiting has its own loop because both workers must already be running; waiting inside the
    // start loop would run them one after the other. Deleting a QProcess that still runs kills it,
    // so a late worker does not outlive the test.
    for (QProcess *proc : workers) {
        EXPECT_TRUE(proc->waitForStarted(30000));
        EXPECT_TRUE(proc->waitForFinished(120000)) << "worker did not finish";
        const QByteArray out = proc->readAll();
        EXPECT_EQ(proc->exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("production worker done")) << out.toStdString();
        delete proc;
    }

    // COALESCE turns the NULL sum of no audited orders into 0, a valid end of the race.
    const Decimal counted = amountOf(conn().scalar(QStringLiteral("SELECT COALESCE(SUM(Quantity),0) FROM SCManuOrder "
                                                                  "WHERE MPlanOrderNo = :p AND CheckFlag = 1"),
                                                   {{"p", plan}}));
    EXPECT_EQ(planUsed(plan), counted);
    EXPECT_LE(counted, dec("10"));
    const Decimal stocked = amountOf(conn().scalar(QStringLiteral("SELECT COALESCE(SUM(Quantity),0) FROM SCInStoreOrder "
                                                                  "WHERE ManuOrderNo = :o AND CheckFlag = 1"),
                                                   {{"o", order}}));
    EXPECT_EQ(amount(QStringLiteral("SCManuOrder"), order, QStringLiteral("InStoreQty")), stocked);
    EXPECT_LE(stocked, dec("6"));
    // One P1 uses 2 G1 and 0.5 G2, so 4 stocked in must show 8 and 2 used.
    EXPECT_EQ(orderLine(order, 1, "UsedQty"), stocked * dec("2"));
    EXPECT_EQ(orderLine(order, 2, "UsedQty"), stocked * dec("0.5"));
    EXPECT_EQ(stock(QStringLiteral("P1")), stocked);
}

} // namespace
