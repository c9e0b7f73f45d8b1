/*
 * Builds the descriptors of the three sales bills, which give the bill engine their tables, named
 * SQL, header fields, print layout and rules. Each maker starts from salesBill(); the order and
 * the return then pass through settledBill(), while the delivery sets its own totals and red
 * lists. The sequence matters, since the helpers assign whole lists and the makers add to them or
 * replace them afterwards. The public accessors keep one instance each for the life of the
 * program, and registration hands these same instances to the registry.
 */
#include "bills/sales/SalesBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/engine/DescriptorFields.h"
#include "bills/trade/TradeRules.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

// The makers pick their caption by position: 0 order, 1 delivery, 2 return. QT_TRANSLATE_NOOP
// marks the text for extraction and leaves it untranslated, so a later lookup has to use the same
// context.
const char *const kSalesCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售订单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售出库单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售退回单"),
};

// What the three sales bills share: names, tables (the lines in the master's
// table + "Detail", numbered under the master's name), named SQL, picker,
// footer and the print layout.
BillDescriptor salesBill(const char *className, const char *moduleNo, const char *caption, const char *table,
                         const char *masterSql, const char *detailSql, const char *picker)
{
    BillDescriptor d = namedBill(className, moduleNo, caption, table, masterSql, detailSql, picker);
    d.footerColumns = {u8("GoodsCode"), u8("Quantity"), u8("SaleAmount"), u8("TaxAmount"), u8("Amount")};
    // The columns common to the three bills. The makers append their own with <<; a plain
    // assignment there would drop these.
    d.printHeader = {printField("OrderNo", "单据编号"),       printField("OrderDate", "单据日期"),
                     printField("ClientName", "客户"),        printField("StoreName", "仓库"),
                     printField("DepartmentName", "部门"),    printField("EmployeeName", "业务员")};
    d.printLines = {printField("GoodsCode", "商品编号", 90),
                    printField("GoodsName", "商品名称", 150),
                    printField("Model", "规格", 70),
                    printField("Unit", "单位", 40),
                    printField("Quantity", "数量", 60, true, "0.####"),
                    printField("Price", "单价", 60, false, "0.00##"),
                    printField("SaleAmount", "金额", 75, true, "#,##0.00"),
                    printField("TaxAmount", "税额", 65, true, "#,##0.00"),
                    printField("Amount", "价税合计", 80, true, "#,##0.00")};
    return d;
}

// The order and the return: settle types 清货 / 预收 / 货款结清.
void settledBill(BillDescriptor &d)
{
    // This and the lists below are assigned whole, so a maker that needs other values has to set
    // them after calling settledBill().
    d.totals = {{u8("Amount"), u8("Amount")}, {u8("SaleAmount"), u8("SaleAmount")}, {u8("TaxAmount"), u8("TaxAmount")},
                {u8("CKAmount"), u8("CKAmount")}};
    // PreAmount is listed for the master alone, and the quantities for the detail alone; the four
    // amounts stand in both lists and have to be kept in step.
    d.redNegateMaster = {u8("Amount"), u8("PreAmount"), u8("TaxAmount"), u8("SaleAmount"), u8("CKAmount")};
    d.redResetMaster = {{u8("FinishFlag"), 0}};
    d.redNegateDetail = {u8("Quantity"), u8("UnitQuantity"), u8("Amount"), u8("TaxAmount"), u8("SaleAmount"), u8("CKAmount")};
    d.settleTypes = true;
    d.prepayCaption = u8("预收");
}

// The order adds a delivery date and a prepaid amount to the header, and the print header repeats
// both next to the settlement account.
BillDescriptor makeSaleOrder()
{
    BillDescriptor d = salesBill("TfrmSaleOrder", "frmSaleOrder", kSalesCaptions[0], "XSOrder", "SQLXSOrder", "SQLXSOderDetail",
                                 "TfrmSelectSOrder");
    d.stopFlag = true;
    d.title = u8("销   售  订 单  ");
    settledBill(d);
    // Set here and not in settledBill() because the two bills differ: the order resets ReturnQty
    // as well, while the return resets OutStoreQty alone.
    d.redResetDetail = {{u8("OutStoreQty"), 0}, {u8("ReturnQty"), 0}};
    d.header = {
        headerField("suidbClient", "客  户", "ClientName", HeaderField::LookUp, TagClient),
        headerField("suidbStoreName", "订货仓库", "StoreName", HeaderField::LookUp, TagStore),
        headerField("dbDtDeleryDate", "发货日期", "DeliveryDate", HeaderField::Date),
        headerField("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbPreAmount", "预收金额", "PreAmount", HeaderField::Money),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备  注", "Memo", HeaderField::Memo),
    };
    d.printHeader << printField("DeliveryDate", "发货日期") << printField("RePayName", "结算帐户")
                  << printField("PreAmount", "预收金额");
    // The lambda captures nothing and calls makeSalesRules() each time it is invoked, so the
    // shared descriptor holds a way to make rules and no rules object of its own.
    d.makeRules = [] { return makeSalesRules(TradeKind::Order); };
    return d;
}

// The delivery does not go through settledBill(), so settle types, prepay caption and the reset
// lists stay as namedBill() left them.
BillDescriptor makeCkxsOrder()
{
    BillDescriptor d = salesBill("TfrmCKXSOrder", "frmCKXSOrder", kSalesCaptions[1], "CKXSCheck", "SQLCKXSCheck",
                                 "SQLCKXSCheckeDetail", "TfrmSelectCKXSOrder");
    d.title = u8("销 售 出 库 单");
    d.totals = {{u8("Amount"), u8("Amount")}, {u8("CKAmount"), u8("CKAmount")}};
    // Unlike the order and the return, this master list has PayAmount and AdjustAmount and leaves
    // out SaleAmount and TaxAmount, which are negated on the lines only.
    d.redNegateMaster = {u8("Amount"), u8("CKAmount"), u8("PayAmount"), u8("AdjustAmount")};
    d.redNegateDetail = {u8("Quantity"), u8("UnitQuantity"), u8("Amount"), u8("TaxAmount"), u8("SaleAmount"), u8("CKAmount")};
    d.header = {
        headerField("suidbClient", "客    户", "ClientName", HeaderField::LookUp, TagClient),
        headerField("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, TagStore),
        headerField("suidbBuyOrder", "订 单 号", "BillOrderNo", HeaderField::Display),
        headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.printHeader << printField("BillOrderNo", "订单号") << printField("RePayName", "结算帐户");
    d.collateMoney = true;
    // Two source tables are named, the order and the return, both with the column
    // CKXSCheckOrderNo.
    d.generatedFrom = {{u8("XSOrder"), u8("CKXSCheckOrderNo")}, {u8("XSReOrder"), u8("CKXSCheckOrderNo")}};
    d.makeRules = [] { return makeSalesRules(TradeKind::Stock); };
    return d;
}

// The return shares its settlement setup with the order but sets no title of its own, and its
// header shows the source order's number in ReturnOrderNo as a display field.
BillDescriptor makeSaleReturnOrder()
{
    BillDescriptor d = salesBill("TfrmSaleReturnOrder", "frmSaleReturnOrder", kSalesCaptions[2], "XSReOrder", "SQLXSReOrder",
                                 "SQLXSReOrderDetail", "TfrmSelectReSOrder");
    d.stopFlag = true;
    settledBill(d);
    d.redResetDetail = {{u8("OutStoreQty"), 0}};
    d.header = {
        headerField("suidbClient", "客    户", "ClientName", HeaderField::LookUp, TagClient),
        headerField("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, TagStore),
        headerField("suidbSaleOrder", "订单号", "ReturnOrderNo", HeaderField::Display),
        headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbPreAmount", "预收金额", "PreAmount", HeaderField::Money),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.printHeader << printField("ReturnOrderNo", "订单号") << printField("RePayName", "结算帐户")
                  << printField("PreAmount", "预收金额");
    d.makeRules = [] { return makeSalesRules(TradeKind::Return); };
    return d;
}

} // namespace

// The function-local static is built on the first call, once even if threads race for it, and the
// reference stays valid until the program ends. The two accessors below work the same way.
const BillDescriptor &saleOrderDescriptor()
{
    static const BillDescriptor d = makeSaleOrder();
    return d;
}

const BillDescriptor &ckxsOrderDescriptor()
{
    static const BillDescriptor d = makeCkxsOrder();
    return d;
}

const BillDescriptor &saleReturnOrderDescriptor()
{
    static const BillDescriptor d = makeSaleReturnOrder();
    return d;
}

// Registering also builds the descriptors if no accessor has been called before.
void registerSalesBills()
{
    BillRegistry &r = BillRegistry::instance();
    r.add(saleOrderDescriptor());
    r.add(ckxsOrderDescriptor());
    r.add(saleReturnOrderDescriptor());
}

} // namespace tolvex::bills
