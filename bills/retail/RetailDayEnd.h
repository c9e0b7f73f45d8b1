#pragma once

#include "bills/engine/BillRules.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex {
class Connection;
}

namespace tolvex::bills {

// The fixed retail client and settlement account of the day-end.
inline constexpr const char *RetailClientNo = "0";
inline constexpr const char *RetailClientCode = "RetailClient-999";
inline constexpr const char *RetailAccountNo = "003";

// What one day-end run did.
struct DayEndOutcome
{
    enum class Status {
        Posted,  // every claimed till bill is posted
        Nothing, // no till sale lines were waiting
        Failed,  // nothing is posted; `message` holds the reason
    };
    Status status = Status::Nothing;
    QString message;       // the text to show
    QString runId;         // the run's id; each chunk marks its bills in
                           // QTSaleOrder.DayEndRun with "<runId>.<chunk>"
    int tillBills = 0;     // till bills this run posted (on a failure: the
                           // ones posted by the chunks before it)
    int salesOrders = 0;   // sales orders made
    int salesReturns = 0;  // sales returns made
};

// The retail day-end: turns the till bills the tills have uploaded and that
// are not posted yet into audited sales orders (sold lines) and sales returns
// (returned lines) of the retail client, one per day, store and sales
// assistant, each with its audited stock-out bill, its audited receipt and
// its money on the retail settlement account.
//
// A run takes the till bills unposted when it starts and posts them in
// chunks (in the order of their day, store and sales assistant; sized so
// that each takes a quarter of a second, 0.4 s on PostgreSQL, and, where
// that is near, ends where a group ends), each chunk one transaction: it
// takes the day-end section (an advisory lock on PostgreSQL; the embedded
// server's immediate transaction holds the write lock already), claims its
// bills that are still unposted with one conditional update writing the
// chunk's mark into DayEndRun and marking them posted, makes the sales
// orders and returns of those bills with their stock-out bills, receipts
// and money, and commits. A till bill is thus
// posted once, by the chunk that claimed it, or not at all; other users wait
// at most about one chunk for the rows the run moves. A bill uploaded after
// the run started waits for the next run; a second run at once takes only
// what the first has not claimed. A group of a day, store and assistant that
// spans two chunks gets a sales order (return) in each.
//
// Every error ends the run with "零售日结失败！失败原因:" and the reason; the
// failing chunk is rolled back, the chunks before it stay posted (the
// message says how many bills they held).
//
// Goods not kept in stock (StoreFlag 1, such as the lay-by instalment goods)
// are sold and settled like the others but neither move stock nor take part
// in the stock test.
class RetailDayEnd
{
public:
    RetailDayEnd(Connection &conn, const BillEnv &env);

    // Progress 0 to 100 as the run goes (no widgets here).
    std::function<void(int)> onProgress;
    // Called inside each chunk's transaction right after its claim (tests use
    // it to upload a till bill while the run goes on).
    std::function<void()> afterClaim;
    // Called inside each chunk's transaction after its bills are posted,
    // right before the commit (tests use it to hold the chunk's locks).
    std::function<void()> beforeCommit;
    // Till bills per chunk; 0: sized by time (see above).
    int chunkBills = 0;

    DayEndOutcome run();

    // The retail client "0" and account "003", made when missing. Throws
    // (ErrorKind::Refused) naming the row when another row holds the client
    // number, the client code or the account number.
    static void ensureRetailClient(Connection &conn);
    static void ensureRetailAccount(Connection &conn);

private:
    void post(DayEndOutcome &out);
    void postChunk(DayEndOutcome &out, const QStringList &bills, const QString &mark);
    void progress(int value) const;

    Connection &m_conn;
    BillEnv m_env;
};

// What the check of the pending till data found. Writes nothing.
struct DayEndCheck
{
    bool empty = true;        // no till sale line is waiting
    QStringList problems;     // one message per failed test, in order
    bool stockShort = false;  // some goods would go below zero (the last problem)
};
// The check; `progress` gets 20, 30, 40 and 70 after each base-data test.
// The stock test runs only when negative stock is not allowed, and only on
// goods kept in stock.
DayEndCheck checkDayEnd(Connection &conn, bool minusStorage, const std::function<void(int)> &progress = {});

// Per store and goods, the pending till quantity, the stock and the stock
// less the till quantity, for the goods the pending sales would drive below
// zero (columns StoreCode, StoreName, GoodsCode, GoodsName, Model, BaseUnit,
// QTQuantity, STQuantity, Quantity).
QString stockShortageSql();

// Text of the failure box of a run.
QString dayEndFailureText(const QString &reason);

} // namespace tolvex::bills
