#include "bills/purchase/PurchaseBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/purchase/PurchaseRules.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货订单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "采购入库单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货退回单"),
};

QString s(const char *text) { return QString::fromUtf8(text); }

HeaderField field(const char *object, const char *caption, const char *column, HeaderField::Kind kind, int tag = 0)
{
    return HeaderField{s(object), s(caption), s(column), kind, tag};
}

QStringList purchaseFooter()
{
    return {s("GoodsCode"), s("Quantity"), s("BuyAmount"), s("TaxAmount"), s("Amount")};
}

BillDescriptor makeBuyOrder()
{
    BillDescriptor d;
    d.className = s("TfrmBuyOrder");
    d.moduleNo = s("frmBuyOrder");
    d.caption = s(kCaptions[0]);
    d.masterTable = s("JHOrder");
    d.detailTable = s("JHOrderDetail");
    d.billName = s("JHOrder");
    d.masterSql = s("SQLJHOrder");
    d.detailSql = s("SQLJHOrderDetail");
    d.pickerClass = s("TfrmSelectBOrder");
    d.footerColumns = purchaseFooter();
    d.totals = {{s("Amount"), s("Amount")}, {s("BuyAmount"), s("BuyAmount")}, {s("TaxAmount"), s("TaxAmount")}};
    d.redNegateMaster = {s("Amount"), s("PreAmount"), s("TaxAmount"), s("BuyAmount")};
    d.redResetMaster = {{s("FinishFlag"), 0}};
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("Amount"), s("TaxAmount"), s("BuyAmount")};
    d.redResetDetail = {{s("InStoreQty"), 0}, {s("ReturnQty"), 0}};
    d.header = {
        field("suidbSupplier", "供 应 商", "SupplierName", HeaderField::LookUp, TagSupplier),
        field("suidbStoreName", "订货仓库", "StoreName", HeaderField::LookUp, TagStore),
        field("dbDtDeleryDate", "收货日期", "DeliveryDate", HeaderField::Date),
        field("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbPreAmount", "预付金额", "PreAmount", HeaderField::Money),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.settleTypes = true;
    d.prepayCaption = s("预付");
    d.makeRules = [] { return makePurchaseRules(PurchaseKind::Order); };
    return d;
}

BillDescriptor makeCkjhOrder()
{
    BillDescriptor d;
    d.className = s("TfrmCKJHOrder");
    d.moduleNo = s("frmCKJHOrder");
    d.caption = s(kCaptions[1]);
    d.masterTable = s("CKJHCheck");
    d.detailTable = s("CKJHCheckDetail");
    d.billName = s("CKJHCheck");
    d.masterSql = s("SQLCKJHCheck");
    d.detailSql = s("SQLCKJHCheckeDetail");
    d.pickerClass = s("TfrmSelectCKJHOrder");
    d.footerColumns = purchaseFooter();
    d.totals = {{s("Amount"), s("Amount")}, {s("CKAmount"), s("CKAmount")}};
    d.redNegateMaster = {s("Amount"), s("CKAmount"), s("PayAmount"), s("AdjustAmount")};
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("Amount"), s("TaxAmount"), s("BuyAmount"), s("CKAmount")};
    d.header = {
        field("suidbSupplier", "供 应 商", "SupplierName", HeaderField::LookUp, TagSupplier),
        field("suidbStoreName", "仓    库", "StoreName", HeaderField::LookUp, TagStore),
        field("suidbBuyOrder", "订 单 号", "BillOrderNo", HeaderField::Display),
        field("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.collateMoney = true;
    d.generatedFrom = {{s("JHOrder"), s("CKJHCheckOrderNO")}, {s("JHReOrder"), s("CKJHCheckOrderNO")}};
    d.makeRules = [] { return makePurchaseRules(PurchaseKind::Receipt); };
    return d;
}

BillDescriptor makeBuyReturnOrder()
{
    BillDescriptor d;
    d.className = s("TfrmBuyReturnOrder");
    d.moduleNo = s("frmBuyReturnOrder");
    d.caption = s(kCaptions[2]);
    d.masterTable = s("JHReOrder");
    d.detailTable = s("JHReOrderDetail");
    d.billName = s("JHReOrder");
    d.masterSql = s("SQLJHReOrder");
    d.detailSql = s("SQLJHReORderDetail");
    d.pickerClass = s("TfrmSelectReBOrder");
    d.footerColumns = purchaseFooter();
    d.totals = {{s("Amount"), s("Amount")}, {s("BuyAmount"), s("BuyAmount")}, {s("TaxAmount"), s("TaxAmount")}};
    d.redNegateMaster = {s("Amount"), s("PreAmount"), s("TaxAmount"), s("BuyAmount")};
    d.redResetMaster = {{s("FinishFlag"), 0}};
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("Amount"), s("TaxAmount"), s("BuyAmount")};
    d.redResetDetail = {{s("InStoreQty"), 0}};
    d.header = {
        field("suidbSupplier", "供 应 商", "SupplierName", HeaderField::LookUp, TagSupplier),
        field("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, TagStore),
        field("suidbBuyOrder", "订单号", "ReturnOrderNo", HeaderField::Display),
        field("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        field("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        field("suidbPreAmount", "预付金额", "PreAmount", HeaderField::Money),
        field("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        field("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.settleTypes = true;
    d.prepayCaption = s("预付");
    d.makeRules = [] { return makePurchaseRules(PurchaseKind::Return); };
    return d;
}

} // namespace

const BillDescriptor &buyOrderDescriptor()
{
    static const BillDescriptor d = makeBuyOrder();
    return d;
}

const BillDescriptor &ckjhOrderDescriptor()
{
    static const BillDescriptor d = makeCkjhOrder();
    return d;
}

const BillDescriptor &buyReturnOrderDescriptor()
{
    static const BillDescriptor d = makeBuyReturnOrder();
    return d;
}

void registerPurchaseBills()
{
    BillRegistry &r = BillRegistry::instance();
    r.add(buyOrderDescriptor());
    r.add(ckjhOrderDescriptor());
    r.add(buyReturnOrderDescriptor());
}

} // namespace tolvex::bills
