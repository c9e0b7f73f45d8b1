/*
 * Runs the report definitions against a seeded database and compares rows, sums and balances with
 * figures that can be worked out by hand from the inserted bills. ReportStatements fills the base
 * data for March 2026; StockReports and ProductionReports call its SetUp first and add stock and
 * production bills, so a change to a base row shifts expectations in several tests. Most tests go
 * through run() to get a DataSet, while the drill tests put a condition in the pending hand-over
 * and then build a ReportQuery for the detail window. The later tests check which cost columns are
 * emptied for operators without the cost right, by column name and by seeing which values move
 * when stored costs change.
 */
#include "reports/ReportQuery.h"
#include "reports/ui/TfrmRootReport.h"

#include "database/Schema.h"
#include "platform/dataset/DataSet.h"
#include "foundation/routines/CommonRoutines.h"
#include "tests/reports/ReportsFixture.h"

#include <functional>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// March 2026: two orders of two suppliers (one named with a quote and a
// percent sign), one order of February, one return, one expense bill.
class ReportStatements : public ReportsDb
{
protected:
    // The figures expected further down are all sums of these rows, so a new or changed row has to
    // be followed into the tables of every test on this fixture and on the two derived from it.
    // The base SetUp goes first because everything after it writes to the database.
    void SetUp() override
    {
        ReportsDb::SetUp();
        addSupplier(QStringLiteral("S1"), QStringLiteral("S01"), QStringLiteral("Bob's 50%"));
        addSupplier(QStringLiteral("S2"), QStringLiteral("S02"), QStringLiteral("Plain"));
        // A1 has two lines, 2 and 3.25, so the detail window shows one row more than the order
        // summary: with A2's single line of 7 that makes three detail rows, two summary rows and
        // the expected sum of 12.25.
        addBill("JHOrder", "JHOrderDetail", QStringLiteral("A1"), QStringLiteral("2026-03-05 10:00:00"),
                QStringLiteral("S1"), QStringLiteral("Bob's 50%"), QStringLiteral("主仓"),
                {{QStringLiteral("G1"), QStringLiteral("2")}, {QStringLiteral("G2"), QStringLiteral("3.25")}});
        // One minute before the month ends. A period that stopped at the start of 31 March would
        // lose this order and the sum would drop from 12.25 to 5.25.
        addBill("JHOrder", "JHOrderDetail", QStringLiteral("A2"), QStringLiteral("2026-03-31 23:59:00"),
                QStringLiteral("S2"), QStringLiteral("Plain"), QStringLiteral("分仓"), {{QStringLiteral("G1"), QStringLiteral("7")}});
        // An hour before March begins, so its quantity of 1 must stay out of the March sums; a sum
        // of 13.25 instead of 12.25 means the lower bound of the period has slipped.
        addBill("JHOrder", "JHOrderDetail", QStringLiteral("A0"), QStringLiteral("2026-02-28 23:00:00"),
                QStringLiteral("S2"), QStringLiteral("Plain"), QStringLiteral("分仓"), {{QStringLiteral("G1"), QStringLiteral("1")}});
        // Returns live in their own tables. This one shows up as the single row of the two return
        // windows and must not lower the order sum of 12.25.
        addBill("JHReOrder", "JHReOrderDetail", QStringLiteral("R1"), QStringLiteral("2026-03-06 09:00:00"),
                QStringLiteral("S1"), QStringLiteral("Bob's 50%"), QStringLiteral("主仓"), {{QStringLiteral("G1"), QStringLiteral("1")}});
        // E1 has no employee name. The drill test relies on that when it hands over an employee
        // key that has no value and still expects both lines of E1.
        exec(QStringLiteral("INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, SupplierName, ExpenseType) "
                            "VALUES ('E1', '2026-03-08 08:00:00', 'S2', 'Plain', '运费')"));
        // Gives E1 the lines X1 with 10 and X2 with 20, which is the 30 expected of the purchase
        // expense windows.
        for (int i = 1; i <= 2; ++i)
            exec(QStringLiteral("INSERT INTO JHExpenseDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) "
                                "VALUES ('E1', :s, :c, :n, :a)"),
                 {{"s", i}, {"c", QStringLiteral("X%1").arg(i)}, {"n", QStringLiteral("搬运%1").arg(i)}, {"a", 10 * i}});
        // The sales side mirrors it: client C1 with a quote, C2 plain.
        addClient(QStringLiteral("C1"), QStringLiteral("K01"), QStringLiteral("Ann's"));
        addClient(QStringLiteral("C2"), QStringLiteral("K02"), QStringLiteral("Plain"));
        // X0 is dated at the first instant of April, the tightest test of the upper bound: a
        // period that included its end would show two sales orders and a sum of 9 instead of one
        // and 8. The quote in the name is doubled here because it stands inside an SQL literal.
        exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, ClientName, StoreName) VALUES "
                            "('X1', '2026-03-02 10:00:00', 'C1', 'Ann''s', '主仓'), ('X0', '2026-04-01 00:00:00', 'C2', 'Plain', '主仓')"));
        // Nothing of X1 has been delivered, so the order progress window must show its whole
        // quantity of 4 as NotOutQty.
        exec(QStringLiteral("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsCode, Quantity, OutStoreQty, SaleAmount, "
                            "TaxAmount, Amount) VALUES ('X1', 1, 'G1', 4, 0, 8, 0, 8), ('X0', 1, 'G1', 1, 0, 1, 0, 1)"));
        exec(QStringLiteral("INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, ClientName, ExpenseType) "
                            "VALUES ('XE1', '2026-03-09 08:00:00', 'C1', 'Ann''s', '运费')"));
        exec(QStringLiteral("INSERT INTO XSExpenseDetail (OrderNo, SerialNo, ExpenseName, Amount) VALUES ('XE1', 1, '搬运', 6)"));
        exec(QStringLiteral("INSERT INTO CWExpense (OrderNo, OrderDate) VALUES ('FY1', '2026-03-15 10:00:00')"));
        // Repeats the code X1 and name 搬运1 of the first purchase expense line on purpose of the
        // totals: four expense lines of 10, 20, 6 and 5 then form three items, 搬运1 with 15, 搬运2
        // with 20 and 搬运 with 6, adding up to 41.
        exec(QStringLiteral("INSERT INTO CWExpenseDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) "
                            "VALUES ('FY1', 1, 'X1', '搬运1', 5)"));
        exec(QStringLiteral("INSERT INTO CWInCome (OrderNo, OrderDate) VALUES ('SR1', '2026-03-16 10:00:00')"));
        exec(QStringLiteral("INSERT INTO CWInComeDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) "
                            "VALUES ('SR1', 1, 'I1', '租金', 7)"));
        // P2 gets no detail lines. The payment detail window must still list it with its own 15,
        // which gives three rows (two for P1, one for P2) and 45 in all; an inner join to the
        // lines would drop it.
        exec(QStringLiteral("INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, SupplierName, Amount) VALUES "
                            "('P1', '2026-03-20 10:00:00', 'S1', 'Bob''s 50%', 30), ('P2', '2026-03-21 10:00:00', 'S2', 'Plain', 15)"));
        // The two lines of P1 add up to its header amount, 20 + 10 = 30, so the detail and summary
        // windows can be held to the same sum.
        exec(QStringLiteral("INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, Amount, Adjust, NowCollated) VALUES "
                            "('P1', 1, 'J1', 20, 0, 20), ('P1', 2, 'A1', 10, 1, 9)"));
        exec(QStringLiteral("INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, ClientName, Amount) VALUES "
                            "('K1', '2026-03-22 10:00:00', 'C1', 'Ann''s', 9)"));
        exec(QStringLiteral("INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, Amount, Adjust, NowCollated) VALUES "
                            "('K1', 1, 'D1', 9, 0, 9)"));
        // Receipts and deliveries: two salesmen, one bill without one.
        addStockBill(false, QStringLiteral("J1"), QStringLiteral("2026-03-03 10:00:00"), QStringLiteral("S1"),
                     QStringLiteral("Bob's 50%"), QStringLiteral("王五"),
                     {{QStringLiteral("G1"), QStringLiteral("5"), QStringLiteral("4")},
                      {QStringLiteral("G2"), QStringLiteral("1.5"), QStringLiteral("1")}});
        // J2 has no salesman and is not among the bills audited below. It therefore stays out of
        // the receipt windows, whose two rows and 6.5 come from J1 alone, but is still counted in
        // the window that lists the bills of all kinds.
        addStockBill(false, QStringLiteral("J2"), QStringLiteral("2026-03-04 10:00:00"), QStringLiteral("S2"),
                     QStringLiteral("Plain"), QString(), {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("2")}});
        // The three values of a line are goods, quantity and cost. D1 and D2 together sell 3 + 1 +
        // 2 = 6 at a cost of 2.4 + 0.8 + 1 = 4.2, which leaves the margin of 1.8 expected later.
        addStockBill(true, QStringLiteral("D1"), QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("C1"),
                     QStringLiteral("Ann's"), QStringLiteral("王五"),
                     {{QStringLiteral("G1"), QStringLiteral("3"), QStringLiteral("2.4")}});
        // Audited below although it has no salesman, so the salesman summary has two rows, one
        // with an empty key. Drilling from that row only works when the empty key is matched as
        // well.
        addStockBill(true, QStringLiteral("D2"), QStringLiteral("2026-03-12 10:00:00"), QStringLiteral("C2"),
                     QStringLiteral("Plain"), QString(),
                     {{QStringLiteral("G1"), QStringLiteral("1"), QStringLiteral("0.8")},
                      {QStringLiteral("G2"), QStringLiteral("2"), QStringLiteral("1")}});
        // These updates need the bills inserted above. They audit D1, D2 and J1 and set header
        // amounts equal to their line sums. D1 has 1 of 3 paid and stays in the arrears window
        // with 2, while D2 is paid in full and drops out of it.
        exec(QStringLiteral("UPDATE CKXSCheck SET CheckFlag = 1, Amount = 3, PayAmount = 1 WHERE OrderNo = 'D1'"));
        exec(QStringLiteral("UPDATE CKXSCheck SET CheckFlag = 1, Amount = 3, PayAmount = 3 WHERE OrderNo = 'D2'"));
        // 6.5 is 5 + 1.5 from the two lines of J1. Nothing is paid on it, so the supplier arrears
        // window shows the full 6.5.
        exec(QStringLiteral("UPDATE CKJHCheck SET CheckFlag = 1, Amount = 6.5 WHERE OrderNo = 'J1'"));
    }

    // Who looks at cost: the administrator, an operator without the cost
    // right and one with it.
    struct CostViewer
    {
        const char *who;
        int login; // 0 administrator, 1 operator without, 2 operator with the right
        bool sees;
    };
    // The administrator stands first because the tests call costViewers().first() to put the
    // session back when they are done.
    static QList<CostViewer> costViewers()
    {
        return {{"administrator", 0, true}, {"operator", 1, false}, {"operator with right", 2, true}};
    }
    // Puts the session back to user 001 and removes the rights and users of the previous viewer
    // before logging in the next one, so a cost right granted in one pass cannot carry over into
    // another. For the administrator the reset is all there is to do; the two operators differ in
    // the flag given to loginOperator, true just for login 2.
    void logInCostViewer(const CostViewer &v)
    {
        session().strUserNo = QStringLiteral("001");
        session().strUserCode = QStringLiteral("system");
        exec(QStringLiteral("DELETE FROM XTOPRight"));
        exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        if (v.login > 0)
            loginOperator(v.login == 2);
    }
};

} // namespace

// Every statement runs with its default condition; the rows and footer sums
// match the fixture; every column the definition names is there.
TEST_F(ReportStatements, EveryStatementOnFixtureRows)
{
    // Rows with three values sum the Amount column through the default of the last member; a
    // window whose figure sits elsewhere names its column as a fourth value.
    struct Expect
    {
        const char *className;
        int rows;
        const char *amount;             // sum of `field`; nullptr: not summed
        const char *field = "Amount";
    };
    // The row counts follow from the seeded bills. For example, the 15 rows of TfrmQryAllOrderMsg
    // are the March bills A1, A2, R1, E1, X1, XE1, FY1, SR1, P1, P2, K1, J1, J2, D1 and D2,
    // audited or not; A0 and X0 lie outside the month. A definition without an entry here fails
    // the test unless it takes named parameters.
    const QList<Expect> expected{
        {"TfrmQryJHOrderDetail", 3, "12.25"},       {"TfrmQryJHOrderTotal", 2, "12.25"},
        {"TfrmQryJHReturnOrderDetail", 1, "1"},     {"TfrmQryJHReOederTatol", 1, "1"},
        {"TfrmQryJHExpenseDetail", 2, "30"},        {"TfrmQryJHExpenseTotal", 1, "30"},
        {"TfrmQryXSOrderDetail", 1, "8"},           {"TfrmQryXSOrderTatol", 1, "8"},
        {"TfrmQryXSReOrderDetail", 0, "0"},         {"TfrmQryXSReOrderTotal", 0, "0"},
        {"TfrmQryXSExpenseDetail", 1, "6"},         {"TfrmQryXSExpenseTotal", 1, "6"},
        // Receipts: J1 is audited, J2 only saved.
        {"TfrmQryCKJHCheckDetail", 2, "6.5"},       {"TfrmQryCKJHCheckTotal", 1, "6.5"},
        {"TfrmQryCKSupplierDetail", 2, "6.5"},      {"TfrmQryCKSupplierTotal", 1, "6.5"},
        {"TfrmQryCKGoodsDetail", 2, "6.5"},         {"TfrmQryCKGoodsTotal", 2, "6.5"},
        {"TfrmQryCKEmployeeDetail", 2, "6.5"},      {"TfrmQryCKEmployeeTotal", 1, "6.5"},
        {"TfrmQryCKGoodsTypeTotal", 1, "6.5"},      {"TfrmQryCKJHStoreTotal", 1, "6.5"},
        {"TfrmQryCKXSCheckDetail", 3, "6"},         {"TfrmQryCKXSCheckTotal", 2, "6"},
        {"TfrmQryCKXSClientDetail", 3, "6"},        {"TfrmQryCKXSClientTotal", 2, "6"},
        {"TfrmQryCKXSGoodsDetail", 3, "6"},         {"TfrmQryCKXSGoodsTotal", 2, "6"},
        {"TfrmQryCKXSEmployeeDetail", 3, "6"},      {"TfrmQryCKXSEmployeeTotal", 2, "6"},
        {"TfrmQryCKXSGoodsTypeTotal", 1, "6"},      {"TfrmQryCKXSStoreTotal", 1, "6"},
        // Expense items: purchase 10 + 20, sales 6, other 5 (three items); income 7.
        {"TfrmQryExpenseDetail", 4, "41"},          {"TfrmQryExpenseTotal", 3, "41"},
        {"TfrmQryInComeDetail", 1, "7"},            {"TfrmQryInComeTotal", 1, "7"},
        // A payment settling two bills and one without lines; one receipt.
        {"TfrmQryJHPayDetail", 3, "45"},            {"TfrmQryJHPayTotal", 2, "45"},
        {"TfrmQryXSReceiveDetail", 1, "9"},         {"TfrmQryXSReceiveTotal", 1, "9"},
        {"TfrmQryCWExpenseDetail", 1, "5"},         {"TfrmQryCWExpenseTotal", 1, "5"},
        {"TfrmQryCWInComeDetail", 1, "7"},          {"TfrmQryCWInComeTotal", 1, "7"},
        {"TfrmQryJHOrderFinish", 3, "12.25", "Quantity"},  {"TfrmQryJHReOrderFinish", 1, "1", "Quantity"},
        {"TfrmQryXSOrderFinish", 1, "4", "NotOutQty"},     {"TfrmQryXSReOrderFinish", 0, "0", "Quantity"},
        // Audited bills still owed: delivery D1 (3 less 1 paid), receipt J1 (6.5).
        {"TfrmQryClientTotal", 1, "2", "QKAmount"},        {"TfrmQrySupplierTotal", 1, "6.5", "FKAmount"},
        {"TfrmQryAllOrderMsg", 15, nullptr},
        // Stock windows: this fixture has no stock bills, goods or stock (see StockReports).
        {"TfrmQryCKMoveDetail", 0, nullptr},        {"TfrmQryCKMoveTotal", 0, nullptr},
        {"TfrmQryCKOtherInOutDetail", 0, nullptr},  {"TfrmQryCKOtherInOutTotal", 0, nullptr},
        {"TfrmQryCKCombineDetail", 0, nullptr},     {"TfrmQryCKCombineTotal", 0, nullptr},
        {"TfrmQryCKDepartDetail", 0, nullptr},      {"TfrmQryCKDepartTotal", 0, nullptr},
        {"TfrmQryCKLoseDetail", 0, nullptr},        {"TfrmQryCKLoseTotal", 0, nullptr},
        {"TfrmQryCKCheckDetail", 0, nullptr},       {"TfrmQryCKCheckTotal", 0, nullptr},
        {"TfrmQryCKCurrStoreDetail", 0, nullptr},   {"TfrmQryCKGoodsLack", 0, nullptr},
        {"TfrmQryCKOverTotal", 0, nullptr},
        // Margins of the audited deliveries D1 and D2: sales 6 at a cost of 4.2.
        {"TfrmQryXSMLClientTotal", 2, "1.8", "ProfitAmount"}, {"TfrmQryXSMLGoosTotal", 2, "6"},
        {"TfrmQryXSMLDetail", 3, "4.2", "CKAmount"},          {"TfrmQryXSMLOrderDetail", 2, "1.8", "ProfitAmount"},
        {"TfrmQryNewGoodsTotal", 0, nullptr},       {"TfrmSetGoodsPrice", 0, nullptr},
        // No production bills in this fixture.
        {"TfrmQrySCMPDetail", 0, nullptr},          {"TfrmQrySCMPTotal", 0, nullptr},
        {"TfrmQrySCManuDetail", 0, nullptr},        {"TfrmQrySCManuDetail_TT", 0, nullptr},
        {"TfrmQrySCInStoreGoodsTotal", 0, nullptr}, {"TfrmQrySCInStoreDepTotal", 0, nullptr},
        {"TfrmQrySCInStoreTotal", 0, nullptr},      {"TfrmQrySCInStoreDetail", 0, nullptr},
        // No bills of materials and no manufacturing orders either.
        {"TfrmSCBom", 0, nullptr},                  {"TfrmSCCBOM", 0, nullptr},
        {"TfrmQryMaterialAny", 0, nullptr},
        {"TfrmQryTakeMateriTotal", 0, nullptr},     {"TfrmQryTakeMaterialDetail", 0, nullptr},
        {"TfrmQryTakeReMaterialTotal", 0, nullptr}, {"TfrmQryTakeReMaterialDetail", 0, nullptr},
        // No till sales here (see TillReports); no bill of the hand-held terminals' operator.
        {"TfrmQryQTXSGoodsTotal", 0, nullptr},      {"TfrmQryQTXSGoodsDetail", 0, nullptr},
        {"TfrmQryQTXSCashierTotal", 0, nullptr},    {"TfrmQryQTXSCashierDetail", 0, nullptr},
        {"TfrmQryQTXSEmployeeTotal", 0, nullptr},   {"TfrmQryQTXSEmployeeDetail", 0, nullptr},
        {"TfrmQryQTXSShopTemTotal", 0, nullptr},    {"TfrmQryQTXSShopTemDetail", 0, nullptr},
        {"TfrmQryQTCardTotal", 0, nullptr},         {"TfrmQryCardsDetail", 0, nullptr},
        {"TfrmQryCardsTotal", 0, nullptr},          {"TfrmQryQTOverTotal", 0, nullptr},
        {"TfrmQryShopSaleT", 0, nullptr},           {"TfrmQryQTDay", 0, nullptr},
        {"TfrmQryLayBy", 0, nullptr},               {"TfrmMBQryJHTotal", 0, nullptr},
        {"TfrmQryMBSaleTotal", 0, nullptr},
        // Both clients have no level, source, kind, industry or status yet.
        {"TfrmQryClientLevel", 1, "2", "Qty"},      {"TfrmQryClientSource", 1, "2", "Qty"},
        {"TfrmQryClientKind", 1, "2", "Qty"},       {"TfrmQryClientIndustry", 1, "2", "Qty"},
        {"TfrmQryClientStatus", 1, "2", "Qty"},     {"TfrmQryClientChanceTotal", 0, nullptr},
        {"TfrmQryClientChanceDetail", 0, nullptr},  {"TfrmQryClientInterview", 0, nullptr},
        {"TfrmQryClientLinkTotal", 0, nullptr},     {"TfrmQryClientLinkDetail", 0, nullptr},
        {"TfrmQryOAMSG", 0, nullptr},
    };
    // Works through the definitions instead of the table, so a newly added window is run at once
    // and reported until it gets its expected rows. Column checks are non-fatal, so one run lists
    // the faults of all windows.
    for (const ReportDefinition &def : reportDefinitions()) {
        SCOPED_TRACE(def.className.toStdString());
        DataSet rows;
        run(rows, def);
        // Footer sums, drill keys and the order number column are named in the definition but
        // delivered by the SQL. Checking the names against the result catches a column renamed on
        // one side.
        for (const QString &f : def.sumFields)
            EXPECT_TRUE(rows.hasField(f)) << f.toStdString();
        // Drilling reads these columns from the selected row, so a key the statement does not
        // return would hand over a value that is not there.
        for (const DrillKey &k : def.drillKeys)
            EXPECT_TRUE(rows.hasField(k.rowField)) << k.rowField.toStdString();
        if (def.viewType == 2)
            EXPECT_TRUE(rows.hasField(def.orderNoColumn));
        // Tries each panel field alone with the value 1, whatever its type. The aim is that the
        // condition built from it is SQL the database accepts; the rows that come back are not
        // looked at.
        for (const PanelField &p : def.panel)
            EXPECT_NO_THROW(run(rows, def, {{p, QStringLiteral("1")}})) << p.hint.toStdString();
        // The lookup happens before the params check, but its result matters just for definitions
        // without named parameters. Those with parameters have already had their statement,
        // columns and panel tried by this point.
        const auto it = std::find_if(expected.begin(), expected.end(),
                                     [&](const Expect &e) { return def.className == QLatin1String(e.className); });
        // The account windows list every account; they have a test of their own.
        if (!def.params.isEmpty())
            continue;
        // EXPECT_NE does not stop the test, so the check after it is needed to keep the end
        // iterator from being dereferenced and to let the remaining windows run.
        EXPECT_NE(it, expected.end()) << "every window has its expected rows here";
        if (it == expected.end())
            continue;
        // The panel loop has left the rows of its last filter in the data set, so the statement is
        // run again with its default condition before rows and sums are compared.
        run(rows, def);
        EXPECT_EQ(rows.recordCount(), it->rows);
        if (it->amount)
            EXPECT_EQ(rows.sum(QString::fromLatin1(it->field)), *Decimal::parse(QString::fromLatin1(it->amount)));
    }
}

// A supplier name that holds a quote and a percent sign must reach the database as data. If it
// were pasted into the SQL text, the quote in "Bob's 50%" would end the literal early and the
// statement would fail or find the wrong rows.
TEST_F(ReportStatements, QuotesAndPercentSignsAreValues)
{
    const ReportDefinition *total = findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal"));
    ASSERT_NE(total, nullptr);
    DataSet rows;
    run(rows, *total, {{PanelField{QStringLiteral("SupplierName"), QStringLiteral("供应商名称"), 21, 1},
                        QStringLiteral("Bob's 50%")}});
    // Fatal on purpose: the next line reads a value of the current row, which needs a row to be
    // there. Of the two March orders just A1 belongs to this supplier.
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QStringLiteral("A1"));
    // "%" in a contains-value matches itself only.
    run(rows, *total, {{PanelField{QStringLiteral("SupplierName"), QStringLiteral("供应商名称"), 23, 0},
                        QStringLiteral("50%")}});
    EXPECT_EQ(rows.recordCount(), 1);
    run(rows, *total, {{PanelField{QStringLiteral("SupplierName"), QStringLiteral("供应商名称"), 23, 0},
                        QStringLiteral("5%s")}});
    EXPECT_EQ(rows.recordCount(), 0);
}

// A name typed into the panel finds the rows whose name holds it.
TEST_F(ReportStatements, TypedNamesMatchAPart)
{
    const ReportDefinition *total = findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal"));
    ASSERT_NE(total, nullptr);
    DataSet rows;
    // The text starts at the second letter of "Bob's 50%", so neither an equal comparison nor a
    // match on the beginning of the name would find it. The field is built with the same numbers
    // as in the test above, where the full name is entered.
    run(rows, *total, {{PanelField{QStringLiteral("SupplierName"), QStringLiteral("供应商名称"), 21, 1},
                        QStringLiteral("ob's")}});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QStringLiteral("A1"));
}

// The drill hand-over of a summary row lists exactly that row's lines, also
// after the summary was filtered.
TEST_F(ReportStatements, DrillConditionListsTheRowsBehindASummaryRow)
{
    const ReportDefinition *detail = findReportDefinition(QStringLiteral("TfrmQryJHOrderDetail"));
    ASSERT_NE(detail, nullptr);
    // This query is never run. It is there for its user condition and its explanation, which are
    // what a summary window passes on when one of its rows is opened.
    ReportQuery summary(*findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal")));
    // The date fixes the period to March 2026, whatever the day the test runs on; without it the
    // seeded orders would soon lie outside the current month.
    summary.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
    setPendingDrill(drillCondition(summary.user(), {DrillKey{QStringLiteral("OrderNo"), QStringLiteral("OrderNo")}},
                                   {{QStringLiteral("OrderNo"), QStringLiteral("A1")}}),
                    summary.explain());
    // The detail query gets no period and an empty panel of its own. Whatever limits its rows has
    // come through the pending hand-over, which is why setPendingDrill has to be called before the
    // query is prepared.
    ReportQuery q(*detail);
    q.setSql(GetModuleSQL(conn(), detail->sqlKey));
    ASSERT_TRUE(q.applyPanel(conn().dialect(), {}));
    DataSet rows;
    rows.open(conn(), q.statement(), q.current().params);
    // Two rows are the two lines of A1. A lost order key would add the line of A2 and give three.
    EXPECT_EQ(rows.recordCount(), 2);
    // The detail window takes over the period text of the summary, so the user still sees which
    // month the rows belong to; the order key itself is not part of the text.
    EXPECT_EQ(q.explain(), QStringLiteral("【 时间段:本月 】"));
    // Two keys, the second a null value taken as empty.
    setPendingDrill(drillCondition({}, {DrillKey{QStringLiteral("ExpenseType"), QStringLiteral("ExpenseType")},
                                        DrillKey{QStringLiteral("EmployeeName"), QStringLiteral("EmployeeName"), true}},
                                   {{QStringLiteral("ExpenseType"), QStringLiteral("运费")}}),
                    QString());
    // The row handed over has no EmployeeName at all, and E1 was stored without one. Both of its
    // lines are found just when the missing value is matched with an empty or null name; a plain
    // comparison with null is not true for any row in SQL and would give none.
    ReportQuery e(*findReportDefinition(QStringLiteral("TfrmQryJHExpenseDetail")));
    e.setSql(GetModuleSQL(conn(), e.definition().sqlKey));
    ASSERT_TRUE(e.applyPanel(conn().dialect(), {}));
    rows.open(conn(), e.statement(), e.current().params);
    EXPECT_EQ(rows.recordCount(), 2);
}

// Cost columns are emptied in the rows themselves for operators without the
// right, so no footer, print or export can show them.
TEST_F(ReportStatements, CostWithholdingTable)
{
    // The same select is run for all three viewers and the columns are emptied afterwards in the
    // data set, so what differs between the passes is the withholding and not the SQL.
    for (const CostViewer &c : costViewers()) {
        SCOPED_TRACE(c.who);
        logInCostViewer(c);
        EXPECT_EQ(canViewCost(conn()), c.sees);
        DataSet rows;
        // Reads the table directly and without a period, hence four lines: two of A1 and one each
        // of A2 and A0.
        rows.open(conn(), QStringLiteral("SELECT OrderNo, BuyAmount, Amount FROM JHOrderDetail ORDER BY OrderNo, SerialNo"));
        if (!canViewCost(conn()))
            withholdCostColumns(rows, {QStringLiteral("BuyAmount")});
        EXPECT_EQ(rows.recordCount(), 4);
        // One comparison covers both directions: a viewer with the right must see a cost sum other
        // than zero, and one without it must see zero. The Amount check after it makes sure that
        // the other columns keep their values.
        EXPECT_EQ(rows.sum(QStringLiteral("BuyAmount")).isZero(), !c.sees);
        EXPECT_FALSE(rows.sum(QStringLiteral("Amount")).isZero());
        // Emptying the cells must not mark the rows as edited, since pending updates would mean
        // the blanks could be taken for changes to save.
        EXPECT_FALSE(rows.hasUpdates());
    }
    // The last viewer was an operator, so the session is handed back as administrator.
    logInCostViewer(costViewers().first());
}

// For every summary window, drilling from each row lists detail rows whose
// amounts add up to that row's amount (null keys included).
TEST_F(ReportStatements, EverySummaryRowDrillsToItsOwnLines)
{
    // Covers the summary windows without named parameters. A summary that has no rows in this
    // fixture still has its drill target looked up, but the loop over rows has nothing to compare.
    for (const ReportDefinition &def : reportDefinitions()) {
        if (def.viewType != 1 || !def.params.isEmpty())
            continue;
        SCOPED_TRACE(def.className.toStdString());
        const ReportDefinition *detail = findReportDefinition(def.drillTarget);
        ASSERT_NE(detail, nullptr);
        DataSet summary;
        run(summary, def);
        // Rebuilds the March condition that the summary rows stand for, because the data set holds
        // the rows but not the condition. Drilling has to combine that condition with the keys of
        // the row; with the keys alone a supplier row would also collect bills of other months.
        ReportQuery summaryQuery(def);
        summaryQuery.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
        for (int r = 0; r < summary.recordCount(); ++r) {
            summary.moveToRow(r);
            // The key values are copied as they come, nulls included. The row of deliveries
            // without a salesman depends on this.
            QVariantMap row;
            for (const DrillKey &k : def.drillKeys)
                row.insert(k.rowField, summary.value(k.rowField));
            setPendingDrill(drillCondition(summaryQuery.user(), def.drillKeys, row), summaryQuery.explain());
            ReportQuery q(*detail);
            q.setSql(GetModuleSQL(conn(), detail->sqlKey));
            ASSERT_TRUE(q.applyPanel(conn().dialect(), {}));
            DataSet lines;
            lines.open(conn(), q.statement(), q.current().params);
            // Checked for each row apart from the amount, because a row that finds no lines could
            // otherwise pass when its amount happens to be zero.
            EXPECT_GT(lines.recordCount(), 0);
            // The amount, or the last summed column where the rows have none.
            const QString amount = summary.hasField(QStringLiteral("Amount")) ? QStringLiteral("Amount")
                                   : def.sumFields.isEmpty()                    ? QString()
                                                                                : def.sumFields.last();
            // Where the summary has neither an Amount nor a summed column there is no figure to
            // compare, and finding at least one line is the whole check. The comparison is exact,
            // as the sums are decimals and not floating point numbers.
            if (!amount.isEmpty())
                EXPECT_EQ(lines.sum(amount), summary.field(amount).asDecimal());
        }
    }
}

// The cash and bank ledger of one account: the opening balance carries the
// audited movements before the period; the running balance follows each
// movement of the period in date order; the summary agrees.
TEST_F(ReportStatements, AccountLedgerAndSummary)
{
    // Account T01 starts with 100. The bills of the base fixture name no such account, so the
    // movements inserted here are the ones that can touch it.
    exec(QStringLiteral("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount) "
                        "VALUES ('T01', 'T01', '测试现金', '21120015', 100)"));
    // Audited and dated before March, so it belongs to the opening balance: 100 + 30 = 130.
    exec(QStringLiteral("INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, Amount, RePayType, CheckFlag) VALUES "
                        "('K2', '2026-02-20 10:00:00', 'C1', 30, 'T01', 1)"));
    // P3 takes 20 out of the account. P4 falls in the same month but is not audited, and its odd
    // 99 would show at once in the balance if such bills were counted.
    exec(QStringLiteral("INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, Amount, RePayType, CheckFlag) VALUES "
                        "('P3', '2026-03-05 10:00:00', 'S1', 20, 'T01', 1), ('P4', '2026-03-06 10:00:00', 'S1', 99, 'T01', 0)"));
    exec(QStringLiteral("INSERT INTO CWInCome (OrderNo, OrderDate, Amount, RePayType, CheckFlag) VALUES "
                        "('I3', '2026-03-31 23:00:00', 7, 'T01', 1)"));
    exec(QStringLiteral("INSERT INTO CWBank (OrderNo, OrderDate, CheckFlag) VALUES ('B1', '2026-03-10 10:00:00', 1)"));
    // The transfer names T01 as the paying side and another account as the receiving side, so for
    // T01 it must appear once, as an outflow of 10.
    exec(QStringLiteral("INSERT INTO CWBankDetail (OrderNo, SerialNo, Amount, OutRePayType, InRePayType) "
                        "VALUES ('B1', 1, 10, 'T01', '001')"));
    const PanelField code{QStringLiteral("AccountCode"), QStringLiteral("帐户编号"), 23, 0};

    DataSet rows;
    const ReportDefinition *ledger = findReportDefinition(QStringLiteral("TfrmQryAccountDetail"));
    // The code is typed with blanks on both sides and still has to find T01. The payable ledger
    // treats its supplier code differently, as its own test shows.
    run(rows, *ledger, {{code, QStringLiteral(" T01 ")}});
    // The statement delivers the movements; this step fills in EndAmount from row to row. It must
    // run before the balances are read and relies on the rows being in date order.
    applyRunningBalance(rows, ledger->balance);
    QStringList got;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveToRow(r);
        got << rows.value(QStringLiteral("Type")).toString() + QLatin1Char(' ') +
                   rows.field(QStringLiteral("EndAmount")).asDecimal().toString();
    }
    // Worked through: 100 + 30 = 130 to open, less payment 20 = 110, less transfer 10 = 100, plus
    // income 7 = 107. The list also fixes the order, so rows sorted by kind instead of date would
    // fail.
    EXPECT_EQ(got, (QStringList{QStringLiteral("期初结存 130"), QStringLiteral("采购付款 110"), QStringLiteral("转帐支出 100"),
                                QStringLiteral("其他收入 107")}));
    // The balances written into the rows are computed display values and must not leave updates
    // pending.
    EXPECT_FALSE(rows.hasUpdates());

    run(rows, *findReportDefinition(QStringLiteral("TfrmQryAccountTotal")), {{code, QStringLiteral("T01")}});
    ASSERT_EQ(rows.recordCount(), 1);
    // The summary reaches the ledger's end without the running balance: 130 + 7 in - 30 out
    // (payment 20 and transfer 10) = 107.
    EXPECT_EQ(rows.field(QStringLiteral("BeginAmount")).asDecimal(), Decimal(130));
    EXPECT_EQ(rows.field(QStringLiteral("NowInAmount")).asDecimal(), Decimal(7));
    EXPECT_EQ(rows.field(QStringLiteral("NowOutAmount")).asDecimal(), Decimal(30));
    EXPECT_EQ(rows.field(QStringLiteral("EndAmount")).asDecimal(), Decimal(107));
}

// "欠款天数" keeps the bills at least that many whole days old by the
// server's date; the kind column opens the bill window.
TEST_F(ReportStatements, ArrearsByAgeInDays)
{
    const ReportDefinition *clients = findReportDefinition(QStringLiteral("TfrmQryClientTotal"));
    ASSERT_NE(clients, nullptr);
    // Relies on the age field being the last one of the panel. The check that follows stops the
    // test if a field is added behind it, before a wrong field is filled in.
    const PanelField age = clients->panel.last();
    ASSERT_EQ(age.hint, QLatin1String(kOrderAgeDaysField));
    // Counts from 11 March 2026, the date of D1, to the server's date, because the age is measured
    // against the server and not against the fixture's month. Computed this way the limits stay
    // right on whatever later day the test runs.
    const int days = int(QDate(2026, 3, 11).daysTo(GetServerTime(conn()).date()));
    struct Case
    {
        int minimum;
        int rows;
    };
    // D1 is the one delivery still owed. A minimum equal to its age keeps it, which shows that the
    // limit is inclusive; one day more drops it; zero keeps it again.
    for (const Case &c : {Case{days, 1}, Case{days + 1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.minimum);
        DataSet rows;
        run(rows, *clients, {{age, QString::number(c.minimum)}});
        EXPECT_EQ(rows.recordCount(), c.rows);
    }
    EXPECT_EQ(billClassOfKind(QStringLiteral("销售发货出库单")), QStringLiteral("TfrmCKXSOrder"));
}

namespace {

// Stock of goods G1 and G2 in two stores, moved in March 2026 by one bill of
// every stock kind (the loss bill not audited), G1 counted in from February;
// G3 has a lowest stock and no store keeps it.
class StockReports : public ReportStatements
{
protected:
    // The base deliveries and receipts are reused as stock movements, so this fixture has to run
    // after the base SetUp and then give them the goods and store numbers that the stock reports
    // join on.
    void SetUp() override
    {
        ReportStatements::SetUp();
        exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES "
                            "('TS1', 'T1', '一号库'), ('TS2', 'T2', '二号库')"));
        // The limits serve the alarms. G1 needs 10 and has 4, so it is 6 short; G2 may have 1 and
        // has 3, so it is 2 over; G3 needs 2 and lies in no store. A MaxStorage of 0 sets no
        // limit, as G1 with 4 in stock is not expected in the surplus window.
        exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, MinStorage, MaxStorage) VALUES "
                            "('TG1', 'G1', 'G1名', 10, 0), ('TG2', 'G2', 'G2名', 0, 1), ('TG3', 'G3', 'G3名', 2, 0)"));
        // The base lines are told apart by goods code. They contain just G1 and G2, which is what
        // makes the ELSE branch correct; a line with another code added to the base fixture would
        // silently become TG2 here.
        for (const char *t : {"CKJHCheckDetail", "CKXSCheckDetail"})
            exec(QStringLiteral("UPDATE %1 SET GoodsNo = CASE GoodsCode WHEN 'G1' THEN 'TG1' ELSE 'TG2' END")
                     .arg(QString::fromLatin1(t)));
        exec(QStringLiteral("UPDATE CKJHCheck SET StoreNo = 'TS1'"));
        exec(QStringLiteral("UPDATE CKXSCheck SET StoreNo = 'TS1'"));
        // One transfer bill yields two movements, out of TS1 and into TS2. Across both stores they
        // cancel out, but a ledger filtered to one store shows one of them.
        exec(QStringLiteral("INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, OutStoreName, InStoreNo, InStoreName, CheckFlag) "
                            "VALUES ('M1', '2026-03-07 10:00:00', 'TS1', '一号库', 'TS2', '二号库', 1)"));
        exec(QStringLiteral("INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, CKPrice, "
                            "CKAmount, Price, Amount) VALUES ('M1', 1, 'TG1', 'G1', 'G1名', 2, 0.8, 1.6, 1, 2)"));
        exec(QStringLiteral("INSERT INTO CKOtherInOut (OrderNo, OrderDate, StoreNo, StoreName, InOutFlag, CheckFlag) "
                            "VALUES ('O1', '2026-03-08 10:00:00', 'TS1', '一号库', 1, 1)"));
        exec(QStringLiteral("INSERT INTO CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                            "CKPrice, CKAmount) VALUES ('O1', 1, 'TG2', 'G2', 'G2名', 0.5, 1, 0.5)"));
        // Assembles one G2 out of two G1. The material cost of 2 x 0.8 = 1.6 becomes the cost of
        // the product, and the ledger shows an outflow for G1 and an inflow for G2 under the same
        // number Z1.
        exec(QStringLiteral("INSERT INTO CKCombine (OrderNo, OrderDate, StoreNo, StoreName, GoodsNo, GoodsCode, GoodsName, "
                            "Quantity, CKAmount, CheckFlag) VALUES ('Z1', '2026-03-09 10:00:00', 'TS1', '一号库', 'TG2', "
                            "'G2', 'G2名', 1, 1.6, 1)"));
        exec(QStringLiteral("INSERT INTO CKCombineDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                            "CKPrice, CKAmount) VALUES ('Z1', 1, 'TG1', 'G1', 'G1名', 2, 0.8, 1.6)"));
        // Left unaudited on purpose. The loss windows list it all the same, while the movement
        // ledger and its summary must leave it out: with it the outflow of G1 would be 9 and not
        // 8.
        exec(QStringLiteral("INSERT INTO CKLose (OrderNo, OrderDate, StoreNo, StoreName, CheckFlag) "
                            "VALUES ('L1', '2026-03-10 10:00:00', 'TS1', '一号库', 0)"));
        exec(QStringLiteral("INSERT INTO CKLoseDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, CKPrice, "
                            "CKAmount) VALUES ('L1', 1, 'TG1', 'G1', 'G1名', 1, 0.8, 0.8)"));
        exec(QStringLiteral("INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo, StoreName, CheckFlag) "
                            "VALUES ('PD1', '2026-03-13 10:00:00', 'TS1', '一号库', 1)"));
        exec(QStringLiteral("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, AccountQuantity, "
                            "RealQuantity, Quantity, CKPrice, CKAmount) VALUES ('PD1', 1, 'TG1', 'G1', 'G1名', 0, 1, 1, 0.8, 0.8)"));
        exec(QStringLiteral("INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo, StoreName, CheckFlag) "
                            "VALUES ('QC1', '2026-03-14 10:00:00', 'TS1', '一号库', 1)"));
        // The quantity is the counted stock less the booked one, 1.5 - 2 = -0.5. A negative
        // difference has to appear in the ledger as an outflow (盘亏), while it still lowers the
        // sums of the count windows.
        exec(QStringLiteral("INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, "
                            "AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount) "
                            "VALUES ('QC1', 1, 'TG2', 'G2', 'G2名', 2, 1.5, -0.5, 1, -0.5)"));
        // Dated in February and audited, so these 10 pieces of G1 are the opening stock of March
        // and not a movement of the month.
        exec(QStringLiteral("INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, StoreName, CheckFlag) "
                            "VALUES ('IS1', '2026-02-01 10:00:00', 'TS1', '一号库', 1)"));
        exec(QStringLiteral("INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                            "CKPrice, CKAmount) VALUES ('IS1', 1, 'TG1', 'G1', 'G1名', 10, 0.8, 8)"));
        // The current stock is seeded by hand and does not follow from the bills above: G1 ends
        // March with 10 by its movements but stands at 4 here. The stock and alarm windows are
        // held to these rows, the ledger and its summary to the movements.
        exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, LoseQty, CostPrice, Amount) VALUES "
                            "('TG1', 'TS1', 4, 1, 0.8, 3.2), ('TG2', 'TS1', 3, 0, 1, 3)"));
    }

    // Returns a reference so that the calls below stay short. ASSERT_NE needs a function returning
    // void, so the class name passed in has to be that of an existing definition.
    const ReportDefinition &def(const char *className)
    {
        const ReportDefinition *d = findReportDefinition(QString::fromLatin1(className));
        EXPECT_NE(d, nullptr) << className;
        return *d;
    }
    // Finds a panel field by its hint and not by its position, so the tests survive a new field in
    // the panel. An unknown hint is recorded as a failure and gives an empty field, which lets the
    // test go on to its other checks.
    PanelField field(const char *className, const char *hint)
    {
        for (const PanelField &f : def(className).panel)
            if (f.hint == QLatin1String(hint))
                return f;
        ADD_FAILURE() << hint;
        return {};
    }
};

} // namespace

// The stock bill windows, the current stock and the alarms on the March rows.
TEST_F(StockReports, BillWindowsStockAndAlarms)
{
    struct Expect
    {
        const char *className;
        int rows;
        const char *field;
        const char *sum;
    };
    // The disassembly window has no bill in this fixture: it must return no rows, and the sum over
    // none is 0. The difference of the two counts is worked out as 0.8 - 0.5 = 0.3 in cost and 1 -
    // 0.5 = 0.5 in quantity.
    for (const Expect &e : {Expect{"TfrmQryCKMoveDetail", 1, "Amount", "2"}, Expect{"TfrmQryCKMoveTotal", 1, "CKAmount", "1.6"},
                            Expect{"TfrmQryCKOtherInOutDetail", 1, "CKAmount", "0.5"},
                            Expect{"TfrmQryCKOtherInOutTotal", 1, "Quantity", "0.5"},
                            Expect{"TfrmQryCKCombineDetail", 1, "CKAmount", "1.6"},
                            Expect{"TfrmQryCKCombineTotal", 1, "Quantity", "1"},
                            Expect{"TfrmQryCKDepartDetail", 0, "CKAmount", "0"},
                            Expect{"TfrmQryCKLoseDetail", 1, "CKAmount", "0.8"}, Expect{"TfrmQryCKLoseTotal", 1, "Quantity", "1"},
                            // Both count methods: a surplus of 1 and a shortage of 0.5.
                            Expect{"TfrmQryCKCheckDetail", 2, "CKAmount", "0.3"},
                            Expect{"TfrmQryCKCheckTotal", 2, "Quantity", "0.5"},
                            Expect{"TfrmQryCKCurrStoreDetail", 2, "Amount", "6.2"},
                            // G1 short by 6 in its store, G3 (kept nowhere) by 2; G2 over by 2.
                            Expect{"TfrmQryCKGoodsLack", 2, "LackQuantity", "8"},
                            Expect{"TfrmQryCKOverTotal", 1, "OverQuantity", "2"}}) {
        SCOPED_TRACE(e.className);
        DataSet rows;
        run(rows, def(e.className));
        EXPECT_EQ(rows.recordCount(), e.rows);
        EXPECT_EQ(rows.sum(QString::fromLatin1(e.field)), *Decimal::parse(QString::fromLatin1(e.sum)));
    }
    // The transfer's stores filter by their own names.
    DataSet rows;
    // M1 goes from 一号库 to 二号库. Asking for 一号库 as the receiving store must therefore find nothing,
    // and as the sending store one row; a filter that mixed up the two columns would swap the
    // results.
    run(rows, def("TfrmQryCKMoveDetail"), {{field("TfrmQryCKMoveDetail", "InStoreName"), QStringLiteral("一号库")}});
    EXPECT_EQ(rows.recordCount(), 0);
    run(rows, def("TfrmQryCKMoveDetail"), {{field("TfrmQryCKMoveDetail", "OutStoreName"), QStringLiteral("一号库")}});
    EXPECT_EQ(rows.recordCount(), 1);
}

// The movement ledger lists the audited movements of the period; the summary
// carries the opening stock, splits the period by kind and ends where the
// movements end; "only goods that moved" drops the goods that did not.
TEST_F(StockReports, MovementLedgerAndSummary)
{
    const PanelField goodsNo = field("TfrmQryCKDetail", "GoodsNo");
    const PanelField store = field("TfrmQryCKDetail", "StoreName");
    DataSet rows;
    // The field is called GoodsNo but takes the goods code: the value typed is G1, while the goods
    // number is TG1. Blanks around it are ignored.
    run(rows, def("TfrmQryCKDetail"), {{goodsNo, QStringLiteral(" G1 ")}});
    QStringList kinds;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveToRow(r);
        kinds << rows.value(QStringLiteral("OrderNO")).toString() + QLatin1Char(' ') +
                     rows.value(QStringLiteral("Type")).toString();
    }
    // Sorted before comparing, so this check is about which movements appear and not about their
    // order. M1 is there twice, once for each store; L1 is missing as unaudited and IS1 as earlier
    // than March.
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("D1 销售出货"), QStringLiteral("D2 销售出货"), QStringLiteral("J1 进货收货"),
                                  QStringLiteral("M1 调拨入库"), QStringLiteral("M1 调拨出库"), QStringLiteral("PD1 盘盈入库"),
                                  QStringLiteral("Z1 组装出库")}));
    // In: J1 5, M1 2 and PD1 1 make 8. Out: D1 3, D2 1, M1 2 and Z1 2 also make 8, so the stock of
    // G1 ends where it began.
    EXPECT_EQ(rows.sum(QStringLiteral("InQuantity")), Decimal(8));
    EXPECT_EQ(rows.sum(QStringLiteral("OutQuantity")), Decimal(8));
    // In 二号库 the receiving half of M1 is the sole movement of G1.
    run(rows, def("TfrmQryCKDetail"), {{goodsNo, QStringLiteral("G1")}, {store, QStringLiteral("二号库")}});
    EXPECT_EQ(rows.recordCount(), 1);

    const char *total = "TfrmQryCKTotal";
    run(rows, def(total), {{field(total, "GoodsNo"), QStringLiteral("G1")}});
    ASSERT_EQ(rows.recordCount(), 1);
    struct Figure
    {
        const char *field;
        int value;
    };
    // The same movements split by kind: purchases 5 (J1), other inflow 3 (M1 2, PD1 1), sales 4
    // (D1 3, D2 1), other outflow 4 (M1 2, Z1 2). The opening 10 at 0.8 is worth 8, and 10 + 5 + 3
    // - 4 - 4 = 10 closes the period.
    for (const Figure &f : {Figure{"BeginQuantity", 10}, Figure{"BeginAmount", 8}, Figure{"TBuyQuantity", 5},
                            Figure{"TNotBuyQuantity", 3}, Figure{"TSaleQuantity", 4}, Figure{"TNotSaleQuantity", 4},
                            Figure{"EndQuantity", 10}})
        EXPECT_EQ(rows.field(QString::fromLatin1(f.field)).asDecimal(), Decimal(f.value)) << f.field;
    // Without a filter G3 is listed too, although it has neither stock nor movements. The next
    // run, which asks for moved goods, leaves G1 and G2.
    run(rows, def(total));
    EXPECT_EQ(rows.recordCount(), 3);
    run(rows, def(total), {{field(total, "ShowExecute"), QStringLiteral("1")}});
    EXPECT_EQ(rows.recordCount(), 2);
    // Each row opens the window of the bill kind it names, whatever its number.
    exec(QStringLiteral("UPDATE CKJHCheck SET InOutTypeNo = 2 WHERE OrderNo = 'J1'"));
    // This count bill bears the same number, X1, as a sales order of the base fixture, so a window
    // chosen by looking the number up could land on the wrong bill. These rows are added after the
    // figures above have been checked, since they change the movements of G1.
    exec(QStringLiteral("INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo, StoreName, CheckFlag) "
                        "VALUES ('X1', '2026-03-15 10:00:00', 'TS1', '一号库', 1)"));
    exec(QStringLiteral("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, AccountQuantity, "
                        "RealQuantity, Quantity, CKPrice, CKAmount) VALUES ('X1', 1, 'TG1', 'G1', 'G1名', 0, 1, 1, 0.8, 0.8)"));
    run(rows, def("TfrmQryCKDetail"));
    // Keyed by number and movement type together, because M1 and Z1 each appear under two types.
    // Several lines of a bill with the same type fall on one key and the last one stays, which
    // does no harm as they share the bill kind.
    QMap<QString, QString> billOf;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.moveToRow(r);
        billOf.insert(rows.value(QStringLiteral("OrderNO")).toString() + QLatin1Char(' ') + rows.value(QStringLiteral("Type")).toString(),
                      billClassOfKind(rows.value(QStringLiteral("BillKind")).toString()));
    }
    // J1 now counts as a purchase return and its type text changes with it, yet it opens the same
    // window as a receipt.
    EXPECT_EQ(billOf.value(QStringLiteral("J1 进货退货")), QStringLiteral("TfrmCKJHOrder"));
    EXPECT_EQ(billOf.value(QStringLiteral("X1 盘盈入库")), QStringLiteral("TfrmCKCheck"));
    // The count of a whole store has its own window, although its movement types read the same as
    // those of a single count such as X1.
    EXPECT_EQ(billOf.value(QStringLiteral("QC1 盘亏出库")), QStringLiteral("TfrmCKAllCheck"));
    EXPECT_EQ(billOf.value(QStringLiteral("M1 调拨出库")), QStringLiteral("TfrmCKMove"));
    EXPECT_EQ(billOf.value(QStringLiteral("Z1 组装入库")), QStringLiteral("TfrmCKCombine"));
    // The ledger has no such row for March, and the map gives an empty string for a key it does
    // not hold.
    EXPECT_EQ(billOf.value(QStringLiteral("IS1 期初录入")), QString()) << "before the period";
}

// The payable ledger of one supplier: the opening row carries the audited
// bills before the period; each bill of the period moves the balance by goods
// plus expenses less payments, set-offs and adjustments; the summary agrees.
// The receivable ledger starts every client from its own opening row.
TEST_F(ReportStatements, PayableAndReceivableLedgers)
{
    // P5 is dated in February and raises the debt, so it forms the opening 100. P6 and P7 lower it
    // in March. The payments P1 and P2 of the base fixture are not audited and have to stay out of
    // the balance.
    exec(QStringLiteral("INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, CheckFlag) VALUES "
                        "('P5', '2026-02-10 10:00:00', 'S1', 4, 100, 0, 1), ('P6', '2026-03-20 10:00:00', 'S1', 1, 25, 5, 1), "
                        "('P7', '2026-03-21 10:00:00', 'S1', 3, 10, 0, 1)"));
    // Two expenses of the same supplier that differ in type: the 5 of E2, paid by the other side,
    // is added to the debt, while the 9 of E3 is the firm's own cost and must not appear in the
    // ledger.
    exec(QStringLiteral("INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) VALUES "
                        "('E2', '2026-03-09 08:00:00', 'S1', '对方垫付', 5, 1), ('E3', '2026-03-09 09:00:00', 'S1', '自营费用', 9, 1)"));
    exec(QStringLiteral("INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, CheckFlag) VALUES "
                        "('K3', '2026-02-01 10:00:00', 'C2', 4, 50, 1)"));
    // Reads the balance column as text together with the row type, so one list comparison covers
    // order, kind and amount. The running balance has to be applied before it is called.
    auto balances = [](DataSet &rows) {
        QStringList out;
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.moveToRow(r);
            out << rows.value(QStringLiteral("Type")).toString() + QLatin1Char(' ') +
                       rows.field(QStringLiteral("EnAmount")).asDecimal().toString();
        }
        return out;
    };
    const ReportDefinition *payable = findReportDefinition(QStringLiteral("TfrmQryPayDetail"));
    ASSERT_NE(payable, nullptr);
    DataSet rows;
    run(rows, *payable);
    applyRunningBalance(rows, payable->balance);
    // Step by step: 100 to open, receipt J1 + 6.5 = 106.5, expense E2 + 5 = 111.5, payment P6 - 25
    // = 86.5, set-off P7 - 10 = 76.5. Supplier S2 has no rows, since its receipt J2 is not
    // audited.
    EXPECT_EQ(balances(rows), (QStringList{QStringLiteral("期初应付 100"), QStringLiteral("进货收货 106.5"),
                                           QStringLiteral("对方垫付 111.5"), QStringLiteral("应付款 86.5"),
                                           QStringLiteral("预付冲应付 76.5")}));
    // The code goes over as typed: blanks around it find nothing.
    run(rows, *payable, {{payable->panel.at(2), QStringLiteral(" S01")}});
    EXPECT_EQ(rows.recordCount(), 0);

    run(rows, *findReportDefinition(QStringLiteral("TfrmQryPayTotal")));
    ASSERT_EQ(rows.recordCount(), 1);
    struct Figure
    {
        const char *field;
        const char *value;
    };
    // The 25 of P6 appears here in two parts, 20 paid and 5 adjusted, so the adjustment must not
    // be taken off a second time: 100 + 6.5 + 5 - 10 - 20 - 5 = 76.5, the last balance of the
    // ledger.
    for (const Figure &f : {Figure{"BeAmount", "100"}, Figure{"HKAmount", "6.5"}, Figure{"FYAmount", "5"},
                            Figure{"YFAmount", "10"}, Figure{"FKAmount", "20"}, Figure{"AdjustAmount", "5"},
                            Figure{"EnAmount", "76.5"}})
        EXPECT_EQ(rows.field(QString::fromLatin1(f.field)).asDecimal(), *Decimal::parse(QString::fromLatin1(f.value)))
            << f.field;

    const ReportDefinition *receivable = findReportDefinition(QStringLiteral("TfrmQryRecDetail"));
    run(rows, *receivable);
    applyRunningBalance(rows, receivable->balance);
    // Two clients in one result: the balance restarts at each opening row, so the 3 of the first
    // client does not run into the 50 of the second. The opening row is there even when it is 0.
    // The bills count with their full amounts; the 1 already noted as paid on D1 does not reduce
    // the 3.
    EXPECT_EQ(balances(rows), (QStringList{QStringLiteral("期初应收 0"), QStringLiteral("销售出货 3"),
                                           QStringLiteral("期初应收 50"), QStringLiteral("销售出货 53")}));
}

// The monthly report sits between the stock before and after March; the
// slow-moving statistics keep the goods under the sales and over the stock
// thresholds (all of them when both are empty); the purchase price analysis
// counts the audited receipt lines of the period.
TEST_F(StockReports, MonthlySlowMovingAndPrices)
{
    DataSet rows;
    const char *monthly = "TfrmQryCKXSMonthTotal";
    run(rows, def(monthly), {{field(monthly, "GoodsCode"), QStringLiteral("G1")}});
    ASSERT_EQ(rows.recordCount(), 1);
    struct Figure
    {
        const char *field;
        int value;
    };
    // G1 sells 3 with D1 and 1 with D2 and none comes back, so real sales equal sales. The closing
    // 10 takes in the other March movements too, which is why it is not simply 10 - 4.
    for (const Figure &f : {Figure{"BeQuantity", 10}, Figure{"SaleQuantity", 4}, Figure{"SaleReQuantity", 0},
                            Figure{"RealSaleQuantity", 4}, Figure{"EnQuantity", 10}})
        EXPECT_EQ(rows.field(QString::fromLatin1(f.field)).asDecimal(), Decimal(f.value)) << f.field;

    const char *slow = "TfrmQryXSZSTotal";
    struct Case
    {
        const char *salesBelow, *stockAbove;
        QStringList goods;
    };
    // With a sales limit of 2 just G3 is left: G1 sold 4, and G2 sold exactly 2, which is not
    // below the limit. In the last case all three goods sold less than 5, so the stock limit
    // decides. The lists are compared unsorted, which also fixes the order by goods code.
    for (const Case &c : {Case{"", "", {"G1", "G2", "G3"}}, Case{"2", "", {"G3"}}, Case{"", "3.5", {"G1"}},
                          Case{"5", "3", {"G1"}}}) {
        SCOPED_TRACE(std::string(c.salesBelow) + "/" + c.stockAbove);
        QVariantMap params;
        // The thresholds of this window go into the statement as named parameters and not as an
        // added condition, so the test fills the parameter map itself and opens the SQL directly.
        // The function returns an error text, and an empty one means that the map is ready to use.
        ASSERT_EQ(namedParameters(def(slow),
                                  {{field(slow, "OutQuantity"), QString::fromLatin1(c.salesBelow)},
                                   {field(slow, "Quantity"), QString::fromLatin1(c.stockAbove)}},
                                  {}, params),
                  QString());
        rows.open(conn(), GetModuleSQL(conn(), def(slow).sqlKey), params);
        QStringList goods;
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.moveToRow(r);
            goods << rows.value(QStringLiteral("GoodsCode")).toString();
        }
        EXPECT_EQ(goods, c.goods);
    }

    run(rows, def("TfrmQryCKJHCheckAlas"), {{field("TfrmQryCKJHCheckAlas", "GoodsCode"), QStringLiteral("G1")}});
    ASSERT_EQ(rows.recordCount(), 1);
    // G1 was received on J1 with 5 and on J2 with 2. Just J1 is audited, hence one line and a
    // quantity of 5.
    EXPECT_EQ(rows.value(QStringLiteral("LineCount")).toInt(), 1);
    EXPECT_EQ(rows.field(QStringLiteral("Quantity")).asDecimal(), Decimal(5));
}

namespace {

// One plan, one manufacturing order of G2 made from G1, material taken and
// partly returned, part of the order in store.
class ProductionReports : public ReportStatements
{
protected:
    // The numbers are tied together through MO1: the material bills and the in-store bill refer to
    // it, and its stored totals (4 in store, 8 taken) are set to agree with them by hand. A change
    // to one of these bills needs the same change in the order.
    void SetUp() override
    {
        ReportStatements::SetUp();
        exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('TS1', 'T1', '一号库')"));
        exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('TG1', 'G1', 'G1名'), "
                            "('TG2', 'G2', 'G2名')"));
        exec(QStringLiteral("INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, GoodsCode, GoodsName, Quantity, ManuQuantity) "
                            "VALUES ('MP1', '2026-03-02 10:00:00', 'TG2', 'G2', 'G2名', 10, 10)"));
        exec(QStringLiteral("INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentName, GoodsNo, GoodsCode, GoodsName, "
                            "Quantity, InStoreQty) VALUES ('MO1', '2026-03-05 10:00:00', '一车间', 'TG2', 'G2', 'G2名', 10, 4)"));
        exec(QStringLiteral("INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                            "TakeQuantity, UsedQty) VALUES ('MO1', 1, 'TG1', 'G1', 'G1名', 20, 8, 8)"));
        // Taking and returning material use tables of the same shape, so one loop fills both.
        // Table names cannot be bound as parameters and are put into the text; the values are
        // bound. Cost is quantity times 0.8: 8 gives 6.4 and 1 gives 0.8.
        for (const char *t : {"SCTakeMaterial", "SCReturnMaterial"}) {
            const bool take = QLatin1String(t) == QLatin1String("SCTakeMaterial");
            exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES (:n, :d, 'TS1', 1)")
                     .arg(QLatin1String(t)),
                 {{"n", take ? QStringLiteral("TM1") : QStringLiteral("RM1")},
                  {"d", take ? QStringLiteral("2026-03-06 10:00:00") : QStringLiteral("2026-03-07 10:00:00")}});
            exec(QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, "
                                "CKPrice, CKAmount, RelatedOrderNo) VALUES (:n, 1, 'TG1', 'G1', 'G1名', :q, 0.8, :a, 'MO1')")
                     .arg(QLatin1String(t)),
                 {{"n", take ? QStringLiteral("TM1") : QStringLiteral("RM1")}, {"q", take ? 8 : 1},
                  {"a", take ? QStringLiteral("6.4") : QStringLiteral("0.8")}});
        }
        // Four of the ten ordered pieces are in store, which leaves the 6 shown as UnFinishQty.
        // Their cost of 6.4 equals the material taken on TM1.
        exec(QStringLiteral("INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, GoodsNo, GoodsName, ManuOrderNo, "
                            "Quantity, CKAmount, CheckFlag) VALUES ('SI1', '2026-03-08 10:00:00', 'TS1', 'TG2', 'G2名', "
                            "'MO1', 4, 6.4, 1)"));
    }
};

} // namespace

// Every production window on the March rows; a goods row of the in-store
// summary drills to its manufacturing orders and one of those to its lines.
TEST_F(ProductionReports, WindowsAndDrillChain)
{
    struct Expect
    {
        const char *className;
        int rows;
        const char *field;
        const char *sum;
    };
    // Two windows show a UsedQty and differ by intent: the lines of the order give the stored 8,
    // while the material summaries work it out from the bills as taken less returned, 8 - 1 = 7.
    for (const Expect &e : {Expect{"TfrmQrySCMPDetail", 1, "ManuQuantity", "10"}, Expect{"TfrmQrySCMPTotal", 1, "Quantity", "10"},
                            Expect{"TfrmQrySCManuDetail", 1, "UnFinishQty", "6"},
                            Expect{"TfrmQrySCManuDetail_TT", 1, "UsedQty", "8"},
                            Expect{"TfrmQrySCInStoreGoodsTotal", 1, "InStoreQty", "4"},
                            Expect{"TfrmQrySCInStoreDepTotal", 1, "JGQuantity", "10"},
                            Expect{"TfrmQrySCInStoreTotal", 1, "CKAmount", "6.4"},
                            Expect{"TfrmQryTakeMateriTotal", 1, "Quantity", "8"},
                            Expect{"TfrmQryTakeMaterialDetail", 1, "CKAmount", "6.4"},
                            Expect{"TfrmQryTakeReMaterialTotal", 1, "Quantity", "1"},
                            Expect{"TfrmQryTakeReMaterialDetail", 1, "Quantity", "1"},
                            // Taken 8, returned 1: 7 used.
                            Expect{"TfrmQrySCTakeGoodsTotal", 1, "UsedQty", "7"},
                            Expect{"TfrmQrySCTakeDepGoodsTotal", 1, "ReturnQty", "1"}}) {
        SCOPED_TRACE(e.className);
        DataSet rows;
        run(rows, *findReportDefinition(QString::fromLatin1(e.className)));
        EXPECT_EQ(rows.recordCount(), e.rows);
        EXPECT_EQ(rows.sum(QString::fromLatin1(e.field)), *Decimal::parse(QString::fromLatin1(e.sum)));
    }

    // Follows the same path as opening a summary row: condition of the period plus the row's key,
    // pending hand-over, then the detail query with an empty panel. It fills the caller's data set
    // and returns nothing, because the ASSERT macros need a void function; a failed ASSERT leaves
    // the lambda and not the whole test.
    auto drill = [&](const char *from, const QString &rowField, const QVariant &value, DataSet &rows) {
        const ReportDefinition *summary = findReportDefinition(QString::fromLatin1(from));
        ASSERT_NE(summary, nullptr);
        ReportQuery summaryQuery(*summary);
        summaryQuery.setDefaultPeriod(conn().dialect(), QDate(2026, 3, 10));
        setPendingDrill(drillCondition(summaryQuery.user(), summary->drillKeys, {{rowField, value}}), summaryQuery.explain());
        const ReportDefinition *detail = findReportDefinition(summary->drillTarget);
        ReportQuery q(*detail);
        q.setSql(GetModuleSQL(conn(), detail->sqlKey));
        ASSERT_TRUE(q.applyPanel(conn().dialect(), {}));
        rows.open(conn(), q.statement(), q.current().params);
    };
    DataSet rows;
    // First step of the chain, from the product to its manufacturing order. The next call starts
    // from that order's window and arrives at its one material line.
    drill("TfrmQrySCInStoreGoodsTotal", QStringLiteral("GoodsCode"), QStringLiteral("G2"), rows);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QStringLiteral("MO1"));
    drill("TfrmQrySCManuDetail", QStringLiteral("OrderNo"), QStringLiteral("MO1"), rows);
    EXPECT_EQ(rows.recordCount(), 1);
    // G1 is a material of MO1 and not its product, so the drill must find nothing; a key compared
    // with the material lines would wrongly bring up the order.
    drill("TfrmQrySCInStoreGoodsTotal", QStringLiteral("GoodsCode"), QStringLiteral("G1"), rows);
    EXPECT_EQ(rows.recordCount(), 0);
}

// The summary of every bill kind tells a purchase return from a receipt and
// a sales return from a delivery by their stock type.
TEST_F(ReportStatements, BillSummaryNamesReturnsByTheirKind)
{
    // Turns J2 and D2 into returns, while J1 and D1 keep their type. Each table then holds one
    // bill of either kind, so each kind text must find exactly one bill.
    exec(QStringLiteral("UPDATE CKJHCheck SET InOutTypeNo = 2 WHERE OrderNo = 'J2'"));
    exec(QStringLiteral("UPDATE CKXSCheck SET InOutTypeNo = 2 WHERE OrderNo = 'D2'"));
    const ReportDefinition *all = findReportDefinition(QStringLiteral("TfrmQryAllOrderMsg"));
    ASSERT_NE(all, nullptr);
    struct Case
    {
        const char *kind;
        const char *orderNo;
    };
    for (const Case &c : {Case{"采购退货出库单", "J2"}, Case{"采购收货入库单", "J1"}, Case{"销售退货入库单", "D2"},
                          Case{"销售发货出库单", "D1"}}) {
        SCOPED_TRACE(c.kind);
        DataSet rows;
        // The kind has to be the last field of the panel. Its texts are Chinese and are decoded as
        // UTF-8, whereas the order numbers are plain ASCII.
        run(rows, *all, {{all->panel.last(), QString::fromUtf8(c.kind)}});
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(QStringLiteral("OrderNo")).toString(), QString::fromLatin1(c.orderNo));
    }
}

namespace {

// A column carries cost when its name holds a cost price or a cost amount
// (CKPrice, CKAmount, CostPrice, CostAmount, also within a longer name such as
// OutCKAmount or SaleCKAmount) or when it is a margin (a name beginning with
// Profit: sales less cost, which gives the cost away as well).
bool reportColumnCarriesCost(const QString &column)
{
    // Case is ignored because the statements do not spell the names alike: the assembly total
    // returns CkAmount where others return CKAmount.
    for (const char *part : {"CKPrice", "CKAmount", "CostPrice", "CostAmount"})
        if (column.contains(QLatin1String(part), Qt::CaseInsensitive))
            return true;
    return column.startsWith(QLatin1String("Profit"), Qt::CaseInsensitive);
}

// The whole name has to match, apart from case, unlike the name test above, which looks for a part
// of it.
bool reportWithholds(const ReportDefinition &def, const QString &column)
{
    return def.costColumns.contains(column, Qt::CaseInsensitive);
}

// The margin and analysis windows, the assembly and disassembly totals, the
// movement ledger, its summary, the alarms and the production and material
// windows show cost to every operator.
bool reportShowsCostToEveryone(const ReportDefinition &def)
{
    // A window listed here must have no cost columns in its definition, which the test of the
    // column names checks. Adding a name therefore means two things: the cost checks skip the
    // window, and withholding may not be set up for it.
    static const QStringList windows{
        QStringLiteral("TfrmQryXSMLClientTotal"), QStringLiteral("TfrmQryXSMLGoosTotal"), QStringLiteral("TfrmQryXSMLDetail"),
        QStringLiteral("TfrmQryXSMLOrderDetail"), QStringLiteral("TfrmQryXSZSTotal"),     QStringLiteral("TfrmQryCKXSMonthTotal"),
        QStringLiteral("TfrmQryNewGoodsTotal"),   QStringLiteral("TfrmQryCKJHCheckAlas"), QStringLiteral("TfrmQryCKXSCheckAlas"),
        QStringLiteral("TfrmQryCKCombineTotal"),  QStringLiteral("TfrmQryCKDepartTotal"), QStringLiteral("TfrmQryCKDetail"),
        QStringLiteral("TfrmQryCKTotal"),         QStringLiteral("TfrmQryCKGoodsLack"),   QStringLiteral("TfrmQryCKOverTotal"),
        // The production and material windows.
        QStringLiteral("TfrmQrySCInStoreTotal"), QStringLiteral("TfrmQryTakeMateriTotal"),
        QStringLiteral("TfrmQryTakeMaterialDetail"), QStringLiteral("TfrmQryTakeReMaterialTotal"),
        QStringLiteral("TfrmQryTakeReMaterialDetail")};
    return windows.contains(def.className);
}

// One window's rows cell by cell, numbers compared by value.
struct ReportCostRows
{
    QStringList columns;
    QList<QStringList> rows;
};

ReportCostRows reportCostRowsOf(DataSet &rows)
{
    // Turns the rows into plain text so that two runs can be compared cell by cell after the data
    // set has been reused. Null gets a mark of its own, so a cell that changes from null to 0
    // counts as changed.
    ReportCostRows out;
    out.columns = rows.fieldNames();
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList cells;
        for (int f = 0; f < out.columns.size(); ++f) {
            const QVariant v = rows.valueAt(r, f);
            bool number = false;
            const Decimal d = v.isNull() ? Decimal() : Decimal::fromVariant(v, &number);
            cells << (v.isNull() ? QStringLiteral("<null>") : number ? d.toString() : v.toString());
        }
        out.rows << cells;
    }
    return out;
}

} // namespace

// Every column of every report statement that carries cost by its name is
// withheld from operators without the cost right, and every withheld column
// is one the statement returns.
TEST_F(StockReports, EveryCostColumnByNameIsWithheld)
{
    // Needs just the column names, so windows without rows in this fixture are covered as well.
    // The check runs both ways: a cost column missing from the definition would be shown, and a
    // misspelt one in the definition would withhold nothing.
    for (const ReportDefinition &def : reportDefinitions()) {
        SCOPED_TRACE(def.className.toStdString());
        DataSet rows;
        run(rows, def);
        const QStringList columns = rows.fieldNames();
        if (reportShowsCostToEveryone(def)) {
            EXPECT_TRUE(def.costColumns.isEmpty());
            continue;
        }
        for (const QString &c : columns)
            if (reportColumnCarriesCost(c))
                EXPECT_TRUE(reportWithholds(def, c)) << c.toStdString() << " carries cost";
        for (const QString &c : def.costColumns)
            EXPECT_TRUE(columns.contains(c, Qt::CaseInsensitive)) << c.toStdString() << " is no column";
    }
}

// Whatever a statement works out from cost is withheld too, whatever its
// name: every stored cost figure (cost prices and amounts of bills and lines,
// the goods' cost price, the stock's cost price and value) is moved, and a
// column whose values move with it must be withheld. Run on the stock rows
// and on the production rows.
static void expectColumnsFollowingCostWithheld(Connection &conn, const std::function<void(DataSet &, const ReportDefinition &)> &run)
{
    // First pass, before the costs are touched: the result of each window is kept under its class
    // name as the state to compare with.
    QHash<QString, ReportCostRows> before;
    for (const ReportDefinition &def : reportDefinitions()) {
        DataSet rows;
        run(rows, def);
        before.insert(def.className, reportCostRowsOf(rows));
    }
    // The changes to the cost figures stay inside this transaction, and the statements of the
    // second pass run on the same connection and so see them. The rollback at the end puts the
    // stored figures back.
    conn.begin();
    // Takes the columns from the schema, so a cost column added to a table later is moved without
    // a change here. The amount of CKCurrStore is named separately because it is a stock value
    // whose name does not show it.
    for (const database::SchemaTable &t : database::Schema::instance().tables(database::SchemaScope::Account))
        for (const database::SchemaColumn &c : t.columns)
            if (reportColumnCarriesCost(c.name) || (t.name == QLatin1String("CKCurrStore") && c.name == QLatin1String("Amount")))
                conn.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) * 2 + 1").arg(t.name, c.name));
    // Counts the columns that were really compared, meaning those of windows with at least one
    // row. The check at the end keeps the test from passing when the fixture gave nothing to
    // compare.
    int compared = 0;
    for (const ReportDefinition &def : reportDefinitions()) {
        SCOPED_TRACE(def.className.toStdString());
        DataSet rows;
        run(rows, def);
        if (reportShowsCostToEveryone(def))
            continue;
        const ReportCostRows after = reportCostRowsOf(rows);
        const ReportCostRows was = before.value(def.className);
        // Cells are compared by row and column position, which makes sense just when both runs
        // have the same shape. A different number of rows would mean that cost decides which rows
        // appear, and that is reported as a failure of its own.
        if (after.rows.size() != was.rows.size() || after.columns != was.columns) {
            ADD_FAILURE() << "the rows do not depend on cost";
            continue;
        }
        for (int f = 0; f < after.columns.size(); ++f) {
            bool moved = false;
            // One changed cell is enough to mark the column. For instance a stored cost of 0.8
            // becomes 0.8 x 2 + 1 = 2.6, and a null or 0 becomes 1, so unlike plain doubling this
            // also moves figures that were empty.
            for (int r = 0; r < after.rows.size(); ++r)
                moved = moved || after.rows.at(r).at(f) != was.rows.at(r).at(f);
            compared += after.rows.isEmpty() ? 0 : 1;
            if (moved)
                EXPECT_TRUE(reportWithholds(def, after.columns.at(f))) << after.columns.at(f).toStdString() << " follows cost";
        }
    }
    conn.rollback();
    EXPECT_GT(compared, 0);
}

// run() belongs to the fixture, so it is passed in as a lambda; that lets the free function above
// serve both fixtures.
TEST_F(StockReports, ColumnsFollowingCostAreWithheld)
{
    expectColumnsFollowingCostWithheld(conn(), [this](DataSet &rows, const ReportDefinition &def) { run(rows, def); });
}

// The production windows are empty on the stock rows and would have nothing to compare there, so
// the same check is repeated where they have rows.
TEST_F(ProductionReports, ColumnsFollowingCostAreWithheld)
{
    expectColumnsFollowingCostWithheld(conn(), [this](DataSet &rows, const ReportDefinition &def) { run(rows, def); });
}

// The windows that carry cost beyond the receipt and delivery lines, each
// with a column that stays for everybody, as the window runs them for an
// administrator, an operator without the cost right and one with it: the
// cost columns of a masking window are empty in every row (so the footer,
// print and export are too) exactly when the operator lacks the right; the
// margin and analysis windows, the assembly total and the movement ledger
// and its summary show their cost to everybody.
TEST_F(StockReports, CostWithholdingTableOfTheOtherWindows)
{
    // A null cost marks a window that masks its cost columns, and the columns to check then come
    // from its definition. A name given there marks a window that shows cost to everybody, and
    // that one column is checked.
    struct Window
    {
        const char *className;
        const char *kept;
        const char *cost; // a cost column of a window that masks nothing
    };
    const QList<Window> windows{
        {"TfrmQryXSMLClientTotal", "Amount", "ProfitAmount"}, {"TfrmQryXSMLGoosTotal", "Amount", "CKAmount"},
        {"TfrmQryXSMLDetail", "Quantity", "ProfitAmount"},    {"TfrmQryXSMLOrderDetail", "Amount", "CKAmount"},
        {"TfrmQryXSZSTotal", "Quantity", "OutCKAmount"},      {"TfrmQryCKXSMonthTotal", "SaleQuantity", "SaleCKAmount"},
        {"TfrmQryCKCombineTotal", "Quantity", "CkAmount"},    {"TfrmQryCKCombineDetail", "Quantity", nullptr},
        {"TfrmQryCKCurrStoreDetail", "Quantity", nullptr},    {"TfrmQryCKDetail", "InQuantity", "InAmount"},
        {"TfrmQryCKTotal", "EndQuantity", "EndAmount"},       {"TfrmQryCKMoveDetail", "Amount", nullptr},
    };
    for (const CostViewer &l : costViewers()) {
        SCOPED_TRACE(l.who);
        logInCostViewer(l);
        EXPECT_EQ(canViewCost(conn()), l.sees);
        for (const Window &w : windows) {
            SCOPED_TRACE(w.className);
            const ReportDefinition *def = findReportDefinition(QString::fromLatin1(w.className));
            ASSERT_NE(def, nullptr);
            // Ties the table to the definitions: a window that gains or loses cost columns fails
            // here and has to be moved to the other group.
            EXPECT_EQ(def->costColumns.isEmpty(), w.cost != nullptr);
            const QStringList cost = w.cost ? QStringList{QString::fromLatin1(w.cost)} : def->costColumns;
            // Who may see cost depends on the viewer for the masking windows and is true for
            // everybody for the others.
            const bool sees = l.sees || w.cost;
            DataSet rows;
            run(rows, *def);
            ASSERT_GT(rows.recordCount(), 0);
            // For the windows that show cost to everybody the list is empty, so the call leaves
            // their rows as they are, and the same steps can be used for both groups.
            if (!canViewCost(conn()))
                withholdCostColumns(rows, def->costColumns);
            // Counts the filled cells over all cost columns of the window together. With the right
            // at least one must hold a value, and without it the count must be exactly 0, which is
            // stricter than a sum of zero: values that cancel out would still be counted.
            int filled = 0;
            for (const QString &c : cost) {
                const int f = rows.fieldIndex(c);
                ASSERT_GE(f, 0) << c.toStdString();
                for (int r = 0; r < rows.recordCount(); ++r)
                    filled += rows.valueAt(r, f).isNull() ? 0 : 1;
                if (!sees)
                    EXPECT_TRUE(rows.sum(c).isZero()) << c.toStdString();
                else if (w.cost)
                    EXPECT_FALSE(rows.sum(c).isZero()) << c.toStdString();
            }
            // Some cost shows with the right; none without it.
            EXPECT_EQ(filled > 0, sees);
            EXPECT_FALSE(rows.sum(QString::fromLatin1(w.kept)).isZero());
            EXPECT_FALSE(rows.hasUpdates());
        }
    }
    // The loop ends with an operator logged in; this returns the session to the administrator.
    logInCostViewer(costViewers().first());
}

namespace {

// Adds nothing to the production fixture; it gives the test below a suite name of its own on the
// same rows.
class LastDifferencesProductionCost : public ProductionReports
{
};

} // namespace

// The production and material windows show their cost prices and amounts to
// an operator without the cost right, in the window as it opens and after a
// new query, as every other figure of the production bills.
TEST_F(LastDifferencesProductionCost, WindowsShowCostWithoutTheCostRight)
{
    // The sums come from the single bill behind each window: 6.4 from the in-store bill SI1, 6.4
    // from the material taken with TM1 (8 x 0.8) and 0.8 from the piece returned with RM1.
    const struct
    {
        const char *className;
        const char *cost;
    } windows[] = {
        {"TfrmQrySCInStoreTotal", "6.4"},      {"TfrmQryTakeMateriTotal", "6.4"},
        {"TfrmQryTakeMaterialDetail", "6.4"},  {"TfrmQryTakeReMaterialTotal", "0.8"},
        {"TfrmQryTakeReMaterialDetail", "0.8"},
    };
    for (const auto &c : windows) {
        SCOPED_TRACE(c.className);
        // Each pass logs in an operator for one window, so the user and rights of the pass before
        // are removed first.
        exec(QStringLiteral("DELETE FROM XTOPRight"));
        exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        // The + 1 skips the leading T of the class name, so the right is granted under the form
        // name, such as frmQrySCInStoreTotal. The operator gets bView and nothing else, and the
        // check after it confirms that the cost right is really absent.
        RootFormsDb::loginOperator(QString::fromLatin1(c.className + 1), {QStringLiteral("bView")});
        ASSERT_FALSE(canViewCost(conn()));
        const ReportDefinition *def = findReportDefinition(QString::fromLatin1(c.className));
        ASSERT_NE(def, nullptr);
        auto *w = new TfrmRootReport(*def);
        // The date has to be set before init(), which already loads the rows that the next checks
        // read; the bills of the fixture lie in March 2026.
        w->setToday(QDate(2026, 3, 10));
        ASSERT_TRUE(w->init());
        ASSERT_EQ(w->dtsReport()->recordCount(), 1);
        EXPECT_EQ(w->dtsReport()->sum(QStringLiteral("CKAmount")), *Decimal::parse(c.cost));
        // A second query fills the data set afresh. Checking the sum again shows that the cost is
        // not withheld on this path either.
        w->refresh();
        EXPECT_EQ(w->dtsReport()->sum(QStringLiteral("CKAmount")), *Decimal::parse(c.cost));
        // The window is created without a parent, so the loop has to delete it itself before the
        // next operator logs in.
        delete w;
    }
}
