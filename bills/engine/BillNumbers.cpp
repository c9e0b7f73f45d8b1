#include "bills/engine/BillNumbers.h"

#include "bills/engine/BillRules.h"
#include "foundation/routines/BillNumbering.h"

namespace tolvex::bills {

namespace {

// The numbering mode and options of the bill's operator environment (the
// account set's, taken when the action started).
QString billNumberOf(Connection &conn, const BillEnv &env, const QString &billName, bool take)
{
    if (env.getBillType != 0)
        return GetBillNoBySerial(conn, billName, take, env.orgDptNo, env.orderNoLength);
    return GetBillNoByDate(conn, billName, take);
}

} // namespace

QString proposeBillNo(Connection &conn, const BillEnv &env, const QString &billName)
{
    return billNumberOf(conn, env, billName, false);
}

QString takeBillNo(Connection &conn, const BillEnv &env, const QString &billName)
{
    return billNumberOf(conn, env, billName, true);
}

} // namespace tolvex::bills
