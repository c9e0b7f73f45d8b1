#pragma once

#include <QString>

namespace tolvex {
class Connection;

// One line of the operator log (`XTUserLog`) with the server's time and this
// computer's name. Callers pass the operator's name as `user`.
void WriteUserLog(Connection &conn, const QString &user, const QString &content);
void WriteUserLog(const QString &user, const QString &content);

} // namespace tolvex
