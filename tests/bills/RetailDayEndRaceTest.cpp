/*
 * Runs the retail day-end in separate processes on one database, two at once or killed partway,
 * and checks that no till bill is booked twice or in part. The processes are this same test
 * program, started again with a filter for the worker test, which takes its database and pause
 * from environment variables. Worker and parent talk through standard output: a ready line before
 * the run, a done line with the bill count after it. The parent then judges the database itself
 * with dayEndLedgerMismatches.
 */
#include "tests/bills/RetailDayEndFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

const char *kDayEndDbVariable = "TOLVEX_DAYEND_WORKER_DB";
const char *kDayEndFolderVariable = "TOLVEX_DAYEND_WORKER_FOLDER";
// Milliseconds the worker's run stands still at each step of its progress,
// so that the runs overlap and a kill can land anywhere inside one.
const char *kDayEndPauseVariable = "TOLVEX_DAYEND_WORKER_PAUSE";

// One day-end in a process of its own. Runs only when started by the tests
// below.
TEST(DayEndWorker, RunsOneDayEnd)
{
    // A plain run of the whole test program reaches this test too; without the variable it has no
    // database to work on and is skipped.
    if (qEnvironmentVariableIsEmpty(kDayEndDbVariable))
        GTEST_SKIP() << "started by the day-end race tests only";
    const ConnectParams p = workerParams(kDayEndDbVariable, kDayEndFolderVariable);
    Connection conn;
    ASSERT_TRUE(conn.open(p)) << conn.lastError().toStdString();
    const int pause = qEnvironmentVariableIntValue(kDayEndPauseVariable);
    bills::RetailDayEnd run(conn, RetailDayEndDb::dayEndEnv());
    run.onProgress = [pause](int) {
        if (pause > 0)
            QThread::msleep(pause);
    };
    // Flushed at once, since output to a pipe is buffered and the parent counts its delay before
    // the kill from this line.
    std::printf("dayend ready\n");
    std::fflush(stdout);
    const DayEndOutcome out = run.run();
    // Nothing passes as well as Posted, because the other worker may have taken all the bills.
    ASSERT_NE(out.status, DayEndOutcome::Status::Failed) << out.message.toStdString();
    std::printf("dayend done %d bills\n", out.tillBills);
    std::fflush(stdout);
}

class DayEndRace : public RetailDayEndDb
{
protected:
    // The caller owns the returned process. Merged channels put the worker's error output into the
    // text that the parent's assertions print.
    QProcess *startWorker(int pause)
    {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDayEndDbVariable), db().params().database);
        env.insert(QString::fromLatin1(kDayEndFolderVariable), db().params().dataFolder);
        env.insert(QString::fromLatin1(kDayEndPauseVariable), QString::number(pause));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DayEndWorker.*")});
        return p;
    }

    // Till bills over two stores and two sales assistants, both sides.
    void addTillBills(const QString &prefix, int count)
    {
        // Bill 1 is K1, E1 with 2 x 2.4 and 1 x 5, 9.8 less 0.4 rounding; bill 0 is K2, E2 with 1
        // x 2.4 and a returned 5, a net of -2.6.
        for (int i = 0; i < count; ++i)
            till(QStringLiteral("%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0')), "2026-12-01T10:00:00",
                 i % 2 ? QStringLiteral("K1") : QStringLiteral("K2"), i % 3 ? QStringLiteral("E1") : QStringLiteral("E2"),
                 {{"G1", QString::number(1 + i % 3), "2.4"}, {"G2", i % 4 ? "1" : "-1", "5"}}, i % 2 ? "0.4" : "0");
    }

    QHash<QString, Decimal> stockAtStart()
    {
        QHash<QString, Decimal> before;
        for (const char *g : {"G1", "G2"})
            for (const char *s : {"K1", "K2"}) {
                setStock(QString::fromLatin1(g), QString::fromLatin1(s), "1000");
                before.insert(QStringLiteral("%1|%2").arg(QLatin1String(g), QLatin1String(s)), dec("1000"));
            }
        return before;
    }
};

TEST_F(DayEndRace, TwoDayEndsAtOncePostEveryBillOnce)
{
    const QHash<QString, Decimal> before = stockAtStart();
    addTillBills(QStringLiteral("A"), 24);
    // Both are started before either is waited for, so that their runs can overlap.
    QList<QProcess *> workers{startWorker(20), startWorker(20)};
    int posted = 0;
    for (QProcess *p : workers) {
        ASSERT_TRUE(p->waitForStarted(30000));
        ASSERT_TRUE(p->waitForFinished(120000)) << "worker did not finish";
        const QByteArray out = p->readAll();
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        const qsizetype at = out.indexOf("dayend done ");
        ASSERT_GE(at, 0) << out.toStdString();
        // The marker is 12 characters long and the number ends at the next space: "dayend done 24
        // bills" gives 24.
        posted += out.mid(at + 12, out.indexOf(' ', at + 12) - at - 12).toInt();
        delete p;
    }
    EXPECT_EQ(posted, 24);
    EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1"), 24);
    const QStringList wrong = dayEndLedgerMismatches(conn(), before, Decimal());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
}

TEST_F(DayEndRace, AKilledRunPostsEachBillOnceOrNotAtAll)
{
    const QHash<QString, Decimal> before = stockAtStart();
    std::mt19937 rng(2424);
    int killedInside = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // The round is part of the number, so bills left pending by a killed run stay beside the
        // new ones and a later run can post them.
        addTillBills(QStringLiteral("K%1-").arg(round, 2, 10, QLatin1Char('0')), 3);
        QProcess *p = startWorker(3);
        ASSERT_TRUE(p->waitForStarted(30000));
        QByteArray out;
        QElapsedTimer wait;
        wait.start();
        while (!out.contains("dayend ready") && wait.elapsed() < 30000) {
            p->waitForReadyRead(100);
            out += p->readAll();
        }
        ASSERT_TRUE(out.contains("dayend ready")) << out.toStdString();
        QThread::msleep(rng() % (serverKind() == ServerKind::Postgres ? 120 : 40));
        p->kill();
        p->waitForFinished(30000);
        out += p->readAll();
        waitForKilledSessions(conn());
        // A run killed after its commit but before its done line is counted here too.
        if (!out.contains("dayend done"))
            ++killedInside;
        delete p;
        // Only bills flagged as posted enter the till side, so pending ones do no harm, while a
        // half-booked one shows up.
        const QStringList wrong = dayEndLedgerMismatches(conn(), before, Decimal());
        ASSERT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
    }
    std::printf("runs killed before their end: %d of 20; bills posted by the others: %d\n", killedInside,
                count("QTSaleOrder", "TotalFlag = 1"));
    const DayEndOutcome out = dayEnd();
    ASSERT_NE(out.status, DayEndOutcome::Status::Failed) << out.message.toStdString();
    EXPECT_EQ(count("QTSaleOrder", "COALESCE(TotalFlag, 0) <> 1"), 0);
    const QStringList wrong = dayEndLedgerMismatches(conn(), before, Decimal());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
}

} // namespace
