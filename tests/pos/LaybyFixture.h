/*
 * Sets up a till with the same master data on the server and in the local store, and gives lay-by
 * tests short ways to build, pay and inspect a lay-by. The usual path is openLayby(), billOf(),
 * then payLayby(); later payments load the stored lay-by first and put it on a new bill.
 * useStore() chooses the mode and store() the database to check. Sales and amounts pile up within
 * a test, so a test that loops over both modes calls clearStores() between rounds.
 */
#pragma once

#include "tests/pos/TillFixture.h"

#include "pos/GoodsEntry.h"
#include "pos/LaybyRules.h"
#include "pos/PaymentRules.h"
#include "pos/QTProAndFunc.h"
#include "pos/SaleBill.h"
#include "pos/ShiftRules.h"

namespace tolvex::pos::test {

// A till with shop P1, cashier A (with the rights a lay-by needs) and B
// (selling only), goods G1 at 100, the instalment goods LB ("LayBy001") and
// a stored-value card VIP1 holding 100, on the server and in the local
// store; a shift open with no cash.
class LaybyTest : public TillTest
{
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        // The connection comes first because the loop below writes to the server as well.
        ASSERT_TRUE(goOnline());
        // Both stores get equal rows, so a test can change modes halfway and still find its shop,
        // cashiers, goods and card.
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
            addCashier(*c, QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                       {1, 2, 3, 13, 15});
            addCashier(*c, QStringLiteral("B"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("x"), {1, 2, 3});
            c->exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, CostPrice) "
                                   "VALUES('G1', '01234', 'Goods one', '690001', 100, 1), "
                                   "('LB', 'LayBy001', 'LayBy', 'LayBy001', 0, 0)"));
            c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, CardType, Amount, TotalSaleAmount, "
                                   "TotalSaleCount, PointTotal) VALUES('C1', 'VIP1', '储值卡', 100, 0, 0, 0)"));
        }
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strStoreNo = QStringLiteral("S01");
        s.strCashierNo = QStringLiteral("A");
        s.strCashierName = QStringLiteral("收银员001");
        s.intAmountPoint = 2;
        // The shift is opened after shop and cashier are set. Its row collects the amounts that
        // shiftColumn() reads.
        ASSERT_TRUE(StartOnDuty(0));
        // The hooks are global and outlive a test, so they are reset here and again in TearDown().
        saleHooks() = SaleHooks();
    }
    void TearDown() override
    {
        saleHooks() = SaleHooks();
        TillTest::TearDown();
    }
    // Switches the flag and nothing else. Both connections stay open, which lets a test look at
    // the server while the till counts as offline.
    void useStore(bool online) { till().blnOnLine = online; }
    Connection &store(bool online) { return online ? server() : local(); }

    // A new lay-by (not stored yet) of `quantity` G1.
    Layby openLayby(int quantity)
    {
        Layby l;
        l.header = newLaybyHeader();
        l.header.ClientNo = QStringLiteral("客户");
        SaleLine line;
        line.SerialNo = 1;
        line.GoodsNo = QStringLiteral("G1");
        line.GoodsCode = QStringLiteral("01234");
        line.GoodsNAme = QStringLiteral("Goods one");
        line.Price = Decimal(100);
        setLineQuantity(line, Decimal(quantity));
        l.lines << line;
        return l;
    }
    // A new bill holding the lay-by's lines.
    SaleBill billOf(const Layby &l)
    {
        SaleBill b;
        EXPECT_TRUE(SetdtsMainValue(b));
        b.lines = l.lines;
        b.intSerialNo = int(l.lines.size()) + 1;
        CalcSaleTotals(b);
        return b;
    }
    // The goods total is summed from the bill's lines, not taken from the lay-by header. The
    // amount must be valid decimal text, since the parse result is used unchecked.
    LaybyPayment payment(int mode, const SaleBill &bill, const char *pay, bool pickUp = false)
    {
        LaybyPayment p;
        p.mode = mode;
        for (const SaleLine &l : bill.lines)
            p.goodsTotal = p.goodsTotal + l.Amount;
        p.pay = *Decimal::parse(QLatin1String(pay));
        p.pickUp = pickUp;
        return p;
    }
    // The payment as the sale screen hands it over (F12 in a lay-by mode).
    bool payLayby(SaleBill &bill, Layby &l, int mode, const char *pay, bool pickUp = false)
    {
        takeBillIntoLayby(bill, l);
        return saveLaybyPayment(bill, l, payment(mode, bill, pay, pickUp));
    }
    // A column name cannot be a bound parameter, so it is placed in the text and should be a
    // literal; the order number is bound.
    Decimal laybyValue(Connection &c, const QString &no, const char *column)
    {
        return Decimal::fromVariant(
            c.scalar(QStringLiteral("SELECT %1 FROM QTLayBy WHERE OrderNo = :no").arg(QLatin1String(column)),
                     {{QStringLiteral("no"), no}}));
    }
    // Sums the instalment goods over the whole store, not for one lay-by, so leftovers of an
    // earlier round would count. An empty table gives 0.
    Decimal instalmentSum(Connection &c)
    {
        return value(c, QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM QTSaleOrderDetail WHERE GoodsNo = 'LB'"));
    }
    // Reads the local store in both modes, for the shift that is open now.
    Decimal shiftColumn(const char *column)
    {
        return Decimal::fromVariant(local().scalar(
            QStringLiteral("SELECT COALESCE(%1, 0) FROM QTOnOverOrder WHERE OrderNo = :n").arg(QLatin1String(column)),
            {{QStringLiteral("n"), till().strOnOverOrderNo}}));
    }
    Decimal value(Connection &c, const QString &sql) { return Decimal::fromVariant(c.scalar(sql)); }
    int count(Connection &c, const QString &sql) { return c.scalar(sql).toInt(); }
    // Sales and lay-bys of both stores gone, the shift's amounts back to 0.
    void clearStores()
    {
        for (Connection *c : {&server(), &local()})
            for (const char *t : {"QTSaleOrderDetail", "QTSaleOrder", "QTLayByDetail1", "QTLayBy"})
                c->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        local().exec(QStringLiteral("DELETE FROM QTSaleBook"));
        local().exec(QStringLiteral("DELETE FROM QTLayByBook"));
        local().exec(QStringLiteral("UPDATE QTOnOverOrder SET CashAmount = 0, SaleAmount = 0, CardAmount = 0, "
                                    "OverAmount = 0"));
        for (Connection *c : {&server(), &local()})
            c->exec(QStringLiteral("UPDATE QTCards SET Amount = 100, TotalSaleAmount = 0, TotalSaleCount = 0"));
    }
};

} // namespace tolvex::pos::test
