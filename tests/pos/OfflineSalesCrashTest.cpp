/*
 * Runs offline selling and uploading in child processes, kills them or cuts their server
 * connections, and then checks that sales, shift and card still agree. The parent test stores
 * shop, goods, card and an open shift, closes the till's two connections, and starts the child
 * test with its home folder, account set and phase in environment variables. Parent and child
 * share no memory: progress comes back as words on standard output, and the sales themselves lie
 * in the two databases. The parent reopens the local store only after the children have ended, and
 * compares the totals there and on the server.
 */
#include "tests/pos/TillFixture.h"

#include "pos/GoodsEntry.h"
#include "pos/QTProAndFunc.h"
#include "pos/SaleSave.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/TransferRules.h"

#include "platform/AppPaths.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <random>

namespace tolvex::pos::test {

using namespace tolvex::test;

namespace offlinecrash {

// These variables are set by start() in the parent and read by the child, so both sides must use
// the same constants. In a run where the home variable is not set, the child test skips itself.
constexpr const char *kHome = "TOLVEX_TILLSALE_HOME";
constexpr const char *kAccount = "TOLVEX_TILLSALE_ACCOUNT";
constexpr const char *kPhase = "TOLVEX_TILLSALE_PHASE";
constexpr const char *kDataFolder = "TOLVEX_TILLSALE_DATA";
// The target for all selling rounds together, not for one child, and therefore also the number of
// sales expected on the server at the end.
constexpr int kWanted = 200;

// The flush matters because standard output into a pipe is buffered: without it the parent would
// wait for a word still held in the child, and a kill would lose it.
void say(const char *word)
{
    std::fprintf(stdout, "%s\n", word);
    std::fflush(stdout);
}

// Counts both databases, so a sale is counted wherever it is stored. A child started after a kill
// goes on from this number: with 57 sales stored it begins at index 57.
int storedSales()
{
    return dm().conClient.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt()
           + dm().conServer.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt();
}

} // namespace offlinecrash

// The till of the end-to-end test: sells offline until 200 sales are stored
// (phase "sell") or uploads (phase "upload"), until it is killed. Run only by
// the test below, on the home folder and account set it names.
TEST(TillSaleChild, DISABLED_SellOrUpload)
{
    using namespace offlinecrash;
    const QString home = qEnvironmentVariable(kHome);
    if (home.isEmpty())
        GTEST_SKIP();
    // Messages are recorded, so that the upload phase can pass them to the parent as "box:" lines.
    const auto recorded = std::make_shared<RecordingPrompts>();
    setPrompts(recorded);
    AppPaths::setHome(home);
    TillState &s = till();
    // Both paths are derived from the application home, so setHome has to come first.
    s.strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
    s.strLocalStoreFile = AppPaths::file(QStringLiteral("SysFile/Velko.db"));
    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    ConnectParams p = tolvex::test::serverParams();
    p.database = qEnvironmentVariable(kAccount);
    p.dataFolder = qEnvironmentVariable(kDataFolder);
    // The server is opened in the selling phase too, because storedSales() counts its rows as
    // well.
    ASSERT_TRUE(dm().conServer.open(p)) << dm().conServer.lastError().toStdString();
    s.strShopNo = QStringLiteral("P1");
    s.strShopCode = QStringLiteral("SH01");
    s.strStoreNo = QStringLiteral("S01");
    s.strCashierNo = QStringLiteral("A");
    s.intAmountPoint = 2;
    // Called after shop and cashier are set. The shift was opened by the parent, so this process
    // starts without its number in memory and has only stored data to find it by.
    reconcileShiftState();
    if (qEnvironmentVariable(kPhase) == QLatin1String("upload")) {
        s.blnOnLine = true;
        // Said before the upload begins, so that the parent's pause is measured from here and its
        // kill or cut can fall into the running upload.
        say("uploading");
        UploadLocalData();
        // Printed ahead of "uploaded", so a parent that has seen that word can already find the
        // messages in the output.
        for (const QString &text : recorded->texts())
            std::fprintf(stdout, "box: %s\n", text.toUtf8().constData());
        say("uploaded");
        // As the program does before it ends.
        dm().conServer.close();
        dm().conClient.close();
        return;
    }
    s.blnOnLine = false;
    say("selling");
    const char *codes[] = {"01234", "BOX-G1", "55555"};
    // The index is read from the databases again after each sale instead of being counted up.
    // Goods, quantity and card thus depend on the number of stored sales alone, however often the
    // child was killed.
    for (int i = storedSales(); i < kWanted; i = storedSales()) {
        SaleBill b;
        ASSERT_TRUE(SetdtsMainValue(b));
        // Indexes 0, 5, 10 and so on up to 195 go to the card, which makes 40 of the 200 sales.
        if (i % 5 == 0) {
            saleState().intCardType = 1;
            b.header.CardCode = QStringLiteral("VIP1");
        }
        // Index 7 sells BOX-G1 (7 % 3 = 1) with quantity 4 (1 + 7 % 4).
        ASSERT_TRUE(FindGoodsOffline(b, QLatin1String(codes[i % 3]), Decimal(100), Decimal(), Decimal(1 + i % 4)));
        CalcSaleTotals(b);
        // Read after the totals are calculated. Paying the whole amount in cash lets the shift's
        // cash and sale amounts be checked against the same sum.
        b.header.CashAmount = b.header.RealAmount;
        ASSERT_TRUE(SaveSaleOrder(b, true));
    }
    say("sold");
}

class OfflineSalesCrash : public TillTest
{
protected:
    // The caller owns the process, and each round of the tests uses a new one.
    std::unique_ptr<QProcess> start(const char *phase)
    {
        using namespace offlinecrash;
        return startChildTest(QStringLiteral("TillSaleChild.DISABLED_SellOrUpload"),
                              {{QLatin1String(kHome), home->path()},
                               {QLatin1String(kAccount), TillServer::instance().account},
                               {QLatin1String(kPhase), QLatin1String(phase)},
                               {QLatin1String(kDataFolder), serverParams().dataFolder}});
    }
    // Shop P1, cashier A, goods G1 (with a box code) and G3, member card VIP1,
    // on the server and in the local store; the till serves P1 as cashier A.
    void addShopGoodsAndCard()
    {
        // Both databases get the same rows: offline selling looks the goods up in the local store,
        // while the card totals are checked on the server.
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
            addCashier(*c, QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"), {1, 2, 3});
            c->exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, CostPrice, "
                                   "BigUnitQty, BUSRefPrice) VALUES('G1', '01234', 'A', '690001', 10, 1, 12, 100), "
                                   "('G3', '55555', 'C', '690003', 2.5, 1, 12, 30)"));
            c->exec(QStringLiteral("INSERT INTO JBGoodsBarCode(BarCode, GoodsNo, UnitType) VALUES('BOX-G1', 'G1', 2)"));
            // The card starts with all totals at zero, so at the end they must equal the sums over
            // its sales exactly.
            c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, CardType, Amount, TotalSaleAmount, "
                                   "TotalSaleCount, PointTotal) VALUES('C1', 'VIP1', '普通会员卡', 0, 0, 0, 0)"));
        }
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strCashierNo = QStringLiteral("A");
    }
    // Cuts every connection of the till's account set but the test's own.
    void cutServerConnections()
    {
        // The session running this statement is left out by its own process id, so the test can go
        // on using it. PostgreSQL rolls back whatever transaction a terminated session had open.
        server().exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    }
};

// 200 sales made offline while the till is killed at random moments, then
// uploads killed and cut off mid-way, then a last upload: the server holds
// every stored sale once, the shift and the card add up to the sales, and
// nothing is left in the local store.
TEST_F(OfflineSalesCrash, EverySaleReachesTheServerOnceThroughKillsAndCutConnections)
{
    addShopGoodsAndCard();
    TillState &s = till();
    ASSERT_TRUE(StartOnDuty(100));
    // Kept to find the shift's row again after the children have sold and uploaded.
    const QString shift = s.strOnOverOrderNo;
    // With these closed, the parent holds no connection of the till to the local store while the
    // children write to it.
    dm().conClient.close();
    dm().conServer.close();

    // The fixed seed repeats the same pauses from run to run with the same standard library. Where
    // a kill lands still depends on the speed of the machine.
    std::mt19937 random(20241217);
    std::uniform_int_distribution<int> pause(30, 900);
    bool sold = false;
    for (int round = 0; round < 40 && !sold; ++round) {
        const auto child = start("sell");
        QByteArray out;
        ASSERT_TRUE(waitForChildWord(*child, out, "selling")) << out.toStdString();
        // The first six rounds are killed after 30 to 900 ms. Later rounds may finish undisturbed
        // within two minutes, and the limit of 40 rounds ends the loop if "sold" never comes.
        if (round < 6) {
            QThread::msleep(pause(random));
            child->kill();
            child->waitForFinished(10000);
            // Read once the process has ended: a child may store its last sale during the pause,
            // and its "sold" would otherwise be missed.
            out += child->readAllStandardOutput();
            sold = out.contains("sold");
        } else {
            sold = waitForChildWord(*child, out, "sold", 120000);
            child->waitForFinished(10000);
        }
        // A kill counts as a crash exit and is expected. An ordinary exit must return 0, so a
        // failed assertion inside the child also fails this test.
        ASSERT_TRUE(child->exitStatus() == QProcess::CrashExit || child->exitCode() == 0)
            << out.toStdString() << child->readAllStandardError().toStdString();
    }
    ASSERT_TRUE(sold);

    for (int round = 0; round < 6; ++round) {
        const auto child = start("upload");
        QByteArray out;
        ASSERT_TRUE(waitForChildWord(*child, out, "uploading")) << out.toStdString();
        // A third of the selling pause, 10 to 300 ms.
        QThread::msleep(pause(random) / 3);
        // On PostgreSQL rounds 1, 3 and 5 cut the connections and leave the child running; the
        // even rounds kill it. On another server all six rounds are kills.
        if (onPostgres() && round % 2 == 1)
            cutServerConnections();
        else
            child->kill();
        // A child that lost its connection ends by itself, hence the long wait. How it ended is
        // not checked, only what is stored at the end.
        child->waitForFinished(60000);
    }
    {
        // This undisturbed round takes up whatever is left. The word "uploaded" tells only that
        // the call returned, so the counts below decide.
        const auto child = start("upload");
        QByteArray out;
        ASSERT_TRUE(waitForChildWord(*child, out, "uploaded", 120000)) << out.toStdString();
        child->waitForFinished(10000);
    }

    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt(), 0);
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrderDetail")).toInt(), 0);
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt(), offlinecrash::kWanted);
    // One line per sale: no sale was stored twice or in part.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrderDetail")).toInt(), offlinecrash::kWanted);
    auto serverSum = [this](const char *sql) { return Decimal::fromVariant(server().scalar(QLatin1String(sql))); };
    const Decimal cash = serverSum("SELECT SUM(CashAmount) FROM QTSaleOrder");
    // The shift is read from the local store and compared with sales on the server. The 100 given
    // when the shift was opened is not part of this amount.
    EXPECT_EQ(Decimal::fromVariant(local().scalar(QStringLiteral("SELECT CashAmount FROM QTOnOverOrder WHERE OrderNo = :n"),
                                                  {{QStringLiteral("n"), shift}})),
              cash);
    EXPECT_EQ(Decimal::fromVariant(local().scalar(QStringLiteral("SELECT SaleAmount FROM QTOnOverOrder WHERE OrderNo = :n"),
                                                  {{QStringLiteral("n"), shift}})),
              cash);
    // Compared with the stored sales of the card: adding a sale to the card again when its upload
    // is repeated would put the card's count ahead.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT TotalSaleCount FROM QTCards WHERE CardsCode = 'VIP1'")).toInt(),
              server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE CardCode = 'VIP1'")).toInt());
    EXPECT_EQ(serverSum("SELECT TotalSaleAmount FROM QTCards WHERE CardsCode = 'VIP1'"),
              serverSum("SELECT SUM(RealAmount) FROM QTSaleOrder WHERE CardCode = 'VIP1'"));
    Decimal points;
    const RowSet cardSales = readRows(server(), QStringLiteral("SELECT RealAmount FROM QTSaleOrder WHERE CardCode = 'VIP1'"));
    // Points are added up sale by sale, not taken from the total, so that whatever salePoints does
    // to a single amount is repeated here.
    for (int i = 0; i < cardSales.size(); ++i)
        points = points + salePoints(Decimal::fromVariant(cardSales.value(i, QStringLiteral("RealAmount"))), CardBasis{1, Decimal(), Decimal(1)});
    // Without card sales the comparison of points would be between empty sums and prove nothing.
    EXPECT_GT(cardSales.size(), 0);
    EXPECT_EQ(serverSum("SELECT PointTotal FROM QTCards WHERE CardsCode = 'VIP1'"), points);
}

// Two uploads of one local store at once (the till started twice): one
// waits for the other, neither fails nor stops, and every sale reaches the
// server once.
TEST_F(OfflineSalesCrash, TwoUploadsOfOneLocalStoreAtOnce)
{
    addShopGoodsAndCard();
    TillState &s = till();
    // Needed here because this test sells in its own process; in the test above the child sets
    // these values for itself.
    s.strStoreNo = QStringLiteral("S01");
    s.intAmountPoint = 2;
    ASSERT_TRUE(StartOnDuty(100));
    s.blnOnLine = false;
    constexpr int sales = 400;
    for (int i = 0; i < sales; ++i) {
        SaleBill b;
        ASSERT_TRUE(SetdtsMainValue(b));
        // One sale in four, indexes 0 to 396, so exactly 100 of the 400 sales belong to the card.
        if (i % 4 == 0) {
            saleState().intCardType = 1;
            b.header.CardCode = QStringLiteral("VIP1");
        }
        ASSERT_TRUE(FindGoodsOffline(b, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1 + i % 3)));
        CalcSaleTotals(b);
        b.header.CashAmount = b.header.RealAmount;
        ASSERT_TRUE(SaveSaleOrder(b, true));
    }
    dm().conClient.close();
    dm().conServer.close();

    // Both are started before either is waited for, so that their uploads can overlap.
    const auto first = start("upload");
    const auto second = start("upload");
    for (const auto *child : {first.get(), second.get()}) {
        // Waiting and reading change the process object. The cast is valid because the pointers
        // above own non-const objects.
        QProcess &p = *const_cast<QProcess *>(child);
        QByteArray out;
        // The limit has to cover a child that first waits for the other one's upload.
        EXPECT_TRUE(waitForChildWord(p, out, "uploaded", 180000)) << out.toStdString();
        p.waitForFinished(30000);
        out += p.readAllStandardOutput();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        // A single recorded message is a failure: waiting for the other till must not show
        // anything to the cashier.
        EXPECT_FALSE(out.contains("box:")) << out.toStdString();
    }

    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt(), 0);
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt(), sales);
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrderDetail")).toInt(), sales);
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT TotalSaleCount FROM QTCards WHERE CardsCode = 'VIP1'")).toInt(),
              sales / 4);
}

} // namespace tolvex::pos::test
