/*
 * Empties an account set and refills what the options ask for, all inside one transaction opened
 * by run(). Rights, password and template are checked first, so these refusals leave the data
 * untouched. clearLevels() then deletes table by table as XTTables directs, after which either
 * resetKeptBase() brings the kept base data back to its starting figures or the code lists are
 * copied from the template. The administrator row, the log entry and the organisation hook follow,
 * because the clearing could remove what they write. The progress value in m_percent is shared by
 * step() and clearLevels().
 */
#include "foundation/admin/SystemRebuild.h"

#include "database/Seed.h"
#include "database/procedures/StockProcedures.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/session/UserLog.h"
#include "platform/core/Decimal.h"
#include "platform/core/Error.h"
#include "platform/db/DbError.h"
#include "platform/security/PasswordHash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tolvex {

namespace {

QString tr(const char *text) { return QCoreApplication::translate("TfrmSysTemReset", text); }

// The opening-stock bills stay with the base data they belong to; whether
// they survive is the opening-information choice.
bool isOpeningStockTable(const QString &table)
{
    return table.compare(QLatin1String("CKInitStore"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("CKInitStoreDetail"), Qt::CaseInsensitive) == 0;
}

// The code lists copied back from the empty-books template, referred-to tables first.
const char *const kTemplateLists[] = {
    "JBAccountObj",   "JBAccountDetail", "JBExpenseType",   "JBClientLevel", "KHBChanceLevel",  "KHBClientKind",
    "KHBCreditLevel", "KHBIndustry",     "KHBInterviewType", "KHBSourece",   "KHBStatus",       "KHContactKind",
    "KHContactMeans",
};

} // namespace

void SystemRebuild::step(int percent)
{
    // The value is remembered as well as reported, because clearLevels() advances from it. Values
    // outside 0 to 100 are clamped.
    m_percent = qBound(0, percent, 100);
    if (m_progress)
        m_progress(m_percent);
}

void SystemRebuild::run(const RebuildOptions &options)
{
    if (!IsAdminUser(m_conn, m_actingCode))
        throw Error(ErrorKind::Refused, tr("只有系统管理员才拥有此功能！"));
    if (!options.keepOperators && options.adminPassword.isEmpty())
        throw Error(ErrorKind::Validation, tr("系统管理员的密码不能为空"));
    // A working copy, since opening figures live in the base data and cannot be kept without it:
    // keepOpening is dropped when keepBase is false.
    RebuildOptions o = options;
    if (!o.keepBase)
        o.keepOpening = false;

    // The template is read before anything changes.
    std::unique_ptr<QTemporaryDir> copyDir;
    // Declared after copyDir so that it is destroyed first: the connection has to let go of the
    // copied file before the temporary folder is removed.
    Connection templ;
    if (!o.keepBase) {
        if (m_template.isEmpty() || !QFile::exists(m_template))
            throw Error(ErrorKind::Io, tr("系统重建失败！原因："),
                        tr("文件%1不存在").arg(QDir::toNativeSeparators(m_template)));
        copyDir = std::make_unique<QTemporaryDir>();
        const QString copy = copyDir->filePath(QStringLiteral("template.db"));
        // The connection opens this copy, so the template file itself is only read. A missing
        // temporary folder and a failed copy are reported the same way.
        if (!copyDir->isValid() || !QFile::copy(m_template, copy))
            throw Error(ErrorKind::Io, tr("系统重建失败！原因："),
                        tr("文件%1不能读取").arg(QDir::toNativeSeparators(m_template)));
        ConnectParams p;
        p.dataFolder = copyDir->path();
        p.database = QStringLiteral("template");
        if (!templ.open(p))
            throw DbError(templ.lastError());
    }

    step(0);
    // Starts only once the template is open. An exception from here on leaves before commit().
    Transaction tx(m_conn);
    clearLevels(o);
    if (o.keepBase) {
        resetKeptBase(o.keepOpening);
    } else {
        QStringList lists;
        for (const char *table : kTemplateLists) {
            const QString name = QString::fromLatin1(table);
            // Emptied first so that the copied rows do not meet old ones with the same keys. A
            // list the template lacks stays empty here but is still named to writeEditionRows()
            // below.
            DeleteTableRows(m_conn, name);
            if (templ.tableExists(name))
                CopyTableRows(templ, m_conn, name, QString(), name);
            lists << name;
        }
        // The template holds the Chinese lists; the English edition's go over them.
        database::writeEditionRows(m_conn, lists);
    }
    // Without keepOperators the clearing covers JBUser as well, so an administrator is inserted to
    // leave someone who can log in. Only the hash of the password is stored.
    if (!o.keepOperators) {
        m_conn.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag, StopFlag) "
                                   "VALUES (:no, :code, :name, :pwd, 1, 0)"),
                    {{QStringLiteral("no"), QString::fromLatin1(database::kAdminUserNo)},
                     {QStringLiteral("code"), QString::fromLatin1(database::kAdminUserCode)},
                     {QStringLiteral("name"), database::adminUserName()},
                     {QStringLiteral("pwd"), PasswordHash::hash(o.adminPassword)}});
    }
    WriteUserLog(m_conn, m_actingName, tr("系统重建"));
    // Last, since it may write outside the account set: the organisation row
    // and its code are made again.
    if (!o.keepBase && m_organHook)
        m_organHook(m_conn);
    tx.commit();
    step(100);
}

void SystemRebuild::clearLevels(const RebuildOptions &o)
{
    // Twelve levels, from 8 down to -3, each adding 7 to the progress: from 0 the bar reaches 84
    // here, and run() sets 100 after the commit. Going from high to low keeps the deletion order
    // that TLevel lays down. Rows with SysDefault set are left out, and a NULL there counts as 0.
    for (int level = 8; level >= -3; --level) {
        step(m_percent + 7);
        QStringList tables;
        QList<int> types;
        QSqlQuery q = m_conn.exec(QStringLiteral("SELECT TableName, TType FROM XTTables "
                                                 "WHERE TLevel = :l AND COALESCE(SysDefault, 0) = 0"),
                                  {{QStringLiteral("l"), level}});
        // The names are collected before the first deletion, so no table is emptied while this
        // result is still being read.
        while (q.next()) {
            tables << q.value(0).toString();
            types << q.value(1).toInt();
        }
        for (int i = 0; i < tables.size(); ++i) {
            const QString &t = tables.at(i);
            const bool isUser = t.compare(QLatin1String("JBUser"), Qt::CaseInsensitive) == 0;
            // JBUser follows keepOperators alone. With keepBase true and keepOperators false it is
            // emptied even if its TType is 1, because the base-data test below is never reached
            // for it.
            if (isUser) {
                if (o.keepOperators)
                    continue;
            } else if (o.keepBase && (types.at(i) == 1 || isOpeningStockTable(t))) {
                // The two opening-stock tables are passed over whatever their TType. If the
                // opening figures are not wanted, resetKeptBase() deletes their rows later.
                continue;
            }
            // XTTables may name a table this account set does not have; it is skipped instead of
            // failing the rebuild.
            if (!m_conn.tableExists(t))
                continue;
            DeleteTableRows(m_conn, checkedIdentifier(t));
        }
    }
}

void SystemRebuild::resetKeptBase(bool keepOpening)
{
    // The running figures are zeroed first and the opening ones applied afterwards, so both
    // branches start from the same state. A client with NeedRecive 800 and PreAmount 500 goes to 0
    // and then to 500 when openings are kept; otherwise both fields end at 0.
    m_conn.execBatch(QStringLiteral("UPDATE JBClient SET AdvanceAmount = 0, NeedRecive = 0, SaleAmount = 0, "
                                    "SplusAmount = 0, SaleCount = 0"));
    m_conn.execBatch(QStringLiteral("UPDATE JBSupplier SET AdvanceAmount = 0, NeedPay = 0, BuyAmount = 0, "
                                    "SplusAmount = 0, BuyCount = 0"));
    m_conn.execBatch(QStringLiteral("UPDATE JBBill SET BillDate = NULL, BillLine = NULL, BillCount = NULL, OrderNo = NULL"));
    m_conn.execBatch(QStringLiteral("UPDATE JBAccountDetail SET Amount = 0"));
    m_conn.execBatch(QStringLiteral("UPDATE JBBank SET NowAmount = 0"));
    // Must come before repostOpeningStock(), or the reset would wipe any goods cost that the
    // posting sets.
    m_conn.execBatch(QStringLiteral("UPDATE JBGoods SET CostPrice = 0, LastBuyPrice = 0, LastBuyDate = NULL"));
    if (keepOpening) {
        m_conn.execBatch(QStringLiteral("UPDATE JBSupplier SET NeedPay = PreAmount"));
        m_conn.execBatch(QStringLiteral("UPDATE JBClient SET NeedRecive = PreAmount"));
        m_conn.execBatch(QStringLiteral("UPDATE JBAccountDetail SET Amount = BeginAmount"));
        m_conn.execBatch(QStringLiteral("UPDATE JBBank SET NowAmount = BeginAmount"));
        repostOpeningStock();
    } else {
        m_conn.execBatch(QStringLiteral("UPDATE JBSupplier SET PreAmount = 0"));
        m_conn.execBatch(QStringLiteral("UPDATE JBClient SET PreAmount = 0"));
        m_conn.execBatch(QStringLiteral("UPDATE JBAccountDetail SET BeginAmount = 0"));
        m_conn.execBatch(QStringLiteral("UPDATE JBBank SET BeginAmount = 0"));
        // Detail rows go before the bills they refer to through OrderNo.
        m_conn.execBatch(QStringLiteral("DELETE FROM CKInitStoreDetail"));
        m_conn.execBatch(QStringLiteral("DELETE FROM CKInitStore"));
    }
}

void SystemRebuild::repostOpeningStock()
{
    // The audited opening stock, summed by goods, store and unit cost, posts
    // into stock again at its cost.
    QSqlQuery q = m_conn.exec(QStringLiteral(
        "SELECT d.GoodsNo, d.StoreNo, d.CKPrice, SUM(COALESCE(d.Quantity, 0)) FROM CKInitStoreDetail d "
        "JOIN CKInitStore m ON m.OrderNo = d.OrderNo WHERE m.CheckFlag = 1 "
        "GROUP BY d.GoodsNo, d.StoreNo, d.CKPrice ORDER BY d.GoodsNo, d.StoreNo, d.CKPrice"));
    // One movement for each group. If a product has 10 and 4 pieces at cost 5 and 3 pieces at cost
    // 6 in one store, two movements result: 14 at 5 and 3 at 6. A NULL quantity counts as 0, and
    // bills whose CheckFlag is not 1 add nothing.
    QList<StockMovement> moves;
    while (q.next()) {
        StockMovement m;
        m.goodsNo = q.value(0).toString();
        m.storeNo = q.value(1).toString();
        m.price = Decimal::fromVariant(q.value(2));
        m.quantity = Decimal::fromVariant(q.value(3));
        m.inOutFlag = 0;
        moves << m;
    }
    if (!moves.isEmpty())
        PostStockMovements(m_conn, moves, 0);
}

} // namespace tolvex
