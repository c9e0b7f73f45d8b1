/*
 * Checks the dataset routines on small sets built in memory, then on a real table: filtering,
 * dropping and padding rows, clearing, flagging, copying, searching, and building and running
 * inserts. Tests fill a set with addLine, place the current row on purpose, call one routine, and
 * then compare the columns, the position and the signals sent. Much of it turns on the filter,
 * because some routines see the visible rows alone while DeleteEmptyRows reaches the hidden ones
 * too.
 */
#include "foundation/routines/DataSetRoutines.h"
#include "platform/db/Connection.h"
#include "tests/common/TestDb.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// Bill lines: OrderNo, SerialNo, GoodsNo, GoodsCode, Quantity, Flag.
void defineLines(DataSet &ds)
{
    ds.addField(QStringLiteral("OrderNo"), DataFieldType::String);
    ds.addField(QStringLiteral("SerialNo"), DataFieldType::Integer);
    ds.addField(QStringLiteral("GoodsNo"), DataFieldType::String);
    ds.addField(QStringLiteral("GoodsCode"), DataFieldType::String);
    ds.addField(QStringLiteral("Quantity"), DataFieldType::Decimal);
    ds.addField(QStringLiteral("Flag"), DataFieldType::Integer);
    ds.createDataSet();
}

// OrderNo and SerialNo are left unset here; a test that needs them writes them itself or through
// an AfterInsert handler. A quantity left out is stored as null.
void addLine(DataSet &ds, const QVariant &goodsNo, const QVariant &code, const QVariant &qty = {})
{
    ds.append();
    ds.setValue(QStringLiteral("GoodsNo"), goodsNo);
    ds.setValue(QStringLiteral("GoodsCode"), code);
    ds.setValue(QStringLiteral("Quantity"), qty);
    ds.post();
}

// Reads by row index without moving the current row, so a test can still check recNo afterwards.
// Only rows that pass the filter are listed. Null becomes "-", which keeps it apart from an empty
// string.
QStringList column(DataSet &ds, const QString &field)
{
    QStringList out;
    const int f = ds.fieldIndex(field);
    for (int row = 0; row < ds.recordCount(); ++row) {
        const QVariant v = ds.valueAt(row, f);
        out << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    return out;
}

} // namespace

TEST(DataSetRoutines, SetDataSetFilterShowsRealLinesOrAll)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "1", "A");
    addLine(ds, QVariant(), QVariant());
    addLine(ds, "2", QVariant());
    addLine(ds, QVariant(), "D");
    // Starting on the last row makes the later recNo of 1 meaningful: setting the filter moved to
    // the first visible row.
    ds.last();
    // Of the four rows, only A has both a code and a number. The next filter asks for the code
    // alone and so lets D back in, which makes two.
    SetDataSetFilter(ds, QStringLiteral("GoodsCode<>Null And GoodsNo<>Null"));
    EXPECT_TRUE(ds.isFiltered());
    EXPECT_EQ(column(ds, QStringLiteral("GoodsCode")), QStringList{QStringLiteral("A")});
    EXPECT_EQ(ds.recNo(), 1);
    SetDataSetFilter(ds, QStringLiteral("GoodsCode<>Null"));
    EXPECT_EQ(ds.recordCount(), 2);
    SetDataSetFilter(ds, QString());
    EXPECT_EQ(ds.recordCount(), 4);
    // A condition without a right-hand side is refused with an exception instead of being taken as
    // no filter.
    EXPECT_THROW(SetDataSetFilter(ds, QStringLiteral("GoodsCode<>")), DataSetError);
}

TEST(DataSetRoutines, DeleteEmptyRowsDropsNullAndEmptyKeysAcrossTheFilter)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "1", "A");
    addLine(ds, QVariant(), "B");
    addLine(ds, QString(""), "C");
    // A single space counts as a key, so D survives, while the null keys of B and F and the empty
    // one of C do not.
    addLine(ds, " ", "D");
    addLine(ds, "5", "E");
    addLine(ds, QVariant(), "F");
    // Only E is visible when the deletion starts. B, C and F are hidden and must go all the same,
    // and the filter is off afterwards.
    SetDataSetFilter(ds, QStringLiteral("GoodsCode='E'"));
    ds.last();
    QSignalSpy removed(&ds, &DataSet::rowsRemoved);
    DeleteEmptyRows(ds, QStringLiteral("GoodsNo"));
    EXPECT_FALSE(ds.isFiltered());
    EXPECT_EQ(column(ds, QStringLiteral("GoodsCode")), (QStringList{"A", "D", "E"}));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(removed.count(), 0); // controls were detached
    EXPECT_THROW(DeleteEmptyRows(ds, QStringLiteral("Nope")), DataSetError);
}

TEST(DataSetRoutines, AppendBlankRowsPadsUpToN)
{
    struct Case { int existing; int n; int expected; };
    // With 3 rows and n = 30, 27 blank ones are added. With 31 rows, or with n at zero or below,
    // nothing is added and nothing is removed.
    const Case cases[] = {{0, 30, 30}, {3, 30, 30}, {30, 30, 30}, {31, 30, 31}, {5, 0, 5}, {0, -1, 0}};
    for (const Case &c : cases) {
        DataSet ds;
        defineLines(ds);
        // Every inserted line gets the next serial number, blank ones too.
        int serial = 0;
        ds.setHandler(DataSet::Event::AfterInsert, [&serial](DataSet &s) {
            // The counter rises once per inserted row, so serial equal to the expected count shows
            // that the handler ran for the blank rows as well.
            s.setValue(QStringLiteral("SerialNo"), ++serial);
        });
        for (int i = 0; i < c.existing; ++i)
            addLine(ds, QString::number(i), QStringLiteral("C%1").arg(i));
        // Leaves the position at the end, so that recNo 1 below shows the routine going back to
        // the first row.
        ds.last();
        AppendBlankRows(ds, c.n);
        EXPECT_EQ(ds.recordCount(), c.expected) << c.existing << "/" << c.n;
        EXPECT_EQ(serial, c.expected) << c.existing << "/" << c.n;
        // The last blank row has been posted and is not left open for editing.
        EXPECT_EQ(ds.state(), DataSet::State::Browse);
        if (c.expected > 0) {
            EXPECT_EQ(ds.recNo(), 1) << c.existing << "/" << c.n;
        }
        if (c.expected > c.existing) {
            ds.last();
            EXPECT_TRUE(ds.isNull(QStringLiteral("GoodsNo")));
            EXPECT_EQ(ds.field(QStringLiteral("SerialNo")).asInt(), c.expected);
        }
    }
}

TEST(DataSetRoutines, AppendBlankRowsStopsWhenTheFilterHidesBlankRows)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "1", "A");
    SetDataSetFilter(ds, QStringLiteral("GoodsCode<>Null"));
    // A blank row has no code, so this filter hides it and the visible count stays at 1 however
    // many are added. Counting up to 30 would never end, so the routine has to stop when the count
    // does not grow.
    AppendBlankRows(ds, 30);
    EXPECT_EQ(ds.recordCount(), 1);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 2); // the one blank row that showed the problem is kept
}

TEST(DataSetRoutines, ClearDataSetDeletesVisibleRowsOnce)
{
    DataSet ds;
    defineLines(ds);
    // Even numbers get a code and odd ones null, so the filter below shows 25 of the 50 rows.
    for (int i = 0; i < 50; ++i)
        addLine(ds, QString::number(i), i % 2 ? QVariant() : QVariant(QStringLiteral("C")));
    int deletes = 0;
    ds.setHandler(DataSet::Event::AfterDelete, [&deletes](DataSet &) { ++deletes; });
    SetDataSetFilter(ds, QStringLiteral("GoodsCode<>Null"));
    QSignalSpy resets(&ds, &DataSet::dataReset);
    QSignalSpy removed(&ds, &DataSet::rowsRemoved);
    ds.append(); // a pending new row goes too
    ClearDataSet(ds);
    EXPECT_TRUE(ds.isEmpty());
    // The pending row was never posted, so it is dropped without a delete event: 25, not 26.
    EXPECT_EQ(deletes, 25);
    EXPECT_EQ(removed.count(), 0);
    // Attached views get a single reset in place of 25 separate removal signals.
    EXPECT_EQ(resets.count(), 1);
    SetDataSetFilter(ds, QString());
    // The 25 rows without a code were hidden and are still there.
    EXPECT_EQ(ds.recordCount(), 25);
}

TEST(DataSetRoutines, SetAllRowsFlagWritesEveryVisibleRowAndKeepsThePosition)
{
    DataSet ds;
    defineLines(ds);
    for (int i = 0; i < 5; ++i)
        addLine(ds, QString::number(i), QStringLiteral("C%1").arg(i));
    ds.moveTo(3);
    // The lower-case name finds the field Flag, so field names are matched without regard to case.
    SetAllRowsFlag(ds, true, QStringLiteral("flag"));
    EXPECT_EQ(column(ds, QStringLiteral("Flag")), (QStringList{"1", "1", "1", "1", "1"}));
    EXPECT_EQ(ds.recNo(), 3);
    // With a filter on the flag itself, rows leave the view as they are written.
    SetDataSetFilter(ds, QStringLiteral("Flag=1"));
    // Each row written drops out of the view and the next one takes its place. Stepping forward
    // after a write would therefore skip rows; five zeros below show that none was missed.
    SetAllRowsFlag(ds, false, QStringLiteral("Flag"));
    EXPECT_TRUE(ds.isEmpty());
    SetDataSetFilter(ds, QString());
    EXPECT_EQ(column(ds, QStringLiteral("Flag")), (QStringList{"0", "0", "0", "0", "0"}));
}

TEST(DataSetRoutines, CopyFieldValuesOnlyIntoARowBeingEdited)
{
    DataSet source;
    // Fields are paired by name without regard to case, so this one fills GoodsNo. "Other" has no
    // partner in the target and is passed over.
    source.addField(QStringLiteral("goodsno"), DataFieldType::String);
    source.addField(QStringLiteral("GoodsCode"), DataFieldType::String);
    source.addField(QStringLiteral("Other"), DataFieldType::String);
    source.addField(QStringLiteral("Quantity"), DataFieldType::Integer);
    source.createDataSet();
    for (int i = 1; i <= 2; ++i) {
        source.append();
        source.setValue(0, QStringLiteral("N%1").arg(i));
        source.setValue(1, QStringLiteral("C%1").arg(i));
        source.setValue(2, QStringLiteral("x"));
        // The second row has no quantity. As the last row copied, its null must overwrite the 3
        // already in the target.
        source.setValue(3, i == 2 ? QVariant() : QVariant(7));
        source.post();
    }
    source.first();

    DataSet target;
    defineLines(target);
    addLine(target, "old", "old", 3);
    CopyFieldValues(source, target); // browse state: nothing
    EXPECT_EQ(target.field(QStringLiteral("GoodsNo")).asString(), QStringLiteral("old"));

    target.edit();
    // Both source rows are written over the one target row in turn, N1 and then N2.
    CopyFieldValues(source, target);
    EXPECT_EQ(target.field(QStringLiteral("GoodsNo")).asString(), QStringLiteral("N2")); // last row wins
    EXPECT_EQ(target.field(QStringLiteral("GoodsCode")).asString(), QStringLiteral("C2"));
    EXPECT_TRUE(target.isNull(QStringLiteral("Quantity")));
    // The routine walks the source to its end and then puts its position back.
    EXPECT_EQ(source.recNo(), 1);
    target.post();
}

TEST(DataSetRoutines, MaxIntAndDuplicates)
{
    DataSet ds;
    defineLines(ds);
    EXPECT_EQ(GetDataSetMaxInt(ds, QStringLiteral("SerialNo")), 0);
    addLine(ds, "1", "A");
    // The maximum starts from 0, so a set that is empty or holds only negative numbers gives 0 and
    // not -5.
    ds.setValue(QStringLiteral("SerialNo"), -5);
    ds.post();
    EXPECT_EQ(GetDataSetMaxInt(ds, QStringLiteral("SerialNo")), 0);
    addLine(ds, "2", "a");
    ds.setValue(QStringLiteral("SerialNo"), 12);
    ds.post();
    addLine(ds, "3", "B");
    ds.moveTo(2);
    // The third row has no SerialNo and does not disturb the result of 12. The lower-case field
    // name works here too.
    EXPECT_EQ(GetDataSetMaxInt(ds, QStringLiteral("serialno")), 12);
    EXPECT_EQ(ds.recNo(), 2);

    // A value is a duplicate once at least two visible rows hold it. Text is compared without
    // regard to case, and nulls count as equal to each other.
    struct Case { const char *field; QVariant value; bool duplicate; };
    const Case cases[] = {
        {"GoodsCode", QStringLiteral("B"), false},  // occurs once
        {"GoodsCode", QStringLiteral("A"), true},   // "A" and "a"
        {"GoodsCode", QStringLiteral("Z"), false},  // absent
        {"GoodsNo", QStringLiteral("1"), false},
        {"Quantity", QVariant(), true},             // missing in every row
        {"SerialNo", 12, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HasDuplicateValue(ds, QString::fromUtf8(c.field), c.value), c.duplicate)
            << c.field << " " << c.value.toString().toStdString();
    // The search leaves the current row where it was.
    EXPECT_EQ(ds.recNo(), 2);
    // Hidden rows do not count.
    SetDataSetFilter(ds, QStringLiteral("GoodsNo<>'2'"));
    // With row 2 and its "a" filtered out, "A" occurs once.
    EXPECT_FALSE(HasDuplicateValue(ds, QStringLiteral("GoodsCode"), QStringLiteral("A")));
}

namespace {

// Gives a test a table keyed on OrderNo and SerialNo. The key lets the same lines go in once,
// which one test uses to provoke a refusal by the database.
class InsertRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.conn().execBatch(QStringLiteral(
            "CREATE TABLE JHOrderDetail (OrderNo VARCHAR(20) NOT NULL, SerialNo INTEGER NOT NULL, "
            "GoodsNo VARCHAR(10), Quantity NUMERIC(18,4), Amount NUMERIC(18,4), BuyDate DATE, "
            "PRIMARY KEY (OrderNo, SerialNo))"));
    }
    test::ScratchDatabase db;
};

} // namespace

TEST_F(InsertRows, GetInsertSQLUsesTheSharedColumnsInTableOrder)
{
    Connection &c = db.conn();
    DataSet ds;
    ds.addField(QStringLiteral("GoodsName"), DataFieldType::String); // not in the table
    // The set's order and spelling differ from the table's on purpose, to show that the table
    // decides both.
    ds.addField(QStringLiteral("quantity"), DataFieldType::Decimal);
    ds.addField(QStringLiteral("SERIALNO"), DataFieldType::Integer);
    ds.addField(QStringLiteral("OrderNo"), DataFieldType::String);
    ds.createDataSet();
    const QString sql = GetInsertSQL(c, QStringLiteral("JHOrderDetail"), ds);
    const QStringList cols = c.columns(QStringLiteral("JHOrderDetail"));
    // Columns 0, 1 and 3 are OrderNo, SerialNo and Quantity; GoodsNo at 2 is not in the set. The
    // names are taken from the connection because servers may report them in a different case.
    EXPECT_EQ(sql, QStringLiteral("insert into JHOrderDetail(%1,%2,%3) values(:%1,:%2,:%3)")
                       .arg(cols.at(0), cols.at(1), cols.at(3)));

    DataSet none;
    none.addField(QStringLiteral("Nothing"), DataFieldType::String);
    none.createDataSet();
    // Without a shared column the result is an empty text, which a caller has to check for before
    // running it.
    EXPECT_TRUE(GetInsertSQL(c, QStringLiteral("JHOrderDetail"), none).isEmpty());
}

TEST_F(InsertRows, InsertDataSetRowsStoresEveryVisibleRowInOneStatement)
{
    Connection &c = db.conn();
    DataSet ds;
    defineLines(ds);
    for (int i = 1; i <= 4; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("OrderNo"), QStringLiteral("JH001"));
        ds.setValue(QStringLiteral("SerialNo"), i);
        ds.setValue(QStringLiteral("GoodsNo"), i == 3 ? QVariant() : QVariant(QStringLiteral("G%1").arg(i)));
        ds.setValue(QStringLiteral("GoodsCode"), i == 3 ? QVariant() : QVariant(QStringLiteral("C")));
        ds.setValue(QStringLiteral("Quantity"), i * 1.25);
        ds.post();
    }
    SetDataSetFilter(ds, QStringLiteral("GoodsCode<>Null"));
    const QString sql = GetInsertSQL(c, QStringLiteral("JHOrderDetail"), ds);
    ASSERT_FALSE(sql.isEmpty());
    {
        // The inner block ends the transaction before the rows are read back.
        Transaction tx(c);
        InsertDataSetRows(c, sql, ds);
        tx.commit();
    }
    QSqlQuery q = c.exec(QStringLiteral("SELECT SerialNo, GoodsNo, Quantity FROM JHOrderDetail ORDER BY SerialNo"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toDouble());
    EXPECT_EQ(rows, (QStringList{"1:G1:1.25", "2:G2:2.5", "4:G4:5"}));

    // A parameter without a field of that name is refused before anything runs.
    EXPECT_THROW(InsertDataSetRows(c, QStringLiteral("insert into JHOrderDetail(OrderNo, SerialNo) values(:OrderNo, :Missing)"), ds),
                 DataSetError);
    // A failing row surfaces the database's error.
    EXPECT_THROW(InsertDataSetRows(c, sql, ds), DbError);
}

TEST_F(InsertRows, SavedCopyBecomesANewBill)
{
    // The red-reversal pattern: the shown lines go to a file, come back in
    // another set, get the new number and negated amounts, and are inserted.
    Connection &c = db.conn();
    c.execBatch(QStringLiteral("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount, BuyDate) "
                               "VALUES ('JH001', 1, 'G1', 2, 20, '2024-05-01'), ('JH001', 2, 'G2', 3, 4.5, NULL)"));
    DataSet shown;
    shown.open(c, QStringLiteral("SELECT * FROM JHOrderDetail WHERE OrderNo = :n ORDER BY SerialNo"),
               {{"n", QStringLiteral("JH001")}});
    // Two stored lines plus three blank ones make five, and all five go into the file.
    AppendBlankRows(shown, 5);

    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("dtsDetail.tmp"));
    shown.saveToFile(file);
    DataSet red;
    // A condition that is never true gives the table's fields without rows; the rows then come
    // from the file.
    red.open(c, QStringLiteral("SELECT * FROM JHOrderDetail WHERE 1=2"));
    red.loadFromFile(file);
    EXPECT_EQ(red.recordCount(), 5);
    // Hides the three blank rows. They have no SerialNo, and the table would refuse them.
    SetDataSetFilter(red, QStringLiteral("GoodsNo<>Null"));
    // The loop changes no field the filter looks at, so an edited row stays visible and next()
    // reaches the following one.
    for (red.first(); !red.eof(); red.next()) {
        red.edit();
        // SerialNo is kept, so the new number alone keeps the key from clashing with the original
        // lines.
        red.setValue(QStringLiteral("OrderNo"), QStringLiteral("JH002"));
        red.setValue(QStringLiteral("Quantity"), -red.field(QStringLiteral("Quantity")).asDouble());
        red.setValue(QStringLiteral("Amount"), -red.field(QStringLiteral("Amount")).asDouble());
        red.post();
    }
    {
        Transaction tx(c);
        InsertDataSetRows(c, GetInsertSQL(c, QStringLiteral("JHOrderDetail"), red), red);
        tx.commit();
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM JHOrderDetail WHERE OrderNo='JH002'")).toInt(), 2);
    // 20 and 4.5, both negated.
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT SUM(Amount) FROM JHOrderDetail WHERE OrderNo='JH002'")).toDouble(), -24.5);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM JHOrderDetail WHERE OrderNo='JH002' AND BuyDate = :d"),
                       {{"d", QDate(2024, 5, 1)}}).toInt(), 1);
}
