#pragma once

#include "bills/engine/BillDescriptor.h"

namespace tolvex::stock {

// The stock bills on the bill engine: opening stock (CKInitStore), transfer
// (CKMove), other receipt or issue (CKOtherInOut) and loss (CKLose). Their descriptors and rules;
// registered by registerStockBills().
const bills::BillDescriptor &initStoreDescriptor();
const bills::BillDescriptor &ckMoveDescriptor();
const bills::BillDescriptor &ckOtherInOutDescriptor();
const bills::BillDescriptor &ckLoseDescriptor();

// Every stock bill descriptor, in menu order.
QList<const bills::BillDescriptor *> stockBillDescriptors();

// Adds the descriptors to the bill registry (once).
void registerStockBills();

} // namespace tolvex::stock
