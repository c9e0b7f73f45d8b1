/*
 * Tests requirement planning from the balance arithmetic up to the plans it writes. Sales orders,
 * purchase orders and running plans become dated movements of a goods; the balance starts from
 * stock and suggests production the day before a shortage; confirming turns the suggestions into
 * plans and marks the order lines as planned. Unconfirmed rows belong to the connection that ran
 * the balance, so a run and its confirmation must use the same one. Most cases share the small
 * example of addExampleMovements, with figures that can be followed by hand.
 */
#include "database/procedures/GetTSStoreQty.h"
#include "database/procedures/ProductionProcedures.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "stock/planning/MrpBalance.h"
#include "stock/planning/PlanFromOrders.h"
#include "tests/stock/PlanningFixture.h"

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::stock;

namespace {

class MrpPlanning : public test::PlanningDb
{
protected:
    void SetUp() override
    {
        PlanningDb::SetUp();
        // The minimum storage of 5 is the safety stock of G, which counts when a run asks for it.
        addGoods(QStringLiteral("G"), "0", {{"MinStorage", dec("5").toVariant()}});
        addGoods(QStringLiteral("H"));
        addStore(QStringLiteral("K1"));
        addStore(QStringLiteral("K2"));
        exec(QStringLiteral("UPDATE JBStore SET MrpFlag = 1 WHERE StoreNo = 'K1'"));
        setStock(QStringLiteral("G"), QStringLiteral("K1"), "10");
        setStock(QStringLiteral("G"), QStringLiteral("K2"), "100"); // not counted by planning
        // H has stock in K2 alone, a store that planning skips, so its balance has to begin at 0
        // in spite of these 7.
        setStock(QStringLiteral("H"), QStringLiteral("K2"), "7");
    }

    // Writes a row as "month-day name flag quantity", leaving out the year and the time of day.
    // Flag 0 adds to the balance and 1 takes from it.
    static QString rowText(const MrpBalanceRow &r)
    {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(r.workDate.date().toString(QStringLiteral("MM-dd")), r.orderName)
            .arg(r.inOutFlag)
            .arg(r.quantity.toString());
    }

    // The movements of the balance example: issues of 8 on 5 May and 6 on 10
    // May, a receipt of 3 on 12 May.
    void addExampleMovements()
    {
        addSalesOrder(QStringLiteral("SO1"), QDate(2026, 5, 5), {QStringLiteral("G:8")});
        addSalesOrder(QStringLiteral("SO2"), QDate(2026, 5, 10), {QStringLiteral("G:6"), QStringLiteral("H:2")});
        // An audited purchase order, neither stopped nor finished, with nothing received yet, so
        // its full 3 are still to come.
        exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag, StopFlag, FinishFlag) "
                            "VALUES ('PO1', '2026-04-01', '2026-05-12', 1, 0, 0)"));
        exec(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, InStoreQty) VALUES ('PO1', 1, 'G', 3, 0)"));
    }

    // An unticked line is passed along with its mark instead of being dropped, because the run
    // must be told which demand to leave out.
    QList<MrpOrderLine> exampleLines(bool tickSecondOrder = true)
    {
        return {{QStringLiteral("SO1"), 1, QStringLiteral("G"), true},
                {QStringLiteral("SO2"), 1, QStringLiteral("G"), tickSecondOrder},
                {QStringLiteral("SO2"), 2, QStringLiteral("H"), true}};
    }

    // The connection is a parameter because the suggestions differ by connection: each one reads
    // those of its own latest run.
    QStringList suggestions(Connection &c)
    {
        DataSet rows;
        OpenMrpSuggestions(c, rows);
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows.value(QStringLiteral("GoodsNo")).toString(),
                            rows.field(QStringLiteral("WorkDate")).asDate().toString(QStringLiteral("MM-dd")),
                            Decimal::fromVariant(rows.value(QStringLiteral("Quantity"))).toString());
        return out;
    }
};

TEST_F(MrpPlanning, BalanceWithAndWithoutSafetyStock)
{
    const QList<MrpMovement> moves = {{QDate(2026, 5, 5), QStringLiteral("销售订单"), QStringLiteral("SO1"), 1, dec("8")},
                                      {QDate(2026, 5, 10), QStringLiteral("销售订单"), QStringLiteral("SO2"), 1, dec("6")},
                                      {QDate(2026, 5, 12), QStringLiteral("采购订单"), QStringLiteral("PO1"), 0, dec("3")}};
    struct Case
    {
        const char *safety;
        QStringList rows;
    };
    // Without safety stock, 10 - 8 = 2 and 2 - 6 = -4, so 4 are suggested for 9 May, the day
    // before the shortage. With 5 to be kept, the 2 left on 5 May are 3 short, suggested for 4
    // May; then 5 - 6 = -1 is 6 short, suggested for 9 May. The receipt of 3 on 12 May comes too
    // late for either.
    const Case cases[] = {
        {"0", {"04-20 期初库存 0 10", "05-05 销售订单 1 8", "05-09 建议生产 0 4", "05-10 销售订单 1 6", "05-12 采购订单 0 3"}},
        {"5",
         {"04-20 期初库存 0 10", "05-04 建议生产 0 3", "05-05 销售订单 1 8", "05-09 建议生产 0 6", "05-10 销售订单 1 6",
          "05-12 采购订单 0 3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.safety);
        QStringList rows;
        for (const MrpBalanceRow &r : MrpBalanceOf(QDateTime(QDate(2026, 4, 20), QTime(9, 30)), dec("10"), dec(c.safety), moves))
            rows << rowText(r);
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(MrpPlanning, MovementsOfAGoodsFromTheOpenBills)
{
    addExampleMovements();
    addSalesOrder(QStringLiteral("SO3"), QDate(2026, 5, 1), {QStringLiteral("G:4")});
    exec(QStringLiteral("UPDATE XSOrder SET CheckFlag = 0 WHERE OrderNo = 'SO3'")); // not audited: no demand
    // 1 of the 6 has been delivered, so 5 are still demanded.
    exec(QStringLiteral("UPDATE XSOrderDetail SET OutStoreQty = 1 WHERE OrderNo = 'SO2' AND SerialNo = 1"));
    // ZJ1 has 4 of its 10 made already and brings the other 6. ZJ2 is stopped and brings nothing.
    exec(QStringLiteral("INSERT INTO SCMPlan (OrderNo, GoodsNo, Quantity, ManuQuantity, FinishDate, StopFlag) "
                        "VALUES ('ZJ1', 'G', 10, 4, '2026-05-11', 0), ('ZJ2', 'G', 10, 0, '2026-05-11', 1)"));
    QStringList rows;
    // The last argument names order lines to leave out, which is why SO1 is missing from the
    // result although it is open.
    for (const MrpMovement &m : P_MrpCalSCPlan(conn(), QStringLiteral("G"), {{QStringLiteral("SO1"), 1}}))
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(m.workDate.toString(QStringLiteral("MM-dd")), m.orderName, m.orderNo)
                    .arg(m.inOutFlag)
                    .arg(m.quantity.toString());
    EXPECT_EQ(rows, (QStringList{"05-10 销售订单 SO2 1 5", "05-11 主生产计划 ZJ1 0 6", "05-12 采购订单 PO1 0 3"}));
    // Just K1 is counted: 10 of G, without the 100 in K2.
    const QHash<QString, Decimal> stock = MrpStoreQuantities(conn(), {QStringLiteral("G"), QStringLiteral("H")});
    EXPECT_EQ(stock.value(QStringLiteral("G")), dec("10"));
    EXPECT_FALSE(stock.contains(QStringLiteral("H"))); // no stock in a planning store: starts from 0
}

// The run's goods and its unticked lines reach the database as one list
// parameter each: texts that quote or separate in such a list come back whole.
TEST_F(MrpPlanning, ListParametersKeepAwkwardTexts)
{
    // Quotes, backslashes, commas and braces have a meaning in the text of a list, an unquoted
    // NULL would be read as no value, and outer spaces could be trimmed.
    const QStringList goods = {QStringLiteral("A\"1"), QStringLiteral("B\\2"), QStringLiteral("C,3"), QStringLiteral("{D}"),
                               QStringLiteral("甲'乙"), QStringLiteral("NULL"), QStringLiteral(" E ")};
    SetMrpGoods(conn(), goods);
    QStringList back;
    QSqlQuery q = conn().exec(QStringLiteral("SELECT GoodsNo FROM TempMrpGoods"));
    while (q.next())
        back << q.value(0).toString();
    // Both sides are sorted here by the same rule, because the query states no order.
    std::sort(back.begin(), back.end());
    QStringList sorted = goods;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(back, sorted);

    // An unticked line of an order number with a quote leaves its demand out.
    addSalesOrder(QStringLiteral("S\"O"), QDate(2026, 5, 5), {QStringLiteral("G:8"), QStringLiteral("G:2")});
    // Both lines are of one goods in one order, so the serial number has to tell them apart. Were
    // the unticked 8 counted, 10 - 8 - 2 = 0 would be below the safety stock and bring a
    // suggestion.
    EXPECT_EQ(RunMrpBalance(conn(), {{QStringLiteral("S\"O"), 1, QStringLiteral("G"), false},
                                     {QStringLiteral("S\"O"), 2, QStringLiteral("G"), true}},
                            true),
              0); // 10 in stock less the safety stock of 5 covers the 2
}

TEST_F(MrpPlanning, RunKeepsItsRowsOnItsConnectionAndConfirmWritesPlans)
{
    addExampleMovements();
    // Each goods once; the unticked line's demand is left out.
    EXPECT_EQ(RunMrpBalance(conn(), exampleLines(false), false), 1);
    // Without the 6 of SO2, G goes 10 - 8 = 2 and never falls short. H has nothing in a planning
    // store, so its 2 are suggested for the day before delivery.
    EXPECT_EQ(suggestions(conn()), (QStringList{"H 05-09 2"}));
    // A second run on the same connection replaces the rows of the first: H is still listed once.
    // With SO2 ticked, G is now 4 short.
    EXPECT_EQ(RunMrpBalance(conn(), exampleLines(), false), 2);
    EXPECT_EQ(suggestions(conn()), (QStringList{"G 05-09 4", "H 05-09 2"}));

    // A second operator's run sees only its own rows.
    Connection other;
    // Opened with the same parameters, this is a second session on the same database, as another
    // operator would have.
    ASSERT_TRUE(other.open(db().params()));
    EXPECT_TRUE(suggestions(other).isEmpty());
    // SO2 is not among the lines passed, yet its demand of 6 counts: a line is left out when it is
    // passed unticked, not when it is absent. H gets no suggestion because the run covers the
    // goods of its lines. With safety stock, G needs 3 and then 6.
    EXPECT_EQ(RunMrpBalance(other, {{QStringLiteral("SO1"), 1, QStringLiteral("G"), true}}, true), 2);
    EXPECT_EQ(suggestions(other), (QStringList{"G 05-04 3", "G 05-09 6"}));
    EXPECT_EQ(suggestions(conn()), (QStringList{"G 05-09 4", "H 05-09 2"}));
    // The suggestions of the month are summed from the connection's own run: 3 + 6 = 9 here and 4
    // on the first connection.
    EXPECT_EQ(P_GetTSStoreQty(other, QStringLiteral("G"), QDate(2026, 5, 1), QDate(2026, 5, 31), 0).SCQty, dec("9"));
    EXPECT_EQ(P_GetTSStoreQty(conn(), QStringLiteral("G"), QDate(2026, 5, 1), QDate(2026, 5, 31), 0).SCQty, dec("4"));

    // Makes one plan for each suggestion, the one for G first, and returns their numbers.
    const QStringList plans = ConfirmMrpBalance(conn(), env, exampleLines());
    ASSERT_EQ(plans.size(), 2);
    QSqlQuery q = conn().exec(QStringLiteral("SELECT GoodsNo, Quantity, FinishDate, Memo, CheckFlag, Operator FROM SCMPlan "
                                             "WHERE OrderNo = :n"),
                              {{"n", plans.at(0)}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("G"));
    EXPECT_EQ(decOf(q.value(1)), dec("4"));
    // The plan is to be finished on the day of the suggestion, one day ahead of the delivery on 10
    // May.
    EXPECT_EQ(datavalue::parseDateTime(datavalue::toText(q.value(2))).date(), QDate(2026, 5, 9));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("由销售订单需求整合生成"));
    // The plan is written unaudited, so it still has to pass its own audit.
    EXPECT_EQ(q.value(4).toInt(), 0);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("计划员"));
    q.finish();
    // The three lines of both orders are marked, including that of SO1, which stock covered
    // without a new plan. The mark is what makes a later confirmation of the same line fail.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM XSOrderDetail WHERE PlanFlag = 1")).toInt(), 3);
    // The whole balance of G is kept, not just its suggestion: opening stock, two sales orders,
    // the suggested production and the purchase order.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCMrpPlanBala WHERE IsZhenghe = 1 AND GoodsNo = 'G'")).toInt(), 5);
    // With 1 as the last argument the confirmed rows are read, where the two orders need 8 + 6 =
    // 14 of G. The calls with 0 above read the unconfirmed run.
    EXPECT_EQ(P_GetTSStoreQty(conn(), QStringLiteral("G"), QDate(2026, 5, 1), QDate(2026, 5, 31), 1).OrderNeedQty, dec("14"));
    // Confirming uses up the run's suggestions, so they cannot be turned into plans a second time.
    EXPECT_TRUE(suggestions(conn()).isEmpty());

    // The other operator's lines are planned now: its confirmation refuses and keeps nothing.
    EXPECT_THROW(ConfirmMrpBalance(other, env, {{QStringLiteral("SO1"), 1, QStringLiteral("G"), true}}), Error);
    // Still the two plans of the first confirmation. The refused run also keeps its suggestions,
    // as the next check shows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCMPlan")).toInt(), 2);
    EXPECT_EQ(suggestions(other), (QStringList{"G 05-04 3", "G 05-09 6"}));
}

TEST_F(MrpPlanning, RequirementPeriodsAroundAMonthEnd)
{
    const QDate start(2026, 4, 29); // a Wednesday
    struct Case
    {
        WorkCalendar calendar;
        int count;
        QStringList first; // "begin..end" of the rows after the start day
    };
    // The first two rows are the overdue one and the start day. The others reach to the end of
    // June: 1 + 31 + 30 = 62 days, or the rest of the first week and nine more weeks from 4 May.
    // Monthly rows end on the first of a month, which makes three.
    const Case cases[] = {
        {WorkCalendar::Day, 2 + 62, {"04-30..04-30", "05-01..05-01", "05-02..05-02"}},
        {WorkCalendar::Week, 2 + 10, {"04-30..05-03", "05-04..05-10", "05-11..05-17"}},
        {WorkCalendar::Month, 2 + 3, {"04-30..05-01", "05-02..06-01", "06-02..07-01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.calendar));
        const QList<RequirementPeriod> periods = RequirementPeriods(start, c.calendar);
        ASSERT_EQ(periods.size(), c.count);
        // The first row gathers what was due before the start, so it ends the day before.
        EXPECT_EQ(periods.at(0).end, QDate(2026, 4, 28));
        EXPECT_EQ(periods.at(1).begin, start);
        EXPECT_EQ(periods.at(1).end, start);
        QStringList first;
        for (int i = 2; i < 5; ++i)
            first << periods.at(i).begin.toString(QStringLiteral("MM-dd")) + QStringLiteral("..") +
                         periods.at(i).end.toString(QStringLiteral("MM-dd"));
        EXPECT_EQ(first, c.first);
        // Together with the next check this fixes the length of the list: the last row reaches 30
        // June and the one before it does not, so no row is superfluous. A last week or month may
        // run on into July.
        EXPECT_LT(periods.at(periods.size() - 2).end, QDate(2026, 7, 1));
        EXPECT_GE(periods.last().end, QDate(2026, 6, 30));
    }
}

TEST_F(MrpPlanning, RequirementQueryByDayWeekAndMonth)
{
    // Confirmed rows of the balance example, run on 29 April.
    exec(QStringLiteral("INSERT INTO SCMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhenghe, InOutFlag, Quantity, IsSafe) VALUES "
                        "('G', '2026-04-29 10:15:00', '期初库存', '', 1, 0, 10, 0), "
                        "('G', '2026-05-05', '销售订单', 'SO1', 1, 1, 8, 0), "
                        "('G', '2026-05-09', '建议生产', '', 1, 0, 4, 0), "
                        "('G', '2026-05-10', '销售订单', 'SO2', 1, 1, 6, 0), "
                        "('G', '2026-05-12', '采购订单', 'PO1', 1, 0, 3, 0)"));
    struct Case
    {
        WorkCalendar calendar;
        QStringList rows; // "caption balance" of the first rows
    };
    // Each balance carries on from the row above. By day it goes 10 - 8 = 2 on 5 May, + 4 = 6 on 9
    // May, - 6 = 0 on 10 May and + 3 = 3 on 12 May. Weeks and months are captioned with their last
    // day and show the balance reached by then, so the dip to 2 disappears inside the week to 10
    // May.
    const Case cases[] = {
        {WorkCalendar::Day,
         {"已经超期 10", "2026-04-29 10", "2026-04-30 10", "2026-05-01 10", "2026-05-02 10", "2026-05-03 10", "2026-05-04 10",
          "2026-05-05 2", "2026-05-06 2", "2026-05-07 2", "2026-05-08 2", "2026-05-09 6", "2026-05-10 0", "2026-05-11 0",
          "2026-05-12 3"}},
        {WorkCalendar::Week, {"已经超期 10", "2026-04-29 10", "2026-05-03 10", "2026-05-10 0", "2026-05-17 3"}},
        {WorkCalendar::Month, {"已经超期 10", "2026-04-29 10", "2026-05-01 10", "2026-06-01 3", "2026-07-01 3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.calendar));
        const RequirementResult r = QueryRequirement(conn(), QStringLiteral("GG"), QString(), 1, c.calendar);
        ASSERT_TRUE(r.hint.isEmpty());
        // The day comes from the opening stock row, whose time of 10:15 is dropped, and not from
        // the current date.
        EXPECT_EQ(r.planDate, QDate(2026, 4, 29));
        EXPECT_EQ(r.opening, dec("10"));
        EXPECT_EQ(r.safety, dec("5"));
        QStringList rows;
        // Just the leading rows are compared. The smaller size keeps the index in range, and a
        // result that is too short then shows as a difference in the lists.
        for (int i = 0; i < qMin(int(r.rows.size()), int(c.rows.size())); ++i)
            rows << r.rows.at(i).period.caption + QLatin1Char(' ') + r.rows.at(i).balance.toString();
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(QueryRequirement(conn(), QString(), QString(), 1, WorkCalendar::Day).hint, QStringLiteral("请选择您要查询的商品！"));
    // Quotes in a code are part of the text looked for, so this matches no goods instead of
    // changing the query.
    EXPECT_EQ(QueryRequirement(conn(), QStringLiteral("GG' OR '1'='1"), QString(), 1, WorkCalendar::Day).hint,
              QStringLiteral("没有找到该商品！"));
    DataSet detail;
    OpenRequirementDetail(conn(), QStringLiteral("G"), 1, detail);
    EXPECT_EQ(detail.recordCount(), 4);
}

TEST_F(MrpPlanning, PlansFromSalesOrdersRefuseIncompleteRowsAndNameThem)
{
    addExampleMovements();
    DataSet lines;
    // Both dates belong to the range: SO1 is due on 5 May and SO2, with two lines, on the closing
    // day itself.
    P_AutoCreatePlan(conn(), QDate(2026, 5, 1), QDate(2026, 5, 10), QString(), QString(), lines);
    EXPECT_EQ(lines.recordCount(), 3);
    // The order is found by the beginning of its number. The later start drops SO1, and the goods
    // text drops the G line of SO2, which leaves H.
    P_AutoCreatePlan(conn(), QDate(2026, 5, 6), QDate(2026, 5, 10), QStringLiteral("SO"), QStringLiteral("GH"), lines);
    ASSERT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.value(QStringLiteral("OrderNo")).toString(), QStringLiteral("SO2"));
    P_AutoCreatePlan(conn(), QDate(2026, 5, 1), QDate(2026, 5, 4), QString(), QString(), lines);
    EXPECT_EQ(lines.recordCount(), 0);

    // The first row is complete. The second plans a quantity of 0, the third has no finish date,
    // and the fourth repeats the order line of the first. Each row is judged by itself, so a bad
    // one does not hold back the others.
    const QList<PlanRequest> requests = {
        {QStringLiteral("SO1"), 1, QStringLiteral("G"), QStringLiteral("商品G"), dec("8"), dec("8"), QDate(2026, 5, 4)},
        {QStringLiteral("SO2"), 1, QStringLiteral("G"), QStringLiteral("商品G"), dec("6"), dec("0"), QDate(2026, 5, 9)},
        {QStringLiteral("SO2"), 2, QStringLiteral("H"), QStringLiteral("商品H"), dec("2"), dec("2"), QDate()},
        {QStringLiteral("SO1"), 1, QStringLiteral("G"), QStringLiteral("商品G"), dec("8"), dec("5"), QDate(2026, 5, 4)},
    };
    const PlanFromOrdersResult result = CreatePlansFromOrders(conn(), env, requests);
    ASSERT_EQ(result.plans.size(), 1);
    ASSERT_EQ(result.failures.size(), 3);
    // A failure names the order and the serial number of its line, by which the operator finds the
    // row again; it does not give the position in the request list.
    EXPECT_TRUE(result.failures.at(0).contains(QStringLiteral("SO2")) && result.failures.at(0).contains(QStringLiteral("第1行")));
    EXPECT_TRUE(result.failures.at(1).contains(QStringLiteral("第2行")));
    EXPECT_TRUE(result.failures.at(2).contains(QStringLiteral("SO1"))); // planned already by the first row
    EXPECT_TRUE(PlanFromOrdersMessage(result).startsWith(QStringLiteral("转主计划单完毕！")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCMPlan")).toInt(), 1);
    // Besides its own quantity, the plan keeps the 8 ordered and the number of the sales order it
    // came from.
    EXPECT_EQ(decOf(scalar(QStringLiteral("SELECT SOQuantity FROM SCMPlan"))), dec("8"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SaleORder FROM SCMPlan")).toString(), QStringLiteral("SO1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM XSOrderDetail WHERE PlanFlag = 1")).toInt(), 1);
    P_AutoCreatePlan(conn(), QDate(2026, 5, 1), QDate(2026, 5, 10), QString(), QString(), lines);
    EXPECT_EQ(lines.recordCount(), 2); // the planned line drops out
}

TEST_F(MrpPlanning, EachMrpRunHasItsOwnNumber)
{
    // ZJ1 is audited and ZJ2 is not, so the list of plans to run has one row.
    exec(QStringLiteral("INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, FinishDate, CheckFlag, StopFlag) VALUES "
                        "('ZJ1', '2026-04-01', 'G', 10, '2026-05-11', 1, 0), ('ZJ2', '2026-04-01', 'H', 4, '2026-05-12', 0, 0)"));
    DataSet plans;
    P_MrpPlanORder(conn(), plans);
    ASSERT_EQ(plans.recordCount(), 1); // audited plans only
    const QString first = RecordMrpRun(conn(), env, {{QStringLiteral("ZJ1"), QStringLiteral("G"), dec("10"), QDate(2026, 5, 11)}});
    // A run without plans is recorded too and gets a number of its own, so two runs stored in
    // quick succession stay distinct.
    const QString second = RecordMrpRun(conn(), env, {});
    EXPECT_NE(first, second);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCMrp")).toInt(), 2);
    // The detail row ties the run's number to the plan that was put through it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BillOrderNo FROM SCMrpDetail WHERE OrderNo = :n"), {{"n", first}}).toString(),
              QStringLiteral("ZJ1"));
}

} // namespace
