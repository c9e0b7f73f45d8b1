#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>

namespace tolvex {

// One right type offered in the rights editor for the modules of a group.
struct RightChoice
{
    int rightTypeNo = 0;
    QString name;
    bool viewRight = false;   // the right to open the module's window
    bool granted = false;
};

// The click on a right type in the grant state: a right not granted becomes
// granted and, when it is not the view right, pulls the view right in; a
// granted right is taken away and, when it is the view right, every right goes.
void toggleRight(QList<RightChoice> &rights, int index);

// Marks the rights the operator holds on a module (all of them for an
// administrator). The look-up binds both values.
void markGrantedRights(Connection &conn, const QString &userNo, int moduleId, QList<RightChoice> &rights);

// A node of the module-group tree (`XTModuleGroup`, hidden groups left out).
struct ModuleGroupNode
{
    int groupNo = 0;
    QString name;
    QString autoCode;
    QList<ModuleGroupNode> children;
};
// The visible groups under `parentNo` (0: the top groups), in stored order, with their branches.
QList<ModuleGroupNode> moduleGroupTree(Connection &conn, int parentNo = 0);

// A module of a group's branch as the rights editor lists it (not ticked).
struct GroupModule
{
    int moduleId = 0;
    QString name;
    bool selected = false;
};
// The modules of the group whose AutoCode is given and of its whole branch.
QList<GroupModule> groupModules(Connection &conn, const QString &groupAutoCode, const QString &userNo);
// The right types offered for the group's top group (none granted).
QList<RightChoice> groupRights(Connection &conn, const QString &groupAutoCode);

// The operator administration of an account set, acting for the logged-in
// operator `actingCode` / `actingName` (written to the operator log).
// Refusals throw Error(ErrorKind::Refused or Validation) with the window's
// text and change nothing; failed statements roll back and throw Error with
// the window's text and the database's reason.
class OperatorAdmin
{
public:
    OperatorAdmin(Connection &conn, const QString &actingCode, const QString &actingName)
        : m_conn(conn), m_actingCode(actingCode), m_actingName(actingName) {}

    bool actingIsAdministrator() const;

    // Saves the rights shown for every ticked module: in one transaction the
    // operator's rights on each of `moduleIds` are replaced by the granted ones
    // of `rights`; other modules keep theirs. Administrators only; an
    // administrator's own rows need no grant and are refused.
    void saveModuleRights(const QString &userNo, const QList<int> &moduleIds, const QList<RightChoice> &rights);

    // Deletes an operator and its rights in one transaction. Administrator
    // rows are refused ("系统默认，不能删除"); the log line is written first.
    void deleteOperator(const QString &userNo, const QString &moduleCaption);

    // The operator editor's record. `password` / `confirm` are the two masked
    // fields; `setPassword` false keeps the stored password of an existing row.
    struct Record
    {
        QString userNo;     // empty for a new operator
        QString code;
        QString name;
        QString password;
        QString confirm;
        bool setPassword = true;
        bool stopped = false;
    };
    // The first hint of the editor's checks, empty when the record may be saved.
    QString validate(const Record &record) const;
    // Why the acting operator may not save the record (empty: allowed).
    QString refusal(const Record &record) const;
    // Validates and saves (a new operator gets the next key); returns the key.
    // Only administrators edit administrator rows and passwords of other
    // operators; an administrator's password may not be empty. A failed save
    // throws Error "保存失败，已存在相同编号" with the database's reason.
    QString saveOperator(const Record &record);

    // The password dialog for the logged-in operator. Returns the error text,
    // empty on success. An administrator's new password may not be empty.
    QString changeOwnPassword(const QString &oldPassword, const QString &newPassword, const QString &confirm);

private:
    bool isAdminRow(const QString &userNo) const;
    void requireAdministrator() const;

    Connection &m_conn;
    QString m_actingCode;
    QString m_actingName;
};

} // namespace tolvex
