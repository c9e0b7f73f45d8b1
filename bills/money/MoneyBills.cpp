/*
 * Builds the seven money bill descriptors: data that names each bill's table, queries, header
 * fields, line columns, totals and print layout. Three builders do the work: one for the payment
 * and receipt, one for the expense bills of both sides, switched by a flag, and one for the cash
 * and bank bills, switched by a mode. Each descriptor also carries a factory for its rules object,
 * so validation and postings stay apart from this data. The accessors build a descriptor once and
 * return the same object afterwards, and registerMoneyBills() hands them all to the registry.
 */
#include "bills/money/MoneyBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/engine/DescriptorFields.h"
#include "bills/money/CashBankRules.h"
#include "bills/money/ExpenseRules.h"
#include "bills/money/PaymentRules.h"
#include "bills/trade/TradeSide.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

// The builders pick captions by position: 0 and 1 for the payment and receipt, 2 and 3 for the
// expense bills, 4 to 6 for the cash and bank bills. An entry inserted in the middle would shift
// the later captions without a compile error. QT_TRANSLATE_NOOP only marks the text for extraction
// and leaves the literal as it is.
const char *const kMoneyCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货付款单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售收款单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货费用单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售费用单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "其他费用单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "其他收入单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "银行存取款"),
};

// What the payment and the receipt share: lines that name the bills they
// settle, totals, the red copy's negations and the print layout.
BillDescriptor moneyBill(const char *className, const char *moduleNo, const char *caption, const char *table,
                         const char *masterSql, const char *detailSql, const char *picker)
{
    BillDescriptor d = namedBill(className, moduleNo, caption, table, masterSql, detailSql, picker);
    d.footerColumns = {u8("PayOrderNo"), u8("NeedPayAmount"), u8("Amount"), u8("RealPayAmount"), u8("NowCollated"), u8("Adjust")};
    // The amount is what the operator entered; the written-off sum follows the lines.
    d.totals = {{u8("TAdjustAmount"), u8("Adjust")}};
    // PaymentRules posts a red copy with the same sign as an audit, so only the negated amounts
    // make it undo the original. For Amount 100 and TAdjustAmount 5 the account moves by 95 at the
    // audit of an open-bill payment and by -95 for the red copy.
    d.redNegateMaster = {u8("TAdjustAmount"), u8("Amount")};
    // The paid bills take NowCollated and Adjust from the stored lines, so both must be negated
    // for the red copy to give back what was settled.
    d.redNegateDetail = {u8("NowCollated"), u8("Adjust"), u8("Amount")};
    d.realLineColumns = {u8("PayOrderNo")};
    // A line's store is the store of the bill it settles, never chosen here.
    d.lineStorePicker = false;
    // PaymentRules selects the stored lines by TableType, groups them by PayOrderNo and sums
    // NowCollated and Adjust. It refuses the payment if a line's TableType is null or anything but
    // 1 or 2.
    d.postingLineColumns = {u8("SerialNo"), u8("PayOrderNo"), u8("TableType"), u8("NowCollated"), u8("Adjust"), u8("Amount")};
    // Amount on a line is NowCollated plus Adjust when spreadPayment() fills it: 90 settled and 10
    // adjusted print as 100.
    d.printLines = {printField("PayOrderNo", "单据编号", 110),
                    printField("PDOrderDate", "单据日期", 80),
                    printField("NeedPayAmount", "应结金额", 80, true, "#,##0.00"),
                    printField("RealPayAmount", "已结金额", 80, true, "#,##0.00"),
                    printField("NowCollated", "本次结算", 80, true, "#,##0.00"),
                    printField("Adjust", "调整金额", 70, true, "#,##0.00"),
                    printField("Amount", "金额", 80, true, "#,##0.00")};
    return d;
}

BillDescriptor makeJHPay()
{
    BillDescriptor d = moneyBill("TfrmJHPay", "frmJHPay", kMoneyCaptions[0], "JHPay", "SQLJHPay", "SQLJHPayDetail",
                                 "TfrmSelectJHPay");
    // Amount is typed here, not summed. For the kinds that have lines, validate() refuses the bill
    // unless it equals the sum of the lines' Amount.
    d.header = {
        headerField("suidbSupplier", "供应商", "SupplierName", HeaderField::LookUp, TagSupplier),
        headerField("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbPayAmount", "付款金额", "Amount", HeaderField::Money),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备   注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printField("OrderNo", "单据编号"),    printField("OrderDate", "单据日期"),
                     printField("SupplierName", "供应商"), printField("RePayName", "结算帐户"),
                     printField("DepartmentName", "部门"), printField("EmployeeName", "业务员")};
    // Each pair is a table and its payment number column. The spelling differs between the tables,
    // and the JHExpense entry has to match the column that expenseBill() resets on the purchase
    // side.
    d.generatedFrom = {{u8("JHOrder"), u8("JHPayOrderNO")},
                       {u8("JHReOrder"), u8("JHPayOrderNO")},
                       {u8("CKJHCheck"), u8("JHPayOrderNO")},
                       {u8("JHExpense"), u8("JHPayOrderNo")}};
    // PaymentRules keeps a reference to the side, not a copy, so the object passed here must
    // outlive the rules. A TradeSide built locally in the lambda would leave that reference
    // dangling.
    d.makeRules = [] { return makePaymentRules(TradeSide::purchase()); };
    return d;
}

// The sales counterpart of makeJHPay(). Its table is XSReceive while its queries are named after
// XSPay, so the query names are passed explicitly and cannot be derived from the table as
// expenseBill() does.
BillDescriptor makeXSPay()
{
    BillDescriptor d = moneyBill("TfrmXSPay", "frmXSPay", kMoneyCaptions[1], "XSReceive", "SQLXSPay", "SQLXSPayDetail",
                                 "TfrmSelectXSPay");
    d.header = {
        headerField("suidbClient", "客  户", "ClientName", HeaderField::LookUp, TagClient),
        headerField("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbPayAmount", "收款金额", "Amount", HeaderField::Money),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备   注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printField("OrderNo", "单据编号"),    printField("OrderDate", "单据日期"),
                     printField("ClientName", "客户"),     printField("RePayName", "结算帐户"),
                     printField("DepartmentName", "部门"), printField("EmployeeName", "业务员")};
    d.generatedFrom = {{u8("XSOrder"), u8("XSReceiveOrderNo")},
                       {u8("XSReOrder"), u8("XSReceiveOrderNo")},
                       {u8("CKXSCheck"), u8("XSReceiveOrderNo")},
                       {u8("XSExpense"), u8("XSReceiveOrderNo")}};
    d.makeRules = [] { return makePaymentRules(TradeSide::sale()); };
    return d;
}

// The expense bills of both sides: lines of expense items and their amounts.
BillDescriptor expenseBill(const char *className, const char *moduleNo, const char *caption, const char *title,
                           const char *table, const char *billName, const char *picker, bool sales)
{
    // For the table JHExpense this gives the query names SQLJHExpense and SQLJHExpenseDetail, so
    // renaming a table here also changes which queries are named.
    const QString sql = QStringLiteral("SQL") + u8(table);
    // The toUtf8() temporaries live only until the end of this statement. The pointers are good
    // during the call, and nothing may hold on to them afterwards.
    BillDescriptor d = namedBill(className, moduleNo, caption, table, sql.toUtf8().constData(),
                                 (sql + QStringLiteral("Detail")).toUtf8().constData(), picker, billName);
    d.title = u8(title);
    d.footerColumns = {u8("ExpenseName"), u8("Amount")};
    // Unlike on a payment, the bill's Amount is the sum of its lines, which is why the header
    // below has no amount field. Lines of 30 and 20 give 50.
    d.totals = {{u8("Amount"), u8("Amount")}};
    // The settled sums change sign together with the total, so a bill of 50 with PayAmount 50
    // becomes -50 and -50, not a negative bill with a positive settlement.
    d.redNegateMaster = {u8("PayAmount"), u8("AdjustAmount"), u8("Amount")};
    d.redNegateDetail = {u8("Amount")};
    // The red copy names no payment until its own reversal writes one.
    d.redResetMaster = {{sales ? u8("XSReceiveOrderNo") : u8("JHPayOrderNo"), QString()}};
    d.realLineColumns = {u8("ExpenseCode")};
    // A line that has a name or an amount but no ExpenseCode is incomplete, and the message below
    // is meant for it.
    d.partLineColumns = {u8("ExpenseName"), u8("Amount")};
    // translate() does not fill in %1, so the line number is still to be put in when the message
    // is shown. The text is looked up while the descriptor is built, so a translator has to be
    // installed before that.
    d.partLineMessage = QCoreApplication::translate("tolvex::bills::Captions", "第%1行没有选择费用项目！");
    d.header = {
        sales ? headerField("suidbClient", "客    户", "ClientName", HeaderField::LookUp, TagClient)
              : headerField("suidbSupplier", "供应商", "SupplierName", HeaderField::LookUp, TagSupplier),
        headerField("suidbDepartment", sales ? "部    门" : "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", sales ? "备    注" : "备  注", "Memo", HeaderField::Memo),
    };
    d.collateMoney = true;
    d.printHeader = {printField("OrderNo", "单据编号"), printField("OrderDate", "单据日期"),
                     sales ? printField("ClientName", "客户") : printField("SupplierName", "供应商"),
                     printField("DepartmentName", "部门"), printField("EmployeeName", "业务员"),
                     printField("RePayName", "结算帐户")};
    d.printLines = {printField("ExpenseCode", "费用编号", 100), printField("ExpenseName", "费用名称", 200),
                    printField("Amount", "金额", 100, true, "#,##0.00")};
    // The flag is captured by value because the descriptor outlives this call, and a reference to
    // the parameter would dangle by the time the factory runs.
    d.makeRules = [sales] { return makeExpenseRules(sales ? TradeSide::sale() : TradeSide::purchase()); };
    return d;
}

// The cash and bank bills (one class with a mode): expense and income bills
// have lines of items and one settlement account, the bank bill lines of two
// accounts.
BillDescriptor cashBankBill(CashBankMode mode)
{
    struct Names
    {
        const char *className, *moduleNo, *caption, *title, *table, *picker;
    };
    // Any mode other than Expense and Income ends in the bank branch, so a new mode needs its own
    // case here. The income table is spelled CWInCome, unlike its class name, and the query names
    // below follow the table's spelling.
    const Names n = mode == CashBankMode::Expense
                        ? Names{"TfrmCWExpense", "frmCWExpense", kMoneyCaptions[4], "", "CWExpense", "TfrmSelectCWExpense"}
                    : mode == CashBankMode::Income
                        ? Names{"TfrmCWIncome", "frmCWIncome", kMoneyCaptions[5], "", "CWInCome", "TfrmSelectCWInCome"}
                        : Names{"TfrmCWBank", "frmCWBank", kMoneyCaptions[6], "银 行 存 取 款", "CWBank", "TfrmSelectCWBank"};
    const QString sql = QStringLiteral("SQL") + u8(n.table);
    BillDescriptor d = namedBill(n.className, n.moduleNo, n.caption, n.table, sql.toUtf8().constData(),
                                 (sql + QStringLiteral("Detail")).toUtf8().constData(), n.picker);
    d.title = u8(n.title);
    d.totals = {{u8("Amount"), u8("Amount")}};
    d.redNegateMaster = {u8("Amount")};
    d.redNegateDetail = {u8("Amount")};
    // The fields common to all modes, in display order. The branches below add to this list by
    // position, so a change of order here also moves what they insert.
    d.header = {
        headerField("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbMemo", "备  注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printField("OrderNo", "单据编号"), printField("OrderDate", "单据日期"),
                     printField("DepartmentName", "部门"), printField("EmployeeName", "业务员")};
    // A bank line names its own outgoing and incoming account, so this bill gets no settlement
    // account in its header or its print header.
    if (mode == CashBankMode::Bank) {
        d.realLineColumns = {u8("OutRePayName"), u8("InRePayName")};
        // Index 2 puts the amount between the salesman and the memo. It is a Display field because
        // the value comes from the line total set above.
        d.header.insert(2, headerField("suidbAmount", "金   额", "Amount", HeaderField::Display));
        d.printLines = {printField("OutRePayName", "转出帐户", 150), printField("InRePayName", "转入帐户", 150),
                        printField("Amount", "金额", 100, true, "#,##0.00")};
    } else {
        d.footerColumns = {u8("ExpenseName"), u8("Amount")};
        // Income lines use the same ExpenseCode and ExpenseName columns as expense lines; only the
        // print headings depend on the mode.
        d.realLineColumns = {u8("ExpenseCode")};
        d.partLineColumns = {u8("ExpenseName"), u8("Amount")};
        d.partLineMessage = QCoreApplication::translate("tolvex::bills::Captions", "第%1行没有选择费用项目！");
        // The account comes first in the window's header but last in the printed one, where it is
        // appended.
        d.header.prepend(headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount));
        d.printHeader << printField("RePayName", "结算帐户");
        d.printLines = {printField("ExpenseCode", mode == CashBankMode::Income ? "收入编号" : "费用编号", 100),
                        printField("ExpenseName", mode == CashBankMode::Income ? "收入名称" : "费用名称", 200),
                        printField("Amount", "金额", 100, true, "#,##0.00")};
    }
    d.makeRules = [mode] { return makeCashBankRules(mode); };
    return d;
}

} // namespace

// The local static is built on the first call, once even with several threads, and the reference
// stays valid until the program's static objects are destroyed. The other accessors work the same
// way.
const BillDescriptor &cwExpenseDescriptor()
{
    static const BillDescriptor d = cashBankBill(CashBankMode::Expense);
    return d;
}

const BillDescriptor &cwIncomeDescriptor()
{
    static const BillDescriptor d = cashBankBill(CashBankMode::Income);
    return d;
}

const BillDescriptor &cwBankDescriptor()
{
    static const BillDescriptor d = cashBankBill(CashBankMode::Bank);
    return d;
}

const BillDescriptor &jhExpenseDescriptor()
{
    static const BillDescriptor d = expenseBill("TfrmJHExpense", "frmJHExpense", kMoneyCaptions[2], "进 货 费 用 单",
                                                "JHExpense", "JHExpense", "TfrmSelectJHExpense", false);
    return d;
}

const BillDescriptor &xsExpenseDescriptor()
{
    static const BillDescriptor d = expenseBill("TfrmXSExpense", "frmXSExpense", kMoneyCaptions[3], "销 售 费 用 单",
                                                "XSExpense", "XSExpens", "TfrmSelectXSExpense", true);
    return d;
}

const BillDescriptor &jhPayDescriptor()
{
    static const BillDescriptor d = makeJHPay();
    return d;
}

const BillDescriptor &xsPayDescriptor()
{
    static const BillDescriptor d = makeXSPay();
    return d;
}

// Adding the bills builds every descriptor that does not exist yet, which also fixes their
// translated messages. The rules factories are only stored in the descriptors at that point, not
// run by the builders.
void registerMoneyBills()
{
    BillRegistry &r = BillRegistry::instance();
    r.add(jhPayDescriptor());
    r.add(xsPayDescriptor());
    r.add(jhExpenseDescriptor());
    r.add(xsExpenseDescriptor());
    r.add(cwExpenseDescriptor());
    r.add(cwIncomeDescriptor());
    r.add(cwBankDescriptor());
}

} // namespace tolvex::bills
