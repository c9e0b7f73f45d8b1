/*
 * Takes a bill through saving, deleting, audit, red reversal and un-audit, each in one database
 * transaction. What differs between kinds of bill comes from the BillDescriptor (tables, columns)
 * and the BillRules (checks and postings). The stored CheckFlag, RedFlag and HasRed decide what is
 * allowed: a conditional statement changes the bill row first, and its row count tells whether the
 * action may go on. Every way out builds a BillOutcome; refused and failed roll back before finish
 * writes the log line, while success reaches finish after the commit, except in a delete.
 */
#include "bills/engine/BillLifecycle.h"

#include "bills/engine/BillNumbers.h"
#include "bills/engine/BillPosting.h"
#include "bills/engine/PaidBills.h"
#include "bills/engine/BillValues.h"
#include "foundation/session/Session.h"
#include "foundation/session/UserLog.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/rights/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

namespace tolvex::bills {

namespace {

// The helpers outside the class share this one fixed context, so their texts are found in the same
// place of the translation files.
QString tr(const char *text)
{
    return QCoreApplication::translate("tolvex::bills::BillLifecycle", text);
}

// The text ends with an open bracket; finish adds the caption and the closing one.
QString actionVerb(BillOutcome::Action a, bool newBill)
{
    switch (a) {
    case BillOutcome::Save: return newBill ? tr("新增[") : tr("修改[");
    case BillOutcome::Delete: return tr("删除[");
    case BillOutcome::Audit: return tr("审核[");
    case BillOutcome::Red: return tr("冲红[");
    case BillOutcome::UnAudit: return tr("反审核[");
    case BillOutcome::Copy: return tr("复制[");
    }
    return {};
}

const QString kN = QStringLiteral("n");

// A failed save of a new bill shows its proposed number again.
void restoreNumber(DataSet &master, DataSet &detail, const QString &key, const QString &shownNo, WindowMode mode)
{
    // An edit keeps the number it was opened with, so there is nothing to put back.
    if (mode == WindowMode::Edit)
        return;
    try {
        if (!master.isEmpty()) {
            master.setValue(key, shownNo);
            master.checkBrowseMode();
        }
        if (detail.isActive() && detail.hasField(key)) {
            // Writing the number into each line must not set off the handlers that react to an
            // operator's change.
            DataSet::ChangeHandlerSuspender still(detail);
            for (int row = 0; row < detail.recordCount(); ++row) {
                detail.moveToRow(row);
                detail.setValue(key, shownNo);
            }
            detail.checkBrowseMode();
            detail.first();
        }
    } catch (const std::exception &) {
    }
}

} // namespace

// ---------------------------------------------------------------------------

BillEnv BillEnv::fromSession(const Session &s)
{
    // The values are copied, so a lifecycle keeps the settings it was built with even if the
    // session changes later.
    BillEnv e;
    e.userNo = s.strUserNo;
    e.userName = s.strUserName;
    e.userCode = s.strUserCode;
    e.minusStorage = s.blnMinusStorage;
    e.underCostSale = s.blnUnderCostSale;
    e.storageCountType = s.intStorageCountType;
    e.orgDptNo = s.strOrgDptNo;
    e.getBillType = s.intGetBillType;
    e.orderNoLength = s.intOrderNoLength;
    e.buyPriceType = s.intBuyPriceType;
    e.saleGetPriceType = s.intSGetPriceType;
    e.accountNo = s.intCurAccountNo;
    return e;
}

BillEnv BillEnv::fromSession()
{
    return fromSession(session());
}

QString BillRecord::orderNo() const
{
    return value(QStringLiteral("OrderNo")).toString();
}

QVariant BillRecord::value(const QString &column) const
{
    // A missing row or column gives an invalid QVariant, which reads as an empty string or 0, so
    // callers need no check of their own for columns that only some bills have.
    if (isEmpty() || !master->hasField(column))
        return {};
    return master->value(column);
}

QString orderSaveErrorText(const QString &reason)
{
    if (isDuplicateKeyReason(reason))
        return tr("单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。");
    return tr("单据保存失败！失败原因：") + reason;
}

bool isDuplicateKeyReason(const QString &reason)
{
    // SQLite: "UNIQUE constraint failed: ..."; PostgreSQL: SQLSTATE 23505,
    // "duplicate key value violates unique constraint" (or its translation).
    return reason.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
           || reason.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive)
           || reason.contains(QLatin1String("23505"))
           || reason.contains(QStringLiteral("重复键"));
}

QString billRedMemo(const QString &reversedNo)
{
    return tr("冲红单据[") + reversedNo + QLatin1Char(']');
}

// ---------------------------------------------------------------------------

BillLifecycle::BillLifecycle(Connection &conn, const BillDescriptor &desc, BillEnv env)
    : m_conn(conn), m_desc(desc), m_env(std::move(env))
{
    if (m_desc.makeRules)
        m_rules = m_desc.makeRules();
    // The plain BillRules stands in when the descriptor makes none, so the other methods use
    // m_rules without testing it.
    if (!m_rules)
        m_rules = std::make_shared<BillRules>();
}

std::shared_ptr<const BillRules> BillLifecycle::rules() const { return m_rules; }

QString BillLifecycle::moduleCaption() const
{
    // The name stored in the database comes first and the translated descriptor caption is the
    // fallback, also when the query fails. The result is kept, so a later change of the name is
    // not picked up by this object.
    if (m_caption.isEmpty()) {
        try {
            m_caption = GetModuleName(m_conn, m_desc.moduleNo);
        } catch (const DbError &) {
        }
        if (m_caption.isEmpty())
            m_caption = QCoreApplication::translate("tolvex::bills::Captions", m_desc.caption.toUtf8().constData());
    }
    return m_caption;
}

void BillLifecycle::writeLog(const QString &line)
{
    if (!m_logging)
        return;
    WriteUserLog(m_conn, m_env.userName, line);
}

void BillLifecycle::finish(BillOutcome &o)
{
    // The success paths assign no status and rely on that of a fresh outcome. A saved new bill
    // gives "新增[", the caption, "]" and "完毕,单据编号为(" with the number; the posting actions close the
    // bracket with a space before it.
    const QString verb = actionVerb(o.action, o.newBill);
    const QString caption = moduleCaption();
    if (o.status == BillOutcome::Done) {
        const bool posting = o.action == BillOutcome::Audit || o.action == BillOutcome::Red
                             || o.action == BillOutcome::UnAudit;
        o.logLine = verb + caption + (posting ? QStringLiteral(" ]") : QStringLiteral("]")) + tr("完毕,单据编号为(")
                    + o.loggedNo + QLatin1Char(')');
    } else if (o.action == BillOutcome::Save || o.action == BillOutcome::Copy) {
        o.logLine = verb + caption + tr("]发生错误,单据编号为(") + o.loggedNo + tr("),原因:") + o.error;
    } else if (o.action == BillOutcome::Delete) {
        o.logLine = verb + caption + tr("]失败！,单据编号为(") + o.loggedNo + tr(")  原因:") + o.error;
    } else {
        o.logLine = verb + caption + tr("]发生错误,单据编号为(") + o.loggedNo + tr(",原因:") + o.error;
    }
    // A successful delete wrote its line inside its transaction.
    if (!(o.action == BillOutcome::Delete && o.status == BillOutcome::Done)) {
        try {
            writeLog(o.logLine);
        } catch (const DbError &) {
            // The action stands; the log failure is not the bill's.
        }
    }
}

namespace {

BillOutcome lifecycleOutcome(BillOutcome::Action action, const QString &orderNo)
{
    BillOutcome o;
    o.action = action;
    o.orderNo = orderNo;
    // Both numbers start as the bill acted on; red replaces them with the number of the red copy
    // once it is committed.
    o.loggedNo = orderNo;
    return o;
}

} // namespace

BillOutcome BillLifecycle::writeCopyFiles(const DataSet &master, const DataSet &detail, const QString &folder)
{
    // An inactive or empty master still gives a copy outcome, only with an empty number in its log
    // line.
    BillOutcome o = lifecycleOutcome(BillOutcome::Copy,
                                     master.isActive() && !master.isEmpty() ? master.value(m_desc.keyColumn).toString()
                                                                            : QString());
    try {
        const QDir dir(folder);
        master.saveToFile(dir.filePath(QStringLiteral("dtsMain.tmp")));
        detail.saveToFile(dir.filePath(QStringLiteral("dtsDetail.tmp")));
    } catch (const Error &e) {
        o.status = BillOutcome::Failed;
        o.error = e.text();
        o.boxText = tr("单据复制失败！原因：") + o.error;
    }
    finish(o);
    return o;
}

BillOutcome BillLifecycle::refused(BillOutcome &o, const QString &text)
{
    // The rollback comes before finish, because a log line written inside the abandoned
    // transaction would disappear with it. It also runs for refusals made before a transaction was
    // opened.
    m_conn.rollback();
    o.status = BillOutcome::Refused;
    o.error = text;
    o.boxText = text;
    finish(o);
    return o;
}

BillOutcome BillLifecycle::failed(BillOutcome &o, const std::exception &e, const QString &boxPrefix)
{
    m_conn.rollback();
    o.status = BillOutcome::Failed;
    // A DbError can carry the bare reason of the database, which is preferred to what() and also
    // kept in o.reason. Without a prefix the box text comes from orderSaveErrorText, which
    // recognises a duplicate number.
    if (auto *db = dynamic_cast<const DbError *>(&e))
        o.reason = db->reason();
    o.error = o.reason.isEmpty() ? QString::fromStdString(e.what()) : o.reason;
    o.boxText = boxPrefix.isEmpty() ? orderSaveErrorText(o.error) : boxPrefix + o.error;
    finish(o);
    return o;
}

bool BillLifecycle::isRealLine(const BillDescriptor &desc, const RowRef &row)
{
    // Each listed column must hold visible text. Spaces count as blank, but a 0 counts as filled,
    // since its text is "0". With no columns listed, every line is real.
    for (const QString &c : desc.realLineColumns) {
        const QVariant v = row.value(c);
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

void BillLifecycle::insertRows(const QString &table, const DataSet &ds)
{
    const QString sql = GetInsertSQL(m_conn, table, ds);
    // An empty statement is thrown as an error, so the surrounding transaction is given up instead
    // of storing half a bill.
    if (sql.isEmpty())
        throw DbError(table == m_desc.masterTable ? tr("生成主表SQL时为空") : tr("生成细表SQL时为空"));
    InsertDataSetRows(m_conn, sql, ds);
}

// Reads the bill as the connection sees it now, including uncommitted changes of the running
// transaction. The detail set always exists but stays unopened for a bill without lines.
BillRecord BillLifecycle::load(const QString &orderNo, bool forPosting)
{
    BillRecord r;
    r.master = std::make_unique<DataSet>();
    r.master->open(m_conn, QStringLiteral("SELECT * FROM %1 WHERE %2 = :n").arg(m_desc.masterTable, m_desc.keyColumn),
                   {{kN, orderNo}});
    r.detail = std::make_unique<DataSet>();
    if (m_desc.hasLines()) {
        // The postings of some bills read a few line columns only.
        const QString columns = forPosting && !m_desc.postingLineColumns.isEmpty()
                                    ? m_desc.postingLineColumns.join(QStringLiteral(", "))
                                    : QStringLiteral("*");
        r.detail->open(m_conn,
                       QStringLiteral("SELECT %3 FROM %1 WHERE %2 = :n ORDER BY SerialNo")
                           .arg(m_desc.detailTable, m_desc.keyColumn, columns),
                       {{kN, orderNo}});
        // The filter keeps a reference to the descriptor for as long as the data set lives, so the
        // descriptor must outlive the returned record.
        const BillDescriptor &desc = m_desc;
        r.detail->setFilterPredicate([&desc](const RowRef &row) { return isRealLine(desc, row); });
        r.detail->setFiltered(true);
        r.detail->first();
    }
    return r;
}

QString BillLifecycle::proposeNumber()
{
    // This number is for showing only: save takes its own with takeBillNo, and the two can differ.
    return proposeBillNo(m_conn, m_env, m_desc.billName);
}

QString BillLifecycle::refusalForStatus(BillOutcome::Action action, const StoredFlags &f) const
{
    // Called once the conditional statement has changed no row, this only chooses the words. The
    // last text of each action is the remaining case: for a red reversal of an existing bill with
    // HasRed 0 and RedFlag 0, what is left is that it was not audited.
    switch (action) {
    case BillOutcome::Audit:
        if (!f.exists)
            return tr("空单不能审核！");
        return tr("该单已审核，不能再次审核。");
    case BillOutcome::Red:
        if (!f.exists)
            return tr("空单不能冲红！");
        if (f.hasRed == 1)
            return tr("该单已冲红，不能再次冲红。");
        if (f.redFlag == 1)
            return tr("红字单据不能冲红。");
        return tr("该单未审核，不能冲红。");
    case BillOutcome::UnAudit:
        if (f.exists && f.checkFlag == 1 && f.hasRed == 1)
            return tr("该单已冲红，不能反审核。");
        if (f.exists && f.checkFlag == 1 && f.redFlag == 1)
            return tr("红字单据不能反审核。");
        return tr("该单未审核，不能反审核。");
    case BillOutcome::Delete:
        if (!f.exists)
            return tr("该单已不存在，不能删除！");
        return tr("该单已审核，不能删除！");
    case BillOutcome::Save:
        if (!f.exists)
            return tr("该单已被删除，不能保存！");
        return tr("该单已审核，不能修改！");
    case BillOutcome::Copy:
        break;
    }
    return {};
}

// The right an action needs on the bill's module: "bAdd" for a new bill,
// "bEdit" for an edited one, "bDelete", "bCheck", "bRed", "bUnCheck". An
// operator without a name (nobody logged in) is not restricted, as the
// windows are not.
QString BillLifecycle::missingRight(BillOutcome::Action action, bool newBill) const
{
    if (m_env.userName.isEmpty() || m_desc.moduleNo.isEmpty())
        return {};
    QString right;
    switch (action) {
    case BillOutcome::Save: right = newBill ? QStringLiteral("bAdd") : QStringLiteral("bEdit"); break;
    case BillOutcome::Delete: right = QStringLiteral("bDelete"); break;
    case BillOutcome::Audit: right = QStringLiteral("bCheck"); break;
    case BillOutcome::Red: right = QStringLiteral("bRed"); break;
    case BillOutcome::UnAudit: right = QStringLiteral("bUnCheck"); break;
    case BillOutcome::Copy: return {};
    }
    // HasRight queries the database and can throw, so callers keep this call inside their try
    // block.
    if (HasRight(m_conn, m_env.userNo, m_desc.moduleNo, right))
        return {};
    return tr("对不起，你没有权限使用该功能！");
}

// A bill that a payment or receipt entered in its window names stays as it
// is until that payment is deleted, un-audited or reversed.
QString BillLifecycle::namedByPayment(const QString &orderNo) const
{
    const QString payNo = payingBill(m_conn, m_desc.masterTable, orderNo);
    if (payNo.isEmpty())
        return {};
    return tr("该单已被结算单《") + payNo + tr("》引用，请先删除、反审核或冲红该结算单！");
}

// ---------------------------------------------------------------------------
// Save

BillOutcome BillLifecycle::save(DataSet &master, DataSet &detail, WindowMode mode, const QList<NewGoods> &newGoods)
{
    // Checks and tidies the two data sets first and opens the transaction only when they are fit
    // to store. The work is done on the caller's own data sets, so removed blank lines and new
    // totals remain there even when the save is refused later.
    BillOutcome o;
    o.action = BillOutcome::Save;
    o.newBill = mode != WindowMode::Edit;
    const QString key = m_desc.keyColumn;

    master.checkBrowseMode();
    if (detail.isActive())
        detail.checkBrowseMode();
    // Kept for the whole method: it finds the stored bill in an edit, and it is what a new bill
    // shows again after a failure.
    const QString shownNo = master.isEmpty() ? QString() : master.value(key).toString();
    o.loggedNo = shownNo;
    o.orderNo = shownNo;

    if (master.isEmpty())
        return refused(o, tr("单据明细不能为空！"));
    try {
        if (const QString why = missingRight(BillOutcome::Save, o.newBill); !why.isEmpty())
            return refused(o, why);
    } catch (const std::exception &e) {
        return failed(o, e);
    }
    // An edit stores over the bill the window loaded unaudited; a copy loaded
    // while the bill was audited (or reversed) is stale whatever the stored
    // bill is now.
    if (mode == WindowMode::Edit) {
        for (const char *flag : {"CheckFlag", "RedFlag", "HasRed"}) {
            const QString f = QString::fromLatin1(flag);
            if (master.hasField(f) && master.value(f).toInt() != 0)
                return refused(o, tr("该单已被其他用户修改，请重新打开后再保存！"));
        }
    }

    // Blank lines are never stored; a line that is only partly filled is
    // refused rather than dropped where the bill says so.
    if (m_desc.hasLines() && detail.isActive()) {
        // A filter such as the one load sets would hide the very lines this loop looks for, and
        // row + 1 would no longer be the line's place in the full list.
        detail.setFiltered(false);
        for (int row = 0; row < detail.recordCount(); ++row) {
            const RowRef line = detail.rowRef(row);
            if (isRealLine(m_desc, line))
                continue;
            for (const QString &c : m_desc.partLineColumns) {
                const QVariant v = line.value(c);
                if (!v.isNull() && !v.toString().trimmed().isEmpty()) {
                    o.validation = ValidationFailure{m_desc.partLineMessage.arg(row + 1), m_desc.realLineColumns.value(0), true};
                    return refused(o, o.validation->message);
                }
            }
            // A goods typed that was never found is named, not dropped; the
            // save opens no picker.
            if (m_desc.realLineColumns.contains(QStringLiteral("GoodsNo"), Qt::CaseInsensitive)) {
                for (const QString &c : {QStringLiteral("GoodsCode"), QStringLiteral("GoodsName")}) {
                    const QString text = detail.hasField(c) ? line.value(c).toString().trimmed() : QString();
                    if (text.isEmpty())
                        continue;
                    o.validation = ValidationFailure{tr("第%1行的商品“%2”不存在，请重新选择商品！").arg(row + 1).arg(text),
                                                     QStringLiteral("GoodsCode"), true};
                    return refused(o, o.validation->message);
                }
            }
        }
        DataSet::ControlsDisabler quiet(detail);
        // Counting down keeps the remaining indexes valid: after row 2 is deleted the old row 3
        // becomes row 2, and a loop counting up would skip it.
        for (int row = detail.recordCount() - 1; row >= 0; --row) {
            if (!isRealLine(m_desc, detail.rowRef(row))) {
                detail.moveToRow(row);
                detail.deleteRow();
            }
        }
        detail.first();
    }

    try {
        // The rules may still change lines here, so this must come before the sums are taken.
        m_rules->prepareSave(master, detail);
        // The master's totals are the lines' sums.
        for (const MasterTotal &t : m_desc.totals) {
            if (master.hasField(t.masterColumn) && detail.isActive() && detail.hasField(t.detailColumn))
                master.setValue(t.masterColumn, amountParam(sumOf(detail, t.detailColumn)));
        }
        if (master.hasField(QStringLiteral("RecordCount")) && detail.isActive())
            master.setValue(QStringLiteral("RecordCount"), detail.recordCount());
        // A stored bill is unaudited until its audit: the status columns
        // are the engine's, never the caller's.
        for (const char *flag : {"CheckFlag", "RedFlag", "HasRed"}) {
            const QString f = QString::fromLatin1(flag);
            if (master.hasField(f))
                master.setValue(f, 0);
        }
        for (const char *column : {"CheckMan", "CheckDate", "RedMan", "RedDate"}) {
            const QString f = QString::fromLatin1(column);
            if (master.hasField(f))
                master.setValue(f, QVariant());
        }
        master.checkBrowseMode();
    } catch (const std::exception &e) {
        return failed(o, e);
    }

    // The rules judge the bill with its final totals and cleared status, before any row is locked
    // or number taken.
    if (auto failure = m_rules->validate(master, detail)) {
        o.validation = failure;
        return refused(o, failure->message);
    }

    QString number = shownNo;
    try {
        // The removal of the old rows, the new number, new goods and all inserts take effect
        // together or not at all.
        Transaction tx(m_conn);
        if (mode == WindowMode::Edit) {
            // The stored bill must still be unaudited: a stale window never
            // overwrites an audited bill.
            const int n = m_conn.execUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = :n AND COALESCE(CheckFlag,0)=0")
                                                .arg(m_desc.masterTable, key),
                                            {{kN, shownNo}});
            // Edits are stored as delete and insert. No row deleted means the bill is gone or
            // audited, and the flags tell which. The lines are deleted only after this test, and
            // the COALESCE lets a null CheckFlag count as unaudited.
            if (n != 1) {
                const StoredFlags f = readStoredFlags(m_conn, m_desc, shownNo);
                m_conn.rollback();
                return refused(o, refusalForStatus(BillOutcome::Save, f));
            }
            if (m_desc.hasLines())
                m_conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :n").arg(m_desc.detailTable, key), {{kN, shownNo}});
        } else {
            // Taken only after the checks above, so a bill they refuse uses up no number.
            number = takeBillNo(m_conn, m_env, m_desc.billName);
            if (number.isEmpty()) {
                m_conn.rollback();
                // No exception exists at this point, so the outcome is filled by hand; it counts
                // as Failed, not Refused, because the operator's entries are not the cause.
                o.status = BillOutcome::Failed;
                o.error = tr("存取单号时失败！");
                o.boxText = o.error;
                finish(o);
                return o;
            }
        }
        master.setValue(key, number);
        master.checkBrowseMode();
        // The lines are tied to the master by this column, so each needs the number just taken
        // before it is inserted.
        if (detail.isActive() && detail.hasField(key)) {
            DataSet::ControlsDisabler quiet(detail);
            DataSet::ChangeHandlerSuspender still(detail);
            for (int row = 0; row < detail.recordCount(); ++row) {
                detail.moveToRow(row);
                detail.setValue(key, number);
            }
            detail.checkBrowseMode();
            detail.first();
        }
        // This shares the transaction, so goods created for a bill that then fails are not left
        // behind. It comes before the inserts because it works on the lines about to be stored.
        if (!newGoods.isEmpty() && detail.isActive())
            createPendingGoods(m_conn, newGoods, detail);
        insertRows(m_desc.masterTable, master);
        if (m_desc.hasLines() && detail.isActive() && detail.recordCount() > 0)
            insertRows(m_desc.detailTable, detail);
        // The date is the server's, so a wrong workstation clock has no effect. checkSave runs
        // after the inserts and can therefore query the bill as stored; throwing BillRefusal
        // undoes them.
        BillContext ctx{m_conn, m_desc, m_env, GetServerTime(m_conn).date()};
        m_rules->checkSave(ctx, master, detail);
        tx.commit();
    } catch (const BillRefusal &r) {
        m_conn.rollback();
        // After the rollback the number taken belongs to no stored bill. If the window showed 0007
        // and the save took 0009, it shows 0007 again.
        restoreNumber(master, detail, key, shownNo, mode);
        return refused(o, r.message());
    } catch (const std::exception &e) {
        m_conn.rollback();
        restoreNumber(master, detail, key, shownNo, mode);
        return failed(o, e);
    }
    // For a new bill this is the number really stored, which the caller should use from here on.
    o.orderNo = number;
    o.loggedNo = number;
    finish(o);
    return o;
}

// ---------------------------------------------------------------------------
// Delete

BillOutcome BillLifecycle::remove(const QString &orderNo)
{
    BillOutcome o = lifecycleOutcome(BillOutcome::Delete, orderNo);
    try {
        if (const QString why = missingRight(BillOutcome::Delete); !why.isEmpty())
            return refused(o, why);
        Transaction tx(m_conn);
        // The delete doubles as the status test. It is provisional until the commit: when a
        // payment turns out to name the bill, refused rolls back and the master row is there
        // again.
        const int n = m_conn.execUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = :n AND COALESCE(CheckFlag,0)=0")
                                            .arg(m_desc.masterTable, m_desc.keyColumn),
                                        {{kN, orderNo}});
        if (n != 1)
            return refused(o, refusalForStatus(BillOutcome::Delete, readStoredFlags(m_conn, m_desc, orderNo)));
        if (const QString why = namedByPayment(orderNo); !why.isEmpty())
            return refused(o, why);
        if (m_desc.hasLines())
            m_conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :n").arg(m_desc.detailTable, m_desc.keyColumn),
                        {{kN, orderNo}});
        // For a successful delete finish writes nothing, so the line is written here, in the same
        // transaction. A log failure therefore undoes the delete, whereas after the other actions
        // it is ignored.
        finish(o); // builds the line
        writeLog(o.logLine);
        tx.commit();
    } catch (const std::exception &e) {
        return failed(o, e, tr("删除单据失败！，原因："));
    }
    return o;
}

// ---------------------------------------------------------------------------
// Audit, red reversal, un-audit

BillOutcome BillLifecycle::audit(const QString &orderNo)
{
    BillOutcome o = lifecycleOutcome(BillOutcome::Audit, orderNo);
    if (orderNo.isEmpty())
        return refused(o, tr("空单不能审核！"));
    try {
        if (const QString why = missingRight(BillOutcome::Audit); !why.isEmpty())
            return refused(o, why);
        // What asks the operator asks before the transaction; the rules check
        // the same again inside it without asking.
        if (m_rules->asksBeforeAudit(m_env)) {
            BillRecord shown = load(orderNo, true);
            // A missing or already audited bill raises no question; the conditional update below
            // refuses it with the proper text. The context has no date yet, so askBeforeAudit must
            // not depend on one.
            if (!shown.isEmpty() && shown.intValue(QStringLiteral("CheckFlag")) != 1) {
                BillContext ctx{m_conn, m_desc, m_env, QDate()};
                if (const QString why = m_rules->askBeforeAudit(ctx, shown); !why.isEmpty())
                    return refused(o, why);
            }
        }
        Transaction tx(m_conn);
        // audit, red and unAudit all make this call before they touch the bill row. Keeping that
        // one order prevents two of them from each waiting for what the other holds.
        LockBillGoods(m_conn, m_desc, orderNo);
        const QDate today = GetServerTime(m_conn).date();
        // When two operators audit the same bill, the second update finds CheckFlag already 1,
        // changes no row and is refused, so the postings run once.
        const int n = m_conn.execUpdate(
            QStringLiteral("UPDATE %1 SET CheckFlag=1, CheckMan=:m, CheckDate=:d WHERE %2 = :n AND COALESCE(CheckFlag,0)=0")
                .arg(m_desc.masterTable, m_desc.keyColumn),
            {{QStringLiteral("m"), m_env.userName}, {QStringLiteral("d"), today}, {kN, orderNo}});
        if (n != 1)
            return refused(o, refusalForStatus(BillOutcome::Audit, readStoredFlags(m_conn, m_desc, orderNo)));
        // Loaded after the update, so the rules see CheckFlag 1 with the auditor and date. If
        // checkAudit objects, the rollback takes the flag back as well.
        BillRecord bill = load(orderNo, true);
        BillContext ctx{m_conn, m_desc, m_env, today, orderNo, false, orderNo};
        if (const QString why = m_rules->checkAudit(ctx, bill); !why.isEmpty())
            return refused(o, why);
        m_rules->postAudit(ctx, bill);
        tx.commit();
    } catch (const BillRefusal &r) {
        return refused(o, r.message());
    } catch (const std::exception &e) {
        return failed(o, e);
    }
    finish(o);
    return o;
}

BillOutcome BillLifecycle::red(const QString &orderNo)
{
    BillOutcome o = lifecycleOutcome(BillOutcome::Red, orderNo);
    if (!m_desc.hasRed)
        return refused(o, tr("该单据不能冲红。"));
    if (orderNo.isEmpty())
        return refused(o, tr("空单不能冲红！"));
    try {
        if (const QString why = missingRight(BillOutcome::Red); !why.isEmpty())
            return refused(o, why);
        // A bill generated by another one has to follow its source, so it is turned away before
        // anything is changed.
        if (isGeneratedBill(m_conn, m_desc, orderNo))
            return refused(o, tr("该单由其他单据审核生成，只能通过原单据冲红。"));
        Transaction tx(m_conn);
        LockBillGoods(m_conn, m_desc, orderNo);
        const QDate today = GetServerTime(m_conn).date();
        // The plain CheckFlag=1 already fails for null, which means unaudited. RedFlag and HasRed
        // need COALESCE, because null <> 1 is not true in SQL and would wrongly block a bill whose
        // flags were never set.
        const int n = m_conn.execUpdate(
            QStringLiteral("UPDATE %1 SET HasRed=1 WHERE %2 = :n AND CheckFlag=1 AND COALESCE(RedFlag,0)<>1 "
                           "AND COALESCE(HasRed,0)<>1")
                .arg(m_desc.masterTable, m_desc.keyColumn),
            {{kN, orderNo}});
        if (n != 1)
            return refused(o, refusalForStatus(BillOutcome::Red, readStoredFlags(m_conn, m_desc, orderNo)));
        if (const QString why = namedByPayment(orderNo); !why.isEmpty())
            return refused(o, why);
        // All columns are loaded, not the short posting list, because the copy made from this
        // record is stored as a full bill.
        BillRecord original = load(orderNo);
        BillContext ctx{m_conn, m_desc, m_env, today, orderNo, true};
        if (const QString why = m_rules->checkRed(ctx, original); !why.isEmpty())
            return refused(o, why);

        // The red copy: the stored bill, all columns, its real lines.
        const QString redNo = takeBillNo(m_conn, m_env, m_desc.billName);
        if (redNo.isEmpty())
            return refused(o, tr("取单号失败！"));
        BillRecord red;
        red.master = original.master->clone();
        red.master->first();
        red.master->setValue(m_desc.keyColumn, redNo);
        // Bills have different columns, so one that a table lacks is passed over.
        auto setIf = [](DataSet &ds, const QString &f, const QVariant &v) {
            if (ds.hasField(f))
                ds.setValue(f, v);
        };
        setIf(*red.master, QStringLiteral("RedFlag"), 1);
        setIf(*red.master, QStringLiteral("RedMan"), m_env.userName);
        setIf(*red.master, QStringLiteral("RedDate"), today);
        // The original was loaded after its HasRed became 1, so the clone carries that 1 and must
        // drop it. CheckFlag is not touched here, so the copy stays audited like the original
        // unless redResetMaster says otherwise.
        setIf(*red.master, QStringLiteral("HasRed"), 0);
        setIf(*red.master, QStringLiteral("Memo"), billRedMemo(orderNo));
        // An amount of 120 becomes -120. The resets follow the negation, so a column in both lists
        // ends with its reset value; the lines below keep the same order.
        for (const QString &f : m_desc.redNegateMaster)
            setIf(*red.master, f, negated(red.master->value(f)));
        for (auto it = m_desc.redResetMaster.cbegin(); it != m_desc.redResetMaster.cend(); ++it)
            setIf(*red.master, it.key(), it.value());
        red.master->checkBrowseMode();
        red.detail = original.detail->clone();
        if (m_desc.hasLines()) {
            const BillDescriptor &desc = m_desc;
            // Only real lines are renumbered, negated and stored; blank ones in the original do
            // not reach the red copy.
            red.detail->setFilterPredicate([&desc](const RowRef &row) { return isRealLine(desc, row); });
            red.detail->setFiltered(true);
            for (int row = 0; row < red.detail->recordCount(); ++row) {
                red.detail->moveToRow(row);
                red.detail->setValue(m_desc.keyColumn, redNo);
                for (const QString &f : m_desc.redNegateDetail)
                    setIf(*red.detail, f, negated(red.detail->value(f)));
                for (auto it = m_desc.redResetDetail.cbegin(); it != m_desc.redResetDetail.cend(); ++it)
                    setIf(*red.detail, it.key(), it.value());
            }
            red.detail->checkBrowseMode();
            red.detail->first();
        }
        // The last chance for the rules to adjust the copy: changes made to it after the inserts
        // would not be stored.
        m_rules->prepareRedCopy(red, original);
        insertRows(m_desc.masterTable, *red.master);
        if (m_desc.hasLines() && red.detail->recordCount() > 0)
            insertRows(m_desc.detailTable, *red.detail);
        // From here on the postings cost the red copy, whose number was not known when the context
        // was built. postRed runs after the inserts, so it can find the copy in the tables.
        ctx.costedNo = redNo;
        m_rules->postRed(ctx, red, original);
        tx.commit();
        // Set only after the commit, so a failed reversal still reports and logs the original
        // number.
        o.orderNo = redNo;
        o.loggedNo = redNo;
    } catch (const BillRefusal &r) {
        return refused(o, r.message());
    } catch (const std::exception &e) {
        return failed(o, e); // the window stays on the bill
    }
    finish(o);
    return o;
}

BillOutcome BillLifecycle::unAudit(const QString &orderNo)
{
    BillOutcome o = lifecycleOutcome(BillOutcome::UnAudit, orderNo);
    if (orderNo.isEmpty())
        return refused(o, tr("该单未审核，不能反审核。"));
    try {
        if (const QString why = missingRight(BillOutcome::UnAudit); !why.isEmpty())
            return refused(o, why);
        if (isGeneratedBill(m_conn, m_desc, orderNo))
            return refused(o, tr("该单由其他单据审核生成，只能通过原单据反审核。"));
        Transaction tx(m_conn);
        LockBillGoods(m_conn, m_desc, orderNo);
        const QDate today = GetServerTime(m_conn).date();
        // The mirror of the audit update: auditor and date are cleared with the flag, and a bill
        // that is red or already reversed is left as it is.
        const int n = m_conn.execUpdate(
            QStringLiteral("UPDATE %1 SET CheckFlag=0, CheckMan='', CheckDate=NULL WHERE %2 = :n AND CheckFlag=1 "
                           "AND COALESCE(RedFlag,0)<>1 AND COALESCE(HasRed,0)<>1")
                .arg(m_desc.masterTable, m_desc.keyColumn),
            {{kN, orderNo}});
        if (n != 1)
            return refused(o, refusalForStatus(BillOutcome::UnAudit, readStoredFlags(m_conn, m_desc, orderNo)));
        // Asked after the update, so a wrong status is reported before a payment is; a refusal
        // here also restores the audit mark.
        if (const QString why = namedByPayment(orderNo); !why.isEmpty())
            return refused(o, why);
        // The record already shows CheckFlag 0, so postUnaudit must not look to that flag for the
        // earlier state.
        BillRecord bill = load(orderNo, true);
        BillContext ctx{m_conn, m_desc, m_env, today, orderNo, true};
        if (const QString why = m_rules->checkUnaudit(ctx, bill); !why.isEmpty())
            return refused(o, why);
        m_rules->postUnaudit(ctx, bill);
        tx.commit();
    } catch (const BillRefusal &r) {
        return refused(o, r.message());
    } catch (const std::exception &e) {
        return failed(o, e);
    }
    finish(o);
    return o;
}

} // namespace tolvex::bills
