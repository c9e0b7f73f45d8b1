/*
 * Checks how a DataGrid shows, totals, sorts, masks, exports and edits the rows of an item model.
 * A test usually builds a TableModel with makeModel, describes the columns with col, hands both to
 * a grid and then compares the grid's answers with values worked out by hand. Two numberings run
 * side by side: source rows and model columns stay with the data, while view rows and visual
 * indexes follow sorting and dragging, and sourceRow, viewRow and modelColumn lead from one to the
 * other. Tests that send keys or clicks must show the grid first. The clipboard and the installed
 * spreadsheet writer are shared by the whole process.
 */
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/ui/Messages.h"
#include "tests/platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// A model whose rows can be replaced wholesale, as a data set does on a new query.
class TableModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // Sends the reset signals without touching an item, so a listener must read the whole model
    // again. The two calls have to stay paired, as views expect an end for each beginning.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
};

// Field names go on FieldNameRole; the display captions differ from them on purpose.
std::unique_ptr<TableModel> makeModel(const QStringList &fields, const QList<QVariantList> &rows)
{
    // The column count comes from the field list and not from the rows, so a model without rows
    // still has its named columns. The size must be set first, since QStandardItemModel refuses
    // header data for a column it does not have.
    auto m = std::make_unique<TableModel>(int(rows.size()), int(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
        m->setHeaderData(c, Qt::Horizontal, fields.at(c), FieldNameRole);
        // Field Price gets the title T_Price. A lookup by title instead of by field name would
        // therefore fail in the tests.
        m->setHeaderData(c, Qt::Horizontal, QStringLiteral("T_") + fields.at(c), Qt::DisplayRole);
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            // The value goes in as a QVariant and keeps its type, so 10 and "10" stay different
            // for sorting and formatting. A row shorter than the field list yields an invalid
            // QVariant, which stands for a null.
            auto *item = new QStandardItem;
            // QStandardItem keeps one value for the edit and display roles, so tests may read a
            // cell back without naming a role.
            item->setData(rows.at(r).value(c), Qt::EditRole);
            // The model takes ownership of the item.
            m->setItem(r, c, item);
        }
    return m;
}

// The caption stays unset here, so the column shows the model's own title unless a test gives it
// one.
GridColumn col(const QString &field, int width = 80)
{
    GridColumn c;
    c.field = field;
    c.width = width;
    return c;
}

// Walks the view rows from top to bottom and fetches each value from the source model through
// sourceRow. The result shows the order of the rows but holds the raw values, untouched by display
// formats.
QList<QVariant> columnInViewOrder(const DataGrid &g, const QString &field)
{
    QList<QVariant> out;
    const int c = g.modelColumn(field);
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.model()->index(g.sourceRow(r), c).data(Qt::EditRole);
    return out;
}

// Gives a sort order as a short list of names such as r3, r1, r2. The model needs a field Id for
// this.
QStringList idsInViewOrder(const DataGrid &g)
{
    QStringList out;
    for (const QVariant &v : columnInViewOrder(g, QStringLiteral("Id")))
        out << v.toString();
    return out;
}

using MessageRecorder = test::MessageBoxes;

} // namespace

// ------------------------------------------------------------ column mapping

TEST(DataGrid, MapsColumnsByFieldNameIgnoringCaseAndHidesTheRest)
{
    auto m = makeModel({"GoodsCode", "GoodsName", "Price", "Memo"}, {{"001", "Pen", 1.5, "x"}});
    // One model has no field-name role: its header text names the fields.
    QStandardItemModel plain(1, 2);
    plain.setHorizontalHeaderLabels({"Code", "Name"});

    // The grid gets a bare pointer and the test keeps ownership of the model. Declaring the grid
    // after the model means it is destroyed first and never outlives its data.
    DataGrid g;
    GridColumn price = col("PRICE");
    price.caption = QStringLiteral("单价");
    // The order differs from the model's on purpose: Price is model column 2 but is listed first.
    // NoSuchField has no column in the model and must do no harm; it merely maps to -1.
    g.setColumns({price, col("goodscode"), col("NoSuchField")});
    g.setModel(m.get());
    EXPECT_EQ(g.modelColumn("Price"), 2);
    EXPECT_EQ(g.modelColumn("GOODSCODE"), 0);
    EXPECT_EQ(g.modelColumn("NoSuchField"), -1);
    const QHeaderView *h = g.view()->horizontalHeader();
    // The list's order is the on-screen order; unnamed model columns are hidden.
    EXPECT_EQ(h->visualIndex(2), 0);
    // goodscode is second in the list, so model column 0 lands at visual position 1.
    EXPECT_EQ(h->visualIndex(0), 1);
    EXPECT_TRUE(h->isSectionHidden(1));
    EXPECT_TRUE(h->isSectionHidden(3));
    EXPECT_EQ(g.view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("单价"));
    // No caption: the model's own title.
    EXPECT_EQ(g.view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("T_GoodsCode"));

    DataGrid g2;
    // Only name is listed, so column 0 with the label Code is hidden, and NAME still finds column
    // 1.
    g2.setColumns({col("name")});
    g2.setModel(&plain);
    EXPECT_EQ(g2.modelColumn("NAME"), 1);
    EXPECT_TRUE(g2.view()->isColumnHidden(0));

    // Without a column list every model column shows.
    DataGrid g3;
    // No setColumns call comes before this, so the four columns must be made from the model
    // itself.
    g3.setModel(m.get());
    EXPECT_EQ(g3.columns().size(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(g3.view()->isColumnHidden(c));
}

TEST(DataGrid, FormatsNumbersAndAlignsThem)
{
    // The second row covers the awkward values: an amount held as text, a null number and a null
    // date.
    auto m = makeModel({"Name", "Amount", "Qty", "BillDate"},
                       {{"a", 1234.5, 3, QDate(2024, 2, 29)}, {"b", QStringLiteral("12.345"), QVariant(), QVariant()}});
    DataGrid g;
    GridColumn amount = col("Amount");
    amount.displayFormat = QStringLiteral("#,##0.00");
    g.setColumns({col("Name"), amount, col("Qty"), col("BillDate")});
    g.setModel(m.get());
    // The format groups thousands and fills up to two decimals, so 1234.5 becomes 1,234.50. In the
    // next row 12.345 becomes 12.35, so surplus decimals are rounded and not cut off.
    EXPECT_EQ(g.displayText(0, "Amount"), QStringLiteral("1,234.50"));
    // NUMERIC values that arrive as text format as numbers too.
    EXPECT_EQ(g.displayText(1, "Amount"), QStringLiteral("12.35"));
    EXPECT_EQ(g.displayText(0, "Qty"), QStringLiteral("3"));
    // A null shows as an empty cell, not as 0.
    EXPECT_EQ(g.displayText(1, "Qty"), QString());
    EXPECT_EQ(g.displayText(0, "BillDate"), QStringLiteral("2024-02-29"));
    const QAbstractItemModel *vm = g.view()->model();
    const int right = int(Qt::AlignRight | Qt::AlignVCenter), left = int(Qt::AlignLeft | Qt::AlignVCenter);
    // Row 1 holds its amount as text and still aligns right, so the cell is treated as the number
    // it spells.
    EXPECT_EQ(vm->index(0, 1).data(Qt::TextAlignmentRole).toInt(), right);
    EXPECT_EQ(vm->index(1, 1).data(Qt::TextAlignmentRole).toInt(), right);
    EXPECT_EQ(vm->index(0, 0).data(Qt::TextAlignmentRole).toInt(), left);
    // Titles are centred.
    EXPECT_EQ(vm->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

// ------------------------------------------------------------------- footer

TEST(DataGrid, FooterFollowsEditsInsertsRemovalsAndResets)
{
    auto m = makeModel({"GoodsCode", "Quantity", "Amount", "Memo"},
                       {{"A", 2, 10.10, "x"}, {"B", 3, 20.20, QVariant()}, {"C", QVariant(), 0.30, ""}});
    DataGrid g;
    GridColumn memo = col("Memo");
    memo.footer = FooterKind::Count;
    GridColumn amount = col("Amount");
    amount.displayFormat = QStringLiteral("#,##0.00");
    g.setColumns({col("GoodsCode"), col("Quantity"), amount, memo});
    g.setModel(m.get());
    // GoodsCode heads this list and holds no numbers; its footer cell shows the word for total
    // instead of a sum.
    g.setFooterSums({"GoodsCode", "Quantity", "Amount"});
    // Set after the sums because Memo is not in their list. The empty list at the end of the test
    // must take this count away as well, or hasFooter would stay true.
    g.setColumnFooter("Memo", FooterKind::Count);
    ASSERT_TRUE(g.hasFooter());

    EXPECT_EQ(g.footerText("GoodsCode"), QStringLiteral("合计"));
    // The null in row C adds nothing: 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(g.footerValue("Quantity").toDouble(), 5);
    // Exact at four decimals: 10.10 + 20.20 + 0.30 is 30.60, not 30.599999...
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 30.6);
    EXPECT_EQ(g.footerText("Amount"), QStringLiteral("30.60"));
    EXPECT_EQ(g.footerValue("Memo").toLongLong(), 1); // null and empty do not count

    m->setData(m->index(1, 2), 1000.05);                    // edit
    m->setData(m->index(2, 1), QStringLiteral("4.5"));      // numeric text counts
    m->setData(m->index(2, 3), QStringLiteral("y"));
    // Row B went from 20.20 to 1000.05, so the sum is 10.10 + 1000.05 + 0.30 = 1010.45. The
    // comparison is exact, which leaves no room for rounding errors left over from adding and
    // subtracting doubles.
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 1010.45);
    // The null in row C became the text 4.5, giving 2 + 3 + 4.5 = 9.5.
    EXPECT_DOUBLE_EQ(g.footerValue("Quantity").toDouble(), 9.5);
    EXPECT_EQ(g.footerValue("Memo").toLongLong(), 2);
    EXPECT_EQ(g.footerText("Amount"), QStringLiteral("1,010.45"));

    // The new items hold text, so the sums must read numbers out of strings here too: 1010.45 -
    // 0.45 = 1010.00. The row goes in between A and B and shifts the later rows by one.
    m->insertRow(1, {new QStandardItem("D"), new QStandardItem("1"), new QStandardItem("-0.45"),
                     new QStandardItem("z")});                        // insert in the middle
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 1010.0);
    EXPECT_EQ(g.footerValue("Memo").toLongLong(), 3);
    m->removeRows(0, 2);                                              // removes A and D
    // A took 10.10 and D took -0.45 with it: 1010.00 - 10.10 + 0.45 = 1000.35. For Quantity, B and
    // C remain with 3 + 4.5 = 7.5.
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 1000.35);
    EXPECT_DOUBLE_EQ(g.footerValue("Quantity").toDouble(), 7.5);
    // Row 0 is now B, whose amount drops from 1000.05 to 1.0; with C's 0.30 the sum is 1.3. A grid
    // that remembered old values by stale row numbers would subtract the wrong one.
    m->setData(m->index(0, 2), 1.0);                                  // an edit after the removal hits the right row
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 1.3);

    // A wholesale change behind the grid's back, announced by a reset.
    m->blockSignals(true);
    // With signals blocked the grid hears nothing of this edit. Only the reset that follows can
    // bring the sum to 100.0 + 0.30.
    m->item(0, 2)->setData(100.0, Qt::EditRole);
    m->blockSignals(false);
    m->reset();
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 100.3);

    m->removeRows(0, m->rowCount());
    // Exactly zero, with no residue from the many additions and subtractions before. A sum over no
    // rows is 0 and shows in the column's format, unlike an average, which has no value then.
    EXPECT_EQ(g.footerValue("Amount").toDouble(), 0.0);
    EXPECT_EQ(g.footerText("Amount"), QStringLiteral("0.00"));

    // An empty list removes the footer row.
    g.setFooterSums({});
    EXPECT_FALSE(g.hasFooter());
}

TEST(DataGrid, FooterAverageAndSortingLeaveSumsAlone)
{
    // The null row tells the two ways of averaging apart: (1 + 2) / 2 is 1.5, while counting the
    // null as a zero would give 1.
    auto m = makeModel({"Name", "Price"}, {{"a", 1}, {"b", QVariant()}, {"c", 2}});
    DataGrid g;
    GridColumn price = col("Price");
    price.footer = FooterKind::Avg;
    g.setColumns({col("Name"), price});
    g.setModel(m.get());
    EXPECT_DOUBLE_EQ(g.footerValue("Price").toDouble(), 1.5); // the null is not a zero
    g.setSortKeys({{"Price", Qt::DescendingOrder}});
    EXPECT_DOUBLE_EQ(g.footerValue("Price").toDouble(), 1.5);
    // With no rows left there is nothing to divide by, so the average is invalid and its text is
    // empty rather than 0.
    m->removeRows(0, 3);
    EXPECT_FALSE(g.footerValue("Price").isValid());
    EXPECT_EQ(g.footerText("Price"), QString());
}

// ------------------------------------------------------------------ sorting

TEST(DataGrid, SortsOnSeveralKeysStablyAndByKind)
{
    struct Case
    {
        // Printed when the case fails, as the cases share one loop and one expectation.
        const char *what;
        QList<DataGrid::SortKey> keys;
        // The Id values from top to bottom after sorting.
        QStringList expectedIds;
    };
    // Id | Code (text) | Qty (number) | Grp | Name | Day | Amount (numeric text, formatted column)
    const QList<QVariantList> rows = {
        {"r1", "10", 10, "b", "cherry", QDate(2024, 3, 1), "10.5"},
        {"r2", "9", 9, "a", "Banana", QDate(2023, 12, 31), "9.25"},
        {"r3", "100", 100, "b", "apple", QVariant(), "100"},
        {"r4", "9", 9.5, "a", "banana", QDate(2024, 1, 15), QVariant()},
        {"r5", "", QVariant(), "b", "Apple", QDate(2024, 3, 1), "-1"},
    };
    // The rows are picked so that a wrong comparison changes the order. Qty puts 9 before 10 while
    // Code puts "10" before "9", and a null sorts before every value, even before -1 in Amount.
    // The ties in Grp come out as r1, r3, r5 in both directions, so a descending sort must not be
    // an ascending one read backwards.
    const QList<Case> cases = {
        {"numbers compare as numbers", {{"Qty", Qt::AscendingOrder}}, {"r5", "r2", "r4", "r1", "r3"}},
        {"text compares as text", {{"Code", Qt::AscendingOrder}}, {"r5", "r1", "r3", "r2", "r4"}},
        {"numeric text in a formatted column compares as numbers",
         {{"Amount", Qt::AscendingOrder}}, {"r4", "r5", "r2", "r1", "r3"}},
        {"ties keep the source order ascending", {{"Grp", Qt::AscendingOrder}}, {"r2", "r4", "r1", "r3", "r5"}},
        {"ties keep the source order descending too", {{"Grp", Qt::DescendingOrder}}, {"r1", "r3", "r5", "r2", "r4"}},
        {"second key in its own direction",
         {{"Grp", Qt::AscendingOrder}, {"Qty", Qt::DescendingOrder}}, {"r4", "r2", "r3", "r1", "r5"}},
        {"keys apply in marking order",
         {{"Qty", Qt::DescendingOrder}, {"Grp", Qt::AscendingOrder}}, {"r3", "r1", "r4", "r2", "r5"}},
        {"text ignores case, equal names keep source order",
         {{"Name", Qt::AscendingOrder}}, {"r3", "r5", "r2", "r4", "r1"}},
        {"dates in time order, empty first", {{"Day", Qt::AscendingOrder}}, {"r3", "r2", "r4", "r1", "r5"}},
        {"empty last when descending", {{"Day", Qt::DescendingOrder}}, {"r1", "r5", "r4", "r2", "r3"}},
        {"no keys: the query order", {}, {"r1", "r2", "r3", "r4", "r5"}},
    };
    auto m = makeModel({"Id", "Code", "Qty", "Grp", "Name", "Day", "Amount"}, rows);
    DataGrid g;
    GridColumn amount = col("Amount");
    // The display format is what marks this text column as numeric. Code holds digits too but has
    // no format, so it sorts as text.
    amount.displayFormat = QStringLiteral("0.00");
    g.setColumns({col("Id"), col("Code"), col("Qty"), col("Grp"), col("Name"), col("Day"), amount});
    g.setModel(m.get());
    for (const Case &c : cases) {
        // Start from a different order each time: the result must not depend on it.
        g.setSortKeys({{"Name", Qt::DescendingOrder}});
        // Replaces the keys set just before instead of adding to them; otherwise Name would still
        // take part in the order.
        g.setSortKeys(c.keys);
        EXPECT_EQ(idsInViewOrder(g), c.expectedIds) << c.what;
    }
}

// With Ctrl a title goes through ascending, descending and unmarked, and the other keys stay. A
// plain click makes the title the only key, or turns it if it already is.
TEST(DataGrid, HeaderMarkingFollowsClickOrderAndClearsToQueryOrder)
{
    auto m = makeModel({"Id", "Grp", "Qty"}, {{"r1", "b", 1}, {"r2", "a", 2}, {"r3", "a", 1}, {"r4", "b", 2}});
    DataGrid g;
    g.setColumns({col("Id"), col("Grp"), col("Qty")});
    g.setModel(m.get());
    // Writes the keys as field names with + for ascending and - for descending, in their order of
    // priority.
    const auto keys = [&] {
        QStringList out;
        for (const auto &k : g.sortKeys())
            out << k.field + (k.order == Qt::AscendingOrder ? "+" : "-");
        return out;
    };

    g.markSortColumn("Grp", false);
    EXPECT_EQ(keys(), QStringList({"Grp+"}));
    g.markSortColumn("Qty", true); // Ctrl+click adds
    EXPECT_EQ(keys(), QStringList({"Grp+", "Qty+"}));
    // Group a comes first with r3 (1) before r2 (2), then group b with r1 (1) before r4 (2).
    // Turning Qty swaps the rows within each group and leaves the groups in place.
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r3", "r2", "r1", "r4"}));
    g.markSortColumn("Qty", true); // turns
    EXPECT_EQ(keys(), QStringList({"Grp+", "Qty-"}));
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r2", "r3", "r4", "r1"}));
    // The header shows the order numbers of the marks.
    EXPECT_EQ(g.sortPosition(g.modelColumn("Grp")), 1);
    Qt::SortOrder order;
    EXPECT_EQ(g.sortPosition(g.modelColumn("Qty"), &order), 2);
    EXPECT_EQ(order, Qt::DescendingOrder);
    EXPECT_EQ(g.sortPosition(g.modelColumn("Id")), 0);

    // The third Ctrl mark on Qty takes it out and leaves Grp as the only key. That is what lets
    // the next plain mark turn Grp instead of starting it afresh.
    g.markSortColumn("Qty", true); // removed
    g.markSortColumn("Grp", false); // the only key: a plain click turns it
    EXPECT_EQ(keys(), QStringList({"Grp-"}));
    g.markSortColumn("Qty", false); // a plain click on another column replaces the keys
    EXPECT_EQ(keys(), QStringList({"Qty+"}));
    // Qty is ascending here, so the first mark turns it and the second removes it. With no key
    // left the rows return to the model's order.
    g.markSortColumn("Qty", true);
    g.markSortColumn("Qty", true);
    EXPECT_TRUE(g.sortKeys().isEmpty());
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r1", "r2", "r3", "r4"}));

    // Real clicks on the titles, with Ctrl for the second.
    g.resize(400, 200);
    g.show();
    // The header must be laid out on screen before the section positions below mean anything and
    // before mouse events reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QHeaderView *h = g.view()->horizontalHeader();
    // Aims at the middle of a title, since a press close to a section's edge would start a resize
    // instead of a click. The position is in viewport coordinates, hence the clicks go to the
    // header's viewport.
    const auto centre = [&](const QString &field) {
        const int c = g.modelColumn(field);
        return QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    };
    // No keys are left at this point, so the plain click marks Qty ascending and the Ctrl+click
    // adds Grp after it.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, centre("Qty"));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ControlModifier, centre("Grp"));
    EXPECT_EQ(keys(), QStringList({"Qty+", "Grp+"}));
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r3", "r1", "r2", "r4"}));
    EXPECT_FALSE(g.view()->selectionModel()->hasSelection()); // title clicks sort, they do not select
    // While marking is off (a bill being edited) clicks change nothing.
    g.setSortMarkingEnabled(false);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, centre("Id"));
    EXPECT_EQ(keys(), QStringList({"Qty+", "Grp+"}));
}

TEST(DataGrid, SortKeepsCurrentRowAndRowNumbersAndResortsOnEdits)
{
    auto m = makeModel({"Id", "Grp", "Qty"}, {{"r1", "b", 1}, {"r2", "a", 2}, {"r3", "a", 1}});
    DataGrid g;
    g.setColumns({col("Id"), col("Grp"), col("Qty")});
    g.setModel(m.get());
    g.setCurrentSourceRow(2);
    QList<int> reported;
    // Connected after the current row is set, so that first change is not recorded and the list
    // must stay empty through the sort.
    QObject::connect(&g, &DataGrid::currentSourceRowChanged, [&](int r) { reported << r; });
    g.setSortKeys({{"Grp", Qt::AscendingOrder}, {"Qty", Qt::AscendingOrder}});
    EXPECT_EQ(g.currentSourceRow(), 2);
    // Source row 2 is r3 with group a and quantity 1, the smallest under both keys, so it moves to
    // the top. The current row is kept by source row; its view row changes.
    EXPECT_EQ(g.viewRow(2), 0);
    EXPECT_TRUE(reported.isEmpty()); // still the same record
    // Row numbers count the rows as shown, not the source rows.
    for (int r = 0; r < g.rowCount(); ++r)
        EXPECT_EQ(g.rowNumberText(r), QString::number(r + 1));
    EXPECT_EQ(g.rowNumberCaption(), QStringLiteral("序号"));

    // A change in the second key re-sorts too.
    m->setData(m->index(2, 2), 5);
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r2", "r3", "r1"}));
    EXPECT_EQ(g.currentSourceRow(), 2);
    // So does a change in the first.
    m->setData(m->index(0, 1), "a");
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r1", "r2", "r3"}));
    // New rows take their sorted place; after a removal, edits still reach
    // the right rows.
    m->insertRow(0, {new QStandardItem("r4"), new QStandardItem("a"), new QStandardItem("3")});
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r1", "r2", "r4", "r3"}));
    // The source order is now r4, r2, r3. The two edits below use these new row numbers, and the
    // grid has to have renumbered its own mapping to match.
    m->removeRow(1); // r1
    m->setData(m->index(1, 1), "b"); // r2
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r4", "r3", "r2"}));
    m->setData(m->index(2, 2), 0); // r3
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r3", "r4", "r2"}));
}

TEST(DataGrid, SortsTextByTheLocaleRules)
{
    auto m = makeModel({"Id", "Name"}, {{"r1", "张三"}, {"r2", "李四"}, {"r3", "王五"}});
    DataGrid g;
    g.setColumns({col("Id"), col("Name")});
    g.setModel(m.get());
    // Chinese rules compare these names by their pronunciation. By code point the order would be
    // 张, 李, 王, that is r1, r2, r3, so the expected order shows that the locale is really used.
    g.setSortLocale(QLocale(QLocale::Chinese, QLocale::China));
    g.setSortKeys({{"Name", Qt::AscendingOrder}});
    // li, wang, zhang
    EXPECT_EQ(idsInViewOrder(g), QStringList({"r2", "r3", "r1"}));
}

// ------------------------------------------------------------------- layout

TEST(DataGrid, LayoutRoundTripsOrderWidthsAndHiddenColumns)
{
    auto m = makeModel({"A", "B", "C", "D"}, {{1, 2, 3, 4}});
    DataGrid g;
    g.setColumns({col("A", 50), col("B", 60), col("C", 70), col("D", 80)});
    g.setModel(m.get());
    // The operator drags D to the front, widens B and a caller hides C.
    QHeaderView *h = g.view()->horizontalHeader();
    // moveSection takes visual positions, so column D is first looked up by its model index.
    // resizeSection below takes the model column itself.
    h->moveSection(h->visualIndex(3), 0);
    h->resizeSection(1, 133);
    g.setColumnVisible("C", false);
    const QByteArray saved = g.saveLayout();

    DataGrid other;
    // Starts from the original order and widths with nothing hidden, so each difference found
    // below must come from the restored layout.
    other.setColumns({col("A", 50), col("B", 60), col("C", 70), col("D", 80)});
    other.setModel(m.get());
    ASSERT_TRUE(other.restoreLayout(saved));
    QStringList order;
    for (const GridColumn &c : other.columns())
        order << c.field;
    // columns() lists the fields in their restored screen order, with the hidden C still among
    // them.
    EXPECT_EQ(order, QStringList({"D", "A", "B", "C"}));
    const QHeaderView *oh = other.view()->horizontalHeader();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(oh->visualIndex(c), h->visualIndex(c)) << c;
    EXPECT_EQ(oh->sectionSize(1), 133);
    EXPECT_TRUE(oh->isSectionHidden(2));
    EXPECT_FALSE(oh->isSectionHidden(3));
    // A hidden column keeps its width for when it shows again.
    other.setColumnVisible("C", true);
    EXPECT_EQ(oh->sectionSize(2), 70);

    // Not a layout: nothing changes.
    EXPECT_FALSE(other.restoreLayout("not json"));
    // Valid JSON without a column list is refused just like text that is not JSON, and the order
    // restored before remains.
    EXPECT_FALSE(other.restoreLayout("{\"x\":1}"));
    EXPECT_EQ(other.columns().first().field, QStringLiteral("D"));
    // A layout that names unknown fields and omits known ones: the known
    // ones it names come first, the rest keep their order after them.
    ASSERT_TRUE(other.restoreLayout(R"({"columns":[{"field":"zz","width":9},{"field":"c","width":44}]})"));
    order.clear();
    for (const GridColumn &c : other.columns())
        order << c.field;
    EXPECT_EQ(order, QStringList({"C", "D", "A", "B"}));
    EXPECT_EQ(oh->sectionSize(2), 44);
}

TEST(DataGrid, ColumnLayoutSurvivesAModelReset)
{
    auto m = makeModel({"A", "B", "C"}, {{1, 2, 3}});
    DataGrid g;
    g.setColumns({col("A", 50), col("B", 60), col("C", 70)});
    g.setModel(m.get());
    // The count applies to screen positions and not to model columns. Once C is dragged to the
    // front, C is the frozen column and A is not.
    g.setFrozenColumnCount(1);
    QHeaderView *h = g.view()->horizontalHeader();
    h->moveSection(h->visualIndex(2), 0);
    h->resizeSection(1, 99);
    // The reset must not throw away the dragged order, the widened B or the frozen column, neither
    // in the main table nor in the overlay.
    m->reset();
    EXPECT_EQ(h->visualIndex(2), 0);
    EXPECT_EQ(h->sectionSize(1), 99);
    EXPECT_TRUE(g.isFrozenColumn(2));
    EXPECT_FALSE(g.isFrozenColumn(0));
    EXPECT_EQ(g.frozenView()->horizontalHeader()->visualIndex(2), 0);
}

// ------------------------------------------------------------- cost masking

TEST(DataGrid, CostColumnsAreMaskedInViewCopyExportAndPrintData)
{
    auto m = makeModel({"GoodsCode", "CKPrice", "CKAmount", "Quantity"},
                       {{"001", 2.5, 25.0, 10}, {"002", 1.25, 5.0, 4}});
    DataGrid g;
    GridColumn price = col("CKPrice");
    price.displayFormat = QStringLiteral("0.###");
    g.setColumns({col("GoodsCode"), price, col("CKAmount"), col("Quantity")});
    g.setModel(m.get());
    // Cost fields match without regard to case: ckprice masks the column CKPrice.
    g.setCostColumns({"ckprice", "CKAmount"});
    g.setFooterSums({"GoodsCode", "Quantity", "CKAmount"});
    ASSERT_FALSE(g.isCostVisible()); // masked until the right is granted

    const QString mask = DataGrid::costMaskText();
    EXPECT_EQ(mask, QStringLiteral("******"));
    EXPECT_EQ(g.displayText(0, "CKPrice"), mask);
    EXPECT_EQ(g.displayText(1, "CKAmount"), mask);
    EXPECT_EQ(g.displayText(0, "Quantity"), QStringLiteral("10"));
    // The footer does not give the total away; business code still gets it.
    EXPECT_EQ(g.footerText("CKAmount"), mask);
    // The mask applies to the text alone; the value is still 25 + 5 = 30.
    EXPECT_EQ(g.footerValue("CKAmount").toDouble(), 30.0);

    // The print data: every value-carrying role masked, fields still named.
    const QAbstractItemModel *print = g.maskedModel();
    const int pc = g.modelColumn("CKPrice");
    // Display and edit roles give the mask text itself, so a reader of either role gets a string.
    // The other roles checked below give nothing at all, which keeps a value from slipping out
    // through a tooltip or a user role.
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole)})
        EXPECT_EQ(print->index(0, pc).data(role).toString(), mask) << role;
    for (int role : {int(Qt::ToolTipRole), int(Qt::UserRole), int(Qt::UserRole + 7)})
        EXPECT_FALSE(print->index(0, pc).data(role).isValid()) << role;
    EXPECT_EQ(print->headerData(pc, Qt::Horizontal, FieldNameRole).toString(), QStringLiteral("CKPrice"));
    // Not editable while masked (an editor would show the value).
    EXPECT_FALSE(print->index(0, pc).flags() & Qt::ItemIsEditable);
    // The flag alone would not stop code that writes through the view's model, so setData must
    // refuse as well and the source keeps 2.5.
    EXPECT_FALSE(g.view()->model()->setData(g.view()->model()->index(0, pc), 9.0));
    EXPECT_DOUBLE_EQ(m->index(0, 1).data().toDouble(), 2.5);
    // Nor sortable: the order would give the values away.
    g.markSortColumn("CKPrice", false);
    EXPECT_TRUE(g.sortKeys().isEmpty());

    const GridTable t = g.exportTable();
    ASSERT_EQ(t.columns.size(), 4);
    EXPECT_TRUE(t.columns.at(1).masked);
    // A masked cell holds the mask string in place of its number, while the open Quantity cell
    // keeps a real 10.
    EXPECT_EQ(t.rows.at(0).at(1).toString(), mask);
    EXPECT_EQ(t.rows.at(1).at(2).toString(), mask);
    EXPECT_EQ(t.rows.at(0).at(3).toInt(), 10);
    // The footer has one text per exported column: CKPrice has no sum and stays empty, and
    // Quantity adds up to 10 + 4 = 14.
    EXPECT_EQ(t.footer, QStringList({"合计", "", mask, "14"}));

    g.view()->selectAll();
    g.copySelection();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(mask));
    // The text 2.5 covers the first price and 25 covers both the amount 25 and the price 1.25, so
    // a leak in either cost column would show.
    EXPECT_FALSE(copied.contains("2.5"));
    EXPECT_FALSE(copied.contains("25"));

    // With the right the values show in their format and sort.
    g.setCostVisible(true);
    EXPECT_EQ(g.displayText(0, "CKPrice"), QStringLiteral("2.5"));
    EXPECT_EQ(g.footerText("CKAmount"), QStringLiteral("30"));
    // The export hands out the number again and not its formatted text.
    EXPECT_EQ(g.exportTable().rows.at(0).at(1).toDouble(), 2.5);
    g.markSortColumn("CKPrice", false);
    EXPECT_EQ(g.sortKeys().size(), 1);
    // Withdrawing the right drops the sort on the cost column.
    g.setCostVisible(false);
    EXPECT_TRUE(g.sortKeys().isEmpty());
    // The ascending sort had put row 1 with 1.25 above row 0 with 2.5. Dropping the key must also
    // restore the source order, or the order would still reveal which price is lower.
    EXPECT_EQ(g.sourceRow(0), 0);
}

// ------------------------------------------------------------------- export

TEST(DataGrid, ExportsVisibleColumnsInViewOrderToCsv)
{
    auto m = makeModel({"Code", "Name", "Amount", "Secret"},
                       {{"001", "Pen, blue", 1234.5, "s"}, {"002", "Say \"hi\"", -0.5, "t"}});
    DataGrid g;
    GridColumn amount = col("Amount");
    amount.displayFormat = QStringLiteral("#,##0.00");
    amount.caption = QStringLiteral("金额");
    // Secret is left out of the list and therefore hidden, so it must not reach the file. Name
    // comes before Code although the model has them the other way round.
    g.setColumns({col("Name"), col("Code"), amount});
    g.setModel(m.get());
    g.setSortKeys({{"Amount", Qt::AscendingOrder}});
    g.setFooterSums({"Name", "Amount"});

    QTemporaryDir dir;
    const QString file = dir.filePath("out.csv");
    QString error;
    // The file name decides the format: .csv gives comma-separated text here, whatever the
    // function is called.
    ASSERT_TRUE(ExportGridToXls(g, file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A UTF-8 byte order mark opens the file. It is three bytes long and is skipped before the
    // text is compared.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // The ascending sort puts -0.50 first. Fields with a comma or a quote are wrapped in quotes,
    // with inner quotes doubled. Amounts in the rows drop the thousands separator, while the
    // footer keeps its shown text 1,234.00 and so needs quotes. Lines end in CR LF, the last one
    // too.
    EXPECT_EQ(text, QStringLiteral("T_Name,T_Code,金额\r\n"
                                   "\"Say \"\"hi\"\"\",002,-0.50\r\n"
                                   "\"Pen, blue\",001,1234.50\r\n"
                                   "合计,,\"1,234.00\"\r\n"));
}

TEST(DataGrid, ExportRefusesAnEmptyGridAndUsesTheSpreadsheetWriter)
{
    auto m = makeModel({"Code"}, {});
    DataGrid g;
    g.setModel(m.get());
    QTemporaryDir dir;
    {
        // No error string is passed to this export, and the refusal arrives as one message box.
        // The block ends the recorder's life before the exports that follow.
        MessageRecorder rec;
        EXPECT_FALSE(ExportGridToXls(g, dir.filePath("x.xlsx")));
        ASSERT_EQ(rec.seen.size(), 1);
        EXPECT_EQ(rec.seen.first().text, QStringLiteral("没有可导出的数据"));
        EXPECT_EQ(rec.seen.first().title, QStringLiteral("提示！"));
    }
    m->appendRow(new QStandardItem("001"));
    QString error;
    // The default writer makes a real spreadsheet.
    EXPECT_TRUE(ExportGridToXls(g, dir.filePath("x.xlsx"), &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(dir.filePath("x.xlsx")).size(), 0);
    // A file that cannot be written fails with a reason.
    EXPECT_FALSE(ExportGridToXls(g, dir.filePath("no/such/folder/x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
    GridTable handed;
    QString handedFile;
    // Stands in for the real writer and keeps the table and the path it receives. Returning true
    // makes the export report success without a file being written.
    setSpreadsheetWriter([&](const GridTable &t, const QString &file, QString *) {
        handed = t;
        handedFile = file;
        return true;
    });
    EXPECT_TRUE(ExportGridToXls(g, dir.filePath("x.xlsx")));
    // The installed writer refers to local variables of this test, so it must be taken out before
    // they go. This stands ahead of the ASSERT below, which would leave the test at once on
    // failure.
    setSpreadsheetWriter({});
    EXPECT_EQ(handedFile, dir.filePath("x.xlsx"));
    ASSERT_EQ(handed.rows.size(), 1);
    EXPECT_EQ(handed.rows.first().first().toString(), QStringLiteral("001"));
    EXPECT_EQ(handed.titles(), QStringList({"T_Code"}));
}

// ------------------------------------------------------------------- frozen

TEST(DataGrid, FrozenColumnsStayInViewWhileScrollingSideways)
{
    QStringList fields;
    QVariantList row;
    // Twenty columns of 80 pixels are far wider than the 500-pixel window, so there is something
    // to scroll.
    for (int c = 0; c < 20; ++c) {
        fields << QStringLiteral("F%1").arg(c);
        row << c;
    }
    auto m = makeModel(fields, {row, row, row});
    DataGrid g;
    QList<GridColumn> cols;
    for (const QString &f : fields)
        cols << col(f, 80);
    g.setColumns(cols);
    g.setModel(m.get());
    g.setColumnVisible("F0", false); // frozen columns count among the visible ones
    g.setFrozenColumnCount(2);
    g.resize(500, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    QTableView *v = g.view();
    QTableView *f = g.frozenView();
    EXPECT_TRUE(g.isFrozenColumn(1));
    EXPECT_TRUE(g.isFrozenColumn(2));
    EXPECT_FALSE(g.isFrozenColumn(0));
    // With F0 hidden the two frozen columns are F1 and F2: 2 * 80 = 160.
    EXPECT_EQ(g.frozenWidth(), 160);

    QScrollBar *hs = v->horizontalScrollBar();
    ASSERT_GT(hs->maximum(), 0);
    // Scrolls to the far right, where the frozen columns have long left the main table.
    hs->setValue(hs->maximum());
    QCoreApplication::processEvents();
    EXPECT_LT(v->columnViewportPosition(1), 0); // gone from the main table...
    ASSERT_TRUE(f->isVisible());                 // ...but the overlay still shows it
    // The overlay lies exactly over the left edge of the main table's viewport and covers its
    // first 160 pixels.
    EXPECT_EQ(f->geometry().left(), v->viewport()->geometry().left());
    EXPECT_EQ(f->width(), 160);
    EXPECT_EQ(f->columnViewportPosition(1), 0);
    EXPECT_EQ(f->columnViewportPosition(2), 80);
    for (int c = 3; c < 20; ++c)
        EXPECT_TRUE(f->isColumnHidden(c)) << c;
    // The last column is fully reachable to the right of the overlay.
    EXPECT_LE(v->columnViewportPosition(19) + 80, v->viewport()->width());

    // Going to a cell that scrolled under the overlay brings it out again.
    v->setCurrentIndex(v->model()->index(0, 3));
    // Being inside the viewport is not enough: at position 0 the cell would lie beneath the
    // overlay, so it has to start at 160 or further right.
    EXPECT_GE(v->columnViewportPosition(3), 160);
    // Resizing a frozen column in either view keeps both in step.
    f->horizontalHeader()->resizeSection(1, 100);
    EXPECT_EQ(v->horizontalHeader()->sectionSize(1), 100);
    EXPECT_EQ(f->width(), 180);
    // Moving another column to the front changes what is frozen.
    QHeaderView *h = v->horizontalHeader();
    // F10 takes the first place and F1 becomes the second visible column, since the hidden F0 does
    // not count. That pushes F2 out of the frozen pair.
    h->moveSection(h->visualIndex(10), 0);
    EXPECT_TRUE(g.isFrozenColumn(10));
    EXPECT_TRUE(g.isFrozenColumn(1));
    EXPECT_FALSE(g.isFrozenColumn(2));
    EXPECT_FALSE(f->isColumnHidden(10));
    EXPECT_EQ(f->horizontalHeader()->visualIndex(10), 0);
    // Rows scroll together.
    EXPECT_EQ(f->verticalScrollBar()->value(), v->verticalScrollBar()->value());
}

// Records the header sections a header paints: their text and rectangle.
class HeaderPaintRecorder : public QProxyStyle
{
public:
    struct Painted
    {
        QString text;
        QRect rect;
    };
    // Filled while painting and never emptied by the class itself; a test clears it before the
    // paint it wants to look at.
    QList<Painted> painted;

    // Notes the text and rectangle of a header and then passes the call on, so the header is
    // painted as usual. The method is const in the base class, hence the const_cast. An option of
    // another type makes the cast return null and is not recorded.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_Header)
            if (const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(option))
                const_cast<HeaderPaintRecorder *>(this)->painted.append({h->text, h->rect});
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // A title painted more than once over the same rectangle counts once, so the result tells
    // where a text appears and not how often it was drawn.
    QList<QRect> rectsOf(const QString &text) const
    {
        QList<QRect> out;
        for (const Painted &p : painted)
            if (p.text == text && !out.contains(p.rect))
                out << p.rect;
        return out;
    }
};

TEST(DataGrid, TwoLevelTitlesMergeEqualUpperTitlesOfNeighbours)
{
    auto m = makeModel({"GoodsName", "OpenQty", "OpenAmount", "InQty", "InAmount", "Memo"}, {{"笔", 1, 2, 3, 4, "x"}});
    DataGrid g;
    g.setColumns({col("GoodsName", 90), col("OpenQty", 60), col("OpenAmount", 70), col("InQty", 50),
                  col("InAmount", 80), col("Memo", 60)});
    g.setModel(m.get());
    // The line break splits a caption into its upper and lower title. Neighbours with the same
    // upper title form a group.
    const std::pair<const char *, const char *> captions[] = {
        {"OpenQty", "期初\n数量"}, {"OpenAmount", "期初\n金额"}, {"InQty", "入库\n数量"}, {"InAmount", "入库\n金额"}};
    for (const auto &c : captions)
        g.setColumnCaption(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
    g.resize(600, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QHeaderView *h = g.view()->horizontalHeader();
    const int half = h->viewport()->height() / 2;
    // The upper half of the header from the left edge of the first section to the right edge of
    // the last. It asks the header each time it is called, so it stays right after columns move or
    // when a caption makes a column wider than requested.
    const auto span = [h, half](int first, int last) {
        const int left = h->sectionViewportPosition(first);
        return QRect(left, 0, h->sectionViewportPosition(last) + h->sectionSize(last) - left, half);
    };

    // Neighbours with one upper title share one rectangle; one-line captions have none.
    EXPECT_TRUE(g.upperTitleRect("GoodsName").isNull());
    EXPECT_TRUE(g.upperTitleRect("Memo").isNull());
    EXPECT_EQ(g.upperTitleRect("OpenQty"), span(1, 2));
    EXPECT_EQ(g.upperTitleRect("OpenAmount"), span(1, 2));
    EXPECT_EQ(g.upperTitleRect("InQty"), span(3, 4));
    EXPECT_GE(h->height(), 2 * h->fontMetrics().height()) << "room for both lines";

    // Painted: each upper title over its group, each lower title under its own column only.
    auto *recorder = new HeaderPaintRecorder;
    // setStyle does not take ownership of a style, so the header is made its parent and deletes
    // it.
    recorder->setParent(h);
    h->setStyle(recorder);
    // Drops whatever was painted while the style was being installed. repaint then paints at once
    // instead of waiting for the event loop.
    recorder->painted.clear();
    h->viewport()->repaint();
    EXPECT_EQ(recorder->rectsOf(QStringLiteral("期初")), QList<QRect>{span(1, 2)});
    EXPECT_EQ(recorder->rectsOf(QStringLiteral("入库")), QList<QRect>{span(3, 4)});
    const QList<QRect> quantities = recorder->rectsOf(QStringLiteral("数量"));
    ASSERT_EQ(quantities.size(), 2);
    // The lower title fills the rest of the height below the upper half and keeps to the width of
    // its own column.
    EXPECT_EQ(quantities[0], QRect(span(1, 1).left(), half, h->sectionSize(1), h->viewport()->height() - half));
    // The two-line caption must not also be painted as a whole, or it would show through beneath
    // the split titles.
    EXPECT_TRUE(recorder->rectsOf(QStringLiteral("期初\n数量")).isEmpty());
    EXPECT_EQ(recorder->rectsOf(QStringLiteral("T_GoodsName")).size(), 1);

    // A column of another title moved in between splits a group, unless it
    // is hidden; so does the edge of the frozen columns.
    h->moveSection(h->visualIndex(5), 4); // Memo between 入库|数量 and 入库|金额
    EXPECT_EQ(g.upperTitleRect("InQty"), span(3, 3));
    EXPECT_EQ(g.upperTitleRect("InAmount"), span(4, 4));
    g.setColumnVisible("Memo", false);
    EXPECT_EQ(g.upperTitleRect("InQty"), span(3, 4));
    EXPECT_EQ(g.upperTitleRect("InAmount"), span(3, 4));
    EXPECT_TRUE(g.upperTitleRect("Memo").isNull());
    g.setColumnVisible("Memo", true);
    // Freezes GoodsName and OpenQty. The group of OpenQty and OpenAmount is now cut at the edge of
    // the overlay, and each half has a rectangle of its own.
    g.setFrozenColumnCount(2);
    EXPECT_EQ(g.upperTitleRect("OpenAmount"), span(2, 2));
    const QHeaderView *fh = g.frozenView()->horizontalHeader();
    // The rectangle of a frozen column is measured in the overlay's header and not in the main
    // one.
    EXPECT_EQ(g.upperTitleRect("OpenQty"),
              QRect(fh->sectionViewportPosition(1), 0, fh->sectionSize(1), fh->viewport()->height() / 2));
}

// ---------------------------------------------------------- keyboard, edits

TEST(DataGrid, EnterAndTabMoveToTheNextEditableCellAndEnterCommits)
{
    auto m = makeModel({"Ro", "B", "Hidden", "D"}, {{"x", 1, 0, 2}, {"y", 3, 0, 4}});
    DataGrid g;
    GridColumn ro = col("Ro");
    // The columns are a read-only one, an editable one, a hidden one and another editable one, so
    // stepping has something to skip both within a row and on the way to the next.
    ro.readOnly = true;
    GridColumn hidden = col("Hidden");
    hidden.visible = false;
    g.setColumns({ro, col("B"), hidden, col("D")});
    g.setModel(m.get());
    g.setFrozenColumnCount(1);
    g.resize(400, 200);
    g.show();
    // Key presses depend on focus, and a widget gets it only in an active window.
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableView *v = g.view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 1));

    // From B in row 0 the next stop is D, model column 3. Enter there wraps to row 1 and lands on
    // B, since Ro cannot be edited.
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(v->currentIndex().column(), 3); // past the hidden column
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(v->currentIndex(), v->model()->index(1, 1)); // past the read-only one
    QTest::keyClick(v, Qt::Key_Tab);
    EXPECT_EQ(v->currentIndex().column(), 3);
    QTest::keyClick(v, Qt::Key_Backtab);
    EXPECT_EQ(v->currentIndex().column(), 1);

    // F2 edits; Enter commits and goes on to the next editable cell.
    QTest::keyClick(v, Qt::Key_F2);
    // The editor is created by the view when F2 is pressed, so it is found through the focus. If
    // it were still the table, no editor would have opened.
    auto *editor = qobject_cast<QWidget *>(QApplication::focusWidget());
    ASSERT_TRUE(editor && editor != v);
    // Selects the old 3 so that the typed 77 replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "77");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates finish an edit on Enter through a queued call, so the event loop has to
    // run before the model is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(m->index(1, 1).data().toInt(), 77);
    EXPECT_EQ(v->currentIndex().column(), 3);

    // A read-only grid moves over every visible cell.
    g.setReadOnly(true);
    v->setCurrentIndex(v->model()->index(0, 0));
    // Column 0 is frozen, so the key goes to the overlay, while the current cell is read from the
    // main table. With no cell editable, Enter steps to column 1 instead of skipping everything.
    QTest::keyClick(g.frozenView(), Qt::Key_Return);
    EXPECT_EQ(v->currentIndex().column(), 1);
    EXPECT_FALSE(v->model()->index(0, 1).flags() & Qt::ItemIsEditable);
}

TEST(DataGrid, FrozenCellsAreEditedInTheOverlayAndFocusFollowsTheCell)
{
    auto m = makeModel({"Code", "Qty", "Price"}, {{"a", 1, 2}, {"b", 3, 4}});
    DataGrid g;
    g.setColumns({col("Code"), col("Qty"), col("Price")});
    g.setModel(m.get());
    g.setFrozenColumnCount(1);
    g.resize(400, 200);
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    QTableView *v = g.view();
    QTableView *f = g.frozenView();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 0));
    EXPECT_TRUE(f->hasFocus()); // the frozen cell's keys go to the overlay

    QTest::keyClick(f, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    // The editor must be a child of the overlay. One opened in the main table would lie beneath
    // it, out of sight.
    ASSERT_TRUE(editor && f->isAncestorOf(editor)); // not hidden under the overlay
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "zz");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("zz"));
    // On to the next cell, which the main table edits.
    EXPECT_EQ(v->currentIndex().column(), 1);
    // After Enter the next cell is already in edit mode, so the focus is on a new editor inside
    // the main table. The old pointer must not be used any longer.
    editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && v->viewport()->isAncestorOf(editor) && !f->isAncestorOf(editor));
    // Closes that editor without a change, so that the arrow keys below move between cells and not
    // within the text.
    QTest::keyClick(editor, Qt::Key_Escape);
    // Left from the first scrolling column goes back into the overlay.
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Left);
    EXPECT_EQ(v->currentIndex().column(), 0);
    EXPECT_TRUE(f->hasFocus());
    QTest::keyClick(f, Qt::Key_Right);
    EXPECT_EQ(v->currentIndex().column(), 1);
    EXPECT_TRUE(v->hasFocus());
}

TEST(DataGrid, CopiesTheSelectedCellsAsShown)
{
    auto m = makeModel({"Code", "Amount", "Hidden"}, {{"001", 1234.5, "h"}, {"002", 2, "h"}});
    DataGrid g;
    GridColumn amount = col("Amount");
    amount.displayFormat = QStringLiteral("#,##0.00");
    GridColumn hidden = col("Hidden");
    hidden.visible = false;
    g.setColumns({amount, col("Code"), hidden});
    g.setModel(m.get());
    g.setRowSelect(true);
    // Row 1 is selected before row 0, yet the copy lists row 0 first: the order on screen counts,
    // not the order of selecting.
    g.view()->selectRow(1);
    g.view()->selectionModel()->select(g.view()->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(g.view(), Qt::Key_C, Qt::ControlModifier);
    // Cells are joined by tabs and rows by line breaks, with none after the last row. Amount leads
    // as on screen, 2 appears as 2.00, and the hidden column is left out although whole rows are
    // selected.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234.50\t001\n2.00\t002"));
}

TEST(DataGrid, RowNumbersHaveTheirCaptionAndCanBeHidden)
{
    auto m = makeModel({"Code"}, {{"a"}, {"b"}});
    DataGrid g;
    g.setModel(m.get());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // Sections count from 0 and the numbers shown from 1.
    EXPECT_EQ(g.view()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    EXPECT_TRUE(g.view()->verticalHeader()->isVisible());
    // The title cell is wide enough for its caption.
    const int need = g.view()->verticalHeader()->fontMetrics().horizontalAdvance(g.rowNumberCaption());
    EXPECT_GE(g.view()->verticalHeader()->width(), need);
    g.setRowNumbersVisible(false);
    EXPECT_FALSE(g.view()->verticalHeader()->isVisible());
}

// The row numbers' column is as wide as a plain header makes it, and grows
// with the numbers when the rows change.
TEST(DataGrid, RowNumbersColumnFitsTheLongestNumber)
{
    auto m = makeModel({"Code"}, {});
    DataGrid g;
    g.setModel(m.get());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QHeaderView *rows = g.view()->verticalHeader();
    // A standard header on the same model and font gives the width to compare with, so the check
    // holds on any platform and style.
    QHeaderView plain(Qt::Vertical);
    plain.setModel(g.view()->model());
    plain.setFont(rows->font());
    for (const int count : {7, 99, 12345, 100000}) {
        // Rows are added without items, which is enough to change the numbers. The width follows
        // once events have been processed.
        m->setRowCount(count);
        QApplication::processEvents();
        EXPECT_EQ(rows->sizeHint(), plain.sizeHint()) << count << " rows";
        const int need = rows->fontMetrics().horizontalAdvance(QString::number(count));
        EXPECT_GT(rows->width(), need) << count << " rows";
    }
}

// ------------------------------------------------------------------- volume

TEST(DataGrid, HandlesAHundredThousandRows)
{
    const int n = 100000;
    TableModel m(n, 3);
    m.setHeaderData(0, Qt::Horizontal, "Code", FieldNameRole);
    m.setHeaderData(1, Qt::Horizontal, "Grp", FieldNameRole);
    m.setHeaderData(2, Qt::Horizontal, "Amount", FieldNameRole);
    // The amounts add up to 4,999,950,000 cents, more than a 32-bit int can hold. Counting in
    // whole cents keeps the expected sum exact.
    qint64 expectedCents = 0;
    for (int r = 0; r < n; ++r) {
        // 7919 has no factor in common with 100000, so each value from 0 to 99999 occurs once in
        // scattered order. The largest product is about 792 million and still fits an int.
        const int cents = (r * 7919) % 100000;
        expectedCents += cents;
        // 31 shares no factor with the row count either, so the codes are all different. Padding
        // to six digits, as in C000031 for row 1, makes text order and number order agree.
        m.setItem(r, 0, new QStandardItem(QStringLiteral("C%1").arg((r * 31) % n, 6, 10, QChar('0'))));
        auto *grp = new QStandardItem;
        grp->setData(r % 13, Qt::EditRole);
        m.setItem(r, 1, grp);
        auto *amount = new QStandardItem;
        amount->setData(cents / 100.0, Qt::EditRole);
        m.setItem(r, 2, amount);
    }
    DataGrid g;
    g.setModel(&m);
    g.setFooterSums({"Code", "Amount"});
    EXPECT_DOUBLE_EQ(g.footerValue("Amount").toDouble(), expectedCents / 100.0);
    g.setSortKeys({{"Grp", Qt::DescendingOrder}, {"Code", Qt::AscendingOrder}});
    for (int r = 1; r < n; ++r) {
        // Comparing each row with the one above it proves the whole order. Groups may not rise,
        // and within a group the codes must rise strictly, which works because no code repeats.
        const QModelIndex a = m.index(g.sourceRow(r - 1), 1), b = m.index(g.sourceRow(r), 1);
        ASSERT_GE(a.data().toInt(), b.data().toInt()) << r;
        if (a.data().toInt() == b.data().toInt()) {
            ASSERT_LT(m.index(a.row(), 0).data().toString(), m.index(b.row(), 0).data().toString()) << r;
        }
    }
    // Many single edits in a row stay cheap: each adds its difference.
    for (int r = 0; r < 1000; ++r)
        m.setData(m.index(r, 2), 0.0);
    double removed = 0;
    for (int r = 0; r < 1000; ++r)
        removed += ((r * 7919) % 100000);
    // Each of the first 1000 model rows had its amount set to 0, so their cents are missing from
    // the total. The small tolerance leaves room for rounding in the doubles.
    EXPECT_NEAR(g.footerValue("Amount").toDouble(), (expectedCents - removed) / 100.0, 1e-6);
}

TEST(DataGrid, AColumnIsNeverNarrowerThanItsCaption)
{
    auto m = makeModel({"A", "B", "C"}, {{1, 2, 3}});
    DataGrid g;
    // Twenty pixels are too few for either of the first two captions, so the grid has to widen
    // both columns.
    GridColumn a = col("A", 20);
    a.caption = QStringLiteral("商品编号与名称");
    GridColumn b = col("B", 20);
    b.caption = QStringLiteral("期初结存\n数量");  // the upper line spans its neighbours
    GridColumn c = col("C", 300);
    c.caption = QStringLiteral("金额");
    g.setColumns({a, b, c});
    g.setModel(m.get());
    const QHeaderView *h = g.view()->horizontalHeader();
    const QFontMetrics fm(h->font());
    // Strictly wider than the text, so some room must remain beside it.
    EXPECT_GT(h->sectionSize(0), fm.horizontalAdvance(a.caption));
    // For a two-line caption only the lower line is measured here, as the upper one may run across
    // its neighbours.
    EXPECT_GT(h->sectionSize(1), fm.horizontalAdvance(QStringLiteral("数量")));
    EXPECT_EQ(h->sectionSize(2), 300);  // a wider column keeps its width
}

// ------------------------------------------------------------ stored texts

// A column of stored texts shows their labels in the view and the export,
// while edits and the data keep the stored text; the labels stay with the
// field when the column list is set again, and a null function drops them.
TEST(LastEnglishGridLabels, StoredTextsShowByTheirLabelsAndKeepTheirValues)
{
    auto m = makeModel({"Code", "Kind"}, {{"001", QStringLiteral("储值卡")}, {"002", QStringLiteral("另一种")}});
    DataGrid g;
    // Set before the grid has columns or a model, and spelled in lower case, so the labels must be
    // kept by field name and applied later. A text the function does not know comes back
    // unchanged.
    g.setColumnLabels("kind", [](const QString &stored) {
        return stored == QStringLiteral("储值卡") ? QStringLiteral("Stored-value card") : stored;
    });
    g.setColumns({col("Code"), col("Kind")});
    g.setModel(m.get());
    EXPECT_EQ(g.displayText(0, "Kind"), QStringLiteral("Stored-value card"));
    EXPECT_EQ(g.displayText(1, "Kind"), QStringLiteral("另一种")); // not a stored text of the list
    const QAbstractItemModel *vm = g.view()->model();
    EXPECT_EQ(vm->index(0, 1).data(Qt::EditRole).toString(), QStringLiteral("储值卡"));

    QTemporaryDir dir;
    const QString file = dir.filePath("labels.csv");
    QString error;
    ASSERT_TRUE(ExportGridToXls(g, file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The export writes the labels in place of the stored texts. The first three bytes are the
    // byte order mark.
    EXPECT_EQ(QString::fromUtf8(f.readAll().mid(3)),
              QStringLiteral("T_Code,T_Kind\r\n001,Stored-value card\r\n002,另一种\r\n"));

    // The new list puts Kind first, so labels tied to a column position would now land on Code.
    g.setColumns({col("Kind"), col("Code")});
    EXPECT_EQ(g.displayText(0, "Kind"), QStringLiteral("Stored-value card"));
    g.setColumnLabels("Kind", nullptr);
    EXPECT_EQ(g.displayText(0, "Kind"), QStringLiteral("储值卡"));
}
