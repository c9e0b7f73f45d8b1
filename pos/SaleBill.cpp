/*
 * Builds and changes the bill held in memory while a sale is being entered. SetdtsMainValue starts
 * it with a new number, the line setters then change single lines through changeLine, which
 * recomputes the amounts by way of recalcLine, and CalcSaleTotals sums the lines. The totals go
 * both into the bill's header and into the one SaleState shared through saleState(), so
 * CalcSaleTotals has to run after line changes and before anything reads them. headerRows and
 * lineRows turn the bill into rows for storing, and saleLineFromRow is the way back for a line.
 */
#include "pos/SaleBill.h"

#include "pos/CashierRules.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

// The context is fixed to "SaleBill", so the texts are looked up under that name in the
// translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("SaleBill", text);
}

// One object for the whole process. A new bill assigns over it rather than replacing it, so
// references from saleState() stay valid but then show the new bill's values.
SaleState g_saleState;

// Stores an empty text as null, so that "none given" and an empty string do not become two
// different values in the column.
QVariant textOrNull(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

SaleState &saleState()
{
    return g_saleState;
}

RowSet SaleBill::headerRows() const
{
    RowSet r;
    // The values appended below are matched to these names by position alone. A column added here
    // needs its value at the same place in that list, or every later value lands in the wrong
    // column.
    r.columns = {QStringLiteral("OrderNo"),       QStringLiteral("OrderDate"),      QStringLiteral("StoreNo"),
                 QStringLiteral("ShopNo"),        QStringLiteral("CashierNo"),      QStringLiteral("EmployeeNo"),
                 QStringLiteral("OnOverOrderNo"), QStringLiteral("Discount"),       QStringLiteral("Amount"),
                 QStringLiteral("RealAmount"),    QStringLiteral("AdjustAmount"),   QStringLiteral("CashAmount"),
                 QStringLiteral("CardAmount"),    QStringLiteral("BankCardAmount"), QStringLiteral("Card1Amount"),
                 QStringLiteral("BankCardNo"),    QStringLiteral("CardNo1"),        QStringLiteral("BackAmount"),
                 QStringLiteral("CardCode"),      QStringLiteral("TotalFlag")};
    const SaleHeader &h = header;
    r.rows.append(QVariantList{h.OrderNo, h.OrderDate, h.StoreNo, h.ShopNo, h.CashierNo, textOrNull(h.EmployeeNo),
                               h.OnOverOrderNo, h.Discount.toVariant(), h.Amount.toVariant(),
                               h.RealAmount.toVariant(), h.AdjustAmount.toVariant(), h.CashAmount.toVariant(),
                               h.CardAmount.toVariant(), h.BankCardAmount.toVariant(), h.Card1Amount.toVariant(),
                               h.BankCardNo, h.CardNo1, h.BackAmount.toVariant(), h.CardCode, h.TotalFlag});
    return r;
}

RowSet SaleBill::lineRows() const
{
    RowSet r;
    r.columns = {QStringLiteral("OrderNo"),   QStringLiteral("SerialNo"),   QStringLiteral("GoodsNo"),
                 QStringLiteral("GoodsCode"), QStringLiteral("BarCode"),    QStringLiteral("GoodsNAme"),
                 QStringLiteral("ProduceArea"), QStringLiteral("Model"),    QStringLiteral("BaseUnit"),
                 QStringLiteral("MinSPrice"), QStringLiteral("Quantity"),   QStringLiteral("Price"),
                 QStringLiteral("Discount"),  QStringLiteral("Amount"),     QStringLiteral("OrigPrice"),
                 QStringLiteral("CKPrice"),   QStringLiteral("CKAmount"),   QStringLiteral("PriceFlag"),
                 QStringLiteral("Memo"),      QStringLiteral("UnitQuantity")};
    // The order number comes from the bill's header, so it must be set before the rows are built.
    // UnitQuantity is null for a line without one. UnitPrice and the unit ratio are not among the
    // columns and do not survive storing.
    for (const SaleLine &l : lines)
        r.rows.append(QVariantList{header.OrderNo, l.SerialNo, l.GoodsNo, l.GoodsCode, l.BarCode, l.GoodsNAme,
                                   l.ProduceArea, l.Model, l.BaseUnit, l.MinSPrice.toVariant(),
                                   l.Quantity.toVariant(), l.Price.toVariant(), l.Discount.toVariant(),
                                   l.Amount.toVariant(), l.OrigPrice.toVariant(), l.CKPrice.toVariant(),
                                   l.CKAmount.toVariant(), l.PriceFlag, textOrNull(l.Memo),
                                   l.UnitQuantity ? l.UnitQuantity->toVariant() : QVariant()});
    return r;
}

// UnitPrice stays unset here because the rows do not carry it, so recalcLine prices such a line as
// Price times Quantity.
SaleLine saleLineFromRow(const RowSet &r, int i)
{
    auto text = [&](const char *c) { return r.value(i, QLatin1String(c)).toString(); };
    auto dec = [&](const char *c) { return Decimal::fromVariant(r.value(i, QLatin1String(c))); };
    SaleLine l;
    l.SerialNo = r.value(i, QStringLiteral("SerialNo")).toInt();
    l.GoodsNo = text("GoodsNo");
    l.GoodsCode = text("GoodsCode");
    l.BarCode = text("BarCode");
    l.GoodsNAme = text("GoodsNAme");
    l.ProduceArea = text("ProduceArea");
    l.Model = text("Model");
    l.BaseUnit = text("BaseUnit");
    l.MinSPrice = dec("MinSPrice");
    l.Quantity = dec("Quantity");
    l.Price = dec("Price");
    l.Discount = dec("Discount");
    l.Amount = dec("Amount");
    l.OrigPrice = dec("OrigPrice");
    l.CKPrice = dec("CKPrice");
    l.CKAmount = dec("CKAmount");
    l.PriceFlag = r.value(i, QStringLiteral("PriceFlag")).toInt();
    l.Memo = text("Memo");
    // Null is kept apart from zero: only a stored value makes the optional hold something.
    if (!r.value(i, QStringLiteral("UnitQuantity")).isNull())
        l.UnitQuantity = dec("UnitQuantity");
    return l;
}

QString moneyText(const Decimal &value)
{
    // Two decimals are kept even when they are zeros: 12.5 becomes "12.50".
    return value.round(2).toString(2);
}

namespace {

// Units of a line scanned in a small or big unit for `quantity` base units.
Decimal unitsOfLine(const SaleLine &line, const Decimal &quantity)
{
    // A unit of 12 base units (12 / 1) turns a quantity of 24 into 2 units; with a ratio of 1 / 4,
    // a quantity of 3 gives 3 x 4 / 1 = 12. The caller must rule out a zero unitBaseNum, which is
    // the divisor in both branches.
    if (line.unitBaseDen == Decimal(1))
        return Decimal::div(quantity, line.unitBaseNum, Decimal::Places);
    return Decimal::div(Decimal::mul(quantity, line.unitBaseDen, Decimal::Places), line.unitBaseNum, Decimal::Places);
}

} // namespace

void recalcLine(SaleLine &line)
{
    // The unit's own price is used while it is known, which avoids the error of a rounded base
    // price: one box of 3 at 10 stays 10, where 3.33 x 3 would give 9.99.
    const bool inUnit = line.UnitPrice && line.UnitQuantity && !line.unitBaseNum.isZero();
    const Decimal gross = inUnit ? Decimal::mul(*line.UnitPrice, *line.UnitQuantity, Decimal::Places)
                                 : Decimal::mul(line.Price, line.Quantity, Decimal::Places);
    const Decimal amount = Decimal::div(Decimal::mul(gross, line.Discount, Decimal::Places), Decimal(100), Decimal::Places);
    // Only the final amount is rounded to the till's decimals, and the setting is clamped to what
    // Decimal can hold. With one decimal, 2.05 x 5 = 10.25 at discount 100 becomes 10.3.
    line.Amount = amount.round(qBound(0, till().intAmountPoint, Decimal::Places));
    line.CKAmount = Decimal::mul(line.CKPrice, line.Quantity, Decimal::Places);
    // The stored columns hold 14 whole digits.
    static const Decimal limit = Decimal(100000000000000LL);
    // The absolute value is tested so that returns with negative figures are held to the same
    // limit. The amounts are already written when this throws, which is why changeLine works on a
    // copy.
    for (const Decimal *v : {&line.Quantity, &line.Price, &line.Amount, &line.CKAmount})
        if (v->abs() >= limit)
            throw DecimalError(tr("数值超出范围！"));
}

namespace {

// Changes a line through `change` and recomputes it; a value refused on the
// way (out of range) leaves the line as it was.
template <typename Change>
void changeLine(SaleLine &line, Change change)
{
    SaleLine next = line;
    change(next);
    recalcLine(next);
    line = std::move(next);
}

} // namespace

void setLineQuantity(SaleLine &line, const Decimal &quantity)
{
    changeLine(line, [&](SaleLine &l) {
        l.Quantity = quantity;
        // Zero is treated like a return. The refused quantity does not stop the change: the line
        // goes on with 1 and its amounts are computed from that.
        if (quantity.sign() <= 0 && !HasCashierRight(till().strCashierNo, RightReturn)) {
            QTShowHintMsg(tr("对不起，您没有退货的权限！"));
            l.Quantity = Decimal(1);
        }
        // Must follow the check above and come before recalcLine, which multiplies the unit price
        // by this figure; otherwise the amount would still belong to the old quantity.
        if (l.UnitPrice && !l.unitBaseNum.isZero())
            l.UnitQuantity = unitsOfLine(l, l.Quantity);
    });
}

void setLineDiscount(SaleLine &line, const Decimal &discount)
{
    changeLine(line, [&](SaleLine &l) { l.Discount = discount; });
}

void setLinePrice(SaleLine &line, const Decimal &price)
{
    changeLine(line, [&](SaleLine &l) {
        l.Price = price;
        // A price typed per base unit replaces the unit's price.
        l.UnitPrice.reset();
    });
}

Decimal SumGoodsField(const QString &goodsNo, const QString &field, const QList<SaleLine> &lines)
{
    Decimal sum;
    // Any field name other than "Amount", in whatever case, sums the quantity. Goods without a
    // line give zero.
    const bool amount = field.compare(QLatin1String("Amount"), Qt::CaseInsensitive) == 0;
    for (const SaleLine &l : lines)
        if (l.GoodsNo == goodsNo)
            sum = sum + (amount ? l.Amount : l.Quantity);
    return sum;
}

SaleTotals CalcSaleTotals(SaleBill &bill)
{
    SaleTotals t;
    Decimal noDiscount;
    const TillState &s = till();
    for (const SaleLine &l : bill.lines) {
        t.quantity = t.quantity + l.Quantity;
        t.amount = t.amount + l.Amount;
        // Promotion and member-price lines count as excluded only while their till switch is off.
        // With a promotion line of 30, an ordinary line of 70 and blnSPDiscount off, the total is
        // 100 and the excluded part 30.
        if ((l.PriceFlag == 1 && !s.blnSPDiscount) || (l.PriceFlag == 2 && !s.blnVIPDiscount))
            noDiscount = noDiscount + l.Amount;
    }
    SaleState &st = saleState();
    st.fltSaleQty = t.quantity;
    st.fltSaleAmount = t.amount;
    st.fltNoDiscountAmount = noDiscount;
    // RealAmount is set back to the plain total, so an adjusted value has to be put in after this
    // call.
    bill.header.Amount = t.amount;
    bill.header.RealAmount = t.amount;
    return t;
}

void SetAllLinesDiscount(SaleBill &bill, const Decimal &discount)
{
    // Lines without a goods number are left alone. The totals are not updated here; CalcSaleTotals
    // must follow.
    for (SaleLine &l : bill.lines)
        if (!l.GoodsNo.isEmpty())
            setLineDiscount(l, discount);
}

bool SetdtsMainValue(SaleBill &bill)
{
    // The number is fetched before anything is changed, so a failure leaves the current bill and
    // its state intact.
    const QString no = QTGetBillNo(QStringLiteral("SaleOrder"));
    if (no.isEmpty()) {
        QTShowHintMsg(tr("取单号失败！"));
        return false;
    }
    const TillState &s = till();
    // A fresh header is filled and then assigned whole, so no card, voucher or payment amount of
    // the previous bill is carried over.
    SaleHeader h;
    h.OrderNo = no;
    h.OrderDate = QTGetServerTime();
    h.StoreNo = s.strStoreNo;
    h.ShopNo = s.strShopNo;
    h.CashierNo = s.strCashierNo;
    h.OnOverOrderNo = s.strOnOverOrderNo;
    bill.header = h;
    bill.lines.clear();
    bill.current = -1;
    bill.intSerialNo = 1;
    saleState() = SaleState();
    return true;
}

std::optional<Decimal> checkEntryDiscount(const QString &text)
{
    const std::optional<Decimal> d = Decimal::parse(text.trimmed());
    if (!d) {
        prompts().message(tr("您输入的折扣非数字类型！"), tr("提示"), TillPrompts::Icon::Information);
        return std::nullopt;
    }
    // Both ends are allowed: 1, 88.5 and 100 pass, while 0.5 and 100.5 are refused.
    if (*d > Decimal(100) || *d < Decimal(1)) {
        prompts().message(tr("折扣必须在1-100之间 ！"), tr("提示"), TillPrompts::Icon::Information);
        return std::nullopt;
    }
    return d;
}

} // namespace tolvex::pos
