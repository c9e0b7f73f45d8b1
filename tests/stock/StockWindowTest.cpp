#include "tests/stock/StockFixture.h"

#include "stock/bills/StockRules.h"
#include "stock/ui/StockBillWindows.h"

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
    void SetUp() override
    {
        StockDb::SetUp();
        registerStockBillWindows();
    }
    void TearDown() override
    {
        delete m_window.data();
        StockDb::TearDown();
    }

    QPointer<QWidget> m_window;
};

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
    EXPECT_FALSE(kind->isEnabled());
    EXPECT_FALSE(type->isEnabled());

    w->NewOrder();
    EXPECT_TRUE(kind->isEnabled());
    EXPECT_FALSE(type->isEnabled()) << "no type before a kind is chosen";

    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_TRUE(type->isEnabled());
    EXPECT_EQ(items(type), QStringList{QStringLiteral("领用出库")});
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("InOutFlag")).toInt(), stock::OtherIssue);
    type->setCurrentIndex(0);
    emit type->activated(0);
    EXPECT_EQ(w->dtsMain()->value(QStringLiteral("InOutTypeNo")).toInt(), 2);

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
    const QString no = w->MTableIDValue();
    EXPECT_EQ(field("CKOtherInOut", no, "InOutFlag").toInt(), stock::OtherReceipt);
    EXPECT_EQ(field("CKOtherInOut", no, "InOutTypeNo").toInt(), 1);
    EXPECT_EQ(kind->currentText(), QStringLiteral("入库类"));
    EXPECT_EQ(type->currentText(), QStringLiteral("赠品入库"));
}

} // namespace
