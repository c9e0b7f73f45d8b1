/*
 * Decides which stored rows a data set shows and in which order, and totals the rows shown.
 * Changes of filter or sort pass a browse-mode check, are stored, and then rebuild the list of
 * visible rows; while the set is inactive they are only stored. The rebuild walks the rows in
 * their base order, drops deleted and filtered ones, sorts the rest and places the current row
 * anew. The list holds storage indexes, not copies, so positions in the view and storage rows must
 * not be mixed up. The aggregates read the same list and so leave out filtered rows.
 */
#include "platform/dataset/DataSet.h"

#include "platform/dataset/DataSetFilter.h"

#include <algorithm>
#include <numeric>

namespace tolvex {

// ---- filters and sorting ---------------------------------------------------------

bool DataSet::hasViewFilter() const
{
    // The filter text counts only while filtering is switched on; the predicate counts whenever
    // there is one.
    return (m_filtered && m_filterExpr) || static_cast<bool>(m_predicate);
}

bool DataSet::rowVisible(int storageRow) const
{
    // `storageRow` is an index into m_rows, not a position in the view. Deleted rows are ruled out
    // before the filters run, and a row must pass both filters to show.
    const Row &r = m_rows[size_t(storageRow)];
    if (r.dead || r.status == RowStatus::Deleted)
        return false;
    const RowRef ref(this, storageRow);
    if (m_filtered && m_filterExpr && !m_filterExpr->matches(ref))
        return false;
    if (m_predicate && !m_predicate(ref))
        return false;
    return true;
}

void DataSet::bindFilter()
{
    // setFilter() binds only while the set is active; this binds an expression that was stored
    // before that.
    if (m_filterExpr)
        m_filterExpr->bind(*this);
}

void DataSet::setFilter(const QString &text)
{
    // The new expression is parsed and bound in a local, and the members are set only after the
    // browse check. An exception on the way leaves the previous filter in force. Blank text leaves
    // it null, which means no filter.
    std::shared_ptr<FilterExpression> expr;
    if (!text.trimmed().isEmpty()) {
        expr = FilterExpression::parse(text);
        if (isActive())
            expr->bind(*this);
    }
    if (isActive())
        checkBrowseMode();
    m_filterText = text;
    m_filterExpr = std::move(expr);
    // With filtering switched off the visible rows don't change; setFiltered(true) applies the
    // text later.
    if (isActive() && m_filtered)
        rebuildView(false);
}

void DataSet::setFiltered(bool on)
{
    // Runs even when the switch already has the wanted value.
    if (isActive())
        checkBrowseMode();
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive())
        rebuildView(false);
}

void DataSet::setFilterPredicate(RowPredicate predicate)
{
    if (isActive())
        checkBrowseMode();
    m_predicate = std::move(predicate);
    if (isActive())
        rebuildView(false);
}

void DataSet::setSort(const QString &text)
{
    QList<SortKey> keys;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        SortKey k;
        const int space = part.lastIndexOf(QLatin1Char(' '));
        // The last word is a direction only if it is ASC or DESC, in any case. Otherwise it
        // belongs to the name: "Unit Price" sorts by that field, ascending.
        if (space > 0 && !part.endsWith(QLatin1Char(']'))) {
            const QString dir = part.mid(space + 1).toUpper();
            if (dir == QLatin1String("DESC")) {
                k.descending = true;
                part = part.left(space).trimmed();
            } else if (dir == QLatin1String("ASC")) {
                part = part.left(space).trimmed();
            }
        }
        // Brackets come off after the direction, so "[Unit Price] DESC" gives the field Unit
        // Price, descending.
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2).trimmed();
        k.field = part;
        keys << k;
    }
    setSort(keys);
}

void DataSet::setSort(const QList<SortKey> &keys)
{
    if (isActive()) {
        // Names are checked before anything is stored, so a wrong one leaves the old sort in
        // place. While the set is inactive the keys are stored unchecked, and applySort() skips a
        // key whose field isn't found.
        for (const SortKey &k : keys) {
            if (fieldIndex(k.field) < 0)
                throw DataSetError(tr("排序字段“%1”不存在").arg(k.field));
        }
        checkBrowseMode();
    }
    m_sort = keys;
    // Sorting only moves rows, so the current record is kept; a filter change goes to the first
    // row instead.
    if (isActive())
        rebuildView(true);
}

QString DataSet::sort() const
{
    QStringList parts;
    // The direction is always written out, so that setSort() can read the text back even when a
    // name has spaces.
    for (const SortKey &k : m_sort)
        parts << k.field + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return parts.join(QStringLiteral(", "));
}

namespace {

// The values of one sort field, taken out of the rows once so that the sort
// compares plain numbers and case-folded texts.
struct SortColumn
{
    // Says which of the vectors below is filled; Other fills none and compares the cells
    // themselves.
    enum Kind { Number, Real, Text, Other } kind = Other;
    bool descending = false;
    int field = -1;
    // Filled for every kind. Like the other vectors it is indexed by position in the list being
    // sorted, not by storage row.
    std::vector<char> null;
    std::vector<qint64> number;
    std::vector<double> real;
    std::vector<QString> text;

};

// Types whose order a single qint64 can carry share the kind Number.
SortColumn::Kind sortKind(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return SortColumn::Number;
    case QMetaType::Double:
        return SortColumn::Real;
    case QMetaType::QString:
        return SortColumn::Text;
    default:
        // Decimal amounts compare by their count of ten-thousandths.
        return v.typeId() == qMetaTypeId<Decimal>() ? SortColumn::Number : SortColumn::Other;
    }
}

qint64 sortNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toJulianDay();
    case QMetaType::QDateTime: {
        // Wall-clock order, as the values are local times; no time-zone work per row.
        const QDateTime dt = v.toDateTime();
        // A day is 86400000 milliseconds, so 06:00 adds 21600000 to the day's number and two
        // moments compare as one integer.
        return dt.date().toJulianDay() * 86400000 + dt.time().msecsSinceStartOfDay();
    }
    case QMetaType::QTime:
        return v.toTime().msecsSinceStartOfDay();
    default:
        if (v.typeId() == qMetaTypeId<Decimal>())
            return static_cast<const Decimal *>(v.constData())->raw();
        return v.toLongLong();
    }
}

} // namespace

void DataSet::applySort(std::vector<int> &rows) const
{
    std::vector<SortColumn> columns;
    for (const SortKey &k : m_sort) {
        const int f = fieldIndex(k.field);
        // Possible when the sort was set before the set was active.
        if (f < 0)
            continue;
        SortColumn c;
        c.field = f;
        c.descending = k.descending;
        // One kind for the whole column, from its values; mixed columns compare as values.
        bool first = true;
        for (int s : rows) {
            const QVariant &v = cells(s)[f];
            // Nulls don't decide the kind. A column with nothing but nulls stays Other and is
            // settled by the null flags alone.
            if (v.isNull())
                continue;
            const SortColumn::Kind kind = sortKind(v);
            if (first) {
                c.kind = kind;
                first = false;
            } else if (kind != c.kind) {
                c.kind = SortColumn::Other;
                break;
            }
        }
        const size_t n = rows.size();
        c.null.resize(n);
        switch (c.kind) {
        case SortColumn::Number: c.number.resize(n); break;
        case SortColumn::Real: c.real.resize(n); break;
        case SortColumn::Text: c.text.resize(n); break;
        case SortColumn::Other: break;
        }
        for (size_t i = 0; i < n; ++i) {
            const QVariant &v = cells(rows[i])[f];
            // A variant holding a null string counts as null too, in line with
            // datavalue::compare().
            c.null[i] = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
            if (c.null[i])
                continue;
            switch (c.kind) {
            case SortColumn::Number: c.number[i] = sortNumber(v); break;
            case SortColumn::Real: c.real[i] = v.toDouble(); break;
            // Folding once here lets the comparison below be case-sensitive and cheap; "Apple" and
            // "apple" still tie and leave the decision to the next key.
            case SortColumn::Text: c.text[i] = v.toString().toCaseFolded(); break;
            case SortColumn::Other: break;
            }
        }
        columns.push_back(std::move(c));
    }
    if (columns.empty())
        return;

    // Positions are sorted instead of the rows, because the extracted values are found by
    // position. `rows` must stay unchanged until the sort is over, as the Other kind still reads
    // cells through it.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortColumn &c : columns) {
            int r;
            if (c.null[size_t(a)] || c.null[size_t(b)]) {
                // Null is the smallest value: first when ascending, last when descending.
                r = c.null[size_t(a)] == c.null[size_t(b)] ? 0 : (c.null[size_t(a)] ? -1 : 1);
            } else {
                switch (c.kind) {
                case SortColumn::Number: {
                    const qint64 x = c.number[size_t(a)], y = c.number[size_t(b)];
                    r = x < y ? -1 : (x > y ? 1 : 0);
                    break;
                }
                case SortColumn::Real: {
                    const double x = c.real[size_t(a)], y = c.real[size_t(b)];
                    r = x < y ? -1 : (x > y ? 1 : 0);
                    break;
                }
                case SortColumn::Text:
                    r = QString::compare(c.text[size_t(a)], c.text[size_t(b)], Qt::CaseSensitive);
                    break;
                default:
                    r = datavalue::compare(cells(rows[size_t(a)])[c.field], cells(rows[size_t(b)])[c.field]);
                    break;
                }
            }
            // Equal values must answer false in both directions, as std::stable_sort needs a
            // strict order; that is why the descending case tests r > 0 and doesn't negate the
            // ascending answer. Full ties keep the order they came in.
            if (r != 0)
                return c.descending ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<int> sorted(rows.size());
    // Turns positions back into storage rows: rows {7, 3, 9} with order {2, 0, 1} become {9, 7,
    // 3}.
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = rows[size_t(order[i])];
    rows.swap(sorted);
}

void DataSet::refreshView()
{
    requireActive();
    checkBrowseMode();
    rebuildView(true);
}

void DataSet::rebuildView(bool keepCurrent)
{
    // The storage row is remembered, since the position in the view may change. It has to be read
    // before m_view is cleared.
    const int keep = keepCurrent && m_cur >= 0 && m_cur < recordCount() ? m_view[size_t(m_cur)] : -1;
    // Asked once, so the two reset signals come as a pair or not at all.
    const bool n = notify();
    if (n)
        emit dataAboutToBeReset();
    m_view.clear();
    m_view.reserve(m_order.size());
    const bool filtering = hasViewFilter();
    for (int s : m_order) {
        const Row &r = m_rows[size_t(s)];
        if (r.dead || r.status == RowStatus::Deleted)
            continue;
        if (filtering && !rowVisible(s))
            continue;
        m_view.push_back(s);
    }
    if (!m_sort.isEmpty())
        applySort(m_view);
    // The first row is current when nothing is to be kept or the kept row is no longer visible; -1
    // means an empty view.
    int cur = m_view.empty() ? -1 : 0;
    if (keep >= 0) {
        const auto it = std::find(m_view.begin(), m_view.end(), keep);
        if (it != m_view.end())
            cur = int(it - m_view.begin());
    }
    m_cur = cur;
    // An empty view is at both ends; otherwise only the start can be reached here.
    m_bof = cur <= 0;
    m_eof = m_view.empty();
    if (n)
        emit dataReset();
    // Comes after dataReset(), so listeners already know the new rows when they hear of the
    // current one.
    emitCurrent();
}

// ---- aggregates ------------------------------------------------------------------

Decimal DataSet::sum(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    // The total is kept in 128 bits and checked once at the end, so a sum that passes the limit
    // midway but comes back into range still succeeds.
    __int128 total = 0;
    for (int s : m_view) {
        const QVariant &v = cells(s)[f];
        if (v.isNull())
            continue;
        QVariant d;
        // Values that don't convert to an amount are skipped like nulls; a view without amounts
        // gives zero.
        if (datavalue::convert(v, DataFieldType::Decimal, d) && !d.isNull())
            total += static_cast<const Decimal *>(d.constData())->raw();
    }
    if (total > Decimal::MaxRaw || total < -__int128(Decimal::MaxRaw))
        throw DataSetError(tr("字段“%1”的合计超出范围").arg(fieldDef(f).name));
    return Decimal::fromRaw(qint64(total));
}

qint64 DataSet::maxInt(const QString &field, qint64 ifNone) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw DataSetError(tr("数据集中没有字段“%1”").arg(field));
    // Kept apart from `best` so that negative values work: -5 and -3 give -3, not the starting 0.
    bool any = false;
    qint64 best = 0;
    for (int s : m_view) {
        const QVariant &v = cells(s)[f];
        if (v.isNull())
            continue;
        QVariant i;
        // convert() rounds doubles, so 2.5 takes part as 3. Values it refuses are passed over.
        if (!datavalue::convert(v, DataFieldType::LargeInt, i) || i.isNull())
            continue;
        const qint64 x = i.toLongLong();
        if (!any || x > best)
            best = x;
        any = true;
    }
    return any ? best : ifNone;
}

} // namespace tolvex
