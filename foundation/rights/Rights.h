#pragma once

#include "platform/db/Connection.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace tolvex {

struct Session;

// Operators with `SystemFlag` = 1 are administrators.
bool IsAdminUser(Connection &conn, const QString &userCode);
bool IsAdminUser(const QString &userCode);
bool IsAdminUserName(Connection &conn, const QString &userName);
bool IsAdminUserName(const QString &userName);

// Whether the operator `userNo` holds the right `rightName` ("bAdd", "bGoods",
// ...) on the module `moduleNo`. Administrators hold every right.
bool HasRight(Connection &conn, const QString &userNo, const QString &moduleNo, const QString &rightName);
bool HasRight(const QString &userNo, const QString &moduleNo, const QString &rightName);
// Whether the logged-in operator has any right on the module (pseudo-modules
// such as "CostPriceView" included).
bool HasModuleRight(Connection &conn, const QString &moduleNo);
bool HasModuleRight(const QString &moduleNo);

// Whether the operator of that code has that password (checked against the
// stored salted hash; the password never reaches a statement).
bool CheckUserPassword(Connection &conn, const QString &userCode, const QString &password);
bool CheckUserPassword(const QString &userCode, const QString &password);

// The operator's client-visibility condition; " 1=1 " for administrators.
// With `embedded` every quote is doubled for use inside a quoted string.
QString GetClientRightWhere(Connection &conn, const QString &userNo, const QString &userCode, bool embedded);
QString GetClientRightWhere(const QString &userNo, const QString &userCode, bool embedded);
// Adds the operator's token to a client, or removes that operator's token
// (the owner named, whoever is logged in). Each is one conditional statement;
// on the caller's connection and inside its transaction when one is open.
void SetClientOperator(Connection &conn, const QString &clientNo, const QString &userNo, bool remove);
void SetClientOperator(const QString &clientNo, const QString &userNo, bool remove);
// The same for many clients at once (batches of clients per statement).
void SetClientsOperator(Connection &conn, const QStringList &clientNos, const QString &userNo, bool remove);
// Removes the token of `removeUserNo` (null: none) and adds those of
// `addUserNos` that are missing, one statement for each batch of clients.
void SetClientsOperators(Connection &conn, const QStringList &clientNos, const QStringList &addUserNos,
                         const QString &removeUserNo);

// The eight actions whose state the rights decide.
const QStringList &rightsControlledActions();

// The verdict for one window.
struct WindowRights
{
    bool unrestricted = false;     // window runs before or around the log-in
    bool noViewRight = false;      // the window must close before loading data
    bool administrator = false;    // the operator is an administrator
    QSet<QString> grantedActions;  // action names of the eight that are enabled
    QSet<QString> grantedRights;   // every right name the operator holds there
};

// Decides the rights of the logged-in operator on a window.
WindowRights decideWindowRights(Connection &conn, const QString &moduleNo, const QString &userNo,
                                const QString &userCode, const QString &userName);
// The windows that are never restricted.
bool isUnrestrictedWindow(const QString &moduleNo);
// The modules (form names) an operator holds the view right of, in one read.
QSet<QString> viewableModules(Connection &conn, const QString &userNo);

// The rights of the operator a session has logged in, on the account set of a
// connection. New code holds one of these (or builds it from the connection
// and session it was given) instead of the forms above that read the run-time
// state.
class OperatorRights
{
public:
    OperatorRights(Connection &conn, const Session &session) : m_conn(conn), m_session(session) {}

    bool isAdministrator() const;
    // A right on a module; administrators hold every right.
    bool hasRight(const QString &moduleNo, const QString &rightName) const;
    // Any right on the module (pseudo-modules such as "CostPriceView" included).
    bool hasModuleRight(const QString &moduleNo) const;
    // The verdict for a window.
    WindowRights windowRights(const QString &moduleNo) const;
    // The operator's client-visibility condition (see GetClientRightWhere).
    QString clientRightWhere(bool embedded) const;
    // Takes the operator's token off a client.
    void removeFromClient(const QString &clientNo) const;

private:
    Connection &m_conn;
    const Session &m_session;
};

} // namespace tolvex
