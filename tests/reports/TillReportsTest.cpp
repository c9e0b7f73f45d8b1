/*
 * Opens the till windows and the hand-held terminal windows over a few bills whose totals can be
 * worked out by hand, and compares row counts and sums. The till fixture fills shops, cashiers,
 * cards and sales; its tests open windows through run() or go from a summary to its detail through
 * drillFrom(). The other fixture makes pairs of bills told apart by number and operator. A drill
 * travels through setPendingDrill(), outside the query objects, so it is set before the detail
 * query is built. Expected figures follow from the rows inserted in SetUp, so a change there
 * changes them too.
 */
#include "reports/ReportQuery.h"

#include "platform/dataset/DataSet.h"
#include "tests/reports/ReportsFixture.h"

using namespace tolvex;
using namespace tolvex::test;

namespace {

// March 2026 at one shop: sale Q1 by cashier "张_三" with sales assistant
// 王导 (counter group 一柜组) on card C100, G1 at 90 % and G2; sale Q2 by
// "张x三" without assistant or card, G1 returned and G2 sold; sale Q3 on the
// last evening of the month; Q0 in February. Two shifts withdrew cash in
// March, one handed over in April; one lay-by; two cards with points.
class TillReports : public ReportsDb
{
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        // The keys below are fixed, so rows left by a broken-off run would collide with the
        // inserts or add to the totals. clearBills() does not touch the till tables.
        clearTill();
        exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('QS1', 'Q1', '一号库')"));
        exec(QStringLiteral("INSERT INTO JBGoodsType (GoodsTypeNo, AutoCode, GoodsTypeCode, GoodsTypeName) VALUES "
                            "('QT1', '91', 'Q91', '饮料'), ('QT2', '92', 'Q92', '食品')"));
        exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) VALUES "
                            "('QG1', 'G1', '可乐', 'QT1'), ('QG2', 'G2', '面包', 'QT2')"));
        exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('QH1', 'H1', '一店', 'QS1')"));
        exec(QStringLiteral("INSERT INTO QTShopTem (ShopTemNo, ShopNo, ShopTemCode, ShopTemName) "
                            "VALUES ('QM1', 'QH1', 'M1', '一柜组')"));
        // The counter group hangs on the sales assistant and not on the sale, so a sale without an
        // assistant has no counter group either.
        exec(QStringLiteral("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, ShopTemNo) "
                            "VALUES ('QE1', 'E1', '王导', 'QM1')"));
        // The two names differ only in the middle character. An underscore taken as a wildcard
        // would match both cashiers, which the panel test would notice in its row counts.
        exec(QStringLiteral("INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo) VALUES "
                            "('QC1', 'C1', '张_三', 'QH1'), ('QC2', 'C2', '张x三', 'QH1')"));
        // The figures have to agree with each other: 2 x 10 at 90 % is 18, plus 5 makes the 23 of
        // the bill. Less the adjustment of 0.5 that leaves 22.5, paid as 12.5 in cash and 10 by
        // card.
        sale("Q1", "2026-03-03 10:00:00", "QC1", "QE1", "C100", "23", "0.5", "12.5", "10",
             {{"QG1", "2", "10", "90", "18"}, {"QG2", "1", "5", "100", "5"}});
        // The returned G1 counts as -10 against 15 for G2, which leaves 5. The two null pointers
        // store NULL for the assistant and the card, which gives the summaries their row without
        // an assistant.
        sale("Q2", "2026-03-04 11:00:00", "QC2", nullptr, nullptr, "5", "0", "5", "0",
             {{"QG1", "-1", "10", "100", "-10"}, {"QG2", "3", "5", "100", "15"}});
        // Half an hour before midnight on the last day: a period that ended at the start of 31
        // March would lose this sale.
        sale("Q3", "2026-03-31 23:30:00", "QC1", "QE1", nullptr, "10", "0", "10", "0", {{"QG1", "1", "10", "100", "10"}});
        // Same cashier, assistant and card as Q1, so a window that ignores its period shows 10 too
        // much.
        sale("Q0", "2026-02-27 09:00:00", "QC1", "QE1", "C100", "10", "0", "10", "0", {{"QG1", "1", "10", "100", "10"}});
        // QV3 starts in March but ends in April. Counted by OnTime the month would come to 220,
        // counted by OverTime it is 100 + 50 = 150.
        exec(QStringLiteral("INSERT INTO QTOnOverOrder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, GetAmount) VALUES "
                            "('QV1', 'QH1', 'QC1', '2026-03-05 08:00:00', '2026-03-05 20:00:00', 100), "
                            "('QV2', 'QH1', 'QC1', '2026-03-20 08:00:00', '2026-03-20 20:00:00', 50), "
                            "('QV3', 'QH1', 'QC2', '2026-03-31 20:00:00', '2026-04-01 02:00:00', 70)"));
        exec(QStringLiteral("INSERT INTO QTLayBy (OrderNo, OrderDate, ShopNo, CashierNo, Deposit, Balance, Amount) "
                            "VALUES ('QL1', '2026-03-10 10:00:00', 'QH1', 'QC1', 20, 80, 100)"));
        exec(QStringLiteral("INSERT INTO QTCards (CardNo, CardsCode, PointTotal) VALUES ('QK1', 'C100', 12.5), "
                            "('QK2', 'C200', 3)"));
    }

    void TearDown() override
    {
        clearTill();
        ReportsDb::TearDown();
    }

    void clearTill()
    {
        // Rows go before the rows they refer to: sale lines before sales, cashiers and counter
        // groups before the shop, goods before their types. Sales, shifts and lay-bys are emptied
        // whole, while the other tables lose only keys starting with Q, so whatever SetUp adds to
        // those needs such a key.
        for (const char *sql :
             {"DELETE FROM QTSaleOrderDetail", "DELETE FROM QTSaleOrder", "DELETE FROM QTOnOverOrder", "DELETE FROM QTLayBy",
              "DELETE FROM QTCards WHERE CardNo LIKE 'Q%'", "DELETE FROM QTCashier WHERE CashierNo LIKE 'Q%'",
              "DELETE FROM JBEmployee WHERE EmployeeNo LIKE 'Q%'", "DELETE FROM QTShopTem WHERE ShopTemNo LIKE 'Q%'",
              "DELETE FROM QTShop WHERE ShopNo LIKE 'Q%'", "DELETE FROM JBGoods WHERE GoodsNo LIKE 'Q%'",
              "DELETE FROM JBGoodsType WHERE GoodsTypeNo LIKE 'Q%'", "DELETE FROM JBStore WHERE StoreNo LIKE 'Q%'"})
            exec(QString::fromLatin1(sql));
    }

    struct Line
    {
        // The numbers are decimal texts, and `discount` is the percentage still paid, so 90 turns
        // 20 into 18. Nothing computes `amount` from the other fields; the caller has to keep them
        // in step.
        const char *goods, *qty, *price, *discount, *amount;
    };
    void sale(const char *no, const char *date, const char *cashier, const char *guide, const char *card, const char *amount,
              const char *adjust, const char *cash, const char *cardAmount, const QList<Line> &lines)
    {
        // A null pointer becomes an invalid QVariant, which Qt binds as NULL, so "no card" differs
        // from an empty card code.
        const auto text = [](const char *s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        // RealAmount is not passed in but worked out as amount less adjustment, 23 - 0.5 = 22.5
        // for Q1. Both texts must be valid decimals, because the parse results are dereferenced
        // unchecked. Shop, store and the remaining payment kinds are the same for every sale.
        exec(QStringLiteral("INSERT INTO QTSaleOrder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, EmployeeNo, CardCode, "
                            "Amount, AdjustAmount, RealAmount, CashAmount, CardAmount, BankCardAmount, Card1Amount, TotalFlag) "
                            "VALUES (:n, :d, 'QH1', 'QS1', :c, :e, :k, :a, :j, :r, :h, :ka, 0, 0, 0)"),
             {{"n", text(no)}, {"d", text(date)}, {"c", text(cashier)}, {"e", text(guide)}, {"k", text(card)},
              {"a", text(amount)}, {"j", text(adjust)},
              {"r", (*Decimal::parse(QString::fromLatin1(amount)) - *Decimal::parse(QString::fromLatin1(adjust))).toVariant()},
              {"h", text(cash)}, {"ka", text(cardAmount)}});
        int serial = 1;
        for (const Line &l : lines)
            exec(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Discount, Amount) "
                                "VALUES (:n, :s, :g, :q, :p, :d, :a)"),
                 {{"n", text(no)}, {"s", serial++}, {"g", text(l.goods)}, {"q", text(l.qty)}, {"p", text(l.price)},
                  {"d", text(l.discount)}, {"a", text(l.amount)}});
    }

    static const ReportDefinition &tillWindow(const char *className)
    {
        const ReportDefinition *d = findReportDefinition(QString::fromLatin1(className));
        // An unknown window name ends the test with an exception that carries the name, so callers
        // can use the returned reference without a null check.
        if (!d)
            throw std::runtime_error(className);
        return *d;
    }
    static PanelValue panelOf(const ReportDefinition &def, const char *hint, const QString &text)
    {
        // Date fields are passed over even when their hint matches, because run() fills the period
        // itself.
        for (const PanelField &f : def.panel)
            if (f.hint == QLatin1String(hint) && !f.isDate())
                return {f, text};
        // ASSERT macros need a function that returns void, so the failure is recorded here and an
        // empty value goes back to the caller.
        ADD_FAILURE() << "no panel field " << hint;
        return {};
    }
    // The summary's March rows, then the detail reached from its row whose
    // `rowField` holds `value`.
    void drillFrom(const char *summary, const QString &rowField, const QVariant &value, DataSet &rows)
    {
        const ReportDefinition &s = tillWindow(summary);
        ReportQuery summaryQuery(s);
        // The summary's statement is neither loaded nor opened. Only its March condition and
        // explanation are needed, and both come from the default period.
        summaryQuery.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
        // The drill joins the summary's condition with the key of the chosen row. It is left
        // pending rather than passed as an argument, so this call has to come before the detail
        // query below.
        setPendingDrill(drillCondition(summaryQuery.user(), s.drillKeys, {{rowField, value}}), summaryQuery.explain());
        const ReportDefinition &d = tillWindow(s.drillTarget.toLatin1().constData());
        ReportQuery q(d);
        q.setSql(GetModuleSQL(conn(), d.sqlKey));
        // The panel filter is empty, so it is the drill that narrows the rows, March included.
        ASSERT_TRUE(q.applyPanel(conn().dialect(), {}));
        rows.open(conn(), q.statement(), q.current().params);
    }
    Decimal tableSum(const QString &sql) { return Decimal::fromVariant(conn().scalar(sql)); }
};

} // namespace

// Every till window over March: its rows and the sum of one column.
TEST_F(TillReports, WindowsOverTheMonth)
{
    struct Expect
    {
        const char *className;
        int rows;
        const char *field;
        const char *sum;
    };
    // The sums follow from Q1, Q2 and Q3. Quantity is 2 + 1 - 1 + 3 + 1 = 6, Amount 23 + 5 + 10 =
    // 38, cash 12.5 + 5 + 10 = 27.5 and RealAmount 22.5 + 5 + 10 = 37.5. DisAmount is what the 90
    // % took off, 20 - 18 = 2.
    for (const Expect &e : {
             // G1 sold 2 at 90 %, returned 1, sold 1; G2 sold 4.
             Expect{"TfrmQryQTXSGoodsTotal", 2, "Quantity", "6"}, Expect{"TfrmQryQTXSGoodsTotal", 2, "DisAmount", "2"},
             Expect{"TfrmQryQTXSGoodsDetail", 5, "Amount", "38"},
             Expect{"TfrmQryQTXSCashierTotal", 2, "CashAmount", "27.5"},
             Expect{"TfrmQryQTXSCashierDetail", 3, "AdjustAmount", "0.5"},
             // 王导's two sales and the sale without an assistant.
             Expect{"TfrmQryQTXSEmployeeTotal", 2, "Amount", "38"}, Expect{"TfrmQryQTXSEmployeeDetail", 5, "Quantity", "6"},
             Expect{"TfrmQryQTXSShopTemTotal", 2, "Amount", "38"}, Expect{"TfrmQryQTXSShopTemDetail", 5, "Amount", "38"},
             // Only Q1 was paid by card in March.
             Expect{"TfrmQryQTCardTotal", 1, "CardAmount", "10"}, Expect{"TfrmQryCardsDetail", 2, "Amount", "23"},
             // Points of every card, whatever the period.
             Expect{"TfrmQryCardsTotal", 2, "PointTotal", "15.5"},
             // Withdrawals by hand-over time: QV3 was handed over in April.
             Expect{"TfrmQryQTOverTotal", 1, "GetAmount", "150"},
             Expect{"TfrmQryShopSaleT", 1, "RealAmount", "37.5"}, Expect{"TfrmQryQTDay", 2, "Amount", "38"},
             Expect{"TfrmQryLayBy", 1, "Deposit", "20"}}) {
        SCOPED_TRACE(e.className);
        DataSet rows;
        run(rows, tillWindow(e.className));
        EXPECT_EQ(rows.recordCount(), e.rows);
        EXPECT_EQ(rows.sum(QString::fromLatin1(e.field)), *Decimal::parse(QString::fromLatin1(e.sum)));
    }
}

// Whatever way a window cuts the month's sales, its amounts add up to the
// till's own bills and lines of the month.
TEST_F(TillReports, WindowsAgreeWithTheTillSales)
{
    // The end is exclusive, so the sale at 23:30 on 31 March counts without a last time of day
    // being spelled out. OrderDate carries no alias, so that the same text fits both the joined
    // and the single-table queries.
    const QString march = QStringLiteral(" WHERE OrderDate >= '2026-03-01' AND OrderDate < '2026-04-01'");
    const Decimal lines = tableSum(QStringLiteral("SELECT SUM(b.Amount) FROM QTSaleOrderDetail b JOIN QTSaleOrder a "
                                                  "ON a.OrderNo = b.OrderNo") + march);
    const Decimal quantity = tableSum(QStringLiteral("SELECT SUM(b.Quantity) FROM QTSaleOrderDetail b JOIN QTSaleOrder a "
                                                     "ON a.OrderNo = b.OrderNo") + march);
    const Decimal bills = tableSum(QStringLiteral("SELECT SUM(Amount) FROM QTSaleOrder") + march);
    const Decimal real = tableSum(QStringLiteral("SELECT SUM(RealAmount) FROM QTSaleOrder") + march);
    // This checks the test data itself: the bill amounts passed to sale() must equal the sums of
    // their lines, here 38 each, or the two groups of windows below would be held to different
    // totals.
    EXPECT_EQ(lines, bills);
    for (const char *w : {"TfrmQryQTXSGoodsTotal", "TfrmQryQTXSGoodsDetail", "TfrmQryQTXSEmployeeTotal",
                          "TfrmQryQTXSEmployeeDetail", "TfrmQryQTXSShopTemTotal", "TfrmQryQTXSShopTemDetail", "TfrmQryQTDay"}) {
        SCOPED_TRACE(w);
        DataSet rows;
        run(rows, tillWindow(w));
        EXPECT_EQ(rows.sum(QStringLiteral("Amount")), lines);
        EXPECT_EQ(rows.sum(QStringLiteral("Quantity")), quantity);
    }
    // These windows are checked against the bills and not the lines, because the adjustment exists
    // only on the bill: RealAmount is 37.5 against an Amount of 38.
    for (const char *w : {"TfrmQryQTXSCashierTotal", "TfrmQryQTXSCashierDetail", "TfrmQryShopSaleT"}) {
        SCOPED_TRACE(w);
        DataSet rows;
        run(rows, tillWindow(w));
        EXPECT_EQ(rows.sum(QStringLiteral("Amount")), bills);
        EXPECT_EQ(rows.sum(QStringLiteral("RealAmount")), real);
    }
}

// A summary row's drill lists exactly the sales behind it, also for the
// sales without a sales assistant or counter group.
TEST_F(TillReports, DrillsFromSummaryRows)
{
    struct Case
    {
        const char *summary;
        const char *rowField;
        // An invalid QVariant stands for the summary row without an assistant or counter group.
        // Its drill has to find NULLs, which a plain "= value" comparison in SQL would miss.
        QVariant value;
        int rows;
        const char *amount;
    };
    // Cashier details list bills, so C1 gives Q1 and Q3, 23 + 10 = 33. The other details list
    // lines: E1 has two from Q1 and one from Q3, the row without an assistant has the two of Q2,
    // and G1 comes to 18 - 10 + 10 = 18. The February sale Q0 must stay out of each.
    for (const Case &c : {Case{"TfrmQryQTXSCashierTotal", "CashierCode", QStringLiteral("C1"), 2, "33"},
                          Case{"TfrmQryQTXSCashierTotal", "CashierCode", QStringLiteral("C2"), 1, "5"},
                          Case{"TfrmQryQTXSEmployeeTotal", "EmployeeCode", QStringLiteral("E1"), 3, "33"},
                          Case{"TfrmQryQTXSEmployeeTotal", "EmployeeCode", QVariant(), 2, "5"},
                          Case{"TfrmQryQTXSShopTemTotal", "ShopTemCode", QVariant(), 2, "5"},
                          Case{"TfrmQryQTXSGoodsTotal", "GoodsCode", QStringLiteral("G1"), 3, "18"},
                          Case{"TfrmQryQTCardTotal", "CardsCode", QStringLiteral("C100"), 2, "23"}}) {
        SCOPED_TRACE(std::string(c.summary) + " " + c.value.toString().toStdString());
        DataSet rows;
        drillFrom(c.summary, QString::fromLatin1(c.rowField), c.value, rows);
        EXPECT_EQ(rows.recordCount(), c.rows);
        EXPECT_EQ(rows.sum(QStringLiteral("Amount")), *Decimal::parse(QString::fromLatin1(c.amount)));
    }
}

// Panel fields filter by their values: the sales assistant's fields of the
// summary as those of the detail, and "_" or "%" typed into a name is that
// character, not a wildcard.
TEST_F(TillReports, PanelFieldsFilterWithTypedCharacters)
{
    struct Case
    {
        const char *window;
        const char *hint;
        const char *text;
        int rows;
    };
    // Text matches anywhere in the field, so "200" finds card C200. A typed "_" finds just 张_三
    // with two bills, where a wildcard would give three. "张%" finds nothing, because neither name
    // holds a percent sign.
    for (const Case &c : {Case{"TfrmQryQTXSEmployeeTotal", "EmployeeName", "王导", 1},
                          Case{"TfrmQryQTXSEmployeeTotal", "EmployeeCode", "E1", 1},
                          Case{"TfrmQryQTXSEmployeeTotal", "EmployeeCode", "E9", 0},
                          Case{"TfrmQryQTXSEmployeeDetail", "EmployeeName", "王导", 3},
                          Case{"TfrmQryQTXSCashierDetail", "CashierName", "张_三", 2},
                          Case{"TfrmQryQTXSCashierDetail", "CashierName", "_", 2},
                          Case{"TfrmQryQTXSCashierDetail", "CashierName", "张%", 0},
                          Case{"TfrmQryQTXSCashierDetail", "CashierName", "x", 1},
                          Case{"TfrmQryQTDay", "ShopName", "一店", 2},
                          Case{"TfrmQryCardsTotal", "CardsCode", "200", 1}}) {
        SCOPED_TRACE(std::string(c.window) + " " + c.text);
        const ReportDefinition &def = tillWindow(c.window);
        DataSet rows;
        // The field is looked up in the same definition that is run, since panels differ between
        // windows. run() puts the March dates in front of it where the window has a period.
        run(rows, def, {panelOf(def, c.hint, QString::fromUtf8(c.text))});
        EXPECT_EQ(rows.recordCount(), c.rows);
    }
}

// The windows' own explanations of their default period.
TEST_F(TillReports, DefaultPeriodExplanations)
{
    // Brackets, spacing and language differ from window to window, so the texts are compared
    // whole.
    for (const auto &[window, explain] : {std::pair{"TfrmQryQTXSGoodsTotal", "【 时间段:本月 】"},
                                          std::pair{"TfrmQryQTDay", "[ Time:This month ]"},
                                          std::pair{"TfrmQryLayBy", "[时间段:本月 ]"}}) {
        ReportQuery q(tillWindow(window));
        q.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
        EXPECT_EQ(q.explain(), QString::fromUtf8(explain)) << window;
    }
    EXPECT_TRUE(tillWindow("TfrmQryCardsTotal").hidesPeriodMenu);
}

namespace {

// Two audited receipts and two audited deliveries: H1 and HD1 entered on a
// hand-held terminal, O1 and OD1 at the office.
class HandHeldReports : public ReportsDb
{
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        addSupplier(QStringLiteral("S1"), QStringLiteral("S01"), QStringLiteral("供货甲"));
        addClient(QStringLiteral("C1"), QStringLiteral("K01"), QStringLiteral("客户甲"));
        // The bills of a pair are alike apart from their number, so once the operators are set
        // below nothing else can explain why a window lists one and not the other.
        for (const char *no : {"H1", "O1"})
            addStockBill(false, QString::fromLatin1(no), QStringLiteral("2026-03-03 10:00:00"), QStringLiteral("S1"),
                         QStringLiteral("供货甲"), QString(), {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("1")}});
        for (const char *no : {"HD1", "OD1"})
            addStockBill(true, QString::fromLatin1(no), QStringLiteral("2026-03-04 10:00:00"), QStringLiteral("C1"),
                         QStringLiteral("客户甲"), QString(), {{QStringLiteral("G1"), QStringLiteral("3"), QStringLiteral("1")}});
        // addStockBill() sets neither the check flag nor the operator, so both are filled in here.
        // The pattern 'H%' catches H1 and HD1 but not O1 and OD1.
        for (const char *table : {"CKJHCheck", "CKXSCheck"})
            exec(QStringLiteral("UPDATE %1 SET CheckFlag = 1, Operator = CASE WHEN OrderNo LIKE 'H%' THEN '手机端用户' "
                                "ELSE '张三' END").arg(QLatin1String(table)));
    }
};

} // namespace

// Whatever the operator adds, an advanced condition joined by "或者"
// included, only the terminals' bills are listed; the drill shows the chosen
// bill in the ordinary detail.
TEST_F(HandHeldReports, OnlyTheTerminalsBills)
{
    for (const auto &[window, mine] : {std::pair{"TfrmMBQryJHTotal", "H1"}, std::pair{"TfrmQryMBSaleTotal", "HD1"}}) {
        SCOPED_TRACE(window);
        const ReportDefinition *def = findReportDefinition(QString::fromLatin1(window));
        ASSERT_NE(def, nullptr);
        DataSet rows;
        run(rows, *def);
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QString::fromLatin1(mine));

        // "单据编号 等于 nobody 或者 单据编号 包含 1" matches both bills but
        // cannot lift the restriction.
        FilterRow nobody;
        nobody.FieldsName = QStringLiteral("OrderNo");
        nobody.Operator = QStringLiteral("等于");
        nobody.CValue1 = nobody.CValue = QStringLiteral("nobody");
        FilterRow either = nobody;
        either.AndOr = QStringLiteral("或者");
        either.Operator = QStringLiteral("包含");
        either.CValue1 = either.CValue = QStringLiteral("1");
        ReportQuery q(*def);
        q.setSql(GetModuleSQL(conn(), def->sqlKey));
        // The condition stands alone here, so a leading joiner has to go. Its OR also has to be
        // held together when the window's restriction is added: "restriction AND a OR b" would let
        // the office bill in through b, and the count below would be 2.
        q.applyAdvanced(stripLeadingJoiner(GetConditionSQL({nobody, either}, conn().dialect(), QStringLiteral("uc"))));
        rows.open(conn(), q.statement(), q.current().params);
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QString::fromLatin1(mine));

        // The drill is built from the query that carries the advanced condition, so the chosen
        // bill is added to what the operator already asked for. It has to be pending before the
        // detail query `d` is created.
        setPendingDrill(drillCondition(q.user(), def->drillKeys, {{QStringLiteral("OrderNo"), QString::fromLatin1(mine)}}),
                        q.explain());
        const ReportDefinition *detail = findReportDefinition(def->drillTarget);
        ASSERT_NE(detail, nullptr);
        ReportQuery d(*detail);
        d.setSql(GetModuleSQL(conn(), detail->sqlKey));
        ASSERT_TRUE(d.applyPanel(conn().dialect(), {}));
        rows.open(conn(), d.statement(), d.current().params);
        // Each bill has a single line, so the detail gives one row as well.
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QString::fromLatin1(mine));
    }
}
