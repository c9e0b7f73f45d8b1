#pragma once

#include "platform/core/Decimal.h"

namespace tolvex {

class TfrmRootOrder;

// The windows whose lines are the components of the product on their header
// (assembly, disassembly, manufacturing order, production in-store bill).

// The header's product quantity changed: 0 is refused with the hint
// "成品数量不能为0！" (the focus goes back to the quantity; the lines and
// `remembered` stay); otherwise the lines are rescaled from `remembered` to
// the new quantity, which is remembered (0 when the box was emptied).
// Returns false when refused.
bool RescaleProductLines(TfrmRootOrder *window, Decimal &remembered);

// While a bill is edited, the header's cost is its lines' cost (CKAmount,
// and CKPrice per product).
void ProductCostFromLines(TfrmRootOrder *window);

// Runs ProductCostFromLines after every change of the window's lines.
void FollowProductCost(TfrmRootOrder *window);

} // namespace tolvex
