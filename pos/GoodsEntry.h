#pragma once

#include "pos/SaleBill.h"

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tolvex::pos {

// A goods row as both searches return it, with the goods' pricing columns.
struct GoodsRow
{
    QString ReturnType; // local search: which step matched
    QString GoodsNo;
    QString BarCode;
    QString GoodsCode;
    QString GoodsName;
    QString ProduceArea;
    QString Model;
    QString BaseUnit;
    Decimal MinSPrice;
    Decimal SRefPrice;
    Decimal CostPrice;
    Decimal MemberPrice;
    // Base units per scanned unit; a small unit is 1 / unitDivisor (kept
    // apart so that its price per base unit stays exact).
    Decimal UnitRate = Decimal(1);
    Decimal unitDivisor;
    // Pricing row
    bool pricingRead = false;
    Decimal SUSRefPrice, SUMemberPrice, BUSRefPrice, BMemberPrice;
    int SalesType = 0;
    QDateTime SBeginDate, SEndDate;
    Decimal SalesQty, FinishSaleQty, SalesPrice;
};

// The goods picker of the sale screen: the index of the chosen row, or -1.
using GoodsPicker = std::function<int(const QList<GoodsRow> &rows)>;
void setGoodsPicker(GoodsPicker picker);
// "Now" of the pricing rules (default: QTGetServerTime); tests set a clock.
void setSaleClock(std::function<QDateTime()> clock);

// The local store's search cascade: main bar code, extra bar code, code,
// name, then contained in any of the three; goods not stopped; the first step
// that finds rows ends it. The rows carry their pricing columns.
QList<GoodsRow> SelectLocalGoods(Connection &local, const QString &text);
// Goods whose code is exactly `code` (not stopped), on either store.
QList<GoodsRow> SelectGoodsByCode(Connection &conn, const QString &code);
// The server's search (P_QTSelectGoods), the pricing columns not yet read.
QList<GoodsRow> SelectServerGoods(Connection &server, const QString &text);

// A scale label: 13 characters starting with the scale prefix. Its goods code
// and amount, or the refusal hint when its amount is not digits, its check
// digit is wrong or its amount is 0.
struct ScaleCode
{
    QString goodsCode;
    Decimal amount;
    QString refusal;
};
std::optional<ScaleCode> parseScaleCode(const QString &text, int prefix, int codeLength);

// Enters the typed goods into the bill of the current mode: adds or merges a
// line, or shows the picker or a hint. Returns true when a line was added or
// merged.
bool FindGoods(SaleBill &bill, const QString &text, const Decimal &discount, const Decimal &price,
               const Decimal &quantity);
bool FindGoodsOnline(SaleBill &bill, const QString &text, const Decimal &discount, const Decimal &price,
                     const Decimal &quantity);
bool FindGoodsOffline(SaleBill &bill, const QString &text, const Decimal &discount, const Decimal &price,
                      const Decimal &quantity);

// Price per base unit of a new line by the promotion, member-price and
// reference-price rules; priceFlag tells which applied. A goods scanned in
// its small or big unit priced by that unit's own price gives that price in
// `unitPrice` too.
Decimal GetGoodsSalePrice(Connection &conn, GoodsRow &goods, const SaleBill &bill, const Decimal &quantity,
                          int &priceFlag, std::optional<Decimal> *unitPrice = nullptr);
void AddGoodsLine(Connection &conn, SaleBill &bill, GoodsRow &goods, const Decimal &discount, const Decimal &price,
                  const Decimal &quantity);

} // namespace tolvex::pos
