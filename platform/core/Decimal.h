#pragma once

#include "platform/core/Error.h"

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

class QDataStream;
class QDebug;

namespace tolvex {

// An amount that cannot be represented or computed: a result beyond the
// type's range, or a division by zero.
class DecimalError : public Error
{
public:
    explicit DecimalError(const QString &message) : Error(ErrorKind::Data, message) {}
};

// Money, prices and quantities: an exact fixed-point number with four decimal
// places, held as a 64-bit count of ten-thousandths. Addition and subtraction
// are exact; products and quotients are rounded half away from zero to four
// places (or to the places asked for through mul/div). Every result outside
// the range (about +/-922 337 203 685 477) throws DecimalError, never wraps.
class Decimal
{
public:
    static constexpr int Places = 4;
    static constexpr qint64 Scale = 10000;
    // The largest magnitude of the raw count; the range is symmetric so that
    // negation and abs() can never overflow.
    static constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();

    constexpr Decimal() = default;

    // Whole numbers convert implicitly; floating point never does (see
    // fromDouble for the few places that must take a double).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    constexpr Decimal(T whole) // NOLINT(google-explicit-constructor)
        : m_raw(fromWhole(whole))
    {
    }

    static Decimal fromRaw(qint64 raw);
    // The double's shortest text, rounded to four places. Not for amounts
    // that are computed: only for values arriving as double from outside.
    static std::optional<Decimal> fromDouble(double value);

    // C locale text: optional sign, digits with an optional '.', an optional
    // exponent; surrounding white space is ignored. Extra places are rounded
    // half away from zero. No value for anything else or beyond the range.
    static std::optional<Decimal> parse(QStringView text);
    static std::optional<Decimal> parse(const QString &text) { return parse(QStringView(text)); }
    static std::optional<Decimal> parse(QLatin1String text);
    static std::optional<Decimal> parse(const char *text) { return parse(QLatin1String(text)); }
    // As parse, but no value when the text has more places than the four
    // the type holds (a rounding would change it): "1.23450" yes, "1.23456" no.
    static std::optional<Decimal> parseExact(QStringView text);

    // Accepts a Decimal, integers, numeric text and doubles (through their
    // shortest text). A null or unreadable value gives 0 with *ok false.
    static Decimal fromVariant(const QVariant &value, bool *ok = nullptr);
    QVariant toVariant() const;

    constexpr qint64 raw() const { return m_raw; }

    // Rounded half away from zero to `places` (0..4) decimal places.
    Decimal round(int places) const;
    // Cut toward zero to `places` (0..4) decimal places.
    Decimal truncate(int places) const;

    // Shortest text: "37.02", "-0.5", "3".
    QString toString() const;
    // Exactly `places` decimals (rounded half away from zero when fewer
    // than four): toString(2) of 2.675 is "2.68".
    QString toString(int places) const;

    // For charts and geometry only; never for computing amounts.
    double toDouble() const;
    // Whole part after rounding half away from zero.
    qint64 toInteger() const { return round(0).m_raw / Scale; }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr int sign() const { return m_raw > 0 ? 1 : (m_raw < 0 ? -1 : 0); }
    constexpr Decimal abs() const { return m_raw < 0 ? -*this : *this; }

    // a * b and a / b rounded half away from zero to `places` (0..4).
    static Decimal mul(const Decimal &a, const Decimal &b, int places = Places);
    static Decimal div(const Decimal &a, const Decimal &b, int places = Places);

    friend constexpr Decimal operator-(const Decimal &a) { Decimal r; r.m_raw = -a.m_raw; return r; }
    friend constexpr Decimal operator+(const Decimal &a) { return a; }
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b) { return mul(a, b, Places); }
    friend Decimal operator/(const Decimal &a, const Decimal &b) { return div(a, b, Places); }
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal &operator-=(const Decimal &b) { return *this = *this - b; }
    Decimal &operator*=(const Decimal &b) { return *this = *this * b; }
    Decimal &operator/=(const Decimal &b) { return *this = *this / b; }

    friend constexpr bool operator==(const Decimal &a, const Decimal &b) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal &a, const Decimal &b) = default;

    // Registers the QVariant conversions (to and from text, double and
    // integers). Runs once on first use; safe to call again.
    static void registerMetaType();

private:
    template <std::integral T>
    static constexpr qint64 fromWhole(T whole)
    {
        if constexpr (std::is_signed_v<T>) {
            const long long v = whole;
            if (v > MaxRaw / Scale || v < -(MaxRaw / Scale))
                throwOverflow();
            return v * Scale;
        } else {
            const unsigned long long v = whole;
            if (v > static_cast<unsigned long long>(MaxRaw / Scale))
                throwOverflow();
            return static_cast<qint64>(v) * Scale;
        }
    }
    [[noreturn]] static void throwOverflow();

    qint64 m_raw = 0;
};

size_t qHash(const Decimal &d, size_t seed = 0) noexcept;
QDataStream &operator<<(QDataStream &out, const Decimal &d);
QDataStream &operator>>(QDataStream &in, Decimal &d);
QDebug operator<<(QDebug dbg, const Decimal &d);

} // namespace tolvex

Q_DECLARE_METATYPE(tolvex::Decimal)
