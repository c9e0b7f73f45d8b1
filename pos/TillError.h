#pragma once

#include <QString>

namespace tolvex::pos {

// Raises the suite's error with a message for the cashier (file, device and
// rule failures of the till; database failures arrive as DbError).
[[noreturn]] void raiseTillError(const QString &message, const QString &reason = {});

// The text of any exception for a message box: the message, then the reason.
QString errorText(const std::exception &e);

} // namespace tolvex::pos
