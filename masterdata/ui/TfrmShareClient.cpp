/*
 * Drives a two-page window that shares clients with other operators or transfers them. On the
 * first page the clients are searched and ticked; on the second, operators are moved between an
 * available and a chosen list and a reason is written. finishClick gathers the ticks, chosen
 * operators, reason and source operator into one ClientChange and hands it to applyClientChange.
 * Both windows are the same class, with m_kind deciding the messages, the confirmation and the
 * choice of owner. IniForm opens the three datasets, and the other steps work on these.
 */
#include "masterdata/ui/TfrmShareClient.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "masterdata/ui/TfrmTypeBase.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/Connection.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// The name is read as Latin-1, so object names passed here must be plain literals; the parent owns
// the button.
QPushButton *wizardButton(QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Shows one operator list as whole, read-only rows. Model and grid belong to the parent, while the
// dataset stays with the caller, since moveOne changes the dataset and not the grid.
DataGrid *operatorGrid(QWidget *parent, DataSet *rows, const char *name)
{
    auto *model = new DataSetModel(rows, parent);
    model->setReadOnly(true);
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    return grid;
}

// The fields moveOne carries from one list to the other; a field left out here would be lost on
// the way. UserNo is not shown in the grids but must be among them, because finishClick reads it
// for the targets.
const char *const kOperatorFields[] = {"UserNo", "UserCode", "UserName", "DepartmentName"};

} // namespace

// Lays out both pages and connects them, without touching the database; lists and combo boxes stay
// empty until IniForm.
ClientChangeWindow::ClientChangeWindow(ClientChangeKind kind, QWidget *parent) : TfrmRootMDI(parent), m_kind(kind)
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcMain"));

    // ---- page 0: the clients
    auto *page0 = new QWidget(m_pages);
    page0->setObjectName(QStringLiteral("tsQuery"));
    auto line = [page0](const char *name) {
        auto *e = new QLineEdit(page0);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto combo = [page0](const char *name) {
        auto *c = new QComboBox(page0);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    m_code = line("suiEdtClientCode");
    m_name = line("suiEdtClientNAme");
    m_level = combo("suiCmbLevel");
    m_source = combo("suiCmbSource");
    m_type = line("suiEdtClientType");
    m_status = combo("suiCmbStatus");
    auto *typeButton = wizardButton(page0, QStringLiteral("......."), "btClientType");
    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(tr("客户编号"), page0), 0, 0);
    boxes->addWidget(m_code, 0, 1);
    boxes->addWidget(new QLabel(tr("客户名称"), page0), 0, 2);
    boxes->addWidget(m_name, 0, 3);
    boxes->addWidget(new QLabel(tr("客户等级"), page0), 0, 4);
    boxes->addWidget(m_level, 0, 5);
    boxes->addWidget(new QLabel(tr("客户来源"), page0), 1, 0);
    boxes->addWidget(m_source, 1, 1);
    boxes->addWidget(new QLabel(tr("客户类别"), page0), 1, 2);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(m_type, 1);
    typeRow->addWidget(typeButton);
    boxes->addLayout(typeRow, 1, 3);
    boxes->addWidget(new QLabel(tr("客户状态"), page0), 1, 4);
    boxes->addWidget(m_status, 1, 5);
    auto *query = wizardButton(page0, tr("查   询"), "suiButton1");
    boxes->addWidget(query, 0, 6, 2, 1);

    m_ownerGroup = new QGroupBox(tr("选择所属用户"), page0);
    m_ownerGroup->setObjectName(QStringLiteral("suigrpOperator"));
    m_owner = new QComboBox(m_ownerGroup);
    m_owner->setObjectName(QStringLiteral("dbCmbOperator"));
    (new QHBoxLayout(m_ownerGroup))->addWidget(m_owner);
    // Hidden until IniForm finds that an administrator is transferring clients.
    m_ownerGroup->setVisible(false);

    m_clients = new DataSet(this);
    m_clients->setObjectName(QStringLiteral("dtsClient"));
    // Left editable, unlike the models of the operator lists, because the tick in SelectFlag is
    // set in the grid itself.
    m_clientModel = new DataSetModel(m_clients, this);
    m_clientGrid = new DataGrid(page0);
    m_clientGrid->setObjectName(QStringLiteral("dbgClient"));
    m_clientGrid->setModel(m_clientModel);
    {
        // The order of the entries is the order of the columns. QT_TR_NOOP only marks a caption
        // for translation; tr() in the loop below looks it up when the window is built.
        const struct
        {
            const char *field;
            const char *caption;
            int width;
        } cols[] = {{"SelectFlag", QT_TR_NOOP("选择"), 40},         {"ClientCode", QT_TR_NOOP("客户代码"), 90},
                    {"ClientName", QT_TR_NOOP("客户名称"), 160},    {"TypeName", QT_TR_NOOP("客户区域"), 90},
                    {"LevelName", QT_TR_NOOP("客户级别"), 80},      {"ClientKindName", QT_TR_NOOP("客户类型"), 80},
                    {"KHSoureceName", QT_TR_NOOP("客户来源"), 80},  {"KHStatusNAme", QT_TR_NOOP("客户状态"), 80},
                    {"CreaditNAme", QT_TR_NOOP("信用等级"), 80},    {"IndustryName", QT_TR_NOOP("行业类型"), 80},
                    {"Demand", QT_TR_NOOP("客户需求描述"), 200}};
        QList<GridColumn> columns;
        int n = 0;
        for (const auto &c : cols) {
            GridColumn g;
            g.field = QString::fromLatin1(c.field);
            g.caption = tr(c.caption);
            g.width = c.width;
            g.readOnly = n++ >= 2;
            columns << g;
        }
        m_clientGrid->setColumns(columns);
    }
    auto *all = wizardButton(page0, tr("全选"), "SpeedButton5");
    auto *none = wizardButton(page0, tr("全清"), "SpeedButton6");
    auto *next = wizardButton(page0, tr("下一步"), "suibtNext");
    auto *cancel0 = wizardButton(page0, tr("取  消"), "suibtCancel");
    auto *bottom0 = new QHBoxLayout;
    bottom0->addWidget(all);
    bottom0->addWidget(none);
    bottom0->addWidget(m_ownerGroup);
    bottom0->addStretch();
    bottom0->addWidget(next);
    bottom0->addWidget(cancel0);
    auto *l0 = new QVBoxLayout(page0);
    l0->addLayout(boxes);
    l0->addWidget(m_clientGrid, 1);
    l0->addLayout(bottom0);

    // ---- page 1: the operators
    auto *page1 = new QWidget(m_pages);
    page1->setObjectName(QStringLiteral("tsOperator"));
    m_available = new DataSet(this);
    m_available->setObjectName(QStringLiteral("dtsOperator"));
    m_chosen = new DataSet(this);
    m_chosen->setObjectName(QStringLiteral("dtsSelectOperator"));
    m_availableGrid = operatorGrid(page1, m_available, "dbgOperator");
    m_chosenGrid = operatorGrid(page1, m_chosen, "dbgSelectOPerator");
    QList<GridColumn> opColumns;
    // UserNo and DepartmentName are in the datasets too but get no column here.
    for (const auto &[f, c] : {std::pair{"UserCode", QT_TR_NOOP("操作员代码")}, std::pair{"UserName", QT_TR_NOOP("操作员名称")}}) {
        GridColumn g;
        g.field = QString::fromLatin1(f);
        g.caption = tr(c);
        g.width = 100;
        opColumns << g;
    }
    // The same columns serve both grids, so an operator looks alike on either side.
    m_availableGrid->setColumns(opColumns);
    m_chosenGrid->setColumns(opColumns);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    auto *one = wizardButton(page1, QStringLiteral(">"), "btAddOne");
    auto *every = wizardButton(page1, QStringLiteral(">>"), "btAddAll");
    auto *back = wizardButton(page1, QStringLiteral("<"), "btDelOne");
    auto *everyBack = wizardButton(page1, QStringLiteral("<<"), "btDelAll");
    for (QPushButton *b : {one, every, back, everyBack})
        moves->addWidget(b);
    moves->addStretch();
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_availableGrid, 1);
    lists->addLayout(moves);
    lists->addWidget(m_chosenGrid, 1);
    m_reason = new QPlainTextEdit(page1);
    m_reason->setObjectName(QStringLiteral("memReason"));
    m_reason->setMaximumHeight(80);
    auto *prior = wizardButton(page1, tr("上一步"), "suibtPrior");
    auto *cancel1 = wizardButton(page1, tr("取  消"), "suibtCancel1");
    auto *finish = wizardButton(page1, tr("完  成"), "suibtFinish");
    auto *bottom1 = new QHBoxLayout;
    bottom1->addStretch();
    bottom1->addWidget(prior);
    bottom1->addWidget(cancel1);
    bottom1->addWidget(finish);
    auto *l1 = new QVBoxLayout(page1);
    l1->addLayout(lists, 1);
    l1->addWidget(new QLabel(tr("转移原因"), page1));
    l1->addWidget(m_reason);
    l1->addLayout(bottom1);

    m_pages->addWidget(page0);
    m_pages->addWidget(page1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    connect(query, &QPushButton::clicked, this, &ClientChangeWindow::queryClick);
    connect(typeButton, &QPushButton::clicked, this, &ClientChangeWindow::pickClientType);
    connect(all, &QPushButton::clicked, this, [this] { selectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { selectAll(false); });
    connect(next, &QPushButton::clicked, this, &ClientChangeWindow::nextClick);
    // Both cancel buttons just close the window, without going through finishClick, so no change
    // is applied.
    connect(cancel0, &QPushButton::clicked, this, &QWidget::close);
    connect(cancel1, &QPushButton::clicked, this, &QWidget::close);
    connect(prior, &QPushButton::clicked, this, &ClientChangeWindow::priorClick);
    connect(finish, &QPushButton::clicked, this, &ClientChangeWindow::finishClick);
    connect(one, &QPushButton::clicked, this, [this] { moveOne(true); });
    connect(every, &QPushButton::clicked, this, [this] { moveAll(true); });
    connect(back, &QPushButton::clicked, this, [this] { moveOne(false); });
    connect(everyBack, &QPushButton::clicked, this, [this] { moveAll(false); });
    // A double click moves the operator across. The dataset is put on that row first, because
    // moveOne works on the dataset's current row.
    connect(m_availableGrid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_available->moveToRow(row);
        moveOne(true);
    });
    connect(m_chosenGrid, &DataGrid::rowDoubleClicked, this, [this](int row) {
        m_chosen->moveToRow(row);
        moveOne(false);
    });
    // Keeps each dataset on the row its grid shows as current; the arrow buttons rely on this, as
    // they pass no row. A negative row, when the grid has none, is ignored.
    for (auto [grid, rows] : {std::pair{m_availableGrid, m_available}, std::pair{m_chosenGrid, m_chosen},
                              std::pair{m_clientGrid, m_clients}}) {
        connect(grid, &DataGrid::currentSourceRowChanged, this, [rows](int row) {
            if (row >= 0 && row != rows->row())
                rows->moveToRow(row);
        });
    }
}

// The rights condition for the logged-in operator. The first listing and each later search pass it
// on, so a search cannot leave it out.
QString ClientChangeWindow::visibility() const
{
    return GetClientRightWhere(mainConnection(), session().strUserNo, session().strUserCode, false);
}

// Fills a search box from the first column of a statement. The empty entry in front lets the
// operator leave that criterion blank. Errors are not caught here; the caller must do so.
void ClientChangeWindow::fillNames(QComboBox *box, const QString &sql)
{
    box->clear();
    box->addItem(QString());
    QSqlQuery q = mainConnection().exec(sql);
    while (q.next())
        box->addItem(q.value(0).toString());
}

// Opens the client list, both operator lists and the search boxes in one try block: an error in
// one step skips the steps after it and is reported once.
void ClientChangeWindow::IniForm()
{
    TfrmRootMDI::IniForm();
    m_pages->setCurrentIndex(0);
    try {
        Connection &c = mainConnection();
        // The empty search sets no criteria, so the list starts with the clients the visibility
        // condition lets through.
        listClientsForChange(c, {}, visibility(), *m_clients);
        m_available->open(c, availableOperatorsSql());
        // WHERE 1=0 gives the chosen list the columns of the available list but no rows, so
        // moveOne finds the same fields on both sides.
        m_chosen->open(c, QStringLiteral("SELECT * FROM (%1) x WHERE 1=0").arg(availableOperatorsSql()));
        fillNames(m_level, QStringLiteral("SELECT LevelName FROM JBClientLevel ORDER BY LevelCode"));
        fillNames(m_source, QStringLiteral("SELECT KHSoureceName FROM KHBSourece ORDER BY KHSoureceCode"));
        fillNames(m_status, QStringLiteral("SELECT KHStatusNAme FROM KHBStatus ORDER BY KHStatusCode"));
        // Only a transfer can have another source than the person logged in, and only an
        // administrator may choose it. When sharing, the left side is already false and
        // IsAdminUser is not asked.
        const bool admin = m_kind == ClientChangeKind::Transfer && IsAdminUser(c, session().strUserCode);
        m_ownerGroup->setVisible(admin);
        m_ownerChosen = admin;
        if (admin) {
            m_owner->clear();
            QSqlQuery q = c.exec(ownerOperatorsSql());
            // Column 1 is shown and column 0 is kept as the item's data; finishClick reads them
            // back as the source's name and number, so the statement must keep this order.
            while (q.next())
                m_owner->addItem(q.value(1).toString(), q.value(0).toString());
            // With no operators to offer, the index is -1, meaning no selection.
            m_owner->setCurrentIndex(m_owner->count() > 0 ? 0 : -1);
        }
    } catch (const DbError &e) {
        ShowErrorMsg(tr("打开数据失败！原因：") + e.reason(), this);
    }
}

// Refills the client list from the six boxes. Ticks count only for rows in that list, because
// tickedClients reads m_clients alone.
void ClientChangeWindow::queryClick()
{
    // The values are assigned by position, so they must follow the order of ClientSearch's
    // members: code, name, type, level, source, status.
    const ClientSearch search{m_code->text(),         m_name->text(),          m_type->text(),
                              m_level->currentText(), m_source->currentText(), m_status->currentText()};
    try {
        listClientsForChange(mainConnection(), search, visibility(), *m_clients);
    } catch (const Error &e) {
        ShowErrorMsg(tr("打开数据失败！原因：") + e.text(), this);
    }
}

// Opens the list on one client by way of the ordinary search, so whatever stands in the other
// boxes still narrows the result.
void ClientChangeWindow::showClient(const QString &clientCode)
{
    m_code->setText(clientCode);
    queryClick();
}

// The picker's return value serves only to tell a choice from a cancel; the box receives the name.
// After a cancel, the text already there stays.
void ClientChangeWindow::pickClientType()
{
    QString name;
    if (!PickType(TypeTreeKind::ClientType, this, &name).isEmpty())
        m_type->setText(name);
}

// Ticks or clears the rows of the current list, and does nothing when the list could not be
// opened.
void ClientChangeWindow::selectAll(bool on)
{
    if (m_clients->isActive())
        SetAllRowsFlag(*m_clients, on, QStringLiteral("SelectFlag"));
}

// Returns the ClientNo of each ticked row, not the ClientCode shown in the grid. A list that is
// not open gives an empty result, which nextClick treats as nothing ticked.
QStringList ClientChangeWindow::tickedClients() const
{
    QStringList out;
    if (!m_clients->isActive())
        return out;
    // A tick just set may still be in an unfinished edit; posting it first makes it count in the
    // loop below.
    if (m_clients->isEditing())
        m_clients->post();
    // The field positions are looked up once, before the loop, rather than for each row.
    const int flag = m_clients->fieldIndex(QStringLiteral("SelectFlag"));
    const int no = m_clients->fieldIndex(QStringLiteral("ClientNo"));
    for (int r = 0; r < m_clients->recordCount(); ++r) {
        const RowRef row = m_clients->rowRef(r);
        // Only the value 1 is a tick; a null flag converts to 0 and is passed over.
        if (row.value(flag).toInt() == 1)
            out << row.value(no).toString();
    }
    return out;
}

// The second page is reached only with at least one client ticked.
void ClientChangeWindow::nextClick()
{
    if (tickedClients().isEmpty()) {
        ShowHintMsg(tr("请选择客户"), this);
        return;
    }
    // A line made from the kind of change and the operator's name is added below what is already
    // in the box, so text typed earlier is kept.
    m_reason->appendPlainText(clientChangeReasonLine(m_kind, session().strUserName));
    m_pages->setCurrentIndex(1);
}

// Nothing is reset on the way back: ticks, chosen operators and the reason stay as they are.
void ClientChangeWindow::priorClick() { m_pages->setCurrentIndex(0); }

// Moves the current operator from one list to the other, so that an operator stands in one of the
// two and cannot be chosen twice.
void ClientChangeWindow::moveOne(bool toChosen)
{
    DataSet *from = toChosen ? m_available : m_chosen;
    DataSet *to = toChosen ? m_chosen : m_available;
    // An empty source has no current row to copy, and a target that is not open cannot take one.
    if (!from->isActive() || from->isEmpty() || !to->isActive())
        return;
    to->append();
    for (const char *f : kOperatorFields)
        to->setValue(QString::fromLatin1(f), from->value(QString::fromLatin1(f)));
    to->post();
    // Deleted last, because the copy above still reads from this row.
    from->deleteRow();
}

void ClientChangeWindow::moveAll(bool toChosen)
{
    DataSet *from = toChosen ? m_available : m_chosen;
    while (from->isActive() && !from->isEmpty()) {
        // moveOne takes the current row, so the dataset is put on one before each move.
        from->first();
        moveOne(toChosen);
    }
}

// Checks that there is a target, asks for confirmation when transferring, gathers the change and
// applies it. Sharing goes ahead without a question.
void ClientChangeWindow::finishClick()
{
    const bool share = m_kind == ClientChangeKind::Share;
    if (!m_chosen->isActive() || m_chosen->isEmpty()) {
        ShowHintMsg(share ? tr("请选择需共享的目的操作员") : tr("请选择需转移的目的操作员"), this);
        return;
    }
    if (!share && !AskYesNo(tr("确实要转移客户资料？"), tr("询问"), this))
        return;
    ClientChange change;
    change.kind = m_kind;
    // The ticks are read again here and not kept from nextClick, so changes made after going back
    // to the first page are included.
    change.clientNos = tickedClients();
    change.reasons = m_reason->toPlainText();
    // The source is normally the operator logged in. For a transfer by an administrator it is
    // replaced below by the owner picked in the combo box, number from the item's data and name
    // from its text.
    change.source = {session().strUserNo, session().strUserName};
    if (!share && m_ownerChosen)
        change.source = {m_owner->currentData().toString(), m_owner->currentText()};
    // Each row of the chosen list becomes one target, in list order, so a single run can serve
    // several operators.
    for (int r = 0; r < m_chosen->recordCount(); ++r) {
        const RowRef row = m_chosen->rowRef(r);
        change.targets << ClientOperator{row.value(QStringLiteral("UserNo")).toString(),
                                         row.value(QStringLiteral("UserName")).toString()};
    }
    try {
        applyClientChange(mainConnection(), change);
    } catch (const Error &e) {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.title = tr("错误");
        r.text = (share ? tr("共享失败！原因：") : tr("转移资料失败！原因：")) + e.text();
        r.parent = this;
        showMessage(r);
        // After a failure the window stays open with ticks, operators and reason in place, so the
        // operator can try again.
        return;
    }
    ShowHintMsg(share ? tr("共享完毕") : tr("转移资料完毕"), this);
    close();
}

// This class and TfrmMoveClient add no behaviour of their own: each passes its kind to
// ClientChangeWindow and sets its object name and title.
TfrmShareClient::TfrmShareClient(QWidget *parent) : ClientChangeWindow(ClientChangeKind::Share, parent)
{
    setObjectName(QStringLiteral("frmShareClient"));
    setWindowTitle(tr("共享客户资料"));
}

TfrmMoveClient::TfrmMoveClient(QWidget *parent) : ClientChangeWindow(ClientChangeKind::Transfer, parent)
{
    setObjectName(QStringLiteral("frmMoveClient"));
    setWindowTitle(tr("转移客户资料"));
}

// Makes both windows known to the registry under their class names. It must run before either of
// them is requested by name.
void registerClientChangeWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmShareClient>(QStringLiteral("TfrmShareClient"));
    r.registerWindow<TfrmMoveClient>(QStringLiteral("TfrmMoveClient"));
}

} // namespace tolvex
