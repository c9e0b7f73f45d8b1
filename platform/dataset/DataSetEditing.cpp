/*
 * Moves the cursor, runs the edit cycle and calls the event handlers of a data set, and tells
 * attached views what changed. Navigation first settles an open edit through checkBrowseMode(),
 * which posts it if modified and cancels it otherwise, and then moves through scrollTo(). The
 * cursor is a view position; m_view and m_order map positions to storage rows, which stay put
 * while editing. A handler that throws in a Before event stops the operation before its main
 * change. Signals held back by disableControls() are made up for by enableControls().
 */
#include "platform/dataset/DataSet.h"

#include <QMetaMethod>

#include <algorithm>

namespace tolvex {

// ---- navigation ------------------------------------------------------------------

void DataSet::connectNotify(const QMetaMethod &signal)
{
    // The count lets emitCurrent() and setState() skip signals nobody is connected to.
    Q_UNUSED(signal)
    ++m_connections;
}

void DataSet::disconnectNotify(const QMetaMethod &signal)
{
    // Called with an invalid method when everything is disconnected at once;
    // an over-count only costs a few signals nobody hears.
    if (signal.isValid() && m_connections > 0)
        --m_connections;
}

void DataSet::emitCurrent()
{
    if (m_disableCount > 0) {
        // Remembered so that enableControls() can report the final row once.
        m_currentStale = true;
        return;
    }
    if (m_connections > 0)
        emit currentRowChanged(m_cur);
}

// Emits even if the number stays the same, because after an insertion or removal the same position
// can show a different row.
void DataSet::setCurrent(int row)
{
    m_cur = row;
    emitCurrent();
}

void DataSet::scrollTo(int row)
{
    // Moving to the current row fires no scroll events.
    if (row == m_cur)
        return;
    dispatch(Event::BeforeScroll);
    setCurrent(row);
    dispatch(Event::AfterScroll);
}

// Post can throw, for instance on a missing required value. The caller's move is then abandoned
// and the edit stays open.
void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void DataSet::first()
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_eof = m_bof = true;
        return;
    }
    scrollTo(0);
    m_bof = true;
    m_eof = false;
}

void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_eof = m_bof = true;
        return;
    }
    scrollTo(recordCount() - 1);
    m_eof = true;
    m_bof = false;
}

void DataSet::next()
{
    requireActive();
    checkBrowseMode();
    if (m_cur + 1 < recordCount()) {
        scrollTo(m_cur + 1);
        m_eof = m_bof = false;
    } else {
        // End is flagged on the attempt to go past the last row, not on reaching it. With three
        // rows, first() and two next() calls reach row 2, and a third next() stays there and sets
        // m_eof, so a loop that runs until end still visits the last row.
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_cur > 0) {
        scrollTo(m_cur - 1);
        m_eof = m_bof = false;
    } else {
        m_bof = true;
    }
}

bool DataSet::moveToRow(int row)
{
    requireActive();
    checkBrowseMode();
    // Tested after the edit is settled, since posting or cancelling can shorten the view. An
    // invalid row therefore still ends an open edit.
    if (row < 0 || row >= recordCount())
        return false;
    scrollTo(row);
    m_eof = m_bof = false;
    return true;
}

bool DataSet::moveTo(int recNo)
{
    // Record numbers start at 1 and rows at 0, so moveTo(0) asks for row -1 and returns false.
    return moveToRow(recNo - 1);
}

// Clamps the target to the view and reports whether the cursor moved. With 5 rows and the cursor
// on 3, moveBy(4) aims at 7, lands on 4, sets m_eof and returns true; a second call returns false.
bool DataSet::moveBy(int distance)
{
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_eof = m_bof = true;
        return false;
    }
    int target = m_cur + distance;
    m_eof = m_bof = false;
    if (target >= recordCount()) {
        target = recordCount() - 1;
        m_eof = true;
    } else if (target < 0) {
        target = 0;
        m_bof = true;
    }
    const bool moved = target != m_cur;
    scrollTo(target);
    return moved;
}

// Searches the view from fromRow on without moving the cursor. The value is converted to the
// field's type once; if that fails, nothing can match and the result is -1.
int DataSet::findRow(int field, const QVariant &value, Qt::CaseSensitivity cs, int fromRow) const
{
    requireField(field);
    const DataFieldDef &d = m_fields[size_t(field)];
    QVariant key;
    if (!datavalue::convert(value, d.type, key))
        return -1;
    const bool isText = key.typeId() == QMetaType::QString;
    const QString text = isText ? key.toString() : QString();
    for (int row = qMax(0, fromRow); row < recordCount(); ++row) {
        const QVariant &v = cells(m_view[size_t(row)])[field];
        // A null key matches null cells and nothing else.
        if (key.isNull()) {
            if (v.isNull())
                return row;
            continue;
        }
        if (v.isNull())
            continue;
        // Case sensitivity applies to text alone; other types go through the general comparison.
        if (isText && v.typeId() == QMetaType::QString) {
            if (QString::compare(v.toString(), text, cs) == 0)
                return row;
        } else if (datavalue::compare(v, key) == 0) {
            return row;
        }
    }
    return -1;
}

bool DataSet::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    requireActive();
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    // Comes before the search, because ending the edit may remove a row and shift the positions
    // findRow() returns.
    checkBrowseMode();
    const int row = findRow(f, value, cs);
    if (row < 0)
        return false;
    scrollTo(row);
    m_eof = m_bof = false;
    return true;
}

// ---- editing ---------------------------------------------------------------------

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    if (m_connections > 0)
        emit stateChanged(s);
}

void DataSet::append()
{
    newRow(true);
}

void DataSet::insert()
{
    newRow(false);
}

int DataSet::orderPosOf(int storageRow) const
{
    for (int i = int(m_order.size()) - 1; i >= 0; --i) {
        if (m_order[size_t(i)] == storageRow)
            return i;
    }
    // A row that is not found gives the end position, which makes newRow() append.
    return int(m_order.size());
}

// Puts an empty row at the cursor or the end and enters insert state. m_order also holds rows the
// view lacks, so the two positions can differ: with m_order {0, 1, 2}, row 1 deleted and the
// cursor on view position 1, new row 3 gives m_order {0, 1, 3, 2} and view {0, 3, 2}.
void DataSet::newRow(bool atEnd)
{
    requireActive();
    checkBrowseMode();
    dispatch(Event::BeforeInsert);
    dispatch(Event::BeforeScroll);
    int viewPos, orderPos;
    if (atEnd || m_cur < 0) {
        viewPos = recordCount();
        orderPos = int(m_order.size());
    } else {
        viewPos = m_cur;
        orderPos = orderPosOf(m_view[size_t(m_cur)]);
    }
    Row r;
    r.status = RowStatus::Inserted;
    // New rows go to the end of storage, so existing storage indices and bookmarks stay valid.
    // Rows and cells must grow together, as one index serves both.
    const int s = int(m_rows.size());
    m_rows.push_back(std::move(r));
    m_cells.appendRow();
    // Asked once, so the two signals around the change come as a pair or not at all.
    const bool n = notify();
    if (n)
        emit rowsAboutToBeInserted(viewPos, viewPos);
    m_order.insert(m_order.begin() + orderPos, s);
    m_view.insert(m_view.begin() + viewPos, s);
    if (n)
        emit rowsInserted(viewPos, viewPos);
    m_editBackup.clear();
    m_modified = false;
    m_eof = m_bof = false;
    setState(State::Insert);
    setCurrent(viewPos);
    try {
        dispatch(Event::NewRecord);
    } catch (...) {
        // A failing handler leaves no half-made row behind: it is dropped, the state returns to
        // browsing and the caller gets the exception.
        dropCurrentInserted();
        setState(State::Browse);
        throw;
    }
    // Values set for a new record are defaults: a row nobody touched after
    // them is still dropped when the cursor moves on.
    m_modified = false;
    dispatch(Event::AfterInsert);
    dispatch(Event::AfterScroll);
}

// Touches the view alone. The row keeps its place in storage and m_order, which is what lets a
// deletion be cancelled later.
void DataSet::removeFromView(int viewPos)
{
    const bool n = notify();
    if (n)
        emit rowsAboutToBeRemoved(viewPos, viewPos);
    m_view.erase(m_view.begin() + viewPos);
    if (n)
        emit rowsRemoved(viewPos, viewPos);
}

void DataSet::dropCurrentInserted()
{
    const int pos = m_cur;
    const int s = m_view[size_t(pos)];
    removeFromView(pos);
    // Marked dead rather than erased, since erasing would shift the storage indices held by the
    // view and bookmarks; compact() reclaims it.
    m_rows[size_t(s)].dead = true;
    clearRowValues(s);
    ++m_deadCount;
    m_modified = false;
    if (m_view.empty()) {
        m_eof = m_bof = true;
        setCurrent(-1);
    } else {
        m_eof = m_bof = false;
        // The next row slides into this position. If the dropped row was last, say position 3 of
        // 4, the cursor goes to 2.
        setCurrent(qMin(pos, recordCount() - 1));
    }
}

void DataSet::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_view.empty()) {
        // An empty set has no row to edit, so editing starts a new one.
        append();
        return;
    }
    dispatch(Event::BeforeEdit);
    // cancel() and deleteRow() restore from this copy, and post() compares against it.
    m_editBackup = rowValues(m_view[size_t(m_cur)]);
    m_modified = false;
    setState(State::Edit);
    dispatch(Event::AfterEdit);
}

// Checks required fields, settles the row's status and returns to browsing. A missing value throws
// before anything is changed, so the edit stays open for correction.
void DataSet::post()
{
    requireActive();
    if (!isEditing())
        return;
    dispatch(Event::BeforePost);
    if (!isEditing())
        return; // the handler posted or cancelled itself
    const int s = m_view[size_t(m_cur)];
    Row &r = m_rows[size_t(s)];
    const QVariant *values = cells(s);
    for (int f = 0; f < fieldCount(); ++f) {
        if (m_fields[size_t(f)].required && values[f].isNull())
            throw DataSetError(tr("字段“%1”必须有值").arg(m_fields[size_t(f)].label()));
    }
    if (m_state == State::Edit) {
        // The original is recorded at the first real change and kept through later ones. Going
        // from 5 to 7 to 9 keeps 5 as the original, and posting 5 again makes the row unchanged.
        // Inserted rows stay inserted however often they are edited.
        if (r.status == RowStatus::Unchanged) {
            if (!rowEquals(s, m_editBackup)) {
                r.original = m_editBackup;
                r.status = RowStatus::Modified;
            }
        } else if (r.status == RowStatus::Modified && rowEquals(s, r.original)) {
            r.original.clear();
            r.status = RowStatus::Unchanged;
        }
    }
    m_editBackup.clear();
    m_modified = false;
    setState(State::Browse);
    // The new values may no longer pass the filter. The row then leaves the view, and AfterPost
    // runs with a neighbour as the current row, or none.
    if (hasViewFilter() && !rowVisible(m_view[size_t(m_cur)])) {
        const int pos = m_cur;
        removeFromView(pos);
        if (m_view.empty()) {
            m_eof = m_bof = true;
            setCurrent(-1);
        } else {
            setCurrent(qMin(pos, recordCount() - 1));
        }
    }
    dispatch(Event::AfterPost);
}

void DataSet::cancel()
{
    requireActive();
    if (!isEditing())
        return;
    dispatch(Event::BeforeCancel);
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        dropCurrentInserted();
    } else {
        setRowValues(m_view[size_t(m_cur)], m_editBackup);
        // The whole row was put back, so the signal carries -1 instead of a field index.
        if (notify())
            emit valueChanged(m_cur, -1);
    }
    m_editBackup.clear();
    m_modified = false;
    setState(State::Browse);
    dispatch(Event::AfterCancel);
}

void DataSet::deleteRow()
{
    requireActive();
    // A row still being inserted is simply abandoned, without delete events.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw DataSetError(tr("数据集是空的，不能删除"));
    dispatch(Event::BeforeDelete);
    dispatch(Event::BeforeScroll);
    if (m_state == State::Edit) {
        // Must precede the snapshot below, or unposted values would be stored as the original.
        setRowValues(m_view[size_t(m_cur)], m_editBackup); // the pending edit goes with the row
        m_editBackup.clear();
        m_modified = false;
        setState(State::Browse);
    }
    const int pos = m_cur;
    const int s = m_view[size_t(pos)];
    Row &r = m_rows[size_t(s)];
    // An inserted row has no earlier state to return to, so it dies at once. Other rows stay as
    // Deleted, for pendingRows() to list and cancelUpdates() to restore.
    if (r.status == RowStatus::Inserted) {
        r.dead = true;
        clearRowValues(s);
        ++m_deadCount;
    } else {
        // A modified row already holds its original, which must not be overwritten with the
        // modified values.
        if (r.status == RowStatus::Unchanged)
            r.original = rowValues(s);
        r.status = RowStatus::Deleted;
    }
    removeFromView(pos);
    if (m_view.empty()) {
        m_eof = m_bof = true;
        setCurrent(-1);
    } else if (pos < recordCount()) {
        m_eof = m_bof = false;
        setCurrent(pos);
    } else {
        // Deleting the last row flags the end, so a loop that deletes until the end finishes.
        // Deleting row 2 of three puts the cursor on 1.
        m_eof = true;
        m_bof = false;
        setCurrent(recordCount() - 1);
    }
    dispatch(Event::AfterDelete);
    dispatch(Event::AfterScroll);
}

// ---- events ----------------------------------------------------------------------

DataSet::Handler DataSet::setHandler(Event event, Handler handler)
{
    Handler old = std::move(m_handlers[int(event)]);
    m_handlers[int(event)] = std::move(handler);
    return old;
}

DataSet::Handler DataSet::handler(Event event) const
{
    return m_handlers[int(event)];
}

// Runs the handler unless it is missing, suspended or already running; an event raised again from
// inside its own handler is ignored. Exceptions pass through to the operation that raised the
// event.
void DataSet::dispatch(Event e)
{
    const int i = int(e);
    if (!m_handlers[i] || m_running[i] || m_suspended[i] > 0)
        return;
    m_running[i] = true;
    // Clears the flag on every way out; otherwise a handler that throws once would stay blocked.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_running[i]};
    const Handler h = m_handlers[i]; // the handler may replace itself
    h(*this);
}

DataSet::FieldHandler DataSet::onFieldChange(const QString &field, FieldHandler handler)
{
    const int f = fieldIndex(field);
    // Handlers are kept by case-folded name, so one can be registered for a field that does not
    // exist at the moment. An empty handler removes the entry.
    const QString key = (f >= 0 ? m_fields[size_t(f)].name : field).toCaseFolded();
    FieldHandler old = m_fieldHandlerByName.take(key);
    if (handler)
        m_fieldHandlerByName.insert(key, handler);
    if (f >= 0)
        m_fieldHandlers[size_t(f)] = std::move(handler);
    return old;
}

DataSet::FieldHandler DataSet::fieldChangeHandler(const QString &field) const
{
    const int f = fieldIndex(field);
    const QString key = (f >= 0 ? m_fields[size_t(f)].name : field).toCaseFolded();
    return m_fieldHandlerByName.value(key);
}

// Calls the field's handler unless it is suspended or running, so a handler that writes its own
// field does not call itself again.
void DataSet::fireFieldChange(int f)
{
    const size_t i = size_t(f);
    if (m_allFieldsSuspended > 0 || i >= m_fieldHandlers.size() || !m_fieldHandlers[i]
        || m_fieldRunning[i] || m_fieldSuspended[i] > 0)
        return;
    m_fieldRunning[i] = 1;
    const FieldHandler h = m_fieldHandlers[i];
    try {
        h(DataField(this, f));
    } catch (...) {
        // The handler may have changed the field list, so the index is checked again; a reference
        // held across the call, as in dispatch(), could dangle here.
        if (i < m_fieldRunning.size())
            m_fieldRunning[i] = 0;
        throw;
    }
    if (i < m_fieldRunning.size())
        m_fieldRunning[i] = 0;
}

// Holds back field handlers for its lifetime: all of them if the list is empty, otherwise the
// named ones. Unknown names are skipped. The counters let suspenders nest.
DataSet::ChangeHandlerSuspender::ChangeHandlerSuspender(DataSet &set, const QStringList &fields)
    : m_set(set), m_all(fields.isEmpty())
{
    if (m_all) {
        ++set.m_allFieldsSuspended;
        return;
    }
    for (const QString &name : fields) {
        const int f = set.fieldIndex(name);
        if (f >= 0) {
            m_fields.push_back(f);
            ++set.m_fieldSuspended[size_t(f)];
        }
    }
}

DataSet::ChangeHandlerSuspender::~ChangeHandlerSuspender()
{
    if (m_all) {
        --m_set.m_allFieldsSuspended;
        return;
    }
    for (int f : m_fields) {
        // Fields may have been set up anew in the meantime, so both the index and the counter are
        // checked before counting down.
        if (size_t(f) < m_set.m_fieldSuspended.size() && m_set.m_fieldSuspended[size_t(f)] > 0)
            --m_set.m_fieldSuspended[size_t(f)];
    }
}

DataSet::EventSuspender::EventSuspender(DataSet &set, Event event) : m_set(set), m_event(event)
{
    ++set.m_suspended[int(event)];
}

// Counts down instead of clearing, so an outer suspender of the same event stays in force.
DataSet::EventSuspender::~EventSuspender()
{
    --m_set.m_suspended[int(m_event)];
}

// ---- attached views --------------------------------------------------------------

void DataSet::disableControls()
{
    ++m_disableCount;
}

// Undoes one disableControls() call; the last one emits what was held back. Surplus calls do
// nothing.
void DataSet::enableControls()
{
    if (m_disableCount <= 0)
        return;
    if (--m_disableCount > 0)
        return;
    if (m_viewsStale) {
        m_viewsStale = false;
        // A reset makes views lose their current row, so the row is announced again afterwards.
        m_currentStale = true;
        emit dataAboutToBeReset();
        emit dataReset();
    }
    if (m_currentStale) {
        m_currentStale = false;
        emit currentRowChanged(m_cur);
    }
}

DataSet::Bookmark DataSet::bookmark() const
{
    Bookmark b;
    if (m_cur >= 0) {
        b.storageRow = m_view[size_t(m_cur)];
        b.generation = m_generation;
    }
    return b;
}

bool DataSet::gotoBookmark(const Bookmark &b)
{
    // After compact() the stored index may belong to another row, hence the generation check.
    if (!isActive() || !b.isValid() || b.generation != m_generation)
        return false;
    // Returns without settling an edit, so going to the row under edit leaves that edit open.
    if (m_cur >= 0 && m_view[size_t(m_cur)] == b.storageRow)
        return true;
    const auto it = std::find(m_view.begin(), m_view.end(), b.storageRow);
    // A deleted or filtered-out row is still in storage but not in the view, so it cannot be
    // reached.
    if (it == m_view.end())
        return false;
    return moveToRow(int(it - m_view.begin()));
}

// Keeps both a bookmark and a row number, because the bookmark fails once storage is renumbered or
// the row leaves the view.
DataSet::PositionKeeper::PositionKeeper(DataSet &set)
    : m_set(set), m_mark(set.bookmark()), m_row(set.row())
{
}

DataSet::PositionKeeper::~PositionKeeper()
{
    try {
        if (!m_set.isActive() || m_set.gotoBookmark(m_mark))
            return;
        // Falls back to the old position, limited to the rows present: row 7 in a set that now has
        // 5 records becomes row 4.
        if (m_set.recordCount() > 0)
            m_set.moveToRow(qBound(0, m_row, m_set.recordCount() - 1));
    } catch (...) {
        // Restoring a position never throws out of a destructor; a refused
        // post stays in edit state for the caller to see.
    }
}

} // namespace tolvex
