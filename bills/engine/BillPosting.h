#pragma once

#include "bills/engine/BillRules.h"
#include "bills/posting/PostingRoutines.h"

namespace tolvex::bills {

// The posting routines' context of an action: the bill's module, the
// operator and the account set's options the action started with.
PostingContext postingContextOf(const BillContext &ctx);

// Locks the goods of the stored bill (its lines' and its header's GoodsNo)
// in the order of their numbers (LockGoodsCosts): the first thing an audit,
// red reversal or un-audit does in its transaction, so that every
// transaction that posts goods takes their locks in one order before any
// other row, and reads their cost and stock only once no one else moves them.
void LockBillGoods(Connection &conn, const BillDescriptor &desc, const QString &orderNo);

} // namespace tolvex::bills
