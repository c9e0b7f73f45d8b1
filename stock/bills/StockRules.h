#pragma once

#include "bills/engine/BillRules.h"
#include "platform/core/Decimal.h"

#include <memory>

namespace tolvex {
class BillLine;
}

namespace tolvex::stock {

enum class StockBillKind {
    InitStore,  // opening stock: in to StoreNo, valued at each line's CKPrice
    Move,       // transfer: in to InStoreNo, then out of OutStoreNo
    OtherInOut, // receipt (InOutFlag 0) or issue (InOutFlag 1) of StoreNo
    Lose,       // loss: out of StoreNo, the store's LoseQty raised
    Combine,    // assembly: the header's product into StoreNo at the lines' cost, the components out
    Depart,     // disassembly: the header's product out of StoreNo, the components in
    Check,      // count by bill: each line's difference into StoreNo
    WholeCheck, // whole-store count: the same, counted by its input bills
    InputCheck, // input bill of a whole-store count: no posting
    AdjustPrice, // cost adjustment: new cost prices in every store and the goods master
};

// Values of CKOtherInOut.InOutFlag.
constexpr int OtherReceipt = 0;
constexpr int OtherIssue = 1;

std::shared_ptr<const bills::BillRules> makeStockRules(StockBillKind kind);

// CKAmount of a line = Quantity x CKPrice (the opening stock's line arithmetic
// after a change of its quantity or cost price).
void LineCostAmount(BillLine &line);

// LoseQty of the goods of every line with goods in the store changes by the
// line's Quantity (add) or its negative; a missing current-stock row is
// created. One bound statement per line, in the caller's transaction.
void UpdateLoseQty(Connection &conn, const QString &storeNo, const DataSet &lines, bool add);

} // namespace tolvex::stock
