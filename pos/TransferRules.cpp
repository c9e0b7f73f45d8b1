/*
 * Moves data between the server and the till's local store in both directions. DownloadBaseData
 * walks a fixed list of tables and copies each by stamp or whole, UploadLocalData sends local
 * sales and then handed-over shifts, and the lay-by functions fetch what the local store lacks.
 * Batch functions report a failing item and go on with the next, while DownloadWholeTable and
 * DownloadLayby raise their errors to the caller. Server data is read before the local rows it
 * replaces are deleted.
 */
#include "pos/TransferRules.h"

#include "pos/LaybyRules.h"

#include "pos/QTProAndFunc.h"
#include "pos/SaleSave.h"
#include "pos/TDMFM.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"

#include <QCoreApplication>

namespace tolvex::pos {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TransferRules", text);
}

// Shared by the transfers in this file; an empty function means no progress is shown.
ProgressText g_progress;

void progress(const QString &text)
{
    // Calling an empty std::function would throw, so it is tested first.
    if (g_progress && !text.isEmpty())
        g_progress(text);
}

// Relies on the rows being sorted by DownLogNo, as the last row is taken as the highest. An empty
// set or a NULL stamp gives 0.
qint64 lastStamp(const RowSet &rows)
{
    if (rows.rows.isEmpty())
        return 0;
    const QVariant v = rows.value(rows.size() - 1, QStringLiteral("DownLogNo"));
    return v.isNull() ? 0 : v.toLongLong();
}

void reportDownloadError(const QString &table, const QString &reason)
{
    prompts().message(tr("下载表") + table + tr("出错！！原因：") + reason, QString(), TillPrompts::Icon::Error);
}

} // namespace

void setTransferProgress(ProgressText p)
{
    g_progress = std::move(p);
}

// Built once on the first call, so the step texts keep the language installed at that moment;
// main() installs the translations before the start-up.
const QList<DownloadStep> &downloadList()
{
    static const QList<DownloadStep> list{
        {tr("正在从服务器下载更新的仓库资料,请稍候.........."), QStringLiteral("JBStore"), QStringLiteral("StoreNo"), CopyKind::ByStamp},
        {tr("正在从服务器下载更新的导购员资料,请稍候.........."), QStringLiteral("JBEmployee"), QStringLiteral("EmployeeNo"), CopyKind::ByStamp},
        {tr("正在从服务器下载更新的商品资料,请稍候.........."), QStringLiteral("JBGoodsType"), QStringLiteral("GoodsTypeNo"), CopyKind::Whole},
        {{}, QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), CopyKind::ByStamp},
        {{}, QStringLiteral("QTVoucher"), QStringLiteral("VoucherNo"), CopyKind::ByStamp},
        {tr("正在从服务器下载更新的零售店相关资料,请稍候.........."), QStringLiteral("QTShop"), QStringLiteral("ShopNo"), CopyKind::ByStamp, true},
        {{}, QStringLiteral("QTShopTem"), QStringLiteral("ShopTemNo"), CopyKind::ByStamp, true},
        {{}, QStringLiteral("QTCards"), QStringLiteral("CardNo"), CopyKind::ByStamp},
        {{}, QStringLiteral("QTCashier"), QStringLiteral("CashierNo"), CopyKind::ByStamp, true},
        {{}, QStringLiteral("JBGoodsBarCode"), QStringLiteral("BarCode"), CopyKind::Whole},
        {{}, QStringLiteral("QTCashierRight"), QStringLiteral("CashierNo"), CopyKind::Whole},
        {{}, QStringLiteral("QTCardDiscount"), QStringLiteral("IntegralNo"), CopyKind::Whole},
        {{}, QStringLiteral("QTSysSet"), QStringLiteral("SysSetNo"), CopyKind::Whole},
    };
    return list;
}

// Tables are independent of each other: a failure adds the name to the result and the loop
// continues.
QStringList DownloadBaseData(int mode)
{
    progress(tr("正在从服务器下载更新的基本资料,请稍候.........."));
    QStringList failed;
    for (const DownloadStep &step : downloadList()) {
        progress(step.stepText);
        bool ok = true;
        // DownloadWholeTable raises its error, unlike DownloadTable, which reports it and returns
        // false. This catch brings both to the same result.
        if (step.kind == CopyKind::Whole) {
            try {
                DownloadWholeTable(step.table, step.keyColumn);
            } catch (const std::exception &e) {
                reportDownloadError(step.table, errorText(e));
                ok = false;
            }
        } else {
            // Tables marked wholeAtStart get mode 2 even in an incremental run: with mode 1,
            // QTCashier is copied whole while JBGoods goes by stamp.
            ok = DownloadTable(step.table, step.keyColumn, step.wholeAtStart ? 2 : mode);
        }
        if (!ok)
            failed << step.table;
    }
    return failed;
}

bool DownloadTable(const QString &table, const QString &keyColumn, int mode)
{
    Connection &server = dm().conServer;
    Connection &local = dm().conClient;
    try {
        // Table and column names cannot be bound as SQL parameters, so they pass checkedName
        // before going into the statement text.
        checkedName(table);
        checkedName(keyColumn);
        if (mode == 1) {
            // A mark of 100 reads stamps from 95 up; a mark of 3 gives -2, which is raised to 0.
            const qint64 mark = GetDownLogNo(local, table);
            const RowSet rows = readRows(
                server,
                QStringLiteral("SELECT * FROM %1 WHERE COALESCE(DownLogNo,0) >= :n ORDER BY DownLogNo").arg(table),
                {{QStringLiteral("n"), qMax<qint64>(0, mark - kStampMargin)}});
            Transaction tx(local);
            // The old row of each key goes before the new one is inserted, so a changed row does
            // not end up twice. Local rows deleted on the server are not noticed in this mode.
            for (int i = 0; i < rows.size(); ++i)
                local.execUpdate(QStringLiteral("DELETE FROM %1 WHERE %2 = :k").arg(table, keyColumn),
                                 {{QStringLiteral("k"), rows.value(i, keyColumn)}});
            copyRows(local, table, rows);
            // Saved in the same transaction as the rows, so the mark cannot run ahead of data that
            // was not stored.
            SetDownLogNo(local, table, lastStamp(rows));
            tx.commit();
        } else {
            // The highest stamp is read before the table. If it is 200 and row 201 arrives before
            // the copy, the mark stays 200 and the next run reads 201 again; the other order could
            // skip a row.
            const RowSet stamps =
                readRows(server, QStringLiteral("SELECT MAX(COALESCE(DownLogNo,0)) AS DownLogNo FROM %1").arg(table));
            Transaction tx(local);
            DownloadWholeTable(table, keyColumn);
            SetDownLogNo(local, table, lastStamp(stamps));
            tx.commit();
        }
        return true;
    } catch (const std::exception &e) {
        reportDownloadError(table, errorText(e));
        return false;
    }
}

void DownloadWholeTable(const QString &table, const QString &keyColumn)
{
    Q_UNUSED(keyColumn);
    Connection &local = dm().conClient;
    // Reading comes before the local delete, so a server failure leaves the local rows untouched.
    const RowSet rows = readRows(dm().conServer, QStringLiteral("SELECT * FROM %1").arg(checkedName(table)));
    Transaction tx(local);
    local.exec(QStringLiteral("DELETE FROM %1").arg(table));
    copyRows(local, table, rows);
    tx.commit();
}

// Server and local store cannot share a transaction, so each shift is committed on the server
// first and deleted locally after. A break in between leaves a duplicate, not a loss.
int UploadLocalData()
{
    // Held until the function returns, covering both sales and shifts.
    const LocalUploadLock lock;
    Connection &server = dm().conServer;
    Connection &local = dm().conClient;
    const qint64 sales = local.scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toLongLong();
    QStringList shifts;
    {
        // The numbers are collected and the query closed before the loop deletes from the same
        // table.
        QSqlQuery q = local.exec(
            QStringLiteral("SELECT OrderNo FROM QTOnOverOrder WHERE COALESCE(OverFlag,0) = 1 ORDER BY OrderNo"));
        while (q.next())
            shifts << q.value(0).toString();
    }
    progress(tr("正在上传本地数据到服务器,请稍候.............. \r\n 共：(") + QString::number(sales)
             + tr(")条销售记录,(") + QString::number(shifts.size()) + tr(")条交接班信息"));
    // Failed sales open the count: 2 failed sales and 1 failed shift return 3.
    int failed = int(UploadLocalSales().size());
    for (const QString &no : shifts) {
        try {
            const QVariantMap key{{QStringLiteral("no"), no}};
            {
                Transaction tx(server);
                // Makes a repeat harmless: a shift that reached the server but was not deleted
                // locally counts 1 here, so it is not copied again, only removed below.
                if (server.scalar(QStringLiteral("SELECT COUNT(*) FROM QTOnOverOrder WHERE OrderNo = :no"), key)
                        .toLongLong()
                    == 0)
                    copyRows(server, QStringLiteral("QTOnOverOrder"),
                             readRows(local, QStringLiteral("SELECT * FROM QTOnOverOrder WHERE OrderNo = :no"), key));
                tx.commit();
            }
            Transaction tx(local);
            // The flag is tested again so that only a handed-over shift can be deleted.
            local.execUpdate(QStringLiteral("DELETE FROM QTOnOverOrder WHERE OrderNo = :no AND COALESCE(OverFlag,0) = 1"),
                             key);
            tx.commit();
        } catch (const std::exception &e) {
            ++failed;
            prompts().message(tr("上传交接班信息单[") + no + tr("]失败！原因：") + errorText(e), QString(),
                              TillPrompts::Icon::Error);
        }
    }
    return failed;
}

// The shop number comes from till(), so InitShopInfo must have filled it.
int DownloadShopLaybys()
{
    Connection &local = dm().conClient;
    QStringList numbers;
    {
        QSqlQuery q = dm().conServer.exec(QStringLiteral("SELECT OrderNo FROM QTLayBy WHERE ShopNo = :s ORDER BY OrderNo"),
                                          {{QStringLiteral("s"), till().strShopNo}});
        while (q.next())
            numbers << q.value(0).toString();
    }
    int copied = 0;
    for (const QString &no : numbers) {
        try {
            // The check sits inside the try, so a failing lookup also costs only this lay-by.
            if (local.scalar(QStringLiteral("SELECT COUNT(*) FROM QTLayBy WHERE OrderNo = :no"),
                             {{QStringLiteral("no"), no}})
                    .toLongLong()
                > 0)
                continue;
            DownloadLayby(no);
            ++copied;
        } catch (const std::exception &e) {
            reportDownloadError(QStringLiteral("QTLayBy ") + no, errorText(e));
        }
    }
    return copied;
}

void DownloadLayby(const QString &orderNo)
{
    Connection &server = dm().conServer;
    Connection &local = dm().conClient;
    const QVariantMap key{{QStringLiteral("no"), orderNo}};
    // Head and lines are both read before the local transaction begins, so a failed read writes
    // nothing.
    const RowSet head = readRows(server, QStringLiteral("SELECT * FROM QTLayBy WHERE OrderNo = :no"), key);
    const RowSet lines = readRows(server, QStringLiteral("SELECT * FROM QTLayByDetail1 WHERE OrderNo = :no"), key);
    Transaction tx(local);
    copyRows(local, QStringLiteral("QTLayBy"), head);
    copyRows(local, QStringLiteral("QTLayByDetail1"), lines);
    // Marked in the same transaction, so the copy and its mark are stored together or not at all.
    markLaybyDownloaded(local, orderNo);
    tx.commit();
}

} // namespace tolvex::pos
