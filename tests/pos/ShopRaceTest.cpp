/*
 * Lets two till processes claim the same shop at nearly the same moment and checks that exactly
 * one gets it. Each child connects to the shared server, reads shop P1 while it is still free,
 * prints "ready" and waits for a file to appear. The parent creates that file once both are ready,
 * then counts the "taken" and "refused" answers and looks at the shop's row.
 */
#include "tests/pos/TillFixture.h"

#include "pos/TillStartup.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace tolvex::pos::test {

using namespace tolvex::test;

namespace {
// Environment variables that tell a child which database and data folder to open and which file to
// wait for. Without the first the child skips itself.
const char *const kRaceDatabase = "TOLVEX_SHOP_RACE_DB";
const char *const kRaceFolder = "TOLVEX_SHOP_RACE_FOLDER";
const char *const kRaceGo = "TOLVEX_SHOP_RACE_GO";
} // namespace

// One till of the race below: waits for the start signal, then takes shop P1.
TEST(ShopRaceChild, DISABLED_TakeShop)
{
    const QString database = qEnvironmentVariable(kRaceDatabase);
    if (database.isEmpty())
        GTEST_SKIP();
    setPrompts(std::make_shared<RecordingPrompts>());
    // A home for each child keeps the two tills from sharing a settings file.
    QTemporaryDir home;
    AppPaths::setHome(home.path());
    till().strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
    ConnectParams p = serverParams();
    p.dataFolder = qEnvironmentVariable(kRaceFolder);
    p.database = database;
    ASSERT_TRUE(dm().conServer.open(p)) << dm().conServer.lastError().toStdString();
    // Read before the signal, so both children hold a description of a free shop. Only takeShop
    // can then decide between them.
    const ShopChoice shop = describeShop(QStringLiteral("P1"));
    fprintf(stdout, "ready\n");
    fflush(stdout);
    const QString go = qEnvironmentVariable(kRaceGo);
    QElapsedTimer t;
    t.start();
    // The short sleep lets both children leave the loop almost together. After 20 seconds a child
    // goes on without the signal, so it does not wait for ever if the parent has failed.
    while (!QFile::exists(go) && t.elapsed() < 20000)
        QThread::usleep(200);
    const bool taken = takeShop(shop);
    fprintf(stdout, taken ? "taken\n" : "refused\n");
    fflush(stdout);
    dm().conServer.close();
}

class ShopRace : public TillTest
{
};

TEST_F(ShopRace, TwoTillsChoosingOneShopAtOnceGetItOnlyOnce)
{
    addShop(server(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
    const QString go = home->filePath(QStringLiteral("go"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A file left from the previous round would release the new children at once.
        QFile::remove(go);
        // The winner of the previous round left the shop registered.
        server().exec(QStringLiteral("UPDATE QTShop SET IsRegist = 0"));
        std::vector<std::unique_ptr<QProcess>> tills;
        QList<QByteArray> out(2);
        for (int i = 0; i < 2; ++i)
            tills.push_back(startChildTest(QStringLiteral("ShopRaceChild.DISABLED_TakeShop"),
                                           {{QLatin1String(kRaceDatabase), TillServer::instance().account},
                                            {QLatin1String(kRaceFolder), dataFolder()},
                                            {QLatin1String(kRaceGo), go}}));
        // Both must be waiting before the signal is given, or one till could finish before the
        // other has looked.
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(waitForChildWord(*tills[i], out[i], "ready"))
                << out[i].toStdString() << tills[i]->readAllStandardError().toStdString();
        {
            QFile f(go);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        int taken = 0, refused = 0;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(tills[i]->waitForFinished(30000));
            // Appended, because the wait for "ready" may already have read part of what followed.
            out[i] += tills[i]->readAllStandardOutput();
            taken += out[i].contains("taken") ? 1 : 0;
            refused += out[i].contains("refused") ? 1 : 0;
        }
        EXPECT_EQ(taken, 1);
        // Counted separately, so a child that crashed or said nothing is not mistaken for a
        // refusal.
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(server().scalar(QStringLiteral("SELECT IsRegist FROM QTShop WHERE ShopNo = 'P1'")).toInt(), 1);
    }
}

} // namespace tolvex::pos::test
