/*
 * Reads the figures and lists of the simple desktop from the database and builds the conditions
 * that open the records behind a line. The loaders bind their dates and keys as parameters and
 * return display texts, with a key as the third text where a line can be followed up; the drill
 * functions at the end turn such a key into a query condition. The count of unchecked bills reads
 * the view V_JXCAllOrder, so EnsureAllOrderView must have run on that database first. Nulls in
 * flags and amounts are treated as zero throughout.
 */
#include "desktop/MainDockRules.h"

#include "database/procedures/ListProcedures.h"
#include "foundation/admin/AdminRoutines.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>

namespace tolvex::desk {

namespace {

QString dockTr(const char *text)
{
    return QCoreApplication::translate("TfrmMainDock", text);
}

// A date column as the servers return it (date, date-time or text).
QDate dateOfValue(const QVariant &v)
{
    // An invalid date stands for null, and formatting it later gives an empty text.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Ten characters are just the date part, so a text with a time of day behind it still reads;
    // any other layout gives an invalid date.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// Whole days of a period on a date column, the two dates bound.
QString periodOn(const Dialect &d, const QString &column, QVariantMap &params, const QDate &begin, const QDate &end)
{
    // Adds to the caller's map and keeps what is already there. The names are fixed, so a query
    // can hold only one such period.
    params.insert(QStringLiteral("pb"), begin);
    params.insert(QStringLiteral("pe"), end);
    // The column is cut to its date first, so a record made in the afternoon of the last day still
    // counts; comparing the raw value with that date would lose it.
    return QStringLiteral("%1 >= :pb AND %1 <= :pe").arg(d.dateOf(column));
}

// A number as a person reads it: no trailing zeros after the point.
QString plainNumber(const QVariant &v)
{
    bool ok = false;
    // Null is shown as 0, and a value that is no number is shown as its own text.
    const Decimal n = Decimal::fromVariant(v.isNull() ? QVariant(0) : v, &ok);
    if (!ok)
        return v.toString();
    QString s = n.toString();
    // Zeros are cut only behind a point: "12.500" becomes "12.5" and "3.00" becomes "3", while
    // "100" must not shrink to "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// Unlike plainNumber, this keeps the trailing zeros of the amount; null and unreadable values are
// handled the same way.
QString money(const QVariant &v)
{
    bool ok = false;
    const Decimal n = Decimal::fromVariant(v.isNull() ? QVariant(0) : v, &ok);
    return ok ? n.toString(2) : v.toString();
}

// UNION ALL pairs columns by position, so every entry must select the same five in the same order.
// The two store-check tables hold deliveries and returns together, told apart by InOutTypeNo,
// where 2 is a return and null counts as 1. The kind names are data as well as text: bills are
// grouped and filtered by them, so changing one also changes the keys and the translation source.
const char *const kAllOrderParts[] = {
    "SELECT OrderNo, OrderDate, '进货订单' AS OrderType, CheckFlag, Operator FROM JHOrder",
    "SELECT OrderNo, OrderDate, '进货退回单' AS OrderType, CheckFlag, Operator FROM JHReOrder",
    "SELECT OrderNo, OrderDate, '销售订单' AS OrderType, CheckFlag, Operator FROM XSOrder",
    "SELECT OrderNo, OrderDate, '销售退回单' AS OrderType, CheckFlag, Operator FROM XSReOrder",
    "SELECT OrderNo, OrderDate, CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN '采购退货出库单' ELSE '采购收货入库单' END AS OrderType, CheckFlag, Operator FROM CKJHCheck",
    "SELECT OrderNo, OrderDate, CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN '销售退货入库单' ELSE '销售发货出库单' END AS OrderType, CheckFlag, Operator FROM CKXSCheck",
    "SELECT OrderNo, OrderDate, '采购费用单' AS OrderType, CheckFlag, Operator FROM JHExpense",
    "SELECT OrderNo, OrderDate, '采购付款单' AS OrderType, CheckFlag, Operator FROM JHPay",
    "SELECT OrderNo, OrderDate, '销售费用单' AS OrderType, CheckFlag, Operator FROM XSExpense",
    "SELECT OrderNo, OrderDate, '销售收款单' AS OrderType, CheckFlag, Operator FROM XSReceive",
    "SELECT OrderNo, OrderDate, '期初库存录入单' AS OrderType, CheckFlag, Operator FROM CKInitStore",
    "SELECT OrderNo, OrderDate, '调拨单' AS OrderType, CheckFlag, Operator FROM CKMove",
    "SELECT OrderNo, OrderDate, '其他收发货单' AS OrderType, CheckFlag, Operator FROM CKOtherInOut",
    "SELECT OrderNo, OrderDate, '组装单' AS OrderType, CheckFlag, Operator FROM CKCombine",
    "SELECT OrderNo, OrderDate, '拆卸单' AS OrderType, CheckFlag, Operator FROM CKDepart",
    "SELECT OrderNo, OrderDate, '报损单' AS OrderType, CheckFlag, Operator FROM CKLose",
    "SELECT OrderNo, OrderDate, '盘点单(方法一)' AS OrderType, CheckFlag, Operator FROM CKCheck",
    "SELECT OrderNo, OrderDate, '盘点单(方法二)' AS OrderType, CheckFlag, Operator FROM CKWholeCheck",
    "SELECT OrderNo, OrderDate, '盘点数录入单(方法二)' AS OrderType, CheckFlag, Operator FROM CKSaveCheck",
    "SELECT OrderNo, OrderDate, '其他费用单' AS OrderType, CheckFlag, Operator FROM CWExpense",
    "SELECT OrderNo, OrderDate, '其他收入单' AS OrderType, CheckFlag, Operator FROM CWInCome",
    "SELECT OrderNo, OrderDate, '银行存取款单' AS OrderType, CheckFlag, Operator FROM CWBank",
    "SELECT OrderNo, OrderDate, '主生产计划单' AS OrderType, CheckFlag, Operator FROM SCMPlan",
    "SELECT OrderNo, OrderDate, '生产单' AS OrderType, CheckFlag, Operator FROM SCManuOrder",
    "SELECT OrderNo, OrderDate, '领料单' AS OrderType, CheckFlag, Operator FROM SCTakeMaterial",
    "SELECT OrderNo, OrderDate, '退料单' AS OrderType, CheckFlag, Operator FROM SCReturnMaterial",
    "SELECT OrderNo, OrderDate, '生产验收入库单' AS OrderType, CheckFlag, Operator FROM SCInStoreOrder",
};

} // namespace

// A day without bills has no point in the result, so a caller that needs an unbroken row of days
// must fill the gaps. CheckFlag is not tested, so unchecked bills are summed too.
QList<TurnoverPoint> turnoverByDay(Connection &conn, const QDate &begin, const QDate &end)
{
    const Dialect &d = conn.dialect();
    QVariantMap params;
    const QString where = periodOn(d, QStringLiteral("OrderDate"), params, begin, end);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT %1 AS OrderDay, SUM(Amount) AS Amount FROM CKXSCheck WHERE %2 "
                                           "GROUP BY %1 ORDER BY %1")
                                .arg(d.dateOf(QStringLiteral("OrderDate")), where),
                            params);
    QList<TurnoverPoint> out;
    while (q.next()) {
        bool ok = false;
        const Decimal amount = Decimal::fromVariant(q.value(1).isNull() ? QVariant(0) : q.value(1), &ok);
        // A sum that cannot be read as a number counts as zero, and its day stays in the list.
        out.append(TurnoverPoint{dateOfValue(q.value(0)), ok ? amount : Decimal()});
    }
    return out;
}

// The period applies to MemoryDate, but the lines show and are sorted by ExcutDate, so a line may
// carry a date outside the period.
QList<DockLine> loadMemos(Connection &conn, const QDate &begin, const QDate &end, const QString &userNo)
{
    QVariantMap params{{QStringLiteral("op"), userNo}};
    const QString where = periodOn(conn.dialect(), QStringLiteral("MemoryDate"), params, begin, end);
    // Without COALESCE a memo whose flag is null would drop out, because null <> 1 is not true in
    // SQL.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT FZMemoryNo, ExcutDate, MemoryContent FROM FZMemory "
                                           "WHERE COALESCE(ExcuteFlag, 0) <> 1 AND OperatorNo = :op AND %1 "
                                           "ORDER BY ExcutDate, FZMemoryNo")
                                .arg(where),
                            params);
    QList<DockLine> out;
    while (q.next())
        out.append(DockLine{dateOfValue(q.value(1)).toString(QStringLiteral("yyyy-MM-dd")), q.value(2).toString(),
                            q.value(0).toString()});
    return out;
}

// Newest first, with the number settling the order within equal dates so that the list does not
// shift between loads.
QList<DockLine> loadNotices(Connection &conn, const QDate &begin, const QDate &end)
{
    QVariantMap params;
    const QString where = periodOn(conn.dialect(), QStringLiteral("AfficheDate"), params, begin, end);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT AfficheNo, AfficheMan, AfficheSubject FROM FZAffiche WHERE %1 "
                                           "ORDER BY AfficheDate DESC, AfficheNo")
                                .arg(where),
                            params);
    QList<DockLine> out;
    while (q.next())
        out.append(DockLine{q.value(1).toString().trimmed(), q.value(2).toString(), q.value(0).toString()});
    return out;
}

// Both ends count, so days = 0 means today only. The year of birth is ignored.
bool birthdayWithin(const QDate &birthDate, const QDate &today, int days)
{
    if (!birthDate.isValid() || !today.isValid() || days < 0)
        return false;
    // The window may cross into the next year. From 28 December with 7 days it ends on 4 January;
    // a birthday on 3 January is already past in the first year and is found in the second pass.
    const QDate last = today.addDays(days);
    // The birthday in each year the window touches.
    for (int year = today.year(); year <= last.year(); ++year) {
        QDate day(year, birthDate.month(), birthDate.day());
        // Someone born on 29 February is matched on the 28th in common years, where the
        // constructed date is invalid.
        if (!day.isValid() && birthDate.month() == 2 && birthDate.day() == 29)
            day = QDate(year, 2, 28);
        if (day.isValid() && day >= today && day <= last)
            return true;
    }
    return false;
}

// The window depends on month and day and may wrap around the year, so all cards with a birth date
// are read and the choice is made here. The order is by card code, not by the nearest birthday.
QList<DockLine> loadBirthdays(Connection &conn, const QDate &today, int days)
{
    QSqlQuery q = conn.exec(QStringLiteral("SELECT CardsCode, HolderNAme, BirhtDate FROM QTCards "
                                           "WHERE BirhtDate IS NOT NULL ORDER BY CardsCode"));
    QList<DockLine> out;
    while (q.next()) {
        const QDate birth = dateOfValue(q.value(2));
        if (!birthdayWithin(birth, today, days))
            continue;
        // The date pattern itself is translated, so each language can set its own layout. The
        // "BH:" before the card code is part of the key, and cardDrill takes it off again.
        out.append(DockLine{dockTr("生日:") + q.value(1).toString(), birth.toString(dockTr("yy年MM月dd日")),
                            QStringLiteral("BH:") + q.value(0).toString()});
    }
    return out;
}

// Fails if the view is missing. A null CheckFlag counts as unchecked, and the kinds with the most
// bills come first.
QList<DockLine> loadUncheckedBills(Connection &conn, const QDate &begin, const QDate &end)
{
    QVariantMap params;
    const QString where = periodOn(conn.dialect(), QStringLiteral("OrderDate"), params, begin, end);
    QSqlQuery q = conn.exec(QStringLiteral("SELECT OrderType, COUNT(*) AS OrderCount FROM V_JXCAllOrder "
                                           "WHERE COALESCE(CheckFlag, 0) = 0 AND %1 "
                                           "GROUP BY OrderType ORDER BY OrderCount DESC, OrderType")
                                .arg(where),
                            params);
    QList<DockLine> out;
    while (q.next())
    {
        // The kind is stored as its Chinese name; it shows in the edition's language.
        const QString kind = q.value(0).toString().trimmed();
        // The third text keeps the stored name, not the translated one, because
        // uncheckedBillsDrill compares it with OrderType in the database. Three bills show as
        // "(3)" followed by the unit.
        out.append(DockLine{QCoreApplication::translate("TfrmMainDock", kind.toUtf8().constData()),
                            QStringLiteral("(%1)").arg(q.value(1).toLongLong()) + dockTr("张"), kind});
    }
    return out;
}

// Operations fills one row with all the figures, and each line picks its field by name. With
// tillShown there are 13 lines, without it the last 5. No row gives an empty list, and the lines
// carry no key.
QList<DockLine> loadDaySummary(Connection &conn, const QDate &begin, const QDate &end, bool tillShown)
{
    DataSet row;
    Operations(conn, begin, end, QString(), row);
    QList<DockLine> out;
    if (row.isEmpty())
        return out;
    row.first();
    // Callers pass the caption as a marked source text, and it is translated here; the field name
    // must match the column delivered by Operations.
    auto qty = [&](const char *caption, const char *field) {
        out.append(DockLine{dockTr(caption), plainNumber(row.value(QString::fromLatin1(field))) + dockTr("件"), QString()});
    };
    auto amount = [&](const char *caption, const char *field) {
        out.append(DockLine{dockTr(caption), money(row.value(QString::fromLatin1(field))), QString()});
    };
    if (tillShown) {
        out.append(DockLine{dockTr("一共有零售店："), plainNumber(row.value(QStringLiteral("ShopQty"))) + dockTr("家"),
                            QString()});
        qty(QT_TRANSLATE_NOOP("TfrmMainDock", "零售总件数为："), "QSaleQty");
        amount(QT_TRANSLATE_NOOP("TfrmMainDock", "零售总金额为："), "QSaleAmount");
        qty(QT_TRANSLATE_NOOP("TfrmMainDock", "零售退货件数为："), "QSaleOutQty");
        amount(QT_TRANSLATE_NOOP("TfrmMainDock", "零售现金收款金额为："), "QCashAmount");
        amount(QT_TRANSLATE_NOOP("TfrmMainDock", "零售储值卡收款金额为："), "QCardAmount");
        amount(QT_TRANSLATE_NOOP("TfrmMainDock", "零售银行卡收款金额为："), "QBankCardAmount");
        amount(QT_TRANSLATE_NOOP("TfrmMainDock", "零售其他收款金额为："), "QOrtherAmount");
    }
    qty(QT_TRANSLATE_NOOP("TfrmMainDock", "销售总件数为："), "HSaleQty");
    qty(QT_TRANSLATE_NOOP("TfrmMainDock", "销售退货件数为："), "HSaleOutQty");
    amount(QT_TRANSLATE_NOOP("TfrmMainDock", "销售总金额为："), "HSaleAmount");
    amount(QT_TRANSLATE_NOOP("TfrmMainDock", "销售现金收款金额为："), "HCashAmount");
    amount(QT_TRANSLATE_NOOP("TfrmMainDock", "销售银行卡收款金额为："), "HBankCardAmount");
    return out;
}

// UNION would merge rows that are equal in all five columns and so lower the counts; UNION ALL
// keeps each one.
QString allOrderViewSelect()
{
    QStringList parts;
    for (const char *p : kAllOrderParts)
        parts << QString::fromUtf8(p);
    return parts.join(QStringLiteral(" UNION ALL "));
}

// Leaves an existing view as it is, so a change to kAllOrderParts does not reach a database that
// already has one until that view is dropped.
void EnsureAllOrderView(Connection &conn)
{
    const QString name = QStringLiteral("V_JXCAllOrder");
    if (ObjectExists(conn, QString(), name))
        return;
    try {
        conn.execBatch(QStringLiteral("CREATE VIEW %1 AS %2").arg(name, allOrderViewSelect()));
    } catch (const DbError &) {
        // Another workstation may have made it at the same moment.
        if (!ObjectExists(conn, QString(), name))
            throw;
    }
}

// The key is bound, not written into the text. All the drill conditions use the name dq0, so two
// of them cannot be joined in one query unchanged.
QueryCondition noticeDrill(const QString &afficheNo)
{
    return QueryCondition{QStringLiteral("AfficheNo = :dq0"), {{QStringLiteral("dq0"), afficheNo}}, {}};
}

// Accepts the key with or without its prefix: "BH:1001" and "1001" both look for card 1001.
QueryCondition cardDrill(const QString &lineKey)
{
    QString code = lineKey;
    if (code.startsWith(QLatin1String("BH:")))
        code = code.mid(3);
    return QueryCondition{QStringLiteral("CardsCode = :dq0"), {{QStringLiteral("dq0"), code}}, {}};
}

QueryCondition memoDrill(const QString &memoNo)
{
    return QueryCondition{QStringLiteral("FZMemoryNo = :dq0"), {{QStringLiteral("dq0"), memoNo}}, {}};
}

// Repeats the flag test of loadUncheckedBills so that the opened list agrees with the count. The
// period is not part of it, so the caller has to add the same dates.
QueryCondition uncheckedBillsDrill(const QString &orderType)
{
    return QueryCondition{QStringLiteral("COALESCE(CheckFlag, 0) = 0 AND OrderType = :dq0"),
                          {{QStringLiteral("dq0"), orderType}}, {}};
}

} // namespace tolvex::desk
