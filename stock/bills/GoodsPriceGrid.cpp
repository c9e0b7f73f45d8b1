#include "stock/bills/GoodsPriceGrid.h"

#include "stock/bills/CostAdjust.h"
#include "database/procedures/StockProcedures.h"

#include "foundation/routines/CommonRoutines.h"
#include "platform/core/Decimal.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace tolvex::stock {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("tolvex::stock::GoodsPriceGrid", text); }

// Whether a value was changed: numbers compare as exact decimals.
bool changed(const QVariant &now, const QVariant &before)
{
    if (now.isNull() || before.isNull())
        return now.isNull() != before.isNull();
    bool a = false, b = false;
    const Decimal x = Decimal::fromVariant(now, &a);
    const Decimal y = Decimal::fromVariant(before, &b);
    if (a && b)
        return x != y;
    return now.toString() != before.toString();
}

} // namespace

const QStringList &goodsCostColumns()
{
    static const QStringList c{QStringLiteral("CostPrice"), QStringLiteral("LastBuyPrice")};
    return c;
}

void OpenGoodsPrices(Connection &conn, DataSet &ds, const QString &code, const QString &name)
{
    const QString sql = GetModuleSQL(conn, QStringLiteral("SqlSetGoodsPrice"));
    if (sql.isEmpty())
        throw Error(ErrorKind::Data, tr("没有找到商品价格的查询语句！"));
    // The statement takes the report condition in its "%s"; here every row.
    ds.open(conn,
            QStringLiteral("SELECT * FROM (%1) q WHERE q.GoodsCode LIKE :c AND q.GoodsName LIKE :n ORDER BY q.GoodsCode")
                .arg(QString(sql).replace(QLatin1String("%s"), QLatin1String(" 1=1 "))),
            {{QStringLiteral("c"), QLatin1Char('%') + code.trimmed() + QLatin1Char('%')},
             {QStringLiteral("n"), QLatin1Char('%') + name.trimmed() + QLatin1Char('%')}});
}

int SaveGoodsPrices(Connection &conn, DataSet &ds, bool mayEdit, bool mayCost)
{
    if (!mayEdit)
        throw Error(ErrorKind::Refused, tr("对不起，您没有修改商品价格的权限！"));
    ds.checkBrowseMode();
    const QString key = QStringLiteral("GoodsNo");
    const QString stamp = QStringLiteral("DownLogNo");
    QStringList columns;
    for (const QString &c : conn.columns(QStringLiteral("JBGoods")))
        if (ds.hasField(c) && c.compare(key, Qt::CaseInsensitive) != 0 && c.compare(stamp, Qt::CaseInsensitive) != 0)
            columns << ds.fieldDef(ds.fieldIndex(c)).name;
    DataSet::PositionKeeper keep(ds);
    // The changed goods in goods-number order: the rows of two saves, and of
    // a save and a posting, are always locked in the same order.
    std::vector<std::pair<QString, int>> rows;
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.rowStatusAt(r) == DataSet::RowStatus::Modified)
            rows.emplace_back(ds.valueAt(r, ds.fieldIndex(key)).toString(), r);
    std::sort(rows.begin(), rows.end());
    const QString cost = QStringLiteral("CostPrice");
    Transaction tx(conn);
    conn.lockSection(QStringLiteral("DownLogNo:jbgoods"));
    qint64 next = GetMaxFieldValue(conn, QStringLiteral("JBGoods"), stamp) + 1;
    int written = 0;
    for (const auto &[goods, r] : rows) {
        ds.moveToRow(r);
        if (goods.isEmpty() || ds.value(QStringLiteral("GoodsCode")).toString().isEmpty())
            continue;
        QStringList sets;
        QVariantMap params{{QStringLiteral("k"), ds.value(key)}, {QStringLiteral("stamp"), next}};
        int i = 0;
        for (const QString &c : columns) {
            if (!changed(ds.value(c), ds.originalValue(c)))
                continue;
            if (!mayCost && goodsCostColumns().contains(c, Qt::CaseInsensitive))
                throw Error(ErrorKind::Refused, tr("对不起，您没有修改商品成本价的权限！"));
            const QString p = QStringLiteral("v%1").arg(i++);
            sets << QStringLiteral("%1 = :%2").arg(c, p);
            params.insert(p, ds.value(c));
        }
        if (sets.isEmpty())
            continue;
        const int n = conn.execUpdate(QStringLiteral("UPDATE JBGoods SET %1, DownLogNo = :stamp WHERE GoodsNo = :k")
                                          .arg(sets.join(QStringLiteral(", "))),
                                      params);
        if (n != 1)
            throw Error(ErrorKind::Data, tr("商品已被删除，不能保存：") + ds.value(QStringLiteral("GoodsCode")).toString());
        // A new cost values the goods' stock and its open cost layers at it, in
        // every store, as a cost adjustment does. The goods row is written (locked) before its stock
        // rows, the order the postings lock them in.
        if (ds.hasField(cost) && changed(ds.value(cost), ds.originalValue(cost)))
            SetGoodsCost(conn, goods, Decimal::fromVariant(ds.value(cost)));
        ++next;
        ++written;
    }
    tx.commit();
    ds.acceptUpdates();
    return written;
}

} // namespace tolvex::stock
