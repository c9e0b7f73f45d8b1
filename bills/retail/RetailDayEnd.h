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
    QString runId;         // the run's mark in QTSaleOrder.DayEndRun
    int tillBills = 0;     // till bills this run posted
    int salesOrders = 0;   // sales orders made
    int salesReturns = 0;  // sales returns made
};

// The retail day-end: turns the till bills the tills have uploaded and that
// are not posted yet into audited sales orders (sold lines) and sales returns
// (returned lines) of the retail client, one per day, store and sales
// assistant, each with its audited stock-out bill, its audited receipt and
// its money on the retail settlement account.
//
// A run is one transaction. It first takes the day-end section (an advisory
// lock on PostgreSQL; the embedded server's immediate transaction holds the
// write lock already), then claims the unposted till bills with one
// conditional update that writes its run mark into DayEndRun; a till bill
// uploaded after that statement waits for the next run, and a second run
// waits for the first and finds nothing of its bills left. Every error ends
// the run with "零售日结失败！失败原因:" and the reason and rolls everything
// back, the claim included.
class RetailDayEnd
{
public:
    RetailDayEnd(Connection &conn, const BillEnv &env);

    // Progress 0 to 100 as the run goes (no widgets here).
    std::function<void(int)> onProgress;
    // Called inside the transaction right after the claim (tests use it to
    // upload a till bill while the run goes on).
    std::function<void()> afterClaim;

    DayEndOutcome run();

    // The retail client "0" and account "003", made when missing. Throws
    // (ErrorKind::Refused) naming the row when another row holds the client
    // number, the client code or the account number.
    static void ensureRetailClient(Connection &conn);
    static void ensureRetailAccount(Connection &conn);

private:
    void post(DayEndOutcome &out);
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
// The stock test runs only when negative stock is not allowed.
DayEndCheck checkDayEnd(Connection &conn, bool minusStorage, const std::function<void(int)> &progress = {});

// Per store and goods, the pending till quantity, the stock and the stock
// less the till quantity, for the goods the pending sales would drive below
// zero (columns StoreCode, StoreName, GoodsCode, GoodsName, Model, BaseUnit,
// QTQuantity, STQuantity, Quantity).
QString stockShortageSql();

// Text of the failure box of a run.
QString dayEndFailureText(const QString &reason);

} // namespace tolvex::bills
