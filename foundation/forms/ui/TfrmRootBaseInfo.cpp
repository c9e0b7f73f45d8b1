/*
 * Runs a master-data list window: it reads a named query and its column metadata, shows the rows
 * in a grid beside a type tree, and hands records to an editor dialog. The constructor only builds
 * and wires the widgets; IniForm later finds the query text and key field, prepares the grid, then
 * opens the rows. Later reloads go through openRows, mostly with the stored m_condition, so a
 * refresh after a save or delete keeps the current query. The data set's current row is what edit,
 * delete and view act on, and grid and data set keep each other in step under the m_syncing flag.
 * Reloads and sorts disturb the row position, so the key is read beforehand and looked up again
 * afterwards.
 */
#include "foundation/forms/ui/TfrmRootBaseInfo.h"

#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"

#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/TfrmRootSet.h"
#include "foundation/forms/ui/TypeTreeItems.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvex {

TfrmRootBaseInfo::TfrmRootBaseInfo(QWidget *parent) : TfrmRootMDI(parent)
{
    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dtsBaseData"));
    m_model = new DataSetModel(m_data, this);
    // The model refuses edits as well as the grid, so changes to a record go through the editor
    // dialog.
    m_model->setReadOnly(true);
    connect(m_model, &DataSetModel::errorOccurred, this, [this](const QString &text) {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.title = tr("错误！");
        r.text = text;
        r.parent = this;
        showMessage(r);
    });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgBaseInfo"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvBaseType"));
    m_tree->setHeaderHidden(true);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("suitbHead"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char *name;
        const char *action;
        const char *caption;
        QKeySequence shortcut;
    };
    // Ties a button to a standard action of the root window. The action name must be one the root
    // created, because the loop below uses the result of action() without a test.
    const Button buttons[] = {
        {"suitbAdd", "bAdd", QT_TR_NOOP("新  增 "), QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"suitbEdit", "bEdit", QT_TR_NOOP("修  改"), QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"suitbDeleteOrder", "bDeleteOrder", QT_TR_NOOP("删  除"), QKeySequence(Qt::Key_Delete)},
        {"suitbExcel", "bExcel", QT_TR_NOOP("导出"), QKeySequence()},
        {"suitbQuery", "bQuery", QT_TR_NOOP("查  询"), QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"suitbPrint", "bPrint", QT_TR_NOOP("打 印"), QKeySequence()},
        {"suitbQuit", "bQuit", QT_TR_NOOP("退  出"), QKeySequence()},
        {"suitbSave", "bSave", QT_TR_NOOP("保  存"), QKeySequence()},
        {"suitbCancel", "bCancel", QT_TR_NOOP("取  消"), QKeySequence()},
    };
    for (const Button &b : buttons) {
        QAction *a = action(QString::fromLatin1(b.action));
        // The table's captions are marked with QT_TR_NOOP, which only registers them for
        // translation; the lookup happens here.
        a->setText(tr(b.caption));
        if (!b.shortcut.isEmpty()) {
            a->setShortcut(b.shortcut);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // With this context Qt answers a shortcut only while the focus is in a widget that
            // holds the action, or in one of its children. The tool button alone would hardly ever
            // qualify, so the window holds the action too.
            addAction(a);
        }
        auto *tb = new QToolButton(m_toolbar);
        tb->setObjectName(QString::fromLatin1(b.name));
        tb->setDefaultAction(a);
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A widget placed in a tool bar is shown and hidden through the action addWidget returns;
        // hiding the button itself would not last.
        QAction *placed = m_toolbar->addWidget(tb);
        // Saving and cancelling are not offered by a list.
        if (qstrcmp(b.action, "bSave") == 0 || qstrcmp(b.action, "bCancel") == 0)
            placed->setVisible(false);
        if (qstrcmp(b.action, "bPrint") == 0) {
            // The arrow beside the button opens the root's print menu, which IniPrintMenu fills
            // once the rows are open.
            tb->setMenu(suiPrintMenu());
            tb->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    m_reportMenu = new QMenu(this);
    m_reportMenu->setObjectName(QStringLiteral("suipopReport"));
    auto *report = new QToolButton(m_toolbar);
    report->setObjectName(QStringLiteral("bbtAA"));
    report->setText(tr("报表"));
    report->setMenu(m_reportMenu);
    report->setPopupMode(QToolButton::InstantPopup);
    m_toolbar->addWidget(report)->setVisible(false);

    QAction *saveDesk = suiDetailMenu()->addAction(tr("保存列界面"));
    saveDesk->setObjectName(QStringLiteral("btSaveDesk"));
    QAction *editColumns = suiDetailMenu()->addAction(tr("修改模块列"));
    editColumns->setObjectName(QStringLiteral("NEdtColumn"));
    connect(saveDesk, &QAction::triggered, this, &TfrmRootBaseInfo::btSaveDeskClick);
    connect(editColumns, &QAction::triggered, this, &TfrmRootBaseInfo::NEdtColumnClick);

    auto *split = new QSplitter(this);
    split->addWidget(m_tree);
    split->addWidget(m_grid);
    // Index 1 is the grid, so extra width goes to the rows and the tree keeps its size.
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolbar);
    layout->addWidget(split, 1);

    connect(action(QStringLiteral("bAdd")), &QAction::triggered, this, &TfrmRootBaseInfo::bAddExecute);
    connect(action(QStringLiteral("bEdit")), &QAction::triggered, this, &TfrmRootBaseInfo::bEditExecute);
    connect(action(QStringLiteral("bDeleteOrder")), &QAction::triggered, this, &TfrmRootBaseInfo::bDeleteOrderExecute);
    connect(action(QStringLiteral("bQuery")), &QAction::triggered, this, &TfrmRootBaseInfo::bQueryExecute);
    connect(action(QStringLiteral("bExcel")), &QAction::triggered, this, &TfrmRootBaseInfo::bExcelExecute);
    connect(action(QStringLiteral("bPrint")), &QAction::triggered, this, &TfrmRootBaseInfo::bPrintExecute);
    connect(action(QStringLiteral("bQuit")), &QAction::triggered, this, &TfrmRootBaseInfo::bQuitExecute);
    connect(m_grid, &DataGrid::sortMarkingChanged, this, &TfrmRootBaseInfo::dbgBaseInfoSortMarkingChanged);
    // dbgBaseInfoDblClick takes its key from the data set, not from the grid, so the data set must
    // be on the clicked row first.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_data->moveToRow(row);
        dbgBaseInfoDblClick();
    });
    // Moving the data set emits currentRowChanged, which would set the grid's row again; the flag
    // breaks that circle. A negative row means the grid has no current row, and the data set then
    // stays where it is.
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        if (m_syncing || row < 0)
            return;
        m_syncing = true;
        m_data->moveToRow(row);
        m_syncing = false;
    });
    connect(m_data, &DataSet::currentRowChanged, this, [this] { syncGridToData(); });
    connect(m_data, &DataSet::dataReset, this, [this] { syncGridToData(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { suiDetailMenu()->popup(m_grid->mapToGlobal(pos)); });
    // Reacts to clicks rather than to changes of the current item, so filling or clearing the tree
    // does not count as choosing a type.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { onTreeItemClicked(item); });
}

TfrmRootBaseInfo::~TfrmRootBaseInfo() = default;

void TfrmRootBaseInfo::setRootSetForm(TfrmRootSet *editor)
{
    // The previous editor is disconnected, not deleted, so its saves no longer reload this list.
    if (frmSRootSet)
        disconnect(frmSRootSet, nullptr, this, nullptr);
    frmSRootSet = editor;
    if (!editor)
        return;
    // The flags are passed along because setParent with a parent alone resets them, and the dialog
    // would turn into a child widget embedded in the list.
    if (editor->parent() != this)
        editor->setParent(this, editor->windowFlags());
    connect(editor, &TfrmRootSet::baseInfoSaved, this, &TfrmRootBaseInfo::WMRefreshData);
}

// The data-to-grid half of the coupling. It does nothing when the grid itself started the move.
void TfrmRootBaseInfo::syncGridToData()
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_grid->setCurrentSourceRow(m_data->row());
    m_syncing = false;
}

// ---------------------------------------------------------------------------
// Opening

QueryCondition TfrmRootBaseInfo::fixedCondition() const
{
    // Built anew on each call, so it picks up what IniForm added to strWhere. Values for named
    // parameters travel apart from the text and are bound when the query opens.
    QueryCondition c;
    c.sql = baseListCondition(ModuleNo(), strWhere, session().strClientRight);
    c.params = m_whereParams;
    return c;
}

// Leaves m_condition alone: the caller decides whether the condition is to be kept. A database
// error ends here as a message box and false, so callers need no handler of their own.
bool TfrmRootBaseInfo::openRows(const QueryCondition &condition)
{
    try {
        m_data->open(connection(), FillModuleSQL(strBSQL, condition.sql), condition.params);
        return true;
    } catch (const DbError &e) {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.text = tr("打开数据失败！原因：") + e.reason();
        r.parent = this;
        showMessage(r);
        return false;
    }
}

bool TfrmRootBaseInfo::showRows(const QueryCondition &condition)
{
    // Without a query text the result is false and no box appears.
    if (strBSQL.isEmpty() || !openRows(condition))
        return false;
    // Stored only after a successful open, so a failing condition does not become the one later
    // refreshes repeat.
    m_condition = condition;
    if (!m_data->isEmpty())
        m_data->first();
    return true;
}

void TfrmRootBaseInfo::IniForm()
{
    // A condition handed over with bound values narrows the list; a window
    // that took the condition's text itself leaves the values to this step.
    if (!session().drillParams.isEmpty()) {
        const QString drill = session().takeDrillQuery();
        // The parentheses keep an Or inside the added text from escaping the fixed part: "1=1" and
        // "a=:x Or b=:x" become "1=1 And (a=:x Or b=:x)".
        if (!drill.trimmed().isEmpty())
            strWhere = strWhere + QStringLiteral(" And (") + drill + QLatin1Char(')');
        // Merged into the values already there; a name present in both takes the new value.
        m_whereParams.insert(session().takeDrillParams());
    }
    TfrmRootMDI::IniForm();
    // The query and its column rows in one read; the named-SQL routines
    // tell of what is missing.
    QList<SqlFieldRow> columns;
    strBSQL.clear();
    try {
        ReadModuleSqlAndFields(connection(), MDataSQL(), strBSQL, columns);
    } catch (const DbError &) {
        // Whatever the failed read left is dropped, so that the single-query fallback below runs.
        strBSQL.clear();
    }
    if (strBSQL.isEmpty())
        strBSQL = GetModuleSQL(connection(), MDataSQL());
    // The window stays open but empty: no columns, rows, print menu or tree. WMRefreshData and
    // showRows test for the same empty text.
    if (strBSQL.isEmpty())
        return;
    // The key is the column row marked as such.
    strBTableKey.clear();
    // The first marked column wins, so with several marked the list works with one key field. A
    // key name set before this step has been cleared.
    for (const SqlFieldRow &r : std::as_const(columns)) {
        if (r.keyFlag) {
            strBTableKey = r.sqFieldName;
            break;
        }
    }
    if (strBTableKey.isEmpty())
        strBTableKey = GetModuleKeyField(connection(), MDataSQL());
    // Editing, deleting and returning to a row all work by the key, so without one no rows are
    // loaded.
    if (strBTableKey.isEmpty())
        return;
    // Columns, row numbers, title colour and the cost right are set before
    // the rows arrive, so that the grid lays the rows out once.
    primeGridColumns(MDataSQL(), columns);
    initDbGrid(m_grid, MDataSQL());
    // Drops the handed-over column rows, so a later initDbGrid reads the metadata afresh and sees
    // columns edited meanwhile.
    primeGridColumns(QString(), {});
    try {
        // Administrators skip the database check. If the check fails, the costs are hidden rather
        // than shown.
        m_grid->setCostVisible(isAdministrator() || HasModuleRight(connection(), QStringLiteral("CostPriceView")));
    } catch (const DbError &) {
        m_grid->setCostVisible(false);
    }
    DrawSerialColumn(m_grid);
    SetGridTitleColor();
    // Set before the open, so even when this first open fails, a later refresh tries again with
    // the fixed condition.
    m_condition = fixedCondition();
    if (!openRows(m_condition))
        return;
    IniPrintMenu();
    LoadBaseTypeTree();
    m_reportMenu->clear();
}

void TfrmRootBaseInfo::initDbGrid(DataGrid *, const QString &dataNo)
{
    // The freeze is lifted while the columns are replaced and set again once the new ones exist.
    m_grid->setFrozenColumnCount(0);
    TfrmRootMDI::initDbGrid(m_grid, dataNo);
    m_grid->setFrozenColumnCount(2);
}

QList<QPair<QString, const ReportDataSource *>> TfrmRootBaseInfo::reportSources()
{
    // The grid's masked model: cost columns stay hidden on paper too.
    m_printSource = std::make_unique<ModelReportDataSource>(m_grid->maskedModel());
    // The caller gets a bare pointer and the window keeps ownership. The next call replaces the
    // source, so a pointer from an earlier call must not be used after that.
    return {{masterSourceName(), m_printSource.get()}};
}

void TfrmRootBaseInfo::ensureDefaultReport()
{
    // The default template takes its columns from the grid, so there is nothing to build it from
    // before initDbGrid has run.
    if (ModuleNo().isEmpty() || m_grid->columns().isEmpty())
        return;
    ensureDefaultTemplate(connection(), ModuleNo(), moduleCaption(),
                          reportColumnsFromGrid(*m_grid));
}

bool TfrmRootBaseInfo::CanPrint()
{
    if (m_data->isActive() && !m_data->isEmpty())
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

void TfrmRootBaseInfo::WMRefreshData()
{
    if (strBSQL.isEmpty())
        return;
    // Key and row number must be read before the reopening, which replaces the rows they refer to.
    const QVariant key = currentKey();
    const int row = m_data->row();
    if (!openRows(m_condition))
        return;
    // When the record is gone or no longer meets the condition, the old position is used, held
    // within the list: row 9 with 7 rows left becomes row 6.
    if (!returnToKey(key) && !m_data->isEmpty())
        m_data->moveToRow(qBound(0, row, m_data->recordCount() - 1));
}

// ---------------------------------------------------------------------------
// Type tree

void TfrmRootBaseInfo::LoadBaseTypeTree()
{
    m_tree->clear();
    m_nodes.clear();
    // A list without a type table keeps an empty tree.
    if (strTypeTableName.isEmpty())
        return;
    try {
        m_nodes = ReadTypeTree(connection(), strTypeTableName, strBTypeNo, strBTypeName, strParentFieldName,
                               QStringLiteral("0"));
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    addTypeTreeItems(m_tree, m_nodes);
    m_tree->expandAll();
}

void TfrmRootBaseInfo::onTreeItemClicked(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const TNodeData n = typeNodeOf(item);
    // Set before the call below so that an override can read them. They stay until the next click,
    // and openEditor gives them to a new record as its type.
    strBTypeNoValue = n.SonID;
    strBTypeNameValue = n.Soncaption;
    TypeTreeClicked(n);
}

void TfrmRootBaseInfo::TypeTreeClicked(const TNodeData &) {}

void TfrmRootBaseInfo::AddPopupItem(QMenu *menu, QAction *item)
{
    if (!menu || !item)
        return;
    // The copy belongs to the menu and passes its trigger on to the original, so the two run the
    // same slots. Caption and name are taken once; later changes to the original do not reach the
    // copy.
    auto *copy = new QAction(item->text(), menu);
    copy->setObjectName(item->objectName());
    connect(copy, &QAction::triggered, item, [item] { item->trigger(); });
    menu->addAction(copy);
}

// ---------------------------------------------------------------------------
// Actions

QVariant TfrmRootBaseInfo::currentKey() const
{
    // A null result stands for "no current record"; the edit and delete actions stop on it.
    if (!m_data->isActive() || m_data->isEmpty() || strBTableKey.isEmpty() || !m_data->hasField(strBTableKey))
        return {};
    return m_data->value(strBTableKey);
}

bool TfrmRootBaseInfo::returnToKey(const QVariant &key)
{
    // False leaves the choice of another row to the caller.
    if (key.isNull() || !m_data->hasField(strBTableKey))
        return false;
    return m_data->locate(strBTableKey, key);
}

void TfrmRootBaseInfo::openEditor(int mode)
{
    TfrmRootSet *e = frmSRootSet;
    if (!e)
        return;
    e->setTableName(MTableName());
    e->setTableKey(strBTableKey);
    // For a new record "1=2" makes the query return its columns without rows. Otherwise "1=1"
    // leaves it unnarrowed, and the key value names the record; the list's own condition is not
    // passed on.
    e->setBaseSQL(FillModuleSQL(strBSQL, mode == int(RecordMode::New) ? QStringLiteral("1=2") : QStringLiteral("1=1")));
    if (mode == int(RecordMode::New)) {
        e->setTypeNoValue(strBTypeNoValue);
        e->setTypeNameValue(strBTypeNameValue);
        e->setKeyValue(QString());
    } else {
        e->setKeyValue(currentKey().toString());
    }
    e->setEditFlag(mode);
    // Modal, so the call returns when the editor closes. Saves made meanwhile arrive through
    // baseInfoSaved and reload the list while the dialog is still open.
    execDialog(*e);
}

void TfrmRootBaseInfo::bAddExecute()
{
    if (session().strOrgDptNo.isEmpty()) {
        ShowHintMsg(tr("请在本单位信息中设置机构标志"), this);
        return;
    }
    openEditor(int(RecordMode::New));
}

void TfrmRootBaseInfo::bEditExecute()
{
    const QVariant key = currentKey();
    if (key.isNull())
        return;
    openEditor(int(RecordMode::Edit));
    // A reload during the dialog may have moved the current row, hence the key taken beforehand.
    returnToKey(key);
}

void TfrmRootBaseInfo::dbgBaseInfoDblClick()
{
    if (!m_data->isActive() || m_data->isEmpty())
        return;
    const QVariant key = currentKey();
    openEditor(int(RecordMode::View));
    returnToKey(key);
}

void TfrmRootBaseInfo::bDeleteOrderExecute()
{
    const QVariant key = currentKey();
    if (key.isNull())
        return;
    // Tested before the question, so the operator is not asked about a row that will be refused
    // anyway.
    if (isSystemRow(*m_data)) {
        ShowErrorMsg(tr("系统默认，不能删除"), this);
        return;
    }
    if (!AskYesNo(tr("确实要删除该资料吗？"), this))
        return;
    bool deleted = false;
    try {
        DeleteRecord(key);
        deleted = true;
    } catch (const DbError &e) {
        ShowHintMsg(tr("该记录可能已经发生业务关系！，不能删除") + QLatin1Char('\n') + e.reason(), this);
    }
    // The log tells of deletes that happened.
    if (deleted)
        WriteUserLog(tr("删除") + ModuleCName() + key.toString());
    // The rows are read again after a refused delete too, so the list shows the present state of
    // the table.
    if (!openRows(m_condition))
        return;
    // After a delete the key is not searched and the last row becomes current. After a refusal the
    // list goes back to the record, or to the last row if it has disappeared.
    if ((deleted || !returnToKey(key)) && !m_data->isEmpty())
        m_data->last();
}

void TfrmRootBaseInfo::DeleteRecord(const QVariant &key)
{
    DeleteBaseRecord(connection(), MTableName(), strBTableKey, key);
}

void TfrmRootBaseInfo::bQueryExecute()
{
    QueryCondition user;
    // Cancel and an empty condition both leave the present rows as they are.
    if (!GetQueryCondition(user) || user.isEmpty())
        return;
    // The user's condition in parentheses after the fixed one; each query
    // starts again from the fixed condition.
    const QueryCondition condition = combineConditions(fixedCondition(), user);
    if (!openRows(condition))
        return;
    // Replaces a condition set by showRows as well, so a type chosen in the tree no longer narrows
    // the list after a query.
    m_condition = condition;
    if (!m_data->isEmpty())
        m_data->first();
}

QString TfrmRootBaseInfo::askExportFileName()
{
    return QFileDialog::getSaveFileName(this, tr("导出"), QString(), tr("Excel 文件 (*.xlsx)"));
}

void TfrmRootBaseInfo::bExcelExecute()
{
    const QString name = askExportFileName();
    if (name.isEmpty())
        return;
    QString error;
    const QString file = xlsxFileName(name);
    // A failed export is reported only when the grid has rows; with an empty grid it passes
    // silently.
    if (!ExportGridToXls(*m_grid, file, &error) && m_grid->rowCount() > 0) {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.title = tr("错误");
        r.text = error;
        r.parent = this;
        showMessage(r);
    }
}

void TfrmRootBaseInfo::bQuitExecute() { close(); }

void TfrmRootBaseInfo::dbgBaseInfoSortMarkingChanged()
{
    // Sorting moves the records under the current position, so the key is taken first and the same
    // record made current again.
    const QVariant key = currentKey();
    sortRowsAsMarked(*m_data, *m_grid);
    returnToKey(key);
}

void TfrmRootBaseInfo::btSaveDeskClick() { SaveGridColumns(m_grid, MDataSQL()); }

void TfrmRootBaseInfo::NEdtColumnClick()
{
    if (MDataSQL().isEmpty())
        return;
    EditGridColumns(MDataSQL());
}

} // namespace tolvex
