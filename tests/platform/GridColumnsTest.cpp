/*
 * Follows the column settings of a grid from stored rows to grid columns and back again. The first
 * tests call the conversion functions directly, the next one works on the editor table, and the
 * last ones drive the dialog that joins a key tree, the editor and a store. FakeStore supplies the
 * dialog's load, save and restore callbacks from memory, so a test can read back what was written.
 * A MessageRecorder takes the place of the message boxes and gives the answer to their questions.
 */
#include "platform/db/DbError.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/SqlFieldColumns.h"
#include "platform/grid/ui/ColumnSettingsEditor.h"
#include "platform/grid/ui/TfrmSetColumns.h"
#include "platform/ui/Messages.h"
#include "tests/platform/MessageBoxes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

SqlFieldRow row(int serial, const QString &field, const QString &defaultCaption, int fieldWidth = 80)
{
    SqlFieldRow r;
    r.dataNo = QStringLiteral("SQLGoods");
    r.serialNo = serial;
    r.sqFieldName = field;
    r.sqCFieldName = defaultCaption;
    r.fieldWidth = fieldWidth;
    // The operator's values start equal to the defaults, so a row is complete as built. Tests of
    // unset values clear them one by one.
    r.cClientName = defaultCaption;
    r.clientWidth = fieldWidth;
    r.clientVisibleFlag = true;
    return r;
}

QStringList fields(const QList<GridColumn> &cols)
{
    QStringList out;
    for (const GridColumn &c : cols)
        out << c.field;
    return out;
}

QStringList fields(const QList<SqlFieldRow> &rows)
{
    QStringList out;
    // Gives "2:A" for field A with SerialNo 2, so one comparison checks both the list order and
    // the numbering.
    for (const SqlFieldRow &r : rows)
        out << QStringLiteral("%1:%2").arg(r.serialNo).arg(r.sqFieldName);
    return out;
}

using MessageRecorder = test::MessageBoxes;

} // namespace

TEST(SqlFieldColumns, BuildsGridColumnsFromTheStoredRows)
{
    SqlFieldRow code = row(2, "GoodsCode", "商品编号", 70);
    code.keyFlag = true;
    code.readFlag = true;
    SqlFieldRow name = row(1, "GoodsName", "商品名称");
    name.cClientName = QStringLiteral("品名");
    name.clientWidth = 0; // not set: 90 pixels
    name.clientVisibleFlag = false;
    name.fixFlag = true;
    SqlFieldRow memo = row(3, "Memo", "备注", 120);
    memo.cClientName.clear(); // no caption of the operator's: the default one
    memo.clientWidth = -5;
    memo.clientVisibleFlag.reset(); // unset: the default visibility
    memo.visibleFlag = false;

    const QList<GridColumn> cols = columnsFromSqlFields({code, name, memo});
    ASSERT_EQ(fields(cols), QStringList({"GoodsName", "GoodsCode", "Memo"})); // SerialNo order
    EXPECT_EQ(cols[0].caption, QStringLiteral("品名"));
    // Neither a zero nor a negative operator width falls back to the row's default width when
    // columns are built: 0 with default 80 and -5 with default 120 both give 90.
    EXPECT_EQ(cols[0].width, 90);
    EXPECT_FALSE(cols[0].visible);
    EXPECT_TRUE(cols[0].fixed);
    EXPECT_FALSE(cols[0].readOnly);
    EXPECT_EQ(cols[0].tag, 1);
    EXPECT_EQ(cols[1].width, 70);
    EXPECT_TRUE(cols[1].readOnly);
    EXPECT_TRUE(cols[1].key);
    EXPECT_TRUE(cols[1].visible);
    EXPECT_EQ(cols[1].defaultCaption, QStringLiteral("商品编号"));
    EXPECT_EQ(cols[2].caption, QStringLiteral("备注"));
    EXPECT_EQ(cols[2].width, 90);
    EXPECT_FALSE(cols[2].visible);
    EXPECT_EQ(cols[2].defaultWidth, 120);

    // No rows: nothing to apply, the designed columns stay.
    EXPECT_TRUE(columnsFromSqlFields({}).isEmpty());

    // Completion works in place and keeps the list order, so memo stays first although its
    // SerialNo is 3.
    QList<SqlFieldRow> rows{memo, name};
    completeClientValues(rows);
    EXPECT_EQ(rows[0].cClientName, QStringLiteral("备注"));
    EXPECT_EQ(rows[0].clientWidth, -5); // only 0 counts as unset
    EXPECT_EQ(rows[0].clientVisibleFlag, std::optional<bool>(false));
    EXPECT_EQ(rows[1].cClientName, QStringLiteral("品名"));
    // Here the unset width becomes the row's own default of 80, not the 90 that
    // columnsFromSqlFields gives for the same row.
    EXPECT_EQ(rows[1].clientWidth, 80);
    EXPECT_EQ(rows[1].clientVisibleFlag, std::optional<bool>(false));
}

TEST(SqlFieldColumns, SavedLayoutTakesScreenOrderAndWidthsAndLosesNoRow)
{
    QList<SqlFieldRow> stored{row(1, "A", "甲"), row(2, "B", "乙"), row(3, "C", "丙"), row(4, "D", "丁")};
    stored[2].cClientName = QStringLiteral("自定");
    stored[2].clientVisibleFlag = false;

    // Declared before the grid, so the model is destroyed after the view that uses it.
    auto m = std::make_unique<QStandardItemModel>(1, 4);
    const QStringList names{"A", "B", "C", "D"};
    // The field name in the header is what ties a model column to its settings.
    for (int c = 0; c < 4; ++c)
        m->setHeaderData(c, Qt::Horizontal, names.at(c), FieldNameRole);
    DataGrid g;
    g.setColumns(columnsFromSqlFields(stored));
    g.setModel(m.get());
    QHeaderView *h = g.view()->horizontalHeader();
    h->moveSection(h->visualIndex(3), 0); // D first
    // resizeSection takes the logical index, unlike moveSection, so 0 is still A although D now
    // stands first on the screen.
    h->resizeSection(0, 150);             // A wider

    // SerialNo is given out afresh from 1 in screen order: D goes from 4 to 1, and A, B and C each
    // move down by one.
    QList<SqlFieldRow> out = sqlFieldsForSavedLayout(g.columns(), stored);
    EXPECT_EQ(fields(out), QStringList({"1:D", "2:A", "3:B", "4:C"}));
    EXPECT_EQ(out[1].clientWidth, 150);
    EXPECT_EQ(out[3].clientWidth, 80); // hidden column: its stored width
    // Captions and visibility stay as stored.
    EXPECT_EQ(out[3].cClientName, QStringLiteral("自定"));
    EXPECT_EQ(out[3].clientVisibleFlag, std::optional<bool>(false));

    // A grid column without a stored row is skipped; stored rows that no
    // column names are kept after the others.
    QList<GridColumn> screen = g.columns();
    // The screen order is D, A, B, C, so index 2 is B. With X inserted and Y appended it becomes
    // D, X, A, C, Y. X and Y use up no number, so C gets 3, and B, which no column names any more,
    // follows as 4.
    screen.removeAt(2); // B gone from the grid
    GridColumn extra;
    extra.field = QStringLiteral("X");
    extra.tag = 0;
    screen.insert(1, extra);
    GridColumn stray;
    stray.field = QStringLiteral("Y");
    stray.tag = 99;
    screen.append(stray);
    out = sqlFieldsForSavedLayout(screen, stored);
    EXPECT_EQ(fields(out), QStringList({"1:D", "2:A", "3:C", "4:B"}));
}

// ---------------------------------------------------------- column editor

TEST(ColumnSettingsEditor, EditsOrderAndValuesAroundFixedColumns)
{
    QList<GridColumn> cols = columnsFromSqlFields(
        {row(1, "A", "甲"), row(2, "Fix", "定"), row(3, "B", "乙"), row(4, "C", "丙")});
    cols[1].fixed = true;
    cols[2].caption = QStringLiteral("自定乙");
    cols[2].width = 33;
    ColumnSettingsEditor e;
    e.setColumns(cols);
    QTableWidget *t = e.table();
    ASSERT_EQ(t->rowCount(), 3); // the fixed column is not offered
    // Table rows do not match column indexes once a fixed column is left out: row 1 is B, which is
    // cols[2].
    EXPECT_EQ(t->item(1, ColumnSettingsEditor::DefaultCaption)->text(), QStringLiteral("乙"));
    EXPECT_EQ(t->item(1, ColumnSettingsEditor::Caption)->text(), QStringLiteral("自定乙"));
    EXPECT_FALSE(t->item(1, ColumnSettingsEditor::DefaultCaption)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(t->item(1, ColumnSettingsEditor::Caption)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(e.isChanged());

    // The values are set on the table items themselves, so the editor has to notice the change
    // without being told.
    t->item(0, ColumnSettingsEditor::Width)->setData(Qt::EditRole, 140);
    t->item(0, ColumnSettingsEditor::Visible)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(e.isChanged());
    // The top row has nowhere to go, so the move is refused with false.
    EXPECT_FALSE(e.moveUp(0));
    // The movable columns now run B, A, C and fill the places around Fix, which stays second. The
    // current row follows the moved one, so repeated moves would carry on with A.
    ASSERT_TRUE(e.moveDown(0)); // A below B
    EXPECT_EQ(e.currentRow(), 1);
    // The fixed column keeps its place between the others.
    EXPECT_EQ(fields(e.columns()), QStringList({"B", "Fix", "A", "C"}));
    const GridColumn a = e.columns().at(2);
    EXPECT_EQ(a.width, 140);
    EXPECT_FALSE(a.visible);

    // B gets back its caption and its width (33 to 80), and A, hidden above, is shown again.
    e.restoreDefaults();
    const QList<GridColumn> restored = e.columns();
    EXPECT_EQ(restored[0].caption, QStringLiteral("乙"));
    EXPECT_EQ(restored[0].width, 80);
    EXPECT_TRUE(restored[2].visible);
    EXPECT_EQ(fields(restored), QStringList({"B", "Fix", "A", "C"})); // order is not a default
}

namespace {

// A stand-in for the XTSqlField table of two keys.
struct FakeStore
{
    // Keys are compared with their case, so the dialog has to ask with the stored spelling.
    QHash<QString, QList<SqlFieldRow>> rows;
    QStringList saves;
    QStringList restores;
    bool failSave = false;

    ColumnStore store()
    {
        // The callbacks hold a pointer to this object, so the store must outlive the dialog and
        // stay where it is. The tests declare it before the dialog for that reason.
        ColumnStore s;
        // value() returns an empty list for an unknown key and adds no entry, so loading never
        // changes the store.
        s.load = [this](const QString &dataNo) { return rows.value(dataNo); };
        s.save = [this](const QString &dataNo, const QList<SqlFieldRow> &r) {
            // Thrown before anything is recorded, so a failed save leaves both the list of saves
            // and the rows as they were.
            if (failSave)
                throw DbError(QStringLiteral("disk full"));
            saves << dataNo;
            rows[dataNo] = r;
        };
        // The defaults are written to the stored rows and not handed back, so the caller sees them
        // after loading again.
        s.restoreDefaults = [this](const QString &dataNo) {
            restores << dataNo;
            for (SqlFieldRow &r : rows[dataNo]) {
                r.cClientName = r.sqCFieldName;
                r.clientWidth = r.fieldWidth;
                r.clientVisibleFlag = r.visibleFlag;
            }
        };
        return s;
    }
};

QList<SqlDataKey> keys()
{
    // Each entry is key, caption and parent group. The order matters to the tests: 基本资料 has to be
    // the first node for the search that skips it, and SQLGoodsType has to precede SQLGoods for
    // the exact match.
    return {
        {"G1", "基本资料", "0"},
        {"SQLGoodsType", "商品类别", "基本资料"},
        {"SQLGoods", "商品资料", "基本资料"},
        {"G2", "单据", "0"},
        {"SQLJHOrderDetail", "进货单明细", "单据"},
    };
}

// Walks the whole tree, children included, and compares the key with its case. Returns null if no
// node carries it.
QTreeWidgetItem *nodeOf(TfrmSetColumns &d, const QString &dataNo)
{
    for (QTreeWidgetItemIterator it(d.tree()); *it; ++it)
        if ((*it)->data(0, TfrmSetColumns::DataNoRole).toString() == dataNo)
            return *it;
    return nullptr;
}

} // namespace

TEST(TfrmSetColumns, OpensOnTheGivenKeyAndSavesBack)
{
    FakeStore fs;
    SqlFieldRow fixedRow = row(1, "GoodsNo", "内码");
    fixedRow.fixFlag = true;
    SqlFieldRow unset = row(3, "Model", "规格", 60);
    unset.cClientName.clear();
    unset.clientWidth = 0;
    unset.clientVisibleFlag.reset();
    fs.rows["SQLGoods"] = {fixedRow, row(2, "GoodsCode", "编号"), unset, row(4, "Memo", "备注")};
    fs.rows["SQLGoodsType"] = {row(1, "TypeName", "类别")};

    TfrmSetColumns d(keys(), fs.store());
    // Given in lower case on purpose: the key is found regardless of case, and currentDataNo then
    // reports the spelling of the key list. It has to be set before init, which opens the node.
    d.setIniDataNo("sqlgoods");
    d.init();
    // The tree: groups from "0", keys under the group named by their DataType.
    ASSERT_EQ(d.tree()->topLevelItemCount(), 2);
    EXPECT_EQ(d.tree()->topLevelItem(0)->childCount(), 2);
    // Opened on the exact key, not on the longer key listed before it.
    EXPECT_EQ(d.currentDataNo(), QStringLiteral("SQLGoods"));
    EXPECT_EQ(d.tree()->currentItem(), nodeOf(d, "SQLGoods"));
    EXPECT_EQ(d.dataNoEdit()->text(), QStringLiteral("sqlgoods"));
    // Unset operator values are completed; the fixed column is not offered.
    QTableWidget *t = d.editor()->table();
    // Rows 0 to 2 are GoodsCode, Model and Memo.
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->item(1, ColumnSettingsEditor::Caption)->text(), QStringLiteral("规格"));
    EXPECT_EQ(t->item(1, ColumnSettingsEditor::Width)->data(Qt::EditRole).toInt(), 60);
    // row() leaves visibleFlag alone, so this relies on a new SqlFieldRow being visible by
    // default.
    EXPECT_EQ(t->item(1, ColumnSettingsEditor::Visible)->checkState(), Qt::Checked);

    t->item(0, ColumnSettingsEditor::Caption)->setText(QStringLiteral("货号"));
    d.editor()->moveDown(0);
    EXPECT_TRUE(d.isChanged());
    d.saveColumns();
    EXPECT_EQ(fs.saves, QStringList({"SQLGoods"}));
    // The fixed row keeps SerialNo 1; the others are renumbered as ordered.
    EXPECT_EQ(fields(fs.rows["SQLGoods"]), QStringList({"1:GoodsNo", "2:Model", "3:GoodsCode", "4:Memo"}));
    // The new caption went along with GoodsCode when it moved from second to third place.
    EXPECT_EQ(fs.rows["SQLGoods"][2].cClientName, QStringLiteral("货号"));
    // Nobody edited Model's width. The value filled in on loading is written back, so a save also
    // makes unset values permanent.
    EXPECT_EQ(fs.rows["SQLGoods"][1].clientWidth, 60);
    // Opened on a key: the save closes the dialog and says so.
    EXPECT_TRUE(d.isSaved());
    EXPECT_FALSE(d.isChanged());
    // The opening key is used up by a successful save; after a failed one it remains.
    EXPECT_TRUE(d.iniDataNo().isEmpty());
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST(TfrmSetColumns, AsksBeforeLeavingEditsAndRestoresDefaults)
{
    FakeStore fs;
    fs.rows["SQLGoods"] = {row(1, "GoodsCode", "编号"), row(2, "GoodsName", "名称")};
    fs.rows["SQLGoods"][1].cClientName = QStringLiteral("品名");
    fs.rows["SQLJHOrderDetail"] = {row(1, "Quantity", "数量")};
    TfrmSetColumns d(keys(), fs.store());
    d.init();
    EXPECT_TRUE(d.currentDataNo().isEmpty()); // no key given: nothing loaded

    // Search by name starts from the second node; groups only expand.
    d.moduleNameEdit()->setText("明细");
    // No earlier caption contains 明细, so the search passes the other nodes and loads this key.
    ASSERT_TRUE(d.search());
    EXPECT_EQ(d.currentDataNo(), QStringLiteral("SQLJHOrderDetail"));
    d.moduleNameEdit()->setText("基本");
    EXPECT_FALSE(d.search()); // only the first node matches
    d.moduleNameEdit()->clear();

    d.nodeClicked(nodeOf(d, "SQLGoods"));
    // Leaves an unsaved edit behind, which is what makes the next click ask.
    d.editor()->table()->item(0, ColumnSettingsEditor::Caption)->setText("X");
    {
        // Each recorder has its own block, so its texts cover one action and an answer of No does
        // not carry over to the next.
        MessageRecorder rec;
        rec.answer = MessageResult::No;
        d.nodeClicked(nodeOf(d, "SQLJHOrderDetail"));
        EXPECT_EQ(rec.texts(), QStringList({"列设置已改变！要保存设置吗？"}));
        EXPECT_EQ(rec.seen.first().title, QStringLiteral("提示"));
    }
    // No drops the edit and still moves on to the other key: nothing reaches the store, and the
    // editor counts as unchanged.
    EXPECT_TRUE(fs.saves.isEmpty());
    EXPECT_FALSE(d.isChanged());
    d.nodeClicked(nodeOf(d, "SQLGoods"));
    d.editor()->table()->item(0, ColumnSettingsEditor::Caption)->setText("Y");
    {
        MessageRecorder rec;
        d.nodeClicked(nodeOf(d, "SQLJHOrderDetail")); // Yes: saved, and the dialog stays
    }
    EXPECT_EQ(fs.saves, QStringList({"SQLGoods"}));
    EXPECT_EQ(fs.rows["SQLGoods"][0].cClientName, QStringLiteral("Y"));
    // This dialog was opened without a key, so a save neither closes it nor sets isSaved, unlike
    // in the test above.
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(d.currentDataNo(), QStringLiteral("SQLJHOrderDetail"));

    // Restore defaults: asked first; No leaves everything alone.
    d.nodeClicked(nodeOf(d, "SQLGoods"));
    {
        MessageRecorder rec;
        rec.answer = MessageResult::No;
        d.restoreDefaults();
        EXPECT_EQ(rec.texts(), QStringList({"确认要恢复默认值吗？"}));
    }
    EXPECT_TRUE(fs.restores.isEmpty());
    {
        MessageRecorder rec;
        // With the recorder's own answer, Yes, the restore goes ahead.
        d.restoreDefaults();
    }
    EXPECT_EQ(fs.restores, QStringList({"SQLGoods"}));
    // The key is loaded again, so the editor shows the defaults.
    EXPECT_EQ(d.editor()->table()->item(0, ColumnSettingsEditor::Caption)->text(), QStringLiteral("编号"));
    // Both rows are back at their defaults: the saved Y gives way to 编号, and 品名, stored before the
    // dialog opened, to 名称.
    EXPECT_EQ(d.editor()->table()->item(1, ColumnSettingsEditor::Caption)->text(), QStringLiteral("名称"));
}

TEST(TfrmSetColumns, AFailedSaveIsShownAndKeepsTheEdits)
{
    FakeStore fs;
    fs.rows["SQLGoods"] = {row(1, "GoodsCode", "编号")};
    fs.failSave = true;
    TfrmSetColumns d(keys(), fs.store());
    d.setIniDataNo("SQLGoods");
    d.init();
    d.editor()->table()->item(0, ColumnSettingsEditor::Caption)->setText("Z");
    // Has to exist before the save, so that the error box is recorded and does not wait for a
    // user.
    MessageRecorder rec;
    // The DbError from the store is caught inside saveColumns and shown; if it came through, the
    // test would end here.
    d.saveColumns();
    ASSERT_EQ(rec.seen.size(), 1);
    EXPECT_TRUE(rec.seen.first().text.contains("disk full"));
    EXPECT_EQ(rec.seen.first().icon, MessageIcon::Critical);
    // After the failure the dialog stands as before the save, with the edit, its changed state and
    // the opening key, so the operator can try again.
    EXPECT_TRUE(d.isChanged());
    EXPECT_FALSE(d.isSaved());
    EXPECT_EQ(d.iniDataNo(), QStringLiteral("SQLGoods"));
    EXPECT_EQ(d.editor()->table()->item(0, ColumnSettingsEditor::Caption)->text(), QStringLiteral("Z"));
}
