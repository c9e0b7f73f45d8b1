/*
 * Shows a DataSet to Qt views as a flat table with a column for each visible field. The set's
 * change signals become the model's begin and end calls, while m_rows and the two column maps hold
 * what the views have been told so far. Edits go the other way: setData moves the set to the
 * edited row and writes there, and submit and revert post or cancel the pending edit. With a
 * selection model attached, the view's current row and the set's follow each other; m_moving and
 * m_syncing keep one update from setting off the next.
 */
#include "platform/dataset/DataSetModel.h"

#include "platform/core/ItemRoles.h"

namespace tolvex {

DataSetModel::DataSetModel(DataSet *set, QObject *parent)
    : QAbstractTableModel(parent), m_set(set)
{
    Q_ASSERT(set);
    rebuildColumns();
    m_rows = set->recordCount();
    connect(set, &DataSet::dataAboutToBeReset, this, &DataSetModel::onAboutToReset);
    connect(set, &DataSet::dataReset, this, &DataSetModel::onReset);
    connect(set, &DataSet::fieldsChanged, this, &DataSetModel::onFieldsChanged);
    connect(set, &DataSet::rowsAboutToBeInserted, this, [this](int first, int last) {
        beginInsertRows(QModelIndex(), first, last);
    });
    connect(set, &DataSet::rowsInserted, this, [this](int first, int last) {
        // The count changes between the begin and end calls, as Qt expects: rows 3 to 5 add 5 - 3
        // + 1 = 3.
        m_rows += last - first + 1;
        endInsertRows();
    });
    connect(set, &DataSet::rowsAboutToBeRemoved, this, [this](int first, int last) {
        beginRemoveRows(QModelIndex(), first, last);
    });
    connect(set, &DataSet::rowsRemoved, this, [this](int first, int last) {
        m_rows -= last - first + 1;
        endRemoveRows();
    });
    connect(set, &DataSet::valueChanged, this, &DataSetModel::onValueChanged);
    connect(set, &DataSet::currentRowChanged, this, &DataSetModel::onCurrentRowChanged);
    // destroyed is emitted from the QObject destructor, when the DataSet part is already gone, so
    // the handler uses only the model's own members.
    connect(set, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        m_columnOf.clear();
        m_rows = 0;
        endResetModel();
    });
}

void DataSetModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Editability comes from flags, which has no change signal of its own in Qt; an empty role
    // list says that anything may have changed.
    if (m_rows > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1), {});
}

// Builds two maps that are the inverse of each other. With fields 0, 1 and 2 and field 1 hidden,
// m_columns is {0, 2} and m_columnOf is {0, -1, 1}. Once views are attached, this has to run
// inside a model reset.
void DataSetModel::rebuildColumns()
{
    m_columns.clear();
    m_columnOf.clear();
    if (!m_set)
        return;
    m_columnOf.assign(size_t(m_set->fieldCount()), -1);
    for (int f = 0; f < m_set->fieldCount(); ++f) {
        if (m_set->fieldDef(f).visible) {
            m_columnOf[size_t(f)] = int(m_columns.size());
            m_columns.push_back(f);
        }
    }
}

int DataSetModel::fieldOfColumn(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : -1;
}

int DataSetModel::columnOfField(int field) const
{
    return field >= 0 && field < int(m_columnOf.size()) ? m_columnOf[size_t(field)] : -1;
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    return m_set ? columnOfField(m_set->fieldIndex(fieldName)) : -1;
}

void DataSetModel::onAboutToReset()
{
    // A second announcement must not open another reset, as beginResetModel and endResetModel have
    // to stay paired.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void DataSetModel::onReset()
{
    // Opens the reset here when none was announced.
    if (!m_resetting)
        beginResetModel();
    rebuildColumns();
    m_rows = m_set ? m_set->recordCount() : 0;
    m_resetting = false;
    endResetModel();
}

void DataSetModel::onFieldsChanged()
{
    // The reset in progress rebuilds the columns in onReset.
    if (m_resetting)
        return;
    beginResetModel();
    rebuildColumns();
    m_rows = m_set ? m_set->recordCount() : 0;
    endResetModel();
}

void DataSetModel::onValueChanged(int row, int field)
{
    if (row < 0 || row >= m_rows || m_columns.empty())
        return;
    // A negative field stands for the whole row. A hidden field has no column, so its changes emit
    // nothing.
    if (field < 0) {
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        return;
    }
    const int column = columnOfField(field);
    if (column >= 0)
        emit dataChanged(index(row, column), index(row, column));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // The cached count and the set's own count can change at different moments of an update, so
    // the row has to lie within both.
    if (!m_set || !index.isValid() || index.row() >= m_rows || index.row() >= m_set->recordCount())
        return QVariant();
    const int f = fieldOfColumn(index.column());
    if (f < 0 || f >= m_set->fieldCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = m_set->valueAt(index.row(), f);
        return v.isNull() ? QVariant() : QVariant(datavalue::displayText(v));
    }
    case Qt::EditRole:
        return m_set->valueAt(index.row(), f);
    case Qt::TextAlignmentRole:
        if (m_set->fieldDef(f).isNumeric())
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const int f = fieldOfColumn(section);
        if (f >= 0 && m_set && f < m_set->fieldCount())
            return m_set->fieldDef(f).label();
        return QVariant();
    }
    // Grids, exports and printing find columns by their field names.
    if (orientation == Qt::Horizontal && role == FieldNameRole) {
        const int f = fieldOfColumn(section);
        if (f >= 0 && m_set && f < m_set->fieldCount())
            return m_set->fieldDef(f).name;
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const int f = fieldOfColumn(index.column());
    // The model and the field can each forbid editing; setData relies on this same test.
    if (!m_readOnly && m_set && f >= 0 && f < m_set->fieldCount() && !m_set->fieldDef(f).readOnly)
        fl |= Qt::ItemIsEditable;
    return fl;
}

void DataSetModel::report(const QString &text)
{
    emit errorOccurred(text);
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_set || !index.isValid() || index.row() >= m_rows)
        return false;
    if (!(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = fieldOfColumn(index.column());
    // Exceptions from the set end here and become errorOccurred and a false result, as they must
    // not travel through Qt's view and event code.
    try {
        // Values are written to the set's current row, so the set has to move first; if it
        // refuses, nothing is written.
        if (index.row() != m_set->row() && !m_set->moveToRow(index.row()))
            return false;
        QVariant converted;
        // The conversion serves only the comparison with the current value. setValue receives the
        // value as entered, also when the conversion fails.
        if (datavalue::convert(value, m_set->fieldDef(f).type, converted)) {
            const QVariant current = m_set->value(f);
            // Leaving a cell unchanged writes nothing (an empty cell stays null).
            if ((converted.isNull() && current.isNull())
                || (!converted.isNull() && !current.isNull() && converted == current))
                return true;
        }
        m_set->setValue(f, value);
        return true;
    } catch (const Error &e) {
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Having nothing to post counts as success. False means that post threw, and the reason has gone
// out through errorOccurred.
bool DataSetModel::submit()
{
    if (!m_set || !m_set->isEditing())
        return true;
    try {
        m_set->post();
        return true;
    } catch (const Error &e) {
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void DataSetModel::revert()
{
    if (!m_set || !m_set->isEditing())
        return;
    try {
        m_set->cancel();
    } catch (const Error &e) {
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
}

void DataSetModel::setCurrentRow(int row)
{
    if (!m_set || !m_set->isActive() || row < 0 || row == m_set->row())
        return;
    // Row changes signalled during the move are still passed on by onCurrentRowChanged, but
    // followCurrent holds back until the flag is cleared and the outcome is known.
    m_moving = true;
    try {
        m_set->moveToRow(row);
    } catch (const Error &e) {
        report(e.text());
    } catch (const std::exception &e) {
        report(QString::fromLocal8Bit(e.what()));
    }
    m_moving = false;
    // The set may have stayed (a refused post) or its rows may have moved
    // (a posted row left the filter): the view follows the set.
    followCurrent();
}

void DataSetModel::onCurrentRowChanged(int row)
{
    emit currentRowChanged(row);
    followCurrent();
}

void DataSetModel::attachSelectionModel(QItemSelectionModel *selection, QItemSelectionModel::SelectionFlags flags)
{
    // Drops all connections from the old selection model, so it can no longer move the set.
    // Passing null only detaches.
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    m_selectionFlags = flags;
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // Skips changes made by followCurrent itself, and the loss of the current index,
                // which leaves the set where it is.
                if (m_syncing || !current.isValid())
                    return;
                setCurrentRow(current.row());
            });
    followCurrent();
}

void DataSetModel::followCurrent()
{
    if (!m_selection || !m_set || m_syncing || m_moving)
        return;
    const int row = m_set->row();
    const QModelIndex current = m_selection->currentIndex();
    // With no current row, or one not yet counted in m_rows, the selection stays as it is.
    if (row < 0 || row >= m_rows || m_columns.empty()) {
        return;
    }
    if (current.isValid() && current.row() == row)
        return;
    m_syncing = true;
    // Keeps the user's column, limited to the last one: column 5 with three columns left becomes
    // 2.
    const int column = current.isValid() ? current.column() : 0;
    m_selection->setCurrentIndex(index(row, qMin(column, int(m_columns.size()) - 1)), m_selectionFlags);
    m_syncing = false;
}

} // namespace tolvex
