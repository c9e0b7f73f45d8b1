<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>LineArithmetic</name>
    <message>
        <source>价格不能为负数</source>
        <translation>The price cannot be negative</translation>
    </message>
    <message>
        <source>价格大于最高进价,最高进价为：</source>
        <translation>The price is higher than the maximum purchase price. The maximum purchase price is: </translation>
    </message>
    <message>
        <source>数值超出范围</source>
        <translation>Value out of range</translation>
    </message>
    <message>
        <source>数量不可为0</source>
        <translation>The quantity cannot be 0</translation>
    </message>
    <message>
        <source>税率不能为负数</source>
        <translation>The tax rate cannot be negative</translation>
    </message>
    <message>
        <source>该单位的换算率为0，不能换算价格</source>
        <translation>The conversion rate of this unit is 0; cannot convert the price</translation>
    </message>
    <message>
        <source>该单位的换算率为0，不能换算数量</source>
        <translation>The conversion rate of this unit is 0; cannot convert the quantity</translation>
    </message>
    <message>
        <source>该商品为非折扣商品，不能打折扣！</source>
        <translation>This goods is not discountable; no discount can be given!</translation>
    </message>
    <message>
        <source>除数不能为0</source>
        <translation>The divisor cannot be 0</translation>
    </message>
</context>
<context>
    <name>PostingRoutines</name>
    <message>
        <source> 的出库数量可能使库存变为负数！该商品当前库存为</source>
        <translation> - the stock-out quantity may make the stock negative! The current stock of this goods is </translation>
    </message>
    <message>
        <source> 的出库数量可能使库存变为负数！，该商品当前库存为</source>
        <translation> - the stock-out quantity may make the stock negative!, the current stock of this goods is </translation>
    </message>
    <message>
        <source>供应商不存在：%1</source>
        <translation>Supplier does not exist: %1</translation>
    </message>
    <message>
        <source>加减标志只能为 0 或 1，收到 %1</source>
        <translation>The add/subtract flag must be 0 or 1, got %1</translation>
    </message>
    <message>
        <source>单据主表没有数据</source>
        <translation>The bill master has no data</translation>
    </message>
    <message>
        <source>商品</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>商品【%1】的销售价低于成本价！<byte value="xd"/>
本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置.</source>
        <translation>The selling price of goods [%1] is below the cost price!<byte value="xd"/>
This account set does not allow sales below cost; to allow it, set it in the account set options.</translation>
    </message>
    <message>
        <source>如果允许负库存，请在帐套参数中设置。</source>
        <translation>To allow negative stock, set it in the account set options.</translation>
    </message>
    <message>
        <source>客户不存在：%1</source>
        <translation>Client does not exist: %1</translation>
    </message>
    <message>
        <source>引用方式只能为 1 或 2，收到 %1</source>
        <translation>The reference mode must be 1 or 2, got %1</translation>
    </message>
    <message>
        <source>找不到被结算的单据%1</source>
        <translation>Cannot find the bill to be settled %1</translation>
    </message>
    <message>
        <source>结算单据类型只能为 1 或 2，收到 %1</source>
        <translation>The settled bill type must be 1 or 2, got %1</translation>
    </message>
    <message>
        <source>结算帐户不存在：%1</source>
        <translation>Settlement account does not exist: %1</translation>
    </message>
    <message>
        <source>结算明细的单据类型不正确（单据%1，类型%2）</source>
        <translation>The bill type of the settlement details is incorrect (bill %1, type %2)</translation>
    </message>
    <message>
        <source>费用单据表只能为 JHExpense 或 XSExpense，收到 %1</source>
        <translation>The expense bill table must be JHExpense or XSExpense, got %1</translation>
    </message>
    <message>
        <source>退货类别只能为 1 或 2，收到 %1</source>
        <translation>The return type must be 1 or 2, got %1</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>TRIM(%1.ExpenseType) IN (&apos;1&apos;, &apos;对方垫付&apos;)</source>
        <translation>TRIM(%1.ExpenseType) IN (&apos;1&apos;, &apos;Paid by Partner&apos;)</translation>
    </message>
    <message>
        <source>TRIM(%1.ExpenseType) IN (&apos;2&apos;, &apos;我方垫付&apos;)</source>
        <translation>TRIM(%1.ExpenseType) IN (&apos;2&apos;, &apos;Paid by Us&apos;)</translation>
    </message>
    <message>
        <source>业 务 员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>业务员</source>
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
        <source>仓库不能为空！</source>
        <translation>Warehouse cannot be empty!</translation>
    </message>
    <message>
        <source>付款金额</source>
        <translation>Payment Amount</translation>
    </message>
    <message>
        <source>价税合计</source>
        <translation>Amount incl. Tax</translation>
    </message>
    <message>
        <source>供 应 商</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>供应商</source>
        <translation>Supplier</translation>
    </message>
    <message>
        <source>供应商不能为空！</source>
        <translation>Supplier cannot be empty!</translation>
    </message>
    <message>
        <source>单价</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>卡  号</source>
        <translation>Card No.</translation>
    </message>
    <message>
        <source>发货日期</source>
        <translation>Delivery Date</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>基本单位</source>
        <translation>Basic Unit</translation>
    </message>
    <message>
        <source>备    注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>备   注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>备  注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>实盘数量</source>
        <translation>Counted Quantity</translation>
    </message>
    <message>
        <source>客    户</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>客  户</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>客户不能为空！</source>
        <translation>Client cannot be empty!</translation>
    </message>
    <message>
        <source>导购员</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>已结金额</source>
        <translation>Settled Amount</translation>
    </message>
    <message>
        <source>帐面数量</source>
        <translation>Book Quantity</translation>
    </message>
    <message>
        <source>应收金额</source>
        <translation>Amount Due</translation>
    </message>
    <message>
        <source>应结金额</source>
        <translation>Amount Due</translation>
    </message>
    <message>
        <source>总金额</source>
        <translation>Total Amount</translation>
    </message>
    <message>
        <source>折扣</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>抹零金额</source>
        <translation>Rounding Amount</translation>
    </message>
    <message>
        <source>收入名称</source>
        <translation>Income Name</translation>
    </message>
    <message>
        <source>收入编号</source>
        <translation>Income Code</translation>
    </message>
    <message>
        <source>收款金额</source>
        <translation>Receipt Amount</translation>
    </message>
    <message>
        <source>收货日期</source>
        <translation>Receiving Date</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>本次结算</source>
        <translation>This Settlement</translation>
    </message>
    <message>
        <source>清货或或货款结清时请选择仓库！</source>
        <translation>Please select a warehouse for Clear Goods or Settle Goods and Payment!</translation>
    </message>
    <message>
        <source>清货或货款结清时请选择仓库！</source>
        <translation>Please select a warehouse for Clear Goods or Settle Goods and Payment!</translation>
    </message>
    <message>
        <source>盈亏数量</source>
        <translation>Gain/Loss Quantity</translation>
    </message>
    <message>
        <source>盘点数量</source>
        <translation>Check Quantity</translation>
    </message>
    <message>
        <source>税率</source>
        <translation>Tax Rate</translation>
    </message>
    <message>
        <source>税额</source>
        <translation>Tax Amount</translation>
    </message>
    <message>
        <source>结算帐户</source>
        <translation>Settlement Account</translation>
    </message>
    <message>
        <source>订 单 号</source>
        <translation>Order No.</translation>
    </message>
    <message>
        <source>订单号</source>
        <translation>Order No.</translation>
    </message>
    <message>
        <source>订货仓库</source>
        <translation>Order Warehouse</translation>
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
        <source>调整金额</source>
        <translation>Adjustment Amount</translation>
    </message>
    <message>
        <source>货款结清或预付时,请选择结算帐户！ </source>
        <translation>For Settle Goods and Payment or advance payment, please select the settlement account! </translation>
    </message>
    <message>
        <source>货款结清或预收时,请选择结算帐户！ </source>
        <translation>For Settle Goods and Payment or advance receipt, please select the settlement account! </translation>
    </message>
    <message>
        <source>费用名称</source>
        <translation>Expense Name</translation>
    </message>
    <message>
        <source>费用编号</source>
        <translation>Expense Code</translation>
    </message>
    <message>
        <source>转入帐户</source>
        <translation>Transfer-in Account</translation>
    </message>
    <message>
        <source>转出帐户</source>
        <translation>Transfer-out Account</translation>
    </message>
    <message>
        <source>进 货 费 用 单</source>
        <translation>Purchase Expense</translation>
    </message>
    <message>
        <source>部    门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>部  门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>重复键</source>
        <translation>Duplicate key</translation>
    </message>
    <message>
        <source>金   额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>银 行 存 取 款</source>
        <translation>Bank Deposit/Withdrawal</translation>
    </message>
    <message>
        <source>销   售  订 单  </source>
        <translation>Sales Order  </translation>
    </message>
    <message>
        <source>销 售 出 库 单</source>
        <translation>Sales Delivery</translation>
    </message>
    <message>
        <source>销 售 费 用 单</source>
        <translation>Sales Expense</translation>
    </message>
    <message>
        <source>预付</source>
        <translation>Advance Paid</translation>
    </message>
    <message>
        <source>预付时,请先输入预付金额！</source>
        <translation>For advance payment, please enter the advance paid amount first!</translation>
    </message>
    <message>
        <source>预付时,请选输入预付金额！ </source>
        <translation>For advance payment, please enter the advance paid amount first! </translation>
    </message>
    <message>
        <source>预付时,请选输入预收额！</source>
        <translation>For advance, please enter the advance received amount first!</translation>
    </message>
    <message>
        <source>预付金额</source>
        <translation>Advance Paid Amount</translation>
    </message>
    <message>
        <source>预付金额必须大于零！</source>
        <translation>The advance paid amount must be greater than zero!</translation>
    </message>
    <message>
        <source>预收</source>
        <translation>Advance Received</translation>
    </message>
    <message>
        <source>预收时,请选输入预付金额！ </source>
        <translation>For advance receipt, please enter the advance amount first! </translation>
    </message>
    <message>
        <source>预收金额</source>
        <translation>Advance Received Amount</translation>
    </message>
    <message>
        <source>预收金额必须大于零！</source>
        <translation>The advance received amount must be greater than zero!</translation>
    </message>
</context>
<context>
    <name>tolvex::PdaPrint</name>
    <message>
        <source>销售出库单</source>
        <translation>Sales Delivery</translation>
    </message>
    <message>
        <source>调拨单</source>
        <translation>Transfer Bill</translation>
    </message>
    <message>
        <source>盘点单</source>
        <translation>Stock Count Bill</translation>
    </message>
    <message>
        <source>打印失败：%1 %2</source>
        <translation>Print failed: %1 %2</translation>
    </message>
    <message>
        <source>打印成功：%1</source>
        <translation>Printed:%1</translation>
    </message>
    <message>
        <source>无效的地址或端口：%1:%2</source>
        <translation>Invalid address or port: %1:%2</translation>
    </message>
    <message>
        <source>无效的请求：%1</source>
        <translation>Invalid request: %1</translation>
    </message>
    <message>
        <source>无法建立文件夹 %1</source>
        <translation>Cannot create folder %1</translation>
    </message>
    <message>
        <source>没有找到单据，未打印：%1</source>
        <translation>Bill not found, not printed: %1</translation>
    </message>
    <message>
        <source>没有找到查询语句 %1</source>
        <translation>Query statement %1 not found</translation>
    </message>
    <message>
        <source>请求超过%1字节，已关闭连接</source>
        <translation>Request exceeds %1 bytes, connection closed</translation>
    </message>
    <message>
        <source>连接空闲超过%1毫秒，已关闭：%2</source>
        <translation>Connection idle for more than %1 ms, closed: %2</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBuyOrder</name>
    <message>
        <source>订货数量不能小于入库数量!</source>
        <translation>The order quantity cannot be less than the stock-in quantity!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCWBill</name>
    <message>
        <source>转出帐户与转入帐户不能相同！</source>
        <translation>The transfer-out account and the transfer-in account cannot be the same!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmExpenseBill</name>
    <message>
        <source>费用类型</source>
        <translation>Expense Type</translation>
    </message>
    <message>
        <source>对方垫付</source>
        <translation>Paid by Partner</translation>
    </message>
    <message>
        <source>我方垫付</source>
        <translation>Paid by Us</translation>
    </message>
    <message>
        <source>自营费用</source>
        <translation>Own Expense</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMobileSet</name>
    <message>
        <source>手机端参数设置</source>
        <translation>Mobile Parameter Settings</translation>
    </message>
    <message>
        <source>手机报表默认设置</source>
        <translation>Mobile Report Defaults</translation>
    </message>
    <message>
        <source>添加商品查询行数</source>
        <translation>Goods Query Rows</translation>
    </message>
    <message>
        <source>报表显示查询行数</source>
        <translation>Report Query Rows</translation>
    </message>
    <message>
        <source>手机图表统计设置</source>
        <translation>Mobile Chart Settings</translation>
    </message>
    <message>
        <source>图表默认2D</source>
        <translation>Chart Default 2D</translation>
    </message>
    <message>
        <source>按金额汇总</source>
        <translation>Summary by Amount</translation>
    </message>
    <message>
        <source>按数量汇总</source>
        <translation>Summary by Quantity</translation>
    </message>
    <message>
        <source>线状图</source>
        <translation>Line Chart</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Bar Chart</translation>
    </message>
    <message>
        <source>按日期汇总</source>
        <translation>Summary by Date</translation>
    </message>
    <message>
        <source>按月汇总</source>
        <translation>Summary by Month</translation>
    </message>
    <message>
        <source>图表默认汇总方式</source>
        <translation>Default Chart Summary</translation>
    </message>
    <message>
        <source>图表默认显示方式</source>
        <translation>Default Chart Display</translation>
    </message>
    <message>
        <source>默认日期汇总方式</source>
        <translation>Default Date Summary</translation>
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
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>保存失败</source>
        <translation>Save failed</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMoneyBill</name>
    <message>
        <source>收款类型</source>
        <translation>Receipt Type</translation>
    </message>
    <message>
        <source>付款类型</source>
        <translation>Payment Type</translation>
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
        <source>自动收款</source>
        <translation>Auto Receipt</translation>
    </message>
    <message>
        <source>自动付款</source>
        <translation>Auto Payment</translation>
    </message>
    <message>
        <source>选  单</source>
        <translation>Select Bills</translation>
    </message>
    <message>
        <source>非应收款不能选单！</source>
        <translation>Bills can be selected only for Receivable!</translation>
    </message>
    <message>
        <source>单据不是在编辑状态，不能选择单！</source>
        <translation>The bill is not being edited; cannot select bills!</translation>
    </message>
    <message>
        <source>请选择客户！</source>
        <translation>Please select a client!</translation>
    </message>
    <message>
        <source>请选择供应商！</source>
        <translation>Please select a supplier!</translation>
    </message>
    <message>
        <source>单据《</source>
        <translation>Bill &apos;</translation>
    </message>
    <message>
        <source>》已选过！</source>
        <translation>&apos; has already been selected!</translation>
    </message>
    <message>
        <source>请输入收款金额</source>
        <translation>Please enter the receipt amount</translation>
    </message>
    <message>
        <source>请输入付款金额</source>
        <translation>Please enter the payment amount</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmPDAPrint2</name>
    <message>
        <source>PDA打印</source>
        <translation>PDA Print</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>主机IP</source>
        <translation>Host IP</translation>
    </message>
    <message>
        <source>主机端口</source>
        <translation>Host Port</translation>
    </message>
    <message>
        <source>修改打印样式</source>
        <translation>Modify Print Style</translation>
    </message>
    <message>
        <source>选择打印样式</source>
        <translation>Select Print Style</translation>
    </message>
    <message>
        <source>手持PDA可通过WIFI、3G点货并自动打印。</source>
        <translation>Handheld PDAs can count goods over WIFI or 3G and print automatically.</translation>
    </message>
    <message>
        <source>请设置IP和端口！</source>
        <translation>Please set the IP and port!</translation>
    </message>
    <message>
        <source>出错原因：</source>
        <translation>Error reason: </translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
    <message>
        <source>请输入IP</source>
        <translation>Please enter the IP</translation>
    </message>
    <message>
        <source>请输入Port</source>
        <translation>Please enter the Port</translation>
    </message>
    <message>
        <source>保存设置失败：</source>
        <translation>Failed to save settings: </translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmQTDaySale_Total</name>
    <message>
        <source>零售日结</source>
        <translation>Retail Day End</translation>
    </message>
    <message>
        <source>说明：</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>1、零售日结是对前台的销售数据汇</source>
        <translation>1. Retail Day End summarizes the till sales</translation>
    </message>
    <message>
        <source>总.冲减零售仓库的库存。日结后</source>
        <translation>data and deducts the retail warehouse stock. It</translation>
    </message>
    <message>
        <source>生成销售订单、销售退回单、销售出库</source>
        <translation>generates Sales Orders, Sales Return Orders, Sales</translation>
    </message>
    <message>
        <source>出库单、收款单。</source>
        <translation>Deliveries and Client Receipts.</translation>
    </message>
    <message>
        <source>2、一天内可做多次日结，也可几天</source>
        <translation>2. Day End can be run several times a day, or</translation>
    </message>
    <message>
        <source>进行一次日结。建议每天日结。</source>
        <translation>once every few days. Daily Day End is recommended.</translation>
    </message>
    <message>
        <source>3、在零售日结前建议先检查零售数据</source>
        <translation>3. Before Day End, check the retail data first</translation>
    </message>
    <message>
        <source>以确定零售数据的正确，再日结。</source>
        <translation>to make sure it is correct, then run Day End.</translation>
    </message>
    <message>
        <source>零售数据日结</source>
        <translation>Retail Data Day End</translation>
    </message>
    <message>
        <source>零售数据检查</source>
        <translation>Check Retail Data</translation>
    </message>
    <message>
        <source>没有汇总的零售数据!</source>
        <translation>No retail data to summarize!</translation>
    </message>
    <message>
        <source>数据检查完毕！</source>
        <translation>Data check completed!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmQTOnOverLog</name>
    <message>
        <source>前台收银员交接班日志</source>
        <translation>Till Cashier Shift Handover Log</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>当班日期</source>
        <translation>Shift Date</translation>
    </message>
    <message>
        <source>交班日期</source>
        <translation>Handover Date</translation>
    </message>
    <message>
        <source>零售店</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>收银员</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>查 询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>打 印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmQTSaleCheck</name>
    <message>
        <source>零售数据检查</source>
        <translation>Check Retail Data</translation>
    </message>
    <message>
        <source>导 出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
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
        <source>零售数量</source>
        <translation>Retail Quantity</translation>
    </message>
    <message>
        <source>库存数量</source>
        <translation>Stock Qty</translation>
    </message>
    <message>
        <source>合计数量</source>
        <translation>Total Quantity</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export Data</translation>
    </message>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmQTSaleOrder</name>
    <message>
        <source>是否日结</source>
        <translation>Day End Done</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootOrder</name>
    <message>
        <source>已审核</source>
        <translation>Audited</translation>
    </message>
    <message>
        <source>红字单据</source>
        <translation>Red Reversal Bill</translation>
    </message>
    <message>
        <source>已冲红</source>
        <translation>Red Reversed</translation>
    </message>
    <message>
        <source>审核日期</source>
        <translation>Audit Date</translation>
    </message>
    <message>
        <source>审核人</source>
        <translation>Auditor</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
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
        <source>新  增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修   改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除单</source>
        <translation>Delete Bill</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保  存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>审 核</source>
        <translation>Audit</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Audit</translation>
    </message>
    <message>
        <source>反审核</source>
        <translation>Un-audit</translation>
    </message>
    <message>
        <source>冲红</source>
        <translation>Red Reversal</translation>
    </message>
    <message>
        <source>查询单</source>
        <translation>Query Bills</translation>
    </message>
    <message>
        <source>打   印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>导  出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>第一单</source>
        <translation>First</translation>
    </message>
    <message>
        <source>上一单</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一单</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>最后单</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>复制单据</source>
        <translation>Copy Bill</translation>
    </message>
    <message>
        <source>生成单据</source>
        <translation>Generate Bill</translation>
    </message>
    <message>
        <source>单据编号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>单据日期</source>
        <translation>Bill Date</translation>
    </message>
    <message>
        <source>制单人</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>该模块SQL语句有语法错误</source>
        <translation>The SQL statement of this module has a syntax error</translation>
    </message>
    <message>
        <source>未审核</source>
        <translation>Not Audited</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>没有可复制的单据！</source>
        <translation>There is no bill to copy!</translation>
    </message>
    <message>
        <source>删除该单后不能恢复，确认要删除该单吗？</source>
        <translation>A deleted bill cannot be recovered. Are you sure you want to delete this bill?</translation>
    </message>
    <message>
        <source>冲红后红单将保存，确认要冲红该单吗？</source>
        <translation>The red bill will be saved after the red reversal. Are you sure you want to red-reverse this bill?</translation>
    </message>
    <message>
        <source>数据没有保存，确实要退出吗？</source>
        <translation>The data has not been saved. Are you sure you want to exit?</translation>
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
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
    <message>
        <source>打印员</source>
        <translation>Printed By</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>没有可用的打印样式！</source>
        <translation>There is no print template!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootOrderBill</name>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>查找商品</source>
        <translation>Find Goods</translation>
    </message>
    <message>
        <source>查询商品</source>
        <translation>Query Goods</translation>
    </message>
    <message>
        <source>请输入要查询的商品编号或名称</source>
        <translation>Please enter the Goods No. or name to query</translation>
    </message>
    <message>
        <source>结算方式</source>
        <translation>Settlement Mode</translation>
    </message>
    <message>
        <source>清货</source>
        <translation>Clear Goods</translation>
    </message>
    <message>
        <source>货款结清</source>
        <translation>Settle Goods and Payment</translation>
    </message>
    <message>
        <source>结款</source>
        <translation>Settle Payment</translation>
    </message>
    <message>
        <source>对不起，你没有权限使用改功能!</source>
        <translation>Sorry, you have no right to use this function!</translation>
    </message>
    <message>
        <source>表格文件 (*.xlsx *.xls *.csv);;所有文件 (*)</source>
        <translation>Spreadsheet Files (*.xlsx *.xls *.csv);;All Files (*)</translation>
    </message>
    <message>
        <source>非编辑状态，不能导入！</source>
        <translation>Not in edit mode; cannot import!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>不存在，是否需要自动添加？</source>
        <translation> does not exist. Add it automatically?</translation>
    </message>
    <message>
        <source>新增商品需要“商品名称”列！</source>
        <translation>Adding goods needs a &quot;Goods Name&quot; column!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootSelectOrder</name>
    <message>
        <source>开始日期</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>单号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>未审核</source>
        <translation>Not Audited</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Audited</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>修改模块列</source>
        <translation>Modify Module Columns</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>高级查询</source>
        <translation>Advanced Query</translation>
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
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>SQL语句存在语法错误！</source>
        <translation>The SQL statement has a syntax error!</translation>
    </message>
    <message>
        <source>请选择开始日期和结束日期！</source>
        <translation>Please select the start date and the end date!</translation>
    </message>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSelectPayDetail</name>
    <message>
        <source>收款选择销售单</source>
        <translation>Select Sales Bills for Receipt</translation>
    </message>
    <message>
        <source>付款选择进货单</source>
        <translation>Select Purchase Bills for Payment</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Start Date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End Date</translation>
    </message>
    <message>
        <source>模糊单号</source>
        <translation>Partial Bill No.</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>修改模块列设置</source>
        <translation>Modify Module Column Settings</translation>
    </message>
    <message>
        <source>修改模块列</source>
        <translation>Modify Module Columns</translation>
    </message>
    <message>
        <source>高级查询</source>
        <translation>Advanced Query</translation>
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
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>SQL语句存在语法错误！</source>
        <translation>The SQL statement has a syntax error!</translation>
    </message>
    <message>
        <source>请选择开始日期和结束日期！</source>
        <translation>Please select the start date and the end date!</translation>
    </message>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSelectUnit</name>
    <message>
        <source>单位选择</source>
        <translation>Select Unit</translation>
    </message>
    <message>
        <source>单位名称</source>
        <translation>Unit Name</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmTradeReturnBill</name>
    <message>
        <source>单据不是新增单据，不能选单号</source>
        <translation>The bill is not a new bill; cannot select a bill number</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmTradeStockBill</name>
    <message>
        <source>单据不是新增单据，不能选单号</source>
        <translation>The bill is not a new bill; cannot select a bill number</translation>
    </message>
    <message>
        <source>请选择出库类型</source>
        <translation>Please select the stock-out type</translation>
    </message>
    <message>
        <source>请选择入库类型</source>
        <translation>Please select the stock-in type</translation>
    </message>
</context>
<context>
    <name>tolvex::TradeWindows</name>
    <message>
        <source>入库类型</source>
        <translation>Stock-in Type</translation>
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
        <source>出库类型</source>
        <translation>Stock-out Type</translation>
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
        <source>客户欠款：</source>
        <translation>Client Debt: </translation>
    </message>
    <message>
        <source>信用天数：</source>
        <translation>Credit Days: </translation>
    </message>
    <message>
        <source>信用额度：</source>
        <translation>Credit Limit: </translation>
    </message>
</context>
<context>
    <name>tolvex::bills</name>
    <message>
        <source>《</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>》</source>
        <translation>&gt;</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::BillLifecycle</name>
    <message>
        <source>完毕,单据编号为(</source>
        <translation> completed, Bill No. (</translation>
    </message>
    <message>
        <source>]发生错误,单据编号为(</source>
        <translation>] error, Bill No. (</translation>
    </message>
    <message>
        <source>),原因:</source>
        <translation>), reason: </translation>
    </message>
    <message>
        <source>]失败！,单据编号为(</source>
        <translation>] failed!, Bill No. (</translation>
    </message>
    <message>
        <source>)  原因:</source>
        <translation>)  reason: </translation>
    </message>
    <message>
        <source>,原因:</source>
        <translation>, reason: </translation>
    </message>
    <message>
        <source>单据复制失败！原因：</source>
        <translation>Copying the bill has failed! Reason: </translation>
    </message>
    <message>
        <source>生成主表SQL时为空</source>
        <translation>The generated master SQL is empty</translation>
    </message>
    <message>
        <source>生成细表SQL时为空</source>
        <translation>The generated detail SQL is empty</translation>
    </message>
    <message>
        <source>空单不能审核！</source>
        <translation>An empty bill cannot be audited!</translation>
    </message>
    <message>
        <source>该单已审核，不能再次审核。</source>
        <translation>This bill has already been audited and cannot be audited again.</translation>
    </message>
    <message>
        <source>空单不能冲红！</source>
        <translation>An empty bill cannot be red-reversed!</translation>
    </message>
    <message>
        <source>该单已冲红，不能再次冲红。</source>
        <translation>This bill has already been red-reversed and cannot be red-reversed again.</translation>
    </message>
    <message>
        <source>红字单据不能冲红。</source>
        <translation>A red reversal bill cannot be red-reversed.</translation>
    </message>
    <message>
        <source>该单未审核，不能冲红。</source>
        <translation>This bill is not audited and cannot be red-reversed.</translation>
    </message>
    <message>
        <source>该单已冲红，不能反审核。</source>
        <translation>This bill has been red-reversed and cannot be un-audited.</translation>
    </message>
    <message>
        <source>红字单据不能反审核。</source>
        <translation>A red reversal bill cannot be un-audited.</translation>
    </message>
    <message>
        <source>该单未审核，不能反审核。</source>
        <translation>This bill is not audited and cannot be un-audited.</translation>
    </message>
    <message>
        <source>该单已不存在，不能删除！</source>
        <translation>This bill no longer exists and cannot be deleted!</translation>
    </message>
    <message>
        <source>该单已审核，不能删除！</source>
        <translation>This bill has been audited and cannot be deleted!</translation>
    </message>
    <message>
        <source>该单已被删除，不能保存！</source>
        <translation>This bill has been deleted and cannot be saved!</translation>
    </message>
    <message>
        <source>该单已审核，不能修改！</source>
        <translation>This bill has been audited and cannot be modified!</translation>
    </message>
    <message>
        <source>对不起，你没有权限使用该功能！</source>
        <translation>Sorry, you have no right to use this function!</translation>
    </message>
    <message>
        <source>该单已被结算单《</source>
        <translation>This bill is referenced by the settlement bill &apos;</translation>
    </message>
    <message>
        <source>》引用，请先删除、反审核或冲红该结算单！</source>
        <translation>&apos;. Please delete, un-audit or red-reverse that settlement bill first!</translation>
    </message>
    <message>
        <source>单据明细不能为空！</source>
        <translation>Bill details cannot be empty!</translation>
    </message>
    <message>
        <source>该单已被其他用户修改，请重新打开后再保存！</source>
        <translation>This bill has been modified by another user. Please reopen it before saving!</translation>
    </message>
    <message>
        <source>第%1行的商品“%2”不存在，请重新选择商品！</source>
        <translation>The goods &quot;%2&quot; in row %1 does not exist. Please select the goods again!</translation>
    </message>
    <message>
        <source>存取单号时失败！</source>
        <translation>Failed to access the bill number!</translation>
    </message>
    <message>
        <source>删除单据失败！，原因：</source>
        <translation>Failed to delete the bill!, reason: </translation>
    </message>
    <message>
        <source>该单据不能冲红。</source>
        <translation>This bill cannot be red-reversed.</translation>
    </message>
    <message>
        <source>该单由其他单据审核生成，只能通过原单据冲红。</source>
        <translation>This bill was generated by auditing another bill; it can only be red-reversed through the original bill.</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>该单由其他单据审核生成，只能通过原单据反审核。</source>
        <translation>This bill was generated by auditing another bill; it can only be un-audited through the original bill.</translation>
    </message>
    <message>
        <source>修改[</source>
        <translation>Modify[</translation>
    </message>
    <message>
        <source>冲红[</source>
        <translation>Red Reversal[</translation>
    </message>
    <message>
        <source>冲红单据[</source>
        <translation>Red Reversal of Bill[</translation>
    </message>
    <message>
        <source>删除[</source>
        <translation>Delete[</translation>
    </message>
    <message>
        <source>单据保存失败！失败原因：</source>
        <translation>Saving bill has failed!Reason: </translation>
    </message>
    <message>
        <source>单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。</source>
        <translation>Saving bill has failed!Reason: the same bill number exists.</translation>
    </message>
    <message>
        <source>反审核[</source>
        <translation>Un-audit[</translation>
    </message>
    <message>
        <source>复制[</source>
        <translation>Copy[</translation>
    </message>
    <message>
        <source>审核[</source>
        <translation>Audit[</translation>
    </message>
    <message>
        <source>新增[</source>
        <translation>Add[</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::BillReports</name>
    <message>
        <source>(默认)</source>
        <translation>(Default)</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::Captions</name>
    <message>
        <source>选择进货订单</source>
        <translation>Select Purchase Order</translation>
    </message>
    <message>
        <source>选择进货入库单</source>
        <translation>Select Purchase Receipt</translation>
    </message>
    <message>
        <source>选择进货退货单</source>
        <translation>Select Purchase Return Order</translation>
    </message>
    <message>
        <source>选择进货费用单</source>
        <translation>Select Purchase Expense</translation>
    </message>
    <message>
        <source>选择付款单</source>
        <translation>Select Supplier Payment</translation>
    </message>
    <message>
        <source>选择收款单</source>
        <translation>Select Client Receipt</translation>
    </message>
    <message>
        <source>选择其他费用单</source>
        <translation>Select Other Expense Bill</translation>
    </message>
    <message>
        <source>选择其他收入单</source>
        <translation>Select Other Income Bill</translation>
    </message>
    <message>
        <source>选择银行存取款单</source>
        <translation>Select Bank Deposit/Withdrawal Bill</translation>
    </message>
    <message>
        <source>选择销售订单</source>
        <translation>Select Sales Order</translation>
    </message>
    <message>
        <source>选择销售退回单</source>
        <translation>Select Sales Return Order</translation>
    </message>
    <message>
        <source>选择销售出库单</source>
        <translation>Select Sales Delivery</translation>
    </message>
    <message>
        <source>选择销售费用单</source>
        <translation>Select Sales Expense</translation>
    </message>
    <message>
        <source>选择前台零售单</source>
        <translation>Select Till Sale Bill</translation>
    </message>
    <message>
        <source>选择期初库存录入单</source>
        <translation>Select Opening Stock Bill</translation>
    </message>
    <message>
        <source>选择调拨单</source>
        <translation>Select Transfer Bill</translation>
    </message>
    <message>
        <source>选择其他收发货单</source>
        <translation>Select Other In/Out Bill</translation>
    </message>
    <message>
        <source>选择报损单</source>
        <translation>Select Loss Bill</translation>
    </message>
    <message>
        <source>选择组装单</source>
        <translation>Select Assembly Bill</translation>
    </message>
    <message>
        <source>选择拆卸单</source>
        <translation>Select Disassembly Bill</translation>
    </message>
    <message>
        <source>选择盘点单(方法1)</source>
        <translation>Select Stock Count Bill (Method 1)</translation>
    </message>
    <message>
        <source>选择盘点单（方法2）</source>
        <translation>Select Stock Count Bill (Method 2)</translation>
    </message>
    <message>
        <source>选择成本调价单</source>
        <translation>Select Cost Adjustment Bill</translation>
    </message>
    <message>
        <source>选择盘点录入单（方法2）</source>
        <translation>Select Count Entry Bill (Method 2)</translation>
    </message>
    <message>
        <source>选择主生产计划单</source>
        <translation>Select Master Production Plan</translation>
    </message>
    <message>
        <source>选择生产单</source>
        <translation>Select Manufacturing Order</translation>
    </message>
    <message>
        <source>选择领料单</source>
        <translation>Select Material Issue</translation>
    </message>
    <message>
        <source>选择退料单</source>
        <translation>Select Material Return</translation>
    </message>
    <message>
        <source>选择生产入库单</source>
        <translation>Select Production Receipt</translation>
    </message>
    <message>
        <source>进货付款单</source>
        <translation>Supplier Payment</translation>
    </message>
    <message>
        <source>销售收款单</source>
        <translation>Client Receipt</translation>
    </message>
    <message>
        <source>进货费用单</source>
        <translation>Purchase Expense</translation>
    </message>
    <message>
        <source>销售费用单</source>
        <translation>Sales Expense</translation>
    </message>
    <message>
        <source>其他费用单</source>
        <translation>Other Expense Bill</translation>
    </message>
    <message>
        <source>其他收入单</source>
        <translation>Other Income Bill</translation>
    </message>
    <message>
        <source>银行存取款</source>
        <translation>Bank Deposit/Withdrawal</translation>
    </message>
    <message>
        <source>第%1行没有选择费用项目！</source>
        <translation>Row %1: no expense item selected!</translation>
    </message>
    <message>
        <source>进货订单</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>采购入库单</source>
        <translation>Purchase Receipt</translation>
    </message>
    <message>
        <source>进货退回单</source>
        <translation>Purchase Return Order</translation>
    </message>
    <message>
        <source>前台零售单</source>
        <translation>Till Sale Bill</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>销售出库单</source>
        <translation>Sales Delivery</translation>
    </message>
    <message>
        <source>销售退回单</source>
        <translation>Sales Return Order</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::CashBankRules</name>
    <message>
        <source>开单日期不能为空！</source>
        <translation>Bill date cannot be empty!</translation>
    </message>
    <message>
        <source>结算帐户不能为空！ </source>
        <translation>Settlement account cannot be empty! </translation>
    </message>
    <message>
        <source>单据明细不能为空！ </source>
        <translation>Bill details cannot be empty! </translation>
    </message>
    <message>
        <source>转出帐户与转入帐户不能相同！</source>
        <translation>The transfer-out account and the transfer-in account cannot be the same!</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::ExpenseRules</name>
    <message>
        <source>开单日期不能为空！</source>
        <translation>Bill date cannot be empty!</translation>
    </message>
    <message>
        <source>客户不能为空！ </source>
        <translation>Client cannot be empty! </translation>
    </message>
    <message>
        <source>供应商不能为空！ </source>
        <translation>Supplier cannot be empty! </translation>
    </message>
    <message>
        <source>费用类型不能为空！ </source>
        <translation>Expense type cannot be empty! </translation>
    </message>
    <message>
        <source>单据明细不能为空！ </source>
        <translation>Bill details cannot be empty! </translation>
    </message>
    <message>
        <source>结款时,请选择结算帐户！ </source>
        <translation>When settling, please select the settlement account! </translation>
    </message>
    <message>
        <source>》对方垫付的&lt;结款&gt;方式生成</source>
        <translation>&apos; by &lt;Settlement&gt; mode, Paid by Partner</translation>
    </message>
    <message>
        <source>》我方付垫付&lt;结款&gt;方式生成</source>
        <translation>&apos; by &lt;Settlement&gt; mode, Paid by Us</translation>
    </message>
    <message>
        <source>》我方垫付的&lt;结款&gt;方式生成</source>
        <translation>&apos; by &lt;Settlement&gt; mode, Paid by Us</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>由销售费用单《</source>
        <translation>Generated from Sales Expense &apos;</translation>
    </message>
    <message>
        <source>由进货费用单《</source>
        <translation>Generated from Purchase Expense &apos;</translation>
    </message>
    <message>
        <source>由冲红销售费用单《</source>
        <translation>Generated from Red Reversal Sales Expense &apos;</translation>
    </message>
    <message>
        <source>由冲红进货费用单《</source>
        <translation>Generated from Red Reversal Purchase Expense &apos;</translation>
    </message>
    <message>
        <source>该单已结款，不能反审核。</source>
        <translation>This bill has been settled and cannot be un-audited.</translation>
    </message>
    <message>
        <source>该单生成的单据已被修改或冲红，不能再处理！</source>
        <translation>A bill generated from this bill has been modified or red-reversed; it cannot be processed again!</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::LineImport</name>
    <message>
        <source>不是有效的表格文件：%1</source>
        <translation>Not a valid spreadsheet file: %1</translation>
    </message>
    <message>
        <source>以下行的商品不存在，你没有新增商品的权限，不能导入：</source>
        <translation>The goods of these rows do not exist and you have no right to add goods; nothing was imported:</translation>
    </message>
    <message>
        <source>第%1行“%2”</source>
        <translation>Row %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <source>第%1行“%2”列的值“%3”不是有效的数字！</source>
        <translation>The value &quot;%3&quot; in column &quot;%2&quot; of row %1 is not a valid number!</translation>
    </message>
    <message>
        <source>第%1行的引号没有闭合，不能导入！</source>
        <translation>Row %1 has a quote that is not closed; nothing was imported!</translation>
    </message>
    <message>
        <source>第%1行的文字编码与第%2行不同（UTF-8 与 GBK 混在一个文件里），不能导入！请把文件存成一种编码后再导入。</source>
        <translation>Row %1 is in another text encoding than row %2 (the file mixes UTF-8 and GBK); nothing was imported! Save the file in one encoding and import it again.</translation>
    </message>
    <message>
        <source>表中没有“%1”列！</source>
        <translation>The sheet has no &quot;%1&quot; column!</translation>
    </message>
    <message>
        <source>表格文件中没有工作表：%1</source>
        <translation>The spreadsheet file has no worksheet: %1</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::PaymentRules</name>
    <message>
        <source>开单日期不能为空！</source>
        <translation>Bill date cannot be empty!</translation>
    </message>
    <message>
        <source>客户不能为空！ </source>
        <translation>Client cannot be empty! </translation>
    </message>
    <message>
        <source>供应商不能为空！ </source>
        <translation>Supplier cannot be empty! </translation>
    </message>
    <message>
        <source>收款类型不能为空！ </source>
        <translation>Receipt type cannot be empty! </translation>
    </message>
    <message>
        <source>付款类型不能为空！ </source>
        <translation>Payment type cannot be empty! </translation>
    </message>
    <message>
        <source>结算帐户不能为空！ </source>
        <translation>Settlement account cannot be empty! </translation>
    </message>
    <message>
        <source>未输入收款款金额！ </source>
        <translation>Receipt amount not entered! </translation>
    </message>
    <message>
        <source>未输入付款金额！ </source>
        <translation>Payment amount not entered! </translation>
    </message>
    <message>
        <source>单据明细不能为空！ </source>
        <translation>Bill details cannot be empty! </translation>
    </message>
    <message>
        <source>单据《</source>
        <translation>Bill &apos;</translation>
    </message>
    <message>
        <source>》已选过！</source>
        <translation>&apos; has already been selected!</translation>
    </message>
    <message>
        <source>收款金额必须与收款明细的总金额相等！ </source>
        <translation>The receipt amount must equal the total of the receipt details! </translation>
    </message>
    <message>
        <source>付款金额必须与付款明细的总金额相等！ </source>
        <translation>The payment amount must equal the total of the payment details! </translation>
    </message>
    <message>
        <source>结算明细的单据类型不正确！</source>
        <translation>The bill type of the settlement details is incorrect!</translation>
    </message>
    <message>
        <source>找不到被结算的单据！</source>
        <translation>Cannot find the bill to be settled!</translation>
    </message>
    <message>
        <source>找不到被结算的单据《</source>
        <translation>Cannot find the bill to be settled &apos;</translation>
    </message>
    <message>
        <source>》！</source>
        <translation>&gt;!</translation>
    </message>
    <message>
        <source>》未审核或已冲红，不能结算！</source>
        <translation>&apos; is not audited or has been red-reversed; it cannot be settled!</translation>
    </message>
    <message>
        <source>》的结算金额超过了未结金额！</source>
        <translation>&apos;: the settlement amount exceeds the unsettled amount!</translation>
    </message>
    <message>
        <source>》的已结金额将超出应结金额，不能反审核或冲红！</source>
        <translation>&apos;: the settled amount would exceed the amount due; cannot un-audit or red-reverse!</translation>
    </message>
    <message>
        <source>该单的预收款已被使用，不能反审核或冲红！</source>
        <translation>The advance received of this bill has been used; cannot un-audit or red-reverse!</translation>
    </message>
    <message>
        <source>该单的预付款已被使用，不能反审核或冲红！</source>
        <translation>The advance paid of this bill has been used; cannot un-audit or red-reverse!</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::RetailDayEnd</name>
    <message>
        <source>系统在检查仓库资料时发生错误！某些仓库可能后台已删除！</source>
        <translation>An error occurred while checking the warehouses! Some warehouses may have been deleted in the back office!</translation>
    </message>
    <message>
        <source>系统在检查零售店资料时发生错误！某些零售店可能后台已删除！</source>
        <translation>An error occurred while checking the shops! Some shops may have been deleted in the back office!</translation>
    </message>
    <message>
        <source>系统在检查导购员资料时发生错误！某些导购员可能后台已删除！</source>
        <translation>An error occurred while checking the guides! Some guides may have been deleted in the back office!</translation>
    </message>
    <message>
        <source>系统在检查商品资料时发生错误！某些商品可能后台已删除！</source>
        <translation>An error occurred while checking the goods! Some goods may have been deleted in the back office!</translation>
    </message>
    <message>
        <source>未找到该表相关单类型名</source>
        <translation>No bill type name found for this table</translation>
    </message>
    <message>
        <source>此前已日结的%1张前台零售单已过账，其余的留待下次日结。</source>
        <translation>The %1 till bills of the chunks before it are posted; the rest wait for the next day-end.</translation>
    </message>
    <message>
        <source>没有汇总的零售数据！</source>
        <translation>No retail data to summarize!</translation>
    </message>
    <message>
        <source>由(零售)单《日结》的方式生成</source>
        <translation>Generated from (Retail) bills by &lt;Day End&gt; mode</translation>
    </message>
    <message>
        <source>系统在检查库存时发生错误！某些商品可能产生负库存！</source>
        <translation>An error occurred while checking the stock! Some goods may get negative stock!</translation>
    </message>
    <message>
        <source>零售客户无法建立：客户(编号 %1，代码 %2，名称 %3)占用了零售客户的编号&quot;%4&quot;或代码&quot;%5&quot;。</source>
        <translation>The retail client cannot be created: client (No. %1, Code %2, Name %3) uses the retail client&apos;s number &quot;%4&quot; or code &quot;%5&quot;.</translation>
    </message>
    <message>
        <source>零售帐户</source>
        <translation>Retail Account</translation>
    </message>
    <message>
        <source>零售帐户无法建立：帐户(编号 %1，代码 %2，名称 %3)占用了零售帐户的编号或代码&quot;%4&quot;。</source>
        <translation>The retail account cannot be created: account (No. %1, Code %2, Name %3) uses the retail account&apos;s number or code &quot;%4&quot;.</translation>
    </message>
    <message>
        <source>零售收银员</source>
        <translation>Retail Cashier</translation>
    </message>
    <message>
        <source>零售日结单</source>
        <translation>Retail Day End Bill</translation>
    </message>
    <message>
        <source>零售日结失败！失败原因:</source>
        <translation>Retail Day End failed! Reason: </translation>
    </message>
    <message>
        <source>零售日结完成！</source>
        <translation>Retail Day End completed!</translation>
    </message>
    <message>
        <source>零售顾客</source>
        <translation>Retail Customer</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::TradeCopy</name>
    <message>
        <source>由销售退回单《</source>
        <translation>Generated from Sales Return Order &apos;</translation>
    </message>
    <message>
        <source>由销售订单《</source>
        <translation>Generated from Sales Order &apos;</translation>
    </message>
    <message>
        <source>由进货退回单《</source>
        <translation>Generated from Purchase Return Order &apos;</translation>
    </message>
    <message>
        <source>由进货订单《</source>
        <translation>Generated from Purchase Order &apos;</translation>
    </message>
    <message>
        <source>》生成</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>该进货订单商品未入库！</source>
        <translation>The goods of this purchase order have not been received!</translation>
    </message>
    <message>
        <source>该销售订单商品未出库！</source>
        <translation>The goods of this sales order have not been delivered!</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::TradeLedger</name>
    <message>
        <source>不允许单价低于成本销售</source>
        <translation>Selling below cost is not allowed</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;的退货数量超过了退货单未退的数量！</source>
        <translation>The return quantity of goods &quot;%1&quot; exceeds the quantity not yet returned on the return order!</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;的出库数量超过了订单未出库的数量！</source>
        <translation>The stock-out quantity of goods &quot;%1&quot; exceeds the quantity of the order not yet delivered!</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;的入库数量超过了订单未入库的数量！</source>
        <translation>The stock-in quantity of goods &quot;%1&quot; exceeds the quantity of the order not yet received!</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;的退货数量超过了订单已出库未退货的数量！</source>
        <translation>The return quantity of goods &quot;%1&quot; exceeds the quantity of the order delivered but not returned!</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;的退货数量超过了订单已入库未退货的数量！</source>
        <translation>The return quantity of goods &quot;%1&quot; exceeds the quantity of the order received but not returned!</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
</context>
<context>
    <name>tolvex::bills::TradeRules</name>
    <message>
        <source>进货订单</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>进货退回单</source>
        <translation>Purchase Return Order</translation>
    </message>
    <message>
        <source>进货入库单</source>
        <translation>Purchase Receipt</translation>
    </message>
    <message>
        <source>的&lt;预付&gt;方式</source>
        <translation> by &lt;Advance Paid&gt; mode</translation>
    </message>
    <message>
        <source>进货收货的&lt;结款&gt;方式</source>
        <translation> by &lt;Settlement&gt; mode of Purchase Receipt</translation>
    </message>
    <message>
        <source>进货进货退回的&lt;结款&gt;方式</source>
        <translation> by &lt;Settlement&gt; mode of Purchase Return</translation>
    </message>
    <message>
        <source>进货退回的&lt;结款&gt;方式</source>
        <translation> by &lt;Settlement&gt; mode of Purchase Return</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>销售退回单</source>
        <translation>Sales Return Order</translation>
    </message>
    <message>
        <source>销售出库单</source>
        <translation>Sales Delivery</translation>
    </message>
    <message>
        <source>的&lt;预收&gt;方式</source>
        <translation> by &lt;Advance Received&gt; mode</translation>
    </message>
    <message>
        <source>销售出货的&lt;结款&gt;方式</source>
        <translation> by &lt;Settlement&gt; mode of Sales Delivery</translation>
    </message>
    <message>
        <source>销售退回的&lt;结款&gt;方式</source>
        <translation> by &lt;Settlement&gt; mode of Sales Return</translation>
    </message>
    <message>
        <source>冲红</source>
        <translation>Red Reversal</translation>
    </message>
    <message>
        <source>该单生成的单据已被修改或冲红，不能再处理！</source>
        <translation>A bill generated from this bill has been modified or red-reversed; it cannot be processed again!</translation>
    </message>
    <message>
        <source>该单引用的销售订单已完成!，不能再入库！</source>
        <translation>The sales order referenced by this bill is completed; no more stock-in is allowed!</translation>
    </message>
    <message>
        <source>该单引用的进货订单已完成!，不能再入库！</source>
        <translation>The purchase order referenced by this bill is completed; no more stock-in is allowed!</translation>
    </message>
    <message>
        <source>该单引用的销售订单已终止!，不能再出库！</source>
        <translation>The sales order referenced by this bill is terminated; no more stock-out is allowed!</translation>
    </message>
    <message>
        <source>该单引用的进货订单已终止!，不能再入库！</source>
        <translation>The purchase order referenced by this bill is terminated; no more stock-in is allowed!</translation>
    </message>
    <message>
        <source>该单已结款，不能反审核。</source>
        <translation>This bill has been settled and cannot be un-audited.</translation>
    </message>
    <message>
        <source>该单已出库，不能反审核！</source>
        <translation>This bill has been delivered and cannot be un-audited!</translation>
    </message>
    <message>
        <source>该单已入库，不能反审核！</source>
        <translation>This bill has been received and cannot be un-audited!</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;已退货，不能反审核！</source>
        <translation>Goods &quot;%1&quot; has been returned; cannot un-audit!</translation>
    </message>
    <message>
        <source>商品&quot;%1&quot;已退货，不能冲红！</source>
        <translation>Goods &quot;%1&quot; has been returned; cannot red-reverse!</translation>
    </message>
    <message>
        <source>生成</source>
        <translation>.</translation>
    </message>
    <message>
        <source>由</source>
        <translation>Generated from </translation>
    </message>
    <message>
        <source>的&lt;清货&gt;方式</source>
        <translation> by &lt;Clear Goods&gt; mode</translation>
    </message>
    <message>
        <source>的&lt;货款结清&gt;方式</source>
        <translation> by &lt;Settle Goods and Payment&gt; mode</translation>
    </message>
</context>
</TS>
