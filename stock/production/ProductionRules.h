#pragma once

#include "bills/engine/BillRules.h"

#include <memory>

namespace tolvex::stock {

enum class ProductionBillKind {
    Plan,      // master production plan: no lines, no posting; counted by the orders made from it
    ManuOrder, // manufacturing order: its audit counts its quantity against its plan
    Issue,     // material issue: out of the store; lines of an order raise its TakeQuantity
    Return,    // material return: into the store; lines of an order lower its TakeQuantity
    InStore,   // production in-store: the product in at the cost of the materials used
};

// The hooks of the production bills. Every quantity an audit counts against
// another bill (the plan's ManuQuantity, the order lines' TakeQuantity and
// UsedQty, the order's InStoreQty) changes by one conditional statement
// that refuses to pass its limit, so two operators auditing at once never
// exceed the plan or the order.
std::shared_ptr<const bills::BillRules> makeProductionRules(ProductionBillKind kind);

} // namespace tolvex::stock
