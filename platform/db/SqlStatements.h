#pragma once

#include <QStringList>

namespace tolvex {

// Splits a PostgreSQL batch into its statements at the semicolons that stand
// outside quoted text ('...', E'...', "..."), comments (-- and nested /* */)
// and dollar-quoted bodies ($$...$$, $tag$...$tag$). Statements holding only
// blanks and comments are left out; the others keep their text as written
// (without the semicolon).
QStringList splitPostgresStatements(const QString &sql);

// False for text of blanks and comments only.
bool holdsSqlStatement(const QString &sql);

} // namespace tolvex
