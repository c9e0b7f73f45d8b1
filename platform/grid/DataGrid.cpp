#include "platform/grid/DataGrid.h"

#include "platform/grid/DataGrid_p.h"
#include "platform/grid/FooterAggregator.h"
#include "platform/grid/GridDisplayModel.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/MultiSortProxyModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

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
    m_pressModifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

QString GridHeader::upperTitle(int logicalIndex) const
{
    if (!model())
        return {};
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const qsizetype line = caption.indexOf(QLatin1Char('\n'));
    return line > 0 ? caption.left(line) : QString();
}

QRect GridHeader::upperTitleRect(int logicalIndex) const
{
    const QString upper = upperTitle(logicalIndex);
    if (upper.isEmpty() || logicalIndex < 0 || logicalIndex >= count() || isSectionHidden(logicalIndex))
        return {};
    const bool frozen = m_grid->isFrozenColumn(logicalIndex);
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
        painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), upper.height()), Qt::IntersectClip);
        QStyleOptionHeader top = opt;
        top.rect = QRect(upper.left(), rect.top(), upper.width(), upper.height());
        top.text = caption.left(caption.indexOf(QLatin1Char('\n')));
        top.textAlignment = Qt::AlignCenter;
        top.position = QStyleOptionHeader::OnlyOneSection;
        top.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_On);
        style()->drawControl(QStyle::CE_Header, &top, painter, this);
        painter->restore();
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
    const int cx = r.right() - 8;
    const int cy = r.center().y();
    QPolygon arrow;
    if (order == Qt::AscendingOrder)
        arrow << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
    else
        arrow << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
    painter->drawPolygon(arrow);
    if (m_grid->m_sort->sortKeys().size() > 1) {
        QFont f = font();
        f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.75));
        painter->setFont(f);
        painter->setPen(palette().color(QPalette::ButtonText));
        const QRect numberRect(r.right() - 24, r.top(), 12, r.height());
        painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(position));
    }
    painter->restore();
}

// -------------------------------------------------------------- GridDelegate

bool GridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(watched);
        const bool multiLine = editor && (editor->inherits("QTextEdit") || editor->inherits("QPlainTextEdit"));
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editor && !multiLine) {
            // The editor sees the key first (spin boxes and date edits take
            // their typed text then); the value is committed right after.
            QPointer<QWidget> guarded(editor);
            QMetaObject::invokeMethod(
                this,
                [this, guarded] {
                    if (!guarded)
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

// ------------------------------------------------------------------ GridView

GridView::GridView(DataGrid *grid, bool frozen, QWidget *parent)
    : QTableView(parent)
    , m_grid(grid)
    , m_isFrozen(frozen)
{
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setItemDelegate(new GridDelegate(this));
    if (!frozen) {
        // The top-left cell titles the row-number column.
        m_corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        if (m_corner)
            m_corner->installEventFilter(this);
    }
}

bool GridView::ownsColumn(int modelColumn) const
{
    const bool frozenColumn = m_grid->m_frozenColumns.contains(modelColumn);
    return m_isFrozen ? frozenColumn : !frozenColumn;
}

QModelIndex GridView::baseMoveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    return QTableView::moveCursor(action, modifiers);
}

bool GridView::baseEdit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    return QTableView::edit(index, trigger, event);
}

QModelIndex GridView::stepCell(const QModelIndex &from, bool forward) const
{
    const QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0)
        return QModelIndex();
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
        return next.isValid() ? next : currentIndex();
    }
    // The overlay moves like the main table, over all columns.
    if (m_isFrozen && m_partner)
        return m_partner->baseMoveCursor(action, modifiers);
    return QTableView::moveCursor(action, modifiers);
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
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
    if (enter && state() != EditingState && !(event->modifiers() & ~Qt::KeypadModifier)) {
        const QModelIndex next = stepCell(currentIndex(), true);
        if (next.isValid())
            setCurrentIndex(next);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The keys belong to whichever view shows the current cell.
    const QModelIndex current = currentIndex();
    if (m_partner && current.isValid() && !ownsColumn(current.column()) && m_partner->isVisible())
        m_partner->setFocus(event->reason());
}

void GridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_isFrozen) {
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(0);
        return;
    }
    if (index.isValid() && m_grid->m_frozenColumns.contains(index.column())) {
        // A frozen cell is always in view horizontally.
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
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
    const int left = v->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    const int right = left + v->viewport()->width();
    const int frozenRight = left + m_grid->frozenWidth();
    for (int vis = 0; vis < h->count(); ++vis) {
        const int c = h->logicalIndex(vis);
        if (h->isSectionHidden(c))
            continue;
        const bool frozen = m_grid->m_frozenColumns.contains(c);
        const int cx = left + (frozen ? m_grid->m_frozen->columnViewportPosition(c) : v->columnViewportPosition(c));
        const QRect cell(cx, 1, h->sectionSize(c), height() - 1);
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

// ------------------------------------------------------------------ DataGrid

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
{
    m_sort = new MultiSortProxyModel(this);
    m_display = new GridDisplayModel(this);
    m_display->setSourceModel(m_sort);
    m_aggregator = new FooterAggregator(this);

    m_view = new GridView(this, false, this);
    m_view->setHorizontalHeader(new GridHeader(this, m_view));
    m_view->setModel(m_display);
    m_frozen = new GridView(this, true, m_view);
    m_frozen->setHorizontalHeader(new GridHeader(this, m_frozen));
    m_frozen->setModel(m_display);
    m_frozen->setSelectionModel(m_view->selectionModel());
    m_view->setPartner(m_frozen);
    m_frozen->setPartner(m_view);

    for (GridView *v : {m_view, m_frozen}) {
        // Title clicks mark sorting; they do not select columns.
        QObject::disconnect(v->horizontalHeader(), SIGNAL(sectionPressed(int)), v, SLOT(selectColumn(int)));
        QObject::disconnect(v->horizontalHeader(), SIGNAL(sectionEntered(int)), v, SLOT(_q_selectColumn(int)));
    }

    m_frozen->setFocusPolicy(Qt::ClickFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    m_view->viewport()->stackUnder(m_frozen);
    m_frozen->hide();

    const int captionWidth = m_view->verticalHeader()->fontMetrics().horizontalAdvance(rowNumberCaption()) + 12;
    m_view->verticalHeader()->setMinimumWidth(captionWidth);

    m_footer = new GridFooter(this);
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);
    setFocusProxy(m_view);

    auto *mainHeader = static_cast<GridHeader *>(m_view->horizontalHeader());
    auto *frozenHeader = static_cast<GridHeader *>(m_frozen->horizontalHeader());
    for (GridHeader *h : {mainHeader, frozenHeader}) {
        connect(h, &QHeaderView::sectionResized, this,
                [this, h](int logical, int, int newSize) { mirrorSection(h, logical, newSize); });
        connect(h, &QHeaderView::sectionMoved, this,
                [this, h](int logical, int oldVisual, int newVisual) {
                    onSectionMoved(h, logical, oldVisual, newVisual);
                });
        connect(h, &QHeaderView::sectionClicked, this,
                [this, h](int logical) { onHeaderClicked(logical, h->pressModifiers()); });
    }
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);
    for (GridView *v : {m_view, m_frozen})
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
            const QModelIndex s = toSource(index);
            if (s.isValid())
                emit rowDoubleClicked(s.row());
        });
    connect(m_aggregator, &FooterAggregator::changed, m_footer, qOverload<>(&QWidget::update));

    // Column layout is re-applied after anything that rebuilds the headers;
    // these connections come after the views' own, so they run last.
    connect(m_display, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(m_display, &QAbstractItemModel::columnsInserted, this, &DataGrid::applyColumns);
    connect(m_display, &QAbstractItemModel::columnsRemoved, this, &DataGrid::applyColumns);
    connect(m_display, &QAbstractItemModel::columnsMoved, this, &DataGrid::applyColumns);
    connect(m_display, &QAbstractItemModel::layoutChanged, this, [this] {
        const QModelIndex s = toSource(m_view->currentIndex());
        const int row = s.isValid() ? s.row() : -1;
        if (row != m_lastCurrentRow) {
            m_lastCurrentRow = row;
            emit currentSourceRowChanged(row);
        }
    });
}

DataGrid::~DataGrid()
{
    // The views call back into the grid while they go; they must go while
    // the grid is still whole.
    m_frozen = nullptr;
    delete m_view;
    m_view = nullptr;
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = model;
    m_sort->setSourceModel(model);
    m_aggregator->setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation o) {
                    if (o == Qt::Horizontal && !m_syncing)
                        applyColumns();
                });
    applyColumns();
}

QAbstractItemModel *DataGrid::model() const
{
    return m_source;
}

QString DataGrid::fieldName(int modelColumn) const
{
    if (!m_source)
        return QString();
    const QString name = m_source->headerData(modelColumn, Qt::Horizontal, FieldNameRole).toString();
    if (!name.isEmpty())
        return name;
    return m_source->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DataGrid::modelColumn(const QString &field) const
{
    const int e = entryOf(field);
    if (e >= 0)
        return m_map.modelOfColumn.value(e, -1);
    return -1;
}

int DataGrid::entryOf(const QString &field) const
{
    return indexOfField(m_columns, field);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    m_autoColumns = columns.isEmpty();
    applyColumns();
    emit columnsChanged();
}

QList<GridColumn> DataGrid::columns() const
{
    return m_columns;
}

void DataGrid::applyColumns()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int modelColumns = m_source ? m_source->columnCount() : 0;

    if (m_autoColumns) {
        // Without a column list every model column shows, under the model's titles.
        QList<GridColumn> kept;
        QSet<QString> present;
        for (int c = 0; c < modelColumns; ++c)
            present.insert(fieldName(c).toLower());
        for (const GridColumn &col : std::as_const(m_columns))
            if (present.contains(col.field.toLower()))
                kept << col;
        for (int c = 0; c < modelColumns; ++c) {
            if (indexOfField(kept, fieldName(c)) >= 0)
                continue;
            GridColumn col;
            col.field = fieldName(c);
            col.width = m_view->horizontalHeader()->defaultSectionSize();
            kept << col;
        }
        m_columns = kept;
    }

    m_map = Mapping();
    QSet<int> used;
    for (const GridColumn &col : std::as_const(m_columns)) {
        int found = -1;
        for (int c = 0; c < modelColumns && found < 0; ++c)
            if (!used.contains(c) && fieldName(c).compare(col.field, Qt::CaseInsensitive) == 0)
                found = c;
        m_map.modelOfColumn << found;
        if (found >= 0) {
            used.insert(found);
            m_map.columnOfModel.insert(found, int(m_map.modelOfColumn.size()) - 1);
        }
    }

    QHash<int, GridDisplayModel::ColumnInfo> info;
    QList<int> order;
    for (int e = 0; e < m_columns.size(); ++e) {
        const int c = m_map.modelOfColumn.at(e);
        if (c < 0)
            continue;
        const GridColumn &col = m_columns.at(e);
        GridDisplayModel::ColumnInfo i;
        i.caption = col.caption;
        i.displayFormat = col.displayFormat;
        i.alignment = col.alignment;
        i.readOnly = col.readOnly;
        i.masked = isColumnMasked(col);
        info.insert(c, i);
        order << c;
    }
    for (int c = 0; c < modelColumns; ++c)
        if (!used.contains(c))
            order << c;
    m_display->setColumnInfo(info);

    for (GridView *v : {m_view, m_frozen}) {
        QHeaderView *h = v->horizontalHeader();
        if (h->count() != modelColumns)
            continue;
        for (int i = 0; i < order.size(); ++i) {
            const int from = h->visualIndex(order.at(i));
            if (from != i)
                h->moveSection(from, i);
        }
        if (v == m_view)
            for (int c = 0; c < modelColumns; ++c) {
                const int e = m_map.columnOfModel.value(c, -1);
                h->setSectionHidden(c, e < 0 || !m_columns.at(e).visible);
            }
        for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it)
            h->resizeSection(it.key(), std::max(1, m_columns.at(it.value()).width));
    }

    QList<int> footerColumns;
    for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it) {
        const FooterKind k = m_columns.at(it.value()).footer;
        if (k == FooterKind::Sum || k == FooterKind::Count || k == FooterKind::Avg)
            footerColumns << it.key();
    }
    std::sort(footerColumns.begin(), footerColumns.end());
    if (footerColumns != m_aggregator->columns())
        m_aggregator->setColumns(footerColumns);
    m_syncing = false;

    applyFrozen();
    applySort();
    m_footer->setVisible(hasFooter());
    m_footer->update();
}

void DataGrid::applyFrozen()
{
    QSet<int> frozen;
    const QHeaderView *h = m_view->horizontalHeader();
    for (int v = 0; v < h->count() && frozen.size() < m_frozenCount; ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            frozen.insert(c);
    }
    m_syncing = true;
    m_frozenColumns = frozen;
    const int n = m_frozen->horizontalHeader()->count();
    for (int c = 0; c < n; ++c)
        m_frozen->setColumnHidden(c, !frozen.contains(c));
    m_syncing = false;
    m_frozen->setVisible(!frozen.isEmpty());
    updateFrozenGeometry();
    m_footer->update();
}

void DataGrid::updateFrozenGeometry()
{
    if (!m_frozen || !m_view || m_frozenColumns.isEmpty())
        return;
    const QRect vp = m_view->viewport()->geometry();
    const QHeaderView *mh = m_view->horizontalHeader();
    const int headerHeight = mh->isHidden() ? 0 : mh->height();
    if (m_frozen->horizontalHeader()->height() != headerHeight)
        m_frozen->horizontalHeader()->setFixedHeight(headerHeight);
    m_frozen->setGeometry(vp.left(), vp.top() - headerHeight, std::min(frozenWidth(), vp.width()),
                          vp.height() + headerHeight);
}

int DataGrid::frozenWidth() const
{
    int w = 0;
    for (int c : m_frozenColumns)
        w += m_view->horizontalHeader()->sectionSize(c);
    return w;
}

bool DataGrid::isFrozenColumn(int modelColumn) const
{
    return m_frozenColumns.contains(modelColumn);
}

void DataGrid::setFrozenColumnCount(int count)
{
    m_frozenCount = std::max(0, count);
    applyFrozen();
}

void DataGrid::mirrorSection(GridHeader *from, int logical, int newSize)
{
    if (!m_syncing && newSize > 0 && !from->isSectionHidden(logical)) {
        const int e = m_map.columnOfModel.value(logical, -1);
        if (e >= 0)
            m_columns[e].width = newSize;
        QHeaderView *other = from == m_view->horizontalHeader() ? m_frozen->horizontalHeader()
                                                                : m_view->horizontalHeader();
        m_syncing = true;
        other->resizeSection(logical, newSize);
        m_syncing = false;
    }
    updateFrozenGeometry();
    m_footer->update();
}

void DataGrid::onSectionMoved(GridHeader *from, int, int oldVisual, int newVisual)
{
    if (m_syncing)
        return;
    QHeaderView *other = from == m_view->horizontalHeader() ? m_frozen->horizontalHeader()
                                                            : m_view->horizontalHeader();
    m_syncing = true;
    other->moveSection(oldVisual, newVisual);
    m_syncing = false;
    syncColumnsFromHeader();
    applyFrozen();
    emit columnsChanged();
}

void DataGrid::syncColumnsFromHeader()
{
    const QHeaderView *h = m_view->horizontalHeader();
    std::multimap<int, GridColumn> byVisual;
    QList<GridColumn> unmatched;
    for (int e = 0; e < m_columns.size(); ++e) {
        const int c = m_map.modelOfColumn.value(e, -1);
        if (c >= 0 && c < h->count())
            byVisual.emplace(h->visualIndex(c), m_columns.at(e));
        else
            unmatched << m_columns.at(e);
    }
    QList<GridColumn> ordered;
    for (const auto &entry : byVisual)
        ordered << entry.second;
    ordered << unmatched;
    m_columns = ordered;
    // Remap entries to model columns in the new order.
    Mapping map;
    for (const GridColumn &col : std::as_const(m_columns)) {
        int found = -1;
        for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend() && found < 0; ++it)
            if (fieldName(it.key()).compare(col.field, Qt::CaseInsensitive) == 0 && !map.columnOfModel.contains(it.key()))
                found = it.key();
        map.modelOfColumn << found;
        if (found >= 0)
            map.columnOfModel.insert(found, int(map.modelOfColumn.size()) - 1);
    }
    m_map = map;
}

void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    const int e = entryOf(field);
    if (e < 0)
        return;
    m_columns[e].visible = visible;
    applyColumns();
    emit columnsChanged();
}

void DataGrid::setColumnWidth(const QString &field, int width)
{
    const int e = entryOf(field);
    if (e < 0 || width <= 0)
        return;
    m_columns[e].width = width;
    applyColumns();
    emit columnsChanged();
}

void DataGrid::setColumnCaption(const QString &field, const QString &caption)
{
    const int e = entryOf(field);
    if (e < 0)
        return;
    m_columns[e].caption = caption;
    applyColumns();
}

QRect DataGrid::upperTitleRect(const QString &field) const
{
    const int c = modelColumn(field);
    if (c < 0)
        return {};
    const GridView *view = isFrozenColumn(c) ? m_frozen : m_view;
    return static_cast<const GridHeader *>(view->horizontalHeader())->upperTitleRect(c);
}

void DataGrid::setColumnReadOnly(const QString &field, bool readOnly)
{
    const int e = entryOf(field);
    if (e < 0)
        return;
    m_columns[e].readOnly = readOnly;
    applyColumns();
}

void DataGrid::setColumnFormat(const QString &field, const QString &displayFormat)
{
    const int e = entryOf(field);
    if (e < 0)
        return;
    m_columns[e].displayFormat = displayFormat;
    applyColumns();
}

void DataGrid::setColumnFooter(const QString &field, FooterKind kind, const QString &text)
{
    const int e = entryOf(field);
    if (e < 0)
        return;
    m_columns[e].footer = kind;
    m_columns[e].footerText = text;
    applyColumns();
}

void DataGrid::setFooterSums(const QStringList &fields)
{
    for (GridColumn &col : m_columns) {
        col.footer = FooterKind::None;
        col.footerText.clear();
    }
    for (int i = 0; i < fields.size(); ++i) {
        const int e = entryOf(fields.at(i));
        if (e < 0)
            continue;
        if (i == 0) {
            m_columns[e].footer = FooterKind::Text;
            m_columns[e].footerText = tr("合计");
        } else {
            m_columns[e].footer = FooterKind::Sum;
        }
    }
    applyColumns();
}

// ------------------------------------------------------------------- layout

QByteArray DataGrid::saveLayout() const
{
    QJsonArray cols;
    for (const GridColumn &c : m_columns) {
        QJsonObject o;
        o.insert(QStringLiteral("field"), c.field);
        o.insert(QStringLiteral("width"), c.width);
        o.insert(QStringLiteral("visible"), c.visible);
        cols.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("columns"), cols);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool DataGrid::restoreLayout(const QByteArray &layout)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(layout, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonValue colsValue = doc.object().value(QStringLiteral("columns"));
    if (!colsValue.isArray())
        return false;
    QList<GridColumn> ordered;
    QSet<int> used;
    for (const QJsonValue &v : colsValue.toArray()) {
        const QJsonObject o = v.toObject();
        const int e = entryOf(o.value(QStringLiteral("field")).toString());
        if (e < 0 || used.contains(e))
            continue;
        used.insert(e);
        GridColumn c = m_columns.at(e);
        const int width = o.value(QStringLiteral("width")).toInt(0);
        if (width > 0)
            c.width = width;
        if (o.value(QStringLiteral("visible")).isBool())
            c.visible = o.value(QStringLiteral("visible")).toBool();
        ordered << c;
    }
    for (int e = 0; e < m_columns.size(); ++e)
        if (!used.contains(e))
            ordered << m_columns.at(e);
    m_columns = ordered;
    applyColumns();
    emit columnsChanged();
    return true;
}

// ------------------------------------------------------------------ sorting

void DataGrid::applySort()
{
    // A masked column must not give its values away through the row order.
    m_sortKeys.erase(std::remove_if(m_sortKeys.begin(), m_sortKeys.end(),
                                    [this](const SortKey &k) {
                                        const int e = entryOf(k.field);
                                        return e >= 0 && isColumnMasked(m_columns.at(e));
                                    }),
                     m_sortKeys.end());
    for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it) {
        const GridColumn &col = m_columns.at(it.value());
        const bool numeric = !col.displayFormat.isEmpty() || col.footer == FooterKind::Sum
                             || col.footer == FooterKind::Avg;
        m_sort->setCompareKind(it.key(), numeric ? MultiSortProxyModel::CompareKind::Numeric
                                                 : MultiSortProxyModel::CompareKind::Auto);
    }
    QList<MultiSortProxyModel::SortKey> keys;
    for (const SortKey &k : std::as_const(m_sortKeys)) {
        const int c = modelColumn(k.field);
        if (c >= 0)
            keys.append({c, k.order});
    }
    m_sort->setSortKeys(keys);
    m_view->horizontalHeader()->viewport()->update();
    m_frozen->horizontalHeader()->viewport()->update();
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        m_view->scrollTo(current);
}

void DataGrid::setSortKeys(const QList<SortKey> &keys)
{
    QList<SortKey> clean;
    for (const SortKey &k : keys) {
        const bool dup = std::any_of(clean.begin(), clean.end(), [&](const SortKey &c) {
            return c.field.compare(k.field, Qt::CaseInsensitive) == 0;
        });
        if (!dup && !k.field.isEmpty())
            clean << k;
    }
    m_sortKeys = clean;
    applySort();
    emit sortMarkingChanged();
}

void DataGrid::clearSort()
{
    setSortKeys({});
}

void DataGrid::markSortColumn(const QString &field, bool add)
{
    const int e = entryOf(field);
    if (e < 0 || isColumnMasked(m_columns.at(e)))
        return;
    const QString name = m_columns.at(e).field;
    qsizetype pos = -1;
    for (qsizetype i = 0; i < m_sortKeys.size(); ++i)
        if (m_sortKeys.at(i).field.compare(name, Qt::CaseInsensitive) == 0)
            pos = i;
    if (!add) {
        if (m_sortKeys.size() == 1 && pos == 0) {
            SortKey &k = m_sortKeys[0];
            k.order = k.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        } else {
            m_sortKeys = {SortKey{name, Qt::AscendingOrder}};
        }
    } else if (pos < 0) {
        m_sortKeys.append(SortKey{name, Qt::AscendingOrder});
    } else if (m_sortKeys.at(pos).order == Qt::AscendingOrder) {
        m_sortKeys[pos].order = Qt::DescendingOrder;
    } else {
        m_sortKeys.removeAt(pos);
    }
    applySort();
    emit sortMarkingChanged();
}

void DataGrid::setSortMarkingEnabled(bool enabled)
{
    m_sortMarking = enabled;
}

void DataGrid::setSortLocale(const QLocale &locale)
{
    m_sort->setCollatorLocale(locale);
}

void DataGrid::onHeaderClicked(int logical, Qt::KeyboardModifiers modifiers)
{
    if (!m_sortMarking)
        return;
    const int e = m_map.columnOfModel.value(logical, -1);
    if (e < 0)
        return;
    markSortColumn(m_columns.at(e).field, modifiers & Qt::ControlModifier);
}

int DataGrid::sortPosition(int modelColumn, Qt::SortOrder *order) const
{
    const QList<MultiSortProxyModel::SortKey> keys = m_sort->sortKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).column == modelColumn) {
            if (order)
                *order = keys.at(i).order;
            return int(i) + 1;
        }
    }
    return 0;
}

// ------------------------------------------------------------------- footer

bool DataGrid::hasFooter() const
{
    for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it)
        if (m_columns.at(it.value()).footer != FooterKind::None)
            return true;
    return false;
}

QVariant DataGrid::footerValue(const QString &field) const
{
    const int e = entryOf(field);
    const int c = modelColumn(field);
    if (e < 0 || c < 0)
        return QVariant();
    switch (m_columns.at(e).footer) {
    case FooterKind::None:
        return QVariant();
    case FooterKind::Text:
        return m_columns.at(e).footerText;
    case FooterKind::Sum:
        return m_aggregator->sum(c).toVariant();
    case FooterKind::Count:
        return qlonglong(m_aggregator->count(c));
    case FooterKind::Avg: {
        const auto avg = m_aggregator->average(c);
        return avg ? avg->toVariant() : QVariant();
    }
    }
    return QVariant();
}

QString DataGrid::footerText(const QString &field) const
{
    const int c = modelColumn(field);
    return c < 0 ? QString() : footerDisplayText(c);
}

QString DataGrid::footerDisplayText(int modelColumn) const
{
    const int e = m_map.columnOfModel.value(modelColumn, -1);
    if (e < 0)
        return QString();
    const GridColumn &col = m_columns.at(e);
    if (col.footer == FooterKind::None)
        return QString();
    if (col.footer == FooterKind::Text)
        return col.footerText;
    if (isColumnMasked(col))
        return costMaskText();
    switch (col.footer) {
    case FooterKind::Sum:
        return formatNumber(m_aggregator->sum(modelColumn), col.displayFormat);
    case FooterKind::Count:
        return QString::number(m_aggregator->count(modelColumn));
    case FooterKind::Avg: {
        const auto avg = m_aggregator->average(modelColumn);
        return avg ? formatNumber(*avg, col.displayFormat) : QString();
    }
    default:
        return QString();
    }
}

void DataGrid::refreshFooter()
{
    m_aggregator->refresh();
}

// ---------------------------------------------------------------- cost right

void DataGrid::setCostColumns(const QStringList &fields)
{
    for (const QString &f : fields) {
        const int e = entryOf(f);
        if (e >= 0)
            m_columns[e].costColumn = true;
    }
    applyColumns();
}

void DataGrid::setCostVisible(bool visible)
{
    m_costVisible = visible;
    applyColumns();
}

bool DataGrid::isMasked(const QString &field) const
{
    const int e = entryOf(field);
    return e >= 0 && isColumnMasked(m_columns.at(e));
}

QString DataGrid::costMaskText()
{
    return GridDisplayModel::maskText();
}

// --------------------------------------------------------------------- rows

int DataGrid::rowCount() const
{
    return m_display->rowCount();
}

QModelIndex DataGrid::toSource(const QModelIndex &displayIndex) const
{
    return m_sort->mapToSource(m_display->mapToSource(displayIndex));
}

QModelIndex DataGrid::fromSource(const QModelIndex &sourceIndex) const
{
    return m_display->mapFromSource(m_sort->mapFromSource(sourceIndex));
}

int DataGrid::currentSourceRow() const
{
    const QModelIndex s = toSource(m_view->currentIndex());
    return s.isValid() ? s.row() : -1;
}

void DataGrid::setCurrentSourceRow(int sourceRow)
{
    if (!m_source || sourceRow < 0 || sourceRow >= m_source->rowCount())
        return;
    int column = m_view->currentIndex().column();
    if (column < 0 || m_view->isColumnHidden(column)) {
        const QHeaderView *h = m_view->horizontalHeader();
        column = -1;
        for (int v = 0; v < h->count() && column < 0; ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                column = h->logicalIndex(v);
        if (column < 0)
            return;
    }
    m_view->setCurrentIndex(fromSource(m_source->index(sourceRow, column)));
}

int DataGrid::sourceRow(int viewRow) const
{
    const QModelIndex s = toSource(m_display->index(viewRow, 0));
    return s.isValid() ? s.row() : -1;
}

int DataGrid::viewRow(int sourceRow) const
{
    if (!m_source || sourceRow < 0 || sourceRow >= m_source->rowCount())
        return -1;
    return fromSource(m_source->index(sourceRow, 0)).row();
}

QString DataGrid::displayText(int viewRow, const QString &field) const
{
    const int c = modelColumn(field);
    if (c < 0)
        return QString();
    return m_display->index(viewRow, c).data(Qt::DisplayRole).toString();
}

QString DataGrid::rowNumberText(int viewRow) const
{
    return m_display->headerData(viewRow, Qt::Vertical, Qt::DisplayRole).toString();
}

void DataGrid::setRowNumbersVisible(bool visible)
{
    m_view->verticalHeader()->setVisible(visible);
}

QString DataGrid::rowNumberCaption() const
{
    return tr("序号");
}

void DataGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &)
{
    if (current.isValid()) {
        // Keyboard focus follows the cell between the table and the overlay.
        QWidget *focus = QApplication::focusWidget();
        const bool frozen = m_frozenColumns.contains(current.column());
        if (focus == m_view && frozen)
            m_frozen->setFocus();
        else if (focus == m_frozen && !frozen)
            m_view->setFocus();
    }
    const QModelIndex s = toSource(current);
    const int row = s.isValid() ? s.row() : -1;
    if (row != m_lastCurrentRow) {
        m_lastCurrentRow = row;
        emit currentSourceRowChanged(row);
    }
}

// ------------------------------------------------------- editing, selection

void DataGrid::setReadOnly(bool readOnly)
{
    m_display->setReadOnly(readOnly);
}

bool DataGrid::isReadOnly() const
{
    return m_display->isReadOnly();
}

bool DataGrid::isEditableColumn(int modelColumn) const
{
    const GridDisplayModel::ColumnInfo i = m_display->columnInfo(modelColumn);
    return !m_display->isReadOnly() && !i.readOnly && !i.masked;
}

void DataGrid::setRowSelect(bool rows)
{
    const auto behaviour = rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    m_view->setSelectionBehavior(behaviour);
    m_frozen->setSelectionBehavior(behaviour);
}

void DataGrid::copySelection() const
{
    QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (selected.isEmpty() && m_view->currentIndex().isValid())
        selected << m_view->currentIndex();
    if (selected.isEmpty())
        return;
    const QHeaderView *h = m_view->horizontalHeader();
    std::map<int, std::map<int, QString>> cells; // row -> visual column -> text
    QSet<int> visuals;
    for (const QModelIndex &i : std::as_const(selected)) {
        if (h->isSectionHidden(i.column()))
            continue;
        const int v = h->visualIndex(i.column());
        cells[i.row()][v] = i.data(Qt::DisplayRole).toString();
        visuals.insert(v);
    }
    QList<int> cols(visuals.begin(), visuals.end());
    std::sort(cols.begin(), cols.end());
    QStringList lines;
    for (const auto &[row, byVisual] : cells) {
        QStringList fields;
        for (int v : std::as_const(cols)) {
            const auto it = byVisual.find(v);
            fields << (it == byVisual.end() ? QString() : it->second);
        }
        lines << fields.join(u'\t');
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

// ------------------------------------------------------------ export, print

GridTable DataGrid::exportTable() const
{
    GridTable t;
    QList<int> cols;
    const QHeaderView *h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        const int e = m_map.columnOfModel.value(c, -1);
        if (e < 0 || h->isSectionHidden(c))
            continue;
        const GridColumn &col = m_columns.at(e);
        GridTable::Column tc;
        tc.field = col.field;
        tc.title = m_display->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        tc.displayFormat = col.displayFormat;
        tc.width = col.width;
        tc.masked = isColumnMasked(col);
        t.columns << tc;
        cols << c;
    }
    const int rows = m_display->rowCount();
    t.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        row.reserve(cols.size());
        for (qsizetype i = 0; i < cols.size(); ++i) {
            const QModelIndex idx = m_display->index(r, cols.at(i));
            if (t.columns.at(i).masked) {
                row << costMaskText();
                continue;
            }
            QVariant v = idx.data(Qt::EditRole);
            if (!v.isValid())
                v = toSource(idx).data(Qt::DisplayRole);
            row << v;
        }
        t.rows << row;
    }
    t.hasFooter = hasFooter();
    if (t.hasFooter)
        for (int c : std::as_const(cols))
            t.footer << footerDisplayText(c);
    return t;
}

bool DataGrid::exportToCsv(const QString &file, QString *error) const
{
    return writeGridTableCsv(exportTable(), file, error);
}

bool DataGrid::exportToXlsx(const QString &file, QString *error) const
{
    const GridTableWriter writer = spreadsheetWriter();
    if (!writer) {
        if (error)
            *error = tr("没有可用的表格导出程序");
        return false;
    }
    return writer(exportTable(), file, error);
}

QAbstractItemModel *DataGrid::maskedModel() const
{
    return m_display;
}

QTableView *DataGrid::view() const
{
    return m_view;
}

QTableView *DataGrid::frozenView() const
{
    return m_frozen;
}

} // namespace tolvex
