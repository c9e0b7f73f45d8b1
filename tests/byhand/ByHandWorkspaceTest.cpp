// The back office's work area and its date boxes as a clerk uses them: the
// main window with its desktops, windows opened from the menu, closed with
// Esc, laid out with the window menu; dates and times typed key by key into
// the boxes of the real windows.

#include "bills/BillWindows.h"
#include "bills/ui/TfrmRootOrder.h"
#include "desktop/DesktopWindows.h"
#include "foundation/admin/AdminWindows.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/session/Startup.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/AppPaths.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DateBoxes.h"
#include "platform/ui/Messages.h"
#include "reports/ReportWindows.h"
#include "stock/StockWindows.h"
#include "tests/common/WindowDbFixture.h"
#include "tests/foundation/ModalScript.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The main window as the start leaves it: tabs, both desktops open, every
// window of the menu registered, on a new account set.
class ByHandWorkspaceDb : public WindowDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("byws")); }

protected:
    void SetUp() override
    {
        registerAccountWindows();
        registerAdminWindows();
        registerMasterDataWindows();
        registerBillWindows();
        registerStockWindows();
        registerReportWindows();
        registerDesktopWindows();
        beginTest(QStringLiteral("01"));
        m_oldHome = AppPaths::home();
        AppPaths::setHome(m_home.path());
        session().strConfigFile = m_home.filePath(QStringLiteral("ConfigServer.ini"));
        main = std::make_unique<TfrmMain>();
        main->refreshMenuAvailability();
        main->resize(1200, 800);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->FormShow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        main.reset();
        AppPaths::setHome(m_oldHome);
        WindowDb::TearDown();
    }

    QMdiArea *area() const { return main->mdiArea(); }
    QWidget *front() const
    {
        QMdiSubWindow *sub = area()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    bool isOpen(const char *formName) const
    {
        for (QWidget *w : main->mdiChildren())
            if (w->objectName() == QLatin1String(formName))
                return true;
        return false;
    }
    // The window in front fills the work area, as a tab does.
    void expectFrontFillsTheArea(const char *when) const
    {
        SCOPED_TRACE(when);
        QMdiSubWindow *sub = area()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(area()->viewMode(), QMdiArea::TabbedView);
        EXPECT_TRUE(sub->isMaximized()) << sub->widget()->objectName().toStdString();
        EXPECT_EQ(sub->size(), area()->viewport()->size());
    }
    // Esc pressed in a window, as a person does; the window is gone after.
    static void pressEscIn(QWidget *window)
    {
        QPointer<QWidget> w = window;
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!w || w->isHidden());
        QApplication::processEvents();
    }
    // The toolbar button of a window's action, clicked.
    static void clickToolButton(QWidget *window, const char *actionName)
    {
        QAction *a = window->findChild<QAction *>(QString::fromLatin1(actionName));
        ASSERT_NE(a, nullptr) << actionName;
        for (QToolButton *b : window->findChildren<QToolButton *>()) {
            if (b->defaultAction() == a && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        FAIL() << "no button for " << actionName;
    }

    std::unique_ptr<TfrmMain> main;

private:
    QTemporaryDir m_home;
    QString m_oldHome;
};

class ByHandWorkspace : public ByHandWorkspaceDb
{
};

class ByHandDates : public ByHandWorkspaceDb
{
};

} // namespace

// Two windows and the desktops open as tabs; closing the one in front with Esc
// leaves the others as tabs, the next in front filling the area. Cascading
// keeps the desktops open and lays the windows out free; closing one of them
// moves none of the others; "组合窗体" gives tabs again (closing the desktops,
// as it always did), and a window opened then fills the area.
TEST_F(ByHandWorkspace, WindowsKeepTheirModeWhenOneClosesAndCascadingKeepsTheDesktops)
{
    ASSERT_TRUE(main->tabbedMdi());
    ASSERT_TRUE(isOpen("frmGuidForm"));
    ASSERT_TRUE(isOpen("frmMainDock"));
    ASSERT_TRUE(main->fireMenuItem(QStringLiteral("NJBSupplier")));
    ASSERT_TRUE(main->fireMenuItem(QStringLiteral("NJBGoods")));
    QApplication::processEvents();
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(front()->objectName(), QStringLiteral("frmGoodsInfo"));
    expectFrontFillsTheArea("opened");

    pressEscIn(front());
    EXPECT_FALSE(isOpen("frmGoodsInfo"));
    expectFrontFillsTheArea("after Esc");
    EXPECT_EQ(front()->objectName(), QStringLiteral("frmSupplierInfo"));

    ASSERT_TRUE(main->fireMenuItem(QStringLiteral("C1"))); // 层叠窗口
    QApplication::processEvents();
    EXPECT_EQ(area()->viewMode(), QMdiArea::SubWindowView);
    EXPECT_TRUE(isOpen("frmGuidForm"));
    EXPECT_TRUE(isOpen("frmMainDock"));
    // Every free window is usable: two thirds of the area at least.
    QHash<QString, QRect> places;
    for (QMdiSubWindow *sub : area()->subWindowList()) {
        if (sub->isHidden())
            continue;
        EXPECT_GE(sub->width(), area()->viewport()->width() * 2 / 3) << sub->widget()->objectName().toStdString();
        EXPECT_GE(sub->height(), area()->viewport()->height() * 2 / 3) << sub->widget()->objectName().toStdString();
        places.insert(sub->widget()->objectName(), sub->geometry());
    }
    QMdiSubWindow *supplier = nullptr;
    for (QMdiSubWindow *sub : area()->subWindowList())
        if (sub->widget()->objectName() == QLatin1String("frmSupplierInfo"))
            supplier = sub;
    ASSERT_NE(supplier, nullptr);
    area()->setActiveSubWindow(supplier);
    pressEscIn(supplier->widget());
    for (QMdiSubWindow *sub : area()->subWindowList()) {
        if (sub->isHidden())
            continue;
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), places.value(sub->widget()->objectName())) << sub->widget()->objectName().toStdString();
    }
    EXPECT_EQ(area()->viewMode(), QMdiArea::SubWindowView);

    ASSERT_TRUE(main->fireMenuItem(QStringLiteral("N52"))); // 组合窗体
    QApplication::processEvents();
    EXPECT_TRUE(main->tabbedMdi());
    ASSERT_TRUE(main->fireMenuItem(QStringLiteral("NJBClient")));
    QApplication::processEvents();
    EXPECT_EQ(front()->objectName(), QStringLiteral("frmClientInfo"));
    expectFrontFillsTheArea("a new window after 组合窗体");
}

// An empty date box of a new manufacturing order takes a date typed in the
// program's format and one typed as eight digits; the bill's row holds them.
// The calendar of an empty box opens on today, in the edition's language.
TEST_F(ByHandDates, DatesTypedIntoTheEmptyBoxesOfANewManufacturingOrder)
{
    auto *bill = qobject_cast<TfrmRootOrder *>(main->openWindow(QStringLiteral("TfrmSCManuOrder"), OpenMode::MdiSingle));
    ASSERT_NE(bill, nullptr);
    clickToolButton(bill, "bAdd");
    QApplication::processEvents();
    auto *begin = bill->findChild<QDateEdit *>(QStringLiteral("suidbBeginDate"));
    auto *end = bill->findChild<QDateEdit *>(QStringLiteral("suidbEndDate"));
    ASSERT_NE(begin, nullptr);
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(dateBoxIsEmpty(begin));
    ASSERT_TRUE(dateBoxIsEmpty(end));

    // The calendar of the empty box, opened with its arrow.
    QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(end->width() - 6, end->height() / 2));
    QCalendarWidget *calendar = end->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    QTRY_VERIFY(calendar->isVisible());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(calendar->yearShown(), today.year());
    EXPECT_EQ(calendar->monthShown(), today.month());
    EXPECT_EQ(calendar->locale().language(), QLocale::Chinese);
    QTest::keyClick(calendar, Qt::Key_Escape);
    QTRY_VERIFY(!calendar->isVisible());
    EXPECT_TRUE(dateBoxIsEmpty(end));

    QTest::mouseClick(begin, Qt::LeftButton, {}, QPoint(8, begin->height() / 2));
    QTest::keyClicks(begin, QStringLiteral("2026-12-18"));
    QTest::keyClick(begin, Qt::Key_Tab);
    EXPECT_EQ(begin->date(), QDate(2026, 12, 18));
    QTest::mouseClick(end, Qt::LeftButton, {}, QPoint(8, end->height() / 2));
    QTest::keyClicks(end, QStringLiteral("20261230"));
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(end->date(), QDate(2026, 12, 30));
    EXPECT_EQ(bill->dtsMain()->value(QStringLiteral("BeginDate")).toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(bill->dtsMain()->value(QStringLiteral("EndDate")).toDate(), QDate(2026, 12, 30));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
}

// A visit record of the client-relations window: "10:30" typed into the
// visit time is stored as that time of day.
TEST_F(ByHandDates, VisitTimeTakesHoursAndMinutes)
{
    conn().exec(QStringLiteral("DELETE FROM KHInterview"));
    conn().exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) "
                               "VALUES ('C1', 'K001', '东方商场', '')"));
    QWidget *manage = main->openWindow(QStringLiteral("TfrmClientManage"), OpenMode::MdiSingle);
    ASSERT_NE(manage, nullptr);
    QApplication::processEvents();
    auto *tabs = manage->findChild<QTabWidget *>(QStringLiteral("pcRecords"));
    ASSERT_NE(tabs, nullptr);
    int visits = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char(' ')) == QStringLiteral("回访记录"))
            visits = i;
    ASSERT_GE(visits, 0);
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(visits).center());
    ASSERT_EQ(tabs->currentIndex(), visits);
    auto *grid = tabs->currentWidget()->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);

    ModalScript script;
    script.then(QStringLiteral("frmKHInterview"), [](QWidget *editor) {
        auto *time = editor->findChild<QTimeEdit *>(QStringLiteral("dtpInterViewTime"));
        ASSERT_NE(time, nullptr);
        QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(8, time->height() / 2));
        QTest::keyClicks(time, QStringLiteral("10:30"));
        QTest::keyClick(time, Qt::Key_Tab);
        EXPECT_EQ(time->time(), QTime(10, 30));
        auto *content = editor->findChild<QPlainTextEdit *>(QStringLiteral("mmoInterviewContent"));
        ASSERT_NE(content, nullptr);
        QTest::mouseClick(content->viewport(), Qt::LeftButton);
        QTest::keyClicks(content->viewport(), QStringLiteral("called back"));
        auto *who = editor->findChild<QComboBox *>(QStringLiteral("cmbUserNo"));
        ASSERT_NE(who, nullptr);
        if (who->currentText().isEmpty()) {
            QTest::mouseClick(who, Qt::LeftButton);
            QTest::keyClick(who, Qt::Key_Down);
            QTest::keyClick(who, Qt::Key_Return);
        }
        auto *save = editor->findChild<QAbstractButton *>(QStringLiteral("suibtSave"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        if (editor->isVisible())
            QTest::keyClick(editor, Qt::Key_Escape);
    });
    // The record page's menu, opened on its grid as a right click does.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(20, 20), grid->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(grid->viewport(), &menuEvent);
    QMenu *popup = manage->findChild<QMenu *>(QStringLiteral("suipopRecord"));
    ASSERT_NE(popup, nullptr);
    QTRY_VERIFY(popup->isVisible());
    QAction *add = popup->findChild<QAction *>(QStringLiteral("NAdd"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(add).center());
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 30000);
    EXPECT_FALSE(script.gaveUp());
    for (const QString &m : messageTexts())
        EXPECT_FALSE(m.contains(QStringLiteral("InterViewTime"))) << m.toStdString();
    const QDateTime stored = conn().scalar(QStringLiteral("SELECT InterViewTime FROM KHInterview")).toDateTime();
    EXPECT_EQ(stored.time(), QTime(10, 30)) << messageTexts().join('|').toStdString();
}

// A value a box's field cannot hold is refused under the caption beside the
// box, not under the stored field's name.
TEST_F(ByHandDates, RefusalNamesTheCaptionOfTheBox)
{
    DataSet rows;
    rows.addField(QStringLiteral("VisitCount"), DataFieldType::Integer);
    rows.createDataSet();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *label = new QLabel(QStringLiteral("回访次数："), &form);
    auto *box = new QLineEdit(&form);
    label->setBuddy(box);
    layout->addWidget(label);
    layout->addWidget(box);
    DataBinder binder(&rows);
    binder.bind(box, QStringLiteral("VisitCount"));
    form.show();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("x"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("回访次数"))) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains(QStringLiteral("VisitCount"))) << messages.last().text.toStdString();
}

// A box is as wide as its title as the title bar shows it, with the
// program's name the platform adds: nothing of "提示！ — <program>" is cut.
TEST(ByHandMessageTitles, BoxesFitTheirTitleWithTheProgramName)
{
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velko商务管理POS系统"));
    MessageRequest r;
    r.title = QStringLiteral("提示！");
    r.text = QStringLiteral("好");
    const std::unique_ptr<QMessageBox> box = makeMessageBox(r);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    QFont bold = box->font();
    bold.setBold(true);
    const QString shown = QStringLiteral("提示！ \u2014 Velko商务管理POS系统");
    EXPECT_EQ(shownWindowTitle(r.title), shown);
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(shown));
    box->close();
    QGuiApplication::setApplicationDisplayName(before);
}
