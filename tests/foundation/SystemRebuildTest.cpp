/*
 * Checks what rebuilding an account set keeps, resets and takes from a template, for several
 * combinations of the keep options. The account set is opened once for the suite; fill puts known
 * rows into it, SystemRebuild::run works on them, and SQL counts and sums show the result. The
 * template is a backup file of a fresh account set, written once and shared by the tests. A second
 * test makes the rebuild refuse or fail and compares the table counts with those from before. As
 * run changes the shared database for good, fill has to come before every new run that is expected
 * to succeed.
 */
#include "foundation/admin/SystemRebuild.h"
#include "foundation/rights/Rights.h"
#include "platform/core/Decimal.h"
#include "platform/core/Error.h"
#include "platform/db/BackupFile.h"
#include "platform/db/DbError.h"
#include "platform/security/PasswordHash.h"
#include "tests/common/WindowDbFixture.h"

#include <QTemporaryDir>

using namespace tolvex;

namespace {

class SystemRebuildDb : public test::WindowDb
{
public:
    static void SetUpTestSuite() { openAccountSet(QStringLiteral("rebuild")); }

protected:
    // beginTest starts from a fresh session, whose costing method (the
    // weighted average) the stock routines follow; fixing a method here would
    // cut them off the session for every later test in the process.
    void SetUp() override
    {
        beginTest(QStringLiteral("1111"));
        fill();
    }

    // Books with a little of everything: base rows with balances, stock,
    // opening-stock bills, an operator with a right, a log line.
    void fill()
    {
        Connection &c = conn();
        // Clearing first makes fill repeatable: it runs for each test and again for each case, and
        // the fixed keys below would otherwise collide.
        for (const char *t : {"CKInitStoreDetail", "CKInitStore", "CKCurrStore", "CKCostLayer", "CKCostUse", "XTOPRight",
                              "XTUserLog", "JBGoods", "JBStore", "JBClient", "JBSupplier", "KHBIndustry", "JBOrgan"})
            c.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        c.exec("DELETE FROM JBUser WHERE UserNo <> '001'");
        // An earlier case may have set the administrator's password to "neu"; going back to the
        // empty one keeps the password check of the next case meaningful.
        c.exec("UPDATE JBUser SET Password = :p WHERE UserNo = '001'", {{"p", PasswordHash::hash(QString())}});
        c.exec("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '2222', '本店')");
        c.exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '主仓')");
        c.exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, LastBuyPrice) VALUES ('G1', 'g1', '笔', 9, 9)");
        // The current stock, 20 at 9, differs on purpose from the opening bills, which give 8 at
        // 4, so the result shows whether the stock was really derived anew from the bills.
        c.exec("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES ('G1', 'S1', 20, 9, 180)");
        // The opening balance (100) differs from the amount owed now (250). A rebuild that keeps
        // the opening must set the debt back to 100, and one that does not must set it to 0.
        c.exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PreAmount, NeedRecive, SaleAmount, SaleCount) "
               "VALUES ('C1', 'c1', '甲', 100, 250, 50, 3)");
        // The same pattern for the supplier: 70 at the opening, 30 now.
        c.exec("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount, NeedPay, BuyAmount) "
               "VALUES ('P1', 'p1', '乙', 70, 30, 40)");
        // The account holds 500 now and began with 300, so keeping the opening must give 300.
        c.exec("UPDATE JBAccountDetail SET Amount = 500, BeginAmount = 300 WHERE AccSubjectNo = '001'");
        c.exec("INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('I9', '自加行业')");
        // Two audited lines of one goods at one cost sum to one movement; an
        // unaudited bill never posts.
        c.exec("INSERT INTO CKInitStore (OrderNo, StoreNo, CheckFlag) VALUES ('O1', 'S1', 1)");
        c.exec("INSERT INTO CKInitStore (OrderNo, StoreNo, CheckFlag) VALUES ('O2', 'S1', 0)");
        // For O1 the stock is 5 + 3 = 8 and the cost (5 × 4 + 3 × 4) / 8 = 4. The 100 pieces at 1
        // belong to the unaudited O2; had they been posted, both quantity and cost would be
        // visibly off.
        c.exec("INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice) VALUES "
               "('O1', 1, 'G1', 'S1', 5, 4), ('O1', 2, 'G1', 'S1', 3, 4), ('O2', 1, 'G1', 'S1', 100, 1)");
        c.exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES ('002', 'op2', '张三', 0, 0)");
        // This right belongs to the second operator and tells whether rights survive along with
        // the operators.
        c.exec("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('002', 1, 4)");
        c.exec("INSERT INTO XTUserLog (ActionDate, Computer, UserNo, ActionContent) VALUES (CURRENT_TIMESTAMP, 'PC', 'x', '旧')");
    }

    int count(const char *sql) { return conn().scalar(QString::fromUtf8(sql)).toInt(); }
    Decimal amount(const char *sql) { return Decimal::fromVariant(conn().scalar(QString::fromUtf8(sql))); }

    // The empty-books template: a backup of a fresh account set holding one
    // customer-relations row of its own.
    static QString templateFile()
    {
        // Both are static, so the file is built at the first call and the folder lives until the
        // process ends.
        static QTemporaryDir dir;
        static QString file;
        if (file.isEmpty()) {
            // Destroyed at the end of this block; the backup file is all that is needed
            // afterwards.
            test::ScratchDatabase scratch(QStringLiteral("rebuildtpl"));
            database::createAccountSchema(scratch.conn());
            database::seedSystemRows(scratch.conn());
            scratch.conn().exec("INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('I1', '零售业')");
            file = dir.filePath(QStringLiteral("Kalb.dat"));
            BackupFile::write(scratch.conn(), file, QStringLiteral("1"));
        }
        return file;
    }
};

} // namespace

TEST_F(SystemRebuildDb, KeepsWhatTheOptionsSayAndWritesTheDefaultRows)
{
    struct Case
    {
        const char *what;
        bool base, opening, operators;
        // Row counts after the rebuild. Keeping the operators alone still leaves 0 rights; the one
        // right survives only when the base data is kept too. Both opening bills stay when the
        // opening is kept, including the unaudited one, which does not post.
        int goods, clients, users, rights, openingBills, industries;
        // A clientOwed of -1 marks a case without base data: there is no client or supplier left
        // to look at, and the checks turn to the template's lists instead.
        int clientOwed, supplierOwed, accountAmount;   // balances after
        int stock;                                      // CKCurrStore quantity of G1 in S1 (-1: no row)
        bool organRemade;
    };
    // Without base data the industries are the template's: the four shipped
    // with the empty books and the template's own one.
    const Case cases[] = {
        {"nothing kept", false, false, false, 0, 0, 1, 0, 0, 5, -1, -1, 0, -1, true},
        {"base kept", true, false, false, 1, 1, 1, 0, 0, 1, 0, 0, 0, -1, false},
        {"base and opening kept", true, true, false, 1, 1, 1, 0, 2, 1, 100, 70, 300, 8, false},
        {"operators kept", false, false, true, 0, 0, 2, 0, 0, 5, -1, -1, 0, -1, true},
        {"everything kept", true, true, true, 1, 1, 2, 1, 2, 1, 100, 70, 300, 8, false},
    };
    // Taken before the first rebuild: the system's own metadata must keep this number of rows
    // whatever the options say.
    const int systemRows = count("SELECT COUNT(*) FROM XTSqlData");
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // The previous case has changed or emptied the tables, so the starting books are laid out
        // again.
        fill();
        int organCalls = 0;
        SystemRebuild r(conn(), QStringLiteral("system"), QStringLiteral("系统管理员"));
        r.setTemplateFile(templateFile());
        // The hook is called to recreate the organisation row. It must run once, and at a moment
        // when the old row is already gone; when base data is kept the row stays and the hook must
        // not run.
        r.setOrganHook([&](Connection &c) {
            ++organCalls;
            EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM JBOrgan").toInt(), 0);
        });
        RebuildOptions o;
        o.keepBase = k.base;
        o.keepOpening = k.opening;
        o.keepOperators = k.operators;
        o.adminPassword = QStringLiteral("neu");
        r.run(o);

        EXPECT_EQ(organCalls, k.organRemade ? 1 : 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM JBGoods"), k.goods);
        EXPECT_EQ(count("SELECT COUNT(*) FROM JBClient"), k.clients);
        EXPECT_EQ(count("SELECT COUNT(*) FROM JBUser"), k.users);
        EXPECT_EQ(count("SELECT COUNT(*) FROM XTOPRight"), k.rights);
        EXPECT_EQ(count("SELECT COUNT(*) FROM CKInitStore"), k.openingBills);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KHBIndustry"), k.industries);
        EXPECT_EQ(count("SELECT COUNT(*) FROM XTSqlData"), systemRows);
        // Only the rebuild's own line is left in the log.
        EXPECT_EQ(count("SELECT COUNT(*) FROM XTUserLog"), 1);
        // The new administrator password applies only when the operators are not kept. With them
        // kept, the stored password stays the empty one and "neu" must be rejected.
        EXPECT_EQ(CheckUserPassword(conn(), QStringLiteral("system"), QStringLiteral("neu")), !k.operators);
        if (k.clientOwed >= 0) {
            EXPECT_EQ(amount("SELECT NeedRecive FROM JBClient"), Decimal(k.clientOwed));
            EXPECT_EQ(amount("SELECT NeedPay FROM JBSupplier"), Decimal(k.supplierOwed));
            // Turnover and the last purchase price belong to the old business and go to 0 even
            // when the opening is kept, while PreAmount, the opening balance itself, stays at 100
            // in that case.
            EXPECT_EQ(amount("SELECT SaleAmount FROM JBClient"), Decimal(0));
            EXPECT_EQ(amount("SELECT PreAmount FROM JBClient"), Decimal(k.opening ? 100 : 0));
            EXPECT_EQ(amount("SELECT LastBuyPrice FROM JBGoods"), Decimal(0));
            // The cost price is worked out again from the posted opening bills: 4 instead of the
            // old 9, or 0 when there are no bills to post.
            EXPECT_EQ(amount("SELECT CostPrice FROM JBGoods"), Decimal(k.opening ? 4 : 0));
            EXPECT_EQ(count("SELECT COUNT(*) FROM KHBIndustry WHERE IndustryNo = 'I9'"), 1);
        } else {
            // The code lists came back from the template, none of them empty.
            EXPECT_EQ(count("SELECT COUNT(*) FROM KHBIndustry WHERE IndustryNo = 'I1'"), 1);
            for (const char *list : {"SELECT COUNT(*) FROM JBClientLevel", "SELECT COUNT(*) FROM KHBChanceLevel",
                                     "SELECT COUNT(*) FROM KHBClientKind", "SELECT COUNT(*) FROM KHBCreditLevel",
                                     "SELECT COUNT(*) FROM KHBInterviewType", "SELECT COUNT(*) FROM KHBSourece",
                                     "SELECT COUNT(*) FROM KHBStatus", "SELECT COUNT(*) FROM KHContactKind",
                                     "SELECT COUNT(*) FROM KHContactMeans"})
                EXPECT_GT(count(list), 0) << list;
            EXPECT_EQ(count("SELECT COUNT(*) FROM JBAccountDetail"), 3);
            EXPECT_EQ(count("SELECT COUNT(*) FROM JBExpenseType"), 2);
        }
        // Checked in every case, because the account 001 exists after each rebuild, either kept or
        // written as a default row.
        EXPECT_EQ(amount("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '001'"), Decimal(k.accountAmount));
        if (k.stock < 0)
            EXPECT_EQ(count("SELECT COUNT(*) FROM CKCurrStore"), 0);
        else
            EXPECT_EQ(amount("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'"), Decimal(k.stock));
    }
}

// Four attempts must fail: by an ordinary operator, without a new password, with a missing
// template file, and through an error in the middle of the work. The books are compared once,
// after the last one, so damage by any of them would show.
TEST_F(SystemRebuildDb, RefusalsAndAFailureLeaveEverythingAsItWas)
{
    // Row counts of tables from the different groups the rebuild clears, the log included, as a
    // refused rebuild must not leave a line there either.
    const auto snapshot = [&] {
        return QList<int>{count("SELECT COUNT(*) FROM JBGoods"), count("SELECT COUNT(*) FROM CKCurrStore"),
                          count("SELECT COUNT(*) FROM CKInitStoreDetail"), count("SELECT COUNT(*) FROM JBUser"),
                          count("SELECT COUNT(*) FROM XTUserLog"), count("SELECT COUNT(*) FROM KHBIndustry"),
                          count("SELECT COUNT(*) FROM JBOrgan")};
    };
    const QList<int> before = snapshot();
    RebuildOptions o;
    o.adminPassword = QStringLiteral("neu");

    SystemRebuild byOperator(conn(), QStringLiteral("op2"), QStringLiteral("张三"));
    byOperator.setTemplateFile(templateFile());
    try {
        byOperator.run(o);
        // Reached only if run did not throw; ADD_FAILURE records it and lets the test go on to the
        // other attempts.
        ADD_FAILURE() << "an operator rebuilt the books";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Refused);
        EXPECT_EQ(e.message(), QStringLiteral("只有系统管理员才拥有此功能！"));
    }

    SystemRebuild r(conn(), QStringLiteral("system"), QStringLiteral("系统管理员"));
    r.setTemplateFile(templateFile());
    // Its administrator password is left empty, which run must refuse before touching the books.
    RebuildOptions noPassword;
    EXPECT_THROW(r.run(noPassword), Error);

    r.setTemplateFile(QStringLiteral("/nonexistent/Kalb.dat"));
    EXPECT_THROW(r.run(o), Error);

    // A failure after everything was cleared rolls it all back.
    r.setTemplateFile(templateFile());
    // The hook runs after the tables have been emptied, as the test above shows for JBOrgan, which
    // makes it a suitable place to break off the work.
    r.setOrganHook([](Connection &) { throw DbError(QStringLiteral("forced")); });
    try {
        r.run(o);
        ADD_FAILURE() << "the forced failure was not reported";
    } catch (const DbError &e) {
        // The original error must reach the caller unchanged after the rollback, so the user
        // learns the real reason.
        EXPECT_EQ(e.reason(), QStringLiteral("forced"));
    }
    EXPECT_EQ(snapshot(), before);
    // Row counts would not reveal a changed password, so it is checked separately.
    EXPECT_FALSE(CheckUserPassword(conn(), QStringLiteral("system"), QStringLiteral("neu")));
}
