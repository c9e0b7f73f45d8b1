/*
 * Exercises the data set on its own: field lookup and type conversion, cursor movement, the
 * browse, edit and insert states, events, view signals, bookmarks, filters, sorting, totals and
 * the log of pending updates. Most tests define the same six bill-line fields, add rows through a
 * helper that appends, writes and posts, and then check the cursor, the state or the list of
 * visible codes. A set must get its fields before it is opened, and a move away from a changed row
 * posts it, so the order of calls in a test decides which state and which handlers are involved.
 */
#include "platform/dataset/DataSet.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tolvex;

namespace {

// A small bill-line set: code, name, quantity, price, date, serial.
void defineLines(DataSet &ds)
{
    ds.addField(QStringLiteral("GoodsCode"), DataFieldType::String, 20);
    ds.addField(QStringLiteral("GoodsName"), DataFieldType::String, 40);
    ds.addField(QStringLiteral("Quantity"), DataFieldType::Integer);
    ds.addField(QStringLiteral("Price"), DataFieldType::Decimal);
    ds.addField(QStringLiteral("OrderDate"), DataFieldType::Date);
    ds.addField(QStringLiteral("SerialNo"), DataFieldType::Integer);
    // Opens the set. The fields have to be complete by now, since addField() throws on an open
    // set.
    ds.createDataSet();
}

void addLine(DataSet &ds, const QVariant &code, const QVariant &name, const QVariant &qty,
             const QVariant &price = {}, const QVariant &serial = {})
{
    // Ends in browse state on the new row, so tests that write right after a call edit that row.
    // Handlers already attached run for this append and post as well.
    ds.append();
    ds.setValue(QStringLiteral("GoodsCode"), code);
    ds.setValue(QStringLiteral("GoodsName"), name);
    ds.setValue(QStringLiteral("Quantity"), qty);
    ds.setValue(QStringLiteral("Price"), price);
    ds.setValue(QStringLiteral("SerialNo"), serial);
    ds.post();
}

// Codes of the visible rows in display order, null shown as "-".
QStringList codes(DataSet &ds)
{
    QStringList out;
    // Reads by row index and leaves the cursor alone, so a row being edited is not posted by
    // looking at it.
    for (int row = 0; row < ds.recordCount(); ++row) {
        const QVariant v = ds.valueAt(row, ds.fieldIndex(QStringLiteral("GoodsCode")));
        out << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    return out;
}

QStringList split(const char *s)
{
    // Empty parts are skipped, so an empty text gives an empty list, and a row with an empty code
    // cannot be expressed in an expected list.
    return QString::fromUtf8(s).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

} // namespace

TEST(DataSet, FieldsAreFoundWithoutRegardToCase)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "A1", "Apple", 3, 2.5);
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("goodscode")), 0);
    EXPECT_EQ(ds.field(QStringLiteral("GOODSNAME")).asString(), QStringLiteral("Apple"));
    EXPECT_EQ(ds.value(QStringLiteral("quantity")).toInt(), 3);
    EXPECT_FALSE(ds.hasField(QStringLiteral("Nope")));
    EXPECT_THROW(ds.field(QStringLiteral("Nope")), DataSetError);
    EXPECT_THROW(ds.value(QStringLiteral("Nope")), DataSetError);
    EXPECT_THROW(ds.setValue(QStringLiteral("Nope"), 1), DataSetError);
    // Two fields differing only in case cannot be defined.
    DataSet other;
    other.addField(QStringLiteral("Code"), DataFieldType::String);
    EXPECT_THROW(other.addField(QStringLiteral("CODE"), DataFieldType::String), DataSetError);
}

TEST(DataSet, FieldAccessorsConvertStoredValues)
{
    DataSet ds;
    ds.addField(QStringLiteral("T"), DataFieldType::String);
    // An Unknown field keeps a value as it was given, so the accessors below do the converting; a
    // typed field would have converted it on writing.
    ds.addField(QStringLiteral("U"), DataFieldType::Unknown);
    ds.createDataSet();
    ds.append();
    struct Case { QVariant stored; QString str; qint64 i; double d; QDateTime dt; bool b; bool null; };
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 10));
    // The text 7.5 with spaces around it keeps them as a string but reads as the number 7.5, and
    // as the integer 8 because it is rounded, not cut. 2024-02-30 is no real date and gives an
    // invalid QDateTime. Text that is no number reads as 0, and of the texts here only 12, 7.5 and
    // true read as true.
    const Case cases[] = {
        {QVariant(), QString(), 0, 0.0, QDateTime(), false, true},
        {QStringLiteral("12"), QStringLiteral("12"), 12, 12.0, QDateTime(), true, false},
        {QStringLiteral(" 7.5 "), QStringLiteral(" 7.5 "), 8, 7.5, QDateTime(), true, false},
        {QStringLiteral("0"), QStringLiteral("0"), 0, 0.0, QDateTime(), false, false},
        {QStringLiteral("2024-02-29 13:45:10"), QStringLiteral("2024-02-29 13:45:10"), 0, 0.0, stamp, false, false},
        {QStringLiteral("2024-02-29T13:45:10.000"), QStringLiteral("2024-02-29T13:45:10.000"), 0, 0.0, stamp, false, false},
        {QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29"), 0, 0.0,
         QDateTime(QDate(2024, 2, 29), QTime(0, 0)), false, false},
        {QStringLiteral("2024-02-30"), QStringLiteral("2024-02-30"), 0, 0.0, QDateTime(), false, false},
        {QStringLiteral("true"), QStringLiteral("true"), 0, 0.0, QDateTime(), true, false},
    };
    for (const Case &c : cases) {
        ds.setValue(QStringLiteral("U"), c.stored);
        DataField u = ds.field(QStringLiteral("U"));
        const QString label = c.stored.toString();
        EXPECT_EQ(u.isNull(), c.null) << label.toStdString();
        EXPECT_EQ(u.asString(), c.str) << label.toStdString();
        EXPECT_EQ(u.asInt64(), c.i) << label.toStdString();
        EXPECT_DOUBLE_EQ(u.asDouble(), c.d) << label.toStdString();
        EXPECT_EQ(u.asDateTime(), c.dt) << label.toStdString();
        EXPECT_EQ(u.asBool(), c.b) << label.toStdString();
    }
    // Doubles and dates render as plain text.
    ds.setValue(QStringLiteral("U"), 0.1 + 0.2);
    // In binary this sum is slightly more than 0.3; the text form rounds the excess away.
    EXPECT_EQ(ds.field(QStringLiteral("U")).asString(), QStringLiteral("0.3"));
    ds.setValue(QStringLiteral("U"), stamp);
    EXPECT_EQ(ds.field(QStringLiteral("U")).asString(), QStringLiteral("2024-02-29 13:45:10"));
    EXPECT_EQ(ds.field(QStringLiteral("U")).asDate(), QDate(2024, 2, 29));
}

TEST(DataSet, ValuesTakeTheTypeOfTheirField)
{
    DataSet ds;
    defineLines(ds);
    ds.append();
    ds.setValue(QStringLiteral("Quantity"), QStringLiteral(" 42 "));
    EXPECT_EQ(ds.value(QStringLiteral("Quantity")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(ds.value(QStringLiteral("Quantity")).toLongLong(), 42);
    ds.setValue(QStringLiteral("Price"), QStringLiteral("3.25"));
    EXPECT_EQ(ds.value(QStringLiteral("Price")).typeId(), qMetaTypeId<Decimal>());
    EXPECT_EQ(ds.field(QStringLiteral("Price")).asDecimal(), *Decimal::parse("3.25"));
    // Amounts are exact whatever they arrive as; extra places round half away from zero.
    ds.setValue(QStringLiteral("Price"), 12.34 * 3);
    // A product of doubles need not be exactly 37.02; becoming a Decimal settles it.
    EXPECT_EQ(ds.field(QStringLiteral("Price")).asString(), QStringLiteral("37.02"));
    ds.setValue(QStringLiteral("Price"), QStringLiteral("-2.67505"));
    // Four places are kept: -2.67505 has a 5 in the fifth, which moves it away from zero to
    // -2.6751.
    EXPECT_EQ(ds.field(QStringLiteral("Price")).asDecimal(), *Decimal::parse("-2.6751"));
    ds.setValue(QStringLiteral("Price"), Decimal::parse("0.1")->toVariant());
    // Holds exactly because both sides are decimals; the same sum in doubles would not equal 0.3.
    EXPECT_EQ(ds.field(QStringLiteral("Price")).asDecimal() + *Decimal::parse("0.2"), *Decimal::parse("0.3"));
    ds.setValue(QStringLiteral("OrderDate"), QStringLiteral("2023-12-31 08:00:00"));
    EXPECT_EQ(ds.value(QStringLiteral("OrderDate")), QVariant(QDate(2023, 12, 31)));
    ds.setValue(QStringLiteral("GoodsCode"), 1001);
    EXPECT_EQ(ds.value(QStringLiteral("GoodsCode")), QVariant(QStringLiteral("1001")));
    // An empty text clears a number or date; it stays a text in a text field.
    ds.setValue(QStringLiteral("Quantity"), QString(""));
    EXPECT_TRUE(ds.isNull(QStringLiteral("Quantity")));
    ds.setValue(QStringLiteral("GoodsCode"), QString(""));
    EXPECT_FALSE(ds.isNull(QStringLiteral("GoodsCode")));
    // A value that is not of the field's kind is refused and nothing changes.
    ds.setValue(QStringLiteral("Quantity"), 5);
    EXPECT_THROW(ds.setValue(QStringLiteral("Quantity"), QStringLiteral("abc")), DataSetError);
    EXPECT_THROW(ds.setValue(QStringLiteral("OrderDate"), QStringLiteral("31/12/2023")), DataSetError);
    EXPECT_EQ(ds.value(QStringLiteral("Quantity")).toInt(), 5);
}

TEST(DataSet, NavigatesAndReportsTheEnds)
{
    DataSet ds;
    defineLines(ds);
    // An empty set is at both ends at once, so forward and backward loops end before their first
    // pass. recNo() is 0 and reading a field gives null instead of throwing.
    EXPECT_TRUE(ds.isEmpty());
    ds.first();
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.value(QStringLiteral("GoodsCode")).isNull());

    for (int i = 1; i <= 4; ++i)
        addLine(ds, QStringLiteral("C%1").arg(i), QStringLiteral("N%1").arg(i), i);
    QStringList seen;
    // eof() turns true when next() is called on the last row, not on reaching it; otherwise C4
    // would be missing from the list.
    for (ds.first(); !ds.eof(); ds.next())
        seen << ds.field(QStringLiteral("GoodsCode")).asString();
    EXPECT_EQ(seen, split("C1,C2,C3,C4"));
    EXPECT_EQ(ds.recNo(), 4); // stays on the last row

    QStringList back;
    for (ds.last(); !ds.bof(); ds.prior())
        back << ds.field(QStringLiteral("GoodsCode")).asString();
    EXPECT_EQ(back, split("C4,C3,C2,C1"));

    // moveTo() and recNo() count from 1, row() from 0.
    EXPECT_TRUE(ds.moveTo(3));
    EXPECT_EQ(ds.row(), 2);
    EXPECT_EQ(ds.field(QStringLiteral("GoodsCode")).asString(), QStringLiteral("C3"));
    EXPECT_FALSE(ds.moveTo(9));
    EXPECT_EQ(ds.recNo(), 3);
    // From record 3 only one of the five steps is possible; the move still succeeds and reports
    // the end.
    EXPECT_TRUE(ds.moveBy(5));
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);

    // The field name is matched without regard to case in any event; the last argument is about
    // the value. Without it n3 does not find N3, and a failed search leaves the cursor on record
    // 2.
    EXPECT_TRUE(ds.locate(QStringLiteral("goodsname"), QStringLiteral("n2"), Qt::CaseInsensitive));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_FALSE(ds.locate(QStringLiteral("GoodsName"), QStringLiteral("n3")));
    EXPECT_EQ(ds.recNo(), 2);
    // The text 4 finds the integer 4, so the caller need not match the field's type.
    EXPECT_TRUE(ds.locate(QStringLiteral("Quantity"), QStringLiteral("4")));
    EXPECT_EQ(ds.recNo(), 4);
}

TEST(DataSet, EditPostAndCancel)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "A", "Apple", 1);
    addLine(ds, "B", "Banana", 2);
    ds.first();

    // Writing in browse state enters edit state; cancel puts the row back.
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("Apricot"));
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    ds.cancel();
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.field(QStringLiteral("GoodsName")).asString(), QStringLiteral("Apple"));

    // Moving away posts a changed row.
    ds.edit();
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("Apricot"));
    // The edit is still pending here; next() posts it before leaving, so no post() call is needed.
    ds.next();
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    ds.first();
    EXPECT_EQ(ds.field(QStringLiteral("GoodsName")).asString(), QStringLiteral("Apricot"));

    // A cancelled append leaves no row; insert goes before the current row.
    ds.append();
    EXPECT_EQ(ds.recordCount(), 3);
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 2);
    // From B, insert() opens the new row in B's place and pushes B down, so the new row is record
    // 2 after the post.
    ds.last();
    ds.insert();
    ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("AB"));
    ds.post();
    EXPECT_EQ(codes(ds), split("A,AB,B"));
    EXPECT_EQ(ds.recNo(), 2);

    // Edit on an empty set appends.
    DataSet empty;
    defineLines(empty);
    empty.edit();
    EXPECT_EQ(empty.state(), DataSet::State::Insert);
    EXPECT_EQ(empty.recordCount(), 1);
}

TEST(DataSet, UntouchedNewRowIsDroppedWhenTheCursorMoves)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "A", "Apple", 1);
    // Defaults from the new-record event do not count as a change...
    ds.setHandler(DataSet::Event::NewRecord, [](DataSet &s) { s.setValue(QStringLiteral("Quantity"), 1); });
    ds.append();
    // The row holds Quantity 1 from the handler, yet counts as untouched and is dropped, leaving
    // only A.
    ds.first();
    EXPECT_EQ(ds.recordCount(), 1);
    // ...values written after it do.
    ds.setHandler(DataSet::Event::AfterInsert, [](DataSet &s) { s.setValue(QStringLiteral("SerialNo"), 7); });
    ds.append();
    // The NewRecord handler is still attached, so this row has both the default quantity and the
    // serial number, and the move posts it.
    ds.first();
    EXPECT_EQ(ds.recordCount(), 2);
    ds.last();
    EXPECT_EQ(ds.field(QStringLiteral("SerialNo")).asInt(), 7);
    EXPECT_EQ(ds.field(QStringLiteral("Quantity")).asInt(), 1);
}

TEST(DataSet, DeletesRowsAndKeepsTheLoopIdiomWorking)
{
    DataSet ds;
    defineLines(ds);
    for (const char *c : {"A", "", "B", "", ""})
        addLine(ds, QString::fromUtf8(c), "x", 1);
    // After deleteRow() the cursor is on the row that followed, so calling next() as well would
    // skip one: deleting row 2 brings B under the cursor. Deleting the last row has to set eof(),
    // or the loop would not end.
    for (ds.first(); !ds.eof();) {
        if (ds.field(QStringLiteral("GoodsCode")).asString().isEmpty())
            ds.deleteRow();
        else
            ds.next();
    }
    EXPECT_EQ(codes(ds), split("A,B"));
    while (!ds.isEmpty())
        ds.deleteRow();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.row(), -1);
    EXPECT_THROW(ds.deleteRow(), DataSetError);
    // Deleting a row being inserted cancels it.
    ds.append();
    ds.deleteRow();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
}

TEST(DataSet, RequiredFieldsRefuseThePost)
{
    DataSet ds;
    DataFieldDef code;
    code.name = QStringLiteral("Code");
    code.required = true;
    code.displayLabel = QStringLiteral("编号");
    ds.addField(code);
    ds.addField(QStringLiteral("Name"), DataFieldType::String);
    ds.createDataSet();
    ds.append();
    ds.setValue(QStringLiteral("Name"), QStringLiteral("x"));
    // Caught by hand because the text matters too: it must contain the display label of the field
    // that lacks a value.
    try {
        ds.post();
        FAIL() << "post accepted a missing required value";
    } catch (const DataSetError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("编号")));
    }
    // The failed post keeps the row and its state, so the missing value can be filled in and the
    // post repeated.
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    ds.setValue(QStringLiteral("Code"), QStringLiteral("1"));
    ds.post();
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
}

TEST(DataSet, EventsRunInOrderAndBeforeHandlersCanRefuse)
{
    DataSet ds;
    defineLines(ds);
    QStringList log;
    const std::pair<DataSet::Event, const char *> names[] = {
        {DataSet::Event::BeforeInsert, "BeforeInsert"}, {DataSet::Event::NewRecord, "NewRecord"},
        {DataSet::Event::AfterInsert, "AfterInsert"},   {DataSet::Event::BeforeEdit, "BeforeEdit"},
        {DataSet::Event::AfterEdit, "AfterEdit"},       {DataSet::Event::BeforePost, "BeforePost"},
        {DataSet::Event::AfterPost, "AfterPost"},       {DataSet::Event::BeforeCancel, "BeforeCancel"},
        {DataSet::Event::AfterCancel, "AfterCancel"},   {DataSet::Event::BeforeDelete, "BeforeDelete"},
        {DataSet::Event::AfterDelete, "AfterDelete"},   {DataSet::Event::BeforeScroll, "BeforeScroll"},
        {DataSet::Event::AfterScroll, "AfterScroll"},
    };
    for (const auto &[event, name] : names) {
        const QString n = QString::fromUtf8(name);
        // The name is captured by copy because n ends with each pass of the loop.
        ds.setHandler(event, [&log, n](DataSet &) { log << n; });
    }
    ds.append();
    ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("A"));
    ds.post();
    // Writing in insert state starts no edit, so BeforeEdit is absent. The scroll pair encloses
    // NewRecord and AfterInsert, even though the set was empty before.
    EXPECT_EQ(log, split("BeforeInsert,BeforeScroll,NewRecord,AfterInsert,AfterScroll,BeforePost,AfterPost"));
    log.clear();
    ds.setValue(QStringLiteral("GoodsCode"), QStringLiteral("B"));
    ds.cancel();
    ds.deleteRow();
    // The write in browse state brings the edit pair. Deleting takes the cursor off the row, so
    // scroll events come too, and AfterDelete runs before AfterScroll.
    EXPECT_EQ(log, split("BeforeEdit,AfterEdit,BeforeCancel,AfterCancel,BeforeDelete,BeforeScroll,AfterDelete,AfterScroll"));

    // A before-post handler refuses by throwing: the row stays in edit state.
    addLine(ds, "A", "Apple", 1);
    ds.setHandler(DataSet::Event::BeforePost, [](DataSet &s) {
        if (s.field(QStringLiteral("Quantity")).asInt() < 0)
            throw DataSetError(QStringLiteral("数量不能为负"));
    });
    ds.setValue(QStringLiteral("Quantity"), -1);
    EXPECT_THROW(ds.post(), DataSetError);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_THROW(ds.next(), DataSetError); // moving away posts, which is refused
    // cancel() does not go through BeforePost, so it is the way out of a row that cannot be
    // posted.
    ds.cancel();
    EXPECT_EQ(ds.field(QStringLiteral("Quantity")).asInt(), 1);
}

TEST(DataSet, HandlersThatChangeTheSetDoNotRecurse)
{
    DataSet ds;
    defineLines(ds);
    for (int i = 0; i < 3; ++i)
        addLine(ds, QStringLiteral("C%1").arg(i), "x", i);
    // After each post, the handler renumbers every row, posting each one.
    int calls = 0;
    // The posts inside would call this handler again; while it runs, its own event is not
    // delivered, so calls stays 1. The keeper returns to the edited row when the handler ends,
    // after the loop has walked to the last one.
    ds.setHandler(DataSet::Event::AfterPost, [&calls](DataSet &s) {
        ++calls;
        DataSet::PositionKeeper keep(s);
        int serial = 0;
        for (s.first(); !s.eof(); s.next()) {
            s.edit();
            s.setValue(QStringLiteral("SerialNo"), ++serial);
            s.post();
        }
    });
    ds.first();
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("y"));
    ds.post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    EXPECT_EQ(ds.field(QStringLiteral("SerialNo")).asInt(), 3);

    // setHandler hands back the handler it replaced, so a caller can restore it.
    DataSet::Handler previous = ds.setHandler(DataSet::Event::AfterPost, {});
    // Without a handler to put back, the unchanged count below would prove nothing about the
    // suspender.
    ASSERT_TRUE(static_cast<bool>(previous));
    ds.setHandler(DataSet::Event::AfterPost, previous);
    {
        DataSet::EventSuspender off(ds, DataSet::Event::AfterPost);
        ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("z"));
        ds.post();
    }
    EXPECT_EQ(calls, 1);
}

TEST(DataSet, FieldChangeHandlersCanBeSuspendedAndDoNotLoop)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "A", "Apple", 2, 10.0);
    EXPECT_THROW(ds.addField(QStringLiteral("Late"), DataFieldType::String), DataSetError); // only while closed
    int qtyRuns = 0, priceRuns = 0;
    // Quantity and price update each other: each handler runs once per write.
    ds.onFieldChange(QStringLiteral("quantity"), [&](DataField f) {
        ++qtyRuns;
        f.dataSet()->setValue(QStringLiteral("Price"), 100.0 / f.asDouble());
    });
    ds.onFieldChange(QStringLiteral("Price"), [&](DataField f) {
        ++priceRuns;
        f.dataSet()->setValue(QStringLiteral("Quantity"), 100.0 / f.asDouble());
    });
    // Quantity 4 sets Price to 25, whose handler sets Quantity to 100 / 25 = 4. The Quantity
    // handler is already running and is not entered again, so the chain stops there.
    ds.setValue(QStringLiteral("Quantity"), 4);
    EXPECT_EQ(qtyRuns, 1);
    EXPECT_EQ(priceRuns, 1);
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("Price")).asDouble(), 25.0);
    // Writing the same value still runs the handler.
    ds.setValue(QStringLiteral("Quantity"), 4);
    EXPECT_EQ(qtyRuns, 2);
    {
        // Only the named field is held back. The write of 50 to Price runs its handler, which sets
        // Quantity to 2 without waking the suspended one.
        DataSet::ChangeHandlerSuspender off(ds, {QStringLiteral("Quantity")});
        ds.setValue(QStringLiteral("Quantity"), 5);
        EXPECT_EQ(qtyRuns, 2);
        ds.setValue(QStringLiteral("Price"), 50.0); // its own handler still runs
        EXPECT_EQ(priceRuns, 3);
    }
    {
        DataSet::ChangeHandlerSuspender all(ds);
        ds.setValue(QStringLiteral("Price"), 1.0);
        EXPECT_EQ(priceRuns, 3);
    }
    ds.setValue(QStringLiteral("Quantity"), 10);
    EXPECT_EQ(qtyRuns, 3);
    // The handler replaced is handed back; handlers stay attached by name
    // when the set is opened again.
    auto previous = ds.onFieldChange(QStringLiteral("Price"), {});
    EXPECT_TRUE(static_cast<bool>(previous));
    EXPECT_FALSE(static_cast<bool>(ds.fieldChangeHandler(QStringLiteral("Price"))));
    ds.close();
    ds.createDataSet();
    ds.append();
    ds.setValue(QStringLiteral("Quantity"), 2);
    EXPECT_EQ(qtyRuns, 4);
}

TEST(DataSet, DisabledControlsHoldBackViewSignals)
{
    DataSet ds;
    defineLines(ds);
    QSignalSpy inserted(&ds, &DataSet::rowsInserted);
    QSignalSpy changed(&ds, &DataSet::valueChanged);
    QSignalSpy reset(&ds, &DataSet::dataReset);
    QSignalSpy current(&ds, &DataSet::currentRowChanged);
    {
        DataSet::ControlsDisabler off(ds);
        for (int i = 0; i < 5; ++i)
            addLine(ds, QStringLiteral("C%1").arg(i), "x", i);
        {
            DataSet::ControlsDisabler nested(ds);
        }
        // The inner disabler has ended but the outer one still holds, so nothing is sent yet:
        // disabling nests.
        EXPECT_EQ(reset.count(), 0);
    }
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(current.count(), 1);
    // The argument is a row index from 0: the fifth row, where the appends left the cursor.
    EXPECT_EQ(current.first().first().toInt(), 4);
    // Only moving the cursor refreshes nothing but the current row.
    reset.clear();
    current.clear();
    {
        DataSet::ControlsDisabler off(ds);
        // Declared after the disabler, so it is destroyed first: the cursor goes back while
        // signals are still held, and views hear of one change for the whole walk.
        DataSet::PositionKeeper keep(ds);
        for (ds.first(); !ds.eof(); ds.next()) {
        }
    }
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(ds.recNo(), 5);
}

TEST(DataSet, BookmarksAndPositionKeeper)
{
    DataSet ds;
    defineLines(ds);
    for (int i = 0; i < 5; ++i)
        addLine(ds, QStringLiteral("C%1").arg(i), "x", i);
    ds.moveTo(3);
    const DataSet::Bookmark b = ds.bookmark();
    ds.setSort(QStringLiteral("Quantity DESC"));
    EXPECT_EQ(ds.field(QStringLiteral("GoodsCode")).asString(), QStringLiteral("C2")); // sort keeps the row
    ds.first();
    // The bookmark is tied to the row, not to its place, and survives the new order.
    EXPECT_TRUE(ds.gotoBookmark(b));
    EXPECT_EQ(ds.field(QStringLiteral("GoodsCode")).asString(), QStringLiteral("C2"));
    ds.setSort(QString());
    {
        DataSet::PositionKeeper keep(ds);
        ds.last();
    }
    EXPECT_EQ(ds.field(QStringLiteral("GoodsCode")).asString(), QStringLiteral("C2"));
    // When the remembered row goes away, the keeper stays near it.
    {
        DataSet::PositionKeeper keep(ds);
        ds.deleteRow();
        ds.first();
    }
    // C2 is gone, so the keeper goes to the old position 3, which C3 has taken.
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(ds.field(QStringLiteral("GoodsCode")).asString(), QStringLiteral("C3"));
    EXPECT_FALSE(ds.gotoBookmark(b));
}

TEST(DataSet, FilteredRowsAreHiddenButKept)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "A", "Apple", 1, 2.0);
    addLine(ds, QVariant(), QVariant(), QVariant());
    addLine(ds, "B", "Banana", 2, 3.0);
    addLine(ds, QVariant(), QVariant(), QVariant());
    ds.setFilter(QStringLiteral("GoodsCode<>Null"));
    EXPECT_EQ(ds.recordCount(), 4); // not on yet
    ds.setFiltered(true);
    EXPECT_EQ(codes(ds), split("A,B"));
    EXPECT_EQ(ds.sum(QStringLiteral("Price")), Decimal(5));
    // Two rows do have a null code, but the filter hides them and the search stays within the
    // visible rows.
    EXPECT_FALSE(ds.locate(QStringLiteral("GoodsCode"), QVariant()));
    // A posted row that no longer matches leaves the view.
    ds.first();
    ds.setValue(QStringLiteral("GoodsCode"), QVariant());
    EXPECT_EQ(ds.recordCount(), 2); // still shown while edited
    ds.post();
    EXPECT_EQ(codes(ds), split("B"));
    EXPECT_EQ(ds.field(QStringLiteral("GoodsName")).asString(), QStringLiteral("Banana"));
    // The predicate filter applies together with the text filter.
    ds.setFilterPredicate([](const RowRef &r) { return r.value(QStringLiteral("Quantity")).toInt() != 2; });
    // B has quantity 2, so the predicate removes the last row the text filter left.
    EXPECT_TRUE(ds.isEmpty());
    ds.clearFilterPredicate();
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);
    // The first row lost its code above, so it shows as null; hidden rows keep their places.
    EXPECT_EQ(codes(ds), split("-,-,B,-"));
    // A malformed or unknown filter is refused and the old one stays.
    EXPECT_THROW(ds.setFilter(QStringLiteral("GoodsCode<>")), DataSetError);
    EXPECT_THROW(ds.setFilter(QStringLiteral("Nope=1")), DataSetError);
    EXPECT_EQ(ds.filter(), QStringLiteral("GoodsCode<>Null"));
}

TEST(DataSet, SortsOnSeveralFields)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "b", "x", 2);
    addLine(ds, "A", "y", 1);
    addLine(ds, QVariant(), "z", 2);
    addLine(ds, "C", "w", 1);
    addLine(ds, "a", "v", 3);
    ds.setSort(QStringLiteral("GoodsCode"));
    // A and a count as equal, so they keep the order in which they were added.
    EXPECT_EQ(codes(ds), split("-,A,a,b,C")); // nulls first, letter case ignored, stable
    ds.setSort(QStringLiteral("Quantity DESC, goodscode ASC"));
    // Quantity 3 comes first, then the two rows with 2, null before b, then the two with 1.
    EXPECT_EQ(codes(ds), split("a,-,b,A,C"));
    EXPECT_EQ(ds.sort(), QStringLiteral("Quantity DESC, goodscode ASC"));
    ds.setSort(QList<DataSet::SortKey>{{QStringLiteral("GoodsName"), true}});
    EXPECT_EQ(codes(ds), split("-,A,b,C,a"));
    ds.setSort(QString());
    EXPECT_EQ(codes(ds), split("b,A,-,C,a"));
    EXPECT_THROW(ds.setSort(QStringLiteral("Nope")), DataSetError);
}

TEST(DataSet, SumAndMaxInt)
{
    DataSet ds;
    defineLines(ds);
    EXPECT_EQ(ds.maxInt(QStringLiteral("SerialNo")), 0);
    EXPECT_EQ(ds.maxInt(QStringLiteral("SerialNo"), -1), -1);
    addLine(ds, "A", "x", 1, 1.25, -4);
    addLine(ds, "B", "x", 2, QVariant(), QVariant());
    addLine(ds, "C", "x", 3, 2.5, -2);
    EXPECT_EQ(ds.sum(QStringLiteral("price")), *Decimal::parse("3.75"));
    EXPECT_EQ(ds.sum(QStringLiteral("Quantity")), Decimal(6));
    // The largest of -4 and -2. The null serial is passed over, and neither it nor the default of
    // 0 may enter the comparison, or the result would be 0.
    EXPECT_EQ(ds.maxInt(QStringLiteral("SerialNo")), -2);
    EXPECT_THROW(ds.sum(QStringLiteral("Nope")), DataSetError);
}

TEST(DataSet, NewRowsNeverWrittenLeaveNoTraceInTheLog)
{
    DataSet ds;
    defineLines(ds);
    addLine(ds, "A", "Apple", 1);
    addLine(ds, "B", "Banana", 2);
    EXPECT_TRUE(ds.hasUpdates());
    ds.first();
    ds.setValue(QStringLiteral("GoodsName"), QStringLiteral("Avocado"));
    ds.post();
    // Editing a posted row whose insertion is still pending does not turn it into a modified one.
    EXPECT_EQ(ds.rowStatus(), DataSet::RowStatus::Inserted); // still a new row
    ds.deleteRow();
    // Only B is left in the log. A was both added and deleted within it, so the two cancel out and
    // no deletion is recorded.
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Inserted), 1);
    EXPECT_EQ(ds.pendingCount(DataSet::RowStatus::Deleted), 0);
    ds.cancelUpdates();
    // Undoing a pending insertion removes its row, so B goes and nothing is left.
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_FALSE(ds.hasUpdates());
}
