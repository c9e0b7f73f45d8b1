/*
 * Tests the administration behind the operator log, the rights editor, operator maintenance and
 * the named SQL editor, working on the classes directly without windows. AdminBooks supplies a
 * fresh account set with three users, and the derived fixtures add log lines or named statements
 * after running its SetUp. The classes under test are built with a connection and the acting user,
 * or take that user in the call, because many rules depend on who acts. Refusals arrive as thrown
 * errors, which errorOf turns into text; changeOwnPassword returns its text instead. After a
 * refusal the tests read the tables again to show that nothing changed.
 */
#include "database/Schema.h"
#include "database/Seed.h"
#include "foundation/admin/NamedSqlEditor.h"
#include "foundation/admin/OperatorAdmin.h"
#include "foundation/admin/SystemLog.h"
#include "foundation/rights/Rights.h"
#include "platform/core/Error.h"
#include "platform/security/PasswordHash.h"
#include "tests/common/TestDb.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// An account set with an administrator ("system") and two operators.
class AdminBooks : public ::testing::Test
{
protected:
    // The tables must exist before the users go in. 001 is the only administrator, and 003 has an
    // empty password, which is stored as a hash like the others.
    void SetUp() override
    {
        database::createAccountSchema(c());
        addUser("001", "system", "系统管理员", "admin-pw", 1);
        addUser("002", "op", "张三", "op-pw", 0);
        addUser("003", "op2", "李四", "", 0);
    }
    Connection &c() { return db.conn(); }
    void addUser(const char *no, const char *code, const char *name, const char *pw, int system)
    {
        c().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag, StopFlag) "
                                "VALUES (:n, :c, :m, :p, :s, 0)"),
                 {{"n", QString::fromUtf8(no)}, {"c", QString::fromUtf8(code)}, {"m", QString::fromUtf8(name)},
                  {"p", PasswordHash::hash(QString::fromUtf8(pw), 1000)}, {"s", system}});
    }
    // Reads one value as a number, so it serves for flags such as StopFlag as well as for counts.
    int count(const QString &sql, const QVariantMap &p = {}) { return c().scalar(sql, p).toInt(); }
    // The pattern is a LIKE pattern: with a trailing % it matches a beginning, without one it asks
    // for the whole text.
    int logLines(const QString &pattern)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM XTUserLog WHERE ActionContent LIKE :p"), {{"p", pattern}});
    }
    // A call that throws nothing gives a text no rule uses, so a missing refusal shows up as a
    // mismatch. Exceptions that are not an Error pass through and fail the test.
    template <typename F>
    QString errorOf(F &&f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }

    test::ScratchDatabase db{QStringLiteral("adm")};
};

// ---------------------------------------------------------------------------
// Operator log

class SystemLogTest : public AdminBooks
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it creates the tables that the seed file and the log
        // lines go into.
        AdminBooks::SetUp();
        // The list's named statement as a new account set ships it.
        database::loadSeedFile(c(), QStringLiteral(":/database/seed/XTSqlData.admin.tsv"));
        const QDate d(2026, 3, 10);
        // Times sit on the edges of 10 March: the last second of the day before, the first and
        // last second of the day itself, and the first second of the day after. Computer names
        // differ in case, and one text contains a percent sign, for the search cases.
        const struct { QDate day; const char *time; const char *computer; const char *user; const char *text; } rows[] = {
            {d.addDays(-1), "23:59:59", "PC-A", "张三", "进入 采购订单 模块"},
            {d, "00:00:00", "PC-A", "张三", "删除客户资料C1"},
            {d, "23:59:59", "PC-B", "李四", "100% 完成"},
            {d, "12:00:00", "pc-b", "系统管理员", "登陆系统"},
            {d.addDays(1), "00:00:00", "PC-B", "李四", "登陆系统"},
        };
        for (const auto &r : rows)
            c().exec(QStringLiteral("INSERT INTO XTUserLog (ActionDate, Computer, UserNo, ActionContent) "
                                    "VALUES (:d, :c, :u, :a)"),
                     {{"d", QDateTime(r.day, QTime::fromString(QString::fromLatin1(r.time)))},
                      {"c", QString::fromUtf8(r.computer)}, {"u", QString::fromUtf8(r.user)},
                      {"a", QString::fromUtf8(r.text)}});
    }
    // Returns only the description column. The rows are sorted here and the expected lists are
    // written in that order, so the tests do not depend on the order of the statement's result.
    QStringList listed(const SystemLogQuery &q)
    {
        QSqlQuery rows = SystemLog(c()).list(q);
        QStringList out;
        while (rows.next())
            out << rows.value(3).toString();
        out.sort();
        return out;
    }
    // The leading true switches the conditions on. A default-built query has it off and lists
    // everything, whatever its dates are.
    static SystemLogQuery query(QDate b, QDate e, const char *computer = "", const char *text = "", const char *user = "")
    {
        return {true, b, e, QString::fromUtf8(computer), QString::fromUtf8(text), QString::fromUtf8(user)};
    }
};

TEST_F(SystemLogTest, QueriesWholeDaysAndContainedTexts)
{
    const QDate d(2026, 3, 10);
    // A one-day query finds three rows, leaving out 23:59:59 of the day before and 00:00:00 of the
    // day after. If the underscore acted as a wildcard it would match any text and give those
    // three rows again; taken literally it gives none. With all three conditions set, the log-in
    // of 系统管理员 at pc-b drops out because of the operator.
    const struct { const char *what; SystemLogQuery q; QStringList expected; } cases[] = {
        {"no query lists everything", {}, {"100% 完成", "删除客户资料C1", "登陆系统", "登陆系统", "进入 采购订单 模块"}},
        {"one day, from midnight to its last second", query(d, d), {"100% 完成", "删除客户资料C1", "登陆系统"}},
        {"three days", query(d.addDays(-1), d.addDays(1)),
         {"100% 完成", "删除客户资料C1", "登陆系统", "登陆系统", "进入 采购订单 模块"}},
        {"end before begin", query(d, d.addDays(-1)), {}},
        {"computer contains, any case", query(d, d, "c-b"), {"100% 完成", "登陆系统"}},
        {"description with a wildcard taken literally", query(d, d, "", "0%"), {"100% 完成"}},
        {"underscore is no wildcard", query(d, d, "", "_"), {}},
        {"operator", query(d.addDays(-1), d, "", "", "张三"), {"删除客户资料C1", "进入 采购订单 模块"}},
        {"all three conditions", query(d, d.addDays(1), "PC-B", "登陆", "李四"), {"登陆系统"}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(listed(k.q), k.expected) << k.what;
}

TEST_F(SystemLogTest, AnAccountSetWithoutTheStatementSaysSo)
{
    // The list takes its SQL from XTSqlData under this key, so removing the row leaves it with
    // nothing to run.
    c().exec(QStringLiteral("DELETE FROM XTSqlData WHERE DataNo = 'SQLSystemLog'"));
    EXPECT_EQ(errorOf([&] { SystemLog(c()).list({}); }), QStringLiteral("该模块没有SQL语句！"));
}

TEST_F(SystemLogTest, InvalidDatesGiveTheHintAndListNothing)
{
    const SystemLogQuery noBegin = query(QDate(), QDate(2026, 3, 10));
    EXPECT_EQ(SystemLog::validate(noBegin), QStringLiteral("请选择开始日期和结束日期"));
    // 30 February is no date, so QDate holds it as invalid and it is treated like a date never
    // chosen.
    EXPECT_EQ(SystemLog::validate(query(QDate(2026, 3, 10), QDate(2026, 2, 30))), SystemLog::validate(noBegin));
    // Dates are checked only while a query is active; the default one has invalid dates and still
    // passes.
    EXPECT_TRUE(SystemLog::validate({}).isEmpty());
    EXPECT_EQ(errorOf([&] { SystemLog(c()).list(noBegin); }), QStringLiteral("请选择开始日期和结束日期"));
    EXPECT_EQ(errorOf([&] { SystemLog(c()).clear(noBegin, "system", "系统管理员"); }),
              QStringLiteral("请选择开始日期和结束日期"));
    // The refused clear must stop before its delete, so all five rows are still there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTUserLog"), 5);
}

TEST_F(SystemLogTest, ClearingDeletesTheListedRowsAndLogsWhoDidIt)
{
    const QDate d(2026, 3, 10);
    // An operator may not clear the log; nothing changes.
    EXPECT_EQ(errorOf([&] { SystemLog(c()).clear({}, "op", "张三"); }), QStringLiteral("对不起，只有系统管理员有该权限！"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTUserLog"), 5);

    // After a query only the matching rows go.
    EXPECT_EQ(SystemLog(c()).clear(query(d, d, "PC-A"), "system", "系统管理员"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTUserLog WHERE ActionContent = :a", {{"a", "删除客户资料C1"}}), 0);
    EXPECT_EQ(logLines("清除日志%"), 1);
    // Five rows, less the one deleted, plus the line that records the clearing, make five again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTUserLog"), 5);

    // Without a query every row goes; the new clearing line stays.
    EXPECT_EQ(SystemLog(c()).clear({}, "system", "系统管理员"), 5);
    QSqlQuery left = c().exec(QStringLiteral("SELECT UserNo, ActionContent FROM XTUserLog"));
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toString(), QStringLiteral("系统管理员"));
    EXPECT_EQ(left.value(1).toString(), QStringLiteral("清除日志 5"));
    EXPECT_FALSE(left.next());
}

// ---------------------------------------------------------------------------
// Rights

class RightsEditorTest : public AdminBooks
{
protected:
    // The first entry is the view right, marked by its third value; the other rights depend on it.
    // The last value is the tick, off for all of them.
    static QList<RightChoice> choices()
    {
        return {{1, "浏览", true, false}, {2, "增加", false, false}, {3, "删除", false, false}, {4, "修改", false, false}};
    }
    // Writes the ticks as one letter per right in list order, so that a whole state can be
    // compared at a glance; from() does the reverse.
    static QString granted(const QList<RightChoice> &rights)
    {
        QString s;
        for (const RightChoice &r : rights)
            s += r.granted ? QLatin1Char('Y') : QLatin1Char('N');
        return s;
    }
    // Reads one mark for each choice, so the text must have at least four characters.
    static QList<RightChoice> from(const char *marks)
    {
        QList<RightChoice> r = choices();
        for (int i = 0; i < r.size(); ++i)
            r[i].granted = marks[i] == 'Y';
        return r;
    }
    // Gives the stored rights as module:right, sorted by both, which makes any leftover or missing
    // row visible.
    QStringList rightsOf(const QString &userNo)
    {
        QSqlQuery q = c().exec(QStringLiteral("SELECT ModuleID, RightTypeNo FROM XTOPRight WHERE UserNo = :u "
                                              "ORDER BY ModuleID, RightTypeNo"),
                               {{"u", userNo}});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return out;
    }
};

TEST_F(RightsEditorTest, GrantRules)
{
    // The click is a position counted from zero, not a right number: a click on 2 concerns the
    // third entry, 删除.
    const struct { const char *before; int click; const char *after; } cases[] = {
        {"NNNN", 0, "YNNN"},   // the view right alone
        {"NNNN", 2, "YNYN"},   // another right pulls the view right in
        {"YNNN", 3, "YNNY"},
        {"YYYY", 2, "YYNY"},   // taking a right away keeps the others
        {"YYNY", 0, "NNNN"},   // taking the view right away clears all
        {"YNNN", 0, "NNNN"},
        {"NNNN", 7, "NNNN"},   // outside the list: nothing
    };
    for (const auto &k : cases) {
        QList<RightChoice> r = from(k.before);
        toggleRight(r, k.click);
        EXPECT_EQ(granted(r), QString::fromLatin1(k.after)) << k.before << " click " << k.click;
    }
}

TEST_F(RightsEditorTest, SaveReplacesExactlyTheTickedModulesInOneTransaction)
{
    // Operator 002 starts with rights in modules 10 and 30, and 003 with one in module 10. Module
    // 30 and operator 003 are there to show that a save leaves them alone.
    c().execBatch(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES "
                                 "('002', 1, 10), ('002', 3, 10), ('002', 4, 10), ('002', 1, 30), ('002', 3, 30), "
                                 "('003', 1, 10)"));
    OperatorAdmin admin(c(), "system", "系统管理员");
    // YYNY stands for rights 1, 2 and 4. Module 10 loses right 3 and gains 2, module 20 gets all
    // three, and module 30 is not ticked and keeps 1 and 3. Both modules together make one log
    // line.
    admin.saveModuleRights("002", {10, 20}, from("YYNY"));
    EXPECT_EQ(rightsOf("002"), QStringList({"10:1", "10:2", "10:4", "20:1", "20:2", "20:4", "30:1", "30:3"}));
    EXPECT_EQ(rightsOf("003"), QStringList({"10:1"}));
    EXPECT_EQ(logLines("权限设置%"), 1);

    // The shown rights are read back per module, all for an administrator.
    QList<RightChoice> shown = choices();
    markGrantedRights(c(), "002", 30, shown);
    EXPECT_EQ(granted(shown), QStringLiteral("YNYN"));
    // The administrator has no rows in XTOPRight and is still shown with every right, so the ticks
    // cannot come from the table for such a user.
    markGrantedRights(c(), "001", 30, shown);
    EXPECT_EQ(granted(shown), QStringLiteral("YYYY"));

    // A failing insert (the same right twice) leaves every module as it was.
    QList<RightChoice> twice = from("YYNN");
    // Right 2 now occurs twice within a module, which the table refuses. The old rights must be
    // back afterwards, so deleting and inserting have to share one transaction.
    twice.append({2, "增加", false, true});
    const QString failed = errorOf([&] { admin.saveModuleRights("002", {20, 30}, twice); });
    EXPECT_EQ(failed, QStringLiteral("保存数据失败！ "));
    EXPECT_EQ(rightsOf("002"), QStringList({"10:1", "10:2", "10:4", "20:1", "20:2", "20:4", "30:1", "30:3"}));

    // Refusals: an operator granting, an administrator's own rows.
    EXPECT_EQ(errorOf([&] { OperatorAdmin(c(), "op", "张三").saveModuleRights("003", {10}, from("YYYY")); }),
              QStringLiteral("对不起，只有系统管理员有该权限！"));
    // The acting user is allowed to grant here; it is the target that is refused, and no rows are
    // stored for it.
    EXPECT_EQ(errorOf([&] { admin.saveModuleRights("001", {10}, from("YNNN")); }),
              QStringLiteral("系统管理员拥有全部权限，不需要授权"));
    EXPECT_EQ(rightsOf("003"), QStringList({"10:1"}));
    EXPECT_TRUE(rightsOf("001").isEmpty());
}

// ---------------------------------------------------------------------------
// Operators

TEST_F(AdminBooks, DeletingAnOperatorTakesItsRightsAndSparesAdministrators)
{
    c().execBatch(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES ('002', 1, 10), ('003', 1, 10)"));
    OperatorAdmin admin(c(), "system", "系统管理员");
    EXPECT_EQ(errorOf([&] { admin.deleteOperator("001", "操作员资料"); }), QStringLiteral("系统默认，不能删除"));
    // An empty key must neither throw nor delete: the counts below allow for only one removed
    // operator.
    admin.deleteOperator("", "操作员资料");   // no key: nothing
    admin.deleteOperator("002", "操作员资料");
    EXPECT_EQ(count("SELECT COUNT(*) FROM JBUser"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTOPRight"), 1);
    // The log text joins the title passed by the caller and the operator's number.
    EXPECT_EQ(logLines("删除操作员资料002"), 1);
}

TEST_F(AdminBooks, SavingAnOperatorChecksFieldsRightsAndPasswords)
{
    using R = OperatorAdmin::Record;
    OperatorAdmin admin(c(), "system", "系统管理员");
    OperatorAdmin op(c(), "op", "张三");
    // The second column chooses who saves. In a record the first value is the operator's key,
    // empty for a new one, followed by code, name, password and confirmation. A blank code counts
    // as empty, and OP collides with the existing op because codes are compared in any case.
    const struct { const char *what; OperatorAdmin *as; R record; const char *error; } cases[] = {
        {"empty code", &admin, {"", " ", "王五", "a", "a"}, "操作员编号不能为空"},
        {"empty name", &admin, {"", "op3", "", "a", "a"}, "操作员称不能为空"},
        {"confirmation differs", &admin, {"", "op3", "王五", "a", "b"}, "密码不一致"},
        {"confirmation must repeat an unchanged password", &admin, {"002", "op", "张三", "op-pw", ""}, "密码不一致"},
        {"duplicate code", &admin, {"", "OP", "王五", "", ""}, "保存失败，已存在相同编号"},
        {"operator edits an administrator row", &op, {"001", "system", "系统管理员", "x", "x", false}, "对不起，只有系统管理员有该权限！"},
        {"operator sets another operator's password", &op, {"003", "op2", "李四", "x", "x"}, "对不起，只有系统管理员有该权限！"},
        {"operator adds an operator with a password", &op, {"", "op9", "王九", "x", "x"}, "对不起，只有系统管理员有该权限！"},
        {"administrator's password empty", &admin, {"001", "system", "系统管理员", "", ""}, "系统管理员的密码不能为空"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(errorOf([&] { k.as->saveOperator(k.record); }), QString::fromUtf8(k.error)) << k.what;
    // None of the refused saves may have left a trace: there are still three users, and both
    // passwords checked here still work.
    EXPECT_EQ(count("SELECT COUNT(*) FROM JBUser"), 3);
    EXPECT_TRUE(CheckUserPassword(c(), "system", "admin-pw"));
    EXPECT_TRUE(CheckUserPassword(c(), "op2", ""));

    // A new operator: a key of its own, the password stored as a hash.
    const QString no = admin.saveOperator({"", "op3", "王五", "pw3", "pw3"});
    EXPECT_FALSE(no.isEmpty());
    EXPECT_TRUE(CheckUserPassword(c(), "op3", "pw3"));
    EXPECT_NE(c().scalar("SELECT Password FROM JBUser WHERE UserNo = :u", {{"u", no}}).toString(), "pw3");
    // Renaming and stopping without touching the password keeps it.
    admin.saveOperator({no, "op3", "王五五", "", "", false, true});
    EXPECT_TRUE(CheckUserPassword(c(), "op3", "pw3"));
    EXPECT_EQ(count("SELECT StopFlag FROM JBUser WHERE UserNo = :u", {{"u", no}}), 1);
    // An operator changes its own row and password.
    op.saveOperator({"002", "op", "张三丰", "new", "new"});
    EXPECT_TRUE(CheckUserPassword(c(), "op", "new"));
    // One line for the renaming and one for the operator's own change; adding the operator does
    // not produce this text.
    EXPECT_EQ(logLines("修改完毕%"), 2);
}

TEST_F(AdminBooks, ChangingTheOwnPassword)
{
    // The cases run in order on the same database. The first three fail and leave the passwords
    // alone, so the last two can still give op-pw and admin-pw as the old ones.
    const struct { const char *code; const char *old; const char *fresh; const char *confirm; const char *error; } cases[] = {
        {"op", "wrong", "n", "n", "旧密码输入有误！"},
        {"op", "op-pw", "n", "m", "确认密码和新密码不一致！"},
        {"system", "admin-pw", "", "", "系统管理员的密码不能为空！"},
        {"op", "op-pw", "", "", ""},   // an operator may have an empty password
        {"system", "admin-pw", "fresh", "fresh", ""},
    };
    for (const auto &k : cases) {
        OperatorAdmin self(c(), QString::fromUtf8(k.code), QStringLiteral("x"));
        // Here the refusal is the return value, and an empty text means the password was changed.
        EXPECT_EQ(self.changeOwnPassword(QString::fromUtf8(k.old), QString::fromUtf8(k.fresh), QString::fromUtf8(k.confirm)),
                  QString::fromUtf8(k.error)) << k.code << " " << k.error;
    }
    EXPECT_TRUE(CheckUserPassword(c(), "op", ""));
    EXPECT_TRUE(CheckUserPassword(c(), "system", "fresh"));
    // Another operator's password is not affected by the changes.
    EXPECT_TRUE(CheckUserPassword(c(), "op2", ""));
}

// ---------------------------------------------------------------------------
// Named SQL

class NamedSqlTest : public AdminBooks
{
protected:
    void SetUp() override
    {
        AdminBooks::SetUp();
        // In SQLB the operator's column values differ from the designer's, for example 我的编号, 20
        // and hidden against 编号, 80 and visible, so a reset can be seen. SQLA has no columns at
        // first, and the underscore in 客户_资料 serves the search test.
        c().execBatch(QStringLiteral(
            "INSERT INTO XTSqlData (DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES "
            "('SQLA', '采购订单', '单据', 1, 'SELECT 1'), ('SQLB', '客户_资料', '基本资料', 0, 'SELECT 2'), "
            "('SQLC', '商品资料', '基本资料', 0, 'SELECT 3');"
            "INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, VisibleFlag, "
            "FixFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) VALUES "
            "('SQLB', 1, 'ClientCode', '编号', 80, 0, 1, 0, 1, '我的编号', 20, 0), "
            "('SQLB', 2, 'ClientName', '名称', 120, 0, 1, 0, 0, '名', 10, 0), "
            "('SQLB', 3, 'Memo', '备注', 60, 0, 0, 0, 0, '备注', 60, 1)"));
    }
    // The order of keys is kept as returned, so the tests also check that order.
    QStringList keyNames(const QString &type, const QString &search = {})
    {
        QStringList out;
        for (const NamedSqlEditor::Key &k : NamedSqlEditor(c(), "system", "系统管理员").keys(type, search))
            out << k.dataNo;
        return out;
    }
};

TEST_F(NamedSqlTest, OnlyAdministratorsOpenTheEditor)
{
    EXPECT_EQ(errorOf([&] { NamedSqlEditor(c(), "op", "张三").open(); }), QStringLiteral("对不起，只有系统管理员有该权限！"));
    // A refusal here would throw and fail the test, so the call needs no assertion.
    NamedSqlEditor(c(), "system", "系统管理员").open();
    // remove checks the acting user itself and does not rely on open having been called first.
    EXPECT_EQ(errorOf([&] { NamedSqlEditor(c(), "op", "张三").remove("SQLA"); }),
              QStringLiteral("对不起，只有系统管理员有该权限！"));
    EXPECT_EQ(keyNames("单据"), QStringList({"SQLA"}));
}

TEST_F(NamedSqlTest, KeysByTypeAndSearch)
{
    // The search looks at key and name within the chosen type: sqlc finds a key in any case, and
    // 资料 finds nothing under 单据 because those names belong to the other type. The underscore finds
    // only SQLB; as a wildcard it would have found SQLC as well.
    EXPECT_EQ(keyNames("基本资料"), QStringList({"SQLB", "SQLC"}));
    EXPECT_EQ(keyNames("单据"), QStringList({"SQLA"}));
    EXPECT_EQ(keyNames("基本资料", "sqlc"), QStringList({"SQLC"}));
    EXPECT_EQ(keyNames("基本资料", "资料"), QStringList({"SQLB", "SQLC"}));
    EXPECT_EQ(keyNames("基本资料", "_"), QStringList({"SQLB"}));
    EXPECT_EQ(keyNames("单据", "资料"), QStringList());
}

TEST_F(NamedSqlTest, SavingResetsEveryColumnsOperatorSideAndIsAllOrNothing)
{
    NamedSqlEditor ed(c(), "system", "系统管理员");
    QList<NamedSqlEditor::Field> fields = ed.fields("SQLB");
    ASSERT_EQ(fields.size(), 3);
    fields[1].sqCFieldName = QStringLiteral("客户名称");
    // Columns missing from the list handed to save are deleted from the table, so Memo disappears.
    fields.removeAt(2);   // the deleted row
    NamedSqlEditor::Key key = ed.keys("基本资料").first();
    key.dataSql = QStringLiteral("SELECT ClientCode, ClientName FROM JBClient");
    // The first argument is the key as stored, the second the key as it should become; they are
    // equal here because nothing is renamed.
    ed.save("SQLB", key, fields);

    QSqlQuery q = c().exec(QStringLiteral("SELECT SerialNo, SqCFieldName, CClientName, ClientWidth, ClientVisibleFlag "
                                          "FROM XTSqlField WHERE DataNo = 'SQLB' ORDER BY SerialNo"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                     q.value(3).toString(), q.value(4).toString());
    // The operator's side now repeats the designer's: widths 20 and 10 have become 80 and 120, and
    // both columns are visible.
    EXPECT_EQ(rows, QStringList({"1 编号 编号 80 1", "2 客户名称 客户名称 120 1"}));
    EXPECT_EQ(c().scalar("SELECT DataSql FROM XTSqlData WHERE DataNo = 'SQLB'").toString(), key.dataSql);

    // Renaming a key moves its rows; a new key is added.
    key.dataNo = QStringLiteral("SQLB2");
    // The stored key is still SQLB while the record says SQLB2, which makes this a renaming. The
    // columns must follow, or they would be left without a statement.
    ed.save("SQLB", key, fields);
    EXPECT_EQ(keyNames("基本资料"), QStringList({"SQLB2", "SQLC"}));
    EXPECT_EQ(ed.fields("SQLB2").size(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTSqlField WHERE DataNo = 'SQLB'"), 0);
    // An empty stored key means that a new statement is added.
    ed.save({}, {"SQLD", "新报表", "报表", true, "SELECT 4"}, {{"", 1, "A", "甲", 50}});
    EXPECT_EQ(ed.fields("SQLD").size(), 1);

    // A failing save (two rows with one serial number; a key that exists) changes nothing.
    QList<NamedSqlEditor::Field> twice = fields;
    // Two rows now share serial number 1. SQLB2 must keep both of its columns after the refusal,
    // so the old ones may not be lost when writing the new ones fails.
    twice[1].serialNo = 1;
    EXPECT_EQ(errorOf([&] { ed.save("SQLB2", key, twice); }), QStringLiteral("保存数据失败！"));
    // SQLC is taken. Adding under an existing key must fail and not overwrite it, which the
    // unchanged name below confirms.
    EXPECT_EQ(errorOf([&] { ed.save({}, {"SQLC", "x", "报表", false, ""}, {}); }), QStringLiteral("保存数据失败！"));
    EXPECT_EQ(ed.fields("SQLB2").size(), 2);
    EXPECT_EQ(c().scalar("SELECT Name FROM XTSqlData WHERE DataNo = 'SQLC'").toString(), QStringLiteral("商品资料"));
}

TEST_F(NamedSqlTest, SavingSeveralKeysIsAllOrNothingAndResetsOnlyTheShownKeysColumns)
{
    // Gives SQLA a column of its own whose operator values differ from the designer's, so that an
    // unwanted reset of this key would show.
    c().exec(QStringLiteral("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, ReadFlag, "
                            "VisibleFlag, FixFlag, KeyFlag, CClientName, ClientWidth, ClientVisibleFlag) VALUES "
                            "('SQLA', 1, 'OrderNo', '单号', 90, 0, 1, 0, 1, '我的单号', 30, 0)"));
    const auto columnRows = [&](const char *dataNo) {
        QSqlQuery q = c().exec(QStringLiteral("SELECT SerialNo, SqCFieldName, CClientName, ClientWidth, ClientVisibleFlag "
                                              "FROM XTSqlField WHERE DataNo = :k ORDER BY SerialNo"),
                               {{"k", QString::fromLatin1(dataNo)}});
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(),
                                                         q.value(2).toString(), q.value(3).toString(),
                                                         q.value(4).toString());
        return rows;
    };
    // Both states are recorded before any save and serve as the reference for the failures and for
    // the key that is not reset.
    const QStringList storedA = columnRows("SQLA");
    const QStringList storedB = columnRows("SQLB");
    NamedSqlEditor ed(c(), "system", "系统管理员");
    NamedSqlEditor::Key a = ed.keys("单据").first();
    a.name = QStringLiteral("采购订单二");
    NamedSqlEditor::Key b = ed.keys("基本资料").first();
    b.dataSql = QStringLiteral("SELECT ClientCode FROM JBClient");
    QList<NamedSqlEditor::Field> bFields = ed.fields("SQLB");
    bFields[0].sqCFieldName = QStringLiteral("客户编号");

    // The second key fails (its DataNo is taken): the first one stays unsaved too.
    const struct { const char *what; NamedSqlEditor::KeyChange second; } failing[] = {
        {"taken DataNo", {QString(), {"SQLC", "重复", "报表", false, ""}, std::nullopt}},
        {"empty DataNo", {QString(), {"", "无标志", "报表", false, ""}, std::nullopt}},
        {"two rows with one serial number",
         {"SQLB", b, QList<NamedSqlEditor::Field>{bFields[0], bFields[0]}}},
    };
    for (const auto &f : failing) {
        SCOPED_TRACE(f.what);
        // The first change is valid in every round. It must still be undone when the second fails,
        // so a single transaction has to cover the whole list.
        EXPECT_EQ(errorOf([&] { ed.save({{"SQLA", a, std::nullopt}, f.second}); }), QStringLiteral("保存数据失败！"));
        EXPECT_EQ(c().scalar("SELECT Name FROM XTSqlData WHERE DataNo = 'SQLA'").toString(), QStringLiteral("采购订单"));
        EXPECT_EQ(c().scalar("SELECT DataSql FROM XTSqlData WHERE DataNo = 'SQLB'").toString(), QStringLiteral("SELECT 2"));
        EXPECT_EQ(columnRows("SQLA"), storedA);
        EXPECT_EQ(columnRows("SQLB"), storedB);
        EXPECT_EQ(count("SELECT COUNT(*) FROM XTSqlData"), 3);
    }

    // Both go through: the shown key's columns are reset from the designer's
    // values, the other key's (renamed) keep the operator's.
    a.dataNo = QStringLiteral("SQLA2");
    ed.save({{"SQLA", a, std::nullopt}, {"SQLB", b, bFields}});
    EXPECT_EQ(c().scalar("SELECT Name FROM XTSqlData WHERE DataNo = 'SQLA2'").toString(), QStringLiteral("采购订单二"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTSqlData WHERE DataNo = 'SQLA'"), 0);
    EXPECT_EQ(columnRows("SQLA2"), storedA);
    EXPECT_EQ(columnRows("SQLA"), QStringList());
    // All three columns of SQLB take the designer's values. Memo shows that visibility is copied
    // too and not simply switched on: the operator had it visible, the designer does not, so it
    // ends with 0.
    EXPECT_EQ(columnRows("SQLB"), QStringList({"1 客户编号 客户编号 80 1", "2 名称 名称 120 1", "3 备注 备注 60 0"}));
}

TEST_F(NamedSqlTest, DeletingAKeyRemovesItsColumns)
{
    NamedSqlEditor ed(c(), "system", "系统管理员");
    ed.remove("SQLB");
    // Only SQLB has columns in this fixture, so the table must be empty once the key is removed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM XTSqlField"), 0);
    EXPECT_EQ(keyNames("基本资料"), QStringList({"SQLC"}));
    EXPECT_EQ(logLines("删除SQL语句编辑器 SQLB"), 1);
}

} // namespace
