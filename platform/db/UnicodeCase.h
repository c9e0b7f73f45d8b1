#pragma once

#include <QString>

struct sqlite3;

namespace tolvex {

// Codes, names and bar codes compare without regard to case beyond ASCII on
// the embedded server as they do in PostgreSQL's citext ('äbc' and 'ÄBC' are
// one code). Every embedded connection registers:
// - the collation `UNOCASE`, used by the schema wherever text ignores case;
// - the function `ulower(text)`, the same lower-casing for LIKE searches.
// Both lower-case each character by Unicode's simple mapping, which is what
// citext's lower() does; ASCII text orders as SQLite's NOCASE orders it.
// Books made before 'İ' folded to 'i' rebuild their indexes of such text
// with REINDEX UNOCASE.
inline constexpr const char *kUnicodeNoCase = "UNOCASE";

// The lower case of one code point as the collation and ulower() take it:
// Unicode's simple mapping, as PostgreSQL's lower() gives it in a UTF-8
// database under the C library's locales (C.UTF-8, en_US.UTF-8).
char32_t unicodeLower(char32_t cp);

// Registers the collation and the function on an SQLite handle; false when
// SQLite refused them.
bool registerUnicodeCase(sqlite3 *handle);

// The comparison the collation makes (<0, 0, >0), on UTF-8 text.
int compareUnicodeNoCase(const char *a, int aLength, const char *b, int bLength);

} // namespace tolvex
