/*
 * Confirms that the user is an administrator of the account set behind the given connection. Each
 * showing resets Loginflag and reloads the names through that connection; the login button, or
 * Enter in the password box, then runs the check, and a passed check sets Loginflag to 1 and
 * accepts. A refusal leaves the dialog open for another try. The caller reads Loginflag after
 * exec(), and the connection must outlive the dialog, which keeps only a reference to it.
 */
#include "foundation/accounts/ui/TfrmOpertorLogin.h"

#include "foundation/forms/ui/DialogKeys.h"

#include "foundation/accounts/OperatorLogin.h"
#include "foundation/routines/Messages.h"
#include "platform/db/Connection.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvex {

TfrmOpertorLogin::TfrmOpertorLogin(Connection &account, QWidget *parent) : QDialog(parent), m_account(account)
{
    setObjectName(QStringLiteral("frmOpertorLogin"));
    setWindowTitle(tr("用户登陆"));
    setModal(true);

    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("suicmbName"));
    m_name->setEditable(false);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("suicmbPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);

    auto *form = new QFormLayout;
    form->addRow(tr("用户名"), m_name);
    form->addRow(tr("密码"), m_password);

    auto *buttons = new QDialogButtonBox(this);
    m_login = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    m_login->setObjectName(QStringLiteral("suibtLogin"));
    QPushButton *cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("suibtCancel"));
    connect(m_login, &QPushButton::clicked, this, [this] { suibtLoginClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        Loginflag = 0;
        reject();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(m_name, m_password);
    setTabOrder(m_password, m_login);
    setTabOrder(m_login, cancel);
}

void TfrmOpertorLogin::showEvent(QShowEvent *event)
{
    // Cleared on every showing, so that a confirmation from an earlier run cannot count for this
    // one.
    Loginflag = 0;
    QDialog::showEvent(event);
    m_name->clear();
    try {
        // A failed query leaves the list empty after the message; the dialog still opens and can
        // be cancelled.
        m_name->addItems(administratorNames(m_account));
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
    }
    if (m_name->count() > 0)
        m_name->setCurrentIndex(0);
    m_password->setFocus();
}

bool TfrmOpertorLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Enter is the keypad key. Returning true stops the press here, so the dialog's own
        // Enter handling in keyPressEvent does not see it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_login->setFocus();
            m_login->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmOpertorLogin::CheckOPerator(const QString &strName, const QString &strPassword)
{
    LoginResult r;
    try {
        r = CheckAdminOperator(m_account, strName, strPassword);
    } catch (const DbError &e) {
        ShowErrorMsg(e.reason(), this);
        return false;
    }
    if (r.ok)
        return true;
    // isError only picks the kind of box; either way the result is false and the dialog stays
    // open.
    if (r.isError)
        ShowErrorMsg(r.message, this);
    else
        ShowHintMsg(r.message, this);
    return false;
}

void TfrmOpertorLogin::suibtLoginClick()
{
    if (!CheckOPerator(m_name->currentText().trimmed(), m_password->text().trimmed()))
        return;
    Loginflag = 1;
    accept();
}

void TfrmOpertorLogin::keyPressEvent(QKeyEvent *event)
{
    if (dialogEnterKey(this, event))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace tolvex
