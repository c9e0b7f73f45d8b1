/*
 * Runs a three-page wizard whose pages hand their results on through m_catalogue, m_account and
 * m_pending. The server page tests and stores the settings and opens the catalogue, the account
 * page turns the selected row into pending state and an open connection, and the log-in page
 * checks the operator and hands everything to TDMFM and the session. catalogueConnection() and
 * accountConnection() fall back to the program's connections, so the wizard can also start on a
 * later page. m_rows mirrors the grid row for row, which is why the list is reloaded through
 * IniForm after each change to the catalogue.
 */
#include "foundation/accounts/ui/TfrmUseAccount.h"
#include "foundation/forms/ui/DialogWidgets.h"

#include "foundation/forms/ui/DialogKeys.h"

#include "foundation/session/ConfigServer.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/admin/AdminRoutines.h"
#include "foundation/routines/IniRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/routines/OrganRoutines.h"
#include "foundation/accounts/ui/TfrmCreateAccount.h"
#include "foundation/accounts/ui/TfrmOpertorLogin.h"
#include "foundation/forms/ui/TfrmShowMessage.h"
#include "platform/db/DatabaseServer.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Painting.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tolvex {

namespace {

using dialogs::button;

// Any result other than Yes counts as a refusal.
bool ask(const QString &text, QWidget *parent)
{
    MessageRequest r;
    r.icon = MessageIcon::Information;
    r.buttons = MessageButtons::YesNo;
    r.title = QCoreApplication::translate("TfrmUseAccount", "提示");
    r.text = text;
    r.parent = parent;
    return showMessage(r) == MessageResult::Yes;
}

// The type is tested first, because the cast is valid only for key events.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The order must match the header labels and the column count of 4 in buildAccountPage.
enum Column { ColAccountNo, ColAccountName, ColDBName, ColPosFlag };

} // namespace

TfrmUseAccount::TfrmUseAccount(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmUseAccount"));
    setWindowTitle(tr("系统配置"));
    setModal(true);
    // The desktop's handler is the default; setUrlOpener replaces it.
    m_openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pageControl"));
    // The order of these calls fixes the page numbers: each one appends its page to m_pages, so
    // the server page becomes 0, the account sets 1 and the log-in 2. setPageIndex, IniForm and
    // the callers of runAccountDialog depend on these numbers.
    buildServerPage();
    buildAccountPage();
    buildLoginPage();
    // Writes into the fields of page 0, so it has to come after buildServerPage.
    showServerSettings();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    // Hiding account sets from the list, and showing them all again.
    auto *hide = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Y), this);
    hide->setObjectName(QStringLiteral("scHideAccount"));
    // The shortcuts belong to the whole dialog and fire on every page; the two handlers test for
    // page 1 themselves.
    connect(hide, &QShortcut::activated, this, [this] { hideSelectedAccount(); });
    auto *showAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_X), this);
    showAll->setObjectName(QStringLiteral("scShowAllAccounts"));
    connect(showAll, &QShortcut::activated, this, [this] { showAllAccounts(); });
    resize(560, 360);
}

TfrmUseAccount::~TfrmUseAccount() = default;

void TfrmUseAccount::buildServerPage()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("tbsConnect"));
    m_serverName = new QLineEdit(QStringLiteral("."), page);
    m_serverName->setObjectName(QStringLiteral("suiSerName"));
    m_adminName = new QLineEdit(QStringLiteral("sa"), page);
    m_adminName->setObjectName(QStringLiteral("suiSaName"));
    m_adminPassword = new QLineEdit(page);
    m_adminPassword->setObjectName(QStringLiteral("suiSAPasssword"));
    m_adminPassword->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(tr("服务器名"), m_serverName);
    form->addRow(tr("管理员名"), m_adminName);
    form->addRow(tr("管理员密码"), m_adminPassword);

    m_downloadNote = new QLabel(page);
    m_downloadNote->setObjectName(QStringLiteral("lblDownload"));
    m_downloadNote->setWordWrap(true);
    m_downloadNote->setTextFormat(Qt::RichText);
    // Keeps the label from opening links by itself, so that a click goes through linkActivated to
    // m_openUrl.
    m_downloadNote->setOpenExternalLinks(false);
    connect(m_downloadNote, &QLabel::linkActivated, this, [this](const QString &link) {
        if (m_openUrl)
            m_openUrl(QUrl::fromUserInput(link));
    });
    m_support = new QToolButton(page);
    m_support->setObjectName(QStringLiteral("Image7"));
    m_support->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    m_support->setToolTip(tr("联系技术支持"));
    m_support->setAutoRaise(true);
    connect(m_support, &QToolButton::clicked, this, [this] {
        // Read at the moment of the click, from the same entry that decides in showEvent whether
        // the button is visible.
        const QString url = ReadIniString(session().strConfigFile, QStringLiteral("MainForm"), QStringLiteral("SupportUrl"));
        if (!url.isEmpty() && m_openUrl)
            m_openUrl(QUrl::fromUserInput(url));
    });
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(m_downloadNote, 1);
    noteRow->addWidget(m_support);
    // Starts with the plain note; the link appears once a caller supplies an address.
    setDownloadUrl(QString());

    QPushButton *test = button(tr("测试连接"), "suibtCheckSave", page);
    QPushButton *next = button(tr("下一步"), "suiButton5", page);
    QPushButton *cancel = button(tr("取消"), "suiButton6", page);
    connect(test, &QPushButton::clicked, this, [this] { suibtCheckSaveClick(); });
    connect(next, &QPushButton::clicked, this, [this] { serverNextClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(cancel);

    // Enter walks server, login name and password, then reaches "下一步".
    setTabOrder(m_serverName, m_adminName);
    setTabOrder(m_adminName, m_adminPassword);
    setTabOrder(m_adminPassword, next);
    setTabOrder(next, test);
    setTabOrder(test, cancel);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(noteRow);
    layout->addStretch(1);
    layout->addLayout(buttons);
    m_pages->addWidget(page);
}

void TfrmUseAccount::buildAccountPage()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("tbsSelectAccount"));
    m_grid = new QTableWidget(0, 4, page);
    m_grid->setObjectName(QStringLiteral("dbgAccount"));
    m_grid->setHorizontalHeaderLabels({tr("序号"), tr("帐套名称"), tr("数据库名称"), tr("Pos帐套")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the buttons instead of walking through the cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(ColAccountNo, 50);
    m_grid->setColumnWidth(ColAccountName, 200);
    m_grid->setColumnWidth(ColDBName, 140);
    // eventFilter turns Enter in the grid into a click on the next button.
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { accountNextClick(); });

    m_create = button(tr("创建帐套"), "suibtCreateAccount", page);
    m_delete = button(tr("删除帐套"), "suibtDeleteAccount", page);
    QPushButton *last = button(tr("上一步"), "suibtLast", page);
    m_accountNext = button(tr("下一步"), "suibtNext", page);
    QPushButton *cancel = button(tr("取消"), "suibtCancel", page);
    connect(m_create, &QPushButton::clicked, this, [this] { createAccountClick(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteAccountClick(); });
    // Going back keeps the connections already made; they are replaced only when serverNextClick
    // succeeds again.
    connect(last, &QPushButton::clicked, this, [this] { setPageIndex(0); });
    connect(m_accountNext, &QPushButton::clicked, this, [this] { accountNextClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_create);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(last);
    buttons->addWidget(m_accountNext);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    m_pages->addWidget(page);
}

void TfrmUseAccount::buildLoginPage()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("tbsLogin"));
    m_operator = new QComboBox(page);
    m_operator->setObjectName(QStringLiteral("suicmbName"));
    m_operator->setEditable(false);
    m_password = new QLineEdit(page);
    m_password->setObjectName(QStringLiteral("suidbPassWord"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    auto *form = new QFormLayout;
    form->addRow(tr("用户帐号"), m_operator);
    form->addRow(tr("密   码"), m_password);

    QPushButton *last = button(tr("上一步"), "suiLgLast", page);
    m_login = button(tr("确定"), "suibtLogin", page);
    QPushButton *cancel = button(tr("取消"), "suiLgCancel", page);
    connect(last, &QPushButton::clicked, this, [this] { loginLastClick(); });
    connect(m_login, &QPushButton::clicked, this, [this] { loginClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(last);
    buttons->addWidget(m_login);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    m_pages->addWidget(page);
}

// ---------------------------------------------------------------------------

void TfrmUseAccount::setPageIndex(int index)
{
    // Switches the page and moves the focus but loads nothing. Code that moves to page 1 or 2
    // either loads the list itself, as the button handlers do, or leaves it to showEvent, as
    // runAccountDialog does.
    m_pages->setCurrentIndex(index);
    switch (index) {
    case 0: m_serverName->setFocus(); break;
    case 1: m_grid->setFocus(); break;
    case 2: m_password->setFocus(); break;
    default: break;
    }
}

int TfrmUseAccount::pageIndex() const { return m_pages->currentIndex(); }

void TfrmUseAccount::setDownloadUrl(const QString &url)
{
    m_downloadUrl = url.trimmed();
    QString text = tr("本系统使用PostgreSQL数据库服务器；本机使用时无需安装（服务器名为“.”）。");
    // The label renders rich text, so the address is escaped; a quote or an ampersand in it would
    // otherwise disturb the link.
    if (!m_downloadUrl.isEmpty())
        text += QStringLiteral(" <a href=\"%1\">%2</a>").arg(m_downloadUrl.toHtmlEscaped(), tr("下载数据库服务器"));
    m_downloadNote->setText(text);
}

// An empty function turns link clicks into no-ops, since both places that use m_openUrl test it
// first.
void TfrmUseAccount::setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }

// The reference is good only until m_catalogue is replaced or handed over, so fetch it anew after
// serverNextClick or a log-in.
Connection &TfrmUseAccount::catalogueConnection()
{
    return m_catalogue ? *m_catalogue : TDMFM::instance().catalogue();
}

Connection &TfrmUseAccount::accountConnection()
{
    return m_account ? *m_account : TDMFM::instance().PADOConnetion1();
}

void TfrmUseAccount::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Starting over then would throw away the pending state and the flags of a wizard in
    // progress.
    if (event->spontaneous())
        return;
    // The pending state starts as a copy of the running one, so a wizard opened directly on page 2
    // logs in on the account set already in use.
    m_pending = session();
    IniForm();
    Loginflag = 0;
    SelectAccountFlag = 0;
    m_operator->setEnabled(true);
    m_grid->setColumnHidden(ColPosFlag, false);
    m_support->setVisible(
        !ReadIniString(session().strConfigFile, QStringLiteral("MainForm"), QStringLiteral("SupportUrl")).isEmpty());
}

void TfrmUseAccount::IniForm()
{
    // Page 2 loads only the operators; page 0 needs no loading and falls through both tests.
    if (pageIndex() == 2) {
        IniOperator();
        return;
    }
    if (pageIndex() != 1)
        return;
    Connection &catalogue = catalogueConnection();
    m_rows.clear();
    // The rows were cleared beforehand, so if the table cannot be ensured or the listing fails,
    // the grid comes up empty instead of showing an earlier server's account sets.
    if (EnsureCatalogueTable(catalogue)) {
        try {
            m_rows = AccountCatalogue(catalogue).listAccounts(hostedName());
        } catch (const DbError &e) {
            ShowErrorMsg(e.reason(), this);
        }
    }
    // A non-empty hosted name marks a hosted server, where account sets are neither created nor
    // deleted from here.
    const bool hosted = !hostedName().isEmpty();
    m_create->setVisible(!hosted);
    m_delete->setVisible(!hosted);

    // Going down to 0 rows first discards the old items together with the current cell.
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const AccountRow &r = m_rows.at(i);
        m_grid->setItem(i, ColAccountNo, new QTableWidgetItem(QString::number(r.AccountNo)));
        m_grid->setItem(i, ColAccountName, new QTableWidgetItem(r.AccountName));
        m_grid->setItem(i, ColDBName, new QTableWidgetItem(r.DBName));
        auto *pos = new QTableWidgetItem;
        // Without the user-checkable flag the box only displays PosFlag and cannot be toggled.
        pos->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        pos->setCheckState(r.PosFlag == 1 ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(i, ColPosFlag, pos);
    }
    if (!m_rows.isEmpty()) {
        // Selecting the first row lets Enter or the next button work at once.
        m_grid->setCurrentCell(0, ColAccountName);
        m_grid->setFocus();
    }
}

// The grid row is also the index into m_rows. Gives -1 when no cell is current or the row lies
// outside the list, and every caller stops on that.
int TfrmUseAccount::selectedRow() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void TfrmUseAccount::IniOperator()
{
    m_operator->clear();
    try {
        // The tolvex:: prefix is needed because this member hides the free function of the same
        // name.
        m_operator->addItems(tolvex::IniOperator(accountConnection()));
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    // After a failed query the list is empty and nothing is selected.
    if (m_operator->count() > 0)
        m_operator->setCurrentIndex(0);
}

// Once the wizard has its own catalogue, that server's hosted name counts even when it is empty;
// falling back to the session then would apply the running program's hosted name to a different
// server.
QString TfrmUseAccount::hostedName() const
{
    return m_catalogue ? m_hostedDBName : session().strHostedDBName;
}

void TfrmUseAccount::GetAccountSet()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The row's options are laid over a fresh copy of the running session, not over m_pending, so
    // a row chosen earlier leaves nothing in the working copy. m_pending is touched only by the
    // last line, and not at all when no row is selected.
    Session pending = session();
    pending.strHostedDBName = hostedName();
    tolvex::GetAccountSet(m_rows.at(row), pending);
    m_pending.adoptAccountSet(pending);
}

void TfrmUseAccount::DeleteMSDBRecord(int intAccount)
{
    AccountCatalogue(catalogueConnection()).DeleteMSDBRecord(intAccount);
}

bool TfrmUseAccount::CheckOPerator(const QString &strName, const QString &strPassword)
{
    try {
        // The whole result is kept in m_checked, because loginClick passes it on to completeLogin
        // after this returns.
        m_checked = tolvex::CheckOPerator(accountConnection(), strName, strPassword);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return false;
    }
    if (!m_checked.ok) {
        ShowErrorMsg(m_checked.message, this);
        return false;
    }
    // Reached only after a passed check; a refusal leaves these fields untouched, so loginClick
    // empties them beforehand.
    strUseNo = m_checked.strUseNo;
    strUseCode = m_checked.strUseCode;
    strUseName = m_checked.strUseName;
    return true;
}

bool TfrmUseAccount::eventFilter(QObject *watched, QEvent *event)
{
    // Other keys go on to the grid, which needs them for moving the selection.
    if (watched == m_grid && isEnter(event)) {
        m_accountNext->setFocus();
        m_accountNext->click();
        return true;
    }
    if (watched == m_password && isEnter(event)) {
        m_login->setFocus();
        m_login->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Server page

void TfrmUseAccount::showServerSettings()
{
    // The settings in force, as the program reads them at start-up.
    const ServerConnectionSettings cfg = ConfigServer().readConnection();
    // A blank server name is shown as "." and an empty administrator name as "sa"; the password is
    // shown as stored.
    m_serverName->setText(cfg.serverName.trimmed().isEmpty() ? QStringLiteral(".") : cfg.serverName);
    m_adminName->setText(cfg.adminName.isEmpty() ? QStringLiteral("sa") : cfg.adminName);
    m_adminPassword->setText(cfg.adminPassword);
}

// Tries the values as typed, without naming a database, and stores nothing.
void TfrmUseAccount::suibtCheckSaveClick()
{
    QString why;
    if (TestConnect(m_serverName->text().trimmed(), m_adminName->text().trimmed(), m_adminPassword->text().trimmed(),
                    QString(), &why))
        ShowHintMsg(tr("连接成功，你可以进行下一步操作"), this);
    else
        ShowErrorMsg(tr("连接失败！请确认输入是否正确") + QLatin1Char('\n') + why, this);
}

namespace {
// "" and "." both name the embedded server.
QString serverKey(const QString &name)
{
    // Example: " . " is trimmed to "." and becomes "", the same key as an empty field, so
    // switching between the two spellings does not count as a changed server and causes no write.
    const QString t = name.trimmed();
    return t == QLatin1String(".") ? QString() : t;
}
} // namespace

// Goes through test, store and open, and stays on page 0 when one of them fails. Storing has to
// come before page 1, because accountNextClick reads the server settings back from ConfigServer
// and not from these fields.
void TfrmUseAccount::serverNextClick()
{
    const QString server = m_serverName->text();
    const QString user = m_adminName->text();
    const QString password = m_adminPassword->text();
    QString why;
    if (!TestConnect(server, user, password, QString(), &why)) {
        ShowErrorMsg(tr("连接失败！请确认输入是否正确") + QLatin1Char('\n') + why, this);
        return;
    }
    // The file is written only when the settings changed.
    ConfigServer config;
    const ServerConnectionSettings stored = config.readConnection();
    if (serverKey(stored.serverName) != serverKey(server) || stored.adminName != user
        || stored.adminPassword != password) {
        QString error;
        if (!config.writeServerLogin(server, user, password, &error)) {
            ShowErrorMsg(error, this);
            return;
        }
    }
    // Opened in a local first, so a failure leaves the connections of an earlier pass through this
    // page in place.
    auto catalogue = std::make_unique<Connection>();
    QString hosted;
    if (!ConnectCatalogue(*catalogue, server, user, password.trimmed(), &why, &hosted)) {
        ShowErrorMsg(tr("与服务器建立连接失败,请重试") + (why.isEmpty() ? QString() : QLatin1Char('\n') + why), this);
        return;
    }
    m_catalogue = std::move(catalogue);
    m_hostedDBName = hosted;
    // An account connection made earlier may belong to the previous server, so it is dropped with
    // the old catalogue.
    m_account.reset();
    // Runs before IniForm, so that an account set created here already appears in the list.
    runCreateDemoAccount(*m_catalogue, this);
    setPageIndex(1);
    IniForm();
}

// ---------------------------------------------------------------------------
// Account-set page

void TfrmUseAccount::accountNextClick()
{
    const int row = selectedRow();
    if (row < 0 || !CheckSelectAccount())
        return;
    const ServerConnectionSettings cfg = ConfigServer().readConnection();
    const AccountRow chosen = m_rows.at(row);
    // Kept for undoing: GetAccountSet changes m_pending before it is known whether the account set
    // can be opened.
    const Session before = m_pending;
    try {
        GetAccountSet();
    } catch (const std::exception &e) {
        // GetAccountSet writes m_pending only as its last step, so an exception from its earlier
        // steps leaves nothing to put back.
        ShowErrorMsg(QString::fromUtf8(e.what()), this);
        return;
    }
    auto conn = std::make_unique<Connection>();
    try {
        // A failure can arrive as false with lastError() or as a DbError; both ways restore
        // m_pending and stay on this page.
        if (!ConnectServer(*conn, cfg.serverName, cfg.adminName, chosen.DBName, cfg.adminPassword)) {
            m_pending = before;
            ShowErrorMsg(tr("打开帐套“%1”失败：").arg(chosen.AccountName) + QLatin1Char('\n') + conn->lastError(), this);
            return;
        }
        // Uses strOrgDptNo of the prepared state, so it must follow GetAccountSet. A DbError from
        // here also puts the old state back, and the local connection closes on return.
        CheckOrgan(*conn, catalogueConnection(), chosen.AccountNo, m_pending.strOrgDptNo);
    } catch (const DbError &e) {
        m_pending = before;
        ShowErrorMsg(e.reason(), this);
        return;
    }
    // Has to precede IniOperator, which reads the names through accountConnection() and would
    // otherwise list the operators of the program's current account set.
    m_account = std::move(conn);
    SelectAccountFlag = 1;
    setPageIndex(2);
    IniOperator();
}

void TfrmUseAccount::createAccountClick()
{
    {
        // The block ends the dialog before the list is read again. The list is reloaded whether or
        // not anything was created.
        TfrmCreateAccount dialog(this, &catalogueConnection());
        dialog.setPageIndex(0);
        dialog.exec();
    }
    IniForm();
}

void TfrmUseAccount::deleteAccountClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!ask(tr("警告：删除后该帐套的数据将全部丢失\n\r      确实要删除该帐套吗？"), this))
        return;
    const AccountRow target = m_rows.at(row);
    Connection &catalogue = catalogueConnection();
    {
        // The administrators of the account set itself confirm the deletion.
        Connection books;
        // The server and login are those of the catalogue; only the database differs. Turning
        // createIfMissing off keeps this opening from making an empty database when the named one
        // is gone.
        ConnectParams params = catalogue.params();
        params.createIfMissing = false;
        if (!books.open(DatabaseServer::databaseParams(params, target.DBName))) {
            ShowErrorMsg(tr("删除帐套失败！可能有人正在使用该帐套") + QLatin1Char('\n') + books.lastError(), this);
            return;
        }
        TfrmOpertorLogin confirm(books, this);
        confirm.exec();
        // Cancelling ends the deletion without a message. On either path the block closes the
        // connection to the books, which would otherwise keep the database in use during the drop.
        if (confirm.Loginflag != 1)
            return;
    }
    // The wizard may still hold the same account set open after coming back from a later page;
    // that connection would stand in the way of the drop. Names are compared without regard to
    // case.
    if (m_account && m_account->databaseName().compare(target.DBName, Qt::CaseInsensitive) == 0)
        m_account.reset();
    try {
        DeleteAccountSet(catalogue, target.AccountNo, target.DBName);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("删除帐套失败！可能有人正在使用该帐套") + QLatin1Char('\n') + e.reason(), this);
    }
    // Reloaded after a failure too, so the list shows what the catalogue really holds.
    IniForm();
}

void TfrmUseAccount::hideSelectedAccount()
{
    // The shortcut also fires on the other pages, where no account list is in view.
    if (pageIndex() != 1)
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    const AccountRow target = m_rows.at(row);
    if (!ask(tr("您真的要设置〖") + target.AccountName + tr("〗为隐藏状态吗？"), this))
        return;
    try {
        AccountCatalogue(catalogueConnection()).setHidden(target.AccountNo);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    // Runs after success and failure alike; the reload clears m_rows, so row indexes taken before
    // it no longer count.
    IniForm();
}

void TfrmUseAccount::showAllAccounts()
{
    if (pageIndex() != 1)
        return;
    if (!ask(tr("您真的要设置所有帐套为可见状态吗？"), this))
        return;
    try {
        AccountCatalogue(catalogueConnection()).showAll();
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    IniForm();
}

// ---------------------------------------------------------------------------
// Log-in page

void TfrmUseAccount::loginClick()
{
    // Emptied first, so that a refused attempt leaves no operator from an earlier one.
    strUseNo.clear();
    strUseCode.clear();
    strUseName.clear();
    if (!CheckOPerator(m_operator->currentText().trimmed(), m_password->text().trimmed()))
        return;
    // Everything the log-in needs is done on the chosen account set before
    // anything of the program changes; a failure leaves the program as it was.
    Session ready = m_pending;
    // completeLogin works on the copy. When it throws, m_pending is still as it was and the
    // operator can try again on the same page.
    try {
        completeLogin(accountConnection(), m_checked, ready);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("登录失败：") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    // Only now does the program move to the chosen account set (and server).
    if (m_account)
        TDMFM::instance().adoptAccountConnection(std::move(m_account));
    // A wizard started on page 1 has no catalogue of its own and hands over only the account
    // connection; one started on page 2 hands over neither, and the program keeps both of its
    // connections.
    if (m_catalogue)
        TDMFM::instance().adoptCatalogueConnection(std::move(m_catalogue));
    // The session follows the connections, so that both describe the same account set by the time
    // accept() returns control to the caller.
    session().adoptAccountSet(ready);
    session().adoptOperator(ready);
    Loginflag = 1;
    accept();
}

void TfrmUseAccount::loginLastClick()
{
    // Undoes what accountNextClick did: accountConnection() falls back to the program's
    // connection, the pending account set becomes the running one again, and the cleared flag
    // keeps runAccountDialog from reporting a choice that was taken back.
    m_account.reset();
    m_pending.adoptAccountSet(session());
    SelectAccountFlag = 0;
    setPageIndex(1);
    IniForm();
}

// ---------------------------------------------------------------------------

AccountDialogResult runAccountDialog(QWidget *owner, int pageIndex, const QString &downloadUrl,
                                     std::function<bool(const QUrl &)> openUrl)
{
    TfrmUseAccount dialog(owner);
    dialog.setDownloadUrl(downloadUrl);
    if (openUrl)
        dialog.setUrlOpener(std::move(openUrl));
    // Set before exec(), because showEvent loads the lists for whichever page is current at that
    // moment.
    dialog.setPageIndex(pageIndex);
    dialog.exec();
    // The two results are independent: picking an account set and then cancelling on the log-in
    // page gives true and false, and in that case the program's connections and session were not
    // changed.
    return AccountDialogResult{dialog.SelectAccountFlag == 1, dialog.Loginflag == 1};
}

DemoAccountOutcome runCreateDemoAccount(Connection &catalogue, QWidget *parent)
{
    std::unique_ptr<TfrmShowMessage> wait;
    CreationFeedback feedback;
    // The callbacks capture locals by reference, so they may be called only while this function
    // runs. The window is made in begin; if CreateDemoAccount does not call it, no window appears.
    feedback.begin = [&](const QString &text) {
        wait = std::make_unique<TfrmShowMessage>(parent);
        wait->setMessage(text);
        wait->startAnimation();
        // On screen before the restore of the template blocks.
        showAndPaint(wait.get());
    };
    // Keeps the waiting window painted and animated. User input is held back, so the wizard's
    // buttons cannot start a second action in the middle of the creation.
    feedback.step = [](int) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    feedback.end = [&] { wait.reset(); };
    return CreateDemoAccount(catalogue, feedback);
}

void TfrmUseAccount::keyPressEvent(QKeyEvent *event)
{
    if (dialogEnterKey(this, event))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace tolvex
