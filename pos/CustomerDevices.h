#pragma once

#include "platform/core/Decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace tolvex::pos {

// What the pole display shows: the sale's total, the amount received, the
// change.
enum DisplayKind { DisplayTotal = 1, DisplayReceived = 2, DisplayChange = 3 };

// The devices of section [HardWareSet] of the settings file, as read once.
struct DeviceSettings
{
    QString iniFile; // for the port-name to device mapping ([PortDevices])
    bool havePrinter = false;
    QString printPort;
    QString printModel;
    QString paperType;
    bool haveScreen = false;
    QString screenType;
    QString screenPort;
    bool haveCashBox = false;
    QString cashBoxPort;
    QString cashBoxCommand;
    // Where drawer programs (drawer through a drawer card) are looked for:
    // the program's own folder.
    QString programFolder;
    // The program that hands a raw job to the print spooler ("lp").
    QString rawPrintProgram = QStringLiteral("lp");
};
DeviceSettings readDeviceSettings(const QString &iniFile);
// The settings of the running till (its settings file).
DeviceSettings currentDeviceSettings();

// ---- pure rules ------------------------------------------------------------
// The rate a display model is opened at; 0: the model's port stays closed.
int displayBaudRate(const QString &screenType);
// "Com1" .. "Com4" give 1 .. 4, any other text 1.
int displayPortNumber(const QString &screenPort);
// An amount as the display shows it: two decimals, right-aligned in eight
// characters (longer amounts are not cut).
QString displayValueText(const Decimal &value);
// The writes a model gets for one amount, in order (one write each).
QList<QByteArray> displayPackets(const QString &screenType, int kind, const Decimal &value);
// The drawer data of a command: pieces joined by "+", a piece reading as a
// whole number 0..255 is that byte, any other piece its own text.
QByteArray cashBoxData(const QString &command);

// ---- devices ---------------------------------------------------------------
// Opens the display's serial port (Qt SerialPort) at its model's rate; a
// display that is off or a model without a rate leaves it closed. Raises
// the port's error.
void OpenCustomerDisplay(const DeviceSettings &s);
void OpenCustomerDisplay();
// Shows one amount; nothing unless the display is on. Raises the port's error.
void ShowCustomerDisplay(const DeviceSettings &s, int kind, const Decimal &value);
void ShowCustomerDisplay(int kind, const Decimal &value);
// Closes the display's port (the settings changed, the till ends).
void closeCustomerDisplay();

// Opens the cash drawer by the path of CashBoxPort: through the receipt
// printer (its port device or a spooler printer), a drawer program beside
// the till, or the display's serial port (2400 baud, 8 data bits, no parity,
// one stop bit). Missing settings show the message of their path and open
// nothing; an empty command and device failures raise.
void OpenCashBox(const DeviceSettings &s);
void OpenCashBox();
// One raw job of `bytes` to a spooler printer; raises "打开钱箱错误 " and the
// spooler's reason when the job is refused.
void SendRawToPrinter(const DeviceSettings &s, const QString &printerName, const QByteArray &bytes,
                      const QString &jobTitle);

// After a settled sale or a withdrawal: opens the drawer; a failure is shown
// with the offer to try again. False when the cashier gives up.
bool openCashBoxOfferingRetry();

// Called after each write to a serial port while it is still open, with the
// port's name (tests read the line settings there).
using SerialWriteObserver = std::function<void(const QString &portName)>;
void setSerialWriteObserver(SerialWriteObserver observer);

// Wires the settings window's test buttons and its display reopening.
void installDeviceTests();

} // namespace tolvex::pos
