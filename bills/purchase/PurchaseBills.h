#pragma once

#include "bills/engine/BillDescriptor.h"

namespace tolvex::bills {

// The purchase family: order (JHOrder), receipt into stock (CKJHCheck) and
// return (JHReOrder). Their descriptors and rules; registered by
// registerPurchaseBills().
const BillDescriptor &buyOrderDescriptor();
const BillDescriptor &ckjhOrderDescriptor();
const BillDescriptor &buyReturnOrderDescriptor();

// Adds the three descriptors to the bill registry (once).
void registerPurchaseBills();

} // namespace tolvex::bills
