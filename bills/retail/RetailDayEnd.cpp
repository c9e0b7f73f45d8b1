#include "bills/retail/RetailDayEnd.h"

#include "bills/engine/BillNumbers.h"
#include "bills/posting/PostingRoutines.h"
#include "database/procedures/StockProcedures.h"
#include "platform/core/Error.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <map>
#include <tuple>

namespace tolvex::bills {

namespace {

// On the embedded server: how long the run works at most between two pauses
// (it pauses before a chunk that, at the pace of the last one, would go past
// it), and for how long it pauses, so that other writers get the write lock
// (see post()).
constexpr int kDayEndWorkBetweenYieldsMs = 750;
constexpr unsigned long kDayEndYieldMs = 120;

// Chunks sized by time (RetailDayEnd::chunkBills 0): the first chunk takes
// kDayEndFirstChunk bills (PostgreSQL: kDayEndFirstChunkPostgres), each
// next one as many as should keep its transaction near kDayEndChunkMs by the
// pace of the one before, at most four times and at least a quarter of it.
constexpr int kDayEndFirstChunk = 3000;
constexpr int kDayEndFirstChunkPostgres = 1000; // each line a round trip slower
constexpr qint64 kDayEndChunkMs = 250;
// PostgreSQL queues a waiting writer right behind the chunk: it may take longer.
constexpr qint64 kDayEndChunkMsPostgres = 400;
constexpr int kDayEndMinChunk = 20;
constexpr int kDayEndMaxChunk = 8192; // bound by the claim's parameters
// The embedded server's page cache of the run's connection (KiB).
constexpr int kDayEndCacheKiB = 65536;

QString dayEndTr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::RetailDayEnd", text);
}

// One summed order line.
struct DayEndLine
{
    QString goodsNo;
    QVariant price;    // as read (may be null)
    QVariant discount; // percent; 0 or null: none
    QVariant ckPrice;
    QString memo;
    Decimal quantity;
    Decimal amount;
    Decimal ckAmount;
};

// One sales order (sold lines) or sales return (returned lines).
struct DayEndGroup
{
    QDate day;
    QString storeNo;
    QString employeeNo;
    Decimal adjust;
    QList<DayEndLine> lines;
};

using GroupKey = std::tuple<QDate, QString, QString>;

Decimal decimalOf(const QVariant &v)
{
    return v.isNull() ? Decimal() : Decimal::fromVariant(v);
}

QVariant nullIfEmpty(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

// Price before discount: Price x 100 / Discount (100 for none), 3 places.
Decimal origPriceOf(const DayEndLine &line)
{
    const Decimal price = decimalOf(line.price);
    Decimal discount = decimalOf(line.discount);
    if (discount.isZero())
        discount = Decimal::fromRaw(100 * 10000);
    return Decimal::div(price * Decimal::fromRaw(100 * 10000), discount, 3);
}

QVariant bindDecimal(const Decimal &d)
{
    return d.toVariant();
}

struct DayEndSides
{
    std::map<GroupKey, DayEndGroup> sold;
    std::map<GroupKey, DayEndGroup> returned;
};

// The goods' own columns copied into the lines.
struct DayEndGoods
{
    QVariant code, name, model, baseUnit;
    bool kept = true; // kept in stock (StoreFlag not 1; a goods row missing counts as kept)
};

// The chunk's till lines of both sides (returned: quantity below 0), summed
// by side, day, store, sales assistant and line key, in that order, with
// their goods' own columns.
void readDayEndLines(Connection &conn, const QString &runId, DayEndSides &sides, QHash<QString, DayEndGoods> &goods)
{
    const QStringList exprs{QStringLiteral("CASE WHEN COALESCE(d.Quantity, 0) < 0 THEN 1 ELSE 0 END"),
                            conn.dialect().dateOf(QStringLiteral("o.OrderDate")),
                            QStringLiteral("COALESCE(o.StoreNo, '')"),
                            QStringLiteral("COALESCE(o.EmployeeNo, '')"),
                            QStringLiteral("d.GoodsNo"),
                            QStringLiteral("d.Price"),
                            QStringLiteral("d.Discount"),
                            QStringLiteral("d.CKPrice"),
                            QStringLiteral("COALESCE(d.Memo, '')")};
    QStringList named;
    QStringList order;
    for (qsizetype i = 0; i < exprs.size(); ++i) {
        named << QStringLiteral("%1 AS k%2").arg(exprs.at(i)).arg(i);
        order << QStringLiteral("x.k%1").arg(i);
    }
    const QString sql =
        QStringLiteral("SELECT x.*, g.GoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, COALESCE(g.StoreFlag, 0) "
                       "FROM (SELECT %1, SUM(d.Quantity) AS q, SUM(d.Amount) AS a, SUM(d.CKAmount) AS c "
                       "FROM QTSaleOrderDetail d JOIN QTSaleOrder o ON o.OrderNo = d.OrderNo "
                       "WHERE o.DayEndRun = :r AND d.GoodsNo IS NOT NULL AND d.GoodsNo <> '' "
                       "GROUP BY %2) x LEFT JOIN JBGoods g ON g.GoodsNo = x.k4 ORDER BY %3")
            .arg(named.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
    QSqlQuery q = conn.exec(sql, {{QStringLiteral("r"), runId}});
    while (q.next()) {
        const bool returned = q.value(0).toInt() == 1;
        const Decimal sign = returned ? Decimal::fromRaw(-10000) : Decimal::fromRaw(10000);
        const GroupKey key{q.value(1).toDate(), q.value(2).toString(), q.value(3).toString()};
        DayEndGroup &g = (returned ? sides.returned : sides.sold)[key];
        if (g.lines.isEmpty()) {
            g.day = std::get<0>(key);
            g.storeNo = std::get<1>(key);
            g.employeeNo = std::get<2>(key);
        }
        DayEndLine line;
        line.goodsNo = q.value(4).toString();
        line.price = q.value(5);
        line.discount = q.value(6);
        line.ckPrice = q.value(7);
        line.memo = q.value(8).toString();
        line.quantity = decimalOf(q.value(9)) * sign;
        line.amount = decimalOf(q.value(10)) * sign;
        line.ckAmount = decimalOf(q.value(11)) * sign;
        if (!q.value(12).isNull() && !goods.contains(line.goodsNo))
            goods.insert(line.goodsNo, {q.value(13), q.value(14), q.value(15), q.value(16), q.value(17).toInt() != 1});
        g.lines << line;
    }
}

// Each till bill's rounding adjustment goes once to the side of its net
// amount (the sold side when its lines add up to 0 or more), or to the other
// side when it has no lines of that side. A return carries it negated, as
// it carries its amounts.
void readDayEndAdjustments(Connection &conn, const QString &runId, DayEndSides &sides)
{
    const QString day = conn.dialect().dateOf(QStringLiteral("o.OrderDate"));
    const QString line = QStringLiteral("d.GoodsNo IS NOT NULL AND d.GoodsNo <> ''");
    const QString sql =
        QStringLiteral("SELECT %1, COALESCE(o.StoreNo, ''), COALESCE(o.EmployeeNo, ''), o.AdjustAmount, "
                       "SUM(d.Amount), "
                       "SUM(CASE WHEN COALESCE(d.Quantity, 0) >= 0 THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN COALESCE(d.Quantity, 0) < 0 THEN 1 ELSE 0 END) "
                       "FROM QTSaleOrder o JOIN QTSaleOrderDetail d ON d.OrderNo = o.OrderNo AND %2 "
                       "WHERE o.DayEndRun = :r AND COALESCE(o.AdjustAmount, 0) <> 0 "
                       "GROUP BY o.OrderNo, %1, COALESCE(o.StoreNo, ''), COALESCE(o.EmployeeNo, ''), o.AdjustAmount")
            .arg(day, line);
    QSqlQuery q = conn.exec(sql, {{QStringLiteral("r"), runId}});
    while (q.next()) {
        const GroupKey key{q.value(0).toDate(), q.value(1).toString(), q.value(2).toString()};
        const Decimal adjust = decimalOf(q.value(3));
        const bool netReturned = decimalOf(q.value(4)).sign() < 0;
        const bool hasSold = q.value(5).toInt() > 0;
        const bool hasReturned = q.value(6).toInt() > 0;
        const bool toReturn = netReturned ? hasReturned : !hasSold;
        if (toReturn)
            sides.returned[key].adjust -= adjust;
        else
            sides.sold[key].adjust += adjust;
    }
}

QString takeNumber(Connection &conn, const BillEnv &env, const QString &kind)
{
    const QString no = takeBillNo(conn, env, kind);
    if (no.isEmpty())
        throw Error(ErrorKind::Refused, dayEndTr("未找到该表相关单类型名") + QStringLiteral(" ") + kind);
    return no;
}

// What one posted group needs besides its lines.
struct DayEndPostingFacts
{
    QDate checkDate; // the server's date
    QString userName;
    int negInFlag = 1;
    QHash<QString, DayEndGoods> goods;
};

// Runs a one-row "INSERT ... VALUES (...)" for each of `rows`, many rows a
// statement (blocks of 128, the rest in falling powers of two, so that the
// connection keeps a few statements), so that a group's lines take a few
// round trips to the server rather than one each.
void insertDayEndRows(Connection &conn, const QString &oneRowSql, const QList<QVariantList> &rows)
{
    const QLatin1String values(" VALUES ");
    const qsizetype at = oneRowSql.indexOf(values);
    Q_ASSERT(at > 0);
    const QString head = oneRowSql.left(at + values.size());
    const QString row = oneRowSql.mid(at + values.size());
    qsizetype done = 0;
    while (done < rows.size()) {
        qsizetype take = 128;
        while (take > rows.size() - done)
            take /= 2;
        QStringList marks;
        QVariantList params;
        for (qsizetype k = 0; k < take; ++k) {
            marks << row;
            params << rows.at(done + k);
        }
        conn.runKept(head + marks.join(QStringLiteral(", ")), params);
        done += take;
    }
}

void postDayEndGroup(Connection &conn, const BillEnv &env, const DayEndPostingFacts &facts, bool returned,
                     DayEndGroup &g)
{
    const QString orderTable = returned ? QStringLiteral("XSReOrder") : QStringLiteral("XSOrder");
    const QString orderNo = takeNumber(conn, env, orderTable);
    const QString memoOrder = dayEndTr("零售日结单");
    const QString memoMade = dayEndTr("由(零售)单《日结》的方式生成");
    const QString operatorName = dayEndTr("零售收银员");
    const QVariant store = nullIfEmpty(g.storeNo);
    const QVariant employee = nullIfEmpty(g.employeeNo);

    Decimal amount;
    Decimal ckAmount;
    for (const DayEndLine &l : std::as_const(g.lines)) {
        amount += l.amount;
        ckAmount += l.ckAmount;
    }

    const QString names =
        QStringLiteral("(SELECT ClientName FROM JBClient WHERE ClientNo = ?), (SELECT StoreName FROM JBStore WHERE "
                       "StoreNo = ?), (SELECT EmployeeName FROM JBEmployee WHERE EmployeeNo = ?), "
                       "(SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = ?)");
    conn.runKept(
        QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, RePayType, Operator, "
                       "CheckFlag, FinishFlag, CheckMan, CheckDate, SettleTypeFlag, SaleAmount, Amount, TaxAmount, "
                       "CKAmount, tmpAdjAmount, Memo, ClientName, StoreName, EmployeeName, RePayName) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, 3, ?, ?, 0, ?, ?, ?, %2)")
            .arg(orderTable, names),
        {orderNo, g.day, QString::fromLatin1(RetailClientNo), store, employee, QString::fromLatin1(RetailAccountNo),
         operatorName, facts.userName, facts.checkDate, bindDecimal(amount), bindDecimal(amount),
         bindDecimal(ckAmount), bindDecimal(g.adjust), memoOrder, QString::fromLatin1(RetailClientNo), store,
         employee, QString::fromLatin1(RetailAccountNo)});

    const QString goodsCols = QStringLiteral("?, ?, ?, ?");
    const QString orderLineSql =
        QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, OrigPrice, Price, Quantity, OutStoreQty, "
                       "Discount, SaleAmount, TaxAmount, Amount, UnitRate, CKPrice, CKAmount, Memo, GoodsCode, "
                       "GoodsName, Model, BaseUnit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, ?, ?, ?, %2)")
            .arg(orderTable, goodsCols);
    QList<QVariantList> rows;
    rows.reserve(g.lines.size());
    int serial = 0;
    for (const DayEndLine &l : std::as_const(g.lines)) {
        ++serial;
        const DayEndGoods goods = facts.goods.value(l.goodsNo);
        rows << QVariantList{orderNo, serial, l.goodsNo, bindDecimal(origPriceOf(l)), l.price, bindDecimal(l.quantity),
                             bindDecimal(l.quantity), l.discount, bindDecimal(l.amount), bindDecimal(l.amount),
                             l.ckPrice, bindDecimal(l.ckAmount), l.memo, goods.code, goods.name, goods.model,
                             goods.baseUnit};
    }
    insertDayEndRows(conn, orderLineSql, rows);
    rows.clear();

    // The stock-out bill, its lines valued at the goods' cost as it stands
    // before this bill moves them. What the receipt settles on it is written
    // as paid, on the bill's side: a return's due is negative, and so are its
    // paid and adjusted amounts, as the receipt's are (so that taking the
    // receipt back leaves the bill at zero).
    const Decimal sign = returned ? Decimal::fromRaw(-10000) : Decimal::fromRaw(10000);
    const QString ckNo = takeNumber(conn, env, QStringLiteral("CKXSCheck"));
    QHash<QString, Decimal> costs;
    {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT g.GoodsNo, g.CostPrice FROM JBGoods g WHERE g.GoodsNo IN "
                                               "(SELECT GoodsNo FROM %1Detail WHERE OrderNo = :o)")
                                    .arg(orderTable),
                                {{QStringLiteral("o"), orderNo}});
        while (q.next())
            costs.insert(q.value(0).toString(), decimalOf(q.value(1)));
    }
    Decimal stockCost;
    QList<Decimal> lineCosts;
    for (const DayEndLine &l : std::as_const(g.lines)) {
        const Decimal c = costs.value(l.goodsNo) * l.quantity;
        lineCosts << c;
        stockCost += c;
    }
    conn.runKept(
        QStringLiteral("INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, Operator, "
                       "RePayType, InOutTypeNo, BillOrderNo, CollateType, PayAmount, Amount, AdjustAmount, CKAmount, "
                       "PatchAmount, CheckFlag, CheckDate, CheckMan, Memo, ClientName, StoreName, EmployeeName, "
                       "RePayName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', 1, ?, ?, ?, ?, 0, 1, ?, ?, ?, %1)")
            .arg(names),
        {ckNo, g.day, QString::fromLatin1(RetailClientNo), store, employee, operatorName,
         QString::fromLatin1(RetailAccountNo), returned ? 2 : 1, bindDecimal((amount - g.adjust) * sign),
         bindDecimal(amount), bindDecimal(g.adjust * sign), bindDecimal(stockCost), facts.checkDate, facts.userName, memoMade,
         QString::fromLatin1(RetailClientNo), store, employee, QString::fromLatin1(RetailAccountNo)});
    const QString ckLineSql =
        QStringLiteral("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, OrderSerialNo, GoodsNo, Quantity, Price, "
                       "DisCount, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, "
                       "RelatedOrderNo, UnitRate, Memo, GoodsCode, GoodsName, Model, BaseUnit) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, 0, '', 1, ?, %1)")
            .arg(goodsCols);
    QList<StockMovement> moves;
    moves.reserve(g.lines.size());
    serial = 0;
    for (const DayEndLine &l : std::as_const(g.lines)) {
        const DayEndGoods goods = facts.goods.value(l.goodsNo);
        rows << QVariantList{ckNo, serial + 1, serial + 1, l.goodsNo, bindDecimal(l.quantity), l.price,
                             l.discount, bindDecimal(l.amount), bindDecimal(l.amount),
                             bindDecimal(costs.value(l.goodsNo)), bindDecimal(lineCosts.at(serial)), l.memo,
                             goods.code, goods.name, goods.model, goods.baseUnit};
        // Goods not kept in stock (the lay-by instalments among them) are
        // sold and settled but move no stock.
        if (goods.kept)
            moves << StockMovement{l.goodsNo, g.storeNo, l.quantity, returned ? 0 : 1, std::nullopt};
        ++serial;
    }
    insertDayEndRows(conn, ckLineSql, rows);
    const StockPostingResult stock =
        moves.isEmpty() ? StockPostingResult{} : PostStockMovements(conn, moves, facts.negInFlag);
    if (stock.refused >= 0) {
        const QString goodsNo = moves.at(stock.refused).goodsNo;
        const QString name =
            conn.scalar(QStringLiteral("SELECT GoodsName FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), goodsNo}})
                .toString();
        throw Error(ErrorKind::Refused, NegativeMoveStockMessage(name, stock.stock));
    }

    // The receipt that settles it; a return pays the money back.
    const QString rcNo = takeNumber(conn, env, QStringLiteral("XSReceive"));
    const QString receiptNames =
        QStringLiteral("(SELECT ClientName FROM JBClient WHERE ClientNo = ?), (SELECT EmployeeName FROM JBEmployee "
                       "WHERE EmployeeNo = ?), (SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = ?)");
    conn.runKept(
        QStringLiteral("INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, EmployeeNo, Operator, RePayType, PayType, "
                       "CheckFlag, CheckMan, CheckDate, LastAmount, Amount, TAdjustAmount, RecordCount, Memo, "
                       "ClientName, EmployeeName, RePayName) VALUES (?, ?, ?, ?, ?, ?, 1, 1, ?, ?, 0, ?, ?, 1, ?, %1)")
            .arg(receiptNames),
        {rcNo, g.day, QString::fromLatin1(RetailClientNo), employee, operatorName, QString::fromLatin1(RetailAccountNo),
         facts.userName, facts.checkDate, bindDecimal(amount * sign), bindDecimal(g.adjust * sign), memoMade,
         QString::fromLatin1(RetailClientNo), employee, QString::fromLatin1(RetailAccountNo)});
    const Decimal collated = (amount - g.adjust) * sign;
    conn.runKept(QStringLiteral("INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, "
                                "Adjust, Amount, Memo) VALUES (?, 1, ?, 1, ?, ?, ?, '')"),
                 {rcNo, ckNo, bindDecimal(collated), bindDecimal(g.adjust * sign),
                  bindDecimal(collated + g.adjust * sign)});

    PostingContext ctx(conn);
    UpdateAccountAmount(ctx, QString::fromLatin1(RetailAccountNo), returned ? SignSubtract : SignAdd,
                        amount - g.adjust);
}

} // namespace

QString stockShortageSql()
{
    return QStringLiteral(
        "SELECT s.StoreCode, s.StoreName, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, "
        "SUM(x.QTQuantity) AS QTQuantity, SUM(x.STQuantity) AS STQuantity, SUM(x.Quantity) AS Quantity "
        "FROM (SELECT StoreNo, GoodsNo, Quantity AS QTQuantity, 0 AS STQuantity, -Quantity AS Quantity "
        "FROM V_QTSaleDetail "
        "UNION ALL SELECT StoreNo, GoodsNo, 0, Quantity, Quantity FROM CKCurrStore) x "
        "JOIN JBStore s ON s.StoreNo = x.StoreNo JOIN JBGoods g ON g.GoodsNo = x.GoodsNo "
        "WHERE COALESCE(g.StoreFlag, 0) <> 1 "
        "GROUP BY s.StoreCode, s.StoreName, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit "
        "HAVING SUM(x.Quantity) < 0 AND SUM(x.QTQuantity) > 0 "
        "ORDER BY s.StoreCode, g.GoodsCode");
}

DayEndCheck checkDayEnd(Connection &conn, bool minusStorage, const std::function<void(int)> &progress)
{
    DayEndCheck out;
    auto step = [&](int value) {
        if (progress)
            progress(value);
    };
    out.empty = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM V_QTSaleDetail")).toInt() == 0;
    if (out.empty)
        return out;
    struct Test
    {
        const char *column;
        const char *code;
        const char *message;
        int progress;
    };
    static const Test tests[] = {
        {"StoreNo", "StoreCode",
         QT_TRANSLATE_NOOP("tolvex::bills::RetailDayEnd", "系统在检查仓库资料时发生错误！某些仓库可能后台已删除！"), 20},
        {"ShopNo", "ShopCode",
         QT_TRANSLATE_NOOP("tolvex::bills::RetailDayEnd", "系统在检查零售店资料时发生错误！某些零售店可能后台已删除！"), 30},
        {"EmployeeNo", "EmployeeCode",
         QT_TRANSLATE_NOOP("tolvex::bills::RetailDayEnd", "系统在检查导购员资料时发生错误！某些导购员可能后台已删除！"), 40},
        {"GoodsNo", "GoodsCode",
         QT_TRANSLATE_NOOP("tolvex::bills::RetailDayEnd", "系统在检查商品资料时发生错误！某些商品可能后台已删除！"), 70},
    };
    for (const Test &t : tests) {
        const int missing =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM V_QTSaleDetail WHERE %1 IS NOT NULL AND %1 <> '' "
                                       "AND (%2 IS NULL OR %2 = '')")
                            .arg(QLatin1String(t.column), QLatin1String(t.code)))
                .toInt();
        if (missing > 0)
            out.problems << dayEndTr(t.message);
        step(t.progress);
    }
    if (!minusStorage) {
        QSqlQuery q = conn.exec(stockShortageSql());
        if (q.next()) {
            out.stockShort = true;
            out.problems << dayEndTr("系统在检查库存时发生错误！某些商品可能产生负库存！");
        }
    }
    return out;
}

QString dayEndFailureText(const QString &reason)
{
    return dayEndTr("零售日结失败！失败原因:") + reason;
}

RetailDayEnd::RetailDayEnd(Connection &conn, const BillEnv &env) : m_conn(conn), m_env(env) {}

void RetailDayEnd::progress(int value) const
{
    if (onProgress)
        onProgress(value);
}

void RetailDayEnd::ensureRetailClient(Connection &conn)
{
    const QString no = QString::fromLatin1(RetailClientNo);
    const QString code = QString::fromLatin1(RetailClientCode);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT ClientNo, ClientCode, ClientName FROM JBClient "
                                           "WHERE ClientNo = :n OR ClientCode = :c ORDER BY ClientNo"),
                            {{QStringLiteral("n"), no}, {QStringLiteral("c"), code}});
    bool ours = false;
    while (q.next()) {
        const QString rowNo = q.value(0).toString();
        const QString rowCode = q.value(1).toString();
        if (rowNo == no && rowCode.compare(code, Qt::CaseInsensitive) == 0) {
            ours = true;
            continue;
        }
        throw Error(ErrorKind::Refused,
                    dayEndTr("零售客户无法建立：客户(编号 %1，代码 %2，名称 %3)占用了零售客户的编号\"%4\"或代码\"%5\"。")
                        .arg(rowNo, rowCode, q.value(2).toString(), no, code));
    }
    if (ours)
        return;
    conn.exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PriceLevel, AccounType, "
                             "PreAmount, AdvanceAmount, NeedRecive, StopFlag, NewFlag) "
                             "VALUES (:n, :c, :m, 0, 0, 0, 0, 0, 0, 0)"),
              {{QStringLiteral("n"), no}, {QStringLiteral("c"), code}, {QStringLiteral("m"), dayEndTr("零售顾客")}});
}

void RetailDayEnd::ensureRetailAccount(Connection &conn)
{
    const QString no = QString::fromLatin1(RetailAccountNo);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT AccSubjectNo, AccSubjectCode, AccSubjectName FROM JBAccountDetail "
                                           "WHERE AccSubjectNo = :n OR AccSubjectCode = :n ORDER BY AccSubjectNo"),
                            {{QStringLiteral("n"), no}});
    bool ours = false;
    while (q.next()) {
        const QString rowNo = q.value(0).toString();
        const QString rowCode = q.value(1).toString();
        if (rowNo == no && rowCode == no) {
            ours = true;
            continue;
        }
        throw Error(ErrorKind::Refused,
                    dayEndTr("零售帐户无法建立：帐户(编号 %1，代码 %2，名称 %3)占用了零售帐户的编号或代码\"%4\"。")
                        .arg(rowNo, rowCode, q.value(2).toString(), no));
    }
    if (ours)
        return;
    conn.exec(QStringLiteral("INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) "
                             "VALUES (:n, :n, :m, '21120015')"),
              {{QStringLiteral("n"), no}, {QStringLiteral("m"), dayEndTr("零售帐户")}});
}

DayEndOutcome RetailDayEnd::run()
{
    DayEndOutcome out;
    out.runId = QUuid::createUuid().toString(QUuid::Id128);
    // On the embedded server a commit copies the write-ahead log back into
    // the book whenever the log has grown past its limit, so that a run of
    // many chunks would copy the pages they all touch (stock, goods, the
    // indexes of the bills) again and again: the run copies them once, at
    // its end. Its connection keeps more pages in memory meanwhile, as each
    // chunk reads its till lines across the whole table.
    int autoCheckpoint = -1;
    int cacheSize = 0;
    const auto fail = [&out](const QString &reason) {
        out.status = DayEndOutcome::Status::Failed;
        out.message = dayEndFailureText(reason);
    };
    try {
        if (!m_conn.isPostgres()) {
            autoCheckpoint = m_conn.scalar(QStringLiteral("PRAGMA wal_autocheckpoint")).toInt();
            cacheSize = m_conn.scalar(QStringLiteral("PRAGMA cache_size")).toInt();
            m_conn.execBatch(QStringLiteral("PRAGMA wal_autocheckpoint=0; PRAGMA cache_size=-%1;")
                                 .arg(kDayEndCacheKiB));
        }
        post(out);
    } catch (const Error &e) {
        fail(e.text());
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
    }
    if (autoCheckpoint >= 0) {
        try {
            m_conn.execBatch(QStringLiteral("PRAGMA wal_autocheckpoint=%1; PRAGMA cache_size=%2;")
                                 .arg(autoCheckpoint)
                                 .arg(cacheSize));
            m_conn.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        } catch (const Error &e) {
            if (out.status != DayEndOutcome::Status::Failed)
                fail(e.text());
        }
    }
    if (out.status == DayEndOutcome::Status::Failed && out.tillBills > 0)
        out.message += QStringLiteral("\n")
            + dayEndTr("此前已日结的%1张前台零售单已过账，其余的留待下次日结。").arg(out.tillBills);
    return out;
}

void RetailDayEnd::post(DayEndOutcome &out)
{
    // Every kind of bill the run numbers must have its numbering row; found
    // before anything is written (the numbering would tell the user itself,
    // inside the transaction).
    const QStringList kinds{QStringLiteral("XSOrder"), QStringLiteral("XSReOrder"), QStringLiteral("CKXSCheck"),
                            QStringLiteral("XSReceive")};
    QStringList missing = kinds;
    QSqlQuery k = m_conn.exec(QStringLiteral("SELECT BillName FROM JBBill WHERE BillName IN "
                                             "('XSOrder', 'XSReOrder', 'CKXSCheck', 'XSReceive')"));
    while (k.next())
        missing.removeAll(k.value(0).toString());
    k.finish();
    if (!missing.isEmpty())
        throw Error(ErrorKind::Refused, dayEndTr("未找到该表相关单类型名") + QStringLiteral(" ") + missing.join(QStringLiteral(", ")));

    // The till bills unposted now are this run's, in the order of their
    // groups (day, store, sales assistant), so that a group mostly stays in
    // one chunk. Read without a lock: each chunk claims its bills itself.
    QStringList pending;
    QList<int> groupOf; // each bill's group, numbered in order
    bool anyLine = false;
    {
        const QString day = m_conn.dialect().dateOf(QStringLiteral("o.OrderDate"));
        QSqlQuery q = m_conn.exec(
            QStringLiteral("SELECT o.OrderNo, CASE WHEN EXISTS (SELECT 1 FROM QTSaleOrderDetail d WHERE d.OrderNo = "
                           "o.OrderNo AND d.GoodsNo IS NOT NULL AND d.GoodsNo <> '') THEN 1 ELSE 0 END, "
                           "%1, COALESCE(o.StoreNo, ''), COALESCE(o.EmployeeNo, '') "
                           "FROM QTSaleOrder o WHERE COALESCE(o.TotalFlag, 0) = 0 "
                           "ORDER BY %1, COALESCE(o.StoreNo, ''), COALESCE(o.EmployeeNo, ''), o.OrderNo")
                .arg(day));
        GroupKey last;
        while (q.next()) {
            pending << q.value(0).toString();
            anyLine = anyLine || q.value(1).toInt() == 1;
            GroupKey key{q.value(2).toDate(), q.value(3).toString(), q.value(4).toString()};
            if (groupOf.isEmpty() || key != last)
                groupOf << (groupOf.isEmpty() ? 0 : groupOf.last() + 1);
            else
                groupOf << groupOf.last();
            last = std::move(key);
        }
    }
    if (!anyLine) {
        out.status = DayEndOutcome::Status::Nothing;
        out.message = dayEndTr("没有汇总的零售数据！");
        return;
    }
    progress(10);

    const bool timed = chunkBills <= 0;
    int size = !timed ? chunkBills : m_conn.isPostgres() ? kDayEndFirstChunkPostgres : kDayEndFirstChunk;
    const int total = int(pending.size());
    QElapsedTimer sinceYield;
    sinceYield.start();
    int chunk = 0;
    for (int start = 0; start < total; ++chunk) {
        int end = qMin(total, start + size);
        if (timed && end < total && groupOf.at(end - 1) == groupOf.at(end)) {
            // The chunk would split a group, which then gets a sales order
            // in each chunk: end it at the group's end when that is near,
            // else at the group's start when that keeps most of the chunk.
            const int group = groupOf.at(end);
            const int reach = qMin(total, start + size + size / 4);
            int groupEnd = end;
            while (groupEnd < reach && groupOf.at(groupEnd) == group)
                ++groupEnd;
            int groupStart = end - 1;
            while (groupStart > start && groupOf.at(groupStart - 1) == group)
                --groupStart;
            if (groupEnd == total || groupOf.at(groupEnd) != group)
                end = groupEnd;
            else if (groupStart - start >= size / 2)
                end = groupStart;
        }
        const int taken = end - start;
        QElapsedTimer took;
        took.start();
        postChunk(out, pending.mid(start, taken), QStringLiteral("%1.%2").arg(out.runId).arg(chunk, 0, 36));
        const qint64 ms = took.elapsed();
        start = end;
        progress(10 + int(qint64(90) * start / total));
        if (timed) {
            // The next chunk's size by this one's pace, within bounds.
            const qint64 target = m_conn.isPostgres() ? kDayEndChunkMsPostgres : kDayEndChunkMs;
            const qint64 paced = qint64(taken) * target / qMax<qint64>(1, ms);
            size = int(qBound<qint64>(qMax(kDayEndMinChunk, taken / 4), paced,
                                      qMin<qint64>(kDayEndMaxChunk, qint64(taken) * 4)));
        }
        if (start < total && !m_conn.isPostgres() && sinceYield.elapsed() + ms >= kDayEndWorkBetweenYieldsMs) {
            // The embedded server hands its write lock to nobody in turn: a
            // writer waiting for it looks again every 100 ms at most. A pause
            // longer than that, once in a while, lets every waiting writer in
            // (PostgreSQL queues them behind the chunk by itself).
            QThread::msleep(kDayEndYieldMs);
            sinceYield.restart();
        }
    }
    out.status = DayEndOutcome::Status::Posted;
    out.message = dayEndTr("零售日结完成！");
}

void RetailDayEnd::postChunk(DayEndOutcome &out, const QStringList &bills, const QString &mark)
{
    Transaction tx(m_conn);
    m_conn.lockSection(QStringLiteral("RetailDayEnd"));
    // The claim: only bills still unposted, so that a bill another run
    // posted meanwhile is left to it (on PostgreSQL this waits for that run's
    // chunk and then skips its bills). It marks them posted at once: the
    // chunk's transaction posts them all or none. The list of bills is
    // padded (with its last bill again) to a power of two, so that the
    // connection keeps a few claim statements, not one per chunk size.
    qsizetype room = 16;
    while (room < bills.size())
        room *= 2;
    QStringList marks;
    QVariantList params{mark};
    for (qsizetype i = 0; i < room; ++i) {
        marks << QStringLiteral("?");
        params << bills.at(qMin(i, bills.size() - 1));
    }
    const int claimed = m_conn.runKept(QStringLiteral("UPDATE QTSaleOrder SET DayEndRun = ?, TotalFlag = 1 "
                                                      "WHERE OrderNo IN (%1) AND COALESCE(TotalFlag, 0) = 0")
                                           .arg(marks.join(QStringLiteral(", "))),
                                       params);
    if (claimed == 0)
        return; // rolls back
    if (afterClaim)
        afterClaim();

    DayEndSides sides;
    QHash<QString, DayEndGoods> goodsOfChunk;
    readDayEndLines(m_conn, mark, sides, goodsOfChunk);
    readDayEndAdjustments(m_conn, mark, sides);
    // An adjustment whose side holds no lines of its group has nothing to
    // settle against; it was put on the side that has lines above.
    for (auto *side : {&sides.sold, &sides.returned}) {
        for (auto it = side->begin(); it != side->end();)
            it = it->second.lines.isEmpty() ? side->erase(it) : std::next(it);
    }

    int orders = 0;
    int returns = 0;
    if (!sides.sold.empty() || !sides.returned.empty()) {
        ensureRetailClient(m_conn);
        ensureRetailAccount(m_conn);

        DayEndPostingFacts facts;
        facts.checkDate = m_conn.scalar(QStringLiteral("SELECT ") + m_conn.dialect().today()).toDate();
        facts.userName = m_env.userName;
        facts.negInFlag = m_env.minusStorage ? 0 : 1;
        facts.goods = std::move(goodsOfChunk);

        QStringList goods;
        for (const auto *side : {&sides.sold, &sides.returned})
            for (const auto &[key, g] : *side)
                for (const DayEndLine &l : g.lines)
                    if (facts.goods.value(l.goodsNo).kept)
                        goods << l.goodsNo;
        std::sort(goods.begin(), goods.end());
        goods.erase(std::unique(goods.begin(), goods.end()), goods.end());
        LockGoodsCosts(m_conn, goods);

        for (bool returned : {false, true}) {
            for (auto &[key, g] : returned ? sides.returned : sides.sold) {
                postDayEndGroup(m_conn, m_env, facts, returned, g);
                ++(returned ? returns : orders);
            }
        }
    }

    if (beforeCommit)
        beforeCommit();
    tx.commit();
    out.tillBills += claimed;
    out.salesOrders += orders;
    out.salesReturns += returns;
}

} // namespace tolvex::bills

