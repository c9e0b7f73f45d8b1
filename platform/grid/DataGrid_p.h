#pragma once

// Pieces of DataGrid that nobody else uses.

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

namespace tolvex {

class DataGrid;

// Column titles that act as buttons for sort marking and show the markers
// with their order numbers.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    GridHeader(DataGrid *grid, QWidget *parent);
    Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }

    // Two-level titles: a caption of two lines ("期初\n数量") is an upper and
    // a lower title. The upper title is drawn once over the neighbouring
    // visible sections that share it (a frozen and an unfrozen section never
    // do); this is its rectangle in viewport coordinates, null for a caption
    // of one line.
    QRect upperTitleRect(int logicalIndex) const;
    QString upperTitle(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    DataGrid *m_grid;
    Qt::KeyboardModifiers m_pressModifiers;
};

// Row numbers down the left edge, as wide as the longest number. A plain
// header measures up to two hundred rows for its width whenever the rows
// change; the numbers' widths follow from the last few of them.
class RowNumberHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowNumberHeader(QWidget *parent);
    QSize sizeHint() const override;

private:
    mutable QSize m_hint;
    mutable int m_hintCount = -1;
    mutable QString m_hintFont;
};

// Enter in a cell editor commits the value and goes on to the next editable
// cell (Tab does the same through the base class). A look-up cell of the
// current row shows its "..." button at its right edge; a click on it is
// the grid's cellButtonClicked, and the cell's editor leaves it in view.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GridDelegate(DataGrid *grid, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // Where a cell's button is drawn (within the cell's rectangle).
    static QRect buttonRect(const QRect &cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataGrid *m_grid;
    QPersistentModelIndex m_pressed;
};

// The main table and the overlay that holds the frozen columns share this
// class; each edits only its own columns and hands the others to its partner.
class GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(DataGrid *grid, bool frozen, QWidget *parent);

    void setPartner(GridView *partner) { m_partner = partner; }
    bool ownsColumn(int modelColumn) const;
    QModelIndex baseMoveCursor(CursorAction action, Qt::KeyboardModifiers modifiers);
    bool baseEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event);
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // Next or previous cell for Tab and Enter: visible columns only, and only
    // editable ones while the grid has any.
    QModelIndex stepCell(const QModelIndex &from, bool forward) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataGrid *m_grid;
    bool m_isFrozen;
    GridView *m_partner = nullptr;
    QWidget *m_corner = nullptr;
};

// The footer row under the table, drawn in step with the columns.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DataGrid *m_grid;
};

} // namespace tolvex
