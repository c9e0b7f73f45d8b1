/*
 * Opens the shift log window on two known shifts, checks which columns are frozen, then clicks a
 * grid cell and compares the panel's labels with that shift's data. The fixture replaces the shop,
 * cashier and shift rows, so the expected count and names are exact.
 */
#include "bills/ui/TillSaleWindows.h"
#include "platform/grid/DataGrid.h"
#include "tests/bills/BillsFixture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Two shifts of two cashiers in one shop.
class LastShiftLog : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        for (const char *t : {"QTOnOverOrder", "QTCashier", "QTShop"})
            conn().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        conn().exec("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('P1', 'P1', '东门店', 'K1')");
        conn().exec("INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo) VALUES ('C1', '01', '张三', 'P1'), "
                    "('C2', '02', '李四', 'P1')");
        // The amounts agree within each shift: 100 + 50 - 20 = 130 for S1 and 200 + 70 - 0 = 270
        // for S2.
        conn().exec("INSERT INTO QTOnOverOrder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, OnBoxAmount, CashAmount, "
                    "GetAmount, OverAmount) VALUES ('S1', 'P1', 'C1', '2026-12-01 08:00:00', '2026-12-01 20:00:00', 100, 50, "
                    "20, 130), ('S2', 'P1', 'C2', '2026-12-02 08:00:00', '2026-12-02 20:00:00', 200, 70, 0, 270)");
    }
};

} // namespace

// The shift's number and shop stay in view as frozen columns; the panel
// under the grid shows every column of the row the clerk clicks.
TEST_F(LastShiftLog, FrozenColumnsAndTheRowDetailPanel)
{
    QPointer<TfrmQTOnOverLog> w = new TfrmQTOnOverLog;
    w->resize(900, 600);
    w->show();
    QApplication::setActiveWindow(w);
    DataGrid *grid = w->gdSystemLog();
    ASSERT_EQ(w->dtsLog()->recordCount(), 2);
    EXPECT_EQ(grid->frozenColumnCount(), 2);
    EXPECT_TRUE(grid->isFrozenColumn(w->dtsLog()->fieldIndex(QStringLiteral("OrderNo"))));
    EXPECT_TRUE(grid->isFrozenColumn(w->dtsLog()->fieldIndex(QStringLiteral("ShopName"))));
    EXPECT_FALSE(grid->isFrozenColumn(w->dtsLog()->fieldIndex(QStringLiteral("CashierName"))));

    QFrame *panel = w->rowDetailData();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("RowDetailData"));
    EXPECT_TRUE(panel->isVisible());
    auto detail = [&](const char *field) {
        auto *l = panel->findChild<QLabel *>(QStringLiteral("RowDetail_") + QLatin1String(field));
        return l ? l->text() : QStringLiteral("<none>");
    };

    // A click on the second row's cashier cell.
    QTableView *view = grid->view();
    // S2 is found by its number and its data set row mapped to a view row, so the test does not
    // rely on the display order.
    const int viewRowOfS2 = grid->viewRow(w->dtsLog()->findRow(w->dtsLog()->fieldIndex(QStringLiteral("OrderNo")), QStringLiteral("S2")));
    ASSERT_GE(viewRowOfS2, 0);
    const QModelIndex cell = view->model()->index(viewRowOfS2, w->dtsLog()->fieldIndex(QStringLiteral("CashierName")));
    // Scrolling comes first because visualRect gives viewport coordinates, and the click must land
    // inside the viewport.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    EXPECT_EQ(detail("OrderNo"), QStringLiteral("S2"));
    EXPECT_EQ(detail("CashierName"), QStringLiteral("李四"));
    EXPECT_EQ(detail("ShopName"), QStringLiteral("东门店"));
    // The expected text comes from the grid itself, so panel and cell must format the amount
    // alike; the next check keeps two blanks from passing as a match.
    EXPECT_EQ(detail("OverAmount"), grid->displayText(viewRowOfS2, QStringLiteral("OverAmount")));
    EXPECT_FALSE(detail("OverAmount").isEmpty());
    delete w.data();
}
