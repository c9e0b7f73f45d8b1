#include "platform/db/ExactFunctions.h"

#include "platform/core/Decimal.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tolvex {

namespace {

using i128 = __int128;

// Running state of sum/total/avg. Values that cannot be read as a decimal
// (beyond the range, or text that is no number) make the result inexact:
// it is then the binary sum, as the built-in gives it.
// SQLite aligns aggregate state to 8 bytes only, so the 128-bit total is
// kept as bytes and copied in and out.
struct ExactSum
{
    unsigned char exactBytes[sizeof(i128)] = {}; // ten-thousandths
    double binary = 0;    // Neumaier sum of the same values, for inexact results
    double compensation = 0;
    qint64 count = 0;     // values that are not NULL
    qint64 nonInteger = 0;
    qint64 inexact = 0;

    i128 exact() const
    {
        i128 v;
        std::memcpy(&v, exactBytes, sizeof v);
        return v;
    }
    void addExact(i128 d)
    {
        const i128 v = exact() + d;
        std::memcpy(exactBytes, &v, sizeof v);
    }
};

// A REAL as the decimal its shortest text shows, rounded to four places.
bool exactOfDouble(double v, i128 *raw)
{
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e14)
        return false;
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    const auto d = Decimal::parse(QLatin1String(buf, int(res.ptr - buf)));
    if (!d)
        return false;
    *raw = d->raw();
    return true;
}

void addBinarySum(ExactSum &a, double v)
{
    const double t = a.binary + v;
    if (std::fabs(a.binary) >= std::fabs(v))
        a.compensation += (a.binary - t) + v;
    else
        a.compensation += (v - t) + a.binary;
    a.binary = t;
}

// Adds (sign 1) or removes (sign -1, window frames) one value.
void accumulateExact(ExactSum &a, sqlite3_value *value, int sign)
{
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL)
        return;
    a.count += sign;
    if (type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(value);
        a.addExact(sign * i128(v) * Decimal::Scale);
        addBinarySum(a, sign * double(v));
        return;
    }
    a.nonInteger += sign;
    const double v = sqlite3_value_double(value);
    addBinarySum(a, sign * v);
    i128 raw = 0;
    if (type == SQLITE_FLOAT && exactOfDouble(v, &raw))
        a.addExact(sign * raw);
    else
        a.inexact += sign;
}

// The double nearest to raw ten-thousandths (correctly rounded by strtod).
double nearestDoubleOf(i128 raw, int extraPlaces = 0)
{
    const bool negative = raw < 0;
    unsigned __int128 m = negative ? (unsigned __int128)(-raw) : (unsigned __int128)raw;
    char digits[48];
    int n = 0;
    do {
        digits[n++] = char('0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    char text[64];
    int t = 0;
    if (negative)
        text[t++] = '-';
    for (int i = n - 1; i >= 0; --i)
        text[t++] = digits[i];
    t += std::snprintf(text + t, sizeof text - size_t(t), "e-%d", Decimal::Places + extraPlaces);
    text[t] = '\0';
    return std::strtod(text, nullptr);
}

ExactSum *exactSumState(sqlite3_context *ctx, bool create)
{
    return static_cast<ExactSum *>(sqlite3_aggregate_context(ctx, create ? int(sizeof(ExactSum)) : 0));
}

void exactSumStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (ExactSum *a = exactSumState(ctx, true))
        accumulateExact(*a, argv[0], 1);
    else
        sqlite3_result_error_nomem(ctx);
}

void exactSumInverse(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (ExactSum *a = exactSumState(ctx, true))
        accumulateExact(*a, argv[0], -1);
}

enum class ExactSumKind { Sum, Total, Avg };

template <ExactSumKind kind>
void exactSumResult(sqlite3_context *ctx)
{
    const ExactSum *a = exactSumState(ctx, false);
    const ExactSum empty;
    if (!a)
        a = &empty;
    if (a->count == 0) {
        if constexpr (kind == ExactSumKind::Total)
            sqlite3_result_double(ctx, 0.0);
        else
            sqlite3_result_null(ctx);
        return;
    }
    if (a->inexact > 0) {
        const double binary = a->binary + a->compensation;
        sqlite3_result_double(ctx, kind == ExactSumKind::Avg ? binary / double(a->count) : binary);
        return;
    }
    if constexpr (kind == ExactSumKind::Avg) {
        // Eight places beyond the four, as PostgreSQL's numeric average
        // gives many; reading rounds them back.
        constexpr i128 extra = 100000000;
        const i128 total = a->exact();
        const bool negative = total < 0;
        const i128 magnitude = negative ? -total : total;
        if (magnitude <= i128(std::numeric_limits<qint64>::max()) * 1000) {
            i128 q = magnitude * extra / a->count;
            if ((magnitude * extra % a->count) * 2 >= a->count)
                ++q;
            sqlite3_result_double(ctx, nearestDoubleOf(negative ? -q : q, 8));
        } else {
            sqlite3_result_double(ctx, nearestDoubleOf(total) / double(a->count));
        }
        return;
    }
    if (kind == ExactSumKind::Sum && a->nonInteger == 0) {
        const i128 whole = a->exact() / Decimal::Scale;
        if (whole > std::numeric_limits<sqlite3_int64>::max() || whole < std::numeric_limits<sqlite3_int64>::min()) {
            sqlite3_result_error(ctx, "integer overflow", -1);
            return;
        }
        sqlite3_result_int64(ctx, sqlite3_int64(whole));
        return;
    }
    sqlite3_result_double(ctx, nearestDoubleOf(a->exact()));
}

template <ExactSumKind kind>
void exactSumFinal(sqlite3_context *ctx)
{
    exactSumResult<kind>(ctx);
}

// round(x[, n]) half away from zero on the decimal value; always REAL, as
// the built-in.
void exactRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    int places = 0;
    if (argc > 1) {
        if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        places = std::clamp(sqlite3_value_int(argv[1]), 0, 30);
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_INTEGER) {
        sqlite3_result_double(ctx, double(sqlite3_value_int64(argv[0])));
        return;
    }
    const double v = sqlite3_value_double(argv[0]);
    if (!std::isfinite(v) || v == 0) {
        sqlite3_result_double(ctx, v);
        return;
    }
    // The decimal value of the binary number is its first 15 significant
    // digits (a product such as 0.1 * 26.75 is 2.6750000000000003, and
    // another one may land just below its decimal value): round those.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr); // d.dddddddddddddde[+-]XX
    const size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);
    // digits[0] stands for 10^exponent; keep those down to 10^-places.
    const int keep = exponent + places + 1;
    if (keep >= int(digits.size())) {
        sqlite3_result_double(ctx, v);
        return;
    }
    std::string kept = keep > 0 ? digits.substr(0, size_t(keep)) : std::string();
    if (keep >= 0 && digits[size_t(keep)] >= '5') {
        int i = int(kept.size()) - 1;
        for (; i >= 0 && kept[size_t(i)] == '9'; --i)
            kept[size_t(i)] = '0';
        if (i >= 0)
            ++kept[size_t(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty()) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    const std::string rounded = (v < 0 ? "-" : "") + kept + "e-" + std::to_string(places);
    sqlite3_result_double(ctx, std::strtod(rounded.c_str(), nullptr));
}

} // namespace

bool registerExactFunctions(sqlite3 *db)
{
    if (!db)
        return false;
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = true;
    ok = ok && sqlite3_create_window_function(db, "sum", 1, flags, nullptr, exactSumStep, exactSumFinal<ExactSumKind::Sum>,
                                              exactSumResult<ExactSumKind::Sum>, exactSumInverse, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_window_function(db, "total", 1, flags, nullptr, exactSumStep, exactSumFinal<ExactSumKind::Total>,
                                              exactSumResult<ExactSumKind::Total>, exactSumInverse, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_window_function(db, "avg", 1, flags, nullptr, exactSumStep, exactSumFinal<ExactSumKind::Avg>,
                                              exactSumResult<ExactSumKind::Avg>, exactSumInverse, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "round", 1, flags, nullptr, exactRound, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "round", 2, flags, nullptr, exactRound, nullptr, nullptr) == SQLITE_OK;
    return ok;
}

} // namespace tolvex
