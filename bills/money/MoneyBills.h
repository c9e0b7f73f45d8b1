#pragma once

#include "bills/engine/BillDescriptor.h"

namespace tolvex::bills {

// The money bills of the trade families: the supplier payment (JHPay), the
// customer receipt (XSReceive) and the expense bills (JHExpense, XSExpense).
// Registered by registerMoneyBills().
const BillDescriptor &jhPayDescriptor();
const BillDescriptor &xsPayDescriptor();
const BillDescriptor &jhExpenseDescriptor();
const BillDescriptor &xsExpenseDescriptor();
// The cash and bank bills: other expenses (CWExpense), other income
// (CWInCome), bank deposits, withdrawals and transfers (CWBank).
const BillDescriptor &cwExpenseDescriptor();
const BillDescriptor &cwIncomeDescriptor();
const BillDescriptor &cwBankDescriptor();

void registerMoneyBills();

} // namespace tolvex::bills
