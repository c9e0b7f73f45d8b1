/*
 * Checks how stored grants turn into answers: which actions a window may offer, whether a user
 * holds a right or may reach a module, and which clients an operator sees. The fixture builds a
 * small database of users, modules, right types and grants, and the tests put their questions to
 * it. Some functions take the user as an argument while others read the operator from the shared
 * session, so login() has to come before the latter. The client tests work on tokens in
 * JBClient.OperatorRight, where each step starts from the value the previous one left.
 */
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "tests/common/TestDb.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// GoogleTest makes a new fixture object for each test, so tokens or grants changed in one test do
// not reach the next. The session is shared state outside the object and has to be reset by hand.
class Rights : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Connection &c = db.conn();
        // The dialect supplies the column type for text compared without regard to case. It fills
        // each %1 below, so UserCode, UserName and ModuleNo get it while UserNo stays a plain
        // VARCHAR.
        const QString ci = c.dialect().caseInsensitiveText(20);
        c.execBatch(QStringLiteral(
            "CREATE TABLE JBUser (UserNo VARCHAR(20) PRIMARY KEY, UserCode %1, UserName %1, SystemFlag INTEGER);"
            "CREATE TABLE XTModule (ModuleId INTEGER PRIMARY KEY, ModuleNo %1, ModuleName VARCHAR(50), IsMain INTEGER);"
            "CREATE TABLE XTSysRight (RightTypeNo INTEGER PRIMARY KEY, AsRightName VARCHAR(20), RightTypeName VARCHAR(20), SysFlag INTEGER);"
            "CREATE TABLE XTOPRight (UserNo VARCHAR(20), RightTypeNo INTEGER, ModuleID INTEGER);"
            "CREATE TABLE JBClient (ClientNo VARCHAR(20) PRIMARY KEY, OperatorRight TEXT);").arg(ci));
        // Operator numbers 1 and 11 are chosen because one is contained in the other: a plain
        // substring search for 1 would also hit 11. Both clients start with a NULL OperatorRight.
        c.execBatch(QStringLiteral(
            "INSERT INTO JBUser VALUES ('001', 'system', '系统管理员', 1), ('1', 'op1', '张三', 0), ('11', 'op11', '李四', 0), ('2', 'op2', '王五', 0);"
            "INSERT INTO XTModule VALUES (1, 'frmBuyOrder', '采购订单', 1), (2, 'CostPriceView', '成本价', 1), (3, 'frmClient', '客户', 1);"
            "INSERT INTO XTSysRight VALUES (1, 'bView', '浏览', 1), (2, 'bAdd', '增加', 0), (3, 'bDelete', '删除', 0), (4, 'bGoods', '清货', NULL);"
            // op1: view + add + delete + bGoods on orders, a right on the cost pseudo-module.
            "INSERT INTO XTOPRight VALUES ('1', 1, 1), ('1', 2, 1), ('1', 3, 1), ('1', 4, 1), ('1', 2, 2);"
            // op11: view only on orders; op2: add without view.
            "INSERT INTO XTOPRight VALUES ('11', 1, 1), ('2', 2, 1);"
            "INSERT INTO JBClient VALUES ('C1', NULL), ('C2', NULL);"));
    }
    // Without this the operator of one test would still be logged in when the next one starts.
    void TearDown() override
    {
        session().strUserNo.clear();
        session().strUserCode.clear();
    }
    // Sets just the two session fields that identify the operator; the database is not asked, so
    // the number and code must agree with a JBUser row.
    void login(const QString &no, const QString &code)
    {
        session().strUserNo = no;
        session().strUserCode = code;
    }
    // Runs the generated condition as real SQL instead of comparing its text. The parentheses keep
    // its parts together inside the WHERE, and the sort makes the result comparable with a fixed
    // list.
    QStringList visibleClients(const QString &userNo, const QString &userCode)
    {
        QStringList out;
        QSqlQuery q = db.conn().exec(QStringLiteral("SELECT ClientNo FROM JBClient WHERE (%1) ORDER BY ClientNo")
                                         .arg(GetClientRightWhere(db.conn(), userNo, userCode, false)));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    test::ScratchDatabase db;
};

} // namespace

TEST_F(Rights, WindowRightsMatrix)
{
    struct Case {
        const char *who; const char *no; const char *code; const char *name; const char *module;
        bool noView; QStringList actions;
    };
    const QStringList all = rightsControlledActions();
    // The action names differ from the right names in places: op1's bDelete grant comes out as
    // bDeleteOrder, and the bGoods grant yields no action. op2 holds bAdd on orders, yet without
    // the view right no action is granted.
    const Case cases[] = {
        {"administrator, registered module", "001", "system", "系统管理员", "frmBuyOrder", false, all},
        {"administrator, unknown module", "001", "system", "系统管理员", "frmNotRegistered", false, all},
        {"operator, unknown module is denied", "1", "op1", "张三", "frmNotRegistered", true, {}},
        {"view only", "11", "op11", "李四", "frmBuyOrder", false, {}},
        {"view and some rights", "1", "op1", "张三", "frmBuyOrder", false, {"bAdd", "bDeleteOrder"}},
        {"no view right", "2", "op2", "王五", "frmBuyOrder", true, {}},
        {"window around the log-in", "2", "op2", "王五", "frmUseAccount", false, all},
    };
    for (const Case &k : cases) {
        const WindowRights w = decideWindowRights(db.conn(), QString::fromUtf8(k.module), QString::fromUtf8(k.no),
                                                  QString::fromUtf8(k.code), QString::fromUtf8(k.name));
        EXPECT_EQ(w.noViewRight, k.noView) << k.who;
        // The granted actions come without a dependable order, so both sides are sorted before
        // they are compared.
        QStringList got = w.grantedActions.values();
        got.sort();
        QStringList want = k.actions;
        want.sort();
        EXPECT_EQ(got, want) << k.who;
    }
    // Rights the window itself interprets are handed over too.
    EXPECT_TRUE(decideWindowRights(db.conn(), QStringLiteral("frmBuyOrder"), QStringLiteral("1"), QStringLiteral("op1"),
                                   QStringLiteral("张三")).grantedRights.contains(QStringLiteral("bGoods")));
}

TEST_F(Rights, SingleQuestions)
{
    Connection &c = db.conn();
    // The stored code is lower-case 'system'; the upper-case spelling has to find the same user.
    EXPECT_TRUE(IsAdminUser(c, QStringLiteral("SYSTEM")));
    EXPECT_FALSE(IsAdminUser(c, QStringLiteral("op1")));
    EXPECT_TRUE(IsAdminUserName(c, QStringLiteral("系统管理员")));
    // The user asked about is tested, not the one logged in.
    login(QStringLiteral("001"), QStringLiteral("system"));
    EXPECT_FALSE(HasRight(c, QStringLiteral("11"), QStringLiteral("frmBuyOrder"), QStringLiteral("bAdd")));
    EXPECT_TRUE(HasRight(c, QStringLiteral("1"), QStringLiteral("frmBuyOrder"), QStringLiteral("bAdd")));
    // Neither the module nor the right has a row in the tables; the administrator is granted it
    // regardless.
    EXPECT_TRUE(HasRight(c, QStringLiteral("001"), QStringLiteral("anything"), QStringLiteral("bRed")));
    // HasModuleRight takes no user, so its answer follows the latest login().
    EXPECT_TRUE(HasModuleRight(c, QStringLiteral("NotAModule")));
    login(QStringLiteral("1"), QStringLiteral("op1"));
    // op1's one grant on this module is right type 2, bAdd, not bView. Holding some right on the
    // module is enough here.
    EXPECT_TRUE(HasModuleRight(c, QStringLiteral("CostPriceView")));
    // frmClient is a registered module, but op1 has no grant on it.
    EXPECT_FALSE(HasModuleRight(c, QStringLiteral("frmClient")));
    login(QStringLiteral("11"), QStringLiteral("op11"));
    EXPECT_FALSE(HasModuleRight(c, QStringLiteral("CostPriceView")));
}

TEST_F(Rights, ClientVisibilityTokens)
{
    Connection &c = db.conn();
    // A NULL OperatorRight leaves a client open to ordinary operators: COALESCE replaces it with
    // the search pattern, which then matches itself.
    EXPECT_EQ(visibleClients("1", "op1"), (QStringList{"C1", "C2"}));
    // With false as the last argument the operator's token is added, with true it is removed.
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("11"), false);
    // Operator 1 does not match a client of operator 11 only.
    EXPECT_EQ(visibleClients("1", "op1"), QStringList{"C2"});
    EXPECT_EQ(visibleClients("11", "op11"), (QStringList{"C1", "C2"}));
    // Adding the same operator twice must leave one token, P11P. The P on both sides is what keeps
    // a search for P1P from matching it.
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("11"), false);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT OperatorRight FROM JBClient WHERE ClientNo='C1'")).toString(),
              QStringLiteral("P11P"));
    login(QStringLiteral("11"), QStringLiteral("op11"));
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("11"), true);
    const QVariant v = c.scalar(QStringLiteral("SELECT OperatorRight FROM JBClient WHERE ClientNo='C1'"));
    // Removing the last token leaves an empty string, not NULL. The difference matters: NULL is
    // visible to operators, while an empty string matches no token and so hides C1 from operator
    // 11 below.
    EXPECT_FALSE(v.isNull());
    EXPECT_TRUE(v.toString().isEmpty());
    EXPECT_EQ(visibleClients("11", "op11"), QStringList{"C2"});
    EXPECT_EQ(visibleClients("001", "system"), (QStringList{"C1", "C2"}));
    // A removal takes the token of the operator named, not the one logged in:
    // an administrator handing over operator 11's client removes 11's token.
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("11"), false);
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("1"), false);
    login(QStringLiteral("001"), QStringLiteral("system"));
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("11"), true);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT OperatorRight FROM JBClient WHERE ClientNo='C1'")).toString(),
              QStringLiteral("P1P"));
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("1"), true);
    // With true the quotes inside the condition are doubled, as needed when it is placed within a
    // quoted SQL string.
    EXPECT_EQ(GetClientRightWhere(c, QStringLiteral("1"), QStringLiteral("op1"), true),
              QStringLiteral(" COALESCE(OperatorRight,''%P1P%'') LIKE ''%P1P%'' ESCAPE ''\\'' "));
}

// Code holding its own session asks about that session's operator, whoever
// the run-time state has logged in.
TEST_F(Rights, OperatorRightsFollowTheSessionTheyWereGiven)
{
    Connection &c = db.conn();
    // The administrator is logged in on purpose: an answer taken from the run-time session instead
    // of viewer would grant everything and fail the checks below.
    login(QStringLiteral("001"), QStringLiteral("system"));
    Session viewer;
    viewer.strUserNo = QStringLiteral("11");
    viewer.strUserCode = QStringLiteral("op11");
    viewer.strUserName = QStringLiteral("李四");
    const OperatorRights rights(c, viewer);
    EXPECT_FALSE(rights.isAdministrator());
    EXPECT_FALSE(rights.hasModuleRight(QStringLiteral("CostPriceView")));
    EXPECT_FALSE(rights.hasRight(QStringLiteral("frmBuyOrder"), QStringLiteral("bAdd")));
    const WindowRights w = rights.windowRights(QStringLiteral("frmBuyOrder"));
    EXPECT_FALSE(w.noViewRight);
    EXPECT_FALSE(w.administrator);
    EXPECT_TRUE(w.grantedActions.isEmpty());
    EXPECT_EQ(rights.clientRightWhere(false), GetClientRightWhere(c, QStringLiteral("11"), QStringLiteral("op11"), false));

    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("11"), false);
    SetClientOperator(c, QStringLiteral("C1"), QStringLiteral("1"), false);
    // No operator is passed, so the token removed is that of viewer, 11. Operator 1's token stays
    // although the administrator is logged in.
    rights.removeFromClient(QStringLiteral("C1"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT OperatorRight FROM JBClient WHERE ClientNo='C1'")).toString(),
              QStringLiteral("P1P"));
}
