/*
 * Checks what one day-end run books from till bills: grouping and merging, the contents of the
 * generated bills, refusals, and agreement of all ledgers. A test writes bills with till(), runs
 * dayEnd(), then compares shape() or single columns with literal values. Most posting tests end
 * with dayEndLedgerMismatches, defined here and used by the race tests as well, which recomputes
 * the totals from the tables. Tests that loop over cases call SetUp() again for each one, because
 * all cases work on the same connection and reuse bill numbers.
 */
#include "tests/bills/RetailDayEndFixture.h"

#include <QHash>
#include <QThread>

#include <random>
#include <thread>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace tolvex::test {

// Each source is summed in SQL per goods and store and brought to the sign of the till, where a
// return is negative. The sums are then compared key by key, and the money once for the whole
// database. A posted bill without lines adds neither an amount nor its rounding to the money
// taken.
QStringList dayEndLedgerMismatches(Connection &c, const QHash<QString, Decimal> &stockBefore,
                                   const Decimal &accountBefore)
{
    struct Sums
    {
        Decimal qty;
        Decimal amount;
    };
    // Adds to the entry instead of replacing it, because orders and returns, or stock bills out
    // and in, are read by separate calls into the same map and often share a key. The factor k
    // only carries the sign.
    auto read = [&c](const QString &sql, QHash<QString, Sums> &into, int sign) {
        QSqlQuery q = c.exec(sql);
        while (q.next()) {
            Sums &s = into[q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()];
            const Decimal k = Decimal::fromRaw(sign * 10000);
            s.qty += Decimal::fromVariant(q.value(2)) * k;
            s.amount += Decimal::fromVariant(q.value(3)) * k;
        }
    };
    QHash<QString, Sums> till, orders, stockBills;
    // Only posted till bills count here, whereas the generated orders and stock bills below are
    // read without such a filter, so an order left behind by a failed run would appear as a
    // difference.
    read(QStringLiteral("SELECT d.GoodsNo, o.StoreNo, SUM(d.Quantity), SUM(d.Amount) FROM QTSaleOrderDetail d "
                        "JOIN QTSaleOrder o ON o.OrderNo = d.OrderNo WHERE o.TotalFlag = 1 GROUP BY d.GoodsNo, o.StoreNo"),
         till, 1);
    // Returns hold positive quantities, hence the sign. A till bill with 3 and -1 of one goods
    // nets to 2, and so do its order of 3 and its return of 1.
    for (const auto &[table, sign] : {std::pair{"XSOrder", 1}, std::pair{"XSReOrder", -1}})
        read(QStringLiteral("SELECT d.GoodsNo, m.StoreNo, SUM(d.Quantity), SUM(d.Amount) FROM %1Detail d "
                            "JOIN %1 m ON m.OrderNo = d.OrderNo GROUP BY d.GoodsNo, m.StoreNo")
                 .arg(QLatin1String(table)),
             orders, sign);
    // Type 1 is the bill that takes goods out for an order and type 2 the one that brings them
    // back for a return, so type 2 is subtracted.
    for (int type : {1, 2})
        read(QStringLiteral("SELECT d.GoodsNo, m.StoreNo, SUM(d.Quantity), SUM(d.Amount) FROM CKXSCheckDetail d "
                            "JOIN CKXSCheck m ON m.OrderNo = d.OrderNo WHERE m.InOutTypeNo = %1 "
                            "GROUP BY d.GoodsNo, m.StoreNo")
                 .arg(type),
             stockBills, type == 1 ? 1 : -1);
    QHash<QString, Decimal> stockNow;
    QSqlQuery q = c.exec(QStringLiteral("SELECT GoodsNo, StoreNo, Quantity FROM CKCurrStore"));
    while (q.next())
        stockNow[q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()] = Decimal::fromVariant(q.value(2));

    QStringList wrong;
    QSet<QString> keys;
    // The union of the keys is needed: goods booked on one side only must be compared with the
    // zero sums that value() gives for a missing key.
    for (const auto *m : {&till, &orders, &stockBills})
        for (auto it = m->cbegin(); it != m->cend(); ++it)
            keys.insert(it.key());
    for (const QString &k : keys) {
        const Sums t = till.value(k), o = orders.value(k), s = stockBills.value(k);
        // Stock falls when goods are sold, so before less now has the till's sign. With no entry
        // in stockBefore and a stock of -4 now, 4 have moved.
        const Decimal moved = stockBefore.value(k) - stockNow.value(k);
        if (t.qty != o.qty || t.amount != o.amount)
            wrong << QStringLiteral("%1: till %2/%3, orders %4/%5")
                         .arg(k, t.qty.toString(), t.amount.toString(), o.qty.toString(), o.amount.toString());
        if (t.qty != s.qty || t.amount != s.amount)
            wrong << QStringLiteral("%1: till %2/%3, stock bills %4/%5")
                         .arg(k, t.qty.toString(), t.amount.toString(), s.qty.toString(), s.amount.toString());
        if (t.qty != moved)
            wrong << QStringLiteral("%1: till %2, stock moved %3").arg(k, t.qty.toString(), moved.toString());
    }
    // The money the tills took: their lines less what they rounded off.
    const Decimal taken =
        Decimal::fromVariant(c.scalar(QStringLiteral("SELECT SUM(d.Amount) FROM QTSaleOrderDetail d JOIN QTSaleOrder o "
                                                     "ON o.OrderNo = d.OrderNo WHERE o.TotalFlag = 1")))
        - Decimal::fromVariant(c.scalar(QStringLiteral("SELECT SUM(AdjustAmount) FROM QTSaleOrder o WHERE TotalFlag = 1 "
                                                       "AND EXISTS (SELECT 1 FROM QTSaleOrderDetail d "
                                                       "WHERE d.OrderNo = o.OrderNo)")));
    // Only the change since accountBefore counts; the tests pass zero because the fixture's SetUp
    // sets the account's amount to 0.
    const Decimal account =
        Decimal::fromVariant(c.scalar(QStringLiteral("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")))
        - accountBefore;
    // No earlier balance is taken off, so every receipt line in the table is held against the
    // tills.
    const Decimal received =
        Decimal::fromVariant(c.scalar(QStringLiteral("SELECT SUM(NowCollated) FROM XSReceiveDetail")));
    if (account != taken)
        wrong << QStringLiteral("account %1, tills took %2").arg(account.toString(), taken.toString());
    if (received != taken)
        wrong << QStringLiteral("receipts %1, tills took %2").arg(received.toString(), taken.toString());
    return wrong;
}

} // namespace tolvex::test

namespace {

class DayEndPosting : public RetailDayEndDb
{
};

// The members stand in the order of till()'s arguments, which lets the cases below be written as
// plain brace lists.
struct TillBillCase
{
    QString no;
    QString when;
    QString store;
    QVariant employee;
    QList<TillLine> lines;
    const char *adjust = "0";
};

// The expected lines are in shape()'s order: sales before returns, then by date, store and
// assistant, with bills without an assistant first in their store.
struct DayEndCase
{
    const char *name;
    QList<TillBillCase> bills;
    QStringList expected;
};

// An invalid variant; writeTillBill turns it into a null string, so the bill's EmployeeNo is
// stored as NULL.
const QVariant kNone;

// Each case runs on fresh tables and compares the orders in full, so a missing, an extra or a
// wrongly merged line fails. The first case sets bills a second before and after midnight to fix
// the day's border.
TEST_F(DayEndPosting, GroupsAndMergesTheTillLines)
{
    // In the merging case shape() does not print the cost, so the second "G1 1x2=2" without a mark
    // is the line with cost 1.2. In the rounding case B1 and B3 have positive nets (10 and 4) and
    // give the order 0.3 + 0.1 = 0.4. B2 and B4 are net returns (-4 and -6), and their -0.2 and
    // -0.05 become 0.25 on the return. B3's and B4's lines still go to both sides, which makes G1
    // 5 + 3 + 1 = 9 and G2 2 + 1 + 4 = 7.
    const QList<DayEndCase> cases{
        {"one order per day, store and sales assistant; no assistant is a group of its own",
         {{"B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "2"}}},
          {"B2", "2026-12-01T23:59:59", "K1", "E2", {{"G1", "1"}}},
          {"B3", "2026-12-01T10:00:00", "K2", "E1", {{"G1", "1"}}},
          {"B4", "2026-12-02T00:00:01", "K1", "E1", {{"G1", "1"}}},
          {"B5", "2026-12-01T11:00:00", "K1", kNone, {{"G2", "1"}}},
          {"B6", "2026-12-01T12:00:00", "K1", kNone, {{"G2", "2"}}}},
         {"S 2026-12-01 K1 - adj 0: G2 3x2=6", "S 2026-12-01 K1 E1 adj 0: G1 2x2=4",
          "S 2026-12-01 K1 E2 adj 0: G1 1x2=2", "S 2026-12-01 K2 E1 adj 0: G1 1x2=2",
          "S 2026-12-02 K1 E1 adj 0: G1 1x2=2"}},
        {"sold and returned lines of one goods in one bill are not netted; a quantity of 0 is sold",
         {{"B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "3"}, {"G1", "-1"}, {"G3", "0"}}}},
         {"S 2026-12-01 K1 E1 adj 0: G1 3x2=6; G3 0x2=0", "R 2026-12-01 K1 E1 adj 0: G1 1x2=2"}},
        {"lines merge by goods, price, discount, cost and memo (no memo and an empty one are alike)",
         {{"B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}, {"G1", "1", "2", 100, "1", QString()}}},
          {"B2", "2026-12-01T10:00:00", "K1", "E1",
           {{"G1", "2"}, {"G1", "1", "2", 100, "1", "赠品"}, {"G1", "1", "2.5"}, {"G1", "1", "2", 90},
            {"G1", "1", "2", 100, "1.2"}}}},
         {"S 2026-12-01 K1 E1 adj 0: G1 1x2=2 d90; G1 4x2=8; G1 1x2=2 '赠品'; G1 1x2=2; G1 1x2.5=2.5"}},
        {"each bill's rounding goes once to the side of its net amount, negated on a return",
         {{"B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "5"}}, "0.3"},
          {"B2", "2026-12-01T09:10:00", "K1", "E1", {{"G2", "-2"}}, "-0.2"},
          {"B3", "2026-12-01T09:20:00", "K1", "E1", {{"G1", "3"}, {"G2", "-1"}}, "0.1"},
          {"B4", "2026-12-01T09:30:00", "K1", "E1", {{"G1", "1"}, {"G2", "-4"}}, "-0.05"},
          {"B5", "2026-12-01T09:40:00", "K2", "E1", {{"G1", "1"}}, "0.07"}},
         {"S 2026-12-01 K1 E1 adj 0.4: G1 9x2=18", "S 2026-12-01 K2 E1 adj 0.07: G1 1x2=2",
          "R 2026-12-01 K1 E1 adj 0.25: G2 7x2=14"}},
    };
    for (const DayEndCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case over, since the cases reuse numbers such as B1 and expect no orders but
        // their own.
        SetUp();
        for (const TillBillCase &b : c.bills)
            till(b.no, b.when, b.store, b.employee, b.lines, b.adjust);
        const DayEndOutcome out = dayEnd();
        ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
        EXPECT_EQ(shape(), c.expected);
        EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1"), c.bills.size());
        // The goods have no stock before the run, so an empty map stands for zero everywhere.
        const QStringList wrong = dayEndLedgerMismatches(conn(), {}, Decimal());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
    }
}

TEST_F(DayEndPosting, WritesAuditedBillsOfTheRetailClient)
{
    // One bill that feeds both sides: 4 x 2.5 = 10 sold and 1 x 6 returned. Its net of 4 is
    // positive, so the rounding of 0.4 belongs to the sales order.
    till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "4", "2.5", 80, "1"}, {"G2", "-1", "6"}}, "0.4", "要发票");
    const DayEndOutcome out = dayEnd();
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    EXPECT_EQ(out.message, QStringLiteral("零售日结完成！"));
    EXPECT_EQ(out.salesOrders, 1);
    EXPECT_EQ(out.salesReturns, 1);
    // The cashier's remark stays; the run is kept in a column of its own.
    EXPECT_EQ(scalar("SELECT Memo FROM QTSaleOrder").toString(), QStringLiteral("要发票"));
    EXPECT_EQ(scalar("SELECT DayEndRun FROM QTSaleOrder").toString(), out.runId + QStringLiteral(".0"));

    QSqlQuery o = conn().exec(QStringLiteral(
        "SELECT ClientNo, RePayType, CheckFlag, FinishFlag, SettleTypeFlag, Amount, CKAmount, tmpAdjAmount, "
        "Operator, Memo, CheckMan, CheckDate FROM XSOrder"));
    ASSERT_TRUE(o.next());
    EXPECT_EQ(o.value(0).toString(), "0");
    EXPECT_EQ(o.value(1).toString(), "003");
    // Three flags folded into one number: 113 means CheckFlag 1, FinishFlag 1 and SettleTypeFlag
    // 3.
    EXPECT_EQ(o.value(2).toInt() * 100 + o.value(3).toInt() * 10 + o.value(4).toInt(), 113);
    EXPECT_EQ(decOf(o.value(5)), dec("10"));
    // The order keeps the cost the till wrote, 4 x 1 = 4, while the stock-out bill below uses the
    // goods' own cost and comes to 6.
    EXPECT_EQ(decOf(o.value(6)), dec("4"));
    EXPECT_EQ(decOf(o.value(7)), dec("0.4"));
    EXPECT_EQ(o.value(8).toString(), QStringLiteral("零售收银员"));
    EXPECT_EQ(o.value(9).toString(), QStringLiteral("零售日结单"));
    EXPECT_EQ(o.value(10).toString(), QStringLiteral("日结员"));
    // The day is asked of the database, since the bills are checked on the server's date and not
    // on the sale's date or this machine's clock.
    const QDate serverDay = scalar(QStringLiteral("SELECT ") + conn().dialect().today()).toDate();
    EXPECT_EQ(o.value(11).toDate(), serverDay);
    // The price before discount is worked back from the till's price: 2.5 at a discount of 80
    // gives 2.5 / 0.8 = 3.125.
    EXPECT_EQ(decOf(scalar("SELECT OrigPrice FROM XSOrderDetail")), dec("3.125"));
    EXPECT_EQ(scalar("SELECT GoodsName FROM XSOrderDetail").toString(), QStringLiteral("商品G1"));
    EXPECT_EQ(scalar("SELECT GoodsCode FROM CKXSCheckDetail WHERE GoodsNo = 'G2'").toString(), "GG2");

    // Stock-out bills at the goods' cost, out for the order and in for the return.
    QSqlQuery k = conn().exec(QStringLiteral(
        "SELECT InOutTypeNo, PayAmount, Amount, AdjustAmount, CKAmount, CollateType, CheckDate FROM CKXSCheck "
        "ORDER BY InOutTypeNo"));
    ASSERT_TRUE(k.next());
    EXPECT_EQ(k.value(0).toInt(), 1);
    // What the customer pays is the amount less the rounding, 10 - 0.4.
    EXPECT_EQ(decOf(k.value(1)), dec("9.6"));
    EXPECT_EQ(decOf(k.value(4)), dec("6")); // 4 x 1.5
    EXPECT_EQ(k.value(6).toDate(), serverDay);
    ASSERT_TRUE(k.next());
    EXPECT_EQ(k.value(0).toInt(), 2);
    EXPECT_EQ(decOf(k.value(1)), dec("-6")); // paid back, as its receipt says
    // The cost amount stays positive on a return, 1 x 3, although the amount paid is negative.
    EXPECT_EQ(decOf(k.value(4)), dec("3"));
    EXPECT_EQ(stock("G1", "K1"), dec("-4"));
    EXPECT_EQ(stock("G2", "K1"), dec("1"));

    // Receipts settle the money: 9.6 in, 6 back out.
    EXPECT_EQ(decOf(scalar("SELECT SUM(Amount) FROM XSReceive")), dec("4"));
    // NowCollated is net of the rounding, 9.6 - 6 = 3.6, while the Amount summed above is not, 10
    // - 6 = 4. The account must rise by the net figure.
    EXPECT_EQ(decOf(scalar("SELECT SUM(NowCollated) FROM XSReceiveDetail")), dec("3.6"));
    EXPECT_EQ(decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")), dec("3.6"));
    EXPECT_EQ(count("XSReceiveDetail", "PayOrderNo IN (SELECT OrderNo FROM CKXSCheck) AND TableType = 1"), 2);
}

TEST_F(DayEndPosting, NothingPendingWritesNothing)
{
    DayEndOutcome out = dayEnd();
    EXPECT_EQ(out.status, DayEndOutcome::Status::Nothing);
    EXPECT_EQ(out.message, QStringLiteral("没有汇总的零售数据！"));
    till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
    ASSERT_EQ(dayEnd().status, DayEndOutcome::Status::Posted);
    // B1 is flagged as posted by now, so a repeated run finds nothing pending and the order count
    // stays at one.
    out = dayEnd();
    EXPECT_EQ(out.status, DayEndOutcome::Status::Nothing);
    EXPECT_EQ(count("XSOrder"), 1);
}

TEST_F(DayEndPosting, FirstRunMakesTheRetailClientAndAccountAndRefusesRowsInTheirWay)
{
    // With the account gone, the run has to create it before it can book the 1 x 2 of this sale
    // there.
    exec("DELETE FROM JBAccountDetail WHERE AccSubjectNo = '003'");
    till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
    ASSERT_EQ(dayEnd().status, DayEndOutcome::Status::Posted);
    EXPECT_EQ(scalar("SELECT ClientCode FROM JBClient WHERE ClientNo = '0'").toString(), "RetailClient-999");
    EXPECT_EQ(scalar("SELECT ClientName FROM JBClient WHERE ClientNo = '0'").toString(), QStringLiteral("零售顾客"));
    EXPECT_EQ(scalar("SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = '003'").toString(),
              QStringLiteral("零售帐户"));
    EXPECT_EQ(decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")), dec("2"));
    // A later run finds them and leaves them as they are.
    exec("UPDATE JBClient SET ClientName = '门店散客' WHERE ClientNo = '0'");
    till("B2", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
    ASSERT_EQ(dayEnd().status, DayEndOutcome::Status::Posted);
    EXPECT_EQ(count("JBClient"), 1);
    EXPECT_EQ(scalar("SELECT ClientName FROM JBClient WHERE ClientNo = '0'").toString(), QStringLiteral("门店散客"));

    struct InTheWay
    {
        const char *name;
        const char *setup;
        const char *named; // the row the refusal names
    };
    // The retail client is known by number 0 and code RetailClient-999 together, and the account
    // by number and code likewise. Each setup keeps one of the two and changes the other, so the
    // run meets a row it can neither use nor create beside. The refusal must name that row by the
    // changed value.
    const QList<InTheWay> cases{
        {"another client holds the number",
         "UPDATE JBClient SET ClientCode = 'C-ZERO', ClientName = '老客户' WHERE ClientNo = '0'", "C-ZERO"},
        {"another client holds the code",
         "UPDATE JBClient SET ClientNo = '77', ClientName = '老客户' WHERE ClientNo = '0'", "77"},
        {"another account holds the number", "UPDATE JBAccountDetail SET AccSubjectCode = 'A3' WHERE AccSubjectNo = '003'",
         "A3"},
    };
    for (const InTheWay &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Clears what the case before changed: its client row and the account's code.
        // ensureRetailClient then creates the regular client, because the setup statements are
        // updates and need a row to work on.
        exec("DELETE FROM JBClient");
        exec("UPDATE JBAccountDetail SET AccSubjectCode = '003' WHERE AccSubjectNo = '003'");
        bills::RetailDayEnd::ensureRetailClient(conn());
        exec(QString::fromUtf8(c.setup));
        till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
        const DayEndOutcome out = dayEnd();
        EXPECT_EQ(out.status, DayEndOutcome::Status::Failed);
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("零售日结失败！失败原因:"))) << out.message.toStdString();
        EXPECT_TRUE(out.message.contains(QString::fromUtf8(c.named))) << out.message.toStdString();
        EXPECT_EQ(count("XSOrder"), 0);
        // The run must leave no claim either: a bill with DayEndRun set would not be in the state
        // the till left it in.
        EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1 OR DayEndRun IS NOT NULL"), 0);
    }
    // The last case leaves the account with code A3, so it is put back here.
    exec("UPDATE JBAccountDetail SET AccSubjectCode = '003' WHERE AccSubjectNo = '003'");
}

TEST_F(DayEndPosting, NegativeStockForbiddenPostsNothingAllowedPostsAll)
{
    // E1's order takes 2 of the 3, and E2's further 2 would leave -1. The message therefore names
    // a stock of 1, the level inside the run after the first order, though the stock is 3 again
    // once the run is undone.
    setStock("G1", "K1", "3");
    till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G2", "-1"}});
    till("B2", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "2"}});
    till("B3", "2026-12-01T10:00:00", "K1", "E2", {{"G1", "2"}});
    DayEndOutcome out = dayEnd(false);
    ASSERT_EQ(out.status, DayEndOutcome::Status::Failed);
    EXPECT_EQ(out.message, QStringLiteral("零售日结失败！失败原因:商品\"商品G1\" 的出库数量可能使库存变为负数！，"
                                          "该商品当前库存为1\r\n\r\n如果允许负库存，请在帐套参数中设置。"));
    for (const char *table : {"XSOrder", "XSReOrder", "CKXSCheck", "XSReceive", "XSOrderDetail"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1 OR DayEndRun IS NOT NULL"), 0);
    EXPECT_EQ(stock("G1", "K1"), dec("3"));
    // B1's return would have created this stock row, so its absence shows that the return was
    // undone too.
    EXPECT_FALSE(stockRow("G2", "K1").isValid());
    EXPECT_EQ(decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")), dec("0"));

    // The same three bills are posted now, which works only because the refused run left them
    // pending. Stock ends at 3 - 4 = -1.
    out = dayEnd(true);
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    EXPECT_EQ(stock("G1", "K1"), dec("-1"));
    EXPECT_EQ(stock("G2", "K1"), dec("1"));
    QHash<QString, Decimal> before{{"G1|K1", dec("3")}};
    const QStringList wrong = dayEndLedgerMismatches(conn(), before, Decimal());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
}

// The upload starts from the afterClaim hook, when the run has already fixed which bills it takes.
// B2 shares day, store and assistant with B1, so it would land in the same order if the run picked
// it up.
TEST_F(DayEndPosting, ABillUploadedDuringTheRunWaitsForTheNext)
{
    till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
    Connection other;
    ASSERT_TRUE(other.open(db().params())) << other.lastError().toStdString();
    // Declared outside the hook because on the embedded server the thread is still waiting when
    // the hook returns.
    std::thread upload;
    bills::RetailDayEnd run(conn(), dayEndEnv());
    run.afterClaim = [&] {
        upload = std::thread([&] {
            Transaction tx(other);
            writeTillBill(other, "B2", "2026-12-01T09:30:00", "K1", "E1", {{"G2", "5"}});
            tx.commit();
        });
        // PostgreSQL lets the upload finish while the run goes on; the
        // embedded server holds it until the run commits.
        if (other.isPostgres())
            upload.join();
    };
    const DayEndOutcome out = run.run();
    // Joined before the first assertion that can leave the test: destroying a thread that is still
    // joinable would end the whole program.
    if (upload.joinable())
        upload.join();
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    EXPECT_EQ(out.tillBills, 1);
    EXPECT_EQ(scalar("SELECT COALESCE(TotalFlag, 0) FROM QTSaleOrder WHERE OrderNo = 'B2'").toInt(), 0);
    EXPECT_EQ(shape(), QStringList{"S 2026-12-01 K1 E1 adj 0: G1 1x2=2"});

    ASSERT_EQ(dayEnd().status, DayEndOutcome::Status::Posted);
    EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1"), 2);
    // A later run does not add to an earlier order, so B2 gets its own although its group is the
    // same.
    EXPECT_EQ(count("XSOrder"), 2);
    const QStringList wrong = dayEndLedgerMismatches(conn(), {}, Decimal());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
}

TEST_F(DayEndPosting, EveryFailureEndsTheRunWithNothingPosted)
{
    struct Failing
    {
        const char *name;
        const char *setup;
        // Run after the case for a change that must not reach later tests; empty when there is
        // nothing to put back.
        const char *undo;
    };
    const QList<Failing> cases{
        {"a bill kind without numbering, found before the run starts",
         "DELETE FROM JBBill WHERE BillName = 'XSReceive'", "INSERT INTO JBBill (BillName, PreNo) VALUES ('XSReceive', 'SK')"},
        {"a store deleted since the sale, refused by the database after a first group was written",
         "UPDATE QTSaleOrder SET StoreNo = 'K9' WHERE OrderNo = 'B2'", ""},
    };
    for (const Failing &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        till("B1", "2026-12-01T09:00:00", "K1", "E1", {{"G1", "1"}});
        till("B2", "2026-12-01T09:00:00", "K2", "E1", {{"G1", "1"}});
        // Comes after the till bills, as the second case changes B2's store. K1's group is written
        // before K9's is refused, so there is something to undo.
        exec(QString::fromUtf8(c.setup));
        const DayEndOutcome out = dayEnd();
        EXPECT_EQ(out.status, DayEndOutcome::Status::Failed);
        EXPECT_TRUE(out.message.startsWith(QStringLiteral("零售日结失败！失败原因:"))) << out.message.toStdString();
        // The message must go on after its fixed beginning, so that the user gets a reason.
        EXPECT_GT(out.message.size(), QStringLiteral("零售日结失败！失败原因:").size());
        // Counts cannot be negative, so a sum of 0 means that each of the four tables is empty.
        EXPECT_EQ(count("XSOrder") + count("CKXSCheck") + count("XSReceive") + count("CKCurrStore"), 0);
        EXPECT_EQ(count("QTSaleOrder", "TotalFlag = 1 OR DayEndRun IS NOT NULL"), 0);
        EXPECT_EQ(decOf(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '003'")), dec("0"));
        if (*c.undo)
            exec(QString::fromUtf8(c.undo));
    }
}

// A few hundred random till sales over three days, two stores and three
// sales assistants: what the day-end books equals the tills to the cent.
TEST_F(DayEndPosting, BooksEqualTheRandomTillSalesToTheCent)
{
    // The fixed seed gives the same sequence of draws in each run, so a failure can be repeated.
    std::mt19937 rng(2412);
    const QStringList goods{"G1", "G2", "G3"};
    const QStringList prices{"1.99", "2.5", "0.33", "12.8", "7"};
    QHash<QString, Decimal> before;
    for (const QString &g : goods)
        for (const char *s : {"K1", "K2"}) {
            // The last run forbids negative stock, so 500 has to cover the sales. About 750 lines
            // with a mean of 2.3 pieces spread over six pairs of goods and store take some 286
            // from each.
            setStock(g, QString::fromLatin1(s), "500");
            before.insert(g + QLatin1Char('|') + QString::fromLatin1(s), dec("500"));
        }
    for (int i = 0; i < 300; ++i) {
        QList<TillLine> lines;
        const int n = 1 + int(rng() % 4);
        for (int j = 0; j < n; ++j) {
            TillLine l;
            l.goodsNo = goods.at(int(rng() % goods.size()));
            // About one line in seven is a return of 1 to 3. The cast comes before the minus
            // because the generator's numbers are unsigned and would wrap round.
            l.quantity = QString::number(rng() % 7 == 0 ? -int(1 + rng() % 3) : int(1 + rng() % 5));
            l.price = prices.at(int(rng() % prices.size()));
            l.discount = rng() % 5 == 0 ? QVariant(90) : QVariant(100);
            l.memo = rng() % 9 == 0 ? QVariant(QStringLiteral("赠")) : QVariant();
            lines << l;
        }
        const char *adjusts[] = {"0", "0.01", "0.05", "-0.03", "0.09"};
        // About a quarter of the bills have no assistant; the others go to E0, E1 or E2.
        const QVariant employee = rng() % 4 == 0 ? QVariant() : QVariant(QStringLiteral("E%1").arg(rng() % 3));
        till(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')),
             QStringLiteral("2026-12-0%1T%2:15:00").arg(1 + rng() % 3).arg(10 + rng() % 10),
             rng() % 2 ? QStringLiteral("K1") : QStringLiteral("K2"), employee, lines, adjusts[rng() % 5]);
        // The first run takes the 151 bills written so far, the run after the loop the other 149.
        if (i == 150) // two runs, the second on what came after the first
            ASSERT_EQ(dayEnd().status, DayEndOutcome::Status::Posted);
    }
    const DayEndOutcome out = dayEnd(false);
    ASSERT_EQ(out.status, DayEndOutcome::Status::Posted) << out.message.toStdString();
    EXPECT_EQ(count("QTSaleOrder", "COALESCE(TotalFlag, 0) <> 1"), 0);
    // One comparison covers both runs, since the stock and the zero account balance date from
    // before the first.
    const QStringList wrong = dayEndLedgerMismatches(conn(), before, Decimal());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
}

} // namespace
