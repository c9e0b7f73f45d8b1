#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolvex {
class Connection;
}
namespace tolvex::bills {
struct BillEnv;
}

namespace tolvex::stock {

// A sales-order line chosen to become a master production plan, with the
// quantity and finish date the operator set.
struct PlanRequest
{
    QString orderNo;
    int serialNo = 0;
    QString goodsNo;
    QString goodsName;
    Decimal orderQuantity; // the ordered quantity (SOQuantity)
    Decimal quantity;      // to make
    QDate finishDate;
};

struct PlanFromOrdersResult
{
    QStringList plans;    // numbers of the plans written
    QStringList failures; // one text per line that made no plan, naming it
};

// Makes one unaudited plan per request, each line in its own transaction: the
// plan row (number of kind "SCMPlan", the server's date and time) and the
// sales-order line's PlanFlag := 1. A line without a positive quantity or a
// finish date is refused before anything is written; a line planned meanwhile
// by someone else, or whose writing fails, leaves nothing and is named among
// the failures with the reason.
PlanFromOrdersResult CreatePlansFromOrders(Connection &conn, const bills::BillEnv &env, const QList<PlanRequest> &lines);

// The hint closing the conversion: "转主计划单完毕！", followed by the lines
// that failed.
QString PlanFromOrdersMessage(const PlanFromOrdersResult &result);

// Writes one unaudited plan of the goods (number of kind "SCMPlan" taken at
// once, the server's date and time, the operator) inside the caller's
// transaction; returns its number. An empty `saleOrder` leaves the sales-order
// columns empty.
QString InsertPlanRow(Connection &conn, const bills::BillEnv &env, const QString &goodsNo, const Decimal &quantity,
                      const QDate &finishDate, const QString &memo, const QString &saleOrder = {},
                      const Decimal &soQuantity = {});

// A plan ticked for an MRP run.
struct MrpRunLine
{
    QString planNo;
    QString goodsNo;
    Decimal quantity;
    QDate finishDate;
};

// Records an MRP run in one transaction: a new SCMrp (number of kind
// "MrpCal", the server's date and time, the operator) and one requirement
// line per plan. Returns the run's number.
QString RecordMrpRun(Connection &conn, const bills::BillEnv &env, const QList<MrpRunLine> &lines);

} // namespace tolvex::stock
