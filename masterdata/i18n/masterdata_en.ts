<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BaseEditor</name>
    <message>
        <source>要保存的行已不存在</source>
        <translation>The row to save no longer exists</translation>
    </message>
</context>
<context>
    <name>CardMasterRules</name>
    <message>
        <source>冲值金额不能为0！</source>
        <translation>Top-up amount cannot be 0!</translation>
    </message>
    <message>
        <source>冲值金额不能为空！</source>
        <translation>Top-up amount cannot be empty!</translation>
    </message>
    <message>
        <source>卡内余额不够！</source>
        <translation>Not enough balance on the card!</translation>
    </message>
    <message>
        <source>卡号不能为空</source>
        <translation>Card number cannot be empty</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>开始日期和有效日期不能为空</source>
        <translation>Start date and expiry date cannot be empty</translation>
    </message>
    <message>
        <source>找不到该储值卡！</source>
        <translation>Saving card not found!</translation>
    </message>
    <message>
        <source>折扣不能为空！</source>
        <translation>Discount cannot be empty!</translation>
    </message>
    <message>
        <source>折扣率必须大于0！</source>
        <translation>Discount rate must be greater than 0!</translation>
    </message>
    <message>
        <source>生成张数必须大于0！</source>
        <translation>Quantity to generate must be greater than 0!</translation>
    </message>
    <message>
        <source>积分上限不能为空！</source>
        <translation>Points upper limit cannot be empty!</translation>
    </message>
    <message>
        <source>积分下限不能为空！</source>
        <translation>Points lower limit cannot be empty!</translation>
    </message>
    <message>
        <source>编号不能为空</source>
        <translation>Code cannot be empty</translation>
    </message>
    <message>
        <source>起始号码不能为空！</source>
        <translation>Start number cannot be empty!</translation>
    </message>
    <message>
        <source>起始号码不能以0开头！</source>
        <translation>Start number cannot begin with 0!</translation>
    </message>
    <message>
        <source>起始号码不能超过19位！</source>
        <translation>Start number cannot be longer than 19 digits!</translation>
    </message>
    <message>
        <source>起始号码必须以数字结尾！</source>
        <translation>Start number must end with a digit!</translation>
    </message>
    <message>
        <source>面值不能为空</source>
        <translation>Face value cannot be empty</translation>
    </message>
    <message>
        <source>面值必须大于0！</source>
        <translation>Face value must be greater than 0!</translation>
    </message>
</context>
<context>
    <name>ClientShare</name>
    <message>
        <source>  共享客户</source>
        <translation>  Share client</translation>
    </message>
    <message>
        <source>  转移客户</source>
        <translation>  Transfer client</translation>
    </message>
    <message>
        <source>共享</source>
        <translation>Shared</translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator: </translation>
    </message>
    <message>
        <source>转移</source>
        <translation>Transfer</translation>
    </message>
</context>
<context>
    <name>Goods</name>
    <message>
        <source> 已存在！</source>
        <translation> already exists!</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>商品不能是它自己的组成部分</source>
        <translation>A goods cannot be a component of itself</translation>
    </message>
    <message>
        <source>商品组成不能循环：组成部分又由本商品组成</source>
        <translation>Goods composition cannot be circular: a component is itself made of this goods</translation>
    </message>
    <message>
        <source>文件的第一个工作表应有 GoodsCode、BarCode、UnitType 三列</source>
        <translation>The first worksheet of the file must have the three columns GoodsCode, BarCode, UnitType</translation>
    </message>
    <message>
        <source>条形码不能为空！</source>
        <translation>Barcode cannot be empty!</translation>
    </message>
    <message>
        <source>条码 %1 已被其他商品使用</source>
        <translation>Barcode %1 is already used by another goods</translation>
    </message>
    <message>
        <source>条码 %1 重复</source>
        <translation>Barcode %1 is duplicated</translation>
    </message>
    <message>
        <source>没有要保存的商品</source>
        <translation>No goods to save</translation>
    </message>
    <message>
        <source>第%1行：%2的值“%3”无效，应为0、1或2</source>
        <translation>Row %1: value &quot;%3&quot; of %2 is invalid; it must be 0, 1 or 2</translation>
    </message>
    <message>
        <source>输入的条码已存在！</source>
        <translation>The barcode entered already exists!</translation>
    </message>
</context>
<context>
    <name>KHCodeEditor</name>
    <message>
        <source>来源编号</source>
        <translation>Source Code</translation>
    </message>
    <message>
        <source>来源名称</source>
        <translation>Source Name</translation>
    </message>
    <message>
        <source>客户来源编辑</source>
        <translation>Edit Client Source</translation>
    </message>
    <message>
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
    <message>
        <source>状态编号</source>
        <translation>Status Code</translation>
    </message>
    <message>
        <source>状态名称</source>
        <translation>Status Name</translation>
    </message>
    <message>
        <source>客户状态编辑</source>
        <translation>Edit Client Status</translation>
    </message>
    <message>
        <source>客户类型名称</source>
        <translation>Client Type Name</translation>
    </message>
    <message>
        <source>客户类型编辑</source>
        <translation>Edit Client Type</translation>
    </message>
    <message>
        <source>保存失败，已存在相同编号或名称</source>
        <translation>Save failed: the same code or name already exists</translation>
    </message>
    <message>
        <source>信用等级名称</source>
        <translation>Credit Level Name</translation>
    </message>
    <message>
        <source>信用等级编辑</source>
        <translation>Edit Credit Level</translation>
    </message>
    <message>
        <source>联系方式名称</source>
        <translation>Contact Method Name</translation>
    </message>
    <message>
        <source>联系方式编辑</source>
        <translation>Edit Contact Method</translation>
    </message>
    <message>
        <source>联系性质名称</source>
        <translation>Contact Purpose Name</translation>
    </message>
    <message>
        <source>联系性质编辑</source>
        <translation>Edit Contact Purpose</translation>
    </message>
    <message>
        <source>机会等级名称</source>
        <translation>Chance Level Name</translation>
    </message>
    <message>
        <source>销售机会等级编辑</source>
        <translation>Edit Sales Chance Level</translation>
    </message>
    <message>
        <source>回访类型名称</source>
        <translation>Visit Type Name</translation>
    </message>
    <message>
        <source>客户回访类型编辑</source>
        <translation>Edit Client Visit Type</translation>
    </message>
</context>
<context>
    <name>LabelExport</name>
    <message>
        <source> 长度不为5位，不能导出！</source>
        <translation> is not 5 digits long, cannot export!</translation>
    </message>
    <message>
        <source>“%1”不是字段“%2”的有效值</source>
        <translation>&quot;%1&quot; is not a valid value of field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>以下字符不能用GBK编码写出：</source>
        <translation>The following characters cannot be written in GBK encoding: </translation>
    </message>
    <message>
        <source>太航</source>
        <translation>Taihang</translation>
    </message>
    <message>
        <source>托利多</source>
        <translation>Toledo</translation>
    </message>
    <message>
        <source>数据为空，不能导出</source>
        <translation>No data, cannot export</translation>
    </message>
    <message>
        <source>本机不支持GBK编码</source>
        <translation>GBK encoding is not supported on this computer</translation>
    </message>
    <message>
        <source>电子称导出必须为数字！</source>
        <translation>Codes exported to the scale must be numeric!</translation>
    </message>
    <message>
        <source>石田</source>
        <translation>Ishida</translation>
    </message>
    <message>
        <source>顶尖</source>
        <translation>Dingjian</translation>
    </message>
</context>
<context>
    <name>OfficeNotes</name>
    <message>
        <source>只有公告人本人才可以修改！</source>
        <translation>Only the person who posted the notice can modify it!</translation>
    </message>
</context>
<context>
    <name>Organ</name>
    <message>
        <source>帐套已有业务数据，机构标志不能再修改</source>
        <translation>The account set already has business data; the organization ID can no longer be changed</translation>
    </message>
</context>
<context>
    <name>SelectDialogs</name>
    <message>
        <source>供应商</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>选择仓库</source>
        <translation>Select Warehouse</translation>
    </message>
    <message>
        <source>选择会员卡/储值卡</source>
        <translation>Select Member Card/Saving Card</translation>
    </message>
    <message>
        <source>选择供应商</source>
        <translation>Select Supplier</translation>
    </message>
    <message>
        <source>选择员工</source>
        <translation>Select Employee</translation>
    </message>
    <message>
        <source>选择商品</source>
        <translation>Select Goods</translation>
    </message>
    <message>
        <source>选择客户</source>
        <translation>Select Client</translation>
    </message>
    <message>
        <source>选择收银员</source>
        <translation>Select Cashier</translation>
    </message>
    <message>
        <source>选择结算帐户</source>
        <translation>Select Settlement Account</translation>
    </message>
    <message>
        <source>选择费用/收入项目</source>
        <translation>Select Expense/Income Item</translation>
    </message>
    <message>
        <source>选择零售店</source>
        <translation>Select Shop</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>项目</source>
        <translation>Item</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>业务员采购明细表</source>
        <translation>Salesman Purchase Detail</translation>
    </message>
    <message>
        <source>业务员采购汇总表</source>
        <translation>Salesman Purchase Summary</translation>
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
        <source>仓库出入库汇总表</source>
        <translation>Warehouse In/Out Summary</translation>
    </message>
    <message>
        <source>仓库出入库汇明细表</source>
        <translation>Warehouse In/Out Detail</translation>
    </message>
    <message>
        <source>仓库采购汇总表</source>
        <translation>Warehouse Purchase Summary</translation>
    </message>
    <message>
        <source>仓库销售汇总表</source>
        <translation>Warehouse Sales Summary</translation>
    </message>
    <message>
        <source>供应商欠款统计</source>
        <translation>Supplier Arrears Statistics</translation>
    </message>
    <message>
        <source>供应商采购明细表</source>
        <translation>Supplier Purchase Detail</translation>
    </message>
    <message>
        <source>供应商采购汇总表</source>
        <translation>Supplier Purchase Summary</translation>
    </message>
    <message>
        <source>其他收入明细表</source>
        <translation>Other Income Detail</translation>
    </message>
    <message>
        <source>其他收入汇总表</source>
        <translation>Other Income Summary</translation>
    </message>
    <message>
        <source>其他费用单明细表</source>
        <translation>Other Expense Detail</translation>
    </message>
    <message>
        <source>其他费用单汇总表</source>
        <translation>Other Expense Summary</translation>
    </message>
    <message>
        <source>单位名称不能为空</source>
        <translation>Company name cannot be empty</translation>
    </message>
    <message>
        <source>单位编号不能为空</source>
        <translation>Company code cannot be empty</translation>
    </message>
    <message>
        <source>商品名称不能为空</source>
        <translation>Goods Name cannot be empty</translation>
    </message>
    <message>
        <source>商品编号不能为空</source>
        <translation>Goods No. cannot be empty</translation>
    </message>
    <message>
        <source>商品采购价格分析</source>
        <translation>Goods Purchase Price Analysis</translation>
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
        <source>商品销售价格分析</source>
        <translation>Goods Selling Price Analysis</translation>
    </message>
    <message>
        <source>商品销售明细表</source>
        <translation>Goods Sales Detail</translation>
    </message>
    <message>
        <source>商品销售毛利汇总表</source>
        <translation>Goods Sales Gross Margin Summary</translation>
    </message>
    <message>
        <source>商品销售汇总表</source>
        <translation>Goods Sales Summary</translation>
    </message>
    <message>
        <source>大件或小件单位不为空时，请输入基本单位！</source>
        <translation>When a large or small unit is set, please enter the basic unit!</translation>
    </message>
    <message>
        <source>大件或小件单位应与内装数结合使用，请检查是否有空！</source>
        <translation>Large and small units must be used with their pack quantities; please check for empty values!</translation>
    </message>
    <message>
        <source>客户催款统计</source>
        <translation>Client Arrears Statistics</translation>
    </message>
    <message>
        <source>客户销售明细表</source>
        <translation>Client Sales Detail</translation>
    </message>
    <message>
        <source>客户销售毛利汇总表</source>
        <translation>Client Sales Gross Margin Summary</translation>
    </message>
    <message>
        <source>客户销售汇总表</source>
        <translation>Client Sales Summary</translation>
    </message>
    <message>
        <source>库存不足报警表</source>
        <translation>Stock Shortage Alarm</translation>
    </message>
    <message>
        <source>库存积压报警表</source>
        <translation>Overstock Alarm</translation>
    </message>
    <message>
        <source>应付款明细表</source>
        <translation>Payable Detail</translation>
    </message>
    <message>
        <source>应付款汇总表</source>
        <translation>Payable Summary</translation>
    </message>
    <message>
        <source>应收款明细表</source>
        <translation>Receivable Detail</translation>
    </message>
    <message>
        <source>应收款汇总表</source>
        <translation>Receivable Summary</translation>
    </message>
    <message>
        <source>新商品进销存统计</source>
        <translation>New Goods In/Out Statistics</translation>
    </message>
    <message>
        <source>机构标志不能为空</source>
        <translation>Organization ID cannot be empty</translation>
    </message>
    <message>
        <source>机构标志不能大于1999！</source>
        <translation>Organization ID cannot be greater than 1999!</translation>
    </message>
    <message>
        <source>机构标志应为4位数！</source>
        <translation>Organization ID must be 4 digits!</translation>
    </message>
    <message>
        <source>机构标志第一位数不能为0 ！</source>
        <translation>The first digit of the organization ID cannot be 0!</translation>
    </message>
    <message>
        <source>滞销商品统计表</source>
        <translation>Slow-moving Goods Statistics</translation>
    </message>
    <message>
        <source>现金银行明细表</source>
        <translation>Cash/Bank Detail</translation>
    </message>
    <message>
        <source>现金银行汇总表</source>
        <translation>Cash/Bank Summary</translation>
    </message>
    <message>
        <source>货币资金</source>
        <translation>Monetary Funds</translation>
    </message>
    <message>
        <source>费用明细表</source>
        <translation>Expense Detail</translation>
    </message>
    <message>
        <source>费用汇总表</source>
        <translation>Expense Summary</translation>
    </message>
    <message>
        <source>采购付款单明细表</source>
        <translation>Supplier Payment Detail</translation>
    </message>
    <message>
        <source>采购付款单汇总表</source>
        <translation>Supplier Payment Summary</translation>
    </message>
    <message>
        <source>采购入库单明细表</source>
        <translation>Purchase Receipt Detail</translation>
    </message>
    <message>
        <source>采购入库单汇总表</source>
        <translation>Purchase Receipt Summary</translation>
    </message>
    <message>
        <source>采购订单明细表</source>
        <translation>Purchase Order Detail</translation>
    </message>
    <message>
        <source>采购订单汇总表</source>
        <translation>Purchase Order Summary</translation>
    </message>
    <message>
        <source>采购费用单明细表</source>
        <translation>Purchase Expense Detail</translation>
    </message>
    <message>
        <source>采购费用单汇总表</source>
        <translation>Purchase Expense Summary</translation>
    </message>
    <message>
        <source>采购退回单明细表</source>
        <translation>Purchase Return Order Detail</translation>
    </message>
    <message>
        <source>采购退回单汇总表</source>
        <translation>Purchase Return Order Summary</translation>
    </message>
    <message>
        <source>销售出库单明细表</source>
        <translation>Sales Delivery Detail</translation>
    </message>
    <message>
        <source>销售出库单汇总表</source>
        <translation>Sales Delivery Summary</translation>
    </message>
    <message>
        <source>销售收款单明细表</source>
        <translation>Client Receipt Detail</translation>
    </message>
    <message>
        <source>销售收款单汇总表</source>
        <translation>Client Receipt Summary</translation>
    </message>
    <message>
        <source>销售订单明细表</source>
        <translation>Sales Order Detail</translation>
    </message>
    <message>
        <source>销售订单汇总表</source>
        <translation>Sales Order Summary</translation>
    </message>
    <message>
        <source>销售费用单明细表</source>
        <translation>Sales Expense Detail</translation>
    </message>
    <message>
        <source>销售费用单汇总表</source>
        <translation>Sales Expense Summary</translation>
    </message>
    <message>
        <source>销售退回单明细表</source>
        <translation>Sales Return Order Detail</translation>
    </message>
    <message>
        <source>销售退回单汇总表</source>
        <translation>Sales Return Order Summary</translation>
    </message>
</context>
<context>
    <name>TfrmCardsInfo</name>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>TfrmKHBaseData</name>
    <message>
        <source>客户等级</source>
        <translation>Client Level</translation>
    </message>
    <message>
        <source>客 户 等 级</source>
        <translation>Client Levels</translation>
    </message>
    <message>
        <source>客户来源</source>
        <translation>Client Source</translation>
    </message>
    <message>
        <source>客 户 来 源</source>
        <translation>Client Sources</translation>
    </message>
    <message>
        <source>客户状态</source>
        <translation>Client Status</translation>
    </message>
    <message>
        <source>客 户 状 态</source>
        <translation>Client Statuses</translation>
    </message>
    <message>
        <source>客户类型</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>行业类型</source>
        <translation>Industry Type</translation>
    </message>
    <message>
        <source>信用等级</source>
        <translation>Credit Level</translation>
    </message>
    <message>
        <source>联系方式</source>
        <translation>Contact Method</translation>
    </message>
    <message>
        <source>联 系 方 式</source>
        <translation>Contact Methods</translation>
    </message>
    <message>
        <source>联系性质</source>
        <translation>Contact Purpose</translation>
    </message>
    <message>
        <source>联 系 性 质</source>
        <translation>Contact Purposes</translation>
    </message>
    <message>
        <source>机会等级</source>
        <translation>Chance Level</translation>
    </message>
    <message>
        <source>机 会 等 级</source>
        <translation>Chance Levels</translation>
    </message>
    <message>
        <source>回访类型</source>
        <translation>Visit Type</translation>
    </message>
    <message>
        <source>回 访 类 型</source>
        <translation>Visit Types</translation>
    </message>
</context>
<context>
    <name>TfrmOASend</name>
    <message>
        <source>操作员编号</source>
        <translation>Operator Code</translation>
    </message>
    <message>
        <source>操作员名称</source>
        <translation>Operator Name</translation>
    </message>
</context>
<context>
    <name>TfrmPrintBarcode</name>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>基本单位</source>
        <translation>Basic Unit</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>打印数</source>
        <translation>Print Count</translation>
    </message>
    <message>
        <source>参考进价</source>
        <translation>Reference Purchase Price</translation>
    </message>
    <message>
        <source>参考销价</source>
        <translation>Reference Selling Price</translation>
    </message>
</context>
<context>
    <name>TillMasterRules</name>
    <message>
        <source>修改卡密码</source>
        <translation>Change Card Password</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>储值卡冲值</source>
        <translation>Saving Card Top-up</translation>
    </message>
    <message>
        <source>充减积分</source>
        <translation>Add/Deduct Points</translation>
    </message>
    <message>
        <source>删单</source>
        <translation>Delete Sale</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>前台交班</source>
        <translation>Shift Handover</translation>
    </message>
    <message>
        <source>前台当班</source>
        <translation>Till On Duty</translation>
    </message>
    <message>
        <source>前台销售</source>
        <translation>Till Sales</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>取钱箱款</source>
        <translation>Take Cash from Drawer</translation>
    </message>
    <message>
        <source>密码不能为空!</source>
        <translation>Password cannot be empty!</translation>
    </message>
    <message>
        <source>库存明细</source>
        <translation>Stock Detail</translation>
    </message>
    <message>
        <source>店仓库不能为空</source>
        <translation>Shop warehouse cannot be empty</translation>
    </message>
    <message>
        <source>店代码不能为空</source>
        <translation>Shop code cannot be empty</translation>
    </message>
    <message>
        <source>店代码长度不能大于8</source>
        <translation>Shop code cannot be longer than 8</translation>
    </message>
    <message>
        <source>店名称不能为空</source>
        <translation>Shop name cannot be empty</translation>
    </message>
    <message>
        <source>所属店不能为空</source>
        <translation>Shop cannot be empty</translation>
    </message>
    <message>
        <source>打折</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>抹零</source>
        <translation>Round Off</translation>
    </message>
    <message>
        <source>收银员代码不能为空!</source>
        <translation>Cashier code cannot be empty!</translation>
    </message>
    <message>
        <source>收银员名称不能为空!</source>
        <translation>Cashier name cannot be empty!</translation>
    </message>
    <message>
        <source>改售价</source>
        <translation>Change Selling Price</translation>
    </message>
    <message>
        <source>柜组代码不能为空</source>
        <translation>Counter code cannot be empty</translation>
    </message>
    <message>
        <source>柜组名称不能为空</source>
        <translation>Counter name cannot be empty</translation>
    </message>
    <message>
        <source>浏览会员资料</source>
        <translation>Browse Member Data</translation>
    </message>
    <message>
        <source>浏览商品</source>
        <translation>Browse Goods</translation>
    </message>
    <message>
        <source>请选择打印内容！</source>
        <translation>Please select what to print!</translation>
    </message>
    <message>
        <source>赠送</source>
        <translation>Gift</translation>
    </message>
    <message>
        <source>退货</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>零售店不能为空!</source>
        <translation>Shop cannot be empty!</translation>
    </message>
    <message>
        <source>零售查询</source>
        <translation>Retail Query</translation>
    </message>
</context>
<context>
    <name>TypeTree</name>
    <message>
        <source>供应商类别</source>
        <translation>Supplier Type</translation>
    </message>
    <message>
        <source>供应商类别编辑</source>
        <translation>Edit Supplier Type</translation>
    </message>
    <message>
        <source>客户类别</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>客户类别编辑</source>
        <translation>Edit Client Type</translation>
    </message>
    <message>
        <source>商品类别</source>
        <translation>Goods Type</translation>
    </message>
    <message>
        <source>商品类别编辑</source>
        <translation>Edit Goods Type</translation>
    </message>
    <message>
        <source>部门资料</source>
        <translation>Departments</translation>
    </message>
    <message>
        <source>部门编辑</source>
        <translation>Edit Department</translation>
    </message>
    <message>
        <source>费用/收入类别</source>
        <translation>Expense/Income Type</translation>
    </message>
    <message>
        <source>费用项目类别编辑</source>
        <translation>Edit Expense Item Type</translation>
    </message>
    <message>
        <source>会计科目</source>
        <translation>Ledger Accounts</translation>
    </message>
    <message>
        <source>会计科目编辑</source>
        <translation>Edit Ledger Account</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>已存在该编号！</source>
        <translation>This code already exists!</translation>
    </message>
    <message>
        <source>无法取得新的编号</source>
        <translation>Cannot get a new code</translation>
    </message>
    <message>
        <source>编号不能为空！</source>
        <translation>Code cannot be empty!</translation>
    </message>
    <message>
        <source>要保存的类别已不存在</source>
        <translation>The type to save no longer exists</translation>
    </message>
    <message>
        <source>该科目系统默认,不能修改!</source>
        <translation>This ledger account is a system default and cannot be modified!</translation>
    </message>
</context>
<context>
    <name>tolvex::CardEditor</name>
    <message>
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
</context>
<context>
    <name>tolvex::ClientChangeWindow</name>
    <message>
        <source>客户编号</source>
        <translation>Client Code</translation>
    </message>
    <message>
        <source>客户名称</source>
        <translation>Client Name</translation>
    </message>
    <message>
        <source>客户等级</source>
        <translation>Client Level</translation>
    </message>
    <message>
        <source>客户来源</source>
        <translation>Client Source</translation>
    </message>
    <message>
        <source>客户类别</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>客户状态</source>
        <translation>Client Status</translation>
    </message>
    <message>
        <source>查   询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>选择所属用户</source>
        <translation>Select Owner User</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>客户代码</source>
        <translation>Client Code</translation>
    </message>
    <message>
        <source>客户区域</source>
        <translation>Client Region</translation>
    </message>
    <message>
        <source>客户级别</source>
        <translation>Client Levels</translation>
    </message>
    <message>
        <source>客户类型</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>信用等级</source>
        <translation>Credit Level</translation>
    </message>
    <message>
        <source>行业类型</source>
        <translation>Industry Type</translation>
    </message>
    <message>
        <source>客户需求描述</source>
        <translation>Client Requirements</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全清</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>操作员代码</source>
        <translation>Operator Code</translation>
    </message>
    <message>
        <source>操作员名称</source>
        <translation>Operator Name</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>完  成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>转移原因</source>
        <translation>Transfer Reason</translation>
    </message>
    <message>
        <source>打开数据失败！原因：</source>
        <translation>Failed to open data! Reason: </translation>
    </message>
    <message>
        <source>请选择客户</source>
        <translation>Please select clients</translation>
    </message>
    <message>
        <source>请选择需共享的目的操作员</source>
        <translation>Please select the target operator to share with</translation>
    </message>
    <message>
        <source>请选择需转移的目的操作员</source>
        <translation>Please select the target operator to transfer to</translation>
    </message>
    <message>
        <source>确实要转移客户资料？</source>
        <translation>Do you really want to transfer the client data?</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>共享失败！原因：</source>
        <translation>Sharing failed! Reason: </translation>
    </message>
    <message>
        <source>转移资料失败！原因：</source>
        <translation>Transfer failed! Reason: </translation>
    </message>
    <message>
        <source>共享完毕</source>
        <translation>Sharing finished</translation>
    </message>
    <message>
        <source>转移资料完毕</source>
        <translation>Transfer finished</translation>
    </message>
</context>
<context>
    <name>tolvex::KHCodeEditor</name>
    <message>
        <source>编号不能为空</source>
        <translation>Code cannot be empty</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Name cannot be empty</translation>
    </message>
    <message>
        <source>备  注</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>tolvex::MasterEditor</name>
    <message>
        <source>电    话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>法    人</source>
        <translation>Legal Representative</translation>
    </message>
    <message>
        <source>传    真</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>邮    编</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>联 系 人</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>手    机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>网    址</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>通讯地址</source>
        <translation>Mailing Address</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>系统默认，不能修改</source>
        <translation>System default, cannot be modified</translation>
    </message>
    <message>
        <source>新增完毕</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>修改完毕</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved</translation>
    </message>
</context>
<context>
    <name>tolvex::MasterList</name>
    <message>
        <source>查询</source>
        <translation>Query</translation>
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
        <source>快速查询</source>
        <translation>Quick Search</translation>
    </message>
    <message>
        <source>系统默认，不能修改</source>
        <translation>System default, cannot be modified</translation>
    </message>
</context>
<context>
    <name>tolvex::RecordPage</name>
    <message>
        <source>打开数据失败！原因：</source>
        <translation>Failed to open data! Reason: </translation>
    </message>
    <message>
        <source>请在本单位信息中设置机构标志</source>
        <translation>Please set the organization ID in the company information</translation>
    </message>
    <message>
        <source>系统默认，不能删除</source>
        <translation>System default, cannot be deleted</translation>
    </message>
    <message>
        <source>确实要删除该资料吗？</source>
        <translation>Are you sure you want to delete this record?</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>该记录可能已经发生业务关系！，不能删除</source>
        <translation>This record may already be used in business, cannot be deleted</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAddCardAmount</name>
    <message>
        <source>储值卡冲值</source>
        <translation>Saving Card Top-up</translation>
    </message>
    <message>
        <source>储值卡冲值记录不能删除，请用新的冲值更正！</source>
        <translation>Saving card top-up records cannot be deleted; correct them with a new top-up!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAddCardAmountEdit</name>
    <message>
        <source>储值卡冲值编辑</source>
        <translation>Edit Saving Card Top-up</translation>
    </message>
    <message>
        <source>卡编号</source>
        <translation>Card No.</translation>
    </message>
    <message>
        <source>上次卡余额</source>
        <translation>Previous Card Balance</translation>
    </message>
    <message>
        <source>冲值金额</source>
        <translation>Top-up Amount</translation>
    </message>
    <message>
        <source>冲值日期</source>
        <translation>Top-up Date</translation>
    </message>
    <message>
        <source>经手人</source>
        <translation>Handler</translation>
    </message>
    <message>
        <source>冲值失败!</source>
        <translation>Top-up failed!</translation>
    </message>
    <message>
        <source>新增完毕</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>冲值成功</source>
        <translation>Top-up succeeded</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAfficheEdit</name>
    <message>
        <source>公告栏编辑</source>
        <translation>Edit Notice</translation>
    </message>
    <message>
        <source>公告主题</source>
        <translation>Notice Subject</translation>
    </message>
    <message>
        <source>公告内容</source>
        <translation>Notice Content</translation>
    </message>
    <message>
        <source>公告主题不能为空</source>
        <translation>Notice subject cannot be empty</translation>
    </message>
    <message>
        <source>公告内容不能为空</source>
        <translation>Notice content cannot be empty</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAfficheInfo</name>
    <message>
        <source>公告栏</source>
        <translation>Notice Board</translation>
    </message>
    <message>
        <source>公告日期</source>
        <translation>Notice Date</translation>
    </message>
    <message>
        <source>公告人</source>
        <translation>Posted By</translation>
    </message>
    <message>
        <source>公告主题</source>
        <translation>Notice Subject</translation>
    </message>
    <message>
        <source>公告内容</source>
        <translation>Notice Content</translation>
    </message>
    <message>
        <source>只有公告人本人才可以修改！</source>
        <translation>Only the person who posted the notice can modify it!</translation>
    </message>
    <message>
        <source>只有公告人本人才可以删除！</source>
        <translation>Only the person who posted the notice can delete it!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAllAddVoucher</name>
    <message>
        <source>批量生成礼卷</source>
        <translation>Batch Generate Vouchers</translation>
    </message>
    <message>
        <source>起始号码</source>
        <translation>Start Number</translation>
    </message>
    <message>
        <source>生成张数</source>
        <translation>Quantity to Generate</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>有效日期</source>
        <translation>Expiry Date</translation>
    </message>
    <message>
        <source>面值金额</source>
        <translation>Face Value</translation>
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
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBalanceType</name>
    <message>
        <source>结算方式</source>
        <translation>Settlement Mode</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBalanceTypeEdit</name>
    <message>
        <source>结算方式编辑</source>
        <translation>Edit Settlement Mode</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBarCodeInPut</name>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>基本单位</source>
        <translation>Basic Unit</translation>
    </message>
    <message>
        <source>小件单位</source>
        <translation>Small Unit</translation>
    </message>
    <message>
        <source>大件单位</source>
        <translation>Large Unit</translation>
    </message>
    <message>
        <source>确定[F5]</source>
        <translation>OK[F5]</translation>
    </message>
    <message>
        <source>取消[Esc]</source>
        <translation>Cancel[Esc]</translation>
    </message>
    <message>
        <source>条形码不能为空！</source>
        <translation>Barcode cannot be empty!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBrandEdit</name>
    <message>
        <source>品牌资料编辑</source>
        <translation>Edit Brand</translation>
    </message>
    <message>
        <source>品牌编号</source>
        <translation>Brand Code</translation>
    </message>
    <message>
        <source>品牌名称</source>
        <translation>Brand Name</translation>
    </message>
    <message>
        <source>产    地</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>厂    家</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>法    人</source>
        <translation>Legal Representative</translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电    话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>传    真</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>网    址</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>品牌编号不能为空</source>
        <translation>Brand code cannot be empty</translation>
    </message>
    <message>
        <source>品牌名称不能为空</source>
        <translation>Brand name cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBrandInfo</name>
    <message>
        <source>品牌资料</source>
        <translation>Brands</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCardDiscount</name>
    <message>
        <source>累计积分折扣设置</source>
        <translation>Accumulated Points Discount Settings</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCardDiscountEdit</name>
    <message>
        <source>累计积分折扣编辑</source>
        <translation>Edit Accumulated Points Discount</translation>
    </message>
    <message>
        <source>积分下限</source>
        <translation>Points Lower Limit</translation>
    </message>
    <message>
        <source>积分上限</source>
        <translation>Points Upper Limit</translation>
    </message>
    <message>
        <source>折扣率(%)</source>
        <translation>Discount Rate(%)</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCardsInfo</name>
    <message>
        <source>会员卡/储值卡资料</source>
        <translation>Member Cards/Saving Cards</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCardsInfoEdit</name>
    <message>
        <source>会员卡/储值卡编辑</source>
        <translation>Edit Member Card/Saving Card</translation>
    </message>
    <message>
        <source>卡编号</source>
        <translation>Card No.</translation>
    </message>
    <message>
        <source>持卡人姓名</source>
        <translation>Cardholder Name</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Card Type</translation>
    </message>
    <message>
        <source>优惠方式</source>
        <translation>Discount Mode</translation>
    </message>
    <message>
        <source>折扣率</source>
        <translation>Discount Rate</translation>
    </message>
    <message>
        <source>卡内金额</source>
        <translation>Card Amount</translation>
    </message>
    <message>
        <source>卡密码</source>
        <translation>Card Password</translation>
    </message>
    <message>
        <source>性    别</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>生   日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>电  话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>邮  编</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>地  址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>发卡日期</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>有效日期</source>
        <translation>Expiry Date</translation>
    </message>
    <message>
        <source>发卡人</source>
        <translation>Issued By</translation>
    </message>
    <message>
        <source>消费总次数</source>
        <translation>Total Consumption Count</translation>
    </message>
    <message>
        <source>消费总金额</source>
        <translation>Total Consumption Amount</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCashierEdit</name>
    <message>
        <source>收银员资料编辑</source>
        <translation>Edit Cashier</translation>
    </message>
    <message>
        <source>收银员代码</source>
        <translation>Cashier Code</translation>
    </message>
    <message>
        <source>收银员名称</source>
        <translation>Cashier Name</translation>
    </message>
    <message>
        <source>所属零售店</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>收银员密码</source>
        <translation>Cashier Password</translation>
    </message>
    <message>
        <source>奖金 依据</source>
        <translation>Bonus Basis</translation>
    </message>
    <message>
        <source>毛销售额</source>
        <translation>Gross Sales</translation>
    </message>
    <message>
        <source>净销售额</source>
        <translation>Net Sales</translation>
    </message>
    <message>
        <source>奖金率(%)</source>
        <translation>Bonus Rate(%)</translation>
    </message>
    <message>
        <source>收银员权限设置</source>
        <translation>Cashier Rights</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>全清</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>不修改请留空</source>
        <translation>Leave blank to keep unchanged</translation>
    </message>
    <message>
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCashierInfo</name>
    <message>
        <source>收银员资料</source>
        <translation>Cashiers</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmClientEdit</name>
    <message>
        <source>客户资料编辑</source>
        <translation>Edit Client</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Basic Information</translation>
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
        <source>客户类别</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>业 务 员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>送货地址</source>
        <translation>Delivery Address</translation>
    </message>
    <message>
        <source>客户等级</source>
        <translation>Client Level</translation>
    </message>
    <message>
        <source>售价级别</source>
        <translation>Selling Price Level</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>销价级别1</source>
        <translation>Selling Price Level 1</translation>
    </message>
    <message>
        <source>销价级别2</source>
        <translation>Selling Price Level 2</translation>
    </message>
    <message>
        <source>销价级别3</source>
        <translation>Selling Price Level 3</translation>
    </message>
    <message>
        <source>销价级别4</source>
        <translation>Selling Price Level 4</translation>
    </message>
    <message>
        <source>信用天数</source>
        <translation>Credit Days</translation>
    </message>
    <message>
        <source>信用金额</source>
        <translation>Credit Amount</translation>
    </message>
    <message>
        <source>结帐类型</source>
        <translation>Settlement Type</translation>
    </message>
    <message>
        <source>收货</source>
        <translation>On Delivery</translation>
    </message>
    <message>
        <source>月结</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>开户银行</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>银行帐号</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>期初应收</source>
        <translation>Opening Receivable</translation>
    </message>
    <message>
        <source>销售总次数</source>
        <translation>Total Sales Count</translation>
    </message>
    <message>
        <source>销售总金额</source>
        <translation>Total Sales Amount</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>新客户</source>
        <translation>New Client</translation>
    </message>
    <message>
        <source>客户关系</source>
        <translation>Client Relations</translation>
    </message>
    <message>
        <source>客户来源</source>
        <translation>Client Source</translation>
    </message>
    <message>
        <source>客户状态</source>
        <translation>Client Status</translation>
    </message>
    <message>
        <source>信用等级</source>
        <translation>Credit Level</translation>
    </message>
    <message>
        <source>客户种类</source>
        <translation>Client Kind</translation>
    </message>
    <message>
        <source>所属行业</source>
        <translation>Industry</translation>
    </message>
    <message>
        <source>需求描述</source>
        <translation>Requirements</translation>
    </message>
    <message>
        <source>客户名称不能为空</source>
        <translation>Client name cannot be empty</translation>
    </message>
    <message>
        <source>客户编号不能为空</source>
        <translation>Client code cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmClientInfo</name>
    <message>
        <source>客户资料</source>
        <translation>Client Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmClientLevelEdit</name>
    <message>
        <source>客户等级编辑</source>
        <translation>Edit Client Level</translation>
    </message>
    <message>
        <source>级别编号</source>
        <translation>Level Code</translation>
    </message>
    <message>
        <source>级别名称</source>
        <translation>Level Name</translation>
    </message>
    <message>
        <source>级别编号不能为空</source>
        <translation>Level code cannot be empty</translation>
    </message>
    <message>
        <source>级别名称不能为空</source>
        <translation>Level name cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmClientLevelInfo</name>
    <message>
        <source>客户级别资料</source>
        <translation>Client Level Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmClientManage</name>
    <message>
        <source>客户进程管理</source>
        <translation>Client Management</translation>
    </message>
    <message>
        <source>联 系 记 录</source>
        <translation>Contact Records</translation>
    </message>
    <message>
        <source>联系记录</source>
        <translation>Contact Records</translation>
    </message>
    <message>
        <source>联 系 人</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>联系人</source>
        <translation>Contact</translation>
    </message>
    <message>
        <source>销 售 机 会</source>
        <translation>Sales Chances</translation>
    </message>
    <message>
        <source>销售机会</source>
        <translation>Sales Chances</translation>
    </message>
    <message>
        <source>服 务 记 录</source>
        <translation>Service Records</translation>
    </message>
    <message>
        <source>服务记录</source>
        <translation>Service Records</translation>
    </message>
    <message>
        <source>回 访 记 录</source>
        <translation>Follow-up Visits</translation>
    </message>
    <message>
        <source>回访记录</source>
        <translation>Follow-up Visits</translation>
    </message>
    <message>
        <source>相 关 合 同</source>
        <translation>Related Contracts</translation>
    </message>
    <message>
        <source>相关合同</source>
        <translation>Related Contracts</translation>
    </message>
    <message>
        <source>终 止 客 户</source>
        <translation>Ended Clients</translation>
    </message>
    <message>
        <source>终止合作</source>
        <translation>End Cooperation</translation>
    </message>
    <message>
        <source>经手人变更记录</source>
        <translation>Handler Change Log</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>共享客户</source>
        <translation>Share Client</translation>
    </message>
    <message>
        <source>移交客户</source>
        <translation>Hand Over Client</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>请在本单位信息中设置机构标志</source>
        <translation>Please set the organization ID in the company information</translation>
    </message>
    <message>
        <source>只能在最后一级增加！ </source>
        <translation>Can only add at the last level! </translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>系统管理员不能移交客户，请共享客户！</source>
        <translation>The system administrator cannot hand over clients; please share them instead!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmContactEdit</name>
    <message>
        <source>编辑联系记录</source>
        <translation>Edit Contact Record</translation>
    </message>
    <message>
        <source>编  号</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>联系日期</source>
        <translation>Contact Date</translation>
    </message>
    <message>
        <source>联系方式</source>
        <translation>Contact Method</translation>
    </message>
    <message>
        <source>联系性质</source>
        <translation>Contact Purpose</translation>
    </message>
    <message>
        <source>客户联系人</source>
        <translation>Client Contact</translation>
    </message>
    <message>
        <source>下次联系日期</source>
        <translation>Next Contact Date</translation>
    </message>
    <message>
        <source>联系内容</source>
        <translation>Contact Details</translation>
    </message>
    <message>
        <source>反馈信息</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>联系人方式不能为空</source>
        <translation>Contact method cannot be empty</translation>
    </message>
    <message>
        <source>联系性质名称不能为空</source>
        <translation>Contact purpose cannot be empty</translation>
    </message>
    <message>
        <source>联系内容不能为空</source>
        <translation>Contact details cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmContactManEdit</name>
    <message>
        <source>编辑联系人</source>
        <translation>Edit Contact</translation>
    </message>
    <message>
        <source>编  号</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>姓  名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>部  门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>性  别</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>职  务</source>
        <translation>Job Title</translation>
    </message>
    <message>
        <source>电  话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>生  日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>手  机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>地  址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>备  注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>主联系人</source>
        <translation>Main Contact</translation>
    </message>
    <message>
        <source>联系人编号不能为空</source>
        <translation>Contact code cannot be empty</translation>
    </message>
    <message>
        <source>联系人名称不能为空</source>
        <translation>Contact name cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmEmployeeEdit</name>
    <message>
        <source>员工资料编辑</source>
        <translation>Edit Employee</translation>
    </message>
    <message>
        <source>员工编号</source>
        <translation>Employee Code</translation>
    </message>
    <message>
        <source>员工名称</source>
        <translation>Employee Name</translation>
    </message>
    <message>
        <source>部    门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>性    别</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>学    历</source>
        <translation>Education</translation>
    </message>
    <message>
        <source>出生日期</source>
        <translation>Birth Date</translation>
    </message>
    <message>
        <source>入职日期</source>
        <translation>Hire Date</translation>
    </message>
    <message>
        <source>年    龄</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>联系电话</source>
        <translation>Contact Phone</translation>
    </message>
    <message>
        <source>传    真</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>ID Card No.</translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手    机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>职    位</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>工    资</source>
        <translation>Salary</translation>
    </message>
    <message>
        <source>提成率(%)</source>
        <translation>Commission Rate(%)</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>业务员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>导购员</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>所 属 店</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>所属柜组</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>员工姓名不能为空</source>
        <translation>Employee name cannot be empty</translation>
    </message>
    <message>
        <source>员工编号不能为空</source>
        <translation>Employee code cannot be empty</translation>
    </message>
    <message>
        <source>导购员所属店不能为空</source>
        <translation>The guide&apos;s shop cannot be empty</translation>
    </message>
    <message>
        <source>导购员所属柜组不能为空</source>
        <translation>The guide&apos;s counter cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmEmployeeInfo</name>
    <message>
        <source>员工资料</source>
        <translation>Employee Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmExepenseEdit</name>
    <message>
        <source>费用项目编辑</source>
        <translation>Edit Expense Item</translation>
    </message>
    <message>
        <source>项目编号</source>
        <translation>Item Code</translation>
    </message>
    <message>
        <source>项目名称</source>
        <translation>Item Name</translation>
    </message>
    <message>
        <source>项目类别</source>
        <translation>Item Type</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>费用编号不能为空</source>
        <translation>Expense code cannot be empty</translation>
    </message>
    <message>
        <source>费用名称不能为空</source>
        <translation>Expense name cannot be empty</translation>
    </message>
    <message>
        <source>费用项目类别不能为空</source>
        <translation>Expense item type cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmExpenseInfo</name>
    <message>
        <source>费用/收入项目资料</source>
        <translation>Expense/Income Items</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmFZMemory</name>
    <message>
        <source>备忘录</source>
        <translation>Memo Book</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmFZMemoryEdit</name>
    <message>
        <source>备忘录编辑</source>
        <translation>Edit Memo Book</translation>
    </message>
    <message>
        <source>备忘内容</source>
        <translation>Memo Content</translation>
    </message>
    <message>
        <source>备忘时间</source>
        <translation>Memo Time</translation>
    </message>
    <message>
        <source>执行时间</source>
        <translation>Due Time</translation>
    </message>
    <message>
        <source>已执行</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>请输入执行时间！</source>
        <translation>Please enter the due time!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
    <message>
        <source>只能修改自己的备忘录！</source>
        <translation>You can only modify your own memos!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmGoodsEdit</name>
    <message>
        <source>商品资料编辑</source>
        <translation>Edit Goods</translation>
    </message>
    <message>
        <source>保留数据继续录入</source>
        <translation>Keep Data and Continue</translation>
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
        <source>基本信息</source>
        <translation>Basic Information</translation>
    </message>
    <message>
        <source>商品类别</source>
        <translation>Goods Type</translation>
    </message>
    <message>
        <source>品牌名称</source>
        <translation>Brand Name</translation>
    </message>
    <message>
        <source>条码编号</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>型号规格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>产    地</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>厂    家</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>颜    色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>重    量</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>基本单位</source>
        <translation>Basic Unit</translation>
    </message>
    <message>
        <source>小件单位</source>
        <translation>Small Unit</translation>
    </message>
    <message>
        <source>小件内装数</source>
        <translation>Small Units per Basic Unit</translation>
    </message>
    <message>
        <source>输入基本单位内装小件的数量</source>
        <translation>Enter the number of small units in one basic unit</translation>
    </message>
    <message>
        <source>大件单位</source>
        <translation>Large Unit</translation>
    </message>
    <message>
        <source>大件内装数</source>
        <translation>Basic Units per Large Unit</translation>
    </message>
    <message>
        <source>输入大件单位内装基本单位数量</source>
        <translation>Enter the number of basic units in one large unit</translation>
    </message>
    <message>
        <source>参考进价</source>
        <translation>Reference Purchase Price</translation>
    </message>
    <message>
        <source>参考销价</source>
        <translation>Reference Selling Price</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>辅助条码</source>
        <translation>Auxiliary Barcode</translation>
    </message>
    <message>
        <source>条码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>新增[F7]</source>
        <translation>Add[F7]</translation>
    </message>
    <message>
        <source>删除[F8]</source>
        <translation>Delete[F8]</translation>
    </message>
    <message>
        <source>其它价格</source>
        <translation>Other Prices</translation>
    </message>
    <message>
        <source>最高进价</source>
        <translation>Highest Purchase Price</translation>
    </message>
    <message>
        <source>最低销价</source>
        <translation>Lowest Selling Price</translation>
    </message>
    <message>
        <source>进价级别一</source>
        <translation>Purchase Price Level 1</translation>
    </message>
    <message>
        <source>进价级别二</source>
        <translation>Purchase Price Level 2</translation>
    </message>
    <message>
        <source>进价级别三</source>
        <translation>Purchase Price Level 3</translation>
    </message>
    <message>
        <source>进价级别四</source>
        <translation>Purchase Price Level 4</translation>
    </message>
    <message>
        <source>销价一级别</source>
        <translation>Selling Price Level 1</translation>
    </message>
    <message>
        <source>销价二级别</source>
        <translation>Selling Price Level 2</translation>
    </message>
    <message>
        <source>销价三级别</source>
        <translation>Selling Price Level 3</translation>
    </message>
    <message>
        <source>销价四级别</source>
        <translation>Selling Price Level 4</translation>
    </message>
    <message>
        <source>成 本 价</source>
        <translation>Cost Price</translation>
    </message>
    <message>
        <source>会 员 价</source>
        <translation>Member Price</translation>
    </message>
    <message>
        <source>促销设置</source>
        <translation>Promotion Settings</translation>
    </message>
    <message>
        <source>促销方式</source>
        <translation>Promotion Mode</translation>
    </message>
    <message>
        <source>按促销时间</source>
        <translation>By Promotion Period</translation>
    </message>
    <message>
        <source>按促销量</source>
        <translation>By Promotion Quantity</translation>
    </message>
    <message>
        <source>按限时限量</source>
        <translation>By Time and Quantity Limit</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start Time</translation>
    </message>
    <message>
        <source>结束时间</source>
        <translation>End Time</translation>
    </message>
    <message>
        <source>促销限量</source>
        <translation>Promotion Quantity Limit</translation>
    </message>
    <message>
        <source>促销价格</source>
        <translation>Promotion Price</translation>
    </message>
    <message>
        <source>已促销量</source>
        <translation>Promoted Quantity</translation>
    </message>
    <message>
        <source>其他信息</source>
        <translation>Other Information</translation>
    </message>
    <message>
        <source>最高库存</source>
        <translation>Max Stock</translation>
    </message>
    <message>
        <source>最低库存</source>
        <translation>Min Stock</translation>
    </message>
    <message>
        <source>小单位参考进价</source>
        <translation>Small Unit Ref. Purchase Price</translation>
    </message>
    <message>
        <source>大单位参考进价</source>
        <translation>Large Unit Ref. Purchase Price</translation>
    </message>
    <message>
        <source>小单位参考销价</source>
        <translation>Small Unit Ref. Selling Price</translation>
    </message>
    <message>
        <source>大单位参考销价</source>
        <translation>Large Unit Ref. Selling Price</translation>
    </message>
    <message>
        <source>小单位会员价</source>
        <translation>Small Unit Member Price</translation>
    </message>
    <message>
        <source>大单位会员价</source>
        <translation>Large Unit Member Price</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>新增图片</source>
        <translation>Add Picture</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>Delete Picture</translation>
    </message>
    <message>
        <source>库存信息</source>
        <translation>Stock Information</translation>
    </message>
    <message>
        <source>仓库编号</source>
        <translation>Warehouse Code</translation>
    </message>
    <message>
        <source>仓库名称</source>
        <translation>Warehouse Name</translation>
    </message>
    <message>
        <source>当前库存数</source>
        <translation>Current Stock Qty</translation>
    </message>
    <message>
        <source>损坏数量</source>
        <translation>Damaged Quantity</translation>
    </message>
    <message>
        <source>成本价</source>
        <translation>Cost Price</translation>
    </message>
    <message>
        <source>当前库存金额</source>
        <translation>Current Stock Amount</translation>
    </message>
    <message>
        <source>商品组成</source>
        <translation>Goods Composition</translation>
    </message>
    <message>
        <source>商品代码</source>
        <translation>Goods Code</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Model</translation>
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
        <source>停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>新商品</source>
        <translation>New Goods</translation>
    </message>
    <message>
        <source>非存库商品</source>
        <translation>Non-stock Goods</translation>
    </message>
    <message>
        <source>非折扣商品</source>
        <translation>Non-discount Goods</translation>
    </message>
    <message>
        <source>可拆分/组装</source>
        <translation>Can Split/Assemble</translation>
    </message>
    <message>
        <source>All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source> 已存在！</source>
        <translation> already exists!</translation>
    </message>
    <message>
        <source>无法读取图片：</source>
        <translation>Cannot read picture: </translation>
    </message>
    <message>
        <source>输入的条码已存在！</source>
        <translation>The barcode entered already exists!</translation>
    </message>
    <message>
        <source>新增完毕</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>修改完毕</source>
        <translation>Modified</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmGoodsInfo</name>
    <message>
        <source>商品资料</source>
        <translation>Goods Data</translation>
    </message>
    <message>
        <source>高级查询</source>
        <translation>Advanced Query</translation>
    </message>
    <message>
        <source>导入辅助条码</source>
        <translation>Import Auxiliary Barcodes</translation>
    </message>
    <message>
        <source>系统默认，不能删除</source>
        <translation>System default, cannot be deleted</translation>
    </message>
    <message>
        <source>确实要删除该资料吗？</source>
        <translation>Are you sure you want to delete this record?</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>该记录可能已经发生业务关系！，不能删除</source>
        <translation>This record may already be used in business, cannot be deleted</translation>
    </message>
    <message>
        <source>辅助条码</source>
        <translation>Auxiliary Barcode</translation>
    </message>
    <message>
        <source>文件“%1”已存在，是否替换？</source>
        <translation>File &quot;%1&quot; already exists. Replace it?</translation>
    </message>
    <message>
        <source>电子表格 (*.xlsx *.xls *.csv)</source>
        <translation>Spreadsheets (*.xlsx *.xls *.csv)</translation>
    </message>
    <message>
        <source>导入失败</source>
        <translation>Import Failed</translation>
    </message>
    <message>
        <source>导入完毕：新增 %1 条辅助条码，跳过 %2 行。</source>
        <translation>Import finished: %1 auxiliary barcodes added, %2 rows skipped.</translation>
    </message>
    <message>
        <source>以下各行未导入：</source>
        <translation>The following rows were not imported:</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmInOutTypeEdit</name>
    <message>
        <source>其他收发货编辑</source>
        <translation>Edit Other In/Out Type</translation>
    </message>
    <message>
        <source>名    称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>出入库类型</source>
        <translation>In/Out Type</translation>
    </message>
    <message>
        <source>入库类 </source>
        <translation>Stock-in </translation>
    </message>
    <message>
        <source>出库类</source>
        <translation>Stock-out</translation>
    </message>
    <message>
        <source>名称不能为空</source>
        <translation>Name cannot be empty</translation>
    </message>
    <message>
        <source>请选择出入库类型！</source>
        <translation>Please select the in/out type!</translation>
    </message>
    <message>
        <source>新增完毕</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>修改完毕</source>
        <translation>Modified</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmInOutTypeInFo</name>
    <message>
        <source>其他收发货类型</source>
        <translation>Other In/Out Types</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmKHBaseData</name>
    <message>
        <source>客户基础数据</source>
        <translation>Client Basic Data</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>选择编辑的数据类型</source>
        <translation>Select the data type to edit</translation>
    </message>
    <message>
        <source>新 增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修 改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmKHCompact</name>
    <message>
        <source>客户相关合同编辑</source>
        <translation>Edit Client Contract</translation>
    </message>
    <message>
        <source>签订日期</source>
        <translation>Signing Date</translation>
    </message>
    <message>
        <source>生效日期</source>
        <translation>Effective Date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>合同主题</source>
        <translation>Contract Subject</translation>
    </message>
    <message>
        <source>我方签订人</source>
        <translation>Our Signatory</translation>
    </message>
    <message>
        <source>客户签订人</source>
        <translation>Client Signatory</translation>
    </message>
    <message>
        <source>合同内容</source>
        <translation>Contract Content</translation>
    </message>
    <message>
        <source>合同主题不能为空</source>
        <translation>Contract subject cannot be empty</translation>
    </message>
    <message>
        <source>合同内容不能为空</source>
        <translation>Contract content cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmKHInterview</name>
    <message>
        <source>客户回访记录编辑</source>
        <translation>Edit Client Follow-up Visit</translation>
    </message>
    <message>
        <source>回访日期</source>
        <translation>Visit Date</translation>
    </message>
    <message>
        <source>回访时间</source>
        <translation>Visit Time</translation>
    </message>
    <message>
        <source>受理人</source>
        <translation>Handled By</translation>
    </message>
    <message>
        <source>客户联系人</source>
        <translation>Client Contact</translation>
    </message>
    <message>
        <source>回访类型</source>
        <translation>Visit Type</translation>
    </message>
    <message>
        <source>回访内容</source>
        <translation>Visit Details</translation>
    </message>
    <message>
        <source>反馈信息</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>受理人编号不能为空</source>
        <translation>Handled-by code cannot be empty</translation>
    </message>
    <message>
        <source>回访内容不能为空</source>
        <translation>Visit details cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmKHSaleChance</name>
    <message>
        <source>销售机会编辑</source>
        <translation>Edit Sales Chance</translation>
    </message>
    <message>
        <source>机会主题</source>
        <translation>Chance Subject</translation>
    </message>
    <message>
        <source>录入时间</source>
        <translation>Entry Time</translation>
    </message>
    <message>
        <source>预计成交日</source>
        <translation>Expected Deal Date</translation>
    </message>
    <message>
        <source>预计成交额</source>
        <translation>Expected Deal Amount</translation>
    </message>
    <message>
        <source>双方报价差额</source>
        <translation>Quote Difference</translation>
    </message>
    <message>
        <source>机会等级</source>
        <translation>Chance Level</translation>
    </message>
    <message>
        <source>是否已完成</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>我方报价人</source>
        <translation>Our Quoter</translation>
    </message>
    <message>
        <source>客户报价人</source>
        <translation>Client Quoter</translation>
    </message>
    <message>
        <source>销售机会描述</source>
        <translation>Sales Chance Description</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>成本价</source>
        <translation>Cost Price</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>成本金额</source>
        <translation>Cost Amount</translation>
    </message>
    <message>
        <source>我方报价
单价</source>
        <translation>Our Quote
Price</translation>
    </message>
    <message>
        <source>我方报价
金额</source>
        <translation>Our Quote
Amount</translation>
    </message>
    <message>
        <source>客户报价
单价</source>
        <translation>Client Quote
Price</translation>
    </message>
    <message>
        <source>客户报价
金额</source>
        <translation>Client Quote
Amount</translation>
    </message>
    <message>
        <source>报价差额</source>
        <translation>Quote Difference</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>销售机会商品</source>
        <translation>Sales Chance Goods</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>主题不能为空</source>
        <translation>Subject cannot be empty</translation>
    </message>
    <message>
        <source>机会等级不能为空</source>
        <translation>Chance level cannot be empty</translation>
    </message>
    <message>
        <source>打开数据失败！原因：</source>
        <translation>Failed to open data! Reason: </translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>已存在该商品！</source>
        <translation>This goods already exists!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmKHServer</name>
    <message>
        <source>客户服务记录</source>
        <translation>Client Service Record</translation>
    </message>
    <message>
        <source>服务日期</source>
        <translation>Service Date</translation>
    </message>
    <message>
        <source>服务天数</source>
        <translation>Service Days</translation>
    </message>
    <message>
        <source>电  话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>手   机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>受理人</source>
        <translation>Handled By</translation>
    </message>
    <message>
        <source>客户联系人</source>
        <translation>Client Contact</translation>
    </message>
    <message>
        <source>服务内容</source>
        <translation>Service Details</translation>
    </message>
    <message>
        <source>解决方法</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>受理人编号不能为空</source>
        <translation>Handled-by code cannot be empty</translation>
    </message>
    <message>
        <source>服务内容不能为空</source>
        <translation>Service details cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmKHStop</name>
    <message>
        <source>终止合作编辑</source>
        <translation>Edit End of Cooperation</translation>
    </message>
    <message>
        <source>终止日期</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>终止原因</source>
        <translation>End Reason</translation>
    </message>
    <message>
        <source>终止原因不能为空</source>
        <translation>End reason cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMoveClient</name>
    <message>
        <source>转移客户资料</source>
        <translation>Transfer Client Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmOARec</name>
    <message>
        <source>OA接收</source>
        <translation>OA Receive</translation>
    </message>
    <message>
        <source>发送人：</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>信息主题：</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>发时间：</source>
        <translation>Sent:</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmOASend</name>
    <message>
        <source>OA发送</source>
        <translation>OA Send</translation>
    </message>
    <message>
        <source>系统操作员列表</source>
        <translation>System Operators</translation>
    </message>
    <message>
        <source>信息接收员列表</source>
        <translation>Recipients</translation>
    </message>
    <message>
        <source>主题：</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>发送：Ctrl+Enter</source>
        <translation>Send: Ctrl+Enter</translation>
    </message>
    <message>
        <source>发 送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>请输入发送内容!</source>
        <translation>Please enter the message content!</translation>
    </message>
    <message>
        <source>请选择信息接收人员!</source>
        <translation>Please select the recipients!</translation>
    </message>
    <message>
        <source>OA发送失败!</source>
        <translation>OA message sending failed!</translation>
    </message>
    <message>
        <source>OA发送成功!</source>
        <translation>OA message sent!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmOrgan</name>
    <message>
        <source>本单位信息</source>
        <translation>Company Info</translation>
    </message>
    <message>
        <source>单位编号</source>
        <translation>Company Code</translation>
    </message>
    <message>
        <source>机构标识</source>
        <translation>Organization ID</translation>
    </message>
    <message>
        <source>单位名称</source>
        <translation>Unit Name</translation>
    </message>
    <message>
        <source>电   话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>传    真</source>
        <translation>Fax</translation>
    </message>
    <message>
        <source>法    人</source>
        <translation>Legal Representative</translation>
    </message>
    <message>
        <source>地    址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网    址</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmOutChengType</name>
    <message>
        <source>选择导出类型</source>
        <translation>Select Export Type</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmPrintBarcode</name>
    <message>
        <source>条码打印</source>
        <translation>Barcode Printing</translation>
    </message>
    <message>
        <source>输入编号或名称按回车</source>
        <translation>Enter code or name and press Enter</translation>
    </message>
    <message>
        <source>选商品</source>
        <translation>Select Goods</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导出打印</source>
        <translation>Export for Printing</translation>
    </message>
    <message>
        <source>导出电子称</source>
        <translation>Export to Scale</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>商品：</source>
        <translation>Goods:</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>以下文件已存在，是否替换？</source>
        <translation>The following files already exist. Replace them?</translation>
    </message>
    <message>
        <source>写入文件失败：</source>
        <translation>Failed to write file: </translation>
    </message>
    <message>
        <source>数据为空，不能导出</source>
        <translation>No data, cannot export</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Export File</translation>
    </message>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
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
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>参考进价</source>
        <translation>Reference Purchase Price</translation>
    </message>
    <message>
        <source>参考销价</source>
        <translation>Reference Selling Price</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>共导出</source>
        <translation>Exported </translation>
    </message>
    <message>
        <source> 个条码数据！</source>
        <translation> barcode records in total!</translation>
    </message>
    <message>
        <source>保存导出文件</source>
        <translation>Save Export File</translation>
    </message>
    <message>
        <source>导出电子秤数据成功！</source>
        <translation>Scale data exported!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRePayEdit</name>
    <message>
        <source>结算帐户编辑</source>
        <translation>Edit Settlement Account</translation>
    </message>
    <message>
        <source>帐户编号</source>
        <translation>Account Code</translation>
    </message>
    <message>
        <source>帐户名称</source>
        <translation>Account Name</translation>
    </message>
    <message>
        <source>银行帐号</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>会计科目</source>
        <translation>Ledger Accounts</translation>
    </message>
    <message>
        <source>期初金额</source>
        <translation>Opening Amount</translation>
    </message>
    <message>
        <source>帐户编号不能为空</source>
        <translation>Account code cannot be empty</translation>
    </message>
    <message>
        <source>帐户名称不能为空</source>
        <translation>Account name cannot be empty</translation>
    </message>
    <message>
        <source>会计科目不能为空</source>
        <translation>Ledger account cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRePayTypeInfo</name>
    <message>
        <source>结算帐户</source>
        <translation>Settlement Account</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootClientSet</name>
    <message>
        <source>保存失败！原因：</source>
        <translation>Save failed! Reason: </translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSHOPSysSet</name>
    <message>
        <source>零售店设置</source>
        <translation>Shop Settings</translation>
    </message>
    <message>
        <source>报表标题</source>
        <translation>Receipt Title</translation>
    </message>
    <message>
        <source>附属说明</source>
        <translation>Title Note</translation>
    </message>
    <message>
        <source>附属脚注</source>
        <translation>Footnote Note</translation>
    </message>
    <message>
        <source>报表脚注</source>
        <translation>Receipt Footnote</translation>
    </message>
    <message>
        <source>小票内容</source>
        <translation>Receipt Content</translation>
    </message>
    <message>
        <source>金额小数位数</source>
        <translation>Amount Decimal Places</translation>
    </message>
    <message>
        <source>每一积分金额</source>
        <translation>Amount per Point</translation>
    </message>
    <message>
        <source>打印折扣</source>
        <translation>Print Discount</translation>
    </message>
    <message>
        <source>打印会员卡号</source>
        <translation>Print Member Card No.</translation>
    </message>
    <message>
        <source>打印流水号</source>
        <translation>Print Serial No.</translation>
    </message>
    <message>
        <source>打印优惠金额</source>
        <translation>Print Discount Amount</translation>
    </message>
    <message>
        <source>打印导购员</source>
        <translation>Print Guide</translation>
    </message>
    <message>
        <source>促销商品不积分</source>
        <translation>No Points for Promotion Goods</translation>
    </message>
    <message>
        <source>会员价销售不积分</source>
        <translation>No Points for Member-price Sales</translation>
    </message>
    <message>
        <source>礼卷消费必须输编号</source>
        <translation>Voucher No. Required for Voucher Payment</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>金额小数位数必须是0到4的整数！</source>
        <translation>Amount decimal places must be a whole number from 0 to 4!</translation>
    </message>
    <message>
        <source>每一积分金额必须是数值！</source>
        <translation>Amount per point must be a number!</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSelect</name>
    <message>
        <source>关键字</source>
        <translation>Keyword</translation>
    </message>
    <message>
        <source>按编号查询</source>
        <translation>Search by Code</translation>
    </message>
    <message>
        <source>按名称查询</source>
        <translation>Search by Name</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>修 改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>新 增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>保存界面</source>
        <translation>Save Layout</translation>
    </message>
    <message>
        <source>修改模块列</source>
        <translation>Modify Module Columns</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>打开数据失败！原因：</source>
        <translation>Failed to open data! Reason: </translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>对不起，你没有权限使用该功能！</source>
        <translation>Sorry, you have no right to use this function!</translation>
    </message>
    <message>
        <source>请在本单位信息中设置机构标志号！</source>
        <translation>Please set the organization ID number in the company information!</translation>
    </message>
    <message>
        <source>系统默认，不能修改</source>
        <translation>System default, cannot be modified</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmShareClient</name>
    <message>
        <source>共享客户资料</source>
        <translation>Share Client Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmShopInfo</name>
    <message>
        <source>零售店资料</source>
        <translation>Retail Shops</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmShopInfoEdit</name>
    <message>
        <source>零售店资料编辑</source>
        <translation>Edit Shop</translation>
    </message>
    <message>
        <source>店代码</source>
        <translation>Shop Code</translation>
    </message>
    <message>
        <source>店名称</source>
        <translation>Shop Name</translation>
    </message>
    <message>
        <source>店仓库</source>
        <translation>Shop Warehouse</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>备  注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>已使用</source>
        <translation>In Use</translation>
    </message>
    <message>
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmShopTemEdit</name>
    <message>
        <source>柜组资料编辑</source>
        <translation>Edit Counter</translation>
    </message>
    <message>
        <source>柜组代码</source>
        <translation>Counter Code</translation>
    </message>
    <message>
        <source>柜组名称</source>
        <translation>Counter Name</translation>
    </message>
    <message>
        <source>所属零售店</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmShopTemInfo</name>
    <message>
        <source>柜组资料</source>
        <translation>Counter Groups</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmStoreEdit</name>
    <message>
        <source>仓库资料编辑</source>
        <translation>Edit Warehouse</translation>
    </message>
    <message>
        <source>仓库编号</source>
        <translation>Warehouse Code</translation>
    </message>
    <message>
        <source>仓库名称</source>
        <translation>Warehouse Name</translation>
    </message>
    <message>
        <source>位    置</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>面    积</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>仓 管 员</source>
        <translation>Storekeeper</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>仓库编号不能为空</source>
        <translation>Warehouse code cannot be empty</translation>
    </message>
    <message>
        <source>仓库名称不能为空</source>
        <translation>Warehouse name cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmStoreInfo</name>
    <message>
        <source>仓库资料</source>
        <translation>Warehouses</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSupplierEdit</name>
    <message>
        <source>供应商资料编辑</source>
        <translation>Edit Supplier</translation>
    </message>
    <message>
        <source>供应商编号</source>
        <translation>Supplier Code</translation>
    </message>
    <message>
        <source>供应商名称</source>
        <translation>Supplier Name</translation>
    </message>
    <message>
        <source>供应商类别</source>
        <translation>Supplier Type</translation>
    </message>
    <message>
        <source>业 务 员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>收货地址</source>
        <translation>Receiving Address</translation>
    </message>
    <message>
        <source>进价级别</source>
        <translation>Purchase Price Level</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>进价级别1</source>
        <translation>Purchase Price Level 1</translation>
    </message>
    <message>
        <source>进价级别2</source>
        <translation>Purchase Price Level 2</translation>
    </message>
    <message>
        <source>进价级别3</source>
        <translation>Purchase Price Level 3</translation>
    </message>
    <message>
        <source>进价级别4</source>
        <translation>Purchase Price Level 4</translation>
    </message>
    <message>
        <source>结帐类型</source>
        <translation>Settlement Type</translation>
    </message>
    <message>
        <source>收货</source>
        <translation>On Delivery</translation>
    </message>
    <message>
        <source>月结</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>信用天数</source>
        <translation>Credit Days</translation>
    </message>
    <message>
        <source>信用金额</source>
        <translation>Credit Amount</translation>
    </message>
    <message>
        <source>开户银行</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>银行帐号</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>期初应付</source>
        <translation>Opening Payable</translation>
    </message>
    <message>
        <source>采购总次数</source>
        <translation>Total Purchase Count</translation>
    </message>
    <message>
        <source>采购总金额</source>
        <translation>Total Purchase Amount</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>供应商名称不能为空</source>
        <translation>Supplier name cannot be empty</translation>
    </message>
    <message>
        <source>供应商编号不能为空</source>
        <translation>Supplier code cannot be empty</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSupplierInfo</name>
    <message>
        <source>供应商资料</source>
        <translation>Supplier Data</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmTypeBase</name>
    <message>
        <source>新 增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修  改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删   除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导   出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>退   出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>请在本单位信息中设置机构标志</source>
        <translation>Please set the organization ID in the company information</translation>
    </message>
    <message>
        <source>该科目系统默认,不能修改!</source>
        <translation>This ledger account is a system default and cannot be modified!</translation>
    </message>
    <message>
        <source>该结点包含下级子结点,不能删除！ </source>
        <translation>This node has child nodes and cannot be deleted! </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>确实要删除该节点吗？</source>
        <translation>Do you really want to delete this node?</translation>
    </message>
    <message>
        <source>该科目系统默认,不能删除!</source>
        <translation>This ledger account is a system default and cannot be deleted!</translation>
    </message>
    <message>
        <source>该结点已产生业务关系,不能删除！ </source>
        <translation>This node is used in business records and cannot be deleted! </translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Export File</translation>
    </message>
    <message>
        <source>Excel Files(*.xlsx)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmTypeEdit</name>
    <message>
        <source>科目编号</source>
        <translation>Ledger Account Code</translation>
    </message>
    <message>
        <source>科目名称</source>
        <translation>Ledger Account Name</translation>
    </message>
    <message>
        <source>科目注释</source>
        <translation>Account Note</translation>
    </message>
    <message>
        <source>类别编号</source>
        <translation>Type Code</translation>
    </message>
    <message>
        <source>类别名称</source>
        <translation>Type Name</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmVoucherEdit</name>
    <message>
        <source>购物卷/礼卷 资料编辑</source>
        <translation>Edit Shopping/Gift Voucher</translation>
    </message>
    <message>
        <source>礼卷编号</source>
        <translation>Voucher No.</translation>
    </message>
    <message>
        <source>礼卷面值</source>
        <translation>Voucher Face Value</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>有效日期</source>
        <translation>Expiry Date</translation>
    </message>
    <message>
        <source>是否已回收</source>
        <translation>Redeemed</translation>
    </message>
    <message>
        <source>微信领取</source>
        <translation>Claimed via WeChat</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmVoucherInfo</name>
    <message>
        <source>购物卷/礼卷资料</source>
        <translation>Shopping/Gift Vouchers</translation>
    </message>
    <message>
        <source>批量生成礼劵</source>
        <translation>Batch Generate Vouchers</translation>
    </message>
    <message>
        <source>微信优惠卷资料</source>
        <translation>WeChat Coupons</translation>
    </message>
</context>
</TS>
