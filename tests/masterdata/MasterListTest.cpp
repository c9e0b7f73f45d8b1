/*
 * Drives the master-data lists and editors as an operator would and checks both the rows shown and
 * the rows stored. The fixture plants a small tree of client types with four clients; the tests
 * click its nodes, add records from a list and open pickers from the keyboard. Dialogs are handled
 * in two ways: a list subclass replaces execDialog and works on the editor directly, while a
 * ModalScript queued beforehand acts on a dialog when it comes up.
 */
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/BaseEditors.h"
#include "masterdata/ui/MasterList.h"
#include "masterdata/ui/SelectDialogs.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QDialog>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include <functional>
#include <QTreeWidget>

using namespace tolvex;

namespace {

class MasterListWindow : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        // The base SetUp empties JBClient and JBClientType, so it has to run before the inserts
        // below.
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        // AutoCode is the path from the top: 华东 carries its parent's 11110001 followed by its own
        // 11110002. A prefix of 11110001 therefore covers 批发 and 华东 but not 零售.
        conn().exec(QStringLiteral(
            "INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES "
            "('11110001', '001', '批发', '0', '11110001'), ('11110002', '002', '华东', '11110001', '1111000111110002'), "
            "('11110003', '003', '零售', '0', '11110003')"));
        // C01 hangs on the child type and C02 on its parent, which tells a subtree listing from an
        // exact match. K04 has no type and so belongs under the root alone.
        conn().exec(QStringLiteral(
            "INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo) VALUES "
            "('1111000001', 'C01', '东方商场', '11110002'), ('1111000002', 'C02', '西湖超市', '11110001'), "
            "('1111000003', 'K03', '小店', '11110003'), ('1111000004', 'K04', '无类别', NULL)"));
    }

    static QStringList codes(DataSet *ds)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QStringLiteral("ClientCode"))).toString();
        // Sorted, so the tests compare which clients are listed and not the order the list shows
        // them in.
        out.sort();
        return out;
    }
    // Searches the whole tree for an exact text and takes the first match; nullptr when there is
    // none.
    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

} // namespace

TEST_F(MasterListWindow, TreeNodesListTheirSubtreeAndPresetNewRows)
{
    TfrmClientInfo list;
    list.show();
    QTreeWidget *tree = list.tvBaseType();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("客户类别"));
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"C01", "C02", "K03", "K04"}));

    // The signal is emitted by hand, so the list reacts as to a click without mouse events. 批发
    // gives its own C02 and C01 from the child 华东.
    emit tree->itemClicked(node(tree, QStringLiteral("批发")), 0);
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"C01", "C02"}));
    EXPECT_EQ(list.BTypeNoValue(), QStringLiteral("11110001"));
    // A refresh keeps the type's rows.
    list.WMRefreshData();
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"C01", "C02"}));

    // The quick query narrows within the fixed condition.
    list.toggleQuickQuery();
    // Lower-case k has to find K03 and K04. Neither is of type 批发, which was clicked before, so
    // the quick query takes the place of the node's condition.
    list.edtQuickCode()->setText(QStringLiteral("k"));
    list.quickQueryClick();
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"K03", "K04"}));

    emit tree->itemClicked(root, 0);
    EXPECT_EQ(codes(list.dtsBaseData()).size(), 4);
    // At the root there is no type to preset, so the value left by 批发 must be gone.
    EXPECT_TRUE(list.BTypeNoValue().isEmpty());
}

namespace {

// The client list with its editor driven by the test.
class ScriptedClientList : public TfrmClientInfo
{
public:
    // Runs on the initialised editor inside execDialog; when empty, the editor is simply closed
    // again.
    std::function<void(TfrmClientEdit &)> drive;
    // Stands in for the modal loop: it initialises the editor, lets drive work on it and returns
    // the dialog's result. An editor still initialised after drive is closed as rejected, so the
    // list gets an answer even when the test did not save.
    int execDialog(QDialog &dialog) override
    {
        auto *editor = qobject_cast<TfrmClientEdit *>(&dialog);
        if (!editor || !editor->init())
            return QDialog::Rejected;
        if (drive)
            drive(*editor);
        if (editor->isInitialised())
            editor->done(QDialog::Rejected);
        return editor->result();
    }
};

} // namespace

TEST_F(MasterListWindow, ANewRowFromATypeNodeGetsThatType)
{
    ScriptedClientList list;
    list.show();
    emit list.tvBaseType()->itemClicked(node(list.tvBaseType(), QStringLiteral("零售")), 0);
    QString shownType;
    // The type name is read before the save, which shows that it was preset on opening. The lambda
    // runs within bAddExecute, so shownType is filled by the time that call returns.
    list.drive = [&](TfrmClientEdit &editor) {
        shownType = editor.findChild<QLineEdit *>(QStringLiteral("edtTypeName"))->text();
        editor.findChild<QLineEdit *>(QStringLiteral("edtClientName"))->setText(QStringLiteral("新店"));
        editor.suibtSaveClick();
    };
    list.bAddExecute();
    EXPECT_EQ(shownType, QStringLiteral("零售"));
    // No client code was typed, so the new client has to get one by itself: it appears as 0001 in
    // the check that follows.
    EXPECT_EQ(value(QStringLiteral("SELECT TypeNo FROM JBClient WHERE ClientName = '新店'")), QStringLiteral("11110003"));
    // The list heard of the save and shows the new client under its type.
    EXPECT_EQ(codes(list.dtsBaseData()), (QStringList{"0001", "K03"}));
}

// 新增 in a list opens its editor with the focus in the editor's first field,
// so typing starts there (never on the continue box or a button).
TEST_F(MasterListWindow, NewRowStartsInTheEditorsFirstField)
{
    struct Case
    {
        // Makes the list on the heap; the loop takes ownership of it.
        std::function<MasterList *()> make;
        const char *editor;
        const char *first;
    };
    const Case cases[] = {
        {[] { return new TfrmSupplierInfo; }, "frmSupplierEdit", "edtSupplierCode"},
        {[] { return new TfrmClientInfo; }, "frmClientEdit", "edtClientCode"},
        {[] { return new TfrmStoreInfo; }, "frmStoreEdit", "edtStoreCode"},
        {[] { return new TfrmEmployeeInfo; }, "frmEmployeeEdit", "edtEmployeeCode"},
        {[] { return new TfrmBrandInfo; }, "frmBrandEdit", "edtBrandCode"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editor);
        std::unique_ptr<MasterList> list(c.make());
        list->show();
        QString focused;
        test::ModalScript script;
        // The step is queued before bAddExecute because the editor comes up inside that call, and
        // the checks after it read what the step recorded.
        script.then(QString::fromLatin1(c.editor), [&](QWidget *w) {
            QWidget *f = w->focusWidget();
            focused = f ? f->objectName() : QStringLiteral("<none>");
            test::clickButton(w, "suibtCancel");
        });
        list->bAddExecute();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(focused, QString::fromLatin1(c.first));
    }
}

// Enter in a read-only type or person field opens its picker, as the button
// beside it does; the person picked is written.
TEST_F(MasterListWindow, EnterInATypeOrPersonFieldOpensItsPicker)
{
    // The fixture emptied JBEmployee, so this is the one person there is to pick.
    conn().exec(QStringLiteral("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) "
                               "VALUES ('1111000001', 'E1', '王五', 1, 0)"));
    // Hands the key straight to FormKeyDown. The event does not say which field it is for, so the
    // focus has to be set first; a true result means the form took the key. A failed ASSERT leaves
    // just this lambda, and the finished() checks then show that no picker came up.
    auto pressEnter = [](MasterEditor &e, const char *field) {
        auto *edit = e.findChild<QLineEdit *>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isReadOnly());
        edit->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(e.FormKeyDown(&enter));
    };

    TfrmSupplierEdit supplier;
    openEditorAsList(supplier, "SQLSupplier", "JBSupplier", "SupplierNo", RecordMode::New);
    test::ModalScript types;
    // This picker is just closed again: the point is that Enter opened it. The employee picker
    // below goes on to choose a row.
    types.then(QStringLiteral("frmSupplierType"), [](QWidget *w) { test::clickButton(w, "btQuit"); });
    pressEnter(supplier, "edtSupplierTypeName");
    EXPECT_TRUE(types.finished());

    TfrmStoreEdit store;
    openEditorAsList(store, "SQLStore", "JBStore", "StoreNo", RecordMode::New);
    test::ModalScript people;
    people.then(QStringLiteral("frmSelectEmployee"), [](QWidget *w) {
        auto *d = static_cast<TfrmSelect *>(w);
        d->dtsSelect()->locate(QStringLiteral("EmployeeCode"), QStringLiteral("E1"));
        d->btSelectClick();
    });
    pressEnter(store, "edtEmployeeName");
    EXPECT_TRUE(people.finished());
    // The choice has to reach both the record, as the employee's number, and the read-only field,
    // as the name.
    EXPECT_EQ(store.dtsBaseInfo()->value(QStringLiteral("EmployeeNo")).toString(), QStringLiteral("1111000001"));
    EXPECT_EQ(store.findChild<QLineEdit *>(QStringLiteral("edtEmployeeName"))->text(), QStringLiteral("王五"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('|').toStdString();
}
