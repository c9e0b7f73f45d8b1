/*
 * Turns scanned or typed text into a line of the bill. FindGoods picks the server or local
 * connection, findGoodsIn searches there, asks the picker when several goods match and tries the
 * text as a scale label when none does, and AddGoodsLine prices the goods and merges or appends
 * the line. GetGoodsSalePrice tries promotion, member price and reference price in that order and
 * may write an expired promotion back to the database. The picker and the clock are shared by all
 * entries and are set from outside.
 */
#include "pos/GoodsEntry.h"

#include "pos/TDMFM.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include "database/procedures/ListProcedures.h"
#include "platform/dataset/DataSet.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("GoodsEntry", text);
}

// While no picker is set, a search with several matches adds nothing.
GoodsPicker g_picker;
std::function<QDateTime()> g_clock;

// Promotion dates are compared with this time, so a clock set through setSaleClock decides which
// promotions run; otherwise the server time function is asked.
QDateTime entryNow()
{
    return g_clock ? g_clock() : QTGetServerTime();
}

// Accepts a date-time, a plain date or text. A null gives an invalid QDateTime, which the
// promotion rules read as "no date", and a plain date becomes midnight at its start.
QDateTime dateValue(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return datavalue::parseDateTime(v.toString());
}

// Shared by loadPricing and the search statements, so both deliver what readPricing looks up by
// name. MinSPrice, SRefPrice and MemberPrice are not in this list and must be selected beside it.
const QString kPricingColumns = QStringLiteral(
    "g.SUSRefPrice, g.SUMemberPrice, g.BUSRefPrice, g.BMemberPrice, g.SalesType, g.SBeginDate, g.SEndDate, "
    "g.SalesQty, g.FinishSaleQty, g.SalesPrice, g.SmallUnitQty, g.BigUnitQty");

void readPricing(GoodsRow &g, const QSqlRecord &r)
{
    auto dec = [&](const char *name) { return Decimal::fromVariant(r.value(QLatin1String(name))); };
    g.SUSRefPrice = dec("SUSRefPrice");
    g.SUMemberPrice = dec("SUMemberPrice");
    g.BUSRefPrice = dec("BUSRefPrice");
    g.BMemberPrice = dec("BMemberPrice");
    g.SalesType = r.value(QStringLiteral("SalesType")).toInt();
    g.SBeginDate = dateValue(r.value(QStringLiteral("SBeginDate")));
    g.SEndDate = dateValue(r.value(QStringLiteral("SEndDate")));
    g.SalesQty = dec("SalesQty");
    g.FinishSaleQty = dec("FinishSaleQty");
    g.SalesPrice = dec("SalesPrice");
    g.MinSPrice = dec("MinSPrice");
    g.SRefPrice = dec("SRefPrice");
    g.MemberPrice = dec("MemberPrice");
    // Marks the row as complete, which spares GetGoodsSalePrice a second look-up.
    g.pricingRead = true;
}

// The unit of an extra bar code: 0 the base unit, 1 the small unit, 2 the big unit.
void applyUnitType(GoodsRow &g, int unitType, const Decimal &smallQty, const Decimal &bigQty)
{
    // UnitRate is the number of base units in one scanned unit. With 3 small units to the base
    // unit it is 1/3, which has no finite decimal form, so the divisor 3 is kept for exact
    // arithmetic. A unit whose size is zero is sold as the base unit.
    g.UnitRate = Decimal(1);
    g.unitDivisor = Decimal();
    if (unitType == 1 && !smallQty.isZero()) {
        g.unitDivisor = smallQty;
        g.UnitRate = Decimal::div(Decimal(1), smallQty);
    } else if (unitType == 2 && !bigQty.isZero()) {
        g.UnitRate = bigQty;
    }
}

GoodsRow goodsFromRecord(const QSqlRecord &r)
{
    GoodsRow g;
    auto text = [&](const char *name) { return r.value(QLatin1String(name)).toString(); };
    g.GoodsNo = text("GoodsNo");
    g.BarCode = text("BarCode");
    g.GoodsCode = text("GoodsCode");
    g.GoodsName = text("GoodsName");
    g.ProduceArea = text("ProduceArea");
    g.Model = text("Model");
    g.BaseUnit = text("BaseUnit");
    g.MinSPrice = Decimal::fromVariant(r.value(QStringLiteral("MinSPrice")));
    g.SRefPrice = Decimal::fromVariant(r.value(QStringLiteral("SRefPrice")));
    g.CostPrice = Decimal::fromVariant(r.value(QStringLiteral("CostPrice")));
    g.MemberPrice = Decimal::fromVariant(r.value(QStringLiteral("MemberPrice")));
    return g;
}

// The pricing row of the goods on the connection of the current mode.
void loadPricing(Connection &conn, GoodsRow &g)
{
    QSqlQuery &q = conn.execCached(
        QStringLiteral("SELECT g.MinSPrice, g.SRefPrice, g.MemberPrice, %1 FROM JBGoods g WHERE g.GoodsNo = :g")
            .arg(kPricingColumns),
        {{QStringLiteral("g"), g.GoodsNo}});
    if (q.next()) {
        const QSqlRecord r = q.record();
        readPricing(g, r);
        const Decimal smallQty = Decimal::fromVariant(r.value(QStringLiteral("SmallUnitQty")));
        // A row that arrived with only a rate below 1 gets its divisor here, and later sums no
        // longer depend on the rounded rate.
        if (g.UnitRate < Decimal(1) && g.unitDivisor.isZero() && !smallQty.isZero())
            g.unitDivisor = smallQty;
    } else {
        g.pricingRead = false;
    }
    // The statement is cached and used again, so its result is released after reading.
    q.finish();
}

bool isEndedBefore(const QDateTime &end, const QDateTime &now)
{
    // The end moment itself still belongs to the promotion, and an invalid end never counts as
    // passed.
    return end.isValid() && now > end;
}

// Ends the promotion on the goods row (written back at once), unless another
// till changed the promotion meanwhile.
void endPromotion(Connection &conn, const GoodsRow &g)
{
    // Each promotion type clears only what it uses: type 1 its dates, type 2 its quantities, any
    // other type both.
    QString set;
    switch (g.SalesType) {
    case 1:
        set = QStringLiteral("SalesType = 0, SBeginDate = NULL, SEndDate = NULL");
        break;
    case 2:
        set = QStringLiteral("SalesType = 0, SalesQty = 0, FinishSaleQty = 0");
        break;
    default:
        set = QStringLiteral("SalesType = 0, SBeginDate = NULL, SEndDate = NULL, SalesQty = 0, FinishSaleQty = 0");
        break;
    }
    // The type read earlier is part of the condition: if the row now holds a different type, the
    // update matches nothing. A null type counts as 0 in this comparison.
    conn.execUpdate(QStringLiteral("UPDATE JBGoods SET %1 WHERE GoodsNo = :g AND COALESCE(SalesType, 0) = :t").arg(set),
                    {{QStringLiteral("g"), g.GoodsNo}, {QStringLiteral("t"), g.SalesType}});
}

Decimal divideByUnit(const Decimal &price, const GoodsRow &g)
{
    // Converts a price per scanned unit into one per base unit. A box of 12 at 24.00 gives 2.00; a
    // small unit at 2.00 with 5 to the base unit gives 2.00 times 5, so 10.00, without going
    // through the rate.
    if (!g.unitDivisor.isZero())
        return Decimal::mul(price, g.unitDivisor);
    return Decimal::div(price, g.UnitRate);
}

bool findGoodsIn(Connection &conn, bool server, SaleBill &bill, const QString &text, const Decimal &discount,
                 const Decimal &price, const Decimal &quantity)
{
    auto search = [&](const QString &t) {
        return server ? SelectServerGoods(conn, t) : SelectLocalGoods(conn, t);
    };
    // True is returned only when a line was added or enlarged. Most refusals show a hint first,
    // but a cancelled choice ends silently.
    QList<GoodsRow> rows = search(text);
    Decimal qty = quantity;
    int chosen = -1;
    if (rows.size() > 1) {
        chosen = g_picker ? g_picker(rows) : -1;
        // An index outside the list, such as -1, means that nothing was chosen.
        if (chosen < 0 || chosen >= rows.size())
            return false;
    } else if (rows.size() == 1) {
        chosen = 0;
    } else {
        const TillState &s = till();
        // The label is tried only after the ordinary search found nothing, so a stored bar code
        // that looks like a scale label still finds its own goods.
        const std::optional<ScaleCode> scale = parseScaleCode(text, s.intScalePrefix, s.intScaleCodeLen);
        if (scale) {
            if (!scale->refusal.isEmpty()) {
                QTShowHintMsg(scale->refusal);
                return false;
            }
            // A scale label names its goods by code: that code exactly, or none.
            rows = SelectGoodsByCode(conn, scale->goodsCode);
            if (!rows.isEmpty()) {
                chosen = 0;
                // The quantity comes from a division by this price, so zero has to be refused
                // first.
                if (rows[0].SRefPrice.isZero()) {
                    QTShowHintMsg(tr("该商品的参考价为0，不能由电子秤条码算出数量！"));
                    return false;
                }
                // A label of 12.50 for goods at 5.00 gives a quantity of 2.5, which replaces the
                // quantity passed in.
                qty = Decimal::div(scale->amount, rows[0].SRefPrice);
            }
        }
    }
    // Also reached when a valid scale label names a code that the search by code does not find.
    if (chosen < 0) {
        QTShowHintMsg(tr("没找到该商品！"));
        return false;
    }
    AddGoodsLine(conn, bill, rows[chosen], discount, price, qty);
    return true;
}

} // namespace

void setGoodsPicker(GoodsPicker picker)
{
    g_picker = std::move(picker);
}

void setSaleClock(std::function<QDateTime()> clock)
{
    g_clock = std::move(clock);
}

namespace {

// The steps of the local search cascade, each naming its step in its first
// column: main and extra bar code (one statement, the main code's rows
// first: a scan costs one look-up whichever code it is), code, name, then
// contained in any of the three.
struct GoodsSteps
{
    QString barCodes, code, name, contains;
};

GoodsSteps goodsSteps(const Dialect &d)
{
    const QString columns = QStringLiteral(
        "g.GoodsNo, %1 AS BarCode, g.GoodsCode, g.GoodsName, g.ProduceArea, g.Model, g.BaseUnit, g.MinSPrice, "
        "g.SRefPrice, g.CostPrice, g.MemberPrice, %2 AS UnitType, %3");
    // A main code reports unit type 0 and so sells the base unit; an extra bar code brings its own
    // unit type and shows the scanned code as BarCode.
    const QString own = columns.arg(QStringLiteral("g.BarCode"), QStringLiteral("0"), kPricingColumns);
    const QString extra = columns.arg(QStringLiteral("b.BarCode"), QStringLiteral("b.UnitType"), kPricingColumns);
    // Goods with a null StopFlag count as active.
    const QString active = QStringLiteral("COALESCE(g.StopFlag, 0) = 0");
    return {
        QStringLiteral("SELECT 0 AS Step, %1 FROM JBGoods g WHERE g.BarCode = :t AND %2 UNION ALL "
                       "SELECT 1 AS Step, %3 FROM JBGoodsBarCode b JOIN JBGoods g ON g.GoodsNo = b.GoodsNo "
                       "WHERE b.BarCode = :t2 AND %2 ORDER BY Step, GoodsCode")
            .arg(own, active, extra),
        QStringLiteral("SELECT 2 AS Step, %1 FROM JBGoods g WHERE g.GoodsCode = :t AND %2 ORDER BY g.GoodsCode")
            .arg(own, active),
        QStringLiteral("SELECT 3 AS Step, %1 FROM JBGoods g WHERE g.GoodsName = :t AND %2 ORDER BY g.GoodsCode")
            .arg(own, active),
        QStringLiteral("SELECT 4 AS Step, %1 FROM JBGoods g WHERE %2 AND (%3 OR %4 OR %5) ORDER BY g.GoodsCode")
            .arg(own, active, d.like(QStringLiteral("g.BarCode"), QStringLiteral(":p1")),
                 d.like(QStringLiteral("g.GoodsCode"), QStringLiteral(":p2")),
                 d.like(QStringLiteral("g.GoodsName"), QStringLiteral(":p3"))),
    };
}

// The rows of one step (of the first step that the statement's rows name).
QList<GoodsRow> readGoodsStep(Connection &conn, const QString &sql, const QVariantMap &params)
{
    // Indexed by the Step number of the statements, so the order here and the numbers 0 to 4 there
    // have to change together.
    static const char *const names[] = {"主条码", "辅条码", "代码", "名称", "模糊"};
    QList<GoodsRow> rows;
    QSqlQuery &q = conn.execCached(sql, params);
    int firstStep = -1;
    while (q.next()) {
        const QSqlRecord r = q.record();
        const int step = r.value(0).toInt();
        if (firstStep < 0)
            firstStep = step;
        // The bar code statement sorts by Step, so rows of extra codes are used only when no main
        // code matched; the first change of step ends the reading.
        if (step != firstStep)
            break;
        GoodsRow g = goodsFromRecord(r);
        g.ReturnType = tr(names[step]);
        readPricing(g, r);
        applyUnitType(g, r.value(QStringLiteral("UnitType")).toInt(),
                      Decimal::fromVariant(r.value(QStringLiteral("SmallUnitQty"))),
                      Decimal::fromVariant(r.value(QStringLiteral("BigUnitQty"))));
        rows.append(g);
    }
    // The loop may stop with rows unread, and finish lets go of them before the cached statement
    // runs again.
    q.finish();
    return rows;
}

} // namespace

QList<GoodsRow> SelectLocalGoods(Connection &local, const QString &text)
{
    // Blank text is refused here because an empty text would otherwise reach the last step as
    // "%%", a pattern that fits any text.
    if (text.trimmed().isEmpty())
        return {};
    const GoodsSteps steps = goodsSteps(local.dialect());
    QList<GoodsRow> rows = readGoodsStep(local, steps.barCodes, {{QStringLiteral("t"), text}, {QStringLiteral("t2"), text}});
    // Each wider search runs only while the result is still empty, so an exact bar code is never
    // mixed with goods that merely contain the text.
    if (rows.isEmpty())
        rows = readGoodsStep(local, steps.code, {{QStringLiteral("t"), text}});
    if (rows.isEmpty())
        rows = readGoodsStep(local, steps.name, {{QStringLiteral("t"), text}});
    if (rows.isEmpty()) {
        // Escaping makes a typed "%" or "_" match itself instead of acting as a wildcard.
        const QString pattern = QLatin1Char('%') + Dialect::likeEscape(text) + QLatin1Char('%');
        rows = readGoodsStep(local, steps.contains,
                             {{QStringLiteral("p1"), pattern}, {QStringLiteral("p2"), pattern}, {QStringLiteral("p3"), pattern}});
    }
    return rows;
}

QList<GoodsRow> SelectGoodsByCode(Connection &conn, const QString &code)
{
    if (code.trimmed().isEmpty())
        return {};
    // Runs just the exact code step, without the fall-through to names or partial matches that
    // SelectLocalGoods has.
    return readGoodsStep(conn, goodsSteps(conn.dialect()).code, {{QStringLiteral("t"), code}});
}

QList<GoodsRow> SelectServerGoods(Connection &server, const QString &text)
{
    DataSet out;
    // The procedure does the searching, and its rows are copied without the promotion fields.
    // Those are loaded later by goods number, when AddGoodsLine or GetGoodsSalePrice finds
    // pricingRead false.
    P_QTSelectGoods(server, text, 0, out);
    QList<GoodsRow> rows;
    for (int i = 0; i < out.recordCount(); ++i) {
        const RowRef r = out.rowRef(i);
        GoodsRow g;
        g.GoodsNo = r.value(QStringLiteral("GoodsNo")).toString();
        g.BarCode = r.value(QStringLiteral("BarCode")).toString();
        g.GoodsCode = r.value(QStringLiteral("GoodsCode")).toString();
        g.GoodsName = r.value(QStringLiteral("GoodsName")).toString();
        g.ProduceArea = r.value(QStringLiteral("ProduceArea")).toString();
        g.Model = r.value(QStringLiteral("Model")).toString();
        g.BaseUnit = r.value(QStringLiteral("BaseUnit")).toString();
        g.MinSPrice = Decimal::fromVariant(r.value(QStringLiteral("MinSPrice")));
        g.SRefPrice = Decimal::fromVariant(r.value(QStringLiteral("SRefPrice")));
        g.CostPrice = Decimal::fromVariant(r.value(QStringLiteral("CostPrice")));
        g.MemberPrice = Decimal::fromVariant(r.value(QStringLiteral("MemberPrice")));
        g.UnitRate = Decimal::fromVariant(r.value(QStringLiteral("UnitRate")));
        // A zero rate would break the division in divideByUnit, so the row is treated as the base
        // unit.
        if (g.UnitRate.isZero())
            g.UnitRate = Decimal(1);
        rows.append(g);
    }
    return rows;
}

std::optional<ScaleCode> parseScaleCode(const QString &text, int prefix, int codeLength)
{
    // Positions 0-1 hold the prefix, the goods code starts at 2, 7-9 hold the whole amount, 10-11
    // the cents and 12 the check digit. With prefix 22 and code length 5, "2212345012503" reads as
    // goods 12345 and amount 12.50. No result means that the text is not a scale label; a filled
    // refusal means that it is one but cannot be used.
    if (text.size() != 13)
        return std::nullopt;
    bool ok = false;
    const int head = text.left(2).toInt(&ok);
    if (!ok || head != prefix)
        return std::nullopt;
    ScaleCode c;
    c.goodsCode = text.mid(2, codeLength == 5 ? 5 : 4);
    const QString whole = text.mid(7, 3);
    const QString cents = text.mid(10, 2);
    // toInt would also accept a sign or spaces, as in "-12", so each character is tested on its
    // own.
    auto digits = [](const QString &s) {
        for (QChar ch : s)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
        return true;
    };
    if (!digits(whole) || !digits(cents)) {
        c.refusal = tr("电子秤条码的金额不是数字，请检查条码！");
        return c;
    }
    // The last digit checks the twelve before it, as on every EAN-13 label.
    int sum = 0;
    // The amount is already known to be digits, but the goods code and the check position are not.
    bool allDigits = true;
    for (int i = 0; i < 13; ++i) {
        const QChar ch = text.at(i);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
            allDigits = false;
            break;
        }
        if (i < 12)
            sum += (ch.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // For 2212345012503 the weighted sum is 17 + 3 x 10 = 47, so the check digit must be 3. The
    // outer remainder turns 10 into 0 when the sum ends in 0.
    if (!allDigits || (10 - sum % 10) % 10 != text.at(12).unicode() - '0') {
        c.refusal = tr("电子秤条码的校验位不对，请检查条码！");
        return c;
    }
    c.amount = Decimal(whole.toInt()) + Decimal::div(Decimal(cents.toInt()), Decimal(100));
    if (c.amount.isZero())
        c.refusal = tr("电子秤条码的金额为0，请检查条码！");
    return c;
}

Decimal GetGoodsSalePrice(Connection &conn, GoodsRow &g, const SaleBill &bill, const Decimal &quantity,
                          int &priceFlag, std::optional<Decimal> *unitPrice)
{
    // priceFlag reports the source of the price: 1 promotion, 2 member price, 0 reference price.
    // The result is per base unit, and unitPrice is filled only when the price was quoted for the
    // scanned small or big unit.
    priceFlag = 0;
    std::optional<Decimal> ownUnitPrice;
    // Callers may pass no target; the local one then takes the value, so perUnit can write without
    // a test.
    if (!unitPrice)
        unitPrice = &ownUnitPrice;
    unitPrice->reset();
    auto perUnit = [&](const Decimal &price) {
        *unitPrice = price;
        return divideByUnit(price, g);
    };
    if (!g.pricingRead) {
        loadPricing(conn, g);
        // Goods that are no longer found give a price of zero.
        if (!g.pricingRead)
            return Decimal();
    }
    Decimal price;
    const QDateTime now = entryNow();
    // Units of the same goods already in this bill use up the quota too, although FinishSaleQty
    // does not come from the bill. With a limit of 100, 95 finished and 3 in the bill, 3 more make
    // 6 against 5 left and are refused the promotion price.
    const Decimal inBill = SumGoodsField(g.GoodsNo, QStringLiteral("Quantity"), bill.lines);
    const Decimal remaining = g.SalesQty - g.FinishSaleQty;
    // A period needs both dates; with one missing, types 1 and 3 are treated as over.
    const bool dated = g.SBeginDate.isValid() && g.SEndDate.isValid();
    const bool notBegun = dated && now < g.SBeginDate;
    bool applies = false;
    bool end = false;
    auto quotaTest = [&]() {
        if (inBill + quantity <= remaining)
            return true;
        QTShowHintMsg(tr("该货品当前销售量超出了促销限量!") + QLatin1Char('\n') + tr(" 该商品可促销量为:")
                      + remaining.toString());
        // The quota is ended only once it is used up: lines of open bills
        // still count on what is left.
        end = remaining.sign() <= 0;
        return false;
    };
    switch (g.SalesType) {
    case 1:
        if (dated && now >= g.SBeginDate && now <= g.SEndDate)
            applies = true;
        else
            end = !notBegun;
        break;
    case 2:
        if (g.SalesQty.sign() > 0)
            applies = quotaTest();
        else
            end = true;
        break;
    case 3:
        // Type 3 needs a running period as well as quota. Before its start neither flag is set, so
        // the goods sell at another price and the promotion stays.
        if (!dated || g.SalesQty.sign() <= 0 || isEndedBefore(g.SEndDate, now))
            end = true;
        else if (!notBegun)
            applies = quotaTest();
        break;
    default:
        break;
    }
    if (applies) {
        // SalesPrice is used as a base unit price, so unitPrice stays empty even for goods scanned
        // in another unit.
        price = g.SalesPrice;
        priceFlag = 1;
    } else if (end && g.SalesType != 0) {
        endPromotion(conn, g);
    }
    // A zero price means that nothing has been decided yet, so a promotion with a zero price falls
    // through to here as well.
    if (price.isZero() && !bill.header.CardCode.isEmpty()
        && saleState().strCardMode == QStringLiteral("会员价消费")) {
        // The rate picks the price column: exactly 1 the base unit, below 1 the small unit, above
        // 1 the big unit. A zero in the chosen column leaves the decision to the reference price.
        if (g.UnitRate == Decimal(1) && !g.MemberPrice.isZero())
            price = g.MemberPrice;
        else if (g.UnitRate < Decimal(1) && !g.SUMemberPrice.isZero())
            price = perUnit(g.SUMemberPrice);
        else if (g.UnitRate > Decimal(1) && !g.BMemberPrice.isZero())
            price = perUnit(g.BMemberPrice);
        if (!price.isZero())
            priceFlag = 2;
    }
    if (price.isZero()) {
        // Resets the flag of a promotion whose price was zero, so the line is not marked as
        // promoted.
        priceFlag = 0;
        if (g.UnitRate < Decimal(1))
            price = perUnit(g.SUSRefPrice);
        else if (g.UnitRate > Decimal(1))
            price = perUnit(g.BUSRefPrice);
        else
            price = g.SRefPrice;
    }
    return price;
}

void AddGoodsLine(Connection &conn, SaleBill &bill, GoodsRow &g, const Decimal &discount, const Decimal &entryPrice,
                  const Decimal &quantity)
{
    // The divisor has to be known before the base quantity is worked out below.
    if (!g.pricingRead && g.UnitRate < Decimal(1)) {
        loadPricing(conn, g);
        // Small units of the server's search: the exact divisor from the goods.
    }
    int priceFlag = 0;
    Decimal price;
    std::optional<Decimal> unitPrice;
    // Two boxes of 12 make 24 base units; two small units with 4 to the base unit make 0.5,
    // divided directly so that a rounded rate plays no part.
    const Decimal baseQty = g.unitDivisor.isZero() ? Decimal::mul(g.UnitRate, quantity)
                                                   : Decimal::div(quantity, g.unitDivisor);
    // A price typed at entry is meant per scanned unit and skips promotions and member prices, so
    // priceFlag stays 0 and the given discount applies.
    if (!entryPrice.isZero()) {
        price = divideByUnit(entryPrice, g);
        unitPrice = entryPrice;
    } else {
        price = GetGoodsSalePrice(conn, g, bill, baseQty, priceFlag, &unitPrice);
    }
    // Only a hint: the line is still added at zero.
    if (price.isZero())
        QTShowHintMsg(tr("该商品价格为0！"));
    SaleLine *cur = bill.currentLine();
    // Only the current line can grow, and only for the same goods at the same price in the base
    // unit. Other units get a line of their own because their amount is tied to the units scanned.
    if (cur && cur->GoodsNo == g.GoodsNo && cur->Price == price && g.UnitRate == Decimal(1)) {
        setLineQuantity(*cur, cur->Quantity + quantity);
        return;
    }
    SaleLine l;
    l.SerialNo = bill.intSerialNo;
    l.GoodsNo = g.GoodsNo;
    l.GoodsCode = g.GoodsCode;
    l.BarCode = g.BarCode;
    l.ProduceArea = g.ProduceArea;
    l.Model = g.Model;
    l.BaseUnit = g.BaseUnit;
    l.MinSPrice = g.MinSPrice;
    l.Quantity = baseQty;
    l.OrigPrice = g.SRefPrice;
    l.CKPrice = g.CostPrice;
    l.Price = price;
    l.PriceFlag = priceFlag;
    // Promotion and member prices take 100 in place of the discount passed in.
    l.Discount = priceFlag == 1 || priceFlag == 2 ? Decimal(100) : discount;
    l.GoodsNAme = g.GoodsName;
    // Scanned in a small or big unit at that unit's price: the amount is that
    // price times the units scanned (2 boxes at 10.00 are 20.00, whatever the
    // price per piece rounds to).
    if (unitPrice && !(g.UnitRate == Decimal(1) && g.unitDivisor.isZero())) {
        l.UnitPrice = *unitPrice;
        l.UnitQuantity = quantity;
        // The scanned unit's size is stored as a fraction: a box of 12 is 12/1 and a small unit
        // with 3 to the base unit is 1/3, which stays exact.
        l.unitBaseNum = g.unitDivisor.isZero() ? g.UnitRate : Decimal(1);
        l.unitBaseDen = g.unitDivisor.isZero() ? Decimal(1) : g.unitDivisor;
    }
    if (priceFlag == 1) {
        l.Memo = tr("【促销】");
        l.GoodsNAme += l.Memo;
    } else if (priceFlag == 2) {
        l.Memo = tr("【会员价】");
        l.GoodsNAme += l.Memo;
    }
    // Comes after all the fields are set and before the append, because the list stores a copy of
    // the line.
    recalcLine(l);
    bill.lines.append(l);
    // The new line becomes the current one, which lets a repeated scan of the same goods enlarge
    // it. The serial number moves on only for new lines, not for merged ones.
    bill.current = int(bill.lines.size()) - 1;
    ++bill.intSerialNo;
}

bool FindGoodsOnline(SaleBill &bill, const QString &text, const Decimal &discount, const Decimal &price,
                     const Decimal &quantity)
{
    // The flag has to match the connection: it selects the server's procedure instead of the local
    // search statements.
    return findGoodsIn(dm().conServer, true, bill, text, discount, price, quantity);
}

bool FindGoodsOffline(SaleBill &bill, const QString &text, const Decimal &discount, const Decimal &price,
                      const Decimal &quantity)
{
    return findGoodsIn(dm().conClient, false, bill, text, discount, price, quantity);
}

bool FindGoods(SaleBill &bill, const QString &text, const Decimal &discount, const Decimal &price,
               const Decimal &quantity)
{
    // The mode is read at each entry, so a change between online and offline takes effect with the
    // next goods.
    return till().blnOnLine ? FindGoodsOnline(bill, text, discount, price, quantity)
                            : FindGoodsOffline(bill, text, discount, price, quantity);
}

} // namespace tolvex::pos
