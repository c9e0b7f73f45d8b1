/*
 * Holds the main menu as one constant table and answers look-ups on it. Each row is built by
 * sub(), win() or cmd() and names its parent by item name, so the rows form a tree without
 * pointers between them. Captions stay in their source language in the table and are translated
 * when captionText() is called. The look-ups scan from the top, so row order decides which row is
 * found when a window class occurs more than once. VersionPrc() leaves the rows untouched and
 * returns the visibility that follows from their rules and two switches.
 */
#include "foundation/mainwindow/MainMenuTable.h"

#include <QCoreApplication>
#include <QSet>

namespace tolvex {

namespace {

constexpr bool H = true;  // hidden in the menu's definition
// Marks the till menu and the till reports. VersionPrc() ties them to blnPosFlag, so one switch
// shows or hides the whole group.
constexpr MenuRule P = MenuRule::PosOnly;
// Marks rows that VersionPrc() reports as not visible whatever the switches say. Several of them
// carry hidden = false, so that flag alone does not tell whether such a row is to be shown.
constexpr MenuRule X = MenuRule::HiddenInEdition;
// Forces a row to visible in VersionPrc(), without regard to its hidden flag. In this table only
// NBarCode uses it.
constexpr MenuRule V = MenuRule::ShownInEdition;
// Ties a row to blnUseOA. Only the sub-menu NFZOA carries it; the two windows below it have no
// rule and get no entry of their own.
constexpr MenuRule O = MenuRule::OaOnly;
// The default of sub() and win(). VersionPrc() has nothing to say about such a row, which leaves
// its hidden flag as the only statement on visibility.
constexpr MenuRule R0 = MenuRule::None;
// The default mode of win(), so a row without a mode is an MdiSingle window.
constexpr OpenMode Single = OpenMode::MdiSingle;
// Used by just three rows: NJBPayType, NXTUser and N62.
constexpr OpenMode New = OpenMode::MdiNew;
// For rows whose window class is opened as a dialog, such as NJBGoodsType.
constexpr OpenMode Dlg = OpenMode::Dialog;

// A sub-menu.
constexpr MainMenuItem sub(const char *name, const char *caption, const char *parent, bool hidden = false,
                           MenuRule rule = R0)
{
    // The values are given by position, so a change in the field order of MainMenuItem must be
    // repeated here and in the two helpers below. Unused texts are empty strings rather than null
    // pointers.
    return {name, caption, parent, "", OpenMode::None, hidden, rule, MenuCommand::None, ""};
}

// An item that opens a window.
constexpr MainMenuItem win(const char *name, const char *caption, const char *parent, const char *cls,
                           OpenMode mode = Single, bool hidden = false, MenuRule rule = R0)
{
    // Unlike sub(), this takes the mode before the hidden flag. A row that needs only a rule must
    // therefore spell out both earlier arguments, as NQTShop does with Single, false, P. Passing H
    // in the place of the mode does not compile, because a bool does not convert to an
    // enumeration.
    return {name, caption, parent, cls, mode, hidden, rule, MenuCommand::None, ""};
}

// An item that runs a command of the main window.
constexpr MainMenuItem cmd(const char *name, const char *caption, const char *parent, MenuCommand command,
                           const char *shortcut = "")
{
    // Takes neither a hidden flag nor a rule, so a command row is defined as visible and gets no
    // entry from VersionPrc(). The shortcut is kept as text; NHelpDocunment is the one row that
    // gives it, with F1.
    return {name, caption, parent, "", OpenMode::None, false, R0, command, shortcut};
}

// Marks a caption for Qt's translation tools and leaves the literal itself unchanged, which is
// what allows it in constant data. The context MainMenu must stay the same as in captionText().
// The caption is also the look-up key, so changing a single character of it, even a space,
// detaches it from its existing translation.
#define TR(text) QT_TRANSLATE_NOOP("MainMenu", text)

// An empty parent puts a row at the top level. Each sub-menu stands above the rows that name it as
// parent, as NJB, N28, N25 and NJBEmployee do in turn, so a single pass from the top can find
// every parent already made; keep this order when adding rows. A window class may occur in several
// rows, but item names have to differ by more than case, because findMainMenuItem() ignores case
// and stops at the first match.
const MainMenuItem kMenu[] = {
    // Base data
    sub("NJB", TR("资料管理(&A)"), ""),
    win("NJBCompany", TR("本单位信息"), "NJB", "TfrmOrgan", Dlg, H),
    win("NJBSupplier", TR("供应商资料"), "NJB", "TfrmSupplierInfo"),
    win("NJBClient", TR("客户资料"), "NJB", "TfrmClientInfo"),
    win("NJBGoods", TR("商品资料"), "NJB", "TfrmGoodsInfo"),
    win("NJBStore", TR("仓库资料"), "NJB", "TfrmStoreInfo"),
    sub("N27", TR("类别资料"), "NJB"),
    win("NJBGoodsType", TR("商品类别"), "N27", "TfrmGoodsType", Dlg),
    win("N30", TR("品牌资料"), "N27", "TfrmBrandInfo"),
    win("NJBSupplierType", TR("供应商类别"), "N27", "TfrmSupplierType", Dlg),
    win("NJBClientType", TR("客户类别"), "N27", "TfrmClientTpye", Dlg),
    win("NJBClientLevel", TR("客户级别"), "N27", "TfrmClientLevelInfo", Single, H),
    sub("N28", TR("其他资料"), "NJB"),
    sub("N25", TR("企业资料"), "N28"),
    win("NJBEmployee", TR("员工资料"), "N25", "TfrmEmployeeInfo"),
    win("NJBDepartment", TR("部门资料"), "N25", "TfrmDepartMent", Dlg),
    win("NJBAccount", TR("会计科目"), "N28", "TfrmAccountObj", Dlg, H),
    win("NJBPayKind", TR("结算方式"), "N28", "TfrmBalanceType", Dlg, H),
    win("NJBPayType", TR("结算帐户"), "N28", "TfrmRePayTypeInfo", New),
    sub("N49", TR("费用/收入资料"), "N28"),
    win("NJBExpenseType", TR("费用/收入项目类别"), "N49", "TfrmExpenseType", Dlg),
    win("NJBExpense", TR("费用/收入项目资料"), "N49", "TfrmExpenseInfo"),
    win("NJBOtherInOut", TR("其他收发货类型"), "N28", "TfrmInOutTypeInFo"),
    win("NJBSetGoodsPrice", TR("设置商品价格"), "N28", "TfrmSetGoodsPrice"),
    win("NJBInitStore", TR("期初库存商品录入"), "NJB", "TfrmInitStoreGoods"),
    win("NBarCode", TR("条码标签打印"), "NJB", "TfrmPrintBarcode", Dlg, false, V),
    win("NJBImport", TR("基本资料导入"), "NJB", "TfrmImportBaseInfo", Dlg),

    // Till
    sub("NQT", TR("前台管理(&B)"), "", false, P),
    win("NQTShop", TR("零售店资料"), "NQT", "TfrmShopInfo", Single, false, P),
    win("NQTShopTem", TR("柜组资料"), "NQT", "TfrmShopTemInfo", Single, false, P),
    win("NQTEmployee", TR("导购员/柜组设置"), "NQT", "TfrmEmployeeInfo", Single, false, P),
    win("NQTCahier", TR("收银员资料"), "NQT", "TfrmCashierInfo", Single, false, P),
    win("NQTSysSet", TR("零售店参数设置"), "NQT", "TfrmSHOPSysSet", Dlg, false, P),
    win("NQTCards", TR("会员卡/储值卡资料"), "NQT", "TfrmCardsInfo", Single, false, P),
    win("NQTPointDoscount", TR("累计积分折扣率设置"), "NQT", "TfrmCardDiscount", Single, false, P),
    win("NQTCardADD", TR("储值卡冲值录入"), "NQT", "TfrmAddCardAmount", Single, false, P),
    win("N50", TR("购物劵/礼劵资料"), "NQT", "TfrmVoucherInfo", Single, false, P),
    win("NQTDayCollate", TR("零售数据日结"), "NQT", "TfrmQTDaySale_Total", Dlg, false, P),
    win("NQTSaleOrder", TR("前台零售单"), "NQT", "TfrmQTSaleOrder", Single, false, P),
    win("NQTCashierLog", TR("收银员交接班日志"), "NQT", "TfrmQTOnOverLog", Single, false, P),

    // Purchase
    sub("NJH", TR("采购管理(&C)"), ""),
    win("NJHORder", TR("采购订单"), "NJH", "TfrmBuyOrder"),
    win("NJHReORder", TR("采购退回单"), "NJH", "TfrmBuyReturnOrder", Single, H),
    win("NCKBuyOrder", TR("采购入库单"), "NJH", "TfrmCKJHOrder"),
    win("NJHExpense", TR("采购费用单"), "NJH", "TfrmJHExpense", Single, H),
    win("NJHPay", TR("采购付款单"), "NJH", "TfrmJHPay"),
    sub("NJHReport", TR("单据报表"), "NJH"),
    win("N90", TR("采购订单汇总表"), "NJHReport", "TfrmQryJHOrderTotal"),
    win("N91", TR("采购订单明细表"), "NJHReport", "TfrmQryJHOrderDetail"),
    win("N93", TR("采购退回单汇总表"), "NJHReport", "TfrmQryJHReOederTatol", Single, H),
    win("N94", TR("采购退回单明细表"), "NJHReport", "TfrmQryJHReturnOrderDetail", Single, H),
    win("N116", TR("采购入库单汇总表"), "NJHReport", "TfrmQryCKJHCheckTotal"),
    win("N117", TR("采购入库单明细表"), "NJHReport", "TfrmQryCKJHCheckDetail"),
    win("N103", TR("采购费用单汇总表"), "NJHReport", "TfrmQryJHExpenseTotal", Single, H),
    win("N104", TR("采购费用单明细表"), "NJHReport", "TfrmQryJHExpenseDetail", Single, H),
    win("N106", TR("采购付款单汇总表"), "NJHReport", "TfrmQryJHPayTotal"),
    win("N107", TR("采购付款单明细表"), "NJHReport", "TfrmQryJHPayDetail"),

    // Sales
    sub("NXS", TR("销售管理(&D)"), ""),
    win("NXSOrder", TR("销售订单"), "NXS", "TfrmSaleOrder"),
    win("NXSReOrder", TR("销售退回单"), "NXS", "TfrmSaleReturnOrder", Single, H),
    win("NCKSaleORder", TR("销售出库单"), "NXS", "TfrmCKXSOrder"),
    win("NXSExpense", TR("销售费用单"), "NXS", "TfrmXSExpense", Single, H),
    win("NXSPay", TR("销售收款单"), "NXS", "TfrmXSPay"),
    sub("NXSReport", TR("单据报表"), "NXS"),
    win("N97", TR("销售订单汇总表"), "NXSReport", "TfrmQryXSOrderTatol"),
    win("N98", TR("销售订单明细表"), "NXSReport", "TfrmQryXSOrderDetail"),
    win("N100", TR("销售退回单汇总表"), "NXSReport", "TfrmQryXSReOrderTotal", Single, H),
    win("N101", TR("销售退回单明细表"), "NXSReport", "TfrmQryXSReOrderDetail", Single, H),
    win("N119", TR("销售出库单汇总表"), "NXSReport", "TfrmQryCKXSCheckTotal"),
    win("N120", TR("销售出库单明细表"), "NXSReport", "TfrmQryCKXSCheckDetail"),
    win("N109", TR("销售费用单汇总表"), "NXSReport", "TfrmQryXSExpenseTotal", Single, H),
    win("N110", TR("销售费用单明细表"), "NXSReport", "TfrmQryXSExpenseDetail", Single, H),
    win("N112", TR("销售收款单汇总表"), "NXSReport", "TfrmQryXSReceiveTotal"),
    win("N113", TR("销售收款单明细表"), "NXSReport", "TfrmQryXSReceiveDetail"),

    // Stock
    sub("NCK", TR("仓库管理(&E)"), ""),
    win("NCKMove", TR("仓库调拨单"), "NCK", "TfrmCKMove"),
    win("NCKOtherInOut", TR("其他收发货单"), "NCK", "TfrmCKOtherInOut"),
    win("NCKCombine", TR("组装单"), "NCK", "TfrmCKCombine"),
    win("NCKDepart", TR("拆卸单"), "NCK", "TfrmCKDepart"),
    sub("NCKTakeMaterial", TR("领料/退料单"), "NCK"),
    win("NSCTakeOrder", TR("领料单"), "NCKTakeMaterial", "TfrmSCTakeMaterial"),
    win("NSCTakeReOrder", TR("退料单"), "NCKTakeMaterial", "TfrmReturnMaterial"),
    win("N16", TR("领料单汇总表"), "NCKTakeMaterial", "TfrmQryTakeMateriTotal"),
    win("N17", TR("领料单明细表"), "NCKTakeMaterial", "TfrmQryTakeMaterialDetail"),
    win("N19", TR("退料单汇总表"), "NCKTakeMaterial", "TfrmQryTakeReMaterialTotal"),
    win("N21", TR("退料单明细表"), "NCKTakeMaterial", "TfrmQryTakeReMaterialDetail"),
    win("NCKLose", TR("报损单"), "NCK", "TfrmCKLose"),
    sub("N72", TR("盘点管理"), "NCK"),
    win("NCKCheck", TR("盘点单(方法一)"), "N72", "TfrmCKCheck"),
    win("NCKWholeCheck", TR("盘点单(方法二)"), "N72", "TfrmCKAllCheck"),
    win("NCKInputCheck", TR("盘单数录入单(方法二)"), "N72", "TfrmCKInputCheck"),
    win("NCKAdirice", TR("成本调价单"), "NCK", "TfrmCKAdjPrice"),
    win("NCKQryCurrStore", TR("库存数量明细表"), "NCK", "TfrmQryCKCurrStoreDetail"),
    sub("NCKReport", TR("单据报表"), "NCK"),
    win("N122", TR("仓库调拨单汇总表"), "NCKReport", "TfrmQryCKMoveTotal"),
    win("N123", TR("仓库调拨单明细表"), "NCKReport", "TfrmQryCKMoveDetail"),
    win("N126", TR("其他收发货单汇总表"), "NCKReport", "TfrmQryCKOtherInOutTotal"),
    win("N127", TR("其他收发货明细表"), "NCKReport", "TfrmQryCKOtherInOutDetail"),
    win("N129", TR("组装单汇总表"), "NCKReport", "TfrmQryCKCombineTotal"),
    win("N130", TR("组装单明细表"), "NCKReport", "TfrmQryCKCombineDetail"),
    win("N132", TR("拆卸单汇总表"), "NCKReport", "TfrmQryCKDepartTotal"),
    win("N133", TR("拆卸单明细表"), "NCKReport", "TfrmQryCKDepartDetail"),
    win("N135", TR("报损单汇总表"), "NCKReport", "TfrmQryCKLoseTotal"),
    win("N136", TR("报损单明细表"), "NCKReport", "TfrmQryCKLoseDetail"),
    win("N138", TR("盘点单汇总表"), "NCKReport", "TfrmQryCKCheckTotal"),
    win("N139", TR("盘点单明细表"), "NCKReport", "TfrmQryCKCheckDetail"),

    // Production
    sub("NSC", TR("生产管理(&F)"), "", H, X),
    win("NSCMaterail", TR("物料清单"), "NSC", "TfrmSCBom", Single, H, X),
    win("NSCMaterBack", TR("产品结构逆向展开"), "NSC", "TfrmSCCBOM", Single, H, X),
    sub("NSCMain", TR("生产计划"), "NSC", H, X),
    win("NSCMpalnChange", TR("销售订单转主生产计划单"), "NSCMain", "TfrmAutoCreatePlan", Dlg, false, X),
    win("N9", TR("销售订单需求整合"), "NSCMain", "TfrmSCSOmrpBala", Dlg, false, X),
    win("N12", TR("需求整合查询"), "NSCMain", "TfrmQrySCRequery", Dlg, false, X),
    win("NSCMainPlanOrder", TR("主生产计划"), "NSCMain", "TfrmSCMPlan", Single, false, X),
    sub("MRP1", TR("MRP运算与分析"), "NSC", H, X),
    win("MRP2", TR("MRP运算"), "MRP1", "TfrmMRPCalculate", Dlg, false, X),
    win("NSCMRP", TR("物料需求分析"), "NSC", "TfrmQryMaterialAny", Single, H, X),
    win("NSCMacOrder", TR("加工单"), "NSC", "TfrmSCManuOrder", Single, H, X),
    win("NSCInStore", TR("生产验收入库单"), "NSC", "TfrmSCInStoreOrder", Single, H, X),
    sub("NSCReport", TR("单据报表"), "NSC", false, X),
    win("N286", TR("主生产计划单汇总表"), "NSCReport", "TfrmQrySCMPDetail", Single, false, X),
    win("j1", TR("加工单汇总表"), "NSCReport", "TfrmQrySCManuDetail", Single, false, X),
    win("N3", TR("加工单明细表"), "NSCReport", "TfrmQrySCManuDetail_TT", Single, false, X),
    win("N291", TR("验收入库单汇总表"), "NSCReport", "TfrmQrySCInStoreTotal", Single, false, X),
    win("N292", TR("验收入库单明细表"), "NSCReport", "TfrmQrySCInStoreDetail", Single, false, X),

    // Customer relations
    sub("NKH", TR("客户关系管理(&G)"), "", H, X),
    win("NKHManage", TR("客户进程"), "NKH", "TfrmClientManage", Single, false, X),
    win("NKHShareClient", TR("共享客户资料"), "NKH", "TfrmShareClient", Single, false, X),
    win("NKHMoveClient", TR("转移客户资料"), "NKH", "TfrmMoveClient", Single, false, X),
    win("NKHBaseData", TR("客户基础数据"), "NKH", "TfrmKHBaseData", Single, false, X),
    sub("NKHReport", TR("客户关系分析"), "NKH", false, X),
    win("N280", TR("客户等级分析"), "NKHReport", "TfrmQryClientLevel", Single, false, X),
    win("N299", TR("客户来源分析"), "NKHReport", "TfrmQryClientSource", Single, false, X),
    win("N300", TR("客户类型分析"), "NKHReport", "TfrmQryClientKind", Single, false, X),
    win("N309", TR("客户状态分析"), "NKHReport", "TfrmQryClientStatus", Single, false, X),
    win("N304", TR("客户行业分析"), "NKHReport", "TfrmQryClientIndustry", Single, false, X),
    win("N305", TR("客户回访分析"), "NKHReport", "TfrmQryClientInterview", Single, false, X),
    win("N302", TR("客户销售机会汇总分析"), "NKHReport", "TfrmQryClientChanceTotal", Single, false, X),
    win("N303", TR("客户销售机会明细分析"), "NKHReport", "TfrmQryClientChanceDetail", Single, false, X),
    win("N307", TR("客户跟进汇总分析"), "NKHReport", "TfrmQryClientLinkTotal", Single, false, X),
    win("N308", TR("客户跟进明细分析"), "NKHReport", "TfrmQryClientLinkDetail", Single, false, X),

    // Finance
    sub("NCW", TR("财务管理(&H)"), ""),
    win("NCWExpense", TR("其他费用单"), "NCW", "TfrmCWExpense"),
    win("NCWInCome", TR("其他收入单"), "NCW", "TfrmCWIncome"),
    win("NCWBank", TR("银行存取款"), "NCW", "TfrmCWBank"),
    win("NCWJHExpense", TR("采购费用单"), "NCW", "TfrmJHExpense"),
    win("NCWJhPay", TR("采购付款单"), "NCW", "TfrmJHPay"),
    win("NCWXSExpense", TR("销售费用单"), "NCW", "TfrmXSExpense"),
    win("NCWXSPay", TR("销售收款单"), "NCW", "TfrmXSPay"),
    sub("NCWReport", TR("单据报表"), "NCW"),
    win("N142", TR("其他费用单汇总表"), "NCWReport", "TfrmQryCWExpenseTotal"),
    win("N143", TR("其他费用单明细表"), "NCWReport", "TfrmQryCWExpenseDetail"),
    win("N145", TR("其他收入单汇总表"), "NCWReport", "TfrmQryCWInComeTotal"),
    win("N146", TR("其他收入单明细表"), "NCWReport", "TfrmQryCWInComeDetail"),
    win("N148", TR("采购费用单汇总表"), "NCWReport", "TfrmQryJHExpenseTotal"),
    win("N149", TR("采购费用单明细表"), "NCWReport", "TfrmQryJHExpenseDetail"),
    win("N151", TR("采购付款单汇总表"), "NCWReport", "TfrmQryJHPayTotal"),
    win("N152", TR("采购付款单明细表"), "NCWReport", "TfrmQryJHPayDetail"),
    win("N154", TR("销售费用单汇总表"), "NCWReport", "TfrmQryXSExpenseTotal"),
    win("N155", TR("销售费用单明细表"), "NCWReport", "TfrmQryXSExpenseDetail"),
    win("N157", TR("销售收款单汇总表"), "NCWReport", "TfrmQryXSReceiveTotal"),
    win("N158", TR("销售收款单明细表"), "NCWReport", "TfrmQryXSReceiveDetail"),

    // Reports
    sub("NReport", TR("报表统计(&I)"), ""),
    sub("NReportJH", TR("采购报表统计"), "NReport"),
    win("N172", TR("供应商采购汇总表"), "NReportJH", "TfrmQryCKSupplierTotal"),
    win("N173", TR("供应商采购明细表"), "NReportJH", "TfrmQryCKSupplierDetail"),
    win("N175", TR("商品采购汇总表"), "NReportJH", "TfrmQryCKGoodsTotal"),
    win("N176", TR("商品采购明细表"), "NReportJH", "TfrmQryCKGoodsDetail"),
    win("N178", TR("业务员采购汇总表"), "NReportJH", "TfrmQryCKEmployeeTotal"),
    win("N179", TR("业务员采购明细表"), "NReportJH", "TfrmQryCKEmployeeDetail"),
    win("N181", TR("商品类别采购汇总表 "), "NReportJH", "TfrmQryCKGoodsTypeTotal"),
    win("N183", TR("仓库采购汇总表"), "NReportJH", "TfrmQryCKJHStoreTotal"),
    sub("NReportXS", TR("销售报表统计"), "NReport"),
    win("N184", TR("客户销售汇总表"), "NReportXS", "TfrmQryCKXSClientTotal"),
    win("N185", TR("客户销售明细表"), "NReportXS", "TfrmQryCKXSClientDetail"),
    win("N187", TR("商品销售汇总表"), "NReportXS", "TfrmQryCKXSGoodsTotal"),
    win("N188", TR("商品销售明细表"), "NReportXS", "TfrmQryCKXSGoodsDetail"),
    win("N190", TR("业务员销售汇总表"), "NReportXS", "TfrmQryCKXSEmployeeTotal"),
    win("N191", TR("业务员销售明细表"), "NReportXS", "TfrmQryCKXSEmployeeDetail"),
    win("N193", TR("商品类别销售汇总表"), "NReportXS", "TfrmQryCKXSGoodsTypeTotal"),
    win("N195", TR("仓库销售汇总表"), "NReportXS", "TfrmQryCKXSStoreTotal"),
    sub("NReportCK", TR("仓库报表统计"), "NReport"),
    win("N199", TR("仓库出入库汇总表"), "NReportCK", "TfrmQryCKTotal"),
    win("N202", TR("仓库出入库汇明细表"), "NReportCK", "TfrmQryCKDetail"),
    win("N214", TR("库存不足报警表"), "NReportCK", "TfrmQryCKGoodsLack"),
    win("N215", TR("库存积压报警表"), "NReportCK", "TfrmQryCKOverTotal"),
    win("N14", TR("部门领料汇总表"), "NReportCK", "TfrmQrySCTakeDepGoodsTotal", Single, H),
    win("N23", TR("商品领料汇总表"), "NReportCK", "TfrmQrySCTakeGoodsTotal", Single, H),
    sub("NReportXSProft", TR("销售毛利统计"), "NReport"),
    win("N211", TR("客户销售毛利汇总表"), "NReportXSProft", "TfrmQryXSMLClientTotal"),
    win("N221", TR("商品销售毛利汇总表"), "NReportXSProft", "TfrmQryXSMLGoosTotal"),
    win("N212", TR("按单销售毛利汇总表"), "NReportXSProft", "TfrmQryXSMLOrderDetail"),
    win("N213", TR("销售毛利明细表"), "NReportXSProft", "TfrmQryXSMLDetail"),
    sub("NReportPrice", TR("价格跟踪分析"), "NReport"),
    win("N255", TR("商品采购价格分析"), "NReportPrice", "TfrmQryCKJHCheckAlas"),
    win("N256", TR("商品销售价格分析"), "NReportPrice", "TfrmQryCKXSCheckAlas"),
    sub("NReportFinish", TR("订单完成情况统计"), "NReport"),
    win("N244", TR("进货订单完成情况表"), "NReportFinish", "TfrmQryJHOrderFinish"),
    win("N245", TR("进货退回单完成情况表"), "NReportFinish", "TfrmQryJHReOrderFinish"),
    win("N247", TR("销售订单完成情况表"), "NReportFinish", "TfrmQryXSOrderFinish"),
    win("N248", TR("销售退回单完成情况表"), "NReportFinish", "TfrmQryXSReOrderFinish"),
    sub("NReportCWIO", TR("收支报表统计"), "NReport"),
    win("N4", TR("费用汇总表"), "NReportCWIO", "TfrmQryExpenseTotal"),
    win("N5", TR("费用明细表"), "NReportCWIO", "TfrmQryExpenseDetail"),
    win("N7", TR("其他收入汇总表"), "NReportCWIO", "TfrmQryInComeTotal"),
    win("N8", TR("其他收入明细表"), "NReportCWIO", "TfrmQryInComeDetail"),
    sub("NReportCW", TR("应收、应付帐统计"), "NReport"),
    win("N206", TR("应付款汇总表"), "NReportCW", "TfrmQryPayTotal"),
    win("N207", TR("应付款明细表"), "NReportCW", "TfrmQryPayDetail"),
    win("N253", TR("供应商欠款统计"), "NReportCW", "TfrmQrySupplierTotal"),
    win("N208", TR("应收款汇总表"), "NReportCW", "TfrmQryRecTotal"),
    win("N209", TR("应收款明细表"), "NReportCW", "TfrmQryRecDetail"),
    win("N252", TR("客户催款统计"), "NReportCW", "TfrmQryClientTotal"),
    sub("NReportSC", TR("生产报表统计"), "NReport", false, X),
    win("N285", TR("主生产计划商品汇总表"), "NReportSC", "TfrmQrySCMPTotal"),
    win("N288", TR("商品生产入库汇总表"), "NReportSC", "TfrmQrySCInStoreGoodsTotal"),
    win("N289", TR("部门车间生产入库汇总表"), "NReportSC", "TfrmQrySCInStoreDepTotal"),
    win("N294", TR("商品领料汇总表"), "NReportSC", "TfrmQrySCTakeGoodsTotal"),
    win("N295", TR("部门领料汇总表"), "NReportSC", "TfrmQrySCTakeDepGoodsTotal"),
    sub("NReportQT", TR("前台POS销售统计"), "NReport", false, P),
    win("N33", TR("零售店销售汇总表"), "NReportQT", "TfrmQryShopSaleT", Single, false, P),
    win("Layby1", TR("Layby单汇总表"), "NReportQT", "TfrmQryLayBy", Single, false, P),
    win("N259", TR("前台商品销售汇总表"), "NReportQT", "TfrmQryQTXSGoodsTotal", Single, false, P),
    win("N260", TR("前台商品销售明细表"), "NReportQT", "TfrmQryQTXSGoodsDetail", Single, false, P),
    win("N263", TR("前台收银员收银汇总表"), "NReportQT", "TfrmQryQTXSCashierTotal", Single, false, P),
    win("N262", TR("前台收银员收银明细表"), "NReportQT", "TfrmQryQTXSCashierDetail", Single, false, P),
    win("N274", TR("前台收银员取款汇总表"), "NReportQT", "TfrmQryQTOverTotal", Single, false, P),
    win("N265", TR("导购员销售汇总表"), "NReportQT", "TfrmQryQTXSEmployeeTotal", Single, false, P),
    win("N266", TR("导购员销售明细表"), "NReportQT", "TfrmQryQTXSEmployeeDetail", Single, false, P),
    win("N268", TR("柜组销售汇总表"), "NReportQT", "TfrmQryQTXSShopTemTotal", Single, false, P),
    win("N269", TR("柜组销售明细表"), "NReportQT", "TfrmQryQTXSShopTemDetail", Single, false, P),
    win("N271", TR("会员卡/储值卡销售汇总表"), "NReportQT", "TfrmQryQTCardTotal", Single, false, P),
    win("N272", TR("会员卡/储值卡销售明细表"), "NReportQT", "TfrmQryCardsDetail", Single, false, P),
    win("N273", TR("卡类积分情况汇总表"), "NReportQT", "TfrmQryCardsTotal", Single, false, P),
    win("frmQryQTDay1", TR("前台商品类别销售汇总表"), "NReportQT", "TfrmQryQTDay", Single, false, P),
    win("NReportBankTotal", TR("现金银行汇总表"), "NReport", "TfrmQryAccountTotal"),
    win("NReportBankDetail", TR("现金银行明细表"), "NReport", "TfrmQryAccountDetail"),
    win("NReportMonthXS", TR("销售月报表"), "NReport", "TfrmQryCKXSMonthTotal"),
    win("NReportStopXS", TR("滞销商品统计表"), "NReport", "TfrmQryXSZSTotal"),
    win("NReportNewSale", TR("新商品进销存统计"), "NReport", "TfrmQryNewGoodsTotal"),
    win("NOrderAllMsg", TR("单据信息汇总表"), "NReport", "TfrmQryAllOrderMsg"),

    // Mobile
    sub("NMobile", TR("移动互联网办公"), ""),
    win("PDA1", TR("PDA掌上电脑点货"), "NMobile", "TfrmPDAPrint2"),
    sub("N38", TR("手机客户端"), "NMobile"),
    win("N39", TR("参数设置"), "N38", "TfrmMobileSet", Dlg),
    win("N47", TR("手机端采购汇总表"), "N38", "TfrmMBQryJHTotal"),
    win("N48", TR("手机端销售汇总表"), "N38", "TfrmQryMBSaleTotal"),

    // Tools
    sub("NFZ", TR("辅助工具(&J)"), ""),
    win("NFZAffic", TR("公告栏"), "NFZ", "TfrmAfficheInfo"),
    win("NFZMemory", TR("个人备忘录"), "NFZ", "TfrmFZMemory"),
    sub("NFZOA", TR("OA管理"), "NFZ", false, O),
    win("NOASend", TR("OA信息发送"), "NFZOA", "TfrmOASend", Dlg),
    win("OA3", TR("OA信息查询"), "NFZOA", "TfrmQryOAMSG"),
    cmd("N55", TR("计算器"), "NFZ", MenuCommand::Calculator),

    // System
    sub("NXT", TR("系统管理(&K)"), ""),
    win("NXTUser", TR("操作员及权限"), "NXT", "TfrmUserInfo", New),
    win("NXTChangePSW", TR("修改密码"), "NXT", "TfrmChangePasswoed", Dlg),
    cmd("NXTChangeUeser", TR("切换操作员"), "NXT", MenuCommand::SwitchOperator),
    cmd("NXTChangeAccount", TR("切换帐套"), "NXT", MenuCommand::SwitchAccount),
    win("NXTAccountOptions", TR("帐套选项"), "NXT", "TfrmCreateAccount", Dlg),
    win("NXTSetColumns", TR("模块列设置"), "NXT", "TfrmSetColumns", Dlg),
    win("NXTClearData", TR("系统重建"), "NXT", "TfrmSysTemReset", Dlg),
    win("N35", TR("重算成本"), "NXT", "TfrmAdjCostPrice", Dlg),
    win("NXTBackUp", TR("备份数据"), "NXT", "TfrmBackUp", Dlg),
    win("NXTRestore", TR("恢复数据"), "NXT", "TfrmDataBaseRestore", Dlg),
    win("NXTLog", TR("系统日志"), "NXT", "TfrmSystemLog"),
    sub("NDesign", TR("开发制作"), "NXT", H),
    win("SQL1", TR("SQL语句编辑器"), "NDesign", "TfrmSQLMade", Dlg),
    win("N298", TR("制作升级程序"), "NDesign", "TfrmCreateUpgrade", Dlg),
    cmd("N45", TR("退出系统"), "NXT", MenuCommand::Exit),

    // Windows
    sub("NWindow", TR("窗口(&L)"), ""),
    cmd("l1", TR("关闭窗口(&l)"), "NWindow", MenuCommand::WindowClose),
    cmd("C1", TR("层叠窗口(&C)"), "NWindow", MenuCommand::WindowCascade),
    cmd("H2", TR("水平平铺(&H)"), "NWindow", MenuCommand::WindowTileHorizontal),
    cmd("T1", TR("垂直平铺(&T)"), "NWindow", MenuCommand::WindowTileVertical),
    cmd("C2", TR("全部最小化(&M)"), "NWindow", MenuCommand::WindowMinimizeAll),
    cmd("Arrange1", TR("重新排列(&N)"), "NWindow", MenuCommand::WindowArrange),
    win("N62", TR("导航窗体"), "NWindow", "TfrmGuidForm", New),
    win("N51", TR("简易桌面"), "NWindow", "TfrmMainDock"),
    cmd("N52", TR("组合窗体"), "NWindow", MenuCommand::TabbedOn),

    // Help
    sub("NHelp", TR("帮助(&M)"), ""),
    cmd("NHelpDocunment", TR("帮助说明"), "NHelp", MenuCommand::Help, "F1"),
    cmd("QQ1", TR("在线客服(QQ)"), "NHelp", MenuCommand::Support),
    win("NHelpAbount", TR("关于"), "NHelp", "TfrmAbout", Dlg),
};

#undef TR

} // namespace

// The translation is looked up on each call, so the result follows the translators installed at
// that moment. Without a matching translation Qt returns the source caption, read as UTF-8.
QString MainMenuItem::captionText() const
{
    return QCoreApplication::translate("MainMenu", caption);
}

// The view refers to the static array and copies nothing, so it and pointers to its rows stay
// valid while the program runs. Callers can read the rows but not change them.
std::span<const MainMenuItem> mainMenuTable()
{
    // The length comes from the array itself, so a new row needs no count to be adjusted.
    return {kMenu, std::size(kMenu)};
}

// Returns a pointer into the table, which the caller must not delete, or null when no row has the
// name. An empty name finds nothing, as no row has one.
const MainMenuItem *findMainMenuItem(const QString &name)
{
    for (const MainMenuItem &item : kMenu) {
        // Case is ignored because the item names are spelled unevenly: NCKSaleOrder still finds
        // the row written as NCKSaleORder.
        if (item.itemName().compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

// Drops one leading capital T, so TfrmGoodsInfo becomes frmGoodsInfo. The test is case-sensitive
// and looks at that letter alone: a name starting with a small t comes back unchanged, as does an
// empty one, while any other class name with a capital T in front loses it too.
QString formNameOfClass(const QString &className)
{
    if (className.startsWith(QLatin1Char('T')))
        return className.mid(1);
    return className;
}

// Lists each window class once, in the order of its first row. The hidden flag and the rule are
// not consulted here, so the list does not depend on the edition or on the switches.
QStringList mainMenuWindowClasses()
{
    QStringList out;
    // The set answers whether a class was already taken, while the list keeps the table order that
    // a QSet would lose.
    QSet<QString> seen;
    for (const MainMenuItem &item : kMenu) {
        if (!item.opensWindow())
            continue;
        const QString cls = item.className();
        // TfrmEmployeeInfo, for example, is added at NJBEmployee and passed over when NQTEmployee
        // names it again.
        if (!seen.contains(cls)) {
            seen.insert(cls);
            out << cls;
        }
    }
    return out;
}

// Matches the class name exactly, including case, and returns null if no window row has it. Where
// several rows share a class the topmost wins: TfrmJHExpense gives NJHExpense, which is defined as
// hidden, and not NCWJHExpense in the finance menu. Moving rows can therefore change the parent,
// caption and flags a caller gets for a class.
const MainMenuItem *firstMenuItemOfClass(const QString &className)
{
    for (const MainMenuItem &item : kMenu) {
        if (item.opensWindow() && item.className() == className)
            return &item;
    }
    return nullptr;
}

// Maps item names to visibility for the rows that carry a rule. Each row is judged by itself: its
// parent is not consulted, so N285 gets no entry although its sub-menu NReportSC is reported as
// not visible. The rows come in as an argument, so the function works on any table and not just on
// the one above. Should a name occur twice among the ruled rows, the later one replaces the
// earlier.
QHash<QString, bool> VersionPrc(std::span<const MainMenuItem> table, bool blnPosFlag, bool blnUseOA)
{
    QHash<QString, bool> out;
    for (const MainMenuItem &item : table) {
        switch (item.rule) {
        // The missing entry means that no rule applies, not that the item is hidden.
        // QHash::value() gives false for an absent name unless told otherwise, so a caller has to
        // test with contains() or pass its own default.
        case MenuRule::None:
            break;
        case MenuRule::ShownInEdition:
            out.insert(item.itemName(), true);
            break;
        // NSCMpalnChange is defined with hidden = false and still gets false here, because the
        // rule outweighs the flag.
        case MenuRule::HiddenInEdition:
            out.insert(item.itemName(), false);
            break;
        // The switch can only reveal what the definition does not hide. For NQT, with hidden =
        // false, the result equals blnPosFlag; a row with hidden = true would stay false even with
        // the switch on.
        case MenuRule::PosOnly:
            out.insert(item.itemName(), blnPosFlag && !item.hidden);
            break;
        // Works like the till rule but with the other switch: NFZOA becomes true only when
        // blnUseOA is set, and blnPosFlag has no influence on it.
        case MenuRule::OaOnly:
            out.insert(item.itemName(), blnUseOA && !item.hidden);
            break;
        }
    }
    // The keys keep the spelling of the table and a QHash compares them with case, unlike
    // findMainMenuItem(), so look entries up by itemName().
    return out;
}

} // namespace tolvex
