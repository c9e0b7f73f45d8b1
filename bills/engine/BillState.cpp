/*
 * Reads a bill's stored flags and works out from them, the window mode and the user's rights which
 * actions the bill window offers. readStoredFlags queries the master row and the linked source
 * tables; after that no database is needed, since status() and enabledActions work on the values
 * alone. A bill whose number turns up in a linked source table counts as generated, and Browse
 * mode then withholds the actions that would change or reverse it.
 */
#include "bills/engine/BillState.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>

namespace tolvex::bills {

BillStatus StoredFlags::status() const
{
    // The order of the tests decides the result: checkFlag 1 with both redFlag and hasRed 1 gives
    // RedCopy, while checkFlag 0 gives Unaudited whatever the other two hold.
    if (!exists)
        return BillStatus::None;
    if (checkFlag != 1)
        return BillStatus::Unaudited;
    if (redFlag == 1)
        return BillStatus::RedCopy;
    if (hasRed == 1)
        return BillStatus::Reversed;
    return BillStatus::Audited;
}

bool isGeneratedBill(Connection &conn, const BillDescriptor &desc, const QString &orderNo)
{
    if (orderNo.isEmpty())
        return false;
    for (const GeneratedLink &link : desc.generatedFrom) {
        const QVariant n = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :n")
                                           .arg(link.sourceTable, link.linkColumn),
                                       {{QStringLiteral("n"), orderNo}});
        if (n.toInt() > 0)
            return true;
    }
    return false;
}

StoredFlags readStoredFlags(Connection &conn, const BillDescriptor &desc, const QString &orderNo)
{
    StoredFlags f;
    if (orderNo.isEmpty())
        return f;
    if (desc.viewOnly) {
        // Bills without audit or reversal columns (the till's).
        f.exists = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :n").arg(desc.masterTable, desc.keyColumn),
                               {{QStringLiteral("n"), orderNo}})
                       .toInt()
                   > 0;
        return f;
    }
    QSqlQuery q = conn.exec(QStringLiteral("SELECT CheckFlag, RedFlag, HasRed FROM %1 WHERE %2 = :n")
                                .arg(desc.masterTable, desc.keyColumn),
                            {{QStringLiteral("n"), orderNo}});
    if (!q.next())
        return f;
    f.exists = true;
    // A NULL column becomes 0 through toInt(), so a NULL CheckFlag makes the bill Unaudited.
    f.checkFlag = q.value(0).toInt();
    f.redFlag = q.value(1).toInt();
    f.hasRed = q.value(2).toInt();
    f.generated = isGeneratedBill(conn, desc, orderNo);
    return f;
}

ActionRights ActionRights::all()
{
    ActionRights r;
    r.add = r.edit = r.deleteOrder = r.print = r.excel = r.check = r.red = r.unCheck = true;
    return r;
}

ActionStates enabledActions(WindowMode mode, const StoredFlags &stored, const ActionRights &rights, bool billHasRed)
{
    ActionStates a;
    a.quit = true;
    a.excel = rights.excel;
    if (mode != WindowMode::Browse) {
        a.cancel = true;
        a.save = true;
        a.deleteLine = true;
        return a;
    }
    a.add = rights.add;
    a.query = true;
    a.navigate = true;
    a.print = rights.print;
    const BillStatus s = stored.status();
    const bool locked = stored.generated;
    // None, RedCopy and Reversed enter neither branch, so such a bill can still be printed and
    // navigated from but not edited, deleted, audited or reversed.
    if (s == BillStatus::Unaudited && !locked) {
        a.edit = rights.edit;
        a.deleteOrder = rights.deleteOrder;
        a.check = rights.check;
    } else if (s == BillStatus::Audited && !locked) {
        a.red = rights.red && billHasRed;
        a.unCheck = rights.unCheck;
    }
    return a;
}

} // namespace tolvex::bills
