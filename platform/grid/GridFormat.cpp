#include "platform/grid/GridFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <cstdio>

namespace tolvex {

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
        return false;
    }
}

bool numericValue(const QVariant &value, double *out)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (isNumericType(value)) {
        *out = value.toDouble();
        return true;
    }
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        const double d = QLocale::c().toDouble(s, &ok);
        if (ok && std::isfinite(d)) {
            *out = d;
            return true;
        }
    }
    return false;
}

namespace {

struct Pattern
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool hasPlaces = false;
};

QString unquote(const QString &s)
{
    QString out;
    QChar quote;
    for (QChar ch : s) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                out += ch;
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else {
            out += ch;
        }
    }
    return out;
}

Pattern parsePattern(const QString &text)
{
    // Only the first section of "positive;negative;zero" patterns is used.
    QString section;
    QChar quote;
    for (QChar ch : text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch == u';') {
            break;
        }
        section += ch;
    }
    Pattern p;
    int first = -1, last = -1;
    quote = QChar();
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'"' || ch == u'\'') {
            quote = ch;
            continue;
        }
        if (ch == u'0' || ch == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = unquote(section);
        return p;
    }
    // A decimal point right before the first place belongs to the number.
    if (first > 0 && section.at(first - 1) == u'.')
        --first;
    p.hasPlaces = true;
    p.prefix = unquote(section.left(first));
    p.suffix = unquote(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString decPart = point < 0 ? QString() : body.mid(point + 1);
    p.grouping = intPart.contains(u',');
    p.minInt = int(intPart.count(u'0'));
    for (QChar ch : decPart) {
        if (ch == u'0') {
            ++p.maxDec;
            p.minDec = p.maxDec;
        } else if (ch == u'#') {
            ++p.maxDec;
        }
    }
    return p;
}

// |value| rounded half away from zero to maxDec decimals, as digit strings.
void roundedDigits(double magnitude, int maxDec, QString *intDigits, QString *decDigits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude); // 15 significant digits
    const QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    mantissa.remove(u'.');
    const int exponent = text.mid(e + 1).toInt();
    // digits = mantissa, value = 0.mantissa x 10^(exponent + 1)
    int pointPos = exponent + 1; // digits before the decimal point
    QString digits = mantissa;
    if (pointPos < 0) {
        digits.prepend(QString(-pointPos, u'0'));
        pointPos = 0;
    }
    const int keep = pointPos + maxDec;
    if (keep < digits.size()) {
        const bool up = digits.at(keep) >= u'5';
        digits.truncate(keep);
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
            if (i < 0) {
                digits.prepend(u'1');
                ++pointPos;
            }
        }
    }
    while (digits.size() < pointPos + maxDec)
        digits.append(u'0');
    *intDigits = digits.left(pointPos);
    *decDigits = digits.mid(pointPos);
}

} // namespace

QString formatNumber(double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty()) {
        QString s = QString::number(value, 'f', std::max(0, 15 - int(std::floor(std::log10(std::max(std::fabs(value), 1.0)))) - 1));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
        if (s == u"-0")
            s = QStringLiteral("0");
        return s;
    }
    const Pattern p = parsePattern(pattern);
    if (!p.hasPlaces)
        return p.prefix;
    QString intDigits, decDigits;
    roundedDigits(std::fabs(value), p.maxDec, &intDigits, &decDigits);
    while (decDigits.size() > p.minDec && decDigits.endsWith(u'0'))
        decDigits.chop(1);
    int lead = 0;
    while (lead < intDigits.size() && intDigits.at(lead) == u'0')
        ++lead;
    intDigits = intDigits.mid(lead);
    while (intDigits.size() < p.minInt)
        intDigits.prepend(u'0');
    if (p.grouping) {
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, u',');
    }
    QString number = intDigits;
    if (!decDigits.isEmpty())
        number += u'.' + decDigits;
    const bool zero = std::all_of(number.begin(), number.end(),
                                  [](QChar c) { return c == u'0' || c == u'.' || c == u','; });
    if (value < 0 && !zero)
        number.prepend(u'-');
    return p.prefix + number + p.suffix;
}

QString formatValue(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : pattern);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(pattern.isEmpty() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : pattern);
    case QMetaType::QTime:
        return value.toTime().toString(pattern.isEmpty() ? QStringLiteral("HH:mm:ss") : pattern);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    if (isNumericType(value)) {
        if (pattern.isEmpty() && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
            return value.toString();
        return formatNumber(value.toDouble(), pattern);
    }
    double d = 0;
    if (!pattern.isEmpty() && numericValue(value, &d))
        return formatNumber(d, pattern);
    return value.toString();
}

} // namespace tolvex
