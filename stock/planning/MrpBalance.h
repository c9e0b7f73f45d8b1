#pragma once

#include "database/procedures/GetTSStoreQty.h"
#include "database/procedures/ProductionProcedures.h"
#include "platform/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex {
class Connection;
class DataSet;
}
namespace tolvex::bills {
struct BillEnv;
}

namespace tolvex::stock {

// One dated balance row of a goods.
struct MrpBalanceRow
{
    QDateTime workDate;
    QString orderName;
    QString orderNo;
    int inOutFlag = 0;
    Decimal quantity;
};

// The balance of one goods: the opening row (stock, dated `now`), then each
// movement in order; where the balance after a movement (starting from stock
// less the safety stock) would fall below zero, a suggestion to make the
// shortfall, dated the day before the movement, stands before it and the
// balance starts again from zero.
QList<MrpBalanceRow> MrpBalanceOf(const QDateTime &now, const Decimal &stock, const Decimal &safety,
                                  const QList<MrpMovement> &movements);

// A sales-order line of the wizard's list and whether it is ticked.
struct MrpOrderLine
{
    QString orderNo;
    int serialNo = 0;
    QString goodsNo;
    bool ticked = false;
};

// The balance run of the wizard, in one transaction kept apart from every
// other run: the goods of the ticked lines (each once, in list order) get
// their balance (unticked lines' demand left out, the safety stock when asked)
// as the connection's own unconfirmed rows, replacing that goods' rows of an
// earlier run. Returns the number of suggestions. Failures roll back and throw.
int RunMrpBalance(Connection &conn, const QList<MrpOrderLine> &lines, bool considerSafety);

// The suggestions of the latest run: WorkDate, GoodsNo, GoodsCode, GoodsName,
// Model, BaseUnit, Quantity, in the order of the run.
void OpenMrpSuggestions(Connection &conn, DataSet &out);

// Confirms the latest run in one transaction kept apart from every other run:
// each suggestion becomes an unaudited plan, the ticked lines are marked
// planned (a line planned meanwhile refuses the whole confirmation), and the
// run's rows replace the confirmed rows of its goods. Returns the plans'
// numbers.
QStringList ConfirmMrpBalance(Connection &conn, const bills::BillEnv &env, const QList<MrpOrderLine> &lines);

// ---- the requirement query ----------------------------------------------

enum class WorkCalendar { Day = 0, Week = 1, Month = 2 };

// One row of the projected stock: its caption and the whole days it covers.
struct RequirementPeriod
{
    QString caption;
    QDate begin;
    QDate end;
};

// The rows from `start` (the run's date): those before it ("已经超期"), the
// start day, then days, weeks (each ending on the Sunday of the week seven days
// on) or months (each ending on the first day of the next month) up to the
// first day of the third month after the start's month.
QList<RequirementPeriod> RequirementPeriods(const QDate &start, WorkCalendar calendar);

struct RequirementRow
{
    RequirementPeriod period;
    TSStoreQty totals;
    Decimal balance; // projected stock after the period
};

struct RequirementResult
{
    QString hint; // not empty: nothing was queried
    QString goodsNo;
    QString model;
    QString baseUnit;
    QDate planDate;
    bool isSafe = false;
    Decimal opening;
    Decimal safety;
    QList<RequirementRow> rows;
};

// The projected stock of the goods found by code and name (each only when
// given, exactly), from the run's rows (`isZhenghe` 0: the connection's
// unconfirmed run, 1: the confirmed rows).
RequirementResult QueryRequirement(Connection &conn, const QString &goodsCode, const QString &goodsName, int isZhenghe,
                                   WorkCalendar calendar);

// The dated rows behind it: WorkDate ("yyyy-MM-dd"), OrderName, OrderNo,
// InQty, OutQty.
void OpenRequirementDetail(Connection &conn, const QString &goodsNo, int isZhenghe, DataSet &out);

} // namespace tolvex::stock
