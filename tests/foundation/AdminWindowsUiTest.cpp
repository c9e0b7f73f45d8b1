/*
 * Drives the log, password, named SQL and rights windows against a real test database, then checks
 * both what the window shows and what the tables hold. Tests find widgets by object name, act on
 * them as an operator would, and run SQL through the fixture's connection to see the stored
 * result. Message boxes take their replies from `answers`, and their texts are read back through
 * `messages`, which the tests clear when earlier texts would get in the way. Because widgets are
 * looked up by name, renaming one in a window breaks these tests at run time, not at build time.
 */
#include "database/Seed.h"
#include "foundation/admin/AdminWindows.h"
#include "foundation/admin/OperatorAdmin.h"
#include "foundation/admin/ui/TfrmChangePasswoed.h"
#include "foundation/admin/ui/TfrmSQLMade.h"
#include "foundation/admin/ui/TfrmUserRightEdit.h"
#include "foundation/admin/ui/TfrmSystemLog.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/rights/Rights.h"
#include "platform/security/PasswordHash.h"
#include "platform/grid/DataGrid.h"
#include "tests/foundation/ReportFixture.h"
#include "tests/foundation/RootFormsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>

using namespace tolvex;

namespace {

// Adds log rows to the inherited database fixture. The connection, logins, seeds and recorded
// messages used by the tests come from the base class.
class AdminWindowsUi : public test::RootFormsDb
{
protected:
    // The time must be ISO text, since anything else parses to an invalid QDateTime. The computer
    // name is read as Latin-1 and so stays ASCII, while the action text is UTF-8 and may be
    // Chinese. The operator is the same for every row, so tests can tell rows apart only by time,
    // computer and text.
    void addLogLine(const char *when, const char *computer, const char *text)
    {
        conn().exec(QStringLiteral("INSERT INTO XTUserLog (ActionDate, Computer, UserNo, ActionContent) "
                                   "VALUES (:d, :c, '张三', :a)"),
                    {{"d", QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)},
                     {"c", QString::fromLatin1(computer)}, {"a", QString::fromUtf8(text)}});
    }
};

// Three rows differ in day or computer, so one filter can isolate a single row, and the clear can
// be shown to leave the other two alone.
TEST_F(AdminWindowsUi, LogWindowQueriesAndClearsOnlyWhatItListsAfterAsking)
{
    // Registration has to come before the create call below, which finds the window by its class
    // name.
    registerAdminWindows();
    loadWindowSeeds("admin");
    addLogLine("2026-03-09T10:00:00", "PC-A", "昨天");
    addLogLine("2026-03-10T10:00:00", "PC-A", "今天A");
    addLogLine("2026-03-10T11:00:00", "PC-B", "今天B");
    std::unique_ptr<QWidget> owned(WindowRegistry::instance().create(QStringLiteral("TfrmSystemLog"), nullptr));
    auto *w = qobject_cast<TfrmSystemLog *>(owned.get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->init());
    EXPECT_EQ(w->rowCount(), 3);   // the entry line is written after the listing

    // Begin and end on the same date must cover that whole day, as the 10:00 row is expected back.
    // The day removes yesterday's row and the computer removes PC-B, which takes the list from 3
    // rows to 1. The lower-case "pc-a" has to match the stored "PC-A".
    w->findChild<QDateEdit *>("dtBeginDate")->setDate(QDate(2026, 3, 10));
    w->findChild<QDateEdit *>("dtEndDate")->setDate(QDate(2026, 3, 10));
    w->findChild<QLineEdit *>("suiEdtComputer")->setText("pc-a");
    w->findChild<QPushButton *>("btnQuery")->click();
    EXPECT_EQ(w->rowCount(), 1);

    // Declining must leave the list as it was. The same button is then pressed again with the
    // opposite reply.
    answers = {MessageResult::No};
    w->findChild<QPushButton *>("btnClear")->click();
    EXPECT_EQ(w->rowCount(), 1);
    answers = {MessageResult::Yes};
    w->findChild<QPushButton *>("btnClear")->click();
    EXPECT_EQ(w->rowCount(), 0);
    // Of the two rows of that day the PC-B one survives, because the filter did not list it;
    // yesterday's row survives for the same reason. Clearing leaves a log line of its own, which
    // is how the deletion stays traceable.
    EXPECT_EQ(logLines().filter("今天").size(), 1);
    EXPECT_EQ(logLines().filter("昨天").size(), 1);
    EXPECT_EQ(logLines().filter("清除日志").size(), 1);
}

// The window is built directly here and not through the registry. The rows are stored in neither
// time nor computer order when read backwards or by name, so each expected sequence below can come
// from one ordering only.
TEST_F(AdminWindowsUi, LogWindowListsSortsAndPrintsThroughWhatTheAccountSetShips)
{
    loadWindowSeeds("admin");
    addLogLine("2026-03-09T10:00:00", "PC-B", "step-one");
    addLogLine("2026-03-10T09:00:00", "PC-A", "step-two");
    addLogLine("2026-03-10T11:00:00", "PC-B", "step-three");
    TfrmSystemLog w;
    ASSERT_TRUE(w.init());
    ASSERT_EQ(w.rowCount(), 3);
    // The columns are the metadata's, captions and order.
    QStringList captions;
    // Hidden columns are skipped, so the comparison covers what an operator sees, and in the same
    // order.
    for (const GridColumn &c : w.gdSystemLog()->columns())
        if (c.visible)
            captions << c.caption;
    EXPECT_EQ(captions, QStringList({"发生时间", "计算机名", "用户登陆名", "操作过程描述"}));
    // Newest first as listed; then sorted by computer, and within it by time.
    const auto shown = [&] {
        // Reads the action texts from top to bottom as displayed, so the result reflects the
        // grid's current sort and not the order of the query.
        QStringList out;
        for (int r = 0; r < w.gdSystemLog()->rowCount(); ++r)
            out << w.gdSystemLog()->displayText(r, QStringLiteral("ActionContent"));
        return out;
    };
    EXPECT_EQ(shown(), QStringList({"step-three", "step-two", "step-one"}));
    // The second call passes true to add the date as a further key below the computer. PC-A gives
    // step-two, then PC-B gives step-one (9 March) before step-three (10 March). Had the date
    // replaced the computer, step-one would come first.
    w.gdSystemLog()->markSortColumn(QStringLiteral("Computer"), false);
    w.gdSystemLog()->markSortColumn(QStringLiteral("ActionDate"), true);
    EXPECT_EQ(shown(), QStringList({"step-two", "step-one", "step-three"}));

    // The print menu offers the shipped read-only template, which prints
    // what the grid shows.
    QStringList items;
    // Separators carry no template, so they are left out before the first entry is compared.
    for (QAction *a : w.suiPrintMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), QStringLiteral("系统日志"));
    // One row for this module shows that filling the menu has not stored the template a second
    // time.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTReport WHERE ModuleNo = 'frmSystemLog'")).toInt(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("log.pdf"));
    {
        // The printer lives in its own block so that it is gone before the PDF is read back.
        // Preview is switched off so that the menu click leads to a print job, which is then
        // counted.
        test::PdfPrinter printer(pdf);
        session().blnPrintPrivew = false;
        // Takes the first action of the menu, separators included, so the template has to stay at
        // the very top for this to print it.
        w.PrintMenuClick(w.suiPrintMenu()->actions().first());
        EXPECT_EQ(printer.jobs, 1);
    }
    // Pages are joined into one text so that positions can be compared even if the rows were to
    // fall on different pages.
    const QString printed = test::pdfPageTexts(pdf).join(QLatin1Char('\n'));
    for (const char *line : {"step-two", "step-one", "step-three", "PC-A"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << " in: " << printed.left(300).toStdString();
    // The printout has to follow the sort marked in the grid. In the query's newest-first order
    // step-three would lead.
    EXPECT_LT(printed.indexOf(QStringLiteral("step-two")), printed.indexOf(QStringLiteral("step-one")));
    EXPECT_LT(printed.indexOf(QStringLiteral("step-one")), printed.indexOf(QStringLiteral("step-three")));

    // Nothing listed: nothing to print.
    w.findChild<QDateEdit *>("dtBeginDate")->setDate(QDate(2020, 1, 1));
    // Both dates lie years before the rows added above, so the query succeeds with an empty list.
    // That is a different case from a query that fails.
    w.findChild<QDateEdit *>("dtEndDate")->setDate(QDate(2020, 1, 1));
    ASSERT_TRUE(w.runQuery());
    EXPECT_EQ(w.rowCount(), 0);
    // Cleared so that the comparison sees only what the print check itself says.
    messages.clear();
    EXPECT_FALSE(w.CanPrint());
    EXPECT_EQ(messageTexts(), QStringList({"没有可打印的数据！"}));
}

// Messages are not cleared between the attempts, so the final list also proves that each attempt
// produced exactly one message, in this order.
TEST_F(AdminWindowsUi, PasswordDialogChangesTheOwnPassword)
{
    // Gives the administrator a known password, stored as a hash in the form the dialog checks
    // against.
    conn().exec(QStringLiteral("UPDATE JBUser SET Password = :p WHERE UserNo = '001'"),
                {{"p", PasswordHash::hash("old", 1000)}});
    TfrmChangePasswoed w;
    // Fills the three fields and confirms without showing the dialog, returning whether the change
    // was accepted.
    const auto fill = [&](const char *old, const char *fresh, const char *confirm) {
        w.findChild<QLineEdit *>("edtOldPassword")->setText(QString::fromLatin1(old));
        w.findChild<QLineEdit *>("edtNewPassword")->setText(QString::fromLatin1(fresh));
        w.findChild<QLineEdit *>("edtConfirmPassword")->setText(QString::fromLatin1(confirm));
        return w.confirm();
    };
    // The new password and its confirmation agree here, so the wrong old one is the sole reason
    // for refusal. The next attempt has the right old password and fails on the empty new one.
    // Only the third passes both checks.
    EXPECT_FALSE(fill("bad", "new", "new"));
    EXPECT_FALSE(fill("old", "", ""));
    EXPECT_TRUE(fill("old", "new", "new"));
    EXPECT_EQ(messageTexts(), QStringList({"旧密码输入有误！", "系统管理员的密码不能为空！", "修改成功！"}));
    // Checked through the login's own password routine, which shows that the stored hash really
    // belongs to the new password.
    EXPECT_TRUE(CheckUserPassword(conn(), "system", "new"));
}

// Runs one window through a whole life of edits: a good save, a save that fails halfway, a
// corrected save, a refused new key and a deletion. Later steps build on the rows left by earlier
// ones, so their order matters.
TEST_F(AdminWindowsUi, NamedSqlWindowEditsSavesAndDeletesKeys)
{
    // Both keys share one type, so they appear in the list together. The single column row carries
    // operator values (own caption, width 20, hidden) that differ from the standard ones (width
    // 80, visible), which makes it visible later whether a save replaced or kept them.
    conn().execBatch(QStringLiteral(
        "INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES "
        "('SQLB', '客户资料', '基本资料', 0, 'SELECT 2'), ('SQLC', '商品资料', '基本资料', 0, 'SELECT 3');"
        "INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, "
        "FixFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) VALUES "
        "('SQLB', 1, 'ClientCode', '编号', 80, 0, 1, 0, 1, '我的编号', 20, 0)"));
    registerAdminWindows();
    {
        // An operator without administration rights never gets the editor.
        loginOperator("frmSQLMade", {"bView"});
        // Even with the view right for this module the window refuses to open and loads no keys.
        // The administrator is logged in again afterwards for the rest of the test.
        TfrmSQLMade w;
        EXPECT_FALSE(w.init());
        EXPECT_EQ(w.keyCount(), 0);
        loginAdmin();
        messages.clear();
    }
    std::unique_ptr<QWidget> owned(WindowRegistry::instance().create(QStringLiteral("TfrmSQLMade"), nullptr));
    auto *w = qobject_cast<TfrmSQLMade *>(owned.get());
    ASSERT_NE(w, nullptr);
    // Counted before opening, so the check depends on the difference and not on what the log
    // already held.
    const qsizetype linesBefore = logLines().size();
    ASSERT_TRUE(w->init());
    // Opening is logged once, by the window's entry line.
    ASSERT_EQ(logLines().size(), linesBefore + 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUserLog WHERE UserNo = '系统管理员' "
                                           "AND ActionContent LIKE '%进入SQL语句编辑器%'")).toInt(), 1);
    EXPECT_EQ(w->keyCount(), 0);   // "单据" first: none
    // Index 1 is the type of the two inserted keys; changing the combo box reloads the list.
    w->findChild<QComboBox *>("cmbType")->setCurrentIndex(1);
    ASSERT_EQ(w->keyCount(), 2);

    // Edit the first key's text and a caption, add a column row in the spare row, save.
    auto *grid = w->findChild<QTableWidget *>("gdFields");
    ASSERT_EQ(grid->rowCount(), 2);   // the stored row and the spare one
    grid->item(0, 2)->setText("客户编号");
    // Typing into the spare row turns it into a real one and appends a new spare, so the grid
    // grows from 2 rows to 3. The trailing empty row must not be saved, as the query below finds
    // two rows.
    grid->item(1, 1)->setText("ClientName");
    grid->item(1, 2)->setText("客户名称");
    grid->item(1, 3)->setText("120");
    EXPECT_EQ(grid->rowCount(), 3);
    w->findChild<QPlainTextEdit *>("txtSql")->setPlainText("SELECT ClientCode, ClientName FROM JBClient");
    ASSERT_TRUE(w->save());
    QSqlQuery q = conn().exec(QStringLiteral("SELECT SerialNo, SqFieldName, CClientName, ClientWidth, ClientVisibleFlag "
                                             "FROM XTSqlField WHERE DataNo = 'SQLB' ORDER BY SerialNo"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                     q.value(3).toString(), q.value(4).toString());
    // Saving the shown key resets its operator values to the standard ones: the first row goes
    // from its own caption, width 20 and hidden to the new caption, 80 and visible. The added row
    // takes the next serial number, 2.
    EXPECT_EQ(rows, QStringList({"1 ClientCode 客户编号 80 1", "2 ClientName 客户名称 120 1"}));
    EXPECT_EQ(conn().scalar("SELECT DataSql FROM XTSqlData WHERE DataNo = 'SQLB'").toString(),
              QStringLiteral("SELECT ClientCode, ClientName FROM JBClient"));

    // Two keys changed, the second cannot be written (its DataNo is taken):
    // neither is saved.
    auto *dataNo = w->findChild<QLineEdit *>("edtDataNo");
    auto *name = w->findChild<QLineEdit *>("edtName");
    auto *keys = w->findChild<QListWidget *>("lstKeys");
    ASSERT_EQ(keys->count(), 2);
    // Moving to the second key must hold the first key's edit as pending. Otherwise the save would
    // have one change to write instead of two.
    keys->setCurrentRow(0);
    name->setText(QStringLiteral("客户资料二"));
    keys->setCurrentRow(1);
    dataNo->setText(QStringLiteral("SQLB"));
    messages.clear();
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(messageTexts().last().startsWith("保存数据失败！"));
    // The first key's new name was valid by itself, yet the old one is still stored, so both
    // changes share one transaction. The second key likewise keeps its old number.
    EXPECT_EQ(conn().scalar("SELECT Name FROM XTSqlData WHERE DataNo = 'SQLB'").toString(), QStringLiteral("客户资料"));
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTSqlData WHERE DataNo = 'SQLC'").toInt(), 1);
    // Put right, both go through; the key not shown keeps its columns' operator values.
    conn().exec(QStringLiteral("UPDATE XTSqlField SET CClientName = '我的编号', ClientWidth = 20 WHERE DataNo = 'SQLB'"));
    dataNo->setText(QStringLiteral("SQLC2"));
    ASSERT_TRUE(w->save());
    EXPECT_EQ(conn().scalar("SELECT Name FROM XTSqlData WHERE DataNo = 'SQLB'").toString(), QStringLiteral("客户资料二"));
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTSqlData WHERE DataNo = 'SQLC2'").toInt(), 1);
    EXPECT_EQ(conn().scalar("SELECT CClientName FROM XTSqlField WHERE DataNo = 'SQLB' AND SerialNo = 1").toString(),
              QStringLiteral("我的编号"));

    // A new key without its DataNo is refused with the reason; nothing is added.
    w->addKey();
    EXPECT_FALSE(w->save());
    EXPECT_TRUE(messageTexts().last().startsWith("保存数据失败！"));
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTSqlData").toInt(), 2);

    // Deleting asks first.
    w->findChild<QComboBox *>("cmbType")->setCurrentIndex(0);
    w->findChild<QComboBox *>("cmbType")->setCurrentIndex(1);
    answers = {MessageResult::No};
    w->deleteKey();
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTSqlData").toInt(), 2);
    answers = {MessageResult::Yes};
    w->deleteKey();
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTSqlData").toInt(), 1);
    // The column rows go with their key. Only the first key had any, so zero here also shows which
    // of the two was deleted.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTSqlField").toInt(), 0);
    EXPECT_EQ(w->keyCount(), 1);
}

// Tests the reading functions behind the rights editor without opening its window.
TEST_F(AdminWindowsUi, RightsEditorReadsGroupsModulesAndRightTypes)
{
    // The shipped groups: top groups under 0 with their branches, hidden ones left out.
    conn().exec(QStringLiteral("UPDATE XTModuleGroup SET VisableFlag = 1 WHERE GroupNo = 2"));
    // The flag works in reverse of what its name suggests: 1 hides a group and 0 shows it. The
    // tree is a snapshot, so setting the flag back below does not change it.
    const QList<ModuleGroupNode> tree = moduleGroupTree(conn());
    ASSERT_FALSE(tree.isEmpty());
    for (const ModuleGroupNode &n : tree) {
        EXPECT_NE(n.groupNo, 2);
        // A branch's code extends the code of its parent, and that prefix is what ties modules and
        // rights to a top group.
        for (const ModuleGroupNode &c : n.children)
            EXPECT_TRUE(c.autoCode.startsWith(n.autoCode)) << c.autoCode.toStdString();
    }
    conn().exec(QStringLiteral("UPDATE XTModuleGroup SET VisableFlag = 0 WHERE GroupNo = 2"));

    // A group's modules and the right types of its top group, the view right among them.
    const ModuleGroupNode &top = tree.first();
    // The list is read for an operator number that this test gives no rights, so modules must be
    // listed whether granted or not.
    const QList<GroupModule> modules = groupModules(conn(), top.autoCode, "002");
    EXPECT_FALSE(modules.isEmpty());
    QList<RightChoice> rights = groupRights(conn(), top.autoCode);
    ASSERT_FALSE(rights.isEmpty());
    // Exactly one is required because the editor ties the other rights to the view right.
    EXPECT_EQ(std::count_if(rights.begin(), rights.end(), [](const RightChoice &r) { return r.viewRight; }), 1);
    // A quote in a code never reaches the statement as SQL.
    EXPECT_TRUE(groupModules(conn(), "00'01", "002").isEmpty());
}

TEST_F(AdminWindowsUi, RightsEditorGrantsTheShownRightsToTheTickedModules)
{
    conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                               "VALUES ('002', 'op2', '张三', 0, 0)"));
    TfrmUserRightEdit w;
    w.setOperator("002", "op2", "张三");
    ASSERT_TRUE(w.init());
    auto *tree = w.findChild<QTreeWidget *>("tvGroups");
    // Takes the first branch below the first top group, since modules are listed once a group is
    // current.
    QTreeWidgetItem *group = tree->topLevelItem(0)->child(0);
    ASSERT_NE(group, nullptr);
    tree->setCurrentItem(group);
    auto *modules = w.findChild<QTableWidget *>("gdModules");
    auto *rights = w.findChild<QTableWidget *>("gdRights");
    // Two rows of each are the minimum for this test: a view right plus another one, and more than
    // one module to grant them to.
    ASSERT_GE(modules->rowCount(), 2);
    ASSERT_GE(rights->rowCount(), 2);
    // Splits the right rows into the view right and some other, looking up the flag by the
    // displayed name. With several others the last one wins, which is enough since any of them
    // will do.
    int view = -1, other = -1;
    for (int r = 0; r < rights->rowCount(); ++r) {
        const bool isView = conn().scalar("SELECT SysFlag FROM XTSysRight WHERE RightTypeName = :n",
                                          {{"n", rights->item(r, 1)->text()}}).toInt() == 1;
        (isView ? view : other) = r;
    }
    ASSERT_GE(view, 0);
    ASSERT_GE(other, 0);

    // State 1 shows rights and ignores clicks, while state 2 edits them. The click is tried in
    // both, first without and then with ticked modules.
    w.clickRight(other);   // view state: nothing
    EXPECT_EQ(w.state(), 1);
    w.toggleState();
    EXPECT_EQ(w.state(), 2);
    w.clickRight(other);   // no module ticked: the warning
    EXPECT_EQ(messageTexts().last(), QStringLiteral("请选择授权模块名"));
    w.tickAllModules(true);
    w.clickRight(other);
    // Granting another right ticks the view right as well, because a module that cannot be opened
    // has no use for further rights.
    EXPECT_EQ(rights->item(view, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(w.changed());
    ASSERT_TRUE(w.saveRights());
    // Two rights for each listed module, the clicked one and the view right that came with it:
    // five modules would give ten rows.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM XTOPRight WHERE UserNo = '002'").toInt(), 2 * modules->rowCount());
}

} // namespace
