/*
 * Builds report definitions as plain data: window class name, caption, SQL key, summed columns,
 * filter panel and drill target. No query runs here. Each function first prepares the filter
 * fields that several reports share, then assembles the summaries, sets extra members on them, and
 * returns the finished list by value. A summary reaches its detail through a class name held as a
 * string, so renaming one side compiles but breaks the link. Neither function keeps state, so
 * every call yields fresh, independent definitions.
 */
#include "reports/ReportDefinitionBuild.h"

namespace tolvex::reportbuild {

// The tills' uploaded sales by goods, cashier, sales assistant, counter
// group, card, shop and goods type; card points, withdrawals and lay-bys.
// Every detail opens the till sale record of its row.
QList<ReportDefinition> tillReports()
{
    // A string literal lives for the whole run, so this pointer stays valid however long a
    // definition might hold on to it.
    const char *sale = "TfrmQTSaleOrder";
    // QT_TRANSLATE_NOOP only marks the text for extraction and yields it unchanged. The Chinese
    // source text is therefore also the lookup key: editing it, or the ReportDefinitions context,
    // orphans the existing translation.
    const PanelField goodsName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品名称"), "GoodsName", 21, 7);
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "仓库名称"), "StoreName", 21, 3);
    // The caption speaks of the goods type's name, but the field behind it is AutoCode. Anything
    // that prefills this filter has to address it as AutoCode.
    const PanelField goodsType = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品类别名称"), "AutoCode", 21, 10);
    const PanelField goodsCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "商品编号"), "GoodsCode", 21);
    const PanelField cashierCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "收银员编号"), "CashierCode", 21);
    const PanelField cashierName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "收银员名称"), "CashierName", 21, 13);
    // The sales assistant's fields filter in the summary as in the detail.
    const PanelField guideName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "导购员名称"), "EmployeeName", 21, 60);
    const PanelField guideCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "导购员编号"), "EmployeeCode", 21);
    const PanelField counterCode = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "柜组编号"), "ShopTemCode", 21);
    const PanelField counterName = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "柜组名称"), "ShopTemName", 21);
    // Shared by the card summary, its detail and the points report, so a change here alters the
    // filter in all three.
    const PanelField card = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "卡编号"), "CardsCode", 23);

    ReportDefinition goodsTotal = toDetail(
        dated("TfrmQryQTXSGoodsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "前台按商品销售汇总表"), "SQLQryQTXSGoodsTotal", 1,
              {"GoodsCode", "Quantity", "Amount"}, {goodsName, store, goodsType, goodsCode}),
        "TfrmQryQTXSGoodsDetail", {key("GoodsCode")}, {});
    // Each pair runs from the summary row's column to the detail's filter field. The order matters
    // in the first pair, where the names differ: a row whose GoodsTypeName is Drinks fills the
    // AutoCode filter with Drinks. Swapped, it would look for a row column AutoCode and a filter
    // GoodsTypeName, which the goods panel does not have.
    goodsTotal.copiedRowFields = {{QStringLiteral("GoodsTypeName"), QStringLiteral("AutoCode")},
                                  {QStringLiteral("GoodsCode"), QStringLiteral("GoodsCode")},
                                  {QStringLiteral("GoodsName"), QStringLiteral("GoodsName")},
                                  {QStringLiteral("StoreName"), QStringLiteral("StoreName")}};

    // The key's last argument, true, is also given for the sales assistant and counter group,
    // whose code can be missing from a sale. The goods and card keys leave it at its default.
    // Dropping it would treat those groupings like goods, where no row for a missing code is
    // expected.
    ReportDefinition cashierTotal = toDetail(
        dated("TfrmQryQTXSCashierTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "前台收银员收银汇总表"), "SQLQryQTXSCashierTotal", 1,
              {"CashierCode", "CashAmount", "CardAmount", "RealAmount", "AdjustAmount", "Amount"}, {cashierCode, cashierName}),
        "TfrmQryQTXSCashierDetail", {key("CashierCode", nullptr, true)}, {});
    cashierTotal.copiedRowFields = {{QStringLiteral("CashierName"), QStringLiteral("CashierName")},
                                    {QStringLiteral("CashierCode"), QStringLiteral("CashierCode")}};

    // A sale without a sales assistant (or whose assistant has no counter
    // group) is a row of its own, and its drill finds exactly those sales.
    ReportDefinition guideTotal = toDetail(
        dated("TfrmQryQTXSEmployeeTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "前台按导购员销售汇总"), "SQLQryQTXSEmployeeTotal",
              1, {"EmployeeCode", "Quantity", "Amount"}, {guideCode, guideName}),
        "TfrmQryQTXSEmployeeDetail", {key("EmployeeCode", nullptr, true)}, {});
    guideTotal.copiedRowFields = {{QStringLiteral("EmployeeName"), QStringLiteral("EmployeeName")},
                                  {QStringLiteral("EmployeeCode"), QStringLiteral("EmployeeCode")}};

    ReportDefinition counterTotal = toDetail(
        dated("TfrmQryQTXSShopTemTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "前台柜组销售汇总表"), "SqlQryQTXSShopTemTotal", 1,
              {"ShopTemCode", "Quantity", "Amount"}, {counterCode, counterName}),
        "TfrmQryQTXSShopTemDetail", {key("ShopTemCode", nullptr, true)}, {});
    counterTotal.copiedRowFields = {{QStringLiteral("ShopTemName"), QStringLiteral("ShopTemName")},
                                    {QStringLiteral("ShopTemCode"), QStringLiteral("ShopTemCode")}};

    // The row column, the drill key and the filter field are all CardsCode here, so the single
    // copied pair maps the name to itself.
    ReportDefinition cardTotal = toDetail(
        dated("TfrmQryQTCardTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "会员卡/储值卡销售汇总表"), "SqlQryQTCardTotal", 1,
              {"CardsCode", "CardAmount", "CashAmount", "AdjustAmount", "Amount"}, {card}),
        "TfrmQryCardsDetail", {key("CardsCode")}, {});
    cardTotal.copiedRowFields = {{QStringLiteral("CardsCode"), QStringLiteral("CardsCode")}};

    // Card points are a standing balance per card rather than sales within dates, so there is no
    // period. The panel assigned below is the whole panel, with the card as its one filter.
    ReportDefinition points = undated("TfrmQryCardsTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "卡类积分情况表"),
                                      "SqlQryQTCardsTotal");
    points.sumFields = names({"CardsCode", "PointTotal"});
    points.panel = {card};

    // Filled in member by member because its period runs on OverTime, which is named explicitly.
    ReportDefinition withdrawals;
    withdrawals.className = QStringLiteral("TfrmQryQTOverTotal");
    withdrawals.caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "前台收银员取款汇总表"));
    withdrawals.sqlKey = QStringLiteral("SQLQryQTOverTotal");
    withdrawals.periodField = QStringLiteral("OverTime");
    withdrawals.sumFields = names({"CashierCode", "GetAmount"});
    // periodField must already be set here, since the period's filter fields are made from it.
    // Moved above that assignment, this line would build them from an empty name. The cashier
    // filter follows them.
    withdrawals.panel = periodPanel(withdrawals.periodField) + QList<PanelField>{cashierCode};

    ReportDefinition goodsTypes =
        dated("TfrmQryQTDay", QT_TRANSLATE_NOOP("ReportDefinitions", "前台商品类别销售汇总表"), "SqlQryQTDay", 0,
              {"ShopName", "Amount"}, {goodsType, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "零售店名"), "ShopName", 23)});
    goodsTypes.periodExplain = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "[ Time:This month ]"));

    ReportDefinition layBys =
        dated("TfrmQryLayBy", QT_TRANSLATE_NOOP("ReportDefinitions", "Layby 汇总表"), "SQLQryQryLayBy", 0,
              {"OrderNo", "CashAmount", "Card1Amount", "BankCardAmount", "Deposit", "Balance", "Amount"},
              {pf(QT_TRANSLATE_NOOP("ReportDefinitions", "Bill No."), "OrderNo", 23)});
    // The builder puts the two period bounds at the front of the panel, ahead of the bill number
    // passed in, so indexes 0 and 1 are the start and end dates. Placing another field before them
    // would put these captions on the wrong filters, and a panel with fewer than two entries would
    // be indexed out of range.
    layBys.panel[0].caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "Beginning Date"));
    layBys.panel[1].caption = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "Ending Date"));
    layBys.periodExplain = defTr(QT_TRANSLATE_NOOP("ReportDefinitions", "[时间段:本月 ]"));

    // Five summaries come first, each followed by the detail it drills into; five reports without
    // a drill close the list. The list copies the named definitions, so changes to them have to be
    // made above. The shop summary passes no filters of its own and keeps just the period fields.
    return {
        goodsTotal,
        toBill(dated("TfrmQryQTXSGoodsDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "前台销售明细表"), "SQLQryQTXSGoodsDetail", 2,
                     {"OrderNo", "Quantity", "DisAmount", "Amount"}, {goodsName, store, goodsType, goodsCode}),
               sale),
        cashierTotal,
        toBill(dated("TfrmQryQTXSCashierDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "前台收银员收款明细表"),
                     "SQLQryQTXSCashierDetail", 2, {"OrderNo", "CashAmount", "CardAmount", "RealAmount", "AdjustAmount", "Amount"},
                     {cashierCode, cashierName}),
               sale),
        guideTotal,
        toBill(dated("TfrmQryQTXSEmployeeDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "前台导购员销售明细表"),
                     "SQLQryQTXSEmployeeDetail", 2, {"OrderNo", "Quantity", "Amount"}, {guideName, guideCode}),
               sale),
        counterTotal,
        toBill(dated("TfrmQryQTXSShopTemDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "前台柜组销售明细表"),
                     "SqlQryQTXSShopTemDetail", 2, {"OrderNo", "Quantity", "Amount"}, {counterName, counterCode}),
               sale),
        cardTotal,
        toBill(dated("TfrmQryCardsDetail", QT_TRANSLATE_NOOP("ReportDefinitions", "会员卡/储值卡消费明细表"), "SqlQryQTCarddetail", 2,
                     {"OrderNo", "Quantity", "Amount"}, {card}),
               sale),
        points,
        withdrawals,
        dated("TfrmQryShopSaleT", QT_TRANSLATE_NOOP("ReportDefinitions", "零售店销售汇总表"), "SQLQryShopSaleT", 0,
              {"ShopCode", "CashAmount", "BankCardAmount", "RealAmount", "AdjustAmount", "Amount"}, {}),
        goodsTypes,
        layBys,
    };
}

// The purchase receipts and sales deliveries entered on hand-held terminals:
// the ordinary summaries kept to the terminals' operator. The restriction is
// program text, parenthesised ahead of whatever the operator adds, and the
// drill hands over only the operator's own condition and the bill number.
QList<ReportDefinition> handHeldReports()
{
    const PanelField orderNo = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "单据编号"), "OrderNo", 23);
    // Filters on StoreName like the sales report below, but captioned as the receiving warehouse.
    // Sales needs the issuing warehouse's caption and so builds its own field.
    const PanelField store = pf(QT_TRANSLATE_NOOP("ReportDefinitions", "进货仓库名称"), "StoreName", 21, 3);
    ReportDefinition purchases = toDetail(
        dated("TfrmMBQryJHTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "手机端采购汇总"), "SQLQryCKJHCheckTotal", 1,
              {"OrderNo", "Quantity", "BuyAmount", "TaxAmount", "Amount"},
              {pf(QT_TRANSLATE_NOOP("ReportDefinitions", "供应商名称"), "SupplierName", 21, 1), orderNo, store}),
        "TfrmQryCKJHCheckDetail", {key("OrderNo")}, names({"SupplierName"}));
    // The operator name is data compared with the stored value, so it stays outside translation; a
    // translated text would match no bills. The IN test keeps or drops rows without joining, so it
    // cannot duplicate them and inflate the sums. The drill needs no copy of it, because the bill
    // number it passes comes from a row that already met the condition.
    purchases.fixedCondition = QStringLiteral("OrderNo IN (SELECT h.OrderNo FROM CKJHCheck h WHERE h.Operator = '手机端用户')");

    ReportDefinition sales = toDetail(
        dated("TfrmQryMBSaleTotal", QT_TRANSLATE_NOOP("ReportDefinitions", "手机端销售汇总表"), "SQLQryCKXSCheckTotal", 1,
              {"OrderNo", "Quantity", "SaleAmount", "CKAmount", "TaxAmount", "Amount"},
              {orderNo, pf(QT_TRANSLATE_NOOP("ReportDefinitions", "客户称"), "ClientName", 21, 2),
               pf(QT_TRANSLATE_NOOP("ReportDefinitions", "出货仓库名称"), "StoreName", 21, 3)}),
        "TfrmQryCKXSCheckDetail", {key("OrderNo")}, names({"ClientName"}));
    sales.fixedCondition = QStringLiteral("OrderNo IN (SELECT h.OrderNo FROM CKXSCheck h WHERE h.Operator = '手机端用户')");
    // CKAmount must be spelled as in the summed columns above, since it is matched by name. The
    // purchase summary names no cost column.
    sales.costColumns = names({"CKAmount"});
    return {purchases, sales};
}

} // namespace tolvex::reportbuild
