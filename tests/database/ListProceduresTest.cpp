/*
 * Fills a test database with a few rows, calls one list or search procedure on the fixture's
 * connection and compares the rows it puts into a DataSet with results worked out by hand. Whole
 * columns are read back as text, single amounts as decimals. Some procedures take a condition as
 * SQL text, so the tests also pin down which texts have to be refused with an Error.
 */
#include "database/procedures/ListProcedures.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "tests/common/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class ListProcedures : public test::PostingDb
{
protected:
    // Collects one field over the rows in their order, so comparing it with a list checks count,
    // order and content together. A null value comes out as an empty string.
    QStringList column(DataSet &ds, const QString &field)
    {
        QStringList out;
        const int f = ds.fieldIndex(field);
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, f).toString();
        return out;
    }
};

TEST_F(ListProcedures, ConditionTextsStayFilters)
{
    struct Case
    {
        const char *text;
        bool plain;
    };
    // A semicolon or a doubled quote inside a string literal is text, so the condition stays
    // plain. In the third case the C++ '\\' is a single backslash in the SQL; taking it as an
    // escape of the closing quote would make the literal seem open. The last text has as many
    // opening as closing parentheses but closes one before it opens any, so comparing the totals
    // is not enough.
    const Case cases[] = {
        {" 1=1 ", true},
        {"a.ClientCode LIKE '%x;y%' And b.TypeName = 'it''s'", true},
        {" COALESCE(OperatorRight,'%P1P%') LIKE '%P1P%' ESCAPE '\\' ", true},
        {"1=1; DELETE FROM JBClient", false},
        {"1=1 -- rest", false},
        {"1=1 /* x */", false},
        {"a.ClientName = 'open", false},
        {"(1=1", false},
        {"1=1) OR (1=1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsPlainCondition(QString::fromLatin1(c.text)), c.plain);
    }
}

TEST_F(ListProcedures, ModulesAndRightTypesOfAGroup)
{
    // The shipped modules come with their groups.
    DataSet modules;
    P_IniModuleName(conn(), QStringLiteral(" AutoCode like '0003%'"), QStringLiteral("002"), 2, modules);
    EXPECT_TRUE(column(modules, QStringLiteral("ModuleName")).contains(QStringLiteral("采购订单")));
    EXPECT_FALSE(column(modules, QStringLiteral("ModuleName")).contains(QStringLiteral("销售订单")));

    // Gives two modules a code prefix of their own, so that the filter picks exactly these and the
    // result can be compared as a whole list.
    exec(QStringLiteral("UPDATE XTModule SET AutoCode = '00990001' WHERE ModuleNo IN ('frmBuyOrder', 'frmCKJHOrder')"));
    P_IniModuleName(conn(), QStringLiteral(" AutoCode like '0099%'"), QStringLiteral("002"), 2, modules);
    EXPECT_EQ(column(modules, QStringLiteral("ModuleName")),
              (QStringList{QStringLiteral("采购订单"), QStringLiteral("采购入库单")}));
    EXPECT_TRUE(modules.hasField(QStringLiteral("ModuleID")));
    EXPECT_EQ(column(modules, QStringLiteral("SelectFlag")), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    exec(QStringLiteral("UPDATE XTModule SET AutoCode = '0003' WHERE ModuleNo IN ('frmBuyOrder', 'frmCKJHOrder')"));
    EXPECT_THROW(P_IniModuleName(conn(), QStringLiteral(" AutoCode like '0003%' OR 1=1"), QString(), 2, modules), Error);

    DataSet rights;
    P_GroupRight(conn(), QStringLiteral("00030001"), 2, rights);
    const QStringList names = column(rights, QStringLiteral("AsRightName"));
    EXPECT_TRUE(names.contains(QStringLiteral("bView")));
    EXPECT_TRUE(names.contains(QStringLiteral("bGoodsNMoney")));
    // The number of N values must equal the number of rows. The two names found above show that
    // the list is not empty, so this cannot pass as 0 = 0.
    EXPECT_EQ(column(rights, QStringLiteral("SelectStr")).count(QStringLiteral("N")), names.size());
}

TEST_F(ListProcedures, ClientsForSharingByConditionWithBoundValues)
{
    addClient(QStringLiteral("C1"));
    addClient(QStringLiteral("C2"));
    exec(QStringLiteral("INSERT INTO JBClientLevel (ClientLevelNo, LevelCode, LevelName) VALUES ('L1', 'L1', '金牌')"));
    exec(QStringLiteral("UPDATE JBClient SET ClientLevelNo = 'L1', ClientName = 'O''Brien' WHERE ClientNo = 'C2'"));
    DataSet clients;
    P_MoveShareClient(conn(), QStringLiteral(" 1=1 "), clients);
    EXPECT_EQ(column(clients, QStringLiteral("ClientNo")), (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
    // The level arrives as a bound value under the name used in the condition, while the client
    // name is a literal whose doubled quote matches the single one stored. The aliases a and d
    // belong to the procedure's own query, so renaming them there breaks the conditions its
    // callers write.
    P_MoveShareClient(conn(), QStringLiteral("d.LevelName = :level AND a.ClientName = 'O''Brien'"), clients,
                      {{QStringLiteral("level"), QStringLiteral("金牌")}});
    EXPECT_EQ(column(clients, QStringLiteral("ClientNo")), QStringList{QStringLiteral("C2")});
    EXPECT_EQ(column(clients, QStringLiteral("LevelName")), QStringList{QStringLiteral("金牌")});
    EXPECT_THROW(P_MoveShareClient(conn(), QStringLiteral("1=1; DELETE FROM JBClient"), clients), Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM JBClient")).toInt(), 2);
}

TEST_F(ListProcedures, BusinessSummaryOfAPeriod)
{
    addStore(QStringLiteral("S1"));
    addClient(QStringLiteral("C1"));
    addGoods(QStringLiteral("G1"));
    exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('01', '01', '一店', 'S1')"));
    // Q3 lies before the period, and its large figures would show in any sum that let it in. Q2 is
    // sold at 18:00 on the last day, so the end date has to cover that whole day.
    exec(QStringLiteral("INSERT INTO QTSaleOrder (OrderNo, OrderDate, Amount, RealAmount, CashAmount, CardAmount, "
                        "BankCardAmount, Card1Amount) VALUES "
                        "('Q1', '2026-03-02 10:00:00', 30, 29.5, 20, 5, 4.5, 0), "
                        "('Q2', '2026-03-09 18:00:00', 10, 10, 0, 0, 0, 10), "
                        "('Q3', '2026-02-28 10:00:00', 99, 99, 99, 0, 0, 0)"));
    exec(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES "
                        "('Q1', 1, 'G1', 3), ('Q1', 2, 'G1', -1), ('Q2', 1, 'G1', 2), ('Q3', 1, 'G1', 50)"));
    exec(QStringLiteral("INSERT INTO CKXSCheck (OrderNo, StoreNo, ClientNo, OrderDate, InOutTypeNo, CheckFlag, Amount) VALUES "
                        "('X1', 'S1', 'C1', '2026-03-03', 1, 1, 80), ('X2', 'S1', 'C1', '2026-03-03', 1, 0, 500), "
                        "('X3', 'S1', 'C1', '2026-03-04', 2, 1, -16)"));
    exec(QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES "
                        "('X1', 1, 'G1', 8), ('X2', 1, 'G1', 100), ('X3', 1, 'G1', 2)"));
    exec(QStringLiteral("INSERT INTO XSReceive (OrderNo, ClientNo, OrderDate, CheckFlag, RePayType, Amount) VALUES "
                        "('K1', 'C1', '2026-03-05', 1, '001', 70), ('K2', 'C1', '2026-03-05', 1, '002', 12.25)"));
    DataSet row;
    Operations(conn(), QDate(2026, 3, 1), QDate(2026, 3, 9), QString(), row);
    ASSERT_EQ(row.recordCount(), 1);
    // Till quantities are split by sign: 3 + 2 = 5 sold and 1 returned, not a net 4. The till
    // amount adds RealAmount, 29.5 + 10 = 39.5. X1 gives 8 and 80; X3 of type 2 counts as 2
    // returned, and its -16 does not lower the 80; X2 has CheckFlag 0 and is left out. Receipts
    // are split by RePayType into 70 and 12.25.
    const QList<std::pair<const char *, const char *>> expected{
        {"ShopQty", "1"},       {"QSaleQty", "5"},        {"QSaleAmount", "39.5"}, {"QSaleOutQty", "1"},
        {"QCashAmount", "20"},  {"QCardAmount", "5"},     {"QBankCardAmount", "4.5"}, {"QOrtherAmount", "10"},
        {"HSaleQty", "8"},      {"HSaleAmount", "80"},    {"HSaleOutQty", "2"},    {"HCashAmount", "70"},
        {"HBankCardAmount", "12.25"}};
    for (const auto &[name, value] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(decOf(row.value(QString::fromLatin1(name))), dec(value));
    }
}

TEST_F(ListProcedures, TillGoodsSearchCascade)
{
    addGoods(QStringLiteral("G1"), "1", {{"BarCode", "6901"}, {"SmallUnitQty", 4}, {"BigUnitQty", 12}});
    addGoods(QStringLiteral("G2"), "1", {{"BarCode", "6902"}, {"GoodsName", "牛奶"}});
    addGoods(QStringLiteral("G3"), "1", {{"BarCode", "7777"}, {"GoodsName", "酸奶"}, {"StopFlag", 1}});
    addGoods(QStringLiteral("G4"), "1", {{"GoodsName", "奶粉6901"}});
    exec(QStringLiteral("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('BOX1', 'G1', 2), "
                        "('PACK1', 'G1', 1), ('STOP1', 'G3', 0)"));
    struct Case
    {
        const char *text;
        const char *goods; // comma-separated, in order
        const char *barCode;
        const char *unitRate;
    };
    // The first search step that finds goods ends the search, which is why 6901 gives G1 alone
    // although the name of G4 contains it. A null barCode or unitRate means that the value is not
    // compared.
    const Case cases[] = {
        {"6901", "G1", "6901", "1"},       // main bar code before the name that contains it
        {"box1", "G1", "BOX1", "12"},      // extra bar code of the big unit, any case
        {"PACK1", "G1", "PACK1", "0.25"},  // small unit: 1 / 4
        {"GG2", "G2", "6902", "1"},        // goods code
        {"牛奶", "G2", "6902", "1"},        // name
        {"奶", "G2,G4", nullptr, "1"},      // contains; the stopped 酸奶 not
        {"7777", "", nullptr, nullptr},    // stopped goods are never found
        {"STOP1", "", nullptr, nullptr},
        {"100%", "", nullptr, nullptr},    // wildcards are plain text
        {"", "", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        DataSet rows;
        P_QTSelectGoods(conn(), QString::fromUtf8(c.text), 0, rows);
        const QString goods = column(rows, QStringLiteral("GoodsNo")).join(QLatin1Char(','));
        EXPECT_EQ(goods, QString::fromLatin1(c.goods));
        if (c.barCode) {
            EXPECT_EQ(rows.value(QStringLiteral("BarCode")).toString(), QString::fromLatin1(c.barCode));
        }
        if (c.unitRate) {
            EXPECT_EQ(decOf(rows.value(QStringLiteral("UnitRate"))), dec(c.unitRate));
        }
        // This runs for the cases without a hit too: the result must carry its columns even when
        // it has no rows.
        for (const char *f : {"GoodsCode", "GoodsName", "ProduceArea", "Model", "BaseUnit", "MinSPrice", "SRefPrice",
                              "CostPrice", "UnitRate"})
            EXPECT_TRUE(rows.hasField(QString::fromLatin1(f))) << f;
    }
}

} // namespace
