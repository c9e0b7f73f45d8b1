#include "tests/stock/StockFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

class StockBillPosting : public StockDb
{
};

struct PostingCase
{
    const char *name;
    const BillDescriptor &(*desc)();
    QVariantMap header;
    QList<StockLine> lines;
    StockBook afterAudit;
};

// Each bill's audit moves the books as its postings say; its red reversal
// and, for a second bill of the same content, its un-audit give the starting
// books back exactly, value included.
TEST_F(StockBillPosting, AuditRedAndUnauditPerBill)
{
    const QVariantMap move{{"OutStoreNo", "K1"}, {"OutStoreName", "主仓库"}, {"InStoreNo", "K2"}, {"InStoreName", "二号仓库"}};
    const QVariantMap receipt{{"StoreNo", "K1"}, {"InOutFlag", 0}, {"InOutTypeNo", 1}};
    const QVariantMap issue{{"StoreNo", "K1"}, {"InOutFlag", 1}, {"InOutTypeNo", 2}};
    const QVariantMap lose{{"StoreNo", "K1"}};
    const QList<PostingCase> cases{
        // Opening stock values the goods at its lines' cost prices (weighted average: G1 (20 + 10) / 12).
        {"opening stock", &stock::initStoreDescriptor, lose, {{"G1", "2", "5"}, {"G3", "3", "4"}},
         startWith({{"G1@K1", "12/30/0"}, {"G3@K1", "3/12/0"}})},
        // A transfer moves quantity and value at cost: G1 costs 2 whatever the transfer price.
        {"transfer", &stock::ckMoveDescriptor, move, {{"G1", "4", "2"}, {"G2", "5", "3"}},
         startWith({{"G1@K1", "6/12/0"}, {"G1@K2", "4/8/0"}, {"G2@K1", ""}, {"G2@K2", "5/15/0"}})},
        {"other receipt", &stock::ckOtherInOutDescriptor, receipt, {{"G1", "3", "2"}, {"G3", "2.5", "0"}},
         startWith({{"G1@K1", "13/26/0"}, {"G3@K1", "2.5/0/0"}})},
        {"other issue", &stock::ckOtherInOutDescriptor, issue, {{"G1", "3", "2"}}, startWith({{"G1@K1", "7/14/0"}})},
        {"loss", &stock::ckLoseDescriptor, lose, {{"G1", "5", "2"}, {"G2", "0.5", "3"}},
         startWith({{"G1@K1", "5/10/5"}, {"G2@K1", "4.5/13.5/0.5"}})},
    };
    for (const PostingCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetStock();
        const BillDescriptor &d = c.desc();
        const StockBook start = book();

        const QString no = newStockBill(d, c.header, c.lines);
        ASSERT_FALSE(no.isEmpty());
        EXPECT_EQ(book(), start) << "a saved bill posts nothing";
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(book(), c.afterAudit);

        const BillOutcome red = life(d).red(no);
        ASSERT_TRUE(red.ok()) << red.error.toStdString();
        EXPECT_EQ(book(), start);
        EXPECT_EQ(field(d.masterTable, no, "HasRed").toInt(), 1);
        EXPECT_EQ(field(d.masterTable, red.orderNo, "RedFlag").toInt(), 1);
        EXPECT_EQ(amount(d.masterTable, red.orderNo, "CKAmount"), -amount(d.masterTable, no, "CKAmount"));
        EXPECT_EQ(lineValue(d.detailTable, red.orderNo, 1, "Quantity"), -lineValue(d.detailTable, no, 1, "Quantity"));

        const QString second = newStockBill(d, c.header, c.lines);
        ASSERT_TRUE(life(d).audit(second).ok());
        EXPECT_EQ(book(), c.afterAudit);
        const BillOutcome back = life(d).unAudit(second);
        ASSERT_TRUE(back.ok()) << back.error.toStdString();
        EXPECT_EQ(book(), start);
        EXPECT_EQ(field(d.masterTable, second, "CheckFlag").toInt(), 0);
        resetStock();
    }
}

// The master totals are the sums of the lines at save.
TEST_F(StockBillPosting, SaveCopiesLineTotalsIntoTheMaster)
{
    const QString no = newStockBill(stock::ckMoveDescriptor(),
                                    {{"OutStoreNo", "K1"}, {"InStoreNo", "K2"}}, {{"G1", "4", "2.5"}, {"G2", "1.5", "3"}});
    EXPECT_EQ(amount("CKMove", no, "CKAmount"), dec("14.5"));
    EXPECT_EQ(amount("CKMove", no, "Amount"), dec("14.5"));
}

// The opening stock is valued at its lines' cost prices: a line whose cost
// amount was left behind by a changed price is stored at quantity x price,
// and the bill's total and the audited stock agree with it.
TEST_F(StockBillPosting, OpeningStockIsStoredAtItsLinesCostPrices)
{
    const BillDescriptor &d = stock::initStoreDescriptor();
    DataSet master, detail;
    beginNewBill(d, master, detail);
    master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K2"));
    master.post();
    detail.append();
    detail.setValue(QStringLiteral("SerialNo"), 1);
    detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G3"));
    detail.setValue(QStringLiteral("GoodsCode"), QStringLiteral("A003"));
    detail.setValue(QStringLiteral("Quantity"), Decimal(10).toVariant());
    detail.setValue(QStringLiteral("CKPrice"), dec("4.5").toVariant());
    detail.setValue(QStringLiteral("CKAmount"), Decimal(40).toVariant());
    detail.post();
    const QString no = saveNewBill(d, master, detail, nullptr);
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(lineValue("CKInitStoreDetail", no, 1, "CKAmount"), Decimal(45));
    EXPECT_EQ(amount("CKInitStore", no, "CKAmount"), Decimal(45));
    ASSERT_TRUE(life(d).audit(no).ok());
    EXPECT_EQ(book(), startWith({{"G3@K2", "10/45/0"}}));
}

struct RefusalCase
{
    const char *name;
    const BillDescriptor &(*desc)();
    QVariantMap header;
    QList<StockLine> lines;
    const char *message; // part of the failure text
};

// With negative stock forbidden, an out-movement beyond the store's stock
// refuses the whole audit: nothing of the bill is posted, earlier passes and
// lines included, and the bill stays unaudited.
TEST_F(StockBillPosting, NegativeStockRefusesTheWholeAudit)
{
    const char *moveText = "商品\"铅笔\" 的出库数量可能使库存变为负数！，该商品当前库存为10";
    const char *otherText = "商品\"铅笔\" 的出库数量可能使库存变为负数！该商品当前库存为10";
    const QList<RefusalCase> cases{
        // The receiving store's first pass is rolled back with the sending store's refusal.
        {"transfer", &stock::ckMoveDescriptor, {{"OutStoreNo", "K1"}, {"InStoreNo", "K2"}},
         {{"G2", "1", "3"}, {"G1", "11", "2"}}, moveText},
        {"issue", &stock::ckOtherInOutDescriptor, {{"StoreNo", "K1"}, {"InOutFlag", 1}, {"InOutTypeNo", 2}},
         {{"G2", "1", "3"}, {"G1", "11", "2"}}, otherText},
        {"loss", &stock::ckLoseDescriptor, {{"StoreNo", "K1"}}, {{"G2", "1", "3"}, {"G1", "11", "2"}}, otherText},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        resetStock();
        const StockBook start = book();
        const QString no = newStockBill(c.desc(), c.header, c.lines);
        const BillOutcome o = life(c.desc()).audit(no);
        EXPECT_FALSE(o.ok());
        EXPECT_TRUE(o.error.contains(QString::fromUtf8(c.message))) << o.error.toStdString();
        EXPECT_EQ(book(), start);
        EXPECT_NE(field(c.desc().masterTable, no, "CheckFlag").toInt(), 1);
    }
}

// Un-audits take back what the audit moved and pass the same test: goods
// that left the receiving store (transfer) or the store (receipt) meanwhile
// make the un-audit refuse, and the bill stays audited.
TEST_F(StockBillPosting, UnauditOfGoodsGoneMeanwhileIsRefused)
{
    const BillDescriptor &move = stock::ckMoveDescriptor();
    const QString moved = newStockBill(move, {{"OutStoreNo", "K1"}, {"InStoreNo", "K2"}}, {{"G1", "4", "2"}});
    ASSERT_TRUE(life(move).audit(moved).ok());
    const BillDescriptor &other = stock::ckOtherInOutDescriptor();
    const QString received = newStockBill(other, {{"StoreNo", "K2"}, {"InOutFlag", 0}, {"InOutTypeNo", 1}}, {{"G3", "3", "0"}});
    ASSERT_TRUE(life(other).audit(received).ok());
    const BillDescriptor &lose = stock::ckLoseDescriptor();
    const QString lost = newStockBill(lose, {{"StoreNo", "K2"}}, {{"G1", "3", "2"}, {"G3", "2", "0"}});
    ASSERT_TRUE(life(lose).audit(lost).ok());

    const StockBook before = book();
    for (const auto &[d, no] : {std::pair{&move, moved}, std::pair{&other, received}}) {
        const BillOutcome o = life(*d).unAudit(no);
        EXPECT_FALSE(o.ok());
        EXPECT_TRUE(o.error.contains(QStringLiteral("可能使库存变为负数"))) << o.error.toStdString();
        EXPECT_EQ(field(d->masterTable, no, "CheckFlag").toInt(), 1);
    }
    EXPECT_EQ(book(), before);
}

struct ValidationCase
{
    const char *name;
    const BillDescriptor &(*desc)();
    QVariantMap header;
    bool lines;
    const char *message;
};

// The first failing check wins; nothing is stored.
TEST_F(StockBillPosting, ValidationInTheBillsOrder)
{
    const QList<ValidationCase> cases{
        {"no date", &stock::ckMoveDescriptor, {{"OrderDate", QVariant()}, {"OutStoreNo", "K1"}, {"InStoreNo", "K2"}}, true, "开单日期不能为空！"},
        {"no sending store", &stock::ckMoveDescriptor, {{"InStoreNo", "K2"}}, true, "调出仓库不能为空！ "},
        {"no receiving store", &stock::ckMoveDescriptor, {{"OutStoreNo", "K1"}}, true, "调入仓库不能为空！ "},
        {"same store", &stock::ckMoveDescriptor, {{"OutStoreNo", "K1"}, {"InStoreNo", "K1"}}, true, "调入仓库与调出仓库不能相同！ "},
        {"transfer without lines", &stock::ckMoveDescriptor, {{"OutStoreNo", "K1"}, {"InStoreNo", "K2"}}, false, "单据明细不能为空！ "},
        {"no in/out kind", &stock::ckOtherInOutDescriptor, {{"InOutTypeNo", 1}}, false, "出入库类型不能为空！ "},
        {"no type", &stock::ckOtherInOutDescriptor, {{"InOutFlag", 0}}, false, "收发货类型不能为空！ "},
        {"other without store", &stock::ckOtherInOutDescriptor, {{"InOutFlag", 0}, {"InOutTypeNo", 1}}, true, "仓库不能为空！ "},
        {"loss without store", &stock::ckLoseDescriptor, {}, true, "仓库不能为空！ "},
        {"loss without lines", &stock::ckLoseDescriptor, {{"StoreNo", "K1"}}, false, "单据明细不能为空！ "},
    };
    for (const ValidationCase &c : cases) {
        SCOPED_TRACE(c.name);
        BillOutcome o;
        const QList<StockLine> lines = c.lines ? QList<StockLine>{{"G1", "1", "2"}} : QList<StockLine>{};
        EXPECT_TRUE(newStockBill(c.desc(), c.header, lines, &o).isEmpty());
        ASSERT_TRUE(o.validation.has_value());
        EXPECT_EQ(o.validation->message, QString::fromUtf8(c.message));
        EXPECT_EQ(count(c.desc().masterTable), 0);
    }
}

// The first loss of a goods in a store without a current-stock row
// (negative stock allowed) leaves one row whose LoseQty is the loss.
TEST_F(StockBillPosting, FirstLossCreatesOneStockRow)
{
    session().blnMinusStorage = true;
    const BillDescriptor &d = stock::ckLoseDescriptor();
    const QString no = newStockBill(d, {{"StoreNo", "K2"}}, {{"G3", "2", "0"}});
    ASSERT_TRUE(life(d).audit(no).ok());
    EXPECT_EQ(count("CKCurrStore", "GoodsNo = 'G3' AND StoreNo = 'K2'"), 1);
    EXPECT_EQ(loseQty("G3", "K2"), dec("2"));
    EXPECT_EQ(stock("G3", "K2"), dec("-2"));
}

} // namespace
