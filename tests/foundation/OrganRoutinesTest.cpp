/*
 * Runs CheckOrgan against two scratch databases: the account set's own, which holds the
 * organisation rows, and a catalogue that lists the account sets. The routine takes the
 * organisation code by reference, fills it when it is empty and writes it to the catalogue row of
 * the given account number. The tests vary what JBOrgan and the code hold beforehand, then read
 * back the code, the organisation rows and the catalogue.
 */
#include "database/Schema.h"
#include "foundation/routines/OrganRoutines.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class CheckOrganTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogue database is opened without a schema, so its tables are built here, in the
        // dialect of its own connection, before the inserts that need them.
        for (const QString &s : database::catalogueDdl(catalogue.conn().dialect()))
            catalogue.conn().execBatch(s);
        // The tests work on account 3; account 4 shows whether a neighbouring row is touched.
        // OrgDptNo is left out and so starts as null.
        catalogue.conn().execBatch(QStringLiteral(
            "INSERT INTO AccountInfo (AccountNo, AccountName, DBName) VALUES (3, 'Books', 'Books'); "
            "INSERT INTO AccountInfo (AccountNo, AccountName, DBName) VALUES (4, 'Other', 'Other')"));
    }
    QVariant catalogueCode(int accountNo)
    {
        return catalogue.conn().scalar(QStringLiteral("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = :n"),
                                       {{"n", accountNo}});
    }
    int organRows() { return account.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM JBOrgan")).toInt(); }

    test::ScratchDatabase account{QStringLiteral("org"), test::Books::Schema};
    test::ScratchDatabase catalogue{QStringLiteral("msdb")};
};

} // namespace

TEST_F(CheckOrganTest, CreatesTheDefaultOrganisationWhenThereIsNone)
{
    QString code;
    CheckOrgan(account.conn(), catalogue.conn(), 3, code);
    EXPECT_EQ(code, QStringLiteral("1111"));
    QSqlQuery q = account.conn().exec(QStringLiteral("SELECT OrganNO, OrganCode, OrganName FROM JBOrgan"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("001"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1111"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Velko"));
    EXPECT_FALSE(q.next());
    q.finish();
    EXPECT_EQ(catalogueCode(3).toString(), QStringLiteral("1111"));
    EXPECT_TRUE(catalogueCode(4).isNull()); // only the open account set's row
}

TEST_F(CheckOrganTest, TakesTheCodeOfAnExistingOrganisation)
{
    account.conn().execBatch(QStringLiteral(
        "INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('007', '1234', 'Shop')"));
    QString code;
    CheckOrgan(account.conn(), catalogue.conn(), 3, code);
    EXPECT_EQ(code, QStringLiteral("1234"));
    EXPECT_EQ(organRows(), 1);
    EXPECT_EQ(catalogueCode(3).toString(), QStringLiteral("1234"));
}

TEST_F(CheckOrganTest, DoesNothingWhenTheCodeIsKnown)
{
    // A code that is already filled ends the routine early: no default organisation is added and
    // the catalogue stays null.
    QString code = QStringLiteral("1500");
    CheckOrgan(account.conn(), catalogue.conn(), 3, code);
    EXPECT_EQ(code, QStringLiteral("1500"));
    EXPECT_EQ(organRows(), 0);
    EXPECT_TRUE(catalogueCode(3).isNull());
}

TEST_F(CheckOrganTest, GivesARowWithoutCodeTheDefaultCodeInsteadOfASecondRow)
{
    // The row exists but its code is empty. The name Shop must survive, which shows that the row
    // was updated and not replaced.
    account.conn().execBatch(QStringLiteral(
        "INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '', 'Shop')"));
    QString code;
    CheckOrgan(account.conn(), catalogue.conn(), 3, code);
    EXPECT_EQ(code, QStringLiteral("1111"));
    EXPECT_EQ(organRows(), 1);
    EXPECT_EQ(account.conn().scalar(QStringLiteral("SELECT OrganName FROM JBOrgan")).toString(), QStringLiteral("Shop"));
    EXPECT_EQ(catalogueCode(3).toString(), QStringLiteral("1111"));
}
