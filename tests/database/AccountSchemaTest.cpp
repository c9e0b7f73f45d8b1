/*
 * Builds the account-set tables on a real database and checks what they hold, what they refuse and
 * how their keys behave. The fixture gives a test its own scratch database and creates the schema
 * before the body runs, so rows do not pass from one test to another. A rule is judged by whether
 * a statement throws DbError. Where the cases of one test would disturb each other, they are
 * undone by an uncommitted transaction or wiped before the next case. The last test opens no
 * connection and reads the generated DDL text for both server kinds.
 */
#include "database/Schema.h"
#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

using namespace tolvex;
using namespace tolvex::database;

namespace {

// The tables of an account set, written out here on purpose (not taken from
// the schema definition) so that a table lost or added there shows up.
const char *const kExpectedAccountTables[] = {
    "AA", "CKAdjustPc", "CKAdjustPcDetail", "CKCheck", "CKCheckDetail", "CKCombine", "CKCombineDetail",
    "CKCostLayer", "CKCostUse", "CKCurrStore", "CKDepart", "CKDepartDetail", "CKGoodsCost", "CKInitStore",
    "CKInitStoreDetail", "CKJHCheck", "CKJHCheckDetail", "CKLose", "CKLoseDetail", "CKMove", "CKMoveDetail",
    "CKOtherInOut", "CKOtherInOutDetail",
    "CKSaveCheck", "CKSaveCheckDetail", "CKWholeCheck", "CKWholeCheckDetail", "CKXSCheck", "CKXSCheckDetail",
    "CWBank", "CWBankDetail", "CWExpense", "CWExpenseDetail", "CWInCome", "CWInComeDetail", "FZAffiche",
    "FZMemory", "FZOAInfo", "JBAccountDetail", "JBAccountObj", "JBBank", "JBBill", "JBBrand", "JBClient",
    "JBClientLevel", "JBClientType", "JBDepartMent", "JBEmployee", "JBExpense", "JBExpenseType", "JBGoods",
    "JBGoodsBarCode", "JBGoodsCombine", "JBGoodsType", "JBOrgan", "JBSTInOutType", "JBStore", "JBSupplier",
    "JBSupplierType", "JBUser", "JHExpense", "JHExpenseDetail", "JHOrder", "JHOrderDetail", "JHPay",
    "JHPayDetail", "JHReOrder", "JHReOrderDetail", "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel",
    "KHBIndustry", "KHBInterviewType", "KHBSourece", "KHBStatus", "KHCompact", "KHContact", "KHContactKind",
    "KHContactMan", "KHContactMeans", "KHInterview", "KHOPChange", "KHSaleChance", "KHSaleChanceDetail",
    "KHServer", "KHStop", "MB_SysSet", "QTAddCardAmount", "QTCardDiscount", "QTCards", "QTCashier",
    "QTCashierRight", "QTLayBy", "QTLayByDetail1", "QTOnOverOrder", "QTSaleOrder", "QTSaleOrderDetail", "QTShop",
    "QTShopTem", "QTSysSet", "QTVoucher", "SCInStoreOrder", "SCInStoreOrderDetail", "SCManuOrder",
    "SCManuOrderDetail", "SCMPlan", "SCMrp", "SCMrpDetail", "SCMrpOrder_Temp", "SCMrpPlanBala",
    "SCReturnMaterial", "SCReturnMaterialDetail", "SCTakeMaterial", "SCTakeMaterialDetail", "XSExpense",
    "XSExpenseDetail", "XSOrder", "XSOrderDetail", "XSReceive", "XSReceiveDetail", "XSReOrder",
    "XSReOrderDetail", "XTFCondition", "XTFConditionE", "XTFilterTemp", "XTGroupRight", "XTModule", "XTModuleE",
    "XTModuleGroup", "XTModuleGroupE", "XTOPRight", "XTReport", "XTSetField", "XTSqlData", "XTSqlDataE",
    "XTSqlField", "XTSqlFieldE", "XTSysRight", "XTTables", "XTUpgrade", "XTUserLog",
};

// PostgreSQL folds unquoted names to lower case, so names are lowered on both sides before they
// are compared. The result is a set: two names that differ only in case count once.
QSet<QString> lowerSet(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(n.toLower());
    return out;
}

// Google Test makes a new fixture object for each test, so the database member is created before
// SetUp and dropped after the body. The helpers keep the test bodies down to SQL and expected
// values.
class AccountSchemaTest : public ::testing::Test
{
protected:
    // The database starts without tables (Books::Empty is the default), so createAccountSchema
    // itself is exercised here and not the copy of a template.
    void SetUp() override { createAccountSchema(db.conn()); }

    Connection &c() { return db.conn(); }
    void run(const QString &sql) { c().execBatch(sql); }
    // Returns the first value of the result as an int. QVariant::toInt turns NULL and text that is
    // no number into 0, so an expected 0 says less than an expected 1. The identity test also
    // reads single keys with it.
    int count(const QString &sql) { return c().scalar(sql).toInt(); }
    // Empties every table, children first.
    void clearAll()
    {
        // Walking the list backwards relies on the schema listing parents before their children.
        // In the other order, deleting a parent table would be refused while child rows still
        // refer to it.
        const QList<SchemaTable> tables = Schema::instance().tables(SchemaScope::Account);
        for (auto it = tables.crbegin(); it != tables.crend(); ++it)
            run(QStringLiteral("DELETE FROM ") + it->name);
    }

    // Declared in the fixture and not shared by the suite, which costs a schema build per test but
    // lets tests commit rows freely.
    test::ScratchDatabase db{QStringLiteral("acct")};
};

} // namespace

// Compares the names in both directions, so a lost table is reported as missing and a new one as
// unexpected. Whoever adds a table to the schema has to add it to the list above as well.
TEST_F(AccountSchemaTest, CreatesExactlyTheExpectedTables)
{
    QStringList expected;
    for (const char *name : kExpectedAccountTables)
        expected << QString::fromLatin1(name);
    const QSet<QString> actual = lowerSet(c().tables());
    const QSet<QString> wanted = lowerSet(expected);
    // Uses the length of the array and not wanted.size(): a name written twice in the list would
    // vanish in the set, but here it makes the two counts differ.
    EXPECT_EQ(actual.size(), int(std::size(kExpectedAccountTables)));
    for (const QString &name : expected)
        EXPECT_TRUE(actual.contains(name.toLower())) << "missing " << name.toStdString();
    // These names come from the server and are already lowered, so they can be looked up in the
    // lowered set as they are.
    for (const QString &name : actual)
        EXPECT_TRUE(wanted.contains(name)) << "unexpected " << name.toStdString();
    // The catalogue and the till's own tables are not part of an account set.
    for (const char *other : {"AccountInfo", "QTBill", "DownLog", "FuncKeySet", "QTHalSaleOrder", "xtgoods"})
        EXPECT_FALSE(actual.contains(QString::fromLatin1(other).toLower())) << other;
    // Field look-ups work whatever the server does with the spelling.
    EXPECT_TRUE(c().columns(QStringLiteral("JBGoods")).contains(QStringLiteral("goodscode"), Qt::CaseInsensitive));
    // Here the definition's own spelling is asked for, above an all-lower-case one.
    // Qt::CaseInsensitive lets both match whether the server reports AutoCode or autocode.
    EXPECT_TRUE(c().columns(QStringLiteral("XTModule")).contains(QStringLiteral("AutoCode"), Qt::CaseInsensitive));
}

TEST_F(AccountSchemaTest, StoresMoneyDatesFlagsAndPictures)
{
    // The length has to be given: without it QByteArray would stop at the first zero byte and keep
    // only two bytes. The nine bytes include one zero inside and one at the end, the places where
    // a picture handled as text would be cut.
    const QByteArray picture("\xff\xd8\x00\x01jpeg\x00", 9);
    c().exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, SRefPrice, SmallUnitQty, "
                            "SBeginDate, StopFlag, Picture) VALUES (:no, :code, :name, :price, :qty, :begin, :stop, :pic)"),
             {{"no", "1111000001"}, {"code", "A1"}, {"name", "Tea"}, {"price", "1234.5678"}, {"qty", 12},
              {"begin", QDateTime(QDate(2024, 3, 1), QTime(8, 30))}, {"stop", true}, {"pic", picture}});
    QSqlQuery q = c().exec(QStringLiteral("SELECT SRefPrice, SmallUnitQty, SBeginDate, StopFlag, Picture FROM JBGoods"));
    // ASSERT and not EXPECT, because the reads below need the query to stand on a row.
    ASSERT_TRUE(q.next());
    // The price was bound as text and comes back as a number. EXPECT_DOUBLE_EQ allows a few units
    // in the last binary place, so it holds for an exact decimal column and for a binary one.
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1234.5678);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.0);
    // Only the leading date is compared. The 08:30 bound with it, and the way a server writes the
    // time, are left out of the check.
    EXPECT_TRUE(q.value(2).toString().startsWith(QLatin1String("2024-03-01")));
    // toInt gives 1 for an integer 1 and for a boolean true, so the check does not depend on how
    // the server types a flag.
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toByteArray(), picture);
    // Dates compare as dates with bound values.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods WHERE SBeginDate < :d"),
                         {{"d", QDate(2024, 3, 2)}}).toInt(), 1);
}

// Amounts beyond NUMERIC(18,4) are refused by both servers, whether written
// as values or computed in SQL, so that no book holds what the program
// cannot read back.
TEST_F(AccountSchemaTest, AmountsBeyondTheirRangeAreRefused)
{
    // The update cases below have no WHERE clause and all work on this one row, which starts at 0.
    run(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay) "
                       "VALUES ('1111000001', 'S1', 'A', 0)"));
    // One statement with its bound values and the outcome expected of it. The amounts are given as
    // text, so they do not pass through a double in the test before they are bound.
    struct Case
    {
        const char *name;
        QString sql;
        QVariantMap params;
        bool refused;
    };
    // (The embedded server holds amounts as binary numbers: the largest it
    // keeps apart from 10^14 is 99999999999999.98.)
    const Case cases[] = {
        {"the largest amount", QStringLiteral("UPDATE JBSupplier SET NeedPay = :v"), {{"v", "99999999999999.98"}}, false},
        {"the smallest amount", QStringLiteral("UPDATE JBSupplier SET NeedPay = :v"), {{"v", "-99999999999999.98"}}, false},
        {"ten to the fourteen", QStringLiteral("UPDATE JBSupplier SET NeedPay = :v"), {{"v", "100000000000000"}}, true},
        {"a receipt of 6x10^14", QStringLiteral("UPDATE JBSupplier SET NeedPay = :v"), {{"v", "600000000000000"}}, true},
        {"6x10^13", QStringLiteral("UPDATE JBSupplier SET NeedPay = :v"), {{"v", "60000000000000"}}, false},
        {"6x10^13 more, added in SQL", QStringLiteral("UPDATE JBSupplier SET NeedPay = NeedPay + :v"),
         {{"v", "60000000000000"}}, true},
        {"a new row beyond the range",
         QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount) "
                        "VALUES ('1111000002', 'S2', 'B', :v)"),
         {{"v", "-600000000000000"}}, true},
        {"a price beyond the range", QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, SRefPrice) "
                                                    "VALUES ('1111000009', 'G9', 'G', :v)"),
         {{"v", "1e15"}}, true},
    };
    // The order of the cases matters, since accepted updates are committed and stay. NUMERIC(18,4)
    // leaves 14 digits before the point, so an amount must stay below 10^14. The case "6x10^13" is
    // accepted and leaves 60000000000000 in NeedPay; the next one adds the same amount and would
    // reach 1.2x10^14, so it is refused although the bound value alone is within range.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        bool refused = false;
        QString reason;
        try {
            // Each case has its own transaction, because on PostgreSQL a failed statement makes
            // the server reject the rest of its transaction. One shared transaction would turn the
            // first refusal into a refusal of all later cases.
            Transaction tx(c());
            c().exec(k.sql, k.params);
            // The commit stands inside the try block, so an error raised only at commit time
            // counts as a refusal too.
            tx.commit();
        } catch (const DbError &e) {
            refused = true;
            reason = e.reason();
        }
        // The reason is printed for the case that should have passed but did not; it is empty when
        // nothing was thrown.
        EXPECT_EQ(refused, k.refused) << reason.toStdString();
    }
    // What was refused left the row as it was.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT COUNT(*) FROM JBSupplier")).toInt(), 1);
    // The last accepted case left 60000000000000, and the refused addition and inserts must not
    // have changed it. Rounding to four places brings a value read from binary storage to the
    // scale of the column before the exact comparison.
    EXPECT_EQ(Decimal::fromVariant(c().scalar(QStringLiteral("SELECT NeedPay FROM JBSupplier"))).round(4),
              *Decimal::parse("60000000000000"));
}

// Stores codes and names in one spelling and looks them up in another. Both sides of the
// comparison matter, since the stored and the searched text each mix upper and lower case
// somewhere.
TEST_F(AccountSchemaTest, CodesNamesAndBarCodesIgnoreCase)
{
    run(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode) VALUES ('1', 'Ab-01', 'Green Tea', 'X690a')"));
    run(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('1', 'Cli', 'Acme Ltd')"));
    run(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('002', 'Clerk', 'Clerk One')"));
    run(QStringLiteral("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('Y1', '1', 0)"));
    struct Case { const char *sql; const char *value; };
    // Each statement must count exactly one row. In the join, the one goods 'Ab-01' differs from
    // the one client 'Cli', so the pair is counted once; the case also needs the server to accept
    // a comparison between the two columns without an error.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM JBGoods WHERE GoodsCode = :v", "aB-01"},
        {"SELECT COUNT(*) FROM JBGoods WHERE GoodsName = :v", "GREEN TEA"},
        {"SELECT COUNT(*) FROM JBGoods WHERE BarCode = :v", "x690A"},
        {"SELECT COUNT(*) FROM JBClient WHERE ClientCode = :v", "CLI"},
        {"SELECT COUNT(*) FROM JBClient WHERE ClientName = :v", "acme ltd"},
        {"SELECT COUNT(*) FROM JBUser WHERE UserCode = :v", "clerk"},
        // auxiliary bar codes are unique with the main ones, whatever the case
        {"SELECT COUNT(*) FROM JBGoodsBarCode WHERE BarCode = :v", "y1"},
        // a join between two code columns
        {"SELECT COUNT(*) FROM JBGoods g JOIN JBClient k ON g.GoodsCode <> k.ClientCode WHERE k.ClientCode = :v", "cli"},
    };
    for (const Case &cs : cases) {
        EXPECT_EQ(c().scalar(QString::fromLatin1(cs.sql), {{"v", QString::fromLatin1(cs.value)}}).toInt(), 1)
            << cs.sql << " with " << cs.value;
    }
    // Keys are plain text: their letter case counts.
    run(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('Sk', '001', 'Main')"));
    // The store with the key 'Sk' was inserted just above, so a count of 0 means that 'sK' did not
    // match it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo = 'sK'")), 0);
}

TEST_F(AccountSchemaTest, RefusesDuplicateCodesAndKeys)
{
    // The store and both shops are inserted outside the transactions of the loop, so they outlive
    // the undoing of each case. The cashier cases need P1 and P2 to be there.
    run(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '001', 'Main')"));
    run(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('P1', 'SHOP1', 'One', 'S1')"));
    run(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('P2', 'SHOP2', 'Two', 'S1')"));
    // The first batch prepares the case and has to succeed; only the second is judged.
    struct Case { const char *what; const char *first; const char *second; bool refused; };
    const Case cases[] = {
        {"goods code, other case",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode) VALUES ('1', 'G-1')",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode) VALUES ('2', 'g-1')", true},
        {"goods without bar code twice",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode, BarCode) VALUES ('1', 'A', '')",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode, BarCode) VALUES ('2', 'B', ''); "
         "INSERT INTO JBGoods (GoodsNo, GoodsCode) VALUES ('3', 'C')", false},
        {"main bar code twice",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode, BarCode) VALUES ('1', 'A', '690123')",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode, BarCode) VALUES ('2', 'B', '690123')", true},
        {"goods key twice",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode) VALUES ('1', 'A')",
         "INSERT INTO JBGoods (GoodsNo, GoodsCode) VALUES ('1', 'B')", true},
        {"client code",
         "INSERT INTO JBClient (ClientNo, ClientCode) VALUES ('1', 'K01')",
         "INSERT INTO JBClient (ClientNo, ClientCode) VALUES ('2', 'k01')", true},
        {"operator name",
         "INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('5', 'a', 'Li')",
         "INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('6', 'b', 'LI')", true},
        {"bill number",
         "INSERT INTO JHOrder (OrderNo) VALUES ('JH20240101-0001')",
         "INSERT INTO JHOrder (OrderNo) VALUES ('JH20240101-0001')", true},
        {"bill line number",
         "INSERT INTO JHOrderDetail (OrderNo, SerialNo) VALUES ('JH1', 1)",
         "INSERT INTO JHOrderDetail (OrderNo, SerialNo) VALUES ('JH1', 1)", true},
        {"same line number on another bill",
         "INSERT INTO JHOrderDetail (OrderNo, SerialNo) VALUES ('JH1', 1)",
         "INSERT INTO JHOrderDetail (OrderNo, SerialNo) VALUES ('JH2', 1)", false},
        {"cashier code in the same shop",
         "INSERT INTO QTCashier (CashierNo, CashierCode, ShopNo) VALUES ('C1', '01', 'P1')",
         "INSERT INTO QTCashier (CashierNo, CashierCode, ShopNo) VALUES ('C2', '01', 'P1')", true},
        {"cashier code in another shop",
         "INSERT INTO QTCashier (CashierNo, CashierCode, ShopNo) VALUES ('C1', '01', 'P1')",
         "INSERT INTO QTCashier (CashierNo, CashierCode, ShopNo) VALUES ('C2', '01', 'P2')", false},
        {"customer-relations list name",
         "INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('1', 'Retail')",
         "INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('2', 'retail')", true},
        {"card code",
         "INSERT INTO QTCards (CardNo, CardsCode) VALUES ('1', 'VIP1')",
         "INSERT INTO QTCards (CardNo, CardsCode) VALUES ('2', 'VIP1')", true},
    };
    for (const Case &cs : cases) {
        // This transaction is never committed: it ends with the loop body and takes the rows of
        // the case with it. That is why several cases can insert goods number '1' again.
        Transaction outer(c());
        // Runs outside the try block, so a failing preparation ends the test with its error and
        // cannot pass for the expected refusal.
        c().execBatch(QString::fromLatin1(cs.first));
        bool wasRefused = false;
        try {
            // The batch may hold more than one statement, as for the goods without a bar code; a
            // refusal of either one counts.
            c().execBatch(QString::fromLatin1(cs.second));
        } catch (const DbError &) {
            wasRefused = true;
        }
        EXPECT_EQ(wasRefused, cs.refused) << cs.what;
        // Leave nothing behind for the next case (a refusal already ended the
        // transaction on PostgreSQL).
    }
}

TEST_F(AccountSchemaTest, RefusesDeletingRowsInUse)
{
    // The rows common to all cases, in an order the foreign keys allow: the goods type comes
    // before goods G1, the client level before client K1. G1 is the goods to be deleted and G2 the
    // one that stays.
    const QStringList base = {
        QStringLiteral("INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
                       "VALUES ('11110001', '001', 'Drinks', '0', '11110001')"),
        QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '001', 'Main')"),
        QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsTypeNo) VALUES ('G1', 'A', '11110001')"),
        QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode) VALUES ('G2', 'B')"),
        QStringLiteral("INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES ('L1', '01', 'Gold')"),
        QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientLevelNo) VALUES ('K1', 'K', 'L1')"),
        QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode) VALUES ('V1', 'V')"),
        QStringLiteral("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode) VALUES ('001', '001')"),
    };
    // The goods delete of the goods list: components, extra codes and empty
    // stock rows go with the goods; anything else that refers to it stops it.
    const QStringList goodsDelete = {
        QStringLiteral("DELETE FROM JBGoodsCombine WHERE GoodsNo = 'G1'"),
        QStringLiteral("DELETE FROM JBGoodsBarCode WHERE GoodsNo = 'G1'"),
        QStringLiteral("DELETE FROM CKCurrStore WHERE GoodsNo = 'G1' AND COALESCE(Quantity, 0) = 0"),
        QStringLiteral("DELETE FROM JBGoods WHERE GoodsNo = 'G1'"),
    };
    // The setup rows add the reference under test to the base rows, and the remove statements run
    // together in one transaction.
    struct Case { const char *what; QStringList setup; QStringList remove; bool refused; };
    // Compare the two stock cases. A G1 row with quantity 0 is removed by the third statement of
    // goodsDelete, so the goods can go; with quantity 5 the row stays and stops the last
    // statement. As a component of G2, G1 is found in CGoodsNo, which the first statement does not
    // look at, so that row stops it too. A store gets no such clearing, so even a stock row of 0
    // holds it.
    const QList<Case> cases = {
        {"unused goods with its codes, components and empty stock",
         {QStringLiteral("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('X1', 'G1', 1)"),
          QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('G1', 'G2', 2)"),
          QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES ('G1', 'S1', 0)")},
         goodsDelete, false},
        {"goods with stock",
         {QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES ('G1', 'S1', 5)")},
         goodsDelete, true},
        {"goods on a purchase receipt",
         {QStringLiteral("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo) VALUES ('PK1', 1, 'G1')")},
         goodsDelete, true},
        {"goods on a till sale",
         {QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo) VALUES ('T1', 1, 'G1')")},
         goodsDelete, true},
        {"goods that is another goods' component",
         {QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('G2', 'G1', 1)")},
         goodsDelete, true},
        {"goods type in use",
         {}, {QStringLiteral("DELETE FROM JBGoodsType WHERE GoodsTypeNo = '11110001'")}, true},
        {"client level in use",
         {}, {QStringLiteral("DELETE FROM JBClientLevel WHERE ClientLevelNo = 'L1'")}, true},
        {"store holding stock rows",
         {QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES ('G2', 'S1', 0)")},
         {QStringLiteral("DELETE FROM JBStore WHERE StoreNo = 'S1'")}, true},
        {"supplier of a purchase receipt",
         {QStringLiteral("INSERT INTO CKJHCheck (OrderNo, SupplierNo, StoreNo) VALUES ('PK1', 'V1', 'S1')")},
         {QStringLiteral("DELETE FROM JBSupplier WHERE SupplierNo = 'V1'")}, true},
        {"client of a sales order",
         {QStringLiteral("INSERT INTO XSOrder (OrderNo, ClientNo) VALUES ('XS1', 'K1')")},
         {QStringLiteral("DELETE FROM JBClient WHERE ClientNo = 'K1'")}, true},
        {"settlement account of a payment",
         {QStringLiteral("INSERT INTO JHPay (OrderNo, SupplierNo, RePayType) VALUES ('FK1', 'V1', '001')")},
         {QStringLiteral("DELETE FROM JBAccountDetail WHERE AccSubjectNo = '001'")}, true},
        {"unused client and supplier",
         {QStringLiteral("INSERT INTO XSOrder (OrderNo) VALUES ('XS1')")},
         {QStringLiteral("DELETE FROM JBSupplier WHERE SupplierNo = 'V1'")}, false},
        {"operator with rights (rights go with the operator)",
         {QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('009', 'u', 'U')"),
          QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('009', 1, 1)")},
         {QStringLiteral("DELETE FROM JBUser WHERE UserNo = '009'")}, false},
    };
    for (const Case &cs : cases) {
        // Cleared at the start of a case and not at the end, because the setup rows and accepted
        // deletions are really committed. The base rows can then be inserted again with the same
        // keys.
        clearAll();
        Connection &conn = c();
        // The setup follows the base rows it refers to. It runs before the transaction below
        // opens, so undoing a refused delete does not take these rows away.
        for (const QString &s : base + cs.setup)
            conn.execBatch(s);
        bool wasRefused = false;
        try {
            // The goods delete has four steps and may fail at the last one. With all of them in
            // one transaction, bar codes and components already deleted come back when the goods
            // itself is refused.
            Transaction tx(conn);
            for (const QString &s : cs.remove)
                conn.execBatch(s);
            tx.commit();
        } catch (const DbError &) {
            wasRefused = true;
        }
        EXPECT_EQ(wasRefused, cs.refused) << cs.what;
        // Limited to refused cases, where G1 and G2 must both still be there. After the accepted
        // goods delete only G2 is left, so the count of 2 would be wrong for it.
        if (cs.refused) {
            // Rolled back as a whole: the goods keeps whatever it had.
            EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM JBGoods")).toInt(), 2) << cs.what;
        }
    }
}

TEST_F(AccountSchemaTest, IdentityKeysContinueAfterCopiedRows)
{
    // Rows copied in with their own keys (restore, upgrade copy) ...
    run(QStringLiteral("INSERT INTO XTReport (ReportNo, ModuleNo, ReportName) VALUES (41, 'frmBuyOrder', 'A')"));
    run(QStringLiteral("INSERT INTO FZOAInfo (OAInfoID, SendSubject) VALUES (7, 'hello')"));
    // On PostgreSQL an insert that names its key does not advance the counter of the column. This
    // call has to move it past the stored keys, so that 41 is followed by 42 and 7 by 8; otherwise
    // new rows could run into copied ones.
    resetIdentities(c());
    // ... and the next new row takes the following key.
    run(QStringLiteral("INSERT INTO XTReport (ModuleNo, ReportName) VALUES ('frmBuyOrder', 'B')"));
    run(QStringLiteral("INSERT INTO FZOAInfo (SendSubject) VALUES ('again')"));
    // Reads the key given to the new row, not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT ReportNo FROM XTReport WHERE ReportName = 'B'")), 42);
    EXPECT_EQ(count(QStringLiteral("SELECT OAInfoID FROM FZOAInfo WHERE SendSubject = 'again'")), 8);
    // An empty table starts again at 1.
    resetIdentities(c());
    // XTModule has had no row until now, so the reset just before met it empty. The first key must
    // be 1, with no number skipped.
    run(QStringLiteral("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmMain', 'Main', 1)"));
    EXPECT_EQ(count(QStringLiteral("SELECT ModuleId FROM XTModule")), 1);
}

// A plain TEST without the fixture, since the DDL is only text. Both dialects are checked in one
// run, whichever server the other tests use.
TEST(AccountSchemaDdl, IsTheSameOnEveryCallAndCreatesParentsFirst)
{
    for (const ServerKind kind : {ServerKind::Embedded, ServerKind::Postgres}) {
        const Dialect d(kind);
        const QStringList ddl = accountSchemaDdl(d);
        // Asking twice catches an order that changes from call to call, such as one taken from
        // walking a hash.
        EXPECT_EQ(ddl, accountSchemaDdl(d));
        // One comparison covers both sides: the PostgreSQL script must begin with CREATE
        // EXTENSION, and the embedded one must not. Calling first() needs a list that is not
        // empty.
        EXPECT_EQ(ddl.first().startsWith(QLatin1String("CREATE EXTENSION")), kind == ServerKind::Postgres);
        // No identifier is quoted; the spelling of the definition is kept.
        for (const QString &s : ddl)
            EXPECT_FALSE(s.contains(QLatin1Char('"'))) << s.toStdString();
        // Holds the tables in the order the script creates them, separately for each dialect.
        QStringList created;
        for (const QString &s : ddl) {
            if (!s.startsWith(QLatin1String("CREATE TABLE ")))
                continue;
            // Takes the third word of the statement, so "CREATE TABLE JBGoods (" gives JBGoods.
            // This needs a space between the name and the bracket; otherwise the look-up below
            // finds no table.
            const QString name = s.section(QLatin1Char(' '), 2, 2);
            const SchemaTable *t = Schema::instance().table(name);
            // Stops the test on an unknown name, because t is dereferenced right after.
            ASSERT_NE(t, nullptr) << name.toStdString();
            // A parent must have been created earlier or be the table itself. The names are
            // compared with their case, so a foreign key has to spell its parent as the CREATE
            // TABLE statement does.
            for (const ForeignKey &fk : t->foreignKeys)
                EXPECT_TRUE(created.contains(fk.parentTable) || fk.parentTable == name)
                    << name.toStdString() << " before " << fk.parentTable.toStdString();
            // Added only after the check, which is why a table that refers to itself needs the
            // second half of the condition above.
            created << name;
        }
    }
}
