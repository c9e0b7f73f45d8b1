#pragma once

namespace tolvex {

class Connection;

// Goods rows the system itself needs.

// Makes sure the goods row the till sells lay-by deposits under exists: code and
// bar code "LayBy001", name "LayBy", a new key from GetNewTableNo and the next
// download stamp. The row is found by its code (a renamed row is still the
// till's). Runs in its own transaction under a section lock, so two programs
// starting together add one row. True when the row is there afterwards; false
// when no key could be given (already told). Throws DbError.
bool EnsureLayByGoods(Connection &conn);

} // namespace tolvex
