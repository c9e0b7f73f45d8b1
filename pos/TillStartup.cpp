/*
 * Takes the till from the choice of mode to a logged-in cashier, and handles the shop choice and
 * the clearing of demo data. IniMain drives the sequence: paths and connection settings, server,
 * local store, shop, shop values, log-in, then the online downloads and uploads. Windows are
 * reached through StartupScreens, while results travel through the shared till() state and the
 * settings file. The order matters, because the helpers here read the settings file through the
 * path IniMain stores in till(), and later steps test blnOnLine to see which mode was really
 * reached.
 */
#include "pos/TillStartup.h"

#include "pos/CustomerDevices.h"
#include "pos/LocalStore.h"
#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/Receipts.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillError.h"
#include "pos/TillPrompts.h"
#include "pos/TillState.h"
#include "pos/TransferRules.h"

#include "platform/AppPaths.h"
#include "platform/dataset/DataSet.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tolvex::pos {

namespace {

// Looks the text up under the context "TillStartup"; Qt gives back the source text when no
// translation is found.
QString tr(const char *text)
{
    return QCoreApplication::translate("TillStartup", text);
}

// Reads the file named in till() afresh on each call, so strQTIniFile must be set before this or
// sys() is used.
QString opt(const QString &key)
{
    return QTReadIniString(till().strQTIniFile, ini::Options, key);
}

QString sys(const QString &key)
{
    return QTReadIniString(till().strQTIniFile, ini::SysSet, key);
}

// Reads the first row only, so the caller checks for an empty set first. NULL becomes an empty
// text, which number parsing rejects, so InitShopSysSet then keeps the run-time value it had.
QString columnText(const RowSet &rows, const QString &column)
{
    const QVariant v = rows.value(0, column);
    if (v.isNull())
        return {};
    // Numbers as their shortest text whatever the server gives ("10.5000", 10.5).
    static const QStringList numeric{QStringLiteral("AmountPoint"), QStringLiteral("PerJFAmount")};
    // AmountPoint and PerJFAmount are listed by name because they may arrive as text. AmountPoint
    // is later read with toInt, which refuses "2.00" but accepts "2".
    if (numeric.contains(column, Qt::CaseInsensitive) || v.typeId() == QMetaType::Double
        || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        bool ok = false;
        const Decimal d = Decimal::fromVariant(v, &ok);
        if (ok)
            return d.toString();
    }
    // Other types, and values that do not convert to a decimal, end up here as trimmed text.
    return v.toString().trimmed();
}

} // namespace

// The folder comes from AppPaths, which main() initialises before it calls IniMain.
QString tillIniFile()
{
    return AppPaths::file(QStringLiteral("SysFile/QTSet.ini"));
}

QString tillLocalStoreFile()
{
    return AppPaths::file(QStringLiteral("SysFile/Velko.db"));
}

// True means the start-up may go on, not that the server is connected: the cashier's consent to
// offline work returns true as well. Callers must look at blnOnLine for the mode.
bool InitConnectToServer(StartupScreens &screens)
{
    TillState &s = till();
    ServerLogin login = readServerLogin(s.strQTIniFile);
    // Only the server and login name are required; an empty password is still tried.
    if (login.server.isEmpty() || login.login.isEmpty()) {
        if (!screens.editConnection())
            return false;
        // The window saved to the settings file, so the copy read above is out of date.
        login = readServerLogin(s.strQTIniFile);
    }
    if (ConnectPosAccount(login.server, login.login, login.password))
        return true;
    // A server that answered has been told about already; offering to work
    // offline "because the server cannot be reached" would be untrue.
    if (lastPosAccountFault() != PosAccountFault::Server)
        return false;
    return prompts().ask(tr("连接服务器失败,不能进行【连网销售】！系统进入【断网销售】模式。 \r\n是否进入【断网销售】吗？"),
                         tr("提示"));
}

// Each false return ends the program. An exception that is not caught here goes up to main(),
// which shows it and returns 1.
bool IniMain(StartupScreens &screens)
{
    TillState &s = till();
    // The mode flags start at false, so a run that skips or fails the connection counts as offline
    // in the tests below.
    s.blnOnLine = false;
    s.blnDemoData = false;
    s.blnQTIsWinXP = false;

    const int mode = screens.chooseMode();
    s.strQTIniFile = tillIniFile();
    s.strLocalStoreFile = tillLocalStoreFile();
    // Must follow the assignment of strQTIniFile, and comes before InitConnectToServer tries the
    // server.
    readTillConnectionSettings(s.strQTIniFile);
    if (mode == 0)
        return false;
    // Mode 2 skips the server altogether, leaving blnOnLine false.
    if (mode == 1 && !InitConnectToServer(screens))
        return false;

    QString error;
    // The store is made ready before it is opened; a failure is fatal in both modes, since the
    // local database is used online too.
    if (!ensureLocalStore(s.strLocalStoreFile, &error)) {
        prompts().message(tr("不能与本地数据库连接！") + QLatin1Char('\n') + error, tr("错误"), TillPrompts::Icon::Error);
        return false;
    }
    if (!OpenLocalDatabase(s.strLocalStoreFile))
        return false;
    // The receipt templates beside the settings file (a missing one is the
    // shipped default); the settings window's device tests.
    try {
        ensureReceiptTemplates(QFileInfo(s.strQTIniFile).absolutePath());
    } catch (const std::exception &e) {
        // A template failure is shown but does not stop the start-up.
        QTShowErrorMsg(errorText(e));
    }
    installDeviceTests();

    // Choosing a shop needs the server, because freeShops and takeShop work on its QTShop table.
    // Offline, a till without a shop therefore cannot start.
    if (!IsShopConfigured()) {
        if (!s.blnOnLine) {
            prompts().message(tr("连接服务器失败,无法选择零售店! \r\n请以连网模式登陆选择零售店."), tr("错误"),
                              TillPrompts::Icon::Error);
            return false;
        }
        if (!screens.selectShop())
            return false;
    }

    if (s.blnOnLine) {
        const QString serverDay = QTGetServerTime().toString(QStringLiteral("yyyy-MM-dd"));
        const QString tillDay = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Only the calendar day is compared: 08:00 against 20:00 on the same day passes, 23:59
        // against 00:01 the next day warns. The start-up continues either way.
        if (serverDay != tillDay)
            prompts().message(tr("该收银机的日期与服务器的日期不一致！，请校对时间。"), QString(),
                              TillPrompts::Icon::Information);
    }

    // Runs before the log-in so that shop, shift and options are already in till() when the log-in
    // window opens.
    InitShopInfo();

    if (s.blnDemoData)
        QTShowHintMsg(tr("您现在使用的是演示数据，当正式使用时可以进入前台主界面，\r\n按下Ctrl+Alt+Shift+C 清空数据 重新配置您的正式数据！"));
    if (!screens.loginCashier())
        return false;
    // Online work waits for a successful log-in. The shop-wide settings come first, then the
    // incremental download; tables that fail are reported there and do not stop the start.
    if (s.blnOnLine) {
        InitShopSysSet();
        DownloadBaseData(1);
        // Shifts handed over while offline reach the server now.
        if (dm().conClient.scalar(QStringLiteral("SELECT COUNT(*) FROM QTOnOverOrder WHERE COALESCE(OverFlag,0) = 1"))
                .toLongLong()
            > 0)
            UploadLocalData();
    }
    return true;
}

// Fills till() from the settings file first, then looks up shop and store names in the current
// database. Missing or unreadable numbers get defaults here, so later code needs no check of its
// own.
void InitShopInfo()
{
    TillState &s = till();
    const QString shopNo = sys(QStringLiteral("ShopNo"));
    const QString storeNo = sys(QStringLiteral("StoreNo"));

    s.fltPoundage = Decimal::fromVariant(opt(QStringLiteral("poundage")));
    bool ok = false;
    const int amountPoint = opt(QStringLiteral("AmountPoint")).toInt(&ok);
    // An empty or non-numeric entry gives 3; "0" is a valid number and stays 0.
    s.intAmountPoint = ok ? amountPoint : 3;
    const std::optional<Decimal> perPoint = Decimal::parse(opt(QStringLiteral("PerJFAmount")));
    s.fltPerJFAmount = perPoint ? *perPoint : Decimal(1);
    // The keys are phrased as "not", so the flags are inverted: "0" gives true, while "1", an
    // empty entry or other text gives false.
    s.blnSPDiscount = opt(QStringLiteral("SPNotDiscount")) == QLatin1String("0");
    s.blnVIPDiscount = opt(QStringLiteral("VIPNotDiscount")) == QLatin1String("0");
    s.blnVoucherOn = opt(QStringLiteral("Voucher")) == QLatin1String("1");

    // The open shift is the local row's; the settings file only caches it.
    s.strOnOverOrderNo = sys(QStringLiteral("OnOverOrderNo"));
    s.strOnOperatorNo = sys(QStringLiteral("OnOperatorNo"));
    const QString onDate = sys(QStringLiteral("OnDate"));
    // Without a cached date the shift date starts from QTGetServerTime().
    s.dtOnDate = onDate.isEmpty() ? QTGetServerTime() : datavalue::parseDateTime(onDate);
    // Has to come after the cached shift values are loaded, as it settles them against the local
    // row.
    reconcileShiftState();

    // toInt fails on an empty entry, which selects 29 and shows the hint. Any whole number is
    // accepted; the range is not checked here.
    const int prefix = opt(QStringLiteral("prefix")).toInt(&ok);
    if (ok) {
        s.intScalePrefix = prefix;
    } else {
        s.intScalePrefix = 29;
        QTShowHintMsg(tr("请设置电子称条码前缀！"));
    }
    const QString codeLen = opt(QStringLiteral("Barcodetype"));
    if (codeLen == QLatin1String("5") || codeLen == QLatin1String("4")) {
        s.intScaleCodeLen = codeLen.toInt();
    } else {
        s.intScaleCodeLen = 5;
        QTShowHintMsg(tr("请设置电子称条码位数！"));
    }

    Connection &c = dm().current();
    // Cleared before the lookups, so a number that matches no row leaves empty fields and not
    // those of an earlier shop.
    s.strShopNo.clear();
    s.strShopCode.clear();
    s.strShopName.clear();
    s.strStoreNo.clear();
    s.strStoreName.clear();
    QSqlQuery q = c.exec(QStringLiteral("SELECT ShopNo, ShopCode, ShopName FROM QTShop WHERE ShopNo = :s"),
                         {{QStringLiteral("s"), shopNo}});
    if (q.next()) {
        s.strShopNo = q.value(0).toString();
        s.strShopCode = q.value(1).toString();
        s.strShopName = q.value(2).toString();
    }
    // Releases the first result before the second query runs on the same connection.
    q.finish();
    QSqlQuery st = c.exec(QStringLiteral("SELECT StoreNo, StoreName FROM JBStore WHERE StoreNo = :s"),
                          {{QStringLiteral("s"), storeNo}});
    if (st.next()) {
        s.strStoreNo = st.value(0).toString();
        s.strStoreName = st.value(1).toString();
    }
}

// Copies the lowest-numbered QTSysSet row into the settings file and then into part of till().
// With no row on the server, file and state stay as they are.
void InitShopSysSet()
{
    TillState &s = till();
    const RowSet rows = readRows(dm().conServer, QStringLiteral("SELECT * FROM QTSysSet ORDER BY SysSetNo") +
                                                     dm().conServer.dialect().limit(1));
    if (rows.rows.isEmpty())
        return;
    QList<IniEntry> entries;
    for (const char *key : {"Header", "HeaderExplain", "Footer", "FooterExplain"}) {
        const QString k = QLatin1String(key);
        // Header and footer texts are taken from the server only where the till has none, so texts
        // edited on this till survive the next online start.
        if (opt(k).isEmpty())
            entries.append({ini::Options, k, columnText(rows, k)});
    }
    // These keys, in contrast, are overwritten at each online start, so local edits to them do not
    // last.
    for (const char *key : {"PrintContent", "PrintDiscount", "PrintCardNo", "PrintOrderNo", "PrintDisAmount",
                            "PrintPOSEmployee", "AmountPoint", "PerJFAmount", "SPNotDiscount", "VIPNotDiscount",
                            "Voucher"}) {
        const QString k = QLatin1String(key);
        entries.append({ini::Options, k, columnText(rows, k)});
    }
    // One call writes the whole list. If it raises, the assignments below are not reached and the
    // run-time values stay unchanged.
    QTWriteIniValues(s.strQTIniFile, entries);
    bool ok = false;
    const int amountPoint = columnText(rows, QStringLiteral("AmountPoint")).toInt(&ok);
    // A NULL or unreadable column keeps what InitShopInfo loaded, for example the default 3.
    if (ok)
        s.intAmountPoint = amountPoint;
    const std::optional<Decimal> perPoint = Decimal::parse(columnText(rows, QStringLiteral("PerJFAmount")));
    if (perPoint)
        s.fltPerJFAmount = *perPoint;
    s.blnVoucherOn = columnText(rows, QStringLiteral("Voucher")) == QLatin1String("1");
}

// ClearDemoData puts these names straight into its DELETE statements, so they must stay fixed
// table names. A table not listed keeps its rows; DownLog is absent because its stamps are reset,
// not deleted.
const QStringList &demoDataTables()
{
    static const QStringList tables{
        QStringLiteral("JBEmployee"), QStringLiteral("JBGoods"), QStringLiteral("JBGoodsType"),
        QStringLiteral("JBStore"), QStringLiteral("QTAddCardAmount"), QStringLiteral("QTCardDiscount"),
        QStringLiteral("QTCards"), QStringLiteral("QTCashier"), QStringLiteral("QTCashierRight"),
        QStringLiteral("QTHalSaleOrder"), QStringLiteral("QTHalSaleOrderDetail"), QStringLiteral("QTOnOverOrder"),
        QStringLiteral("QTSaleORder"), QStringLiteral("QTSysSet"), QStringLiteral("QTLaybyDetail1"),
        QStringLiteral("QTLayby"), QStringLiteral("QTVoucher"), QStringLiteral("QTSaleORderDetail"),
        QStringLiteral("QTShop"), QStringLiteral("QTShopTem"), QStringLiteral("JBGoodsBarCode")};
    return tables;
}

// Works in two steps that cannot share a transaction, a database and a file. If the second fails,
// false is returned although the local tables are already empty.
bool ClearDemoData()
{
    TillState &s = till();
    Connection &local = dm().conClient;
    try {
        Transaction tx(local);
        // With the marks at 0, the next incremental download asks for stamps from max(0, 0 - 5) =
        // 0 and so fetches the tables in full.
        local.exec(QStringLiteral("UPDATE DownLog SET DownLogNo = 0"));
        for (const QString &t : demoDataTables())
            local.exec(QStringLiteral("DELETE FROM %1").arg(t));
        tx.commit();
    } catch (const std::exception &e) {
        prompts().message(tr("清空数据错误，错误原因：") + errorText(e), QString(), TillPrompts::Icon::Information);
        return false;
    }
    try {
        // Forgets server, shop and shift in one write. OverFlag "1" stands for a handed-over
        // shift, so no shift counts as open, and the devices are switched off until they are set
        // up again.
        QTWriteIniValues(s.strQTIniFile, {{ini::ConnectSet, QStringLiteral("ServerName"), QString()},
                                          {ini::ConnectSet, QStringLiteral("DBAPSW"), QString()},
                                          {ini::SysSet, QStringLiteral("ShopNo"), QString()},
                                          {ini::SysSet, QStringLiteral("StoreNo"), QString()},
                                          {ini::SysSet, QStringLiteral("OnOverOrderNo"), QString()},
                                          {ini::SysSet, QStringLiteral("OnDate"), QString()},
                                          {ini::SysSet, QStringLiteral("OnOperatorNo"), QString()},
                                          {ini::SysSet, QStringLiteral("OverFlag"), QStringLiteral("1")},
                                          {ini::SysSet, QStringLiteral("OnverBoxAmount"), QStringLiteral("0")},
                                          {ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("N")},
                                          {ini::HardWareSet, QStringLiteral("HaveScreen"), QStringLiteral("N")},
                                          {ini::HardWareSet, QStringLiteral("HaveCashBox"), QStringLiteral("N")}});
    } catch (const std::exception &e) {
        prompts().message(tr("清空数据错误，错误原因：") + errorText(e), QString(), TillPrompts::Icon::Information);
        return false;
    }
    return true;
}

// A NULL IsRegist counts as free. The LEFT JOIN keeps shops without a matching store, whose store
// code and name come out empty. The column order must match the field order of ShopChoice.
QList<ShopChoice> freeShops()
{
    QList<ShopChoice> out;
    QSqlQuery q = dm().conServer.exec(QStringLiteral(
        "SELECT a.ShopNo, a.StoreNo, a.ShopCode, a.ShopName, b.StoreCode, b.StoreName FROM QTShop a "
        "LEFT JOIN JBStore b ON a.StoreNo = b.StoreNo WHERE COALESCE(a.IsRegist,0) = 0 ORDER BY a.ShopNo"));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString()});
    return out;
}

// Finds a shop whether or not it is taken; an unknown number gives a ShopChoice with empty fields.
ShopChoice describeShop(const QString &shopNo)
{
    QSqlQuery q = dm().conServer.exec(
        QStringLiteral("SELECT a.ShopNo, a.StoreNo, a.ShopCode, a.ShopName, b.StoreCode, b.StoreName FROM QTShop a "
                       "LEFT JOIN JBStore b ON a.StoreNo = b.StoreNo WHERE a.ShopNo = :s"),
        {{QStringLiteral("s"), shopNo}});
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
}

// The list from freeShops may be stale by now, so the update itself tests IsRegist. If two tills
// pick the same shop, the first changes 1 row and the second 0.
bool takeShop(const ShopChoice &shop)
{
    Connection &c = dm().conServer;
    {
        Transaction tx(c);
        const int n = c.execUpdate(
            QStringLiteral("UPDATE QTShop SET IsRegist = 1 WHERE ShopNo = :s AND COALESCE(IsRegist,0) = 0"),
            {{QStringLiteral("s"), shop.shopNo}});
        if (n != 1) {
            QTShowHintMsg(tr("该零售店已被其他收银机选用，请重新选择！"));
            return false;
        }
        tx.commit();
    }
    // Written only after the commit, so a till that lost the shop never records it as its own.
    QTWriteIniValues(till().strQTIniFile, {{ini::SysSet, QStringLiteral("ShopNo"), shop.shopNo},
                                           {ini::SysSet, QStringLiteral("StoreNo"), shop.storeNo}});
    return true;
}

} // namespace tolvex::pos
