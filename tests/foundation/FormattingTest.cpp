/*
 * Pins down, by tables of cases, how amounts are spelled out in Chinese and English and where
 * periods begin and end. Mode 0 spells a sum of money rounded to two decimals, mode 1 a plain
 * number with its decimals read digit by digit. The language comes from a global edition setting,
 * so the test that compares both switches it within a scope and restores it. The period functions
 * take an offset and a date, and share one table through a function pointer.
 */
#include "foundation/routines/Formatting.h"
#include "shared/Edition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace tolvex;

namespace {

TEST(MoneyToChineseTest, AmountsInCapitalWords)
{
    struct Case { const char *amount; const char *words; };
    // Digits are read in groups of four. A skipped group leaves one 零, as in 100001000 (壹亿零壹仟).
    // Ten loses its 壹 when no hundreds or thousands precede it in its group: 10010 ends in 零拾, but
    // 1500's neighbours keep their digits. 整 is added only when rounding leaves no 角 or 分, so
    // 2.999 becomes 叁元整 and 12.5 ends in 伍角.
    const Case cases[] = {
        {"0", "零元整"},
        {"0.5", "伍角"},
        {"0.05", "伍分"},
        {"12.05", "拾贰元零伍分"},
        {"12.5", "拾贰元伍角"},
        {"1005", "壹仟零伍元整"},
        {"1050", "壹仟零伍拾元整"},
        {"1500", "壹仟伍佰元整"},
        {"100012", "拾万零拾贰元整"},
        {"110000000", "壹亿壹仟万元整"},
        {"100001000", "壹亿零壹仟元整"},
        {"100000500", "壹亿零伍佰元整"},
        {"-3", "负叁元整"},
        {"2.999", "叁元整"},
        // rounding half away from zero to fen
        {"0.125", "壹角叁分"},
        {"-0.125", "负壹角叁分"},
        {"1.005", "壹元零壹分"},
        {"9.995", "拾元整"},
        {"0.004", "零元整"},
        {"-0.004", "零元整"}, // rounds to nothing: no sign
        // groups and zeros around wan and yi
        {"10", "拾元整"},
        {"1000", "壹仟元整"},
        {"10000", "壹万元整"},
        {"10001", "壹万零壹元整"},
        {"10010", "壹万零拾元整"},
        {"10100", "壹万零壹佰元整"},
        {"11000", "壹万壹仟元整"},
        {"20.3", "贰拾元叁角"},
        {"101.01", "壹佰零壹元零壹分"},
        {"1000000", "壹佰万元整"},
        {"12345678", "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整"},
        {"100000000", "壹亿元整"},
        {"100000001", "壹亿零壹元整"},
        {"100100000", "壹亿零拾万元整"},
        {"101000000", "壹亿零壹佰万元整"},
        {"1000000000", "拾亿元整"},
        {"1200003400.5", "拾贰亿零叁仟肆佰元伍角"},
        {"1000010000", "拾亿零壹万元整"},
        {"100000000000000", "壹佰万亿元整"},
        {"922337203685477.5807", "玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分"}, // the largest amount
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        // The parse result is dereferenced unchecked, so the strings in the table must be valid
        // decimals. Starting from text also keeps 1.005 exact; as a binary double it would lie
        // just below the half and round down.
        const Decimal amount = *Decimal::parse(c.amount);
        // The edition is not set here, so the expected words rely on Chinese being current when
        // the test starts.
        EXPECT_EQ(MoneyToChinese(amount).toStdString(), c.words);
        EXPECT_EQ(MoneyToChineseText(0, amount).toStdString(), c.words);
    }
}

TEST(MoneyToChineseTest, PlainNumbers)
{
    struct Case { const char *value; const char *words; };
    // Mode 1 adds no currency unit and does not round: 2.999 keeps its three nines, where mode 0
    // gives three whole units. Zeros after the point are spelled one by one, as in 0.001.
    const Case cases[] = {
        {"0", "零"},
        {"12", "拾贰"},
        {"100012", "拾万零拾贰"},
        {"3.1416", "叁点壹肆壹陆"},
        {"-0.25", "负零点贰伍"},
        {"0.001", "零点零零壹"},
        {"2.999", "贰点玖玖玖"},
        {"0.0001", "零点零零零壹"},
        {"-922337203685477.5807", "负玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒点伍捌零柒"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MoneyToChineseText(1, *Decimal::parse(c.value)).toStdString(), c.words);
    }
}

// Switches the edition for one test and restores the one before.
class EditionScope
{
public:
    // The initializer list reads the current edition before the body replaces it; the other way
    // round, the old value would be lost.
    explicit EditionScope(Edition edition) : m_saved(currentEdition()) { setCurrentEdition(edition); }
    // Runs on any exit from the scope, so a test that stops early does not leave its edition to
    // later ones.
    ~EditionScope() { setCurrentEdition(m_saved); }
    // A copy would restore the saved edition a second time, possibly in the middle of another
    // scope, so copying is ruled out.
    EditionScope(const EditionScope &) = delete;
    EditionScope &operator=(const EditionScope &) = delete;

private:
    Edition m_saved;
};

// The English edition spells the same amounts by English grammar; the Chinese
// edition, switched back, still gives its capital words.
TEST(MoneyToChineseTest, EnglishEditionSpellsEnglishWords)
{
    struct Case { int mode; const char *value; const char *english; const char *chinese; };
    // English groups by thousands, Chinese by ten thousands: 1234567.5 splits into 1, 234, 567 on
    // one side and 123, 4567 on the other. English always states the hundredths, even 00/100. The
    // sign depends on the rounded amount, so -0.125 keeps it with 13/100 while -0.004 drops it.
    const Case cases[] = {
        {0, "12.05", "Twelve and 05/100", "拾贰元零伍分"},
        {0, "1234567.5", "One Million Two Hundred Thirty-Four Thousand Five Hundred Sixty-Seven and 50/100",
         "壹佰贰拾叁万肆仟伍佰陆拾柒元伍角"},
        {0, "0.3", "Zero and 30/100", "叁角"},
        {0, "0", "Zero and 00/100", "零元整"},
        {0, "100", "One Hundred and 00/100", "壹佰元整"},
        {0, "-3", "Minus Three and 00/100", "负叁元整"},
        {0, "-0.004", "Zero and 00/100", "零元整"}, // rounds to nothing: no sign
        {0, "-0.125", "Minus Zero and 13/100", "负壹角叁分"},
        {0, "9.995", "Ten and 00/100", "拾元整"},
        {0, "19", "Nineteen and 00/100", "拾玖元整"},
        {0, "40", "Forty and 00/100", "肆拾元整"},
        {0, "1005", "One Thousand Five and 00/100", "壹仟零伍元整"},
        {0, "1000000", "One Million and 00/100", "壹佰万元整"},
        {0, "1000000001", "One Billion One and 00/100", "拾亿零壹元整"},
        {0, "2000300000", "Two Billion Three Hundred Thousand and 00/100", "贰拾亿零叁拾万元整"},
        {0, "1000000000000", "One Trillion and 00/100", "壹万亿元整"},
        {0, "922337203685477.5807",
         "Nine Hundred Twenty-Two Trillion Three Hundred Thirty-Seven Billion Two Hundred Three Million "
         "Six Hundred Eighty-Five Thousand Four Hundred Seventy-Seven and 58/100",
         "玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分"},
        {1, "12.05", "Twelve Point Zero Five", "拾贰点零伍"},
        {1, "12", "Twelve", "拾贰"},
        {1, "0", "Zero", "零"},
        {1, "-0.25", "Minus Zero Point Two Five", "负零点贰伍"},
        {1, "0.0001", "Zero Point Zero Zero Zero One", "零点零零零壹"},
        {1, "110.5", "One Hundred Ten Point Five", "壹佰壹拾点伍"},
        {1, "-922337203685477.5807",
         "Minus Nine Hundred Twenty-Two Trillion Three Hundred Thirty-Seven Billion Two Hundred Three Million "
         "Six Hundred Eighty-Five Thousand Four Hundred Seventy-Seven Point Five Eight Zero Seven",
         "负玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒点伍捌零柒"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Decimal value = *Decimal::parse(c.value);
        {
            // The inner block ends the English scope before the Chinese one starts, so the second
            // half also shows that switching back works.
            const EditionScope english(Edition::English);
            EXPECT_EQ(MoneyToChineseText(c.mode, value).toStdString(), c.english);
            // MoneyToChinese takes no mode and spells money, so it is comparable with mode 0
            // alone.
            if (c.mode == 0)
                EXPECT_EQ(MoneyToChinese(value).toStdString(), c.english);
        }
        const EditionScope chinese(Edition::Chinese);
        EXPECT_EQ(MoneyToChineseText(c.mode, value).toStdString(), c.chinese);
    }
}

QDateTime at(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); }

TEST(PeriodDatesTest, MonthYearAndWeekBoundaries)
{
    using Fn = QDateTime (*)(int, const QDateTime &);
    // One signature covers the six period functions; n shifts by years, months or weeks depending
    // on the function.
    struct Case { const char *what; Fn fn; int n; QDateTime in; QDateTime out; };
    const QDateTime wed = at(2024, 3, 13, 15, 45);      // a Wednesday, afternoon
    const QDateTime sun = at(2024, 3, 10, 9, 5);        // a Sunday
    const QDateTime sat = at(2024, 3, 16, 23, 59);      // a Saturday
    // Year and month results fall on midnight, while week results keep the time of day. Weeks run
    // from Sunday to Saturday: one week before Wednesday 13 March is the 6th, whose week began on
    // Sunday the 3rd, still at 15:45. Starting from the 31st checks that moving into a shorter
    // month does not spill over: 31 January plus one month gives 29 February 2024 as last day.
    const Case cases[] = {
        {"year last day from February", &GetYearLastDay, 0, at(2023, 2, 14, 10), at(2023, 12, 31)},
        {"year last day, previous year", &GetYearLastDay, -1, at(2024, 2, 29), at(2023, 12, 31)},
        {"year first day, next year", &GetYearFirstDay, 1, at(2024, 12, 31, 23, 59), at(2025, 1, 1)},
        {"year first day", &GetYearFirstDay, 0, wed, at(2024, 1, 1)},
        {"month last day into leap February", &GetMonthLastDay, 1, at(2024, 1, 31), at(2024, 2, 29)},
        {"month last day into common February", &GetMonthLastDay, 1, at(2023, 1, 31), at(2023, 2, 28)},
        {"month last day, same month", &GetMonthLastDay, 0, wed, at(2024, 3, 31)},
        {"month first day from the 31st", &GetMonthFirstDay, 1, at(2024, 1, 31, 8), at(2024, 2, 1)},
        {"month first day, last month across a year", &GetMonthFirstDay, -1, at(2024, 1, 15), at(2023, 12, 1)},
        {"month first day, a year back", &GetMonthFirstDay, -12, at(2024, 3, 31), at(2023, 3, 1)},
        {"month last day, across years", &GetMonthLastDay, 11, at(2024, 2, 29), at(2025, 1, 31)},
        {"week first day of a Sunday", &GetWeekFirstDay, 0, sun, sun},
        {"week first day, week before a Wednesday", &GetWeekFirstDay, -1, wed, at(2024, 3, 3, 15, 45)},
        {"week first day of a Saturday", &GetWeekFirstDay, 0, sat, at(2024, 3, 10, 23, 59)},
        {"week first day across a year", &GetWeekFirstDay, 0, at(2025, 1, 1, 7), at(2024, 12, 29, 7)},
        {"week last day of a Saturday", &GetWeekLastDay, 0, sat, sat},
        {"week last day of a Sunday", &GetWeekLastDay, 0, sun, at(2024, 3, 16, 9, 5)},
        {"week last day, next week", &GetWeekLastDay, 1, wed, at(2024, 3, 23, 15, 45)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.fn(c.n, c.in), c.out) << c.fn(c.n, c.in).toString(Qt::ISODate).toStdString();
    }
    // An invalid date yields an invalid result, not some default day.
    EXPECT_FALSE(GetMonthFirstDay(0, QDateTime()).isValid());
    EXPECT_FALSE(GetWeekLastDay(0, QDateTime()).isValid());
}

} // namespace
