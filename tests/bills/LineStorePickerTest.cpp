/*
 * Drives a purchase order window and then a payment window through their line store cell, with the
 * picker dialog replaced by a callback that records each request and answers from a variable. The
 * test first registers a detail query that has store columns, then opens the order window on a
 * descriptor naming that query. Its cases run in sequence on one detail line, so each starts from
 * the store the previous one left. What is checked is the line's three store fields and how often,
 * and with what text, the picker was asked.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/ui/MoneyWindows.h"
#include "bills/ui/PurchaseWindows.h"
#include "masterdata/SelectBaseNOrder.h"
#include "platform/grid/DataGrid.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class LineStorePicker : public BillsDb
{
protected:
    static void typeInto(QWidget *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
};

// The purchase order with lines that name their store.
const BillDescriptor &lineStorePickerDescriptor()
{
    // Built once on first use and kept for the whole run, so the returned reference stays valid.
    // Only the detail query's name differs from the ordinary purchase order.
    static const BillDescriptor d = [] {
        BillDescriptor copy = buyOrderDescriptor();
        copy.detailSql = QStringLiteral("TestLineStoreDetail");
        return copy;
    }();
    return d;
}

// A line's store: a typed store code takes that store at once; other text
// opens the store picker searching for it, an emptied cell (double click)
// every store; nothing picked puts the line's store back. Filling a goods
// takes the header's store without asking. The payment's lines, whose store
// is the settled bill's, never open the picker.
TEST_F(LineStorePicker, TypedOrPickedAndPutBackWhenNothingPicked)
{
    Connection &c = conn();
    // Clearing both tables first lets the inserts below succeed even if rows of this name are
    // already there.
    c.exec(QStringLiteral("DELETE FROM XTSqlData WHERE DataNo = 'TestLineStoreDetail'"));
    c.exec(QStringLiteral("DELETE FROM XTSqlField WHERE DataNo = 'TestLineStoreDetail'"));
    // The three store columns are typed nulls, not columns read from the order table, so a line's
    // store starts empty and is held only in the data set.
    c.exec(QStringLiteral("INSERT INTO XTSqlData (DataNo, Name, DataSql, DataType, ClientUseFlag) VALUES "
                          "('TestLineStoreDetail', '带仓库的明细', 'SELECT a.*, CAST(NULL AS VARCHAR(20)) AS StoreNo, "
                          "CAST(NULL AS VARCHAR(20)) AS StoreCode, CAST(NULL AS VARCHAR(50)) AS StoreName "
                          "FROM JHOrderDetail a', '单据', 1)"));
    // Takes over the ordinary order detail's field layout; the next insert adds a visible,
    // editable StoreName, the column the double click needs.
    c.exec(QStringLiteral("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, "
                          "ReadFlag, KeyFlag, FixFlag) SELECT 'TestLineStoreDetail', SerialNo, SqFieldName, SqCFieldName, "
                          "FieldWidth, VisibleFlag, ReadFlag, KeyFlag, FixFlag FROM XTSqlField WHERE DataNo = 'SQLJHOrderDetail'"));
    c.exec(QStringLiteral("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, "
                          "ReadFlag, KeyFlag, FixFlag) VALUES ('TestLineStoreDetail', 999, 'StoreName', '仓库', 80, 1, 0, 0, 0)"));
    QList<SelectRequest> requests;
    QString pick;
    // Puts the previous dialog step back on every exit, including an early return from a failed
    // ASSERT. It is declared after the list and string its callback refers to, so it is destroyed
    // before them.
    struct Restore
    {
        SelectDialogStep step;
        ~Restore() { setSelectDialogStep(std::move(step)); }
    } restore{setSelectDialogStep([&](const SelectRequest &r) {
        requests << r;
        SelectOutcome out;
        // An empty pick plays the user closing the picker without choosing.
        out.selected = !pick.isEmpty();
        out.key = pick;
        return out;
    })};

    auto window = std::make_unique<TfrmRootOrderBill>(lineStorePickerDescriptor());
    TfrmRootOrderBill *w = window.get();
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    w->bAddExecute();
    ASSERT_EQ(w->mode(), WindowMode::New);
    typeInto(w->findChild<QLineEdit *>("suidbStoreName"), "K001");
    ASSERT_EQ(w->dtsMain()->value("StoreNo").toString(), QStringLiteral("K1"));
    DataSet *d = w->dtsDetail();
    d->first();
    // Drops whatever entering the header store may have asked, so the check below counts only the
    // goods filling.
    requests.clear();
    w->FillGoodsLine(QStringLiteral("G1"), QString());
    EXPECT_EQ(d->value("StoreNo").toString(), QStringLiteral("K1"));
    EXPECT_EQ(d->value("StoreName").toString(), QStringLiteral("主仓库"));
    EXPECT_TRUE(requests.isEmpty());

    struct Case
    {
        const char *what;
        const char *typed; // nullptr: the cell is double-clicked
        const char *pick;
        const char *storeNo, *storeCode, *storeName;
        int asked;
        const char *searched;
    };
    // Order matters: the last case picks nothing and expects K2 because the double click before it
    // left K2 on the line.
    for (const Case &k : {Case{"code typed", "K002", "", "K2", "K002", "二号仓库", 0, ""},
                          Case{"name typed, picked", "主仓", "K1", "K1", "K001", "主仓库", 1, "主仓"},
                          Case{"double click, picked", nullptr, "K2", "K2", "K002", "二号仓库", 1, ""},
                          Case{"nothing picked", "无此仓库", "", "K2", "K002", "二号仓库", 1, "无此仓库"}}) {
        SCOPED_TRACE(k.what);
        requests.clear();
        pick = QString::fromLatin1(k.pick);
        if (k.typed) {
            d->setValue(QStringLiteral("StoreName"), QString::fromUtf8(k.typed));
        } else {
            QTableView *view = w->dbgDetail()->view();
            const int column = w->dbgDetail()->modelColumn(QStringLiteral("StoreName"));
            ASSERT_GE(column, 0);
            // The signal carries only a row, so the current cell is what tells which column was
            // double-clicked.
            view->setCurrentIndex(view->model()->index(d->row(), column));
            emit w->dbgDetail()->rowDoubleClicked(d->row());
        }
        EXPECT_EQ(d->value("StoreNo").toString(), QString::fromLatin1(k.storeNo));
        EXPECT_EQ(d->value("StoreCode").toString(), QString::fromLatin1(k.storeCode));
        EXPECT_EQ(d->value("StoreName").toString(), QString::fromUtf8(k.storeName));
        // Stops the test on a wrong count, so first() below is not called on an empty list.
        ASSERT_EQ(requests.size(), k.asked);
        if (k.asked > 0) {
            EXPECT_EQ(requests.first().kind, LookupKind::Store);
            EXPECT_EQ(requests.first().value, QString::fromUtf8(k.searched));
        }
    }
    window.reset();

    auto payWindow = std::make_unique<TfrmJHPay>();
    TfrmJHPay *pay = payWindow.get();
    pay->show();
    pay->bAddExecute();
    requests.clear();
    pay->dtsDetail()->first();
    // The same kind of text that made the order window ask must here stay as entered, with no
    // request recorded.
    pay->dtsDetail()->setValue(QStringLiteral("StoreName"), QStringLiteral("二号仓库"));
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(pay->dtsDetail()->value("StoreName").toString(), QStringLiteral("二号仓库"));
}

} // namespace
