#pragma once

#include "pos/SaleBill.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex::pos {

// A lay-by's header (QTLayBy) as the sale screen holds it.
struct LaybyHeader
{
    QString OrderNo;
    QDateTime OrderDate;
    QString Operator;
    QString ShopNo;
    QString StoreNo;
    QString CashierNo;
    QString EmployeeNo;
    QString ClientNo;
    QString CPhone;
    QString CEmail;
    QString CAddress;
    QString MobilePhone;
    QString Memo;
    Decimal Amount;
    Decimal RealAmount;
    Decimal AdjustAmount;
    Decimal Deposit;
    Decimal Balance;
    Decimal CashAmount;
    Decimal BankCardAmount;
    Decimal Card1Amount;
    Decimal CardAmount;
    QString BankCardNo;
    QString CardNo1;
    QString CardCode;
    int CheckFlag = 0;
    int UPFlag = 0;
    int OutFlag = 0;

    RowSet rows() const;
    static LaybyHeader fromRows(const RowSet &rows, int row = 0);
};

struct Layby
{
    LaybyHeader header;
    QList<SaleLine> lines;

    // The lines as stored in QTLayByDetail1, under the lay-by's number.
    RowSet lineRows() const;
};

// Goods code of the instalment goods every lay-by payment is sold as.
inline constexpr const char *kLaybyGoodsCode = "LayBy001";

// A new lay-by's header: a number of kind "Qtlayby", the server's date, the
// cashier as operator and the till's shop, store and cashier.
LaybyHeader newLaybyHeader();
// The "保存" rule of the new lay-by window: the hint when refused, else empty.
QString laybyHeaderRefusal(const LaybyHeader &h);

// A lay-by of the local store with its lines; false when there is none.
bool loadLayby(const QString &orderNo, Layby &out);
// Payment on a lay-by (mode 2): the bill's lines become copies of the lay-by's
// lines, its Amount and RealAmount the balance, the next serial number the
// largest line number + 1.
void putLaybyOnBill(const Layby &layby, SaleBill &bill);
// At F12 in the lay-by modes: the lay-by's lines become copies of the bill's
// and its shop, store and cashier the till's.
void takeBillIntoLayby(const SaleBill &bill, Layby &layby);

// One lay-by payment as the payment screen confirmed it: the amount paid now
// (received minus change) and its bank-card and voucher parts.
struct LaybyPayment
{
    int mode = 1; // 1 new lay-by, 2 payment on a lay-by
    Decimal goodsTotal;
    Decimal pay;
    Decimal bank;
    Decimal voucher;
    Decimal card; // the stored-value card's part
    QString bankCardNo;
    QString voucherNo;
    Decimal adjust;
    Decimal change;
    bool pickUp = false;
};

// The refusal of a payment before anything is written (empty: accepted).
QString laybyPaymentRefusal(const Layby &layby, const LaybyPayment &p);

// Stores a lay-by payment as one unit of work: online the lay-by on the
// server (its balance by a conditional update, the server's copy being the
// truth), the instalment sale and, with the pick-up, the goods sale and the
// reversal in one server transaction, then the local copy and the shift in
// one local transaction; offline all of it in one local transaction. A
// retry of a payment already stored stores nothing again. On success the
// bill is the instalment sale and the lay-by what was stored; otherwise the
// error was shown and both are as they were.
bool saveLaybyPayment(SaleBill &bill, Layby &layby, const LaybyPayment &p);

// Online work on the server whose local half was cut off (the till ended
// between the two commits): finished from what the server holds. Runs before
// every online lay-by payment, refund and upload.
void settlePendingLaybyWork();

// Copies the local lay-bys that wait for it to the server, each with the
// sales of its offline changes in one server transaction. A copy the server
// has moved past (another till paid or cancelled meanwhile) is refused with
// its reason, neither it nor those sales go up, and it is held for
// resolveHeldLaybyChange. Returns the failures' texts (empty: none).
QStringList UploadLaybyOrders();
// Offline payments and pick-ups are kept as changes against the server copy
// they started from; each goes up together with the sales carrying its money,
// only while the server still stands there. A lay-by whose changes an upload
// refused is held with its reason until the cashier resolves it online.
struct HeldLaybyChange
{
    QString orderNo;
    Decimal paid;        // the money its instalments took
    bool pickUp = false; // the goods were handed out
    QString refusal;
};
QList<HeldLaybyChange> heldLaybyChanges();
enum class HeldLaybyResolution {
    Refund,  // the instalments uploaded and paid back by a refund sale; a pick-up dropped
    Reapply, // the money taken as a new instalment on the server's copy, when its balance allows
};
// The resolution in one server transaction, then the local copy the
// server's. False after its message.
bool resolveHeldLaybyChange(const QString &orderNo, HeldLaybyResolution how);

// The lay-by download's bookkeeping: the copy now in step with the server.
void markLaybyDownloaded(Connection &local, const QString &orderNo);

// Cancellation: what goes back to the customer, Deposit - Amount x poundage
// / 100, never below 0 (nulls count 0).
Decimal laybyRefund(const Decimal &amount, const Decimal &deposit, const Decimal &poundage);
// Cancels a lay-by online: the refund sale (when the refund is not 0) and the
// removal of the header and lines from the server in one transaction, then
// from the local store with the refund taken out of the shift's cash. False
// after its message.
bool DeleteLayby(const QString &orderNo);

// Lists of the lay-by windows (local store).
struct LaybyListFilter
{
    QString shopNo;             // empty: every shop
    std::optional<QDate> from;  // whole days
    std::optional<QDate> to;
    int state = 0;              // 0 every, 1 unsettled, 2 picked up
    QString orderNoContains;
    QString clientContains;
    QString clientEquals;
    QString cashierContains;
    QString employeeContains;
    QString mobileContains;
};
RowSet listLaybys(const LaybyListFilter &f, const Decimal &poundage = Decimal());
RowSet listLaybyLines(const QString &orderNo);
// The search window's "保存": the ticks in the local store, then on the server.
void saveLaybyOutFlags(const QList<QPair<QString, int>> &flags);

// The text receipt of a lay-by: its lines at the given width.
QStringList laybyReceiptLines(const Layby &layby, const QString &cashierName, int width);

} // namespace tolvex::pos
