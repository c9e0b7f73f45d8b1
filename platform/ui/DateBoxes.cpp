/*
 * Lets date and time boxes across the application accept a whole date or time typed into an empty
 * box. One filter on the application object sees each box's events first: polishing sets the
 * format, key presses collect the typed text, and leaving the box takes it. The typed text lives
 * in dynamic properties on the box and shows through its special value text, so the box's value
 * stays at its minimum until commit. The parse functions decide what reads, both while typing and
 * on commit.
 */
#include "platform/ui/DateBoxes.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeEdit>

namespace tolvex {

QString programDateFormat() { return QStringLiteral("yyyy-MM-dd"); }
QString programTimeFormat() { return QStringLiteral("HH:mm:ss"); }

// Tries eight digits first, then the separated form; the two separators may differ. "20261218"
// splits into 2026, 12 and 18. The patterns check only the shape: "2026-02-30" matches, and QDate
// then makes it an invalid date.
QDate parseTypedDate(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    QRegularExpressionMatch m = digits.match(t);
    if (!m.hasMatch())
        m = parts.match(t);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// Missing seconds count as 0, so "9:05" gives 09:05:00. Without separators the hour needs two
// digits: "0930" reads, "930" does not. An hour such as 25 matches the pattern but yields an
// invalid QTime.
QTime parseTypedTime(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})?$"));
    QRegularExpressionMatch m = parts.match(t);
    if (!m.hasMatch())
        m = digits.match(t);
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

// Also true while a text is being typed, because the value is still the minimum and the typed text
// stands in as the special value text. A null box gives false.
bool dateBoxIsEmpty(const QDateTimeEdit *box)
{
    return box && !box->specialValueText().isEmpty() && box->dateTime() == box->minimumDateTime();
}

namespace {

// A valid value here, even an empty string, means that typing is under way.
const char kTypedProperty[] = "tolvexTypedDate";      // the text typed so far (while typing)
const char kEmptyTextProperty[] = "tolvexEmptyText";  // the box's own empty text meanwhile
const char kLastDigitProperty[] = "tolvexLastDigit";  // the last key typed was a digit

bool isSeparator(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char(':');
}

bool showsDate(const QDateTimeEdit *box)
{
    return box->displayedSections() & QDateTimeEdit::DateSections_Mask;
}

// A complete text, taken as soon as it is typed; a shorter one that reads
// (a one-digit day) waits for Enter, Tab or leaving the box.
bool typedTextComplete(const QDateTimeEdit *box, const QString &t)
{
    // The separated form needs a two-digit day, since "2026-12-1" may still become "2026-12-18".
    static const QRegularExpression fullDate(QStringLiteral("^(\\d{8}|\\d{4}[-/.]\\d{1,2}[-/.]\\d{2})$"));
    // Times typed as bare digits never match, so "103015" waits for Enter, Tab or leaving the box.
    static const QRegularExpression fullTime(QStringLiteral("^\\d{1,2}[:.]\\d{2}[:.]\\d{2}$"));
    if (showsDate(box))
        return fullDate.match(t).hasMatch() && parseTypedDate(t).isValid();
    // A time box without seconds is complete at the minutes.
    if (!(box->displayedSections() & QDateTimeEdit::SecondSection))
        return parseTypedTime(t).isValid() && t.contains(QRegularExpression(QStringLiteral("[:.]\\d{2}$")));
    return fullTime.match(t).hasMatch() && parseTypedTime(t).isValid();
}

class DateBoxFilter : public QObject
{
public:
    explicit DateBoxFilter(QObject *parent) : QObject(parent) {}
    QLocale calendarLocale;

    // Only a key press can be swallowed by returning true; the other events do their extra work
    // here and then go on to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        // Qt polishes a widget before it is first shown, so a format set during window
        // construction is already in place and can be told from the default.
        case QEvent::Polish:
            if (auto *box = qobject_cast<QDateTimeEdit *>(watched))
                applyProgramFormat(box);
            break;
        case QEvent::Show:
            if (auto *calendar = qobject_cast<QCalendarWidget *>(watched))
                prepareCalendar(calendar);
            break;
        case QEvent::KeyPress: {
            // The box passes its keys on to its line edit itself.
            auto *box = qobject_cast<QDateTimeEdit *>(watched);
            if (!box || box->isReadOnly() || !box->isEnabled())
                break;
            return keyPress(box, static_cast<QKeyEvent *>(event));
        }
        case QEvent::FocusOut:
            if (auto *box = qobject_cast<QDateTimeEdit *>(watched))
                commit(box);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Tests validity, not text: after Backspace has removed the last character the box is still in
    // typing mode.
    static bool typing(const QDateTimeEdit *box) { return box->property(kTypedProperty).isValid(); }

    // A box counts as having no format of its own when its format equals that of a freshly made
    // box of the same kind. The subclasses are tested first, because a QDateEdit or QTimeEdit is a
    // QDateTimeEdit too.
    static void applyProgramFormat(QDateTimeEdit *box)
    {
        // The formats a box starts with when its window gives it none.
        static const QString dateDefault = QDateEdit().displayFormat();
        static const QString timeDefault = QTimeEdit().displayFormat();
        static const QString dateTimeDefault = QDateTimeEdit().displayFormat();
        const QString f = box->displayFormat();
        if (qobject_cast<QDateEdit *>(box)) {
            if (f == dateDefault)
                box->setDisplayFormat(programDateFormat());
        } else if (qobject_cast<QTimeEdit *>(box)) {
            if (f == timeDefault)
                box->setDisplayFormat(programTimeFormat());
        } else if (f == dateTimeDefault) {
            box->setDisplayFormat(programDateFormat() + QLatin1Char(' ') + programTimeFormat());
        }
    }

    void prepareCalendar(QCalendarWidget *calendar) const
    {
        calendar->setLocale(calendarLocale);
        for (QWidget *w = calendar->parentWidget(); w; w = w->parentWidget()) {
            if (auto *box = qobject_cast<QDateTimeEdit *>(w)) {
                // Taken before the empty test: a box in the middle of typing still holds its
                // minimum and would count as empty.
                if (typing(box))
                    commit(box);
                if (dateBoxIsEmpty(box)) {
                    const QDate today = QDate::currentDate();
                    // Turns only the visible page; no date is selected, so the box stays empty.
                    calendar->setCurrentPage(today.year(), today.month());
                }
                return;
            }
        }
    }

    // Works only while the value is the minimum, the one value QDateTimeEdit replaces with its
    // special text. With nothing typed the box's own empty text returns, since an empty special
    // text would make the minimum itself appear.
    static void show(QDateTimeEdit *box, const QString &typed)
    {
        box->setProperty(kTypedProperty, typed);
        // The empty box shows its empty text; what is typed takes its place.
        const QString empty = box->property(kEmptyTextProperty).toString();
        box->setSpecialValueText(typed.isEmpty() ? empty : typed);
    }

    // Puts the saved empty text back before dropping the property that holds it; setting an
    // invalid QVariant removes a dynamic property.
    static void stopTyping(QDateTimeEdit *box)
    {
        if (!typing(box))
            return;
        box->setSpecialValueText(box->property(kEmptyTextProperty).toString());
        box->setProperty(kTypedProperty, QVariant());
        box->setProperty(kEmptyTextProperty, QVariant());
    }

    // Takes what was typed: a date that reads fills the box, anything else
    // leaves it empty.
    static void commit(QDateTimeEdit *box)
    {
        if (!typing(box))
            return;
        const QString typed = box->property(kTypedProperty).toString();
        // Typing ends before the value is set, so the box has its own empty text back even when
        // the typed text is rejected.
        stopTyping(box);
        if (showsDate(box)) {
            const QDate d = parseTypedDate(typed);
            // The minimum itself is refused because it stands for "no date". In a box with date
            // and time only the date part is set.
            if (d.isValid() && d > box->minimumDate() && d <= box->maximumDate())
                box->setDate(d);
        } else {
            const QTime t = parseTypedTime(typed);
            if (t.isValid())
                box->setTime(t);
        }
    }

    // Returns true when the key is used up here. There are three cases in order: a text being
    // typed, a first digit in an empty box, and a separator in a box that shows a value.
    bool keyPress(QDateTimeEdit *box, QKeyEvent *e)
    {
        const QString text = e->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        // QChar::isDigit also accepts digits of other scripts; the limit keeps 0 to 9.
        const bool digit = c.isDigit() && c.unicode() < 128;
        const bool separator = isSeparator(c);
        if (typing(box)) {
            QString typed = box->property(kTypedProperty).toString();
            if (digit || separator) {
                typed += c;
                show(box, typed);
                if (typedTextComplete(box, typed))
                    commit(box);
                return true;
            }
            switch (e->key()) {
            case Qt::Key_Backspace:
                typed.chop(1);
                show(box, typed);
                return true;
            case Qt::Key_Escape:
                stopTyping(box);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                commit(box);
                // Passed on after the commit, so Enter and Tab still do their usual work.
                return false;
            default:
                // Other keys are swallowed, so an arrow key cannot step the value hidden behind
                // the typed text.
                return true;
            }
        }
        // An empty box: the first digit starts a typed text.
        if (digit && dateBoxIsEmpty(box)) {
            box->setProperty(kEmptyTextProperty, box->specialValueText());
            show(box, QString(c));
            return true;
        }
        // A box showing a value moved to its next part by itself after a full
        // part: the separator typed after it moves no further.
        if (separator && box->property(kLastDigitProperty).toBool()) {
            // Cleared at once, so only the first separator after a digit can be swallowed.
            box->setProperty(kLastDigitProperty, false);
            if (auto *edit = box->findChild<QLineEdit *>()) {
                const int index = box->currentSectionIndex();
                if (index > 0 && edit->hasSelectedText()
                    && edit->selectedText() == box->sectionText(box->currentSection())) {
                    const QString shown = edit->text();
                    const int start = edit->selectionStart();
                    // The box already stands on the next part, fully selected just behind a
                    // separator: after "2026" the month is selected, and the typed '-' is dropped
                    // instead of skipping on to the day.
                    if (start > 0 && isSeparator(shown.at(start - 1)))
                        return true;
                }
            }
            return false;
        }
        box->setProperty(kLastDigitProperty, digit);
        return false;
    }
};

// Turns null when the application object deletes the filter, so a later application object gets a
// new one.
QPointer<DateBoxFilter> g_dateBoxFilter;

} // namespace

void installProgramDateFormats(const QLocale &calendarLocale)
{
    if (!qApp)
        return;
    if (!g_dateBoxFilter) {
        g_dateBoxFilter = new DateBoxFilter(qApp);
        qApp->installEventFilter(g_dateBoxFilter);
    }
    g_dateBoxFilter->calendarLocale = calendarLocale;
}

} // namespace tolvex
