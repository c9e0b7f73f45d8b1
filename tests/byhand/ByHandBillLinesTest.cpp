// Bills typed into as a clerk does: the window opened from its menu item,
// clicks on the cells a person sees (the frozen part of the grid included),
// keys typed into the cell editor that opened, a scanner's burst of keys,
// Esc, Ctrl+S and the print button. Only what a person does inside a modal
// window is scripted.

#include "bills/BillWindows.h"
#include "bills/engine/BillValues.h"
#include "bills/ui/TfrmRootOrder.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/TfrmSelect.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/report/ui/ReportPreview.h"
#include "reports/ReportWindows.h"
#include "reports/ui/TfrmRootReport.h"
#include "shared/QtTranslations.h"
#include "stock/StockWindows.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/foundation/ModalScript.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QWindow>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// The base rows every typing case uses: goods G001 to G003 (all holding
// "G00"), a supplier, a client and a store.
void byHandLinesBaseRows(Connection &c)
{
    c.exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag, NeedPay, "
                          "AdvanceAmount) VALUES ('S1', 'S001', 'Supplier A', 0, 0, 0)"));
    c.exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, StopFlag, NeedRecive, "
                          "AdvanceAmount, SDayMax, SAmountMax) VALUES ('C1', 'C001', 'Client A', 0, 0, 0, 30, 5000)"));
    c.exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K1', 'K001', 'Main', 0)"));
    c.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, BaseUnit, StopFlag, "
                          "DiscountFlag, CostPrice) VALUES "
                          "('G1', 'G001', 'Pencil', '6901', 'pc', 0, 0, 0), "
                          "('G2', 'G002', 'Pen', '6902', 'pc', 0, 0, 0), "
                          "('G3', 'G003', 'Ink', '6903', 'bt', 0, 0, 0)"));
}

// The view of the grid that shows a field: the frozen overlay or the table.
QTableView *byHandViewOf(DataGrid *grid, const QString &field)
{
    const int column = grid->modelColumn(field);
    return grid->isFrozenColumn(column) ? grid->frozenView() : grid->view();
}

// A click on the cell of a line, on the part of the grid that shows it.
bool byHandClickCell(DataGrid *grid, int row, const QString &field)
{
    QTableView *view = byHandViewOf(grid, field);
    const QModelIndex index = view->model()->index(grid->viewRow(row), grid->modelColumn(field));
    if (!index.isValid())
        return false;
    grid->view()->scrollTo(index);
    QApplication::processEvents();
    const QRect cell = view->visualRect(index);
    if (!cell.isValid() || !view->viewport()->rect().contains(cell.center()))
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center() - QPoint(cell.width() / 4, 0));
    QApplication::processEvents();
    return true;
}

// Types a text key by key where the focus is, as a keyboard does: the first
// key opens the cell's editor, the others go to the editor that opened.
// Returns the editor (nullptr when none opened).
QWidget *byHandTypeKeys(const QString &text)
{
    QWidget *start = QApplication::focusWidget();
    if (!start || text.isEmpty())
        return nullptr;
    QTest::keyClick(start, text.at(0).toLatin1());
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor == start)
        return nullptr;
    QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// A bar-code scanner: every key of the text and Enter reach the window at
// once, before the program has handled the first; each is handled by the
// widget that has the focus when its turn comes.
void byHandScan(QWidget *window, const QString &text)
{
    QWindow *handle = window->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    for (QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - 'A');
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QCoreApplication::postEvent(handle, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QApplication::processEvents();
    QApplication::processEvents();
}

// Types into a header box and presses Enter (the look-up takes the code).
void byHandTypeHeader(TfrmRootOrder *w, const char *box, const QString &text)
{
    auto *e = w->findChild<QLineEdit *>(QString::fromLatin1(box));
    if (!e)
        return;
    e->setFocus();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
}

// Chooses the first item of a header list: Alt+Down opens it on its first
// item, Enter picks it.
void byHandChooseFirst(QComboBox *box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents();
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
}

// Enter in a cell's editor: the edit ends, the look-up runs.
void byHandEnter(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

QString byHandLineText(TfrmRootOrder *w, int row, const char *field)
{
    DataSet *d = w->dtsDetail();
    const int f = d->fieldIndex(QString::fromLatin1(field));
    return f < 0 ? QString() : d->valueAt(row, f).toString();
}

// Collects what Qt warns about while a test runs (an editor closed by the
// wrong view, for one).
QStringList &byHandWarnings()
{
    static QStringList warnings;
    return warnings;
}

void byHandWarningHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        byHandWarnings() << text;
}

// The back office's bill windows under its main window, opened from their
// menu items on books with the base rows.
class ByHandBillDesk : public DesktopDb
{
protected:
    static void openBooks(const QString &prefix)
    {
        openAccountSet(prefix);
        registerMasterDataWindows();
        registerBillWindows();
        registerStockWindows();
        registerReportWindows();
        byHandLinesBaseRows(conn());
    }
    void SetUp() override
    {
        for (const char *t : {"CKJHCheck", "CKJHCheckDetail", "CKXSCheck", "CKXSCheckDetail", "SCManuOrder",
                              "SCManuOrderDetail", "XTUserLog"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        beginDesk();
        session().intGetBillType = 1;
        session().intOrderNoLength = 4;
        session().blnUnderCostSale = true;
        session().blnMinusStorage = true;
        byHandWarnings().clear();
        m_previousHandler = qInstallMessageHandler(byHandWarningHandler);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        DesktopDb::TearDown();
    }

    // The bill window a menu item opens, active, in a new bill.
    TfrmRootOrder *openFromMenu(const QString &item)
    {
        TfrmMain &main = makeMain();
        main.resize(1200, 800);
        main.show();
        QApplication::setActiveWindow(&main);
        QAction *action = main.menuItem(item);
        EXPECT_NE(action, nullptr) << item.toStdString();
        if (!action)
            return nullptr;
        action->trigger();
        QApplication::processEvents();
        const QString form = formNameOfClass(findMainMenuItem(item)->className());
        for (QWidget *w : main.mdiChildren())
            if (w->objectName() == form)
                if (auto *bill = qobject_cast<TfrmRootOrder *>(w)) {
                    QApplication::setActiveWindow(bill->window());
                    return bill;
                }
        ADD_FAILURE() << "no window " << form.toStdString();
        return nullptr;
    }
    // The receipt's supplier, store and receipt kind, as a clerk enters them.
    static void fillReceiptHeader(TfrmRootOrder *w)
    {
        byHandTypeHeader(w, "suidbSupplier", QStringLiteral("S001"));
        byHandTypeHeader(w, "suidbStoreName", QStringLiteral("K001"));
        auto *kind = w->findChild<QComboBox *>(QStringLiteral("suiCmbInStoreType"));
        ASSERT_NE(kind, nullptr);
        byHandChooseFirst(kind);
        ASSERT_EQ(w->dtsMain()->value(QStringLiteral("InOutTypeNo")).toInt(), 1) << "the receipt kind is chosen";
        ASSERT_EQ(w->dtsMain()->value(QStringLiteral("SupplierNo")).toString(), QStringLiteral("S1"));
    }
    static void newBill(TfrmRootOrder *w)
    {
        w->dbgDetail()->view()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // Two lines typed code by code, one of them into the frozen part, one
    // code scanned; no dialog opens on the way.
    void typeTwoLinesAndScanOne(TfrmRootOrder *w)
    {
        ModalScript noDialog(1000);
        DataGrid *grid = w->dbgDetail();
        const bool codeFrozen = grid->isFrozenColumn(grid->modelColumn(QStringLiteral("GoodsCode")));
        ASSERT_TRUE(byHandClickCell(grid, 0, QStringLiteral("GoodsCode")));
        QWidget *editor = byHandTypeKeys(QStringLiteral("G002"));
        ASSERT_NE(editor, nullptr) << "typing opened no editor";
        EXPECT_EQ(byHandLineText(w, 0, "GoodsNo"), QString()) << "the goods came before the text was typed whole";
        byHandEnter(editor);
        EXPECT_EQ(byHandLineText(w, 0, "GoodsNo"), QStringLiteral("G2"));
        EXPECT_EQ(byHandLineText(w, 0, "GoodsCode"), QStringLiteral("G002"));

        ASSERT_TRUE(byHandClickCell(grid, 1, QStringLiteral("GoodsCode")));
        editor = byHandTypeKeys(QStringLiteral("G003"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(byHandLineText(w, 1, "GoodsNo"), QStringLiteral("G3")) << "Tab ends the edit too";

        ASSERT_TRUE(byHandClickCell(grid, 2, QStringLiteral("GoodsCode")));
        byHandScan(w, QStringLiteral("G001"));
        EXPECT_EQ(byHandLineText(w, 2, "GoodsNo"), QStringLiteral("G1")) << "the scanned code";
        EXPECT_EQ(byHandLineText(w, 2, "GoodsCode"), QStringLiteral("G001"));

        EXPECT_TRUE(codeFrozen) << "the goods code is one of the frozen columns";
        EXPECT_FALSE(noDialog.gaveUp()) << "a dialog opened while typing";
        for (const QString &warning : byHandWarnings())
            EXPECT_FALSE(warning.contains(QLatin1String("closeEditor"))) << warning.toStdString();
    }

private:
    QtMessageHandler m_previousHandler = nullptr;
};

class ByHandBillLines : public ByHandBillDesk
{
public:
    static void SetUpTestSuite() { openBooks(QStringLiteral("byhandlines")); }
};

// Typing goods codes into a purchase receipt, a sales delivery and a
// production order: each text is typed whole and looked up once, when the
// cell's edit ends (Enter, Tab or the scanner's Enter).
TEST_F(ByHandBillLines, CodesTypedWholeInEveryBill)
{
    for (const char *item : {"NCKBuyOrder", "NCKSaleORder", "NSCMacOrder"}) {
        SCOPED_TRACE(item);
        TfrmRootOrder *w = openFromMenu(QString::fromLatin1(item));
        ASSERT_NE(w, nullptr);
        newBill(w);
        ASSERT_EQ(w->mode(), bills::WindowMode::New);
        typeTwoLinesAndScanOne(w);
        m_main.reset();
        QApplication::processEvents();
    }
}

// A text that several goods hold opens the goods dialog searching for the
// whole text; a text no goods holds puts the line back without a dialog.
TEST_F(ByHandBillLines, SeveralOpenTheDialogNoneRestoresTheLine)
{
    TfrmRootOrder *w = openFromMenu(QStringLiteral("NCKBuyOrder"));
    ASSERT_NE(w, nullptr);
    newBill(w);
    DataGrid *grid = w->dbgDetail();
    int listed = -1;
    {
        ModalScript script(5000);
        script.then(QStringLiteral("frmSelectGoods"), [&](QWidget *d) {
            auto *select = static_cast<TfrmSelect *>(d);
            listed = select->dtsSelect()->recordCount();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        ASSERT_TRUE(byHandClickCell(grid, 0, QStringLiteral("GoodsCode")));
        QWidget *editor = byHandTypeKeys(QStringLiteral("G00"));
        ASSERT_NE(editor, nullptr);
        byHandEnter(editor);
        EXPECT_TRUE(script.finished()) << "no goods dialog";
    }
    // The window manager activates the bill again once the dialog is gone.
    QApplication::setActiveWindow(w->window());
    EXPECT_EQ(listed, 3) << "the dialog lists the goods holding the whole text";
    EXPECT_EQ(byHandLineText(w, 0, "GoodsNo"), QString());
    EXPECT_EQ(byHandLineText(w, 0, "GoodsCode"), QString()) << "nothing chosen puts the empty line back";

    ModalScript noDialog(1000);
    ASSERT_TRUE(byHandClickCell(grid, 1, QStringLiteral("GoodsCode")));
    QWidget *editor = byHandTypeKeys(QStringLiteral("XYZ"));
    ASSERT_NE(editor, nullptr);
    byHandEnter(editor);
    EXPECT_FALSE(noDialog.gaveUp()) << "a text no goods holds opened a dialog";
    EXPECT_EQ(byHandLineText(w, 1, "GoodsCode"), QString());
}

// Ctrl+S with the cursor in an empty goods cell opens no dialog: the empty
// line is skipped and the bill saved; a text no goods matches, left in the
// cell being typed, refuses the save naming the line.
TEST_F(ByHandBillLines, SaveOpensNoDialog)
{
    TfrmRootOrder *w = openFromMenu(QStringLiteral("NCKBuyOrder"));
    ASSERT_NE(w, nullptr);
    newBill(w);
    fillReceiptHeader(w);
    DataGrid *grid = w->dbgDetail();
    ASSERT_TRUE(byHandClickCell(grid, 0, QStringLiteral("GoodsCode")));
    QWidget *editor = byHandTypeKeys(QStringLiteral("G001"));
    ASSERT_NE(editor, nullptr);
    byHandEnter(editor);

    ModalScript noDialog(1000);
    // The unmatched text still in its editor.
    ASSERT_TRUE(byHandClickCell(grid, 1, QStringLiteral("GoodsCode")));
    editor = byHandTypeKeys(QStringLiteral("XYZ"));
    ASSERT_NE(editor, nullptr);
    messages.clear();
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w->mode(), bills::WindowMode::New);
    EXPECT_EQ(messages.isEmpty() ? QString() : messages.last().text,
              QStringLiteral("第2行的商品“XYZ”不存在，请重新选择商品！"));

    // The cell emptied again, the cursor left in it: the save skips the line.
    ASSERT_TRUE(byHandClickCell(grid, 1, QStringLiteral("GoodsCode")));
    editor = byHandTypeKeys(QStringLiteral("X"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Backspace);
    messages.clear();
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(w->mode(), bills::WindowMode::Browse)
        << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM CKJHCheckDetail")).toInt(), 1);
    EXPECT_FALSE(noDialog.gaveUp()) << "a dialog opened during the save";
}

// Esc in a cell being typed drops that text only and keeps the bill open;
// Esc outside an edit asks about leaving the bill, and No keeps it.
TEST_F(ByHandBillLines, EscInACellThenOutside)
{
    TfrmRootOrder *w = openFromMenu(QStringLiteral("NCKBuyOrder"));
    ASSERT_NE(w, nullptr);
    newBill(w);
    DataGrid *grid = w->dbgDetail();
    ASSERT_TRUE(byHandClickCell(grid, 0, QStringLiteral("GoodsCode")));
    QWidget *editor = byHandTypeKeys(QStringLiteral("G002"));
    ASSERT_NE(editor, nullptr);
    byHandEnter(editor);
    ASSERT_EQ(byHandLineText(w, 0, "GoodsNo"), QStringLiteral("G2"));

    ASSERT_TRUE(byHandClickCell(grid, 0, QStringLiteral("GoodsCode")));
    editor = byHandTypeKeys(QStringLiteral("G003"));
    ASSERT_NE(editor, nullptr);
    messages.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << "Esc in a cell asked: " << messages.first().text.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(byHandLineText(w, 0, "GoodsNo"), QStringLiteral("G2")) << "the line keeps its goods";
    EXPECT_EQ(byHandLineText(w, 0, "GoodsCode"), QStringLiteral("G002"));
    QWidget *f = QApplication::focusWidget();
    ASSERT_TRUE(f && grid->isAncestorOf(f));
    EXPECT_NE(qobject_cast<QAbstractItemView *>(f), nullptr) << "the edit ended";

    answers << MessageResult::No;
    QTest::keyClick(f, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().text, QStringLiteral("数据没有保存，确实要退出吗？"));
    EXPECT_TRUE(w->isVisible()) << "No keeps the bill";
    EXPECT_EQ(byHandLineText(w, 0, "GoodsNo"), QStringLiteral("G2"));
}

// A click on the button part of "打印" prints the shown bill with the
// default template, as the drop-down's item does: without a printer the
// clerk is asked for the preview, which shows the bill's lines.
TEST_F(ByHandBillLines, PrintButtonPrintsTheDefaultTemplate)
{
    TfrmRootOrder *w = openFromMenu(QStringLiteral("NCKBuyOrder"));
    ASSERT_NE(w, nullptr);
    newBill(w);
    fillReceiptHeader(w);
    DataGrid *grid = w->dbgDetail();
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(byHandClickCell(grid, row, QStringLiteral("GoodsCode")));
        QWidget *editor = byHandTypeKeys(row == 0 ? QStringLiteral("G001") : QStringLiteral("G002"));
        ASSERT_NE(editor, nullptr);
        byHandEnter(editor);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(w->mode(), bills::WindowMode::Browse)
        << (messages.isEmpty() ? std::string() : messages.last().text.toStdString());

    session().blnPrintPrivew = false;
    auto *button = w->findChild<QToolButton *>(QStringLiteral("suitbPrint"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    int pages = 0;
    QStringList printed;
    ModalScript script(5000);
    script.then(QString(), [&](QWidget *modal) {
        if (auto *preview = qobject_cast<ReportPreviewDialog *>(modal)) {
            pages = preview->preview()->pageCount();
            if (const PreparedReport *r = preview->preview()->report())
                for (int p = 0; p < r->pageCount(); ++p)
                    for (const PreparedReport::Item &i : r->pageItems(p))
                        printed << i.text;
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    messages.clear();
    answers << MessageResult::Yes; // the preview, since no printer is there
    // The button part, left of its drop-down arrow.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 3, button->height() / 2));
    QApplication::processEvents();
    EXPECT_TRUE(script.finished()) << "no preview";
    EXPECT_GE(pages, 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("G001")) && printed.contains(QStringLiteral("G002")))
        << printed.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(grid->rowCount(), 30) << "the grid shows 30 rows again";
}

// The price list: a price typed into a cell and not saved makes Esc ask
// before the window closes, as a bill does; Esc in a cell being typed only
// ends that edit.
TEST_F(ByHandBillLines, EscInThePriceListAsksAboutUnsavedPrices)
{
    TfrmMain &main = makeMain();
    main.show();
    QApplication::setActiveWindow(&main);
    main.menuItem(QStringLiteral("NJBSetGoodsPrice"))->trigger();
    QApplication::processEvents();
    TfrmRootReport *list = nullptr;
    for (QWidget *w : main.mdiChildren())
        if (auto *r = qobject_cast<TfrmRootReport *>(w))
            list = r;
    ASSERT_NE(list, nullptr);
    QApplication::setActiveWindow(list->window());
    DataSet *rows = list->dtsReport();
    ASSERT_TRUE(rows->locate(QStringLiteral("GoodsNo"), QStringLiteral("G1")));
    const int row = rows->row();
    DataGrid *grid = list->dbgReport();

    // Esc while typing a price: no question, the price stays as it was.
    ASSERT_TRUE(byHandClickCell(grid, row, QStringLiteral("SRefPrice")));
    QWidget *editor = byHandTypeKeys(QStringLiteral("8"));
    ASSERT_NE(editor, nullptr);
    messages.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(rows->hasUpdates());

    // A price typed and not saved: Esc asks; No keeps the window and the price.
    ASSERT_TRUE(byHandClickCell(grid, row, QStringLiteral("SRefPrice")));
    editor = byHandTypeKeys(QStringLiteral("7"));
    ASSERT_NE(editor, nullptr);
    byHandEnter(editor);
    answers << MessageResult::No;
    // Enter went on into the next cell's editor: the first Esc ends that
    // edit, the next one is outside an edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    if (messages.isEmpty())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(messages.isEmpty()) << "Esc closed the list without asking";
    EXPECT_EQ(messages.last().text, QStringLiteral("数据没有保存，确实要退出吗？"));
    EXPECT_TRUE(list->isVisible()) << "No keeps the list";
    EXPECT_EQ(bills::amountOf(rows->value(QStringLiteral("SRefPrice"))), *Decimal::parse("7"));
}

// The English purchase receipt, on English books: the same typing.
class ByHandEnglishLines : public ByHandBillDesk
{
public:
    static void SetUpTestSuite()
    {
        s_before = currentEdition();
        setCurrentEdition(Edition::English);
        s_translator = installAppTranslations(Edition::English);
        openBooks(QStringLiteral("byhandeng"));
    }
    static void TearDownTestSuite()
    {
        ByHandBillDesk::TearDownTestSuite();
        if (s_translator) {
            QCoreApplication::removeTranslator(s_translator);
            delete s_translator;
            s_translator = nullptr;
        }
        setCurrentEdition(s_before);
    }

private:
    static inline Edition s_before = Edition::Chinese;
    static inline QTranslator *s_translator = nullptr;
};

TEST_F(ByHandEnglishLines, PurchaseReceiptCodesTypedWhole)
{
    TfrmRootOrder *w = openFromMenu(QStringLiteral("NCKBuyOrder"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase Receipt"));
    newBill(w);
    ASSERT_EQ(w->mode(), bills::WindowMode::New);
    typeTwoLinesAndScanOne(w);
}

} // namespace
