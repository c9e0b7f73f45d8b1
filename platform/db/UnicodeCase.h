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
inline constexpr const char *kUnicodeNoCase = "UNOCASE";

// Registers the collation and the function on an SQLite handle; false when
// SQLite refused them.
bool registerUnicodeCase(sqlite3 *handle);

// The comparison the collation makes (<0, 0, >0), on UTF-8 text.
int compareUnicodeNoCase(const char *a, int aLength, const char *b, int bLength);

} // namespace tolvex
