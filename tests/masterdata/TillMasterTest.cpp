/*
 * Checks the rules behind the till master data without opening a window: the editors' input
 * checks, the cashier rights, the deletion of a cashier, the single settings row and the list
 * statements. The input checks are plain functions and need no database. The other tests share one
 * seeded scratch database, whose till tables are emptied and given one store and one shop before
 * each test. Results are often confirmed by direct SQL as well as through the matching read
 * function, so that a write and a read with the same mistake cannot agree with each other.
 */
#include "masterdata/TillMasterRules.h"

#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/forms/BaseRecordRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/core/Decimal.h"
#include "platform/security/PasswordHash.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolvex {

namespace {

// The database lives as long as the suite, so rows left by one test would reach the next if SetUp
// did not clear them. A test that writes to a further table has to add it to the list there.
class TillMasterData : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<test::ScratchDatabase>(QStringLiteral("tmd"), test::Books::Seeded);
    }
    // Resets the pointer here so the database object goes with the suite and not at the end of the
    // program, when other static objects may already be gone.
    static void TearDownTestSuite() { s_db.reset(); }
    void SetUp() override
    {
        // Rows that refer to others go first: rights before cashiers, counter groups before shops,
        // shops before stores. The table name is put into the text because a name cannot be bound
        // as a parameter.
        for (const char *t : {"QTCashierRight", "QTCashier", "QTShopTem", "QTShop", "QTSysSet", "JBStore"})
            conn().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        conn().exec(QStringLiteral("INSERT INTO JBStore(StoreNo, StoreCode, StoreName) VALUES('S1', 'S1', '一库')"));
        conn().exec(QStringLiteral("INSERT INTO QTShop(ShopNo, ShopCode, ShopName, StoreNo) VALUES('P1', 'A', '一店', 'S1')"));
    }
    Connection &conn() { return s_db->conn(); }
    // One value serves as number, code and name, so tests can look a cashier up by any of them. It
    // belongs to shop P1, which SetUp has inserted, and its password is the hash of "x".
    void addCashier(const QString &no, int sysFlag = 0)
    {
        conn().exec(QStringLiteral("INSERT INTO QTCashier(CashierNo, CashierCode, CashierName, ShopNo, Password, SysFlag) "
                                   "VALUES(:no, :no, :no, 'P1', :pw, :s)"),
                    {{QStringLiteral("no"), no}, {QStringLiteral("pw"), cashierPasswordHash(QStringLiteral("x"))},
                     {QStringLiteral("s"), sysFlag}});
    }
    // Counts the stored rows themselves, including those readCashierRights leaves out, such as a
    // RightID of 21.
    int rightRows(const QString &no)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM QTCashierRight WHERE CashierNo = :no"),
                             {{QStringLiteral("no"), no}})
            .toInt();
    }
    static std::unique_ptr<test::ScratchDatabase> s_db;
};

std::unique_ptr<test::ScratchDatabase> TillMasterData::s_db;

} // namespace

TEST(TillMasterChecks, EditorsRefuseMissingValuesInTheirOrder)
{
    // Holds the outcome of one check with the message and the field expected of it. The check has
    // already run when the list is built.
    struct Case
    {
        TillMasterCheck got;
        QString message;
        QString field;
    };
    // Stands for a missing value on the input side and for an accepted input on the expected side,
    // where both message and field are empty.
    const QString none;
    // When several values are missing, the first in the editor's order is reported: a shop with
    // nothing filled in is told about its code, not its name. The length limit is tried on both
    // sides, nine characters refused and eight accepted, and a name of one blank counts as
    // missing.
    const QList<Case> cases{
        {checkShop(none, none, none), QStringLiteral("店代码不能为空"), QStringLiteral("ShopCode")},
        {checkShop(QStringLiteral("123456789"), QStringLiteral("店"), QStringLiteral("S1")),
         QStringLiteral("店代码长度不能大于8"), QStringLiteral("ShopCode")},
        {checkShop(QStringLiteral("12345678"), QStringLiteral("店"), QStringLiteral("S1")), none, none},
        {checkShop(QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("S1")), QStringLiteral("店名称不能为空"),
         QStringLiteral("ShopName")},
        {checkShop(QStringLiteral("A"), QStringLiteral("店"), none), QStringLiteral("店仓库不能为空"),
         QStringLiteral("StoreNo")},
        {checkShopTem(none, none, none), QStringLiteral("柜组代码不能为空"), QStringLiteral("ShopTemCode")},
        {checkShopTem(QStringLiteral("G"), none, none), QStringLiteral("柜组名称不能为空"), QStringLiteral("ShopTemName")},
        {checkShopTem(QStringLiteral("G"), QStringLiteral("柜"), none), QStringLiteral("所属店不能为空"),
         QStringLiteral("ShopNo")},
        {checkCashier(none, none, none, none, true), QStringLiteral("收银员代码不能为空!"), QStringLiteral("CashierCode")},
        {checkCashier(QStringLiteral("01"), none, none, none, true), QStringLiteral("收银员名称不能为空!"),
         QStringLiteral("CashierName")},
        {checkCashier(QStringLiteral("01"), QStringLiteral("甲"), none, QStringLiteral("P1"), true),
         QStringLiteral("密码不能为空!"), QStringLiteral("Password")},
        // An existing cashier keeps the stored password when none is typed.
        {checkCashier(QStringLiteral("01"), QStringLiteral("甲"), none, QStringLiteral("P1"), false), none, none},
        {checkCashier(QStringLiteral("01"), QStringLiteral("甲"), QStringLiteral("p"), none, true),
         QStringLiteral("零售店不能为空!"), QStringLiteral("ShopNo")},
    };
    // EXPECT lets the loop go on after a mismatch, and the printed index tells which case it was.
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].got.message, cases[i].message) << i;
        EXPECT_EQ(cases[i].got.field, cases[i].field) << i;
    }
    // The size is asserted first because at(19), the last of the 20 boxes, must exist before it is
    // read.
    ASSERT_EQ(cashierRightBoxes().size(), 20);
    EXPECT_EQ(cashierRightBoxes().at(19).boxName, QStringLiteral("siuchkQryStore"));
}

TEST_F(TillMasterData, RightsAreReplacedAsAWholeAtEverySave)
{
    addCashier(QStringLiteral("C1"));
    {
        // The first write runs inside a transaction of the caller and the later ones without, so
        // the function has to work both ways. Of {20, 3, 1, 3} the repeated 3 is stored once, and
        // reading returns 1, 3, 20 in ascending order.
        Transaction tx(conn());
        writeCashierRights(conn(), QStringLiteral("C1"), {20, 3, 1, 3});
        tx.commit();
    }
    EXPECT_EQ(readCashierRights(conn(), QStringLiteral("C1")), (QList<int>{1, 3, 20}));
    // A right no longer ticked goes.
    writeCashierRights(conn(), QStringLiteral("C1"), {1});
    EXPECT_EQ(readCashierRights(conn(), QStringLiteral("C1")), (QList<int>{1}));
    // No right ticked: no row at all.
    writeCashierRights(conn(), QStringLiteral("C1"), {});
    EXPECT_EQ(rightRows(QStringLiteral("C1")), 0);
    // Numbers outside 1 to 20 are not boxes: not read, not written.
    conn().exec(QStringLiteral("INSERT INTO QTCashierRight(CashierNo, RightID) VALUES('C1', 21)"));
    EXPECT_TRUE(readCashierRights(conn(), QStringLiteral("C1")).isEmpty());
    // One row is left, for right 2. The 21 passed in is not written, and the 21 inserted by hand
    // above goes too, because a save first removes all the cashier's rows.
    writeCashierRights(conn(), QStringLiteral("C1"), {21, 2});
    EXPECT_EQ(rightRows(QStringLiteral("C1")), 1);

    // Rewriting the rights leaves the cashier's own row alone, so the password set by addCashier
    // still verifies.
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("x"),
                                     conn().scalar(QStringLiteral("SELECT Password FROM QTCashier WHERE CashierNo='C1'"))
                                         .toString()));
}

TEST_F(TillMasterData, DeletingACashierTakesItsRightsInOneTransaction)
{
    addCashier(QStringLiteral("C1"));
    addCashier(QStringLiteral("C2"));
    writeCashierRights(conn(), QStringLiteral("C1"), {1, 2});
    // The second cashier is the control: its one right must survive, which shows that the deletion
    // is limited to the given number.
    writeCashierRights(conn(), QStringLiteral("C2"), {1});
    DeleteCashierRecord(conn(), QStringLiteral("C1"));
    EXPECT_EQ(rightRows(QStringLiteral("C1")), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM QTCashier WHERE CashierNo='C1'")).toInt(), 0);
    EXPECT_EQ(rightRows(QStringLiteral("C2")), 1);
}

TEST_F(TillMasterData, TheSettingsRowIsMadeWhenMissingAndKeepsExactValues)
{
    // The table is empty at this point, so these values are the defaults handed out when no row
    // exists.
    TillSettingsRow row = readTillSettings(conn());
    EXPECT_EQ(row.sysSetNo, QStringLiteral("1"));
    EXPECT_EQ(row.printContent, QStringLiteral("品名+数量+单价+金额"));

    row.printContent.clear();
    EXPECT_EQ(saveTillSettings(conn(), row).message, QStringLiteral("请选择打印内容！"));
    // Neither the read nor the refused save may leave a row behind.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSysSet")).toInt(), 0);

    row.printContent = QStringLiteral("条码+数量+单价+金额");
    row.header = QStringLiteral("欢迎光临");
    row.voucher = true;
    row.printCardNo = true;
    row.amountPoint = 2;
    // The amount travels as a Decimal because 12.35 has no exact binary form. Comparing its text
    // after reading back shows that no digit was changed.
    row.perJFAmount = Decimal::parse(QStringLiteral("12.35"))->toVariant();
    ASSERT_TRUE(saveTillSettings(conn(), row).ok());
    // Saved again: still one row.
    row.footer = QStringLiteral("谢谢");
    // The first save had to insert the row; this one finds it and must update it.
    ASSERT_TRUE(saveTillSettings(conn(), row).ok());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSysSet")).toInt(), 1);

    const TillSettingsRow back = readTillSettings(conn());
    EXPECT_EQ(back.header, QStringLiteral("欢迎光临"));
    EXPECT_EQ(back.footer, QStringLiteral("谢谢"));
    EXPECT_EQ(back.printContent, QStringLiteral("条码+数量+单价+金额"));
    EXPECT_TRUE(back.voucher);
    EXPECT_TRUE(back.printCardNo);
    // This flag was never set, so reading it as false shows that it is not mixed up with the two
    // print flags beside it.
    EXPECT_FALSE(back.printDiscount);
    EXPECT_EQ(Decimal::fromVariant(back.perJFAmount).toString(), QStringLiteral("12.35"));
}

TEST_F(TillMasterData, ListStatementsShowTheirColumnsAndTakeTheEditorsKeyAndFilters)
{
    // With this group, the cashier and the shop from SetUp, each of the three lists has exactly
    // one row, which the counts below rely on.
    conn().exec(QStringLiteral("INSERT INTO QTShopTem(ShopTemNo, ShopTemCode, ShopTemName, ShopNo) VALUES('G1', 'G', '柜', 'P1')"));
    addCashier(QStringLiteral("C1"));
    const QList<std::tuple<QString, QString, QString>> lists{
        {QStringLiteral("SQLShopInfo"), QStringLiteral("frmShopInfo"), QStringLiteral("P1")},
        {QStringLiteral("SQLShopTemInfo"), QStringLiteral("frmShopTemInfo"), QStringLiteral("G1")},
        {QStringLiteral("SQLCashier"), QStringLiteral("frmCashierInfo"), QStringLiteral("C1")}};
    for (const auto &[dataNo, module, key] : lists) {
        SCOPED_TRACE(dataNo.toStdString());
        const QString sql = conn().scalar(QStringLiteral("SELECT DataSql FROM XTSqlData WHERE DataNo = :k"),
                                          {{QStringLiteral("k"), dataNo}}).toString();
        ASSERT_EQ(sql.count(QStringLiteral("%s")), 1);
        DataSet ds;
        ds.open(conn(), FillModuleSQL(sql, QStringLiteral("1=1")));
        EXPECT_EQ(ds.recordCount(), 1);
        // The key field comes from the metadata and not from the test, so a wrong KeyFlag makes
        // the editor's query below fail or miss its row.
        QString keyField;
        QSqlQuery f = conn().exec(QStringLiteral("SELECT SqFieldName, KeyFlag FROM XTSqlField WHERE DataNo = :k"),
                                  {{QStringLiteral("k"), dataNo}});
        while (f.next()) {
            EXPECT_TRUE(ds.hasField(f.value(0).toString())) << f.value(0).toString().toStdString();
            if (f.value(1).toInt() == 1)
                keyField = f.value(0).toString();
        }
        // The editor narrows the statement to its row by the key.
        const RecordQuery one = recordQuery(FillModuleSQL(sql, QStringLiteral("1=1")), keyField, key, RecordMode::Edit);
        DataSet row;
        row.open(conn(), one.sql, one.params);
        EXPECT_EQ(row.recordCount(), 1);
        QSqlQuery c = conn().exec(QStringLiteral("SELECT FieldsName FROM XTFCondition WHERE ModuleNo = :m"),
                                  {{QStringLiteral("m"), module}});
        int filters = 0;
        while (c.next()) {
            ++filters;
            DataSet filtered;
            // The pattern is bound as :v, so only the field name becomes part of the statement. No
            // row count is checked, because a null column does not match even '%'.
            EXPECT_NO_THROW(filtered.open(
                conn(), FillModuleSQL(sql, QStringLiteral("%1 LIKE :v").arg(c.value(0).toString())),
                {{QStringLiteral("v"), QStringLiteral("%")}}));
        }
        EXPECT_GT(filters, 0);
    }
}

} // namespace tolvex
