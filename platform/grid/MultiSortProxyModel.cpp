/*
 * Orders source rows by a list of keys, using values prepared ahead in m_cache, which holds one
 * vector per key column indexed by source row. Key changes and the source's signals keep that
 * cache in step, and apply or invalidate starts the sort. lessThan then walks the keys, reading
 * the cache when its size matches the source and live cells otherwise. prepare sorts a value into
 * a class, and comparePrepared chooses the comparison from both classes and the column's
 * CompareKind. Only top-level rows are cached; child rows are compared from live cells.
 */
#include "platform/grid/MultiSortProxyModel.h"

#include "platform/grid/GridFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <QLocale>
#include <QSet>

#include <cmath>

#include <limits>

namespace tolvex {

namespace {

// Two times compare directly. Any other pair is brought to date-times first: a date counts as
// midnight of its day, and a time is placed on 1 January of year 1, so it sorts before present-day
// dates.
int compareTemporal(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QTime && b.typeId() == QMetaType::QTime) {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const auto toStamp = [](const QVariant &v) {
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (v.typeId() == QMetaType::QTime)
            return QDateTime(QDate(1, 1, 1), v.toTime());
        return v.toDateTime();
    };
    const QDateTime x = toStamp(a), y = toStamp(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Compares instead of subtracting, because the difference of two 128-bit or double values would
// not fit the int result.
template<typename T>
int threeWay(T x, T y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

MultiSortProxyModel::MultiSortProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    // The edit role gives raw values instead of formatted text; value() falls back to the display
    // role when a cell has none.
    setSortRole(Qt::EditRole);
}

void MultiSortProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // Dropped one by one through their handles, so the base class's own connections to the old
    // model are not touched.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // With the cache empty, any comparison made while the model is being switched reads live cells
    // and not the old model's values.
    m_cache.clear();
    // Connected before the base class connects, so that the prepared values
    // are up to date when it places changed rows.
    if (model) {
        m_connections << connect(model, &QAbstractItemModel::dataChanged, this, &MultiSortProxyModel::onDataChanged)
                      << connect(model, &QAbstractItemModel::rowsInserted, this, &MultiSortProxyModel::onRowsInserted)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this, &MultiSortProxyModel::onRowsRemoved)
                      << connect(model, &QAbstractItemModel::modelReset, this, &MultiSortProxyModel::rebuildCache)
                      << connect(model, &QAbstractItemModel::layoutChanged, this, &MultiSortProxyModel::rebuildCache)
                      << connect(model, &QAbstractItemModel::rowsMoved, this, &MultiSortProxyModel::rebuildCache)
                      << connect(model, &QAbstractItemModel::columnsInserted, this, &MultiSortProxyModel::rebuildCache)
                      << connect(model, &QAbstractItemModel::columnsRemoved, this, &MultiSortProxyModel::rebuildCache)
                      << connect(model, &QAbstractItemModel::columnsMoved, this, &MultiSortProxyModel::rebuildCache);
    }
    QSortFilterProxyModel::setSourceModel(model);
    // Must follow the base call, since the cache is filled through sourceModel().
    rebuildCache();
    apply();
}

void MultiSortProxyModel::setSortKeys(const QList<SortKey> &keys)
{
    QList<SortKey> clean;
    // The first key for a column wins and negative columns are dropped: keys on columns 2, 0, 2
    // and -1 leave 2 and 0.
    for (const SortKey &k : keys) {
        const bool dup = std::any_of(clean.begin(), clean.end(),
                                     [&](const SortKey &c) { return c.column == k.column; });
        if (k.column >= 0 && !dup)
            clean.append(k);
    }
    if (clean == m_keys)
        return;
    m_keys = clean;
    // Keep the prepared values of columns that stay keys; a turned
    // direction then costs only the sort.
    QSet<int> wanted;
    for (const SortKey &k : std::as_const(m_keys))
        wanted.insert(k.column);
    // erase returns the next iterator, so the loop moves on whether or not the entry stays.
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = wanted.contains(it.key()) ? std::next(it) : m_cache.erase(it);
    for (int c : std::as_const(wanted))
        if (!m_cache.contains(c) && sourceModel())
            fillColumn(c);
    apply();
}

// On a dynamically sorted proxy, sort() returns early when column and order are unchanged. A
// change in a later key or in a direction would then have no effect, so that case goes through
// invalidate(). Without keys, sort(-1) brings back the source order.
void MultiSortProxyModel::apply()
{
    if (m_keys.isEmpty()) {
        sort(-1);
        return;
    }
    // The direction of every key is handled in lessThan, so the proxy itself
    // always sorts ascending on the first key's column.
    if (sortColumn() == m_keys.first().column && sortOrder() == Qt::AscendingOrder)
        invalidate();
    else
        sort(m_keys.first().column, Qt::AscendingOrder);
}

void MultiSortProxyModel::setCompareKind(int column, CompareKind kind)
{
    if (compareKind(column) == kind)
        return;
    // Auto is held as a missing entry, which is also what compareKind reports for an unknown
    // column.
    if (kind == CompareKind::Auto)
        m_kinds.remove(column);
    else
        m_kinds.insert(column, kind);
    // The cache can stay, because prepared values do not depend on the compare kind; only the
    // order has to be worked out again.
    if (std::any_of(m_keys.begin(), m_keys.end(), [&](const SortKey &k) { return k.column == column; }))
        invalidate();
}

MultiSortProxyModel::CompareKind MultiSortProxyModel::compareKind(int column) const
{
    return m_kinds.value(column, CompareKind::Auto);
}

void MultiSortProxyModel::setCollatorLocale(const QLocale &locale)
{
    m_collator.setLocale(locale);
    // Collation keys made under different locales cannot be compared with each other, so they are
    // rebuilt before the new sort.
    rebuildCache();
    if (!m_keys.isEmpty())
        invalidate();
}

// withKey is set for cached values, where a collation key is reused over many comparisons. One-off
// comparisons leave it out and let the collator compare the two texts directly.
MultiSortProxyModel::Prepared MultiSortProxyModel::prepare(const QVariant &v, bool withKey) const
{
    Prepared p;
    p.value = v;
    // Returning here leaves the class at Null, which sorts first.
    if (!v.isValid() || v.isNull())
        return p;
    const int t = v.typeId();
    if (isNumericType(v)) {
        p.cls = Class::Number;
        p.number = v.toDouble();
        if (t == qMetaTypeId<Decimal>()) {
            p.isExact = true;
            p.exact = v.value<Decimal>().raw();
        } else if (t != QMetaType::Double && t != QMetaType::Float
                   && !(t == QMetaType::ULongLong && v.toULongLong() > qulonglong(std::numeric_limits<qint64>::max()))) {
            // Scaling brings integers to the unit of Decimal's raw value, so 3 is held as 3 *
            // Scale and compares directly with a Decimal. The product is formed in 128 bits
            // because a large qint64 would overflow. Floating values and unsigned values above the
            // qint64 maximum keep only their double.
            p.isExact = true;
            p.exact = __int128(v.toLongLong()) * Decimal::Scale;
        }
        return p;
    }
    if (t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime) {
        p.cls = Class::Temporal;
        return p;
    }
    if (t == QMetaType::Bool) {
        p.cls = Class::Bool;
        p.integer = v.toBool() ? 1 : 0;
        return p;
    }
    if (t == QMetaType::QString) {
        const QString s = v.toString();
        if (s.isEmpty())
            return p; // empty text counts as null
        p.cls = Class::Text;
        Decimal d;
        p.textIsNumber = decimalValue(v, &d);
        if (p.textIsNumber) {
            p.isExact = true;
            p.exact = d.raw();
            p.number = d.toDouble();
        } else {
            bool ok = false;
            // Text that decimalValue does not take is tried as a double in the C locale, so the
            // user's decimal sign plays no part. The finite check rejects words such as inf and
            // nan.
            p.number = QLocale::c().toDouble(s.trimmed(), &ok);
            p.textIsNumber = ok && std::isfinite(p.number);
        }
        // Case is folded here rather than by the collator, whose sort keys
        // would keep it.
        if (withKey)
            p.key = m_collator.sortKey(s.toCaseFolded());
        return p;
    }
    p.cls = Class::Other;
    return p;
}

int MultiSortProxyModel::comparePrepared(const Prepared &a, const Prepared &b, CompareKind kind) const
{
    const bool na = a.cls == Class::Null, nb = b.cls == Class::Null;
    // Decided before the compare kind is looked at. A descending key reverses the result in
    // lessThan, so nulls come last there.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (kind != CompareKind::Text) {
        if (a.cls == Class::Number && b.cls == Class::Number) {
            // Exact comparison tells 9007199254740992 from 9007199254740993, which are the same
            // number as doubles. One inexact side sends both to the double comparison.
            if (a.isExact && b.isExact)
                return threeWay(a.exact, b.exact);
            return threeWay(a.number, b.number);
        }
        if (a.cls == Class::Temporal && b.cls == Class::Temporal)
            return compareTemporal(a.value, b.value);
        // Under Auto, two texts skip this block and go to the collator, so "10" sorts before "9";
        // under Numeric they compare as 10 and 9. A text facing a real number is read as a number
        // under Auto as well. If neither side is numeric, the text comparison below decides.
        if (kind == CompareKind::Numeric || a.cls == Class::Number || b.cls == Class::Number) {
            const bool okA = a.cls == Class::Number || a.textIsNumber;
            const bool okB = b.cls == Class::Number || b.textIsNumber;
            if (okA && okB)
                return a.isExact && b.isExact ? threeWay(a.exact, b.exact) : threeWay(a.number, b.number);
            // Numbers sort before text that is not a number.
            if (okA != okB)
                return okA ? -1 : 1;
        }
        if (a.cls == Class::Bool && b.cls == Class::Bool)
            return threeWay(a.integer, b.integer);
    }
    // Also reached by pairs without a common class, such as a date and a text, which compare by
    // their string form. The fallback folds case just as prepare does, so cached and live values
    // order alike.
    const int c = a.key && b.key ? a.key->compare(*b.key)
                                 : m_collator.compare(a.value.toString().toCaseFolded(),
                                                      b.value.toString().toCaseFolded());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int MultiSortProxyModel::compareValues(const QVariant &a, const QVariant &b, CompareKind kind) const
{
    return comparePrepared(prepare(a, false), prepare(b, false), kind);
}

QVariant MultiSortProxyModel::value(int row, int column, const QModelIndex &parent) const
{
    const QModelIndex idx = sourceModel()->index(row, column, parent);
    QVariant v = idx.data(sortRole());
    if (!v.isValid() && sortRole() != Qt::DisplayRole)
        v = idx.data(Qt::DisplayRole);
    return v;
}

bool MultiSortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QModelIndex parent = left.parent();
    // Zero for child rows makes the cache test below fail, which forces the live path. The size
    // test does the same for a cache that is out of step with the source.
    const size_t rows = parent.isValid() ? 0 : size_t(sourceModel()->rowCount());
    for (const SortKey &k : m_keys) {
        int c;
        const auto it = m_cache.constFind(k.column);
        if (it != m_cache.cend() && it->size() == rows && size_t(left.row()) < rows && size_t(right.row()) < rows)
            c = comparePrepared((*it)[size_t(left.row())], (*it)[size_t(right.row())], compareKind(k.column));
        else
            c = compareValues(value(left.row(), k.column, parent), value(right.row(), k.column, parent),
                              compareKind(k.column));
        if (c != 0)
            return k.order == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    // Equal on every key: the source order decides, which keeps the sort stable.
    return left.row() < right.row();
}

void MultiSortProxyModel::fillColumn(int column)
{
    // operator[] creates the entry even when the column does not exist in the source; the vector
    // then stays empty.
    Column &col = m_cache[column];
    col.clear();
    QAbstractItemModel *m = sourceModel();
    if (!m || column >= m->columnCount())
        return;
    const int rows = m->rowCount();
    col.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r)
        col.push_back(prepare(value(r, column, QModelIndex()), true));
}

void MultiSortProxyModel::rebuildCache()
{
    m_cache.clear();
    if (!sourceModel())
        return;
    for (const SortKey &k : std::as_const(m_keys))
        fillColumn(k.column);
}

void MultiSortProxyModel::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // The cache holds top-level rows only, so changes below a parent are ignored.
    if (!topLeft.isValid() || topLeft.parent().isValid())
        return;
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        const int c = it.key();
        if (c < topLeft.column() || c > bottomRight.column())
            continue;
        Column &col = it.value();
        // Bounded by the cached size too, so a change signal reaching past the prepared rows
        // cannot index outside the vector.
        for (int r = topLeft.row(); r <= bottomRight.row() && size_t(r) < col.size(); ++r)
            col[size_t(r)] = prepare(value(r, c, QModelIndex()), true);
    }
    // The base class re-sorts changed rows only when the first key's column
    // changed; a change in a later key needs a full pass.
    if (m_keys.size() < 2)
        return;
    const int first = m_keys.first().column;
    if (topLeft.column() <= first && first <= bottomRight.column())
        return;
    for (qsizetype i = 1; i < m_keys.size(); ++i) {
        const int c = m_keys.at(i).column;
        if (topLeft.column() <= c && c <= bottomRight.column()) {
            // One full pass covers every changed key, so the search stops at the first hit.
            invalidate();
            return;
        }
    }
}

void MultiSortProxyModel::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const size_t n = size_t(last - first + 1);
    const size_t rows = size_t(sourceModel()->rowCount());
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        Column &col = it.value();
        // The signal arrives after the insertion: 10 cached values plus rows 2 to 4 must match a
        // row count of 13. If not, the column is read afresh instead of being patched.
        if (col.size() + n != rows || size_t(first) > col.size()) {
            // The key already exists, so refilling it adds nothing to the hash and the running
            // iterator stays valid.
            fillColumn(it.key());
            continue;
        }
        std::vector<Prepared> added;
        added.reserve(n);
        for (int r = first; r <= last; ++r)
            added.push_back(prepare(value(r, it.key(), QModelIndex()), true));
        // Values from first onward shift down, which keeps each index equal to its source row.
        col.insert(col.begin() + first, std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
    }
}

void MultiSortProxyModel::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const size_t rows = size_t(sourceModel()->rowCount());
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        Column &col = it.value();
        // The row count is already the new one: 10 cached values less rows 2 to 4 must leave 7,
        // otherwise the column is refilled.
        if (size_t(last) < col.size() && col.size() - size_t(last - first + 1) == rows)
            col.erase(col.begin() + first, col.begin() + last + 1);
        else
            fillColumn(it.key());
    }
}

} // namespace tolvex
