#include "reports/ui/TfrmSetGoodsPrice.h"

#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "tests/stock/StockFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tolvex;
using namespace tolvex::test;

namespace {

class PriceGridWindow : public StockDb
{
protected:
    void TearDown() override
    {
        delete m_window;
        conn().exec(QStringLiteral("DELETE FROM JBGoods WHERE GoodsNo = 'G9'"));
        StockDb::TearDown();
    }
    QPointer<QWidget> m_window;
};

} // namespace

// The price grid is a report window with its filter, export and an editable
// grid: it saves the edited prices and says so, a new cost values the stock
// rows with it; a save that fails (the goods was deleted meanwhile) is an
// error box, not a hint, and keeps the edits.
TEST_F(PriceGridWindow, SavesEditsMovesTheStockCostOrSaysWhyNot)
{
    conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES ('G1', 'K2', 3, 2, 6)"));
    conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag, SRefPrice) VALUES "
                               "('G9', 'A009', '橡皮', 0, 1)"));
    auto *w = new TfrmSetGoodsPrice;
    m_window = w;
    w->show();
    DataSet *ds = w->dtsReport();
    ASSERT_TRUE(ds->isActive());
    EXPECT_FALSE(w->dbgReport()->isReadOnly());
    EXPECT_TRUE(w->saveButton()->isEnabled());
    // The panel filters by a part of the code or the name.
    w->panelEdit(QStringLiteral("GoodsName"))->setText(QStringLiteral("笔"));
    w->suiBtQueryClick();
    EXPECT_EQ(ds->recordCount(), 2);
    w->panelEdit(QStringLiteral("GoodsName"))->clear();
    w->suiBtQueryClick();

    ASSERT_TRUE(ds->locate(QStringLiteral("GoodsNo"), QStringLiteral("G1")));
    ds->setValue(QStringLiteral("SRefPrice"), dec("2.5").toVariant());
    ds->setValue(QStringLiteral("CostPrice"), dec("9").toVariant());
    ds->post();
    w->tbCClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("保存成功！"));
    EXPECT_EQ(bills::amountOf(conn().scalar(QStringLiteral("SELECT SRefPrice FROM JBGoods WHERE GoodsNo = 'G1'"))), dec("2.5"));
    EXPECT_EQ(cost("G1"), dec("9"));
    EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec("90"));
    EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K2")), dec("27"));

    // What the grid shows is exported.
    GridTable exported;
    setSpreadsheetWriter([&](const GridTable &t, const QString &, QString *) {
        exported = t;
        return true;
    });
    QTemporaryDir tmp;
    w->exportTo(tmp.path() + QStringLiteral("/prices"));
    setSpreadsheetWriter({});
    EXPECT_EQ(exported.rows.size(), ds->recordCount());

    ASSERT_TRUE(ds->locate(QStringLiteral("GoodsNo"), QStringLiteral("G9")));
    ds->setValue(QStringLiteral("SRefPrice"), dec("3").toVariant());
    ds->post();
    conn().exec(QStringLiteral("DELETE FROM JBGoods WHERE GoodsNo = 'G9'"));
    w->tbCClick();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("保存失败！"))) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().title, QStringLiteral("错误！"));
    EXPECT_TRUE(ds->hasUpdates());
}
