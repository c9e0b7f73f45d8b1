#pragma once

#include <QString>

namespace tolvex::bills {

// The purchase and the sales families are one pattern on two sides: an order,
// a return and a stock bill, whose audits generate stock bills and money
// bills and move the partner's balance. A side names its tables and columns
// and the texts its generated bills and refusals carry.
//
// The signs of the postings follow from two facts: whether the bill goes
// "forward" (an order or a stock bill of the first type) or back (a return or
// a stock bill of the second type), and the side. Forward, a purchase brings
// goods in and pays money out; a sale takes goods out and takes money in. The
// partner's balance (NeedPay / NeedRecive, AdvanceAmount) grows forward on
// both sides.
struct TradeSide
{
    bool sales = false;

    QString partyColumn;   // SupplierNo / ClientNo
    QString orderTable;    // JHOrder / XSOrder
    QString returnTable;   // JHReOrder / XSReOrder
    QString stockTable;    // CKJHCheck / CKXSCheck
    QString moneyTable;    // JHPay / XSReceive
    QString stockLink;     // column naming the generated stock bill
    QString moneyLink;     // column naming the generated money bill
    QString doneQty;       // InStoreQty / OutStoreQty: what stock bills fulfilled
    int returnKind = 1;    // kind of the returned-quantity routines
    int jxBase = 0;        // fulfilment flag of the order (the return's is one more)

    // Texts (source texts of tr() in the rules' context).
    const char *orderName;        // "进货订单"
    const char *returnName;       // "进货退回单"
    const char *stockName;        // "进货入库单"
    const char *prepayWay;        // "的<预付>方式"
    const char *stockForwardWay;  // "进货收货的<结款>方式"
    const char *stockBackWay;     // "进货进货退回的<结款>方式"
    const char *redStockBackWay;  // "进货退回的<结款>方式"

    QString stockLines() const { return stockTable + QStringLiteral("Detail"); }
    QString moneyLines() const { return moneyTable + QStringLiteral("Detail"); }
    QString orderLines() const { return orderTable + QStringLiteral("Detail"); }
    QString returnLines() const { return returnTable + QStringLiteral("Detail"); }

    // Goods come in when a purchase goes forward or a sale goes back.
    bool goodsIn(bool forward) const { return forward != sales; }
    // The settlement account grows when a sale goes forward or a purchase back.
    bool accountAdds(bool forward) const { return forward == sales; }

    static const TradeSide &purchase();
    static const TradeSide &sale();
};

} // namespace tolvex::bills
