/*
 * Opens the simple desktop on prepared rows and follows clicks on its lines into the windows they
 * open. Rows have to be inserted before openDock, because the lists are filled when the dock is
 * shown. A test then passes a line to listClicked and finds the opened window among the main
 * window's MDI children by object name. Column 2 of a line carries the key that the opened list
 * must stand on. The tests that click also turn each collected message into a failure.
 */
#include "desktop/DesktopWindows.h"
#include "desktop/ui/TfrmMainDock.h"
#include "foundation/forms/ui/TfrmRootBaseInfo.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/dataset/DataSet.h"
#include "reports/ReportWindows.h"
#include "reports/ui/TfrmRootReport.h"
#include "tests/desktop/DesktopFixture.h"

#include <QChart>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QTreeWidget>

using namespace tolvex;
using namespace tolvex::test;

namespace {

class MainDockDb : public DesktopDb
{
public:
    // Windows are opened by name, so the registrations must come before the first openWindow. A
    // click on the dock leads to lists and reports beyond the desktop's own windows, hence all
    // three.
    static void SetUpTestSuite()
    {
        openAccountSet(QStringLiteral("maindock"));
        registerMasterDataWindows();
        registerReportWindows();
        registerDesktopWindows();
    }

protected:
    void SetUp() override
    {
        // XTOPRight is emptied too, so that rights granted to an operator in one test do not
        // decide what the dock shows in the next.
        for (const char *t : {"XTOPRight", "FZMemory", "FZAffiche", "QTCards", "XSOrder", "JHOrder", "CKXSCheck"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        beginDesk();
        today = QDate::currentDate();
    }

    // Builds a main window and opens the dock in it. The cast gives null if the window did not
    // open or has another class, so callers check the result before use.
    TfrmMainDock *openDock()
    {
        TfrmMain &main = makeMain();
        return qobject_cast<TfrmMainDock *>(main.openWindow(QStringLiteral("TfrmMainDock"), OpenMode::MdiSingle));
    }
    // Gives the first MDI child with that object name, or null. It reads m_main, so openDock has
    // to run first.
    QWidget *openChild(const QString &name)
    {
        for (QWidget *w : m_main->mdiChildren())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
    // Compares the whole caption in column 0 and gives the first match, or null if no line has it.
    QTreeWidgetItem *line(QTreeWidget *list, const QString &caption)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == caption)
                return list->topLevelItem(i);
        return nullptr;
    }

    // The dock is handed no date by the tests and works from the real day, so the rows are dated
    // relative to this one.
    QDate today;
};

} // namespace

// The desktop fills its lists at its show; a birthday line opens the card
// list on that card, handed over with its value bound.
TEST_F(MainDockDb, BirthdayLineOpensTheCardListOnThatCard)
{
    session().intAlarmBeforeDay = 3;
    // The doubled quote is SQL for a single one: the stored code is C'01. A code with an
    // apostrophe would break a condition that joined it into its text.
    conn().exec(QStringLiteral("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, BirhtDate) VALUES "
                               "('1', 'C''01', '李四', :a), ('2', 'C02', '王五', :a)"),
                {{QStringLiteral("a"), QDateTime(QDate(1990, today.month(), today.day() == 29 && today.month() == 2 ? 28 : today.day()), QTime(0, 0))}});
    TfrmMainDock *dock = openDock();
    ASSERT_NE(dock, nullptr);
    QTreeWidgetItem *li = line(dock->noticeList(), QStringLiteral("生日:李四"));
    ASSERT_NE(li, nullptr);
    EXPECT_EQ(li->text(2), QStringLiteral("BH:C'01"));
    dock->listClicked(dock->noticeList(), li);
    auto *cards = qobject_cast<TfrmRootBaseInfo *>(openChild(QStringLiteral("frmCardsInfo")));
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->dtsBaseData()->isActive());
    // Two cards exist, so a count of one shows that the list was opened with the condition.
    EXPECT_EQ(cards->dtsBaseData()->recordCount(), 1);
    EXPECT_EQ(cards->dtsBaseData()->value(QStringLiteral("CardsCode")).toString(), QStringLiteral("C'01"));
    // The condition and its values travel through the session. They must be gone once the list has
    // taken them, or a window opened later could be narrowed by them.
    EXPECT_TRUE(session().strDrillQuery.isEmpty());
    EXPECT_TRUE(session().drillParams.isEmpty());
    // A second click replaces the list with a new one on the other card.
    dock->listClicked(dock->noticeList(), line(dock->noticeList(), QStringLiteral("生日:王五")));
    // Runs deletions that were only scheduled with deleteLater, so a replaced list is no longer
    // counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int open = 0;
    for (QWidget *w : m_main->mdiChildren())
        open += w->objectName() == QLatin1String("frmCardsInfo") ? 1 : 0;
    EXPECT_EQ(open, 1);
    // Looked up again, since the earlier pointer belongs to the list that was replaced.
    cards = qobject_cast<TfrmRootBaseInfo *>(openChild(QStringLiteral("frmCardsInfo")));
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->dtsBaseData()->value(QStringLiteral("CardsCode")).toString(), QStringLiteral("C02"));
    for (const MessageRequest &m : messages)
        ADD_FAILURE() << m.text.toStdString();
}

// A waiting-bills line opens the bill summary on that kind's unaudited bills.
TEST_F(MainDockDb, WaitingBillsLineOpensTheBillSummary)
{
    // Dated yesterday, so the bills appear only if the dock's period reaches back before today.
    const QDateTime at(today.addDays(-1), QTime(10, 0));
    conn().exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, CheckFlag) VALUES ('X1', :d, 0), ('X2', :d, 0), "
                               "('X3', :d, 1)"),
                {{QStringLiteral("d"), at}});
    conn().exec(QStringLiteral("INSERT INTO JHOrder (OrderNo, OrderDate, CheckFlag) VALUES ('J1', :d, 0)"),
                {{QStringLiteral("d"), at}});
    TfrmMainDock *dock = openDock();
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(dock->billList()->topLevelItemCount(), 2);
    // The kind with more bills stands first: two open sales orders before one purchase order. X3
    // is audited and does not count.
    EXPECT_EQ(dock->billList()->topLevelItem(0)->text(0), QStringLiteral("销售订单"));
    EXPECT_EQ(dock->billList()->topLevelItem(0)->text(1), QStringLiteral("(2)张"));
    dock->listClicked(dock->billList(), dock->billList()->topLevelItem(0));
    auto *report = qobject_cast<TfrmRootReport *>(openChild(QStringLiteral("frmQryAllOrderMsg")));
    ASSERT_NE(report, nullptr);
    // Of the four bills the report keeps X1 and X2; the audited X3 and the purchase order J1 are
    // left out.
    EXPECT_EQ(report->dtsReport()->recordCount(), 2);
    EXPECT_EQ(report->panelEdit(QStringLiteral("OrderType"))->text(), QStringLiteral("销售订单"));
    for (const MessageRequest &m : messages)
        ADD_FAILURE() << m.text.toStdString();
}

// The two money parts follow the rights: an administrator sees both, an
// operator without the pseudo-modules neither.
TEST_F(MainDockDb, MoneyPartsFollowTheRights)
{
    conn().exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, OrderDate, CheckFlag, Amount) VALUES ('K1', :d, 0, 120)"),
                {{QStringLiteral("d"), QDateTime(today, QTime(9, 0))}});
    TfrmMainDock *dock = openDock();
    ASSERT_NE(dock, nullptr);
    // isHidden tells whether the group itself was hidden; isVisible would also be false while a
    // parent is not shown.
    EXPECT_FALSE(dock->curveGroup()->isHidden());
    EXPECT_EQ(dock->turnoverSeries()->count(), 1);
    EXPECT_EQ(dock->summaryList()->topLevelItemCount(), 5) << "the till menu is hidden";
    // The main window goes away together with its dock, so the next openDock builds both anew for
    // the operator who logs in.
    m_main.reset();

    loginOperator(QStringLiteral("frmMainDock"), {QStringLiteral("bView")});
    dock = openDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->curveGroup()->isHidden());
    EXPECT_EQ(dock->summaryList()->topLevelItemCount(), 0);
    m_main.reset();

    // Looks up the ids of the two pseudo-modules and grants them to operator 002. There is no new
    // login, so the rights must take effect when the dock is opened again.
    conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) SELECT '002', 1, ModuleId "
                               "FROM XTModule WHERE ModuleNo IN ('SeeMonthMoney', 'SeeShopMoney')"));
    dock = openDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->curveGroup()->isHidden());
    EXPECT_EQ(dock->summaryList()->topLevelItemCount(), 5);
}

// A notice line and a memo line open their lists on that row alone.
TEST_F(MainDockDb, NoticeAndMemoLinesOpenTheirListsOnThatRow)
{
    const QDateTime at(today, QTime(9, 0));
    // Both notices have the same author and therefore the same caption; only the key in column 2
    // tells their lines apart.
    conn().exec(QStringLiteral("INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheManNo, AfficheSubject, "
                               "AfficheContent) VALUES ('000001', :at, '系统管理员', '001', '盘点通知', '周五盘点'), "
                               "('000002', :at, '系统管理员', '001', '放假', '放假')"),
                {{QStringLiteral("at"), at}});
    conn().exec(QStringLiteral("INSERT INTO FZMemory (FZMemoryNo, OperatorNo, Operator, MemoryDate, ExcutDate, "
                               "MemoryContent, ExcuteFlag) VALUES ('000007', '001', '系统管理员', :at, :at, '对账', 0), "
                               "('000008', '001', '系统管理员', :at, :at, '补货', 0)"),
                {{QStringLiteral("at"), at}});
    TfrmMainDock *dock = openDock();
    ASSERT_NE(dock, nullptr);
    struct Case { QTreeWidget *list; const char *caption; const char *form; const char *keyField; const char *key; };
    const Case cases[] = {
        {dock->noticeList(), "系统管理员", "frmAfficheInfo", "AfficheNo", nullptr},
        {dock->memoList(), nullptr, "frmFZMemory", "FZMemoryNo", nullptr},
    };
    for (const Case &c : cases) {
        // The notice list can hold birthday lines as well, but SetUp emptied QTCards, so here it
        // holds notices.
        ASSERT_GE(c.list->topLevelItemCount(), 2) << c.form;
        // Taking the second line shows that the clicked row counts, not simply the first. Its key
        // is read from the line, so the test does not depend on the sort order.
        QTreeWidgetItem *item = c.list->topLevelItem(1);
        const QString key = item->text(2);
        dock->listClicked(c.list, item);
        auto *list = qobject_cast<TfrmRootBaseInfo *>(openChild(QString::fromLatin1(c.form)));
        ASSERT_NE(list, nullptr) << c.form;
        ASSERT_TRUE(list->dtsBaseData()->isActive()) << c.form;
        EXPECT_EQ(list->dtsBaseData()->recordCount(), 1) << c.form;
        EXPECT_EQ(list->dtsBaseData()->value(QString::fromLatin1(c.keyField)).toString(), key) << c.form;
    }
    for (const MessageRequest &m : messages)
        ADD_FAILURE() << m.text.toStdString();
}
