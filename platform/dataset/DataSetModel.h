#pragma once

#include "platform/dataset/DataSet.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QPointer>

#include <vector>

namespace tolvex {

// Table model over a data set: one column per visible field in field order,
// headers from the display labels, rows as the set shows them (filter and
// sort applied). Edits go to the set's current row (the row is made current
// first); moving to another row posts, as the set does. The model follows
// the set's changes row by row and cell by cell; a reset only happens when
// the set is reopened, refiltered or re-sorted, or after its controls were
// disabled. A refused change is not shown here: the model emits
// errorOccurred() and its view tells the user.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *set, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_set; }
    // A read-only model refuses every edit whatever the fields say.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Field index of a column, or -1; column of a field (by index or name), or -1.
    int fieldOfColumn(int column) const;
    int columnOfField(int field) const;
    int columnOf(const QString &fieldName) const;

    // Keeps a view's current row and the set's current row together. The
    // flags are used when the model moves the view.
    void attachSelectionModel(QItemSelectionModel *selection,
                              QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect
                                                                          | QItemSelectionModel::Rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Posts the row being edited; revert() cancels it.
    bool submit() override;
    void revert() override;

public slots:
    // A view selected a row: the set moves there (posting a pending edit).
    void setCurrentRow(int row);

signals:
    // The set's current row moved (-1: none).
    void currentRowChanged(int row);
    // An edit, post, cancel or move was refused; `text` is meant for the
    // user (the view that shows the model tells it).
    void errorOccurred(const QString &text);

private:
    void rebuildColumns();
    void onAboutToReset();
    void onReset();
    void onFieldsChanged();
    void onValueChanged(int row, int field);
    void onCurrentRowChanged(int row);
    void followCurrent();
    void report(const QString &text);

    QPointer<DataSet> m_set;
    std::vector<int> m_columns;  // column -> field
    std::vector<int> m_columnOf; // field -> column or -1
    int m_rows = 0;
    bool m_readOnly = false;
    bool m_resetting = false;
    bool m_syncing = false;
    bool m_moving = false;
    QPointer<QItemSelectionModel> m_selection;
    QItemSelectionModel::SelectionFlags m_selectionFlags;
};

} // namespace tolvex
