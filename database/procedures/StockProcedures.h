#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>

#include <QList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace tolvex {

class Connection;

// The account-set routines that keep stock, cost and order progress. Each runs
// its statements on the caller's connection, inside the caller's transaction
// (joining it; without one, the routine's own statements form one
// transaction). Values always travel as bound parameters. Failures throw the
// database's error (DbError) or tolvex::Error; nothing is swallowed.
//
// Stock lives in CKCurrStore, one row per goods and store. Cost lives in
// JBGoods.CostPrice (one cost per goods, copied into the goods' stock rows
// with their value Amount = Quantity x CostPrice). How a movement changes the
// cost is the account set's costing method (StorageCountType):
//
//   0 weighted average: a movement valued at a price (P_UpdateCostPrice) moves
//     the average; a stock of zero or below is never divided by, the old cost
//     stays then. The reversal of the last valued movement of a goods, while
//     nothing else moved since, gives back the cost it replaced exactly.
//   1 first in, first out / 2 last in, first out: stock is held in cost
//     layers per goods and store (CKCostLayer: quantity and value); every
//     valued receipt opens one at its price; issues take from the oldest (1)
//     or newest (2) layers of their store at the layers' values, and every
//     line journals what it took or put (CKCostUse, under its reference), so
//     goods coming back without a price (sales returns) return to the layers
//     the latest issues took them from, returns to the supplier leave the
//     newest layer of their price first, and the un-audit or red copy of a
//     line undoes exactly what it posted, at the value it was posted at. A
//     stock row's value is the sum of its store's layers and its cost their
//     value over its quantity; the goods' cost is that over all its stores
//     (with no stock in any layer the old cost stays). Each movement's value
//     is reported to the caller, which writes it to its line.
//   3 last purchase price: a valued receipt sets the cost to its price; the
//     reversal of the last one gives back the cost it replaced.
enum class CostingMethod { WeightedAverage = 0, FirstInFirstOut = 1, LastInFirstOut = 2, LastPurchasePrice = 3 };

// The open account set's costing method (its StorageCountType). The back
// office hands in where to read it (its run-time state) once; a fixed value
// set afterwards replaces that source (the till, tests). Unknown values count
// as the weighted average.
void SetStorageCountTypeSource(std::function<int()> source);
void SetStorageCountType(int storageCountType);
CostingMethod CurrentCostingMethod();
CostingMethod CostingMethodOf(int storageCountType);

struct InOutCurrStockResult
{
    // 1 when the movement was refused because it would leave the stock below
    // zero while NegInFlag asked for the test; nothing moved then.
    int ReturnMsg = 0;
    // The goods' stock in the store: after the movement, or as it stands when
    // refused (0 when the store holds no row for the goods).
    Decimal ReturnQty;
    // Under the layered methods: the value the movement took from or put
    // into the layers, signed like the movement (0 otherwise).
    Decimal Value;
};

// Moves the goods' stock in the store by Quantity: InOutFlag 0 into stock, 1 out
// of stock (quantities are signed: a red copy's negative lines take back what
// the original moved). With NegInFlag 1 a movement that lowers the stock is
// refused, before anything moves, when the resulting stock would be below zero
// (whatever InOutFlag says); with NegInFlag 0 every movement posts. The test and
// the movement are one conditional update, so two sessions never both pass it.
// Under the layered methods `ref` names the bill line the movement belongs to
// and `undoes` says that it takes back what that line posted (un-audit, red
// copy).
InOutCurrStockResult P_InOutCurrStock(Connection &conn, const QString &GoodsNo, const QString &StoreNo,
                                      const Decimal &Quantity, int NegInFlag, int InOutFlag, const QString &ref = {},
                                      bool undoes = false);

// Values a movement of BuyQty at BuyPrice (InOutFlag 0 in, 1 out) under the
// costing method; called before the line's P_InOutCurrStock. A negative
// storageCountType means the account set's method (SetStorageCountType).
void P_UpdateCostPrice(Connection &conn, const QString &GoodsNo, const Decimal &BuyQty, const Decimal &BuyPrice,
                       int InOutFlag, int storageCountType = -1);

// One line of a stock posting: a movement of the goods in the store, valued at
// `price` (P_UpdateCostPrice first) when it has one.
struct StockMovement
{
    QString goodsNo;
    QString storeNo;
    Decimal quantity;
    int inOutFlag = 0;
    std::optional<Decimal> price;
    // Under the layered methods: the value a movement into stock brings
    // (instead of quantity x price; a transfer's receiving side, a product),
    // the bill line it belongs to ("table:number:line") and whether it takes
    // back what that line posted (un-audit, red copy).
    std::optional<Decimal> value;
    QString ref;
    bool undoes = false;
};

struct StockPostingResult
{
    // Index of the movement refused for negative stock (nothing of it moved,
    // the caller must roll back), -1 when every movement posted.
    int refused = -1;
    Decimal stock; // the refused goods' stock in its store
    // Under the layered methods, per movement posted: its value, signed like
    // its quantity (what its line's CKAmount is); empty otherwise.
    QList<Decimal> values;
};

// Posts the movements in order with the same effect as P_UpdateCostPrice (for
// the valued ones) followed by P_InOutCurrStock for each, but reads the goods'
// costing state once per goods and writes it once at the end. Stops at the
// first refusal.
StockPostingResult PostStockMovements(Connection &conn, const QList<StockMovement> &moves, int NegInFlag,
                                      int storageCountType = -1);

// Locks the goods' rows (JBGoods) against every other posting until the end
// of the caller's transaction, in the order of their numbers, so that the
// cost and stock of a goods are only read and moved by one transaction at a
// time and two transactions never wait for each other. Every posting routine
// here takes the locks of its goods first; a transaction that touches goods
// of several postings (or reads their cost first) locks all of them at once
// before its first posting. Nothing to lock on the embedded server, whose
// write transaction already excludes every other writer.
void LockGoodsCosts(Connection &conn, const QStringList &goods);

// Sets the cost of a goods outside any movement (a cost adjustment): every
// stock row of the goods, in every store, gets CostPrice = price and Amount =
// its Quantity x price; the goods master gets CostPrice = price; and every
// cost layer that still holds stock is re-priced at it, so that the issues
// that follow take the new cost instead of the layers' old prices. Stock
// does not move; the goods is locked first (LockGoodsCosts).
void SetGoodsCost(Connection &conn, const QString &GoodsNo, const Decimal &price);

// amount x part / whole rounded once, half away from zero (the whole amount
// when part is the whole, 0 when the whole is 0): the share of a value that
// goes with part of its quantity.
Decimal ShareOfValue(const Decimal &amount, const Decimal &part, const Decimal &whole);

// Re-prices the open cost layers of the goods that meet `goodsCondition` (an
// SQL condition with %1 for the goods column, its values in `params`) at the
// goods' CostPrice, and gives each stock row that has layers their value.
void RepriceOpenLayers(Connection &conn, const QString &goodsCondition, const QVariantMap &params = {});

// Writes a money column of several goods (a goods listed twice takes its last
// value), a few statements per hundred goods; `sameColumn`, when given, is set
// to `sameValue` on each of them as well. Column names come from the caller's
// code, never from input.
void SetGoodsMoney(Connection &conn, const QString &column, const QList<std::pair<QString, Decimal>> &values,
                   const QString &sameColumn = {}, const QVariant &sameValue = {});

// Order fulfilment: the order line's progress (InStoreQty of purchase and
// purchase-return lines, OutStoreQty of sales and sales-return lines) changes
// by Quantity (AddFlag 0 adds, 1 takes back); the order's FinishFlag becomes 1
// once every line is fulfilled, else 0. JXFlag: 0 purchase order, 1 purchase
// return order, 2 sales order, 3 sales return order. An empty OrderNo changes
// nothing.
void P_UpdateJXOrderFinishi(Connection &conn, const QString &OrderNo, int SerialNo, const Decimal &Quantity,
                            int AddFlag, int JXFlag);

// Manufacturing-order line: its taken quantity (TakeQuantity) changes by
// Quantity, AddFlag 0 adding and 1 taking back, while the order is audited
// and not finished (InAllFlag); with `evenFinished` (the un-audit or red copy
// of an issue or return already posted) a finished order too. A change that lowers it never takes it below
// what the finished goods consumed (UsedQty): a return never takes back more
// than was issued. Returns false, changing nothing, when the line is not
// there, its order is not open or the change would go below; one conditional
// statement. An empty OrderNo changes nothing (true).
bool P_UpdateManuFinishi(Connection &conn, const QString &OrderNo, int SerialNo, const Decimal &Quantity,
                         int AddFlag, bool evenFinished = false);

} // namespace tolvex
