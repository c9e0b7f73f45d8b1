/*
 * Builds the application's catalogue of report windows as plain data: each definition ties a
 * window class name and caption to a statement key, totalled columns, filter panel fields and the
 * window that opens from a row. One builder per business area returns a list, and
 * reportDefinitions() joins the lists once and keeps the result for the life of the process.
 * Windows refer to each other by class name only: a summary names its detail window and a detail
 * names a bill window, so a drill is resolved by an exact string lookup such as
 * findReportDefinition(). Definitions are often made by copying an earlier one and overwriting
 * members, so the order of assignments matters.
 */
#include "reports/ReportDefinition.h"
#include "reports/ReportDefinitionBuild.h"
#include "reports/ReportQuery.h"

#include <QCoreApplication>

namespace tolvex {

namespace {
using namespace reportbuild;

// Three detail and summary pairs. The detail passes a bill window to toBill, while the summary
// passes the detail's class name to toDetail, so a user goes from summary to detail to bill.
// Renaming a detail class means changing the same string in its summary.
QList<ReportDefinition> purchaseReports()
{
    // QT_TRANSLATE_NOOP yields the plain literal and only marks it for extraction, so the text
    // still has to be looked up later under the same context, "ReportDefinitions". A label under
    // another context would miss its translation.
    const PanelField supplier = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1);
    // Shared by the order and return windows, so that a value typed in a summary finds a field of
    // the same name, StoreName, in the detail it opens.
    const PanelField orderStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "订货仓库"), "StoreName", 21, 3);
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23);
    // Used by both expense windows. Because ExpenseName is in both panels, the expense summary can
    // list it among the names that go over to the detail.
    const PanelField expense = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "费用项目"), "ExpenseName", 23, 11);
    // In each pair the names in the last toDetail argument occur in the panels of both windows; a
    // filter added to that list has to be added to both. The expense summary is keyed on two
    // columns, ExpenseType and OrderNo, where the other two summaries use OrderNo alone.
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


// Detail and summary windows over the lines of one kind of stock bill.
QList<ReportDefinition> stockLineReports(bool sales)
{
    // The other party of the bill: the client for sales, the supplier for purchases. Everything
    // below that uses partner follows this choice, so the same table layout serves both
    // directions.
    const PanelField partner = sales ? pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2)
                                     : pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1);
    // Same column as the outStore and inStore fields further down; only the label differs, so
    // values still match by field name when a summary opens its detail.
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "仓库名称"), "StoreName", 21, 3);
    const PanelField goods = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7);
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23);
    const PanelField salesman = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "业务员名称"), "EmployeeName", 21, 6);
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    // The filter column is GoodstypeAutoCode although the label speaks of a name. It is used by
    // the category summary alone.
    const PanelField goodsType = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别名称"), "GoodstypeAutoCode", 21, 10);
    // The amount column that differs by direction. It is placed in the sum lists of the grouped
    // windows and of the two closing totals, so SaleAmount and BuyAmount must both exist under
    // these names in their statements.
    const char *amount = sales ? "SaleAmount" : "BuyAmount";
    // All line windows of one direction open the same bill window, so the class is chosen once
    // here instead of in each table row.
    const char *bill = sales ? "TfrmCKXSOrder" : "TfrmCKJHOrder";
    // Ten definitions are collected per call: one pair by bill, three grouped pairs and two totals
    // without a drill. The loop at the end then adjusts the cost columns of all of them, so new
    // windows must be added before it.
    QList<ReportDefinition> out;
    // The pair by bill is written out for each direction because the sums and panels differ: sales
    // also totals CKAmount, and purchases also filter on the goods code.
    if (sales) {
        // Differs from partner in its label only. Both read ClientName, which is why the summary
        // can hand that value over by name.
        const PanelField client = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户称"), "ClientName", 21, 2);
        const PanelField outStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "出货仓库名称"), "StoreName", 21, 3);
        out << toBill(dated("TfrmQryCKXSCheckDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售出库明细表"),
                            "SQLQryCKXSCheckDetail", 2, {"OrderNo", "Quantity", "SAleAmount", "CKAmount", "TaxAmount", "Amount"},
                            {orderNo, client, outStore}),
                      bill)
            << toDetail(dated("TfrmQryCKXSCheckTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "销售出库汇总表"),
                              "SQLQryCKXSCheckTotal", 1, {"OrderNo", "Quantity", "SaleAmount", "CKAmount", "TaxAmount", "Amount"},
                              {orderNo, client, outStore}),
                        "TfrmQryCKXSCheckDetail", {key("OrderNo")}, {"ClientName"});
    } else {
        // The goods receipt wording of the store filter; the field is StoreName as in the grouped
        // windows.
        const PanelField inStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "进货仓库名称"), "StoreName", 21, 3);
        out << toBill(dated("TfrmQryCKJHCheckDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "采购入库明细表"),
                            "SQLQryCKJHCheckDetail", 2, {"OrderNo", "Quantity", "BuyAmount", "TaxAmount", "Amount"},
                            {orderNo, partner, inStore, goodsCode}),
                      bill)
            << toDetail(dated("TfrmQryCKJHCheckTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "采购入库汇总表"),
                              "SQLQryCKJHCheckTotal", 1, {"OrderNo", "Quantity", "BuyAmount", "TaxAmount", "Amount"},
                              {partner, orderNo, inStore}),
                        "TfrmQryCKJHCheckDetail", {key("OrderNo")}, {"SupplierName"});
    }
    // One row describes a detail window and the summary that opens it. Rows are filled by
    // position, and the leading members are all const char pointers, so two swapped strings still
    // compile and show up only as a wrong caption, key or window.
    struct Group
    {
        // The order is class, caption and statement key of the detail, then the same three for the
        // summary. The last member, label, is the first entry of the summary's sum list.
        const char *detailClass, *detailCaption, *detailKey, *totalClass, *totalCaption, *totalKey, *label;
        // First entry of the detail's sum list. It may differ from label: the sales row by
        // salesman has GoodsCode here and EmployeeCode in label.
        const char *detailLabel;
        // Given to key() as both of its names, so a row by client gives key("ClientName",
        // "ClientName", true).
        const char *keyField;
        // Third argument of key(). It is true for the three sales rows and the purchase row by
        // salesman, and false for the purchase rows by supplier and by goods.
        bool nullAsEmpty;
        // Used for both windows of the pair, so a filter added here appears in the detail and in
        // the summary.
        QList<PanelField> panel;
        // Names of panel fields that go over from the summary to the detail. Since both windows
        // share panel, each name listed here has to be in that list to exist on either side.
        QStringList copied;
    };
    // Both arms spell out QList<Group> because a bare braced list has no type and cannot be an
    // operand of the conditional operator. Only the chosen arm is built.
    const QList<Group> groups = sales ? QList<Group>{
        {"TfrmQryCKXSClientDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "客户销售明细表"), "SQLQryCKXSClientDetail",
         "TfrmQryCKXSClientTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "客户销售汇总表"), "SQLQryCKXSClientTotal",
         "ClientCode", "ClientCode", "ClientName", true, {partner, store, goods}, {"ClientName", "GoodsName", "StoreName"}},
        {"TfrmQryCKXSGoodsDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "商品销售明细表"), "SQLQryCKXSGoodsDetail",
         "TfrmQryCKXSGoodsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品销售汇总表"), "SQLQryCKXSGoodsTotal",
         "GoodsCode", "GoodsCode", "GoodsName", true, {goods, store, partner, goodsCode}, {"ClientName", "GoodsName", "StoreName"}},
        {"TfrmQryCKXSEmployeeDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "业务员销售明细表"), "SQLQryCKXSEmployeeDetail",
         "TfrmQryCKXSEmployeeTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "业务员销售汇总表"), "SQLQryCKXSEmployeeTotal",
         "EmployeeCode", "GoodsCode", "EmployeeName", true, {salesman, store, goods}, {"EmployeeName", "StoreName", "GoodsName"}},
    } : QList<Group>{
        {"TfrmQryCKSupplierDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "供应商供货明细表"), "SQLQryCKSupplierDetail",
         "TfrmQryCKSupplierTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "供应商供货汇总表"), "SQLQryCKSupplierTotal",
         "SupplierCode", "SupplierCode", "SupplierName", false, {goods, store, partner}, {"SupplierName", "StoreName", "GoodsName"}},
        {"TfrmQryCKGoodsDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "商品采购明细表"), "SQLQryCKGoodsDetail",
         "TfrmQryCKGoodsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品采购汇总表"), "SQLQryCKGoodsTotal",
         "GoodsCode", "GoodsCode", "GoodsName", false, {goods, store, partner, goodsCode}, {"SupplierName", "StoreName", "GoodsName"}},
        {"TfrmQryCKEmployeeDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "业务员采购明细表"), "SQLQryCKEmployeeDetail",
         "TfrmQryCKEmployeeTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "业务员采购汇总表"), "SQLQryCKEmployeeTotal",
         "EmployeeCode", "EmployeeCode", "EmployeeName", true, {salesman, goods, store}, {"EmployeeName", "StoreName", "GoodsName"}},
    };
    // Each row adds its detail first and its summary second, so three rows give six definitions.
    // The drill depends on the class name, not on this order.
    for (const Group &g : groups) {
        // For the client row with sales set, the sums become ClientCode, Quantity, SaleAmount,
        // TaxAmount, Amount, the statement is SQLQryCKXSClientDetail, and a line opens
        // TfrmCKXSOrder.
        out << toBill(dated(g.detailClass, g.detailCaption, g.detailKey, 2,
                            {g.detailLabel, "Quantity", amount, "TaxAmount", "Amount"}, g.panel),
                      bill);
        // The summary passes g.detailClass as its target, so the two halves of a pair cannot drift
        // apart by a typing slip. It lists the amount before the quantity, the other way round
        // from the detail.
        out << toDetail(dated(g.totalClass, g.totalCaption, g.totalKey, 1, {g.label, amount, "Quantity", "TaxAmount", "Amount"},
                              g.panel),
                        g.detailClass, {key(g.keyField, g.keyField, g.nullAsEmpty)}, g.copied);
    }
    // Neither toBill nor toDetail is applied here, so the row gets no window to open. A category
    // total spans many bills and no matching detail window is defined in this group.
    out << dated(sales ? "TfrmQryCKXSGoodsTypeTotal" : "TfrmQryCKGoodsTypeTotal",
                 sales ? QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别销售汇总表")
                       : QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别汇总表"),
                 sales ? "SQLQryCKXSGoodsType" : "SQLQryCKGoodsTypeTotal", 0,
                 {"GoodsTypeCode", amount, "Quantity", "TaxAmount", "Amount"}, {goodsType, store});
    // The store total also stands without a drill. Its panel has the same three filters in both
    // directions, but sales starts with the store and purchases with the goods.
    out << dated(sales ? "TfrmQryCKXSStoreTotal" : "TfrmQryCKJHStoreTotal",
                 sales ? QT_TRANSLATE_NOOP("ReportDefinitions", "仓库销售汇总表")
                       : QT_TRANSLATE_NOOP("ReportDefinitions", "仓库采购汇总表"),
                 sales ? "SQLQryCKXSStoreTotal" : "SQLQryCKJHStoreTotal", 0,
                 {"StoreCode", amount, "Quantity", "TaxAmount", "Amount"},
                 sales ? QList<PanelField>{store, goods, partner} : QList<PanelField>{goods, store, partner});
    // Cost price and cost amount are withheld wherever the rows carry them:
    // every line, and the summed cost of the deliveries.
    for (ReportDefinition &d : out) {
        // Follows the number given to dated: the four line windows have 2, the other six have 1 or
        // 0. With sales set, those six withhold CKAmount; for purchases they are left as they are.
        // The loop variable is a reference, so the assignment changes the entry in out; a plain
        // copy would lose it.
        if (d.viewType == 2)
            d = withCost(d, {"CKPrice", "CKAmount"});
        else if (sales)
            d = withCost(d, {"CKAmount"});
    }
    return out;
}

// The sales counterpart of the purchase orders: three pairs for orders, returns and expenses, each
// a detail that leads to a bill and a summary that leads to the detail.
QList<ReportDefinition> salesOrderReports()
{
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "订货仓库"), "StoreName", 21, 3);
    // The leading space belongs to the source text, and Qt looks translations up by the exact
    // text. This label therefore has its own entry, separate from the one for client, while both
    // filter on ClientName.
    const PanelField clientSpaced = pf(QT_TRANSLATE_NOOP("ReportDefinitions", " 客户名称"), "ClientName", 21, 2);
    const PanelField client = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2);
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    // Filter on the expense item, used by the two expense windows only.
    const PanelField expense = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "费用项目"), "ExpenseName", 23, 11);
    // In the order and return pairs ClientName and StoreName go over to the detail. The expense
    // summary hands over ClientName alone, so its item and bill number filters are not among the
    // copied names; the row's OrderNo is the drill key instead.
    return {
        toBill(dated("TfrmQryXSOrderDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售订单明细表"), "SQLQryXSOrderDetail", 2,
                     {"OrderNo", "Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"}, {store, clientSpaced, orderNo}),
               "TfrmSaleOrder"),
        toDetail(dated("TfrmQryXSOrderTatol", QT_TRANSLATE_NOOP("ReportDefinitions", "销售订单汇总"), "SQLXSOrderTotal", 1,
                       {"ClientCode", "Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"}, {store, client}),
                 "TfrmQryXSOrderDetail", {key("OrderNo")}, {"ClientName", "StoreName"}),
        toBill(dated("TfrmQryXSReOrderDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售退回明细表"), "SQLQryXSReOrderDetail", 2,
                     {"OrderNo", "Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"}, {store, clientSpaced, orderNo}),
               "TfrmSaleReturnOrder"),
        toDetail(dated("TfrmQryXSReOrderTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "销售退回汇总表"), "SQLQryXSReOrderTotal", 1,
                       {"ClientCode", "Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"}, {store, client}),
                 "TfrmQryXSReOrderDetail", {key("OrderNo")}, {"ClientName", "StoreName"}),
        toBill(dated("TfrmQryXSExpenseDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售费用明细表"), "SQLQryXSExpenseDetail", 2,
                     {"OrderNo", "Amount"}, {client, expense, orderNo}),
               "TfrmXSExpense"),
        toDetail(dated("TfrmQryXSExpenseTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "销售费用汇总表"), "SQLQryXSExpenseTotal", 1,
                       {"ClientCode", "Amount"}, {client, orderNo, expense}),
                 "TfrmQryXSExpenseDetail", {key("OrderNo")}, {"ClientName"}),
    };
}

// Expense items over the three expense bills, and other income. The detail
// rows name their bill kind, which chooses the bill window.
QList<ReportDefinition> expenseReports()
{
    // The expense and the other income windows share this field, which is what lets one row
    // mapping, ExpenseName to ExpenseName, serve both summaries below.
    const PanelField item = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "费用项目"), "ExpenseName", 23, 11);
    const PanelField salesman = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "业务员名称"), "EmployeeName", 21, 6);
    const PanelField department = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门名称"), "DepartmentName", 21, 5);
    // Not wrapped in toBill, because the rows come from several kinds of bill and no single window
    // class would fit them all.
    ReportDefinition expenseDetail = dated("TfrmQryExpenseDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "费用明细"),
                                           "SQLExpenseDetail", 2, {"OrderNo", "Amount"}, {department, item, salesman});
    // Names the row column that tells the bill kind. This builder adds no kindBills entries, so
    // the values of BillKind have to be understood by whatever opens the window.
    expenseDetail.kindColumn = QStringLiteral("BillKind");
    // The income rows have a single bill kind, so a fixed target is enough and no kind column is
    // set.
    ReportDefinition incomeDetail = toBill(dated("TfrmQryInComeDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "其他收入单明细"),
                                                 "SQLIncomeDetail", 2, {"OrderNo", "Amount"}, {department, item, salesman}),
                                           "TfrmCWIncome");
    // The row's item goes into the detail's item field, so that the detail's
    // next query keeps to it.
    ReportDefinition expenseTotal =
        toDetail(dated("TfrmQryExpenseTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "费用汇总表"), "SQLExpenseTotal", 1,
                       {"ExpenseCode", "Amount"}, {item, salesman, department}),
                 "TfrmQryExpenseDetail", {key("ExpenseCode", nullptr, true)}, {"DepartmentName", "EmployeeName"});
    // Each pair is a column of the clicked row followed by the panel field of the detail that
    // receives it. Here both have the same name. The item is left out of the copied panel names
    // above, so the value comes from the row and not from the summary's own filter.
    expenseTotal.copiedRowFields = {{QStringLiteral("ExpenseName"), QStringLiteral("ExpenseName")}};
    ReportDefinition incomeTotal = toDetail(dated("TfrmQryInComeTotal", "/", "SQLCWIncomeTotal", 1, {"ExpenseCode", "Amount"},
                                                  {salesman, department, item}),
                                            "TfrmQryInComeDetail", {key("ExpenseCode", nullptr, true)},
                                            {"DepartmentName", "EmployeeName"});
    // Takes over the mapping set a few lines earlier. It has to run after that assignment, or the
    // income summary would get the list as it was before the mapping existed.
    incomeTotal.copiedRowFields = expenseTotal.copiedRowFields;
    // Here the summaries come before their details, unlike in the purchase and sales order lists.
    // Drilling is by class name and does not depend on it.
    return {expenseTotal, expenseDetail, incomeTotal, incomeDetail};
}

// Payments, receipts, other expense and other income bills: detail and summary.
QList<ReportDefinition> moneyBillReports()
{
    // Every one of the eight windows built here filters on this field, and the details and
    // summaries are tied by the same column, OrderNo.
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    // Same column and codes as settlement on the next line; the label is the only difference.
    // Payments and receipts use this one, other expense and other income use the settlement
    // wording.
    const PanelField account = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "帐户名称"), "AccSubjectName", 21, 4);
    const PanelField settlement = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "结算帐户名称"), "AccSubjectName", 21, 4);
    const PanelField supplier = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1);
    const PanelField client = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2);
    // Builds one detail and its summary from positional arguments. Eight of them are plain strings
    // in the order detail, bill, summary, first summed column, so a swapped pair compiles without
    // complaint.
    auto pair = [&](const char *detailClass, const char *detailCaption, const char *detailKey, const char *bill,
                    const char *totalClass, const char *totalCaption, const char *totalKey, const char *totalLabel,
                    bool payments, QList<PanelField> detailPanel, QList<PanelField> totalPanel, const QStringList &copied) {
        QList<ReportDefinition> out;
        // The flag adds two sums: payments and receipts total Amount, Adjust and NowCollated, the
        // other bills Amount alone. Pass true only if the detail statement returns Adjust and
        // NowCollated.
        out << toBill(payments ? dated(detailClass, detailCaption, detailKey, 2, {"OrderNo", "Amount", "Adjust", "NowCollated"},
                                       detailPanel)
                               : dated(detailClass, detailCaption, detailKey, 2, {"OrderNo", "Amount"}, detailPanel),
                      bill);
        // totalLabel heads the sum list: SupplierCode for the supplier payments, OrderNo for the
        // other three summaries. detailClass is reused as the drill target, so it is typed once
        // per pair.
        out << toDetail(dated(totalClass, totalCaption, totalKey, 1, {totalLabel, "Amount"}, totalPanel), detailClass,
                        {key("OrderNo")}, copied);
        return out;
    };
    // Four calls give eight definitions, each detail directly before its summary. The last two
    // calls pass an empty copied list: nothing from the summary's panel is named to go over, and
    // the OrderNo key alone ties the detail to the row.
    return pair("TfrmQryJHPayDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "采购付款明细表"), "SQLQryJHPayDetail", "TfrmJHPay",
                "TfrmQryJHPayTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "采购付款汇总表"), "SQLQryJHPayTotal", "SupplierCode",
                true, {orderNo, supplier, account}, {supplier, orderNo, account}, {QStringLiteral("SupplierName")})
         + pair("TfrmQryXSReceiveDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售收款明细表"), "SQLQryXSReceiveDetail",
                "TfrmXSPay", "TfrmQryXSReceiveTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "销售收款汇总表"),
                "SQLQryXSReceiveTotal", "OrderNo", true, {orderNo, client, account}, {client, orderNo, account},
                {QStringLiteral("ClientName")})
         + pair("TfrmQryCWExpenseDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "其他费用明细表"), "SQLQryCWExpenseDetail",
                "TfrmCWExpense", "TfrmQryCWExpenseTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "其他费用汇总表"),
                "SQLQryCWExpenseTotal", "OrderNo", false, {orderNo, settlement}, {orderNo, settlement}, {})
         + pair("TfrmQryCWInComeDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "其他收入明细表"), "SQLQryCWInComeDetail",
                "TfrmCWIncome", "TfrmQryCWInComeTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "其他收入单汇总表"),
                "SQLQryCWInComeTotal", "OrderNo", false, {settlement, orderNo}, {settlement, orderNo}, {});
}

// The cash and bank ledger and its summary: statements with named parameters
// over a chosen period, the ledger with a running balance per account.
QList<ReportDefinition> accountReports()
{
    // The two windows take the same two filters in a different order: the ledger starts with the
    // name, the summary with the code.
    const PanelField name = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "帐户名称"), "AccSubjectName", 21, 4);
    // The panel field is AccountCode, while the statement's parameter and the summary's column are
    // AccSubjectCode. The parameter table and the row mapping below bridge the two names.
    const PanelField code = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "帐户编号"), "AccountCode", 23);
    // Takes the definition by value and returns the changed one, so it can wrap a dated() or
    // toDetail() result directly. The ledger and the summary get identical parameters from it.
    auto parameterised = [&](ReportDefinition d) {
        using From = NamedParam::From;
        // Each entry names the statement's parameter, the way its value is made, and the panel
        // field it is read from. AccSubjectCode, for example, is the trimmed text of the
        // AccountCode field. The first name has to match the statement, the third a field of the
        // panel.
        d = chosenPeriod(d, {{QStringLiteral("AccSubjectCode"), From::TrimmedText, QStringLiteral("AccountCode"), 0},
                             {QStringLiteral("AccSubjectName"), From::TrimmedText, QStringLiteral("AccSubjectName"), 0}});
        return d;
    };
    // The panel given here must contain AccountCode and AccSubjectName, because the parameters
    // that parameterised() adds read their values from those two fields.
    ReportDefinition ledger = parameterised(dated("TfrmQryAccountDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "现金银行明细表"),
                                                  "SqlQryAccountDetail", 2, {"OrderNo", "NowInAmount", "NowOutAmount"},
                                                  {name, code}));
    // AccSubjectNo separates one account's rows from the next, and EndAmount is the balance
    // column. The two lists hold the opposite sides: from an opening balance of 100, a row with 30
    // in gives 130, and one with 50 out then gives 80.
    ledger.balance = RunningBalance{QStringLiteral("AccSubjectNo"), QStringLiteral("Type"), defTr("期初结存"),
                                    QStringLiteral("EndAmount"), {QStringLiteral("NowInAmount")},
                                    {QStringLiteral("NowOutAmount")}};
    // The same column the balance uses to tell rows apart. Its text is what the kindBills entries
    // below are keyed on, so both settings must name the column the statement really returns.
    ledger.kindColumn = QStringLiteral("Type");
    // Kinds as the statement shows them (translated in the English edition).
    const std::pair<const char *, const char *> accountKinds[] = {
        {QT_TRANSLATE_NOOP("ReportDefinitions", "采购付款"), "TfrmJHPay"},
        {QT_TRANSLATE_NOOP("ReportDefinitions", "销售收款"), "TfrmXSPay"},
        {QT_TRANSLATE_NOOP("ReportDefinitions", "其他费用"), "TfrmCWExpense"},
        {QT_TRANSLATE_NOOP("ReportDefinitions", "其他收入"), "TfrmCWIncome"},
        {QT_TRANSLATE_NOOP("ReportDefinitions", "转帐支出"), "TfrmCWBank"},
        {QT_TRANSLATE_NOOP("ReportDefinitions", "转帐收入"), "TfrmCWBank"}};
    // The kind holds Chinese text and needs fromUtf8; the class names are ASCII, so fromLatin1
    // will do. The kind is stored as source text and not passed through defTr. Both transfer kinds
    // lead to the same window, TfrmCWBank.
    for (const auto &[kind, bill] : accountKinds)
        ledger.kindBills.append({QString::fromUtf8(kind), QString::fromLatin1(bill)});
    // toDetail is applied first and the parameters are added to its result. No panel fields are
    // listed for copying, since the account goes over from the clicked row through the mapping
    // below.
    ReportDefinition total = parameterised(toDetail(
        dated("TfrmQryAccountTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "现金银行汇总表"), "SqlQryAccountTotal", 1,
              {"AccSubjectCode", "BeginAmount", "NowInAmount", "NowOutAmount", "EndAmount"}, {code, name}),
        "TfrmQryAccountDetail", {key("AccSubjectCode")}, {}));
    // The row's AccSubjectCode is put into the detail's AccountCode field. The names differ, so
    // copying fields of equal name would leave the code filter without the row's account.
    total.copiedRowFields = {{QStringLiteral("AccSubjectCode"), QStringLiteral("AccountCode")},
                             {QStringLiteral("AccSubjectName"), QStringLiteral("AccSubjectName")}};
    return {ledger, total};
}

// Order fulfilment, arrears and the summary of every bill kind.
QList<ReportDefinition> followUpReports()
{
    // Supplier, goods, store and client are shared by the fulfilment windows and the arrears
    // windows; each window picks its own subset and order.
    const PanelField supplier = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1);
    const PanelField client = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2);
    const PanelField goods = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7);
    // Has the same label and column as the goods code in the order reports but another third
    // argument, 21 where those use 23. Keep that in mind before merging the two.
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 21);
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "仓库名称"), "StoreName", 21, 3);
    const PanelField salesman = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "业务员名称"), "EmployeeName", 21, 6);
    // The field name comes from a shared constant, not a literal, so the panel and other users of
    // kOrderAgeDaysField keep the same spelling. Both arrears windows use it.
    const PanelField age = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "欠款天数"), kOrderAgeDaysField, 15);
    // Not const like its neighbours, because its choices are filled in by the loop that follows.
    // It must be complete before it is copied into the panel of the all-bills window.
    PanelField kind = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据类型"), "OrderType", 23);
    // Offers one choice per bill kind, in the order of billKindNames(). The temporary byte array
    // from toUtf8() lives until the end of the whole statement, so the pointer is valid during the
    // defTr call; storing it for later use would leave it dangling.
    for (const QString &k : billKindNames())
        kind.choices << defTr(k.toUtf8().constData());
    // Kept in a variable without a bill target, because its rows may stem from different kinds of
    // bill. The kind column is set in the loop below.
    ReportDefinition clients = dated("TfrmQryClientTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "客户催款统计表"),
                                     "SqlQryClientQKTotal", 2, {"OrderNO", "Amount", "PayAmount", "QKAmount", "AdjustAmount"},
                                     {client, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户编号"), "ClientCode", 21), salesman, age});
    // The payable counterpart of the client arrears: the same layout of sums, with FKAmount in the
    // place of QKAmount.
    ReportDefinition suppliers = dated("TfrmQrySupplierTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "供应商欠款统计"),
                                       "SqlQrySupplierTotal", 2, {"OrderNO", "Amount", "PayAmount", "FKAmount", "AdjustAmount"},
                                       {salesman, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商编号"), "SupplierCode", 21),
                                        supplier, age});
    // The sum list is empty, so this window names no column to total, and the bill kind is the
    // only filter it adds.
    ReportDefinition all = dated("TfrmQryAllOrderMsg", QT_TRANSLATE_NOOP("ReportDefinitions", "单据汇总信息"), "SQLQryAllOrderMsg",
                                 2, {}, {kind});
    // Loops over pointers on purpose. A list of the objects themselves would hold copies, and
    // setting kindColumn on them would change nothing in the three variables. It also has to run
    // before the return, which copies them into the result.
    for (ReportDefinition *d : {&clients, &suppliers, &all})
        d->kindColumn = QStringLiteral("OrderType");
    // The four fulfilment windows each cover one kind of order, so each has a fixed bill target.
    // The three prepared above go last and find their bill by kind.
    return {
        toBill(dated("TfrmQryJHOrderFinish", QT_TRANSLATE_NOOP("ReportDefinitions", "采购订单完成情况表"), "SQLQryJHOrderFinish", 2,
                     {"GoodsCode", "Quantity", "InStoreQty", "NotInQty"}, {supplier, goods, store, goodsCode}),
               "TfrmBuyOrder"),
        toBill(dated("TfrmQryJHReOrderFinish", QT_TRANSLATE_NOOP("ReportDefinitions", "采购退货订单完成情况"),
                     "SqyQryJHReOrderFinish", 2, {"GoodsCode", "Quantity", "InStoreQty", "NotInQty"},
                     {goodsCode, goods, store, supplier}),
               "TfrmBuyReturnOrder"),
        toBill(dated("TfrmQryXSOrderFinish", QT_TRANSLATE_NOOP("ReportDefinitions", "销售订单完成情况表"), "SQLQryXSOrderFinish", 2,
                     {"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"}, {goodsCode, goods, client, store}),
               "TfrmSaleOrder"),
        toBill(dated("TfrmQryXSReOrderFinish", QT_TRANSLATE_NOOP("ReportDefinitions", "销售退回订单完成情况"),
                     "SQLQryXSReOrderFinish", 2, {"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"},
                     {goodsCode, goods, client, store}),
               "TfrmSaleReturnOrder"),
        clients,
        suppliers,
        all,
    };
}

// The stock bills (detail and summary pairs), the goods movement ledger and
// its per-goods summary, the current stock and the two stock alarms.
QList<ReportDefinition> stockReports()
{
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    // A transfer has two stores on one row, so it needs two separate columns, OutStoreName and
    // InStoreName, in place of the StoreName used by the other stock bills.
    const PanelField outStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "调出仓库名称"), "OutStoreName", 21, 31);
    const PanelField inStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "调入仓库名称"), "InStoreName", 21, 32);
    // Reads StoreName like store and stockStore, with wording that fits bills that go either way.
    const PanelField inOutStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "出入仓库"), "StoreName", 21, 3);
    const PanelField goods = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7);
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "进货仓库名称"), "StoreName", 21, 3);
    // One row yields a stock bill's detail and summary. As the rows are filled by position and the
    // first seven members are all strings of the same type, keep the order of the members and of
    // the table in step.
    struct Pair
    {
        // bill is the window a detail line opens. An empty string means that there is no fixed
        // one, and the loop below then sets a kind column.
        const char *detailClass, *detailCaption, *detailKey, *totalClass, *totalCaption, *totalKey, *bill;
        // One list for both windows: the summary starts as a copy of the detail and its sums are
        // not replaced.
        QStringList sums;
        // Only the filters beyond the period. The two date fields are put in front of them in the
        // loop.
        QList<PanelField> detailPanel, totalPanel;
        // Kept apart because a line can show a unit cost as well as an amount, while a summed row
        // has only the amount to withhold.
        QStringList detailCost, totalCost;
    };
    // CKPrice is a per-line figure, so it is listed for the details and is missing from
    // amountCost, which is meant for the summaries.
    const QStringList lineCost = names({"CKAmount", "CKPrice"});
    const QStringList amountCost = names({"CKAmount"});
    // Six rows, so twelve definitions. The stock count row has an empty bill and is the one that
    // takes the kind column path in the loop.
    const QList<Pair> pairs{
        {"TfrmQryCKMoveDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "调拨明细表"), "SQLQryCKMoveDetail",
         "TfrmQryCKMoveTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "调拨汇总表"), "SQLQryCKMoveTotal", "TfrmCKMove",
         names({"OrderNo", "Quantity", "CKAmount", "Amount"}), {orderNo, outStore, inStore}, {inStore, outStore, orderNo},
         lineCost, amountCost},
        {"TfrmQryCKOtherInOutDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "其他出入库明细表"), "SQLQryCKOtherInOutDetail",
         "TfrmQryCKOtherInOutTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "其他出入库汇总表"), "SQLQryCKOtherInOutTotal",
         "TfrmCKOtherInOut", names({"OrderNo", "Quantity", "CKAmount"}), {orderNo, inOutStore}, {inOutStore, orderNo},
         lineCost, amountCost},
        {"TfrmQryCKCombineDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "商品组装明细表"), "SQLQryCKCombineDetail",
         "TfrmQryCKCombineTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品组装汇总表"), "SQLQryCKCombineTotal",
         "TfrmCKCombine", names({"OrderNo", "Quantity", "CkAmount"}), {orderNo, goods, store}, {orderNo, goods, store},
         lineCost, {}},
        {"TfrmQryCKDepartDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "商品拆卸明细表"), "SQLQryCKDepartdetail",
         "TfrmQryCKDepartTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品拆卸汇总表"), "SQLQryCKDepartTotal",
         "TfrmCKDepart", names({"OrderNo", "Quantity", "CkAmount"}), {orderNo, goods, store}, {goods, store, orderNo},
         lineCost, {}},
        {"TfrmQryCKLoseDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "仓库报损明细表"), "SQLQryCKCloseDetail",
         "TfrmQryCKLoseTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "仓库报损汇总表"), "SQLQryCKCloseTotal", "TfrmCKLose",
         names({"OrderNo", "Quantity", "CkAmount"}), {orderNo, store}, {orderNo, store}, lineCost, amountCost},
        {"TfrmQryCKCheckDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "仓库盘点明细表"), "SQLQryCKCheckDetail",
         "TfrmQryCKCheckTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "仓库盘点汇总表"), "SQLQryCKCheckTotal",
         "", names({"OrderNo", "RealQuantity", "Quantity", "AccountQuantity", "CkAmount"}), {orderNo, store},
         {orderNo, store}, lineCost, amountCost},
    };
    QList<ReportDefinition> out;
    // These definitions are filled in member by member instead of through dated(), because the
    // sums and panels come from the table as ready lists.
    for (const Pair &p : pairs) {
        // Starts from the default values of ReportDefinition. Members not set below, periodField
        // among them, keep those defaults.
        ReportDefinition detail;
        detail.className = QString::fromLatin1(p.detailClass);
        detail.caption = defTr(p.detailCaption);
        detail.sqlKey = QString::fromLatin1(p.detailKey);
        detail.viewType = 2;
        detail.sumFields = p.sums;
        // periodPanel() gives the start and end date, or nothing if the period field is empty. For
        // the transfer detail with a period field this makes five fields: two dates, the bill
        // number and the two stores.
        detail.panel = periodPanel(detail.periodField) + p.detailPanel;
        // For the stock count this becomes empty, and the test below then names BillKind as the
        // column that decides which window opens.
        detail.drillTarget = QString::fromLatin1(p.bill);
        // The count rows name their bill kind: the count method opens its own window.
        if (detail.drillTarget.isEmpty())
            detail.kindColumn = QStringLiteral("BillKind");
        detail.costColumns = p.detailCost;
        // Copies the finished detail, so the sums, the period field and a kind column, if set,
        // carry over. Anything that should differ in the summary has to be overwritten below; a
        // member added to the detail after this line would not reach it.
        ReportDefinition total = detail;
        total.className = QString::fromLatin1(p.totalClass);
        total.caption = defTr(p.totalCaption);
        total.sqlKey = QString::fromLatin1(p.totalKey);
        total.viewType = 1;
        // Built anew and not appended to, since the copy already holds the detail's dates and
        // filters and would otherwise show them twice.
        total.panel = periodPanel(total.periodField) + p.totalPanel;
        // Replaces the bill class that came with the copy. Without it a summary row would try to
        // open a bill instead of its detail lines.
        total.drillTarget = detail.className;
        // The clicked row's bill number limits the detail to that bill. The detail itself has no
        // drill keys set here.
        total.drillKeys = {key("OrderNo")};
        // Replaces the detail's list, which also names the unit price. An empty list in the table
        // leaves the summary without withheld columns.
        total.costColumns = p.totalCost;
        out << detail << total;
    }

    // The movement ledger and the per-goods summary run over a chosen period
    // with named parameters.
    using From = NamedParam::From;
    // The panel field is GoodsNo, but the statement's parameter is GoodsCode. The parameter entry
    // and the summary's row mapping below both translate between the two.
    const PanelField goodsNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsNo", 23);
    const PanelField stockStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "仓库名称"), "StoreName", 21, 3);
    // Same name and label as goods above, but with other lookup arguments. The bill windows use
    // goods, the ledger and its summary use this one.
    const PanelField goodsName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 23);
    const PanelField goodsType = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别名称"), "GoodsTypeCode", 23, 10);
    PanelField department = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门名称"), "DepartmentName", 21, 5);
    PanelField salesman = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "业务员名称"), "EmployeeName", 21, 6);
    PanelField typeCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别编号"), "GoodsTypeName", 23);
    // Hidden and not left out: the parameters read DepartmentName and EmployeeName from the panel,
    // and the summary hands all three over to the ledger by field name. Removing them would break
    // both.
    department.hidden = salesman.hidden = typeCode.hidden = true;
    // Shared by the ledger and the summary, so both statements have to accept every parameter
    // listed here. Something needed by one of them only is added afterwards, as ShowExecute is.
    auto parameterised = [&](ReportDefinition d) {
        // The From::Empty entries name no panel field, so nothing the user enters reaches them;
        // they are there so that those named parameters are supplied as well. The parameter names
        // must be spelled exactly as in the statement.
        d = chosenPeriod(d, {{QStringLiteral("GoodsTypeCode"), From::TypeCode, QStringLiteral("GoodsTypeCode"), 0},
                             {QStringLiteral("GoodsTypeName"), From::Empty, {}, 0},
                             {QStringLiteral("GoodsCode"), From::TrimmedText, QStringLiteral("GoodsNo"), 0},
                             {QStringLiteral("GoodsName"), From::TrimmedText, QStringLiteral("GoodsName"), 0},
                             {QStringLiteral("DepartmentName"), From::TrimmedText, QStringLiteral("DepartmentName"), 0},
                             {QStringLiteral("EmployeeName"), From::TrimmedText, QStringLiteral("EmployeeName"), 0},
                             {QStringLiteral("StoreName"), From::TrimmedText, QStringLiteral("StoreName"), 0},
                             {QStringLiteral("BrandNAme"), From::Empty, {}, 0}});
        return d;
    };
    // The panel must hold a field for every name the parameters read, here GoodsTypeCode, GoodsNo,
    // GoodsName, DepartmentName, EmployeeName and StoreName. The last three fields of the list are
    // the hidden ones.
    ReportDefinition ledger = parameterised(dated("TfrmQryCKDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "库存收发明细表"),
                                                  "SQLQryCKDetail", 0, {"OrderDate"},
                                                  {goodsNo, stockStore, goodsName, goodsType, department, salesman, typeCode}));
    // Each movement row names the kind of the bill it comes from, which opens
    // that bill's window (a receipt or its return, the count by bill or of the
    // whole store); its movement kind is for reading.
    ledger.kindColumn = QStringLiteral("BillKind");
    // Set explicitly because the bill number column is spelled OrderNO in these rows. It
    // identifies the bill to open, next to the kind.
    ledger.orderNoColumn = QStringLiteral("OrderNO");
    ledger.sortsByColumnTitle = false;
    // Not a column filter but a switch: its value reaches the statement only through the
    // ShowExecute parameter added below.
    PanelField onlyMoved = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "只显示本期发生过业务的商品"), "ShowExecute", 0);
    onlyMoved.checkBox = true;
    // Opens the ledger for the clicked goods. The filters named at the end go over as they stand
    // in the panel, including the hidden ones, so that the ledger is limited in the same way as
    // the summary.
    ReportDefinition summary = parameterised(toDetail(
        dated("TfrmQryCKTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "仓库出入库汇总表"), "SQLQryCKTotal", 1,
              {"GoodsCode", "BeginQuantity", "BeginAmount", "TBuyQuantity", "TBuyAmount", "TNotBuyQuantity",
               "TNotBuyAmount", "TSaleQuantity", "TSaleAmount", "TNotSaleQuantity", "TNotSaleAmount", "EndQuantity",
               "EndAmount"},
              {stockStore, goodsNo, goodsName, goodsType, onlyMoved, department, salesman, typeCode}),
        "TfrmQryCKDetail", {key("GoodsCode")}, names({"StoreName", "DepartmentName", "EmployeeName", "GoodsTypeCode", "GoodsTypeName"})));
    // Appended after parameterised() has set the common list, so only the summary gets it. The
    // ledger has no such check box in its panel to read from.
    summary.params.append({QStringLiteral("ShowExecute"), From::Check, QStringLiteral("ShowExecute"), 0});
    summary.hidesRefresh = true;
    // The row's GoodsCode goes into the ledger's GoodsNo field, from where the ledger's own
    // GoodsCode parameter takes it. The goods are not among the copied panel fields, since the row
    // and not the filter decides which goods to show.
    summary.copiedRowFields = {{QStringLiteral("GoodsCode"), QStringLiteral("GoodsNo")},
                               {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")}};
    out << ledger << summary;

    // Current stock has no period, so it is made with undated() and its panel is assigned whole,
    // without date fields.
    ReportDefinition current =
        undated("TfrmQryCKCurrStoreDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "库存明细表"), "SQLQryCKCurrStore");
    current.sumFields = names({"GoodsCode", "Quantity", "LoseQty", "Amount"});
    current.panel = {stockStore, goods, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23)};
    // Amount is withheld here and is also a summed column, so both its cells and its total concern
    // cost.
    current.costColumns = names({"CostPrice", "Amount"});
    // Starts from the current stock definition and overwrites what differs. Later changes to
    // current, made above this line, also reach both alarm windows.
    ReportDefinition lack = current;
    lack.className = QStringLiteral("TfrmQryCKGoodsLack");
    lack.caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "库存不足报警"));
    lack.sqlKey = QStringLiteral("SQLQryCKGoodsLack");
    // Overrides the value copied from current. The overstock alarm then takes false from this
    // definition.
    lack.hidesPeriodMenu = false;
    lack.sumFields = names({"GoodsCode", "NowQuantity", "LackQuantity"});
    const PanelField alarmGoods = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 23, 7);
    const PanelField alarmCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23);
    lack.panel = {alarmCode, stockStore, alarmGoods};
    // Drops CostPrice and Amount, which came with the copy. The alarm sums only quantities.
    lack.costColumns.clear();
    // Copied after lack is complete, so it also has the empty cost list and the period menu
    // setting. Moving it up would bring back the values of current.
    ReportDefinition over = lack;
    over.className = QStringLiteral("TfrmQryCKOverTotal");
    over.caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "库存积压报警"));
    over.sqlKey = QStringLiteral("SQLQryCKGoodsAlarm");
    over.sumFields = names({"GoodsCode", "NowQuantity", "OverQuantity"});
    // The same three filters as in the shortage alarm, in another order; the panel list decides
    // the order in which they are given.
    over.panel = {alarmGoods, alarmCode, stockStore};
    out << current << lack << over;

    // The goods price grid: the goods rows found by code and name, edited in
    // the grid; cost is the goods' own.
    ReportDefinition prices =
        undated("TfrmSetGoodsPrice", QT_TRANSLATE_NOOP("ReportDefinitions", "设置商品价格"), "SqlSetGoodsPrice");
    // Both fields are typed filters without the fourth argument. The panel is assigned whole, so
    // there are no date fields in it.
    prices.panel = {pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23),
                    pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 23)};
    // Withholds the cost column only; the other prices of the grid are not listed.
    prices.costColumns = names({"CostPrice"});
    out << prices;
    return out;
}

// The payable and receivable ledgers (a running balance per partner) and
// their summaries, over a chosen period with named parameters.
QList<ReportDefinition> partnerLedgerReports()
{
    using From = NamedParam::From;
    QList<ReportDefinition> out;
    // One pass per side, payable first, each adding a ledger and its summary: four definitions in
    // all. Everything declared inside is made anew for each pass.
    for (const bool payable : {true, false}) {
        // Prefix for the names that differ by side only in their first part. For the payable side
        // it gives SupplierCode, SupplierName and SupplierNo.
        const QString side = payable ? QStringLiteral("Supplier") : QStringLiteral("Client");
        // The hint of this field and of name is reused below for parameters, drill key and row
        // mapping, so the spelling is fixed here for the whole pass.
        const PanelField code = payable ? pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商编号"), "SupplierCode", 21)
                                        : pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户编号"), "ClientCode", 21);
        const PanelField name = payable ? pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1)
                                        : pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2);
        // Captures side, code and name by reference. That works because it is called only within
        // the same pass, while they exist; it must not be kept beyond it.
        auto parameterised = [&](ReportDefinition d) {
            // The partner's code and name go over as typed.
            d = chosenPeriod(d, {{side + QStringLiteral("Code"), From::Text, code.hint, 0},
                                 {side + QStringLiteral("Name"), From::Text, name.hint, 0}});
            return d;
        };
        // The names differ by more than the prefix, so they are chosen here. Both are used in the
        // list of columns on the falling side of the balance.
        const char *setOff = payable ? "YFAmount" : "YSAmount";
        const char *paid = payable ? "FKAmount" : "SKAmount";
        // The sum lists are written out per side, and the column names in them must agree with
        // setOff and paid above, which the balance uses.
        ReportDefinition ledger = parameterised(
            payable ? dated("TfrmQryPayDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "应付款明细"), "SQLQryPayDetail", 0,
                            {"SupplierCode", "HKAmount", "FYAmount", "YFAmount", "FKAmount", "AdjustAmount"}, {code, name})
                    : dated("TfrmQryRecDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "应收款明细表"), "SQLQryRecDetail", 0,
                            {"ClientCode", "HKAmount", "FYAmount", "YSAmount", "SKAmount", "AdjustAmount"}, {code, name}));
        // SupplierNo or ClientNo separates the partners, and EnAmount is the balance column.
        // HKAmount and FYAmount stand on one side, the other three on the opposite one: from an
        // opening 1000, goods for 200 give 1200, and a payment of 300 then gives 900.
        ledger.balance = RunningBalance{side + QStringLiteral("No"), QStringLiteral("Type"),
                                        payable ? defTr("期初应付") : defTr("期初应收"), QStringLiteral("EnAmount"),
                                        names({"HKAmount", "FYAmount"}), names({paid, setOff, "AdjustAmount"})};
        // The rows of one ledger come from different bills. The text in Type is matched to a
        // window through the kindBills entries below.
        ledger.kindColumn = QStringLiteral("Type");
        ledger.orderNoColumn = QStringLiteral("OrderNO");
        // Built per side because the same text can lead to different windows: the two advance
        // kinds open TfrmJHExpense for suppliers and TfrmXSExpense for clients. Each side has nine
        // kinds, several of them sharing one window.
        const QList<std::pair<const char *, const char *>> kinds =
            payable ? QList<std::pair<const char *, const char *>>{
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "进货收货"), "TfrmCKJHOrder"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "进货退回"), "TfrmCKJHOrder"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "我方垫付"), "TfrmJHExpense"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "对方垫付"), "TfrmJHExpense"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "应付款"), "TfrmJHPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "预付款"), "TfrmJHPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "预付冲应付"), "TfrmJHPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "应付转预付"), "TfrmJHPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "直接付款"), "TfrmJHPay"}}
                    : QList<std::pair<const char *, const char *>>{
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "销售出货"), "TfrmCKXSOrder"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "销售退回"), "TfrmCKXSOrder"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "我方垫付"), "TfrmXSExpense"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "对方垫付"), "TfrmXSExpense"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "应收款"), "TfrmXSPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "预收款"), "TfrmXSPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "预收冲应收"), "TfrmXSPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "应收转预收"), "TfrmXSPay"},
                          {QT_TRANSLATE_NOOP("ReportDefinitions", "直接收款"), "TfrmXSPay"}};
        // Keeps the kind as untranslated source text, decoded as UTF-8. A kind missing from the
        // list has no window given for it here.
        for (const auto &[kind, bill] : kinds)
            ledger.kindBills.append({QString::fromUtf8(kind), QString::fromLatin1(bill)});
        // Carries the opening and closing columns BeAmount and EnAmount around the same movement
        // columns as the ledger, so the two windows can be compared column by column.
        ReportDefinition total = parameterised(
            payable ? dated("TfrmQryPayTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "应付款总帐"), "SQLQryPayTotal", 1,
                            {"SupplierCode", "BeAmount", "HKAmount", "FYAmount", "YFAmount", "FKAmount", "AdjustAmount",
                             "EnAmount"},
                            {name, code})
                    : dated("TfrmQryRecTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "应收款总帐"), "SQLQryRecTotal", 1,
                            {"ClientCode", "BeAmount", "HKAmount", "FYAmount", "YSAmount", "SKAmount", "AdjustAmount",
                             "EnAmount"},
                            {code, name}));
        // Set by hand and not with toDetail, because the target and the column names depend on the
        // side. It takes the name from ledger, which must be built first.
        total.drillTarget = ledger.className;
        // The row column and the panel field have the same name, for example SupplierCode for both
        // on the payable side.
        total.drillKeys = {DrillKey{code.hint, code.hint, false}};
        // The clicked partner's code and name fill the ledger's panel, and the ledger's parameters
        // read their values from exactly these two fields.
        total.copiedRowFields = {{code.hint, code.hint}, {name.hint, name.hint}};
        out << ledger << total;
    }
    return out;
}

// Gross margins, slow-moving goods, the monthly sales report, new goods and
// the price analyses.
QList<ReportDefinition> analysisReports()
{
    using From = NamedParam::From;
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "仓库名称"), "StoreName", 21, 3);
    const PanelField client = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户名称"), "ClientName", 21, 2);
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23);
    // Same column and label as typedName but with a fourth argument of 7. The margin windows use
    // this one; slow-moving goods, the monthly report and new goods use the typed one.
    const PanelField goodsName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 23, 7);
    const PanelField typedName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 23);
    const PanelField typeName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别名称"), "GoodsTypeName", 23);
    ReportDefinition goodsMargin =
        dated("TfrmQryXSMLGoosTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品销售毛利汇总表"), "SQLQryXSGoodsTotal", 0,
              {"GoodsCode", "Amount", "CKAmount", "ProfitAmount"}, {store, goodsCode, goodsName, client});
    // No drill button, but a double click opens the margin detail of the goods.
    goodsMargin.drillTarget = QStringLiteral("TfrmQryXSMLDetail");
    // GoodsCode of the clicked row picks the goods in the detail, which has a filter field of the
    // same name.
    goodsMargin.drillKeys = {key("GoodsCode")};
    // All four names occur in the panel of TfrmQryXSMLDetail as well. A filter renamed there has
    // to be renamed here too.
    goodsMargin.copiedFields = names({"StoreName", "GoodsCode", "GoodsName", "ClientName"});

    // Each of the ten filters listed here has a parameter of the same name in the chosenPeriod
    // call below, so adding a filter takes an entry in both places. The two quantity fields are
    // thresholds: their labels ask for less than in the case of sales and more than in the case of
    // stock.
    ReportDefinition slow = dated("TfrmQryXSZSTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "滞销商品统计表"), "SQLQryXSZSTotal",
                                  0, {"GoodsCode", "Quantity", "Amount", "OutQuantity", "OutCKAmount"},
                                  {pf(QT_TRANSLATE_NOOP("ReportDefinitions", "进货仓库名称"), "StoreName", 21, 3),
                                   pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门名称"), "DepartmentName", 21, 5),
                                   pf(QT_TRANSLATE_NOOP("ReportDefinitions", "业务员名称"), "EmployeeName", 21, 6), goodsCode,
                                   typedName, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别名称"), "GoodsTypeName", 23, 10),
                                   client, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户编号"), "ClientCode", 23),
                                   pf(QT_TRANSLATE_NOOP("ReportDefinitions", "实销数量小于"), "OutQuantity", 23),
                                   pf(QT_TRANSLATE_NOOP("ReportDefinitions", "库存数量大于"), "Quantity", 23)});
    // Both dates may stay empty: they bind as null.
    slow = chosenPeriod(slow, {{QStringLiteral("GoodsTypeName"), From::Text, QStringLiteral("GoodsTypeName"), 0},
                               {QStringLiteral("GoodsCode"), From::TrimmedText, QStringLiteral("GoodsCode"), 0},
                               {QStringLiteral("GoodsName"), From::TrimmedText, QStringLiteral("GoodsName"), 0},
                               {QStringLiteral("ClientCode"), From::TrimmedText, QStringLiteral("ClientCode"), 0},
                               {QStringLiteral("ClientName"), From::TrimmedText, QStringLiteral("ClientName"), 0},
                               {QStringLiteral("DepartmentName"), From::TrimmedText, QStringLiteral("DepartmentName"), 0},
                               {QStringLiteral("EmployeeName"), From::TrimmedText, QStringLiteral("EmployeeName"), 0},
                               {QStringLiteral("OutQuantity"), From::Number, QStringLiteral("OutQuantity"), 0},
                               {QStringLiteral("Quantity"), From::Number, QStringLiteral("Quantity"), 0},
                               {QStringLiteral("StoreName"), From::TrimmedText, QStringLiteral("StoreName"), 0}}, false);

    // Filled in by hand and not through dated(), because the window works on one month and has no
    // start and end date.
    ReportDefinition monthly;
    monthly.className = QStringLiteral("TfrmQryCKXSMonthTotal");
    monthly.caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "销售月报表"));
    monthly.sqlKey = QStringLiteral("SQLQryCKXSMonthTotal");
    // With an empty period field periodPanel() returns no date fields. The month editor in the
    // panel takes their place.
    monthly.periodField.clear();
    monthly.sumFields = names({"GoodsCode", "BeQuantity", "BeAmount", "SaleQuantity", "SaleCKAmount", "SaleReQuantity",
                               "SaleReCKAmount", "RealSaleQuantity", "RealSaleCKAmount", "EnQuantity", "EnAmount"});
    PanelField monthEdit = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "月份"), "MonthDate", 0);
    // Marks the field as a month editor. The two month parameters below read it by its name,
    // MonthDate.
    monthEdit.month = true;
    monthly.panel = {monthEdit, typedName, goodsCode, typeName};
    monthly.checksMonth = true;
    // The first two parameters both read MonthDate, once as the month itself and once as the
    // following month, so one editor supplies both limits of the period.
    monthly.params = {{QStringLiteral("MonthDate"), From::Month, QStringLiteral("MonthDate"), 0},
                      {QStringLiteral("MonthDateNext"), From::MonthNext, QStringLiteral("MonthDate"), 0},
                      {QStringLiteral("GoodsTypeName"), From::Text, QStringLiteral("GoodsTypeName"), 0},
                      {QStringLiteral("GoodsCode"), From::TrimmedText, QStringLiteral("GoodsCode"), 0},
                      {QStringLiteral("GoodsName"), From::TrimmedText, QStringLiteral("GoodsName"), 0}};

    // Copies the monthly report and then undoes its month handling. The period field stays empty
    // from the copy, so this window has no dates either.
    ReportDefinition newGoods = monthly;
    newGoods.className = QStringLiteral("TfrmQryNewGoodsTotal");
    newGoods.caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "新商品进销存统计"));
    newGoods.sqlKey = QStringLiteral("SQLQryNewGoodsTotal");
    newGoods.sumFields = names({"GoodsCode", "InQuantity", "InAmount", "OutQuantity", "OutAmount", "Quantity", "Amount"});
    // Replaces the whole panel, including the month editor. The next two lines belong with it: the
    // month check and the month parameters would otherwise refer to a field that is no longer
    // there.
    newGoods.panel = {typedName, goodsCode};
    newGoods.checksMonth = false;
    newGoods.params.clear();

    QList<ReportDefinition> prices;
    // Purchase first, then sales. The two windows differ in class, caption, statement and order of
    // filters, but share the parameters set after the choice.
    for (const bool purchase : {true, false}) {
        ReportDefinition d =
            purchase ? dated("TfrmQryCKJHCheckAlas", QT_TRANSLATE_NOOP("ReportDefinitions", "商品采购价格分析表"),
                             "SqlQryCKJHCheckAlas", 0, {"GoodsCode"},
                             {pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7),
                              pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 21)})
                     : dated("TfrmQryCKXSCheckAlas", QT_TRANSLATE_NOOP("ReportDefinitions", "商品销售价格分析表"),
                             "SqlQryCKXSCheckAlas", 0, {"GoodsCode"},
                             {pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 21),
                              pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7)});
        // Both panels contain GoodsCode and GoodsName, so the same two entries work for either
        // side.
        d = chosenPeriod(d, {{QStringLiteral("GoodsCode"), From::TrimmedText, QStringLiteral("GoodsCode"), 0},
                             {QStringLiteral("GoodsName"), From::TrimmedText, QStringLiteral("GoodsName"), 0}});
        prices << d;
    }
    // The margin windows, like the stock analyses above, show cost and margin
    // to every operator.
    return QList<ReportDefinition>{
               dated("TfrmQryXSMLClientTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "客户销售毛利汇总表"),
                     "SQLQryXSMLClientTotal", 0, {"ClientCode", "Amount", "CKAmount", "ProfitAmount"},
                     {store, client, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户编号"), "ClientCode", 21)}),
               goodsMargin,
               toBill(dated("TfrmQryXSMLDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售毛利明细表"), "SQLQryXSMLDetail",
                            2, {"GoodsCode", "Quantity", "Amount", "CKAmount", "ProfitAmount"}, {store, goodsCode, goodsName, client}),
                      "TfrmCKXSOrder"),
               toBill(dated("TfrmQryXSMLOrderDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "销售按单毛利"),
                            "SQLQryXSMLOrderDetail", 2, {"Type", "Amount", "CKAmount", "ProfitAmount"}, {store, client}),
                      "TfrmCKXSOrder"),
               slow,
               monthly,
               newGoods,
           } +
           prices;
}

// Master production plans, manufacturing orders, production in-store bills
// and the material issue and return bills. Their cost columns show to every
// operator who may open them, as the other production figures do.
QList<ReportDefinition> productionReports()
{
    using From = NamedParam::From;
    // The variables ending in Has differ from their plain namesakes in the third argument only, 23
    // in place of 21. Check which one a window uses before swapping them, since label and column
    // look the same.
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 21);
    const PanelField goodsName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7);
    // The three workshop and department variants all read DepartmentName and differ in label only,
    // so a value can pass between windows that use different ones.
    const PanelField workshop = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门车间"), "DepartmentName", 21, 5);
    const PanelField workshopName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门车间名称"), "DepartmentName", 21, 5);
    const PanelField workshopCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门车间编号"), "DepartmentCode", 23);
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 21);
    const PanelField orderNoHas = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    const PanelField inStore = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "入库仓库名称"), "StoreName", 21, 3);
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "进货仓库名称"), "StoreName", 21, 3);
    const PanelField department = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "部门名称"), "DepartmentName", 21, 5);
    const PanelField goodsCodeHas = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 23);

    // Despite its class name this is a summary, and it is the middle of a longer chain: the
    // in-store summaries by goods and by department open it, it opens TfrmQrySCManuDetail_TT, and
    // that one opens the TfrmSCManuOrder bill.
    ReportDefinition manuTotal = toDetail(
        dated("TfrmQrySCManuDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "加工单汇总表"), "SqlQrySCManuDetail", 1,
              {"OrderNo", "JGQuantity", "InStoreQty", "UnFinishQty"}, {goodsCode, goodsName, workshop, orderNo}),
        "TfrmQrySCManuDetail_TT", {key("OrderNo")}, names({"OrderNo"}));
    // Only the bill number goes over; the detail keeps its own period.
    manuTotal.drillCopiesDates = false;
    // Targets the order summary and not a bill list, so one goods row leads to all manufacturing
    // orders for those goods.
    ReportDefinition goodsInStore = toDetail(
        dated("TfrmQrySCInStoreGoodsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品生产入库汇总表"),
              "SqlQrySCInStoreGoodsTotal", 1, {"GoodsCode", "JGQuantity", "InStoreQty", "UnFinishQty"}, {goodsCode, goodsName}),
        "TfrmQrySCManuDetail", {key("GoodsCode")}, {});
    // The goods come from the clicked row and not from the filter panel, which may be empty or
    // match many goods.
    goodsInStore.copiedRowFields = {{QStringLiteral("GoodsCode"), QStringLiteral("GoodsCode")},
                                    {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")}};
    ReportDefinition departmentInStore = toDetail(
        dated("TfrmQrySCInStoreDepTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "部门生产入库汇总表"),
              "SqlQrySCInStoreDepTotal", 1, {"GoodsCode", "JGQuantity", "InStoreQty", "UnFinishQty"},
              {goodsCodeHas, goodsName, workshopName, workshopCode}),
        "TfrmQrySCManuDetail", {key("GoodsCode")}, {});
    // Takes a copy of the two goods pairs. The append below then adds the department to this copy
    // alone; goodsInStore keeps its two pairs.
    departmentInStore.copiedRowFields = goodsInStore.copiedRowFields;
    departmentInStore.copiedRowFields.append({QStringLiteral("DepartmentName"), QStringLiteral("DepartmentName")});
    ReportDefinition inStoreTotal = toDetail(
        dated("TfrmQrySCInStoreTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "生产验收入库汇总表"), "SqlQrySCInStoreTotal", 1,
              {"OrderNO", "Quantity", "CKAmount"}, {orderNoHas, inStore, workshop}),
        "TfrmQrySCInStoreDetail", {key("OrderNo")}, {});
    // All three names have a field in the detail's panel, so the detail shows which bill, workshop
    // and store it was opened for.
    inStoreTotal.copiedRowFields = {{QStringLiteral("OrderNo"), QStringLiteral("OrderNo")},
                                    {QStringLiteral("DepartmentName"), QStringLiteral("DepartmentName")},
                                    {QStringLiteral("StoreName"), QStringLiteral("StoreName")}};

    QList<ReportDefinition> taken;
    // First the issues by goods, then those by workshop. Both get the goods parameters, and the
    // second gets two more.
    for (const bool byDepartment : {false, true}) {
        ReportDefinition d =
            byDepartment
                ? dated("TfrmQrySCTakeDepGoodsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "部门车间领料汇总表"),
                        "SqlQrySCTakeDepGoodsTotal", 0, {"DepartmentName", "TakeQty", "ReturnQty", "UsedQty"},
                        {goodsCodeHas, goodsName, workshopName, workshopCode})
                : dated("TfrmQrySCTakeGoodsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "商品领料汇总表"),
                        "SqlQrySCTakeGoodsTotal", 0, {"GoodsCode", "TakeQty", "ReturnQty", "UsedQty"},
                        {goodsCodeHas, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 23, 7)});
        // Has to come before the department entries: they are added to the parameters of the
        // definition that this call returns.
        d = chosenPeriod(d, {{QStringLiteral("GoodsCode"), From::TrimmedText, QStringLiteral("GoodsCode"), 0},
                             {QStringLiteral("GoodsName"), From::TrimmedText, QStringLiteral("GoodsName"), 0}});
        // Only the workshop window has DepartmentCode and DepartmentName in its panel, so only its
        // statement may be given these parameters.
        if (byDepartment)
            d.params += QList<NamedParam>{{QStringLiteral("DepartmentCode"), From::TrimmedText, QStringLiteral("DepartmentCode"), 0},
                                          {QStringLiteral("DepartmentName"), From::TrimmedText, QStringLiteral("DepartmentName"), 0}};
        taken << d;
    }
    // Details and summaries stand next to each other here, but the links between them are the
    // class names. The prepared definitions are copied in, so they must be complete at this point;
    // the two issue totals follow at the end.
    return QList<ReportDefinition>{
               toBill(dated("TfrmQrySCMPDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "主生产计划单汇总表"), "SqlQrySCMPDetail",
                            2, {"GoodsCode", "Quantity", "ManuQuantity"}, {goodsCode, goodsName}),
                      "TfrmSCMPlan"),
               dated("TfrmQrySCMPTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "主生产计划商品汇总表"), "SqlQrySCMPTotal", 0,
                     {"GoodsCode", "Quantity", "ManuQuantity"}, {goodsCode, goodsName}),
               manuTotal,
               toBill(dated("TfrmQrySCManuDetail_TT", QT_TRANSLATE_NOOP("ReportDefinitions", "加工单明细表"),
                            "SqlQrySCManuDetail_TT", 2, {"OrderNo", "Quantity", "TakeQuantity", "UsedQty"}, {orderNo}),
                      "TfrmSCManuOrder"),
               goodsInStore,
               departmentInStore,
               inStoreTotal,
               toBill(dated("TfrmQrySCInStoreDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "生产验收入库明细表"),
                            "SqlSqySCInStoreDetail", 2, {"OrderNo", "Quantity"}, {inStore, workshop, orderNoHas}),
                      "TfrmSCInStoreOrder"),
               toDetail(dated("TfrmQryTakeMateriTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "领料单汇总表"),
                              "SQLQryTakeMateriTotal", 1, {}, {orderNoHas, store, department}),
                        "TfrmQryTakeMaterialDetail", {key("OrderNo")}, {}),
               toBill(dated("TfrmQryTakeMaterialDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "领料单明细表"),
                            "SQLQryTakeMaterialDetail", 2, {}, {orderNoHas, store, department}),
                      "TfrmSCTakeMaterial"),
               toDetail(dated("TfrmQryTakeReMaterialTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "退料单汇总表"),
                              "QryTakeReMaterialTotal", 1, {}, {orderNoHas, store, department}),
                        "TfrmQryTakeReMaterialDetail", {key("OrderNo")}, {}),
               toBill(dated("TfrmQryTakeReMaterialDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "退料单明细表"),
                            "SQLQryTakeReMaterialDetail", 2, {}, {orderNoHas, store, department}),
                      "TfrmReturnMaterial"),
           } +
           taken;
}
} // namespace

// Gives the start and end date fields for a period column. An empty name means that the window has
// no period and yields an empty list, so the result can be added to other panel fields without a
// test.
QList<PanelField> periodPanel(const QString &field)
{
    if (field.isEmpty())
        return {};
    // Both fields carry the same column name, and only the codes 31 and 32 tell the start from the
    // end. Code that looks up a panel field by name alone cannot distinguish them.
    return {PanelField{field, defTr("开始日期"), 31, 0}, PanelField{field, defTr("结束日期"), 32, 0}};
}

// Returns the one shared catalogue. The reference stays valid for the life of the process, so
// pointers into the list may be kept; the caller must not try to change or free anything.
const QList<ReportDefinition> &reportDefinitions()
{
    // Built on the first call, and C++ guarantees that this happens once even if several threads
    // arrive together. Captions and labels made with defTr are stored as finished strings then, so
    // a translator has to be installed before the first call; a later change of language does not
    // reach them.
    static const QList<ReportDefinition> all = [] {
        QList<ReportDefinition> out;
        out += purchaseReports();
        // Called twice, false for purchases and true for sales below, each time adding ten
        // windows. The order of these lines is the order in which the catalogue is walked.
        out += stockLineReports(false);
        out += salesOrderReports();
        out += stockLineReports(true);
        out += expenseReports();
        out += moneyBillReports();
        out += accountReports();
        out += followUpReports();
        out += stockReports();
        out += partnerLedgerReports();
        out += analysisReports();
        out += productionReports();
        out += reportbuild::tillReports();
        out += reportbuild::handHeldReports();
        out += clientAndOfficeReports();
        out += bomReports();
        return out;
    }();
    return all;
}

// Searches from the front and compares the class name exactly, including case. If two definitions
// had the same name, the first would win and the later one would never be found. An unknown name
// gives nullptr, so test the result before using it; the pointer is not owned by the caller.
const ReportDefinition *findReportDefinition(const QString &className)
{
    // Must stay a reference: the address returned is that of the element in the static list. With
    // a copy as loop variable the pointer would dangle as soon as the function returned.
    for (const ReportDefinition &d : reportDefinitions())
        if (d.className == className)
            return &d;
    return nullptr;
}

} // namespace tolvex
