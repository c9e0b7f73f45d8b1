#pragma once

// Goods numbered 1..count, each with a main bar code and one auxiliary code
// (JBGoodsBarCode), as the bar-code look-up benchmarks fill them, and the
// spread order in which they ask for the codes.

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QString>

#include <cstdint>
#include <functional>

namespace tolvex::bench {

inline QString codedGoodsNo(int i) { return QStringLiteral("1111%1").arg(i, 6, 10, QLatin1Char('0')); }
inline QString mainBarCode(int i) { return QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')); }
inline QString auxBarCode(int i) { return QStringLiteral("AUX%1").arg(i, 10, 10, QLatin1Char('0')); }

// The goods asked for n-th: spread over the table.
inline int spreadGoods(int64_t n, int count) { return int((n * 7919) % count) + 1; }

// Inserts the goods and their auxiliary codes in one transaction. JBGoods
// gets GoodsNo, GoodsCode, GoodsName, BarCode, Model and BaseUnit, then
// `moreColumns` with `moreValues` (placeholders from position 6 on, bound by
// `bindMore` for goods i).
inline void fillCodedGoods(Connection &c, int count, const QString &moreColumns, const QString &moreValues,
                           const std::function<void(QSqlQuery &, int)> &bindMore)
{
    Transaction tx(c);
    QSqlQuery goods = c.prepare(QStringLiteral("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, "
                                               "BaseUnit, %1) VALUES (?, ?, ?, ?, ?, ?, %2)")
                                    .arg(moreColumns, moreValues));
    QSqlQuery aux = c.prepare(QStringLiteral("INSERT INTO JBGoodsBarCode (GoodsNo, BarCode, UnitType) VALUES (?, ?, ?)"));
    for (int i = 1; i <= count; ++i) {
        goods.bindValue(0, codedGoodsNo(i));
        goods.bindValue(1, QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')));
        goods.bindValue(2, QStringLiteral("商品%1号").arg(i));
        goods.bindValue(3, mainBarCode(i));
        goods.bindValue(4, QStringLiteral("规格%1").arg(i % 37));
        goods.bindValue(5, QStringLiteral("个"));
        bindMore(goods, i);
        c.execPrepared(goods);
        aux.bindValue(0, codedGoodsNo(i));
        aux.bindValue(1, auxBarCode(i));
        aux.bindValue(2, i % 3);
        c.execPrepared(aux);
    }
    tx.commit();
}

} // namespace tolvex::bench
