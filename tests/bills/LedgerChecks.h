#pragma once

#include "bills/engine/BillValues.h"
#include "platform/db/Connection.h"

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace tolvex::test {

// The books of the purchase and sales postings, and what they must equal when
// they are worked out again from the audited bills alone:
// - the stock of each goods in each store is the sum of the audited stock
//   bills' lines (received in, sent back out; delivered out, taken back in;
//   red copies negative);
// - the supplier's payable (the client's receivable) is the sum of the
//   audited stock bills that were not settled at once; the advances the sums
//   of the audited prepayments;
// - the settlement account is the sum of the audited receipts minus the sum
//   of the audited payments;
// - no order line has more received (delivered) than ordered or more returned
//   than received (delivered), and no bill was generated twice from one source.
struct Ledger
{
    QMap<QString, Decimal> stock; // "goods/store"
    Decimal needPay;
    Decimal advance;
    Decimal account;
    Decimal needRecive;
    Decimal clientAdvance;
    QMap<QString, Decimal> received; // order line "no/serial" -> InStoreQty (OutStoreQty)
    QMap<QString, Decimal> returned;
    QMap<QString, int> finished;
    int bills = 0;

    bool operator==(const Ledger &o) const = default;

    QString describe() const
    {
        QStringList s;
        for (auto it = stock.cbegin(); it != stock.cend(); ++it)
            s << it.key() + QLatin1Char('=') + it.value().toString();
        return QStringLiteral("stock{%1} NeedPay %2 Advance %3 account %4 NeedRecive %5 client advance %6 bills %7")
            .arg(s.join(','), needPay.toString(), advance.toString(), account.toString(), needRecive.toString(),
                 clientAdvance.toString())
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
    l.needRecive = bills::amountOf(c.scalar(QStringLiteral("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C1'")));
    l.clientAdvance = bills::amountOf(c.scalar(QStringLiteral("SELECT AdvanceAmount FROM JBClient WHERE ClientNo = 'C1'")));
    for (const char *sql : {"SELECT OrderNo, SerialNo, InStoreQty, ReturnQty FROM JHOrderDetail",
                            "SELECT OrderNo, SerialNo, OutStoreQty, ReturnQty FROM XSOrderDetail"}) {
        q = c.exec(QString::fromLatin1(sql));
        while (q.next()) {
            const QString key = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
            l.received.insert(key, bills::amountOf(q.value(2)));
            l.returned.insert(key, bills::amountOf(q.value(3)));
        }
    }
    for (const char *sql : {"SELECT OrderNo, COALESCE(FinishFlag,0) FROM JHOrder",
                            "SELECT OrderNo, COALESCE(FinishFlag,0) FROM XSOrder"}) {
        q = c.exec(QString::fromLatin1(sql));
        while (q.next())
            l.finished.insert(q.value(0).toString(), q.value(1).toInt());
    }
    for (const char *t : {"JHOrder", "JHReOrder", "CKJHCheck", "JHPay", "XSOrder", "XSReOrder", "CKXSCheck", "XSReceive"})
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
    q = c.exec(QStringLiteral(
        "SELECT d.GoodsNo, m.StoreNo, m.InOutTypeNo, d.Quantity FROM CKXSCheck m JOIN CKXSCheckDetail d "
        "ON d.OrderNo = m.OrderNo WHERE m.CheckFlag = 1"));
    while (q.next()) {
        const QString key = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        const Decimal qty = bills::amountOf(q.value(3));
        stock[key] += q.value(2).toInt() == 2 ? qty : -qty;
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
    // Per side: the partner's balance is what the audited stock bills not
    // settled at once owe, less what the payments entered in their own window
    // settle (kinds 1, 3, 5; kind 4 adds); the advance is what the
    // prepayments (kind 2, also generated ones) and kind 4 add, less kind 3;
    // the account takes the money of kinds 1, 2, 5 (kind 1 without what was
    // written off), in for receipts and out for payments; and every stock
    // bill's paid and written-off amounts are the sums of the audited lines
    // that paid it (the red copy of a bill paid later carries its negated
    // amounts, paid by no line).
    struct Side
    {
        const char *stock, *pay, *payLines, *party, *owedColumn;
        Decimal owedBook, advanceBook;
        int accountSign;
    };
    const Side sides[] = {{"CKJHCheck", "JHPay", "JHPayDetail", "supplier", "NeedPay", books.needPay, books.advance, -1},
                          {"CKXSCheck", "XSReceive", "XSReceiveDetail", "client", "NeedRecive", books.needRecive,
                           books.clientAdvance, 1}};
    Decimal account;
    for (const Side &side : sides) {
        const QString stockTable = QString::fromLatin1(side.stock);
        const QString payTable = QString::fromLatin1(side.pay);
        Decimal owed;
        q = c.exec(QStringLiteral("SELECT InOutTypeNo, Amount FROM %1 WHERE CheckFlag = 1 AND COALESCE(CollateType,0) <> 1")
                       .arg(stockTable));
        while (q.next())
            owed += q.value(0).toInt() == 2 ? -bills::amountOf(q.value(1)) : bills::amountOf(q.value(1));
        Decimal advance;
        q = c.exec(QStringLiteral("SELECT PayType, Amount, COALESCE(TAdjustAmount,0), COALESCE(BillOrderNo,'') FROM %1 "
                                  "WHERE CheckFlag = 1").arg(payTable));
        while (q.next()) {
            const int kind = q.value(0).toInt();
            const Decimal amount = bills::amountOf(q.value(1));
            const bool generated = !q.value(3).toString().isEmpty();
            if (!generated && (kind == 1 || kind == 3 || kind == 5))
                owed -= amount;
            if (kind == 4) {
                owed += amount;
                advance += amount;
            }
            if (kind == 2)
                advance += amount;
            if (kind == 3)
                advance -= amount;
            if (kind == 1 || kind == 2 || kind == 5)
                account += Decimal(side.accountSign) * (amount - bills::amountOf(q.value(2)));
        }
        if (owed != side.owedBook)
            out << QStringLiteral("%1 %2 %3, bills %4").arg(QString::fromLatin1(side.party), QString::fromLatin1(side.owedColumn),
                                                           side.owedBook.toString(), owed.toString());
        if (advance != side.advanceBook)
            out << QStringLiteral("%1 AdvanceAmount %2, bills %3").arg(QString::fromLatin1(side.party),
                                                                       side.advanceBook.toString(), advance.toString());
        q = c.exec(QStringLiteral("SELECT b.OrderNo, COALESCE(b.PayAmount,0), COALESCE(b.AdjustAmount,0), "
                                  "(SELECT COALESCE(SUM(l.NowCollated),0) FROM %2 l JOIN %3 p ON p.OrderNo = l.OrderNo "
                                  " WHERE p.CheckFlag = 1 AND l.TableType = 1 AND l.PayOrderNo = b.OrderNo), "
                                  "(SELECT COALESCE(SUM(l.Adjust),0) FROM %2 l JOIN %3 p ON p.OrderNo = l.OrderNo "
                                  " WHERE p.CheckFlag = 1 AND l.TableType = 1 AND l.PayOrderNo = b.OrderNo) "
                                  "FROM %1 b WHERE b.CheckFlag = 1 AND (COALESCE(b.RedFlag,0) = 0 OR b.CollateType = 1)")
                       .arg(stockTable, QString::fromLatin1(side.payLines), payTable));
        while (q.next()) {
            if (bills::amountOf(q.value(1)) != bills::amountOf(q.value(3))
                || bills::amountOf(q.value(2)) != bills::amountOf(q.value(4)))
                out << QStringLiteral("%1 %2 paid %3/%4, its payment lines %5/%6")
                           .arg(stockTable, q.value(0).toString(), bills::amountOf(q.value(1)).toString(),
                                bills::amountOf(q.value(2)).toString(), bills::amountOf(q.value(3)).toString(),
                                bills::amountOf(q.value(4)).toString());
        }
    }
    if (account != books.account)
        out << QStringLiteral("account %1, bills %2").arg(books.account.toString(), account.toString());
    // Fulfilment stays within the order.
    q = c.exec(QStringLiteral("SELECT d.OrderNo, d.SerialNo FROM JHOrderDetail d JOIN JHOrder m ON m.OrderNo = d.OrderNo "
                              "WHERE COALESCE(m.RedFlag,0) = 0 AND (ABS(COALESCE(d.InStoreQty,0)) > ABS(COALESCE(d.Quantity,0)) "
                              "OR COALESCE(d.ReturnQty,0) > COALESCE(d.InStoreQty,0) OR COALESCE(d.ReturnQty,0) < 0 "
                              "OR COALESCE(d.InStoreQty,0) < 0)"));
    while (q.next())
        out << QStringLiteral("order line %1/%2 out of range").arg(q.value(0).toString(), q.value(1).toString());
    q = c.exec(QStringLiteral("SELECT d.OrderNo, d.SerialNo FROM XSOrderDetail d JOIN XSOrder m ON m.OrderNo = d.OrderNo "
                              "WHERE COALESCE(m.RedFlag,0) = 0 AND (ABS(COALESCE(d.OutStoreQty,0)) > ABS(COALESCE(d.Quantity,0)) "
                              "OR COALESCE(d.ReturnQty,0) > COALESCE(d.OutStoreQty,0) OR COALESCE(d.ReturnQty,0) < 0 "
                              "OR COALESCE(d.OutStoreQty,0) < 0)"));
    while (q.next())
        out << QStringLiteral("sales order line %1/%2 out of range").arg(q.value(0).toString(), q.value(1).toString());
    // One generated receipt and one generated payment per source at most
    // (red ones apart), and each names an audited source.
    for (const char *t : {"CKJHCheck", "JHPay", "CKXSCheck", "XSReceive"}) {
        q = c.exec(QStringLiteral("SELECT BillOrderNo, COUNT(*) FROM %1 WHERE COALESCE(RedFlag,0) = 0 "
                                  "AND Memo LIKE '%方式生成' GROUP BY BillOrderNo HAVING COUNT(*) > 1")
                       .arg(QString::fromLatin1(t)));
        while (q.next())
            out << QStringLiteral("%1 generated %2 times from %3").arg(QString::fromLatin1(t)).arg(q.value(1).toInt()).arg(q.value(0).toString());
    }
    for (const char *sql : {"SELECT OrderNo FROM JHOrder WHERE COALESCE(CheckFlag,0) = 0 AND "
                            "(COALESCE(CKJHCheckOrderNO,'') <> '' OR COALESCE(JHPayOrderNO,'') <> '')",
                            "SELECT OrderNo FROM XSOrder WHERE COALESCE(CheckFlag,0) = 0 AND "
                            "(COALESCE(CKXSCheckOrderNo,'') <> '' OR COALESCE(XSReceiveOrderNo,'') <> '')"}) {
        q = c.exec(QString::fromLatin1(sql));
        while (q.next())
            out << QStringLiteral("unaudited order %1 still names generated bills").arg(q.value(0).toString());
    }
    // A bill is reversed at most once.
    for (const char *t : {"JHOrder", "XSOrder"}) {
        q = c.exec(QStringLiteral("SELECT Memo, COUNT(*) FROM %1 WHERE RedFlag = 1 GROUP BY Memo HAVING COUNT(*) > 1")
                       .arg(QString::fromLatin1(t)));
        while (q.next())
            out << QStringLiteral("%1 red copies: %2").arg(q.value(1).toInt()).arg(q.value(0).toString());
    }
    return out;
}

} // namespace tolvex::test
