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
    int type = PaidStockBill;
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
    static void SetUpTestSuite()
    {
        BillsDb::SetUpTestSuite();
        conn().exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName) VALUES ('E1', 'F01', '运费')"));
    }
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

    // An audited expense bill of 30 of the kind (1 对方垫付, 2 我方垫付,
    // 3 自营费用), not settled at once.
    QString openExpense(bool sales, int kind)
    {
        const BillDescriptor &d = sales ? xsExpenseDescriptor() : jhExpenseDescriptor();
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 16));
        master.setValue(sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo"), sales ? "C1" : "S1");
        master.setValue(QStringLiteral("ExpenseType"), QString::number(kind));
        master.setValue(QStringLiteral("CollateType"), 0);
        master.post();
        detail.append();
        detail.setValue(QStringLiteral("SerialNo"), 1);
        detail.setValue(QStringLiteral("ExpenseNo"), QStringLiteral("E1"));
        detail.setValue(QStringLiteral("ExpenseCode"), QStringLiteral("F01"));
        detail.setValue(QStringLiteral("ExpenseName"), QStringLiteral("运费"));
        detail.setValue(QStringLiteral("Amount"), QStringLiteral("30"));
        detail.post();
        const BillOutcome saved = life(d).save(master, detail, WindowMode::New);
        EXPECT_TRUE(saved.ok()) << saved.error.toStdString();
        const BillOutcome o = life(d).audit(saved.orderNo);
        EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return saved.orderNo;
    }

    // The partner's open bills as the collation picker lists them (its rows,
    // or the lines they make).
    QList<QVariantMap> pickerRows(bool sales, const QString &numberPart = {})
    {
        const PickerQuery q = openBillsQuery(
            GetModuleSQL(conn(), sales ? QStringLiteral("SQLSelectReciveDetail") : QStringLiteral("SQLSelectPayDetail")),
            sales ? TradeSide::sale() : TradeSide::purchase(), sales ? QStringLiteral("C1") : QStringLiteral("S1"),
            QDate(2026, 3, 1), QDate(2026, 3, 31), numberPart, conn().dialect());
        QList<QVariantMap> rows;
        QSqlQuery s = conn().exec(q.sql, q.params);
        while (s.next()) {
            QVariantMap m;
            for (int i = 0; i < s.record().count(); ++i)
                m.insert(s.record().fieldName(i), s.value(i));
            rows << m;
        }
        return rows;
    }
    QList<QVariantMap> openBills(bool sales)
    {
        QList<QVariantMap> lines;
        for (const QVariantMap &row : pickerRows(sales))
            lines << paidBillLine(row);
        return lines;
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
            detail.setValue(QStringLiteral("TableType"), l.type);
            if (l.type == PaidStockBill)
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
    const QString second = newPayment(false, PayOpenBills, "30", {{bill, "30"}});
    ASSERT_TRUE(life(jhPayDescriptor()).audit(first).ok());
    const BillOutcome over = life(jhPayDescriptor()).audit(second);
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.error, QStringLiteral("单据《%1》的结算金额超过了未结金额！").arg(bill));
    EXPECT_EQ(amount("CKJHCheck", bill, "PayAmount"), dec("100"));
    EXPECT_EQ(field("JHPay", second, "CheckFlag").toInt(), 0);
    // Once the bill is paid, a payment of more is refused when it is saved.
    BillOutcome saved;
    newPayment(false, PayOpenBills, "30", {{bill, "30"}}, QStringLiteral("001"), &saved);
    EXPECT_EQ(saved.error, QStringLiteral("单据《%1》的结算金额超过了未结金额！").arg(bill));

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
        QStringList held = {}; // NowCollated of a line before the spreading
    };
    const Case cases[] = {
        {"1000", {{"600", "0"}, {"300", "0"}, {"500", "0"}, {"200", "0"}}, {"600", "300", "100", "0"}, "0"},
        {"100", {{"60", "0"}, {"70", "0"}}, {"60", "40"}, "0"},
        {"100", {{"60", "0"}, {"30", "0"}}, {"60", "30"}, "10"},
        {"900", {{"600", "0"}, {"400", "100"}}, {"600", "300"}, "0"},
        {"0", {{"600", "0"}}, {"0"}, "0"},
        {"-50", {{"-30", "0"}, {"-40", "0"}}, {"-30", "-20"}, "0"},
        // A bill due against the amount (goods back) is left alone.
        {"103", {{"100", "0"}, {"-5", "0"}}, {"100", "0"}, "3"},
        {"-20", {{"50", "0"}, {"-30", "0"}}, {"0", "-20"}, "0"},
        // ... keeping what its line holds: the rest of the amount is spread net of it.
        {"95", {{"100", "0"}, {"-5", "0"}}, {"100", "-5"}, "0", {"", "-5"}},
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
            if (!c.held.value(serial - 1).isEmpty()) {
                lines.setValue(QStringLiteral("NowCollated"), c.held.at(serial - 1));
                lines.setValue(QStringLiteral("Amount"), c.held.at(serial - 1));
            }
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

    auto listed = [&](const QString &part) { return pickerRows(true, part); };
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

// An expense bill is due as its kind says: on the purchase side 对方垫付 is
// owed to the supplier and 我方垫付 owed by him; the sales side the other way
// round; an expense of our own (自营费用) is owed by nobody. The picker lists
// each with its sign, a payment of what it lists brings the partner back to
// nothing, and a payment the wrong way (or of an own expense) is refused.
TEST_F(PaymentPosting, ExpensesAreDueAsTheirKindSays)
{
    struct Case
    {
        bool sales;
        int kind;
        const char *due;      // NeedPayAmount listed; nullptr: not listed
        const char *owed;     // NeedPay / NeedRecive after the expense's audit
        const char *account;  // the account after the payment of what is due
    };
    const Case cases[] = {
        {false, 1, "30", "30", "-30"},  {false, 2, "-30", "-30", "30"}, {false, 3, nullptr, "0", nullptr},
        {true, 1, "-30", "-30", "-30"}, {true, 2, "30", "30", "30"},    {true, 3, nullptr, "0", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kind %2").arg(c.sales ? "receipt" : "payment").arg(c.kind).toStdString());
        SetUp();
        const QString expense = openExpense(c.sales, c.kind);
        EXPECT_EQ(books(c.sales, {}).owed, dec(c.owed));
        const QList<QVariantMap> listed = openBills(c.sales);
        const QString table = c.sales ? QStringLiteral("XSExpense") : QStringLiteral("JHExpense");
        if (!c.due) {
            EXPECT_TRUE(listed.isEmpty());
            BillOutcome o;
            newPayment(c.sales, PayOpenBills, "30", {{expense, "30", "0", PaidExpenseBill}}, QStringLiteral("001"), &o);
            EXPECT_EQ(o.error, QStringLiteral("单据《%1》的结算金额超过了未结金额！").arg(expense));
            continue;
        }
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(amountOf(listed.first().value(QStringLiteral("NeedPayAmount"))), dec(c.due));
        EXPECT_EQ(listed.first().value(QStringLiteral("TableType")).toInt(), PaidExpenseBill);
        // Paid the wrong way round: refused.
        const Decimal wrong = Decimal() - dec(c.due);
        BillOutcome o;
        newPayment(c.sales, PayOpenBills, wrong.toString().toLatin1().constData(),
                   {{expense, wrong.toString().toLatin1().constData(), "0", PaidExpenseBill}}, QStringLiteral("001"), &o);
        EXPECT_EQ(o.error, QStringLiteral("单据《%1》的结算金额超过了未结金额！").arg(expense));
        const QString pay = newPayment(c.sales, PayOpenBills, c.due, {{expense, c.due, "0", PaidExpenseBill}});
        o = life(payBill(c.sales)).audit(pay);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(c.sales, {}).owed, Decimal());
        EXPECT_EQ(account(), dec(c.account));
        EXPECT_EQ(amount(table, expense, "PayAmount"), dec(c.due));
        EXPECT_TRUE(openBills(c.sales).isEmpty());
    }
}

// A bill that a payment names stays as the payment found it: while a saved or
// audited payment names it (or the stock bill its order generated), the bill
// cannot be un-audited, reversed or deleted; a payment is audited only while
// every bill it names is audited and neither reversed nor a red copy. A
// reversed payment frees the bill.
TEST_F(PaymentPosting, BillsStayAsThePaymentsNamingThemFoundThem)
{
    const BillDescriptor &stock = ckjhOrderDescriptor();
    const QString bill = openBill(false, "10");
    const QString pay = newPayment(false, PayOpenBills, "50", {{bill, "50"}});
    const QString naming = QStringLiteral("该单已被结算单《%1》引用，请先删除、反审核或冲红该结算单！").arg(pay);
    BillOutcome o = life(stock).unAudit(bill);
    EXPECT_EQ(o.error, naming);
    EXPECT_EQ(life(stock).red(bill).error, naming);
    EXPECT_EQ(field("CKJHCheck", bill, "CheckFlag").toInt(), 1);

    // The bill's state changed behind the payment's back (older books).
    struct Behind
    {
        const char *change;
        const char *undo;
    };
    for (const Behind &b : {Behind{"CheckFlag = 0", "CheckFlag = 1"}, Behind{"HasRed = 1", "HasRed = 0"}}) {
        SCOPED_TRACE(b.change);
        conn().exec(QStringLiteral("UPDATE CKJHCheck SET %1 WHERE OrderNo = :o").arg(QString::fromLatin1(b.change)),
                    {{"o", bill}});
        o = life(jhPayDescriptor()).audit(pay);
        EXPECT_EQ(o.error, QStringLiteral("单据《%1》未审核或已冲红，不能结算！").arg(bill));
        EXPECT_EQ(amount("CKJHCheck", bill, "PayAmount"), Decimal());
        EXPECT_EQ(supplier("NeedPay"), dec("120"));
        if (QString::fromLatin1(b.change).startsWith(QLatin1String("CheckFlag"))) {
            EXPECT_EQ(life(stock).remove(bill).error, naming);
        }
        conn().exec(QStringLiteral("UPDATE CKJHCheck SET %1 WHERE OrderNo = :o").arg(QString::fromLatin1(b.undo)),
                    {{"o", bill}});
    }

    ASSERT_TRUE(life(jhPayDescriptor()).audit(pay).ok());
    EXPECT_EQ(life(stock).unAudit(bill).error, naming);
    ASSERT_TRUE(life(jhPayDescriptor()).unAudit(pay).ok());
    EXPECT_EQ(life(stock).unAudit(bill).error, naming) << "a saved payment still names the bill";
    ASSERT_TRUE(life(jhPayDescriptor()).audit(pay).ok());
    o = life(jhPayDescriptor()).red(pay);
    ASSERT_TRUE(o.ok()) << o.error.toStdString();
    EXPECT_EQ(amount("CKJHCheck", bill, "PayAmount"), Decimal());
    o = life(stock).unAudit(bill);
    EXPECT_TRUE(o.ok()) << o.error.toStdString();

    // An order settled 清货: its generated stock bill, named by a payment.
    const QString order = newBill(buyOrderDescriptor(), {{"SettleTypeFlag", 1}}, {{"G1", "2", "5"}});
    ASSERT_TRUE(life(buyOrderDescriptor()).audit(order).ok());
    const QString generated = field("JHOrder", order, "CKJHCheckOrderNO").toString();
    ASSERT_FALSE(generated.isEmpty());
    const QString orderPay = newPayment(false, PayOpenBills, "10", {{generated, "10"}});
    EXPECT_EQ(life(buyOrderDescriptor()).unAudit(order).error,
              QStringLiteral("该单已被结算单《%1》引用，请先删除、反审核或冲红该结算单！").arg(orderPay));
    EXPECT_EQ(field("JHOrder", order, "CheckFlag").toInt(), 1);
    ASSERT_TRUE(life(jhPayDescriptor()).remove(orderPay).ok());
    o = life(buyOrderDescriptor()).unAudit(order);
    EXPECT_TRUE(o.ok()) << o.error.toStdString();
}

// Taking a payment back (un-audit or red reversal) keeps every paid bill
// within its due and on its side: a bill of 10 paid 10, then 4 paid back by a
// later receipt, cannot lose the first 10 (it would be paid -4).
TEST_F(PaymentPosting, TakingAPaymentBackKeepsThePaidBillWithinItsDue)
{
    const QString bill = openBill(false, "1", "10");
    const QString first = newPayment(false, PayOpenBills, "10", {{bill, "10"}});
    ASSERT_TRUE(life(jhPayDescriptor()).audit(first).ok());
    const QString back = newPayment(false, PayOpenBills, "-4", {{bill, "-4"}});
    ASSERT_TRUE(life(jhPayDescriptor()).audit(back).ok());
    EXPECT_EQ(amount("CKJHCheck", bill, "PayAmount"), dec("6"));
    const MoneyBooks before = books(false, bill);
    const QString refusal = QStringLiteral("单据《%1》的已结金额将超出应结金额，不能反审核或冲红！").arg(bill);
    EXPECT_EQ(life(jhPayDescriptor()).unAudit(first).error, refusal);
    EXPECT_EQ(life(jhPayDescriptor()).red(first).error, refusal);
    EXPECT_EQ(books(false, bill), before);
    EXPECT_EQ(field("JHPay", first, "CheckFlag").toInt(), 1);
    EXPECT_EQ(field("JHPay", first, "HasRed").toInt(), 0);
    ASSERT_TRUE(life(jhPayDescriptor()).unAudit(back).ok());
    ASSERT_TRUE(life(jhPayDescriptor()).unAudit(first).ok());
    EXPECT_EQ(books(false, bill), expect("10", "0", "0", "0", "0"));
}

} // namespace
