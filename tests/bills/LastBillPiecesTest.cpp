/*
 * Drives real bill windows with simulated clicks, keys and actions, and checks the goods search,
 * the look-up cells of the line grid and the copy action. The fixture keeps one window open at a
 * time and points the application's home at a temporary folder. Where a picker is expected, a
 * ModalScript is prepared before the click and answers the dialog while it is up; the test then
 * reads the chosen values from the window's detail DataSet. Messages and log lines are cleared
 * just before the step under test, so what is found afterwards belongs to that step.
 */
#include "tests/bills/BillsFixture.h"
#include "tests/bills/BillWindowDriver.h"

#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "masterdata/ui/SelectDialogs.h"
#include "masterdata/ui/TfrmSelect.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// The bill windows' pieces of the line grid and the copy action, in the real
// windows with the real pickers.
class LastBillPieces : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        registerPurchaseWindows();
        registerMoneyWindows();
        registerSelectDialogs();
        // The home path is shared by the whole process, so the old one is kept and put back in
        // TearDown. The new home starts without a Temp folder, which the copy test relies on for
        // its failure case.
        m_oldHome = AppPaths::home();
        AppPaths::setHome(m_home.path());
    }
    void TearDown() override
    {
        // The window goes first, while the fixture's database and the temporary home are still in
        // place. If it is already gone the QPointer is null and the delete does nothing.
        delete m_window.data();
        AppPaths::setHome(m_oldHome);
        BillsDb::TearDown();
    }

    // Destroys the window opened before, so a pointer from an earlier call must not be used after
    // the next one.
    template <typename W>
    W *open()
    {
        delete m_window.data();
        auto *w = openBillWindow<W>();
        m_window = w;
        return w;
    }
    QStringList logLines()
    {
        // Callers empty the log before the action they test and check the number of lines before
        // taking the first.
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT ActionContent FROM XTUserLog ORDER BY ActionDate"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    QPointer<TfrmRootOrder> m_window;
    // googletest builds a new fixture object for each test, so each test gets its own empty
    // folder, removed when the object is destroyed.
    QTemporaryDir m_home;
    QString m_oldHome;
};

// "查找商品" (Ctrl+F) is offered only where the lines hold goods: the seven
// money bills have none, and Ctrl+F there does nothing.
TEST_F(LastBillPieces, GoodsSearchOnlyWhereLinesHoldGoods)
{
    struct Case
    {
        // Holds a call instead of a window: the windows have different types and open() destroys
        // the previous one, so each may be created only when its row is reached.
        std::function<TfrmRootOrder *()> open;
        bool offered;
    };
    const Case cases[] = {
        {[this] { return open<TfrmCKJHOrder>(); }, true},  {[this] { return open<TfrmJHPay>(); }, false},
        {[this] { return open<TfrmXSPay>(); }, false},     {[this] { return open<TfrmJHExpense>(); }, false},
        {[this] { return open<TfrmXSExpense>(); }, false}, {[this] { return open<TfrmCWExpense>(); }, false},
        {[this] { return open<TfrmCWIncome>(); }, false},  {[this] { return open<TfrmCWBank>(); }, false},
    };
    for (const Case &c : cases) {
        TfrmRootOrder *w = c.open();
        SCOPED_TRACE(w->objectName().toStdString());
        auto *find = w->findChild<QAction *>(QStringLiteral("NQGoods"));
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->isVisible(), c.offered);
        // Being listed in the menu is not enough; the action must also be visible to count as
        // offered.
        EXPECT_EQ(w->suiDetailMenu()->actions().contains(find) && find->isVisible(), c.offered);
        // Where the search is offered, the key would open the goods dialog, so the key press is
        // tried on the other windows only.
        if (c.offered)
            continue;
        messages.clear();
        // No step is given, so a dialog that opened would find no answer and make the script give
        // up.
        ModalScript none(500);
        hotKey(w, Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_FALSE(none.gaveUp()) << "Ctrl+F opened a window";
        EXPECT_TRUE(messages.isEmpty()) << messages.first().text.toStdString();
    }
}

// The goods-code cell of the current line shows its "..." button while the
// bill is typed; a click on it opens the goods dialog, whose goods fills the
// line. In browse mode the button is gone.
TEST_F(LastBillPieces, GoodsCellButtonOpensTheGoodsDialog)
{
    auto *w = open<TfrmCKJHOrder>();
    DataGrid *grid = w->dbgDetail();
    EXPECT_TRUE(grid->cellButtonRect(0, QStringLiteral("GoodsCode")).isNull()) << "no button in browse mode";
    w->action(QStringLiteral("bAdd"))->trigger();
    grid->setCurrentSourceRow(1);
    QWidget *viewport = nullptr;
    // The rectangle is relative to the viewport handed back here, so the click further down has to
    // go to that same widget.
    const QRect button = grid->cellButtonRect(1, QStringLiteral("GoodsCode"), &viewport);
    ASSERT_FALSE(button.isNull()) << "the look-up cell shows its button";
    EXPECT_TRUE(grid->cellButtonRect(0, QStringLiteral("GoodsCode")).isNull()) << "only on the current line";
    EXPECT_TRUE(grid->cellButtonRect(1, QStringLiteral("GoodsName")).isNull()) << "only on look-up cells";

    // Starts at -1 so that a step that never ran cannot be mistaken for an empty list.
    int listed = -1;
    ModalScript script(5000);
    script.then(QStringLiteral("frmSelectGoods"), [&listed](QWidget *d) {
        // The cast is unchecked and relies on the dialog of this name being a TfrmSelect.
        auto *select = static_cast<TfrmSelect *>(d);
        listed = select->dtsSelect()->recordCount();
        // A failed ASSERT in here leaves the lambda only; the test goes on, which is why the
        // result is checked again after the click.
        ASSERT_TRUE(select->dtsSelect()->locate(QStringLiteral("GoodsNo"), QStringLiteral("G2")));
        // locate() moves the data set, while the view needs its own row number, so the data row is
        // translated by viewRow() before it is selected.
        select->dbgSelect()->view()->selectRow(select->dbgSelect()->viewRow(select->dtsSelect()->row()));
        select->btSelectClick();
    });
    QTest::mouseClick(viewport, Qt::LeftButton, {}, button.center());
    QApplication::processEvents();
    reactivate(w);
    ASSERT_TRUE(script.finished()) << "no goods dialog";
    EXPECT_EQ(listed, 3) << "every goods in use is offered";
    DataSet *d = w->dtsDetail();
    EXPECT_EQ(d->valueAt(1, d->fieldIndex(QStringLiteral("GoodsNo"))).toString(), QStringLiteral("G2"));
    EXPECT_EQ(d->valueAt(1, d->fieldIndex(QStringLiteral("GoodsCode"))).toString(), QStringLiteral("A002"));
}

// A double click on an account of a bank bill's line opens the account
// picker: the account chosen fills that side; the same account on the other
// side is refused with the hint and empties the side being edited.
TEST_F(LastBillPieces, AccountCellDoubleClickOpensThePicker)
{
    auto *w = open<TfrmCWBank>();
    w->action(QStringLiteral("bAdd"))->trigger();
    auto pickAccount = [w](const char *field, const QString &account) {
        ModalScript script(5000);
        script.then(QStringLiteral("frmSelectRePay"), [account](QWidget *dialog) {
            auto *select = static_cast<TfrmSelect *>(dialog);
            ASSERT_TRUE(select->dtsSelect()->locate(QStringLiteral("AccSubjectNo"), account));
            select->dbgSelect()->view()->selectRow(select->dbgSelect()->viewRow(select->dtsSelect()->row()));
            select->btSelectClick();
        });
        DataGrid *grid = w->dbgDetail();
        // Frozen columns are shown by a view of their own. The model index, the cell rectangle and
        // the clicks must all use the view that holds the column, or the click would land on
        // another cell.
        QTableView *view = grid->isFrozenColumn(grid->modelColumn(QString::fromLatin1(field))) ? grid->frozenView()
                                                                                              : grid->view();
        const QModelIndex index = view->model()->index(grid->viewRow(0), grid->modelColumn(QString::fromLatin1(field)));
        grid->view()->scrollTo(index);
        const QRect cell = view->visualRect(index);
        // A quarter of the width left of the centre: in a cell 100 wide, about 25 from its left
        // edge. The single click makes the cell current before the double click follows.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center() - QPoint(cell.width() / 4, 0));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center() - QPoint(cell.width() / 4, 0));
        QApplication::processEvents();
        reactivate(w);
        return script.finished();
    };
    DataSet *d = w->dtsDetail();
    ASSERT_TRUE(pickAccount("OutRePayName", QStringLiteral("001"))) << "no account picker";
    EXPECT_EQ(d->valueAt(0, d->fieldIndex(QStringLiteral("OutRePayType"))).toString(), QStringLiteral("001"));
    EXPECT_EQ(d->valueAt(0, d->fieldIndex(QStringLiteral("OutRePayName"))).toString().trimmed(), QStringLiteral("现金"));

    messages.clear();
    // The pick itself succeeds, since the dialog is answered as usual; the refusal comes
    // afterwards and shows in the message and in the emptied side.
    ASSERT_TRUE(pickAccount("InRePayName", QStringLiteral("001")));
    // last() must not be called on an empty list, so a missing message is compared as an empty
    // string and fails normally.
    EXPECT_EQ(messages.isEmpty() ? QString() : messages.last().text, QStringLiteral("转出帐户与转入帐户不能相同！"));
    EXPECT_TRUE(d->valueAt(0, d->fieldIndex(QStringLiteral("InRePayType"))).isNull());

    // After the refusal the same side can still be filled, and the other side has kept 001.
    ASSERT_TRUE(pickAccount("InRePayName", QStringLiteral("002")));
    EXPECT_EQ(d->valueAt(0, d->fieldIndex(QStringLiteral("InRePayType"))).toString(), QStringLiteral("002"));
    EXPECT_EQ(d->valueAt(0, d->fieldIndex(QStringLiteral("OutRePayType"))).toString(), QStringLiteral("001"));
}

// The copy action writes the shown bill's master and lines into the copy
// files of the Temp folder (replacing those there) and logs the copy; a
// missing Temp folder is told with its reason and logged as a failure.
TEST_F(LastBillPieces, CopyWritesTheShownBillsFiles)
{
    const QString no = newBill(ckjhOrderDescriptor(), {}, {{QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("5")},
                                                          {QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("3")}});
    ASSERT_FALSE(no.isEmpty());
    auto *w = open<TfrmCKJHOrder>();
    w->showBill(no);
    // Clears what making and showing the bill may have logged, so the single line expected below
    // is the copy's own.
    conn().exec(QStringLiteral("DELETE FROM XTUserLog"));
    QAction *copy = w->action(QStringLiteral("bCopy"));
    ASSERT_NE(copy, nullptr);

    // Without the Temp folder.
    messages.clear();
    // The home exists but has no Temp folder yet, so the files cannot be written.
    copy->trigger();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("单据复制失败！原因："))) << messages.last().text.toStdString();
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().contains(QStringLiteral("]发生错误,单据编号为(") + no + QStringLiteral("),原因:")))
        << logLines().first().toStdString();

    ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("Temp")));
    const QString mainFile = m_home.filePath(QStringLiteral("Temp/dtsMain.tmp"));
    const QString detailFile = m_home.filePath(QStringLiteral("Temp/dtsDetail.tmp"));
    {
        // The inner block closes the file at its end, so the text is on disk and the file is no
        // longer held open when the copy replaces it. The text is no stored data set, so loading
        // would fail if it were left there.
        QFile stale(mainFile);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    messages.clear();
    conn().exec(QStringLiteral("DELETE FROM XTUserLog"));
    copy->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.first().text.toStdString();
    DataSet master, detail;
    ASSERT_NO_THROW(master.loadFromFile(mainFile)) << "the stale file is replaced";
    ASSERT_NO_THROW(detail.loadFromFile(detailFile));
    ASSERT_EQ(master.recordCount(), 1);
    EXPECT_EQ(master.value(QStringLiteral("OrderNo")).toString(), no);
    QStringList goods;
    for (int r = 0; r < detail.recordCount(); ++r)
        goods << detail.valueAt(r, detail.fieldIndex(QStringLiteral("GoodsNo"))).toString();
    // Compares the first two rows only; rows after the bill's own two lines would not fail the
    // test.
    EXPECT_EQ(goods.mid(0, 2), (QStringList{QStringLiteral("G1"), QStringLiteral("G2")}));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines().first().startsWith(QStringLiteral("复制[")));
    // Only the start and the end of the log line are fixed; the text between the brackets is left
    // open.
    EXPECT_TRUE(logLines().first().endsWith(QStringLiteral("]完毕,单据编号为(") + no + QLatin1Char(')')))
        << logLines().first().toStdString();
}

} // namespace
