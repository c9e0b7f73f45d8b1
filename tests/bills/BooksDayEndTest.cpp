// The retail day-end on a backlog: chunks that each claim and post their own
// till bills, other writers let in between them, a killed run, goods not kept
// in stock, and a return's receipt that can be taken back.
#include "tests/bills/BillsFixture.h"
#include "tests/bills/RetailDayEndFixture.h"

#include "bills/engine/BillLifecycle.h"
#include "bills/money/MoneyBills.h"
#include "database/procedures/StockProcedures.h"
#include "foundation/routines/GoodsRoutines.h"
#include "platform/core/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

const char *kBooksDayEndDb = "TOLVEX_BOOKSDAYEND_DB";
const char *kBooksDayEndFolder = "TOLVEX_BOOKSDAYEND_FOLDER";
const char *kBooksDayEndChunk = "TOLVEX_BOOKSDAYEND_CHUNK";
// Milliseconds each chunk holds its transaction open before its commit.
const char *kBooksDayEndHold = "TOLVEX_BOOKSDAYEND_HOLD";

class BooksDayEndDb : public RetailDayEndDb
{
protected:
    static void SetUpTestSuite()
    {
        RetailDayEndDb::SetUpTestSuite();
        bills::registerMoneyBills();
    }

    // `count` till bills over two stores and two sales assistants, both
    // sides, some rounded off.
    void addBacklog(const QString &prefix, int count)
    {
        Transaction tx(conn());
        for (int i = 0; i < count; ++i)
            till(QStringLiteral("%1%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')),
                 QStringLiteral("2026-12-0%1T10:00:00").arg(1 + i % 2), i % 3 ? QStringLiteral("K1") : QStringLiteral("K2"),
                 i % 4 ? QStringLiteral("E1") : QStringLiteral("E2"),
                 {{"G1", QString::number(1 + i % 3), "2.4"}, {"G2", i % 5 ? "1" : "-1", "5"}}, i % 2 ? "0.4" : "0");
        tx.commit();
    }

    QHash<QString, Decimal> stockAtStart(const char *qty = "100000")
    {
        QHash<QString, Decimal> before;
        for (const char *g : {"G1", "G2"})
            for (const char *s : {"K1", "K2"}) {
                setStock(QString::fromLatin1(g), QString::fromLatin1(s), qty);
                before.insert(QStringLiteral("%1|%2").arg(QLatin1String(g), QLatin1String(s)), dec(qty));
            }
        return before;
    }

    void expectLedger(const QHash<QString, Decimal> &before)
    {
        const QStringList wrong = dayEndLedgerMismatches(conn(), before, Decimal());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
        // A bill is marked by a chunk exactly when that chunk posted it.
        EXPECT_EQ(count("QTSaleOrder", "(COALESCE(TotalFlag, 0) = 1) <> (DayEndRun IS NOT NULL)"), 0);
    }
};

// One chunked day-end in a process of its own. Runs only when started by
// the kill test below.
TEST(BooksDayEndWorker, RunsOneChunkedDayEnd)
{
    if (qEnvironmentVariableIsEmpty(kBooksDayEndDb))
        GTEST_SKIP() << "started by the chunked day-end kill test only";
    const ConnectParams p = workerParams(kBooksDayEndDb, kBooksDayEndFolder);
    Connection conn;
    ASSERT_TRUE(conn.open(p)) << conn.lastError().toStdString();
    const int hold = qEnvironmentVariableIntValue(kBooksDayEndHold);
    bills::RetailDayEnd run(conn, RetailDayEndDb::dayEndEnv());
    run.chunkBills = qMax(1, qEnvironmentVariableIntValue(kBooksDayEndChunk));
    run.beforeCommit = [hold] { QThread::msleep(hold); };
    std::printf("dayend ready\n");
    std::fflush(stdout);
    const DayEndOutcome out = run.run();
    ASSERT_NE(out.status, DayEndOutcome::Status::Failed) << out.message.toStdString();
    std::printf("dayend done %d bills\n", out.tillBills);
    std::fflush(stdout);
}

class BooksDayEndChunks : public BooksDayEndDb
{
};

// A backlog in chunks of 4: each chunk is its own posting with its own mark,
// the progress moves with each chunk, and the books equal the tills.
TEST_F(BooksDayEndChunks, PostsABacklogChunkByChunkWithTheBooksOfOneRun)
{
    const QHash<QString, Decimal> before = stockAtStart();
    addBacklog(QStringLiteral("C"), 27);
    RetailDayEnd run(conn(), dayEndEnv(false));
    run.chunkBills = 4;
    QList<int> progress;
    int claims = 0;
    run.onProgress = [&](int v) { progress << v; };
    run.afterClaim = [&] {
        ++claims;
        // Inside the chunk only its own bills are claimed (and marked posted
        // with the claim), and nothing else of the run beyond the chunks
        // before it.
        EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1"), qMin(27, 4 * claims));
    };
    const DayEndOutcome out = run.run();
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    EXPECT_EQ(out.tillBills, 27);
    EXPECT_EQ(claims, 7);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT DayEndRun) FROM QTSaleOrder").toInt(), 7);
    EXPECT_EQ(count("QTSaleOrder", "COALESCE(TotalFlag, 0) <> 1"), 0);
    EXPECT_EQ(count("XSOrder"), out.salesOrders);
    EXPECT_EQ(count("XSReOrder"), out.salesReturns);
    EXPECT_EQ(count("CKXSCheck"), out.salesOrders + out.salesReturns);
    ASSERT_GE(progress.size(), 8);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    expectLedger(before);
    EXPECT_EQ(dayEnd().status, DayEndOutcome::Status::Nothing);
}

// A chunk that fails (a store deleted since the sale) leaves the chunks
// before it posted and its own bills and the ones after it for the next run,
// and says so.
TEST_F(BooksDayEndChunks, AFailingChunkKeepsTheChunksBeforeIt)
{
    const QHash<QString, Decimal> before = stockAtStart();
    for (int i = 0; i < 6; ++i)
        till(QStringLiteral("F%1").arg(i), QStringLiteral("2026-12-0%1T09:00:00").arg(1 + i), "K1", "E1",
             {{"G1", "1"}});
    exec("UPDATE QTSaleOrder SET StoreNo = 'K9' WHERE OrderNo = 'F3'");
    RetailDayEnd run(conn(), dayEndEnv());
    run.chunkBills = 2;
    const DayEndOutcome out = run.run();
    ASSERT_EQ(out.status, DayEndOutcome::Status::Failed);
    EXPECT_EQ(out.tillBills, 2);
    EXPECT_TRUE(out.message.startsWith(QStringLiteral("零售日结失败！失败原因:"))) << out.message.toStdString();
    EXPECT_TRUE(out.message.endsWith(QStringLiteral("此前已日结的2张前台零售单已过账，其余的留待下次日结。")))
        << out.message.toStdString();
    EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1"), 2);
    EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1 AND OrderNo IN ('F0', 'F1')"), 2);
    expectLedger(before);

    exec("UPDATE QTSaleOrder SET StoreNo = 'K1' WHERE OrderNo = 'F3'");
    run.chunkBills = 300;
    ASSERT_EQ(run.run().status, DayEndOutcome::Status::Posted);
    EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1"), 6);
    expectLedger(before);
}

// What another user meets while a long run goes on: a till upload together
// with a stock movement of goods the run posts (what an audit does), on a
// connection of its own. It waits for about one chunk, never for the run.
TEST_F(BooksDayEndChunks, AnotherWriterWaitsAboutOneChunkNotTheRun)
{
    const QHash<QString, Decimal> before = stockAtStart();
    addBacklog(QStringLiteral("W"), 40);
    RetailDayEnd run(conn(), dayEndEnv());
    run.chunkBills = 2;
    // Each chunk holds its locks for a while: 20 chunks, 3 s at least.
    run.beforeCommit = [] { QThread::msleep(150); };
    std::atomic<bool> started{false};
    std::atomic<qint64> waited{-1};
    QString writerError;
    std::thread writer;
    run.afterClaim = [&] {
        if (started.exchange(true))
            return;
        writer = std::thread([&] {
            Connection other;
            if (!other.open(db().params())) {
                writerError = other.lastError();
                return;
            }
            QElapsedTimer t;
            t.start();
            try {
                Transaction tx(other);
                writeTillBill(other, "UP1", "2026-12-01T11:00:00", "K1", "E1", {{"G1", "1"}});
                LockGoodsCosts(other, {QStringLiteral("G1")});
                PostStockMovements(other, {StockMovement{"G1", "K1", dec("5"), 0, std::nullopt}}, 0);
                tx.commit();
                waited = t.elapsed();
            } catch (const Error &e) {
                writerError = e.text();
            }
        });
    };
    QElapsedTimer whole;
    whole.start();
    const DayEndOutcome out = run.run();
    const qint64 runMs = whole.elapsed();
    if (writer.joinable())
        writer.join();
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    ASSERT_TRUE(writerError.isEmpty()) << writerError.toStdString();
    std::printf("run %lld ms, the other writer waited %lld ms\n", qint64(runMs), qint64(waited.load()));
    EXPECT_GE(runMs, 3000);
    EXPECT_GE(waited.load(), 0);
    EXPECT_LT(waited.load(), 1500);
    EXPECT_EQ(out.tillBills, 40); // the upload came after the start
    EXPECT_EQ(scalar("SELECT COALESCE(TotalFlag, 0) FROM QTSaleOrder WHERE OrderNo = 'UP1'").toInt(), 0);
    QHash<QString, Decimal> moved = before;
    moved["G1|K1"] += dec("5");
    expectLedger(moved);
}

// Groups of many lines (each price of a goods is a line of its own) are
// written many lines a statement: each line once, numbered 1 to n, on the
// sales order and on its stock-out bill, for sizes around the blocks.
TEST_F(BooksDayEndChunks, AGroupOfManyLinesKeepsEveryLineOnce)
{
    const QHash<QString, Decimal> before = stockAtStart();
    for (const int lines : {1, 127, 128, 129, 300}) {
        SCOPED_TRACE(lines);
        QList<TillLine> sold;
        for (int i = 0; i < lines; ++i)
            sold << TillLine{"G1", "1", QStringLiteral("%1.%2").arg(1 + i / 100).arg(i % 100, 2, 10, QLatin1Char('0'))};
        sold << TillLine{"G2", "-1", "5"};
        till(QStringLiteral("M%1").arg(lines), "2026-12-01T10:00:00", "K1", "E1", sold);
        const DayEndOutcome out = dayEnd();
        ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
        ASSERT_EQ(out.salesOrders, 1);
        const QString order = QStringLiteral("OrderNo = (SELECT MAX(OrderNo) FROM XSOrder)");
        const QString check = QStringLiteral("OrderNo = (SELECT MAX(OrderNo) FROM CKXSCheck WHERE InOutTypeNo = 1)");
        for (const QString &table : {QStringLiteral("XSOrderDetail"), QStringLiteral("CKXSCheckDetail")}) {
            SCOPED_TRACE(table.toStdString());
            const QString which = table == QLatin1String("XSOrderDetail") ? order : check;
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) * 1000000 + COUNT(DISTINCT SerialNo) * 1000 + "
                                            "COUNT(DISTINCT Price) FROM %1 WHERE %2")
                                 .arg(table, which))
                          .toLongLong(),
                      qint64(lines) * 1001001);
            EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(SerialNo) * 10000 + MAX(SerialNo) FROM %1 WHERE %2")
                                 .arg(table, which))
                          .toInt(),
                      10000 + lines);
            EXPECT_EQ(count(table, which + QStringLiteral(" AND GoodsNo = 'G1' AND Quantity = 1")), lines);
        }
        EXPECT_EQ(count("CKXSCheckDetail", "SerialNo <> OrderSerialNo"), 0);
    }
    expectLedger(before);
}

// A writer whose wait still runs out is told so in the program's words.
TEST_F(BooksDayEndChunks, AWriterThatTimesOutGetsTheProgramsMessage)
{
    stockAtStart();
    addBacklog(QStringLiteral("T"), 2);
    const int timeout = Connection::lockTimeoutSeconds();
    Connection::setLockTimeoutSeconds(1);
    RetailDayEnd run(conn(), dayEndEnv());
    QString writerError;
    run.beforeCommit = [&] {
        Connection other;
        if (!other.open(db().params())) {
            writerError = other.lastError();
            return;
        }
        std::thread writer([&] {
            try {
                Transaction tx(other);
                LockGoodsCosts(other, {QStringLiteral("G1")});
                PostStockMovements(other, {StockMovement{"G1", "K1", dec("5"), 0, std::nullopt}}, 0);
                tx.commit();
            } catch (const Error &e) {
                writerError = e.text();
            }
        });
        writer.join();
    };
    const DayEndOutcome out = run.run();
    Connection::setLockTimeoutSeconds(timeout);
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    std::printf("the writer was told: %s\n", writerError.toUtf8().constData());
    EXPECT_TRUE(writerError.startsWith(Connection::lockTimeoutMessage())) << writerError.toStdString();
}

class BooksDayEndKill : public BooksDayEndDb
{
};

// Runs killed at random moments of their chunks: every till bill is posted
// once, by a whole chunk, or not at all, and the next run posts the rest.
TEST_F(BooksDayEndKill, AKilledRunLeavesEachBillPostedOnceOrNotAtAll)
{
    const QHash<QString, Decimal> before = stockAtStart();
    std::mt19937 rng(3160);
    int partial = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        addBacklog(QStringLiteral("K%1-").arg(round), 12);
        const int pendingBefore = count("QTSaleOrder", "COALESCE(TotalFlag, 0) = 0");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kBooksDayEndDb), db().params().database);
        env.insert(QString::fromLatin1(kBooksDayEndFolder), db().params().dataFolder);
        env.insert(QString::fromLatin1(kBooksDayEndChunk), QStringLiteral("3"));
        env.insert(QString::fromLatin1(kBooksDayEndHold), QStringLiteral("40"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BooksDayEndWorker.*")});
        ASSERT_TRUE(p.waitForStarted(30000));
        QByteArray said;
        QElapsedTimer wait;
        wait.start();
        while (!said.contains("dayend ready") && wait.elapsed() < 30000) {
            p.waitForReadyRead(100);
            said += p.readAll();
        }
        ASSERT_TRUE(said.contains("dayend ready")) << said.toStdString();
        QThread::msleep(50 + rng() % 250);
        p.kill();
        p.waitForFinished(30000);
        waitForKilledSessions(conn());
        const int pendingAfter = count("QTSaleOrder", "COALESCE(TotalFlag, 0) = 0");
        said += p.readAll();
        if (pendingAfter > 0 && pendingAfter < pendingBefore)
            ++partial;
        // Chunks are whole: a run killed before its end posted a multiple
        // of the chunk.
        if (!said.contains("dayend done"))
            EXPECT_EQ((pendingBefore - pendingAfter) % 3, 0) << pendingBefore << " " << pendingAfter;
        expectLedger(before);
    }
    std::printf("runs killed between their first and last chunk: %d of 8\n", partial);
    const DayEndOutcome out = dayEnd();
    ASSERT_NE(out.status, DayEndOutcome::Status::Failed) << out.message.toStdString();
    EXPECT_EQ(count("QTSaleOrder", "COALESCE(TotalFlag, 0) <> 1"), 0);
    expectLedger(before);
}

class BooksDayEndNonStock : public BooksDayEndDb
{
};

// Lay-by instalments and their refunds are sales of the instalment goods,
// which is not kept in stock: with negative stock forbidden they neither
// fail the check nor the run, and move no stock, while the goods sold with
// them still do.
TEST_F(BooksDayEndNonStock, LayByInstalmentsPostWithNegativeStockForbidden)
{
    ASSERT_TRUE(EnsureLayByGoods(conn()));
    const QString layBy = scalar("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = 'LayBy001'").toString();
    setStock("G1", "K1", "5");
    till("L1", "2026-12-01T09:00:00", "K1", "E1", {{layBy, "1", "30", 100, "0"}});
    till("L2", "2026-12-01T09:30:00", "K1", "E1", {{layBy, "1", "20", 100, "0"}, {"G1", "2"}});
    till("L3", "2026-12-01T10:00:00", "K1", {}, {{layBy, "-1", "12.5", 100, "0"}});

    const DayEndCheck check = checkDayEnd(conn(), false);
    EXPECT_FALSE(check.stockShort);
    EXPECT_FALSE(check.problems.contains(QStringLiteral("系统在检查库存时发生错误！某些商品可能产生负库存！")));
    EXPECT_EQ(count("(" + stockShortageSql() + ") x"), 0);

    const DayEndOutcome out = dayEnd(false);
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    EXPECT_EQ(count("CKCurrStore", QStringLiteral("GoodsNo = '%1'").arg(layBy)), 0);
    EXPECT_EQ(stock("G1", "K1"), dec("3"));
    EXPECT_EQ(shape(), (QStringList{QStringLiteral("S 2026-12-01 K1 E1 adj 0: %1 1x20=20; %1 1x30=30; G1 2x2=4").arg(layBy),
                                    QStringLiteral("R 2026-12-01 K1 - adj 0: %1 1x12.5=12.5").arg(layBy)}));
    // The money is settled as for any goods.
    EXPECT_EQ(decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")), dec("41.5"));
    EXPECT_EQ(decOf(scalar("SELECT SUM(Amount) FROM CKXSCheck WHERE InOutTypeNo = 1")), dec("54"));

    // Goods kept in stock are still held to it.
    till("L4", "2026-12-02T09:00:00", "K1", "E1", {{layBy, "1", "5", 100, "0"}, {"G1", "4"}});
    EXPECT_TRUE(checkDayEnd(conn(), false).stockShort);
    EXPECT_EQ(count("(" + stockShortageSql() + ") x"), 1);
    EXPECT_EQ(dayEnd(false).status, DayEndOutcome::Status::Failed);
    EXPECT_EQ(count("QTSaleOrder", "OrderNo = 'L4' AND TotalFlag = 1"), 0);
}

class BooksDayEndReturn : public BooksDayEndDb
{
};

// The receipt of a day-end's sales order or sales return can be un-audited
// and reversed: its stock bill holds what the receipt settled on its own
// side, and taking the receipt back leaves the bill at zero.
TEST_F(BooksDayEndReturn, TheReceiptOfEitherSideCanBeTakenBack)
{
    struct Case
    {
        const char *name;
        int inOutType;
        bool red;
        const char *paid;     // the stock bill's PayAmount after the run
        const char *adjusted; // its AdjustAmount
    };
    const Case cases[] = {
        {"sales order, un-audit", 1, false, "7.7", "0.3"},
        {"sales order, red reversal", 1, true, "7.7", "0.3"},
        {"sales return, un-audit", 2, false, "-3.7", "-0.3"},
        {"sales return, red reversal", 2, true, "-3.7", "-0.3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // One bill with a sold and a returned line: its 0.3 rounding goes
        // with its net side; a second bill carries the return's.
        till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "4"}, {"G2", "-1", "4"}}, "0.3");
        till("B2", "2026-12-01T09:10:00", "K1", "E2", {{"G1", "-2"}}, "-0.3");
        ASSERT_EQ(dayEnd().status, DayEndOutcome::Status::Posted);
        const QString stockBill =
            scalar(QStringLiteral("SELECT OrderNo FROM CKXSCheck WHERE InOutTypeNo = %1 AND EmployeeNo = '%2'")
                       .arg(c.inOutType)
                       .arg(c.inOutType == 1 ? "E1" : "E2"))
                .toString();
        ASSERT_FALSE(stockBill.isEmpty());
        EXPECT_EQ(decOf(scalar("SELECT PayAmount FROM CKXSCheck WHERE OrderNo = :o", {{"o", stockBill}})),
                  dec(c.paid));
        EXPECT_EQ(decOf(scalar("SELECT AdjustAmount FROM CKXSCheck WHERE OrderNo = :o", {{"o", stockBill}})),
                  dec(c.adjusted));
        const QString receipt =
            scalar("SELECT OrderNo FROM XSReceiveDetail WHERE PayOrderNo = :o", {{"o", stockBill}}).toString();
        const Decimal accountBefore = decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'"));
        const Decimal received = decOf(scalar("SELECT NowCollated FROM XSReceiveDetail WHERE OrderNo = :o", {{"o", receipt}}));

        BillEnv env = dayEndEnv();
        BillLifecycle life(conn(), xsPayDescriptor(), env);
        const BillOutcome o = c.red ? life.red(receipt) : life.unAudit(receipt);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(decOf(scalar("SELECT PayAmount FROM CKXSCheck WHERE OrderNo = :o", {{"o", stockBill}})), Decimal());
        EXPECT_EQ(decOf(scalar("SELECT AdjustAmount FROM CKXSCheck WHERE OrderNo = :o", {{"o", stockBill}})),
                  Decimal());
        EXPECT_EQ(decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")),
                  accountBefore - received);
        if (!c.red) {
            // And audited again it settles the bill as the run did.
            const BillOutcome again = life.audit(receipt);
            ASSERT_TRUE(again.ok()) << again.error.toStdString();
            EXPECT_EQ(decOf(scalar("SELECT PayAmount FROM CKXSCheck WHERE OrderNo = :o", {{"o", stockBill}})),
                      dec(c.paid));
        }
    }
}

class BooksDayEndAudit : public BillsDb
{
};

// A purchase receipt of goods the run posts, audited in its window by another
// user whose wait for the run's chunk runs out: the audit is refused with the
// program's own words first, nothing of it stays, and once the run is done
// the same audit goes through.
TEST_F(BooksDayEndAudit, AnAuditThatWaitsTooLongIsToldInTheProgramsWords)
{
    for (const char *table : {"QTSaleOrderDetail", "QTSaleOrder"})
        conn().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    const QString receipt = newBill(ckjhOrderDescriptor(), {}, {{"G1", "5", "2"}});
    ASSERT_FALSE(receipt.isEmpty());
    RetailDayEndDb::writeTillBill(conn(), "A1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
    const int timeout = Connection::lockTimeoutSeconds();
    Connection::setLockTimeoutSeconds(1);
    RetailDayEnd run(conn(), RetailDayEndDb::dayEndEnv());
    BillOutcome audit;
    QString openError;
    run.beforeCommit = [&] {
        std::thread user([&] {
            Connection other;
            if (!other.open(params())) {
                openError = other.lastError();
                return;
            }
            audit = BillLifecycle(other, ckjhOrderDescriptor(), BillEnv::fromSession()).audit(receipt);
        });
        user.join();
    };
    const DayEndOutcome out = run.run();
    Connection::setLockTimeoutSeconds(timeout);
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    ASSERT_TRUE(openError.isEmpty()) << openError.toStdString();
    std::printf("the audit was refused with: %s\n", audit.boxText.toUtf8().constData());
    EXPECT_FALSE(audit.ok());
    EXPECT_TRUE(audit.error.startsWith(Connection::lockTimeoutMessage())) << audit.error.toStdString();
    EXPECT_TRUE(audit.boxText.contains(Connection::lockTimeoutMessage())) << audit.boxText.toStdString();
    EXPECT_EQ(conn().scalar("SELECT CheckFlag FROM CKJHCheck WHERE OrderNo = :o", {{"o", receipt}}).toInt(), 0);
    EXPECT_TRUE(life(ckjhOrderDescriptor()).audit(receipt).ok());
}

} // namespace
