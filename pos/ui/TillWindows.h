#pragma once

#include "pos/ShiftRules.h"
#include "pos/TillQueries.h"
#include "pos/TillStartup.h"
#include "pos/ui/TillForms.h"

#include <optional>

class QComboBox;
class QListWidget;
class QStackedWidget;

namespace tolvex::pos {

// Mode choice "登陆模式选择": intOptions 0 none, 1 online, 2 offline.
class TfrmLoginOptions : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmLoginOptions(QWidget *parent = nullptr);
    int intOptions = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// Connection settings (page 0) and cashier log-in (page 1).
class TfrmConnectToServer : public TfrmRoot
{
    Q_OBJECT
public:
    explicit TfrmConnectToServer(int page, QWidget *parent = nullptr);
    bool blnIsConnected = false;
    bool blnIsLogin = false;
    QLineEdit *edtServer = nullptr;
    QLineEdit *edtLogin = nullptr;
    QLineEdit *edtPassword = nullptr;
    QLineEdit *suiEdiCode = nullptr;
    QLineEdit *suidbPassWord = nullptr;

    void testConnection();
    void saveConnection();
    void login();

private:
    QStackedWidget *m_pages = nullptr;
};

// Shop choice "选择零售店".
class TfrmSelectShop : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSelectShop(QWidget *parent = nullptr);
    bool blnSelect = false;
    QComboBox *cmbShop = nullptr;
    void confirm();

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// Opening cash "钱箱金额输入": proposes the last hand-over's drawer amount.
class TfrmGetBoxMoney : public TfrmRootInput
{
    Q_OBJECT
public:
    explicit TfrmGetBoxMoney(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
};

// Hand-over summary "交班信息框": hands the shift over when shown.
class TfrmShowOverMsg : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmShowOverMsg(QWidget *parent = nullptr);
    ShiftSummary summary;
    QDateTime shownAt;
    bool handedOver = false;
    QList<QLabel *> values;
    void printSummary();

protected:
    void showEvent(QShowEvent *e) override;
};

// Shows the on-screen keyboard (a running one through its local socket, else
// the program SoftKeys beside the till). False when neither works.
bool showSoftKeys();

// The full-screen main window with its two pages of function keys.
class TfrmMain : public TfrmRootFullSreen
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    QStackedWidget *MainForm1 = nullptr;
    QListWidget *ListView2 = nullptr;
    QLabel *PhotoPanel = nullptr;

    // The key dispatcher: F-keys with any modifier, letters with Ctrl alone.
    bool dispatchKey(int key, Qt::KeyboardModifiers modifiers);

    void startShift();
    void handOver();
    void switchMode();
    void InitFZAffiMsg();
    // Opens a window of the main window's keys by class name: the password
    // change, the settings and an announcement ("TfrmGG:" + its number), then
    // (unless openWindow takes them) the sale screen, the lay-by windows and
    // the look-ups.
    void openTillWindow(const QString &name);
    // The look-up a window name stands for.
    static std::optional<TillQuery> tillQueryOfWindow(const QString &name);
    // Takes the windows after the announcement instead (for tests).
    std::function<void(const QString &)> openWindow;
    // The log-in after a hand-over; default: the log-in page.
    std::function<bool()> relogin;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
};

// The start-up's windows for IniMain.
class WidgetStartupScreens : public StartupScreens
{
public:
    int chooseMode() override;
    bool editConnection() override;
    bool selectShop() override;
    bool loginCashier() override;
};

} // namespace tolvex::pos
