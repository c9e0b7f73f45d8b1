#pragma once

#include "tests/common/WindowDbFixture.h"

#include "database/Seed.h"

#include <QSqlQuery>

namespace tolvex::test {

// The root-form tests: each test starts by emptying the tables the window
// tests write, with the organisation code "01".
class RootFormsDb : public WindowDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("rootforms")); }

protected:
    void SetUp() override
    {
        Connection &c = conn();
        for (const char *table : {"XTUserLog", "XTSqlField", "XTSqlData", "XTFCondition", "XTSqlFieldE", "XTSqlDataE",
                                  "XTFConditionE", "XTReport", "XTOPRight", "QTShop", "JBStore", "JBSupplier", "JBSupplierType", "JBClient", "JBClientType"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        c.exec(QStringLiteral("DELETE FROM XTModule WHERE ModuleNo LIKE 'frmTest%'"));
        beginTest(QStringLiteral("01"));
    }

    // What a new account set ships for a group of windows (seed files
    // "<table>.<group>.tsv"); the fixture empties the metadata tables.
    void loadWindowSeeds(const char *group)
    {
        for (const char *table : {"XTSqlData", "XTSqlField", "XTFCondition", "XTReport"})
            database::loadSeedFile(conn(), QStringLiteral(":/database/seed/%1.%2.tsv")
                                               .arg(QString::fromLatin1(table), QString::fromLatin1(group)));
    }

    // The operator log, sorted by text (lines written in one second cannot
    // be told apart by their time).
    QStringList logLines()
    {
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT ActionContent FROM XTUserLog"));
        while (q.next())
            out << q.value(0).toString();
        out.sort();
        return out;
    }
};

} // namespace tolvex::test
