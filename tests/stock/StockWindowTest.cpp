/*
 * Drives the stock windows through their widgets and data sets, then reads the outcome from the
 * data sets, the recorded messages or the database. A bill test shows a window, starts a bill with
 * NewOrder and then sets fields in a deliberate order, since some steps need the store or the kind
 * first. Setting a field triggers the calculations under test, so results are read straight after
 * it. Questions that would wait for a user are answered by installed callbacks, which the
 * installing test puts back.
 */
#include "tests/stock/StockFixture.h"

#include "stock/bills/StockRules.h"
#include "stock/ui/StockBillWindows.h"
#include "stock/ui/TfrmAdjCostPrice.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QPointer>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class StockWindow : public StockDb
{
protected:
    // The base runs first here and last in TearDown, so the database fixture encloses the life of
    // every window.
    void SetUp() override
    {
        StockDb::SetUp();
        registerStockBillWindows();
    }
    void TearDown() override
    {
        // The window goes before the fixture it works on. Deleting it here also covers tests that
        // stop at a failed ASSERT, and if the widget is already destroyed the QPointer is null and
        // the delete does nothing.
        delete m_window.data();
        StockDb::TearDown();
    }

    // Tests create their window without a parent and hand it over here, which leaves TearDown to
    // delete it.
    QPointer<QWidget> m_window;
};

// Returns the texts in list order, so one comparison catches missing, extra and misplaced entries.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The in/out list narrows the type list to its kind and sets the bill's
// flag; a type already chosen stays in the bill until another is picked;
// both lists are locked once the bill is saved.
TEST_F(StockWindow, OtherInOutListsFollowTheKindAndLockAfterSaving)
{
    auto *w = new TfrmCKOtherInOut;
    m_window = w;
    w->show();
    QComboBox *kind = w->suiCmbStoreType();
    QComboBox *type = w->dbLookupType();
    // A window that is shown but has no bill started offers neither list.
    EXPECT_FALSE(kind->isEnabled());
    EXPECT_FALSE(type->isEnabled());

    w->NewOrder();
    EXPECT_TRUE(kind->isEnabled());
    EXPECT_FALSE(type->isEnabled()) << "no type before a kind is chosen";

    kind->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand. Index 1 is the issue kind, index 0 the receipt kind.
    emit kind->activated(1);
    EXPECT_TRUE(type->isEnabled());
    EXPECT_EQ(items(type), QStringList{QStringLiteral("领用出库")});
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("InOutFlag")).toInt(), stock::OtherIssue);
    type->setCurrentIndex(0);
    emit type->activated(0);
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("InOutTypeNo")).toInt(), 2);

    // The list now offers only the receipt type while the bill still holds 2, the issue type
    // picked before. InOutTypeNo moves to 1 only with the type list's own activated signal below.
    kind->setCurrentIndex(0);
    emit kind->activated(0);
    EXPECT_EQ(items(type), QStringList{QStringLiteral("赠品入库")});
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("InOutFlag")).toInt(), stock::OtherReceipt);
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("InOutTypeNo")).toInt(), 2) << "the chosen type stays";
    type->setCurrentIndex(0);
    emit type->activated(0);

    DataSet *m = w->dtsMain();
    auto *store = w->findChild<QLineEdit *>(QStringLiteral("suidbStoreName"));
    ASSERT_NE(store, nullptr);
    store->setFocus();
    // The store's code is typed, and Return resolves K001 to the store number K1 in the bill.
    QTest::keyClicks(store, QStringLiteral("K001"));
    QTest::keyClick(store, Qt::Key_Return);
    EXPECT_EQ(m->value(QStringLiteral("StoreNo")).toString(), QStringLiteral("K1"));
    DataSet *d = w->dtsDetail();
    d->first();
    d->setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
    d->setValue(QStringLiteral("GoodsCode"), QStringLiteral("A001"));
    d->setValue(QStringLiteral("Quantity"), 2);
    d->setValue(QStringLiteral("CKPrice"), 2);
    d->setValue(QStringLiteral("CKAmount"), 4);
    d->post();
    QString error;
    ASSERT_TRUE(w->SaveOrder(1, error)) << error.toStdString();
    EXPECT_FALSE(kind->isEnabled());
    EXPECT_FALSE(type->isEnabled());
    // The saved row is looked up by the bill's number, to show that the last choice, type 1, was
    // stored and not the earlier 2.
    const QString no = w->MTableIDValue();
    EXPECT_EQ(field("CKOtherInOut", no, "InOutFlag").toInt(), stock::OtherReceipt);
    EXPECT_EQ(field("CKOtherInOut", no, "InOutTypeNo").toInt(), 1);
    EXPECT_EQ(kind->currentText(), QStringLiteral("入库类"));
    EXPECT_EQ(type->currentText(), QStringLiteral("赠品入库"));
}

// The assembly window asks for the store before the product, explodes the
// product into its components, rescales them with the product quantity
// (refusing 0) and keeps the product's cost at the lines' cost.
TEST_F(StockWindow, AssemblyWindowExplodesAndScalesTheProduct)
{
    auto *w = new TfrmCKCombine;
    m_window = w;
    w->show();
    w->NewOrder();
    // With no store set, the call must report why and leave the product empty.
    w->SelectCombineGoods(QStringLiteral("礼盒"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().text, QStringLiteral("请先选择组装仓库！"));
    EXPECT_TRUE(w->dtsMain()->value(QStringLiteral("GoodsNo")).isNull());

    DataSet *m = w->dtsMain();
    m->setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    w->SelectCombineGoods(QStringLiteral("礼盒"));
    EXPECT_EQ(m->value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("G4"));
    EXPECT_EQ(w->oldQuantity(), Decimal(1));
    EXPECT_EQ(Decimal::fromVariant(m->value(QStringLiteral("CKAmount"))), Decimal(7));

    // One product takes 3 component pieces costing 7, so 3 products give 9 pieces and a cost of
    // 21, while the unit cost stays 21 / 3 = 7.
    m->setValue(QStringLiteral("Quantity"), Decimal(3).toVariant());
    EXPECT_EQ(w->oldQuantity(), Decimal(3));
    EXPECT_EQ(w->dtsDetail()->sum(QStringLiteral("Quantity")), Decimal(9));
    EXPECT_EQ(Decimal::fromVariant(m->value(QStringLiteral("CKAmount"))), Decimal(21));
    EXPECT_EQ(Decimal::fromVariant(m->value(QStringLiteral("CKPrice"))), Decimal(7));
    // Lines scaled to zero could not be scaled up again. The refusal therefore keeps both the old
    // quantity 3 and the 9 pieces, and the next change gives 9 * 6 / 3 = 18.
    m->setValue(QStringLiteral("Quantity"), Decimal(0).toVariant());
    EXPECT_EQ(messages.last().text, QStringLiteral("成品数量不能为0！"));
    EXPECT_EQ(w->oldQuantity(), Decimal(3));
    EXPECT_EQ(w->dtsDetail()->sum(QStringLiteral("Quantity")), Decimal(9));
    m->setValue(QStringLiteral("Quantity"), Decimal(6).toVariant());
    EXPECT_EQ(w->dtsDetail()->sum(QStringLiteral("Quantity")), Decimal(18));

    QString error;
    ASSERT_TRUE(w->SaveOrder(1, error)) << error.toStdString();
    // The stored cost follows the last accepted quantity: 6 * 7 = 42.
    EXPECT_EQ(amount("CKCombine", w->MTableIDValue(), "CKAmount"), Decimal(42));
}

// A line's cost amount follows its quantity and its cost price as they are typed.
TEST_F(StockWindow, OpeningStockLineCostFollowsItsPrice)
{
    auto *w = new TfrmInitStoreGoods;
    m_window = w;
    w->show();
    w->NewOrder();
    DataSet *d = w->dtsDetail();
    d->first();
    d->setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
    // The price is set before the quantity, giving 4 * 10 = 40; then the price alone changes,
    // giving 4.5 * 10 = 45. Either field must trigger the calculation.
    d->setValue(QStringLiteral("CKPrice"), Decimal(4).toVariant());
    d->setValue(QStringLiteral("Quantity"), Decimal(10).toVariant());
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("CKAmount"))), Decimal(40));
    d->setValue(QStringLiteral("CKPrice"), dec("4.5").toVariant());
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("CKAmount"))), Decimal(45));
}

// The counting unit shows the counted quantity in that unit (7 counted of a
// book 10, in boxes of 12: 84, not the difference's -36), and a quantity
// typed in the unit is the counted quantity.
TEST_F(StockWindow, CountingUnitConvertsTheCountedQuantity)
{
    conn().exec(QStringLiteral("UPDATE JBGoods SET SmallUnit = '盒', SmallUnitQty = 12 WHERE GoodsNo = 'G1'"));
    // Answers the unit question with the box if it is offered, and otherwise with an empty string.
    // The former step is kept so that it can be put back.
    const TfrmRootOrderBill::UnitPickStep previous =
        TfrmRootOrderBill::setUnitPickStep([](TfrmRootOrderBill *, const QStringList &units) {
            return units.contains(QStringLiteral("盒")) ? QStringLiteral("盒") : QString();
        });
    auto *w = new TfrmCKCheck;
    m_window = w;
    w->show();
    w->NewOrder();
    w->dtsMain()->setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    DataSet *d = w->dtsDetail();
    d->first();
    d->setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
    w->AfterGoodsFilled();
    d->setValue(QStringLiteral("GoodsCode"), QStringLiteral("A001"));
    d->setValue(QStringLiteral("RealQuantity"), Decimal(7).toVariant());
    w->SelectLineUnit();
    TfrmRootOrderBill::setUnitPickStep(previous);
    // The goods row loses its unit before the checks, yet the conversion at the end still divides
    // by 12, so it does not depend on the row as it stands then.
    conn().exec(QStringLiteral("UPDATE JBGoods SET SmallUnit = NULL, SmallUnitQty = NULL WHERE GoodsNo = 'G1'"));
    EXPECT_EQ(d->value(QStringLiteral("Unit")).toString(), QStringLiteral("盒"));
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("UnitQuantity"))), Decimal(84));
    EXPECT_EQ(d->value(QStringLiteral("MixUnit")).toString(), QStringLiteral("84盒"));
    // The difference stays in the goods' own unit: 7 counted less 10 in the book is -3.
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("Quantity"))), Decimal(-3));

    // The way back: 24 / 12 = 2 counted, and 2 - 10 = -8 as the difference.
    d->setValue(QStringLiteral("UnitQuantity"), Decimal(24).toVariant());
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("RealQuantity"))), Decimal(2));
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("Quantity"))), Decimal(-8));
}

// Only an administrator recalculates, and only after saying yes; the
// answer "no" changes nothing.
TEST_F(StockWindow, CostRecalculationAsksFirst)
{
    struct Case
    {
        const char *user;
        MessageResult answer;
        const char *lastText;
        const char *costAfter;
    };
    conn().exec(QStringLiteral("DELETE FROM CKJHCheckDetail"));
    conn().exec(QStringLiteral("DELETE FROM CKJHCheck"));
    // This is the only bill left in the table, so the recalculated cost is 10 / 4 = 2.5, against 2
    // before.
    conn().exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, InOutTypeNo, CheckFlag) VALUES ('R1', 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) VALUES ('R1', 1, 'G1', 4, 10)"));
    // The clerk is given a Yes to show that the refusal does not hang on the answer. After a No
    // the question itself is the last message, since nothing may follow it.
    const Case cases[] = {
        {"clerk", MessageResult::Yes, "对不起，只有系统管理员才拥有此权限！", "2"},
        {"system", MessageResult::No, "重算成本后将更新为最新成本，旧成本将无法恢复！是否需要重算？", "2"},
        {"system", MessageResult::Yes, "重算完成!", "2.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        resetStock();
        session().strUserCode = QString::fromLatin1(c.user);
        QStringList texts;
        // Messages with only an OK button get OK; any other gets the case's answer. Each text is
        // kept, so the last one tells how far the recalculation went.
        const MessageHandler previous = setMessageHandler([&](const MessageRequest &r) {
            texts << r.text;
            return r.buttons == MessageButtons::Ok ? MessageResult::Ok : c.answer;
        });
        TfrmAdjCostPrice dialog;
        dialog.suiButton1Click();
        // The handler refers to texts and c, which belong to this pass of the loop, so it is taken
        // out before they go.
        setMessageHandler(previous);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last(), QString::fromUtf8(c.lastText));
        EXPECT_EQ(cost("G1"), dec(c.costAfter));
    }
}

// The count window: a goods entered without a store gets no book quantity;
// with the store its book quantity and difference; a second line of the
// same goods asks what to do (here: add the counts); the audit asks the
// method (here: full) and posts the differences, the goods not counted
// included.
TEST_F(StockWindow, CountWindowBooksMergesAndAuditsAFullCount)
{
    QStringList asked;
    // Logs each dialog by its class name and answers 1 to the count method, 0 to any other.
    const TfrmCountChoice::Step previous = TfrmCountChoice::setStep([&asked](const QString &dialog) {
        asked << dialog;
        return dialog == QLatin1String("TfrmCheckMethod") ? 1 : 0;
    });
    auto *w = new TfrmCKCheck;
    m_window = w;
    w->show();
    w->NewOrder();
    DataSet *d = w->dtsDetail();
    d->first();
    d->setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
    w->AfterGoodsFilled();
    EXPECT_EQ(messages.last().text, QStringLiteral("请选择盘点仓库！"));
    EXPECT_TRUE(d->value(QStringLiteral("AccountQuantity")).isNull());

    w->dtsMain()->setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    // The same call, repeated now that the store is set, fills in the book quantity 10, so a count
    // of 3 gives 3 - 10 = -7.
    w->AfterGoodsFilled();
    d->setValue(QStringLiteral("GoodsCode"), QStringLiteral("A001"));
    d->setValue(QStringLiteral("RealQuantity"), Decimal(3).toVariant());
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("Quantity"))), Decimal(-7));
    d->post();
    d->next();
    d->setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
    w->AfterGoodsFilled();
    d->setValue(QStringLiteral("GoodsCode"), QStringLiteral("A001"));
    d->setValue(QStringLiteral("RealQuantity"), Decimal(4).toVariant());
    d->post();
    // Exactly one question so far: the first line of G1 raised none.
    EXPECT_EQ(asked, QStringList{QStringLiteral("TfrmCKCheckOptions")});
    ASSERT_TRUE(d->locate(QStringLiteral("GoodsNo"), QStringLiteral("G1")));
    EXPECT_EQ(Decimal::fromVariant(d->value(QStringLiteral("RealQuantity"))), Decimal(7));
    // The search starts one row below the line just found. With -1 there is no second G1 line: 3 +
    // 4 = 7 now stands in one.
    EXPECT_EQ(d->findRow(d->fieldIndex(QStringLiteral("GoodsNo")), QStringLiteral("G1"), Qt::CaseSensitive, d->row() + 1), -1);

    QString error;
    EXPECT_TRUE(w->OrderCheck(error)) << error.toStdString();
    // The step stays in place until OrderCheck has asked for the count method. It refers to the
    // local asked, so it must not outlive the test.
    TfrmCountChoice::setStep(previous);
    EXPECT_EQ(asked.last(), QStringLiteral("TfrmCheckMethod"));
    EXPECT_EQ(stock("G1"), Decimal(7));
    // G2 has no line in this count, and a full count takes such goods as zero, while G1 goes from
    // 10 to the counted 7.
    EXPECT_EQ(stock("G2"), Decimal(0));
    EXPECT_EQ(field("CKCheck", w->MTableIDValue(), "CheckFlag").toInt(), 1);
}

} // namespace
