/*
 * Runs the master data editors and two of their lists on a test database and reads the stored rows
 * back by SQL, so that a value merely shown in a widget does not pass. The window tests open an
 * editor with the list's statement, table and key column, fill it by widget or through
 * dtsBaseInfo(), save, and then check messages and rows. Messages pile up within a test, so they
 * are cleared where an earlier one could satisfy a later check. One test leaves the windows out
 * and calls SaveEditorRecord() directly, in order to make a step fail after the row is written.
 */
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/routines/CommonRoutines.h"
#include "masterdata/BaseEditorRules.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/BaseEditors.h"
#include "masterdata/ui/MasterList.h"
#include "platform/core/Decimal.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/EnglishEdition.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace tolvex;

namespace {

class BaseEditor : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the base must be called for its preparation
        // to happen at all.
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
    }

    // Opens an editor as its list would, on the list's named statement.
    void open(TfrmRootSet &e, const char *dataNo, const char *table, const char *key, RecordMode mode,
              const QString &keyValue = QString())
    {
        openEditorAsList(e, dataNo, table, key, mode, keyValue);
    }
    // Uses setText(), which emits textChanged but neither textEdited nor key events, and does not
    // hold the text back for a validator. A widget that is not found ends this helper only, not
    // the test that called it.
    static void type(QWidget &w, const char *objectName, const QString &text)
    {
        auto *edit = w.findChild<QLineEdit *>(QString::fromLatin1(objectName));
        ASSERT_NE(edit, nullptr) << objectName;
        edit->setText(text);
    }
    // Returns the one value the statement yields as a Decimal, so amounts such as 180.25 are
    // compared as decimals. With more than one row in the table the statement needs a WHERE to
    // name the row meant.
    Decimal money(const QString &sql, const QVariantMap &p = {}) { return Decimal::fromVariant(conn().scalar(sql, p)); }
};

TEST_F(BaseEditor, OpeningReceivableMovesTheBalanceByItsChangeAndKeepsConcurrentPostings)
{
    {
        // The client made here is the only one in the table, which is why the queries of this test
        // name no row.
        TfrmClientEdit e;
        open(e, "SQLClient", "JBClient", "ClientNo", RecordMode::New);
        type(e, "edtClientName", QStringLiteral("东方商场"));
        type(e, "edtPreAmount", QStringLiteral("100"));
        e.suibtSaveClick();
        ASSERT_TRUE(messageTexts().contains(QStringLiteral("保存成功"))) << messageTexts().join('|').toStdString();
    }
    const QString key = value(QStringLiteral("SELECT ClientNo FROM JBClient"));
    // Neither key nor code was typed; both are given out by the save.
    EXPECT_EQ(key, QStringLiteral("1111000001"));
    EXPECT_EQ(value(QStringLiteral("SELECT ClientCode FROM JBClient")), QStringLiteral("0001"));
    EXPECT_EQ(money(QStringLiteral("SELECT NeedRecive FROM JBClient")), Decimal(100));
    // The operator who made the client sees it; it got its date of entry.
    EXPECT_EQ(value(QStringLiteral("SELECT OperatorRight FROM JBClient")), QStringLiteral("P001P"));
    EXPECT_FALSE(value(QStringLiteral("SELECT InDate FROM JBClient")).isEmpty());

    TfrmClientEdit e;
    // The editor has to be open before the posting below, so that it still holds the old balance
    // of 100 when it saves.
    open(e, "SQLClient", "JBClient", "ClientNo", RecordMode::Edit, key);
    // A bill posts 30.25 to the receivable while the editor is open.
    conn().exec(QStringLiteral("UPDATE JBClient SET NeedRecive = NeedRecive + 30.25"));
    type(e, "edtPreAmount", QStringLiteral("150"));
    e.suibtSaveClick();
    // The save adds the change of the opening amount to the balance now stored: 150 - 100 = 50,
    // and 130.25 + 50 = 180.25. Writing a balance worked out from the values loaded earlier would
    // give 150 and lose the bill's 30.25.
    EXPECT_EQ(money(QStringLiteral("SELECT NeedRecive FROM JBClient")), Decimal::parse("180.25").value());

    TfrmClientEdit again;
    open(again, "SQLClient", "JBClient", "ClientNo", RecordMode::Edit, key);
    type(again, "edtPreAmount", QStringLiteral("100"));
    again.suibtSaveClick();
    // A lower opening amount moves the balance down in the same way: 100 - 150 = -50, and 180.25 -
    // 50 = 130.25. The bill's 30.25 is still in it.
    EXPECT_EQ(money(QStringLiteral("SELECT NeedRecive FROM JBClient")), Decimal::parse("130.25").value());
    EXPECT_EQ(money(QStringLiteral("SELECT PreAmount FROM JBClient")), Decimal(100));
}

TEST_F(BaseEditor, ContinuedEntryCopiesTheRowWithoutItsFiguresAndRefusesTheSameCode)
{
    conn().exec(QStringLiteral("INSERT INTO JBSupplierType (SupplierTypeNo, SupplierTypeCode, SupplierTypeName, "
                               "ParentNo, AutoCode) VALUES ('11110001', '001', '纸品', '0', '11110001')"));
    TfrmSupplierEdit e;
    open(e, "SQLSupplier", "JBSupplier", "SupplierNo", RecordMode::New);
    type(e, "edtSupplierCode", QStringLiteral("S-1"));
    type(e, "edtSupplierName", QStringLiteral("华东纸业"));
    type(e, "edtPreAmount", QStringLiteral("40"));
    // The type is a key into the row inserted above, so it is put into the dataset directly
    // instead of being typed as text.
    e.dtsBaseInfo()->setValue(QStringLiteral("SupplierTypeNo"), QStringLiteral("11110001"));
    // With this box ticked, a successful save leaves the editor on a new record filled from the
    // saved one, not on the saved row.
    e.suichkContinue()->setChecked(true);
    e.suibtSaveClick();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBSupplier")), 1);
    EXPECT_EQ(money(QStringLiteral("SELECT NeedPay FROM JBSupplier")), Decimal(40));

    // The copy keeps name and opening amount, drops balance and type.
    DataSet *ds = e.dtsBaseInfo();
    EXPECT_EQ(e.EditFlag(), int(RecordMode::New));
    EXPECT_EQ(ds->value(QStringLiteral("SupplierName")).toString(), QStringLiteral("华东纸业"));
    // The balance must not be copied, as the next save forms it anew from the opening amount.
    EXPECT_TRUE(ds->isNull(QStringLiteral("NeedPay")));
    EXPECT_TRUE(ds->isNull(QStringLiteral("SupplierTypeNo")));
    messages.clear();
    // The copy still carries the code S-1, so saving it unchanged has to be refused. The editor
    // keeps its record and can be corrected and saved again, as the steps below do.
    e.suibtSaveClick();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("保存失败，已存在相同编号"))) << messages.last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBSupplier")), 1);
    // In another letter case the code is the same code.
    type(e, "edtSupplierCode", QStringLiteral("s-1"));
    // The refusal before had the same text; without clearing, the next check would pass on the old
    // message.
    messages.clear();
    e.suibtSaveClick();
    EXPECT_TRUE(sawMessageStarting(QStringLiteral("保存失败，已存在相同编号")));
    type(e, "edtSupplierCode", QStringLiteral("S-2"));
    e.suibtSaveClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBSupplier")), 2);
    // The copied opening amount of 40 gives the second supplier a balance of its own, 40 and not
    // 80, and leaves the first supplier's 40 as it was.
    EXPECT_EQ(money(QStringLiteral("SELECT NeedPay FROM JBSupplier WHERE SupplierCode = 'S-2'")), Decimal(40));
    EXPECT_EQ(money(QStringLiteral("SELECT NeedPay FROM JBSupplier WHERE SupplierCode = 'S-1'")), Decimal(40));
}

TEST_F(BaseEditor, FailingStepAfterTheRowLeavesNothingAndTheRowStillToBeSaved)
{
    DataSet ds;
    // The condition 1=2 matches no row, so the dataset opens empty but with the columns of the
    // client statement, ready for append().
    ds.open(conn(), FillModuleSQL(GetModuleSQL(conn(), QStringLiteral("SQLClient")), QStringLiteral("1=2")));
    ds.append();
    ds.setValue(QStringLiteral("ClientCode"), QStringLiteral("C1"));
    ds.setValue(QStringLiteral("ClientName"), QStringLiteral("甲"));
    ds.setValue(QStringLiteral("PreAmount"), 10);
    // The last argument is a step that runs after the row has been written. It queries a table
    // that does not exist, so it throws DbError, and the row written before it has to be undone
    // along with it.
    EXPECT_THROW(SaveEditorRecord(conn(), ds, QStringLiteral("JBClient"), QStringLiteral("ClientNo"), RecordMode::New,
                                  balanceRuleOf(QStringLiteral("JBClient")),
                                  [&](const QString &) { conn().exec(QStringLiteral("SELECT * FROM NoSuchTable")); }),
                 DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBClient")), 0);
    // The dataset must still count its row as unsaved after the failure; otherwise the second call
    // would have nothing to write.
    EXPECT_TRUE(ds.hasUpdates());
    const RecordSaveResult r = SaveEditorRecord(conn(), ds, QStringLiteral("JBClient"), QStringLiteral("ClientNo"),
                                                RecordMode::New, balanceRuleOf(QStringLiteral("JBClient")));
    // The retry gets the first key and a balance of 10, so the failed attempt has neither used up
    // a number nor added its amount.
    EXPECT_EQ(r.key, QStringLiteral("1111000001"));
    EXPECT_EQ(money(QStringLiteral("SELECT NeedRecive FROM JBClient")), Decimal(10));
}

TEST_F(BaseEditor, EmployeeCodesGuidesAndChangeStamps)
{
    // The codes and stamps are chosen for the checks below: 041 is a plain number and A99 is not,
    // and the highest DownLogNo, 7, is not on the row that is edited later.
    conn().exec(QStringLiteral("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DownLogNo) VALUES "
                               "('1111000001', '041', '甲', 7), ('1111000002', 'A99', '乙', 3)"));
    conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('1111000001', '001', '总仓')"));
    conn().exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES "
                               "('1111000001', 'S1', '一店', '1111000001')"));
    conn().exec(QStringLiteral("INSERT INTO QTShopTem (ShopTemNo, ShopNo, ShopTemCode, ShopTemName) VALUES "
                               "('1111000001', '1111000001', 'T1', '一组')"));
    TfrmEmployeeEdit e;
    open(e, "SQLEmployee", "JBEmployee", "EmployeeNo", RecordMode::New);
    EXPECT_TRUE(e.findChild<QCheckBox *>(QStringLiteral("chkCountermanFlag"))->isChecked());
    type(e, "edtEmployeeName", QStringLiteral("丙"));
    e.chkGuide()->setChecked(true);
    // A guide without a shop is refused, and the same editor is then filled further.
    e.suibtSaveClick();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("导购员所属店不能为空")));
    e.cmbShop()->setCurrentIndex(e.cmbShop()->findData(QStringLiteral("1111000001")));
    // One counter group is stored for this shop, yet the box has two entries; the test takes the
    // second one as the group.
    ASSERT_EQ(e.cmbShopTem()->count(), 2);
    e.cmbShopTem()->setCurrentIndex(1);
    // Unticking the guide clears shop and counter group.
    e.chkGuide()->setChecked(false);
    EXPECT_TRUE(e.dtsBaseInfo()->isNull(QStringLiteral("ShopNo")));
    EXPECT_TRUE(e.dtsBaseInfo()->isNull(QStringLiteral("ShopTemNo")));
    e.suibtSaveClick();
    // The new code follows 041 with its three digits kept. A99 does not take part, although it
    // sorts after 041 as text.
    EXPECT_EQ(value(QStringLiteral("SELECT EmployeeCode FROM JBEmployee WHERE EmployeeName = '丙'")),
              QStringLiteral("042"));
    // count() returns the integer the statement yields, so here it reads the flag itself and not a
    // number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT CountermanFlag FROM JBEmployee WHERE EmployeeName = '丙'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT StopFlag FROM JBEmployee WHERE EmployeeName = '丙'")), 0);
    // The stamp is one above the highest in the whole table: 7 gives 8.
    EXPECT_EQ(count(QStringLiteral("SELECT DownLogNo FROM JBEmployee WHERE EmployeeName = '丙'")), 8);

    TfrmEmployeeEdit edit;
    open(edit, "SQLEmployee", "JBEmployee", "EmployeeNo", RecordMode::Edit, QStringLiteral("1111000002"));
    type(edit, "edtDuty", QStringLiteral("店长"));
    edit.suibtSaveClick();
    // The edited row had stamp 3 but gets 9, one above the 8 just given to the new employee, and
    // not 4. Stamps therefore rise across the table in the order of the changes.
    EXPECT_EQ(count(QStringLiteral("SELECT DownLogNo FROM JBEmployee WHERE EmployeeNo = '1111000002'")), 9);
}

// The English employee editor shows sex and schooling in English and stores
// the same texts as the Chinese one; a stored row shows its choice again.
TEST_F(BaseEditor, EnglishEmployeeEditorStoresTheSameTexts)
{
    // Made before the editors and kept for the whole test, so that their lists are filled while
    // the translation is in effect.
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    TfrmEmployeeEdit e;
    open(e, "SQLEmployee", "JBEmployee", "EmployeeNo", RecordMode::New);
    type(e, "edtEmployeeName", QStringLiteral("丁"));
    auto *sex = e.findChild<QComboBox *>(QStringLiteral("cmbSex"));
    auto *diploma = e.findChild<QComboBox *>(QStringLiteral("cmbDiploma"));
    ASSERT_TRUE(sex && diploma);
    // Chosen by position, because the shown texts depend on the language while the positions do
    // not.
    sex->setCurrentIndex(1);
    diploma->setCurrentIndex(5);
    // Proves that the box really shows a translation. If it showed the Chinese text, the check of
    // the stored value below would say nothing about the mapping.
    EXPECT_NE(sex->currentText(), QStringLiteral("女"));
    e.suibtSaveClick();
    EXPECT_EQ(value(QStringLiteral("SELECT Sex FROM JBEmployee WHERE EmployeeName = '丁'")), QStringLiteral("女"));
    EXPECT_EQ(value(QStringLiteral("SELECT Diploma FROM JBEmployee WHERE EmployeeName = '丁'")), QStringLiteral("本科"));

    const QString no = value(QStringLiteral("SELECT EmployeeNo FROM JBEmployee WHERE EmployeeName = '丁'"));
    TfrmEmployeeEdit edit;
    open(edit, "SQLEmployee", "JBEmployee", "EmployeeNo", RecordMode::Edit, no);
    // The way back: the stored Chinese text has to be matched to its entry although the box lists
    // other words.
    EXPECT_EQ(edit.findChild<QComboBox *>(QStringLiteral("cmbSex"))->currentIndex(), 1);
    EXPECT_EQ(edit.findChild<QComboBox *>(QStringLiteral("cmbDiploma"))->currentIndex(), 5);
}

TEST_F(BaseEditor, SettlementAccountsNeedANameAndASubjectUnderMoneyAndSystemRowsStay)
{
    TfrmRePayEdit e;
    open(e, "SQLRePayTypeInfo", "JBAccountDetail", "AccSubjectNo", RecordMode::New);
    // The subjects offered are the children of "货币资金".
    QStringList offered;
    for (int i = 0; i < e.cmbSubject()->count(); ++i)
        offered << e.cmbSubject()->itemText(i);
    EXPECT_EQ(offered, (QStringList{QString(), "现金", "银行存款"}));
    // The editor is filled step by step. With only a code given, the name is asked for first, and
    // once that is there, the subject.
    type(e, "edtAccSubjectCode", QStringLiteral("009"));
    e.suibtSaveClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("帐户名称不能为空"));
    type(e, "edtAccSubjectName", QStringLiteral("农业银行"));
    e.suibtSaveClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("会计科目不能为空"));
    // Entry 2 of the list checked above is 银行存款, since entry 0 is the empty one.
    e.cmbSubject()->setCurrentIndex(2);
    type(e, "edtBeginAmount", QStringLiteral("500.5"));
    e.suibtSaveClick();
    // The opening amount typed also becomes the account's current amount, as nothing has been
    // posted to it yet.
    EXPECT_EQ(money(QStringLiteral("SELECT Amount FROM JBAccountDetail WHERE AccSubjectCode = '009'")),
              Decimal::parse("500.5").value());
    EXPECT_EQ(value(QStringLiteral("SELECT TypeNo FROM JBAccountDetail WHERE AccSubjectCode = '009'")),
              QStringLiteral("21120016"));

    // The system's cash account is neither edited nor deleted from the list.
    TfrmRePayTypeInfo list;
    list.show();
    // locate() also makes the row the current one, and that is the row the edit and delete calls
    // below act on.
    ASSERT_TRUE(list.dtsBaseData()->locate(QStringLiteral("AccSubjectNo"), QStringLiteral("001")));
    messages.clear();
    list.editClick();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("系统默认，不能修改")});
    list.bDeleteOrderExecute();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("系统默认，不能删除")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBAccountDetail WHERE AccSubjectNo = '001'")), 1);
    // The editor is opened directly here, past the list's refusal, to show that a save from it
    // leaves the system row's name alone too. trimmed() keeps padding in the stored text out of
    // the comparison.
    TfrmRePayEdit system;
    open(system, "SQLRePayTypeInfo", "JBAccountDetail", "AccSubjectNo", RecordMode::Edit, QStringLiteral("001"));
    type(system, "edtAccSubjectName", QStringLiteral("改名"));
    system.suibtSaveClick();
    EXPECT_EQ(value(QStringLiteral("SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = '001'")).trimmed(),
              QStringLiteral("现金"));
}

TEST_F(BaseEditor, InOutTypesNumberFromOneAndSystemTypesAreNotDeleted)
{
    TfrmInOutTypeEdit e;
    open(e, "SQLSTInOutType", "JBSTInOutType", "STInOutTypeNo", RecordMode::New);
    type(e, "edtName", QStringLiteral("赠品入库"));
    // Neither direction is preset, so a name alone is not enough to save.
    e.ownSaveClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("请选择出入库类型！"));
    e.rbOut()->click();
    e.ownSaveClick();
    EXPECT_EQ(messages.last().text, QStringLiteral("保存成功"));
    // The table was empty, so the first number is 1. The key is a small integer here, unlike the
    // ten-digit keys of clients and employees.
    EXPECT_EQ(count(QStringLiteral("SELECT STInOutTypeNo FROM JBSTInOutType")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlag FROM JBSTInOutType")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT SysFlag FROM JBSTInOutType")), 0);
    // The editor stays on the saved row: a second save changes it, adds none.
    EXPECT_EQ(e.EditFlag(), int(RecordMode::Edit));
    type(e, "edtName", QStringLiteral("赠品出库"));
    e.ownSaveClick();
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM JBSTInOutType")), QStringLiteral("赠品出库"));

    // Inserted by SQL because the editor stores SysFlag 0, as checked above, and so cannot make a
    // system type.
    conn().exec(QStringLiteral("INSERT INTO JBSTInOutType (STInOutTypeNo, Name, InOutFlag, SysFlag) "
                               "VALUES (5, '盘盈入库', 0, 1)"));
    TfrmInOutTypeInFo list;
    list.show();
    ASSERT_TRUE(list.dtsBaseData()->locate(QStringLiteral("STInOutTypeNo"), 5));
    list.bDeleteOrderExecute();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("系统默认，不能删除")));
    // Both rows are left: the one made in the editor and the system type whose deletion was
    // refused.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBSTInOutType")), 2);
}

} // namespace
