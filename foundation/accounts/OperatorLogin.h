#pragma once

#include <QString>
#include <QStringList>

namespace tolvex {
class Connection;
struct Session;

// Outcome of a log-in check; `message` is the refusal to show.
struct LoginResult
{
    bool ok = false;
    QString message;
    bool isError = true; // error box (else information)
    QString strUseNo;
    QString strUseCode;
    QString strUseName;
};

// Names offered in the log-in list: every operator in the order returned.
QStringList IniOperator(Connection &conn);
// Names offered by the administrator confirmation: administrators only.
QStringList administratorNames(Connection &conn);

// The log-in check of the account-set dialog.
LoginResult CheckOPerator(Connection &conn, const QString &strName, const QString &strPassword);
// The administrator confirmation asked before an account set is deleted.
LoginResult CheckAdminOperator(Connection &conn, const QString &strName, const QString &strPassword);

// Fills the operator block of `target` (the state the log-in will make the
// program's) after a successful check and writes "登陆系统" to the operator
// log when its account set has an organisation code. Throws DbError when the
// client visibility or the log cannot be written; `target` is then untouched.
void completeLogin(Connection &conn, const LoginResult &result, Session &target);

} // namespace tolvex
