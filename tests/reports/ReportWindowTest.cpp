/*
 * Runs report windows against a seeded test database and checks what an operator would see. A test
 * looks up a definition, builds a TfrmRootReport from it and calls init, then fills panel edits,
 * presses the query button, drills, exports, prints or picks, and compares rows, edits and opened
 * windows with the seeded bills. Drilling hands its condition or bill number over through the
 * session, so several tests also check that these fields are empty again afterwards. The window
 * registry is shared by all tests, so bill windows registered for one test are taken out again.
 * Where today's date is pinned, this happens before init, which derives the default period from
 * it.
 */
#include "reports/ReportWindows.h"
#include "reports/ui/TfrmRootReport.h"

#include "foundation/forms/ui/TfrmRootMDI.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "masterdata/ui/SelectDialogs.h"
#include "masterdata/ui/TfrmTypeBase.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/report/ReportXml.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/foundation/ReportFixture.h"
#include "tests/masterdata/SelectDialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QToolButton>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Stands in for a bill window: takes the bill number handed over.
class FakeBillWindow : public TfrmRootMDI
{
public:
    // The bill number is read once, during construction, so a drill has to store it in the session
    // before the registry builds the window. A window that already exists never picks up a later
    // number, which is how the tests tell a replaced window from a kept one.
    explicit FakeBillWindow(QWidget *parent) : TfrmRootMDI(parent) { shownOrderNo = session().takeDrillOrderNo(); }
    QString shownOrderNo;
    bool editing = false; // a bill being edited refuses to close

protected:
    // Answering false makes an attempt to close this window fail, which stands for a bill with
    // unsaved work when the next drill wants to replace it.
    bool FormCloseQuery() override { return !editing; }
};

// Types a text over a panel edit of the window and presses Enter, which
// runs the edit's picker.
void typeAndPick(TfrmRootReport *w, QLineEdit *edit, const QString &text)
{
    // An edit gets the keyboard focus only inside a shown, active window, so these two steps come
    // before setFocus.
    w->show();
    QApplication::setActiveWindow(w);
    edit->setFocus();
    // The old text is selected and deleted before typing, so an empty text argument still leaves
    // an empty edit when Return arrives.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // Return opens a modal dialog and comes back when that is closed. Callers therefore arm their
    // ModalScript before calling this helper and check its result right after.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Finds the windows on show under an object name. It goes through all widgets, not just top-level
// ones, because a window may have an owner. The order of the result follows no rule, so the tests
// expect exactly one entry before they take the first.
QList<QWidget *> openNamed(const QString &name)
{
    QList<QWidget *> out;
    // The hidden flag is the one isHidden reads: a window counts once it was told to show, even if
    // its parent is not on screen, and no longer counts once it is closed, even if its deletion is
    // still pending.
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name && qobject_cast<TfrmRoot *>(w) && !w->testAttribute(Qt::WA_WState_Hidden))
            out << w;
    return out;
}

// Fixture with two suppliers and three purchase orders in March 2026, all within the month of the
// pinned date 2026-03-10. The expected row counts in the tests come from these seeds, so a bill
// added here changes them.
class ReportWindow : public ReportsDb
{
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        registerReportWindows();
        // The registry outlives a single test, so the purchase order window is removed here and in
        // TearDown. The drill test needs to start without it to see the refusal.
        WindowRegistry::instance().unregisterWindow(QStringLiteral("TfrmBuyOrder"));
        addSupplier(QStringLiteral("S1"), QStringLiteral("S01"), QStringLiteral("Alpha"));
        addSupplier(QStringLiteral("S2"), QStringLiteral("S02"), QStringLiteral("Beta"));
        // The three bills have four lines in all: two for A1, one each for A2 and A3. A summary of
        // the month thus has 3 rows and a detail 4.
        addBill("JHOrder", "JHOrderDetail", QStringLiteral("A1"), QStringLiteral("2026-03-05 10:00:00"),
                QStringLiteral("S1"), QStringLiteral("Alpha"), QStringLiteral("主仓"),
                {{QStringLiteral("G1"), QStringLiteral("2")}, {QStringLiteral("G2"), QStringLiteral("3")}});
        // A2 shares supplier Alpha with A1 but has a larger amount, so a sort on supplier first
        // still needs its second key to put the two in order.
        addBill("JHOrder", "JHOrderDetail", QStringLiteral("A2"), QStringLiteral("2026-03-06 10:00:00"),
                QStringLiteral("S1"), QStringLiteral("Alpha"), QStringLiteral("主仓"), {{QStringLiteral("G1"), QStringLiteral("9")}});
        addBill("JHOrder", "JHOrderDetail", QStringLiteral("A3"), QStringLiteral("2026-03-07 10:00:00"),
                QStringLiteral("S2"), QStringLiteral("Beta"), QStringLiteral("分仓"), {{QStringLiteral("G1"), QStringLiteral("1")}});
    }
    // Windows a test left behind are queued for deletion rather than deleted on the spot: deleting
    // one could take an owned window with it that is still ahead in the list being walked.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRoot *>(w))
                w->deleteLater();
        WindowRegistry::instance().unregisterWindow(QStringLiteral("TfrmBuyOrder"));
        ReportsDb::TearDown();
    }
};

} // namespace

// A summary filtered by its panel and sorted on two columns, drilled to its
// detail and from there to a bill.
TEST_F(ReportWindow, SummaryFilterSortDrillToDetailAndBill)
{
    auto *summary = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal")));
    // Must come before init, which fills the period from this date: 2026-03-10 gives the current
    // month, starting 2026-03-01.
    summary->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(summary->init());
    EXPECT_EQ(summary->objectName(), QStringLiteral("frmQryJHOrderTotal"));
    // Two edits share the field name OrderDate, so the number tells them apart: 31 is the start of
    // the period and 32 its end.
    EXPECT_EQ(summary->panelEdit(QStringLiteral("OrderDate"), 31)->text(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(summary->explainText(), QStringLiteral("【 时间段:本月 】"));
    DataSet *rows = summary->dtsReport();
    EXPECT_EQ(rows->recordCount(), 3);
    EXPECT_TRUE(summary->dbgReport()->hasFooter());

    summary->panelEdit(QStringLiteral("SupplierName"))->setText(QStringLiteral("Alpha"));
    // Text in a panel edit takes effect only with the query button. Alpha has A1 and A2, so the 3
    // rows fall to 2.
    summary->suiBtQueryClick();
    EXPECT_EQ(rows->recordCount(), 2);
    EXPECT_TRUE(summary->explainText().contains(QStringLiteral("Alpha")));

    // Sorting works on the rows in hand: supplier up, amount down.
    summary->panelEdit(QStringLiteral("SupplierName"))->clear();
    // The rows were cut down to Alpha's by the last query, so all three have to be fetched again
    // before the sort can be judged.
    summary->suiBtQueryClick();
    summary->dbgReport()->setSortKeys({{QStringLiteral("SupplierName"), Qt::AscendingOrder},
                                       {QStringLiteral("Amount"), Qt::DescendingOrder}});
    QStringList order;
    for (int r = 0; r < rows->recordCount(); ++r)
        order << rows->valueAt(r, rows->fieldIndex(QStringLiteral("OrderNo"))).toString();
    // Alpha comes before Beta, so A3 is last; within Alpha the larger amount leads, so A2 precedes
    // A1.
    EXPECT_EQ(order, (QStringList{QStringLiteral("A2"), QStringLiteral("A1"), QStringLiteral("A3")}));

    // Drill from A1's row: its two lines, with the summary's explanation.
    ASSERT_TRUE(rows->locate(QStringLiteral("OrderNo"), QStringLiteral("A1")));
    // The drill takes the current row, hence the locate before it. Argument 1 opens the detail
    // report and argument 2, used further down, the bill itself.
    summary->ShowDrillDown(1);
    QList<QWidget *> details = openNamed(QStringLiteral("frmQryJHOrderDetail"));
    ASSERT_EQ(details.size(), 1);
    auto *detail = qobject_cast<TfrmRootReport *>(details.first());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->dtsReport()->recordCount(), 2);
    EXPECT_EQ(detail->explainText(), summary->explainText());
    // The condition in the session must be used up by the detail; a leftover would still be there
    // when the next report window opens.
    EXPECT_TRUE(session().strDrillQuery.isEmpty());
    // Drilling again replaces the detail window.
    summary->ShowDrillDown(1);
    // The test body runs outside an event loop, where queued deletions are not carried out by
    // themselves, so they are flushed here. After this the pointer in detail refers to the
    // replaced window and has to be fetched again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openNamed(QStringLiteral("frmQryJHOrderDetail")).size(), 1);
    detail = qobject_cast<TfrmRootReport *>(openNamed(QStringLiteral("frmQryJHOrderDetail")).first());
    // Querying again uses the detail's own panel: the row key is gone.
    detail->suiBtQueryClick();
    // All lines of the month now show: two of A1 and one each of A2 and A3.
    EXPECT_EQ(detail->dtsReport()->recordCount(), 4);

    // The bill window is not there yet: refused with a message.
    ASSERT_TRUE(detail->dtsReport()->locate(QStringLiteral("OrderNo"), QStringLiteral("A2")));
    // Emptied so that the count below covers this drill alone.
    messages.clear();
    detail->ShowDrillDown(2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().text.contains(QStringLiteral("A2")));
    // A refused drill has to clear the number as well, since the next bill window to be built
    // would otherwise take A2.
    EXPECT_TRUE(session().strDrillOrderNo.isEmpty());

    // Once it is registered, the row's bill opens; one window per bill class.
    WindowRegistry::instance().registerWindow(QStringLiteral("TfrmBuyOrder"),
                                              [](QWidget *owner) -> QWidget * { return new FakeBillWindow(owner); });
    // The current row is still A2, so this drill opens that bill and the next one, from A3, has to
    // replace it. A single window showing A3 at the end proves both.
    detail->ShowDrillDown(2);
    ASSERT_TRUE(detail->dtsReport()->locate(QStringLiteral("OrderNo"), QStringLiteral("A3")));
    detail->ShowDrillDown(2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // FakeBillWindow sets no object name itself; the opening side names it after the registered
    // class without the leading T, so TfrmBuyOrder becomes frmBuyOrder.
    const QList<QWidget *> bills = openNamed(QStringLiteral("frmBuyOrder"));
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(static_cast<FakeBillWindow *>(bills.first())->shownOrderNo, QStringLiteral("A3"));

    // A bill window that is being edited keeps its bill: nothing replaces it.
    static_cast<FakeBillWindow *>(bills.first())->editing = true;
    ASSERT_TRUE(detail->dtsReport()->locate(QStringLiteral("OrderNo"), QStringLiteral("A1")));
    // The open window refuses to close, so the drill from A1 has to give up: there is still one
    // window and it still shows A3.
    detail->ShowDrillDown(2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(openNamed(QStringLiteral("frmBuyOrder")).size(), 1);
    EXPECT_EQ(static_cast<FakeBillWindow *>(openNamed(QStringLiteral("frmBuyOrder")).first())->shownOrderNo, QStringLiteral("A3"));
    // The window that stayed open took its number when it was built and does not read the session
    // again, so the drill must clear A1 on this path too.
    EXPECT_TRUE(session().strDrillOrderNo.isEmpty());
    static_cast<FakeBillWindow *>(openNamed(QStringLiteral("frmBuyOrder")).first())->editing = false;
    delete summary;
}

// Both kinds return false but differ in what the operator sees: a kind that is not known at all
// gives no message, while a known kind whose window is not registered gives one.
TEST_F(ReportWindow, OpenBillByKindRefusesUnknownAndMissingKinds)
{
    auto *w = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryJHOrderDetail")));
    w->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(w->init());
    session().strDrillOrderNo = QStringLiteral("A1");
    EXPECT_FALSE(w->OpenBillByKind(QStringLiteral("没有这种单据")));
    EXPECT_TRUE(messages.isEmpty());
    // Set anew so that the second call starts from the same state, whether or not the first one
    // cleared the number.
    session().strDrillOrderNo = QStringLiteral("A1");
    EXPECT_FALSE(w->OpenBillByKind(QStringLiteral("调拨单")));
    EXPECT_EQ(messages.size(), 1);
    delete w;
}

// The name without an ending becomes a.xlsx, while b.xlsx is kept as it is. The check looks at the
// files in the temporary folder, so the export really has to write them.
TEST_F(ReportWindow, ExportAppendsExtensionOnlyWhenMissing)
{
    auto *w = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal")));
    w->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(w->init());
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path();
    w->exportTo(dir + QStringLiteral("/a"));
    w->exportTo(dir + QStringLiteral("/b.xlsx"));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/a.xlsx")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/b.xlsx")));
    // An export that appended the extension without looking would create this file.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/b.xlsx.xlsx")));
    delete w;
}

// An operator without the cost right gets the delivery lines with their cost
// columns empty, on screen, in the export and in print; the sales amounts
// stay. The margin detail shows cost and margin to every operator.
TEST_F(ReportWindow, CostColumnsWithheldFromOperatorWithoutTheRight)
{
    addClient(QStringLiteral("C1"), QStringLiteral("K01"), QStringLiteral("Ann"));
    // The last value of the line, 2.4, is the cost amount that the tests below expect in CKAmount
    // when the operator may see it.
    addStockBill(true, QStringLiteral("D1"), QStringLiteral("2026-03-11 10:00:00"), QStringLiteral("C1"),
                 QStringLiteral("Ann"), QString(), {{QStringLiteral("G1"), QStringLiteral("3"), QStringLiteral("2.4")}});
    exec(QStringLiteral("UPDATE CKXSCheck SET CheckFlag = 1"));
    loginOperator(false); // creates the cost pseudo-module
    GridTable exported;
    // This writer keeps the table in memory and reports success, so the cells can be compared
    // directly and no spreadsheet file is needed.
    setSpreadsheetWriter([&](const GridTable &t, const QString &, QString *) {
        exported = t;
        return true;
    });
    QTemporaryDir tmp;
    struct Case
    {
        const char *className;
        const char *module;
        bool masks;
    };
    // Each report runs without and with the right, four rounds in all. The margin detail is the
    // counterpart that must not mask anything in either round.
    for (const Case &c : {Case{"TfrmQryCKXSCheckDetail", "frmQryCKXSCheckDetail", true},
                          Case{"TfrmQryXSMLDetail", "frmQryXSMLDetail", false}})
        for (bool right : {false, true}) {
            SCOPED_TRACE(std::string(c.className) + (right ? " with the right" : " without the right"));
            // Rights and operators of the previous round are removed, all but user 001, so that a
            // right granted in one round cannot carry over into the next.
            exec(QStringLiteral("DELETE FROM XTOPRight"));
            exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
            // The cost right is added after this login and before the window exists, so the window
            // has to work with the rights as they stand when it opens, not as they stood at login.
            RootFormsDb::loginOperator(QString::fromLatin1(c.module), {QStringLiteral("bView")});
            if (right)
                exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) SELECT '002', 1, ModuleId "
                                    "FROM XTModule WHERE ModuleNo = 'CostPriceView'"));
            // True in just one of the four rounds: the delivery detail without the right.
            const bool hidden = c.masks && !right;
            auto *w = new TfrmRootReport(*findReportDefinition(QString::fromLatin1(c.className)));
            w->setToday(QDate(2026, 3, 10));
            ASSERT_TRUE(w->init());
            ASSERT_EQ(w->dtsReport()->recordCount(), 1);
            EXPECT_EQ(w->dtsReport()->isNull(QStringLiteral("CKAmount")), hidden);
            // Refreshing loads the rows again, so the masking has to be applied to the new rows
            // too and not just once in init.
            w->refresh();
            EXPECT_EQ(w->dtsReport()->isNull(QStringLiteral("CKAmount")), hidden);
            const QString kept = c.masks ? QStringLiteral("SaleAmount") : QStringLiteral("Amount");
            EXPECT_FALSE(w->dtsReport()->isNull(kept));
            // What is exported and printed is what the grid shows.
            exported = {};
            w->exportTo(tmp.path() + QStringLiteral("/x"));
            // The value -1 means not found. The ASSERT_GE checks below stop the test before such a
            // value could be used as an index into a row.
            int costColumn = -1, keptColumn = -1;
            for (int i = 0; i < exported.columns.size(); ++i) {
                if (exported.columns.at(i).field.compare(QStringLiteral("CKAmount"), Qt::CaseInsensitive) == 0)
                    costColumn = i;
                if (exported.columns.at(i).field.compare(kept, Qt::CaseInsensitive) == 0)
                    keptColumn = i;
            }
            // The cost column must be there even when it is withheld: its cell is emptied, the
            // column is not dropped.
            ASSERT_GE(costColumn, 0);
            ASSERT_GE(keptColumn, 0);
            ASSERT_EQ(exported.rows.size(), 1);
            const Decimal exportedCost = Decimal::fromVariant(exported.rows.first().at(costColumn));
            // Compares two truth values, so one line covers both cases: the cell equals 2.4
            // exactly when the cost is not hidden.
            EXPECT_EQ(exportedCost == Decimal::fromVariant(2.4), !hidden) << exported.rows.first().at(costColumn).toString().toStdString();
            EXPECT_FALSE(Decimal::fromVariant(exported.rows.first().at(keptColumn)).isZero());
            const auto sources = w->reportSources();
            ASSERT_FALSE(sources.isEmpty());
            // Printing reads its own data source and not the exported table, so the masking is
            // checked there separately.
            const Decimal printedCost = Decimal::fromVariant(sources.first().second->value(0, QStringLiteral("CKAmount")));
            EXPECT_EQ(printedCost == Decimal::fromVariant(2.4), !hidden);
            delete w;
        }
    // The writer above refers to the local variable exported, so it must not stay installed after
    // this test body ends.
    setSpreadsheetWriter({});
}

// Rows of many bill kinds open the window of the kind the statement names,
// not one guessed from the bill number.
TEST_F(ReportWindow, MixedRowsOpenTheBillWindowOfTheirKind)
{
    exec(QStringLiteral("INSERT INTO CWExpense (OrderNo, OrderDate) VALUES ('XF-looking', '2026-03-15 10:00:00')"));
    exec(QStringLiteral("INSERT INTO CWExpenseDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) "
                        "VALUES ('XF-looking', 1, 'X1', '搬运', 5)"));
    WindowRegistry::instance().registerWindow(QStringLiteral("TfrmCWExpense"),
                                              [](QWidget *owner) -> QWidget * { return new FakeBillWindow(owner); });
    // With this class out of the registry, a drill that chose it would open nothing and leave a
    // message, which the checks on the window and on messages would catch.
    WindowRegistry::instance().unregisterWindow(QStringLiteral("TfrmXSExpense"));
    auto *w = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryExpenseDetail")));
    w->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(w->init());
    ASSERT_EQ(w->dtsReport()->recordCount(), 1);
    w->ShowDrillDown(2);
    const QList<QWidget *> bills = openNamed(QStringLiteral("frmCWExpense"));
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(static_cast<FakeBillWindow *>(bills.first())->shownOrderNo, QStringLiteral("XF-looking"));
    EXPECT_TRUE(messages.isEmpty());
    delete w;
    // TearDown removes only the purchase order window, so this one has to be taken out here.
    WindowRegistry::instance().unregisterWindow(QStringLiteral("TfrmCWExpense"));
}

// A window with named parameters runs only once both dates are chosen; its
// summary drills to the ledger of the row's account with the balance carried.
TEST_F(ReportWindow, LedgerRunsWithBothDatesAndFromItsSummary)
{
    // The account opens with 50 and the payment below takes out 20, so the ledger must end at 30.
    exec(QStringLiteral("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount) "
                        "VALUES ('T01', 'T01', '测试现金', '21120015', 50)"));
    exec(QStringLiteral("INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, Amount, RePayType, CheckFlag) VALUES "
                        "('P3', '2026-03-05 10:00:00', 'S1', 20, 'T01', 1)"));
    auto *total = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryAccountTotal")));
    ASSERT_TRUE(total->init());
    // No date is pinned or entered here. init still succeeds, but the statement is not run while
    // its date parameters are unset.
    EXPECT_FALSE(total->dtsReport()->isActive()) << "no opening with unset parameters";
    total->panelEdit(QStringLiteral("OrderDate"), 31)->setText(QStringLiteral("2026-03-01"));
    // With only the start date filled, the query is refused with a single message and the dataset
    // stays closed.
    total->suiBtQueryClick();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().text, QStringLiteral("请选择开始日期和结束日期！"));
    EXPECT_FALSE(total->dtsReport()->isActive());
    total->panelEdit(QStringLiteral("OrderDate"), 32)->setText(QStringLiteral("2026-03-31"));
    total->panelEdit(QStringLiteral("AccountCode"))->setText(QStringLiteral("T01"));
    total->suiBtQueryClick();
    ASSERT_EQ(total->dtsReport()->recordCount(), 1);

    total->ShowDrillDown(1);
    const QList<QWidget *> ledgers = openNamed(QStringLiteral("frmQryAccountDetail"));
    ASSERT_EQ(ledgers.size(), 1);
    auto *ledger = qobject_cast<TfrmRootReport *>(ledgers.first());
    // Code and name of the row's account are written into the ledger's own panel, so the operator
    // can see which account the rows belong to.
    EXPECT_EQ(ledger->panelEdit(QStringLiteral("AccountCode"))->text(), QStringLiteral("T01"));
    EXPECT_EQ(ledger->panelEdit(QStringLiteral("AccSubjectName"))->text(), QStringLiteral("测试现金"));
    DataSet *rows = ledger->dtsReport();
    ASSERT_EQ(rows->recordCount(), 2);
    // Row 0 carries the opening balance and row 1 is the payment: 50 - 20 = 30.
    rows->moveToRow(1);
    EXPECT_EQ(rows->field(QStringLiteral("EndAmount")).asDecimal(), Decimal(30));
    // A balance that runs from row to row makes sense only in the order of the statement, so
    // sorting by column titles is switched off for the ledger.
    EXPECT_FALSE(ledger->dbgReport()->isSortMarkingEnabled());
    EXPECT_TRUE(session().strDrillQuery.isEmpty());
    delete total;
}

// A panel edit with a picker: Enter opens the select dialog on the whole
// list, whatever the edit holds, and its pick fills the edit; a goods type
// picked in the tree shows its name and filters by its code; an edit
// without a picker opens nothing.
TEST_F(ReportWindow, PanelPickersFillTheirEdits)
{
    loadWindowSeeds("masterdata");
    registerSelectDialogs();
    // Deleted before the insert so that a row left by an earlier run cannot collide with it, and
    // again at the end.
    exec(QStringLiteral("DELETE FROM JBGoodsType WHERE GoodsTypeNo = 'RT7'"));
    exec(QStringLiteral("INSERT INTO JBGoodsType (GoodsTypeNo, AutoCode, GoodsTypeCode, GoodsTypeName, ParentNo) VALUES "
                        "('RT7', 'RT7', 'R77', '报表饮料', '0')"));
    auto *summary = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal")));
    summary->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(summary->init());
    QLineEdit *supplier = summary->panelEdit(QStringLiteral("SupplierName"));
    // The pick is Beta both times, although "alpha" points to the other supplier. If the typed
    // text were used as a search, that round would not have S02 in its list.
    for (const char *typed : {"alpha", "Be"}) {
        SCOPED_TRACE(typed);
        // Starts with a text instead of being empty, so a dialog that never opened fails the
        // isEmpty check below.
        QString searched = QStringLiteral("not opened");
        ModalScript script(5000);
        script.then(QStringLiteral("frmSelectSupplier"), [&searched](QWidget *w) {
            searched = static_cast<TfrmSelect *>(w)->edtKey()->text();
            EXPECT_TRUE(pickInSelectDialog(w, QStringLiteral("S02")));
        });
        typeAndPick(summary, supplier, QString::fromLatin1(typed));
        EXPECT_TRUE(script.finished() && !script.gaveUp());
        EXPECT_TRUE(searched.isEmpty()) << "the dialog opens on the whole list: " << searched.toStdString();
        EXPECT_EQ(supplier->text(), QStringLiteral("Beta"));
    }
    // The date edit has no picker behind it, so the call reports false without waiting for a
    // dialog.
    EXPECT_FALSE(summary->pickPanelValue(summary->panelEdit(QStringLiteral("OrderDate"), 31)));

    auto *types = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryCKGoodsTypeTotal")));
    types->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(types->init());
    QLineEdit *type = types->panelEdit(QStringLiteral("GoodstypeAutoCode"));
    ModalScript tree(5000);
    tree.then(QStringLiteral("frmGoodsType"), [](QWidget *w) { EXPECT_TRUE(pickInTypeTree(w, QStringLiteral("报表饮料"))); });
    typeAndPick(types, type, QString());
    EXPECT_TRUE(tree.finished() && !tree.gaveUp());
    EXPECT_EQ(type->text(), QStringLiteral("报表饮料"));
    // The edit shows the name while the code is kept apart in the window, under the picker's
    // number 10. The query needs the code, so both have to be set by one pick.
    EXPECT_EQ(types->typeCode(10), QStringLiteral("RT7"));
    exec(QStringLiteral("DELETE FROM JBGoodsType WHERE GoodsTypeNo = 'RT7'"));
}

// The shop, cashier and any-employee pickers fill their edits with the
// chosen row's name; the employee picker offers employees who are not
// salesmen too.
TEST_F(ReportWindow, ShopCashierAndEmployeePickersFillTheirEdits)
{
    loadWindowSeeds("masterdata");
    registerSelectDialogs();
    // Run before the inserts and after the checks. The cashier goes before the shop it belongs to.
    auto clear = [this] {
        exec(QStringLiteral("DELETE FROM QTCashier WHERE CashierNo = 'TC9'"));
        exec(QStringLiteral("DELETE FROM QTShop WHERE ShopNo = 'TS9'"));
        exec(QStringLiteral("DELETE FROM JBEmployee WHERE EmployeeNo = 'TE9'"));
    };
    clear();
    exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName) VALUES ('TS9', 'S9', '东城店')"));
    exec(QStringLiteral("INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo) VALUES ('TC9', 'C9', '小王', 'TS9')"));
    // CountermanFlag 0 makes this employee no salesman; a picker limited to salesmen would not
    // offer E9.
    exec(QStringLiteral("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, StopFlag, CountermanFlag) "
                        "VALUES ('TE9', 'E9', '老李', 0, 0)"));
    // Works on a copy, so the added fields do not reach the registered definition that other tests
    // look up.
    ReportDefinition def = *findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal"));
    // The last number ties a field to its picker: 12 opens the shops, 13 the cashiers and 60 the
    // employees.
    def.panel << PanelField{QStringLiteral("ShopName"), QStringLiteral("零售店"), 21, 12}
              << PanelField{QStringLiteral("CashierName"), QStringLiteral("收银员"), 21, 13}
              << PanelField{QStringLiteral("EmployeeName"), QStringLiteral("职员"), 21, 60};
    auto *w = new TfrmRootReport(def);
    w->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(w->init());
    struct Case
    {
        const char *hint;
        const char *dialog;
        const char *code;
        const char *name;
    };
    for (const Case &c : {Case{"ShopName", "frmSelectQTShop", "S9", "东城店"},
                          Case{"CashierName", "frmSelectCashier", "C9", "小王"},
                          Case{"EmployeeName", "frmSelectEmployee", "E9", "老李"}}) {
        SCOPED_TRACE(c.hint);
        QLineEdit *edit = w->panelEdit(QString::fromLatin1(c.hint));
        ASSERT_NE(edit, nullptr);
        ModalScript script(5000);
        script.then(QString::fromLatin1(c.dialog), [&c](QWidget *d) {
            EXPECT_TRUE(pickInSelectDialog(d, QString::fromLatin1(c.code)));
        });
        // An empty edit opens the dialog on every row.
        typeAndPick(w, edit, QString());
        EXPECT_TRUE(script.finished() && !script.gaveUp()) << script.pending().join(',').toStdString();
        // The names are Chinese text in plain char strings, so they are read as UTF-8; reading
        // them as Latin-1, as is done for the codes, would garble them.
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.name));
    }
    delete w;
    clear();
}

// The expense and income summaries hand the row's item to the detail's item
// field: the detail shows that item's rows, and so does its next query.
TEST_F(ReportWindow, ExpenseSummaryHandsItsItemToTheDetail)
{
    exec(QStringLiteral("INSERT INTO CWExpense (OrderNo, OrderDate) VALUES ('FY1', '2026-03-15 10:00:00')"));
    exec(QStringLiteral("INSERT INTO CWExpenseDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) VALUES "
                        "('FY1', 1, 'X1', '运费', 5), ('FY1', 2, 'X2', '装卸费', 7)"));
    exec(QStringLiteral("INSERT INTO CWInCome (OrderNo, OrderDate) VALUES ('SR1', '2026-03-16 10:00:00')"));
    exec(QStringLiteral("INSERT INTO CWInComeDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) VALUES "
                        "('SR1', 1, 'I1', '租金', 3), ('SR1', 2, 'I2', '利息', 4)"));
    struct Case
    {
        const char *summary, *detail, *code, *name;
        int amount;
    };
    // One case takes the first item of its bill and the other the second, so a detail that simply
    // showed the first row would fail for income.
    for (const Case &c : {Case{"TfrmQryExpenseTotal", "frmQryExpenseDetail", "X1", "运费", 5},
                          Case{"TfrmQryInComeTotal", "frmQryInComeDetail", "I2", "利息", 4}}) {
        SCOPED_TRACE(c.summary);
        auto *summary = new TfrmRootReport(*findReportDefinition(QString::fromLatin1(c.summary)));
        summary->setToday(QDate(2026, 3, 10));
        ASSERT_TRUE(summary->init());
        ASSERT_TRUE(summary->dtsReport()->locate(QStringLiteral("ExpenseCode"), QString::fromLatin1(c.code)));
        summary->ShowDrillDown(1);
        const QList<QWidget *> open = openNamed(QString::fromLatin1(c.detail));
        ASSERT_EQ(open.size(), 1);
        auto *detail = qobject_cast<TfrmRootReport *>(open.first());
        EXPECT_EQ(detail->panelEdit(QStringLiteral("ExpenseName"))->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(detail->dtsReport()->recordCount(), 1);
        // This query uses the panel alone. In the purchase detail that brings back every line of
        // the month, but here the item stands in the ExpenseName edit, so there is still one row.
        detail->suiBtQueryClick();
        EXPECT_EQ(detail->dtsReport()->recordCount(), 1);
        // The amount shows that it is the right row: 5 for X1, where both items would give 12, and
        // 4 for I2, where both would give 7.
        EXPECT_EQ(detail->dtsReport()->sum(QStringLiteral("Amount")), Decimal(c.amount));
        delete summary;
        // Flushes windows queued for deletion, so the next round does not start with those of this
        // one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The stock summary: a tick box, hidden department and salesman edits, no
// refresh button, two-level titles; a goods row drills into the movement
// ledger with the period, the store and the goods, whose rows keep the
// statement's order.
TEST_F(ReportWindow, StockSummaryDrillsIntoTheGoodsLedger)
{
    auto *total = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryCKTotal")));
    ASSERT_TRUE(total->init());
    // Neither the advanced filter nor refreshing: the query button runs it.
    total->show();
    // isVisible is false for every child of a window that is not shown, so the hidden buttons
    // prove something only together with the two visible ones checked after them.
    EXPECT_FALSE(total->findChild<QToolButton *>(QStringLiteral("suitbRefresh"))->isVisible());
    EXPECT_FALSE(total->findChild<QToolButton *>(QStringLiteral("suitbQuery"))->isVisible());
    EXPECT_TRUE(total->findChild<QToolButton *>(QStringLiteral("suitbPeriod"))->isVisible());
    EXPECT_TRUE(total->findChild<QToolButton *>(QStringLiteral("suitbDetail"))->isVisible());
    auto *tick = total->findChild<QCheckBox *>(QStringLiteral("chkShowExecute"));
    ASSERT_NE(tick, nullptr);
    // The edit exists and can be looked up, but it stays hidden within its window. isVisibleTo
    // asks about the edit relative to the window, not about the screen.
    EXPECT_FALSE(total->panelEdit(QStringLiteral("DepartmentName"))->isVisibleTo(total));
    EXPECT_TRUE(total->panelEdit(QStringLiteral("StoreName"))->isVisibleTo(total));
    // Stays empty if the column is missing, which fails the comparison below. In a caption the
    // line break separates the upper title from the lower one.
    QString caption;
    for (const GridColumn &c : total->dbgReport()->columns())
        if (c.field.compare(QLatin1String("BeginQuantity"), Qt::CaseInsensitive) == 0)
            caption = c.caption;
    EXPECT_EQ(caption, QStringLiteral("期初\n数量"));
    exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('TG1', 'G1', 'G1名')"));
    total->panelEdit(QStringLiteral("OrderDate"), 31)->setText(QStringLiteral("2026-03-01"));
    total->panelEdit(QStringLiteral("OrderDate"), 32)->setText(QStringLiteral("2026-03-31"));
    total->panelEdit(QStringLiteral("GoodsNo"))->setText(QStringLiteral("G1"));
    total->panelEdit(QStringLiteral("StoreName"))->setText(QStringLiteral("一号库"));
    total->suiBtQueryClick();
    ASSERT_EQ(total->dtsReport()->recordCount(), 1);
    // Two-level titles: "期初" once over its two columns, "本期采购" right after it.
    QApplication::processEvents();
    DataGrid *grid = total->dbgReport();
    const QRect begin = grid->upperTitleRect(QStringLiteral("BeginQuantity"));
    EXPECT_FALSE(begin.isNull());
    // Both columns must report the same rectangle, since they share one upper title; its width is
    // the sum of the two column widths.
    EXPECT_EQ(grid->upperTitleRect(QStringLiteral("BeginAmount")), begin);
    EXPECT_EQ(begin.width(), grid->view()->columnWidth(grid->modelColumn(QStringLiteral("BeginQuantity")))
                                 + grid->view()->columnWidth(grid->modelColumn(QStringLiteral("BeginAmount"))));
    // QRect::right is left + width - 1, so a title from 0 with width 100 ends at 99 and its
    // neighbour starts at 100. The + 1 therefore means no gap and no overlap.
    EXPECT_EQ(grid->upperTitleRect(QStringLiteral("TBuyQuantity")).left(), begin.right() + 1);
    // A column whose caption has only one level has no upper title, which is reported as a null
    // rectangle.
    EXPECT_TRUE(grid->upperTitleRect(QStringLiteral("GoodsName")).isNull());
    // Ticked, the query lists only goods that moved in the period. The purchase orders of the
    // fixture contain G1 but do not count as movements, so its row disappears.
    tick->setChecked(true);
    total->suiBtQueryClick();
    EXPECT_EQ(total->dtsReport()->recordCount(), 0) << "the goods did not move in March";
    // The drill below needs a current row, so the goods have to be brought back first.
    tick->setChecked(false);
    total->suiBtQueryClick();

    total->ShowDrillDown(1);
    const QList<QWidget *> ledgers = openNamed(QStringLiteral("frmQryCKDetail"));
    ASSERT_EQ(ledgers.size(), 1);
    auto *ledger = qobject_cast<TfrmRootReport *>(ledgers.first());
    // Period, goods and store come from the summary's panel and row; the ledger is already open
    // with them and needs no further query click.
    EXPECT_EQ(ledger->panelEdit(QStringLiteral("OrderDate"), 31)->text(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(ledger->panelEdit(QStringLiteral("GoodsNo"))->text(), QStringLiteral("G1"));
    EXPECT_EQ(ledger->panelEdit(QStringLiteral("GoodsName"))->text(), QStringLiteral("G1名"));
    EXPECT_EQ(ledger->panelEdit(QStringLiteral("StoreName"))->text(), QStringLiteral("一号库"));
    EXPECT_TRUE(ledger->dtsReport()->isActive());
    EXPECT_FALSE(ledger->dbgReport()->isSortMarkingEnabled());
    EXPECT_TRUE(total->dbgReport()->isSortMarkingEnabled());
    delete total;
}

// A template may give its own row order ("StortStr"): the rows print in it,
// only result columns count, and afterwards the operator's sort is back.
TEST_F(ReportWindow, PrintingFollowsTheTemplatesRowOrderThenTheOperatorsSortAgain)
{
    auto *w = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal")));
    w->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(w->init());
    session().blnPrintPrivew = false;
    DataSet *rows = w->dtsReport();
    ASSERT_EQ(rows->recordCount(), 3);
    // Reads the order numbers from top to bottom as the dataset holds them now, so the same check
    // serves before and after each print.
    const auto rowOrder = [rows] {
        QStringList order;
        for (int r = 0; r < rows->recordCount(); ++r)
            order << rows->valueAt(r, rows->fieldIndex(QStringLiteral("OrderNo"))).toString();
        return order;
    };
    // Descending on purpose: it is the reverse of the first template case, so a template order
    // that had no effect would show up.
    const QList<DataGrid::SortKey> operatorSort{{QStringLiteral("OrderNo"), Qt::DescendingOrder}};
    w->dbgReport()->setSortKeys(operatorSort);
    const QStringList operatorOrder{QStringLiteral("A3"), QStringLiteral("A2"), QStringLiteral("A1")};
    ASSERT_EQ(rowOrder(), operatorOrder);

    const QList<ReportTemplateInfo> shipped = listReportTemplates(conn(), w->ModuleNo());
    ASSERT_FALSE(shipped.isEmpty());
    // A template from the list serves as the base and each case changes only its StortStr
    // variable, so differences between the prints come from the row order alone.
    const ReportTemplate base = loadReportTemplate(conn(), shipped.first().reportNo);
    QTemporaryDir dir;
    PdfPrinter pdf(dir.filePath(QStringLiteral("report.pdf")));
    struct Case { const char *what; const char *order; QStringList printed; };
    // A column name matches in any case and sorts upwards when no direction is given. In the
    // garbage case none of the three parts, split at the commas, is a result column with a valid
    // direction, so the rows print in the operator's order, just as with an empty text.
    const Case cases[] = {
        {"by number", "orderno", {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}},
        // Beta's A3 first, then Alpha's by amount (A1 is the smaller).
        {"two columns", "SupplierName DESC, Amount ASC", {QStringLiteral("A3"), QStringLiteral("A1"), QStringLiteral("A2")}},
        {"garbage", "Amount; DROP TABLE JHOrder, Nope DESC, OrderNo sideways", operatorOrder},
        {"none", "", operatorOrder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReportTemplate t = base;
        t.setVariableValue(QStringLiteral("StortStr"), QString::fromUtf8(c.order));
        const int reportNo = insertReportTemplate(conn(), w->ModuleNo(), QString::fromUtf8(c.what), writeReportXml(t));
        expectPrintedInOrder(*w, reportNo, pdf, c.printed);
        // Keys and rows are both checked, since the keys could be back while the rows still stand
        // in the template's order.
        EXPECT_EQ(w->dbgReport()->sortKeys(), operatorSort);
        EXPECT_EQ(rowOrder(), operatorOrder);
    }
    // One template text names DROP TABLE JHOrder; all three bills still being there shows that it
    // was never run as a statement.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM JHOrder")).toInt(), 3);
    // The text after << is evaluated only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(messages.isEmpty()) << messages.last().text.toStdString();
    delete w;
}


namespace {

// The report panel's pickers as a clerk meets them.
class LastReportPickers : public ReportWindow
{
protected:
    // Cancels a select dialog through its quit button. It is static so that script steps can call
    // it without capturing the fixture, and it returns void because ASSERT_NE needs that.
    static void lastReportQuit(QWidget *dialog)
    {
        QApplication::setActiveWindow(dialog);
        auto *quit = dialog->findChild<QAbstractButton *>(QStringLiteral("btQuit"));
        ASSERT_NE(quit, nullptr);
        QTest::mouseClick(quit, Qt::LeftButton);
    }
    // Double-clicking is the other way to open an edit's picker besides Enter. As there, the
    // script that handles the dialog has to be armed before.
    static void lastReportDoubleClick(TfrmRootReport *w, QLineEdit *edit)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QTest::mouseDClick(edit, Qt::LeftButton);
    }
};

} // namespace

// Every edit bound to a picker shows its choice, whichever of them opened
// it; a cancelled pick empties them all, and a type picker forgets its code.
TEST_F(LastReportPickers, APickFillsEveryEditOfItsPickerAndACancelEmptiesThem)
{
    loadWindowSeeds("masterdata");
    registerSelectDialogs();
    ReportDefinition def = *findReportDefinition(QStringLiteral("TfrmQryJHOrderTotal"));
    // A second edit of the supplier picker that adds no condition of its own.
    def.panel << PanelField{QStringLiteral("SupplierAgain"), QStringLiteral("供应商"), 0, 1};
    auto *w = new TfrmRootReport(def);
    w->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(w->init());
    QLineEdit *first = w->panelEdit(QStringLiteral("SupplierName"));
    QLineEdit *second = w->panelEdit(QStringLiteral("SupplierAgain"));
    ASSERT_TRUE(first && second);
    {
        ModalScript script(5000);
        script.then(QStringLiteral("frmSelectSupplier"),
                    [](QWidget *d) { EXPECT_TRUE(pickInSelectDialog(d, QStringLiteral("S01"))); });
        // Opened from the second edit, so that the text arriving in the first one shows that the
        // choice belongs to the picker and not to the clicked edit.
        lastReportDoubleClick(w, second);
        EXPECT_TRUE(script.finished() && !script.gaveUp());
    }
    EXPECT_EQ(first->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(second->text(), QStringLiteral("Alpha"));
    w->suiBtQueryClick();
    // Alpha's two bills: the supplier edit filters, and the added edit shows the same name without
    // changing the result.
    EXPECT_EQ(w->dtsReport()->recordCount(), 2);
    {
        ModalScript script(5000);
        // Leaving the dialog without a choice counts as choosing none: both edits are emptied, and
        // the next query returns all 3 bills.
        script.then(QStringLiteral("frmSelectSupplier"), [](QWidget *d) { lastReportQuit(d); });
        lastReportDoubleClick(w, first);
        EXPECT_TRUE(script.finished() && !script.gaveUp());
    }
    EXPECT_TRUE(first->text().isEmpty());
    EXPECT_TRUE(second->text().isEmpty());
    w->suiBtQueryClick();
    EXPECT_EQ(w->dtsReport()->recordCount(), 3);

    exec(QStringLiteral("DELETE FROM JBGoodsType WHERE GoodsTypeNo = 'RT8'"));
    exec(QStringLiteral("INSERT INTO JBGoodsType (GoodsTypeNo, AutoCode, GoodsTypeCode, GoodsTypeName, ParentNo) VALUES "
                        "('RT8', 'RT8', 'R88', '报表食品', '0')"));
    auto *types = new TfrmRootReport(*findReportDefinition(QStringLiteral("TfrmQryCKGoodsTypeTotal")));
    types->setToday(QDate(2026, 3, 10));
    ASSERT_TRUE(types->init());
    QLineEdit *type = types->panelEdit(QStringLiteral("GoodstypeAutoCode"));
    {
        ModalScript script(5000);
        script.then(QStringLiteral("frmGoodsType"), [](QWidget *d) { EXPECT_TRUE(pickInTypeTree(d, QStringLiteral("报表食品"))); });
        lastReportDoubleClick(types, type);
        EXPECT_TRUE(script.finished() && !script.gaveUp());
    }
    EXPECT_EQ(type->text(), QStringLiteral("报表食品"));
    EXPECT_EQ(types->typeCode(10), QStringLiteral("RT8"));
    {
        ModalScript script(5000);
        script.then(QStringLiteral("frmGoodsType"), [](QWidget *d) { lastReportQuit(d); });
        lastReportDoubleClick(types, type);
        EXPECT_TRUE(script.finished() && !script.gaveUp());
    }
    EXPECT_TRUE(type->text().isEmpty());
    // The code has to go together with the name; if RT8 were kept behind an empty edit, the next
    // query would still filter by a type nobody can see.
    EXPECT_TRUE(types->typeCode(10).isEmpty());
    exec(QStringLiteral("DELETE FROM JBGoodsType WHERE GoodsTypeNo = 'RT8'"));
}
