#pragma once

#include "platform/core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tolvex {

class Connection;
class DataSet;

// The account-set routines of production planning. Each runs on the caller's
// connection, inside the caller's transaction where there is one; values
// travel as bound parameters.

// ---- bills of materials -------------------------------------------------

// One node of a bill-of-materials explosion, depth first: a goods that has
// components (level 0), then each of its components (level 1) followed by the
// component's own components, and so on. Components of one goods come in the
// order of their codes.
struct BomNode
{
    int level = 0;
    // "0" + the running index for a goods at level 0; the component's position
    // (1, 2, ...) among its siblings otherwise.
    QString position;
    QString topGoodsNo;
    QString parentNo; // the goods itself at level 0
    QString goodsNo;
    QString goodsCode;
    QString goodsName;
    QString model;
    QString baseUnit;
    Decimal quantity;      // per one unit of the parent; 0 at level 0
    // Per one unit of the level-0 goods; 1 at level 0. The product of the
    // quantities on the path, rounded once (not level by level).
    Decimal totalQuantity;
    // That product exactly, in units of 10^-18 (what the levels below
    // multiply on).
    __int128 exactTotal = 0;
    double loseRate = 0;
    // The goods stands on the path above this node already (a bill of
    // materials that contains itself): the node is listed, its components
    // are not.
    bool cycle = false;
};

// Explodes every goods that has components and whose code and name contain the
// given texts (empty: any), in the order of the goods codes.
QList<BomNode> ExplodeBoms(Connection &conn, const QString &codeFilter, const QString &nameFilter);
// Explodes one goods (its own node first); a goods without components gives
// its node alone.
QList<BomNode> ExplodeBom(Connection &conn, const QString &goodsNo);

// Whether making `componentNo` a component of `goodsNo` would let the goods
// contain itself: the two are the same, or `goodsNo` already stands somewhere
// below `componentNo`.
bool BomClosesCycle(Connection &conn, const QString &goodsNo, const QString &componentNo);

// The rows the bill-of-materials print template prints: one per node of
// ExplodeBoms with the columns TopGoodsCode, TopGoodsName, Level, L (the
// position), Indent (two blanks per level), GoodsCode, GoodsName, Model,
// BaseUnit, Quantity, TotalQty, LoseRate and CycleFlag (1 on a node cut
// because its goods contains itself).
void Expand(Connection &conn, const QString &codeFilter, const QString &nameFilter, DataSet &out);

// ---- sales orders to plan -----------------------------------------------

// Sales-order lines still to plan (PlanFlag not 1) of audited orders that are
// neither stopped, finished nor reversed, with the delivery date (the order
// date when there is none) between `BeginDate` and `EndDate` (whole days),
// the order number and goods code containing the texts (empty: any):
// btSelect (0), OrderDate, DeliveryDate, OrderNo, SerialNo, GoodsNo,
// GoodsCode, GoodsName, Model, BaseUnit, Quantity, PQuantity (what is still
// to deliver), FinishDate (the delivery date); by delivery date, order, line.
void P_AutoCreatePlan(Connection &conn, const QDate &BeginDate, const QDate &EndDate, const QString &ORderNo,
                      const QString &GoodsCode, DataSet &out);

// ---- requirement planning -----------------------------------------------

// A dated movement of a goods that planning counts.
struct MrpMovement
{
    QDate workDate;
    QString orderName;
    QString orderNo;
    int inOutFlag = 0; // 0 receipt, 1 issue
    Decimal quantity;
};

// The names of the movement kinds (stored in the balance rows).
namespace MrpKind {
inline constexpr const char *Opening = "期初库存";
inline constexpr const char *Suggestion = "建议生产";
inline constexpr const char *SalesOrder = "销售订单";
inline constexpr const char *Plan = "主生产计划";
inline constexpr const char *ManuOrder = "生产加工单";
inline constexpr const char *PurchaseOrder = "采购订单";
inline constexpr const char *Material = "生产用料";
} // namespace MrpKind

// A sales-order line: order number and line number.
using SalesLineKey = QPair<QString, int>;

// The open movements of the goods, by goods, each goods' movements in date
// order (receipts before issues on one day, then by bill number): what is
// still to deliver on sales-order lines (by delivery date), to make on plans
// (by finish date) and audited manufacturing orders (by end date), to receive
// on purchase orders (by delivery date), and the materials still to take for
// manufacturing orders (by begin date). Sales-order lines in `leftOut` are not
// counted. Goods without movements have no entry.
QHash<QString, QList<MrpMovement>> P_MrpCalSCPlan(Connection &conn, const QStringList &goods,
                                                  const QSet<SalesLineKey> &leftOut = {});
QList<MrpMovement> P_MrpCalSCPlan(Connection &conn, const QString &goodsNo, const QSet<SalesLineKey> &leftOut = {});

// The same for the goods already in TempMrpGoods (SetMrpGoods).
QHash<QString, QList<MrpMovement>> MrpMovementsOfRunGoods(Connection &conn, const QSet<SalesLineKey> &leftOut = {});

// Quantity in the stores counted by planning (MrpFlag 1), by goods; goods
// without such stock are missing (0).
QHash<QString, Decimal> MrpStoreQuantities(Connection &conn, const QStringList &goods);
QHash<QString, Decimal> MrpStoreQuantitiesOfRunGoods(Connection &conn);

// Audited plans offered to an MRP run (neither stopped nor reversed):
// btSelect (0), PlanDate, FinishDate, OrderNo, GoodsNo, GoodsCode, GoodsName,
// Model, BaseUnit, Quantity; by finish date and number.
void P_MrpPlanORder(Connection &conn, DataSet &out);

// The connection's own work tables of the requirement run (created when
// missing): TempMrpGoods (GoodsNo) and TempMrpPlanBala (the columns of
// SCMrpPlanBala), the rows of the run not yet confirmed. Other connections
// never see them.
void EnsureMrpWorkTables(Connection &conn);
// Fills TempMrpGoods with the goods (replacing what it held).
void SetMrpGoods(Connection &conn, const QStringList &goods);
// Replaces the run rows of the goods in TempMrpGoods by their opening rows
// (the stock of the stores counted by planning, dated `now`) and their open
// movements (P_MrpCalSCPlan without the sales-order lines in `leftOut`),
// each marked `isSafe`.
void StoreMrpRunRows(Connection &conn, const QSet<SalesLineKey> &leftOut, int isSafe, const QDateTime &now);

} // namespace tolvex
