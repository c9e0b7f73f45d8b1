#pragma once

#include "platform/core/Decimal.h"

#include <QString>

namespace tolvex {

class Connection;
class DataGrid;

// Price and stock look-ups of the goods. Every value reaches the statements as
// a bound parameter; every result is an exact decimal.

// Which bills a partner's price history is read from: stock receipts
// (CKJHCheck, of a supplier) or stock deliveries (CKXSCheck, of a client).
enum class PriceSide { Purchase, Sale };

// GetGoodsPrice policies: 1 cost price, 2 last purchase price, 3 highest and
// 4 lowest purchase price above 0, 5 last sale price, 6 highest and 7 lowest
// sale price above 0, 8 highest purchase price allowed (MaxBPrice), 9 lowest
// sale price allowed (MinSPrice). `partnerNo` is the supplier (2 to 4) or the
// client (5 to 7); empty: every partner. 0 when nothing is found or for any
// other policy. Bills count whatever their audit state.
Decimal GetGoodsPrice(Connection &conn, const QString &partnerNo, const QString &goodsNo, int policy);
Decimal GetGoodsPrice(const QString &partnerNo, const QString &goodsNo, int policy);

// The partner's last price of the goods: the line of the goods on the bill
// with the latest OrderDate, among those the highest OrderNo (the first line
// there). 0 when there is none or its price is null. The one implementation
// behind policies 2 and 5 and the price proposals of new lines.
Decimal LastPartnerPrice(Connection &conn, PriceSide side, const QString &partnerNo, const QString &goodsNo);

// The proposed price of a new purchase or sale line by the account set's
// policy (intBuyPriceType, intSGetPriceType): 0 the goods' reference price
// (BRefPrice / SRefPrice), 1 the last price with the partner, 2 the partner's
// level price, else the reference price, else the last price, any other value
// the cost price times the account set's factor (CPriceX / CPriceY of its
// AccountInfo row, 1 when null).
Decimal GetBuyPrice(Connection &conn, const QString &supplierNo, const QString &goodsNo);
Decimal GetBuyPrice(const QString &supplierNo, const QString &goodsNo);
Decimal GetSalePrice(Connection &conn, const QString &clientNo, const QString &goodsNo);
Decimal GetSalePrice(const QString &clientNo, const QString &goodsNo);
// The same with the policy and the factor given (catalogue-free, for tests
// and callers that read the options themselves).
Decimal ProposePrice(Connection &conn, PriceSide side, int policy, const Decimal &costFactor,
                     const QString &partnerNo, const QString &goodsNo);
// CPriceX (purchase) or CPriceY (sale) of the open account set, read at each
// use from the catalogue; 1 when null or when there is no catalogue.
Decimal CostPriceFactor(PriceSide side);

// The sum of Quantity in CKCurrStore over the goods in the store; an empty
// store sums every store, an empty goods every goods. 0 without rows.
Decimal GetStockQty(Connection &conn, const QString &storeNo, const QString &goodsNo);
Decimal GetStockQty(const QString &storeNo, const QString &goodsNo);

// Whether the goods' flag of a kind is 1: 1 StopFlag, 2 DiscountFlag,
// 3 StoreFlag, 4 CombineFlag, 5 NewFlag. False for other kinds and unknown goods.
bool GetGoodsFlag(Connection &conn, const QString &goodsNo, int kind);
bool GetGoodsFlag(const QString &goodsNo, int kind);

// Marks the named columns of a grid (empty names skipped) as cost columns:
// they show their values in the format "0.###" to operators with the
// "CostPriceView" right and "******" to the others. The data never changes;
// sums and printing use it.
void ShowCostPrice(DataGrid &grid, const QString &field1, const QString &field2 = {}, const QString &field3 = {});

} // namespace tolvex
