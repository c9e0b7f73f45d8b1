/*
 * Describes the till's sale bill to the bill engine and builds the SQL of the cashiers' shift log.
 * The descriptor is built on first use, kept for the life of the program and handed out by
 * reference. The shift log builder works apart from it: it appends conditions to the caller's
 * statement and puts their values into the caller's parameter map, so the returned text and the
 * map belong together when the statement runs.
 */
#include "bills/retail/TillBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/engine/DescriptorFields.h"

#include <QCoreApplication>
#include <QStringList>

namespace tolvex::bills {

namespace {

const char *const kTillCaption = QT_TRANSLATE_NOOP("tolvex::bills::Captions", "前台零售单");

BillDescriptor makeQTSaleOrder()
{
    BillDescriptor d = namedBill("TfrmQTSaleOrder", "frmQTSaleOrder", kTillCaption, "QTSaleOrder", "SQLQTSaleOrder",
                                 "SQLQTSaleOrderDetail", "TfrmSelectQTSaleORder", "XSOrder");
    // In keeping with viewOnly, each header field below is of the Display kind, and neither rules
    // nor totals are set here.
    d.viewOnly = true;
    d.hasRed = false;
    d.footerColumns = {u8("GoodsCode"), u8("Quantity"), u8("Amount")};
    d.header = {
        headerField("suiShopName", "零售店", "ShopName", HeaderField::Display),
        headerField("suidbStoreName", "仓  库", "StoreName", HeaderField::Display),
        headerField("suiDBCashier", "收银员", "CashierName", HeaderField::Display),
        headerField("suiDBEmployee", "导购员", "EmployeeName", HeaderField::Display),
        headerField("suiDBAmount", "总金额", "Amount", HeaderField::Display),
        headerField("suiDBRealAmount", "应收金额", "RealAmount", HeaderField::Display),
        headerField("suiDBAdjustAmount", "抹零金额", "AdjustAmount", HeaderField::Display),
        headerField("suiDBCardCode", "卡  号", "CardCode", HeaderField::Display),
        headerField("suidbMemo", "备  注", "Memo", HeaderField::Display),
    };
    d.printHeader = {printField("OrderNo", "单据编号"),      printField("OrderDate", "单据日期"),
                     printField("ShopName", "零售店"),       printField("StoreName", "仓  库"),
                     printField("CashierName", "收银员"),    printField("EmployeeName", "导购员"),
                     printField("RealAmount", "应收金额"),   printField("AdjustAmount", "抹零金额")};
    d.printLines = {printField("GoodsCode", "商品编号", 90),
                    printField("GoodsName", "商品名称", 150),
                    printField("Model", "规格", 70),
                    printField("BaseUnit", "单位", 40),
                    printField("Quantity", "数量", 60, true, "0.####"),
                    printField("Price", "单价", 60, false, "0.00##"),
                    printField("Amount", "金额", 80, true, "#,##0.00")};
    return d;
}

} // namespace

const BillDescriptor &qtSaleOrderDescriptor()
{
    static const BillDescriptor d = makeQTSaleOrder();
    return d;
}

// namedSql has to give its tables the aliases a, s and c and stop short of a WHERE or ORDER BY,
// since both are appended here. An empty filter adds the ORDER BY alone and leaves params as it
// came.
QString shiftLogSql(const QString &namedSql, const ShiftLogFilter &f, const Dialect &dialect, QVariantMap &params)
{
    QStringList where;
    auto period = [&](const char *column, const QDate &begin, const QDate &end, const char *key) {
        if (!begin.isValid() || !end.isValid())
            return;
        const QString b = QStringLiteral("%1b").arg(QLatin1String(key));
        const QString e = QStringLiteral("%1e").arg(QLatin1String(key));
        where << QStringLiteral("%1 >= :%2 AND %1 < :%3").arg(QLatin1String(column), b, e);
        // The upper bound is the midnight after the last day, and the condition excludes it. A
        // period of 1 to 3 March binds onb to 1 March 00:00 and one to 4 March 00:00, so a shift
        // that starts at 23:59 on the 3rd is still found.
        params.insert(b, begin.startOfDay());
        params.insert(e, end.addDays(1).startOfDay());
    };
    period("a.OnTime", f.onBegin, f.onEnd, "on");
    period("a.OverTime", f.overBegin, f.overEnd, "over");
    auto contains = [&](const char *column, const QString &text, const char *key) {
        if (text.isEmpty())
            return;
        where << dialect.like(QLatin1String(column), QLatin1Char(':') + QLatin1String(key));
        // Escaping comes before the outer percent signs are added; escaping the finished pattern
        // would turn those two into plain characters as well.
        params.insert(QLatin1String(key), QLatin1Char('%') + Dialect::likeEscape(text) + QLatin1Char('%'));
    };
    contains("s.ShopName", f.shop, "shop");
    contains("c.CashierName", f.cashier, "cashier");
    QString sql = namedSql;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY a.OrderNo");
}

void registerTillBills()
{
    BillRegistry::instance().add(qtSaleOrderDescriptor());
}

} // namespace tolvex::bills
