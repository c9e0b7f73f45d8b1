/*
 * Checks which bytes the customer display and the cash drawer receive, and by which route. The
 * first two tests call the functions that build the bytes, rates and port numbers; the
 * CustomerDevices tests then map port names in the ini file to pseudo-terminals and read back what
 * the till wrote. The display's port stays open between calls and the drawer may borrow it, so
 * tests close it and give each write observer back before its captured variables go. Expected
 * bytes in the device tests come from displayPackets(), which the table test pins down.
 */
#include "tests/pos/TillFixture.h"
#include "tests/pos/TillPseudoTerminal.h"

#include "pos/CustomerDevices.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillError.h"
#include "pos/TillSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace tolvex::pos::test {

using namespace tolvex::test;

namespace {

// Gives text such as "02 4D", so that a failed comparison shows control bytes readably.
QByteArray devicesHex(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper();
}

// A serial line does not keep the borders between writes, so device output is compared with the
// packets run together.
QByteArray joinedPackets(const QList<QByteArray> &packets)
{
    QByteArray all;
    for (const QByteArray &p : packets)
        all += p;
    return all;
}

// The text must be a valid number, as value() is taken without a check.
Decimal devicesAmount(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// Device settings of a till whose devices are pseudo-terminals.
DeviceSettings devicesOnPty(const QString &iniFile)
{
    DeviceSettings s;
    s.iniFile = iniFile;
    s.haveScreen = true;
    // Tests that use this port map COM3 in the ini file to their pseudo-terminal.
    s.screenPort = QStringLiteral("Com3");
    s.haveCashBox = true;
    s.programFolder = QFileInfo(iniFile).absolutePath();
    return s;
}

// Writes an executable shell script.
void writeDevicesScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    // ASSERT_TRUE can be used only in a function returning void, so this helper cannot hand back a
    // result.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class CustomerDevices : public TillTest
{
protected:
    // The port outlives the calls that use it. Closing it here also covers a test that stopped
    // early at a failed ASSERT, so the next one does not inherit an open port.
    void TearDown() override
    {
        closeCustomerDisplay();
        TillTest::TearDown();
    }
    // Leads a port name to a device path through the ini file's PortDevices section. It must run
    // before the port is opened; mapping the same name again redirects later openings.
    void mapPort(const char *port, const QString &device)
    {
        QTWriteIniValues(iniFile(), {{QStringLiteral("PortDevices"), QString::fromLatin1(port), device}});
    }
};

} // namespace

// The bytes of every display model for each kind: the one table the pole
// display follows.
TEST(CustomerDisplayBytes, EveryModelSendsItsProtocol)
{
    struct Case
    {
        const char *type;
        int kind;
        const char *value;
        // One entry for each write, in order; an empty list means that the model sends nothing.
        QList<QByteArray> packets;
    };
    const QByteArray esc("\x1B");
    const QByteArray us("\x1F");
    // Amounts get two decimals: -3.456 becomes -3.46 and 1234567.891 becomes 1234567.89. LED11
    // pads to eight characters, three blanks before 12.50, while LCD-DSP440 sends the bare number.
    // Kinds 9 and 7 are none of the named ones: DIY-PDLED8 then sends s0, and IC-851B leaves out
    // its label and sends a single packet.
    const QList<Case> cases{
        {"LED11", DisplayTotal, "12.5", {QByteArray(11, ' '), esc + "QA   12.50\r"}},
        {"LED11", DisplayChange, "12.5", {QByteArray(11, ' '), esc + "QA   12.50\r"}},
        {"LED12", DisplayTotal, "12.5", {}},
        {"LCD-DSP430", DisplayTotal, "12.5", {}},
        {"LCD-DSP440", DisplayReceived, "12.5", {esc + "QA12.50\r"}},
        {"DIY-PDLED8", DisplayTotal, "12.5", {esc + "s2", esc + "QA12.50\r"}},
        {"DIY-PDLED8", DisplayReceived, "0", {esc + "s3", esc + "QA0.00\r"}},
        {"DIY-PDLED8", DisplayChange, "-3.456", {esc + "s4", esc + "QA-3.46\r"}},
        {"DIY-PDLED8", 9, "1", {esc + "s0", esc + "QA1.00\r"}},
        {"DIY-PDVFD8CV", DisplayTotal, "8888.88", {esc + "s2", us + "_22", us + "s2", us + "P1", esc + "QA8888.88\r"}},
        {"IC-851A", DisplayChange, "3", {esc + "\x0C", esc + "s" + QByteArray("\x05\x01", 2), esc + "QA3.00\r"}},
        {"IC-851A", DisplayReceived, "3", {esc + "\x0C", esc + "s" + QByteArray("\x04\x01", 2), esc + "QA3.00\r"}},
        {"IC-851A", DisplayTotal, "3", {esc + "\x0C", esc + "s" + QByteArray("\x02\x01", 2), esc + "QA3.00\r"}},
        {"IC-851B", DisplayReceived, "50", {"Gathering: ", "Gathering: 50.00"}},
        {"IC-851B", DisplayTotal, "1234567.891", {"TOTAL: ", "TOTAL: 1234567.89"}},
        {"IC-851B", 7, "2", {"2.00"}},
        // The label of the single-line model is in the printer's code page.
        {"MBI-1828单行", DisplayTotal, "5", {"~B~", QByteArray("~S\xBA\xCF\xBC\xC6     5.00~")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " kind " + std::to_string(c.kind) + " " + c.value);
        const QList<QByteArray> got = displayPackets(QString::fromUtf8(c.type), c.kind, devicesAmount(c.value));
        // The counts must agree before the loop below, which uses one index for both lists.
        ASSERT_EQ(got.size(), c.packets.size()) << devicesHex(joinedPackets(got)).constData();
        for (int i = 0; i < got.size(); ++i)
            EXPECT_EQ(devicesHex(got[i]), devicesHex(c.packets[i])) << "write " << i;
    }
    EXPECT_EQ(displayValueText(devicesAmount("12.5")), QStringLiteral("   12.50"));
    // Eight characters is a minimum width, not a limit: 123456.785 rounds up to 123456.79, which
    // has nine and is not cut.
    EXPECT_EQ(displayValueText(devicesAmount("123456.785")), QStringLiteral("123456.79"));
}

TEST(CustomerDisplayBytes, RatesPortsAndDrawerCommands)
{
    // Rate 0 stands for a model without a rate, and an empty model name gives the same.
    const QList<QPair<const char *, int>> rates{{"LED11", 9600},      {"MBI-1828单行", 9600}, {"LCD-DSP440", 9600},
                                                {"IC-851A", 9600},    {"IC-851B", 9600},     {"LED12", 2400},
                                                {"DIY-PDLED8", 2400}, {"DIY-PDVFD8CV", 2400}, {"LCD-DSP430", 0},
                                                {"", 0}};
    for (const auto &r : rates)
        EXPECT_EQ(displayBaudRate(QString::fromUtf8(r.first)), r.second) << r.first;
    // Names match with their case: Com1 to Com4 give their number, while Com5, com2 and an empty
    // name fall back to port 1.
    const QList<QPair<const char *, int>> ports{{"Com1", 1}, {"Com2", 2}, {"Com3", 3}, {"Com4", 4},
                                                {"Com5", 1}, {"com2", 1}, {"", 1}};
    for (const auto &p : ports)
        EXPECT_EQ(displayPortNumber(QString::fromLatin1(p.first)), p.second) << p.first;

    // The command is split at each plus sign. A part that is a number from 0 to 255 becomes one
    // byte, so 27+112+0+50+250 gives 1B 70 00 32 FA and 07 gives 07. Other parts are sent as their
    // characters: p gives 70, and 256 and -1 are out of range, so the last case yields the text
    // 256-1AB. The lengths are spelled out because a zero byte would otherwise end the literal.
    const QList<QPair<const char *, QByteArray>> commands{
        {"27+112+0+50+250", QByteArray("\x1B\x70\x00\x32\xFA", 5)},
        {"27+112+0+60+255", QByteArray("\x1B\x70\x00\x3C\xFF", 5)},
        {"27+112+07", QByteArray("\x1B\x70\x07", 3)},
        {"2+77", QByteArray("\x02\x4D", 2)},
        {"27+p+0", QByteArray("\x1B\x70\x00", 3)},
        {"256+-1+AB", QByteArray("256-1AB")},
    };
    for (const auto &c : commands)
        EXPECT_EQ(devicesHex(cashBoxData(QString::fromLatin1(c.first))), devicesHex(c.second)) << c.first;
}

// Every model's bytes reach the serial device at the model's rate; a model
// without a rate leaves the port closed and sends nothing.
TEST_F(CustomerDevices, DisplayWritesEachModelToTheSerialDeviceAtItsRate)
{
    if (onPostgres())
        GTEST_SKIP() << "the devices do not depend on the server";
    for (const char *type : {"LED11", "DIY-PDLED8", "DIY-PDVFD8CV", "LCD-DSP440", "IC-851A", "IC-851B",
                             "MBI-1828单行", "LED12", "LCD-DSP430"}) {
        SCOPED_TRACE(type);
        // A new pseudo-terminal for each model keeps one model's bytes and line settings out of
        // the next one's check.
        TillPseudoTerminal pty;
        ASSERT_TRUE(pty.ok());
        mapPort("COM3", pty.path());
        DeviceSettings s = devicesOnPty(iniFile());
        s.screenType = QString::fromUtf8(type);
        termios seen{};
        // Reads the line settings at the moment a write is reported, so seen ends up with those of
        // the last write.
        setSerialWriteObserver([&](const QString &) { seen = pty.settings(); });
        OpenCustomerDisplay(s);
        ShowCustomerDisplay(s, DisplayReceived, devicesAmount("12.5"));
        ShowCustomerDisplay(s, DisplayChange, devicesAmount("0.5"));
        // The observer holds references to seen and pty, which end with this round of the loop, so
        // it has to go before then.
        setSerialWriteObserver({});
        const QByteArray expected = joinedPackets(displayPackets(s.screenType, DisplayReceived, devicesAmount("12.5")))
                                    + joinedPackets(displayPackets(s.screenType, DisplayChange, devicesAmount("0.5")));
        EXPECT_EQ(devicesHex(pty.readAll()), devicesHex(expected));
        const int rate = displayBaudRate(s.screenType);
        // With no rate or no bytes there is no write to observe and seen stays zeroed, so the
        // speed is compared only where something was sent.
        if (rate != 0 && !expected.isEmpty()) {
            EXPECT_EQ(cfgetospeed(&seen), rate == 9600 ? speed_t(B9600) : speed_t(B2400));
        }
        // Closed while pty still exists, so that the next model opens the newly mapped device at
        // its own rate.
        closeCustomerDisplay();
    }
    // A display that is off opens nothing, even with a wrong port.
    DeviceSettings off = devicesOnPty(iniFile());
    off.haveScreen = false;
    off.screenType = QStringLiteral("LED11");
    off.screenPort = QStringLiteral("nowhere");
    EXPECT_NO_THROW(OpenCustomerDisplay(off));
    EXPECT_NO_THROW(ShowCustomerDisplay(off, DisplayTotal, 1));
    // A port that cannot be opened is an error for the caller.
    mapPort("COM3", home->filePath(QStringLiteral("no-such-device")));
    DeviceSettings broken = devicesOnPty(iniFile());
    broken.screenType = QStringLiteral("LED11");
    EXPECT_THROW(OpenCustomerDisplay(broken), Error);
}

// The drawer on the display's port: its bytes at 2400 baud, 8 data bits, no
// parity, one stop bit, whether or not the display holds the port open.
TEST_F(CustomerDevices, DrawerThroughTheDisplayPortUsesItsLineSettings)
{
    if (onPostgres())
        GTEST_SKIP() << "the devices do not depend on the server";
    TillPseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    mapPort("COM3", pty.path());
    DeviceSettings s = devicesOnPty(iniFile());
    // Selects the drawer's route: 2 is the display's port, 0 the printer's port and 1 a program in
    // programFolder.
    s.cashBoxPort = QStringLiteral("2");
    s.cashBoxCommand = QStringLiteral("2+77");
    s.screenType = QStringLiteral("LCD-DSP430"); // the display leaves the port closed
    // The line settings while the drawer's port is open.
    std::optional<termios> line;
    setSerialWriteObserver([&](const QString &) { line = pty.settings(); });
    OpenCustomerDisplay(s);
    OpenCashBox(s);
    setSerialWriteObserver({});
    EXPECT_EQ(devicesHex(pty.readAll()), QByteArray("02 4D"));
    // Without a value no write was observed, and reading *line below would be undefined.
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(cfgetospeed(&*line), speed_t(B2400));
    // CSIZE masks out the data bits, here eight. PARENB clear means no parity, and CSTOPB clear
    // means one stop bit.
    EXPECT_EQ(line->c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line->c_cflag & PARENB, tcflag_t(0));
    EXPECT_EQ(line->c_cflag & CSTOPB, tcflag_t(0));

    // A 9600-baud display holding the port lends it and gets its rate back.
    s.screenType = QStringLiteral("LED11");
    // With LED11 the display now opens the port at 9600 and holds it, so the drawer call that
    // follows meets a port already in use.
    OpenCustomerDisplay(s);
    OpenCashBox(s);
    ShowCustomerDisplay(s, DisplayTotal, 1);
    EXPECT_EQ(devicesHex(pty.readAll()),
              devicesHex(QByteArray("\x02\x4D", 2) + joinedPackets(displayPackets(s.screenType, DisplayTotal, 1))));
    QList<speed_t> rates;
    // Notes the speed at each write instead of only the last, to show the rate changing and coming
    // back.
    setSerialWriteObserver([&](const QString &) {
        const termios t = pty.settings();
        rates << cfgetospeed(&t);
    });
    OpenCashBox(s);
    ShowCustomerDisplay(s, DisplayTotal, 1);
    setSerialWriteObserver({});
    pty.readAll();
    // One write from the drawer at 2400, then LED11's two packets, the blanks and the amount, both
    // back at 9600.
    EXPECT_EQ(rates, QList<speed_t>({speed_t(B2400), speed_t(B9600), speed_t(B9600)}));
}

// The drawer's paths: the printer's port device, a spooler printer, a
// drawer program beside the till; settings missing show their message.
TEST_F(CustomerDevices, DrawerPathsAndTheirRefusals)
{
    if (onPostgres())
        GTEST_SKIP() << "the devices do not depend on the server";
    TillPseudoTerminal printer;
    ASSERT_TRUE(printer.ok());
    mapPort("LPT1", printer.path());
    DeviceSettings s = devicesOnPty(iniFile());
    s.cashBoxPort = QStringLiteral("0");
    s.cashBoxCommand = QStringLiteral("27+112+0+50+250");
    s.havePrinter = true;
    s.printPort = QStringLiteral("LPT1");
    OpenCashBox(s);
    // The printer's port gets a carriage return and line feed after the five command bytes; the
    // spooler job below gets the five bytes alone.
    EXPECT_EQ(devicesHex(printer.readAll()), QByteArray("1B 70 00 32 FA 0D 0A"));

    // A spooler printer gets one raw job with the bytes alone.
    const QString spool = home->filePath(QStringLiteral("spool"));
    s.rawPrintProgram = home->filePath(QStringLiteral("fake-lp"));
    // The script saves its arguments and its standard input in separate files, so the command line
    // and the job's bytes can be checked one by one.
    writeDevicesScript(s.rawPrintProgram, "echo \"$@\" > '" + spool.toLocal8Bit() + ".args'\ncat > '"
                                               + spool.toLocal8Bit() + ".data'\n");
    // The part after the bar is the printer's name and reaches the print program after -d, blank
    // included.
    s.printPort = QStringLiteral("USB|Front Desk");
    OpenCashBox(s);
    QFile data(spool + QStringLiteral(".data"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    EXPECT_EQ(devicesHex(data.readAll()), QByteArray("1B 70 00 32 FA"));
    QFile args(spool + QStringLiteral(".args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).trimmed(), QStringLiteral("-d Front Desk -o raw -t 开钱箱 -"));
    // A refused job is an error naming the spooler's reason.
    writeDevicesScript(s.rawPrintProgram, "cat >/dev/null\necho 'printer does not exist' >&2\nexit 1\n");
    // A try block instead of EXPECT_THROW, because the error's text is checked as well.
    try {
        OpenCashBox(s);
        ADD_FAILURE() << "a refused job passed";
    } catch (const Error &e) {
        EXPECT_TRUE(errorText(e).startsWith(QStringLiteral("打开钱箱错误 1"))) << errorText(e).toStdString();
        EXPECT_TRUE(errorText(e).contains(QStringLiteral("printer does not exist")));
    }

    // A drawer program of the till's folder runs; a missing one or a path
    // does nothing and says nothing.
    s.cashBoxPort = QStringLiteral("1");
    s.programFolder = home->path();
    const QString marker = home->filePath(QStringLiteral("drawer-opened"));
    writeDevicesScript(home->filePath(QStringLiteral("Open2.com")), "touch '" + marker.toLocal8Bit() + "'\n");
    s.cashBoxCommand = QStringLiteral("Open2.com");
    OpenCashBox(s);
    // The program may still be running when OpenCashBox() returns. The loop waits for its marker
    // file at most 100 times 20 ms, about two seconds, and stops as soon as the file is there.
    for (int i = 0; i < 100 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker));
    for (const char *command : {"Open3.com", "../Open2.com", "/bin/true"}) {
        s.cashBoxCommand = QString::fromLatin1(command);
        EXPECT_NO_THROW(OpenCashBox(s)) << command;
    }
    // Covers the whole test so far: the refused job was thrown to the caller and not shown as
    // well. The check for exactly two messages further down relies on this list being empty here.
    EXPECT_TRUE(shown->shown.isEmpty()) << shown->texts().join('|').toStdString();

    // Missing settings: the path's message, nothing opened.
    s.cashBoxPort = QStringLiteral("0");
    s.cashBoxCommand = QStringLiteral("27+112+07");
    // printPort is still filled in, so this flag alone makes the printer's route count as not set;
    // haveScreen does the same for the display's route below.
    s.havePrinter = false;
    OpenCashBox(s);
    s.cashBoxPort = QStringLiteral("2");
    s.haveScreen = false;
    OpenCashBox(s);
    ASSERT_EQ(shown->shown.size(), 2);
    EXPECT_EQ(shown->shown[0].text, QStringLiteral("没有设置打印机连接端口,打开钱箱失败！"));
    EXPECT_EQ(shown->shown[1].text, QStringLiteral("没有设置顾客显示屏连接端口，打开钱箱失败！"));
    for (const RecordingPrompts::Shown &m : shown->shown) {
        EXPECT_EQ(m.caption, QStringLiteral("提示"));
        EXPECT_EQ(m.icon, TillPrompts::Icon::Information);
    }
    // The first check drained this pseudo-terminal, so no bytes here means that none of the later
    // calls reached it.
    EXPECT_EQ(printer.readAll(), QByteArray());
    s.cashBoxCommand.clear();
    // The display is still switched off, which gave only a message a moment ago; with an empty
    // command the call throws instead.
    EXPECT_THROW(OpenCashBox(s), Error);
    // Without a drawer the call returns quietly even though the command is still empty, so this
    // flag is decided before the command matters.
    s.haveCashBox = false;
    EXPECT_NO_THROW(OpenCashBox(s));
}

// After a sale the drawer's failure is shown with the offer to try again;
// the settings window's test buttons run the devices and say when they fail.
TEST_F(CustomerDevices, FailuresOfferARetryAndTheSettingsTestsAreWired)
{
    if (onPostgres())
        GTEST_SKIP() << "the devices do not depend on the server";
    // openCashBoxOfferingRetry() takes no settings, so everything it needs has to be in the ini
    // file first. LPT2 leads into a folder that does not exist, which makes each attempt fail.
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HaveCashBox"), QStringLiteral("Y")},
                                 {ini::HardWareSet, QStringLiteral("CashBoxPort"), QStringLiteral("0")},
                                 {ini::HardWareSet, QStringLiteral("CashBoxCommand"), QStringLiteral("27+112+07")},
                                 {ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")},
                                 {ini::HardWareSet, QStringLiteral("PrintPort"), QStringLiteral("LPT2")},
                                 {QStringLiteral("PortDevices"), QStringLiteral("LPT2"),
                                  home->filePath(QStringLiteral("missing/lp"))}});
    // The first attempt fails and the question is answered yes; the second fails and is answered
    // no, which ends the loop with false after two questions.
    shown->answers = {true, false};
    EXPECT_FALSE(openCashBoxOfferingRetry());
    ASSERT_EQ(shown->asked.size(), 2);
    EXPECT_TRUE(shown->asked[0].contains(QStringLiteral("是否重试？")));

    TillPseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // The new mapping takes effect at the next call, with nothing to restart or reload.
    mapPort("LPT2", pty.path());
    shown->asked.clear();
    EXPECT_TRUE(openCashBoxOfferingRetry());
    EXPECT_TRUE(shown->asked.isEmpty());
    EXPECT_EQ(devicesHex(pty.readAll()), QByteArray("1B 70 07 0D 0A"));

    installDeviceTests();
    // All three hooks must be set before any of them is called below.
    ASSERT_TRUE(deviceTests().testDisplay && deviceTests().testDrawer && deviceTests().reopenDisplay);
    TillPseudoTerminal screen;
    ASSERT_TRUE(screen.ok());
    // Adds the display's keys and leaves the drawer's from above in place, so testDrawer() still
    // goes to LPT2.
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HaveScreen"), QStringLiteral("Y")},
                                 {ini::HardWareSet, QStringLiteral("ScreenType"), QStringLiteral("LCD-DSP440")},
                                 {ini::HardWareSet, QStringLiteral("ScreenPort"), QStringLiteral("Com1")},
                                 {QStringLiteral("PortDevices"), QStringLiteral("COM1"), screen.path()}});
    deviceTests().testDisplay();
    // LCD-DSP440 sends a single packet, so the test amount arrives without any line before it. The
    // Q is no hex digit and therefore ends the \x1B escape.
    EXPECT_EQ(screen.readAll(), QByteArray("\x1BQA8888.88\r"));
    deviceTests().testDrawer();
    EXPECT_EQ(devicesHex(pty.readAll()), QByteArray("1B 70 07 0D 0A"));
    // The hooks live in an object shared beyond this test, so they are emptied for the tests that
    // follow.
    deviceTests() = DeviceTests{};
}

} // namespace tolvex::pos::test
