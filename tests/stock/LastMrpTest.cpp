/*
 * Drives three planning dialogs as a user would, with clicks and key presses against a test
 * database: the requirement query, the plans made from sales orders and the planning wizard. SetUp
 * stores two open orders, whose lines the last two dialogs must list. A click that opens a modal
 * dialog does not return until that dialog closes, so its ModalScript has to be prepared
 * beforehand. Messages are collected by ScriptedMessages and compared afterwards.
 */
#include "foundation/routines/CommonRoutines.h"
#include "masterdata/ui/SelectDialogs.h"
#include "masterdata/ui/TfrmSelect.h"
#include "platform/dataset/DataSet.h"
#include "stock/ui/MrpDialogs.h"
#include "stock/ui/PlanningDialogs.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/SelectDialogDriver.h"
#include "tests/stock/StockFixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace tolvex;
using namespace tolvex::test;

namespace {

// Two audited sales orders due in five days: SO1 wants 15 of G1, SO2 3 of G2.
class LastMrp : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        for (const char *table : {"SCMPlan", "SCMrpPlanBala", "SCMrp", "SCMrpDetail", "XSOrderDetail", "XSOrder"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // Removes the balance rows a run may have left on this connection, so each test starts
        // without any.
        conn().exec(QStringLiteral("DROP TABLE IF EXISTS TempMrpPlanBala"));
        conn().exec(QStringLiteral("UPDATE JBStore SET MrpFlag = 1 WHERE StoreNo = 'K1'"));
        // Counted from the database server's date, so the orders lie five days ahead whenever the
        // test runs and fall within the dates the dialogs open with.
        const QDate due = GetServerTime(conn()).date().addDays(5);
        for (const auto &[no, goods, qty] : {std::tuple{"SO1", "G1", 15}, std::tuple{"SO2", "G2", 3}}) {
            conn().exec(QStringLiteral("INSERT INTO XSOrder (OrderNo, OrderDate, DeliveryDate, CheckFlag, StopFlag, FinishFlag) "
                                       "VALUES (:n, :d, :d, 1, 0, 0)"),
                        {{QStringLiteral("n"), QString::fromLatin1(no)}, {QStringLiteral("d"), due}});
            conn().exec(QStringLiteral("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OutStoreQty, PlanFlag) "
                                       "VALUES (:n, 1, :g, :q, 0, 0)"),
                        {{QStringLiteral("n"), QString::fromLatin1(no)}, {QStringLiteral("g"), QString::fromLatin1(goods)},
                         {QStringLiteral("q"), qty}});
        }
    }
    void TearDown() override
    {
        // The lines go before their orders, and both before the base class takes down what it set
        // up.
        for (const char *table : {"XSOrderDetail", "XSOrder"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        StockDb::TearDown();
    }
    // A missing button ends this helper but not the calling test, because a fatal assertion
    // returns just from the function it stands in.
    static void lastMrpClick(QWidget *w, const char *name)
    {
        auto *b = w->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

} // namespace

// The requirement query's "......." opens the goods dialog limited to goods
// made of components; the pick fills the code and the name, and the query
// then runs on that goods.
TEST_F(LastMrp, RequirementQueryPicksItsGoodsInTheSelectDialog)
{
    registerSelectDialogs();
    ScriptedMessages messages;
    TfrmQrySCRequery query;
    ASSERT_TRUE(query.init());
    query.show();
    QApplication::setActiveWindow(&query);
    // Starts as true so that the check after the click also fails if the script never got to run.
    bool plainGoodsOffered = true;
    ModalScript script(5000);
    script.then(QStringLiteral("frmSelectGoodsOne"), [&plainGoodsOffered](QWidget *d) {
        // A001 has no components and must not be on offer. The failed pick leaves the dialog open,
        // and A004 is then chosen in it.
        plainGoodsOffered = pickInSelectDialog(d, QStringLiteral("A001"));
        if (!plainGoodsOffered)
            EXPECT_TRUE(pickInSelectDialog(d, QStringLiteral("A004")));
    });
    lastMrpClick(&query, "btnSelectGoods");
    EXPECT_TRUE(script.finished() && !script.gaveUp()) << script.pending().join(',').toStdString();
    EXPECT_FALSE(plainGoodsOffered) << "a goods without components is no requirement";
    EXPECT_EQ(query.goodsCode()->text(), QStringLiteral("A004"));
    EXPECT_EQ(query.goodsName()->text(), QStringLiteral("礼盒"));

    // Cancelled: the texts stay as they were.
    ModalScript cancel(5000);
    cancel.then(QStringLiteral("frmSelectGoodsOne"), [](QWidget *d) {
        QApplication::setActiveWindow(d);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btQuit")), Qt::LeftButton);
    });
    query.goodsName()->clear();
    lastMrpClick(&query, "btnSelectGoods");
    EXPECT_TRUE(cancel.finished() && !cancel.gaveUp());
    EXPECT_EQ(query.goodsCode()->text(), QStringLiteral("A004"));
    query.close();
}

// Either delivery date may be emptied; "查询" then asks for it and keeps the
// list; with both dates the list comes again.
TEST_F(LastMrp, PlansFromOrdersAskForAnEmptiedDeliveryDate)
{
    ScriptedMessages messages;
    TfrmAutoCreatePlan dialog;
    ASSERT_TRUE(dialog.init());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(dialog.lines().rows().recordCount(), 2);
    for (QDateEdit *box : {dialog.beginDate(), dialog.endDate()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QDate kept = box->date();
        // Real key presses are needed, since setDate ignores an invalid date and cannot empty the
        // box. Tab moves the focus away, so the text has to stay empty after the editor has
        // finished with it.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_TRUE(box->text().trimmed().isEmpty()) << box->text().toStdString();
        messages.seen.clear();
        lastMrpClick(&dialog, "btnQuery");
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请选择送货日期！")});
        // The two lines from the opening query are still listed: the missing date stopped the new
        // query before it touched the list.
        EXPECT_EQ(dialog.lines().rows().recordCount(), 2);
        // Put back so that the other box is tested as the one empty date.
        box->setDate(kept);
    }
    messages.seen.clear();
    lastMrpClick(&dialog, "btnQuery");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(dialog.lines().rows().recordCount(), 2);
    dialog.close();
}

// A run of the wizard writes nothing of its own to the standard error.
TEST_F(LastMrp, WizardRunLeavesTheStandardErrorAlone)
{
    ScriptedMessages messages;
    TfrmSCSOmrpBala wizard;
    ASSERT_TRUE(wizard.init());
    wizard.show();
    QApplication::setActiveWindow(&wizard);
    ASSERT_EQ(wizard.lines().rows().recordCount(), 2);
    lastMrpClick(&wizard, "btnAll");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stderr.txt"));
    // Text still buffered belongs to the old target and is written out before descriptor 2 is
    // redirected.
    std::fflush(stderr);
    // A copy of the original descriptor, from which standard error is restored after the click.
    const int saved = ::dup(2);
    FILE *capture = std::fopen(path.toLocal8Bit().constData(), "w");
    // Comes before the redirection, so a failure here leaves standard error untouched.
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), 2);
    // The capture covers just this step, in which the balance is run. A failed assertion in the
    // helper comes back here, so the restoring below still happens.
    lastMrpClick(&wizard, "btnNext1");
    // Flushed while the file is still the target; later the text would go to the restored standard
    // error and be missed.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);

    // Reaching page 2 proves the step ran; a click without effect would leave the output clean as
    // well.
    EXPECT_EQ(wizard.page(), 2) << messages.texts().join('|').toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(written.readAll());
    // Two words of a timing report are looked for instead of demanding an empty file, so unrelated
    // output from a library does not fail the test.
    EXPECT_FALSE(text.contains(QStringLiteral("wall"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("cpu"))) << text.toStdString();
    wizard.close();
}
