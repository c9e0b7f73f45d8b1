#pragma once

#include "pos/FuncKeyRules.h"
#include "pos/TillSettings.h"
#include "pos/ui/TillForms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tolvex {
class DataSetModel;
}

namespace tolvex::pos {

// Closes a window right after it shows (a refused right); the refusal was
// told already.
void closeWhenShown(QDialog *dialog);

// Settings window "参数设置": receipt texts and options, printer, pole
// display, drawer and the scale bar-code format.
class TfrmQTSystemSet : public TfrmRootDialog
{
    Q_OBJECT
public:
    // `installedPrinters`: the printers of the print system (the window asks
    // the print system itself when none are given).
    explicit TfrmQTSystemSet(QWidget *parent = nullptr, const QStringList &installedPrinters = {},
                             bool askPrintSystem = true);

    QLineEdit *edtHeader = nullptr;
    QLineEdit *edtHeaderExplain = nullptr;
    QLineEdit *edtFooter = nullptr;
    QLineEdit *edtFooterExplain = nullptr;
    QComboBox *cmbPrintContent = nullptr;
    QCheckBox *chkPrintDiscount = nullptr;
    QCheckBox *chkPrintCardNo = nullptr;
    QCheckBox *chkPrintOrderNo = nullptr;
    QCheckBox *chkPrintDisAmount = nullptr;
    QCheckBox *chkPrintPOSEmployee = nullptr;
    QCheckBox *chkHavePrinter = nullptr;
    QComboBox *cmbPrintPort = nullptr;
    QComboBox *cmbPrintModel = nullptr;
    QComboBox *cmbPaperType = nullptr;
    QCheckBox *chkHaveScreen = nullptr;
    QComboBox *cmbScreenType = nullptr;
    QComboBox *cmbScreenPort = nullptr;
    QPushButton *btnTestScreen = nullptr;
    QCheckBox *chkHaveCashBox = nullptr;
    QComboBox *cmbCashBoxPort = nullptr;
    QComboBox *cmbCashBoxCommand = nullptr;
    QPushButton *btnTestCashBox = nullptr;
    QLineEdit *edtPrefix = nullptr;
    QComboBox *cmbBarcodeType = nullptr;

    // The window's values, and the values shown.
    TillSettingsForm form() const;
    void showForm(const TillSettingsForm &form);

    void SetPrinterControls();
    void SetScreenControls();
    void SetCashBoxControls();
    // "确 定": false (window open) on a refused value or a failed write.
    bool confirm();
    void testDisplay();
    void testDrawer();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fillCashBoxCommands();
    bool m_loaded = false;
};

// Password change "修改密码" (online; right 5).
class TfrmChangePasswor : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmChangePasswor(QWidget *parent = nullptr);
    QLineEdit *edtOld = nullptr;
    QLineEdit *edtNew = nullptr;
    QLineEdit *edtConfirm = nullptr;
    void confirm();

protected:
    void showEvent(QShowEvent *e) override;
};

// Screen lock "锁屏离开": sets strLockPassword.
class TfrmLockScreen : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmLockScreen(QWidget *parent = nullptr);
    QLineEdit *edtPassword = nullptr;
    QLineEdit *edtConfirm = nullptr;
    void confirm();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

// Unlock "解屏": no title bar; only the lock's password closes it.
class TfrmOpenLock : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmOpenLock(QWidget *parent = nullptr);
    QLineEdit *edtPassword = nullptr;
    void confirm();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    bool m_unlocked = false;
};

// The lock: TfrmLockScreen, then TfrmOpenLock when a password was set.
void lockTillScreen(QWidget *parent = nullptr);

// Progress window "TfrmShowMessage": a text and a running bar, shown while
// a transfer works; installs itself as the transfer progress for its life.
class TfrmShowMessage : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmShowMessage(QWidget *parent = nullptr);
    ~TfrmShowMessage() override;
    QLabel *lblMessage = nullptr;
    void setMessage(const QString &text);
};

// The splash window shown while the till connects to its server; installs
// itself as the connection notice for its life.
class TfrmSplash : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;
};

// Download choice "选择下载方式": F4 incremental, F5 whole, F6 lay-bys.
class TfrmDownloadOptions : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmDownloadOptions(QWidget *parent = nullptr);
    bool blnDown = false;
    QRadioButton *rbIncremental = nullptr;
    QRadioButton *rbWhole = nullptr;
    QRadioButton *rbLayby = nullptr;
    void download(int choice); // 1 incremental, 2 whole, 3 lay-bys

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
};

// Announcement "公告信息": one announcement, read only.
class TfrmGG : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmGG(QWidget *parent = nullptr);
    QString strAfficheNo;
    QLineEdit *edtSubject = nullptr;
    QLineEdit *edtDate = nullptr;
    QLineEdit *edtMan = nullptr;
    QPlainTextEdit *memContent = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

// User-defined keys "自定义按键".
class TfrmFunKeySet : public TfrmRootDialog
{
    Q_OBJECT
public:
    explicit TfrmFunKeySet(QWidget *parent = nullptr);
    ~TfrmFunKeySet() override;
    QTableView *grid = nullptr;
    FuncKeyTable table;
    void save();
    void restoreDefaults();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    DataSetModel *m_model = nullptr;
};

} // namespace tolvex::pos
