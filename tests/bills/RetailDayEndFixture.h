#pragma once

#include "bills/retail/RetailDayEnd.h"
#include "tests/common/PostingFixture.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

namespace tolvex::test {

// One till sale line as a test writes it: amounts follow quantity x price.
struct TillLine
{
    QString goodsNo;
    QString quantity;
    QString price = QStringLiteral("2");
    QVariant discount = 100;
    QString ckPrice = QStringLiteral("1");
    QVariant memo;
};

// An account set with stores K1, K2 and goods G1 to G3, where the tests
// write till bills as the till's upload leaves them and run the day-end.
class RetailDayEndDb : public PostingDb
{
public:
    static bills::BillEnv dayEndEnv(bool minusStorage = true)
    {
        bills::BillEnv env;
        env.userNo = QStringLiteral("001");
        env.userName = QStringLiteral("日结员");
        env.orgDptNo = QStringLiteral("01");
        env.getBillType = 1;
        env.orderNoLength = 4;
        env.minusStorage = minusStorage;
        return env;
    }

    // A till bill of `lines`; `adjust` is what the till rounded off.
    static void writeTillBill(Connection &c, const QString &no, const QString &when, const QString &store,
                              const QVariant &employee, const QList<TillLine> &lines, const char *adjust = "0",
                              const QVariant &memo = {})
    {
        Decimal total;
        int serial = 0;
        for (const TillLine &l : lines) {
            const Decimal qty = *Decimal::parse(l.quantity);
            const Decimal price = *Decimal::parse(l.price);
            const Decimal amount = qty * price;
            total += amount;
            c.exec(QStringLiteral("INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, "
                                  "Discount, Amount, CKPrice, CKAmount, Memo) VALUES (:o, :s, :g, :q, :p, :d, :a, "
                                  ":cp, :ca, :m)"),
                   {{"o", no}, {"s", ++serial}, {"g", l.goodsNo}, {"q", qty.toVariant()}, {"p", price.toVariant()},
                    {"d", l.discount}, {"a", amount.toVariant()}, {"cp", Decimal::parse(l.ckPrice)->toVariant()},
                    {"ca", (qty * *Decimal::parse(l.ckPrice)).toVariant()}, {"m", l.memo}});
        }
        const Decimal adj = *Decimal::parse(adjust);
        c.exec(QStringLiteral("INSERT INTO QTSaleOrder (OrderNo, OrderDate, StoreNo, ShopNo, EmployeeNo, Amount, "
                              "RealAmount, AdjustAmount, TotalFlag, Memo) VALUES (:o, :d, :s, 'P1', :e, :a, :r, :j, "
                              "0, :m)"),
               {{"o", no}, {"d", QDateTime::fromString(when, Qt::ISODate)}, {"s", store},
                {"e", employee.isValid() ? employee : QVariant(QMetaType::fromType<QString>())},
                {"a", total.toVariant()}, {"r", (total - adj).toVariant()}, {"j", adj.toVariant()}, {"m", memo}});
    }

    // After a run's process was killed: on PostgreSQL its session may still
    // be ending (a commit it sent before the kill may still be applied);
    // waits until no other session is on the database, so that what the test
    // reads next is what stays.
    static void waitForKilledSessions(Connection &c)
    {
        if (!c.isPostgres())
            return;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000
               && c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND pid <> pg_backend_pid()"))
                          .toInt()
                      > 0)
            QThread::msleep(10);
    }

protected:
    void SetUp() override
    {
        PostingDb::SetUp();
        addStore(QStringLiteral("K1"));
        addStore(QStringLiteral("K2"));
        addGoods(QStringLiteral("G1"), "1.5");
        addGoods(QStringLiteral("G2"), "3");
        addGoods(QStringLiteral("G3"), "0.25");
        exec(QStringLiteral("UPDATE JBAccountDetail SET Amount = 0 WHERE AccSubjectNo = '003'"));
    }

    void till(const QString &no, const QString &when, const QString &store, const QVariant &employee,
              const QList<TillLine> &lines, const char *adjust = "0", const QVariant &memo = {})
    {
        writeTillBill(conn(), no, when, store, employee, lines, adjust, memo);
    }

    bills::DayEndOutcome dayEnd(bool minusStorage = true)
    {
        bills::RetailDayEnd run(conn(), dayEndEnv(minusStorage));
        return run.run();
    }

    int count(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    // The generated sales orders (S) and returns (R) with their lines, in a
    // form a case can spell: "S 2026-12-01 K1 E1 adj 0.3: G1 2x2=4; ...".
    QStringList shape()
    {
        QStringList out;
        for (const char *kind : {"S", "R"}) {
            const QString table = QString::fromLatin1(kind) == QLatin1String("S") ? QStringLiteral("XSOrder")
                                                                                   : QStringLiteral("XSReOrder");
            QSqlQuery q = conn().exec(
                QStringLiteral("SELECT OrderNo, OrderDate, StoreNo, EmployeeNo, tmpAdjAmount FROM %1 "
                               "ORDER BY OrderDate, StoreNo, COALESCE(EmployeeNo, '')")
                    .arg(table));
            QList<std::pair<QString, QString>> orders; // number, heading
            while (q.next())
                orders.append({q.value(0).toString(),
                               QStringLiteral("%1 %2 %3 %4 adj %5:")
                                   .arg(QLatin1String(kind), q.value(1).toDate().toString(Qt::ISODate),
                                        q.value(2).toString(),
                                        q.value(3).isNull() ? QStringLiteral("-") : q.value(3).toString(),
                                        decOf(q.value(4)).toString())});
            for (const auto &[orderNo, text] : orders) {
                QSqlQuery l = conn().exec(
                    QStringLiteral("SELECT GoodsNo, Quantity, Price, Discount, Memo, Amount FROM %1Detail "
                                   "WHERE OrderNo = :o ORDER BY SerialNo")
                        .arg(table),
                    {{"o", orderNo}});
                QStringList lines;
                while (l.next()) {
                    QString line = QStringLiteral("%1 %2x%3=%4")
                                       .arg(l.value(0).toString(), decOf(l.value(1)).toString(),
                                            decOf(l.value(2)).toString(), decOf(l.value(5)).toString());
                    if (decOf(l.value(3)) != dec("100"))
                        line += QStringLiteral(" d") + decOf(l.value(3)).toString();
                    if (!l.value(4).toString().isEmpty())
                        line += QStringLiteral(" '") + l.value(4).toString() + QLatin1Char('\'');
                    lines << line;
                }
                out << text + QLatin1Char(' ') + lines.join(QStringLiteral("; "));
            }
        }
        return out;
    }
};

// Differences between what the posted till bills hold and what the day-end
// booked: per goods and store the quantities and amounts of the sales orders
// less the returns, of the stock-out bills and of the stock itself (against
// `stockBefore`, goods|store -> quantity), and the settlement account and the
// receipts against the money the tills took. Empty when all agree.
QStringList dayEndLedgerMismatches(Connection &c, const QHash<QString, Decimal> &stockBefore,
                                   const Decimal &accountBefore);

} // namespace tolvex::test
