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

// What the three purchase bills share: names, tables (the lines in the
// master's table + "Detail", numbered under the master's name), named SQL,
// picker and footer.
BillDescriptor purchaseBill(const char *className, const char *moduleNo, const char *caption, const char *table,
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
    d.footerColumns = {s("GoodsCode"), s("Quantity"), s("BuyAmount"), s("TaxAmount"), s("Amount")};
    return d;
}

BillDescriptor makeBuyOrder()
{
    BillDescriptor d = purchaseBill("TfrmBuyOrder", "frmBuyOrder", kCaptions[0], "JHOrder", "SQLJHOrder", "SQLJHOrderDetail", "TfrmSelectBOrder");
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
    BillDescriptor d = purchaseBill("TfrmCKJHOrder", "frmCKJHOrder", kCaptions[1], "CKJHCheck", "SQLCKJHCheck", "SQLCKJHCheckeDetail", "TfrmSelectCKJHOrder");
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
    BillDescriptor d = purchaseBill("TfrmBuyReturnOrder", "frmBuyReturnOrder", kCaptions[2], "JHReOrder", "SQLJHReOrder", "SQLJHReORderDetail", "TfrmSelectReBOrder");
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
