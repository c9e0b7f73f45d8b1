/*
 * Configures one select dialog per base table and connects these dialogs to the look-up routines
 * and the filter dialog. Each constructor hands a row of names to setUp(), which fills the fields
 * the shared base dialog works from; a few classes add their own list condition, tree preselection
 * or multi-select. A look-up reaches runSelectDialog(), which creates the dialog by its registered
 * class name, runs it and copies out the chosen key. The filter dialog reaches runFilterPicker(),
 * which goes through the same look-up or a type tree. registerSelectDialogs() has to run before
 * either route can work.
 */
#include "masterdata/ui/SelectDialogs.h"

#include "foundation/filters/ui/TfrmFilterCondition.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "masterdata/SelectBaseNOrder.h"
#include "masterdata/ui/TfrmTypeBase.h"
#include "platform/db/DbError.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/TDMFM.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"

#include <QApplication>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <memory>

namespace tolvex {

namespace {

// Filled by position in the constructors below, so the order of the fields is part of the
// contract: swapping two of them still compiles, because they are all plain C strings.
struct SelectSetup
{
    const char *objectName;
    const char *caption;
    const char *dataNo;
    const char *rightModule;
    const char *key;
    const char *code;
    const char *name;
    const char *typeTable;
    const char *typeKey;
    const char *typeCode;
    const char *typeName;
    const char *rootText;
    const char *editor;
};

// Copies one setup into the dialog's fields. It is called from the constructors, so the values are
// in place before the dialog is executed.
void setUp(TfrmSelect &d, const SelectSetup &s)
{
    // Latin-1 suits the object, table, field and class names, which are plain ASCII. The caption
    // and the root text hold Chinese characters and go through translate() instead, which reads
    // its source as UTF-8.
    const auto S = [](const char *t) { return QString::fromLatin1(t); };
    d.setObjectName(S(s.objectName));
    d.setWindowTitle(QCoreApplication::translate("SelectDialogs", s.caption));
    d.setMDataSQL(S(s.dataNo));
    d.RightModuleNo = S(s.rightModule);
    d.TableKey = S(s.key);
    d.CodeFieldName = S(s.code);
    d.NameFieldName = S(s.name);
    d.TypeTableName = S(s.typeTable);
    d.TypeKeyField = S(s.typeKey);
    d.TypeCodeField = S(s.typeCode);
    d.TypeNameField = S(s.typeName);
    d.TypeRootText = QCoreApplication::translate("SelectDialogs", s.rootText);
    d.EditorClass = S(s.editor);
}

// Marks a literal for the translation tools and yields it unchanged. The lookup itself happens in
// setUp(), so the context name here and there must stay the same, or no translation is found.
#define TR(text) QT_TRANSLATE_NOOP("SelectDialogs", text)

} // namespace

TfrmSelectEmployee::TfrmSelectEmployee(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectEmployee", TR("选择员工"), "SQLSelectEmployee", "frmEmployeeInfo", "EmployeeNo",
                  "EmployeeCode", "EmployeeName", "JBDepartMent", "DepartmentNo", "DepartmentCode", "DepartmentName",
                  TR("部门"), "TfrmEmployeeEdit"});
}

TfrmSelectClient::TfrmSelectClient(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectClient", TR("选择客户"), "SQLSelectClient", "frmClientInfo", "ClientNo", "ClientCode",
                  "ClientName", "JBClientType", "TypeNo", "TypeCode", "TypeName", TR("客户"), "TfrmClientEdit"});
    btEdit()->hide();
}

// Read from the session at each call, not stored at construction, so the list follows the rights
// in force when it is built.
QString TfrmSelectClient::extraListCondition() const { return session().strClientRight; }

TfrmSelectSupplier::TfrmSelectSupplier(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectSupplier", TR("选择供应商"), "SQLSelectSupplier", "frmSupplierInfo", "SupplierNo",
                  "SupplierCode", "SupplierName", "JBSupplierType", "SupplierTypeNo", "SupplierTypeCode",
                  "SupplierTypeName", TR("供应商"), "TfrmSupplierEdit"});
}

TfrmSelectRePay::TfrmSelectRePay(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectRePay", TR("选择结算帐户"), "SQLSelectRePay", "frmRePayTypeInfo", "AccSubjectNo",
                  "AccSubjectCode", "AccSubjectName", "", "", "", "", "", "TfrmRePayEdit"});
}

TfrmSelectStore::TfrmSelectStore(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectStore", TR("选择仓库"), "SQLSelectStore", "frmStoreInfo", "StoreNo", "StoreCode",
                  "StoreName", "", "", "", "", "", "TfrmStoreEdit"});
}

TfrmSelectExpense::TfrmSelectExpense(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectExpense", TR("选择费用/收入项目"), "SQLSelectExpense", "frmExpenseInfo", "ExpenseNo",
                  "ExpenseCode", "ExpenseName", "JBExpenseType", "TypeNo", "TypeCode", "TypeName", TR("项目"),
                  "TfrmExepenseEdit"});
}

void TfrmSelectExpense::afterTreeLoaded()
{
    // The books start with an income type and an expense type at the top.
    QTreeWidgetItem *root = rootNode();
    if (!root)
        return;
    // The choice rests on position, not on a name: child 0 is taken for income bills and child 1
    // otherwise. If the root has a single child and child 1 is wanted, the test 1 < 1 fails and
    // the root itself is chosen.
    const int wanted = session().blnIncomeType ? 0 : 1;
    QTreeWidgetItem *node = wanted < root->childCount() ? root->child(wanted) : root;
    tvType()->setFocus();
    tvType()->setCurrentItem(node);
    // Setting the current item from code does not emit the tree's click signal, so the click
    // handler is called directly to act on the chosen node.
    treeNodeClicked(node);
}

TfrmSelectGoodsOne::TfrmSelectGoodsOne(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectGoodsOne", TR("选择商品"), "SQLSelectGoods", "", "GoodsNo", "GoodsCode", "GoodsName",
                  "JBGoodsType", "GoodsTypeNo", "GoodsTypeCode", "GoodsTypeName", TR("商品"), ""});
}

TfrmSelectCards::TfrmSelectCards(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectCards", TR("选择会员卡/储值卡"), "SQLSelectCards", "frmCardsInfo", "CardNo", "CardsCode",
                  "HolderNAme", "", "", "", "", "", "TfrmCardsInfoEdit"});
}

TfrmSelectQTShop::TfrmSelectQTShop(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectQTShop", TR("选择零售店"), "SQLSelectQTShop", "frmShopInfo", "ShopNo", "ShopCode",
                  "ShopNAme", "", "", "", "", "", "TfrmShopInfoEdit"});
}

TfrmSelectCashier::TfrmSelectCashier(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectCashier", TR("选择收银员"), "SQLSelectCashier", "frmCashierInfo", "CashierNo",
                  "CashierCode", "CashierName", "", "", "", "", "", "TfrmCashierEdit"});
}

// ---------------------------------------------------------------------------
// Goods multi-select

TfrmSelectGoods::TfrmSelectGoods(QWidget *parent) : TfrmSelect(parent)
{
    setUp(*this, {"frmSelectGoods", TR("选择商品"), "SQLSelectGoods", "frmGoodsInfo", "GoodsNo", "GoodsCode",
                  "GoodsName", "JBGoodsType", "GoodsTypeNo", "GoodsTypeCode", "GoodsTypeName", TR("商品"),
                  "TfrmGoodsEdit"});
    // The grid consists of a main and a frozen view. Both get the same mode, so a row can be added
    // with Ctrl or Shift in either part.
    dbgSelect()->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dbgSelect()->frozenView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(dbgSelect()->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { trackSelection(); });
    // m_order holds row numbers of the data set. After a reset the same numbers can stand for
    // other goods, so the order starts empty again.
    connect(dtsSelect(), &DataSet::dataReset, this, [this] { m_order.clear(); });
}

// Brings m_order in line with the selection, which by itself does not tell the order of picking.
// With m_order 5, 2 and rows 2, 3, 5, 7 now selected, 5, 2 are kept; if 7 stands above 3 on
// screen, the result is 5, 2, 7, 3. If 5 is then deselected, 2, 7, 3 remain.
void TfrmSelectGoods::trackSelection()
{
    QItemSelectionModel *sel = dbgSelect()->view()->selectionModel();
    QList<int> now;
    const QModelIndexList rows = sel->selectedRows();
    for (const QModelIndex &i : rows)
        now << dbgSelect()->sourceRow(i.row());
    // binary_search below needs this list in ascending order.
    std::sort(now.begin(), now.end());
    // Rows no longer selected leave the order; new ones join at its end in
    // the order they stand on screen.
    QList<int> kept;
    for (int r : std::as_const(m_order)) {
        if (std::binary_search(now.begin(), now.end(), r))
            kept << r;
    }
    QList<int> added;
    for (const QModelIndex &i : rows) {
        const int r = dbgSelect()->sourceRow(i.row());
        if (!kept.contains(r) && !added.contains(r))
            added << r;
    }
    // Several rows can arrive in one change, as with a Shift range. They are compared by their
    // position in the view, because data-set row numbers need not follow the order on screen.
    std::sort(added.begin(), added.end(), [this](int a, int b) {
        return dbgSelect()->viewRow(a) < dbgSelect()->viewRow(b);
    });
    m_order = kept + added;
}

// Takes a data-set row and translates it to a view row; a row without a place in the view is
// ignored. The select call adds to the selection without clearing it, and the resulting
// selectionChanged signal lets trackSelection() append the row to m_order.
void TfrmSelectGoods::selectRow(int row)
{
    const int viewRow = dbgSelect()->viewRow(row);
    if (viewRow < 0)
        return;
    QItemSelectionModel *sel = dbgSelect()->view()->selectionModel();
    const QModelIndex index = dbgSelect()->view()->model()->index(viewRow, 0);
    sel->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TfrmSelectGoods::btSelectClick()
{
    if (!pickCurrentRow())
        return;
    // Works on a copy, so the list being walked stays the same whatever the row moves and the
    // receivers of the signal do to m_order.
    QList<int> rows = m_order;
    // With no row selected, the current row alone is sent.
    if (rows.isEmpty())
        rows << dtsSelect()->row();
    DataSet *ds = dtsSelect();
    for (int r : std::as_const(rows)) {
        // A row that can't be reached, or one with an empty goods number, is passed over and the
        // rest are still sent.
        if (!ds->moveToRow(r))
            continue;
        const QString goodsNo = ds->value(QStringLiteral("GoodsNo")).toString();
        if (!goodsNo.isEmpty())
            emit goodsSelected(goodsNo);
    }
    // The dialog closes after the last signal has been emitted, so the receivers run while it is
    // still open.
    accept();
}

bool TfrmSelectGoods::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *f = QApplication::focusWidget();
        // isAncestorOf covers widgets inside the grid besides its two views. Enter with the focus
        // elsewhere goes to the base class.
        if (f && (f == dbgSelect()->view() || f == dbgSelect()->frozenView() || dbgSelect()->isAncestorOf(f))) {
            // Enter adds the current row to the selection first.
            if (dtsSelect()->row() >= 0 && !m_order.contains(dtsSelect()->row()))
                selectRow(dtsSelect()->row());
            btSelectClick();
            return true;
        }
    }
    return TfrmSelect::FormKeyDown(event);
}

// ---------------------------------------------------------------------------

namespace {

// T must be the class that the string names: the registry creates T when it is asked for that
// name.
template <typename T>
void reg(const char *className)
{
    WindowRegistry::instance().registerWindow<T>(QString::fromLatin1(className));
}

// Serves one look-up. The searched text is put in both the code and the name field, and the
// outcome is read from SelectFlag and not from the result of exec(). The window is owned by the
// unique_ptr and dies on return, so flag and key are copied out first.
SelectOutcome runSelectDialog(const SelectRequest &request)
{
    const LookupSpec &spec = lookupSpec(request.kind);
    std::unique_ptr<QWidget> w(WindowRegistry::instance().create(QString::fromLatin1(spec.dialogClass), nullptr));
    auto *dialog = qobject_cast<TfrmSelect *>(w.get());
    // A registered window of another type, or none at all, gives an empty outcome, as if nothing
    // had been selected.
    if (!dialog)
        return {};
    dialog->CodeFieldValue = request.value;
    dialog->NameFieldValue = request.value;
    dialog->WhereSelect = request.whereSelect;
    dialog->exec();
    SelectOutcome out;
    out.selected = dialog->SelectFlag;
    out.key = dialog->RKeyValue;
    dialog->WhereSelect.clear();
    return out;
}

// The filter dialog's "......." button by the field's TypeValue: the select
// dialog of a base table, opened on the whole list, or a type tree.
bool runFilterPicker(int typeValue, QWidget *parent, QString &realValue, QString &shown)
{
    struct TablePick
    {
        int typeValue;
        LookupKind kind;
        const char *shownField;
    };
    // The shown field is chosen per row and is not always a name: 16 shows ExpenseCode. 14 and 15
    // both show EmployeeName but use different look-up kinds.
    static const TablePick tables[] = {
        {10, LookupKind::Goods, "GoodsName"},          {11, LookupKind::Client, "ClientName"},
        {12, LookupKind::Supplier, "SupplierName"},    {13, LookupKind::Store, "StoreName"},
        {14, LookupKind::Counterman, "EmployeeName"},  {15, LookupKind::Employee, "EmployeeName"},
        {16, LookupKind::Expense, "ExpenseCode"},      {17, LookupKind::RePay, "AccSubjectName"},
        {18, LookupKind::QTShop, "ShopName"},          {19, LookupKind::Cashier, "CashierName"},
    };
    static const QHash<int, TypeTreeKind> trees{{20, TypeTreeKind::SupplierType}, {21, TypeTreeKind::GoodsType},
                                                {22, TypeTreeKind::ClientType},   {25, TypeTreeKind::ExpenseType},
                                                {26, TypeTreeKind::Department}};
    // The two groups return different things in realValue: a type tree gives its autoCode, a base
    // table its key. So 21 yields the autoCode of a goods type, while 12 yields the supplier's key
    // with SupplierName to show. A value in neither group, such as 23, gives false.
    if (trees.contains(typeValue)) {
        QString name, autoCode;
        if (PickType(trees.value(typeValue), parent, &name, &autoCode).isEmpty())
            return false;
        realValue = autoCode;
        shown = name;
        return true;
    }
    for (const TablePick &t : tables) {
        if (t.typeValue != typeValue)
            continue;
        const LookupSpec &spec = lookupSpec(t.kind);
        DataSet row;
        try {
            // The empty search text and the condition 1=1 put no limit on the list. On a cancel or
            // an empty result the caller's two strings stay as they were.
            if (!FindOrSelect(mainConnection(), t.kind, QString::fromLatin1(spec.codeField), QString(),
                              QStringLiteral("1=1"), row)
                || row.isEmpty())
                return false;
        } catch (const DbError &e) {
            ShowErrorMsg(TfrmSelect::tr("存取数据库错误！") + QLatin1Char('\n')
                             + e.reason(),
                         parent);
            return false;
        }
        realValue = row.value(QString::fromLatin1(spec.keyField)).toString();
        shown = row.value(QString::fromLatin1(t.shownField)).toString();
        return true;
    }
    return false;
}

} // namespace

// The names registered here must match the dialogClass entries of the look-up specs, since
// runSelectDialog() creates its dialogs by those strings.
void registerSelectDialogs()
{
    reg<TfrmSelectEmployee>("TfrmSelectEmployee");
    reg<TfrmSelectClient>("TfrmSelectClient");
    reg<TfrmSelectSupplier>("TfrmSelectSupplier");
    reg<TfrmSelectRePay>("TfrmSelectRePay");
    reg<TfrmSelectStore>("TfrmSelectStore");
    reg<TfrmSelectExpense>("TfrmSelectExpense");
    reg<TfrmSelectGoodsOne>("TfrmSelectGoodsOne");
    reg<TfrmSelectGoods>("TfrmSelectGoods");
    reg<TfrmSelectCards>("TfrmSelectCards");
    reg<TfrmSelectQTShop>("TfrmSelectQTShop");
    reg<TfrmSelectCashier>("TfrmSelectCashier");
    setSelectDialogStep(runSelectDialog);
    setFilterPicker(runFilterPicker);
}

} // namespace tolvex
