/*
 * Drives the production windows as a user would, through actions, pickers, header boxes and grid
 * cells, and checks the window's data sets as well as the stored rows. The fixture registers the
 * pickers and windows before each test and deletes the opened windows before the database fixture
 * is torn down. Bills made in code must be dated to today before a picker is asked for them. Texts
 * of the boxes shown gather in one list, so a check of the last text belongs right after the
 * action that caused it.
 */
#include "tests/bills/BillWindowDriver.h"
#include "tests/stock/ProductionFixture.h"

#include "bills/ui/BillPickers.h"
#include "stock/ui/ProductionWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class ProductionWindow : public ProductionDb
{
protected:
    void SetUp() override
    {
        ProductionDb::SetUp();
        registerBillPickers();
        registerProductionWindows();
    }
    void TearDown() override
    {
        // Windows go first, while the database fixture is still up. A window already destroyed has
        // left a null pointer here, and deleting null does nothing.
        for (QPointer<QWidget> &w : m_windows)
            delete w.data();
        ProductionDb::TearDown();
    }

    // Opens a window of class W and records it for TearDown, so a test can leave at a failed
    // ASSERT without deleting it.
    template <typename W>
    W *open()
    {
        W *w = openBillWindow<W>();
        m_windows << w;
        return w;
    }

    // Replaces the text of a header box as a person does and presses Enter.
    static void retype(TfrmRootOrder *w, const char *column, const QString &text)
    {
        // The box is found by its data column, and a control that is not a line edit gives null.
        // The ASSERT then ends just this helper; the calling test goes on with its next line.
        auto *box = qobject_cast<QLineEdit *>(w->headerControl(QString::fromLatin1(column)));
        ASSERT_NE(box, nullptr) << column;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        // keyClicks can't type Chinese characters, so "台灯" is inserted as a whole, while "K001" or
        // "10" goes in key by key.
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin)
            QTest::keyClicks(box, text);
        else
            box->insert(text);
        // Return ends the entry, and the event loop then runs once so that queued work is done
        // before the caller reads the data sets.
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Bills made by the fixture are listed by the pickers (today's period).
    void datedToday()
    {
        // Changes the rows present now, so call it after making the bills a picker should offer.
        // The fixture's plans, for one, carry the fixed date of 15 March 2026.
        for (const char *t : {"SCMPlan", "SCManuOrder"})
            conn().exec(QStringLiteral("UPDATE %1 SET OrderDate = :d").arg(QString::fromLatin1(t)), {{"d", QDate::currentDate()}});
    }

    // The rows a picker lists when the action opens it (closed with Esc).
    int listedBy(QAction *action, const char *picker)
    {
        // Stays -1 when the picker never opens, which tells that case from a picker that opens
        // with 0 rows.
        int listed = -1;
        EXPECT_TRUE(answerModal(action, QString::fromLatin1(picker), [&listed](QWidget *dialog) {
            // The cast is unchecked: the name passed in must be that of a picker derived from
            // TfrmRootSelectOrder.
            listed = static_cast<TfrmRootSelectOrder *>(dialog)->dtsMain()->recordCount();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }));
        return listed;
    }

    // Gives an empty text when no box was shown, so a comparison fails instead of reading past an
    // empty list.
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }

    QList<QPointer<QWidget>> m_windows;
};

// The order window: the product typed by name brings its components, the
// quantity rescales them (0 refused), "主生产计划" takes what is left of a
// plan, the audit counts it, and "完工" finishes the order after asking.
TEST_F(ProductionWindow, OrderWindowFillsFromTheBillOfMaterialsAndThePlan)
{
    auto *w = open<TfrmSCManuOrder>();
    // The window has just opened and is not editing yet, so taking a plan is turned down with a
    // message.
    w->action(QStringLiteral("bOtherB"))->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("单据不在编辑状态，不能选主生产计划单!"));

    w->action(QStringLiteral("bAdd"))->trigger();
    ASSERT_EQ(w->mode(), WindowMode::New);
    retype(w, "GoodsName", QStringLiteral("台灯"));
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(quantities(*w->dtsDetail()), QStringList({"G1=2", "G2=0.5"}));
    // Each step rescales the lines left by the one before: from 1 to 10 gives 20 and 5, then from
    // 10 to 4 gives 20 * 4 / 10 = 8 and 5 * 4 / 10 = 2. The refused 0 leaves 8 and 2 as they were.
    const struct
    {
        const char *typed;
        QStringList lines;
    } steps[] = {{"10", {"G1=20", "G2=5"}}, {"4", {"G1=8", "G2=2"}}, {"0", {"G1=8", "G2=2"}}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.typed);
        retype(w, "Quantity", QString::fromLatin1(s.typed));
        EXPECT_EQ(quantities(*w->dtsDetail()), s.lines);
    }
    EXPECT_EQ(lastText(), QStringLiteral("成品数量不能为0！"));

    const QString plan = newPlan("100");
    // Sets the used quantity straight in the table, with no orders behind it, so that 100 - 30 =
    // 70 of the plan is left. Taking the plan replaces the 4 typed before, and the lines become 70
    // * 2 = 140 and 70 * 0.5 = 35.
    conn().exec(QStringLiteral("UPDATE SCMPlan SET ManuQuantity = 30 WHERE OrderNo = :p"), {{"p", plan}});
    datedToday();
    ASSERT_TRUE(answerPicker(w->action(QStringLiteral("bOtherB")), QStringLiteral("frmSelectSCMPlan"), true));
    EXPECT_EQ(amountOf(w->dtsMain()->value(QStringLiteral("Quantity"))), dec("70"));
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("MPlanOrderNo")).toString(), plan);
    EXPECT_EQ(quantities(*w->dtsDetail()), QStringList({"G1=140", "G2=35"}));

    DataSet *m = w->dtsMain();
    m->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
    m->setValue(QStringLiteral("BeginDate"), QDate(2026, 3, 16));
    m->setValue(QStringLiteral("EndDate"), QDate(2026, 3, 31));
    w->action(QStringLiteral("bSave"))->trigger();
    ASSERT_EQ(w->mode(), WindowMode::Browse) << lastText().toStdString();
    // The number is kept because the window moves to another new bill before this order is
    // finished.
    const QString order = w->MTableIDValue();
    w->action(QStringLiteral("bOtherA"))->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("该单未审核，不能完工！"));
    w->action(QStringLiteral("bCheck"))->trigger();
    // The 30 already counted plus the 70 of this order.
    EXPECT_EQ(planUsed(plan), dec("100"));

    // The plan is used up: a new order's picker no longer offers it.
    w->action(QStringLiteral("bAdd"))->trigger();
    EXPECT_EQ(listedBy(w->action(QStringLiteral("bOtherB")), "frmSelectSCMPlan"), 0);
    w->action(QStringLiteral("bCancel"))->trigger();

    w->showBill(order);
    // Finishing may show more than one box, so the question is looked up as the first text added
    // after this count, not as the last one.
    const int asked = int(messages.size());
    w->action(QStringLiteral("bOtherA"))->trigger();
    ASSERT_GT(messages.size(), asked);
    EXPECT_EQ(messages.at(asked).text, QStringLiteral("确实要做完工处理吗？"));
    EXPECT_EQ(field(QStringLiteral("SCManuOrder"), order, QStringLiteral("InAllFlag")).toInt(), 1);
    EXPECT_TRUE(w->dbchkInAllFlag()->isChecked());
    w->action(QStringLiteral("bOtherA"))->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("该单已完工，不需再完工！"));
    // A box shown inside a transaction would keep its locks for as long as the user leaves the box
    // open.
    for (bool inTransaction : boxInTransaction)
        EXPECT_FALSE(inTransaction) << "a box was shown inside a transaction";
}

// Issue, return and in-store windows take a manufacturing order of their
// department through "选生产单"; the issue raises the order lines' taken
// quantity, the return lowers it, the in-store bill stocks the product in at
// the cost of the materials it used.
TEST_F(ProductionWindow, MaterialAndInStoreWindowsTakeTheOrder)
{
    const QString order = newManuOrder("2"); // G1 4 at 2, G2 1 at 3
    datedToday();

    auto *issue = open<TfrmSCTakeMaterial>();
    issue->action(QStringLiteral("bAdd"))->trigger();
    // No department is chosen yet, and the picker lists orders by department, so the action asks
    // for one instead of opening.
    issue->action(QStringLiteral("bOtherA"))->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("请选择部门车间！"));
    DataSet *m = issue->dtsMain();
    // The store box also takes a code: K001 is resolved to store K1.
    retype(issue, "StoreName", QStringLiteral("K001"));
    EXPECT_EQ(m->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("K1"));
    m->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D2"));
    EXPECT_EQ(listedBy(issue->action(QStringLiteral("bOtherA")), "frmSelectSCManu"), 0) << "another workshop's order";
    m->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
    ASSERT_TRUE(answerPicker(issue->action(QStringLiteral("bOtherA")), QStringLiteral("frmSelectSCManu"), true));
    EXPECT_EQ(quantities(*issue->dtsDetail()), QStringList({"G1=4", "G2=1"}));
    // Choosing the same order again must not add its lines twice; the amount of 11 checked after
    // the audit would show it if it did.
    ASSERT_TRUE(answerPicker(issue->action(QStringLiteral("bOtherA")), QStringLiteral("frmSelectSCManu"), true));
    EXPECT_EQ(lastText(), QStringLiteral("该单已选过！"));
    issue->action(QStringLiteral("bSave"))->trigger();
    ASSERT_EQ(issue->mode(), WindowMode::Browse) << lastText().toStdString();
    issue->action(QStringLiteral("bCheck"))->trigger();
    // Each entry reads taken/used. Nothing has been stocked in yet, so the used part is still 0.
    EXPECT_EQ(orderProgress(order), QStringList({"4/0", "1/0"}));
    // 4 G1 at 2 plus 1 G2 at 3 makes 11.
    EXPECT_EQ(amount(QStringLiteral("SCTakeMaterial"), issue->MTableIDValue(), QStringLiteral("CKAmount")), dec("11"));

    auto *back = open<TfrmReturnMaterial>();
    back->action(QStringLiteral("bAdd"))->trigger();
    back->dtsMain()->setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    back->dtsMain()->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
    ASSERT_TRUE(answerPicker(back->action(QStringLiteral("bOtherA")), QStringLiteral("frmSelectSCManu"), true));
    // The order has nothing left to issue, so these lines are what was taken and may come back.
    EXPECT_EQ(quantities(*back->dtsDetail()), QStringList({"G1=4", "G2=1"}));
    // Row 0 is G1: 1 at a cost of 2 gives the amount 2. The G2 line keeps its full 1, so the audit
    // leaves 4 - 1 = 3 and 1 - 1 = 0 taken.
    typeCell(back, 0, "Quantity", QStringLiteral("1"));
    EXPECT_EQ(amountOf(back->dtsDetail()->valueAt(0, back->dtsDetail()->fieldIndex(QStringLiteral("CKAmount")))), dec("2"));
    back->action(QStringLiteral("bSave"))->trigger();
    ASSERT_EQ(back->mode(), WindowMode::Browse) << lastText().toStdString();
    back->action(QStringLiteral("bCheck"))->trigger();
    EXPECT_EQ(orderProgress(order), QStringList({"3/0", "0/0"}));
    // A stock of 10, less 4 issued, plus 1 returned.
    EXPECT_EQ(stock(QStringLiteral("G1")), dec("7"));

    // Completed through the procedure rather than the window, whose question and messages the
    // order window test covers.
    ASSERT_EQ(stock::CompleteManuOrder(conn(), order), stock::CompletionResult::Completed);
    auto *in = open<TfrmSCInStoreOrder>();
    in->action(QStringLiteral("bAdd"))->trigger();
    in->dtsMain()->setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    in->dtsMain()->setValue(QStringLiteral("DepartmentNo"), QStringLiteral("D1"));
    ASSERT_TRUE(answerPicker(in->action(QStringLiteral("bOtherA")), QStringLiteral("frmSelectSCManu"), true));
    EXPECT_EQ(in->dtsMain()->value(QStringLiteral("ManuOrderNo")).toString(), order);
    EXPECT_EQ(amountOf(in->dtsMain()->value(QStringLiteral("Quantity"))), dec("2"));
    // The lines carry the materials kept after the return, 3 and 0, not the 4 and 1 that the bill
    // of materials gives for 2 pieces.
    EXPECT_EQ(quantities(*in->dtsDetail()), QStringList({"G1=3", "G2=0"}));
    // Half the order uses half the materials: 1.5 G1 at 2 costs 3, and 3 over 1 piece gives the
    // price 3.
    retype(in, "Quantity", QStringLiteral("1"));
    EXPECT_EQ(quantities(*in->dtsDetail()), QStringList({"G1=1.5", "G2=0"}));
    EXPECT_EQ(amountOf(in->dtsMain()->value(QStringLiteral("CKAmount"))), dec("3"));
    EXPECT_EQ(amountOf(in->dtsMain()->value(QStringLiteral("CKPrice"))), dec("3"));
    in->action(QStringLiteral("bSave"))->trigger();
    ASSERT_EQ(in->mode(), WindowMode::Browse) << lastText().toStdString();
    in->action(QStringLiteral("bCheck"))->trigger();
    EXPECT_EQ(stock(QStringLiteral("P1")), dec("1"));
    // P1 began with a cost of 0 and takes over the bill's price. Stocking in raises the used part
    // of the G1 line to 1.5 and leaves the taken part at 3.
    EXPECT_EQ(cost(QStringLiteral("P1")), dec("3"));
    EXPECT_EQ(orderProgress(order), QStringList({"3/1.5", "0/0"}));
    for (bool inTransaction : boxInTransaction)
        EXPECT_FALSE(inTransaction) << "a box was shown inside a transaction";
}

// The plan window: the product by name, the stop box only while editing,
// no lines; a saved plan is audited and un-audited.
TEST_F(ProductionWindow, PlanWindowKeepsOneProduct)
{
    auto *w = open<TfrmSCMPlan>();
    EXPECT_FALSE(w->dbgDetail()->isVisible());
    w->action(QStringLiteral("bAdd"))->trigger();
    retype(w, "GoodsName", QStringLiteral("台灯"));
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("P1"));
    EXPECT_EQ(amountOf(w->dtsMain()->value(QStringLiteral("Quantity"))), dec("1"));
    // The finish date is still empty, so the save is refused and the same new bill stays open for
    // the entries below. The trailing space belongs to the message and the comparison is exact.
    w->action(QStringLiteral("bSave"))->trigger();
    EXPECT_EQ(lastText(), QStringLiteral("计划完工日期不能为空！ "));
    w->dtsMain()->setValue(QStringLiteral("FinishDate"), QDate(2026, 4, 30));
    retype(w, "Quantity", QStringLiteral("25"));
    ASSERT_TRUE(w->dbchkStopFlag()->isEnabled());
    w->action(QStringLiteral("bSave"))->trigger();
    ASSERT_EQ(w->mode(), WindowMode::Browse) << lastText().toStdString();
    EXPECT_FALSE(w->dbchkStopFlag()->isEnabled());
    const QString plan = w->MTableIDValue();
    EXPECT_EQ(amount(QStringLiteral("SCMPlan"), plan, QStringLiteral("Quantity")), dec("25"));
    // The flag is read from the table after each action, so both the audit and its undoing are
    // seen as stored, not just as shown.
    w->action(QStringLiteral("bCheck"))->trigger();
    EXPECT_EQ(field(QStringLiteral("SCMPlan"), plan, QStringLiteral("CheckFlag")).toInt(), 1);
    w->action(QStringLiteral("bUnCheck"))->trigger();
    EXPECT_EQ(field(QStringLiteral("SCMPlan"), plan, QStringLiteral("CheckFlag")).toInt(), 0);
}

} // namespace
