/*
 * Checks the till's look-ups twice: first the query results themselves, then the windows that show
 * them. SetUp writes the same shops, cashiers, goods, sales and cards to the server and the local
 * store, so one set of expectations can be run against both. Stock rows go to the server alone.
 * The window tests switch the cashier, the online flag or the edition in the shared state before
 * opening a window, then compare its grid, rows and messages with the rows from SetUp.
 */
#include "tests/pos/TillFixture.h"

#include "pos/TillQueries.h"
#include "pos/ui/TillQueryWindows.h"
#include "tests/foundation/EnglishEdition.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tolvex::pos::test {

// Shops P1 (the till's) and P2, cashier A with the look-ups' rights and B
// without; sales, goods, cards and stock alike on the server and in the
// local store.
class TillQuery_ : public TillTest
{
protected:
    // Builds on the base fixture, which has already emptied the server tables and made a new local
    // store, so the fixed keys below cannot collide with rows of an earlier test.
    void SetUp() override
    {
        TillTest::SetUp();
        ASSERT_TRUE(goOnline());
        for (Connection *c : {&server(), &local()}) {
            addShop(*c, QStringLiteral("P1"), QStringLiteral("SH01"), QStringLiteral("一店"));
            addShop(*c, QStringLiteral("P2"), QStringLiteral("SH02"), QStringLiteral("二店"), QStringLiteral("S02"));
            addCashier(*c, QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("P1"), QStringLiteral("x"),
                       {4, 7, 14, 20});
            addCashier(*c, QStringLiteral("B"), QStringLiteral("002"), QStringLiteral("P1"), QStringLiteral("x"), {3});
            // The names hold the characters that are special in a LIKE pattern or an SQL string,
            // and "500ff" looks close to "50_off" without holding a wildcard. The goods also carry
            // the promotion data: G1 has SalesType 1, G3 has 3, and G2 and G4 both have 2 but
            // differ in SalesQty, 100 against 0.
            c->exec(QStringLiteral(
                "INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, BarCode, SRefPrice, SalesType, SalesPrice, "
                "SBeginDate, SEndDate, SalesQty, FinishSaleQty) VALUES"
                "('G1', 'A01', '50%off', 'B1', 10, 1, 8, '2024-03-01 00:00:00', '2024-03-31 00:00:00', NULL, 0), "
                "('G2', 'A02', '50_off', 'B2', 10, 2, 8, NULL, NULL, 100, 5), "
                "('G3', 'A03', 'O''Neil', 'B3', 10, 3, 8, '2024-03-01 00:00:00', '2024-03-31 00:00:00', 50, 1), "
                "('G4', 'A04', '500ff', 'B4', 10, 2, 8, NULL, NULL, 0, 0)"));
            // Each row is order number, shop, time and amount. The times sit on the edges of the
            // range 1 to 2 March: one second before it, its first second and its last second. The
            // fourth sale lies inside the range but belongs to the other shop.
            const char *sales[][4] = {{"XS0501", "P1", "2024-02-29 23:59:59", "1"},
                                      {"XS0502", "P1", "2024-03-01 00:00:00", "2"},
                                      {"XS0601", "P1", "2024-03-02 23:59:59", "3"},
                                      {"XS0503", "P2", "2024-03-02 12:00:00", "4"}};
            for (const auto &s : sales) {
                c->exec(QStringLiteral("INSERT INTO QTSaleOrder(OrderNo, ShopNo, CashierNo, OrderDate, Amount, RealAmount, "
                                       "AdjustAmount) VALUES(:no, :shop, 'A', :d, :a, :a2, 0)"),
                        {{QStringLiteral("no"), QLatin1String(s[0])},
                         {QStringLiteral("shop"), QLatin1String(s[1])},
                         {QStringLiteral("d"), QDateTime::fromString(QLatin1String(s[2]), QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                         {QStringLiteral("a"), QLatin1String(s[3])},
                         {QStringLiteral("a2"), QLatin1String(s[3])}});
                // Every sale gets a single line of quantity 2, which is the Qty the sales look-up
                // is expected to return.
                c->exec(QStringLiteral("INSERT INTO QTSaleOrderDetail(OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount) "
                                       "VALUES(:no, 1, 'G1', 2, 1, 2)"),
                        {{QStringLiteral("no"), QLatin1String(s[0])}});
            }
            // One card of each kind, so a filter by kind must leave exactly one. Both have a
            // password stored, so the check that the look-up returns no such column is made
            // against filled data.
            c->exec(QStringLiteral("INSERT INTO QTCards(CardNo, CardsCode, HolderNAme, CardType, Password, Amount) VALUES"
                                   "('C1', 'VIP1', 'Ann', '普通会员卡', 'secret', 0), "
                                   "('C2', 'SV1', 'Bob', '储值卡', 'secret', 50)"));
        }
        // For store S01 this leaves G1 and G3: G2 is at 0 and G4 lies in S02.
        server().exec(QStringLiteral("INSERT INTO CKCurrStore(GoodsNo, StoreNo, Quantity) VALUES"
                                     "('G1', 'S01', 5), ('G2', 'S01', 0), ('G3', 'S01', 12), ('G4', 'S02', 7)"));
        TillState &s = till();
        // The filters used in the tests name no shop or store, so the expected results depend on
        // these values of the till's state.
        s.strShopNo = QStringLiteral("P1");
        s.strStoreNo = QStringLiteral("S01");
        s.strCashierNo = QStringLiteral("A");
    }
    // Returns one field of every row as text, in row order, so comparing the list checks the
    // sorting as well as the content. No rows give an empty list.
    static QStringList column(const RowSet &r, const char *field)
    {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, QLatin1String(field)).toString();
        return out;
    }
};

// The sales look-up by whole days and for this shop only, and "contains"
// with wildcards and a quote taken literally, the same on both stores.
TEST_F(TillQuery_, SalesAndGoodsFilters)
{
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Connection &c = online ? server() : local();
        // Both end days count in full. XS0501 falls one second too early and XS0503 belongs to P2,
        // which leaves XS0502 and XS0601.
        TillQueryFilter days;
        days.from = QDate(2024, 3, 1);
        days.to = QDate(2024, 3, 2);
        const RowSet sales = runTillQuery(c, TillQuery::SaleDetail, days);
        EXPECT_EQ(column(sales, "OrderNo"), (QStringList{QStringLiteral("XS0502"), QStringLiteral("XS0601")}));
        EXPECT_EQ(Decimal::fromVariant(sales.value(0, QStringLiteral("Qty"))), Decimal(2));
        // The text filter is added to the dates and does not replace them. XS0501 and XS0503 also
        // contain "05" but stay out, and XS0601 drops out because it does not contain it.
        days.contains = {{QStringLiteral("OrderNo"), QStringLiteral("05")}};
        EXPECT_EQ(column(runTillQuery(c, TillQuery::SaleDetail, days), "OrderNo"), QStringList{QStringLiteral("XS0502")});

        struct Case
        {
            const char *text;
            QStringList codes;
        };
        // Taken as wildcards, "%" and "_" would match all four names. "o'n" finds "O'Neil", so
        // case is ignored on both stores. "0" finds every name except that one.
        const Case cases[] = {{"%", {QStringLiteral("A01")}},
                              {"_", {QStringLiteral("A02")}},
                              {"'", {QStringLiteral("A03")}},
                              {"o'n", {QStringLiteral("A03")}},
                              {"0", {QStringLiteral("A01"), QStringLiteral("A02"), QStringLiteral("A04")}}};
        for (const Case &k : cases) {
            TillQueryFilter f;
            f.contains = {{QStringLiteral("GoodsName"), QString::fromUtf8(k.text)}};
            EXPECT_EQ(column(runTillQuery(c, TillQuery::Goods, f), "GoodsCode"), k.codes) << k.text;
        }
        // The cards look-up reads what it shows, never the passwords.
        TillQueryFilter cards;
        cards.cardKind = QStringLiteral("储值卡");
        const RowSet r = runTillQuery(c, TillQuery::Cards, cards);
        EXPECT_EQ(column(r, "CardsCode"), QStringList{QStringLiteral("SV1")});
        EXPECT_EQ(r.indexOf(QStringLiteral("Password")), -1);
        // Promotion kinds.
        const QStringList kinds[] = {{QStringLiteral("A01")}, {QStringLiteral("A02")}, {QStringLiteral("A03")}};
        // Kinds 0, 1 and 2 are expected to find the goods with SalesType 1, 2 and 3. A04 shares
        // SalesType 2 with A02 but must stay out of kind 1, as its SalesQty is 0.
        for (int k = 0; k < 3; ++k) {
            TillQueryFilter p;
            p.promotionKind = k;
            EXPECT_EQ(column(runTillQuery(c, TillQuery::PromotionGoods, p), "GoodsCode"), kinds[k]) << k;
        }
    }
    // The stock of this till's store, without the goods at 0.
    EXPECT_EQ(column(runTillQuery(server(), TillQuery::Stock, {}), "GoodsCode"),
              (QStringList{QStringLiteral("A01"), QStringLiteral("A03")}));
}

// Each window tests the right when it shows, before reading anything.
TEST_F(TillQuery_, WindowsRefuseWithoutTheRightAndExport)
{
    till().blnOnLine = true;
    const TillQuery kinds[] = {TillQuery::SaleDetail, TillQuery::Goods, TillQuery::Cards, TillQuery::PromotionGoods,
                               TillQuery::Stock};
    // Cashier B holds only right 3, so all five windows must refuse.
    till().strCashierNo = QStringLiteral("B");
    for (const TillQuery q : kinds) {
        // Emptied for each window, so that a refusal recorded for an earlier one cannot satisfy
        // the check below.
        shown->shown.clear();
        TfrmTillQuery w(q);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(shown->saw(tillQueryRefusal(q)));
        EXPECT_EQ(w.rows.size(), 0);
        EXPECT_EQ(w.grid->rowCount(), 0);
    }
    till().strCashierNo = QStringLiteral("A");
    TfrmTillQuery goods(TillQuery::Goods);
    goods.show();
    QApplication::processEvents();
    EXPECT_EQ(goods.grid->rowCount(), 4);
    // The window opened with all four goods; the underscore, taken literally, leaves only
    // "50_off".
    goods.findChild<QLineEdit *>(QStringLiteral("edtGoodsName"))->setText(QStringLiteral("_"));
    goods.findChild<QPushButton *>(QStringLiteral("btnQuery"))->click();
    EXPECT_EQ(goods.grid->rowCount(), 1);
    const QString file = home->filePath(QStringLiteral("goods"));
    // Supplies the file name in place of a person's choice. The name has no extension, and the
    // check below expects the export to have added ".xlsx".
    goods.askFile = [&](const QString &) { return file; };
    goods.findChild<QPushButton *>(QStringLiteral("btnExport"))->click();
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".xlsx")));

    // The promotion list's columns follow the kind at once.
    TfrmTillQuery promo(TillQuery::PromotionGoods);
    promo.show();
    QApplication::processEvents();
    // No query button is pressed here: changing the kind must by itself hide column 7 and show
    // column 9.
    promo.cmbKind->setCurrentIndex(1);
    EXPECT_TRUE(promo.grid->isColumnHidden(7));
    EXPECT_FALSE(promo.grid->isColumnHidden(9));

    // A new card only online.
    till().blnOnLine = false;
    TfrmTillQuery cards(TillQuery::Cards);
    cards.show();
    QApplication::processEvents();
    // The local store holds two cards, but the window opens filtered to one kind, so one row is
    // expected.
    EXPECT_EQ(cards.grid->rowCount(), 1);
    cards.findChild<QPushButton *>(QStringLiteral("btnNewCard"))->click();
    EXPECT_TRUE(shown->saw(QStringLiteral("新增会员必须在连网下进行！")));
}

// The English card look-up shows the kinds in English and filters by the
// stored texts: at opening the member cards, then the kind picked.
TEST_F(TillQuery_, EnglishCardLookUpFiltersByTheStoredKind)
{
    // Must exist before the window is built, so that the window takes its texts in English. It is
    // declared first and therefore outlives the window.
    const EnglishEdition english;
    ASSERT_TRUE(english.loaded());
    till().blnOnLine = true;
    TfrmTillQuery cards(TillQuery::Cards);
    cards.show();
    QApplication::processEvents();
    ASSERT_EQ(cards.cmbKind->count(), 2);
    // The second entry must not show the stored Chinese text; the exact English wording is left
    // open.
    EXPECT_NE(cards.cmbKind->itemText(1), QStringLiteral("储值卡"));
    ASSERT_EQ(cards.grid->rowCount(), 1);
    EXPECT_EQ(column(cards.rows, "CardsCode"), QStringList{QStringLiteral("VIP1")});
    // The cards are stored with the Chinese kind, so finding SV1 shows that the choice was turned
    // back into the stored text. Filtering by the text on display would find nothing.
    cards.cmbKind->setCurrentIndex(1);
    cards.findChild<QPushButton *>(QStringLiteral("btnQuery"))->click();
    EXPECT_EQ(column(cards.rows, "CardsCode"), QStringList{QStringLiteral("SV1")});
}

} // namespace tolvex::pos::test
