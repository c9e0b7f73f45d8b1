#pragma once

#include <QByteArray>
#include <QString>

namespace tolvex::pos {

// The device file a port name of the settings stands for. The section
// [PortDevices] of the settings file maps "LPT1", "LPT2", "COM1" .. "COM4"
// (any case) to device paths; without an entry COMn is /dev/ttyS(n-1) and
// LPTn /dev/usb/lp(n-1). A name that is already a path is used as it is.
QString portDevicePath(const QString &iniFile, const QString &port);

// Writes bytes to a port's device file; raises the device's error.
void writeToPort(const QString &iniFile, const QString &port, const QByteArray &bytes);

// Text in the till's printer code page (GB18030).
QByteArray toPrinterBytes(const QString &text);

} // namespace tolvex::pos
