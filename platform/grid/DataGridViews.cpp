/*
 * Draws the grid and handles its keys and mouse through two table views: the main one and an
 * overlay that shows the frozen leading columns. Each model column belongs to one of the two, and
 * editing and focus are handed to the partner view when the cell is the partner's. The header
 * paints two-level titles and sort marks, the delegate adds the "..." button and controls how
 * editors close, and the footer lines its cells up with the columns above. Column order is read
 * from the main view's header throughout.
 */
#include "platform/grid/DataGrid.h"

#include "platform/grid/DataGrid_p.h"
#include "platform/grid/GridDisplayModel.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/MultiSortProxyModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

#include <algorithm>

namespace tolvex {

// ---------------------------------------------------------------- GridHeader

GridHeader::GridHeader(DataGrid *grid, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_grid(grid)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setStretchLastSection(false);
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // The header's click signal carries no modifiers, so those held at the press are kept here.
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

QString GridHeader::upperTitle(int logicalIndex) const
{
    if (!model())
        return {};
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const qsizetype line = caption.indexOf(QLatin1Char('\n'));
    // "期初\n数量" gives "期初". A caption without a line break, or one that starts with it, has no
    // upper title.
    return line > 0 ? caption.left(line) : QString();
}

QRect GridHeader::upperTitleRect(int logicalIndex) const
{
    const QString upper = upperTitle(logicalIndex);
    if (upper.isEmpty() || logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    const bool frozen = m_grid->isFrozenColumn(logicalIndex);
    // Frozen and scrolling columns are drawn by different views, so a group ends at the border
    // between them even when the upper titles match.
    const auto sameGroup = [&](int logical) {
        return m_grid->isFrozenColumn(logical) == frozen && upperTitle(logical) == upper;
    };
    // The last section of the group in one direction; hidden sections in
    // between take no room and do not split a group.
    const auto edge = [&](int step) {
        int found = logicalIndex;
        for (int v = visualIndex(logicalIndex) + step; v >= 0 && v < count(); v += step) {
            const int l = this->logicalIndex(v);
            if (isSectionHidden(l))
                continue;
            if (!sameGroup(l))
                break;
            found = l;
        }
        return found;
    };
    // Walks outwards from the section in both directions. Three neighbours of 80 pixels that share
    // a title and start at 100 give a rectangle from 100 with a width of 240, in the upper half of
    // the header, whichever of the three was asked for.
    const int first = edge(-1);
    const int last = edge(1);
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    return QRect(left, 0, right - left, viewport()->height() / 2);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect markRect = rect;
    const QRect upper = upperTitleRect(logicalIndex);
    if (upper.isNull()) {
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
    } else {
        // This section's share of the merged upper title, then its own lower title.
        const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logicalIndex);
        opt.sortIndicator = QStyleOptionHeader::None;
        painter->save();
        // Each section draws the whole group's title but is clipped to its own width. The slices
        // join into one title centred over the group, and any single section can be repainted
        // alone.
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), upper.height()), Qt::IntersectClip);
        QStyleOptionHeader top = opt;
        top.rect = QRect(upper.left(), rect.top(), upper.width(), upper.height());
        top.text = caption.left(caption.indexOf(QLatin1Char('\n')));
        top.textAlignment = Qt::AlignCenter;
        top.position = QStyleOptionHeader::OnlyOneSection;
        // Pressed, hover and selected looks belong to one section; left in, they would colour just
        // that section's slice of the shared title.
        top.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_On);
        style()->drawControl(QStyle::CE_Header, &top, painter, this);
        painter->restore();
        // The sort mark moves to the lower half, beside the title that belongs to this column
        // alone.
        markRect = QRect(rect.left(), rect.top() + upper.height(), rect.width(), rect.height() - upper.height());
        painter->save();
        QStyleOptionHeader bottom = opt;
        bottom.rect = markRect;
        bottom.text = caption.mid(caption.indexOf(QLatin1Char('\n')) + 1);
        style()->drawControl(QStyle::CE_Header, &bottom, painter, this);
        painter->restore();
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    const int position = m_grid->sortPosition(logicalIndex, &order);
    if (position <= 0)
        return;
    const QRect &r = markRect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    // The arrow takes the pixels from 12 to 4 left of the section's right edge; the key number
    // below ends just before it.
    const int cx = r.right() - 8;
    const int cy = r.center().y();
    QPolygon arrow;
    if (order == Qt::AscendingOrder)
        arrow << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
    else
        arrow << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
    painter->drawPolygon(arrow);
    // With a single key the arrow says enough; the number appears from two keys on.
    if (m_grid->m_sort->sortKeys().size() > 1) {
        QFont f = font();
        // The number is set at three quarters of the header font but not under 6 points: 12
        // becomes 9, while 7 would be 5.25 and is raised to 6.
        f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.75));
        painter->setFont(f);
        painter->setPen(palette().color(QPalette::ButtonText));
        const QRect numberRect(r.right() - 24, r.top(), 12, r.height());
        painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(position));
    }
    painter->restore();
}

// -------------------------------------------------------------- GridDelegate

GridDelegate::GridDelegate(DataGrid *grid, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_grid(grid)
{
}

QRect GridDelegate::buttonRect(const QRect &cell)
{
    // At most 18 pixels, and never more than half the cell: a cell 100 wide gets 18, one 30 wide
    // gets 15. QRect::right() is the last pixel inside the cell, hence the + 1 that makes the
    // button end exactly there.
    const int w = std::min(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_grid->showsCellButton(index))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (m_pressed == index)
        button.state |= QStyle::State_Sunken;
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, w);
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (m_grid->showsCellButton(index)) {
        QRect r = editor->geometry();
        // The editor stops one pixel short of the button, so the button can still be seen and
        // clicked during an edit.
        r.setRight(buttonRect(option.rect).left() - 1);
        editor->setGeometry(r);
    }
}

// Turns a press and a release on the same cell's button into one click. Button events are consumed
// here, so a double click on the button does not open the cell's editor. The second press of a
// double click arrives as MouseButtonDblClick and stores no m_pressed, so it counts as a single
// click.
bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool onButton = mouse->button() == Qt::LeftButton && m_grid->showsCellButton(index)
                              && buttonRect(option.rect).contains(mouse->position().toPoint());
        // Any release ends the stored press, wherever it lands. It is cleared before
        // clickCellButton() runs, so nothing the click sets off meets a stale press.
        if (type == QEvent::MouseButtonRelease && m_pressed.isValid()) {
            const QModelIndex pressed = m_pressed;
            m_pressed = QPersistentModelIndex();
            if (auto *v = qobject_cast<QAbstractItemView *>(parent()))
                v->viewport()->update();
            if (onButton && pressed == index) {
                m_grid->clickCellButton(index);
                return true;
            }
        }
        if (onButton) {
            if (type == QEvent::MouseButtonPress)
                m_pressed = index;
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(watched);
        // In a multi-line editor Return is text, so it is left to the base class instead of
        // closing the cell.
        const bool multiLine = editor && (editor->inherits("QTextEdit") || editor->inherits("QPlainTextEdit"));
        if (key->key() == Qt::Key_Escape && editor && key->modifiers() == Qt::NoModifier) {
            // Esc drops what was typed into the cell, and only that: the
            // row's other changes stay.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editor && !multiLine) {
            // The editor sees the key first (spin boxes and date edits take
            // their typed text then); the value is committed right after.
            QPointer<QWidget> guarded(editor);
            // Queued, so it runs after the editor has handled the key. EditNextItem then makes the
            // view call moveCursor() with MoveNext, which lets stepCell() choose the cell to go on
            // with.
            QMetaObject::invokeMethod(
                this,
                [this, guarded] {
                    // An editor its view closed meanwhile (hidden until it
                    // goes) is no longer the view's to commit or close.
                    if (!guarded || !guarded->isVisible())
                        return;
                    emit commitData(guarded);
                    emit closeEditor(guarded, QAbstractItemDelegate::EditNextItem);
                },
                Qt::QueuedConnection);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// ----------------------------------------------------------- RowNumberHeader

RowNumberHeader::RowNumberHeader(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // As a table view's own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

// Measures the sections only when the row count or the font has changed, and otherwise returns the
// stored hint.
QSize RowNumberHeader::sizeHint() const
{
    const int n = count();
    if (n == 0)
        return QHeaderView::sizeHint();
    ensurePolished();
    const QString fontKey = font().key();
    if (n == m_hintCount && fontKey == m_hintFont)
        return m_hint;
    // The widest number has the most digits: it is among the last rows.
    QSize hint = sectionSizeFromContents(0);
    // With 1005 rows, sections 995 to 1004 are measured besides section 0. Up to 10 rows, every
    // section is.
    for (int i = qMax(1, n - 10); i < n; ++i)
        hint = hint.expandedTo(sectionSizeFromContents(i));
    m_hint = hint;
    m_hintCount = n;
    m_hintFont = fontKey;
    return hint;
}

// ------------------------------------------------------------------ GridView

GridView::GridView(DataGrid *grid, bool frozen, QWidget *parent)
    : QTableView(parent)
    , m_grid(grid)
    , m_isFrozen(frozen)
{
    // The horizontal scroll bar must count pixels: scrollTo() moves its value by a pixel distance.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setVerticalHeader(new RowNumberHeader(this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The view is the delegate's parent, which editorEvent() relies on to find the viewport to
    // repaint.
    setItemDelegate(new GridDelegate(grid, this));
    if (!frozen) {
        // The top-left cell titles the row-number column.
        m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        // QTableView's corner button is found as its direct QAbstractButton child; if there is
        // none, the title is simply not painted.
        if (m_corner)
            m_corner->installEventFilter(this);
    }
}

// For any model column exactly one of the two views answers true, which settles who edits the cell
// and who holds the focus.
bool GridView::ownsColumn(int modelColumn) const
{
    const bool frozenColumn = m_grid->m_frozenColumns.contains(modelColumn);
    return m_isFrozen ? frozenColumn : !frozenColumn;
}

// Lets the partner run QTableView's own cursor logic on this view, past the moveCursor() override.
QModelIndex GridView::baseMoveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return QTableView::moveCursor(action, modifiers);
}

// Used by the partner's edit(). Going past the override means an edit that was handed over is not
// handed on again.
bool GridView::baseEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    return QTableView::edit(index, trigger, event);
}

// The cell that Enter and Tab go to. Editable cells are visited in on-screen order; a row without
// any offers all its visible cells instead. With columns A, B, C and B read-only, forward leads
// from A to C and then to A of the next row. An invalid index comes back past either end of the
// table, or when there are no rows or visible columns.
QModelIndex GridView::stepCell(const QModelIndex &from, bool forward) const
{
    const QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0)
        return QModelIndex();
    // The main view's header gives the order for the overlay too, so a step can cross from frozen
    // to scrolling columns.
    const QHeaderView *h = m_grid->m_view->horizontalHeader();
    QList<int> order; // visible model columns in on-screen order
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            order << c;
    }
    if (order.isEmpty())
        return QModelIndex();
    int row = from.isValid() ? from.row() : 0;
    const auto editableOn = [&](int r) {
        QList<int> cols;
        for (int c : std::as_const(order))
            if (m->index(r, c).flags() & Qt::ItemIsEditable)
                cols << c;
        return cols.isEmpty() ? order : cols;
    };
    if (!from.isValid())
        return m->index(0, editableOn(0).first());
    // Positions are compared rather than looked up in `cols`, so the step also works from a cell
    // that is not editable itself.
    const int fromVisual = h->visualIndex(from.column());
    QList<int> cols = editableOn(row);
    if (forward) {
        for (int c : std::as_const(cols))
            if (h->visualIndex(c) > fromVisual)
                return m->index(row, c);
        if (row + 1 >= m->rowCount())
            return QModelIndex();
        return m->index(row + 1, editableOn(row + 1).first());
    }
    for (auto it = cols.crbegin(); it != cols.crend(); ++it)
        if (h->visualIndex(*it) < fromVisual)
            return m->index(row, *it);
    if (row == 0)
        return QModelIndex();
    return m->index(row - 1, editableOn(row - 1).last());
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveNext || action == MovePrevious) {
        const QModelIndex next = stepCell(currentIndex(), action == MoveNext);
        // At either end of the table the cursor stays where it is.
        return next.isValid() ? next : currentIndex();
    }
    // The overlay moves like the main table, over all columns.
    if (m_isFrozen && m_partner)
        return m_partner->baseMoveCursor(action, modifiers);
    return QTableView::moveCursor(action, modifiers);
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The cell is drawn by the partner, so its editor has to open there. The focus moves first,
    // because a focus change after opening would end the edit.
    if (index.isValid() && m_partner && !ownsColumn(index.column())) {
        m_partner->setFocus();
        return m_partner->baseEdit(index, trigger, event);
    }
    return QTableView::edit(index, trigger, event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        m_grid->copySelection();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter counts as plain; with Shift, Ctrl or Alt the key goes to QTableView. It
    // is accepted even when there is no next cell, so it does not travel on to the parent widget.
    if (enter && state() != EditingState && !(event->modifiers() & ~Qt::KeypadModifier)) {
        const QModelIndex next = stepCell(currentIndex(), true);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    // A key that opened a cell's editor is done with: the view ignores it
    // (its editor has it), and an ignored key goes on to the parent widget,
    // which for the frozen overlay is the main table, whose own edit would
    // take the focus from the new editor and so end its edit at once.
    if (state() == EditingState || (m_partner && m_partner->state() == EditingState))
        event->accept();
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The keys belong to whichever view shows the current cell.
    const QModelIndex current = currentIndex();
    // Without the visibility test the focus could go to a hidden overlay and the keys would be
    // lost.
    if (m_partner && current.isValid() && !ownsColumn(current.column()) && m_partner->isVisible())
        m_partner->setFocus(event->reason());
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_isFrozen) {
        QTableView::scrollTo(index, hint);
        // The overlay must not scroll sideways, or its columns would slide out of their fixed
        // place.
        horizontalScrollBar()->setValue(0);
        return;
    }
    if (index.isValid() && m_grid->m_frozenColumns.contains(index.column())) {
        // A frozen cell is always in view horizontally.
        const int h = horizontalScrollBar()->value();
        // QTableView would scroll to the column's place in the main view, so the horizontal
        // position is put back and the vertical scroll alone is kept.
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
    // QTableView knows nothing of the overlay and takes a cell beneath it for visible. With 120
    // frozen pixels and the column at 50, the bar goes back by 70 and the column starts at 120,
    // right beside the overlay.
    const int fw = m_grid->frozenWidth();
    if (index.isValid() && fw > 0) {
        const int x = columnViewportPosition(index.column());
        if (x >= 0 && x < fw)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fw - x));
    }
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (!m_isFrozen)
        m_grid->updateFrozenGeometry();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_isFrozen) {
        m_grid->updateFrozenGeometry();
        // Footer cells are placed by the view's scroll position and section sizes, so they are
        // redrawn with it. The footer may not exist yet while the grid is being set up.
        if (m_grid->m_footer)
            m_grid->m_footer->update();
    }
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter p(m_corner);
        QStyleOptionHeader opt;
        opt.initFrom(m_corner);
        opt.rect = m_corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = m_grid->rowNumberCaption();
        opt.textAlignment = Qt::AlignCenter;
        opt.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_Header, &opt, &p, m_corner);
        // Consumes the paint event; otherwise the button would draw itself over the title.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// ---------------------------------------------------------------- GridFooter

GridFooter::GridFooter(DataGrid *grid)
    : QWidget(grid)
    , m_grid(grid)
{
}

QSize GridFooter::sizeHint() const
{
    if (!m_grid->m_view)
        return QWidget::sizeHint();
    // One default row height plus 4 pixels; the width is nominal.
    return QSize(100, m_grid->m_view->verticalHeader()->defaultSectionSize() + 4);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    if (!m_grid->m_view)
        return;
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    const QTableView *v = m_grid->m_view;
    const QHeaderView *h = v->horizontalHeader();
    // The viewport's left edge in the footer's own coordinates. It starts after the row-number
    // header, so the sums stand under their columns.
    const int left = v->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    const int right = left + v->viewport()->width();
    const int frozenRight = left + m_grid->frozenWidth();
    for (int vis = 0; vis < h->count(); ++vis) {
        const int c = h->logicalIndex(vis);
        if (h->isSectionHidden(c))
            continue;
        const bool frozen = m_grid->m_frozenColumns.contains(c);
        // A frozen column takes its position from the overlay, since in the main view it scrolls
        // away with the rest.
        const int cx = left + (frozen ? m_grid->m_frozen->columnViewportPosition(c) : v->columnViewportPosition(c));
        const QRect cell(cx, 1, h->sectionSize(c), height() - 1);
        // Scrolling columns are cut off where the frozen ones end. With the viewport at 40 and 120
        // frozen pixels, a column of 80 that has scrolled to 130 is drawn from 160 to 209 only.
        const int clipLeft = frozen ? left : frozenRight;
        const QRect clip = QRect(QPoint(clipLeft, 0), QPoint(right - 1, height())).intersected(cell);
        if (clip.isEmpty())
            continue;
        p.save();
        p.setClipRect(clip);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(cell.topRight(), cell.bottomRight());
        const int e = m_grid->m_map.columnOfModel.value(c, -1);
        if (e >= 0) {
            const GridColumn &col = m_grid->m_columns.at(e);
            // A footer text is centred whatever the column's alignment; figures follow the
            // column's own alignment, or stand at the right when it has none.
            Qt::Alignment align = col.footer == FooterKind::Text ? Qt::Alignment(Qt::AlignCenter)
                                                                 : (Qt::AlignRight | Qt::AlignVCenter);
            if (col.footer != FooterKind::Text && col.alignment)
                align = col.alignment;
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(cell.adjusted(3, 0, -3, 0), int(align), m_grid->footerDisplayText(c));
        }
        p.restore();
    }
}

} // namespace tolvex
