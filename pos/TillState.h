#pragma once

#include "platform/core/Decimal.h"

#include <QDateTime>
#include <QString>

namespace tolvex::pos {

// The till's run-time state: mode, shop, cashier, open shift and the options
// read at start-up. One object for the whole run; every part of the till
// reads it through till().
struct TillState
{
    // Files
    QString strQTIniFile;      // SysFile/QTSet.ini in the till's home folder
    QString strLocalStoreFile; // SysFile/Velko.db

    // Mode
    bool blnOnLine = false;
    bool blnDemoData = false;
    bool blnQTIsWinXP = false; // always false on this platform
    QString strQTHostedDBName;

    // Shop and store
    QString strShopNo;
    QString strShopCode;
    QString strShopName;
    QString strStoreNo;
    QString strStoreName;

    // Logged-in cashier
    QString strCashierNo;
    QString strCashierCode;
    QString strCashierName;

    // Current shift: intOverFlag 0 = open, 1 = handed over
    QString strOnOverOrderNo;
    int intOverFlag = 1;
    QDateTime dtOnDate;
    QString strOnOperatorNo;

    // Options
    int intAmountPoint = 3;
    Decimal fltPerJFAmount = Decimal(1);
    bool blnSPDiscount = false;
    bool blnVIPDiscount = false;
    bool blnVoucherOn = false;
    Decimal fltPoundage;
    int intScalePrefix = 29;
    int intScaleCodeLen = 5;

    // Screen lock
    QString strLockPassword;

    bool shiftOpen() const { return intOverFlag == 0; }
};

TillState &till();
// Back to a fresh state (tests, and the start of IniMain for the mode flags).
void resetTill();

} // namespace tolvex::pos
