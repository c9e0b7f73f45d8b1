#pragma once

#include "bills/engine/BillRules.h"

#include <memory>

namespace tolvex::bills {

// The cash and bank bills: other expenses paid from one account, other
// income booked to one account, and moves between two accounts per line.
enum class CashBankMode { Expense, Income, Bank };

std::shared_ptr<const BillRules> makeCashBankRules(CashBankMode mode);

} // namespace tolvex::bills
