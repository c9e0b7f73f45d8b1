#pragma once

#include "platform/grid/GridColumn.h"
#include "platform/grid/GridExport.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QLocale;
class QTableView;

namespace tolvex {

class FooterAggregator;
class GridDisplayModel;
class GridFooter;
class GridHeader;
class GridView;
class MultiSortProxyModel;

// The data grid of the suite: a table over any item model, with columns
// described by a column list, a footer row of sums, row numbers under the
// title "序号", frozen leading columns, sorting on several columns in the
// order they were marked, saved column layouts, cost columns masked for
// operators without the cost-price right, and export of what it shows.
//
// Columns are matched to the model's columns by field name, ignoring case:
// the model's horizontal header answers FieldNameRole with the field name,
// or its display text serves as the name. Model columns that the list does
// not name are hidden; with an empty list every model column shows.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    struct SortKey
    {
        QString field;
        Qt::SortOrder order = Qt::AscendingOrder;
        bool operator==(const SortKey &o) const
        {
            return field.compare(o.field, Qt::CaseInsensitive) == 0 && order == o.order;
        }
    };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // The grid does not own the model.
    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;

    // --- columns
    void setColumns(const QList<GridColumn> &columns);
    // The columns in their current on-screen order with their current widths
    // and visibility (hidden columns included, unmatched ones last).
    QList<GridColumn> columns() const;
    // The model column of a field (case ignored), or -1.
    int modelColumn(const QString &field) const;
    QString fieldName(int modelColumn) const;
    void setColumnVisible(const QString &field, bool visible);
    void setColumnWidth(const QString &field, int width);
    // A caption of two lines ("期初\n数量") is a two-level title: the upper
    // line shows once over the neighbouring columns that share it.
    void setColumnCaption(const QString &field, const QString &caption);
    // Where the field's upper title is drawn, in the coordinates of the
    // header's viewport (spanning its neighbours with the same upper title);
    // null for a caption of one line or a hidden column.
    QRect upperTitleRect(const QString &field) const;
    void setColumnReadOnly(const QString &field, bool readOnly);
    void setColumnFormat(const QString &field, const QString &displayFormat);
    // Stored texts of the field show by their labels (`labelOf` of the
    // stored text); editing, sorting and the data keep the stored text. Kept
    // for the field across column lists; a null function shows them as stored.
    void setColumnLabels(const QString &field, const std::function<QString(const QString &)> &labelOf);
    void setColumnFooter(const QString &field, FooterKind kind, const QString &text = QString());
    // Footer as the bills set it: the first field shows "合计", the others their
    // sums; every other column has no footer. An empty list removes the footer.
    void setFooterSums(const QStringList &fields);

    // --- layout (order, widths, visibility) as JSON; storing it is the caller's
    QByteArray saveLayout() const;
    // Applies a saved layout to the columns it names; false (and no change)
    // when the text is not a layout.
    bool restoreLayout(const QByteArray &layout);

    // --- frozen leading columns (counted among the visible columns)
    void setFrozenColumnCount(int count);
    int frozenColumnCount() const { return m_frozenCount; }
    bool isFrozenColumn(int modelColumn) const;
    // Width of the frozen columns in pixels.
    int frozenWidth() const;

    // --- sorting
    void setSortKeys(const QList<SortKey> &keys);
    QList<SortKey> sortKeys() const { return m_sortKeys; }
    void clearSort();
    // The header click: without `add` the column becomes the only key (a
    // second click turns its direction); with `add` (Ctrl held) the column
    // is added as the last key, turned to descending on the next click and
    // removed on the one after.
    void markSortColumn(const QString &field, bool add);
    // While off, header clicks change nothing (bills being edited).
    void setSortMarkingEnabled(bool enabled);
    bool isSortMarkingEnabled() const { return m_sortMarking; }
    // Text compares with this locale's rules (the default locale until set).
    void setSortLocale(const QLocale &locale);
    // 1-based position of the column in the sort keys, 0 when not a key.
    int sortPosition(int modelColumn, Qt::SortOrder *order = nullptr) const;

    // --- footer
    bool hasFooter() const;
    // The value for business use (unmasked): Sum and Avg as Decimal, Count as
    // qlonglong, Text as text; null without a footer or without values.
    QVariant footerValue(const QString &field) const;
    // The footer text as shown (masked where the column is).
    QString footerText(const QString &field) const;
    void refreshFooter();

    // --- cost-price right
    // Marks the named fields as cost columns (others keep their flag).
    void setCostColumns(const QStringList &fields);
    // Whether the operator may see cost values; off by default, so a cost
    // column shows its values only once the right has been granted.
    void setCostVisible(bool visible);
    bool isCostVisible() const { return m_costVisible; }
    bool isMasked(const QString &field) const;
    static QString costMaskText();

    // --- rows
    int rowCount() const;
    int currentSourceRow() const;
    void setCurrentSourceRow(int sourceRow);
    int sourceRow(int viewRow) const;
    int viewRow(int sourceRow) const;
    // Cell text as shown (formatted, masked).
    QString displayText(int viewRow, const QString &field) const;
    // Row number shown on the row's title cell.
    QString rowNumberText(int viewRow) const;
    void setRowNumbersVisible(bool visible);
    // Caption of the row-number column ("序号").
    QString rowNumberCaption() const;

    // --- look-up cells: the fields' cells of the current row show a "..."
    // button while they can be edited; a click on it is cellButtonClicked.
    void setCellButtons(const QStringList &fields);
    QStringList cellButtons() const;
    // Whether the cell (an index of the views' model) shows its button now.
    bool showsCellButton(const QModelIndex &index) const;
    // The button of the cell of a data row, in the coordinates of the
    // viewport that shows the cell (`viewport`); empty when it shows none.
    QRect cellButtonRect(int sourceRow, const QString &field, QWidget **viewport = nullptr) const;

    // --- editing and selection
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setRowSelect(bool rows);
    // Copies the selected cells (or the current one) as tab-separated text.
    void copySelection() const;

    // --- export and print
    GridTable exportTable() const;
    bool exportToCsv(const QString &file, QString *error = nullptr) const;
    // Through the installed spreadsheet writer (setSpreadsheetWriter).
    bool exportToXlsx(const QString &file, QString *error = nullptr) const;
    // Every model column in on-screen row order, cost columns masked in all
    // value roles: the data to hand to printing. DisplayRole is formatted,
    // EditRole raw; FieldNameRole on the header names the fields.
    QAbstractItemModel *maskedModel() const;

    QTableView *view() const;
    QTableView *frozenView() const;

signals:
    void currentSourceRowChanged(int sourceRow);
    void rowDoubleClicked(int sourceRow);
    void cellButtonClicked(int sourceRow, const QString &field);
    void sortMarkingChanged();
    void columnsChanged();

private:
    friend class GridView;
    friend class GridHeader;
    friend class GridFooter;
    friend class GridDelegate;

    struct Mapping
    {
        QList<int> modelOfColumn;     // per entry of m_columns, -1 when unmatched
        QHash<int, int> columnOfModel; // model column -> entry of m_columns
    };

    void applyColumns();
    void applyFrozen();
    void applySort();
    void updateFrozenGeometry();
    void mirrorSection(GridHeader *from, int logical, int newSize);
    void onSectionMoved(GridHeader *from, int logical, int oldVisual, int newVisual);
    void onHeaderClicked(int logical, Qt::KeyboardModifiers modifiers);
    void onCurrentChanged(const QModelIndex &current, const QModelIndex &previous);
    void syncColumnsFromHeader();
    int entryOf(const QString &field) const;
    QString footerDisplayText(int modelColumn) const;
    bool isColumnMasked(const GridColumn &c) const { return c.costColumn && !m_costVisible; }
    QModelIndex toSource(const QModelIndex &displayIndex) const;
    QModelIndex fromSource(const QModelIndex &sourceIndex) const;
    bool isEditableColumn(int modelColumn) const;
    void clickCellButton(const QModelIndex &index);

    QPointer<QAbstractItemModel> m_source;
    MultiSortProxyModel *m_sort = nullptr;
    GridDisplayModel *m_display = nullptr;
    GridView *m_view = nullptr;
    GridView *m_frozen = nullptr;
    GridFooter *m_footer = nullptr;
    FooterAggregator *m_aggregator = nullptr;

    QList<GridColumn> m_columns;
    QHash<QString, std::function<QString(const QString &)>> m_labels; // by field, lower case
    bool m_autoColumns = true;
    Mapping m_map;
    QSet<int> m_frozenColumns; // model columns shown by the overlay
    int m_frozenCount = 0;
    QList<SortKey> m_sortKeys;
    bool m_sortMarking = true;
    bool m_costVisible = false;
    bool m_syncing = false;
    int m_lastCurrentRow = -1;
    QSet<QString> m_buttonFields; // lower case
};

} // namespace tolvex
