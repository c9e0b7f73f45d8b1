#include "reports/ReportDefinition.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
QString defTr(const char *text) { return QCoreApplication::translate("ReportDefinitions", text); }

PanelField pf(const char *caption, const char *hint, int tag, int picker = 0)
{
    return PanelField{QString::fromLatin1(hint), defTr(caption), tag, picker};
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *s : list)
        out << QString::fromLatin1(s);
    return out;
}

// A dated window: the period pair first, then its own fields.
ReportDefinition dated(const char *className, const char *caption, const char *key, int view,
                       std::initializer_list<const char *> sums, QList<PanelField> fields)
{
    ReportDefinition d;
    d.className = QString::fromLatin1(className);
    d.caption = defTr(caption);
    d.sqlKey = QString::fromLatin1(key);
    d.viewType = view;
    d.sumFields = names(sums);
    d.panel = periodPanel(d.periodField) + fields;
    return d;
}

ReportDefinition toBill(ReportDefinition d, const char *billClass)
{
    d.drillTarget = QString::fromLatin1(billClass);
    return d;
}

ReportDefinition toDetail(ReportDefinition d, const char *detailClass, QList<DrillKey> keys,
                          std::initializer_list<const char *> copied)
{
    d.drillTarget = QString::fromLatin1(detailClass);
    d.drillKeys = keys;
    d.copiedFields = names(copied);
    return d;
}

DrillKey key(const char *column, const char *rowField = nullptr, bool nullAsEmpty = false)
{
    return DrillKey{QString::fromLatin1(column), QString::fromLatin1(rowField ? rowField : column), nullAsEmpty};
}

QList<ReportDefinition> purchaseReports()
{
    const PanelField supplier = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1);
    const PanelField orderStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "订货仓库"), "StoreName", 21, 3);
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23);
    const PanelField expense = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "费用项目"), "ExpenseName", 23, 11);
    return {
        toBill(dated("TfrmQryJHOrderDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "进货订单明细表"),
                     "SQLQryJHOrderDetail", 2, {"OrderNo", "Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"},
                     {supplier, orderStore, orderNo, goodsCode}),
               "TfrmBuyOrder"),
        toDetail(dated("TfrmQryJHOrderTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "进货订单汇总表"),
                       "SQLQryJHOrderTotal", 1,
                       {"SupplierCode", "Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"},
                       {supplier, orderStore}),
                 "TfrmQryJHOrderDetail", {key("OrderNo")}, {"SupplierName", "StoreName"}),
        toBill(dated("TfrmQryJHReturnOrderDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "采购退回单明细表"),
                     "SQLQryJHReturnOrderDetail", 2,
                     {"OrderNo", "Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"},
                     {orderStore, supplier, orderNo}),
               "TfrmBuyReturnOrder"),
        toDetail(dated("TfrmQryJHReOederTatol", QT_TRANSLATE_NOOP("ReportDefinitions", "采购退回总表"),
                       "SQLQryJHReOrderTotal", 1,
                       {"SupplierCode", "Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"},
                       {orderStore, supplier}),
                 "TfrmQryJHReturnOrderDetail", {key("OrderNo")}, {"SupplierName", "StoreName"}),
        toBill(dated("TfrmQryJHExpenseDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "采购费用明细表"),
                     "SQLQryJHExpenseDetail", 2, {"OrderNo", "Amount"}, {orderNo, supplier, expense}),
               "TfrmJHExpense"),
        toDetail(dated("TfrmQryJHExpenseTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "采购费用汇总表"),
                       "SQLQryJHExpenseTotal", 1, {"SupplierCode", "Amount"}, {orderNo, supplier, expense}),
                 "TfrmQryJHExpenseDetail", {key("ExpenseType"), key("OrderNo")}, {"SupplierName", "ExpenseName"}),
    };
}

} // namespace

QList<PanelField> periodPanel(const QString &field)
{
    if (field.isEmpty())
        return {};
    return {PanelField{field, defTr("开始日期"), 31, 0}, PanelField{field, defTr("结束日期"), 32, 0}};
}

const QList<ReportDefinition> &reportDefinitions()
{
    static const QList<ReportDefinition> all = [] {
        QList<ReportDefinition> out;
        out += purchaseReports();
        return out;
    }();
    return all;
}

const ReportDefinition *findReportDefinition(const QString &className)
{
    for (const ReportDefinition &d : reportDefinitions())
        if (d.className == className)
            return &d;
    return nullptr;
}

} // namespace tolvex
