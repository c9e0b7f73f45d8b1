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
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace tolvex {

namespace {

const char kNullableDateProperty[] = "tolvexNullableDate";

// Opens the calendar of an empty date on today rather than on the lowest date.
class NullDateCalendarStart : public QObject
{
public:
    NullDateCalendarStart(QDateTimeEdit *edit, QCalendarWidget *calendar) : QObject(calendar), m_edit(edit)
    {
        calendar->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_edit && m_edit->dateTime() == m_edit->minimumDateTime()) {
            const QDate today = QDate::currentDate();
            static_cast<QCalendarWidget *>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QPointer<QDateTimeEdit> m_edit;
};

} // namespace

void DataBinder::makeNullableDate(QDateTimeEdit *control)
{
    control->setProperty(kNullableDateProperty, true);
    control->setMinimumDate(QDate(1900, 1, 1));
    control->setSpecialValueText(QStringLiteral(" "));
    if (control->calendarPopup() && control->calendarWidget())
        new NullDateCalendarStart(control, control->calendarWidget());
}

DataBinder::DataBinder(DataSet *set, QObject *parent) : QObject(parent), m_set(set)
{
    connect(set, &DataSet::dataReset, this, &DataBinder::refresh);
    connect(set, &DataSet::currentRowChanged, this, &DataBinder::refresh);
    connect(set, &DataSet::stateChanged, this, &DataBinder::refresh);
    connect(set, &DataSet::valueChanged, this, [this](int row, int field) {
        if (m_loading || !m_set || row != m_set->row())
            return;
        for (const QPointer<QWidget> &c : std::as_const(m_controls)) {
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
    static const QDate least = QDateTimeEdit().minimumDate();
    if (d->specialValueText().isEmpty() && d->minimumDate() == least)
        d->setSpecialValueText(kEmptyDateText);
}

bool isEmptyDateEdit(const QDateTimeEdit *d)
{
    return d->specialValueText() == kEmptyDateText;
}

} // namespace

void DataBinder::bind(QWidget *control, const QString &field)
{
    if (!control)
        return;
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
        allowEmptyDate(d);
        connect(d, &QDateTimeEdit::dateTimeChanged, this, written);
    } else if (auto *s = qobject_cast<QSpinBox *>(control))
        connect(s, &QSpinBox::valueChanged, this, written);
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(control))
        connect(ds, &QDoubleSpinBox::valueChanged, this, written);
    connect(control, &QObject::destroyed, this, [this, control] { m_fields.remove(control); });
    load(control);
}

void DataBinder::bindOnFinish(QLineEdit *control, const QString &field)
{
    if (!control)
        return;
    bind(control, field);
    disconnect(control, &QLineEdit::textChanged, this, nullptr);
    connect(control, &QLineEdit::editingFinished, this, [this, control] {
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
    disconnect(control, nullptr, this, nullptr);
    control->setProperty(kBoundFieldProperty, QVariant());
    m_fields.remove(control);
    m_controls.removeAll(control);
}

QList<QWidget *> DataBinder::controls() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &c : m_controls)
        if (c)
            out << c;
    return out;
}

QString DataBinder::fieldOf(QWidget *control) const { return m_fields.value(control); }

QWidget *DataBinder::controlOf(const QString &field) const
{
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
            c->setCurrentIndex(at >= 0 ? at : c->findText(text));
        }
    } else if (auto *k = qobject_cast<QCheckBox *>(control)) {
        k->setChecked(!v.isNull() && v.toString().trimmed() == QLatin1String("1"));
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
    else if (auto *d = qobject_cast<QDateTimeEdit *>(control))
        v = d->dateTime() == d->minimumDateTime() && isEmptyDateEdit(d) ? QVariant() : QVariant(d->dateTime());
    else if (auto *s = qobject_cast<QSpinBox *>(control))
        v = s->value();
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(control))
        v = ds->value();
    m_loading = true;
    try {
        m_set->setValue(field, v);
    } catch (const DataSetError &e) {
        MessageRequest r;
        r.icon = MessageIcon::Information;
        r.title = QCoreApplication::translate("DataBinder", "提示");
        r.text = e.message();
        showMessage(r);
    }
    m_loading = false;
}

} // namespace tolvex
