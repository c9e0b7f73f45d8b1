/*
 * Declares the process-wide state for configuration, account set and user; numbers start at 0,
 * flags at false and strings empty.
 */
#pragma once

#include <QString>

namespace tolvex {

// Placeholder until the run-time state lands.
struct Session
{
    QString strConfigFile;
    QString strServerName;

    int intCurAccountNo = 0;
    QString strCurAccountName;
    QString strCurDBName;
    bool blnUseOA = false;
    bool blnPosFlag = false;
    QString strOrgDptNo;

    QString strUserNo;
    QString strUserCode;
    QString strUserName;
};

Session &session();

} // namespace tolvex
