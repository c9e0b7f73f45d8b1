#pragma once

#include "bills/engine/BillRules.h"
#include "platform/core/Decimal.h"

#include <memory>

namespace tolvex {
class DataSet;
}

namespace tolvex::bills {

struct TradeSide;

// Kinds of a supplier payment (JHPay) or a customer receipt (XSReceive),
// PayType = the list's position + 1.
enum PayKind {
    PayOpenBills = 1,     // 应付款 / 应收款: pays picked bills, moves money
    PayAdvance = 2,       // 预付款 / 预收款
    PayFromAdvance = 3,   // 预付冲应付 / 预收冲应收: picked bills, no money
    PayToAdvance = 4,     // 应付转预付 / 应收转预收
    PayDirect = 5,        // 直接付款 / 直接收款
};

// Whether a kind pays picked bills (its lines are stored), and whether it
// moves money through a settlement account.
inline bool payKindHasLines(int kind) { return kind == PayOpenBills || kind == PayFromAdvance; }
inline bool payKindMovesMoney(int kind) { return kind != PayFromAdvance && kind != PayToAdvance; }

// Validation and postings of the supplier payment (purchase side) and the
// customer receipt (sales side).
std::shared_ptr<const BillRules> makePaymentRules(const TradeSide &side);

// Spreads `amount` over the lines in their order ("自动付款" / "自动收款"):
// each line with a PayOrderNo gets the open amount of its bill (NeedPayAmount
// - RealPayAmount) while the remainder lasts, the last one the remainder
// (compared by absolute values, so negative bills take negative amounts),
// the lines after it 0; Amount = NowCollated + Adjust. A bill due against the
// amount's direction (goods back on a payment of money out) keeps what its
// line holds, and the rest is spread net of it. Returns what is left
// unassigned.
Decimal spreadPayment(DataSet &lines, const Decimal &amount);

} // namespace tolvex::bills
