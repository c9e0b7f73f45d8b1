#pragma once

#include "bills/engine/BillValues.h"
#include "platform/db/Connection.h"

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace tolvex::test {

// The books of the purchase postings, and what they must equal when they are
// worked out again from the audited bills alone:
// - the stock of each goods in each store is the sum of the audited receipts'
//   lines (received in, returned out; red copies negative);
// - the supplier's payable is the sum of the audited receipts that were not
//   settled at once; its advance the sum of the audited prepayments;
// - the settlement account is minus the sum of the audited payments;
// - no order line has more received than ordered or more returned than
//   received, and no bill was generated twice from one source.
struct Ledger
{
    QMap<QString, Decimal> stock; // "goods/store"
    Decimal needPay;
    Decimal advance;
    Decimal account;
    QMap<QString, Decimal> received; // order line "no/serial" -> InStoreQty
    QMap<QString, Decimal> returned;
    QMap<QString, int> finished;
    int bills = 0;

    bool operator==(const Ledger &o) const = default;

    QString describe() const
    {
        QStringList s;
        for (auto it = stock.cbegin(); it != stock.cend(); ++it)
            s << it.key() + QLatin1Char('=') + it.value().toString();
        return QStringLiteral("stock{%1} NeedPay %2 Advance %3 account %4 bills %5")
            .arg(s.join(','), needPay.toString(), advance.toString(), account.toString())
            .arg(bills);
    }
};

inline Ledger readBooks(Connection &c)
{
    Ledger l;
    QSqlQuery q = c.exec(QStringLiteral("SELECT GoodsNo, StoreNo, Quantity FROM CKCurrStore"));
    while (q.next()) {
        const Decimal v = bills::amountOf(q.value(2));
        if (!v.isZero())
            l.stock.insert(q.value(0).toString() + QLatin1Char('/') + q.value(1).toString(), v);
    }
    l.needPay = bills::amountOf(c.scalar(QStringLiteral("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S1'")));
    l.advance = bills::amountOf(c.scalar(QStringLiteral("SELECT AdvanceAmount FROM JBSupplier WHERE SupplierNo = 'S1'")));
    l.account = bills::amountOf(c.scalar(QStringLiteral("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '001'")));
    q = c.exec(QStringLiteral("SELECT OrderNo, SerialNo, InStoreQty, ReturnQty FROM JHOrderDetail"));
    while (q.next()) {
        const QString key = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        l.received.insert(key, bills::amountOf(q.value(2)));
        l.returned.insert(key, bills::amountOf(q.value(3)));
    }
    q = c.exec(QStringLiteral("SELECT OrderNo, COALESCE(FinishFlag,0) FROM JHOrder"));
    while (q.next())
        l.finished.insert(q.value(0).toString(), q.value(1).toInt());
    for (const char *t : {"JHOrder", "JHReOrder", "CKJHCheck", "JHPay"})
        l.bills += c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t)).toInt();
    return l;
}

// The books as the audited bills say they must be (stock, payable, advance,
// account). Returns what differs, empty when all agree.
inline QStringList ledgerMismatches(Connection &c)
{
    QStringList out;
    QMap<QString, Decimal> stock;
    QSqlQuery q = c.exec(QStringLiteral(
        "SELECT d.GoodsNo, m.StoreNo, m.InOutTypeNo, d.Quantity FROM CKJHCheck m JOIN CKJHCheckDetail d "
        "ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1"));
    while (q.next()) {
        const QString key = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        const Decimal qty = bills::amountOf(q.value(3));
        stock[key] += q.value(2).toInt() == 2 ? -qty : qty;
    }
    const Ledger books = readBooks(c);
    QMap<QString, Decimal> expected;
    for (auto it = stock.cbegin(); it != stock.cend(); ++it)
        if (!it.value().isZero())
            expected.insert(it.key(), it.value());
    if (expected != books.stock) {
        QStringList e;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            e << it.key() + QLatin1Char('=') + it.value().toString();
        out << QStringLiteral("stock: books %1, bills {%2}").arg(books.describe(), e.join(','));
    }
    Decimal needPay;
    q = c.exec(QStringLiteral("SELECT InOutTypeNo, Amount FROM CKJHCheck WHERE CheckFlag = 1 AND COALESCE(CollateType,0) <> 1"));
    while (q.next())
        needPay += q.value(0).toInt() == 2 ? -bills::amountOf(q.value(1)) : bills::amountOf(q.value(1));
    if (needPay != books.needPay)
        out << QStringLiteral("NeedPay %1, bills %2").arg(books.needPay.toString(), needPay.toString());
    const Decimal advance = bills::amountOf(c.scalar(QStringLiteral("SELECT SUM(Amount) FROM JHPay WHERE CheckFlag = 1 AND PayType = 2")));
    if (advance != books.advance)
        out << QStringLiteral("AdvanceAmount %1, bills %2").arg(books.advance.toString(), advance.toString());
    const Decimal paid = bills::amountOf(c.scalar(QStringLiteral("SELECT SUM(Amount) FROM JHPay WHERE CheckFlag = 1")));
    if (-paid != books.account)
        out << QStringLiteral("account %1, bills %2").arg(books.account.toString(), (-paid).toString());
    // Fulfilment stays within the order.
    q = c.exec(QStringLiteral("SELECT d.OrderNo, d.SerialNo FROM JHOrderDetail d JOIN JHOrder m ON m.OrderNo = d.OrderNo "
                              "WHERE COALESCE(m.RedFlag,0) = 0 AND (ABS(COALESCE(d.InStoreQty,0)) > ABS(COALESCE(d.Quantity,0)) "
                              "OR COALESCE(d.ReturnQty,0) > COALESCE(d.InStoreQty,0) OR COALESCE(d.ReturnQty,0) < 0 "
                              "OR COALESCE(d.InStoreQty,0) < 0)"));
    while (q.next())
        out << QStringLiteral("order line %1/%2 out of range").arg(q.value(0).toString(), q.value(1).toString());
    // One generated receipt and one generated payment per source at most
    // (red ones apart), and each names an audited source.
    for (const char *t : {"CKJHCheck", "JHPay"}) {
        q = c.exec(QStringLiteral("SELECT BillOrderNo, COUNT(*) FROM %1 WHERE COALESCE(RedFlag,0) = 0 "
                                  "AND Memo LIKE '%方式生成' GROUP BY BillOrderNo HAVING COUNT(*) > 1")
                       .arg(QString::fromLatin1(t)));
        while (q.next())
            out << QStringLiteral("%1 generated %2 times from %3").arg(QString::fromLatin1(t)).arg(q.value(1).toInt()).arg(q.value(0).toString());
    }
    q = c.exec(QStringLiteral("SELECT OrderNo FROM JHOrder WHERE COALESCE(CheckFlag,0) = 0 AND "
                              "(COALESCE(CKJHCheckOrderNO,'') <> '' OR COALESCE(JHPayOrderNO,'') <> '')"));
    while (q.next())
        out << QStringLiteral("unaudited order %1 still names generated bills").arg(q.value(0).toString());
    // A bill is reversed at most once.
    q = c.exec(QStringLiteral("SELECT Memo, COUNT(*) FROM JHOrder WHERE RedFlag = 1 GROUP BY Memo HAVING COUNT(*) > 1"));
    while (q.next())
        out << QStringLiteral("%1 red copies: %2").arg(q.value(1).toInt()).arg(q.value(0).toString());
    return out;
}

} // namespace tolvex::test
