#pragma once

#include <QHash>
#include <QIdentityProxyModel>

#include <functional>

namespace tolvex {

// What the grid's views, copies, exports and prints see: values formatted
// for display, captions from the column list, row numbers on the vertical
// header, cost columns masked in every role that carries a value.
class GridDisplayModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    struct ColumnInfo
    {
        QString caption;
        QString displayFormat;
        Qt::Alignment alignment;
        bool readOnly = false;
        bool masked = false;
        // The label a stored text shows with; null: shown as stored.
        std::function<QString(const QString &)> labelOf;
    };

    explicit GridDisplayModel(QObject *parent = nullptr);

    // Text shown instead of a masked value.
    static QString maskText();

    void setColumnInfo(const QHash<int, ColumnInfo> &info);
    ColumnInfo columnInfo(int column) const { return m_info.value(column); }
    bool isMasked(int column) const { return m_info.value(column).masked; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void refreshAll();

    QHash<int, ColumnInfo> m_info;
    bool m_readOnly = false;
};

} // namespace tolvex
