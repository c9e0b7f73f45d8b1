/*
 * Checks the shift code against a killed process and against device files. A child process loops
 * over shift start and hand-over in a store under the fixture's home folder until the parent kills
 * it; the parent then reopens that store, runs reconcileShiftState and compares the open row of
 * QTOnOverOrder with the till state and the settings file. The two processes meet only through
 * that folder and the child's standard output. The device tests send a hand-over slip through
 * PrintOverMsg to a port that [PortDevices] maps to a path: a pseudo-terminal whose bytes are read
 * back, then a path that cannot be opened.
 */
#include "tests/pos/TillFixture.h"

#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/ShiftRules.h"

#include "platform/AppPaths.h"
#include "platform/settings/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <random>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace tolvex::pos::test {

using namespace tolvex::test;

namespace {

const char *const kCrashHome = "TOLVEX_TILL_CRASH_HOME";

// Puts cashier A of shop P1 into the local store and the same identity into this process's till
// state. The child sets its own till state, because till() is not shared between processes.
void prepareShop(Connection &local)
{
    local.exec(QStringLiteral("INSERT INTO QTCashier(CashierNo, CashierCode, CashierName, ShopNo) "
                              "VALUES('A', '001', '收银员甲', 'P1')"));
    TillState &s = till();
    s.strShopNo = QStringLiteral("P1");
    s.strShopCode = QStringLiteral("SH01");
    s.strCashierNo = QStringLiteral("A");
    s.strCashierName = QStringLiteral("收银员甲");
}

} // namespace

// The till process of the crash test: starts and hands over shifts without
// pause until it is killed (or 30 seconds pass). Run only by the test below.
TEST(TillCrashChild, DISABLED_ShiftLoop)
{
    const QString home = qEnvironmentVariable(kCrashHome);
    if (home.isEmpty())
        GTEST_SKIP();
    setPrompts(std::make_shared<RecordingPrompts>());
    // Set before the two file names are built, so that they fall in the folder the parent
    // inspects.
    AppPaths::setHome(home);
    TillState &s = till();
    s.strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
    s.strLocalStoreFile = AppPaths::file(QStringLiteral("SysFile/Velko.db"));
    ASSERT_TRUE(OpenLocalDatabase(s.strLocalStoreFile));
    s.strShopNo = QStringLiteral("P1");
    s.strShopCode = QStringLiteral("SH01");
    s.strCashierNo = QStringLiteral("A");
    // A new process knows nothing of a shift left open by the previous round. Picking it up here
    // makes the loop's first step a hand-over instead of a second start.
    reconcileShiftState();
    fprintf(stdout, "looping\n");
    // Standard output is a pipe here and would be buffered; without the flush the parent would
    // wait for the word in vain.
    fflush(stdout);
    QElapsedTimer t;
    t.start();
    for (int i = 0; t.elapsed() < 30000; ++i) {
        // The flag is 1 with no shift open and 0 with one open. Start and hand-over each flip it,
        // so the two branches alternate.
        if (s.intOverFlag == 1) {
            // The counter also rises on hand-overs, so from a closed state the opening cash runs
            // 100, 102, 104 and so on. The drawers then end at 120.5, 122.5, 124.5, and an amount
            // left over from an earlier shift would be noticed.
            ASSERT_TRUE(StartOnDuty(100 + i % 50));
            AddOnOverAmount(s.strOnOverOrderNo, ShiftColumn::CashAmount, true, *Decimal::parse("20.5"));
        } else {
            HandOverDuty();
        }
    }
}

class TillCrash : public TillTest
{
};

TEST_F(TillCrash, KillDuringShiftStartOrHandOverLeavesRowAndSettingsInStep)
{
    if (onPostgres())
        GTEST_SKIP() << "shifts live in the local store only";
    prepareShop(local());
    dm().conClient.close();

    // The fixed seed repeats the same pauses of 0 to 60 ms on each run, though the statement the
    // kill lands on still depends on process timing.
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> pause(0, 60);
    int openAfterCrash = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        const auto child = startChildTest(QStringLiteral("TillCrashChild.DISABLED_ShiftLoop"),
                                          {{QLatin1String(kCrashHome), home->path()}});
        QByteArray out;
        ASSERT_TRUE(waitForChildWord(*child, out, "looping"))
            << out.toStdString() << child->readAllStandardError().toStdString();
        QThread::msleep(pause(random));
        child->kill(); // SIGKILL: no clean-up of any kind
        // The system releases the child's file locks only when the process is gone, so the store
        // is not reopened before that.
        ASSERT_TRUE(child->waitForFinished(10000));

        // The restart: the store opens whole and the start-up puts the
        // settings in step with the row.
        ASSERT_TRUE(OpenLocalDatabase(till().strLocalStoreFile));
        EXPECT_EQ(local().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        IniFile ini;
        QString error;
        // Loaded before reconcileShiftState can rewrite it, so this judges the settings file
        // exactly as the kill left it.
        ASSERT_TRUE(ini.load(iniFile(), &error)) << error.toStdString();
        // Drops what this process remembers from the previous round. The values checked below can
        // then come only from the store and the settings file.
        resetTill();
        till().strQTIniFile = AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
        till().strLocalStoreFile = AppPaths::file(QStringLiteral("SysFile/Velko.db"));
        reconcileShiftState();

        // A row whose OverFlag is NULL counts as open too.
        const RowSet open = readRows(
            local(), QStringLiteral("SELECT OrderNo FROM QTOnOverOrder WHERE COALESCE(OverFlag,0) = 0"));
        ASSERT_LE(open.size(), 1);
        // Reads the file again on each call and so sees what reconcileShiftState wrote; the ini
        // object above still holds the earlier contents.
        const auto sys = [this](const char *key) { return QTReadIniString(iniFile(), ini::SysSet, QLatin1String(key)); };
        if (open.size() == 1) {
            ++openAfterCrash;
            const QString no = open.value(0, QStringLiteral("OrderNo")).toString();
            EXPECT_EQ(till().intOverFlag, 0);
            EXPECT_EQ(till().strOnOverOrderNo, no);
            EXPECT_EQ(sys("OverFlag"), QStringLiteral("0"));
            EXPECT_EQ(sys("OnOverOrderNo"), no);
            EXPECT_EQ(sys("OnOperatorNo"), QStringLiteral("A"));
        } else {
            EXPECT_EQ(till().intOverFlag, 1);
            EXPECT_EQ(sys("OverFlag"), QStringLiteral("1"));
            // With no shift open, OnOverOrderNo may still name the last one handed over, and the
            // proposed opening cash must equal that row's drawer amount. If the kill came before
            // any shift was saved, there is no row to compare with.
            const QVariant over = local().scalar(QStringLiteral("SELECT OverAmount FROM QTOnOverOrder WHERE OrderNo = :n"),
                                                 {{QStringLiteral("n"), sys("OnOverOrderNo")}});
            if (over.isValid()) {
                EXPECT_EQ(sys("OnverBoxAmount"), Decimal::fromVariant(over).toString());
            }
        }
        dm().conClient.close();
    }
    // Recorded, not asserted, because timing decides how many of the 16 kills hit an open shift.
    RecordProperty("OpenAfterCrash", openAfterCrash);
}

// ---------------------------------------------------------------------------

class TillDevice : public TillTest
{
};

TEST_F(TillDevice, HandOverTextReachesASerialPrinterByteForByteInGB18030)
{
    if (onPostgres())
        GTEST_SKIP() << "the printed text does not depend on the server";
    // A pseudo-terminal stands for the serial receipt printer, raw like a
    // printer port.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // Copied at once, since ptsname returns a static buffer that a later call may overwrite.
    const QString slavePath = QString::fromLocal8Bit(ptsname(master));
    // This descriptor stays open until the slip has been read. Otherwise the printing code's close
    // would be the last one on the slave side, and the master could report a hang-up.
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(slave, &raw), 0);
    // In cooked mode the terminal would turn each "\n" into "\r\n", and the comparison byte for
    // byte would fail.
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);

    // The port is written Com2 in one place and COM2 in the other, so the lookup has to ignore
    // case.
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")},
                                 {ini::HardWareSet, QStringLiteral("PrintPort"), QStringLiteral("Com2")},
                                 {QStringLiteral("PortDevices"), QStringLiteral("COM2"), slavePath}});
    // The figures fit together: 500 + 150.5 - 100 = 550.5. The amounts left unset must print as 0.
    ShiftSummary s;
    s.onBoxAmount = 500;
    s.saleAmount = *Decimal::parse("150.5");
    s.cashAmount = *Decimal::parse("150.5");
    s.getAmount = 100;
    s.overAmount = *Decimal::parse("550.5");
    s.duration = QStringLiteral("8小时 45分");
    const QDateTime at(QDate(2024, 5, 1), QTime(16, 45, 30));
    PrintOverMsg(QStringLiteral("张三"), s, at);

    QByteArray received;
    pollfd p{master, POLLIN, 0};
    // The slip may arrive in pieces; half a second of silence is taken as its end.
    while (poll(&p, 1, 500) > 0) {
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break;
        received.append(buf, n);
    }
    close(slave);
    close(master);

    // The amount labels are padded to 12 columns, a Chinese character counting as two: six spaces
    // and three characters, or six characters and no space.
    const QStringList lines{QString(),
                            QString(),
                            QStringLiteral("      收银员：张三"),
                            QStringLiteral("当班钱箱金额：500"),
                            QStringLiteral("  总计销售额：150.5"),
                            QStringLiteral("      现金额：150.5"),
                            QStringLiteral("    银行卡额：0"),
                            QStringLiteral("    储值卡额：0"),
                            QStringLiteral("    现金券额：0"),
                            QStringLiteral("    提款金额：100"),
                            QStringLiteral("交班钱箱金额：550.5"),
                            QStringLiteral("总计收银时间：8小时 45分"),
                            QStringLiteral("2024-05-01 16:45:30")};
    QString text;
    // Each line is followed by an empty one. With the five line ends added after the loop, the
    // slip closes with seven in a row.
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n\r\n");
    text += QStringLiteral("\r\n\r\n\r\n\r\n\r\n");
    QStringEncoder gb18030("GB18030");
    const QByteArray expected = gb18030(text);
    EXPECT_EQ(received, expected);
    // "收银员" as GB18030 bytes, checked against the code table itself.
    EXPECT_TRUE(received.contains(QByteArray::fromHex("cad5d2f8d4b1")));
}

// The device path lies in a folder that the test never creates. The message must name the port as
// the settings do, and the system's reason comes separately.
TEST_F(TillDevice, AMissingPrinterPortIsReportedWithTheDevicesReason)
{
    if (onPostgres())
        GTEST_SKIP() << "the printed text does not depend on the server";
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")},
                                 {ini::HardWareSet, QStringLiteral("PrintPort"), QStringLiteral("LPT1")},
                                 {QStringLiteral("PortDevices"), QStringLiteral("LPT1"),
                                  home->filePath(QStringLiteral("no/such/lp0"))}});
    try {
        PrintOverMsg(QStringLiteral("张三"), ShiftSummary{}, QDateTime::currentDateTime());
        // FAIL returns from the test, so the handler below sees only errors thrown by
        // PrintOverMsg.
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("LPT1")));
        EXPECT_FALSE(e.reason().isEmpty());
    }
}

} // namespace tolvex::pos::test
