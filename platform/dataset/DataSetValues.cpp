/*
 * Brings loosely typed variants to the one form a field type stores, turns values into text, and
 * orders them. Conversion treats null input as a valid null result, reads text with the number and
 * date parsers here, and leaves its output untouched when it refuses a value. Comparison first
 * tries a direct path for two values of the same stored type and falls back to a slower one that
 * copes with nulls and mixed types. The functions share no state, so they can be called in any
 * order; the helpers that read a variant's memory in place rely on the caller having checked its
 * type.
 */
#include "platform/dataset/DataSet.h"
#include "platform/core/NumberFormat.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace tolvex {

bool DataFieldDef::isNumeric() const
{
    switch (type) {
    case DataFieldType::Integer:
    case DataFieldType::LargeInt:
    case DataFieldType::Float:
    case DataFieldType::Decimal:
        return true;
    default:
        return false;
    }
}

namespace datavalue {

namespace {

// Accepts only the ASCII digits; digits of other scripts give -1, so text containing them fails
// the ISO form.
inline int digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9' ? c.unicode() - '0' : -1; }

// Reads `count` digits at `pos`; -1 when one is missing.
int number(const QChar *p, int count)
{
    // A sign or space is no digit either, so a negative result can only mean failure. The caller
    // makes sure that `count` characters exist at `p`.
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const int d = digit(p[i]);
        if (d < 0)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

// Bool is left out on purpose of the list; callers that let a bool count as a number test for it
// separately.
bool isIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

bool isDecimal(int typeId)
{
    return typeId == qMetaTypeId<Decimal>();
}

// Reads the Decimal inside the variant without a copy or a type check. Call it only after
// isDecimal() said yes, and don't keep the reference longer than the variant.
const Decimal &decimalOf(const QVariant &v)
{
    return *static_cast<const Decimal *>(v.constData());
}

bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    // In Qt 6 a variant that holds a null QString is not null itself, so the string is asked too.
    // An empty but non-null string still counts as a value.
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString *>(v.constData())->isNull();
    return false;
}

// Tries a whole number first, so that large integers keep all their digits. "12" gives integral
// with asInt 12; "12.5" gives out 12.5 and integral false, and asInt must then not be used. Digits
// beyond the qint64 range also end up as a double.
bool parseNumberText(const QString &text, double &out, bool &integral, qint64 &asInt)
{
    const QString t = text.trimmed();
    bool ok = false;
    asInt = t.toLongLong(&ok);
    if (ok) {
        integral = true;
        out = double(asInt);
        return true;
    }
    out = t.toDouble(&ok);
    integral = false;
    return ok && std::isfinite(out);
}

} // namespace

namespace {

// "yyyy-MM-dd" with an optional " HH:mm[:ss[.zzz]]" (or 'T' as separator).
// Returns false when the text is not of that form.
bool parseIso(const QString &text, QDate &date, QTime &time)
{
    const int n = text.size();
    const QChar *p = text.constData();
    // The length is tested first, which keeps the fixed positions read here and just below inside
    // the text.
    if (n < 10 || p[4] != QLatin1Char('-') || p[7] != QLatin1Char('-'))
        return false;
    const int y = number(p, 4), mo = number(p + 5, 2), d = number(p + 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return false;
    date = QDate(y, mo, d);
    if (!date.isValid())
        return false;
    // A bare date means midnight. The outputs count only when true is returned: `date` may already
    // be set when the time part fails.
    time = QTime(0, 0);
    if (n == 10)
        return true;
    // Hours and minutes must both be complete, hence at least 16 characters.
    if (n < 16 || (p[10] != QLatin1Char(' ') && p[10] != QLatin1Char('T')) || p[13] != QLatin1Char(':'))
        return false;
    const int h = number(p + 11, 2), mi = number(p + 14, 2);
    if (h < 0 || mi < 0)
        return false;
    int sec = 0, ms = 0, pos = 16;
    // Seconds are optional, but a lone ":3" leaves `pos` at 16 and fails the length test at the
    // end.
    if (n >= 19 && p[16] == QLatin1Char(':')) {
        sec = number(p + 17, 2);
        if (sec < 0)
            return false;
        pos = 19;
        if (pos < n && p[pos] == QLatin1Char('.')) {
            ++pos;
            // The first digit counts hundreds of milliseconds: ".5" gives 500 and ".25" gives 200
            // + 50 = 250. From the fourth digit on the scale is 0, so ".1239" is cut to 123 and
            // not rounded.
            int scale = 100;
            while (pos < n && digit(p[pos]) >= 0) {
                ms += digit(p[pos]) * scale;
                scale /= 10;
                ++pos;
            }
        }
    }
    // Anything left over, such as "Z" or "+08:00", means another form; parseDateTime() then hands
    // the text to Qt's ISO parser.
    if (pos != n)
        return false;
    time = QTime(h, mi, sec, ms);
    return time.isValid();
}

} // namespace

QDateTime parseDateTime(const QString &input)
{
    const QString text = input.trimmed();
    QDate date;
    QTime time;
    // Text without a zone is taken as local time here, without going through the general parser.
    if (parseIso(text, date, time))
        return QDateTime(date, time);
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text with a zone or offset becomes local time, so stored date-times share one clock.
    // "2024-03-01T10:00:00Z" turns into 18:00 on a machine at UTC+8. Text that fits neither form
    // returns an invalid date-time.
    if (dt.isValid() && dt.timeSpec() != Qt::LocalTime)
        dt = dt.toLocalTime();
    return dt;
}

QDate parseDate(const QString &input)
{
    const QString text = input.trimmed();
    QDate date;
    QTime time;
    if (parseIso(text, date, time))
        return date; // no date-time: building one consults the time zone
    // The local day counts: at UTC+8, "2024-03-01T20:00:00Z" gives 2024-03-02.
    return parseDateTime(text).date();
}

// Returns false when the value can't become the type, and `out` is then left as it was. A true
// result may still carry a null: null input gives one, and so does blank text for the types other
// than Unknown, String and Blob.
bool convert(const QVariant &in, DataFieldType type, QVariant &out)
{
    if (isNullValue(in)) {
        out = QVariant();
        return true;
    }
    const int id = in.typeId();
    switch (type) {
    case DataFieldType::Unknown:
        out = in;
        return true;
    case DataFieldType::String:
        if (id == QMetaType::QString)
            out = in;
        else
            out = toText(in);
        return true;
    // Both integer types are stored as LongLong, the type compare() has a fast path for. An
    // Integer field is not checked against a 32-bit range here.
    case DataFieldType::Integer:
    case DataFieldType::LargeInt:
        if (id == QMetaType::LongLong) {
            out = in;
            return true;
        }
        if (isIntegral(id) || id == QMetaType::Bool) {
            out = in.toLongLong();
            return true;
        }
        if (isFloating(id)) {
            const double d = in.toDouble();
            // llround() has no defined result outside the qint64 range, which ends near 9.22e18,
            // so larger values are refused first. Halves go away from zero: 2.5 becomes 3 and -2.5
            // becomes -3.
            if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
                return false;
            out = qint64(std::llround(d));
            return true;
        }
        if (isDecimal(id)) {
            out = decimalOf(in).toInteger();
            return true;
        }
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString t = in.toString().trimmed();
            if (t.isEmpty()) {
                out = QVariant();
                return true;
            }
            double d;
            bool integral;
            qint64 i;
            if (!parseNumberText(t, d, integral, i))
                return false;
            // Text with a fraction, or too long for qint64, is read again as a Decimal, so the
            // integer doesn't depend on the binary rounding of the double. Text that Decimal can't
            // read is refused.
            if (!integral) {
                const auto exact = Decimal::parse(t);
                if (!exact)
                    return false;
                i = exact->toInteger();
            }
            out = i;
            return true;
        }
        return false;
    case DataFieldType::Decimal: {
        // Amounts: exact from Decimal, integers and text; a double through
        // its shortest text. Always rounded half away from zero to the four
        // places the type holds.
        if (isDecimal(id)) {
            out = in;
            return true;
        }
        if (isIntegral(id) || isFloating(id) || id == QMetaType::Bool
            || id == QMetaType::QString || id == QMetaType::QByteArray) {
            // Blank text has to be caught before fromVariant(), as it means null here and not a
            // failed number.
            if ((id == QMetaType::QString || id == QMetaType::QByteArray) && in.toString().trimmed().isEmpty()) {
                out = QVariant();
                return true;
            }
            bool ok = false;
            const Decimal d = Decimal::fromVariant(in, &ok);
            if (!ok)
                return false;
            out = d.toVariant();
            return true;
        }
        return false;
    }
    case DataFieldType::Float:
        if (id == QMetaType::Double) {
            out = in;
            return true;
        }
        if (isIntegral(id) || isFloating(id) || id == QMetaType::Bool || isDecimal(id)) {
            out = in.toDouble();
            return true;
        }
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString t = in.toString().trimmed();
            if (t.isEmpty()) {
                out = QVariant();
                return true;
            }
            double d;
            bool integral;
            qint64 i;
            // Only the double is used: parseNumberText() fills it for whole numbers too. Integers
            // beyond 2^53 may lose their last digits here.
            if (!parseNumberText(t, d, integral, i))
                return false;
            out = d;
            return true;
        }
        return false;
    case DataFieldType::Boolean:
        if (id == QMetaType::Bool) {
            out = in;
            return true;
        }
        // Any non-zero number is true, 0.3 included.
        if (isIntegral(id) || isFloating(id)) {
            out = in.toDouble() != 0.0;
            return true;
        }
        if (isDecimal(id)) {
            out = !decimalOf(in).isZero();
            return true;
        }
        if (id == QMetaType::QString) {
            const QString t = in.toString().trimmed().toLower();
            if (t.isEmpty()) {
                out = QVariant();
                return true;
            }
            if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("t")
                || t == QLatin1String("yes") || t == QLatin1String("y")) {
                out = true;
                return true;
            }
            if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("f")
                || t == QLatin1String("no") || t == QLatin1String("n")) {
                out = false;
                return true;
            }
            double d;
            bool integral;
            qint64 i;
            // Text that is none of the words may still be a number: "2" is true and "0.0" is
            // false. Other text falls through to the refusal below.
            if (parseNumberText(t, d, integral, i)) {
                out = d != 0.0;
                return true;
            }
        }
        return false;
    case DataFieldType::Date:
        if (id == QMetaType::QDate) {
            // An invalid date object becomes null, whereas text that is no date is refused further
            // down.
            out = in.toDate().isValid() ? in : QVariant();
            return true;
        }
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = in.toDateTime();
            // The time of day is dropped.
            out = dt.isValid() ? QVariant(dt.date()) : QVariant();
            return true;
        }
        if (id == QMetaType::QString) {
            const QString t = in.toString().trimmed();
            if (t.isEmpty()) {
                out = QVariant();
                return true;
            }
            const QDate d = parseDate(t);
            if (!d.isValid())
                return false;
            out = d;
            return true;
        }
        return false;
    case DataFieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            out = in.toDateTime().isValid() ? in : QVariant();
            return true;
        }
        if (id == QMetaType::QDate) {
            const QDate d = in.toDate();
            // A date becomes local midnight, which dateTimeText() shows as a plain date again.
            out = d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
            return true;
        }
        if (id == QMetaType::QString) {
            const QString t = in.toString().trimmed();
            if (t.isEmpty()) {
                out = QVariant();
                return true;
            }
            const QDateTime dt = parseDateTime(t);
            if (!dt.isValid())
                return false;
            out = dt;
            return true;
        }
        return false;
    case DataFieldType::Time:
        if (id == QMetaType::QTime) {
            out = in;
            return true;
        }
        if (id == QMetaType::QDateTime) {
            out = in.toDateTime().time();
            return true;
        }
        if (id == QMetaType::QString) {
            const QString t = in.toString().trimmed();
            if (t.isEmpty()) {
                out = QVariant();
                return true;
            }
            // The forms are tried from the usual one to the rare one: "08:30:15", then "08:30",
            // then ISO with a fraction such as "08:30:15.250".
            QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
            if (!tm.isValid())
                tm = QTime::fromString(t, QStringLiteral("HH:mm"));
            if (!tm.isValid())
                tm = QTime::fromString(t, Qt::ISODateWithMs);
            if (!tm.isValid())
                return false;
            out = tm;
            return true;
        }
        return false;
    case DataFieldType::Blob:
        if (id == QMetaType::QByteArray) {
            out = in;
            return true;
        }
        if (id == QMetaType::QString) {
            // Text is stored as UTF-8, the encoding toText() reads it back with. Blank text stays
            // a value here and does not become null.
            out = in.toString().toUtf8();
            return true;
        }
        return false;
    }
    return false;
}

QString dateTimeText(const QDateTime &dt)
{
    // A value at exactly midnight shows without its time, so a date kept in a date-time field
    // reads as "2024-03-01".
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Differs from toText() only for date-times, which may lose a midnight time; use toText() where
// the full form is needed.
QString displayText(const QVariant &v)
{
    if (!isNullValue(v) && v.typeId() == QMetaType::QDateTime)
        return dateTimeText(v.toDateTime());
    return toText(v);
}

// Gives a fixed form that doesn't depend on the user's locale and that convert() reads back for
// dates, times and booleans. Null gives a null string, and fractions of a second are dropped.
QString toText(const QVariant &v)
{
    if (isNullValue(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumberText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        if (isDecimal(v.typeId()))
            return decimalOf(v).toString();
        return v.toString();
    }
}

namespace {

template <typename T>
const T &as(const QVariant &v)
{
    // There is no type check: T must be exactly the type the variant holds, as compare() makes
    // sure through typeId().
    return *static_cast<const T *>(v.constData());
}

template <typename T>
int order(const T &x, const T &y)
{
    // Needs only operator<. Two values of which neither is less count as equal.
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

int compare(const QVariant &a, const QVariant &b)
{
    // Values of one type, as the data set stores them: no conversions.
    const int ta = a.typeId();
    // A null on either side, or two different types, goes to compareMixed(), so the rule for nulls
    // is kept in one place.
    if (ta == b.typeId() && !a.isNull() && !b.isNull()) {
        switch (ta) {
        case QMetaType::LongLong:
            return order(as<qlonglong>(a), as<qlonglong>(b));
        case QMetaType::Double:
            return order(as<double>(a), as<double>(b));
        case QMetaType::QDate:
            return order(as<QDate>(a), as<QDate>(b));
        case QMetaType::QDateTime:
            return order(as<QDateTime>(a), as<QDateTime>(b));
        case QMetaType::QString: {
            const QString &x = as<QString>(a), &y = as<QString>(b);
            // The variants passed the null test above, but the strings inside can still be null;
            // those leave for compareMixed() as well.
            if (!x.isNull() && !y.isNull()) {
                const int c = QString::compare(x, y, Qt::CaseInsensitive);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
            break;
        }
        default:
            if (isDecimal(ta))
                return order(decimalOf(a), decimalOf(b));
            break;
        }
    }
    return compareMixed(a, b);
}

// The tests run from exact to loose and the first that fits decides: integers, then amounts, then
// doubles, dates, times and text. Moving the double test up would make exact values compare with
// rounding.
int compareMixed(const QVariant &a, const QVariant &b)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    // Null equals null and sorts before any value.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    const bool ia = isIntegral(ta) || ta == QMetaType::Bool, ib = isIntegral(tb) || tb == QMetaType::Bool;
    if (ia && ib) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const bool ea = ia || isDecimal(ta), eb = ib || isDecimal(tb);
    if (ea && eb) {
        // Exact: integers and amounts in ten-thousandths.
        const auto scaled = [](const QVariant &v) {
            // The product of a large integer and the scale can exceed qint64, hence 128 bits.
            // Integer 12 becomes 120000 and amount 12.5 is 125000, so 12 is less.
            return isDecimal(v.typeId()) ? __int128(decimalOf(v).raw()) : __int128(v.toLongLong()) * Decimal::Scale;
        };
        const __int128 x = scaled(a), y = scaled(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if ((ea || isFloating(ta)) && (eb || isFloating(tb))) {
        // Reached only when at least one side is floating, as the exact pairs have returned above.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const bool da = ta == QMetaType::QDate || ta == QMetaType::QDateTime;
    const bool db = tb == QMetaType::QDate || tb == QMetaType::QDateTime;
    if (da && db) {
        if (ta == QMetaType::QDate && tb == QMetaType::QDate) {
            const QDate x = a.toDate(), y = b.toDate();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // A date beside a date-time stands for its midnight: 2024-03-01 equals 2024-03-01 00:00
        // and comes before 08:00 that day.
        const QDateTime x = ta == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = tb == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QTime && tb == QMetaType::QTime) {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Unlike types are compared by their texts, not by magnitude: the integer 10 against the text
    // "9" gives -1, because "1" sorts before "9".
    const int c = QString::compare(toText(a), toText(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace datavalue
} // namespace tolvex
