#pragma once

#include "bills/engine/BillDescriptor.h"
#include "platform/dataset/DataSet.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tolvex {
class Connection;
struct Session;
}

namespace tolvex::bills {

// Who acts and under which account-set options. Taken from the session when
// an action starts, so the engine never reads globals while it posts.
struct BillEnv
{
    QString userNo;
    QString userName;
    QString userCode;
    bool minusStorage = false;     // negative stock allowed
    bool underCostSale = false;
    int storageCountType = 0;
    QString orgDptNo;
    int getBillType = 1;
    int orderNoLength = 4;
    int buyPriceType = 0;
    int saleGetPriceType = 0;
    int accountNo = 0;

    static BillEnv fromSession(const Session &s);
    static BillEnv fromSession();
};

// One stored bill in memory: its master row and its real lines, read from
// the bill's tables with every column.
struct BillRecord
{
    std::unique_ptr<DataSet> master;
    std::unique_ptr<DataSet> detail;

    QString orderNo() const;
    bool isEmpty() const { return !master || master->isEmpty(); }
    // Master value of the row (null when the bill has no such column).
    QVariant value(const QString &column) const;
    int intValue(const QString &column) const { return value(column).toInt(); }
    QString text(const QString &column) const { return value(column).toString(); }
};

// The stage an action is at when the rules are called; it names the
// connection, the bill's descriptor, the operator and the server's date.
struct BillContext
{
    Connection &conn;
    const BillDescriptor &desc;
    const BillEnv &env;
    QDate serverDate;
    // The bill whose postings run (the reversed bill for a red copy), whether
    // they take back what it posted (un-audit, red copy), and the bill whose
    // lines receive the costs the postings find (the red copy itself; none
    // for an un-audit).
    QString postedNo;
    bool undoing = false;
    QString costedNo;
};

// A refusal that the rules raise while an action runs inside its transaction
// (a guard that needs the stored state of other bills). The action rolls
// back and shows the text as a hint, not as a database failure.
class BillRefusal : public std::runtime_error
{
public:
    explicit BillRefusal(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A posting that cannot be made (a stock that would go negative and the
// like): the action rolls back and shows the text as a failure.
class PostingFailure : public std::runtime_error
{
public:
    explicit PostingFailure(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A failed validation: the message and the master column (or line column)
// whose control takes the focus.
struct ValidationFailure
{
    QString message;
    QString column;
    bool onLines = false;
};

// The hooks of one bill kind, without widgets. The engine calls them in the
// order of each action; the posting hooks run inside the action's
// transaction after the bill's status was changed, and throw (DbError,
// tolvex::Error, BillRefusal) to roll the action back.
class BillRules
{
public:
    virtual ~BillRules() = default;

    // Save: the bill's own preparation before the totals and validation
    // (e.g. the stock type of a receipt); lines are already real.
    virtual void prepareSave(DataSet &master, DataSet &detail) const {}
    // Checks header and lines; nullopt when the bill may be stored.
    virtual std::optional<ValidationFailure> validate(const DataSet &master, const DataSet &detail) const
    {
        return std::nullopt;
    }
    // Checks inside the save transaction (after the stored bill was
    // replaced): over-receipt and the like. Throw BillRefusal to refuse.
    virtual void checkSave(BillContext &ctx, DataSet &master, DataSet &detail) const {}

    // Before the audit's transaction opens: a check that shows the operator
    // a box (the sale under cost), made only where asksBeforeAudit() says so.
    // An empty text lets the audit go on; the check must be made again,
    // without a box, in checkAudit.
    virtual bool asksBeforeAudit(const BillEnv &env) const { return false; }
    virtual QString askBeforeAudit(BillContext &ctx, BillRecord &bill) const { return {}; }
    // Guards read inside the action's transaction before the status update;
    // an empty text lets the action go on.
    virtual QString checkAudit(BillContext &ctx, BillRecord &bill) const { return {}; }
    virtual QString checkRed(BillContext &ctx, BillRecord &bill) const { return {}; }
    virtual QString checkUnaudit(BillContext &ctx, BillRecord &bill) const { return {}; }

    // Postings. `bill` holds the stored bill and its real lines.
    virtual void postAudit(BillContext &ctx, BillRecord &bill) const {}
    // The red copy is already stored; `red` holds it, `original` the
    // reversed bill as it was before the reversal.
    virtual void postRed(BillContext &ctx, BillRecord &red, BillRecord &original) const {}
    virtual void postUnaudit(BillContext &ctx, BillRecord &bill) const {}

    // Beyond the descriptor's negations and resets (the same for most bills).
    virtual void prepareRedCopy(BillRecord &red, const BillRecord &original) const {}
};

} // namespace tolvex::bills
