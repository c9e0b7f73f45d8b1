/*
 * Runs DataSet, and the applyUpdates function that writes its changes back, against a real
 * database. A test usually opens a query into a set, edits rows with setValue and post, passes the
 * set to applyUpdates, and then checks the tables with plain SQL, so a mistake in the set cannot
 * hide itself. Other tests make the write fail, let a second connection change the row first, save
 * the set to a file and load it, or compare the two ways of reading rows from the server. Edits
 * stay in the set's change log until a write succeeds or cancelUpdates drops them, so the order
 * edit, post, apply matters throughout.
 */
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSetWriter.h"
#include "tests/common/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tolvex;

namespace {

// Whole seconds, so comparing it with what comes back does not depend on how finely a server
// stores fractions of a second.
const QDateTime kStamp(QDate(2024, 3, 1), QTime(9, 30, 15));

// Gives each test its own fixture object, and so its own ScratchDatabase, with DsGoods holding
// three known rows. The rows are picked for their edges: 0001 is fully filled, 0002 has null Qty,
// BuyDate and StampTime, and 0003 has a negative Qty and a Price using four decimals. Many
// expected values below are worked out from these rows, so changing one here means recalculating
// them.
class DataSetDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The %1 takes the dialect's own case-insensitive text type, because the two servers spell
        // it differently. The lookup of 'b01' in the first test depends on GoodsCode having that
        // type.
        Connection &c = conn();
        c.execBatch(QStringLiteral(
                        "CREATE TABLE DsGoods (GoodsNo VARCHAR(10) NOT NULL PRIMARY KEY, GoodsCode %1, "
                        "GoodsName VARCHAR(40), Qty INTEGER, Price NUMERIC(18,4), BuyDate DATE, "
                        "StampTime TIMESTAMP, StopFlag INTEGER DEFAULT 0 NOT NULL)")
                        .arg(c.dialect().caseInsensitiveText(20)));
        insertRow(QStringLiteral("0001"), QStringLiteral("A01"), QStringLiteral("苹果"), 5, 12.5,
                  QDate(2024, 1, 31), kStamp);
        insertRow(QStringLiteral("0002"), QStringLiteral("B01"), QStringLiteral("香蕉"), QVariant(), 0.1,
                  QVariant(), QVariant());
        insertRow(QStringLiteral("0003"), QStringLiteral("C01"), QStringLiteral("樱桃"), -2, 1234567.8912,
                  QDate(2023, 12, 1), QVariant());
    }

    Connection &conn() { return db.conn(); }

    // StopFlag is left out of the column list, so the table's default of 0 fills it. An invalid
    // QVariant() is stored as NULL, which is how rows 0002 and 0003 get their gaps.
    void insertRow(const QString &no, const QString &code, const QString &name, const QVariant &qty,
                   const QVariant &price, const QVariant &date, const QVariant &stamp)
    {
        conn().exec(QStringLiteral("INSERT INTO DsGoods (GoodsNo, GoodsCode, GoodsName, Qty, Price, BuyDate, StampTime) "
                                   "VALUES (:n, :c, :m, :q, :p, :d, :s)"),
                    {{"n", no}, {"c", code}, {"m", name}, {"q", qty}, {"p", price}, {"d", date}, {"s", stamp}});
    }

    // Adds the computed column Twice, which the set holds but the table lacks, so tests can check
    // how a write treats such a field. The ORDER BY fixes the positions: row 0 is 0001, row 1 is
    // 0002 and row 2 is 0003.
    void openAll(DataSet &ds)
    {
        ds.open(conn(), QStringLiteral("SELECT a.*, a.Qty * 2 AS Twice FROM DsGoods a ORDER BY a.GoodsNo"));
    }

    // "no:name:qty" of every stored row.
    QStringList stored()
    {
        // StopFlag follows as a fourth part, so the first row reads "0001:苹果:5:0". A null Qty is
        // spelled "null", while a null name comes out empty, as in "0005::null:0". The values go
        // into one arg() call, so a percent sign inside a name is not taken for a placeholder.
        QStringList out;
        QSqlQuery q = conn().exec(QStringLiteral("SELECT GoodsNo, GoodsName, Qty, StopFlag FROM DsGoods ORDER BY GoodsNo"));
        while (q.next()) {
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toString(), q.value(1).toString(),
                            q.value(2).isNull() ? QStringLiteral("null") : q.value(2).toString(),
                            q.value(3).toString());
        }
        return out;
    }

    // Holds the connection that conn() hands out by reference, so that reference must not outlive
    // the test.
    test::ScratchDatabase db;
};

} // namespace

TEST_F(DataSetDb, OpensRowsWithTheSameTypedValuesOnBothServers)
{
    DataSet ds;
    openAll(ds);
    ASSERT_EQ(ds.recordCount(), 3);
    // Eight columns of the table plus the computed Twice.
    ASSERT_EQ(ds.fieldCount(), 9);
    struct Expect { const char *field; DataFieldType type; };
    const Expect types[] = {
        {"GoodsNo", DataFieldType::String},   {"GoodsCode", DataFieldType::String},
        {"GoodsName", DataFieldType::String}, {"Qty", DataFieldType::Integer},
        {"Price", DataFieldType::Decimal},    {"BuyDate", DataFieldType::Date},
        {"StampTime", DataFieldType::DateTime}, {"StopFlag", DataFieldType::Integer},
    };
    // The enum values are compared as int so that a mismatch prints as plain numbers, with the
    // field's name beside them.
    for (const Expect &e : types)
        EXPECT_EQ(int(ds.field(QString::fromUtf8(e.field)).type()), int(e.type)) << e.field;
    EXPECT_EQ(ds.field(QStringLiteral("GoodsNo")).def().size, 10);

    ds.first();
    EXPECT_EQ(ds.value(QStringLiteral("GoodsName")), QVariant(QStringLiteral("苹果")));
    EXPECT_EQ(ds.value(QStringLiteral("Qty")), QVariant(qint64(5)));
    EXPECT_EQ(ds.value(QStringLiteral("Price")), Decimal::parse("12.5")->toVariant());
    EXPECT_EQ(ds.value(QStringLiteral("BuyDate")), QVariant(QDate(2024, 1, 31)));
    EXPECT_EQ(ds.value(QStringLiteral("StampTime")), QVariant(kStamp));
    // A date read as a date-time becomes midnight of that day.
    EXPECT_EQ(ds.field(QStringLiteral("BuyDate")).asDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    // Field names are found whatever their case: "twice" reaches Twice, which is 5 * 2 = 10 for
    // row 0001.
    EXPECT_EQ(ds.field(QStringLiteral("twice")).asInt(), 10);
    ds.next();
    EXPECT_TRUE(ds.isNull(QStringLiteral("Qty")));
    EXPECT_TRUE(ds.isNull(QStringLiteral("BuyDate")));
    EXPECT_TRUE(ds.isNull(QStringLiteral("StampTime")));
    EXPECT_EQ(ds.field(QStringLiteral("StopFlag")).asInt(), 0);
    ds.next();
    EXPECT_EQ(ds.field(QStringLiteral("Price")).asDecimal(), *Decimal::parse("1234567.8912"));
    // The sum covers the whole set although the cursor stands on the last row: 12.5 + 0.1 +
    // 1234567.8912 = 1234580.4912. It is compared as a Decimal, so no binary rounding can creep
    // in.
    EXPECT_EQ(ds.sum(QStringLiteral("price")), *Decimal::parse("1234580.4912"));

    // Parameters reach the query; an empty result still has its fields.
    ds.open(conn(), QStringLiteral("SELECT * FROM DsGoods WHERE GoodsCode = :c"), {{"c", QStringLiteral("b01")}});
    // The stored code is 'B01', so the one hit shows that the parameter arrives and that GoodsCode
    // compares without regard to case.
    EXPECT_EQ(ds.recordCount(), 1);
    ds.open(conn(), QStringLiteral("SELECT * FROM DsGoods WHERE 1=2"));
    EXPECT_TRUE(ds.isEmpty());
    // With no row to look at, the type has to come from the result's own column description.
    EXPECT_EQ(int(ds.field(QStringLiteral("BuyDate")).type()), int(DataFieldType::Date));
    EXPECT_THROW(ds.open(conn(), QStringLiteral("SELECT * FROM NoSuchTable")), DbError);
    // The set was open on the previous query, so a failed open must also close what was there and
    // not leave old rows behind.
    EXPECT_FALSE(ds.isActive());
}

TEST_F(DataSetDb, ChangeLogRecordsStatesAndCancelRestoresThem)
{
    DataSet ds;
    openAll(ds);
    EXPECT_FALSE(ds.hasUpdates());
    ds.first();
    // setValue starts the edit by itself; post then moves the change into the log.
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("青苹果"));
    ds.post();
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Modified);
    EXPECT_EQ(ds.originalValue(QStringLiteral("GoodsName")).toString(), QStringLiteral("苹果"));
    // A second edit keeps the first original.
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("红苹果"));
    ds.post();
    EXPECT_EQ(ds.originalValue(QStringLiteral("GoodsName")).toString(), QStringLiteral("苹果"));
    // Editing back to the stored value leaves nothing to write.
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("苹果"));
    ds.post();
    // The status follows from comparing the row with its first original, not from counting edits:
    // after 苹果, 青苹果, 红苹果 and 苹果 again, nothing differs.
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Unchanged);
    EXPECT_FALSE(ds.hasUpdates());

    ds.setValue(QStringLiteral("Qty"), 9);
    ds.post();
    ds.next();
    ds.deleteRow();
    ds.append();
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0009"));
    ds.post();
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Modified), 1);
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Deleted), 1);
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Inserted), 1);
    // The deleted row is no longer counted among the visible ones, which are now 0001, 0003 and
    // 0009, so the appended row sits at index 2.
    EXPECT_EQ(ds.rowStatusAt(2), DataSet::RowStatus::Inserted);

    ds.cancelUpdates();
    EXPECT_FALSE(ds.hasUpdates());
    ASSERT_EQ(ds.recordCount(), 3);
    QStringList nos;
    // The order matters as well as the number: the deleted 0002 must return to its old place
    // between its neighbours, and the appended 0009 must be gone.
    for (ds.first(); !ds.eof(); ds.next())
        nos << ds.field(QStringLiteral("GoodsNo")).asString();
    EXPECT_EQ(nos, (QStringList{"0001", "0002", "0003"}));
    ds.first();
    EXPECT_EQ(ds.field(QStringLiteral("Qty")).asInt(), 5);
}

TEST_F(DataSetDb, ApplyUpdatesWritesEveryKindOfChange)
{
    DataSet ds;
    openAll(ds);
    ds.first();
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("O'Brien; --"));
    ds.setValue(QStringLiteral("BuyDate"), QDate(2024, 2, 29));
    ds.setValue(QStringLiteral("Twice"), 99); // not a column of the table: ignored
    ds.post();
    ds.next();
    // Deleting 0002 leaves the cursor on the row after it, so the next setValue edits 0003 without
    // a call to next().
    ds.deleteRow();
    // The key itself changes: the row is found by its original key.
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0033"));
    ds.post();
    ds.append();
    ds.setValue(QStringLiteral("goodsno"), QStringLiteral("0004"));
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("新品"));
    // Text given to a Decimal field is converted; the check on the stored Price further down
    // expects the number 19.9.
    ds.setValue(QStringLiteral("Price"), QStringLiteral("19.9"));
    ds.setValue(QStringLiteral("StampTime"), kStamp);
    ds.setValue(QStringLiteral("Twice"), 1);
    ds.post(); // StopFlag left null: the table's default applies
    // Rows hidden by a filter are written too.
    ds.setFilter(QStringLiteral("GoodsNo='0004'"));
    // From here the set shows only 0004, yet the changes to 0001, 0002 and 0003 are still in the
    // log and must reach the table.
    ds.setFiltered(true);

    applyUpdates(ds, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
    EXPECT_FALSE(ds.hasUpdates());
    // Each kind of change leaves its mark: 0001 keeps the quote and semicolon of its name as plain
    // data, 0002 is gone, 0003 now has the key 0033, and 0004 is new. StopFlag is NOT NULL, so an
    // insert that passed its null along would be refused; the 0 at the end of 0004 comes from the
    // default.
    EXPECT_EQ(stored(), (QStringList{"0001:O'Brien; --:5:0", "0004:新品:null:0", "0033:樱桃:-2:0"}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM DsGoods WHERE BuyDate = :d"),
                            {{"d", QDate(2024, 2, 29)}}).toInt(), 1);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Price FROM DsGoods WHERE GoodsNo='0004'")).toDouble(), 19.9);

    // After writing, the rows are the stored state: a further change writes only itself.
    ds.setFiltered(false);
    ASSERT_TRUE(ds.locate(QStringLiteral("GoodsNo"), QStringLiteral("0004")));
    ds.setValue(QStringLiteral("Qty"), 3);
    ds.post();
    // Had the write not made the rows their own new baseline, 0004 would still count as Inserted,
    // and writing again would run into its own key.
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Modified), 1);
    // The table and key names are given in lower case here on purpose: both are matched without
    // regard to case.
    applyUpdates(ds, conn(), QStringLiteral("dsgoods"), {QStringLiteral("goodsno")});
    EXPECT_EQ(stored().at(1), QStringLiteral("0004:新品:3:0"));
    // Nothing to write: no statement, no error.
    applyUpdates(ds, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
}

TEST_F(DataSetDb, FailedWriteRollsBackAndKeepsTheLog)
{
    // Taken before any edit, so the rollback can be checked against the complete stored rows.
    const QStringList before = stored();
    DataSet ds;
    openAll(ds);
    ds.first();
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("改名"));
    ds.post();
    // The last row is 0003. Its deletion and the edit of 0001 are both valid, so they would stay
    // in the table if the failing insert did not undo the whole write.
    ds.last();
    ds.deleteRow();
    ds.append();
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0002")); // duplicate key
    // The set already holds a row 0002, but post accepts the second one: uniqueness of keys is
    // left to the server, so the clash appears only on writing.
    ds.post();
    try {
        applyUpdates(ds, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
        FAIL() << "duplicate key written";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.reason().isEmpty());
    }
    // No transaction was open before the call, so the one applyUpdates used must be finished even
    // when it leaves by an exception.
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(stored(), before);
    // The log must survive the failure unchanged, otherwise the user's edits would be lost and the
    // second attempt below would have nothing to write.
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Modified), 1);
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Deleted), 1);
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Inserted), 1);

    // Mend the row and write again: everything goes through once.
    ASSERT_TRUE(ds.locate(QStringLiteral("GoodsNo"), QStringLiteral("0002")));
    // Two rows carry the key 0002 now, the stored one and the appended one. last() picks the
    // appended one, which stays an insert after its key is changed to 0005.
    ds.last();
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0005"));
    ds.post();
    applyUpdates(ds, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
    EXPECT_EQ(stored(), (QStringList{"0001:改名:5:0", "0002:香蕉:null:0", "0005::null:0"}));
}

TEST_F(DataSetDb, ARowChangedOrGoneMeanwhileStopsTheWrite)
{
    DataSet ds;
    openAll(ds);
    ds.first();
    ds.setValue(QStringLiteral("Qty"), 50);
    ds.post();
    ds.append();
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0007"));
    ds.post();
    // Removes the row behind the set's back. The update of 0001 then finds no row, which the
    // server itself does not treat as an error, so applyUpdates has to notice it from the number
    // of rows touched.
    conn().exec(QStringLiteral("DELETE FROM DsGoods WHERE GoodsNo='0001'"));
    EXPECT_THROW(applyUpdates(ds, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")}), DbError);
    // The insert of 0007 is valid on its own, but it belongs to the same write and must not stay
    // in the table.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM DsGoods WHERE GoodsNo='0007'")).toInt(), 0);
    EXPECT_TRUE(ds.hasUpdates());

    // A key that does not single out one row is refused as well.
    DataSet all;
    openAll(all);
    // 0001 is gone by now, so this is 0002. Both remaining rows have StopFlag 0, and with StopFlag
    // as the key the update would match two rows instead of one.
    all.first();
    all.setValue(QStringLiteral("StopFlag"), 1);
    all.post();
    EXPECT_THROW(applyUpdates(all, conn(), QStringLiteral("DsGoods"), {QStringLiteral("StopFlag")}), DbError);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM DsGoods WHERE StopFlag = 1")).toInt(), 0);
    // Keys the table or the set lack, or no key for a change, are refused before writing.
    EXPECT_THROW(applyUpdates(all, conn(), QStringLiteral("DsGoods"), {QStringLiteral("Twice")}), DataSetError);
    EXPECT_THROW(applyUpdates(all, conn(), QStringLiteral("DsGoods"), {}), DataSetError);
    EXPECT_THROW(applyUpdates(all, conn(), QStringLiteral("NoSuchTable"), {QStringLiteral("GoodsNo")}), DataSetError);
    // The change made above is still pending after each refused call.
    EXPECT_TRUE(all.hasUpdates());
}

// Two operators open the same record; the second to save a column the first
// changed meanwhile is refused and writes nothing, while a save that meets
// the stored values it read goes through, for every kind of column.
TEST_F(DataSetDb, ASecondSaveOfAColumnChangedMeanwhileIsRefused)
{
    // A second connection to the same scratch database plays the other operator. Being local, it
    // is destroyed before the fixture's database is.
    Connection other;
    ASSERT_TRUE(other.open(db.params())) << other.lastError().toStdString();
    struct Case
    {
        const char *column;
        QString row;
        QVariant first;   // what the first operator saves
        QVariant second;  // what the second one tries to save over it
    };
    // The cases share one table and are not reset in between; each ends with its second value
    // stored. Two need special care in the comparison: Qty of 0002 is null when read, and SQL's =
    // never matches a null, while 1234567.8913 differs from the stored 1234567.8912 only in the
    // last digit, so amounts must be compared exactly.
    const Case cases[] = {
        {"Qty", QStringLiteral("0001"), 6, 7},
        {"Qty", QStringLiteral("0002"), 1, 2}, // null before
        {"Price", QStringLiteral("0002"), 0.3, 0.4},
        {"Price", QStringLiteral("0003"), 1234567.8913, 1.0},
        {"GoodsName", QStringLiteral("0001"), QStringLiteral("红苹果"), QStringLiteral("青苹果")},
        {"GoodsCode", QStringLiteral("0001"), QStringLiteral("A02"), QStringLiteral("A03")},
        {"BuyDate", QStringLiteral("0001"), QDate(2024, 2, 1), QDate(2024, 2, 2)},
        {"StampTime", QStringLiteral("0001"), kStamp.addSecs(60), kStamp.addSecs(120)},
    };
    // Reads one stored value past the sets. A column name cannot be a bound parameter, so it is
    // put into the text; the names come from the literals in this test.
    const auto valueOf = [&](const char *column, const QString &row) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM DsGoods WHERE GoodsNo = :n").arg(QLatin1String(column)),
                             {{QStringLiteral("n"), row}});
    };
    for (const Case &c : cases) {
        const QString column = QString::fromLatin1(c.column);
        DataSet mine, theirs;
        // Both sets must be opened before either one writes, so that they hold the same originals.
        // In the first case both read 5 and the other operator stores 6; the save of 7 still
        // expects 5, matches no row and is refused.
        openAll(mine);
        theirs.open(other, QStringLiteral("SELECT * FROM DsGoods ORDER BY GoodsNo"));
        ASSERT_TRUE(mine.locate(QStringLiteral("GoodsNo"), c.row));
        ASSERT_TRUE(theirs.locate(QStringLiteral("GoodsNo"), c.row));

        theirs.setValue(column, c.first);
        theirs.post();
        applyUpdates(theirs, other, QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
        // Kept as the server returns it, so the later comparison does not depend on how c.first
        // was typed.
        const QVariant saved = valueOf(c.column, c.row);

        mine.setValue(column, c.second);
        mine.post();
        EXPECT_THROW(applyUpdates(mine, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")}), DbError)
            << c.column << " of " << c.row.toStdString();
        EXPECT_EQ(valueOf(c.column, c.row), saved) << c.column;
        EXPECT_TRUE(mine.hasUpdates()) << c.column;
        // A transaction left open here could hold locks that block the other connection's save in
        // the next case.
        EXPECT_FALSE(conn().inTransaction());

        // Read again, the same change goes through: the stored values compare
        // equal to what was read, whatever the column's kind.
        DataSet again;
        // Opened after the refusal, so its original is the other operator's value, for instance 6
        // in the first case, and the write finds its row.
        openAll(again);
        ASSERT_TRUE(again.locate(QStringLiteral("GoodsNo"), c.row));
        again.setValue(column, c.second);
        again.post();
        EXPECT_NO_THROW(applyUpdates(again, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")}))
            << c.column << " of " << c.row.toStdString();
    }

    // Changes of different columns of one row do not stand in each other's way.
    DataSet mine, theirs;
    // Only the originals of changed columns may be compared, and only those columns written. If
    // the save of StopFlag also sent GoodsName, it would either be refused or put the old 樱桃 back.
    openAll(mine);
    theirs.open(other, QStringLiteral("SELECT * FROM DsGoods ORDER BY GoodsNo"));
    ASSERT_TRUE(mine.locate(QStringLiteral("GoodsNo"), QStringLiteral("0003")));
    ASSERT_TRUE(theirs.locate(QStringLiteral("GoodsNo"), QStringLiteral("0003")));
    theirs.setValue(QStringLiteral("GoodsName"), QStringLiteral("车厘子"));
    theirs.post();
    applyUpdates(theirs, other, QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
    mine.setValue(QStringLiteral("StopFlag"), 1);
    mine.post();
    applyUpdates(mine, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
    EXPECT_EQ(valueOf("GoodsName", QStringLiteral("0003")).toString(), QStringLiteral("车厘子"));
    EXPECT_EQ(valueOf("StopFlag", QStringLiteral("0003")).toInt(), 1);
}

TEST_F(DataSetDb, WriteJoinsAnOpenTransaction)
{
    DataSet ds;
    openAll(ds);
    ds.append();
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0008"));
    ds.post();
    {
        // Rolls back at the end of its scope unless committed. applyUpdates must therefore work
        // inside it without committing, or the inserted row would outlive the rollback.
        Transaction outer(conn());
        conn().exec(QStringLiteral("UPDATE DsGoods SET Qty = 1 WHERE GoodsNo = '0002'"));
        applyUpdates(ds, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
        EXPECT_TRUE(conn().inTransaction());
        // leaving without commit undoes both
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM DsGoods WHERE GoodsNo='0008'")).toInt(), 0);
    // Null is the value 0002 started with, so the update made before applyUpdates was undone along
    // with the insert.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT Qty FROM DsGoods WHERE GoodsNo='0002'")).isNull());
}

TEST_F(DataSetDb, FileCopyKeepsFieldsRowsStatesAndOriginals)
{
    DataSet ds;
    openAll(ds);
    // Label and visibility are set on the field and do not come from the query, so the file itself
    // has to carry them.
    ds.field(QStringLiteral("GoodsName")).setDisplayLabel(QStringLiteral("商品名称"));
    ds.field(QStringLiteral("Twice")).setVisible(false);
    ds.first();
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("改"));
    ds.post();
    ds.next();
    ds.deleteRow();
    // The set now holds one row of each status: 0001 modified, 0002 deleted, 0003 unchanged and
    // 0006 inserted. Three of them are visible.
    ds.append();
    ds.setValue(QStringLiteral("GoodsNo"), QStringLiteral("0006"));
    ds.setValue(QStringLiteral("StampTime"), kStamp);
    ds.setValue(QStringLiteral("Price"), 0.3);
    ds.post();

    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("dtsMain.tmp"));
    ds.saveToFile(file);
    ds.saveToFile(file); // an existing file is replaced

    DataSet copy;
    copy.setFilter(QStringLiteral("GoodsNo<>Null")); // filters of the target survive the load
    copy.loadFromFile(file);
    ASSERT_EQ(copy.fieldCount(), ds.fieldCount());
    for (int f = 0; f < ds.fieldCount(); ++f) {
        EXPECT_EQ(copy.fieldDef(f).name, ds.fieldDef(f).name);
        EXPECT_EQ(int(copy.fieldDef(f).type), int(ds.fieldDef(f).type));
        EXPECT_EQ(copy.fieldDef(f).label(), ds.fieldDef(f).label());
        EXPECT_EQ(copy.fieldDef(f).visible, ds.fieldDef(f).visible);
    }
    ASSERT_EQ(copy.recordCount(), ds.recordCount());
    // This walks the visible rows only; the deleted one is checked through pendingCount below.
    for (int row = 0; row < ds.recordCount(); ++row) {
        EXPECT_EQ(copy.rowStatusAt(row), ds.rowStatusAt(row));
        for (int f = 0; f < ds.fieldCount(); ++f)
            EXPECT_EQ(copy.valueAt(row, f), ds.valueAt(row, f)) << row << ":" << f;
    }
    copy.first();
    EXPECT_EQ(copy.originalValue(QStringLiteral("GoodsName")).toString(), QStringLiteral("苹果"));
    EXPECT_EQ(copy.pendingCount(DataSet::RowStatus::Deleted), 1);

    // The copy writes the same changes as the original would have.
    applyUpdates(copy, conn(), QStringLiteral("DsGoods"), {QStringLiteral("GoodsNo")});
    // The write from the loaded copy renames 0001, removes 0002 and adds 0006, which shows that
    // the file also kept the key of the deleted row.
    EXPECT_EQ(stored(), (QStringList{"0001:改:5:0", "0003:樱桃:-2:0", "0006::null:0"}));

    // A clone is independent of its source.
    std::unique_ptr<DataSet> twin = ds.clone();
    // Only the copy was written, so ds still has its changes pending, and the clone takes them
    // over, including the deleted row.
    twin->first();
    twin->setValue(QStringLiteral("GoodsName"), QStringLiteral("twin"));
    twin->post();
    ds.first();
    EXPECT_EQ(ds.field(QStringLiteral("GoodsName")).asString(), QStringLiteral("改"));
    EXPECT_EQ(twin->pendingCount(DataSet::RowStatus::Deleted), 1);

    // Files that cannot be written or read are reported.
    EXPECT_THROW(ds.saveToFile(tmp.filePath(QStringLiteral("NoFolder/dtsMain.tmp"))), DataSetError);
    EXPECT_THROW(copy.loadFromFile(tmp.filePath(QStringLiteral("missing.tmp"))), DataSetError);
    QFile junk(tmp.filePath(QStringLiteral("junk.tmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a data set at all");
    // Closed first so that the bytes are on disk before the set tries to read them.
    junk.close();
    EXPECT_THROW(copy.loadFromFile(junk.fileName()), DataSetError);
    EXPECT_EQ(copy.recordCount(), 3); // a failed load leaves the set as it was
}

namespace {

// Every field and value of a set, with its type, for comparing two readings.
void expectSameDataSets(DataSet &straight, DataSet &driver, const QString &what)
{
    // A failed ASSERT leaves only this helper, so the caller goes on with its next statement.
    // Equal counts are required here because the loops below use one index for both sets.
    ASSERT_EQ(straight.fieldCount(), driver.fieldCount()) << qPrintable(what);
    for (int f = 0; f < straight.fieldCount(); ++f) {
        EXPECT_EQ(straight.fieldDef(f).name, driver.fieldDef(f).name) << qPrintable(what);
        EXPECT_EQ(int(straight.fieldDef(f).type), int(driver.fieldDef(f).type))
            << qPrintable(what) << " " << qPrintable(driver.fieldDef(f).name);
        EXPECT_EQ(straight.fieldDef(f).size, driver.fieldDef(f).size) << qPrintable(what);
    }
    ASSERT_EQ(straight.recordCount(), driver.recordCount()) << qPrintable(what);
    for (int r = 0; r < straight.recordCount(); ++r) {
        for (int f = 0; f < straight.fieldCount(); ++f) {
            const QVariant a = straight.valueAt(r, f);
            const QVariant b = driver.valueAt(r, f);
            const QString where = QStringLiteral("%1, row %2, %3").arg(what).arg(r).arg(driver.fieldDef(f).name);
            // Checked apart from the values because QVariant can call two numbers of different
            // types equal, which would hide a column typed differently on the two paths.
            EXPECT_EQ(a.typeId(), b.typeId()) << qPrintable(where);
            EXPECT_EQ(a.isNull(), b.isNull()) << qPrintable(where);
            // NaN is not equal to itself, so two matching NaN values would otherwise be reported
            // as a difference.
            const bool bothNaN = a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double
                                 && std::isnan(a.toDouble()) && std::isnan(b.toDouble());
            if (!bothNaN)
                EXPECT_EQ(a, b) << qPrintable(where) << " " << qPrintable(a.toString()) << " / " << qPrintable(b.toString());
            // QString treats a null and an empty text as equal, so the difference between NULL and
            // '' needs a check of its own.
            if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
                EXPECT_EQ(a.toString().isNull(), b.toString().isNull()) << qPrintable(where);
            // The same time of day as shown, not only the same instant.
            if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
                EXPECT_EQ(a.toDateTime().toString(Qt::ISODateWithMs), b.toDateTime().toString(Qt::ISODateWithMs))
                    << qPrintable(where);
        }
    }
}

} // namespace

// Both servers' rows are read straight from their client libraries; Qt's
// driver reads the same statement as well. Both give the same fields, rows,
// types, nulls and amounts, on both servers.
TEST_F(DataSetDb, ReadingStraightFromTheServerGivesWhatTheDriverGives)
{
    // Only the type for raw bytes differs between the servers in this statement; the other columns
    // are declared alike.
    Connection &c = conn();
    c.execBatch(QStringLiteral("CREATE TABLE DsMixed (Id INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(20), Memo TEXT, "
                               "Big BIGINT, Amount NUMERIC(18,4), Money NUMERIC(18,2), Rate FLOAT, Day DATE, "
                               "Stamp TIMESTAMP, Bytes %1)")
                    .arg(c.isPostgres() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB")));
    const QString insert = QStringLiteral(
        "INSERT INTO DsMixed (Id, Name, Memo, Big, Amount, Money, Rate, Day, Stamp, Bytes) "
        "VALUES (:i, :n, :m, :b, :a, :o, :r, :d, :s, :y)");
    const QVariant none;
    struct Row { int id; QVariant name, memo, big, amount, money, rate, day, stamp, bytes; };
    // The ids run from 1 to 4, so with ORDER BY Id the row index is the id minus one. Row 2 is
    // null everywhere but the key, while row 3 holds empty texts and zeros, so the two can be told
    // apart. Money keeps two decimals, so 0.125 and -0.005 have to be rounded on storing. The byte
    // array gets an explicit length because it starts with a zero byte.
    const Row rows[] = {
        {1, QStringLiteral("苹果"), QStringLiteral("line\nbreak 'quoted'"), qlonglong(9000000000LL),
         Decimal::parse("-1234.5678")->toVariant(), Decimal::parse("0.125")->toVariant(), 0.1,
         QDate(2026, 3, 15), kStamp, QByteArray("\x00\x01\xff", 3)},
        {2, none, none, none, none, none, none, none, none, none},
        {3, QString(""), QString(""), qlonglong(0), Decimal().toVariant(), Decimal().toVariant(), 0.0,
         QDate(2000, 1, 1), QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QByteArray("x")},
        {4, QStringLiteral("\"引号\""), none, std::numeric_limits<qlonglong>::min(),
         Decimal::parse("99999999999999.9999")->toVariant(), Decimal::parse("-0.005")->toVariant(), -2.5e10,
         none, none, none},
    };
    for (const Row &r : rows) {
        c.exec(insert, {{"i", r.id}, {"n", r.name}, {"m", r.memo}, {"b", r.big}, {"a", r.amount}, {"o", r.money},
                        {"r", r.rate}, {"d", r.day}, {"s", r.stamp}, {"y", r.bytes}});
    }

    struct Case { const char *sql; QVariantMap params; };
    // The case with the repeated parameter should return three rows: :n is null, so its branch
    // lets through the row with Id 2; :d matches row 3 by its date and :a matches row 1 by its
    // amount.
    const Case cases[] = {
        {"SELECT * FROM DsMixed ORDER BY Id", {}},
        // Expressions: typed from the values of all rows.
        {"SELECT Id, Amount * 2 AS Twice, Name || '!' AS Shout, NULL AS Blank, COALESCE(Money, Id) AS Either, "
         "Id AS \"Quoted Name\" FROM DsMixed ORDER BY Id", {}},
        {"SELECT COUNT(*) AS N, SUM(Amount) AS Total, MAX(Name) AS Top, MIN(Day) AS First FROM DsMixed", {}},
        // Named parameters, one used twice, with and without the colon, a null text, a date and an amount.
        {"SELECT Id, Name, Day FROM DsMixed WHERE Name = :n OR (CAST(:n AS VARCHAR(20)) IS NULL AND Id = :two) "
         "OR Day = :d OR Amount = :a ORDER BY Id",
         {{":n", QString()}, {"two", 2}, {"d", QDate(2000, 1, 1)}, {"a", Decimal::parse("-1234.5678")->toVariant()}}},
        {"SELECT * FROM DsMixed WHERE Name = :n", {{"n", QStringLiteral("苹果")}, {"unused", 1}}},
        {"SELECT * FROM DsMixed WHERE 1 = 2", {}},
    };
    // Copied into a vector so that statements one server alone understands can be added.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (c.isPostgres()) {
        // Text kinds of the server's own, a zone-aware time (read by the
        // driver), and numbers the server spells out.
        all.push_back({"SELECT Id, CAST(Name AS CHAR(6)) AS Padded, CAST(Memo AS CITEXT) AS Folded, "
                       "CAST(Stamp AS TIMESTAMPTZ) AS Zoned, CAST(Day AS TIMESTAMP) AS Midnight, "
                       "CAST(Rate AS REAL) AS Single, CAST('NaN' AS FLOAT) AS NotANumber, "
                       "CAST('-Infinity' AS FLOAT) AS Low, CAST(Id AS SMALLINT) AS Small, Id = 2 AS Two, "
                       "CAST('NaN' AS NUMERIC) AS NoAmount, Amount / 3 AS Third, -Money / 7 AS Seventh "
                       "FROM DsMixed ORDER BY Id", {}});
    }
    for (const Case &k : all) {
        const QString sql = QString::fromUtf8(k.sql);
        DataSet straight, driver;
        straight.open(c, sql, k.params);
        // Direct reading is on when the loop starts, so the first open takes the direct path and
        // the second the driver. It has to be switched back on before the next statement, or both
        // sets would come from the driver and the comparison would prove nothing.
        c.setDirectReading(false);
        driver.open(c, sql, k.params);
        c.setDirectReading(true);
        expectSameDataSets(straight, driver, sql);
    }

    // The same values on both servers.
    DataSet ds;
    // The loop above shows that both paths agree, not that they are right, so known values are
    // checked here.
    ds.open(c, QStringLiteral("SELECT * FROM DsMixed ORDER BY Id"));
    ASSERT_EQ(ds.recordCount(), 4);
    // 0.125 stored with two decimals becomes 0.13, and -0.005 becomes -0.01: halves are rounded
    // away from zero.
    EXPECT_EQ(ds.valueAt(0, ds.fieldIndex(QStringLiteral("Money"))), Decimal::parse("0.13")->toVariant());
    EXPECT_EQ(ds.valueAt(3, ds.fieldIndex(QStringLiteral("Money"))), Decimal::parse("-0.01")->toVariant());
    EXPECT_EQ(ds.valueAt(3, ds.fieldIndex(QStringLiteral("Big"))), QVariant(std::numeric_limits<qlonglong>::min()));
    EXPECT_EQ(ds.valueAt(0, ds.fieldIndex(QStringLiteral("Bytes"))), QVariant(QByteArray("\x00\x01\xff", 3)));
    EXPECT_EQ(ds.valueAt(2, ds.fieldIndex(QStringLiteral("Name"))), QVariant(QString("")));
    EXPECT_TRUE(ds.valueAt(1, ds.fieldIndex(QStringLiteral("Name"))).isNull());
    EXPECT_EQ(ds.valueAt(3, ds.fieldIndex(QStringLiteral("Name"))), QVariant(QStringLiteral("\"引号\"")));

    // Failures: the same reason on both paths, and the set stays closed.
    std::vector<Case> failing = {
        {"SELECT Nope FROM DsMixed", {}},
        {"SELECT * FROM DsMixed WHERE Id = :id", {}},
    };
    // A failure on a later row (the embedded server divides by zero into NULL).
    if (c.isPostgres())
        failing.push_back({"SELECT Id / (Id - 2) FROM DsMixed ORDER BY Id", {}});
    // Path 0 reads directly and path 1 through the driver. A reason stays empty if the open
    // succeeds, which ADD_FAILURE reports without ending the loop. In the division case row 1
    // gives 1 / (1 - 2) = -1 and row 2 divides by zero, so the error arrives after a good row.
    for (const Case &k : failing) {
        QString reasons[2];
        for (int path = 0; path < 2; ++path) {
            c.setDirectReading(path == 0);
            DataSet failed;
            try {
                failed.open(c, QString::fromUtf8(k.sql), k.params);
                ADD_FAILURE() << k.sql << " opened";
            } catch (const DbError &e) {
                reasons[path] = e.reason();
            }
            EXPECT_FALSE(failed.isActive()) << k.sql;
        }
        c.setDirectReading(true);
        EXPECT_FALSE(reasons[0].isEmpty()) << k.sql;
        EXPECT_EQ(reasons[0], reasons[1]) << k.sql;
    }
    // A statement of the connection still handing over its rows keeps the
    // server busy: the set reads through the driver and gets every row.
    {
        // One next() leaves rows waiting in this query. The block ends its life before the
        // statements that follow, so they find the connection free again.
        QSqlQuery pending = c.exec(QStringLiteral("SELECT Id FROM DsMixed ORDER BY Id"));
        ASSERT_TRUE(pending.next());
        DataSet meanwhile;
        meanwhile.open(c, QStringLiteral("SELECT * FROM DsMixed ORDER BY Id"));
        EXPECT_EQ(meanwhile.recordCount(), 4);
    }
    // A failure on a later row is reported, never a shortened set.
    ds.setFilter(QStringLiteral("Id > 0"));
    // Row 4 holds the smallest 64-bit number, -9223372036854775808, whose absolute value does not
    // fit the type. Rows 1 to 3 come out fine before it, so a reader that took the error for the
    // end of the rows would deliver three of them without complaint.
    EXPECT_THROW(ds.open(c, QStringLiteral("SELECT Id, ABS(Big) AS Size FROM DsMixed ORDER BY Id")), DbError);
    EXPECT_FALSE(ds.isActive());
    // The four rows from the earlier open must be gone too, not only the partly read ones.
    EXPECT_EQ(ds.recordCount(), 0);
}
