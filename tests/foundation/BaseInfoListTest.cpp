/*
 * Exercises the base data list window, mainly over the store table: grid layout, sorting, editing,
 * deleting, queries, rights, export and printing. The fixture writes the metadata that describes a
 * list, its SQL and its fields, and the window builds its grid from them when it opens. Dialogs
 * are handled by the drive callback, questions by the answers queue, and texts shown to the user
 * collect in messages. What opening depends on, such as session rights, conditions and templates,
 * must be in place before show().
 */
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/reports/PrintService.h"
#include "foundation/rights/Rights.h"
#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/ui/TfrmSetColumns.h"
#include "tests/foundation/RootFormsFixture.h"
#include "tests/foundation/StoreWindows.h"

#include <QAction>
#include <QPrinter>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace tolvex;
using tolvex::test::ScriptedList;
using tolvex::test::StoreEditor;

namespace {

// One field's metadata as addSql() stores it. The serial sets the column's place and comes back as
// the grid column's tag. A clientWidth of 0 means that no width was chosen.
struct FieldRow {
    int serial;
    const char *field;
    const char *caption;
    int clientWidth;
    int visible;
    int readOnly;
    int key;
};

// The QPointer turns null when the window is deleted, so list.data() can be deleted whether or not
// the window still exists.
class BaseInfoList : public test::RootFormsDb
{
protected:
    void SetUp() override
    {
        test::RootFormsDb::SetUp();
        // The list puts its condition where %s stands. StoreCode has no client width, to bring out
        // the default, and StopFlag and DownLogNo have no field rows, so the grid gets no column
        // for them.
        addSql(QStringLiteral("SQLStore"), QStringLiteral("仓库资料"),
               QStringLiteral("SELECT StoreNo, StoreCode, StoreName, Memo, StopFlag, DownLogNo FROM JBStore WHERE %s"),
               {{1, "StoreNo", "内码", 60, 0, 1, 1},
                {2, "StoreCode", "仓库编号", 0, 1, 0, 0},
                {3, "StoreName", "仓库名称", 150, 1, 1, 0},
                {4, "Memo", "备注", 200, 1, 0, 0}});
        // Two stores are named 北仓 so that a second sort column has something to decide, and one of
        // them, B1, is stopped. The codes do not follow the key order, which keeps sorted and
        // unsorted results apart.
        conn().exec(QStringLiteral(
            "INSERT INTO JBStore (StoreNo, StoreCode, StoreName, Memo, StopFlag) VALUES "
            "('01000001', 'C1', '北仓', 'm1', 0), ('01000002', 'A1', '南仓', 'm2', 0), "
            "('01000003', 'B1', '北仓', 'm3', 1), ('01000004', 'D1', '东仓', NULL, 0)"));
    }
    void TearDown() override
    {
        // The window goes first, while whatever the base TearDown takes away is still there.
        delete list.data();
        test::RootFormsDb::TearDown();
    }

    // The caption is stored as both default and client name, and VisibleFlag is 1 throughout, so a
    // field is hidden by its client flag alone. The default width of 80 differs from the grid's
    // fallback of 90, which lets the tests tell them apart.
    void addSql(const QString &dataNo, const QString &name, const QString &sql, const QList<FieldRow> &fields)
    {
        conn().exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, Name, DataSql, DataType, ClientUseFlag) "
                                   "VALUES (:no, :name, :sql, '0', 1)"),
                    {{"no", dataNo}, {"name", name}, {"sql", sql}});
        for (const FieldRow &f : fields)
            conn().exec(QStringLiteral(
                            "INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, CClientName, "
                            "FieldWidth, ClientWidth, VisibleFlag, ClientVisibleFlag, ReadFlag, KeyFlag, FixFlag) "
                            "VALUES (:no, :s, :f, :c, :c, 80, :w, 1, :v, :r, :k, 0)"),
                        {{"no", dataNo}, {"s", f.serial}, {"f", QString::fromLatin1(f.field)},
                         {"c", QString::fromUtf8(f.caption)}, {"w", f.clientWidth}, {"v", f.visible},
                         {"r", f.readOnly}, {"k", f.key}});
    }

    // Stores the window in list for TearDown. Since list holds one window, a test has to dispose
    // of the first before it opens another.
    ScriptedList *openStoreList()
    {
        list = new ScriptedList(QStringLiteral("frmStoreInfo"), QStringLiteral("SQLStore"), QStringLiteral("JBStore"));
        list->setRootSetForm(new StoreEditor);
        list->show();
        return list;
    }

    // The column "field" of every row the grid shows, top to bottom.
    static QStringList shown(const DataGrid *grid, const char *field)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->displayText(r, QString::fromLatin1(field));
        return out;
    }
    static QStringList rows(DataSet *ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(field))).toString();
        return out;
    }
    QList<SqlFieldRow> stored(const QString &dataNo) { return OpenModuleFields(conn(), dataNo); }

    QPointer<ScriptedList> list;
};

QStringList fieldsOf(const QList<GridColumn> &cols)
{
    QStringList out;
    for (const GridColumn &c : cols)
        out << c.field;
    return out;
}

} // namespace

TEST_F(BaseInfoList, GridColumnsComeFromTheMetadata)
{
    // Locals are destroyed in reverse order, so the grid goes before its model, and the model
    // before the dataset it reads.
    DataSet ds;
    ds.open(conn(), QStringLiteral("SELECT StoreNo, StoreCode, StoreName, Memo FROM JBStore"));
    DataSetModel model(&ds);
    ScriptedList host(QStringLiteral("frmStoreInfo"), QStringLiteral("SQLStore"), QStringLiteral("JBStore"));
    DataGrid grid;
    grid.setModel(&model);
    GridColumn designed;
    designed.field = QStringLiteral("StoreName");
    designed.caption = QStringLiteral("设计的列");
    grid.setColumns({designed});

    // A key without rows leaves the designed columns.
    host.TfrmRoot::initDbGrid(&grid, QStringLiteral("NoSuchKey"));
    const QList<GridColumn> before = grid.columns();
    const int designedAt = indexOfField(before, QStringLiteral("StoreName"));
    ASSERT_GE(designedAt, 0);
    EXPECT_EQ(before.at(designedAt).caption, QStringLiteral("设计的列"));

    // The qualified call runs TfrmRoot's own version even if ScriptedList overrides it. Now that
    // the key has rows, the metadata columns replace the one designed in code.
    host.TfrmRoot::initDbGrid(&grid, QStringLiteral("SQLStore"));
    const QList<GridColumn> cols = grid.columns();
    ASSERT_EQ(fieldsOf(cols), (QStringList{"StoreNo", "StoreCode", "StoreName", "Memo"}));
    struct Want {
        const char *caption;
        int width;
        bool visible;
        bool readOnly;
        int tag;
    };
    // The code column has a client width of 0 and gets 90 from the grid, not the stored default of
    // 80. The tags repeat the serial numbers 1 to 4.
    const Want want[] = {{"内码", 60, false, true, 1}, {"仓库编号", 90, true, false, 2},
                         {"仓库名称", 150, true, true, 3}, {"备注", 200, true, false, 4}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cols[i].caption, QString::fromUtf8(want[i].caption));
        EXPECT_EQ(cols[i].width, want[i].width);
        EXPECT_EQ(cols[i].visible, want[i].visible);
        EXPECT_EQ(cols[i].readOnly, want[i].readOnly);
        EXPECT_EQ(cols[i].tag, want[i].tag);
    }
}

TEST_F(BaseInfoList, SavedColumnsComeBackInTheirOrderAndWidths)
{
    ScriptedList *l = openStoreList();
    DataGrid *grid = l->dbgBaseInfo();
    QHeaderView *header = grid->view()->horizontalHeader();
    // Memo moved before the code, the name widened.
    header->moveSection(header->visualIndex(grid->modelColumn(QStringLiteral("Memo"))),
                        header->visualIndex(grid->modelColumn(QStringLiteral("StoreCode"))));
    grid->setColumnWidth(QStringLiteral("StoreName"), 222);
    l->findChild<QAction *>(QStringLiteral("btSaveDesk"))->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(' ').toStdString();

    const QList<SqlFieldRow> rows = stored(QStringLiteral("SQLStore"));
    QStringList order;
    for (const SqlFieldRow &r : rows)
        order << QStringLiteral("%1:%2:%3").arg(r.serialNo).arg(r.sqFieldName).arg(r.clientWidth);
    // Serial numbers follow the visual order, with the hidden key still first. The code's width
    // changes from 0 to 90 because saving writes the width the grid really uses.
    EXPECT_EQ(order, (QStringList{"1:StoreNo:60", "2:Memo:200", "3:StoreCode:90", "4:StoreName:222"}));
    // Captions, visibility and flags stay as stored.
    EXPECT_EQ(rows.at(1).cClientName, QStringLiteral("备注"));
    // With value_or(true) a flag that was lost in saving fails this check too.
    EXPECT_FALSE(rows.at(0).clientVisibleFlag.value_or(true));
    EXPECT_TRUE(rows.at(0).keyFlag);

    // A new window builds the same layout.
    delete list.data();
    ScriptedList *again = openStoreList();
    const QList<GridColumn> cols = again->dbgBaseInfo()->columns();
    EXPECT_EQ(fieldsOf(cols), (QStringList{"StoreNo", "Memo", "StoreCode", "StoreName"}));
    EXPECT_EQ(cols.at(3).width, 222);

    // Only administrators store layouts.
    loginOperator(QStringLiteral("frmStoreInfo"), {"bView"});
    messages.clear();
    // This width reaches the grid but not the database. Calling the handler directly shows that
    // the refusal does not depend on a disabled action. Memo is at index 1 since the save above
    // and still has 200.
    again->dbgBaseInfo()->setColumnWidth(QStringLiteral("Memo"), 10);
    again->btSaveDeskClick();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("对不起，只有系统管理员才拥有这个权限！")});
    EXPECT_EQ(stored(QStringLiteral("SQLStore")).at(1).clientWidth, 200);
}

TEST_F(BaseInfoList, SavingKeepsStoredRowsThatNoColumnShows)
{
    ScriptedList host(QStringLiteral("frmStoreInfo"), QStringLiteral("SQLStore"), QStringLiteral("JBStore"));
    DataSet ds;
    ds.open(conn(), QStringLiteral("SELECT StoreCode, StoreName, Memo FROM JBStore"));
    DataSetModel model(&ds);
    DataGrid grid;
    grid.setModel(&model);
    // The grid shows a column without metadata and lacks the key's first column.
    GridColumn odd;
    odd.field = QStringLiteral("Memo");
    odd.tag = 0;
    GridColumn name;
    name.field = QStringLiteral("StoreName");
    name.tag = 3;
    name.width = 99;
    grid.setColumns({name, odd});
    host.SaveGridColumns(&grid, QStringLiteral("SQLStore"));
    const QList<SqlFieldRow> rows = stored(QStringLiteral("SQLStore"));
    // The grid has two columns, yet four rows must remain: a save that rebuilt the key from the
    // grid alone would lose StoreNo and StoreCode.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.first().sqFieldName, QStringLiteral("StoreName"));
    EXPECT_EQ(rows.first().clientWidth, 99);
    // A key without rows is refused.
    host.SaveGridColumns(&grid, QStringLiteral("NoSuchKey"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("该模块没有SQL语句！")});
}

TEST_F(BaseInfoList, OpensOverTheTableAndSortsOnTwoColumns)
{
    ScriptedList *l = openStoreList();
    DataGrid *grid = l->dbgBaseInfo();
    EXPECT_EQ(logLines(), QStringList{QStringLiteral(" 进入仓库资料 模块")});
    EXPECT_EQ(l->BSQL(), QStringLiteral("SELECT StoreNo, StoreCode, StoreName, Memo, StopFlag, DownLogNo FROM JBStore WHERE %s"));
    EXPECT_EQ(l->BTableKey().toLower(), QStringLiteral("storeno"));
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->frozenColumnCount(), 2);
    EXPECT_EQ(grid->rowNumberCaption(), QStringLiteral("序号"));
    EXPECT_EQ(grid->rowNumberText(0), QStringLiteral("1"));
    // Taken before sorting, because the SQL has no ORDER BY and so promises no order. Clearing the
    // sort must bring back exactly this one.
    const QStringList natural = shown(grid, "StoreCode");

    grid->markSortColumn(QStringLiteral("StoreName"), false);
    // Passing true keeps StoreName as the first sort column and puts the code behind it. Marking
    // the code again turns its direction instead of adding it twice.
    grid->markSortColumn(QStringLiteral("StoreCode"), true);
    grid->markSortColumn(QStringLiteral("StoreCode"), true); // second click: descending
    EXPECT_EQ(l->dtsBaseData()->sort().remove(QLatin1Char(' ')).toLower(), QStringLiteral("storenameasc,storecodedesc"));
    // 东 < 北 < 南 by their characters; the two 北仓 rows by code, descending.
    const QStringList want{"D1", "C1", "B1", "A1"};
    // Sorting by pronunciation would put 北 (bei) before 东 (dong), and D1 would not come first.
    // Data and grid are checked separately, since the view has to follow the sorted dataset.
    EXPECT_EQ(rows(l->dtsBaseData(), "StoreCode"), want);
    EXPECT_EQ(shown(grid, "StoreCode"), want);

    grid->clearSort();
    EXPECT_TRUE(l->dtsBaseData()->sort().isEmpty());
    EXPECT_EQ(rows(l->dtsBaseData(), "StoreCode"), natural);
    EXPECT_EQ(shown(grid, "StoreCode"), natural);
}

TEST_F(BaseInfoList, AddEditAndViewGoThroughTheEditor)
{
    ScriptedList *l = openStoreList();
    // ScriptedList passes the dialog it opens to this callback and takes the return value as the
    // dialog's result. The static_cast holds because bAdd opens the StoreEditor attached in
    // openStoreList(). Before an action that opens another kind of dialog, drive must be replaced.
    l->drive = [](QDialog &d) {
        auto &e = static_cast<StoreEditor &>(d);
        e.code->setText(QStringLiteral("E1"));
        e.name->setText(QStringLiteral("新仓"));
        e.suibtSaveClick();
        return e.result();
    };
    l->action(QStringLiteral("bAdd"))->trigger();
    // The saved row shows at once: the editor's notice queried the rows again.
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 5);
    EXPECT_TRUE(rows(l->dtsBaseData(), "StoreCode").contains(QStringLiteral("E1")));

    // Editing works on the current row, so the test moves to A1 first.
    ASSERT_TRUE(l->dtsBaseData()->locate(QStringLiteral("StoreCode"), QStringLiteral("A1")));
    QString seen;
    l->drive = [&](QDialog &d) {
        auto &e = static_cast<StoreEditor &>(d);
        seen = e.name->text();
        EXPECT_EQ(e.EditFlag(), 2);
        e.name->setText(QStringLiteral("南仓改"));
        e.suibtSaveClick();
        return e.result();
    };
    l->action(QStringLiteral("bEdit"))->trigger();
    EXPECT_EQ(seen, QStringLiteral("南仓"));
    // Back on the edited row, with its new name.
    EXPECT_EQ(l->dtsBaseData()->value(QStringLiteral("StoreCode")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(l->dtsBaseData()->value(QStringLiteral("StoreName")).toString(), QStringLiteral("南仓改"));

    // Starts as true so that the check below also fails if the double click opens no dialog.
    bool saveEnabled = true;
    l->drive = [&](QDialog &d) {
        auto &e = static_cast<StoreEditor &>(d);
        saveEnabled = e.suibtSave()->isEnabled();
        return int(QDialog::Rejected);
    };
    // A double click opens the same editor for viewing, with its save button off, and leaves the
    // list on its row.
    l->dbgBaseInfoDblClick();
    EXPECT_FALSE(saveEnabled);
    EXPECT_EQ(l->dtsBaseData()->value(QStringLiteral("StoreCode")).toString(), QStringLiteral("A1"));

    // Without an organisation code nothing opens.
    session().strOrgDptNo.clear();
    const int before = l->dialogs;
    messages.clear();
    l->action(QStringLiteral("bAdd"))->trigger();
    EXPECT_EQ(l->dialogs, before);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("请在本单位信息中设置机构标志")});
}

TEST_F(BaseInfoList, DeleteLogsOnlyWhatTheDatabaseRemoved)
{
    // The shop refers to store 01000002, which is A1, so the database refuses to delete that
    // store.
    conn().exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('S1', 'S1', '门店', '01000002')"));
    ScriptedList *l = openStoreList();
    // Opening the list wrote a log line of its own. With the log emptied, the checks below see
    // deletions alone.
    conn().exec(QStringLiteral("DELETE FROM XTUserLog"));

    // A store in use: refused with the database's reason, no log line.
    ASSERT_TRUE(l->dtsBaseData()->locate(QStringLiteral("StoreCode"), QStringLiteral("A1")));
    l->action(QStringLiteral("bDeleteOrder"))->trigger();
    // Asserted because the next lines index both messages. No answer is queued, so the question
    // gets the default yes, and the refusal follows it.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(0).text, QStringLiteral("确实要删除该资料吗？"));
    EXPECT_EQ(messages.at(0).title, QStringLiteral("询问"));
    EXPECT_TRUE(messages.at(1).text.startsWith(QStringLiteral("该记录可能已经发生业务关系！，不能删除\n")));
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 4);
    EXPECT_EQ(l->dtsBaseData()->value(QStringLiteral("StoreCode")).toString(), QStringLiteral("A1"));

    // "No" leaves the row alone.
    messages.clear();
    // This answer is used up by the next question. The second call falls back to the default yes
    // and, still standing on C1, deletes it.
    answers << MessageResult::No;
    ASSERT_TRUE(l->dtsBaseData()->locate(QStringLiteral("StoreCode"), QStringLiteral("C1")));
    l->bDeleteOrderExecute();
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 4);

    // A free store goes, the log names it, the list stands on its last row.
    l->bDeleteOrderExecute();
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 3);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("删除仓库资料01000001")});
    EXPECT_EQ(l->dtsBaseData()->recNo(), 3);
}

TEST_F(BaseInfoList, SystemRowsAreNotDeleted)
{
    addSql(QStringLiteral("SQLUser"), QStringLiteral("操作员"),
           QStringLiteral("SELECT UserNo, UserCode, UserName, SystemFlag FROM JBUser WHERE %s"),
           {{1, "UserNo", "编号", 60, 1, 1, 1}, {2, "UserName", "名称", 90, 1, 1, 0}});
    list = new ScriptedList(QStringLiteral("frmTestUsers"), QStringLiteral("SQLUser"), QStringLiteral("JBUser"));
    list->show();
    ASSERT_TRUE(list->dtsBaseData()->locate(QStringLiteral("UserNo"), QStringLiteral("001")));
    list->bDeleteOrderExecute();
    // A single message means that system rows are turned down before the question is asked, unlike
    // the store in use in the test above.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("系统默认，不能删除")});
    EXPECT_EQ(messages.first().title, QStringLiteral("错误！"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserNo = '001'")).toInt(), 1);
}

TEST_F(BaseInfoList, QueryAddsTheUsersConditionInsideParentheses)
{
    // These rows become the fields the query dialog offers: index 0 is the name and index 1 the
    // code.
    conn().exec(QStringLiteral("INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag) "
                               "VALUES ('frmStoreInfo', 'StoreName', '仓库名称', 1, 1, 0), "
                               "('frmStoreInfo', 'StoreCode', '仓库编号', 1, 1, 0)"));
    ScriptedList *l = new ScriptedList(QStringLiteral("frmStoreInfo"), QStringLiteral("SQLStore"), QStringLiteral("JBStore"));
    list = l;
    // Set before show(), so the first load already leaves out the stopped B1 and gives 3 of the 4
    // stores.
    l->setBWhere(QStringLiteral("COALESCE(StopFlag, 0) = 0"));
    l->show();
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 3);

    // 北 or code B1: the stopped B1 stays out, since the OR is the user's own.
    l->drive = [](QDialog &d) {
        auto &f = static_cast<TfrmFilterCondition &>(d);
        f.selectField(0);
        f.edtValue->setText(QStringLiteral("北"));
        f.addCondition();
        f.selectField(1);
        f.cmbOperator->setCurrentText(QStringLiteral("等于"));
        f.suiComboBox1->setCurrentText(QStringLiteral("或者"));
        f.edtValue->setText(QStringLiteral("B1"));
        f.addCondition();
        f.confirm();
        return int(QDialog::Accepted);
    };
    l->action(QStringLiteral("bQuery"))->trigger();
    // The condition is: not stopped AND (name has 北 OR code is B1), which leaves C1. Without the
    // parentheses AND would bind first, and the code alone would let the stopped B1 in.
    EXPECT_EQ(rows(l->dtsBaseData(), "StoreCode"), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(l->dtsBaseData()->recNo(), 1);
    // The user's condition is kept apart from the fixed one. Written into BWhere, conditions would
    // pile up from query to query.
    EXPECT_EQ(l->BWhere(), QStringLiteral("COALESCE(StopFlag, 0) = 0"));

    // The next query starts again from the base condition, not from the last one.
    l->drive = [](QDialog &d) {
        auto &f = static_cast<TfrmFilterCondition &>(d);
        f.clearConditions();
        f.selectField(0);
        f.edtValue->setText(QStringLiteral("仓"));
        f.addCondition();
        f.confirm();
        return int(QDialog::Accepted);
    };
    l->action(QStringLiteral("bQuery"))->trigger();
    // All three stores in use have 仓 in their names. Had the new condition been added to the last
    // one, C1 alone would be left.
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 3);
    // A refresh after a save keeps the query's rows.
    l->WMRefreshData();
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 3);
    // Cancel changes nothing.
    l->drive = [](QDialog &d) {
        static_cast<TfrmFilterCondition &>(d).cancelDialog();
        return int(QDialog::Rejected);
    };
    l->action(QStringLiteral("bQuery"))->trigger();
    EXPECT_EQ(l->dtsBaseData()->recordCount(), 3);
}

TEST_F(BaseInfoList, ClientListAppliesVisibilityFromTheStart)
{
    addSql(QStringLiteral("SQLClient"), QStringLiteral("客户资料"),
           QStringLiteral("SELECT ClientNo, ClientCode, ClientName, OperatorRight FROM JBClient WHERE %s"),
           {{1, "ClientNo", "编号", 60, 1, 1, 1}, {2, "ClientCode", "客户编号", 90, 1, 1, 0}});
    // The operator logged in below matches P002P. K2 is marked for 003, and P0020P of K4 begins
    // alike but must not match, which the closing P ensures. K3 has no mark and stays visible.
    conn().exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES "
                               "('1', 'K1', '甲', 'P002P'), ('2', 'K2', '乙', 'P003P'), ('3', 'K3', '丙', NULL), "
                               "('4', 'K4', '丁', 'P0020P')"));
    // frmClientManage gets no query field, so in its pass the callback finds an empty field list
    // and rejects the dialog.
    conn().exec(QStringLiteral("INSERT INTO XTFCondition (ModuleNo, FieldsName, CFieldName, DataType, TypeValue, DemandFlag) "
                               "VALUES ('frmClientInfo', 'ClientCode', '客户编号', 1, 1, 0)"));
    for (const char *module : {"frmClientInfo", "frmClientManage"}) {
        SCOPED_TRACE(module);
        // Removes the rights and operators of the previous pass, so both modules start from the
        // same state.
        conn().exec(QStringLiteral("DELETE FROM XTOPRight"));
        conn().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo <> '001'"));
        loginOperator(QString::fromLatin1(module), {"bView"});
        // The window reads this condition from the session on its first load, so it has to be set
        // before the window is made.
        session().strClientRight =
            GetClientRightWhere(conn(), session().strUserNo, session().strUserCode, false);
        delete list.data();
        list = new ScriptedList(QString::fromLatin1(module), QStringLiteral("SQLClient"), QStringLiteral("JBClient"));
        list->show();
        EXPECT_EQ(rows(list->dtsBaseData(), "ClientCode"), (QStringList{"K1", "K3"}));
        // An OR of the user's cannot reach the hidden clients.
        list->drive = [](QDialog &d) {
            auto &f = static_cast<TfrmFilterCondition &>(d);
            if (f.fields().isEmpty())
                return int(QDialog::Rejected);
            f.selectField(0);
            // K occurs in all four codes, so K2 and K4 stay hidden only if the visibility
            // condition still applies beside this one.
            f.edtValue->setText(QStringLiteral("K"));
            f.addCondition();
            f.confirm();
            return int(QDialog::Accepted);
        };
        list->bQueryExecute();
        EXPECT_EQ(rows(list->dtsBaseData(), "ClientCode"), (QStringList{"K1", "K3"}));
    }
}

TEST_F(BaseInfoList, ExportWritesTheShownColumnsWithCostsMasked)
{
    QTemporaryDir dir;
    loginOperator(QStringLiteral("frmStoreInfo"), {"bView", "bExcel"});
    ScriptedList *l = openStoreList();
    // The operator was given view and export rights but none for costs, so the file must hold the
    // mask text in place of m1.
    l->dbgBaseInfo()->setCostColumns({QStringLiteral("Memo")});
    l->exportName = dir.filePath(QStringLiteral("stores.xlsx"));
    l->action(QStringLiteral("bExcel"))->trigger();
    // A chosen name that ends in .xlsx is written as it stands.
    const QString file = dir.filePath(QStringLiteral("stores.xlsx"));
    ASSERT_TRUE(QFile::exists(file)) << messageTexts().join(' ').toStdString();
    QProcess unzip;
    // An .xlsx file is a zip archive, and -p prints the contents of its members, so the XML can be
    // searched as text. If unzip cannot be started, waitForFinished() returns false and the test
    // stops.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    const QString content = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("仓库名称")));
    EXPECT_TRUE(content.contains(QStringLiteral("北仓")));
    EXPECT_TRUE(content.contains(DataGrid::costMaskText()));
    EXPECT_FALSE(content.contains(QStringLiteral("m1")));
    // The hidden key column is not exported.
    EXPECT_FALSE(content.contains(QStringLiteral("01000001")));

    // Cancelled file choice: nothing.
    l->exportName.clear();
    messages.clear();
    l->bExcelExecute();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BaseInfoList, PrintNeedsRowsAndMenuComesFromTemplates)
{
    // Inserted before the window opens, because the print menu is built from the stored templates
    // at that point.
    conn().exec(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName, IsDefault) VALUES ('frmStoreInfo', '仓库清单', 1)"));
    ScriptedList *l = openStoreList();
    EXPECT_EQ(l->suiPrintMenu()->actions().first()->text(), QStringLiteral("仓库清单"));
    EXPECT_TRUE(l->CanPrint());
    conn().exec(QStringLiteral("DELETE FROM JBStore"));
    // The dataset keeps its old rows until they are queried again; after that CanPrint() finds
    // none, shows its message and returns false.
    l->WMRefreshData();
    EXPECT_FALSE(l->CanPrint());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("没有可打印的数据！")});
}

TEST_F(BaseInfoList, PrintMenuMakesTheDefaultTemplatePrintsItAndOffersTheDesignerByRight)
{
    loginAdmin();
    ScriptedList *l = openStoreList();
    QStringList names;
    for (QAction *a : l->suiPrintMenu()->actions())
        if (!a->isSeparator())
            names << a->objectName();
    // The list made its read-only default from its grid; administrators may design.
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names.first().startsWith(QStringLiteral("Pm")));
    EXPECT_EQ(names.last(), QStringLiteral("Designer"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM XTReport WHERE ModuleNo = 'frmStoreInfo' AND IsDefault = 1")).toInt(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // Prints into a PDF whose text can be read back. The factory is set outside the test and the
    // lambda refers to the local pdf, so the former factory is restored right after printing.
    const PrinterFactory previous = setPrinterFactory([&]() {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    session().blnPrintPrivew = false;
    l->PrintMenuClick(l->suiPrintMenu()->actions().first());
    setPrinterFactory(previous);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString &code : rows(l->dtsBaseData(), "StoreCode"))
        EXPECT_TRUE(printed.contains(code)) << code.toStdString() << " in: " << printed.left(300).toStdString() << " / " << messageTexts().join(QLatin1Char('|')).toStdString();
    l->close();
    // Carries out a deletion posted by close(), which would otherwise wait for an event loop. The
    // old window should be gone before the next operator logs in and list is set again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An operator without the right to change templates gets no designer.
    loginOperator(QStringLiteral("frmStoreInfo"), {QStringLiteral("bView"), QStringLiteral("bPrint")});
    ScriptedList *other = openStoreList();
    for (QAction *a : other->suiPrintMenu()->actions())
        EXPECT_NE(a->objectName(), QStringLiteral("Designer"));
}

TEST_F(BaseInfoList, AListWithoutAnyCaptionStillGetsItsDefaultTemplate)
{
    // No module row and no window caption: the template is named after the
    // module number instead of failing for want of a name.
    list = new ScriptedList(QStringLiteral("frmTestNoCaption"), QStringLiteral("SQLStore"), QStringLiteral("JBStore"));
    list->setWindowTitle(QString());
    list->show();
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ReportName FROM XTReport WHERE ModuleNo = 'frmTestNoCaption' "
                                           "AND IsDefault = 1")).toString(),
              QStringLiteral("frmTestNoCaption"));
}

TEST_F(BaseInfoList, TypeTreeShowsTheTypesUnderTheirParents)
{
    // 国内 holds 华东, which holds 上海, and 国外 stands alone. ParentNo 0 marks the top level, and
    // AutoCode spells the path down, 1.3.4 for 上海.
    conn().exec(QStringLiteral("INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) VALUES "
                               "('1', '01', '国内', '0', '1'), ('2', '02', '国外', '0', '2'), "
                               "('3', '0101', '华东', '1', '1.3'), ('4', '010101', '上海', '3', '1.3.4')"));
    ScriptedList *l = new ScriptedList(QStringLiteral("frmStoreInfo"), QStringLiteral("SQLStore"), QStringLiteral("JBStore"));
    list = l;
    l->setTypeTableName(QStringLiteral("JBSupplierType"));
    l->setBTypeNo(QStringLiteral("SupplierTypeNo"));
    l->setBTypeCode(QStringLiteral("SupplierTypeCode"));
    l->setBTypeName(QStringLiteral("SupplierTypeName"));
    l->show();
    QTreeWidget *tree = l->tvBaseType();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *home = tree->topLevelItem(0);
    EXPECT_EQ(home->text(0), QStringLiteral("国内"));
    ASSERT_EQ(home->childCount(), 1);
    // The count above guarantees the first child. The second call returns null if 华东 has no child,
    // which the next line catches.
    QTreeWidgetItem *shanghai = home->child(0)->child(0);
    ASSERT_NE(shanghai, nullptr);
    EXPECT_EQ(shanghai->text(0), QStringLiteral("上海"));
    EXPECT_TRUE(home->isExpanded());
    // Raises the signal directly in place of a mouse click. The window takes over the type's
    // number and name, and ScriptedList records the entry in clicked.
    emit tree->itemClicked(shanghai, 0);
    EXPECT_EQ(l->BTypeNoValue(), QStringLiteral("4"));
    EXPECT_EQ(l->BTypeNameValue(), QStringLiteral("上海"));
    ASSERT_EQ(l->clicked.size(), 1);
    EXPECT_EQ(l->clicked.first().AutoValue, QStringLiteral("1.3.4"));
}

TEST_F(BaseInfoList, ColumnEditorIsForAdministrators)
{
    ScriptedList *l = openStoreList();
    // Blanks Memo's client caption and width, so the editor meets a field without custom values.
    conn().exec(QStringLiteral("UPDATE XTSqlField SET CClientName = NULL, ClientWidth = 0 WHERE SerialNo = 4"));
    // The key sits in a group of the editor's tree.
    conn().exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag) VALUES ('Base', '基础资料', '0', 1)"));
    // A key belongs to the group whose Name equals its DataType, so this puts SQLStore under the
    // entry inserted above.
    conn().exec(QStringLiteral("UPDATE XTSqlData SET DataType = '基础资料' WHERE DataNo = 'SQLStore'"));
    bool saved = false;
    l->drive = [&](QDialog &d) {
        auto &cols = static_cast<TfrmSetColumns &>(d);
        cols.init();
        EXPECT_EQ(cols.currentDataNo(), QStringLiteral("SQLStore"));
        cols.saveColumns();
        saved = cols.isSaved();
        return int(QDialog::Accepted);
    };
    l->findChild<QAction *>(QStringLiteral("NEdtColumn"))->trigger();
    EXPECT_TRUE(saved);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("模块列已保存，重新打开此窗体可改变列设置！")});
    // Loading the key completed the custom values from the defaults.
    const SqlFieldRow memo = stored(QStringLiteral("SQLStore")).at(3);
    EXPECT_EQ(memo.cClientName, QStringLiteral("备注"));
    // The width comes from the stored default of 80, not from the grid's fallback of 90.
    EXPECT_EQ(memo.clientWidth, 80);

    loginOperator(QStringLiteral("frmStoreInfo"), {"bView"});
    messages.clear();
    const int before = l->dialogs;
    l->NEdtColumnClick();
    EXPECT_EQ(l->dialogs, before);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("对不起，只有系统管理才有该权限！")});
}
