/*
 * Manages the operators of an account set, their module rights and their passwords. For the rights
 * editor, moduleGroupTree supplies the groups, whose AutoCode selects the modules and right types;
 * markGrantedRights ticks what is stored, toggleRight applies clicks and saveModuleRights writes
 * the result to XTOPRight. Operator records go through validate and refusal before saveOperator
 * touches JBUser. SystemFlag 1 in JBUser marks an administrator row, which counts as holding every
 * right without any XTOPRight rows.
 */
#include "foundation/admin/OperatorAdmin.h"

#include "database/procedures/ListProcedures.h"
#include "foundation/rights/Rights.h"
#include "platform/dataset/DataSet.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/UserLog.h"
#include "platform/core/Error.h"
#include "platform/security/PasswordHash.h"
#include "shared/Edition.h"

#include <QCoreApplication>
#include <QSet>

namespace tolvex {

namespace {

// The module lists' version: 1 reads the English edition's tables.
int listVersion() { return currentEdition() == Edition::English ? 1 : 2; }

QString tr(const char *text)
{
    return QCoreApplication::translate("TfrmUserInfo", text);
}

QString adminOnly()
{
    return QCoreApplication::translate("TfrmUserRightEdit", "对不起，只有系统管理员有该权限！");
}

} // namespace

// Keeps the rule that no other right stands without the view right. With view, edit and print all
// off, a click on edit turns on view and edit; a click on view then turns all three off. Taking
// edit away leaves view granted. An index outside the list changes nothing.
void toggleRight(QList<RightChoice> &rights, int index)
{
    if (index < 0 || index >= rights.size())
        return;
    RightChoice &r = rights[index];
    if (!r.granted) {
        r.granted = true;
        if (!r.viewRight) {
            for (RightChoice &v : rights) {
                if (v.viewRight)
                    v.granted = true;
            }
        }
    } else if (r.viewRight) {
        for (RightChoice &v : rights)
            v.granted = false;
    } else {
        r.granted = false;
    }
}

void markGrantedRights(Connection &conn, const QString &userNo, int moduleId, QList<RightChoice> &rights)
{
    QSqlQuery admin = conn.exec(QStringLiteral("SELECT SystemFlag FROM JBUser WHERE UserNo = :u"),
                                {{QStringLiteral("u"), userNo}});
    // An operator number without a row counts as no administrator, and the rights look-up then
    // decides.
    const bool isAdmin = admin.next() && admin.value(0).toInt() == 1;
    QSet<int> held;
    if (!isAdmin) {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT RightTypeNo FROM XTOPRight WHERE UserNo = :u AND ModuleID = :m"),
                                {{QStringLiteral("u"), userNo}, {QStringLiteral("m"), moduleId}});
        while (q.next())
            held.insert(q.value(0).toInt());
    }
    // Every tick is overwritten, so ticks left from a previously shown module or operator do not
    // survive.
    for (RightChoice &r : rights)
        r.granted = isAdmin || held.contains(r.rightTypeNo);
}

// Builds the tree depth first with one query per visible group. A hidden group is not returned, so
// its children are not visited either.
QList<ModuleGroupNode> moduleGroupTree(Connection &conn, int parentNo)
{
    QList<ModuleGroupNode> out;
    // A NULL VisableFlag counts as 0, which means shown.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT GroupNo, GropName, AutoCode FROM %1 "
                                           "WHERE ParentNo = :p AND COALESCE(VisableFlag, 0) = 0 ORDER BY GroupNo")
                                .arg(metadataTable(QStringLiteral("XTModuleGroup"))),
                            {{QStringLiteral("p"), parentNo}});
    // This level is read completely before the loop below starts the queries for the children.
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), {}});
    for (ModuleGroupNode &n : out) {
        // A group that names itself as its parent would recurse for ever.
        if (n.groupNo != parentNo)
            n.children = moduleGroupTree(conn, n.groupNo);
    }
    return out;
}

QList<GroupModule> groupModules(Connection &conn, const QString &groupAutoCode, const QString &userNo)
{
    DataSet rows;
    QString code = groupAutoCode;
    // The code is spliced into the filter text rather than bound, so quotes are doubled to stay
    // inside the literal.
    code.replace(QLatin1Char('\''), QStringLiteral("''"));
    // Matching by prefix brings in the branch: the code "0102" also finds "010203".
    P_IniModuleName(conn, QStringLiteral("AutoCode like '%1%'").arg(code), userNo, listVersion(), rows);
    QList<GroupModule> out;
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.value(QStringLiteral("ModuleID")).toInt(), rows.value(QStringLiteral("ModuleName")).toString(), false});
    return out;
}

QList<RightChoice> groupRights(Connection &conn, const QString &groupAutoCode)
{
    DataSet rows;
    // The right types hang on the first four characters of the code, so "01020304" and "0102"
    // offer the same list; a shorter code is passed as it is.
    P_GroupRight(conn, groupAutoCode.left(4), listVersion(), rows);
    QList<RightChoice> out;
    // SysFlag 1 becomes viewRight, the mark toggleRight relies on.
    for (rows.first(); !rows.eof(); rows.next())
        out.append({rows.value(QStringLiteral("RightTypeNo")).toInt(), rows.value(QStringLiteral("RightTypeName")).toString(),
                    rows.value(QStringLiteral("SysFlag")).toInt() == 1, false});
    return out;
}

bool OperatorAdmin::actingIsAdministrator() const
{
    return IsAdminUser(m_conn, m_actingCode);
}

void OperatorAdmin::requireAdministrator() const
{
    if (!actingIsAdministrator())
        throw Error(ErrorKind::Refused, adminOnly());
}

// Looks at the row being edited, by UserNo, whereas actingIsAdministrator asks about the logged-in
// operator by code. A missing row gives false.
bool OperatorAdmin::isAdminRow(const QString &userNo) const
{
    QSqlQuery q = m_conn.exec(QStringLiteral("SELECT SystemFlag FROM JBUser WHERE UserNo = :u"),
                              {{QStringLiteral("u"), userNo}});
    return q.next() && q.value(0).toInt() == 1;
}

void OperatorAdmin::saveModuleRights(const QString &userNo, const QList<int> &moduleIds, const QList<RightChoice> &rights)
{
    requireAdministrator();
    // Refused before the transaction starts, as markGrantedRights reports all rights for such a
    // row whatever is stored.
    if (isAdminRow(userNo))
        throw Error(ErrorKind::Refused,
                    QCoreApplication::translate("TfrmUserRightEdit", "系统管理员拥有全部权限，不需要授权"));
    try {
        Transaction tx(m_conn);
        for (const int module : moduleIds) {
            // Deleting first makes the list a full replacement: with nothing granted the module
            // ends up without rights, and a module listed twice does not get double rows. Two
            // granted rights on three modules give six inserts.
            m_conn.exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = :u AND ModuleID = :m"),
                        {{QStringLiteral("u"), userNo}, {QStringLiteral("m"), module}});
            for (const RightChoice &r : rights) {
                if (!r.granted)
                    continue;
                m_conn.exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) VALUES (:u, :r, :m)"),
                            {{QStringLiteral("u"), userNo}, {QStringLiteral("r"), r.rightTypeNo},
                             {QStringLiteral("m"), module}});
            }
        }
        // Part of the same transaction, so the log line is committed together with the rights.
        WriteUserLog(m_conn, m_actingName,
                     QCoreApplication::translate("TfrmUserRightEdit", "权限设置") + QLatin1Char(' ') + userNo);
        tx.commit();
    } catch (const Error &e) {
        throw Error(ErrorKind::Database, QCoreApplication::translate("TfrmUserRightEdit", "保存数据失败！ "),
                    e.text());
    }
}

void OperatorAdmin::deleteOperator(const QString &userNo, const QString &moduleCaption)
{
    // An empty key is ignored silently, before any query or log line.
    if (userNo.isEmpty())
        return;
    if (isAdminRow(userNo))
        throw Error(ErrorKind::Refused, tr("系统默认，不能删除"));
    // Written ahead of the transaction below, so a rollback there does not cover it.
    WriteUserLog(m_conn, m_actingName, tr("删除") + moduleCaption + userNo);
    try {
        Transaction tx(m_conn);
        // The rights refer to the operator by UserNo and go first, so none are left for a number
        // that no longer exists.
        m_conn.exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = :u"), {{QStringLiteral("u"), userNo}});
        m_conn.exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo = :u"), {{QStringLiteral("u"), userNo}});
        tx.commit();
    } catch (const Error &e) {
        throw Error(ErrorKind::Database, tr("该记录可能已经发生业务关系！，不能删除"), e.text());
    }
}

QString OperatorAdmin::validate(const Record &record) const
{
    const auto t = [](const char *s) { return QCoreApplication::translate("TfrmUserEdit", s); };
    // Blanks alone count as empty, in line with saveOperator, which stores code and name trimmed.
    if (record.code.trimmed().isEmpty())
        return t("操作员编号不能为空");
    if (record.name.trimmed().isEmpty())
        return t("操作员称不能为空");
    // The two password fields matter only when a password is to be set; otherwise their contents
    // are ignored.
    if (record.setPassword && record.password != record.confirm)
        return t("密码不一致");
    return {};
}

QString OperatorAdmin::refusal(const Record &record) const
{
    const bool existing = !record.userNo.isEmpty();
    const bool adminRow = existing && isAdminRow(record.userNo);
    if (!actingIsAdministrator()) {
        // Another operator's row or password, or any administrator row: administrators only.
        QSqlQuery q = m_conn.exec(QStringLiteral("SELECT UserCode FROM JBUser WHERE UserNo = :u"),
                                  {{QStringLiteral("u"), record.userNo}});
        // The row is the operator's own when its stored code equals the acting code, ignoring
        // case. A new record has no row and is never its own.
        const bool own = existing && q.next() && q.value(0).toString().compare(m_actingCode, Qt::CaseInsensitive) == 0;
        if (adminRow || (record.setPassword && !own))
            return adminOnly();
    }
    // Holds for administrators too, since it stands outside the check on the acting operator.
    if (adminRow && record.setPassword && record.password.isEmpty())
        return QCoreApplication::translate("TfrmUserEdit", "系统管理员的密码不能为空");
    return {};
}

// Checks run before the transaction, so a refused record writes nothing. The kind of error tells
// the caller the stage: Validation for the input, Refused for missing permission, Database for a
// failed write.
QString OperatorAdmin::saveOperator(const Record &record)
{
    const auto t = [](const char *s) { return QCoreApplication::translate("TfrmUserEdit", s); };
    const QString hint = validate(record);
    if (!hint.isEmpty())
        throw Error(ErrorKind::Validation, hint);
    const QString refused = refusal(record);
    if (!refused.isEmpty())
        throw Error(ErrorKind::Refused, refused);
    const bool existing = !record.userNo.isEmpty();
    QString userNo = record.userNo;
    try {
        Transaction tx(m_conn);
        QVariantMap p{{QStringLiteral("c"), record.code.trimmed()},
                      {QStringLiteral("n"), record.name.trimmed()},
                      {QStringLiteral("s"), record.stopped ? 1 : 0}};
        if (!existing) {
            // The key is drawn inside the transaction that inserts the row; an empty result means
            // none was available and ends the save.
            userNo = GetNewTableNo(m_conn, QStringLiteral("JBUser"), QStringLiteral("UserNo"), 6);
            if (userNo.isEmpty())
                throw Error(ErrorKind::Data, {}, QStringLiteral("JBUser"));
            p.insert(QStringLiteral("u"), userNo);
            // Without a password to set, the new row gets the hash of an empty string, so the
            // column holds a hash in either case.
            p.insert(QStringLiteral("p"), PasswordHash::hash(record.setPassword ? record.password : QString()));
            // SystemFlag is fixed at 0: an operator created here is never an administrator row.
            m_conn.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, StopFlag, SystemFlag) "
                                       "VALUES (:u, :c, :n, :p, :s, 0)"),
                        p);
        } else {
            p.insert(QStringLiteral("u"), userNo);
            QString set = QStringLiteral("UserCode = :c, UserName = :n, StopFlag = :s");
            // The password column and its binding are added together or not at all, which leaves
            // the stored hash untouched when setPassword is false.
            if (record.setPassword) {
                set += QStringLiteral(", Password = :p");
                p.insert(QStringLiteral("p"), PasswordHash::hash(record.password));
            }
            // Exactly one row must change. If the operator has been deleted in the meantime the
            // count is 0, and the error abandons the save instead of reporting success.
            if (m_conn.execUpdate(QStringLiteral("UPDATE JBUser SET %1 WHERE UserNo = :u").arg(set), p) != 1)
                throw Error(ErrorKind::Data, {}, QStringLiteral("JBUser %1").arg(userNo));
        }
        WriteUserLog(m_conn, m_actingName,
                     (existing ? tr("修改完毕") : tr("新增完毕")) + tr("操作员资料") + QLatin1Char(' ') + record.code.trimmed());
        tx.commit();
    } catch (const Error &e) {
        // Every Error raised in the block gets this window text; the actual reason travels along
        // as the detail.
        throw Error(ErrorKind::Database, t("保存失败，已存在相同编号"), e.text());
    }
    return userNo;
}

QString OperatorAdmin::changeOwnPassword(const QString &oldPassword, const QString &newPassword, const QString &confirm)
{
    const auto t = [](const char *s) { return QCoreApplication::translate("TfrmChangePasswoed", s); };
    // The old password is checked first, so the other hints appear only to someone who knows it.
    if (!CheckUserPassword(m_conn, m_actingCode, oldPassword))
        return t("旧密码输入有误！");
    if (newPassword != confirm)
        return t("确认密码和新密码不一致！");
    // Other operators may choose an empty password; only administrators are held back.
    if (newPassword.isEmpty() && actingIsAdministrator())
        return t("系统管理员的密码不能为空！");
    // The row is found by UserCode because the object knows the acting operator by code, not by
    // UserNo.
    m_conn.exec(QStringLiteral("UPDATE JBUser SET Password = :p WHERE UserCode = :c"),
                {{QStringLiteral("p"), PasswordHash::hash(newPassword)}, {QStringLiteral("c"), m_actingCode}});
    WriteUserLog(m_conn, m_actingName, t("修改密码"));
    return {};
}

} // namespace tolvex
