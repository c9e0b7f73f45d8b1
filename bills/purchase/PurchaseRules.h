#pragma once

#include "bills/engine/BillRules.h"

#include <memory>

namespace tolvex::bills {

enum class PurchaseKind { Order, Receipt, Return };

// Settle types of orders and returns (SettleTypeFlag).
enum SettleType { SettleNone = 0, SettleGoods = 1, SettlePrepay = 2, SettleGoodsAndMoney = 3 };
// Stock types of a purchase receipt (InOutTypeNo).
enum ReceiptType { ReceiptIn = 1, ReceiptReturn = 2 };

// Validation, guards and postings of the three purchase bills.
std::shared_ptr<const BillRules> makePurchaseRules(PurchaseKind kind);

} // namespace tolvex::bills
