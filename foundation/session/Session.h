#pragma once

#include "shared/Edition.h"

#include <QString>
#include <QVariantMap>

class QSqlRecord;

namespace tolvex {

// The state of one run of the back office: the open server and account set,
// the account set's options, the logged-in operator and the hand-over slots
// through which a window passes a condition or a bill number to the window it
// opens. Lives in memory only; every subsystem reads it through session().
struct Session
{
    // Program and server.
    QString strConfigFile;   // full path of ConfigServer.ini
    QString strServerName;   // server name shown in the status bar

    // The open account set (copied from its AccountInfo row).
    int intCurAccountNo = 0;
    QString strCurAccountName;
    QString strCurDBName;
    QString strCurSqlPath;
    int intStorageCountType = 0;
    int intGetBillType = 0;
    int intOrderNoLength = 0;
    bool blnMinusStorage = false;
    bool blnUnderCostSale = false;
    bool blnPrintPrivew = false;
    bool blnUseOA = false;
    bool blnDayAlarm = false;
    bool blnBirthAlarm = false;
    int intAlarmBeforeDay = 0;
    int intSGetPriceType = 0;
    int intBuyPriceType = 0;
    QString strOrgDptNo;
    bool blnPosFlag = false;

    // The logged-in operator.
    QString strUserNo;
    QString strUserCode;
    QString strUserName;
    QString strClientRight;

    QString strHostedDBName;  // non-empty: a hosted service
    bool blnIsWinXP = false;
    QString strImeName;
    QString SelectedTypeNo;
    QString SelectedTypeName;

    // Hand-over slots: set immediately before opening the receiving window,
    // which takes (reads and clears) them.
    QString strDrillQuery;
    QString strDrillExplain;
    QString strDrillOrderNo;
    // The values of the named placeholders (":name") of strDrillQuery.
    QVariantMap drillParams;
    bool blnIncomeType = false;

    // Back to the state at program start (everything empty, zero or false,
    // the Chinese edition).
    void reset();

    // Take over the open account set (its options and the hosted-service
    // name) or the logged-in operator from another state, leaving the rest
    // (hand-over slots, edition, settings file) as it is. A switch prepares
    // the new state aside and takes it over only once the log-in succeeded.
    void adoptAccountSet(const Session &from);
    void adoptOperator(const Session &from);

    QString takeDrillQuery();
    QString takeDrillExplain();
    QString takeDrillOrderNo();
    QVariantMap takeDrillParams();

    // Copies the account-set options from an AccountInfo row (column names in
    // any letter case): AccountNo, AccountName, DBName, SqlPath,
    // StorageCountType, GetBillType, OrderNoLength, MinusStorage, UnderCostSale,
    // DayAlarm, BirthAlarm, AlarmBeforeDay, SGetPriceType, BuyPriceType,
    // OrgDptNo, PrintPrivew, USeOA (only with `includeUseOA`) and PosFlag; then
    // forces blnPosFlag on when strHostedDBName is set. Null values count as
    // empty / 0 / false. Throws std::invalid_argument naming a missing column,
    // before anything is changed.
    void fillFromAccountInfo(const QVariantMap &row, bool includeUseOA);
    void fillFromAccountInfo(const QSqlRecord &row, bool includeUseOA);
};

Session &session();

} // namespace tolvex
