/*
 * Drives the till's look-up windows, card choice, receipts and customer screen with simulated keys
 * and clicks, and checks what they show or print. The fixture seeds the databases and the till
 * state, and each test then opens its windows on them. Printed reports go to a sink that keeps
 * their texts, and messages collect in `shown`. Windows that block are answered by a
 * KeyboardScript, which has to exist before the key that opens them. The sink and the sale hooks
 * are shared state, so they are reset after use.
 */
#include "tests/pos/TillFixture.h"
#include "tests/pos/KeyboardScript.h"

#include "pos/QTIniRoutines.h"
#include "pos/Receipts.h"
#include "pos/SaleBill.h"
#include "pos/SecondScreen.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/TillQueries.h"
#include "pos/ui/DoubleScreenWindow.h"
#include "pos/ui/SaleScreen.h"
#include "pos/ui/TillQueryWindows.h"
#include "tests/foundation/EnglishEdition.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesigner.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace tolvex::pos::test {

namespace lasttill {

// Gathers the texts page by page in the order of the items and leaves out empty ones, so tests
// look for a text and not for its position.
QStringList lastTillReportTexts(const PreparedReport &r)
{
    QStringList texts;
    for (int p = 0; p < r.pageCount(); ++p)
        for (const PreparedReport::Item &i : r.pageItems(p))
            if (!i.text.isEmpty())
                texts << i.text;
    return texts;
}

// The texts of one grid column, top to bottom.
QStringList lastTillColumn(const QTableWidget *g, int column)
{
    QStringList out;
    // A cell without an item gives an empty text, so that list positions still match the rows.
    for (int r = 0; r < g->rowCount(); ++r)
        out << (g->item(r, column) ? g->item(r, column)->text() : QString());
    return out;
}

// A click on a column title, as the cashier gives it (Ctrl held to add).
void lastTillClickTitle(QTableWidget *g, int column, Qt::KeyboardModifiers mods = {})
{
    QHeaderView *h = g->horizontalHeader();
    // Aims at the middle of the title, clear of the edges where a drag resizes the column: a
    // section at 100 that is 60 wide is clicked at 130. The position is relative to the viewport,
    // which is also the widget that receives the click.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
}

QPushButton *lastTillButton(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace lasttill

using namespace lasttill;

// Shop P1 with cashier A (sales, look-ups, settings rights), two sales with
// their lines, goods, cards and stock, alike on the server and in the local
// store.
class LastTillLookup : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // Comes first because the loop below writes to the server's connection as well as to the
        // local one.
        ASSERT_TRUE(goOnline());
        // The same rows on both sides let a test switch the till off line and still find its goods
        // and cards.
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
            addCashier(*c, QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                       {3, 4, 6, 7, 14, 20});
            c->exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice) VALUES"
                                   "('G1', 'A01', '铅笔', 'B1', 2), ('G2', 'A02', '橡皮', 'B2', 1), "
                                   "('G3', 'A03', '尺子', 'B3', 3)"));
            // Dated today, because the sale look-up is opened without touching its filters and has
            // to list this sale.
            c->exec(QStringLiteral("INSERT INTO QTSaleOrder(OrderNo, ShopNo, CashierNo, OrderDate, Amount, RealAmount, "
                                   "AdjustAmount) VALUES('XS01', 'P1', 'A', :d, 7, 7, 0)"),
                    {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(9, 0))}});
            c->exec(QStringLiteral("INSERT INTO QTSaleOrderDetail(OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsNAme, "
                                   "Quantity, Price, Amount) VALUES('XS01', 1, 'G1', 'A01', '铅笔', 2, 2, 4), "
                                   "('XS01', 2, 'G3', 'A03', '尺子', 1, 3, 3)"));
            // Kind and mode are stored in Chinese whatever the edition; the English test relies on
            // that to see them translated for display.
            c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount, "
                                   "Amount, PointTotal) VALUES('C1', 'VIP1', 'Ann', '普通会员卡', '固定折扣', 90, 0, 0), "
                                   "('C2', 'SV1', 'Bob', '储值卡', '会员价消费', 0, 50, 0)"));
        }
        // G1 and G2 share the quantity 5 on purpose: the tie shows whether a second sort column
        // takes effect.
        server().exec(QStringLiteral("INSERT INTO CKCurrStore(GoodsNo, StoreNo, Quantity) VALUES"
                                     "('G1', 'S01', 5), ('G2', 'S01', 5), ('G3', 'S01', 12)"));
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strShopName = QStringLiteral("一店");
        s.strStoreNo = QStringLiteral("S01");
        s.strCashierNo = QStringLiteral("A");
        s.strCashierName = QStringLiteral("收银员001");
        s.intAmountPoint = 2;
        ensureReceiptTemplates(QFileInfo(iniFile()).absolutePath());
    }
    void TearDown() override
    {
        // The sinks hold references to local variables of the test body, which are gone by now, so
        // a later print must not reach them.
        setReceiptReportSink({});
        TillTest::TearDown();
    }
};

// "打 印" prints the chosen sale through the look-up's own template file
// with the sale's lines and the receipt variables; Ctrl+Alt+Y opens the
// designer on that same file, with the same lines.
TEST_F(LastTillLookup, SalesLookUpPrintsAndDesignsItsOwnTemplate)
{
    // The shop's own layout of the file: its title tells it from the others.
    const QString file = QDir(QFileInfo(iniFile()).absolutePath()).filePath(QStringLiteral("QTSalePrint.frf"));
    // Starts from the built-in layout and changes just the title, so the rest of the receipt still
    // fills as usual while the title proves which file was read.
    ReportTemplate own = defaultReceiptTemplate(ReceiptTemplateKind::SaleList, false);
    own.bands.first().objects.first().text = QStringLiteral("本店销售单 [店名称]");
    QString error;
    ASSERT_TRUE(saveReportFile(file, own, &error)) << error.toStdString();

    QList<QStringList> printed;
    // Each report adds one list, so the size of `printed` counts the print-outs.
    setReceiptReportSink([&printed](const PreparedReport &r) { printed << lastTillReportTexts(r); });
    TfrmTillQuery w(TillQuery::SaleDetail);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.grid->rowCount(), 1);
    // Printing works on the chosen sale, so a real click selects the row first.
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.grid->visualRect(w.grid->model()->index(0, 0)).center());
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnPrint")), Qt::LeftButton);
    ASSERT_EQ(printed.size(), 1) << shown->texts().join(QLatin1Char('|')).toStdString();
    const QStringList &texts = printed.first();
    // The variable in brackets is replaced by the shop's name: "[店名称]" becomes "一店".
    EXPECT_TRUE(texts.contains(QStringLiteral("本店销售单 一店"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("铅笔")));
    EXPECT_TRUE(texts.contains(QStringLiteral("尺子")));
    EXPECT_TRUE(texts.contains(QStringLiteral("收银员：收银员001")));

    QString designerTitle;
    // The script must be running before the key is pressed: the designer is modal and holds
    // keyClick until it closes, and the script's timer fires inside that wait. Escape closes the
    // designer, which lets the test go on.
    KeyboardScript design({{QStringLiteral("ReportDesigner"), [&](QWidget *d) {
                                // The cast is unchecked and relies on the object name that the
                                // script matched.
                                auto *designer = static_cast<ReportDesigner *>(d);
                                designerTitle = designer->reportTemplate().bands.first().objects.first().text;
                                key(Qt::Key_Escape);
                            }}});
    QTest::keyClick(w.grid, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(design.done());
    // The designer shows the template itself, so the variable is still unfilled here, unlike in
    // the print.
    EXPECT_EQ(designerTitle, QStringLiteral("本店销售单 [店名称]"));
    EXPECT_TRUE(shown->shown.isEmpty()) << shown->texts().join(QLatin1Char('|')).toStdString();
}

// The stock look-up sorts by the columns marked on their titles: a click
// marks one (again: the other way), Ctrl+click adds one; a new query keeps
// the marking.
TEST_F(LastTillLookup, StockSortsByMarkedColumns)
{
    TfrmTillQuery w(TillQuery::Stock);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.grid->rowCount(), 3);
    struct Step
    {
        const char *what;
        int column;
        bool ctrl;
        const char *codes;
        const char *quantityTitle;
    };
    // The steps run on one window, each starting from the marking the last one left. With
    // quantities 5, 5 and 12, descending gives A03 first and leaves A01 and A02 tied; adding the
    // code column descending turns the tie into A02, A01. The digit after the arrow is the
    // column's rank and appears only while two columns are marked. A third Ctrl+click removes a
    // column, and a plain click drops the other marks.
    const Step steps[] = {
        {"quantity ascending", 4, false, "A01,A02,A03", "数量 \u25B2"},
        {"quantity descending", 4, false, "A03,A01,A02", "数量 \u25BC"},
        {"then code ascending", 0, true, "A03,A01,A02", "数量 \u25BC1"},
        {"then code descending", 0, true, "A03,A02,A01", "数量 \u25BC1"},
        {"code unmarked again", 0, true, "A03,A01,A02", "数量 \u25BC"},
        {"code alone", 0, false, "A01,A02,A03", "数量"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        lastTillClickTitle(w.grid, s.column, s.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(lastTillColumn(w.grid, 0).join(QLatin1Char(',')), QLatin1String(s.codes));
        // The quantity title is checked in every step, also when the code column was clicked,
        // because its rank and arrow depend on the other marks.
        EXPECT_EQ(w.grid->horizontalHeaderItem(4)->text(), QString::fromUtf8(s.quantityTitle));
    }
    // Quantity descending, then code: kept through "查询".
    lastTillClickTitle(w.grid, 4);
    // The table above ended with the code column alone, so the first click marks quantity
    // ascending and this one turns it round.
    lastTillClickTitle(w.grid, 4);
    lastTillClickTitle(w.grid, 0, Qt::ControlModifier);
    // The second Ctrl+click turns the added code column to descending, an order that the query
    // could not give by chance.
    lastTillClickTitle(w.grid, 0, Qt::ControlModifier);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnQuery")), Qt::LeftButton);
    EXPECT_EQ(lastTillColumn(w.grid, 0).join(QLatin1Char(',')), QStringLiteral("A03,A02,A01"));
    EXPECT_EQ(lastTillColumn(w.grid, 4).join(QLatin1Char(',')), QStringLiteral("12,5,5"));
}

// A look-up with no rows exports nothing: the hint, no save dialog, no file.
TEST_F(LastTillLookup, EmptyLookUpsSayThereIsNothingToExport)
{
    struct Case
    {
        TillQuery kind;
        const char *filter;
        const char *button;
    };
    // The sale look-up has two export buttons, one for the sales and one for their lines, and both
    // must refuse.
    const Case cases[] = {{TillQuery::Goods, "edtGoodsName", "btnExport"},
                          {TillQuery::Stock, "edtGoodsName", "btnExport"},
                          {TillQuery::SaleDetail, "edtOrderNo", "btnExportMain"},
                          {TillQuery::SaleDetail, "edtOrderNo", "btnExportLines"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Without this the hint of the previous case would satisfy the check of the next.
        shown->shown.clear();
        TfrmTillQuery w(c.kind);
        int asked = 0;
        // Stands in for the save dialog: it counts the calls and would hand back a usable path, so
        // a wrong export would show up both in the count and as a file.
        w.askFile = [&asked, this](const QString &) {
            ++asked;
            return home->filePath(QStringLiteral("export"));
        };
        w.show();
        QApplication::processEvents();
        QTest::keyClicks(w.findChild<QLineEdit *>(QLatin1String(c.filter)), QStringLiteral("nothing like it"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnQuery")), Qt::LeftButton);
        // The export check means something only if the filter really emptied the grid, so the test
        // stops here otherwise.
        ASSERT_EQ(w.grid->rowCount(), 0);
        QTest::mouseClick(w.findChild<QPushButton *>(QLatin1String(c.button)), Qt::LeftButton);
        EXPECT_TRUE(shown->saw(QStringLiteral("没有可导出的数据"))) << shown->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(QFileInfo::exists(home->filePath(QStringLiteral("export.xlsx"))));
    }
}

// The English till shows the stored Chinese kinds and modes of a card with
// their English labels: in the card choice, in the sale screen's pricing
// mode and in the cards look-up.
TEST_F(LastTillLookup, EnglishCardLabelsWhereTheCardShows)
{
    // Declared ahead of the windows, so that it lives longer than each of them.
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    // Set before the shift starts, so that the shift and the sales below run off line; the local
    // store holds the same cards.
    till().blnOnLine = false;
    ASSERT_TRUE(StartOnDuty(100));
    installSaleScreenHooks();
    struct Case
    {
        const char *code;
        const char *kind;
        const char *mode;
    };
    // The stored 固定折扣 must show as "User-define discount" and 会员价消费 as "Consume at member price";
    // the kinds 普通会员卡 and 储值卡 are translated likewise.
    const Case cases[] = {{"VIP1", "Common card", "User-define discount"},
                          {"SV1", "Saving Card", "Consume at member price"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        TfrmQTSale screen;
        screen.show();
        QApplication::processEvents();
        QStringList panel;
        // The labels are read between the Enter that looks the card up and the F12 that accepts
        // it, while the window still exists.
        KeyboardScript choose({{QStringLiteral("frmSelectCards"), [&panel, &c](QWidget *w) {
                                    typeInto(w, "edtCardCode", QLatin1String(c.code), true);
                                    for (const char *v : {"value0", "value1"})
                                        panel << w->findChild<QLabel *>(QLatin1String(v))->text();
                                    key(Qt::Key_F12);
                                }}});
        QTest::keyClick(screen.edtGoods, Qt::Key_F4);
        EXPECT_TRUE(choose.done());
        EXPECT_EQ(panel, QStringList({QLatin1String(c.kind), QLatin1String(c.mode)}));
        EXPECT_EQ(screen.lblCardMode->text(), QLatin1String(c.mode));
        screen.hide();
    }
    // The hooks are shared, so they are cleared for later tests. The checks since their
    // installation are EXPECTs, which carry on after a failure; an ASSERT there would return early
    // and skip this line.
    saleHooks() = SaleHooks();

    TfrmTillQuery cards(TillQuery::Cards);
    cards.show();
    QApplication::processEvents();
    // Of the two stored cards the look-up opens with one, the VIP1 card, whose kind and mode are
    // checked below.
    ASSERT_EQ(cards.grid->rowCount(), 1);
    EXPECT_EQ(cards.grid->item(0, 2)->text(), QStringLiteral("Common card"));
    EXPECT_EQ(cards.grid->item(0, 3)->text(), QStringLiteral("User-define discount"));
}

// Each edition prints lay-bys with its own template, which fills the shop's
// header, its name and the cashier; the English customer screen greets in
// English until its settings say otherwise.
TEST_F(LastTillLookup, EnglishLaybyReceiptAndCustomerScreen)
{
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    // Covers the main block of Chinese characters, but not full-width punctuation such as "：".
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    // Written before readReceiptOptions() reads the file below.
    QTWriteIniValues(iniFile(), {{ini::Options, QStringLiteral("Header"), QStringLiteral("Corner Shop")}});
    // The fixture's shop and cashier names are Chinese and would trip the search for Chinese
    // characters. They have to change before receiptPeopleFromTill() is called.
    till().strShopName = QStringLiteral("First shop");
    till().strCashierName = QStringLiteral("Cashier Bob");
    ReceiptSale sale;
    sale.people = receiptPeopleFromTill();
    sale.header.orderNo = QStringLiteral("LB01");
    sale.lines << ReceiptLine{QStringLiteral("A01"), QStringLiteral("B1"), QStringLiteral("Pencil"), Decimal(2), Decimal(2),
                              Decimal(100), Decimal(4)};
    QStringList printed;
    // Assigns instead of appending, so `printed` holds the texts of the last report only.
    setReceiptReportSink([&printed](const PreparedReport &r) { printed = lastTillReportTexts(r); });
    printReceiptTemplateOf(ReceiptTemplateKind::Layby, readReceiptOptions(iniFile()), sale);
    EXPECT_TRUE(printed.contains(QStringLiteral("Corner Shop"))) << printed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Shop: First shop")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Cashier: Cashier Bob")));
    // A label left untranslated anywhere on the receipt fails here, even one that no check above
    // names.
    EXPECT_FALSE(printed.join(QLatin1Char('|')).contains(han)) << printed.join(QLatin1Char('|')).toStdString();

    // This test has written nothing but the receipt header to the settings, so the screen has to
    // fall back on its default greeting.
    TfrmDoubelScreen customer;
    customer.show();
    QApplication::processEvents();
    EXPECT_EQ(customer.lblTitle->text(), QStringLiteral("Welcome"));
    EXPECT_TRUE(customer.lblWelcome->text().contains(QStringLiteral("Welcome")));
    EXPECT_FALSE(customer.lblWelcome->text().contains(han));
}

} // namespace tolvex::pos::test
