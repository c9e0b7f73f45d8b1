/*
 * Implements the till's dialogs for settings, password change, screen lock, downloads,
 * announcements and key assignment, plus two busy windows driven by callbacks. Widgets are built
 * in the constructors; dialogs that need data or a cashier right ask for it in showEvent, and the
 * settings, password and key dialogs close themselves through closeWhenShown when that fails.
 * Settings and password changes go to rule functions whose result carries a hint and the field to
 * return to. The lock and unlock dialogs share till().strLockPassword, and the download dialog
 * uses blnDown to hold off a second run and closing while it works.
 */
#include "pos/ui/TillDialogs.h"

#include "pos/Announcements.h"
#include "pos/CashierRules.h"
#include "pos/KeyNames.h"
#include "pos/TDMFM.h"
#include "pos/TillConnections.h"
#include "pos/TillError.h"
#include "pos/TillState.h"
#include "pos/TransferRules.h"

#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvex::pos {

namespace {

// The field starts without a parent; adding it to a form layout gives it one, which then owns it.
QLineEdit *passwordField(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool isEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Selecting the text lets the next typed character replace the refused entry.
void focusAndSelect(QLineEdit *field)
{
    field->setFocus();
    field->selectAll();
}

} // namespace

// Called from showEvent, where exec() has not yet entered its event loop, so a direct done() could
// not end that loop. The zero timer postpones the call until events are processed. With the dialog
// as context, the call is dropped if the dialog is destroyed first. It uses done(), so an
// overridden reject() is not consulted.
void closeWhenShown(QDialog *dialog)
{
    QTimer::singleShot(0, dialog, [dialog] { dialog->done(QDialog::Rejected); });
}

// ---------------------------------------------------------------------------

TfrmQTSystemSet::TfrmQTSystemSet(QWidget *parent, const QStringList &installedPrinters, bool askPrintSystem)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmQTSystemSet"));
    setWindowTitle(tr("参数设置"));
    auto *layout = new QVBoxLayout(this);

    auto *print = new QGroupBox(tr("打印选项"));
    auto *printForm = new QFormLayout(print);
    edtHeader = new QLineEdit;
    edtHeaderExplain = new QLineEdit;
    edtFooter = new QLineEdit;
    edtFooterExplain = new QLineEdit;
    cmbPrintContent = new QComboBox;
    cmbPrintContent->addItems(printContentChoices());
    printForm->addRow(tr("报表标题"), edtHeader);
    printForm->addRow(tr("附属说明"), edtHeaderExplain);
    printForm->addRow(tr("报表脚注"), edtFooter);
    printForm->addRow(tr("附属脚注"), edtFooterExplain);
    printForm->addRow(tr("小票内容"), cmbPrintContent);
    auto *flags = new QHBoxLayout;
    chkPrintDiscount = new QCheckBox(tr("打印折扣"));
    chkPrintCardNo = new QCheckBox(tr("打印会员卡号"));
    chkPrintOrderNo = new QCheckBox(tr("打印流水号"));
    chkPrintDisAmount = new QCheckBox(tr("打印优惠金额"));
    chkPrintPOSEmployee = new QCheckBox(tr("打印导购员"));
    for (QCheckBox *c : {chkPrintDiscount, chkPrintCardNo, chkPrintOrderNo, chkPrintDisAmount, chkPrintPOSEmployee})
        flags->addWidget(c);
    printForm->addRow(flags);
    layout->addWidget(print);

    auto *devices = new QGroupBox(tr("外部接口设置"));
    auto *grid = new QGridLayout(devices);
    chkHavePrinter = new QCheckBox(tr("有无票据打印机"));
    cmbPrintPort = new QComboBox;
    // Editable, so a port that is not in the list can be typed in, and showForm() can display a
    // saved one.
    cmbPrintPort->setEditable(true);
    // A list given by the caller wins. The print system is asked only when that list is empty and
    // askPrintSystem is set; with an empty list and the flag off, printerPortChoices() receives
    // the empty list.
    const QStringList printers = !installedPrinters.isEmpty() || !askPrintSystem
                                     ? installedPrinters
                                     : QPrinterInfo::availablePrinterNames();
    cmbPrintPort->addItems(printerPortChoices(printers));
    cmbPrintModel = new QComboBox;
    // form() stores the position of the chosen entry as 0 or 1, so the order of these two entries
    // is part of the saved setting. The same holds for the paper types below.
    cmbPrintModel->addItems({tr("系统默认模式"), tr("自定义打印模式")});
    cmbPaperType = new QComboBox;
    cmbPaperType->addItems({tr("宽度75mm"), tr("宽度57mm")});
    grid->addWidget(chkHavePrinter, 0, 0);
    grid->addWidget(new QLabel(tr("连接端口")), 0, 1);
    grid->addWidget(cmbPrintPort, 0, 2);
    grid->addWidget(new QLabel(tr("打印模式")), 0, 3);
    grid->addWidget(cmbPrintModel, 0, 4);
    grid->addWidget(new QLabel(tr("纸张类型")), 0, 5);
    grid->addWidget(cmbPaperType, 0, 6);

    chkHaveScreen = new QCheckBox(tr("有无顾客显示屏"));
    cmbScreenType = new QComboBox;
    cmbScreenType->addItems(screenTypes());
    cmbScreenPort = new QComboBox;
    cmbScreenPort->addItems(screenPorts());
    btnTestScreen = tillButton(tr("测试"), this, [this] { testDisplay(); });
    grid->addWidget(chkHaveScreen, 1, 0);
    grid->addWidget(new QLabel(tr("显屏类型")), 1, 1);
    grid->addWidget(cmbScreenType, 1, 2);
    grid->addWidget(new QLabel(tr("输出端口")), 1, 3);
    grid->addWidget(cmbScreenPort, 1, 4);
    grid->addWidget(btnTestScreen, 1, 6);

    chkHaveCashBox = new QCheckBox(tr("有无钱箱"));
    cmbCashBoxPort = new QComboBox;
    cmbCashBoxPort->addItems(cashBoxPortChoices());
    cmbCashBoxCommand = new QComboBox;
    btnTestCashBox = tillButton(tr("测试"), this, [this] { testDrawer(); });
    grid->addWidget(chkHaveCashBox, 2, 0);
    grid->addWidget(new QLabel(tr("钱箱接口")), 2, 1);
    grid->addWidget(cmbCashBoxPort, 2, 2);
    grid->addWidget(new QLabel(tr("钱箱指令")), 2, 3);
    grid->addWidget(cmbCashBoxCommand, 2, 4);
    grid->addWidget(btnTestCashBox, 2, 6);
    layout->addWidget(devices);

    auto *scale = new QGroupBox(tr("电子秤条码设置"));
    auto *scaleForm = new QFormLayout(scale);
    edtPrefix = new QLineEdit;
    edtPrefix->setObjectName(QStringLiteral("edtPrefix"));
    cmbBarcodeType = new QComboBox;
    // Read and restored by text, not by position, so these entries can be reordered without
    // changing the setting.
    cmbBarcodeType->addItems({QStringLiteral("5"), QStringLiteral("4")});
    scaleForm->addRow(tr("前缀"), edtPrefix);
    scaleForm->addRow(tr("条码长度"), cmbBarcodeType);
    layout->addWidget(scale);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(tillButton(tr("确 定"), this, [this] { confirm(); }));
    buttons->addWidget(tillButton(tr("取 消"), this, [this] { reject(); }));
    layout->addLayout(buttons);

    connect(chkHavePrinter, &QCheckBox::toggled, this, &TfrmQTSystemSet::SetPrinterControls);
    connect(chkHaveScreen, &QCheckBox::toggled, this, &TfrmQTSystemSet::SetScreenControls);
    connect(chkHaveCashBox, &QCheckBox::toggled, this, &TfrmQTSystemSet::SetCashBoxControls);
    // Every port has its own command list, so a change of port refills the command box and selects
    // its first entry.
    connect(cmbCashBoxPort, &QComboBox::currentIndexChanged, this, &TfrmQTSystemSet::fillCashBoxCommands);
    bindScreenKeyPad({edtHeader, edtHeaderExplain, edtFooter, edtFooterExplain, edtPrefix});
    // No signal has fired yet at this point, so the command list and the enabled states are set by
    // hand to match the still unticked boxes.
    fillCashBoxCommands();
    SetPrinterControls();
    SetScreenControls();
    SetCashBoxControls();
}

void TfrmQTSystemSet::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    // A dialog can receive several show events. Loading once keeps a later one from overwriting
    // what the user has typed. The flag is set before the load, so a failed load is not tried
    // again either.
    if (m_loaded)
        return;
    m_loaded = true;
    try {
        if (!requireCashierRight(RightSettings)) {
            closeWhenShown(this);
            return;
        }
        showForm(loadSettingsForm(till().strQTIniFile));
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
        closeWhenShown(this);
    }
}

// currentIndex() is -1 when nothing is selected and is raised to 0 here, so the first port's
// commands are used. Refilling drops the former choice of command, so callers that want a certain
// command must set it afterwards.
void TfrmQTSystemSet::fillCashBoxCommands()
{
    cmbCashBoxCommand->clear();
    cmbCashBoxCommand->addItems(cashBoxCommands(std::max(0, cmbCashBoxPort->currentIndex())));
    cmbCashBoxCommand->setCurrentIndex(0);
}

void TfrmQTSystemSet::showForm(const TillSettingsForm &f)
{
    edtHeader->setText(f.header);
    edtHeaderExplain->setText(f.headerExplain);
    edtFooter->setText(f.footer);
    edtFooterExplain->setText(f.footerExplain);
    edtPrefix->setText(f.prefix);
    // On a list that is not editable, setCurrentText() does nothing when the text is missing. A
    // saved "6" would leave the entry that was selected before, which on first load is "5".
    cmbBarcodeType->setCurrentText(f.barcodeType);
    cmbPrintContent->setCurrentIndex(f.printContent);
    chkPrintDiscount->setChecked(f.printDiscount);
    chkPrintCardNo->setChecked(f.printCardNo);
    chkPrintOrderNo->setChecked(f.printOrderNo);
    chkPrintDisAmount->setChecked(f.printDisAmount);
    chkPrintPOSEmployee->setChecked(f.printPOSEmployee);

    chkHavePrinter->setChecked(f.havePrinter);
    // If the saved port is in the list, that entry becomes current. The edit text is then set in
    // either case, so a port missing from the list, such as one of a printer since removed, is
    // still shown and is read back by form().
    const int port = cmbPrintPort->findText(f.printPort);
    if (port >= 0)
        cmbPrintPort->setCurrentIndex(port);
    cmbPrintPort->setEditText(f.printPort);
    cmbPrintModel->setCurrentIndex(f.printModel);
    cmbPaperType->setCurrentIndex(f.paperType);

    chkHaveScreen->setChecked(f.haveScreen);
    cmbScreenType->setCurrentText(f.screenType);
    cmbScreenPort->setCurrentText(f.screenPort);

    chkHaveCashBox->setChecked(f.haveCashBox);
    cmbCashBoxPort->setCurrentIndex(f.cashBoxPort);
    // The order matters here. Setting the port refills the commands only if the index changes, so
    // the explicit call covers a saved port equal to the current one. The command comes last,
    // because a refill after it would reset it to the first entry.
    fillCashBoxCommands();
    cmbCashBoxCommand->setCurrentText(f.cashBoxCommand);
    // The toggled signal fires only when a box changes state, so the enabled states are set
    // directly and do not depend on it.
    SetPrinterControls();
    SetScreenControls();
    SetCashBoxControls();
}

// Collects the screen into one value for confirm() and both test buttons. Disabled controls are
// read as well, so unticking a device keeps its port and type in the form instead of blanking
// them.
TillSettingsForm TfrmQTSystemSet::form() const
{
    TillSettingsForm f;
    f.header = edtHeader->text();
    f.headerExplain = edtHeaderExplain->text();
    f.footer = edtFooter->text();
    f.footerExplain = edtFooterExplain->text();
    f.prefix = edtPrefix->text();
    f.barcodeType = cmbBarcodeType->currentText();
    f.printContent = std::max(0, cmbPrintContent->currentIndex());
    f.printDiscount = chkPrintDiscount->isChecked();
    f.printCardNo = chkPrintCardNo->isChecked();
    f.printOrderNo = chkPrintOrderNo->isChecked();
    f.printDisAmount = chkPrintDisAmount->isChecked();
    f.printPOSEmployee = chkPrintPOSEmployee->isChecked();
    f.havePrinter = chkHavePrinter->isChecked();
    f.printPort = cmbPrintPort->currentText();
    // Anything but the second entry counts as 0, including -1 for no selection.
    f.printModel = cmbPrintModel->currentIndex() == 1 ? 1 : 0;
    f.paperType = cmbPaperType->currentIndex() == 1 ? 1 : 0;
    f.haveScreen = chkHaveScreen->isChecked();
    f.screenType = cmbScreenType->currentText();
    f.screenPort = cmbScreenPort->currentText();
    f.haveCashBox = chkHaveCashBox->isChecked();
    f.cashBoxPort = std::max(0, cmbCashBoxPort->currentIndex());
    f.cashBoxCommand = cmbCashBoxCommand->currentText();
    return f;
}

void TfrmQTSystemSet::SetPrinterControls()
{
    const bool on = chkHavePrinter->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cmbPrintPort, cmbPrintModel, cmbPaperType})
        w->setEnabled(on);
}

void TfrmQTSystemSet::SetScreenControls()
{
    const bool on = chkHaveScreen->isChecked();
    cmbScreenType->setEnabled(on);
    cmbScreenPort->setEnabled(on);
    // Testing needs both a ticked box and a registered test function. The function is looked up
    // when this method runs, so one registered later enables the button only at the next update.
    btnTestScreen->setEnabled(on && bool(deviceTests().testDisplay));
}

void TfrmQTSystemSet::SetCashBoxControls()
{
    const bool on = chkHaveCashBox->isChecked();
    cmbCashBoxPort->setEnabled(on);
    cmbCashBoxCommand->setEnabled(on);
    btnTestCashBox->setEnabled(on && bool(deviceTests().testDrawer));
}

// Returns true only when the dialog was accepted. A failed check or an exception leaves it open
// with the entries intact, so the user can correct them and try again.
bool TfrmQTSystemSet::confirm()
{
    try {
        const SettingsCheck check = confirmSystemSet(till().strQTIniFile, form());
        if (!check.ok()) {
            QTShowHintMsg(check.hint);
            // The check names the field at fault. Any value other than Prefix leads to the barcode
            // length, the other input of the scale group.
            if (check.field == SettingsCheck::Field::Prefix)
                focusAndSelect(edtPrefix);
            else
                cmbBarcodeType->setFocus();
            return false;
        }
        // Runs after the settings have passed and before the dialog closes. The callback is
        // optional, and an exception from it is reported like one from the check and keeps the
        // dialog open.
        if (deviceTests().reopenDisplay)
            deviceTests().reopenDisplay();
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return false;
    }
    accept();
    return true;
}

// Hands the values on screen to SaveSystemSet() before the test runs. Pressing Cancel afterwards
// closes the dialog but does not undo that step.
void TfrmQTSystemSet::testDisplay()
{
    try {
        SaveSystemSet(till().strQTIniFile, form());
        if (deviceTests().testDisplay)
            deviceTests().testDisplay();
    } catch (const std::exception &e) {
        QTShowErrorMsg(tr("测试失败！") + QLatin1Char('\n') + errorText(e));
    }
}

// Follows the same order as testDisplay(): save first, then test. If saving throws, the drawer
// test is not reached, and the message shows the cause below the heading.
void TfrmQTSystemSet::testDrawer()
{
    try {
        SaveSystemSet(till().strQTIniFile, form());
        if (deviceTests().testDrawer)
            deviceTests().testDrawer();
    } catch (const std::exception &e) {
        QTShowErrorMsg(tr("测试失败") + QLatin1Char('\n') + errorText(e));
    }
}

// ---------------------------------------------------------------------------

TfrmChangePasswor::TfrmChangePasswor(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePasswor"));
    setWindowTitle(tr("修改密码"));
    auto *form = new QFormLayout(this);
    edtOld = passwordField("edtOld");
    edtNew = passwordField("edtNew");
    edtConfirm = passwordField("edtConfirm");
    form->addRow(tr("旧密码："), edtOld);
    form->addRow(tr("新密码："), edtNew);
    form->addRow(tr("新密码确认："), edtConfirm);
    auto *row = new QHBoxLayout;
    row->addWidget(tillButton(tr("确 定"), this, [this] { confirm(); }));
    row->addWidget(tillButton(tr("取 消"), this, [this] { reject(); }));
    form->addRow(row);
    bindScreenKeyPad({edtOld, edtNew, edtConfirm});
}

// The right is asked for on every show event, as no flag records an earlier answer. A refusal and
// an exception both close the dialog, the latter after showing its text.
void TfrmChangePasswor::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    try {
        if (!requireCashierRight(RightChangePassword))
            closeWhenShown(this);
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
        closeWhenShown(this);
    }
}

void TfrmChangePasswor::confirm()
{
    PasswordChangeResult r;
    try {
        // A throw returns before r is read, so the code below sees only a result that
        // submitPasswordChange() really returned.
        r = submitPasswordChange(edtOld->text(), edtNew->text(), edtConfirm->text());
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
        return;
    }
    if (r.done()) {
        accept();
        return;
    }
    QTShowHintMsg(r.hint);
    // The result decides where the user continues: a problem with the old password returns there,
    // while every other one leads to the new password pair.
    if (r.focus == PasswordChangeField::Old) {
        focusAndSelect(edtOld);
    } else {
        edtNew->setFocus();
        edtConfirm->selectAll();
    }
}

// ---------------------------------------------------------------------------

TfrmLockScreen::TfrmLockScreen(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmLockScreen"));
    setWindowTitle(tr("锁屏离开"));
    auto *form = new QFormLayout(this);
    form->addRow(new QLabel(tr("将执行锁定电脑屏幕功能，请输入加锁密码。解锁时")));
    form->addRow(new QLabel(tr("请用此密码解开。")));
    edtPassword = passwordField("edtPassword");
    edtConfirm = passwordField("edtConfirm");
    form->addRow(tr("密    码："), edtPassword);
    form->addRow(tr("确认密码："), edtConfirm);
    form->addRow(tillButton(tr("确定"), this, [this] { confirm(); }));
    bindScreenKeyPad({edtPassword, edtConfirm});
}

// Clearing first means that leaving this dialog without confirming ends with an empty password,
// which lockTillScreen() takes as no lock wanted.
void TfrmLockScreen::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    till().strLockPassword.clear();
    edtPassword->setFocus();
}

// Enter steps from the password to its confirmation and then confirms. Handled keys return before
// the base class is called, because QDialog's own handling of Enter would press the default
// button.
void TfrmLockScreen::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e) && edtPassword->hasFocus()) {
        if (edtPassword->text().isEmpty())
            QTShowHintMsg(tr("密码不能为空！"));
        else
            edtConfirm->setFocus();
        return;
    }
    if (isEnter(e) && edtConfirm->hasFocus()) {
        confirm();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Cancelling must leave no password behind, since lockTillScreen() looks at the password
        // and not at the dialog's result.
        till().strLockPassword.clear();
        reject();
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

void TfrmLockScreen::confirm()
{
    if (edtPassword->text() != edtConfirm->text()) {
        QTShowHintMsg(tr("前后密码不一致！"));
        focusAndSelect(edtConfirm);
        return;
    }
    // From here the typed text is the shared lock password that TfrmOpenLock compares with,
    // exactly and with case. It must be stored before accept() hands control back to
    // lockTillScreen().
    till().strLockPassword = edtPassword->text();
    accept();
}

TfrmOpenLock::TfrmOpenLock(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenLock"));
    setWindowTitle(tr("解屏"));
    // Without a frame there is no title bar and so no close button to click.
    setWindowFlag(Qt::FramelessWindowHint, true);
    auto *form = new QFormLayout(this);
    edtPassword = passwordField("edtPassword");
    form->addRow(tr("密码："), edtPassword);
    form->addRow(tillButton(tr("确定"), this, [this] { confirm(); }));
    bindScreenKeyPad({edtPassword});
}

// Keys are accepted here and not passed to the base class, because QDialog turns Esc into
// reject().
void TfrmOpenLock::keyPressEvent(QKeyEvent *e)
{
    if (isEnter(e)) {
        confirm();
        return;
    }
    // Esc and every other key of the dialog do nothing.
    e->accept();
}

void TfrmOpenLock::confirm()
{
    if (edtPassword->text() != till().strLockPassword) {
        QTShowHintMsg(tr("密码错误，不能解锁！"));
        focusAndSelect(edtPassword);
        return;
    }
    // The password is used up by a match, so the next lock starts with none. m_unlocked is set
    // before accept(), so that reject() and closeEvent() no longer refuse while the window is
    // closing.
    till().strLockPassword.clear();
    m_unlocked = true;
    accept();
}

// Until confirm() has matched the password, a request to reject is ignored and the dialog stays in
// its modal loop.
void TfrmOpenLock::reject()
{
    if (m_unlocked)
        TfrmRootDialog::reject();
}

// Answers close requests from the window system by the same rule as reject(). An ignored close
// event leaves the window open.
void TfrmOpenLock::closeEvent(QCloseEvent *e)
{
    if (m_unlocked)
        e->accept();
    else
        e->ignore();
}

// Runs the two dialogs one after the other. What passes between them is till().strLockPassword;
// the results of exec() are not used.
void lockTillScreen(QWidget *parent)
{
    {
        // The inner block destroys the lock dialog before the unlock dialog is created.
        TfrmLockScreen lock(parent);
        lock.exec();
    }
    if (till().strLockPassword.isEmpty())
        return;
    // This exec() returns after the right password has been entered, because the dialog refuses
    // the other ways of closing. The caller is held here for as long as the till is locked.
    TfrmOpenLock unlock(parent);
    unlock.exec();
}

// ---------------------------------------------------------------------------

TfrmShowMessage::TfrmShowMessage(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmShowMessage"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    lblMessage = new QLabel;
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    auto *bar = new QProgressBar;
    // Equal limits of 0 make Qt show a moving busy bar instead of a percentage, as the amount of
    // work is not known.
    bar->setRange(0, 0);
    layout->addWidget(lblMessage);
    layout->addWidget(bar);
    // The callback captures this window, so it must not outlive it; the destructor takes it out
    // again.
    setTransferProgress([this](const QString &text) { setMessage(text); });
}

TfrmShowMessage::~TfrmShowMessage()
{
    // Without this, the next progress report would call into a destroyed window.
    setTransferProgress({});
}

// The window appears with its first message. The transfer reports from inside a running call, so
// events are processed here to let the text be painted. User input is excluded, so a click or key
// cannot start another action in the middle; Qt keeps such events for later and does not discard
// them.
void TfrmShowMessage::setMessage(const QString &text)
{
    lblMessage->setText(text);
    if (!isVisible())
        show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------------------

TfrmSplash::TfrmSplash(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("正在与服务器建立连接，请稍后.........")));
    auto *bar = new QProgressBar;
    bar->setRange(0, 0);
    layout->addWidget(bar);
    // Shows the window when connecting starts and hides it when it ends. Events are processed at
    // once, because the connection attempt that follows may block before the window has been
    // painted.
    setConnectingNotice([this](bool connecting) {
        setVisible(connecting);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

TfrmSplash::~TfrmSplash()
{
    // The notice captures this window as well, so it has to go before the window does.
    setConnectingNotice({});
}

// ---------------------------------------------------------------------------

TfrmDownloadOptions::TfrmDownloadOptions(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmDownloadOptions"));
    setWindowTitle(tr("选择下载方式"));
    auto *layout = new QGridLayout(this);
    rbIncremental = new QRadioButton(tr("增量下载 [F4]"));
    rbWhole = new QRadioButton(tr("全部下载 [F5]"));
    rbLayby = new QRadioButton(tr("下载Layby[F6]"));
    layout->addWidget(rbIncremental, 0, 0);
    layout->addWidget(new QLabel(tr("增量下载即只下载") + QLatin1Char('\n') + tr("后台新增或修改过的") + QLatin1Char('\n')
                                 + tr("基本资料")),
                      0, 1);
    layout->addWidget(rbWhole, 1, 0);
    layout->addWidget(new QLabel(tr("全部下载即重新下载") + QLatin1Char('\n') + tr("后台的基本资料")), 1, 1);
    layout->addWidget(rbLayby, 2, 0);
    // The numbers are the choices download() understands: 1 for changed data, 2 for all base data,
    // 3 for laybys. The clicked signal is used, so selecting a button starts its download at once,
    // while setting it from code with setChecked() would not.
    connect(rbIncremental, &QRadioButton::clicked, this, [this] { download(1); });
    connect(rbWhole, &QRadioButton::clicked, this, [this] { download(2); });
    connect(rbLayby, &QRadioButton::clicked, this, [this] { download(3); });
}

void TfrmDownloadOptions::keyPressEvent(QKeyEvent *e)
{
    // Keys are swallowed while a download is running.
    if (blnDown)
        return;
    // Function keys choose directly, and Enter takes the button that has the focus. F5 gives 2,
    // Enter on rbLayby gives 3, and Enter with the focus elsewhere gives 0, which falls through to
    // the base class.
    const int choice = e->key() == Qt::Key_F4   ? 1
                       : e->key() == Qt::Key_F5 ? 2
                       : e->key() == Qt::Key_F6 ? 3
                       : !isEnter(e)            ? 0
                       : rbIncremental->hasFocus() ? 1
                       : rbWhole->hasFocus()       ? 2
                       : rbLayby->hasFocus()       ? 3
                                                   : 0;
    if (choice) {
        download(choice);
        return;
    }
    TfrmRootDialog::keyPressEvent(e);
}

void TfrmDownloadOptions::download(int choice)
{
    // Progress messages process events during the download, so this guard keeps a second call from
    // starting inside the first.
    if (blnDown)
        return;
    // Tested before blnDown is set, so after the hint the dialog is still open and can be closed
    // or used again.
    if (!till().blnOnLine) {
        QTShowHintMsg(tr("该功能只在连网模式下有效！"));
        return;
    }
    blnDown = true;
    try {
        // Creating the window also registers it for progress reports. It lives inside the try
        // block, so it is gone before an error message appears or the dialog closes.
        TfrmShowMessage progress(this);
        if (choice == 3) {
            progress.setMessage(tr("正在从服务器下载Layby,请稍候.........."));
            DownloadShopLaybys();
        } else {
            DownloadBaseData(choice);
        }
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
    // Must be cleared before accept(), since closeEvent() refuses while it is set. Both lines are
    // also reached after a reported error, so the dialog closes whether or not the download
    // succeeded.
    blnDown = false;
    accept();
}

// Esc and Cancel requests have no effect during a download, as closing now would end the dialog
// under the running call.
void TfrmDownloadOptions::reject()
{
    if (!blnDown)
        TfrmRootDialog::reject();
}

void TfrmDownloadOptions::closeEvent(QCloseEvent *e)
{
    if (blnDown)
        e->ignore();
    else
        TfrmRootDialog::closeEvent(e);
}

// ---------------------------------------------------------------------------

TfrmGG::TfrmGG(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmGG"));
    setWindowTitle(tr("公告信息"));
    auto *form = new QFormLayout(this);
    edtSubject = new QLineEdit;
    edtDate = new QLineEdit;
    edtMan = new QLineEdit;
    memContent = new QPlainTextEdit;
    for (QLineEdit *e : {edtSubject, edtDate, edtMan})
        e->setReadOnly(true);
    memContent->setReadOnly(true);
    form->addRow(tr("公告主题"), edtSubject);
    form->addRow(tr("公告日期"), edtDate);
    form->addRow(tr("公告人"), edtMan);
    form->addRow(tr("公告内容"), memContent);
    form->addRow(tillButton(tr("关闭"), this, [this] { accept(); }));
}

// Reads the announcement on every show event, using strAfficheNo, which therefore has to be set
// before the dialog is shown. If reading fails, the error is shown and the dialog stays open with
// its fields as they were.
void TfrmGG::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    try {
        const Announcement a = readAnnouncement(strAfficheNo);
        edtSubject->setText(a.subject);
        // An announcement without a valid date leaves the field blank.
        edtDate->setText(a.date.isValid() ? a.date.toString(QStringLiteral("yyyy-MM-dd")) : QString());
        edtMan->setText(a.man);
        memContent->setPlainText(a.content);
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
    }
}

// ---------------------------------------------------------------------------

TfrmFunKeySet::TfrmFunKeySet(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmFunKeySet"));
    setWindowTitle(tr("自定义按键"));
    auto *layout = new QVBoxLayout(this);
    grid = new QTableView;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter lets the dialog see key presses before the grid does, which is how a pressed key
    // becomes an assignment.
    grid->installEventFilter(this);
    layout->addWidget(grid);
    auto *row = new QHBoxLayout;
    row->addWidget(tillButton(tr("确定"), this, [this] { save(); }));
    row->addWidget(tillButton(tr("取消"), this, [this] { reject(); }));
    row->addWidget(tillButton(tr("恢复默认"), this, [this] { restoreDefaults(); }));
    layout->addLayout(row);
}

TfrmFunKeySet::~TfrmFunKeySet() = default;

void TfrmFunKeySet::showEvent(QShowEvent *e)
{
    TfrmRootDialog::showEvent(e);
    // The model doubles as the loaded flag. It stays null when opening the table fails, so a later
    // show event would try again.
    if (m_model)
        return;
    try {
        table.open(dm().conClient);
    } catch (const std::exception &ex) {
        QTShowErrorMsg(errorText(ex));
        closeWhenShown(this);
        return;
    }
    DataSet &set = table.rows();
    const QList<QPair<QString, QString>> titles{{QStringLiteral("FuncMemo"), tr("功能描述")},
                                                {QStringLiteral("KeyString"), tr("默认键")},
                                                {QStringLiteral("NewKeyString"), tr("自定义键")},
                                                {QStringLiteral("Memo"), tr("备注")}};
    for (const auto &[name, title] : titles)
        set.field(name).setDisplayLabel(title);
    set.field(QStringLiteral("FunName")).setVisible(false);
    m_model = new DataSetModel(&set, this);
    // Cells cannot be edited through the model; new keys reach the table through eventFilter() and
    // setKey().
    m_model->setReadOnly(true);
    grid->setModel(m_model);
    // Has to follow setModel(), which gives the view a new selection model.
    m_model->attachSelectionModel(grid->selectionModel());
    grid->setColumnWidth(0, 160);
    grid->setColumnWidth(1, 100);
    grid->setColumnWidth(2, 140);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setFocus();
    // Selecting the first row gives it the current index, so a key pressed right away has a row to
    // go to. With no records there is none, and eventFilter() lets keys pass.
    if (set.recordCount() > 0)
        grid->selectRow(0);
}

// Turns a key press on the grid into the new key of the current row. Except for Tab and Backtab,
// the grid does not see these keys, so arrow keys are recorded too and do not move the selection;
// rows are changed with the mouse.
bool TfrmFunKeySet::eventFilter(QObject *o, QEvent *e)
{
    if (o == grid && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Tab leaves the grid, so the buttons stay reachable by keyboard.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false;
        const int row = grid->currentIndex().row();
        if (row < 0)
            return false;
        // Qt gives a digit the same key code on the keypad and in the main row and marks the
        // former with KeypadModifier, so that flag is passed along.
        const int vk = virtualKeyOf(k->key(), k->modifiers() & Qt::KeypadModifier);
        try {
            table.setKey(row, modifierStateOf(k->modifiers()), vk);
        } catch (const std::exception &ex) {
            QTShowErrorMsg(errorText(ex));
        }
        // The key counts as handled even after an error, so it does not also act on the grid.
        return true;
    }
    return TfrmRootDialog::eventFilter(o, e);
}

// Key changes gather in table while the dialog is open and are applied to conClient here. The
// dialog stays open after success and failure alike, so the user can go on editing or try again.
void TfrmFunKeySet::save()
{
    try {
        table.apply(dm().conClient);
    } catch (const std::exception &e) {
        QTShowHintMsg(tr("保存失败！") + QLatin1Char('\n') + errorText(e));
        return;
    }
    QTShowHintMsg(tr("保存成功！"));
}

// Works on table alone, without a connection, as setKey() does; save() is the step that applies
// the rows to conClient.
void TfrmFunKeySet::restoreDefaults()
{
    try {
        table.restoreDefaults();
    } catch (const std::exception &e) {
        QTShowErrorMsg(errorText(e));
    }
}

} // namespace tolvex::pos
