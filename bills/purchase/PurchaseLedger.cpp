#include "bills/purchase/PurchaseLedger.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillValues.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::PurchaseLedger", text);
}

QVariant fieldOf(const DataSet &ds, int row, const QString &name)
{
    const int f = ds.fieldIndex(name);
    return f < 0 ? QVariant() : ds.valueAt(row, f);
}

QVariant masterOf(const BillRecord &r, const QString &name)
{
    return r.value(name);
}

// INSERT of the named values into the columns the table has.
void insertValues(Connection &conn, const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    static thread_local QHash<QString, QStringList> columnCache;
    QStringList &cols = columnCache[QString::number(quintptr(&conn)) + table];
    if (cols.isEmpty())
        for (const QString &c : conn.columns(table))
            cols << c.toLower();
    QStringList names, params;
    QVariantMap bound;
    int i = 0;
    for (const auto &[name, value] : values) {
        if (!cols.contains(name.toLower()))
            continue;
        const QString p = QStringLiteral("p%1").arg(i++);
        names << name;
        params << QLatin1Char(':') + p;
        bound.insert(p, value);
    }
    conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                      params.join(QLatin1Char(','))),
              bound);
}

QString goodsName(Connection &conn, const QString &goodsNo)
{
    return conn.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}})
        .toString();
}

Decimal goodsCost(Connection &conn, const QString &goodsNo)
{
    return amountOf(
        conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}}));
}

} // namespace

// ---------------------------------------------------------------------------
// Stock and cost

void PurchaseLedger::postStock(const DataSet &lines, const QString &storeNo, Direction dir, bool updateCost,
                               const QVariant &lastBuyDate)
{
    Connection &c = m_ctx.conn;
    const Dialect &dialect = c.dialect();
    const int negIn = m_ctx.env.minusStorage ? 0 : 1;
    const int goodsField = lines.fieldIndex(QStringLiteral("GoodsNo"));
    const int qtyField = lines.fieldIndex(QStringLiteral("Quantity"));
    const int priceField = lines.fieldIndex(QStringLiteral("Price"));
    if (goodsField < 0 || lines.recordCount() == 0)
        return;
    const bool costing = updateCost && dir == In;
    const bool lastPrice = lastBuyDate.isValid();

    // The goods' cost and whole stock, read once for the bill and kept up to
    // date in memory as its lines move them.
    struct Goods
    {
        Decimal cost;
        Decimal stock;
    };
    QHash<QString, Goods> goods;
    if (costing) {
        // The lines are the stored lines of the bill being posted: one read
        // of their goods' cost and whole stock.
        const int noField = lines.fieldIndex(QStringLiteral("OrderNo"));
        const QString orderNo = noField < 0 ? QString() : lines.valueAt(0, noField).toString();
        if (!orderNo.isEmpty() && m_ctx.desc.hasLines()) {
            QSqlQuery q = c.exec(
                QStringLiteral("SELECT g.GoodsNo, g.CostPrice, (SELECT SUM(s.Quantity) FROM CKCurrStore s WHERE s.GoodsNo = g.GoodsNo) "
                               "FROM JBGoods g WHERE g.GoodsNo IN (SELECT d.GoodsNo FROM %1 d WHERE d.OrderNo = :n)")
                    .arg(m_ctx.desc.detailTable),
                {{QStringLiteral("n"), orderNo}});
            while (q.next())
                goods.insert(q.value(0).toString(), Goods{amountOf(q.value(1)), amountOf(q.value(2))});
        }
    }
    auto goodsOf = [&](const QString &goodsNo) -> Goods & {
        auto it = goods.find(goodsNo);
        if (it != goods.end())
            return *it;
        QSqlQuery q = c.exec(QStringLiteral("SELECT g.CostPrice, (SELECT SUM(s.Quantity) FROM CKCurrStore s WHERE s.GoodsNo = g.GoodsNo) "
                                            "FROM JBGoods g WHERE g.GoodsNo = :g"),
                             {{QStringLiteral("g"), goodsNo}});
        Goods g;
        if (q.next())
            g = Goods{amountOf(q.value(0)), amountOf(q.value(1))};
        return *goods.insert(goodsNo, g);
    };

    QSqlQuery goodsUpdate;
    if (costing || lastPrice)
        goodsUpdate = c.prepare(costing && lastPrice
                                    ? QStringLiteral("UPDATE JBGoods SET CostPrice = ?, LastBuyPrice = ?, LastBuyDate = ? WHERE GoodsNo = ?")
                                : costing ? QStringLiteral("UPDATE JBGoods SET CostPrice = ? WHERE GoodsNo = ?")
                                          : QStringLiteral("UPDATE JBGoods SET LastBuyPrice = ?, LastBuyDate = ? WHERE GoodsNo = ?"));
    // The stock row moves by one atomic statement, judged on the stock it
    // leaves whatever the direction: nothing moves when it would go negative.
    QSqlQuery move = c.prepare(QStringLiteral(
        "UPDATE CKCurrStore SET Quantity = COALESCE(Quantity,0) + ? WHERE GoodsNo = ? AND StoreNo = ? "
        "AND (? = 0 OR COALESCE(Quantity,0) + ? >= 0)"));
    QSqlQuery create;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString goodsNo = lines.valueAt(row, goodsField).toString();
        const Decimal qty = qtyField < 0 ? Decimal() : amountOf(lines.valueAt(row, qtyField));
        const Decimal price = priceField < 0 ? Decimal() : amountOf(lines.valueAt(row, priceField));
        if (costing || lastPrice) {
            int i = 0;
            if (costing) {
                // Weighted average over the whole stock; a stock of zero or
                // below keeps the old cost.
                Goods &g = goodsOf(goodsNo);
                const Decimal after = g.stock + qty;
                if (after.sign() > 0) {
                    if (g.stock.sign() <= 0)
                        g.cost = price;
                    else
                        g.cost = Decimal::div(Decimal::mul(g.stock, g.cost) + Decimal::mul(qty, price), after);
                }
                g.stock = after;
                goodsUpdate.bindValue(i++, g.cost.toString());
            }
            if (lastPrice) {
                goodsUpdate.bindValue(i++, price.toString());
                goodsUpdate.bindValue(i++, dialect.toBindValue(lastBuyDate));
            }
            goodsUpdate.bindValue(i, goodsNo);
            c.execPrepared(goodsUpdate);
        }
        const QString delta = (dir == In ? qty : -qty).toString();
        auto moveStock = [&] {
            move.bindValue(0, delta);
            move.bindValue(1, goodsNo);
            move.bindValue(2, storeNo);
            move.bindValue(3, negIn);
            move.bindValue(4, delta);
            c.execPrepared(move);
            return move.numRowsAffected() == 1;
        };
        bool moved = moveStock();
        if (!moved) {
            // A goods new to the store gets its row (another transaction may
            // be adding it at the same moment), then moves.
            if (!create.isActive() && create.lastQuery().isEmpty())
                create = c.prepare(QStringLiteral("INSERT INTO CKCurrStore (GoodsNo, StoreNo, Quantity) VALUES (?, ?, 0) "
                                                  "ON CONFLICT (GoodsNo, StoreNo) DO NOTHING"));
            create.bindValue(0, goodsNo);
            create.bindValue(1, storeNo);
            c.execPrepared(create);
            moved = moveStock();
        }
        if (!moved) {
            const Decimal current = amountOf(
                c.scalar(QStringLiteral("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = :g AND StoreNo = :s"),
                         {{QStringLiteral("g"), goodsNo}, {QStringLiteral("s"), storeNo}}));
            throw PostingFailure(tr("商品") + QLatin1Char('"') + goodsName(c, goodsNo) + QLatin1Char('"')
                                 + tr(" 的出库数量可能使库存变为负数！该商品当前库存为") + current.toString()
                                 + QStringLiteral("\r\n\r\n") + tr("如果允许负库存，请在帐套参数中设置。"));
        }
    }
}

// ---------------------------------------------------------------------------
// Fulfilment and returned quantities

void PurchaseLedger::fulfil(const DataSet &lines, bool add, RefMode mode, JXFlag jx)
{
    Connection &c = m_ctx.conn;
    const QString table = jx == JXOrder ? QStringLiteral("JHOrderDetail") : QStringLiteral("JHReOrderDetail");
    const QString master = jx == JXOrder ? QStringLiteral("JHOrder") : QStringLiteral("JHReOrder");
    QStringList touched;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, mode == IsOrderLine ? QStringLiteral("OrderNo")
                                                                        : QStringLiteral("RelatedOrderNo"))
                                    .toString();
        if (orderNo.isEmpty())
            continue;
        const QVariant serial = fieldOf(lines, row, mode == IsOrderLine ? QStringLiteral("SerialNo")
                                                                         : QStringLiteral("OrderSerialNo"));
        const Decimal qty = amountOf(fieldOf(lines, row, QStringLiteral("Quantity")));
        c.exec(QStringLiteral("UPDATE %1 SET InStoreQty = COALESCE(InStoreQty,0) + :q WHERE OrderNo = :o AND SerialNo = :s")
                   .arg(table),
               {{QStringLiteral("q"), amountParam(add ? qty : -qty)},
                {QStringLiteral("o"), orderNo},
                {QStringLiteral("s"), serial}});
        if (!touched.contains(orderNo))
            touched << orderNo;
    }
    for (const QString &orderNo : touched) {
        const int open = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE OrderNo = :o AND "
                                                 "ABS(COALESCE(InStoreQty,0)) < ABS(COALESCE(Quantity,0))")
                                      .arg(table),
                                  {{QStringLiteral("o"), orderNo}})
                             .toInt();
        c.exec(QStringLiteral("UPDATE %1 SET FinishFlag = :f WHERE OrderNo = :o").arg(master),
               {{QStringLiteral("f"), open == 0 ? 1 : 0}, {QStringLiteral("o"), orderNo}});
    }
}

void PurchaseLedger::addOrderReturnQty(const DataSet &returnLines, bool add)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < returnLines.recordCount(); ++row) {
        const QString orderNo = fieldOf(returnLines, row, QStringLiteral("RelateOrderNo")).toString();
        if (orderNo.isEmpty())
            continue;
        const Decimal qty = amountOf(fieldOf(returnLines, row, QStringLiteral("Quantity")));
        c.exec(QStringLiteral("UPDATE JHOrderDetail SET ReturnQty = COALESCE(ReturnQty,0) + :q "
                              "WHERE OrderNo = :o AND SerialNo = :s"),
               {{QStringLiteral("q"), amountParam(add ? qty : -qty)},
                {QStringLiteral("o"), orderNo},
                {QStringLiteral("s"), fieldOf(returnLines, row, QStringLiteral("OrderSerialNo"))}});
    }
}

void PurchaseLedger::addReturnQtyFromReOrder(const DataSet &lines, bool add)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString reNo = fieldOf(lines, row, QStringLiteral("RelatedOrderNo")).toString();
        if (reNo.isEmpty())
            continue;
        QSqlQuery q = c.exec(QStringLiteral("SELECT RelateOrderNo, OrderSerialNo FROM JHReOrderDetail "
                                            "WHERE OrderNo = :o AND SerialNo = :s"),
                             {{QStringLiteral("o"), reNo},
                              {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        if (!q.next() || q.value(0).toString().isEmpty())
            continue;
        const QString orderNo = q.value(0).toString();
        const QVariant serial = q.value(1);
        const Decimal qty = amountOf(fieldOf(lines, row, QStringLiteral("Quantity")));
        c.exec(QStringLiteral("UPDATE JHOrderDetail SET ReturnQty = COALESCE(ReturnQty,0) + :q "
                              "WHERE OrderNo = :o AND SerialNo = :s"),
               {{QStringLiteral("q"), amountParam(add ? qty : -qty)}, {QStringLiteral("o"), orderNo}, {QStringLiteral("s"), serial}});
    }
}

void PurchaseLedger::checkOrderLines(const DataSet &lines, const QString &refColumn, const QString &table)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, refColumn).toString();
        if (orderNo.isEmpty())
            continue;
        QSqlQuery q = c.exec(QStringLiteral("SELECT Quantity, InStoreQty FROM %1 WHERE OrderNo = :o AND SerialNo = :s").arg(table),
                             {{QStringLiteral("o"), orderNo},
                              {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        if (!q.next())
            continue;
        if (amountOf(q.value(1)).abs() > amountOf(q.value(0)).abs()) {
            const QString name = goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString());
            throw BillRefusal(table == QLatin1String("JHOrderDetail")
                                  ? tr("商品\"%1\"的入库数量超过了订单未入库的数量！").arg(name)
                                  : tr("商品\"%1\"的退货数量超过了退货单未退的数量！").arg(name));
        }
    }
}

void PurchaseLedger::checkReturnedLines(const DataSet &lines, const QString &refColumn)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString orderNo = fieldOf(lines, row, refColumn).toString();
        if (orderNo.isEmpty())
            continue;
        QSqlQuery q = c.exec(QStringLiteral("SELECT InStoreQty, ReturnQty FROM JHOrderDetail WHERE OrderNo = :o AND SerialNo = :s"),
                             {{QStringLiteral("o"), orderNo},
                              {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        if (!q.next())
            continue;
        if (amountOf(q.value(1)) > amountOf(q.value(0))) {
            const QString name = goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString());
            throw BillRefusal(tr("商品\"%1\"的退货数量超过了订单已入库未退货的数量！").arg(name));
        }
    }
}

void PurchaseLedger::checkReturnedLinesFromReOrder(const DataSet &lines)
{
    Connection &c = m_ctx.conn;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const QString reNo = fieldOf(lines, row, QStringLiteral("RelatedOrderNo")).toString();
        if (reNo.isEmpty())
            continue;
        QSqlQuery q = c.exec(QStringLiteral("SELECT d.InStoreQty, d.ReturnQty FROM JHReOrderDetail r, JHOrderDetail d "
                                            "WHERE r.OrderNo = :o AND r.SerialNo = :s AND d.OrderNo = r.RelateOrderNo "
                                            "AND d.SerialNo = r.OrderSerialNo"),
                             {{QStringLiteral("o"), reNo},
                              {QStringLiteral("s"), fieldOf(lines, row, QStringLiteral("OrderSerialNo"))}});
        if (!q.next())
            continue;
        if (amountOf(q.value(1)) > amountOf(q.value(0))) {
            const QString name = goodsName(c, fieldOf(lines, row, QStringLiteral("GoodsNo")).toString());
            throw BillRefusal(tr("商品\"%1\"的退货数量超过了订单已入库未退货的数量！").arg(name));
        }
    }
}

// ---------------------------------------------------------------------------
// Balances and prices

void PurchaseLedger::supplierAmount(const QString &supplierNo, bool advance, bool add, const Decimal &amount)
{
    const QString column = advance ? QStringLiteral("AdvanceAmount") : QStringLiteral("NeedPay");
    m_ctx.conn.exec(QStringLiteral("UPDATE JBSupplier SET %1 = COALESCE(%1,0) + :a WHERE SupplierNo = :s").arg(column),
                    {{QStringLiteral("a"), amountParam(add ? amount : -amount)}, {QStringLiteral("s"), supplierNo}});
}

void PurchaseLedger::accountAmount(const QString &accSubjectNo, bool add, const Decimal &amount)
{
    m_ctx.conn.exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = COALESCE(Amount,0) + :a WHERE AccSubjectNo = :s"),
                    {{QStringLiteral("a"), amountParam(add ? amount : -amount)}, {QStringLiteral("s"), accSubjectNo}});
}

void PurchaseLedger::lastBuyPrice(const DataSet &lines, const QVariant &date)
{
    QSqlQuery q = m_ctx.conn.prepare(
        QStringLiteral("UPDATE JBGoods SET LastBuyDate = :d, LastBuyPrice = :p WHERE GoodsNo = :g"));
    const Dialect &dialect = m_ctx.conn.dialect();
    for (int row = 0; row < lines.recordCount(); ++row) {
        q.bindValue(QStringLiteral(":d"), dialect.toBindValue(date));
        q.bindValue(QStringLiteral(":p"),
                    dialect.toBindValue(amountParam(amountOf(fieldOf(lines, row, QStringLiteral("Price"))))));
        q.bindValue(QStringLiteral(":g"), fieldOf(lines, row, QStringLiteral("GoodsNo")));
        m_ctx.conn.execPrepared(q);
    }
}

// ---------------------------------------------------------------------------
// Generated bills

QString PurchaseLedger::takeNo(const QString &billName)
{
    const QString no = takeBillNo(m_ctx.conn, m_ctx.env, billName);
    if (no.isEmpty())
        throw BillRefusal(tr("取单号失败！"));
    return no;
}

void PurchaseLedger::insertReceipt(const BillRecord &src, const QString &newNo, const QString &memo, int inOutType,
                                   bool costFromGoods)
{
    Connection &c = m_ctx.conn;
    const DataSet &lines = *src.detail;
    Decimal totalAmount, totalCost;
    for (int row = 0; row < lines.recordCount(); ++row) {
        auto v = [&](const char *name) { return fieldOf(lines, row, QString::fromLatin1(name)); };
        const Decimal qty = amountOf(v("Quantity"));
        Decimal ckPrice = amountOf(v("Price"));
        Decimal ckAmount = amountOf(v("BuyAmount"));
        if (costFromGoods) {
            ckPrice = goodsCost(c, v("GoodsNo").toString());
            ckAmount = Decimal::mul(ckPrice, qty);
        }
        totalAmount += amountOf(v("Amount"));
        totalCost += ckAmount;
        const QVariant serial = lines.hasField(QStringLiteral("SerialNo")) ? v("SerialNo") : QVariant(1);
        insertValues(c, QStringLiteral("CKJHCheckDetail"),
                     {{QStringLiteral("OrderNo"), newNo},
                      {QStringLiteral("SerialNo"), serial},
                      {QStringLiteral("GoodsNo"), v("GoodsNo")},
                      {QStringLiteral("GoodsCode"), v("GoodsCode")},
                      {QStringLiteral("GoodsName"), v("GoodsName")},
                      {QStringLiteral("BarCode"), v("BarCode")},
                      {QStringLiteral("Model"), v("Model")},
                      {QStringLiteral("BaseUnit"), v("BaseUnit")},
                      {QStringLiteral("Quantity"), v("Quantity")},
                      {QStringLiteral("OrigPrice"), v("OrigPrice")},
                      {QStringLiteral("Price"), v("Price")},
                      {QStringLiteral("DisCount"), v("DisCount")},
                      {QStringLiteral("BuyAmount"), v("BuyAmount")},
                      {QStringLiteral("TaxRate"), v("TaxRate")},
                      {QStringLiteral("TaxAmount"), v("TaxAmount")},
                      {QStringLiteral("Amount"), v("Amount")},
                      {QStringLiteral("CKPrice"), amountParam(ckPrice)},
                      {QStringLiteral("CKAmount"), amountParam(ckAmount)},
                      {QStringLiteral("PatchPrice"), 0},
                      {QStringLiteral("PatchAmount"), 0},
                      {QStringLiteral("Unit"), v("Unit")},
                      {QStringLiteral("MixUnit"), v("MixUnit")},
                      {QStringLiteral("UnitRate"), v("UnitRate")},
                      {QStringLiteral("UnitQuantity"), v("UnitQuantity")},
                      {QStringLiteral("UnitPrice"), v("UnitPrice")},
                      {QStringLiteral("RelatedOrderNo"), v("OrderNo")},
                      {QStringLiteral("OrderSerialNo"), serial},
                      {QStringLiteral("Memo"), v("Memo")}});
    }
    insertValues(c, QStringLiteral("CKJHCheck"),
                 {{QStringLiteral("OrderNo"), newNo},
                  {QStringLiteral("OrderDate"), masterOf(src, QStringLiteral("OrderDate"))},
                  {QStringLiteral("SupplierNo"), masterOf(src, QStringLiteral("SupplierNo"))},
                  {QStringLiteral("SupplierName"), masterOf(src, QStringLiteral("SupplierName"))},
                  {QStringLiteral("StoreNo"), masterOf(src, QStringLiteral("StoreNo"))},
                  {QStringLiteral("StoreName"), masterOf(src, QStringLiteral("StoreName"))},
                  {QStringLiteral("InOutTypeNo"), inOutType},
                  {QStringLiteral("BillOrderNo"), src.orderNo()},
                  {QStringLiteral("DepartmentNo"), masterOf(src, QStringLiteral("DepartmentNo"))},
                  {QStringLiteral("DepartmentName"), masterOf(src, QStringLiteral("DepartmentName"))},
                  {QStringLiteral("EmployeeNo"), masterOf(src, QStringLiteral("EmployeeNo"))},
                  {QStringLiteral("EmployeeName"), masterOf(src, QStringLiteral("EmployeeName"))},
                  {QStringLiteral("Operator"), masterOf(src, QStringLiteral("Operator"))},
                  {QStringLiteral("PayAmount"), 0},
                  {QStringLiteral("AdjustAmount"), 0},
                  {QStringLiteral("Amount"), amountParam(totalAmount)},
                  {QStringLiteral("CKAmount"), amountParam(totalCost)},
                  {QStringLiteral("PatchAmount"), 0},
                  {QStringLiteral("CheckFlag"), 1},
                  {QStringLiteral("CheckDate"), m_ctx.serverDate},
                  {QStringLiteral("CheckMan"), m_ctx.env.userName},
                  {QStringLiteral("RePayType"), masterOf(src, QStringLiteral("RePayType"))},
                  {QStringLiteral("RePayName"), masterOf(src, QStringLiteral("RePayName"))},
                  {QStringLiteral("RecordCount"), lines.recordCount()},
                  {QStringLiteral("Memo"), memo},
                  {QStringLiteral("RedFlag"), masterOf(src, QStringLiteral("RedFlag"))},
                  {QStringLiteral("RedDate"), masterOf(src, QStringLiteral("RedDate"))},
                  {QStringLiteral("RedMan"), masterOf(src, QStringLiteral("RedMan"))},
                  {QStringLiteral("HasRed"), 0},
                  {QStringLiteral("CollateType"), src.intValue(QStringLiteral("SettleTypeFlag")) == 3 ? 1 : 0}});
}

void PurchaseLedger::insertPayment(const BillRecord &src, const QString &newNo, bool add, int payType, const QString &memo)
{
    Decimal amount = amountOf(masterOf(src, payType == 2 ? QStringLiteral("PreAmount") : QStringLiteral("Amount")));
    if (!add)
        amount = -amount;
    insertValues(m_ctx.conn, QStringLiteral("JHPay"),
                 {{QStringLiteral("OrderNo"), newNo},
                  {QStringLiteral("OrderDate"), masterOf(src, QStringLiteral("OrderDate"))},
                  {QStringLiteral("SupplierNo"), masterOf(src, QStringLiteral("SupplierNo"))},
                  {QStringLiteral("SupplierName"), masterOf(src, QStringLiteral("SupplierName"))},
                  {QStringLiteral("DepartmentNo"), masterOf(src, QStringLiteral("DepartmentNo"))},
                  {QStringLiteral("DepartmentName"), masterOf(src, QStringLiteral("DepartmentName"))},
                  {QStringLiteral("EmployeeNo"), masterOf(src, QStringLiteral("EmployeeNo"))},
                  {QStringLiteral("EmployeeName"), masterOf(src, QStringLiteral("EmployeeName"))},
                  {QStringLiteral("Operator"), masterOf(src, QStringLiteral("Operator"))},
                  {QStringLiteral("PayType"), payType},
                  {QStringLiteral("RePayType"), masterOf(src, QStringLiteral("RePayType"))},
                  {QStringLiteral("RePayName"), masterOf(src, QStringLiteral("RePayName"))},
                  {QStringLiteral("CheckFlag"), 1},
                  {QStringLiteral("CheckMan"), m_ctx.env.userName},
                  {QStringLiteral("CheckDate"), m_ctx.serverDate},
                  {QStringLiteral("LastAmount"), 0},
                  {QStringLiteral("Amount"), amountParam(amount)},
                  {QStringLiteral("RecordCount"), 1},
                  {QStringLiteral("Memo"), memo},
                  {QStringLiteral("RedFlag"), masterOf(src, QStringLiteral("RedFlag"))},
                  {QStringLiteral("RedDate"), masterOf(src, QStringLiteral("RedDate"))},
                  {QStringLiteral("RedMan"), masterOf(src, QStringLiteral("RedMan"))},
                  {QStringLiteral("HasRed"), 0},
                  {QStringLiteral("BillOrderNo"), src.orderNo()}});
}

void PurchaseLedger::insertPaymentLine(const BillRecord &src, const QString &newNo, bool add, const QString &memo,
                                       const QString &paidNo)
{
    Decimal amount = amountOf(masterOf(src, QStringLiteral("Amount")));
    if (!add)
        amount = -amount;
    insertValues(m_ctx.conn, QStringLiteral("JHPayDetail"),
                 {{QStringLiteral("OrderNo"), newNo},
                  {QStringLiteral("SerialNo"), 1},
                  {QStringLiteral("PayOrderNo"), paidNo},
                  {QStringLiteral("NowCollated"), amountParam(amount)},
                  {QStringLiteral("Adjust"), 0},
                  {QStringLiteral("Amount"), amountParam(amount)},
                  {QStringLiteral("Memo"), memo},
                  {QStringLiteral("TableType"), 1}});
}

void PurchaseLedger::addReceiptPayAmount(const QString &receiptNo, const Decimal &pay, const Decimal &adjust)
{
    m_ctx.conn.exec(QStringLiteral("UPDATE CKJHCheck SET PayAmount = COALESCE(PayAmount,0) + :p, "
                                   "AdjustAmount = COALESCE(AdjustAmount,0) + :a WHERE OrderNo = :o"),
                    {{QStringLiteral("p"), amountParam(pay)},
                     {QStringLiteral("a"), amountParam(adjust)},
                     {QStringLiteral("o"), receiptNo}});
}

// ---------------------------------------------------------------------------
// Field helpers

void PurchaseLedger::setOrderField(const QString &table, const QString &orderNo, const QString &value,
                                   const QString &column)
{
    m_ctx.conn.exec(QStringLiteral("UPDATE %1 SET %2 = :v WHERE OrderNo = :o").arg(table, column),
                    {{QStringLiteral("v"), value}, {QStringLiteral("o"), orderNo}});
}

QString PurchaseLedger::orderField(const QString &table, const QString &column, const QString &orderNo)
{
    return m_ctx.conn
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o").arg(column, table), {{QStringLiteral("o"), orderNo}})
        .toString();
}

bool PurchaseLedger::isFlagSet(const QString &table, const QString &column, const QString &orderNo)
{
    return m_ctx.conn
               .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o").arg(column, table),
                       {{QStringLiteral("o"), orderNo}})
               .toInt()
           == 1;
}

bool PurchaseLedger::isBillOrderFlagSet(const QString &table, const QString &column, const QString &sourceNo)
{
    if (sourceNo.isEmpty())
        return false;
    QSqlQuery q = m_ctx.conn.exec(QStringLiteral("SELECT %1 FROM %2 WHERE BillOrderNo = :o ORDER BY OrderNo").arg(column, table),
                                  {{QStringLiteral("o"), sourceNo}});
    return q.next() && q.value(0).toInt() == 1;
}

void PurchaseLedger::markHasRed(const QString &table, const QString &orderNo)
{
    m_ctx.conn.exec(QStringLiteral("UPDATE %1 SET HasRed = 1 WHERE OrderNo = :o").arg(table), {{QStringLiteral("o"), orderNo}});
}

void PurchaseLedger::deleteBill(const QString &masterTable, const QString &detailTable, const QString &orderNo)
{
    if (orderNo.isEmpty())
        return;
    m_ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(detailTable), {{QStringLiteral("o"), orderNo}});
    m_ctx.conn.exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = :o").arg(masterTable), {{QStringLiteral("o"), orderNo}});
}

} // namespace tolvex::bills
