#pragma once

#include "platform/core/Decimal.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tolvex {
class BillLine;
class Connection;
class DataSet;
struct LineContext;
}

namespace tolvex::stock {

// The stock counts, without widgets: the count by bill ("盘点单(方法1)",
// CKCheck) and the whole-store count (CKWholeCheck) with its input bills
// (CKSaveCheck). A count line holds the book quantity AccountQuantity, the
// counted RealQuantity and their difference Quantity = RealQuantity -
// AccountQuantity (a null count taken as 0), valued CKAmount = Quantity x
// CKPrice; the audit posts each line's signed difference into the store.

// The count line's arithmetic after a change of RealQuantity or
// UnitQuantity (after the engine's unit conversion): the difference and its
// value, and for a typed RealQuantity the counting unit's quantity and text.
void CalcCountLine(BillLine &line, const QString &changedField);

// After the line's counting unit was chosen: UnitRate, and the counted
// quantity RealQuantity (not the difference) in that unit as UnitQuantity and
// MixUnit, by the engine's unit conversion of the line's goods.
void CountLineUnit(BillLine &line, const LineContext &ctx);

// A goods put on a count line: AccountQuantity = its stock in the store,
// RealQuantity 0, Quantity = -AccountQuantity (valued at the line's CKPrice,
// else the goods' cost price).
void FillCountLineBook(Connection &conn, const QString &storeNo, DataSet &detail);

// What the operator chose for a goods counted on two lines.
enum class DuplicateCount { Cancel = -1, Add = 0, Replace = 1 };

// The row (other than `row`) of the lines holding the same goods, or -1.
int DuplicateCountRow(const DataSet &detail, int row);
// Applies the choice to the posted line `row` and its earlier twin `other`:
// Cancel deletes the new line; Replace deletes the earlier one; Add deletes
// the earlier one and adds its RealQuantity to the new line's. The current
// row afterwards is the line that stays.
void MergeDuplicateCount(DataSet &detail, int row, int other, DuplicateCount choice);

// The full count: every goods with a stock row in the store and no stored
// line on the bill gets a line with its stock as book quantity, counted 0.
// Blank lines are dropped first. Returns how many lines were added.
int AddUncountedGoods(Connection &conn, const QString &orderNo, const QString &storeNo, DataSet &detail);

// The server's time as the counts stamp it ("yyyy-MM-dd hh:mm:ss").
QString CountTimeText(Connection &conn);
// EndTime of the count (CKCheck or CKWholeCheck) `orderNo`: the server time
// when `stamp`, else null.
void SetEndTime(Connection &conn, const QString &table, const QString &orderNo, bool stamp);

// ---- whole-store count ------------------------------------------------------

// "开始盘点": the lines become every goods with a stock row in the store,
// its book quantity frozen and counted 0. Returns the number of lines.
int StartStoreCount(Connection &conn, const QString &storeNo, DataSet &detail);

// What the collection of the input bills found.
struct CountCollection
{
    enum Result { Collected, NoInput, UnauditedInput };
    Result result = Collected;
    QString message;      // the refusal's text (NoInput, UnauditedInput)
    QStringList missed;   // entries of "以下商品可能漏盘："
    QStringList extra;    // entries of "以下商品可能多盘："
};

// Collects the audited input bills of the count `orderNo` into `detail`
// (the count's stored lines, read again by the caller): each line's
// RealQuantity becomes the input sum of its goods (0 and a "missed" entry
// without input); goods counted but not listed are appended with their
// current stock as book quantity (an "extra" entry). Refused while no input
// bill is audited or any is not.
CountCollection CollectInputChecks(Connection &conn, const QString &orderNo, const QString &storeNo, DataSet &detail);

// One entry of the check window's lists: five spaces, the line's position
// padded to six characters, the goods name.
QString CountListEntry(int position, const QString &goodsName);

// The input bills' count (WholeOrderNo) at its input's audit: the count's
// lines of the input's goods take the store's stock of that moment as book
// quantity, their difference and value following.
void HoldCountBook(Connection &conn, const QString &inputOrderNo);

} // namespace tolvex::stock

namespace tolvex::bills {
class BillLifecycle;
struct BillOutcome;
}

namespace tolvex::stock {

// The audit of a count by bill: with `fullCount` the goods of the store not
// on the bill are added first (AddUncountedGoods) and the bill is stored
// again; then the engine's audit posts the differences. A save that fails
// ends the audit with its outcome; nothing is posted.
bills::BillOutcome AuditCountBill(bills::BillLifecycle &life, Connection &conn, const QString &orderNo, bool fullCount);

// The audit of a whole-store count: the input bills are collected into the
// stored lines; `confirm` sees the collection (a refusal, or the lists of
// goods possibly missed or counted beyond the list) and says whether to go on
// (it is asked for every refusal and whenever a list has entries). Then the
// collected lines are stored and the engine's audit posts them. A refusal or
// a "no" ends with the error "检查有错,停止审核." and nothing changed.
bills::BillOutcome AuditWholeCount(bills::BillLifecycle &life, Connection &conn, const QString &orderNo,
                                   const std::function<bool(const CountCollection &)> &confirm);

} // namespace tolvex::stock
