#pragma once

#include "platform/core/Decimal.h"
#include "pos/QTProAndFunc.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tolvex::pos {

// One line of the bill on the sale screen: the columns of QTSaleOrderDetail
// plus the goods fields shown beside them.
struct SaleLine
{
    int SerialNo = 0;
    QString GoodsNo;
    QString GoodsCode;
    QString BarCode;
    QString GoodsNAme; // display name, with the price tag
    QString ProduceArea;
    QString Model;
    QString BaseUnit;
    Decimal MinSPrice;
    Decimal Quantity;
    Decimal Price;
    Decimal Discount = Decimal(100);
    Decimal Amount;
    Decimal OrigPrice;
    Decimal CKPrice;
    Decimal CKAmount;
    int PriceFlag = 0; // 0 ordinary, 1 promotion, 2 member price
    QString Memo;
    std::optional<Decimal> UnitQuantity;
    // A line scanned in a small or big unit at that unit's price: the price
    // per that unit and the base units one of it holds (unitBaseNum /
    // unitBaseDen); the amount is the units times this price.
    std::optional<Decimal> UnitPrice;
    Decimal unitBaseNum = Decimal(1);
    Decimal unitBaseDen = Decimal(1);
};

// The bill's header: the columns of QTSaleOrder the till sets.
struct SaleHeader
{
    QString OrderNo;
    QDateTime OrderDate;
    QString StoreNo;
    QString ShopNo;
    QString CashierNo;
    QString EmployeeNo; // empty: null
    QString OnOverOrderNo;
    Decimal Discount = Decimal(100);
    Decimal Amount;
    Decimal RealAmount;
    Decimal AdjustAmount;
    Decimal CashAmount;
    Decimal CardAmount;
    Decimal BankCardAmount;
    Decimal Card1Amount;
    QString BankCardNo;
    QString CardNo1;
    Decimal BackAmount;
    QString CardCode;
    int TotalFlag = 0;
};

// The till's state of the bill on the sale screen, cleared by every new bill:
// the card, the discount in force, the totals and the payment's figures.
struct SaleState
{
    QString strCardCode;
    int intCardType = 0; // 0 none, 1 member card, 2 stored-value card
    QString strCardMode;
    Decimal fltCardDiscount = Decimal(100);
    QString strCardHolder;
    Decimal fltCardPoints;
    Decimal fltCardBalance;
    int intDiscountKind = 0; // 0 none, 1 rate discount, 2 member prices
    QString strEmployeeCode;
    QString strEmployeeName;
    Decimal fltSaleQty;
    Decimal fltSaleAmount;
    Decimal fltNoDiscountAmount;
    Decimal fltReceived;
    Decimal fltChange;
    int intSaleMode = 0; // 0 sale, 1 new lay-by, 2 payment on a lay-by
};

// The state of the bill on screen (one per till).
SaleState &saleState();

// The bill in memory: header, lines, the current line and the serial number
// the next new line gets.
struct SaleBill
{
    SaleHeader header;
    QList<SaleLine> lines;
    int current = -1;
    int intSerialNo = 1;

    SaleLine *currentLine() { return current >= 0 && current < lines.size() ? &lines[current] : nullptr; }
    // The rows as they are stored (the lines without their display-only goods fields).
    RowSet headerRows() const;
    RowSet lineRows() const;
};

// A stored line (QTSaleOrderDetail and the tables shaped like it) as read.
SaleLine saleLineFromRow(const RowSet &rows, int row);

// The payment amount's text of the payment windows: "%-7.2f".
QString moneyText(const Decimal &value);

// Amount = Price x Quantity x Discount / 100, rounded half away from zero to
// the till's amount decimals; CKAmount = CKPrice x Quantity.
void recalcLine(SaleLine &line);

// Quantity of a line changed through the keys: a quantity not above 0 needs
// the return right; without it the hint is shown and the quantity becomes 1.
// The amounts follow.
void setLineQuantity(SaleLine &line, const Decimal &quantity);
void setLineDiscount(SaleLine &line, const Decimal &discount);
void setLinePrice(SaleLine &line, const Decimal &price);

// The sum of a field ("Quantity" or "Amount") over the lines of one goods.
Decimal SumGoodsField(const QString &goodsNo, const QString &field, const QList<SaleLine> &lines);

// Totals of the bill: total quantity and amount into the state, the header's
// Amount and RealAmount, and the part that earns no card points.
struct SaleTotals
{
    Decimal quantity;
    Decimal amount;
};
SaleTotals CalcSaleTotals(SaleBill &bill);
// Every line that has goods takes the discount.
void SetAllLinesDiscount(SaleBill &bill, const Decimal &discount);

// Starts a new bill: a new number (false and "取单号失败！" when none comes
// back, the bill then unchanged), the header's defaults from the till, and
// the bill state cleared.
bool SetdtsMainValue(SaleBill &bill);

// The discount typed into the entry field: the value, or nothing after the
// hint ("您输入的折扣非数字类型！", "折扣必须在1-100之间 ！").
std::optional<Decimal> checkEntryDiscount(const QString &text);

} // namespace tolvex::pos
