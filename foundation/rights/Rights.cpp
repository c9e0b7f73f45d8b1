/*
 * Answers from the database who may do what: whether a user is an administrator, holds a right on
 * a module, may open a window or may see a client. The yes/no right checks let an administrator
 * (SystemFlag 1) through before reading the rights tables. Client visibility is a text of user
 * tokens in JBClient.OperatorRight; GetClientRightWhere tests it and changeClientOperators edits
 * it, and both rely on token() for the format. Overloads without a connection forward with
 * mainConnection(), and OperatorRights supplies the user fields of its session.
 */
#include "foundation/rights/Rights.h"

#include "shared/Edition.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/security/PasswordHash.h"

namespace tolvex {

namespace {
QString moduleTable() { return metadataTable(QStringLiteral("XTModule")); }

// The P on both sides keeps numbers apart: user 1 is "P1P", which does not occur in "P12P",
// whereas a search for a bare 1 would hit user 12 too.
QString token(const QString &userNo) { return QLatin1Char('P') + userNo + QLatin1Char('P'); }

// The same test as IsAdminUser, but by user number, for callers such as HasRight that have no user
// code.
bool isAdminByNo(Connection &conn, const QString &userNo)
{
    return conn.scalarCached(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserNo = :no AND SystemFlag = 1"),
                             {{QStringLiteral("no"), userNo}}).toInt() > 0;
}
} // namespace

// An unknown code, or a SystemFlag that is null or other than 1, counts no rows and gives false.
bool IsAdminUser(Connection &conn, const QString &userCode)
{
    return conn.scalarCached(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserCode = :code AND SystemFlag = 1"),
                             {{QStringLiteral("code"), userCode}}).toInt() > 0;
}

bool IsAdminUser(const QString &userCode) { return IsAdminUser(mainConnection(), userCode); }

bool IsAdminUserName(Connection &conn, const QString &userName)
{
    return conn.scalarCached(QStringLiteral("SELECT COUNT(*) FROM JBUser WHERE UserName = :name AND SystemFlag = 1"),
                             {{QStringLiteral("name"), userName}}).toInt() > 0;
}

bool IsAdminUserName(const QString &userName) { return IsAdminUserName(mainConnection(), userName); }

bool HasRight(Connection &conn, const QString &userNo, const QString &moduleNo, const QString &rightName)
{
    if (isAdminByNo(conn, userNo))
        return true;
    // The joins need the whole chain: a registered module, a rights row of this user for it and a
    // right type with this name. If one is missing the count is 0 and the answer false.
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM XTOPRight r "
        "JOIN %1 m ON m.ModuleId = r.ModuleID "
        "JOIN XTSysRight s ON s.RightTypeNo = r.RightTypeNo "
        "WHERE r.UserNo = :user AND m.ModuleNo = :module AND s.AsRightName = :right").arg(moduleTable());
    return conn.scalar(sql, {{QStringLiteral("user"), userNo}, {QStringLiteral("module"), moduleNo},
                             {QStringLiteral("right"), rightName}}).toInt() > 0;
}

bool HasRight(const QString &userNo, const QString &moduleNo, const QString &rightName)
{
    return HasRight(mainConnection(), userNo, moduleNo, rightName);
}

// Takes no user, as it answers for the operator of the current session.
bool HasModuleRight(Connection &conn, const QString &moduleNo)
{
    return OperatorRights(conn, session()).hasModuleRight(moduleNo);
}

bool HasModuleRight(const QString &moduleNo) { return HasModuleRight(mainConnection(), moduleNo); }

bool CheckUserPassword(Connection &conn, const QString &userCode, const QString &password)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT Password FROM JBUser WHERE UserCode = :code"),
                            {{QStringLiteral("code"), userCode}});
    // The stored value is checked by PasswordHash and not compared in SQL. Should several rows
    // share the code, one match is enough; an unknown code has no rows and gives false.
    while (q.next())
        if (PasswordHash::verify(password, q.value(0).toString()))
            return true;
    return false;
}

bool CheckUserPassword(const QString &userCode, const QString &password)
{
    return CheckUserPassword(mainConnection(), userCode, password);
}

// Builds a condition for a WHERE clause, with spaces at both ends so that it can be joined to
// other text. For user 7 it tests OperatorRight LIKE '%P7P%'. A null list is replaced by the
// pattern itself, which matches, so such a client is visible to user 7; an empty list matches
// nobody.
QString GetClientRightWhere(Connection &conn, const QString &userNo, const QString &userCode, bool embedded)
{
    if (IsAdminUser(conn, userCode))
        return QStringLiteral(" 1=1 ");
    // The pattern is a literal of our own making; quotes and wildcards of the
    // number are escaped all the same.
    const QString pattern = Dialect::quoteLiteral(QLatin1Char('%') + Dialect::likeEscape(token(userNo)) + QLatin1Char('%'));
    QString cond = QStringLiteral(" COALESCE(OperatorRight,%1) LIKE %1 ESCAPE '\\' ").arg(pattern);
    // For use inside a string literal of another SQL statement, where each quote has to be
    // doubled: '%P7P%' becomes ''%P7P%''.
    if (embedded)
        cond.replace(QLatin1Char('\''), QStringLiteral("''"));
    return cond;
}

QString GetClientRightWhere(const QString &userNo, const QString &userCode, bool embedded)
{
    return GetClientRightWhere(mainConnection(), userNo, userCode, embedded);
}

namespace {

// Changes the tokens of clients: removes the token of `removeUserNo` (when
// given) and adds the tokens of `addUserNos` that a client lacks, in one
// conditional statement per batch of clients, so that two sessions changing
// one client never write back a list read earlier. A client whose list would
// stay as it is is not touched.
void changeClientOperators(Connection &conn, const QStringList &clientNos, const QStringList &addUserNos,
                           const QString &removeUserNo)
{
    // "No removal" is a null string, not an empty one, so callers that only add must pass
    // QString().
    if (clientNos.isEmpty() || (addUserNos.isEmpty() && removeUserNo.isNull()))
        return;
    QVariantMap fixed;
    // A null list is edited as empty text. Adding user 7 to a client with null gives "P7P", which
    // ends its visibility to the other operators; removing someone from null changes nothing, so
    // the null stays.
    QString base = QStringLiteral("COALESCE(OperatorRight, '')");
    if (!removeUserNo.isNull()) {
        // The removal is built into the base expression, so it takes effect before the additions
        // are tested. Taking 7 out of "P3PP7P" leaves "P3P".
        base = QStringLiteral("REPLACE(%1, :rt, '')").arg(base);
        fixed.insert(QStringLiteral("rt"), token(removeUserNo));
    }
    QString value = base;
    QStringList seen;
    for (const QString &userNo : addUserNos) {
        // Each addition is tested against the base and not against the tokens added before it, so
        // a repeated number would be appended twice. With base "P3P" and additions 3, 7, 7 the
        // result is "P3PP7P".
        if (seen.contains(userNo))
            continue;
        seen << userNo;
        // Gives each user a pair of placeholders, t1 and p1, then t2 and p2, and so on. The token
        // and its pattern differ because the pattern is escaped for LIKE.
        const QString n = QString::number(seen.size());
        value += QStringLiteral(" || (CASE WHEN %1 LIKE :p%2 ESCAPE '\\' THEN '' ELSE :t%2 END)").arg(base, n);
        fixed.insert(QStringLiteral("t") + n, token(userNo));
        fixed.insert(QStringLiteral("p") + n, QLatin1Char('%') + Dialect::likeEscape(token(userNo)) + QLatin1Char('%'));
    }
    // An empty token list stays empty text (visible to administrators only), never null.
    const QString sql = QStringLiteral("UPDATE JBClient SET OperatorRight = %1 WHERE ClientNo IN (%2) "
                                       "AND %1 <> COALESCE(OperatorRight, '')");
    // Limits the bound values of one statement. 1200 clients run as batches of 500, 500 and 200.
    constexpr int batch = 500;
    for (qsizetype from = 0; from < clientNos.size(); from += batch) {
        const qsizetype n = qMin<qsizetype>(batch, clientNos.size() - from);
        // Starts from the shared values each time, so that a shorter last batch does not carry
        // client parameters its statement lacks.
        QVariantMap params = fixed;
        QStringList marks;
        marks.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            const QString name = QStringLiteral("c%1").arg(i);
            marks << QLatin1Char(':') + name;
            params.insert(name, clientNos.at(from + i));
        }
        // Both arguments are filled in by one arg call, so text inside the first is not searched
        // for markers again. The new value appears twice, once to be set and once to skip the
        // clients it would not change.
        conn.execUpdate(sql.arg(value, marks.join(QLatin1Char(','))), params);
    }
}

// Translates the flag into the two lists: a removal has nobody to add, and an addition passes the
// null string that means no removal.
void changeClientOperator(Connection &conn, const QStringList &clientNos, const QString &userNo, bool remove)
{
    if (remove)
        changeClientOperators(conn, clientNos, {}, userNo);
    else
        changeClientOperators(conn, clientNos, {userNo}, QString());
}

} // namespace

void SetClientsOperator(Connection &conn, const QStringList &clientNos, const QString &userNo, bool remove)
{
    changeClientOperator(conn, clientNos, userNo, remove);
}

// Removes and adds in the same statement, so handing clients from one operator to another never
// leaves them with neither in between.
void SetClientsOperators(Connection &conn, const QStringList &clientNos, const QStringList &addUserNos,
                         const QString &removeUserNo)
{
    changeClientOperators(conn, clientNos, addUserNos, removeUserNo);
}

void SetClientOperator(Connection &conn, const QString &clientNo, const QString &userNo, bool remove)
{
    changeClientOperator(conn, QStringList{clientNo}, userNo, remove);
}

void SetClientOperator(const QString &clientNo, const QString &userNo, bool remove)
{
    SetClientOperator(mainConnection(), clientNo, userNo, remove);
}

// The spellings here are the ones that end up in grantedActions. Built on first use and kept for
// the program's lifetime, so the returned reference stays valid.
const QStringList &rightsControlledActions()
{
    static const QStringList names{QStringLiteral("bAdd"), QStringLiteral("bEdit"), QStringLiteral("bDeleteOrder"),
                                   QStringLiteral("bPrint"), QStringLiteral("bExcel"), QStringLiteral("bCheck"),
                                   QStringLiteral("bRed"), QStringLiteral("bUnCheck")};
    return names;
}

// The comparison is exact, including upper and lower case.
bool isUnrestrictedWindow(const QString &moduleNo)
{
    static const QStringList names{QStringLiteral("frmCreateAccount"), QStringLiteral("frmSplash"),
                                   QStringLiteral("frmUseAccount"), QStringLiteral("frmMain"),
                                   QStringLiteral("frmGuidForm"), QStringLiteral("frmOpertorLogin")};
    return names.contains(moduleNo);
}

// A module counts as viewable through a right type whose SysFlag is 1; null is read as 0.
// Administrators get no shortcut here: their set holds just what their rows grant.
QSet<QString> viewableModules(Connection &conn, const QString &userNo)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT DISTINCT m.ModuleNo FROM XTOPRight r "
                                           "JOIN %1 m ON m.ModuleId = r.ModuleID "
                                           "JOIN XTSysRight s ON s.RightTypeNo = r.RightTypeNo "
                                           "WHERE r.UserNo = :user AND COALESCE(s.SysFlag, 0) = 1")
                                .arg(moduleTable()),
                            {{QStringLiteral("user"), userNo}});
    QSet<QString> out;
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

WindowRights decideWindowRights(Connection &conn, const QString &moduleNo, const QString &userNo,
                                const QString &userCode, const QString &userName)
{
    // The order of the tests decides the result. Exempt windows and an empty user name are settled
    // first without a query, then administrators, and only then does registration matter, so an
    // administrator also gets windows that are not registered.
    WindowRights w;
    if (isUnrestrictedWindow(moduleNo) || userName.isEmpty()) {
        w.unrestricted = true;
        for (const QString &a : rightsControlledActions())
            w.grantedActions.insert(a);
        return w;
    }
    if (IsAdminUser(conn, userCode)) {
        w.administrator = true;
        for (const QString &a : rightsControlledActions())
            w.grantedActions.insert(a);
        return w;
    }
    // A window that is not a registered module is not offered to operators.
    const bool registered = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ModuleNo = :m")
                                            .arg(moduleTable()),
                                        {{QStringLiteral("m"), moduleNo}}).toInt() > 0;
    if (!registered) {
        w.noViewRight = true;
        return w;
    }
    const QString sql = QStringLiteral(
        "SELECT COALESCE(s.SysFlag, 0), s.AsRightName FROM XTOPRight r "
        "JOIN %1 m ON m.ModuleId = r.ModuleID "
        "JOIN XTSysRight s ON s.RightTypeNo = r.RightTypeNo "
        "WHERE r.UserNo = :user AND m.ModuleNo = :module").arg(moduleTable());
    QSqlQuery q = conn.exec(sql, {{QStringLiteral("user"), userNo}, {QStringLiteral("module"), moduleNo}});
    bool view = false;
    QSet<QString> rights;
    // One query serves two purposes: a row with SysFlag 1 only opens the window, while the others
    // name what may be done in it.
    while (q.next()) {
        if (q.value(0).toInt() == 1)
            view = true;
        else
            rights.insert(q.value(1).toString());
    }
    // Without the view right the other rights found are dropped, and both granted sets stay empty.
    if (!view) {
        w.noViewRight = true;
        return w;
    }
    w.grantedRights = rights;
    // Maps right names to action names. "bDelete" stands for the action "bDeleteOrder", and case
    // is ignored, so "BEDIT" grants "bEdit" in the spelling of the action list. A right that
    // matches no action remains in grantedRights only.
    for (const QString &r : rights) {
        const QString action = r.compare(QLatin1String("bDelete"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("bDeleteOrder") : r;
        for (const QString &a : rightsControlledActions())
            if (a.compare(action, Qt::CaseInsensitive) == 0)
                w.grantedActions.insert(a);
    }
    return w;
}

// ---------------------------------------------------------------------------
// OperatorRights

bool OperatorRights::isAdministrator() const
{
    // Looks the operator up by user code, whereas hasRight passes the user number.
    return IsAdminUser(m_conn, m_session.strUserCode);
}

bool OperatorRights::hasRight(const QString &moduleNo, const QString &rightName) const
{
    return HasRight(m_conn, m_session.strUserNo, moduleNo, rightName);
}

// For others than administrators, one rights row of whatever type on the module is enough. This is
// wider than windowRights, which insists on a view right.
bool OperatorRights::hasModuleRight(const QString &moduleNo) const
{
    if (isAdministrator())
        return true;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM XTOPRight r JOIN %1 m ON m.ModuleId = r.ModuleID "
                                       "WHERE r.UserNo = :user AND m.ModuleNo = :module").arg(moduleTable());
    return m_conn.scalar(sql, {{QStringLiteral("user"), m_session.strUserNo}, {QStringLiteral("module"), moduleNo}})
               .toInt() > 0;
}

WindowRights OperatorRights::windowRights(const QString &moduleNo) const
{
    return decideWindowRights(m_conn, moduleNo, m_session.strUserNo, m_session.strUserCode, m_session.strUserName);
}

QString OperatorRights::clientRightWhere(bool embedded) const
{
    return GetClientRightWhere(m_conn, m_session.strUserNo, m_session.strUserCode, embedded);
}

// Takes the session's own operator off the client. A client whose list lacks the token, or is
// null, is left untouched by the statement's condition.
void OperatorRights::removeFromClient(const QString &clientNo) const
{
    changeClientOperator(m_conn, QStringList{clientNo}, m_session.strUserNo, true);
}

} // namespace tolvex
