/*
 * Checks the goods rules (bar codes, components, units, saving, deleting, import and lookup)
 * against the test database, and then the same rules as the goods editor applies them. The fixture
 * supplies three goods, A1 to A3, with keys 1111000001 to 1111000003, and the tests add component
 * lines or stock where they need them. Rows to be saved are held in a DataSet and reach the tables
 * through SaveGoods, together with their auxiliary codes and components. The editor tests replace
 * the modal dialogs with scripted answers and read the outcome back from the database.
 */
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/routines/CommonRoutines.h"
#include "masterdata/GoodsRules.h"
#include "masterdata/MasterDataWindows.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/SelectDialogs.h"
#include "masterdata/ui/TfrmGoodsEdit.h"
#include "masterdata/ui/TfrmGoodsInfo.h"
#include "platform/AppPaths.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/spreadsheet/SpreadsheetReader.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tolvex;

namespace {

class Goods : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        registerMasterDataWindows();
        // A1 and A2 have a main bar code and A3 has none. The highest key ends in 3, so the first
        // goods a test saves is expected to get 1111000004.
        conn().exec(QStringLiteral(
            "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, CombineFlag, StopFlag) VALUES "
            "('1111000001', 'A1', '螺丝', 'M-111', 1, 0), ('1111000002', 'A2', '螺母', 'M-222', 1, 0), "
            "('1111000003', 'A3', '垫片', NULL, 0, 0)"));
        // A1 also owns an auxiliary code, which lets the tests collide with a main code (M-111)
        // and an auxiliary one (X-111) of the same goods.
        conn().exec(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES "
                                   "('1111000001', 'X-111', 1)"));
        conn().exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES "
                                   "('1111000001', '001', '总仓'), ('1111000002', '002', '分仓')"));
    }

    // A new goods row as the editor holds it.
    void newRow(DataSet &ds, const QString &code, const QString &name, const QString &barCode = QString())
    {
        // The condition 1=2 returns no rows but still gives the dataset all its columns, so the
        // appended row is the only one. Nothing is written until the test saves it.
        ds.open(conn(), FillModuleSQL(GetModuleSQL(conn(), QStringLiteral("SQLGoods")), QStringLiteral("1=2")));
        ds.append();
        ds.setValue(QStringLiteral("GoodsCode"), code);
        ds.setValue(QStringLiteral("GoodsName"), name);
        // Without a bar code the field is left unset instead of receiving an empty text.
        if (!barCode.isEmpty())
            ds.setValue(QStringLiteral("BarCode"), barCode);
    }
    // Loads one stored goods for editing. The key travels as a bound parameter, so q.sql and
    // q.params must be passed on together.
    void openRow(DataSet &ds, const QString &goodsNo)
    {
        const RecordQuery q = recordQuery(FillModuleSQL(GetModuleSQL(conn(), QStringLiteral("SQLGoods")),
                                                        QStringLiteral("1=1")),
                                          QStringLiteral("GoodsNo"), goodsNo, RecordMode::Edit);
        ds.open(conn(), q.sql, q.params);
    }
};

} // namespace

TEST_F(Goods, BarCodesAreUniqueOverMainAndAuxiliaryCodesOfAllGoods)
{
    struct Case
    {
        const char *label;
        const char *goodsNo; // "" new goods
        const char *main;
        // The second value of each code is its unit type, which plays no part in whether the code
        // is free.
        QList<AuxBarCode> codes;
        bool refused;
    };
    const Case cases[] = {
        {"fresh codes", "", "N-1", {{"N-2", 0}, {"N-3", 2}}, false},
        {"main is another goods' main", "", "M-111", {}, true},
        {"main is another goods' auxiliary code", "", "x-111", {}, true},
        {"auxiliary is another goods' main", "", "N-1", {{"m-222", 0}}, true},
        {"auxiliary is another goods' auxiliary", "", "", {{"X-111", 0}}, true},
        {"auxiliary twice in the list", "", "", {{"N-5", 0}, {"n-5", 1}}, true},
        {"main also among its auxiliaries", "", "N-6", {{"N-6", 0}}, true},
        {"an existing goods keeps its own codes", "1111000001", "M-111", {{"X-111", 1}}, false},
        {"an existing goods takes another's code", "1111000001", "M-222", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Returns the text of the conflict, or an empty one when the codes are free. The
        // comparison ignores case: x-111 collides with the stored X-111, and N-5 with n-5 inside
        // one list.
        const QString conflict = BarCodeConflict(conn(), QString::fromLatin1(c.goodsNo), QString::fromLatin1(c.main), c.codes);
        EXPECT_EQ(!conflict.isEmpty(), c.refused) << conflict.toStdString();
    }
    EXPECT_TRUE(IsBarCodeUsed(conn(), QStringLiteral("M-111"), QString()));
    // The last argument names the goods whose own codes do not count. M-111 is free for its owner
    // A1, while X-111 below is still taken when A2 asks.
    EXPECT_FALSE(IsBarCodeUsed(conn(), QStringLiteral("M-111"), QStringLiteral("1111000001")));
    EXPECT_TRUE(IsBarCodeUsed(conn(), QStringLiteral("X-111"), QStringLiteral("1111000002")));
}

TEST_F(Goods, ComponentsCannotBeTheGoodsItselfOrCloseACycle)
{
    // Stored chain: A1 is made of A2, and A2 is made of A3. Any line that leads from A3 back up
    // this chain would close a loop.
    conn().exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES "
                               "('1111000001', '1111000002', 2), ('1111000002', '1111000003', 1)"));
    auto line = [](const char *no) {
        GoodsComponent c;
        c.cGoodsNo = QString::fromLatin1(no);
        return c;
    };
    EXPECT_FALSE(ComponentConflict(conn(), QStringLiteral("1111000003"), {line("1111000002")}).isEmpty())
        << "A3 made of A2, which is made of A3";
    // The loop is two levels away here, so looking only at the direct components of A1 would miss
    // it.
    EXPECT_FALSE(ComponentConflict(conn(), QStringLiteral("1111000003"), {line("1111000001")}).isEmpty())
        << "A3 made of A1, made of A2, made of A3";
    EXPECT_FALSE(ComponentConflict(conn(), QStringLiteral("1111000002"), {line("1111000002")}).isEmpty());
    // The same component twice in one list is refused too, even for new goods that cannot be part
    // of a cycle yet.
    EXPECT_FALSE(ComponentConflict(conn(), QString(), {line("1111000002"), line("1111000002")}).isEmpty());
    // The proposed list is judged in place of A1's stored one, and A3 has no components of its
    // own, so nothing leads back to A1.
    EXPECT_TRUE(ComponentConflict(conn(), QStringLiteral("1111000001"), {line("1111000003")}).isEmpty());
    // A3 is already inside A1 by way of A2. Reaching the same part by two paths is allowed,
    // because it is not a loop.
    EXPECT_TRUE(ComponentConflict(conn(), QString(), {line("1111000001"), line("1111000003")}).isEmpty());
}

TEST_F(Goods, SaveWritesRowCodesAndComponentsUnderOneKeyOrNothing)
{
    DataSet ds;
    newRow(ds, QStringLiteral("B1"), QStringLiteral("组件包"), QStringLiteral("B-100"));
    ds.setValue(QStringLiteral("CombineFlag"), 1);
    GoodsSaveInput in;
    in.mode = RecordMode::New;
    in.codes = {{QStringLiteral("B-101"), 1}, {QStringLiteral("B-102"), 2}};
    GoodsComponent part;
    part.cGoodsNo = QStringLiteral("1111000001");
    part.quantity = Decimal(3);
    GoodsComponent missing;
    missing.cGoodsNo = QStringLiteral("no-such-goods");
    // The valid component stands first, so the failure comes after other parts of the save may
    // have been written. That makes the zero counts below a check of the rollback.
    in.components = {part, missing};
    // The component step fails: nothing of the save stays.
    EXPECT_THROW(SaveGoods(conn(), ds, in), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE GoodsCode = 'B1'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode WHERE BarCode LIKE 'B-%'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsCombine")), 0);
    // The dataset must keep its pending changes after a failed save, because the same row is saved
    // again below.
    EXPECT_TRUE(ds.hasUpdates());

    in.components = {part};
    const QString key = SaveGoods(conn(), ds, in);
    // The next key after the fixture's 1111000003: the failed attempt left no gap.
    EXPECT_EQ(key, QStringLiteral("1111000004"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode WHERE GoodsNo = :g"), {{"g", key}}), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT CGoodsNo FROM JBGoodsCombine WHERE GoodsNo = :g"), {{"g", key}}),
              QStringLiteral("1111000001"));
    // No goods is named in the query, since this save wrote the only component line in the table.
    EXPECT_EQ(Decimal::fromVariant(conn().scalar(QStringLiteral("SELECT Quantity FROM JBGoodsCombine"))), Decimal(3));
    // The test never set StopFlag or DownLogNo; the saved row must still read 0 for the first and
    // a positive number for the second.
    EXPECT_EQ(count(QStringLiteral("SELECT StopFlag FROM JBGoods WHERE GoodsNo = :g"), {{"g", key}}), 0);
    EXPECT_GT(count(QStringLiteral("SELECT DownLogNo FROM JBGoods WHERE GoodsNo = :g"), {{"g", key}}), 0);

    // Unticking "made of components" removes the components at the next save.
    DataSet again;
    openRow(again, key);
    again.setValue(QStringLiteral("CombineFlag"), 0);
    GoodsSaveInput edit;
    edit.mode = RecordMode::Edit;
    edit.codes = ReadAuxBarCodes(conn(), key);
    // The stored component is handed back in on purpose. With CombineFlag at 0 the save must drop
    // it all the same, so the flag decides and not the list.
    edit.components = ReadComponents(conn(), key);
    SaveGoods(conn(), again, edit);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsCombine")), 0);
    // The auxiliary codes were read and passed in again, and an edit must leave two of them,
    // neither doubled nor lost.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode WHERE GoodsNo = :g"), {{"g", key}}), 2);
}

TEST_F(Goods, UnitsAndTheirQuantitiesGoTogether)
{
    struct Case
    {
        const char *base;
        const char *small;
        const char *smallQty;
        const char *big;
        const char *bigQty;
        const char *message;
    };
    // The first two cases each give half of a pair, a unit without its quantity and a quantity
    // without its unit. The third has a full pair but no base unit, so it must reach the other
    // message. A base unit alone is valid.
    const Case cases[] = {
        {"个", "盒", "", "", "", "大件或小件单位应与内装数结合使用，请检查是否有空！"},
        {"个", "", "10", "", "", "大件或小件单位应与内装数结合使用，请检查是否有空！"},
        {"", "盒", "10", "", "", "大件或小件单位不为空时，请输入基本单位！"},
        {"个", "盒", "10", "箱", "24", ""},
        {"个", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        DataSet ds;
        newRow(ds, QStringLiteral("U1"), QStringLiteral("单位测试"));
        ds.setValue(QStringLiteral("BaseUnit"), QString::fromUtf8(c.base));
        ds.setValue(QStringLiteral("SmallUnit"), QString::fromUtf8(c.small));
        ds.setValue(QStringLiteral("SmallUnitQty"), QString::fromUtf8(c.smallQty));
        ds.setValue(QStringLiteral("BigUnit"), QString::fromUtf8(c.big));
        ds.setValue(QStringLiteral("BigUnitQty"), QString::fromUtf8(c.bigQty));
        // The row is only validated and never saved, so every case can reuse the code U1.
        EXPECT_EQ(ValidateGoodsRow(ds).message, QString::fromUtf8(c.message));
    }
}

TEST_F(Goods, DeleteTakesEmptyStockAlongAndIsRefusedWithStock)
{
    conn().exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES "
                               "('1111000002', '1111000003', 1)"));
    // A2 has one stock row of 0 and one of NULL, and both count as empty. A1 has 5 in stock, which
    // is enough to block its deletion.
    conn().exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES "
                               "('1111000002', '1111000001', 0), ('1111000002', '1111000002', NULL), "
                               "('1111000001', '1111000001', 5)"));
    QString reason;
    EXPECT_EQ(DeleteGoods(conn(), QStringLiteral("1111000001"), &reason), GoodsDeleteResult::InUse);
    EXPECT_FALSE(reason.isEmpty());
    // A refused delete must leave the auxiliary codes as well as the goods row, not stop halfway.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode WHERE GoodsNo = '1111000001'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE GoodsNo = '1111000001'")), 1);

    EXPECT_EQ(DeleteGoods(conn(), QStringLiteral("1111000002")), GoodsDeleteResult::Deleted);
    // Both empty stock rows go with the goods, and so does the line that said A2 is made of A3.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CKCurrStore WHERE GoodsNo = '1111000002'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsCombine")), 0);

    // A goods that is another's component stays.
    conn().exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES "
                               "('1111000003', '1111000001', 1)"));
    // With all stock at 0, the component line is the only thing left that can keep A1 from being
    // deleted.
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 0"));
    EXPECT_EQ(DeleteGoods(conn(), QStringLiteral("1111000001")), GoodsDeleteResult::InUse);
    // A3 is no longer a component of anything, because its line went with A2. The refusal
    // therefore comes from SysFlag, and it has its own result value.
    conn().exec(QStringLiteral("UPDATE JBGoods SET SysFlag = 1 WHERE GoodsNo = '1111000003'"));
    EXPECT_EQ(DeleteGoods(conn(), QStringLiteral("1111000003")), GoodsDeleteResult::SystemRow);
}

TEST_F(Goods, AuxiliaryCodesExportAndImportOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("codes.xlsx"));
    ASSERT_TRUE(ExportAuxBarCodes(conn(), file));
    SheetTable exported;
    ASSERT_TRUE(ReadFirstSheet(file, exported));
    EXPECT_EQ(exported.titles, (QStringList{"GoodsCode", "BarCode", "UnitType"}));
    ASSERT_EQ(exported.rows.size(), 1);
    // The export writes the goods code A1 rather than the internal key, and the import below finds
    // its goods by that same column.
    EXPECT_EQ(exported.rows.first(), (QStringList{"A1", "X-111", "1"}));

    SheetTable sheet;
    sheet.titles = {QStringLiteral("GoodsCode"), QStringLiteral("BarCode"), QStringLiteral("UnitType")};
    // Two rows are good, and a3 shows that the goods code is matched without regard to case. The
    // other three are skipped: ZZ is no known goods, M-111 is already a main code, and x-111 is
    // already an auxiliary one.
    sheet.rows = {{"A2", "Y-1", "0"}, {"a3", "Y-2", "2"}, {"ZZ", "Y-3", "0"}, {"A3", "M-111", "0"}, {"A3", "x-111", "1"}};
    AuxImportResult r = ImportAuxBarCodes(conn(), sheet);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.skipped, 3);
    // Importing the same sheet again adds nothing, since Y-1 and Y-2 now exist as well: 3 + 2 = 5
    // skipped. The table holds the fixture's code plus the two added, which makes 3.
    r = ImportAuxBarCodes(conn(), sheet);
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.skipped, 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode")), 3);

    // A unit as a number cell gives it ("1.0"); one that is no unit refuses
    // its row, naming the column and the value.
    sheet.rows = {{"A2", "Y-4", "1.0"}, {"A2", "Y-5", "1.5"}, {"A2", "Y-6", "3"}, {"A2", "Y-7", "abc"}};
    r = ImportAuxBarCodes(conn(), sheet);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT UnitType FROM JBGoodsBarCode WHERE BarCode = 'Y-4'")), QStringLiteral("1"));
    // Rows with a bad unit are counted apart from the skipped ones and do not stop the good row:
    // 1.0 is stored as 1, while 1.5, 3 and abc are refused.
    ASSERT_EQ(r.refused.size(), 3);
    EXPECT_TRUE(r.refused.at(0).contains(QStringLiteral("UnitType的值“1.5”"))) << r.refused.at(0).toStdString();
    EXPECT_TRUE(r.refused.at(2).contains(QStringLiteral("“abc”")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoodsBarCode")), 4);
    SheetTable wrong;
    wrong.titles = {QStringLiteral("Code")};
    // Without the expected column titles the whole sheet is rejected through the error text.
    EXPECT_FALSE(ImportAuxBarCodes(conn(), wrong).error.isEmpty());
}

TEST_F(Goods, ReferenceGoodsFileFillsANewGoodsWhenPresent)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sysgoods.db"));
    ReferenceGoods g;
    // The file does not exist yet, and the lookup must answer false instead of failing.
    EXPECT_FALSE(LookupSysGoods(file, QStringLiteral("6900000000001"), g));
    {
        // The connection and its query live in this inner block so that both are destroyed before
        // removeDatabase is called; Qt requires that no open query or connection object still uses
        // the name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refgoods"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE xtgoods (Barcode TEXT, GoodsName TEXT, Model TEXT, Unit TEXT, "
                                          "PArea TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO xtgoods VALUES ('6900000000001', '矿泉水', '550ml', '瓶', '广东')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refgoods"));
    EXPECT_FALSE(LookupSysGoods(file, QStringLiteral("6900000000002"), g));
    ASSERT_TRUE(LookupSysGoods(file, QStringLiteral("6900000000001"), g));
    EXPECT_EQ(g.goodsName, QStringLiteral("矿泉水"));
    EXPECT_EQ(g.unit, QStringLiteral("瓶"));
    EXPECT_EQ(g.produceArea, QStringLiteral("广东"));
}

namespace {

// A goods editor whose bar-code dialog answers from a queue.
class ScriptedGoodsEdit : public TfrmGoodsEdit
{
public:
    // Codes to be entered, first one first; each dialog that accepts an entry takes one away.
    QList<AuxBarCode> toEnter;
    int runBarCodeInput(TfrmBarCodeInPut &dialog) override
    {
        if (!dialog.init())
            return 0;
        // Once the queue is empty, or when the dialog is not open for editing, it is cancelled. No
        // modal loop is started, so a test cannot hang waiting for input.
        if (dialog.blnEdit && !toEnter.isEmpty()) {
            const AuxBarCode c = toEnter.takeFirst();
            dialog.edtBarCode()->setText(c.barCode);
            // The unit is set through its radio button, so the dialog reads both values from its
            // own controls as it would after real input.
            dialog.unitButton(c.unitType)->setChecked(true);
            dialog.btOkClick();
        } else {
            dialog.btCancelClick();
        }
        return dialog.result();
    }
};

} // namespace

TEST_F(Goods, EnteredThroughTheEditorAndFoundByEachCode)
{
    ScriptedGoodsEdit e;
    // The table, key, SQL and edit flag have to be set before init(), which prepares the editor
    // from them.
    e.setTableName(QStringLiteral("JBGoods"));
    e.setTableKey(QStringLiteral("GoodsNo"));
    e.setBaseSQL(FillModuleSQL(GetModuleSQL(conn(), QStringLiteral("SQLGoods")), QStringLiteral("1=2")));
    e.setEditFlag(int(RecordMode::New));
    ASSERT_TRUE(e.init());
    e.findChild<QLineEdit *>(QStringLiteral("edtGoodsName"))->setText(QStringLiteral("工具箱"));
    e.findChild<QLineEdit *>(QStringLiteral("edtBarCode"))->setText(QStringLiteral("T-100"));
    e.findChild<QCheckBox *>(QStringLiteral("chkCombineFlag"))->setChecked(true);
    e.toEnter = {{QStringLiteral("T-101"), 1}, {QStringLiteral("T-102"), 2}};
    e.addBarCode();
    e.addBarCode();
    ASSERT_EQ(e.grdBarCode()->rowCount(), 2);

    // The component comes through the goods multi-select dialog.
    test::ModalScript script;
    // The step is registered before pickComponents() opens the dialog, because that call does not
    // return until the dialog is closed.
    script.then(QStringLiteral("frmSelectGoods"), [](QWidget *w) {
        auto *d = static_cast<TfrmSelectGoods *>(w);
        ASSERT_TRUE(d->dtsSelect()->locate(QStringLiteral("GoodsCode"), QStringLiteral("A2")));
        // The selection is cleared first so that A2 alone is taken, whatever row the dialog had
        // selected when it opened.
        d->dbgSelect()->view()->clearSelection();
        d->selectRow(d->dtsSelect()->row());
        d->btSelectClick();
    });
    e.pickComponents();
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(e.components().size(), 1);
    EXPECT_EQ(e.grdCombine()->item(0, 1)->text(), QStringLiteral("螺母"));
    // The same component again is refused and one line of it stays.
    e.AddCombineGoods(QStringLiteral("1111000002"));
    EXPECT_EQ(e.components().size(), 1);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("商品螺母 已存在！")));

    // Earlier messages are dropped so that the success text can only come from this save.
    messages.clear();
    e.suibtSaveClick();
    ASSERT_TRUE(messageTexts().contains(QStringLiteral("保存成功"))) << messageTexts().join('|').toStdString();
    // Looked up by name, because the test never typed a goods code. The editor proposed one
    // itself, and the next check expects 00001.
    const QString key = value(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsName = '工具箱'"));
    EXPECT_EQ(value(QStringLiteral("SELECT GoodsCode FROM JBGoods WHERE GoodsNo = :g"), {{"g", key}}),
              QStringLiteral("00001"));

    // The main code and both auxiliary codes must lead to the same goods through the one BarCode
    // search, and t-102 also checks that case is ignored.
    for (const char *code : {"T-100", "T-101", "t-102"}) {
        DataSet ds;
        EXPECT_TRUE(FindOrSelectGoods(QStringLiteral("BarCode"), QString::fromLatin1(code), QString(), ds)) << code;
        EXPECT_EQ(ds.value(QStringLiteral("GoodsNo")).toString(), key) << code;
    }
    DataSet parts;
    // The extra condition limits the search to goods made of components, with COALESCE counting a
    // missing flag as 0.
    EXPECT_TRUE(FindOrSelectGoods(QStringLiteral("GoodsCode"), QStringLiteral("00001"),
                                  QStringLiteral("COALESCE(CombineFlag,0)=1"), parts));
    EXPECT_EQ(value(QStringLiteral("SELECT CGoodsNo FROM JBGoodsCombine WHERE GoodsNo = :g"), {{"g", key}}),
              QStringLiteral("1111000002"));
}

TEST_F(Goods, ContinuedEntryEmptiesCodeAndBarCodeAndProposesTheNextCode)
{
    TfrmGoodsEdit e;
    e.setTableName(QStringLiteral("JBGoods"));
    e.setTableKey(QStringLiteral("GoodsNo"));
    e.setBaseSQL(FillModuleSQL(GetModuleSQL(conn(), QStringLiteral("SQLGoods")), QStringLiteral("1=2")));
    e.setEditFlag(int(RecordMode::New));
    ASSERT_TRUE(e.init());
    e.findChild<QLineEdit *>(QStringLiteral("edtGoodsCode"))->setText(QStringLiteral("00041"));
    e.findChild<QLineEdit *>(QStringLiteral("edtGoodsName"))->setText(QStringLiteral("胶水"));
    e.findChild<QLineEdit *>(QStringLiteral("edtBarCode"))->setText(QStringLiteral("G-1"));
    e.findChild<QLineEdit *>(QStringLiteral("edtSRefPrice"))->setText(QStringLiteral("3.5"));
    // With this box ticked, a save keeps the editor open on a new row that starts as a copy of the
    // saved one.
    e.suichkContinue()->setChecked(true);
    e.suibtSaveClick();
    DataSet *ds = e.dtsBaseInfo();
    EXPECT_TRUE(ds->value(QStringLiteral("GoodsCode")).toString().isEmpty());
    // The bar code cannot be carried over: G-1 now belongs to the first goods, so a second save
    // with it would be refused as a duplicate.
    EXPECT_TRUE(ds->value(QStringLiteral("BarCode")).toString().isEmpty());
    EXPECT_EQ(ds->value(QStringLiteral("GoodsName")).toString(), QStringLiteral("胶水"));
    // The code is still empty at this point, and the save fills it with the one after the last
    // entered: 00041 gives 00042.
    e.suibtSaveClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE GoodsCode = '00042'")), 1);
    // The price was typed only once, so finding 3.5 on the second goods shows that the copied
    // fields are really stored and not just displayed.
    EXPECT_EQ(Decimal::fromVariant(conn().scalar(QStringLiteral("SELECT SRefPrice FROM JBGoods WHERE GoodsCode = '00042'"))),
              Decimal::parse("3.5").value());
}
