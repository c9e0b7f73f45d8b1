/*
 * Gives SQLite a collation and an SQL function that ignore case beyond ASCII. Both read UTF-8
 * through nextCodePoint and fold each code point through lowerOf, so two undamaged texts compare
 * equal exactly when ulower() turns them into the same bytes. registerUnicodeCase installs both on
 * one handle, and SQLite then calls collate and ulower itself.
 */
#include "platform/db/UnicodeCase.h"

#include <QChar>

#include <sqlite3.h>

#include <string>

namespace tolvex {

namespace {

// Next code point of UTF-8 text; a byte that starts no valid sequence stands
// for itself beyond the Unicode range, so that damaged text still orders
// consistently.
char32_t nextCodePoint(const unsigned char *s, int n, int &i)
{
    const unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        // A stray 0x80 becomes 0x110080. Like the other error paths this moves on by one byte
        // only, so decoding resumes at the very next byte and the callers' loops still end.
        ++i;
        return 0x110000 + c;
    }
    // i + extra is the last index needed: a two-byte lead at i = 4 with n = 5 needs index 5, past
    // the end.
    if (i + extra >= n) {
        ++i; // the sequence is cut off
        return 0x110000 + c;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char t = s[i + k];
        if ((t & 0xC0) != 0x80) {
            ++i;
            return 0x110000 + c;
        }
        // Each continuation byte adds six bits: C3 84 gives 0x03, then (0x03 << 6) | 0x04 = 0xC4,
        // 'Ä'.
        cp = (cp << 6) | (t & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
    // below min 0x80, so C0 counts as a damaged byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0x110000 + c;
    }
    i += extra + 1;
    return cp;
}

char32_t lowerOf(char32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp > 0x10FFFF)
        return cp;
    // The one simple mapping Qt leaves out, because the full mapping of
    // LATIN CAPITAL LETTER I WITH DOT ABOVE is two characters; the C
    // library, and so PostgreSQL, lower it to 'i'.
    if (cp == 0x130)
        return U'i';
    return QChar::toLower(cp);
}

int collate(void *, int aLength, const void *a, int bLength, const void *b)
{
    return compareUnicodeNoCase(static_cast<const char *>(a), aLength, static_cast<const char *>(b), bLength);
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void ulower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is fetched before its length because sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then counts the converted form.
    const auto *s = reinterpret_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    std::string out;
    out.reserve(size_t(n));
    for (int i = 0; i < n;) {
        const int start = i;
        const char32_t cp = nextCodePoint(s, n, i);
        if (cp > 0x10FFFF)
            out.append(reinterpret_cast<const char *>(s + start), size_t(i - start));
        else
            appendUtf8(out, lowerOf(cp));
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, since out is gone on return.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

char32_t unicodeLower(char32_t cp) { return lowerOf(cp); }

int compareUnicodeNoCase(const char *a, int aLength, const char *b, int bLength)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a);
    const auto *y = reinterpret_cast<const unsigned char *>(b);
    int i = 0, j = 0;
    while (i < aLength && j < bLength) {
        const char32_t p = lowerOf(nextCodePoint(x, aLength, i));
        const char32_t q = lowerOf(nextCodePoint(y, bLength, j));
        if (p != q)
            return p < q ? -1 : 1;
    }
    // Equal so far, so the longer text sorts last: 'ab' comes before 'ABC'.
    if (i < aLength)
        return 1;
    if (j < bLength)
        return -1;
    return 0;
}

bool registerUnicodeCase(sqlite3 *handle)
{
    if (!handle)
        return false;
    if (sqlite3_create_collation_v2(handle, kUnicodeNoCase, SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_create_function_v2(handle, "ulower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ulower,
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace tolvex
