/*
 * Describes the three purchase bills as data for the bill engine: tables, named queries, header
 * fields, totals, what a red copy changes, and a factory for the rules. A shared helper fills the
 * common part, each bill's maker adds its own, and the public accessors keep one built descriptor
 * per bill. Registration passes these to the registry, so the engine learns of the bills only once
 * it has run.
 */
#include "bills/purchase/PurchaseBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/engine/DescriptorFields.h"
#include "bills/trade/TradeRules.h"

#include <QCoreApplication>

namespace tolvex::bills {

namespace {

// The makers pick their caption by position: 0 order, 1 receipt, 2 return, so a reordering here
// must be matched there. QT_TRANSLATE_NOOP only marks the text for extraction and yields it
// untranslated; a translation is found only under the same context string.
const char *const kPurchaseCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货订单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "采购入库单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "进货退回单"),
};

// What the three purchase bills share: names, tables (the lines in the
// master's table + "Detail", numbered under the master's name), named SQL,
// picker and footer.
BillDescriptor purchaseBill(const char *className, const char *moduleNo, const char *caption, const char *table,
                            const char *masterSql, const char *detailSql, const char *picker)
{
    BillDescriptor d = namedBill(className, moduleNo, caption, table, masterSql, detailSql, picker);
    // Set after namedBill, so these columns replace any footer it may have chosen. None of the
    // three makers changes them again.
    d.footerColumns = {u8("GoodsCode"), u8("Quantity"), u8("BuyAmount"), u8("TaxAmount"), u8("Amount")};
    return d;
}

BillDescriptor makeBuyOrder()
{
    BillDescriptor d = purchaseBill("TfrmBuyOrder", "frmBuyOrder", kPurchaseCaptions[0], "JHOrder", "SQLJHOrder", "SQLJHOrderDetail", "TfrmSelectBOrder");
    d.stopFlag = true;
    d.totals = {{u8("Amount"), u8("Amount")}, {u8("BuyAmount"), u8("BuyAmount")}, {u8("TaxAmount"), u8("TaxAmount")}};
    // Amounts change sign in a red copy, so that original and copy sum to zero: 500 and -500.
    d.redNegateMaster = {u8("Amount"), u8("PreAmount"), u8("TaxAmount"), u8("BuyAmount")};
    // Progress is reset instead of negated, because the copy has none of its own and must not
    // inherit the original's finished mark.
    d.redResetMaster = {{u8("FinishFlag"), 0}};
    // Price is absent on purpose of the arithmetic: 10 at 5 gives 50, and -10 at 5 gives -50, so
    // only quantities and amounts may flip. Quantity and UnitQuantity flip together to keep their
    // ratio.
    d.redNegateDetail = {u8("Quantity"), u8("UnitQuantity"), u8("Amount"), u8("TaxAmount"), u8("BuyAmount")};
    // Counters of what later bills did to the line. With 4 of 10 already returned, the red line
    // starts at 0, not at -4.
    d.redResetDetail = {{u8("InStoreQty"), 0}, {u8("ReturnQty"), 0}};
    d.header = {
        headerField("suidbSupplier", "供 应 商", "SupplierName", HeaderField::LookUp, TagSupplier),
        headerField("suidbStoreName", "订货仓库", "StoreName", HeaderField::LookUp, TagStore),
        headerField("dbDtDeleryDate", "收货日期", "DeliveryDate", HeaderField::Date),
        headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbPreAmount", "预付金额", "PreAmount", HeaderField::Money),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.settleTypes = true;
    d.prepayCaption = u8("预付");
    // The lambda captures nothing, so it can live in a static descriptor; the rules are made when
    // it is called, not when the descriptor is built.
    d.makeRules = [] { return makePurchaseRules(TradeKind::Order); };
    return d;
}

BillDescriptor makeCkjhOrder()
{
    // The detail query's name is not the master's plus "Detail", so it has to be spelled out and
    // kept exactly as it is.
    BillDescriptor d = purchaseBill("TfrmCKJHOrder", "frmCKJHOrder", kPurchaseCaptions[1], "CKJHCheck", "SQLCKJHCheck", "SQLCKJHCheckeDetail", "TfrmSelectCKJHOrder");
    d.totals = {{u8("Amount"), u8("Amount")}, {u8("CKAmount"), u8("CKAmount")}};
    // Payments already recorded flip with the bill instead of being reset: 30 paid of 100 becomes
    // -30 of -100. BuyAmount and TaxAmount are negated on the lines only.
    d.redNegateMaster = {u8("Amount"), u8("CKAmount"), u8("PayAmount"), u8("AdjustAmount")};
    d.redNegateDetail = {u8("Quantity"), u8("UnitQuantity"), u8("Amount"), u8("TaxAmount"), u8("BuyAmount"), u8("CKAmount")};
    d.header = {
        headerField("suidbSupplier", "供 应 商", "SupplierName", HeaderField::LookUp, TagSupplier),
        headerField("suidbStoreName", "仓    库", "StoreName", HeaderField::LookUp, TagStore),
        headerField("suidbBuyOrder", "订 单 号", "BillOrderNo", HeaderField::Display),
        headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.collateMoney = true;
    // A receipt can stem from an order or from a purchase return, so both source tables are
    // listed, each with the same name beside it.
    d.generatedFrom = {{u8("JHOrder"), u8("CKJHCheckOrderNO")}, {u8("JHReOrder"), u8("CKJHCheckOrderNO")}};
    d.makeRules = [] { return makePurchaseRules(TradeKind::Stock); };
    return d;
}

BillDescriptor makeBuyReturnOrder()
{
    BillDescriptor d = purchaseBill("TfrmBuyReturnOrder", "frmBuyReturnOrder", kPurchaseCaptions[2], "JHReOrder", "SQLJHReOrder", "SQLJHReORderDetail", "TfrmSelectReBOrder");
    d.stopFlag = true;
    d.totals = {{u8("Amount"), u8("Amount")}, {u8("BuyAmount"), u8("BuyAmount")}, {u8("TaxAmount"), u8("TaxAmount")}};
    d.redNegateMaster = {u8("Amount"), u8("PreAmount"), u8("TaxAmount"), u8("BuyAmount")};
    d.redResetMaster = {{u8("FinishFlag"), 0}};
    d.redNegateDetail = {u8("Quantity"), u8("UnitQuantity"), u8("Amount"), u8("TaxAmount"), u8("BuyAmount")};
    // Unlike the order, no ReturnQty here: returned quantities are counted on the lines of
    // JHOrderDetail.
    d.redResetDetail = {{u8("InStoreQty"), 0}};
    d.header = {
        headerField("suidbSupplier", "供 应 商", "SupplierName", HeaderField::LookUp, TagSupplier),
        headerField("suidbStoreName", "仓  库", "StoreName", HeaderField::LookUp, TagStore),
        headerField("suidbBuyOrder", "订单号", "ReturnOrderNo", HeaderField::Display),
        headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, TagDepartment),
        headerField("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, TagSalesman),
        headerField("suidbPreAmount", "预付金额", "PreAmount", HeaderField::Money),
        headerField("suidbRePayType", "结算帐户", "RePayName", HeaderField::LookUp, TagAccount),
        headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo),
    };
    d.settleTypes = true;
    d.prepayCaption = u8("预付");
    d.makeRules = [] { return makePurchaseRules(TradeKind::Return); };
    return d;
}

} // namespace

const BillDescriptor &buyOrderDescriptor()
{
    // Built on the first call and shared afterwards; C++ guarantees a single initialization even
    // with concurrent callers, and the reference stays valid until static destruction at exit.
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
