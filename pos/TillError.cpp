/*
 * Throws the till's errors and turns caught exceptions into display text, taking text() from Error
 * and what() otherwise.
 */
#include "pos/TillError.h"

namespace tolvex::pos {

void raiseTillError(const QString &message, const QString &reason, ErrorKind kind)
{
    throw Error(kind, message, reason);
}

QString errorText(const std::exception &e)
{
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->text();
    return QString::fromStdString(e.what());
}

} // namespace tolvex::pos
