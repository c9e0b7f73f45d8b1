/*
 * Tracks pending row changes, settles them by accepting or cancelling, and copies whole data sets
 * through streams, files or memory. A row carries a status and, once modified or deleted, its
 * original values; dead rows stay in storage until compact() renumbers it. The view and the order
 * list hold storage indices, so moving storage means remapping both. Loading and copying build
 * rows and cells in local containers first, then close the set, set up its fields, reset the rows,
 * move the data in and finish opening, in that order.
 */
#include "platform/dataset/DataSet.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace tolvex {

namespace {

constexpr quint32 kFileMagic = 0x544C5844; // "TLXD"
// load() accepts exactly this number, so a change to the layout written by save() has to come with
// a new one.
constexpr quint16 kFileVersion = 1;

} // namespace

// ---- change log ------------------------------------------------------------------

bool DataSet::hasUpdates() const
{
    for (const Row &r : m_rows) {
        if (!r.dead && r.status != RowStatus::Unchanged)
            return true;
    }
    // An edit in progress reaches the row status at post(), so unposted changes are found through
    // the modified flag.
    return isEditing() && m_modified;
}

DataSet::RowStatus DataSet::rowStatus() const
{
    if (m_cur < 0)
        return RowStatus::Unchanged;
    return currentRowConst().status;
}

DataSet::RowStatus DataSet::rowStatusAt(int row) const
{
    if (row < 0 || row >= recordCount())
        return RowStatus::Unchanged;
    // The argument is a view position; m_view turns it into a storage index.
    return m_rows[size_t(m_view[size_t(row)])].status;
}

// Scans storage rather than the view, so deleted rows, which have left the view, can be counted
// too.
int DataSet::pendingCount(RowStatus status) const
{
    int n = 0;
    for (const Row &r : m_rows) {
        if (!r.dead && r.status == status)
            ++n;
    }
    return n;
}

// Drops dead rows and renumbers storage to follow m_order. With m_order {2, 0, 1} and row 0 dead,
// old row 2 becomes 0 and old row 1 becomes 1, after which m_order is {0, 1}.
void DataSet::compact()
{
    if (m_deadCount == 0)
        return;
    const size_t n = m_fields.size();
    std::vector<int> remap(m_rows.size(), -1);
    std::vector<Row> rows;
    CellStore cellValues;
    cellValues.reset(int(n));
    rows.reserve(m_rows.size() - size_t(m_deadCount));
    for (int s : m_order) {
        if (m_rows[size_t(s)].dead)
            continue;
        remap[size_t(s)] = int(rows.size());
        rows.push_back(std::move(m_rows[size_t(s)]));
        QVariant *values = cells(s);
        QVariant *target = cellValues.row(cellValues.appendRow());
        for (size_t f = 0; f < n; ++f)
            target[f] = std::move(values[f]);
    }
    m_rows.swap(rows);
    m_cells = std::move(cellValues);
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    // A dead row still in the view would become -1 here, so callers either take such rows out of
    // the view beforehand or rebuild it afterwards.
    for (int &v : m_view)
        v = remap[size_t(v)];
    m_deadCount = 0;
    // Bookmarks hold storage indices, which now mean other rows; the new generation makes
    // gotoBookmark() refuse the old ones.
    ++m_generation;
}

// Lists changes as deletions, then modifications, then insertions, each group in m_order. The
// entries point into the cell store and the rows, so use them before anything adds rows or
// compacts storage.
std::vector<DataSet::PendingRow> DataSet::pendingRows()
{
    requireActive();
    // Posts or cancels an open edit first, so the statuses read below are settled. A refused post
    // throws out of here.
    checkBrowseMode();
    std::vector<PendingRow> deleted, modified, inserted;
    for (int s : m_order) {
        const Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        switch (r.status) {
        case RowStatus::Deleted: deleted.push_back({r.status, cells(s), &r.original}); break;
        case RowStatus::Modified: modified.push_back({r.status, cells(s), &r.original}); break;
        case RowStatus::Inserted: inserted.push_back({r.status, cells(s), &r.original}); break;
        case RowStatus::Unchanged: break;
        }
    }
    deleted.insert(deleted.end(), modified.begin(), modified.end());
    deleted.insert(deleted.end(), inserted.begin(), inserted.end());
    return deleted;
}

void DataSet::acceptUpdates()
{
    requireActive();
    bool any = false;
    for (int s : m_order) {
        Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        switch (r.status) {
        case RowStatus::Deleted:
            // The row left the view when it was deleted, so compact() finds no view entry to map
            // to -1.
            r.dead = true;
            clearRowValues(s);
            r.original.clear();
            ++m_deadCount;
            any = true;
            break;
        case RowStatus::Modified:
            r.status = RowStatus::Unchanged;
            // The current values become the new baseline; the next posted change records a fresh
            // original.
            r.original.clear();
            any = true;
            break;
        case RowStatus::Inserted:
            r.status = RowStatus::Unchanged;
            any = true;
            break;
        case RowStatus::Unchanged:
            break;
        }
    }
    if (any)
        compact();
}

void DataSet::cancelUpdates()
{
    requireActive();
    // Ends an open edit before the loop looks at statuses. A cancelled insert is already dead by
    // then and gets skipped.
    if (isEditing())
        cancel();
    for (int s : m_order) {
        Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        switch (r.status) {
        case RowStatus::Inserted:
            r.dead = true;
            clearRowValues(s);
            ++m_deadCount;
            break;
        case RowStatus::Modified:
        case RowStatus::Deleted:
            // A row changed from 5 to 7 holds 5 in its original and gets it back here; a deleted
            // row returns the same way.
            setRowValues(s, r.original);
            r.original.clear();
            r.status = RowStatus::Unchanged;
            break;
        case RowStatus::Unchanged:
            break;
        }
    }
    compact();
    // Restored deletions are absent from the view, and dropped insertions were mapped to -1 by
    // compact(), so the view has to be built anew.
    rebuildView(true);
}

// ---- copies ----------------------------------------------------------------------

void DataSet::save(QDataStream &out) const
{
    // Pins the encoding of QVariant and other Qt types, whatever Qt version is running; load()
    // sets the same one.
    out.setVersion(QDataStream::Qt_6_0);
    out << kFileMagic << kFileVersion;
    out << qint32(m_fields.size());
    for (const DataFieldDef &d : m_fields) {
        out << d.name << qint32(d.type) << qint32(d.size) << d.displayLabel << d.visible << d.readOnly
            << d.required;
    }
    // Dead rows are not written, so they must not be counted either: load() reads exactly this
    // many rows.
    qint32 count = 0;
    for (int s : m_order) {
        if (!m_rows[size_t(s)].dead)
            ++count;
    }
    out << count;
    for (int s : m_order) {
        const Row &r = m_rows[size_t(s)];
        if (r.dead)
            continue;
        out << qint8(r.status) << rowValues(s) << r.original;
    }
}

// Reads and checks everything into locals before close(), so a malformed stream throws while the
// present contents are still in place.
void DataSet::load(QDataStream &in)
{
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kFileMagic || version != kFileVersion)
        throw DataSetError(tr("不是有效的数据集文件"));
    qint32 fieldCount = 0;
    in >> fieldCount;
    // Checked before the vector below is sized from it.
    if (fieldCount < 0 || fieldCount > 100000)
        throw DataSetError(tr("不是有效的数据集文件"));
    std::vector<DataFieldDef> defs(static_cast<size_t>(fieldCount));
    for (DataFieldDef &d : defs) {
        qint32 type = 0, size = 0;
        in >> d.name >> type >> size >> d.displayLabel >> d.visible >> d.readOnly >> d.required;
        if (type < int(DataFieldType::Unknown) || type > int(DataFieldType::Blob))
            throw DataSetError(tr("不是有效的数据集文件"));
        d.type = DataFieldType(type);
        d.size = size;
    }
    qint32 count = 0;
    in >> count;
    // A QDataStream keeps its first error, so this also catches a stream that ended among the
    // field definitions.
    if (in.status() != QDataStream::Ok || count < 0)
        throw DataSetError(tr("不是有效的数据集文件"));
    std::vector<Row> rows;
    CellStore cellValues;
    cellValues.reset(fieldCount);
    // Reserves at most 1048576 rows up front; a huge count in a short file then fails at the first
    // unreadable row instead of on a giant allocation.
    rows.reserve(size_t(qMin(count, 1 << 20)));
    for (qint32 i = 0; i < count; ++i) {
        Row r;
        qint8 status = 0;
        QList<QVariant> values;
        in >> status >> values >> r.original;
        if (in.status() != QDataStream::Ok || status < 0 || status > qint8(RowStatus::Deleted)
            || values.size() != fieldCount
            || (!r.original.isEmpty() && r.original.size() != fieldCount))
            throw DataSetError(tr("不是有效的数据集文件"));
        r.status = RowStatus(status);
        // cancelUpdates() restores these rows from their original, so one must exist; the current
        // values stand in for it.
        if ((r.status == RowStatus::Modified || r.status == RowStatus::Deleted) && r.original.isEmpty())
            r.original = values;
        rows.push_back(std::move(r));
        QVariant *target = cellValues.row(cellValues.appendRow());
        for (qint32 f = 0; f < fieldCount; ++f)
            target[f] = std::move(values[f]);
    }
    close();
    setupFields(std::move(defs));
    resetRows();
    m_rows = std::move(rows);
    m_cells = std::move(cellValues);
    finishOpen();
}

void DataSet::saveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw DataSetError(tr("不能写入文件“%1”：%2").arg(fileName, file.errorString()));
    QDataStream out(&file);
    save(out);
    // QSaveFile replaces the target at commit(), which runs only if the stream is in order.
    // Otherwise the old file stays as it was.
    if (out.status() != QDataStream::Ok || !file.commit())
        throw DataSetError(tr("不能写入文件“%1”：%2").arg(fileName, file.errorString()));
}

void DataSet::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DataSetError(tr("不能读取文件“%1”：%2").arg(fileName, file.errorString()));
    QDataStream in(&file);
    try {
        load(in);
    } catch (const DataSetError &) {
        // Replaces the general message from load() with one that names the file.
        throw DataSetError(tr("文件“%1”不是有效的数据集文件").arg(fileName));
    }
}

// Takes over fields and live rows with their status and original values, so pending changes stay
// pending in the copy. Handlers are not copied.
void DataSet::copyFrom(const DataSet &other)
{
    if (&other == this)
        return;
    std::vector<Row> rows;
    CellStore cellValues;
    const int width = other.fieldCount();
    cellValues.reset(width);
    rows.reserve(other.m_order.size());
    for (int s : other.m_order) {
        if (other.m_rows[size_t(s)].dead)
            continue;
        rows.push_back(other.m_rows[size_t(s)]);
        const QVariant *values = other.cells(s);
        QVariant *target = cellValues.row(cellValues.appendRow());
        for (int f = 0; f < width; ++f)
            target[f] = values[f];
    }
    std::vector<DataFieldDef> defs = other.m_fields;
    const bool active = other.isActive();
    close();
    setupFields(std::move(defs));
    resetRows();
    // A closed source gives just its field definitions, and this set stays closed.
    if (!active)
        return;
    m_rows = std::move(rows);
    m_cells = std::move(cellValues);
    finishOpen();
}

std::unique_ptr<DataSet> DataSet::clone(QObject *parent) const
{
    auto copy = std::make_unique<DataSet>(parent);
    copy->copyFrom(*this);
    return copy;
}

} // namespace tolvex
