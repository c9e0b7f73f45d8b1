#include "pos/TillError.h"

#include "platform/db/DbError.h"

namespace tolvex::pos {

void raiseTillError(const QString &message, const QString &reason)
{
    throw DbError(reason.isEmpty() ? message : message + QLatin1Char('\n') + reason);
}

QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->reason();
    return QString::fromStdString(e.what());
}

} // namespace tolvex::pos
