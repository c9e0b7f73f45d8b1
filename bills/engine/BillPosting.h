#pragma once

#include "bills/engine/BillRules.h"
#include "bills/posting/PostingRoutines.h"

namespace tolvex::bills {

// The posting routines' context of an action: the bill's module, the
// operator and the account set's options the action started with.
PostingContext postingContextOf(const BillContext &ctx);

} // namespace tolvex::bills
