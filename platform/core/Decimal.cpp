/*
 * Implements a decimal number with four places, held as a whole count of ten-thousandths, so that
 * 12.5 is stored as 125000. Text of either character width goes through one parser, which doubles
 * and variants also use where no direct way exists. Products, quotients and sums are formed in 128
 * bits, and the range is checked before they are narrowed to 64. Arithmetic reports overflow by
 * throwing DecimalError, whereas parsing returns an empty optional. The Qt conversions are
 * registered once for the whole process.
 */
#include "platform/core/Decimal.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QHashFunctions>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <mutex>

namespace tolvex {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// Indexed by a number of places from 0 to 4; clampDecimalPlaces keeps the index inside the table.
constexpr qint64 kDecimalPow10[] = {1, 10, 100, 1000, 10000};

int clampDecimalPlaces(int places)
{
    return places < 0 ? 0 : (places > Decimal::Places ? Decimal::Places : places);
}

[[noreturn]] void throwDecimalOverflow()
{
    throw DecimalError(QCoreApplication::translate("Decimal", "数值超出范围！"));
}

// The range is symmetric, so an accepted value can be negated without overflow. Callers must pass
// the full 128-bit result, as a sum already narrowed to 64 bits could have wrapped unnoticed.
qint64 checkedRaw(i128 raw)
{
    if (raw > Decimal::MaxRaw || raw < -static_cast<i128>(Decimal::MaxRaw))
        throwDecimalOverflow();
    return static_cast<qint64>(raw);
}

// n / d rounded half away from zero; d > 0.
i128 divRoundHalfAway(i128 n, i128 d)
{
    // Works on magnitudes so that both signs round alike: -25 / 10 gives quotient 2 and remainder
    // 5, and since 5 * 2 >= 10 the result is -3.
    const bool neg = n < 0;
    const u128 un = neg ? static_cast<u128>(-n) : static_cast<u128>(n);
    const u128 ud = static_cast<u128>(d);
    u128 q = un / ud;
    const u128 r = un % ud;
    if (r * 2 >= ud)
        ++q;
    return neg ? -static_cast<i128>(q) : static_cast<i128>(q);
}

// Divisor that keeps `places` of the four stored decimals.
qint64 decimalUnitOf(int places)
{
    // Two places give 10^(4-2) = 100: a raw value that is a multiple of 100 has no third or fourth
    // decimal.
    return kDecimalPow10[Decimal::Places - clampDecimalPlaces(places)];
}

} // namespace

void Decimal::throwOverflow()
{
    throwDecimalOverflow();
}

Decimal Decimal::fromRaw(qint64 raw)
{
    Decimal d;
    d.m_raw = checkedRaw(raw);
    return d;
}

namespace {

bool isDecimalSpace(char16_t c)
{
    // Only these ASCII blanks are trimmed; a no-break space, for instance, makes the text invalid.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// The parser for both kinds of text; Char is char or char16_t.
template <typename Char>
std::optional<Decimal> parseDecimalText(const Char *text, qsizetype n, bool exactOnly = false)
{
    qsizetype i = 0;
    while (i < n && isDecimalSpace(char16_t(text[i])))
        ++i;
    while (n > i && isDecimalSpace(char16_t(text[n - 1])))
        --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The significant digits (leading zeros dropped) and the power of ten of
    // the last one. Digits past the 22nd cannot change the rounding: either
    // the value is out of range or they lie beyond the rounding digit.
    char digits[24];
    int count = 0;
    bool droppedNonZero = false; // a digit past the 22nd that is not 0
    qint64 exponent = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = char16_t(text[i]);
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            // Leading zeros use up none of the 22 digit slots, but after the point each still
            // moves the exponent: "0.05" ends with the single digit 5 and exponent -2.
            if (count == 0 && c == u'0') {
                if (point)
                    --exponent;
                continue;
            }
            if (count < 22) {
                digits[count++] = char(c - u'0');
                if (point)
                    --exponent;
            } else {
                droppedNonZero = droppedNonZero || c != u'0';
                // An unstored digit before the point still multiplies the value by ten; one after
                // the point leaves the exponent alone.
                if (!point)
                    ++exponent;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '-' || text[i] == '+')) {
            expNegative = text[i] == '-';
            ++i;
        }
        qint64 e = 0;
        bool expDigit = false;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            expDigit = true;
            // Stops growing at six digits, which is far out of range already and keeps a long
            // exponent from overflowing e.
            if (e < 100000)
                e = e * 10 + (char16_t(text[i]) - u'0');
        }
        if (!expDigit)
            return std::nullopt;
        exponent += expNegative ? -e : e;
    }
    // Anything left over refuses the whole text, so "1,234" and "12abc" are no numbers.
    if (i != n)
        return std::nullopt;
    // Returns before the exponent is looked at, so "0e999" is zero and not out of range.
    if (count == 0)
        return Decimal();

    // raw = digits * 10^(exponent + 4), rounded half away from zero.
    const qint64 shift = exponent + Decimal::Places;
    // keep is how many stored digits reach the raw value. "12.345678" has 8 digits and exponent
    // -6, so shift is -2 and keep is 6: raw becomes 123456, the next digit 7 rounds it up, and the
    // result is 12.3457.
    const qint64 keep = shift >= 0 ? count : count + shift;
    // Limits raw to 20 digits before the loops run, so the 128-bit value cannot overflow and a
    // huge exponent costs no time.
    if (keep + (shift > 0 ? shift : 0) > 20)
        return std::nullopt;
    u128 raw = 0;
    for (qint64 k = 0; k < keep; ++k)
        raw = raw * 10 + digits[k];
    for (qint64 k = 0; k < shift; ++k)
        raw *= 10;
    // Exact parsing refuses a text only if a lost digit is not zero: "1.23450" passes and
    // "1.23456" does not.
    if (exactOnly) {
        bool lost = droppedNonZero;
        for (qint64 k = std::max<qint64>(keep, 0); k < count; ++k)
            lost = lost || digits[k] != 0;
        if (lost)
            return std::nullopt;
    }
    // With keep 0 the first digit decides, so "0.00005" becomes 0.0001. With keep below 0 the
    // value is under half a unit and stays zero.
    if (keep >= 0 && keep < count && digits[keep] >= 5)
        ++raw;
    if (raw > u128(Decimal::MaxRaw))
        return std::nullopt;
    return Decimal::fromRaw(negative ? -qint64(raw) : qint64(raw));
}

} // namespace

std::optional<Decimal> Decimal::parse(QStringView text)
{
    return parseDecimalText(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
}

std::optional<Decimal> Decimal::parseExact(QStringView text)
{
    return parseDecimalText(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), true);
}

std::optional<Decimal> Decimal::parse(QLatin1String text)
{
    return parseDecimalText(text.data(), text.size());
}

std::optional<Decimal> Decimal::fromDouble(double value)
{
    // Infinities and NaN have no decimal value.
    if (!std::isfinite(value))
        return std::nullopt;
    // Below 2^33 the doubles are closer together than 0.0001, so at most one
    // multiple of 0.0001 converts to a given double. When the nearest one
    // does, the double's shortest text is that value (a shorter text would be
    // a multiple of 0.0001 as well), and parsing the text gives it: take it
    // without writing the text.
    if (std::fabs(value) < 8589934592.0) {
        // For 0.1 the scaled value is 1000, and 1000 / 10000 gives the same double back, so raw
        // 1000 is taken directly.
        const double scaled = std::nearbyint(value * Scale);
        if (scaled / Scale == value)
            return fromRaw(qint64(scaled));
    }
    char buf[40];
    // Rounding follows the shortest text and not the binary expansion: 1.00005 is parsed from
    // those digits and becomes 1.0001. The text may come with an exponent, which the parser
    // accepts.
    const auto res = std::to_chars(buf, buf + sizeof buf, value); // shortest round trip
    return parse(QLatin1String(buf, int(res.ptr - buf)));
}

Decimal Decimal::fromVariant(const QVariant &value, bool *ok)
{
    // Every outcome passes through here: a failure yields zero, so only ok tells it from a real
    // zero.
    auto result = [ok](std::optional<Decimal> d) {
        if (ok)
            *ok = d.has_value();
        return d.value_or(Decimal());
    };
    if (value.isNull())
        return result(std::nullopt);
    const int type = value.typeId();
    if (type == qMetaTypeId<Decimal>())
        return result(value.value<Decimal>());
    // A DecimalError raised while converting is turned into a failed result, so that it does not
    // reach the caller.
    try {
        switch (type) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return result(Decimal(value.toLongLong()));
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return result(Decimal(value.toULongLong()));
        case QMetaType::Bool:
            return result(Decimal(value.toBool() ? 1 : 0));
        case QMetaType::Double:
        case QMetaType::Float:
            return result(fromDouble(value.toDouble()));
        case QMetaType::QString:
            return result(parse(QStringView(*static_cast<const QString *>(value.constData()))));
        case QMetaType::QByteArray:
            return result(parse(QString::fromLatin1(value.toByteArray())));
        default:
            if (value.canConvert<QString>())
                return result(parse(value.toString()));
            return result(std::nullopt);
        }
    } catch (const DecimalError &) {
        return result(std::nullopt);
    }
}

QVariant Decimal::toVariant() const
{
    // Repeated here because static initialisers in other source files may run before the one below
    // that registers the type.
    registerMetaType();
    return QVariant::fromValue(*this);
}

Decimal Decimal::round(int places) const
{
    const qint64 unit = decimalUnitOf(places);
    if (unit == 1)
        return *this;
    Decimal d;
    // Rounding up at the edge of the range can exceed it, hence the check. At two places 1.2350 is
    // 12350 / 100, rounded to 124, giving 1.24.
    d.m_raw = checkedRaw(divRoundHalfAway(m_raw, unit) * unit);
    return d;
}

Decimal Decimal::truncate(int places) const
{
    const qint64 unit = decimalUnitOf(places);
    Decimal d;
    // Integer division drops the remainder towards zero, so -1.239 at two places becomes -1.23.
    // The magnitude never grows, and no range check is needed.
    d.m_raw = m_raw / unit * unit;
    return d;
}

QString Decimal::toString() const
{
    QString s = toString(Places);
    // Only zeros behind a point are removed: "100.0000" becomes "100" and "1.5000" becomes "1.5".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString Decimal::toString(int places) const
{
    const int p = places < 0 ? 0 : places;
    const Decimal r = round(p);
    const u128 mag = r.m_raw < 0 ? u128(-i128(r.m_raw)) : u128(r.m_raw);
    const qint64 whole = qint64(mag / Scale);
    qint64 frac = qint64(mag % Scale);
    QString s;
    // The sign is taken from the rounded value, so -0.004 at two places prints as "0.00". It is
    // written separately because the whole part of -0.5 is 0.
    if (r.m_raw < 0)
        s += u'-';
    s += QString::number(whole);
    if (p > 0) {
        const int shown = clampDecimalPlaces(p);
        frac /= kDecimalPow10[Places - shown];
        s += u'.';
        // Padding restores the zeros that the number lost: 1.05 at two places has frac 500 / 100 =
        // 5, shown as "05". Places beyond the fourth are filled with zeros.
        s += QString::number(frac).rightJustified(shown, u'0');
        if (p > shown)
            s += QString(p - shown, u'0');
    }
    return s;
}

double Decimal::toDouble() const
{
    // Exact in a double below 2^53 ten-thousandths; the quotient is then the
    // nearest double to the decimal.
    return double(m_raw) / double(Scale);
}

Decimal Decimal::mul(const Decimal &a, const Decimal &b, int places)
{
    const i128 product = i128(a.m_raw) * i128(b.m_raw);
    const qint64 unit = decimalUnitOf(places);
    Decimal d;
    // Scaling and rounding share one division, since rounding twice can differ: 0.5 * 0.0299 is
    // 0.01495, which gives 0.01 at two places, but would give 0.02 if first rounded to 0.0150.
    d.m_raw = checkedRaw(divRoundHalfAway(product, i128(Scale) * unit) * unit);
    return d;
}

Decimal Decimal::div(const Decimal &a, const Decimal &b, int places)
{
    if (b.m_raw == 0)
        throw DecimalError(QCoreApplication::translate("Decimal", "除数不能为零！"));
    const qint64 unit = decimalUnitOf(places);
    // a/b in ten-thousandths = a*Scale/b; keep `places` of them.
    i128 n = i128(a.m_raw) * Scale;
    // For 2 / 3 at two places n is 200000000 and d is 3000000; the quotient rounds to 67, and 67 *
    // 100 is raw 6700, or 0.67.
    i128 d = i128(b.m_raw) * unit;
    // divRoundHalfAway needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Decimal r;
    r.m_raw = checkedRaw(divRoundHalfAway(n, d) * unit);
    return r;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    return Decimal::fromRaw(checkedRaw(i128(a.raw()) + i128(b.raw())));
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return Decimal::fromRaw(checkedRaw(i128(a.raw()) - i128(b.raw())));
}

namespace {
// A conversion into Decimal that can fail (text that is no number).
template <typename From, typename Fn>
void registerDecimalConverter(Fn fn)
{
    // Returning false makes the QVariant conversion report failure, and the target is still set to
    // zero.
    QMetaType::registerConverterFunction(
        [fn](const void *from, void *to) {
            const std::optional<Decimal> d = fn(*static_cast<const From *>(from));
            *static_cast<Decimal *>(to) = d.value_or(Decimal());
            return d.has_value();
        },
        QMetaType::fromType<From>(), QMetaType::fromType<Decimal>());
}
} // namespace

void Decimal::registerMetaType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<Decimal>("tolvex::Decimal");
        QMetaType::registerConverter<Decimal, QString>([](const Decimal &d) { return d.toString(); });
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, qlonglong>(&Decimal::toInteger);
        // Clamped to the limits of int, so a large amount does not wrap.
        QMetaType::registerConverter<Decimal, int>(
            [](const Decimal &d) { return int(qBound<qint64>(qint64(INT_MIN), d.toInteger(), qint64(INT_MAX))); });
        registerDecimalConverter<QString>([](const QString &s) { return Decimal::parse(s); });
        registerDecimalConverter<double>([](const double &v) { return Decimal::fromDouble(v); });
        registerDecimalConverter<int>([](const int &v) { return std::optional<Decimal>(Decimal(v)); });
        registerDecimalConverter<qlonglong>([](const qlonglong &v) -> std::optional<Decimal> {
            // Checked beforehand so that an oversized integer fails the conversion and does not
            // reach the constructor.
            if (v > Decimal::MaxRaw / Decimal::Scale || v < -(Decimal::MaxRaw / Decimal::Scale))
                return std::nullopt;
            return Decimal(v);
        });
    });
}

namespace {
// Converters are in place before any code of the program runs.
const bool kDecimalRegistered = (Decimal::registerMetaType(), true);
} // namespace

size_t qHash(const Decimal &d, size_t seed) noexcept
{
    // Equal values have equal raw counts, however they were written: "1.5" and "1.50" both hash
    // 15000.
    return ::qHash(d.raw(), seed);
}

QDataStream &operator<<(QDataStream &out, const Decimal &d)
{
    // The stream holds the raw count, so 1.5 is written as 15000; changing the number of stored
    // places would change what existing data means.
    return out << qint64(d.raw());
}

QDataStream &operator>>(QDataStream &in, Decimal &d)
{
    qint64 raw = 0;
    in >> raw;
    // A count below the range marks the stream as corrupt and reads as zero, where fromRaw would
    // throw.
    if (raw < -Decimal::MaxRaw) {
        in.setStatus(QDataStream::ReadCorruptData);
        raw = 0;
    }
    d = Decimal::fromRaw(raw);
    return in;
}

QDebug operator<<(QDebug dbg, const Decimal &d)
{
    QDebugStateSaver saver(dbg);
    dbg.nospace() << "Decimal(" << d.toString().toLatin1().constData() << ')';
    return dbg;
}

} // namespace tolvex
