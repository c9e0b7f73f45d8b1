#include "tests/bills/TemplateChecks.h"
#include "tests/stock/ProductionFixture.h"

#include "bills/engine/PickerQuery.h"
#include "database/procedures/StockProcedures.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class ProductionBills : public ProductionDb
{
protected:
    void TearDown() override
    {
        SetStorageCountType(0);
        ProductionDb::TearDown();
    }
};

// The order's lines follow its product's bill of materials and its quantity:
// A(2)/B(0.5) at 10 are 20/5, at 4 they are 8/2, and a quantity of 0 leaves
// them as they are.
TEST_F(ProductionBills, AnOrderFollowsTheBillOfMaterialsOfItsQuantity)
{
    DataSet master, detail;
    beginNewBill(stock::scManuOrderDescriptor(), master, detail);
    Decimal scaled = stock::SelectCombineGoods(conn(), master, detail, QStringLiteral("P1"));
    EXPECT_EQ(quantities(detail), QStringList({"G1=2", "G2=0.5"}));
    struct Step
    {
        const char *quantity;
        bool taken;
        QStringList lines;
    };
    const Step steps[] = {{"10", true, {"G1=20", "G2=5"}}, {"4", true, {"G1=8", "G2=2"}}, {"0", false, {"G1=8", "G2=2"}}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.quantity);
        EXPECT_EQ(stock::ScaleBomLines(detail, scaled, dec(s.quantity)), s.taken);
        if (s.taken)
            scaled = dec(s.quantity);
        EXPECT_EQ(quantities(detail), s.lines);
    }
    // A stored order of 0 is refused as well.
    master.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
    master.setValue(QStringLiteral("BeginDate"), QDate(2026, 3, 16));
    master.setValue(QStringLiteral("EndDate"), QDate(2026, 3, 31));
    master.setValue(QStringLiteral("Quantity"), 0);
    master.post();
    BillOutcome o;
    EXPECT_TRUE(saveNewBill(stock::scManuOrderDescriptor(), master, detail, &o).isEmpty());
    EXPECT_EQ(o.error, QStringLiteral("成品数量不能为0！"));
}

// An order takes what is left of an audited plan; only what is left, of an
// audited, not stopped plan, is counted at the order's audit.
TEST_F(ProductionBills, AnOrderTakesAndCountsWhatIsLeftOfItsPlan)
{
    const QString plan = newPlan("100");
    conn().exec(QStringLiteral("UPDATE SCMPlan SET ManuQuantity = 30 WHERE OrderNo = :p"), {{"p", plan}});
    DataSet master, detail;
    beginNewBill(stock::scManuOrderDescriptor(), master, detail);
    EXPECT_EQ(stock::TakePlanIntoManuOrder(conn(), master, detail, plan), dec("70"));
    EXPECT_EQ(amountOf(master.value(QStringLiteral("Quantity"))), dec("70"));
    EXPECT_EQ(master.value(QStringLiteral("MPlanOrderNo")).toString(), plan);
    EXPECT_EQ(master.value(QStringLiteral("EndDate")).toDate(), QDate(2026, 4, 30));
    EXPECT_EQ(quantities(detail), QStringList({"G1=140", "G2=35"}));

    // The plan's remainder at the audit, whatever the windows proposed: four
    // orders filled while 70 were left, audited one after the other.
    struct Case
    {
        const char *quantity;
        const char *error; // empty: counted
        const char *used;
    };
    const Case cases[] = {
        {"50", "", "80"},
        {"30", "生产数量超过主生产计划[%1]的未加工数量20！", "80"},
        {"20", "", "100"},
        {"1", "生产数量超过主生产计划[%1]的未加工数量0！", "100"},
    };
    QStringList made, orders;
    for (const Case &c : cases)
        made << newManuOrder(c.quantity, plan, false);
    for (int i = 0; i < made.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.quantity);
        const QString no = made.at(i);
        const BillOutcome o = life(stock::scManuOrderDescriptor()).audit(no);
        EXPECT_EQ(o.error, QString::fromUtf8(c.error).replace(QStringLiteral("%1"), plan));
        EXPECT_EQ(planUsed(plan), dec(c.used));
        EXPECT_EQ(field(QStringLiteral("SCManuOrder"), no, QStringLiteral("CheckFlag")).toInt(), QString::fromUtf8(c.error).isEmpty() ? 1 : 0);
        if (o.ok())
            orders << no;
    }
    // A used plan is not un-audited; once its orders are, it is.
    EXPECT_EQ(life(stock::scmPlanDescriptor()).unAudit(plan).error, QStringLiteral("该单已加工，不能反审核！"));
    conn().exec(QStringLiteral("UPDATE SCMPlan SET ManuQuantity = ManuQuantity - 30 WHERE OrderNo = :p"), {{"p", plan}});
    for (const QString &no : orders)
        expectDone(life(stock::scManuOrderDescriptor()).unAudit(no));
    EXPECT_EQ(planUsed(plan), dec("0"));
    expectDone(life(stock::scmPlanDescriptor()).unAudit(plan));

    // An unaudited or stopped plan is not drawn on, neither by the fill nor by an audit.
    const QString open = newPlan("10");
    const QString pending = newManuOrder("5", open, false);
    expectDone(life(stock::scmPlanDescriptor()).unAudit(open));
    EXPECT_EQ(life(stock::scManuOrderDescriptor()).audit(pending).error, QStringLiteral("主生产计划[%1]未审核，不能加工！").arg(open));
    expectDone(life(stock::scmPlanDescriptor()).audit(open));
    conn().exec(QStringLiteral("UPDATE SCMPlan SET StopFlag = 1 WHERE OrderNo = :p"), {{"p", open}});
    EXPECT_EQ(life(stock::scManuOrderDescriptor()).audit(pending).error, QStringLiteral("主生产计划[%1]已终止，不能加工！").arg(open));
    DataSet m2, d2;
    beginNewBill(stock::scManuOrderDescriptor(), m2, d2);
    EXPECT_TRUE(stock::TakePlanIntoManuOrder(conn(), m2, d2, open).isZero());
    EXPECT_TRUE(m2.value(QStringLiteral("GoodsNo")).isNull());
    EXPECT_EQ(planUsed(open), dec("0"));
}

// Issues raise the order lines' taken quantity, returns lower it but never
// below what was issued and not consumed; a line without an order moves
// stock only; an order with material out cannot be un-audited or deleted.
TEST_F(ProductionBills, IssuesAndReturnsKeepTheOrderLinesTakenQuantity)
{
    const QString order = newManuOrder("2"); // G1 4, G2 1
    const QString issue = newMaterial(stock::MaterialMode::Issue, {order});
    EXPECT_EQ(orderProgress(order), QStringList({"4/0", "1/0"}));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("6"));
    EXPECT_EQ(stock(QStringLiteral("G2")), dec("4"));
    // The order has nothing left to issue; a second issue by goods moves stock only.
    DataSet master, detail;
    beginNewBill(stock::scTakeMaterialDescriptor(), master, detail);
    EXPECT_EQ(stock::TakeManuOrderLines(conn(), detail, order, stock::MaterialMode::Issue), stock::TakeOrderResult::NothingLeft);
    newMaterial(stock::MaterialMode::Issue, {}, {{"G1", "1", "2"}});
    EXPECT_EQ(orderProgress(order), QStringList({"4/0", "1/0"}));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("5"));

    EXPECT_EQ(life(stock::scManuOrderDescriptor()).unAudit(order).error, QStringLiteral("该单已领料，不能反审核！"));
    EXPECT_EQ(life(stock::scManuOrderDescriptor()).remove(order).error, QStringLiteral("该单已审核，不能删除！"));

    // A return proposes what is out; it never takes back more than that.
    struct Case
    {
        QStringList quantities;
        const char *error;
        QStringList progress;
    };
    const Case cases[] = {
        {{"5", "1"}, "商品“铅笔”的退回数量超过生产单[%1]已领未耗用的数量！", {"4/0", "1/0"}},
        {{"3", "1"}, "", {"1/0", "0/0"}},
        {{"2"}, "商品“铅笔”的退回数量超过生产单[%1]已领未耗用的数量！", {"1/0", "0/0"}},
    };
    QStringList returns;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantities.join(QLatin1Char(',')).toStdString());
        BillOutcome o;
        DataSet m, d;
        beginNewBill(stock::scReturnMaterialDescriptor(), m, d);
        m.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        m.setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
        m.post();
        // The proposal is what is out (taken, not consumed).
        ASSERT_EQ(stock::TakeManuOrderLines(conn(), d, order, stock::MaterialMode::Return), stock::TakeOrderResult::Taken);
        while (d.recordCount() > c.quantities.size()) {
            d.last();
            d.deleteRow();
        }
        for (int r = 0; r < c.quantities.size(); ++r) {
            d.moveToRow(r);
            d.setValue(QStringLiteral("Quantity"), dec(c.quantities.at(r).toLatin1().constData()).toVariant());
            d.post();
        }
        const QString no = saveNewBill(stock::scReturnMaterialDescriptor(), m, d, nullptr);
        o = life(stock::scReturnMaterialDescriptor()).audit(no);
        EXPECT_EQ(o.error, QString::fromUtf8(c.error).replace(QStringLiteral("%1"), order));
        EXPECT_EQ(orderProgress(order), c.progress);
        if (o.ok())
            returns << no;
    }
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("8"));
    // Un-auditing the return gives the material back to the department; the
    // issue's red copy then takes it all back into the store.
    expectDone(life(stock::scReturnMaterialDescriptor()).unAudit(returns.first()));
    EXPECT_EQ(orderProgress(order), QStringList({"4/0", "1/0"}));
    const BillOutcome red = life(stock::scTakeMaterialDescriptor()).red(issue);
    expectDone(red);
    EXPECT_EQ(orderProgress(order), QStringList({"0/0", "0/0"}));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("9"));
    EXPECT_EQ(stock(QStringLiteral("G2")), dec("5"));
    expectDone(life(stock::scManuOrderDescriptor()).unAudit(order));
    expectDone(life(stock::scManuOrderDescriptor()).remove(order));

    // An issue saved against an order that is no longer open is not posted.
    const QString later = newManuOrder("1");
    const QString pending = newMaterial(stock::MaterialMode::Issue, {later}, {}, {}, false);
    EXPECT_EQ(stock::CompleteManuOrder(conn(), later), stock::CompletionResult::Completed);
    EXPECT_EQ(life(stock::scTakeMaterialDescriptor()).audit(pending).error,
              QStringLiteral("生产单[%1]未审核或已完工，不能领料或退料！").arg(later));
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("9"));
}

// "完工" finishes only an audited, unfinished order; the order's un-audit
// clears it and is refused once anything was stocked in.
TEST_F(ProductionBills, CompletionAndStockInLockTheOrder)
{
    const QString pending = newManuOrder("2", {}, false);
    EXPECT_EQ(stock::CompleteManuOrder(conn(), pending), stock::CompletionResult::NotAudited);
    const QString order = newManuOrder("2");
    EXPECT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
    EXPECT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::AlreadyCompleted);
    expectDone(life(stock::scManuOrderDescriptor()).unAudit(order));
    EXPECT_EQ(field(QStringLiteral("SCManuOrder"), order, QStringLiteral("InAllFlag")).toInt(), 0);
    expectDone(life(stock::scManuOrderDescriptor()).audit(order));
    newMaterial(stock::MaterialMode::Issue, {order});
    EXPECT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);

    // The in-store bill: zero refused, more than the order refused.
    BillOutcome o;
    EXPECT_TRUE(newInStore(order, "0", false, &o).isEmpty());
    EXPECT_EQ(o.error, QStringLiteral("入库数量必须大于0！"));
    newInStore(order, "3", true, &o);
    EXPECT_EQ(o.error, QStringLiteral("入库数量超过生产单[%1]的未入库数量2！").arg(order));
    const QString in = newInStore(order, "1");
    EXPECT_EQ(orderProgress(order), QStringList({"4/2", "1/0.5"}));
    EXPECT_EQ(amount(QStringLiteral("SCManuOrder"), order, QStringLiteral("InStoreQty")), dec("1"));
    EXPECT_EQ(life(stock::scManuOrderDescriptor()).unAudit(order).error, QStringLiteral("该单入库，不能反审核！"));

    // With negative stock forbidden, its un-audit and red copy cannot take
    // out a product that has left the store.
    const QString out = newStockBill(stock::ckOtherInOutDescriptor(), {{"StoreNo", "K1"}, {"InOutFlag", 1}, {"InOutTypeNo", 2}},
                                     {{"P1", "1", "0"}});
    expectDone(life(stock::ckOtherInOutDescriptor()).audit(out));
    for (const BillOutcome &refused : {life(stock::scInStoreDescriptor()).unAudit(in), life(stock::scInStoreDescriptor()).red(in)}) {
        EXPECT_EQ(refused.status, BillOutcome::Failed);
        EXPECT_TRUE(refused.error.contains(QStringLiteral("的出库数量可能使库存变为负数"))) << refused.error.toStdString();
    }
    EXPECT_EQ(amount(QStringLiteral("SCManuOrder"), order, QStringLiteral("InStoreQty")), dec("1"));
    expectDone(life(stock::ckOtherInOutDescriptor()).unAudit(out));
    const BillOutcome red = life(stock::scInStoreDescriptor()).red(in);
    expectDone(red);
    EXPECT_EQ(amount(QStringLiteral("SCManuOrder"), order, QStringLiteral("InStoreQty")), dec("0"));
    EXPECT_EQ(orderProgress(order), QStringList({"4/0", "1/0"}));
    EXPECT_EQ(field(QStringLiteral("SCManuOrder"), order, QStringLiteral("InAllFlag")).toInt(), 1);
    EXPECT_EQ(stock(QStringLiteral("P1")), dec("0"));
}

// The chain plan -> order -> issue -> return -> in-store under each costing
// method: G1 was received 10 at 2 and then 10 at 4, G2 10 at 3; an order of
// 4 (or 6) P1 takes 8 (12) G1 and 2 (3) G2, 1 G1 comes back, and the P1
// stocked in cost exactly the materials they used. Under first in first out
// and last in first out an order of 6 takes G1 from both layers.
TEST_F(ProductionBills, TheChainCostsTheProductAtItsMaterialsUnderEveryCostingMethod)
{
    struct Case
    {
        int method;
        const char *plan;
        const char *issued;      // the issue's cost
        const char *g1Cost;      // G1's cost after the return
        const char *g1Value;     // G1's stock value at the end
        const char *usedValue;   // the in-store bill's material cost
        const char *productCost; // P1's cost afterwards
    };
    const Case cases[] = {
        {0, "4", "30", "3", "39", "27", "6.75"},
        {1, "4", "22", "3.5385", "46", "20", "5"},
        {2, "4", "38", "2.4615", "32", "34", "8.5"},
        {3, "4", "38", "4", "52", "34", "8.5"},
        {0, "6", "45", "3", "27", "42", "7"},
        {1, "6", "37", "4", "36", "33", "5.5"},
        {2, "6", "53", "2", "18", "51", "8.5"},
        {3, "6", "57", "4", "36", "53", "8.8333"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("method %1, plan %2").arg(c.method).arg(QString::fromLatin1(c.plan)).toStdString());
        resetStock();
        clearProduction();
        for (const char *t : {"CKCurrStore", "CKCostLayer", "CKCostUse", "CKGoodsCost"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        conn().exec(QStringLiteral("UPDATE JBGoods SET CostPrice = 0"));
        SetStorageCountType(c.method);
        session().intStorageCountType = c.method;
        for (const QList<StockLine> &lines : {QList<StockLine>{{"G1", "10", "2"}, {"G2", "10", "3"}}, QList<StockLine>{{"G1", "10", "4"}}})
            expectDone(life(stock::initStoreDescriptor()).audit(newStockBill(stock::initStoreDescriptor(), {{"StoreNo", "K1"}}, lines)));

        const Decimal planned = dec(c.plan);
        const QString plan = newPlan(c.plan);
        const QString order = newManuOrder(nullptr, plan);
        EXPECT_EQ(planUsed(plan), planned);
        const QString issue = newMaterial(stock::MaterialMode::Issue, {order});
        EXPECT_EQ(amount(QStringLiteral("SCTakeMaterial"), issue, QStringLiteral("CKAmount")), dec(c.issued));
        newMaterial(stock::MaterialMode::Return, {order}, {}, {"1"});
        const Decimal g1Taken = planned * dec("2") - dec("1");
        const Decimal g2Taken = planned * dec("0.5");
        EXPECT_EQ(orderProgress(order), QStringList({g1Taken.toString() + QStringLiteral("/0"), g2Taken.toString() + QStringLiteral("/0")}));
        EXPECT_EQ(cost(QStringLiteral("G1")), dec(c.g1Cost));
        ASSERT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
        const QString in = newInStore(order);
        EXPECT_EQ(amount(QStringLiteral("SCInStoreOrder"), in, QStringLiteral("CKAmount")), dec(c.usedValue));
        EXPECT_EQ(orderProgress(order), QStringList({g1Taken.toString() + QLatin1Char('/') + g1Taken.toString(),
                                                     g2Taken.toString() + QLatin1Char('/') + g2Taken.toString()}));
        EXPECT_EQ(amount(QStringLiteral("SCManuOrder"), order, QStringLiteral("InStoreQty")), planned);
        EXPECT_EQ(field(QStringLiteral("SCManuOrder"), order, QStringLiteral("InAllFlag")).toInt(), 1);

        EXPECT_EQ(stock(QStringLiteral("G1")), dec("20") - g1Taken);
        EXPECT_EQ(stockValue(QStringLiteral("G1"), QStringLiteral("K1")), dec(c.g1Value));
        EXPECT_EQ(stock(QStringLiteral("G2")), dec("10") - g2Taken);
        EXPECT_EQ(stockValue(QStringLiteral("G2"), QStringLiteral("K1")), (dec("10") - g2Taken) * dec("3"));
        EXPECT_EQ(stock(QStringLiteral("P1")), planned);
        EXPECT_EQ(cost(QStringLiteral("P1")), dec(c.productCost));
        // Its layer holds what the materials were worth; otherwise the
        // quantity at the cost.
        EXPECT_EQ(stockValue(QStringLiteral("P1"), QStringLiteral("K1")),
                  c.method == 1 || c.method == 2 ? dec(c.usedValue) : planned * dec(c.productCost));

        // Un-auditing the in-store bill takes it all back; the order stays finished.
        expectDone(life(stock::scInStoreDescriptor()).unAudit(in));
        EXPECT_EQ(stock(QStringLiteral("P1")), dec("0"));
        EXPECT_EQ(orderProgress(order), QStringList({g1Taken.toString() + QStringLiteral("/0"), g2Taken.toString() + QStringLiteral("/0")}));
        EXPECT_EQ(field(QStringLiteral("SCManuOrder"), order, QStringLiteral("InAllFlag")).toInt(), 1);
    }
    SetStorageCountType(0);
    session().intStorageCountType = 0;
}

} // namespace

namespace {

class ProductionTemplates : public ProductionDb
{
};

// A new account set lists, filters and prints each production bill at once,
// and its picker's lists open.
TEST_F(ProductionTemplates, ANewAccountSetListsFiltersAndPrintsTheProductionBills)
{
    const QString order = newManuOrder("2");
    for (const BillDescriptor *d : stock::productionBillDescriptors()) {
        SCOPED_TRACE(d->moduleNo.toStdString());
        const PickerDescriptor *picker = findBillPicker(d->pickerClass);
        ASSERT_NE(picker, nullptr);
        for (const QString &key : {d->masterSql, d->detailSql, QString::fromLatin1(picker->listKey),
                                   QString::fromLatin1(picker->linesKey)}) {
            if (key.isEmpty())
                continue; // the plan has no lines
            const QString sql = GetModuleSQL(conn(), key);
            ASSERT_FALSE(sql.isEmpty()) << key.toStdString();
            EXPECT_NO_THROW(conn().exec(sql + QStringLiteral(" where a.OrderNo = :n"), {{"n", order}})) << key.toStdString();
        }
        EXPECT_EQ(GetModuleKeyField(conn(), d->masterSql), QStringLiteral("OrderNo"));
        EXPECT_GT(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTFCondition WHERE ModuleNo = :m"), {{"m", d->moduleNo}}).toInt(), 0);
        const QList<ReportTemplateInfo> templates = listReportTemplates(conn(), d->moduleNo);
        ASSERT_EQ(templates.size(), 1);
        EXPECT_TRUE(templates.first().isDefault);
        EXPECT_EQ(loadReportTemplateBytes(conn(), templates.first().reportNo), writeReportXml(billReportTemplate(*d)));
    }
    BillRecord bill = life(stock::scManuOrderDescriptor()).load(order);
    const QString all = printedBill(conn(), QStringLiteral("frmSCManuOrder"), bill);
    EXPECT_TRUE(all.contains(order)) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("A001"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("台灯"))) << all.toStdString();
}

} // namespace
