#pragma once

#include "tests/masterdata/MasterDataFixture.h"

namespace tolvex::test {

// The customer-relations tests: the master-data start plus empty record and
// change-log tables (the code lists keep their shipped rows).
class ClientRelationsDb : public MasterDataDb
{
protected:
    void SetUp() override
    {
        clearRecords();
        MasterDataDb::SetUp();
    }
    // Empties the records, the change log and the clients (tests that run a
    // table of cases start each case here).
    void clearRecords()
    {
        for (const char *table : {"KHSaleChanceDetail", "KHSaleChance", "KHContact", "KHServer", "KHInterview",
                                  "KHCompact", "KHStop", "KHOPChange", "KHContactMan", "JBClient"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }
    void addOperator(const char *no, const char *code, const char *name, int systemFlag = 0, int stopFlag = 0)
    {
        conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) "
                                   "VALUES (:n, :c, :m, :s, :t)"),
                    {{"n", QString::fromUtf8(no)}, {"c", QString::fromUtf8(code)}, {"m", QString::fromUtf8(name)},
                     {"s", systemFlag}, {"t", stopFlag}});
    }
    void addClient(const char *no, const char *code, const char *name, const char *tokens)
    {
        conn().exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) "
                                   "VALUES (:n, :c, :m, :t)"),
                    {{"n", QString::fromUtf8(no)}, {"c", QString::fromUtf8(code)}, {"m", QString::fromUtf8(name)},
                     {"t", QString::fromUtf8(tokens)}});
    }
};

} // namespace tolvex::test
