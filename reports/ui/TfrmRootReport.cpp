/*
 * Runs a report window from a definition: a tool bar, a panel of filter fields, an explanation
 * line and a read-only grid over one dataset. Panel, advanced and period queries each change the
 * condition held in m_query and then call runQuery, which opens the dataset, adjusts its rows and
 * tells reportOpened. The constructor builds the controls, and IniForm then loads the statement;
 * without one the query routines do nothing. Drilling into a detail report or a bill hands its
 * condition or order number to the new window through shared state, so that state is set before
 * the target reads it.
 */
#include "reports/ui/TfrmRootReport.h"

#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shared/Edition.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/TypeTreeRules.h"
#include "masterdata/ui/TfrmTypeBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {

namespace {
// A tool bar shows or hides a button of its own through the button's action.
void showToolButton(QToolButton *button, bool visible)
{
    // QToolBar wraps an added widget in an action, and its layout follows that action's
    // visibility, so hiding the button itself would not last. A button outside a tool bar, or
    // without a matching action, is shown or hidden directly.
    if (auto *bar = qobject_cast<QToolBar *>(button->parentWidget()))
        for (QAction *a : bar->actions())
            if (bar->widgetForAction(a) == button) {
                a->setVisible(visible);
                return;
            }
    button->setVisible(visible);
}
} // namespace


// Builds controls and connections only. The statement, the cost right and the first rows come
// later in IniForm, so m_query has no SQL of its own from here yet.
TfrmRootReport::TfrmRootReport(const ReportDefinition &definition, QWidget *parent)
    : TfrmRootMDI(parent), m_query(definition)
{
    // openReplacing finds an open window by this object name, so it has to equal what
    // formNameOfClass gives for the class.
    setObjectName(definition.formName());
    setWindowTitle(definition.caption);
    setMDataSQL(definition.sqlKey);

    m_data = new DataSet(this);
    m_data->setObjectName(QStringLiteral("dtsReport"));
    m_model = new DataSetModel(m_data, this);
    m_model->setReadOnly(true);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgReport"));
    m_grid->setModel(m_model);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    // A running balance holds only in the statement's row order, so such a report gets no sort
    // marks. runQuery and printDataOpening ask the grid for this same setting.
    m_grid->setSortMarkingEnabled(!definition.balance.isSet() && definition.sortsByColumnTitle);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("suitbHead"));
    // With an action the caption goes on the action, because a default action supplies the
    // button's text. A menu beside an action opens from the arrow and leaves the click to the
    // action; without an action the whole button opens the menu.
    auto addButton = [&](const QString &name, QAction *a, const QString &caption, QMenu *menu = nullptr) {
        auto *tb = new QToolButton(toolbar);
        tb->setObjectName(name);
        if (a) {
            a->setText(caption);
            tb->setDefaultAction(a);
        } else {
            tb->setText(caption);
        }
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        if (menu) {
            tb->setMenu(menu);
            tb->setPopupMode(a ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        }
        toolbar->addWidget(tb);
        return tb;
    };
    auto *modeMenu = new QMenu(this);
    QAction *simple = modeMenu->addAction(tr("简单查询"));
    QAction *advanced = modeMenu->addAction(tr("高级查询"));
    m_modeButton = addButton(QStringLiteral("suitbQuery"), action(QStringLiteral("bQuery")), tr("高级查询"), modeMenu);
    auto *periodMenu = new QMenu(this);
    for (PeriodShortcut p : periodShortcuts())
        connect(periodMenu->addAction(periodMenuText(p)), &QAction::triggered, this,
                [this, p] { applyPeriodShortcut(p); });
    showToolButton(addButton(QStringLiteral("suitbPeriod"), action(QStringLiteral("bOtherC")), tr("时间段"), periodMenu),
                   !definition.hidesPeriodMenu);
    showToolButton(addButton(QStringLiteral("suitbRefresh"), action(QStringLiteral("bOtherB")), tr("刷新")),
                   !definition.hidesRefresh);
    m_explainButton = addButton(QStringLiteral("suitbExplain"), action(QStringLiteral("bOtherA")), tr("隐藏说明框"));
    addButton(QStringLiteral("suitbPrint"), action(QStringLiteral("bPrint")), tr("打   印"), suiPrintMenu());
    addButton(QStringLiteral("suitbExcel"), action(QStringLiteral("bExcel")), tr("导    出"));
    // These two have no action, so their clicks are connected directly below. Both are built for
    // every report, and IniForm shows at most one of them, by viewType.
    m_detailButton = addButton(QStringLiteral("suitbDetail"), nullptr, tr("明  细"));
    m_billButton = addButton(QStringLiteral("suitbBill"), nullptr, tr("单据"));
    addButton(QStringLiteral("suitbQuit"), action(QStringLiteral("bQuit")), tr("退 出"));

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlSimpleQuery"));
    buildPanel();

    m_explainPanel = new QWidget(this);
    auto *explainLayout = new QHBoxLayout(m_explainPanel);
    explainLayout->setContentsMargins(4, 0, 4, 0);
    explainLayout->addWidget(new QLabel(tr("查询条件："), m_explainPanel));
    m_explain = new QLabel(m_explainPanel);
    m_explain->setObjectName(QStringLiteral("lblExplain"));
    explainLayout->addWidget(m_explain, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(m_panel);
    layout->addWidget(m_explainPanel);
    layout->addWidget(m_grid, 1);

    QAction *saveDesk = suiDetailMenu()->addAction(tr("保存列界面"));
    saveDesk->setObjectName(QStringLiteral("btSaveDesk"));
    connect(saveDesk, &QAction::triggered, this, [this] { SaveGridColumns(m_grid, MDataSQL()); });
    QAction *editColumns = suiDetailMenu()->addAction(tr("修改模块列"));
    editColumns->setObjectName(QStringLiteral("NEdtColumn"));
    connect(editColumns, &QAction::triggered, this, [this] {
        if (!MDataSQL().isEmpty())
            EditGridColumns(MDataSQL());
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { suiDetailMenu()->popup(m_grid->mapToGlobal(pos)); });

    // Going back to the simple mode only shows the panel again; the rows and the condition stay
    // until the next query.
    connect(simple, &QAction::triggered, this, [this] {
        action(QStringLiteral("bQuery"))->setText(tr("简单查询"));
        m_panel->setVisible(true);
        showExplain();
    });
    // The panel is emptied before the condition dialog comes up, so old simple values are not left
    // behind in the hidden edits. Cancelling the dialog still leaves the panel hidden and keeps
    // the rows already shown.
    connect(advanced, &QAction::triggered, this, [this] {
        action(QStringLiteral("bQuery"))->setText(tr("高级查询"));
        m_panel->setVisible(false);
        for (auto &e : m_edits)
            e.second->clear();
        for (auto &c : m_checks)
            c.second->setChecked(false);
        ApplyAdvancedQuery();
    });
    // The button's text is the stored mode: a click repeats the mode last chosen in the menu. It
    // starts as 高级查询, so the first click opens the advanced query although the panel is showing.
    connect(action(QStringLiteral("bQuery")), &QAction::triggered, this, [this, simple, advanced] {
        (action(QStringLiteral("bQuery"))->text() == tr("简单查询") ? simple : advanced)->trigger();
    });
    connect(action(QStringLiteral("bOtherB")), &QAction::triggered, this, &TfrmRootReport::refresh);
    // isVisibleTo gives the panel's own state even while the window itself is not shown, which
    // isVisible would report as hidden.
    connect(action(QStringLiteral("bOtherA")), &QAction::triggered, this, [this] {
        const bool hide = m_explainPanel->isVisibleTo(this);
        m_explainPanel->setVisible(!hide);
        action(QStringLiteral("bOtherA"))->setText(hide ? tr("显示说明框") : tr("隐藏说明框"));
    });
    connect(action(QStringLiteral("bExcel")), &QAction::triggered, this, [this] {
        const QString name = QFileDialog::getSaveFileName(this, tr("导出"), QString(), tr("Excel 文件 (*.xlsx)"));
        if (!name.isEmpty())
            exportTo(name);
    });
    connect(action(QStringLiteral("bQuit")), &QAction::triggered, this, &QWidget::close);
    connect(m_detailButton, &QToolButton::clicked, this, [this] { ShowDrillDown(this->definition().viewType); });
    connect(m_billButton, &QToolButton::clicked, this, [this] { ShowDrillDown(this->definition().viewType); });
    // ShowDrillDown reads the dataset's current row, so the dataset has to stand on the clicked
    // row first.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_data->moveToRow(row);
        ShowDrillDown(this->definition().viewType);
    });
    // Keeps the dataset on the grid's row, for the detail and bill buttons. A negative row means
    // no current row, and a row the dataset already has needs no second move.
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_data->row())
            m_data->moveToRow(row);
    });
    connect(m_grid, &DataGrid::sortMarkingChanged, this, &TfrmRootReport::sortMarkingChanged);
}

TfrmRootReport::~TfrmRootReport() = default;

// Lays out four fields to a row, each taking two grid columns. The sixth visible field has col =
// 5, so its label goes to row 1, column 2 and its control to column 3; a check box spans both
// columns. Hidden fields do not advance col and leave no gap.
void TfrmRootReport::buildPanel()
{
    auto *grid = new QGridLayout(m_panel);
    grid->setContentsMargins(4, 2, 4, 2);
    int col = 0;
    for (const PanelField &f : definition().panel) {
        if (f.checkBox) {
            auto *box = new QCheckBox(f.caption, m_panel);
            box->setObjectName(QStringLiteral("chk%1").arg(f.hint));
            grid->addWidget(box, col / 4, (col % 4) * 2, 1, 2);
            m_checks.append({f, box});
            ++col;
            continue;
        }
        auto *label = new QLabel(f.caption, m_panel);
        QLineEdit *edit = nullptr;
        QWidget *control = nullptr;
        if (!f.choices.isEmpty()) {
            // A drop-down list of the offered values; its text is the value.
            auto *combo = new QComboBox(m_panel);
            // Only an editable combo box has a line edit, which is needed below. NoInsert keeps
            // typed text out of the list, and the empty first entry lets the field be left unset.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItem(QString());
            combo->addItems(f.choices);
            // The combo's line edit stands for it in m_edits, so reading, filling and clearing the
            // panel need no separate case for drop-downs.
            edit = combo->lineEdit();
            control = combo;
        } else {
            edit = new QLineEdit(m_panel);
            control = edit;
        }
        // The tag tells fields with the same hint apart, such as the start (31) and end (32) of
        // one period.
        edit->setObjectName(QStringLiteral("edt%1_%2").arg(f.hint, QString::number(f.tag)));
        edit->setToolTip(f.hint);
        if (f.isDate())
            edit->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
        if (f.month)
            edit->setPlaceholderText(QStringLiteral("yyyy-MM"));
        label->setBuddy(control);
        // A type is only picked: typing over the name drops the picked code.
        if (f.picker == 8 || f.picker == 9 || f.picker == 10)
            connect(edit, &QLineEdit::textEdited, this, [this, picker = f.picker] { m_typeCodes.remove(picker); });
        m_edits.append({f, edit});
        // Only fields with a picker are watched, which is why eventFilter can open the picker
        // without looking the field up first.
        if (f.picker != 0)
            edit->installEventFilter(this);
        if (f.hidden) {
            // Kept for the explanation and for values a summary hands over.
            label->hide();
            control->hide();
            continue;
        }
        grid->addWidget(label, col / 4, (col % 4) * 2);
        grid->addWidget(control, col / 4, (col % 4) * 2 + 1);
        ++col;
    }
    m_queryButton = new QPushButton(tr("查 询"), m_panel);
    m_queryButton->setObjectName(QStringLiteral("suiBtQuery"));
    // Column 8 is the first one right of the four label and control pairs, which fill columns 0 to
    // 7.
    grid->addWidget(m_queryButton, 0, 8);
    connect(m_queryButton, &QPushButton::clicked, this, &TfrmRootReport::suiBtQueryClick);
}

// A double click in a watched edit opens its picker. The event is consumed whatever the outcome,
// so the edit does not also select a word.
bool TfrmRootReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            pickPanelValue(edit);
            return true;
        }
    return TfrmRootMDI::eventFilter(watched, event);
}

// Enter in a field with a picker opens the picker, and the break leaves only the loop: the key
// still goes on to the base class, even after a cancelled pick.
bool TfrmRootReport::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            for (const auto &e : std::as_const(m_edits))
                if (e.second == edit && e.first.picker != 0) {
                    pickPanelValue(edit);
                    break;
                }
    return TfrmRootMDI::FormKeyDown(event);
}

// Opens the picker of the edit and puts the choice into the panel. True only when something was
// picked; false for an edit without a picker, a cancelled pick or a database error.
bool TfrmRootReport::pickPanelValue(QLineEdit *edit)
{
    // Stays 0 for an edit that is not one of the panel's, which is then treated like a field
    // without a picker.
    int picker = 0;
    for (const auto &e : std::as_const(m_edits))
        if (e.second == edit)
            picker = e.first.picker;
    if (picker == 0)
        return false;
    // Every edit of the picker shows the choice, and a cancelled pick empties
    // them all (a type picker's code with them).
    const auto fillEdits = [this, picker](const QString &text) {
        for (const auto &e : std::as_const(m_edits))
            if (e.first.picker == picker)
                e.second->setText(text);
    };
    // Type trees: the picked type's name shows, its hierarchical code filters.
    const QHash<int, TypeTreeKind> types{{8, TypeTreeKind::SupplierType}, {9, TypeTreeKind::ClientType},
                                         {10, TypeTreeKind::GoodsType}};
    if (types.contains(picker)) {
        QString name, autoCode;
        // An empty result means nothing was picked. The code has to go together with the name, or
        // a query could still be given a type the panel no longer shows.
        if (PickType(types.value(picker), this, &name, &autoCode).isEmpty()) {
            m_typeCodes.remove(picker);
            fillEdits(QString());
            return false;
        }
        // setText does not emit textEdited, so filling in the name does not trigger the handler in
        // buildPanel that drops the code.
        fillEdits(name);
        m_typeCodes.insert(picker, autoCode);
        return true;
    }
    // Pickers 3, 31 and 32 all list stores but keep separate numbers. fillEdits matches by number,
    // so choosing a store for 31 leaves the edits of 3 and 32 alone.
    const QHash<int, LookupKind> kinds{{1, LookupKind::Supplier}, {2, LookupKind::Client},   {3, LookupKind::Store},
                                       {4, LookupKind::RePay},    {6, LookupKind::Counterman}, {7, LookupKind::Goods},
                                       {11, LookupKind::Expense}, {12, LookupKind::QTShop}, {13, LookupKind::Cashier},
                                       {31, LookupKind::Store},   {32, LookupKind::Store},  {60, LookupKind::Employee}};
    DataSet row;
    QString nameField;
    bool picked = false;
    try {
        // Departments have a select routine of their own and so are not in the table above.
        if (picker == 5) {
            picked = FindOrSelectDepartment(connection(), row);
            nameField = QStringLiteral("DepartmentName");
        } else if (kinds.contains(picker)) {
            // The select dialog always opens on the whole list, whatever the
            // edit holds.
            const LookupSpec &spec = lookupSpec(kinds.value(picker));
            nameField = QString::fromLatin1(spec.nameField);
            picked = FindOrSelect(connection(), spec.kind, nameField, QString(),
                                  picker == 11 ? QStringLiteral("1=1") : QString(), row);
        } else {
            return false;
        }
    } catch (const DbError &e) {
        // Unlike a cancelled pick, a database error leaves the edits with the text they had.
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    // A pick counts only if it really delivered a row; otherwise the edits are emptied as for a
    // cancel.
    picked = picked && row.isActive() && !row.isEmpty();
    fillEdits(picked ? row.value(nameField).toString() : QString());
    return picked;
}

// Finds the first edit whose hint matches, ignoring case. Tag 0 accepts any tag, while 31 or 32
// selects one end of a period. Returns null when the panel has no such field, so callers test the
// result.
QLineEdit *TfrmRootReport::panelEdit(const QString &hint, int tag) const
{
    for (const auto &e : m_edits)
        if (e.first.hint.compare(hint, Qt::CaseInsensitive) == 0 && (tag == 0 || e.first.tag == tag))
            return e.second;
    return nullptr;
}

// The panel's visibility is the mode itself; no separate flag has to be kept in step with it.
bool TfrmRootReport::simpleMode() const { return m_panel->isVisibleTo(this); }

QString TfrmRootReport::explainText() const { return m_explain->text(); }

// A date set in m_today wins over the server's. If the server cannot be asked, the local clock is
// used, so the window can still set its starting dates.
QDate TfrmRootReport::today()
{
    if (m_today.isValid())
        return m_today;
    try {
        return GetServerTime(connection()).date();
    } catch (const DbError &) {
        return QDate::currentDate();
    }
}

// The order matters: the default period and the panel's dates come first, then the statement, then
// the cost right, and only then the opening query that uses them. Without a statement the routine
// stops early and sets up neither the grid's columns nor the print menu.
void TfrmRootReport::IniForm()
{
    TfrmRootMDI::IniForm();
    const ReportDefinition &def = definition();
    // With viewType 0 both buttons are hidden, though a double click may still drill down if the
    // definition has drill keys.
    showToolButton(m_detailButton, def.viewType == 1);
    showToolButton(m_billButton, def.viewType == 2);
    const bool parameterised = !def.params.isEmpty();
    // Windows with named parameters start with empty dates and no advanced filter.
    showToolButton(m_modeButton, !parameterised);
    if (!parameterised)
        m_query.setDefaultPeriod(connection().dialect(), today());
    // Month fields start with the current month in every report, including those with named
    // parameters, whose period edits stay empty.
    for (const auto &e : std::as_const(m_edits))
        if (e.first.month)
            e.second->setText(today().toString(QStringLiteral("yyyy-MM")));
    if (!def.periodField.isEmpty() && !parameterised) {
        // The start edit (tag 31) and the end edit (tag 32) come from one range, so the two always
        // belong together. A definition without one of them is simply passed over.
        const PeriodRange month = periodRange(PeriodShortcut::ThisMonth, today());
        if (QLineEdit *e = panelEdit(def.periodField, 31))
            e->setText(month.first.toString(QStringLiteral("yyyy-MM-dd")));
        if (QLineEdit *e = panelEdit(def.periodField, 32))
            e->setText(month.last.toString(QStringLiteral("yyyy-MM-dd")));
    }
    m_query.setSql(GetModuleSQL(connection(), MDataSQL()));
    if (m_query.sql().isEmpty())
        return;
    setMTableName(GetSQLTableName(m_query.sql()));
    try {
        // Has to be known before runQuery, which withholds the cost columns by it. If the right
        // cannot be read, costs count as not visible.
        m_costVisible = canViewCost(connection());
    } catch (const DbError &) {
        m_costVisible = false;
    }
    // A statement with named parameters waits for its first query.
    if (!parameterised) {
        // The opening condition must be in m_query before runQuery, which takes the statement and
        // its parameters from there.
        m_query.openingCondition();
        runQuery();
    }
    initDbGrid(m_grid, MDataSQL());
    m_grid->setCostColumns(def.costColumns);
    // Costs are held back in two places: runQuery withholds them in the rows, and the grid is told
    // here not to show their columns.
    m_grid->setCostVisible(m_costVisible);
    DrawSerialColumn(m_grid);
    SetGridTitleColor();
    IniPrintMenu();
    SetReportFooter();
}

// Works on m_grid whatever grid is passed. Freezing is switched off while the columns are set up;
// afterwards two columns are frozen only if that leaves at least one to scroll: five columns
// freeze two, two columns freeze none.
void TfrmRootReport::initDbGrid(DataGrid *, const QString &dataNo)
{
    m_grid->setFrozenColumnCount(0);
    TfrmRootMDI::initDbGrid(m_grid, dataNo);
    // A caption "期初|数量" shows as an upper and a lower title.
    for (const GridColumn &c : m_grid->columns())
        if (c.caption.contains(QLatin1Char('|')))
            m_grid->setColumnCaption(c.field, QString(c.caption).replace(QLatin1Char('|'), QLatin1Char('\n')));
    if (m_grid->columns().size() > 2)
        m_grid->setFrozenColumnCount(2);
}

// Opens the rows for the condition now in m_query; callers change m_query first. The explanation
// is updated before the attempt, so it matches the condition even when the query fails.
bool TfrmRootReport::runQuery()
{
    showExplain();
    try {
        m_data->open(connection(), m_query.statement(), m_query.current().params);
    } catch (const DbError &e) {
        // Closing the dataset keeps the rows of an earlier condition from standing under the new
        // explanation. reportOpened is not called in this case.
        m_data->close();
        ShowErrorMsg(tr("查询失败！") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    // Withholding comes before the balance, so the balance is worked out on the rows as this user
    // may see them. Sorting follows both, and the move to the first row comes last because sorting
    // changes which row that is.
    if (!m_costVisible)
        withholdCostColumns(*m_data, definition().costColumns);
    applyRunningBalance(*m_data, definition().balance);
    // Freshly opened rows are in the statement's order, while the grid keeps its marks from
    // before, so the marked order has to be applied again.
    if (m_grid->isSortMarkingEnabled() && !m_grid->sortKeys().isEmpty())
        sortMarkingChanged();
    if (!m_data->isEmpty())
        m_data->first();
    // Called after each successful query, when the rows are final; derived windows that show the
    // rows elsewhere, such as charts, hook in here.
    reportOpened();
    return true;
}

// Takes the object names given in the constructor, such as suitbPrint. An unknown name changes
// nothing.
void TfrmRootReport::setToolButtonVisible(const QString &objectName, bool visible)
{
    if (auto *button = findChild<QToolButton *>(objectName))
        showToolButton(button, visible);
}

// Model and grid have to agree: either one left read-only would block editing. Row selection goes
// off with editing on, so that single cells can be selected.
void TfrmRootReport::setGridEditable(bool editable)
{
    m_model->setReadOnly(!editable);
    m_grid->setReadOnly(!editable);
    m_grid->setRowSelect(!editable);
}

void TfrmRootReport::showExplain() { m_explain->setText(m_query.explain()); }

void TfrmRootReport::SetReportFooter() { m_grid->setFooterSums(definition().sumFields); }

// Gathers the panel and queries by it. Reports with named parameters pass the values as parameters
// of the statement; the others turn them into a filter. A message from either way is shown as a
// hint, and the rows on screen stay.
void TfrmRootReport::suiBtQueryClick()
{
    if (m_query.sql().isEmpty()) {
        // The drill condition left by ShowDrillDown is taken even though it cannot be used, so it
        // does not wait for a later window.
        takePendingDrill();
        return;
    }
    QList<PanelValue> values;
    for (const auto &e : std::as_const(m_edits))
        values.append(PanelValue{e.first, e.second->text()});
    // Check boxes join the same list as text, "1" for checked and "0" for not, so an unchecked box
    // is passed on as well.
    for (const auto &c : std::as_const(m_checks))
        values.append(PanelValue{c.first, c.second->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
    QString error;
    if (!definition().params.isEmpty()) {
        // The summary that drilled here handed its values over in the panel.
        takePendingDrill();
        QVariantMap params;
        error = namedParameters(definition(), values, m_typeCodes, params);
        if (!error.isEmpty()) {
            ShowHintMsg(error, this);
            return;
        }
        // The simple filter is built here only for its explanation; the values themselves reach
        // the statement through params.
        m_query.applyNamedParameters(
            params, GetConditionSQL(BuildSimpleFilter(values, m_typeCodes), connection().dialect()).explain);
        runQuery();
        return;
    }
    if (!m_query.applyPanel(connection().dialect(), BuildSimpleFilter(values, m_typeCodes), &error)) {
        ShowHintMsg(error, this);
        return;
    }
    runQuery();
}

// A cancelled dialog or an empty condition leaves the current condition and rows as they are.
void TfrmRootReport::ApplyAdvancedQuery()
{
    if (m_query.sql().isEmpty())
        return;
    QueryCondition condition;
    if (!GetQueryCondition(condition) || condition.isEmpty())
        return;
    m_query.applyAdvanced(condition);
    runQuery();
}

// In simple mode the range is written into every period edit and the query button's routine runs,
// so the other panel fields still count. Otherwise the range is applied to the date fields listed
// for this module in XTFCondition.
void TfrmRootReport::ApplyQueryPeriod(bool simple, const PeriodRange &range)
{
    if (simple) {
        for (const auto &e : std::as_const(m_edits)) {
            if (e.first.tag == 31)
                e.second->setText(range.first.toString(QStringLiteral("yyyy-MM-dd")));
            else if (e.first.tag == 32)
                e.second->setText(range.last.toString(QStringLiteral("yyyy-MM-dd")));
        }
        suiBtQueryClick();
        return;
    }
    if (m_query.sql().isEmpty())
        return;
    QStringList fields;
    try {
        // Only the table name is put into the text; the module number is bound as a parameter.
        QSqlQuery q = connection().exec(
            QStringLiteral("SELECT FieldsName FROM %1 WHERE ModuleNo = :m AND DataType = 3 AND TypeValue = 2")
                .arg(metadataTable(QStringLiteral("XTFCondition"))),
            {{QStringLiteral("m"), ModuleNo()}});
        while (q.next())
            fields << q.value(0).toString();
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    // A false result means there is nothing new to query, so the rows stay.
    if (m_query.applyPeriod(connection().dialect(), fields, range))
        runQuery();
}

void TfrmRootReport::applyPeriodShortcut(PeriodShortcut shortcut)
{
    ApplyQueryPeriod(simpleMode(), periodRange(shortcut, today()));
}

// Repeats the last query from m_query. Text typed into the panel since then is not read; that
// takes the query button.
void TfrmRootReport::refresh()
{
    if (!m_query.sql().isEmpty())
        runQuery();
}

// Reached when the user changes a mark, from runQuery, and when printing sets its own keys. The
// dataset's rows themselves are sorted, not just their display, so drilling down and printing meet
// the same order.
void TfrmRootReport::sortMarkingChanged()
{
    if (definition().balance.isSet() || !definition().sortsByColumnTitle)
        return;
    sortRowsAsMarked(*m_data, *m_grid);
}

// A failed export is reported only if the grid has rows; with an empty grid it ends without a
// message.
void TfrmRootReport::exportTo(const QString &fileName)
{
    const QString file = xlsxFileName(fileName);
    QString error;
    if (!ExportGridToXls(*m_grid, file, &error) && m_grid->rowCount() > 0)
        ShowErrorMsg(error, this);
}

// The base class fills the map first, so these two entries replace any of the same name.
void TfrmRootReport::SetReportVar(QVariantMap &variables)
{
    TfrmRootMDI::SetReportVar(variables);
    variables.insert(tr("查询条件"), m_query.explain());
    variables.insert(tr("打印员"), session().strUserName);
}

bool TfrmRootReport::CanPrint()
{
    if (m_data->isActive() && !m_data->isEmpty())
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

// The window owns the source and hands out a plain pointer, which holds until the next call or
// until the window is destroyed. It reads the grid's masked model instead of the dataset.
QList<QPair<QString, const ReportDataSource *>> TfrmRootReport::reportSources()
{
    m_printSource = std::make_unique<ModelReportDataSource>(m_grid->maskedModel());
    return {{masterSourceName(), m_printSource.get()}};
}

// Puts the rows into the order the template asks for and remembers the user's marks. Must be
// paired with printDataClosed, which brings them back.
void TfrmRootReport::printDataOpening(const ReportTemplate &report)
{
    // Cleared before the early returns, so printDataClosed never restores marks saved for an
    // earlier print.
    m_sortBeforePrint.reset();
    // Running balances and ledgers keep the statement's order.
    if (!m_grid->isSortMarkingEnabled())
        return;
    const QString order = templatePrintOrder(report, printOrderColumns(*m_grid));
    if (order.isEmpty())
        return;
    QList<DataGrid::SortKey> keys;
    for (const QString &part : order.split(QLatin1Char(','))) {
        // Each part is a field with an optional direction: "A DESC,B" gives A descending and B
        // ascending, since value(1) is an empty string when there is no second word.
        const QStringList words = part.split(QLatin1Char(' '));
        keys << DataGrid::SortKey{words.first(), words.value(1) == QLatin1String("DESC") ? Qt::DescendingOrder
                                                                                        : Qt::AscendingOrder};
    }
    // Has to be read before setSortKeys below replaces the marks.
    m_sortBeforePrint = m_grid->sortKeys();
    // The rows printed are the grid's: its marks sort them and the report's
    // rows with them (sortMarkingChanged).
    m_grid->setSortKeys(keys);
}

void TfrmRootReport::printDataClosed()
{
    if (!m_sortBeforePrint)
        return;
    // Copied out before the reset, which destroys the stored list. A saved empty list still counts
    // as saved, so a grid that had no marks goes back to having none.
    const QList<DataGrid::SortKey> before = *m_sortBeforePrint;
    m_sortBeforePrint.reset();
    m_grid->setSortKeys(before);
}

// A default template needs a module number to be filed under and columns to print; without either,
// none is made.
void TfrmRootReport::ensureDefaultReport()
{
    if (ModuleNo().isEmpty() || m_grid->columns().isEmpty())
        return;
    ensureDefaultTemplate(connection(), ModuleNo(), moduleCaption(), reportColumnsFromGrid(*m_grid));
}

// Closes the other open windows of the class, then creates and shows a new one. Returns null if
// one of them refuses to close or the class cannot be created, so callers have to test the result.
QWidget *TfrmRootReport::openReplacing(const QString &className)
{
    const QString formName = formNameOfClass(className);
    const auto widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (w != this && w->objectName() == formName && qobject_cast<TfrmRoot *>(w)) {
            // A window may keep itself open (a bill being entered or edited
            // asks first); then it stays and nothing new opens.
            if (!w->close())
                return nullptr;
            // Deletion waits for the event loop, since the window may still have events or calls
            // under way.
            w->deleteLater();
        }
    }
    // The main window is looked for among the parents. If found, it becomes the parent and takes
    // the new window in; if not, this window is the parent and the new one is just shown.
    TfrmMain *main = nullptr;
    for (QWidget *p = parentWidget(); p && !main; p = p->parentWidget())
        main = qobject_cast<TfrmMain *>(p);
    QWidget *w = WindowRegistry::instance().create(className, main ? static_cast<QWidget *>(main) : this);
    if (!w)
        return nullptr;
    if (main)
        main->addMdiChild(w);
    else
        w->show();
    return w;
}

// Opens what lies behind the current row: a detail report for viewType 1, or for 0 with drill
// keys; a bill for viewType 2 or when there is a kind column. The first case returns before the
// second is tested, so a report with both drills into the detail report.
void TfrmRootReport::ShowDrillDown(int viewType)
{
    const ReportDefinition &def = definition();
    if (def.drillTarget.isEmpty() && def.kindColumn.isEmpty())
        return;
    // A window without a drill button may still drill from a double click.
    if (viewType == 1 || (viewType == 0 && !def.drillKeys.isEmpty())) {
        QVariantMap row;
        for (const DrillKey &k : def.drillKeys) {
            // A key whose field is missing, or a dataset without a current row, still gets an
            // entry, with an invalid value, so drillCondition finds every key in the map.
            const int f = m_data->isActive() ? m_data->fieldIndex(k.rowField) : -1;
            row.insert(k.rowField, f >= 0 && m_data->row() >= 0 ? m_data->value(f) : QVariant());
        }
        auto *detail = qobject_cast<TfrmRootReport *>(openReplacing(def.drillTarget));
        if (!detail) {
            ShowHintMsg(tr("该窗口尚未提供：") + def.drillTarget, this);
            return;
        }
        // The detail window is initialised before its panel is filled, so that its own starting
        // values do not overwrite the ones copied below. The pending drill is also set only after
        // this, ready for suiBtQueryClick.
        detail->init();
        setPendingDrill(drillCondition(m_query.user(), def.drillKeys, row), m_query.explain());
        for (const auto &e : std::as_const(m_edits)) {
            // Dates are copied all or none, by drillCopiesDates; other fields only if their hint
            // is listed. The target is matched by hint and tag, so a start date lands in the start
            // edit.
            const bool copied = e.first.isDate() ? def.drillCopiesDates
                                                 : def.copiedFields.contains(e.first.hint, Qt::CaseInsensitive);
            if (!copied)
                continue;
            if (QLineEdit *target = detail->panelEdit(e.first.hint, e.first.tag))
                target->setText(e.second->text());
        }
        // These values come from the current row instead of the panel. A missing field or row
        // writes an empty text, which clears whatever the target held.
        for (const auto &[field, hint] : def.copiedRowFields)
            if (QLineEdit *target = detail->panelEdit(hint))
                target->setText(m_data->isActive() && m_data->row() >= 0 && m_data->hasField(field)
                                    ? m_data->value(field).toString()
                                    : QString());
        // Runs last, because it reads the panel just filled and uses the pending drill condition.
        detail->suiBtQueryClick();
        detail->raise();
        return;
    }
    if (viewType == 2 || !def.kindColumn.isEmpty()) {
        if (!m_data->isActive() || m_data->row() < 0 || !m_data->hasField(def.orderNoColumn))
            return;
        const QString orderNo = m_data->value(def.orderNoColumn).toString();
        if (orderNo.isEmpty())
            return;
        // The bill window gets its order number through the session, so it has to be set before
        // the window is created. Each branch that ends up opening no bill clears it again.
        session().strDrillOrderNo = orderNo;
        if (!def.kindColumn.isEmpty() && !def.kindBills.isEmpty()) {
            // The window's own movement kinds; kinds without a bill open nothing.
            const QString billClass = billClassOfRow(def, m_data->value(def.kindColumn).toString());
            if (billClass.isEmpty())
                session().strDrillOrderNo.clear();
            else
                openBillWindow(billClass, orderNo);
        } else if (!def.kindColumn.isEmpty() && m_data->hasField(def.kindColumn))
            OpenBillByKind(m_data->value(def.kindColumn).toString());
        else
            openBillWindow(def.drillTarget, orderNo);
    }
}

// Opens the bill, or clears the session's order number if the class is not registered or
// openReplacing gives no window. A number left there could be picked up by a bill opened later for
// another reason.
void TfrmRootReport::openBillWindow(const QString &billClass, const QString &orderNo)
{
    if (!WindowRegistry::instance().contains(billClass)) {
        session().strDrillOrderNo.clear();
        ShowHintMsg(tr("该单据窗口尚未提供，不能打开单据 %1！").arg(orderNo), this);
        return;
    }
    if (!openReplacing(billClass))
        session().strDrillOrderNo.clear();
}

// Expects the order number in the session already. The result tells whether the kind has a
// registered bill window, not whether one was opened: it is also true when an open bill refused to
// close.
bool TfrmRootReport::OpenBillByKind(const QString &kindName)
{
    const QString billClass = billClassOfKind(kindName);
    if (billClass.isEmpty()) {
        session().strDrillOrderNo.clear();
        return false;
    }
    const QString orderNo = session().strDrillOrderNo;
    openBillWindow(billClass, orderNo);
    return WindowRegistry::instance().contains(billClass);
}

} // namespace tolvex
