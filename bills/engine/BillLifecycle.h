#pragma once

#include "bills/engine/BillDescriptor.h"
#include "bills/engine/BillRules.h"
#include "bills/engine/BillState.h"
#include "bills/engine/LineImport.h"

#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::bills {

// What an action came to, with the texts the window shows and logs.
struct BillOutcome
{
    enum Status {
        Done,     // stored and committed
        Refused,  // a guard or the validation said no; nothing changed
        Failed,   // the database or a posting failed; everything rolled back
    };
    enum Action { Save, Delete, Audit, Red, UnAudit, Copy };

    Action action = Save;
    Status status = Done;
    bool newBill = false;   // a save of a new bill ("新增[") rather than an edit ("修改[")
    QString orderNo;        // the bill the window shows afterwards (the red copy after a reversal)
    QString loggedNo;       // the number in the log line
    QString error;          // the error text handed back to the window and logged
    QString reason;         // the database's own text of a failure
    QString boxText;        // what the message box says (empty: no box)
    std::optional<ValidationFailure> validation;
    QString logLine;        // the operator-log line written

    bool ok() const { return status == Done; }
};

// Texts of the framework's boxes.
QString orderSaveErrorText(const QString &reason); // ShowOrderSaveError
bool isDuplicateKeyReason(const QString &reason);

// Save, delete, audit, red reversal and un-audit of one bill kind on one
// connection. Each action runs in one transaction: the bill's stored status
// is changed by one conditional statement that must touch exactly one row
// before anything else is written, then the bill's rules post, then the
// transaction commits. A refusal or a failure rolls everything back. Every
// action writes its operator-log line (failures after the rollback).
class BillLifecycle
{
public:
    BillLifecycle(Connection &conn, const BillDescriptor &desc, BillEnv env);

    const BillDescriptor &descriptor() const { return m_desc; }
    const BillEnv &env() const { return m_env; }
    // The module's caption in the log lines (XTModule's name, else the caption).
    QString moduleCaption() const;

    // Stores the bill the window holds. `master` has one row; `detail` the
    // lines (blank lines are dropped here). A new bill draws its committed
    // number inside the transaction; an edited one replaces its stored rows
    // only while the stored bill is still unaudited.
    // Goods that an import of lines left to create are written in the same
    // transaction, before the lines.
    BillOutcome save(DataSet &master, DataSet &detail, WindowMode mode, const QList<NewGoods> &newGoods = {});
    // Deletes an unaudited bill.
    BillOutcome remove(const QString &orderNo);
    BillOutcome audit(const QString &orderNo);
    // On success `orderNo` of the outcome is the red copy's number.
    BillOutcome red(const QString &orderNo);
    BillOutcome unAudit(const QString &orderNo);
    // The copy action: the shown bill's master and lines as they are on
    // screen go to the copy files dtsMain.tmp and dtsDetail.tmp in `folder`
    // (files there are replaced; a missing folder fails the copy), and the
    // copy is logged.
    BillOutcome writeCopyFiles(const DataSet &master, const DataSet &detail, const QString &folder);

    // The stored bill with every column and its real lines (empty when none);
    // for an audit or un-audit (`forPosting`) the lines with the columns the
    // bill's postings read (BillDescriptor::postingLineColumns).
    BillRecord load(const QString &orderNo, bool forPosting = false);
    // A line of the detail is real (see BillDescriptor::realLineColumns).
    static bool isRealLine(const BillDescriptor &desc, const RowRef &row);

    // Proposal of the next number for a new bill (nothing written).
    QString proposeNumber();

    // The log of the actions can be switched off (benchmarks).
    void setLogging(bool on) { m_logging = on; }

private:
    std::shared_ptr<const BillRules> rules() const;
    void finish(BillOutcome &o);
    // Rolls back, marks the outcome refused or failed (the database's reason
    // kept, the box text the save-error text or `boxPrefix` + the error) and
    // writes its log line.
    BillOutcome refused(BillOutcome &o, const QString &text);
    BillOutcome failed(BillOutcome &o, const std::exception &e, const QString &boxPrefix = {});
    void writeLog(const QString &line);
    void insertRows(const QString &table, const DataSet &ds);
    QString refusalForStatus(BillOutcome::Action action, const StoredFlags &flags) const;
    // The refusal of an operator without the action's right on the module.
    QString missingRight(BillOutcome::Action action, bool newBill = false) const;
    QString namedByPayment(const QString &orderNo) const;

    Connection &m_conn;
    const BillDescriptor &m_desc;
    BillEnv m_env;
    std::shared_ptr<const BillRules> m_rules;
    bool m_logging = true;
    mutable QString m_caption;
};

// Runs `what` on `conn` in a transaction; used by generated-bill helpers.
QString billRedMemo(const QString &reversedNo); // "冲红单据[" + number + "]"

} // namespace tolvex::bills
