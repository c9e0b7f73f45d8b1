/*
 * Computes the first and last days of report periods and spells amounts in words. The period
 * helpers shift the date by n units, pick the boundary day and let withDate put it back on the
 * original date-time. For amounts, MoneyToChineseText chooses the language by edition, and
 * toDecimalText splits the absolute value into whole and decimal digits. The whole part is then
 * worded in groups of four digits for Chinese or three for English, and the sign is added
 * separately.
 */
#include "foundation/routines/Formatting.h"

#include <QCoreApplication>
#include <QStringList>

#include "shared/Edition.h"


namespace tolvex {

namespace {

QDateTime withDate(const QDateTime &base, const QDate &d, bool midnight)
{
    // The base needs its own test: an invalid date has year 0, which the year helpers could shift
    // to a real year. An invalid input gives an invalid result.
    if (!base.isValid() || !d.isValid())
        return QDateTime();
    QDateTime r = base;
    r.setDate(d);
    if (midnight)
        r.setTime(QTime(0, 0));
    return r;
}

// Days from the Sunday on or before d (Qt numbers Monday 1 .. Sunday 7).
int daysSinceSunday(const QDate &d) { return d.dayOfWeek() % 7; }

} // namespace

// Moving first and then setting day 1 keeps the month right: 31 January with n = 1 becomes the
// last day of February, then 1 February.
QDateTime GetMonthFirstDay(int n, const QDateTime &date)
{
    const QDate moved = date.date().addMonths(n); // a day past the month's end becomes its last day
    return withDate(date, QDate(moved.year(), moved.month(), 1), true);
}

// The day is taken from the length of the month reached, so leap years are covered. Midnight is
// the start of that last day; times later in the day lie after the result.
QDateTime GetMonthLastDay(int n, const QDateTime &date)
{
    const QDate moved = date.date().addMonths(n);
    return withDate(date, QDate(moved.year(), moved.month(), moved.daysInMonth()), true);
}

// Moves by whole weeks, then back to Sunday: with n = 0, Wednesday the 15th goes back 3 days to
// the 12th. A Sunday stays where it is.
QDateTime GetWeekFirstDay(int n, const QDateTime &date)
{
    const QDate d = date.date().addDays(qint64(n) * 7);
    return withDate(date, d.addDays(-daysSinceSunday(d)), false);
}

// Wednesday the 15th goes forward 6 - 3 = 3 days to Saturday the 18th.
QDateTime GetWeekLastDay(int n, const QDateTime &date)
{
    const QDate d = date.date().addDays(qint64(n) * 7);
    return withDate(date, d.addDays(6 - daysSinceSunday(d)), false);
}

QDateTime GetYearFirstDay(int n, const QDateTime &date)
{
    return withDate(date, QDate(date.date().year() + n, 1, 1), true);
}

QDateTime GetYearLastDay(int n, const QDateTime &date)
{
    return withDate(date, QDate(date.date().year() + n, 12, 31), true);
}

namespace {

// Accepts '0' to '9' only, as the character is used as a table index. The table holds source texts
// and translation happens on each call, so the language in force at that moment applies.
QString digitWord(QChar digit)
{
    static const char *const words[] = {
        QT_TRANSLATE_NOOP("ProAndFunc", "零"), QT_TRANSLATE_NOOP("ProAndFunc", "壹"),
        QT_TRANSLATE_NOOP("ProAndFunc", "贰"), QT_TRANSLATE_NOOP("ProAndFunc", "叁"),
        QT_TRANSLATE_NOOP("ProAndFunc", "肆"), QT_TRANSLATE_NOOP("ProAndFunc", "伍"),
        QT_TRANSLATE_NOOP("ProAndFunc", "陆"), QT_TRANSLATE_NOOP("ProAndFunc", "柒"),
        QT_TRANSLATE_NOOP("ProAndFunc", "捌"), QT_TRANSLATE_NOOP("ProAndFunc", "玖")};
    return QCoreApplication::translate("ProAndFunc", words[digit.unicode() - u'0']);
}

struct DecimalText
{
    QString integer;  // no leading zeros; "0" for zero
    QString fraction; // no trailing zeros; empty for none
};

// |x| as its digits: the whole part and the decimals without trailing zeros.
DecimalText toDecimalText(const Decimal &x)
{
    const QString text = x.abs().toString(Decimal::Places);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    DecimalText out;
    out.integer = text.left(point);
    out.fraction = text.mid(point + 1);
    // Only trailing zeros go. The decimals of 12.050 become "05", where the leading zero still
    // marks the empty first place.
    while (out.fraction.endsWith(QLatin1Char('0')))
        out.fraction.chop(1);
    return out;
}

// One group of at most four digits (given without leading zeros, not zero).
QString groupWords(const QString &group)
{
    const QString p = group.rightJustified(4, QLatin1Char('0'));
    const QChar d1 = p.at(0), d2 = p.at(1), d3 = p.at(2), d4 = p.at(3);
    const QChar zero = QLatin1Char('0');
    QString thousands, hundreds, tens, units;
    if (d1 != zero)
        thousands = digitWord(d1) + QCoreApplication::translate("ProAndFunc", "仟");
    if (d2 != zero)
        hundreds = digitWord(d2) + QCoreApplication::translate("ProAndFunc", "佰");
    else if (d1 != zero)
        hundreds = QCoreApplication::translate("ProAndFunc", "零");
    // A group from 10 to 19 starts with "拾" alone, so 12 gives "拾贰", but 112 gives "壹佰壹拾贰".
    if (d3 != zero)
        tens = (d1 == zero && d2 == zero && d3 == QLatin1Char('1')) ? QCoreApplication::translate("ProAndFunc", "拾") : digitWord(d3) + QCoreApplication::translate("ProAndFunc", "拾");
    else if (d2 != zero)
        tens = QCoreApplication::translate("ProAndFunc", "零");
    if (d4 != zero)
        units = digitWord(d4);
    // The zero words above were set before it was known whether a digit follows, so those at the
    // end are dropped here: 1200 gives "壹仟贰佰", while 1005 keeps its inner zero as "壹仟零伍".
    if (d2 == zero && d3 == zero && d4 == zero) {
        hundreds.clear();
        tens.clear();
        units.clear();
    } else if (d3 == zero && d4 == zero) {
        tens.clear();
        units.clear();
    } else if (d4 == zero) {
        units.clear();
    }
    return thousands + hundreds + tens + units;
}

QString stripLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    // Stops before the last digit, so "000" becomes "0" and not an empty text.
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

QString integerWords(const QString &digitsIn)
{
    const QString digits = stripLeadingZeros(digitsIn);
    const qsizetype len = digits.size();
    if (digits == QLatin1String("0"))
        return QCoreApplication::translate("ProAndFunc", "零");
    if (len <= 4)
        return groupWords(digits);

    QString words;
    QString low;
    // The part above the split is worded by recursion, which ends because each call gets at least
    // four digits fewer.
    if (len <= 8) {
        words = integerWords(digits.left(len - 4)) + QCoreApplication::translate("ProAndFunc", "万");
        low = digits.right(4);
    } else {
        words = integerWords(digits.left(len - 8)) + QCoreApplication::translate("ProAndFunc", "亿");
        const int middle = digits.mid(len - 8, 4).toInt();
        low = digits.right(4);
        if (middle > 0) {
            // A middle group under 1000 has an empty thousands place, which is read as one zero:
            // 100500000 gives "壹亿零伍拾万".
            if (middle < 1000)
                words += QCoreApplication::translate("ProAndFunc", "零");
            words += groupWords(QString::number(middle)) + QCoreApplication::translate("ProAndFunc", "万");
        } else if (low.toInt() >= 1000) {
            words += QCoreApplication::translate("ProAndFunc", "零");
        }
    }
    const int lowValue = low.toInt();
    if (lowValue > 0) {
        if (lowValue < 1000)
            words += QCoreApplication::translate("ProAndFunc", "零");
        words += groupWords(QString::number(lowValue));
    }
    return words;
}

// The English edition spells amounts by English grammar rather than gluing
// translated Chinese pieces: "One Thousand Two Hundred Thirty-Four".
const char *const englishOnes[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
                                   "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen",
                                   "Seventeen", "Eighteen", "Nineteen"};
// The first two entries are blank because numbers below 20 are taken from englishOnes.
const char *const englishTens[] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
// Indexed by group, counted from the lowest. The seven entries cover whole parts of up to 21
// digits.
const char *const englishScales[] = {"", " Thousand", " Million", " Billion", " Trillion", " Quadrillion", " Quintillion"};

// 1..999 in words.
QString englishHundreds(int n)
{
    QString out;
    if (n >= 100) {
        out = QLatin1String(englishOnes[n / 100]) + QLatin1String(" Hundred");
        n %= 100;
        // The blank is added only when more follows, so 100 ends cleanly and 120 gives "One
        // Hundred Twenty".
        if (n > 0)
            out += QLatin1Char(' ');
    }
    if (n >= 20) {
        out += QLatin1String(englishTens[n / 10]);
        if (n % 10 > 0)
            out += QLatin1Char('-') + QLatin1String(englishOnes[n % 10]);
    } else if (n > 0) {
        out += QLatin1String(englishOnes[n]);
    }
    return out;
}

// A whole number given as its digits, in groups of three from the highest.
QString englishIntegerWords(const QString &digitsIn)
{
    const QString digits = stripLeadingZeros(digitsIn);
    if (digits == QLatin1String("0"))
        return QLatin1String(englishOnes[0]);
    QStringList groups;
    const qsizetype count = (digits.size() + 2) / 3;
    // The highest group takes the digits left over from full threes: "1234567" has 3 groups and a
    // first end of 7 - 6 = 1, giving 1, 234 and 567.
    qsizetype end = digits.size() - (count - 1) * 3;
    for (qsizetype g = count - 1, start = 0; g >= 0; --g) {
        const int value = digits.mid(start, end - start).toInt();
        // Empty groups lose their scale word too: 1000005 gives "One Million Five".
        if (value > 0)
            groups << englishHundreds(value) + QLatin1String(englishScales[g]);
        start = end;
        end += 3;
    }
    return groups.join(QLatin1Char(' '));
}

// mode 0: "Twelve and 05/100"; mode 1: "Twelve Point Zero Five".
QString englishAmountWords(int mode, const Decimal &amount)
{
    const bool money = mode == 0;
    const DecimalText v = toDecimalText(money ? amount.round(2) : amount);
    // A value that rounds to nothing carries no sign.
    const bool negative = amount.sign() < 0 && (v.integer != QLatin1String("0") || !v.fraction.isEmpty());
    QString out = (negative ? QLatin1String("Minus ") : QLatin1String()) + englishIntegerWords(v.integer);
    // Padding restores the zero that toDecimalText removed: 12.5 has the decimals "5" and needs
    // "50/100", and a whole amount gets "00/100".
    if (money)
        return out + QLatin1String(" and ") + v.fraction.leftJustified(2, QLatin1Char('0')) + QLatin1String("/100");
    if (!v.fraction.isEmpty()) {
        out += QLatin1String(" Point");
        for (const QChar d : std::as_const(v.fraction))
            out += QLatin1Char(' ') + QLatin1String(englishOnes[d.unicode() - u'0']);
    }
    return out;
}

} // namespace

QString MoneyToChineseText(int mode, const Decimal &amount)
{
    if (currentEdition() == Edition::English)
        return englishAmountWords(mode, amount);
    const bool money = mode == 0;
    const bool negative = amount.sign() < 0;
    // Money is rounded before it is split, so a carry reaches the whole part: 1.995 becomes 2 and
    // takes the ending for whole amounts.
    const DecimalText v = toDecimalText(money ? amount.round(2) : amount);

    const QString intWords = integerWords(v.integer);
    const bool hasFraction = !v.fraction.isEmpty();
    // A value that rounds to nothing carries no sign.
    const QString sign = negative && (v.integer != QLatin1String("0") || hasFraction) ? QCoreApplication::translate("ProAndFunc", "负") : QString();

    if (!money) {
        QString out = sign + intWords;
        if (hasFraction) {
            out += QCoreApplication::translate("ProAndFunc", "点");
            for (const QChar d : std::as_const(v.fraction))
                out += digitWord(d);
        }
        return out;
    }

    if (!hasFraction)
        return sign + intWords + QCoreApplication::translate("ProAndFunc", "元整");
    const QString f = v.fraction.leftJustified(2, QLatin1Char('0'));
    const bool zeroYuan = v.integer == QLatin1String("0");
    QString fractionWords;
    // An empty first decimal place is read as zero only after a whole part: 12.05 gives "拾贰元零伍分",
    // but 0.05 gives just "伍分".
    if (f.at(0) != QLatin1Char('0'))
        fractionWords += digitWord(f.at(0)) + QCoreApplication::translate("ProAndFunc", "角");
    else if (!zeroYuan)
        fractionWords += QCoreApplication::translate("ProAndFunc", "零");
    if (f.at(1) != QLatin1Char('0'))
        fractionWords += digitWord(f.at(1)) + QCoreApplication::translate("ProAndFunc", "分");
    if (zeroYuan)
        return sign + fractionWords;
    return sign + intWords + QCoreApplication::translate("ProAndFunc", "元") + fractionWords;
}

// Follows the edition as well, so the English edition returns English words here.
QString MoneyToChinese(const Decimal &amount)
{
    return MoneyToChineseText(0, amount);
}

} // namespace tolvex
