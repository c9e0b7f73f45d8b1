#include "bills/sales/SalesBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/trade/TradeRules.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售订单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售出库单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "销售退回单"),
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

// What the three sales bills share: names, tables (the lines in the master's
// table + "Detail", numbered under the master's name), named SQL, picker,
// footer and the print layout.
BillDescriptor salesBill(const char *className, const char *moduleNo, const char *caption, const char *table,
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
    d.footerColumns = {s("GoodsCode"), s("Quantity"), s("SaleAmount"), s("TaxAmount"), s("Amount")};
    d.printHeader = {printed("OrderNo", "单据编号"),       printed("OrderDate", "单据日期"),
                     printed("ClientName", "客户"),        printed("StoreName", "仓库"),
                     printed("DepartmentName", "部门"),    printed("EmployeeName", "业务员")};
    d.printLines = {printed("GoodsCode", "商品编号", 90),
                    printed("GoodsName", "商品名称", 150),
                    printed("Model", "规格", 70),
                    printed("Unit", "单位", 40),
                    printed("Quantity", "数量", 60, true, "0.####"),
                    printed("Price", "单价", 60, false, "0.00##"),
                    printed("SaleAmount", "金额", 75, true, "#,##0.00"),
                    printed("TaxAmount", "税额", 65, true, "#,##0.00"),
                    printed("Amount", "价税合计", 80, true, "#,##0.00")};
    return d;
}

// The order and the return: settle types 清货 / 预收 / 货款结清.
void settledBill(BillDescriptor &d)
{
    d.totals = {{s("Amount"), s("Amount")}, {s("SaleAmount"), s("SaleAmount")}, {s("TaxAmount"), s("TaxAmount")},
                {s("CKAmount"), s("CKAmount")}};
    d.redNegateMaster = {s("Amount"), s("PreAmount"), s("TaxAmount"), s("SaleAmount"), s("CKAmount")};
    d.redResetMaster = {{s("FinishFlag"), 0}};
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("Amount"), s("TaxAmount"), s("SaleAmount"), s("CKAmount")};
    d.settleTypes = true;
    d.prepayCaption = s("预收");
}

BillDescriptor makeSaleOrder()
{
    BillDescriptor d = salesBill("TfrmSaleOrder", "frmSaleOrder", kCaptions[0], "XSOrder", "SQLXSOrder", "SQLXSOderDetail",
                                 "TfrmSelectSOrder");
    d.title = s("销   售  订 单  ");
    settledBill(d);
    d.redResetDetail = {{s("OutStoreQty"), 0}, {s("ReturnQty"), 0}};
    d.header = {
        field("suidbClient", "客  户", "ClientName", HeaderField::LookUp, TagClient),
        field("suidbStoreName", "订货仓库", "StoreName", HeaderField::LookUp, TagStore),
        field("dbDtDeleryDate", "发货日期", "DeliveryDate", HeaderField::Date),
        field("suidbDepartment", "部  门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbPreAmount", "预收金额", "PreAmount", HeaderField::Money),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备  注", "Memo", HeaderField::Memo),
    };
    d.printHeader << printed("DeliveryDate", "发货日期") << printed("RePayName", "结算帐户")
                  << printed("PreAmount", "预收金额");
    d.makeRules = [] { return makeSalesRules(TradeKind::Order); };
    return d;
}

BillDescriptor makeCkxsOrder()
{
    BillDescriptor d = salesBill("TfrmCKXSOrder", "frmCKXSOrder", kCaptions[1], "CKXSCheck", "SQLCKXSCheck",
                                 "SQLCKXSCheckeDetail", "TfrmSelectCKXSOrder");
    d.title = s("销 售 出 库 单");
    d.totals = {{s("Amount"), s("Amount")}, {s("CKAmount"), s("CKAmount")}};
    d.redNegateMaster = {s("Amount"), s("CKAmount"), s("PayAmount"), s("AdjustAmount")};
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("Amount"), s("TaxAmount"), s("SaleAmount"), s("CKAmount")};
    d.header = {
        field("suidbClient", "客    户", "ClientName", HeaderField::LookUp, TagClient),
        field("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, TagStore),
        field("suidbBuyOrder", "订 单 号", "BillOrderNo", HeaderField::Display),
        field("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.printHeader << printed("BillOrderNo", "订单号") << printed("RePayName", "结算帐户");
    d.collateMoney = true;
    d.generatedFrom = {{s("XSOrder"), s("CKXSCheckOrderNo")}, {s("XSReOrder"), s("CKXSCheckOrderNo")}};
    d.makeRules = [] { return makeSalesRules(TradeKind::Stock); };
    return d;
}

BillDescriptor makeSaleReturnOrder()
{
    BillDescriptor d = salesBill("TfrmSaleReturnOrder", "frmSaleReturnOrder", kCaptions[2], "XSReOrder", "SQLXSReOrder",
                                 "SQLXSReOrderDetail", "TfrmSelectReSOrder");
    settledBill(d);
    d.redResetDetail = {{s("OutStoreQty"), 0}};
    d.header = {
        field("suidbClient", "客    户", "ClientName", HeaderField::LookUp, TagClient),
        field("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, TagStore),
        field("suidbSaleOrder", "订单号", "ReturnOrderNo", HeaderField::Display),
        field("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业务员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbPreAmount", "预收金额", "PreAmount", HeaderField::Money),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.printHeader << printed("ReturnOrderNo", "订单号") << printed("RePayName", "结算帐户")
                  << printed("PreAmount", "预收金额");
    d.makeRules = [] { return makeSalesRules(TradeKind::Return); };
    return d;
}

} // namespace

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

void registerSalesBills()
{
    BillRegistry &r = BillRegistry::instance();
    r.add(saleOrderDescriptor());
    r.add(ckxsOrderDescriptor());
    r.add(saleReturnOrderDescriptor());
}

} // namespace tolvex::bills
