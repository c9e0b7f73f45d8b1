#pragma once

#include "foundation/accounts/AccountCatalogue.h"
#include "foundation/accounts/AccountSetService.h"
#include "foundation/accounts/OperatorLogin.h"
#include "foundation/session/Session.h"
#include "foundation/mainwindow/ui/TfrmMain.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QUrl;

namespace tolvex {

class Connection;

// "系统配置": the wizard through which the operator reaches an account set.
// Page 0 names the database server, page 1 chooses the account set, page 2
// logs the operator in. The wizard works on connections of its own and
// prepares the new run-time state aside (pendingState()); the program's
// connections and run-time state change only when an operator has logged in
// on the chosen account set, and then all at once.
class TfrmUseAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUseAccount(QWidget *owner = nullptr);
    ~TfrmUseAccount() override;

    void setPageIndex(int index);
    int pageIndex() const;

    // The address of the database server's download page offered on page 0
    // (empty: no link) and the way web addresses are opened.
    void setDownloadUrl(const QString &url);
    void setUrlOpener(std::function<bool(const QUrl &)> opener);

    // Loads the page shown: the account-set list (page 1) or the operators (page 2).
    void IniForm();
    // The log-in check; shows the refusal. Fills strUseNo/strUseCode/strUseName.
    bool CheckOPerator(const QString &strName, const QString &strPassword);
    // Copies the options of the selected row into the state being prepared.
    void GetAccountSet();
    // Fills the operator list of page 2 and selects the first.
    void IniOperator();
    // Consulted before an account set is opened.
    bool CheckSelectAccount() { return true; }
    void DeleteMSDBRecord(int intAccount);

    // The catalogue in use: the wizard's own after page 0, else the program's.
    Connection &catalogueConnection();
    // The chosen account set's connection, else the program's.
    Connection &accountConnection();
    const QList<AccountRow> &listedAccounts() const { return m_rows; }
    // The run-time state the log-in will make the program's.
    const Session &pendingState() const { return m_pending; }

    QString strUseNo;
    QString strUseCode;
    QString strUseName;
    int Loginflag = 0;
    int SelectAccountFlag = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildServerPage();
    void buildAccountPage();
    void buildLoginPage();

    void showServerSettings();
    void suibtCheckSaveClick();
    void serverNextClick();
    void accountNextClick();
    void createAccountClick();
    void deleteAccountClick();
    void loginClick();
    void loginLastClick();
    void hideSelectedAccount();
    void showAllAccounts();
    int selectedRow() const;

    QStackedWidget *m_pages;
    // Page 0
    QLineEdit *m_serverName;
    QLineEdit *m_adminName;
    QLineEdit *m_adminPassword;
    QLabel *m_downloadNote;
    QToolButton *m_support;
    // Page 1
    QTableWidget *m_grid;
    QPushButton *m_create;
    QPushButton *m_delete;
    QPushButton *m_accountNext;
    // Page 2
    QComboBox *m_operator;
    QLineEdit *m_password;
    QPushButton *m_login;

    QString m_downloadUrl;
    std::function<bool(const QUrl &)> m_openUrl;
    // The hosted-service name of the server chosen on page 0.
    QString hostedName() const;

    std::unique_ptr<Connection> m_catalogue;
    std::unique_ptr<Connection> m_account;
    QString m_hostedDBName;
    Session m_pending;
    QList<AccountRow> m_rows;
    LoginResult m_checked;
};

// Runs the wizard modally on a page (1 account sets, 2 log-in) and reports
// how it ended; the main window's switch of account set and operator.
AccountDialogResult runAccountDialog(QWidget *owner, int pageIndex, const QString &downloadUrl = {},
                                     std::function<bool(const QUrl &)> openUrl = {});

// CreateDemoAccount with its "please wait" window.
DemoAccountOutcome runCreateDemoAccount(Connection &catalogue, QWidget *parent = nullptr);

} // namespace tolvex
