/*
 * Describes the five production bills to the bill engine: their tables, header fields, print
 * layout, red-bill handling and rules. Each builder starts from namedBill and then overrides what
 * differs for its bill. The made template runs a builder on first use and keeps the result, so the
 * public accessors, the list and the registration all work with the same five objects. Rules are
 * not built with the descriptor; it carries a function that makes them for its kind of bill.
 */
#include "stock/production/ProductionBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/engine/DescriptorFields.h"
#include "stock/production/ProductionRules.h"

#include <QCoreApplication>

namespace tolvex::stock {

using bills::BillDescriptor;
using bills::HeaderField;
using bills::headerField;
using bills::namedBill;
using bills::printField;
using bills::u8;

namespace {

// Captions stand in pairs: the plain name goes to namedBill and the spaced one after it becomes
// the title, so the bill at position k, counted from 0, uses entries 2k and 2k+1. The builders
// index by number, so a new caption belongs at the end; one put in the middle would shift the
// names of the bills after it. QT_TRANSLATE_NOOP only marks the texts for translation, and the
// array holds the source text.
const char *const kProductionCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "主生产计划单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "主 生 产 计 划 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "加工单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "加 工 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "领料单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "领 料 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "退料单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "退 料 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "生产验收入库单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "生 产 验 收 入 库 单"),
};

// This field and the next are copied into several descriptors. They are built during static
// initialisation, so the descriptors must not be asked for from another file's static initialiser,
// which may run earlier. The manufacturing order and the in-store bill declare their own memo
// field, as their label has different spacing.
const HeaderField kProductionMemo = headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo);
const HeaderField kProductionDept = headerField("suidbDepartment", "部门车间", "DepartmentName", HeaderField::LookUp,
                                                bills::TagDepartment);

// The material lines every production bill with lines shows and prints.
QList<bills::PrintField> materialPrintLines()
{
    // A new list is returned on each call, so the order-number column that materialBill puts in
    // front does not appear on the in-store bill. Quantities show up to four decimals without
    // trailing zeros, while prices keep at least two: 2.5 prints as 2.5 in one column and as 2.50
    // in the other.
    return {printField("GoodsCode", "商品编号", 90), printField("GoodsName", "商品名称", 150),
            printField("Model", "规格", 60), printField("BaseUnit", "单位", 40),
            printField("Quantity", "数量", 60, true, "0.####"), printField("CKPrice", "成本价", 60, false, "0.00##"),
            printField("CKAmount", "成本金额", 80, true, "#,##0.00")};
}

BillDescriptor makePlan()
{
    BillDescriptor d = namedBill("TfrmSCMPlan", "frmSCMPlan", kProductionCaptions[0], "SCMPlan", "SQLSCMPlan", "",
                                 "TfrmSelectSCMPlan");
    d.title = u8(kProductionCaptions[1]);
    // The plan is a header without lines, so the line table and its query are emptied after
    // namedBill has run, whatever it put there.
    d.detailTable.clear();
    d.detailSql.clear();
    d.hasRed = false;
    // The goods are chosen by name, while model and unit are only displayed. The sales order and
    // the quantity already made are also display fields: the first is written by InsertPlanRow,
    // and the second is progress, not input. The spelling SaleORder is the one used in that
    // INSERT.
    d.header = {
        headerField("suidbGoodsName", "商品名称", "GoodsName", HeaderField::LookUp, bills::TagProduct),
        headerField("suidbModel", "规  格", "Model", HeaderField::Display),
        headerField("suidbBaseUnit", "单  位", "BaseUnit", HeaderField::Display),
        headerField("suidbQuantity", "计划生产数", "Quantity", HeaderField::Money),
        headerField("suidbFinishDate", "计划完工日期", "FinishDate", HeaderField::Date),
        headerField("suidbSaleORder", "销售订单", "SaleORder", HeaderField::Display),
        headerField("suidbManuQuantity", "已加工数", "ManuQuantity", HeaderField::Display),
        kProductionMemo,
    };
    d.printHeader = {printField("OrderNo", "单据编号"), printField("OrderDate", "单据日期"),
                     printField("GoodsCode", "商品编号"), printField("GoodsName", "商品名称"),
                     printField("Quantity", "计划生产数"), printField("FinishDate", "计划完工日期"),
                     printField("SaleORder", "销售订单")};
    d.printLines = {printField("GoodsCode", "商品编号", 120), printField("GoodsName", "商品名称", 200)};
    d.printAmountField.clear();
    d.makeRules = [] { return makeProductionRules(ProductionBillKind::Plan); };
    return d;
}

BillDescriptor makeManuOrder()
{
    BillDescriptor d = namedBill("TfrmSCManuOrder", "frmSCManuOrder", kProductionCaptions[2], "SCManuOrder",
                                 "SQLSCManuOrder", "SQLSCManuOrderDetail", "TfrmSelectSCManu");
    d.title = u8(kProductionCaptions[3]);
    d.hasRed = false;
    // Goods, quantity, end date and plan number are the fields that TakePlanIntoManuOrder fills
    // from a plan; an order can also be given its goods through the look-up.
    d.header = {
        kProductionDept,
        headerField("suidbEmployee", "生产工人", "EmployeeName", HeaderField::LookUp, bills::TagEmployee),
        headerField("suidbGoodsName", "商品名称", "GoodsName", HeaderField::LookUp, bills::TagProduct),
        headerField("suidbGoodsCode", "商品编号", "GoodsCode", HeaderField::Display),
        headerField("suidbModel", "规  格", "Model", HeaderField::Display),
        headerField("suidbBaseUnit", "单  位", "BaseUnit", HeaderField::Display),
        headerField("suidbQuantity", "生产数量", "Quantity", HeaderField::Money),
        headerField("suidbBeginDate", "开工日期", "BeginDate", HeaderField::Date),
        headerField("suidbEndDate", "完工日期", "EndDate", HeaderField::Date),
        headerField("suidbMPlanOrderNo", "主生产计划", "MPlanOrderNo", HeaderField::Display),
        headerField("suidbInStoreQty", "已入库数", "InStoreQty", HeaderField::Display),
        headerField("suidbMemo", "备     注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printField("OrderNo", "单据编号"), printField("OrderDate", "单据日期"),
                     printField("DepartmentName", "部门车间"), printField("GoodsName", "商品名称"),
                     printField("Quantity", "生产数量"), printField("BeginDate", "开工日期"),
                     printField("EndDate", "完工日期"), printField("MPlanOrderNo", "主生产计划")};
    // The three quantities are those the material bills work from: needed less taken is still to
    // issue, taken less used can still be returned.
    d.printLines = {printField("GoodsCode", "商品编号", 90), printField("GoodsName", "商品名称", 150),
                    printField("Model", "规格", 60), printField("BaseUnit", "单位", 40),
                    printField("Quantity", "需用数量", 70, true, "0.####"),
                    printField("TakeQuantity", "已领数量", 70, true, "0.####"),
                    printField("UsedQty", "已耗用数量", 70, true, "0.####")};
    d.printAmountField.clear();
    d.makeRules = [] { return makeProductionRules(ProductionBillKind::ManuOrder); };
    return d;
}

// Builds both the issue (true) and the return (false). They differ in names, captions, the label
// of the employee and the kind of rules; a change to the other parts reaches both bills.
BillDescriptor materialBill(bool issue)
{
    BillDescriptor d = issue ? namedBill("TfrmSCTakeMaterial", "frmSCTakeMaterial", kProductionCaptions[4], "SCTakeMaterial",
                                         "SQLSCTakeMaterial", "SQLSCTakeMaterialDetail", "TfrmSelectSCTakeMaterial")
                             : namedBill("TfrmReturnMaterial", "frmReturnMaterial", kProductionCaptions[6],
                                         "SCReturnMaterial", "SQLSCReturnMaterial", "SQLSCReturnMaterialDetail",
                                         "TfrmSelectReturnMaterial");
    d.title = u8(kProductionCaptions[issue ? 5 : 7]);
    d.totals = {{u8("CKAmount"), u8("CKAmount")}};
    // Quantity and amount change sign on a red bill but the price does not, so that quantity times
    // price still gives the amount: 3 at 2.00 is 6.00, and its red line is -3 at 2.00, -6.00. The
    // header has no quantity, so only its amount is listed.
    d.redNegateMaster = {u8("CKAmount")};
    d.redNegateDetail = {u8("Quantity"), u8("CKAmount")};
    d.header = {
        headerField("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, bills::TagStore),
        kProductionDept,
        issue ? headerField("suidbEmployee", "领料人", "EmployeeName", HeaderField::LookUp, bills::TagEmployee)
              : headerField("suidbEmployee", "退料人", "EmployeeName", HeaderField::LookUp, bills::TagEmployee),
        kProductionMemo,
    };
    d.printHeader = {printField("OrderNo", "单据编号"), printField("OrderDate", "单据日期"),
                     printField("StoreName", "仓库"), printField("DepartmentName", "部门车间"),
                     issue ? printField("EmployeeName", "领料人") : printField("EmployeeName", "退料人")};
    d.printLines = materialPrintLines();
    // One bill can gather material for several manufacturing orders, so the order number is
    // printed on each line and not in the header.
    d.printLines.insert(0, printField("RelatedOrderNo", "生产单号", 100));
    d.printAmountField = u8("CKAmount");
    // The flag is captured by value because the function is stored in the descriptor and called
    // after this builder has returned.
    d.makeRules = [issue] { return makeProductionRules(issue ? ProductionBillKind::Issue : ProductionBillKind::Return); };
    return d;
}

BillDescriptor makeInStore()
{
    BillDescriptor d = namedBill("TfrmSCInStoreOrder", "frmSCInStoreOrder", kProductionCaptions[8], "SCInStoreOrder",
                                 "SQLSCInStoreOrder", "SQLSCInStoreOrderDetail", "TfrmSelectSCInstore");
    d.title = u8(kProductionCaptions[9]);
    // Here the header has a quantity of its own, the product received, so it is negated together
    // with the cost. ManuQuantity stays as it is, since it repeats the size of the order and is no
    // movement of stock.
    d.redNegateMaster = {u8("Quantity"), u8("CKAmount")};
    d.redNegateDetail = {u8("Quantity"), u8("CKAmount")};
    // Unlike on the plan and the manufacturing order, the goods are a display field here: the
    // product comes with the order that TakeManuOrderIntoInStore reads, and choosing another would
    // part the two.
    d.header = {
        kProductionDept,
        headerField("suidbEmployee", "生产工人", "EmployeeName", HeaderField::LookUp, bills::TagEmployee),
        headerField("suidbStoreName", "验收仓库", "StoreName", HeaderField::LookUp, bills::TagStore),
        headerField("suidbManuOrderNo", "生产单号", "ManuOrderNo", HeaderField::Display),
        headerField("suidbGoodsName", "商品名称", "GoodsName", HeaderField::Display),
        headerField("suidbModel", "规  格", "Model", HeaderField::Display),
        headerField("suidbBaseUnit", "单  位", "BaseUnit", HeaderField::Display),
        headerField("suidbManuQuantity", "生产数量", "ManuQuantity", HeaderField::Display),
        headerField("suidbQuantity", "入库数量", "Quantity", HeaderField::Money),
        headerField("suidbCKPrice", "成本价", "CKPrice", HeaderField::Display),
        headerField("suidbCKAmount", "成本金额", "CKAmount", HeaderField::Display),
        headerField("suidbMemo", "备     注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {printField("OrderNo", "单据编号"), printField("OrderDate", "单据日期"),
                     printField("StoreName", "验收仓库"), printField("ManuOrderNo", "生产单号"),
                     printField("GoodsName", "商品名称"), printField("Quantity", "入库数量"),
                     printField("CKPrice", "成本价")};
    d.printLines = materialPrintLines();
    d.printAmountField = u8("CKAmount");
    d.makeRules = [] { return makeProductionRules(ProductionBillKind::InStore); };
    return d;
}

// The made template accepts only builders without parameters, so these two fix the flag of
// materialBill.
BillDescriptor makeIssue() { return materialBill(true); }
BillDescriptor makeReturn() { return materialBill(false); }

// Each builder given as the argument yields a separate function with its own static object. It is
// built on the first call, once even when threads race, and keeps its address until the program
// ends, so pointers to it stay valid.
template <BillDescriptor (*Make)()>
const BillDescriptor &made()
{
    static const BillDescriptor d = Make();
    return d;
}

} // namespace

const BillDescriptor &scmPlanDescriptor() { return made<makePlan>(); }
const BillDescriptor &scManuOrderDescriptor() { return made<makeManuOrder>(); }
const BillDescriptor &scTakeMaterialDescriptor() { return made<makeIssue>(); }
const BillDescriptor &scReturnMaterialDescriptor() { return made<makeReturn>(); }
const BillDescriptor &scInStoreDescriptor() { return made<makeInStore>(); }

// The pointers refer to the static objects behind the accessors; the caller must not delete them.
// Asking for the list builds those descriptors that are not built yet.
QList<const BillDescriptor *> productionBillDescriptors()
{
    return {&scmPlanDescriptor(), &scManuOrderDescriptor(), &scTakeMaterialDescriptor(), &scReturnMaterialDescriptor(),
            &scInStoreDescriptor()};
}

// Must run before the production bills are looked up in the registry.
void registerProductionBills()
{
    for (const BillDescriptor *d : productionBillDescriptors())
        bills::BillRegistry::instance().add(*d);
}

} // namespace tolvex::stock
