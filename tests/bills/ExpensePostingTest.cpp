/*
 * Saves expense, cash and bank bills, takes them through audit, un-audit and red reversal, and
 * compares the resulting balances with fixed amounts. The helpers fill a master and a detail
 * DataSet, hand both to the lifecycle's save and return the bill number, by which the later steps
 * find the bill again. Balances are read back from the tables, so the checks see what was stored.
 * Un-audit takes a bill back to its saved state, so the balance cases audit a second time before
 * the reversal. The cash and bank fixture derives from the expense fixture and shares its expense
 * items.
 */
#include "tests/bills/BillsFixture.h"

#include "bills/money/CashBankRules.h"
#include "bills/money/ExpenseRules.h"
#include "bills/money/MoneyBills.h"

using namespace tolvex;
using namespace tolvex::bills;
using namespace tolvex::test;

namespace {

// The partner's balance, the account and the generated payment, read back.
struct ExpenseBooks
{
    // The column depends on the side, so one kind of expense gives opposite signs:
    // ExpensePartnerPaid of 30 left open is +30 on a purchase bill and -30 on a sales bill.
    Decimal owed;     // NeedPay / NeedRecive
    Decimal account;  // 001
    Decimal paid;     // PayAmount of the expense bill
    Decimal payment;  // Amount of the generated payment (receipt); 0 when none

    // Compares the four members in one go; a member added to the struct joins the comparison by
    // itself, but PrintTo has to be extended by hand.
    bool operator==(const ExpenseBooks &o) const = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExpenseBooks; without it a failed comparison would print raw bytes instead of the four amounts.
void PrintTo(const ExpenseBooks &b, std::ostream *os)
{
    *os << "{owed " << b.owed.toString().toStdString() << ", account " << b.account.toString().toStdString() << ", paid "
        << b.paid.toString().toStdString() << ", payment " << b.payment.toString().toStdString() << "}";
}

class ExpensePosting : public BillsDb
{
protected:
    // Hides the base's static function of the same name, so the base has to be called explicitly,
    // and first, because the insert needs its connection. The items are inserted once per suite,
    // not per test, so tests must leave them unchanged.
    static void SetUpTestSuite()
    {
        BillsDb::SetUpTestSuite();
        conn().exec(QStringLiteral("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName) VALUES "
                                   "('E1', 'F01', '运费'), ('E2', 'F02', '装卸费')"));
    }

    static const BillDescriptor &bill(bool sales) { return sales ? xsExpenseDescriptor() : jhExpenseDescriptor(); }

    // A saved expense bill of 30 (运费 20 + 装卸费 10); a line without an
    // item is added when asked.
    QString newExpense(bool sales, int kind, int collate, BillOutcome *outcome = nullptr, bool partLine = false)
    {
        const BillDescriptor &d = bill(sales);
        DataSet master, detail;
        openEmpty(d, master, detail);
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 18));
        master.setValue(sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo"), sales ? "C1" : "S1");
        master.setValue(QStringLiteral("ExpenseType"), QString::number(kind));
        master.setValue(QStringLiteral("CollateType"), collate);
        // The account is filled in only for a bill settled at once; an open bill is saved with
        // RePayType unset.
        if (collate)
            master.setValue(QStringLiteral("RePayType"), QStringLiteral("001"));
        master.post();
        int serial = 0;
        // A null argument leaves its field unset instead of writing empty text, so four nulls give
        // a row that holds nothing but its SerialNo. The serial advances for such a row too: the
        // items get 1 and 3, and the optional part line gets 4.
        auto line = [&](const char *no, const char *code, const char *name, const char *amount) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            if (no) {
                detail.setValue(QStringLiteral("ExpenseNo"), QString::fromLatin1(no));
                detail.setValue(QStringLiteral("ExpenseCode"), QString::fromLatin1(code));
                detail.setValue(QStringLiteral("ExpenseName"), QString::fromUtf8(name));
            }
            if (amount)
                detail.setValue(QStringLiteral("Amount"), QString::fromLatin1(amount));
            detail.post();
        };
        line("E1", "F01", "运费", "20");
        line(nullptr, nullptr, nullptr, nullptr); // a blank grid row
        line("E2", "F02", "装卸费", "10");
        if (partLine)
            line(nullptr, nullptr, nullptr, "5");
        const BillOutcome o = life(d).save(master, detail, WindowMode::New);
        // A caller that passes outcome judges the save itself, which the refusal tests need;
        // otherwise a failed save is reported here as a test failure that does not stop the test.
        if (outcome)
            *outcome = o;
        else
            EXPECT_TRUE(o.ok()) << o.error.toStdString();
        return o.orderNo;
    }

    // Takes the generated payment's number from the expense bill itself. An empty number means
    // none was generated, and payment keeps its default, which compares equal to the "0" of the
    // expected rows.
    ExpenseBooks books(bool sales, const QString &no)
    {
        ExpenseBooks b;
        b.owed = sales ? client("NeedRecive") : supplier("NeedPay");
        b.account = account();
        b.paid = amount(bill(sales).masterTable, no, "PayAmount");
        const QString pay = field(bill(sales).masterTable, no, sales ? "XSReceiveOrderNo" : "JHPayOrderNo").toString();
        if (!pay.isEmpty())
            b.payment = amount(sales ? "XSReceive" : "JHPay", pay, "Amount");
        return b;
    }
    // The arguments follow the member order of ExpenseBooks; all four are plain strings, so two of
    // them swapped would still compile.
    static ExpenseBooks expect(const char *owed, const char *account, const char *paid, const char *payment)
    {
        return ExpenseBooks{dec(owed), dec(account), dec(paid), dec(payment)};
    }
};

// Kind x 结款 x purchase or sales: audit, un-audit back to the start, audit
// again and red reversal back to the start.
TEST_F(ExpensePosting, BalancesByKindSettleAndSide)
{
    struct Case
    {
        bool sales;
        int kind;
        int collate;
        ExpenseBooks afterAudit;
    };
    // Settling moves the open balance to account 001. Purchase, ExpensePartnerPaid: open gives
    // owed 30; settled gives owed 0, account -30 and a payment of 30. ExpenseWePaid reverses the
    // signs. On the sales side the generated bill is a receipt, so its sign is that of the
    // account: -30 goes with -30. PayAmount is 30 whichever way the money moves, and ExpenseOwn
    // changes none of the four.
    const Case cases[] = {
        {false, ExpensePartnerPaid, 0, expect("30", "0", "0", "0")},
        {false, ExpenseWePaid, 0, expect("-30", "0", "0", "0")},
        {false, ExpenseOwn, 0, expect("0", "0", "0", "0")},
        {false, ExpensePartnerPaid, 1, expect("0", "-30", "30", "30")},
        {false, ExpenseWePaid, 1, expect("0", "30", "30", "-30")},
        {false, ExpenseOwn, 1, expect("0", "0", "0", "0")},
        {true, ExpensePartnerPaid, 0, expect("-30", "0", "0", "0")},
        {true, ExpenseWePaid, 0, expect("30", "0", "0", "0")},
        {true, ExpenseOwn, 0, expect("0", "0", "0", "0")},
        {true, ExpensePartnerPaid, 1, expect("0", "-30", "30", "-30")},
        {true, ExpenseWePaid, 1, expect("0", "30", "30", "30")},
        {true, ExpenseOwn, 1, expect("0", "0", "0", "0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 kind %2 collate %3").arg(c.sales ? "sales" : "purchase").arg(c.kind).arg(c.collate).toStdString());
        // The framework has already run SetUp once before this body. It is repeated because the
        // expected amounts are absolute, so a row must not start from what the previous row left.
        SetUp();
        const BillDescriptor &d = bill(c.sales);
        const QString no = newExpense(c.sales, c.kind, c.collate);
        ASSERT_FALSE(no.isEmpty());
        EXPECT_EQ(count(d.detailTable, QStringLiteral("OrderNo = '%1'").arg(no)), 2) << "the blank row is not stored";
        // newExpense does not set the master's Amount, so this 30 has to come from the lines, 20 +
        // 10.
        EXPECT_EQ(amount(d.masterTable, no, "Amount"), dec("30"));
        // Taken after the save and before the first audit: un-audit must restore all four values,
        // not just the partner's balance.
        const ExpenseBooks start = books(c.sales, no);
        ASSERT_TRUE(life(d).audit(no).ok());
        EXPECT_EQ(books(c.sales, no), c.afterAudit);
        // Only these rows have a generated payment or receipt to look at. The look at it has to
        // come before the un-audit, after which the payment reads as 0 again.
        if (c.collate && c.kind != ExpenseOwn) {
            const QString pay = field(d.masterTable, no, c.sales ? "XSReceiveOrderNo" : "JHPayOrderNo").toString();
            const QString lines = c.sales ? QStringLiteral("XSReceiveDetail") : QStringLiteral("JHPayDetail");
            EXPECT_EQ(conn().scalar(QStringLiteral("SELECT TableType FROM %1 WHERE OrderNo = :o").arg(lines), {{"o", pay}}).toInt(), 2);
            EXPECT_EQ(field(c.sales ? "XSReceive" : "JHPay", pay, "PayType").toInt(), 1);
        }
        BillOutcome o = life(d).unAudit(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(books(c.sales, no), start);
        ASSERT_TRUE(life(d).audit(no).ok());
        o = life(d).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        // Comparing with zero instead of a remembered value works because each row starts from
        // zero balances.
        EXPECT_EQ(c.sales ? client("NeedRecive") : supplier("NeedPay"), Decimal());
        EXPECT_EQ(account(), Decimal());
    }
}

// A line with an amount but no item is refused, not dropped; a bill without
// a kind neither saves.
TEST_F(ExpensePosting, LinesAndKindAreChecked)
{
    BillOutcome o;
    newExpense(false, ExpensePartnerPaid, 0, &o, true);
    EXPECT_FALSE(o.ok());
    // The row number counts the blank row: the lines are item, blank, item, part line, so the one
    // at fault is row 4 although only two complete items stand before it.
    EXPECT_EQ(o.error, QStringLiteral("第4行没有选择费用项目！"));
    newExpense(true, 0, 0, &o);
    // The texts are compared whole, so the blank after the exclamation mark is part of the
    // expected message.
    EXPECT_EQ(o.error, QStringLiteral("费用类型不能为空！ "));
}

// A paid expense bill cannot be un-audited; after an un-audit of a bill
// settled at once it is open for payment again.
TEST_F(ExpensePosting, PaidBillsStayAudited)
{
    const QString no = newExpense(false, ExpensePartnerPaid, 0);
    ASSERT_TRUE(life(jhExpenseDescriptor()).audit(no).ok());
    // Written straight into the table to stand for a payment made later. 10 of 30 is enough: a
    // partly paid bill is already refused.
    conn().exec(QStringLiteral("UPDATE JHExpense SET PayAmount = 10 WHERE OrderNo = :o"), {{"o", no}});
    const BillOutcome o = life(jhExpenseDescriptor()).unAudit(no);
    EXPECT_EQ(o.error, QStringLiteral("该单已结款，不能反审核。"));

    // Here the audit itself sets PayAmount, yet the un-audit must succeed: an amount paid by the
    // bill's own settlement does not block it the way the 10 above does.
    const QString settled = newExpense(true, ExpenseWePaid, 1);
    ASSERT_TRUE(life(xsExpenseDescriptor()).audit(settled).ok());
    ASSERT_TRUE(life(xsExpenseDescriptor()).unAudit(settled).ok());
    EXPECT_EQ(amount("XSExpense", settled, "PayAmount"), Decimal());
    // Counts the whole table, which works because the first half of the test makes a purchase bill
    // and so no receipt.
    EXPECT_EQ(count("XSReceive"), 0);
}

// ---------------------------------------------------------------------------
// Cash and bank bills: accounts 001 and 002.

class CashBankPosting : public ExpensePosting
{
protected:
    Decimal balance(const char *no) { return account(QString::fromLatin1(no)); }

    // Saves a bill of the mode: items (code, amount) or account moves
    // (from, to, amount); empty parts stay empty.
    QString newCashBill(const BillDescriptor &d, const QList<QStringList> &lines, BillOutcome *outcome = nullptr)
    {
        DataSet master, detail;
        // The condition is false for every row, so the query brings the columns and no data, ready
        // for append().
        master.open(conn(), QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.masterTable));
        detail.open(conn(), QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(d.detailTable));
        master.append();
        master.setValue(QStringLiteral("OrderNo"), life(d).proposeNumber());
        master.setValue(QStringLiteral("OrderDate"), QDate(2026, 3, 19));
        // The table decides: where the master has an account column the whole bill runs over 001,
        // otherwise the accounts come from the lines.
        if (master.hasField(QStringLiteral("RePayType")))
            master.setValue(QStringLiteral("RePayType"), QStringLiteral("001"));
        master.post();
        int serial = 0;
        // The kind of bill is told by its detail columns. It also fixes the shape of each entry in
        // lines: three strings (from, to, amount) for a bank bill, two (item, amount) for the
        // others; a shorter list would be read past its end.
        const bool bank = detail.hasField(QStringLiteral("OutRePayType"));
        for (const QStringList &l : lines) {
            detail.append();
            detail.setValue(QStringLiteral("SerialNo"), ++serial);
            if (bank) {
                for (int i : {0, 1}) {
                    // Leaves both the number and the name of that side unset, which is how the
                    // tests make a line with one account only.
                    if (l.at(i).isEmpty())
                        continue;
                    const QString side = i == 0 ? QStringLiteral("Out") : QStringLiteral("In");
                    detail.setValue(side + QStringLiteral("RePayType"), l.at(i));
                    detail.setValue(side + QStringLiteral("RePayName"), QStringLiteral("帐户") + l.at(i));
                }
                detail.setValue(QStringLiteral("Amount"), l.at(2));
            } else {
                if (!l.at(0).isEmpty()) {
                    detail.setValue(QStringLiteral("ExpenseNo"), l.at(0));
                    detail.setValue(QStringLiteral("ExpenseCode"), l.at(0));
                    detail.setValue(QStringLiteral("ExpenseName"), l.at(0));
                }
                if (!l.at(1).isEmpty())
                    detail.setValue(QStringLiteral("Amount"), l.at(1));
            }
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

TEST_F(CashBankPosting, AccountsByBill)
{
    struct Case
    {
        const BillDescriptor *bill;
        QList<QStringList> lines;
        const char *first;  // 001 after the audit
        const char *second; // 002
    };
    // Bank trace: 500 from 001 to 002 gives -500 and 500, then 20 back gives -480 and 480. The
    // third line has no target account and is dropped, so its 7 appears in neither balance. The
    // other two bills move 001 by the sum of their lines, 60 + 40 out and 70 + 30 in.
    const Case cases[] = {
        {&cwExpenseDescriptor(), {{"E1", "60"}, {"E2", "40"}}, "-100", "0"},
        {&cwIncomeDescriptor(), {{"E1", "70"}, {"E2", "30"}}, "100", "0"},
        {&cwBankDescriptor(), {{"001", "002", "500"}, {"002", "001", "20"}, {"001", "", "7"}}, "-480", "480"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bill->moduleNo.toStdString());
        SetUp();
        const QString no = newCashBill(*c.bill, c.lines);
        ASSERT_FALSE(no.isEmpty());
        // A bank line with one account only is not stored.
        EXPECT_EQ(count(c.bill->detailTable, QStringLiteral("OrderNo = '%1'").arg(no)), 2);
        ASSERT_TRUE(life(*c.bill).audit(no).ok());
        EXPECT_EQ(balance("001"), dec(c.first));
        EXPECT_EQ(balance("002"), dec(c.second));
        ASSERT_TRUE(life(*c.bill).unAudit(no).ok());
        EXPECT_EQ(balance("001"), Decimal());
        EXPECT_EQ(balance("002"), Decimal());
        ASSERT_TRUE(life(*c.bill).audit(no).ok());
        const BillOutcome o = life(*c.bill).red(no);
        ASSERT_TRUE(o.ok()) << o.error.toStdString();
        EXPECT_EQ(balance("001"), Decimal());
        EXPECT_EQ(balance("002"), Decimal());
    }
}

TEST_F(CashBankPosting, RefusedBills)
{
    BillOutcome o;
    newCashBill(cwBankDescriptor(), {{"001", "001", "5"}}, &o);
    EXPECT_EQ(o.error, QStringLiteral("转出帐户与转入帐户不能相同！"));
    // Each line lacks one account, so both are dropped and the bill is refused for having no lines
    // left, not for the missing account.
    newCashBill(cwBankDescriptor(), {{"001", "", "5"}, {"", "002", "5"}}, &o);
    EXPECT_EQ(o.error, QStringLiteral("单据明细不能为空！ "));
    // An expense line with an amount but no item is treated differently from a half-filled bank
    // line: it stops the save and is named by its row.
    newCashBill(cwExpenseDescriptor(), {{"E1", "5"}, {"", "3"}}, &o);
    EXPECT_EQ(o.error, QStringLiteral("第2行没有选择费用项目！"));
}

} // namespace

