/*
 * Drives a till's sale from goods entry to upload and checks the bill in memory, the messages
 * shown and the database rows. The fixture seeds the server and the local store alike and opens a
 * shift; a flag in the till state then picks the store a sale works on. A bill goes from entry
 * through totals and payment to saving, where card, shift, voucher and quota figures move. Later
 * cases take the same path by key presses on the sale screen. Till state, sale state, hooks and
 * recorded messages live outside the bill, so cases set or clear them before relying on them.
 */
#include "tests/pos/TillFixture.h"
#include "tests/pos/KeyboardScript.h"

#include "pos/CashierRules.h"
#include "pos/GoodsEntry.h"
#include "pos/PaymentRules.h"
#include "pos/QTIniRoutines.h"
#include "pos/QTProAndFunc.h"
#include "pos/SaleSave.h"
#include "pos/ShiftRules.h"
#include "pos/TDMFM.h"
#include "pos/TransferRules.h"
#include "pos/ui/SaleScreen.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace tolvex::pos::test {

namespace salefixture {

// Builds exact decimals from text, so expected values such as 8.3333 never pass through a double.
// The parse result is dereferenced unchecked: the text must be a valid number.
Decimal saleDec(const char *text)
{
    return *Decimal::parse(QLatin1String(text));
}

// One row of seed goods. The codes overlap: 0123 is the beginning of 01234, so one scale label can
// name either goods depending on the configured code length, and one name search can match both.
struct Goods
{
    const char *no;
    const char *code;
    const char *bar;
    const char *price;
};

} // namespace salefixture

using salefixture::saleDec;

// A till with a shop, a cashier and an open shift; goods on the server and in
// the local store alike. `online` picks the store the sale works on.
class Sale : public TillTest
{
protected:
    // The server must be connected before the seeding loop, which writes to both connections. If
    // an ASSERT fails here, GoogleTest skips the test body but still calls TearDown().
    void SetUp() override
    {
        TillTest::SetUp();
        ASSERT_TRUE(goOnline());
        // Both stores get identical rows. The online and offline passes share one set of expected
        // values, so a row added to only one store would break one of the passes.
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
            // Cashier A holds the rights the sale needs, among them 15 for rounding off and 18 for
            // deleting a line. B holds only 1 to 3, so switching strCashierNo to B is how the
            // refusals are provoked.
            addCashier(*c, QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                       {1, 2, 3, 8, 9, 10, 11, 15, 18, 19});
            addCashier(*c, QStringLiteral("B"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("x"), {1, 2, 3});
            const salefixture::Goods goods[] = {{"G1", "01234", "6900000000011", "10"},
                                                {"G2", "0123", "6900000000028", "4"},
                                                {"G3", "55555", "6900000000035", "2.5"},
                                                {"G4", "00777", "6900000000042", "0"}};
            // The same unit figures go to each goods: a big unit of 12 pieces at 100, and a small
            // unit of which 4 make one piece, at 1 each. MemberPrice 0 means that no member price
            // is set. G4's reference price of 0 serves the scale label that cannot be turned into
            // a quantity.
            for (const auto &g : goods)
                c->exec(QStringLiteral("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, CostPrice, "
                                       "BigUnitQty, BUSRefPrice, SmallUnitQty, SUSRefPrice, MemberPrice) "
                                       "VALUES(:no, :code, :name, :bar, :p, 1, 12, 100, 4, 1, 0)"),
                        {{QStringLiteral("no"), QLatin1String(g.no)},
                         {QStringLiteral("code"), QLatin1String(g.code)},
                         {QStringLiteral("name"), QStringLiteral("商品") + QLatin1String(g.code)},
                         {QStringLiteral("bar"), QLatin1String(g.bar)},
                         {QStringLiteral("p"), saleDec(g.price).toVariant()}});
            // UnitType 2 makes BOX-G1 a scan of the big unit and UnitType 1 makes PCS-G1 a scan of
            // the small one, which is where the quantities 12 and 0.25 come from.
            c->exec(QStringLiteral("INSERT INTO JBGoodsBarCode(BarCode, GoodsNo, UnitType) VALUES"
                                   "('BOX-G1', 'G1', 2), ('PCS-G1', 'G1', 1)"));
            // The card starts at 100 with no points in each store. Saving takes 30 from it,
            // leaving 70, which is why a later card payment of 200 is refused.
            c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, CardType, Amount, TotalSaleAmount, "
                                   "TotalSaleCount, PointTotal) VALUES('C1', 'VIP1', '储值卡', 100, 0, 0, 0)"));
            c->exec(QStringLiteral("INSERT INTO QTVoucher(VoucherNo, VoucherCode, Amount, IsBack) VALUES('V1', 'Q001', 20, 0)"));
        }
        TillState &s = till();
        s.strShopNo = QStringLiteral("P1");
        s.strShopCode = QStringLiteral("SH01");
        s.strStoreNo = QStringLiteral("S01");
        s.strCashierNo = QStringLiteral("A");
        s.intAmountPoint = 2;
        // With prefix 29 and code length 5, label 2901234012501 splits into 29, goods code 01234,
        // amount 01250 and check digit 1. The amount is read as 12.50.
        s.intScalePrefix = 29;
        s.intScaleCodeLen = 5;
        ASSERT_TRUE(StartOnDuty(100));
        // Pins the sale clock to 1 May 2024, 15:00. The promotion periods are written around this
        // moment, so moving it changes which of them have begun or ended.
        setSaleClock([] { return QDateTime(QDate(2024, 5, 1), QTime(15, 0)); });
        // The picker and the hooks are global, so each case begins with none installed and has to
        // set the ones it uses.
        setGoodsPicker({});
        saleHooks() = SaleHooks();
    }
    // Hooks may hold references to a test's local variables, such as the receipt list of the
    // keyboard sale. They are dropped here, before another test can call them.
    void TearDown() override
    {
        setSaleClock({});
        saleHooks() = SaleHooks();
        TillTest::TearDown();
    }
    // Only flips the flag. Both connections stay usable, which lets an offline case look at server
    // rows as well.
    void useStore(bool online) { till().blnOnLine = online; }
    Connection &store(bool online) { return online ? server() : local(); }
    // The bill comes back with its order number already set. EXPECT is used because GoogleTest's
    // ASSERT macros return without a value and so do not compile in a function that returns one.
    SaleBill newBill()
    {
        SaleBill b;
        EXPECT_TRUE(SetdtsMainValue(b));
        return b;
    }
    // Reads the current shift's row from the local store in both modes, since online sales are
    // counted there too. The column name is spliced into the SQL because an identifier cannot be a
    // bound parameter, so pass only literal column names.
    Decimal shiftColumn(const char *column)
    {
        return Decimal::fromVariant(local().scalar(
            QStringLiteral("SELECT %1 FROM QTOnOverOrder WHERE OrderNo = :n").arg(QLatin1String(column)),
            {{QStringLiteral("n"), till().strOnOverOrderNo}}));
    }
    Decimal value(Connection &c, const QString &sql)
    {
        return Decimal::fromVariant(c.scalar(sql));
    }
    int count(Connection &c, const QString &sql) { return c.scalar(sql).toInt(); }
};

// Goods entry on both stores: code, bar codes, extra codes by unit, scale
// labels of each length, and the refusals.
TEST_F(Sale, GoodsEntryTable)
{
    struct Case
    {
        const char *text;
        // Number of digits read as the goods code after the scale prefix; copied into the till
        // state before the lookup.
        int codeLength;
        const char *goodsNo; // nullptr: no line
        // In base units: one scanned box gives 12 and one small unit gives 0.25.
        const char *quantity;
        const char *price;
        const char *hint;
    };
    // The label 2901234012501 appears with both lengths. Length 5 finds 01234 at 10, so 12.50 / 10
    // = 1.25. Length 4 finds 0123 at 4, so 12.50 / 4 = 3.125; the digit between code and amount is
    // not counted. The box price per piece is 100 / 12 = 8.3333, the small unit's 1 / 0.25 = 4.
    // The label beginning with 31 has a correct check digit, so its prefix alone keeps it from
    // being taken as a scale label.
    const Case cases[] = {
        {"01234", 5, "G1", "1", "10", nullptr},
        {"6900000000028", 5, "G2", "1", "4", nullptr},
        {"BOX-G1", 5, "G1", "12", "8.3333", nullptr},
        {"PCS-G1", 5, "G1", "0.25", "4", nullptr},
        {"2901234012501", 5, "G1", "1.25", "10", nullptr},
        {"2901234012501", 4, "G2", "3.125", "4", nullptr},
        {"3101234012504", 5, nullptr, nullptr, nullptr, "没找到该商品！"},
        {"29012340A2508", 5, nullptr, nullptr, nullptr, "电子秤条码的金额不是数字，请检查条码！"},
        {"2900777012504", 5, nullptr, nullptr, nullptr, "该商品的参考价为0，不能由电子秤条码算出数量！"},
        // A wrong check digit, an amount of 0, and a code that no goods has
        // exactly (every bar code contains "90000"): no line.
        {"2901234012508", 5, nullptr, nullptr, nullptr, "电子秤条码的校验位不对，请检查条码！"},
        {"2901234000003", 5, nullptr, nullptr, nullptr, "电子秤条码的金额为0，请检查条码！"},
        {"2990000012500", 5, nullptr, nullptr, nullptr, "没找到该商品！"},
        {"no such goods", 5, nullptr, nullptr, nullptr, "没找到该商品！"},
    };
    for (bool online : {false, true}) {
        useStore(online);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (online ? " online" : " offline") + " len " + std::to_string(c.codeLength));
            till().intScaleCodeLen = c.codeLength;
            // Several refusals share one hint, so messages left from an earlier case would satisfy
            // the check for this one.
            shown->shown.clear();
            // A new bill for each case keeps the serial number at 1 and stops goods from merging
            // into an earlier line.
            SaleBill b = newBill();
            // After the text come the line's discount in percent, a typed price, where zero means
            // the goods' own price, and the number of units scanned.
            const bool added = FindGoods(b, QString::fromLatin1(c.text), Decimal(100), Decimal(), Decimal(1));
            EXPECT_EQ(added, c.goodsNo != nullptr);
            if (c.goodsNo) {
                ASSERT_EQ(b.lines.size(), 1);
                EXPECT_EQ(b.lines[0].GoodsNo, QLatin1String(c.goodsNo));
                EXPECT_EQ(b.lines[0].Quantity, saleDec(c.quantity));
                EXPECT_EQ(b.lines[0].Price, saleDec(c.price));
                EXPECT_EQ(b.lines[0].SerialNo, 1);
                // intSerialNo is the number the next line will get, so it runs one ahead of the
                // last line.
                EXPECT_EQ(b.intSerialNo, 2);
            } else {
                EXPECT_TRUE(b.lines.isEmpty());
                EXPECT_TRUE(shown->saw(QString::fromUtf8(c.hint))) << shown->texts().join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

// A box of 12 at 100.00 costs 100.00 a box whatever the price per piece
// rounds to (8.3333): the amount of a line scanned in a unit is that unit's
// price times the units, also after the quantity changes.
TEST_F(Sale, LinesScannedInAUnitCostThatUnitsPrice)
{
    struct Case
    {
        const char *text;
        const char *scanned;  // units scanned
        const char *typedPrice; // "0": the goods' own price
        const char *quantity; // base units
        const char *amount;
        const char *newQuantity; // base units typed afterwards (F6)
        const char *newAmount;
    };
    // Two boxes are 24 pieces, and 24 x 8.3333 would give 199.9992 instead of 200. Changing to 36
    // pieces means 3 boxes, so 300. With a typed price of 10 a box, 30 pieces are 2.5 boxes and
    // cost 25. Seven small units are 1.75 pieces for 7, and 2 pieces are 8 small units for 8.
    const Case cases[] = {
        {"BOX-G1", "2", "0", "24", "200", "36", "300"},
        {"BOX-G1", "100", "0", "1200", "10000", "600", "5000"},
        {"BOX-G1", "2", "10", "24", "20", "30", "25"},
        {"PCS-G1", "7", "0", "1.75", "7", "2", "8"},
        {"01234", "3", "0", "3", "30", "4", "40"},
    };
    // Four places keep a small error visible: at two places 199.9992 would round to 200.00 and
    // look right.
    till().intAmountPoint = 4;
    for (bool online : {false, true}) {
        useStore(online);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + " x " + c.scanned + (online ? " online" : " offline"));
            SaleBill b = newBill();
            ASSERT_TRUE(FindGoods(b, QString::fromLatin1(c.text), Decimal(100), saleDec(c.typedPrice), saleDec(c.scanned)));
            ASSERT_EQ(b.lines.size(), 1);
            EXPECT_EQ(b.lines[0].Quantity, saleDec(c.quantity));
            EXPECT_EQ(b.lines[0].Amount, saleDec(c.amount));
            setLineQuantity(b.lines[0], saleDec(c.newQuantity));
            EXPECT_EQ(b.lines[0].Amount, saleDec(c.newAmount));
            // A price typed per piece is the piece's price again.
            setLinePrice(b.lines[0], saleDec("1"));
            EXPECT_EQ(b.lines[0].Amount, saleDec(c.newQuantity));
        }
    }
}

TEST_F(Sale, SameGoodsMergesIntoTheCurrentLineButBoxesMakeNewLinesAndManyMatchesAskThePicker)
{
    for (bool online : {false, true}) {
        useStore(online);
        SaleBill b = newBill();
        ASSERT_TRUE(FindGoods(b, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        // The bar code leads to the same goods as the code typed before, so the quantity grows on
        // the existing line: 1 + 1 = 2, amount 20.
        ASSERT_TRUE(FindGoods(b, QStringLiteral("6900000000011"), Decimal(100), Decimal(), Decimal(1)));
        ASSERT_EQ(b.lines.size(), 1);
        EXPECT_EQ(b.lines[0].Quantity, Decimal(2));
        EXPECT_EQ(b.lines[0].Amount, Decimal(20));
        // Each box scan gets its own line, though the goods are the same as on the current line.
        // Together with the merged line that makes three.
        ASSERT_TRUE(FindGoods(b, QStringLiteral("BOX-G1"), Decimal(100), Decimal(), Decimal(1)));
        ASSERT_TRUE(FindGoods(b, QStringLiteral("BOX-G1"), Decimal(100), Decimal(), Decimal(1)));
        EXPECT_EQ(b.lines.size(), 3);
        EXPECT_EQ(b.lines[2].SerialNo, 3);

        // "商品0123" and "商品01234" both contain "商品0123": the picker decides.
        QList<int> offered;
        // The picker returns the index of the chosen row, or -1 for no choice, in which case
        // FindGoods() adds nothing and returns false. Collecting the row counts also proves that
        // it was asked exactly once.
        setGoodsPicker([&](const QList<GoodsRow> &rows) {
            offered << int(rows.size());
            return -1;
        });
        EXPECT_FALSE(FindGoods(b, QStringLiteral("品0123"), Decimal(100), Decimal(), Decimal(1)));
        EXPECT_EQ(offered, QList<int>{2});
        // Index 1 is G1, so the picker is offered G2 first. The check relies on this row order.
        setGoodsPicker([](const QList<GoodsRow> &) { return 1; });
        ASSERT_TRUE(FindGoods(b, QStringLiteral("品0123"), Decimal(100), Decimal(), Decimal(1)));
        EXPECT_EQ(b.lines.last().GoodsNo, QStringLiteral("G1"));
        setGoodsPicker({});
    }
}

// Promotions by type, on the store of each mode: quota, period, a period not
// begun (not applied, not erased), one ended (erased), member prices.
TEST_F(Sale, PromotionsByTypeAndQuota)
{
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        useStore(online);
        Connection &c = store(online);
        // Splices a fragment of column assignments into the UPDATE. Columns that a fragment does
        // not name keep the values of the call before, so a case must name those it depends on.
        auto promote = [&](const char *set) {
            c.exec(QStringLiteral("UPDATE JBGoods SET SalesPrice = 8, %1 WHERE GoodsNo = 'G1'").arg(QLatin1String(set)));
        };
        // Reads the type back from the store. A 0 here means that goods entry itself ended the
        // promotion on the goods row.
        auto salesType = [&] { return c.scalar(QStringLiteral("SELECT SalesType FROM JBGoods WHERE GoodsNo = 'G1'")).toInt(); };

        // Quota 10, 8 used: two pieces at the promotion price, the third gets the hint.
        promote("SalesType = 2, SalesQty = 10, FinishSaleQty = 8");
        SaleBill b = newBill();
        ASSERT_TRUE(FindGoods(b, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        EXPECT_EQ(b.lines[0].Price, Decimal(8));
        EXPECT_EQ(b.lines[0].PriceFlag, 1);
        EXPECT_EQ(b.lines[0].Memo, QStringLiteral("【促销】"));
        // The second piece still fits the quota (8 + 2 = 10) and merges. The third would make 11,
        // so it goes on a line of its own at the ordinary price of 10.
        ASSERT_TRUE(FindGoods(b, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        EXPECT_EQ(b.lines.size(), 1);
        EXPECT_EQ(b.lines[0].Quantity, Decimal(2));
        shown->shown.clear();
        ASSERT_TRUE(FindGoods(b, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        EXPECT_TRUE(shown->saw(QStringLiteral("该货品当前销售量超出了促销限量!\n 该商品可促销量为:2")));
        EXPECT_EQ(b.lines.last().Price, Decimal(10));
        // Nothing is counted at entry; the quota is still there for this bill's save.
        EXPECT_EQ(value(c, QStringLiteral("SELECT FinishSaleQty FROM JBGoods WHERE GoodsNo = 'G1'")), Decimal(8));
        EXPECT_EQ(salesType(), 2);

        struct Period
        {
            const char *set;
            // The line's price origin: 1 for a promotion price, 2 for a member price, 0 for the
            // ordinary price.
            int priceFlag;
            int salesTypeAfter;
        };
        // The clock stands at 1 May, 15:00. The first period covers it. The third ended at 00:00
        // that day, so the type is reset to 0. The fourth is within its dates, but its quota of 5
        // is used up, which ends it as well. The fifth has its whole quota left and has not begun,
        // so type 3 stays.
        const Period periods[] = {
            {"SalesType = 1, SBeginDate = '2024-05-01 00:00:00', SEndDate = '2024-05-02 00:00:00'", 1, 1},
            // not begun: ordinary price, promotion kept
            {"SalesType = 1, SBeginDate = '2024-05-02 00:00:00', SEndDate = '2024-05-03 00:00:00'", 0, 1},
            // ended today at midnight: ended on the goods
            {"SalesType = 1, SBeginDate = '2024-04-01 00:00:00', SEndDate = '2024-05-01 00:00:00'", 0, 0},
            {"SalesType = 3, SalesQty = 5, FinishSaleQty = 5, SBeginDate = '2024-04-01 00:00:00', "
             "SEndDate = '2024-06-01 00:00:00'", 0, 0},
            {"SalesType = 3, SalesQty = 5, FinishSaleQty = 0, SBeginDate = '2024-06-01 00:00:00', "
             "SEndDate = '2024-07-01 00:00:00'", 0, 3},
        };
        for (const Period &p : periods) {
            SCOPED_TRACE(p.set);
            promote(p.set);
            // A line from an earlier period could otherwise take the new piece by merging and hide
            // its price flag.
            SaleBill pb = newBill();
            ASSERT_TRUE(FindGoods(pb, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
            EXPECT_EQ(pb.lines[0].PriceFlag, p.priceFlag);
            EXPECT_EQ(salesType(), p.salesTypeAfter);
        }
        // Switches the promotion off so that the member price is not competing with a promotion
        // price of 8 on the same goods.
        promote("SalesType = 0");

        // A member card in member-price mode: member price where set, else the reference price.
        c.exec(QStringLiteral("UPDATE JBGoods SET MemberPrice = 9 WHERE GoodsNo = 'G1'"));
        SaleBill mb = newBill();
        mb.header.CardCode = QStringLiteral("VIP1");
        saleState().strCardMode = QStringLiteral("会员价消费");
        ASSERT_TRUE(FindGoods(mb, QStringLiteral("01234"), Decimal(90), Decimal(), Decimal(1)));
        ASSERT_TRUE(FindGoods(mb, QStringLiteral("55555"), Decimal(90), Decimal(), Decimal(1)));
        // G1 has a member price, so the card's 90 is not applied on top: price 9, discount 100. G3
        // has none and keeps its reference price of 2.5 with the discount of 90.
        EXPECT_EQ(mb.lines[0].Price, Decimal(9));
        EXPECT_EQ(mb.lines[0].PriceFlag, 2);
        EXPECT_EQ(mb.lines[0].Discount, Decimal(100));
        EXPECT_EQ(mb.lines[1].Price, saleDec("2.5"));
        EXPECT_EQ(mb.lines[1].PriceFlag, 0);
        EXPECT_EQ(mb.lines[1].Discount, Decimal(90));
        c.exec(QStringLiteral("UPDATE JBGoods SET MemberPrice = 0 WHERE GoodsNo = 'G1'"));
    }
}

TEST_F(Sale, LineArithmeticRoundsToTheAmountPlacesAndReturnsNeedTheirRight)
{
    struct Case
    {
        int places;
        const char *price, *quantity, *discount, *amount;
    };
    // 2.5 at 50 percent is 1.25, which becomes 1.3 at one place and stays 1.25 at three. The 1.3
    // shows that halves go up, not to the even digit, which would give 1.2. 3.335 becomes 3.34 for
    // the same reason.
    const Case cases[] = {{1, "2.5", "1", "50", "1.3"}, {3, "2.5", "1", "50", "1.25"},
                          {2, "3.335", "1", "100", "3.34"}, {2, "10", "-1", "100", "-10"}};
    for (const Case &c : cases) {
        till().intAmountPoint = c.places;
        SaleLine l;
        l.Price = saleDec(c.price);
        l.Discount = saleDec(c.discount);
        l.CKPrice = Decimal(2);
        setLineQuantity(l, saleDec(c.quantity));
        EXPECT_EQ(l.Amount, saleDec(c.amount)) << c.price << " x " << c.quantity << " at " << c.places;
        // The cost amount is cost price times quantity. The line's discount does not touch it, and
        // a return makes it negative.
        EXPECT_EQ(l.CKAmount, Decimal(2) * saleDec(c.quantity));
    }
    // Cashier B has no return right: -1 becomes 1 with the hint.
    till().strCashierNo = QStringLiteral("B");
    SaleLine l;
    l.Price = Decimal(10);
    setLineQuantity(l, Decimal(-1));
    EXPECT_EQ(l.Quantity, Decimal(1));
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有退货的权限！")));

    // 0 and 101 lie just outside the allowed range and abc is no number. These give an empty
    // result and one of two hints, while a valid text gives the value.
    EXPECT_FALSE(checkEntryDiscount(QStringLiteral("0")));
    EXPECT_FALSE(checkEntryDiscount(QStringLiteral("101")));
    EXPECT_FALSE(checkEntryDiscount(QStringLiteral("abc")));
    EXPECT_EQ(checkEntryDiscount(QStringLiteral("85")), Decimal(85));
    EXPECT_TRUE(shown->saw(QStringLiteral("折扣必须在1-100之间 ！")));
    EXPECT_TRUE(shown->saw(QStringLiteral("您输入的折扣非数字类型！")));
}

// Saving on both stores: a return, a stored-value card part, points, a
// voucher, promotion quotas at save, and a retry that counts nothing twice.
TEST_F(Sale, SavingOnlineAndOfflineKeepsCardShiftAndVoucherTotalsOnce)
{
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        useStore(online);
        Connection &c = store(online);
        // The shift row is local and shared by both passes, so its totals are compared with values
        // taken at the start of the pass.
        const Decimal cash0 = shiftColumn("CashAmount");
        const Decimal sales0 = shiftColumn("SaleAmount");

        // A returned line: -10 in cash.
        SaleBill r = newBill();
        ASSERT_TRUE(FindGoods(r, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        setLineQuantity(r.lines[0], Decimal(-1));
        // Entry and quantity changes work on lines. The header's amounts are brought up to date
        // here, before the payment parts are filled in by hand.
        CalcSaleTotals(r);
        EXPECT_EQ(r.header.Amount, Decimal(-10));
        r.header.CashAmount = Decimal(-10);
        ASSERT_TRUE(SaveSaleOrder(r, true));
        EXPECT_EQ(shiftColumn("CashAmount"), cash0 - Decimal(10));
        EXPECT_EQ(shiftColumn("SaleAmount"), sales0 - Decimal(10));
        // Saving it again (a retry after a lost answer) stores and counts nothing twice.
        ASSERT_TRUE(SaveSaleOrder(r, true));
        EXPECT_EQ(shiftColumn("CashAmount"), cash0 - Decimal(10));
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM QTSaleOrderDetail WHERE OrderNo = '%1'").arg(r.header.OrderNo)), 1);

        // 30 from the stored-value card, 20 cash, 99.5 due earning 100 points; a voucher of 20.
        SaleBill s = newBill();
        saleState().intCardType = 2;
        s.header.CardCode = QStringLiteral("VIP1");
        // 9.95 pieces at 10 make 99.5 due. The parts cover it exactly: 30 from the card, 49.5 in
        // cash and 20 by voucher.
        ASSERT_TRUE(FindGoods(s, QStringLiteral("01234"), Decimal(100), Decimal(), saleDec("9.95")));
        CalcSaleTotals(s);
        s.header.CardAmount = Decimal(30);
        s.header.CashAmount = saleDec("49.5");
        s.header.Card1Amount = Decimal(20);
        s.header.CardNo1 = QStringLiteral("Q001");
        // Taken from the store of this pass. Each store has its own card row, so the online pass
        // begins again at 100.
        const Decimal card0 = value(c, QStringLiteral("SELECT Amount FROM QTCards WHERE CardsCode = 'VIP1'"));
        const Decimal points0 = value(c, QStringLiteral("SELECT PointTotal FROM QTCards WHERE CardsCode = 'VIP1'"));
        ASSERT_TRUE(SaveSaleOrder(s, true));
        EXPECT_EQ(value(c, QStringLiteral("SELECT Amount FROM QTCards WHERE CardsCode = 'VIP1'")), card0 - Decimal(30));
        // The whole 99.5 earns points, whichever way it was paid, and is rounded to 100.
        EXPECT_EQ(value(c, QStringLiteral("SELECT PointTotal FROM QTCards WHERE CardsCode = 'VIP1'")), points0 + Decimal(100));
        EXPECT_EQ(saleState().fltCardBalance, card0 - Decimal(30));
        // The shift row is common to both modes: 30 after the offline pass and another 30 after
        // the online one.
        EXPECT_EQ(shiftColumn("CardAmount"), online ? Decimal(60) : Decimal(30));
        // The voucher is looked up on the server in the offline pass too: it is marked as used
        // there even when the bill itself is stored locally.
        EXPECT_EQ(server().scalar(QStringLiteral("SELECT IsBack FROM QTVoucher WHERE VoucherCode = 'Q001'")).toInt(), 1);
        // Succeeds although the voucher is already marked as used, because it was this very bill
        // that used it. A check of the voucher ahead of the check for a stored bill would make
        // this retry fail.
        ASSERT_TRUE(SaveSaleOrder(s, true));
        EXPECT_EQ(value(c, QStringLiteral("SELECT Amount FROM QTCards WHERE CardsCode = 'VIP1'")), card0 - Decimal(30));

        // The voucher is taken: another bill paid with it is refused and stores nothing.
        SaleBill v = newBill();
        ASSERT_TRUE(FindGoods(v, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        CalcSaleTotals(v);
        v.header.CardNo1 = QStringLiteral("Q001");
        v.header.Card1Amount = Decimal(10);
        EXPECT_FALSE(SaveSaleOrder(v, true));
        EXPECT_TRUE(shown->saw(QStringLiteral("保存单据错误！原因：该礼卷号不存在或已经被使用！")));
        EXPECT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo = '%1'").arg(v.header.OrderNo)), 0);
        // Frees the voucher on the server, where it was marked, so that the next pass can pay with
        // it.
        server().exec(QStringLiteral("UPDATE QTVoucher SET IsBack = 0"));

        // More than the card holds is refused.
        SaleBill o = newBill();
        saleState().intCardType = 2;
        o.header.CardCode = QStringLiteral("VIP1");
        ASSERT_TRUE(FindGoods(o, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(20)));
        CalcSaleTotals(o);
        // 20 pieces at 10 make 200, while the card has 70 left after the sale above.
        o.header.CardAmount = Decimal(200);
        EXPECT_FALSE(SaveSaleOrder(o, true));
        EXPECT_TRUE(shown->saw(QStringLiteral("卡内余额不够！")));

        // Promotion quota 2 left: a bill of 2 saves and uses it up; a bill
        // entered meanwhile with 1 more at the promotion price is refused.
        c.exec(QStringLiteral("UPDATE JBGoods SET SalesType = 2, SalesQty = 10, FinishSaleQty = 8, SalesPrice = 8 "
                              "WHERE GoodsNo = 'G1'"));
        // Both bills are entered before either is saved. Entry does not reserve any quota, so each
        // of them sees 2 pieces left and gets the promotion price.
        SaleBill p1 = newBill();
        SaleBill p2 = newBill();
        ASSERT_TRUE(FindGoods(p1, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(2)));
        ASSERT_TRUE(FindGoods(p2, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
        // Only a line at the promotion price draws on the quota. Without this flag the refusal
        // below would prove nothing.
        ASSERT_EQ(p2.lines[0].PriceFlag, 1);
        CalcSaleTotals(p1);
        CalcSaleTotals(p2);
        ASSERT_TRUE(SaveSaleOrder(p1, true));
        EXPECT_EQ(value(c, QStringLiteral("SELECT FinishSaleQty FROM JBGoods WHERE GoodsNo = 'G1'")), Decimal(10));
        // Saving checks the quota again: 10 of 10 are used, so one more piece is refused and the
        // count stays at 10.
        EXPECT_FALSE(SaveSaleOrder(p2, true));
        EXPECT_TRUE(shown->saw(QStringLiteral("商品[01234]的促销限量已不足，请重新录入该商品。")));
        EXPECT_EQ(value(c, QStringLiteral("SELECT FinishSaleQty FROM JBGoods WHERE GoodsNo = 'G1'")), Decimal(10));
        c.exec(QStringLiteral("UPDATE JBGoods SET SalesType = 0 WHERE GoodsNo = 'G1'"));
    }
}

TEST_F(Sale, PointsOfASale)
{
    struct Case
    {
        const char *real, *noDiscount, *per, *points;
    };
    // Points are the real amount less the part that earns nothing, divided by the amount per point
    // and rounded: 105 / 10 = 10.5 gives 11, and 50 - 50 gives 0. An amount per point of 0 acts
    // like 1 instead of dividing by zero. A return of 10 takes 10 points away.
    const Case cases[] = {{"99.5", "0", "1", "100"}, {"99.5", "0", "0", "100"}, {"50", "50", "1", "0"},
                          {"105", "0", "10", "11"}, {"-10", "0", "1", "-10"}};
    for (const Case &c : cases)
        EXPECT_EQ(salePoints(saleDec(c.real), CardBasis{1, saleDec(c.noDiscount), saleDec(c.per)}), saleDec(c.points)) << c.real;

    // A bill of one promotion line earns nothing while promotions earn no points.
    till().blnSPDiscount = false;
    SaleBill b;
    SaleLine l;
    l.PriceFlag = 1;
    l.Amount = Decimal(50);
    b.lines << l;
    // Must run before salePoints(): it fills the header's RealAmount and also records the 50 of
    // the promotion line in the sale state as earning nothing. 50 - 50 leaves 0 points.
    CalcSaleTotals(b);
    EXPECT_EQ(saleState().fltNoDiscountAmount, Decimal(50));
    EXPECT_EQ(salePoints(b.header.RealAmount, currentCardBasis()), Decimal(0));
}

// The payment window's figures: filling in, change, refusals, rounding,
// quick cash, card and bank parts, and what is written into the header.
TEST_F(Sale, PaymentTolerancesChangeAndTenderColumns)
{
    useStore(false);
    // Returns a bill of G1 at 10 a piece with its totals calculated, ready for the payment model:
    // "10.05" gives 100.50 due.
    auto billOf = [&](const char *quantity) {
        SaleBill b = newBill();
        EXPECT_TRUE(FindGoods(b, QStringLiteral("01234"), Decimal(100), Decimal(), saleDec(quantity)));
        CalcSaleTotals(b);
        return b;
    };
    {
        SaleBill b = billOf("10.05");
        PaymentModel m(b, {}, {});
        EXPECT_EQ(m.dueText(), QStringLiteral("100.50"));
        // First OK fills in the amount due, the second settles with change 0.
        EXPECT_EQ(m.settle(), PaymentModel::Settle::FilledIn);
        EXPECT_EQ(m.receivedText(), QStringLiteral("100.50"));
        EXPECT_EQ(m.changeText(), QStringLiteral("0.00"));
        // Rounding needs the right; 0.50 then 0.20 are both taken from Amount.
        EXPECT_TRUE(m.roundOffBy(saleDec("0.5")));
        EXPECT_EQ(m.dueText(), QStringLiteral("100.00"));
        EXPECT_TRUE(m.roundOffBy(saleDec("0.2")));
        EXPECT_EQ(m.dueText(), QStringLiteral("100.30"));
        EXPECT_FALSE(m.roundOffBy(saleDec("-1")));
        EXPECT_TRUE(shown->saw(QStringLiteral("抹零金额不能为负数！")));
        EXPECT_EQ(m.dueText(), QStringLiteral("100.30"));
        // More than the amount, or far beyond it, is refused and changes nothing.
        for (const char *x : {"100.51", "500000000000000"}) {
            EXPECT_FALSE(m.roundOffBy(saleDec(x))) << x;
            EXPECT_EQ(m.dueText(), QStringLiteral("100.30")) << x;
        }
        EXPECT_TRUE(shown->saw(QStringLiteral("抹零金额不能大于应收款！")));
        // Too little refused, a word refused, then 5 + "100" quick cash gives 5100.
        m.setReceived(QStringLiteral("50"));
        EXPECT_EQ(m.settle(), PaymentModel::Settle::Refused);
        EXPECT_TRUE(shown->saw(QStringLiteral("客户付款金额不能小于应收款！")));
        // A text that is not a number is refused and also empties the field, so the key presses
        // that follow start from nothing.
        EXPECT_FALSE(m.setReceived(QStringLiteral("5x")));
        EXPECT_TRUE(shown->saw(QStringLiteral("你输入的不是数字!")));
        EXPECT_EQ(m.receivedText(), QString());
        // Quick cash keys append their digits to the text and do not add their value: "5" and
        // "100" make 5100. Three Del presses take off one character each and leave "5"; "50" then
        // makes 550, and 550 - 100.30 = 449.70 change.
        m.press(QStringLiteral("5"));
        m.press(QStringLiteral("100"));
        EXPECT_EQ(m.receivedText(), QStringLiteral("5100"));
        m.press(QStringLiteral("Del"));
        m.press(QStringLiteral("Del"));
        m.press(QStringLiteral("Del"));
        m.press(QStringLiteral("50"));
        EXPECT_EQ(m.changeText(), QStringLiteral("449.70"));
        EXPECT_EQ(m.settle(), PaymentModel::Settle::Done);
        EXPECT_EQ(b.header.RealAmount, saleDec("100.3"));
        EXPECT_EQ(b.header.AdjustAmount, saleDec("0.2"));
        // Cash is what stays in the drawer, 550 - 449.70 = 100.30. The 550 handed over is kept
        // only in the sale state.
        EXPECT_EQ(b.header.CashAmount, saleDec("100.3"));
        EXPECT_EQ(b.header.BackAmount, saleDec("449.7"));
        EXPECT_EQ(saleState().fltReceived, Decimal(550));
        // settle() has stored the bill itself; no separate save call was made.
        EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt(), 1);
    }
    {
        // Rounding without right 15.
        till().strCashierNo = QStringLiteral("B");
        SaleBill b = billOf("1");
        PaymentModel m(b, {}, {});
        EXPECT_FALSE(m.roundOff());
        EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有抹零的权限!")));
        till().strCashierNo = QStringLiteral("A");
    }
    {
        // A bank card pays it all: no cash, no card number.
        SaleBill b = billOf("5");
        // Answers as a terminal that charges the full amount due. The fields left empty are why no
        // card number reaches the header.
        saleHooks().bankPay = [](const Decimal &due) { return BankPayPart{{}, {}, due, {}, {}}; };
        PaymentModel m(b, {}, {});
        ASSERT_TRUE(m.bankPart());
        EXPECT_EQ(m.changeText(), QStringLiteral("0.00"));
        EXPECT_EQ(m.settle(), PaymentModel::Settle::Done);
        EXPECT_EQ(b.header.BankCardAmount, Decimal(50));
        EXPECT_EQ(b.header.CashAmount, Decimal(0));
        EXPECT_EQ(b.header.BankCardNo, QString());
    }
    {
        // Stored-value card 30 of 50 and 20 cash: received read-only 50.00, change 0.00.
        SaleBill b = billOf("5");
        saleState().intCardType = 2;
        b.header.CardCode = QStringLiteral("VIP1");
        b.header.AdjustAmount = Decimal(0);
        // Card and cash parts are handed in ready-made. The received text is their sum, 30 + 20 =
        // 50.00, and cannot be edited.
        PaymentModel m(b, Decimal(30), Decimal(20));
        EXPECT_TRUE(m.receivedReadOnly());
        EXPECT_EQ(m.receivedText(), QStringLiteral("50.00"));
        EXPECT_EQ(m.changeText(), QStringLiteral("0.00"));
        EXPECT_EQ(m.settle(), PaymentModel::Settle::Done);
        EXPECT_EQ(b.header.CardAmount, Decimal(30));
        EXPECT_EQ(b.header.CashAmount, Decimal(20));
        EXPECT_EQ(b.header.BackAmount, Decimal(0));
    }
}

TEST_F(Sale, HeldBillsComeBackRenumberedWithoutTheirCard)
{
    useStore(false);
    EXPECT_FALSE(HasHaltOrders());
    SaleBill b = newBill();
    for (const char *code : {"01234", "0123", "55555"})
        ASSERT_TRUE(FindGoods(b, QLatin1String(code), Decimal(100), Decimal(), Decimal(1)));
    // Removing the middle line leaves serial numbers 1 and 3. This gap is what loading the bill
    // has to close.
    b.lines.removeAt(1); // lines 1 and 3 remain
    b.header.CardCode = QStringLiteral("VIP1");
    CalcSaleTotals(b);
    const QString first = b.header.OrderNo;
    ASSERT_TRUE(SaveHaltOrder(b));
    // A second held bill shows that taking one back leaves the other in place.
    SaleBill other = newBill();
    ASSERT_TRUE(FindGoods(other, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(1)));
    ASSERT_TRUE(SaveHaltOrder(other));
    EXPECT_TRUE(HasHaltOrders());
    EXPECT_EQ(listHaltOrders().size(), 2);
    EXPECT_EQ(listHaltOrderLines(first).size(), 2);

    SaleBill r = newBill();
    // The number the new bill had before loading. It is given up in favour of the held bill's own
    // number.
    const QString unused = r.header.OrderNo;
    ASSERT_TRUE(LoadHaltOrder(r, first));
    EXPECT_EQ(r.header.OrderNo, first);
    EXPECT_NE(r.header.OrderNo, unused);
    EXPECT_TRUE(r.header.CardCode.isEmpty());
    ASSERT_EQ(r.lines.size(), 2);
    EXPECT_EQ(r.lines[0].SerialNo, 1);
    EXPECT_EQ(r.lines[1].SerialNo, 2);
    EXPECT_EQ(r.lines[1].GoodsNo, QStringLiteral("G3"));
    EXPECT_EQ(r.header.Amount, saleDec("12.5"));
    // Two lines are numbered 1 and 2 after loading, so the next one entered gets 3.
    EXPECT_EQ(r.intSerialNo, 3);
    // A number that is not held (taken already, or "0") loads nothing.
    for (const QString &no : {first, QStringLiteral("0")}) {
        SaleBill again = newBill();
        const QString own = again.header.OrderNo;
        shown->shown.clear();
        EXPECT_FALSE(LoadHaltOrder(again, no));
        EXPECT_EQ(again.header.OrderNo, own);
        EXPECT_TRUE(again.lines.isEmpty());
        EXPECT_TRUE(shown->saw(QStringLiteral("不存在"))) << shown->texts().join(QLatin1Char('|')).toStdString();
    }
    // The other held bill is still there; hand-over clears it.
    EXPECT_EQ(listHaltOrders().size(), 1);
    EXPECT_TRUE(ClearHaltOrders());
    EXPECT_FALSE(HasHaltOrders());
}

// The upload: offline sales reach the server once with their card totals; a
// sale the server already holds is only removed locally; a different sale
// under the same number is reported and kept.
TEST_F(Sale, UploadIsIdempotentAndKeepsConflicts)
{
    useStore(false);
    QStringList numbers;
    // Three offline sales of 1, 2 and 3 pieces, so 10, 20 and 30. The differing amounts show which
    // of them was counted on the card.
    for (int i = 0; i < 3; ++i) {
        SaleBill s = newBill();
        saleState().intCardType = 1;
        s.header.CardCode = QStringLiteral("VIP1");
        ASSERT_TRUE(FindGoods(s, QStringLiteral("01234"), Decimal(100), Decimal(), Decimal(i + 1)));
        CalcSaleTotals(s);
        s.header.CashAmount = s.header.RealAmount;
        ASSERT_TRUE(SaveSaleOrder(s, true));
        numbers << s.header.OrderNo;
    }
    // Sale 0 reached the server before (an upload cut short); sale 2's number
    // holds another sale there.
    copyRows(server(), QStringLiteral("QTSaleOrder"),
             readRows(local(), QStringLiteral("SELECT * FROM QTSaleOrder WHERE OrderNo = :n"), {{QStringLiteral("n"), numbers[0]}}));
    copyRows(server(), QStringLiteral("QTSaleOrderDetail"),
             readRows(local(), QStringLiteral("SELECT * FROM QTSaleOrderDetail WHERE OrderNo = :n"), {{QStringLiteral("n"), numbers[0]}}));
    // Same order number, but another shop and another amount: the upload must neither overwrite
    // this row nor take it for the local sale.
    server().exec(QStringLiteral("INSERT INTO QTSaleOrder(OrderNo, ShopNo, Amount, RealAmount) VALUES(:n, 'P9', 1, 1)"),
                  {{QStringLiteral("n"), numbers[2]}});

    till().blnOnLine = true;
    // The return value lists the order numbers that could not be uploaded; an empty list would
    // mean that nothing was left behind.
    EXPECT_EQ(UploadLocalSales(), QStringList{numbers[2]});
    EXPECT_TRUE(shown->saw(QStringLiteral("上传销售单[") + numbers[2] + QStringLiteral("]失败！")));
    // Sale 0 from before, sale 1 from this upload, and the foreign row under sale 2's number.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder")).toInt(), 3);
    // Only sale 1 was stored by this upload: its card counted once, 20 at 1 point each.
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT TotalSaleCount FROM QTCards WHERE CardsCode = 'VIP1'")).toInt(), 1);
    EXPECT_EQ(Decimal::fromVariant(server().scalar(QStringLiteral("SELECT PointTotal FROM QTCards WHERE CardsCode = 'VIP1'"))),
              Decimal(20));
    // Sales 0 and 1 are gone locally, lines included. The refused sale stays with its single line,
    // so it is reported again by the second upload.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT OrderNo FROM QTSaleOrder")).toString(), numbers[2]);
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrderDetail")).toInt(), 1);
    // A second upload changes nothing on the server.
    EXPECT_EQ(UploadLocalSales(), QStringList{numbers[2]});
    EXPECT_EQ(server().scalar(QStringLiteral("SELECT TotalSaleCount FROM QTCards WHERE CardsCode = 'VIP1'")).toInt(), 1);
}

} // namespace tolvex::pos::test

namespace tolvex::pos::test {

// A sale by keyboard on the sale screen: a bar code, a quantity, a member
// card with its rate, payment with change; the receipt gets the stored bill.
TEST_F(Sale, SaleByKeyboardWithCardAndChange)
{
    useStore(false);
    QTWriteIniValues(iniFile(), {{ini::HardWareSet, QStringLiteral("HavePrinter"), QStringLiteral("Y")}});
    // Takes the place of the card window that F4 would open: it puts the card into the shared sale
    // state and returns true for a card chosen.
    saleHooks().selectCard = [] {
        SaleState &s = saleState();
        s.strCardCode = QStringLiteral("VIP1");
        s.intCardType = 1;
        s.strCardMode = QStringLiteral("固定折扣");
        s.fltCardDiscount = Decimal(90);
        return true;
    };
    QStringList receipts;
    // Writes order number, real amount, change and first quantity into one string, so that a
    // single comparison covers what the receipt was given. The list is captured by reference and
    // must outlive the screen's use of the hook.
    saleHooks().printReceipt = [&receipts](const SaleBill &b) {
        receipts << b.header.OrderNo + QLatin1Char('|') + b.header.RealAmount.toString() + QLatin1Char('|')
                        + b.header.BackAmount.toString() + QLatin1Char('|') + b.lines.at(0).Quantity.toString();
    };
    TfrmQTSale screen;
    screen.show();
    // Lets the events queued by show() run before any key is sent.
    QApplication::processEvents();
    // Kept because the screen starts a new bill with another number once the sale is paid.
    const QString orderNo = screen.bill.header.OrderNo;
    ASSERT_FALSE(orderNo.isEmpty());

    // F12 on an empty bill opens nothing.
    QTest::keyClick(screen.edtGoods, Qt::Key_F12);
    EXPECT_TRUE(shown->saw(QStringLiteral("空单不能收款！")));

    QTest::keyClicks(screen.edtGoods, QStringLiteral("6900000000011"));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
    ASSERT_EQ(screen.bill.lines.size(), 1);
    // The script has to exist before the key is pressed: the window opens and is answered while
    // keyClick() is still running, which is why done() can be checked right after it.
    KeyboardScript quantity({{QStringLiteral("frmInputNumber"), [](QWidget *w) {
                                  typeInto(w, "suiEdtInput", QStringLiteral("3"), true);
                              }}});
    QTest::keyClick(screen.edtGoods, Qt::Key_F6);
    EXPECT_TRUE(quantity.done());
    EXPECT_EQ(screen.lblTotalAmount->text(), QStringLiteral("30"));
    QTest::keyClick(screen.edtGoods, Qt::Key_F4);
    EXPECT_EQ(screen.bill.header.CardCode, QStringLiteral("VIP1"));
    // The card's rate applies to lines already on the bill: 30 at 90 percent is 27.
    EXPECT_EQ(screen.lblTotalAmount->text(), QStringLiteral("27"));

    KeyboardScript payment({{QStringLiteral("frmQTXSPay"), [](QWidget *w) {
                                 typeInto(w, "edtReceived", QStringLiteral("50"), true);
                             }}});
    QTest::keyClick(screen.edtGoods, Qt::Key_F12);
    EXPECT_TRUE(payment.done());
    EXPECT_EQ(screen.lblLastChange->text(), QStringLiteral("23.00"));
    ASSERT_EQ(receipts.size(), 1);
    // The receipt gets the sold bill, not the empty one the screen shows next: 27 due, 50
    // received, 23 change, 3 pieces.
    EXPECT_EQ(receipts.at(0), orderNo + QStringLiteral("|27|23|3"));
    // Stored in the local store with the card's totals; the screen holds a new bill.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo = :n"),
                             {{QStringLiteral("n"), orderNo}}).toInt(),
              1);
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT TotalSaleCount FROM QTCards WHERE CardsCode = 'VIP1'")).toInt(), 1);
    // Compared with a plain 27, since the shift was opened by SetUp() and this is its first sale.
    EXPECT_EQ(shiftColumn("CashAmount"), Decimal(27));
    EXPECT_NE(screen.bill.header.OrderNo, orderNo);
    EXPECT_TRUE(screen.bill.lines.isEmpty());

    // Ctrl+Del asks, whoever the cashier: "No" keeps the bill, "Yes" starts a
    // new one (cashier B holds no right 19; no right guards it).
    QTest::keyClicks(screen.edtGoods, QStringLiteral("01234"));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
    till().strCashierNo = QStringLiteral("B");
    shown->asked.clear();
    // The answer the next question will get. The recorded questions are cleared first, so that the
    // comparison below sees just the one from this key press.
    shown->answers = {false};
    QTest::keyClick(screen.edtGoods, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(screen.bill.lines.size(), 1);
    EXPECT_EQ(shown->asked, QStringList{QStringLiteral("您真的要删除该单吗？")});
    shown->answers = {true};
    QTest::keyClick(screen.edtGoods, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(screen.bill.lines.isEmpty());
    till().strCashierNo = QStringLiteral("A");

    // Keys on an empty bill do nothing; upload and download refuse offline.
    shown->shown.clear();
    for (Qt::Key k : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_Delete, Qt::Key_F10})
        QTest::keyClick(screen.edtGoods, k);
    EXPECT_TRUE(shown->shown.isEmpty()) << shown->texts().join(QLatin1Char('|')).toStdString();
    QTest::keyClick(screen.edtGoods, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(screen.edtGoods, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(shown->saw(QStringLiteral("上传只能在连网模式下操作！")));
    EXPECT_TRUE(shown->saw(QStringLiteral("下载只能在连网模式下操作！")));

    // Del pressed while typing in the goods field deletes the current line,
    // with right 18 only; Ctrl+T turns it into a return.
    QTest::keyClicks(screen.edtGoods, QStringLiteral("01234"));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
    QTest::keyClicks(screen.edtGoods, QStringLiteral("0123"));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
    // Acts on the line entered last, 0123 at 4. The total becomes 10 - 4 = 6; at the member rate
    // it would be 5.4, so the new bill did not inherit the card.
    QTest::keyClick(screen.edtGoods, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(screen.bill.lines.at(1).Quantity, Decimal(-1));
    EXPECT_EQ(screen.lblTotalAmount->text(), QStringLiteral("6"));
    till().strCashierNo = QStringLiteral("B");
    QTest::keyClick(screen.edtGoods, Qt::Key_Delete);
    EXPECT_EQ(screen.bill.lines.size(), 2);
    EXPECT_TRUE(shown->saw(QStringLiteral("对不起，您没有权限使用该功能, 请与后台管理员联系！")));
    till().strCashierNo = QStringLiteral("A");
    QTest::keyClick(screen.edtGoods, Qt::Key_Delete);
    ASSERT_EQ(screen.bill.lines.size(), 1);
    EXPECT_EQ(screen.bill.lines.at(0).GoodsNo, QStringLiteral("G1"));
    screen.hide();
}

} // namespace tolvex::pos::test

namespace tolvex::pos::test {

namespace salescreen {

// Clicks a row of the sale screen's grid, as the cashier does.
void clickRow(TfrmQTSale &screen, int row)
{
    const QRect cell = screen.grid->visualRect(screen.grid->model()->index(row, 1));
    QTest::mouseClick(screen.grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Follows the cashier's path, characters and then Return, so entry runs through the screen's own
// handling and not through a direct FindGoods() call.
void enter(TfrmQTSale &screen, const char *code)
{
    QTest::keyClicks(screen.edtGoods, QLatin1String(code));
    QTest::keyClick(screen.edtGoods, Qt::Key_Return);
}

} // namespace salescreen

// The keys act on the row the cashier selected, not on the last line
// entered; a value refused on the way changes nothing.
TEST_F(Sale, KeysActOnTheSelectedLineAndRefusedValuesChangeNothing)
{
    useStore(false);
    TfrmQTSale screen;
    screen.show();
    QApplication::processEvents();
    struct Case
    {
        const char *what;
        int row;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *typed; // into the input window; nullptr: none opens
        std::function<void(const SaleLine &)> check;
    };
    // The cases run in order on one bill and build on each other. F6 makes row 0 three pieces for
    // 30, F8 then halves that to 15, and Ctrl+T turns the same 3 into -3. Reordering them changes
    // the expected values.
    const Case cases[] = {
        {"F6", 0, Qt::Key_F6, {}, "3", [](const SaleLine &l) { EXPECT_EQ(l.Amount, Decimal(30)); }},
        {"F7", 1, Qt::Key_F7, {}, "2", [](const SaleLine &l) { EXPECT_EQ(l.Price, Decimal(2)); }},
        {"F8", 0, Qt::Key_F8, {}, "50", [](const SaleLine &l) { EXPECT_EQ(l.Amount, Decimal(15)); }},
        {"F9", 1, Qt::Key_F9, {}, nullptr, [](const SaleLine &l) { EXPECT_EQ(l.Memo, QStringLiteral("【赠品】")); }},
        {"Ctrl+N", 0, Qt::Key_N, Qt::ControlModifier, "x",
         [](const SaleLine &l) { EXPECT_EQ(l.Memo, QStringLiteral("x")); }},
        {"Ctrl+T", 0, Qt::Key_T, Qt::ControlModifier, nullptr,
         [](const SaleLine &l) { EXPECT_EQ(l.Quantity, Decimal(-3)); }},
    };
    // Gives rows 0 to 2 for G1, G2 and G3. Row 2 is entered last and is not selected in the table,
    // so a key acting on the wrong line would show there.
    for (const char *code : {"01234", "0123", "55555"})
        salescreen::enter(screen, code);
    ASSERT_EQ(screen.bill.lines.size(), 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        salescreen::clickRow(screen, c.row);
        // The click must have moved the bill's own current index as well as the grid's selection,
        // since the results below are read from the bill by this row.
        ASSERT_EQ(screen.bill.current, c.row);
        // A copy, so later changes to the bill do not reach it.
        const QList<SaleLine> before = screen.bill.lines;
        // The memo key opens a text window, the others that ask for input a number window. For
        // keys that open nothing the name goes unused, because the script then has no steps.
        const QString name = c.key == Qt::Key_N ? QStringLiteral("frmInputText") : QStringLiteral("frmInputNumber");
        const QString typed = c.typed ? QLatin1String(c.typed) : QString();
        KeyboardScript input(c.typed ? QList<KeyboardScript::Step>{{name, [typed](QWidget *w) {
                                                                        typeInto(w, "suiEdtInput", typed, true);
                                                                    }}}
                                     : QList<KeyboardScript::Step>{});
        QTest::keyClick(screen.grid, c.key, c.mods);
        EXPECT_TRUE(input.done());
        c.check(screen.bill.lines.at(c.row));
        // The last line entered stays as it was.
        EXPECT_EQ(screen.bill.lines.at(2).Quantity, before.at(2).Quantity);
        EXPECT_EQ(screen.bill.lines.at(2).Memo, before.at(2).Memo);
        // The selection must survive the refresh after a change; otherwise the cashier's next key
        // would hit another line.
        EXPECT_EQ(screen.grid->currentRow(), c.row);
    }

    // A quantity beyond the range, a discount out of 1..100: the line keeps
    // its quantity and amount.
    struct Refusal
    {
        Qt::Key key;
        const char *typed;
        const char *hint;
    };
    // The first two share a hint, so the messages are cleared for each. The discount of 150 is an
    // ordinary number and fails only on its own range.
    for (const Refusal &r : {Refusal{Qt::Key_F6, "500000000000000", "数值超出范围！"},
                             Refusal{Qt::Key_F7, "500000000000000", "数值超出范围！"},
                             Refusal{Qt::Key_F8, "150", "折扣必须在1-100之间 ！"}}) {
        SCOPED_TRACE(r.typed);
        salescreen::clickRow(screen, 1);
        // A copy of the line and not a reference, which would follow the change it is meant to
        // detect.
        const SaleLine before = screen.bill.lines.at(1);
        shown->shown.clear();
        const QString typed = QLatin1String(r.typed);
        KeyboardScript input({{QStringLiteral("frmInputNumber"),
                               [typed](QWidget *w) { typeInto(w, "suiEdtInput", typed, true); }}});
        QTest::keyClick(screen.grid, r.key);
        EXPECT_TRUE(input.done());
        EXPECT_TRUE(shown->saw(QString::fromUtf8(r.hint))) << shown->texts().join(QLatin1Char('|')).toStdString();
        // Quantity, price, discount and amount are compared together: a refused entry must not
        // leave one of them changed while the others stay.
        EXPECT_EQ(screen.bill.lines.at(1).Quantity, before.Quantity);
        EXPECT_EQ(screen.bill.lines.at(1).Price, before.Price);
        EXPECT_EQ(screen.bill.lines.at(1).Discount, before.Discount);
        EXPECT_EQ(screen.bill.lines.at(1).Amount, before.Amount);
    }

    // Del removes the selected line.
    salescreen::clickRow(screen, 0);
    QTest::keyClick(screen.grid, Qt::Key_Delete);
    ASSERT_EQ(screen.bill.lines.size(), 2);
    EXPECT_EQ(screen.bill.lines.at(0).GoodsNo, QStringLiteral("G2"));
    EXPECT_EQ(screen.bill.lines.at(1).GoodsNo, QStringLiteral("G3"));
    screen.hide();
}

// A bill held with F10 comes back with F11 under its own number: the picker
// shows the held bills as they are, and the sale is stored under that number.
TEST_F(Sale, HeldBillComesBackByKeysUnderItsNumber)
{
    useStore(false);
    TfrmQTSale screen;
    screen.show();
    QApplication::processEvents();
    salescreen::enter(screen, "01234");
    salescreen::enter(screen, "0123");
    const QString held = screen.bill.header.OrderNo;
    // F10 asks before it holds the bill; this is the "yes" it gets.
    shown->answers = {true};
    QTest::keyClick(screen.edtGoods, Qt::Key_F10);
    ASSERT_TRUE(screen.bill.lines.isEmpty());
    ASSERT_NE(screen.bill.header.OrderNo, held);

    // Filled by the script while the picker is open and checked afterwards. Both variables are
    // captured by reference, so they are declared before the script.
    QStringList row;
    int lines = 0;
    KeyboardScript picker({{QStringLiteral("frmHaltSaleOrder"), [&row, &lines](QWidget *w) {
                                auto *orders = w->findChild<QTableWidget *>();
                                // Reads the first held bill's row cell by cell. item() returns
                                // null for a cell without an item, which is recorded as an empty
                                // string and so keeps the column positions.
                                for (int c = 0; c < orders->columnCount(); ++c)
                                    row << (orders->item(0, c) ? orders->item(0, c)->text() : QString());
                                // Gives the window the chance to fill the second table with the
                                // lines of the selected bill before its rows are counted. If there
                                // is no second table, -1 makes the later check fail.
                                QApplication::processEvents();
                                const auto grids = w->findChildren<QTableWidget *>();
                                lines = grids.size() > 1 ? grids.at(1)->rowCount() : -1;
                                key(Qt::Key_Return);
                            }}});
    QTest::keyClick(screen.edtGoods, Qt::Key_F11);
    ASSERT_TRUE(picker.done());
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row.at(0), held);
    // The last column is the amount of the held bill, 10 + 4 = 14.
    EXPECT_EQ(row.at(4), QStringLiteral("14"));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(screen.bill.header.OrderNo, held);
    EXPECT_EQ(screen.lblTotalAmount->text(), QStringLiteral("14"));
    ASSERT_EQ(screen.bill.lines.size(), 2);
    // The goods field has the focus again.
    EXPECT_EQ(screen.focusWidget(), screen.edtGoods);

    KeyboardScript payment({{QStringLiteral("frmQTXSPay"), [](QWidget *w) {
                                 typeInto(w, "edtReceived", QStringLiteral("20"), true);
                             }}});
    QTest::keyClick(screen.edtGoods, Qt::Key_F12);
    EXPECT_TRUE(payment.done());
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo = :n"),
                             {{QStringLiteral("n"), held}}).toInt(),
              1);
    // The sale must not also be stored under "0", which is not a bill's number.
    EXPECT_EQ(local().scalar(QStringLiteral("SELECT COUNT(*) FROM QTSaleOrder WHERE OrderNo = '0'")).toInt(), 0);
    EXPECT_FALSE(HasHaltOrders());
    screen.hide();
}

} // namespace tolvex::pos::test
