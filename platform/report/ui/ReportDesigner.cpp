/*
 * Edits one report template in a dialog with a canvas, a band tree, a field list and a property
 * table. The template and the selection (m_band, m_object, -1 for none) are shared by all views.
 * An edit changes the template in place, then pushes a snapshot command holding the states before
 * and after, and refresh() brings the views up to date. Undo and redo go through applySnapshot(),
 * which records nothing. Saving passes XML to the caller's save handler, so the dialog itself
 * knows no file; the undo stack's clean state tells whether there are unsaved changes.
 */
#include "platform/report/ui/ReportDesigner.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportXml.h"
#include "platform/report/ui/ReportDesignCanvas.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Field list whose drags carry the field reference as text.
class FieldTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Only entries with a reference in their user data can be dragged. Headings such as a source's
    // name have none; for them the null result makes the view start no drag. Otherwise the caller
    // takes ownership of the returned object.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty())
            return nullptr;
        const QString ref = items.first()->data(0, Qt::UserRole).toString();
        if (ref.isEmpty())
            return nullptr;
        auto *mime = new QMimeData;
        mime->setText(ref);
        return mime;
    }
};

// New bands are named after their type as the designer shows it ("报表标题1").
QString bandPrefix(BandType type)
{
    return bandTypeCaption(type);
}

// Used both for the names of new objects and for the object names of the toolbar actions
// ("actionAddText"), so a change here also changes what action() finds.
QString objectPrefix(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QStringLiteral("Text");
    case ObjectKind::Line: return QStringLiteral("Line");
    case ObjectKind::Rectangle: return QStringLiteral("Rect");
    case ObjectKind::Picture: return QStringLiteral("Picture");
    case ObjectKind::Barcode: return QStringLiteral("Barcode");
    }
    return QStringLiteral("Object");
}

} // namespace

QString ReportDesigner::kindCaption(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return QCoreApplication::translate("tolvex::ReportDesigner", "文本");
    case ObjectKind::Line: return QCoreApplication::translate("tolvex::ReportDesigner", "线条");
    case ObjectKind::Rectangle: return QCoreApplication::translate("tolvex::ReportDesigner", "矩形");
    case ObjectKind::Picture: return QCoreApplication::translate("tolvex::ReportDesigner", "图片");
    case ObjectKind::Barcode: return QCoreApplication::translate("tolvex::ReportDesigner", "条码");
    }
    return {};
}

// One undo step: the whole template before and after, with the selection.
class ReportDesigner::SnapshotCommand : public QUndoCommand
{
public:
    SnapshotCommand(ReportDesigner *d, ReportTemplate before, int beforeBand, int beforeObject, ReportTemplate after,
                    int afterBand, int afterObject, const QString &text)
        : QUndoCommand(text), m_d(d), m_before(std::move(before)), m_after(std::move(after)), m_beforeBand(beforeBand),
          m_beforeObject(beforeObject), m_afterBand(afterBand), m_afterObject(afterObject)
    {
    }

    void undo() override { m_d->applySnapshot(m_before, m_beforeBand, m_beforeObject); }
    // QUndoStack::push() calls redo() at once, but the edit has been made before the push. The
    // first call is therefore skipped; only a real redo after an undo restores the later state.
    void redo() override
    {
        if (m_first) { // the change is already in place
            m_first = false;
            return;
        }
        m_d->applySnapshot(m_after, m_afterBand, m_afterObject);
    }

private:
    // Not owned. The commands belong to the undo stack, which is itself a child of the designer.
    ReportDesigner *m_d;
    ReportTemplate m_before, m_after;
    int m_beforeBand, m_beforeObject, m_afterBand, m_afterObject;
    bool m_first = true;
};

ReportDesigner::ReportDesigner(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(tr("报表设计器"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Must exist before buildUi(), which creates the undo and redo actions from it and connects to
    // its signal.
    m_undo = new QUndoStack(this);
    buildUi();
    resize(1100, 750);
}

ReportDesigner::~ReportDesigner() = default;

// Finds an action by the object name given in buildUi(), including those in the band menu; null
// when there is none of that name.
QAction *ReportDesigner::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void ReportDesigner::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(this);
    layout->addWidget(toolBar);

    // Adds the action to the toolbar and to the dialog itself, so that its shortcut belongs to the
    // dialog's window. The name is copied at once, so a temporary string may be passed, as the
    // loop over the object kinds does.
    auto add = [this, toolBar](const QString &text, const QKeySequence &key, const char *name, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        toolBar->addAction(a);
        addAction(a);
        return a;
    };
    add(tr("保存"), QKeySequence::Save, "actionSave", [this] { save(); });
    // Actions made by the stack enable and disable themselves and add the text of the step
    // concerned, so nothing else here has to keep them current.
    QAction *undo = m_undo->createUndoAction(this, tr("撤销"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    toolBar->addAction(undo);
    addAction(undo);
    QAction *redo = m_undo->createRedoAction(this, tr("重做"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcut(QKeySequence::Redo);
    toolBar->addAction(redo);
    addAction(redo);
    toolBar->addSeparator();

    m_bandMenu = new QMenu(this);
    for (BandType type : {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader, BandType::GroupHeader,
                          BandType::MasterData, BandType::DetailData, BandType::GroupFooter, BandType::ReportSummary,
                          BandType::PageFooter}) {
        QAction *a = m_bandMenu->addAction(bandTypeCaption(type));
        a->setObjectName(QStringLiteral("actionAddBand_") + bandTypeName(type));
        connect(a, &QAction::triggered, this, [this, type] { addBand(type); });
    }
    auto *bandButton = new QToolButton(this);
    bandButton->setText(tr("添加区域"));
    bandButton->setMenu(m_bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(bandButton);
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Line, ObjectKind::Rectangle, ObjectKind::Picture, ObjectKind::Barcode})
        add(kindCaption(kind), QKeySequence(), qPrintable(QStringLiteral("actionAdd") + objectPrefix(kind)),
            [this, kind] { addObject(kind); });
    toolBar->addSeparator();
    // Has no shortcut: the Delete key is handled by the canvas while it has the focus, and so
    // stays free for editing text in the property table.
    add(tr("删除"), QKeySequence(), "actionDelete", [this] { deleteSelection(); });
    add(tr("预览"), QKeySequence(Qt::CTRL | Qt::Key_P), "actionPreview", [this] { preview(); });
    toolBar->addSeparator();
    add(tr("关闭"), QKeySequence(), "actionClose", [this] { close(); });

    auto *split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split, 1);

    auto *left = new QSplitter(Qt::Vertical, split);
    m_bandTree = new QTreeWidget(left);
    m_bandTree->setHeaderLabel(tr("报表区域"));
    m_fieldTree = new FieldTree(left);
    m_fieldTree->setHeaderLabel(tr("数据字段和变量"));
    m_fieldTree->setDragEnabled(true);
    m_fieldTree->setDragDropMode(QAbstractItemView::DragOnly);
    left->addWidget(m_bandTree);
    left->addWidget(m_fieldTree);

    m_scroll = new QScrollArea(split);
    m_canvas = new ReportDesignCanvas(this);
    // The scroll area takes ownership of the canvas. It is not told to resize its widget, which is
    // why the canvas sets its own size in relayout().
    m_scroll->setWidget(m_canvas);
    m_scroll->setBackgroundRole(QPalette::Mid);

    m_properties = new QTableWidget(0, 2, split);
    m_properties->setHorizontalHeaderLabels({tr("属性"), tr("值")});
    m_properties->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_properties->horizontalHeader()->setStretchLastSection(true);
    m_properties->verticalHeader()->hide();
    m_properties->setSelectionMode(QAbstractItemView::NoSelection);

    split->addWidget(left);
    split->addWidget(m_scroll);
    split->addWidget(m_properties);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 600, 280});

    // Row data is the band index and the object index, with -1 for a band's own row. The flag is
    // set while rebuildTree() clears and refills the tree; without it these changes would come
    // back as selections by the user.
    connect(m_bandTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_updatingTree || !item)
            return;
        const int band = item->data(0, Qt::UserRole).toInt();
        const int object = item->data(0, Qt::UserRole + 1).toInt();
        if (object >= 0)
            selectObject(band, object);
        else
            selectBand(band);
    });
    connect(m_fieldTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString ref = item->data(0, Qt::UserRole).toString();
        if (!ref.isEmpty())
            insertField(ref);
    });
    // Follows the stack rather than single edits, so undoing back to the saved state removes the
    // asterisk again.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        setWindowTitle(clean ? tr("报表设计器") : tr("报表设计器 *"));
    });
    // Last, because it uses the canvas and both trees.
    refresh();
}

// Starts afresh with another template. The history must go, since its snapshots would bring back
// the old template; clearing it also makes the designer count as unmodified.
void ReportDesigner::setReportTemplate(const ReportTemplate &report)
{
    m_template = report;
    m_band = -1;
    m_object = -1;
    m_undo->clear();
    refresh();
}

bool ReportDesigner::loadXml(const QByteArray &xml, QString *error)
{
    // Read into a local template, so that a failure leaves the current one, its selection and its
    // history as they were.
    ReportTemplate t;
    if (!readReportXml(xml, &t, error))
        return false;
    setReportTemplate(t);
    return true;
}

void ReportDesigner::setSaveHandler(SaveHandler handler)
{
    m_saveHandler = std::move(handler);
}

// Keeps only the pointer, so the source must live as long as previews can be opened. With a null
// source the name is listed without fields, and preview() treats it as unbound.
void ReportDesigner::setDataSource(const QString &name, const ReportDataSource *source)
{
    m_sources.emplace_back(name, source);
    setFieldNames(name, source ? source->fieldNames() : QStringList());
}

void ReportDesigner::setFieldNames(const QString &source, const QStringList &fields)
{
    // Names are compared without case, so "Orders" and "ORDERS" share one entry and the later
    // field list replaces the earlier one.
    for (auto &f : m_fieldNames)
        if (f.first.compare(source, Qt::CaseInsensitive) == 0) {
            f.second = fields;
            rebuildFields();
            return;
        }
    m_fieldNames.emplace_back(source, fields);
    rebuildFields();
}

void ReportDesigner::setVariable(const QString &name, const QVariant &value)
{
    for (auto &v : m_variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            // The field list shows names, not values, so a new value needs no rebuild.
            v.second = value;
            return;
        }
    m_variables.emplace_back(name, value);
    rebuildFields();
}

void ReportDesigner::registerFunction(const QString &name, ReportFunction function)
{
    m_functions.emplace_back(name, std::move(function));
}

// Undoing back to the last saved state makes this false again, as it asks the undo stack and not a
// flag set by edits.
bool ReportDesigner::isModified() const
{
    return !m_undo->isClean();
}

void ReportDesigner::showError(const QString &text)
{
    showMessage({MessageIcon::Warning, MessageButtons::Ok, tr("提示"), text, this});
}

// Returns true only when the handler has accepted the data. On failure the stack is not marked
// clean, so the changes still count as unsaved and confirmClose() keeps the dialog open. An empty
// error text from the handler is replaced by a general message.
bool ReportDesigner::save()
{
    if (!m_saveHandler) {
        showError(tr("没有指定保存位置"));
        return false;
    }
    QString error;
    if (!m_saveHandler(writeReportXml(m_template), &error)) {
        showError(error.isEmpty() ? tr("保存失败") : error);
        return false;
    }
    m_undo->setClean();
    emit saved();
    return true;
}

// Runs the template as it is now, unsaved changes included, in an engine made for this one call.
void ReportDesigner::preview()
{
    ReportEngine engine;
    engine.setTemplate(m_template);
    for (const auto &s : m_sources)
        engine.setDataSource(s.first, s.second);
    // Sources known by their field names only preview without rows.
    std::vector<std::unique_ptr<ListReportDataSource>> empty;
    for (const auto &f : m_fieldNames) {
        bool bound = false;
        for (const auto &s : m_sources)
            bound = bound || (s.first.compare(f.first, Qt::CaseInsensitive) == 0 && s.second);
        if (!bound) {
            empty.push_back(std::make_unique<ListReportDataSource>(f.second));
            engine.setDataSource(f.first, empty.back().get());
        }
    }
    for (const auto &v : m_variables)
        engine.setVariable(v.first, v.second);
    for (const auto &f : m_functions)
        engine.registerFunction(f.first, f.second);
    QString error;
    auto prepared = engine.prepare(&error);
    if (!prepared) {
        showError(error);
        return;
    }
    ReportPreviewDialog dialog(prepared, this);
    dialog.exec();
}

// An index past the last band is treated like -1 and clears the selection. When nothing changes it
// returns early, which saves rebuilding the tree.
void ReportDesigner::selectBand(int band)
{
    if (band >= m_template.bands.size())
        band = -1;
    if (m_band == band && m_object < 0)
        return;
    m_band = band;
    m_object = -1;
    m_canvas->update();
    rebuildTree();
    schedulePropertyRefresh();
}

void ReportDesigner::selectObject(int band, int object)
{
    // An object index that does not exist falls back to selecting the band, and selectBand() in
    // turn deals with a band index that is too large.
    if (band < 0 || band >= m_template.bands.size() || object < 0 || object >= m_template.bands[band].objects.size()) {
        selectBand(band);
        return;
    }
    if (m_band == band && m_object == object)
        return;
    m_band = band;
    m_object = object;
    m_canvas->update();
    rebuildTree();
    schedulePropertyRefresh();
}

// Turns an edit already made into an undo step; before must be a copy taken ahead of the edit.
// Equal templates make no step, so dragging an object away and back leaves no trace in the
// history. The current selection is stored for both sides, because the edits that come here are
// not meant to change it.
void ReportDesigner::commitChange(const ReportTemplate &before, const QString &text)
{
    if (before == m_template)
        return;
    m_undo->push(new SnapshotCommand(this, before, m_band, m_object, m_template, m_band, m_object, text));
    refresh();
}

// The short way to make an undoable edit: copy, edit in place, commit. The function runs before
// this returns, so it may capture local variables by reference.
void ReportDesigner::change(const QString &text, const std::function<void(ReportTemplate &)> &edit)
{
    const ReportTemplate before = m_template;
    edit(m_template);
    commitChange(before, text);
}

void ReportDesigner::applySnapshot(const ReportTemplate &report, int band, int object)
{
    m_template = report;
    // The saved indexes are checked against the restored template before use. A value of -1 passes
    // the comparison and stays -1, and the object is looked up only when a band remains selected.
    m_band = band < m_template.bands.size() ? band : -1;
    m_object = m_band >= 0 && object < m_template.bands[m_band].objects.size() ? object : -1;
    refresh();
}

// Called for each step of a drag. Only the property table has to follow: the canvas repaints
// itself, and the tree shows no positions or sizes. The undo step comes later, with
// commitChange().
void ReportDesigner::canvasChanged()
{
    schedulePropertyRefresh();
}

void ReportDesigner::refresh()
{
    m_canvas->relayout();
    rebuildTree();
    rebuildFields();
    schedulePropertyRefresh();
}

void ReportDesigner::schedulePropertyRefresh()
{
    // Rebuilt later: the editor that reported a change may be the one that
    // the rebuild destroys.
    if (m_propertyRefreshPending)
        return;
    // Many requests within one turn of the event loop, as during a drag, lead to a single rebuild.
    // The timer is bound to this object, so it does not fire after the designer is gone.
    m_propertyRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_propertyRefreshPending = false;
        rebuildProperties();
    });
}

// Returns the index of the new band, which is then selected, or -1 when a second master data band
// is refused; the template is unchanged then.
int ReportDesigner::addBand(BandType type)
{
    const ReportTemplate before = m_template;
    if (type == BandType::MasterData)
        for (const ReportBand &b : m_template.bands)
            if (b.type == BandType::MasterData) {
                showError(tr("报表只能有一个主项数据区域"));
                return -1;
            }
    ReportBand band;
    band.type = type;
    band.name = m_template.uniqueBandName(bandPrefix(type));
    // Millimetres: data bands start lower, since they are printed once per row.
    band.heightMm = isDataBand(type) ? 6 : 10;
    if (type == BandType::GroupHeader)
        band.repeatOnEveryPage = false;
    // With the sources Orders and Items and a master band on Orders, a new detail band gets Items.
    // When all sources are taken, the field keeps its default.
    if (isDataBand(type)) {
        // The first source not used by another data band.
        for (const auto &f : m_fieldNames) {
            bool used = false;
            for (const ReportBand &b : m_template.bands)
                used = used || (isDataBand(b.type) && b.dataSource.compare(f.first, Qt::CaseInsensitive) == 0);
            if (!used) {
                band.dataSource = f.first;
                break;
            }
        }
    }
    if (type == BandType::GroupFooter) {
        // Close the innermost group that has no footer yet.
        QStringList open;
        for (const ReportBand &b : m_template.bands)
            if (b.type == BandType::GroupHeader)
                open << b.name;
        // Footers name their header, so each header with a footer drops out. With headers A and B
        // and no footer, the new one closes B, the last in the list; once B has a footer, the next
        // one closes A.
        for (const ReportBand &b : m_template.bands)
            if (b.type == BandType::GroupFooter)
                open.removeAll(b.groupHeader);
        if (!open.isEmpty())
            band.groupHeader = open.last();
    }
    // Keep the layout order: after the last band of the same or an earlier type.
    int at = 0;
    // Relies on the numeric order of the BandType values. The loop does not stop at the first
    // later type: the last band that qualifies decides, and without any the new band goes to the
    // top.
    for (int i = 0; i < m_template.bands.size(); ++i)
        if (int(m_template.bands[i].type) <= int(type))
            at = i + 1;
    if (type == BandType::GroupHeader) {
        // A new group header nests inside the existing ones.
        at = 0;
        for (int i = 0; i < m_template.bands.size(); ++i)
            if (int(m_template.bands[i].type) <= int(BandType::GroupHeader))
                at = i + 1;
    }
    if (type == BandType::GroupFooter) {
        // Inner footers come first.
        at = 0;
        for (int i = 0; i < m_template.bands.size(); ++i)
            if (int(m_template.bands[i].type) < int(BandType::GroupFooter))
                at = i + 1;
    }
    m_template.bands.insert(at, band);
    m_band = at;
    m_object = -1;
    // The state before is stored without a selection, so undo leaves nothing selected.
    m_undo->push(new SnapshotCommand(this, before, -1, -1, m_template, m_band, -1, tr("添加区域")));
    refresh();
    return at;
}

int ReportDesigner::addObject(ObjectKind kind)
{
    return addObjectWithText(kind, nullptr);
}

// A null content keeps the default text of the kind. Returns the object's index within its band,
// or -1 when there is no band to put it in.
int ReportDesigner::addObjectWithText(ObjectKind kind, const QString *content)
{
    if (m_template.bands.isEmpty()) {
        showError(tr("请先添加报表区域"));
        return -1;
    }
    int band = m_band;
    // Without a selected band the object goes into the first data band, or into the very first
    // band when there is none.
    if (band < 0) {
        for (int i = 0; i < m_template.bands.size() && band < 0; ++i)
            if (isDataBand(m_template.bands[i].type))
                band = i;
        if (band < 0)
            band = 0;
    }
    const ReportTemplate before = m_template;
    const int beforeBand = m_band, beforeObject = m_object;
    ReportObject o;
    o.kind = kind;
    o.name = m_template.uniqueObjectName(objectPrefix(kind));
    // Leaves 1 mm of the band free where possible: a 10 mm band gives 6, a 4 mm band 3, and a band
    // of 0.5 mm still gives 1.
    const double h = std::clamp(m_template.bands[band].heightMm - 1, 1.0, 6.0);
    switch (kind) {
    case ObjectKind::Text:
        o.geometry = QRectF(2, 0.5, 30, h);
        o.text = o.name;
        break;
    case ObjectKind::Line:
        o.geometry = QRectF(2, 0.5, 50, 0);
        break;
    case ObjectKind::Rectangle:
    case ObjectKind::Picture:
        // As high as the band but not above 20 mm: a 10 mm band gives 10, a 30 mm band 20. The
        // outer maximum keeps at least 1 mm in a very low band.
        o.geometry = QRectF(2, 0.5, 30, std::max(h, std::min(20.0, m_template.bands[band].heightMm)));
        break;
    case ObjectKind::Barcode:
        o.geometry = QRectF(2, 0.5, 40, std::max(h, std::min(15.0, m_template.bands[band].heightMm)));
        o.text = QStringLiteral("1234567890");
        break;
    }
    // After the switch, since it replaces the default text set there.
    if (content)
        o.text = *content;
    m_template.bands[band].objects.append(o);
    m_band = band;
    m_object = m_template.bands[band].objects.size() - 1;
    m_undo->push(new SnapshotCommand(this, before, beforeBand, beforeObject, m_template, m_band, m_object, tr("添加对象")));
    refresh();
    // Lets the arrow keys and Delete act on the new object right away.
    m_canvas->setFocus();
    return m_object;
}

// Removes the selected object or, when only a band is selected, the band with all its objects. The
// old selection goes into the undo step, so undo selects the restored item again.
void ReportDesigner::deleteSelection()
{
    if (m_band < 0)
        return;
    const ReportTemplate before = m_template;
    const int beforeBand = m_band, beforeObject = m_object;
    if (m_object >= 0) {
        m_template.bands[m_band].objects.removeAt(m_object);
        m_object = -1;
    } else {
        m_template.bands.removeAt(m_band);
        m_band = -1;
    }
    m_undo->push(new SnapshotCommand(this, before, beforeBand, beforeObject, m_template, m_band, m_object, tr("删除")));
    refresh();
}

void ReportDesigner::insertField(const QString &reference)
{
    // Text and barcode objects print their text, so the reference is appended to it: "No. "
    // becomes "No. [Orders.Id]". For the other kinds, or without a selected object, a new text
    // object is made.
    if (m_band >= 0 && m_object >= 0 && m_template.bands[m_band].objects[m_object].kind != ObjectKind::Line
        && m_template.bands[m_band].objects[m_object].kind != ObjectKind::Rectangle
        && m_template.bands[m_band].objects[m_object].kind != ObjectKind::Picture) {
        change(tr("插入字段"), [&](ReportTemplate &t) { t.bands[m_band].objects[m_object].text += reference; });
        return;
    }
    addObjectWithText(ObjectKind::Text, &reference);
}

void ReportDesigner::dropField(int band, const QPointF &mm, const QString &reference)
{
    if (band < 0 || band >= m_template.bands.size())
        return;
    const ReportTemplate before = m_template;
    const int beforeBand = m_band, beforeObject = m_object;
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.name = m_template.uniqueObjectName(QStringLiteral("Text"));
    // Uses the room below the drop point, within 1 to 6 mm: in a 10 mm band a drop at 6 mm gives a
    // height of 4, a drop at 9.5 mm gives 1.
    const double h = std::clamp(m_template.bands[band].heightMm - mm.y(), 1.0, 6.0);
    o.geometry = QRectF(mm.x(), mm.y(), 30, h);
    o.text = reference;
    m_template.bands[band].objects.append(o);
    m_band = band;
    m_object = m_template.bands[band].objects.size() - 1;
    m_undo->push(new SnapshotCommand(this, before, beforeBand, beforeObject, m_template, m_band, m_object, tr("添加字段")));
    refresh();
}

// Each row stores positions in the template, which are wrong as soon as a band or object is added
// or removed; the tree must therefore be rebuilt after every such change. Pointers to its items do
// not survive this.
void ReportDesigner::rebuildTree()
{
    m_updatingTree = true;
    m_bandTree->clear();
    QTreeWidgetItem *current = nullptr;
    for (int b = 0; b < m_template.bands.size(); ++b) {
        const ReportBand &band = m_template.bands[b];
        auto *item = new QTreeWidgetItem(m_bandTree, {bandTypeCaption(band.type) + QStringLiteral("：") + band.name});
        item->setData(0, Qt::UserRole, b);
        item->setData(0, Qt::UserRole + 1, -1);
        if (b == m_band && m_object < 0)
            current = item;
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject &obj = band.objects[o];
            auto *child = new QTreeWidgetItem(item, {kindCaption(obj.kind) + QStringLiteral("：") + obj.name});
            child->setData(0, Qt::UserRole, b);
            child->setData(0, Qt::UserRole + 1, o);
            if (b == m_band && o == m_object)
                current = child;
        }
    }
    m_bandTree->expandAll();
    // The row found for the shared selection becomes current again, so a selection made on the
    // canvas shows up here too.
    if (current)
        m_bandTree->setCurrentItem(current);
    m_updatingTree = false;
}

void ReportDesigner::rebuildFields()
{
    m_fieldTree->clear();
    for (const auto &f : m_fieldNames) {
        // The source's caption for the user, its name as templates use it.
        const QString caption = dataSourceCaption(f.first);
        auto *src = new QTreeWidgetItem(m_fieldTree, {caption.isEmpty() ? f.first
                                                                         : caption + QStringLiteral("（") + f.first + QStringLiteral("）")});
        for (const QString &field : f.second) {
            auto *item = new QTreeWidgetItem(src, {field});
            // This string is what a drag or a double click puts into an object's text, for example
            // "[Orders.Id]". It uses the source's name, not its caption.
            item->setData(0, Qt::UserRole, QStringLiteral("[%1.%2]").arg(f.first, field));
        }
    }
    QStringList vars = m_template.variables;
    // Variables declared in the template come first, then those set by the caller. A name in both
    // lists appears once, compared without case and spelled as in the template.
    for (const auto &v : m_variables)
        if (!vars.contains(v.first, Qt::CaseInsensitive))
            vars << v.first;
    auto *varRoot = new QTreeWidgetItem(m_fieldTree, {tr("变量")});
    for (const QString &v : vars) {
        auto *item = new QTreeWidgetItem(varRoot, {v});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(v));
    }
    auto *sys = new QTreeWidgetItem(m_fieldTree, {tr("系统变量")});
    // The macro only marks the captions for translation; they are translated in the loop below,
    // while the names go into the references unchanged.
    const std::pair<const char *, const char *> builtins[] = {
        {"PAGE#", QT_TRANSLATE_NOOP("tolvex::ReportDesigner", "页码")},
        {"TOTALPAGES", QT_TRANSLATE_NOOP("tolvex::ReportDesigner", "总页数")},
        {"LINE#", QT_TRANSLATE_NOOP("tolvex::ReportDesigner", "行号")},
        {"DATE", QT_TRANSLATE_NOOP("tolvex::ReportDesigner", "日期")},
        {"TIME", QT_TRANSLATE_NOOP("tolvex::ReportDesigner", "时间")},
    };
    for (const auto &b : builtins) {
        auto *item = new QTreeWidgetItem(sys, {QStringLiteral("%1 (%2)").arg(QString::fromLatin1(b.first),
                                                                        QCoreApplication::translate("tolvex::ReportDesigner", b.second))});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(QString::fromLatin1(b.first)));
    }
    m_fieldTree->expandAll();
}

// True when the dialog may close. "Yes" returns the result of save(), so a failed save keeps the
// dialog and its changes; "No" gives them up.
bool ReportDesigner::confirmClose()
{
    if (!isModified())
        return true;
    const MessageResult r = showMessage({MessageIcon::Question, MessageButtons::YesNoCancel, tr("提示"),
                                         tr("报表模板已修改，是否保存？"), this});
    if (r == MessageResult::Cancel)
        return false;
    if (r == MessageResult::Yes)
        return save();
    return true;
}

// Esc, the close button and the window's close all come here (QDialog's
// close event rejects), so the question is asked once.
void ReportDesigner::reject()
{
    if (confirmClose())
        QDialog::reject();
}

} // namespace tolvex
