#include "tests/bills/BillsFixture.h"
#include "tests/bills/BillWindowDriver.h"

#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "masterdata/ui/SelectDialogs.h"

#include <QLineEdit>
#include <QPointer>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Lines typed into the real windows with the real goods and item dialogs;
// only what a person does inside a dialog is scripted.
class BillLineEntry : public BillsDb
{
protected:
    static void SetUpTestSuite()
    {
        BillsDb::SetUpTestSuite();
        conn().exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName) VALUES "
                                   "('E1', 'F01', '运费'), ('E2', 'F02', '装卸费')"));
    }
    void SetUp() override
    {
        BillsDb::SetUp();
        registerPurchaseWindows();
        registerMoneyWindows();
        registerSelectDialogs();
    }
    void TearDown() override
    {
        delete m_window.data();
        BillsDb::TearDown();
    }

    template <typename W>
    W *openNew()
    {
        auto *w = openBillWindow<W>();
        m_window = w;
        w->action(QStringLiteral("bAdd"))->trigger();
        return w;
    }

    // Types a text into a cell while the dialog that it opens (by object
    // name) is answered by `step`; false when no dialog came.
    bool typeCellWithDialog(TfrmRootOrder *w, int row, const char *field, const QString &text, const char *dialog,
                            std::function<void(TfrmSelect *)> step)
    {
        ModalScript script(5000);
        script.then(QString::fromLatin1(dialog), [step](QWidget *d) { step(static_cast<TfrmSelect *>(d)); });
        typeCell(w, row, field, text);
        reactivate(w);
        return script.finished() && !script.gaveUp();
    }

    static QString lineText(TfrmRootOrder *w, int row, const char *field)
    {
        DataSet *d = w->dtsDetail();
        return d->valueAt(row, d->fieldIndex(QString::fromLatin1(field))).toString();
    }

    QPointer<TfrmRootOrder> m_window;
};

// A text typed over a filled goods line: a text no goods holds puts the
// line's own code back; a text several goods hold opens the goods dialog
// searching for it, and the goods chosen replaces the line's goods.
TEST_F(BillLineEntry, TextOverAFilledGoodsLine)
{
    auto *w = openNew<TfrmBuyOrder>();
    EXPECT_EQ(w->dbgDetail()->frozenColumnCount(), 2) << "the first two columns stay in view";
    typeInto(w->findChild<QLineEdit *>("suidbSupplier"), "S001");
    typeInto(w->findChild<QLineEdit *>("suidbStoreName"), "K001");
    typeCell(w, 0, "GoodsCode", "A001");
    typeCell(w, 1, "GoodsCode", "A002");
    ASSERT_EQ(lineText(w, 0, "GoodsNo"), QStringLiteral("G1"));
    ASSERT_EQ(lineText(w, 1, "GoodsNo"), QStringLiteral("G2"));

    // A text no goods holds puts the line's own goods back, without a dialog.
    int listed = -1;
    {
        ModalScript none(500);
        typeCell(w, 0, "GoodsCode", "XYZ");
        EXPECT_FALSE(none.gaveUp()) << "a dialog opened";
    }
    EXPECT_EQ(lineText(w, 0, "GoodsNo"), QStringLiteral("G1"));
    EXPECT_EQ(lineText(w, 0, "GoodsCode"), QStringLiteral("A001")) << "the code is put back";
    EXPECT_EQ(lineText(w, 0, "GoodsName"), QStringLiteral("铅笔"));

    // "A00" is no code of its own: the dialog lists the three goods holding
    // it, and the goods chosen replaces the line's.
    ASSERT_TRUE(typeCellWithDialog(w, 0, "GoodsCode", "A00", "frmSelectGoods", [&listed](TfrmSelect *d) {
        auto *goods = static_cast<TfrmSelectGoods *>(d);
        listed = goods->dtsSelect()->recordCount();
        ASSERT_TRUE(goods->dtsSelect()->locate(QStringLiteral("GoodsNo"), QStringLiteral("G3")));
        goods->dbgSelect()->view()->selectRow(goods->dbgSelect()->viewRow(goods->dtsSelect()->row()));
        goods->btSelectClick();
    }));
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(lineText(w, 0, "GoodsNo"), QStringLiteral("G3")) << "the goods chosen replaces the line's";
    EXPECT_EQ(lineText(w, 0, "GoodsCode"), QStringLiteral("A003"));
    EXPECT_EQ(lineText(w, 1, "GoodsNo"), QStringLiteral("G2")) << "the line below is kept";

    w->action(QStringLiteral("bSave"))->trigger();
    ASSERT_EQ(w->mode(), WindowMode::Browse) << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    EXPECT_EQ(count(QStringLiteral("JHOrderDetail"), QStringLiteral("GoodsNo = 'G3' AND GoodsCode = 'A003'")), 1);
    EXPECT_EQ(count(QStringLiteral("JHOrderDetail"), QStringLiteral("GoodsCode = 'XYZ' OR GoodsCode = 'A00'")), 0);
}

// A text in a number cell and a negative price are refused with a word; the
// line keeps its values.
TEST_F(BillLineEntry, RefusedNumbersAreToldAndChangeNothing)
{
    auto *w = openNew<TfrmBuyOrder>();
    typeInto(w->findChild<QLineEdit *>("suidbSupplier"), "S001");
    typeCell(w, 0, "GoodsCode", "A001");
    typeCell(w, 0, "Price", "5");
    messages.clear();
    typeCell(w, 0, "Quantity", "abc");
    ASSERT_FALSE(messages.isEmpty()) << "the refusal is told";
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("abc"))) << messages.last().text.toStdString();
    EXPECT_EQ(amountOf(w->dtsDetail()->value(QStringLiteral("Quantity"))), Decimal(1));

    messages.clear();
    typeCell(w, 0, "Price", "-3");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral("价格不能为负数"));
    EXPECT_EQ(amountOf(w->dtsDetail()->value(QStringLiteral("BuyAmount"))), Decimal(5));
}

// The bill's keys work wherever the focus is in the window: after a save by
// Ctrl+S with a cell still being typed, and after a picker closed by Esc the
// focus is back in the lines.
TEST_F(BillLineEntry, KeysKeepWorkingAfterSavesAndPickers)
{
    auto *w = openNew<TfrmBuyOrder>();
    typeInto(w->findChild<QLineEdit *>("suidbSupplier"), "S001");
    typeInto(w->findChild<QLineEdit *>("suidbStoreName"), "K001");
    typeCell(w, 0, "GoodsCode", "A001");
    ASSERT_NE(typeIntoCell(w, 0, "Quantity", "5"), nullptr);
    pressKey(w, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(w->mode(), WindowMode::Browse) << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    const QString no = w->MTableIDValue();
    EXPECT_EQ(amount(QStringLiteral("JHOrder"), no, QStringLiteral("Amount")), Decimal(0)) << "price 0, quantity 5";
    EXPECT_EQ(lineValue(QStringLiteral("JHOrderDetail"), no, 1, QStringLiteral("Quantity")), Decimal(5));
    pressKey(w, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(field(QStringLiteral("JHOrder"), no, QStringLiteral("CheckFlag")).toInt(), 1) << "the audit key works";

    w->action(QStringLiteral("bAdd"))->trigger();
    typeCell(w, 0, "GoodsCode", "A001");
    ASSERT_TRUE(typeCellWithDialog(w, 1, "GoodsCode", "A00", "frmSelectGoods",
                                   [](TfrmSelect *d) { QTest::keyClick(d, Qt::Key_Escape); }));
    QWidget *f = QApplication::focusWidget();
    EXPECT_TRUE(f && w->dbgDetail()->isAncestorOf(f)) << "the focus is back in the lines: "
                                                      << (f ? f->metaObject()->className() : "none");
}

// A line whose goods text found no goods refuses the save, naming the line;
// the save opens no picker.
TEST_F(BillLineEntry, UnresolvedGoodsRefusesTheSave)
{
    auto *w = openNew<TfrmBuyOrder>();
    typeInto(w->findChild<QLineEdit *>("suidbSupplier"), "S001");
    typeInto(w->findChild<QLineEdit *>("suidbStoreName"), "K001");
    typeCell(w, 0, "GoodsCode", "A001");
    // Enter went on into the next cell's editor: Esc leaves it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    {
        // A line left with a text and no goods (as a stale window could hold it).
        DataSet *d = w->dtsDetail();
        DataSet::ChangeHandlerSuspender still(*d);
        d->moveToRow(1);
        d->setValue(QStringLiteral("GoodsCode"), QStringLiteral("XYZ"));
        d->post();
    }
    messages.clear();
    ModalScript none(500);
    w->action(QStringLiteral("bSave"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->mode(), WindowMode::New);
    EXPECT_EQ(messages.isEmpty() ? QString() : messages.last().text, QStringLiteral("第2行的商品“XYZ”不存在，请重新选择商品！"));
    EXPECT_FALSE(none.gaveUp()) << "a window opened during the save";
    EXPECT_EQ(count(QStringLiteral("JHOrder")), 0);
}

// Down in a cell being typed goes to the next line, as a grid does; the
// focus stays in the grid.
TEST_F(BillLineEntry, DownInATypedCellMovesToTheNextLine)
{
    auto *w = openNew<TfrmBuyOrder>();
    typeInto(w->findChild<QLineEdit *>("suidbSupplier"), "S001");
    typeCell(w, 0, "GoodsCode", "A001");
    typeCell(w, 1, "GoodsCode", "A002");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Home}) {
        SCOPED_TRACE(int(key));
        QWidget *editor = typeIntoCell(w, 0, "Quantity", "7");
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        QWidget *f = QApplication::focusWidget();
        EXPECT_TRUE(f && w->dbgDetail()->isAncestorOf(f)) << (f ? f->objectName().toStdString() : std::string("none"));
        EXPECT_EQ(amountOf(w->dtsDetail()->valueAt(0, w->dtsDetail()->fieldIndex(QStringLiteral("Quantity")))), Decimal(7));
        if (key == Qt::Key_Down)
            EXPECT_EQ(w->dbgDetail()->view()->currentIndex().row(), 1);
    }
}

// The item of an expense line is found by its name; a name that finds
// nothing opens the item dialog, so does a double click on the name, and
// closing the dialog leaves the line's item.
TEST_F(BillLineEntry, ExpenseItemByName)
{
    TfrmRootOrder *w = openNew<TfrmCWExpense>();
    typeCell(w, 0, "ExpenseName", "运费");
    EXPECT_EQ(lineText(w, 0, "ExpenseNo"), QStringLiteral("E1"));
    EXPECT_EQ(lineText(w, 0, "ExpenseCode"), QStringLiteral("F01"));

    ASSERT_TRUE(typeCellWithDialog(w, 0, "ExpenseName", "没有", "frmSelectExpense",
                                   [](TfrmSelect *d) { QTest::keyClick(d, Qt::Key_Escape); }));
    EXPECT_EQ(lineText(w, 0, "ExpenseNo"), QStringLiteral("E1"));
    EXPECT_EQ(lineText(w, 0, "ExpenseName"), QStringLiteral("运费"));

    // 进货费用单 shows the item's name read-only: a double click chooses it.
    delete w;
    auto *j = openNew<TfrmJHExpense>();
    typeCell(j, 0, "ExpenseCode", "F01");
    ASSERT_EQ(lineText(j, 0, "ExpenseNo"), QStringLiteral("E1"));
    w = j;
    QTableView *view = w->dbgDetail()->view();
    const QModelIndex cell = view->model()->index(0, w->dbgDetail()->modelColumn(QStringLiteral("ExpenseName")));
    view->setCurrentIndex(cell);
    ModalScript script(5000);
    bool opened = false;
    script.then(QStringLiteral("frmSelectExpense"), [&opened](QWidget *d) {
        opened = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(opened) << "a double click on the item opens the dialog";
    EXPECT_EQ(lineText(w, 0, "ExpenseNo"), QStringLiteral("E1"));
}

} // namespace
