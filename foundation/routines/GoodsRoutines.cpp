/*
 * Adds the lay-by goods row when it is missing. The lock, the lookup, the new key and the insert
 * share one transaction, so the section lock must be taken before the lookup: a second program
 * then waits and finds the finished row.
 */
#include "foundation/routines/GoodsRoutines.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/db/Connection.h"

namespace tolvex {

bool EnsureLayByGoods(Connection &conn)
{
    Transaction tx(conn);
    conn.lockSection(QStringLiteral("JBGoods.LayBy"));
    // The till finds the row by its code, so the code decides whether it is there.
    const QVariant found = conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsCode = :c"),
                                       {{QStringLiteral("c"), QStringLiteral("LayBy001")}});
    // Nothing has been written on this path, so leaving without a commit loses nothing.
    if (found.isValid())
        return true;
    const QString goodsNo = GetNewTableNo(conn, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), 6);
    if (goodsNo.isEmpty())
        return false;
    // One above the highest stamp in use, so the new row sorts after all stamped rows.
    const qint64 downLogNo = GetMaxFieldValue(conn, QStringLiteral("JBGoods"), QStringLiteral("DownLogNo")) + 1;
    conn.exec(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, SalesType, StopFlag, "
                             "DiscountFlag, CombineFlag, StoreFlag, NewFlag, DownLogNo) "
                             "VALUES (:no, :code, :name, :bar, 0, 0, 0, 0, 1, 0, :log)"),
              {{QStringLiteral("no"), goodsNo},
               {QStringLiteral("code"), QStringLiteral("LayBy001")},
               {QStringLiteral("name"), QStringLiteral("LayBy")},
               {QStringLiteral("bar"), QStringLiteral("LayBy001")},
               {QStringLiteral("log"), downLogNo}});
    tx.commit();
    return true;
}

} // namespace tolvex
