/*
 * Works the filter condition dialog by keyboard and mouse and checks what its picker button leaves
 * in the value box, in strRealValue and in the condition list. The fixture registers the program's
 * select windows and fills the supplier, supplier type and expense tables. Each step then chooses
 * a field, presses the button and lets a ModalScript answer the dialog that opens. All steps share
 * one dialog and one row list, so each starts from what the step before it left behind.
 */
#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/ui/TfrmSelect.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/masterdata/SelectDialogDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tolvex;

namespace {

// The fields differ only in names and TypeValue, and TypeValue decides what the button opens: in
// the test below 12 leads to the supplier dialog, 20 to the supplier type tree, 16 to the expense
// dialog and 24 to nothing.
FilterField lastFilterField(const char *name, const char *caption, int typeValue)
{
    FilterField f;
    f.FieldsName = QString::fromUtf8(name);
    f.CFieldName = QString::fromUtf8(caption);
    f.DataType = 5;
    f.TypeValue = typeValue;
    return f;
}

// The filter dialog's "......." button with the program's own select
// dialogs and type trees.
class LastFilterPickers : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        conn().exec(QStringLiteral(
            "INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, ParentNo, AutoCode) VALUES "
            "('11110001', '001', '纸品', '0', '11110001'), ('11110002', '002', '五金', '0', '11110002')"));
        conn().exec(QStringLiteral(
            "INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, SupplierTypeNo, StopFlag) VALUES "
            "('1111000001', 'AB1', '华东纸业', '11110001', 0), ('1111000004', 'Y04', '南方', '11110002', 0)"));
        conn().exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName) VALUES ('E1', 'F01', '运费')"));
    }
    void TearDown() override
    {
        // The picker is set through a free function and not held by the fixture, so it would stay
        // set for later tests if it were not emptied here.
        setFilterPicker({});
        test::MasterDataDb::TearDown();
    }

    // Chooses the field at `index` in the field list with the keyboard.
    static void lastChooseField(TfrmFilterCondition &d, int index)
    {
        // Home first makes the result independent of the field chosen before; index 2 is then
        // Home, Down, Down.
        d.cmbFieldName->setFocus();
        QTest::keyClick(d.cmbFieldName, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(d.cmbFieldName, Qt::Key_Down);
        ASSERT_EQ(d.cmbFieldName->currentIndex(), index);
    }

    // Presses "......." while `step` answers the dialog it opens.
    static void lastPressPicker(TfrmFilterCondition &d, const QString &dialogName, std::function<void(QWidget *)> step)
    {
        // The step has to be queued before the click, because the click returns only once the
        // modal dialog has been answered and closed.
        test::ModalScript script(5000);
        script.then(dialogName, std::move(step));
        QTest::mouseClick(d.btSelectType, Qt::LeftButton);
        EXPECT_TRUE(script.finished() && !script.gaveUp()) << script.pending().join(',').toStdString();
    }

    // The dialog gets the address of this list, so a condition added there shows up here; as a
    // member it outlives the dialog, which is local to the test.
    QList<FilterRow> rows;
};

} // namespace

// The select dialogs open on the whole list: a pick shows the name (the
// expense item its code) and keeps the key for the condition; a cancelled
// pick clears both; a type tree gives the type's path code.
TEST_F(LastFilterPickers, ButtonOpensTheRealDialogsOfTheFieldsKind)
{
    TfrmFilterCondition d({lastFilterField("SupplierNo", "供应商", 12), lastFilterField("a.AutoCode", "供应商类别", 20),
                           lastFilterField("ExpenseNo", "费用项目", 16), lastFilterField("X", "无选择", 24)},
                          &rows, conn().dialect());
    ASSERT_TRUE(d.init());
    d.show();
    // Keyboard focus goes to a widget only in the active window, and the field list is worked by
    // keys.
    QApplication::setActiveWindow(&d);

    lastChooseField(d, 0);
    // Starts as a text that is not empty, so the check below also fails if the step never ran.
    QString searched = QStringLiteral("not opened");
    lastPressPicker(d, QStringLiteral("frmSelectSupplier"), [&searched](QWidget *w) {
        // Read before the pick, to catch the search text the dialog opened with.
        searched = static_cast<TfrmSelect *>(w)->edtKey()->text();
        EXPECT_TRUE(test::pickInSelectDialog(w, QStringLiteral("Y04")));
    });
    EXPECT_TRUE(searched.isEmpty()) << searched.toStdString();
    EXPECT_EQ(d.edtValue->text(), QStringLiteral("南方"));
    EXPECT_EQ(d.strRealValue, QStringLiteral("1111000004"));
    QTest::mouseClick(d.suitbAdd, Qt::LeftButton);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.last().CValue1, QStringLiteral("1111000004"));
    EXPECT_EQ(rows.last().CValue, QStringLiteral("南方"));

    lastPressPicker(d, QStringLiteral("frmSelectSupplier"), [](QWidget *w) {
        QApplication::setActiveWindow(w);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btQuit")), Qt::LeftButton);
    });
    EXPECT_TRUE(d.edtValue->text().isEmpty());
    EXPECT_TRUE(d.strRealValue.isEmpty());

    lastChooseField(d, 1);
    lastPressPicker(d, QStringLiteral("frmSupplierType"),
                    [](QWidget *w) { EXPECT_TRUE(test::pickInTypeTree(w, QStringLiteral("五金"))); });
    EXPECT_EQ(d.edtValue->text(), QStringLiteral("五金"));
    EXPECT_EQ(d.strRealValue, QStringLiteral("11110002"));

    lastChooseField(d, 2);
    lastPressPicker(d, QStringLiteral("frmSelectExpense"),
                    [](QWidget *w) { EXPECT_TRUE(test::pickInSelectDialog(w, QStringLiteral("F01"))); });
    EXPECT_EQ(d.edtValue->text(), QStringLiteral("F01"));
    EXPECT_EQ(d.strRealValue, QStringLiteral("E1"));

    // A kind without a picker opens nothing.
    lastChooseField(d, 3);
    {
        // With no step queued the script has no answer for a dialog, so gaveUp() staying false is
        // the sign that none came up.
        test::ModalScript none(1000);
        QTest::mouseClick(d.btSelectType, Qt::LeftButton);
        EXPECT_FALSE(none.gaveUp());
    }
    // The box held "F01" from the expense step; finding it empty shows that the old text is not
    // carried over to this field.
    EXPECT_TRUE(d.edtValue->text().isEmpty());
    d.close();
}
