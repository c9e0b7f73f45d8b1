/*
 * Shows a table model through a chain of proxies, m_sort and then m_display, in two views: m_view,
 * and m_frozen laid over its left edge for the frozen columns. m_columns holds the wanted layout;
 * applyColumns pushes it into the display model, both headers and the footer, while moves and
 * resizes by hand travel back from the headers into it. m_syncing marks changes the grid makes
 * itself, so that the header signals they raise are not taken for the user's. Columns are
 * reordered only in the headers, so column numbers stay those of the model; row numbers must go
 * through toSource and fromSource.
 */
#include "platform/grid/DataGrid.h"

#include "platform/grid/DataGrid_p.h"
#include "platform/grid/FooterAggregator.h"
#include "platform/grid/GridDisplayModel.h"
#include "platform/grid/GridFormat.h"
#include "platform/grid/MultiSortProxyModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace tolvex {

namespace {

// The width a section needs for its caption (the lower line of a two-line
// caption; the upper one spans several columns).
int gridCaptionWidth(const QHeaderView *h, int section)
{
    if (!h->model())
        return 0;
    QString caption = h->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    // For a caption "Sales\nQty" only "Qty" is measured.
    const qsizetype line = caption.lastIndexOf(QLatin1Char('\n'));
    if (line >= 0)
        caption = caption.mid(line + 1);
    if (caption.isEmpty())
        return 0;
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    return h->fontMetrics().horizontalAdvance(caption) + 2 * margin + 4;
}

} // namespace

// ------------------------------------------------------------------ DataGrid

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
{
    m_sort = new MultiSortProxyModel(this);
    m_display = new GridDisplayModel(this);
    // The views stay on m_display for the grid's whole life; setModel only swaps the source under
    // m_sort. The selection model and the connections made below therefore survive a change of
    // model.
    m_display->setSourceModel(m_sort);
    m_aggregator = new FooterAggregator(this);

    m_view = new GridView(this, false, this);
    m_view->setHorizontalHeader(new GridHeader(this, m_view));
    m_view->setModel(m_display);
    m_frozen = new GridView(this, true, m_view);
    m_frozen->setHorizontalHeader(new GridHeader(this, m_frozen));
    m_frozen->setModel(m_display);
    // Sharing one selection model gives both views the same current cell and selection. It has to
    // follow setModel, which gives a view a selection model of its own.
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
    // Both views need the same row height, or the rows of the overlay would not line up with those
    // beneath it.
    m_frozen->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    m_view->viewport()->stackUnder(m_frozen);
    m_frozen->hide();

    // Keeps the row number column wide enough for its caption even when the numbers themselves are
    // short.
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
    // The two scroll bars drive each other. This does not loop, because setValue emits
    // valueChanged only when the value really changes.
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
    // A new layout can put another source row under the current cell, or none, without
    // currentChanged being emitted. Comparing with m_lastCurrentRow keeps a sort that leaves the
    // same record current from emitting anything.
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
    // m_frozen is cleared first because the overlay goes together with m_view; calls that arrive
    // meanwhile find it null, and updateFrozenGeometry then returns early.
    delete m_view;
    m_view = nullptr;
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    // Set before the proxies change, since a reset that reaches m_display runs applyColumns, which
    // reads m_source.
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

// Name that ties a model column to a GridColumn. A model that gives no FieldNameRole is addressed
// by its column titles instead.
QString DataGrid::fieldName(int modelColumn) const
{
    if (!m_source)
        return QString();
    const QString name = m_source->headerData(modelColumn, Qt::Horizontal, FieldNameRole).toString();
    if (!name.isEmpty())
        return name;
    return m_source->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Gives -1 both for a field with no entry in m_columns and for an entry that no model column
// matches.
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

// An empty list switches to automatic columns: applyColumns then builds the entries from the
// model, and goes on adding and dropping them as the model's columns change.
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

// Brings everything shown into line with m_columns, and can be called again at any time. The order
// matters: entries are first matched to model columns, then the display model gets its captions,
// then the headers are moved, hidden and sized, since the widths depend on the captions. Freezing
// comes after that because it counts visible columns in header order.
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
        // Entries that still have a model column keep their order and settings, and new columns go
        // to the end: entries a, b, c with a model of b, c, d become b, c, d.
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

    // m_map holds the match both ways: modelOfColumn by entry, with -1 for no match, and
    // columnOfModel by model column, matched ones only. A model column is claimed once, so entries
    // x, y, x over a model of x, x give modelOfColumn 0, -1, 1 and columnOfModel 0 to 0, 1 to 2.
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
        i.labelOf = m_labels.value(col.field.toLower());
        info.insert(c, i);
        order << c;
    }
    // Model columns without an entry go last, so that order names each model column exactly once.
    // With four model columns and modelOfColumn 2, -1, 0 it becomes 2, 0, 1, 3.
    for (int c = 0; c < modelColumns; ++c)
        if (!used.contains(c))
            order << c;
    m_display->setColumnInfo(info);

    for (GridView *v : {m_view, m_frozen}) {
        QHeaderView *h = v->horizontalHeader();
        // A header that does not have the model's column count yet is left alone, as the section
        // numbers in order might not exist in it.
        if (h->count() != modelColumns)
            continue;
        // Fills the positions from the left. Those before i are already right, so the wanted
        // section is found at i or further right and moving it disturbs nothing placed earlier.
        for (int i = 0; i < order.size(); ++i) {
            const int from = h->visualIndex(order.at(i));
            if (from != i)
                h->moveSection(from, i);
        }
        // Only the main view hides columns here; applyFrozen decides what the overlay shows.
        if (v == m_view)
            for (int c = 0; c < modelColumns; ++c) {
                const int e = m_map.columnOfModel.value(c, -1);
                h->setSectionHidden(c, e < 0 || !m_columns.at(e).visible);
            }
        // A column is never narrower than its caption.
        for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it)
            h->resizeSection(it.key(), std::max({1, m_columns.at(it.value()).width, gridCaptionWidth(h, it.key())}));
    }

    QList<int> footerColumns;
    for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend(); ++it) {
        const FooterKind k = m_columns.at(it.value()).footer;
        if (k == FooterKind::Sum || k == FooterKind::Count || k == FooterKind::Avg)
            footerColumns << it.key();
    }
    std::sort(footerColumns.begin(), footerColumns.end());
    // The aggregator is given its columns only when the set has changed, so a new width or caption
    // does not hand it the same list again. Text footers are not computed and never get here.
    if (footerColumns != m_aggregator->columns())
        m_aggregator->setColumns(footerColumns);
    // Released before applyFrozen, which sets and clears the flag itself.
    m_syncing = false;

    applyFrozen();
    applySort();
    m_footer->setVisible(hasFooter());
    m_footer->update();
}

// Picks the first m_frozenCount visible columns from the left and shows just those in the overlay.
// With visual order 2, 0, 1, column 0 hidden and a count of 2, columns 2 and 1 are frozen. A count
// above the number of visible columns freezes them all. On return m_syncing is false, so a caller
// cannot hold the flag across this call.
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
    // The overlay covers the header as well as the rows, so it starts one header height above the
    // viewport. A viewport at (40, 25) of 300 by 200 under a header of 25 gives an overlay at (40,
    // 0), 225 high and at most 300 wide.
    m_frozen->setGeometry(vp.left(), vp.top() - headerHeight, std::min(frozenWidth(), vp.width()),
                          vp.height() + headerHeight);
}

// Sums the widths in the main header, where the frozen columns still exist underneath the overlay.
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

// Carries a resize from one header to the other and records it in m_columns. Hiding a section
// reports size 0, which is ignored so that the column gets its old width back when shown again.
// Widths set by applyColumns arrive with m_syncing on and are not recorded: a width of 50 under a
// caption that needs 80 shows as 80 but stays 50 in m_columns.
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

// Repeats a move made in one header in the other. The visual positions can be passed on as they
// are because applyColumns gives both headers the same order.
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
    // The move may have brought another column among the first visible ones, so the frozen set is
    // worked out again.
    applyFrozen();
    emit columnsChanged();
}

// Rebuilds m_columns in the order of the main header. Entries without a model column have no
// position there and go to the end: with x unmatched, entries a, b, x, c become c, a, b, x after c
// is dragged to the front.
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
        // Only model columns that an entry had claimed before are handed out again, each of them
        // once.
        for (auto it = m_map.columnOfModel.cbegin(); it != m_map.columnOfModel.cend() && found < 0; ++it)
            if (fieldName(it.key()).compare(col.field, Qt::CaseInsensitive) == 0 && !map.columnOfModel.contains(it.key()))
                found = it.key();
        map.modelOfColumn << found;
        if (found >= 0)
            map.columnOfModel.insert(found, int(map.modelOfColumn.size()) - 1);
    }
    m_map = map;
}

// An unknown field is ignored, as in the other column setters. Visibility, width and order are
// what saveLayout stores, and changing them here emits columnsChanged; the setters for caption,
// format, labels, read-only and footer do not emit it.
void DataGrid::setColumnVisible(const QString &field, bool visible)
{
    const int e = entryOf(field);
    if (e < 0)
        return;
    m_columns[e].visible = visible;
    applyColumns();
    emit columnsChanged();
}

// A width below what the caption needs is stored as given, but applyColumns shows the column at
// the caption's width.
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
    // A frozen column is visible in the overlay, so the overlay's header has to answer for it.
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

// Labels are kept by lower-case field name, apart from m_columns. They can be set before the
// column exists and they survive setColumns; an empty function removes them.
void DataGrid::setColumnLabels(const QString &field, const std::function<QString(const QString &)> &labelOf)
{
    if (labelOf)
        m_labels.insert(field.toLower(), labelOf);
    else
        m_labels.remove(field.toLower());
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

// Replaces all footers. The first field carries the total's caption and the rest are summed: name,
// qty, amount puts the caption under name and sums under the other two. If the first field is
// unknown no column gets the caption, but the sums still appear.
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

// Applies a saved layout to the columns that exist now. Fields that are unknown or repeated are
// skipped, and columns the layout does not mention follow at the end with their present settings:
// columns a, b, c with a layout of c, z, a become c, a, b. False means the text was not a layout
// and nothing changed; true does not promise that a field matched.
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
        // A missing, non-numeric or non-positive width reads as 0 or less and leaves the current
        // width in place.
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

// --------------------------------------------------------------------- rows

int DataGrid::rowCount() const
{
    return m_display->rowCount();
}

// Index in the view's order to index in the source model, undoing the outer proxy first.
// fromSource goes the other way round.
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

// Keeps the current column, so only the row changes. If there is none or it is hidden, the
// leftmost visible column is used; with no visible column nothing happens. A row out of range is
// ignored.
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

// Gives -1 for a row out of range and also for one the proxies do not show, as the mapped index is
// then invalid.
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

void DataGrid::onCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The look-up buttons follow the current row.
    if (!m_buttonFields.isEmpty() && current.row() != previous.row()) {
        // The button leaves the old row and appears in the new one, and the row may have cells in
        // both views.
        m_view->viewport()->update();
        m_frozen->viewport()->update();
    }
    if (current.isValid()) {
        // Keyboard focus follows the cell between the table and the overlay.
        QWidget *focus = QApplication::focusWidget();
        const bool frozen = m_frozenColumns.contains(current.column());
        // Focus moves only when one of the two views already has it, so setting the current row
        // from elsewhere does not take the focus from another widget.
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

void DataGrid::setCellButtons(const QStringList &fields)
{
    m_buttonFields.clear();
    for (const QString &f : fields)
        m_buttonFields.insert(f.toLower());
    m_view->viewport()->update();
    m_frozen->viewport()->update();
}

// The names come back in lower case and in no particular order, as they are held in a set.
QStringList DataGrid::cellButtons() const
{
    return QStringList(m_buttonFields.cbegin(), m_buttonFields.cend());
}

// A button needs a field named in setCellButtons, an editable cell and a grid that is not
// read-only, and it shows only in the current row.
bool DataGrid::showsCellButton(const QModelIndex &index) const
{
    if (m_buttonFields.isEmpty() || !index.isValid() || m_display->isReadOnly())
        return false;
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid() || current.row() != index.row())
        return false;
    return m_buttonFields.contains(fieldName(index.column()).toLower());
}

// Takes a source row and gives the button's rectangle in the coordinates of the viewport it is
// drawn in, the overlay's for a frozen column. When no button shows there the result is empty and
// *viewport is left untouched.
QRect DataGrid::cellButtonRect(int sourceRow, const QString &field, QWidget **viewport) const
{
    const int column = modelColumn(field);
    const int row = viewRow(sourceRow);
    if (column < 0 || row < 0)
        return {};
    const QModelIndex index = m_display->index(row, column);
    if (!showsCellButton(index))
        return {};
    QTableView *v = m_frozenColumns.contains(column) ? static_cast<QTableView *>(m_frozen) : m_view;
    const QRect cell = v->visualRect(index);
    if (!cell.isValid())
        return {};
    if (viewport)
        *viewport = v->viewport();
    return GridDelegate::buttonRect(cell);
}

// Takes a display index, but the signal reports the source row, so a receiver can use it on its
// model whatever the sorting.
void DataGrid::clickCellButton(const QModelIndex &index)
{
    const QModelIndex s = toSource(index);
    if (s.isValid())
        emit cellButtonClicked(s.row(), fieldName(s.column()));
}

// A read-only grid overrides the columns; masked columns cannot be edited in any case.
bool DataGrid::isEditableColumn(int modelColumn) const
{
    const GridDisplayModel::ColumnInfo i = m_display->columnInfo(modelColumn);
    return !m_display->isReadOnly() && !i.readOnly && !i.masked;
}

void DataGrid::setRowSelect(bool rows)
{
    const auto behaviour = rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    // The selection is shared but the behaviour belongs to each view, so both must be set or a
    // click would select differently in the overlay.
    m_view->setSelectionBehavior(behaviour);
    m_frozen->setSelectionBehavior(behaviour);
}

// Copies the selected cells, or the current one if none is selected, as lines of tab-separated
// display text in the order seen on screen.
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
        // Selecting whole rows also selects their hidden columns, which must not reach the
        // clipboard.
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
        // Each line has a field for every column used in any row, so the columns stay aligned when
        // pasted: a selected in the first column of one row and b in the second column of another
        // give "a\t" and "\tb".
        for (int v : std::as_const(cols)) {
            const auto it = byVisual.find(v);
            fields << (it == byVisual.end() ? QString() : it->second);
        }
        lines << fields.join(u'\t');
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
}

} // namespace tolvex
