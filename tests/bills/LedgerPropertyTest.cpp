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
// purchase bills, the three sales bills, the purchase and sales expense
// bills, supplier payments, customer receipts and the cash and bank bills,
// for two suppliers, two clients and two accounts. After every action the
// books equal what the audited bills say; a refused or failed action changes
// nothing; an audit followed at once by its un-audit leaves the books exactly
// as they were. Each sequence has its own seed, printed with a failure;
// TOLVEX_LEDGER_SEED=N replays that sequence alone.
class LedgerProperty : public BillsDb
{
public:
    static void SetUpTestSuite()
    {
        BillsDb::SetUpTestSuite();
        Connection &c = conn();
        c.exec(QStringLiteral("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag, NeedPay, "
                              "AdvanceAmount) VALUES ('S2', 'S002', '供应商乙', 0, 0, 0)"));
        c.exec(QStringLiteral("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, StopFlag, NeedRecive, "
                              "AdvanceAmount) VALUES ('C2', 'C002', '客户乙', 0, 0, 0)"));
        c.exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName) VALUES "
                              "('E1', 'F01', '运费'), ('E2', 'F02', '装卸费')"));
    }

protected:
    struct Bill
    {
        const BillDescriptor *desc;
        QString no;
    };

    std::mt19937 rng;

    QString party(bool sales)
    {
        return (sales ? QStringLiteral("C") : QStringLiteral("S")) + QString::number(1 + pick(2));
    }
    QString settlementAccount() { return pick(2) ? QStringLiteral("001") : QStringLiteral("002"); }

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

    // A new bill's data sets with the master row begun: number, date, operator.
    void beginBill(const BillDescriptor &d, DataSet &master, DataSet &detail, const QDate &date)
    {
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), date);
        master.setValue(QStringLiteral("Operator"), session().strUserName);
    }

    QString newRandomBill(QList<Bill> &bills)
    {
        const bool sales = pick(2) == 1;
        const BillDescriptor &orderBill = sales ? saleOrderDescriptor() : buyOrderDescriptor();
        const BillDescriptor &stockBill = sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor();
        const BillDescriptor &returnBill = sales ? saleReturnOrderDescriptor() : buyReturnOrderDescriptor();
        const TradeSide &side = sales ? TradeSide::sale() : TradeSide::purchase();
        const int kind = pick(7);
        if (kind == 4 && !bills.isEmpty())
            return newRandomPayment(bills, sales);
        if (kind == 5)
            return newRandomExpense(bills, sales);
        if (kind == 6)
            return newRandomCashBill(bills);
        if (kind == 0 || bills.isEmpty()) {
            const int settle = pick(4);
            QVariantMap h{{"SettleTypeFlag", settle}, {side.partyColumn, party(sales)}};
            if (settle == 2 || settle == 3)
                h.insert("RePayType", settlementAccount());
            if (settle == 2)
                h.insert("PreAmount", amount(20));
            const QString no = newBill(orderBill, h, randomLines());
            bills << Bill{&orderBill, no};
            return no;
        }
        if (kind == 1) {
            const int type = 1 + pick(2);
            const int collate = pick(2);
            QVariantMap h{{"InOutTypeNo", type}, {"CollateType", collate}, {side.partyColumn, party(sales)}};
            if (collate)
                h.insert("RePayType", settlementAccount());
            const QString no = newBill(stockBill, h, randomLines());
            bills << Bill{&stockBill, no};
            return no;
        }
        // A stock bill copied from an audited order of settle type 0, or a
        // return from one of settle type 1 (goods received or delivered at
        // its audit); when there is none, such an order is entered and
        // audited first.
        const int settle = kind == 2 ? 0 : 1;
        QStringList orders;
        QSqlQuery open = conn().exec(
            QStringLiteral("SELECT OrderNo FROM %1 WHERE CheckFlag = 1 AND COALESCE(HasRed,0) = 0 "
                           "AND COALESCE(RedFlag,0) = 0 AND COALESCE(SettleTypeFlag,0) = %2 ORDER BY OrderNo")
                .arg(side.orderTable)
                .arg(settle));
        while (open.next())
            orders << open.value(0).toString();
        QString order;
        if (orders.isEmpty()) {
            order = newBill(orderBill, {{"SettleTypeFlag", settle}, {side.partyColumn, party(sales)}}, randomLines());
            if (order.isEmpty())
                return {};
            bills << Bill{&orderBill, order};
            if (!life(orderBill).audit(order).ok())
                return order;
        } else {
            order = orders.at(pick(int(orders.size())));
        }
        const BillDescriptor &d = kind == 2 ? stockBill : returnBill;
        DataSet master, detail;
        beginBill(d, master, detail, QDate(2026, 3, 20));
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
        return saveRandomBill(bills, d, master, detail, false);
    }

    // A payment (receipt) of a random kind; kinds 1 and 3 pay up to three of
    // the partner's open bills, the amount spread over them.
    QString newRandomPayment(QList<Bill> &bills, bool sales)
    {
        const BillDescriptor &d = sales ? xsPayDescriptor() : jhPayDescriptor();
        const TradeSide &side = sales ? TradeSide::sale() : TradeSide::purchase();
        const QString party = this->party(sales);
        int kind = 1 + pick(5);
        DataSet master, detail;
        beginBill(d, master, detail, QDate(2026, 3, 21));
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
        master.setValue(side.partyColumn, party);
        master.setValue(QStringLiteral("PayType"), kind);
        master.setValue(QStringLiteral("Amount"), amount.toVariant());
        if (payKindMovesMoney(kind))
            master.setValue(QStringLiteral("RePayType"), settlementAccount());
        master.post();
        return saveRandomBill(bills, d, master, detail, false);
    }

    // An expense bill of a random kind, settled at once or not, of one or two
    // items.
    QString newRandomExpense(QList<Bill> &bills, bool sales)
    {
        const BillDescriptor &d = sales ? xsExpenseDescriptor() : jhExpenseDescriptor();
        DataSet master, detail;
        beginBill(d, master, detail, QDate(2026, 3, 22));
        master.setValue(sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo"), party(sales));
        master.setValue(QStringLiteral("ExpenseType"), QString::number(1 + pick(3)));
        const int collate = pick(2);
        master.setValue(QStringLiteral("CollateType"), collate);
        if (collate)
            master.setValue(QStringLiteral("RePayType"), settlementAccount());
        master.post();
        fillItemLines(detail);
        return saveRandomBill(bills, d, master, detail);
    }

    // An other-expense, other-income or bank bill between the two accounts.
    QString newRandomCashBill(QList<Bill> &bills)
    {
        const int mode = pick(3);
        const BillDescriptor &d = mode == 0 ? cwExpenseDescriptor() : mode == 1 ? cwIncomeDescriptor() : cwBankDescriptor();
        DataSet master, detail;
        beginBill(d, master, detail, QDate(2026, 3, 23));
        if (mode != 2)
            master.setValue(QStringLiteral("RePayType"), settlementAccount());
        master.post();
        if (mode != 2) {
            fillItemLines(detail);
        } else {
            const int n = 1 + pick(2);
            for (int i = 1; i <= n; ++i) {
                const QString from = settlementAccount();
                const QString to = from == QLatin1String("001") ? QStringLiteral("002") : QStringLiteral("001");
                detail.append();
                detail.setValue(QStringLiteral("SerialNo"), i);
                detail.setValue(QStringLiteral("OutRePayType"), from);
                detail.setValue(QStringLiteral("OutRePayName"), QStringLiteral("帐户") + from);
                detail.setValue(QStringLiteral("InRePayType"), to);
                detail.setValue(QStringLiteral("InRePayName"), QStringLiteral("帐户") + to);
                detail.setValue(QStringLiteral("Amount"), amount(50));
                detail.post();
            }
        }
        return saveRandomBill(bills, d, master, detail);
    }

    void fillItemLines(DataSet &detail)
    {
        const int n = 1 + pick(2);
        for (int i = 1; i <= n; ++i) {
            const int item = 1 + pick(2);
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), i);
            detail.setValue(QStringLiteral("ExpenseNo"), QStringLiteral("E%1").arg(item));
            detail.setValue(QStringLiteral("ExpenseCode"), QStringLiteral("F0%1").arg(item));
            detail.setValue(QStringLiteral("ExpenseName"), item == 1 ? QStringLiteral("运费") : QStringLiteral("装卸费"));
            detail.setValue(QStringLiteral("Amount"), amount(20));
            detail.post();
        }
    }

    // Saves the new bill and adds it to the sequence's bills; a bill built
    // from valid parts (`mustSave`) may not be refused.
    QString saveRandomBill(QList<Bill> &bills, const BillDescriptor &d, DataSet &master, DataSet &detail,
                           bool mustSave = true)
    {
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        EXPECT_TRUE(o.ok() || !mustSave) << d.masterTable.toStdString() << ": " << o.error.toStdString();
        if (!o.ok())
            return {};
        bills << Bill{&d, o.orderNo};
        return o.orderNo;
    }

    void runLedgerSequences(bool layeredMethods)
    {
        // Sequence s runs from seed kFirstSeed + s; a failure names its seed.
        constexpr unsigned kFirstSeed = 20260315;
        // The layered run checks the stock bills' values; fewer sequences do.
        const int sequences = layeredMethods ? 120 : 300;
        const int steps = 10;
        const QByteArray replay = qgetenv("TOLVEX_LEDGER_SEED");
        const unsigned first = replay.isEmpty() ? kFirstSeed : replay.toUInt();
        const int runs = replay.isEmpty() ? sequences : 1;
        int actions = 0, refused = 0, roundTrips = 0;
        QMap<QString, int> audited, reversed; // by table
        for (int s = 0; s < runs; ++s) {
            const unsigned seed = first + unsigned(s);
            rng.seed(seed);
            SetUp();
            session().blnMinusStorage = seed % 2 == 0;
            // With the layered methods, first in first out and last in first
            // out take turns by sequence.
            if (layeredMethods)
                SetStorageCountType(seed % 4 < 2 ? 1 : 2);
            QList<Bill> bills;
            for (int step = 0; step < steps; ++step) {
                const int what = bills.isEmpty() ? 0 : pick(5);
                if (what == 0) {
                    newRandomBill(bills);
                    checkBooks("save", seed, step);
                    if (HasFailure())
                        return;
                    continue;
                }
                // Half the time the newest bill, so that bills go through their
                // whole life (saved, audited, reversed) within a sequence.
                const Bill b = bills.at(pick(2) ? int(bills.size()) - 1 : pick(int(bills.size())));
                const Ledger before = readBooks(conn());
                BillOutcome o;
                if (what == 1 || what == 2) {
                    o = life(*b.desc).audit(b.no);
                    if (o.ok())
                        ++audited[b.desc->masterTable];
                    // Now and then the audit is taken back at once: nothing may remain.
                    if (o.ok() && what == 2) {
                        const BillOutcome back = life(*b.desc).unAudit(b.no);
                        if (back.ok()) {
                            ++roundTrips;
                            const Ledger after = readBooks(conn());
                            ASSERT_TRUE(after == before) << "audit + un-audit of " << b.no.toStdString() << " (seed " << seed
                                                         << ", step " << step << "): before "
                                                         << before.describe().toStdString() << ", after "
                                                         << after.describe().toStdString();
                        }
                    }
                } else if (what == 3) {
                    o = life(*b.desc).red(b.no);
                    if (o.ok()) {
                        bills << Bill{b.desc, o.orderNo};
                        ++reversed[b.desc->masterTable];
                    }
                } else {
                    o = life(*b.desc).unAudit(b.no);
                }
                ++actions;
                if (!o.ok()) {
                    ++refused;
                    const Ledger after = readBooks(conn());
                    ASSERT_TRUE(after == before) << "a refused action changed the books (seed " << seed << ", step " << step
                                                 << "): " << o.error.toStdString();
                }
                checkBooks("posting", seed, step);
                if (HasFailure())
                    return;
            }
        }
        // The sequences did exercise the postings.
        if (layeredMethods)
            SetStorageCountType(0);
        if (replay.isEmpty()) {
            EXPECT_GT(actions - refused, actions / 4);
            EXPECT_GT(roundTrips, layeredMethods ? 8 : 20);
            for (const char *t : {"JHOrder", "CKJHCheck", "JHReOrder", "JHPay", "JHExpense", "XSOrder", "CKXSCheck",
                                  "XSReOrder", "XSReceive", "XSExpense", "CWExpense", "CWInCome", "CWBank"}) {
                EXPECT_GT(audited.value(QString::fromLatin1(t)), 0) << t << " never audited";
                const bool movesStock = QByteArray(t).startsWith("CK") || QByteArray(t) == "JHOrder" || QByteArray(t) == "XSOrder";
                if (!layeredMethods || movesStock)
                    EXPECT_GT(reversed.value(QString::fromLatin1(t)), 0) << t << " never reversed";
            }
        }
}

    void checkBooks(const char *after, unsigned seed, int step)
    {
        QStringList wrong = ledgerMismatches(conn());
        if (CurrentCostingMethod() == CostingMethod::FirstInFirstOut
            || CurrentCostingMethod() == CostingMethod::LastInFirstOut)
            wrong << layerMismatches(conn());
        ASSERT_TRUE(wrong.isEmpty()) << after << " (seed " << seed << ", step " << step << "): "
                                     << wrong.join(QStringLiteral("; ")).toStdString();
    }
};

TEST_F(LedgerProperty, BooksFollowTheAuditedBillsOverRandomSequences)
{
    runLedgerSequences(false);
}

// The same sequences under first in first out and last in first out: after
// every action, besides the books above, each stock row's value is the sum
// of its open layers and the audited bills' in-values less their out-values.
class BooksLayersTradeLedger : public LedgerProperty
{
protected:
    void TearDown() override
    {
        SetStorageCountType(0);
        LedgerProperty::TearDown();
    }
};

TEST_F(BooksLayersTradeLedger, StockValueIsItsLayersAndWhatTheBillsMoved)
{
    runLedgerSequences(true);
}

} // namespace
