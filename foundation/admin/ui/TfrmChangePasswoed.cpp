/*
 * Takes the old password, the new one and its confirmation, and hands them to OperatorAdmin on
 * behalf of the operator of the current session. The confirm step gathers returned and thrown
 * errors into one text, then either shows it and stays open or reports success and accepts the
 * dialog.
 */
#include "foundation/admin/ui/TfrmChangePasswoed.h"

#include "foundation/admin/OperatorAdmin.h"
#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tolvex {

TfrmChangePasswoed::TfrmChangePasswoed(QWidget *parent)
    : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePasswoed"));
    setWindowTitle(tr("修改密码"));
    m_userName = new QLabel(session().strUserName, this);
    m_userName->setObjectName(QStringLiteral("lblUseName"));
    const auto secret = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_old = secret("edtOldPassword");
    m_new = secret("edtNewPassword");
    m_confirm = secret("edtConfirmPassword");
    auto *form = new QFormLayout;
    form->addRow(tr("操作员"), m_userName);
    form->addRow(tr("旧密码"), m_old);
    form->addRow(tr("新密码"), m_new);
    form->addRow(tr("确认密码"), m_confirm);
    auto *ok = dialogs::button(tr("确    定"), "btnOK", this);
    auto *cancel = dialogs::button(tr("取    消"), "btnCancel", this);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = dialogs::buttonRow({ok, cancel});
    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
}

bool TfrmChangePasswoed::confirm()
{
    // Two kinds of failure meet in this string: a refusal that changeOwnPassword returns as text,
    // and a thrown Error reduced to its text. An empty string is taken as success below.
    QString error;
    try {
        // The passwords go in as typed, without trimming, so leading and trailing spaces count.
        error = OperatorAdmin(connection(), session().strUserCode, session().strUserName)
                    .changeOwnPassword(m_old->text(), m_new->text(), m_confirm->text());
    } catch (const Error &e) {
        error = e.text();
    }
    if (!error.isEmpty()) {
        // The dialog stays open with the typed text in place, so the operator can correct one
        // field and press the button again.
        ShowErrorMsg(error, this);
        return false;
    }
    ShowHintMsg(tr("修改成功！"), this);
    accept();
    return true;
}

} // namespace tolvex
