/*
 * Edits the organisation record of the open account set in a dialog of plain line edits. The edits
 * live in m_edits under their field names; IniForm fills them from the database and btOkClick
 * collects them into an OrganRow, validates it, saves it and then updates the session.
 * m_previousNo carries the number as it was read from IniForm to the save, so IniForm must run
 * before the user confirms.
 */
#include "masterdata/ui/TfrmOrgan.h"

#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "foundation/routines/Messages.h"
#include "masterdata/ui/TfrmTypeBase.h"
#include "platform/db/Connection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tolvex {

// Creates one line edit per entry of the field table and wires the buttons; the values come later,
// in IniForm.
TfrmOrgan::TfrmOrgan(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmOrgan"));
    setWindowTitle(tr("本单位信息"));
    auto *form = new QFormLayout;
    const struct
    {
        // The name becomes both the key in m_edits and, with a prefix, the object name: OrganNO
        // gives edtOrganNO. IniForm and btOkClick look the edits up by the same spelling, so a
        // field added here must be added in both of them. The labels are only marked here and
        // translated by tr in the loop.
        const char *field;
        const char *label;
    } fields[] = {{"OrganNO", QT_TR_NOOP("单位编号")}, {"OrganCode", QT_TR_NOOP("机构标识")},
                  {"OrganName", QT_TR_NOOP("单位名称")}, {"Telephone", QT_TR_NOOP("电   话")},
                  {"Fax", QT_TR_NOOP("传    真")},       {"LegMan", QT_TR_NOOP("法    人")},
                  {"Address", QT_TR_NOOP("地    址")},   {"Email", QT_TR_NOOP("Email")},
                  {"Url", QT_TR_NOOP("网    址")},       {"Memo", QT_TR_NOOP("备    注")}};
    for (const auto &f : fields) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(f.field));
        form->addRow(tr(f.label), e);
        m_edits.insert(QString::fromLatin1(f.field), e);
    }
    QLineEdit *code = m_edits.value(QStringLiteral("OrganCode"));
    code->setMaxLength(4);
    // Limits typing to digits but accepts fewer than four, so 12 or an empty text gets past this
    // validator. It is no substitute for the check in btOkClick.
    code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), code));
    m_ok = new QPushButton(tr("确  定"), this);
    m_ok->setObjectName(QStringLiteral("btOk"));
    m_cancel = new QPushButton(tr("取 消"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_ok, m_cancel}) {
        // Keeps Enter in a line edit from pressing a button, so a save takes a deliberate click.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfrmOrgan::btOkClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmOrgan::close);
}

Connection &TfrmOrgan::catalogue() { return TDMFM::instance().catalogue(); }

// Reads the record and the used flag in one try block. A database error is reported and the dialog
// still opens; a failed read of the record leaves the edits empty.
void TfrmOrgan::IniForm()
{
    TfrmRootDialog::IniForm();
    OrganRow row;
    bool used = false;
    try {
        row = ReadOrgan(connection());
        used = CheckUsedFlag(connection());
    } catch (const DbError &e) {
        ShowErrorMsg(tr("存取数据库错误！") + QLatin1Char('\n') + e.reason(), this);
    }
    // The number itself can be edited, so the stored one is remembered to let the save receive
    // both old and new.
    m_previousNo = row.OrganNO;
    const QHash<QString, QString> values{{QStringLiteral("OrganNO"), row.OrganNO},
                                         {QStringLiteral("OrganCode"), row.OrganCode},
                                         {QStringLiteral("OrganName"), row.OrganName},
                                         {QStringLiteral("Telephone"), row.Telephone},
                                         {QStringLiteral("Fax"), row.Fax},
                                         {QStringLiteral("LegMan"), row.LegMan},
                                         {QStringLiteral("Address"), row.Address},
                                         {QStringLiteral("Email"), row.Email},
                                         {QStringLiteral("Url"), row.Url},
                                         {QStringLiteral("Memo"), row.Memo}};
    // Values are matched by field name, not by position, because a QHash has no fixed order.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(values.value(it.key()));
    // Once the books hold business data the code no longer changes.
    m_edits.value(QStringLiteral("OrganCode"))->setReadOnly(used);
}

// Closes the dialog only after a successful save; a refused check or a database error returns
// early with the typed texts still in place.
void TfrmOrgan::btOkClick()
{
    OrganRow row;
    auto text = [this](const char *f) { return m_edits.value(QString::fromLatin1(f))->text(); };
    row.OrganNO = text("OrganNO");
    row.OrganCode = text("OrganCode");
    row.OrganName = text("OrganName");
    row.Telephone = text("Telephone");
    row.Fax = text("Fax");
    row.LegMan = text("LegMan");
    row.Address = text("Address");
    row.Email = text("Email");
    row.Url = text("Url");
    row.Memo = text("Memo");
    const OrganCheck check = ValidateOrgan(row);
    if (!check.ok()) {
        // A silent refusal shows no message but still stops the save and moves the focus. An empty
        // or unknown focus name finds no edit and is skipped.
        if (!check.silent)
            ShowHintMsg(check.message, this);
        if (QLineEdit *e = m_edits.value(check.focus)) {
            e->setFocus();
            e->selectAll();
        }
        return;
    }
    try {
        // Takes the account set's connection and the catalogue, with the current account number
        // beside it, since the code is written to the catalogue as well.
        SaveOrgan(connection(), catalogue(), session().intCurAccountNo, m_previousNo, row);
    } catch (const DbError &e) {
        ShowErrorMsg(tr("保存失败") + QLatin1Char('\n') + e.reason(), this);
        return;
    }
    // Set only once the save has succeeded, so the session does not carry a code that was refused.
    session().strOrgDptNo = row.OrganCode.trimmed();
    accept();
}

// The base class sees the key first, and F2 is looked at only if it left the key unhandled.
// Returning true reports the key as used.
bool TfrmOrgan::FormKeyDown(QKeyEvent *event)
{
    if (TfrmRootDialog::FormKeyDown(event))
        return true;
    if (event->key() == Qt::Key_F2) {
        ToggleDevelopmentMenu(this);
        return true;
    }
    return false;
}

} // namespace tolvex
