#include "tests/bills/BillsFixture.h"

#include "bills/money/Collation.h"
#include "bills/posting/PostingRoutines.h"
#include "bills/money/MoneyBills.h"
#include "bills/money/PaymentRules.h"
#include "bills/trade/TradeSide.h"
#include "foundation/routines/CommonRoutines.h"

#include <QSqlRecord>

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// One line of a payment as the tests enter it.
struct PayLine
{
    QString bill;
    const char *now;
    const char *adjust = "0";
};

// The partner's balances, the account and the first paid bill, read back.
struct MoneyBooks
{
    Decimal owed;    // NeedPay / NeedRecive
    Decimal advance;
    Decimal account; // 001
    Decimal paid;    // PayAmount of the paid bill
    Decimal adjusted;

    bool operator==(const MoneyBooks &o) const = default;
};

void PrintTo(const MoneyBooks &b, std::ostream *os)
{
    *os << "{owed " << b.owed.toString().toStdString() << ", advance " << b.advance.toString().toStdString()
        << ", account " << b.account.toString().toStdString() << ", paid " << b.paid.toString().toStdString()
        << ", adjusted " << b.adjusted.toString().toStdString() << "}";
}

class PaymentPosting : public BillsDb
{
protected:
    void SetUp() override
    {
        BillsDb::SetUp();
        session().blnMinusStorage = true;
    }

    static const BillDescriptor &payBill(bool sales) { return sales ? xsPayDescriptor() : jhPayDescriptor(); }
    static const BillDescriptor &stockBill(bool sales) { return sales ? ckxsOrderDescriptor() : ckjhOrderDescriptor(); }
    static QString stockTable(bool sales) { return sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck"); }

    // An audited stock bill of `qty` G1 at `price`, not settled at once: the
    // partner owes (is owed) its amount.
    QString openBill(bool sales, const char *qty, const char *price = "12", int type = 1)
    {
        const QString no = newBill(stockBill(sales), {{"InOutTypeNo", type}, {"CollateType", 0}}, {{"G1", qty, price}});
        const BillOutcome o = life(stockBill(sales)).audit(no);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return no;
    }

    MoneyBooks books(bool sales, const QString &paidBill)
    {
        MoneyBooks b;
        b.owed = sales ? client("NeedRecive") : supplier("NeedPay");
        b.advance = sales ? client("AdvanceAmount") : supplier("AdvanceAmount");
        b.account = account();
        if (!paidBill.isEmpty()) {
            b.paid = amount(stockTable(sales), paidBill, "PayAmount");
            b.adjusted = amount(stockTable(sales), paidBill, "AdjustAmount");
        }
        return b;
    }
    static MoneyBooks expect(const char *owed, const char *advance, const char *account, const char *paid,
                             const char *adjusted)
    {
        return MoneyBooks{dec(owed), dec(advance), dec(account), dec(paid), dec(adjusted)};
    }

    // Saves a payment (receipt) of the kind; lines pay stock bills.
    QString newPayment(bool sales, int kind, const char *amountText, const QList<PayLine> &lines,
                       const QString &account = QStringLiteral("001"), BillOutcome *outcome = nullptr)
    {
        const BillDescriptor &d = payBill(sales);
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 18));
        master.setValue(QStringLiteral("Operator"), session().strUserName);
        master.setValue(sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo"),
                        sales ? QStringLiteral("C1") : QStringLiteral("S1"));
        master.setValue(QStringLiteral("PayType"), kind);
        master.setValue(QStringLiteral("Amount"), QString::fromLatin1(amountText));
        if (!account.isEmpty())
            master.setValue(QStringLiteral("RePayType"), account);
        master.post();
        int serial = 0;
        for (const PayLine &l : lines) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            detail.setValue(QStringLiteral("PayOrderNo"), l.bill);
            detail.setValue(QStringLiteral("TableType"), PaidStockBill);
            detail.setValue(QStringLiteral("NeedPayAmount"), amount(stockTable(sales), l.bill, "Amount").toVariant());
            detail.setValue(QStringLiteral("NowCollated"), QString::fromLatin1(l.now));
            detail.setValue(QStringLiteral("Adjust"), QString::fromLatin1(l.adjust));
            detail.setValue(QStringLiteral("Amount"), (dec(l.now) + dec(l.adjust)).toVariant());
            detail.post();
        }
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        if (outcome)
            *outcome = o;
        else
            EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return o.orderNo;
    }
};

// ---------------------------------------------------------------------------
// Each kind on both sides: a bill of 120 is open (owed 120); the payment is
// 100 (kinds 1 and 3: 95 paid and 5 written off on the bill). Audit,
// un-audit back to the start, audit again and red reversal back to the start.

TEST_F(PaymentPosting, KindsOnBothSides)
{
    struct Case
    {
        bool sales;
        int kind;
        MoneyBooks afterAudit;
    };
    const Case cases[] = {
        {false, 1, expect("20", "0", "-95", "95", "5")},
        {false, 2, expect("120", "100", "-100", "0", "0")},
        {false, 3, expect("20", "-100", "0", "95", "5")},
        {false, 4, expect("220", "100", "0", "0", "0")},
        {false, 5, expect("20", "0", "-100", "0", "0")},
        {true, 1, expect("20", "0", "95", "95", "5")},
        {true, 2, expect("120", "100", "100", "0", "0")},
        {true, 3, expect("20", "-100", "0", "95", "5")},
        {true, 4, expect("220", "100", "0", "0", "0")},
        {true, 5, expect("20", "0", "100", "0", "0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kind %2").arg(c.sales ? "receipt" : "payment").arg(c.kind).toStdString());
        SetUp();
        const QString bill = openBill(c.sales, "10");
        const MoneyBooks start = books(c.sales, bill);
        ASSERT_EQ(start, expect("120", "0", "0", "0", "0"));
        const bool lines = payKindHasLines(c.kind);
        const QString no = newPayment(c.sales, c.kind, "100", lines ? QList<PayLine>{{bill, "95", "5"}} : QList<PayLine>{});
        ASSERT_FALSE(no.isEmpty());
        const BillDescriptor &d = payBill(c.sales);
        EXPECT_EQ(count(d.detailTable, QStringLiteral("OrderNo = '%1'").arg(no)), lines ? 1 : 0);
        EXPECT_EQ(amount(d.masterTable, no, "TAdjustAmount"), lines ? dec("5") : Decimal());
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(c.sales, bill), c.afterAudit);
        BillOutcome o = life(d).unAudit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(c.sales, bill), start);
        ASSERT_TRUE(life(d).audit(no).ok());
        o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(c.sales, bill), start);
        EXPECT_EQ(amount(d.masterTable, o.orderNo, "Amount"), dec("-100"));
    }
}

// A kind without lines stores none even when lines were entered, and a kind
// that moves no money keeps no settlement account.
TEST_F(PaymentPosting, KindsKeepOnlyWhatTheyUse)
{
    const QString bill = openBill(true, "10");
    const QString direct = newPayment(true, PayDirect, "95", {{bill, "95"}});
    EXPECT_EQ(count(QStringLiteral("XSReceiveDetail"), QStringLiteral("OrderNo = '%1'").arg(direct)), 0);
    const QString fromAdvance = newPayment(true, PayFromAdvance, "95", {{bill, "95"}});
    EXPECT_TRUE(field(QStringLiteral("XSReceive"), fromAdvance, QStringLiteral("RePayType")).isNull());
    BillOutcome o;
    newPayment(true, PayToAdvance, "10", {}, QString(), &o);
    EXPECT_TRUE(o.ok()) << o.error.toStdString();
}

// Validation, first failure wins.
TEST_F(PaymentPosting, Validation)
{
    struct Case
    {
        bool sales;
        int kind;
        const char *amount;
        bool lines;
        bool account;
        const char *message;
    };
    const Case cases[] = {
        {false, 0, "100", false, true, "付款类型不能为空！ "},
        {true, 0, "100", false, true, "收款类型不能为空！ "},
        {false, 1, "95", true, false, "结算帐户不能为空！ "},
        {true, 5, "", false, true, "未输入收款款金额！ "},
        {false, 5, "", false, true, "未输入付款金额！ "},
        {false, 1, "95", false, true, "单据明细不能为空！ "},
        {false, 1, "100", true, true, "付款金额必须与付款明细的总金额相等！ "},
        {true, 3, "100", true, false, "收款金额必须与收款明细的总金额相等！ "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        const QString bill = openBill(c.sales, "10");
        BillOutcome o;
        newPayment(c.sales, c.kind, c.amount, c.lines ? QList<PayLine>{{bill, "95"}} : QList<PayLine>{},
                   c.account ? QStringLiteral("001") : QString(), &o);
        EXPECT_FALSE(o.ok());
        EXPECT_EQ(o.error, QString::fromUtf8(c.message));
    }
    // A bill is paid once per payment.
    const QString bill = openBill(false, "10");
    BillOutcome o;
    newPayment(false, PayOpenBills, "100", {{bill, "50"}, {bill, "50"}}, QStringLiteral("001"), &o);
    EXPECT_EQ(o.error, QStringLiteral("单据《%1》已选过！").arg(bill));
}

// A bill is never settled beyond what it is worth, and an advance that was
// used since cannot be taken back.
TEST_F(PaymentPosting, PaidAmountsStayWithinTheBillAndUsedAdvancesStay)
{
    const QString bill = openBill(false, "10");
    const QString first = newPayment(false, PayOpenBills, "100", {{bill, "100"}});
    ASSERT_TRUE(life(jhPayDescriptor()).audit(first).ok());
    const QString second = newPayment(false, PayOpenBills, "30", {{bill, "30"}});
    const BillOutcome over = life(jhPayDescriptor()).audit(second);
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(amount("CKJHCheck", bill, "PayAmount"), dec("100"));
    EXPECT_EQ(field("JHPay", second, "CheckFlag").toInt(), 0);

    const QString advance = newPayment(true, PayAdvance, "50", {});
    ASSERT_TRUE(life(xsPayDescriptor()).audit(advance).ok());
    const QString sale = openBill(true, "5");
    const QString use = newPayment(true, PayFromAdvance, "40", {{sale, "40"}}, QString());
    ASSERT_TRUE(life(xsPayDescriptor()).audit(use).ok());
    EXPECT_EQ(client("AdvanceAmount"), dec("10"));
    BillOutcome o = life(xsPayDescriptor()).unAudit(advance);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(o.error, QStringLiteral("该单的预收款已被使用，不能反审核或冲红！"));
    o = life(xsPayDescriptor()).red(advance);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(client("AdvanceAmount"), dec("10"));
}

// Spreading the amount over picked bills: the examples of both windows, an
// equal remainder, a remainder left over, an amount of 0 and negative bills.
TEST_F(PaymentPosting, SpreadingTheAmount)
{
    struct Case
    {
        const char *amount;
        QList<QPair<const char *, const char *>> open; // NeedPayAmount, RealPayAmount
        QStringList now;
        const char *left;
    };
    const Case cases[] = {
        {"1000", {{"600", "0"}, {"300", "0"}, {"500", "0"}, {"200", "0"}}, {"600", "300", "100", "0"}, "0"},
        {"100", {{"60", "0"}, {"70", "0"}}, {"60", "40"}, "0"},
        {"100", {{"60", "0"}, {"30", "0"}}, {"60", "30"}, "10"},
        {"900", {{"600", "0"}, {"400", "100"}}, {"600", "300"}, "0"},
        {"0", {{"600", "0"}}, {"0"}, "0"},
        {"-50", {{"-30", "0"}, {"-40", "0"}}, {"-30", "-20"}, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        DataSet master, lines;
        openEmpty(jhPayDescriptor(), master, lines);
        int serial = 0;
        for (const auto &[need, real] : c.open) {
            lines.append();
            lines.setValue(QStringLiteral("SerialNo"), ++serial);
            lines.setValue(QStringLiteral("PayOrderNo"), QStringLiteral("B%1").arg(serial));
            lines.setValue(QStringLiteral("NeedPayAmount"), QString::fromLatin1(need));
            lines.setValue(QStringLiteral("RealPayAmount"), QString::fromLatin1(real));
            lines.setValue(QStringLiteral("Adjust"), 0);
            lines.post();
        }
        // A blank line is left alone.
        lines.append();
        lines.post();
        EXPECT_EQ(spreadPayment(lines, dec(c.amount)), dec(c.left));
        for (int r = 0; r < c.now.size(); ++r) {
            EXPECT_EQ(amountOf(lines.valueAt(r, lines.fieldIndex(QStringLiteral("NowCollated")))), dec(c.now.at(r).toLatin1()))
                << "line " << r + 1;
            EXPECT_EQ(amountOf(lines.valueAt(r, lines.fieldIndex(QStringLiteral("Amount")))), dec(c.now.at(r).toLatin1()));
        }
        EXPECT_TRUE(lines.valueAt(lines.recordCount() - 1, lines.fieldIndex(QStringLiteral("NowCollated"))).isNull());
    }
}

// The collation picker offers the partner's audited bills still open, by
// number part; picked bills become lines once.
TEST_F(PaymentPosting, OpenBillsAndPickedLines)
{
    const QString paidOff = openBill(true, "1");
    const QString open = openBill(true, "10");
    const QString returned = openBill(true, "2", "12", 2);
    const QString unaudited = newBill(ckxsOrderDescriptor(), {{"InOutTypeNo", 1}}, {{"G1", "1", "1"}});
    const QString settle = newPayment(true, PayOpenBills, "12", {{paidOff, "12"}});
    ASSERT_TRUE(life(xsPayDescriptor()).audit(settle).ok());
    const QString partly = newPayment(true, PayOpenBills, "20", {{open, "20"}});
    ASSERT_TRUE(life(xsPayDescriptor()).audit(partly).ok());

    auto listed = [&](const QString &part) {
        const PickerQuery q = openBillsQuery(GetModuleSQL(conn(), QStringLiteral("SQLSelectReciveDetail")), TradeSide::sale(),
                                             QStringLiteral("C1"), QDate(2026, 3, 1), QDate(2026, 3, 31), part,
                                             conn().dialect());
        QList<QVariantMap> rows;
        QSqlQuery s = conn().exec(q.sql, q.params);
        while (s.next()) {
            QVariantMap m;
            for (int i = 0; i < s.record().count(); ++i)
                m.insert(s.record().fieldName(i), s.value(i));
            rows << m;
        }
        return rows;
    };
    const QList<QVariantMap> rows = listed(QString());
    QStringList numbers;
    for (const QVariantMap &r : rows)
        numbers << paidBillLine(r).value(QStringLiteral("PayOrderNo")).toString();
    EXPECT_EQ(numbers, (QStringList{open, returned}));
    EXPECT_FALSE(numbers.contains(unaudited));
    EXPECT_EQ(listed(returned.right(3)).size(), 1);

    DataSet master, lines;
    openEmpty(xsPayDescriptor(), master, lines);
    int serial = 0;
    EXPECT_TRUE(appendPaidBills(lines, rows, serial).isEmpty());
    ASSERT_EQ(lines.recordCount(), 2);
    lines.first();
    EXPECT_EQ(amountOf(lines.value(QStringLiteral("RealPayAmount"))), dec("20"));
    EXPECT_EQ(amountOf(lines.value(QStringLiteral("NowCollated"))), dec("100"));
    EXPECT_EQ(lines.value(QStringLiteral("TableType")).toInt(), 1);
    lines.last();
    EXPECT_EQ(amountOf(lines.value(QStringLiteral("NowCollated"))), dec("-24"));
    EXPECT_EQ(appendPaidBills(lines, rows.mid(0, 1), serial), QStringList{open});
    EXPECT_EQ(lines.recordCount(), 2);
}

// A receipt generated by a sales order's audit is locked in its own window.
TEST_F(PaymentPosting, GeneratedReceiptsAreLocked)
{
    const QString order = newBill(saleOrderDescriptor(), {{"SettleTypeFlag", 2}, {"PreAmount", "5"}, {"RePayType", "001"}},
                                  {{"G1", "1", "3"}});
    ASSERT_TRUE(life(saleOrderDescriptor()).audit(order).ok());
    const QString receipt = field("XSOrder", order, "XSReceiveOrderNo").toString();
    const BillOutcome o = life(xsPayDescriptor()).unAudit(receipt);
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(field("XSReceive", receipt, "CheckFlag").toInt(), 1);
}

} // namespace
