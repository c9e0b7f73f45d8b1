#pragma once

#include "bills/engine/BillDescriptor.h"

namespace tolvex::stock {

// The production bills on the bill engine: the master production plan
// (SCMPlan, a header without lines), the manufacturing order (SCManuOrder),
// the material issue and return (SCTakeMaterial, SCReturnMaterial) and the
// production in-store bill (SCInStoreOrder). Their rules are in
// ProductionRules.h, their fills in ProductionFill.h.
const bills::BillDescriptor &scmPlanDescriptor();
const bills::BillDescriptor &scManuOrderDescriptor();
const bills::BillDescriptor &scTakeMaterialDescriptor();
const bills::BillDescriptor &scReturnMaterialDescriptor();
const bills::BillDescriptor &scInStoreDescriptor();

// Every production bill descriptor, in the order of the chain.
QList<const bills::BillDescriptor *> productionBillDescriptors();

// Adds the descriptors to the bill registry.
void registerProductionBills();

} // namespace tolvex::stock
