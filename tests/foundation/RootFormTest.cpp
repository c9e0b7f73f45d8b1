/*
 * Takes the root window class through its life: rights are decided first, then the window's own
 * set-up runs, then the entry is logged, and closing releases the window. ProbeWindow overrides
 * the hooks to record calls and to replace printing and modal dialogs, so the tests run without a
 * user. The fixture keeps QPointers to the windows it makes, and settle() delivers the posted
 * closes and deletions before a test checks that a window is gone. Later tests open probes through
 * WindowRegistry and TfrmMain to cover refusal, failure and the menu.
 */
#include "foundation/rights/Rights.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "foundation/reports/ReportTemplates.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "foundation/forms/ui/TfrmRootDialog.h"
#include "foundation/forms/ui/TfrmRootMDI.h"
#include "tests/foundation/RootFormsFixture.h"
#include "tests/foundation/ModalScript.h"
#include "foundation/session/Startup.h"
#include "platform/grid/ui/TfrmSetColumns.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

using namespace tolvex;

namespace {

// Records the order of the set-up hooks and what the log held when the
// window's own set-up ran.
class ProbeWindow : public TfrmRootMDI
{
public:
    // The object name does real work: the rights check looks the window up as a module under it,
    // so tests choose a registered or unregistered name to get the case they want.
    explicit ProbeWindow(const QString &name, const QString &caption = QString())
    {
        setObjectName(name);
        setWindowTitle(caption.isEmpty() ? name : caption);
    }
    // Records the call before handing on to the base class, so the entry is there even when the
    // base refuses the window.
    void IniOperatorRight() override
    {
        calls << QStringLiteral("IniOperatorRight");
        if (sink)
            *sink << calls.last();
        TfrmRootMDI::IniOperatorRight();
    }
    void IniForm() override
    {
        calls << QStringLiteral("IniForm");
        if (sink)
            *sink << calls.last();
        // Counts the log rows at this moment, which shows whether the entry line is written before
        // or after the window's own set-up.
        logRowsAtIniForm = mainConnection().scalar(QStringLiteral("SELECT COUNT(*) FROM XTUserLog")).toInt();
        // Throws from here when a test asks for a failure, so the base set-up below is not
        // reached.
        if (failAtIniForm)
            failAtIniForm();
        TfrmRootMDI::IniForm();
    }
    // Gate for the print menu: while it returns false, triggering a template must not reach
    // printTemplate.
    bool CanPrint() override { return printable; }
    void printTemplate(int reportNo, bool preview) override { printed << qMakePair(reportNo, preview); }
    void openReportDesigner() override { ++designerOpened; }
    // Stands in for running a dialog modally. A test may drive the dialog through driveDialog;
    // without one it counts as cancelled, so no test hangs waiting for input.
    int execDialog(QDialog &dialog) override
    {
        if (driveDialog)
            return driveDialog(dialog);
        return QDialog::Rejected;
    }

    QStringList calls;
    QStringList *sink = nullptr; // outlives the window
    // Stays -1 if IniForm never ran, which tells that case apart from an empty log, 0.
    int logRowsAtIniForm = -1;
    bool printable = false;
    QList<QPair<int, bool>> printed;
    int designerOpened = 0;
    std::function<int(QDialog &)> driveDialog;
    std::function<void()> failAtIniForm;
};

class RootForm : public test::RootFormsDb
{
protected:
    // Windows release themselves on close; QPointer tells when they are gone.
    ProbeWindow *makeWindow(const QString &name, const QString &caption = QString())
    {
        // The window has no parent, so nothing else frees it if the test does not close it; the
        // list lets TearDown do that.
        auto *w = new ProbeWindow(name, caption);
        windows << w;
        return w;
    }
    void TearDown() override
    {
        // Windows that have released themselves left null pointers here, and deleting null does
        // nothing. Those still alive are freed before the base fixture is torn down.
        for (const QPointer<ProbeWindow> &w : std::as_const(windows))
            delete w.data();
        test::RootFormsDb::TearDown();
    }
    static void settle()
    {
        // processEvents delivers posted closes but does not reliably carry out deleteLater
        // requests outside a running event loop, so these are sent explicitly afterwards. A
        // deletion that posts further work needs another call.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QList<QPointer<ProbeWindow>> windows;
};

// Returns the granted actions in the order of rightsControlledActions(), so expected lists must
// use that order too. Along the way it checks that an action is enabled exactly when its tag is 1.
QStringList grantedActions(const TfrmRoot &w)
{
    QStringList out;
    for (const QString &name : rightsControlledActions()) {
        QAction *a = w.action(name);
        EXPECT_EQ(a->isEnabled(), TfrmRoot::actionTag(a) == 1) << name.toStdString();
        if (TfrmRoot::actionTag(a) == 1)
            out << name;
    }
    return out;
}

} // namespace

TEST_F(RootForm, ActionsComeInTheirOrderWithTheirCaptions)
{
    ProbeWindow *w = makeWindow(QStringLiteral("frmStoreInfo"));
    QStringList names;
    for (QAction *a : w->misAction())
        names << a->objectName();
    EXPECT_EQ(names.size(), 23);
    EXPECT_EQ(names.first(), QStringLiteral("bAdd"));
    EXPECT_EQ(names.indexOf(QStringLiteral("bDeleteOrder")), 3);
    EXPECT_EQ(names.last(), QStringLiteral("bUnCheck"));
    EXPECT_EQ(w->action(QStringLiteral("bFirOrder"))->text(), QStringLiteral("第一单"));
    EXPECT_EQ(w->action(QStringLiteral("bUnCheck"))->text(), QStringLiteral("反审核"));
    // Until a value is set, MDataSQL answers with the window's object name.
    EXPECT_EQ(w->MDataSQL(), QStringLiteral("frmStoreInfo"));
    w->setMDataSQL(QStringLiteral("SQLStore"));
    EXPECT_EQ(w->MDataSQL(), QStringLiteral("SQLStore"));
}

TEST_F(RootForm, ShowRunsRightsThenOwnSetUpThenLogsEntry)
{
    ProbeWindow *w = makeWindow(QStringLiteral("frmStoreInfo"), QStringLiteral("仓库"));
    w->show();
    EXPECT_EQ(w->calls, (QStringList{"IniOperatorRight", "IniForm"}));
    // No row existed while IniForm ran, so the entry is logged after it.
    EXPECT_EQ(w->logRowsAtIniForm, 0);
    // The module's caption from XTModule, with the leading blanks of the texts.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral(" 进入仓库资料 模块")});
    EXPECT_EQ(grantedActions(*w), rightsControlledActions());
    // A second show of the same opening does not run the sequence again.
    w->hide();
    w->show();
    EXPECT_EQ(w->calls.size(), 2);

    // Closing posts the deletion; only after settle() does the QPointer turn null.
    w->close();
    settle();
    EXPECT_TRUE(windows.first().isNull());
    // logLines() sorts by text, not by time. 进 (U+8FDB) sorts before 退 (U+9000), so the entry line
    // comes first here whatever order the rows are read in.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral(" 进入仓库资料 模块"), QStringLiteral(" 退出仓库资料 模块")}));
}

TEST_F(RootForm, RefusedWindowClosesBeforeItsOwnSetUp)
{
    struct Case {
        const char *what;
        const char *module;
        QStringList rights;
    };
    conn().exec(QStringLiteral("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTestList', '测试列表', 1)"));
    // In the last case the operator does hold bView, but on frmTestList, while the window opened
    // is one XTModule does not know. The refusal must come from the missing module.
    const Case cases[] = {
        {"rights without the view right", "frmTestList", {"bAdd", "bEdit"}},
        {"no rights at all", "frmTestList", {}},
        {"a window that is not a registered module", "frmTestUnregistered", {"bView"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Each round starts from the administrator alone, with an empty log and no messages, so
        // the exact counts below belong to this round.
        conn().exec(QStringLiteral("DELETE FROM XTOPRight"));
        conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        conn().exec(QStringLiteral("DELETE FROM XTUserLog"));
        messages.clear();
        loginOperator(QStringLiteral("frmTestList"), k.rights);

        ProbeWindow *w = makeWindow(QString::fromLatin1(k.module));
        QPointer<ProbeWindow> guard(w);
        // A refusal is reported by the return value, by OpNoViewRight and by one message. IniForm
        // is missing from the calls because the sequence stops after the rights step.
        EXPECT_FALSE(w->init());
        EXPECT_EQ(w->calls, QStringList{QStringLiteral("IniOperatorRight")});
        EXPECT_EQ(w->OpNoViewRight, 1);
        EXPECT_TRUE(grantedActions(*w).isEmpty());
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("对不起！您没有权限使用该功能，请与系统管理员联系!")});
        // Showing it neither shows it nor runs the set-up; the posted close ends it.
        w->show();
        EXPECT_FALSE(w->isVisible());
        settle();
        EXPECT_TRUE(guard.isNull());
        // The one line left after the window is gone is the entry: a refused window is logged as
        // opened but writes no exit line.
        const QStringList log = logLines();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log.first().startsWith(QStringLiteral(" 进入")));
    }
}

TEST_F(RootForm, OperatorRightsDecideTheEightActions)
{
    conn().exec(QStringLiteral("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTestList', '测试列表', 1)"));
    struct Case {
        const char *what;
        QStringList rights;
        QStringList actions;
    };
    // bDelete grants the action bDeleteOrder. bGoods is held in the last case but belongs to none
    // of the eight actions, so it does not appear in the result.
    const Case cases[] = {
        {"view only", {"bView"}, {}},
        {"view, add and delete", {"bView", "bAdd", "bDelete"}, {"bAdd", "bDeleteOrder"}},
        {"view and the bill rights", {"bView", "bCheck", "bRed", "bUnCheck", "bGoods"}, {"bCheck", "bRed", "bUnCheck"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The grants and the operator of the previous round have to go, or their rights would add
        // to those of this case.
        conn().exec(QStringLiteral("DELETE FROM XTOPRight"));
        conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        loginOperator(QStringLiteral("frmTestList"), k.rights);
        ProbeWindow *w = makeWindow(QStringLiteral("frmTestList"));
        EXPECT_TRUE(w->init());
        EXPECT_EQ(w->OpNoViewRight, 0);
        EXPECT_EQ(grantedActions(*w), k.actions);
        // Actions outside the eight keep their state.
        EXPECT_TRUE(w->action(QStringLiteral("bQuery"))->isEnabled());
        // Deleted directly instead of being closed. The fixture's QPointer turns null by itself,
        // so TearDown does not free it a second time.
        delete w;
    }
    // Administrators hold all eight even on a window that is no module.
    loginAdmin();
    ProbeWindow *admin = makeWindow(QStringLiteral("frmTestUnregistered"));
    EXPECT_TRUE(admin->init());
    EXPECT_EQ(grantedActions(*admin), rightsControlledActions());
}

TEST_F(RootForm, WindowsAroundTheLogInAreNeitherRestrictedNorLogged)
{
    // The operator is given no rights at all, so a window that still opens does so because of its
    // name.
    loginOperator(QStringLiteral("frmTestList"), {});
    for (const char *name : {"frmMain", "frmUseAccount", "frmGuidForm"}) {
        ProbeWindow *w = makeWindow(QString::fromLatin1(name));
        EXPECT_TRUE(w->init()) << name;
        EXPECT_EQ(w->calls, (QStringList{"IniOperatorRight", "IniForm"})) << name;
        w->close();
    }
    settle();
    // Checked after the windows are closed and gone, so it covers the exit lines as well as the
    // entries.
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // The log-in window is never restricted but is logged.
    ProbeWindow *login = makeWindow(QStringLiteral("frmOpertorLogin"), QStringLiteral("操作员登录"));
    // The same operator without rights still gets through, but this time an entry line is written,
    // carrying the caption given to the window.
    EXPECT_TRUE(login->init());
    EXPECT_EQ(logLines(), QStringList{QStringLiteral(" 进入操作员登录 模块")});
}

TEST_F(RootForm, PrintMenuListsTheModuleTemplatesThenTheDesigner)
{
    // The row of frmOther sits between the two templates of this module, so a menu built without
    // the module filter would show it.
    conn().exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault) VALUES "
                               "('frmStoreInfo', '仓库清单', 1), ('frmOther', '别的', 0), ('frmStoreInfo', '仓库卡片', 0)"));
    ProbeWindow *w = makeWindow(QStringLiteral("frmStoreInfo"));
    w->IniPrintMenu();
    QStringList items;
    // An action's object name starts with Pm for a template or De for the designer. Those two
    // letters are put in front of the caption, so kind, text and order are compared at once.
    for (QAction *a : w->suiPrintMenu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName().left(2) + QLatin1Char(':') + a->text());
    EXPECT_EQ(items, (QStringList{"Pm:仓库清单", "Pm:仓库卡片", "-", "De:报表设计器"}));

    const QList<QAction *> actions = w->suiPrintMenu()->actions();
    // What follows the Pm prefix is the template's number, the value printTemplate is expected to
    // receive.
    const int firstNo = actions.first()->objectName().mid(2).toInt();
    // Nothing happens while the window has nothing to print.
    actions.first()->trigger();
    EXPECT_TRUE(w->printed.isEmpty());
    w->printable = true;
    // The session flag is read when the item is triggered, not when the menu is built: the same
    // action previews first and prints directly after the flag is cleared.
    session().blnPrintPrivew = true;
    actions.first()->trigger();
    session().blnPrintPrivew = false;
    actions.first()->trigger();
    EXPECT_EQ(w->printed, (QList<QPair<int, bool>>{{firstNo, true}, {firstNo, false}}));

    // The designer, then the menu is built again from the table.
    conn().exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault) VALUES ('frmStoreInfo', '新模板', 0)"));
    // The menu is rebuilt after the designer returns, so the actions are fetched from it again
    // instead of using the earlier list.
    w->suiPrintMenu()->actions().last()->trigger();
    EXPECT_EQ(w->designerOpened, 1);
    // Three templates, the separator and the designer item; before the insert there were four
    // entries.
    EXPECT_EQ(w->suiPrintMenu()->actions().size(), 5);

    QVariantMap vars;
    // The report variable 操作员 carries the name of the logged-in user.
    w->SetReportVar(vars);
    EXPECT_EQ(vars.value(QStringLiteral("操作员")).toString(), QStringLiteral("系统管理员"));
}

TEST_F(RootForm, KeysMoveBetweenControlsAndEscCloses)
{
    ProbeWindow *w = makeWindow(QStringLiteral("frmStoreInfo"));
    QPointer<ProbeWindow> guard(w);
    // Widgets enter Qt's focus chain in the order they are created, so the expected path is e1,
    // memo, combo, list, e2. Creating them in another order changes the results below.
    auto *layout = new QVBoxLayout(w);
    auto *e1 = new QLineEdit(w);
    auto *memo = new QPlainTextEdit(w);
    auto *combo = new QComboBox(w);
    combo->addItems({"a", "b"});
    auto *list = new QListWidget(w);
    list->addItems({"x", "y"});
    auto *e2 = new QLineEdit(w);
    for (QWidget *c : {static_cast<QWidget *>(e1), static_cast<QWidget *>(memo), static_cast<QWidget *>(combo),
                       static_cast<QWidget *>(list), static_cast<QWidget *>(e2)})
        layout->addWidget(c);
    w->show();
    // The focus checks rely on QApplication::focusWidget(), which needs an active window, so the
    // test stops here if activation fails.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    e1->setFocus();
    QTest::keyClick(e1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // UpKey tells the direction of the last move: false after going forward, true after the Up key
    // further down.
    EXPECT_FALSE(w->UpKey);
    // Enter in a memo is a line break; Down there stays in the memo.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    // A closed list that is not bound to data is left by Down; a bound one
    // changes its value and keeps the focus.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list);
    // Down moved the focus to the list; the combo's own selection must not have changed with it.
    EXPECT_EQ(combo->currentIndex(), 0);
    // Binding the combo to a data set field is what switches its behaviour: the same Down key now
    // changes the index from 0 to 1 and keeps the focus.
    DataSet rows;
    rows.open(mainConnection(), QStringLiteral("SELECT 'a' AS StoreName"));
    DataBinder binder(&rows);
    binder.bind(combo, QStringLiteral("StoreName"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Unbinding returns the combo to its plain state. It is also done while the combo exists,
    // since the window is destroyed further down, before binder goes out of scope.
    binder.unbind(combo);
    list->setFocus();
    // A list box moves its selection inside and leaves past its ends.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), e2);
    QTest::keyClick(e2, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_TRUE(w->UpKey);
    // The selection is still on row 1, where Up would just move to row 0. Starting from row 0
    // makes Up leave the list.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), combo);

    // Escape is sent to a child control, not to the window, and must still close the window.
    QTest::keyClick(combo, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(RootForm, ClearControlsEmptiesTheInputs)
{
    ProbeWindow *w = makeWindow(QStringLiteral("frmStoreInfo"));
    auto *edit = new QLineEdit(QStringLiteral("text"), w);
    auto *memo = new QPlainTextEdit(QStringLiteral("memo"), w);
    auto *combo = new QComboBox(w);
    combo->addItems({"a", "b"});
    combo->setCurrentIndex(1);
    auto *editable = new QComboBox(w);
    editable->setEditable(true);
    editable->setEditText(QStringLiteral("typed"));
    w->ClearControls();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // A fixed list loses its selection but keeps its two items; the editable one has its typed
    // text removed.
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_TRUE(editable->currentText().isEmpty());
}

TEST_F(RootForm, QueryConditionKeepsTheRowsBetweenOpenings)
{
    // Two fields belong to this module and one to another; the third must not be offered in the
    // dialog.
    conn().exec(QStringLiteral(
        "INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag) VALUES "
        "('frmStoreInfo', 'StoreName', '仓库名称', 1, 1, 0), ('frmStoreInfo', 'StoreCode', '仓库编号', 1, 1, 0), "
        "('frmOther', 'X', '别的', 1, 1, 0)"));
    conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES "
                               "('01000001', 'A1', '总仓'), ('01000002', 'B1', '分仓'), ('01000003', 'C1', '门店')"));
    ProbeWindow *w = makeWindow(QStringLiteral("frmStoreInfo"));
    QStringList offered;
    // Plays the user's part in the filter dialog. The first condition leaves the operator as the
    // dialog presets it, which the explanation below shows to be 包含; the second sets operator and
    // joiner itself.
    w->driveDialog = [&](QDialog &d) {
        auto &f = static_cast<TfrmFilterCondition &>(d);
        for (const FilterField &field : f.fields())
            offered << field.CFieldName;
        f.selectField(0);
        f.edtValue->setText(QStringLiteral("仓"));
        EXPECT_TRUE(f.addCondition());
        f.selectField(1);
        f.cmbOperator->setCurrentText(QStringLiteral("等于"));
        f.suiComboBox1->setCurrentText(QStringLiteral("或者"));
        f.edtValue->setText(QStringLiteral("C1"));
        EXPECT_TRUE(f.addCondition());
        EXPECT_TRUE(f.confirm());
        return int(QDialog::Accepted);
    };
    QueryCondition c;
    ASSERT_TRUE(w->GetQueryCondition(c));
    EXPECT_EQ(offered, (QStringList{"仓库名称", "仓库编号"}));
    // The leading joiner is gone; the values are bound, not pasted.
    EXPECT_FALSE(c.sql.startsWith(QStringLiteral("and"), Qt::CaseInsensitive));
    // C1 must not appear in the SQL text, because it travels in c.params.
    EXPECT_FALSE(c.sql.contains(QStringLiteral("C1")));
    EXPECT_EQ(c.explain, QStringLiteral("【仓库名称 包含 仓】 或者【仓库编号 等于 C1】 "));
    // Runs the condition for real. 包含 仓 finds 总仓 (A1) and 分仓 (B1), and the alternative code C1
    // adds 门店, so three codes come back; joining with "and" would find none.
    QSqlQuery q = conn().exec(QStringLiteral("SELECT StoreCode FROM JBStore WHERE ") + c.sql
                                  + QStringLiteral(" ORDER BY StoreCode"),
                              c.params);
    QStringList codes;
    while (q.next())
        codes << q.value(0).toString();
    EXPECT_EQ(codes, (QStringList{"A1", "B1", "C1"}));

    // The next opening starts with the rows; Cancel returns no condition.
    int rowsSeen = -1;
    // Replaces the first script; this one just counts the rows it finds and cancels.
    w->driveDialog = [&](QDialog &d) {
        auto &f = static_cast<TfrmFilterCondition &>(d);
        rowsSeen = int(f.rows().size());
        f.cancelDialog();
        return int(QDialog::Rejected);
    };
    // Cancelling still returns true. The caller learns of it from the empty condition, which also
    // replaces the one left in c by the first opening.
    ASSERT_TRUE(w->GetQueryCondition(c));
    EXPECT_EQ(rowsSeen, 2);
    EXPECT_TRUE(c.isEmpty());
    // Cancel does not throw the stored rows away; they are there for the next opening.
    EXPECT_EQ(w->dtsQuery().size(), 2);
}

TEST_F(RootForm, MainWindowKeepsAnAllowedListAndDropsARefusedOne)
{
    QTemporaryDir dir;
    session().strConfigFile = dir.filePath(QStringLiteral("ConfigServer.ini"));
    {
        // The inner block closes the file and so writes it out before the main window is created.
        QFile f(session().strConfigFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MainForm]\nMainShowFlag=False\n");
    }
    conn().exec(QStringLiteral("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTestList', '测试列表', 1)"));
    QList<QPointer<ProbeWindow>> made;
    QStringList calls;
    // The factory holds references to made and calls, so it must be unregistered before this test
    // ends; otherwise the registry would keep a factory pointing at dead variables.
    WindowRegistry::instance().registerWindow(QStringLiteral("TfrmTestList"), [&](QWidget *owner) -> QWidget * {
        auto *w = new ProbeWindow(QStringLiteral("frmTestList"));
        // The window is destroyed before its calls are checked, so it also writes them to a list
        // owned by the test.
        w->sink = &calls;
        // setParent with a parent alone would reset the window flags; passing the current ones
        // keeps them.
        w->setParent(owner, w->windowFlags());
        made << w;
        return w;
    });
    {
        TfrmMain main;
        main.show();
        QWidget *w = main.openWindow(QStringLiteral("TfrmTestList"), OpenMode::MdiSingle);
        ASSERT_NE(w, nullptr);
        settle();
        EXPECT_EQ(calls, (QStringList{"IniOperatorRight", "IniForm"}));
        EXPECT_EQ(main.mdiChildren(), QList<QWidget *>{w});
        // The allowed window has to be gone first: this opening mode is the single one, and the
        // second half needs a newly made window that goes through the rights check again.
        w->close();
        settle();
        EXPECT_TRUE(main.mdiChildren().isEmpty());

        // bAdd without bView: a grant exists, but the view right is missing, so the window is
        // refused.
        loginOperator(QStringLiteral("frmTestList"), {"bAdd"});
        calls.clear();
        main.openWindow(QStringLiteral("TfrmTestList"), OpenMode::MdiSingle);
        // The posted close, then the frame's own release.
        for (int i = 0; i < 3; ++i)
            settle();
        // IniForm must not have run for the second window, and neither the window nor its frame
        // may remain in the main window.
        EXPECT_EQ(calls, QStringList{QStringLiteral("IniOperatorRight")});
        EXPECT_TRUE(made.last().isNull());
        EXPECT_TRUE(main.mdiChildren().isEmpty());
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("对不起！您没有权限使用该功能，请与系统管理员联系!")));
    }
    WindowRegistry::instance().unregisterWindow(QStringLiteral("TfrmTestList"));
}

// Each case throws either while the factory makes the window or later in IniForm. The outcome must
// be the same: no exception reaches the caller, one message carries the reason, and no window
// stays behind.
TEST_F(RootForm, AWindowThatFailsToOpenSaysWhyAndCloses)
{
    QTemporaryDir dir;
    session().strConfigFile = dir.filePath(QStringLiteral("ConfigServer.ini"));
    struct Case {
        const char *what;
        std::function<void()> fail;
        bool inConstructor;
        const char *reason;
    };
    const Case cases[] = {
        {"database error in the set-up", [] { throw DbError(QStringLiteral("no such table: JBNothing")); }, false,
         "no such table: JBNothing"},
        {"template error in the set-up",
         [] { throw ReportTemplateError(ReportTemplateError::EmptyName, QStringLiteral("名称不能为空！")); }, false,
         "名称不能为空！"},
        {"any other error in the set-up", [] { throw std::runtime_error("out of range"); }, false, "out of range"},
        {"error while the window is made", [] { throw std::runtime_error("cannot build"); }, true, "cannot build"},
    };
    TfrmMain main;
    main.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        QPointer<ProbeWindow> made;
        // Registered again in each round, because the factory refers to this round's made and c,
        // which end with the loop body.
        WindowRegistry::instance().registerWindow(QStringLiteral("TfrmTestFailing"), [&](QWidget *owner) -> QWidget * {
            if (c.inConstructor)
                c.fail();
            auto *w = new ProbeWindow(QStringLiteral("frmTestFailing"));
            w->failAtIniForm = c.fail;
            w->setParent(owner, w->windowFlags());
            made = w;
            return w;
        });
        // Nothing escapes to the caller (the event loop in the program).
        EXPECT_NO_THROW(main.openWindow(QStringLiteral("TfrmTestFailing"), OpenMode::MdiSingle));
        // Several passes, because the close, the window's release and the frame's release may each
        // be posted by the step before.
        for (int i = 0; i < 3; ++i)
            settle();
        // When the factory itself throws, made was never set, so this check has meaning for the
        // failures in IniForm; the check on mdiChildren covers both kinds.
        EXPECT_TRUE(made.isNull());
        EXPECT_TRUE(main.mdiChildren().isEmpty());
        // Exactly one message: a failure reported twice is as wrong as one passed over in silence.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QString::fromUtf8(c.reason))) << messages[0].text.toStdString();
    }
    WindowRegistry::instance().unregisterWindow(QStringLiteral("TfrmTestFailing"));
}

TEST_F(RootForm, ModuleColumnsItemOpensTheColumnEditorForAdministrators)
{
    QTemporaryDir dir;
    session().strConfigFile = dir.filePath(QStringLiteral("ConfigServer.ini"));
    // Gives the column editor an entry to list, since the fixture empties XTSqlData before each
    // test.
    conn().exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, Name, DataSql, DataType, ClientUseFlag) "
                               "VALUES ('SQLStore', '仓库资料', 'SELECT StoreNo FROM JBStore WHERE %s', '0', 1)"));
    registerAccountWindows();
    TfrmMain main;
    ASSERT_TRUE(main.isMenuItemEnabled(QStringLiteral("NXTSetColumns")));
    {
        int keys = -1;
        test::ModalScript script;
        // The step has to be in place before the menu item fires, because the editor is modal and
        // fireMenuItem returns only once it is closed. Rejecting it here ends that wait.
        script.then(QStringLiteral("frmSetColumns"), [&](QWidget *w) {
            keys = w->findChild<QTreeWidget *>(QStringLiteral("suiTreeModule"))->topLevelItemCount();
            static_cast<QDialog *>(w)->reject();
        });
        EXPECT_TRUE(main.fireMenuItem(QStringLiteral("NXTSetColumns")));
        // Confirms that the editor did appear. Without it keys would still be -1.
        EXPECT_TRUE(script.finished());
        EXPECT_GT(keys, 0);
    }
    // Other operators are told and get no editor.
    loginOperator(QStringLiteral("frmStoreInfo"), {QStringLiteral("bView")});
    messages.clear();
    // The item still fires for an ordinary operator, so the return value is true; the refusal
    // shows in the message alone.
    EXPECT_TRUE(main.fireMenuItem(QStringLiteral("NXTSetColumns")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("对不起，只有系统管理才有该权限！")});
}
