/*
 * Builds the client search for sharing and transfer, and writes the change the user settles on.
 * The search boxes become a condition text plus a parameter map, and the two must travel together
 * into P_MoveShareClient. A change sets the clients' operators and logs every pair of target and
 * client in one transaction, with the log keys drawn beforehand. The operator queries are returned
 * as SQL text for the caller to run.
 */
#include "masterdata/ClientShareRules.h"

#include "database/procedures/ListProcedures.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/CommonRoutines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString shareTr(const char *text) { return QCoreApplication::translate("ClientShare", text); }

} // namespace

QString clientSearchCondition(const Dialect &dialect, const ClientSearch &search, const QString &visibility,
                              QVariantMap &params)
{
    // Gives the join a first term, so the result is a valid condition even when no box is filled
    // and no visibility is given.
    QStringList parts{QStringLiteral("1=1")};
    auto contains = [&](const QString &column, const QString &name, const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        // The text is trimmed and escaped before the outer wildcards are added: " A1 " is bound as
        // %A1%, and a percent sign typed by the user matches itself.
        params.insert(name, QLatin1Char('%') + Dialect::likeEscape(text.trimmed()) + QLatin1Char('%'));
        parts << dialect.like(column, QLatin1Char(':') + name);
    };
    auto equals = [&](const QString &column, const QString &name, const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        params.insert(name, text.trimmed());
        parts << QStringLiteral("%1 = :%2").arg(column, name);
    };
    contains(QStringLiteral("a.ClientCode"), QStringLiteral("shCode"), search.code);
    contains(QStringLiteral("a.ClientName"), QStringLiteral("shName"), search.name);
    equals(QStringLiteral("b.TypeName"), QStringLiteral("shType"), search.typeName);
    equals(QStringLiteral("d.LevelName"), QStringLiteral("shLevel"), search.levelName);
    equals(QStringLiteral("e.KHSoureceName"), QStringLiteral("shSource"), search.sourceName);
    equals(QStringLiteral("f.KHStatusNAme"), QStringLiteral("shStatus"), search.statusName);
    // The brackets keep an OR inside the visibility condition from bypassing the box tests joined
    // with And.
    if (!visibility.trimmed().isEmpty())
        parts << QLatin1Char('(') + visibility.trimmed() + QLatin1Char(')');
    return parts.join(QStringLiteral(" And "));
}

void listClientsForChange(Connection &conn, const ClientSearch &search, const QString &visibility, DataSet &out)
{
    QVariantMap params;
    // This call also fills params, so it must come before the list procedure that binds them.
    const QString condition = clientSearchCondition(conn.dialect(), search, visibility, params);
    P_MoveShareClient(conn, condition, out, params);
}

QString availableOperatorsSql()
{
    // COALESCE lets operators with null flags count as ordinary and active, and the left join
    // keeps those without a department.
    return QStringLiteral("SELECT u.UserNo, u.UserCode, u.UserName, d.DepartmentName FROM JBUser u "
                          "LEFT JOIN JBDepartMent d ON d.DepartmentNo = u.DepartmentNo "
                          "WHERE COALESCE(u.SystemFlag, 0) = 0 AND COALESCE(u.StopFlag, 0) = 0 ORDER BY u.UserCode");
}

QString ownerOperatorsSql()
{
    return QStringLiteral("SELECT UserNo, UserName FROM JBUser "
                          "WHERE COALESCE(SystemFlag, 0) = 0 AND COALESCE(StopFlag, 0) = 0 ORDER BY UserCode");
}

void applyClientChange(Connection &conn, const ClientChange &change)
{
    if (change.clientNos.isEmpty() || change.targets.isEmpty())
        return;
    const QString type = change.kind == ClientChangeKind::Share ? shareTr("共享") : shareTr("转移");
    Transaction tx(conn);
    // Read once, so all log rows of one change carry the same time.
    const QVariant now = conn.dialect().toBindValue(GetServerTime(conn));
    // One key per pair of client and target: 3 clients and 2 targets draw 6. The loops below take
    // exactly one key per pair, so both counts must stay equal.
    const QStringList keys = GetNewTableNos(conn, QStringLiteral("KHOPChange"), QStringLiteral("KHOPChangeNo"),
                                            kClientChangeLogWidth,
                                            int(change.clientNos.size() * change.targets.size()));
    QStringList targets;
    for (const ClientOperator &target : change.targets)
        targets << target.userNo;
    // Sharing passes an empty source, so no operator loses the client; a transfer names the owner
    // to be removed.
    SetClientsOperators(conn, change.clientNos, targets,
                        change.kind == ClientChangeKind::Transfer ? change.source.userNo : QString());

    // The log rows, many to a statement.
    constexpr int rowsPerStatement = 100;
    // Runs on across the batches and is not reset by flush, so each row gets its own key.
    qsizetype next = 0;
    QStringList values;
    QVariantList params;
    // Does nothing when no rows are waiting. With 250 pairs it writes 100, 100 and 50 rows; with
    // 200 the last call finds nothing left.
    auto flush = [&] {
        if (values.isEmpty())
            return;
        // Full batches share one statement the connection keeps prepared.
        conn.runKept(QStringLiteral("INSERT INTO KHOPChange (KHOPChangeNo, ChangeDate, ClientNo, OldOpName, "
                                    "NewOpName, Reasons, ChangeType) VALUES ")
                         + values.join(QLatin1Char(',')),
                     params);
        values.clear();
        params.clear();
    };
    for (const ClientOperator &target : change.targets) {
        for (const QString &clientNo : change.clientNos) {
            values << QStringLiteral("(?,?,?,?,?,?,?)");
            // The seven values follow the INSERT's column order. The source is logged as the old
            // operator for a share as well, though it keeps the client.
            params << keys.at(next++) << now << clientNo << change.source.userName << target.userName
                   << change.reasons << type;
            if (values.size() == rowsPerStatement)
                flush();
        }
    }
    // Writes the last, partly filled batch; it must run before the commit.
    flush();
    tx.commit();
}

QString clientChangeReasonLine(ClientChangeKind kind, const QString &operatorName)
{
    return shareTr("操作员：") + operatorName
        + (kind == ClientChangeKind::Share ? shareTr("  共享客户") : shareTr("  转移客户"));
}

} // namespace tolvex
