/*
 * Reads the till's device settings and turns amounts and drawer commands into bytes for the pole
 * display, receipt printer or drawer. The pure functions pick baud rate, port number and packets
 * from the settings, and the device functions send them. One serial link, held in displayLink, is
 * opened by OpenCustomerDisplay, used by later ShowCustomerDisplay calls and borrowed by
 * OpenCashBox when the drawer hangs on the same port. An amount shown before the link is opened is
 * dropped without an error. Failures are raised, and openCashBoxOfferingRetry turns them into a
 * question to the cashier.
 */
#include "pos/CustomerDevices.h"

#include "pos/Devices.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillSettings.h"
#include "pos/TillState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>

#include <memory>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CustomerDevices", text);
}

const char ESC = 0x1B;
const char US = 0x1F;

// The text ends at its first zero byte, so a sequence that contains one has to be built with an
// explicit length instead.
QByteArray esc(const char *text)
{
    return QByteArray(1, ESC) + QByteArray(text);
}

// The display's serial port, kept open between the amounts it shows.
struct DisplayLink
{
    // Owning the port here means that resetting the pointer also closes it.
    std::unique_ptr<QSerialPort> port;
    // Filled only after a successful open, so OpenCashBox can compare it to tell whether the
    // drawer sits on the very port that is already held.
    QString device;
};

// The link is created on first use and shared by the whole process, so opening, showing and
// closing all act on the same port.
DisplayLink &displayLink()
{
    static DisplayLink link;
    return link;
}

// The setting's "Com3" becomes 3 and then "COM3", which portDevicePath looks up in the settings
// file or, without an entry, turns into /dev/ttyS2.
QString displayDevice(const DeviceSettings &s)
{
    return portDevicePath(s.iniFile, QStringLiteral("COM%1").arg(displayPortNumber(s.screenPort)));
}

SerialWriteObserver &serialObserver()
{
    static SerialWriteObserver observer;
    return observer;
}

// Returns only after Qt's buffer is empty, because a port that is closed or reset right after the
// call could otherwise lose queued bytes. Empty data returns early and does not reach the
// observer.
void writeSerial(QSerialPort &port, const QByteArray &bytes, const QString &portName)
{
    if (bytes.isEmpty())
        return;
    if (port.write(bytes) != bytes.size())
        raiseTillError(tr("端口写入失败：") + portName, port.errorString());
    // The 3000 ms limit applies to each wait, not to the whole packet, so a slow device that keeps
    // taking bytes is not cut off.
    while (port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(3000))
            raiseTillError(tr("端口写入失败：") + portName, port.errorString());
    }
    // The observer gets the name QSerialPort holds, while portName, the text from the settings,
    // serves only the error messages.
    if (serialObserver())
        serialObserver()(port.portName());
}

// Opens `device` at `baud`, 8 data bits, no parity, one stop bit.
std::unique_ptr<QSerialPort> openSerial(const QString &device, int baud, const QString &portName)
{
    // An empty device means portDevicePath knew no mapping, so this is reported as an unknown port
    // rather than as a failed open.
    if (device.isEmpty())
        raiseTillError(tr("端口无法识别：") + portName);
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(device);
    if (!port->open(QIODevice::WriteOnly))
        raiseTillError(tr("端口打开失败：") + portName + QStringLiteral(" (") + device + QLatin1Char(')'),
                       port->errorString());
    // Any setting the driver refuses raises, and the unique_ptr then closes the port, so callers
    // receive either a fully configured port or none.
    if (!port->setBaudRate(baud) || !port->setDataBits(QSerialPort::Data8) || !port->setParity(QSerialPort::NoParity)
        || !port->setStopBits(QSerialPort::OneStop) || !port->setFlowControl(QSerialPort::NoFlowControl))
        raiseTillError(tr("端口设置失败：") + portName, port->errorString());
    return port;
}

} // namespace

void setSerialWriteObserver(SerialWriteObserver observer)
{
    serialObserver() = std::move(observer);
}

DeviceSettings readDeviceSettings(const QString &iniFile)
{
    // Each lookup goes to the same file and section, so a new device setting needs only its key
    // here.
    auto hw = [&iniFile](const char *key) { return QTReadIniString(iniFile, ini::HardWareSet, QString::fromLatin1(key)); };
    DeviceSettings s;
    s.iniFile = iniFile;
    // Only the exact text "Y" switches a device on; a missing entry or a lower-case "y" leaves it
    // off.
    s.havePrinter = hw("HavePrinter") == QLatin1String("Y");
    s.printPort = hw("PrintPort");
    s.printModel = hw("PrintModel");
    s.paperType = hw("PaperType");
    s.haveScreen = hw("HaveScreen") == QLatin1String("Y");
    s.screenType = hw("ScreenType");
    s.screenPort = hw("ScreenPort");
    s.haveCashBox = hw("HaveCashBox") == QLatin1String("Y");
    s.cashBoxPort = hw("CashBoxPort");
    s.cashBoxCommand = hw("CashBoxCommand");
    s.programFolder = QCoreApplication::applicationDirPath();
    return s;
}

DeviceSettings currentDeviceSettings()
{
    // The settings are gathered again at each call instead of being held here, which lets the
    // short overloads follow a change of the settings file.
    return readDeviceSettings(till().strQTIniFile);
}

int displayBaudRate(const QString &screenType)
{
    static const QStringList fast{QStringLiteral("LED11"), QStringLiteral("MBI-1828单行"), QStringLiteral("LCD-DSP440"),
                                  QStringLiteral("IC-851A"), QStringLiteral("IC-851B")};
    static const QStringList slow{QStringLiteral("LED12"), QStringLiteral("DIY-PDLED8"), QStringLiteral("DIY-PDVFD8CV")};
    if (fast.contains(screenType))
        return 9600;
    if (slow.contains(screenType))
        return 2400;
    return 0;
}

int displayPortNumber(const QString &screenPort)
{
    // "Com2" is compared in exact letter case and gives 2.
    for (int n = 1; n <= 4; ++n)
        if (screenPort == QStringLiteral("Com%1").arg(n))
            return n;
    return 1;
}

QString displayValueText(const Decimal &value)
{
    // For 12.5 the text is "12.50" with three spaces in front; 1234567.89 is already longer than
    // eight characters and stays whole.
    return value.round(2).toString(2).rightJustified(8, QLatin1Char(' '));
}

QList<QByteArray> displayPackets(const QString &type, int kind, const Decimal &value)
{
    // Models with a fixed field get the padded text, the others the trimmed one: 12.5 goes out as
    // eight characters or as "12.50".
    const QByteArray full = displayValueText(value).toLatin1();
    const QByteArray trimmed = full.trimmed();
    const QByteArray cr(1, '\r');
    // A kind outside the three known values falls back to the "s0" sequence, so the amount is
    // still sent.
    const QByteArray lamp = kind == DisplayTotal      ? esc("s2")
                            : kind == DisplayReceived ? esc("s3")
                            : kind == DisplayChange   ? esc("s4")
                                                      : esc("s0");
    if (type == QLatin1String("LED11"))
        return {QByteArray(11, ' '), esc("QA") + full + cr};
    if (type == QStringLiteral("MBI-1828单行"))
        return {QByteArrayLiteral("~B~"), toPrinterBytes(QStringLiteral("~S合计 ") + QString::fromLatin1(full) + QLatin1Char('~'))};
    // The kind's sequence goes out before the amount, and the list order is the order of the
    // writes.
    if (type == QLatin1String("DIY-PDLED8"))
        return {lamp, esc("QA") + trimmed + cr};
    if (type == QLatin1String("DIY-PDVFD8CV")) {
        const QByteArray us(1, US);
        return {lamp, us + "_22", us + "s2", us + "P1", esc("QA") + trimmed + cr};
    }
    if (type == QLatin1String("LCD-DSP440"))
        return {esc("QA") + trimmed + cr};
    if (type == QLatin1String("IC-851A")) {
        QByteArray light = esc("s");
        light += kind == DisplayReceived ? QByteArray("\x04\x01", 2)
                 : kind == DisplayChange ? QByteArray("\x05\x01", 2)
                                         : QByteArray("\x02\x01", 2);
        return {QByteArray(1, ESC) + '\x0C', light, esc("QA") + trimmed + cr};
    }
    if (type == QLatin1String("IC-851B")) {
        // This model gets the kind as plain text, so a change of 3.5 ends with the packet "CHANGE:
        // 3.50"; an unknown kind sends the bare amount.
        const QByteArray label = kind == DisplayTotal      ? QByteArray("TOTAL: ")
                                 : kind == DisplayReceived ? QByteArray("Gathering: ")
                                 : kind == DisplayChange   ? QByteArray("CHANGE: ")
                                                           : QByteArray();
        QList<QByteArray> out;
        if (!label.isEmpty())
            out << label;
        out << label + trimmed;
        return out;
    }
    // "LED12", "LCD-DSP430" and unknown models receive nothing.
    return {};
}

QByteArray cashBoxData(const QString &command)
{
    QByteArray data;
    // "27+112+0" becomes the three bytes 1B 70 00 in hexadecimal, while "300" is out of byte range
    // and is sent as its three characters. The extra "+" adds only an empty last piece, which
    // contributes no bytes.
    const QStringList pieces = (command + QLatin1Char('+')).split(QLatin1Char('+'));
    for (const QString &piece : pieces) {
        bool ok = false;
        const int value = piece.trimmed().toInt(&ok, 10);
        if (ok && value >= 0 && value <= 255)
            data += char(value);
        else
            data += toPrinterBytes(piece);
    }
    return data;
}

void OpenCustomerDisplay(const DeviceSettings &s)
{
    if (!s.haveScreen)
        return;
    DisplayLink &link = displayLink();
    // A fresh opening starts from a closed port (the reset before each one).
    link.port.reset();
    link.device.clear();
    const int baud = displayBaudRate(s.screenType);
    if (baud == 0)
        return;
    const QString device = displayDevice(s);
    // If opening raises, the link stays empty from the reset above, and later amounts are skipped
    // instead of going to a stale port.
    link.port = openSerial(device, baud, s.screenPort);
    link.device = device;
}

void OpenCustomerDisplay()
{
    OpenCustomerDisplay(currentDeviceSettings());
}

void ShowCustomerDisplay(const DeviceSettings &s, int kind, const Decimal &value)
{
    if (!s.haveScreen)
        return;
    // The packets are built before the link is looked at, so a model that receives nothing ends
    // here whatever the state of the port.
    const QList<QByteArray> packets = displayPackets(s.screenType, kind, value);
    if (packets.isEmpty())
        return;
    DisplayLink &link = displayLink();
    if (!link.port || !link.port->isOpen())
        return; // the port is opened when the main window shows; a closed model sends nothing
    for (const QByteArray &p : packets)
        writeSerial(*link.port, p, s.screenPort);
}

void ShowCustomerDisplay(int kind, const Decimal &value)
{
    ShowCustomerDisplay(currentDeviceSettings(), kind, value);
}

void closeCustomerDisplay()
{
    displayLink().port.reset();
    displayLink().device.clear();
}

void SendRawToPrinter(const DeviceSettings &s, const QString &printerName, const QByteArray &bytes,
                      const QString &jobTitle)
{
    QProcess lp;
    // Arguments go to the spooler's client as they are; no shell reads them.
    lp.start(s.rawPrintProgram, {QStringLiteral("-d"), printerName, QStringLiteral("-o"), QStringLiteral("raw"),
                                 QStringLiteral("-t"), jobTitle, QStringLiteral("-")});
    if (!lp.waitForStarted(5000))
        raiseTillError(tr("打开钱箱错误 ") + lp.errorString());
    // The final "-" argument makes lp read the job from its standard input, so the write channel
    // must be closed afterwards: lp waits for the end of input before it finishes the job.
    lp.write(bytes);
    lp.closeWriteChannel();
    // A client that hangs is killed after 15 seconds and given one more second to end, so that the
    // till does not wait on it without limit.
    if (!lp.waitForFinished(15000)) {
        lp.kill();
        lp.waitForFinished(1000);
        raiseTillError(tr("打开钱箱错误 ") + tr("打印服务无响应"));
    }
    // A crash and a non-zero exit code both count as refusal, and the client's error output is
    // passed on as the detail.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        raiseTillError(tr("打开钱箱错误 ") + QString::number(lp.exitCode()),
                       QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
}

void OpenCashBox(const DeviceSettings &s)
{
    if (!s.haveCashBox)
        return;
    // The check stands before the choice of path because all three need the command: two send it
    // as bytes, the drawer program path takes it as a file name.
    if (s.cashBoxCommand.isEmpty())
        raiseTillError(tr("没有打开钱箱的指令，请设置！"), {}, ErrorKind::Validation);
    const QByteArray data = cashBoxData(s.cashBoxCommand);
    if (s.cashBoxPort == QLatin1String("0")) {
        if (s.printPort.isEmpty() || !s.havePrinter) {
            prompts().message(tr("没有设置打印机连接端口,打开钱箱失败！"), tr("提示"), TillPrompts::Icon::Information);
            return;
        }
        // "USB|Receipt" names the spooler printer "Receipt"; the four characters of the prefix are
        // cut off. Any other value is treated as a port name and gets a line end after the data.
        if (s.printPort.startsWith(QLatin1String("USB|"), Qt::CaseInsensitive))
            SendRawToPrinter(s, s.printPort.mid(4), data, tr("开钱箱"));
        else
            writeToPort(s.iniFile, s.printPort, data + "\r\n");
    } else if (s.cashBoxPort == QLatin1String("1")) {
        // Only a program file of the till's own folder runs, never a path.
        const QString name = s.cashBoxCommand.trimmed();
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
            || name == QLatin1String("."))
            return;
        const QString program = QDir(s.programFolder).filePath(name);
        const QFileInfo info(program);
        if (!info.isFile())
            return;
        QProcess p;
        p.setProgram(program);
        p.setWorkingDirectory(s.programFolder);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        // The program is started detached, so only a failed start can be reported; its exit code
        // is not seen.
        if (!p.startDetached())
            raiseTillError(tr("钱箱程序不能启动：") + name);
    } else if (s.cashBoxPort == QLatin1String("2")) {
        if (s.screenPort.isEmpty() || !s.haveScreen) {
            prompts().message(tr("没有设置顾客显示屏连接端口，打开钱箱失败！"), tr("提示"),
                              TillPrompts::Icon::Information);
            return;
        }
        const QString device = displayDevice(s);
        DisplayLink &link = displayLink();
        if (link.port && link.port->isOpen() && link.device == device) {
            // The display holds the port: the drawer borrows it at its own rate.
            const qint32 rate = link.port->baudRate();
            // A display opened at 9600 drops to 2400 for the drawer bytes, and the remembered rate
            // is set again after the write so that the next amount reaches the display at its own
            // speed.
            link.port->setBaudRate(2400);
            writeSerial(*link.port, data, s.screenPort);
            link.port->setBaudRate(rate);
        } else {
            // Without a matching open link, for example for a model with no baud rate, a port is
            // opened just for this pulse and the display link stays untouched.
            std::unique_ptr<QSerialPort> port = openSerial(device, 2400, s.screenPort);
            writeSerial(*port, data, s.screenPort);
            port->close();
        }
    }
}

void OpenCashBox()
{
    OpenCashBox(currentDeviceSettings());
}

bool openCashBoxOfferingRetry()
{
    // Each round calls OpenCashBox afresh and so reads the settings again. True means only that
    // nothing was raised: a till without a drawer, or one whose missing port was answered with a
    // message, also returns true.
    for (;;) {
        try {
            OpenCashBox();
            return true;
        } catch (const std::exception &e) {
            if (!prompts().ask(tr("打开钱箱失败：") + errorText(e) + QLatin1Char('\n') + tr("是否重试？"), tr("提示")))
                return false;
        }
    }
}

void installDeviceTests()
{
    DeviceTests &t = deviceTests();
    // The lambdas read the settings when a test is run, not when it is installed. The display is
    // opened first because showing an amount on a closed port does nothing.
    t.testDisplay = [] {
        const DeviceSettings s = currentDeviceSettings();
        OpenCustomerDisplay(s);
        ShowCustomerDisplay(s, DisplayTotal, Decimal::parse(u"8888.88").value());
    };
    t.testDrawer = [] { OpenCashBox(); };
    t.reopenDisplay = [] { OpenCustomerDisplay(); };
}

} // namespace tolvex::pos
