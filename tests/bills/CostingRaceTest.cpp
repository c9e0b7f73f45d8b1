#include "database/procedures/StockProcedures.h"
#include "tests/bills/BillsFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

// Several processes audit, un-audit and reverse purchase receipts and sales
// deliveries over the same goods under one costing method. Each committed
// action takes its place in the order of commits inside its own transaction;
// afterwards the same bills are made again and the committed actions are
// replayed one by one in that order: the goods' costs, stock rows, cost
// layers and balances must come out the same, and no action may have failed
// other than by a refusal the bills name.

namespace {

const char *kRaceDb = "TOLVEX_COST_RACE_DB";
const char *kRaceFolder = "TOLVEX_COST_RACE_FOLDER";
const char *kRaceSeed = "TOLVEX_COST_RACE_SEED";
const char *kRaceMethod = "TOLVEX_COST_RACE_METHOD";
const char *kRaceRounds = "TOLVEX_COST_RACE_ROUNDS";

// Actions of all processes together, per configuration.
constexpr int kActions = 240;
constexpr int kBillsPerKind = 12;

enum RaceAction { RaceAudit = 0, RaceUnAudit = 1, RaceRed = 2 };

const BillDescriptor &raceDescriptor(int kind)
{
    return kind == 0 ? ckjhOrderDescriptor() : ckxsOrderDescriptor();
}

BillEnv raceEnv(int method)
{
    BillEnv env;
    env.userNo = QStringLiteral("001");
    env.userCode = QStringLiteral("system");
    env.userName = QStringLiteral("race");
    env.orgDptNo = QStringLiteral("01");
    env.getBillType = 1;
    env.orderNoLength = 4;
    env.minusStorage = false;
    env.underCostSale = true;
    env.storageCountType = method;
    return env;
}

// Refusals of the bills themselves: a bill in the wrong state, stock that
// would go below zero.
bool namedRefusal(const BillOutcome &o)
{
    return o.status == BillOutcome::Refused
        || (o.status == BillOutcome::Failed && o.error.contains(QStringLiteral("的出库数量可能使库存变为负数")));
}

// Runs one action; when it commits, its place in the order of commits is
// written in the same transaction (with `logged`).
BillOutcome runRaceAction(Connection &conn, int method, int kind, const QString &no, int action, bool logged)
{
    BillLifecycle life(conn, raceDescriptor(kind), raceEnv(method));
    life.setLogging(false);
    conn.begin();
    const BillOutcome o = action == RaceAudit ? life.audit(no) : action == RaceUnAudit ? life.unAudit(no) : life.red(no);
    if (!o.ok()) {
        conn.rollback(); // already rolled back by the action
        return o;
    }
    if (logged) {
        // The counter row is the last lock the transaction takes: the
        // numbers follow the order in which the transactions commit.
        conn.exec(QStringLiteral("UPDATE CostRaceSeq SET N = N + 1"));
        conn.exec(QStringLiteral("INSERT INTO CostRaceLog (Seq, Kind, OrderNo, Action) "
                                 "SELECT N, :k, :o, :a FROM CostRaceSeq"),
                  {{QStringLiteral("k"), kind}, {QStringLiteral("o"), no}, {QStringLiteral("a"), action}});
    }
    conn.commit();
    return o;
}

// One process of the race; runs only when started by the test below.
TEST(CostingWorker, PostsAndTakesBackTheSharedBills)
{
    if (qEnvironmentVariableIsEmpty(kRaceDb))
        GTEST_SKIP() << "started by the costing race only";
    const ConnectParams p = workerParams(kRaceDb, kRaceFolder);
    Connection conn;
    ASSERT_TRUE(conn.open(p)) << conn.lastError().toStdString();
    registerPurchaseBills();
    registerSalesBills();
    const int method = qEnvironmentVariableIntValue(kRaceMethod);
    SetStorageCountType(method);
    std::mt19937 rng(qEnvironmentVariableIntValue(kRaceSeed));
    QList<QStringList> pools{{}, {}};
    for (int kind = 0; kind < 2; ++kind) {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT OrderNo FROM %1 WHERE Memo = 'cost race' ORDER BY OrderNo")
                                    .arg(raceDescriptor(kind).masterTable));
        while (q.next())
            pools[kind] << q.value(0).toString();
        ASSERT_FALSE(pools[kind].isEmpty());
    }
    const int rounds = qEnvironmentVariableIntValue(kRaceRounds);
    int done = 0;
    QStringList faults;
    for (int i = 0; i < rounds; ++i) {
        const int kind = int(rng() % 2);
        const QString no = pools[kind].at(int(rng() % pools[kind].size()));
        const unsigned r = rng() % 100;
        const int action = r < 50 ? RaceAudit : r < 94 ? RaceUnAudit : RaceRed;
        const BillOutcome o = runRaceAction(conn, method, kind, no, action, true);
        if (o.ok())
            ++done;
        else if (!namedRefusal(o))
            faults << QStringLiteral("%1 %2: %3").arg(action).arg(no, o.error);
    }
    std::printf("cost worker done %d of %d\n", done, rounds);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

class CostingRace : public BillsDb, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        clearRace();
    }
    void TearDown() override
    {
        SetStorageCountType(0);
        BillsDb::TearDown();
    }

    // Empty bills, stock, layers and balances; a fresh log of commits.
    void resetRace()
    {
        BillsDb::TearDown();
        BillsDb::SetUp();
        clearRace();
    }
    void clearRace()
    {
        Connection &c = conn();
        for (const char *table : {"CKCostUse", "CKCostLayer", "CKGoodsCost"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        if (!c.tableExists(QStringLiteral("CostRaceLog"))) {
            c.execBatch(QStringLiteral("CREATE TABLE CostRaceLog (Seq INTEGER NOT NULL, Kind INTEGER NOT NULL, "
                                       "OrderNo VARCHAR(40) NOT NULL, Action INTEGER NOT NULL)"));
            c.execBatch(QStringLiteral("CREATE TABLE CostRaceSeq (N INTEGER NOT NULL)"));
            c.execBatch(QStringLiteral("INSERT INTO CostRaceSeq (N) VALUES (0)"));
        }
        c.exec(QStringLiteral("DELETE FROM CostRaceLog"));
        c.exec(QStringLiteral("UPDATE CostRaceSeq SET N = 0"));
    }

    // The shared bills, the same every time: receipts in (and a few goods
    // sent back) at varying prices, deliveries out (and a few taken back),
    // each over the three goods in its own order.
    QStringList makeRaceBills()
    {
        static const char *const orders[][3] = {{"G1", "G2", "G3"}, {"G3", "G1", "G2"}, {"G2", "G3", "G1"},
                                                {"G3", "G2", "G1"}, {"G1", "G3", "G2"}, {"G2", "G1", "G3"}};
        QStringList numbers;
        for (int kind = 0; kind < 2; ++kind) {
            for (int i = 0; i < kBillsPerKind; ++i) {
                const int type = i % 5 == 4 ? 2 : 1;
                QList<TestLine> lines;
                for (int g = 0; g < 1 + i % 3; ++g) {
                    const QString qty = QString::number(kind == 0 ? 2 + (i + g) % 4 : 1 + (i + 2 * g) % 3);
                    const QString price = QString::number(kind == 0 ? 2 + (i * 3 + g) % 5 : 9 + g) + QStringLiteral(".5");
                    lines << TestLine{QString::fromLatin1(orders[(i + kind) % 6][g]), qty, price};
                }
                const QString no = newBill(raceDescriptor(kind),
                                           {{"Memo", "cost race"}, {"InOutTypeNo", type}, {"CollateType", 0}}, lines);
                numbers << no;
            }
        }
        return numbers;
    }

    // What the costing left: costs, stock rows, open layers, last valued
    // movements and the partners' balances.
    QStringList costBook()
    {
        const auto d = [](const QVariant &v) { return amountOf(v).toString(); };
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT GoodsNo, CostPrice FROM JBGoods ORDER BY GoodsNo"));
        while (q.next())
            out << QStringLiteral("cost %1 %2").arg(q.value(0).toString(), d(q.value(1)));
        q = conn().exec(QStringLiteral("SELECT GoodsNo, StoreNo, Quantity, CostPrice, Amount FROM CKCurrStore "
                                       "ORDER BY GoodsNo, StoreNo"));
        while (q.next())
            out << QStringLiteral("stock %1@%2 %3 at %4 = %5")
                       .arg(q.value(0).toString(), q.value(1).toString(), d(q.value(2)), d(q.value(3)), d(q.value(4)));
        q = conn().exec(QStringLiteral("SELECT GoodsNo, Quantity, Price FROM CKCostLayer WHERE Quantity <> 0 "
                                       "ORDER BY GoodsNo, LayerNo"));
        while (q.next())
            out << QStringLiteral("layer %1 %2 at %3").arg(q.value(0).toString(), d(q.value(1)), d(q.value(2)));
        q = conn().exec(QStringLiteral("SELECT GoodsNo, LastQty, LastPrice, StockBefore, CostBefore, CostAfter, PendingQty "
                                       "FROM CKGoodsCost ORDER BY GoodsNo"));
        while (q.next()) {
            QStringList values;
            for (int i = 1; i < 7; ++i)
                values << (q.value(i).isNull() ? QStringLiteral("-") : d(q.value(i)));
            out << QStringLiteral("last %1 %2").arg(q.value(0).toString(), values.join(QLatin1Char(' ')));
        }
        out << QStringLiteral("payable ") + supplier("NeedPay").toString()
            << QStringLiteral("receivable ") + client("NeedRecive").toString();
        return out;
    }
};

TEST_P(CostingRace, ConcurrentPostingsEqualTheirSerialReplay)
{
    const int method = GetParam();
    SetStorageCountType(method);
    const QString exe = QCoreApplication::applicationFilePath();
    for (const int processes : {2, 4, 8}) {
        SCOPED_TRACE(processes);
        if (processes != 2)
            resetRace();
        const QStringList bills = makeRaceBills();
        ASSERT_EQ(bills.size(), 2 * kBillsPerKind);

        QElapsedTimer clock;
        clock.start();
        QList<QProcess *> workers;
        for (int w = 0; w < processes; ++w) {
            auto *p = new QProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kRaceDb), params().database);
            env.insert(QString::fromLatin1(kRaceFolder), params().dataFolder);
            env.insert(QString::fromLatin1(kRaceSeed), QString::number(1000 * method + 10 * processes + w));
            env.insert(QString::fromLatin1(kRaceMethod), QString::number(method));
            env.insert(QString::fromLatin1(kRaceRounds), QString::number(kActions / processes));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(exe, {QStringLiteral("--gtest_filter=CostingWorker.*")});
            workers << p;
        }
        for (QProcess *p : workers) {
            EXPECT_TRUE(p->waitForStarted(30000));
            EXPECT_TRUE(p->waitForFinished(540000)) << "worker did not finish";
            const QByteArray out = p->readAll();
            EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
            EXPECT_TRUE(out.contains("cost worker done")) << out.toStdString();
            delete p;
        }
        const QStringList raced = costBook();
        QList<std::tuple<int, QString, int>> committed;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT Kind, OrderNo, Action FROM CostRaceLog ORDER BY Seq"));
        while (q.next())
            committed.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
        std::printf("method %d, %d processes: %lld committed of %d in %lld ms\n", method, processes,
                    qlonglong(committed.size()), kActions, qlonglong(clock.elapsed()));
        EXPECT_GT(committed.size(), kActions / 10);

        // The same bills again, and the committed actions one by one.
        resetRace();
        ASSERT_EQ(makeRaceBills(), bills);
        for (const auto &[kind, no, action] : committed) {
            const BillOutcome o = runRaceAction(conn(), method, kind, no, action, false);
            EXPECT_TRUE(o.ok()) << "replay of " << action << " " << no.toStdString() << ": " << o.error.toStdString();
        }
        EXPECT_EQ(costBook(), raced);
    }
}

std::string costingMethodName(const ::testing::TestParamInfo<int> &info)
{
    static const char *const names[] = {"WeightedAverage", "FirstInFirstOut", "LastInFirstOut", "LastPurchasePrice"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryCostingMethod, CostingRace, ::testing::Values(0, 1, 2, 3), costingMethodName);

} // namespace
