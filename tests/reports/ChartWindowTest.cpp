/*
 * Checks the chart window and a report's drill-down against seeded clients, levels and sale
 * chances. The chart window queries its rows, turns them into labelled points and gives the same
 * points to a bar series and a pie series; the tests compare both with the seed and look at the
 * picture saved from the chart on show. The drill-down test starts from a summary row and reads
 * the rows of the window it opens.
 */
#include "foundation/mainwindow/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportWindows.h"
#include "reports/ui/TfrmRootQryChart.h"
#include "tests/reports/ReportsFixture.h"

#include <QApplication>
#include <QBarSeries>
#include <QLineEdit>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPieSeries>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tolvex;

namespace {

class ChartWindow : public test::ReportsDb
{
protected:
    void SetUp() override
    {
        test::ReportsDb::SetUp();
        exec(QStringLiteral("DELETE FROM JBClientLevel"));
        exec(QStringLiteral("INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES "
                            "('L1', '01', '金牌'), ('L2', '02', '银牌')"));
        // Two clients at L1, one at L2 and one with no level give groups of 2, 1 and 1; the NULL
        // is what makes the group 未设置 appear.
        exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, ClientLevelNo) VALUES "
                            "('C1', 'C1', '甲', 'L1'), ('C2', 'C2', '乙', 'L1'), ('C3', 'C3', '丙', 'L2'), "
                            "('C4', 'C4', '丁', NULL)"));
    }
    void TearDown() override
    {
        exec(QStringLiteral("DELETE FROM KHSaleChanceDetail"));
        exec(QStringLiteral("DELETE FROM KHSaleChance"));
        test::ReportsDb::TearDown();
        exec(QStringLiteral("DELETE FROM JBClientLevel"));
    }

    // The saved picture has the chart's size and more than a few colours.
    static void expectPicture(const QString &file, const QSize &size)
    {
        const QImage image(file);
        // An ASSERT leaves only this helper, which has to return void for it; the calling test
        // goes on after the failure.
        ASSERT_FALSE(image.isNull()) << file.toStdString();
        EXPECT_EQ(image.size(), size);
        QSet<QRgb> colours;
        // Every third pixel both ways is enough: 300 by 300 pixels give 100 × 100 samples. A blank
        // picture would yield a single colour, while the check asks for at least five.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 4) << "blank picture";
    }
};

} // namespace

// A client statistic opens on its bars in the 3D view, draws the same points
// as a pie, saves the chart shown, and hides and shows its grid.
TEST_F(ChartWindow, ClientLevelsAsBarsAndPieSavedAsPictures)
{
    registerReportWindows();
    // made owns the window and w is the same object seen as its chart class, so nothing is deleted
    // by hand. The cast gives null if the registry made another class.
    std::unique_ptr<QWidget> made(WindowRegistry::instance().create(QStringLiteral("TfrmQryClientLevel"), nullptr));
    auto *w = qobject_cast<TfrmRootQryChart *>(made.get());
    ASSERT_NE(w, nullptr);
    w->resize(900, 700);
    w->show();
    EXPECT_EQ(w->cmbChartType()->currentIndex(), 0);
    EXPECT_EQ(w->pgChart()->currentIndex(), 0);
    EXPECT_TRUE(w->chk3D()->isChecked());
    EXPECT_EQ(w->tbZoom()->value(), 100);
    EXPECT_EQ(w->tbRotate()->value(), 0);
    EXPECT_EQ(w->tbElevation()->value(), 0);
    EXPECT_EQ(w->strTitle, QStringLiteral("客户等级分析统计"));

    QStringList drawn;
    for (const ChartPoint &p : w->points())
        drawn << QStringLiteral("%1=%2").arg(p.label).arg(p.value);
    // Sorted because the order of the groups is not under test.
    drawn.sort();
    EXPECT_EQ(drawn, (QStringList{"未设置=1", "金牌=2", "银牌=1"}));
    ASSERT_EQ(w->barSeries()->barSets().size(), 1);
    EXPECT_EQ(w->barSeries()->barSets().first()->count(), 3);
    EXPECT_EQ(w->pieSeries()->count(), 3);

    QTemporaryDir dir;
    const QString bars = dir.filePath(QStringLiteral("bars.bmp"));
    const QString pie = dir.filePath(QStringLiteral("pie.bmp"));
    ASSERT_TRUE(w->saveChart(bars));
    expectPicture(bars, w->barView()->size());
    w->cmbChartType()->setCurrentIndex(1);
    EXPECT_EQ(w->pgChart()->currentWidget(), w->pieView());
    // 25 on the slider has to give a start angle of 90 degrees, which fits 100 steps for a full
    // turn: 25 × 3.6 = 90.
    w->tbRotate()->setValue(25);
    EXPECT_DOUBLE_EQ(w->pieSeries()->pieStartAngle(), 90.0);
    ASSERT_TRUE(w->saveChart(pie));
    expectPicture(pie, w->pieView()->size());
    // Would fail if saveChart() took the bars whichever page is up.
    EXPECT_NE(QImage(bars), QImage(pie));

    // The grid hides, stays hidden through a refresh, and the charts follow
    // the rows queried again.
    auto *gridButton = w->findChild<QToolButton *>(QStringLiteral("suitbDetail"));
    ASSERT_NE(gridButton, nullptr);
    EXPECT_EQ(gridButton->text(), QStringLiteral("隐藏网格"));
    gridButton->click();
    EXPECT_FALSE(w->gridPanel()->isVisible());
    EXPECT_EQ(gridButton->text(), QStringLiteral("显示网格"));
    // C4 was the only client without a level. Once it moves to L2 the group 未设置 is gone, so three
    // slices become two.
    exec(QStringLiteral("UPDATE JBClient SET ClientLevelNo = 'L2' WHERE ClientNo = 'C4'"));
    w->refresh();
    EXPECT_FALSE(w->gridPanel()->isVisible());
    EXPECT_EQ(w->pieSeries()->count(), 2);
}

// A value column without numbers draws nothing and saves an empty chart.
TEST_F(ChartWindow, AValueColumnWithoutNumbersDrawsNothing)
{
    // d is a copy, so pointing its value column at the text column LevelName leaves the registered
    // definition as it was.
    ReportDefinition d = *findReportDefinition(QStringLiteral("TfrmQryClientLevel"));
    d.chartValue = QStringLiteral("LevelName");
    TfrmRootQryChart w(d);
    w.resize(600, 500);
    w.show();
    EXPECT_TRUE(w.points().isEmpty());
    EXPECT_EQ(w.barSeries()->barSets().first()->count(), 0);
    EXPECT_EQ(w.pieSeries()->count(), 0);
    w.tbElevation()->setValue(60);
    w.cmbChartType()->setCurrentIndex(1);
    QTemporaryDir dir;
    EXPECT_TRUE(w.saveChart(dir.filePath(QStringLiteral("empty.bmp"))));

    double v = 0;
    const struct {
        QVariant value;
        bool number;
    } cases[] = {{QVariant(QStringLiteral("12")), true}, {QVariant(3.5), true}, {QVariant(QStringLiteral("金牌")), false},
                 {QVariant(), false}, {QVariant(QStringLiteral("")), false}, {QVariant(QStringLiteral("nan")), false}};
    for (const auto &c : cases)
        EXPECT_EQ(chartNumber(c.value, &v), c.number) << c.value.toString().toStdString();
}

// A sale-chance summary row drills to that chance's quoted goods only, under
// the summary's explanation, with the client in the detail's panel.
TEST_F(ChartWindow, SaleChanceDrillShowsOnlyThatChance)
{
    exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('TG1', 'G1', '苹果'), ('TG2', 'G2', '梨')"));
    // Both chances belong to client C1 and both quote G1, so a drill that filtered by client or
    // goods alone would also bring in G1/S2.
    exec(QStringLiteral("INSERT INTO KHSaleChance (SaleChanceNo, ClientNo, Theme, PreAmount, DiffAmount) VALUES "
                        "('S1', 'C1', '春季', 100, 10), ('S2', 'C1', '秋季', 50, 5)"));
    exec(QStringLiteral("INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo, GoodsCode, GoodsName, Quantity, WeAmount, "
                        "ClientAmount, DiffAmount) VALUES ('S1', 'TG1', 'G1', '苹果', 1, 60, 55, 5), "
                        "('S1', 'TG2', 'G2', '梨', 1, 40, 35, 5), ('S2', 'TG1', 'G1', '苹果', 2, 50, 45, 5)"));
    registerReportWindows();
    auto *summary = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryClientChanceTotal")));
    ASSERT_TRUE(summary->init());
    ASSERT_EQ(summary->dtsReport()->recordCount(), 2);
    // The drill starts from the current row, so S1 has to be located first.
    ASSERT_TRUE(summary->dtsReport()->locate(QStringLiteral("SaleChanceNo"), QStringLiteral("S1")));
    summary->ShowDrillDown(1);
    TfrmRootReport *detail = nullptr;
    // The test gets no pointer to the window that the drill opens, so it looks for the object name
    // among all widgets; a null afterwards means that none was found.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmQryClientChanceDetail"))
            detail = qobject_cast<TfrmRootReport *>(w);
    ASSERT_NE(detail, nullptr);
    QStringList goods;
    for (int r = 0; r < detail->dtsReport()->recordCount(); ++r)
        goods << detail->dtsReport()->valueAt(r, detail->dtsReport()->fieldIndex(QStringLiteral("GoodsCode"))).toString()
                     + QLatin1Char('/')
                     + detail->dtsReport()->valueAt(r, detail->dtsReport()->fieldIndex(QStringLiteral("SaleChanceNo"))).toString();
    goods.sort();
    EXPECT_EQ(goods, (QStringList{"G1/S1", "G2/S1"}));
    EXPECT_EQ(detail->explainText(), summary->explainText());
    EXPECT_EQ(detail->panelEdit(QStringLiteral("ClientCode"))->text(), QStringLiteral("C1"));
    EXPECT_EQ(detail->panelEdit(QStringLiteral("ClientName"))->text(), QStringLiteral("甲"));
    // detail goes first: were it a child of summary, deleting summary would already have deleted
    // it.
    delete detail;
    delete summary;
}
