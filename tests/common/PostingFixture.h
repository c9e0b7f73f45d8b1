/*
 * Gives the tests of a suite one seeded scratch database and empties the goods, partner, stock and
 * bill tables before each test. A test lays down its rows with the add helpers and setStock(),
 * runs the code to be tried on conn(), and reads the outcome back through stock(), cost() or
 * column(). Figures enter as text and come back as Decimal, so comparisons do not depend on the
 * type a driver returns. The database lives in a static member, so the helpers work only between
 * SetUpTestSuite() and TearDownTestSuite().
 */
#pragma once

#include "database/Schema.h"
#include "database/Seed.h"
#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace tolvex::test {

// One account set (real schema and system rows) shared by the tests of a
// suite; each test starts with empty goods, partners, stock and bills.
class PostingDb : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_db = std::make_unique<ScratchDatabase>(QStringLiteral("posting"), Books::Seeded);
    }
    static void TearDownTestSuite() { s_db.reset(); }

protected:
    void SetUp() override
    {
        Connection &c = conn();
        // Detail tables go before their headers and the master tables last, an order that holds
        // even where rows refer to each other. A table that tests begin to write to must be listed
        // here, or its rows reach the next test.
        for (const char *table :
             {"CKCostUse", "CKCostLayer", "CKGoodsCost", "CKCurrStore", "CKJHCheckDetail", "CKJHCheck",
              "CKXSCheckDetail", "CKXSCheck", "JHPayDetail", "JHPay", "XSReceiveDetail", "XSReceive",
              "JHOrderDetail", "JHOrder", "JHReOrderDetail", "JHReOrder", "XSOrderDetail", "XSOrder",
              "XSReOrderDetail", "XSReOrder", "JHExpense", "XSExpense", "SCManuOrderDetail", "SCManuOrder", "CKInitStoreDetail", "QTSaleOrderDetail", "QTSaleOrder", "QTShop",
              "JBGoodsBarCode", "JBGoods", "JBStore", "JBSupplier", "JBClient"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // The seeded accounts stay, so only numbers beginning with T are removed: "T1" goes,
        // "1001" remains. An amount changed on a seeded account therefore carries over to the next
        // test.
        c.exec(QStringLiteral("DELETE FROM JBAccountDetail WHERE AccSubjectNo LIKE 'T%'"));
    }

    static Connection &conn() { return s_db->conn(); }
    static ScratchDatabase &db() { return *s_db; }

    // The parse result is dereferenced directly, so the text must be a valid decimal number.
    static Decimal dec(const char *text) { return *Decimal::parse(text); }
    static Decimal decOf(const QVariant &v) { return Decimal::fromVariant(v); }

    void exec(const QString &sql, const QVariantMap &params = {}) { conn().exec(sql, params); }
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) { return conn().scalar(sql, params); }

    void addStore(const QString &no)
    {
        exec(QStringLiteral("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES (:n, :c, :m)"),
             {{"n", no}, {"c", QStringLiteral("S") + no}, {"m", QStringLiteral("仓库") + no}});
    }
    void addGoods(const QString &no, const char *cost = "0", const QVariantMap &more = {})
    {
        QVariantMap p{{"n", no}, {"c", QStringLiteral("G") + no}, {"m", QStringLiteral("商品") + no},
                      {"p", dec(cost).toVariant()}};
        exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, StopFlag) "
                            "VALUES (:n, :c, :m, :p, 0)"),
             p);
        // A column name cannot be a bound parameter, so each key of more is pasted into its own
        // UPDATE and must be a real column of JBGoods; the value is bound.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            exec(QStringLiteral("UPDATE JBGoods SET %1 = :v WHERE GoodsNo = :n").arg(it.key()),
                 {{"v", it.value()}, {"n", no}});
    }
    // The balances start at 0 rather than null, so a test can compare what posting adds to them
    // directly.
    void addSupplier(const QString &no, int priceLevel = 0)
    {
        exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PriceLevel, NeedPay, "
                            "AdvanceAmount) VALUES (:n, :c, :m, :l, 0, 0)"),
             {{"n", no}, {"c", QStringLiteral("SUP") + no}, {"m", QStringLiteral("供应商") + no}, {"l", priceLevel}});
    }
    void addClient(const QString &no, int priceLevel = 0)
    {
        exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PriceLevel, NeedRecive, "
                            "AdvanceAmount) VALUES (:n, :c, :m, :l, 0, 0)"),
             {{"n", no}, {"c", QStringLiteral("CL") + no}, {"m", QStringLiteral("客户") + no}, {"l", priceLevel}});
    }
    // Give numbers beginning with T; SetUp() leaves other accounts in place. The number serves as
    // the code too.
    void addAccount(const QString &no, const char *amount = "0")
    {
        exec(QStringLiteral("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, Amount) "
                            "VALUES (:n, :c, :m, :a)"),
             {{"n", no}, {"c", no}, {"m", QStringLiteral("帐户") + no}, {"a", dec(amount).toVariant()}});
    }
    // Inserts and never updates, so call it once for a pair of goods and store within a test.
    void setStock(const QString &goods, const QString &store, const char *qty)
    {
        exec(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES (:g, :s, :q)"),
             {{"g", goods}, {"s", store}, {"q", dec(qty).toVariant()}});
    }
    // Stock of the goods in the store; no value (invalid) without a row.
    QVariant stockRow(const QString &goods, const QString &store)
    {
        QSqlQuery q = conn().exec(QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"),
                                  {{"g", goods}, {"s", store}});
        // Passing through Decimal to text gives the same kind of value from both databases. A row
        // holding zero yields a valid value, which keeps it apart from a missing row.
        return q.next() ? QVariant(decOf(q.value(0)).toString()) : QVariant();
    }
    Decimal stock(const QString &goods, const QString &store) { return decOf(stockRow(goods, store)); }
    // Reads the price on the goods row itself, not the rows of CKGoodsCost.
    Decimal cost(const QString &goods)
    {
        return decOf(scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"), {{"g", goods}}));
    }
    // Table and column names are pasted into the SQL and only the key is bound; the key should
    // single out one row.
    Decimal column(const QString &table, const QString &column, const QString &keyColumn, const QString &key)
    {
        return decOf(scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(column, table, keyColumn),
                            {{"k", key}}));
    }

    // Null outside a running suite, and conn() and db() dereference it unchecked. Fixtures derived
    // from this class share the same pointer, which works because suites run one after another.
    inline static std::unique_ptr<ScratchDatabase> s_db;
};

} // namespace tolvex::test
