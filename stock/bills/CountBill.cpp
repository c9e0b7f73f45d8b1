/*
 * Builds, checks and audits stock counts, in which a line compares the counted with the book
 * quantity and values the difference at cost. For a full count, goods of the store that are not on
 * the bill are added as counted 0 before the audit. A whole-store count starts as a list of the
 * store's stock without counts, collects them from separate input bills, and has mismatches
 * confirmed before it is saved and audited. The line functions work on the data set passed in and
 * may move its current row, so callers should not rely on the position afterwards.
 */
#include "stock/bills/CountBill.h"

#include "bills/engine/BillLifecycle.h"
#include "bills/posting/LineArithmetic.h"
#include "foundation/routines/CommonRoutines.h"
#include "foundation/routines/PriceLookups.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <map>

namespace tolvex::stock {

namespace {

// Supplies the translation context that free functions do not get from a QObject class.
QString tr(const char *text) { return QCoreApplication::translate("tolvex::stock::CountBill", text); }

// RealQuantity is the counted quantity and AccountQuantity the book quantity. Quantity holds their
// difference, not an amount of goods present, and is negative for a shortage.
const QString kReal = QStringLiteral("RealQuantity");
const QString kAccount = QStringLiteral("AccountQuantity");
const QString kQty = QStringLiteral("Quantity");
const QString kPrice = QStringLiteral("CKPrice");
const QString kAmount = QStringLiteral("CKAmount");
const QString kGoodsNo = QStringLiteral("GoodsNo");
const QString kGoodsCode = QStringLiteral("GoodsCode");
const QString kSerial = QStringLiteral("SerialNo");

void setIfPresent(DataSet &ds, const QString &field, const QVariant &v)
{
    if (ds.hasField(field))
        ds.setValue(field, v);
}

// The difference and its value of the current row of a count's lines.
void differenceOf(DataSet &detail)
{
    // A row not yet counted is calculated as 0. The row is left unposted, so the caller decides
    // whether editing goes on or the line is finished.
    const Decimal diff = Decimal::fromVariant(detail.value(kReal)) - Decimal::fromVariant(detail.value(kAccount));
    detail.setValue(kQty, diff.toVariant());
    setIfPresent(detail, kAmount, (diff * Decimal::fromVariant(detail.value(kPrice))).toVariant());
}

// Appends the lines of the goods rows `q` returns (GoodsNo first, then the
// goods columns named, then the book quantity and the cost price), counted
// `real` (null: not yet counted).
int appendGoodsLines(DataSet &detail, QSqlQuery &q, const QStringList &goodsColumns, const QVariant &real,
                     int firstSerial)
{
    // Both guards last until the function returns. The handlers can stay silent because the
    // difference and its value are calculated here for each row.
    DataSet::ControlsDisabler quiet(detail);
    DataSet::ChangeHandlerSuspender still(detail);
    // Positions are looked up once, before the loop. A column the data set lacks keeps its slot as
    // a negative index, so that fields[i] still matches query column i + 1.
    std::vector<int> fields;
    fields.reserve(goodsColumns.size());
    for (const QString &c : goodsColumns)
        fields.push_back(detail.fieldIndex(c));
    const int serialField = detail.fieldIndex(kSerial);
    const int goodsField = detail.fieldIndex(kGoodsNo);
    const int accountField = detail.fieldIndex(kAccount);
    const int realField = detail.fieldIndex(kReal);
    const int qtyField = detail.fieldIndex(kQty);
    const int priceField = detail.fieldIndex(kPrice);
    const int amountField = detail.fieldIndex(kAmount);
    // Column 0 is GoodsNo and the goods columns follow, so five of them put the book quantity at 6
    // and the cost at 7; ten put them at 11 and 12.
    const int bookColumn = 1 + int(goodsColumns.size());
    int serial = firstSerial;
    int added = 0;
    while (q.next()) {
        detail.append();
        if (serialField >= 0)
            detail.setValue(serialField, serial++);
        detail.setValue(goodsField, q.value(0));
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i] >= 0)
                detail.setValue(fields[i], q.value(int(i) + 1));
        const Decimal book = Decimal::fromVariant(q.value(bookColumn));
        const Decimal price = Decimal::fromVariant(q.value(bookColumn + 1));
        // A null count enters the difference as 0: book 12 at cost 2.50 gives Quantity -12 and
        // CKAmount -30. RealQuantity itself stays null below, which keeps a line not yet counted
        // distinct from one counted as 0.
        const Decimal diff = Decimal::fromVariant(real) - book;
        detail.setValue(accountField, book.toVariant());
        if (realField >= 0)
            detail.setValue(realField, real.isNull() ? QVariant() : Decimal::fromVariant(real).toVariant());
        detail.setValue(qtyField, diff.toVariant());
        if (priceField >= 0)
            detail.setValue(priceField, price.toVariant());
        if (amountField >= 0)
            detail.setValue(amountField, (diff * price).toVariant());
        detail.post();
        ++added;
    }
    return added;
}

int nextSerial(const DataSet &detail)
{
    return detail.hasField(kSerial) ? int(detail.maxInt(kSerial, 0)) + 1 : 1;
}

void dropBlankLines(DataSet &detail)
{
    detail.checkBrowseMode();
    const int code = detail.fieldIndex(kGoodsCode);
    // Runs from the end so that a deletion does not shift the rows still to be visited. A line
    // counts as blank by its GoodsCode, even if another field is filled.
    for (int r = detail.recordCount() - 1; r >= 0; --r) {
        if (detail.valueAt(r, code).toString().isEmpty()) {
            detail.moveToRow(r);
            detail.deleteRow();
        }
    }
}

} // namespace

namespace {

// A count line as the unit routines see it: its counted quantity is the
// quantity they convert, and it has no price to convert.
class CountedQuantityLine final : public BillLine
{
public:
    // Keeps a reference and no copy, so the wrapped line must outlive this object.
    explicit CountedQuantityLine(BillLine &line) : m_line(line) {}
    bool has(const QString &field) const override
    {
        // Hiding UnitPrice works through this test alone: value and setValue would still pass it
        // on, so a routine has to ask has() before it touches the price.
        return !isPrice(field) && m_line.has(mapped(field));
    }
    QVariant value(const QString &field) const override { return m_line.value(mapped(field)); }
    void setValue(const QString &field, const QVariant &value) override { m_line.setValue(mapped(field), value); }
    std::shared_ptr<void> suspendHandlers(const QStringList &fields) override
    {
        // The names are translated here too. A request to hold Quantity must hold the handler of
        // RealQuantity, the field that is really written.
        QStringList real;
        for (const QString &f : fields)
            real << mapped(f);
        return m_line.suspendHandlers(real);
    }

private:
    static bool isPrice(const QString &field) { return field.compare(QLatin1String("UnitPrice"), Qt::CaseInsensitive) == 0; }
    static QString mapped(const QString &field)
    {
        // Quantity in any letter case leads to RealQuantity and other names pass unchanged. The
        // difference in Quantity therefore cannot be read or written through this wrapper.
        return field.compare(kQty, Qt::CaseInsensitive) == 0 ? kReal : field;
    }

    BillLine &m_line;
};

} // namespace

void CountLineUnit(BillLine &line, const LineContext &ctx)
{
    // Held on the real line under its own field names before the wrapper is used. The difference
    // is not brought up to date here; that is the work of CalcCountLine.
    const auto still = line.suspendHandlers({kReal, kQty, QStringLiteral("UnitQuantity"), QStringLiteral("Unit")});
    CountedQuantityLine counted(line);
    CalcMixUnit(counted, QStringLiteral("Unit"), ctx);
}

void CalcCountLine(BillLine &line, const QString &changedField)
{
    // Keeps the writes to Quantity and UnitQuantity below from starting their handlers and coming
    // back into the calculation.
    const auto still = line.suspendHandlers({kQty, QStringLiteral("UnitQuantity")});
    const Decimal diff = line.number(kReal) - line.number(kAccount);
    line.setNumber(kQty, diff);
    if (line.has(kAmount))
        line.setNumber(kAmount, diff * line.number(kPrice));
    // The unit fields follow a changed count and nothing else, so a call for another field leaves
    // them as they were entered.
    if (changedField.compare(kReal, Qt::CaseInsensitive) == 0 && line.has(QStringLiteral("UnitQuantity"))) {
        // A missing or null rate counts as 1. The rate multiplies the count: 24 at a rate of 0.5
        // gives UnitQuantity 12, and MixUnit is that number followed by the unit's name.
        const QVariant rate = line.has(QStringLiteral("UnitRate")) ? line.value(QStringLiteral("UnitRate")) : QVariant();
        const Decimal unitQty = line.number(kReal) * (rate.isNull() ? Decimal(1) : Decimal::fromVariant(rate));
        line.setNumber(QStringLiteral("UnitQuantity"), unitQty);
        if (line.has(QStringLiteral("MixUnit")))
            line.setValue(QStringLiteral("MixUnit"), unitQty.toString() + line.text(QStringLiteral("Unit")));
    }
}

void FillCountLineBook(Connection &conn, const QString &storeNo, DataSet &detail)
{
    const QString goods = detail.value(kGoodsNo).toString();
    if (goods.isEmpty())
        return;
    // The counted quantity is set to 0 below before the difference is known, so its handler must
    // not run in between.
    DataSet::ChangeHandlerSuspender still(detail, {kReal, kQty, QStringLiteral("UnitQuantity")});
    // A price already on the line is kept; the goods' cost is fetched when the field is null.
    if (detail.value(kPrice).isNull())
        detail.setValue(kPrice, Decimal::fromVariant(conn.scalar(QStringLiteral("SELECT CostPrice FROM JBGoods WHERE GoodsNo = :g"),
                                                                 {{QStringLiteral("g"), goods}}))
                                    .toVariant());
    detail.setValue(kAccount, GetStockQty(conn, storeNo, goods).toVariant());
    // Overwrites any count on the line. Until a new one is entered, the line shows its whole book
    // quantity as missing: book 5 gives a difference of -5.
    detail.setValue(kReal, Decimal().toVariant());
    differenceOf(detail);
}

int DuplicateCountRow(const DataSet &detail, int row)
{
    const int goods = detail.fieldIndex(kGoodsNo);
    const QVariant mine = detail.valueAt(row, goods);
    // Lines without goods are never duplicates of each other, so several blank lines may stand
    // side by side.
    if (mine.toString().isEmpty())
        return -1;
    // Searches from the top and returns the first match, so with more than two lines of the same
    // goods one call finds just one of them.
    for (int r = 0; r < detail.recordCount(); ++r)
        if (r != row && detail.valueAt(r, goods).toString() == mine.toString())
            return r;
    return -1;
}

// Both row numbers refer to the lines before the call. One of the two lines is deleted whatever
// the choice, which moves the rows below it up by one.
void MergeDuplicateCount(DataSet &detail, int row, int other, DuplicateCount choice)
{
    detail.checkBrowseMode();
    if (choice == DuplicateCount::Cancel) {
        detail.moveToRow(row);
        detail.deleteRow();
        // Ends on the line that is kept: with row 2 deleted, an earlier line at 5 is now at 4,
        // while one at 1 has not moved.
        detail.moveToRow(other < row ? other : other - 1);
        return;
    }
    // Read before the deletion, because the Add choice needs the count after its line is gone.
    const Decimal earlier = Decimal::fromVariant(detail.valueAt(other, detail.fieldIndex(kReal)));
    detail.moveToRow(other);
    detail.deleteRow();
    // With the line at 1 deleted, the line that was at 4 is now at 3. If the choice is not Add,
    // this line stays as entered and replaces the earlier one.
    detail.moveToRow(other < row ? row - 1 : row);
    if (choice == DuplicateCount::Add) {
        // The sum runs the line's own arithmetic when a handler is attached.
        detail.setValue(kReal, (Decimal::fromVariant(detail.value(kReal)) + earlier).toVariant());
        // Covers the case without a handler and gives the same values after one. The book quantity
        // is not added up, since both lines refer to the same stock: counts 3 and 4 against book
        // 10 give 7 and -3.
        differenceOf(detail);
        detail.post();
    }
}

int AddUncountedGoods(Connection &conn, const QString &orderNo, const QString &storeNo, DataSet &detail)
{
    dropBlankLines(detail);
    // NOT EXISTS looks at the stored lines, not at the data set. Goods added to the data set but
    // not yet saved would be listed a second time, so the data set should hold the bill as stored.
    QSqlQuery q = conn.exec(QStringLiteral("SELECT s.GoodsNo, g.GoodsCode, g.GoodsName, g.BaseUnit, g.BarCode, g.Model, "
                                           "s.Quantity, g.CostPrice FROM CKCurrStore s JOIN JBGoods g ON g.GoodsNo = s.GoodsNo "
                                           "WHERE s.StoreNo = :s AND NOT EXISTS (SELECT 1 FROM CKCheckDetail d "
                                           "WHERE d.OrderNo = :o AND d.GoodsNo = s.GoodsNo) ORDER BY g.GoodsCode"),
                            {{QStringLiteral("s"), storeNo}, {QStringLiteral("o"), orderNo}});
    // The column names follow the order of the SELECT. The count passed is 0 and not null: goods
    // nobody entered are taken as absent, and their difference is minus the whole book quantity.
    const int added = appendGoodsLines(detail, q,
                                       {kGoodsCode, QStringLiteral("GoodsName"), QStringLiteral("BaseUnit"),
                                        QStringLiteral("BarCode"), QStringLiteral("Model")},
                                       Decimal().toVariant(), nextSerial(detail));
    if (detail.hasField(QStringLiteral("OrderNo")) && added > 0) {
        DataSet::ChangeHandlerSuspender still(detail);
        // The new lines are the last ones: 12 records with 3 added means rows 9 to 11. The rows
        // from before the call are not touched.
        for (int r = detail.recordCount() - added; r < detail.recordCount(); ++r) {
            detail.moveToRow(r);
            detail.setValue(QStringLiteral("OrderNo"), orderNo);
            detail.post();
        }
    }
    return added;
}

QString CountTimeText(Connection &conn)
{
    // Takes the server's clock, so counts stamped from different workstations can be compared.
    return GetServerTime(conn).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void SetEndTime(Connection &conn, const QString &table, const QString &orderNo, bool stamp)
{
    // The name passed in merely chooses between two fixed table names and never enters the SQL
    // itself; anything other than CKWholeCheck means CKCheck.
    const QString t = table.compare(QLatin1String("CKWholeCheck"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CKWholeCheck")
                                                                                             : QStringLiteral("CKCheck");
    // With stamp false a null is bound, which clears an end time set before.
    conn.exec(QStringLiteral("UPDATE %1 SET EndTime = :t WHERE OrderNo = :o").arg(t),
              {{QStringLiteral("t"), stamp ? QVariant(CountTimeText(conn)) : QVariant(QMetaType(QMetaType::QString))},
               {QStringLiteral("o"), orderNo}});
}

// ---- whole-store count -------------------------------------------------------

namespace {

const QStringList &wholeGoodsColumns()
{
    // One list serves both the SELECT and appendGoodsLines, which reads by position, so a column
    // added here reaches both at the same place.
    static const QStringList c{QStringLiteral("GoodsCode"),  QStringLiteral("GoodsName"),   QStringLiteral("BarCode"),
                               QStringLiteral("Model"),      QStringLiteral("BaseUnit"),    QStringLiteral("SmallUnit"),
                               QStringLiteral("BigUnit"),    QStringLiteral("BigUnitQty"),  QStringLiteral("ProduceArea"),
                               QStringLiteral("ProduceName")};
    return c;
}

QString wholeGoodsSelect()
{
    // GoodsNo is put in front because appendGoodsLines expects it in column 0. A query using this
    // text must give JBGoods the alias g and add book quantity and cost after it, in that order.
    QStringList cols;
    for (const QString &c : wholeGoodsColumns())
        cols << QStringLiteral("g.") + c;
    return QStringLiteral("g.GoodsNo, ") + cols.join(QStringLiteral(", "));
}

} // namespace

int StartStoreCount(Connection &conn, const QString &storeNo, DataSet &detail)
{
    detail.checkBrowseMode();
    {
        // The inner block ends this guard before the new lines are read; appendGoodsLines sets up
        // its own.
        DataSet::ControlsDisabler quiet(detail);
        while (!detail.isEmpty()) {
            detail.last();
            detail.deleteRow();
        }
    }
    QSqlQuery q = conn.exec(QStringLiteral("SELECT %1, s.Quantity, g.CostPrice FROM CKCurrStore s "
                                           "JOIN JBGoods g ON g.GoodsNo = s.GoodsNo WHERE s.StoreNo = :s "
                                           "ORDER BY g.GoodsCode")
                                .arg(wholeGoodsSelect()),
                            {{QStringLiteral("s"), storeNo}});
    q.setForwardOnly(true);
    // The null count marks the lines as not yet counted, and numbering starts at 1 because the
    // list has just been emptied.
    const int n = appendGoodsLines(detail, q, wholeGoodsColumns(), QVariant(), 1);
    detail.first();
    return n;
}

QString CountListEntry(int position, const QString &goodsName)
{
    // The number is padded to six characters so that the names line up: 12 is followed by four
    // spaces. A longer number is not cut, it just pushes the name to the right.
    return QStringLiteral("     ") + QString::number(position).leftJustified(6, QLatin1Char(' ')) + goodsName
           + QLatin1Char('\n');
}

// Used for the results that end a collection early; the lists of missed and extra goods stay
// empty.
CountCollection CountCollectionOf(CountCollection::Result r, const QString &message)
{
    CountCollection c;
    c.result = r;
    c.message = message;
    return c;
}

CountCollection CollectInputChecks(Connection &conn, const QString &orderNo, const QString &storeNo, DataSet &detail)
{
    // %1 takes the condition on the audit flag, so the same query first gathers the audited counts
    // and then looks for unaudited bills.
    const QString sums = QStringLiteral("SELECT d.GoodsNo, SUM(d.Quantity) FROM CKSaveCheckDetail d "
                                        "JOIN CKSaveCheck m ON m.OrderNo = d.OrderNo "
                                        "WHERE m.WholeOrderNo = :o AND %1 GROUP BY d.GoodsNo");
    const QVariantMap p{{QStringLiteral("o"), orderNo}};
    // Holds one total per goods over its audited input bills: 4 on one and 6 on another give 10.
    // The map's order also decides the order in which extra goods are appended.
    std::map<QString, Decimal> counted;
    QSqlQuery q = conn.exec(sums.arg(QStringLiteral("COALESCE(m.CheckFlag,0) = 1")), p);
    while (q.next())
        counted[q.value(0).toString()] = Decimal::fromVariant(q.value(1));
    // This test comes first, so a count whose input bills are all unaudited is reported as having
    // no input. Both refusals return before the lines are changed.
    if (counted.empty())
        return CountCollectionOf(CountCollection::NoInput,
                                 tr("没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！"));
    // A bill never audited counts as unaudited whatever its flag's null.
    if (conn.exec(sums.arg(QStringLiteral("COALESCE(m.CheckFlag,0) <> 1")), p).next())
        return CountCollectionOf(CountCollection::UnauditedInput,
                                 tr("该单的盘点数据录入单(方法2)有单据未审核,请先审核！"));

    CountCollection c;
    dropBlankLines(detail);
    const int goods = detail.fieldIndex(kGoodsNo);
    const int name = detail.fieldIndex(QStringLiteral("GoodsName"));
    std::map<QString, bool> listed;
    // Each listed goods takes its collected count and keeps the book quantity already on its line.
    // One without a count is set to 0, which makes its whole book quantity a shortage, and is
    // noted in missed by its position counted from 1.
    for (int r = 0; r < detail.recordCount(); ++r) {
        const QString g = detail.valueAt(r, goods).toString();
        listed[g] = true;
        detail.moveToRow(r);
        const auto it = counted.find(g);
        detail.setValue(kReal, (it == counted.end() ? Decimal() : it->second).toVariant());
        differenceOf(detail);
        detail.post();
        if (it == counted.end())
            c.missed << CountListEntry(r + 1, detail.valueAt(r, name).toString());
    }
    // Goods counted but not listed: their stock now is their book quantity.
    for (const auto &[g, qty] : counted) {
        if (listed.count(g))
            continue;
        // The subquery with COALESCE gives a book quantity of 0 when the store has no stock row,
        // so a count of 5 becomes a surplus of 5. Joining CKCurrStore instead would lose such
        // goods.
        QSqlQuery row = conn.exec(QStringLiteral("SELECT %1, COALESCE((SELECT s.Quantity FROM CKCurrStore s "
                                                 "WHERE s.GoodsNo = g.GoodsNo AND s.StoreNo = :s), 0), g.CostPrice "
                                                 "FROM JBGoods g WHERE g.GoodsNo = :g")
                                      .arg(wholeGoodsSelect()),
                                  {{QStringLiteral("s"), storeNo}, {QStringLiteral("g"), g}});
        if (appendGoodsLines(detail, row, wholeGoodsColumns(), qty.toVariant(), nextSerial(detail)) > 0) {
            // appendGoodsLines has already posted the line and does not know the bill, so the line
            // is opened again to receive its number.
            detail.last();
            setIfPresent(detail, QStringLiteral("OrderNo"), orderNo);
            detail.post();
            c.extra << CountListEntry(detail.recordCount(), detail.value(QStringLiteral("GoodsName")).toString());
        }
    }
    detail.first();
    return c;
}

void HoldCountBook(Connection &conn, const QString &inputOrderNo)
{
    // One statement per changed column, each over the count's lines of the
    // input's goods, in the order the values depend on each other.
    const QString lines = QStringLiteral(
        "OrderNo = (SELECT WholeOrderNo FROM CKSaveCheck WHERE OrderNo = :i) "
        "AND GoodsNo IN (SELECT GoodsNo FROM CKSaveCheckDetail WHERE OrderNo = :i)");
    // The single value bound for :i serves both places in the condition, the search for the count
    // and the search for the input's goods.
    const QVariantMap p{{QStringLiteral("i"), inputOrderNo}};
    // Sets the book quantity to the present stock in the count's own store, or 0 without a stock
    // row. The next two updates depend on it: counted 9, stock 12 and cost 2.50 give Quantity -3
    // and CKAmount -7.50. CKPrice itself stays as it is.
    conn.exec(QStringLiteral("UPDATE CKWholeCheckDetail SET AccountQuantity = COALESCE((SELECT s.Quantity FROM CKCurrStore s "
                             "WHERE s.GoodsNo = CKWholeCheckDetail.GoodsNo AND s.StoreNo = (SELECT w.StoreNo FROM CKWholeCheck w "
                             "WHERE w.OrderNo = CKWholeCheckDetail.OrderNo)), 0) WHERE ")
                  + lines,
              p);
    conn.exec(QStringLiteral("UPDATE CKWholeCheckDetail SET Quantity = ROUND(COALESCE(RealQuantity, 0) - COALESCE(AccountQuantity, 0), 4) WHERE ")
                  + lines,
              p);
    conn.exec(QStringLiteral("UPDATE CKWholeCheckDetail SET CKAmount = ROUND(Quantity * COALESCE(CKPrice, 0), 4) WHERE ") + lines, p);
}

} // namespace tolvex::stock

namespace tolvex::stock {

bills::BillOutcome AuditCountBill(bills::BillLifecycle &life, Connection &conn, const QString &orderNo, bool fullCount)
{
    // Partial or full, the bill is stored again before the posting, so the
    // count's start is the time of its audit.
    if (!orderNo.isEmpty()) {
        bills::BillRecord bill = life.load(orderNo);
        // An unknown or already audited bill is not saved again; it goes straight to audit(),
        // whose outcome the caller receives.
        if (!bill.isEmpty() && bill.intValue(QStringLiteral("CheckFlag")) != 1) {
            // The filter is lifted so that lines it hides are present when goods are added and the
            // bill is saved.
            bill.detail->setFiltered(false);
            if (fullCount)
                AddUncountedGoods(conn, orderNo, bill.text(QStringLiteral("StoreNo")), *bill.detail);
            // If the save fails, its outcome is returned and no audit is attempted.
            const bills::BillOutcome saved = life.save(*bill.master, *bill.detail, bills::WindowMode::Edit);
            if (!saved.ok())
                return saved;
        }
    }
    return life.audit(orderNo);
}

bills::BillOutcome AuditWholeCount(bills::BillLifecycle &life, Connection &conn, const QString &orderNo,
                                   const std::function<bool(const CountCollection &)> &confirm)
{
    bills::BillRecord bill = life.load(orderNo);
    // The engine's own refusals (empty bill, audited already) come first.
    if (bill.isEmpty() || bill.intValue(QStringLiteral("CheckFlag")) == 1)
        return life.audit(orderNo);
    // Lifted before collecting, because a listed goods hidden by the filter would look unlisted
    // and be appended again.
    bill.detail->setFiltered(false);
    // Changes the loaded copy of the lines; the count in the database stays as it was until the
    // save below.
    const CountCollection c = CollectInputChecks(conn, orderNo, bill.text(QStringLiteral("StoreNo")), *bill.detail);
    const bool ask = c.result != CountCollection::Collected || !c.missed.isEmpty() || !c.extra.isEmpty();
    // Without mismatches the audit goes on unasked. With missed or extra goods it needs a confirm
    // that returns true, so a caller that passes none is refused.
    const bool goOn = c.result == CountCollection::Collected && (!ask || (confirm && confirm(c)));
    // Here confirm serves to show the message, and its answer is ignored: missing or unaudited
    // input cannot be overruled.
    if (c.result != CountCollection::Collected && confirm)
        confirm(c);
    if (!goOn) {
        // The refusal is filled in by hand because the engine has not been asked to audit, yet
        // callers expect the same kind of outcome.
        bills::BillOutcome o;
        o.action = bills::BillOutcome::Audit;
        o.status = bills::BillOutcome::Refused;
        o.orderNo = orderNo;
        o.loggedNo = orderNo;
        o.error = QCoreApplication::translate("tolvex::stock::CountBill", "检查有错,停止审核.");
        return o;
    }
    // The collected lines are stored and posted together: an audit refused
    // (a shortage the store cannot give) leaves the stored bill as it was.
    try {
        Transaction tx(conn);
        const bills::BillOutcome saved = life.save(*bill.master, *bill.detail, bills::WindowMode::Edit);
        // Returning here leaves tx without a commit, as does an audit that is not ok, so the save
        // does not remain without its posting.
        if (!saved.ok())
            return saved;
        const bills::BillOutcome audited = life.audit(orderNo);
        if (audited.ok())
            tx.commit();
        return audited;
    } catch (const std::exception &e) {
        conn.rollback();
        bills::BillOutcome o;
        o.action = bills::BillOutcome::Audit;
        o.status = bills::BillOutcome::Failed;
        o.orderNo = orderNo;
        o.loggedNo = orderNo;
        // A DbError carries a reason of its own, which is preferred for the message; for another
        // exception, or an empty reason, the text of what() is used.
        if (auto *db = dynamic_cast<const DbError *>(&e))
            o.reason = db->reason();
        o.error = o.reason.isEmpty() ? QString::fromUtf8(e.what()) : o.reason;
        o.boxText = bills::orderSaveErrorText(o.error);
        return o;
    }
}

} // namespace tolvex::stock
