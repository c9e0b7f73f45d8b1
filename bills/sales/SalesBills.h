#pragma once

#include "bills/engine/BillDescriptor.h"

namespace tolvex::bills {

// The sales family: order (XSOrder), delivery out of stock (CKXSCheck) and
// return (XSReOrder). Their descriptors and rules; registered by
// registerSalesBills().
const BillDescriptor &saleOrderDescriptor();
const BillDescriptor &ckxsOrderDescriptor();
const BillDescriptor &saleReturnOrderDescriptor();

// Adds the three descriptors to the bill registry (once).
void registerSalesBills();

} // namespace tolvex::bills
