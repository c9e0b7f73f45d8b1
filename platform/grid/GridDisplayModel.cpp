/*
 * Sits between a source model and the grid's views, applying per-column settings to what the
 * source returns: captions, number formats, labels, alignment, masking and edit rights. Rows and
 * columns map one to one, so settings are looked up by the column number directly. data() and
 * headerData() shape what is shown, while flags() decides what can be edited and setData()
 * enforces it.
 */
#include "platform/grid/GridDisplayModel.h"

#include "platform/grid/GridFormat.h"

namespace tolvex {

GridDisplayModel::GridDisplayModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

QString GridDisplayModel::maskText()
{
    return QStringLiteral("******");
}

void GridDisplayModel::setColumnInfo(const QHash<int, ColumnInfo> &info)
{
    m_info = info;
    refreshAll();
}

void GridDisplayModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    refreshAll();
}

// Settings change how cells look without any change in the source, so the views have to be told
// explicitly. The size checks avoid announcing a range that ends at -1 in an empty model.
void GridDisplayModel::refreshAll()
{
    const int rows = rowCount(), cols = columnCount();
    if (cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
}

QVariant GridDisplayModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const auto it = m_info.constFind(index.column());
    const ColumnInfo *info = it == m_info.cend() ? nullptr : &it.value();
    // Masking comes before every other rule, so neither a label nor a number format is applied to
    // the real value. The edit role returns the mask too, so code reading raw values through this
    // model gets the same text.
    if (info && info->masked) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return maskText();
        case Qt::TextAlignmentRole:
            return int(info->alignment ? info->alignment : (Qt::AlignRight | Qt::AlignVCenter));
        case Qt::FontRole:
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
            return QIdentityProxyModel::data(index, role);
        default:
            return QVariant(); // nothing else may leak the value
        }
    }
    switch (role) {
    case Qt::DisplayRole: {
        QVariant v = QIdentityProxyModel::data(index, Qt::DisplayRole);
        // A label lookup replaces number formatting; null values skip it and go through
        // formatValue().
        if (info && info->labelOf && !v.isNull())
            return info->labelOf(v.toString());
        return formatValue(v, info ? info->displayFormat : QString());
    }
    // The configured alignment wins, then the source's own, then a guess from the value. Values
    // that are not of a numeric type go right only if the column has a number format and they
    // convert to a decimal.
    case Qt::TextAlignmentRole: {
        const QVariant own = QIdentityProxyModel::data(index, role);
        if (info && info->alignment)
            return int(info->alignment);
        if (own.isValid())
            return own;
        const QVariant v = QIdentityProxyModel::data(index, Qt::DisplayRole);
        Decimal d;
        const bool numeric = isNumericType(v) || (info && !info->displayFormat.isEmpty() && decimalValue(v, &d));
        return int(numeric ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

// Checks the flags again because setData() can be called without an editor; for a masked column
// this keeps the mask text from being written over the real value.
bool GridDisplayModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    return QIdentityProxyModel::setData(index, value, role);
}

// Only ever removes the editable flag, so a cell the source itself locks stays locked.
Qt::ItemFlags GridDisplayModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (!index.isValid())
        return f;
    const ColumnInfo info = m_info.value(index.column());
    if (m_readOnly || info.readOnly || info.masked)
        f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant GridDisplayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Row numbers count from 1, so section 0 shows 1.
        if (role == Qt::DisplayRole)
            return section + 1;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        const QString caption = m_info.value(section).caption;
        // An empty caption falls through to the source's header text.
        if (!caption.isEmpty())
            return caption;
    } else if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignCenter);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace tolvex
