#pragma once

#include "shared/ReceiptLayouts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex::pos {

// One key of the settings file SysFile/QTSet.ini.
struct SettingKey
{
    QString section;
    QString key;
};
// Every key the till reads or writes, section by section.
const QList<SettingKey> &settingKeys();

// Choices the settings window offers.
QStringList printContentChoices(); // receiptContents(), shown in the edition's language
const QStringList &fixedPrintPorts();     // LPT1, LPT2, Com1 .. Com4
const QStringList &screenTypes();         // pole display models
const QStringList &screenPorts();         // Com1 .. Com4
const QStringList &cashBoxPortChoices();  // printer, drawer card, display port
// The drawer commands of a drawer port (0 printer, 1 drawer card, 2 display);
// the command is always one of these, never a free text or program path.
const QStringList &cashBoxCommands(int cashBoxPort);
// The printer ports: the fixed ones, then "USB|" + each installed printer.
QStringList printerPortChoices(const QStringList &installedPrinters);

// What the settings window "参数设置" shows and edits.
struct TillSettingsForm
{
    QString header;
    QString headerExplain;
    QString footer;
    QString footerExplain;
    int printContent = 0; // index in printContentChoices()
    bool printDiscount = false;
    bool printCardNo = false;
    bool printOrderNo = false;
    bool printDisAmount = false;
    bool printPOSEmployee = false;

    bool havePrinter = false;
    QString printPort; // a fixed port or "USB|" + printer name, kept as read
    int printModel = 0; // 0 text receipt, 1 template receipt
    int paperType = 0;  // 0 75 mm, 1 57 mm

    bool haveScreen = false;
    QString screenType; // one of screenTypes()
    QString screenPort; // one of screenPorts()

    bool haveCashBox = false;
    int cashBoxPort = 0;    // index in cashBoxPortChoices()
    QString cashBoxCommand; // one of cashBoxCommands(cashBoxPort)

    QString prefix;                          // scale bar-code prefix, two digits
    QString barcodeType = QStringLiteral("5"); // "5" or "4"
};

// The window's values from the file: unknown values fall back to the first
// choice of their list (the printer port keeps any text).
TillSettingsForm loadSettingsForm(const QString &iniFile);
// Writes every key the window edits in one replacement of the file; raises
// the file error.
void SaveSystemSet(const QString &iniFile, const TillSettingsForm &form);

// The check of "确 定": the hint to show and the field to focus, or none.
struct SettingsCheck
{
    enum class Field { None, Prefix, CodeLength };
    QString hint;
    Field field = Field::None;
    int scalePrefix = 29;
    int scaleCodeLength = 5;
    bool ok() const { return hint.isEmpty(); }
};
SettingsCheck checkSystemSet(const TillSettingsForm &form);
// "确 定": the check, then the file, and only after a successful write the
// run-time scale values. Returns the check (its hint not shown here); raises
// the file error.
SettingsCheck confirmSystemSet(const QString &iniFile, const TillSettingsForm &form);

// The device hooks of the settings window; the device drivers install them.
// Each raises the device's error. Unset: the test button is disabled.
struct DeviceTests
{
    std::function<void()> testDisplay; // open the pole display, show 8888.88
    std::function<void()> testDrawer;  // open the cash drawer
    // After a saved change: open the pole display again with the new values.
    std::function<void()> reopenDisplay;
};
DeviceTests &deviceTests();

} // namespace tolvex::pos
