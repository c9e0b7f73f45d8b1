#pragma once

#include <QString>

namespace tolvex {

// Placeholder until the run-time state lands.
struct Session
{
    QString strOrgDptNo;
    QString strUserNo;
    QString strUserCode;
    QString strUserName;
};

Session &session();

} // namespace tolvex
