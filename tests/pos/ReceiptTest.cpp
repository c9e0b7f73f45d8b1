/*
 * Checks the receipt from sale data to output along two routes: text lines measured in display
 * cells, and reports prepared from template files. Composed text is compared with golden files,
 * and printed text is read back as bytes from a pseudo terminal standing in for the printer port.
 * Printer settings go through the ini file, which has to be written before PrintSaleReceipt is
 * called; prepared reports are caught by a sink. The last test runs the other way and builds a
 * sale from database rows.
 */
#include "tests/pos/TillFixture.h"
#include "tests/pos/TillPseudoTerminal.h"

#include "pos/CustomerDevices.h"
#include "pos/QTIniRoutines.h"
#include "pos/Receipts.h"
#include "pos/TillError.h"
#include "pos/ui/ReceiptDesigner.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesigner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tolvex::pos::test {

using namespace tolvex::test;

namespace {

// Parsing text keeps the value exact: 69.1 never passes through a binary double.
Decimal receiptNumber(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// The amount is taken as given and not calculated, so callers must keep the figures consistent: 1
// at 2.5 with discount 90 is 2.25.
ReceiptLine receiptLineOf(const QString &code, const QString &bar, const QString &name, const char *qty,
                          const char *price, const char *discount, const char *amount)
{
    ReceiptLine l;
    l.goodsCode = code;
    l.barCode = bar;
    l.goodsName = name;
    l.quantity = receiptNumber(qty);
    l.price = receiptNumber(price);
    l.discount = receiptNumber(discount);
    l.amount = receiptNumber(amount);
    return l;
}

// A sale of three lines: plain ASCII, a Chinese name wider than the column,
// a discounted line with mixed characters.
ReceiptSale receiptSample(bool withCard)
{
    ReceiptSale s;
    s.header.orderNo = QStringLiteral("XSSH01AB1220240501000017");
    s.header.orderDate = QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7));
    // The three lines add up to this amount: 7 + 59.85 + 2.25 = 69.1. With 30.9 back, the customer
    // paid 100.
    s.header.realAmount = receiptNumber("69.1");
    s.header.backAmount = receiptNumber("30.9");
    s.lines << receiptLineOf(QStringLiteral("A01"), QStringLiteral("6901234567892"), QStringLiteral("ABC"), "2", "3.5",
                             "100", "7")
            << receiptLineOf(QStringLiteral("R5"), QStringLiteral("6920000000005"),
                             QStringLiteral("特级东北大米五公斤装优惠"), "1.5", "39.9", "100", "59.85")
            << receiptLineOf(QStringLiteral("C330"), QStringLiteral("6954767410173"), QStringLiteral("可口可乐330ml"),
                             "1", "2.5", "90", "2.25");
    s.people.cashierCode = QStringLiteral("001");
    s.people.cashierName = QStringLiteral("张三");
    s.people.employeeName = QStringLiteral("王五");
    // With a card the payment is split, 50 in cash and 19.1 from the card, again 69.1. Without
    // one, both tenders stay unset.
    if (withCard) {
        s.header.cardCode = QStringLiteral("C0001");
        s.header.cashAmount = receiptNumber("50");
        s.header.cardAmount = receiptNumber("19.1");
        s.people.cardHolder = QStringLiteral("李四");
    }
    return s;
}

// The golden files show one receipt line per text line, ended by "|" so
// that trailing spaces stay visible.
QStringList receiptGolden(const char *name)
{
    QFile f(QStringLiteral(TOLVEX_POS_GOLDEN_DIR "/") + QString::fromLatin1(name));
    // An unreadable file becomes a single line naming its path, so the comparison fails and shows
    // which file was wanted.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + f.fileName()};
    QStringList lines;
    // Only the piece after the last line break is really empty. A blank receipt line still holds
    // its closing bar and is kept.
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << (l.endsWith(QLatin1Char('|')) ? l.chopped(1) : l);
    return lines;
}

// Collects the texts page by page without their positions, so the tests can ask whether something
// was printed but not where.
QStringList prepareReportTexts(const PreparedReport &r)
{
    QStringList texts;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const PreparedReport::Item &i : r.pageItems(p))
            if (!i.text.isEmpty())
                texts << i.text;
    return texts;
}

class Receipts : public TillTest
{
protected:
    // Writes the settings that the next PrintSaleReceipt works from. Model "0" prints text, "1"
    // uses a template, and "2" serves below as an unknown mode. Paper "0" means 40 cells and "1"
    // means 30.
    void setPrinter(const QString &port, const char *model = "0", const char *paper = "0")
    {
        QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")},
                                     {ini::HardWareSet, QStringLiteral("PrintPort"), port},
                                     {ini::HardWareSet, QStringLiteral("PrintModel"), QString::fromLatin1(model)},
                                     {ini::HardWareSet, QStringLiteral("PaperType"), QString::fromLatin1(paper)}});
    }
};

} // namespace

// The receipt layouts, cell by cell: 40 cells with the name column, and 30
// cells with the bar-code and discount columns and a card.
TEST(TextReceipt, GoldenLayouts)
{
    ReceiptOptions wide;
    wide.header = QStringLiteral("天天超市");
    wide.footer = QStringLiteral("谢谢惠顾");
    // The first word chooses the goods column: the name here, the bar code and the goods code in
    // the two layouts below.
    wide.printContent = QStringLiteral("品名+数量+单价+金额");
    wide.printOrderNo = true;
    wide.printDisAmount = true;
    wide.printCardNo = true; // no card on this sale: no holder line
    EXPECT_EQ(composeTextReceipt(40, wide, receiptSample(false)), receiptGolden("receipt-40-names.txt"));

    ReceiptOptions narrow;
    narrow.headerExplain = QStringLiteral("欢迎光临");
    narrow.footerExplain = QStringLiteral("请保留小票");
    narrow.printContent = QStringLiteral("条码+数量+单价+金额");
    narrow.printDiscount = true;
    narrow.printCardNo = true;
    narrow.printPOSEmployee = true;
    EXPECT_EQ(composeTextReceipt(30, narrow, receiptSample(true)), receiptGolden("receipt-30-barcodes-card.txt"));

    // Uses the goods code column together with the discount at 40 cells, a combination the two
    // layouts above do not cover.
    ReceiptOptions codes;
    codes.printContent = QStringLiteral("代码+数量+单价+金额");
    codes.printDiscount = true;
    EXPECT_EQ(composeTextReceipt(40, codes, receiptSample(false)), receiptGolden("receipt-40-codes-discount.txt"));
}

TEST(TextReceipt, ColumnsAndWidthsByDisplayCells)
{
    ReceiptOptions o;
    o.printContent = QStringLiteral("品名+数量+单价+金额");
    ReceiptSale s;
    s.lines << receiptLineOf({}, {}, QStringLiteral("ABC"), "2", "3.5", "100", "7");
    const QStringList lines = composeTextReceipt(40, o, s);
    // The empty title is 20 spaces; the heading and the line of the example.
    EXPECT_EQ(lines[0], QString(20, QLatin1Char(' ')));
    // The goods column takes 23 cells: four Chinese characters fill 8 and 15 spaces follow. In the
    // line below, "ABC" fills 3 and 20 spaces follow.
    EXPECT_EQ(lines[4], QStringLiteral("商品名称") + QString(15, QLatin1Char(' ')) + QStringLiteral("数量  单价 金额"));
    // The columns of 23, 4, 6 and 7 cells make 40. The quantity stands at the left of its column,
    // price and amount at the right.
    EXPECT_EQ(lines[5], QStringLiteral("ABC") + QString(20, QLatin1Char(' ')) + QStringLiteral("2   ")
                            + QStringLiteral("   3.5") + QStringLiteral("      7"));
    // Length equals display width only because this line is pure ASCII; a Chinese name would make
    // the string shorter than 40.
    EXPECT_EQ(lines[5].size(), 40);
    // 100 due and no change: the customer paid 100 whatever the tenders.
    s.header.realAmount = 100;
    // The amount paid is the amount due plus the change, here 100 + 0, since this sale has no
    // tenders set at all.
    EXPECT_TRUE(composeTextReceipt(40, o, s).contains(QStringLiteral("客付额：100  找零额：0")));

    // Chinese and full-width characters take two cells and are never split. Fitting "大米" into 3
    // cells keeps the first character, and a space fills the cell that is too small for the
    // second. Short text is padded to the full width.
    const struct
    {
        const char *text;
        int cells;
        const char *fitted;
    } fits[] = {{"ABC", 5, "ABC  "}, {"大米", 4, "大米"}, {"大米", 3, "大 "}, {"a大米", 4, "a大 "},
                {"", 2, "  "},       {"１２", 3, "１ "}};
    for (const auto &f : fits) {
        EXPECT_EQ(fitToWidth(QString::fromUtf8(f.text), f.cells), QString::fromUtf8(f.fitted)) << f.text;
        // Measures the expected text, and through the equality above also the fitted one: the
        // result fills exactly the cells asked for.
        EXPECT_EQ(displayWidth(QString::fromUtf8(f.fitted)), f.cells) << f.text;
    }
    EXPECT_EQ(receiptLineWidth(QStringLiteral("0")), 40);
    EXPECT_EQ(receiptLineWidth(QStringLiteral("1")), 30);
    // A missing setting counts as the narrow paper.
    EXPECT_EQ(receiptLineWidth(QString()), 30);
}

// The bytes reaching the printer: GB18030, CR LF after every line, two
// empty lines at the end.
TEST_F(Receipts, TextReceiptReachesThePortInTheChineseCodePage)
{
    if (onPostgres())
        GTEST_SKIP() << "the printed text does not depend on the server";
    TillPseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    setPrinter(QStringLiteral("Com2"), "0", "1");
    // PortDevices maps a port name to the device really opened. The setting says Com2 and the
    // entry COM2, so the bytes arriving also show that letter case does not matter.
    QTWriteIniValues(iniFile(), {{QStringLiteral("PortDevices"), QStringLiteral("COM2"), pty.path()},
                                 {ini::Options, QStringLiteral("Header"), QStringLiteral("天天超市")},
                                 {ini::Options, QStringLiteral("PrintDiscount"), QStringLiteral("1")}});
    const ReceiptSale sale = receiptSample(false);
    PrintSaleReceipt(sale);
    const QByteArray bytes = pty.readAll();
    // The first CR LF ends the last printed line; the other two are the empty lines.
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n\r\n"));
    QStringDecoder gb("GB18030");
    const QString text = gb(bytes);
    // The options are read back from the ini file, so the expected text is composed with the same
    // header and discount setting as the printed one.
    ReceiptOptions o = readReceiptOptions(iniFile());
    EXPECT_TRUE(o.printDiscount);
    // The empty lines at the end belong to the composed list. Joining puts CR LF between the
    // lines, and the one added here ends the last. The width of 30 follows from paper "1".
    EXPECT_EQ(text, composeTextReceipt(30, o, sale).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Looks at the raw bytes: 天 is CC EC in this code page, so the word is those two bytes twice.
    EXPECT_TRUE(bytes.contains(QByteArray("\xCC\xEC\xCC\xEC"))); // 天天 in the Chinese code page
}

// The print step: no printer, an unknown mode, a missing port; a port that
// fails is reported with the offer to print again.
TEST_F(Receipts, PrintStepRefusalsAndTheOfferToReprint)
{
    if (onPostgres())
        GTEST_SKIP() << "the printed text does not depend on the server";
    const ReceiptSale sale = receiptSample(false);
    // The mode is unknown here as well, yet no message comes: whether there is a printer is
    // decided before the mode is looked at.
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("N")},
                                 {ini::HardWareSet, QStringLiteral("PrintModel"), QStringLiteral("2")}});
    PrintSaleReceipt(sale);
    EXPECT_TRUE(shown->shown.isEmpty());
    setPrinter(QStringLiteral("Com4"), "2");
    PrintSaleReceipt(sale);
    setPrinter(QString(), "0");
    PrintSaleReceipt(sale);
    // Wrong settings give one message each and an ordinary return. The exact list also shows that
    // the first call, without a printer, added none.
    EXPECT_EQ(shown->texts(), QStringList({QStringLiteral("未知打印方式，不能打印！"),
                                           QStringLiteral("未设置票据打印机连接端口！")}));

    setPrinter(QStringLiteral("LPT2"));
    // The device path leads into a folder the test does not create, so the port cannot be opened.
    QTWriteIniValues(iniFile(), {{QStringLiteral("PortDevices"), QStringLiteral("LPT2"),
                                  home->filePath(QStringLiteral("gone/lp1"))}});
    // Unlike wrong settings, a failing port throws, which leaves it to the caller to ask about
    // printing again.
    EXPECT_THROW(PrintSaleReceipt(sale), Error);
    // The cashier agrees once and then declines: the first try fails, the repeat fails too, and
    // the second question ends it. That makes two questions and the result false.
    shown->answers = {true, false};
    EXPECT_FALSE(printReceiptOfferingReprint(sale));
    ASSERT_EQ(shown->asked.size(), 2);
    EXPECT_TRUE(shown->asked[0].contains(QStringLiteral("是否重新打印？")));
    // The second try after the cashier fixed the printer goes through.
    TillPseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    // The same port name now leads to a working device. The entry is read again for the next
    // print, so the repair takes effect at once.
    QTWriteIniValues(iniFile(), {{QStringLiteral("PortDevices"), QStringLiteral("LPT2"), pty.path()}});
    EXPECT_TRUE(printReceiptOfferingReprint(sale));
    EXPECT_FALSE(pty.readAll().isEmpty());
}

// Template receipts: the shipped templates are written once, the lines are
// the data, and the twelve variables are values, printed as they are even
// when they look like expressions or hold quotes.
TEST_F(Receipts, TemplateReceiptTakesVariablesAsValues)
{
    if (onPostgres())
        GTEST_SKIP() << "the printed text does not depend on the server";
    // The templates lie in the folder of the ini file, where PrintSaleReceipt looks for them.
    const QString sysFile = QFileInfo(iniFile()).absolutePath();
    ensureReceiptTemplates(sysFile);
    for (const char *f : {"QTPrint.frf", "QTPrintE.frf", "QTfront.frf", "QTfrontE.frf", "QTLayby.frf", "QTLaybyE.frf",
                          "QTSalePrint.frf", "QTSalePrintE.frf"})
        EXPECT_TRUE(QFileInfo::exists(QDir(sysFile).filePath(QString::fromLatin1(f)))) << f;

    setPrinter(QStringLiteral("Com1"), "1");
    // The header holds a quote and a name in the bracket form that templates use for variables;
    // the footer would end a quoted string and start a sum. Pasted into an expression, either
    // would come out changed or fail.
    QTWriteIniValues(iniFile(), {{ini::Options, QStringLiteral("Header"), QStringLiteral("O'Neil's [收银员名称]")},
                                 {ini::Options, QStringLiteral("Footer"), QStringLiteral("' + 1 + '")}});
    ReceiptSale sale = receiptSample(true);
    sale.people.cardBalance = receiptNumber("80.5");
    QStringList printed;
    // The sink captures a local list by reference, so it has to be taken out again as soon as the
    // receipt has been prepared.
    setReceiptReportSink([&printed](const PreparedReport &r) { printed = prepareReportTexts(r); });
    PrintSaleReceipt(sale);
    setReceiptReportSink({});
    // The bracketed name must come out as typed, not replaced by the cashier's name.
    EXPECT_TRUE(printed.contains(QStringLiteral("O'Neil's [收银员名称]"))) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("' + 1 + '")));
    EXPECT_TRUE(printed.contains(QStringLiteral("特级东北大米五公斤装优惠")));
    EXPECT_TRUE(printed.contains(QStringLiteral("储值卡余额：80.5")));
    EXPECT_TRUE(printed.contains(QStringLiteral("收银员：张三")));

    // The English edition's names carry the same values in the same order.
    ReceiptOptions o;
    o.header = QStringLiteral("H");
    const auto zh = receiptVariables(o, sale.people, false);
    const auto en = receiptVariables(o, sale.people, true);
    ASSERT_EQ(zh.size(), 12);
    ASSERT_EQ(en.size(), 12);
    EXPECT_EQ(en[0].first, QStringLiteral("Tab title 1"));
    EXPECT_EQ(en[11].first, QStringLiteral("Card Amount"));
    EXPECT_EQ(zh[11].first, QStringLiteral("储值卡余额"));
    // The two lists are matched by position, so the order of the variables is part of what
    // templates in both languages rely on.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(zh[i].second, en[i].second) << i;
    EXPECT_EQ(zh[11].second.toString(), QStringLiteral("80.5"));

    // The English templates, written by either edition, are English and
    // print the English edition's variables.
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    // Bracketed parts are variables or expressions, not printed wording. They are removed before
    // the search for Chinese characters, so that only fixed text is judged.
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]"));
    for (const char *f : {"QTPrintE.frf", "QTfrontE.frf", "QTSalePrintE.frf", "QTLaybyE.frf"}) {
        SCOPED_TRACE(f);
        const QString file = QDir(sysFile).filePath(QString::fromLatin1(f));
        ReportTemplate t;
        QString error;
        ASSERT_TRUE(loadReportFile(file, &t, &error)) << error.toStdString();
        EXPECT_FALSE(t.title.contains(han)) << t.title.toStdString();
        EXPECT_FALSE(t.variables.join(QLatin1Char(' ')).contains(han));
        for (const ReportBand &b : t.bands)
            for (const ReportObject &obj : b.objects)
                EXPECT_FALSE(QString(obj.text).remove(brackets).contains(han)) << obj.text.toStdString();
        // Prepared directly from the named file with the English variables, without the printer
        // settings. The cashier's name stays Chinese because it is a value; only the label in
        // front of it comes from the template.
        const QStringList english = prepareReportTexts(*prepareReceiptReport(file, o, sale, true));
        EXPECT_TRUE(english.contains(QStringLiteral("Cashier: 张三"))) << english.join('|').toStdString();
        EXPECT_TRUE(english.contains(QStringLiteral("Card Balance: 80.5")));
        EXPECT_TRUE(english.contains(QStringLiteral("H")));
    }

    // A missing or broken template is the caller's error.
    QFile::remove(QDir(sysFile).filePath(QStringLiteral("QTPrint.frf")));
    // Printing does not write a missing template anew; only ensureReceiptTemplates does that, so
    // it has to run before the first receipt.
    EXPECT_THROW(PrintSaleReceipt(sale), Error);
    QFile broken(QDir(sysFile).filePath(QStringLiteral("QTPrint.frf")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut off in the middle of a tag, so the file exists but cannot be parsed. It is closed before
    // printing so that the bytes are on disk.
    broken.write("<report");
    broken.close();
    EXPECT_THROW(PrintSaleReceipt(sale), Error);
    // An existing template is never overwritten by the shipped one.
    ensureReceiptTemplates(sysFile);
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    // The broken content is still there: the presence of a file decides whether the shipped
    // template is written, not whether it can be read.
    EXPECT_EQ(broken.readAll(), QByteArray("<report"));
}

// A stored sale is read back with exact amounts, its lines in order, the
// assistant and the card holder named, from the server and the local store.
TEST_F(Receipts, StoredSaleIsReadBackExactly)
{
    ASSERT_TRUE(goOnline());
    // The same rows and checks run on both connections, so the reading code has to work with
    // either database.
    for (Connection *c : {&server(), &local()}) {
        c->exec(QStringLiteral("INSERT INTO JBEmployee(EmployeeNo, EmployeeCode, EmployeeName) VALUES('E1', '07', '王五')"));
        // The sale below names the card by CardsCode C0001, not by CardNo K1, so the holder has to
        // be looked up by the code.
        c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, HolderNAme, Amount) VALUES('K1', 'C0001', '李四', 80.5)"));
        c->exec(QStringLiteral("INSERT INTO QTSaleOrder(OrderNo, OrderDate, RealAmount, BackAmount, CashAmount, "
                               "CardAmount, CardCode, EmployeeNo) VALUES('XS1', :d, 69.1, 30.9, 50, 19.1, 'C0001', 'E1')"),
                {{QStringLiteral("d"), QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7))}});
        c->exec(QStringLiteral("INSERT INTO QTSaleOrderDetail(OrderNo, SerialNo, GoodsCode, BarCode, GoodsNAme, Quantity, "
                               "Price, Discount, Amount) VALUES('XS1', 2, 'C330', '695', '可乐', 1, 2.5, 90, 2.25)"));
        c->exec(QStringLiteral("INSERT INTO QTSaleOrderDetail(OrderNo, SerialNo, GoodsCode, BarCode, GoodsNAme, Quantity, "
                               "Price, Discount, Amount) VALUES('XS1', 1, 'R5', '692', '大米', 1.5, 39.9, NULL, 59.85)"));
        const ReceiptSale s = readStoredSale(*c, QStringLiteral("XS1"));
        EXPECT_EQ(s.header.orderDate, QDateTime(QDate(2024, 5, 1), QTime(9, 5, 7)));
        EXPECT_EQ(s.header.realAmount, receiptNumber("69.1"));
        EXPECT_EQ(s.header.cardAmount, receiptNumber("19.1"));
        EXPECT_EQ(s.people.employeeName, QStringLiteral("王五"));
        EXPECT_EQ(s.people.cardHolder, QStringLiteral("李四"));
        // This is the balance stored with the card, not the 19.1 that the sale took from it.
        EXPECT_EQ(s.people.cardBalance, receiptNumber("80.5"));
        ASSERT_EQ(s.lines.size(), 2);
        EXPECT_EQ(s.lines[0].goodsName, QStringLiteral("大米"));
        EXPECT_EQ(s.lines[0].amount, receiptNumber("59.85"));
        // A NULL discount is read as 100, the full price: 1.5 at 39.9 is 59.85.
        EXPECT_EQ(s.lines[0].discount, Decimal(100));
        EXPECT_EQ(s.lines[1].discount, Decimal(90));
        // An unknown number throws instead of giving an empty sale, so a caller cannot go on to
        // print a receipt without lines.
        EXPECT_THROW(readStoredSale(*c, QStringLiteral("nope")), Error);
    }
}

} // namespace tolvex::pos::test
