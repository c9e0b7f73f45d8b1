#pragma once

// The account connection of a benchmark's scratch books and the
// administrator logged in on it, as the windows find them.

#include "database/Seed.h"
#include "foundation/session/Session.h"
#include "foundation/session/TDMFM.h"
#include "platform/db/Connection.h"

#include <memory>

namespace tolvex::bench {

// Opens the main connection on the books, logs the administrator in with
// the organisation code and returns the session for further settings.
inline Session &adoptBooksAsAdministrator(const ConnectParams &params, const QString &orgCode)
{
    auto main = std::make_unique<Connection>();
    if (!main->open(params))
        qFatal("%s", qPrintable(main->lastError()));
    TDMFM::instance().adoptAccountConnection(std::move(main));
    Session &s = session();
    s.strUserNo = QString::fromLatin1(database::kAdminUserNo);
    s.strUserCode = QString::fromLatin1(database::kAdminUserCode);
    s.strUserName = QStringLiteral("系统管理员");
    s.strOrgDptNo = orgCode;
    return s;
}

} // namespace tolvex::bench
