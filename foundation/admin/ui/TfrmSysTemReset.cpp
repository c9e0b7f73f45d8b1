/*
 * Builds the rebuild dialog and runs the rebuild from it. The tick boxes decide what is kept, and
 * keepClicked() keeps the dependent controls in step with them. start() goes through its gates in
 * a fixed order: administrator right, new password when operators are not kept, then the question.
 * After that it fills a RebuildOptions and hands it to SystemRebuild together with a template, an
 * organ hook and a progress callback. An Error from the run ends in a message and a false result;
 * success updates the session where needed.
 */
#include "foundation/admin/ui/TfrmSysTemReset.h"

#include "foundation/accounts/AccountSetService.h"
#include "foundation/admin/SystemRebuild.h"
#include "foundation/forms/ui/DialogWidgets.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/Messages.h"
#include "foundation/routines/OrganRoutines.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/core/Error.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tolvex {

TfrmSysTemReset::TfrmSysTemReset(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmSysTemReset"));
    setWindowTitle(tr("系统重建"));
    auto *top = new QVBoxLayout(this);
    for (const QString &line : {tr("注意："), tr("（1）系统重建将删除整个帐套的数据"), tr("（2）系统重建前，请务必先备份数据"),
                                tr("（3）在系统重建期确保无人使用该帐套"),
                                tr("（4）保留期初信息包括期初应收、应付、期") + tr("初库存录入信息")})
        top->addWidget(new QLabel(line, this));
    auto *group = new QGroupBox(tr("可选保留信息"), this);
    auto *g = new QVBoxLayout(group);
    const auto check = [&](const QString &text, const char *name) {
        auto *c = new QCheckBox(text, group);
        c->setObjectName(QString::fromLatin1(name));
        g->addWidget(c);
        return c;
    };
    m_keepBase = check(tr("保留基本资料"), "chkKeepBase");
    m_keepFirst = check(tr("保留期初信息"), "chkKeepFirst");
    m_keepUser = check(tr("保留操作员资料"), "chkKeepUser");
    // Matches the unticked base box at opening: opening figures can be kept only together with the
    // base data, so keepClicked() enables this box later.
    m_keepFirst->setEnabled(false);
    top->addWidget(group);

    const auto secret = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_password = secret("edtAdminPassword");
    m_confirm = secret("edtAdminConfirm");
    auto *form = new QFormLayout;
    form->addRow(tr("新系统管理员密码"), m_password);
    form->addRow(tr("确认密码"), m_confirm);
    top->addLayout(form);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pgbReset"));
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);
    top->addWidget(m_progress);
    auto *go = dialogs::button(tr("开始重建"), "btnStart", this);
    auto *cancel = dialogs::button(tr("取消"), "btnCancel", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    // clicked() is emitted for user clicks but not for setChecked(), so ticking a box from code
    // leaves the dependent controls as they were. start() therefore reads the boxes itself and
    // does not rely on what is enabled.
    connect(m_keepBase, &QCheckBox::clicked, this, &TfrmSysTemReset::keepClicked);
    connect(m_keepUser, &QCheckBox::clicked, this, &TfrmSysTemReset::keepClicked);
    connect(go, &QPushButton::clicked, this, [this] { start(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSysTemReset::keepClicked()
{
    const bool base = m_keepBase->isChecked();
    m_keepFirst->setEnabled(base);
    m_keepFirst->setChecked(base);
    // The administrator's new password is needed only when operators go.
    m_password->setEnabled(!m_keepUser->isChecked());
    m_confirm->setEnabled(!m_keepUser->isChecked());
}

bool TfrmSysTemReset::start()
{
    Connection &conn = connection();
    if (!IsAdminUser(conn, session().strUserCode)) {
        ShowHintMsg(tr("只有系统管理员才拥有此功能！"), this);
        return false;
    }
    RebuildOptions o;
    o.keepBase = m_keepBase->isChecked();
    // Tested again here because the box may have been ticked from code without its base box;
    // opening data without base data is not passed on.
    o.keepOpening = o.keepBase && m_keepFirst->isChecked();
    o.keepOperators = m_keepUser->isChecked();
    // With operators kept, both password fields are ignored and adminPassword stays at its
    // default, even if something was typed before the box was ticked.
    if (!o.keepOperators) {
        if (m_password->text().isEmpty()) {
            ShowHintMsg(tr("系统管理员的密码不能为空"), this);
            m_password->setFocus();
            return false;
        }
        if (m_password->text() != m_confirm->text()) {
            ShowHintMsg(tr("确认密码和新密码不一致！"), this);
            m_confirm->setFocus();
            return false;
        }
        o.adminPassword = m_password->text();
    }
    MessageRequest ask;
    ask.icon = MessageIcon::Question;
    ask.buttons = MessageButtons::YesNo;
    ask.title = tr("提示");
    ask.text = tr("系统重建将删除所有单据,往来帐,确实要系统重建吗?");
    ask.parent = this;
    // Closing the question or answering No leaves here, before the SystemRebuild object exists.
    if (showMessage(ask) != MessageResult::Yes)
        return false;

    SystemRebuild rebuild(conn, session().strUserCode, session().strUserName);
    rebuild.setTemplateFile(m_template.isEmpty() ? templateFile(false) : m_template);
    QString organCode;
    const int accountNo = session().intCurAccountNo;
    // The hook captures locals by reference, which holds because run() is called below while they
    // are still alive. organCode is passed to CheckOrgan here and read again after a successful
    // run.
    rebuild.setOrganHook([&](Connection &c) { CheckOrgan(c, TDMFM::instance().catalogue(), accountNo, organCode); });
    rebuild.setProgress([this](int p) {
        m_progress->setValue(p);
        m_progress->setVisible(true);
        // run() blocks the event loop, so the bar must be painted at once; an ordinary update
        // would wait until the run is over.
        m_progress->repaint();
    });
    bool ok = false;
    try {
        rebuild.run(o);
        ok = true;
    } catch (const Error &e) {
        MessageRequest r;
        r.icon = MessageIcon::Critical;
        r.text = tr("系统重建失败！原因：") + (e.reason().isEmpty() ? e.message() : e.reason());
        r.parent = this;
        showMessage(r);
    }
    m_progress->setVisible(false);
    if (!ok)
        return false;
    // Done only after success, so a failed run leaves the session's organ code as it was. With
    // base data kept, the present code stays in force.
    if (!o.keepBase)
        session().strOrgDptNo = organCode;
    ShowHintMsg(tr("系统重建完毕!"), this);
    return true;
}

} // namespace tolvex
