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
// Assembly (CKCombine) and disassembly (CKDepart): one product on the header,
// its components on the lines.
const bills::BillDescriptor &ckCombineDescriptor();
const bills::BillDescriptor &ckDepartDescriptor();
// The count by bill (CKCheck), the whole-store count (CKWholeCheck) and its
// input bills (CKSaveCheck).
const bills::BillDescriptor &ckCheckDescriptor();
const bills::BillDescriptor &ckWholeCheckDescriptor();
const bills::BillDescriptor &ckInputCheckDescriptor();
// The cost-price adjustment (CKAdjustPc).
const bills::BillDescriptor &ckAdjPriceDescriptor();

// Every stock bill descriptor, in menu order.
QList<const bills::BillDescriptor *> stockBillDescriptors();

// Adds the descriptors to the bill registry (once).
void registerStockBills();

} // namespace tolvex::stock
