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
    bool costNull = false; // the goods has no cost yet (a null CostPrice)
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
        st.costNull = q.value(0).isNull();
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
            st.costNull = q.value(1).isNull();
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
//
// Layers are kept per goods and store. A layer holds a quantity and its value
// (Amount); taking part of it takes that share of its value, taking the rest
// takes all that is left, so a store's stock value is always the sum of its
// layers. Every change a bill line makes to a layer is journalled in
// CKCostUse under the line's reference: a take (positive OutQty) or a put
// (negative). Goods coming back without a price go back to what the latest
// takes of the store still have out; the un-audit or red copy of a line
// undoes exactly what its journal says, at the value the line was posted at.

bool isLayered(CostingMethod m)
{
    return m == CostingMethod::FirstInFirstOut || m == CostingMethod::LastInFirstOut;
}

// amount x part / whole, rounded once (half away from zero); the whole
// amount when part is the whole.
Decimal shareOf(const Decimal &amount, const Decimal &part, const Decimal &whole)
{
    if (part == whole)
        return amount;
    if (whole.isZero())
        return Decimal();
    const __int128 num = static_cast<__int128>(amount.raw()) * part.raw();
    const __int128 den = whole.raw();
    __int128 q = num / den;
    const __int128 rest = num % den;
    if ((rest < 0 ? -rest : rest) * 2 >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    if (q > Decimal::MaxRaw || q < -Decimal::MaxRaw)
        throw DecimalError(tr("成本金额超出范围"));
    return Decimal::fromRaw(static_cast<qint64>(q));
}

struct Layer
{
    qint64 no = 0;
    Decimal quantity;
    Decimal amount;
    Decimal price;
};

// The store's layers that hold stock or value, oldest first.
std::vector<Layer> storeLayers(Connection &conn, const QString &goodsNo, const QString &storeNo)
{
    std::vector<Layer> out;
    QSqlQuery &q = conn.execCachedPositional(
        QStringLiteral("SELECT LayerNo, Quantity, COALESCE(Amount, 0), Price FROM CKCostLayer "
                       "WHERE GoodsNo = ? AND StoreNo = ? AND (Quantity <> 0 OR COALESCE(Amount, 0) <> 0) ORDER BY LayerNo"),
        {goodsNo, storeNo});
    while (q.next())
        out.push_back({q.value(0).toLongLong(), dec(q.value(1)), dec(q.value(2)), dec(q.value(3))});
    q.finish();
    return out;
}

bool storeHasLayers(Connection &conn, const QString &goodsNo, const QString &storeNo)
{
    return conn.scalarCached(QStringLiteral("SELECT COUNT(*) FROM CKCostLayer WHERE GoodsNo = :g AND StoreNo = :s"),
                             {{QStringLiteral("g"), goodsNo}, {QStringLiteral("s"), storeNo}})
               .toLongLong()
           > 0;
}

void changeLayer(Connection &conn, qint64 layerNo, const Decimal &dq, const Decimal &da)
{
    conn.execCachedPositional(QStringLiteral("UPDATE CKCostLayer SET Quantity = ROUND(Quantity + ?, 4), "
                                             "Amount = ROUND(COALESCE(Amount, 0) + ?, 4) WHERE LayerNo = ?"),
                              {dq.toVariant(), da.toVariant(), layerNo}).finish();
}

Decimal unitPrice(const Decimal &amount, const Decimal &qty)
{
    return qty.isZero() ? Decimal() : Decimal::div(amount, qty);
}

// A new layer of the store; a value left on the store's empty layers (the
// rounding of an undone line) goes into it.
qint64 openLayer(Connection &conn, const QString &goodsNo, const QString &storeNo, const Decimal &qty, Decimal amount,
                 const QString &ref)
{
    for (const Layer &l : storeLayers(conn, goodsNo, storeNo)) {
        if (l.quantity.isZero() && !l.amount.isZero()) {
            amount += l.amount;
            changeLayer(conn, l.no, Decimal(), -l.amount);
        }
    }
    QSqlQuery &q = conn.execCachedPositional(
        QStringLiteral("INSERT INTO CKCostLayer (GoodsNo, StoreNo, InQty, Quantity, Price, Amount, SourceRef) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING LayerNo"),
        {goodsNo, storeNo, qty.toVariant(), qty.toVariant(), unitPrice(amount, qty).toVariant(), amount.toVariant(), ref});
    qint64 no = 0;
    if (q.next())
        no = q.value(0).toLongLong();
    q.finish();
    return no;
}

void journal(Connection &conn, const QString &goodsNo, const QString &storeNo, qint64 layerNo, const Decimal &qty,
             const Decimal &amount, const QString &ref)
{
    conn.execCachedPositional(QStringLiteral("INSERT INTO CKCostUse (GoodsNo, StoreNo, LayerNo, Quantity, Amount, SourceRef, "
                                             "OutQty, OutAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                              {goodsNo, storeNo, layerNo, qty.toVariant(), amount.toVariant(), ref, qty.toVariant(),
                               amount.toVariant()}).finish();
}

// The store's layers with stock in the order an issue takes them; with a
// price (goods going back to the supplier) the newest layers of that price
// come first.
std::vector<Layer> issueOrder(const std::vector<Layer> &layers, CostingMethod method,
                              const std::optional<Decimal> &price = std::nullopt)
{
    std::vector<Layer> held;
    for (const Layer &l : layers)
        if (l.quantity.sign() > 0)
            held.push_back(l);
    if (method == CostingMethod::LastInFirstOut)
        std::reverse(held.begin(), held.end());
    if (!price)
        return held;
    std::vector<Layer> ordered;
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        if (it->price == *price)
            ordered.push_back(*it);
    for (const Layer &l : held)
        if (l.price != *price)
            ordered.push_back(l);
    return ordered;
}

// The store's cost per unit: its layers' value over their stock, else the
// goods' cost.
Decimal storeCost(const std::vector<Layer> &layers, const Decimal &goodsCost)
{
    Decimal q, a;
    for (const Layer &l : layers)
        if (l.quantity.sign() > 0) {
            q += l.quantity;
            a += l.amount;
        }
    return q.sign() > 0 ? unitPrice(a, q) : goodsCost;
}

// Takes `wanted` from the layers in order (journalled under `ref` unless
// `journalled` is false: an undone line's takes are not kept); what the layers lack leaves stock below zero: it is taken from the
// store's layer below zero (opened at `cost` when there is none). Returns the
// value taken.
Decimal takeFromLayers(Connection &conn, const QString &goodsNo, const QString &storeNo,
                       const std::vector<Layer> &ordered, const std::vector<Layer> &all, Decimal wanted,
                       const Decimal &cost, const QString &ref, bool journalled = true)
{
    Decimal value;
    for (const Layer &l : ordered) {
        if (wanted.sign() <= 0)
            break;
        const Decimal take = l.quantity < wanted ? l.quantity : wanted;
        const Decimal amount = shareOf(l.amount, take, l.quantity);
        changeLayer(conn, l.no, -take, -amount);
        if (journalled)
            journal(conn, goodsNo, storeNo, l.no, take, amount, ref);
        value += amount;
        wanted -= take;
    }
    if (wanted.sign() > 0) {
        qint64 below = 0;
        Decimal price = cost;
        for (const Layer &l : all)
            if (l.quantity.sign() < 0) {
                below = l.no;
                price = unitPrice(l.amount, l.quantity);
            }
        const Decimal amount = wanted * price;
        if (below == 0)
            below = openLayer(conn, goodsNo, storeNo, -wanted, -amount, ref);
        else
            changeLayer(conn, below, -wanted, -amount);
        if (journalled)
            journal(conn, goodsNo, storeNo, below, wanted, amount, ref);
        value += amount;
    }
    return value;
}

struct JournalRow
{
    qint64 useNo = 0;
    qint64 layerNo = 0;
    Decimal quantity; // still out (takes)
    Decimal amount;
    Decimal outQty; // as posted: positive a take, negative a put
    Decimal outAmount;
};

std::vector<JournalRow> journalOf(Connection &conn, const QString &goodsNo, const QString &storeNo, const QString &ref)
{
    std::vector<JournalRow> rows;
    QSqlQuery &q = conn.execCachedPositional(
        QStringLiteral("SELECT UseNo, LayerNo, Quantity, COALESCE(Amount, 0), COALESCE(OutQty, 0), COALESCE(OutAmount, 0) "
                       "FROM CKCostUse WHERE SourceRef = ? AND GoodsNo = ? AND StoreNo = ? ORDER BY UseNo DESC"),
        {ref, goodsNo, storeNo});
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), dec(q.value(2)), dec(q.value(3)),
                        dec(q.value(4)), dec(q.value(5))});
    q.finish();
    return rows;
}

void forgetJournal(Connection &conn, const QString &goodsNo, const QString &storeNo, const QString &ref)
{
    conn.execCachedPositional(QStringLiteral("DELETE FROM CKCostUse WHERE SourceRef = ? AND GoodsNo = ? AND StoreNo = ?"),
                              {ref, goodsNo, storeNo}).finish();
}

// One layered movement of a goods in a store.
struct LayerMove
{
    QString goodsNo;
    QString storeNo;
    Decimal delta; // signed: positive into stock
    std::optional<Decimal> price;
    std::optional<Decimal> value;
    QString ref;
    bool undoes = false;
};

// Moves the layers of a goods in a store; returns the value moved, signed
// like the movement. `goodsCost` prices goods the layers cannot (stock that
// was there before the layers were kept, goods below zero).
Decimal moveLayers(Connection &conn, const LayerMove &m, CostingMethod method, const Decimal &goodsCost,
                   const Decimal &rowQtyBefore, const Decimal &rowAmountBefore)
{
    const QString &g = m.goodsNo;
    const QString &s = m.storeNo;
    // Stock that was there before the layers were kept becomes one opening
    // layer at the value it carried.
    if (!rowQtyBefore.isZero() && !storeHasLayers(conn, g, s))
        openLayer(conn, g, s, rowQtyBefore, rowAmountBefore, QString());
    std::vector<Layer> layers = storeLayers(conn, g, s);
    const Decimal cost = storeCost(layers, goodsCost);

    if (m.delta.sign() > 0) {
        Decimal left = m.delta;
        if (m.undoes && !m.ref.isEmpty()) {
            // Goods an un-audited or reversed out line took come back to the
            // layers they left, at the value they were posted at.
            const std::vector<JournalRow> rows = journalOf(conn, g, s, m.ref);
            Decimal bookedQty, bookedAmount;
            for (const JournalRow &r : rows)
                if (r.outQty.sign() > 0) {
                    bookedQty += r.outQty;
                    bookedAmount += r.outAmount;
                }
            if (bookedQty.sign() > 0) {
                const Decimal target = shareOf(bookedAmount, left, bookedQty);
                Decimal value;
                for (const JournalRow &r : rows) {
                    if (r.outQty.sign() <= 0 || r.quantity.sign() <= 0 || left.sign() <= 0)
                        continue;
                    const Decimal back = r.quantity < left ? r.quantity : left;
                    const Decimal amount = shareOf(r.amount, back, r.quantity);
                    changeLayer(conn, r.layerNo, back, amount);
                    value += amount;
                    left -= back;
                }
                forgetJournal(conn, g, s, m.ref);
                // What came back meanwhile through other bills (a sales
                // return) comes in again at the rest of the posted value.
                if (left.sign() > 0 || value != target)
                    openLayer(conn, g, s, left, target - value, QString());
                return target;
            }
        }
        if (m.price || m.value) {
            const Decimal amount = m.value ? *m.value : left * *m.price;
            const qint64 no = openLayer(conn, g, s, left, amount, m.ref);
            journal(conn, g, s, no, -left, -amount, m.ref);
            return amount;
        }
        // Goods coming back without a price go back to what the latest takes
        // of the store still have out.
        Decimal value;
        QSqlQuery &q = conn.execCachedPositional(
            QStringLiteral("SELECT UseNo, LayerNo, Quantity, COALESCE(Amount, 0) FROM CKCostUse "
                           "WHERE GoodsNo = ? AND StoreNo = ? AND Quantity > 0 ORDER BY UseNo DESC"),
            {g, s});
        std::vector<std::tuple<qint64, qint64, Decimal, Decimal>> backs;
        while (left.sign() > 0 && q.next()) {
            const Decimal out = dec(q.value(2));
            const Decimal back = out < left ? out : left;
            backs.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong(), back, shareOf(dec(q.value(3)), back, out));
            left -= back;
        }
        q.finish();
        for (const auto &[useNo, layerNo, back, amount] : backs) {
            conn.execCachedPositional(QStringLiteral("UPDATE CKCostUse SET Quantity = ROUND(Quantity - ?, 4), "
                                                     "Amount = ROUND(COALESCE(Amount, 0) - ?, 4) WHERE UseNo = ?"),
                                      {back.toVariant(), amount.toVariant(), useNo}).finish();
            changeLayer(conn, layerNo, back, amount);
            journal(conn, g, s, layerNo, -back, -amount, m.ref);
            value += amount;
        }
        if (left.sign() > 0) {
            const Decimal amount = left * cost;
            const qint64 no = openLayer(conn, g, s, left, amount, m.ref);
            journal(conn, g, s, no, -left, -amount, m.ref);
            value += amount;
        }
        return value;
    }

    const Decimal wanted = -m.delta;
    if (m.undoes && !m.ref.isEmpty()) {
        // Goods an un-audited or reversed in line brought leave the layers
        // they went into, at the value they were posted at.
        const std::vector<JournalRow> rows = journalOf(conn, g, s, m.ref);
        Decimal bookedQty, bookedAmount;
        for (const JournalRow &r : rows)
            if (r.outQty.sign() < 0) {
                bookedQty -= r.outQty;
                bookedAmount -= r.outAmount;
            }
        if (bookedQty.sign() > 0) {
            const Decimal target = shareOf(bookedAmount, wanted, bookedQty);
            std::vector<Layer> ordered;
            for (const JournalRow &r : rows) {
                if (r.outQty.sign() >= 0)
                    continue;
                for (const Layer &l : layers)
                    if (l.no == r.layerNo && l.quantity.sign() > 0
                        && std::none_of(ordered.begin(), ordered.end(), [&l](const Layer &o) { return o.no == l.no; }))
                        ordered.push_back(l);
            }
            for (const Layer &l : issueOrder(layers, method))
                if (std::none_of(ordered.begin(), ordered.end(), [&l](const Layer &o) { return o.no == l.no; }))
                    ordered.push_back(l);
            const Decimal value = takeFromLayers(conn, g, s, ordered, layers, wanted, cost, QString(), false);
            forgetJournal(conn, g, s, m.ref);
            if (value != target) {
                // Its layers were partly issued meanwhile at other values: the
                // difference stays with the store's stock.
                const std::vector<Layer> now = storeLayers(conn, g, s);
                const std::vector<Layer> held = issueOrder(now, method);
                if (!held.empty())
                    changeLayer(conn, held.front().no, Decimal(), value - target);
                else if (!now.empty())
                    changeLayer(conn, now.back().no, Decimal(), value - target);
                else
                    openLayer(conn, g, s, Decimal(), value - target, QString());
            }
            return -target;
        }
    }
    return -takeFromLayers(conn, g, s, issueOrder(layers, method, m.price), layers, wanted, cost, m.ref);
}

// The store's stock row takes the value of its layers (its cost per unit
// follows while it holds stock); returns the goods' new cost (all its
// stores' layers over their stock), none while it holds none.
std::optional<Decimal> settleLayeredRow(Connection &conn, const QString &goodsNo, const QString &storeNo)
{
    QSqlQuery &q = conn.execCachedPositional(
        QStringLiteral("SELECT COALESCE(SUM(Amount), 0), COALESCE(SUM(Quantity), 0) FROM CKCostLayer WHERE GoodsNo = ? AND StoreNo = ?"),
        {goodsNo, storeNo});
    Decimal amount, qty;
    if (q.next()) {
        amount = dec(q.value(0));
        qty = dec(q.value(1));
    }
    q.finish();
    conn.execCachedPositional(QStringLiteral("UPDATE CKCurrStore SET Amount = ?, CostPrice = CASE WHEN ? = 1 THEN ? ELSE CostPrice END "
                                             "WHERE GoodsNo = ? AND StoreNo = ?"),
                              {amount.toVariant(), qty.sign() > 0 ? 1 : 0, unitPrice(amount, qty).toVariant(), goodsNo, storeNo})
        .finish();
    QSqlQuery &t = conn.execCachedPositional(
        QStringLiteral("SELECT COALESCE(SUM(Amount), 0), COALESCE(SUM(Quantity), 0) FROM CKCostLayer WHERE GoodsNo = ? AND Quantity > 0"),
        {goodsNo});
    std::optional<Decimal> cost;
    if (t.next() && dec(t.value(1)).sign() > 0)
        cost = unitPrice(dec(t.value(0)), dec(t.value(1)));
    t.finish();
    return cost;
}

// The stock row's quantity and the value it carries at its cost (the
// goods' when it has none); zero without a row.
std::pair<Decimal, Decimal> stockRowOf(Connection &conn, const QString &goodsNo, const QString &storeNo)
{
    QSqlQuery &q = conn.execCachedPositional(
        QStringLiteral("SELECT COALESCE(s.Quantity, 0), COALESCE(s.CostPrice, g.CostPrice, 0) FROM CKCurrStore s "
                       "JOIN JBGoods g ON g.GoodsNo = s.GoodsNo WHERE s.GoodsNo = ? AND s.StoreNo = ?"),
        {goodsNo, storeNo});
    std::pair<Decimal, Decimal> row;
    if (q.next())
        row = {dec(q.value(0)), dec(q.value(0)) * dec(q.value(1))};
    q.finish();
    return row;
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

// After a valued movement under the layered methods: the exact reversal of
// the goods' last valued movement, with nothing moved since, gives back the
// cost that movement replaced (also when no stock is left to value);
// otherwise it becomes the last valued movement. `cost` is what the layers
// say afterwards.
void followValuedMovement(GoodsCostState &st, const Decimal &delta, const Decimal &price, const Decimal &cost)
{
    if (reverses(st.slot, delta, price, st.stock, st.cost)) {
        st.cost = st.slot.costBefore;
        st.slot = CostSlot();
    } else {
        st.slot = {true, delta, price, st.stock, st.cost, cost};
        st.cost = cost;
    }
    st.stock += delta;
}

// One movement under the layered methods: the stock row (with its
// negative-stock test first), the store's layers, the row's value. `cost` is
// the goods' cost, updated when the movement changes it; the movement's
// value (signed like it) goes to `value`.
InOutCurrStockResult layeredMovement(Connection &conn, const LayerMove &m, bool guarded, CostingMethod method,
                                     Decimal &cost, Decimal &value)
{
    const auto [qtyBefore, amountBefore] = stockRowOf(conn, m.goodsNo, m.storeNo);
    InOutCurrStockResult r = moveStockRow(conn, m.goodsNo, m.storeNo, m.delta, guarded, true, &cost);
    if (r.ReturnMsg == 1)
        return r;
    value = moveLayers(conn, m, method, cost, qtyBefore, amountBefore);
    if (const std::optional<Decimal> next = settleLayeredRow(conn, m.goodsNo, m.storeNo))
        cost = *next;
    return r;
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
    RepriceOpenLayers(conn, QStringLiteral("%1 = :g"), {{QStringLiteral("g"), GoodsNo}});
    tx.commit();
}

Decimal ShareOfValue(const Decimal &amount, const Decimal &part, const Decimal &whole)
{
    return shareOf(amount, part, whole);
}

void RepriceOpenLayers(Connection &conn, const QString &goodsCondition, const QVariantMap &params)
{
    const QString cost = QStringLiteral("(SELECT g.CostPrice FROM JBGoods g WHERE g.GoodsNo = CKCostLayer.GoodsNo)");
    conn.exec(QStringLiteral("UPDATE CKCostLayer SET Price = COALESCE(%1, 0), Amount = ROUND(Quantity * COALESCE(%1, 0), 4) "
                             "WHERE (Quantity <> 0 OR COALESCE(Amount, 0) <> 0) AND %2")
                  .arg(cost, goodsCondition.arg(QStringLiteral("CKCostLayer.GoodsNo"))),
              params);
    conn.exec(QStringLiteral("UPDATE CKCurrStore SET Amount = (SELECT COALESCE(SUM(l.Amount), 0) FROM CKCostLayer l "
                             "WHERE l.GoodsNo = CKCurrStore.GoodsNo AND l.StoreNo = CKCurrStore.StoreNo) "
                             "WHERE EXISTS (SELECT 1 FROM CKCostLayer l WHERE l.GoodsNo = CKCurrStore.GoodsNo "
                             "AND l.StoreNo = CKCurrStore.StoreNo) AND %1")
                  .arg(goodsCondition.arg(QStringLiteral("CKCurrStore.GoodsNo"))),
              params);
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
                                      const Decimal &Quantity, int NegInFlag, int InOutFlag, const QString &ref,
                                      bool undoes)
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
    if (isLayered(method)) {
        GoodsCostState state = readCostState(conn, GoodsNo);
        if (!state.exists) {
            result = moveStockRow(conn, GoodsNo, StoreNo, delta, guarded, true, nullptr);
            tx.commit();
            return result;
        }
        LayerMove m{GoodsNo, StoreNo, delta, std::nullopt, std::nullopt, ref, undoes};
        // Was this movement valued at a price by P_UpdateCostPrice just before?
        if (state.pendingQty) {
            if (*state.pendingQty == delta)
                m.price = state.pendingPrice;
            conn.execCached(QStringLiteral("UPDATE CKGoodsCost SET PendingQty = NULL, PendingPrice = NULL "
                                           "WHERE GoodsNo = :g"),
                            {{QStringLiteral("g"), GoodsNo}});
        }
        const Decimal before = state.cost;
        Decimal cost = state.cost;
        Decimal value;
        result = layeredMovement(conn, m, guarded, method, cost, value);
        result.Value = value;
        if (result.ReturnMsg != 1 && m.price) {
            followValuedMovement(state, delta, *m.price, cost);
            writeSlot(conn, GoodsNo, state.slot);
            cost = state.cost;
        }
        if (result.ReturnMsg != 1 && (cost != before || state.costNull))
            SetGoodsMoney(conn, QStringLiteral("CostPrice"), {{GoodsNo, cost}});
        tx.commit();
        return result;
    }

    result = moveStockRow(conn, GoodsNo, StoreNo, delta, guarded, true, nullptr);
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
    // A goods without a cost gets the one its stock rows get, even 0.
    if (state.cost != before || state.costNull)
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
        // The layers follow every movement as it happens; each movement's
        // value is what its layers gave or took.
        CostStates costs = readCostStates(conn, moved);
        std::vector<Decimal> before;
        for (const GoodsCostState &st : costs.states)
            before.push_back(st.cost);
        result.values.reserve(moves.size());
        QSet<QString> slotsMoved;
        for (int i = 0; i < moves.size(); ++i) {
            const StockMovement &m = moves.at(i);
            requireFlag(m.inOutFlag, "InOutFlag");
            const Decimal delta = m.inOutFlag == 0 ? m.quantity : -m.quantity;
            const int at = costs.indexOf(m.goodsNo);
            Decimal value;
            if (delta.isZero() || at < 0) {
                if (!delta.isZero())
                    moveStockRow(conn, m.goodsNo, m.storeNo, delta, false, false, nullptr);
                result.values.append(value);
                continue;
            }
            const bool guarded = NegInFlag == 1 && delta.sign() < 0;
            LayerMove lm{m.goodsNo, m.storeNo, delta, m.price, m.value, m.ref, m.undoes};
            GoodsCostState &st = costs.states[size_t(at)];
            Decimal cost = st.cost;
            const InOutCurrStockResult r = layeredMovement(conn, lm, guarded, method, cost, value);
            if (r.ReturnMsg == 1) {
                result.refused = i;
                result.stock = r.ReturnQty;
                tx.commit();
                return result;
            }
            if (m.price) {
                followValuedMovement(st, delta, *m.price, cost);
                slotsMoved.insert(m.goodsNo);
            } else {
                st.cost = cost;
                st.stock += delta;
            }
            result.values.append(value);
        }
        QList<std::pair<QString, CostSlot>> lastMoves;
        for (const QString &g : std::as_const(slotsMoved))
            lastMoves.append({g, costs.states[size_t(costs.indexOf(g))].slot});
        writeSlots(conn, lastMoves);
        QList<std::pair<QString, Decimal>> changed;
        for (auto it = costs.index.cbegin(); it != costs.index.cend(); ++it) {
            const GoodsCostState &st = costs.states[size_t(it.value())];
            if (st.cost != before[size_t(it.value())] || st.costNull)
                changed.append({it.key(), st.cost});
        }
        SetGoodsMoney(conn, QStringLiteral("CostPrice"), changed);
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
        if (st.cost != costBefore[size_t(at)] || st.costNull)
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
                         int AddFlag, bool evenFinished)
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
                                          "WHERE m.OrderNo = :o2 AND m.CheckFlag = 1%1)")
                                   .arg(evenFinished ? QString() : QStringLiteral(" AND COALESCE(m.InAllFlag, 0) = 0"))
                               + guard,
                           params)
           == 1;
}

} // namespace tolvex
