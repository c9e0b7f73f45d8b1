#pragma once

#include "platform/core/Decimal.h"

#include <QString>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::stock {

// The product and component lines of an assembly or disassembly bill,
// without widgets: the window calls these as the operator chooses the
// product and changes its quantity.

// The look-up condition that offers only goods made of components.
QString combineGoodsCondition();

// The header part of SelectCombineGoods (no lines); true when the goods was found.
bool SelectProductHeader(Connection &conn, DataSet &master, const QString &goodsNo);

// Puts the product on the header: its goods columns, its current cost price
// (0 when it has none) and quantity 1; then replaces the lines by its
// components at their combination quantities (FillBomLines). An empty
// `goodsNo` (nothing found) empties the header's goods columns, sets
// quantity 1 and leaves the lines as they are. Returns the quantity the
// lines are now scaled for (1).
Decimal SelectCombineGoods(Connection &conn, DataSet &master, DataSet &detail, const QString &goodsNo);

// Deletes every line, then appends one per combination row of the product:
// the component's goods columns, its current cost price (0 when none), the
// combination quantity and CKAmount = Quantity x CKPrice. Serial numbers run
// from 1.
void FillBomLines(Connection &conn, DataSet &detail, const QString &productNo);

// Rescales every line with goods from `oldQty` products to `newQty`:
// Quantity = newQty x Quantity / oldQty, CKAmount following. With `oldQty` 0
// the lines keep their quantities. Returns false (nothing changed) for a
// `newQty` of 0, which the window refuses with "成品数量不能为0！".
bool ScaleBomLines(DataSet &detail, const Decimal &oldQty, const Decimal &newQty);

// The header's cost from the lines: CKAmount = the lines' CKAmount sum and
// CKPrice = that sum / Quantity; nothing changes while Quantity is 0 or null.
void CombineCostFromLines(DataSet &master, const DataSet &detail);

} // namespace tolvex::stock
