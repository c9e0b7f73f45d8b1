#pragma once

#include <QString>

#include <functional>

namespace tolvex {
class BillLine;
class Decimal;
class Connection;
class DataSet;
}

namespace tolvex::stock {

// The cost-price adjustment ("成本调价单", CKAdjustPc), without widgets. A
// line holds the goods' stock over all stores (Quantity), its cost before
// (CkOPrice) and after (CkNPrice) the adjustment, the change per unit (Price)
// and its value (Amount = Quantity x Price).

// A goods put on a line: CkOPrice = CkNPrice = its cost price (0 when none),
// Quantity = its stock summed over every store.
void FillAdjustLine(Connection &conn, DataSet &detail);

// After a change of Price (the new cost follows) or CkNPrice (the change
// follows); Amount follows both. Other fields change nothing.
void CalcAdjustLine(BillLine &line, const QString &changedField);

// Every stock row of each line's goods, in every store, gets CostPrice = the
// line's new (or, with `newPrice` false, earlier) price and Amount = its
// Quantity x that price; then the goods master's CostPrice and the goods'
// open cost layers (SetGoodsCost), so that the issues that follow under first
// in first out or last in first out take the adjusted cost. Lines run in
// order, so the last line of a goods wins.
void UpdateStoreCostPrice(Connection &conn, const DataSet &lines, bool newPrice);

// The costs in force when the adjustment `orderNo` is audited become its
// lines' earlier prices (CkOPrice, with Price and Amount following), so that
// its un-audit gives back exactly what the audit replaced.
void RecordCostsInForce(Connection &conn, const QString &orderNo);

// ---- cost recalculation ------------------------------------------------------

// Recomputes the cost of every goods bought through audited purchase
// receipts (net amount / net quantity of its audited receipt and return
// lines, 0 when the net quantity is 0), restates the stock values, the goods
// master and the cost of every till sale and stock-out line and bill. Goods
// without such lines keep their cost. One transaction: any failure leaves
// everything as it was (the error is thrown). `progress` hears the step
// after each of the eight statements (10 six times, then 20 twice).
void RecalculateCosts(Connection &conn, const std::function<void(int step)> &progress = {});

} // namespace tolvex::stock
