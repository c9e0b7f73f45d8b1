/*
 * Resolves port names to device files, writes raw bytes to them and encodes text for the printer.
 * writeToPort depends on portDevicePath, whose empty result means an unknown port.
 */
#include "pos/Devices.h"

#include "pos/QTIniRoutines.h"
#include "pos/TillError.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

namespace tolvex::pos {

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("Devices", text);
}
} // namespace

QString portDevicePath(const QString &iniFile, const QString &port)
{
    const QString name = port.trimmed();
    if (name.startsWith(QLatin1Char('/')))
        return name;
    // An entry in the settings file wins over the built-in names and may also define names that
    // are neither COM nor LPT.
    const QString mapped = QTReadIniString(iniFile, QStringLiteral("PortDevices"), name.toUpper());
    if (!mapped.isEmpty())
        return mapped;
    static const QRegularExpression re(QStringLiteral("^(COM|LPT)([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return {};
    // Ports count from 1 but devices from 0: "com2" gives /dev/ttyS1 and "LPT1" gives
    // /dev/usb/lp0.
    const int n = m.captured(2).toInt() - 1;
    return m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("/dev/ttyS%1").arg(n)
               : QStringLiteral("/dev/usb/lp%1").arg(n);
}

void writeToPort(const QString &iniFile, const QString &port, const QByteArray &bytes)
{
    const QString path = portDevicePath(iniFile, port);
    if (path.isEmpty())
        raiseTillError(tr("端口无法识别：") + port);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        raiseTillError(tr("端口打开失败：") + port + QStringLiteral(" (") + path + QLatin1Char(')'), f.errorString());
    // A short write counts as a failure, so a partly sent job is reported.
    if (f.write(bytes) != bytes.size() || !f.flush())
        raiseTillError(tr("端口写入失败：") + port, f.errorString());
    f.close();
}

QByteArray toPrinterBytes(const QString &text)
{
    QStringEncoder enc("GB18030");
    // Not every Qt build knows this encoding; the local one then stands in.
    if (!enc.isValid())
        return text.toLocal8Bit();
    return enc(text);
}

} // namespace tolvex::pos
