#pragma once

struct sqlite3;

namespace tolvex {

// Replaces the embedded server's sum(), total(), avg() and round() on one
// connection with exact decimal versions (a function of the same name
// overrides the built-in), so that the named SQL written for both servers
// adds money and quantities to the ten-thousandth as PostgreSQL's NUMERIC
// does:
//   sum(x)   exact total; an integer when every value is an integer, else a
//            REAL holding the exact total (NULL without values);
//   total(x) the same, always REAL (0.0 without values);
//   avg(x)   the exact total divided by the count;
//   round(x[, n]) half away from zero on the decimal value (2.675 -> 2.68,
//            the first 15 significant digits of a binary number).
// Values are read as decimals: a REAL through its shortest text rounded to
// four places. Totals stay exact for any number of rows; a REAL result is
// the double nearest to the exact total, which reads back exactly (rounded
// to four places) while its magnitude stays below 2^39 (about 5.4 x 10^11),
// where doubles are closer together than half a ten-thousandth.
// sum, total and avg also work as window functions. Returns false when
// SQLite refuses a registration.
//
// Amounts bound from C++ are stored as the double nearest to the decimal
// (see Dialect::toBindValue), so they compare equal with what is bound
// later. An amount computed inside SQL is a binary result that may lie a
// hair off (0.1 + 0.2 stores 0.30000000000000004): statements that store a
// computed amount write ROUND(expr, 4) (`SET Qty = ROUND(Qty + :d, 4)`),
// which means the same on PostgreSQL, so that every stored value is the
// rounded decimal on both servers.
bool registerExactFunctions(sqlite3 *db);

} // namespace tolvex
