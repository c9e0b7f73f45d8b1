<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>DeskTiles</name>
    <message>
        <source>我的工作台</source>
        <translation>My workbench</translation>
    </message>
    <message>
        <source>我的工作台-工作备忘录</source>
        <translation>My workbench-Memo Book</translation>
    </message>
    <message>
        <source>资料管理</source>
        <translation>Data Management</translation>
    </message>
    <message>
        <source>基本资料-图形导航</source>
        <translation>Basic Data-Graphic Navigation</translation>
    </message>
    <message>
        <source>前台管理</source>
        <translation>Till Management</translation>
    </message>
    <message>
        <source>前台管理-图形导航</source>
        <translation>Till Management-Graphic Navigation</translation>
    </message>
    <message>
        <source>采购管理</source>
        <translation>Purchase Management</translation>
    </message>
    <message>
        <source>采购管理-图形导航</source>
        <translation>Purchase Management-Graphic Navigation</translation>
    </message>
    <message>
        <source>销售管理</source>
        <translation>Sales Management</translation>
    </message>
    <message>
        <source>销售管理-图形导航</source>
        <translation>Sales Management-Graphic Navigation</translation>
    </message>
    <message>
        <source>仓库管理</source>
        <translation>Warehouse Management</translation>
    </message>
    <message>
        <source>仓库管理-图形导航</source>
        <translation>Warehouse Management-Graphic Navigation</translation>
    </message>
    <message>
        <source>客户关系管理</source>
        <translation>Customer Relations</translation>
    </message>
    <message>
        <source>客户管理-图形导航</source>
        <translation>Customer Relations-Graphic Navigation</translation>
    </message>
    <message>
        <source>财务管理</source>
        <translation>Finance Management</translation>
    </message>
    <message>
        <source>财务管理-图形导航</source>
        <translation>Finance Management-Graphic Navigation</translation>
    </message>
    <message>
        <source>报表中心</source>
        <translation>Report Center</translation>
    </message>
    <message>
        <source>报表中心-图形导航</source>
        <translation>Report Center-Graphic Navigation</translation>
    </message>
    <message>
        <source>网络营销</source>
        <translation>Online Marketing</translation>
    </message>
    <message>
        <source>移动互联网办公</source>
        <translation>Mobile Office</translation>
    </message>
    <message>
        <source>移动互联网办公-图形导航</source>
        <translation>Mobile Office-Graphic Navigation</translation>
    </message>
    <message>
        <source>系统管理</source>
        <translation>System Management</translation>
    </message>
    <message>
        <source>系统管理-图形导航</source>
        <translation>System Management-Graphic Navigation</translation>
    </message>
    <message>
        <source>辅助工具</source>
        <translation>Auxiliary Tools</translation>
    </message>
    <message>
        <source>辅助功能-图形导航</source>
        <translation>Auxiliary Tools-Graphic Navigation</translation>
    </message>
    <message>
        <source>系统和报表</source>
        <translation>System &amp; Reports</translation>
    </message>
    <message>
        <source>进销存</source>
        <translation>Purchase, Sales &amp; Stock</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;主生产计划单&apos; AS OrderType, CheckFlag, Operator FROM SCMPlan</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Master Production Plan&apos; AS OrderType, CheckFlag, Operator FROM SCMPlan</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;其他收入单&apos; AS OrderType, CheckFlag, Operator FROM CWInCome</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Other Income Bill&apos; AS OrderType, CheckFlag, Operator FROM CWInCome</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;其他收发货单&apos; AS OrderType, CheckFlag, Operator FROM CKOtherInOut</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Other In/Out Bill&apos; AS OrderType, CheckFlag, Operator FROM CKOtherInOut</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;其他费用单&apos; AS OrderType, CheckFlag, Operator FROM CWExpense</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Other Expense Bill&apos; AS OrderType, CheckFlag, Operator FROM CWExpense</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;报损单&apos; AS OrderType, CheckFlag, Operator FROM CKLose</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Loss Bill&apos; AS OrderType, CheckFlag, Operator FROM CKLose</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;拆卸单&apos; AS OrderType, CheckFlag, Operator FROM CKDepart</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Disassembly Bill&apos; AS OrderType, CheckFlag, Operator FROM CKDepart</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;期初库存录入单&apos; AS OrderType, CheckFlag, Operator FROM CKInitStore</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Opening Stock Bill&apos; AS OrderType, CheckFlag, Operator FROM CKInitStore</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;生产单&apos; AS OrderType, CheckFlag, Operator FROM SCManuOrder</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Manufacturing Order&apos; AS OrderType, CheckFlag, Operator FROM SCManuOrder</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;生产验收入库单&apos; AS OrderType, CheckFlag, Operator FROM SCInStoreOrder</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Production Receipt&apos; AS OrderType, CheckFlag, Operator FROM SCInStoreOrder</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;盘点单(方法一)&apos; AS OrderType, CheckFlag, Operator FROM CKCheck</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Stock Count Bill(Method 1)&apos; AS OrderType, CheckFlag, Operator FROM CKCheck</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;盘点单(方法二)&apos; AS OrderType, CheckFlag, Operator FROM CKWholeCheck</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Stock Count Bill(Method 2)&apos; AS OrderType, CheckFlag, Operator FROM CKWholeCheck</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;盘点数录入单(方法二)&apos; AS OrderType, CheckFlag, Operator FROM CKSaveCheck</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Count Entry Bill(Method 2)&apos; AS OrderType, CheckFlag, Operator FROM CKSaveCheck</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;组装单&apos; AS OrderType, CheckFlag, Operator FROM CKCombine</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Assembly Bill&apos; AS OrderType, CheckFlag, Operator FROM CKCombine</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;调拨单&apos; AS OrderType, CheckFlag, Operator FROM CKMove</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Transfer Bill&apos; AS OrderType, CheckFlag, Operator FROM CKMove</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;进货订单&apos; AS OrderType, CheckFlag, Operator FROM JHOrder</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Purchase Order&apos; AS OrderType, CheckFlag, Operator FROM JHOrder</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;进货退回单&apos; AS OrderType, CheckFlag, Operator FROM JHReOrder</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Purchase Return Order&apos; AS OrderType, CheckFlag, Operator FROM JHReOrder</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;退料单&apos; AS OrderType, CheckFlag, Operator FROM SCReturnMaterial</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Material Return&apos; AS OrderType, CheckFlag, Operator FROM SCReturnMaterial</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;采购付款单&apos; AS OrderType, CheckFlag, Operator FROM JHPay</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Supplier Payment&apos; AS OrderType, CheckFlag, Operator FROM JHPay</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;采购费用单&apos; AS OrderType, CheckFlag, Operator FROM JHExpense</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Purchase Expense&apos; AS OrderType, CheckFlag, Operator FROM JHExpense</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;银行存取款单&apos; AS OrderType, CheckFlag, Operator FROM CWBank</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Bank Deposit/Withdrawal Bill&apos; AS OrderType, CheckFlag, Operator FROM CWBank</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;销售收款单&apos; AS OrderType, CheckFlag, Operator FROM XSReceive</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Client Receipt&apos; AS OrderType, CheckFlag, Operator FROM XSReceive</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;销售订单&apos; AS OrderType, CheckFlag, Operator FROM XSOrder</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Sales Order&apos; AS OrderType, CheckFlag, Operator FROM XSOrder</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;销售费用单&apos; AS OrderType, CheckFlag, Operator FROM XSExpense</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Sales Expense&apos; AS OrderType, CheckFlag, Operator FROM XSExpense</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;销售退回单&apos; AS OrderType, CheckFlag, Operator FROM XSReOrder</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Sales Return Order&apos; AS OrderType, CheckFlag, Operator FROM XSReOrder</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, &apos;领料单&apos; AS OrderType, CheckFlag, Operator FROM SCTakeMaterial</source>
        <translation>SELECT OrderNo, OrderDate, &apos;Material Issue&apos; AS OrderType, CheckFlag, Operator FROM SCTakeMaterial</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN &apos;采购退货出库单&apos; ELSE &apos;采购收货入库单&apos; END AS OrderType, CheckFlag, Operator FROM CKJHCheck</source>
        <translation>SELECT OrderNo, OrderDate, CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN &apos;Purchase Return Delivery&apos; ELSE &apos;Purchase Receipt&apos; END AS OrderType, CheckFlag, Operator FROM CKJHCheck</translation>
    </message>
    <message>
        <source>SELECT OrderNo, OrderDate, CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN &apos;销售退货入库单&apos; ELSE &apos;销售发货出库单&apos; END AS OrderType, CheckFlag, Operator FROM CKXSCheck</source>
        <translation>SELECT OrderNo, OrderDate, CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN &apos;Sales Return Receipt&apos; ELSE &apos;Sales Delivery&apos; END AS OrderType, CheckFlag, Operator FROM CKXSCheck</translation>
    </message>
</context>
<context>
    <name>TfrmGuidForm</name>
    <message>
        <source>导航窗体背景颜色</source>
        <translation>Navigation Window Background Color</translation>
    </message>
    <message>
        <source>导航图背景色</source>
        <translation>Navigation Background Color</translation>
    </message>
    <message>
        <source>导航图渐变开始颜色</source>
        <translation>Navigation Gradient Start Color</translation>
    </message>
    <message>
        <source>导航图渐变结束颜色</source>
        <translation>Navigation Gradient End Color</translation>
    </message>
    <message>
        <source>小按钮背景色</source>
        <translation>Small Button Background Color</translation>
    </message>
    <message>
        <source>小按钮渐变开始颜色</source>
        <translation>Small Button Gradient Start Color</translation>
    </message>
    <message>
        <source>小按钮渐变结束颜色</source>
        <translation>Small Button Gradient End Color</translation>
    </message>
    <message>
        <source>大按钮背景色</source>
        <translation>Large Button Background Color</translation>
    </message>
    <message>
        <source>大按钮渐变开始颜色</source>
        <translation>Large Button Gradient Start Color</translation>
    </message>
    <message>
        <source>大按钮渐变结束颜色</source>
        <translation>Large Button Gradient End Color</translation>
    </message>
    <message>
        <source>按钮字体颜色</source>
        <translation>Button Font Color</translation>
    </message>
    <message>
        <source>渐变开始颜色</source>
        <translation>Gradient Start Color</translation>
    </message>
    <message>
        <source>Title颜色设置</source>
        <translation>Title Color Settings</translation>
    </message>
    <message>
        <source>渐变结束颜色</source>
        <translation>Gradient End Color</translation>
    </message>
    <message>
        <source>Button背景颜色设置</source>
        <translation>Button Background Color Settings</translation>
    </message>
    <message>
        <source>HitButton颜色设置</source>
        <translation>HitButton Color Settings</translation>
    </message>
    <message>
        <source>HotButton颜色设置</source>
        <translation>HotButton Color Settings</translation>
    </message>
</context>
<context>
    <name>TfrmMainDock</name>
    <message>
        <source>零售总件数为：</source>
        <translation>Total retail pieces: </translation>
    </message>
    <message>
        <source>零售总金额为：</source>
        <translation>Total retail amount: </translation>
    </message>
    <message>
        <source>零售退货件数为：</source>
        <translation>Retail return pieces: </translation>
    </message>
    <message>
        <source>零售现金收款金额为：</source>
        <translation>Retail cash receipts: </translation>
    </message>
    <message>
        <source>零售储值卡收款金额为：</source>
        <translation>Retail Saving card receipts: </translation>
    </message>
    <message>
        <source>零售银行卡收款金额为：</source>
        <translation>Retail bank card receipts: </translation>
    </message>
    <message>
        <source>零售其他收款金额为：</source>
        <translation>Retail other receipts: </translation>
    </message>
    <message>
        <source>销售总件数为：</source>
        <translation>Total sales pieces: </translation>
    </message>
    <message>
        <source>销售退货件数为：</source>
        <translation>Sales return pieces: </translation>
    </message>
    <message>
        <source>销售总金额为：</source>
        <translation>Total sales amount: </translation>
    </message>
    <message>
        <source>销售现金收款金额为：</source>
        <translation>Sales cash receipts: </translation>
    </message>
    <message>
        <source>销售银行卡收款金额为：</source>
        <translation>Sales bank card receipts: </translation>
    </message>
    <message>
        <source>yy年MM月dd日</source>
        <translation>MM/dd/yy</translation>
    </message>
    <message>
        <source>一共有零售店：</source>
        <translation>Total retail shops: </translation>
    </message>
    <message>
        <source>件</source>
        <translation> pcs</translation>
    </message>
    <message>
        <source>家</source>
        <translation> shop(s)</translation>
    </message>
    <message>
        <source>张</source>
        <translation> bill(s)</translation>
    </message>
    <message>
        <source>生日:</source>
        <translation>Birthday:</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmGuidForm</name>
    <message>
        <source>导航窗体</source>
        <translation>Navigation Window</translation>
    </message>
    <message>
        <source>更换图片</source>
        <translation>Change Picture</translation>
    </message>
    <message>
        <source>图片文件 (*.jpg *.jpeg *.png *.bmp *.gif)</source>
        <translation>Image Files (*.jpg *.jpeg *.png *.bmp *.gif)</translation>
    </message>
    <message>
        <source> 我的工作台-备忘录</source>
        <translation> My workbench-Memo Book</translation>
    </message>
    <message>
        <source>公司网站</source>
        <translation>Company Website</translation>
    </message>
    <message>
        <source>在线客服</source>
        <translation>Online Service</translation>
    </message>
    <message>
        <source>帮助文档</source>
        <translation>Help Documents</translation>
    </message>
    <message>
        <source>用户论坛</source>
        <translation>User Forum</translation>
    </message>
    <message>
        <source>颜色设置</source>
        <translation>Color Settings</translation>
    </message>
    <message>
        <source>导航菜单</source>
        <translation>Navigation Menu</translation>
    </message>
    <message>
        <source>左侧导航栏默认最小化</source>
        <translation>Minimize Left Navigation Bar by Default</translation>
    </message>
    <message>
        <source>窗体是否默认自动组合？</source>
        <translation>Group windows automatically by default?</translation>
    </message>
    <message>
        <source>广告栏图片替换</source>
        <translation>Replace Banner Picture</translation>
    </message>
    <message>
        <source>广告栏按钮图替换</source>
        <translation>Replace Banner Button Picture</translation>
    </message>
    <message>
        <source>菜单树</source>
        <translation>Memu Tree</translation>
    </message>
    <message>
        <source>我的工作台</source>
        <translation>My workbench</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>无法替换图片：%1</source>
        <translation>Cannot replace picture: %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>尚未设置网址（设置文件 [GuidForm] %1）。</source>
        <translation>No web address set yet (settings file [GuidForm] %1).</translation>
    </message>
    <message>
        <source>无法打开地址：%1</source>
        <translation>Cannot open address: %1</translation>
    </message>
    <message>
        <source>无法保存设置：%1</source>
        <translation>Cannot save settings: %1</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>是否确定默认最小化左侧菜单导航栏？</source>
        <translation>Minimize the left menu navigation bar by default?</translation>
    </message>
    <message>
        <source>是否确定打开软件默认组合窗体界面？</source>
        <translation>Open the program with grouped windows by default?</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMainDock</name>
    <message>
        <source>简易桌面</source>
        <translation>Easy Desktop</translation>
    </message>
    <message>
        <source>日营业额曲线图</source>
        <translation>Daily Turnover Chart</translation>
    </message>
    <message>
        <source>系统消息</source>
        <translation>System Messages</translation>
    </message>
    <message>
        <source>公告信息</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>个人备忘录</source>
        <translation>Personal Memo Book</translation>
    </message>
    <message>
        <source>待审核单据</source>
        <translation>Bills Awaiting Audit</translation>
    </message>
    <message>
        <source>经营情况</source>
        <translation>Business Overview</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>开始时间：</source>
        <translation>Start Time: </translation>
    </message>
    <message>
        <source>结束时间：</source>
        <translation>End Time: </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>请选择开始日期和结束日期！</source>
        <translation>Please select the start date and the end date!</translation>
    </message>
</context>
<context>
    <name>tolvex::TileControl</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
</TS>
