/*
 * Keeps the quantity, unit, price, discount, tax and amount fields of a bill line consistent when
 * one of them changes. CalcLine is the centre: given the changed field's name, it derives the
 * others and returns a hint or a refusal. Quantity and Price are in the base unit, UnitQuantity
 * and UnitPrice in the unit chosen on the line, and UnitFactor converts between them as a
 * fraction. The code works through BillLine, so the same arithmetic serves data set rows and plain
 * values. Change handlers are suspended during a calculation, so its own writes do not start
 * another one.
 */
#include "bills/posting/LineArithmetic.h"

#include "foundation/routines/PriceLookups.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <cmath>

namespace tolvex {

namespace linecalc_detail {

QString tr(const char *text)
{
    return QCoreApplication::translate("LineArithmetic", text);
}

const QString kQuantity = QStringLiteral("Quantity");
const QString kUnit = QStringLiteral("Unit");
const QString kUnitRate = QStringLiteral("UnitRate");
const QString kUnitQuantity = QStringLiteral("UnitQuantity");
const QString kMixUnit = QStringLiteral("MixUnit");
const QString kOrigPrice = QStringLiteral("OrigPrice");
const QString kDiscount = QStringLiteral("Discount");
const QString kPrice = QStringLiteral("Price");
const QString kUnitPrice = QStringLiteral("UnitPrice");
const QString kTaxRate = QStringLiteral("TaxRate");
const QString kTaxAmount = QStringLiteral("TaxAmount");
const QString kBuyAmount = QStringLiteral("BuyAmount");
const QString kSaleAmount = QStringLiteral("SaleAmount");
const QString kAmount = QStringLiteral("Amount");
const QString kCKPrice = QStringLiteral("CKPrice");
const QString kCKAmount = QStringLiteral("CKAmount");
const QString kRealQuantity = QStringLiteral("RealQuantity");
const QString kLastPrice = QStringLiteral("LastPrice");
const QString kGoodsNo = QStringLiteral("GoodsNo");

// The fields whose handlers stay off while a line is calculated. A further field that the
// calculation writes and that has a handler starting it belongs here too.
const QStringList &lineHandlerFields()
{
    static const QStringList fields{kQuantity,  kUnitQuantity, kUnitPrice, kOrigPrice, kPrice,  kDiscount,
                                    kTaxRate,   kTaxAmount,    kBuyAmount, kSaleAmount, kAmount, kUnit};
    return fields;
}

// round(num / den) as a decimal's raw count, half away from zero.
Decimal roundedQuotient(__int128 num, __int128 den)
{
    if (den == 0)
        throw DecimalError(tr("除数不能为0"));
    // Integer division cuts toward zero, so the rest decides the rounding: 5 / 2 gives 2 with rest
    // 1, and since 1 x 2 reaches 2 the result becomes 3.
    __int128 q = num / den;
    const __int128 rest = num % den;
    if ((rest < 0 ? -rest : rest) * 2 >= (den < 0 ? -den : den))
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    // Checked before the cast to 64 bits, which would otherwise drop the upper bits without
    // notice.
    if (q > Decimal::MaxRaw || q < -Decimal::MaxRaw)
        throw DecimalError(tr("数值超出范围"));
    return Decimal::fromRaw(static_cast<qint64>(q));
}

// round(a x b / c), half away from zero, from the exact product.
Decimal mulDiv(const Decimal &a, const Decimal &b, const Decimal &c)
{
    // The scales cancel out: 10 x 3 / 4 is 100000 x 30000 / 40000 = 75000 in raw counts, which is
    // 7.5. Two 64-bit factors fit into 128 bits, so this product needs no overflow check. A c of 0
    // throws.
    return roundedQuotient(static_cast<__int128>(a.raw()) * b.raw(), c.raw());
}

// round(q x u x n / d) of four-place decimals, half away from zero, from the
// exact product.
Decimal exactLineAmount(const Decimal &q, const Decimal &u, const Decimal &n, const Decimal &d)
{
    __int128 num = 0;
    // Two raw factors fit into 128 bits but a third may not, so an overflow is caught here and
    // reported as out of range.
    if (__builtin_mul_overflow(static_cast<__int128>(q.raw()), static_cast<__int128>(u.raw()), &num)
        || __builtin_mul_overflow(num, static_cast<__int128>(n.raw()), &num))
        throw DecimalError(tr("数值超出范围"));
    // The numerator carries the scale three times and d carries it once; dividing by Scale once
    // more leaves the single one that a raw count needs.
    return roundedQuotient(num, static_cast<__int128>(d.raw()) * Decimal::Scale);
}

// Chosen units = base units x num / den.
struct UnitFactor
{
    // Kept as a fraction because a rate such as 1/12 has no exact decimal. For a big unit of 12
    // pieces num is 1 and den is 12, so 24 pieces are 2 units and 2 units are 24 pieces.
    Decimal num = 1;
    Decimal den = 1;
    UnitConversion conversion() const { return {num, den}; }
    bool usable() const { return !num.isZero() && !den.isZero(); }
    Decimal toUnit(const Decimal &baseQty) const { return den == 1 ? baseQty * num : mulDiv(baseQty, num, den); }
    Decimal toBase(const Decimal &unitQty) const { return num == 1 ? unitQty * den : mulDiv(unitQty, den, num); }
    // Price per chosen unit from the price per base unit (Price / UnitRate).
    Decimal unitPrice(const Decimal &price) const { return toBase(price); }
    // Prices convert the opposite way to quantities, hence the swapped calls: 2.50 a piece is 2.50
    // x 12 = 30.00 a box, and 30.00 a box is 30.00 / 12 = 2.50 a piece.
    Decimal basePrice(const Decimal &unitPrice) const { return toUnit(unitPrice); }
    bool isBase() const { return num == 1 && den == 1; }
    // The amount of base units at a price per chosen unit, rounded once:
    // baseQty x num / den x unitPrice.
    Decimal amount(const Decimal &baseQty, const Decimal &unitPrice) const
    {
        return exactLineAmount(baseQty, unitPrice, num, den);
    }
    QVariant rate() const
    {
        // A whole denominator of 1 keeps the exact decimal. A fraction such as 1/12 leaves as a
        // double, which lineFactor can turn back into 12 by its inverse.
        if (den == 1)
            return num.toVariant();
        return QVariant(num.toDouble() / den.toDouble());
    }
};

// Reads the unit columns carried by the line itself. BaseUnit stands for the whole group: without
// it the line counts as having no unit data. The reference prices are not filled here.
std::optional<GoodsUnits> unitsOfLine(const BillLine &line)
{
    if (!line.has(QStringLiteral("BaseUnit")))
        return std::nullopt;
    GoodsUnits u;
    u.baseUnit = line.text(QStringLiteral("BaseUnit"));
    u.smallUnit = line.text(QStringLiteral("SmallUnit"));
    u.bigUnit = line.text(QStringLiteral("BigUnit"));
    u.smallUnitQty = line.number(QStringLiteral("SmallUnitQty"));
    u.bigUnitQty = line.number(QStringLiteral("BigUnitQty"));
    return u;
}

enum class UnitKind { None, Base, Small, Big };

// Compares in the order base, small, big, so a name used twice means the first of them. An empty
// name matches nothing, even when the goods have no small or big unit. A big unit with quantity 0
// is no match either, which keeps 0 out of the denominator.
UnitKind unitKind(const QString &unit, const GoodsUnits &u)
{
    if (unit.isEmpty())
        return UnitKind::None;
    if (unit == u.baseUnit)
        return UnitKind::Base;
    if (unit == u.smallUnit)
        return UnitKind::Small;
    if (unit == u.bigUnit && !u.bigUnitQty.isZero())
        return UnitKind::Big;
    return UnitKind::None;
}

// The two quantities run in opposite directions. With 10 small units in a base unit, 3 base units
// are 30 small ones; with 12 base units in a big one, 24 base units are 2 big ones.
std::optional<UnitFactor> factorOfKind(UnitKind kind, const GoodsUnits &u)
{
    switch (kind) {
    case UnitKind::Base:
        return UnitFactor{};
    case UnitKind::Small:
        return UnitFactor{u.smallUnitQty, 1};
    case UnitKind::Big:
        return UnitFactor{1, u.bigUnitQty};
    case UnitKind::None:
        break;
    }
    return std::nullopt;
}

// The line's conversion: through the goods' units it names, else UnitRate (a
// rate below 1 that is the inverse of a whole number is taken as that
// number, as a big unit's rate is); none when the rate is 0.
std::optional<UnitFactor> lineFactor(const BillLine &line)
{
    // A unit named on the line wins over UnitRate. If it is found but its factor is 0, the answer
    // is no conversion; a name that matches none of the goods' units falls through to the rate.
    if (const auto units = unitsOfLine(line); units && line.has(kUnit)) {
        if (const auto f = factorOfKind(unitKind(line.text(kUnit), *units), *units))
            return f->usable() ? f : std::nullopt;
    }
    // A line without a rate, or with an empty one, counts in base units.
    if (!line.has(kUnitRate))
        return UnitFactor{};
    const QVariant v = line.value(kUnitRate);
    if (v.isNull() || v.toString().isEmpty())
        return UnitFactor{};
    bool ok = false;
    const double d = v.toDouble(&ok);
    // 0.0833333333 has an inverse within 1e-6 of 12 and is taken as 1/12. A rate cut to 0.0833 has
    // the inverse 12.0048 and is used as it stands.
    if (ok && d > 0 && d < 1) {
        const double inverse = 1.0 / d;
        if (std::abs(inverse - std::round(inverse)) < 1e-6)
            return UnitFactor{1, Decimal(static_cast<qint64>(std::llround(inverse)))};
    }
    const Decimal rate = Decimal::fromVariant(v);
    if (rate.isZero())
        return std::nullopt;
    return UnitFactor{rate, 1};
}

QString mixUnitText(const Decimal &unitQty, const QString &unit)
{
    return unitQty.toString() + unit;
}

// Lets one calculation serve bills with different columns: a result the line has no column for is
// dropped.
void setIfHas(BillLine &line, const QString &field, const Decimal &v)
{
    if (line.has(field))
        line.setNumber(field, v);
}

// Purchase or sales amount, tax and amount with tax from quantity and price:
// a line kept in another unit than the base unit takes its amount from the
// price of that unit (2 boxes at 10.00 come to 20.00, whatever the price per
// piece rounds to).
void computeAmounts(BillLine &line)
{
    Decimal x = line.number(kQuantity) * line.number(kPrice);
    if (line.has(kUnitPrice) && !line.value(kUnitPrice).isNull()) {
        // At 10.00 a box of 12 the price per piece is 0.8333, and 24 pieces at that price would
        // come to 19.9992; the unit price gives 20.00. UnitPrice must therefore be up to date
        // before this method is called.
        if (const auto f = lineFactor(line); f && !f->isBase())
            x = f->amount(line.number(kQuantity), line.number(kUnitPrice));
    }
    // For example, 20.00 at a tax rate of 13 gives 2.60 tax and 22.60 with tax.
    const Decimal tax = mulDiv(x, line.number(kTaxRate), 100);
    // TaxAmount and Amount are written together with a purchase or sales amount, so a line with
    // neither of those columns keeps both as they are.
    for (const QString &field : {kBuyAmount, kSaleAmount}) {
        if (!line.has(field))
            continue;
        line.setNumber(field, x);
        setIfHas(line, kTaxAmount, tax);
        setIfHas(line, kAmount, x + tax);
    }
}

// The discount is the percentage still paid: 80.00 against an original price of 100.00 gives 80.
// An original price of 0 allows no comparison, and 100 is set.
void discountFromPrice(BillLine &line)
{
    if (!line.has(kDiscount))
        return;
    const Decimal orig = line.number(kOrigPrice);
    line.setNumber(kDiscount, orig.isZero() ? Decimal(100) : mulDiv(line.number(kPrice), 100, orig));
}

// UnitPrice keeps its value when the line has no usable conversion.
void unitPriceFromPrice(BillLine &line)
{
    if (!line.has(kUnitPrice))
        return;
    if (const auto f = lineFactor(line))
        line.setNumber(kUnitPrice, f->unitPrice(line.number(kPrice)));
}

// Stands apart from the price and tax fields; the two CalcLine branches that change the quantity
// call it.
void costAmount(BillLine &line)
{
    if (line.has(kCKPrice) && line.has(kCKAmount))
        line.setNumber(kCKAmount, line.number(kQuantity) * line.number(kCKPrice));
}

// A price typed below zero, or an amount, discount or unit price that would
// make the line's price negative.
bool priceWouldBeNegative(const BillLine &line, const QString &field)
{
    auto is = [&](const QString &name) { return field.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(kPrice) || is(kOrigPrice) || is(kUnitPrice))
        return line.number(field).sign() < 0;
    if (is(kDiscount))
        return line.number(kDiscount).sign() * line.number(kOrigPrice).sign() < 0;
    // Comparing signs lets a return through: -20.00 for -2 pieces is a price of 10.00. A quantity
    // of 0 passes here and is refused later in CalcLine's amount branches.
    if (is(kBuyAmount) || is(kSaleAmount) || is(kAmount))
        return line.number(field).sign() * line.number(kQuantity).sign() < 0;
    return false;
}

// Puts the old value back if the caller supplied one; an invalid previous leaves the new value
// standing. CalcLine calls this with the handlers suspended, so restoring a field does not start
// another calculation.
LineOutcome refuse(BillLine &line, const QString &field, const QVariant &previous, const QString &error)
{
    if (previous.isValid())
        line.setValue(field, previous);
    return {true, error, {}};
}

// With a connection the goods record decides and the line's own unit columns are not consulted; a
// line without a goods number then has no units.
std::optional<GoodsUnits> unitsFor(const BillLine &line, const LineContext &ctx)
{
    if (ctx.conn) {
        const QString goodsNo = line.text(kGoodsNo);
        if (goodsNo.isEmpty())
            return std::nullopt;
        return LoadGoodsUnits(*ctx.conn, goodsNo);
    }
    return unitsOfLine(line);
}

} // namespace linecalc_detail

using namespace linecalc_detail;

// A line type that does not override this has no handlers to suspend, so callers simply hold an
// empty pointer.
std::shared_ptr<void> BillLine::suspendHandlers(const QStringList &)
{
    return {};
}

bool DataSetLine::has(const QString &field) const
{
    return m_lines.hasField(field);
}

QVariant DataSetLine::value(const QString &field) const
{
    // As for a line held as values, a column the lines lack reads as null.
    return m_lines.hasField(field) ? m_lines.value(field) : QVariant();
}

void DataSetLine::setValue(const QString &field, const QVariant &value)
{
    // A decimal travels as its exact text, which every numeric field takes.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        m_lines.setValue(field, value.value<Decimal>().toString());
    else
        m_lines.setValue(field, value);
}

// The handlers stay off while the caller holds the returned object, so it must be kept in a
// variable for the length of the calculation. Fields the data set lacks are left out.
std::shared_ptr<void> DataSetLine::suspendHandlers(const QStringList &fields)
{
    QStringList present;
    for (const QString &f : fields)
        if (m_lines.hasField(f))
            present << f;
    if (present.isEmpty())
        return {};
    return std::make_shared<DataSet::ChangeHandlerSuspender>(m_lines, present);
}

LineValues::LineValues(const QStringList &columns)
{
    for (const QString &c : columns)
        addColumn(c);
}

LineValues::LineValues(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[name, v] : values)
        addColumn(name, v);
}

// Keys are case-folded, so names match whatever their case, and the original spelling is kept
// beside the value. Adding the same name again replaces its entry.
void LineValues::addColumn(const QString &field, const QVariant &value)
{
    m_values.insert(field.toCaseFolded(), {field, value});
}

bool LineValues::has(const QString &field) const
{
    return m_values.contains(field.toCaseFolded());
}

QVariant LineValues::value(const QString &field) const
{
    const auto it = m_values.constFind(field.toCaseFolded());
    return it == m_values.cend() ? QVariant() : it->second;
}

// A write to an unknown column is ignored and does not create it, so has gives the same answer
// before and after a calculation.
void LineValues::setValue(const QString &field, const QVariant &value)
{
    auto it = m_values.find(field.toCaseFolded());
    if (it == m_values.end())
        return;
    it->second = value;
}

// The connection set here makes later calculations consult the goods records instead of the line's
// own units. The cost factors are fetched when the price type lies outside 0 to 2; otherwise they
// keep their defaults.
LineContext LineContext::fromSession(const QString &moduleNo)
{
    const Session &s = session();
    LineContext ctx;
    ctx.moduleNo = moduleNo;
    ctx.conn = &mainConnection();
    ctx.buyPriceType = s.intBuyPriceType;
    ctx.salePriceType = s.intSGetPriceType;
    if (ctx.buyPriceType < 0 || ctx.buyPriceType > 2)
        ctx.buyCostFactor = CostPriceFactor(PriceSide::Purchase);
    if (ctx.salePriceType < 0 || ctx.salePriceType > 2)
        ctx.saleCostFactor = CostPriceFactor(PriceSide::Sale);
    return ctx;
}

// Decides, with isSalesWindow, which reference prices and proposals apply to a line. A module in
// neither list gets no reference price for a unit.
bool LineContext::isPurchaseWindow() const
{
    for (const char *m : {"frmBuyOrder", "frmBuyReturnOrder", "frmCKJHOrder"})
        if (moduleNo.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool LineContext::isSalesWindow() const
{
    for (const char *m : {"frmSaleOrder", "frmSaleReturnOrder", "frmCKXSOrder"})
        if (moduleNo.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// CalcLine treats this window differently in two places: a quantity of 0 is accepted, and a typed
// UnitQuantity is stored in RealQuantity instead of Quantity.
bool LineContext::isCountWindow() const
{
    return moduleNo.compare(QStringLiteral("frmCKCheck"), Qt::CaseInsensitive) == 0;
}

// Values are read by position, so the SELECT list and the indexes below must change together. An
// unknown goods number gives no result rather than a set of empty units.
std::optional<GoodsUnits> LoadGoodsUnits(Connection &conn, const QString &goodsNo)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT BaseUnit, SmallUnit, BigUnit, SmallUnitQty, BigUnitQty, "
                                           "SUBRefPRice, SUSRefPrice, BUBRefPRice, BUSRefPrice "
                                           "FROM JBGoods WHERE GoodsNo = :g"),
                            {{QStringLiteral("g"), goodsNo}});
    if (!q.next())
        return std::nullopt;
    GoodsUnits u;
    u.baseUnit = q.value(0).toString();
    u.smallUnit = q.value(1).toString();
    u.bigUnit = q.value(2).toString();
    u.smallUnitQty = Decimal::fromVariant(q.value(3));
    u.bigUnitQty = Decimal::fromVariant(q.value(4));
    u.smallBuyPrice = Decimal::fromVariant(q.value(5));
    u.smallSalePrice = Decimal::fromVariant(q.value(6));
    u.bigBuyPrice = Decimal::fromVariant(q.value(7));
    u.bigSalePrice = Decimal::fromVariant(q.value(8));
    return u;
}

// Leaves out a small or big unit with quantity 0, since it could not be converted, and a name
// already listed, since unitKind would take it for the earlier unit.
QStringList ChoosableUnits(const GoodsUnits &units)
{
    QStringList out;
    if (!units.baseUnit.isEmpty())
        out << units.baseUnit;
    if (!units.smallUnit.isEmpty() && !units.smallUnitQty.isZero() && !out.contains(units.smallUnit))
        out << units.smallUnit;
    if (!units.bigUnit.isEmpty() && !units.bigUnitQty.isZero() && !out.contains(units.bigUnit))
        out << units.bigUnit;
    return out;
}

// An empty result means that the line's rate is 0, so callers must check it before converting.
std::optional<UnitConversion> LineUnitConversion(const BillLine &line)
{
    if (const auto f = lineFactor(line))
        return f->conversion();
    return std::nullopt;
}

// Goes through UnitFactor, so a quantity rounds here exactly as it does inside CalcLine.
Decimal UnitConversion::toUnit(const Decimal &baseQty) const
{
    return UnitFactor{num, den}.toUnit(baseQty);
}

Decimal UnitConversion::amount(const Decimal &baseQty, const Decimal &unitPrice) const
{
    return exactLineAmount(baseQty, unitPrice, num, den);
}

QVariant UnitConversion::rate() const
{
    return UnitFactor{num, den}.rate();
}

QString MaxBuyPriceHint(const Decimal &maxPrice)
{
    return tr("价格大于最高进价,最高进价为：") + maxPrice.toString();
}

// Derives the unit fields from the base quantity: 24 pieces in boxes of 12 give a UnitQuantity of
// 2 and a MixUnit of 2 followed by the unit's name. A unit that is unknown or has a rate of 0
// leaves the line as it is. No handlers are suspended here; CalcLine has done that before it
// calls.
void CalcMixUnit(BillLine &line, const QString &unitField, const GoodsUnits &units)
{
    const QString unit = line.text(unitField);
    const auto f = factorOfKind(unitKind(unit, units), units);
    if (!f || !f->usable())
        return;
    const Decimal unitQty = f->toUnit(line.number(kQuantity));
    if (line.has(kUnitRate))
        line.setValue(kUnitRate, f->rate());
    setIfHas(line, kUnitQuantity, unitQty);
    if (line.has(kMixUnit))
        line.setValue(kMixUnit, mixUnitText(unitQty, unit));
}

void CalcMixUnit(BillLine &line, const QString &unitField, const LineContext &ctx)
{
    if (const auto units = unitsFor(line, ctx))
        CalcMixUnit(line, unitField, *units);
}

// The line must already hold the new value of changedField, and previous is what a refusal puts
// back. A branch derives the other fields from the changed one, and the order inside it matters
// because later steps read what earlier ones wrote. A field without a branch changes nothing and
// returns an empty outcome.
LineOutcome CalcLine(BillLine &line, const QString &changedField, const LineContext &ctx, const QVariant &previous)
{
    const auto held = line.suspendHandlers(lineHandlerFields());
    LineOutcome out;
    const QString field = changedField;
    auto is = [&](const QString &name) { return field.compare(name, Qt::CaseInsensitive) == 0; };

    // Like the refusals inside the branches, this comes before the first write, so there is one
    // field to restore.
    if (priceWouldBeNegative(line, field))
        return refuse(line, changedField, previous, tr("价格不能为负数"));
    if (is(kQuantity)) {
        if (line.number(kQuantity).isZero() && !ctx.isCountWindow())
            return refuse(line, changedField, previous, tr("数量不可为0"));
        computeAmounts(line);
        costAmount(line);
        if (line.has(kUnit))
            CalcMixUnit(line, kUnit, ctx);
    } else if (is(kPrice)) {
        discountFromPrice(line);
        // Must come before computeAmounts, which takes the amount from UnitPrice when the line is
        // in another unit and would otherwise use the old one.
        unitPriceFromPrice(line);
        computeAmounts(line);
    } else if (is(kUnitQuantity)) {
        const auto f = lineFactor(line);
        if (!f)
            return refuse(line, changedField, previous, tr("该单位的换算率为0，不能换算数量"));
        const Decimal unitQty = line.number(kUnitQuantity);
        // The typed figure is in the chosen unit: 2 boxes of 12 are stored as 24.
        setIfHas(line, ctx.isCountWindow() ? kRealQuantity : kQuantity, f->toBase(unitQty));
        if (line.has(kMixUnit))
            line.setValue(kMixUnit, mixUnitText(unitQty, line.text(kUnit)));
        computeAmounts(line);
        costAmount(line);
    } else if (is(kUnitPrice)) {
        const auto f = lineFactor(line);
        if (!f)
            return refuse(line, changedField, previous, tr("该单位的换算率为0，不能换算价格"));
        // UnitPrice is not recalculated from the result: 10.00 a box of 12 becomes 0.8333 a piece,
        // and converting that back would give 9.9996.
        line.setNumber(kPrice, f->basePrice(line.number(kUnitPrice)));
        discountFromPrice(line);
        computeAmounts(line);
    } else if (is(kDiscount)) {
        // Goods with this flag take no discount. The line is not refused: the discount is set to
        // 100, the hint says why, and the calculation goes on from there.
        if (line.number(kDiscount) != 100 && ctx.conn && !line.text(kGoodsNo).isEmpty()
            && GetGoodsFlag(*ctx.conn, line.text(kGoodsNo), 2)) {
            out.hint = tr("该商品为非折扣商品，不能打折扣！");
            line.setNumber(kDiscount, 100);
        }
        const Decimal discount = line.number(kDiscount);
        if (!discount.isZero())
            line.setNumber(kPrice, mulDiv(line.number(kOrigPrice), discount, 100));
        else
            line.setNumber(kDiscount, 100);
        unitPriceFromPrice(line);
        computeAmounts(line);
    } else if (is(kBuyAmount) || is(kSaleAmount)) {
        const Decimal qty = line.number(kQuantity);
        if (qty.isZero())
            return refuse(line, changedField, previous, tr("数量不可为0"));
        const Decimal x = line.number(field);
        // The typed amount stands, so computeAmounts is not called: 10.00 for 3 pieces is 3.3333
        // each, and multiplying back would give 9.9999.
        line.setNumber(kPrice, x / qty);
        const Decimal orig = line.number(kOrigPrice);
        if (!orig.isZero() && line.has(kDiscount))
            line.setNumber(kDiscount, mulDiv(line.number(kPrice), 100, orig));
        const Decimal tax = mulDiv(x, line.number(kTaxRate), 100);
        setIfHas(line, kTaxAmount, tax);
        setIfHas(line, kAmount, x + tax);
        unitPriceFromPrice(line);
    } else if (is(kAmount)) {
        // At a rate of -100 the division below would be by zero, and beyond that the net amount
        // would change its sign.
        const Decimal hundredPlusRate = line.number(kTaxRate) + 100;
        if (hundredPlusRate.sign() <= 0)
            return refuse(line, changedField, previous, tr("税率不能为负数"));
        const Decimal qty = line.number(kQuantity);
        if (qty.isZero())
            return refuse(line, changedField, previous, tr("数量不可为0"));
        const Decimal amount = line.number(kAmount);
        // Takes the tax out of the typed amount: 113.00 at a rate of 13 is 113 x 100 / 113 =
        // 100.00 net.
        const Decimal net = mulDiv(amount, 100, hundredPlusRate);
        line.setNumber(kPrice, net / qty);
        for (const QString &x : {kBuyAmount, kSaleAmount}) {
            if (!line.has(x))
                continue;
            line.setNumber(x, net);
            // The tax is the difference, not a second rounded product, so net and tax add up
            // exactly to the typed amount.
            setIfHas(line, kTaxAmount, amount - net);
        }
        unitPriceFromPrice(line);
    } else if (is(kOrigPrice)) {
        // Nothing follows from the price before discount alone.
    } else {
        return out;
    }

    if (ctx.conn && ctx.moduleNo.compare(QStringLiteral("frmBuyOrder"), Qt::CaseInsensitive) == 0
        && !line.text(kGoodsNo).isEmpty()) {
        // Runs after each field that has a branch. The limit is compared with the price per base
        // unit, and a limit of 0 means there is none. Going over it adds a hint below an earlier
        // one but does not refuse the line.
        const Decimal maxPrice = GetGoodsPrice(*ctx.conn, QString(), line.text(kGoodsNo), 8);
        if (!maxPrice.isZero() && line.number(kPrice) > maxPrice) {
            const QString hint = MaxBuyPriceHint(maxPrice);
            out.hint = out.hint.isEmpty() ? hint : out.hint + QLatin1Char('\n') + hint;
        }
    }
    return out;
}

// Handles the two tax fields, which CalcLine passes over. It starts from the amount before tax,
// leaves quantity and price alone, and returns an empty outcome in every case.
LineOutcome CalcLineTax(BillLine &line, const QString &changedField, const LineContext &ctx, const QVariant &previous)
{
    Q_UNUSED(ctx);
    Q_UNUSED(previous);
    const auto held = line.suspendHandlers(lineHandlerFields());
    if (changedField.compare(kTaxRate, Qt::CaseInsensitive) == 0) {
        const Decimal rate = line.number(kTaxRate);
        for (const QString &x : {kBuyAmount, kSaleAmount}) {
            if (!line.has(x))
                continue;
            const Decimal amount = line.number(x);
            // 200.00 at a rate of 6 gives 12.00 tax and 212.00 with tax.
            const Decimal tax = mulDiv(amount, rate, 100);
            setIfHas(line, kAmount, amount + tax);
            setIfHas(line, kTaxAmount, tax);
        }
    } else if (changedField.compare(kTaxAmount, Qt::CaseInsensitive) == 0) {
        const Decimal tax = line.number(kTaxAmount);
        for (const QString &x : {kBuyAmount, kSaleAmount}) {
            if (!line.has(x))
                continue;
            const Decimal amount = line.number(x);
            // No rate can be derived from an amount of 0, so the rate and Amount stay as they are.
            if (amount.isZero())
                continue;
            // The reverse of the branch above: 12.00 tax on 200.00 gives a rate of 6.
            if (line.has(kTaxRate))
                line.setNumber(kTaxRate, mulDiv(tax, 100, amount));
            setIfHas(line, kAmount, amount + tax);
        }
    }
    return {};
}

// Amount follows from its two parts, for example 100.00 and an Adjust of -5.00 give 95.00; a
// change to another field is ignored. Amount is suspended along with them, so writing the sum
// starts no handler of its own.
void CalcCollate(BillLine &line, const QString &changedField)
{
    if (changedField.compare(QStringLiteral("NowCollated"), Qt::CaseInsensitive) != 0
        && changedField.compare(QStringLiteral("Adjust"), Qt::CaseInsensitive) != 0)
        return;
    const auto held = line.suspendHandlers({QStringLiteral("NowCollated"), QStringLiteral("Adjust"), kAmount});
    setIfHas(line, kAmount, line.number(QStringLiteral("NowCollated")) + line.number(QStringLiteral("Adjust")));
}

// Applies the unit now standing on the line. The base quantity stays and the unit fields are
// rebuilt around it: 24 pieces switched to boxes of 12 keep Quantity 24 and get UnitQuantity 2. An
// unknown unit or one with a rate of 0 leaves the line as it is.
LineOutcome ApplyLineUnit(BillLine &line, const GoodsUnits &units, const LineContext &ctx)
{
    const QString unit = line.text(kUnit);
    const UnitKind kind = unitKind(unit, units);
    const auto f = factorOfKind(kind, units);
    if (!f || !f->usable())
        return {};
    const auto held = line.suspendHandlers(lineHandlerFields());
    const Decimal qty = line.number(kQuantity);
    const Decimal unitQty = f->toUnit(qty);
    if (line.has(kUnitRate))
        line.setValue(kUnitRate, f->rate());
    setIfHas(line, kUnitQuantity, unitQty);
    if (line.has(kMixUnit))
        line.setValue(kMixUnit, mixUnitText(unitQty, unit));

    // The unit's own reference price in the purchase and sales windows; a
    // unit without one keeps the line's price per base unit.
    Decimal reference;
    // For the base unit, and outside the purchase and sales windows, no reference is found, so the
    // price is converted instead.
    if (kind == UnitKind::Small)
        reference = ctx.isPurchaseWindow() ? units.smallBuyPrice : ctx.isSalesWindow() ? units.smallSalePrice : Decimal();
    else if (kind == UnitKind::Big)
        reference = ctx.isPurchaseWindow() ? units.bigBuyPrice : ctx.isSalesWindow() ? units.bigSalePrice : Decimal();
    if (!line.has(kUnitPrice))
        return {};
    if (reference.isZero()) {
        // Here Price is the source and does not change: 2.50 a piece becomes 30.00 for a box of
        // 12.
        line.setNumber(kUnitPrice, f->unitPrice(line.number(kPrice)));
        computeAmounts(line);
        return {};
    }
    line.setNumber(kUnitPrice, reference);
    // The reference counts as a typed unit price, so price, discount and amounts follow from it,
    // and the hint about the highest purchase price can come back to the caller.
    return CalcLine(line, kUnitPrice, ctx);
}

// An unset price means nothing to propose: no connection, no goods number, or a window without a
// rule here. The last price travels beside the proposal and does not influence it.
PriceProposal ProposeLinePrice(const LineContext &ctx, const QString &partnerNo, const QString &goodsNo)
{
    PriceProposal p;
    if (!ctx.conn || goodsNo.isEmpty())
        return p;
    Connection &conn = *ctx.conn;
    if (ctx.isPurchaseWindow()) {
        const Decimal price = ProposePrice(conn, PriceSide::Purchase, ctx.buyPriceType, ctx.buyCostFactor, partnerNo, goodsNo);
        p.origPrice = price;
        p.price = price;
        p.lastPrice = GetGoodsPrice(conn, partnerNo, goodsNo, 2);
    } else if (ctx.isSalesWindow()) {
        const Decimal price = ProposePrice(conn, PriceSide::Sale, ctx.salePriceType, ctx.saleCostFactor, partnerNo, goodsNo);
        p.origPrice = price;
        p.price = price;
        p.lastPrice = GetGoodsPrice(conn, partnerNo, goodsNo, 5);
    } else if (ctx.moduleNo.compare(QStringLiteral("frmCKMove"), Qt::CaseInsensitive) == 0) {
        // A transfer gets a price alone; the original and last price stay unset, so
        // SetDefaultPrice leaves those columns as they are.
        p.price = Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT SRefPrice FROM JBGoods WHERE GoodsNo = :g"),
                                                   {{QStringLiteral("g"), goodsNo}}));
    }
    return p;
}

// Without a proposed price the line is left untouched and the outcome is empty.
LineOutcome SetDefaultPrice(BillLine &line, const QString &partnerNo, const LineContext &ctx)
{
    const PriceProposal p = ProposeLinePrice(ctx, partnerNo, line.text(kGoodsNo));
    if (!p.price)
        return {};
    {
        // The inner block ends this suspension before CalcLine starts its own.
        const auto held = line.suspendHandlers(lineHandlerFields());
        if (p.origPrice)
            setIfHas(line, kOrigPrice, *p.origPrice);
        setIfHas(line, kPrice, *p.price);
        if (p.lastPrice)
            setIfHas(line, kLastPrice, *p.lastPrice);
        // Stands when the line has no usable conversion; otherwise CalcLine replaces it with the
        // price for the chosen unit.
        setIfHas(line, kUnitPrice, *p.price);
    }
    return CalcLine(line, kPrice, ctx);
}

// Looks up the partner in the bill's master row by window. An empty master, a missing column or
// another window gives an empty partner number, and the proposal is made without one.
LineOutcome SetDefaultPrice(BillLine &line, const DataSet &master, const LineContext &ctx)
{
    QString partner;
    const QString column = ctx.isPurchaseWindow() ? QStringLiteral("SupplierNo")
                         : ctx.isSalesWindow()    ? QStringLiteral("ClientNo")
                                                  : QString();
    if (!column.isEmpty() && master.hasField(column) && !master.isEmpty())
        partner = master.value(column).toString();
    return SetDefaultPrice(line, partner, ctx);
}

} // namespace tolvex
