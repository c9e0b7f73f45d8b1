/*
 * Turns a Decimal or a double into text under a display pattern, and reads numbers out of
 * QVariants. Both number types are first reduced to a string of decimal digits plus a point
 * position, so rounding, grouping and signs are then worked out on characters by shared code. The
 * pattern is split into sections, one is picked by sign, and the choice is made again if the
 * rounded number shows as zero. No state is kept between calls.
 */
#include "platform/core/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvex {

namespace {

// A magnitude as decimal digits: value = 0.<digits> x 10^intLen, i.e. the
// first intLen digits stand before the point.
struct FormatDigits
{
    QString digits;
    // Not negative once formatDigitsOf returns; roundFormatDigits and plainNumberText cut the
    // digits at this index.
    int intLen = 0;
    bool negative = false;
};

// Works from the four-place text, so no digit passes through a double: 123.45 gives "1234500" with
// intLen 3, and 0.5 gives "05000" with intLen 1.
FormatDigits formatDigitsOf(const Decimal &value)
{
    FormatDigits d;
    d.negative = value.sign() < 0;
    QString text = value.abs().toString(Decimal::Places); // "123.4500"
    const qsizetype point = text.indexOf(u'.');
    d.intLen = int(point);
    text.remove(point, 1);
    d.digits = text;
    return d;
}

// Rounding to 15 significant digits first hides the binary error of the double: 2.675 is stored
// slightly below that value but prints as 2.67500000000000e+00, so two places give 2.68 and not
// 2.67. The value must be finite, since infinities and NaN have no exponent to split at.
FormatDigits formatDigitsOf(double value)
{
    FormatDigits d;
    d.negative = value < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value)); // 15 significant digits
    const QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(u'e');
    d.digits = text.left(e);
    d.digits.remove(u'.');
    // The exponent counts from the first digit, hence the + 1: 123.45 has exponent 2 and three
    // digits before the point.
    d.intLen = text.mid(e + 1).toInt() + 1;
    // Small values get their leading zeros spelled out: 0.00123 has intLen -2, which becomes
    // "00123..." with intLen 0.
    if (d.intLen < 0) {
        d.digits.prepend(QString(-d.intLen, u'0'));
        d.intLen = 0;
    }
    return d;
}

// Integer and decimal digits of the magnitude rounded half away from zero to
// `places` decimals; the integer part has no leading zeros (empty for 0).
void roundFormatDigits(const FormatDigits &v, int places, QString *intDigits, QString *decDigits)
{
    QString digits = v.digits;
    int intLen = v.intLen;
    const int keep = intLen + places;
    if (keep < digits.size()) {
        // The first dropped digit alone decides, which is half away from zero because the digits
        // carry no sign.
        const bool up = keep >= 0 && digits.at(keep) >= u'5';
        digits.truncate(std::max(keep, 0));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits.at(i) == u'9') {
                    digits[i] = u'0';
                } else {
                    digits[i] = QChar(digits.at(i).unicode() + 1);
                    break;
                }
            }
            // The carry ran past the first digit, so the number grows by one: 9.996 at two places
            // goes from "999" to "000" to "1000", and intLen 2 reads it as 10.00. With no digits
            // kept, 0.7 at zero places becomes 1 the same way.
            if (i < 0) {
                digits.prepend(u'1');
                ++intLen;
            }
        }
    }
    // Large doubles have fewer digits than places before the point, and the cuts below need the
    // full length.
    while (digits.size() < intLen + places)
        digits.append(u'0');
    QString whole = digits.left(intLen);
    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0')
        ++lead;
    *intDigits = whole.mid(lead);
    *decDigits = digits.mid(intLen, places);
}

// A semicolon inside quotes does not split. The quotes stay in the text because parseFormatSection
// needs them later. The list has at least one entry, so callers may read the first without
// checking.
QStringList splitFormatSections(const QString &format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

struct FormatSection
{
    QString prefix;
    QString suffix;
    int intZeros = 0;
    // Decimals that stay even when zero, up to the last "0" after the point; decPlaces also counts
    // "#". "0.0##" gives 1 and 3, so 1.5 shows as "1.5" and 1.2346 as "1.235".
    int decZeros = 0;
    int decPlaces = 0;
    bool thousands = false;
    bool hasPlaces = false;
};

// Reads one section from left to right as prefix, digit places and suffix. The first literal or
// quote after the digit places ends them, and later pattern characters are then plain suffix text.
FormatSection parseFormatSection(const QString &section)
{
    FormatSection s;
    bool seenPoint = false, afterPattern = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (s.hasPlaces ? s.suffix : s.prefix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            if (s.hasPlaces)
                afterPattern = true;
            continue;
        }
        // A comma counts as grouping only between a digit place and the point; elsewhere it is
        // literal text.
        const bool patternChar = c == u'0' || c == u'#' || c == u'.'
                                 || (c == u',' && s.hasPlaces && !seenPoint);
        if (patternChar && !afterPattern) {
            if (c == u'.') {
                if (seenPoint) {
                    afterPattern = true;
                    s.suffix += c;
                    continue;
                }
                seenPoint = true;
                s.hasPlaces = true;
            } else if (c == u',') {
                s.thousands = true;
            } else {
                s.hasPlaces = true;
                if (seenPoint) {
                    ++s.decPlaces;
                    if (c == u'0')
                        s.decZeros = s.decPlaces;
                } else if (c == u'0') {
                    ++s.intZeros;
                }
            }
        } else if (s.hasPlaces) {
            afterPattern = true;
            s.suffix += c;
        } else {
            s.prefix += c;
        }
    }
    return s;
}

// The number text of a section, without sign; *zero tells whether it shows 0.
QString formatSectionBody(const FormatSection &s, const FormatDigits &v, bool *zero)
{
    QString intPart, decPart;
    roundFormatDigits(v, s.decPlaces, &intPart, &decPart);
    *zero = intPart.isEmpty() && std::all_of(decPart.begin(), decPart.end(), [](QChar c) { return c == u'0'; });
    // The zero test above must see the decimals before this trimming and the padding that follow.
    while (decPart.size() > s.decZeros && decPart.endsWith(u'0'))
        decPart.chop(1);
    while (intPart.size() < s.intZeros)
        intPart.prepend(u'0');
    // Grouping comes after zero padding, so padded zeros are grouped too: 5 under "0,000" gives
    // "0,005".
    if (s.thousands && intPart.size() > 3) {
        QString grouped;
        const int n = int(intPart.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += u',';
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString out = intPart;
    if (!decPart.isEmpty())
        out += u'.' + decPart;
    // Only "#" places and a zero value leave nothing; a "0" is shown instead. 0.5 under "#.##" is
    // not empty and stays ".5".
    if (out.isEmpty())
        out = QStringLiteral("0");
    return out;
}

QString plainNumberText(const FormatDigits &v)
{
    QString all = v.digits;
    while (all.size() < v.intLen)
        all.append(u'0');
    QString intPart = all.left(v.intLen);
    QString decPart = all.mid(v.intLen);
    qsizetype lead = 0;
    while (lead < intPart.size() && intPart.at(lead) == u'0')
        ++lead;
    intPart = intPart.mid(lead);
    while (decPart.endsWith(u'0'))
        decPart.chop(1);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    QString out = intPart;
    if (!decPart.isEmpty())
        out += u'.' + decPart;
    if (v.negative && out != u"0")
        out.prepend(u'-');
    return out;
}

// The section is chosen by the sign of the value, but whether it shows as zero is known only after
// rounding to that section's places, so the zero section is looked at last.
QString formatWithPattern(const FormatDigits &v, const QString &pattern)
{
    if (pattern.isEmpty())
        return plainNumberText(v);
    const QStringList sections = splitFormatSections(pattern);
    bool writeSign = v.negative;
    QString text = sections.at(0);
    // A missing or empty negative section falls back to the positive one with a minus sign.
    if (v.negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        text = sections.at(1);
        writeSign = false; // the section writes its own sign
    }
    const FormatSection s = parseFormatSection(text);
    if (!s.hasPlaces)
        return s.prefix + s.suffix;
    bool zero = false;
    QString number = formatSectionBody(s, v, &zero);
    if (zero && sections.size() > 2 && !sections.at(2).isEmpty()) {
        const FormatSection z = parseFormatSection(sections.at(2));
        if (!z.hasPlaces)
            return z.prefix + z.suffix;
        bool ignored = false;
        // Formats a plain 0 and not the value, since the zero section may have more places: 0.004
        // under "0.00;;0.000" gives "0.000", not "0.004".
        return z.prefix + formatSectionBody(z, FormatDigits{QStringLiteral("0"), 1, false}, &ignored) + z.suffix;
    }
    if (zero && v.negative && text != sections.at(0)) {
        // A negative amount that shows as zero is no negative amount: the
        // positive section shows it, so that "(0.00)" never appears.
        const FormatSection p = parseFormatSection(sections.at(0));
        if (!p.hasPlaces)
            return p.prefix + p.suffix;
        bool ignored = false;
        return p.prefix + formatSectionBody(p, FormatDigits{QStringLiteral("0"), 1, false}, &ignored) + p.suffix;
    }
    // The sign goes between prefix and number, so -1.5 under "¥0.00" is "¥-1.50"; -0.004 is
    // "¥0.00" without a sign.
    if (writeSign && !zero)
        number.prepend(u'-');
    return s.prefix + number + s.suffix;
}

} // namespace

QString formatNumber(const Decimal &value, const QString &pattern)
{
    return formatWithPattern(formatDigitsOf(value), pattern);
}

QString formatNumber(double value, const QString &pattern)
{
    // Infinities and NaN ignore the pattern.
    if (!std::isfinite(value))
        return QString::number(value);
    return formatWithPattern(formatDigitsOf(value), pattern);
}

QString plainNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Ten fixed decimals guarantee a point, which stops the zero trimming: "100.0000000000" ends
    // as "100", not "1".
    QString s = QString::number(value, 'f', 10);
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == u'0')
        --end;
    if (end > 0 && s.at(end - 1) == u'.')
        --end;
    s.truncate(end);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

bool isNumericType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        // The id of Decimal is assigned at run time, so it cannot be a case label.
        return value.typeId() == qMetaTypeId<Decimal>();
    }
}

// Leaves *out untouched when it returns false. Types are filtered before the conversion, so a bool
// is not read as 0 or 1.
bool decimalValue(const QVariant &value, Decimal *out)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return false;
    if (!isNumericType(value) && value.typeId() != QMetaType::QString)
        return false;
    bool ok = false;
    const Decimal d = Decimal::fromVariant(value, &ok);
    if (ok)
        *out = d;
    return ok;
}

} // namespace tolvex
