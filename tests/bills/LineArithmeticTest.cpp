/*
 * Runs a single bill line through the field arithmetic and checks that quantity, unit quantity,
 * price, discount, tax and amounts agree again after one field changes. Tests write the new value
 * into the line first and then call the calculation with that field's name, so the order is write,
 * calculate, compare. The table test also passes the value from before the write, which a refusal
 * needs to put the field back. The first tests work on in-memory values or a DataSet, while the
 * fixture tests at the end give the context a connection so that goods limits and earlier purchase
 * prices can be looked up.
 */
#include "bills/posting/LineArithmetic.h"
#include "platform/dataset/DataSet.h"
#include "tests/common/PostingFixture.h"

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Takes only text that parses, because the result is dereferenced without a check. Text that may
// be a unit name goes through Decimal::parse directly, as in expectLine.
Decimal d(const char *text)
{
    return *Decimal::parse(text);
}

// A purchase line of 24 个 at 1.00 of goods with the big unit 箱 of 12 (and a
// small unit 包 of 2 per 个 only when `small` is set).
LineValues purchaseLine(const char *bigUnitQty = "12")
{
    // The values agree with each other: 24 at 1.00 is 24 before tax, a rate of 0 adds nothing, and
    // the cost is 24 * 0.5 = 12. A case therefore overrides just the fields it is about. Only the
    // pieces per box vary with the argument, and "0" gives a line whose big unit cannot be
    // converted.
    return LineValues{{QStringLiteral("GoodsNo"), QString()},
                      {QStringLiteral("BaseUnit"), QStringLiteral("个")},
                      {QStringLiteral("SmallUnit"), QStringLiteral("包")},
                      {QStringLiteral("SmallUnitQty"), d("2").toVariant()},
                      {QStringLiteral("BigUnit"), QStringLiteral("箱")},
                      {QStringLiteral("BigUnitQty"), d(bigUnitQty).toVariant()},
                      {QStringLiteral("Unit"), QStringLiteral("个")},
                      {QStringLiteral("UnitRate"), 1},
                      {QStringLiteral("UnitQuantity"), d("24").toVariant()},
                      {QStringLiteral("MixUnit"), QStringLiteral("24个")},
                      {QStringLiteral("Quantity"), d("24").toVariant()},
                      {QStringLiteral("OrigPrice"), d("1").toVariant()},
                      {QStringLiteral("Discount"), d("100").toVariant()},
                      {QStringLiteral("Price"), d("1").toVariant()},
                      {QStringLiteral("UnitPrice"), d("1").toVariant()},
                      {QStringLiteral("TaxRate"), d("0").toVariant()},
                      {QStringLiteral("BuyAmount"), d("24").toVariant()},
                      {QStringLiteral("TaxAmount"), d("0").toVariant()},
                      {QStringLiteral("Amount"), d("24").toVariant()},
                      {QStringLiteral("CKPrice"), d("0.5").toVariant()},
                      {QStringLiteral("CKAmount"), d("12").toVariant()}};
}

// The goods side of the same units that purchaseLine puts on the line, so both must get the same
// bigUnitQty. The box purchase price of 11.5 is not 12 times the line's 1.00, which lets a test
// tell the reference price from a converted one.
GoodsUnits boxUnits(const char *bigUnitQty = "12")
{
    GoodsUnits u;
    u.baseUnit = QStringLiteral("个");
    u.smallUnit = QStringLiteral("包");
    u.bigUnit = QStringLiteral("箱");
    u.smallUnitQty = d("2");
    u.bigUnitQty = d(bigUnitQty);
    u.bigBuyPrice = d("11.5");
    u.bigSalePrice = d("15");
    u.smallBuyPrice = d("0.45");
    return u;
}

// One write to a line. The value is text for numbers and unit names alike, and the table test
// stores it as a decimal when it parses and as a string when it does not.
struct Edit
{
    const char *field;
    const char *value;
};
struct Expect
{
    const char *field;
    const char *value; // numbers compare as decimals, the rest as text
};

// Uses EXPECT and not ASSERT, so one wrong field does not hide the others, and the trace names the
// field that failed.
void expectLine(const BillLine &line, std::initializer_list<Expect> expected)
{
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.field);
        const QString field = QString::fromLatin1(e.field);
        // The expected text itself chooses the comparison. "9" parses and is compared as a number,
        // while "24个" or "箱" does not parse and must match the line's text exactly.
        const auto wanted = Decimal::parse(QString::fromUtf8(e.value));
        if (wanted)
            EXPECT_EQ(line.number(field), *wanted) << line.text(field).toStdString();
        else
            EXPECT_EQ(line.text(field), QString::fromUtf8(e.value));
    }
}

// One row of the table: prepare a line, change one field, compare. The initializer_list members do
// not own their elements. These live as long as the array only because the braces stand in its
// declaration, so a case must not be built elsewhere and returned.
struct ArithmeticCase
{
    const char *name;
    const char *module;
    std::initializer_list<Edit> before; // set without arithmetic
    // The one write that is followed by CalcLine. Its value goes through d(), so unlike the values
    // in `before` it has to be a number.
    Edit change;
    std::initializer_list<Expect> after;
    // Null when the change must be accepted, otherwise the exact message of the refusal.
    const char *error;
};

TEST(LineArithmetic, ChangesOfALineAsOneTable)
{
    // Amounts are held at four places, and each is computed from rounded values. For 0.5 at 0.3333
    // the amount is 0.16665, rounded to 0.1667; 17% of that is 0.028339, rounded to 0.0283; the
    // sum is 0.195. Backwards, 100 with 13% tax gives 100 / 1.13 = 88.4956, the tax is the
    // remainder 11.5044, and the price is 88.4956 / 3 = 29.4985. Taking the tax as the remainder
    // keeps the typed 100 exact. A rate of -100 would make the divisor 1 + rate / 100 zero, so it
    // is refused.
    const ArithmeticCase cases[] = {
        {"discount gives the price", "frmBuyOrder", {{"OrigPrice", "10"}, {"Quantity", "3"}}, {"Discount", "90"},
         {{"Price", "9"}, {"BuyAmount", "27"}, {"Amount", "27"}, {"UnitPrice", "9"}}, nullptr},
        {"discount 0 means none and keeps the price", "frmBuyOrder", {{"OrigPrice", "10"}, {"Price", "7"}},
         {"Discount", "0"}, {{"Discount", "100"}, {"Price", "7"}}, nullptr},
        {"price gives the discount", "frmBuyOrder", {{"OrigPrice", "10"}}, {"Price", "8"},
         {{"Discount", "80"}, {"BuyAmount", "192"}, {"UnitPrice", "8"}}, nullptr},
        {"price without a price before discount", "frmBuyOrder", {{"OrigPrice", "0"}}, {"Price", "8"},
         {{"Discount", "100"}}, nullptr},
        {"amount with tax gives the price", "frmBuyOrder", {{"TaxRate", "17"}, {"Quantity", "10"}}, {"Amount", "117"},
         {{"BuyAmount", "100"}, {"TaxAmount", "17"}, {"Price", "10"}, {"Amount", "117"}}, nullptr},
        {"amount with an odd tax keeps the typed amount", "frmBuyOrder", {{"TaxRate", "13"}, {"Quantity", "3"}},
         {"Amount", "100"}, {{"BuyAmount", "88.4956"}, {"TaxAmount", "11.5044"}, {"Price", "29.4985"}}, nullptr},
        {"amount before tax", "frmBuyOrder", {{"TaxRate", "10"}, {"OrigPrice", "5"}}, {"BuyAmount", "96"},
         {{"Price", "4"}, {"Discount", "80"}, {"TaxAmount", "9.6"}, {"Amount", "105.6"}}, nullptr},
        {"quantity gives amounts and cost", "frmBuyOrder", {{"TaxRate", "17"}}, {"Quantity", "10"},
         {{"BuyAmount", "10"}, {"TaxAmount", "1.7"}, {"Amount", "11.7"}, {"CKAmount", "5"}, {"UnitQuantity", "10"},
          {"MixUnit", "10个"}}, nullptr},
        {"quantity rounds half away from zero", "frmBuyOrder", {{"Price", "0.3333"}, {"TaxRate", "17"}},
         {"Quantity", "0.5"}, {{"BuyAmount", "0.1667"}, {"TaxAmount", "0.0283"}, {"Amount", "0.195"}}, nullptr},
        {"unit quantity in the big unit", "frmBuyOrder", {{"Unit", "箱"}, {"UnitPrice", "12"}}, {"UnitQuantity", "3"},
         {{"Quantity", "36"}, {"MixUnit", "3箱"}, {"BuyAmount", "36"}}, nullptr},
        // A line kept in boxes takes its amount from the box price, not from
        // the price per piece held at four places (10 / 12 = 0.8333).
        {"two boxes at 10.00 come to 20.00", "frmBuyOrder", {{"Unit", "箱"}, {"UnitQuantity", "2"}, {"TaxRate", "17"}},
         {"UnitPrice", "10"},
         {{"Price", "0.8333"}, {"BuyAmount", "20"}, {"TaxAmount", "3.4"}, {"Amount", "23.4"}}, nullptr},
        {"boxes typed after the box price", "frmBuyOrder", {{"Unit", "箱"}, {"UnitPrice", "10"}, {"Price", "0.8333"}},
         {"UnitQuantity", "3"}, {{"Quantity", "36"}, {"BuyAmount", "30"}, {"Amount", "30"}}, nullptr},
        {"pieces typed on a box line", "frmBuyOrder", {{"Unit", "箱"}, {"UnitPrice", "10"}, {"Price", "0.8333"}},
         {"Quantity", "30"}, {{"UnitQuantity", "2.5"}, {"BuyAmount", "25"}, {"MixUnit", "2.5箱"}}, nullptr},
        {"discount on a box line", "frmBuyOrder", {{"Unit", "箱"}, {"OrigPrice", "1"}, {"UnitPrice", "12"}},
         {"Discount", "90"}, {{"Price", "0.9"}, {"UnitPrice", "10.8"}, {"Amount", "21.6"}}, nullptr},
        {"small unit price", "frmBuyOrder", {{"Unit", "包"}, {"UnitPrice", "0.5"}}, {"UnitPrice", "0.35"},
         {{"Price", "0.7"}, {"BuyAmount", "16.8"}}, nullptr},
        {"unit price in the big unit", "frmBuyOrder", {{"Unit", "箱"}}, {"UnitPrice", "18"},
         {{"Price", "1.5"}, {"Discount", "150"}, {"BuyAmount", "36"}}, nullptr},
        {"unit quantity in the small unit", "frmBuyOrder", {{"Unit", "包"}, {"UnitPrice", "0.5"}}, {"UnitQuantity", "10"},
         {{"Quantity", "5"}, {"MixUnit", "10包"}}, nullptr},
        {"count bill converts into the counted quantity", "frmCKCheck",
         {{"Unit", "箱"}, {"RealQuantity", "0"}}, {"UnitQuantity", "2"}, {{"RealQuantity", "24"}, {"Quantity", "24"}}, nullptr},
        {"zero quantity refused and put back", "frmBuyOrder", {}, {"Quantity", "0"},
         {{"Quantity", "24"}, {"BuyAmount", "24"}}, "数量不可为0"},
        {"zero quantity allowed in the count bill", "frmCKCheck", {}, {"Quantity", "0"}, {{"BuyAmount", "0"}}, nullptr},
        {"amount typed on a zero quantity refused", "frmBuyOrder", {{"Quantity", "0"}}, {"BuyAmount", "50"},
         {{"BuyAmount", "24"}, {"Price", "1"}}, "数量不可为0"},
        {"amount with tax of -100 refused", "frmBuyOrder", {{"TaxRate", "-100"}}, {"Amount", "50"},
         {{"Amount", "24"}, {"Price", "1"}}, "税率不能为负数"},
        {"price before discount alone changes nothing", "frmBuyOrder", {}, {"OrigPrice", "3"},
         {{"Price", "1"}, {"Discount", "100"}, {"BuyAmount", "24"}}, nullptr},
        {"negative price refused and put back", "frmBuyOrder", {}, {"Price", "-3"},
         {{"Price", "1"}, {"Discount", "100"}, {"BuyAmount", "24"}}, "价格不能为负数"},
        {"negative price before discount refused", "frmBuyOrder", {}, {"OrigPrice", "-5"},
         {{"Price", "1"}, {"BuyAmount", "24"}}, "价格不能为负数"},
        {"negative unit price refused", "frmBuyOrder", {}, {"UnitPrice", "-2"},
         {{"Price", "1"}, {"BuyAmount", "24"}}, "价格不能为负数"},
        {"amount that makes the price negative refused", "frmBuyOrder", {}, {"BuyAmount", "-15"},
         {{"BuyAmount", "24"}, {"Price", "1"}}, "价格不能为负数"},
        {"negative quantity keeps its price", "frmBuyOrder", {}, {"Quantity", "-2"},
         {{"Price", "1"}, {"BuyAmount", "-2"}}, nullptr},
    };
    const LineContext ctxBuy{QStringLiteral("frmBuyOrder")};
    for (const ArithmeticCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new line for each case, so that a changed or refused value cannot leak into the next
        // one.
        LineValues line = purchaseLine();
        if (QString::fromLatin1(c.module) == QStringLiteral("frmCKCheck"))
            line.addColumn(QStringLiteral("RealQuantity"));
        // These writes leave the line inconsistent on purpose of the case: with Quantity 3 the
        // amount is still 24 until CalcLine runs. A refused change leaves such amounts as they
        // were, which is why the zero quantity case still expects 24.
        for (const Edit &e : c.before) {
            const auto v = Decimal::parse(QString::fromUtf8(e.value));
            // Numbers are stored as decimal variants, as purchaseLine does, and unit names such as
            // 箱 as strings.
            line.setValue(QString::fromLatin1(e.field), v ? v->toVariant() : QVariant(QString::fromUtf8(e.value)));
        }
        const QString field = QString::fromLatin1(c.change.field);
        // Has to be read after the `before` writes and ahead of the change. In the refused zero
        // quantity case this is 24, and CalcLine puts it back over the 0 already in the line.
        const QVariant previous = line.value(field);
        line.setValue(field, d(c.change.value).toVariant());
        LineContext ctx;
        ctx.moduleNo = QString::fromLatin1(c.module);
        // The box cases show which price leads. With 箱 at 10 the price per piece is 10 / 12 =
        // 0.8333, and 24 pieces at that price would come to 19.9992. The amount is taken from 2
        // boxes at 10 and is exactly 20. Typing 30 pieces on the same line gives 30 / 12 = 2.5
        // boxes and 25.
        const LineOutcome out = CalcLine(line, field, ctx, previous);
        // Refusal and message are checked separately, so a refusal without a text and a text
        // without a refusal both fail. The field checks that follow apply to refused changes as
        // well.
        EXPECT_EQ(out.refused, c.error != nullptr);
        EXPECT_EQ(out.error, c.error ? QString::fromUtf8(c.error) : QString());
        expectLine(line, c.after);
    }
}

// The tax works in both directions: a typed tax amount gives the rate, and a typed rate gives the
// tax amount. The steps share one line and build on each other, so they cannot be reordered.
TEST(LineArithmetic, TaxAndCollation)
{
    LineContext ctx;
    ctx.moduleNo = QStringLiteral("frmBuyOrder");
    LineValues line = purchaseLine();
    line.setValue(QStringLiteral("BuyAmount"), d("100").toVariant());
    line.setValue(QStringLiteral("TaxAmount"), d("17").toVariant());
    // 17 on 100 is a rate of 17, and the amount with tax becomes 100 + 17 = 117.
    CalcLineTax(line, QStringLiteral("TaxAmount"), ctx);
    expectLine(line, {{"TaxRate", "17"}, {"Amount", "117"}});

    line.setValue(QStringLiteral("TaxRate"), d("13").toVariant());
    // The other direction: 13% of 100 is 13, so the amount falls to 113.
    CalcLineTax(line, QStringLiteral("TaxRate"), ctx);
    expectLine(line, {{"TaxAmount", "13"}, {"Amount", "113"}});

    // Without an amount before tax the tax amount changes nothing.
    line.setValue(QStringLiteral("BuyAmount"), d("0").toVariant());
    line.setValue(QStringLiteral("TaxAmount"), d("5").toVariant());
    // A rate cannot be derived by dividing by 0, so the rate of 13 and the amount of 113 from the
    // step before must survive.
    CalcLineTax(line, QStringLiteral("TaxAmount"), ctx);
    expectLine(line, {{"TaxRate", "13"}, {"Amount", "113"}});

    // A sales line still computes after a change of its tax rate.
    LineValues sale{{QStringLiteral("Quantity"), 4}, {QStringLiteral("Price"), 2}, {QStringLiteral("OrigPrice"), 2},
                    {QStringLiteral("Discount"), 100}, {QStringLiteral("TaxRate"), 0},
                    {QStringLiteral("SaleAmount"), 8}, {QStringLiteral("TaxAmount"), 0}, {QStringLiteral("Amount"), 8}};
    // The sales window keeps its amount before tax in SaleAmount where the purchase window uses
    // BuyAmount. This line also has no unit or cost columns, so the arithmetic must cope with
    // their absence.
    LineContext salesCtx;
    salesCtx.moduleNo = QStringLiteral("frmSaleOrder");
    sale.setValue(QStringLiteral("TaxRate"), 10);
    // 10% of 8 is 0.8, which makes 8.8.
    CalcLineTax(sale, QStringLiteral("TaxRate"), salesCtx);
    expectLine(sale, {{"Amount", "8.8"}});
    sale.setValue(QStringLiteral("SaleAmount"), 10);
    // 10 for 4 pieces is 2.5 each, and against the price of 2 before discount that is 125%. The
    // rate of 10 set above then gives a tax of 1 and a total of 11.
    CalcLine(sale, QStringLiteral("SaleAmount"), salesCtx);
    expectLine(sale, {{"Price", "2.5"}, {"Discount", "125"}, {"TaxAmount", "1"}, {"Amount", "11"}});

    LineValues pay{{QStringLiteral("NowCollated"), d("80.5").toVariant()},
                   {QStringLiteral("Adjust"), d("-0.5").toVariant()}, {QStringLiteral("Amount"), 0}};
    // The adjustment is added with its sign: 80.5 + (-0.5) = 80.
    CalcCollate(pay, QStringLiteral("Adjust"));
    expectLine(pay, {{"Amount", "80"}});
}

// Choosing a unit is two steps: the caller writes the new name into Unit, then ApplyLineUnit
// converts the other fields to fit it. The quantity in base units stays the same throughout.
TEST(LineArithmetic, ChoosingAUnit)
{
    LineContext ctx;
    ctx.moduleNo = QStringLiteral("frmBuyOrder");

    // 24 个 at 1.00 into boxes of 12: 2 boxes at the box's reference price.
    LineValues line = purchaseLine();
    line.setValue(QStringLiteral("Unit"), QStringLiteral("箱"));
    // 24 / 12 gives 2 boxes, and the box's 11.5 replaces the converted price. The price per piece
    // follows as 11.5 / 12 = 0.9583, and the amount is 2 * 11.5 = 23.
    ApplyLineUnit(line, boxUnits(), ctx);
    expectLine(line, {{"UnitQuantity", "2"}, {"MixUnit", "2箱"}, {"UnitPrice", "11.5"}, {"Quantity", "24"},
                      {"Price", "0.9583"}, {"BuyAmount", "23"}, {"Amount", "23"}});
    // UnitRate counts chosen units per base unit, so it is 1/12 for a box and 2 for the small
    // unit. 1/12 has no finite decimal form, hence the tolerance.
    EXPECT_NEAR(line.value(QStringLiteral("UnitRate")).toDouble(), 1.0 / 12.0, 1e-12);
    line.setValue(QStringLiteral("UnitQuantity"), 3);
    // The amount comes from the box price again: 3 * 11.5 = 34.5, where 36 pieces at the rounded
    // 0.9583 would give 34.4988.
    CalcLine(line, QStringLiteral("UnitQuantity"), ctx);
    expectLine(line, {{"Quantity", "36"}, {"MixUnit", "3箱"}, {"BuyAmount", "34.5"}});

    // A big unit of 0 changes nothing but the name.
    LineValues zero = purchaseLine("0");
    zero.setValue(QStringLiteral("Unit"), QStringLiteral("箱"));
    // With 0 pieces per box there is no rate to divide by, so quantity, rate and price keep the
    // values of the base unit.
    ApplyLineUnit(zero, boxUnits("0"), ctx);
    expectLine(zero, {{"Unit", "箱"}, {"UnitRate", "1"}, {"UnitQuantity", "24"}, {"MixUnit", "24个"}, {"Price", "1"}});
    // The unit without a quantity is left out of the choices, while the base unit stays first.
    EXPECT_EQ(ChoosableUnits(boxUnits("0")), (QStringList{QStringLiteral("个"), QStringLiteral("包")}));

    // Outside the purchase and sales windows the price per base unit stays.
    LineContext move;
    move.moduleNo = QStringLiteral("frmCKMove");
    LineValues moved = purchaseLine();
    moved.setValue(QStringLiteral("Unit"), QStringLiteral("包"));
    // 24 pieces are 48 small units and the price is 1 / 2 = 0.5. The goods' own small price of
    // 0.45 is ignored in this window.
    ApplyLineUnit(moved, boxUnits(), move);
    expectLine(moved, {{"UnitRate", "2"}, {"UnitQuantity", "48"}, {"UnitPrice", "0.5"}, {"Price", "1"}});

    // Back to the base unit.
    line.setValue(QStringLiteral("Unit"), QStringLiteral("个"));
    // Continues with the box line from above, which holds 36 pieces by now. The unit price becomes
    // the 0.9583 derived from the box and does not return to the first 1.00.
    ApplyLineUnit(line, boxUnits(), ctx);
    expectLine(line, {{"UnitRate", "1"}, {"UnitQuantity", "36"}, {"MixUnit", "36个"}, {"UnitPrice", "0.9583"}});
}

// CalcLine writes Price, BuyAmount and Amount, which have change handlers of their own here.
// Without holding those handlers back, one edit would start the arithmetic again from the fields
// it has just computed.
TEST(LineArithmetic, DataSetLineRunsWithItsOtherHandlersHeld)
{
    DataSet lines;
    for (const char *f : {"Quantity", "Price", "OrigPrice", "Discount", "TaxRate", "BuyAmount", "TaxAmount", "Amount"})
        lines.addField(QString::fromLatin1(f), DataFieldType::Decimal);
    // The fields are declared first, then the data set is created, and append gives the row that
    // the later writes go to.
    lines.createDataSet();
    lines.append();
    int runs = 0;
    LineContext ctx;
    ctx.moduleNo = QStringLiteral("frmBuyOrder");
    DataSetLine line(lines);
    for (const char *f : {"Quantity", "Price", "Discount", "BuyAmount", "Amount"})
        lines.onFieldChange(QString::fromLatin1(f), [&, f](DataField) {
            ++runs;
            CalcLine(line, QString::fromLatin1(f), ctx);
        });
    // OrigPrice has no handler, so this write is not counted. The two that follow count once each,
    // and the last one gives 10 * 50% = 5 and 3 * 5 = 15.
    line.setNumber(QStringLiteral("OrigPrice"), d("10"));
    line.setNumber(QStringLiteral("Quantity"), d("3"));
    line.setNumber(QStringLiteral("Discount"), d("50"));
    EXPECT_EQ(runs, 2); // the writes of the arithmetic did not run the handlers again
    expectLine(line, {{"Price", "5"}, {"BuyAmount", "15"}, {"Amount", "15"}});
}

// Adds stored goods, a store and a supplier for the rules that depend on more than the line
// itself.
class LineArithmeticDb : public test::PostingDb
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the add helpers and conn() below come from it.
        PostingDb::SetUp();
        addStore(QStringLiteral("S1"));
        addSupplier(QStringLiteral("P1"));
        // G1 has a highest purchase price of 9 and is the goods that takes no discount. G2 has a
        // highest price of 0, which the tests expect to mean no limit.
        addGoods(QStringLiteral("G1"), "2", {{"MaxBPrice", 9}, {"DiscountFlag", 1}});
        addGoods(QStringLiteral("G2"), "2", {{"MaxBPrice", 0}});
        ctx.moduleNo = QStringLiteral("frmBuyOrder");
        ctx.conn = &conn();
        ctx.buyPriceType = 2;
    }
    // LastPrice is added because SetDefaultPrice fills it and purchaseLine has no such column.
    LineValues goodsLine(const char *goods)
    {
        LineValues l = purchaseLine();
        l.setValue(QStringLiteral("GoodsNo"), QString::fromLatin1(goods));
        l.addColumn(QStringLiteral("LastPrice"));
        return l;
    }
    // Holds only a pointer to the fixture's connection. Tests that need another window copy it and
    // change moduleNo.
    LineContext ctx;
};

TEST_F(LineArithmeticDb, PurchaseOrderPriceAboveTheHighestShowsAHintAndStays)
{
    LineValues above = goodsLine("G1");
    above.setValue(QStringLiteral("Price"), 10);
    // A price over the limit gives a hint and no refusal: the outcome is still ok, 10 stays, and
    // the amount is 24 * 10 = 240.
    const LineOutcome out = CalcLine(above, QStringLiteral("Price"), ctx);
    EXPECT_TRUE(out.ok());
    EXPECT_EQ(out.hint, QStringLiteral("价格大于最高进价,最高进价为：9"));
    expectLine(above, {{"Price", "10"}, {"BuyAmount", "240"}});

    LineValues noCeiling = goodsLine("G2");
    noCeiling.setValue(QStringLiteral("Price"), 10);
    EXPECT_EQ(CalcLine(noCeiling, QStringLiteral("Price"), ctx).hint, QString());

    LineContext receipt = ctx;
    receipt.moduleNo = QStringLiteral("frmCKJHOrder");
    // The same line still at 10 gives no hint under this module number, so the check depends on
    // the window as well as on the goods.
    EXPECT_EQ(CalcLine(above, QStringLiteral("Price"), receipt).hint, QString());
}

TEST_F(LineArithmeticDb, NonDiscountGoodsKeepsItsFullPrice)
{
    LineValues line = goodsLine("G1");
    line.setValue(QStringLiteral("OrigPrice"), 5);
    line.setValue(QStringLiteral("Discount"), 80);
    // The typed 80 is replaced by 100 and the price is taken from OrigPrice: 5, and 24 * 5 = 120.
    // Unlike a refusal, this does not go back to earlier values but recomputes the line.
    const LineOutcome out = CalcLine(line, QStringLiteral("Discount"), ctx);
    EXPECT_EQ(out.hint, QStringLiteral("该商品为非折扣商品，不能打折扣！"));
    expectLine(line, {{"Discount", "100"}, {"Price", "5"}, {"BuyAmount", "120"}});
}

TEST_F(LineArithmeticDb, DefaultPriceOfANewLine)
{
    // Policy 2, supplier level 0, no reference price: no purchase yet gives 0,
    // then the last purchase price.
    LineValues first = goodsLine("G2");
    // The 1.00 already on the line must be overwritten by 0, so a missing price is not mistaken
    // for the old one.
    SetDefaultPrice(first, QStringLiteral("P1"), ctx);
    expectLine(first, {{"OrigPrice", "0"}, {"Price", "0"}, {"LastPrice", "0"}, {"BuyAmount", "0"}});

    // The supplier is in the header and the goods and price are in the detail row, so both inserts
    // are needed before the last purchase price can be found.
    exec(QStringLiteral("INSERT INTO CKJHCheck (OrderNo, SupplierNo, StoreNo, OrderDate) VALUES ('R1', 'P1', 'S1', '2026-03-01')"));
    exec(QStringLiteral("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price) VALUES ('R1', 1, 'G2', 1, 3.25)"));
    // A fresh line, so that the prices cannot be left over from the first call. 24 * 3.25 = 78
    // shows that the amounts are recomputed too.
    LineValues second = goodsLine("G2");
    SetDefaultPrice(second, QStringLiteral("P1"), ctx);
    expectLine(second, {{"OrigPrice", "3.25"}, {"Price", "3.25"}, {"LastPrice", "3.25"}, {"UnitPrice", "3.25"},
                        {"Discount", "100"}, {"BuyAmount", "78"}});

    // Any other window gets no price.
    LineContext other = ctx;
    other.moduleNo = QStringLiteral("frmCKLose");
    LineValues none = goodsLine("G2");
    SetDefaultPrice(none, QStringLiteral("P1"), other);
    expectLine(none, {{"Price", "1"}});
}

} // namespace
