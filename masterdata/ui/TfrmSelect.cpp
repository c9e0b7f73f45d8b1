/*
 * Runs a modal pick list over one base table. IniForm reads the named statement, joins the
 * caller's condition to it and opens the first list; after that a search, a click in the type tree
 * and the reload after an add or edit go through openList, which remembers the last condition that
 * worked. The dataset's current row is the shared state: the grid's signals keep it in step, and
 * pickCurrentRow and the editor calls read from it. The type tree waits for the first showing, and
 * the record editor for its first use. The key, code and name columns must be set before IniForm
 * runs.
 */
#include "masterdata/ui/TfrmSelect.h"

#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/TypeTreeItems.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvex {

// Builds the widgets and their connections but loads no data: IniForm fills the grid and showEvent
// the tree.
TfrmSelect::TfrmSelect(QWidget *parent) : TfrmRootDialog(parent)
{
    resize(760, 480);
    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dtsSelect"));
    m_model = new DataSetModel(m_data, this);
    // Cells cannot be changed in the list; a row is changed through the record editor, after which
    // the list is opened again.
    m_model->setReadOnly(true);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->addWidget(new QLabel(tr("关键字"), top));
    m_key = new QLineEdit(top);
    m_key->setObjectName(QStringLiteral("edtKey"));
    topLayout->addWidget(m_key, 1);
    m_mode = new QComboBox(top);
    m_mode->setObjectName(QStringLiteral("cmbMode"));
    m_mode->addItems({tr("按编号查询"), tr("按名称查询")});
    m_mode->setCurrentIndex(0);
    topLayout->addWidget(m_mode);
    m_query = new QPushButton(tr("查询"), top);
    m_query->setObjectName(QStringLiteral("btQuery"));
    // Enter is given its meaning by FormKeyDown, according to where the focus is, so no button
    // here may take it as an automatic default.
    m_query->setAutoDefault(false);
    topLayout->addWidget(m_query);

    m_treePanel = new QWidget(this);
    m_treePanel->setObjectName(QStringLiteral("pnlTree"));
    auto *treeLayout = new QVBoxLayout(m_treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(m_treePanel);
    m_tree->setObjectName(QStringLiteral("tvType"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLayout->addWidget(m_tree);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgSelect"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    // With this policy the grid emits customContextMenuRequested, which the last connection of
    // this constructor answers with the detail menu.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *split = new QSplitter(this);
    split->addWidget(m_treePanel);
    split->addWidget(m_grid);
    // Pane 1, the grid, takes the extra width when the dialog grows; the tree keeps its own.
    split->setStretchFactor(1, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addStretch(1);
    m_select = new QPushButton(tr("选择"), bottom);
    m_select->setObjectName(QStringLiteral("btSelect"));
    m_edit = new QPushButton(tr("修 改"), bottom);
    m_edit->setObjectName(QStringLiteral("btEdit"));
    m_add = new QPushButton(tr("新 增"), bottom);
    m_add->setObjectName(QStringLiteral("btAdd"));
    m_quit = new QPushButton(tr("退出"), bottom);
    m_quit->setObjectName(QStringLiteral("btQuit"));
    for (QPushButton *b : {m_select, m_edit, m_add, m_quit}) {
        b->setAutoDefault(false);
        bottomLayout->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(split, 1);
    layout->addWidget(bottom);

    action(QStringLiteral("bAdd"))->setText(tr("新 增"));
    action(QStringLiteral("bEdit"))->setText(tr("修 改"));
    connect(m_query, &QPushButton::clicked, this, &TfrmSelect::btQueryClick);
    connect(m_select, &QPushButton::clicked, this, &TfrmSelect::btSelectClick);
    // The two buttons trigger their actions instead of calling the handlers, so button and action
    // share one path into bAddExecute or bEditExecute.
    connect(m_add, &QPushButton::clicked, action(QStringLiteral("bAdd")), &QAction::trigger);
    connect(m_edit, &QPushButton::clicked, action(QStringLiteral("bEdit")), &QAction::trigger);
    connect(action(QStringLiteral("bAdd")), &QAction::triggered, this, &TfrmSelect::bAddExecute);
    connect(action(QStringLiteral("bEdit")), &QAction::triggered, this, &TfrmSelect::bEditExecute);
    connect(m_quit, &QPushButton::clicked, this, &TfrmSelect::close);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { treeNodeClicked(item); });
    // The dataset is moved before the pick, because pickCurrentRow reads the dataset's current row
    // and knows nothing of the grid's.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_data->moveToRow(row);
        btSelectClick();
    });
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        // A negative row means the grid has no current row, and an equal one needs no move; in
        // both cases the dataset stays where it is.
        if (row >= 0 && row != m_data->row())
            m_data->moveToRow(row);
    });
    connect(m_grid, &DataGrid::sortMarkingChanged, this, &TfrmSelect::sortMarkingChanged);

    QAction *saveLayout = suiDetailMenu()->addAction(tr("保存界面"));
    saveLayout->setObjectName(QStringLiteral("btSaveDesk"));
    QAction *editColumns = suiDetailMenu()->addAction(tr("修改模块列"));
    editColumns->setObjectName(QStringLiteral("NEdtColumn"));
    connect(saveLayout, &QAction::triggered, this, &TfrmSelect::saveLayoutClick);
    connect(editColumns, &QAction::triggered, this, &TfrmSelect::editColumnsClick);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { suiDetailMenu()->popup(m_grid->mapToGlobal(pos)); });
}

TfrmSelect::~TfrmSelect() = default;

// Creates the editor by class name on the first call and hands out the same one afterwards. The
// result is null when EditorClass is empty or the window created is not a TfrmRootSet; such a
// window is deleted at once, and the next call tries again. m_editor is a QPointer, so an editor
// destroyed elsewhere reads as null and is created anew.
TfrmRootSet *TfrmSelect::RootSetForm()
{
    if (!m_editor && !EditorClass.isEmpty()) {
        QWidget *w = WindowRegistry::instance().create(EditorClass, this);
        m_editor = qobject_cast<TfrmRootSet *>(w);
        if (!m_editor)
            delete w;
        else
            m_editor->setWindowFlags(Qt::Dialog);
    }
    return m_editor;
}

void TfrmSelect::IniOperatorRight()
{
    // A select dialog never closes for want of the view right and keeps its
    // actions; add and edit ask for their rights themselves.
    OpNoViewRight = 0;
    for (const QString &name : {QStringLiteral("bAdd"), QStringLiteral("bEdit")}) {
        action(name)->setEnabled(true);
        setActionTag(action(name), 1);
    }
}

// Order matters here: the statement and key come first, then the condition, then the grid columns,
// and the list is opened last.
void TfrmSelect::IniForm()
{
    TfrmRootDialog::IniForm();
    // The result is wiped first, so a dialog that is initialised again and then cancelled does not
    // report the earlier pick.
    SelectFlag = false;
    RKeyValue.clear();
    CodeValue.clear();
    NameValue.clear();
    m_treePanel->setVisible(!TypeTableName.isEmpty());

    QString sql;
    QList<SqlFieldRow> columns;
    try {
        ReadModuleSqlAndFields(connection(), MDataSQL(), sql, columns);
    } catch (const DbError &) {
        // A database error while reading the statement is treated like a missing statement.
        sql.clear();
    }
    // Without a statement the dialog stays empty.
    if (sql.trimmed().isEmpty())
        return;
    // A key set by the subclass wins; otherwise the first column flagged as key is taken.
    if (TableKey.isEmpty()) {
        for (const SqlFieldRow &r : std::as_const(columns)) {
            if (r.keyFlag) {
                TableKey = r.sqFieldName;
                break;
            }
        }
    }
    QString where = WhereSelect.trimmed().isEmpty() ? QStringLiteral(" 1=1") : WhereSelect;
    const QString extra = extraListCondition();
    // The brackets keep an Or inside one condition from swallowing the other. With WhereSelect "
    // 1=1" and an extra condition "A=2" the result is "( 1=1) And (A=2)".
    if (!extra.trimmed().isEmpty())
        where = QStringLiteral("(") + where + QStringLiteral(") And (") + extra + QStringLiteral(")");
    m_selectSql = BuildSelectSql(sql, where);

    QString shown;
    SelectSearchMode mode = SelectSearchMode::ByCode;
    // The caller's CodeFieldValue and NameFieldValue become the first search; the call also
    // returns the text and mode to show, so that the boxes agree with the list.
    m_condition = InitialSelectSearch(connection().dialect(), CodeFieldName, NameFieldName, CodeFieldValue,
                                      NameFieldValue, &shown, &mode);
    m_key->setText(shown);
    // The mode's number is used as the combo index, so the combo's entries must stand in the order
    // of the enum's values.
    m_mode->setCurrentIndex(int(mode));

    // The columns just read are handed over before initDbGrid and withdrawn after it with an empty
    // key, so they apply to this one set-up.
    primeGridColumns(MDataSQL(), columns);
    initDbGrid(m_grid, MDataSQL());
    primeGridColumns(QString(), {});
    m_grid->setCostColumns({QStringLiteral("CostPrice")});
    bool costRight = false;
    try {
        costRight = HasModuleRight(connection(), QStringLiteral("CostPriceView"));
    } catch (const DbError &) {
        // An error while asking for the right counts as not having it, so cost prices stay hidden.
        costRight = false;
    }
    m_grid->setCostVisible(costRight);
    DrawSerialColumn(m_grid);
    SetGridTitleColor();
    openList(m_condition);
}

// Appends the condition's text directly to the statement, so that text must be able to follow the
// statement's end as it stands; its values travel separately as parameters. Returns false without
// a message when IniForm found no statement.
bool TfrmSelect::openList(const QueryCondition &condition)
{
    if (m_selectSql.isEmpty())
        return false;
    try {
        m_data->open(connection(), m_selectSql + condition.sql, condition.params);
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("打开数据失败！原因：") + e.reason(), this);
        return false;
    }
    // Stored after the open has succeeded: when a search is refused, a later add or edit still
    // reloads with the condition stored before it.
    m_condition = condition;
    if (!m_data->isEmpty()) {
        // Dataset and grid are both set to the first row, so that Enter or the select button works
        // without a click in the list.
        m_data->first();
        m_grid->setCurrentSourceRow(0);
    }
    return true;
}

// Focus goes to the grid at each showing, so Enter picks a row at once. The tree is loaded at the
// first showing only, and without a type table afterTreeLoaded is not called.
void TfrmSelect::showEvent(QShowEvent *event)
{
    TfrmRootDialog::showEvent(event);
    m_grid->view()->setFocus();
    if (!m_treeLoaded && !TypeTableName.isEmpty()) {
        // Set before loading, so a load that fails is not repeated at the next showing.
        m_treeLoaded = true;
        loadTypeTree();
        afterTreeLoaded();
    }
}

// Rebuilds the tree under one root item. When the types cannot be read, the root remains and can
// still be clicked.
void TfrmSelect::loadTypeTree()
{
    m_tree->clear();
    // clear() has deleted the old items, so m_rootItem must be replaced before anything compares
    // against it.
    m_rootItem = new QTreeWidgetItem(m_tree);
    m_rootItem->setText(0, TypeRootText);
    if (TypeTableName.isEmpty())
        return;
    try {
        // "0" is the parent value from which the reading starts, so the top types are those whose
        // parent column holds it.
        addTypeTreeItems(m_rootItem, ReadTypeTree(connection(), TypeTableName, TypeKeyField, TypeNameField, TypeParentField,
                                          QStringLiteral("0")));
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    m_tree->expandAll();
}

void TfrmSelect::treeNodeClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString autoValue = item == m_rootItem ? QString() : item->data(0, AutoValueRole).toString();
    // The tree's condition replaces the search.
    openList(SelectTreeCondition(connection().dialect(), autoValue));
}

// Index 0 searches by code and 1 by name; another index, such as -1 for no choice, falls back to
// Any. The search replaces a condition set by the tree, just as the tree replaces the search.
void TfrmSelect::btQueryClick()
{
    const QString text = m_key->text().trimmed();
    SelectSearchMode mode = SelectSearchMode::Any;
    if (m_mode->currentIndex() == 0)
        mode = SelectSearchMode::ByCode;
    else if (m_mode->currentIndex() == 1)
        mode = SelectSearchMode::ByName;
    openList(SelectSearchCondition(connection().dialect(), mode, CodeFieldName, NameFieldName, text));
}

// Copies key, code and name out of the current row. When there is no row, it returns false and
// leaves the result fields as they were.
bool TfrmSelect::pickCurrentRow()
{
    if (!m_data->isActive() || m_data->isEmpty() || m_data->row() < 0)
        return false;
    auto text = [this](const QString &field) {
        // A column that is not configured, or that the statement does not deliver, gives an empty
        // string instead of a failed read.
        return !field.isEmpty() && m_data->hasField(field) ? m_data->value(field).toString() : QString();
    };
    RKeyValue = text(TableKey);
    CodeValue = text(CodeFieldName);
    NameValue = text(NameFieldName);
    SelectFlag = true;
    return true;
}

// The button, a double click and Enter in the grid meet here, so an override in a subclass covers
// the three. Without a row the dialog stays open.
void TfrmSelect::btSelectClick()
{
    if (pickCurrentRow())
        accept();
}

// Passes the table, key and statement of the list to the editor and runs it modally. For an edit
// the dataset must stand on a row with a key, which bEditExecute checks beforehand.
void TfrmSelect::openEditor(int mode)
{
    TfrmRootSet *e = RootSetForm();
    if (!e)
        return;
    e->setTableName(GetSQLTableName(m_selectSql));
    e->setTableKey(TableKey);
    e->setBaseSQL(m_selectSql);
    e->setEditFlag(mode);
    if (mode == int(RecordMode::New)) {
        // The editor object is reused, so the key and type left from an earlier record are emptied
        // for a new one.
        e->setKeyValue(QString());
        e->setTypeNoValue(QString());
        e->setTypeNameValue(QString());
    } else {
        e->setKeyValue(m_data->value(TableKey).toString());
    }
    execDialog(*e);
}

bool TfrmSelect::mayUse(const QString &right)
{
    bool allowed = false;
    try {
        allowed = HasRight(connection(), session().strUserNo, RightModuleNo, right);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        // The error has been shown, so the message about the missing right is skipped.
        return false;
    }
    if (!allowed)
        ShowHintMsg(tr("对不起，你没有权限使用该功能！"), this);
    return allowed;
}

void TfrmSelect::bAddExecute()
{
    if (!mayUse(QStringLiteral("bAdd")))
        return;
    // Adding needs the organisation mark in the session; editing does not ask for it.
    if (session().strOrgDptNo.isEmpty()) {
        ShowHintMsg(tr("请在本单位信息中设置机构标志号！"), this);
        return;
    }
    if (!RootSetForm())
        return;
    openEditor(int(RecordMode::New));
    // The key is read after the editor has closed; m_editor may have become null by then, which
    // counts as no new row.
    const QString key = m_editor ? m_editor->KeyValue() : QString();
    // Reloading moves to the first row. If the new record does not match the current condition,
    // locate fails and that first row stays current.
    openList(m_condition);
    // The row just added becomes the current one, ready to be picked.
    if (!key.isEmpty() && m_data->locate(TableKey, key))
        m_grid->setCurrentSourceRow(m_data->row());
}

// The steps run from right to row to system flag, and each refusal returns before the editor is
// opened.
void TfrmSelect::bEditExecute()
{
    if (!mayUse(QStringLiteral("bEdit")))
        return;
    if (!RootSetForm() || !m_data->isActive() || m_data->isEmpty() || TableKey.isEmpty()
        || m_data->isNull(TableKey))
        return;
    // SysFlag is checked only where the statement delivers that column; a value of 1 locks the
    // row.
    if (m_data->hasField(QStringLiteral("SysFlag")) && m_data->value(QStringLiteral("SysFlag")).toInt() == 1) {
        ShowErrorMsg(tr("系统默认，不能修改"), this);
        return;
    }
    // Remembered before the reload, because openList puts the dataset back on its first row.
    const QVariant key = m_data->value(TableKey);
    openEditor(int(RecordMode::Edit));
    openList(m_condition);
    if (m_data->locate(TableKey, key))
        m_grid->setCurrentSourceRow(m_data->row());
}

void TfrmSelect::sortMarkingChanged()
{
    sortRowsAsMarked(*m_data, *m_grid);
}

void TfrmSelect::saveLayoutClick() { SaveGridColumns(m_grid, MDataSQL()); }

void TfrmSelect::editColumnsClick()
{
    EditGridColumns(MDataSQL());
}

// Returning true marks the key as handled, so the base class does not act on it too. Enter
// searches from the key box and picks from the grid, including its frozen part; with the focus
// elsewhere it goes to the base class.
bool TfrmSelect::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *f = QApplication::focusWidget();
        if (f == m_key) {
            btQueryClick();
            return true;
        }
        if (f && (f == m_grid->view() || f == m_grid->frozenView() || m_grid->isAncestorOf(f))) {
            btSelectClick();
            return true;
        }
    }
    return TfrmRootDialog::FormKeyDown(event);
}

} // namespace tolvex
