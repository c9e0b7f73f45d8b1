#include "platform/core/Decimal.h"
#include "platform/core/NumberFormat.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetWriter.h"
#include "platform/grid/DataGrid.h"
#include "tests/common/TestDb.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Random amounts of four decimals in +/-50 000.
std::vector<Decimal> randomAmounts(QRandomGenerator &rng, int count)
{
    std::vector<Decimal> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(Decimal::fromRaw(qint64(rng.bounded(1000000001)) - 500000000));
    return out;
}

// Writes amounts through a data set as rows 1..n of `table` (No, Amount).
void writeThroughDataSet(Connection &conn, const QString &table, const std::vector<Decimal> &amounts)
{
    DataSet ds;
    ds.open(conn, QStringLiteral("SELECT No, Amount FROM %1 WHERE 1 = 2").arg(table));
    for (size_t i = 0; i < amounts.size(); ++i) {
        ds.append();
        ds.setValue(QStringLiteral("No"), qint64(i + 1));
        ds.setValue(QStringLiteral("Amount"), amounts[i].toVariant());
        ds.post();
    }
    applyUpdates(ds, conn, table, {QStringLiteral("No")});
}

} // namespace

// Random amounts written through the data set read back unchanged, and a
// million of them add up to the exact decimal total in SQL (whole, grouped),
// in the data set and in the grid footer, on both servers.
TEST(ExactAmountsProperty, AMillionRandomAmountsAddUpExactlyEverywhere)
{
    test::ScratchDatabase db;
    Connection &conn = db.conn();
    conn.execBatch(QStringLiteral("CREATE TABLE PayBase (No INTEGER NOT NULL PRIMARY KEY, Amount NUMERIC(18,4));"
                                  "CREATE TABLE PayOffset (No INTEGER NOT NULL PRIMARY KEY, Amount NUMERIC(18,4));"
                                  "CREATE TABLE PayLine (Id BIGINT NOT NULL PRIMARY KEY, OffsetNo INTEGER NOT NULL, "
                                  "Amount NUMERIC(18,4))"));
    constexpr int n = 1000; // PayLine gets n x n rows
    QRandomGenerator rng(4242);
    const std::vector<Decimal> base = randomAmounts(rng, n);
    const std::vector<Decimal> offsets = randomAmounts(rng, n);
    writeThroughDataSet(conn, QStringLiteral("PayBase"), base);
    writeThroughDataSet(conn, QStringLiteral("PayOffset"), offsets);

    Decimal baseTotal, offsetTotal;
    for (int i = 0; i < n; ++i) {
        baseTotal += base[size_t(i)];
        offsetTotal += offsets[size_t(i)];
    }
    {
        DataSet back;
        back.open(conn, QStringLiteral("SELECT No, Amount FROM PayBase ORDER BY No"));
        ASSERT_EQ(back.recordCount(), n);
        for (int i = 0; i < n; ++i, back.next())
            ASSERT_EQ(back.field(QStringLiteral("Amount")).asDecimal(), base[size_t(i)]) << i;
        EXPECT_EQ(back.sum(QStringLiteral("Amount")), baseTotal);
    }

    // The million rows, made by the server in one statement.
    {
        Transaction tx(conn);
        conn.execBatch(QStringLiteral("INSERT INTO PayLine (Id, OffsetNo, Amount) "
                                      "SELECT b.No * 1000 + o.No, o.No, b.Amount + o.Amount "
                                      "FROM PayBase b CROSS JOIN PayOffset o"));
        tx.commit();
    }
    const Decimal total = baseTotal * n + offsetTotal * n;
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM PayLine")).toLongLong(), qint64(n) * n);
    EXPECT_EQ(Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT SUM(Amount) FROM PayLine"))), total);
    {
        QSqlQuery q = conn.exec(QStringLiteral("SELECT OffsetNo, SUM(Amount) FROM PayLine GROUP BY OffsetNo ORDER BY OffsetNo"));
        int groups = 0;
        while (q.next()) {
            const int no = q.value(0).toInt();
            ASSERT_EQ(Decimal::fromVariant(q.value(1)), baseTotal + offsets[size_t(no - 1)] * n) << no;
            ++groups;
        }
        EXPECT_EQ(groups, n);
    }

    // Every row read back, the data set's total and the grid footer.
    DataSet lines;
    lines.open(conn, QStringLiteral("SELECT Id, Amount FROM PayLine ORDER BY Id"));
    ASSERT_EQ(lines.recordCount(), n * n);
    const int amount = lines.fieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < n * n; ++r) {
        const QVariant v = lines.valueAt(r, amount);
        ASSERT_EQ(v.typeId(), qMetaTypeId<Decimal>()) << r;
        ASSERT_EQ(v.value<Decimal>(), base[size_t(r / n)] + offsets[size_t(r % n)]) << r;
    }
    EXPECT_EQ(lines.sum(QStringLiteral("Amount")), total);

    DataSetModel model(&lines);
    DataGrid grid;
    GridColumn column;
    column.field = QStringLiteral("Amount");
    column.displayFormat = QStringLiteral("#,##0.0000");
    GridColumn id;
    id.field = QStringLiteral("Id");
    grid.setColumns({id, column});
    grid.setModel(&model);
    grid.setFooterSums({QStringLiteral("Id"), QStringLiteral("Amount")}); // the first one holds the caption
    EXPECT_EQ(grid.footerValue(QStringLiteral("Amount")).value<Decimal>(), total);
    EXPECT_EQ(grid.footerText(QStringLiteral("Amount")), formatNumber(total, column.displayFormat));
}
