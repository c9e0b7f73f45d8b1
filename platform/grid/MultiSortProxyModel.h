#pragma once

#include <QCollator>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

#include <optional>
#include <vector>

namespace tolvex {

// Sorts the rows of its source on several columns at once. Each key has its
// own direction; rows equal on every key keep their order in the source, so
// the result never depends on the sorts done before. With no keys the rows
// come in the source's order.
//
// The values of the key columns are kept ready for comparing (text as
// collation keys) and follow the source's changes row by row, so a sort
// reads each cell once and an edit costs only its own row.
class MultiSortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    struct SortKey
    {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        bool operator==(const SortKey &o) const { return column == o.column && order == o.order; }
    };

    // How the values of a column compare. Auto: numbers numerically, dates
    // and times in time order, text through the collator; Numeric also reads
    // numeric text as numbers (for NUMERIC columns delivered as text).
    enum class CompareKind { Auto, Numeric, Text };

    explicit MultiSortProxyModel(QObject *parent = nullptr);

    void setSortKeys(const QList<SortKey> &keys);
    QList<SortKey> sortKeys() const { return m_keys; }

    void setCompareKind(int column, CompareKind kind);
    CompareKind compareKind(int column) const;

    // Text compares with this locale's rules, ignoring case.
    void setCollatorLocale(const QLocale &locale);

    // Negative, zero or positive like strcmp; null values come first.
    int compareValues(const QVariant &a, const QVariant &b, CompareKind kind) const;

    void setSourceModel(QAbstractItemModel *model) override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    enum class Class : quint8 { Null, Number, Temporal, Bool, Text, Other };
    struct Prepared
    {
        QVariant value;
        Class cls = Class::Null;
        bool isExact = false;      // exact holds the value (integers, Decimal, numeric text)
        bool textIsNumber = false;
        qint64 integer = 0;        // booleans
        __int128 exact = 0;        // ten-thousandths
        double number = 0;
        std::optional<QCollatorSortKey> key;
    };
    using Column = std::vector<Prepared>;

    Prepared prepare(const QVariant &v, bool withKey) const;
    int comparePrepared(const Prepared &a, const Prepared &b, CompareKind kind) const;
    QVariant value(int row, int column, const QModelIndex &parent) const;
    void apply();
    void rebuildCache();
    void fillColumn(int column);

    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);

    QList<SortKey> m_keys;
    QHash<int, CompareKind> m_kinds;
    QCollator m_collator;
    QHash<int, Column> m_cache; // per key column, indexed by source row
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tolvex
