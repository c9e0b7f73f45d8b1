/*
 * Runs the picker statements of each stock bill against the fixture's database and prints one
 * stored move bill, so that a picker or statement that is absent, or that the database rejects,
 * fails here.
 */
#include "tests/bills/TemplateChecks.h"
#include "tests/stock/StockFixture.h"

#include "bills/engine/PickerQuery.h"
#include "stock/ui/StockBillWindows.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class StockTemplates : public StockDb
{
};

// A new account set lists, filters and prints each stock bill at once, and
// its picker's lists open.
TEST_F(StockTemplates, ANewAccountSetListsFiltersAndPrintsTheStockBills)
{
    registerStockBillWindows();
    const QString moved = newStockBill(stock::ckMoveDescriptor(), {{"OutStoreNo", "K1"}, {"OutStoreName", "主仓库"}, {"InStoreNo", "K2"}, {"InStoreName", "二号仓库"}},
                                       {{"G1", "4", "2.5"}, {"G2", "1", "3"}});
    // The move's number serves every descriptor in the loop, whatever kind of bill it describes.
    for (const BillDescriptor *d : stock::stockBillDescriptors()) {
        expectShippedBill(conn(), *d, moved);
        const PickerDescriptor *picker = findBillPicker(d->pickerClass);
        ASSERT_NE(picker, nullptr) << d->pickerClass.toStdString();
        for (const char *key : {picker->listKey, picker->linesKey}) {
            const QString sql = GetModuleSQL(conn(), QString::fromLatin1(key));
            ASSERT_FALSE(sql.isEmpty()) << key;
            // The condition is appended as text, so a stored statement must give the alias a to a
            // table with OrderNo and end before any WHERE, GROUP BY or ORDER BY. Only that it runs
            // is checked, not its rows.
            EXPECT_NO_THROW(conn().exec(sql + QStringLiteral(" where a.OrderNo = :n"), {{"n", moved}}));
        }
    }
    BillRecord bill = life(stock::ckMoveDescriptor()).load(moved);
    const QString all = printedBill(conn(), QStringLiteral("frmCKMove"), bill);
    EXPECT_TRUE(all.contains(moved)) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("A001"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("二号仓库"))) << all.toStdString();
}

} // namespace
