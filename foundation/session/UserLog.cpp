#include "foundation/session/UserLog.h"

#include "foundation/session/TDMFM.h"
#include "foundation/routines/CommonRoutines.h"

namespace tolvex {

void WriteUserLog(Connection &conn, const QString &user, const QString &content)
{
    // Kept by the connection: a line is written at every window's opening and closing.
    conn.execCached(QStringLiteral("INSERT INTO XTUserLog (UserNo, ActionDate, Computer, ActionContent) "
                                   "VALUES (:user, %1, :computer, :content)").arg(conn.dialect().now()),
                    {{QStringLiteral("user"), user}, {QStringLiteral("computer"), GetLocalComputerName()},
                     {QStringLiteral("content"), content}})
        .finish();
}

void WriteUserLog(const QString &user, const QString &content)
{
    WriteUserLog(mainConnection(), user, content);
}

} // namespace tolvex
