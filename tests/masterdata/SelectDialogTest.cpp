/*
 * Checks the select dialogs against rows the tests insert themselves: what a dialog lists, how
 * search text, the caller's condition and the type tree narrow the list, and what the caller gets
 * back. Some tests call the dialog's handlers directly. The others open it modally, and since
 * exec() does not return until the dialog closes, they queue a ModalScript step beforehand that
 * acts on the window while it is open. Each such test then checks that the script finished,
 * because expectations inside a step that did not run would prove nothing.
 */
#include "masterdata/MasterDataWindows.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/SelectDialogs.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace tolvex;

namespace {

class SelectDialog : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        // The four suppliers differ in how they meet the search "ab": AB1 matches by code, X02
        // only by its name, AB3 matches by code but is stopped, and Y04 matches in neither.
        conn().exec(QStringLiteral(
            "INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) VALUES "
            "('11110001', '001', '纸品', '0', '11110001'), ('11110002', '002', '五金', '0', '11110002')"));
        conn().exec(QStringLiteral(
            "INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, StopFlag) VALUES "
            "('1111000001', 'AB1', '华东纸业', '11110001', 0), ('1111000002', 'X02', '北方ab五金', '11110002', 0), "
            "('1111000003', 'AB3', '停用供应商', '11110001', 1), ('1111000004', 'Y04', '南方', '11110002', 0)"));
    }

    // The values are sorted so that comparisons do not depend on the order in which the statement
    // returns its rows.
    static QStringList column(DataSet *ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(field))).toString();
        out.sort();
        return out;
    }
};

TEST_F(SelectDialog, OpensSearchingCodeOrNameWithinItsConditionAndTheTree)
{
    TfrmSelectSupplier d;
    // The search values and the condition must be set before init(), which runs the first search
    // with them. Lower-case "ab" has to find AB1, so letter case does not count, and AB3 drops out
    // through its StopFlag of 1.
    d.CodeFieldValue = QStringLiteral("ab");
    d.NameFieldValue = QStringLiteral("ab");
    d.WhereSelect = QStringLiteral(" COALESCE(a.StopFlag,0)=0 ");
    ASSERT_TRUE(d.init());
    EXPECT_EQ(d.edtKey()->text(), QStringLiteral("ab"));
    EXPECT_EQ(d.cmbMode()->currentIndex(), 0);
    EXPECT_EQ(column(d.dtsSelect(), "SupplierCode"), (QStringList{"AB1", "X02"}));

    // Searches stay inside the caller's condition: the stopped supplier never shows.
    d.cmbMode()->setCurrentIndex(1);
    d.edtKey()->setText(QStringLiteral("停用"));
    d.btQueryClick();
    EXPECT_TRUE(d.dtsSelect()->isEmpty());
    d.cmbMode()->setCurrentIndex(0);
    // An empty key lifts the search but not the caller's condition, so three of the four suppliers
    // return.
    d.edtKey()->setText(QString());
    d.btQueryClick();
    EXPECT_EQ(column(d.dtsSelect(), "SupplierCode"), (QStringList{"AB1", "X02", "Y04"}));

    d.show();
    QTreeWidgetItem *root = d.tvType()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("供应商"));
    ASSERT_EQ(root->childCount(), 2);
    // The first node stands for type 11110001, which holds AB1 and the stopped AB3, so one row is
    // left. A click on the root lifts the type limit again.
    d.treeNodeClicked(root->child(0));
    EXPECT_EQ(column(d.dtsSelect(), "SupplierCode"), (QStringList{"AB1"}));
    d.treeNodeClicked(root);
    EXPECT_EQ(column(d.dtsSelect(), "SupplierCode"), (QStringList{"AB1", "X02", "Y04"}));

    // The result fields are filled from the dataset's current row, so the row has to be located
    // before the select handler runs.
    d.dtsSelect()->locate(QStringLiteral("SupplierCode"), QStringLiteral("Y04"));
    d.btSelectClick();
    EXPECT_TRUE(d.SelectFlag);
    EXPECT_EQ(d.RKeyValue, QStringLiteral("1111000004"));
    EXPECT_EQ(d.CodeValue, QStringLiteral("Y04"));
    EXPECT_EQ(d.NameValue, QStringLiteral("南方"));
}

TEST_F(SelectDialog, CancelLeavesNothingPickedAndAddNeedsTheRight)
{
    // The operator holds only bView. The add button stays enabled all the same, and the refusal
    // comes as a message when it is clicked.
    loginOperator(QStringLiteral("frmSupplierInfo"), {QStringLiteral("bView")});
    TfrmSelectSupplier d;
    test::ModalScript script;
    script.then(QStringLiteral("frmSelectSupplier"), [&](QWidget *w) {
        auto *dlg = static_cast<TfrmSelectSupplier *>(w);
        // The add button is there, but the operator lacks the right.
        EXPECT_TRUE(dlg->btAdd()->isEnabled());
        dlg->btAdd()->click();
        test::clickButton(w, "btQuit");
    });
    d.exec();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(d.SelectFlag);
    EXPECT_TRUE(d.RKeyValue.isEmpty());
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("对不起，你没有权限使用该功能！")));
}

TEST_F(SelectDialog, GoodsMultiSelectDeliversTheChosenGoodsInSelectionOrder)
{
    conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES "
                               "('1111000001', 'G1', '一', 0), ('1111000002', 'G2', '二', 0), "
                               "('1111000003', 'G3', '三', 0), ('1111000004', 'G4', '四', 0)"));
    QWidget owner;
    auto *d = new TfrmSelectGoods(&owner);
    QStringList received;
    bool dialogOpenWhileReceiving = true;
    // The flag is and-ed at each signal, so a single delivery after the dialog has closed turns it
    // false for good. It starts as true, and the check of the received list guards against no
    // signal arriving at all.
    QObject::connect(d, &TfrmSelectGoods::goodsSelected, &owner, [&](const QString &goodsNo) {
        received << goodsNo;
        dialogOpenWhileReceiving = dialogOpenWhileReceiving && d->isVisible();
    });
    test::ModalScript script;
    script.then(QStringLiteral("frmSelectGoods"), [&](QWidget *) {
        DataSet *ds = d->dtsSelect();
        auto rowOf = [&](const char *code) {
            return ds->findRow(ds->fieldIndex(QStringLiteral("GoodsCode")), QString::fromLatin1(code));
        };
        // A row already selected when the dialog opens would otherwise be sent along with the
        // chosen ones.
        d->dbgSelect()->view()->clearSelection();
        // The rows are picked as G3, G1, G4, which is not their number order, so the expected list
        // can tell selection order from row order.
        d->selectRow(rowOf("G3"));
        d->selectRow(rowOf("G1"));
        d->selectRow(rowOf("G4"));
        // Enter on a row not yet selected adds it before sending.
        // (Ctrl and an arrow key move the current row without selecting it.)
        QTableView *view = d->dbgSelect()->view();
        view->selectionModel()->setCurrentIndex(view->model()->index(d->dbgSelect()->viewRow(rowOf("G2")), 1),
                                                QItemSelectionModel::NoUpdate);
        // The dataset must have followed the view's current row, or Enter would add some other
        // goods than G2.
        ASSERT_EQ(ds->row(), rowOf("G2"));
        view->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        d->FormKeyDown(&enter);
    });
    d->exec();
    EXPECT_TRUE(script.finished());
    // G3, G1 and G4 come in the order picked, and G2 comes last because Enter added it.
    EXPECT_EQ(received, (QStringList{"1111000003", "1111000001", "1111000004", "1111000002"}));
    EXPECT_TRUE(dialogOpenWhileReceiving);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(SelectDialog, LookUpOpensTheRealDialogAndTakesTheRowPickedThere)
{
    conn().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES "
                               "('1111000001', 'P-100', '红笔', 0), ('1111000002', 'P-200', '蓝笔', 0), "
                               "('1111000003', 'Q-300', '黑笔', 1)"));
    QStringList listed;
    test::ModalScript script;
    // Two goods match "P-", so the lookup cannot settle on one row by itself and asks through the
    // dialog. The codes are copied out here because the dialog belongs to the lookup call.
    script.then(QStringLiteral("frmSelectGoodsOne"), [&](QWidget *w) {
        auto *d = static_cast<TfrmSelectGoodsOne *>(w);
        listed = column(d->dtsSelect(), "GoodsCode");
        d->dtsSelect()->locate(QStringLiteral("GoodsCode"), QStringLiteral("P-200"));
        d->btSelectClick();
    });
    DataSet ds;
    EXPECT_TRUE(FindOrSelectGoods(QStringLiteral("GoodsCode"), QStringLiteral("P-"), QString(), ds));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(listed, (QStringList{"P-100", "P-200"}));
    // The caller's dataset holds just the picked row, not both matches.
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("GoodsName")).toString(), QStringLiteral("蓝笔"));
}

} // namespace
