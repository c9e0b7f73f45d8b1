#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tolvex {

class Connection;

// Asks for a system administrator of an account set (name and password)
// before that account set is deleted. `Loginflag` is 1 when one was confirmed.
class TfrmOpertorLogin : public QDialog
{
    Q_OBJECT
public:
    // `account` is the connection of the account set whose operators count.
    explicit TfrmOpertorLogin(Connection &account, QWidget *parent = nullptr);

    // The administrator check; shows the refusal and returns false.
    bool CheckOPerator(const QString &strName, const QString &strPassword);

    int Loginflag = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void suibtLoginClick();

    Connection &m_account;
    QComboBox *m_name;
    QLineEdit *m_password;
    QPushButton *m_login;
};

} // namespace tolvex
