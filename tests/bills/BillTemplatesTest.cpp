/*
 * Checks the catalogue data behind each bill kind against the fixture's database: the SQL stored
 * under its keys, the key field, the filter rows in XTFCondition and the single print template.
 * The purchase and sales tests pass their descriptors to checkFamily, which saves an order of the
 * first kind, checks every kind, then prints that order through its stored template. The money
 * test runs the same kind of checks in its own loop, but saves and prints no bill.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/engine/BillReports.h"
#include "bills/money/MoneyBills.h"
#include "bills/retail/TillBills.h"
#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "bills/ui/SalesWindows.h"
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
protected:
    // A new account set lists, filters and prints each bill of a family at
    // once: its named SQL opens, its master key is known, its filter fields
    // are there, and its read-only default template prints a saved order
    // with its lines and the amount in words.
    void checkFamily(const QList<const BillDescriptor *> &family);
};

TEST_F(BillTemplates, ANewAccountSetListsFiltersAndPrintsThePurchaseBills)
{
    registerPurchaseWindows();
    // The order descriptor must come first: checkFamily saves and prints a bill of the first entry
    // alone and checks just the catalogue data of the others.
    checkFamily({&buyOrderDescriptor(), &ckjhOrderDescriptor(), &buyReturnOrderDescriptor()});
}

TEST_F(BillTemplates, ANewAccountSetListsFiltersAndPrintsTheSalesBills)
{
    registerSalesWindows();
    checkFamily({&saleOrderDescriptor(), &ckxsOrderDescriptor(), &saleReturnOrderDescriptor()});
}

// The money bills and their collation lists, and the till's bill viewer:
// every statement opens, the bills' keys, filter fields and default
// templates are there.
TEST_F(BillTemplates, ANewAccountSetListsFiltersAndPrintsTheMoneyBills)
{
    registerMoneyWindows();
    for (const BillDescriptor *d : {&jhPayDescriptor(), &xsPayDescriptor(), &jhExpenseDescriptor(), &xsExpenseDescriptor(),
                                    &cwExpenseDescriptor(), &cwIncomeDescriptor(), &cwBankDescriptor(),
                                    &qtSaleOrderDescriptor()}) {
        SCOPED_TRACE(d->moduleNo.toStdString());
        // No bill is saved in this test, so the number "x" need not match a row. The query proves
        // that the statement runs and that its alias a has an OrderNo column.
        for (const QString &key : {d->masterSql, d->detailSql}) {
            const QString sql = GetModuleSQL(conn(), key);
            ASSERT_FALSE(sql.isEmpty()) << key.toStdString();
            EXPECT_NO_THROW(conn().exec(sql + QStringLiteral(" where a.OrderNo = :n"), {{"n", "x"}}));
        }
        EXPECT_EQ(GetModuleKeyField(conn(), d->masterSql), QStringLiteral("OrderNo"));
        EXPECT_GT(count("XTFCondition", QStringLiteral("ModuleNo = '%1'").arg(d->moduleNo)), 0);
        const QList<ReportTemplateInfo> templates = listReportTemplates(conn(), d->moduleNo);
        // Stops here on a wrong count, so that first() below is not called on an empty list.
        ASSERT_EQ(templates.size(), 1);
        // Compared byte for byte: a change to the bill's layout or to the XML writer fails here
        // until the stored template is made anew.
        EXPECT_EQ(loadReportTemplateBytes(conn(), templates.first().reportNo), writeReportXml(billReportTemplate(*d)));
    }
    for (const char *key : {"SQLSelectPayDetail", "SQLSelectReciveDetail"})
        EXPECT_NO_THROW(conn().exec(GetModuleSQL(conn(), QString::fromLatin1(key)))) << key;
}

void BillTemplates::checkFamily(const QList<const BillDescriptor *> &family)
{
    const BillDescriptor &orderBill = *family.first();
    // 10 x 2.5 = 25 and 3 x 1 = 3 give the total of 28 that the printed figure and the capital
    // words are checked against.
    const QString order = newBill(orderBill, {}, {{"G1", "10", "2.5"}, {"G2", "3", "1"}});
    for (const BillDescriptor *d : family) {
        SCOPED_TRACE(d->moduleNo.toStdString());
        // The number belongs to a bill of the first kind. For the other kinds the statements only
        // have to run, whatever rows they return.
        for (const QString &key : {d->masterSql, d->detailSql}) {
            const QString sql = GetModuleSQL(conn(), key);
            ASSERT_FALSE(sql.isEmpty()) << key.toStdString();
            EXPECT_NO_THROW(conn().exec(sql + QStringLiteral(" where a.OrderNo = :n"), {{"n", order}}));
        }
        EXPECT_EQ(GetModuleKeyField(conn(), d->masterSql), QStringLiteral("OrderNo"));
        EXPECT_GT(count("XTFCondition", QStringLiteral("ModuleNo = '%1'").arg(d->moduleNo)), 0);
        const QList<ReportTemplateInfo> templates = listReportTemplates(conn(), d->moduleNo);
        ASSERT_EQ(templates.size(), 1);
        EXPECT_TRUE(templates.first().isDefault);
        // The shipped template is the one the bill's layout makes.
        EXPECT_EQ(loadReportTemplateBytes(conn(), templates.first().reportNo), writeReportXml(billReportTemplate(*d)));
    }
    // Printing the saved order: its lines and the amount in capital words.
    BillRecord bill = life(orderBill).load(order);
    // The master has one row and ignores the row argument, reading the current record. Both
    // sources hold references to bill, so bill must outlive them.
    CallbackReportDataSource master(bill.master->fieldNames(), [] { return 1; },
                                    [&](int, int column) { return bill.master->value(column); });
    // valueAt reads by row number, so the report can ask for lines in its own order without
    // relying on the detail's current row.
    CallbackReportDataSource lines(bill.detail->fieldNames(), [&] { return bill.detail->recordCount(); },
                                   [&](int row, int column) { return bill.detail->valueAt(row, column); });
    const int reportNo = listReportTemplates(conn(), orderBill.moduleNo).first().reportNo;
    QString error;
    const auto prepared = prepareWithTemplate(conn(), reportNo, {{"Master", &master}, {"Detail", &lines}}, {}, &error);
    ASSERT_TRUE(prepared) << error.toStdString();
    QStringList texts;
    for (int p = 0; p < prepared->pageCount(); ++p)
        for (const PreparedReport::Item &i : prepared->pageItems(p))
            texts << i.text;
    // The newline between the items keeps a searched text from being found across two neighbouring
    // items.
    const QString all = texts.join('\n');
    EXPECT_TRUE(all.contains(order));
    EXPECT_TRUE(all.contains(QStringLiteral("A001")));
    EXPECT_TRUE(all.contains(QStringLiteral("28.00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("贰拾捌元整"))) << all.toStdString();
}

} // namespace
