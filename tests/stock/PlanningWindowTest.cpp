/*
 * Drives the production planning windows against a test database and checks what they leave in the
 * tables. One test ticks a sales order in the wizard, confirms the suggested quantity as a plan
 * and reads it back through the weekly query. The other turns order lines straight into plans,
 * audits the result and hands it to an MRP run. Both start from the same two orders, and each step
 * works on rows the step before it wrote, so the calls within a test cannot be reordered.
 */
#include "tests/stock/StockFixture.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "stock/ui/MrpDialogs.h"
#include "stock/ui/PlanningDialogs.h"
#include "tests/foundation/ModalScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Two audited sales orders due in a few days: SO1 wants 15 of G1 (10 in
// stock), SO2 wants 3 of G2.
class PlanningWindow : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        for (const char *table : {"SCMPlan", "SCMrpPlanBala", "SCMrp", "SCMrpDetail"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        conn().exec(QStringLiteral("DROP TABLE IF EXISTS TempMrpPlanBala"));
        conn().exec(QStringLiteral("UPDATE JBStore SET MrpFlag = 1 WHERE StoreNo = 'K1'"));
        // Counting from the server's date keeps the orders five days ahead whenever the tests run.
        due = GetServerTime(conn()).date().addDays(5);
        addOrder(QStringLiteral("SO1"), QStringLiteral("G1"), 15);
        addOrder(QStringLiteral("SO2"), QStringLiteral("G2"), 3);
    }
    // The whole quantity counts as open, because nothing is delivered (OutStoreQty 0) and nothing
    // is planned yet (PlanFlag 0). The one date serves as both order and delivery date.
    void addOrder(const QString &no, const QString &goods, int qty)
    {
        conn().exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag, StopFlag, FinishFlag) "
                                   "VALUES (:n, :d, :d, 1, 0, 0)"),
                    {{QStringLiteral("n"), no}, {QStringLiteral("d"), due}});
        conn().exec(QStringLiteral("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OutStoreQty, PlanFlag) "
                                   "VALUES (:n, 1, :g, :q, 0, 0)"),
                    {{QStringLiteral("n"), no}, {QStringLiteral("g"), goods}, {QStringLiteral("q"), qty}});
    }
    // Finds a line by its order number, so the tests do not depend on how a window sorts its rows.
    static int rowOf(DataSet &rows, const char *orderNo)
    {
        return rows.findRow(rows.fieldIndex(QStringLiteral("OrderNo")), QString::fromLatin1(orderNo));
    }
    QDate due;
};

TEST_F(PlanningWindow, WizardSuggestsProductionAndConfirmsItAsPlans)
{
    // Declared before the window so that it outlives it; the texts it records are what the test
    // reads afterwards.
    ScriptedMessages messages;
    TfrmSCSOmrpBala wizard;
    ASSERT_TRUE(wizard.init());
    DataSet &lines = wizard.lines().rows();
    ASSERT_EQ(lines.recordCount(), 2);
    wizard.lines().toggle(rowOf(lines, "SO1"));
    wizard.btnRunClick();
    ASSERT_EQ(wizard.page(), 2) << messages.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(wizard.suggestions().recordCount(), 1);
    // Only the shortage is suggested: 15 ordered less 10 in stock leaves 5.
    EXPECT_EQ(Decimal::fromVariant(wizard.suggestions().value(QStringLiteral("Quantity"))), Decimal(5));

    wizard.btnConfirmClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("整合成功！"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM SCMPlan WHERE GoodsNo = 'G1' AND Quantity = 5")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT OrderNo FROM XSOrderDetail WHERE PlanFlag = 1")).toString(), QStringLiteral("SO1"));

    // The confirmed rows by week.
    TfrmQrySCRequery query;
    query.goodsCode()->setText(QStringLiteral("A001"));
    // Set before init(), since the rows checked below are read with no further call.
    query.blnClick = true;
    ASSERT_TRUE(query.init());
    ASSERT_GE(query.projected().recordCount(), 3);
    EXPECT_EQ(query.detail().recordCount(), 2); // the suggestion and the order
}

TEST_F(PlanningWindow, PlansFromOrdersNameTheRowsLeftOut)
{
    ScriptedMessages messages;
    TfrmAutoCreatePlan dialog;
    ASSERT_TRUE(dialog.init());
    DataSet &lines = dialog.lines().rows();
    ASSERT_EQ(lines.recordCount(), 2);
    dialog.lines().toggle(rowOf(lines, "SO1"));
    dialog.lines().toggle(rowOf(lines, "SO2"));
    lines.moveToRow(rowOf(lines, "SO2"));
    // SO2 stays ticked but asks for 0, so it gets no plan; the closing message must name it and
    // its line must remain.
    lines.setValue(QStringLiteral("PQuantity"), 0);
    lines.post();
    dialog.btnCreateClick();
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("转主计划单完毕！")));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("SO2"))) << messages.lastText().toStdString();
    ASSERT_EQ(lines.recordCount(), 1); // the planned line dropped out
    EXPECT_EQ(lines.value(QStringLiteral("OrderNo")).toString(), QStringLiteral("SO2"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SaleORder FROM SCMPlan")).toString(), QStringLiteral("SO1"));

    // An audited plan is offered to an MRP run; each run takes a number.
    conn().exec(QStringLiteral("UPDATE SCMPlan SET CheckFlag = 1"));
    TfrmMRPCalculate mrp;
    ASSERT_TRUE(mrp.init());
    ASSERT_EQ(mrp.plans().rows().recordCount(), 1);
    // Read before the run, to prove that the run is stored under the number the window proposed.
    const QString proposed = mrp.runNumber()->text();
    mrp.plans().tickAll(true);
    mrp.btnRunClick();
    EXPECT_EQ(mrp.runNumber()->text(), proposed);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM SCMrpDetail WHERE OrderNo = :n"), {{QStringLiteral("n"), proposed}}).toInt(), 1);
}

} // namespace
