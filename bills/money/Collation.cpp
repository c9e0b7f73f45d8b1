/*
 * Finds the open bills a payment or receipt may settle and turns the picked ones into its lines.
 * Both list queries share the same test for open bills and the same outer statement, and differ
 * only in how they narrow the result. The rows picked from such a list then go through
 * appendPaidBills, which drops bills already named and lets paidBillLine translate the columns.
 * The queries are only built here, not run.
 */
#include "bills/money/Collation.h"

#include "bills/engine/BillValues.h"
#include "bills/trade/TradeSide.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Dialect.h"

#include <QSet>

namespace tolvex::bills {

namespace {

// Audited bills of the partner, neither a red copy nor reversed, still open.
QString openBillsOfParty(const TradeSide &side, const QString &partyNo, PickerQuery &q)
{
    // Absolute values let returns with negative amounts follow the same rule: -100 needed and -40
    // paid is still open, since 100 is greater than 40. With 100 needed, 95 paid and 5 adjusted,
    // nothing is open and the bill drops out.
    QString where = QStringLiteral(
        "a.CheckFlag = 1 AND COALESCE(a.RedFlag,0) <> 1 AND COALESCE(a.HasRed,0) <> 1 "
        "AND ABS(COALESCE(a.NeedPayAmount,0)) > ABS(COALESCE(a.PayAmount,0) + COALESCE(a.AdjustAmount,0))");
    if (!partyNo.isEmpty()) {
        where += QStringLiteral(" AND a.%1 = :pdParty").arg(side.partyColumn);
        q.params.insert(QStringLiteral("pdParty"), partyNo);
    }
    return where;
}

// Wrapping the list statement lets the conditions use its result columns, such as PDOrderNo,
// whatever tables and WHERE clause it has inside. The oldest bills come first.
QString openBillsStatement(const QString &listSql, const QString &where)
{
    return QStringLiteral("SELECT * FROM (%1) a WHERE %2 ORDER BY a.OrderDate, a.PDOrderNo").arg(listSql, where);
}

} // namespace

PickerQuery openBillsQuery(const QString &listSql, const TradeSide &side, const QString &partyNo, const QDate &begin,
                           const QDate &end, const QString &numberPart, const Dialect &dialect)
{
    PickerQuery q;
    QString where = openBillsOfParty(side, partyNo, q);
    // The period needs both dates; if one is invalid, neither limit applies.
    if (begin.isValid() && end.isValid()) {
        where += QStringLiteral(" AND %1 >= :pdBegin AND %1 <= :pdEnd").arg(dialect.dateOf(QStringLiteral("a.OrderDate")));
        q.params.insert(QStringLiteral("pdBegin"), begin);
        q.params.insert(QStringLiteral("pdEnd"), end);
    }
    const QString part = numberPart.trimmed();
    if (!part.isEmpty()) {
        where += QStringLiteral(" AND ") + dialect.like(QStringLiteral("a.PDOrderNo"), QStringLiteral(":pdNo"));
        q.params.insert(QStringLiteral("pdNo"), QLatin1Char('%') + Dialect::likeEscape(part) + QLatin1Char('%'));
    }
    q.sql = openBillsStatement(listSql, where);
    return q;
}

PickerQuery openBillsFilterQuery(const QString &listSql, const TradeSide &side, const QString &partyNo,
                                 const QueryCondition &filter)
{
    PickerQuery q;
    // This call puts the partner's value into q.params before andFilter adds the filter's, so a
    // filter must not use the name pdParty.
    const QString where = openBillsOfParty(side, partyNo, q);
    q.sql = openBillsStatement(listSql, where + andFilter(filter, q.params));
    return q;
}

QVariantMap paidBillLine(const QVariantMap &row)
{
    // Looks a column up without regard to case, as its spelling may vary with the database. A
    // column the row lacks gives an invalid QVariant and not an error.
    auto v = [&](const char *name) {
        const QString key = QString::fromLatin1(name);
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    QVariantMap line;
    line.insert(QStringLiteral("PayOrderNo"), v("PDOrderNo"));
    line.insert(QStringLiteral("PDOrderDate"), v("OrderDate"));
    line.insert(QStringLiteral("PDRelateOrderNo"), v("BillOrderNo"));
    line.insert(QStringLiteral("CollateType"), v("CollateType"));
    line.insert(QStringLiteral("StoreName"), v("StoreName"));
    line.insert(QStringLiteral("PDOperator"), v("Operator"));
    line.insert(QStringLiteral("PDCheckMan"), v("CheckMan"));
    line.insert(QStringLiteral("PDCheckDate"), v("CheckDate"));
    line.insert(QStringLiteral("PDDptNAme"), v("DepartmentName"));
    line.insert(QStringLiteral("PDEployName"), v("EmployeeName"));
    line.insert(QStringLiteral("TableType"), v("TableType"));
    const QVariant need = v("NeedPayAmount");
    const QVariant real = v("RealPayAmount");
    line.insert(QStringLiteral("NeedPayAmount"), need);
    line.insert(QStringLiteral("RealPayAmount"), real);
    // With 100 needed and 30 really paid, 70 is open; without a RealPayAmount the whole 100 is.
    // The line starts out settling all of it, with no adjustment, so NowCollated and Amount begin
    // equal.
    const Decimal open = real.isNull() ? amountOf(need) : amountOf(need) - amountOf(real);
    line.insert(QStringLiteral("NowCollated"), open.toVariant());
    line.insert(QStringLiteral("Adjust"), Decimal().toVariant());
    line.insert(QStringLiteral("Amount"), open.toVariant());
    return line;
}

// serial is the caller's running number and moves on only for lines really added: at 3, with one
// picked bill already present and one new, the new line gets 4 and serial ends at 4.
QStringList appendPaidBills(DataSet &lines, const QList<QVariantMap> &picked, int &serial)
{
    QStringList already;
    const int payNo = lines.fieldIndex(QStringLiteral("PayOrderNo"));
    QSet<QString> present;
    for (int r = 0; r < lines.recordCount(); ++r)
        present.insert(lines.valueAt(r, payNo).toString());
    for (const QVariantMap &row : picked) {
        const QVariantMap line = paidBillLine(row);
        const QString no = line.value(QStringLiteral("PayOrderNo")).toString();
        if (present.contains(no)) {
            already << no;
            continue;
        }
        // Remembering the number at once also catches a bill that occurs twice within the same
        // pick.
        present.insert(no);
        lines.append();
        lines.setValue(QStringLiteral("SerialNo"), ++serial);
        // Keys for which the lines have no field are passed over silently, so a misspelt key in
        // paidBillLine would show up only as an empty column.
        for (auto it = line.cbegin(); it != line.cend(); ++it)
            if (lines.hasField(it.key()))
                lines.setValue(it.key(), it.value());
        lines.post();
    }
    return already;
}

} // namespace tolvex::bills
