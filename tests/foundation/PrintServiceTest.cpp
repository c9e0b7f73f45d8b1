/*
 * Prints reports through printWithTemplate and checks the text of the resulting pages, the
 * messages shown and the preview. A test stores a template as XML in the database, hands its
 * number over with data sources and variables, and captures the output in a PDF file. Further
 * tests cover the failures, the case without a printer, the amount-in-words function and the data
 * sources that feed a report from a model or from callbacks. Printer factories and handlers for
 * modal windows have to be in place before the print call, which blocks while a dialog is open.
 */
#include "foundation/routines/Formatting.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/ui/ReportPreview.h"
#include "tests/foundation/ReportFixture.h"

#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// A purchase order: master row and `lines` lines of 10.5 each.
struct Bill
{
    ListReportDataSource master{{QStringLiteral("OrderNo"), QStringLiteral("OrderDate"), QStringLiteral("SupplierName"),
                                 QStringLiteral("Remark")}};
    ListReportDataSource lines{{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("Quantity"),
                                QStringLiteral("Amount")}};
    // Exact sum of the line amounts, against which the printed words are compared.
    Decimal total;

    explicit Bill(int count)
    {
        master.addRow({QStringLiteral("CG20240501-0007"), QDate(2024, 5, 1), QStringLiteral("华东供货商"),
                       QStringLiteral("月初补货")});
        for (int i = 1; i <= count; ++i) {
            // Line i costs 10.5 * i, so four lines give 10.5 + 21 + 31.5 + 42 = 105 and every line
            // has its own amount.
            const Decimal amount = *Decimal::parse("10.5") * i;
            // Codes are padded to four digits (G0001, G0070), so no code is part of another and a
            // text search counts each one exactly.
            lines.addRow({QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("商品%1号").arg(i), i,
                          amount.toVariant()});
            total += amount;
        }
    }
    // The sources point at this object's own members, so the Bill must outlive the print call that
    // uses them.
    ReportSources sources() const { return {{masterSourceName(), &master}, {detailSourceName(), &lines}}; }
};

// The layout the bill template is generated from. Its field names must match those of Bill's two
// sources: header and footer fields come from the master row, line columns from the detail lines.
BillReportLayout billLayout()
{
    BillReportLayout l;
    l.title = QStringLiteral("采购订单");
    l.headerFields = {{QStringLiteral("OrderNo"), QStringLiteral("单据编号")},
                      {QStringLiteral("OrderDate"), QStringLiteral("单据日期")},
                      {QStringLiteral("SupplierName"), QStringLiteral("供应商")}};
    l.lineColumns = {{QStringLiteral("GoodsCode"), QStringLiteral("商品编号"), 90, false, {}},
                     {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 200, false, {}},
                     {QStringLiteral("Quantity"), QStringLiteral("数量"), 80, true, QStringLiteral("0.##")},
                     {QStringLiteral("Amount"), QStringLiteral("金额"), 100, true, QStringLiteral("#,##0.00")}};
    // The line column that is totalled; the tests look for its sum in figures and in words.
    l.amountField = QStringLiteral("Amount");
    l.footerFields = {{QStringLiteral("Remark"), QStringLiteral("备注")}};
    return l;
}

class PrintService : public ReportDb
{
protected:
    void SetUp() override
    {
        ReportDb::SetUp();
        // The operator's name logged in here is what the reports print as operator and, unless a
        // variable overrides it, as the person printing.
        login(QStringLiteral("002"), QStringLiteral("op"), QStringLiteral("操作员乙"));
    }
    // Stores the bill template and returns its report number. The template goes through XML, so
    // printing it also exercises writing and reading that format.
    int billTemplate()
    {
        return insertReportTemplate(conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("采购订单（标准）"),
                                    writeReportXml(makeBillReportTemplate(billLayout())), true);
    }
    // Prints without preview into a PDF and returns its pages' text.
    QStringList printToPdf(int reportNo, const ReportSources &sources, const QVariantMap &variables = {})
    {
        PdfPrinter pdf(dir.filePath(QStringLiteral("out.pdf")));
        MessageLog messages;
        // These checks are EXPECT because ASSERT can only be used in functions that return void.
        // The last argument turns the preview off.
        EXPECT_TRUE(printWithTemplate(conn(), reportNo, sources, variables, false));
        // One job is expected however many pages the report has.
        EXPECT_EQ(pdf.jobs, 1);
        EXPECT_TRUE(messages.requests.isEmpty()) << messages.texts().join(QLatin1Char('\n')).toStdString();
        return pdfPageTexts(pdf.file);
    }
    static int occurrences(const QString &text, const QString &what) { return int(text.count(what)); }

    // The directory is removed with the fixture, and the PDF files in it go too.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrintService, BillPrintsHeaderEveryLineTheTotalInFiguresAndWordsAndThePrintingOperator)
{
    Bill bill(4);
    const QStringList pages = printToPdf(billTemplate(), bill.sources());
    // ASSERT here, since first() below must not be called on an empty list.
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    for (const char *s : {"采购订单", "CG20240501-0007", "2024-05-01", "华东供货商", "月初补货", "商品编号", "金额", "第1页 共1页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("商品%1号").arg(i))) << i;
        EXPECT_TRUE(text.contains(QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')))) << i;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("105.00"))) << text.toStdString(); // 10.5 * (1+2+3+4)
    EXPECT_TRUE(text.contains(MoneyToChinese(bill.total))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("操作员：操作员乙")));
    EXPECT_TRUE(text.contains(QStringLiteral("打印员：操作员乙")));
}

TEST_F(PrintService, LongBillRepeatsThePageHeaderAndColumnTitlesAcrossPages)
{
    // Seventy lines are enough to run past one page, which the check on the page count confirms
    // before the pages are examined.
    Bill bill(70);
    const QStringList pages = printToPdf(billTemplate(), bill.sources());
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QLatin1Char('\n'));
    for (int p = 0; p < pages.size(); ++p) {
        // Each page has to carry the bill's header fields, the column titles and its own number
        // out of the total.
        const QString &page = pages[p];
        EXPECT_TRUE(page.contains(QStringLiteral("CG20240501-0007"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("华东供货商"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("商品名称"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("第%1页 共%2页").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
    }
    // Every line once, in order; the total and the words only at the end.
    qsizetype from = 0;
    for (int i = 1; i <= 70; ++i) {
        const QString code = QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0'));
        // Counted over all pages together, so a line lost or printed twice at a page break fails
        // here.
        EXPECT_EQ(occurrences(all, code), 1) << code.toStdString();
        // The search starts where the previous code was found. A code printed too early gives -1,
        // which fails the next check.
        const qsizetype at = all.indexOf(code, from);
        EXPECT_GE(at, from) << code.toStdString();
        // Keeps the last good position after a miss; a negative start would make indexOf count
        // from the end of the text.
        from = std::max(from, at);
    }
    const QString words = MoneyToChinese(bill.total);
    // The total in words belongs to the end of the bill, so the first page must not have it.
    EXPECT_FALSE(pages.first().contains(words));
    EXPECT_TRUE(pages.last().contains(words));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("26,092.50"))) << pages.last().toStdString(); // 10.5 * 2485
}

TEST_F(PrintService, WindowVariablesJoinAndOverrideTheStandardOnes)
{
    ReportTemplate t;
    // The template declares three variables: the first is left to the standard value, the second
    // is a standard one that the caller overrides, and the third exists only because the caller
    // supplies it.
    t.variables = {QStringLiteral("操作员"), QStringLiteral("打印员"), QStringLiteral("查询条件")};
    // The literal characters before each bracket show in the output which variable gave which
    // value.
    t.bands << bandOf(BandType::ReportTitle, QStringLiteral("ReportTitle1"), 20,
                      {textAt(QStringLiteral("Text1"), 0, 0, 180, 8, QStringLiteral("甲[操作员]|乙[打印员]|丙[查询条件]")),
                       textAt(QStringLiteral("Text2"), 0, 10, 180, 8, QStringLiteral("日期[FormatDateTime('yyyy', DATE)]"))});
    const int no = insertReportTemplate(conn(), QStringLiteral("frmQry"), QStringLiteral("查询"), writeReportXml(t));
    // No data sources are passed, as the template has only a title band.
    const QStringList pages =
        printToPdf(no, {}, {{QStringLiteral("查询条件"), QStringLiteral("【时间段:本月】")},
                            {QStringLiteral("打印员"), QStringLiteral("王五")}});
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().contains(QStringLiteral("甲操作员乙|乙王五|丙【时间段:本月】"))) << pages.first().toStdString();
    // The print date is the server's.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("日期%1").arg(QDate::currentDate().year())));
}

TEST_F(PrintService, ListFromAGridPrintsWhatTheOperatorMaySee)
{
    QStandardItemModel model(0, 3);
    const QStringList fields{QStringLiteral("GoodsName"), QStringLiteral("CostPrice"), QStringLiteral("Amount")};
    for (int c = 0; c < fields.size(); ++c)
        model.setHeaderData(c, Qt::Horizontal, fields[c], FieldNameRole);
    const QList<QList<QVariant>> rows{{QStringLiteral("苹果"), 3.21, 100.0}, {QStringLiteral("香蕉"), 4.56, 50.25}};
    for (const auto &r : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &v : r) {
            auto *item = new QStandardItem;
            // The values keep their own types, so the number formats and footer sums have numbers
            // to work with.
            item->setData(v, Qt::EditRole);
            items << item;
        }
        model.appendRow(items);
    }
    DataGrid grid;
    grid.setModel(&model);
    QList<GridColumn> columns(3);
    columns[0].field = fields[0];
    columns[0].caption = QStringLiteral("商品名称");
    columns[1].field = fields[1];
    columns[1].caption = QStringLiteral("成本价");
    columns[1].displayFormat = QStringLiteral("0.00");
    columns[1].footer = FooterKind::Sum;
    // Marks the column whose values are hidden once the grid's cost display is switched off below.
    columns[1].costColumn = true;
    columns[2].field = fields[2];
    columns[2].caption = QStringLiteral("金额");
    columns[2].displayFormat = QStringLiteral("#,##0.00");
    columns[2].footer = FooterKind::Sum;
    grid.setColumns(columns);
    grid.setCostVisible(false);

    // The template's columns are taken from the grid, so the grid has to be fully set up before
    // this call.
    const int no = ensureDefaultTemplate(conn(), QStringLiteral("frmGoodsList"), QStringLiteral("商品列表"),
                                         reportColumnsFromGrid(grid));
    // The report reads the grid's masked model and not the plain one; with the plain model the
    // hidden costs would be printed.
    ModelReportDataSource source(grid.maskedModel());
    const QStringList pages = printToPdf(no, {{masterSourceName(), &source}});
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first();
    // The cost column keeps its caption. The last figure is the footer sum of the visible amounts,
    // 100 + 50.25 = 150.25.
    for (const char *s : {"商品列表", "商品名称", "成本价", "苹果", "香蕉", "100.00", "50.25", "150.25"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // One mask for each of the two rows, and none in the footer.
    EXPECT_EQ(occurrences(text, DataGrid::costMaskText()), 2) << text.toStdString();
    // The third value is the sum 3.21 + 4.56 = 7.77: a footer total would give the costs away as
    // well.
    for (const char *cost : {"3.21", "4.56", "7.77"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(cost))) << cost;
}

TEST_F(PrintService, FailuresAreShownWithTheirReasonAndPrintNothing)
{
    // The length is passed explicitly because the data contains a zero byte, at which the plain
    // constructor would stop after three characters.
    const int legacy = conn().scalar(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, Report) "
                                                    "VALUES ('frmOld', '旧样式', :r) RETURNING ReportNo"),
                                     {{"r", QByteArray("FRF\x00\x01\x02", 6)}}).toInt();
    // A template that is valid as XML but whose band asks for a source the print call does not
    // supply.
    ReportTemplate broken;
    broken.bands << bandOf(BandType::MasterData, QStringLiteral("MasterData1"), 6,
                           {textAt(QStringLiteral("Text1"), 0, 0, 50, 6, QStringLiteral("[Nowhere.Field]"))});
    broken.bands.last().dataSource = QStringLiteral("Nowhere");
    const int unbound = insertReportTemplate(conn(), QStringLiteral("frmOld"), QStringLiteral("没有数据源"), writeReportXml(broken));
    // A good template, stored last, so that its number plus 1000 belongs to no row.
    const int fine = insertReportTemplate(conn(), QStringLiteral("frmOld"), QStringLiteral("好的"), sampleXml(QStringLiteral("好的")));

    struct Case
    {
        const char *what;
        int reportNo;
        bool printer;
        // Text that the message must contain, such as the template's name or the missing source.
        const char *reason;
    };
    const Case cases[] = {
        {"row gone", fine + 1000, true, "已不存在"},
        {"legacy binary template", legacy, true, "旧样式"},
        {"source missing", unbound, true, "Nowhere"},
    };
    for (const Case &c : cases) {
        MessageLog messages;
        int made = 0;
        // Counts how often a printer is asked for. With a printer on offer the count must stay 0:
        // the failure has to be noticed before one is requested.
        const PrinterFactory previous = setPrinterFactory([&]() -> std::unique_ptr<QPrinter> {
            ++made;
            return c.printer ? std::make_unique<QPrinter>() : nullptr;
        });
        EXPECT_FALSE(printWithTemplate(conn(), c.reportNo, {}, {}, false)) << c.what;
        // Put back before the ASSERT below, which may leave the test. The factory refers to locals
        // of this loop pass and must not outlive them.
        setPrinterFactory(previous);
        ASSERT_EQ(messages.requests.size(), 1) << c.what;
        EXPECT_EQ(messages.requests.first().title, QStringLiteral("错误！")) << c.what;
        EXPECT_TRUE(messages.requests.first().text.contains(QString::fromUtf8(c.reason)))
            << c.what << ": " << messages.requests.first().text.toStdString();
        EXPECT_EQ(made, c.printer ? 0 : 1) << c.what;
    }
}

TEST_F(PrintService, WithoutAPrinterPrintingOffersThePreview)
{
    Bill bill(3);
    const int no = billTemplate();
    // A factory that returns null stands for a machine without a printer.
    const PrinterFactory previous = setPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    for (const bool accept : {true, false}) {
        MessageLog messages;
        messages.answer = accept ? MessageResult::Yes : MessageResult::No;
        // -1 means that no preview was opened, which a page count cannot be mistaken for.
        int pagesShown = -1;
        // Registered before the print call, because that call does not return until the preview is
        // closed. The handler notes the page count and then closes the dialog.
        if (accept)
            whenModal<ReportPreviewDialog>([&](ReportPreviewDialog *d) {
                pagesShown = d->preview()->pageCount();
                d->reject();
            });
        // Accepting the preview counts as success even though the dialog is then closed with
        // reject(); declining it returns false.
        EXPECT_EQ(printWithTemplate(conn(), no, bill.sources(), {}, false), accept);
        ASSERT_EQ(messages.requests.size(), 1) << messages.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(messages.requests.first().buttons, MessageButtons::YesNo);
        EXPECT_TRUE(messages.requests.first().text.contains(QStringLiteral("没有可用的打印机")));
        EXPECT_TRUE(messages.requests.first().text.contains(QStringLiteral("PDF")));
        EXPECT_EQ(pagesShown, accept ? 1 : -1);
    }
    setPrinterFactory(previous);
}

TEST_F(PrintService, PreviewShowsThePagesAndPrintsNothing)
{
    Bill bill(3);
    const int no = billTemplate();
    // Set up only to count jobs: looking at the preview must not send one.
    PdfPrinter pdf(dir.filePath(QStringLiteral("never.pdf")));
    int pagesShown = -1;
    QString title;
    whenModal<ReportPreviewDialog>([&](ReportPreviewDialog *d) {
        pagesShown = d->preview()->pageCount();
        title = d->windowTitle();
        d->reject();
    });
    EXPECT_TRUE(printWithTemplate(conn(), no, bill.sources(), {}, true));
    EXPECT_EQ(pagesShown, 1);
    EXPECT_EQ(title, QStringLiteral("采购订单（标准）")); // the report is titled with the template's name
    EXPECT_EQ(pdf.jobs, 0);
}

TEST_F(PrintService, ChangeToChTurnsAmountsIntoCapitalWords)
{
    const Decimal amount = *Decimal::parse("12.05");
    // The same amount as a double, as text with blanks around it and as a decimal has to give the
    // same words.
    EXPECT_EQ(ChangeToCh({12.05}).toString(), MoneyToChinese(amount));
    EXPECT_EQ(ChangeToCh({QStringLiteral(" 12.05 ")}).toString(), MoneyToChinese(amount));
    EXPECT_EQ(ChangeToCh({amount.toVariant()}).toString(), QStringLiteral("拾贰元零伍分"));
    // Null and empty text count as zero, so an empty field prints the words for zero and raises no
    // error.
    EXPECT_EQ(ChangeToCh({QVariant()}).toString(), MoneyToChinese(0));
    EXPECT_EQ(ChangeToCh({QString()}).toString(), MoneyToChinese(0));
    // Refused are a call without arguments, text that is not a number and an amount that is too
    // large.
    const QVariantList refused[] = {{}, {QStringLiteral("abc")}, {1e20}};
    for (const QVariantList &args : refused)
        EXPECT_THROW(ChangeToCh(args), ReportError);

    // Templates call it by any letter case.
    registerPrintFunctions();
    // The argument is a literal, so the environment needs no sources or variables. The error text
    // is printed if the evaluation fails.
    ExpressionEnvironment env;
    QString error;
    EXPECT_EQ(evaluateReportExpression(QStringLiteral("changetoch(100)"), env, &error).toString(), MoneyToChinese(100))
        << error.toStdString();
}

TEST(ModelReportDataSource, FieldsFromTheHeaderAndRawValues)
{
    QStandardItemModel model(2, 2);
    // Column 0 has both a field name and a title, and the field name wins. Column 1 below has only
    // a title, which then serves as its name.
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("GoodsName"), FieldNameRole);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("商品名称"), Qt::DisplayRole);
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("数量"), Qt::DisplayRole); // no field name: the title
    model.setData(model.index(0, 0), QStringLiteral("苹果"));
    model.setData(model.index(0, 1), 3);
    model.setData(model.index(1, 1), 4.5);
    ModelReportDataSource source(&model);
    EXPECT_EQ(source.fieldNames(), (QStringList{QStringLiteral("GoodsName"), QStringLiteral("数量")}));
    EXPECT_EQ(source.rowCount(), 2);
    // Field names are found regardless of letter case.
    EXPECT_EQ(source.value(0, QStringLiteral("goodsname")).toString(), QStringLiteral("苹果"));
    EXPECT_EQ(source.value(1, QStringLiteral("数量")).toDouble(), 4.5);
    // An unknown field and a row past the end (valid rows are 0 and 1) give an invalid value and
    // no error.
    EXPECT_FALSE(source.value(0, QStringLiteral("Missing")).isValid());
    EXPECT_FALSE(source.value(2, 0).isValid());

    // Each value encodes its position as row * 10 + column, so row 2 of field B (column 1) must
    // give 21.
    CallbackReportDataSource callback({QStringLiteral("A"), QStringLiteral("B")}, [] { return 3; },
                                      [](int row, int column) { return QVariant(row * 10 + column); });
    EXPECT_EQ(callback.rowCount(), 3);
    EXPECT_EQ(callback.value(2, QStringLiteral("b")).toInt(), 21);
    EXPECT_FALSE(callback.value(0, QStringLiteral("C")).isValid());
}
