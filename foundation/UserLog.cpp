/*
 * Inserts one XTUserLog row per call, with user, computer name and text as bound values. The time
 * is the dialect's own SQL expression, so it must be part of the statement text, not a parameter.
 */
#include "foundation/UserLog.h"

#include "foundation/TDMFM.h"
#include "foundation/proandfunc/CommonRoutines.h"

namespace tolvex {

void WriteUserLog(Connection &conn, const QString &user, const QString &content)
{
    conn.exec(QStringLiteral("INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent) "
                             "VALUES (:user, %1, :computer, :content)").arg(conn.dialect().now()),
              {{QStringLiteral("user"), user}, {QStringLiteral("computer"), GetLocalComputerName()},
               {QStringLiteral("content"), content}});
}

void WriteUserLog(const QString &user, const QString &content)
{
    WriteUserLog(mainConnection(), user, content);
}

} // namespace tolvex
