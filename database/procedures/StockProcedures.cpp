#include "database/procedures/StockProcedures.h"

#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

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

// PostgreSQL takes a row lock on the goods so that two sessions never compute
// the same goods' cost from the same starting point; the embedded server's
// write transaction already excludes other writers.
QString goodsLockSql(const Connection &conn)
{
    return conn.isPostgres() ? QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g FOR NO KEY UPDATE")
                             : QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g");
}

// Locks and reads the goods' cost; no value when there is no such goods.
std::optional<Decimal> lockGoodsCost(Connection &conn, const QString &goodsNo)
{
    QSqlQuery q = conn.exec(goodsLockSql(conn), {{QStringLiteral("g"), goodsNo}});
    if (!q.next())
        return std::nullopt;
    return dec(q.value(0));
}

Decimal goodsStock(Connection &conn, const QString &goodsNo)
{
    return dec(conn.scalar(QStringLiteral("SELECT SUM(Quantity) FROM CKCurrStore WHERE GoodsNo = :g"),
                           {{QStringLiteral("g"), goodsNo}}));
}

// Writes a new cost to the goods and its stock rows (with their value).
void setGoodsCost(Connection &conn, const QString &goodsNo, const Decimal &cost)
{
    conn.exec(QStringLiteral("UPDATE JBGoods SET CostPrice = :c WHERE GoodsNo = :g"),
              {{QStringLiteral("c"), cost.toVariant()}, {QStringLiteral("g"), goodsNo}});
    conn.exec(QStringLiteral("UPDATE CKCurrStore SET CostPrice = :c, "
                             "Amount = ROUND(COALESCE(Quantity, 0) * :c2, 4) WHERE GoodsNo = :g"),
              {{QStringLiteral("c"), cost.toVariant()}, {QStringLiteral("c2"), cost.toVariant()},
               {QStringLiteral("g"), goodsNo}});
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

CostSlot readSlot(Connection &conn, const QString &goodsNo)
{
    CostSlot s;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT LastQty, LastPrice, StockBefore, CostBefore, CostAfter "
                                           "FROM CKGoodsCost WHERE GoodsNo = :g"),
                            {{QStringLiteral("g"), goodsNo}});
    if (q.next() && !q.value(0).isNull()) {
        s.present = true;
        s.lastQty = dec(q.value(0));
        s.lastPrice = dec(q.value(1));
        s.stockBefore = dec(q.value(2));
        s.costBefore = dec(q.value(3));
        s.costAfter = dec(q.value(4));
    }
    return s;
}

void writeSlot(Connection &conn, const QString &goodsNo, const CostSlot &s)
{
    const QVariant none;
    conn.exec(QStringLiteral(
                  "INSERT INTO CKGoodsCost (GoodsNo, LastQty, LastPrice, StockBefore, CostBefore, CostAfter) "
                  "VALUES (:g, :q, :p, :s, :b, :a) ON CONFLICT (GoodsNo) DO UPDATE SET "
                  "LastQty = excluded.LastQty, LastPrice = excluded.LastPrice, StockBefore = excluded.StockBefore, "
                  "CostBefore = excluded.CostBefore, CostAfter = excluded.CostAfter"),
              {{QStringLiteral("g"), goodsNo},
               {QStringLiteral("q"), s.present ? s.lastQty.toVariant() : none},
               {QStringLiteral("p"), s.present ? s.lastPrice.toVariant() : none},
               {QStringLiteral("s"), s.present ? s.stockBefore.toVariant() : none},
               {QStringLiteral("b"), s.present ? s.costBefore.toVariant() : none},
               {QStringLiteral("a"), s.present ? s.costAfter.toVariant() : none}});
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
    QSqlQuery q = conn.exec(QStringLiteral("SELECT LayerNo, Quantity, Price FROM CKCostLayer "
                                           "WHERE GoodsNo = :g AND Quantity > 0 ORDER BY LayerNo"),
                            {{QStringLiteral("g"), goodsNo}});
    while (q.next())
        out.push_back({q.value(0).toLongLong(), dec(q.value(1)), dec(q.value(2))});
    return out;
}

bool hasAnyLayer(Connection &conn, const QString &goodsNo)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM CKCostLayer WHERE GoodsNo = :g"),
                       {{QStringLiteral("g"), goodsNo}}).toLongLong() > 0;
}

void addLayer(Connection &conn, const QString &goodsNo, const Decimal &qty, const Decimal &price)
{
    conn.exec(QStringLiteral("INSERT INTO CKCostLayer (GoodsNo, InQty, Quantity, Price) VALUES (:g, :i, :q, :p)"),
              {{QStringLiteral("g"), goodsNo}, {QStringLiteral("i"), qty.toVariant()},
               {QStringLiteral("q"), qty.toVariant()}, {QStringLiteral("p"), price.toVariant()}});
}

void changeLayer(Connection &conn, qint64 layerNo, const Decimal &delta)
{
    conn.exec(QStringLiteral("UPDATE CKCostLayer SET Quantity = Quantity + :d WHERE LayerNo = :n"),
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
        QSqlQuery q = conn.exec(QStringLiteral("SELECT UseNo, LayerNo, Quantity FROM CKCostUse "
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
            conn.exec(QStringLiteral("UPDATE CKCostUse SET Quantity = Quantity - :b WHERE UseNo = :n"),
                      {{QStringLiteral("b"), back.toVariant()}, {QStringLiteral("n"), useNo}});
        }
        conn.exec(QStringLiteral("DELETE FROM CKCostUse WHERE GoodsNo = :g AND Quantity <= 0"),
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
        conn.exec(QStringLiteral("INSERT INTO CKCostUse (GoodsNo, LayerNo, Quantity) VALUES (:g, :l, :q)"),
                  {{QStringLiteral("g"), goodsNo}, {QStringLiteral("l"), layerNo},
                   {QStringLiteral("q"), qty.toVariant()}});
}

// The price of the layer the next issue would take; none without stock.
std::optional<Decimal> nextIssuePrice(Connection &conn, const QString &goodsNo, CostingMethod method)
{
    const QString order = method == CostingMethod::LastInFirstOut ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QSqlQuery q = conn.exec(QStringLiteral("SELECT Price FROM CKCostLayer WHERE GoodsNo = :g AND Quantity > 0 "
                                           "ORDER BY LayerNo ") + order + conn.dialect().limit(1),
                            {{QStringLiteral("g"), goodsNo}});
    if (!q.next())
        return std::nullopt;
    return dec(q.value(0));
}

bool isLayered(CostingMethod m)
{
    return m == CostingMethod::FirstInFirstOut || m == CostingMethod::LastInFirstOut;
}

} // namespace stockproc_detail

using namespace stockproc_detail;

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

    Transaction tx(conn);
    std::optional<Decimal> cost;
    if (isLayered(method)) {
        cost = lockGoodsCost(conn, GoodsNo);
        if (!cost)
            cost = Decimal();
    }

    InOutCurrStockResult result;
    if (delta.isZero()) {
        result.ReturnQty = dec(conn.scalar(
            QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"), key));
        tx.commit();
        return result;
    }

    QVariantMap p = key;
    p.insert(QStringLiteral("d1"), delta.toVariant());
    p.insert(QStringLiteral("d2"), delta.toVariant());
    QString sql = QStringLiteral("UPDATE CKCurrStore SET Quantity = COALESCE(Quantity, 0) + :d1, "
                                 "Amount = ROUND((COALESCE(Quantity, 0) + :d2) * COALESCE(CostPrice, 0), 4) "
                                 "WHERE GoodsNo = :g AND StoreNo = :s");
    if (guarded) {
        sql += QStringLiteral(" AND COALESCE(Quantity, 0) + :d3 >= 0");
        p.insert(QStringLiteral("d3"), delta.toVariant());
    }
    sql += QStringLiteral(" RETURNING Quantity");
    bool moved = false;
    {
        QSqlQuery q = conn.exec(sql, p);
        if (q.next()) {
            moved = true;
            result.ReturnQty = dec(q.value(0));
        }
    }
    if (!moved) {
        QSqlQuery q = conn.exec(
            QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"), key);
        const bool exists = q.next();
        const Decimal now = exists ? dec(q.value(0)) : Decimal();
        q.finish();
        if (exists || guarded) {
            // Refused: the stock would fall below zero. Nothing moved.
            result.ReturnMsg = 1;
            result.ReturnQty = now;
            tx.commit();
            return result;
        }
        // The first movement of the goods in this store.
        const Decimal rowCost = cost ? *cost
                                     : dec(conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                                       {{QStringLiteral("g"), GoodsNo}}));
        QSqlQuery ins = conn.exec(
            QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity, CostPrice, Amount) "
                           "VALUES (:g, :s, :d, :c, :a) ON CONFLICT (GoodsNo, StoreNo) DO UPDATE SET "
                           "Quantity = COALESCE(CKCurrStore.Quantity, 0) + excluded.Quantity, "
                           "Amount = ROUND((COALESCE(CKCurrStore.Quantity, 0) + excluded.Quantity) "
                           "* COALESCE(CKCurrStore.CostPrice, 0), 4) RETURNING Quantity"),
            {{QStringLiteral("g"), GoodsNo}, {QStringLiteral("s"), StoreNo},
             {QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("c"), rowCost.toVariant()},
             {QStringLiteral("a"), (delta * rowCost).toVariant()}});
        if (ins.next())
            result.ReturnQty = dec(ins.value(0));
    }

    if (isLayered(method)) {
        // Was this movement valued at a price by P_UpdateCostPrice just before?
        std::optional<Decimal> valuedPrice;
        {
            QSqlQuery q = conn.exec(QStringLiteral("SELECT PendingQty, PendingPrice FROM CKGoodsCost WHERE GoodsNo = :g"),
                                    {{QStringLiteral("g"), GoodsNo}});
            if (q.next() && !q.value(0).isNull()) {
                if (dec(q.value(0)) == delta)
                    valuedPrice = dec(q.value(1));
                q.finish();
                conn.exec(QStringLiteral("UPDATE CKGoodsCost SET PendingQty = NULL, PendingPrice = NULL "
                                         "WHERE GoodsNo = :g"),
                          {{QStringLiteral("g"), GoodsNo}});
            }
        }
        const Decimal stockBefore = goodsStock(conn, GoodsNo) - delta;
        applyLayerMovement(conn, GoodsNo, delta, method, valuedPrice, *cost, stockBefore);
        Decimal next = nextIssuePrice(conn, GoodsNo, method).value_or(*cost);
        if (valuedPrice) {
            const CostSlot slot = readSlot(conn, GoodsNo);
            CostSlot record;
            if (reverses(slot, delta, *valuedPrice, stockBefore, *cost))
                next = slot.costBefore;
            else
                record = {true, delta, *valuedPrice, stockBefore, *cost, next};
            writeSlot(conn, GoodsNo, record);
        }
        if (next != *cost)
            setGoodsCost(conn, GoodsNo, next);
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
    if (isLayered(method)) {
        // The layers move with the stock: the movement that follows takes the price.
        conn.exec(QStringLiteral("INSERT INTO CKGoodsCost (GoodsNo, PendingQty, PendingPrice) VALUES (:g, :q, :p) "
                                 "ON CONFLICT (GoodsNo) DO UPDATE SET PendingQty = excluded.PendingQty, "
                                 "PendingPrice = excluded.PendingPrice"),
                  {{QStringLiteral("g"), GoodsNo}, {QStringLiteral("q"), moved.toVariant()},
                   {QStringLiteral("p"), BuyPrice.toVariant()}});
        tx.commit();
        return;
    }

    const std::optional<Decimal> current = lockGoodsCost(conn, GoodsNo);
    if (!current) {
        tx.commit();
        return;
    }
    const Decimal cost = *current;
    const Decimal stock = goodsStock(conn, GoodsNo);
    const CostSlot slot = readSlot(conn, GoodsNo);

    Decimal next = cost;
    CostSlot record;
    if (reverses(slot, moved, BuyPrice, stock, cost)) {
        // The exact reversal of the last valued movement, with nothing moved
        // since: the cost it replaced comes back.
        next = slot.costBefore;
    } else {
        if (method == CostingMethod::WeightedAverage) {
            if ((stock + moved).sign() > 0) {
                next = stock.sign() > 0 ? movedAverage(stock, cost, moved, BuyPrice) : BuyPrice;
                if (next.sign() < 0)
                    next = Decimal();
            }
        } else if (moved.sign() > 0 && BuyPrice.sign() > 0) {
            next = BuyPrice;
        }
        record = {true, moved, BuyPrice, stock, cost, next};
    }
    writeSlot(conn, GoodsNo, record);
    if (next != cost)
        setGoodsCost(conn, GoodsNo, next);
    tx.commit();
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
    conn.exec(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + :d WHERE OrderNo = :o AND SerialNo = :s")
                  .arg(detail, column),
              {{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("o"), OrderNo},
               {QStringLiteral("s"), SerialNo}});
    conn.exec(QStringLiteral("UPDATE %1 SET FinishFlag = CASE WHEN EXISTS (SELECT 1 FROM %2 d "
                             "WHERE d.OrderNo = :o1 AND ABS(COALESCE(d.%3, 0)) < ABS(COALESCE(d.Quantity, 0))) "
                             "THEN 0 ELSE 1 END WHERE OrderNo = :o2")
                  .arg(master, detail, column),
              {{QStringLiteral("o1"), OrderNo}, {QStringLiteral("o2"), OrderNo}});
    tx.commit();
}

void P_UpdateManuFinishi(Connection &conn, const QString &OrderNo, int SerialNo, const Decimal &Quantity,
                         int AddFlag)
{
    requireFlag(AddFlag, "AddFlag");
    if (OrderNo.isEmpty())
        return;
    const Decimal delta = AddFlag == 0 ? Quantity : -Quantity;
    conn.exec(QStringLiteral("UPDATE SCManuOrderDetail SET TakeQuantity = COALESCE(TakeQuantity, 0) + :d "
                             "WHERE OrderNo = :o AND SerialNo = :s"),
              {{QStringLiteral("d"), delta.toVariant()}, {QStringLiteral("o"), OrderNo},
               {QStringLiteral("s"), SerialNo}});
}

} // namespace tolvex
