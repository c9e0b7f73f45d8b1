/*
 * Turns a sale into a printed receipt, either as plain text for a receipt printer or through a
 * report template. PrintSaleReceipt takes the devices and options from the settings file and
 * chooses the way by the print model. The text way lays out lines by printer cells, encodes them
 * and sends the bytes to a port or a named printer; the template way loads a file from the
 * settings folder, fills in lines and variables and prints the prepared report or hands it to a
 * sink. The template files must exist before that, which ensureReceiptTemplates sees to. A sale
 * can also be rebuilt from the database by readStoredSale.
 */
#include "pos/Receipts.h"

#include "shared/Edition.h"
#include "pos/CustomerDevices.h"
#include "pos/Devices.h"
#include "pos/QTIniRoutines.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSqlQuery>
#include <QStringEncoder>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Receipts", text);
}

QDateTime receiptDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return datavalue::parseDateTime(v.toString());
}

// A null amount becomes a default Decimal, so sums over old or partly filled rows still work.
Decimal receiptAmount(const QVariant &v)
{
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

// East Asian wide and full-width ranges: two cells on the printer.
bool isWideCodePoint(char32_t c)
{
    // Takes whole code points, not UTF-16 units, because the last range lies beyond what one unit
    // can hold.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
           || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
           || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
           || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// A zero or negative count gives empty text. The padding functions rely on that when a text is
// already wider than its column.
QString spaces(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

QString centred(const QString &text, int width)
{
    // The division drops the remainder, so an odd cell ends up on the right: 9 cells in a width of
    // 40 get 15 spaces in front. Text wider than the paper starts at the left edge, uncut.
    return spaces((width - displayWidth(text)) / 2) + text;
}

QString amountText(const Decimal &d)
{
    return d.toString();
}

// Returned by reference so that setReceiptReportSink can replace the one sink the whole process
// shares.
ReceiptReportSink &reportSink()
{
    static ReceiptReportSink sink;
    return sink;
}

QString sysFileDir()
{
    // Templates lie in the same folder as the settings file; the SysFile folder beside the program
    // serves only while no settings path is set.
    const QString ini = till().strQTIniFile;
    if (!ini.isEmpty())
        return QFileInfo(ini).absolutePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SysFile"));
}

bool englishEdition()
{
    return currentEdition() == Edition::English;
}

} // namespace

ReceiptPeople receiptPeopleFromTill()
{
    const TillState &s = till();
    ReceiptPeople p;
    p.shopCode = s.strShopCode;
    p.shopName = s.strShopName;
    p.storeName = s.strStoreName;
    p.cashierCode = s.strCashierCode;
    p.cashierName = s.strCashierName;
    return p;
}

// Rebuilds a sale from its stored order. Shop, store and cashier are the ones the till holds now,
// not ones saved with the order; only the shop assistant and the card holder are looked up from
// the order's own numbers.
ReceiptSale readStoredSale(Connection &c, const QString &orderNo)
{
    ReceiptSale sale;
    sale.people = receiptPeopleFromTill();
    QSqlQuery h = c.exec(QStringLiteral("SELECT OrderNo, OrderDate, RealAmount, BackAmount, CashAmount, CardAmount, "
                                        "CardCode, EmployeeNo FROM QTSaleOrder WHERE OrderNo = :no"),
                         {{QStringLiteral("no"), orderNo}});
    if (!h.next())
        raiseTillError(tr("找不到该单据：") + orderNo, {}, ErrorKind::Validation);
    sale.header.orderNo = h.value(0).toString();
    sale.header.orderDate = receiptDateTime(h.value(1));
    sale.header.realAmount = receiptAmount(h.value(2));
    sale.header.backAmount = receiptAmount(h.value(3));
    sale.header.cashAmount = receiptAmount(h.value(4));
    sale.header.cardAmount = receiptAmount(h.value(5));
    sale.header.cardCode = h.value(6).toString();
    const QString employeeNo = h.value(7).toString();
    // An order without an employee, or with one no longer in the table, still prints; the name
    // just stays blank.
    if (!employeeNo.isEmpty()) {
        QSqlQuery e = c.exec(QStringLiteral("SELECT EmployeeCode, EmployeeName FROM JBEmployee WHERE EmployeeNo = :no"),
                             {{QStringLiteral("no"), employeeNo}});
        if (e.next()) {
            sale.people.employeeCode = e.value(0).toString();
            sale.people.employeeName = e.value(1).toString();
        }
    }
    if (!sale.header.cardCode.isEmpty()) {
        // The balance is what the card holds at this moment, which on a later reprint can differ
        // from the balance after the sale.
        QSqlQuery k = c.exec(QStringLiteral("SELECT HolderNAme, Amount FROM QTCards WHERE CardsCode = :code"),
                             {{QStringLiteral("code"), sale.header.cardCode}});
        if (k.next()) {
            sale.people.cardHolder = k.value(0).toString();
            sale.people.cardBalance = receiptAmount(k.value(1));
        }
    }
    // Ordered by SerialNo, because without it the database could return the lines in another order
    // than they were sold.
    QSqlQuery d = c.exec(QStringLiteral("SELECT GoodsCode, BarCode, GoodsNAme, Quantity, Price, Discount, Amount "
                                        "FROM QTSaleOrderDetail WHERE OrderNo = :no ORDER BY SerialNo"),
                         {{QStringLiteral("no"), orderNo}});
    while (d.next()) {
        ReceiptLine l;
        l.goodsCode = d.value(0).toString();
        l.barCode = d.value(1).toString();
        l.goodsName = d.value(2).toString();
        l.quantity = receiptAmount(d.value(3));
        l.price = receiptAmount(d.value(4));
        // A missing discount means full price, which is 100 here; composeTextReceipt leaves the
        // discount column blank for exactly that value.
        l.discount = d.value(5).isNull() ? Decimal(100) : receiptAmount(d.value(5));
        l.amount = receiptAmount(d.value(6));
        sale.lines << l;
    }
    return sale;
}

ReceiptOptions readReceiptOptions(const QString &iniFile)
{
    auto opt = [&iniFile](const char *key) { return QTReadIniString(iniFile, ini::Options, QString::fromLatin1(key)); };
    // Only the text "1" switches an option on, so a missing key, which reads as empty text, leaves
    // it off.
    auto on = [&opt](const char *key) { return opt(key) == QLatin1String("1"); };
    ReceiptOptions o;
    o.header = opt("Header");
    o.headerExplain = opt("HeaderExplain");
    o.footer = opt("Footer");
    o.footerExplain = opt("FooterExplain");
    o.printContent = opt("PrintContent");
    o.printDiscount = on("PrintDiscount");
    o.printCardNo = on("PrintCardNo");
    o.printOrderNo = on("PrintOrderNo");
    o.printDisAmount = on("PrintDisAmount");
    o.printPOSEmployee = on("PrintPOSEmployee");
    return o;
}

// ---------------------------------------------------------------------------

int displayWidth(QStringView text)
{
    // Counts printer cells, not characters: "单价:" is 2 + 2 + 1 = 5. Going through UCS-4 makes a
    // surrogate pair count as one character.
    int cells = 0;
    for (char32_t c : text.toUcs4())
        cells += isWideCodePoint(c) ? 2 : 1;
    return cells;
}

// Cuts or pads to exactly the given number of cells, so the columns after it stay in line. A wide
// character that would only half fit is dropped and replaced by a space: "商品" in 3 cells gives "商"
// and one space.
QString fitToWidth(const QString &text, int cells)
{
    QString out;
    int used = 0;
    const QList<uint> codes = text.toUcs4();
    for (uint c : codes) {
        const int w = isWideCodePoint(c) ? 2 : 1;
        // Stops at the first character that does not fit instead of trying narrower ones after it,
        // so the result is a true beginning of the text.
        if (used + w > cells)
            break;
        const char32_t cp = c;
        out += QString::fromUcs4(&cp, 1);
        used += w;
    }
    return out + spaces(cells - used);
}

// Right-aligns without cutting. A number wider than its column is printed whole and makes the line
// longer, since a shortened amount would be wrong.
QString padLeftToWidth(const QString &text, int cells)
{
    return spaces(cells - displayWidth(text)) + text;
}

QString padRightToWidth(const QString &text, int cells)
{
    return text + spaces(cells - displayWidth(text));
}

int receiptLineWidth(const QString &paperType)
{
    // Any paper type other than "0", including an empty setting, counts as the 30-cell roll.
    return paperType == QLatin1String("0") ? 40 : 30;
}

QStringList composeTextReceipt(int width, const ReceiptOptions &o, const ReceiptSale &sale)
{
    const ReceiptHeader &h = sale.header;
    const ReceiptPeople &p = sale.people;
    const int discountWidth = o.printDiscount ? 4 : 0;
    // The first column gets what the fixed ones leave: 4 cells for quantity, 6 for price and 7 for
    // amount make 17, plus 4 when discounts are printed. On 40 cells that leaves 23 or 19, on 30
    // cells 13 or 9. Changing a column width in the loop below means changing this sum too.
    const int first = width - 17 - discountWidth;

    QStringList lines;
    lines << centred(o.header, width);
    if (!o.headerExplain.trimmed().isEmpty())
        lines << centred(o.headerExplain, width);
    QString cashier = tr("收银员:") + p.cashierName;
    if (o.printOrderNo)
        cashier += tr("  单号:") + h.orderNo;
    lines << cashier;
    lines << tr("日  期:") + h.orderDate.toString(QStringLiteral("yyyy-MM-dd")) + tr(" 时间:")
                 + h.orderDate.toString(QStringLiteral("HH:mm:ss"));
    if (o.printPOSEmployee)
        lines << tr("导购员:") + p.employeeName;
    // Needs both the option and a card on the sale, so cash sales carry no empty card line.
    if (o.printCardNo && !h.cardCode.isEmpty())
        lines << tr("持卡人:") + p.cardHolder + tr(" 卡号:") + h.cardCode;
    const QString rule(width, QLatin1Char('-'));
    lines << rule;

    // The setting stores the choice as this Chinese text, so it is compared untranslated whatever
    // language the till runs in. Anything else, including no setting, prints goods names.
    enum { ByCode, ByBarCode, ByName } column = ByName;
    if (o.printContent == QStringLiteral("代码+数量+单价+金额"))
        column = ByCode;
    else if (o.printContent == QStringLiteral("条码+数量+单价+金额"))
        column = ByBarCode;
    const QString heading = column == ByBarCode ? tr("商品条码") : tr("商品名称");
    lines << heading + spaces(first - displayWidth(heading)) + tr("数量") + spaces(2) + tr("单价") + spaces(1)
                 + (o.printDiscount ? tr("折扣") + spaces(2) : QString()) + tr("金额");

    Decimal saved;
    for (const ReceiptLine &l : sale.lines) {
        const QString &value = column == ByCode ? l.goodsCode : column == ByBarCode ? l.barCode : l.goodsName;
        // Only the first column is cut to size; quantity is left-aligned, price and amount are
        // right-aligned.
        QString line = fitToWidth(value.trimmed(), first) + padRightToWidth(amountText(l.quantity), 4)
                       + padLeftToWidth(amountText(l.price), 6);
        // A full-price line gets 4 blanks instead of 100, which keeps the amount column in place.
        if (o.printDiscount)
            line += l.discount == Decimal(100) ? spaces(4) : padLeftToWidth(amountText(l.discount), 4);
        line += padLeftToWidth(amountText(l.amount), 7);
        lines << line;
        // The saving is list value minus charged amount: 2 pieces at 50 charged 90 add 10. It is
        // summed even when the option to print it is off.
        saved = saved + (l.price * l.quantity - l.amount);
    }
    lines << rule;

    QString due = tr("应收额：") + amountText(h.realAmount);
    if (o.printDisAmount)
        due += tr("  优惠额：") + amountText(saved);
    lines << due;
    // What the customer handed over is not stored but worked out: 87 due and 13 change print as
    // 100 paid.
    lines << tr("客付额：") + amountText(h.realAmount + h.backAmount) + tr("  找零额：") + amountText(h.backAmount);
    // The split into cash and card is printed only when a card was used; otherwise the line above
    // says it all.
    if (!h.cardCode.isEmpty())
        lines << tr("现金额：") + amountText(h.cashAmount) + tr("  卡付额：") + amountText(h.cardAmount);
    // Unlike the explanation under the title, both foot texts are added even when empty, so they
    // take up two lines either way.
    lines << o.footer << o.footerExplain;
    lines << QString() << QString();
    return lines;
}

// Ends the last line with a line break as well, so the empty lines at the end of a receipt really
// feed paper.
QByteArray textReceiptBytes(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return toPrinterBytes(text);
}

void WriteTextReceipt(const DeviceSettings &devices, const QString &port, int width, const ReceiptOptions &options,
                      const ReceiptSale &sale)
{
    const QByteArray bytes = textReceiptBytes(composeTextReceipt(width, options, sale));
    // A port written as "USB|" and a printer name goes to that printer as raw bytes, and mid(4)
    // drops the mark: "USB|Front" prints on "Front". Other values are opened as a port with the
    // settings from the same file.
    if (port.startsWith(QLatin1String("USB|"), Qt::CaseInsensitive))
        SendRawToPrinter(devices, port.mid(4), bytes, tr("小票"));
    else
        writeToPort(devices.iniFile, port, bytes);
}

void PrintTextReceipt(const DeviceSettings &devices, const ReceiptOptions &options, const ReceiptSale &sale)
{
    // A missing port gives a hint and a normal return, not an error, so
    // printReceiptOfferingReprint does not ask for another try.
    if (devices.printPort.isEmpty()) {
        QTShowHintMsg(tr("未设置票据打印机连接端口！"));
        return;
    }
    WriteTextReceipt(devices, devices.printPort, receiptLineWidth(devices.paperType), options, sale);
}

// ---------------------------------------------------------------------------

QString receiptTemplateFileName(ReceiptTemplateKind kind, bool english)
{
    // A new template kind needs a case here and a place in the list of ensureReceiptTemplates, or
    // its file is not created. The empty name after the switch is reached only by a value outside
    // the cases.
    switch (kind) {
    case ReceiptTemplateKind::Sale:
        return english ? QStringLiteral("QTPrintE.frf") : QStringLiteral("QTPrint.frf");
    case ReceiptTemplateKind::Reprint:
        return english ? QStringLiteral("QTfrontE.frf") : QStringLiteral("QTfront.frf");
    case ReceiptTemplateKind::Layby:
        return english ? QStringLiteral("QTLaybyE.frf") : QStringLiteral("QTLayby.frf");
    case ReceiptTemplateKind::SaleList:
        return english ? QStringLiteral("QTSalePrintE.frf") : QStringLiteral("QTSalePrint.frf");
    }
    return {};
}

QString receiptTemplatePath(ReceiptTemplateKind kind)
{
    // The edition picks the file here and must also pick the variable names in
    // prepareReceiptReport, because the two languages name the variables differently.
    return QDir(sysFileDir()).filePath(receiptTemplateFileName(kind, englishEdition()));
}

// The order must match the values fillReceiptLines puts into a row. Templates refer to the names
// as [Detail.GoodsName] and so on, so renaming one breaks template files already stored.
QStringList receiptLineFields()
{
    return {QStringLiteral("GoodsCode"), QStringLiteral("BarCode"),  QStringLiteral("GoodsName"),
            QStringLiteral("Quantity"),  QStringLiteral("Price"),    QStringLiteral("Discount"),
            QStringLiteral("Amount")};
}

void fillReceiptLines(ListReportDataSource &source, const ReceiptSale &sale)
{
    source.setFields(receiptLineFields());
    // Drops rows from an earlier sale, so a source can be filled again.
    source.clear();
    for (const ReceiptLine &l : sale.lines)
        source.addRow({l.goodsCode, l.barCode, l.goodsName, l.quantity.toVariant(), l.price.toVariant(),
                       l.discount.toVariant(), l.amount.toVariant()});
}

// Pairs names and values by position in three parallel arrays of 12. defaultReceiptTemplate picks
// entries by index, such as 5 for the shop name, 8 for the cashier and 11 for the card balance, so
// add new ones at the end and raise the loop's limit with them.
QList<QPair<QString, QVariant>> receiptVariables(const ReceiptOptions &o, const ReceiptPeople &p, bool english)
{
    static const char *const chinese[] = {"报表标题",   "附属说明",   "报表脚注",   "脚注说明",
                                          "店编号",     "店名称",     "仓库名称",   "收银员编号",
                                          "收银员名称", "导购员编号", "导购员名称", "储值卡余额"};
    static const char *const englishNames[] = {"Tab title 1", "Tab title 2",  "Tab footnote 1", "Tab footnote 2",
                                               "Shop Code",   "Shop Name",    "Warehouse name", "Cashier code",
                                               "Cashier name", "Guide code",  "Guide name",     "Card Amount"};
    const QVariant values[] = {o.header,         o.headerExplain,  o.footer,         o.footerExplain,
                               p.shopCode,       p.shopName,       p.storeName,      p.cashierCode,
                               p.cashierName,    p.employeeCode,   p.employeeName,   p.cardBalance.toString()};
    QList<QPair<QString, QVariant>> out;
    for (int i = 0; i < 12; ++i)
        out << qMakePair(QString::fromUtf8(english ? englishNames[i] : chinese[i]), values[i]);
    return out;
}

ReportTemplate defaultReceiptTemplate(ReceiptTemplateKind kind, bool english)
{
    // The English templates (QTPrintE.frf...) are English whichever edition
    // writes them; their variables carry the English edition's names.
    const auto say = [english](const char *chinese, const char *inEnglish) {
        // Chinese texts go through the translation, while the English ones are used as they are.
        return english ? QString::fromLatin1(inEnglish) : tr(chinese);
    };
    // A 75 mm roll: title, the people, the lines, the texts at the foot.
    ReportTemplate t;
    t.title = kind == ReceiptTemplateKind::SaleList ? say("销售明细", "Sales Details") : say("销售小票", "Sales Receipt");
    t.page.setPaper(PaperSize::Custom);
    t.page.widthMm = 75;
    t.page.heightMm = 200;
    t.page.leftMm = t.page.rightMm = 3;
    t.page.topMm = t.page.bottomMm = 3;
    const double w = t.page.printableWidthMm();
    // Only the names matter here, so empty options and people are enough; the values are set when
    // a receipt is prepared.
    const QList<QPair<QString, QVariant>> vars = receiptVariables({}, {}, english);
    for (const auto &v : vars)
        t.variables << v.first;
    // Wraps a variable's name in brackets, the form in which a template refers to it.
    const auto var = [&vars](int i) { return QLatin1Char('[') + vars.at(i).first + QLatin1Char(']'); };
    // Shared by the text helper across the bands, so the objects are numbered on as Text1, Text2
    // and so on, without repeating a name.
    int objects = 0;
    auto text = [&objects](ReportBand &band, QRectF geometry, const QString &content, HAlign align = HAlign::Left,
                           double size = 8) {
        ReportObject o;
        o.name = QStringLiteral("Text%1").arg(++objects);
        o.geometry = geometry;
        o.text = content;
        o.fontSize = size;
        o.hAlign = align;
        band.objects << o;
    };
    ReportBand title;
    title.type = BandType::ReportTitle;
    title.name = QStringLiteral("ReportTitle1");
    // Must hold the lowest text in the band, which starts at 18 mm and is 4 mm high. The summary
    // band follows the same sum with 13 + 4 = 17.
    title.heightMm = 22;
    text(title, QRectF(0, 0, w, 6), var(0), HAlign::Center, 11);
    text(title, QRectF(0, 6, w, 4), var(1), HAlign::Center);
    text(title, QRectF(0, 10, w, 4), say("店名称：", "Shop: ") + var(5));
    text(title, QRectF(0, 14, w / 2, 4), say("收银员：", "Cashier: ") + var(8));
    text(title, QRectF(w / 2, 14, w / 2, 4), say("导购员：", "Guide: ") + var(10));
    text(title, QRectF(0, 18, w, 4), say("日期：", "Date: ") + QStringLiteral("[DATE] [TIME]"));
    ReportBand header;
    header.type = BandType::ColumnHeader;
    header.name = QStringLiteral("ColumnHeader1");
    header.heightMm = 5;
    ReportBand data;
    data.type = BandType::MasterData;
    data.name = QStringLiteral("MasterData1");
    // Must be the name under which prepareReceiptReport registers the lines; the field references
    // below use it as well.
    data.dataSource = QStringLiteral("Detail");
    data.heightMm = 4.5;
    // Name, quantity, price, amount: a caption above each line's field.
    const struct
    {
        // The captions are only marked for translation here and are translated when say is called.
        // The shares add up to 1.00, so the four columns fill the printable width: with 3 mm
        // margins on 75 mm paper, 0.46 of 69 mm gives the name about 31.7 mm.
        const char *caption;
        const char *english;
        const char *field;
        double share;
        HAlign align;
    } columns[] = {{QT_TRANSLATE_NOOP("Receipts", "商品名称"), "Goods Name", "GoodsName", 0.46, HAlign::Left},
                   {QT_TRANSLATE_NOOP("Receipts", "数量"), "Quantity", "Quantity", 0.14, HAlign::Right},
                   {QT_TRANSLATE_NOOP("Receipts", "单价"), "Price", "Price", 0.18, HAlign::Right},
                   {QT_TRANSLATE_NOOP("Receipts", "金额"), "Amount", "Amount", 0.22, HAlign::Right}};
    double x = 0;
    for (const auto &c : columns) {
        const double cw = w * c.share;
        text(header, QRectF(x, 0, cw, 5), say(c.caption, c.english), c.align);
        text(data, QRectF(x, 0, cw, 4.5), QStringLiteral("[Detail.%1]").arg(QLatin1String(c.field)), c.align);
        // Header caption and data field share x and width, which keeps each caption above its
        // column.
        x += cw;
    }
    ReportBand summary;
    summary.type = BandType::ReportSummary;
    summary.name = QStringLiteral("ReportSummary1");
    summary.heightMm = 17;
    // The total is summed by the report from the printed lines and not taken from the order's
    // header.
    text(summary, QRectF(0, 1, w, 4), say("合计：", "Total: ") + QStringLiteral("[SUM([Detail.Amount])]"),
         HAlign::Right);
    text(summary, QRectF(0, 5, w, 4), say("储值卡余额：", "Card Balance: ") + var(11));
    text(summary, QRectF(0, 9, w, 4), var(2));
    text(summary, QRectF(0, 13, w, 4), var(3));
    t.bands << title << header << data << summary;
    return t;
}

void ensureReceiptTemplates(const QString &dir)
{
    QDir().mkpath(dir);
    for (ReceiptTemplateKind kind : {ReceiptTemplateKind::Sale, ReceiptTemplateKind::Reprint,
                                     ReceiptTemplateKind::Layby, ReceiptTemplateKind::SaleList}) {
        for (bool english : {false, true}) {
            const QString file = QDir(dir).filePath(receiptTemplateFileName(kind, english));
            // A file already there is left alone, so templates changed by the shop survive. It
            // also means that a change to defaultReceiptTemplate reaches a till only where the
            // file is absent.
            if (QFileInfo::exists(file))
                continue;
            QString error;
            if (!saveReportFile(file, defaultReceiptTemplate(kind, english), &error))
                raiseTillError(tr("不能写入打印模板：") + file, error);
        }
    }
}

std::shared_ptr<PreparedReport> prepareReceiptReport(const QString &templateFile, const ReceiptOptions &options,
                                                     const ReceiptSale &sale, bool english)
{
    ReportTemplate t;
    QString error;
    if (!loadReportFile(templateFile, &t, &error))
        raiseTillError(tr("不能读取打印模板：") + templateFile, error, ErrorKind::Report);
    // The engine gets only a pointer to the lines, so they are declared before it and live until
    // the report has been prepared.
    ListReportDataSource lines;
    fillReceiptLines(lines, sale);
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSource(QStringLiteral("Detail"), &lines);
    for (const auto &v : receiptVariables(options, sale.people, english))
        engine.setVariable(v.first, v.second);
    // The sale's own time is used, so a reprint does not carry the moment of printing. Without a
    // valid date the engine keeps its own.
    if (sale.header.orderDate.isValid())
        engine.setPrintDateTime(sale.header.orderDate);
    std::shared_ptr<PreparedReport> prepared = engine.prepare(&error);
    if (!prepared)
        raiseTillError(tr("打印模板不能排版：") + templateFile, error, ErrorKind::Report);
    return prepared;
}

// Replaces the printer with a receiver for prepared reports; setting an empty sink brings the
// printer back.
void setReceiptReportSink(ReceiptReportSink sink)
{
    reportSink() = std::move(sink);
}

void PrintReceiptTemplate(const ReceiptOptions &options, const ReceiptSale &sale)
{
    printReceiptTemplateOf(ReceiptTemplateKind::Sale, options, sale);
}

void printReceiptTemplateOf(ReceiptTemplateKind kind, const ReceiptOptions &options, const ReceiptSale &sale)
{
    // One edition decides both the file and the variable names, as they have to match.
    const std::shared_ptr<PreparedReport> report =
        prepareReceiptReport(receiptTemplatePath(kind), options, sale, englishEdition());
    // Checked before a QPrinter is created, so with a sink in place no printer is needed.
    if (reportSink()) {
        reportSink()(*report);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    QString error;
    if (!printReport(*report, &printer, &error))
        raiseTillError(tr("打印失败！"), error);
}

void PrintSaleReceipt(const DeviceSettings &devices, const ReceiptOptions &options, const ReceiptSale &sale)
{
    // A till set up without a printer skips the receipt silently, which counts as success for the
    // caller.
    if (!devices.havePrinter)
        return;
    if (devices.printModel == QLatin1String("0"))
        PrintTextReceipt(devices, options, sale);
    else if (devices.printModel == QLatin1String("1"))
        PrintReceiptTemplate(options, sale);
    else
        QTShowHintMsg(tr("未知打印方式，不能打印！"));
}

// Reads the settings anew for each receipt, so a changed port or option works from the next print
// on, also when a failed one is repeated.
void PrintSaleReceipt(const ReceiptSale &sale)
{
    const QString ini = till().strQTIniFile;
    PrintSaleReceipt(readDeviceSettings(ini), readReceiptOptions(ini), sale);
}

// Repeats until a print ends without an error or the cashier declines; each try prints the receipt
// from its beginning. True means no error was raised, false that the cashier gave up, and the
// printing error itself does not reach the caller.
bool printReceiptOfferingReprint(const ReceiptSale &sale)
{
    for (;;) {
        try {
            PrintSaleReceipt(sale);
            return true;
        } catch (const std::exception &e) {
            if (!prompts().ask(tr("小票打印失败：") + errorText(e) + QLatin1Char('\n') + tr("是否重新打印？"),
                               tr("提示")))
                return false;
        }
    }
}

} // namespace tolvex::pos
