/*
 * Drives the bill-of-materials window, its editor and its print over a small set of goods: P takes
 * 2 A and 1 B, and A takes 3 C. The fixture writes these links before each test, and its helpers
 * flatten the tree, the editor's rows and the stored links into string lists that compare
 * directly. The tests then work the window by direct calls, through the menu and its modal
 * dialogs, and through the rows it gives to the print. Refusals are checked by their message and
 * by what stayed in the data.
 */
#include "reports/ReportWindows.h"
#include "reports/ui/TfrmSCBom.h"

#include "foundation/mainwindow/ui/TfrmMain.h"
#include "masterdata/ui/SelectDialogs.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportDataSource.h"
#include "tests/bills/BillWindowDriver.h"
#include "tests/foundation/ModalScript.h"
#include "tests/reports/ReportsFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace tolvex;
using namespace tolvex::test;

namespace {

class BomWindow : public ReportsDb
{
protected:
    void SetUp() override
    {
        ReportsDb::SetUp();
        exec(QStringLiteral("DELETE FROM JBGoodsCombine"));
        // One letter yields three keys: P becomes number TGP, code BCP and name 物料P. The tests
        // type codes or names and compare numbers, so the prefixes show which key a value came
        // from.
        for (const char *g : {"P", "A", "B", "C"})
            exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag, CombineFlag) "
                                "VALUES (:n, :c, :m, '个', 0, 1)"),
                 {{"n", QStringLiteral("TG") + QLatin1String(g)}, {"c", QStringLiteral("BC") + QLatin1String(g)},
                  {"m", QStringLiteral("物料") + QLatin1String(g)}});
        addCombine("P", "A", 2);
        addCombine("P", "B", 1);
        addCombine("A", "C", 3);
    }
    void TearDown() override
    {
        exec(QStringLiteral("DELETE FROM JBGoodsCombine"));
        ReportsDb::TearDown();
    }
    // Takes the bare letters and writes straight to the table, past the editor's checks, which is
    // how a test can store a loop that the editor would refuse.
    void addCombine(const char *goods, const char *component, int qty)
    {
        exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES (:g, :c, :q, 0)"),
             {{"g", QStringLiteral("TG") + QLatin1String(goods)}, {"c", QStringLiteral("TG") + QLatin1String(component)}, {"q", qty}});
    }
    // The components the editor holds, by goods number.
    static QStringList componentsOf(DataSet &rows)
    {
        QStringList out;
        // Rows with an empty CGoodsNo are skipped: a refused entry or a blank row holds no
        // component.
        for (int r = 0; r < rows.recordCount(); ++r)
            if (const QString g = rows.valueAt(r, rows.fieldIndex(QStringLiteral("CGoodsNo"))).toString(); !g.isEmpty())
                out << g;
        return out;
    }
    QStringList storedBom(const char *goods)
    {
        QStringList out;
        // Reads the table rather than the window, so it shows what was really saved. Sorting by
        // CGoodsNo makes the result independent of the order of insertion; 2 of TGA comes out as
        // TGAx2.
        QSqlQuery q = conn().exec(QStringLiteral("SELECT CGoodsNo, Quantity FROM JBGoodsCombine WHERE GoodsNo = :g ORDER BY CGoodsNo"),
                                  {{"g", QStringLiteral("TG") + QLatin1String(goods)}});
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('x') + Decimal::fromVariant(q.value(1)).toString();
        return out;
    }
    // The tree as "indent + goods name", depth first.
    static QStringList shape(QTreeWidget *tree)
    {
        QStringList out;
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            // The item's text is cut at its first space, which leaves the goods name, and the word
            // for a cycle anywhere in the text becomes a trailing star. Depth 2 gives four spaces,
            // as for 物料C under 物料A.
            out << QString(depth * 2, QLatin1Char(' ')) + item->text(0).section(QLatin1Char(' '), 0, 0) +
                       (item->text(0).contains(QStringLiteral("循环")) ? QStringLiteral(" *") : QString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return out;
    }
};

// Calls the window's slots directly, without the main window. The loop stored halfway through
// stays in the table, so the editor part at the end runs against links that already lead from A
// back to P.
TEST_F(BomWindow, TreeMarksACycleAndTheEditorRefusesOne)
{
    ScriptedMessages messages;
    auto *window = new TfrmSCBom(*findReportDefinition(QStringLiteral("TfrmSCBom")));
    ASSERT_TRUE(window->init());
    window->panelEdit(QStringLiteral("GoodsCode"))->setText(QStringLiteral("BCP"));
    window->suiBtQueryClick();
    EXPECT_EQ(shape(window->tree()), (QStringList{"物料P", "  物料A", "    物料C", "  物料B"}));

    // Closes the loop P, A, P behind the window's back. The second query must show P again under
    // A, marked and without children; expanding it would never end.
    addCombine("A", "P", 1);
    window->suiBtQueryClick();
    EXPECT_EQ(shape(window->tree()), (QStringList{"物料P", "  物料A", "    物料C", "    物料P *", "  物料B"}));

    // A leaf cannot be edited; the details follow the node.
    QTreeWidgetItem *b = window->tree()->topLevelItem(0)->child(1);
    window->tree()->setCurrentItem(b);
    EXPECT_EQ(window->detail(QStringLiteral("lblCode"))->text(), QStringLiteral("BCB"));
    EXPECT_EQ(window->detail(QStringLiteral("lblQty"))->text(), QStringLiteral("1"));
    window->btnEditClick();
    EXPECT_EQ(messages.lastText(), QStringLiteral("该商品不包含物料，不能进行物料清单维护"));

    // The editor of C: P contains C, so P is refused; B is taken once.
    TfrmSetBom editor;
    editor.strGoodsNo = QStringLiteral("TGC");
    ASSERT_TRUE(editor.init());
    DataSet &rows = editor.components();
    rows.append();
    // Setting GoodsCode starts the lookup that would fill CGoodsNo. P already reaches C through A,
    // so the message names P and the row stays without a component.
    rows.setValue(QStringLiteral("GoodsCode"), QStringLiteral("BCP"));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("物料P"))) << messages.texts().join("|").toStdString();
    EXPECT_EQ(componentsOf(rows), QStringList());
    rows.append();
    // The same field takes a name here and a code below. Both lead to TGB, so the duplicate is
    // found by the goods, not by the text typed.
    rows.setValue(QStringLiteral("GoodsCode"), QStringLiteral("物料B"));
    rows.append();
    rows.setValue(QStringLiteral("GoodsCode"), QStringLiteral("BCB"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("商品物料B 已存在！"));
    EXPECT_EQ(componentsOf(rows), QStringList{"TGB"});
    editor.btnOkClick();
    EXPECT_TRUE(editor.blnOK);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CGoodsNo FROM JBGoodsCombine WHERE GoodsNo = 'TGC'")).toString(),
              QStringLiteral("TGB"));
    delete window;
}

// The editor opened from the window of the menu: a double click on a goods
// code opens the goods dialog searching for the cell's text among the goods
// that may be assembled; the goods ticked there each fill a row, a component
// already there and one that would contain the goods itself are refused with
// a word (a row typed over keeps its own component), and "确定" stores the
// rest.
TEST_F(BomWindow, EditorTakesTheGoodsTickedInTheGoodsDialog)
{
    loadWindowSeeds("masterdata");
    registerReportWindows();
    registerSelectDialogs();
    // D and E may be assembled, F has flag 0. F's code is missing from the list expected below,
    // which shows that the dialog filters on CombineFlag.
    for (const auto &[g, combine] : {std::pair{"D", 1}, std::pair{"E", 1}, std::pair{"F", 0}})
        exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag, CombineFlag) "
                            "VALUES (:n, :c, :m, '个', 0, :f)"),
             {{"n", QStringLiteral("TG") + QLatin1String(g)}, {"c", QStringLiteral("BC") + QLatin1String(g)},
              {"m", QStringLiteral("物料") + QLatin1String(g)}, {"f", combine}});
    ScriptedMessages messages;
    TfrmMain main;
    main.show();
    ASSERT_TRUE(main.fireMenuItem(QStringLiteral("NSCMaterail")));
    auto *window = main.findChild<TfrmSCBom *>();
    ASSERT_NE(window, nullptr);
    typeInto(window->panelEdit(QStringLiteral("GoodsCode")), QStringLiteral("BCP"));
    ASSERT_TRUE(clickButton(window, "suiBtQuery"));
    ASSERT_EQ(window->tree()->topLevelItemCount(), 1);
    window->tree()->setCurrentItem(window->tree()->topLevelItem(0));

    // The script's steps fill these lists while the dialogs are open, and the checks read them
    // afterwards. They are declared before the script because its lambdas hold them by reference.
    QStringList listed;
    QStringList held;
    QStringList kept;
    ModalScript script(10000);
    script
        .then(QStringLiteral("frmSetBom"),
              [&](QWidget *w) {
                  auto *editor = static_cast<TfrmSetBom *>(w);
                  reactivate(editor);
                  DataSet &rows = editor->components();
                  held = componentsOf(rows);
                  // A component typed over another that is there already
                  // is refused and the row keeps its own.
                  typeGridCell(editor->dbgComponents(), 0, "GoodsCode", QStringLiteral("BCB"));
                  // Row 0 holds A. Typing B's code there meets the B of row 1, so the list read
                  // now has to equal held.
                  kept = componentsOf(rows);
                  // A part of the names matches no goods on its own; the
                  // double click searches for it.
                  const int blank = rows.recordCount() - 1;
                  typeGridCell(editor->dbgComponents(), blank, "GoodsCode", QStringLiteral("物料"));
                  doubleClickGridCell(editor->dbgComponents(), blank, "GoodsCode");
              })
        .then(QStringLiteral("frmSelectGoods"),
              [&](QWidget *w) {
                  auto *dialog = static_cast<TfrmSelectGoods *>(w);
                  DataSet *list = dialog->dtsSelect();
                  QList<int> tick;
                  for (int r = 0; r < list->recordCount(); ++r) {
                      const QString code = list->valueAt(r, list->fieldIndex(QStringLiteral("GoodsCode"))).toString();
                      listed << code;
                      for (const char *wanted : {"BCD", "BCA", "BCP", "BCE"})
                          if (code == QLatin1String(wanted))
                              tick << r;
                  }
                  // Ticked in the order D, A, P, E.
                  std::sort(tick.begin(), tick.end(), [&](int a, int b) {
                      // The position in the string is the rank: BCD 0, BCA 4, BCP 8, BCE 12. The
                      // two goods to be refused stand between the two to be taken, so finding E
                      // stored proves that a refusal does not end the transfer.
                      const auto rank = [&](int r) {
                          return QStringLiteral("BCD BCA BCP BCE")
                              .indexOf(list->valueAt(r, list->fieldIndex(QStringLiteral("GoodsCode"))).toString());
                      };
                      return rank(a) < rank(b);
                  });
                  tickGridRows(dialog->dbgSelect(), tick, "GoodsCode");
                  clickButton(dialog, "btSelect");
              })
        .then(QStringLiteral("frmSetBom"), [](QWidget *w) { clickButton(w, "btnOK"); });
    // The script has to be complete before this click, since its steps act on the windows that the
    // click opens.
    ASSERT_TRUE(clickButton(window, "btnEdit"));
    QApplication::processEvents();
    EXPECT_TRUE(script.finished() && !script.gaveUp()) << script.pending().join(',').toStdString();

    EXPECT_EQ(held, (QStringList{"TGA", "TGB"}));
    EXPECT_EQ(kept, held);
    EXPECT_TRUE(messages.saw(QStringLiteral("商品物料B 已存在！"))) << messages.texts().join('|').toStdString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"BCA", "BCB", "BCC", "BCD", "BCE", "BCP"})) << "only goods that may be assembled";
    EXPECT_TRUE(messages.saw(QStringLiteral("没有找到该商品！"))) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.saw(QStringLiteral("商品物料A 已存在！"))) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.saw(QStringLiteral("商品不能作为自己的物料！"))) << messages.texts().join('|').toStdString();
    // A and B keep their quantities 2 and 1; D and E arrive with 1 although the script types no
    // quantity. A appears once and P not at all, which are the two refusals.
    EXPECT_EQ(storedBom("P"), (QStringList{"TGAx2", "TGBx1", "TGDx1", "TGEx1"}));
    EXPECT_EQ(shape(window->tree()), (QStringList{"物料P", "  物料A", "    物料C", "  物料B", "  物料D", "  物料E"}))
        << "the tree is loaded again";
}

// The print explodes the bills of materials the filter selects: every node
// with its level, the quantity per parent and per unit of the top goods.
TEST_F(BomWindow, PrintHoldsTheExplodedRows)
{
    ScriptedMessages messages;
    auto *window = new TfrmSCBom(*findReportDefinition(QStringLiteral("TfrmSCBom")));
    ASSERT_TRUE(window->init());
    window->panelEdit(QStringLiteral("GoodsCode"))->setText(QStringLiteral("BCP"));
    // No query button is clicked here: CanPrint() has to apply the filter just typed by itself.
    ASSERT_TRUE(window->CanPrint()) << messages.texts().join("|").toStdString();
    const auto sources = window->reportSources();
    ASSERT_EQ(sources.size(), 1);
    const ReportDataSource *rows = sources.first().second;
    QStringList printed;
    for (int r = 0; r < rows->rowCount(); ++r) {
        const auto v = [&](const char *f) { return rows->value(r, QString::fromLatin1(f)); };
        printed << v("TopGoodsCode").toString() + QLatin1Char('/') + v("Level").toString() + QLatin1Char('/') +
                       v("GoodsCode").toString() + QLatin1Char('/') + Decimal::fromVariant(v("Quantity")).toString() +
                       QLatin1Char('/') + Decimal::fromVariant(v("TotalQty")).toString();
    }
    // C needs 3 per A and P needs 2 A, so C's total is 2 × 3 = 6. The top row has no parent, hence
    // quantity 0, and total 1. The order is depth first: C comes before B.
    EXPECT_EQ(printed, (QStringList{"BCP/0/BCP/0/1", "BCP/1/BCA/2/2", "BCP/2/BCC/3/6", "BCP/1/BCB/1/1"}));

    // A filter that selects nothing prints nothing.
    window->panelEdit(QStringLiteral("GoodsCode"))->setText(QStringLiteral("none"));
    // The rows of the first print must not survive the new filter, so CanPrint() has to look
    // again.
    EXPECT_FALSE(window->CanPrint());
    EXPECT_EQ(messages.lastText(), QStringLiteral("没有可打印的数据！"));
    delete window;
}

} // namespace
