/*
 * Shows the named-SQL keys as a tree, loads the column rows of the chosen leaf and lets the
 * operator edit them in a ColumnSettingsEditor. Showing the dialog runs init(), which builds the
 * tree and searches for the initial key; a click and a search both end in nodeClicked(), which
 * leads to LoadModuleColumns(). That method sets m_dataNo and m_rows, the key and rows the editor
 * stands for, and writeColumns() merges the edits into those rows before it saves them. m_dataNo
 * and m_rows must therefore change together with the editor's content, and pending edits must be
 * written before another key is loaded.
 */
#include "platform/grid/ui/TfrmSetColumns.h"

#include "platform/db/DbError.h"
#include "platform/grid/ui/ColumnSettingsEditor.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvex {

namespace {

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in a search field emits returnPressed() and would also click an auto-default button of
    // the dialog, such as the save button.
    b->setAutoDefault(false);
    return b;
}

bool ask(QWidget *parent, const QString &text)
{
    MessageRequest r;
    r.icon = MessageIcon::Question;
    r.buttons = MessageButtons::YesNo;
    r.title = TfrmSetColumns::tr("提示");
    r.text = text;
    r.parent = parent;
    // Closing the message in a way that does not return Yes counts as a no.
    return showMessage(r) == MessageResult::Yes;
}

void showFailure(QWidget *parent, const QString &reason)
{
    MessageRequest r;
    r.icon = MessageIcon::Critical;
    r.title = TfrmSetColumns::tr("错误！");
    r.text = TfrmSetColumns::tr("存取数据库错误！") + u'\n' + reason;
    r.parent = parent;
    showMessage(r);
}

} // namespace

TfrmSetColumns::TfrmSetColumns(const QList<SqlDataKey> &keys, ColumnStore store, QWidget *parent)
    : QDialog(parent)
    , m_keys(keys)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("frmSetColumns"));
    setWindowTitle(tr("设置列"));

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("suiTreeModule"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("suiEdtModlueName"));
    m_nameEdit->setPlaceholderText(tr("模块名称"));
    m_dataNoEdit = new QLineEdit(this);
    m_dataNoEdit->setObjectName(QStringLiteral("suiEdtDataNo"));
    m_dataNoEdit->setPlaceholderText(tr("模块编号"));
    m_find = button(tr("查找"), "suiButton1", this);
    m_save = button(tr("保   存"), "spbtSave", this);
    m_cancel = button(tr("取  消"), "spbtCancel", this);
    m_default = button(tr("恢复默认值"), "spbtDefault", this);
    m_editor = new ColumnSettingsEditor(this);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_nameEdit);
    searchRow->addWidget(m_dataNoEdit);
    searchRow->addWidget(m_find);
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(searchRow);
    leftLayout->addWidget(m_tree);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(m_editor);
    splitter->setStretchFactor(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_default);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(900, 520);

    // itemClicked() comes from the mouse; a current item set by code does not emit it, which is
    // why search() calls nodeClicked() itself.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item); });
    // A group expands when it is chosen.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem *item) {
        if (item)
            item->setExpanded(true);
    });
    connect(m_find, &QPushButton::clicked, this, &TfrmSetColumns::search);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, &TfrmSetColumns::search);
    connect(m_dataNoEdit, &QLineEdit::returnPressed, this, &TfrmSetColumns::search);
    connect(m_save, &QPushButton::clicked, this, &TfrmSetColumns::saveColumns);
    connect(m_default, &QPushButton::clicked, this, &TfrmSetColumns::restoreDefaults);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmSetColumns::isChanged() const
{
    return m_editor->isChanged();
}

void TfrmSetColumns::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running init() then would rebuild the tree and drop the changed flag in the middle
    // of an edit.
    if (!event->spontaneous())
        init();
}

void TfrmSetColumns::init()
{
    LoadModuleTree();
    // Cleared before search(), so that opening on the initial key does not ask about saving.
    m_editor->setChanged(false);
    m_saved = false;
    m_dataNoEdit->setText(m_iniDataNo);
    if (!m_iniDataNo.isEmpty())
        search();
}

// Adds the keys whose dataType is parentName and goes down into each by its own name. path holds
// the names from the top to the current node. A key whose group is not reached from "0" does not
// appear in the tree.
void TfrmSetColumns::addChildren(QTreeWidgetItem *parent, const QString &parentName, QSet<QString> &path)
{
    for (const SqlDataKey &k : std::as_const(m_keys)) {
        if (k.dataType != parentName)
            continue;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, k.name);
        item->setData(0, DataNoRole, k.dataNo);
        item->setData(0, DataTypeRole, k.dataType);
        // A group that names itself among its ancestors would never end.
        if (!path.contains(k.name)) {
            // With A under "0", B under A and A under B, the tree shows A, B, A and stops there,
            // because path already holds A.
            path.insert(k.name);
            addChildren(item, k.name, path);
            // Taken out again so that path covers ancestors alone; a group of the same name in
            // another branch still gets its children.
            path.remove(k.name);
        }
    }
}

void TfrmSetColumns::LoadModuleTree()
{
    m_tree->clear();
    QSet<QString> path;
    addChildren(nullptr, QStringLiteral("0"), path);
}

void TfrmSetColumns::LoadModuleColumns(const QString &dataNo)
{
    m_rows = m_store.load ? m_store.load(dataNo) : QList<SqlFieldRow>();
    // Stable, so rows with equal SerialNo stay in the order they were loaded.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const SqlFieldRow &a, const SqlFieldRow &b) { return a.serialNo < b.serialNo; });
    completeClientValues(m_rows);
    m_dataNo = dataNo;
    // The loop below pairs columns and rows by index, so it relies on one column per row in the
    // same order.
    QList<GridColumn> cols = columnsFromSqlFields(m_rows);
    // The editor shows the stored operator width as it stands.
    for (int i = 0; i < cols.size(); ++i)
        cols[i].width = m_rows.at(i).clientWidth;
    m_editor->setColumns(cols);
}

void TfrmSetColumns::nodeClicked(QTreeWidgetItem *item)
{
    // A node with children is a group and has no columns to show; the editor keeps the key it has.
    if (!item || item->childCount() > 0)
        return;
    // Must come before LoadModuleColumns(), because writeColumns() saves under the old m_dataNo
    // and its m_rows.
    if (isChanged() && ask(this, tr("列设置已改变！要保存设置吗？")))
        writeColumns();
    m_editor->setChanged(false);
    LoadModuleColumns(item->data(0, DataNoRole).toString());
}

// A name, when given, decides alone and the key field is ignored. Returns true once a node is
// found, even if it is a group, which is selected and expanded but loads no columns.
bool TfrmSetColumns::search()
{
    const QString name = m_nameEdit->text();
    const QString key = m_dataNoEdit->text();
    if (name.isEmpty() && key.isEmpty())
        return false;
    QList<QTreeWidgetItem *> nodes; // tree order
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        nodes << *it;
    QTreeWidgetItem *found = nullptr;
    if (!name.isEmpty()) {
        for (qsizetype i = 1; i < nodes.size() && !found; ++i)
            if (nodes.at(i)->text(0).contains(name, Qt::CaseInsensitive))
                found = nodes.at(i);
    } else {
        // The exact key first, so that a key opens on itself and not on a
        // longer key that merely contains it.
        for (qsizetype i = 1; i < nodes.size() && !found; ++i)
            if (nodes.at(i)->data(0, DataNoRole).toString().compare(key, Qt::CaseInsensitive) == 0)
                found = nodes.at(i);
        // Reached without a result when no key is equal. With 1012 listed before 101, a search for
        // 101 has already stopped at 101 above; a search for 01 gets its match here.
        for (qsizetype i = 1; i < nodes.size() && !found; ++i)
            if (nodes.at(i)->data(0, DataNoRole).toString().contains(key, Qt::CaseInsensitive))
                found = nodes.at(i);
    }
    if (!found)
        return false;
    m_tree->setCurrentItem(found);
    m_tree->scrollToItem(found);
    nodeClicked(found);
    return true;
}

// Merges the editor's columns into m_rows, renumbers them and saves. Returns false when no key is
// loaded or the save fails; m_rows and the editor are then untouched, so after a failed press of
// the save button the edits are still there.
bool TfrmSetColumns::writeColumns()
{
    if (m_dataNo.isEmpty())
        return false;
    const QList<GridColumn> edited = m_editor->columns();
    // Fixed rows keep their SerialNo; the offered rows take the other
    // numbers in their edited order.
    QList<int> freeSerials;
    for (const SqlFieldRow &r : std::as_const(m_rows))
        if (!r.fixFlag)
            freeSerials << r.serialNo;
    // Example: rows 1, 2 (fixed), 3 and 4 leave the numbers 1, 3, 4. If the last two are swapped
    // in the editor, old row 4 is stored as 3 and old row 3 as 4, while row 2 stays.
    std::sort(freeSerials.begin(), freeSerials.end());
    QList<SqlFieldRow> rows;
    int next = 0;
    for (const GridColumn &c : edited) {
        // The tag carries the SerialNo the row had when it was loaded, so these numbers must be
        // unique within a key.
        const auto it = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                     [&](const SqlFieldRow &r) { return r.serialNo == c.tag; });
        if (it == m_rows.cend())
            continue;
        // Works on a copy: renumbering inside m_rows would make later lookups by the old number
        // hit the wrong row.
        SqlFieldRow r = *it;
        if (!r.fixFlag) {
            r.cClientName = c.caption;
            r.clientWidth = c.width;
            r.clientVisibleFlag = c.visible;
            r.serialNo = freeSerials.value(next++, r.serialNo);
        }
        rows << r;
    }
    try {
        // Without a save function the edits are kept in memory and count as written.
        if (m_store.save)
            m_store.save(m_dataNo, rows);
    } catch (const DbError &e) {
        showFailure(this, e.reason());
        return false;
    } catch (const std::exception &e) {
        showFailure(this, QString::fromUtf8(e.what()));
        return false;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SqlFieldRow &a, const SqlFieldRow &b) { return a.serialNo < b.serialNo; });
    m_rows = rows;
    // The columns are rebuilt so that their tags hold the new numbers. In the example above, a
    // column still tagged 4 would match the other row on the next save.
    QList<GridColumn> cols = columnsFromSqlFields(m_rows);
    for (int i = 0; i < cols.size(); ++i)
        cols[i].width = m_rows.at(i).clientWidth;
    const int current = m_editor->currentRow();
    m_editor->setColumns(cols);
    m_editor->setCurrentRow(current);
    return true;
}

// If the dialog was opened on a key, the first successful save closes it with accept() and
// isSaved() turns true. The initial key is cleared, so a later show starts without a search unless
// the caller sets it again. Opened without a key, the dialog stays open for further keys.
void TfrmSetColumns::saveColumns()
{
    if (!writeColumns())
        return;
    m_editor->setChanged(false);
    if (!m_iniDataNo.isEmpty()) {
        m_iniDataNo.clear();
        m_saved = true;
        accept();
    }
}

void TfrmSetColumns::restoreDefaults()
{
    if (m_dataNo.isEmpty())
        return;
    if (!ask(this, tr("确认要恢复默认值吗？")))
        return;
    // With no store function the defaults are set in the editor alone and count as unsaved changes
    // until the save button is pressed.
    if (!m_store.restoreDefaults) {
        m_editor->restoreDefaults();
        return;
    }
    try {
        m_store.restoreDefaults(m_dataNo);
    } catch (const DbError &e) {
        showFailure(this, e.reason());
        return;
    } catch (const std::exception &e) {
        showFailure(this, QString::fromUtf8(e.what()));
        return;
    }
    // The stored rows have changed, so they are read again. This also discards unsaved edits, a
    // changed order included, and clears the changed flag.
    LoadModuleColumns(m_dataNo);
}

} // namespace tolvex
