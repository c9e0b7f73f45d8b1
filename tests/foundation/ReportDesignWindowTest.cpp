/*
 * Tests the window that manages a module's report templates, from the list and its buttons to the
 * designer, the name and base dialogs, and export and import. Dialogs block the call that opens
 * them, so a test registers with whenModal what to do in a dialog before it triggers the action.
 * The results are then read back from the database and compared byte for byte with what the
 * designer saved. Three templates are added before each test, one of them a default that may not
 * be changed.
 */
#include "foundation/reports/ui/TfrmReportDesign.h"
#include "platform/report/ui/ReportDesigner.h"
#include "tests/foundation/ReportFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Fixture with three templates of one module. Their numbers are kept, because the tests address
// templates by number and not by their place in the list.
class ReportDesignWindow : public ReportDb
{
protected:
    void SetUp() override
    {
        ReportDb::SetUp();
        // The order of adding is the order the tests expect in the list: the default in row 0,
        // mine in row 1 and the other in row 2.
        shipped = addTemplate(module, QStringLiteral("采购订单"), true);
        mine = addTemplate(module, QStringLiteral("我的订单"));
        other = addTemplate(module, QStringLiteral("另一个"));
    }
    // Gives each row as name|mark, such as 采购订单|是 for the default, so one comparison covers both
    // columns and the order.
    QStringList listed(const TfrmReportDesign &w) const
    {
        QStringList out;
        for (int r = 0; r < w.templateModel()->rowCount(); ++r)
            out << w.templateModel()->index(r, 0).data().toString() + QLatin1Char('|')
                       + w.templateModel()->index(r, 1).data().toString();
        return out;
    }
    // Reads the stored template anew on each call, so a value taken before an action can be
    // compared with one taken after it.
    static QByteArray bytes(int no) { return loadReportTemplateBytes(conn(), no); }

    const QString module = QStringLiteral("frmBuyOrder");
    int shipped = 0, mine = 0, other = 0;
};

// While the designer is open: move the manager's selection to `moveTo`,
// change the template, save, and close. Returns the saved XML.
void designAndSave(TfrmReportDesign &manager, int moveTo, QByteArray *saved, int saves = 1)
{
    // Only registers the action. It runs when the designer opens, so the manager and the saved
    // buffer must still exist then, and the plain values are copied.
    whenModal<ReportDesigner>([&manager, moveTo, saved, saves](ReportDesigner *d) {
        manager.setCurrentReportNo(moveTo);
        // Each save overwrites the buffer, so after several saves it holds the last one.
        QObject::connect(d, &ReportDesigner::saved, d, [saved, d] { *saved = writeReportXml(d->reportTemplate()); });
        for (int i = 0; i < saves; ++i) {
            // Every save is preceded by a change. A different band is added the second time, so
            // the two saved templates differ and can be told apart.
            d->addBand(i == 0 ? BandType::ReportSummary : BandType::PageFooter);
            EXPECT_TRUE(d->save());
        }
        // The call that opened the designer returns only after this, so without it the test would
        // hang.
        d->close();
    });
}

} // namespace

TEST_F(ReportDesignWindow, ListsTheModulesTemplatesWithTheirDefaultMark)
{
    // A template of another module must not show up in the list.
    addTemplate(QStringLiteral("frmSaleOrder"), QStringLiteral("别的模块"));
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("报表设计"));
    EXPECT_EQ(w.templateModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("报表名称"));
    EXPECT_EQ(w.templateModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("是否系统默认"));
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("采购订单|是"), QStringLiteral("我的订单|否"), QStringLiteral("另一个|否")}));
    const QStringList buttons{"btnAdd", "btnEdit", "btnRename", "btnDelete", "btnExport", "btnImport", "btnQuit"};
    const QStringList captions{"新 增", "修 改", "改名", "删 除", "导 出", "导 入", "退 出"};
    for (int i = 0; i < buttons.size(); ++i) {
        ASSERT_TRUE(w.button(buttons[i])) << buttons[i].toStdString();
        EXPECT_EQ(w.button(buttons[i])->text(), captions[i]);
    }
}

TEST_F(ReportDesignWindow, DesignerSavesIntoTheTemplateBeingEditedWhereverTheListMoved)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    w.setCurrentReportNo(mine);
    // Taken before the designer runs, to prove later that the template selected meanwhile was not
    // overwritten.
    const QByteArray otherBefore = bytes(other);
    QByteArray saved;
    designAndSave(w, other, &saved);
    QTest::keyClick(w.templateList(), Qt::Key_Return); // change ("修 改")
    // Shows that the designer opened and saved. With an empty buffer the comparison below would
    // say little.
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(bytes(mine), saved);
    EXPECT_EQ(bytes(other), otherBefore);
    EXPECT_EQ(findReportTemplate(conn(), mine)->reportName, QStringLiteral("我的订单"));
    // The selection goes back to the edited template, although it was moved to another one while
    // the designer was open.
    EXPECT_EQ(w.currentReportNo(), mine);
}

TEST_F(ReportDesignWindow, NewTemplateFromADefaultBaseIsTheOperatorsOwnAndTakesTheSaves)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    // The base is kept for two comparisons: the new row must start equal to it, and the base
    // itself must stay unchanged after the save.
    const QByteArray base = bytes(shipped);
    QByteArray saved;
    int added = 0;
    whenModal<ReportDesigner>([&](ReportDesigner *d) {
        // The new row exists, as a copy of its base, while it is designed.
        const auto rows = listReportTemplates(conn(), module);
        ASSERT_EQ(rows.size(), 4);
        added = rows.last().reportNo;
        EXPECT_EQ(bytes(added), base);
        EXPECT_EQ(d->reportTemplate().title, QStringLiteral("采购订单"));
        // Selects the base in the list while the copy is being designed. A save that followed the
        // selection would change the default template.
        w.setCurrentReportNo(shipped);
        d->addBand(BandType::ReportSummary);
        ASSERT_TRUE(d->save());
        saved = writeReportXml(d->reportTemplate());
        d->close();
    });
    EXPECT_TRUE(w.newTemplate(QStringLiteral("我的采购单"), shipped));
    const auto row = findReportTemplate(conn(), added);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reportName, QStringLiteral("我的采购单"));
    // The base is a default but its copy is not, which is what lets the operator rename and delete
    // it below.
    EXPECT_FALSE(row->isDefault);
    EXPECT_EQ(bytes(added), saved);
    EXPECT_EQ(bytes(shipped), base);
    EXPECT_TRUE(listed(w).contains(QStringLiteral("我的采购单|否")));

    // It can be renamed and deleted like any of the operator's.
    MessageLog messages;
    EXPECT_TRUE(w.renameTemplateTo(added, QStringLiteral("改名了")));
    EXPECT_TRUE(w.deleteTemplateAsked(added));
    EXPECT_FALSE(findReportTemplate(conn(), added));
    // The list holds one message only: deleting asks, while renaming says nothing when it
    // succeeds.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("您确实要删除该报表吗？ ")});
}

TEST_F(ReportDesignWindow, NewTemplateWithoutABaseIsAddedByItsFirstSaveOnly)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    // Closed without saving: nothing is added.
    whenModal<ReportDesigner>([](ReportDesigner *d) { d->close(); });
    // Returns true although nothing was saved, so the result does not tell whether a template was
    // added. The count below does.
    EXPECT_TRUE(w.newTemplate(QStringLiteral("空白的"), 0));
    EXPECT_EQ(templateCount(), 3);

    QByteArray saved;
    // Two saves are needed here: the first has to add the row, and the second has to find it again
    // instead of adding another.
    designAndSave(w, shipped, &saved, 2);
    EXPECT_TRUE(w.newTemplate(QStringLiteral("空白的"), 0));
    const auto rows = listReportTemplates(conn(), module);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.last().reportName, QStringLiteral("空白的"));
    EXPECT_EQ(bytes(rows.last().reportNo), saved); // the second save went to the row the first one added
    EXPECT_EQ(w.currentReportNo(), rows.last().reportNo);
}

TEST_F(ReportDesignWindow, DefaultTemplatesAreRefusedWithTheirMessages)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    const QByteArray before = bytes(shipped);
    struct Case
    {
        // A pointer to a member function lets the three actions share one loop.
        void (TfrmReportDesign::*action)();
        QString text;
    };
    const Case cases[] = {
        {&TfrmReportDesign::onEdit, QStringLiteral("系统默认样式不能修改，如需修改请新增一个样式再修改！ ")},
        {&TfrmReportDesign::onRename, QStringLiteral("系统默认样式不能改名！ ")},
        {&TfrmReportDesign::onDelete, QStringLiteral("系统默认样式不能删除！ ")},
    };
    for (const Case &c : cases) {
        // A new log for each case, so that the count of one message refers to this action alone.
        MessageLog messages;
        w.setCurrentReportNo(shipped);
        (w.*c.action)();
        ASSERT_EQ(messages.requests.size(), 1) << c.text.toStdString();
        EXPECT_EQ(messages.requests.first().text, c.text);
        EXPECT_EQ(messages.requests.first().title, QStringLiteral("提示"));
        EXPECT_EQ(messages.requests.first().icon, MessageIcon::Information);
    }
    EXPECT_EQ(bytes(shipped), before);
    EXPECT_EQ(findReportTemplate(conn(), shipped)->reportName, QStringLiteral("采购订单"));

    // A row that became a default after it was listed is refused all the same.
    conn().execUpdate(QStringLiteral("UPDATE XTReport SET IsDefault = 1 WHERE ReportNo = :n"), {{"n", mine}});
    // The mark was changed in the database behind the window, whose list still shows 否. The
    // refusal therefore depends on reading the row again, and the list shows 是 afterwards.
    MessageLog messages;
    EXPECT_FALSE(w.renameTemplateTo(mine, QStringLiteral("新名")));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("系统默认样式不能改名！ ")});
    EXPECT_TRUE(listed(w).contains(QStringLiteral("我的订单|是")));
}

TEST_F(ReportDesignWindow, DeleteAsksFirst)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    w.setCurrentReportNo(mine);
    MessageLog messages;
    // The answer stays set until it is changed, so it must be in place before the key that raises
    // the question.
    messages.answer = MessageResult::No;
    QTest::keyClick(w.templateList(), Qt::Key_Delete);
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests.first().text, QStringLiteral("您确实要删除该报表吗？ "));
    EXPECT_EQ(messages.requests.first().title, QStringLiteral("提示"));
    EXPECT_EQ(messages.requests.first().buttons, MessageButtons::YesNo);
    EXPECT_TRUE(findReportTemplate(conn(), mine));
    messages.answer = MessageResult::Yes;
    QTest::keyClick(w.templateList(), Qt::Key_Delete);
    EXPECT_FALSE(findReportTemplate(conn(), mine));
    EXPECT_EQ(listed(w).size(), 2);
}

TEST_F(ReportDesignWindow, RenameTakesTheTextAsTypedAndAnEmptyTextChangesNothing)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    struct Case
    {
        QString typed;
        bool ok;
        QString expected;
    };
    // The order matters: the first two cases leave the name alone, so only the last one changes
    // it. The spaces around 新名字 are kept, unlike in the dialog that names a new template.
    const Case cases[] = {
        {QString(), true, QStringLiteral("我的订单")},
        {QStringLiteral("新名字"), false, QStringLiteral("我的订单")},
        {QStringLiteral(" 新名字 "), true, QStringLiteral(" 新名字 ")},
    };
    for (const Case &c : cases) {
        // The window is activated again for every case, because the dialog of the case before took
        // the activation.
        showActive(w);
        w.setCurrentReportNo(mine);
        whenModal<TfrmUpdateRptName>([&c](TfrmUpdateRptName *d) {
            EXPECT_TRUE(d->windowTitle().isEmpty());
            // The field starts empty and not with the present name, so confirming without typing
            // gives the empty text of the first case.
            EXPECT_TRUE(d->nameEdit()->text().isEmpty());
            d->nameEdit()->setText(c.typed);
            d->findChild<QPushButton *>(c.ok ? QStringLiteral("btnOK") : QStringLiteral("btnCancel"))->click();
        });
        QTest::keyClick(w.templateList(), Qt::Key_F2);
        EXPECT_EQ(findReportTemplate(conn(), mine)->reportName, c.expected) << c.typed.toStdString();
    }
}

TEST_F(ReportDesignWindow, NameDialogWantsANameAndTrimsIt)
{
    TfrmRepNameInPut d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("报表名称输入"));
    d.show();
    MessageLog messages;
    // Text made only of spaces counts as empty, so both inputs are refused and the dialog stays
    // open.
    for (const QString &typed : {QString(), QStringLiteral("   ")}) {
        d.nameEdit()->setText(typed);
        d.accept();
        EXPECT_TRUE(d.isVisible());
    }
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("名称不能为空！"), QStringLiteral("名称不能为空！")}));
    d.nameEdit()->setText(QStringLiteral("  日报 "));
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.strReptName, QStringLiteral("日报"));
}

TEST_F(ReportDesignWindow, BaseDialogOffersTheModulesTemplates)
{
    TfrmReptModel d(conn(), module);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("选择模板"));
    EXPECT_EQ(d.strModuleModel, module);
    auto *model = d.templateList()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("否"));
    showActive(d);
    const QPoint third = d.templateList()->visualRect(model->index(2, 0)).center();
    // An item view accepts a double click only on the item that was pressed before, so a press and
    // a release come first. The events go to the viewport, in whose coordinates visualRect()
    // answers.
    QTest::mousePress(d.templateList()->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseRelease(d.templateList()->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(d.templateList()->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.reportNo(), other);

    // The keyboard: the first row is current, Down moves, Enter chooses.
    TfrmReptModel byKey(conn(), module);
    showActive(byKey);
    // From the first row, Down leads to row 1, which is the template kept in mine.
    QTest::keyClick(byKey.templateList(), Qt::Key_Down);
    QTest::keyClick(byKey.templateList(), Qt::Key_Return);
    EXPECT_EQ(byKey.result(), QDialog::Accepted);
    EXPECT_EQ(byKey.reportNo(), mine);

    TfrmReptModel empty(conn(), QStringLiteral("frmNothing"));
    // With no row to choose, accepting leaves the number empty, and that tells the caller that no
    // base was chosen.
    empty.accept();
    EXPECT_TRUE(empty.strReptNo.isEmpty());
}

TEST_F(ReportDesignWindow, AddRunsNameThenBaseThenDesigner)
{
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    QByteArray saved;
    // The handlers are nested because each dialog opens only after the one before is accepted.
    // Each one registers the next before it accepts, and the designer's is ready before the base
    // is chosen.
    whenModal<TfrmRepNameInPut>([&](TfrmRepNameInPut *n) {
        whenModal<TfrmReptModel>([&](TfrmReptModel *b) {
            designAndSave(w, shipped, &saved);
            b->templateList()->setCurrentIndex(b->templateList()->model()->index(1, 0)); // 我的订单
            b->accept();
        });
        n->nameEdit()->setText(QStringLiteral("来自我的"));
        n->accept();
    });
    QTest::keyClick(w.templateList(), Qt::Key_Insert);
    const auto rows = listReportTemplates(conn(), module);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.last().reportName, QStringLiteral("来自我的"));
    EXPECT_EQ(bytes(rows.last().reportNo), saved);
    // The base had no added band, so a difference shows that the save went to the new template and
    // not into its base.
    EXPECT_NE(bytes(mine), saved);
}

TEST_F(ReportDesignWindow, ExportAndImportThroughTheManager)
{
    QTemporaryDir dir;
    TfrmReportDesign w(conn());
    w.setPrintModule(module);
    showActive(w);
    MessageLog messages;
    // The path has no suffix. The export adds .frf, as the name of the file opened next shows.
    ASSERT_TRUE(w.exportTemplateTo(mine, dir.filePath(QStringLiteral("月报"))));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("导出成功！")});
    QFile f(dir.filePath(QStringLiteral("月报.frf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes(mine));
    f.close();

    messages.requests.clear();
    // The file's name without its suffix becomes the template's name, and the import is not marked
    // as a default.
    ASSERT_TRUE(w.importTemplateFrom(f.fileName()));
    EXPECT_TRUE(messages.requests.isEmpty());
    EXPECT_TRUE(listed(w).contains(QStringLiteral("月报|否")));

    // A file of another program is refused with the reason; nothing is added.
    QFile bad(dir.filePath(QStringLiteral("旧的.frf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    bad.write(QByteArray("FRF\x00\x02\x03\x04", 7));
    bad.close();
    const int count = templateCount();
    EXPECT_FALSE(w.importTemplateFrom(bad.fileName()));
    ASSERT_EQ(messages.requests.size(), 1);
    EXPECT_EQ(messages.requests.first().title, QStringLiteral("错误！"));
    EXPECT_FALSE(messages.requests.first().text.isEmpty());
    // Neither the database nor the list has grown. The two counts can be equal because all
    // templates here belong to this module.
    EXPECT_EQ(templateCount(), count);
    EXPECT_EQ(w.templateModel()->rowCount(), count);
}

TEST_F(ReportDesignWindow, OnlyOperatorsWhoMayDesignGetTheManager)
{
    MessageLog messages;
    login(QStringLiteral("002"), QStringLiteral("op"), QStringLiteral("操作员乙"));
    // No handler is registered for a manager window, as the refusal must come before one opens.
    EXPECT_FALSE(ShowReportDesign(conn(), module, {}));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("对不起！您没有权限使用该功能，请与系统管理员联系!")});

    login(QStringLiteral("001"), QStringLiteral("system"), QStringLiteral("管理员甲"));
    QString shownModule;
    whenModal<TfrmReportDesign>([&](TfrmReportDesign *w) {
        shownModule = w->printModule();
        // The window is closed by rejecting it, and the call still returns true: the result says
        // that the manager was shown, not how it was left.
        w->reject();
    });
    EXPECT_TRUE(ShowReportDesign(conn(), module, {}));
    EXPECT_EQ(shownModule, module);
}
