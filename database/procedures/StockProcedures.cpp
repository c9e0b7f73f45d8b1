#include "database/procedures/StockProcedures.h"

#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace tolvex {

namespace stockproc_detail {

std::atomic<int> g_storageCountType{0};

std::function<int()> &storageCountSource()
{
    static std::function<int()> source;
    return source;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("StockProcedures", text);
}

void requireFlag(int value, const char *name)
{
    if (value != 0 && value != 1)
        throw Error(ErrorKind::Internal,
                    tr("参数 %1 只能为 0 或 1，收到 %2").arg(QString::fromLatin1(name)).arg(value));
}

Decimal dec(const QVariant &v)
{
    return Decimal::fromVariant(v);
}

// (stock x cost + qty x price) / (stock + qty), computed from the exact
// products and rounded once, half away from zero.
Decimal movedAverage(const Decimal &stock, const Decimal &cost, const Decimal &qty, const Decimal &price)
{
    const __int128 num = static_cast<__int128>(stock.raw()) * cost.raw()
                       + static_cast<__int128>(qty.raw()) * price.raw();
    const __int128 den = static_cast<__int128>((stock + qty).raw());
    __int128 quotient = num / den;
    const __int128 rest = num % den;
    const __int128 absRest = rest < 0 ? -rest : rest;
    const __int128 absDen = den < 0 ? -den : den;
    if (absRest * 2 >= absDen)
        quotient += ((num < 0) != (den < 0)) ? -1 : 1;
    if (quotient > Decimal::MaxRaw || quotient < -Decimal::MaxRaw)
        throw DecimalError(tr("成本价超出范围"));
    return Decimal::fromRaw(static_cast<qint64>(quotient));
}

// The last valued movement of a goods, kept so that its reversal can give
// back the exact cost it replaced.
struct CostSlot
{
    bool present = false;
    Decimal lastQty;
    Decimal lastPrice;
    Decimal stockBefore;
    Decimal costBefore;
    Decimal costAfter;
};

// Everything the costing of one goods starts from, read in one statement.
// The caller holds the goods' lock (LockGoodsCosts) before: the statement
// then sees every movement committed before it and none is pending.
struct GoodsCostState
{
    bool exists = false;
    Decimal cost;
    Decimal stock; // over every store
    CostSlot slot;
    std::optional<Decimal> pendingQty;
    Decimal pendingPrice;
};

GoodsCostState readCostState(Connection &conn, const QString &goodsNo)
{
    static const QString base = QStringLiteral(
        "SELECT g.CostPrice, (SELECT SUM(s.Quantity) FROM CKCurrStore s WHERE s.GoodsNo = g.GoodsNo), "
        "c.LastQty, c.LastPrice, c.StockBefore, c.CostBefore, c.CostAfter, c.PendingQty, c.PendingPrice "
        "FROM JBGoods g LEFT JOIN CKGoodsCost c ON c.GoodsNo = g.GoodsNo WHERE g.GoodsNo = :g");
    QSqlQuery &q = conn.execCached(base, {{QStringLiteral("g"), goodsNo}});
    GoodsCostState st;
    if (q.next()) {
        st.exists = true;
        st.cost = dec(q.value(0));
        st.stock = dec(q.value(1));
        if (!q.value(2).isNull()) {
            st.slot.present = true;
            st.slot.lastQty = dec(q.value(2));
            st.slot.lastPrice = dec(q.value(3));
            st.slot.stockBefore = dec(q.value(4));
            st.slot.costBefore = dec(q.value(5));
            st.slot.costAfter = dec(q.value(6));
        }
        if (!q.value(7).isNull()) {
            st.pendingQty = dec(q.value(7));
            st.pendingPrice = dec(q.value(8));
        }
    }
    q.finish();
    return st;
}

// Statements over many goods run per chunk of this many; full chunks and
// single goods use kept statements.
constexpr int kChunk = 100;

// Runs the statement for a chunk of n goods and hands its rows to `read`.
void runChunk(Connection &conn, int n, const QString &sql, const QVariantList &params,
              const Connection::KeptRowReader &read = {})
{
    if (n == kChunk || n == 1) {
        conn.runKept(sql, params, read);
    } else {
        QSqlQuery q = conn.execPositional(sql, params);
        if (read) {
            const KeptRow row(q);
            while (q.next())
                read(row);
        }
    }
}

// "?, ?, ?" (n times `one`).
QString repeated(const QString &one, int n, const QString &separator = QStringLiteral(", "))
{
    QStringList parts;
    parts.reserve(n);
    for (int i = 0; i < n; ++i)
        parts << one;
    return parts.join(separator);
}

// The costing states of several goods, in a vector with an index by goods
// number (the states are large: the hash holds only their positions).
struct CostStates
{
    std::vector<GoodsCostState> states;
    QHash<QString, int> index;

    // Position of the goods' state; -1 when it has none.
    int indexOf(const QString &goodsNo) const { return index.value(goodsNo, -1); }
};

// The costing states of several goods (one statement per hundred); the
// caller holds their locks.
CostStates readCostStates(Connection &conn, QStringList goods)
{
    goods.sort();
    CostStates out;
    out.states.reserve(size_t(goods.size()));
    out.index.reserve(goods.size());
    for (int from = 0; from < goods.size(); from += kChunk) {
        const int n = qMin(kChunk, int(goods.size()) - from);
        QString sql = QStringLiteral(
            "SELECT g.GoodsNo, g.CostPrice, (SELECT SUM(s.Quantity) FROM CKCurrStore s WHERE s.GoodsNo = g.GoodsNo), "
            "c.LastQty, c.LastPrice, c.StockBefore, c.CostBefore, c.CostAfter "
            "FROM JBGoods g LEFT JOIN CKGoodsCost c ON c.GoodsNo = g.GoodsNo WHERE g.GoodsNo IN (%1) "
            "ORDER BY g.GoodsNo").arg(repeated(QStringLiteral("?"), n));
        runChunk(conn, n, sql, QVariantList(goods.cbegin() + from, goods.cbegin() + from + n), [&out](const KeptRow &q) {
            GoodsCostState &st = out.states.emplace_back();
            st.exists = true;
            st.cost = dec(q.value(1));
            st.stock = dec(q.value(2));
            if (!q.value(3).isNull())
                st.slot = {true, dec(q.value(3)), dec(q.value(4)), dec(q.value(5)), dec(q.value(6)), dec(q.value(7))};
            out.index.insert(q.value(0).toString(), int(out.states.size()) - 1);
        });
    }
    return out;
}

// The last valued movements of the goods (an absent one clears it).
void writeSlots(Connection &conn, const QList<std::pair<QString, CostSlot>> &lastMoves)
{
    const QVariant none;
    for (int from = 0; from < lastMoves.size(); from += kChunk) {
        const int n = qMin(kChunk, int(lastMoves.size()) - from);
        QVariantList p;
        for (int i = from; i < from + n; ++i) {
            const CostSlot &s = lastMoves.at(i).second;
            p << lastMoves.at(i).first << (s.present ? s.lastQty.toVariant() : none)
              << (s.present ? s.lastPrice.toVariant() : none) << (s.present ? s.stockBefore.toVariant() : none)
              << (s.present ? s.costBefore.toVariant() : none) << (s.present ? s.costAfter.toVariant() : none);
        }
        runChunk(conn, n,
                 QStringLiteral("INSERT INTO CKGoodsCost (GoodsNo, LastQty, LastPrice, StockBefore, CostBefore, CostAfter) "
                                "VALUES %1 ON CONFLICT (GoodsNo) DO UPDATE SET "
                                "LastQty = excluded.LastQty, LastPrice = excluded.LastPrice, "
                                "StockBefore = excluded.StockBefore, CostBefore = excluded.CostBefore, "
                                "CostAfter = excluded.CostAfter")
                     .arg(repeated(QStringLiteral("(?, ?, ?, ?, ?, ?)"), n)),
                 p);
    }
}

void writeSlot(Connection &conn, const QString &goodsNo, const CostSlot &s)
{
    writeSlots(conn, {{goodsNo, s}});
}

// New costs of several goods: the goods, then every stock row of theirs that
// does not carry the new cost yet (with its value).
void writeGoodsCosts(Connection &conn, const QList<std::pair<QString, Decimal>> &costs)
{
    SetGoodsMoney(conn, QStringLiteral("CostPrice"), costs);
    const QString goodsCost = QStringLiteral("(SELECT g.CostPrice FROM JBGoods g WHERE g.GoodsNo = CKCurrStore.GoodsNo)");
    for (int from = 0; from < costs.size(); from += kChunk) {
        const int n = qMin(kChunk, int(costs.size()) - from);
        QVariantList keys;
        for (int i = from; i < from + n; ++i)
            keys << costs.at(i).first;
        runChunk(conn, n,
                 QStringLiteral("UPDATE CKCurrStore SET CostPrice = %1, Amount = ROUND(COALESCE(Quantity, 0) * %1, 4) "
                                "WHERE GoodsNo IN (%2) AND (CostPrice IS NULL OR CostPrice <> %1)")
                     .arg(goodsCost, repeated(QStringLiteral("?"), n)),
                 keys);
    }
}

// Whether a valued movement is the exact reversal of the slot's movement with
// nothing moved since: the same quantity the other way at the same price, the
// stock back where that movement left it and the cost it left.
bool reverses(const CostSlot &slot, const Decimal &moved, const Decimal &price, const Decimal &stock,
              const Decimal &cost)
{
    return slot.present && slot.lastQty == -moved && slot.lastPrice == price
        && slot.stockBefore + slot.lastQty == stock && slot.costAfter == cost;
}

// One valued movement (signed `moved` at `price`) under the weighted average
// or the last purchase price: the state's cost, last movement and stock move
// on. Returns the new cost.
Decimal valueMovement(GoodsCostState &st, CostingMethod method, const Decimal &moved, const Decimal &price)
{
    Decimal next = st.cost;
    if (reverses(st.slot, moved, price, st.stock, st.cost)) {
        // The exact reversal of the last valued movement, with nothing moved
        // since: the cost it replaced comes back.
        next = st.slot.costBefore;
        st.slot = CostSlot();
    } else {
        if (method == CostingMethod::WeightedAverage) {
            if ((st.stock + moved).sign() > 0) {
                next = st.stock.sign() > 0 ? movedAverage(st.stock, st.cost, moved, price) : price;
                if (next.sign() < 0)
                    next = Decimal();
            }
        } else if (moved.sign() > 0 && price.sign() > 0) {
            next = price;
        }
        st.slot = {true, moved, price, st.stock, st.cost, next};
    }
    st.cost = next;
    return next;
}

// ---- cost layers (first in first out, last in first out) -------------------

struct Layer
{
    qint64 no = 0;
    Decimal quantity;
    Decimal price;
};

// Layers holding stock, oldest first.
std::vector<Layer> openLayers(Connection &conn, const QString &goodsNo)
{
    std::vector<Layer> out;
    QSqlQuery &q = conn.execCached(QStringLiteral("SELECT LayerNo, Quantity, Price FROM CKCostLayer "
                                           "WHERE GoodsNo = :g AND Quantity > 0 ORDER BY LayerNo"),
                            {{QStringLiteral("g"), goodsNo}});
    while (q.next())
        out.push_back({q.value(0).toLongLong(), dec(q.value(1)), dec(q.value(2))});
    q.finish();
    return out;
}

bool hasAnyLayer(Connection &conn, const QString &goodsNo)
{
    return conn.scalarCached(QStringLiteral("SELECT COUNT(*) FROM CKCostLayer WHERE GoodsNo = :g"),
                       {{QStringLiteral("g"), goodsNo}}).toLongLong() > 0;
}

void addLayer(Connection &conn, const QString &goodsNo, const Decimal &qty, const Decimal &price)
{
    conn.execCached(QStringLiteral("INSERT INTO CKCostLayer (GoodsNo, InQty, Quantity, Price) VALUES (:g, :i, :q, :p)"),
              {{QStringLiteral("g"), goodsNo}, {QStringLiteral("i"), qty.toVariant()},
               {QStringLiteral("q"), qty.toVariant()}, {QStringLiteral("p"), price.toVariant()}});
}

void changeLayer(Connection &conn, qint64 layerNo, const Decimal &delta)
{
    conn.execCached(QStringLiteral("UPDATE CKCostLayer SET Quantity = ROUND(Quantity + :d, 4) WHERE LayerNo = :n"),
              {{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("n"), layerNo}});
}

// Takes up to `wanted` from the layers in the given order; returns what was
// taken per layer.
std::vector<std::pair<qint64, Decimal>> takeFromLayers(Connection &conn, const std::vector<Layer> &ordered,
                                                       Decimal wanted)
{
    std::vector<std::pair<qint64, Decimal>> taken;
    for (const Layer &l : ordered) {
        if (wanted.sign() <= 0)
            break;
        const Decimal take = l.quantity < wanted ? l.quantity : wanted;
        if (take.sign() <= 0)
            continue;
        changeLayer(conn, l.no, -take);
        taken.emplace_back(l.no, take);
        wanted -= take;
    }
    return taken;
}

std::vector<Layer> issueOrder(std::vector<Layer> layers, CostingMethod method)
{
    if (method == CostingMethod::LastInFirstOut)
        std::reverse(layers.begin(), layers.end());
    return layers;
}

void applyLayerMovement(Connection &conn, const QString &goodsNo, const Decimal &delta, CostingMethod method,
                        const std::optional<Decimal> &valuedPrice, const Decimal &currentCost,
                        const Decimal &stockBefore)
{
    // Stock that was there before the layers were kept becomes one opening
    // layer at the cost it carried.
    if (!hasAnyLayer(conn, goodsNo) && stockBefore.sign() > 0)
        addLayer(conn, goodsNo, stockBefore, currentCost);

    if (delta.sign() > 0) {
        // Valued goods open a layer of their own; goods coming back without a
        // price return to the layers the latest issues took them from, and
        // what is left over opens a layer at the current cost.
        if (valuedPrice) {
            addLayer(conn, goodsNo, delta, *valuedPrice);
            return;
        }
        Decimal left = delta;
        QSqlQuery &q = conn.execCached(QStringLiteral("SELECT UseNo, LayerNo, Quantity FROM CKCostUse "
                                               "WHERE GoodsNo = :g ORDER BY UseNo DESC"),
                                {{QStringLiteral("g"), goodsNo}});
        std::vector<std::tuple<qint64, qint64, Decimal>> uses;
        while (left.sign() > 0 && q.next()) {
            const Decimal used = dec(q.value(2));
            const Decimal back = used < left ? used : left;
            uses.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong(), back);
            left -= back;
        }
        q.finish();
        for (const auto &[useNo, layerNo, back] : uses) {
            changeLayer(conn, layerNo, back);
            conn.execCached(QStringLiteral("UPDATE CKCostUse SET Quantity = ROUND(Quantity - :b, 4) WHERE UseNo = :n"),
                      {{QStringLiteral("b"), back.toVariant()}, {QStringLiteral("n"), useNo}});
        }
        conn.execCached(QStringLiteral("DELETE FROM CKCostUse WHERE GoodsNo = :g AND Quantity <= 0"),
                  {{QStringLiteral("g"), goodsNo}});
        if (left.sign() > 0)
            addLayer(conn, goodsNo, left, currentCost);
        return;
    }

    const Decimal wanted = -delta;
    std::vector<Layer> layers = openLayers(conn, goodsNo);
    if (valuedPrice) {
        // Goods going back to the supplier (or a reversed receipt) leave the
        // newest layers of their price first.
        std::vector<Layer> ordered;
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            if (it->price == *valuedPrice)
                ordered.push_back(*it);
        for (const Layer &l : issueOrder(layers, method))
            if (l.price != *valuedPrice)
                ordered.push_back(l);
        takeFromLayers(conn, ordered, wanted);
        return;
    }
    const auto taken = takeFromLayers(conn, issueOrder(layers, method), wanted);
    for (const auto &[layerNo, qty] : taken)
        conn.execCached(QStringLiteral("INSERT INTO CKCostUse (GoodsNo, LayerNo, Quantity) VALUES (:g, :l, :q)"),
                  {{QStringLiteral("g"), goodsNo}, {QStringLiteral("l"), layerNo},
                   {QStringLiteral("q"), qty.toVariant()}});
}

// The price of the layer the next issue would take; none without stock.
std::optional<Decimal> nextIssuePrice(Connection &conn, const QString &goodsNo, CostingMethod method)
{
    const QString order = method == CostingMethod::LastInFirstOut ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QSqlQuery &q = conn.execCached(QStringLiteral("SELECT Price FROM CKCostLayer WHERE GoodsNo = :g AND Quantity > 0 "
                                           "ORDER BY LayerNo ") + order + conn.dialect().limit(1),
                            {{QStringLiteral("g"), goodsNo}});
    std::optional<Decimal> price;
    if (q.next())
        price = dec(q.value(0));
    // Left unfinished, the statement would keep the embedded server's read
    // snapshot past the transaction, and every later write of this
    // connection would be refused once another one has written.
    q.finish();
    return price;
}

bool isLayered(CostingMethod m)
{
    return m == CostingMethod::FirstInFirstOut || m == CostingMethod::LastInFirstOut;
}

// The goods' stock row in the store as it stands; none without a row.
std::optional<Decimal> currentStock(Connection &conn, const QString &goodsNo, const QString &storeNo)
{
    QSqlQuery &q = conn.execCachedPositional(
        QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = ?"), {goodsNo, storeNo});
    std::optional<Decimal> now;
    if (q.next())
        now = dec(q.value(0));
    q.finish();
    return now;
}

// A movement refused because the stock would fall below zero: nothing moved.
InOutCurrStockResult refusal(const std::optional<Decimal> &stock)
{
    InOutCurrStockResult r;
    r.ReturnMsg = 1;
    r.ReturnQty = stock.value_or(Decimal());
    return r;
}

// Moves one stock row by `delta`; with `guarded` only when the stock stays at
// zero or above (the test and the movement are one statement). The result's
// quantity is read back only with `wantQty` (or on a refusal). A store
// without a row for the goods gets one, valued at `knownCost` or the goods'.
InOutCurrStockResult moveStockRow(Connection &conn, const QString &goodsNo, const QString &storeNo,
                                  const Decimal &delta, bool guarded, bool wantQty, const Decimal *knownCost)
{
    static const QString move = QStringLiteral(
        "UPDATE CKCurrStore SET Quantity = ROUND(COALESCE(Quantity, 0) + ?, 4), "
        "Amount = ROUND(ROUND(COALESCE(Quantity, 0) + ?, 4) * COALESCE(CostPrice, 0), 4) "
        "WHERE GoodsNo = ? AND StoreNo = ?");
    static const QString guardedMove = move + QStringLiteral(" AND ROUND(COALESCE(Quantity, 0) + ?, 4) >= 0");
    InOutCurrStockResult result;
    const QVariant d = delta.toVariant();
    QVariantList p{d, d, goodsNo, storeNo};
    if (guarded)
        p << d;
    QString sql = guarded ? guardedMove : move;
    if (wantQty)
        sql += QStringLiteral(" RETURNING Quantity");
    bool moved = false;
    {
        QSqlQuery &q = conn.execCachedPositional(sql, p);
        if (wantQty) {
            if (q.next()) {
                moved = true;
                result.ReturnQty = dec(q.value(0));
            }
        } else {
            moved = q.numRowsAffected() == 1;
        }
        q.finish();
    }
    if (moved)
        return result;
    const std::optional<Decimal> now = currentStock(conn, goodsNo, storeNo);
    if (now || guarded)
        return refusal(now);
    // The first movement of the goods in this store.
    const Decimal rowCost = knownCost ? *knownCost
                                      : dec(conn.scalarCached(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                                              {{QStringLiteral("g"), goodsNo}}));
    QSqlQuery &ins = conn.execCached(
        QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) "
                       "VALUES (:g, :s, :d, :c, :a) ON CONFLICT (GoodsNo, StoreNo) DO UPDATE SET "
                       "Quantity = ROUND(COALESCE(CKCurrStore.Quantity, 0) + excluded.Quantity, 4), "
                       "Amount = ROUND(ROUND(COALESCE(CKCurrStore.Quantity, 0) + excluded.Quantity, 4) "
                       "* COALESCE(CKCurrStore.CostPrice, 0), 4) RETURNING Quantity"),
        {{QStringLiteral("g"), goodsNo}, {QStringLiteral("s"), storeNo}, {QStringLiteral("d"), d},
         {QStringLiteral("c"), rowCost.toVariant()}, {QStringLiteral("a"), (delta * rowCost).toVariant()}});
    if (ins.next())
        result.ReturnQty = dec(ins.value(0));
    ins.finish();
    return result;
}

// Moves one stock row by `delta` in one statement and gives it the goods'
// `cost` (with its value); a store without a row gets one. With `guarded`
// only when the stock stays at zero or above. The result's quantity is only
// set on a refusal.
InOutCurrStockResult moveValuedStockRow(Connection &conn, const QString &goodsNo, const QString &storeNo,
                                        const Decimal &delta, bool guarded, const Decimal &cost)
{
    const QVariant d = delta.toVariant();
    const QVariant c = cost.toVariant();
    if (!guarded) {
        conn.runKept(
            QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) VALUES (?, ?, ?, ?, ?) "
                           "ON CONFLICT (GoodsNo, StoreNo) DO UPDATE SET "
                           "Quantity = ROUND(COALESCE(CKCurrStore.Quantity, 0) + excluded.Quantity, 4), "
                           "CostPrice = excluded.CostPrice, "
                           "Amount = ROUND(ROUND(COALESCE(CKCurrStore.Quantity, 0) + excluded.Quantity, 4) "
                           "* excluded.CostPrice, 4)"),
            {goodsNo, storeNo, d, c, (delta * cost).toVariant()});
        return {};
    }
    const bool moved =
        conn.runKept(QStringLiteral("UPDATE CKCurrStore SET Quantity = ROUND(COALESCE(Quantity, 0) + ?, 4), CostPrice = ?, "
                                    "Amount = ROUND(ROUND(COALESCE(Quantity, 0) + ?, 4) * ?, 4) "
                                    "WHERE GoodsNo = ? AND StoreNo = ? AND ROUND(COALESCE(Quantity, 0) + ?, 4) >= 0"),
                     {d, c, d, c, goodsNo, storeNo, d})
        == 1;
    if (moved)
        return {};
    return refusal(currentStock(conn, goodsNo, storeNo));
}

} // namespace stockproc_detail

using namespace stockproc_detail;

void SetGoodsMoney(Connection &conn, const QString &column, const QList<std::pair<QString, Decimal>> &listed,
                   const QString &sameColumn, const QVariant &sameValue)
{
    // One value per goods (a CASE takes its first match): the last one listed.
    QList<std::pair<QString, Decimal>> values;
    QHash<QString, qsizetype> at;
    values.reserve(listed.size());
    for (const auto &v : listed) {
        const auto found = at.constFind(v.first);
        if (found != at.cend()) {
            values[*found].second = v.second;
        } else {
            at.insert(v.first, values.size());
            values.append(v);
        }
    }
    const QString same = sameColumn.isEmpty() ? QString() : QStringLiteral("%1 = ?, ").arg(sameColumn);
    const QString money = conn.dialect().castMoney(QStringLiteral("?"));
    const QString when = QStringLiteral("WHEN ? THEN ") + money;
    for (int from = 0; from < values.size(); from += kChunk) {
        const int n = qMin(kChunk, int(values.size()) - from);
        QVariantList p;
        if (!conn.isPostgres()) {
            // The embedded server finds each goods of a list of values by its
            // key (its CASE would compare every row with each goods in turn).
            for (int i = from; i < from + n; ++i)
                p << values.at(i).first << values.at(i).second.toVariant();
            if (!same.isEmpty())
                p << sameValue;
            runChunk(conn, n,
                     QStringLiteral("WITH v (g, m) AS (VALUES %1) UPDATE JBGoods SET %2%3 = v.m FROM v "
                                    "WHERE JBGoods.GoodsNo = v.g")
                         .arg(repeated(QStringLiteral("(?, %1)").arg(money), n), same, column),
                     p);
            continue;
        }
        if (!same.isEmpty())
            p << sameValue;
        QVariantList keys;
        for (int i = from; i < from + n; ++i) {
            p << values.at(i).first << values.at(i).second.toVariant();
            keys << values.at(i).first;
        }
        runChunk(conn, n,
                 QStringLiteral("UPDATE JBGoods SET %1%2 = CASE GoodsNo %3 END WHERE GoodsNo IN (%4)")
                     .arg(same, column, repeated(when, n, QStringLiteral(" ")), repeated(QStringLiteral("?"), n)),
                 p + keys);
    }
}

void LockGoodsCosts(Connection &conn, const QStringList &goods)
{
    if (!conn.isPostgres() || goods.isEmpty())
        return; // the embedded server's write transaction excludes every other writer
    QStringList sorted = goods;
    sorted.removeAll(QString());
    sorted.sort();
    sorted.removeDuplicates();
    for (int from = 0; from < sorted.size(); from += kChunk) {
        const int n = qMin(kChunk, int(sorted.size()) - from);
        runChunk(conn, n,
                 QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE GoodsNo IN (%1) ORDER BY GoodsNo "
                                "FOR NO KEY UPDATE")
                     .arg(repeated(QStringLiteral("?"), n)),
                 QVariantList(sorted.cbegin() + from, sorted.cbegin() + from + n), [](const KeptRow &) {});
    }
}

void SetGoodsCost(Connection &conn, const QString &GoodsNo, const Decimal &price)
{
    Transaction tx(conn);
    LockGoodsCosts(conn, {GoodsNo});
    const QVariantMap p{{QStringLiteral("g"), GoodsNo}, {QStringLiteral("p"), price.toVariant()}};
    conn.exec(QStringLiteral("UPDATE CKCurrStore SET CostPrice = :p, Amount = ROUND(COALESCE(Quantity, 0) * :p, 4) "
                             "WHERE GoodsNo = :g"),
              p);
    conn.exec(QStringLiteral("UPDATE JBGoods SET CostPrice = :p WHERE GoodsNo = :g"), p);
    conn.exec(QStringLiteral("UPDATE CKCostLayer SET Price = :p WHERE GoodsNo = :g AND Quantity > 0"), p);
    tx.commit();
}

void SetStorageCountTypeSource(std::function<int()> source)
{
    storageCountSource() = std::move(source);
}

void SetStorageCountType(int storageCountType)
{
    storageCountSource() = nullptr;
    g_storageCountType.store(storageCountType);
}

CostingMethod CostingMethodOf(int storageCountType)
{
    switch (storageCountType) {
    case 1:
        return CostingMethod::FirstInFirstOut;
    case 2:
        return CostingMethod::LastInFirstOut;
    case 3:
        return CostingMethod::LastPurchasePrice;
    default:
        return CostingMethod::WeightedAverage;
    }
}

CostingMethod CurrentCostingMethod()
{
    const std::function<int()> &source = storageCountSource();
    return CostingMethodOf(source ? source() : g_storageCountType.load());
}

InOutCurrStockResult P_InOutCurrStock(Connection &conn, const QString &GoodsNo, const QString &StoreNo,
                                      const Decimal &Quantity, int NegInFlag, int InOutFlag)
{
    requireFlag(NegInFlag, "NegInFlag");
    requireFlag(InOutFlag, "InOutFlag");
    const Decimal delta = InOutFlag == 0 ? Quantity : -Quantity;
    const bool guarded = NegInFlag == 1 && delta.sign() < 0;
    const CostingMethod method = CurrentCostingMethod();
    const QVariantMap key{{QStringLiteral("g"), GoodsNo}, {QStringLiteral("s"), StoreNo}};
    static const QString currentSql =
        QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s");

    Transaction tx(conn);
    InOutCurrStockResult result;
    if (!delta.isZero())
        LockGoodsCosts(conn, {GoodsNo});
    if (delta.isZero()) {
        result.ReturnQty = dec(conn.scalarCached(currentSql, key));
        tx.commit();
        return result;
    }
    // The layered methods start from the goods' costing state (locked).
    GoodsCostState state;
    if (isLayered(method))
        state = readCostState(conn, GoodsNo);

    result = moveStockRow(conn, GoodsNo, StoreNo, delta, guarded, true, state.exists ? &state.cost : nullptr);
    if (result.ReturnMsg == 1) {
        tx.commit();
        return result;
    }

    if (isLayered(method) && state.exists) {
        // Was this movement valued at a price by P_UpdateCostPrice just before?
        std::optional<Decimal> valuedPrice;
        if (state.pendingQty) {
            if (*state.pendingQty == delta)
                valuedPrice = state.pendingPrice;
            conn.execCached(QStringLiteral("UPDATE CKGoodsCost SET PendingQty = NULL, PendingPrice = NULL "
                                           "WHERE GoodsNo = :g"),
                            {{QStringLiteral("g"), GoodsNo}});
        }
        applyLayerMovement(conn, GoodsNo, delta, method, valuedPrice, state.cost, state.stock);
        Decimal next = nextIssuePrice(conn, GoodsNo, method).value_or(state.cost);
        if (valuedPrice) {
            CostSlot record;
            if (reverses(state.slot, delta, *valuedPrice, state.stock, state.cost))
                next = state.slot.costBefore;
            else
                record = {true, delta, *valuedPrice, state.stock, state.cost, next};
            writeSlot(conn, GoodsNo, record);
        }
        if (next != state.cost)
            writeGoodsCosts(conn, {{GoodsNo, next}});
    }
    tx.commit();
    return result;
}

void P_UpdateCostPrice(Connection &conn, const QString &GoodsNo, const Decimal &BuyQty, const Decimal &BuyPrice,
                       int InOutFlag, int storageCountType)
{
    requireFlag(InOutFlag, "InOutFlag");
    const Decimal moved = InOutFlag == 0 ? BuyQty : -BuyQty;
    if (moved.isZero())
        return;
    const CostingMethod method = storageCountType < 0 ? CurrentCostingMethod() : CostingMethodOf(storageCountType);

    Transaction tx(conn);
    LockGoodsCosts(conn, {GoodsNo});
    if (isLayered(method)) {
        // The layers move with the stock: the movement that follows takes the price.
        conn.execCached(QStringLiteral("INSERT INTO CKGoodsCost (GoodsNo, PendingQty, PendingPrice) VALUES (:g, :q, :p) "
                                       "ON CONFLICT (GoodsNo) DO UPDATE SET PendingQty = excluded.PendingQty, "
                                       "PendingPrice = excluded.PendingPrice"),
                        {{QStringLiteral("g"), GoodsNo}, {QStringLiteral("q"), moved.toVariant()},
                         {QStringLiteral("p"), BuyPrice.toVariant()}});
        tx.commit();
        return;
    }

    GoodsCostState state = readCostState(conn, GoodsNo);
    if (!state.exists) {
        tx.commit();
        return;
    }
    const Decimal before = state.cost;
    valueMovement(state, method, moved, BuyPrice);
    writeSlot(conn, GoodsNo, state.slot);
    if (state.cost != before)
        writeGoodsCosts(conn, {{GoodsNo, state.cost}});
    tx.commit();
}

StockPostingResult PostStockMovements(Connection &conn, const QList<StockMovement> &moves, int NegInFlag,
                                      int storageCountType)
{
    requireFlag(NegInFlag, "NegInFlag");
    const CostingMethod method = storageCountType < 0 ? CurrentCostingMethod() : CostingMethodOf(storageCountType);
    StockPostingResult result;
    Transaction tx(conn);
    // Every goods moved, valued or not, is locked before anything is read or
    // written, in the order of the goods numbers.
    QStringList moved;
    moved.reserve(moves.size());
    for (const StockMovement &m : moves)
        moved << m.goodsNo;
    LockGoodsCosts(conn, moved);
    if (isLayered(method)) {
        // The layers follow every movement as it happens.
        for (int i = 0; i < moves.size(); ++i) {
            const StockMovement &m = moves.at(i);
            if (m.price)
                P_UpdateCostPrice(conn, m.goodsNo, m.quantity, *m.price, m.inOutFlag, int(method));
            const InOutCurrStockResult r = P_InOutCurrStock(conn, m.goodsNo, m.storeNo, m.quantity, NegInFlag,
                                                            m.inOutFlag);
            if (r.ReturnMsg == 1) {
                result.refused = i;
                result.stock = r.ReturnQty;
                tx.commit();
                return result;
            }
        }
        tx.commit();
        return result;
    }

    // The costing state of the valued goods is read once and followed through
    // the movements in memory first, so that every line's statement writes its
    // stock row with the goods' final cost; the goods' costs, their last valued
    // movements and their stock rows in other stores follow in a few
    // statements per hundred goods.
    QStringList valued;
    QSet<QString> seen;
    for (const StockMovement &m : moves) {
        requireFlag(m.inOutFlag, "InOutFlag");
        if (m.price && !m.quantity.isZero() && !seen.contains(m.goodsNo)) {
            seen.insert(m.goodsNo);
            valued << m.goodsNo;
        }
    }
    CostStates costs = readCostStates(conn, valued);
    std::vector<GoodsCostState> &states = costs.states;
    std::vector<Decimal> costBefore;
    costBefore.reserve(states.size());
    for (const GoodsCostState &st : states)
        costBefore.push_back(st.cost);
    // Each movement's goods state, looked up once.
    std::vector<int> stateOf(size_t(moves.size()), -1);
    for (int i = 0; i < moves.size(); ++i) {
        const StockMovement &m = moves.at(i);
        const int at = costs.indexOf(m.goodsNo);
        stateOf[size_t(i)] = at;
        if (at < 0)
            continue;
        GoodsCostState &st = states[size_t(at)];
        const Decimal moved = m.inOutFlag == 0 ? m.quantity : -m.quantity;
        if (m.price && !moved.isZero())
            valueMovement(st, method, moved, *m.price);
        st.stock += moved;
    }

    for (int i = 0; i < moves.size(); ++i) {
        const StockMovement &m = moves.at(i);
        const Decimal moved = m.inOutFlag == 0 ? m.quantity : -m.quantity;
        if (moved.isZero())
            continue;
        const bool guarded = NegInFlag == 1 && moved.sign() < 0;
        const int at = stateOf[size_t(i)];
        const InOutCurrStockResult r =
            at < 0 ? moveStockRow(conn, m.goodsNo, m.storeNo, moved, guarded, false, nullptr)
                   : moveValuedStockRow(conn, m.goodsNo, m.storeNo, moved, guarded, states[size_t(at)].cost);
        if (r.ReturnMsg == 1) {
            result.refused = i;
            result.stock = r.ReturnQty;
            tx.commit();
            return result;
        }
    }

    QList<std::pair<QString, Decimal>> changed;
    QList<std::pair<QString, CostSlot>> lastMoves;
    for (const QString &goods : std::as_const(valued)) {
        const int at = costs.indexOf(goods);
        if (at < 0)
            continue; // not in the catalogue: nothing to value
        const GoodsCostState &st = states[size_t(at)];
        lastMoves.append({goods, st.slot});
        if (st.cost != costBefore[size_t(at)])
            changed.append({goods, st.cost});
    }
    writeSlots(conn, lastMoves);
    writeGoodsCosts(conn, changed);
    tx.commit();
    return result;
}

void P_UpdateJXOrderFinishi(Connection &conn, const QString &OrderNo, int SerialNo, const Decimal &Quantity,
                            int AddFlag, int JXFlag)
{
    requireFlag(AddFlag, "AddFlag");
    if (OrderNo.isEmpty())
        return;
    QString master;
    QString column;
    switch (JXFlag) {
    case 0:
        master = QStringLiteral("JHOrder");
        column = QStringLiteral("InStoreQty");
        break;
    case 1:
        master = QStringLiteral("JHReOrder");
        column = QStringLiteral("InStoreQty");
        break;
    case 2:
        master = QStringLiteral("XSOrder");
        column = QStringLiteral("OutStoreQty");
        break;
    case 3:
        master = QStringLiteral("XSReOrder");
        column = QStringLiteral("OutStoreQty");
        break;
    default:
        throw Error(ErrorKind::Internal, tr("参数 JXFlag 只能为 0 到 3，收到 %1").arg(JXFlag));
    }
    const QString detail = master + QStringLiteral("Detail");
    const Decimal delta = AddFlag == 0 ? Quantity : -Quantity;

    Transaction tx(conn);
    conn.execCached(QStringLiteral("UPDATE %1 SET %2 = ROUND(COALESCE(%2, 0) + :d, 4) WHERE OrderNo = :o AND SerialNo = :s")
                  .arg(detail, column),
              {{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("o"), OrderNo},
               {QStringLiteral("s"), SerialNo}});
    conn.execCached(QStringLiteral("UPDATE %1 SET FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM %2 d "
                             "WHERE d.OrderNo = :o1 AND ABS(COALESCE(d.%3, 0)) < ABS(COALESCE(d.Quantity, 0))) "
                             "THEN 0 ELSE 1 END WHERE OrderNo = :o2")
                  .arg(master, detail, column),
              {{QStringLiteral("o1"), OrderNo}, {QStringLiteral("o2"), OrderNo}});
    tx.commit();
}

bool P_UpdateManuFinishi(Connection &conn, const QString &OrderNo, int SerialNo, const Decimal &Quantity,
                         int AddFlag)
{
    requireFlag(AddFlag, "AddFlag");
    if (OrderNo.isEmpty())
        return true;
    const Decimal delta = AddFlag == 0 ? Quantity : -Quantity;
    QVariantMap params{{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("o"), OrderNo},
                       {QStringLiteral("o2"), OrderNo}, {QStringLiteral("s"), SerialNo}};
    QString guard;
    if (delta.sign() < 0) {
        guard = QStringLiteral(" AND COALESCE(TakeQuantity, 0) + :d2 >= COALESCE(UsedQty, 0)");
        params.insert(QStringLiteral("d2"), delta.toVariant());
    }
    return conn.execUpdate(QStringLiteral("UPDATE SCManuOrderDetail SET TakeQuantity = ROUND(COALESCE(TakeQuantity, 0) + :d, 4) "
                                          "WHERE OrderNo = :o AND SerialNo = :s AND EXISTS (SELECT 1 FROM SCManuOrder m "
                                          "WHERE m.OrderNo = :o2 AND m.CheckFlag = 1 AND COALESCE(m.InAllFlag, 0) = 0)")
                               + guard,
                           params)
           == 1;
}

} // namespace tolvex
