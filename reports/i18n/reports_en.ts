<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ReportDefinitions</name>
    <message>
        <source>物料清单</source>
        <translation>Bill of Materials</translation>
    </message>
    <message>
        <source>成品编号</source>
        <translation>Finished Goods No.</translation>
    </message>
    <message>
        <source>成品名称</source>
        <translation>Finished Goods Name</translation>
    </message>
    <message>
        <source>产品结构逆向展开</source>
        <translation>Reverse BOM Explosion</translation>
    </message>
    <message>
        <source>半成品编号</source>
        <translation>Semi-finished Goods No.</translation>
    </message>
    <message>
        <source>半成品名称</source>
        <translation>Semi-finished Goods Name</translation>
    </message>
    <message>
        <source>物料需求分析</source>
        <translation>Material Requirement Analysis</translation>
    </message>
    <message>
        <source>单据编号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>客户编号</source>
        <translation>Client Code</translation>
    </message>
    <message>
        <source>客户名称</source>
        <translation>Client Name</translation>
    </message>
    <message>
        <source>客户等级分析统计</source>
        <translation>Client Grade Analysis</translation>
    </message>
    <message>
        <source>OA信息查询</source>
        <translation>OA Message Query</translation>
    </message>
    <message>
        <source>发送开始日期</source>
        <translation>Send Start Date</translation>
    </message>
    <message>
        <source>发送结束日期</source>
        <translation>Send End Date</translation>
    </message>
    <message>
        <source>发送人名称</source>
        <translation>Sender Name</translation>
    </message>
    <message>
        <source>接受人名称</source>
        <translation>Receiver Name</translation>
    </message>
    <message>
        <source>客户来源分析</source>
        <translation>Client Source Analysis</translation>
    </message>
    <message>
        <source>客户类型分析</source>
        <translation>Client Type Analysis</translation>
    </message>
    <message>
        <source>客户行业分析</source>
        <translation>Client Industry Analysis</translation>
    </message>
    <message>
        <source>客户状态分析</source>
        <translation>Client Status Analysis</translation>
    </message>
    <message>
        <source>客户销售机会分析汇总</source>
        <translation>Client Sales Chance Analysis Summary</translation>
    </message>
    <message>
        <source>客户销售机会分析明细</source>
        <translation>Client Sales Chance Analysis Detail</translation>
    </message>
    <message>
        <source>客户回访信息分析</source>
        <translation>Client Follow-up Visit Analysis</translation>
    </message>
    <message>
        <source>客户跟踪汇总分析</source>
        <translation>Client Tracking Summary Analysis</translation>
    </message>
    <message>
        <source>客户跟踪分析明细</source>
        <translation>Client Tracking Analysis Detail</translation>
    </message>
    <message>
        <source>供应商名称</source>
        <translation>Supplier Name</translation>
    </message>
    <message>
        <source>订货仓库</source>
        <translation>Order Warehouse</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>费用项目</source>
        <translation>Expense Item</translation>
    </message>
    <message>
        <source>进货订单明细表</source>
        <translation>Purchase Order Detail</translation>
    </message>
    <message>
        <source>进货订单汇总表</source>
        <translation>Purchase Order Summary</translation>
    </message>
    <message>
        <source>采购退回单明细表</source>
        <translation>Purchase Return Order Detail</translation>
    </message>
    <message>
        <source>采购退回总表</source>
        <translation>Purchase Return Summary</translation>
    </message>
    <message>
        <source>采购费用明细表</source>
        <translation>Purchase Expense Detail</translation>
    </message>
    <message>
        <source>采购费用汇总表</source>
        <translation>Purchase Expense Summary</translation>
    </message>
    <message>
        <source>仓库名称</source>
        <translation>Warehouse Name</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>业务员名称</source>
        <translation>Salesman Name</translation>
    </message>
    <message>
        <source>商品类别名称</source>
        <translation>Goods Type Name</translation>
    </message>
    <message>
        <source>客户称</source>
        <translation>Client Name</translation>
    </message>
    <message>
        <source>出货仓库名称</source>
        <translation>Out Warehouse Name</translation>
    </message>
    <message>
        <source>销售出库明细表</source>
        <translation>Sales Delivery Detail</translation>
    </message>
    <message>
        <source>销售出库汇总表</source>
        <translation>Sales Delivery Summary</translation>
    </message>
    <message>
        <source>进货仓库名称</source>
        <translation>In Warehouse Name</translation>
    </message>
    <message>
        <source>采购入库明细表</source>
        <translation>Purchase Receipt Detail</translation>
    </message>
    <message>
        <source>采购入库汇总表</source>
        <translation>Purchase Receipt Summary</translation>
    </message>
    <message>
        <source>客户销售明细表</source>
        <translation>Client Sales Detail</translation>
    </message>
    <message>
        <source>客户销售汇总表</source>
        <translation>Client Sales Summary</translation>
    </message>
    <message>
        <source>商品销售明细表</source>
        <translation>Goods Sales Detail</translation>
    </message>
    <message>
        <source>商品销售汇总表</source>
        <translation>Goods Sales Summary</translation>
    </message>
    <message>
        <source>业务员销售明细表</source>
        <translation>Salesman Sales Detail</translation>
    </message>
    <message>
        <source>业务员销售汇总表</source>
        <translation>Salesman Sales Summary</translation>
    </message>
    <message>
        <source>供应商供货明细表</source>
        <translation>Supplier Supply Detail</translation>
    </message>
    <message>
        <source>供应商供货汇总表</source>
        <translation>Supplier Supply Summary</translation>
    </message>
    <message>
        <source>商品采购明细表</source>
        <translation>Goods Purchase Detail</translation>
    </message>
    <message>
        <source>商品采购汇总表</source>
        <translation>Goods Purchase Summary</translation>
    </message>
    <message>
        <source>业务员采购明细表</source>
        <translation>Salesman Purchase Detail</translation>
    </message>
    <message>
        <source>业务员采购汇总表</source>
        <translation>Salesman Purchase Summary</translation>
    </message>
    <message>
        <source>商品类别销售汇总表</source>
        <translation>Goods Type Sales Summary</translation>
    </message>
    <message>
        <source>商品类别汇总表</source>
        <translation>Goods Type Summary</translation>
    </message>
    <message>
        <source>仓库销售汇总表</source>
        <translation>Warehouse Sales Summary</translation>
    </message>
    <message>
        <source>仓库采购汇总表</source>
        <translation>Warehouse Purchase Summary</translation>
    </message>
    <message>
        <source> 客户名称</source>
        <translation> Client Name</translation>
    </message>
    <message>
        <source>销售订单明细表</source>
        <translation>Sales Order Detail</translation>
    </message>
    <message>
        <source>销售订单汇总</source>
        <translation>Sales Order Summary</translation>
    </message>
    <message>
        <source>销售退回明细表</source>
        <translation>Sales Return Detail</translation>
    </message>
    <message>
        <source>销售退回汇总表</source>
        <translation>Sales Return Summary</translation>
    </message>
    <message>
        <source>销售费用明细表</source>
        <translation>Sales Expense Detail</translation>
    </message>
    <message>
        <source>销售费用汇总表</source>
        <translation>Sales Expense Summary</translation>
    </message>
    <message>
        <source>部门名称</source>
        <translation>Department Name</translation>
    </message>
    <message>
        <source>费用明细</source>
        <translation>Expense Detail</translation>
    </message>
    <message>
        <source>其他收入单明细</source>
        <translation>Other Income Detail</translation>
    </message>
    <message>
        <source>费用汇总表</source>
        <translation>Expense Summary</translation>
    </message>
    <message>
        <source>帐户名称</source>
        <translation>Account Name</translation>
    </message>
    <message>
        <source>结算帐户名称</source>
        <translation>Settlement Account Name</translation>
    </message>
    <message>
        <source>采购付款明细表</source>
        <translation>Supplier Payment Detail</translation>
    </message>
    <message>
        <source>采购付款汇总表</source>
        <translation>Supplier Payment Summary</translation>
    </message>
    <message>
        <source>销售收款明细表</source>
        <translation>Client Receipt Detail</translation>
    </message>
    <message>
        <source>销售收款汇总表</source>
        <translation>Client Receipt Summary</translation>
    </message>
    <message>
        <source>其他费用明细表</source>
        <translation>Other Expense Detail</translation>
    </message>
    <message>
        <source>其他费用汇总表</source>
        <translation>Other Expense Summary</translation>
    </message>
    <message>
        <source>其他收入明细表</source>
        <translation>Other Income Detail</translation>
    </message>
    <message>
        <source>其他收入单汇总表</source>
        <translation>Other Income Summary</translation>
    </message>
    <message>
        <source>帐户编号</source>
        <translation>Account Code</translation>
    </message>
    <message>
        <source>现金银行明细表</source>
        <translation>Cash/Bank Detail</translation>
    </message>
    <message>
        <source>采购付款</source>
        <translation>Supplier Payment</translation>
    </message>
    <message>
        <source>销售收款</source>
        <translation>Client Receipt</translation>
    </message>
    <message>
        <source>其他费用</source>
        <translation>Other Expense</translation>
    </message>
    <message>
        <source>其他收入</source>
        <translation>Other Income</translation>
    </message>
    <message>
        <source>转帐支出</source>
        <translation>Transfer Out</translation>
    </message>
    <message>
        <source>转帐收入</source>
        <translation>Transfer In</translation>
    </message>
    <message>
        <source>现金银行汇总表</source>
        <translation>Cash/Bank Summary</translation>
    </message>
    <message>
        <source>欠款天数</source>
        <translation>Days Owed</translation>
    </message>
    <message>
        <source>单据类型</source>
        <translation>Bill Type</translation>
    </message>
    <message>
        <source>客户催款统计表</source>
        <translation>Client Payment Reminder Statistics</translation>
    </message>
    <message>
        <source>供应商欠款统计</source>
        <translation>Supplier Arrears Statistics</translation>
    </message>
    <message>
        <source>供应商编号</source>
        <translation>Supplier Code</translation>
    </message>
    <message>
        <source>单据汇总信息</source>
        <translation>Bill Summary Info</translation>
    </message>
    <message>
        <source>采购订单完成情况表</source>
        <translation>Purchase Order Fulfilment</translation>
    </message>
    <message>
        <source>采购退货订单完成情况</source>
        <translation>Purchase Return Order Fulfilment</translation>
    </message>
    <message>
        <source>销售订单完成情况表</source>
        <translation>Sales Order Completion</translation>
    </message>
    <message>
        <source>销售退回订单完成情况</source>
        <translation>Sales Return Order Fulfilment</translation>
    </message>
    <message>
        <source>调出仓库名称</source>
        <translation>From Warehouse Name</translation>
    </message>
    <message>
        <source>调入仓库名称</source>
        <translation>To Warehouse Name</translation>
    </message>
    <message>
        <source>出入仓库</source>
        <translation>In/Out Warehouse</translation>
    </message>
    <message>
        <source>调拨明细表</source>
        <translation>Transfer Detail</translation>
    </message>
    <message>
        <source>调拨汇总表</source>
        <translation>Transfer Summary</translation>
    </message>
    <message>
        <source>其他出入库明细表</source>
        <translation>Other In/Out Detail</translation>
    </message>
    <message>
        <source>其他出入库汇总表</source>
        <translation>Other In/Out Summary</translation>
    </message>
    <message>
        <source>商品组装明细表</source>
        <translation>Goods Assembly Detail</translation>
    </message>
    <message>
        <source>商品组装汇总表</source>
        <translation>Goods Assembly Summary</translation>
    </message>
    <message>
        <source>商品拆卸明细表</source>
        <translation>Goods Disassembly Detail</translation>
    </message>
    <message>
        <source>商品拆卸汇总表</source>
        <translation>Goods Disassembly Summary</translation>
    </message>
    <message>
        <source>仓库报损明细表</source>
        <translation>Warehouse Loss Detail</translation>
    </message>
    <message>
        <source>仓库报损汇总表</source>
        <translation>Warehouse Loss Summary</translation>
    </message>
    <message>
        <source>仓库盘点明细表</source>
        <translation>Stock Count Detail</translation>
    </message>
    <message>
        <source>仓库盘点汇总表</source>
        <translation>Stock Count Summary</translation>
    </message>
    <message>
        <source>商品类别编号</source>
        <translation>Goods Type Code</translation>
    </message>
    <message>
        <source>库存收发明细表</source>
        <translation>Stock In/Out Detail</translation>
    </message>
    <message>
        <source>只显示本期发生过业务的商品</source>
        <translation>Only Goods with Transactions in This Period</translation>
    </message>
    <message>
        <source>仓库出入库汇总表</source>
        <translation>Warehouse In/Out Summary</translation>
    </message>
    <message>
        <source>库存明细表</source>
        <translation>Stock Detail Report</translation>
    </message>
    <message>
        <source>库存不足报警</source>
        <translation>Low Stock Alarm</translation>
    </message>
    <message>
        <source>库存积压报警</source>
        <translation>Overstock Alarm</translation>
    </message>
    <message>
        <source>设置商品价格</source>
        <translation>Set Goods Prices</translation>
    </message>
    <message>
        <source>应付款明细</source>
        <translation>Payable Detail</translation>
    </message>
    <message>
        <source>应收款明细表</source>
        <translation>Receivable Detail</translation>
    </message>
    <message>
        <source>进货收货</source>
        <translation>Purchase Receipt</translation>
    </message>
    <message>
        <source>进货退回</source>
        <translation>Purchase Return</translation>
    </message>
    <message>
        <source>我方垫付</source>
        <translation>Paid by Us</translation>
    </message>
    <message>
        <source>对方垫付</source>
        <translation>Paid by Partner</translation>
    </message>
    <message>
        <source>应付款</source>
        <translation>Payable</translation>
    </message>
    <message>
        <source>预付款</source>
        <translation>Advance Paid</translation>
    </message>
    <message>
        <source>预付冲应付</source>
        <translation>Advance Paid against Payable</translation>
    </message>
    <message>
        <source>应付转预付</source>
        <translation>Payable to Advance Paid</translation>
    </message>
    <message>
        <source>直接付款</source>
        <translation>Direct Payment</translation>
    </message>
    <message>
        <source>销售出货</source>
        <translation>Sales Delivery</translation>
    </message>
    <message>
        <source>销售退回</source>
        <translation>Sales Return</translation>
    </message>
    <message>
        <source>应收款</source>
        <translation>Receivable</translation>
    </message>
    <message>
        <source>预收款</source>
        <translation>Advance Received</translation>
    </message>
    <message>
        <source>预收冲应收</source>
        <translation>Advance Received against Receivable</translation>
    </message>
    <message>
        <source>应收转预收</source>
        <translation>Receivable to Advance Received</translation>
    </message>
    <message>
        <source>直接收款</source>
        <translation>Direct Receipt</translation>
    </message>
    <message>
        <source>应付款总帐</source>
        <translation>Payable Ledger</translation>
    </message>
    <message>
        <source>应收款总帐</source>
        <translation>Receivable Ledger</translation>
    </message>
    <message>
        <source>商品销售毛利汇总表</source>
        <translation>Goods Sales Gross Margin Summary</translation>
    </message>
    <message>
        <source>滞销商品统计表</source>
        <translation>Slow-moving Goods Statistics</translation>
    </message>
    <message>
        <source>实销数量小于</source>
        <translation>Net Sales Qty Less Than</translation>
    </message>
    <message>
        <source>库存数量大于</source>
        <translation>Stock Qty Greater Than</translation>
    </message>
    <message>
        <source>销售月报表</source>
        <translation>Monthly Sales Report</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>新商品进销存统计</source>
        <translation>New Goods In/Out Statistics</translation>
    </message>
    <message>
        <source>商品采购价格分析表</source>
        <translation>Goods Purchase Price Analysis</translation>
    </message>
    <message>
        <source>商品销售价格分析表</source>
        <translation>Goods Selling Price Analysis</translation>
    </message>
    <message>
        <source>客户销售毛利汇总表</source>
        <translation>Client Sales Gross Margin Summary</translation>
    </message>
    <message>
        <source>销售毛利明细表</source>
        <translation>Sales Gross Margin Detail</translation>
    </message>
    <message>
        <source>销售按单毛利</source>
        <translation>Sales Gross Margin by Bill</translation>
    </message>
    <message>
        <source>部门车间</source>
        <translation>Department/Workshop</translation>
    </message>
    <message>
        <source>部门车间名称</source>
        <translation>Department/Workshop Name</translation>
    </message>
    <message>
        <source>部门车间编号</source>
        <translation>Department/Workshop Code</translation>
    </message>
    <message>
        <source>入库仓库名称</source>
        <translation>Receiving Warehouse Name</translation>
    </message>
    <message>
        <source>加工单汇总表</source>
        <translation>Manufacturing Order Summary</translation>
    </message>
    <message>
        <source>商品生产入库汇总表</source>
        <translation>Goods Production Receipt Summary</translation>
    </message>
    <message>
        <source>部门生产入库汇总表</source>
        <translation>Production Receipt Summary by Department</translation>
    </message>
    <message>
        <source>生产验收入库汇总表</source>
        <translation>Production Receipt Summary</translation>
    </message>
    <message>
        <source>部门车间领料汇总表</source>
        <translation>Material Issue Summary by Department</translation>
    </message>
    <message>
        <source>商品领料汇总表</source>
        <translation>Goods Material Issue Summary</translation>
    </message>
    <message>
        <source>主生产计划单汇总表</source>
        <translation>Master Production Plan Summary</translation>
    </message>
    <message>
        <source>主生产计划商品汇总表</source>
        <translation>Master Production Plan Goods Summary</translation>
    </message>
    <message>
        <source>加工单明细表</source>
        <translation>Manufacturing Order Detail</translation>
    </message>
    <message>
        <source>生产验收入库明细表</source>
        <translation>Production Receipt Detail</translation>
    </message>
    <message>
        <source>领料单汇总表</source>
        <translation>Material Issue Summary</translation>
    </message>
    <message>
        <source>领料单明细表</source>
        <translation>Material Issue Detail</translation>
    </message>
    <message>
        <source>退料单汇总表</source>
        <translation>Material Return Summary</translation>
    </message>
    <message>
        <source>退料单明细表</source>
        <translation>Material Return Detail</translation>
    </message>
    <message>
        <source>收银员编号</source>
        <translation>Cashier code</translation>
    </message>
    <message>
        <source>收银员名称</source>
        <translation>Cashier Name</translation>
    </message>
    <message>
        <source>导购员名称</source>
        <translation>Guide name</translation>
    </message>
    <message>
        <source>导购员编号</source>
        <translation>Guide code</translation>
    </message>
    <message>
        <source>柜组编号</source>
        <translation>Counter Group Code</translation>
    </message>
    <message>
        <source>柜组名称</source>
        <translation>Counter Name</translation>
    </message>
    <message>
        <source>卡编号</source>
        <translation>Card No.</translation>
    </message>
    <message>
        <source>前台按商品销售汇总表</source>
        <translation>Till Sales Summary by Goods</translation>
    </message>
    <message>
        <source>前台收银员收银汇总表</source>
        <translation>Cashier Takings Summary</translation>
    </message>
    <message>
        <source>前台按导购员销售汇总</source>
        <translation>Till Sales Summary by Guide</translation>
    </message>
    <message>
        <source>前台柜组销售汇总表</source>
        <translation>Till Counter Group Sales Summary</translation>
    </message>
    <message>
        <source>会员卡/储值卡销售汇总表</source>
        <translation>Member Card/Saving Card Sales Summary</translation>
    </message>
    <message>
        <source>卡类积分情况表</source>
        <translation>Card Points Report</translation>
    </message>
    <message>
        <source>前台收银员取款汇总表</source>
        <translation>Cashier Withdrawal Summary</translation>
    </message>
    <message>
        <source>前台商品类别销售汇总表</source>
        <translation>Till Goods Type Sales Summary</translation>
    </message>
    <message>
        <source>零售店名</source>
        <translation>Shop Name</translation>
    </message>
    <message>
        <source>[ Time:This month ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Layby 汇总表</source>
        <translation>Layby Summary</translation>
    </message>
    <message>
        <source>Bill No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginning Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ending Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[时间段:本月 ]</source>
        <translation>[Period: This Month ]</translation>
    </message>
    <message>
        <source>前台销售明细表</source>
        <translation>Till Sales Detail</translation>
    </message>
    <message>
        <source>前台收银员收款明细表</source>
        <translation>Till Cashier Receipt Detail</translation>
    </message>
    <message>
        <source>前台导购员销售明细表</source>
        <translation>Till Guide Sales Detail</translation>
    </message>
    <message>
        <source>前台柜组销售明细表</source>
        <translation>Till Counter Group Sales Detail</translation>
    </message>
    <message>
        <source>会员卡/储值卡消费明细表</source>
        <translation>Member Card/Saving Card Consumption Detail</translation>
    </message>
    <message>
        <source>零售店销售汇总表</source>
        <translation>Shop Sales Summary</translation>
    </message>
    <message>
        <source>手机端采购汇总</source>
        <translation>Mobile Purchase Summary</translation>
    </message>
    <message>
        <source>手机端销售汇总表</source>
        <translation>Mobile Sales Summary</translation>
    </message>
</context>
<context>
    <name>ReportQuery</name>
    <message>
        <source>“%1”不是有效的数字！</source>
        <translation>&quot;%1&quot; is not a valid number!</translation>
    </message>
    <message>
        <source>“%1”必须是数字！</source>
        <translation>&quot;%1&quot; must be a number!</translation>
    </message>
    <message>
        <source>【 时间段:本月 】</source>
        <translation>[ Period: This Month ]</translation>
    </message>
    <message>
        <source>【时间段：上周】</source>
        <translation>[Period: Last Week]</translation>
    </message>
    <message>
        <source>【时间段：上年】</source>
        <translation>[Period: Last Year]</translation>
    </message>
    <message>
        <source>【时间段：上月】</source>
        <translation>[Period: Last Month]</translation>
    </message>
    <message>
        <source>【时间段：今天】</source>
        <translation>[Period: Today]</translation>
    </message>
    <message>
        <source>【时间段：本周】</source>
        <translation>[Period: This Week]</translation>
    </message>
    <message>
        <source>【时间段：本年】</source>
        <translation>[Period: This Year]</translation>
    </message>
    <message>
        <source>【时间段：本月】</source>
        <translation>[Period: This Month]</translation>
    </message>
    <message>
        <source>上   周</source>
        <translation>Last Week</translation>
    </message>
    <message>
        <source>上   年</source>
        <translation>Last Year</translation>
    </message>
    <message>
        <source>上   月</source>
        <translation>Last Month</translation>
    </message>
    <message>
        <source>今   天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>本   周</source>
        <translation>This Week</translation>
    </message>
    <message>
        <source>本   年</source>
        <translation>This Year</translation>
    </message>
    <message>
        <source>本   月</source>
        <translation>This Month</translation>
    </message>
    <message>
        <source>至</source>
        <translation> to </translation>
    </message>
    <message>
        <source>请选择开始日期和结束日期！</source>
        <translation>Please select the start date and the end date!</translation>
    </message>
    <message>
        <source>请选择月份！</source>
        <translation>Please select a month!</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>OrderNo IN (SELECT h.OrderNo FROM CKJHCheck h WHERE h.Operator = &apos;手机端用户&apos;)</source>
        <translation>OrderNo IN (SELECT h.OrderNo FROM CKJHCheck h WHERE h.Operator = &apos;Mobile User&apos;)</translation>
    </message>
    <message>
        <source>OrderNo IN (SELECT h.OrderNo FROM CKXSCheck h WHERE h.Operator = &apos;手机端用户&apos;)</source>
        <translation>OrderNo IN (SELECT h.OrderNo FROM CKXSCheck h WHERE h.Operator = &apos;Mobile User&apos;)</translation>
    </message>
    <message>
        <source>不包含</source>
        <translation>Not Contains</translation>
    </message>
    <message>
        <source>不等于</source>
        <translation>Not Equal</translation>
    </message>
    <message>
        <source>主生产计划单</source>
        <translation>Master Production Plan</translation>
    </message>
    <message>
        <source>其他收入单</source>
        <translation>Other Income Bill</translation>
    </message>
    <message>
        <source>其他收发货单</source>
        <translation>Other In/Out Bill</translation>
    </message>
    <message>
        <source>其他费用单</source>
        <translation>Other Expense Bill</translation>
    </message>
    <message>
        <source>包含</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>右包含</source>
        <translation>Starts With</translation>
    </message>
    <message>
        <source>大于</source>
        <translation>Greater Than</translation>
    </message>
    <message>
        <source>大于等于</source>
        <translation>Greater or Equal</translation>
    </message>
    <message>
        <source>小于</source>
        <translation>Less Than</translation>
    </message>
    <message>
        <source>小于等于</source>
        <translation>Less or Equal</translation>
    </message>
    <message>
        <source>属于</source>
        <translation>Within</translation>
    </message>
    <message>
        <source>左包含</source>
        <translation>Ends With</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>报损单</source>
        <translation>Loss Bill</translation>
    </message>
    <message>
        <source>拆卸单</source>
        <translation>Disassembly Bill</translation>
    </message>
    <message>
        <source>期初库存录入单</source>
        <translation>Opening Stock Bill</translation>
    </message>
    <message>
        <source>期初应付</source>
        <translation>Opening Payable</translation>
    </message>
    <message>
        <source>期初应收</source>
        <translation>Opening Receivable</translation>
    </message>
    <message>
        <source>期初结存</source>
        <translation>Opening Balance</translation>
    </message>
    <message>
        <source>生产单</source>
        <translation>Manufacturing Order</translation>
    </message>
    <message>
        <source>生产验收入库单</source>
        <translation>Production Receipt</translation>
    </message>
    <message>
        <source>盘点单(方法一)</source>
        <translation>Stock Count Bill (Method 1)</translation>
    </message>
    <message>
        <source>盘点单(方法二)</source>
        <translation>Stock Count Bill (Method 2)</translation>
    </message>
    <message>
        <source>盘点数录入单(方法二)</source>
        <translation>Stock Count Entry Bill (Method 2)</translation>
    </message>
    <message>
        <source>等于</source>
        <translation>Equals</translation>
    </message>
    <message>
        <source>组装单</source>
        <translation>Assembly Bill</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>调拨单</source>
        <translation>Transfer Bill</translation>
    </message>
    <message>
        <source>进货订单</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>进货退回单</source>
        <translation>Purchase Return Order</translation>
    </message>
    <message>
        <source>退料单</source>
        <translation>Material Return</translation>
    </message>
    <message>
        <source>采购付款单</source>
        <translation>Supplier Payment</translation>
    </message>
    <message>
        <source>采购收货入库单</source>
        <translation>Purchase Receipt</translation>
    </message>
    <message>
        <source>采购费用单</source>
        <translation>Purchase Expense</translation>
    </message>
    <message>
        <source>采购退货出库单</source>
        <translation>Purchase Return Delivery</translation>
    </message>
    <message>
        <source>银行存取款单</source>
        <translation>Bank Deposit/Withdrawal Bill</translation>
    </message>
    <message>
        <source>销售发货出库单</source>
        <translation>Sales Delivery</translation>
    </message>
    <message>
        <source>销售收款单</source>
        <translation>Client Receipt</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>销售费用单</source>
        <translation>Sales Expense</translation>
    </message>
    <message>
        <source>销售退回单</source>
        <translation>Sales Return Order</translation>
    </message>
    <message>
        <source>销售退货入库单</source>
        <translation>Sales Return Receipt</translation>
    </message>
    <message>
        <source>领料单</source>
        <translation>Material Issue</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootQryChart</name>
    <message>
        <source>柱状图</source>
        <translation>Bar Chart</translation>
    </message>
    <message>
        <source>饼状图</source>
        <translation>Pie Chart</translation>
    </message>
    <message>
        <source>三维立体图</source>
        <translation>3D Chart</translation>
    </message>
    <message>
        <source>保存图形</source>
        <translation>Save Chart</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>左右旋转</source>
        <translation>Rotate Left/Right</translation>
    </message>
    <message>
        <source>上下旋转</source>
        <translation>Rotate Up/Down</translation>
    </message>
    <message>
        <source>隐藏网格</source>
        <translation>Hide Grid</translation>
    </message>
    <message>
        <source>显示网格</source>
        <translation>Show Grid</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>保存图形失败！</source>
        <translation>Failed to save the chart!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootReport</name>
    <message>
        <source>简单查询</source>
        <translation>Simple Query</translation>
    </message>
    <message>
        <source>高级查询</source>
        <translation>Advanced Query</translation>
    </message>
    <message>
        <source>时间段</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>隐藏说明框</source>
        <translation>Hide Notes</translation>
    </message>
    <message>
        <source>打   印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>导    出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>明  细</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>单据</source>
        <translation>Bill</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>查询条件：</source>
        <translation>Query Conditions:</translation>
    </message>
    <message>
        <source>保存列界面</source>
        <translation>Save Column Layout</translation>
    </message>
    <message>
        <source>修改模块列</source>
        <translation>Modify Module Columns</translation>
    </message>
    <message>
        <source>显示说明框</source>
        <translation>Show Notes</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>查 询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>查询失败！</source>
        <translation>Query failed!</translation>
    </message>
    <message>
        <source>查询条件</source>
        <translation>Query Conditions</translation>
    </message>
    <message>
        <source>打印员</source>
        <translation>Printed By</translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
    <message>
        <source>该窗口尚未提供：</source>
        <translation>This window is not available yet: </translation>
    </message>
    <message>
        <source>该单据窗口尚未提供，不能打开单据 %1！</source>
        <translation>This bill window is not available yet, cannot open bill %1!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSCBom</name>
    <message>
        <source>编号：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类别：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>规格：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>单位：</source>
        <translation>Unit:</translation>
    </message>
    <message>
        <source>成本价：</source>
        <translation>Cost Price:</translation>
    </message>
    <message>
        <source>库存数：</source>
        <translation>Stock Qty:</translation>
    </message>
    <message>
        <source>组成数：</source>
        <translation>Component Qty:</translation>
    </message>
    <message>
        <source>物料清单维护</source>
        <translation>Bill of Materials Maintenance</translation>
    </message>
    <message>
        <source>产品编号</source>
        <translation>Product Code</translation>
    </message>
    <message>
        <source>层次</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>组成数</source>
        <translation>Component Qty</translation>
    </message>
    <message>
        <source>总用量</source>
        <translation>Total Usage</translation>
    </message>
    <message>
        <source>损耗率(%)</source>
        <translation>Loss Rate(%)</translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
    <message>
        <source>（循环组成）</source>
        <translation> (circular component)</translation>
    </message>
    <message>
        <source>该商品不包含物料，不能进行物料清单维护</source>
        <translation>This goods contains no materials, cannot maintain its bill of materials</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSetBom</name>
    <message>
        <source>物料维护</source>
        <translation>Material Maintenance</translation>
    </message>
    <message>
        <source>商品代码</source>
        <translation>Goods Code</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>基本单位</source>
        <translation>Basic Unit</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>损耗率(%)</source>
        <translation>Loss Rate(%)</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>编号：</source>
        <translation>Code:</translation>
    </message>
    <message>
        <source>名称：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>规格：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>没有找到该商品！</source>
        <translation>Goods not found!</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source> 已存在！</source>
        <translation> already exists!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSetGoodsPrice</name>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Saved successfully!</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>数据没有保存，确实要退出吗？</source>
        <translation>The data has not been saved. Are you sure you want to exit?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
</TS>
