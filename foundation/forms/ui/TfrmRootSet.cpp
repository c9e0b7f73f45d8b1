/*
 * Carries one record through a modal editor. IniForm() opens the row into m_dtsBaseInfo, enables
 * the controls for the mode and places the focus. The save button or F5 runs ValidateRecord() and
 * SaveRecord(), after which the dialog closes or AddData() starts the next row. m_dts is a scratch
 * set that carries values from the old row to the new one. intEdit holds the mode that these steps
 * share, and strKeyValue takes over the key of the saved row.
 */
#include "foundation/forms/ui/TfrmRootSet.h"

#include "foundation/session/Session.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/DataSetRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/forms/ui/DataBinder.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tolvex {

TfrmRootSet::TfrmRootSet(QWidget *parent) : TfrmRootDialog(parent)
{
    m_dtsBaseInfo = new DataSet(this);
    m_dtsBaseInfo->setObjectName(QStringLiteral("dtsBaseInfo"));
    m_dts = new DataSet(this);
    m_dts->setObjectName(QStringLiteral("dts"));
    m_binder = new DataBinder(m_dtsBaseInfo, this);

    auto *layout = new QVBoxLayout(this);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("pnlBody"));
    layout->addWidget(m_body, 1);
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(m_bottom);
    m_continue = new QCheckBox(tr("保留当前数据继续录入"), m_bottom);
    m_continue->setObjectName(QStringLiteral("suichkContinue"));
    m_save = new QPushButton(tr("保存[F5]"), m_bottom);
    m_save->setObjectName(QStringLiteral("suibtSave"));
    // With auto-default off, Enter in a field does not press the button, as it otherwise could in
    // a dialog.
    m_save->setAutoDefault(false);
    m_cancel = new QPushButton(tr("取消[Esc]"), m_bottom);
    m_cancel->setObjectName(QStringLiteral("suibtCancel"));
    m_cancel->setAutoDefault(false);
    bottom->addWidget(m_continue);
    bottom->addStretch(1);
    bottom->addWidget(m_save);
    bottom->addWidget(m_cancel);
    layout->addWidget(m_bottom);

    connect(m_save, &QPushButton::clicked, this, &TfrmRootSet::suibtSaveClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmRootSet::suibtCancelClick);
}

TfrmRootSet::~TfrmRootSet() = default;

QString TfrmRootSet::rightsModuleNo() const
{
    // An editor works for the list that opened it and follows its rights.
    if (auto *owner = qobject_cast<TfrmRoot *>(parent()))
        return owner->rightsModuleNo();
    return ModuleNo();
}

void TfrmRootSet::IniForm()
{
    TfrmRootDialog::IniForm();
    const RecordMode mode = RecordMode(intEdit);
    const RecordQuery q = recordQuery(strBaseSQL, strTableKey, strKeyValue, mode);
    try {
        m_dtsBaseInfo->open(connection(), q.sql, q.params);
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("打开数据失败！原因：") + e.reason(), this);
    }
    // The save button sits in the bottom panel, which SetEditState() does not search, so it is
    // switched separately.
    m_save->setEnabled(mode != RecordMode::View);
    // This has to come before firstField(), which passes over disabled controls.
    SetEditState();
    // Typing starts in the form, never on the buttons or the continue box
    // below it.
    if (QWidget *first = firstField())
        first->setFocus(Qt::OtherFocusReason);
}

// Walks the focus chain from the body panel. The chain is a ring, so meeting the body or the
// dialog again means that no control fits; the guard bounds the walk in any case.
QWidget *TfrmRootSet::firstField() const
{
    QWidget *w = m_body;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == m_body || w == this)
            return nullptr;
        // Visibility is tested relative to the body, so the result holds before the dialog itself
        // is on screen. The policy test needs the tab bit: StrongFocus (11) has it, 11 & 1 = 1,
        // while ClickFocus (2) gives 0 and is skipped.
        if (!m_body->isAncestorOf(w) || !w->isEnabled() || !w->isVisibleTo(m_body) || w->focusProxy()
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (!e->isReadOnly())
                return w;
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                   || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) {
            return w;
        }
    }
    return nullptr;
}

// Switches the input controls at any depth of the body and leaves labels, buttons and containers
// as they are.
void TfrmRootSet::SetEditState()
{
    const bool on = intEdit != int(RecordMode::View);
    const auto widgets = m_body->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QAbstractSpinBox *>(w)) {
            // Line edits inside combo and spin boxes follow their owner.
            if (qobject_cast<QLineEdit *>(w)
                && (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
                continue;
            w->setEnabled(on);
        }
    }
    m_continue->setEnabled(on);
}

// The current values are parked in m_dts first, because appending to m_dtsBaseInfo moves it to a
// blank row; they are then copied back into that row. If the base set is already inserting, no
// second row is appended.
bool TfrmRootSet::AddData()
{
    if (session().strOrgDptNo.isEmpty()) {
        ShowHintMsg(tr("请先设置机构标志号！"), this);
        return false;
    }
    strKeyValue.clear();
    // The condition 1=2 matches no row, so only the table's columns arrive. A table name cannot be
    // a bound parameter and is joined into the text through checkedIdentifier().
    m_dts->open(connection(), QStringLiteral("SELECT * FROM ") + checkedIdentifier(strTableName)
                                  + QStringLiteral(" WHERE 1=2"));
    m_dts->append();
    if (m_dtsBaseInfo->isActive() && !m_dtsBaseInfo->isEmpty())
        CopyFieldValues(*m_dtsBaseInfo, *m_dts);
    if (!m_dtsBaseInfo->isActive()) {
        const RecordQuery q = recordQuery(strBaseSQL, strTableKey, QString(), RecordMode::New);
        m_dtsBaseInfo->open(connection(), q.sql, q.params);
    }
    if (m_dtsBaseInfo->state() != DataSet::State::Insert) {
        m_dtsBaseInfo->append();
        intEdit = int(RecordMode::New);
    }
    CopyFieldValues(*m_dts, *m_dtsBaseInfo);
    // The parked row has served its purpose and is dropped without being written.
    m_dts->cancel();
    m_save->setEnabled(true);
    SetEditState();
    return true;
}

void TfrmRootSet::SaveRecord()
{
    const RecordMode mode = RecordMode(intEdit);
    const RecordSaveResult r = SaveBaseRecord(connection(), *m_dtsBaseInfo, strTableName, strTableKey, mode);
    // The key is taken over and the list notified only if something was sent to the database; the
    // log line is written either way.
    if (r.sent) {
        strKeyValue = r.key;
        emit baseInfoSaved();
    }
    WriteUserLog((mode == RecordMode::New ? tr("新增完毕") : tr("修改完毕")) + ModuleCName());
}

QString TfrmRootSet::saveFailureText() const { return tr("保存失败，已存在相同编号"); }

void TfrmRootSet::suibtSaveClick()
{
    if (!m_save->isEnabled())
        return;
    if (!ValidateRecord())
        return;
    // A null string stands for success, so an exception with an empty but non-null reason still
    // counts as a failure.
    QString reason;
    try {
        SaveRecord();
    } catch (const DbError &e) {
        reason = e.reason();
    } catch (const DataSetError &e) {
        reason = e.message();
    }
    if (!reason.isNull()) {
        // The row stays as typed, being edited, for a correction.
        if (m_dtsBaseInfo->isActive() && !m_dtsBaseInfo->isEmpty() && !m_dtsBaseInfo->isEditing())
            m_dtsBaseInfo->edit();
        showMessage(MessageIcon::Critical, tr("错误"), saveFailureText() + QLatin1Char('\n') + reason, this);
        return;
    }
    MessageRequest ok;
    ok.icon = MessageIcon::Information;
    ok.title = tr("提示");
    ok.text = tr("保存成功");
    ok.parent = this;
    showMessage(ok);
    // With the box ticked the dialog stays open, and AfterAddData() runs only if a new row was
    // really started.
    if (m_continue->isChecked()) {
        if (AddData())
            AfterAddData();
    } else {
        accept();
    }
}

void TfrmRootSet::suibtCancelClick() { close(); }

// A row still in edit state counts as unsaved even if no value differs; an empty or closed set
// never does.
bool TfrmRootSet::hasUnsavedChanges() const
{
    const DataSet &d = *m_dtsBaseInfo;
    return d.isActive() && (d.isEditing() || d.hasUpdates()) && !d.isEmpty();
}

bool TfrmRootSet::FormCloseQuery()
{
    if (!hasUnsavedChanges())
        return true;
    MessageRequest q;
    q.icon = MessageIcon::Question;
    q.buttons = MessageButtons::YesNo;
    q.title = tr("询问");
    q.text = tr("基本资料未保存,是否要退出吗？");
    q.defaultNo = true;
    q.parent = this;
    if (showMessage(q) != MessageResult::Yes)
        return false;
    // The open edit is given up first, then the changes already held in the set, so nothing is
    // left pending when the window goes.
    if (m_dtsBaseInfo->isEditing())
        m_dtsBaseInfo->cancel();
    m_dtsBaseInfo->cancelUpdates();
    return true;
}

bool TfrmRootSet::FormKeyDown(QKeyEvent *event)
{
    if (TfrmRootDialog::FormKeyDown(event))
        return true;
    if (event->key() == Qt::Key_F5) {
        if (m_save->isEnabled())
            suibtSaveClick();
        // F5 is consumed even while saving is disabled, so it goes no further.
        return true;
    }
    return false;
}

} // namespace tolvex
