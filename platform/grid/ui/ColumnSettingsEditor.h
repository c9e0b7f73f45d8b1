#pragma once

#include "platform/grid/GridColumn.h"

#include <QList>
#include <QWidget>

class QTableWidget;
class QPushButton;

namespace tolvex {

// Edits the operator's side of a column list: caption, width and visibility
// per column next to the defaults, and the order of the columns. Fixed
// columns are not offered and keep their places.
class ColumnSettingsEditor : public QWidget
{
    Q_OBJECT
public:
    // Columns of the table shown.
    enum Column { DefaultCaption, DefaultWidth, DefaultVisible, Caption, Width, Visible, ColumnCount };

    explicit ColumnSettingsEditor(QWidget *parent = nullptr);

    void setColumns(const QList<GridColumn> &columns);
    // The full list with the edits, fixed columns in their original places.
    QList<GridColumn> columns() const;
    // The columns offered (not fixed), in their edited order.
    QList<GridColumn> offeredColumns() const;

    // Caption, width and visibility back to the defaults.
    void restoreDefaults();
    bool moveUp(int row);
    bool moveDown(int row);
    int currentRow() const;
    void setCurrentRow(int row);

    bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

    QTableWidget *table() const { return m_table; }

signals:
    void changed();

private:
    void fill();
    void readBack();
    void onItemChanged();

    QTableWidget *m_table;
    QPushButton *m_up;
    QPushButton *m_down;
    QList<GridColumn> m_all;
    QList<int> m_offered; // indexes into m_all in edited order
    bool m_changed = false;
    bool m_filling = false;
};

} // namespace tolvex
