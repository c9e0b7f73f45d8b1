/*
 * Provides the common list window for master data and the concrete lists built on it. Each
 * concrete constructor only hands over settings: statement name, table, key, editor and, where
 * used, type tree, quick query and reports. IniForm later turns the tree and report settings into
 * the visible tree and menu, so they must be set before it runs. A click in the tree or a quick
 * query builds a condition, joins it to the window's fixed condition and passes the result to
 * showRows. registerBaseLists makes the lists available by name.
 */
#include "masterdata/ui/MasterList.h"

#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/rights/Rights.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/Messages.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "masterdata/TypeTreeRules.h"
#include "masterdata/ui/BaseEditors.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {
// Returns null when no main window exists; buildReportMenu copes with that by adding disabled
// entries.
TfrmMain *mainWindow()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (auto *m = qobject_cast<TfrmMain *>(w))
            return m;
    return nullptr;
}
} // namespace

MasterList::MasterList(QWidget *parent, const QString &objectName, const QString &caption) : TfrmRootBaseInfo(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setBWhere(QStringLiteral("1=1"));

    // The panel is built for each list but starts hidden; only setQuickQuery adds the button that
    // opens it.
    m_quickPanel = new QWidget(this);
    m_quickPanel->setObjectName(QStringLiteral("pnlQuery"));
    auto *h = new QHBoxLayout(m_quickPanel);
    m_quickCode = new QLineEdit(m_quickPanel);
    m_quickCode->setObjectName(QStringLiteral("edtQueryCode"));
    m_quickName = new QLineEdit(m_quickPanel);
    m_quickName->setObjectName(QStringLiteral("edtQueryName"));
    auto *go = new QPushButton(tr("查询"), m_quickPanel);
    go->setObjectName(QStringLiteral("btQuickQuery"));
    go->setAutoDefault(false);
    h->addWidget(new QLabel(tr("编号："), m_quickPanel));
    h->addWidget(m_quickCode);
    h->addWidget(new QLabel(tr("名称："), m_quickPanel));
    h->addWidget(m_quickName);
    h->addWidget(go);
    h->addStretch(1);
    m_quickPanel->hide();
    // Position 1 puts the panel below the first item of the window's vertical layout.
    if (auto *v = qobject_cast<QVBoxLayout *>(layout()))
        v->insertWidget(1, m_quickPanel);
    connect(go, &QPushButton::clicked, this, &MasterList::quickQueryClick);

    // System rows are never edited.
    QAction *edit = action(QStringLiteral("bEdit"));
    // The slots already on the action are removed first; otherwise they would still run beside
    // editClick and get round its check for system rows.
    disconnect(edit, &QAction::triggered, nullptr, nullptr);
    connect(edit, &QAction::triggered, this, &MasterList::editClick);
}

// Copies the table, key, code and name fields from the tree's specification. A table without a
// specification changes nothing, and IniForm hides the tree while the type table name is empty.
void MasterList::setTypeTree(const QString &table)
{
    const TypeTreeSpec *spec = typeTreeSpecOfTable(table);
    if (!spec)
        return;
    setTypeTableName(QString::fromLatin1(spec->table));
    setBTypeNo(QString::fromLatin1(spec->keyField));
    setBTypeCode(QString::fromLatin1(spec->codeField));
    setBTypeName(QString::fromLatin1(spec->nameField));
}

void MasterList::setQuickQuery(const QString &codeField, const QString &nameField)
{
    m_quickCodeField = codeField;
    m_quickNameField = nameField;
    // Without a code field no toolbar button is added, so the panel has no way to be opened.
    if (codeField.isEmpty())
        return;
    auto *tb = new QToolButton(suitbHead());
    tb->setObjectName(QStringLiteral("tbQuickQuery"));
    tb->setText(tr("快速查询"));
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(tb, &QToolButton::clicked, this, &MasterList::toggleQuickQuery);
    suitbHead()->addWidget(tb);
    const auto labels = m_quickPanel->findChildren<QLabel *>();
    if (labels.size() >= 2) {
        labels.at(0)->setText(tr("编号："));
        labels.at(1)->setText(tr("名称："));
    }
}

void MasterList::IniForm()
{
    TfrmRootBaseInfo::IniForm();
    if (!m_costFields.isEmpty())
        dbgBaseInfo()->setCostColumns(m_costFields);
    // The tree's root node lists every row.
    QTreeWidget *tree = tvBaseType();
    // Lists without a type table show no tree, and the rows get its space.
    tree->setVisible(!TypeTableName().isEmpty());
    if (const TypeTreeSpec *spec = typeTreeSpecOfTable(TypeTableName())) {
        auto *root = new QTreeWidgetItem;
        root->setText(0, QCoreApplication::translate("TypeTree", spec->caption));
        // Taking item 0 shortens the tree each time, so the loop ends when it is empty, and
        // appending keeps the order: A, B, C become the children A, B, C of the new root. The root
        // is added only after the loop, or it would be taken as well.
        while (tree->topLevelItemCount() > 0)
            root->addChild(tree->takeTopLevelItem(0));
        tree->addTopLevelItem(root);
        tree->expandAll();
    }
    // Runs at the end of IniForm, so the menu reflects the report captions the constructor has set
    // by then.
    buildReportMenu();
}

// Shows the rows of the clicked type and of the types below it. The types are found by their code
// prefix: an AutoValue of 0102 gives the pattern 0102%, which matches 0102 itself and 010203 but
// not 0103. The fixed condition of the window applies in both branches.
void MasterList::TypeTreeClicked(const TNodeData &node)
{
    QueryCondition c = fixedCondition();
    if (node.SonID.isEmpty()) {
        // The root: every row, and no type for new rows.
        strBTypeNoValue.clear();
        strBTypeNameValue.clear();
        showRows(c);
        return;
    }
    QueryCondition type;
    type.sql = QStringLiteral("AutoCode LIKE :TreeAuto ESCAPE '\\'");
    // Wildcards within the code are escaped and so match only themselves; the % added afterwards
    // is the only one that acts as a wildcard. The escape character has to agree with the ESCAPE
    // clause above.
    type.params.insert(QStringLiteral("TreeAuto"), Dialect::likeEscape(node.AutoValue) + QLatin1Char('%'));
    showRows(combineConditions(c, type));
}

// Only shows or hides the panel. The typed texts and the rows on display stay as they are.
void MasterList::toggleQuickQuery() { m_quickPanel->setVisible(!m_quickPanel->isVisible()); }

// Searches for the typed text anywhere in the field: code 12 becomes %12% and finds A120. With
// both boxes filled, a row must match both; with both empty, the fixed condition alone decides.
// The type chosen in the tree is not part of the condition, so the search covers all types.
void MasterList::quickQueryClick()
{
    QueryCondition q;
    // An always-true start lets each part below begin with " and ", whichever of them is present.
    q.sql = QStringLiteral(" 1=1 ");
    const Dialect &d = connection().dialect();
    const QString code = m_quickCode->text().trimmed();
    const QString name = m_quickName->text().trimmed();
    if (!code.isEmpty() && !m_quickCodeField.isEmpty()) {
        q.sql += QStringLiteral(" and ") + d.like(m_quickCodeField, QStringLiteral(":QuickCode"));
        // The typed text travels as a bound parameter; only the field name, set in the
        // constructor, becomes part of the SQL text.
        q.params.insert(QStringLiteral("QuickCode"), QLatin1Char('%') + Dialect::likeEscape(code) + QLatin1Char('%'));
    }
    if (!name.isEmpty() && !m_quickNameField.isEmpty()) {
        q.sql += QStringLiteral(" and ") + d.like(m_quickNameField, QStringLiteral(":QuickName"));
        q.params.insert(QStringLiteral("QuickName"), QLatin1Char('%') + Dialect::likeEscape(name) + QLatin1Char('%'));
    }
    showRows(combineConditions(fixedCondition(), q));
}

void MasterList::editClick()
{
    DataSet *ds = dtsBaseData();
    // A system row stops here with a message. Everything else, an empty list included, goes on to
    // bEditExecute.
    if (ds->isActive() && !ds->isEmpty() && isSystemRow(*ds)) {
        ShowErrorMsg(tr("系统默认，不能修改"), this);
        return;
    }
    bEditExecute();
}

// Looks up each report caption in the main menu table and adds the matching entry to the list's
// report menu. A caption must equal the table's text exactly; one without a match is left out
// silently.
void MasterList::buildReportMenu()
{
    QMenu *menu = suipopReport();
    // Cleared first, so building the menu again does not double its entries.
    menu->clear();
    TfrmMain *main = mainWindow();
    bool any = false;
    for (const QString &caption : std::as_const(m_reportItems)) {
        if (caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        for (const MainMenuItem &item : mainMenuTable()) {
            if (QString::fromUtf8(item.caption) != caption)
                continue;
            // The main window may be absent or may not have this item; both cases give null and
            // lead to the disabled entry below.
            QAction *source = main ? main->menuItem(item.itemName()) : nullptr;
            if (source) {
                AddPopupItem(menu, source);
            } else {
                // Without the main window the item names its report only.
                QAction *a = menu->addAction(item.captionText());
                a->setObjectName(item.itemName());
                a->setEnabled(false);
            }
            // Set for disabled entries too, but not for separators, so a menu of separators alone
            // counts as empty. The break takes only the first entry with this caption.
            any = true;
            break;
        }
    }
    for (QAction *a : suitbHead()->actions()) {
        QWidget *w = suitbHead()->widgetForAction(a);
        // Hides the report button when there is nothing to offer. In a QToolBar the visibility of
        // an added widget is controlled through its action, so the action is switched and not the
        // widget.
        if (w && w->objectName() == QLatin1String("bbtAA"))
            a->setVisible(any);
    }
}

// ---------------------------------------------------------------------------

namespace {
// The captions are UTF-8 literals and must be decoded as such, or they would not equal the menu
// table's texts in buildReportMenu.
QStringList items(std::initializer_list<const char *> captions)
{
    QStringList out;
    for (const char *c : captions)
        out << QString::fromUtf8(c);
    return out;
}
} // namespace

// The tree of this list is the department table, so a click on a department filters the employees.
// There is no quick query, hence no button for it.
TfrmEmployeeInfo::TfrmEmployeeInfo(QWidget *parent) : MasterList(parent, QStringLiteral("frmEmployeeInfo"), tr("员工资料"))
{
    setMDataSQL(QStringLiteral("SQLEmployee"));
    setMTableName(QStringLiteral("JBEmployee"));
    setBTableKey(QStringLiteral("EmployeeNo"));
    setTypeTree(QStringLiteral("JBDepartMent"));
    // The editor gets the list as its parent, so Qt deletes it together with the list window.
    setRootSetForm(new TfrmEmployeeEdit(this));
    setReportItems(items({"业务员采购汇总表", "业务员采购明细表", "业务员销售汇总表", "业务员销售明细表"}));
}

// Uses all the optional parts: type tree, quick query by code or name, and reports. A "-" among
// the report captions becomes a separator.
TfrmClientInfo::TfrmClientInfo(QWidget *parent) : MasterList(parent, QStringLiteral("frmClientInfo"), tr("客户资料"))
{
    setMDataSQL(QStringLiteral("SQLClient"));
    setMTableName(QStringLiteral("JBClient"));
    setBTableKey(QStringLiteral("ClientNo"));
    setTypeTree(QStringLiteral("JBClientType"));
    setQuickQuery(QStringLiteral("ClientCode"), QStringLiteral("ClientName"));
    setRootSetForm(new TfrmClientEdit(this));
    setReportItems(items({"销售订单汇总表", "销售订单明细表", "销售退回单汇总表", "销售退回单明细表", "-",
                          "销售出库单汇总表", "销售出库单明细表", "-", "客户销售汇总表", "客户销售明细表",
                          "客户销售毛利汇总表", "-", "应收款汇总表", "应收款明细表", "客户催款统计"}));
}

TfrmSupplierInfo::TfrmSupplierInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmSupplierInfo"), tr("供应商资料"))
{
    setMDataSQL(QStringLiteral("SQLSupplier"));
    setMTableName(QStringLiteral("JBSupplier"));
    setBTableKey(QStringLiteral("SupplierNo"));
    setTypeTree(QStringLiteral("JBSupplierType"));
    setQuickQuery(QStringLiteral("SupplierCode"), QStringLiteral("SupplierName"));
    setRootSetForm(new TfrmSupplierEdit(this));
    setReportItems(items({"采购订单汇总表", "采购订单明细表", "采购退回单汇总表", "采购退回单明细表", "-",
                          "采购入库单汇总表", "采购入库单明细表", "-", "供应商采购汇总表", "供应商采购明细表", "-",
                          "应付款汇总表", "应付款明细表", "供应商欠款统计"}));
}

// Sets neither a type tree nor a quick query, so the list consists of its rows and the report
// menu.
TfrmStoreInfo::TfrmStoreInfo(QWidget *parent) : MasterList(parent, QStringLiteral("frmStoreInfo"), tr("仓库资料"))
{
    setMDataSQL(QStringLiteral("SQLStore"));
    setMTableName(QStringLiteral("JBStore"));
    setBTableKey(QStringLiteral("StoreNo"));
    setRootSetForm(new TfrmStoreEdit(this));
    setReportItems(items({"仓库采购汇总表", "仓库销售汇总表", "-", "仓库出入库汇总表", "仓库出入库汇明细表", "-",
                          "库存不足报警表", "库存积压报警表"}));
}

// Reads the same table and key as TfrmBalanceType; the statement name and the editor set the two
// lists apart. A change to JBAccountDetail therefore concerns both.
TfrmRePayTypeInfo::TfrmRePayTypeInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmRePayTypeInfo"), tr("结算帐户"))
{
    setMDataSQL(QStringLiteral("SQLRePayTypeInfo"));
    setMTableName(QStringLiteral("JBAccountDetail"));
    setBTableKey(QStringLiteral("AccSubjectNo"));
    setRootSetForm(new TfrmRePayEdit(this));
    setReportItems(items({"采购付款单汇总表", "采购付款单明细表", "-", "销售收款单汇总表", "销售收款单明细表", "-",
                          "现金银行汇总表", "现金银行明细表"}));
}

// The expense types form the tree. As in the employee list, no quick query is set.
TfrmExpenseInfo::TfrmExpenseInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmExpenseInfo"), tr("费用/收入项目资料"))
{
    setMDataSQL(QStringLiteral("SQLExpense"));
    setMTableName(QStringLiteral("JBExpense"));
    setBTableKey(QStringLiteral("ExpenseNo"));
    setTypeTree(QStringLiteral("JBExpenseType"));
    setRootSetForm(new TfrmExepenseEdit(this));
    setReportItems(items({"采购费用单汇总表", "采购费用单明细表", "-", "销售费用单汇总表", "销售费用单明细表", "-",
                          "其他费用单汇总表", "其他费用单明细表", "-", "费用汇总表", "费用明细表", "-",
                          "其他收入汇总表", "其他收入明细表"}));
}

// No report captions are set, so buildReportMenu finds no entry and hides the report button. The
// same holds for the client level, balance type and in/out type lists below.
TfrmBrandInfo::TfrmBrandInfo(QWidget *parent) : MasterList(parent, QStringLiteral("frmBrandInfo"), tr("品牌资料"))
{
    setMDataSQL(QStringLiteral("SQLBrand"));
    setMTableName(QStringLiteral("JBBrand"));
    setBTableKey(QStringLiteral("BrandNo"));
    setRootSetForm(new TfrmBrandEdit(this));
}

TfrmClientLevelInfo::TfrmClientLevelInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmClientLevelInfo"), tr("客户级别资料"))
{
    setMDataSQL(QStringLiteral("SQLClientLevel"));
    setMTableName(QStringLiteral("JBClientLevel"));
    setBTableKey(QStringLiteral("ClientLevelNo"));
    setRootSetForm(new TfrmClientLevelEdit(this));
}

// Shares table and key with TfrmRePayTypeInfo but loads its rows through its own statement and
// opens its own editor.
TfrmBalanceType::TfrmBalanceType(QWidget *parent) : MasterList(parent, QStringLiteral("frmBalanceType"), tr("结算方式"))
{
    setMDataSQL(QStringLiteral("SQLBalanceType"));
    setMTableName(QStringLiteral("JBAccountDetail"));
    setBTableKey(QStringLiteral("AccSubjectNo"));
    setRootSetForm(new TfrmBalanceTypeEdit(this));
}

TfrmInOutTypeInFo::TfrmInOutTypeInFo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmInOutTypeInFo"), tr("其他收发货类型"))
{
    setMDataSQL(QStringLiteral("SQLSTInOutType"));
    setMTableName(QStringLiteral("JBSTInOutType"));
    setBTableKey(QStringLiteral("STInOutTypeNo"));
    setRootSetForm(new TfrmInOutTypeEdit(this));
}

// Each list is registered under its exact class name, and the object name set in its constructor
// is that name without the leading T. The spelling counts, as in TfrmInOutTypeInFo with its
// capital F. A new list needs a line here to be found in the registry by name.
void registerBaseLists()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmEmployeeInfo>(QStringLiteral("TfrmEmployeeInfo"));
    r.registerWindow<TfrmClientInfo>(QStringLiteral("TfrmClientInfo"));
    r.registerWindow<TfrmSupplierInfo>(QStringLiteral("TfrmSupplierInfo"));
    r.registerWindow<TfrmStoreInfo>(QStringLiteral("TfrmStoreInfo"));
    r.registerWindow<TfrmRePayTypeInfo>(QStringLiteral("TfrmRePayTypeInfo"));
    r.registerWindow<TfrmExpenseInfo>(QStringLiteral("TfrmExpenseInfo"));
    r.registerWindow<TfrmBrandInfo>(QStringLiteral("TfrmBrandInfo"));
    r.registerWindow<TfrmClientLevelInfo>(QStringLiteral("TfrmClientLevelInfo"));
    r.registerWindow<TfrmBalanceType>(QStringLiteral("TfrmBalanceType"));
    r.registerWindow<TfrmInOutTypeInFo>(QStringLiteral("TfrmInOutTypeInFo"));
}

} // namespace tolvex
