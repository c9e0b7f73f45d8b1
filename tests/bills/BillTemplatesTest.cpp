#include "tests/bills/BillsFixture.h"
#include "tests/bills/TemplateChecks.h"

#include "bills/engine/BillReports.h"
#include "bills/ui/PurchaseWindows.h"
#include "foundation/reports/PrintService.h"
#include "foundation/reports/ReportTemplates.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class BillTemplates : public BillsDb
{
};

// A new account set lists, filters and prints each purchase bill at once:
// its named SQL opens, its master key is known, its filter fields are there,
// and its read-only default template prints a saved bill with its lines and
// the amount in words.
TEST_F(BillTemplates, ANewAccountSetListsFiltersAndPrintsThePurchaseBills)
{
    registerPurchaseWindows();
    const QString order = newBill(buyOrderDescriptor(), {}, {{"G1", "10", "2.5"}, {"G2", "3", "1"}});
    for (const BillDescriptor *d : {&buyOrderDescriptor(), &ckjhOrderDescriptor(), &buyReturnOrderDescriptor()}) {
        expectShippedBill(conn(), *d, order);
    }
    // Printing the saved order: its lines and the amount in capital words.
    BillRecord bill = life(buyOrderDescriptor()).load(order);
    const QString all = printedBill(conn(), QStringLiteral("frmBuyOrder"), bill);
    EXPECT_TRUE(all.contains(order));
    EXPECT_TRUE(all.contains(QStringLiteral("A001")));
    EXPECT_TRUE(all.contains(QStringLiteral("28.00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("贰拾捌元整"))) << all.toStdString();
}

} // namespace
