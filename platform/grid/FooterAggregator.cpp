/*
 * Keeps per-column totals for a table model by caching each row's scaled value and flags, so that
 * a change can be applied as a difference against the cached entry. Model signals either adjust
 * the totals at once or mark everything stale, and both paths start one shared timer that ends in
 * the changed signal. Reads go through column(), which first recomputes if the cache is stale. The
 * row handlers do nothing while it is stale, because the coming full pass covers their change as
 * well.
 */
#include "platform/grid/FooterAggregator.h"

#include "platform/grid/GridFormat.h"

#include <QAbstractItemModel>


namespace tolvex {

namespace {
constexpr int kLargeChange = 4096; // rows; beyond this a full pass is cheaper
// Numeric has to stay bit 0: masking with it gives 0 or 1, which the counters add directly, while
// the other flag needs a conditional.
constexpr quint8 kNumeric = 1;
constexpr quint8 kNonEmpty = 2;
} // namespace

FooterAggregator::FooterAggregator(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(50);
    // If a read has already recomputed in the meantime, ensure() does nothing here, but the signal
    // still goes out so that listeners repaint.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ensure();
        emit changed();
    });
}

// Connections to the previous model are dropped first, otherwise its signals would be applied to
// rows cached from the new one. A null model is accepted and leaves no columns after the next
// recompute.
void FooterAggregator::setModel(QAbstractItemModel *model)
{
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_model = model;
    if (model) {
        m_connections << connect(model, &QAbstractItemModel::dataChanged, this, &FooterAggregator::onDataChanged)
                      << connect(model, &QAbstractItemModel::rowsInserted, this, &FooterAggregator::onRowsInserted)
                      << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                 &FooterAggregator::onRowsAboutToBeRemoved)
                      << connect(model, &QAbstractItemModel::modelReset, this, &FooterAggregator::markStale)
                      << connect(model, &QAbstractItemModel::layoutChanged, this, &FooterAggregator::markStale)
                      << connect(model, &QAbstractItemModel::rowsMoved, this, &FooterAggregator::markStale)
                      << connect(model, &QAbstractItemModel::columnsInserted, this, &FooterAggregator::markStale)
                      << connect(model, &QAbstractItemModel::columnsRemoved, this, &FooterAggregator::markStale)
                      << connect(model, &QAbstractItemModel::columnsMoved, this, &FooterAggregator::markStale);
    }
    markStale();
}

void FooterAggregator::setColumns(const QList<int> &columns)
{
    m_columnList = columns;
    markStale();
}

// Restarts the timer on each call, so a run of wholesale changes is followed by a single pass once
// it pauses for the interval.
void FooterAggregator::markStale()
{
    m_stale = true;
    m_timer.start();
}

// Unlike markStale(), leaves a running timer alone, so steady cell edits cannot keep postponing
// the signal.
void FooterAggregator::notify()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void FooterAggregator::refresh()
{
    recompute();
    emit changed();
}

// Lets the const getters fill the cache on demand; m_data is not mutable, hence the cast.
void FooterAggregator::ensure() const
{
    if (m_stale)
        const_cast<FooterAggregator *>(this)->recompute();
}

// Falls back to the display value only when the model has no edit value. Null and empty strings
// give no flags; text that is not a number counts as non-empty with value 0, so it adds nothing to
// the sum and stays out of the average.
void FooterAggregator::read(int row, int column, qint64 *value, quint8 *flags) const
{
    const QModelIndex idx = m_model->index(row, column);
    QVariant v = idx.data(Qt::EditRole);
    if (!v.isValid())
        v = idx.data(Qt::DisplayRole);
    *value = 0;
    *flags = 0;
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return;
    *flags = kNonEmpty;
    Decimal d;
    if (decimalValue(v, &d)) {
        *value = d.raw();
        *flags |= kNumeric;
    }
}

void FooterAggregator::recompute()
{
    m_stale = false;
    m_data.clear();
    if (!m_model)
        return;
    const int rows = m_model->rowCount();
    const int cols = m_model->columnCount();
    for (int c : std::as_const(m_columnList)) {
        // Columns outside the model are left out, and a column listed twice is summed once.
        if (c < 0 || c >= cols || m_data.contains(c))
            continue;
        Column &col = m_data[c];
        col.value.resize(size_t(rows));
        col.flags.resize(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            read(r, c, &col.value[size_t(r)], &col.flags[size_t(r)]);
            col.sum += col.value[size_t(r)];
            col.numeric += col.flags[size_t(r)] & kNumeric;
            col.nonEmpty += (col.flags[size_t(r)] & kNonEmpty) ? 1 : 0;
        }
    }
}

// Applies new minus cached for each changed cell: 5 becoming 7 adds 70000 - 50000 = 20000 to the
// scaled sum. Leaving halfway through markStale() is harmless, since the recompute discards partly
// updated totals.
void FooterAggregator::onDataChanged(const QModelIndex &tl, const QModelIndex &br)
{
    if (m_stale || !tl.isValid() || tl.parent().isValid())
        return;
    bool touched = false;
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        const int c = it.key();
        if (c < tl.column() || c > br.column())
            continue;
        touched = true;
        if (br.row() - tl.row() >= kLargeChange) {
            markStale();
            return;
        }
        Column &col = it.value();
        for (int r = tl.row(); r <= br.row(); ++r) {
            // The cache does not know this row, so its length no longer matches the model and only
            // a full pass can realign it.
            if (size_t(r) >= col.value.size()) {
                markStale();
                return;
            }
            qint64 v;
            quint8 f;
            read(r, c, &v, &f);
            const size_t i = size_t(r);
            col.sum += v - col.value[i];
            col.numeric += (f & kNumeric) - (col.flags[i] & kNumeric);
            col.nonEmpty += ((f & kNonEmpty) ? 1 : 0) - ((col.flags[i] & kNonEmpty) ? 1 : 0);
            col.value[i] = v;
            col.flags[i] = f;
        }
    }
    // Edits confined to columns without totals do not wake the listeners.
    if (touched)
        notify();
}

void FooterAggregator::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (m_stale || parent.isValid())
        return;
    const int n = last - first + 1;
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        Column &col = it.value();
        // The model already contains the new rows, so its count must equal the cached length plus
        // n. Any other count means the cache missed a change. All columns are checked before the
        // first one is altered.
        if (size_t(m_model->rowCount()) != col.value.size() + size_t(n) || size_t(first) > col.value.size()) {
            markStale();
            return;
        }
    }
    if (n >= kLargeChange) {
        markStale();
        return;
    }
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        Column &col = it.value();
        // Opens a gap of zeros at the insert position, which keeps later rows aligned with their
        // model rows before the new cells are read.
        col.value.insert(col.value.begin() + first, size_t(n), 0);
        col.flags.insert(col.flags.begin() + first, size_t(n), 0);
        for (int r = first; r <= last; ++r) {
            const size_t i = size_t(r);
            read(r, it.key(), &col.value[i], &col.flags[i]);
            col.sum += col.value[i];
            col.numeric += col.flags[i] & kNumeric;
            col.nonEmpty += (col.flags[i] & kNonEmpty) ? 1 : 0;
        }
    }
    if (!m_data.isEmpty())
        notify();
}

// Subtracts the cached entries rather than reading the model, so the totals drop exactly what was
// added for these rows.
void FooterAggregator::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (m_stale || parent.isValid())
        return;
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        Column &col = it.value();
        if (size_t(last) >= col.value.size()) {
            markStale();
            return;
        }
    }
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        Column &col = it.value();
        for (int r = first; r <= last; ++r) {
            const size_t i = size_t(r);
            col.sum -= col.value[i];
            col.numeric -= col.flags[i] & kNumeric;
            col.nonEmpty -= (col.flags[i] & kNonEmpty) ? 1 : 0;
        }
        // The end of an erase range is exclusive, hence last + 1.
        col.value.erase(col.value.begin() + first, col.value.begin() + last + 1);
        col.flags.erase(col.flags.begin() + first, col.flags.begin() + last + 1);
    }
    if (!m_data.isEmpty())
        notify();
}

// Null when the column has no totals. The pointer refers into m_data and must not be kept across a
// recompute.
const FooterAggregator::Column *FooterAggregator::column(int c) const
{
    ensure();
    const auto it = m_data.constFind(c);
    return it == m_data.cend() ? nullptr : &it.value();
}

namespace {
// Limits the 128-bit total before it is narrowed to qint64, where a larger value would not fit.
Decimal capped(__int128 raw)
{
    if (raw > Decimal::MaxRaw)
        raw = Decimal::MaxRaw;
    if (raw < -Decimal::MaxRaw)
        raw = -Decimal::MaxRaw;
    return Decimal::fromRaw(qint64(raw));
}
} // namespace

Decimal FooterAggregator::sum(int c) const
{
    const Column *col = column(c);
    return col ? capped(col->sum) : Decimal();
}

qint64 FooterAggregator::count(int c) const
{
    const Column *col = column(c);
    return col ? col->nonEmpty : 0;
}

std::optional<Decimal> FooterAggregator::average(int c) const
{
    const Column *col = column(c);
    if (!col || col->numeric == 0)
        return std::nullopt;
    // The quotient of the exact total, rounded half away from zero.
    const __int128 n = col->numeric;
    const bool negative = col->sum < 0;
    // Works on the magnitude because integer division truncates toward zero; the sign is put back
    // at the end. A scaled sum of -25 over 10 values gives quotient 2 and remainder 5; 5 * 2 >= 10
    // rounds up to 3, so the result is -3, or -0.0003.
    const __int128 magnitude = negative ? -col->sum : col->sum;
    __int128 q = magnitude / n;
    if ((magnitude % n) * 2 >= n)
        ++q;
    return capped(negative ? -q : q);
}

} // namespace tolvex
