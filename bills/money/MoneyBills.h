#pragma once

#include "bills/engine/BillDescriptor.h"

namespace tolvex::bills {

// The money bills of the trade families: the supplier payment (JHPay) and the
// customer receipt (XSReceive). Registered by registerMoneyBills().
const BillDescriptor &jhPayDescriptor();
const BillDescriptor &xsPayDescriptor();

void registerMoneyBills();

} // namespace tolvex::bills
