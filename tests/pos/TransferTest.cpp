/*
 * Checks the traffic between the server and the till's local store: base tables coming down,
 * single rows copied both ways and finished shifts going up. Tests put rows in one database, call
 * a transfer function and read the other. For incremental downloads a mark per table, kept in the
 * local store, decides which stamped rows are fetched, so the order of seeding, marking and
 * downloading matters.
 */
#include "tests/pos/TillFixture.h"

#include "pos/CashierRules.h"
#include "pos/QTProAndFunc.h"
#include "pos/TransferRules.h"

#include "platform/dataset/DataSet.h"

namespace tolvex::pos::test {

class Transfer : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // server connection. The base SetUp has to come first.
        ASSERT_TRUE(goOnline());
    }
    // The stamp goes into DownLogNo, which downloads compare with the mark. The number doubles as
    // the code, and without a name "A" is stored as "仓库A".
    void addStore(const QString &no, int stamp, const QString &name = {})
    {
        server().exec(QStringLiteral("INSERT INTO JBStore(StoreNo, StoreCode, StoreName, DownLogNo) VALUES(:n, :n, :m, :s)"),
                      {{QStringLiteral("n"), no},
                       {QStringLiteral("m"), name.isEmpty() ? QStringLiteral("仓库") + no : name},
                       {QStringLiteral("s"), stamp}});
    }
    // Sorted by number, so the comparisons don't depend on the order in which rows arrived.
    QStringList localStores()
    {
        QStringList out;
        QSqlQuery q = local().exec(QStringLiteral("SELECT StoreNo FROM JBStore ORDER BY StoreNo"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(Transfer, IncrementalDownloadTakesRowsFromTheMarkLessTheMargin)
{
    // Stored mark 120; rows stamped 100 (long done), 118 (inside the margin:
    // a late commit), 120 (the mark itself), 121 and 125.
    for (const auto &[no, stamp] : {std::pair{"A", 100}, {"B", 118}, {"C", 120}, {"D", 121}, {"E", 125}})
        addStore(QLatin1String(no), stamp);
    SetDownLogNo(local(), QStringLiteral("JBStore"), 120);
    // Mode 1 is the incremental download. With the mark at 120, stamp 118 still comes and 100 does
    // not, so the margin lies between 2 and 20.
    ASSERT_TRUE(DownloadTable(QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 1));
    EXPECT_EQ(localStores(), (QStringList{"B", "C", "D", "E"}));
    // The new mark is the highest stamp on the server, 125.
    EXPECT_EQ(GetDownLogNo(local(), QStringLiteral("JBStore")), 125);

    // A changed row replaces the local one by its key; the full download
    // takes every row.
    server().exec(QStringLiteral("UPDATE JBStore SET StoreName='新名', DownLogNo=126 WHERE StoreNo='C'"));
    // The mark is now 125, so E, stamped 125, is fetched again along with C. Rows inside the
    // margin arrive repeatedly, which is why they must replace by key and not be inserted twice.
    ASSERT_TRUE(DownloadTable(QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 1));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT StoreName FROM JBStore WHERE StoreNo='C'")).toString(),
              QStringLiteral("新名"));
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM JBStore WHERE StoreNo='C'")).toInt(), 1);
    // Mode 2 ignores the mark, so A with its old stamp 100 arrives at last.
    ASSERT_TRUE(DownloadTable(QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 2));
    EXPECT_EQ(localStores(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(GetDownLogNo(local(), QStringLiteral("JBStore")), 126);

    // A table empty on the server stores mark 0.
    SetDownLogNo(local(), QStringLiteral("JBEmployee"), 40);
    ASSERT_TRUE(DownloadTable(QStringLiteral("JBEmployee"), QStringLiteral("EmployeeNo"), 1));
    // The mark has to fall from 40 to 0. If 40 stayed, a later row stamped 1 would lie below the
    // margin and never be fetched incrementally.
    EXPECT_EQ(GetDownLogNo(local(), QStringLiteral("JBEmployee")), 0);
}

TEST_F(Transfer, AFailingTableRollsBackAloneAndTheRestGoesOn)
{
    addStore(QStringLiteral("A"), 1, QStringLiteral("旧"));
    // Sets the state the rollback must return to: name 旧 and mark 1.
    ASSERT_TRUE(DownloadTable(QStringLiteral("JBStore"), QStringLiteral("StoreNo"), 1));
    server().exec(QStringLiteral("UPDATE JBStore SET StoreName='新', DownLogNo=2 WHERE StoreNo='A'"));
    addStore(QStringLiteral("BAD"), 3);
    // The local store refuses one of the rows.
    local().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON JBStore WHEN NEW.StoreNo='BAD' "
                                "BEGIN SELECT RAISE(ABORT, 'refused here'); END"));
    // Gives another table something to deliver, so the test can tell that the run went on after
    // the failure.
    server().exec(QStringLiteral("INSERT INTO JBEmployee(EmployeeNo, EmployeeCode, EmployeeName, DownLogNo) "
                                 "VALUES('E1', 'E1', '张三', 1)"));

    const QStringList failed = DownloadBaseData(1);
    // The result names the tables that failed; a single entry means the others went through.
    EXPECT_EQ(failed, QStringList{QStringLiteral("JBStore")});
    EXPECT_TRUE(shown->saw(QStringLiteral("下载表JBStore出错！！原因：")));
    EXPECT_TRUE(shown->saw(QStringLiteral("refused here")));
    // The failed table is as before, its mark too; the next table arrived.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT StoreName FROM JBStore WHERE StoreNo='A'")).toString(),
              QStringLiteral("旧"));
    // With the mark still at 1, the next incremental run asks again for stamps 2 and 3. A mark
    // moved ahead of the rollback could lose the change to A.
    EXPECT_EQ(GetDownLogNo(local(), QStringLiteral("JBStore")), 1);
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM JBEmployee")).toInt(), 1);
}

// A row deleted on the server leaves no stamp to fetch, so incremental loading can't pass a
// deletion on. These tables are therefore replaced whole, even in mode 1.
TEST_F(Transfer, WholeTablesReplaceEveryRowAndADeletedCashierCannotLogInOffline)
{
    addShop(server(), QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
    addCashier(server(), QStringLiteral("C1"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("pw"), {1, 2});
    addCashier(server(), QStringLiteral("C2"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("pw"), {3});
    // A right the server no longer has.
    local().exec(QStringLiteral("INSERT INTO QTCashierRight(CashierNo, RightID) VALUES('C9', 7)"));
    ASSERT_TRUE(DownloadBaseData(1).isEmpty());
    // Two rights of C1 and one of C2; the local leftover of C9 is gone.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTCashierRight")).toInt(), 3);
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTCashierRight WHERE CashierNo='C9'")).toInt(), 0);

    till().strShopNo = QStringLiteral("P1");
    till().blnOnLine = false;
    // Shows that 002 could log in before, so the refusal further down comes from the deletion.
    EXPECT_TRUE(loginCashier(QStringLiteral("002"), QStringLiteral("pw")));

    // The back office deletes cashier 002; the next online start downloads.
    server().exec(QStringLiteral("DELETE FROM QTCashierRight WHERE CashierNo='C2'"));
    server().exec(QStringLiteral("DELETE FROM QTCashier WHERE CashierNo='C2'"));
    // The flag is switched by hand: on for the download, then off so that the login is checked
    // against the local store.
    till().blnOnLine = true;
    ASSERT_TRUE(DownloadBaseData(1).isEmpty());
    till().blnOnLine = false;
    EXPECT_FALSE(loginCashier(QStringLiteral("002"), QStringLiteral("pw")));
    EXPECT_TRUE(loginCashier(QStringLiteral("001"), QStringLiteral("pw")));
    EXPECT_FALSE(loginCashier(QStringLiteral("001"), QStringLiteral("wrong")));
}

// Sends one row from the server to the local store and back, so a loss in either direction shows
// up in the final comparison.
TEST_F(Transfer, RowCopyKeepsTypesNullsExactDecimalsAndDates)
{
    // A leap day two seconds before midnight, so a dropped time or a shifted day would be noticed.
    const QDateTime on(QDate(2024, 2, 29), QTime(23, 59, 58));
    // Amounts are bound as text to keep them from passing through a double. The doubled quote
    // stores 店'一, and CardAmount is left out to arrive as NULL.
    server().exec(QStringLiteral("INSERT INTO QTOnOverOrder(OrderNo, ShopNo, CashierNo, OnTime, OverTime, OnBoxAmount, "
                                 "SaleAmount, GetAmount, CashAmount, OverFlag, OverAmount) "
                                 "VALUES('N1', '店''一', NULL, :on, NULL, :box, :sale, :get, NULL, 1, :over)"),
                  {{QStringLiteral("on"), on},
                   {QStringLiteral("box"), Decimal::parse("12345678.9876")->toString()},
                   {QStringLiteral("sale"), Decimal::parse("0.1")->toString()},
                   {QStringLiteral("get"), Decimal::parse("-0.0001")->toString()},
                   {QStringLiteral("over"), Decimal::parse("0.3")->toString()}});
    const QString select = QStringLiteral("SELECT * FROM QTOnOverOrder WHERE OrderNo='N1'");
    const RowSet original = readRows(server(), select);
    ASSERT_EQ(copyRows(local(), QStringLiteral("QTOnOverOrder"), original), 1);
    // Removed so that the row read back can only have come from the local store.
    server().exec(QStringLiteral("DELETE FROM QTOnOverOrder"));
    ASSERT_EQ(copyRows(server(), QStringLiteral("QTOnOverOrder"), readRows(local(), select)), 1);
    const RowSet back = readRows(server(), select);
    ASSERT_EQ(back.size(), 1);

    // Compares by value, since the two databases may write the same amount differently, such as
    // 0.1 and 0.1000.
    auto dec = [](const QVariant &v) { return Decimal::fromVariant(v); };
    for (const char *col : {"OnBoxAmount", "SaleAmount", "GetAmount", "OverAmount"})
        EXPECT_EQ(dec(back.value(0, QLatin1String(col))), dec(original.value(0, QLatin1String(col)))) << col;
    // Checked against the literal too: had the first insert rounded the amount, original and copy
    // would still agree with each other.
    EXPECT_EQ(dec(back.value(0, QStringLiteral("OnBoxAmount"))), *Decimal::parse("12345678.9876"));
    EXPECT_EQ(dec(back.value(0, QStringLiteral("GetAmount"))), *Decimal::parse("-0.0001"));
    // An unset amount or time must stay NULL and not turn into 0 or an empty text.
    for (const char *col : {"CashierNo", "OverTime", "CashAmount", "CardAmount"})
        EXPECT_TRUE(back.value(0, QLatin1String(col)).isNull()) << col;
    EXPECT_EQ(back.value(0, QStringLiteral("ShopNo")).toString(), QStringLiteral("店'一"));
    EXPECT_EQ(back.value(0, QStringLiteral("OverFlag")).toInt(), 1);
    EXPECT_EQ(datavalue::parseDateTime(back.value(0, QStringLiteral("OnTime")).toString()), on);
}

// Covers three cases at once: S1 is new, S2 is a duplicate and S3 is still open.
TEST_F(Transfer, HandedOverShiftsGoUpOnceAndLeaveTheLocalStore)
{
    local().exec(QStringLiteral("INSERT INTO QTOnOverOrder(OrderNo, ShopNo, OverFlag, OnBoxAmount) VALUES"
                                "('S1','P1',1,10), ('S2','P1',1,20), ('S3','P1',0,30)"));
    // S2 is already on the server (an earlier upload that was cut short).
    server().exec(QStringLiteral("INSERT INTO QTOnOverOrder(OrderNo, ShopNo, OverFlag, OnBoxAmount) VALUES('S2','P1',1,20)"));
    // Expected to give 0 even though S2 already exists on the server, so a repeated upload is no
    // error.
    EXPECT_EQ(UploadLocalData(), 0);
    // S1 was added and S2 is there once; a count of 3 would mean a duplicate or that the open S3
    // had gone up.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTOnOverOrder")).toInt(), 2);
    // The open shift stays local.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT OrderNo FROM QTOnOverOrder")).toString(), QStringLiteral("S3"));
}

} // namespace tolvex::pos::test
