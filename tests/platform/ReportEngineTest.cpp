/*
 * Runs templates through the report engine and checks what comes out: texts and rasters read back
 * from PDFs, the items of prepared pages, or error texts. The usual path is to build bands and
 * objects, give the engine the template, the data sources by name and the variables, call prepare,
 * then export, print or inspect the result. Sources are handed over as pointers, so they are
 * declared before the engine that reads them. For a faulty template prepare gives no result and
 * fills the error text. Expected numbers follow from the rows and from millimetre sizes on paper
 * with 10 mm margins.
 */
#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportDefault.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPrinting.h"
#include "tests/platform/ReportTestSupport.h"

#include <QBuffer>
#include <QDate>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// A bill: one master row and `lines` lines, on A5 so that it needs pages.
struct Bill
{
    // The page header reads these fields with the source name in front, as in [Master.OrderNo],
    // while the master band uses the bare [OrderDate].
    ListReportDataSource master{{QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("Customer")}};
    ListReportDataSource detail{{QStringLiteral("GoodsName"), QStringLiteral("Qty"), QStringLiteral("Amount")}};
    ReportTemplate report;

    explicit Bill(int lines)
    {
        master.addRow({QStringLiteral("XS-0001"), QDate(2024, 3, 5), QStringLiteral("东方商行")});
        // Line i has quantity i and amount i * 1.25. Multiples of a quarter are exact in binary,
        // so sums come out without rounding: 40 lines give 1.25 * 820 = 1025. The padded names,
        // 商品01 to 商品40, are equally long, so none is part of another.
        for (int i = 1; i <= lines; ++i)
            detail.addRow({QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0')), i, i * 1.25});

        report.title = QStringLiteral("销售单");
        // A5 is 148 mm wide; with margins of 10 mm on both sides 128 mm remain, the width to which
        // the texts below are laid out.
        report.page.setPaper(PaperSize::A5);
        report.variables << QStringLiteral("操作员");
        report.bands << bandOf(BandType::PageHeader, QStringLiteral("PageHeader1"), 15,
                               {textAt(QStringLiteral("H1"), 0, 0, 128, 7, QStringLiteral("销售单 [Master.OrderNo]")),
                                textAt(QStringLiteral("H2"), 0, 8, 128, 6,
                                       QStringLiteral("客户：[Master.Customer]  操作员：[操作员]"))});
        report.bands << bandOf(BandType::ColumnHeader, QStringLiteral("ColumnHeader1"), 6,
                               {textAt(QStringLiteral("C1"), 10, 0, 50, 6, QStringLiteral("货品名称")),
                                textAt(QStringLiteral("C2"), 60, 0, 30, 6, QStringLiteral("数量")),
                                textAt(QStringLiteral("C3"), 90, 0, 38, 6, QStringLiteral("金额"))});
        ReportBand m = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 8,
                              {textAt(QStringLiteral("M1"), 0, 0, 128, 8,
                                      QStringLiteral("日期：[FormatDateTime('yyyy-mm-dd', [OrderDate])]"))});
        m.dataSource = QStringLiteral("Master");
        report.bands << m;
        ReportBand d = bandOf(BandType::DetailData, QStringLiteral("DetailData1"), 6,
                              {textAt(QStringLiteral("D0"), 0, 0, 10, 6, QStringLiteral("[LINE#]")),
                               textAt(QStringLiteral("D1"), 10, 0, 50, 6, QStringLiteral("[GoodsName]")),
                               textAt(QStringLiteral("D2"), 60, 0, 30, 6, QStringLiteral("[Qty]")),
                               textAt(QStringLiteral("D3"), 90, 0, 38, 6, QStringLiteral("[FormatFloat('0.00', [Amount])]"))});
        d.objects[3].hAlign = HAlign::Right;
        d.objects[3].frame = FrameAll;
        d.dataSource = QStringLiteral("Detail");
        report.bands << d;
        // The sum is nested in a function call, once for formatting and once in the registered
        // ChangeToCh, which gets the plain number and not the formatted text.
        report.bands << bandOf(BandType::ReportSummary, QStringLiteral("Summary1"), 14,
                               {textAt(QStringLiteral("S1"), 0, 0, 128, 7,
                                       QStringLiteral("合计：[FormatFloat('#,##0.00', SUM([Amount]))]")),
                                textAt(QStringLiteral("S2"), 0, 7, 128, 7, QStringLiteral("大写：[ChangeToCh(SUM([Amount]))]"))});
        // The number of pages is known only when layout has ended, so [TOTALPAGES] cannot be
        // settled while the first page is filled. The SUM is written like the one in the summary,
        // but in a page footer it covers one page.
        report.bands << bandOf(BandType::PageFooter, QStringLiteral("PageFooter1"), 8,
                               {textAt(QStringLiteral("F1"), 0, 0, 60, 8, QStringLiteral("第[PAGE#]页 共[TOTALPAGES]页")),
                                textAt(QStringLiteral("F2"), 60, 0, 68, 8,
                                       QStringLiteral("本页小计：[FormatFloat('0.00', SUM([Amount]))]"))});
    }

    // Gives the engine the template, both sources and what the template needs from outside: the
    // value of its variable and the function ChangeToCh. The engine gets pointers to this object's
    // sources, so the Bill has to outlive its use.
    void bind(ReportEngine &engine) const
    {
        engine.setTemplate(report);
        engine.setDataSource(QStringLiteral("Master"), &master);
        engine.setDataSource(QStringLiteral("Detail"), &detail);
        engine.setVariable(QStringLiteral("操作员"), QStringLiteral("王五"));
        // Wraps the text of the argument, so 1025 becomes CN[1025]. QList::value(0) gives an
        // invalid QVariant for an empty argument list instead of reading past the end.
        engine.registerFunction(QStringLiteral("ChangeToCh"), [](const QVariantList &args) {
            return QVariant(QStringLiteral("CN[%1]").arg(reportValueText(args.value(0))));
        });
    }
};

// Prepares the report, writes it as out.pdf into the caller's directory and returns one text per
// PDF page. If preparation fails the list is empty and *pageCount is left as it was, so callers
// start it at 0. A second call with the same directory uses the same file name.
QStringList renderToText(ReportEngine &engine, const QTemporaryDir &dir, int *pageCount = nullptr)
{
    QString error;
    auto prepared = engine.prepare(&error);
    EXPECT_TRUE(prepared) << error.toStdString();
    // EXPECT just records a failure, and ASSERT cannot be used in a function that returns a value,
    // so this early return keeps a null result from being used.
    if (!prepared)
        return {};
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    EXPECT_TRUE(prepared->exportPdf(pdf, &error)) << error.toStdString();
    if (pageCount)
        *pageCount = prepared->pageCount();
    return pdfPageTexts(pdf);
}

// Checks that the fragments occur in this order.
void expectInOrder(const QString &text, const QStringList &fragments)
{
    // `at` is where the next search starts. Moving it past the fragment just found means that a
    // text listed twice must also occur twice.
    qsizetype at = 0;
    for (const QString &f : fragments) {
        const qsizetype found = text.indexOf(f, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << f.toStdString() << "\n" << text.toStdString();
        if (found < 0)
            return;
        at = found + f.size();
    }
}

} // namespace

TEST(ReportEngine, BillWithLinesRunsOverPagesWithHeadersAndTotal)
{
    QTemporaryDir dir;
    // Of A5's 210 mm, 190 lie between the margins, and page header, column header and page footer
    // take 15 + 6 + 8. That leaves 161 mm on the first page; the master row uses 8, and 25 lines
    // of 6 mm fit, so 40 lines need a second page.
    Bill bill(40);
    ReportEngine engine;
    bill.bind(engine);
    int prepared = 0;
    const QStringList pages = renderToText(engine, dir, &prepared);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages.size(), prepared);
    // The newline keeps the end of a page the end of a line, which the patterns anchored with ^
    // and $ rely on.
    const QString all = pages.join(QLatin1Char('\n'));

    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages[p];
        EXPECT_TRUE(page.contains(QStringLiteral("销售单 XS-0001"))) << "page header missing on page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("客户：东方商行"))) << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("操作员：王五"))) << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("货品名称"))) << "column header missing on page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages.size()))) << p + 1;
    }
    // The master row prints once, before the lines.
    EXPECT_EQ(all.count(QStringLiteral("日期：2024-03-05")), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("日期：2024-03-05")));

    // Every line exactly once, in order, with its values on its own row.
    QStringList names;
    for (int i = 1; i <= 40; ++i)
        names << QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'));
    expectInOrder(all, names);
    for (int i = 1; i <= 40; ++i) {
        EXPECT_EQ(all.count(names[i - 1]), 1) << names[i - 1].toStdString();
        // For i = 3 the pattern is a line holding 3, 商品03, 3 and 3.75 with blanks between. The
        // multiline option lets ^ and $ match at line ends inside the text, so a value that
        // slipped to another row fails.
        const QRegularExpression row(QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s+%4\\s*$")
                                         .arg(i).arg(names[i - 1]).arg(i).arg(QString::number(i * 1.25, 'f', 2)),
                                     QRegularExpression::MultilineOption);
        EXPECT_TRUE(row.match(all).hasMatch()) << "row " << i;
    }
    // The page footer's sum restarts on every page: it is the sum of the
    // lines that page shows.
    const QRegularExpression lineRow(QStringLiteral("^\\s*\\d+\\s+商品\\d\\d\\s+\\d+\\s+([0-9.]+)\\s*$"),
                                     QRegularExpression::MultilineOption);
    for (int p = 0; p < pages.size(); ++p) {
        // Adds up the amounts captured from the page's own detail rows, for comparison with the
        // printed footer. Headers, master row and totals do not fit the pattern, since they lack
        // its sequence of number, name, number and amount.
        double sum = 0;
        for (auto it = lineRow.globalMatch(pages[p]); it.hasNext();)
            sum += it.next().captured(1).toDouble();
        EXPECT_TRUE(pages[p].contains(QStringLiteral("本页小计：%1").arg(QString::number(sum, 'f', 2))))
            << "page " << p + 1 << " lines sum to " << sum;
    }
    // The total and the amount in words close the last page only.
    EXPECT_EQ(all.count(QStringLiteral("合计：1,025.00")), 1);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("合计：1,025.00")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("大写：CN[1025]")));
}

TEST(ReportEngine, GroupsPrintHeadersSubtotalsAndRestartTheirSums)
{
    QTemporaryDir dir;
    ListReportDataSource sales{{QStringLiteral("Region"), QStringLiteral("Category"), QStringLiteral("Goods"),
                                QStringLiteral("Amount")}};
    // The rows arrive already grouped. North has A with 10 + 20 = 30 and B with 5 + 5 + 5 = 15,
    // together 45; South has C with 100. The whole is 145 and the average 145 / 6, printed as
    // 24.1667.
    const struct { const char *region, *category, *goods; double amount; } rows[] = {
        {"North", "A", "a1", 10}, {"North", "A", "a2", 20}, {"North", "B", "b1", 5},
        {"North", "B", "b2", 5},  {"North", "B", "b3", 5},  {"South", "C", "c1", 100},
    };
    for (const auto &r : rows)
        sales.addRow({QString::fromUtf8(r.region), QString::fromUtf8(r.category), QString::fromUtf8(r.goods), r.amount});

    ReportTemplate t;
    ReportBand region = bandOf(BandType::GroupHeader, QStringLiteral("RegionHeader"), 8,
                               {textAt(QStringLiteral("R1"), 0, 0, 100, 8, QStringLiteral("区域：[Region]"))});
    // A group expression may name the field alone, as here, or with its source in front, as the
    // category's does.
    region.groupExpression = QStringLiteral("[Region]");
    ReportBand category = bandOf(BandType::GroupHeader, QStringLiteral("CategoryHeader"), 8,
                                 {textAt(QStringLiteral("G1"), 0, 0, 100, 8, QStringLiteral("类别：[Category]"))});
    category.groupExpression = QStringLiteral("[Sales.Category]");
    // In the data band both [LINE#] and SUM run on across groups: b1 is row 3 with 10 + 20 + 5 =
    // 35. The same SUM in a group footer starts again with each group, so category B closes with
    // 15.
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 6,
                             {textAt(QStringLiteral("D1"), 0, 0, 150, 6,
                                     QStringLiteral("行[LINE#] [Goods] [Amount] 累计[SUM([Amount])]"))});
    data.dataSource = QStringLiteral("Sales");
    // This footer sets no groupHeader and still has to close the category group; the region footer
    // names its header.
    ReportBand categoryFooter = bandOf(BandType::GroupFooter, QStringLiteral("CategoryFooter"), 8,
                                       {textAt(QStringLiteral("GF1"), 0, 0, 150, 8,
                                               QStringLiteral("小计[Category]：[SUM([Amount])] 笔数：[COUNT()]"))});
    ReportBand regionFooter = bandOf(BandType::GroupFooter, QStringLiteral("RegionFooter"), 8,
                                     {textAt(QStringLiteral("RF1"), 0, 0, 150, 8,
                                             QStringLiteral("区域小计[Region]：[SUM([Amount])]"))});
    regionFooter.groupHeader = QStringLiteral("RegionHeader");
    ReportBand summary = bandOf(BandType::ReportSummary, QStringLiteral("Summary1"), 8,
                                {textAt(QStringLiteral("S1"), 0, 0, 150, 8,
                                        QStringLiteral("总计：[SUM([Amount])] 平均：[AVG([Amount])] 最大：[MAX([Amount])]"))});
    // The region footer is listed first: footers pair with their header by
    // name, not by position.
    t.bands << region << category << data << regionFooter << categoryFooter << summary;

    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSource(QStringLiteral("Sales"), &sales);
    const QString all = renderToText(engine, dir).join(QLatin1Char('\n'));
    expectInOrder(all, {
        QStringLiteral("区域：North"), QStringLiteral("类别：A"),
        QStringLiteral("行1 a1 10 累计10"), QStringLiteral("行2 a2 20 累计30"),
        QStringLiteral("小计A：30 笔数：2"),
        QStringLiteral("类别：B"),
        QStringLiteral("行3 b1 5 累计35"), QStringLiteral("行4 b2 5 累计40"), QStringLiteral("行5 b3 5 累计45"),
        QStringLiteral("小计B：15 笔数：3"),
        QStringLiteral("区域小计North：45"),
        QStringLiteral("区域：South"), QStringLiteral("类别：C"),
        QStringLiteral("行6 c1 100 累计145"),
        QStringLiteral("小计C：100 笔数：1"),
        QStringLiteral("区域小计South：100"),
        QStringLiteral("总计：145 平均：24.1667 最大：100"),
    });
    // The footers hold neither "类别：" nor "区域：", so these counts are of headers alone: A, B and C,
    // then North and South.
    EXPECT_EQ(all.count(QStringLiteral("类别：")), 3);
    EXPECT_EQ(all.count(QStringLiteral("区域：")), 2);
}

TEST(ReportEngine, LayoutRulesForPageFurnitureAndOversizedBands)
{
    ListReportDataSource rows{{QStringLiteral("N")}};
    for (int i = 1; i <= 3; ++i)
        rows.addRow({i});

    // One layout rule per case: `change` edits a fresh base template, `expectedPages` is compared
    // with both the prepared and the PDF page count, and `check` looks at the page texts.
    struct Case
    {
        const char *what;
        std::function<void(ReportTemplate &)> change;
        int expectedPages;
        std::function<void(const QStringList &)> check;
    };
    // Builds the template that the cases change. They address its bands by position, so the order
    // matters: 0 is the title, 1 the page header, 2 the column header, 3 the data band and 4 the
    // summary.
    auto base = [] {
        ReportTemplate t;
        t.bands << bandOf(BandType::ReportTitle, QStringLiteral("Title1"), 10,
                          {textAt(QStringLiteral("T"), 0, 0, 100, 10, QStringLiteral("TITLE-ONCE"))});
        t.bands << bandOf(BandType::PageHeader, QStringLiteral("PageHeader1"), 10,
                          {textAt(QStringLiteral("P"), 0, 0, 100, 10, QStringLiteral("HEADER-P[PAGE#]"))});
        t.bands << bandOf(BandType::ColumnHeader, QStringLiteral("ColumnHeader1"), 10,
                          {textAt(QStringLiteral("C"), 0, 0, 100, 10, QStringLiteral("COLUMNS"))});
        // Of A4's 277 mm between the margins, title and headers take 30 on the first page. The
        // remaining 247 mm hold two rows of 100 mm but not three, so the third row and the summary
        // go to page two.
        ReportBand d = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 100,
                              {textAt(QStringLiteral("D"), 0, 0, 100, 10, QStringLiteral("ROW-[N]"))});
        d.dataSource = QStringLiteral("Rows");
        t.bands << d;
        t.bands << bandOf(BandType::ReportSummary, QStringLiteral("Summary1"), 10,
                          {textAt(QStringLiteral("S"), 0, 0, 100, 10, QStringLiteral("COUNT=[COUNT()]"))});
        return t;
    };
    const Case cases[] = {
        {"rows of 100 mm: two per A4 page, the summary follows on the last",
         [](ReportTemplate &) {}, 2,
         [](const QStringList &pages) {
             EXPECT_TRUE(pages[0].contains(QStringLiteral("TITLE-ONCE")));
             EXPECT_FALSE(pages[1].contains(QStringLiteral("TITLE-ONCE")));
             EXPECT_TRUE(pages[1].contains(QStringLiteral("HEADER-P2")));
             EXPECT_TRUE(pages[1].contains(QStringLiteral("COLUMNS")));
             EXPECT_TRUE(pages[1].contains(QStringLiteral("ROW-3")));
             EXPECT_TRUE(pages[1].contains(QStringLiteral("COUNT=3")));
         }},
        {"page header not on the first page, column header not repeated",
         [](ReportTemplate &t) {
             t.bands[1].printOnFirstPage = false;
             t.bands[2].repeatOnEveryPage = false;
         },
         2,
         [](const QStringList &pages) {
             EXPECT_FALSE(pages[0].contains(QStringLiteral("HEADER-P1")));
             EXPECT_TRUE(pages[1].contains(QStringLiteral("HEADER-P2")));
             EXPECT_TRUE(pages[0].contains(QStringLiteral("COLUMNS")));
             EXPECT_FALSE(pages[1].contains(QStringLiteral("COLUMNS")));
         }},
        {"a band taller than the page prints alone on its page instead of looping",
         [](ReportTemplate &t) { t.bands[3].heightMm = 400; }, 4,
         [](const QStringList &pages) {
             // At 400 mm a row is taller than the page, so three rows take three pages, and the
             // summary, for which the third row leaves no room, makes the fourth.
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(pages[i].contains(QStringLiteral("ROW-%1").arg(i + 1)));
         }},
        {"no rows: no column header, the summary still prints",
         [](ReportTemplate &t) { t.bands[3].dataSource = QStringLiteral("Empty"); }, 1,
         [](const QStringList &pages) {
             EXPECT_FALSE(pages[0].contains(QStringLiteral("COLUMNS")));
             EXPECT_FALSE(pages[0].contains(QStringLiteral("ROW-")));
             // Counting over no rows prints 0 and not a blank.
             EXPECT_TRUE(pages[0].contains(QStringLiteral("COUNT=0")));
         }},
    };
    // Has the same column as the filled source but no rows, so [N] is still a known field.
    ListReportDataSource empty{{QStringLiteral("N")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportTemplate t = base();
        c.change(t);
        ReportEngine engine;
        engine.setTemplate(t);
        engine.setDataSource(QStringLiteral("Rows"), &rows);
        engine.setDataSource(QStringLiteral("Empty"), &empty);
        QTemporaryDir dir;
        int prepared = 0;
        const QStringList pages = renderToText(engine, dir, &prepared);
        EXPECT_EQ(prepared, c.expectedPages);
        // The checks index the pages directly, so a wrong count must stop here. It ends the whole
        // test, later cases included.
        ASSERT_EQ(pages.size(), c.expectedPages);
        c.check(pages);
    }
}

TEST(ReportEngine, TemplateFaultsNameTheBandOrObject)
{
    // The values matter for the division case: 10 / (1 - 2) works for the first row, and the
    // divisor becomes zero at the second, so the fault depends on the data and not on the
    // expression alone.
    ListReportDataSource rows{{QStringLiteral("Qty")}};
    rows.addRow({1});
    rows.addRow({2});
    struct Case { const char *what; std::function<void(ReportTemplate &)> change; QStringList fragments; };
    auto base = [] {
        ReportTemplate t;
        ReportBand d = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 10,
                              {textAt(QStringLiteral("T1"), 0, 0, 50, 10, QStringLiteral("[Qty]"))});
        d.dataSource = QStringLiteral("Rows");
        t.bands << d;
        return t;
    };
    const Case cases[] = {
        {"unknown field", [](ReportTemplate &t) { t.bands[0].objects[0].text = QStringLiteral("x [Nope]"); },
         {QStringLiteral("MasterData1"), QStringLiteral("T1"), QStringLiteral("未知的字段或变量“Nope”")}},
        {"unknown data source", [](ReportTemplate &t) { t.bands[0].dataSource = QStringLiteral("Missing"); },
         {QStringLiteral("MasterData1"), QStringLiteral("数据源“Missing”不存在")}},
        {"error on one row while printing",
         [](ReportTemplate &t) { t.bands[0].objects[0].text = QStringLiteral("[10 / ([Qty] - 2)]"); },
         {QStringLiteral("对象“T1”"), QStringLiteral("除数为零")}},
        {"group footer without header",
         [](ReportTemplate &t) { t.bands << bandOf(BandType::GroupFooter, QStringLiteral("GF"), 5); },
         {QStringLiteral("GF"), QStringLiteral("没有对应的分组头")}},
        {"group header without expression",
         [](ReportTemplate &t) { t.bands.prepend(bandOf(BandType::GroupHeader, QStringLiteral("GH"), 5)); },
         {QStringLiteral("GH"), QStringLiteral("没有分组表达式")}},
        {"two master bands",
         [](ReportTemplate &t) {
             // The copied band and its object get names of their own, so the two bands clash in
             // their type and not in their names.
             t.bands << t.bands[0];
             t.bands[1].name = QStringLiteral("MasterData2");
             t.bands[1].objects[0].name = QStringLiteral("T2");
         },
         {QStringLiteral("只能有一个主项数据区域")}},
        {"aggregate over a band that is not a data band",
         [](ReportTemplate &t) {
             // The second argument of SUM names the band to sum over. A band called S does exist
             // here, but it is the summary itself, so the name is still refused as a data band.
             t.bands << bandOf(BandType::ReportSummary, QStringLiteral("S"), 5,
                               {textAt(QStringLiteral("T9"), 0, 0, 50, 5, QStringLiteral("[SUM([Qty], 'S')]"))});
         },
         {QStringLiteral("T9"), QStringLiteral("未知的数据区域“S”")}},
        {"bar code data the symbology refuses",
         [](ReportTemplate &t) {
             // The text is evaluated before it is encoded: the first row gives ABC1, whose letters
             // EAN-13 cannot hold, and the error quotes that evaluated text.
             ReportObject b;
             b.kind = ObjectKind::Barcode;
             b.name = QStringLiteral("EAN1");
             b.barcodeType = BarcodeType::Ean13;
             b.geometry = QRectF(60, 0, 40, 10);
             b.text = QStringLiteral("ABC[Qty]");
             t.bands[0].objects << b;
         },
         {QStringLiteral("对象“EAN1”"), QStringLiteral("ABC1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportTemplate t = base();
        c.change(t);
        ReportEngine engine;
        engine.setTemplate(t);
        engine.setDataSource(QStringLiteral("Rows"), &rows);
        QString error;
        // Faults that depend on a row's data also have to surface in prepare, before there are
        // pages to print.
        EXPECT_FALSE(engine.prepare(&error));
        for (const QString &f : c.fragments)
            EXPECT_TRUE(error.contains(f)) << error.toStdString() << " lacks " << f.toStdString();
    }
}

TEST(ReportEngine, BarcodesEncodeAndPrintAsVectorBars)
{
    struct Case { BarcodeType type; const char *data; };
    // The EAN-13 case passes twelve digits; the thirteenth is a check digit that follows from
    // them, 2 for 690123456789. The QR text has Chinese characters, so the data is decoded as
    // UTF-8 below.
    const Case cases[] = {
        {BarcodeType::Code128, "ABC-12345"},
        {BarcodeType::Ean13, "690123456789"},
        {BarcodeType::QrCode, "商品编码 6901234567892"},
    };
    for (const Case &c : cases) {
        BarcodeShape shape;
        QString error;
        EXPECT_TRUE(encodeBarcode(c.type, QString::fromUtf8(c.data), true, &shape, &error)) << error.toStdString();
        EXPECT_GT(shape.bars.size(), 10) << c.data;
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    {
        // Twelve characters, but the last is a letter: encoding has to fail and say why.
        BarcodeShape shape;
        QString error;
        EXPECT_FALSE(encodeBarcode(BarcodeType::Ean13, QStringLiteral("69012345678X"), true, &shape, &error));
        EXPECT_FALSE(error.isEmpty());
    }

    // Print all three on a page and look at the raster of the PDF.
    ReportTemplate t;
    ReportBand title = bandOf(BandType::ReportTitle, QStringLiteral("Title1"), 80);
    // Left edges in millimetres. Each symbol is 40 wide, so 30 mm of white lie between neighbours,
    // and the last one ends at 180, within A4's 190 mm between the margins.
    const double xs[] = {0, 70, 140};
    const char *names[] = {"Code1", "Ean1", "Qr1"};
    for (int i = 0; i < 3; ++i) {
        ReportObject o;
        o.kind = ObjectKind::Barcode;
        o.name = QString::fromLatin1(names[i]);
        o.barcodeType = cases[i].type;
        o.geometry = QRectF(xs[i], 0, 40, 40);
        o.text = QString::fromUtf8(cases[i].data);
        title.objects << o;
    }
    // A picture below them: solid blue, 20 x 10 mm.
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.name = QStringLiteral("Logo");
    picture.geometry = QRectF(0, 50, 20, 10);
    picture.keepAspect = false;
    {
        // The buffer writes the PNG straight into picture.picture, and the block ends its life
        // before the picture is copied into the band. The image is 2:1, like its rectangle of 20 x
        // 10 mm.
        QImage blue(40, 20, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QBuffer buffer(&picture.picture);
        buffer.open(QIODevice::WriteOnly);
        blue.save(&buffer, "PNG");
    }
    title.objects << picture;
    t.bands << title;
    ReportEngine engine;
    engine.setTemplate(t);
    QString error;
    auto prepared = engine.prepare(&error);
    ASSERT_TRUE(prepared) << error.toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
    ASSERT_TRUE(prepared->exportPdf(pdf, &error)) << error.toStdString();
    const int dpi = 100;
    const QImage page = pdfPageImage(pdf, 1, dpi, dir.path());
    ASSERT_FALSE(page.isNull());
    // Pixels per millimetre, 100 / 25.4 = 3.94. The 10 in the sums below is the page margin, which
    // is added to positions inside the band: 10 + 15 mm gives pixel row 98.
    const double px = dpi / 25.4;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // A scan line through the middle of the symbol crosses many bars.
        const int yLine = int((10 + 15) * px);
        int transitions = 0;
        int dark = 0;
        bool wasDark = false;
        for (int x = int((10 + xs[i]) * px); x < int((10 + xs[i] + 40) * px); ++x) {
            const bool isDark = qGray(page.pixel(x, yLine)) < 128;
            dark += isDark;
            // Counts the changes between light and dark, starting from light. A solid block would
            // give at most two, so more than ten means separate bars.
            transitions += isDark != wasDark;
            wasDark = isDark;
        }
        EXPECT_GT(transitions, 10);
        EXPECT_GT(dark, 10);
    }
    // The picture fills its rectangle (blue reads dark in grey).
    int pictureDark = 0, pictureSamples = 0;
    // Samples every second pixel, 1 mm inside the edges, where blended border pixels do not count.
    // Pure blue has the grey value 39, below the limit of 100, and white has 255, so a single
    // white sample breaks the equality.
    for (int y = int((10 + 51) * px); y < int((10 + 59) * px); y += 2)
        for (int x = int((10 + 1) * px); x < int((10 + 19) * px); x += 2) {
            ++pictureSamples;
            pictureDark += qGray(page.pixel(x, y)) < 100;
        }
    EXPECT_EQ(pictureDark, pictureSamples);
    // Nothing is drawn outside the symbols.
    int strayDark = 0;
    // The band ends at 10 + 80 = 90 mm, so a pixel row at 150 mm must be blank across the whole
    // page.
    for (int x = 0; x < page.width(); ++x)
        strayDark += qGray(page.pixel(x, int(150 * px))) < 128;
    EXPECT_EQ(strayDark, 0);
}

TEST(ReportEngine, DefaultListTemplatePrintsCaptionsRowsAndTotals)
{
    ListReportDataSource rows{{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Amount")}};
    double amount = 0;
    // The quantities add up to 60 * 61 / 2 = 1830 and the amounts to 10.5 * 1830 = 19215. Codes
    // padded to three digits, G001 to G060, keep one code from being part of another when they are
    // counted.
    for (int i = 1; i <= 60; ++i) {
        rows.addRow({QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("名称%1").arg(i), i, i * 10.5});
        amount += i * 10.5;
    }
    // The columns with the flag set are the ones for which the total row is checked to show a sum.
    // The widths add up to 350, which still fits a portrait page.
    const QList<ReportColumn> columns = {
        {QStringLiteral("Code"), QStringLiteral("编号"), 60, false, {}},
        {QStringLiteral("Name"), QStringLiteral("名称"), 140, false, {}},
        {QStringLiteral("Qty"), QStringLiteral("数量"), 60, true, {}},
        {QStringLiteral("Amount"), QStringLiteral("金额"), 90, true, QStringLiteral("#,##0.00")},
    };
    const ReportTemplate t = makeListReportTemplate(QStringLiteral("商品清单"), columns);
    EXPECT_EQ(t.page.orientation, PageOrientation::Portrait);
    ReportEngine engine;
    engine.setTemplate(t);
    // The generated template reads from a source named Master, so the rows have to be bound under
    // that name.
    engine.setDataSource(QStringLiteral("Master"), &rows);
    QTemporaryDir dir;
    const QStringList pages = renderToText(engine, dir);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_EQ(all.count(QStringLiteral("商品清单")), 1);
    for (const QString &page : pages)
        expectInOrder(page, {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("金额")});
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(all.count(QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
    // Escaping keeps the dot in 19,215.00 from matching any character, and \s+ allows for gaps of
    // any width between the columns.
    const QRegularExpression total(QStringLiteral("合计\\s+1830\\s+%1").arg(QRegularExpression::escape(
        QStringLiteral("19,215.00"))));
    EXPECT_TRUE(total.match(pages.last()).hasMatch()) << pages.last().toStdString();
    EXPECT_DOUBLE_EQ(amount, 19215.0);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("第%1页 共%1页").arg(pages.size())));

    // Too wide for portrait: landscape, and the columns narrowed to the page.
    QList<ReportColumn> wide;
    for (int i = 0; i < 20; ++i)
        wide.append({QStringLiteral("F%1").arg(i), QStringLiteral("列%1").arg(i), 100, false, {}});
    const ReportTemplate w = makeListReportTemplate(QStringLiteral("宽表"), wide);
    EXPECT_EQ(w.page.orientation, PageOrientation::Landscape);
    // Its bands are named after their captions.
    const int dataBand = w.bandIndex(QStringLiteral("主项数据1"));
    ASSERT_GE(dataBand, 0);
    const ReportBand &data = w.bands[dataBand];
    // The small allowance covers rounding in the column positions.
    EXPECT_LE(data.objects.last().geometry.right(), w.page.printableWidthMm() + 1e-6);
}

TEST(ReportEngine, DefaultListTemplateWrapsLongCaptionsAndValuesInsteadOfCuttingThem)
{
    const QString caption = QStringLiteral("商品全称及规格型号");
    const QString longName = QStringLiteral("很长很长的商品名称与规格型号说明");
    ListReportDataSource rows{{QStringLiteral("Name")}};
    rows.addRow({QStringLiteral("短")});
    rows.addRow({longName});
    // The height of every printed cell whose text is `text`, for a column
    // of `width` pixels.
    const auto heights = [&](int width, const QString &text) {
        // Each call builds and prepares its own report, so between two calls with the same text
        // the column width is all that differs.
        const ReportTemplate t = makeListReportTemplate(QStringLiteral("清单"), {{QStringLiteral("Name"), caption, width, false, {}}});
        ReportEngine engine;
        engine.setTemplate(t);
        engine.setDataSource(QStringLiteral("Master"), &rows);
        QString error;
        const auto prepared = engine.prepare(&error);
        EXPECT_TRUE(prepared) << error.toStdString();
        QList<double> out;
        // A failed preparation gives an empty list, which the size checks on the results then
        // catch.
        if (prepared)
            for (const PreparedReport::Item &item : prepared->pageItems(0))
                if (item.text == text)
                    out << item.rect.height();
        return out;
    };
    // Wide enough: one line each. Narrow: the caption and the long value
    // take more lines and their rows grow with them; a short value does not.
    const QList<double> wideCaption = heights(600, caption), narrowCaption = heights(30, caption);
    ASSERT_EQ(wideCaption.size(), 1);
    ASSERT_EQ(narrowCaption.size(), 1);
    // A second line nearly doubles the height; the factor 1.5 leaves room for a part, such as
    // padding, that does not grow.
    EXPECT_GT(narrowCaption.first(), wideCaption.first() * 1.5);
    const QList<double> shortValue = heights(30, QStringLiteral("短")), longValue = heights(30, longName);
    ASSERT_EQ(shortValue.size(), 1);
    ASSERT_EQ(longValue.size(), 1);
    EXPECT_GT(longValue.first(), shortValue.first() * 1.5);
    // Comparing the lists checks the number of cells as well as their heights: in the wide column
    // the long name is as tall as the short one.
    EXPECT_EQ(heights(600, longName), heights(600, QStringLiteral("短")));
}

TEST(ReportEngine, PrintsToAPrinterWithoutDialogOnTheTemplatesPaper)
{
    ListReportDataSource rows{{QStringLiteral("N")}};
    for (int i = 1; i <= 30; ++i)
        rows.addRow({i});
    ReportTemplate t;
    t.title = QStringLiteral("打印测试");
    t.page.setPaper(PaperSize::A5);
    // A5 in landscape is 148 mm high, 128 between the margins, so a page holds 12 rows of 10 mm
    // and 30 rows make three pages. That gives the middle page a neighbour on both sides.
    t.page.orientation = PageOrientation::Landscape;
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 10,
                             {textAt(QStringLiteral("T"), 0, 0, 60, 10, QStringLiteral("ROW-[N] P[PAGE#]"))});
    data.dataSource = QStringLiteral("Rows");
    t.bands << data;
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSource(QStringLiteral("Rows"), &rows);
    QString error;
    auto prepared = engine.prepare(&error);
    ASSERT_TRUE(prepared) << error.toStdString();
    ASSERT_GE(prepared->pageCount(), 3);

    // A printer writing PDF stands in for a real one: the second page only.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // The first and last page count from 0, so 1, 1 is page two alone.
    ASSERT_TRUE(printReport(*prepared, &printer, &error, 1, 1)) << error.toStdString();
    const QStringList pages = pdfPageTexts(printer.outputFileName());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("P2")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("P1")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("P3")));
    // The first row of page 2 sits where the first row of page 1 did: the
    // page is drawn from the paper's corner, not from the printer's margins.
    const QImage image = pdfPageImage(printer.outputFileName(), 1, 72, dir.path());
    // At 72 dpi a pixel is one point: 210 mm gives 595 and 148 mm gives 420 after rounding.
    EXPECT_EQ(image.width(), 595);
    EXPECT_EQ(image.height(), 420);
    // Both start at the far edges and shrink to the smallest dark position. A blank page would
    // leave them there, and the upper limits below would fail.
    int top = image.height(), left = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = std::min(top, y);
                left = std::min(left, x);
            }
    // With 2.83 pixels per millimetre the top must lie between 28 and 56 and the left edge between
    // 28 and 36.
    const double px = 72 / 25.4;
    EXPECT_GE(top, int(10 * px));  // the 10 mm margin of the template
    EXPECT_LE(top, int(20 * px));  // within the first row's 10 mm
    EXPECT_GE(left, int(10 * px));
    EXPECT_LE(left, int(13 * px)); // the text's half-millimetre padding

    // pdfinfo prints the title stored in the PDF, which must be the template's. If the program is
    // not found it cannot start, waitForFinished returns false and the test fails here.
    QProcess info;
    info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {printer.outputFileName()});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("打印测试"))) << text.toStdString();
}

TEST(ReportEngine, AutoHeightTextGrowsItsBandAndPushesTheNextDown)
{
    ListReportDataSource rows{{QStringLiteral("Note")}};
    // The 17 characters repeated eight times make 136, far too many for one line of 40 mm.
    const QString longNote = QStringLiteral("这是一段很长的备注，需要换行显示。").repeated(8);
    rows.addRow({QStringLiteral("短")});
    rows.addRow({longNote});
    rows.addRow({QStringLiteral("短")});
    ReportTemplate t;
    ReportObject note = textAt(QStringLiteral("Note"), 0, 0, 40, 6, QStringLiteral("[Note]"));
    note.autoHeight = true;
    ReportObject side = textAt(QStringLiteral("Side"), 50, 0, 20, 6, QStringLiteral("[LINE#]"));
    ReportBand data = bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 6, {note, side});
    data.dataSource = QStringLiteral("Rows");
    t.bands << data;
    ReportEngine engine;
    engine.setTemplate(t);
    engine.setDataSource(QStringLiteral("Rows"), &rows);
    QString error;
    auto prepared = engine.prepare(&error);
    ASSERT_TRUE(prepared) << error.toStdString();
    ASSERT_EQ(prepared->pageCount(), 1);
    std::vector<PreparedReport::Item> notes;
    // Keeps the notes, 40 mm wide, and drops the line numbers, 20 mm wide. Item rectangles are in
    // report units, so the limit of 30 mm is converted.
    for (const PreparedReport::Item &item : prepared->pageItems(0))
        if (item.rect.width() > 30 * kReportUnitsPerMm)
            notes.push_back(item);
    ASSERT_EQ(notes.size(), 3u);
    const double nominal = 6 * kReportUnitsPerMm;
    EXPECT_DOUBLE_EQ(notes[0].rect.height(), nominal);
    EXPECT_GT(notes[1].rect.height(), 3 * nominal); // several lines
    // A top equal to the previous bottom means that the band grew exactly as far as its text, with
    // no gap and no overlap.
    EXPECT_DOUBLE_EQ(notes[1].rect.top(), notes[0].rect.bottom());
    EXPECT_DOUBLE_EQ(notes[2].rect.top(), notes[1].rect.bottom());
    // The wrapped note stays one item with its full text, not one item per line.
    EXPECT_EQ(notes[1].text, longNote);
}

TEST(ReportEngine, TemplatesOwnVariableValuePrintsUnlessTheWindowSetsOne)
{
    ReportTemplate t;
    t.variables << QStringLiteral("操作员");
    // 备注 carries a value stored in the template, while 操作员 is declared without one and prints as
    // nothing, which is why the expected texts end in "|". Declaring the name is enough to keep it
    // from being an unknown field.
    t.setVariableValue(QStringLiteral("备注"), QStringLiteral("模板自带"));
    t.bands << bandOf(BandType::ReportTitle, QStringLiteral("Title1"), 10,
                      {textAt(QStringLiteral("T1"), 0, 0, 150, 8, QStringLiteral("[备注]|[操作员]"))});
    struct Case { const char *what; bool windowSets; const char *expected; };
    const Case cases[] = {
        {"template's value", false, "模板自带|"},
        {"window's value wins", true, "窗口的|"},
    };
    for (const Case &c : cases) {
        // Each case gets a new engine, so a value set for one case cannot carry over to another.
        ReportEngine engine;
        engine.setTemplate(t);
        if (c.windowSets)
            engine.setVariable(QStringLiteral("备注"), QStringLiteral("窗口的"));
        QString error;
        const auto prepared = engine.prepare(&error);
        ASSERT_TRUE(prepared) << c.what << ": " << error.toStdString();
        QStringList texts;
        for (const auto &item : prepared->pageItems(0))
            texts << item.text;
        // QStringList::contains compares whole strings, so "模板自带|" matches only if nothing follows
        // the bar.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.expected))) << c.what << ": " << texts.join('/').toStdString();
    }
}
