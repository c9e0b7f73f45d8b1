/*
 * Runs the retail till windows against a test database: the till bill viewer, the picker's
 * statements, the shift log and the day-end window. The fixture empties the till tables before a
 * test and deletes leftover windows after it, while the tests write the rows they need themselves.
 * They then press the windows' own buttons and actions and compare the datasets, the table counts
 * and the recorded message texts. Since those texts pile up in messages, a step that expects an
 * exact list has to start from a cleared one.
 */
#include "tests/bills/BillsFixture.h"
#include "tests/bills/BillWindowDriver.h"
#include "tests/bills/RetailDayEndFixture.h"

#include "bills/engine/PickerQuery.h"
#include "bills/retail/TillBills.h"
#include "bills/ui/BillPickers.h"
#include "bills/ui/DayEndWindows.h"
#include "bills/ui/TillSaleWindows.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Till bills are not part of SetUp: tests call tillBills() when they want them, because the
// day-end test first needs a run with no bills at all.
class TillSaleWindow : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        registerTillSaleWindows();
        registerDayEndWindows();
        // Detail rows go before their bills, and shifts and cashiers before the shops they name,
        // so no delete leaves a row pointing at a missing one. The exact counts below (two bills,
        // three shifts) rely on these tables starting empty.
        for (const char *t : {"QTSaleOrderDetail", "QTSaleOrder", "QTOnOverOrder", "QTCashier", "QTShop"})
            conn().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    void TearDown() override
    {
        // Deleting one window may delete another in the list. QPointer turns null when that
        // happens, and deleting null does nothing, so no window is deleted twice. This runs before
        // the base TearDown, while what the windows work on is still there.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmRoot *>(w))
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        BillsDb::TearDown();
    }
    // Writes one open and one totalled bill. B1 has two lines, a sale of 2 G1 and a return of 1
    // G2; B2 has a single line of G3.
    void tillBills()
    {
        RetailDayEndDb::writeTillBill(conn(), "B1", "2026-12-01T09:00:00", "K1", "E1",
                                      {{"G1", "2"}, {"G2", "-1", "3.5"}}, "0.5", "要发票");
        RetailDayEndDb::writeTillBill(conn(), "B2", "2026-12-02T09:00:00", "K1", {}, {{"G3", "1"}});
        // The flag is set straight in the table, so B2 counts as already totalled without a
        // day-end run. A later day-end therefore has just B1 left to post.
        conn().exec(QStringLiteral("UPDATE QTSaleOrder SET TotalFlag = 1 WHERE OrderNo = 'B2'"));
    }
    // Counts the lines that carry goods, since a detail dataset may also hold blank lines. A
    // dataset that is not open gives 0, because the loop condition tests isActive() before asking
    // for the row count.
    static int realLines(DataSet *d)
    {
        int n = 0;
        for (int r = 0; d->isActive() && r < d->recordCount(); ++r)
            n += d->valueAt(r, d->fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty() ? 0 : 1;
        return n;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const MessageRequest &m : messages)
            out << m.text;
        return out;
    }

};

TEST_F(TillSaleWindow, TheViewerShowsTillBillsAndOffersNothingThatChangesThem)
{
    tillBills();
    // With no bill number handed over in the session, the viewer opens empty instead of on some
    // stored bill.
    auto *empty = openBillWindow<TfrmQTSaleOrder>();
    EXPECT_TRUE(empty->MTableIDValue().isEmpty());
    EXPECT_TRUE(empty->dtsMain()->isEmpty());
    delete empty;

    // The number has to be in the session before the window is opened, as the window takes its
    // first bill from there.
    session().strDrillOrderNo = QStringLiteral("B1");
    auto *w = openBillWindow<TfrmQTSaleOrder>();
    EXPECT_EQ(w->MTableIDValue(), QStringLiteral("B1"));
    EXPECT_EQ(realLines(w->dtsDetail()), 2);
    EXPECT_FALSE(w->suiDBTotalFlag()->isChecked());
    EXPECT_FALSE(w->suiDBTotalFlag()->isEnabled());
    EXPECT_FALSE(w->pnlBottom()->isVisible());
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("Memo")).toString(), QStringLiteral("要发票"));

    // The actions that would change a bill are gone: no button, no menu
    // entry, no key, never enabled.
    auto *menu = w->findChild<QMenu *>(QStringLiteral("suiOrderMenu"));
    ASSERT_NE(menu, nullptr);
    for (const char *name : {"bAdd", "bEdit", "bDeleteLine", "bDeleteOrder", "bCancel", "bSave", "bCheck", "bUnCheck", "bRed"}) {
        QAction *a = w->action(QString::fromLatin1(name));
        EXPECT_FALSE(a->isEnabled()) << name;
        EXPECT_FALSE(menu->actions().contains(a)) << name;
        EXPECT_FALSE(w->actions().contains(a)) << name;
        // A tool button is tied to its action through defaultAction, so this also finds a button
        // whose action was disabled but left on the toolbar.
        for (QToolButton *b : w->suitbHead()->findChildren<QToolButton *>())
            EXPECT_NE(b->defaultAction(), a) << name;
    }
    // The shortcuts are pressed for real: a new bill would leave Browse mode, a deletion would
    // lower the count of 2, and a question or refusal would show up in messages.
    pressKey(w, Qt::Key_A, Qt::ControlModifier);
    pressKey(w, Qt::Key_Delete, Qt::ControlModifier);
    pressKey(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(w->mode(), WindowMode::Browse);
    EXPECT_TRUE(messages.isEmpty()) << texts().join("; ").toStdString();
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM QTSaleOrder").toInt(), 2);

    // "查询单" through the till bills' picker; picking nothing keeps the bill.
    // the real picker: the period widened, B2 chosen with "选择"; then Esc picks nothing
    QAction *query = w->action(QStringLiteral("bQuery"));
    bool located = false;
    // The form name is built from the class name exactly as registered, odd capitals included. The
    // cast in the handler relies on this name, as it does not check the dialog's type.
    ASSERT_TRUE(answerModal(query, formNameOfClass(QStringLiteral("TfrmSelectQTSaleORder")), [&located](QWidget *dialog) {
        auto *picker = static_cast<TfrmRootSelectOrder *>(dialog);
        dialog->findChild<QDateEdit *>(QStringLiteral("dbtBeginDate"))->setDate(QDate(2026, 11, 1));
        clickButton(dialog, "btQuery");
        // locate() also moves the picker's cursor to B2, which is the row btSelect then takes. The
        // result is kept in a flag and tested once the dialog has closed.
        located = picker->dtsMain()->locate(QStringLiteral("OrderNo"), QStringLiteral("B2"));
        clickButton(dialog, "btSelect");
    }));
    EXPECT_TRUE(located) << "the picker lists the posted till bill";
    EXPECT_EQ(w->MTableIDValue(), QStringLiteral("B2"));
    EXPECT_TRUE(w->suiDBTotalFlag()->isChecked());
    ASSERT_TRUE(answerPicker(query, formNameOfClass(QStringLiteral("TfrmSelectQTSaleORder")), false));
    EXPECT_EQ(w->MTableIDValue(), QStringLiteral("B2"));
    // B2 is the last bill, so going on stays on it rather than emptying the window or wrapping
    // round to B1.
    w->bNextOrderExecute();
    EXPECT_EQ(w->MTableIDValue(), QStringLiteral("B2"));
    w->bFirOrderExecute();
    EXPECT_EQ(w->MTableIDValue(), QStringLiteral("B1"));
}

TEST_F(TillSaleWindow, ThePickersStatementsListEveryTillBill)
{
    tillBills();
    PickerCondition none;
    // The period from 20 November to 5 December spans both bills, and the All status keeps the
    // open B1 beside the totalled B2.
    const PickerQuery list = pickerListQuery(GetModuleSQL(conn(), "SQLSelectQTSaleOrder"), none, PickerStatus::All,
                                             QDate(2026, 11, 20), QDate(2026, 12, 5), QString(), conn().dialect());
    QSqlQuery q = conn().exec(list.sql, list.params);
    QStringList bills;
    while (q.next())
        bills << q.value(0).toString();
    // Sorted here because the order of the list is not what this test fixes; the shift log test
    // below does compare its rows in order.
    bills.sort();
    EXPECT_EQ(bills, (QStringList{"B1", "B2"}));
    // Releases the first statement before another one runs on the same connection.
    q.finish();
    const PickerQuery lines = pickerLinesQuery(GetModuleSQL(conn(), "SQLSelectQTSaleOrderDetail"), "B1");
    QSqlQuery l = conn().exec(lines.sql, lines.params);
    int n = 0;
    while (l.next())
        ++n;
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(findBillPicker("TfrmSelectQTSaleORder")->withoutAudit);
}

TEST_F(TillSaleWindow, TheShiftLogFiltersByPeriodsShopAndCashier)
{
    Connection &c = conn();
    // The second shop's name holds both LIKE wildcards, so a filter that passes typed text on
    // unescaped gives wrong rows in the cases below.
    c.exec("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('P1', 'P1', '东门店', 'K1'), "
           "('P2', 'P2', '50%_店', 'K2')");
    c.exec("INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo) VALUES ('C1', '01', '张三', 'P1'), "
           "('C2', '02', '李四', 'P2')");
    struct Shift
    {
        const char *no, *shop, *cashier, *on, *over;
    };
    // S2 runs over midnight, from 23:00 on the 1st to 07:00 on the 2nd, so filtering by start and
    // by end gives different shifts.
    for (const Shift &s : {Shift{"S1", "P1", "C1", "2026-12-01T08:00:00", "2026-12-01T20:00:00"},
                           Shift{"S2", "P2", "C2", "2026-12-01T23:00:00", "2026-12-02T07:00:00"},
                           Shift{"S3", "P1", "C2", "2026-12-03T08:00:00", "2026-12-03T20:00:00"}})
        c.exec("INSERT INTO QTOnOverOrder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, OnBoxAmount, CashAmount, "
               "GetAmount, OverAmount) VALUES (:n, :s, :c, :on, :over, 100, 50, 20, 130)",
               {{"n", s.no}, {"s", s.shop}, {"c", s.cashier}, {"on", QDateTime::fromString(s.on, Qt::ISODate)},
                {"over", QDateTime::fromString(s.over, Qt::ISODate)}});
    const QDate d1(2026, 12, 1), d2(2026, 12, 2), d3(2026, 12, 3);
    struct Case
    {
        const char *name;
        ShiftLogFilter filter;
        QStringList expected;
    };
    // The filter's values are, in order, shift start from and to, shift end from and to, shop and
    // cashier. A start period of d1 to d1 must reach S2 at 23:00, so the last day counts whole.
    // Were the half-filled end period applied from d2, S1, which ended on the 1st, would drop out.
    // An unescaped "_店" would also match 东门店 and bring in S1 and S3.
    const QList<Case> cases{
        {"no condition", {}, {"S1", "S2", "S3"}},
        {"shift start on one whole day", {d1, d1, {}, {}, {}, {}}, {"S1", "S2"}},
        {"shift end period", {{}, {}, d2, d3, {}, {}}, {"S2", "S3"}},
        {"a shift-end period with one valid day is ignored", {d1, d1, d2, {}, {}, {}}, {"S1", "S2"}},
        {"shop anywhere in the name", {{}, {}, {}, {}, "门", {}}, {"S1", "S3"}},
        {"wildcards match only themselves", {{}, {}, {}, {}, "0%_", {}}, {"S2"}},
        {"a lone wildcard matches no other name", {{}, {}, {}, {}, "_店", {}}, {"S2"}},
        {"cashier and shift start together", {d1, d3, {}, {}, {}, "李"}, {"S2", "S3"}},
    };
    const QString named = GetModuleSQL(c, "SQLQTOnOverLog");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Declared inside the loop so that no value bound for one case is left over for the next.
        QVariantMap params;
        QSqlQuery q = c.exec(shiftLogSql(named, k.filter, c.dialect(), params), params);
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        EXPECT_EQ(rows, k.expected);
    }

    // The window: every shift at first, then what the filter panel asks.
    auto *w = new TfrmQTOnOverLog;
    w->show();
    EXPECT_EQ(w->dtsLog()->recordCount(), 3);
    EXPECT_EQ(w->dtsLog()->value(QStringLiteral("CashierName")).toString(), QStringLiteral("张三"));
    w->findChild<QLineEdit *>(QStringLiteral("suiEdtShop"))->setText(QStringLiteral("50%"));
    w->findChild<QPushButton *>(QStringLiteral("suiButton1"))->click();
    EXPECT_EQ(w->dtsLog()->recordCount(), 1);
    EXPECT_TRUE(messages.isEmpty()) << texts().join("; ").toStdString();
}

// The day-end window runs the day-end and the check, showing every box after
// the run's transaction.
class DaySaleProbe : public TfrmQTDaySale_Total
{
public:
    QStringList shortRows;
    // Stands in for the modal loop, which would wait for a person. The check list is shown, its
    // rows are noted as "code quantity" and it is closed again; other dialogs are not shown and
    // simply get 0.
    int execDialog(QDialog &dialog) override
    {
        if (auto *list = qobject_cast<TfrmQTSaleCheck *>(&dialog)) {
            list->show();
            DataSet *d = list->dtsQTSaleCheck();
            for (int r = 0; d->isActive() && r < d->recordCount(); ++r)
                shortRows << d->valueAt(r, d->fieldIndex(QStringLiteral("GoodsCode"))).toString() + QLatin1Char(' ')
                                 + Decimal::fromVariant(d->valueAt(r, d->fieldIndex(QStringLiteral("Quantity")))).toString();
            list->close();
        }
        return 0;
    }
};

TEST_F(TillSaleWindow, TheDayEndWindowChecksAndPosts)
{
    conn().exec("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('P1', 'P1', '东门店', 'K1')");
    conn().exec("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) VALUES ('E1', 'E1', '导购甲')");
    // Lives on the stack, so it is destroyed when the test body ends, before TearDown looks for
    // windows.
    DaySaleProbe w;
    w.show();
    // suiButton2 runs the check and suiButton1 posts. With no till bills yet, the check reports
    // that there is nothing to total and stops there.
    w.findChild<QPushButton *>(QStringLiteral("suiButton2"))->click();
    EXPECT_EQ(texts(), QStringList{"没有汇总的零售数据!"});
    messages.clear();

    tillBills();
    // One G1 is in stock and B1 sells two, so the check lists 1 - 2 = -1 for its code A001. The
    // returned G2 adds to stock and is not listed.
    conn().exec("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES ('G1', 'K1', 1)");
    w.findChild<QPushButton *>(QStringLiteral("suiButton2"))->click();
    EXPECT_EQ(texts(), (QStringList{"系统在检查库存时发生错误！某些商品可能产生负库存！", "数据检查完毕！"}));
    EXPECT_EQ(w.shortRows, QStringList{"A001 -1"});
    EXPECT_FALSE(w.pgbBackup()->isVisible());
    messages.clear();

    // Negative stock is forbidden in this account set: nothing is posted.
    w.findChild<QPushButton *>(QStringLiteral("suiButton1"))->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().text.startsWith(QStringLiteral("零售日结失败！失败原因:")));
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XSOrder").toInt(), 0);
    messages.clear();

    // The same bills and stock as in the refused run; allowing negative stock is the one change,
    // so it alone decides whether the day-end goes through.
    session().blnMinusStorage = true;
    w.findChild<QPushButton *>(QStringLiteral("suiButton1"))->click();
    EXPECT_EQ(texts(), QStringList{"零售日结完成！"});
    // The recorded flags are not cleared between the steps, so this covers the boxes of the check
    // and of the failed run as well as the final one.
    EXPECT_FALSE(boxInTransaction.contains(true));
    EXPECT_FALSE(w.pgbBackup()->isVisible());
    // B1 has joined B2 as totalled, yet there is a single sales order, so B2 was not posted a
    // second time.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM QTSaleOrder WHERE TotalFlag = 1").toInt(), 2);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XSOrder").toInt(), 1);
}

} // namespace
