#include "tests/bills/BillsFixture.h"
#include "tests/bills/LedgerChecks.h"

#include "bills/money/Collation.h"
#include "bills/money/MoneyBills.h"
#include "bills/money/PaymentRules.h"
#include "bills/trade/TradeCopy.h"
#include "bills/trade/TradeSide.h"

#include "foundation/routines/CommonRoutines.h"

#include <QSqlRecord>

#include <random>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// Random sequences of save, audit, red reversal and un-audit over the three
// purchase bills, the three sales bills, supplier payments and customer
// receipts. After every action the books equal what the audited bills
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
        const bool sales = pick(2) == 1;
        const BillDescriptor &orderBill = sales ? saleOrderDescriptor() : buyOrderDescriptor();
        const BillDescriptor &stockBill = sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor();
        const BillDescriptor &returnBill = sales ? saleReturnOrderDescriptor() : buyReturnOrderDescriptor();
        const TradeSide &side = sales ? TradeSide::sale() : TradeSide::purchase();
        const int kind = pick(5);
        if (kind == 4 && !bills.isEmpty())
            return newRandomPayment(bills, sales);
        if (kind == 0 || bills.isEmpty()) {
            const int settle = pick(4);
            QVariantMap h{{"SettleTypeFlag", settle}};
            if (settle == 2 || settle == 3)
                h.insert("RePayType", "001");
            if (settle == 2)
                h.insert("PreAmount", amount(20));
            const QString no = newBill(orderBill, h, randomLines());
            bills << Bill{&orderBill, no};
            return no;
        }
        if (kind == 1) {
            const int type = 1 + pick(2);
            const int collate = pick(2);
            QVariantMap h{{"InOutTypeNo", type}, {"CollateType", collate}};
            if (collate)
                h.insert("RePayType", "001");
            const QString no = newBill(stockBill, h, randomLines());
            bills << Bill{&stockBill, no};
            return no;
        }
        // A stock bill or a return copied from an audited order of settle type 0.
        const QString order = conn().scalar(
            QStringLiteral("SELECT MIN(OrderNo) FROM %1 WHERE CheckFlag = 1 AND COALESCE(HasRed,0) = 0 "
                           "AND COALESCE(RedFlag,0) = 0 AND COALESCE(SettleTypeFlag,0) = %2")
                .arg(side.orderTable)
                .arg(kind == 2 ? 0 : 1)).toString();
        if (order.isEmpty())
            return {};
        const BillDescriptor &d = kind == 2 ? stockBill : returnBill;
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
            copyIntoStockBill(conn(), side, order, false, master, detail);
        else
            copyIntoReturn(conn(), side, order, master, detail, &info);
        if (detail.recordCount() == 0)
            return {};
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        if (!o.ok())
            return {};
        bills << Bill{&d, o.orderNo};
        return o.orderNo;
    }

    // A payment (receipt) of a random kind; kinds 1 and 3 pay up to three of
    // the partner's open bills, the amount spread over them.
    QString newRandomPayment(QList<Bill> &bills, bool sales)
    {
        const BillDescriptor &d = sales ? xsPayDescriptor() : jhPayDescriptor();
        const TradeSide &side = sales ? TradeSide::sale() : TradeSide::purchase();
        const QString party = sales ? QStringLiteral("C1") : QStringLiteral("S1");
        int kind = 1 + pick(5);
        DataSet master, detail;
        openEmpty(d, master, detail);
        QList<QVariantMap> picked;
        if (payKindHasLines(kind)) {
            const PickerQuery q = openBillsQuery(
                GetModuleSQL(conn(), sales ? QStringLiteral("SQLSelectReciveDetail") : QStringLiteral("SQLSelectPayDetail")),
                side, party, QDate(), QDate(), QString(), conn().dialect());
            QSqlQuery rows = conn().exec(q.sql, q.params);
            while (rows.next() && picked.size() < 3) {
                QVariantMap m;
                for (int i = 0; i < rows.record().count(); ++i)
                    m.insert(rows.record().fieldName(i), rows.value(i));
                if (pick(2) == 0 || picked.isEmpty())
                    picked << m;
            }
            if (picked.isEmpty())
                kind = PayDirect;
        }
        int serial = 0;
        appendPaidBills(detail, picked, serial);
        Decimal total;
        for (int r = 0; r < detail.recordCount(); ++r)
            total += amountOf(detail.valueAt(r, detail.fieldIndex(QStringLiteral("NowCollated"))));
        // Part of the open amount, or all of it; other kinds a random amount.
        const Decimal amount = payKindHasLines(kind) ? (pick(2) == 0 ? total : Decimal::div(total, Decimal(2), 2))
                                                     : *Decimal::parse(this->amount(30));
        if (payKindHasLines(kind))
            spreadPayment(detail, amount);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 21));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
        master.setValue(side.partyColumn, party);
        master.setValue(QStringLiteral("PayType"), kind);
        master.setValue(QStringLiteral("Amount"), amount.toVariant());
        if (payKindMovesMoney(kind))
            master.setValue(QStringLiteral("RePayType"), QStringLiteral("001"));
        master.post();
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
