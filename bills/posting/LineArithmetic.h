#pragma once

#include "platform/core/Decimal.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace tolvex {

class Connection;
class DataSet;

// The arithmetic of a goods line of a bill: units, quantity, price, discount,
// tax and amounts. No widgets: the routines work on a BillLine (the current row
// of a bill's line data set, or a line held as values) and return what the
// window has to tell the user. Every number is an exact decimal; products and
// quotients are rounded half away from zero to four places, each value once,
// and every division is guarded.
//
// Line columns: Quantity (base unit), Unit, UnitRate (chosen units per base
// unit), UnitQuantity, MixUnit (UnitQuantity and the unit name), OrigPrice,
// Discount (percent of OrigPrice), Price (per base unit), UnitPrice (per chosen
// unit), TaxRate (percent), BuyAmount or SaleAmount (before tax), TaxAmount,
// Amount (with tax), LastPrice, CKPrice, CKAmount, RealQuantity (stock count),
// NowCollated and Adjust (payment lines); the goods' unit columns BaseUnit,
// SmallUnit, SmallUnitQty (small units per base unit), BigUnit, BigUnitQty
// (base units per big unit). A routine uses the columns the line has.
//
// Units convert through the goods' own unit figures when the line names one of
// its units (so a big unit of 12 converts by exactly 12, not by a rounded
// 1/12); otherwise through UnitRate. A unit whose rate is 0 is never offered
// and never divided by.

// One line as the arithmetic sees it.
class BillLine
{
public:
    virtual ~BillLine() = default;
    virtual bool has(const QString &field) const = 0;
    virtual QVariant value(const QString &field) const = 0;
    // Writes a value. For a data-set line the field's change handler runs
    // unless suspended.
    virtual void setValue(const QString &field, const QVariant &value) = 0;
    // Keeps the change handlers of the fields from running while the returned
    // object lives (nothing for lines held as values).
    virtual std::shared_ptr<void> suspendHandlers(const QStringList &fields);

    Decimal number(const QString &field) const { return Decimal::fromVariant(value(field)); }
    QString text(const QString &field) const { return value(field).toString(); }
    void setNumber(const QString &field, const Decimal &v) { setValue(field, v.toVariant()); }
};

// The current row of a line data set.
class DataSetLine : public BillLine
{
public:
    explicit DataSetLine(DataSet &lines) : m_lines(lines) {}
    bool has(const QString &field) const override;
    QVariant value(const QString &field) const override;
    void setValue(const QString &field, const QVariant &value) override;
    std::shared_ptr<void> suspendHandlers(const QStringList &fields) override;

private:
    DataSet &m_lines;
};

// A line held as values; it has exactly the columns it was made with (names
// compare without regard to case).
class LineValues : public BillLine
{
public:
    LineValues() = default;
    explicit LineValues(const QStringList &columns);
    LineValues(std::initializer_list<std::pair<QString, QVariant>> values);
    void addColumn(const QString &field, const QVariant &value = {});
    bool has(const QString &field) const override;
    QVariant value(const QString &field) const override;
    void setValue(const QString &field, const QVariant &value) override;

private:
    QHash<QString, std::pair<QString, QVariant>> m_values; // folded name -> (name, value)
};

// The window the line belongs to and what the arithmetic reads besides it.
struct LineContext
{
    // Component name of the bill window ("frmBuyOrder", "frmCKCheck", ...).
    QString moduleNo;
    // Reads the goods' discount flag, highest purchase price, units and
    // prices; without one those checks are skipped and units come from the line.
    Connection *conn = nullptr;
    // Price policies and cost factors of the account set (SetDefaultPrice).
    int buyPriceType = 0;
    int salePriceType = 0;
    Decimal buyCostFactor = 1;
    Decimal saleCostFactor = 1;

    // The open account set's options and connection.
    static LineContext fromSession(const QString &moduleNo);

    bool isPurchaseWindow() const;
    bool isSalesWindow() const;
    bool isCountWindow() const; // the method-1 stock count "frmCKCheck"
};

// What a change of a line gives: a refusal (error box; the field was put back
// to its previous value when one was given, and nothing else changed) and/or a
// hint (information box). Both texts are the window's to show.
struct LineOutcome
{
    bool refused = false;
    QString error;
    QString hint;

    bool ok() const { return !refused; }
};

// The unit a line is kept in, exactly: chosen units = base units x num / den
// (a big unit of 12: 1/12; a small unit of 10 per base unit: 10/1).
struct UnitConversion
{
    Decimal num = 1;
    Decimal den = 1;
    bool isBase() const { return num == 1 && den == 1; }
    // Quantity in the chosen unit, rounded once.
    Decimal toUnit(const Decimal &baseQty) const;
    // The amount of `baseQty` base units at a price per chosen unit, rounded once.
    Decimal amount(const Decimal &baseQty, const Decimal &unitPrice) const;
    // UnitRate as the line stores it.
    QVariant rate() const;
};
// The conversion of a line: through the goods' units it names (its BaseUnit,
// SmallUnit, BigUnit, SmallUnitQty and BigUnitQty columns), else its UnitRate
// (the inverse of a whole number taken as that number); none for a rate of 0.
std::optional<UnitConversion> LineUnitConversion(const BillLine &line);

// The goods' units and unit reference prices (JBGoods).
struct GoodsUnits
{
    QString baseUnit;
    QString smallUnit;
    QString bigUnit;
    Decimal smallUnitQty; // small units per base unit
    Decimal bigUnitQty;   // base units per big unit
    Decimal smallBuyPrice;  // SUBRefPRice
    Decimal smallSalePrice; // SUSRefPrice
    Decimal bigBuyPrice;    // BUBRefPRice
    Decimal bigSalePrice;   // BUSRefPrice
};

std::optional<GoodsUnits> LoadGoodsUnits(Connection &conn, const QString &goodsNo);
// The units a line of the goods may take, in the order base, small, big:
// non-empty names whose rate is not 0.
QStringList ChoosableUnits(const GoodsUnits &units);

// The line arithmetic after a change of `changedField` (Quantity, OrigPrice,
// UnitQuantity, UnitPrice, Price, Discount, BuyAmount, SaleAmount, Amount).
// The other line handlers are suspended while it writes. A quantity of 0 (but
// in the stock count), an amount typed while the quantity is 0, or an amount
// with a tax rate of -100 or less is refused; with `previous` the field gets
// that value back.
LineOutcome CalcLine(BillLine &line, const QString &changedField, const LineContext &ctx,
                     const QVariant &previous = {});
// Tax arithmetic after a change of TaxRate or TaxAmount.
LineOutcome CalcLineTax(BillLine &line, const QString &changedField, const LineContext &ctx,
                        const QVariant &previous = {});
// Amount = NowCollated + Adjust of a payment line.
void CalcCollate(BillLine &line, const QString &changedField);
// Unit figures after a quantity change: UnitRate, UnitQuantity and MixUnit by
// the line's Unit (nothing when the unit is none of the goods').
void CalcMixUnit(BillLine &line, const QString &unitField, const LineContext &ctx);
void CalcMixUnit(BillLine &line, const QString &unitField, const GoodsUnits &units);

// After the line's Unit was chosen: UnitRate, UnitQuantity, MixUnit and the unit
// price (the unit's reference price in the purchase and sales windows, else the
// price per base unit converted), then Price from the unit price with Quantity
// kept. A unit that is none of the goods' (or whose rate is 0) changes nothing.
LineOutcome ApplyLineUnit(BillLine &line, const GoodsUnits &units, const LineContext &ctx);

// The proposed prices of a new line of the goods with the partner (the
// supplier of a purchase window, the client of a sales window).
struct PriceProposal
{
    std::optional<Decimal> origPrice;
    std::optional<Decimal> price;
    std::optional<Decimal> lastPrice;
};
PriceProposal ProposeLinePrice(const LineContext &ctx, const QString &partnerNo, const QString &goodsNo);
// Prices a freshly filled line by the window and the account set's policy
// (OrigPrice, Price, LastPrice, UnitPrice) and computes it.
LineOutcome SetDefaultPrice(BillLine &line, const QString &partnerNo, const LineContext &ctx);
// The same with the partner read from the master (SupplierNo or ClientNo).
LineOutcome SetDefaultPrice(BillLine &line, const DataSet &master, const LineContext &ctx);

// The hint of a purchase-order price above the goods' MaxBPrice.
QString MaxBuyPriceHint(const Decimal &maxPrice);

} // namespace tolvex
