<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AccountCatalogue</name>
    <message>
        <source>发现服务器有一个帐套被设置为POS帐套，一台服务器只允许一个帐套为POS帐套！</source>
        <translation>An account set on the server is already set as the POS account set; a server allows only one POS account set!</translation>
    </message>
    <message>
        <source>已存在相同的帐套名</source>
        <translation>The same account set name already exists</translation>
    </message>
    <message>
        <source>已存在相同的数据名</source>
        <translation>The same database name already exists</translation>
    </message>
    <message>
        <source>帐套名能为空</source>
        <translation>The account set name cannot be empty</translation>
    </message>
    <message>
        <source>数据名能为空</source>
        <translation>The database name cannot be empty</translation>
    </message>
    <message>
        <source>数据库名前四位不能为Demo</source>
        <translation>The first four letters of the database name cannot be Demo</translation>
    </message>
    <message>
        <source>数据库名只能由字母、数字和下划线组成，并以字母开头！</source>
        <translation>The database name may contain only letters, digits and underscores, and must begin with a letter!</translation>
    </message>
    <message>
        <source>数据库名的第一个字符不能为数字!  </source>
        <translation>The first character of the database name cannot be a digit!  </translation>
    </message>
</context>
<context>
    <name>AccountSetService</name>
    <message>
        <source>(默认帐套)</source>
        <translation>(Default Account Set)</translation>
    </message>
    <message>
        <source>不能删除帐套目录数据库%1</source>
        <translation>Cannot delete the account set catalogue database %1</translation>
    </message>
    <message>
        <source>创建默认帐套！原因：</source>
        <translation>Creating the default account set failed! Reason: </translation>
    </message>
    <message>
        <source>帐套名称和数据库名称不能为空</source>
        <translation>The account set name and database name cannot be empty</translation>
    </message>
    <message>
        <source>数据库%1已经存在</source>
        <translation>Database %1 already exists</translation>
    </message>
    <message>
        <source>数据库名称不合法：%1</source>
        <translation>Invalid database name: %1</translation>
    </message>
    <message>
        <source>正在创建默认帐套，请销候......</source>
        <translation>Creating the default account set, please wait......</translation>
    </message>
</context>
<context>
    <name>BaseRecord</name>
    <message>
        <source>数据集未打开</source>
        <translation>Data set is not open</translation>
    </message>
    <message>
        <source>无法取得新的编号</source>
        <translation>Cannot get a new code</translation>
    </message>
</context>
<context>
    <name>ConfigServer</name>
    <message>
        <source>无法读取配置文件%1中的服务器设置，程序不能启动。
原因：%2
请修正或删除该文件后再启动。</source>
        <translation>Cannot read the server settings in the configuration file %1; the program cannot start.
Reason: %2
Please correct or delete the file, then start again.</translation>
    </message>
</context>
<context>
    <name>DataBinder</name>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>DatabaseUpgrade</name>
    <message>
        <source>PostgreSQL 服务器</source>
        <translation>PostgreSQL Server</translation>
    </message>
    <message>
        <source>与新建数据库连接失败，请检查系统连接设置！</source>
        <translation>Failed to connect to the new database, please check the connection settings!</translation>
    </message>
    <message>
        <source>删除新建升级帐套时失败！可能有人正在使用该帐套！</source>
        <translation>Failed to delete the new upgrade account set! Someone may be using it!</translation>
    </message>
    <message>
        <source>升级失败！失败原因：</source>
        <translation>Upgrade failed! Reason: </translation>
    </message>
    <message>
        <source>升级存储过程和视图时发生错误！</source>
        <translation>An error occurred while upgrading the stored procedures and views!</translation>
    </message>
    <message>
        <source>升级文件中的SQL脚本是为%1编写的，本帐套在%2上，不能使用该升级文件</source>
        <translation>The SQL scripts in the upgrade file were written for %1, this account set is on %2; the upgrade file cannot be used</translation>
    </message>
    <message>
        <source>升级检查失败！原因：</source>
        <translation>Upgrade check failed! Reason: </translation>
    </message>
    <message>
        <source>升级表结构时发生错误！</source>
        <translation>An error occurred while upgrading the table structure!</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员才可以升级！</source>
        <translation>Sorry, only the administrator can upgrade!</translation>
    </message>
    <message>
        <source>帐套中没有版本记录（XTUpgrade），无法判断帐套的版本</source>
        <translation>The account set has no version record (XTUpgrade), its version cannot be determined</translation>
    </message>
    <message>
        <source>帐套目录中没有数据库%1的帐套</source>
        <translation>The account set catalogue has no account set for database %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>无法写入文件%1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>未创建升级帐套！</source>
        <translation>The upgrade account set was not created!</translation>
    </message>
    <message>
        <source>本机数据库</source>
        <translation>Local Database</translation>
    </message>
    <message>
        <source>正在升级数据库......</source>
        <translation>Upgrading the database......</translation>
    </message>
    <message>
        <source>正在升级数据库的系统数据......</source>
        <translation>Upgrading the system data of the database......</translation>
    </message>
    <message>
        <source>正在升级数据库的表结构、存储过程和视图.......</source>
        <translation>Upgrading the tables, stored procedures and views of the database.......</translation>
    </message>
    <message>
        <source>正在将数据从旧帐套中导入新帐套，这可能要花几分钟时间......</source>
        <translation>Importing data from the old account set into the new one, this may take a few minutes......</translation>
    </message>
    <message>
        <source>系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中.<byte value="xd"/>
 升级后请使用新帐套！</source>
        <translation>For data safety, the system creates a new account set and copies the current account set&apos;s data into it.<byte value="xd"/>
 After the upgrade please use the new account set!</translation>
    </message>
    <message>
        <source>系统检测到新版本，将升级到新版本。<byte value="xd"/>
 强烈建议您升级前先备份该帐套数据！<byte value="xd"/>
是否需要升级？</source>
        <translation>A new version was found; the system will be upgraded to it.<byte value="xd"/>
 It is strongly recommended to back up this account set before upgrading!<byte value="xd"/>
Upgrade now?</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>FilterCondition</name>
    <message>
        <source>等于</source>
        <translation>Equals</translation>
    </message>
    <message>
        <source>不等于</source>
        <translation>Not Equal</translation>
    </message>
    <message>
        <source>包含</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>不包含</source>
        <translation>Not Contains</translation>
    </message>
    <message>
        <source>左包含</source>
        <translation>Ends With</translation>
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
        <source>小于</source>
        <translation>Less Than</translation>
    </message>
    <message>
        <source>大于等于</source>
        <translation>Greater or Equal</translation>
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
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>【%1】 </source>
        <translation>[%1] </translation>
    </message>
    <message>
        <source>%1【%2】 </source>
        <translation>%1 [%2] </translation>
    </message>
    <message>
        <source>进货订单</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>进货单</source>
        <translation>Purchase Bill</translation>
    </message>
    <message>
        <source>进货退货单</source>
        <translation>Purchase Return Order</translation>
    </message>
    <message>
        <source>付款单</source>
        <translation>Payment Bill</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>销售单</source>
        <translation>Sales Bill</translation>
    </message>
    <message>
        <source>现款销售单</source>
        <translation>Cash Sales Bill</translation>
    </message>
    <message>
        <source>销售退货单</source>
        <translation>Sales Return Bill</translation>
    </message>
    <message>
        <source>收款单</source>
        <translation>Receipt Bill</translation>
    </message>
    <message>
        <source>仓库盘点单</source>
        <translation>Stock Count Bill</translation>
    </message>
    <message>
        <source>仓库调拨单</source>
        <translation>Transfer Bill</translation>
    </message>
    <message>
        <source>组装/拆卸单</source>
        <translation>Assembly/Disassembly Bill</translation>
    </message>
    <message>
        <source>其他出入库</source>
        <translation>Other In/Out</translation>
    </message>
    <message>
        <source>费用单</source>
        <translation>Expense Bill</translation>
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
        <source>进货退回单</source>
        <translation>Purchase Return Order</translation>
    </message>
    <message>
        <source>销售退回单</source>
        <translation>Sales Return Order</translation>
    </message>
    <message>
        <source>并且</source>
        <translation>And</translation>
    </message>
    <message>
        <source>或者</source>
        <translation>Or</translation>
    </message>
    <message>
        <source>时间段：</source>
        <translation>Period: </translation>
    </message>
    <message>
        <source>查询条件 [%1] 为必须添加的条件！%2请将它添加到查询条件中。</source>
        <translation>The query condition [%1] is required!%2Please add it to the query conditions.</translation>
    </message>
    <message>
        <source>至</source>
        <translation> to </translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Layby单汇总表</source>
        <translation>Layby Summary</translation>
    </message>
    <message>
        <source>MRP运算</source>
        <translation>MRP Run</translation>
    </message>
    <message>
        <source>MRP运算与分析</source>
        <translation>MRP Run and Analysis</translation>
    </message>
    <message>
        <source>OA信息发送</source>
        <translation>Send OA Message</translation>
    </message>
    <message>
        <source>OA信息查询</source>
        <translation>OA Message Query</translation>
    </message>
    <message>
        <source>OA管理</source>
        <translation>OA Management</translation>
    </message>
    <message>
        <source>PDA掌上电脑点货</source>
        <translation>PDA Stock Check</translation>
    </message>
    <message>
        <source>SQL语句编辑器</source>
        <translation>SQL Statement Editor</translation>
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
        <source>业务员销售明细表</source>
        <translation>Salesman Sales Detail</translation>
    </message>
    <message>
        <source>业务员销售汇总表</source>
        <translation>Salesman Sales Summary</translation>
    </message>
    <message>
        <source>个人备忘录</source>
        <translation>Personal Memo Book</translation>
    </message>
    <message>
        <source>主生产计划</source>
        <translation>Master Production Plan</translation>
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
        <source>产品结构逆向展开</source>
        <translation>Reverse BOM Explosion</translation>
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
        <source>仓库报表统计</source>
        <translation>Warehouse Reports</translation>
    </message>
    <message>
        <source>仓库管理(&amp;E)</source>
        <translation>Warehouse Management(&amp;E)</translation>
    </message>
    <message>
        <source>仓库调拨单</source>
        <translation>Transfer Bill</translation>
    </message>
    <message>
        <source>仓库调拨单明细表</source>
        <translation>Transfer Bill Detail</translation>
    </message>
    <message>
        <source>仓库调拨单汇总表</source>
        <translation>Transfer Bill Summary</translation>
    </message>
    <message>
        <source>仓库资料</source>
        <translation>Warehouses</translation>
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
        <source>价格跟踪分析</source>
        <translation>Price Tracking Analysis</translation>
    </message>
    <message>
        <source>企业资料</source>
        <translation>Enterprise Data</translation>
    </message>
    <message>
        <source>会员卡/储值卡资料</source>
        <translation>Member Cards/Saving Cards</translation>
    </message>
    <message>
        <source>会员卡/储值卡销售明细表</source>
        <translation>Member Card/Saving Card Sales Detail</translation>
    </message>
    <message>
        <source>会员卡/储值卡销售汇总表</source>
        <translation>Member Card/Saving Card Sales Summary</translation>
    </message>
    <message>
        <source>会计科目</source>
        <translation>Ledger Accounts</translation>
    </message>
    <message>
        <source>供应商欠款统计</source>
        <translation>Supplier Arrears Statistics</translation>
    </message>
    <message>
        <source>供应商类别</source>
        <translation>Supplier Type</translation>
    </message>
    <message>
        <source>供应商资料</source>
        <translation>Supplier Data</translation>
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
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>储值卡冲值录入</source>
        <translation>Saving Card Top-up</translation>
    </message>
    <message>
        <source>全部最小化(&amp;M)</source>
        <translation>&amp;Minimize All</translation>
    </message>
    <message>
        <source>公告栏</source>
        <translation>Notice Board</translation>
    </message>
    <message>
        <source>共享客户资料</source>
        <translation>Share Client Data</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>关闭窗口(&amp;l)</source>
        <translation>C&amp;lose Window</translation>
    </message>
    <message>
        <source>其他收入单</source>
        <translation>Other Income Bill</translation>
    </message>
    <message>
        <source>其他收入单明细表</source>
        <translation>Other Income Detail</translation>
    </message>
    <message>
        <source>其他收入单汇总表</source>
        <translation>Other Income Summary</translation>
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
        <source>其他收发货单</source>
        <translation>Other In/Out Bill</translation>
    </message>
    <message>
        <source>其他收发货单汇总表</source>
        <translation>Other In/Out Bill Summary</translation>
    </message>
    <message>
        <source>其他收发货明细表</source>
        <translation>Other In/Out Detail</translation>
    </message>
    <message>
        <source>其他收发货类型</source>
        <translation>Other In/Out Types</translation>
    </message>
    <message>
        <source>其他费用单</source>
        <translation>Other Expense Bill</translation>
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
        <source>其他资料</source>
        <translation>Other Data</translation>
    </message>
    <message>
        <source>切换帐套</source>
        <translation>Switch Account Set</translation>
    </message>
    <message>
        <source>切换操作员</source>
        <translation>Switch Operator</translation>
    </message>
    <message>
        <source>制作升级程序</source>
        <translation>Build Upgrade Program</translation>
    </message>
    <message>
        <source>前台POS销售统计</source>
        <translation>Till POS Sales Statistics</translation>
    </message>
    <message>
        <source>前台商品类别销售汇总表</source>
        <translation>Till Goods Type Sales Summary</translation>
    </message>
    <message>
        <source>前台商品销售明细表</source>
        <translation>Till Goods Sales Detail</translation>
    </message>
    <message>
        <source>前台商品销售汇总表</source>
        <translation>Till Goods Sales Summary</translation>
    </message>
    <message>
        <source>前台收银员取款汇总表</source>
        <translation>Cashier Withdrawal Summary</translation>
    </message>
    <message>
        <source>前台收银员收银明细表</source>
        <translation>Cashier Takings Detail</translation>
    </message>
    <message>
        <source>前台收银员收银汇总表</source>
        <translation>Cashier Takings Summary</translation>
    </message>
    <message>
        <source>前台管理(&amp;B)</source>
        <translation>Till Management(&amp;B)</translation>
    </message>
    <message>
        <source>前台零售单</source>
        <translation>Till Sale Bill</translation>
    </message>
    <message>
        <source>加工单</source>
        <translation>Manufacturing Order</translation>
    </message>
    <message>
        <source>加工单明细表</source>
        <translation>Manufacturing Order Detail</translation>
    </message>
    <message>
        <source>加工单汇总表</source>
        <translation>Manufacturing Order Summary</translation>
    </message>
    <message>
        <source>单据信息汇总表</source>
        <translation>Bill Info Summary</translation>
    </message>
    <message>
        <source>单据报表</source>
        <translation>Bill Reports</translation>
    </message>
    <message>
        <source>卡类积分情况汇总表</source>
        <translation>Card Points Summary</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>员工资料</source>
        <translation>Employee Data</translation>
    </message>
    <message>
        <source>品牌资料</source>
        <translation>Brands</translation>
    </message>
    <message>
        <source>商品生产入库汇总表</source>
        <translation>Goods Production Receipt Summary</translation>
    </message>
    <message>
        <source>商品类别</source>
        <translation>Goods Type</translation>
    </message>
    <message>
        <source>商品类别采购汇总表 </source>
        <translation>Goods Type Purchase Summary </translation>
    </message>
    <message>
        <source>商品类别销售汇总表</source>
        <translation>Goods Type Sales Summary</translation>
    </message>
    <message>
        <source>商品资料</source>
        <translation>Goods Data</translation>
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
        <source>商品领料汇总表</source>
        <translation>Goods Material Issue Summary</translation>
    </message>
    <message>
        <source>在线客服(QQ)</source>
        <translation>Online Support(QQ)</translation>
    </message>
    <message>
        <source>垂直平铺(&amp;T)</source>
        <translation>&amp;Tile Vertically</translation>
    </message>
    <message>
        <source>基本资料导入</source>
        <translation>Basic Data Import</translation>
    </message>
    <message>
        <source>备份数据</source>
        <translation>Back Up Data</translation>
    </message>
    <message>
        <source>客户催款统计</source>
        <translation>Client Arrears Statistics</translation>
    </message>
    <message>
        <source>客户关系分析</source>
        <translation>Customer Relations Analysis</translation>
    </message>
    <message>
        <source>客户关系管理(&amp;G)</source>
        <translation>Customer Relations(&amp;G)</translation>
    </message>
    <message>
        <source>客户回访分析</source>
        <translation>Follow-up Visit Analysis</translation>
    </message>
    <message>
        <source>客户基础数据</source>
        <translation>Client Basic Data</translation>
    </message>
    <message>
        <source>客户来源分析</source>
        <translation>Client Source Analysis</translation>
    </message>
    <message>
        <source>客户状态分析</source>
        <translation>Client Status Analysis</translation>
    </message>
    <message>
        <source>客户等级分析</source>
        <translation>Client Level Analysis</translation>
    </message>
    <message>
        <source>客户类别</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>客户类型分析</source>
        <translation>Client Type Analysis</translation>
    </message>
    <message>
        <source>客户级别</source>
        <translation>Client Levels</translation>
    </message>
    <message>
        <source>客户行业分析</source>
        <translation>Client Industry Analysis</translation>
    </message>
    <message>
        <source>客户资料</source>
        <translation>Client Data</translation>
    </message>
    <message>
        <source>客户跟进明细分析</source>
        <translation>Client Follow-up Detail Analysis</translation>
    </message>
    <message>
        <source>客户跟进汇总分析</source>
        <translation>Client Follow-up Summary Analysis</translation>
    </message>
    <message>
        <source>客户进程</source>
        <translation>Client Progress</translation>
    </message>
    <message>
        <source>客户销售明细表</source>
        <translation>Client Sales Detail</translation>
    </message>
    <message>
        <source>客户销售机会明细分析</source>
        <translation>Sales Chance Detail Analysis</translation>
    </message>
    <message>
        <source>客户销售机会汇总分析</source>
        <translation>Sales Chance Summary Analysis</translation>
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
        <source>导航窗体</source>
        <translation>Navigation Window</translation>
    </message>
    <message>
        <source>导购员/柜组设置</source>
        <translation>Guide/Counter Group Settings</translation>
    </message>
    <message>
        <source>导购员销售明细表</source>
        <translation>Guide Sales Detail</translation>
    </message>
    <message>
        <source>导购员销售汇总表</source>
        <translation>Guide Sales Summary</translation>
    </message>
    <message>
        <source>层叠窗口(&amp;C)</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>帐套选项</source>
        <translation>Account Set Options</translation>
    </message>
    <message>
        <source>帮助(&amp;M)</source>
        <translation>Help(&amp;M)</translation>
    </message>
    <message>
        <source>帮助说明</source>
        <translation>Help Contents</translation>
    </message>
    <message>
        <source>库存不足报警表</source>
        <translation>Stock Shortage Alarm</translation>
    </message>
    <message>
        <source>库存数量明细表</source>
        <translation>Stock Qty Detail</translation>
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
        <source>应收、应付帐统计</source>
        <translation>Receivable/Payable Statistics</translation>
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
        <source>开发制作</source>
        <translation>Development</translation>
    </message>
    <message>
        <source>恢复数据</source>
        <translation>Restore Data</translation>
    </message>
    <message>
        <source>成本调价单</source>
        <translation>Cost Adjustment Bill</translation>
    </message>
    <message>
        <source>手机客户端</source>
        <translation>Mobile Client</translation>
    </message>
    <message>
        <source>手机端采购汇总表</source>
        <translation>Mobile Purchase Summary</translation>
    </message>
    <message>
        <source>手机端销售汇总表</source>
        <translation>Mobile Sales Summary</translation>
    </message>
    <message>
        <source>报损单</source>
        <translation>Loss Bill</translation>
    </message>
    <message>
        <source>报损单明细表</source>
        <translation>Loss Bill Detail</translation>
    </message>
    <message>
        <source>报损单汇总表</source>
        <translation>Loss Bill Summary</translation>
    </message>
    <message>
        <source>报表统计(&amp;I)</source>
        <translation>Reports(&amp;I)</translation>
    </message>
    <message>
        <source>拆卸单</source>
        <translation>Disassembly Bill</translation>
    </message>
    <message>
        <source>拆卸单明细表</source>
        <translation>Disassembly Bill Detail</translation>
    </message>
    <message>
        <source>拆卸单汇总表</source>
        <translation>Disassembly Bill Summary</translation>
    </message>
    <message>
        <source>按单销售毛利汇总表</source>
        <translation>Sales Gross Margin Summary by Bill</translation>
    </message>
    <message>
        <source>操作员及权限</source>
        <translation>Operators and Rights</translation>
    </message>
    <message>
        <source>收支报表统计</source>
        <translation>Income/Expense Reports</translation>
    </message>
    <message>
        <source>收银员交接班日志</source>
        <translation>Cashier Shift Handover Log</translation>
    </message>
    <message>
        <source>收银员资料</source>
        <translation>Cashiers</translation>
    </message>
    <message>
        <source>新商品进销存统计</source>
        <translation>New Goods In/Out Statistics</translation>
    </message>
    <message>
        <source>期初库存商品录入</source>
        <translation>Opening Stock Entry</translation>
    </message>
    <message>
        <source>本单位信息</source>
        <translation>Company Info</translation>
    </message>
    <message>
        <source>条码标签打印</source>
        <translation>Print Barcode Labels</translation>
    </message>
    <message>
        <source>柜组资料</source>
        <translation>Counter Groups</translation>
    </message>
    <message>
        <source>柜组销售明细表</source>
        <translation>Counter Group Sales Detail</translation>
    </message>
    <message>
        <source>柜组销售汇总表</source>
        <translation>Counter Group Sales Summary</translation>
    </message>
    <message>
        <source>模块列设置</source>
        <translation>Module Column Settings</translation>
    </message>
    <message>
        <source>水平平铺(&amp;H)</source>
        <translation>Tile &amp;Horizontally</translation>
    </message>
    <message>
        <source>滞销商品统计表</source>
        <translation>Slow-moving Goods Statistics</translation>
    </message>
    <message>
        <source>物料清单</source>
        <translation>Bill of Materials</translation>
    </message>
    <message>
        <source>物料需求分析</source>
        <translation>Material Requirement Analysis</translation>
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
        <source>生产报表统计</source>
        <translation>Production Reports</translation>
    </message>
    <message>
        <source>生产管理(&amp;F)</source>
        <translation>Production Management(&amp;F)</translation>
    </message>
    <message>
        <source>生产计划</source>
        <translation>Production Plan</translation>
    </message>
    <message>
        <source>生产验收入库单</source>
        <translation>Production Receipt</translation>
    </message>
    <message>
        <source>盘单数录入单(方法二)</source>
        <translation>Count Entry Bill (Method 2)</translation>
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
        <source>盘点单明细表</source>
        <translation>Stock Count Bill Detail</translation>
    </message>
    <message>
        <source>盘点单汇总表</source>
        <translation>Stock Count Bill Summary</translation>
    </message>
    <message>
        <source>盘点管理</source>
        <translation>Stock Count</translation>
    </message>
    <message>
        <source>移动互联网办公</source>
        <translation>Mobile Office</translation>
    </message>
    <message>
        <source>窗口(&amp;L)</source>
        <translation>Window(&amp;L)</translation>
    </message>
    <message>
        <source>简易桌面</source>
        <translation>Easy Desktop</translation>
    </message>
    <message>
        <source>类别资料</source>
        <translation>Types</translation>
    </message>
    <message>
        <source>系统日志</source>
        <translation>System Log</translation>
    </message>
    <message>
        <source>系统管理(&amp;K)</source>
        <translation>System Management(&amp;K)</translation>
    </message>
    <message>
        <source>系统重建</source>
        <translation>System Rebuild</translation>
    </message>
    <message>
        <source>累计积分折扣率设置</source>
        <translation>Points Discount Rate Settings</translation>
    </message>
    <message>
        <source>组合窗体</source>
        <translation>Combined Windows</translation>
    </message>
    <message>
        <source>组装单</source>
        <translation>Assembly Bill</translation>
    </message>
    <message>
        <source>组装单明细表</source>
        <translation>Assembly Bill Detail</translation>
    </message>
    <message>
        <source>组装单汇总表</source>
        <translation>Assembly Bill Summary</translation>
    </message>
    <message>
        <source>结算帐户</source>
        <translation>Settlement Account</translation>
    </message>
    <message>
        <source>结算方式</source>
        <translation>Settlement Mode</translation>
    </message>
    <message>
        <source>计算器</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>订单完成情况统计</source>
        <translation>Order Completion Statistics</translation>
    </message>
    <message>
        <source>设置商品价格</source>
        <translation>Set Goods Prices</translation>
    </message>
    <message>
        <source>财务管理(&amp;H)</source>
        <translation>Finance Management(&amp;H)</translation>
    </message>
    <message>
        <source>购物劵/礼劵资料</source>
        <translation>Vouchers/Gift Vouchers</translation>
    </message>
    <message>
        <source>费用/收入资料</source>
        <translation>Expense/Income Data</translation>
    </message>
    <message>
        <source>费用/收入项目类别</source>
        <translation>Expense/Income Item Types</translation>
    </message>
    <message>
        <source>费用/收入项目资料</source>
        <translation>Expense/Income Items</translation>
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
        <source>资料管理(&amp;A)</source>
        <translation>Data Management(&amp;A)</translation>
    </message>
    <message>
        <source>转移客户资料</source>
        <translation>Transfer Client Data</translation>
    </message>
    <message>
        <source>辅助工具(&amp;J)</source>
        <translation>Tools(&amp;J)</translation>
    </message>
    <message>
        <source>进货订单完成情况表</source>
        <translation>Purchase Order Completion</translation>
    </message>
    <message>
        <source>进货退回单完成情况表</source>
        <translation>Purchase Return Order Completion</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>退料单</source>
        <translation>Material Return</translation>
    </message>
    <message>
        <source>退料单明细表</source>
        <translation>Material Return Detail</translation>
    </message>
    <message>
        <source>退料单汇总表</source>
        <translation>Material Return Summary</translation>
    </message>
    <message>
        <source>部门资料</source>
        <translation>Departments</translation>
    </message>
    <message>
        <source>部门车间生产入库汇总表</source>
        <translation>Department/Workshop Production Receipt Summary</translation>
    </message>
    <message>
        <source>部门领料汇总表</source>
        <translation>Department Material Issue Summary</translation>
    </message>
    <message>
        <source>采购付款单</source>
        <translation>Supplier Payment</translation>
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
        <source>采购入库单</source>
        <translation>Purchase Receipt</translation>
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
        <source>采购报表统计</source>
        <translation>Purchase Reports</translation>
    </message>
    <message>
        <source>采购管理(&amp;C)</source>
        <translation>Purchase Management(&amp;C)</translation>
    </message>
    <message>
        <source>采购订单</source>
        <translation>Purchase Order</translation>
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
        <source>采购费用单</source>
        <translation>Purchase Expense</translation>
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
        <source>采购退回单</source>
        <translation>Purchase Return Order</translation>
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
        <source>重新排列(&amp;N)</source>
        <translation>Arra&amp;nge</translation>
    </message>
    <message>
        <source>重算成本</source>
        <translation>Recalculate Cost</translation>
    </message>
    <message>
        <source>银行存取款</source>
        <translation>Bank Deposit/Withdrawal</translation>
    </message>
    <message>
        <source>销售出库单</source>
        <translation>Sales Delivery</translation>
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
        <source>销售报表统计</source>
        <translation>Sales Reports</translation>
    </message>
    <message>
        <source>销售收款单</source>
        <translation>Client Receipt</translation>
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
        <source>销售月报表</source>
        <translation>Monthly Sales Report</translation>
    </message>
    <message>
        <source>销售毛利明细表</source>
        <translation>Sales Gross Margin Detail</translation>
    </message>
    <message>
        <source>销售毛利统计</source>
        <translation>Sales Gross Margin Statistics</translation>
    </message>
    <message>
        <source>销售管理(&amp;D)</source>
        <translation>Sales Management(&amp;D)</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
    <message>
        <source>销售订单完成情况表</source>
        <translation>Sales Order Completion</translation>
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
        <source>销售订单转主生产计划单</source>
        <translation>Sales Order to Master Production Plan</translation>
    </message>
    <message>
        <source>销售订单需求整合</source>
        <translation>Sales Order Requirement Merge</translation>
    </message>
    <message>
        <source>销售费用单</source>
        <translation>Sales Expense</translation>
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
        <source>销售退回单</source>
        <translation>Sales Return Order</translation>
    </message>
    <message>
        <source>销售退回单完成情况表</source>
        <translation>Sales Return Order Completion</translation>
    </message>
    <message>
        <source>销售退回单明细表</source>
        <translation>Sales Return Order Detail</translation>
    </message>
    <message>
        <source>销售退回单汇总表</source>
        <translation>Sales Return Order Summary</translation>
    </message>
    <message>
        <source>零售店参数设置</source>
        <translation>Shop Settings</translation>
    </message>
    <message>
        <source>零售店资料</source>
        <translation>Retail Shops</translation>
    </message>
    <message>
        <source>零售店销售汇总表</source>
        <translation>Shop Sales Summary</translation>
    </message>
    <message>
        <source>零售数据日结</source>
        <translation>Retail Data Day End</translation>
    </message>
    <message>
        <source>需求整合查询</source>
        <translation>Requirement Merge Query</translation>
    </message>
    <message>
        <source>领料/退料单</source>
        <translation>Material Issue/Return</translation>
    </message>
    <message>
        <source>领料单</source>
        <translation>Material Issue</translation>
    </message>
    <message>
        <source>领料单明细表</source>
        <translation>Material Issue Detail</translation>
    </message>
    <message>
        <source>领料单汇总表</source>
        <translation>Material Issue Summary</translation>
    </message>
    <message>
        <source>验收入库单明细表</source>
        <translation>Production Receipt Detail</translation>
    </message>
    <message>
        <source>验收入库单汇总表</source>
        <translation>Production Receipt Summary</translation>
    </message>
</context>
<context>
    <name>OperatorLogin</name>
    <message>
        <source>只有系统管理员才可以进行该操作！</source>
        <translation>Only the administrator can do this!</translation>
    </message>
    <message>
        <source>密码错误！</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>用户名错误！</source>
        <translation>Wrong user name!</translation>
    </message>
    <message>
        <source>登陆系统</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>该用户帐号已停止！请与系统管理员联系</source>
        <translation>This user account is stopped! Please contact the administrator</translation>
    </message>
</context>
<context>
    <name>ProAndFunc</name>
    <message>
        <source>该模块没有SQL语句！</source>
        <translation>This module has no SQL statement!</translation>
    </message>
    <message>
        <source>未找到该表相关单类型名</source>
        <translation>No bill type name found for this table</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>%1只能在保存记录的事务中调用，否则会取到重复的编号</source>
        <translation>%1 may only be called inside the transaction that saves the record, otherwise duplicate numbers are taken</translation>
    </message>
    <message>
        <source>非法的名称：%1</source>
        <translation>Invalid name: %1</translation>
    </message>
    <message>
        <source>该模块的SQL语句没有设置主键！</source>
        <translation>The SQL statement of this module has no primary key set!</translation>
    </message>
    <message>
        <source>未知计算机</source>
        <translation>Unknown Computer</translation>
    </message>
    <message>
        <source>表序号超过6位</source>
        <translation>The table sequence number exceeds 6 digits</translation>
    </message>
    <message>
        <source>表序号已用完</source>
        <translation>The table sequence numbers are used up</translation>
    </message>
    <message>
        <source>表序号超过12位</source>
        <translation>The table sequence number exceeds 12 digits</translation>
    </message>
    <message>
        <source>无法替换文件：%1</source>
        <translation>Cannot replace file: %1</translation>
    </message>
    <message>
        <source>零</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>壹</source>
        <translation>One</translation>
    </message>
    <message>
        <source>贰</source>
        <translation>Two</translation>
    </message>
    <message>
        <source>叁</source>
        <translation>Three</translation>
    </message>
    <message>
        <source>肆</source>
        <translation>Four</translation>
    </message>
    <message>
        <source>伍</source>
        <translation>Five</translation>
    </message>
    <message>
        <source>陆</source>
        <translation>Six</translation>
    </message>
    <message>
        <source>柒</source>
        <translation>Seven</translation>
    </message>
    <message>
        <source>捌</source>
        <translation>Eight</translation>
    </message>
    <message>
        <source>玖</source>
        <translation>Nine</translation>
    </message>
    <message>
        <source>仟</source>
        <translation>Thousand</translation>
    </message>
    <message>
        <source>佰</source>
        <translation>Hundred</translation>
    </message>
    <message>
        <source>拾</source>
        <translation>Ten</translation>
    </message>
    <message>
        <source>万</source>
        <translation>Ten Thousand</translation>
    </message>
    <message>
        <source>亿</source>
        <translation>Hundred Million</translation>
    </message>
    <message>
        <source>负</source>
        <translation>Minus</translation>
    </message>
    <message>
        <source>点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>元整</source>
        <translation>Yuan Only</translation>
    </message>
    <message>
        <source>角</source>
        <translation>Jiao</translation>
    </message>
    <message>
        <source>分</source>
        <translation>Fen</translation>
    </message>
    <message>
        <source>元</source>
        <translation>Yuan</translation>
    </message>
    <message>
        <source>标准版</source>
        <translation>Standard Edition</translation>
    </message>
    <message>
        <source>专业版</source>
        <translation>Professional Edition</translation>
    </message>
    <message>
        <source>企业版</source>
        <translation>Enterprise Edition</translation>
    </message>
    <message>
        <source>商贸版</source>
        <translation>Trade Edition</translation>
    </message>
    <message>
        <source>零售版</source>
        <translation>Retail Edition</translation>
    </message>
    <message>
        <source>连锁版</source>
        <translation>Chain Store Edition</translation>
    </message>
    <message>
        <source>工贸版</source>
        <translation>Industry and Trade Edition</translation>
    </message>
    <message>
        <source>网络版</source>
        <translation>Network Edition</translation>
    </message>
    <message>
        <source>提示！</source>
        <translation>Information!</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>PostgreSQL 服务器不能附加数据库文件，请用备份文件还原帐套</source>
        <translation>The PostgreSQL server cannot attach database files; please restore the account set from a backup file</translation>
    </message>
    <message>
        <source>出错的语句：</source>
        <translation>Failed statement: </translation>
    </message>
    <message>
        <source>删除了未完成的备份留下的临时文件%1</source>
        <translation>Removed the temporary file %1 left by an unfinished backup</translation>
    </message>
    <message>
        <source>删除了未完成的还原留下的%1</source>
        <translation>Removed %1 left by an unfinished restore</translation>
    </message>
    <message>
        <source>备份数据库失败！原因：</source>
        <translation>Database backup failed! Reason: </translation>
    </message>
    <message>
        <source>帐套数据库%1的还原没有完成，已恢复为还原前的数据</source>
        <translation>The restore of account set database %1 was not completed; the data was returned to its state before the restore</translation>
    </message>
    <message>
        <source>执行SQL脚本文件错误！原因：</source>
        <translation>Error executing the SQL script file! Reason: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>数据库%1已经存在</source>
        <translation>Database %1 already exists</translation>
    </message>
    <message>
        <source>数据库名称不合法：%1</source>
        <translation>Invalid database name: %1</translation>
    </message>
    <message>
        <source>数据库密码错误</source>
        <translation>Wrong database password</translation>
    </message>
    <message>
        <source>数据表XTReport缺少ModuleNo或ReportName列</source>
        <translation>Table XTReport lacks the ModuleNo or ReportName column</translation>
    </message>
    <message>
        <source>文件%1不存在</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>文件%1不存在!</source>
        <translation>File %1 does not exist!</translation>
    </message>
    <message>
        <source>文件%1不是帐套数据库</source>
        <translation>File %1 is not an account set database</translation>
    </message>
    <message>
        <source>无法写入文件%1</source>
        <translation>Cannot write file %1</translation>
    </message>
    <message>
        <source>无法注册不区分大小写的比较规则</source>
        <translation>Cannot register the case-insensitive collation</translation>
    </message>
    <message>
        <source>无法清理未完成的还原：%1</source>
        <translation>Cannot clean up the unfinished restore: %1</translation>
    </message>
    <message>
        <source>有其他用户正在使用该帐套，本机数据库不能断开其他用户的连接，请让他们退出后再试。原因：</source>
        <translation>Other users are using this account set and this database cannot disconnect them; please ask them to exit and try again. Reason: </translation>
    </message>
    <message>
        <source>有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？</source>
        <translation>Other users are using this account set. To restore the database they must be disconnected. Are you sure you want to disconnect them?</translation>
    </message>
    <message>
        <source>源数据库中没有数据表%1</source>
        <translation>The source database has no table %1</translation>
    </message>
    <message>
        <source>目标数据库中没有数据表%1</source>
        <translation>The target database has no table %1</translation>
    </message>
    <message>
        <source>还原数据库失败！原因：</source>
        <translation>Database restore failed! Reason: </translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>附加数据库失败！原因：</source>
        <translation>Failed to attach the database! Reason: </translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>[打印员]</source>
        <translation>[Printed By]</translation>
    </message>
    <message>
        <source>[操作员]</source>
        <translation>[Operator]</translation>
    </message>
    <message>
        <source>help/Velko说明书.html</source>
        <translation>help/VelkoManual.html</translation>
    </message>
    <message>
        <source>会员资料</source>
        <translation>Member Data</translation>
    </message>
    <message>
        <source>你输入的不是数字类型,请输入数字！ </source>
        <translation>The value you entered is not a number, please enter a number! </translation>
    </message>
    <message>
        <source>供应商代码</source>
        <translation>Supplier Code</translation>
    </message>
    <message>
        <source>供应商名称</source>
        <translation>Supplier Name</translation>
    </message>
    <message>
        <source>供应商类别资料</source>
        <translation>Supplier Type Data</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>Card No.</translation>
    </message>
    <message>
        <source>员工代码</source>
        <translation>Employee Code</translation>
    </message>
    <message>
        <source>员工名称</source>
        <translation>Employee Name</translation>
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
        <source>商品类别资料</source>
        <translation>Goods Type Data</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>客户代码</source>
        <translation>Client Code</translation>
    </message>
    <message>
        <source>客户名称</source>
        <translation>Client Name</translation>
    </message>
    <message>
        <source>客户类别资料</source>
        <translation>Client Type Data</translation>
    </message>
    <message>
        <source>新  增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>服务器配置</source>
        <translation>Server Configuration</translation>
    </message>
    <message>
        <source>类别代码</source>
        <translation>Type Code</translation>
    </message>
    <message>
        <source>类别名称</source>
        <translation>Type Name</translation>
    </message>
    <message>
        <source>请输入条件值！ </source>
        <translation>Please enter a condition value! </translation>
    </message>
    <message>
        <source>请输入起止日期！ </source>
        <translation>Please enter the start and end dates! </translation>
    </message>
    <message>
        <source>请选择条件项目！ </source>
        <translation>Please select a condition item! </translation>
    </message>
    <message>
        <source>请选择比较符！ </source>
        <translation>Please select a comparison operator! </translation>
    </message>
    <message>
        <source>请选择连接符号！ </source>
        <translation>Please select a connector! </translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>与服务器建立连接失败,请重试</source>
        <translation>Failed to connect to the server, please try again</translation>
    </message>
    <message>
        <source>与服务器建立连接失败，是否需要下载PostgreSQL数据库...........
<byte value="xd"/>       
<byte value="xd"/> 1、请确认您或您的服务器端是否已经安装PostgreSQL数据库服务器.
<byte value="xd"/> 2、如果您没有安装PostgreSQL数据库请下载PostgreSQL数据库服务器
<byte value="xd"/>     (点击[是]按扭将打开PostgreSQL数据库的下载页面).
<byte value="xd"/> 3、下载并安装完PostgreSQL后请再次登陆本系统。</source>
        <translation>Failed to connect to the server. Do you want to download the PostgreSQL database...........
<byte value="xd"/>       
<byte value="xd"/> 1. Please make sure that the PostgreSQL database server is installed on your computer or on your server.
<byte value="xd"/> 2. If the PostgreSQL database is not installed, please download the PostgreSQL database server
<byte value="xd"/>     (click [Yes] to open the PostgreSQL download page).
<byte value="xd"/> 3. After downloading and installing PostgreSQL, please log in to this system again.</translation>
    </message>
    <message>
        <source>原因：</source>
        <translation>Reason: </translation>
    </message>
    <message>
        <source>对不起，只有系统管理才有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>系统升级失败，请重新登陆！</source>
        <translation>System upgrade failed, please log in again!</translation>
    </message>
    <message>
        <source>系统升级完毕,系统将退出，请重新登陆！</source>
        <translation>System upgrade finished, the system will exit. Please log in again!</translation>
    </message>
</context>
<context>
    <name>TfrmBackUp</name>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>TfrmChangePasswoed</name>
    <message>
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>密码不一致</source>
        <translation>The passwords do not match</translation>
    </message>
    <message>
        <source>操作员称不能为空</source>
        <translation>The operator name cannot be empty</translation>
    </message>
    <message>
        <source>操作员编号不能为空</source>
        <translation>The operator code cannot be empty</translation>
    </message>
    <message>
        <source>旧密码输入有误！</source>
        <translation>The old password is wrong!</translation>
    </message>
    <message>
        <source>确认密码和新密码不一致！</source>
        <translation>The confirmed password does not match the new password!</translation>
    </message>
    <message>
        <source>系统管理员的密码不能为空！</source>
        <translation>The administrator&apos;s password cannot be empty!</translation>
    </message>
</context>
<context>
    <name>TfrmImportBaseInfo</name>
    <message>
        <source>品牌</source>
        <translation>Brand</translation>
    </message>
    <message>
        <source>商品类别</source>
        <translation>Goods Type</translation>
    </message>
    <message>
        <source>供应商类别</source>
        <translation>Supplier Type</translation>
    </message>
    <message>
        <source>客户类别</source>
        <translation>Client Type</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>    原因：</source>
        <translation>    Reason: </translation>
    </message>
    <message>
        <source>&apos;并不存在！请检查。</source>
        <translation>&apos; does not exist! Please check.</translation>
    </message>
    <message>
        <source>--------------系统开始导入数据------------</source>
        <translation>--------------Importing data------------</translation>
    </message>
    <message>
        <source>--------------系统开始导入数据完毕！------------</source>
        <translation>--------------Data import finished!------------</translation>
    </message>
    <message>
        <source>------------检查数据完毕！--------------</source>
        <translation>------------Data check finished!--------------</translation>
    </message>
    <message>
        <source>------------系统开始检查数据--------------</source>
        <translation>------------Checking data--------------</translation>
    </message>
    <message>
        <source>】导入失败！</source>
        <translation>] import failed!</translation>
    </message>
    <message>
        <source>】导入成功！</source>
        <translation>] imported successfully!</translation>
    </message>
    <message>
        <source>临时文件不能写入</source>
        <translation>Cannot write the temporary file</translation>
    </message>
    <message>
        <source>字段“%1”的值“%2”无效</source>
        <translation>The value &quot;%2&quot; of field &quot;%1&quot; is not valid</translation>
    </message>
    <message>
        <source>字段。</source>
        <translation>&apos;.</translation>
    </message>
    <message>
        <source>导入初始化失败！原因：在目的字段中没有</source>
        <translation>Import setup failed! Reason: there is no target field &apos;</translation>
    </message>
    <message>
        <source>数据表%1不存在</source>
        <translation>Table %1 does not exist</translation>
    </message>
    <message>
        <source>文件&apos;</source>
        <translation>File &apos;</translation>
    </message>
    <message>
        <source>没有找到读取Access文件的程序%1（mdbtools）</source>
        <translation>The program %1 (mdbtools) for reading Access files was not found</translation>
    </message>
    <message>
        <source>表序号已用完</source>
        <translation>The table sequence numbers are used up</translation>
    </message>
    <message>
        <source>读取Access文件失败：</source>
        <translation>Failed to read the Access file: </translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Velko商务管理软件</source>
        <translation>Velko Business Management Software</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>与服务器的连接曾经中断，现已重新连接。刚才的操作没有完成，请重新操作。</source>
        <translation>The connection to the server was interrupted and has been restored. The last operation was not completed, please do it again.</translation>
    </message>
    <message>
        <source>无法连接到服务器！ 系统将退出。</source>
        <translation>Cannot connect to the server! The system will exit.</translation>
    </message>
</context>
<context>
    <name>TfrmRoot</name>
    <message>
        <source>第一单</source>
        <translation>First</translation>
    </message>
    <message>
        <source>最后单</source>
        <translation>Last</translation>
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
        <source>反审核</source>
        <translation>Un-audit</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
</context>
<context>
    <name>TfrmRootOrder</name>
    <message>
        <source>打印员</source>
        <translation>Printed By</translation>
    </message>
</context>
<context>
    <name>TfrmSQLMade</name>
    <message>
        <source>SQL语句编辑器</source>
        <translation>SQL Statement Editor</translation>
    </message>
    <message>
        <source>保存数据失败！</source>
        <translation>Failed to save the data!</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除数据失败！</source>
        <translation>Failed to delete the data!</translation>
    </message>
    <message>
        <source>单据</source>
        <translation>Bill</translation>
    </message>
    <message>
        <source>基本资料</source>
        <translation>Basic Data</translation>
    </message>
    <message>
        <source>报表</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>标志不能为空</source>
        <translation>The ID cannot be empty</translation>
    </message>
    <message>
        <source>资料选择</source>
        <translation>Choose Data</translation>
    </message>
</context>
<context>
    <name>TfrmSysTemReset</name>
    <message>
        <source>只有系统管理员才拥有此功能！</source>
        <translation>Only the administrator can use this function!</translation>
    </message>
    <message>
        <source>文件%1不存在</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>文件%1不能读取</source>
        <translation>File %1 cannot be read</translation>
    </message>
    <message>
        <source>系统管理员的密码不能为空</source>
        <translation>The administrator&apos;s password cannot be empty</translation>
    </message>
    <message>
        <source>系统重建</source>
        <translation>System Rebuild</translation>
    </message>
    <message>
        <source>系统重建失败！原因：</source>
        <translation>System rebuild failed! Reason: </translation>
    </message>
</context>
<context>
    <name>TfrmSystemLog</name>
    <message>
        <source>对不起，只有系统管理员有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Clear Log</translation>
    </message>
    <message>
        <source>请选择开始日期和结束日期</source>
        <translation>Please select the start date and end date</translation>
    </message>
</context>
<context>
    <name>TfrmUseAccount</name>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>TfrmUserEdit</name>
    <message>
        <source>系统管理员的密码不能为空</source>
        <translation>The administrator&apos;s password cannot be empty</translation>
    </message>
</context>
<context>
    <name>TfrmUserInfo</name>
    <message>
        <source>修改完毕</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>操作员资料</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>新增完毕</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>系统默认，不能删除</source>
        <translation>System default, cannot be deleted</translation>
    </message>
    <message>
        <source>该记录可能已经发生业务关系！，不能删除</source>
        <translation>This record may already be used in business, cannot be deleted</translation>
    </message>
</context>
<context>
    <name>TfrmUserRightEdit</name>
    <message>
        <source>对不起，只有系统管理员有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>系统管理员拥有全部权限，不需要授权</source>
        <translation>The administrator has all rights and needs no granting</translation>
    </message>
    <message>
        <source>权限设置</source>
        <translation>Right Settings</translation>
    </message>
    <message>
        <source>保存数据失败！ </source>
        <translation>Failed to save the data! </translation>
    </message>
</context>
<context>
    <name>UpgradeBuilder</name>
    <message>
        <source>制作升级程序完成！</source>
        <translation>Upgrade program built!</translation>
    </message>
    <message>
        <source>备份帐套数据时失败，制作失败!<byte value="xd"/>
请确认是否在服务器备份！!</source>
        <translation>Backing up the account set data failed, build failed!<byte value="xd"/>
Please make sure the backup is made on the server!!</translation>
    </message>
    <message>
        <source>备份帐套数据时失败，制作失败！</source>
        <translation>Backing up the account set data failed, build failed!</translation>
    </message>
    <message>
        <source>备份数据完毕！正在拷贝升级程序到Pack目录下。。。。。!</source>
        <translation>Backup finished! Copying the upgrade program to the Pack folder.....!</translation>
    </message>
    <message>
        <source>导出系统数据失败！</source>
        <translation>Exporting system data failed!</translation>
    </message>
    <message>
        <source>导出系统数据失败，制作失败！原因：</source>
        <translation>Exporting system data failed, build failed! Reason: </translation>
    </message>
    <message>
        <source>导出系统数据完毕！系统开始备份帐套数据到Data目录。。。。</source>
        <translation>System data exported! Backing up the account set data to the Data folder....</translation>
    </message>
    <message>
        <source>拷贝升级文件时失败，制作失败！</source>
        <translation>Copying the upgrade files failed, build failed!</translation>
    </message>
    <message>
        <source>拷贝升级文件时失败，制作失败！原因：</source>
        <translation>Copying the upgrade files failed, build failed! Reason: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>无法写入%1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>无法复制%1到%2：%3</source>
        <translation>Cannot copy %1 to %2: %3</translation>
    </message>
    <message>
        <source>本次版本号必须大于上一次版本号！</source>
        <translation>This version number must be greater than the last one!</translation>
    </message>
    <message>
        <source>正在导出系统数据到Upgrade文件中...............</source>
        <translation>Exporting system data to the Upgrade file...............</translation>
    </message>
    <message>
        <source>注意：版本号最多只能用2位小数表示</source>
        <translation>Note: the version number can have at most 2 decimal places</translation>
    </message>
    <message>
        <source>版本号不能为空！</source>
        <translation>The version number cannot be empty!</translation>
    </message>
    <message>
        <source>版本号请输入数字！</source>
        <translation>Please enter a number as the version number!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>tolvex::AccessSource</name>
    <message>
        <source>数据表%1不存在</source>
        <translation>Table %1 does not exist</translation>
    </message>
    <message>
        <source>临时文件不能写入</source>
        <translation>Cannot write the temporary file</translation>
    </message>
    <message>
        <source>没有找到读取Access文件的程序%1（mdbtools）</source>
        <translation>The program %1 (mdbtools) for reading Access files was not found</translation>
    </message>
    <message>
        <source>文件&apos;</source>
        <translation>File &apos;</translation>
    </message>
    <message>
        <source>&apos;并不存在！请检查。</source>
        <translation>&apos; does not exist! Please check.</translation>
    </message>
    <message>
        <source>读取Access文件失败：</source>
        <translation>Failed to read the Access file: </translation>
    </message>
</context>
<context>
    <name>tolvex::AccountCatalogue</name>
    <message>
        <source>帐套名能为空</source>
        <translation>The account set name cannot be empty</translation>
    </message>
    <message>
        <source>数据名能为空</source>
        <translation>The database name cannot be empty</translation>
    </message>
    <message>
        <source>数据库名前四位不能为Demo</source>
        <translation>The first four letters of the database name cannot be Demo</translation>
    </message>
    <message>
        <source>数据库名的第一个字符不能为数字!  </source>
        <translation>The first character of the database name cannot be a digit!  </translation>
    </message>
    <message>
        <source>数据库名只能由字母、数字和下划线组成，并以字母开头！</source>
        <translation>The database name may contain only letters, digits and underscores, and must begin with a letter!</translation>
    </message>
    <message>
        <source>已存在相同的帐套名</source>
        <translation>The same account set name already exists</translation>
    </message>
    <message>
        <source>已存在相同的数据名</source>
        <translation>The same database name already exists</translation>
    </message>
    <message>
        <source>发现服务器有一个帐套被设置为POS帐套，一台服务器只允许一个帐套为POS帐套！</source>
        <translation>An account set on the server is already set as the POS account set; a server allows only one POS account set!</translation>
    </message>
</context>
<context>
    <name>tolvex::BaseImport</name>
    <message>
        <source>------------系统开始检查数据--------------</source>
        <translation>------------Checking data--------------</translation>
    </message>
    <message>
        <source>导入初始化失败！原因：在目的字段中没有</source>
        <translation>Import setup failed! Reason: there is no target field &apos;</translation>
    </message>
    <message>
        <source>字段。</source>
        <translation>&apos;.</translation>
    </message>
    <message>
        <source>------------检查数据完毕！--------------</source>
        <translation>------------Data check finished!--------------</translation>
    </message>
    <message>
        <source>--------------系统开始导入数据------------</source>
        <translation>--------------Importing data------------</translation>
    </message>
    <message>
        <source>】导入成功！</source>
        <translation>] imported successfully!</translation>
    </message>
    <message>
        <source>】导入失败！</source>
        <translation>] import failed!</translation>
    </message>
    <message>
        <source>    原因：</source>
        <translation>    Reason: </translation>
    </message>
    <message>
        <source>表序号已用完</source>
        <translation>The table sequence numbers are used up</translation>
    </message>
    <message>
        <source>--------------系统开始导入数据完毕！------------</source>
        <translation>--------------Data import finished!------------</translation>
    </message>
</context>
<context>
    <name>tolvex::BaseImport::Impl</name>
    <message>
        <source>表序号已用完</source>
        <translation>The table sequence numbers are used up</translation>
    </message>
    <message>
        <source>字段“%1”的值“%2”无效</source>
        <translation>The value &quot;%2&quot; of field &quot;%1&quot; is not valid</translation>
    </message>
</context>
<context>
    <name>tolvex::Builder</name>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>tolvex::DataSet</name>
    <message>
        <source>“%1”不是字段“%2”的有效值</source>
        <translation>&quot;%1&quot; is not a valid value of field &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>tolvex::DataSetRoutines</name>
    <message>
        <source>数据集中没有字段“%1”</source>
        <translation>The data set has no field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>语句的参数“%1”在数据集中没有同名字段</source>
        <translation>The statement parameter &quot;%1&quot; has no field of the same name in the data set</translation>
    </message>
</context>
<context>
    <name>tolvex::DefaultTemplates</name>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>打印员：</source>
        <translation>Printed By: </translation>
    </message>
    <message>
        <source>打印时间：</source>
        <translation>Print Time: </translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator: </translation>
    </message>
    <message>
        <source>第[PAGE#]页 共[TOTALPAGES]页</source>
        <translation>Page [PAGE#] of [TOTALPAGES]</translation>
    </message>
    <message>
        <source>金额大写：</source>
        <translation>Amount in Words: </translation>
    </message>
</context>
<context>
    <name>tolvex::FilterRowsModel</name>
    <message>
        <source>条件项目</source>
        <translation>Condition Item</translation>
    </message>
    <message>
        <source>比较符</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>条件值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>连接符号</source>
        <translation>Connector</translation>
    </message>
</context>
<context>
    <name>tolvex::NamedSqlEditor</name>
    <message>
        <source>单据</source>
        <translation>Bill</translation>
    </message>
    <message>
        <source>基本资料</source>
        <translation>Basic Data</translation>
    </message>
    <message>
        <source>报表</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>资料选择</source>
        <translation>Choose Data</translation>
    </message>
    <message>
        <source>标志不能为空</source>
        <translation>The ID cannot be empty</translation>
    </message>
    <message>
        <source>保存数据失败！</source>
        <translation>Failed to save the data!</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>SQL语句编辑器</source>
        <translation>SQL Statement Editor</translation>
    </message>
    <message>
        <source>删除数据失败！</source>
        <translation>Failed to delete the data!</translation>
    </message>
</context>
<context>
    <name>tolvex::OperatorAdmin</name>
    <message>
        <source>系统默认，不能删除</source>
        <translation>System default, cannot be deleted</translation>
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
        <source>修改完毕</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>新增完毕</source>
        <translation>Added</translation>
    </message>
    <message>
        <source>操作员资料</source>
        <translation>Operators</translation>
    </message>
</context>
<context>
    <name>tolvex::PrintService</name>
    <message>
        <source>ChangeToCh的参数“%1”不是金额</source>
        <translation>The argument &quot;%1&quot; of ChangeToCh is not an amount</translation>
    </message>
    <message>
        <source>ChangeToCh需要一个金额参数</source>
        <translation>ChangeToCh needs an amount argument</translation>
    </message>
    <message>
        <source>打印失败，原因：%1</source>
        <translation>Printing failed, reason: %1</translation>
    </message>
    <message>
        <source>没有可用的打印机。</source>
        <translation>No printer is available.</translation>
    </message>
    <message>
        <source>没有可用的打印机。是否打开打印预览？在预览中可以保存为 PDF 文件。</source>
        <translation>No printer is available. Open the print preview? In the preview you can save the report as a PDF file.</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportTemplateInfo</name>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>tolvex::ReportTemplates</name>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>报表“%1”无法读取：%2</source>
        <translation>Report &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>报表样式（编号%1）已不存在！</source>
        <translation>The report style (No. %1) no longer exists!</translation>
    </message>
    <message>
        <source>报表模板文件过大</source>
        <translation>The report template file is too large</translation>
    </message>
    <message>
        <source>新报表样式的编号无法取得</source>
        <translation>Cannot get a number for the new report style</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>无法打开文件 %1：%2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>Cannot read file %1: %2</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>系统默认样式不能修改，如需修改请新增一个样式再修改！ </source>
        <translation>The system default style cannot be modified; to change it, add a new style and modify that! </translation>
    </message>
    <message>
        <source>系统默认样式不能删除！ </source>
        <translation>The system default style cannot be deleted! </translation>
    </message>
    <message>
        <source>系统默认样式不能改名！ </source>
        <translation>The system default style cannot be renamed! </translation>
    </message>
</context>
<context>
    <name>tolvex::SqliteSource</name>
    <message>
        <source>文件&apos;</source>
        <translation>File &apos;</translation>
    </message>
    <message>
        <source>&apos;并不存在！请检查。</source>
        <translation>&apos; does not exist! Please check.</translation>
    </message>
</context>
<context>
    <name>tolvex::SystemLog</name>
    <message>
        <source>请选择开始日期和结束日期</source>
        <translation>Please select the start date and end date</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Clear Log</translation>
    </message>
</context>
<context>
    <name>tolvex::SystemRebuild</name>
    <message>
        <source>只有系统管理员才拥有此功能！</source>
        <translation>Only the administrator can use this function!</translation>
    </message>
    <message>
        <source>系统管理员的密码不能为空</source>
        <translation>The administrator&apos;s password cannot be empty</translation>
    </message>
    <message>
        <source>系统重建失败！原因：</source>
        <translation>System rebuild failed! Reason: </translation>
    </message>
    <message>
        <source>文件%1不存在</source>
        <translation>File %1 does not exist</translation>
    </message>
    <message>
        <source>文件%1不能读取</source>
        <translation>File %1 cannot be read</translation>
    </message>
    <message>
        <source>系统重建</source>
        <translation>System Rebuild</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmAbout</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Velko商务管理软件系列</source>
        <translation>Velko Business Management Software Series</translation>
    </message>
    <message>
        <source>版  本：</source>
        <translation>Edition:</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBackUp</name>
    <message>
        <source>开始备份</source>
        <translation>Start Backup</translation>
    </message>
    <message>
        <source>备份数据</source>
        <translation>Back Up Data</translation>
    </message>
    <message>
        <source>保存备份文件</source>
        <translation>Save Backup File</translation>
    </message>
    <message>
        <source>数据备份文件 (*.dat)</source>
        <translation>Data Backup Files (*.dat)</translation>
    </message>
    <message>
        <source>请输入备份路径名！</source>
        <translation>Please enter the backup path!</translation>
    </message>
    <message>
        <source>你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？</source>
        <translation>You chose no path; the data will be saved to the default database backup folder. Continue?</translation>
    </message>
    <message>
        <source>备份数据完成！</source>
        <translation>Backup finished!</translation>
    </message>
    <message>
        <source>备份数据失败！</source>
        <translation>Backup failed!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmBackupBase</name>
    <message>
        <source>取    消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>当前帐套：</source>
        <translation>Current Account Set:</translation>
    </message>
    <message>
        <source>您输入的文件路径不存在！</source>
        <translation>The file path you entered does not exist!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmChangePasswoed</name>
    <message>
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>旧密码</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm Password</translation>
    </message>
    <message>
        <source>确    定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取    消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>修改成功！</source>
        <translation>Changed successfully!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCreateAccount</name>
    <message>
        <source>帐套选项</source>
        <translation>Account Set Options</translation>
    </message>
    <message>
        <source>帐套名称</source>
        <translation>Account Set Name</translation>
    </message>
    <message>
        <source>数据库名</source>
        <translation>Database Name</translation>
    </message>
    <message>
        <source>正式数据</source>
        <translation>Live Data</translation>
    </message>
    <message>
        <source>演示数据</source>
        <translation>Demo Data</translation>
    </message>
    <message>
        <source>Vista 操作系统</source>
        <translation>Vista Operating System</translation>
    </message>
    <message>
        <source>使用数据文件夹中的帐套数据库文件(.db)建立帐套</source>
        <translation>Create the account set from an account set database file (.db) in the data folder</translation>
    </message>
    <message>
        <source>注意：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>1 创建帐套时必须在服务器上进行，请确认。</source>
        <translation>1 Account sets must be created on the server, please make sure.</translation>
    </message>
    <message>
        <source>2 帐套名和数据库名首字母不允许是数字。</source>
        <translation>2 The account set name and database name must not begin with a digit.</translation>
    </message>
    <message>
        <source>3 数据库名请尽量使用英文名称。</source>
        <translation>3 Please use an English name for the database where possible.</translation>
    </message>
    <message>
        <source>4 演示数据用于对本版本的演示，正式数据用于正式使用</source>
        <translation>4 Demo data is for demonstrating this edition, live data is for real use</translation>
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
        <source>加权平均</source>
        <translation>Weighted Average</translation>
    </message>
    <message>
        <source>先进先出</source>
        <translation>FIFO</translation>
    </message>
    <message>
        <source>后进先出</source>
        <translation>LIFO</translation>
    </message>
    <message>
        <source>最后进价</source>
        <translation>Last Purchase Price</translation>
    </message>
    <message>
        <source>日期+流水型</source>
        <translation>Date + Serial</translation>
    </message>
    <message>
        <source>流水线型</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>流水号长度</source>
        <translation>Serial No. Length</translation>
    </message>
    <message>
        <source>成本核算方式</source>
        <translation>Costing Method</translation>
    </message>
    <message>
        <source>取单号方式</source>
        <translation>Bill No. Mode</translation>
    </message>
    <message>
        <source>允许负库存</source>
        <translation>Allow Negative Stock</translation>
    </message>
    <message>
        <source>允许低于成本销售</source>
        <translation>Allow Sales Below Cost</translation>
    </message>
    <message>
        <source>打印单前需预览</source>
        <translation>Preview Before Printing</translation>
    </message>
    <message>
        <source>启用OA信息管理</source>
        <translation>Enable OA Messages</translation>
    </message>
    <message>
        <source>客户生日提醒</source>
        <translation>Client Birthday Reminder</translation>
    </message>
    <message>
        <source>该帐套为pos帐套</source>
        <translation>This Account Set Is the POS Account Set</translation>
    </message>
    <message>
        <source>生日前</source>
        <translation>Remind</translation>
    </message>
    <message>
        <source>天提醒</source>
        <translation>days before birthday</translation>
    </message>
    <message>
        <source>销售取价方式</source>
        <translation>Sales Price Source</translation>
    </message>
    <message>
        <source>销售参考价</source>
        <translation>Reference Selling Price</translation>
    </message>
    <message>
        <source>客户最近销售价</source>
        <translation>Client&apos;s Last Selling Price</translation>
    </message>
    <message>
        <source>客户级别价格</source>
        <translation>Client Level Price</translation>
    </message>
    <message>
        <source>成本价乘</source>
        <translation>Cost Price x</translation>
    </message>
    <message>
        <source>进货取价方式</source>
        <translation>Purchase Price Source</translation>
    </message>
    <message>
        <source>进货参考价</source>
        <translation>Reference Purchase Price</translation>
    </message>
    <message>
        <source>供应商最近进价</source>
        <translation>Supplier&apos;s Last Purchase Price</translation>
    </message>
    <message>
        <source>供应商级别价格</source>
        <translation>Supplier Level Price</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员才有该权限！</source>
        <translation>Sorry, only the system administrator has this right!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>数据库文件(.db)不存在</source>
        <translation>Database file (.db) does not exist</translation>
    </message>
    <message>
        <source>数据库名不能为</source>
        <translation>The database name cannot be </translation>
    </message>
    <message>
        <source>Kalb.dat文件不存在</source>
        <translation>Kalb.dat file does not exist</translation>
    </message>
    <message>
        <source>创建帐套失败！原因：</source>
        <translation>Failed to create the account set! Reason: </translation>
    </message>
    <message>
        <source>创建帐套成功！
<byte value="xd"/>是否设置该帐套参数选项目？</source>
        <translation>Account set created!
<byte value="xd"/>Set up its options now?</translation>
    </message>
    <message>
        <source>如果前台有零售店正在使用,请不要取消该POS帐套！</source>
        <translation>If a shop&apos;s till is using it, do not cancel this POS account set!</translation>
    </message>
    <message>
        <source>发现服务器有一个帐套被设置为POS帐套，一台服务器只允许一个帐套为POS帐套！<byte value="xd"/>
如果要想把该帐套设置为POS帐套，请先取消其他POS帐套。</source>
        <translation>An account set on the server is already set as the POS account set; only one POS account set is allowed per server!<byte value="xd"/>
To make this account set the POS account set, first cancel the other POS account set.</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmCreateUpgrade</name>
    <message>
        <source>制作升级文件</source>
        <translation>Build Upgrade File</translation>
    </message>
    <message>
        <source>表、字段SQL</source>
        <translation>Table/Field SQL</translation>
    </message>
    <message>
        <source>存储过程、视图SQL</source>
        <translation>Procedure/View SQL</translation>
    </message>
    <message>
        <source>升级说明</source>
        <translation>Upgrade Notes</translation>
    </message>
    <message>
        <source>制作说明：</source>
        <translation>Instructions:</translation>
    </message>
    <message>
        <source>1、新升级将新建一个版本，并自动将Temp目录下的三个文件加载到以下</source>
        <translation>1. A new upgrade creates a new version and loads the three files of the Temp folder into the boxes below</translation>
    </message>
    <message>
        <source>2、制作升级程序前可将SQL语句写好放入Temp目录下</source>
        <translation>2. Before building, you can write the SQL statements and put them into the Temp folder</translation>
    </message>
    <message>
        <source>3、对已经升级的版本尽量不要修改与删除</source>
        <translation>3. Try not to modify or delete versions that were already upgraded</translation>
    </message>
    <message>
        <source>新升级</source>
        <translation>New Upgrade</translation>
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
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>开始制作升级程序</source>
        <translation>Start Building Upgrade Program</translation>
    </message>
    <message>
        <source>打 印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
    <message>
        <source>确认要删除该次升级版本吗？</source>
        <translation>Are you sure you want to delete this upgrade version?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Saved successfully!</translation>
    </message>
    <message>
        <source>保存时失败！</source>
        <translation>Saving failed!</translation>
    </message>
    <message>
        <source>制作前必须先将本帐套数据全部重建，<byte value="xd"/>
是否已经全部清空？</source>
        <translation>All data of this account set must be rebuilt before building,<byte value="xd"/>
has it all been cleared?</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmDataBaseRestore</name>
    <message>
        <source>开始恢复</source>
        <translation>Start Restore</translation>
    </message>
    <message>
        <source>数据还原</source>
        <translation>Data Restore</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>打开备份文件</source>
        <translation>Open Backup File</translation>
    </message>
    <message>
        <source>备份文件 (*.dat)</source>
        <translation>Backup Files (*.dat)</translation>
    </message>
    <message>
        <source>警告：恢复以前的数据将覆盖现有帐套的数据。</source>
        <translation>Warning: restoring earlier data will overwrite the data of the current account set.</translation>
    </message>
    <message>
        <source>确认要恢复数据吗？</source>
        <translation>Are you sure you want to restore the data?</translation>
    </message>
    <message>
        <source>请输入要恢复数据的路径名！</source>
        <translation>Please enter the path of the data to restore!</translation>
    </message>
    <message>
        <source>恢复数据失败！，可能有人正在使用该帐套</source>
        <translation>Restore failed! Someone may be using this account set</translation>
    </message>
    <message>
        <source>恢复数据</source>
        <translation>Restore Data</translation>
    </message>
    <message>
        <source>恢复数据完成,系统将自动退出，请重新登陆！</source>
        <translation>Restore finished, the system will now exit. Please log in again!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmFilterCondition</name>
    <message>
        <source>查找条件设置</source>
        <translation>Search Condition Settings</translation>
    </message>
    <message>
        <source>并且</source>
        <translation>And</translation>
    </message>
    <message>
        <source>或者</source>
        <translation>Or</translation>
    </message>
    <message>
        <source>开始日期：</source>
        <translation>Start Date:</translation>
    </message>
    <message>
        <source>结束日期：</source>
        <translation>End Date:</translation>
    </message>
    <message>
        <source>添  加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>清  空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>条件选择：</source>
        <translation>Conditions:</translation>
    </message>
    <message>
        <source>连接符号：</source>
        <translation>Connector:</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmImportBaseInfo</name>
    <message>
        <source>基础资料导入</source>
        <translation>Basic Data Import</translation>
    </message>
    <message>
        <source>选择数据源类型</source>
        <translation>Select Data Source Type</translation>
    </message>
    <message>
        <source>Excel 表格</source>
        <translation>Excel Spreadsheet</translation>
    </message>
    <message>
        <source>Access 数据库</source>
        <translation>Access Database</translation>
    </message>
    <message>
        <source>SQLite 数据库文件</source>
        <translation>SQLite Database File</translation>
    </message>
    <message>
        <source>PostgreSQL 数据库</source>
        <translation>PostgreSQL Database</translation>
    </message>
    <message>
        <source>选择数据源</source>
        <translation>Select Data Source</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>从Excel导入</source>
        <translation>Import from Excel</translation>
    </message>
    <message>
        <source>EXCEL文件(*.xls *.xlsx *.csv);;所有文件(*)</source>
        <translation>EXCEL Files(*.xls *.xlsx *.csv);;All Files(*)</translation>
    </message>
    <message>
        <source>从Access导入</source>
        <translation>Import from Access</translation>
    </message>
    <message>
        <source>Access文件(*.mdb *.accdb);;所有文件(*)</source>
        <translation>Access Files(*.mdb *.accdb);;All Files(*)</translation>
    </message>
    <message>
        <source>从SQLite导入</source>
        <translation>Import from SQLite</translation>
    </message>
    <message>
        <source>SQLite文件(*.db *.sqlite *.dat);;所有文件(*)</source>
        <translation>SQLite Files(*.db *.sqlite *.dat);;All Files(*)</translation>
    </message>
    <message>
        <source>从PostgreSQL导入</source>
        <translation>Import from PostgreSQL</translation>
    </message>
    <message>
        <source>服务器：</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User Name:</translation>
    </message>
    <message>
        <source>数据库：</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>源字段名</source>
        <translation>Source Field</translation>
    </message>
    <message>
        <source>目的字段名</source>
        <translation>Target Field</translation>
    </message>
    <message>
        <source>源数据表：</source>
        <translation>Source Table:</translation>
    </message>
    <message>
        <source>目的数据：</source>
        <translation>Target Data:</translation>
    </message>
    <message>
        <source>导入结果</source>
        <translation>Import Result</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>开始导入</source>
        <translation>Start Import</translation>
    </message>
    <message>
        <source>文件&apos;</source>
        <translation>File &apos;</translation>
    </message>
    <message>
        <source>&apos;并不存在！请检查。</source>
        <translation>&apos; does not exist! Please check.</translation>
    </message>
    <message>
        <source>请选择Execl文件！</source>
        <translation>Please select an Excel file!</translation>
    </message>
    <message>
        <source>请选择Access文件！</source>
        <translation>Please select an Access file!</translation>
    </message>
    <message>
        <source>请选择SQLite文件！</source>
        <translation>Please select an SQLite file!</translation>
    </message>
    <message>
        <source>请选择服务器名！</source>
        <translation>Please select the server name!</translation>
    </message>
    <message>
        <source>请输入用户名！</source>
        <translation>Please enter the user name!</translation>
    </message>
    <message>
        <source>请输入数据库名！</source>
        <translation>Please enter the database name!</translation>
    </message>
    <message>
        <source>成功导入%1条，跳过%2条，失败%3条。</source>
        <translation>Imported %1 rows, skipped %2, failed %3.</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMain</name>
    <message>
        <source>拆分窗体</source>
        <translation>Separate Windows</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>日志写入错误，连接服务器失败或日志已满！</source>
        <translation>Log write error: connection to the server failed or the log is full!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>服务器名：</source>
        <translation>Server Name: </translation>
    </message>
    <message>
        <source>帐套名：</source>
        <translation>Account Set: </translation>
    </message>
    <message>
        <source>当前用户：</source>
        <translation>Current User: </translation>
    </message>
    <message>
        <source>版本：</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>读取OA信息失败，稍后重试。原因：</source>
        <translation>Failed to read OA messages, will retry later. Reason: </translation>
    </message>
    <message>
        <source>系统升级失败，请重新登陆！</source>
        <translation>System upgrade failed, please log in again!</translation>
    </message>
    <message>
        <source>系统升级完毕,系统将退出，请重新登陆！</source>
        <translation>System upgrade finished, the system will exit. Please log in again!</translation>
    </message>
    <message>
        <source>无法打开帮助文件：%1</source>
        <translation>Cannot open the help file: %1</translation>
    </message>
    <message>
        <source>无法打开地址：%1</source>
        <translation>Cannot open address: %1</translation>
    </message>
    <message>
        <source>无法启动计算器！</source>
        <translation>Cannot start the calculator!</translation>
    </message>
    <message>
        <source>确实要退出系统吗？</source>
        <translation>Are you sure you want to exit the system?</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>窗口打开失败：</source>
        <translation>Failed to open the window: </translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmMsg</name>
    <message>
        <source>系统正在处理中。。。。</source>
        <translation>Processing, please wait...</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmOpertorLogin</name>
    <message>
        <source>用户登陆</source>
        <translation>User Login</translation>
    </message>
    <message>
        <source>用户名</source>
        <translation>User Name</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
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
    <name>tolvex::TfrmRepNameInPut</name>
    <message>
        <source>报表名称输入</source>
        <translation>Enter Report Name</translation>
    </message>
    <message>
        <source>报表名称</source>
        <translation>Report Name</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>名称不能为空！</source>
        <translation>The name cannot be empty!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmReportDesign</name>
    <message>
        <source>报表名称</source>
        <translation>Report Name</translation>
    </message>
    <message>
        <source>是否系统默认</source>
        <translation>System Default</translation>
    </message>
    <message>
        <source>报表设计</source>
        <translation>Report Design</translation>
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
        <source>改名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导 出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>打印报表(*.frf)</source>
        <translation>Print Reports(*.frf)</translation>
    </message>
    <message>
        <source>您确实要删除该报表吗？ </source>
        <translation>Are you sure you want to delete this report? </translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>Exported successfully!</translation>
    </message>
    <message>
        <source>对不起！您没有权限使用该功能，请与系统管理员联系!</source>
        <translation>Sorry! You have no right to use this function, please contact the administrator!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmReptModel</name>
    <message>
        <source>选择模板</source>
        <translation>Select Template</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRoot</name>
    <message>
        <source>窗口“%1”打开失败：</source>
        <translation>Failed to open window &quot;%1&quot;: </translation>
    </message>
    <message>
        <source> 进入</source>
        <translation> Enter</translation>
    </message>
    <message>
        <source> 模块</source>
        <translation> module</translation>
    </message>
    <message>
        <source> 退出</source>
        <translation> Exit</translation>
    </message>
    <message>
        <source>存取数据库错误！</source>
        <translation>Database access error!</translation>
    </message>
    <message>
        <source>对不起！您没有权限使用该功能，请与系统管理员联系!</source>
        <translation>Sorry! You have no right to use this function, please contact the administrator!</translation>
    </message>
    <message>
        <source>无法生成默认打印样式：</source>
        <translation>Cannot create the default print layout: </translation>
    </message>
    <message>
        <source>报表设计器</source>
        <translation>Report Designer</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>日志写入错误，连接服务器失败或日志已满！</source>
        <translation>Log write error: connection to the server failed or the log is full!</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员才拥有这个权限！</source>
        <translation>Sorry, only the system administrator has this right!</translation>
    </message>
    <message>
        <source>该模块没有SQL语句！</source>
        <translation>This module has no SQL statement!</translation>
    </message>
    <message>
        <source>对不起，只有系统管理才有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>模块列已保存，重新打开此窗体可改变列设置！</source>
        <translation>Module columns saved; reopen this window to change the column settings!</translation>
    </message>
    <message>
        <source>保存界面</source>
        <translation>Save Layout</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootBaseInfo</name>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>新  增 </source>
        <translation>Add </translation>
    </message>
    <message>
        <source>修  改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删  除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>查  询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>打 印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>退  出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>保  存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>报表</source>
        <translation>Report</translation>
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
        <source>打开数据失败！原因：</source>
        <translation>Failed to open data! Reason: </translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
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
        <source>系统默认，不能删除</source>
        <translation>System default, cannot be deleted</translation>
    </message>
    <message>
        <source>确实要删除该资料吗？</source>
        <translation>Are you sure you want to delete this record?</translation>
    </message>
    <message>
        <source>该记录可能已经发生业务关系！，不能删除</source>
        <translation>This record may already be used in business, cannot be deleted</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmRootSet</name>
    <message>
        <source>保留当前数据继续录入</source>
        <translation>Keep Current Data and Continue</translation>
    </message>
    <message>
        <source>保存[F5]</source>
        <translation>Save[F5]</translation>
    </message>
    <message>
        <source>取消[Esc]</source>
        <translation>Cancel[Esc]</translation>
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
        <source>请先设置机构标志号！</source>
        <translation>Please set the organization ID number first!</translation>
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
        <source>保存失败，已存在相同编号</source>
        <translation>Save failed, the same code already exists</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>基本资料未保存,是否要退出吗？</source>
        <translation>Basic data not saved. Exit anyway?</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSQLMade</name>
    <message>
        <source>标志或名称</source>
        <translation>ID or Name</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>允许用户设置列</source>
        <translation>Allow Users to Set Columns</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>字段名</source>
        <translation>Field Name</translation>
    </message>
    <message>
        <source>中文名</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>只读</source>
        <translation>Read-only</translation>
    </message>
    <message>
        <source>可见</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>主键</source>
        <translation>Primary Key</translation>
    </message>
    <message>
        <source>标志</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确实要删除该资料吗？</source>
        <translation>Are you sure you want to delete this record?</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSplash</name>
    <message>
        <source>Velko商务管理软件</source>
        <translation>Velko Business Management Software</translation>
    </message>
    <message>
        <source>正在与服务器建立连接，请稍候...................</source>
        <translation>Connecting to the server, please wait...................</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSysTemReset</name>
    <message>
        <source>系统重建</source>
        <translation>System Rebuild</translation>
    </message>
    <message>
        <source>注意：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>（1）系统重建将删除整个帐套的数据</source>
        <translation>(1) System rebuild deletes all data of the account set</translation>
    </message>
    <message>
        <source>（2）系统重建前，请务必先备份数据</source>
        <translation>(2) Be sure to back up the data before the system rebuild</translation>
    </message>
    <message>
        <source>（3）在系统重建期确保无人使用该帐套</source>
        <translation>(3) Make sure nobody uses the account set during the rebuild</translation>
    </message>
    <message>
        <source>（4）保留期初信息包括期初应收、应付、期</source>
        <translation>(4) Keeping opening data keeps the opening receivables, payables and</translation>
    </message>
    <message>
        <source>初库存录入信息</source>
        <translation>opening stock entries</translation>
    </message>
    <message>
        <source>可选保留信息</source>
        <translation>Optional Data to Keep</translation>
    </message>
    <message>
        <source>保留基本资料</source>
        <translation>Keep Basic Data</translation>
    </message>
    <message>
        <source>保留期初信息</source>
        <translation>Keep Opening Data</translation>
    </message>
    <message>
        <source>保留操作员资料</source>
        <translation>Keep Operators</translation>
    </message>
    <message>
        <source>新系统管理员密码</source>
        <translation>New Administrator Password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm Password</translation>
    </message>
    <message>
        <source>开始重建</source>
        <translation>Start Rebuild</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>只有系统管理员才拥有此功能！</source>
        <translation>Only the administrator can use this function!</translation>
    </message>
    <message>
        <source>系统管理员的密码不能为空</source>
        <translation>The administrator&apos;s password cannot be empty</translation>
    </message>
    <message>
        <source>确认密码和新密码不一致！</source>
        <translation>The confirmed password does not match the new password!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>系统重建将删除所有单据,往来帐,确实要系统重建吗?</source>
        <translation>System rebuild deletes all bills and partner accounts. Are you sure you want to rebuild the system?</translation>
    </message>
    <message>
        <source>系统重建失败！原因：</source>
        <translation>System rebuild failed! Reason: </translation>
    </message>
    <message>
        <source>系统重建完毕!</source>
        <translation>System rebuild finished!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmSystemLog</name>
    <message>
        <source>系统日志</source>
        <translation>System Log</translation>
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
        <source>计算机名</source>
        <translation>Computer Name</translation>
    </message>
    <message>
        <source>操作描述</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>用 户 名</source>
        <translation>User Name</translation>
    </message>
    <message>
        <source>查 询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Clear Log</translation>
    </message>
    <message>
        <source>打 印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>确实要清除列出的日志吗？</source>
        <translation>Are you sure you want to clear the listed log entries?</translation>
    </message>
    <message>
        <source>没有可打印的数据！</source>
        <translation>No data to print!</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmUpdateRptName</name>
    <message>
        <source>报表名称：</source>
        <translation>Report Name:</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmUseAccount</name>
    <message>
        <source>系统配置</source>
        <translation>System Configuration</translation>
    </message>
    <message>
        <source>服务器名</source>
        <translation>Server Name</translation>
    </message>
    <message>
        <source>管理员名</source>
        <translation>Administrator Name</translation>
    </message>
    <message>
        <source>管理员密码</source>
        <translation>Administrator Password</translation>
    </message>
    <message>
        <source>联系技术支持</source>
        <translation>Contact Technical Support</translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation>Test Connection</translation>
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
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>帐套名称</source>
        <translation>Account Set Name</translation>
    </message>
    <message>
        <source>数据库名称</source>
        <translation>Database Name</translation>
    </message>
    <message>
        <source>Pos帐套</source>
        <translation>POS Account Set</translation>
    </message>
    <message>
        <source>创建帐套</source>
        <translation>Create Account Set</translation>
    </message>
    <message>
        <source>删除帐套</source>
        <translation>Delete Account Set</translation>
    </message>
    <message>
        <source>上一步</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>用户帐号</source>
        <translation>User Account</translation>
    </message>
    <message>
        <source>密   码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>本系统使用PostgreSQL数据库服务器；本机使用时无需安装（服务器名为“.”）。</source>
        <translation>This system uses a PostgreSQL database server; no installation is needed for local use (server name &quot;.&quot;).</translation>
    </message>
    <message>
        <source>下载数据库服务器</source>
        <translation>Download Database Server</translation>
    </message>
    <message>
        <source>连接成功，你可以进行下一步操作</source>
        <translation>Connected. You can go on to the next step</translation>
    </message>
    <message>
        <source>连接失败！请确认输入是否正确</source>
        <translation>Connection failed! Please check your input</translation>
    </message>
    <message>
        <source>与服务器建立连接失败,请重试</source>
        <translation>Failed to connect to the server, please try again</translation>
    </message>
    <message>
        <source>打开帐套“%1”失败：</source>
        <translation>Failed to open account set &quot;%1&quot;: </translation>
    </message>
    <message>
        <source>警告：删除后该帐套的数据将全部丢失
<byte value="xd"/>      确实要删除该帐套吗？</source>
        <translation>Warning: all data of this account set will be lost after deletion
<byte value="xd"/>      Do you really want to delete this account set?</translation>
    </message>
    <message>
        <source>删除帐套失败！可能有人正在使用该帐套</source>
        <translation>Failed to delete the account set! Someone may be using it</translation>
    </message>
    <message>
        <source>您真的要设置〖</source>
        <translation>Do you really want to hide [</translation>
    </message>
    <message>
        <source>〗为隐藏状态吗？</source>
        <translation>]?</translation>
    </message>
    <message>
        <source>您真的要设置所有帐套为可见状态吗？</source>
        <translation>Do you really want to make all account sets visible?</translation>
    </message>
    <message>
        <source>登录失败：</source>
        <translation>Login failed:</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmUserEdit</name>
    <message>
        <source>操作员编辑</source>
        <translation>Edit Operator</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>操作员编号</source>
        <translation>Operator Code</translation>
    </message>
    <message>
        <source>操作员名称</source>
        <translation>Operator Name</translation>
    </message>
    <message>
        <source>密    码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>确认密码</source>
        <translation>Confirm Password</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmUserInfo</name>
    <message>
        <source>操作员资料</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>权限</source>
        <translation>Rights</translation>
    </message>
    <message>
        <source>系统默认，不能删除</source>
        <translation>System default, cannot be deleted</translation>
    </message>
    <message>
        <source>确实要删除该资料吗？</source>
        <translation>Are you sure you want to delete this record?</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmUserRightEdit</name>
    <message>
        <source>权限设置</source>
        <translation>Right Settings</translation>
    </message>
    <message>
        <source>当前状态为查看状态</source>
        <translation>Current mode: View</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>模块名</source>
        <translation>Module Name</translation>
    </message>
    <message>
        <source>权限</source>
        <translation>Rights</translation>
    </message>
    <message>
        <source>授 权</source>
        <translation>Grant</translation>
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
        <source>保  存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>权限设置已改变！要保存设置吗？</source>
        <translation>The rights have changed! Save the settings?</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>请选择模块组！</source>
        <translation>Please select a module group!</translation>
    </message>
    <message>
        <source>对不起，只有系统管理员有该权限！</source>
        <translation>Sorry, only the administrator has this right!</translation>
    </message>
    <message>
        <source>系统模块组</source>
        <translation>System Module Groups</translation>
    </message>
    <message>
        <source>系统管理员拥有全部权限，不需要授权</source>
        <translation>The administrator has all rights and needs no granting</translation>
    </message>
    <message>
        <source>查 看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>当前状态为授权状态</source>
        <translation>Current mode: Grant</translation>
    </message>
    <message>
        <source>请选择授权模块名</source>
        <translation>Please select the module to grant</translation>
    </message>
</context>
<context>
    <name>tolvex::TfrmVesionInput</name>
    <message>
        <source>版本号输入</source>
        <translation>Enter Version Number</translation>
    </message>
    <message>
        <source>最近版本：</source>
        <translation>Last Version:</translation>
    </message>
    <message>
        <source>本次版本号：</source>
        <translation>This Version:</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>(注意：版本号最多只能用2位小数表示)</source>
        <translation>(Note: the version number can have at most 2 decimal places)</translation>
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
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
</TS>
