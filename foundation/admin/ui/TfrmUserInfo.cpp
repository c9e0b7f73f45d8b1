/*
 * Edits single operators and lists them all. The editor gathers its fields into an
 * OperatorAdmin::Record, which OperatorAdmin validates and saves; the bound data set serves for
 * display and is reloaded after a save. Passwords stay outside the binding, and a flag tells
 * whether the user typed one. The list replaces the inherited delete with its own, which goes
 * through OperatorAdmin, and opens the rights editor for the current row.
 */
#include "foundation/admin/ui/TfrmUserInfo.h"

#include "foundation/admin/ui/TfrmUserRightEdit.h"
#include "foundation/forms/BaseRecordRules.h"
#include "foundation/forms/ui/DataBinder.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/core/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace tolvex {

// ---------------------------------------------------------------------------
// Operator editor

TfrmUserEdit::TfrmUserEdit(QWidget *parent) : TfrmRootSet(parent)
{
    setObjectName(QStringLiteral("frmUserEdit"));
    setWindowTitle(tr("操作员编辑"));
    auto *form = new QFormLayout(pnlBody());
    const auto edit = [this](const char *name, bool masked) {
        auto *e = new QLineEdit(pnlBody());
        e->setObjectName(QString::fromLatin1(name));
        if (masked) {
            e->setEchoMode(QLineEdit::Password);
            // textEdited() comes from typing but not from clear() or setText(), so
            // clearPasswords() does not raise the flag. Text put in from code does not count as a
            // new password either.
            connect(e, &QLineEdit::textEdited, this, [this] { m_passwordTyped = true; });
        }
        return e;
    };
    m_code = edit("suidbCode", false);
    m_name = edit("suidbName", false);
    m_password = edit("suidbPassword", true);
    m_confirm = edit("suidbPswConfir", true);
    m_stop = new QCheckBox(tr("停用"), pnlBody());
    m_stop->setObjectName(QStringLiteral("chkStopFlag"));
    form->addRow(tr("操作员编号"), m_code);
    form->addRow(tr("操作员名称"), m_name);
    form->addRow(tr("密    码"), m_password);
    form->addRow(tr("确认密码"), m_confirm);
    form->addRow(QString(), m_stop);
    // Only code, name and stop flag are bound. The two password fields reach the save through
    // record(), so the stored value is not shown in them.
    binder()->bind(m_code, QStringLiteral("UserCode"));
    binder()->bind(m_name, QStringLiteral("UserName"));
    binder()->bind(m_stop, QStringLiteral("StopFlag"));
}

OperatorAdmin TfrmUserEdit::admin() const
{
    return OperatorAdmin(connection(), session().strUserCode, session().strUserName);
}

void TfrmUserEdit::clearPasswords()
{
    m_password->clear();
    m_confirm->clear();
    m_passwordTyped = false;
}

void TfrmUserEdit::IniForm()
{
    TfrmRootSet::IniForm();
    clearPasswords();
    m_code->setFocus();
}

OperatorAdmin::Record TfrmUserEdit::record() const
{
    OperatorAdmin::Record r;
    // A new operator has no key yet, so userNo stays at its default; otherwise it names the row to
    // be changed.
    if (EditFlag() != int(RecordMode::New))
        r.userNo = KeyValue();
    r.code = m_code->text();
    r.name = m_name->text();
    r.password = m_password->text();
    r.confirm = m_confirm->text();
    r.setPassword = m_passwordTyped;
    r.stopped = m_stop->isChecked();
    return r;
}

bool TfrmUserEdit::ValidateRecord()
{
    const OperatorAdmin::Record r = record();
    OperatorAdmin a = admin();
    QString hint = a.validate(r);
    // refusal() is asked only when validate() found nothing, so the first hint found is the one
    // shown.
    if (hint.isEmpty())
        hint = a.refusal(r);
    if (hint.isEmpty())
        return true;
    ShowHintMsg(hint, this);
    // The hint does not say which field it concerns, so the focus is worked out from the values: a
    // blank code first, then a blank name, otherwise the password. A code of three spaces counts
    // as blank.
    if (r.code.trimmed().isEmpty())
        m_code->setFocus();
    else if (r.name.trimmed().isEmpty())
        m_name->setFocus();
    else
        m_password->setFocus();
    return false;
}

void TfrmUserEdit::SaveRecord()
{
    QString userNo;
    try {
        userNo = admin().saveOperator(record());
    } catch (const Error &e) {
        m_code->setFocus();
        // Passed on as a DbError carrying the underlying reason where there is one, else the
        // general message. The data set and the typed passwords are untouched at this point, so
        // the user can correct and save again.
        throw DbError(e.reason().isEmpty() ? e.message() : e.reason());
    }
    // The saved row is read back as the list shows it; the typed passwords go.
    DataSet *ds = dtsBaseInfo();
    // OperatorAdmin has already written the record. The data set's own edit and its pending
    // updates are dropped, so the same change is not left waiting there as well.
    if (ds->isEditing())
        ds->cancel();
    ds->cancelUpdates();
    // Key and mode are switched together: record() reads both, so after saving a new operator the
    // next save changes that operator and does not add a second one.
    setKeyValue(userNo);
    setEditFlag(int(RecordMode::Edit));
    const RecordQuery q = recordQuery(BaseSQL(), TableKey(), userNo, RecordMode::Edit);
    ds->open(connection(), q.sql, q.params);
    // Also resets the typed flag; otherwise the next save of, say, a changed name would ask for a
    // password again.
    clearPasswords();
    emit baseInfoSaved();
}

// Empties the code and passwords for the next new operator; the name and stop flag are not touched
// here.
void TfrmUserEdit::AfterAddData()
{
    m_code->clear();
    clearPasswords();
    m_code->setFocus();
}

// ---------------------------------------------------------------------------
// Operator list

TfrmUserInfo::TfrmUserInfo(QWidget *parent) : TfrmRootBaseInfo(parent)
{
    setObjectName(QStringLiteral("frmUserInfo"));
    setWindowTitle(tr("操作员资料"));
    setMDataSQL(QStringLiteral("SQLUser"));
    setBWhere(QStringLiteral("1=1"));
    setMTableName(QStringLiteral("JBUser"));
    setBTableKey(QStringLiteral("UserNo"));
    setRootSetForm(new TfrmUserEdit(this));

    // The toolbar's spare button becomes the rights button.
    m_rights = suitbHead()->findChild<QToolButton *>(QStringLiteral("bbtAA"));
    if (m_rights) {
        m_rights->setText(tr("权限"));
        m_rights->setMenu(nullptr);
        m_rights->setPopupMode(QToolButton::DelayedPopup);
        // A widget placed in a toolbar is shown or hidden through its action, so the matching
        // action is looked up and made visible.
        for (QAction *a : suitbHead()->actions()) {
            if (suitbHead()->widgetForAction(a) == m_rights)
                a->setVisible(true);
        }
        connect(m_rights, &QToolButton::clicked, this, &TfrmUserInfo::bbtAAClick);
    }
    QAction *del = action(QStringLiteral("bDeleteOrder"));
    // Removes every connection from this action to the form, including the inherited handler;
    // without this, one click could run two deletes.
    disconnect(del, &QAction::triggered, this, nullptr);
    connect(del, &QAction::triggered, this, &TfrmUserInfo::deleteOperatorClick);
}

void TfrmUserInfo::bbtAAClick()
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty())
        return;
    TfrmUserRightEdit editor(this);
    // The values are copied from the current row before the dialog runs, so the editor does not
    // depend on the list's cursor.
    editor.setOperator(ds->value(QStringLiteral("UserNo")).toString(), ds->value(QStringLiteral("UserCode")).toString(),
                       ds->value(QStringLiteral("UserName")).toString());
    execDialog(editor);
}

void TfrmUserInfo::deleteOperatorClick()
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty())
        return;
    // Kept in a local because reopening the rows below moves the cursor, and the key is needed to
    // find the row again.
    const QString key = ds->value(QStringLiteral("UserNo")).toString();
    if (key.isEmpty())
        return;
    if (isSystemRow(*ds)) {
        ShowErrorMsg(tr("系统默认，不能删除"), this);
        return;
    }
    if (!AskYesNo(tr("确实要删除该资料吗？"), this))
        return;
    bool deleted = false;
    try {
        OperatorAdmin(connection(), session().strUserCode, session().strUserName).deleteOperator(key, ModuleCName());
        deleted = true;
    } catch (const Error &e) {
        // A refusal, or the delete's message with the database's reason.
        ShowErrorMsg(e.text(), this);
    }
    // The list is reloaded whether or not the delete succeeded, so it reflects the table after a
    // refusal too.
    if (!openRows(currentCondition()))
        return;
    if (ds->isEmpty())
        return;
    // After a delete the cursor goes to the last row. After a failure it returns to the same
    // operator, or to the last row if that one is no longer listed; locate() is not tried when the
    // delete succeeded.
    if (deleted || !ds->locate(QStringLiteral("UserNo"), key))
        ds->last();
}

} // namespace tolvex
