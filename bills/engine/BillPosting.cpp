/*
 * Turns a bill action's context into the one the posting routines take, and collects the goods
 * whose cost locks must come before any posting. The numbers in BillContext decide which bill is
 * posted and which receives costs. Locking goes by the rows stored in the database, not by a
 * record in memory.
 */
#include "bills/engine/BillPosting.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <QMutex>
#include <QSqlQuery>

namespace tolvex::bills {

PostingContext postingContextOf(const BillContext &ctx)
{
    PostingContext p(ctx.conn);
    p.moduleNo = ctx.desc.moduleNo;
    p.userName = ctx.env.userName;
    p.minusStorage = ctx.env.minusStorage;
    p.underCostSale = ctx.env.underCostSale;
    if (!ctx.postedNo.isEmpty()) {
        p.billTable = ctx.desc.masterTable;
        p.billNo = ctx.postedNo;
        p.undoing = ctx.undoing;
        // A red copy posts under the reversed bill's number but has its costs written to its own
        // lines; an un-audit names no costed bill, so both value fields keep their defaults.
        if (!ctx.costedNo.isEmpty()) {
            p.valueTable = ctx.desc.masterTable;
            p.valueOrderNo = ctx.costedNo;
        }
    }
    return p;
}

namespace {

// Whether the table has a GoodsNo column (asked once per table).
bool tableHasGoodsNo(Connection &conn, const QString &table)
{
    // The mutex stays held across the column query, so threads wait instead of asking twice. The
    // answer lasts for the process, keyed by table name alone.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(table);
    if (found != known.cend())
        return *found;
    const bool has = conn.columns(table).contains(QStringLiteral("GoodsNo"), Qt::CaseInsensitive);
    known.insert(table, has);
    return has;
}

} // namespace

void LockBillGoods(Connection &conn, const BillDescriptor &desc, const QString &orderNo)
{
    if (!conn.isPostgres())
        return; // nothing to lock (LockGoodsCosts)
    QStringList goods;
    for (const QString &table : {desc.masterTable, desc.detailTable}) {
        if (table.isEmpty() || !tableHasGoodsNo(conn, table))
            continue;
        QSqlQuery q = conn.exec(QStringLiteral("SELECT GoodsNo FROM %1 WHERE %2 = :n AND GoodsNo IS NOT NULL")
                                    .arg(table, desc.keyColumn),
                                {{QStringLiteral("n"), orderNo}});
        while (q.next())
            goods << q.value(0).toString();
    }
    LockGoodsCosts(conn, goods);
}

} // namespace tolvex::bills
