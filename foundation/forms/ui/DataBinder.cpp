/*
 * Keeps input widgets and the current row of a data set in step. Signals of the set reload the
 * bound controls through load(), and a control's change signal stores its value through write().
 * Both raise m_loading while they work, which stops a loaded value from being written back and a
 * written one from being reloaded over the user's typing. Controls are held in a list of guarded
 * pointers, with their field names in a map keyed by the control.
 */
#include "foundation/forms/ui/DataBinder.h"

#include "platform/dataset/DataSet.h"
#include "platform/ui/Messages.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimeEdit>

namespace tolvex {

namespace {

const char kNullableDateProperty[] = "tolvexNullableDate";

} // namespace

// Qt shows the special text while a box stands at its minimum, so that minimum, 1900-01-01, now
// means "no date". The single blank is also the mark isEmptyDateEdit() looks for; with another
// text the box would no longer be treated as able to be empty.
void DataBinder::makeNullableDate(QDateTimeEdit *control)
{
    control->setProperty(kNullableDateProperty, true);
    control->setMinimumDate(QDate(1900, 1, 1));
    // The program's date boxes open an empty date's calendar on today
    // (installProgramDateFormats).
    control->setSpecialValueText(QStringLiteral(" "));
}

DataBinder::DataBinder(DataSet *set, QObject *parent) : QObject(parent), m_set(set)
{
    // These three events can change what every control should show, so all are reloaded. A single
    // value change is handled more narrowly below.
    connect(set, &DataSet::dataReset, this, &DataBinder::refresh);
    connect(set, &DataSet::currentRowChanged, this, &DataBinder::refresh);
    connect(set, &DataSet::stateChanged, this, &DataBinder::refresh);
    connect(set, &DataSet::valueChanged, this, [this](int row, int field) {
        // Changes that arise while a control is being written are ignored here, including other
        // fields filled as a consequence. bindOnFinish() makes up for that with its own refresh.
        if (m_loading || !m_set || row != m_set->row())
            return;
        for (const QPointer<QWidget> &c : std::as_const(m_controls)) {
            // A negative field number means the whole row may have changed, so every control is
            // reloaded.
            if (c && (field < 0 || m_set->fieldIndex(m_fields.value(c)) == field))
                load(c);
        }
    });
}

namespace {

// A bound date box shows an empty date as empty (not as a made-up day): its
// least date, which nobody enters, stands for "no date" and shows no text.
// A box a window gave a least date or a text of its own keeps them.
const QString kEmptyDateText = QStringLiteral(" ");

void allowEmptyDate(QDateTimeEdit *d)
{
    // The default minimum is taken from a fresh editor, once. A box that still has it was not
    // given a limit by its window.
    static const QDate least = QDateTimeEdit().minimumDate();
    if (d->specialValueText().isEmpty() && d->minimumDate() == least)
        d->setSpecialValueText(kEmptyDateText);
}

bool isEmptyDateEdit(const QDateTimeEdit *d)
{
    // True for boxes set up by makeNullableDate() and by allowEmptyDate() alike. Elsewhere the
    // minimum counts as a real date.
    return d->specialValueText() == kEmptyDateText;
}

// A time alone is stored on the zero day of the stored dates.
QDateTime timeOfDay(const QTime &time)
{
    // 08:30 is stored as 1899-12-30 08:30, and load() takes just the time part back out.
    return QDateTime(QDate(1899, 12, 30), time);
}

// The text of the label that names a control (its buddy), without its
// mnemonic, colon and padding.
QString captionOf(const QWidget *control)
{
    // The search covers the whole window, since a label need not share its control's parent.
    const QWidget *window = control ? control->window() : nullptr;
    if (!window)
        return {};
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *l : labels) {
        if (l->buddy() != control)
            continue;
        QString t = l->text();
        t.remove(QLatin1Char('&'));
        t.remove(QLatin1Char(' '));
        // Strips full-width and ordinary colons, however many: "编 号：" becomes "编号".
        while (t.endsWith(QChar(0xFF1A)) || t.endsWith(QLatin1Char(':')))
            t.chop(1);
        return t.trimmed();
    }
    return {};
}

} // namespace

void DataBinder::bind(QWidget *control, const QString &field)
{
    if (!control)
        return;
    // Binding again first drops the old connections, so one change is not written twice or to the
    // former field.
    unbind(control);
    m_controls << control;
    m_fields.insert(control, field);
    // Windows tell bound controls apart (Up and Down change a bound list's value).
    control->setProperty(kBoundFieldProperty, field);
    auto written = [this, control] { write(control); };
    if (auto *e = qobject_cast<QLineEdit *>(control))
        connect(e, &QLineEdit::textChanged, this, written);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        connect(p, &QPlainTextEdit::textChanged, this, written);
    else if (auto *t = qobject_cast<QTextEdit *>(control))
        connect(t, &QTextEdit::textChanged, this, written);
    else if (auto *c = qobject_cast<QComboBox *>(control))
        connect(c, &QComboBox::currentTextChanged, this, written);
    else if (auto *k = qobject_cast<QCheckBox *>(control))
        connect(k, &QCheckBox::toggled, this, written);
    else if (auto *d = qobject_cast<QDateTimeEdit *>(control)) {
        // Has to happen before load() at the end, which relies on the blank text to show a missing
        // date as empty.
        allowEmptyDate(d);
        connect(d, &QDateTimeEdit::dateTimeChanged, this, written);
    } else if (auto *s = qobject_cast<QSpinBox *>(control))
        connect(s, &QSpinBox::valueChanged, this, written);
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(control))
        connect(ds, &QDoubleSpinBox::valueChanged, this, written);
    // The guarded pointer in the list clears itself, but the map entry would stay. A later widget
    // at the same address could then inherit the field name.
    connect(control, &QObject::destroyed, this, [this, control] { m_fields.remove(control); });
    // Comes last, and m_loading keeps the signals it sets off from writing the value back.
    load(control);
}

// For fields whose write is costly or has consequences: the value is stored when editing ends, not
// on each keystroke. It binds as usual and then swaps just the text signal, so loading and
// clean-up work as for other controls.
void DataBinder::bindOnFinish(QLineEdit *control, const QString &field)
{
    if (!control)
        return;
    bind(control, field);
    disconnect(control, &QLineEdit::textChanged, this, nullptr);
    connect(control, &QLineEdit::editingFinished, this, [this, control] {
        // Qt clears this flag when text is set by code, so passing through a loaded box writes
        // nothing. It is reset before the write because Enter and the following loss of focus both
        // report the end of editing, and a message box shown by write() also takes the focus.
        if (!control->isModified())
            return;
        control->setModified(false);
        write(control);
        // What the write set off (a look-up filling other fields) shows now.
        refresh();
    });
}

void DataBinder::unbind(QWidget *control)
{
    if (!m_fields.contains(control))
        return;
    // Drops every connection from the control to this binder, including the one watching its
    // destruction, so the map entry is removed by hand below.
    disconnect(control, nullptr, this, nullptr);
    control->setProperty(kBoundFieldProperty, QVariant());
    m_fields.remove(control);
    m_controls.removeAll(control);
}

QList<QWidget *> DataBinder::controls() const
{
    QList<QWidget *> out;
    // Destroyed controls stay in the list as null pointers and are skipped.
    for (const QPointer<QWidget> &c : m_controls)
        if (c)
            out << c;
    return out;
}

QString DataBinder::fieldOf(QWidget *control) const { return m_fields.value(control); }

QWidget *DataBinder::controlOf(const QString &field) const
{
    // Field names are compared without regard to case, and with several controls on one field the
    // first one bound is returned.
    for (const QPointer<QWidget> &c : m_controls)
        if (c && m_fields.value(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void DataBinder::refresh()
{
    // A control being written shows its own text already.
    if (m_loading)
        return;
    for (const QPointer<QWidget> &c : std::as_const(m_controls))
        if (c)
            load(c);
}

// Without an open set, a current row or the field, the value stays null and text boxes are cleared
// instead of keeping the previous record's text. QTimeEdit is tested ahead of QDateTimeEdit
// because it derives from it; the other way round, time boxes would be loaded as dates.
void DataBinder::load(QWidget *control)
{
    if (!m_set)
        return;
    const QString field = m_fields.value(control);
    QVariant v;
    if (m_set->isActive() && !m_set->isEmpty() && m_set->hasField(field))
        v = m_set->value(field);
    m_loading = true;
    const QString text = v.isNull() ? QString() : datavalue::displayText(v);
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        // Setting equal text again would still move the cursor and drop the undo history.
        if (e->text() != text)
            e->setText(text);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(control)) {
        if (p->toPlainText() != text)
            p->setPlainText(text);
    } else if (auto *t = qobject_cast<QTextEdit *>(control)) {
        if (t->toPlainText() != text)
            t->setPlainText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable())
            c->setEditText(text);
        else {
            // An item that carries its stored text as data shows another label.
            const int at = c->findData(text);
            // Stored data is matched first, then the visible text. A value found in neither gives
            // -1, so the list shows no choice.
            c->setCurrentIndex(at >= 0 ? at : c->findText(text));
        }
    } else if (auto *k = qobject_cast<QCheckBox *>(control)) {
        // Matches the 1 and 0 that write() stores; null leaves the box unchecked.
        k->setChecked(!v.isNull() && v.toString().trimmed() == QLatin1String("1"));
    } else if (auto *tm = qobject_cast<QTimeEdit *>(control)) {
        // A time box shows the time of day of its stored date and time.
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            tm->setTime(dt.time());
        else if (v.toTime().isValid())
            tm->setTime(v.toTime());
        else if (isEmptyDateEdit(tm))
            tm->setDateTime(tm->minimumDateTime());
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(control)) {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            d->setDateTime(dt);
        else if (v.toDate().isValid())
            d->setDate(v.toDate());
        else if (isEmptyDateEdit(d))
            d->setDateTime(d->minimumDateTime()); // an empty date shows empty
    } else if (auto *s = qobject_cast<QSpinBox *>(control)) {
        s->setValue(v.toInt());
    } else if (auto *ds = qobject_cast<QDoubleSpinBox *>(control)) {
        ds->setValue(v.toDouble());
    }
    m_loading = false;
}

// Reads the control according to its type and stores the value in the current row. A fixed list
// gives its item data when it has some, so the stored text is written and not the label; an
// editable one gives what was typed. A date box standing at its minimum with the blank text writes
// null.
void DataBinder::write(QWidget *control)
{
    if (m_loading || !m_set || !m_set->isActive())
        return;
    const QString field = m_fields.value(control);
    QVariant v;
    if (auto *e = qobject_cast<QLineEdit *>(control))
        v = e->text();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        v = p->toPlainText();
    else if (auto *t = qobject_cast<QTextEdit *>(control))
        v = t->toPlainText();
    else if (auto *c = qobject_cast<QComboBox *>(control))
        v = c->currentData().isValid() && !c->isEditable() ? c->currentData().toString() : c->currentText();
    else if (auto *k = qobject_cast<QCheckBox *>(control))
        v = k->isChecked() ? 1 : 0;
    else if (auto *tm = qobject_cast<QTimeEdit *>(control))
        v = tm->dateTime() == tm->minimumDateTime() && isEmptyDateEdit(tm) ? QVariant() : QVariant(timeOfDay(tm->time()));
    else if (auto *d = qobject_cast<QDateTimeEdit *>(control))
        v = d->dateTime() == d->minimumDateTime() && isEmptyDateEdit(d) ? QVariant() : QVariant(d->dateTime());
    else if (auto *s = qobject_cast<QSpinBox *>(control))
        v = s->value();
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(control))
        v = ds->value();
    // Keeps the set's signals from reloading the box during typing, when a half-entered number
    // could come back reformatted under the cursor.
    m_loading = true;
    try {
        // A value the field cannot hold is refused under the caption the
        // user sees beside the box, not the stored field's name.
        QVariant converted;
        const int index = m_set->fieldIndex(field);
        const QString caption = captionOf(control);
        // The conversion is only a trial, its result is not used. Null values, unknown fields and
        // controls without a label go straight to setValue(), whose own DataSetError ends in the
        // same message box.
        if (index >= 0 && !caption.isEmpty() && !v.isNull()
            && !datavalue::convert(v, m_set->field(index).type(), converted)) {
            throw DataSetError(QCoreApplication::translate("tolvex::DataSet", "“%1”不是字段“%2”的有效值")
                                   .arg(datavalue::toText(v), caption));
        }
        m_set->setValue(field, v);
    } catch (const DataSetError &e) {
        // The refused text stays in the control, so the user can correct it.
        MessageRequest r;
        r.icon = MessageIcon::Information;
        r.title = QCoreApplication::translate("DataBinder", "提示");
        r.text = e.message();
        showMessage(r);
    }
    m_loading = false;
}

} // namespace tolvex
