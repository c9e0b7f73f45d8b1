/*
 * Builds the window of one bill from its descriptor and moves it between browsing, new and edit
 * mode. The constructor creates the data sets, toolbar, header, line grid and bottom panel but
 * loads no bill; IniForm does that through OpenOrder, which fetches the module's SQL and hands
 * over to openMaster. Each opening reads the master row, then its lines, then the stored flags,
 * and from these sets the stamps, status text and action states. Two members steer what the user
 * may do: m_mode, set by SetsuiToolar, and m_stored, set by openMaster; applyActionStates has to
 * run after either changes. The remaining helpers keep the keyboard focus and a half-typed cell
 * consistent with the data.
 */
#include "bills/ui/TfrmRootOrder.h"

#include "bills/posting/PostingRoutines.h"
#include "bills/ui/BillPickers.h"
#include "foundation/mainwindow/MainMenuTable.h"
#include "foundation/metadata/ModuleColumns.h"
#include "foundation/rights/Rights.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/reports/DefaultTemplates.h"
#include "foundation/reports/PrintService.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/ui/TfrmSetColumns.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/ui/Messages.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Row count that padLines hands to AppendBlankRows each time the lines have been opened.
constexpr int kShownLines = 30;

} // namespace

// m_desc is a reference, so the descriptor must outlive the window. The order of construction
// matters: m_binder has to exist before buildHeader and addDisplay bind their boxes to it, and
// m_pnlMain before buildHeader uses it as parent.
TfrmRootOrder::TfrmRootOrder(const bills::BillDescriptor &desc, QWidget *parent) : TfrmRootMDI(parent), m_desc(desc)
{
    setObjectName(desc.moduleNo);
    setWindowTitle(QCoreApplication::translate("tolvex::bills::Captions", desc.caption.toUtf8().constData()));
    // These are keys rather than the statements that get run: OpenOrder passes them to
    // GetModuleSQL, which yields strMsql and strDSql.
    strMDataSQL = desc.masterSql;
    strDDataSQL = desc.detailSql;
    strMTableName = desc.masterTable;
    strDTableName = desc.detailTable;
    // Master and lines share one key column; openMaster filters both statements by it.
    strMTableID = desc.keyColumn;
    strDTableID = desc.keyColumn;
    // A bill opened from a report shows that bill.
    strMTableIDValue = session().takeDrillOrderNo();

    m_main = new DataSet(this);
    m_main->setObjectName(QStringLiteral("dtsMain"));
    m_detail = new DataSet(this);
    m_detail->setObjectName(QStringLiteral("dtsDetail"));
    m_binder = new DataBinder(m_main, this);
    m_detailModel = new DataSetModel(m_detail, this);

    buildToolbar();

    // Header
    m_pnlMain = new QWidget(this);
    m_pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *headerLayout = new QVBoxLayout(m_pnlMain);
    m_title = new QLabel(QCoreApplication::translate("tolvex::bills::Captions", desc.displayTitle().toUtf8().constData()),
                         m_pnlMain);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    m_title->setFont(f);
    headerLayout->addWidget(m_title);
    auto *stamps = new QHBoxLayout;
    m_imgCheck = new QLabel(tr("已审核"), m_pnlMain);
    m_imgCheck->setObjectName(QStringLiteral("imgCheck"));
    m_imgRed = new QLabel(tr("红字单据"), m_pnlMain);
    m_imgRed->setObjectName(QStringLiteral("imgRed"));
    m_imgHasRed = new QLabel(tr("已冲红"), m_pnlMain);
    m_imgHasRed->setObjectName(QStringLiteral("imgHasRed"));
    // The stamps start hidden; dtsMainAfterOpen shows the ones whose stored flag is 1.
    for (QLabel *l : {m_imgCheck, m_imgRed, m_imgHasRed}) {
        l->setStyleSheet(QStringLiteral("color: red; border: 2px solid red; padding: 2px; font-weight: bold;"));
        l->hide();
        stamps->addWidget(l);
    }
    stamps->addStretch(1);
    headerLayout->addLayout(stamps);
    m_headerGrid = new QGridLayout;
    headerLayout->addLayout(m_headerGrid);
    buildHeader(m_headerGrid);

    // Lines
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgDetail"));
    m_grid->setModel(m_detailModel);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setRowNumbersVisible(true);
    // The grid's current row and the lines' current row move together.
    connect(m_grid, &DataGrid::currentSourceRowChanged, this, [this](int row) {
        // m_syncing breaks the circle: moving the data set would signal the grid, which would
        // signal back here. A negative row means the grid has no current row, and an equal row
        // needs no move.
        if (m_syncing || row < 0 || row == m_detail->row())
            return;
        m_syncing = true;
        try {
            m_detail->moveToRow(row);
        } catch (const std::exception &e) {
            // Caught inside the slot so that the exception does not pass through Qt's signal
            // delivery and the flag is still cleared below. Were it left set, grid and lines would
            // stop following each other.
            ShowErrorMsg(QString::fromStdString(e.what()), this);
        }
        m_syncing = false;
    });
    auto followLines = [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        m_grid->setCurrentSourceRow(m_detail->row());
        m_syncing = false;
    };
    connect(m_detail, &DataSet::currentRowChanged, this, followLines);
    connect(m_detail, &DataSet::dataReset, this, followLines);

    // Bottom
    m_pnlBottom = new QWidget(this);
    m_pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(m_pnlBottom);
    // Adds a caption and a read-only box to the bottom panel. The box needs no "displayOnly" mark,
    // because SetsuiToolar only walks the children of m_pnlMain. It is also entered in m_controls,
    // so headerControl finds the audit columns too.
    auto addDisplay = [&](const QString &caption, const char *object, const char *column) {
        bottom->addWidget(new QLabel(caption, m_pnlBottom));
        auto *e = new QLineEdit(m_pnlBottom);
        e->setObjectName(QString::fromLatin1(object));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        bottom->addWidget(e);
        m_binder->bind(e, QString::fromLatin1(column));
        m_controls.insert(QString::fromLatin1(column).toLower(), e);
    };
    addDisplay(tr("审核日期"), "dbCheckDate", "CheckDate");
    addDisplay(tr("审核人"), "suidbCheckMan", "CheckMan");
    bottom->addWidget(new QLabel(tr("状态"), m_pnlBottom));
    m_status = new QLabel(m_pnlBottom);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    bottom->addWidget(m_status);
    bottom->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_pnlMain);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_pnlBottom);

    QAction *saveDesk = suiDetailMenu()->addAction(tr("保存列界面"));
    saveDesk->setObjectName(QStringLiteral("btSaveDesk"));
    QAction *editColumns = suiDetailMenu()->addAction(tr("修改模块列"));
    editColumns->setObjectName(QStringLiteral("NEdtColumn"));
    connect(saveDesk, &QAction::triggered, this, [this] { SaveGridColumns(m_grid, DDataSQL()); });
    connect(editColumns, &QAction::triggered, this, [this] {
        if (!DDataSQL().isEmpty())
            EditGridColumns(DDataSQL());
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { suiDetailMenu()->popup(m_grid->mapToGlobal(pos)); });
    connect(m_grid, &DataGrid::sortMarkingChanged, this, [this] {
        // Sorting is left alone while a bill is being entered or changed; SetsuiToolar switches
        // the marking off in those modes as well.
        if (m_mode != bills::WindowMode::Browse)
            return;
        QStringList parts;
        // Builds the sort text from the marked columns in their order: Price descending, then
        // SerialNo ascending gives "Price DESC,SerialNo ASC". With no marks the text is empty. A
        // sort that the data set refuses is dropped without a message.
        for (const DataGrid::SortKey &k : m_grid->sortKeys())
            parts << k.field + (k.order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        try {
            m_detail->setSort(parts.join(QLatin1Char(',')));
        } catch (const DataSetError &) {
        }
    });
    // Goes through the virtual hook, so a derived window can change what happens to a new line
    // without replacing the handler.
    m_detail->setHandler(DataSet::Event::AfterInsert, [this](DataSet &) { dtsDetailAfterInsert(); });
    // Where the focus was last inside the window: a grid's cell editor counts
    // as its grid, which outlives it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus that leaves the window, or goes nowhere, does not touch m_focusHome. It therefore
        // still names the last place inside when returnFocus needs it.
        if (!now || !isAncestorOf(now))
            return;
        QWidget *home = now;
        for (QWidget *p = now; p && p != this; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView *>(p)) {
                home = p;
                break;
            }
        m_focusHome = home;
    });
    // A value the lines refuse (a text typed into a number) is told, by the
    // column's caption, and the cell keeps its value.
    connect(m_detailModel, &DataSetModel::errorOccurred, this, [this](const QString &text) {
        QString shown = text;
        for (const GridColumn &c : m_grid->columns())
            if (!c.caption.isEmpty())
                shown.replace(QStringLiteral("“%1”").arg(c.field), QStringLiteral("“%1”").arg(c.caption), Qt::CaseInsensitive);
        ShowErrorMsg(shown, this);
    });
}

// Defined here rather than in the header because the unique_ptr members need the complete
// ReportDataSource to delete it, and the header only declares that class.
TfrmRootOrder::~TfrmRootOrder() = default;

// Both buildToolbar and applyActionStates rely on this list to keep a viewer from changing bills.
// A new action that writes must be added here, and its connect belongs in the block that viewOnly
// skips. The comparison is case-sensitive.
bool TfrmRootOrder::isWritingAction(QStringView name)
{
    static const char *const writing[] = {"bAdd", "bEdit", "bDeleteLine", "bDeleteOrder", "bCancel",
                                          "bSave", "bCheck", "bUnCheck", "bRed"};
    for (const char *w : writing)
        if (name == QLatin1String(w))
            return true;
    return false;
}

// Creates the toolbar, the pop-up menu and the shortcuts from one table, then connects the
// handlers. The captions are only marked for translation in the table and translated by tr() when
// the action gets its text.
void TfrmRootOrder::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("suitbHead"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // One row per action. Each row needs at least one of the two captions, since the action's text
    // is taken from whichever is there.
    struct Item
    {
        const char *action;
        const char *button;   // toolbar caption; nullptr: menu only
        const char *menu;     // pop-up caption; nullptr: toolbar only
        QKeySequence key;
        // Read only when the row has a toolbar caption, so it may be nullptr for a menu-only
        // action.
        const char *object;
    };
    const Item items[] = {
        {"bAdd", QT_TR_NOOP("新  增"), QT_TR_NOOP("新增"), QKeySequence(Qt::CTRL | Qt::Key_A), "suitbAdd"},
        {"bEdit", QT_TR_NOOP("修   改"), QT_TR_NOOP("修改"), QKeySequence(Qt::CTRL | Qt::Key_E), "suitbEdit"},
        {"bDeleteLine", QT_TR_NOOP("删除行"), QT_TR_NOOP("删除行"), QKeySequence(Qt::CTRL | Qt::Key_D), "suitbDeleteLine"},
        {"bDeleteOrder", QT_TR_NOOP("删  除"), QT_TR_NOOP("删除单"), QKeySequence(Qt::CTRL | Qt::Key_Delete), "suitbDeleteOrder"},
        {"bCancel", QT_TR_NOOP("取消"), QT_TR_NOOP("取消"), QKeySequence(Qt::CTRL | Qt::Key_B), "suitbCancel"},
        {"bSave", QT_TR_NOOP("保  存"), QT_TR_NOOP("保存"), QKeySequence(Qt::CTRL | Qt::Key_S), "suitbSave"},
        {"bCheck", QT_TR_NOOP("审 核"), QT_TR_NOOP("审核"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), "suitbCheck"},
        {"bUnCheck", QT_TR_NOOP("反审核"), QT_TR_NOOP("反审核"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U), "suitbUnCheck"},
        {"bRed", nullptr, QT_TR_NOOP("冲红"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R), "suitbRed"},
        {"bQuery", QT_TR_NOOP("查询单"), QT_TR_NOOP("查询单"), QKeySequence(Qt::CTRL | Qt::Key_Q), "suitbQuery"},
        {"bPrint", QT_TR_NOOP("打   印"), nullptr, QKeySequence(), "suitbPrint"},
        {"bExcel", QT_TR_NOOP("导  出"), nullptr, QKeySequence(), "suitbExcel"},
        {"bFirOrder", nullptr, QT_TR_NOOP("第一单"), QKeySequence(Qt::CTRL | Qt::Key_Home), nullptr},
        {"bPreOrder", nullptr, QT_TR_NOOP("上一单"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), nullptr},
        {"bNextOrder", nullptr, QT_TR_NOOP("下一单"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), nullptr},
        {"bLastOrder", nullptr, QT_TR_NOOP("最后单"), QKeySequence(Qt::CTRL | Qt::Key_End), nullptr},
        {"bQuit", QT_TR_NOOP("退 出"), nullptr, QKeySequence(), "suitbQuit"},
    };
    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("suiOrderMenu"));
    for (const Item &i : items) {
        QAction *a = action(QString::fromLatin1(i.action));
        if (m_desc.viewOnly && isWritingAction(QString::fromLatin1(i.action))) {
            // Neither shown nor bound to a key: the viewer cannot change a bill.
            a->setEnabled(false);
            continue;
        }
        // An action has a single text, shared by button and menu. Where both captions exist the
        // toolbar one wins, so the pop-up entry of bAdd also reads "新  增" with its spaces.
        a->setText(tr(i.button ? i.button : i.menu));
        if (!i.key.isEmpty()) {
            a->setShortcut(i.key);
            // The key works only while the focus is in this window or one of its children, so
            // several open bills can use the same keys. For that the action must be added to the
            // window itself, and the focus must be brought back after a dialog, which returnFocus
            // does.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
            a->setToolTip(i.key.toString(QKeySequence::PortableText));
        }
        if (i.menu)
            popup->addAction(a);
        if (i.button) {
            auto *tb = new QToolButton(m_toolbar);
            tb->setObjectName(QString::fromLatin1(i.object));
            tb->setDefaultAction(a);
            tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            m_toolbar->addWidget(tb);
            // The print button is split: a click on it triggers bPrint, while its arrow opens the
            // menu of templates.
            if (qstrcmp(i.action, "bPrint") == 0) {
                tb->setMenu(suiPrintMenu());
                tb->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
    // The copy of the shown bill into the copy files.
    if (QAction *copy = action(QStringLiteral("bCopy"))) {
        copy->setText(tr("复制单据"));
        popup->addAction(copy);
        connect(copy, &QAction::triggered, this, &TfrmRootOrder::bCopyExecute);
    }
    QAction *generated = new QAction(tr("生成单据"), this);
    // applyActionStates finds this action by its object name, so the two strings must stay equal.
    generated->setObjectName(QStringLiteral("bGenerated"));
    generated->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    generated->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(generated);
    popup->addAction(generated);
    connect(generated, &QAction::triggered, this, &TfrmRootOrder::bGeneratedExecute);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint &p) { popup->popup(mapToGlobal(p)); });

    // In a viewer the writing actions get no handler here at all, in addition to being disabled.
    if (!m_desc.viewOnly) {
        connect(action(QStringLiteral("bAdd")), &QAction::triggered, this, &TfrmRootOrder::bAddExecute);
        connect(action(QStringLiteral("bEdit")), &QAction::triggered, this, &TfrmRootOrder::bEditExecute);
        connect(action(QStringLiteral("bDeleteLine")), &QAction::triggered, this, &TfrmRootOrder::bDeleteLineExecute);
        connect(action(QStringLiteral("bDeleteOrder")), &QAction::triggered, this, &TfrmRootOrder::bDeleteOrderExecute);
        connect(action(QStringLiteral("bCancel")), &QAction::triggered, this, &TfrmRootOrder::bCancelExecute);
        connect(action(QStringLiteral("bSave")), &QAction::triggered, this, &TfrmRootOrder::bSaveExecute);
        connect(action(QStringLiteral("bCheck")), &QAction::triggered, this, &TfrmRootOrder::bCheckExecute);
        connect(action(QStringLiteral("bRed")), &QAction::triggered, this, &TfrmRootOrder::bRedExecute);
        connect(action(QStringLiteral("bUnCheck")), &QAction::triggered, this, &TfrmRootOrder::bUnCheckExecute);
    }
    connect(action(QStringLiteral("bQuery")), &QAction::triggered, this, &TfrmRootOrder::bQueryExecute);
    connect(action(QStringLiteral("bFirOrder")), &QAction::triggered, this, &TfrmRootOrder::bFirOrderExecute);
    connect(action(QStringLiteral("bPreOrder")), &QAction::triggered, this, &TfrmRootOrder::bPreOrderExecute);
    connect(action(QStringLiteral("bNextOrder")), &QAction::triggered, this, &TfrmRootOrder::bNextOrderExecute);
    connect(action(QStringLiteral("bLastOrder")), &QAction::triggered, this, &TfrmRootOrder::bLastOrderExecute);
    connect(action(QStringLiteral("bExcel")), &QAction::triggered, this, &TfrmRootOrder::bExcelExecute);
    connect(action(QStringLiteral("bPrint")), &QAction::triggered, this, &TfrmRootOrder::bPrintExecute);
    connect(action(QStringLiteral("bQuit")), &QAction::triggered, this, [this] { close(); });
}

// Lays out pairs of grid columns, a caption followed by its box. Row 0 holds the three fixed boxes
// and the descriptor's fields follow from row 1, three to a row.
void TfrmRootOrder::buildHeader(QGridLayout *grid)
{
    struct Fixed
    {
        const char *caption;
        const char *object;
        const char *column;
    };
    const Fixed fixed[] = {{QT_TR_NOOP("单据编号"), "dbOrderNo", "OrderNo"},
                           {QT_TR_NOOP("单据日期"), "dbOrderDate", "OrderDate"},
                           {QT_TR_NOOP("制单人"), "suidbOperator", "Operator"}};
    int col = 0;
    for (const Fixed &x : fixed) {
        grid->addWidget(new QLabel(tr(x.caption), m_pnlMain), 0, col * 2);
        auto *e = new QLineEdit(m_pnlMain);
        e->setObjectName(QString::fromLatin1(x.object));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        // Tells SetsuiToolar to skip this box; without the mark it would become writable in new
        // and edit mode.
        e->setProperty("displayOnly", true);
        grid->addWidget(e, 0, col * 2 + 1);
        m_binder->bind(e, QString::fromLatin1(x.column));
        m_controls.insert(QString::fromLatin1(x.column).toLower(), e);
        ++col;
    }
    int index = 0;
    for (const bills::HeaderField &h : m_desc.header) {
        // The field with index 4 lands in row 1 + 4 / 3 = 2 and pair 4 % 3 = 1, so its caption is
        // in grid column 2 and its box in column 3.
        const int row = 1 + index / 3;
        const int c = index % 3;
        ++index;
        grid->addWidget(new QLabel(QCoreApplication::translate("tolvex::bills::Captions", h.caption.toUtf8().constData()),
                                   m_pnlMain),
                        row, c * 2);
        QWidget *control = nullptr;
        if (h.kind == bills::HeaderField::Date) {
            auto *d = new QDateEdit(m_pnlMain);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            control = d;
        } else {
            auto *e = new QLineEdit(m_pnlMain);
            if (h.kind == bills::HeaderField::Display) {
                e->setReadOnly(true);
                e->setProperty("displayOnly", true);
            }
            control = e;
        }
        control->setObjectName(h.objectName);
        control->setProperty("Tag", h.tag);
        if (h.kind == bills::HeaderField::LookUp) {
            // Box and button share a small container so that together they fill one cell of the
            // grid. The button carries the same Tag as the box.
            auto *box = new QWidget(m_pnlMain);
            auto *hl = new QHBoxLayout(box);
            hl->setContentsMargins(0, 0, 0, 0);
            hl->setSpacing(1);
            hl->addWidget(control, 1);
            auto *button = new QToolButton(box);
            // The button is named after its box, with a leading "suidb" (five characters) cut off:
            // "suidbDepot" gives "btDepot", while "dbDepot" gives "btdbDepot".
            button->setObjectName(QStringLiteral("bt") + h.objectName.mid(h.objectName.startsWith(QLatin1String("suidb")) ? 5 : 0));
            button->setText(QStringLiteral("..."));
            button->setProperty("Tag", h.tag);
            button->setFocusPolicy(Qt::NoFocus);
            hl->addWidget(button);
            grid->addWidget(box, row, c * 2 + 1);
        } else {
            grid->addWidget(control, row, c * 2 + 1);
        }
        // The cast holds because a LookUp field always took the QLineEdit branch above. Whoever
        // gives this kind another control must change the binding too.
        if (h.kind == bills::HeaderField::LookUp)
            m_binder->bindOnFinish(static_cast<QLineEdit *>(control), h.column);
        else
            m_binder->bind(control, h.column);
        // Keys are stored in lower case and headerControl lowers its argument as well, so the case
        // of a column name does not matter. If a column appears twice, the later box replaces the
        // earlier one in this map.
        m_controls.insert(h.column.toLower(), control);
    }
}

QWidget *TfrmRootOrder::headerControl(const QString &column) const { return m_controls.value(column.toLower()); }

// ---------------------------------------------------------------------------
// Opening

void TfrmRootOrder::IniForm()
{
    // Hidden up front because OpenOrder can return before dtsMainAfterOpen has a chance to set the
    // stamps.
    m_imgCheck->hide();
    m_imgRed->hide();
    m_imgHasRed->hide();
    OpenOrder();
    initDbGrid(m_grid, DDataSQL());
    try {
        // An administrator is accepted without asking the database. For others a failed query
        // counts as a missing right, so the cost columns stay hidden.
        m_grid->setCostVisible(isAdministrator() || HasModuleRight(connection(), QStringLiteral("CostPriceView")));
    } catch (const DbError &) {
        m_grid->setCostVisible(false);
    }
    m_grid->setCostColumns({QStringLiteral("CKPrice"), QStringLiteral("CKAmount")});
    SetFooterSum();
    DrawSerialColumn(m_grid);
    IniPrintMenu();
    // The constructor has already put the drill number into strMTableIDValue and OpenOrder has
    // used it, so the session's copy is no longer needed.
    session().strDrillOrderNo.clear();
}

void TfrmRootOrder::OpenOrder()
{
    // Browse mode comes first, so that each early return below leaves a read-only window. The
    // master is not opened when its SQL or key field is missing, nor when lines are configured but
    // their SQL is missing.
    SetsuiToolar(3);
    strMsql = GetModuleSQL(connection(), MDataSQL());
    if (strMsql.isEmpty())
        return;
    if (GetModuleKeyField(connection(), MDataSQL()).isEmpty())
        return;
    if (!DDataSQL().isEmpty()) {
        strDSql = GetModuleSQL(connection(), DDataSQL());
        if (strDSql.isEmpty())
            return;
    }
    openMaster(strMTableIDValue);
}

// Opens master, lines and stored flags for one number, then brings the window in line with them.
// Returns false without a message when no master SQL was loaded, and with one when an exception
// stops the opening; strMTableIDValue and the mode are then unchanged.
bool TfrmRootOrder::openMaster(const QString &orderNo)
{
    if (strMsql.isEmpty())
        return false;
    try {
        const QString key = m_desc.keyColumn;
        // A condition that is never true returns no row but still gives the data set its columns,
        // so an empty bill has fields to show. The clauses are appended as text, so the module's
        // SQL must not end in a where clause of its own and must name its table "a".
        if (orderNo.isEmpty())
            m_main->open(connection(), strMsql + QStringLiteral(" where 1=2"));
        else
            m_main->open(connection(), strMsql + QStringLiteral(" where a.%1 = :n").arg(key), {{QStringLiteral("n"), orderNo}});
        if (!strDSql.isEmpty()) {
            // Keeps the controls attached to the lines quiet until the end of this block, while
            // the lines are being replaced.
            DataSet::ControlsDisabler quiet(*m_detail);
            // The lines follow the number found in the master row, not the one asked for. A number
            // that does not exist therefore gives an empty master and no lines.
            const QString masterNo = m_main->isEmpty() ? QString() : m_main->value(key).toString();
            if (masterNo.isEmpty())
                m_detail->open(connection(), strDSql + QStringLiteral(" where 1=2"));
            else
                m_detail->open(connection(), strDSql + QStringLiteral(" where a.%1 = :n Order By a.SerialNo").arg(key),
                               {{QStringLiteral("n"), masterNo}});
        }
        // Read last, since it needs the number of the master just opened. The stamps, the status
        // and applyActionStates all work from this value.
        m_stored = bills::readStoredFlags(connection(), m_desc, m_main->isEmpty() ? QString() : m_main->value(key).toString());
    } catch (const std::exception &) {
        ShowErrorMsg(tr("该模块SQL语句有语法错误"), this);
        return false;
    }
    // When no row was found the requested number is kept, so RefreshOrder will ask for the same
    // bill again.
    strMTableIDValue = m_main->isEmpty() ? orderNo : m_main->value(m_desc.keyColumn).toString();
    // The hooks run before applyActionStates, so what a hook does to the enabled state of an
    // action handled there is overwritten. The signal comes last, when header, lines and actions
    // already show the new bill.
    dtsMainAfterOpen();
    dtsDetailAfterOpen();
    m_binder->refresh();
    applyActionStates();
    emit billShown(strMTableIDValue);
    return true;
}

// Each stamp depends on its own flag, so several can show at once, while the status label holds a
// single text chosen by status(). For None the label is emptied, which also removes the text of
// the bill shown before.
void TfrmRootOrder::dtsMainAfterOpen()
{
    const int check = m_stored.checkFlag;
    m_imgCheck->setVisible(check == 1);
    m_imgRed->setVisible(m_stored.redFlag == 1);
    m_imgHasRed->setVisible(m_stored.hasRed == 1);
    QString status;
    switch (m_stored.status()) {
    case bills::BillStatus::None: break;
    case bills::BillStatus::Unaudited: status = tr("未审核"); break;
    case bills::BillStatus::Audited: status = tr("已审核"); break;
    case bills::BillStatus::Reversed: status = tr("已冲红"); break;
    case bills::BillStatus::RedCopy: status = tr("红字单据"); break;
    }
    m_status->setText(status);
}

void TfrmRootOrder::dtsDetailAfterOpen()
{
    // A bill without lines (the master plan) has no line numbers.
    intSeria = m_detail->hasField(QStringLiteral("SerialNo")) ? int(GetDataSetMaxInt(*m_detail, QStringLiteral("SerialNo"))) : 0;
    if (m_desc.hasLines())
        padLines();
}

void TfrmRootOrder::dtsDetailAfterInsert()
{
    if (!m_detail->hasField(QStringLiteral("SerialNo")))
        return;
    // Keeps the change handler for SerialNo from running while the number is written, as this is
    // not an entry by the user.
    DataSet::ChangeHandlerSuspender still(*m_detail, {QStringLiteral("SerialNo")});
    m_detail->setValue(QStringLiteral("SerialNo"), ++intSeria);
}

void TfrmRootOrder::padLines()
{
    // The lines are never opened when the bill has no detail SQL, and there is nothing to pad
    // then.
    if (!m_detail->isActive())
        return;
    AppendBlankRows(*m_detail, kShownLines);
}

void TfrmRootOrder::SetFooterSum() { m_grid->setFooterSums(m_desc.footerColumns); }

// A right is granted only when the action's tag is exactly 1; any other value denies it. Delete
// line, save and cancel have no right of their own here.
bills::ActionRights TfrmRootOrder::rights() const
{
    bills::ActionRights r;
    r.add = actionTag(QStringLiteral("bAdd")) == 1;
    r.edit = actionTag(QStringLiteral("bEdit")) == 1;
    r.deleteOrder = actionTag(QStringLiteral("bDeleteOrder")) == 1;
    r.print = actionTag(QStringLiteral("bPrint")) == 1;
    r.excel = actionTag(QStringLiteral("bExcel")) == 1;
    r.check = actionTag(QStringLiteral("bCheck")) == 1;
    r.red = actionTag(QStringLiteral("bRed")) == 1;
    r.unCheck = actionTag(QStringLiteral("bUnCheck")) == 1;
    return r;
}

// Works out anew which actions are enabled, from the mode, the stored flags and the operator's
// rights. It keeps no state, so it can be called as often as needed.
void TfrmRootOrder::applyActionStates()
{
    const bills::ActionStates s = bills::enabledActions(m_mode, m_stored, rights(), m_desc.hasRed);
    auto set = [this](const char *name, bool on) {
        const QString n = QString::fromLatin1(name);
        // In a viewer the writing actions stay off whatever enabledActions answers.
        action(n)->setEnabled(on && !(m_desc.viewOnly && isWritingAction(n)));
    };
    set("bAdd", s.add);
    set("bEdit", s.edit);
    set("bDeleteLine", s.deleteLine);
    set("bDeleteOrder", s.deleteOrder);
    set("bCancel", s.cancel);
    set("bSave", s.save);
    set("bCheck", s.check);
    set("bUnCheck", s.unCheck);
    set("bRed", s.red);
    set("bQuery", s.query);
    set("bPrint", s.print);
    set("bExcel", s.excel);
    for (const char *n : {"bFirOrder", "bPreOrder", "bNextOrder", "bLastOrder"})
        set(n, s.navigate);
    set("bQuit", true);
    if (QAction *g = findChild<QAction *>(QStringLiteral("bGenerated")))
        g->setEnabled(m_mode == bills::WindowMode::Browse && !generatedBill().second.isEmpty());
}

void TfrmRootOrder::SetsuiToolar(int mode)
{
    // 1 means a new bill and 2 an edit; any other value, such as the 3 used in this class, means
    // browsing.
    m_mode = mode == 1 ? bills::WindowMode::New : mode == 2 ? bills::WindowMode::Edit : bills::WindowMode::Browse;
    const bool writable = m_mode != bills::WindowMode::Browse;
    // The search goes through all levels, so it reaches the look-up boxes inside their containers
    // and the boxes a derived window adds to this panel. Only line, date and plain text edits are
    // switched; other kinds of control keep their state.
    for (QWidget *w : m_pnlMain->findChildren<QWidget *>()) {
        if (w->property("displayOnly").toBool())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(!writable);
        else if (auto *d = qobject_cast<QDateEdit *>(w))
            d->setReadOnly(!writable);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setReadOnly(!writable);
    }
    m_detailModel->setReadOnly(!writable);
    m_grid->setReadOnly(!writable);
    m_grid->setSortMarkingEnabled(!writable);
    // Has to follow the change of m_mode, which it reads.
    applyActionStates();
}

void TfrmRootOrder::BrowseOrder() { SetsuiToolar(3); }

// Reads the bill from the database again under the same number and leaves the mode as it is.
void TfrmRootOrder::RefreshOrder() { openMaster(strMTableIDValue); }

void TfrmRootOrder::showBill(const QString &orderNo)
{
    strMTableIDValue = orderNo;
    // At this point the action states still come from the previous bill's flags; openMaster sets
    // them again once the new flags are read.
    SetsuiToolar(3);
    openMaster(orderNo);
    returnFocus();
}

void TfrmRootOrder::returnFocus()
{
    QWidget *f = QApplication::focusWidget();
    if (f && isAncestorOf(f))
        return;
    QWidget *home = m_focusHome;
    // m_focusHome is a QPointer and becomes null when its widget is destroyed. A widget that was
    // hidden, disabled or moved out of the window cannot serve either, so the grid's view takes
    // over. Visibility is tested relative to this window, so the window itself need not be visible
    // yet.
    if (!home || !isAncestorOf(home) || !home->isVisibleTo(this) || !home->isEnabled())
        home = m_grid->view();
    home->setFocus(Qt::OtherFocusReason);
}

// Call this before reading the lines, for instance ahead of a save, or the text still in the cell
// editor is not among them.
void TfrmRootOrder::commitTypedCell()
{
    QWidget *f = QApplication::focusWidget();
    // If the view itself has the focus, no cell is being typed and there is nothing to hand over.
    if (!f || !m_grid->isAncestorOf(f) || qobject_cast<QAbstractItemView *>(f))
        return;
    // The editor hands its value over as it loses the focus to its grid.
    for (QWidget *p = f->parentWidget(); p && p != m_grid; p = p->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(p)) {
            view->setFocus(Qt::OtherFocusReason);
            return;
        }
}

} // namespace tolvex
