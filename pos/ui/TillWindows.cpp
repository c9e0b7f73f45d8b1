/*
 * Builds the till's start-up, shift and main windows in code and routes the main window's
 * commands. A start-up or shift dialog records its outcome in a member before it accepts, and the
 * caller reads that member once exec() returns, so the dialog object must outlive the call.
 * Function keys and the main window's buttons meet in dispatchKey, which starts a shift action or
 * passes a window name to openTillWindow. Mode and shift state are read from the shared till()
 * object, so a change made there alters which commands are allowed. Database and device errors are
 * mostly caught and shown here, leaving the window usable.
 */
#include "pos/ui/TillWindows.h"

#include "pos/Announcements.h"
#include "pos/CashierRules.h"
#include "pos/CustomerDevices.h"
#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/SaleSave.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/TransferRules.h"
#include "pos/ui/SaleScreen.h"
#include "pos/ui/LaybyWindows.h"
#include "pos/ui/TillQueryWindows.h"
#include "pos/ui/TillDialogs.h"
#include "pos/ui/cards/CardWindows.h"
#include "shared/Edition.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

// Gives the free functions here, such as showSoftKeys, a translation context, since they have no
// class of their own to supply one.
QString tr(const char *text)
{
    return QCoreApplication::translate("TillWindows", text);
}

// The name must match the one the screen keyboard listens on; if nothing answers there,
// showSoftKeys starts a new process instead.
const QString kSoftKeysSocket = QStringLiteral("tolvex-softkeys");

// The shift's dialogs open the drawer as they show; a failure is shown.
void openDrawerShowingFailure()
{
    // Nothing derived from std::exception gets past this point, so a drawer that fails to open
    // cannot stop the shift dialog from showing.
    try {
        OpenCashBox();
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
}

} // namespace

// ---------------------------------------------------------------------------

TfrmLoginOptions::TfrmLoginOptions(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmLoginOptions"));
    setWindowTitle(tr("登陆模式选择"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel;
    layout->addWidget(picture);
    LoadSysFilePicture(picture, QStringLiteral("LoginPhoto"));
    layout->addWidget(new QLabel(tr("连网模式：收银机与服务器连接，数据直接保存到服务器。")));
    layout->addWidget(new QLabel(tr("断网模式：收银机单独工作，数据保存在本机，以后再上传。")));
    auto *row = new QHBoxLayout;
    // intOptions is set before accept() because chooseMode reads it after exec() returns: 1 is
    // online, 2 is offline. The keys in keyPressEvent must give the same numbers as these buttons.
    row->addWidget(tillButton(tr("连网模式[F4]"), this, [this] { intOptions = 1; accept(); }));
    row->addWidget(tillButton(tr("断网模式[F5]"), this, [this] { intOptions = 2; accept(); }));
    layout->addLayout(row);
}

void TfrmLoginOptions::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F4 || e->key() == Qt::Key_F5) {
        intOptions = e->key() == Qt::Key_F4 ? 1 : 2;
        accept();
        return;
    }
    // Other keys keep the base dialog's handling, so closing without F4, F5 or a button leaves
    // intOptions at its initial value.
    TfrmRootDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------

TfrmConnectToServer::TfrmConnectToServer(int page, QWidget *parent)
    : TfrmRoot(parent)
{
    setObjectName(QStringLiteral("frmConnectToServer"));
    setWindowTitle(tr("登陆配置"));
    auto *layout = new QHBoxLayout(this);
    auto *side = new QLabel;
    layout->addWidget(side);
    LoadSysFilePicture(side, QStringLiteral("LeftPhoto"));
    m_pages = new QStackedWidget;
    layout->addWidget(m_pages);

    // Both pages are built whichever one is asked for, so all five edit fields exist and can be
    // handed to bindScreenKeyPad together.
    auto *server = new QWidget;
    auto *form = new QFormLayout(server);
    edtServer = new QLineEdit(QStringLiteral("."));
    edtLogin = new QLineEdit(QStringLiteral("sa"));
    edtPassword = new QLineEdit;
    edtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(tr("服务器名："), edtServer);
    form->addRow(tr("管理员名："), edtLogin);
    form->addRow(tr("管理员密码："), edtPassword);
    auto *serverButtons = new QHBoxLayout;
    serverButtons->addWidget(tillButton(tr("测试连接"), this, [this] { testConnection(); }));
    serverButtons->addWidget(tillButton(tr("确定"), this, [this] { saveConnection(); }));
    serverButtons->addWidget(tillButton(tr("取消"), this, [this] { reject(); }));
    form->addRow(serverButtons);
    m_pages->addWidget(server);

    auto *loginPage = new QWidget;
    auto *loginForm = new QFormLayout(loginPage);
    loginForm->addRow(tr("商店名称："), new QLabel(till().strShopName));
    suiEdiCode = new QLineEdit;
    suiEdiCode->setObjectName(QStringLiteral("suiEdiCode"));
    suidbPassWord = new QLineEdit;
    suidbPassWord->setObjectName(QStringLiteral("suidbPassWord"));
    suidbPassWord->setEchoMode(QLineEdit::Password);
    loginForm->addRow(tr("用户"), suiEdiCode);
    loginForm->addRow(tr("密码"), suidbPassWord);
    auto *loginButtons = new QHBoxLayout;
    loginButtons->addWidget(tillButton(tr("确定"), this, [this] { login(); }));
    loginButtons->addWidget(tillButton(tr("取消"), this, [this] { reject(); }));
    loginButtons->addWidget(tillButton(tr("键盘"), this, [] { showSoftKeys(); }));
    loginForm->addRow(loginButtons);
    m_pages->addWidget(loginPage);
    // Enter in the password field logs in directly, through the same login() as the button.
    connect(suidbPassWord, &QLineEdit::returnPressed, this, [this] { login(); });
    bindScreenKeyPad({edtServer, edtLogin, edtPassword, suiEdiCode, suidbPassWord});

    // Page 1 is the cashier login; any other number falls back to the server settings page.
    m_pages->setCurrentIndex(page == 1 ? 1 : 0);
    if (page == 1)
        suiEdiCode->setFocus();
}

// Only tries the connection and reports the result. Nothing is stored and the dialog stays open;
// saveConnection makes its own test.
void TfrmConnectToServer::testConnection()
{
    if (QTTestConnect(edtServer->text().trimmed(), edtLogin->text().trimmed(), edtPassword->text().trimmed()))
        QTShowHintMsg(tr("连接成功，你可以进行下一步操作"));
    else
        QTShowErrorMsg(tr("连接失败！请确认输入是否正确"));
}

void TfrmConnectToServer::saveConnection()
{
    // The test comes before the write, so settings that do not connect never replace those already
    // in the ini file.
    if (!QTTestConnect(edtServer->text(), edtLogin->text(), edtPassword->text())) {
        QTShowErrorMsg(tr("连接失败！请确认输入是否正确"));
        edtServer->setFocus();
        return;
    }
    try {
        writeServerLogin(till().strQTIniFile, {edtServer->text(), edtLogin->text(), edtPassword->text()});
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    // Reached only when both the test and the write succeeded. editConnection returns this flag,
    // not the result of exec().
    blnIsConnected = true;
    accept();
}

// Has three ends: an exception is shown, a refusal gives the hint and returns to the user field,
// and success sets blnIsLogin and closes. In the first two the dialog stays open for another try.
void TfrmConnectToServer::login()
{
    bool ok = false;
    try {
        ok = loginCashier(suiEdiCode->text(), suidbPassWord->text());
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    if (!ok) {
        QTShowHintMsg(tr("您输入的密码或代码不正确，或您不是该店的操作员！"));
        suiEdiCode->setFocus();
        return;
    }
    blnIsLogin = true;
    accept();
}

// ---------------------------------------------------------------------------

TfrmSelectShop::TfrmSelectShop(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectShop"));
    setWindowTitle(tr("选择零售店"));
    auto *layout = new QFormLayout(this);
    cmbShop = new QComboBox;
    cmbShop->setObjectName(QStringLiteral("cmbShop"));
    layout->addRow(tr("零售店名："), cmbShop);
    auto *row = new QHBoxLayout;
    row->addWidget(tillButton(tr("确定"), this, [this] { confirm(); }));
    row->addWidget(tillButton(tr("取消"), this, [this] { reject(); }));
    layout->addRow(row);
    try {
        // The visible text is the shop's name, while its number travels as item data; confirm()
        // looks the shop up by that number, so two shops with the same name remain distinct.
        for (const ShopChoice &s : freeShops())
            cmbShop->addItem(s.shopName, s.shopNo);
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
    // An empty list, also the result when freeShops() throws, gets index -1, which confirm()
    // answers with a hint instead of going on.
    cmbShop->setCurrentIndex(cmbShop->count() > 0 ? 0 : -1);
}

void TfrmSelectShop::keyPressEvent(QKeyEvent *e)
{
    // Enter confirms only while the shop list has the focus; elsewhere it goes to the base class,
    // so Enter on the cancel button is not taken as a choice.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && cmbShop->hasFocus()) {
        confirm();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

void TfrmSelectShop::confirm()
{
    if (cmbShop->currentIndex() < 0) {
        QTShowHintMsg(tr("请选择零售店"));
        cmbShop->setFocus();
        return;
    }
    try {
        // The details are read afresh for the question, so the cashier sees the shop together with
        // its warehouse before anything is taken.
        const ShopChoice shop = describeShop(cmbShop->currentData().toString());
        if (!prompts().ask(tr("您选择了零售店【") + shop.shopName + tr("】,") + tr("所属仓库为【") + shop.storeName +
                               tr("】\r\n是否确认？"),
                           tr("提示")))
            return;
        // A false result means the shop was not taken. It leaves the list and the dialog stays
        // open for another choice; once the last entry is gone, the index check at the top stops
        // further attempts.
        if (!takeShop(shop)) {
            cmbShop->removeItem(cmbShop->currentIndex());
            return;
        }
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    blnSelect = true;
    accept();
}

// ---------------------------------------------------------------------------

TfrmGetBoxMoney::TfrmGetBoxMoney(QWidget *parent)
    : TfrmRootInput(parent)
{
    setObjectName(QStringLiteral("frmGetBoxMoney"));
    setWindowTitle(tr("钱箱金额输入"));
    lblMsg->setText(tr("钱箱金额"));
    intDataType = 3;
}

void TfrmGetBoxMoney::showEvent(QShowEvent *e)
{
    TfrmRootInput::showEvent(e);
    // The amount kept in the ini file is only a proposal, with "0" when there is none. It is
    // selected whole so that the first digit typed replaces it rather than being added to it.
    const QString proposal = QTReadIniString(till().strQTIniFile, ini::SysSet, QStringLiteral("OnverBoxAmount"));
    suiEdtInput->setText(proposal.isEmpty() ? QStringLiteral("0") : proposal);
    suiEdtInput->selectAll();
    openDrawerShowingFailure();
}

// ---------------------------------------------------------------------------

TfrmShowOverMsg::TfrmShowOverMsg(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmShowOverMsg"));
    setWindowTitle(tr("交班信息框"));
    auto *grid = new QGridLayout(this);
    const QStringList captions{tr("收银员："),       tr("当班钱箱金额："), tr("总计销售额："), tr("现金额："),
                               tr("银行卡额："),     tr("储值卡额："),     tr("现金券额："),   tr("提款金额："),
                               tr("交班钱箱金额："), tr("总计收银时间：")};
    // The order of the captions fixes the rows, and showEvent fills the values by the same index,
    // so the two lists must be changed together. The labels are also named value0 to value9.
    for (int i = 0; i < captions.size(); ++i) {
        grid->addWidget(new QLabel(captions.at(i)), i, 0);
        auto *v = new QLabel;
        v->setObjectName(QStringLiteral("value%1").arg(i));
        values << v;
        grid->addWidget(v, i, 1);
    }
    auto *time = new QLabel;
    time->setObjectName(QStringLiteral("shownAt"));
    // With ten captions in rows 0 to 9, the time goes to row 10 and the buttons to row 11, each
    // across both columns.
    grid->addWidget(time, int(captions.size()), 0, 1, 2);
    auto *row = new QHBoxLayout;
    row->addWidget(tillButton(tr("打印信息"), this, [this] { printSummary(); }));
    row->addWidget(tillButton(tr("退出"), this, [this] { accept(); }));
    grid->addLayout(row, int(captions.size()) + 1, 0, 1, 2);
}

// Showing this dialog is what performs the hand-over. The handedOver guard keeps a second show
// from closing the shift again, while a failed attempt leaves it unset, so a later show would try
// once more.
void TfrmShowOverMsg::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    if (handedOver)
        return;
    // One moment is taken and reused for the hand-over, the time on the dialog and the printed
    // slip, so all three agree.
    shownAt = QDateTime::currentDateTime();
    try {
        summary = HandOverDuty(shownAt);
        handedOver = true;
    } catch (const std::exception &ex) {
        // On failure the value labels stay empty and the drawer is not opened; TfrmMain::handOver
        // sees handedOver still false and stops.
        QTShowErrorMsg(errorText(ex));
        return;
    }
    const QStringList t = summary.texts();
    // Cashier, opening cash, sales, cash, bank card, stored-value card,
    // voucher, cash taken out, drawer at hand-over, time at the till.
    const QStringList shown{till().strCashierName, t.at(0), t.at(1), t.at(5), t.at(7), t.at(6), t.at(8), t.at(2),
                            t.at(3), t.at(4)};
    for (int i = 0; i < values.size(); ++i)
        values.at(i)->setText(shown.at(i));
    if (auto *time = findChild<QLabel *>(QStringLiteral("shownAt")))
        time->setText(shownAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    openDrawerShowingFailure();
}

// The dialog closes even when printing fails, because the shift has already been handed over and
// the printout changes nothing about it.
void TfrmShowOverMsg::printSummary()
{
    try {
        PrintOverMsg(till().strCashierName, summary, shownAt);
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
    accept();
}

// ---------------------------------------------------------------------------

bool showSoftKeys()
{
    // A keyboard that is already running is asked to show itself, which avoids starting a second
    // one. The two waits block the caller, for up to 300 ms each.
    QLocalSocket socket;
    socket.connectToServer(kSoftKeysSocket);
    if (socket.waitForConnected(300)) {
        socket.write("show\n");
        socket.waitForBytesWritten(300);
        socket.disconnectFromServer();
        return true;
    }
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SoftKeys"));
    // The keyboard's own messages in the till's language.
    QStringList arguments;
    if (currentEdition() == Edition::English)
        arguments << QStringLiteral("--english");
    // True means only that the process was started, or above that the request was sent; neither
    // path waits for the keyboard to appear.
    if (QProcess::startDetached(program, arguments))
        return true;
    QTShowErrorMsg(tr("无法启动屏幕键盘：") + program);
    return false;
}

// ---------------------------------------------------------------------------

TfrmMain::TfrmMain(QWidget *parent)
    : TfrmRootFullSreen(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Velko商务管理POS系统"));
    auto *outer = new QVBoxLayout(this);
    PhotoPanel = new QLabel;
    PhotoPanel->setAlignment(Qt::AlignCenter);
    outer->addWidget(PhotoPanel);
    MainForm1 = new QStackedWidget;
    MainForm1->setObjectName(QStringLiteral("MainForm1"));
    outer->addWidget(MainForm1, 1);

    auto *page0 = new QWidget;
    auto *grid0 = new QGridLayout(page0);
    const QList<QPair<QString, int>> keys0{
        {tr("销售明细(F9)"), Qt::Key_F9},          {tr("商品资料(F10)"), Qt::Key_F10},
        {tr("会员资料(F11)"), Qt::Key_F11},        {tr("促销商品(F12)"), Qt::Key_F12},
        {tr("库存明细(Ctrl+K)"), Qt::Key_K},       {tr("主要功能(Ctrl+F1)"), Qt::Key_F1},
        {tr("删除 Layby(Ctrl+L)"), Qt::Key_L},     {tr("查找 Layby(Ctrl+Q)"), Qt::Key_Q},
        {tr("退出系统(Esc)"), Qt::Key_Escape}};
    int i = 0;
    for (const auto &[caption, key] : keys0) {
        // These four commands are Ctrl combinations, so their buttons must pass the modifier too;
        // dispatchKey turns F1, K, L and Q away without it.
        const bool ctrl = key == Qt::Key_K || key == Qt::Key_F1 || key == Qt::Key_L || key == Qt::Key_Q;
        // A plain copy is made because a structured binding cannot be captured by a lambda in
        // C++17.
        const int k = key;
        // Three buttons to a row: index 5, Ctrl+F1, lands in row 5 / 3 = 1, column 5 % 3 = 2.
        grid0->addWidget(tillButton(caption, this,
                                [this, k, ctrl] { dispatchKey(k, ctrl ? Qt::ControlModifier : Qt::NoModifier); }),
                         i / 3, i % 3);
        ++i;
    }
    MainForm1->addWidget(page0);

    auto *page1 = new QWidget;
    auto *grid1 = new QGridLayout(page1);
    const QList<QPair<QString, int>> keys1{
        {tr("前台当班(F2)"), Qt::Key_F2}, {tr("前台交班(F3)"), Qt::Key_F3}, {tr("修改密码(F4)"), Qt::Key_F4},
        {tr("其他功能(F5)"), Qt::Key_F5}, {tr("前台销售(F6)"), Qt::Key_F6}, {tr("参数设置(F7)"), Qt::Key_F7},
        {tr("切换模式(F8)"), Qt::Key_F8}, {tr("退出系统(Esc)"), Qt::Key_Escape}};
    i = 0;
    for (const auto &[caption, key] : keys1) {
        const int k = key;
        grid1->addWidget(tillButton(caption, this, [this, k] { dispatchKey(k, Qt::NoModifier); }), i / 4, i % 4);
        ++i;
    }
    ListView2 = new QListWidget;
    ListView2->setObjectName(QStringLiteral("ListView2"));
    // The eight buttons, four to a row, fill rows 0 and 1. A ninth would fall into row 2, where
    // this caption sits, so the notice rows would have to move down.
    grid1->addWidget(new QLabel(tr("公告栏")), 2, 0);
    grid1->addWidget(ListView2, 3, 0, 1, 4);
    MainForm1->addWidget(page1);
    MainForm1->setCurrentIndex(1);
    connect(ListView2, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The announcement's number is carried in the window name after "TfrmGG:"; an item without
        // a number opens nothing.
        const QString no = item ? item->data(Qt::UserRole).toString() : QString();
        if (!no.isEmpty())
            openTillWindow(QStringLiteral("TfrmGG:") + no);
    });
}

void TfrmMain::openTillWindow(const QString &name)
{
    // Each window is made, shown modally and released here.
    if (name == QLatin1String("TfrmChangePasswor")) {
        TfrmChangePasswor dialog(this);
        dialog.exec();
    } else if (name == QLatin1String("TfrmQTSystemSet")) {
        TfrmQTSystemSet dialog(this);
        dialog.exec();
    } else if (name.startsWith(QLatin1String("TfrmGG:"))) {
        TfrmGG dialog(this);
        // The prefix "TfrmGG:" is seven characters long, so "TfrmGG:12" leaves "12".
        dialog.strAfficheNo = name.mid(7);
        dialog.exec();
    } else if (openWindow) {
        openWindow(name);
    } else if (name == QLatin1String("TfrmQTSale")) {
        TfrmQTSale sale(this);
        sale.exec();
    } else if (name == QLatin1String("TfrmQryFellBack")) {
        TfrmQryFellBack dialog(this);
        dialog.exec();
    } else if (name == QLatin1String("TfrmSearchLayby")) {
        TfrmSearchLayby dialog(this);
        dialog.exec();
    } else if (const std::optional<TillQuery> q = tillQueryOfWindow(name)) {
        TfrmTillQuery dialog(*q, this);
        dialog.exec();
    }
}

std::optional<TillQuery> TfrmMain::tillQueryOfWindow(const QString &name)
{
    static const std::pair<const char *, TillQuery> windows[] = {
        {"TfrmQrySaleDetail", TillQuery::SaleDetail}, {"TfrmQryGoods", TillQuery::Goods},
        {"TfrmQryCards", TillQuery::Cards},           {"TfrmQrySPGoods", TillQuery::PromotionGoods},
        {"TfrmQryCKCurrStore", TillQuery::Stock}};
    for (const auto &[window, q] : windows)
        if (name == QLatin1String(window))
            return q;
    return std::nullopt;
}

// Runs again when handOver shows the window after a new login, so the next cashier starts on page
// 1 with a fresh notice list. A customer display that fails is reported but does not keep the till
// from opening.
void TfrmMain::showEvent(QShowEvent *e)
{
    TfrmRootFullSreen::showEvent(e);
    InitFZAffiMsg();
    MainForm1->setCurrentIndex(1);
    LoadSysFilePicture(PhotoPanel, QStringLiteral("MainPhoto"));
    try {
        OpenCustomerDisplay();
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
    }
}

void TfrmMain::InitFZAffiMsg()
{
    // Cleared first, since every show fills the list again and would otherwise double the entries.
    // If reading fails the list stays empty.
    ListView2->clear();
    try {
        for (const Announcement &a : recentAnnouncements()) {
            auto *item = new QListWidgetItem(a.subject);
            item->setData(Qt::UserRole, a.afficheNo);
            ListView2->addItem(item);
        }
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
    }
}

// Returns true when the key was used, even if the command was refused or failed, and false when
// the caller should pass it on. Exceptions from the shift actions and from windows opened here end
// in the catch below.
bool TfrmMain::dispatchKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifier bits, such as the one Qt sets for keypad keys, are dropped so that the exact
    // comparisons below still match.
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlAlone = mods == Qt::ControlModifier;
    const bool fKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
    TillState &s = till();
    auto open = [this](const QString &name) { openTillWindow(name); };
    auto onlineOnly = [&s, &open](const QString &name) {
        if (!s.blnOnLine)
            QTShowHintMsg(tr("该功能只在连网模式下有效！"));
        else
            open(name);
    };
    try {
        // All three modifiers are required and the question must be confirmed before data is
        // cleared. The program then exits, so it does not run on with state read before the
        // clearing.
        if (key == Qt::Key_C && mods == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
            if (prompts().ask(tr("您确实要清空数据吗 ？"), QString())) {
                ClearDemoData();
                QCoreApplication::exit(0);
            }
            return true;
        }
        // F1 needs Ctrl alone. The other function keys below do not look at modifiers, so Shift+F9
        // opens the same window as F9.
        if (fKey && key == Qt::Key_F1) {
            if (!ctrlAlone)
                return false;
            MainForm1->setCurrentIndex(1);
            return true;
        }
        if (fKey) {
            switch (key) {
            case Qt::Key_F2: startShift(); return true;
            case Qt::Key_F3: handOver(); return true;
            case Qt::Key_F4: onlineOnly(QStringLiteral("TfrmChangePasswor")); return true;
            case Qt::Key_F5: MainForm1->setCurrentIndex(0); return true;
            case Qt::Key_F6:
                // A value of 1 means no shift is open, so selling is refused; closeEvent reads the
                // same flag and warns when it is 0.
                if (s.intOverFlag == 1)
                    QTShowHintMsg(tr("当前还没有当班，不能销售！"));
                else
                    open(QStringLiteral("TfrmQTSale"));
                return true;
            case Qt::Key_F7: open(QStringLiteral("TfrmQTSystemSet")); return true;
            case Qt::Key_F8: switchMode(); return true;
            case Qt::Key_F9: open(QStringLiteral("TfrmQrySaleDetail")); return true;
            case Qt::Key_F10: open(QStringLiteral("TfrmQryGoods")); return true;
            case Qt::Key_F11: open(QStringLiteral("TfrmQryCards")); return true;
            case Qt::Key_F12: open(QStringLiteral("TfrmQrySPGoods")); return true;
            default: return false;
            }
        }
        if (!ctrlAlone)
            return false;
        switch (key) {
        case Qt::Key_K: onlineOnly(QStringLiteral("TfrmQryCKCurrStore")); return true;
        case Qt::Key_L: open(QStringLiteral("TfrmQryFellBack")); return true;
        case Qt::Key_Q: open(QStringLiteral("TfrmSearchLayby")); return true;
        default: return false;
        }
    } catch (const std::exception &e) {
        // A failed command still counts as handled, so its key does not reach the base class as
        // well.
        QTShowErrorMsg(errorText(e));
        return true;
    }
}

void TfrmMain::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (dispatchKey(e->key(), e->modifiers()))
        return;
    TfrmRootFullSreen::keyPressEvent(e);
}

// Sends a rejection through close(), so that this way out also meets the question in closeEvent.
void TfrmMain::reject()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    // While intOverFlag is 0 the shift has not been handed over, and the question warns about the
    // accounts. Declining ignores the event and the window stays open.
    const QString question = till().intOverFlag != 0
                                 ? tr("你真的要退出系统吗？")
                                 : tr("您还没有【交班】，退出系统可能给您的财务结算带来问题 \r\n你真的要退出系统吗？");
    if (prompts().ask(question, QString()))
        e->accept();
    else
        e->ignore();
}

void TfrmMain::startShift()
{
    if (!canStartShift())
        return;
    TfrmGetBoxMoney dialog(this);
    // Both the accepted result and blnSave are required; otherwise no shift is started.
    if (dialog.exec() != QDialog::Accepted || !dialog.blnSave)
        return;
    // An empty entry counts as the default Decimal, while text that does not parse gives no value
    // and is refused below.
    const std::optional<Decimal> amount = dialog.strResult.isEmpty() ? Decimal() : Decimal::parse(dialog.strResult);
    if (!amount) {
        QTShowHintMsg(tr("您输入的不是数值！"));
        return;
    }
    if (StartOnDuty(*amount))
        QTShowHintMsg(tr("当班操作完成，您可以开始销售了！"));
}

void TfrmMain::handOver()
{
    if (!canHandOver())
        return;
    if (!prompts().ask(tr("是否要进行交班操作?"), tr("询问")))
        return;
    // The second question appears only if held orders exist. Answering no keeps them, and the
    // hand-over still goes on.
    if (HasHaltOrders() && prompts().ask(tr("有挂单存在，是否要清除?"), tr("询问")))
        ClearHaltOrders();
    {
        // exec() triggers the hand-over through the dialog's showEvent. The inner block destroys
        // the dialog before the upload begins.
        TfrmShowOverMsg summary(this);
        summary.exec();
        if (!summary.handedOver)
            return;
    }
    // Local data is uploaded only in online mode, and after the hand-over has succeeded. The
    // progress window lives exactly as long as this block.
    if (till().blnOnLine) {
        TfrmShowMessage progress(this);
        UploadLocalData();
    }
    hide();
    // A relogin callback, if set, replaces the login window. That window has no parent, as the
    // main one is hidden by now; a cancelled login ends the program.
    const bool again = relogin ? relogin() : [this] {
        TfrmConnectToServer dialog(1);
        dialog.exec();
        return dialog.blnIsLogin;
    }();
    if (again)
        show();
    else
        QCoreApplication::exit(0);
}

void TfrmMain::switchMode()
{
    const QString question = till().blnOnLine ? tr("当前为连网模式，是否要切换到断网模式？")
                                              : tr("当前为断网模式，是否要切换到连网模式？");
    if (prompts().ask(question, QString())) {
        // The splash lives until the switch ends, and is also destroyed if SwitchWorkMode throws,
        // before dispatchKey shows the error.
        TfrmSplash splash(this);
        SwitchWorkMode();
    }
}

// ---------------------------------------------------------------------------

int WidgetStartupScreens::chooseMode()
{
    // These start-up dialogs are created without a parent and report through their own member, so
    // closing one without a choice returns that member's initial value.
    TfrmLoginOptions dialog;
    dialog.exec();
    return dialog.intOptions;
}

bool WidgetStartupScreens::editConnection()
{
    TfrmConnectToServer dialog(0);
    dialog.exec();
    return dialog.blnIsConnected;
}

bool WidgetStartupScreens::selectShop()
{
    TfrmSelectShop dialog;
    dialog.exec();
    return dialog.blnSelect;
}

bool WidgetStartupScreens::loginCashier()
{
    TfrmConnectToServer dialog(1);
    dialog.exec();
    return dialog.blnIsLogin;
}

} // namespace tolvex::pos
