/*
 * Holds the program's run-time state in one shared object and fills it from account set rows. An
 * AccountInfo row is matched by column name, converted to plain values and then assigned in a
 * fixed order. The adopt methods copy either the account set part or the operator part from
 * another session, leaving the rest alone. Drill-down values are handed over once and emptied by
 * the reading.
 */
#include "foundation/session/Session.h"

#include "database/procedures/StockProcedures.h"

#include <QSqlRecord>

#include <cmath>
#include <stdexcept>

namespace tolvex {

Session &session()
{
    // Created on first use, so the static initialiser below and those of other sources can rely on
    // it.
    static Session s;
    return s;
}

namespace {
// The stock routines value movements by the open account set's costing method.
[[maybe_unused]] const bool g_costingMethodFromSession =
    (SetStorageCountTypeSource([] { return session().intStorageCountType; }), true);
} // namespace

void Session::reset()
{
    *this = Session();
    setCurrentEdition(Edition::Chinese);
}

// Copies the fields that fillFromAccountInfo sets, plus strHostedDBName. A new account set field
// has to be added here by hand, or it keeps the old account set's value.
void Session::adoptAccountSet(const Session &from)
{
    intCurAccountNo = from.intCurAccountNo;
    strCurAccountName = from.strCurAccountName;
    strCurDBName = from.strCurDBName;
    strCurSqlPath = from.strCurSqlPath;
    intStorageCountType = from.intStorageCountType;
    intGetBillType = from.intGetBillType;
    intOrderNoLength = from.intOrderNoLength;
    blnMinusStorage = from.blnMinusStorage;
    blnUnderCostSale = from.blnUnderCostSale;
    blnPrintPrivew = from.blnPrintPrivew;
    blnUseOA = from.blnUseOA;
    blnDayAlarm = from.blnDayAlarm;
    blnBirthAlarm = from.blnBirthAlarm;
    intAlarmBeforeDay = from.intAlarmBeforeDay;
    intSGetPriceType = from.intSGetPriceType;
    intBuyPriceType = from.intBuyPriceType;
    strOrgDptNo = from.strOrgDptNo;
    blnPosFlag = from.blnPosFlag;
    strHostedDBName = from.strHostedDBName;
}

void Session::adoptOperator(const Session &from)
{
    strUserNo = from.strUserNo;
    strUserCode = from.strUserCode;
    strUserName = from.strUserName;
    strClientRight = from.strClientRight;
}

namespace {
QString take(QString &slot)
{
    QString v = std::move(slot);
    // A moved-from string has no guaranteed content; clearing makes a second take return empty
    // text.
    slot.clear();
    return v;
}

// The order is binding: fillFromAccountInfo assigns the values by position.
const char *const accountColumns[] = {
    "AccountNo",     "AccountName",   "DBName",       "SqlPath",       "StorageCountType",
    "GetBillType",   "OrderNoLength", "MinusStorage", "UnderCostSale", "DayAlarm",
    "BirthAlarm",    "AlarmBeforeDay", "SGetPriceType", "BuyPriceType", "OrgDptNo",
    "PrintPrivew",   "USeOA",         "PosFlag"};

int toInt(const QVariant &v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const int i = v.toInt(&ok);
    if (ok)
        return i;
    // NUMERIC columns may arrive as decimal text ("2.0000").
    const double d = v.toDouble(&ok);
    // "2.0000" fails as an integer, parses as 2.0 and gives 2; "2.5" rounds to 3, and text that is
    // no number gives 0.
    return ok ? int(std::lround(d)) : 0;
}

bool toFlag(const QVariant &v) { return toInt(v) != 0; }

QString toText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QString Session::takeDrillQuery() { return take(strDrillQuery); }
QString Session::takeDrillExplain() { return take(strDrillExplain); }
QString Session::takeDrillOrderNo() { return take(strDrillOrderNo); }

QVariantMap Session::takeDrillParams()
{
    QVariantMap out;
    out.swap(drillParams);
    return out;
}

void Session::fillFromAccountInfo(const QVariantMap &row, bool includeUseOA)
{
    // Column look-ups ignore letter case (PostgreSQL folds names to lower case).
    QVariantList values;
    // All values are collected before the first field is assigned, so a missing column throws with
    // the session unchanged.
    for (const char *name : accountColumns) {
        const QString column = QLatin1String(name);
        bool found = false;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
                values << it.value();
                found = true;
                break;
            }
        }
        if (!found) {
            if (!includeUseOA && column == QLatin1String("USeOA")) {
                // The empty entry keeps the positions aligned; without it PosFlag would be read
                // from the wrong slot.
                values << QVariant();
                continue;
            }
            throw std::invalid_argument(("AccountInfo row has no column " + column).toStdString());
        }
    }

    int i = 0;
    intCurAccountNo = toInt(values[i++]);
    strCurAccountName = toText(values[i++]);
    strCurDBName = toText(values[i++]);
    strCurSqlPath = toText(values[i++]);
    intStorageCountType = toInt(values[i++]);
    intGetBillType = toInt(values[i++]);
    intOrderNoLength = toInt(values[i++]);
    blnMinusStorage = toFlag(values[i++]);
    blnUnderCostSale = toFlag(values[i++]);
    blnDayAlarm = toFlag(values[i++]);
    blnBirthAlarm = toFlag(values[i++]);
    intAlarmBeforeDay = toInt(values[i++]);
    intSGetPriceType = toInt(values[i++]);
    intBuyPriceType = toInt(values[i++]);
    strOrgDptNo = toText(values[i++]);
    blnPrintPrivew = toFlag(values[i++]);
    const QVariant useOA = values[i++];
    // When excluded, the former blnUseOA stays, even if the row has the column.
    if (includeUseOA)
        blnUseOA = toFlag(useOA);
    blnPosFlag = toFlag(values[i++]);
    // A hosted database name overrides the row's PosFlag; it is not part of the row and must be
    // set before this call.
    if (!strHostedDBName.isEmpty())
        blnPosFlag = true;
}

void Session::fillFromAccountInfo(const QSqlRecord &row, bool includeUseOA)
{
    QVariantMap map;
    for (int i = 0; i < row.count(); ++i)
        map.insert(row.fieldName(i), row.value(i));
    fillFromAccountInfo(map, includeUseOA);
}

} // namespace tolvex
