/*
 * Checks how the session object takes over an account set's options and gives them up again. The
 * tests feed fillFromAccountInfo a row, either a map built by accountRow or a record read from a
 * scratch database, and compare the session's fields with it. The flag passed along tells a log-in
 * (true) from a mere saving of options (false), which matters for USeOA. The session is one shared
 * object reached through session(), so the fixture resets it around each test. The edition is
 * shared state too, and reset puts that back as well.
 */
#include "shared/Edition.h"
#include "foundation/session/Session.h"
#include "tests/common/TestDb.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tolvex;

namespace {

// A complete row with every column that a log-in needs; tests copy it and change or remove single
// entries. Switches are given as the integers 0 and 1, as the database stores them, and come out
// as booleans. StorageCountType and GetBillType are both 1, so a mix-up between those two would
// not show here.
QVariantMap accountRow()
{
    return {
        {QStringLiteral("AccountNo"), 3},
        {QStringLiteral("AccountName"), QStringLiteral("总店账套")},
        {QStringLiteral("DBName"), QStringLiteral("Tolvex003")},
        {QStringLiteral("SqlPath"), QStringLiteral("/srv/data/")},
        {QStringLiteral("StorageCountType"), 1},
        {QStringLiteral("GetBillType"), 1},
        {QStringLiteral("OrderNoLength"), 5},
        {QStringLiteral("MinusStorage"), 1},
        {QStringLiteral("UnderCostSale"), 0},
        {QStringLiteral("DayAlarm"), 1},
        {QStringLiteral("BirthAlarm"), 1},
        {QStringLiteral("AlarmBeforeDay"), 7},
        {QStringLiteral("SGetPriceType"), 2},
        {QStringLiteral("BuyPriceType"), 3},
        {QStringLiteral("OrgDptNo"), QStringLiteral("1111")},
        {QStringLiteral("PrintPrivew"), 1},
        {QStringLiteral("USeOA"), 1},
        {QStringLiteral("PosFlag"), 0},
    };
}

class SessionTest : public ::testing::Test
{
protected:
    // The reset before a test drops what other tests in the process left behind; the one after it
    // keeps this test's values from reaching the next.
    void SetUp() override { session().reset(); }
    void TearDown() override { session().reset(); }
};

TEST_F(SessionTest, AccountOptionsAreCopied)
{
    Session &s = session();
    s.fillFromAccountInfo(accountRow(), true);
    EXPECT_EQ(s.intCurAccountNo, 3);
    EXPECT_EQ(s.strCurAccountName, QStringLiteral("总店账套"));
    EXPECT_EQ(s.strCurDBName, QStringLiteral("Tolvex003"));
    EXPECT_EQ(s.strCurSqlPath, QStringLiteral("/srv/data/"));
    EXPECT_EQ(s.intStorageCountType, 1);
    EXPECT_EQ(s.intGetBillType, 1);
    EXPECT_EQ(s.intOrderNoLength, 5);
    EXPECT_TRUE(s.blnMinusStorage);
    EXPECT_FALSE(s.blnUnderCostSale);
    EXPECT_TRUE(s.blnDayAlarm);
    EXPECT_TRUE(s.blnBirthAlarm);
    EXPECT_EQ(s.intAlarmBeforeDay, 7);
    EXPECT_EQ(s.intSGetPriceType, 2);
    EXPECT_EQ(s.intBuyPriceType, 3);
    EXPECT_EQ(s.strOrgDptNo, QStringLiteral("1111"));
    EXPECT_TRUE(s.blnPrintPrivew);
    EXPECT_TRUE(s.blnUseOA);
    EXPECT_FALSE(s.blnPosFlag);
}

// With false as second argument, MinusStorage changes from 1 to 0 at once while USeOA keeps the
// value of the last log-in. The same changed row passed with true then switches USeOA off.
TEST_F(SessionTest, SavingOptionsLeavesUseOAUntilTheNextLogIn)
{
    Session &s = session();
    s.fillFromAccountInfo(accountRow(), true);
    QVariantMap changed = accountRow();
    changed[QStringLiteral("USeOA")] = 0;
    changed[QStringLiteral("MinusStorage")] = 0;
    s.fillFromAccountInfo(changed, false);
    EXPECT_TRUE(s.blnUseOA);
    EXPECT_FALSE(s.blnMinusStorage);

    s.fillFromAccountInfo(changed, true); // the next log-in
    EXPECT_FALSE(s.blnUseOA);

    changed.remove(QStringLiteral("USeOA")); // not needed when it is not copied
    EXPECT_NO_THROW(s.fillFromAccountInfo(changed, false));
}

// The row says PosFlag 0, yet the flag must come out true because a hosted database name is set.
// The name has to be in the session before the fill, which reads it.
TEST_F(SessionTest, HostedServiceForcesTheTillFlag)
{
    Session &s = session();
    s.strHostedDBName = QStringLiteral("hosted01");
    s.fillFromAccountInfo(accountRow(), true);
    EXPECT_TRUE(s.blnPosFlag);
}

TEST_F(SessionTest, ColumnNamesInAnyCaseNullsAndDecimalText)
{
    QVariantMap lower;
    const QVariantMap row = accountRow();
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        lower.insert(it.key().toLower(), it.value());
    // The value goes in under a mixed-case key and the all-lower-case one is removed, since a
    // QVariantMap tells the two apart and would otherwise offer both. The text "6.0000" must be
    // read as the integer 6, not fail as a malformed number.
    lower[QStringLiteral("orderNoLength")] = QStringLiteral("6.0000");
    lower.remove(QStringLiteral("ordernolength"));
    // A typed null, as an SQL driver delivers for a NULL column: the key is present, so the column
    // does not count as missing.
    lower[QStringLiteral("sqlpath")] = QVariant(QMetaType(QMetaType::QString));
    lower[QStringLiteral("alarmbeforeday")] = QVariant(QMetaType(QMetaType::Int));
    lower[QStringLiteral("posflag")] = true;

    Session &s = session();
    // Stale values are set first, so the later checks prove that a null overwrites them with an
    // empty string and 0 instead of being skipped.
    s.strCurSqlPath = QStringLiteral("old");
    s.intAlarmBeforeDay = 99;
    s.fillFromAccountInfo(lower, true);
    EXPECT_EQ(s.intOrderNoLength, 6);
    EXPECT_TRUE(s.strCurSqlPath.isEmpty());
    EXPECT_EQ(s.intAlarmBeforeDay, 0);
    EXPECT_TRUE(s.blnPosFlag);
}

// The row must be checked as a whole before the first field is assigned. AccountNo and AccountName
// are present and valid, yet the name stays "before" and the number stays 0 because BuyPriceType
// is missing.
TEST_F(SessionTest, MissingColumnChangesNothing)
{
    Session &s = session();
    s.strCurAccountName = QStringLiteral("before");
    QVariantMap row = accountRow();
    row.remove(QStringLiteral("BuyPriceType"));
    try {
        s.fillFromAccountInfo(row, true);
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_NE(std::string(e.what()).find("BuyPriceType"), std::string::npos);
    }
    EXPECT_EQ(s.strCurAccountName, QStringLiteral("before"));
    EXPECT_EQ(s.intCurAccountNo, 0);
}

TEST_F(SessionTest, HandOverSlotsAreTakenOnce)
{
    Session &s = session();
    s.strDrillQuery = QStringLiteral("a.ClientNo = '001'");
    s.strDrillExplain = QStringLiteral("客户：001");
    s.strDrillOrderNo = QStringLiteral("XS202403150001");
    EXPECT_EQ(s.takeDrillQuery(), QStringLiteral("a.ClientNo = '001'"));
    EXPECT_EQ(s.takeDrillExplain(), QStringLiteral("客户：001"));
    EXPECT_EQ(s.takeDrillOrderNo(), QStringLiteral("XS202403150001"));
    // Taking a slot also empties it, so a second window asking for the same hand-over gets
    // nothing.
    EXPECT_TRUE(s.takeDrillQuery().isEmpty());
    EXPECT_TRUE(s.takeDrillExplain().isEmpty());
    EXPECT_TRUE(s.takeDrillOrderNo().isEmpty());
}

TEST_F(SessionTest, ResetReturnsToTheStartState)
{
    Session &s = session();
    s.fillFromAccountInfo(accountRow(), true);
    s.strUserNo = QStringLiteral("0001");
    s.blnIsWinXP = true;
    s.blnIncomeType = true;
    setCurrentEdition(Edition::English);
    // The English edition reads its own metadata tables, named with an E at the end; this shows
    // that the switch took effect before reset undoes it.
    EXPECT_EQ(metadataTable(QStringLiteral("XTSqlData")), QStringLiteral("XTSqlDataE"));
    s.reset();
    EXPECT_EQ(s.intCurAccountNo, 0);
    EXPECT_TRUE(s.strOrgDptNo.isEmpty());
    EXPECT_TRUE(s.strUserNo.isEmpty());
    EXPECT_FALSE(s.blnIsWinXP);
    EXPECT_FALSE(s.blnIncomeType);
    EXPECT_FALSE(s.blnUseOA);
    EXPECT_EQ(currentEdition(), Edition::Chinese);
}

// A catalogue row as the server returns it (PostgreSQL folds the column names).
TEST_F(SessionTest, FillsFromARecordOfEitherServer)
{
    test::ScratchDatabase db(QStringLiteral("sess"));
    db.conn().execBatch(QStringLiteral(
        "create table AccountInfo (AccountNo integer, AccountName varchar(50), DBName varchar(50),"
        " SqlPath varchar(200), StorageCountType integer, GetBillType integer, OrderNoLength integer,"
        " MinusStorage integer, UnderCostSale integer, DayAlarm integer, BirthAlarm integer,"
        " AlarmBeforeDay integer, SGetPriceType integer, BuyPriceType integer, OrgDptNo varchar(10),"
        " PrintPrivew integer, USeOA integer, PosFlag integer)"));
    // The values follow the column order of the create statement: the null lands in SqlPath, and
    // the numbers from 0 on in StorageCountType and its successors, which gives OrderNoLength 4
    // and AlarmBeforeDay 3.
    db.conn().exec(QStringLiteral(
                       "insert into AccountInfo values (:no, :name, 'Tolvex007', null, 0, 1, 4, 1, 0, 0, 1, 3, 1, 2,"
                       " '2222', 0, 1, 1)"),
                   {{QStringLiteral(":no"), 7}, {QStringLiteral(":name"), QStringLiteral("分店")}});
    QSqlQuery q = db.conn().exec(QStringLiteral("select * from AccountInfo"));
    ASSERT_TRUE(q.next());

    Session &s = session();
    s.fillFromAccountInfo(q.record(), true);
    EXPECT_EQ(s.intCurAccountNo, 7);
    EXPECT_EQ(s.strCurAccountName, QStringLiteral("分店"));
    EXPECT_EQ(s.strCurDBName, QStringLiteral("Tolvex007"));
    EXPECT_TRUE(s.strCurSqlPath.isEmpty());
    EXPECT_EQ(s.intOrderNoLength, 4);
    EXPECT_TRUE(s.blnMinusStorage);
    EXPECT_EQ(s.intAlarmBeforeDay, 3);
    EXPECT_EQ(s.strOrgDptNo, QStringLiteral("2222"));
    EXPECT_TRUE(s.blnUseOA);
    EXPECT_TRUE(s.blnPosFlag);
}

} // namespace
