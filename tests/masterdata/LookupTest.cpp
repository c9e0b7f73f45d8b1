/*
 * Checks that the FindOrSelect functions take a row directly when the typed value settles on one,
 * and otherwise ask the select dialog, leaving the chosen row or none in the caller's DataSet. No
 * window is opened: the fixture installs its own dialog step, which records each request and
 * answers with the key held in `pick`. A test therefore sets `pick` before the call and reads
 * `requests` after it. The department look-up takes no typed value and has a pick step of its own,
 * which its test replaces and puts back.
 */
#include "masterdata/SelectBaseNOrder.h"
#include "platform/dataset/DataSet.h"
#include "tests/masterdata/MasterDataFixture.h"

using namespace tolvex;

namespace {

// The rows are chosen to collide: two suppliers share one name, "00" is part of all four supplier
// codes but equals none, and S003 and G003 are stopped.
class Lookup : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        conn().exec(QStringLiteral(
            "INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag) VALUES "
            "('1111000001', 'S001', '华东纸业', 0), ('1111000002', 'S002', '华东纸业', 0), "
            "('1111000003', 'S003', '停用供应商', 1), ('1111000004', 'AB100', '北方五金', 0)"));
        conn().exec(QStringLiteral(
            "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, StopFlag, CombineFlag) VALUES "
            "('1111000001', 'G001', '铅笔', '6901000000011', 0, 0), "
            "('1111000002', 'G002', '钢笔', '6901000000028', 0, 1), "
            "('1111000003', 'G003', '旧铅笔', NULL, 1, 0)"));
        // A second bar code for goods 1111000001, whose main one is 6901000000011, so both have to
        // lead to the same goods.
        conn().exec(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES "
                                   "('1111000001', 'AUX-1', 2)"));
        // The step that was installed before is kept, so that TearDown can put it back.
        m_previous = setSelectDialogStep([this](const SelectRequest &r) {
            requests << r;
            SelectOutcome out;
            out.selected = !pick.isEmpty();
            out.key = pick;
            return out;
        });
    }
    void TearDown() override
    {
        // The installed step captures this fixture. Left in place, it would be called by a later
        // look-up after the fixture is gone.
        setSelectDialogStep(m_previous);
        test::MasterDataDb::TearDown();
    }

    // One entry for each time the dialog is asked, in call order. It grows through a whole test
    // unless cleared, so a count covers all calls made so far.
    QList<SelectRequest> requests;
    QString pick; // what the operator picks in the dialog; empty: cancels

private:
    SelectDialogStep m_previous;
};

} // namespace

// The cases of the look-up table: what is typed, whether the dialog opens,
// what it searches for, and what the caller's data set holds afterwards.
TEST_F(Lookup, SupplierCasesFromTypingToTheChosenRow)
{
    // Whether the dialog opens and what the call returns are separate: an exact code gives true
    // without a dialog, a pick gives true after one, and a cancelled dialog gives false.
    struct Case
    {
        const char *label;
        const char *field;
        const char *typed;
        const char *picked;     // answer of the dialog; "" cancels
        bool dialogOpens;
        bool result;
        const char *rowKey;     // key left in the data set; "" none
    };
    // "S001" equals the code of one supplier in use and needs no dialog, and "ab100" finds AB100
    // because letter case does not count. "S003" equals a code too, but that supplier is stopped,
    // so the dialog is asked. The shared name fits S001 and S002, and the answer of the dialog
    // settles it on 1111000002.
    const Case cases[] = {
        {"exact code", "SupplierCode", "S001", "", false, true, "1111000001"},
        {"code in other letter case", "SupplierCode", "ab100", "", false, true, "1111000004"},
        {"part of a code, picked", "SupplierCode", "00", "1111000002", true, true, "1111000002"},
        {"stopped supplier's exact code", "SupplierCode", "S003", "", true, false, ""},
        {"name two suppliers share", "SupplierName", "华东纸业", "1111000002", true, true, "1111000002"},
        {"empty value", "SupplierCode", "", "1111000004", true, true, "1111000004"},
        {"unknown code, cancelled", "SupplierCode", "ZZZ", "", true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Without this the count would run on from case to case: the third case is the first to
        // ask, so the fourth would find two requests instead of one.
        requests.clear();
        pick = QString::fromUtf8(c.picked);
        DataSet ds;
        const bool ok = FindOrSelectSupplier(QString::fromLatin1(c.field), QString::fromUtf8(c.typed), QString(), ds);
        EXPECT_EQ(ok, c.result);
        // An ASSERT, because first() below must not be called on an empty list.
        ASSERT_EQ(requests.size(), c.dialogOpens ? 1 : 0);
        if (c.dialogOpens) {
            EXPECT_EQ(requests.first().value, QString::fromUtf8(c.typed));
            // The stop condition is handed on with the request, so the dialog is told of the same
            // limit that kept S003 from being taken directly.
            EXPECT_TRUE(requests.first().whereSelect.contains(QLatin1String("a.StopFlag")));
        }
        // Holds after a cancelled dialog as well: the caller gets an open data set without rows,
        // not a closed one.
        ASSERT_TRUE(ds.isActive());
        if (QByteArray(c.rowKey).isEmpty()) {
            EXPECT_TRUE(ds.isEmpty());
        } else {
            ASSERT_EQ(ds.recordCount(), 1);
            EXPECT_EQ(ds.value(QStringLiteral("SupplierNo")).toString(), QString::fromLatin1(c.rowKey));
            EXPECT_TRUE(ds.hasField(QStringLiteral("SupplierName")));
        }
    }
}

TEST_F(Lookup, GoodsAreFoundByMainAndAuxiliaryBarCodeWithinTheCallersCondition)
{
    // The same data set serves every call in this test, so each look-up has to replace the row the
    // one before it left.
    DataSet ds;
    ASSERT_TRUE(FindOrSelectGoods(QStringLiteral("BarCode"), QStringLiteral("6901000000011"), QString(), ds));
    EXPECT_EQ(ds.value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("1111000001"));
    ASSERT_TRUE(FindOrSelectGoods(QStringLiteral("BarCode"), QStringLiteral("aux-1"), QString(), ds));
    EXPECT_EQ(ds.value(QStringLiteral("GoodsNo")).toString(), QStringLiteral("1111000001"));
    EXPECT_TRUE(requests.isEmpty());

    // A caller that wants only goods made of components: the pencil is not one.
    EXPECT_FALSE(FindOrSelectGoods(QStringLiteral("GoodsCode"), QStringLiteral("G001"),
                                   QStringLiteral("COALESCE(CombineFlag,0)=1"), ds));
    // G001 exists and is not stopped, but its CombineFlag of 0 fails the caller's condition. The
    // dialog is asked with that condition, `pick` is empty and so counts as cancelled, and the
    // pencil found earlier must be gone from the data set.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.first().whereSelect.contains(QLatin1String("CombineFlag")));
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(FindOrSelectGoods(QStringLiteral("GoodsCode"), QStringLiteral("G002"),
                                  QStringLiteral("COALESCE(CombineFlag,0)=1"), ds));
}

TEST_F(Lookup, TablesWithoutAStopConditionFindStoppedRows)
{
    conn().exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES "
                               "('1111000001', 'E01', '运费', '10002')"));
    conn().exec(QStringLiteral("INSERT INTO QTShop (ShopNo, ShopCode, ShopName) VALUES ('1111000001', 'SH1', '一店')"));
    DataSet ds;
    EXPECT_TRUE(FindOrSelectExpense(QStringLiteral("ExpenseName"), QStringLiteral("运费"), QString(), ds));
    EXPECT_EQ(ds.value(QStringLiteral("ExpenseCode")).toString(), QStringLiteral("E01"));
    // Neither this test nor SetUp above inserts account subject 001; it comes from the database
    // the base fixture prepares.
    EXPECT_TRUE(FindOrSelectRePay(QStringLiteral("AccSubjectCode"), QStringLiteral("001"), QString(), ds));
    EXPECT_EQ(ds.value(QStringLiteral("AccSubjectNo")).toString(), QStringLiteral("001"));
    // Stored as "SH1", so the letter case of a shop code does not matter either.
    EXPECT_TRUE(FindOrSelectQTShop(QStringLiteral("ShopCode"), QStringLiteral("sh1"), QString(), ds));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(Lookup, CountermenAreSalesmenThatAreNotStopped)
{
    conn().exec(QStringLiteral(
        "INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) VALUES "
        "('1111000001', '001', '王五', 1, 0), ('1111000002', '002', '赵六', 0, 0), "
        "('1111000003', '003', '钱七', 1, 1)"));
    DataSet ds;
    EXPECT_TRUE(FindOrSelectCounterman(QStringLiteral("EmployeeCode"), QStringLiteral("001"), QString(), ds));
    EXPECT_FALSE(FindOrSelectCounterman(QStringLiteral("EmployeeCode"), QStringLiteral("002"), QString(), ds));
    EXPECT_FALSE(FindOrSelectCounterman(QStringLiteral("EmployeeCode"), QStringLiteral("003"), QString(), ds));
    // Employee 002 is found here, which shows that the look-up before missed it for its
    // CountermanFlag of 0 and not for want of the row.
    EXPECT_TRUE(FindOrSelectEmployee(QStringLiteral("EmployeeCode"), QStringLiteral("002"), QString(), ds));
    // The two requests come from 002, who is no counterman, and 003, who is stopped; the two hits
    // asked nothing.
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(Lookup, ClientsFollowTheOperatorsVisibility)
{
    conn().exec(QStringLiteral(
        "INSERT INTO JBClient (ClientNo, ClientCode, ClientName, StopFlag, OperatorRight) VALUES "
        "('1111000001', 'C1', '公开客户', 0, NULL), ('1111000002', 'C2', '张三的客户', 0, 'P002P'), "
        "('1111000003', 'C3', '李四的客户', 0, 'P0021P')"));
    // The condition looks for P002P inside OperatorRight. The closing P matters: P0021P has a 1
    // after P002 and so does not match, which keeps operator 002 from seeing the client of 0021. A
    // NULL right is replaced by a text that contains P002P, so such a client is visible.
    session().strClientRight = QStringLiteral(" COALESCE(OperatorRight,'%P002P%') LIKE '%P002P%' ESCAPE '\\' ");
    DataSet ds;
    EXPECT_TRUE(FindOrSelectClient(QStringLiteral("ClientCode"), QStringLiteral("C1"), QString(), ds));
    EXPECT_TRUE(FindOrSelectClient(QStringLiteral("ClientCode"), QStringLiteral("C2"), QString(), ds));
    EXPECT_FALSE(FindOrSelectClient(QStringLiteral("ClientCode"), QStringLiteral("C3"), QString(), ds));
    // Only C3 got as far as the dialog, and the visibility condition went along with the request.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.first().whereSelect.contains(QLatin1String("OperatorRight")));
}

TEST_F(Lookup, DepartmentLookUpLeavesTheChosenRowOrNone)
{
    conn().exec(QStringLiteral("INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, "
                               "AutoCode) VALUES ('11110001', '001', '销售部', '0', '11110001')"));
    QString chosen;
    // The step reads `chosen` by reference, so assigning the variable later changes the answer
    // without installing the step again. While it is empty, nothing is chosen.
    const DepartmentPickStep previous = setDepartmentPickStep([&] { return chosen; });
    DataSet ds;
    EXPECT_FALSE(FindOrSelectDepartment(ds));
    EXPECT_TRUE(ds.isActive());
    EXPECT_TRUE(ds.isEmpty());
    chosen = QStringLiteral("11110001");
    EXPECT_TRUE(FindOrSelectDepartment(ds));
    EXPECT_EQ(ds.value(QStringLiteral("DepartMentName")).toString(), QStringLiteral("销售部"));
    // The step refers to a local variable of this test, so it must not stay installed after the
    // test returns.
    setDepartmentPickStep(previous);
}
