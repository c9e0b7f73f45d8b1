/*
 * Pins down how Decimal behaves as a signed 64-bit count of ten-thousandths, so that 37.02 is raw
 * 370200. Expected values are mostly written as text and go through parse, so many checks lean on
 * parsing being right; the two parse tests break that circle by comparing raw counts. Tables of
 * chosen cases cover ties, signs and range limits, while seeded random loops compare one
 * conversion path with another. The tests share no state and can run in any order.
 */
#include "platform/core/Decimal.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using tolvex::Decimal;
using tolvex::DecimalError;

namespace {

// Turns a refused literal into an exception, so a typo in a test's own text fails that test
// instead of passing as some other value.
Decimal d(const char *text)
{
    const auto v = Decimal::parse(text);
    if (!v)
        throw std::invalid_argument(text);
    return *v;
}

// The expected text must be in shortest form, 0.3 and not 0.30, because it is compared with
// toString() as well as by value.
struct ArithmeticCase {
    const char *a;
    char op;
    const char *b;
    const char *expected;
};

} // namespace

TEST(Decimal, LineArithmeticIsExactAndRoundsHalfAwayFromZero)
{
    // 99999999.9999 times 10000 multiplies raw 999999999999 by raw 100000000. That is about 1e20,
    // beyond 64 bits, although the result fits once it is scaled back.
    const ArithmeticCase cases[] = {
        {"0.1", '+', "0.2", "0.3"},
        {"1.005", '*', "3", "3.015"},
        {"12.34", '*', "3", "37.02"},
        {"0.3", '-', "0.1", "0.2"},
        {"-0.1", '-', "0.2", "-0.3"},
        {"1", '/', "3", "0.3333"},
        {"2", '/', "3", "0.6667"},
        {"-2", '/', "3", "-0.6667"},
        {"2", '/', "-3", "-0.6667"},
        {"-2", '/', "-3", "0.6667"},
        {"0.0001", '*', "0.5", "0.0001"},   // 0.00005 is a tie: away from zero
        {"-0.0001", '*', "0.5", "-0.0001"},
        {"0.0001", '*', "0.4999", "0"},
        {"1.2345", '*', "1.2345", "1.524"}, // 1.52399025
        {"99999999.9999", '*', "10000", "999999999999"},
        {"0.0003", '/', "2", "0.0002"},     // 0.00015
        {"-0.0003", '/', "2", "-0.0002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + ' ' + c.op + ' ' + c.b);
        const Decimal a = d(c.a), b = d(c.b);
        Decimal r;
        switch (c.op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        case '/': r = a / b; break;
        }
        EXPECT_EQ(r, d(c.expected));
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.expected));
    }
}

TEST(Decimal, RoundingHalfAwayFromZeroAtEveryScale)
{
    struct Case { const char *value; int places; const char *expected; };
    // Ties move away from zero whether the digit before is odd or even, so 2.5 gives 3 where
    // rounding to even would give 2. 9.9995 carries through all its digits to 10, and asking for
    // six places leaves a four-place value as it is.
    const Case cases[] = {
        {"2.675", 2, "2.68"},  {"-2.675", 2, "-2.68"}, {"2.665", 2, "2.67"},
        {"2.6749", 2, "2.67"}, {"-2.6749", 2, "-2.67"},
        {"0.5", 0, "1"},       {"-0.5", 0, "-1"},      {"1.5", 0, "2"},   {"2.5", 0, "3"},
        {"0.4999", 0, "0"},    {"-0.4999", 0, "0"},
        {"0.05", 1, "0.1"},    {"-0.05", 1, "-0.1"},   {"0.0499", 1, "0"},
        {"1.2345", 3, "1.235"}, {"-1.2345", 3, "-1.235"}, {"1.2344", 3, "1.234"},
        {"9.9995", 3, "10"},   {"-9.9995", 3, "-10"},
        {"1.2345", 4, "1.2345"}, {"1.2345", 6, "1.2345"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.places));
        EXPECT_EQ(d(c.value).round(c.places), d(c.expected));
    }
    // Truncating drops digits toward zero, where round(2) would give -2.68.
    EXPECT_EQ(d("-2.679").truncate(2), d("-2.67"));

    // mul/div keep the places asked for, rounding once (never twice).
    EXPECT_EQ(Decimal::mul(d("1.005"), 3, 2), d("3.02"));
    EXPECT_EQ(Decimal::mul(d("0.4444"), d("1.1249"), 2), d("0.5"));    // 0.49990556
    EXPECT_EQ(Decimal::div(10, 3, 2), d("3.33"));
    EXPECT_EQ(Decimal::div(1, -8, 2), d("-0.13"));
    EXPECT_EQ(Decimal::div(-10, 4, 0), d("-3"));
}

TEST(Decimal, ParsesCLocaleTextAndRefusesTheRest)
{
    struct Case { const char *text; std::optional<qint64> raw; };
    // Here nullopt means that the text is refused. Digits past the fourth place are rounded, not
    // refused: 1.23455 gives 12346, but 1.2345499999 lies just under the tie and gives 12345. A
    // tiny 1e-100 becomes 0, while 922337203685477.5808, one step above MaxRaw, is refused and not
    // clamped.
    const Case cases[] = {
        {"37.02", 370200},  {"-0.5", -5000},   {"+3", 30000},    {" 12 ", 120000},
        {".5", 5000},       {"5.", 50000},     {"00012.5000", 125000},
        {"1.23455", 12346}, {"-1.23455", -12346}, {"1.2345499999", 12345},
        {"0.00005", 1},     {"0.0000499", 0},  {"-0", 0},        {"1e3", 10000000},
        {"1.5E-2", 150},    {"2.5e+1", 250000}, {"1e-100", 0},
        {"922337203685477.5807", Decimal::MaxRaw}, {"-922337203685477.5807", -Decimal::MaxRaw},
        {"922337203685477.5808", std::nullopt},   {"1e20", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},  {"-", std::nullopt},   {".", std::nullopt},  {"abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"1,5", std::nullopt}, {"0x10", std::nullopt},
        {"1e", std::nullopt}, {"12abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = Decimal::parse(c.text);
        // Must stop the test on a mismatch, because the comparison below dereferences c.raw.
        ASSERT_EQ(v.has_value(), c.raw.has_value());
        if (v) {
            EXPECT_EQ(v->raw(), *c.raw);
        }
    }
}

TEST(Decimal, ParseExactRefusesWhatWouldBeRounded)
{
    struct Case { const char *text; std::optional<qint64> raw; };
    // What counts is whether a non-zero digit would be lost, not how many digits are written:
    // 1.23450000 passes, and 1e-4 passes as raw 1, while 1e-5 is refused.
    const Case cases[] = {
        {"1.2345", 12345}, {"1.23450000", 12345}, {"-0.0001", -1}, {"1e-4", 1}, {"12", 120000},
        {"1.23456", std::nullopt}, {"0.00005", std::nullopt}, {"1e-5", std::nullopt},
        {"1.0000000000000000000000001", std::nullopt}, // the lost digit lies past the 22nd
        {"abc", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = Decimal::parseExact(QString::fromLatin1(c.text));
        ASSERT_EQ(v.has_value(), c.raw.has_value());
        if (v) {
            EXPECT_EQ(v->raw(), *c.raw);
        }
    }
}

TEST(Decimal, FormatsShortestAndFixedAndRoundTrips)
{
    EXPECT_EQ(d("37.02").toString(), "37.02");
    EXPECT_EQ(d("-0.5").toString(), "-0.5");
    EXPECT_EQ(Decimal(3).toString(), "3");
    EXPECT_EQ(Decimal().toString(), "0");
    EXPECT_EQ(d("-0.0001").toString(), "-0.0001");
    EXPECT_EQ(Decimal(3).toString(2), "3.00");
    EXPECT_EQ(d("2.675").toString(2), "2.68");
    EXPECT_EQ(d("-2.675").toString(2), "-2.68");
    EXPECT_EQ(d("-0.004").toString(2), "0.00");   // no "-0.00"
    EXPECT_EQ(d("1.5").toString(6), "1.500000");
    EXPECT_EQ(d("-2.5").toString(0), "-3");
    EXPECT_EQ(Decimal::fromRaw(Decimal::MaxRaw).toString(), "922337203685477.5807");
    EXPECT_EQ(Decimal::fromRaw(-Decimal::MaxRaw).toString(), "-922337203685477.5807");

    QRandomGenerator rng(20240807);
    for (int i = 0; i < 20000; ++i) {
        // Shifting right by 1 to 60 bits spreads the magnitudes from a few ten-thousandths up to
        // the full range. The shift of at least one bit keeps the number within MaxRaw, so the
        // sign can be flipped without overflow.
        const qint64 raw = qint64(rng.generate64() >> (rng.bounded(60) + 1)) * (rng.bounded(2) ? 1 : -1);
        const Decimal v = Decimal::fromRaw(raw);
        // parse returns an optional, so a refused text compares unequal to v and fails here too.
        ASSERT_EQ(Decimal::parse(v.toString()), v) << raw;
        ASSERT_EQ(Decimal::parse(v.toString(4)), v) << raw;
        // Shown with fewer places, the text is the rounded value.
        const int places = int(rng.bounded(4));
        ASSERT_EQ(Decimal::parse(v.toString(places)), v.round(places)) << raw;
    }
}

TEST(Decimal, OverflowAndDivisionByZeroAreRefused)
{
    const Decimal max = Decimal::fromRaw(Decimal::MaxRaw);
    EXPECT_THROW(max + Decimal::fromRaw(1), DecimalError);
    EXPECT_THROW(-max - Decimal::fromRaw(1), DecimalError);
    EXPECT_THROW(max * 2, DecimalError);
    EXPECT_THROW(d("100000000000") * d("100000"), DecimalError);
    EXPECT_THROW(max / d("0.5"), DecimalError);
    // A whole number is scaled by 10000 on the way in, so the largest qint64 does not fit.
    EXPECT_THROW(Decimal(std::numeric_limits<qint64>::max()), DecimalError);
    EXPECT_THROW(Decimal(std::numeric_limits<quint64>::max()), DecimalError);
    // The smallest qint64 is left out to keep the range symmetric; with it, negation and abs()
    // would have no result for that one value.
    EXPECT_THROW(Decimal::fromRaw(std::numeric_limits<qint64>::min()), DecimalError);
    EXPECT_THROW(Decimal(1) / Decimal(), DecimalError);
    EXPECT_THROW(Decimal::div(1, Decimal(), 2), DecimalError);
    EXPECT_THROW(max.round(0), DecimalError);   // rounds up past the range
    // Large products that fit are exact (128-bit intermediate).
    EXPECT_EQ(d("3037000499.9760") * d("3037.0004"), d("9223371733227.312"));
    EXPECT_EQ(max.abs(), max);
    EXPECT_EQ((-max).abs(), max);
}

TEST(Decimal, TravelsInQVariant)
{
    const Decimal v = d("37.02");
    const QVariant var = v.toVariant();
    EXPECT_EQ(var.typeId(), qMetaTypeId<Decimal>());
    EXPECT_EQ(var.value<Decimal>(), v);
    EXPECT_EQ(var.toString(), "37.02");
    EXPECT_DOUBLE_EQ(var.toDouble(), 37.02);
    EXPECT_EQ(var, d("37.0200").toVariant());
    EXPECT_NE(var, d("37.0201").toVariant());
    EXPECT_EQ(QVariant(QStringLiteral("1.5")).value<Decimal>(), d("1.5"));
    EXPECT_EQ(QVariant(0.1).value<Decimal>(), d("0.1"));

    struct Case { QVariant value; bool ok; const char *expected; };
    // Null is a failure even when the variant has a type, and so are empty text, NaN and numbers
    // out of range. The returned value is then zero, which only ok tells apart from a real 0.
    const Case cases[] = {
        {v.toVariant(), true, "37.02"},
        {QVariant(42), true, "42"},
        {QVariant(qlonglong(-7)), true, "-7"},
        {QVariant(uint(7)), true, "7"},
        {QVariant(0.1), true, "0.1"},
        {QVariant(12.34 * 3), true, "37.02"}, // 37.019999999999996
        {QVariant(1.00005), true, "1.0001"},
        {QVariant(QStringLiteral(" -2.5 ")), true, "-2.5"},
        {QVariant(QByteArray("3.25")), true, "3.25"},
        {QVariant(true), true, "1"},
        {QVariant(), false, "0"},
        {QVariant(QMetaType::fromType<double>()), false, "0"},
        {QVariant(QStringLiteral("")), false, "0"},
        {QVariant(QStringLiteral("abc")), false, "0"},
        {QVariant(1e300), false, "0"},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), false, "0"},
        {QVariant(std::numeric_limits<qint64>::max()), false, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // Starts as the opposite of what is expected, so the check fails if fromVariant leaves ok
        // untouched.
        bool ok = !c.ok;
        EXPECT_EQ(Decimal::fromVariant(c.value, &ok), d(c.expected));
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(Decimal, StreamsAndHashes)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writes one value directly and one inside a QVariant, since the second depends on Qt
        // finding the stream operators through the metatype. The reads below must follow the same
        // order.
        out << d("-12.3456") << d("0.0001").toVariant();
    }
    QDataStream in(bytes);
    Decimal back;
    QVariant var;
    in >> back >> var;
    EXPECT_EQ(back, d("-12.3456"));
    EXPECT_EQ(var.value<Decimal>(), d("0.0001"));
    // QHash needs equal keys to hash alike, and both texts are raw 15000.
    EXPECT_EQ(qHash(d("1.5")), qHash(d("1.50")));
}

// A double becomes the decimal of its shortest text, rounded to four places,
// whichever way it is computed.
TEST(Decimal, DoubleBecomesItsShortestTextRounded)
{
    // The reference path: to_chars without a precision writes the shortest text that reads back as
    // the same double, and parse then rounds that text. to_chars adds no terminator, so the length
    // comes from res.ptr.
    const auto viaText = [](double v) {
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        return Decimal::parse(QLatin1String(buf, int(res.ptr - buf)));
    };
    // The last two entries are the doubles right next to 1.25, whose long texts must still round
    // to 1.25. 9.2e14 is just inside the range and 1e300 far outside it, where both paths must
    // refuse.
    std::vector<double> values = {0.0, -0.0, 1.25, -1.25, 0.1, 0.7 + 0.1, 0.1 * 26.75, 2.675, 1e-5, 5e-5, -5e-5,
                                  0.00005, 0.00015, 123456.78905, 8589934591.9999, 8589934592.0, 8589934592.0001,
                                  -8589934591.5, 9.2e14, 1e300, -1e-300, 4.35, 1.0 / 3.0, 2.0 / 3.0,
                                  std::nextafter(1.25, 2.0), std::nextafter(1.25, 0.0)};
    QRandomGenerator rng(20261217);
    for (int i = 0; i < 20000; ++i) {
        // Decimals of up to six places, their products and quotients, and raw bits.
        const double a = double(qint64(rng.bounded(2000000000)) - 1000000000) / std::pow(10.0, rng.bounded(7));
        // Before scaling, b runs from -100000 to 99999, so it can be zero and the quotient needs
        // the check below.
        const double b = double(qint64(rng.bounded(200000)) - 100000) / std::pow(10.0, rng.bounded(5));
        values.push_back(a);
        values.push_back(a * b);
        if (b != 0)
            values.push_back(a / b);
        // Random bit patterns reach magnitudes that arithmetic on tidy decimals does not, and can
        // also be infinities or NaN. memcpy reinterprets the bits without breaking the aliasing
        // rules.
        double bits;
        const quint64 r = rng.generate64();
        std::memcpy(&bits, &r, sizeof bits);
        values.push_back(bits);
    }
    for (double v : values) {
        const std::optional<Decimal> got = Decimal::fromDouble(v);
        const std::optional<Decimal> expected = std::isfinite(v) ? viaText(v) : std::nullopt;
        ASSERT_EQ(got.has_value(), expected.has_value()) << v;
        if (got)
            ASSERT_EQ(got->raw(), expected->raw()) << v;
    }
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()));
}
