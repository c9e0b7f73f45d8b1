/*
 * Builds the descriptors that tell the bill engine how each stock bill is stored, shown, printed,
 * totalled and reversed, and which rules it follows. stockBill fills in the shared defaults, and a
 * maker per bill then replaces or extends them; countBill and combineBill are middle layers for
 * the bills that differ in the same way. The makers are reached through once, which builds a
 * descriptor at the first call of its public accessor and hands out that same object afterwards.
 * registerStockBills passes them to the registry, so it has to run before a stock bill is looked
 * up there.
 */
#include "stock/bills/StockBills.h"

#include "bills/engine/BillRegistry.h"
#include "bills/engine/DescriptorFields.h"
#include "stock/bills/StockRules.h"

#include <QCoreApplication>

namespace tolvex::stock {

using bills::BillDescriptor;
using bills::HeaderField;
using bills::headerField;
using bills::PrintField;

namespace {

// The makers pick these by position, mostly as a pair of caption and title, so a text inserted in
// the middle shifts the names of the bills after it; append new ones at the end. The macro only
// marks a text for the translation tools and leaves it unchanged: the descriptors store the source
// text, to be translated under the context named here.
const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "初始化库存商品录入"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "初始化库存商品"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "仓库调拨单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "仓  库 调 拨 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "其他收发货单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "其 他 收 发 货 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "报损单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "报 损 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "组装单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "组 装 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "拆卸单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "拆 卸 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "仓库盘点单（方法1）"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "盘点单(方法1)"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "仓库盘点单（方法2）"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "盘 点单( 方法2)"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "盘点数录入单(方法2)"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "成本调价单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "成 本 调 价 单"),
};

// The literals hold Chinese text, so the bytes are read as UTF-8; the source and execution
// character sets must stay UTF-8 for the captions to survive.
QString s(const char *text) { return QString::fromUtf8(text); }

// What the stock bills share: the lines in the master's table + "Detail",
// numbered under the master's name, the totals at cost, and a red copy that
// negates quantities and cost amounts.
BillDescriptor stockBill(const char *className, const char *caption, const char *title, const char *table,
                         const char *masterSql, const char *detailSql, const char *picker)
{
    // These values are only defaults. A maker that assigns a list drops the shared entries, while
    // one that appends keeps them, and a default it leaves alone stays in force, so a new bill
    // should be checked against each one.
    BillDescriptor d;
    d.className = s(className);
    // The module number is the class name without its leading letter: "TfrmCKMove" gives
    // "frmCKMove". Renaming a class therefore changes its module number too.
    d.moduleNo = d.className.mid(1);
    d.caption = s(caption);
    d.title = s(title);
    d.masterTable = s(table);
    // For the table "CKMove" the lines are in "CKMoveDetail", and billName below is "CKMove" as
    // well.
    d.detailTable = s(table) + QStringLiteral("Detail");
    d.billName = s(table);
    d.masterSql = s(masterSql);
    d.detailSql = s(detailSql);
    d.pickerClass = s(picker);
    d.footerColumns = {s("GoodsCode"), s("Quantity"), s("CKAmount")};
    d.totals = {{s("CKAmount"), s("CKAmount")}};
    d.redNegateMaster = {s("CKAmount")};
    // A red copy of a line with quantity 5 and cost amount 20 carries -5 and -20. The cost price
    // is not listed, because negating it as well would break quantity x price = amount.
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("CKAmount")};
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")}, {s("StoreName"), s("仓库")}};
    // Each entry gives the field, its heading and width, then a flag and a number pattern.
    // Throughout this file the flag is true on quantities and amounts and false on unit prices;
    // keep that split for new columns. Quantities show up to four decimals, prices two to four,
    // and amounts two with thousands separators, so 1234.5 prints as 1,234.50.
    d.printLines = {{s("GoodsCode"), s("商品编号"), 90},
                    {s("GoodsName"), s("商品名称"), 150},
                    {s("Unit"), s("单位"), 40},
                    {s("Quantity"), s("数量"), 60, true, s("0.####")},
                    {s("CKPrice"), s("成本价"), 60, false, s("0.00##")},
                    {s("CKAmount"), s("成本金额"), 80, true, s("#,##0.00")}};
    // A bill whose value is in another field, or that has none, must replace or clear this, as
    // makeAdjPrice and makeInputCheck do.
    d.printAmountField = s("CKAmount");
    return d;
}

// These three fields are copied into the header lists of the makers below, so a change here
// reaches each bill that uses them. A bill needing another caption builds its own field instead.
const HeaderField kDepartment = headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, bills::TagDepartment);
const HeaderField kSalesman = headerField("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, bills::TagSalesman);
const HeaderField kMemo = headerField("suidbMemo", "备    注", "Memo", HeaderField::Memo);

BillDescriptor makeInitStore()
{
    BillDescriptor d = stockBill("TfrmInitStoreGoods", kCaptions[0], kCaptions[1], "CKInitStore", "SQLCKInitStore",
                                 "SQLCKInitStoreDetail", "TfrmSelectCKInitStore");
    d.header = {
        headerField("suidbStoreName", "仓    库", "StoreName", HeaderField::LookUp, bills::TagStore),
        kDepartment, kSalesman, kMemo,
    };
    // The rules are made when the engine calls this function, not while the descriptor is being
    // built.
    d.makeRules = [] { return makeStockRules(StockBillKind::InitStore); };
    return d;
}

BillDescriptor makeMove()
{
    BillDescriptor d = stockBill("TfrmCKMove", kCaptions[2], kCaptions[3], "CKMove", "SQLCKMove", "SQLCKMoveDetail",
                                 "TfrmSelectCKMove");
    // A transfer carries a second value, Amount, beside the cost amount. It is appended to all
    // four lists so that footer, totals and red copy treat both alike; leaving it out of the
    // negated fields would give a red copy with a negative cost but a positive transfer amount.
    d.footerColumns.append(s("Amount"));
    d.totals.append({s("Amount"), s("Amount")});
    d.redNegateMaster.append(s("Amount"));
    d.redNegateDetail.append(s("Amount"));
    // Replaced rather than extended, since a transfer has an outgoing and an incoming store and
    // not the single StoreName of the defaults.
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")},
                     {s("OutStoreName"), s("调出仓库")}, {s("InStoreName"), s("调入仓库")}};
    // Added after the six shared columns, whose widths sum to 480; these two bring the lines to
    // 620.
    d.printLines << PrintField{s("Price"), s("调拨价"), 60, false, s("0.00##")}
                 << PrintField{s("Amount"), s("调拨金额"), 80, true, s("#,##0.00")};
    d.header = {
        headerField("suidbOutStore", "调出仓库", "OutStoreName", HeaderField::LookUp, bills::TagOutStore),
        headerField("suidbInStore", "调入仓库", "InStoreName", HeaderField::LookUp, bills::TagInStore),
        kDepartment, kSalesman, kMemo,
    };
    d.makeRules = [] { return makeStockRules(StockBillKind::Move); };
    return d;
}

BillDescriptor makeOtherInOut()
{
    BillDescriptor d = stockBill("TfrmCKOtherInOut", kCaptions[4], kCaptions[5], "CKOtherInOut", "SQLCKOtherInOut",
                                 "SQLCKOtherInOutDetail", "TfrmSelecCKOtherInOut");
    d.header = {
        headerField("suidbStoreName", "仓    库", "StoreName", HeaderField::LookUp, bills::TagStore),
        kDepartment, kSalesman, kMemo,
    };
    d.makeRules = [] { return makeStockRules(StockBillKind::OtherInOut); };
    return d;
}

BillDescriptor makeLose()
{
    BillDescriptor d = stockBill("TfrmCKLose", kCaptions[6], kCaptions[7], "CKLose", "SQLCKLose", "SQLCKLoseDetail",
                                 "TfrmSelectCKLose");
    d.header = {
        headerField("suidbStoreName", "报损仓库", "StoreName", HeaderField::LookUp, bills::TagStore),
        kDepartment, kSalesman, kMemo,
    };
    d.makeRules = [] { return makeStockRules(StockBillKind::Lose); };
    return d;
}

// Assembly and disassembly share everything but their names and texts.
BillDescriptor combineBill(bool assembly)
{
    BillDescriptor d = assembly ? stockBill("TfrmCKCombine", kCaptions[8], kCaptions[9], "CKCombine", "SQLCKCombine",
                                            "SQLCKCombineDetail", "TfrmSelectCKCombine")
                                : stockBill("TfrmCKDepart", kCaptions[10], kCaptions[11], "CKDepart", "SQLCKDepart",
                                            "SQLCKDepartDetail", "TfrmSelectCKDepart");
    // The master has a Quantity of its own here, the number of products assembled or taken apart,
    // so the red copy must negate it along with the lines. UnitQuantity is left out of the line
    // fields, and the printed unit is BaseUnit instead of Unit.
    d.redNegateMaster = {s("Quantity"), s("CKAmount")};
    d.redNegateDetail = {s("Quantity"), s("CKAmount")};
    // The store, the product and its quantity come first.
    d.header = {
        assembly ? headerField("suidbStoreName", "组装仓库", "StoreName", HeaderField::LookUp, bills::TagStore)
                 : headerField("suidbStoreName", "拆卸仓库", "StoreName", HeaderField::LookUp, bills::TagStore),
        headerField("suidbGoodsName", "商品名称", "GoodsName", HeaderField::LookUp, bills::TagProduct),
        headerField("suidbModel", "规  格", "Model", HeaderField::Display),
        headerField("suidbBaseUnit", "单 位", "BaseUnit", HeaderField::Display),
        assembly ? headerField("suidbQuantity", "组装数量", "Quantity", HeaderField::Money)
                 : headerField("suidbQuantity", "拆卸数量", "Quantity", HeaderField::Money),
        headerField("suidbCKPrice", "成本价", "CKPrice", HeaderField::Display),
        headerField("suidbCKAmount", "成本金额", "CKAmount", HeaderField::Display),
        kDepartment, kSalesman, kMemo,
    };
    d.printHeader = {{s("OrderNo"), s("单据编号")},
                     {s("OrderDate"), s("单据日期")},
                     {s("StoreName"), assembly ? s("组装仓库") : s("拆卸仓库")},
                     {s("GoodsName"), s("商品名称")},
                     {s("Quantity"), assembly ? s("组装数量") : s("拆卸数量")}};
    d.printLines = {{s("GoodsCode"), s("商品编号"), 90},
                    {s("GoodsName"), s("商品名称"), 150},
                    {s("BaseUnit"), s("单位"), 40},
                    {s("Quantity"), s("数量"), 60, true, s("0.####")},
                    {s("CKPrice"), s("成本价"), 60, false, s("0.00##")},
                    {s("CKAmount"), s("成本金额"), 80, true, s("#,##0.00")}};
    // The flag is captured by value because the descriptor, and this function with it, outlives
    // the call that built it.
    d.makeRules = [assembly] { return makeStockRules(assembly ? StockBillKind::Combine : StockBillKind::Depart); };
    return d;
}

// The counts: no red reversal; the lines hold the book and counted
// quantities and post their difference.
BillDescriptor countBill(BillDescriptor d)
{
    // With no red copy, the two lists of negated fields would have no use, so the defaults from
    // stockBill are emptied too.
    d.hasRed = false;
    d.redNegateMaster.clear();
    d.redNegateDetail.clear();
    d.footerColumns = {s("GoodsCode"), s("Quantity"), s("AccountQuantity"), s("RealQuantity"), s("CKAmount")};
    // The total pairs Amount with the lines' CKAmount, the signed value of the difference. A book
    // quantity of 10 counted as 8 at cost 3 adds -6, so gains and losses offset each other in it.
    d.totals = {{s("Amount"), s("CKAmount")}};
    d.header = {
        headerField("suidbStoreName", "盘点仓库", "StoreName", HeaderField::LookUp, bills::TagStore),
        headerField("suidbBeginTime", "开始时间", "BeginTime", HeaderField::Display),
        headerField("suidbEndTime", "结束时间", "EndTime", HeaderField::Display),
        kDepartment, kSalesman, kMemo,
    };
    // printAmountField is not touched and keeps CKAmount from stockBill. makeRules is not set here
    // either: each count's maker has to add its own.
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")}, {s("StoreName"), s("盘点仓库")},
                     {s("BeginTime"), s("开始时间")}, {s("EndTime"), s("结束时间")}};
    d.printLines = {{s("GoodsCode"), s("商品编号"), 90},
                    {s("GoodsName"), s("商品名称"), 150},
                    {s("BaseUnit"), s("单位"), 40},
                    {s("AccountQuantity"), s("账面数量"), 60, true, s("0.####")},
                    {s("RealQuantity"), s("盘点数量"), 60, true, s("0.####")},
                    {s("Quantity"), s("盈亏数量"), 60, true, s("0.####")},
                    {s("CKAmount"), s("盈亏金额"), 80, true, s("#,##0.00")}};
    return d;
}

BillDescriptor makeCheck()
{
    // The table name is also what SetEndTime takes to tell this count from the whole-store one, so
    // the two must agree.
    BillDescriptor d = countBill(stockBill("TfrmCKCheck", kCaptions[12], kCaptions[13], "CKCheck", "SQLCKCheck",
                                           "SQLCKCheckeDetail", "TfrmSelectCKCheck"));
    d.makeRules = [] { return makeStockRules(StockBillKind::Check); };
    return d;
}

BillDescriptor makeWholeCheck()
{
    BillDescriptor d = countBill(stockBill("TfrmCKAllCheck", kCaptions[14], kCaptions[15], "CKWholeCheck",
                                           "SQLCKWholeCheck", "SQLCKWholeCheckDetail", "TfrmSelectCKAllCheck"));
    d.makeRules = [] { return makeStockRules(StockBillKind::WholeCheck); };
    return d;
}

// An input bill records counted quantities only, without book quantity or cost. Its audited
// quantities are summed per goods into the whole-store count: inputs of 3 and 4 give a
// RealQuantity of 7 there.
BillDescriptor makeInputCheck()
{
    BillDescriptor d = stockBill("TfrmCKInputCheck", kCaptions[16], kCaptions[16], "CKSaveCheck", "SQLCKSaveCheck",
                                 "SQLCKSaveCheckDetail", "TfrmSelectInputCheck");
    d.hasRed = false;
    d.redNegateMaster.clear();
    d.redNegateDetail.clear();
    d.footerColumns = {s("GoodsCode"), s("Quantity")};
    // The shared total and the printed amount both rest on CKAmount, which this bill neither shows
    // nor prints, so both are cleared.
    d.totals.clear();
    d.header = {
        // The count it feeds is the window's own list (WholeOrderNo).
        headerField("suidbStoreName", "仓  库", "StoreName", HeaderField::Display),
        kDepartment, kSalesman, kMemo,
    };
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")},
                     {s("WholeOrderNo"), s("盘点单号")}, {s("StoreName"), s("仓库")}};
    d.printLines = {{s("GoodsCode"), s("商品编号"), 120}, {s("GoodsName"), s("商品名称"), 200},
                    {s("Quantity"), s("盘点数量"), 80, true, s("0.####")}};
    d.printAmountField.clear();
    d.makeRules = [] { return makeStockRules(StockBillKind::InputCheck); };
    return d;
}

BillDescriptor makeAdjPrice()
{
    // The table is "CKAdjustPc" although the queries are named after "CKAdjPrice"; the line table
    // "CKAdjustPcDetail" and the bill name follow the table, not the queries.
    BillDescriptor d = stockBill("TfrmCKAdjPrice", kCaptions[17], kCaptions[18], "CKAdjustPc", "SQLCKAdjPrice",
                                 "SQLCKAdjPriceDetail", "TfrmSelectCKAdjPrice");
    d.hasRed = false;
    d.redNegateMaster.clear();
    d.redNegateDetail.clear();
    d.footerColumns = {s("GoodsCode"), s("Quantity"), s("Amount")};
    // The value of this bill is the adjustment amount, not the cost of the goods, so footer, total
    // and printed amount move together from CKAmount to Amount.
    d.totals = {{s("Amount"), s("Amount")}};
    // No store field, as a new cost applies to the goods and not to one store's stock; the printed
    // header shows the department in its place.
    d.header = {
        headerField("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, bills::TagDepartment),
        kSalesman,
        headerField("suidbMemo", "备     注", "Memo", HeaderField::Memo),
    };
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")}, {s("DepartmentName"), s("部门")}};
    d.printLines = {{s("GoodsCode"), s("商品编号"), 90},
                    {s("GoodsName"), s("商品名称"), 150},
                    {s("Quantity"), s("库存数量"), 60, true, s("0.####")},
                    {s("CkOPrice"), s("原成本价"), 60, false, s("0.00##")},
                    {s("CkNPrice"), s("新成本价"), 60, false, s("0.00##")},
                    {s("Price"), s("调价"), 60, false, s("0.00##")},
                    {s("Amount"), s("调价金额"), 80, true, s("#,##0.00")}};
    d.printAmountField = s("Amount");
    d.makeRules = [] { return makeStockRules(StockBillKind::AdjustPrice); };
    return d;
}

// once takes a function without parameters as its template argument, so the flag of combineBill is
// fixed in these two wrappers.
BillDescriptor makeCombine() { return combineBill(true); }
BillDescriptor makeDepart() { return combineBill(false); }

// Each descriptor is made once and keeps its address for the whole run.
template <BillDescriptor (*Make)()>
const BillDescriptor &once()
{
    // Each Make gives its own instantiation and so its own static object. It is built at the first
    // call, and the language guarantees a single construction even when threads arrive together.
    static const BillDescriptor d = Make();
    return d;
}

} // namespace

// The makers are private to this file, so these accessors are the way in. They return references
// to the static objects: compare or keep the address, and don't build a second copy.
const BillDescriptor &initStoreDescriptor() { return once<makeInitStore>(); }
const BillDescriptor &ckMoveDescriptor() { return once<makeMove>(); }
const BillDescriptor &ckOtherInOutDescriptor() { return once<makeOtherInOut>(); }
const BillDescriptor &ckLoseDescriptor() { return once<makeLose>(); }
const BillDescriptor &ckCombineDescriptor() { return once<makeCombine>(); }
const BillDescriptor &ckDepartDescriptor() { return once<makeDepart>(); }
const BillDescriptor &ckCheckDescriptor() { return once<makeCheck>(); }
const BillDescriptor &ckWholeCheckDescriptor() { return once<makeWholeCheck>(); }
const BillDescriptor &ckInputCheckDescriptor() { return once<makeInputCheck>(); }
const BillDescriptor &ckAdjPriceDescriptor() { return once<makeAdjPrice>(); }

// Asking for the list builds all the descriptors not yet made. A new bill must be added here as
// well as given an accessor, or registerStockBills will pass it by.
QList<const BillDescriptor *> stockBillDescriptors()
{
    return {&initStoreDescriptor(), &ckMoveDescriptor(),     &ckOtherInOutDescriptor(),
            &ckLoseDescriptor(),    &ckCombineDescriptor(), &ckDepartDescriptor(),
            &ckCheckDescriptor(),   &ckWholeCheckDescriptor(), &ckInputCheckDescriptor(),
            &ckAdjPriceDescriptor()};
}

// Calling an accessor alone does not register its bill; this loop does, in the order of the list.
void registerStockBills()
{
    for (const BillDescriptor *d : stockBillDescriptors())
        bills::BillRegistry::instance().add(*d);
}

} // namespace tolvex::stock
