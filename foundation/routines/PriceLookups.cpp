/*
 * Answers price, stock and flag questions about goods with single-value queries, and sets up cost
 * columns in grids. A policy number selects the source: a column of the goods row, the newest
 * matching bill line, or the highest or lowest price over the bill lines. Purchase and sale
 * proposals take their policy from the session, fetch a cost factor from the catalogue where the
 * policy needs one, and then share one chain of fallbacks. The overloads without a connection run
 * the same query on the main connection. No result is kept here, so a repeated call queries again.
 */
#include "foundation/routines/PriceLookups.h"

#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"

#include <QSqlQuery>
#include <QStringList>

namespace tolvex {

namespace pricelookup_detail {

// Table and column names of one side's bills. They are pasted into the SQL text as identifiers, so
// they must stay fixed literals and never come from input.
struct SideTables
{
    QString master;
    QString detail;
    QString partner;
};

SideTables tablesOf(PriceSide side)
{
    if (side == PriceSide::Purchase)
        return {QStringLiteral("CKJHCheck"), QStringLiteral("CKJHCheckDetail"), QStringLiteral("SupplierNo")};
    return {QStringLiteral("CKXSCheck"), QStringLiteral("CKXSCheckDetail"), QStringLiteral("ClientNo")};
}

// A column name cannot be a bound parameter, so `column` goes into the text and must be a literal
// chosen by the code; only the goods number is bound.
Decimal goodsColumn(Connection &conn, const QString &goodsNo, const QString &column)
{
    return Decimal::fromVariant(
        conn.scalar(QStringLiteral("SELECT %1 FROM JBGoods WHERE GoodsNo = :g").arg(column),
                    {{QStringLiteral("g"), goodsNo}}));
}

// Highest (true) or lowest price above 0 of the goods on the partner's bills.
Decimal extremePrice(Connection &conn, PriceSide side, const QString &partnerNo, const QString &goodsNo,
                     bool highest)
{
    const SideTables t = tablesOf(side);
    // Lines priced 0 are left out, otherwise they would win every minimum: prices 0, 8 and 12 give
    // 8 as lowest and 12 as highest.
    QString sql = QStringLiteral("SELECT %1(d.Price) FROM %2 d JOIN %3 m ON m.OrderNo = d.OrderNo "
                                 "WHERE d.GoodsNo = :g AND d.Price > 0")
                      .arg(highest ? QStringLiteral("MAX") : QStringLiteral("MIN"), t.detail, t.master);
    QVariantMap p{{QStringLiteral("g"), goodsNo}};
    // The condition and its binding are added together, so the statement never has a placeholder
    // without a value or the reverse.
    if (!partnerNo.isEmpty()) {
        sql += QStringLiteral(" AND m.%1 = :p").arg(t.partner);
        p.insert(QStringLiteral("p"), partnerNo);
    }
    return Decimal::fromVariant(conn.scalar(sql, p));
}

// The partner's level price of the goods: level n (1 to 4) of the partner
// reads the goods' BPriceLevel<n> or SPriceLevel<n>; 0 otherwise.
Decimal levelPrice(Connection &conn, PriceSide side, const QString &partnerNo, const QString &goodsNo)
{
    if (partnerNo.isEmpty())
        return {};
    const QString sql = side == PriceSide::Purchase
        ? QStringLiteral("SELECT PriceLevel FROM JBSupplier WHERE SupplierNo = :p")
        : QStringLiteral("SELECT PriceLevel FROM JBClient WHERE ClientNo = :p");
    // A null level converts to 0 and is then rejected by the range check, just like a level of 5.
    const int level = conn.scalar(sql, {{QStringLiteral("p"), partnerNo}}).toInt();
    if (level < 1 || level > 4)
        return {};
    // The check above keeps the built name within the four level columns: level 3 on the purchase
    // side reads BPriceLevel3.
    return goodsColumn(conn, goodsNo,
                       (side == PriceSide::Purchase ? QStringLiteral("BPriceLevel") : QStringLiteral("SPriceLevel"))
                           + QString::number(level));
}

} // namespace pricelookup_detail

using namespace pricelookup_detail;

// Unlike extremePrice this does not filter on the price, so a newest line priced 0 yields 0 even
// if older bills carry a higher one. Of two bills A1 and A2 with the same date, A2 is taken.
Decimal LastPartnerPrice(Connection &conn, PriceSide side, const QString &partnerNo, const QString &goodsNo)
{
    const SideTables t = tablesOf(side);
    QString sql = QStringLiteral("SELECT d.Price FROM %1 d JOIN %2 m ON m.OrderNo = d.OrderNo WHERE d.GoodsNo = :g")
                      .arg(t.detail, t.master);
    QVariantMap p{{QStringLiteral("g"), goodsNo}};
    if (!partnerNo.isEmpty()) {
        sql += QStringLiteral(" AND m.%1 = :p").arg(t.partner);
        p.insert(QStringLiteral("p"), partnerNo);
    }
    // Bills without a date come last on both servers.
    sql += QStringLiteral(" ORDER BY CASE WHEN m.OrderDate IS NULL THEN 1 ELSE 0 END, m.OrderDate DESC, "
                          "m.OrderNo DESC, d.SerialNo")
         + conn.dialect().limit(1);
    return Decimal::fromVariant(conn.scalar(sql, p));
}

Decimal GetGoodsPrice(Connection &conn, const QString &partnerNo, const QString &goodsNo, int policy)
{
    switch (policy) {
    case 1:
        return goodsColumn(conn, goodsNo, QStringLiteral("CostPrice"));
    case 2:
        return LastPartnerPrice(conn, PriceSide::Purchase, partnerNo, goodsNo);
    case 3:
        return extremePrice(conn, PriceSide::Purchase, partnerNo, goodsNo, true);
    case 4:
        return extremePrice(conn, PriceSide::Purchase, partnerNo, goodsNo, false);
    case 5:
        return LastPartnerPrice(conn, PriceSide::Sale, partnerNo, goodsNo);
    case 6:
        return extremePrice(conn, PriceSide::Sale, partnerNo, goodsNo, true);
    case 7:
        return extremePrice(conn, PriceSide::Sale, partnerNo, goodsNo, false);
    case 8:
        return goodsColumn(conn, goodsNo, QStringLiteral("MaxBPrice"));
    case 9:
        return goodsColumn(conn, goodsNo, QStringLiteral("MinSPrice"));
    default:
        return {};
    }
}

Decimal GetGoodsPrice(const QString &partnerNo, const QString &goodsNo, int policy)
{
    return GetGoodsPrice(mainConnection(), partnerNo, goodsNo, policy);
}

// The caller supplies the policy and the factor, so this reads neither session nor catalogue. The
// factor matters only in the default branch.
Decimal ProposePrice(Connection &conn, PriceSide side, int policy, const Decimal &costFactor,
                     const QString &partnerNo, const QString &goodsNo)
{
    const QString refColumn = side == PriceSide::Purchase ? QStringLiteral("BRefPrice") : QStringLiteral("SRefPrice");
    switch (policy) {
    case 0:
        return goodsColumn(conn, goodsNo, refColumn);
    case 1:
        return LastPartnerPrice(conn, side, partnerNo, goodsNo);
    // A step counts as found only when its price is not 0. Level price 0 and reference price 9.5
    // return 9.5 without reading the bills; with both at 0 the last price decides, and that may be
    // 0 too.
    case 2: {
        const Decimal level = levelPrice(conn, side, partnerNo, goodsNo);
        if (!level.isZero())
            return level;
        const Decimal ref = goodsColumn(conn, goodsNo, refColumn);
        if (!ref.isZero())
            return ref;
        return LastPartnerPrice(conn, side, partnerNo, goodsNo);
    }
    default:
        // Negative policies and those from 3 upwards end here: cost price 20 with factor 1.15
        // proposes 23.
        return goodsColumn(conn, goodsNo, QStringLiteral("CostPrice")) * costFactor;
    }
}

Decimal CostPriceFactor(PriceSide side)
{
    Connection &catalogue = TDMFM::instance().catalogue();
    // Factor 1 leaves the cost price unchanged when there is no catalogue to ask.
    if (!catalogue.isOpen())
        return 1;
    const QVariant v = catalogue.scalar(
        side == PriceSide::Purchase ? QStringLiteral("SELECT CPriceX FROM AccountInfo WHERE AccountNo = :n")
                                    : QStringLiteral("SELECT CPriceY FROM AccountInfo WHERE AccountNo = :n"),
        {{QStringLiteral("n"), session().intCurAccountNo}});
    // Only null becomes 1. A stored 0 is kept and makes the cost-based proposal 0.
    return v.isNull() ? Decimal(1) : Decimal::fromVariant(v);
}

Decimal GetBuyPrice(Connection &conn, const QString &supplierNo, const QString &goodsNo)
{
    const int policy = session().intBuyPriceType;
    // ProposePrice ignores the factor for policies 0 to 2, so the catalogue query is skipped for
    // them. This range must follow the cases there if one of them starts to use the factor.
    const Decimal factor = (policy >= 0 && policy <= 2) ? Decimal(1) : CostPriceFactor(PriceSide::Purchase);
    return ProposePrice(conn, PriceSide::Purchase, policy, factor, supplierNo, goodsNo);
}

Decimal GetBuyPrice(const QString &supplierNo, const QString &goodsNo)
{
    return GetBuyPrice(mainConnection(), supplierNo, goodsNo);
}

Decimal GetSalePrice(Connection &conn, const QString &clientNo, const QString &goodsNo)
{
    const int policy = session().intSGetPriceType;
    // The same shortcut as in GetBuyPrice; both ranges have to change together.
    const Decimal factor = (policy >= 0 && policy <= 2) ? Decimal(1) : CostPriceFactor(PriceSide::Sale);
    return ProposePrice(conn, PriceSide::Sale, policy, factor, clientNo, goodsNo);
}

Decimal GetSalePrice(const QString &clientNo, const QString &goodsNo)
{
    return GetSalePrice(mainConnection(), clientNo, goodsNo);
}

Decimal GetStockQty(Connection &conn, const QString &storeNo, const QString &goodsNo)
{
    // Collects a condition per non-empty argument: a store without goods gives "WHERE StoreNo =
    // :s", and two empty arguments leave WHERE out and sum the whole table.
    QStringList where;
    QVariantMap p;
    if (!storeNo.isEmpty()) {
        where << QStringLiteral("StoreNo = :s");
        p.insert(QStringLiteral("s"), storeNo);
    }
    if (!goodsNo.isEmpty()) {
        where << QStringLiteral("GoodsNo = :g");
        p.insert(QStringLiteral("g"), goodsNo);
    }
    QString sql = QStringLiteral("SELECT SUM(Quantity) FROM CKCurrStore");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return Decimal::fromVariant(conn.scalar(sql, p));
}

Decimal GetStockQty(const QString &storeNo, const QString &goodsNo)
{
    return GetStockQty(mainConnection(), storeNo, goodsNo);
}

bool GetGoodsFlag(Connection &conn, const QString &goodsNo, int kind)
{
    // Indexed by kind minus 1, so kind 4 reads CombineFlag. Reordering the names would change what
    // the callers' numbers mean.
    static const char *const columns[] = {"StopFlag", "DiscountFlag", "StoreFlag", "CombineFlag", "NewFlag"};
    // Has to precede the array access, and its upper bound has to grow with the array.
    if (kind < 1 || kind > 5)
        return false;
    return conn.scalar(QStringLiteral("SELECT %1 FROM JBGoods WHERE GoodsNo = :g")
                           .arg(QString::fromLatin1(columns[kind - 1])),
                       {{QStringLiteral("g"), goodsNo}})
               .toInt()
        == 1;
}

bool GetGoodsFlag(const QString &goodsNo, int kind)
{
    return GetGoodsFlag(mainConnection(), goodsNo, kind);
}

void ShowCostPrice(DataGrid &grid, const QString &field1, const QString &field2, const QString &field3)
{
    QStringList fields;
    for (const QString &f : {field1, field2, field3})
        if (!f.isEmpty())
            fields << f;
    // With no names left the grid keeps whatever cost columns it had.
    if (fields.isEmpty())
        return;
    const bool visible = HasModuleRight(QStringLiteral("CostPriceView"));
    grid.setCostColumns(fields);
    grid.setCostVisible(visible);
    if (visible)
        for (const QString &f : fields)
            grid.setColumnFormat(f, QStringLiteral("0.###"));
}

} // namespace tolvex
