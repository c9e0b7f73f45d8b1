/*
 * Answers which bills a payment or receipt can settle, what each is worth, and whether a payment
 * already names a given bill. paidBillDue and settledWithinDue return SQL expressions for use
 * inside a larger statement, the first giving an amount and the second a test on two amounts. Only
 * payingBill runs a query, and kPaidTables tells it where to look.
 */
#include "bills/engine/PaidBills.h"

#include "platform/db/Connection.h"

namespace tolvex::bills {

namespace {

struct PaidTable
{
    const char *table;
    const char *payTable;
    int tableType;
    const char *generatedStock; // an order: the stock bill its audit generates
};

// An order's row carries the type of the stock bill it generates, because the payment lines are
// searched for that bill's number and not for the order's own.
const PaidTable kPaidTables[] = {
    {"CKJHCheck", "JHPay", 1, nullptr},       {"JHExpense", "JHPay", 2, nullptr},
    {"CKXSCheck", "XSReceive", 1, nullptr},   {"XSExpense", "XSReceive", 2, nullptr},
    {"JHOrder", "JHPay", 1, "CKJHCheck"},     {"JHReOrder", "JHPay", 1, "CKJHCheck"},
    {"XSOrder", "XSReceive", 1, "CKXSCheck"}, {"XSReOrder", "XSReceive", 1, "CKXSCheck"},
};

} // namespace

QList<PaidBillKind> paidBillKinds(bool sales)
{
    if (sales)
        return {{1, QStringLiteral("CKXSCheck")}, {2, QStringLiteral("XSExpense")}};
    return {{1, QStringLiteral("CKJHCheck")}, {2, QStringLiteral("JHExpense")}};
}

// The sales side mirrors the purchase side. For an Amount of 80, JHExpense gives 80 when the
// partner advanced it and -80 when we did, XSExpense gives -80 and 80. Other expense kinds are due
// 0.
QString paidBillDue(const QString &table, const QString &a)
{
    if (table.compare(QLatin1String("JHExpense"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("XSExpense"), Qt::CaseInsensitive) == 0) {
        // The kind is stored as its code; older books hold the item's text.
        const bool sales = table.startsWith(QLatin1String("XS"), Qt::CaseInsensitive);
        const QString partner = QStringLiteral("TRIM(%1.ExpenseType) IN ('1', '对方垫付')").arg(a);
        const QString ours = QStringLiteral("TRIM(%1.ExpenseType) IN ('2', '我方垫付')").arg(a);
        return QStringLiteral("(CASE WHEN %1 THEN %3COALESCE(%5.Amount,0) WHEN %2 THEN %4COALESCE(%5.Amount,0) ELSE 0 END)")
            .arg(partner, ours, sales ? QStringLiteral("-") : QString(), sales ? QString() : QStringLiteral("-"), a);
    }
    // A missing InOutTypeNo counts as 1, so only type 2 turns the amount negative.
    return QStringLiteral("(CASE WHEN COALESCE(%1.InOutTypeNo,1) = 2 THEN -COALESCE(%1.Amount,0) ELSE COALESCE(%1.Amount,0) END)")
        .arg(a);
}

QString settledWithinDue(const QString &settled, const QString &due)
{
    // Rounding drops remainders past the fourth decimal: 100.00004 settled against 100 passes,
    // 100.0001 does not. The second branch below serves negative dues: a due of -50 accepts -20
    // but neither -60 nor 10.
    const QString s = QStringLiteral("ROUND(%1, 4)").arg(settled);
    return QStringLiteral("((%2 >= 0 AND %1 >= 0 AND %1 <= %2) OR (%2 <= 0 AND %1 <= 0 AND %1 >= %2))").arg(s, due);
}

QString payingBill(Connection &conn, const QString &table, const QString &orderNo)
{
    for (const PaidTable &t : kPaidTables) {
        if (table.compare(QLatin1String(t.table), Qt::CaseInsensitive) != 0)
            continue;
        const QString pay = QString::fromLatin1(t.payTable);
        const QString named = t.generatedStock
                                  ? QStringLiteral("l.PayOrderNo IN (SELECT s.OrderNo FROM %1 s WHERE s.BillOrderNo = :n)")
                                        .arg(QString::fromLatin1(t.generatedStock))
                                  : QStringLiteral("l.PayOrderNo = :n");
        // MIN over no rows is NULL, so a bill without a payment gives an empty string, just as an
        // unlisted table does. Red copies, reversed payments and payments with a BillOrderNo of
        // their own do not count.
        return conn.scalar(QStringLiteral("SELECT MIN(p.OrderNo) FROM %1Detail l JOIN %1 p ON p.OrderNo = l.OrderNo "
                                          "WHERE l.TableType = :t AND %2 AND COALESCE(p.BillOrderNo,'') = '' "
                                          "AND COALESCE(p.RedFlag,0) <> 1 AND COALESCE(p.HasRed,0) <> 1")
                               .arg(pay, named),
                           {{QStringLiteral("n"), orderNo}, {QStringLiteral("t"), t.tableType}})
            .toString();
    }
    return {};
}

} // namespace tolvex::bills
