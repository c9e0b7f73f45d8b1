/*
 * Clears the base tables before a test, prepares the session it runs in, and offers helpers for
 * opening editors and reading the database back. SetUpTestSuite opens the account set once for a
 * suite; SetUp then empties its tables before each test. A derived fixture that overrides SetUp
 * has to call this one first and insert its own rows afterwards, or they are deleted again.
 */
#pragma once

#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/TfrmRootSet.h"
#include "foundation/routines/CommonRoutines.h"
#include "tests/common/WindowDbFixture.h"

namespace tolvex::test {

// The master-data tests: each test starts with empty base tables (system rows
// kept), the administrator seeing every client and the organisation code
// "1111".
class MasterDataDb : public WindowDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("masterdata")); }

protected:
    void SetUp() override
    {
        Connection &c = conn();
        // Rows that refer to others go first, JBClient before JBClientType for instance, so a type
        // is removed after the clients that name it.
        for (const char *table :
             {"XTUserLog", "XTOPRight", "CKCurrStore", "JBGoodsCombine", "JBGoodsBarCode", "JBGoods", "JBGoodsType",
              "JBBrand", "QTCashier", "QTShopTem", "QTShop", "JBStore", "JBClient", "JBClientType", "JBClientLevel",
              "JBSupplier", "JBSupplierType", "JBExpense", "JBEmployee", "JBDepartMent", "QTCards"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        c.exec(QStringLiteral("DELETE FROM JBExpenseType WHERE TypeNo NOT IN ('10001', '10002')"));
        // COALESCE turns a missing SysFlag into 0, so those rows go too; NULL <> 1 alone is not
        // true and would keep them.
        c.exec(QStringLiteral("DELETE FROM JBAccountDetail WHERE COALESCE(SysFlag, 0) <> 1"));
        c.exec(QStringLiteral("DELETE FROM JBAccountObj WHERE COALESCE(SysFlag, 0) <> 1"));
        c.exec(QStringLiteral("DELETE FROM JBSTInOutType"));
        beginTest(QStringLiteral("1111"));
        session().strClientRight = QStringLiteral(" 1=1 ");
    }

    bool sawMessageStarting(const QString &text) const
    {
        for (const MessageRequest &m : messages)
            if (m.text.startsWith(text))
                return true;
        return false;
    }
    // Opens a record editor as its list would, on the list's named statement.
    void openEditorAsList(TfrmRootSet &e, const char *dataNo, const char *table, const char *key, RecordMode mode,
                          const QString &keyValue = QString())
    {
        e.setTableName(QString::fromLatin1(table));
        e.setTableKey(QString::fromLatin1(key));
        // 1=2 matches no row, so a new record starts from an empty result that still has the
        // statement's columns.
        e.setBaseSQL(FillModuleSQL(GetModuleSQL(conn(), QString::fromLatin1(dataNo)),
                                   mode == RecordMode::New ? QStringLiteral("1=2") : QStringLiteral("1=1")));
        e.setEditFlag(int(mode));
        e.setKeyValue(keyValue);
        // A failed init leaves just this helper, not the test that called it.
        ASSERT_TRUE(e.init());
    }
    // A text value of one row.
    QString value(const QString &sql, const QVariantMap &p = {}) { return conn().scalar(sql, p).toString(); }
    int count(const QString &sql, const QVariantMap &p = {}) { return conn().scalar(sql, p).toInt(); }
};

} // namespace tolvex::test
