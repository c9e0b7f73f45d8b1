#include "tests/bills/BillsFixture.h"
#include "tests/bills/LedgerChecks.h"

#include "bills/purchase/PurchaseCopy.h"

#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Random sequences of save, audit, red reversal and un-audit over the three
// purchase bills. After every action the books equal what the audited bills
// say; a refused or failed action changes nothing; an audit followed at once
// by its un-audit leaves the books exactly as they were.
class LedgerProperty : public BillsDb
{
protected:
    struct Bill
    {
        const BillDescriptor *desc;
        QString no;
    };

    std::mt19937 rng{20260315};

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    QString amount(int maxWhole)
    {
        const int cents = std::uniform_int_distribution<int>(1, maxWhole * 100)(rng);
        return Decimal::fromRaw(qint64(cents) * 100).toString();
    }

    QList<TestLine> randomLines()
    {
        QList<TestLine> lines;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            lines << TestLine{QStringLiteral("G%1").arg(1 + pick(3)), QString::number(1 + pick(5)), amount(9),
                              pick(3) == 0 ? QStringLiteral("13") : QStringLiteral("0")};
        return lines;
    }

    QString newRandomBill(QList<Bill> &bills)
    {
        const int kind = pick(4);
        if (kind == 0 || bills.isEmpty()) {
            const int settle = pick(4);
            QVariantMap h{{"SettleTypeFlag", settle}};
            if (settle == 2 || settle == 3)
                h.insert("RePayType", "001");
            if (settle == 2)
                h.insert("PreAmount", amount(20));
            const QString no = newBill(buyOrderDescriptor(), h, randomLines());
            bills << Bill{&buyOrderDescriptor(), no};
            return no;
        }
        if (kind == 1) {
            const int type = 1 + pick(2);
            const int collate = pick(2);
            QVariantMap h{{"InOutTypeNo", type}, {"CollateType", collate}};
            if (collate)
                h.insert("RePayType", "001");
            const QString no = newBill(ckjhOrderDescriptor(), h, randomLines());
            bills << Bill{&ckjhOrderDescriptor(), no};
            return no;
        }
        // A receipt or a return copied from an audited order of settle type 0.
        const QString order = conn().scalar(
            QStringLiteral("SELECT MIN(OrderNo) FROM JHOrder WHERE CheckFlag = 1 AND COALESCE(HasRed,0) = 0 "
                           "AND COALESCE(RedFlag,0) = 0 AND COALESCE(SettleTypeFlag,0) = %1")
                .arg(kind == 2 ? 0 : 1)).toString();
        if (order.isEmpty())
            return {};
        const BillDescriptor &d = kind == 2 ? ckjhOrderDescriptor() : buyReturnOrderDescriptor();
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 20));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
        if (kind == 2)
            master.setValue(QStringLiteral("InOutTypeNo"), 1);
        else
            master.setValue(QStringLiteral("SettleTypeFlag"), pick(2));
        master.post();
        QString info;
        if (kind == 2)
            copyIntoReceipt(conn(), order, false, master, detail);
        else
            copyIntoReturn(conn(), order, master, detail, &info);
        if (detail.recordCount() == 0)
            return {};
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        if (!o.ok())
            return {};
        bills << Bill{&d, o.orderNo};
        return o.orderNo;
    }

    void checkBooks(const char *after, int sequence, int step)
    {
        const QStringList wrong = ledgerMismatches(conn());
        ASSERT_TRUE(wrong.isEmpty()) << after << " (sequence " << sequence << ", step " << step << "): "
                                     << wrong.join(QStringLiteral("; ")).toStdString();
    }
};

TEST_F(LedgerProperty, BooksFollowTheAuditedBillsOverRandomSequences)
{
    const int sequences = 150;
    const int steps = 10;
    int actions = 0, refused = 0, roundTrips = 0;
    for (int s = 0; s < sequences; ++s) {
        SetUp();
        session().blnMinusStorage = s % 2 == 0;
        QList<Bill> bills;
        for (int step = 0; step < steps; ++step) {
            const int what = bills.isEmpty() ? 0 : pick(5);
            if (what == 0) {
                newRandomBill(bills);
                checkBooks("save", s, step);
                continue;
            }
            const Bill b = bills.at(pick(int(bills.size())));
            const Ledger before = readBooks(conn());
            BillOutcome o;
            if (what == 1 || what == 2) {
                o = life(*b.desc).audit(b.no);
                // Now and then the audit is taken back at once: nothing may remain.
                if (o.ok() && what == 2) {
                    const BillOutcome back = life(*b.desc).unAudit(b.no);
                    if (back.ok()) {
                        ++roundTrips;
                        const Ledger after = readBooks(conn());
                        ASSERT_TRUE(after == before) << "audit + un-audit of " << b.no.toStdString() << ": before "
                                                     << before.describe().toStdString() << ", after "
                                                     << after.describe().toStdString();
                    }
                }
            } else if (what == 3) {
                o = life(*b.desc).red(b.no);
                if (o.ok())
                    bills << Bill{b.desc, o.orderNo};
            } else {
                o = life(*b.desc).unAudit(b.no);
            }
            ++actions;
            if (!o.ok()) {
                ++refused;
                const Ledger after = readBooks(conn());
                ASSERT_TRUE(after == before) << "a refused action changed the books: " << o.error.toStdString();
            }
            checkBooks("posting", s, step);
        }
    }
    // The sequences did exercise the postings.
    EXPECT_GT(actions - refused, actions / 4);
    EXPECT_GT(roundTrips, 20);
}

} // namespace
