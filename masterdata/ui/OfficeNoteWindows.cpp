/*
 * Two pairs of windows over the tables FZAffiche and FZMemory: a list that names its query, table
 * and key, and an editor it passes to setRootSetForm. The pairs treat ownership differently: the
 * announcement list adds no owner filter but lets only the author or an administrator change a
 * row, while the memo list is narrowed to the logged-in operator. What a list checks on screen is
 * checked again at save or delete, against the key. In both lists IniForm stores the handed-over
 * condition before the base starts, because fixedCondition mixes it in.
 */
#include "masterdata/ui/OfficeNoteWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/rights/Rights.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "masterdata/OfficeNotes.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "foundation/forms/ui/DataBinder.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimeEdit>

namespace tolvex {

namespace {

// Builds a new OperatorRights from the current session at each call and keeps no answer. The
// announcement editor asks this way while saving; the list uses its own isAdministrator().
bool operatorIsAdministrator(Connection &conn)
{
    return OperatorRights(conn, session()).isAdministrator();
}

// A value that does not convert to a valid date-time is shown as its own text, so a null value
// gives an empty label and not an error.
QString dateTimeText(const QVariant &v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString();
}

} // namespace

// ---------------------------------------------------------------------------
// Announcements

TfrmAfficheEdit::TfrmAfficheEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmAfficheEdit"), tr("公告栏编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addText(f, tr("公告主题"), QStringLiteral("AfficheSubject"));
    // QWIDGETSIZE_MAX is Qt's value for no height limit, so the content box can grow with the
    // window.
    addMemo(f, tr("公告内容"), QStringLiteral("AfficheContent"), 1)->setMaximumHeight(QWIDGETSIZE_MAX);
    setRequired({{QStringLiteral("AfficheSubject"), tr("公告主题不能为空")},
                 {QStringLiteral("AfficheContent"), tr("公告内容不能为空")}});
    resize(480, 360);
}

QString TfrmAfficheEdit::saveFailureText() const { return tr("保存失败"); }

// Stamps date and author on new rows only. After an administrator's edit the announcement
// therefore still belongs to its author, whose AfficheManNo decides who may change it later.
void TfrmAfficheEdit::beforeSave(DataSet &ds)
{
    MasterEditor::beforeSave(ds);
    if (mode() != RecordMode::New)
        return;
    ds.setValue(QStringLiteral("AfficheDate"), GetServerTime(connection()));
    ds.setValue(QStringLiteral("AfficheMan"), session().strUserName);
    ds.setValue(QStringLiteral("AfficheManNo"), session().strUserNo);
}

// Repeats the owner check for the saved key, since the list judged by a row it had loaded earlier.
// The result of checkAfficheOwner is not used, so it can stop the save only by throwing.
void TfrmAfficheEdit::moreSaveSteps(const QString &key)
{
    if (mode() == RecordMode::Edit)
        checkAfficheOwner(connection(), key, operatorIsAdministrator(connection()), session().strUserNo);
}

TfrmAfficheInfo::TfrmAfficheInfo(QWidget *parent)
    : MasterList(parent, QStringLiteral("frmAfficheInfo"), tr("公告栏"))
{
    setMDataSQL(QStringLiteral("SQLFZAffiche"));
    setMTableName(QStringLiteral("FZAffiche"));
    setBTableKey(QStringLiteral("AfficheNo"));
    setRootSetForm(new TfrmAfficheEdit(this));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlAffiche"));
    auto *form = new QFormLayout(panel);
    m_date = new QLabel(panel);
    m_date->setObjectName(QStringLiteral("lblAfficheDate"));
    m_man = new QLabel(panel);
    m_man->setObjectName(QStringLiteral("lblAfficheMan"));
    m_subject = new QLabel(panel);
    m_subject->setObjectName(QStringLiteral("lblAfficheSubject"));
    m_subject->setWordWrap(true);
    m_content = new QPlainTextEdit(panel);
    m_content->setObjectName(QStringLiteral("mmoAfficheContent"));
    m_content->setReadOnly(true);
    form->addRow(tr("公告日期"), m_date);
    form->addRow(tr("公告人"), m_man);
    form->addRow(tr("公告主题"), m_subject);
    form->addRow(tr("公告内容"), m_content);
    // The panel goes into the first splitter found below this window, which the base constructor
    // must have built by now. With no splitter it stays a plain child without a place in a layout.
    if (auto *split = findChild<QSplitter *>())
        split->addWidget(panel);

    QAction *edit = action(QStringLiteral("bEdit"));
    // Null receiver and slot remove every connection of this signal. Otherwise a click would also
    // run what was connected before, past the author check in afficheEditClick.
    disconnect(edit, &QAction::triggered, nullptr, nullptr);
    connect(edit, &QAction::triggered, this, &TfrmAfficheInfo::afficheEditClick);
    QAction *del = action(QStringLiteral("bDeleteOrder"));
    disconnect(del, &QAction::triggered, nullptr, nullptr);
    connect(del, &QAction::triggered, this, &TfrmAfficheInfo::afficheDeleteClick);
    // Both signals are needed: one for moving between rows, one for data loaded anew, so that the
    // panel does not keep showing an earlier announcement.
    connect(dtsBaseData(), &DataSet::currentRowChanged, this, &TfrmAfficheInfo::showCurrent);
    connect(dtsBaseData(), &DataSet::dataReset, this, &TfrmAfficheInfo::showCurrent);
}

void TfrmAfficheInfo::IniForm()
{
    // Must come before the base call: fixedCondition() reads m_drill, and a query made while the
    // base starts would otherwise miss the handed-over condition.
    m_drill = takeHandedOverCondition();
    MasterList::IniForm();
    showCurrent();
}

QueryCondition TfrmAfficheInfo::fixedCondition() const
{
    return combineConditions(MasterList::fixedCondition(), m_drill);
}

void TfrmAfficheInfo::showCurrent()
{
    DataSet *ds = dtsBaseData();
    const bool has = ds->isActive() && !ds->isEmpty();
    // Checks for a current row before touching the data set. With no row, or a column the query
    // does not deliver, the result is a null value and the label goes blank.
    auto value = [&](const char *field) {
        const QString f = QString::fromLatin1(field);
        return has && ds->hasField(f) ? ds->value(f) : QVariant();
    };
    m_date->setText(dateTimeText(value("AfficheDate")));
    m_man->setText(value("AfficheMan").toString());
    m_subject->setText(value("AfficheSubject").toString());
    m_content->setPlainText(value("AfficheContent").toString());
}

// Reads the current row without checking that there is one, so callers must do that first. If the
// query lacks AfficheManNo, a null author is passed on and mayChangeAffiche decides.
bool TfrmAfficheInfo::mayChangeCurrent() const
{
    DataSet *ds = dtsBaseData();
    const QVariant author = ds->hasField(QStringLiteral("AfficheManNo")) ? ds->value(QStringLiteral("AfficheManNo")) : QVariant();
    return mayChangeAffiche(isAdministrator(), author, session().strUserNo);
}

// An empty list or a row without a key ends quietly; someone else's announcement gets a message.
// Only then does the base's own edit run.
void TfrmAfficheInfo::afficheEditClick()
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty() || ds->value(BTableKey()).toString().isEmpty())
        return;
    if (!mayChangeCurrent()) {
        ShowHintMsg(tr("只有公告人本人才可以修改！"), this);
        return;
    }
    bEditExecute();
}

// Same order of checks as for editing. This one only spares the operator a useless attempt;
// DeleteRecord passes the author's condition to the delete itself.
void TfrmAfficheInfo::afficheDeleteClick()
{
    DataSet *ds = dtsBaseData();
    if (!ds->isActive() || ds->isEmpty() || ds->value(BTableKey()).toString().isEmpty())
        return;
    if (!mayChangeCurrent()) {
        ShowHintMsg(tr("只有公告人本人才可以删除！"), this);
        return;
    }
    bDeleteOrderExecute();
}

// Any result other than 1 becomes a DbError, so a delete that did not take its one row is not
// reported as done. A result of 0 ends in the author message.
void TfrmAfficheInfo::DeleteRecord(const QVariant &key)
{
    if (deleteAffiche(connection(), key.toString(), isAdministrator(), session().strUserNo) != 1)
        throw DbError(tr("只有公告人本人才可以删除！"));
}

// ---------------------------------------------------------------------------
// Memos

namespace {
// The boxes arrive without a parent; setParent hands them to the new widget, which then owns and
// deletes them. Equal stretch gives each half the width.
QWidget *dateTimePair(QWidget *parent, QDateEdit *date, QTimeEdit *time)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    date->setParent(w);
    time->setParent(w);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    h->addWidget(date, 1);
    h->addWidget(time, 1);
    return w;
}
} // namespace

TfrmFZMemoryEdit::TfrmFZMemoryEdit(QWidget *parent)
    : MasterEditor(parent, QStringLiteral("frmFZMemoryEdit"), tr("备忘录编辑"))
{
    FormBuilder f(pnlBody(), 1);
    addMemo(f, tr("备忘内容"), QStringLiteral("MemoryContent"), 1)->setMaximumHeight(QWIDGETSIZE_MAX);
    m_memoryDate = new QDateEdit;
    m_memoryDate->setObjectName(QStringLiteral("dtpMemoryDate"));
    m_memoryTime = new QTimeEdit;
    m_memoryTime->setObjectName(QStringLiteral("tmMemoryDate"));
    f.add(tr("备忘时间"), dateTimePair(pnlBody(), m_memoryDate, m_memoryTime));
    m_excutDate = new QDateEdit;
    m_excutDate->setObjectName(QStringLiteral("dtpExcutDate"));
    m_excutTime = new QTimeEdit;
    m_excutTime->setObjectName(QStringLiteral("tmExcutDate"));
    f.add(tr("执行时间"), dateTimePair(pnlBody(), m_excutDate, m_excutTime));
    // Done before the signals are connected below, so preparing the boxes does not trigger
    // writeBoxes().
    DataBinder::makeNullableDate(m_memoryDate);
    DataBinder::makeNullableDate(m_excutDate);
    addFlag(f, tr("已执行"), QStringLiteral("ExcuteFlag"));
    // Date and time boxes share the base QDateTimeEdit, whose dateTimeChanged fires for either
    // part. One handler thus serves all four, and each change writes both fields.
    for (QDateTimeEdit *e : {static_cast<QDateTimeEdit *>(m_memoryDate), static_cast<QDateTimeEdit *>(m_memoryTime),
                             static_cast<QDateTimeEdit *>(m_excutDate), static_cast<QDateTimeEdit *>(m_excutTime)})
        connect(e, &QDateTimeEdit::dateTimeChanged, this, [this] { writeBoxes(); });
    resize(480, 360);
}

namespace {
// The box's minimum date stands for "no date" and comes back as an invalid QDate.
QDate boxDate(const QDateEdit *box)
{
    return box->date() == box->minimumDate() ? QDate() : box->date();
}
} // namespace

// Joins each pair of boxes into one field: 2024-05-06 and 08:30:00 become a single date-time. A
// pair that gives no valid date-time is stored as null. m_loadingBoxes stays set meanwhile, so a
// refresh caused by the first setValue cannot reload the boxes before the second field is written.
void TfrmFZMemoryEdit::writeBoxes()
{
    if (m_loadingBoxes)
        return;
    DataSet *ds = dtsBaseInfo();
    if (!ds->isActive() || ds->isEmpty())
        return;
    m_loadingBoxes = true;
    const QDateTime memory = dateAndTime(boxDate(m_memoryDate), m_memoryTime->time());
    const QDateTime excut = dateAndTime(boxDate(m_excutDate), m_excutTime->time());
    ds->setValue(QStringLiteral("MemoryDate"), memory.isValid() ? QVariant(memory) : QVariant());
    ds->setValue(QStringLiteral("ExcutDate"), excut.isValid() ? QVariant(excut) : QVariant());
    m_loadingBoxes = false;
}

void TfrmFZMemoryEdit::refreshOwnControls()
{
    MasterEditor::refreshOwnControls();
    if (m_loadingBoxes)
        return;
    // Without the flag, setting the date would at once write it back with the old time: loading
    // 2024-05-06 08:30 over 2024-05-01 17:00 would store 2024-05-06 17:00 on the way.
    m_loadingBoxes = true;
    DataSet *ds = dtsBaseInfo();
    const bool has = ds->isActive() && !ds->isEmpty();
    auto load = [&](const char *field, QDateEdit *date, QTimeEdit *time) {
        const QDateTime v = has ? ds->value(QString::fromLatin1(field)).toDateTime() : QDateTime();
        date->setDate(v.isValid() ? v.date() : date->minimumDate());
        time->setTime(v.isValid() ? v.time() : QTime(0, 0));
    };
    load("MemoryDate", m_memoryDate, m_memoryTime);
    load("ExcutDate", m_excutDate, m_excutTime);
    m_loadingBoxes = false;
}

void TfrmFZMemoryEdit::initNewRow(DataSet &ds)
{
    MasterEditor::initNewRow(ds);
    ds.setValue(QStringLiteral("Operator"), session().strUserName);
    ds.setValue(QStringLiteral("OperatorNo"), session().strUserNo);
    QDateTime now = GetServerTime(connection());
    // Cuts the milliseconds, as the time box shows whole seconds: 10:15:42.380 becomes 10:15:42.
    now = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    ds.setValue(QStringLiteral("MemoryDate"), now);
    ds.setValue(QStringLiteral("ExcuteFlag"), 0);
}

// The execution date is mandatory and is tested on the box itself. writeBoxes() then brings the
// row level with the boxes, which otherwise write only when changed, before the base validates it.
bool TfrmFZMemoryEdit::ValidateRecord()
{
    if (!boxDate(m_excutDate).isValid()) {
        ShowHintMsg(tr("请输入执行时间！"), this);
        m_excutDate->setFocus();
        return false;
    }
    writeBoxes();
    return MasterEditor::ValidateRecord();
}

QString TfrmFZMemoryEdit::saveFailureText() const { return tr("保存失败"); }

// Sets the owner of a new memo again at the moment of saving, whatever the row held since
// initNewRow. An edit leaves the owner alone.
void TfrmFZMemoryEdit::beforeSave(DataSet &ds)
{
    MasterEditor::beforeSave(ds);
    if (mode() == RecordMode::New) {
        ds.setValue(QStringLiteral("Operator"), session().strUserName);
        ds.setValue(QStringLiteral("OperatorNo"), session().strUserNo);
    }
}

void TfrmFZMemoryEdit::moreSaveSteps(const QString &key)
{
    // An edit changes only the operator's own memo.
    if (mode() != RecordMode::Edit)
        return;
    // Counts the memo only if key and operator both match. A memo that has been deleted meanwhile
    // also gives 0 and is refused, and administrators get no exception here.
    const int mine = connection()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM FZMemory WHERE FZMemoryNo = :k AND OperatorNo = :me"),
                                 {{QStringLiteral("k"), key}, {QStringLiteral("me"), session().strUserNo}})
                         .toInt();
    if (mine != 1)
        throw DbError(tr("只能修改自己的备忘录！"));
}

TfrmFZMemory::TfrmFZMemory(QWidget *parent) : MasterList(parent, QStringLiteral("frmFZMemory"), tr("备忘录"))
{
    setMDataSQL(QStringLiteral("SQLFZMemory"));
    setMTableName(QStringLiteral("FZMemory"));
    setBTableKey(QStringLiteral("FZMemoryNo"));
    setRootSetForm(new TfrmFZMemoryEdit(this));
}

void TfrmFZMemory::IniForm()
{
    m_drill = takeHandedOverCondition();
    MasterList::IniForm();
}

QueryCondition TfrmFZMemory::fixedCondition() const
{
    // The owner condition is built from the session at each call and is combined in whether or not
    // a condition was handed over.
    return combineConditions(combineConditions(MasterList::fixedCondition(), memoOwnerCondition(session().strUserNo)),
                             m_drill);
}

// Only the lists are registered, under their class names; each creates its editor itself.
void registerOfficeNoteWindows()
{
    WindowRegistry &r = WindowRegistry::instance();
    r.registerWindow<TfrmAfficheInfo>(QStringLiteral("TfrmAfficheInfo"));
    r.registerWindow<TfrmFZMemory>(QStringLiteral("TfrmFZMemory"));
}

} // namespace tolvex
