#pragma once

#include "pos/SaleBill.h"

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace tolvex::pos {

// What a sale's card totals and points are counted from: the card's kind
// (1 member card, 2 stored-value card), the part of the bill that earns no
// points and the sales amount per point. Kept with an offline sale so that
// its upload counts the same.
struct CardBasis
{
    int cardType = 0;
    Decimal noDiscountAmount;
    Decimal perJFAmount = Decimal(1);
};
// The basis of the bill on screen (the bill state and the till's options).
CardBasis currentCardBasis();

// Stores the bill: online in one server transaction (rows, card totals, the
// voucher marked used, promotion quotas), then the local bookkeeping (the
// shift's amounts when `addToShift`); offline all of it in one local
// transaction, the voucher marked on the server before the local commit.
// A retry of a sale already stored (same number, same content) stores nothing
// again and adds to the shift only what was not added yet. False after the
// error box "保存单据错误！原因：" + the reason; the bill stays as it was.
bool SaveSaleOrder(SaleBill &bill, bool addToShift);

// The pieces of that save, for work that stores more in the same units
// (lay-by payments). The sale's rows with its card totals, voucher (server
// only) and promotion quotas inside the caller's transaction on `conn`: true
// when stored now, false when the same sale was stored already; raises an
// error for a different sale under that number.
bool storeSaleInTransaction(Connection &conn, const SaleBill &bill, bool server, Decimal *points = nullptr);
// Inside the caller's local transaction: the sale's book row and, once, its
// amounts in the open shift.
void bookSaleLocally(Connection &local, const SaleBill &bill, bool uploaded, bool addToShift);
// An offline sale's voucher marked used on the server, once.
void markOfflineVoucher(Connection &local, const SaleBill &bill);

// Points of a sale: (RealAmount - noDiscountAmount) / perJFAmount (0 taken as
// 1), whole, halves away from zero.
Decimal salePoints(const Decimal &realAmount, const CardBasis &basis);
// Promotion quotas of the lines at promotion price raised atomically, never
// beyond the quota; raises an error naming the goods otherwise.
void raisePromotionQuotas(Connection &conn, const QList<SaleLine> &lines);

// Uploads the local sales: each sale the server lacks is stored there with
// its card totals (and its voucher when not yet marked) in one server
// transaction; a sale the server holds with the same content is only removed
// locally; a different sale under the same number is reported as a conflict
// and kept. A sale an offline lay-by change carries waits for that change
// (UploadLaybyOrders). Returns the numbers that failed (each reported).
// One upload of a local store at a time, across processes: a second one
// waits for the first (two minutes at most, then it is refused) and then
// finds only what is left. Nested uses in one process share the first.
class LocalUploadLock
{
public:
    LocalUploadLock();
    ~LocalUploadLock();
    LocalUploadLock(const LocalUploadLock &) = delete;
    LocalUploadLock &operator=(const LocalUploadLock &) = delete;

private:
    std::unique_ptr<QLockFile> m_file;
};
QStringList UploadLocalSales();
// One local sale stored on the server inside the caller's server transaction
// (as the upload stores it); nothing when the server holds the same sale,
// an error when the local store lacks it or the server holds another.
void uploadLocalSale(Connection &server, Connection &local, const QString &orderNo);
// A local sale's rows and book row deleted, inside the caller's transaction.
void removeLocalSale(Connection &local, const QString &orderNo);

// Held sales (local store only).
bool SaveHaltOrder(const SaleBill &bill);
// Loads the held bill into the (empty) bill: its number, the till's clock,
// the lines renumbered from the bill's serial number, then deletes it from the
// held tables. False when it cannot be deleted (the lines stay loaded).
bool LoadHaltOrder(SaleBill &bill, const QString &orderNo);
bool HasHaltOrders();
// Deletes every held bill; false after "清除挂单失败！原因：" + the reason.
bool ClearHaltOrders();
// The held bills for the picker: OrderNo, OrderDate, CashierName, EmployeeName, Amount.
RowSet listHaltOrders();
// The lines of a held bill for the picker.
RowSet listHaltOrderLines(const QString &orderNo);

// The number of the shop's last saved bill on the store of the current mode
// (for a reprint); empty when there is none.
QString lastSavedSaleNo();

// The sales assistants not stopped whose field ("EmployeeCode" or
// "EmployeeNo") equals the value, on the store of the current mode.
RowSet FindSalesAssistant(const QString &field, const QString &value);

// Takes cash out of the drawer: the amount is added to GetAmount of the open shift.
void takeCashOut(const Decimal &amount);

} // namespace tolvex::pos
