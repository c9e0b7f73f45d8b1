#include "bills/posting/LineArithmetic.h"
#include "stock/bills/CountBill.h"
#include "tests/stock/StockFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

struct CountedLine
{
    QString goodsNo;
    const char *real; // counted quantity
};

class StockCount : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        clearCounts();
    }
    void clearCounts()
    {
        for (const char *t : {"CKCheck", "CKCheckDetail", "CKWholeCheck", "CKWholeCheckDetail", "CKSaveCheck", "CKSaveCheckDetail"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }

    // Appends a goods line as the window does: its code, then the book
    // quantity of the store, then what was counted.
    static void countLine(DataSet &detail, int serial, const CountedLine &l, const QString &store = QStringLiteral("K1"))
    {
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), serial);
        detail.setValue(QStringLiteral("GoodsNo"), l.goodsNo);
        detail.setValue(QStringLiteral("GoodsCode"),
                        conn().scalar(QStringLiteral("SELECT GoodsCode FROM JBGoods WHERE GoodsNo = :g"), {{QStringLiteral("g"), l.goodsNo}}));
        stock::FillCountLineBook(conn(), store, detail);
        detail.setValue(QStringLiteral("RealQuantity"), dec(l.real).toVariant());
        DataSetLine line(detail);
        stock::CalcCountLine(line, QStringLiteral("RealQuantity"));
        detail.post();
    }

    QString newCountBill(const QList<CountedLine> &lines)
    {
        const BillDescriptor &d = stock::ckCheckDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.post();
        int serial = 0;
        for (const CountedLine &l : lines)
            countLine(detail, ++serial, l);
        return saveNewBill(d, master, detail, nullptr);
    }

    // A whole-store count of K1 started ("开始盘点") and saved.
    QString newWholeCount()
    {
        const BillDescriptor &d = stock::ckWholeCheckDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.post();
        stock::StartStoreCount(conn(), QStringLiteral("K1"), detail);
        return saveNewBill(d, master, detail, nullptr);
    }

    // An input bill of the count, audited unless told otherwise.
    QString newInput(const QString &wholeNo, const QList<CountedLine> &lines, bool audit = true,
                     BillOutcome *outcome = nullptr)
    {
        const BillDescriptor &d = stock::ckInputCheckDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("WholeOrderNo"), wholeNo);
        master.post();
        int serial = 0;
        for (const CountedLine &l : lines) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            detail.setValue(QStringLiteral("GoodsNo"), l.goodsNo);
            detail.setValue(QStringLiteral("GoodsCode"), l.goodsNo);
            detail.setValue(QStringLiteral("Quantity"), dec(l.real).toVariant());
            detail.post();
        }
        const QString no = saveNewBill(d, master, detail, outcome);
        if (audit && !no.isEmpty())
            EXPECT_TRUE(life(d).audit(no).ok());
        return no;
    }

    Decimal countLineValue(const QString &table, const QString &no, const QString &goods, const char *column)
    {
        return amountOf(conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = :o AND GoodsNo = :g")
                                          .arg(QString::fromLatin1(column), table),
                                      {{QStringLiteral("o"), no}, {QStringLiteral("g"), goods}}));
    }
};

// Book 10, counted 7: a shortage of 3 valued at cost; the audit lowers the
// stock by 3 and stamps the end time; the un-audit gives the 3 back and clears
// it. A partial count leaves goods not on the bill alone; a full count adds
// them as counted 0 and empties their stock.
TEST_F(StockCount, CountByBillPostsTheDifferences)
{
    struct Case
    {
        const char *name;
        bool full;
        StockBook after;
    };
    const Case cases[] = {
        {"partial", false, startWith({{"G1@K1", "7/14/0"}})},
        {"full", true, startWith({{"G1@K1", "7/14/0"}, {"G2@K1", ""}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStock();
        const StockBook start = book();
        const QString no = newCountBill({{"G1", "7"}});
        ASSERT_FALSE(no.isEmpty());
        EXPECT_EQ(lineValue("CKCheckDetail", no, 1, "AccountQuantity"), Decimal(10));
        EXPECT_EQ(lineValue("CKCheckDetail", no, 1, "Quantity"), Decimal(-3));
        EXPECT_EQ(lineValue("CKCheckDetail", no, 1, "CKAmount"), Decimal(-6));
        EXPECT_EQ(amount("CKCheck", no, "Amount"), Decimal(-6));
        EXPECT_EQ(field("CKCheck", no, "BeginTime").toString().size(), 19);
        EXPECT_TRUE(field("CKCheck", no, "EndTime").isNull());

        BillLifecycle l = life(stock::ckCheckDescriptor());
        const BillOutcome o = stock::AuditCountBill(l, conn(), no, c.full);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(book(), c.after);
        EXPECT_EQ(count("CKCheckDetail", QStringLiteral("OrderNo = '%1'").arg(no)), c.full ? 2 : 1);
        EXPECT_EQ(field("CKCheck", no, "EndTime").toString().size(), 19);

        ASSERT_TRUE(l.unAudit(no).ok());
        EXPECT_EQ(book(), start);
        EXPECT_TRUE(field("CKCheck", no, "EndTime").isNull());
    }
}

// A goods counted twice: the operator adds the counts, keeps the second or
// drops it; one line of the goods remains.
TEST_F(StockCount, DuplicateGoodsOnTheCount)
{
    struct Case
    {
        stock::DuplicateCount choice;
        const char *real;
    };
    const Case cases[] = {{stock::DuplicateCount::Add, "7"}, {stock::DuplicateCount::Replace, "4"},
                          {stock::DuplicateCount::Cancel, "3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.choice));
        DataSet master, detail;
        beginNewBill(stock::ckCheckDescriptor(), master, detail);
        countLine(detail, 1, {"G1", "3"});
        countLine(detail, 2, {"G2", "5"});
        countLine(detail, 3, {"G1", "4"});
        const int other = stock::DuplicateCountRow(detail, 2);
        ASSERT_EQ(other, 0);
        EXPECT_EQ(stock::DuplicateCountRow(detail, 1), -1);
        stock::MergeDuplicateCount(detail, 2, other, c.choice);
        ASSERT_EQ(detail.recordCount(), 2);
        detail.locate(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
        EXPECT_EQ(Decimal::fromVariant(detail.value(QStringLiteral("RealQuantity"))), dec(c.real));
        EXPECT_EQ(Decimal::fromVariant(detail.value(QStringLiteral("Quantity"))), dec(c.real) - Decimal(10));
    }
}

// Counted in a unit of 12 per base unit: 24 of it are 2 in the base unit.
TEST_F(StockCount, CountInAnotherUnit)
{
    LineValues line{{QStringLiteral("GoodsNo"), QStringLiteral("G1")},
                    {QStringLiteral("Unit"), QStringLiteral("打")},
                    {QStringLiteral("UnitRate"), Decimal(12).toVariant()},
                    {QStringLiteral("UnitQuantity"), Decimal(24).toVariant()},
                    {QStringLiteral("MixUnit"), QString()},
                    {QStringLiteral("AccountQuantity"), Decimal(10).toVariant()},
                    {QStringLiteral("RealQuantity"), QVariant()},
                    {QStringLiteral("Quantity"), QVariant()},
                    {QStringLiteral("CKPrice"), Decimal(2).toVariant()},
                    {QStringLiteral("CKAmount"), QVariant()}};
    LineContext ctx;
    ctx.moduleNo = QStringLiteral("frmCKCheck");
    ASSERT_TRUE(CalcLine(line, QStringLiteral("UnitQuantity"), ctx).ok());
    stock::CalcCountLine(line, QStringLiteral("UnitQuantity"));
    EXPECT_EQ(line.number(QStringLiteral("RealQuantity")), Decimal(2));
    EXPECT_EQ(line.number(QStringLiteral("Quantity")), Decimal(-8));
    EXPECT_EQ(line.number(QStringLiteral("CKAmount")), Decimal(-16));
}

// The whole-store count: two input bills of 4 and 6 against a book of 12
// give counted 10; a listed goods nobody counted is missed (counted 0); a
// goods counted but not listed is appended with its stock as book quantity.
// The audit posts every difference; the un-audit takes them back.
TEST_F(StockCount, WholeStoreCountCollectsItsInputs)
{
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 12, Amount = 24 WHERE GoodsNo = 'G1'"));
    const StockBook start = book();
    const QString no = newWholeCount();
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G1", "AccountQuantity"), Decimal(12));
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G1", "Quantity"), Decimal(-12));
    newInput(no, {{"G1", "4"}, {"G3", "2"}});
    newInput(no, {{"G1", "6"}});

    stock::CountCollection seen;
    BillLifecycle l = life(stock::ckWholeCheckDescriptor());
    const BillOutcome o = stock::AuditWholeCount(l, conn(), no, [&seen](const stock::CountCollection &c) {
        seen = c;
        return true;
    });
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    EXPECT_EQ(seen.missed, QStringList{stock::CountListEntry(2, QStringLiteral("钢笔"))});
    EXPECT_EQ(seen.extra, QStringList{stock::CountListEntry(3, QStringLiteral("墨水"))});
    EXPECT_EQ(stock::CountListEntry(2, QStringLiteral("钢笔")), QStringLiteral("     2     钢笔\n"));
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G1", "RealQuantity"), Decimal(10));
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G1", "Quantity"), Decimal(-2));
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G3", "AccountQuantity"), Decimal(0));
    EXPECT_EQ(book(), (StockBook{{"G1@K1", "10/20/0"}, {"G3@K1", "2/0/0"}}));

    ASSERT_TRUE(l.unAudit(no).ok());
    EXPECT_EQ(book(), start);
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G1", "RealQuantity"), Decimal(10));
}

// Without audited input, or with one input still unaudited (its flag never
// set), the audit stops with "检查有错,停止审核." and nothing changes; so
// does a "no" in the check window.
TEST_F(StockCount, WholeStoreCountRefusals)
{
    struct Case
    {
        const char *name;
        int inputs;        // 0 none, 1 one audited, 2 one audited and one never audited
        bool answer;
        const char *shown; // the refusal's text shown, or empty
    };
    const Case cases[] = {
        {"no input", 0, true, "没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！"},
        {"an input unaudited", 2, true, "该单的盘点数据录入单(方法2)有单据未审核,请先审核！"},
        {"check window answered no", 1, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetStock();
        clearCounts();
        const QString no = newWholeCount();
        if (c.inputs >= 1)
            newInput(no, {{"G1", "4"}});
        if (c.inputs == 2) {
            const QString open = newInput(no, {{"G2", "1"}}, false);
            conn().exec(QStringLiteral("UPDATE CKSaveCheck SET CheckFlag = NULL WHERE OrderNo = :o"), {{QStringLiteral("o"), open}});
        }
        const StockBook start = book();
        QString shown;
        BillLifecycle l = life(stock::ckWholeCheckDescriptor());
        const BillOutcome o = stock::AuditWholeCount(l, conn(), no, [&](const stock::CountCollection &col) {
            shown = col.message;
            return c.answer;
        });
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.error, QStringLiteral("检查有错,停止审核."));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_EQ(book(), start);
        EXPECT_NE(field("CKWholeCheck", no, "CheckFlag").toInt(), 1);
    }
}

// Stock that moves between the start of the count and an input's audit does
// not count as a difference: the input's audit holds the book quantity of
// that moment. Input bills of an audited count can no longer change.
TEST_F(StockCount, InputAuditHoldsTheBookAndAuditedCountsAreClosed)
{
    const QString no = newWholeCount();
    const BillDescriptor &lose = stock::ckLoseDescriptor();
    const QString lost = newStockBill(lose, {{"StoreNo", "K1"}}, {{"G1", "3", "2"}});
    ASSERT_TRUE(life(lose).audit(lost).ok());
    const QString input = newInput(no, {{"G1", "7"}, {"G2", "5"}});
    EXPECT_EQ(countLineValue("CKWholeCheckDetail", no, "G1", "AccountQuantity"), Decimal(7));
    BillLifecycle l = life(stock::ckWholeCheckDescriptor());
    ASSERT_TRUE(stock::AuditWholeCount(l, conn(), no, {}).ok());
    EXPECT_EQ(stock("G1"), Decimal(7));
    EXPECT_EQ(stock("G2"), Decimal(5));

    const BillOutcome back = life(stock::ckInputCheckDescriptor()).unAudit(input);
    EXPECT_FALSE(back.ok());
    EXPECT_EQ(back.error, QStringLiteral("该盘点单已审核，不能再录入盘点数据！"));
    BillOutcome late;
    EXPECT_TRUE(newInput(no, {{"G1", "1"}}, false, &late).isEmpty());
    EXPECT_EQ(late.error, QStringLiteral("该盘点单已审核，不能再录入盘点数据！"));
}

} // namespace
