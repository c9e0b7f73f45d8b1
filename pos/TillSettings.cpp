/*
 * Moves the till's settings between the INI file and the settings form, and offers the choices for
 * the form's fields. loadSettingsForm turns stored texts into form values, replacing several
 * unknown ones by a default; SaveSystemSet writes the form back in the same coding.
 * confirmSystemSet is the path for accepting a form: it checks, saves and then updates the running
 * till() state. In the form, printContent and cashBoxPort are positions in choice lists, so form
 * and lists must keep the same order.
 */
#include "pos/TillSettings.h"

#include "pos/QTIniRoutines.h"
#include "pos/TillState.h"

#include "platform/settings/IniFile.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TillSettings", text);
}

// Coding of the print flags and of PrintModel and PaperType; the flags for present devices use Y
// and N. Loading compares exactly, so a small y counts as off.
QString flag01(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString flagYN(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The entry of `list` equal to `value` ignoring case, as the list spells it;
// empty when there is none.
QString listEntry(const QStringList &list, const QString &value)
{
    // Blanks around the value are dropped first, so com1 with a blank after it still finds Com1.
    for (const QString &entry : list)
        if (entry.compare(value.trimmed(), Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

} // namespace

// Lists section and key pairs, not values, and reaches beyond the form, for example to the
// connection and double-screen keys. Built on the first call, then shared by reference.
const QList<SettingKey> &settingKeys()
{
    static const QList<SettingKey> keys = [] {
        QList<SettingKey> k;
        auto add = [&k](const QString &section, std::initializer_list<const char *> names) {
            for (const char *n : names)
                k.append({section, QString::fromLatin1(n)});
        };
        add(ini::ConnectSet, {"ServerName", "DBAName", "DBAPSW", "DataFolder", "CatalogueDatabase", "ConnectTimeout"});
        add(ini::SysSet, {"ShopNo", "StoreNo", "OnOverOrderNo", "OverFlag", "OnDate", "OnOperatorNo", "OnverBoxAmount"});
        add(ini::Options, {"Header", "HeaderExplain", "Footer", "FooterExplain", "PrintContent", "PrintDiscount",
                           "PrintCardNo", "PrintOrderNo", "PrintDisAmount", "PrintPOSEmployee", "prefix",
                           "Barcodetype", "poundage", "AmountPoint", "PerJFAmount", "SPNotDiscount",
                           "VIPNotDiscount", "Voucher"});
        add(ini::HardWareSet, {"HavePrinter", "PrintPort", "PrintModel", "PaperType", "HaveScreen", "ScreenType",
                               "ScreenPort", "HaveCashBox", "CashBoxPort", "CashBoxCommand"});
        add(ini::DoubleScreen,
            {"TopMain", "TopMainFontName", "TopMainFontColor", "TopMainFontSize", "AccMain", "AccMainFontName",
             "AccMainFontColor", "AccMainFontSize", "MainFontName", "MainFontColor", "MainFontSize", "ShowType",
             "ShowTopPic", "ShowMainPic", "TopScroll", "Moviepath", "TopPictruepath", "MainPictruepath"});
        add(QStringLiteral("PortDevices"), {"LPT1", "LPT2", "COM1", "COM2", "COM3", "COM4"});
        add(QStringLiteral("HostedService"), {"MarkerA", "MarkerB", "ListAddress1", "ListAddress2"});
        return k;
    }();
    return keys;
}

// Labels follow the order of receiptContents(), since a form's printContent is a position there
// and SaveSystemSet turns it back into a code.
QStringList printContentChoices()
{
    QStringList labels;
    for (const QString &code : receiptContents())
        labels << receiptContentLabel(code);
    return labels;
}

const QStringList &fixedPrintPorts()
{
    static const QStringList list{QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("Com1"),
                                  QStringLiteral("Com2"), QStringLiteral("Com3"), QStringLiteral("Com4")};
    return list;
}

const QStringList &screenTypes()
{
    static const QStringList list{QStringLiteral("LED11"),        QStringLiteral("LED12"),
                                  tr("MBI-1828单行"),             QStringLiteral("DIY-PDLED8"),
                                  QStringLiteral("DIY-PDVFD8CV"), QStringLiteral("LCD-DSP430"),
                                  QStringLiteral("LCD-DSP440"),   QStringLiteral("IC-851A"),
                                  QStringLiteral("IC-851B")};
    return list;
}

const QStringList &screenPorts()
{
    static const QStringList list{QStringLiteral("Com1"), QStringLiteral("Com2"), QStringLiteral("Com3"),
                                  QStringLiteral("Com4")};
    return list;
}

// The position is the stored CashBoxPort: 0 receipt printer, 1 cash box card, 2 customer display.
// cashBoxCommands() relies on the same numbering. The texts are translated on the first call and
// then kept.
const QStringList &cashBoxPortChoices()
{
    static const QStringList list{tr("接票据打印机"), tr("接钱箱卡"), tr("接顾客显示屏")};
    return list;
}

const QStringList &cashBoxCommands(int cashBoxPort)
{
    static const QStringList printer{QStringLiteral("27+112+0+50+250"), QStringLiteral("27+112+0+60+255"),
                                     QStringLiteral("27+112+07")};
    static const QStringList card{QStringLiteral("Open1.com"), QStringLiteral("Open2.com"),
                                  QStringLiteral("Open3.com"), QStringLiteral("Open4.com")};
    static const QStringList display{QStringLiteral("2+77")};
    // Each list must keep at least one entry, because loading and saving call first() on it for an
    // unknown command.
    switch (cashBoxPort) {
    case 1: return card;
    case 2: return display;
    default: return printer;
    }
}

QStringList printerPortChoices(const QStringList &installedPrinters)
{
    QStringList list = fixedPrintPorts();
    for (const QString &name : installedPrinters)
        list << QStringLiteral("USB|") + name;
    return list;
}

TillSettingsForm loadSettingsForm(const QString &iniFile)
{
    const IniFile f(iniFile);
    auto opt = [&f](const char *key) { return f.value(ini::Options, QString::fromLatin1(key)); };
    auto hw = [&f](const char *key) { return f.value(ini::HardWareSet, QString::fromLatin1(key)); };

    TillSettingsForm form;
    form.header = opt("Header");
    form.headerExplain = opt("HeaderExplain");
    form.footer = opt("Footer");
    form.footerExplain = opt("FooterExplain");
    form.prefix = opt("prefix");
    // The same default as at start-up: anything but "4" is 5.
    form.barcodeType = opt("Barcodetype") == QLatin1String("4") ? QStringLiteral("4") : QStringLiteral("5");
    // indexOf gives -1 for an unknown code, and the maximum turns that into the first choice.
    form.printContent = std::max<int>(0, int(receiptContents().indexOf(opt("PrintContent"))));
    form.printDiscount = opt("PrintDiscount") == QLatin1String("1");
    form.printCardNo = opt("PrintCardNo") == QLatin1String("1");
    form.printOrderNo = opt("PrintOrderNo") == QLatin1String("1");
    form.printDisAmount = opt("PrintDisAmount") == QLatin1String("1");
    form.printPOSEmployee = opt("PrintPOSEmployee") == QLatin1String("1");

    form.havePrinter = hw("HavePrinter") == QLatin1String("Y");
    const QString port = hw("PrintPort");
    const QString fixed = listEntry(fixedPrintPorts(), port);
    // A port outside the fixed list is kept as stored, so a USB| printer entry survives even when
    // that printer is not installed at the moment. Screen type and screen port fall back to their
    // first entry instead.
    form.printPort = fixed.isEmpty() ? port : fixed;
    form.printModel = hw("PrintModel") == QLatin1String("1") ? 1 : 0;
    form.paperType = hw("PaperType") == QLatin1String("1") ? 1 : 0;

    form.haveScreen = hw("HaveScreen") == QLatin1String("Y");
    const QString type = listEntry(screenTypes(), hw("ScreenType"));
    form.screenType = type.isEmpty() ? screenTypes().first() : type;
    const QString screenPort = listEntry(screenPorts(), hw("ScreenPort"));
    form.screenPort = screenPort.isEmpty() ? screenPorts().first() : screenPort;

    form.haveCashBox = hw("HaveCashBox") == QLatin1String("Y");
    const QString boxPort = hw("CashBoxPort");
    // Has to be known before the command, since each port has its own commands. With port 1,
    // open2.com loads as Open2.com; with port 2 the same text is not found and becomes 2+77.
    form.cashBoxPort = boxPort == QLatin1String("1") ? 1 : boxPort == QLatin1String("2") ? 2 : 0;
    const QString command = listEntry(cashBoxCommands(form.cashBoxPort), hw("CashBoxCommand"));
    form.cashBoxCommand = command.isEmpty() ? cashBoxCommands(form.cashBoxPort).first() : command;
    return form;
}

// Writes prefix and bar code type as they are given, so confirmSystemSet runs checkSystemSet
// first.
void SaveSystemSet(const QString &iniFile, const TillSettingsForm &form)
{
    const QString &o = ini::Options;
    const QString &h = ini::HardWareSet;
    // Keeps at() inside the list: with three contents, 7 becomes 2 and -1 becomes 0. The list must
    // not be empty.
    const int content = std::clamp(form.printContent, 0, int(receiptContents().size()) - 1);
    // Looked up among the commands of the form's port, so one left over from another port gives
    // way to this port's first.
    const QString command = listEntry(cashBoxCommands(form.cashBoxPort), form.cashBoxCommand);
    QTWriteIniValues(
        iniFile,
        {{o, QStringLiteral("Header"), form.header},
         {o, QStringLiteral("HeaderExplain"), form.headerExplain},
         {o, QStringLiteral("Footer"), form.footer},
         {o, QStringLiteral("FooterExplain"), form.footerExplain},
         {o, QStringLiteral("PrintContent"), receiptContents().at(content)},
         {o, QStringLiteral("prefix"), form.prefix},
         {o, QStringLiteral("Barcodetype"), form.barcodeType},
         {o, QStringLiteral("PrintDiscount"), flag01(form.printDiscount)},
         {o, QStringLiteral("PrintCardNo"), flag01(form.printCardNo)},
         {o, QStringLiteral("PrintOrderNo"), flag01(form.printOrderNo)},
         {o, QStringLiteral("PrintDisAmount"), flag01(form.printDisAmount)},
         {o, QStringLiteral("PrintPOSEmployee"), flag01(form.printPOSEmployee)},
         {h, QStringLiteral("HavePrinter"), flagYN(form.havePrinter)},
         {h, QStringLiteral("PrintPort"), form.printPort},
         {h, QStringLiteral("PrintModel"), flag01(form.printModel == 1)},
         {h, QStringLiteral("PaperType"), flag01(form.paperType == 1)},
         {h, QStringLiteral("HaveScreen"), flagYN(form.haveScreen)},
         {h, QStringLiteral("ScreenType"), form.screenType},
         {h, QStringLiteral("ScreenPort"), form.screenPort},
         {h, QStringLiteral("HaveCashBox"), flagYN(form.haveCashBox)},
         {h, QStringLiteral("CashBoxPort"), QString::number(std::clamp(form.cashBoxPort, 0, 2))},
         {h, QStringLiteral("CashBoxCommand"),
          command.isEmpty() ? cashBoxCommands(form.cashBoxPort).first() : command}});
}

// Stops at the first rule that fails and returns its hint and field. Prefix 22 with type 5 gives
// scalePrefix 22 and scaleCodeLength 5. scalePrefix is already filled when the type is refused, so
// the numbers count only if the check passes.
SettingsCheck checkSystemSet(const TillSettingsForm &form)
{
    SettingsCheck check;
    // The length comes first because at(0) and at(1) below need two characters.
    if (form.prefix.size() != 2) {
        check.hint = tr("电子称条码前缀必须是2位！");
        check.field = SettingsCheck::Field::Prefix;
        return check;
    }
    // Two digits: a sign or blank is no part of a bar code.
    const bool digits = form.prefix.at(0).isDigit() && form.prefix.at(1).isDigit();
    bool ok = false;
    const int prefix = form.prefix.toInt(&ok);
    // isDigit also accepts digits of other scripts, so the conversion must succeed as well.
    if (!digits || !ok) {
        check.hint = tr("请设置电子称条码前缀！");
        check.field = SettingsCheck::Field::Prefix;
        return check;
    }
    check.scalePrefix = prefix;
    if (form.barcodeType != QLatin1String("5") && form.barcodeType != QLatin1String("4")) {
        check.hint = tr("请设置电子称条码位数！");
        check.field = SettingsCheck::Field::CodeLength;
        return check;
    }
    check.scaleCodeLength = form.barcodeType.toInt();
    return check;
}

SettingsCheck confirmSystemSet(const QString &iniFile, const TillSettingsForm &form)
{
    const SettingsCheck check = checkSystemSet(form);
    if (!check.ok())
        return check;
    // Saved before the state changes: if writing throws, the running till keeps its old scale
    // values. A refused form touches neither file nor state.
    SaveSystemSet(iniFile, form);
    TillState &s = till();
    s.intScalePrefix = check.scalePrefix;
    s.intScaleCodeLen = check.scaleCodeLength;
    return check;
}

// One object for the whole program, made on the first call; later callers see changes made through
// the reference.
DeviceTests &deviceTests()
{
    static DeviceTests tests;
    return tests;
}

} // namespace tolvex::pos
