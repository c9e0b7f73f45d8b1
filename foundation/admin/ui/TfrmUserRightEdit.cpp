/*
 * Shows and grants one operator's rights by module group. Choosing a group in the tree loads its
 * modules and its list of rights; choosing a module marks in that list what the operator holds.
 * m_state is 1 for viewing and 2 for granting, and ticks can be changed only in the latter. Saving
 * writes the one list of rights to every ticked module, so m_modules and m_rights are the data and
 * the grids merely mirror them. Moving to another group or module first offers to save changed
 * rights. setOperator() must come before a group is chosen.
 */
#include "foundation/admin/ui/TfrmUserRightEdit.h"

#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {
// Tree column 0 keeps the group's code under this role; an item without it, such as the root,
// loads no modules.
constexpr int GroupCodeRole = Qt::UserRole + 1;

QTableWidgetItem *checkItem(bool on)
{
    auto *item = new QTableWidgetItem;
    // ItemIsUserCheckable is left out, so Qt does not flip the box by itself. The cellClicked
    // handlers change the data first and then draw the tick, which keeps viewing mode read-only.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}
} // namespace

TfrmUserRightEdit::TfrmUserRightEdit(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmUserRightEdit"));
    setWindowTitle(tr("权限设置"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("lblUserName"));
    m_status = new QLabel(tr("当前状态为查看状态"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvGroups"));
    m_tree->setHeaderHidden(true);
    m_moduleGrid = new QTableWidget(0, 2, this);
    m_moduleGrid->setObjectName(QStringLiteral("gdModules"));
    m_moduleGrid->setHorizontalHeaderLabels({tr("选择"), tr("模块名")});
    m_rightGrid = new QTableWidget(0, 2, this);
    m_rightGrid->setObjectName(QStringLiteral("gdRights"));
    m_rightGrid->setHorizontalHeaderLabels({tr("选择"), tr("权限")});
    for (QTableWidget *g : {m_moduleGrid, m_rightGrid}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    m_view = dialogs::button(tr("授 权"), "spbtView", this);
    auto *all = dialogs::button(tr("全  选"), "spbtAll", this);
    auto *none = dialogs::button(tr("全 清"), "spbtClear", this);
    auto *save = dialogs::button(tr("保  存"), "spbtSave", this);
    auto *quit = dialogs::button(tr("取  消"), "spbtQuit", this);
    m_grantButtons = {all, none, save};
    for (QPushButton *b : m_grantButtons)
        b->setVisible(false);
    connect(m_view, &QPushButton::clicked, this, &TfrmUserRightEdit::toggleState);
    connect(all, &QPushButton::clicked, this, [this] { tickAllModules(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAllModules(false); });
    connect(save, &QPushButton::clicked, this, [this] { saveRights(); });
    // Answering Yes saves and leaves the dialog open, so an error stays visible and the result can
    // be checked; a second press closes it once the save has cleared m_changed. Answering No
    // closes without saving.
    connect(quit, &QPushButton::clicked, this, [this] {
        if (m_changed && AskYesNo(tr("权限设置已改变！要保存设置吗？"), this)) {
            saveRights();
            return;
        }
        reject();
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { selectGroup(item); });
    // selectGroup() moves the current cell while it fills the grid; the flag keeps those moves
    // from loading rights for a half-built list.
    connect(m_moduleGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_loading)
            selectModule(row);
    });
    connect(m_moduleGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Ticking a module picks a target for the save but does not set m_changed; only a changed
        // right does.
        if (column == 0 && m_state == 2 && row < m_modules.size()) {
            m_modules[row].selected = !m_modules[row].selected;
            m_moduleGrid->item(row, 0)->setCheckState(m_modules[row].selected ? Qt::Checked : Qt::Unchecked);
        }
    });
    connect(m_rightGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            clickRight(row);
    });

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("suiEdtModlueName"));
    auto *find = dialogs::button(tr("查找"), "suiButton1", this);
    connect(find, &QPushButton::clicked, this, [this] { findModule(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findModule(m_search->text()); });
    auto *search = new QHBoxLayout;
    search->addWidget(m_nameLabel);
    search->addStretch();
    search->addWidget(m_search);
    search->addWidget(find);

    auto *grids = new QHBoxLayout;
    grids->addWidget(m_tree, 1);
    grids->addWidget(m_moduleGrid, 2);
    grids->addWidget(m_rightGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status);
    buttons->addStretch();
    buttons->addWidget(m_view);
    for (QPushButton *b : m_grantButtons)
        buttons->addWidget(b);
    buttons->addWidget(quit);
    auto *top = new QVBoxLayout(this);
    top->addLayout(search);
    top->addLayout(grids, 1);
    top->addLayout(buttons);
    resize(900, 560);
}

void TfrmUserRightEdit::setOperator(const QString &userNo, const QString &userCode, const QString &userName)
{
    m_userNo = userNo;
    m_userCode = userCode;
    m_userName = userName;
    m_nameLabel->setText(userName);
}

void TfrmUserRightEdit::findModule(const QString &text)
{
    if (m_modules.isEmpty()) {
        ShowHintMsg(tr("请选择模块组！"), this);
        return;
    }
    // Starts at the last row, which is where a search without a match ends. With five modules, a
    // first match at index 2 selects row 2, and no match selects row 4. An empty text matches the
    // first name and selects row 0.
    int row = m_modules.size() - 1;
    for (int i = 0; i < m_modules.size(); ++i) {
        if (m_modules.at(i).name.contains(text, Qt::CaseInsensitive)) {
            row = i;
            break;
        }
    }
    // Moving the current cell runs selectModule() through the grid's signal, so the rights of the
    // module found are loaded too.
    m_moduleGrid->setCurrentCell(row, 1);
}

int TfrmUserRightEdit::currentModuleRow() const { return m_moduleGrid->currentRow(); }

OperatorAdmin TfrmUserRightEdit::admin() const
{
    return OperatorAdmin(connection(), session().strUserCode, session().strUserName);
}

void TfrmUserRightEdit::IniForm()
{
    // Throws before anything is loaded, so a caller must be ready for an Error from here.
    if (!admin().actingIsAdministrator())
        throw Error(ErrorKind::Refused, tr("对不起，只有系统管理员有该权限！"));
    m_state = 1;
    // Cleared before the tree is emptied, because removing items can change the current item and
    // so reach offerSave() through selectGroup().
    m_changed = false;
    m_tree->clear();
    auto *root = new QTreeWidgetItem(m_tree, {tr("系统模块组")});
    addGroups(root, moduleGroupTree(connection()));
    root->setExpanded(true);
}

// Walks the groups depth first, so the tree items nest just as the nodes do; a node without
// children ends the recursion.
void TfrmUserRightEdit::addGroups(QTreeWidgetItem *parent, const QList<ModuleGroupNode> &nodes)
{
    for (const ModuleGroupNode &n : nodes) {
        auto *item = new QTreeWidgetItem(parent, {n.name});
        item->setData(0, GroupCodeRole, n.autoCode);
        addGroups(item, n.children);
    }
}

// Called before the shown module or group changes. After the answer the change mark and the module
// ticks are cleared, so ticks made for one set of rights do not carry over to the next. Without a
// changed right it returns early and leaves the ticks standing, which lets the user tick several
// modules while moving through them.
void TfrmUserRightEdit::offerSave()
{
    if (!m_changed)
        return;
    if (AskYesNo(tr("权限设置已改变！要保存设置吗？"), this))
        saveRights();
    m_changed = false;
    for (int r = 0; r < m_modules.size(); ++r) {
        m_modules[r].selected = false;
        if (QTableWidgetItem *item = m_moduleGrid->item(r, 0))
            item->setCheckState(Qt::Unchecked);
    }
}

void TfrmUserRightEdit::selectGroup(QTreeWidgetItem *item)
{
    // Must come first: a save reads m_modules and m_rights, which are emptied just below.
    offerSave();
    m_loading = true;
    m_modules.clear();
    m_rights.clear();
    // Both a null item, as when the tree is cleared, and the root give an empty code, and the
    // grids are then emptied.
    const QString code = item ? item->data(0, GroupCodeRole).toString() : QString();
    if (!code.isEmpty()) {
        try {
            m_rights = groupRights(connection(), code);
            m_modules = groupModules(connection(), code, m_userNo);
        } catch (const Error &e) {
            ShowErrorMsg(e.text(), this);
        }
    }
    m_moduleGrid->setRowCount(0);
    for (const GroupModule &m : std::as_const(m_modules)) {
        const int r = m_moduleGrid->rowCount();
        m_moduleGrid->insertRow(r);
        m_moduleGrid->setItem(r, 0, checkItem(false));
        m_moduleGrid->setItem(r, 1, new QTableWidgetItem(m.name));
    }
    if (!m_modules.isEmpty())
        m_moduleGrid->setCurrentCell(0, 1);
    m_loading = false;
    // Called once by hand, since the signal was held back during filling. Row -1 skips the marking
    // but still redraws the rights grid.
    selectModule(m_modules.isEmpty() ? -1 : 0);
}

void TfrmUserRightEdit::selectModule(int row)
{
    offerSave();
    if (row >= 0 && row < m_modules.size()) {
        try {
            // m_rights is one list for the whole group; its granted marks are rewritten for the
            // module in this row, so edits not saved before this point are replaced.
            markGrantedRights(connection(), m_userNo, m_modules[row].moduleId, m_rights);
        } catch (const Error &e) {
            ShowErrorMsg(e.text(), this);
        }
    }
    showRights();
}

void TfrmUserRightEdit::showRights()
{
    m_rightGrid->setRowCount(m_rights.size());
    for (int r = 0; r < m_rights.size(); ++r) {
        // setItem() takes ownership and deletes the item it replaces, so redrawing over the old
        // rows does not leak.
        m_rightGrid->setItem(r, 0, checkItem(m_rights[r].granted));
        m_rightGrid->setItem(r, 1, new QTableWidgetItem(m_rights[r].name));
    }
}

void TfrmUserRightEdit::toggleState()
{
    if (m_state == 1) {
        // Tests the operator being edited, not the one logged in, whom IniForm() has already
        // checked.
        if (IsAdminUser(connection(), m_userCode)) {
            ShowHintMsg(tr("系统管理员拥有全部权限，不需要授权"), this);
            return;
        }
        m_state = 2;
        m_view->setText(tr("查 看"));
        m_status->setText(tr("当前状态为授权状态"));
    } else {
        m_state = 1;
        m_view->setText(tr("授 权"));
        m_status->setText(tr("当前状态为查看状态"));
    }
    // The buttons follow m_state, so all, none and save are offered only while granting.
    for (QPushButton *b : m_grantButtons)
        b->setVisible(m_state == 2);
}

void TfrmUserRightEdit::clickRight(int row)
{
    if (m_state != 2 || row < 0 || row >= m_rights.size())
        return;
    const int module = m_moduleGrid->currentRow();
    // The current module itself must be ticked, even if others are; otherwise the rights on screen
    // would belong to a module the save leaves out.
    if (module < 0 || module >= m_modules.size() || !m_modules[module].selected) {
        ShowWarnMsg(tr("请选择授权模块名"), this);
        return;
    }
    // toggleRight() gets the whole list, so the whole grid is redrawn afterwards and not just the
    // clicked row; the current cell is then put back on it.
    toggleRight(m_rights, row);
    m_changed = true;
    showRights();
    m_rightGrid->setCurrentCell(row, 0);
}

void TfrmUserRightEdit::tickAllModules(bool on)
{
    if (m_state != 2)
        return;
    for (int r = 0; r < m_modules.size(); ++r) {
        m_modules[r].selected = on;
        m_moduleGrid->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

bool TfrmUserRightEdit::saveRights()
{
    if (m_modules.isEmpty())
        return false;
    // Collects the target modules. With modules 11, 12 and 13 and ticks on the first and last, 11
    // and 13 both receive the rights shown and 12 is not passed on.
    QList<int> ticked;
    for (const GroupModule &m : std::as_const(m_modules)) {
        if (m.selected)
            ticked << m.moduleId;
    }
    try {
        admin().saveModuleRights(m_userNo, ticked, m_rights);
    } catch (const Error &e) {
        ShowErrorMsg(e.text(), this);
        return false;
    }
    // Reached only after a successful save. After an error m_changed keeps its value, so
    // cancelling the dialog still asks about unsaved rights.
    m_changed = false;
    return true;
}

} // namespace tolvex
