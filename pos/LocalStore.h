#pragma once

#include <QString>

namespace tolvex {
class Connection;
}

namespace tolvex::pos {

// Writes a new, empty local store at `path`: the till's tables from the one
// schema definition and their delivered rows (QTBill numbering kinds,
// DownLog marks at 0, the FuncKeySet functions). An existing file is
// replaced. Raises the error when the file cannot be made.
void createLocalStore(const QString &path);
// Loads the delivered rows into an open, empty local store.
void seedLocalStore(Connection &conn);

// The local store the build writes beside the program (SysFile/Velko.db).
QString shippedLocalStore();
// Makes sure the home folder's local store exists: a copy of the shipped
// one, else one made from the definition. Returns false with a reason.
bool ensureLocalStore(const QString &path, QString *error = nullptr);

} // namespace tolvex::pos
