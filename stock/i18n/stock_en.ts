<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BomRules</name>
    <message>
        <source> 已存在！</source>
        <translation> already exists!</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>商品%1的物料中已含有本商品，不能作为本商品的物料！</source>
        <translation>The materials of goods %1 already include this goods, it cannot be a material of this goods!</translation>
    </message>
    <message>
        <source>商品不能作为自己的物料！</source>
        <translation>Goods cannot be its own material!</translation>
    </message>
</context>
<context>
    <name>MrpBalance</name>
    <message>
        <source>已经超期</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>没有找到该商品！</source>
        <translation>Goods not found!</translation>
    </message>
    <message>
        <source>由销售订单需求整合生成</source>
        <translation>Generated from sales order demand consolidation</translation>
    </message>
    <message>
        <source>请选择您要查询的商品！</source>
        <translation>Please select the goods to query!</translation>
    </message>
    <message>
        <source>销售订单%1第%2行已经整合或转为主计划单，请重新整合。</source>
        <translation>Line %2 of sales order %1 has already been consolidated or converted to a master plan, please consolidate again.</translation>
    </message>
</context>
<context>
    <name>PlanFromOrders</name>
    <message>
        <source>以下各行没有转成主计划单：</source>
        <translation>The following lines were not converted to master plans:</translation>
    </message>
    <message>
        <source>商品资料中没有该商品！</source>
        <translation>This goods is not in the goods data!</translation>
    </message>
    <message>
        <source>未找到该表相关单类型名</source>
        <translation>No bill type name found for this table</translation>
    </message>
    <message>
        <source>由销售订单转主生产计划单生成</source>
        <translation>Generated from sales order to master production plan</translation>
    </message>
    <message>
        <source>计划生产需求</source>
        <translation>Planned Production Demand</translation>
    </message>
    <message>
        <source>该行已转过主计划单</source>
        <translation>This line has already been converted to a master plan</translation>
    </message>
    <message>
        <source>转主计划单完毕！</source>
        <translation>Conversion to master plan completed!</translation>
    </message>
    <message>
        <source>销售订单%1第%2行（%3）</source>
        <translation>Sales order %1 line %2 (%3)</translation>
    </message>
    <message>
        <source>：没有完工日期</source>
        <translation>: no finish date</translation>
    </message>
    <message>
        <source>：计划生产数必须大于零</source>
        <translation>: planned production quantity must be greater than zero</translation>
    </message>
</context>
<context>
    <name>PlanningDialogs</name>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>单据编号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>开单日期</source>
        <translation>Bill Date</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>订货量</source>
        <translation>Order Qty</translation>
    </message>
    <message>
        <source>送货日期</source>
        <translation>Delivery Date</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>业 务 员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>仓    库</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>仓  库</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>仓库</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>入库数量</source>
        <translation>Stock-in Qty</translation>
    </message>
    <message>
        <source>单  位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>单 位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>单据日期</source>
        <translation>Bill Date</translation>
    </message>
    <message>
        <source>原成本价</source>
        <translation>Old Cost Price</translation>
    </message>
    <message>
        <source>备     注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>已入库数</source>
        <translation>Received Qty</translation>
    </message>
    <message>
        <source>已加工数</source>
        <translation>Processed Qty</translation>
    </message>
    <message>
        <source>已耗用数量</source>
        <translation>Consumed Qty</translation>
    </message>
    <message>
        <source>已领数量</source>
        <translation>Issued Qty</translation>
    </message>
    <message>
        <source>库存数量</source>
        <translation>Stock Qty</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>开工日期</source>
        <translation>Work Start Date</translation>
    </message>
    <message>
        <source>成本价</source>
        <translation>Cost Price</translation>
    </message>
    <message>
        <source>成本金额</source>
        <translation>Cost Amount</translation>
    </message>
    <message>
        <source>报损仓库</source>
        <translation>Loss Warehouse</translation>
    </message>
    <message>
        <source>拆卸仓库</source>
        <translation>Disassembly Warehouse</translation>
    </message>
    <message>
        <source>拆卸数量</source>
        <translation>Disassembly Qty</translation>
    </message>
    <message>
        <source>新成本价</source>
        <translation>New Cost Price</translation>
    </message>
    <message>
        <source>生产单号</source>
        <translation>Manufacturing Order No.</translation>
    </message>
    <message>
        <source>生产工人</source>
        <translation>Production Worker</translation>
    </message>
    <message>
        <source>生产数量</source>
        <translation>Production Qty</translation>
    </message>
    <message>
        <source>盈亏数量</source>
        <translation>Gain/Loss Quantity</translation>
    </message>
    <message>
        <source>盈亏金额</source>
        <translation>Gain/Loss Amount</translation>
    </message>
    <message>
        <source>盘点仓库</source>
        <translation>Count Warehouse</translation>
    </message>
    <message>
        <source>盘点数量</source>
        <translation>Check Quantity</translation>
    </message>
    <message>
        <source>组装仓库</source>
        <translation>Assembly Warehouse</translation>
    </message>
    <message>
        <source>组装数量</source>
        <translation>Assembly Qty</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End Time</translation>
    </message>
    <message>
        <source>规  格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>计划完工日期</source>
        <translation>Planned Finish Date</translation>
    </message>
    <message>
        <source>调价</source>
        <translation>Price Adjustment</translation>
    </message>
    <message>
        <source>调价金额</source>
        <translation>Adjustment Amount</translation>
    </message>
    <message>
        <source>调入仓库</source>
        <translation>To Warehouse</translation>
    </message>
    <message>
        <source>调出仓库</source>
        <translation>From Warehouse</translation>
    </message>
    <message>
        <source>调拨价</source>
        <translation>Transfer Price</translation>
    </message>
    <message>
        <source>调拨金额</source>
        <translation>Transfer Amount</translation>
    </message>
    <message>
        <source>账面数量</source>
        <translation>Book Quantity</translation>
    </message>
    <message>
        <source>退料人</source>
        <translation>Returned By</translation>
    </message>
    <message>
        <source>部    门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>部门车间</source>
        <translation>Department/Workshop</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>需用数量</source>
        <translation>Required Qty</translation>
    </message>
    <message>
        <source>领料人</source>
        <translation>Received By</translation>
    </message>
    <message>
        <source>验收仓库</source>
        <translation>Receiving Warehouse</translation>
    </message>
</context>
<context>
    <name>tolvex::ProductLines</name>
    <message>
        <source>成品数量不能为0！</source>
        <translation>Finished goods quantity cannot be 0!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAdjCostPrice</name>
    <message>
        <source>重算成本</source>
        <translation>Recalculate Cost</translation>
    </message>
    <message>
        <source>注意：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source> 1、重算成本之后，系统将对所有的商品的成本重新核算。所有的商品的成本将更新，请确认。</source>
        <translation> 1. After recalculating cost, the system recalculates the cost of all goods. The cost of all goods will be updated, please confirm.</translation>
    </message>
    <message>
        <source>2、重算成本之后，所有销售单、零售单的商品成本将更新为最新成本价与成本金额。</source>
        <translation>2. After recalculating cost, the goods cost of all sales bills and retail bills is updated to the latest cost price and cost amount.</translation>
    </message>
    <message>
        <source>3、重算成本后，所有商品的销售毛利与利润重新核算</source>
        <translation>3. After recalculating cost, the sales gross margin and profit of all goods are recalculated</translation>
    </message>
    <message>
        <source>开始重算</source>
        <translation>Start Recalculation</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员才拥有此权限！</source>
        <translation>Sorry, only the system administrator has this right!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>重算成本后将更新为最新成本，旧成本将无法恢复！是否需要重算？</source>
        <translation>Recalculating updates to the latest cost, the old cost cannot be restored! Recalculate?</translation>
    </message>
    <message>
        <source>重算前是否先备份数据？</source>
        <translation>Back up the data before recalculating?</translation>
    </message>
    <message>
        <source>重算完成!</source>
        <translation>Recalculation completed!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>重算失败！原因：</source>
        <translation>Recalculation failed! Reason: </translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAutoCreatePlan</name>
    <message>
        <source>销售订单转生产主计划单</source>
        <translation>Sales Order to Master Production Plan</translation>
    </message>
    <message>
        <source>送货日期</source>
        <translation>Delivery Date</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>单据编号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>计划生产数</source>
        <translation>Planned Production Qty</translation>
    </message>
    <message>
        <source>完工日期</source>
        <translation>Finish Date</translation>
    </message>
    <message>
        <source>转成主生产计划单</source>
        <translation>Convert to Master Production Plan</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请选择送货日期！</source>
        <translation>Please select the delivery date!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCKAllCheck</name>
    <message>
        <source>开始盘点</source>
        <translation>Start Count</translation>
    </message>
    <message>
        <source>盘点数据汇总</source>
        <translation>Count Data Summary</translation>
    </message>
    <message>
        <source>盘点仓库不能为空！</source>
        <translation>Count warehouse cannot be empty!</translation>
    </message>
    <message>
        <source>盘点单检查信息框</source>
        <translation>Stock Count Check</translation>
    </message>
    <message>
        <source>仓库：</source>
        <translation>Warehouse: </translation>
    </message>
    <message>
        <source>以下商品可能漏盘：</source>
        <translation>The following goods may have been missed:</translation>
    </message>
    <message>
        <source>以下商品可能多盘：</source>
        <translation>The following goods may have been counted extra:</translation>
    </message>
    <message>
        <source>请确认商品是否漏盘、多盘。</source>
        <translation>Please check whether goods were missed or counted extra.</translation>
    </message>
    <message>
        <source>若确认本次盘点无误请点击‘确定’，否则单击‘取消’</source>
        <translation>If this count is correct click &apos;OK&apos;, otherwise click &apos;Cancel&apos;</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消 </source>
        <translation>Cancel </translation>
    </message>
    <message>
        <source>空单不能进行盘点数据的汇总！</source>
        <translation>An empty bill cannot have its count data summarized!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCKCheck</name>
    <message>
        <source>请选择盘点仓库！</source>
        <translation>Please select the count warehouse!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCKCombineBase</name>
    <message>
        <source>请先选择组装仓库！</source>
        <translation>Please select the assembly warehouse first!</translation>
    </message>
    <message>
        <source>请先选择拆卸仓库！</source>
        <translation>Please select the disassembly warehouse first!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCKInputCheck</name>
    <message>
        <source>盘点单号</source>
        <translation>Stock Count Bill No.</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCKOtherInOut</name>
    <message>
        <source>出入库类型</source>
        <translation>In/Out Type</translation>
    </message>
    <message>
        <source>入库类</source>
        <translation>Stock-in</translation>
    </message>
    <message>
        <source>出库类</source>
        <translation>Stock-out</translation>
    </message>
    <message>
        <source>收发货类型</source>
        <translation>Receive/Send Type</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCountChoice</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择盘点方法</source>
        <translation>Select Count Method</translation>
    </message>
    <message>
        <source>盘点方式选择</source>
        <translation>Count Method</translation>
    </message>
    <message>
        <source>商品部分盘点（没有盘到的商品库存保持不变）</source>
        <translation>Partial count (stock of goods not counted stays unchanged)</translation>
    </message>
    <message>
        <source>商品全部盘点（没有盘到的商品库存清为零）</source>
        <translation>Full count (stock of goods not counted is set to zero)</translation>
    </message>
    <message>
        <source>选择操作方式</source>
        <translation>Select Operation</translation>
    </message>
    <message>
        <source>该商品已存在盘点记录，请选择操作方式：</source>
        <translation>A count record already exists for this goods, please select an operation:</translation>
    </message>
    <message>
        <source>累加原来的盘点数量</source>
        <translation>Add to the previous count quantity</translation>
    </message>
    <message>
        <source>覆盖原来的盘点数量</source>
        <translation>Replace the previous count quantity</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMRPCalculate</name>
    <message>
        <source>MRP运算</source>
        <translation>MRP Run</translation>
    </message>
    <message>
        <source>MRP运算单号：</source>
        <translation>MRP Run No.:</translation>
    </message>
    <message>
        <source>考虑安全库存</source>
        <translation>Consider Safety Stock</translation>
    </message>
    <message>
        <source>考虑损耗率</source>
        <translation>Consider Loss Rate</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>计划日期</source>
        <translation>Plan Date</translation>
    </message>
    <message>
        <source>需求日期</source>
        <translation>Demand Date</translation>
    </message>
    <message>
        <source>单据编号</source>
        <translation>Bill No.</translation>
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
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>全  选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全 清</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>运  算</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMaterialBill</name>
    <message>
        <source>选生产单</source>
        <translation>Select Manufacturing Order</translation>
    </message>
    <message>
        <source>单据不在编辑状态，不能选生产单！</source>
        <translation>The bill is not being edited, cannot select a manufacturing order!</translation>
    </message>
    <message>
        <source>请选择部门车间！</source>
        <translation>Please select a department/workshop!</translation>
    </message>
    <message>
        <source>该单已选过！</source>
        <translation>This bill has already been selected!</translation>
    </message>
    <message>
        <source>该生产单的材料已领完！</source>
        <translation>All materials of this manufacturing order have been issued!</translation>
    </message>
    <message>
        <source>该生产单没有可退的材料！</source>
        <translation>This manufacturing order has no materials to return!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmQrySCRequery</name>
    <message>
        <source>需求整合查询</source>
        <translation>Requirement Merge Query</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>查 询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>工作历：</source>
        <translation>Work Calendar:</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Month</translation>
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
        <source>期初库存：</source>
        <translation>Opening Stock:</translation>
    </message>
    <message>
        <source>安全库存：</source>
        <translation>Safety Stock:</translation>
    </message>
    <message>
        <source>计划日期：</source>
        <translation>Plan Date:</translation>
    </message>
    <message>
        <source>考虑安全库存</source>
        <translation>Consider Safety Stock</translation>
    </message>
    <message>
        <source>期间起算日</source>
        <translation>Period Start Date</translation>
    </message>
    <message>
        <source>订单需求</source>
        <translation>Order Demand</translation>
    </message>
    <message>
        <source>其他需求</source>
        <translation>Other Demand</translation>
    </message>
    <message>
        <source>计划收到</source>
        <translation>Planned Receipts</translation>
    </message>
    <message>
        <source>建议生产数</source>
        <translation>Suggested Production Qty</translation>
    </message>
    <message>
        <source>推算库存</source>
        <translation>Projected Stock</translation>
    </message>
    <message>
        <source>库存推算</source>
        <translation>Stock Projection</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>单据类型</source>
        <translation>Bill Type</translation>
    </message>
    <message>
        <source>单号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>发出</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>明细数据</source>
        <translation>Detail Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSCInStoreOrder</name>
    <message>
        <source>选生产单</source>
        <translation>Select Manufacturing Order</translation>
    </message>
    <message>
        <source>单据不在编辑状态，不能选生产单！</source>
        <translation>The bill is not being edited, cannot select a manufacturing order!</translation>
    </message>
    <message>
        <source>请选择部门车间！</source>
        <translation>Please select a department/workshop!</translation>
    </message>
    <message>
        <source>该单已选过！</source>
        <translation>This bill has already been selected!</translation>
    </message>
    <message>
        <source>该生产单已全部入库！</source>
        <translation>This manufacturing order has been fully received into stock!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSCMPlan</name>
    <message>
        <source>终止计划</source>
        <translation>Stop Plan</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSCManuOrder</name>
    <message>
        <source>生产完工</source>
        <translation>Production Finished</translation>
    </message>
    <message>
        <source>完工</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>主生产计划</source>
        <translation>Master Production Plan</translation>
    </message>
    <message>
        <source>单据不在编辑状态，不能选主生产计划单!</source>
        <translation>The bill is not being edited, cannot select a master production plan!</translation>
    </message>
    <message>
        <source>该主生产计划单已不能加工！</source>
        <translation>This master production plan can no longer be processed!</translation>
    </message>
    <message>
        <source>该单未审核，不能完工！</source>
        <translation>This bill is not audited, cannot finish!</translation>
    </message>
    <message>
        <source>该单已完工，不需再完工！</source>
        <translation>This bill is already finished, no need to finish again!</translation>
    </message>
    <message>
        <source>确实要做完工处理吗？</source>
        <translation>Are you sure you want to finish it?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSCSOmrpBala</name>
    <message>
        <source>销售订单需求整合</source>
        <translation>Sales Order Requirement Merge</translation>
    </message>
    <message>
        <source>选择销售订单</source>
        <translation>Select Sales Order</translation>
    </message>
    <message>
        <source>全  选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全 清</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>考虑安全库存</source>
        <translation>Consider Safety Stock</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新增生产建议</source>
        <translation>Add Production Suggestion</translation>
    </message>
    <message>
        <source>需求日期</source>
        <translation>Demand Date</translation>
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
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>整合查询</source>
        <translation>Consolidation Query</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>销售订单整合确认：</source>
        <translation>Sales Order Consolidation Confirmation:</translation>
    </message>
    <message>
        <source>1、整合后自动生成主生产计划单，开始计划生产。</source>
        <translation>1. After consolidation a master production plan is generated automatically and planned production starts.</translation>
    </message>
    <message>
        <source>2、整合后销售订单将标记已整合，并不可以再整合。</source>
        <translation>2. After consolidation the sales orders are marked as consolidated and cannot be consolidated again.</translation>
    </message>
    <message>
        <source>3、整合后的商品可以在“需求整和查询”中查询其推算库存情况与明细数据。</source>
        <translation>3. The projected stock and detail data of consolidated goods can be queried in &quot;Demand Consolidation Query&quot;.</translation>
    </message>
    <message>
        <source>确  认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>销售订单整合出错！原因：</source>
        <translation>Sales order consolidation failed! Reason: </translation>
    </message>
    <message>
        <source>整合失败！原因：</source>
        <translation>Consolidation failed! Reason: </translation>
    </message>
    <message>
        <source>整合成功！</source>
        <translation>Consolidation succeeded!</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::Captions</name>
    <message>
        <source>初始化库存商品录入</source>
        <translation>Opening Stock Entry</translation>
    </message>
    <message>
        <source>初始化库存商品</source>
        <translation>Opening Stock Goods</translation>
    </message>
    <message>
        <source>仓库调拨单</source>
        <translation>Transfer Bill</translation>
    </message>
    <message>
        <source>仓  库 调 拨 单</source>
        <translation>Warehouse Transfer Bill</translation>
    </message>
    <message>
        <source>其他收发货单</source>
        <translation>Other In/Out Bill</translation>
    </message>
    <message>
        <source>其 他 收 发 货 单</source>
        <translation>Other In/Out Bill</translation>
    </message>
    <message>
        <source>报损单</source>
        <translation>Loss Bill</translation>
    </message>
    <message>
        <source>报 损 单</source>
        <translation>Loss Bill</translation>
    </message>
    <message>
        <source>组装单</source>
        <translation>Assembly Bill</translation>
    </message>
    <message>
        <source>组 装 单</source>
        <translation>Assembly Bill</translation>
    </message>
    <message>
        <source>拆卸单</source>
        <translation>Disassembly Bill</translation>
    </message>
    <message>
        <source>拆 卸 单</source>
        <translation>Disassembly Bill</translation>
    </message>
    <message>
        <source>仓库盘点单（方法1）</source>
        <translation>Warehouse Stock Count Bill (Method 1)</translation>
    </message>
    <message>
        <source>盘点单(方法1)</source>
        <translation>Stock Count Bill (Method 1)</translation>
    </message>
    <message>
        <source>仓库盘点单（方法2）</source>
        <translation>Warehouse Stock Count Bill (Method 2)</translation>
    </message>
    <message>
        <source>盘 点单( 方法2)</source>
        <translation>Stock Count Bill (Method 2)</translation>
    </message>
    <message>
        <source>盘点数录入单(方法2)</source>
        <translation>Stock Count Entry Bill (Method 2)</translation>
    </message>
    <message>
        <source>成本调价单</source>
        <translation>Cost Adjustment Bill</translation>
    </message>
    <message>
        <source>成 本 调 价 单</source>
        <translation>Cost Adjustment Bill</translation>
    </message>
    <message>
        <source>主生产计划单</source>
        <translation>Master Production Plan</translation>
    </message>
    <message>
        <source>主 生 产 计 划 单</source>
        <translation>Master Production Plan</translation>
    </message>
    <message>
        <source>加工单</source>
        <translation>Manufacturing Order</translation>
    </message>
    <message>
        <source>加 工 单</source>
        <translation>Manufacturing Order</translation>
    </message>
    <message>
        <source>领料单</source>
        <translation>Material Issue</translation>
    </message>
    <message>
        <source>领 料 单</source>
        <translation>Material Issue</translation>
    </message>
    <message>
        <source>退料单</source>
        <translation>Material Return</translation>
    </message>
    <message>
        <source>退 料 单</source>
        <translation>Material Return</translation>
    </message>
    <message>
        <source>生产验收入库单</source>
        <translation>Production Receipt</translation>
    </message>
    <message>
        <source>生 产 验 收 入 库 单</source>
        <translation>Production Receipt</translation>
    </message>
</context>
<context>
    <name>tolvex::stock::CountBill</name>
    <message>
        <source>检查有错,停止审核.</source>
        <translation>Check found errors, audit stopped.</translation>
    </message>
    <message>
        <source>没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！</source>
        <translation>No stock count entry bill (method 2) found for this bill, please enter the count data first!</translation>
    </message>
    <message>
        <source>该单的盘点数据录入单(方法2)有单据未审核,请先审核！</source>
        <translation>The stock count entry bills (method 2) of this bill include bills not audited, please audit them first!</translation>
    </message>
</context>
<context>
    <name>tolvex::stock::GoodsPriceGrid</name>
    <message>
        <source>商品已被删除，不能保存：</source>
        <translation>Goods have been deleted, cannot save: </translation>
    </message>
    <message>
        <source>对不起，您没有修改商品价格的权限！</source>
        <translation>Sorry, you have no right to modify goods prices!</translation>
    </message>
    <message>
        <source>对不起，您没有修改商品成本价的权限！</source>
        <translation>Sorry, you have no right to modify goods cost prices!</translation>
    </message>
    <message>
        <source>没有找到商品价格的查询语句！</source>
        <translation>No query statement for goods prices found!</translation>
    </message>
</context>
<context>
    <name>tolvex::stock::ProductionRules</name>
    <message>
        <source>主生产计划[%1]不存在！</source>
        <translation>Master production plan [%1] does not exist!</translation>
    </message>
    <message>
        <source>主生产计划[%1]已终止，不能加工！</source>
        <translation>Master production plan [%1] is stopped, cannot be processed!</translation>
    </message>
    <message>
        <source>主生产计划[%1]未审核，不能加工！</source>
        <translation>Master production plan [%1] is not audited, cannot be processed!</translation>
    </message>
    <message>
        <source>仓库不能为空！ </source>
        <translation>Warehouse cannot be empty! </translation>
    </message>
    <message>
        <source>入库数量不能为空！ </source>
        <translation>Stock-in quantity cannot be empty! </translation>
    </message>
    <message>
        <source>入库数量必须大于0！</source>
        <translation>Stock-in quantity must be greater than 0!</translation>
    </message>
    <message>
        <source>入库数量超过生产单[%1]的未入库数量%2！</source>
        <translation>Stock-in quantity exceeds the quantity not yet received %2 of manufacturing order [%1]!</translation>
    </message>
    <message>
        <source>加工商品与主生产计划[%1]的商品不同！</source>
        <translation>The processed goods differ from the goods of master production plan [%1]!</translation>
    </message>
    <message>
        <source>单据明细不能为空！ </source>
        <translation>Bill details cannot be empty! </translation>
    </message>
    <message>
        <source>商品“%1”的耗用数量超过生产单[%2]的已领料数量！</source>
        <translation>The consumed quantity of goods &quot;%1&quot; exceeds the issued quantity of manufacturing order [%2]!</translation>
    </message>
    <message>
        <source>商品“%1”的退回数量超过生产单[%2]已领未耗用的数量！</source>
        <translation>The return quantity of goods &quot;%1&quot; exceeds the issued but unconsumed quantity of manufacturing order [%2]!</translation>
    </message>
    <message>
        <source>商品不能为空！ </source>
        <translation>Goods cannot be empty! </translation>
    </message>
    <message>
        <source>完工日期不能为空！</source>
        <translation>Finish date cannot be empty!</translation>
    </message>
    <message>
        <source>开单日期不能为空！</source>
        <translation>Bill date cannot be empty!</translation>
    </message>
    <message>
        <source>开工日期不能为空！</source>
        <translation>Work start date cannot be empty!</translation>
    </message>
    <message>
        <source>开工日期不能大于完工日期！</source>
        <translation>Work start date cannot be later than the finish date!</translation>
    </message>
    <message>
        <source>成品数量不能为0！</source>
        <translation>Finished goods quantity cannot be 0!</translation>
    </message>
    <message>
        <source>生产单[%1]不存在或未审核！</source>
        <translation>Manufacturing order [%1] does not exist or is not audited!</translation>
    </message>
    <message>
        <source>生产单[%1]未完工，不能入库！</source>
        <translation>Manufacturing order [%1] is not finished and cannot be stocked in!</translation>
    </message>
    <message>
        <source>生产单[%1]未审核或已完工，不能领料或退料！</source>
        <translation>Manufacturing order [%1] is not audited or is finished, cannot issue or return materials!</translation>
    </message>
    <message>
        <source>生产单[%1]未审核，不能反审核或冲红领料、退料！</source>
        <translation>Manufacturing order [%1] is not audited: its material issues and returns cannot be un-audited or reversed!</translation>
    </message>
    <message>
        <source>生产单[%1]没有第%2行！</source>
        <translation>Manufacturing order [%1] has no line %2!</translation>
    </message>
    <message>
        <source>生产单号不能为空！</source>
        <translation>Manufacturing order no. cannot be empty!</translation>
    </message>
    <message>
        <source>生产数量不能为空！ </source>
        <translation>Production quantity cannot be empty! </translation>
    </message>
    <message>
        <source>生产数量超过主生产计划[%1]的未加工数量%2！</source>
        <translation>Production quantity exceeds the unprocessed quantity %2 of master production plan [%1]!</translation>
    </message>
    <message>
        <source>第%1行的数量必须大于0！</source>
        <translation>The quantity of line %1 must be greater than 0!</translation>
    </message>
    <message>
        <source>组部门车间不能为空！ </source>
        <translation>Department/workshop cannot be empty! </translation>
    </message>
    <message>
        <source>计划完工日期不能为空！ </source>
        <translation>Planned finish date cannot be empty! </translation>
    </message>
    <message>
        <source>计划数量不能为空！ </source>
        <translation>Planned quantity cannot be empty! </translation>
    </message>
    <message>
        <source>计划数量必须大于0！</source>
        <translation>Planned quantity must be greater than 0!</translation>
    </message>
    <message>
        <source>该单入库，不能反审核！</source>
        <translation>This bill has stock-in, cannot un-audit!</translation>
    </message>
    <message>
        <source>该单已加工，不能反审核！</source>
        <translation>This bill has been processed, cannot un-audit!</translation>
    </message>
    <message>
        <source>该单已领料，不能反审核！</source>
        <translation>Materials have been issued for this bill, cannot un-audit!</translation>
    </message>
    <message>
        <source>部门车间不能为空！ </source>
        <translation>Department/workshop cannot be empty! </translation>
    </message>
</context>
<context>
    <name>tolvex::stock::StockRules</name>
    <message>
        <source>开单日期不能为空！</source>
        <translation>Bill date cannot be empty!</translation>
    </message>
    <message>
        <source>调出仓库不能为空！ </source>
        <translation>Source warehouse cannot be empty! </translation>
    </message>
    <message>
        <source>调入仓库不能为空！ </source>
        <translation>Target warehouse cannot be empty! </translation>
    </message>
    <message>
        <source>调入仓库与调出仓库不能相同！ </source>
        <translation>Source and target warehouse cannot be the same! </translation>
    </message>
    <message>
        <source>出入库类型不能为空！ </source>
        <translation>In/out type cannot be empty! </translation>
    </message>
    <message>
        <source>收发货类型不能为空！ </source>
        <translation>Receive/send type cannot be empty! </translation>
    </message>
    <message>
        <source>仓库不能为空！ </source>
        <translation>Warehouse cannot be empty! </translation>
    </message>
    <message>
        <source>组装仓库不能为空！ </source>
        <translation>Assembly warehouse cannot be empty! </translation>
    </message>
    <message>
        <source>组装商品不能为空！ </source>
        <translation>Assembly goods cannot be empty! </translation>
    </message>
    <message>
        <source>组装数量不能为空！ </source>
        <translation>Assembly quantity cannot be empty! </translation>
    </message>
    <message>
        <source>成品数量不能为0！</source>
        <translation>Finished goods quantity cannot be 0!</translation>
    </message>
    <message>
        <source>盘点仓库不能为空！</source>
        <translation>Count warehouse cannot be empty!</translation>
    </message>
    <message>
        <source>盘点单号不能为空！</source>
        <translation>Stock count bill no. cannot be empty!</translation>
    </message>
    <message>
        <source>拆卸仓库不能为空！ </source>
        <translation>Disassembly warehouse cannot be empty! </translation>
    </message>
    <message>
        <source>拆卸商品不能为空！ </source>
        <translation>Disassembly goods cannot be empty! </translation>
    </message>
    <message>
        <source>拆卸数量不能为空！ </source>
        <translation>Disassembly quantity cannot be empty! </translation>
    </message>
    <message>
        <source>单据明细不能为空！ </source>
        <translation>Bill details cannot be empty! </translation>
    </message>
    <message>
        <source>该盘点单已审核，不能再录入盘点数据！</source>
        <translation>This stock count bill is audited, count data can no longer be entered!</translation>
    </message>
</context>
</TS>
