#pragma once

#include "platform/core/Error.h"

#include <QString>

namespace tolvex::pos {

// Raises the suite's error with a message for the cashier: file and device
// failures (Io, the default) and broken rules (Validation, Refused);
// database failures arrive as DbError.
[[noreturn]] void raiseTillError(const QString &message, const QString &reason = {},
                                 ErrorKind kind = ErrorKind::Io);

// The text of any exception for a message box: the message, then the reason.
QString errorText(const std::exception &e);

} // namespace tolvex::pos
