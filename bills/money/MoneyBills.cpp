#include "bills/money/MoneyBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/money/PaymentRules.h"
#include "bills/trade/TradeSide.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货付款单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售收款单"),
};

QString s(const char *text) { return QString::fromUtf8(text); }

HeaderField field(const char *object, const char *caption, const char *column, HeaderField::Kind kind, int tag = 0)
{
    return HeaderField{s(object), s(caption), s(column), kind, tag};
}

PrintField printed(const char *column, const char *caption, int width = 0, bool sum = false, const char *format = "")
{
    return PrintField{s(column), s(caption), width, sum, s(format)};
}

// What the payment and the receipt share: lines that name the bills they
// settle, totals, the red copy's negations and the print layout.
BillDescriptor moneyBill(const char *className, const char *moduleNo, const char *caption, const char *table,
                         const char *masterSql, const char *detailSql, const char *picker)
{
    BillDescriptor d;
    d.className = s(className);
    d.moduleNo = s(moduleNo);
    d.caption = s(caption);
    d.masterTable = s(table);
    d.detailTable = s(table) + QStringLiteral("Detail");
    d.billName = s(table);
    d.masterSql = s(masterSql);
    d.detailSql = s(detailSql);
    d.pickerClass = s(picker);
    d.footerColumns = {s("PayOrderNo"), s("NeedPayAmount"), s("Amount"), s("RealPayAmount"), s("NowCollated"), s("Adjust")};
    // The amount is what the operator entered; the written-off sum follows the lines.
    d.totals = {{s("TAdjustAmount"), s("Adjust")}};
    d.redNegateMaster = {s("TAdjustAmount"), s("Amount")};
    d.redNegateDetail = {s("NowCollated"), s("Adjust"), s("Amount")};
    d.realLineColumns = {s("PayOrderNo")};
    d.printLines = {printed("PayOrderNo", "单据编号", 110),
                    printed("PDOrderDate", "单据日期", 80),
                    printed("NeedPayAmount", "应结金额", 80, true, "#,##0.00"),
                    printed("RealPayAmount", "已结金额", 80, true, "#,##0.00"),
                    printed("NowCollated", "本次结算", 80, true, "#,##0.00"),
                    printed("Adjust", "调整金额", 70, true, "#,##0.00"),
                    printed("Amount", "金额", 80, true, "#,##0.00")};
    return d;
}

BillDescriptor makeJHPay()
{
    BillDescriptor d = moneyBill("TfrmJHPay", "frmJHPay", kCaptions[0], "JHPay", "SQLJHPay", "SQLJHPayDetail",
                                 "TfrmSelectJHPay");
    d.header = {
        field("suidbSupplier", "供应商", "SupplierName", HeaderField::LookUp, TagSupplier),
        field("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbPayAmount", "付款金额", "Amount", HeaderField::Money),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备   注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printed("OrderNo", "单据编号"),    printed("OrderDate", "单据日期"),
                     printed("SupplierName", "供应商"), printed("RePayName", "结算帐户"),
                     printed("DepartmentName", "部门"), printed("EmployeeName", "业务员")};
    d.generatedFrom = {{s("JHOrder"), s("JHPayOrderNO")},
                       {s("JHReOrder"), s("JHPayOrderNO")},
                       {s("CKJHCheck"), s("JHPayOrderNO")},
                       {s("JHExpense"), s("JHPayOrderNo")}};
    d.makeRules = [] { return makePaymentRules(TradeSide::purchase()); };
    return d;
}

BillDescriptor makeXSPay()
{
    BillDescriptor d = moneyBill("TfrmXSPay", "frmXSPay", kCaptions[1], "XSReceive", "SQLXSPay", "SQLXSPayDetail",
                                 "TfrmSelectXSPay");
    d.header = {
        field("suidbClient", "客  户", "ClientName", HeaderField::LookUp, TagClient),
        field("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbPayAmount", "收款金额", "Amount", HeaderField::Money),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备   注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printed("OrderNo", "单据编号"),    printed("OrderDate", "单据日期"),
                     printed("ClientName", "客户"),     printed("RePayName", "结算帐户"),
                     printed("DepartmentName", "部门"), printed("EmployeeName", "业务员")};
    d.generatedFrom = {{s("XSOrder"), s("XSReceiveOrderNo")},
                       {s("XSReOrder"), s("XSReceiveOrderNo")},
                       {s("CKXSCheck"), s("XSReceiveOrderNo")},
                       {s("XSExpense"), s("XSReceiveOrderNo")}};
    d.makeRules = [] { return makePaymentRules(TradeSide::sale()); };
    return d;
}

} // namespace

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

void registerMoneyBills()
{
    BillRegistry &r = BillRegistry::instance();
    r.add(jhPayDescriptor());
    r.add(xsPayDescriptor());
}

} // namespace tolvex::bills
