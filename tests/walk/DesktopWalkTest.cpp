/*
 * Runs the main window against a shared set of test books and checks what its desktops open and
 * show. An administrator's tiles and side bar are walked by WindowWalk, whose findings are
 * compared with a list of expected failures. Two further tests work the windows directly: one
 * clicks a line in each list of the simple desktop, the other signs on as an operator with two
 * granted windows and collects what that operator can see. The books stay open from test to test,
 * so each test removes the rows it added.
 */
#include "desktop/ui/TfrmGuidForm.h"
#include "desktop/ui/TfrmMainDock.h"
#include "reports/ui/TfrmRootReport.h"
#include "platform/dataset/DataSet.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "shared/Edition.h"
#include "tests/walk/WalkBooks.h"
#include "tests/walk/WindowWalk.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Gives each test a new main window on books that are opened once, by the first test, and closed
// after the last.
class DesktopWalkTest : public ::testing::Test
{
public:
    static void TearDownTestSuite() { WalkBooks::close(); }

protected:
    void SetUp() override
    {
        if (!WalkBooks::isOpen())
            WalkBooks::open();
        // The login comes before the main window is built, so that the menu and the desktop are
        // made for this user.
        WalkBooks::logIn();
        main = std::make_unique<TfrmMain>();
        main->refreshMenuAvailability();
        main->show();
        main->FormShow();
        // Lets the windows opened at start-up settle before a test looks for them.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, so that none of its forms is still open when rows are deleted
        // under it.
        main.reset();
        // The rows of the limited operator are removed here and not at the end of that test, so
        // they also go when an assertion ends it early. After the other tests there is nothing to
        // delete. The login that follows undoes the change of user in the shared session.
        WalkBooks::conn().exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = '090'"));
        WalkBooks::conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo = '090'"));
        WalkBooks::logIn();
    }

    // The desktop the main window opened when it showed.
    TfrmGuidForm *openDesk()
    {
        for (QWidget *w : main->mdiChildren())
            if (auto *d = qobject_cast<TfrmGuidForm *>(w))
                return d;
        return nullptr;
    }

    std::unique_ptr<TfrmMain> main;
};

// Shared by the three administrator tests. The default of share 0 out of 1 fires every item, since
// any count modulo 1 is 0. A null desktop ends the function before the walk.
void walkAdministratorDesk(TfrmMain &main, TfrmGuidForm *desk, WindowWalk::DesktopPart part, int least, int share = 0,
                           int shares = 1)
{
    ASSERT_NE(desk, nullptr);
    WindowWalk walk(main);
    const QStringList fired = walk.walkDesktop(*desk, part, share, shares);
    std::cout << "items fired from the desktop (" << fired.size() << "): " << fired.join(QLatin1Char(' ')).toStdString()
              << '\n';
    for (const QString &l : walk.modals())
        std::cout << "  modal: " << l.toStdString() << '\n';
    // Guards against a walk that finds no fault because it clicked next to nothing.
    EXPECT_GE(fired.size(), least);
    for (const WalkFinding &f : walk.findings()) {
        // An expected failure is printed with its cause and does not fail the test; any other
        // finding does.
        if (const ExpectedFailure *e = matchExpected(f))
            std::cout << "  known: " << f.text().toStdString() << " <- " << e->fault << '\n';
        else
            ADD_FAILURE() << f.text().toStdString();
    }
    judgeShownTexts(walk.texts());
}

// Every shown tile of an administrator's desktop opens its window without an
// error box (in two halves, run side by side).
TEST_F(DesktopWalkTest, EveryTileOfAnAdministratorFirstHalf)
{
    // The halves alternate item by item, the first taking indexes 0, 2, 4 and so on. Each must
    // reach 40 by itself, so the desktop needs at least 80 items on its tiles.
    walkAdministratorDesk(*main, openDesk(), WindowWalk::DesktopPart::Tiles, 40, 0, 2);
}

TEST_F(DesktopWalkTest, EveryTileOfAnAdministratorSecondHalf)
{
    walkAdministratorDesk(*main, openDesk(), WindowWalk::DesktopPart::Tiles, 40, 1, 2);
}

// So does every entry of the side bar (those a tile opens were walked above).
TEST_F(DesktopWalkTest, EverySideBarEntryOfAnAdministrator)
{
    // The minimum is low because items that a tile also opens are left out of this part.
    walkAdministratorDesk(*main, openDesk(), WindowWalk::DesktopPart::SideBar, 1);
}

// A click on the first line of every list of the simple desktop opens the
// window of that line; the waiting-bills line opens the bill summary on the
// bills of its kind (in the English edition too, whose summary names the
// kinds in English).
TEST_F(DesktopWalkTest, ALineOfEverySimpleDesktopListOpensItsWindow)
{
    // A notice and a memo of today, so that every list has a line.
    Connection &c = WalkBooks::conn();
    // Dated today at nine.
    c.exec(QStringLiteral("INSERT INTO FZAffiche (AfficheNo, AfficheMan, AfficheSubject, AfficheDate) "
                          "VALUES ('WALK1', 'walk', 'Stocktaking', :d)"),
           {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(9, 0))}});
    // The memo is entered under the user now logged in, taken from the session.
    c.exec(QStringLiteral("INSERT INTO FZMemory (FZMemoryNo, ExcutDate, MemoryDate, MemoryContent, ExcuteFlag, Operator, "
                          "OperatorNo) VALUES ('WALK1', :d, :d, 'Call the supplier', 0, :o, :n)"),
           {{QStringLiteral("d"), QDateTime(QDate::currentDate(), QTime(9, 0))},
            {QStringLiteral("o"), session().strUserName}, {QStringLiteral("n"), session().strUserNo}});
    // Deletes both rows in its destructor, so they also go when one of the assertions below leaves
    // the test early.
    struct Cleanup
    {
        ~Cleanup()
        {
            WalkBooks::conn().exec(QStringLiteral("DELETE FROM FZAffiche WHERE AfficheNo = 'WALK1'"));
            WalkBooks::conn().exec(QStringLiteral("DELETE FROM FZMemory WHERE FZMemoryNo = 'WALK1'"));
        }
    } cleanup;
    TfrmMainDock *dock = nullptr;
    for (QWidget *w : main->mdiChildren())
        if (auto *d = qobject_cast<TfrmMainDock *>(w))
            dock = d;
    ASSERT_NE(dock, nullptr);
    // The dock must be in front to receive the real mouse and key events that follow.
    main->bringToFront(dock);
    // The whole history of the books, typed into the period's begin date.
    auto *begin = dock->findChild<QDateEdit *>(QStringLiteral("dtBeginDate"));
    ASSERT_NE(begin, nullptr);
    // A click 8 pixels from the left puts the cursor in the first section of the date. The digits
    // then fill the sections in turn, 2000, 01 and 01, which works while the year is shown first;
    // Tab ends the entry.
    QTest::mouseClick(begin, Qt::LeftButton, {}, QPoint(8, begin->height() / 2));
    QTest::keyClicks(begin, QStringLiteral("20000101"));
    QTest::keyClick(begin, Qt::Key_Tab);
    // Checked before the query, because a date that was not taken would show up later only as an
    // empty list.
    ASSERT_EQ(begin->date(), QDate(2000, 1, 1));
    auto *query = dock->findChild<QPushButton *>(QStringLiteral("cxButton5"));
    ASSERT_NE(query, nullptr);
    QTest::mouseClick(query, Qt::LeftButton);
    QApplication::processEvents();

    // Pairs each list with the object name of the window its lines open. The notice list has null,
    // because there the window depends on the line itself.
    const struct
    {
        QTreeWidget *list;
        const char *opens;
    } lists[] = {{dock->noticeList(), nullptr}, {dock->memoList(), "frmFZMemory"}, {dock->billList(), "frmQryAllOrderMsg"}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list->objectName().toStdString());
        ASSERT_GT(l.list->topLevelItemCount(), 0);
        QTreeWidgetItem *first = l.list->topLevelItem(0);
        // The position of the click is worked out from the item's rectangle, which is only inside
        // the viewport once the item is scrolled into view.
        l.list->scrollToItem(first);
        QTest::mouseClick(l.list->viewport(), Qt::LeftButton, {}, l.list->visualItemRect(first).center());
        QApplication::processEvents();
        // The third column holds the line's key. For notices, a key that begins with "BH:" leads
        // to frmCardsInfo and any other to frmAfficheInfo.
        const QString key = first->text(2);
        const char *opens = l.opens ? l.opens
                            : key.startsWith(QLatin1String("BH:")) ? "frmCardsInfo" : "frmAfficheInfo";
        QWidget *opened = nullptr;
        for (QWidget *w : main->mdiChildren())
            if (w->objectName() == QLatin1String(opens))
                opened = w;
        ASSERT_NE(opened, nullptr) << opens;
        // Only a report window is asked for its records; for other windows the cast gives null and
        // being open is enough. An empty report would mean that the line's kind of bill was not
        // carried over to it.
        if (auto *report = qobject_cast<TfrmRootReport *>(opened)) {
            ASSERT_NE(report->dtsReport(), nullptr);
            EXPECT_GT(report->dtsReport()->recordCount(), 0) << first->text(0).toStdString();
        }
        // The window just opened is now in front, and the next list can only be clicked once the
        // dock is back.
        main->bringToFront(dock);
    }
}

// An operator with few rights sees only the tiles and entries of the windows
// granted to them.
TEST_F(DesktopWalkTest, OperatorWithFewRightsSeesOnlyTheirTiles)
{
    Connection &c = WalkBooks::conn();
    c.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                          "VALUES ('090', 'few', '小王', 0, 0)"));
    const QStringList granted{QStringLiteral("frmClientInfo"), QStringLiteral("frmSaleOrder")};
    // Adds the view right for one module per pass: the select pairs the right type named 'bView'
    // with the module of that number.
    for (const QString &m : granted)
        c.exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) SELECT '090', s.RightTypeNo, "
                              "m.ModuleId FROM XTSysRight s, XTModule m WHERE s.AsRightName = 'bView' AND m.ModuleNo = :m"),
               {{QStringLiteral("m"), m}});
    session().strUserNo = QStringLiteral("090");
    session().strUserCode = QStringLiteral("few");
    session().strUserName = QStringLiteral("小王");
    // The session was changed first, and a new desktop is asked for, because the one opened in
    // SetUp was built for the administrator.
    auto *desk = qobject_cast<TfrmGuidForm *>(main->openWindow(QStringLiteral("TfrmGuidForm"), OpenMode::MdiNew));
    ASSERT_NE(desk, nullptr);

    QStringList windows;
    // Opens the detail pages to see their tiles, but does not click tiles that fire an item: it
    // only notes the window each visible one would open.
    std::function<void(TileControl *)> page = [&](TileControl *p) {
        for (QToolButton *b : p->tiles()) {
            const desk::TileState *s = p->tileState(b->objectName());
            if (b->isHidden() || !s)
                continue;
            if (s->def.isDetail()) {
                p->clickTile(b->objectName());
                if (TileControl *sub = p->detailControl(b->objectName()))
                    page(sub);
                p->showTiles();
                continue;
            }
            const MainMenuItem *item = findMainMenuItem(b->objectName());
            if (item && item->opensWindow())
                windows << formNameOfClass(item->className());
        }
    };
    page(desk->rootPage());
    for (int g = 0; g < desk->groupCount(); ++g) {
        desk->clickGroup(g);
        QList<QTreeWidgetItem *> stack;
        for (int i = 0; i < desk->groupTree(g)->topLevelItemCount(); ++i)
            stack << desk->groupTree(g)->topLevelItem(i);
        // Walks the tree with a list used as a stack instead of recursion. The order doesn't
        // matter, since only the set of names is compared. Entries with children are passed over
        // as headings.
        while (!stack.isEmpty()) {
            QTreeWidgetItem *it = stack.takeLast();
            for (int i = 0; i < it->childCount(); ++i)
                stack << it->child(i);
            const MainMenuItem *item = findMainMenuItem(it->data(0, Qt::UserRole).toString());
            if (it->childCount() == 0 && item && item->opensWindow())
                windows << formNameOfClass(item->className());
        }
    }
    // A window can be offered both by a tile and by the side bar.
    windows.removeDuplicates();
    EXPECT_TRUE(windows.contains(QStringLiteral("frmClientInfo")));
    EXPECT_TRUE(windows.contains(QStringLiteral("frmSaleOrder")));
    // The two checks above prove that the granted windows are shown, this loop that nothing else
    // is, apart from windows that need no right.
    for (const QString &w : std::as_const(windows))
        EXPECT_TRUE(granted.contains(w) || isUnrestrictedWindow(w)) << w.toStdString();
}

} // namespace
