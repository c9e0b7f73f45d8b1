#pragma once

#include "bills/engine/BillRules.h"

#include <memory>

namespace tolvex::bills {

struct TradeSide;

// Who advanced an expense (ExpenseType, stored as this code; the window
// shows the item's text): the partner for the company, the company for the
// partner, or nobody (the company's own cost).
enum ExpenseKind { ExpensePartnerPaid = 1, ExpenseWePaid = 2, ExpenseOwn = 3 };

// Validation and postings of the purchase expense bill (JHExpense) and the
// sales expense bill (XSExpense).
std::shared_ptr<const BillRules> makeExpenseRules(const TradeSide &side);

} // namespace tolvex::bills
