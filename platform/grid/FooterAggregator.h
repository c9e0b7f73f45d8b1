#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "platform/core/Decimal.h"

#include <optional>
#include <vector>

class QAbstractItemModel;

namespace tolvex {

// Keeps the sums and counts of some columns of a model. Cell edits, row
// inserts and removals update the totals by their difference; resets and
// other wholesale changes mark them stale and a debounced pass recomputes
// them (any read in between recomputes at once). Amounts are summed exactly
// at four decimals, the precision of stored money and quantities.
class FooterAggregator : public QObject
{
    Q_OBJECT
public:
    explicit FooterAggregator(QObject *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    void setColumns(const QList<int> &columns);
    QList<int> columns() const { return m_columnList; }

    // Exact; a total beyond the Decimal range is capped at its limit.
    Decimal sum(int column) const;
    // Rows whose value is not empty.
    qint64 count(int column) const;
    // Average of the numeric values (rounded half away from zero to four
    // places); none when there are none.
    std::optional<Decimal> average(int column) const;

    // Recomputes everything now.
    void refresh();
    bool isStale() const { return m_stale; }

    // Delay of the recompute after a wholesale change.
    void setDebounceInterval(int ms) { m_timer.setInterval(ms); }

signals:
    // The totals may have changed (emitted once per burst of changes).
    void changed();

private:
    struct Column
    {
        std::vector<qint64> value;  // scaled by 10^4, 0 when not numeric
        std::vector<quint8> flags;  // bit 0 numeric, bit 1 not empty
        __int128 sum = 0;
        qint64 numeric = 0;
        qint64 nonEmpty = 0;
    };

    void ensure() const;
    void recompute();
    void markStale();
    void notify();
    void read(int row, int column, qint64 *value, quint8 *flags) const;
    const Column *column(int c) const;

    void onDataChanged(const QModelIndex &tl, const QModelIndex &br);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);

    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    QList<int> m_columnList;
    QHash<int, Column> m_data;
    bool m_stale = true;
    QTimer m_timer;
};

} // namespace tolvex
