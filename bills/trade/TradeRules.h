#pragma once

#include "bills/engine/BillRules.h"

#include <memory>

namespace tolvex::bills {

struct TradeSide;

// The three bills of a trade family: the order, the stock bill (receipt into
// stock or delivery out of stock) and the return.
enum class TradeKind { Order, Stock, Return };

// Settle types of orders and returns (SettleTypeFlag).
enum SettleType { SettleNone = 0, SettleGoods = 1, SettlePrepay = 2, SettleGoodsAndMoney = 3 };
// Types of a stock bill (InOutTypeNo): forward (received, delivered) or back.
enum StockBillType { StockForward = 1, StockBack = 2 };

// Validation, guards and postings of the purchase bills and the sales bills.
std::shared_ptr<const BillRules> makePurchaseRules(TradeKind kind);
std::shared_ptr<const BillRules> makeSalesRules(TradeKind kind);

} // namespace tolvex::bills
