/*
 * Looks operators up in JBUser and decides whether a log-in is accepted. The two checks return a
 * LoginResult and leave the session alone; the caller hands an accepted result to completeLogin,
 * which fills the Session it is given. Both checks read the row through findUser and build their
 * answer with accepted or refuse, so the operator fields are filled only when ok is true.
 */
#include "foundation/accounts/OperatorLogin.h"

#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/session/UserLog.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
QString tr(const char *text) { return QCoreApplication::translate("OperatorLogin", text); }

// One JBUser row; found tells a missing user from a row whose columns are empty.
struct UserRow
{
    bool found = false;
    QString no, code, name, password;
    int stopFlag = 0;
};

// The name is bound as a parameter, and when several rows match only the first is read.
UserRow findUser(Connection &conn, const QString &name)
{
    UserRow u;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT UserNo, UserCode, UserName, Password, COALESCE(StopFlag,0) "
                                           "FROM JBUser WHERE UserName = :name"),
                            {{QStringLiteral("name"), name}});
    if (q.next()) {
        u.found = true;
        u.no = q.value(0).toString();
        u.code = q.value(1).toString();
        u.name = q.value(2).toString();
        u.password = q.value(3).toString();
        u.stopFlag = q.value(4).toInt();
    }
    return u;
}

LoginResult accepted(const UserRow &u)
{
    LoginResult r;
    r.ok = true;
    r.strUseNo = u.no;
    r.strUseCode = u.code;
    r.strUseName = u.name;
    return r;
}

LoginResult refuse(const QString &message, bool isError = true)
{
    LoginResult r;
    r.message = message;
    r.isError = isError;
    return r;
}
} // namespace

QStringList IniOperator(Connection &conn)
{
    QStringList names;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT UserName FROM JBUser"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList administratorNames(Connection &conn)
{
    QStringList names;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT UserName FROM JBUser WHERE SystemFlag = 1"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The stop flag is tested last, so that a suspended account is disclosed only to someone who gave
// its password.
LoginResult CheckOPerator(Connection &conn, const QString &strName, const QString &strPassword)
{
    const UserRow u = findUser(conn, strName);
    if (!u.found)
        return refuse(tr("用户名错误！"));
    if (!PasswordHash::verify(strPassword, u.password))
        return refuse(tr("密码错误！"));
    if (u.stopFlag == 1)
        return refuse(tr("该用户帐号已停止！请与系统管理员联系"));
    return accepted(u);
}

// The administrator test comes before the password, and its refusal is shown as information
// instead of an error.
LoginResult CheckAdminOperator(Connection &conn, const QString &strName, const QString &strPassword)
{
    if (!IsAdminUserName(conn, strName))
        return refuse(tr("只有系统管理员才可以进行该操作！"), false);
    const UserRow u = findUser(conn, strName);
    if (!u.found || !PasswordHash::verify(strPassword, u.password))
        return refuse(tr("密码错误！"));
    if (u.stopFlag == 1)
        return refuse(tr("该用户帐号已停止！请与系统管理员联系"));
    return accepted(u);
}

void completeLogin(Connection &conn, const LoginResult &result, Session &target)
{
    // The client visibility is always the one of the operator logging in.
    const QString clientRight = GetClientRightWhere(conn, result.strUseNo, result.strUseCode, false);
    // Both calls that can throw run before the first assignment, which is what keeps target
    // unchanged on failure.
    if (!target.strOrgDptNo.isEmpty())
        WriteUserLog(conn, result.strUseName, tr("登陆系统"));
    target.strUserNo = result.strUseNo;
    target.strUserCode = result.strUseCode;
    target.strUserName = result.strUseName;
    target.strClientRight = clientRight;
}

} // namespace tolvex
