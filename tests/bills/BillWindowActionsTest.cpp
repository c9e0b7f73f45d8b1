/*
 * Runs navigation, cancel and query through the real actions of the bill windows, created by class
 * name from the registry as the menu does. For each class two bills are written straight into the
 * master table, the actions are triggered and the window's number is compared with its data set.
 * The fixture keeps one window open at a time, and each class ends by closing it and emptying the
 * table, so the next class starts with its own two bills only.
 */
#include "tests/bills/BillsFixture.h"
#include "tests/bills/BillWindowDriver.h"

#include "bills/engine/BillRegistry.h"
#include "bills/ui/BillPickers.h"
#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "bills/ui/SalesWindows.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/WindowRegistry.h"

#include <QPointer>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class BillActionTable : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        registerPurchaseWindows();
        registerSalesWindows();
        registerMoneyWindows();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it does not outlive what the
        // base set up. Deleting null is harmless when no window was opened.
        delete m_window.data();
        BillsDb::TearDown();
    }

    // Replaces the window of the step before, so the caller gets one that has shown nothing yet.
    // Returns nullptr when the created object is not a TfrmRootOrder.
    TfrmRootOrder *openByClass(const QString &className)
    {
        delete m_window.data();
        auto *w = qobject_cast<TfrmRootOrder *>(WindowRegistry::instance().create(className, nullptr));
        m_window = w;
        if (w) {
            w->show();
            QApplication::setActiveWindow(w);
        }
        return w;
    }

    // Only warnings and critical boxes count; a plain notice does not fail the test.
    QStringList errorBoxes() const
    {
        QStringList out;
        for (const MessageRequest &r : messages)
            if (r.icon == MessageIcon::Critical || r.icon == MessageIcon::Warning)
                out << r.text;
        return out;
    }

    // Becomes null by itself when the window is destroyed elsewhere, so the deletes above cannot
    // hit it twice.
    QPointer<TfrmRootOrder> m_window;
};

// Every bill window, opened from the menu with no bill shown: navigation
// takes the least or the largest number of all bills, New then Cancel shows
// the bill shown before again, and the query's picker lists the stored
// bills of the kind (stopped ones only where the bill has a stop flag).
TEST_F(BillActionTable, NavigationCancelAndQueryWorkInEveryBillWindow)
{
    const char *const classes[] = {"TfrmBuyOrder", "TfrmCKJHOrder", "TfrmBuyReturnOrder", "TfrmSaleOrder",
                                   "TfrmCKXSOrder", "TfrmSaleReturnOrder", "TfrmJHPay",   "TfrmXSPay",
                                   "TfrmJHExpense", "TfrmXSExpense", "TfrmCWExpense",    "TfrmCWIncome",
                                   "TfrmCWBank"};
    for (const char *cls : classes) {
        SCOPED_TRACE(cls);
        const BillDescriptor *d = BillRegistry::instance().byClass(QString::fromLatin1(cls));
        ASSERT_NE(d, nullptr);
        const QString first = QStringLiteral("ZA0001"), last = QStringLiteral("ZA0002");
        insertStoredBill(conn(), *d, first);
        insertStoredBill(conn(), *d, last);
        messages.clear();

        struct Step
        {
            const char *action;
            QString shown;
        };
        // With no bill to count from, Next acts like First and Previous like Last. Each step needs
        // a new window, because after one action a bill is shown and Next would move on from it.
        for (const Step &s : {Step{"bFirOrder", first}, Step{"bLastOrder", last}, Step{"bNextOrder", first},
                              Step{"bPreOrder", last}}) {
            TfrmRootOrder *w = openByClass(QString::fromLatin1(cls));
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(w->MTableIDValue().isEmpty());
            w->action(QString::fromLatin1(s.action))->trigger();
            EXPECT_EQ(w->MTableIDValue(), s.shown) << s.action << " from a window showing no bill";
            EXPECT_EQ(w->dtsMain()->value(QStringLiteral("OrderNo")).toString(), s.shown) << s.action;
        }

        // Still the window of the last step, showing ZA0002, which is why Cancel has to come back
        // to last.
        TfrmRootOrder *w = m_window;
        w->action(QStringLiteral("bAdd"))->trigger();
        ASSERT_EQ(w->mode(), WindowMode::New);
        w->action(QStringLiteral("bCancel"))->trigger();
        EXPECT_EQ(w->mode(), WindowMode::Browse);
        EXPECT_EQ(w->MTableIDValue(), last) << "cancel shows the stored bill again";
        EXPECT_EQ(w->dtsMain()->value(QStringLiteral("OrderNo")).toString(), last);

        // The query from an empty window: Esc picks nothing, Select the first listed bill.
        w = openByClass(QString::fromLatin1(cls));
        const QString picker = formNameOfClass(d->pickerClass);
        // Esc is tried first, while the window is still empty: a picked bill would hide whether
        // Esc left the number alone.
        ASSERT_TRUE(answerPicker(w->action(QStringLiteral("bQuery")), picker, false));
        EXPECT_TRUE(w->MTableIDValue().isEmpty());
        ASSERT_TRUE(answerPicker(w->action(QStringLiteral("bQuery")), picker, true));
        // Either bill is accepted, since the picker's row order is not what is tested here.
        EXPECT_TRUE(w->MTableIDValue() == first || w->MTableIDValue() == last) << w->MTableIDValue().toStdString();
        EXPECT_EQ(errorBoxes(), QStringList());

        if (d->stopFlag) {
            // Stops both bills at once, so the expected list is empty. The count starts at -1 to
            // keep "not read" apart from a real 0.
            conn().exec(QStringLiteral("UPDATE %1 SET StopFlag = 1").arg(d->masterTable));
            int listed = -1;
            ASSERT_TRUE(answerModal(w->action(QStringLiteral("bQuery")), picker, [&listed](QWidget *dialog) {
                listed = static_cast<TfrmRootSelectOrder *>(dialog)->dtsMain()->recordCount();
                QTest::keyClick(dialog, Qt::Key_Escape);
            }));
            EXPECT_EQ(listed, 0) << "a stopped bill is not offered";
        }
        // The rows are removed once the window is closed, leaving no ZA0001 or ZA0002 to clash
        // with the next class's inserts.
        delete m_window.data();
        conn().exec(QStringLiteral("DELETE FROM %1").arg(d->masterTable));
    }
}

} // namespace
