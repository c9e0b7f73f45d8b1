/*
 * Kills a paying till at random moments and checks that no money is lost or counted twice. The
 * parent test opens a lay-by, closes its own databases and starts the child test as a separate
 * process on the same home folder, passing its settings in environment variables. The child pays 1
 * at a time and prints a word once its first payment is saved; the parent waits for that word,
 * pauses and kills it. After 20 runs the parent reopens both stores and compares lay-by, sales and
 * shift.
 */
#include "tests/pos/LaybyFixture.h"

#include "pos/SaleSave.h"
#include "pos/TDMFM.h"

#include "platform/AppPaths.h"

#include <QThread>

#include <cstdio>
#include <random>

namespace tolvex::pos::test {

namespace laybycrash {

// The names are the contract between the two processes: start() sets these variables and the child
// reads them back. A variable that is set but not read under the same name would leave the child
// with an empty value.
constexpr const char *kHome = "TOLVEX_LAYBY_HOME";
constexpr const char *kAccount = "TOLVEX_LAYBY_ACCOUNT";
constexpr const char *kMode = "TOLVEX_LAYBY_MODE";
constexpr const char *kDataFolder = "TOLVEX_LAYBY_DATA";
constexpr const char *kOrderNo = "TOLVEX_LAYBY_ORDER";

// Stdout is a pipe here and therefore buffered. Without the flush the word would stay in the
// child's buffer and die with it, while the parent is still waiting.
void say(const char *word)
{
    std::fprintf(stdout, "%s\n", word);
    std::fflush(stdout);
}

} // namespace laybycrash

// The till of the kill test: pays 1 at a time on one lay-by, online or
// offline, until it is killed (or the lay-by is paid up). Run only by the
// test below, on the home folder and account set it names.
TEST(LaybyChild, DISABLED_PayUntilKilled)
{
    using namespace laybycrash;
    const QString home = qEnvironmentVariable(kHome);
    // Started by hand without a home folder, the test skips before it touches any till data.
    if (home.isEmpty())
        GTEST_SKIP();
    setPrompts(std::make_shared<RecordingPrompts>());
    AppPaths::setHome(home);
    TillState &s = till();
    s.strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
    s.strLocalStoreFile = AppPaths::file(QStringLiteral("SysFile/Velko.db"));
    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    s.blnOnLine = qEnvironmentVariable(kMode) == QLatin1String("online");
    if (s.blnOnLine) {
        ConnectParams p = tolvex::test::serverParams();
        p.database = qEnvironmentVariable(kAccount);
        p.dataFolder = qEnvironmentVariable(kDataFolder);
        ASSERT_TRUE(dm().conServer.open(p)) << dm().conServer.lastError().toStdString();
    }
    s.strShopNo = QStringLiteral("P1");
    s.strShopCode = QStringLiteral("SH01");
    s.strStoreNo = QStringLiteral("S01");
    s.strCashierNo = QStringLiteral("A");
    s.intAmountPoint = 2;
    // This process opens no shift of its own. Its payments belong to the shift the parent opened
    // in the same local store, because the parent compares that shift's cash at the end.
    reconcileShiftState();
    const QString no = qEnvironmentVariable(kOrderNo);
    bool first = true;
    for (;;) {
        // The lay-by is read back from the store before each payment, so every new child continues
        // from whatever the killed one left behind.
        Layby l;
        ASSERT_TRUE(loadLayby(no, l));
        if (l.header.Balance.isZero())
            break;
        SaleBill b;
        ASSERT_TRUE(SetdtsMainValue(b));
        putLaybyOnBill(l, b);
        CalcSaleTotals(b);
        takeBillIntoLayby(b, l);
        LaybyPayment pay;
        pay.mode = 2;
        pay.goodsTotal = l.header.Amount;
        pay.pay = Decimal(1);
        ASSERT_TRUE(saveLaybyPayment(b, l, pay));
        // The kill lands among the payments after the first.
        if (first)
            say("paying");
        first = false;
    }
    // Reached when the balance is zero. "paying" does not contain "paid", so the parent's search
    // for this word cannot hit the first one.
    say("paid");
}

class LaybyCrash : public LaybyTest
{
protected:
    std::unique_ptr<QProcess> start(const char *mode, const QString &no)
    {
        using namespace laybycrash;
        return startChildTest(QStringLiteral("LaybyChild.DISABLED_PayUntilKilled"),
                              {{QLatin1String(kHome), home->path()},
                               {QLatin1String(kAccount), TillServer::instance().account},
                               {QLatin1String(kMode), QLatin1String(mode)},
                               {QLatin1String(kOrderNo), no},
                               {QLatin1String(kDataFolder), serverParams().dataFolder}});
    }
    void killPayments(bool online);
    void reopen()
    {
        ASSERT_TRUE(OpenLocalDatabase(till().strLocalStoreFile));
        ASSERT_TRUE(goOnline());
    }
};

// Payments on one lay-by killed at random moments, 20 runs: afterwards the
// deposit is the sum of the instalment sales, the shift's cash the sum of
// the sales' cash, the server's copy the local one, and nothing is counted
// twice.
void LaybyCrash::killPayments(bool online)
{
    // Fixed seeds give a repeatable series of pauses, a different one for each mode.
    std::mt19937 random(online ? 20261217 : 20261218);
    std::uniform_int_distribution<int> pause(0, 80);
    {
        useStore(online);
        // Ten goods at 100 make 1000, far more than 20 short runs are meant to pay off in steps of
        // 1.
        Layby l = openLayby(10);
        SaleBill bill = billOf(l);
        ASSERT_TRUE(payLayby(bill, l, 1, "1"));
        const QString no = l.header.OrderNo;
        // The parent lets go of both databases while the children work on them; reopen() takes
        // them back afterwards.
        dm().conClient.close();
        dm().conServer.close();
        for (int run = 0; run < 20; ++run) {
            const auto child = start(online ? "online" : "offline", no);
            QByteArray out;
            ASSERT_TRUE(waitForChildWord(*child, out, "paying")) << out.toStdString();
            QThread::msleep(pause(random));
            // The kill gives the child no chance to commit, roll back or close anything. The wait
            // makes sure it is gone before the next child opens the same store.
            child->kill();
            child->waitForFinished(10000);
            out += child->readAllStandardOutput();
            ASSERT_FALSE(out.contains("paid")) << "the lay-by was paid up before the last kill";
        }
        // The server is connected for the offline run too, since that run ends with an upload.
        reopen();
        useStore(online);
        // Online, a kill can leave a payment noted as pending in the local book. It is settled
        // first, because the checks below expect no pending entry.
        if (online)
            settlePendingLaybyWork();
        Connection &c = store(online);
        const Decimal deposit = laybyValue(c, no, "Deposit");
        EXPECT_GT(deposit, Decimal(20));
        EXPECT_EQ(deposit, instalmentSum(c));
        EXPECT_EQ(laybyValue(c, no, "Balance"), Decimal(1000) - deposit);
        EXPECT_EQ(laybyValue(local(), no, "Deposit"), deposit);
        // The shift row is local in both modes, while the sales it must match are in the store
        // under test.
        EXPECT_EQ(shiftColumn("CashAmount"), value(c, QStringLiteral("SELECT SUM(CashAmount) FROM QTSaleOrder")));
        EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTLayByBook WHERE PendingNo IS NOT NULL")), 0);
        if (online) {
            EXPECT_EQ(count(local(), QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")), 0);
            EXPECT_EQ(local().scalar(QStringLiteral("SELECT UPFlag FROM QTLayBy")).toInt(), 1);
        } else {
            // The offline lay-by then reaches the server whole.
            useStore(true);
            EXPECT_TRUE(UploadLaybyOrders().isEmpty());
            EXPECT_EQ(laybyValue(server(), no, "Deposit"), deposit);
        }
    }
}

TEST_F(LaybyCrash, KilledOnlinePaymentsAddUp)
{
    killPayments(true);
}

TEST_F(LaybyCrash, KilledOfflinePaymentsAddUp)
{
    killPayments(false);
}

} // namespace tolvex::pos::test
