/*
 * Resolves typed text by running the exact lookups one after another and stopping at the first
 * that returns a row. When all of them miss, a search for the text inside code and name decides
 * between none, one and several. Stopped goods are left out everywhere, with a NULL StopFlag
 * counting as in use.
 */
#include "bills/engine/GoodsByText.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

#include <QSqlQuery>

namespace tolvex::bills {

GoodsByText findGoodsByText(Connection &conn, const QString &text)
{
    GoodsByText found;
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return found;
    struct Rule
    {
        const char *sql;
        bool barCode;
    };
    static const Rule exact[] = {
        {"SELECT GoodsNo, BarCode FROM JBGoods WHERE COALESCE(StopFlag,0)=0 AND GoodsName = :t", false},
        {"SELECT GoodsNo, BarCode FROM JBGoods WHERE COALESCE(StopFlag,0)=0 AND GoodsCode = :t", false},
        {"SELECT GoodsNo, BarCode FROM JBGoods WHERE COALESCE(StopFlag,0)=0 AND BarCode = :t AND BarCode <> ''", true},
        {"SELECT b.GoodsNo, b.BarCode FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
         "WHERE COALESCE(g.StopFlag,0)=0 AND b.BarCode = :t",
         true},
    };
    for (const Rule &r : exact) {
        QSqlQuery q = conn.exec(QString::fromUtf8(r.sql), {{QStringLiteral("t"), typed}});
        if (q.next()) {
            found.kind = GoodsByText::One;
            found.goodsNo = q.value(0).toString();
            // The typed text is kept rather than the goods' own bar code, because an auxiliary
            // code can differ from it. A match by name or code leaves barCode empty.
            found.barCode = r.barCode ? typed : QString();
            return found;
        }
    }
    // The goods dialog searches code and name for the text: two rows are
    // enough to know whether it has a choice to offer.
    const Dialect &d = conn.dialect();
    const QString sql = QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE COALESCE(StopFlag,0)=0 AND (%1 OR %2) "
                                       "ORDER BY GoodsCode LIMIT 2")
                            .arg(d.like(QStringLiteral("GoodsCode"), QStringLiteral(":p")),
                                 d.like(QStringLiteral("GoodsName"), QStringLiteral(":n")));
    // The text is escaped before the wildcards are put around it; the other way round, the outer %
    // signs would be escaped as well.
    const QString pattern = QLatin1Char('%') + Dialect::likeEscape(typed) + QLatin1Char('%');
    QSqlQuery q = conn.exec(sql, {{QStringLiteral("p"), pattern}, {QStringLiteral("n"), pattern}});
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    // With no row at all, found is returned as it started, with kind None.
    if (rows.size() == 1) {
        found.kind = GoodsByText::One;
        found.goodsNo = rows.first();
    } else if (rows.size() > 1) {
        found.kind = GoodsByText::Several;
    }
    return found;
}

} // namespace tolvex::bills
