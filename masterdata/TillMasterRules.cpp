/*
 * Validates and stores the master data of the tills: shops, counters, cashiers with their rights,
 * and the receipt settings. The check functions touch no database; they return the first problem
 * with the field to focus, or an empty result when there is none. Rights are kept as one row per
 * right, with cashierRightBoxes deciding which ids get written. Settings are read from the first
 * row or from defaults, and saving works for both because an update that hits nothing turns into
 * an insert. Deleting a cashier and saving settings each run in a transaction of their own.
 */
#include "masterdata/TillMasterRules.h"

#include "platform/core/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/security/PasswordHash.h"

#include <QCoreApplication>

namespace tolvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TillMasterRules", text);
}

// Only the number 1 counts as set; null, 0 and other numbers read as false. This fits
// saveTillSettings, which writes the flags as 0 or 1.
bool flagOf(const QVariant &v)
{
    return !v.isNull() && v.toInt() == 1;
}

} // namespace

TillMasterCheck checkShop(const QString &shopCode, const QString &shopName, const QString &storeNo)
{
    if (shopCode.trimmed().isEmpty())
        return {tr("店代码不能为空"), QStringLiteral("ShopCode")};
    // The length is taken from the untrimmed text, so leading and trailing spaces count towards
    // the 8 characters, unlike in the test for emptiness above.
    if (shopCode.size() > 8)
        return {tr("店代码长度不能大于8"), QStringLiteral("ShopCode")};
    if (shopName.trimmed().isEmpty())
        return {tr("店名称不能为空"), QStringLiteral("ShopName")};
    if (storeNo.trimmed().isEmpty())
        return {tr("店仓库不能为空"), QStringLiteral("StoreNo")};
    return {};
}

TillMasterCheck checkShopTem(const QString &code, const QString &name, const QString &shopNo)
{
    if (code.trimmed().isEmpty())
        return {tr("柜组代码不能为空"), QStringLiteral("ShopTemCode")};
    if (name.trimmed().isEmpty())
        return {tr("柜组名称不能为空"), QStringLiteral("ShopTemName")};
    if (shopNo.trimmed().isEmpty())
        return {tr("所属店不能为空"), QStringLiteral("ShopNo")};
    return {};
}

TillMasterCheck checkCashier(const QString &code, const QString &name, const QString &password,
                             const QString &shopNo, bool newCashier)
{
    if (code.trimmed().isEmpty())
        return {tr("收银员代码不能为空!"), QStringLiteral("CashierCode")};
    if (name.trimmed().isEmpty())
        return {tr("收银员名称不能为空!"), QStringLiteral("CashierName")};
    // A password is demanded only for a new cashier; an existing one may be saved with the field
    // empty. It is not trimmed, since spaces can be part of a password.
    if (newCashier && password.isEmpty())
        return {tr("密码不能为空!"), QStringLiteral("Password")};
    if (shopNo.trimmed().isEmpty())
        return {tr("零售店不能为空!"), QStringLiteral("ShopNo")};
    return {};
}

// The list is built on the first call and kept, so its captions stay in the language active at
// that moment; translators must be installed earlier. The ids run from 1 to 20, the range
// readCashierRights accepts, so a further right needs a change in both places.
const QList<CashierRightBox> &cashierRightBoxes()
{
    static const QList<CashierRightBox> boxes{
        {1, QStringLiteral("suichkCurrClass"), tr("前台当班")},
        {2, QStringLiteral("suichkChangeClass"), tr("前台交班")},
        {3, QStringLiteral("suichkSale"), tr("前台销售")},
        {4, QStringLiteral("siuchkQrySale"), tr("零售查询")},
        {5, QStringLiteral("suiChkChangePWd"), tr("修改密码")},
        {6, QStringLiteral("suichkSysSet"), tr("参数设置")},
        {7, QStringLiteral("suichkQryGoods"), tr("浏览商品")},
        {8, QStringLiteral("suichkDiscount"), tr("打折")},
        {9, QStringLiteral("suichkChangePrice"), tr("改售价")},
        {10, QStringLiteral("suichkReturn"), tr("退货")},
        {11, QStringLiteral("suichkGive"), tr("赠送")},
        {12, QStringLiteral("suichkAdd"), tr("充减积分")},
        {13, QStringLiteral("suichkOpenBox"), tr("取钱箱款")},
        {14, QStringLiteral("suichkQryVIPCards"), tr("浏览会员资料")},
        {15, QStringLiteral("suichkAdjustAmount"), tr("抹零")},
        {16, QStringLiteral("suiChkADDAmount"), tr("储值卡冲值")},
        {17, QStringLiteral("suiChkChangeCardPsw"), tr("修改卡密码")},
        {18, QStringLiteral("suichkDelline"), tr("删除行")},
        {19, QStringLiteral("suichkdelbill"), tr("删单")},
        {20, QStringLiteral("siuchkQryStore"), tr("库存明细")},
    };
    return boxes;
}

QList<int> readCashierRights(Connection &conn, const QString &cashierNo)
{
    QList<int> rights;
    QSqlQuery q = conn.exec(QStringLiteral("SELECT RightID FROM QTCashierRight WHERE CashierNo = :no ORDER BY RightID"),
                            {{QStringLiteral("no"), cashierNo}});
    while (q.next()) {
        const int r = q.value(0).toInt();
        // Ids outside the known range and repeated rows are dropped: stored rows 3, 3 and 25 give
        // the list with just 3.
        if (r >= 1 && r <= 20 && !rights.contains(r))
            rights << r;
    }
    return rights;
}

// Replaces the whole set of rights, so an empty list removes them all. No transaction is opened
// here; a caller that needs the delete and the inserts to succeed or fail together must hold one
// around the call.
void writeCashierRights(Connection &conn, const QString &cashierNo, const QList<int> &rights)
{
    conn.exec(QStringLiteral("DELETE FROM QTCashierRight WHERE CashierNo = :no"), {{QStringLiteral("no"), cashierNo}});
    // Walking the known boxes and not the given list filters the input: {3, 3, 25} inserts a
    // single row for 3, because duplicates and unknown ids have no box of their own.
    for (const CashierRightBox &box : cashierRightBoxes())
        if (rights.contains(box.rightId))
            conn.exec(QStringLiteral("INSERT INTO QTCashierRight(CashierNo, RightID) VALUES(:no, :r)"),
                      {{QStringLiteral("no"), cashierNo}, {QStringLiteral("r"), box.rightId}});
}

QString cashierPasswordHash(const QString &password)
{
    return PasswordHash::hash(password);
}

// Rights refer to the cashier by number, so they go first and no moment exists in which rights
// remain without their cashier. One commit covers both deletes. An unknown number deletes nothing
// and is not an error.
void DeleteCashierRecord(Connection &conn, const QString &cashierNo)
{
    Transaction tx(conn);
    const QVariantMap key{{QStringLiteral("no"), cashierNo}};
    conn.exec(QStringLiteral("DELETE FROM QTCashierRight WHERE CashierNo = :no"), key);
    conn.exec(QStringLiteral("DELETE FROM QTCashier WHERE CashierNo = :no"), key);
    tx.commit();
}

TillSettingsRow readTillSettings(Connection &conn)
{
    TillSettingsRow row;
    // The fields below are taken by position, so this column list and the indexes 0 to 15 must be
    // kept in step. With several rows, the lowest SysSetNo wins.
    QSqlQuery q = conn.exec(QStringLiteral(
        "SELECT SysSetNo, Header, HeaderExplain, Footer, FooterExplain, PrintContent, PrintDiscount, PrintCardNo, "
        "PrintOrderNo, PrintDisAmount, PrintPOSEmployee, AmountPoint, PerJFAmount, SPNotDiscount, VIPNotDiscount, "
        "Voucher FROM QTSysSet ORDER BY SysSetNo"));
    // Without a stored row the defaults exist in memory only; nothing is written until
    // saveTillSettings is called with them. Taking first() requires that receiptContents is not
    // empty.
    if (!q.next()) {
        row.sysSetNo = QStringLiteral("1");
        row.printContent = receiptContents().first();
        row.perJFAmount = Decimal(1).toVariant();
        return row;
    }
    row.sysSetNo = q.value(0).toString();
    row.header = q.value(1).toString();
    row.headerExplain = q.value(2).toString();
    row.footer = q.value(3).toString();
    row.footerExplain = q.value(4).toString();
    row.printContent = q.value(5).toString();
    row.printDiscount = flagOf(q.value(6));
    row.printCardNo = flagOf(q.value(7));
    row.printOrderNo = flagOf(q.value(8));
    row.printDisAmount = flagOf(q.value(9));
    row.printPOSEmployee = flagOf(q.value(10));
    // Null means not set and becomes 2, while a stored 0 stays 0.
    row.amountPoint = q.value(11).isNull() ? 2 : q.value(11).toInt();
    // Null is kept as null and not turned into 0, so an unset amount stays distinguishable. Other
    // values pass through Decimal, on saving as well.
    row.perJFAmount = q.value(12).isNull() ? QVariant() : Decimal::fromVariant(q.value(12)).toVariant();
    row.spNotDiscount = flagOf(q.value(13));
    row.vipNotDiscount = flagOf(q.value(14));
    row.voucher = flagOf(q.value(15));
    return row;
}

TillMasterCheck saveTillSettings(Connection &conn, const TillSettingsRow &row)
{
    if (row.printContent.trimmed().isEmpty())
        return {tr("请选择打印内容！"), QStringLiteral("PrintContent")};
    // The same fallback key as in readTillSettings, so defaults saved for the first time land in
    // the row "1".
    const QString key = row.sysSetNo.isEmpty() ? QStringLiteral("1") : row.sysSetNo;
    // One map serves both the UPDATE and the INSERT, so a new column needs its placeholder in both
    // statements and an entry here.
    const QVariantMap values{
        {QStringLiteral("no"), key},
        {QStringLiteral("h"), row.header},
        {QStringLiteral("he"), row.headerExplain},
        {QStringLiteral("f"), row.footer},
        {QStringLiteral("fe"), row.footerExplain},
        {QStringLiteral("pc"), row.printContent},
        {QStringLiteral("pd"), int(row.printDiscount)},
        {QStringLiteral("pcn"), int(row.printCardNo)},
        {QStringLiteral("po"), int(row.printOrderNo)},
        {QStringLiteral("pda"), int(row.printDisAmount)},
        {QStringLiteral("pe"), int(row.printPOSEmployee)},
        {QStringLiteral("ap"), row.amountPoint},
        {QStringLiteral("pj"), row.perJFAmount.isNull() ? QVariant() : Decimal::fromVariant(row.perJFAmount).toVariant()},
        {QStringLiteral("sp"), int(row.spNotDiscount)},
        {QStringLiteral("vp"), int(row.vipNotDiscount)},
        {QStringLiteral("v"), int(row.voucher)},
    };
    Transaction tx(conn);
    const int n = conn.execUpdate(
        QStringLiteral("UPDATE QTSysSet SET Header = :h, HeaderExplain = :he, Footer = :f, FooterExplain = :fe, "
                       "PrintContent = :pc, PrintDiscount = :pd, PrintCardNo = :pcn, PrintOrderNo = :po, "
                       "PrintDisAmount = :pda, PrintPOSEmployee = :pe, AmountPoint = :ap, PerJFAmount = :pj, "
                       "SPNotDiscount = :sp, VIPNotDiscount = :vp, Voucher = :v WHERE SysSetNo = :no"),
        values);
    // No row had this key, as on the first save, so it is created within the same transaction.
    if (n == 0)
        conn.exec(QStringLiteral("INSERT INTO QTSysSet(SysSetNo, Header, HeaderExplain, Footer, FooterExplain, "
                                 "PrintContent, PrintDiscount, PrintCardNo, PrintOrderNo, PrintDisAmount, "
                                 "PrintPOSEmployee, AmountPoint, PerJFAmount, SPNotDiscount, VIPNotDiscount, Voucher) "
                                 "VALUES(:no, :h, :he, :f, :fe, :pc, :pd, :pcn, :po, :pda, :pe, :ap, :pj, :sp, :vp, :v)"),
                  values);
    tx.commit();
    // An empty result means saved; the only refusal returned as a result is the one for missing
    // print content, made before the transaction starts.
    return {};
}

} // namespace tolvex
