/*
 * Keeps the rows of JBGoodsCombine, which say what components a goods is made of. It also answers
 * what an editor needs before adding a row: which goods a typed text means and why a component
 * cannot enter. A save puts each component through that same refusal test inside its own
 * transaction, so it does not depend on the caller having asked first. Refusals are translated
 * text, returned by the test and thrown by the save.
 */
#include "stock/planning/BomRules.h"

#include "database/procedures/ProductionProcedures.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSet>

namespace tolvex::stock {

namespace {

QString bomTr(const char *text)
{
    return QCoreApplication::translate("BomRules", text);
}

QString bomGoodsName(Connection &conn, const QString &goodsNo)
{
    const QVariant name =
        conn.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}});
    // An invalid result falls back to the number, so a message still names the goods.
    return name.isValid() ? name.toString() : goodsNo;
}

} // namespace

QString FindBomComponent(Connection &conn, const QString &text)
{
    if (text.isEmpty())
        return {};
    // The name is tried over the whole table before the code: a goods named A1 wins over another
    // whose code is A1.
    for (const char *field : {"GoodsName", "GoodsCode"}) {
        const QVariant found = conn.scalar(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE COALESCE(StopFlag, 0) = 0 "
                                                          "AND COALESCE(CombineFlag, 0) = 1 AND %1 = :t ORDER BY GoodsNo")
                                                   .arg(QString::fromLatin1(field))
                                               + conn.dialect().limit(1),
                                           {{QStringLiteral("t"), text}});
        if (found.isValid() && !found.isNull())
            return found.toString();
    }
    return {};
}

QString BomComponentRefusal(Connection &conn, const QString &goodsNo, const QString &componentNo)
{
    if (!BomClosesCycle(conn, goodsNo, componentNo))
        return {};
    // Reached only when the cycle test has said yes; the comparison just picks the message.
    if (goodsNo == componentNo)
        return bomTr("商品不能作为自己的物料！");
    return bomTr("商品%1的物料中已含有本商品，不能作为本商品的物料！").arg(bomGoodsName(conn, componentNo));
}

void SaveBom(Connection &conn, const QString &goodsNo, const QList<BomComponent> &components)
{
    Transaction tx(conn);
    // Two rewrites at once could each add half of a cycle.
    conn.lockSection(QStringLiteral("JBGoodsCombine"));
    // The whole list is rewritten, so empty `components` leave the goods without rows. A refusal
    // below throws before the commit, and this delete is then not kept.
    conn.exec(QStringLiteral("DELETE FROM JBGoodsCombine WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}});
    QSet<QString> seen;
    for (const BomComponent &c : components) {
        if (c.componentNo.isEmpty())
            continue;
        if (seen.contains(c.componentNo))
            throw Error(ErrorKind::Refused, bomTr("商品") + bomGoodsName(conn, c.componentNo) + bomTr(" 已存在！"));
        seen.insert(c.componentNo);
        const QString refusal = BomComponentRefusal(conn, goodsNo, c.componentNo);
        if (!refusal.isEmpty())
            throw Error(ErrorKind::Refused, refusal);
        conn.exec(QStringLiteral("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES (:g, :c, :q, :l)"),
                  {{QStringLiteral("g"), goodsNo},
                   {QStringLiteral("c"), c.componentNo},
                   {QStringLiteral("q"), c.quantity.toVariant()},
                   {QStringLiteral("l"), c.loseRate}});
    }
    tx.commit();
}

} // namespace tolvex::stock
