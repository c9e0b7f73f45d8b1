#include "bills/posting/LineArithmetic.h"
#include "stock/bills/CountBill.h"
#include "tests/stock/StockFixture.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Counts of store K1 (10 G1, 5 G2 in stock) and their audits.
class LastCount : public StockDb
{
protected:
    void SetUp() override
    {
        StockDb::SetUp();
        for (const char *t : {"CKCheck", "CKCheckDetail", "CKWholeCheck", "CKWholeCheckDetail", "CKSaveCheck", "CKSaveCheckDetail"})
            conn().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }

    // A count by bill of K1 with G1 counted `real`.
    QString lastCountBill(const char *real)
    {
        const BillDescriptor &d = stock::ckCheckDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
        master.post();
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), 1);
        detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
        detail.setValue(QStringLiteral("GoodsCode"), QStringLiteral("A001"));
        stock::FillCountLineBook(conn(), QStringLiteral("K1"), detail);
        detail.setValue(QStringLiteral("RealQuantity"), dec(real).toVariant());
        DataSetLine line(detail);
        stock::CalcCountLine(line, QStringLiteral("RealQuantity"));
        detail.post();
        return saveNewBill(d, master, detail, nullptr);
    }

    // An audited input bill of the whole-store count with G1 counted `real`.
    void lastAuditedInput(const QString &wholeNo, const char *real)
    {
        const BillDescriptor &d = stock::ckInputCheckDescriptor();
        DataSet master, detail;
        beginNewBill(d, master, detail);
        master.setValue(QStringLiteral("WholeOrderNo"), wholeNo);
        master.post();
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), 1);
        detail.setValue(QStringLiteral("GoodsNo"), QStringLiteral("G1"));
        detail.setValue(QStringLiteral("GoodsCode"), QStringLiteral("A001"));
        detail.setValue(QStringLiteral("Quantity"), dec(real).toVariant());
        detail.post();
        const QString no = saveNewBill(d, master, detail, nullptr);
        ASSERT_FALSE(no.isEmpty());
        ASSERT_TRUE(life(d).audit(no).ok());
    }

    void ageBeginTime(const char *table, const QString &no)
    {
        conn().exec(QStringLiteral("UPDATE %1 SET BeginTime = '2000-01-01 00:00:00' WHERE OrderNo = :o").arg(QString::fromLatin1(table)),
                    {{QStringLiteral("o"), no}});
    }
};

} // namespace

// Partial or full, the audit of a count by bill stores the bill again first:
// its start time becomes the audit's.
TEST_F(LastCount, AuditOfACountByBillStampsItsStartAgain)
{
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "partial");
        resetStock();
        const QString no = lastCountBill("7");
        ASSERT_FALSE(no.isEmpty());
        ageBeginTime("CKCheck", no);
        BillLifecycle l = life(stock::ckCheckDescriptor());
        const BillOutcome o = stock::AuditCountBill(l, conn(), no, full);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        const QString begin = field("CKCheck", no, "BeginTime").toString();
        EXPECT_EQ(begin.size(), 19) << begin.toStdString();
        EXPECT_NE(begin, QStringLiteral("2000-01-01 00:00:00"));
        EXPECT_EQ(stock("G1"), Decimal(7));
        EXPECT_EQ(stock("G2"), full ? Decimal(0) : Decimal(5));
    }
}

// The whole-store count stores its collected lines and posts them in one
// transaction: an audit the store refuses (stock taken away since the input
// was audited) leaves the stored count as it was, lines and start alike.
TEST_F(LastCount, WholeCountRefusedAtPostingKeepsItsStoredLines)
{
    const BillDescriptor &d = stock::ckWholeCheckDescriptor();
    DataSet master, detail;
    beginNewBill(d, master, detail);
    master.setValue(QStringLiteral("StoreNo"), QStringLiteral("K1"));
    master.post();
    stock::StartStoreCount(conn(), QStringLiteral("K1"), detail);
    const QString no = saveNewBill(d, master, detail, nullptr);
    ASSERT_FALSE(no.isEmpty());
    lastAuditedInput(no, "4");
    ageBeginTime("CKWholeCheck", no);
    const QVariant realBefore =
        conn().scalar(QStringLiteral("SELECT RealQuantity FROM CKWholeCheckDetail WHERE OrderNo = :o AND GoodsNo = 'G1'"),
                      {{QStringLiteral("o"), no}});
    // Book 10 held at the input's audit, counted 4: a shortage of 6 the
    // store no longer has.
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 2, Amount = 4 WHERE GoodsNo = 'G1' AND StoreNo = 'K1'"));

    BillLifecycle l = life(d);
    const BillOutcome o = stock::AuditWholeCount(l, conn(), no, [](const stock::CountCollection &) { return true; });
    EXPECT_FALSE(o.ok());
    EXPECT_FALSE(o.error.isEmpty());
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_NE(field("CKWholeCheck", no, "CheckFlag").toInt(), 1);
    EXPECT_EQ(field("CKWholeCheck", no, "BeginTime").toString(), QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT RealQuantity FROM CKWholeCheckDetail WHERE OrderNo = :o AND GoodsNo = 'G1'"),
                            {{QStringLiteral("o"), no}}),
              realBefore);
    EXPECT_EQ(stock("G1"), Decimal(2));

    // With the stock back the same audit goes through and keeps the count.
    conn().exec(QStringLiteral("UPDATE CKCurrStore SET Quantity = 10, Amount = 20 WHERE GoodsNo = 'G1' AND StoreNo = 'K1'"));
    const BillOutcome again = stock::AuditWholeCount(l, conn(), no, [](const stock::CountCollection &) { return true; });
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(amountOf(conn().scalar(QStringLiteral("SELECT RealQuantity FROM CKWholeCheckDetail WHERE OrderNo = :o "
                                                   "AND GoodsNo = 'G1'"),
                                    {{QStringLiteral("o"), no}})),
              Decimal(4));
    EXPECT_EQ(stock("G1"), Decimal(4));
    EXPECT_NE(field("CKWholeCheck", no, "BeginTime").toString(), QStringLiteral("2000-01-01 00:00:00"));
}
