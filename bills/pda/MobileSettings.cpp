/*
 * Reads and writes the one settings row in MB_SysSet. Reading fills a MobileSettingsRow by column
 * position. Writing runs in a transaction that updates first and inserts when nothing was updated,
 * so the caller need not know whether the row exists.
 */
#include "bills/pda/MobileSettings.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>

namespace tolvex {

// An empty table gives the struct's defaults, the same result as a row of zeros.
MobileSettingsRow readMobileSettings(Connection &conn)
{
    MobileSettingsRow row;
    QSqlQuery q = conn.exec(QStringLiteral(
        "SELECT AddGoodsCount, RptLines, Chart3D, ChartQuantityTotal, ChartBar, ChartMonth FROM MB_SysSet"));
    if (!q.next())
        return row;
    row.addGoodsCount = q.value(0).toInt();
    row.rptLines = q.value(1).toInt();
    // The text "1" and a number or boolean that converts to 1 both count as ticked; null and 0
    // read as false.
    row.chart3D = q.value(2).toString().trimmed() == QLatin1String("1") || q.value(2).toInt() == 1;
    row.chartQuantityTotal = q.value(3).toInt();
    row.chartBar = q.value(4).toInt();
    row.chartMonth = q.value(5).toInt();
    return row;
}

void saveMobileSettings(Connection &conn, const MobileSettingsRow &row)
{
    const QVariantMap values{{QStringLiteral("g"), row.addGoodsCount},   {QStringLiteral("r"), row.rptLines},
                             {QStringLiteral("c"), int(row.chart3D)},    {QStringLiteral("q"), row.chartQuantityTotal},
                             {QStringLiteral("b"), row.chartBar},        {QStringLiteral("m"), row.chartMonth}};
    Transaction tx(conn);
    // The table has no key: two operators saving at once must not both
    // find it empty and insert a row each.
    conn.lockSection(QStringLiteral("MB_SysSet"));
    // Without a WHERE the update reaches the whole table, and its count of changed rows decides
    // whether an insert follows.
    const int changed = conn.execUpdate(QStringLiteral("UPDATE MB_SysSet SET AddGoodsCount = :g, RptLines = :r, Chart3D = :c, "
                                                       "ChartQuantityTotal = :q, ChartBar = :b, ChartMonth = :m"),
                                        values);
    if (changed == 0)
        conn.exec(QStringLiteral("INSERT INTO MB_SysSet (AddGoodsCount, RptLines, Chart3D, ChartQuantityTotal, ChartBar, ChartMonth) "
                                 "VALUES (:g, :r, :c, :q, :b, :m)"),
                  values);
    tx.commit();
}

} // namespace tolvex
