#include "stock/bills/StockBills.h"

#include "bills/engine/BillRegistry.h"
#include "stock/bills/StockRules.h"

#include <QCoreApplication>

namespace tolvex::stock {

using bills::BillDescriptor;
using bills::HeaderField;
using bills::PrintField;

namespace {

const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "初始化库存商品录入"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "初始化库存商品"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "仓库调拨单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "仓  库 调 拨 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "其他收发货单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "其 他 收 发 货 单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "报损单"),
    QT_TRANSLATE_NOOP("tolvex::bills::Captions", "报 损 单"),
};

QString s(const char *text) { return QString::fromUtf8(text); }

HeaderField field(const char *object, const char *caption, const char *column, HeaderField::Kind kind, int tag = 0)
{
    return HeaderField{s(object), s(caption), s(column), kind, tag};
}

// What the stock bills share: the lines in the master's table + "Detail",
// numbered under the master's name, the totals at cost, and a red copy that
// negates quantities and cost amounts.
BillDescriptor stockBill(const char *className, const char *caption, const char *title, const char *table,
                         const char *masterSql, const char *detailSql, const char *picker)
{
    BillDescriptor d;
    d.className = s(className);
    d.moduleNo = d.className.mid(1);
    d.caption = s(caption);
    d.title = s(title);
    d.masterTable = s(table);
    d.detailTable = s(table) + QStringLiteral("Detail");
    d.billName = s(table);
    d.masterSql = s(masterSql);
    d.detailSql = s(detailSql);
    d.pickerClass = s(picker);
    d.footerColumns = {s("GoodsCode"), s("Quantity"), s("CKAmount")};
    d.totals = {{s("CKAmount"), s("CKAmount")}};
    d.redNegateMaster = {s("CKAmount")};
    d.redNegateDetail = {s("Quantity"), s("UnitQuantity"), s("CKAmount")};
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")}, {s("StoreName"), s("仓库")}};
    d.printLines = {{s("GoodsCode"), s("商品编号"), 90},
                    {s("GoodsName"), s("商品名称"), 150},
                    {s("Unit"), s("单位"), 40},
                    {s("Quantity"), s("数量"), 60, true, s("0.####")},
                    {s("CKPrice"), s("成本价"), 60, false, s("0.00##")},
                    {s("CKAmount"), s("成本金额"), 80, true, s("#,##0.00")}};
    d.printAmountField = s("CKAmount");
    return d;
}

const HeaderField kDepartment = field("suidbDepartment", "部    门", "DepartmentName", HeaderField::LookUp, bills::TagDepartment);
const HeaderField kSalesman = field("suidbCounterMan", "业 务 员", "EmployeeName", HeaderField::LookUp, bills::TagSalesman);
const HeaderField kMemo = field("suidbMemo", "备    注", "Memo", HeaderField::Memo);

BillDescriptor makeInitStore()
{
    BillDescriptor d = stockBill("TfrmInitStoreGoods", kCaptions[0], kCaptions[1], "CKInitStore", "SQLCKInitStore",
                                 "SQLCKInitStoreDetail", "TfrmSelectCKInitStore");
    d.header = {
        field("suidbStoreName", "仓    库", "StoreName", HeaderField::LookUp, bills::TagStore),
        kDepartment, kSalesman, kMemo,
    };
    d.makeRules = [] { return makeStockRules(StockBillKind::InitStore); };
    return d;
}

BillDescriptor makeMove()
{
    BillDescriptor d = stockBill("TfrmCKMove", kCaptions[2], kCaptions[3], "CKMove", "SQLCKMove", "SQLCKMoveDetail",
                                 "TfrmSelectCKMove");
    d.footerColumns.append(s("Amount"));
    d.totals.append({s("Amount"), s("Amount")});
    d.redNegateMaster.append(s("Amount"));
    d.redNegateDetail.append(s("Amount"));
    d.printHeader = {{s("OrderNo"), s("单据编号")}, {s("OrderDate"), s("单据日期")},
                     {s("OutStoreName"), s("调出仓库")}, {s("InStoreName"), s("调入仓库")}};
    d.printLines << PrintField{s("Price"), s("调拨价"), 60, false, s("0.00##")}
                 << PrintField{s("Amount"), s("调拨金额"), 80, true, s("#,##0.00")};
    d.header = {
        field("suidbOutStore", "调出仓库", "OutStoreName", HeaderField::LookUp, bills::TagOutStore),
        field("suidbInStore", "调入仓库", "InStoreName", HeaderField::LookUp, bills::TagInStore),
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
        field("suidbStoreName", "仓    库", "StoreName", HeaderField::LookUp, bills::TagStore),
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
        field("suidbStoreName", "报损仓库", "StoreName", HeaderField::LookUp, bills::TagStore),
        kDepartment, kSalesman, kMemo,
    };
    d.makeRules = [] { return makeStockRules(StockBillKind::Lose); };
    return d;
}

// Each descriptor is made once and keeps its address for the whole run.
template <BillDescriptor (*Make)()>
const BillDescriptor &once()
{
    static const BillDescriptor d = Make();
    return d;
}

} // namespace

const BillDescriptor &initStoreDescriptor() { return once<makeInitStore>(); }
const BillDescriptor &ckMoveDescriptor() { return once<makeMove>(); }
const BillDescriptor &ckOtherInOutDescriptor() { return once<makeOtherInOut>(); }
const BillDescriptor &ckLoseDescriptor() { return once<makeLose>(); }

QList<const BillDescriptor *> stockBillDescriptors()
{
    return {&initStoreDescriptor(), &ckMoveDescriptor(), &ckOtherInOutDescriptor(), &ckLoseDescriptor()};
}

void registerStockBills()
{
    for (const BillDescriptor *d : stockBillDescriptors())
        bills::BillRegistry::instance().add(*d);
}

} // namespace tolvex::stock
