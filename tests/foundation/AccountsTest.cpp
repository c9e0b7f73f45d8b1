/*
 * Runs the account-set catalogue and the operator log-in against scratch databases and compares
 * their answers with fixed texts. The catalogue tests begin with freshly created, empty catalogue
 * tables; the log-in tests begin with seeded books plus three operators who share one password
 * hash. Log-in takes two steps: a check returns a result, and completeLogin then writes that
 * result into the session it is handed. The program-wide session() outlives a single test, so
 * whatever fills it has to be reset afterwards.
 */
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/accounts/AccountCatalogue.h"
#include "foundation/accounts/OperatorLogin.h"
#include "platform/security/PasswordHash.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The DDL is asked for in the dialect of the open connection, so the same tests run on
        // either kind of server. A new fixture object is built per test, which is why account
        // numbers start at 1 each time.
        for (const QString &s : database::catalogueDdl(db.conn().dialect()))
            db.conn().execBatch(s);
    }
    test::ScratchDatabase db{QStringLiteral("cat")};
};

class Login : public ::testing::Test
{
protected:
    // Hashed once for the suite, before the first fixture object exists; SetUp then binds the same
    // string for all three operators.
    static void SetUpTestSuite() { s_hash = PasswordHash::hash(QStringLiteral("abc"), 1000); }
    void SetUp() override
    {
        Connection &c = db.conn();
        // One operator for each state the checks tell apart: op1 is active, op2 is stopped, boss
        // is an administrator.
        c.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, StopFlag, SystemFlag) "
                              "VALUES ('1111000002', 'op1', '张三', :h, 0, 0), ('1111000003', 'op2', '李四', :h, 1, 0), "
                              "('1111000004', 'boss', '老板', :h, 0, 1)"),
               {{QStringLiteral("h"), s_hash}});
    }
    void TearDown() override { session().reset(); }
    static inline QString s_hash;
    test::ScratchDatabase db{QStringLiteral("t"), test::Books::Seeded};
};

} // namespace

TEST_F(Catalogue, CheckAccountRules)
{
    AccountCatalogue cat(db.conn());
    // This row gives the two duplicate cases below something to clash with. SHOP1 against the
    // stored Shop1 shows that database names are compared without regard to case.
    ASSERT_TRUE(cat.insetToAccount(QStringLiteral("一号店"), QStringLiteral("Shop1"), QStringLiteral("/data/")));
    struct Case { const char *name; const char *db; const char *message; const char *focus; };
    // The Demo rule looks at the first four characters and minds case: Demo2024 is refused, while
    // demo2024 and MyDemo pass. A leading digit is refused in the database name (1Books) but
    // allowed in the account-set name (2024帐套).
    const Case cases[] = {
        {"", "Books", "帐套名能为空", "suiedtAccountName"},
        {"新帐套", "", "数据名能为空", "suiedtDBName"},
        {"新帐套", "Demo2024", "数据库名前四位不能为Demo", "suiedtDBName"},
        {"新帐套", "demo2024", "", ""},
        {"新帐套", "MyDemo", "", ""},
        {"新帐套", "1Books", "数据库名的第一个字符不能为数字!  ", "suiedtDBName"},
        {"2024帐套", "Books", "", ""},
        {"新帐套", "Bad-Name", "数据库名只能由字母、数字和下划线组成，并以字母开头！", "suiedtDBName"},
        {"一号店", "Books", "已存在相同的帐套名", "suiedtAccountName"},
        {"新帐套", "SHOP1", "已存在相同的数据名", "suiedtDBName"},
    };
    for (const Case &k : cases) {
        const AccountCheck r = cat.CheckAccount(QString::fromUtf8(k.name), QString::fromUtf8(k.db));
        // An empty expected message stands for acceptance, so the table needs no separate ok
        // column.
        EXPECT_EQ(r.ok, *k.message == 0) << k.name << "/" << k.db;
        EXPECT_EQ(r.message, QString::fromUtf8(k.message)) << k.name << "/" << k.db;
        EXPECT_EQ(r.focus, QString::fromUtf8(k.focus)) << k.name << "/" << k.db;
    }
}

TEST_F(Catalogue, FirstRowIsTheTillsAndTheFlagStaysUnique)
{
    AccountCatalogue cat(db.conn());
    // A refused insert uses up no number: the next row still gets AccountNo 1.
    EXPECT_FALSE(cat.insetToAccount(QString(), QStringLiteral("X"), QString()));
    ASSERT_TRUE(cat.insetToAccount(QStringLiteral("甲"), QStringLiteral("BookA"), QStringLiteral("/d/")));
    ASSERT_TRUE(cat.insetToAccount(QStringLiteral("乙"), QStringLiteral("BookB"), QStringLiteral("/d/")));
    const QList<AccountRow> rows = cat.listAccounts();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].AccountNo, 1);
    EXPECT_EQ(rows[0].PosFlag, 1);
    EXPECT_EQ(rows[1].AccountNo, 2);
    EXPECT_EQ(rows[1].PosFlag, 0);
    // Asks about rows other than the given one. Row 1 holds the flag, so the answer is true for 2
    // and false for 1.
    EXPECT_TRUE(cat.otherPosAccountExists(2));
    EXPECT_FALSE(cat.otherPosAccountExists(1));
    // The rule is refused by the options save and by the database itself.
    EXPECT_THROW(cat.saveOptions(2, {{QStringLiteral("PosFlag"), 1}}), DbError);
    EXPECT_THROW(db.conn().exec(QStringLiteral("UPDATE AccountInfo SET PosFlag = 1 WHERE AccountNo = 2")), DbError);
    // The order matters: row 1 has to give up the flag first, or the save for row 2 would throw as
    // it did above.
    cat.saveOptions(1, {{QStringLiteral("PosFlag"), 0}});
    cat.saveOptions(2, {{QStringLiteral("PosFlag"), 1}, {QStringLiteral("GetBillType"), 0}});
    // Saved as GetBillType, the value is read back under its lower-case name.
    EXPECT_EQ(cat.accountByNo(2).values.value(QStringLiteral("getbilltype")).toInt(), 0);
    // Hidden rows leave the list until all are shown again; a hosted service sees its row only.
    cat.setHidden(1);
    EXPECT_EQ(cat.listAccounts().size(), 1);
    cat.showAll();
    EXPECT_EQ(cat.listAccounts().size(), 2);
    EXPECT_EQ(cat.listAccounts(QStringLiteral("BookB")).size(), 1);
    cat.DeleteMSDBRecord(1);
    EXPECT_EQ(cat.listAccounts().size(), 1);
}

TEST_F(Catalogue, OptionsReachTheSession)
{
    AccountCatalogue cat(db.conn());
    ASSERT_TRUE(cat.insetToAccount(QStringLiteral("甲"), QStringLiteral("BookA"), QStringLiteral("/d/")));
    cat.saveOptions(1, {{QStringLiteral("USeOA"), 1}, {QStringLiteral("OrderNoLength"), 6}});
    GetAccountSet(cat.accountByNo(1));
    EXPECT_EQ(session().intCurAccountNo, 1);
    EXPECT_EQ(session().strCurDBName, QStringLiteral("BookA"));
    EXPECT_TRUE(session().blnUseOA);
    EXPECT_EQ(session().intOrderNoLength, 6);
    // After the options are saved, the use of messages keeps its log-in value.
    cat.saveOptions(1, {{QStringLiteral("USeOA"), 0}, {QStringLiteral("OrderNoLength"), 5}});
    // The second load takes over the new length, 6 becoming 5, while blnUseOA stays true although
    // 0 was just saved.
    LoadAccountOptions(cat.accountByNo(1));
    EXPECT_TRUE(session().blnUseOA);
    EXPECT_EQ(session().intOrderNoLength, 5);
    // This fixture has no TearDown, so the shared session is cleared by hand.
    session().reset();
}

TEST_F(Login, Outcomes)
{
    struct Case { const char *name; const char *password; bool ok; const char *message; };
    // 系统管理员 comes from the seeded books, not from SetUp. The password is tested before the stop
    // flag: 李四 with a wrong password hears about the password, and only the right one reveals that
    // the account is stopped.
    const Case cases[] = {
        {"系统管理员", "", true, ""},
        {"张三", "abc", true, ""},
        {"张三", "ABC", false, "密码错误！"},
        {"张三", "abc' OR '1'='1", false, "密码错误！"},
        {"李四", "abc", false, "该用户帐号已停止！请与系统管理员联系"},
        {"李四", "bad", false, "密码错误！"},
        {"无此人", "abc", false, "用户名错误！"},
    };
    for (const Case &k : cases) {
        const LoginResult r = CheckOPerator(db.conn(), QString::fromUtf8(k.name), QString::fromUtf8(k.password));
        EXPECT_EQ(r.ok, k.ok) << k.name;
        EXPECT_EQ(r.message, QString::fromUtf8(k.message)) << k.name;
    }
    // The administrator check adds one more condition: 张三 has the right password but no SystemFlag
    // and is refused.
    const Case admin[] = {
        {"老板", "abc", true, ""},
        {"老板", "x", false, "密码错误！"},
        {"张三", "abc", false, "只有系统管理员才可以进行该操作！"},
    };
    for (const Case &k : admin) {
        const LoginResult r = CheckAdminOperator(db.conn(), QString::fromUtf8(k.name), QString::fromUtf8(k.password));
        EXPECT_EQ(r.ok, k.ok) << k.name;
        EXPECT_EQ(r.message, QString::fromUtf8(k.message)) << k.name;
    }
    // The seeded administrator and boss.
    EXPECT_EQ(administratorNames(db.conn()).size(), 2);
    // The change-password check of the old password.
    EXPECT_TRUE(CheckUserPassword(db.conn(), QStringLiteral("OP1"), QStringLiteral("abc")));
    EXPECT_FALSE(CheckUserPassword(db.conn(), QStringLiteral("op1"), QStringLiteral("ABC")));
    EXPECT_FALSE(CheckUserPassword(db.conn(), QStringLiteral("nobody"), QStringLiteral("abc")));
    EXPECT_TRUE(CheckUserPassword(db.conn(), QStringLiteral("system"), QString()));
    EXPECT_EQ(IniOperator(db.conn()).size(), 4);
}

TEST_F(Login, CompletingWritesTheLogOnlyWithAnOrganisation)
{
    Connection &c = db.conn();
    const LoginResult r = CheckOPerator(c, QStringLiteral("张三"), QStringLiteral("abc"));
    ASSERT_TRUE(r.ok);
    Session target;
    target.strUserCode = QStringLiteral("before");
    completeLogin(c, r, target);
    EXPECT_EQ(target.strUserCode, QStringLiteral("op1"));
    EXPECT_TRUE(target.strClientRight.contains(QStringLiteral("P1111000002P")));
    // Only the given state changes, not the program's.
    EXPECT_TRUE(session().strUserCode.isEmpty());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM XTUserLog")).toInt(), 0);
    // The department number decides whether a log line is written: the first call, without one,
    // left the table empty.
    target.strOrgDptNo = QStringLiteral("1111");
    completeLogin(c, r, target);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ActionContent FROM XTUserLog WHERE UserNo = '张三'")).toString(),
              QStringLiteral("登陆系统"));

    // A log that cannot be written fails the log-in and leaves the state as it was.
    c.exec(QStringLiteral("DROP TABLE XTUserLog"));
    Session untouched;
    // Needed for the failure below, since without a department number completeLogin would not try
    // to write the log.
    untouched.strOrgDptNo = QStringLiteral("1111");
    untouched.strUserCode = QStringLiteral("before");
    EXPECT_THROW(completeLogin(c, r, untouched), DbError);
    EXPECT_EQ(untouched.strUserCode, QStringLiteral("before"));
    EXPECT_TRUE(untouched.strClientRight.isEmpty());
}
