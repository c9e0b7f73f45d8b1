#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "platform/core/Decimal.h"
#include "platform/core/Error.h"
#include "platform/dataset/CellStore.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QDataStream;

namespace tolvex {

class Connection;
class DataSet;
class EmbeddedRows;
class PostgresRows;
class FilterExpression;

// A refused data-set operation: unknown field, value of the wrong kind, bad
// filter text, operation on an empty set, unreadable file. The text is meant
// for the user.
class DataSetError : public Error
{
public:
    explicit DataSetError(const QString &message) : Error(ErrorKind::Data, message) {}
};

enum class DataFieldType {
    Unknown,  // values kept as they come
    String,
    Integer,  // stored as qint64
    LargeInt, // stored as qint64
    Float,    // stored as double (rates of FLOAT columns)
    Decimal,  // stored as tolvex::Decimal (NUMERIC columns: money, prices, quantities)
    Boolean,
    Date,     // QDate
    DateTime, // QDateTime
    Time,     // QTime
    Blob      // QByteArray
};

struct DataFieldDef
{
    QString name;
    DataFieldType type = DataFieldType::String;
    int size = 0;           // text length when known
    QString displayLabel;   // empty: the name
    bool visible = true;
    bool readOnly = false;  // refuses edits through the grid model; code may still write
    bool required = false;  // post() refuses a null value

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
    bool isNumeric() const;
};

// Light accessor of one field of a data set, valid as long as the set keeps
// its fields. Reads and writes go to the current row.
class DataField
{
public:
    DataField() = default;
    DataField(DataSet *set, int index) : m_set(set), m_index(index) {}

    bool isValid() const { return m_set && m_index >= 0; }
    int index() const { return m_index; }
    DataSet *dataSet() const { return m_set; }
    const DataFieldDef &def() const;
    const QString &name() const { return def().name; }
    DataFieldType type() const { return def().type; }
    QString displayLabel() const { return def().label(); }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    int asInt() const;
    qint64 asInt64() const;
    // 0 for null and for values that are no number.
    Decimal asDecimal() const;
    // For geometry and charts only; amounts read asDecimal().
    double asDouble() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    bool asBool() const;

    // Writes the current row (entering edit state from browse) and runs the
    // field's change handler.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

    void setDisplayLabel(const QString &label);
    void setVisible(bool visible);
    void setReadOnly(bool readOnly);
    void setRequired(bool required);

private:
    DataSet *m_set = nullptr;
    int m_index = -1;
};

// Read-only view of one stored row, for filter predicates and for helpers
// that read rows without moving the cursor.
class RowRef
{
public:
    RowRef(const DataSet *set, int storageRow) : m_set(set), m_row(storageRow) {}
    QVariant value(int field) const;
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    int storageRow() const { return m_row; }
    const DataSet *dataSet() const { return m_set; }

private:
    const DataSet *m_set;
    int m_row;
};

// Conversions shared by the data set, its filter and its users.
namespace datavalue {
// Converts a value to the stored form of a field type; an empty text becomes
// null for every non-text type. Returns false when the value cannot be read
// as that type.
bool convert(const QVariant &in, DataFieldType type, QVariant &out);
// ISO text ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss[.zzz]", also with 'T') to a date-time.
QDateTime parseDateTime(const QString &text);
QDate parseDate(const QString &text);
// Text of a value: dates as "yyyy-MM-dd", date-times as "yyyy-MM-dd HH:mm:ss".
QString toText(const QVariant &v);
// A date-time as a person reads it: "yyyy-MM-dd HH:mm:ss", or only
// "yyyy-MM-dd" when it holds a day without a time (midnight exactly).
QString dateTimeText(const QDateTime &dt);
// What grids, editors and printed reports show: toText, with date-times as
// dateTimeText.
QString displayText(const QVariant &v);
// Ordering used by sort and filter: null first, numbers by value, texts
// without regard to case, dates by time.
int compare(const QVariant &a, const QVariant &b);
// The same for values of differing types (compare() falls back to it).
int compareMixed(const QVariant &a, const QVariant &b);
} // namespace datavalue

// Rows in memory with named fields, a current row, edit states, events,
// filters, sorting and a change log that can be written back to a table.
// Field look-ups ignore case. Row positions (row(), moveToRow()) count the
// visible rows from 0; recNo() counts them from 1. A missing value is an
// invalid QVariant; every stored value has the type of its field (texts
// QString, integers qint64, amounts Decimal, rates double, dates QDate/QDateTime), so both
// servers give the same values. Filter text, sort, event handlers and field
// change handlers (by field name) stay when the set is opened again.
class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus { Unchanged, Inserted, Modified, Deleted };
    enum class Event {
        AfterOpen, BeforeClose,
        BeforeInsert, NewRecord, AfterInsert,
        BeforeEdit, AfterEdit,
        BeforePost, AfterPost,
        BeforeCancel, AfterCancel,
        BeforeDelete, AfterDelete,
        BeforeScroll, AfterScroll
    };
    static constexpr int EventCount = int(Event::AfterScroll) + 1;

    // Handlers of data-set events. A handler of a Before event refuses the
    // operation by throwing (DataSetError or any exception); the exception
    // reaches the caller and the set is left as it was.
    using Handler = std::function<void(DataSet &)>;
    using FieldHandler = std::function<void(DataField)>;
    using RowPredicate = std::function<bool(const RowRef &)>;

    struct SortKey
    {
        QString field;
        bool descending = false;
    };

    struct Bookmark
    {
        int storageRow = -1;
        quint64 generation = 0;
        bool isValid() const { return storageRow >= 0; }
    };

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // ---- opening ----------------------------------------------------------
    // Runs the query and takes its fields and rows; the change log starts clean.
    void open(Connection &conn, const QString &sql, const QVariantMap &params = {});
    // Fields defined by hand, for in-memory sets; only while inactive.
    void addField(const DataFieldDef &def);
    void addField(const QString &name, DataFieldType type, int size = 0);
    void clearFields();
    // Opens an empty set on the fields defined by hand.
    void createDataSet();
    void close();
    bool isActive() const { return m_state != State::Inactive; }

    // ---- fields -----------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    const DataFieldDef &fieldDef(int index) const { return m_fields.at(index); }
    const std::vector<DataFieldDef> &fieldDefs() const { return m_fields; }
    QStringList fieldNames() const;
    // Index of a field by name without regard to case; -1 when none.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Throws DataSetError when the set has no such field.
    DataField field(const QString &name);
    DataField field(int index);
    void setFieldDef(int index, const DataFieldDef &def); // label, visibility and flags

    // ---- values of the current row ----------------------------------------
    QVariant value(const QString &field) const;
    QVariant value(int field) const;
    // Writes the current row; from browse the row enters edit state first, on
    // an empty set a row is appended. Runs the field's change handler.
    void setValue(const QString &field, const QVariant &v);
    void setValue(int field, const QVariant &v);
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // The value the row had when it was read or last written back; the
    // current value for rows without a stored original.
    QVariant originalValue(const QString &field) const;
    // Value of a visible row without moving to it.
    QVariant valueAt(int row, int field) const;
    // Visible row -> stored row, for RowRef.
    RowRef rowRef(int row) const;

    // ---- navigation -------------------------------------------------------
    // Moving away from a row being edited posts it first (an untouched
    // appended row is dropped instead).
    void first();
    void next();
    void prior();
    void last();
    // 1-based, as recNo().
    bool moveTo(int recNo);
    bool moveToRow(int row);
    bool moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_cur + 1; }    // 0 when there is no current row
    int row() const { return m_cur; }          // -1 when there is no current row
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    // Moves to the first visible row whose field equals the value; false and
    // no move when there is none.
    bool locate(const QString &field, const QVariant &value,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The first visible row from `fromRow` matching, or -1; does not move.
    int findRow(int field, const QVariant &value, Qt::CaseSensitivity cs = Qt::CaseSensitive,
                int fromRow = 0) const;

    // ---- editing ----------------------------------------------------------
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // True once a field of the row being edited was written.
    bool isModified() const { return m_modified; }
    void append();           // new row at the end
    void insert();           // new row before the current one
    void edit();             // on an empty set: append()
    void post();
    void cancel();
    void deleteRow();        // throws on an empty set
    // Posts a pending edit (or drops an untouched appended row).
    void checkBrowseMode();

    // ---- events -----------------------------------------------------------
    // Installs a handler; returns the one it replaces (so that a caller can
    // put it back). An empty handler detaches. While a handler runs, the same
    // event is not dispatched again (a handler that posts does not recurse).
    Handler setHandler(Event event, Handler handler);
    Handler handler(Event event) const;
    // Change handler of a field, run after each write of the field. While it
    // runs, further writes of the same field do not run it again.
    FieldHandler onFieldChange(const QString &field, FieldHandler handler);
    FieldHandler fieldChangeHandler(const QString &field) const;
    void removeFieldChange(const QString &field) { onFieldChange(field, {}); }

    // Suspends the change handlers of some fields (or of all with an empty
    // list) for its lifetime.
    class ChangeHandlerSuspender
    {
    public:
        ChangeHandlerSuspender(DataSet &set, const QStringList &fields = {});
        ~ChangeHandlerSuspender();
        ChangeHandlerSuspender(const ChangeHandlerSuspender &) = delete;
        ChangeHandlerSuspender &operator=(const ChangeHandlerSuspender &) = delete;

    private:
        DataSet &m_set;
        std::vector<int> m_fields;
        bool m_all = false;
    };
    // Suspends one event for its lifetime.
    class EventSuspender
    {
    public:
        EventSuspender(DataSet &set, Event event);
        ~EventSuspender();
        EventSuspender(const EventSuspender &) = delete;
        EventSuspender &operator=(const EventSuspender &) = delete;

    private:
        DataSet &m_set;
        Event m_event;
    };

    // ---- attached views ---------------------------------------------------
    // While disabled (counted), attached models hear nothing; enabling again
    // refreshes them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    class ControlsDisabler
    {
    public:
        explicit ControlsDisabler(DataSet &set) : m_set(set) { set.disableControls(); }
        ~ControlsDisabler() { m_set.enableControls(); }
        ControlsDisabler(const ControlsDisabler &) = delete;
        ControlsDisabler &operator=(const ControlsDisabler &) = delete;

    private:
        DataSet &m_set;
    };

    Bookmark bookmark() const;
    // Moves to the bookmarked row when it is still visible.
    bool gotoBookmark(const Bookmark &b);
    // Remembers the current row and returns to it (or to the nearest
    // position when it went away) at the end of its lifetime.
    class PositionKeeper
    {
    public:
        explicit PositionKeeper(DataSet &set);
        ~PositionKeeper();
        PositionKeeper(const PositionKeeper &) = delete;
        PositionKeeper &operator=(const PositionKeeper &) = delete;

    private:
        DataSet &m_set;
        Bookmark m_mark;
        int m_row;
    };

    // ---- filters and sorting ----------------------------------------------
    // Filter text: comparisons of a field with a literal (= <> < > <= >=,
    // 'text', numbers, Null; "X<>Null" is "X has a value"), LIKE with % or *
    // wildcards, AND, OR, NOT and parentheses. Texts compare without regard
    // to case. Throws DataSetError on a malformed text or an unknown field.
    void setFilter(const QString &text);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    // A predicate applied together with the filter text (both must hold).
    void setFilterPredicate(RowPredicate predicate);
    void clearFilterPredicate() { setFilterPredicate({}); }
    // "Field [ASC|DESC], ..." ; empty restores the natural order.
    void setSort(const QString &text);
    void setSort(const QList<SortKey> &keys);
    QString sort() const;
    // Reapplies filter and sort to all rows.
    void refreshView();

    // ---- aggregates over the visible rows ---------------------------------
    // Exact total of the numeric values (null and non-numbers count as
    // nothing); throws DataSetError when it leaves the Decimal range.
    Decimal sum(const QString &field) const;
    // Largest integer value of the field; `ifNone` when no row has a value.
    qint64 maxInt(const QString &field, qint64 ifNone = 0) const;

    // ---- change log -------------------------------------------------------
    bool hasUpdates() const;
    RowStatus rowStatus() const;              // of the current row
    RowStatus rowStatusAt(int row) const;
    int pendingCount(RowStatus status) const; // rows waiting with that status
    // One row of the change log as a writer reads it (applyUpdates() in
    // platform/db/DataSetWriter.h writes the log to a table).
    struct PendingRow
    {
        RowStatus status = RowStatus::Unchanged;
        const QVariant *values = nullptr;          // fieldCount() values as they are now
        const QList<QVariant> *original = nullptr; // as read (modified and deleted rows)
    };
    // Posts a pending edit, then lists the rows waiting to be written:
    // deleted rows first, then modified, then inserted, each in the set's
    // order. The pointers stay valid until the set changes.
    std::vector<PendingRow> pendingRows();
    // Every pending row was written: deleted rows go, the others become
    // unchanged and the log is clean.
    void acceptUpdates();
    // Drops every change since opening or the last written log.
    void cancelUpdates();

    // ---- copies -----------------------------------------------------------
    // Fields, all rows (filter and sort ignored), row states and original
    // values; handlers, filter and sort are not part of a copy.
    void saveToFile(const QString &fileName) const;
    void loadFromFile(const QString &fileName);
    void save(QDataStream &out) const;
    void load(QDataStream &in);
    void copyFrom(const DataSet &other);
    std::unique_ptr<DataSet> clone(QObject *parent = nullptr) const;

signals:
    // For attached models; rows are visible positions. After dataReset()
    // fields and rows may both have changed; fieldsChanged() is sent when a
    // field's label, visibility or flags change.
    void dataAboutToBeReset();
    void dataReset();
    void fieldsChanged();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void valueChanged(int row, int field); // field -1: the whole row
    void currentRowChanged(int row);
    void stateChanged(tolvex::DataSet::State state);

private:
    friend class DataField;
    friend class RowRef;
    friend class FilterExpression;

    // State of a stored row; its values live in m_cells.
    struct Row
    {
        QList<QVariant> original; // empty: no stored original (unchanged or inserted)
        RowStatus status = RowStatus::Unchanged;
        bool dead = false;        // deleted and not in the change log, or written back
    };

    void requireActive() const;
    void requireField(int index) const;
    void requireCurrent() const;
    Row &currentRow() { return m_rows[size_t(m_view[size_t(m_cur)])]; }
    const Row &currentRowConst() const { return m_rows[size_t(m_view[size_t(m_cur)])]; }
    QVariant *cells(int storageRow) { return m_cells.row(storageRow); }
    const QVariant *cells(int storageRow) const { return m_cells.row(storageRow); }
    QVariant *currentCells() { return cells(m_view[size_t(m_cur)]); }
    const QVariant *currentCells() const { return cells(m_view[size_t(m_cur)]); }
    QList<QVariant> rowValues(int storageRow) const;
    void setRowValues(int storageRow, const QList<QVariant> &values);
    bool rowEquals(int storageRow, const QList<QVariant> &values) const;
    void clearRowValues(int storageRow);
    void setupFields(std::vector<DataFieldDef> defs);
    void resetRows();
    void finishOpen();
    // Opens on the rows of an embedded statement; false (nothing read) when a
    // column's type is one the ordinary path must give.
    bool openFrom(EmbeddedRows &rows);
    void openFrom(PostgresRows &rows);
    void typeInferredColumns(const std::vector<char> &inferred);
    void rebuildView(bool keepCurrent);
    bool rowVisible(int storageRow) const;
    bool hasViewFilter() const;
    void setCurrent(int row);
    void scrollTo(int row);
    void dispatch(Event e);
    void fireFieldChange(int field);
    void setState(State s);
    void setValueImpl(int field, const QVariant &v);
    void newRow(bool atEnd);
    void dropCurrentInserted();
    void removeFromView(int viewPos);
    int orderPosOf(int storageRow) const;
    void compact();
    void bindFilter();
    void applySort(std::vector<int> &rows) const;
    void resolveFieldHandlers();
    void emitCurrent();

    // Model notification, held back while controls are disabled.
    bool notify()
    {
        if (m_disableCount > 0) {
            m_viewsStale = true;
            return false;
        }
        return m_connections > 0;
    }

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:

    std::vector<DataFieldDef> m_fields;
    QHash<QString, int> m_fieldIndex;   // exact names
    std::vector<Row> m_rows;            // storage; dead rows remain until compacted
    CellStore m_cells;                  // values, fieldCount() per stored row
    std::vector<int> m_order;           // stored rows in natural order (deleted and dead ones too)
    std::vector<int> m_view;            // visible rows, display order
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    bool m_modified = false;
    QList<QVariant> m_editBackup;
    quint64 m_generation = 1;
    int m_deadCount = 0;

    Handler m_handlers[EventCount];
    bool m_running[EventCount] = {};
    int m_suspended[EventCount] = {};
    QHash<QString, FieldHandler> m_fieldHandlerByName; // case-folded names; survive re-opening
    std::vector<FieldHandler> m_fieldHandlers;
    std::vector<char> m_fieldRunning;
    std::vector<int> m_fieldSuspended;
    int m_allFieldsSuspended = 0;

    int m_disableCount = 0;
    int m_connections = 0; // signals are only sent when someone listens
    bool m_viewsStale = false;
    bool m_currentStale = false;

    QString m_filterText;
    bool m_filtered = false;
    std::shared_ptr<FilterExpression> m_filterExpr;
    RowPredicate m_predicate;
    QList<SortKey> m_sort;
};

} // namespace tolvex

Q_DECLARE_METATYPE(tolvex::DataSet::State)
