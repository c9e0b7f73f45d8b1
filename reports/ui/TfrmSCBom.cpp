/*
 * Shows the products matching the panel's code and name as a tree of their components, with a
 * detail panel for the selected node and a dialog that edits one component list. A successful
 * query calls reportOpened, which rebuilds the tree; the current node then drives the detail
 * labels, and btnEditClick hands that node's goods number and label texts to the dialog. Printing
 * takes its own path: CanPrint fills a second, flat dataset that reportSources wraps. In the
 * dialog, typed codes, double clicks and picks from the select dialog all end in FillComponent,
 * the single place where a component is accepted or refused. After a successful save blnOK is true
 * and the tree is loaded anew.
 */
#include "reports/ui/TfrmSCBom.h"

#include "database/procedures/ProductionProcedures.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/routines/Messages.h"
#include "masterdata/ui/SelectDialogs.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "stock/planning/BomRules.h"
#include "stock/ui/PlanningWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QSqlQuery>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace tolvex {

namespace {

// Data kept on column 0 of each tree node: the goods number on all of them, the quantity on nodes
// below the top level, and the cycle mark just where loadTree finds one.
enum BomRole { BomGoodsRole = Qt::UserRole, BomQuantityRole, BomCycleRole };

// The order is a contract: it matches the captions in the constructor and the positions showNode
// and btnEditClick use, where 0 is the code, 1 the name and 3 the model. Moving an entry means
// changing all of them.
const char *const kBomDetailNames[] = {"lblCode", "lblName", "lblType", "lblModel", "lblUnit", "lblCost", "lblStock", "lblQty"};

} // namespace

// ---- TfrmSCBom -------------------------------------------------------------

TfrmSCBom::TfrmSCBom(const ReportDefinition &definition, QWidget *parent) : TfrmRootReport(definition, parent)
{
    // The inherited grid still belongs to the query that triggers reportOpened, so it is hidden
    // rather than removed; the tree is what the operator sees.
    dbgReport()->hide();
    auto *split = new QSplitter(this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("tvBom"));
    m_tree->setHeaderHidden(true);
    auto *side = new QWidget(split);
    auto *form = new QFormLayout(side);
    const char *captions[] = {QT_TR_NOOP("编号："), QT_TR_NOOP("名称："), QT_TR_NOOP("类别："), QT_TR_NOOP("规格："),
                              QT_TR_NOOP("单位："), QT_TR_NOOP("成本价："), QT_TR_NOOP("库存数："), QT_TR_NOOP("组成数：")};
    // The bound 8 has to equal the length of both captions and kBomDetailNames, since one index
    // reads the two arrays.
    for (int i = 0; i < 8; ++i) {
        auto *value = new QLabel(side);
        value->setObjectName(QString::fromLatin1(kBomDetailNames[i]));
        form->addRow(tr(captions[i]), value);
        m_details << value;
    }
    auto *edit = new QPushButton(tr("物料清单维护"), side);
    edit->setObjectName(QStringLiteral("btnEdit"));
    form->addRow(edit);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    // The splitter joins the layout the base class built, and takes the spare height there. With a
    // layout of another type it would stay a plain child without managed geometry.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->addWidget(split, 1);
    // The signal also passes the previous item, which is dropped. The current item may be null,
    // and showNode then leaves the labels empty.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { showNode(item); });
    connect(edit, &QPushButton::clicked, this, &TfrmSCBom::btnEditClick);
    // Kept apart from dtsReport: these rows are filled by CanPrint alone, so they are empty until
    // the first print request.
    m_expanded = new DataSet(this);
    m_expandedModel = new DataSetModel(m_expanded, this);
}

TfrmSCBom::~TfrmSCBom() = default;

// Columns of the default print template. The captions are only marked by QT_TR_NOOP here and
// translated by tr inside the helper, at run time.
QList<ReportColumn> TfrmSCBom::printColumns()
{
    const auto col = [](const char *field, const char *caption, int width) {
        ReportColumn c;
        c.field = QString::fromLatin1(field);
        c.caption = tr(caption);
        c.width = width;
        return c;
    };
    return {col("TopGoodsCode", QT_TR_NOOP("产品编号"), 90), col("Level", QT_TR_NOOP("层次"), 40),
            col("L", QT_TR_NOOP("位置"), 60),           col("GoodsCode", QT_TR_NOOP("商品编号"), 90),
            col("GoodsName", QT_TR_NOOP("商品名称"), 140), col("Model", QT_TR_NOOP("规格"), 80),
            col("BaseUnit", QT_TR_NOOP("单位"), 50),       col("Quantity", QT_TR_NOOP("组成数"), 70),
            col("TotalQty", QT_TR_NOOP("总用量"), 70),     col("LoseRate", QT_TR_NOOP("损耗率(%)"), 70)};
}

// Reads the edit as it stands now, not as it stood at the last query. A panel without such an edit
// gives the same empty string as a blank one.
QString TfrmSCBom::filterText(const char *hint) const
{
    QLineEdit *e = panelEdit(QString::fromLatin1(hint));
    return e ? e->text().trimmed() : QString();
}

// More than a test: it expands the component lists into m_expanded from the current filter texts,
// so it has to run before the print source is read. A failure and an empty result each show their
// own message and refuse printing.
bool TfrmSCBom::CanPrint()
{
    try {
        Expand(connection(), filterText("GoodsCode"), filterText("GoodsName"), *m_expanded);
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
        return false;
    }
    if (!m_expanded->isEmpty())
        return true;
    ShowHintMsg(tr("没有可打印的数据！"), this);
    return false;
}

QList<QPair<QString, const ReportDataSource *>> TfrmSCBom::reportSources()
{
    // The window keeps ownership and hands out a bare pointer. The next call replaces the source,
    // so a pointer from an earlier call must not be kept.
    m_expandedSource = std::make_unique<ModelReportDataSource>(m_expandedModel);
    return {{masterSourceName(), m_expandedSource.get()}};
}

void TfrmSCBom::ensureDefaultReport()
{
    // The template is stored under the module number, so a window without one gets none.
    if (!ModuleNo().isEmpty())
        ensureDefaultTemplate(connection(), ModuleNo(), moduleCaption(), printColumns());
}

// Finds a value label by its object name, one of kBomDetailNames; an unknown name gives null.
QLabel *TfrmSCBom::detail(const QString &name) const
{
    for (QLabel *l : m_details)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

void TfrmSCBom::reportOpened()
{
    loadTree();
}

// Turns the flat node list into a tree. Exceptions are not caught here: btnEditClick reports them
// itself, while reportOpened passes them to its caller.
void TfrmSCBom::loadTree()
{
    m_tree->clear();
    const QList<BomNode> nodes = ExplodeBoms(connection(), filterText("GoodsCode"), filterText("GoodsName"));
    // Holds the latest item of each level, from the top product down to the node added last. This
    // relies on a parent coming before its children and on levels rising by one step at most.
    QList<QTreeWidgetItem *> path;
    for (const BomNode &n : nodes) {
        QTreeWidgetItem *item = nullptr;
        if (n.level == 0) {
            item = new QTreeWidgetItem(m_tree, {n.goodsName + QStringLiteral("  ") + n.model});
            path = {item};
        } else {
            // Cuts the path back to the ancestors, so its last entry is the parent. For levels 0,
            // 1, 2, 1 the path holds three items at the last node; resize(1) leaves the product,
            // and the node becomes its second child.
            path.resize(n.level);
            item = new QTreeWidgetItem(path.last(), {n.goodsName + QLatin1Char(' ') + n.model + QStringLiteral("  ") +
                                                     n.quantity.toString() + QLatin1Char(' ') + n.baseUnit});
            path.append(item);
            item->setData(0, BomQuantityRole, n.quantity.toString());
        }
        item->setData(0, BomGoodsRole, n.goodsNo);
        // A node that closes a cycle is marked in words and in red, since its text would otherwise
        // look like that of an ordinary component.
        if (n.cycle) {
            item->setData(0, BomCycleRole, true);
            item->setText(0, item->text(0) + tr("（循环组成）"));
            item->setForeground(0, Qt::red);
        }
    }
    m_tree->expandAll();
}

void TfrmSCBom::showNode(QTreeWidgetItem *item)
{
    // Cleared before anything can return or fail, so the labels never show the values of the node
    // selected before.
    for (QLabel *l : m_details)
        l->clear();
    if (!item)
        return;
    try {
        // The left joins keep goods that have no type or no stock. The stock rows are grouped
        // first, so one goods gives one row: with quantities 5 and 7 at cost prices 2 and 3, the
        // panel gets 12 and 3.
        QSqlQuery q = connection().exec(
            QStringLiteral("SELECT g.GoodsCode, g.GoodsName, t.GoodsTypeName, g.Model, g.BaseUnit, s.CostPrice, s.Quantity "
                           "FROM JBGoods g LEFT JOIN JBGoodsType t ON t.GoodsTypeNo = g.GoodsTypeNo "
                           "LEFT JOIN (SELECT GoodsNo, MAX(CostPrice) AS CostPrice, SUM(Quantity) AS Quantity FROM CKCurrStore "
                           "GROUP BY GoodsNo) s ON s.GoodsNo = g.GoodsNo WHERE g.GoodsNo = :g"),
            {{QStringLiteral("g"), item->data(0, BomGoodsRole)}});
        if (!q.next())
            return;
        // The first five columns of the SELECT fall on the first five labels in the same order.
        for (int i = 0; i < 5; ++i)
            m_details.at(i)->setText(q.value(i).toString());
        // Without the right to see costs the mask text stands in for the price.
        m_details.at(5)->setText(costVisible() ? Decimal::fromVariant(q.value(5)).toString() : DataGrid::costMaskText());
        m_details.at(6)->setText(Decimal::fromVariant(q.value(6)).toString());
        // The quantity belongs to the node, not the goods: the same goods can sit under several
        // parents with different amounts. Top products carry none, so the label stays empty.
        m_details.at(7)->setText(item->data(0, BomQuantityRole).toString());
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

void TfrmSCBom::btnEditClick()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    // Only a node that already has components can be edited; a leaf is refused with a hint.
    if (item->childCount() == 0) {
        ShowHintMsg(tr("该商品不包含物料，不能进行物料清单维护"), this);
        return;
    }
    // These strings have to be set before IniForm runs, which builds the heading and selects the
    // rows from them. The texts come from the labels showNode filled for this same current item.
    TfrmSetBom editor(this);
    editor.strGoodsNo = item->data(0, BomGoodsRole).toString();
    editor.strGoodsCode = m_details.at(0)->text();
    editor.strGoodsName = m_details.at(1)->text();
    editor.strGoodsModel = m_details.at(3)->text();
    execDialog(editor);
    if (editor.blnOK) {
        try {
            // Rebuilding deletes the items of the old tree, so item must not be used after this.
            loadTree();
        } catch (const std::exception &e) {
            ShowErrorMsg(planningFailureText(e), this);
        }
    }
}

// ---- TfrmSetBom ------------------------------------------------------------

TfrmSetBom::TfrmSetBom(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSetBom"));
    setWindowTitle(tr("物料维护"));
    resize(720, 420);
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    layout->addWidget(m_heading);
    m_rows = new DataSet(this);
    // IniForm writes these fields by position, so their order must stay that of its SELECT: five
    // texts at 0 to 4, then Quantity at 5 and LoseRate at 6.
    m_rows->addField(QStringLiteral("CGoodsNo"), DataFieldType::String, 20);
    m_rows->addField(QStringLiteral("GoodsCode"), DataFieldType::String, 20);
    m_rows->addField(QStringLiteral("GoodsName"), DataFieldType::String, 100);
    m_rows->addField(QStringLiteral("Model"), DataFieldType::String, 50);
    m_rows->addField(QStringLiteral("BaseUnit"), DataFieldType::String, 10);
    m_rows->addField(QStringLiteral("Quantity"), DataFieldType::Decimal);
    m_rows->addField(QStringLiteral("LoseRate"), DataFieldType::Float);
    m_rows->createDataSet();
    auto *model = new DataSetModel(m_rows, this);
    auto *grid = m_grid = new DataGrid(this);
    grid->setObjectName(QStringLiteral("dbgComponents"));
    grid->setModel(model);
    // Name, model and unit are read-only because FillComponent takes them from the goods record;
    // code, quantity and loss rate are the operator's to type.
    const auto col = [this](const char *f, const char *caption, bool readOnly) {
        GridColumn c;
        c.field = QString::fromLatin1(f);
        c.caption = tr(caption);
        c.readOnly = readOnly;
        return c;
    };
    grid->setColumns({col("GoodsCode", QT_TR_NOOP("商品代码"), false), col("GoodsName", QT_TR_NOOP("商品名称"), true),
                      col("Model", QT_TR_NOOP("规格"), true), col("BaseUnit", QT_TR_NOOP("基本单位"), true),
                      col("Quantity", QT_TR_NOOP("数量"), false), col("LoseRate", QT_TR_NOOP("损耗率(%)"), false)});
    layout->addWidget(grid, 1);
    auto *menu = new QMenu(grid);
    QAction *deleteRow = menu->addAction(tr("删除行"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [menu, grid](const QPoint &p) { menu->popup(grid->mapToGlobal(p)); });
    // Deleting the last remaining row would leave nothing to type into, so a blank one is put back
    // at once.
    connect(deleteRow, &QAction::triggered, this, [this] {
        if (!m_rows->isEmpty())
            m_rows->deleteRow();
        ensureBlankRow();
    });
    // The double click on a goods code chooses the component; it opens no
    // cell editor, so nothing stale is written back over the chosen goods.
    grid->view()->viewport()->installEventFilter(this);
    // A typed code or name is looked up when the row's code changes.
    m_rows->onFieldChange(QStringLiteral("GoodsCode"), [this](DataField f) {
        // Clearing the code looks nothing up; the row keeps its other values.
        const QString text = f.asString().trimmed();
        if (text.isEmpty())
            return;
        FillComponentByText(text);
        // After the cell's editor has written and closed.
        QMetaObject::invokeMethod(this, [this] { ensureBlankRow(); }, Qt::QueuedConnection);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TfrmSetBom::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the stored components of strGoodsNo. Rows are appended without emptying the dataset first,
// so each editor is meant for one run, as btnEditClick does by creating a new one.
void TfrmSetBom::IniForm()
{
    TfrmRootDialog::IniForm();
    blnOK = false;
    m_heading->setText(tr("编号：") + strGoodsCode + QStringLiteral("    ") + tr("名称：") + strGoodsName + QStringLiteral("    ") +
                       tr("规格：") + strGoodsModel);
    try {
        QSqlQuery q = connection().exec(QStringLiteral("SELECT c.CGoodsNo, g.GoodsCode, g.GoodsName, g.Model, g.BaseUnit, c.Quantity, "
                                                       "c.LoseRate FROM JBGoodsCombine c JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo "
                                                       "WHERE c.GoodsNo = :g ORDER BY g.GoodsCode"),
                                        {{QStringLiteral("g"), strGoodsNo}});
        // Without this, setting GoodsCode on each loaded row would start the look-up meant for
        // typed codes.
        DataSet::ChangeHandlerSuspender quiet(*m_rows);
        while (q.next()) {
            m_rows->append();
            for (int i = 0; i < 5; ++i)
                m_rows->setValue(i, q.value(i));
            m_rows->setValue(5, Decimal::fromVariant(q.value(5)).toVariant());
            m_rows->setValue(6, q.value(6).toDouble());
            m_rows->post();
        }
        ensureBlankRow();
        m_rows->first();
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// Looks a typed text up and fills the current row with the goods found. False covers no match, a
// refusal and an error alike, and the operator has been told in each of these cases but one: a
// goods number with no record.
bool TfrmSetBom::FillComponentByText(const QString &text)
{
    try {
        const QString found = stock::FindBomComponent(connection(), text);
        if (found.isEmpty()) {
            ShowHintMsg(tr("没有找到该商品！"), this);
            return false;
        }
        return FillComponent(found);
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
        return false;
    }
}

bool TfrmSetBom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_grid->view()->viewport() && !m_grid->isReadOnly()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex at = m_grid->view()->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && at.isValid()
            && m_grid->fieldName(at.column()).compare(QLatin1String("GoodsCode"), Qt::CaseInsensitive) == 0) {
            // The clicked row is a row of the view, while the dataset needs its own row number,
            // hence the mapping. Returning true swallows the double click.
            chooseComponent(m_grid->sourceRow(at.row()));
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, event);
}

// Called from the select dialog's signal, where an exception must not travel back through Qt's
// signal delivery.
void TfrmSetBom::fillReported(const QString &goodsNo)
{
    try {
        FillComponent(goodsNo);
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
    }
}

// First tries the text already in the row, and opens the select dialog only when that finds
// nothing or finds the goods the row already holds.
void TfrmSetBom::chooseComponent(int row)
{
    try {
        m_rows->checkBrowseMode();
        if (!m_rows->moveToRow(row))
            return;
        const QString text = m_rows->value(QStringLiteral("GoodsCode")).toString().trimmed();
        const QString found = stock::FindBomComponent(connection(), text);
        // A row's own goods is no choice: the dialog offers another.
        if (!found.isEmpty() && found != m_rows->value(QStringLiteral("CGoodsNo")).toString()) {
            FillComponent(found);
            ensureBlankRow();
            return;
        }
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
        return;
    }
    // The pointer destroys the dialog on every way out, including the return when the created
    // window is of another class.
    std::unique_ptr<QWidget> w(WindowRegistry::instance().create(QStringLiteral("TfrmSelectGoods"), this));
    auto *dialog = qobject_cast<TfrmSelectGoods *>(w.get());
    if (!dialog)
        return;
    const QString text = m_rows->value(QStringLiteral("GoodsCode")).toString().trimmed();
    dialog->CodeFieldValue = text;
    dialog->NameFieldValue = text;
    dialog->WhereSelect = QStringLiteral(" CombineFlag=1 ");
    // Captured by reference below, so the dialog must not outlive this call; its unique_ptr sees
    // to that.
    bool first = true;
    // Picking X, Y and Z on row 2 of 4, with row 4 blank: X replaces row 2, Y fills row 4, a new
    // row 5 takes Z, and the closing ensureBlankRow adds row 6.
    connect(dialog, &TfrmSelectGoods::goodsSelected, this, [this, &first](const QString &goodsNo) {
        // The first goods goes to the clicked row, the others each to a
        // blank row at the end.
        if (!first) {
            ensureBlankRow();
            m_rows->last();
        }
        first = false;
        fillReported(goodsNo);
    });
    execDialog(*dialog);
    ensureBlankRow();
}

// Keeps one empty row at the end for the next component and tells whether it had to add one. Goods
// number and code must both be empty: a code that found no goods still counts as content.
bool TfrmSetBom::ensureBlankRow()
{
    m_rows->checkBrowseMode();
    const int code = m_rows->fieldIndex(QStringLiteral("GoodsCode"));
    const int goods = m_rows->fieldIndex(QStringLiteral("CGoodsNo"));
    const int last = m_rows->recordCount() - 1;
    if (last >= 0 && m_rows->valueAt(last, goods).toString().isEmpty() && m_rows->valueAt(last, code).toString().isEmpty())
        return false;
    // Appending moves the current row to the new one, so the operator's place is remembered and
    // restored.
    const int here = m_rows->row();
    DataSet::ChangeHandlerSuspender quiet(*m_rows);
    m_rows->append();
    m_rows->post();
    if (here >= 0)
        m_rows->moveToRow(here);
    return true;
}

// Puts a goods into the current row, or refuses it. Callers must position the dataset first, and
// database errors pass through to them.
bool TfrmSetBom::FillComponent(const QString &goodsNo)
{
    Connection &conn = connection();
    QSqlQuery q = conn.exec(QStringLiteral("SELECT GoodsCode, GoodsName, Model, BaseUnit FROM JBGoods WHERE GoodsNo = :g"),
                            {{QStringLiteral("g"), goodsNo}});
    if (!q.next())
        return false;
    const QString name = q.value(1).toString();
    // Writing GoodsCode below would otherwise call the change handler, which leads back into this
    // method.
    DataSet::ChangeHandlerSuspender quiet(*m_rows);
    const QString refusal = stock::BomComponentRefusal(conn, strGoodsNo, goodsNo);
    const int f = m_rows->fieldIndex(QStringLiteral("CGoodsNo"));
    const int here = m_rows->row();
    bool twice = false;
    // The current row is left out, so choosing again the goods it already holds is no duplicate.
    for (int r = 0; r < m_rows->recordCount(); ++r)
        if (r != here && m_rows->valueAt(r, f).toString() == goodsNo)
            twice = true;
    if (!refusal.isEmpty() || twice) {
        // A new row goes; a row that held a component keeps it.
        const bool held = m_rows->row() >= 0 && !m_rows->originalValue(QStringLiteral("CGoodsNo")).toString().isEmpty();
        if (held)
            m_rows->cancel();
        else if (!m_rows->isEmpty())
            m_rows->deleteRow();
        ShowHintMsg(twice ? tr("商品") + name + tr(" 已存在！") : refusal, this);
        return false;
    }
    m_rows->setValue(QStringLiteral("CGoodsNo"), goodsNo);
    m_rows->setValue(QStringLiteral("GoodsCode"), q.value(0));
    m_rows->setValue(QStringLiteral("GoodsName"), name);
    m_rows->setValue(QStringLiteral("Model"), q.value(2));
    m_rows->setValue(QStringLiteral("BaseUnit"), q.value(3));
    // A replaced component starts again at quantity 1, while LoseRate is left alone: a row with 5
    // and 2 % becomes 1 and 2 %.
    m_rows->setValue(QStringLiteral("Quantity"), Decimal(1).toVariant());
    m_rows->post();
    return true;
}

void TfrmSetBom::btnOkClick()
{
    // Settles a row still being edited, so that the loop reads its final values.
    m_rows->checkBrowseMode();
    QList<stock::BomComponent> list;
    for (int r = 0; r < m_rows->recordCount(); ++r) {
        const auto v = [&](const char *f) { return m_rows->valueAt(r, m_rows->fieldIndex(QString::fromLatin1(f))); };
        // Rows are passed on as they stand, including the blank one at the end with its empty
        // goods number.
        list.append({v("CGoodsNo").toString(), Decimal::fromVariant(v("Quantity")), v("LoseRate").toDouble()});
    }
    try {
        stock::SaveBom(connection(), strGoodsNo, list);
    } catch (const std::exception &e) {
        ShowErrorMsg(planningFailureText(e), this);
        // After a failed save the dialog stays open with its rows, and blnOK remains false.
        return;
    }
    blnOK = true;
    accept();
}

} // namespace tolvex
