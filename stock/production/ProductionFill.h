#pragma once

#include "bills/engine/PickerQuery.h"
#include "platform/core/Decimal.h"

#include <QString>

namespace tolvex {
class Connection;
class DataSet;
}

namespace tolvex::stock {

// What the production windows fill without widgets: a manufacturing order
// from its product's bill of materials or from a master plan, an issue or
// return from a manufacturing order's lines, a production in-store bill from
// a finished order, and the completion of an order. The windows call these
// as the operator picks; the rules (ProductionRules.h) check the same again
// inside each audit's transaction.

// The material issue and the material return share one bill's rules.
enum class MaterialMode { Issue, Return };

// Plans a manufacturing order may draw on: audited, not stopped, with a
// quantity still to manufacture.
bills::PickerCondition openPlanCondition();
// Orders of the department an issue or return may take: audited, not finished.
bills::PickerCondition openManuOrderCondition(const QString &departmentNo);
// Orders of the department an in-store bill may take: audited, finished and
// not wholly stocked in.
bills::PickerCondition finishedManuOrderCondition(const QString &departmentNo);

// Takes the plan into a manufacturing order being edited: the plan's product
// (goods columns and cost price), the finish date, the quantity still to
// manufacture and the plan's number on the header; the lines become the
// product's components scaled to that quantity. Returns the quantity the
// lines are scaled for, or 0 when the plan cannot be drawn on (missing, not
// audited, stopped or used up); nothing changes then.
Decimal TakePlanIntoManuOrder(Connection &conn, DataSet &master, DataSet &detail, const QString &planNo);

enum class TakeOrderResult {
    Taken,        // the order's lines were appended
    AlreadyTaken, // a line of the bill already refers to the order
    NothingLeft,  // no line of the order has anything to issue or return
};

// Appends one line per line of the manufacturing order that has something
// left: for an issue the quantity still to issue (Quantity - TakeQuantity),
// for a return what is out at the department and not consumed (TakeQuantity
// - UsedQty). Blank lines are removed first, filled lines stay; each line
// refers to its order line (RelatedOrderNo, OrderSerialNo) and is valued at
// the goods' current cost price.
TakeOrderResult TakeManuOrderLines(Connection &conn, DataSet &detail, const QString &orderNo, MaterialMode mode);

// Takes a finished manufacturing order into an in-store bill: the product,
// the order's number and quantity on the header, the quantity still to stock
// in as the bill's quantity; the lines become the order's lines with what was
// taken and not yet consumed, valued at the materials' current cost prices;
// the header's cost follows the lines. Returns the quantity the lines are
// scaled for; 0 when the order is already on the bill or has nothing left to
// stock in (nothing changes then).
Decimal TakeManuOrderIntoInStore(Connection &conn, DataSet &master, DataSet &detail, const QString &orderNo);

enum class CompletionResult { Completed, NotAudited, AlreadyCompleted };

// "完工": marks an audited, unfinished order finished (one conditional statement).
CompletionResult CompleteManuOrder(Connection &conn, const QString &orderNo);

} // namespace tolvex::stock
