#pragma once

#include "database/procedures/StockProcedures.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace tolvex {

class Connection;
class DataSet;

// The bookkeeping of the bills' audit, red reversal and un-audit: stock and
// cost, order fulfilment and returned quantities, supplier, client and
// settlement-account balances, the last purchase price, and the bills
// generated from another bill (a stock receipt or delivery, a payment or a
// receipt). No widgets: every routine works on the connection of the
// caller's transaction and the caller's data sets, and neither starts nor ends
// a transaction of its own. The calling hook opens the transaction, calls the
// routines in the order its bill needs, writes the status mark and commits;
// the first error (thrown) rolls everything back.
//
// Data sets are walked over their visible rows (an active filter counts), from
// the first; the current row stays where it was. Lines without a GoodsNo (the
// blank rows of a bill grid) are skipped by the goods routines. Values reach
// every statement as bound parameters; table and column names are the
// program's own and are checked to be plain names. Balances, stock and
// counters change by adding a difference in SQL, never by writing back a value
// read earlier.

// What a posting needs besides its data.
struct PostingContext
{
    explicit PostingContext(Connection &connection) : conn(connection) {}

    Connection &conn;
    // Component name of the posting window ("frmBuyOrder", "frmCKJHOrder", ...):
    // the stock routines and the generators treat some windows specially.
    QString moduleNo;
    // Name of the operator (CheckMan of generated bills).
    QString userName;
    // The account set allows negative stock (blnMinusStorage).
    bool minusStorage = false;
    // The account set allows sales under cost (blnUnderCostSale).
    bool underCostSale = true;
    // Under first in first out and last in first out: the bill whose lines
    // post (its table and number name each line in the cost layers'
    // journal), and whether the posting takes back what those lines posted
    // (un-audit, red copy). Empty: the lines keep no journal.
    QString billTable;
    QString billNo;
    bool undoing = false;
    // The stock bill whose lines (table + "Detail", by SerialNo) receive the
    // cost each line's movement took from or put into the layers (CKPrice,
    // CKAmount; its header's CKAmount their sum); empty: none.
    QString valueTable;
    QString valueOrderNo;

    // The context of the open account set and the logged-in operator.
    static PostingContext fromSession(Connection &connection, const QString &moduleNo);
};

// Sign flags of the amount routines.
constexpr int SignSubtract = 0;
constexpr int SignAdd = 1;

// ---- stock and cost --------------------------------------------------------

// Runs P_UpdateCostPrice with BuyQty = qty and BuyPrice = price.
void UpdateCostPrice(const PostingContext &ctx, const QString &goodsNo, int inOutFlag, const Decimal &price,
                     const Decimal &qty);
// Runs P_InOutCurrStock.
InOutCurrStockResult InOutCurrStock(const PostingContext &ctx, const QString &goodsNo, const QString &storeNo,
                                    const Decimal &qty, int negInFlag, int inOutFlag);
// A bill's header goods (the product of an assembly or a production) into or
// out of the store: valued at `price` first and then moved, as UpdateCostPrice
// and InOutCurrStock. Under first in first out and last in first out it is
// line 0 of the bill in the cost layers' journal and comes in at `value` when
// one is given (what its materials were worth). A refusal is reported as
// InOutCurrStock's.
InOutCurrStockResult PostHeaderGoods(const PostingContext &ctx, const QString &goodsNo, const QString &storeNo,
                                     const Decimal &qty, int negInFlag, int inOutFlag, const Decimal &price,
                                     const std::optional<Decimal> &value = std::nullopt);
// Posts every line to the store's stock (`inOutFlag` 0 in, 1 out) at its stored
// Quantity (a red copy's negative lines take back what the original moved);
// with `costFlag` 1 each line is first valued through UpdateCostPrice at its
// Price (at its CKPrice in the opening-stock bill "frmInitStoreGoods"). When the
// account set does not allow negative stock, a line that would leave its stock
// below zero throws (ErrorKind::Refused) with the text
//   商品"<name>" 的出库数量可能使库存变为负数！该商品当前库存为<stock>\r\n\r\n如果允许负库存，请在帐套参数中设置。
// before it moves, and the whole transaction is doomed: nothing of the posting
// remains once the caller rolls back.
void PostDetailStock(const PostingContext &ctx, DataSet &detail, const QString &storeNo, int inOutFlag,
                     int costFlag);
// The same on the master's StoreNo.
void PostDetailStock(const PostingContext &ctx, const DataSet &master, DataSet &detail, int inOutFlag, int costFlag);

// Writes each line's cost value (by row of `detail`, signed like its
// quantity) to the lines of ctx.valueTable numbered ctx.valueOrderNo with the
// same SerialNo (CKAmount, CKPrice = CKAmount / Quantity), then the header's
// CKAmount as their sum. Tables without those columns are left alone.
void WriteLineCosts(const PostingContext &ctx, const DataSet &detail, const QHash<int, Decimal> &lineValues);

// Under first in first out and last in first out: the lines into (out of)
// the master's StoreNo, each at its value by row of `detail` (signed like its
// quantity) instead of a price.
void PostDetailStockAtValues(const PostingContext &ctx, const DataSet &master, DataSet &detail, int inOutFlag,
                             QHash<int, Decimal> values);
// `value` shared among the lines with goods in proportion to their CKAmount
// (their quantity when all are 0), the last line taking what the rounding
// leaves; by row.
QHash<int, Decimal> SharedByLineCost(const DataSet &detail, const Decimal &value);

// The text of the negative-stock refusal.
QString NegativeStockMessage(const QString &goodsName, const Decimal &stock);

// A transfer's posting: every line into or out of the store named by the
// master's `storeColumn` (InStoreNo or OutStoreNo), like PostDetailStock; its
// refusal reads
//   商品"<name>" 的出库数量可能使库存变为负数！，该商品当前库存为<stock>\r\n\r\n如果允许负库存，请在帐套参数中设置。
void PostMoveStock(const PostingContext &ctx, const DataSet &master, DataSet &detail, int inOutFlag,
                   const QString &storeColumn, int costFlag);
QString NegativeMoveStockMessage(const QString &goodsName, const Decimal &stock);
// A transfer's audit (or with `opposite` its un-audit) between the master's
// OutStoreNo and InStoreNo. Under first in first out and last in first out
// the goods leave first and enter the other store at the value they left
// with; otherwise the receiving store posts first.
void PostTransferStock(const PostingContext &ctx, const DataSet &master, DataSet &detail, bool opposite);

// ---- order progress --------------------------------------------------------

// Reference modes of UpdateJXOrderFinish.
constexpr int RefRelatedLine = 1; // the line fulfils RelatedOrderNo / OrderSerialNo
constexpr int RefOwnLine = 2;     // the line is itself the order line (OrderNo / SerialNo)

// Per line: P_UpdateJXOrderFinishi with the line's reference (or its own key),
// its stored Quantity and the two flags; lines without a reference change nothing.
void UpdateJXOrderFinish(const PostingContext &ctx, DataSet &detail, int addFlag, int refMode, int jxFlag);
// Per line with a RelatedOrderNo: P_UpdateManuFinishi with OrderSerialNo, the
// line's Quantity and AddFlag 0 when `flag` is 1, else 1.
void UpdateManuFinish(const PostingContext &ctx, DataSet &detail, int flag);

// Kinds of the returned-quantity routines.
constexpr int ReturnKindPurchase = 1;
constexpr int ReturnKindSale = 2;

// Lines of a return order: the order line named by RelateOrderNo and
// OrderSerialNo (JHOrderDetail for kind 1, XSOrderDetail for kind 2) gets
// ReturnQty ± the line's Quantity.
void AddOrderReturnQty(const PostingContext &ctx, int kind, DataSet &detail, int signFlag);
// Lines of a stock bill made from a return order: through the return-order line
// (JHReOrderDetail / XSReOrderDetail by RelatedOrderNo and OrderSerialNo) to the
// order line it refers to, whose ReturnQty changes by ± the line's Quantity.
// Other kinds do nothing.
void AddReturnQtyFromReOrder(const PostingContext &ctx, int kind, DataSet &detail, int signFlag);

// ---- balances --------------------------------------------------------------

// AdvanceAmount (advance true) or NeedPay of the supplier ± amount.
void UpdateSupplierAmount(const PostingContext &ctx, const QString &supplierNo, bool advance, int signFlag,
                          const Decimal &amount);
// AdvanceAmount (advance true) or NeedRecive of the client ± amount.
void UpdateClientAmount(const PostingContext &ctx, const QString &clientNo, bool advance, int signFlag,
                        const Decimal &amount);
// Amount of the settlement account (JBAccountDetail.AccSubjectNo) ± amount.
// These three throw when no such supplier, client or account exists.
void UpdateAccountAmount(const PostingContext &ctx, const QString &accSubjectNo, int signFlag, const Decimal &amount);

// Per line with goods: the goods' LastBuyDate = date and LastBuyPrice = the line's Price.
void UpdateLastBuyPrice(const PostingContext &ctx, DataSet &detail, const QDate &date);

// ---- generated bills -------------------------------------------------------
// A generated bill is written audited (CheckFlag 1, CheckMan the operator,
// CheckDate the server's date) and carries BillOrderNo = the source's OrderNo;
// its RedFlag, RedMan and RedDate are the source's, so a bill generated during
// a red reversal is itself red.

// Master of a generated stock receipt (CKJHCheck): InOutTypeNo 2 when the
// posting window is the purchase return "frmBuyReturnOrder", else 1;
// CollateType 1 when the source's SettleTypeFlag is 3.
void InsertCKJHCheck(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo,
                     const QString &memo);
// Its lines, one per source line with goods (RelatedOrderNo / OrderSerialNo =
// the source line's OrderNo / SerialNo; CKPrice / CKAmount = the line's Price /
// BuyAmount, or for the purchase return the goods' current cost and that times
// Quantity); then the master's CKAmount and Amount become the sums of its lines.
void InsertCKJHCheckDetail(const PostingContext &ctx, DataSet &srcDetail, const QString &newOrderNo);
// The same on CKXSCheck (ClientNo; InOutTypeNo 2 for the sales return
// "frmSaleReturnOrder"; lines with SaleAmount, CKPrice always the goods'
// current cost).
void InsertCKXSCheck(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo,
                     const QString &memo);
void InsertCKXSCheckDetail(const PostingContext &ctx, DataSet &srcDetail, const QString &newOrderNo);

// Master of a generated payment (JHPay) or receipt (XSReceive): PayType as
// given (2 prepayment, 1 otherwise); Amount the source's PreAmount for PayType
// 2, else its Amount, negated with SignSubtract.
void InsertJHPay(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, int signFlag,
                 int payType, const QString &memo);
void InsertXSReceive(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, int signFlag,
                     int payType, const QString &memo);

// Table types of payment lines.
constexpr int PaidStockBill = 1;   // CKJHCheck / CKXSCheck
constexpr int PaidExpenseBill = 2; // JHExpense / XSExpense

// The single line of a generated payment or receipt: SerialNo 1, PayOrderNo the
// paid bill, NowCollated = Amount = the source's Amount (negated with
// SignSubtract), Adjust 0, and its TableType: as given, or with 0 found from
// the paid bill (a stock bill 1, an expense bill 2).
void InsertJHPayDetail(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo, int signFlag,
                       const QString &memo, const QString &paidOrderNo, int tableType = 0);
void InsertXSReceiveDetail(const PostingContext &ctx, const DataSet &srcMaster, const QString &newOrderNo,
                           int signFlag, const QString &memo, const QString &paidOrderNo, int tableType = 0);

// ---- paid amounts ----------------------------------------------------------

// PayAmount += paid, AdjustAmount += adjust on that CKJHCheck / CKXSCheck bill.
void AddCKJHCheckPayAmount(const PostingContext &ctx, const QString &orderNo, const Decimal &paid,
                           const Decimal &adjust);
void AddCKXSCheckPayAmount(const PostingContext &ctx, const QString &orderNo, const Decimal &paid,
                           const Decimal &adjust);
// Every line of a payment (receipt) adds ± NowCollated to PayAmount and
// ± Adjust to AdjustAmount of the bill it pays: PayOrderNo in CKJHCheck
// (CKXSCheck) for TableType 1, JHExpense (XSExpense) for 2. Any other type, or
// a paid bill that does not exist, throws.
void AddJHPayLineAmounts(const PostingContext &ctx, const DataSet &payMaster, DataSet &payDetail, int signFlag);
void AddXSPayLineAmounts(const PostingContext &ctx, const DataSet &payMaster, DataSet &payDetail, int signFlag);
// PayAmount = ± amount and AdjustAmount = 0 on the expense bill (table
// "JHExpense" or "XSExpense"): a set, not an addition.
void SetExpensePayAmount(const PostingContext &ctx, const QString &table, const QString &orderNo, int signFlag,
                         const Decimal &amount);

// ---- fields by bill number -------------------------------------------------

// Sets a text column of the bill (an empty value writes an empty text).
void UpdateOrderField(const PostingContext &ctx, const QString &table, const QString &orderNo, const QString &value,
                      const QString &column);
// The column as text; empty when there is no such bill.
QString GetOrderField(const PostingContext &ctx, const QString &table, const QString &column, const QString &orderNo);
// Whether the column of the bill is 1 (no bill or null: false).
bool IsOrderFlagSet(const PostingContext &ctx, const QString &table, const QString &column, const QString &orderNo);
// Whether the column is 1 on the first bill (lowest OrderNo) generated from the
// source, i.e. whose BillOrderNo is `srcOrderNo` (none: false).
bool IsBillOrderFlagSet(const PostingContext &ctx, const QString &table, const QString &column,
                        const QString &srcOrderNo);

// ---- checks of the sales bills ---------------------------------------------

// 0 NeedRecive, 1 SDayMax, 2 SAmountMax of the client, rounded to 2 places;
// any other value (or no client) 0.
Decimal GetClientCredit(const PostingContext &ctx, const QString &clientNo, int which);
// True when the account set forbids sales under cost and a line's Price is below
// its goods' current cost; the first such line is named in the information box
// "商品【<name>】的销售价低于成本价！…" (only with `ask`). False (and no box)
// when sales under cost are allowed.
bool CheckBelowCostPrice(const PostingContext &ctx, DataSet &detail, bool ask = true);

// ---- print-time line order -------------------------------------------------

// Sorts the lines by a template's own line order ("GoodsCode", "GoodsName
// DESC, SerialNo"; PrintOrderVariable) while a bill prints. Only fields of
// the lines count: anything else in the text is ignored, and nothing changes
// when nothing is left. RestoreLineOrder sorts them by SerialNo again.
void ApplyPrintLineOrder(DataSet &detail, const QString &sortText);
void RestoreLineOrder(DataSet &detail);

} // namespace tolvex
