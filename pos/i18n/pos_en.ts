<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CardRules</name>
    <message>
        <source>你输入的会员卡号不存在！</source>
        <translation>The member card number you entered does not exist!</translation>
    </message>
    <message>
        <source>卡内余额不够！</source>
        <translation>Not enough balance on the card!</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>对不起，您的卡号已经被停止使用了！</source>
        <translation>Sorry, your card has been stopped!</translation>
    </message>
    <message>
        <source>对不起，您的卡号已过期！</source>
        <translation>Sorry, your card has expired!</translation>
    </message>
    <message>
        <source>当前还没有当班，不能冲值！</source>
        <translation>No shift started yet, cannot top up!</translation>
    </message>
    <message>
        <source>您输入新密码与新密码确认不一致！</source>
        <translation>The new password and its confirmation do not match!</translation>
    </message>
    <message>
        <source>您输入旧密码不正确！</source>
        <translation>The old password you entered is wrong!</translation>
    </message>
    <message>
        <source>您输入的密码不正确，请重新输入！</source>
        <translation>The password you entered is wrong. Please enter it again!</translation>
    </message>
    <message>
        <source>该功能必须在连网状态下进行！</source>
        <translation>This function must be used while online!</translation>
    </message>
    <message>
        <source>该卡不是储值卡，不能冲值！</source>
        <translation>This card is not a saving card, cannot top up!</translation>
    </message>
    <message>
        <source>请输入会员卡号！</source>
        <translation>Please enter the member card number!</translation>
    </message>
    <message>
        <source>请输入卡号！</source>
        <translation>Please enter the card number!</translation>
    </message>
</context>
<context>
    <name>CardSaleSteps</name>
    <message>
        <source>你输入的会员卡号不存在！</source>
        <translation>The member card number you entered does not exist!</translation>
    </message>
    <message>
        <source>卡内余额不够！</source>
        <translation>Not enough balance on the card!</translation>
    </message>
    <message>
        <source>支付金额不能为负数！</source>
        <translation>Payment amount cannot be negative!</translation>
    </message>
    <message>
        <source>该卡不是储值卡，不能用卡支付！</source>
        <translation>This card is not a saving card, cannot pay by card!</translation>
    </message>
    <message>
        <source>该礼卷号不存在或已经被使用！</source>
        <translation>This gift voucher number does not exist or has already been used!</translation>
    </message>
</context>
<context>
    <name>CashierRules</name>
    <message>
        <source>前台当班</source>
        <translation>Till On Duty</translation>
    </message>
    <message>
        <source>对不起，您没有权限使用该功能，请与后台管理员联系！</source>
        <translation>Sorry, you have no right to use this function. Please contact the back-office administrator!</translation>
    </message>
    <message>
        <source>前台交班</source>
        <translation>Shift Handover</translation>
    </message>
    <message>
        <source>前台销售</source>
        <translation>Till Sales</translation>
    </message>
    <message>
        <source>对不起，您没有权限使用该功能, 请与后台管理员联系！</source>
        <translation>Sorry, you have no right to use this function. Please contact the back-office administrator!</translation>
    </message>
    <message>
        <source>零售查询</source>
        <translation>Retail Query</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>浏览商品</source>
        <translation>Browse Goods</translation>
    </message>
    <message>
        <source>打折</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>对不起，您没有打折扣的权限！</source>
        <translation>Sorry, you have no right to give discounts!</translation>
    </message>
    <message>
        <source>改售价</source>
        <translation>Change Selling Price</translation>
    </message>
    <message>
        <source>对不起，您没有改价的权限！</source>
        <translation>Sorry, you have no right to change prices!</translation>
    </message>
    <message>
        <source>退货</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>对不起，您没有退货的权限！</source>
        <translation>Sorry, you have no right to take returns!</translation>
    </message>
    <message>
        <source>赠送</source>
        <translation>Gift</translation>
    </message>
    <message>
        <source>对不起，您没有赠品的权限</source>
        <translation>Sorry, you have no right to give free gifts</translation>
    </message>
    <message>
        <source>充减积分</source>
        <translation>Add/Deduct Points</translation>
    </message>
    <message>
        <source>对不起，您没有冲减积分的权限！</source>
        <translation>Sorry, you have no right to deduct points!</translation>
    </message>
    <message>
        <source>取钱箱款</source>
        <translation>Take Cash from Drawer</translation>
    </message>
    <message>
        <source>对不起！，你没有开钱箱的权限！</source>
        <translation>Sorry, you have no right to open the cash drawer!</translation>
    </message>
    <message>
        <source>浏览会员资料</source>
        <translation>Browse Member Data</translation>
    </message>
    <message>
        <source>抹零</source>
        <translation>Round Off</translation>
    </message>
    <message>
        <source>对不起，您没有抹零的权限!</source>
        <translation>Sorry, you have no right to round off amounts!</translation>
    </message>
    <message>
        <source>储值卡冲值</source>
        <translation>Saving Card Top-up</translation>
    </message>
    <message>
        <source>对不起，您没有储值卡冲值的权限！</source>
        <translation>Sorry, you have no right to top up saving cards!</translation>
    </message>
    <message>
        <source>修改卡密码</source>
        <translation>Change Card Password</translation>
    </message>
    <message>
        <source>对不起，您没有修改卡密码的权限！</source>
        <translation>Sorry, you have no right to change card passwords!</translation>
    </message>
    <message>
        <source>删除行</source>
        <translation>Delete Row</translation>
    </message>
    <message>
        <source>删单</source>
        <translation>Delete Sale</translation>
    </message>
    <message>
        <source>库存明细</source>
        <translation>Stock Detail</translation>
    </message>
    <message>
        <source>对不起，您没有权限查看零售数据, 请与后台管理员联系！</source>
        <translation>Sorry, you have no right to view retail data. Please contact the back-office administrator!</translation>
    </message>
    <message>
        <source>您输入的新密码输入不一致！</source>
        <translation>The new passwords you entered do not match!</translation>
    </message>
    <message>
        <source>您输入的旧密码不正确！</source>
        <translation>The old password you entered is wrong!</translation>
    </message>
</context>
<context>
    <name>CustomerDevices</name>
    <message>
        <source>开钱箱</source>
        <translation>Open Cash Drawer</translation>
    </message>
    <message>
        <source>打印服务无响应</source>
        <translation>Print service not responding</translation>
    </message>
    <message>
        <source>打开钱箱失败：</source>
        <translation>Failed to open the cash drawer: </translation>
    </message>
    <message>
        <source>打开钱箱错误 </source>
        <translation>Error opening the cash drawer </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>是否重试？</source>
        <translation>Retry?</translation>
    </message>
    <message>
        <source>没有打开钱箱的指令，请设置！</source>
        <translation>No cash drawer command. Please set it!</translation>
    </message>
    <message>
        <source>没有设置打印机连接端口,打开钱箱失败！</source>
        <translation>No printer port set, cannot open the cash drawer!</translation>
    </message>
    <message>
        <source>没有设置顾客显示屏连接端口，打开钱箱失败！</source>
        <translation>No customer display port set, cannot open the cash drawer!</translation>
    </message>
    <message>
        <source>端口写入失败：</source>
        <translation>Port write failed: </translation>
    </message>
    <message>
        <source>端口打开失败：</source>
        <translation>Port open failed: </translation>
    </message>
    <message>
        <source>端口无法识别：</source>
        <translation>Port not recognized: </translation>
    </message>
    <message>
        <source>端口设置失败：</source>
        <translation>Port setup failed: </translation>
    </message>
    <message>
        <source>钱箱程序不能启动：</source>
        <translation>Cash drawer program cannot start: </translation>
    </message>
</context>
<context>
    <name>Devices</name>
    <message>
        <source>端口写入失败：</source>
        <translation>Port write failed: </translation>
    </message>
    <message>
        <source>端口打开失败：</source>
        <translation>Port open failed: </translation>
    </message>
    <message>
        <source>端口无法识别：</source>
        <translation>Port not recognized: </translation>
    </message>
</context>
<context>
    <name>GoodsEntry</name>
    <message>
        <source> 该商品可促销量为:</source>
        <translation> Promotion quantity still available for this goods:</translation>
    </message>
    <message>
        <source>【会员价】</source>
        <translation>[Member Price]</translation>
    </message>
    <message>
        <source>【促销】</source>
        <translation>[Promotion]</translation>
    </message>
    <message>
        <source>没找到该商品！</source>
        <translation>Goods not found!</translation>
    </message>
    <message>
        <source>电子秤条码的校验位不对，请检查条码！</source>
        <translation>The check digit of the scale barcode is wrong. Please check the barcode!</translation>
    </message>
    <message>
        <source>电子秤条码的金额不是数字，请检查条码！</source>
        <translation>The amount in the scale barcode is not a number. Please check the barcode!</translation>
    </message>
    <message>
        <source>电子秤条码的金额为0，请检查条码！</source>
        <translation>The amount in the scale barcode is 0. Please check the barcode!</translation>
    </message>
    <message>
        <source>该商品价格为0！</source>
        <translation>The price of this goods is 0!</translation>
    </message>
    <message>
        <source>该商品的参考价为0，不能由电子秤条码算出数量！</source>
        <translation>The reference price of this goods is 0, the quantity cannot be worked out from the scale barcode!</translation>
    </message>
    <message>
        <source>该货品当前销售量超出了促销限量!</source>
        <translation>The current sales quantity of this goods exceeds the promotion limit!</translation>
    </message>
</context>
<context>
    <name>LaybyRules</name>
    <message>
        <source>Layby[%1]在服务器上的余额为%2，不能再收取本机的%3，请退款！</source>
        <translation>The balance of Layby[%1] on the server is %2, the %3 taken on this till cannot be added to it; please refund it!</translation>
    </message>
    <message>
        <source>Layby[%1]已不存在，可能已被删除！</source>
        <translation>Layby[%1] no longer exists, it may have been deleted!</translation>
    </message>
    <message>
        <source>Layby[%1]的余额已变为%2。</source>
        <translation>The balance of Layby[%1] has changed to %2.</translation>
    </message>
    <message>
        <source>上传Layby[%1]失败：</source>
        <translation>Failed to upload Layby[%1]: </translation>
    </message>
    <message>
        <source>余款未结清，不能取走</source>
        <translation>The balance is not fully paid, cannot be picked up</translation>
    </message>
    <message>
        <source>剩余金额不能小于零</source>
        <translation>Remaining amount cannot be less than zero</translation>
    </message>
    <message>
        <source>单据不能为空</source>
        <translation>The bill cannot be empty</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>客户名不能为空</source>
        <translation>Client name cannot be empty</translation>
    </message>
    <message>
        <source>找不到Layby商品[%1]，请先下载基本资料！</source>
        <translation>Layby goods [%1] not found. Please download the basic data first!</translation>
    </message>
    <message>
        <source>服务器上的Layby[%1]已被修改或删除，请重新查找！</source>
        <translation>Layby[%1] on the server has been modified or deleted. Please search again!</translation>
    </message>
    <message>
        <source>服务器上的Layby[%1]已被其他收银台修改（已付款%2），本机的修改不能上传！</source>
        <translation>Layby[%1] on the server has been modified by another till (paid %2), the changes on this till cannot be uploaded!</translation>
    </message>
    <message>
        <source>服务器上的Layby[%1]已被其他收银台修改，本机的修改不能上传！</source>
        <translation>Layby[%1] on the server has been modified by another till, the changes on this till cannot be uploaded!</translation>
    </message>
    <message>
        <source>服务器上的Layby[%1]已被删除，本机的修改不能上传！</source>
        <translation>Layby[%1] on the server has been deleted, the changes on this till cannot be uploaded!</translation>
    </message>
    <message>
        <source>本机已没有Layby[%1]，它在本机的收款不能上传！</source>
        <translation>Layby[%1] is no longer on this till; its payments taken here cannot be uploaded!</translation>
    </message>
    <message>
        <source>本机的Layby[%1]与本机的收款不符（已付款%2，收款%3），本机的修改不能上传！</source>
        <translation>Layby[%1] on this till does not match the payments taken here (paid %2, taken %3), the changes on this till cannot be uploaded!</translation>
    </message>
    <message>
        <source>该单已经pickup,不能再次pickup</source>
        <translation>This bill has already been picked up and cannot be picked up again</translation>
    </message>
    <message>
        <source>请在连网状态下进行</source>
        <translation>Please do this while online</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>（本机的收款请在“删除 Layby”的“待处理收款”中退款或重新收款）</source>
        <translation> (refund the payments taken on this till, or take them as a new payment, under &quot;Held payments&quot; of &quot;Delete Layby&quot;)</translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>不能建立本地数据库：</source>
        <translation>Cannot create the local database: </translation>
    </message>
</context>
<context>
    <name>PaymentDialogRules</name>
    <message>
        <source>你输入的不是数字!</source>
        <translation>What you entered is not a number!</translation>
    </message>
    <message>
        <source>卡内余额不够！</source>
        <translation>Not enough balance on the card!</translation>
    </message>
    <message>
        <source>卡支付金额不能大于应收金额！</source>
        <translation>Card payment cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>支付金额不能为负数！</source>
        <translation>Payment amount cannot be negative!</translation>
    </message>
    <message>
        <source>没有找到该礼卷号或该号码已收回或已过期，请检查！</source>
        <translation>Gift voucher number not found, or it has been taken back or has expired. Please check!</translation>
    </message>
    <message>
        <source>现金卷支付金额不能大于应收金额！</source>
        <translation>Cash voucher payment cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>请按[F6]输入礼卷号码！</source>
        <translation>Please press [F6] to enter the gift voucher number!</translation>
    </message>
    <message>
        <source>输入的内容不能为空！</source>
        <translation>The input cannot be empty!</translation>
    </message>
    <message>
        <source>输入金额太大！客付总金额减应收总金额不能大于100</source>
        <translation>Amount entered too large! Total paid by the customer minus total receivable cannot exceed 100</translation>
    </message>
    <message>
        <source>输入金额太小！客付金额不能小于应付金额！</source>
        <translation>Amount entered too small! The customer&apos;s payment cannot be less than the amount payable!</translation>
    </message>
    <message>
        <source>输入金额太小！应收金额减客付总金额不能大于100</source>
        <translation>Amount entered too small! Amount receivable minus total paid by the customer cannot exceed 100</translation>
    </message>
</context>
<context>
    <name>PaymentRules</name>
    <message>
        <source>Layby付款不能抹零！</source>
        <translation>Layby payments cannot be rounded off!</translation>
    </message>
    <message>
        <source>付款金额不能为负数！</source>
        <translation>Payment amount cannot be negative!</translation>
    </message>
    <message>
        <source>你输入的不是数字!</source>
        <translation>What you entered is not a number!</translation>
    </message>
    <message>
        <source>储值卡支付金额不能大于本次付款金额！</source>
        <translation>Saving card payment cannot be greater than this payment!</translation>
    </message>
    <message>
        <source>客户付款金额不能小于应收款！</source>
        <translation>The client&apos;s payment cannot be less than the amount receivable!</translation>
    </message>
    <message>
        <source>抹零金额不能为负数！</source>
        <translation>Round-off amount cannot be negative!</translation>
    </message>
    <message>
        <source>抹零金额不能大于应收款！</source>
        <translation>Round-off amount cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>单号</source>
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
        <source>尺码</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>单价</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>QTIniRoutines</name>
    <message>
        <source>不能写入密钥文件：</source>
        <translation>Cannot write the key file: </translation>
    </message>
    <message>
        <source>不能写入设置文件：</source>
        <translation>Cannot write the settings file: </translation>
    </message>
    <message>
        <source>不能读取密钥文件：</source>
        <translation>Cannot read the key file: </translation>
    </message>
    <message>
        <source>不能读取设置文件：</source>
        <translation>Cannot read the settings file: </translation>
    </message>
</context>
<context>
    <name>QTProAndFunc</name>
    <message>
        <source>名称不合法：</source>
        <translation>Invalid name: </translation>
    </message>
    <message>
        <source>数值无法转换：</source>
        <translation>Cannot convert the value: </translation>
    </message>
    <message>
        <source>日期无法转换：</source>
        <translation>Cannot convert the date: </translation>
    </message>
    <message>
        <source>表序号超过6位</source>
        <translation>The table sequence number exceeds 6 digits</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>QTVelko</name>
    <message>
        <source>Velko商务管理POS系统</source>
        <translation>Velko Business Management POS System</translation>
    </message>
</context>
<context>
    <name>ReceiptDesigner</name>
    <message>
        <source>不能写入打印模板：</source>
        <translation>Cannot write the print template: </translation>
    </message>
    <message>
        <source>不能读取打印模板：</source>
        <translation>Cannot read the print template: </translation>
    </message>
</context>
<context>
    <name>Receipts</name>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>单价</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>  优惠额：</source>
        <translation>  Discount: </translation>
    </message>
    <message>
        <source>  单号:</source>
        <translation>  Bill No.:</translation>
    </message>
    <message>
        <source>  卡付额：</source>
        <translation>  Card: </translation>
    </message>
    <message>
        <source>  找零额：</source>
        <translation>  Change: </translation>
    </message>
    <message>
        <source> 卡号:</source>
        <translation> Card No.:</translation>
    </message>
    <message>
        <source> 时间:</source>
        <translation> Time:</translation>
    </message>
    <message>
        <source>不能写入打印模板：</source>
        <translation>Cannot write the print template: </translation>
    </message>
    <message>
        <source>不能读取打印模板：</source>
        <translation>Cannot read the print template: </translation>
    </message>
    <message>
        <source>商品条码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>客付额：</source>
        <translation>Paid: </translation>
    </message>
    <message>
        <source>导购员:</source>
        <translation>Guide:</translation>
    </message>
    <message>
        <source>小票</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>小票打印失败：</source>
        <translation>Receipt printing failed: </translation>
    </message>
    <message>
        <source>应收额：</source>
        <translation>Receivable: </translation>
    </message>
    <message>
        <source>打印失败！</source>
        <translation>Printing failed!</translation>
    </message>
    <message>
        <source>打印模板不能排版：</source>
        <translation>Cannot lay out the print template: </translation>
    </message>
    <message>
        <source>找不到该单据：</source>
        <translation>Bill not found: </translation>
    </message>
    <message>
        <source>折扣</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>持卡人:</source>
        <translation>Card Holder:</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>收银员:</source>
        <translation>Cashier:</translation>
    </message>
    <message>
        <source>日  期:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>是否重新打印？</source>
        <translation>Print again?</translation>
    </message>
    <message>
        <source>未知打印方式，不能打印！</source>
        <translation>Unknown print mode, cannot print!</translation>
    </message>
    <message>
        <source>未设置票据打印机连接端口！</source>
        <translation>No receipt printer port set!</translation>
    </message>
    <message>
        <source>现金额：</source>
        <translation>Cash: </translation>
    </message>
</context>
<context>
    <name>SaleBill</name>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>对不起，您没有退货的权限！</source>
        <translation>Sorry, you have no right to take returns!</translation>
    </message>
    <message>
        <source>您输入的折扣非数字类型！</source>
        <translation>The discount you entered is not a number!</translation>
    </message>
    <message>
        <source>折扣必须在1-100之间 ！</source>
        <translation>Discount must be between 1 and 100!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>数值超出范围！</source>
        <translation>Value out of range!</translation>
    </message>
</context>
<context>
    <name>SaleSave</name>
    <message>
        <source>]不存在，可能已被取走！</source>
        <translation>] does not exist, it may have been recalled!</translation>
    </message>
    <message>
        <source>]失败！</source>
        <translation>] failed!</translation>
    </message>
    <message>
        <source>]的促销限量已不足，请重新录入该商品。</source>
        <translation>]: the promotion quantity left is not enough. Please enter the goods again.</translation>
    </message>
    <message>
        <source>]，本单未保存。</source>
        <translation>], this bill was not saved.</translation>
    </message>
    <message>
        <source>上传销售单[</source>
        <translation>Upload of sales bill [</translation>
    </message>
    <message>
        <source>保存单据错误！原因：</source>
        <translation>Saving bill has failed! Reason: </translation>
    </message>
    <message>
        <source>取单失败！原因：</source>
        <translation>Failed to recall the held sale! Reason: </translation>
    </message>
    <message>
        <source>商品[</source>
        <translation>Goods [</translation>
    </message>
    <message>
        <source>挂单[</source>
        <translation>Held sale [</translation>
    </message>
    <message>
        <source>挂单失败！原因：</source>
        <translation>Failed to hold the sale! Reason: </translation>
    </message>
    <message>
        <source>断网状态下连不上服务器，不能使用代金券！</source>
        <translation>Cannot reach the server while offline, vouchers cannot be used!</translation>
    </message>
    <message>
        <source>服务器上已有另一张同号的销售单[</source>
        <translation>The server already has another sales bill with the same number [</translation>
    </message>
    <message>
        <source>本机找不到销售单[</source>
        <translation>Sale bill not found on this till: [</translation>
    </message>
    <message>
        <source>本机数据正在由另一个程序上传，请稍后再试！</source>
        <translation>Local data is being uploaded by another program. Please try again later!</translation>
    </message>
    <message>
        <source>清除挂单失败！原因：</source>
        <translation>Failed to clear held sales! Reason: </translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
</context>
<context>
    <name>SaleScreen</name>
    <message>
        <source>You have not set up the printer Port! </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小票</source>
        <translation>Receipt</translation>
    </message>
    <message>
        <source>没有设置票据打印机，不能重打印！</source>
        <translation>No receipt printer set, cannot reprint!</translation>
    </message>
    <message>
        <source>decimal deduction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecondScreen</name>
    <message>
        <source>~~~~~~~~~~~欢迎光临~~~~~~~~~~~~~~~~</source>
        <translation>~~~~~~~~~~~Welcome~~~~~~~~~~~~~~~~</translation>
    </message>
    <message>
        <source>欢迎光临</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>视频无法播放，改为显示收银信息：</source>
        <translation>The video cannot be played, showing till information instead: </translation>
    </message>
</context>
<context>
    <name>ShiftRules</name>
    <message>
        <source>      收银员：</source>
        <translation>      Cashier: </translation>
    </message>
    <message>
        <source>      现金额：</source>
        <translation>      Cash: </translation>
    </message>
    <message>
        <source>    储值卡额：</source>
        <translation>    Saving Card: </translation>
    </message>
    <message>
        <source>    提款金额：</source>
        <translation>    Withdrawals: </translation>
    </message>
    <message>
        <source>    现金券额：</source>
        <translation>    Cash Voucher: </translation>
    </message>
    <message>
        <source>    银行卡额：</source>
        <translation>    Bank Card: </translation>
    </message>
    <message>
        <source>  总计销售额：</source>
        <translation>  Total Sales: </translation>
    </message>
    <message>
        <source>交班钱箱金额：</source>
        <translation>Handover Drawer Amount: </translation>
    </message>
    <message>
        <source>分</source>
        <translation>Fen</translation>
    </message>
    <message>
        <source>取单号失败！</source>
        <translation>Failed to get the bill number!</translation>
    </message>
    <message>
        <source>小时 </source>
        <translation>h </translation>
    </message>
    <message>
        <source>当班钱箱金额：</source>
        <translation>Opening Drawer Amount: </translation>
    </message>
    <message>
        <source>总计收银时间：</source>
        <translation>Total Cashier Time: </translation>
    </message>
    <message>
        <source>找不到当班记录：</source>
        <translation>Shift record not found: </translation>
    </message>
    <message>
        <source>找不到未交班的当班记录：</source>
        <translation>No open shift record found: </translation>
    </message>
    <message>
        <source>还没有交班，不能当班,<byte value="xd"/>
当班收银员是: </source>
        <translation>Shift not handed over yet, cannot start a shift,<byte value="xd"/>
Cashier on shift: </translation>
    </message>
    <message>
        <source>还没有当班，不能交班！</source>
        <translation>Not on shift yet, cannot hand over!</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>/Velko前台说明书.chm</source>
        <translation>/Velko Till Manual.chm</translation>
    </message>
    <message>
        <source>~S合计 </source>
        <translation>~STotal </translation>
    </message>
    <message>
        <source>上传[Ctrl+S]</source>
        <translation>Upload[Ctrl+S]</translation>
    </message>
    <message>
        <source>下载[Ctrl+X]</source>
        <translation>Download[Ctrl+X]</translation>
    </message>
    <message>
        <source>主条码</source>
        <translation>Main Barcode</translation>
    </message>
    <message>
        <source>仓库名称</source>
        <translation>Warehouse Name</translation>
    </message>
    <message>
        <source>代码</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>代码+数量+单价+金额</source>
        <translation>Code+Quantity+Price+Amount</translation>
    </message>
    <message>
        <source>会员价消费</source>
        <translation>Consume at member price</translation>
    </message>
    <message>
        <source>会员卡 [F4]</source>
        <translation>Member Card [F4]</translation>
    </message>
    <message>
        <source>储值卡余额</source>
        <translation>Card Amount</translation>
    </message>
    <message>
        <source>储值卡余额：</source>
        <translation>Card Balance: </translation>
    </message>
    <message>
        <source>切换模式[Ctril+Alt+Z]</source>
        <translation>Switch Mode[Ctril+Alt+Z]</translation>
    </message>
    <message>
        <source>删 行  [Del]</source>
        <translation>Delete Line  [Del]</translation>
    </message>
    <message>
        <source>删单[Ctrl+Del]</source>
        <translation>Delete Bill[Ctrl+Del]</translation>
    </message>
    <message>
        <source>单 价  [F7]</source>
        <translation>Price  [F7]</translation>
    </message>
    <message>
        <source>双屏[Ctrl+D]</source>
        <translation>Dual Screen[Ctrl+D]</translation>
    </message>
    <message>
        <source>取 单  [F11]</source>
        <translation>Recall  [F11]</translation>
    </message>
    <message>
        <source>取款[Ctrl+Q]</source>
        <translation>Withdraw[Ctrl+Q]</translation>
    </message>
    <message>
        <source>合计：</source>
        <translation>Total: </translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>品折扣 [F8]</source>
        <translation>Item Discount [F8]</translation>
    </message>
    <message>
        <source>商 品  [F5]</source>
        <translation>Goods  [F5]</translation>
    </message>
    <message>
        <source>备注  [Ctr+N]</source>
        <translation>Memo  [Ctr+N]</translation>
    </message>
    <message>
        <source>导购员 [F2]</source>
        <translation>Guide [F2]</translation>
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
        <source>店名称</source>
        <translation>Shop Name</translation>
    </message>
    <message>
        <source>店名称：</source>
        <translation>Shop Name: </translation>
    </message>
    <message>
        <source>店编号</source>
        <translation>Shop Code</translation>
    </message>
    <message>
        <source>当前桌面为 Wayland，不允许程序显示桌面或最小化所有窗口，请使用桌面自己的快捷键。</source>
        <translation>This is a Wayland desktop: it lets no program show the desktop or minimise all windows. Please use the desktop&apos;s own shortcut keys.</translation>
    </message>
    <message>
        <source>挂 单  [F10]</source>
        <translation>Hold  [F10]</translation>
    </message>
    <message>
        <source>收款 [F12]</source>
        <translation>Payment [F12]</translation>
    </message>
    <message>
        <source>收银员[Ctrl+F3]</source>
        <translation>Cashier[Ctrl+F3]</translation>
    </message>
    <message>
        <source>收银员名称</source>
        <translation>Cashier Name</translation>
    </message>
    <message>
        <source>收银员编号</source>
        <translation>Cashier code</translation>
    </message>
    <message>
        <source>数 量  [F6]</source>
        <translation>Quantity  [F6]</translation>
    </message>
    <message>
        <source>整单折 [F3]</source>
        <translation>Bill Discount [F3]</translation>
    </message>
    <message>
        <source>无法连接 X11 显示，不能显示桌面或最小化所有窗口。</source>
        <translation>Cannot connect to the X11 display; the desktop cannot be shown nor all windows minimised.</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>显示任务栏[Shift+F2]</source>
        <translation>Minimize all[Shift+F2]</translation>
    </message>
    <message>
        <source>条码+数量+单价+金额</source>
        <translation>Barcode+Quantity+Price+Amount</translation>
    </message>
    <message>
        <source>模糊</source>
        <translation>Fuzzy</translation>
    </message>
    <message>
        <source>窗口管理器不支持显示桌面，不能显示桌面或最小化所有窗口。</source>
        <translation>The window manager does not support showing the desktop; the desktop cannot be shown nor all windows minimised.</translation>
    </message>
    <message>
        <source>脚注说明</source>
        <translation>Tab footnote 2</translation>
    </message>
    <message>
        <source>赠 品   [F9]</source>
        <translation>Gift   [F9]</translation>
    </message>
    <message>
        <source>辅条码</source>
        <translation>Auxiliary Barcode</translation>
    </message>
    <message>
        <source>退出[Esc]</source>
        <translation>Exit[Esc]</translation>
    </message>
    <message>
        <source>退货  [Ctrl+T]</source>
        <translation>Return  [Ctrl+T]</translation>
    </message>
    <message>
        <source>重打印[Ctrl+F]</source>
        <translation>Reprint[Ctrl+F]</translation>
    </message>
    <message>
        <source>销售小票</source>
        <translation>Sales Receipt</translation>
    </message>
    <message>
        <source>销售明细</source>
        <translation>Sales Detail</translation>
    </message>
    <message>
        <source>锁屏[Ctrl+K]</source>
        <translation>Lock Screen[Ctrl+K]</translation>
    </message>
</context>
<context>
    <name>TfrmDoubelScreen</name>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>没有可用的媒体播放组件</source>
        <translation>No media player component is available</translation>
    </message>
</context>
<context>
    <name>TillConnections</name>
    <message>
        <source> 切换到【连网销售】模式失败，原因：</source>
        <translation> Switching to [Online Sales] mode failed, reason: </translation>
    </message>
    <message>
        <source>不能与本地数据库连接！</source>
        <translation>Cannot connect to the local database!</translation>
    </message>
    <message>
        <source>找不到本地数据库文件！</source>
        <translation>Local database file not found!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>无法与服务器建立连接！</source>
        <translation>Cannot connect to the server!</translation>
    </message>
    <message>
        <source>无法连接到POS帐套,请检查网络是否断开！</source>
        <translation>Cannot connect to the POS account set. Please check whether the network is down!</translation>
    </message>
    <message>
        <source>没有找到相关POS帐套！请在后台的“帐套选项”中勾选“该帐套为pos帐套”。</source>
        <translation>No POS account set found! In the back office, tick “This Account Set Is the POS Account Set” in “Account Set Options”.</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TillForms</name>
    <message>
        <source>  字  母  </source>
        <translation>  Letters  </translation>
    </message>
    <message>
        <source>  数  字  </source>
        <translation>  Digits  </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>回删</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>您输入的不是数值！</source>
        <translation>What you entered is not a number!</translation>
    </message>
    <message>
        <source>您输入的不是整数！</source>
        <translation>What you entered is not an integer!</translation>
    </message>
    <message>
        <source>按键输入</source>
        <translation>Key Input</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>数值超出范围！</source>
        <translation>Value out of range!</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>输入的内容不能为空！</source>
        <translation>The input cannot be empty!</translation>
    </message>
</context>
<context>
    <name>TillPrompts</name>
    <message>
        <source>提示！</source>
        <translation>Information!</translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
</context>
<context>
    <name>TillQueries</name>
    <message>
        <source>不能按[%1]查询。</source>
        <translation>Cannot query by [%1].</translation>
    </message>
    <message>
        <source>对不起，您没有权限使用该功能, 请与后台管理员联系！</source>
        <translation>Sorry, you have no right to use this function. Please contact the back-office administrator!</translation>
    </message>
    <message>
        <source>对不起，您没有权限查看零售数据, 请与后台管理员联系！</source>
        <translation>Sorry, you have no right to view retail data. Please contact the back-office administrator!</translation>
    </message>
    <message>
        <source>对不起，您没有浏览商品的权限, 请与后台管理员联系！</source>
        <translation>Sorry, you have no right to browse goods. Please contact the back-office administrator!</translation>
    </message>
</context>
<context>
    <name>TillSettings</name>
    <message>
        <source>MBI-1828单行</source>
        <translation>MBI-1828 Single Line</translation>
    </message>
    <message>
        <source>接票据打印机</source>
        <translation>Via Receipt Printer</translation>
    </message>
    <message>
        <source>接钱箱卡</source>
        <translation>Via Drawer Card</translation>
    </message>
    <message>
        <source>接顾客显示屏</source>
        <translation>Via Customer Display</translation>
    </message>
    <message>
        <source>电子称条码前缀必须是2位！</source>
        <translation>The scale barcode prefix must be 2 digits!</translation>
    </message>
    <message>
        <source>请设置电子称条码位数！</source>
        <translation>Please set the scale barcode length!</translation>
    </message>
    <message>
        <source>请设置电子称条码前缀！</source>
        <translation>Please set the scale barcode prefix!</translation>
    </message>
</context>
<context>
    <name>TillStartup</name>
    <message>
        <source>不能与本地数据库连接！</source>
        <translation>Cannot connect to the local database!</translation>
    </message>
    <message>
        <source>您现在使用的是演示数据，当正式使用时可以进入前台主界面，<byte value="xd"/>
按下Ctrl+Alt+Shift+C 清空数据 重新配置您的正式数据！</source>
        <translation>You are using demo data now. For real use, open the till main window,<byte value="xd"/>
press Ctrl+Alt+Shift+C to clear the data and set up your real data!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>清空数据错误，错误原因：</source>
        <translation>Clearing data failed, reason: </translation>
    </message>
    <message>
        <source>该收银机的日期与服务器的日期不一致！，请校对时间。</source>
        <translation>The date of this till differs from the server&apos;s date! Please check the time.</translation>
    </message>
    <message>
        <source>该零售店已被其他收银机选用，请重新选择！</source>
        <translation>This retail shop is already used by another till. Please select again!</translation>
    </message>
    <message>
        <source>请设置电子称条码位数！</source>
        <translation>Please set the scale barcode length!</translation>
    </message>
    <message>
        <source>请设置电子称条码前缀！</source>
        <translation>Please set the scale barcode prefix!</translation>
    </message>
    <message>
        <source>连接服务器失败,不能进行【连网销售】！系统进入【断网销售】模式。 <byte value="xd"/>
是否进入【断网销售】吗？</source>
        <translation>Cannot connect to the server, [Online Sales] is not possible! The system enters [Offline Sales] mode. <byte value="xd"/>
Enter [Offline Sales]?</translation>
    </message>
    <message>
        <source>连接服务器失败,无法选择零售店! <byte value="xd"/>
请以连网模式登陆选择零售店.</source>
        <translation>Cannot connect to the server, cannot select a retail shop! <byte value="xd"/>
Please log in in online mode to select the retail shop.</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TillWindows</name>
    <message>
        <source>Velko商务管理POS系统</source>
        <translation>Velko Business Management POS System</translation>
    </message>
    <message>
        <source>】<byte value="xd"/>
是否确认？</source>
        <translation>]<byte value="xd"/>
Confirm?</translation>
    </message>
    <message>
        <source>主要功能(Ctrl+F1)</source>
        <translation>Main Functions(Ctrl+F1)</translation>
    </message>
    <message>
        <source>交班信息框</source>
        <translation>Shift Handover Info</translation>
    </message>
    <message>
        <source>交班钱箱金额：</source>
        <translation>Handover Drawer Amount: </translation>
    </message>
    <message>
        <source>会员资料(F11)</source>
        <translation>Member Data(F11)</translation>
    </message>
    <message>
        <source>你真的要退出系统吗？</source>
        <translation>Do you really want to exit the system?</translation>
    </message>
    <message>
        <source>促销商品(F12)</source>
        <translation>Promotion Goods(F12)</translation>
    </message>
    <message>
        <source>修改密码(F4)</source>
        <translation>Change Password(F4)</translation>
    </message>
    <message>
        <source>储值卡额：</source>
        <translation>Saving Card: </translation>
    </message>
    <message>
        <source>公告栏</source>
        <translation>Notice Board</translation>
    </message>
    <message>
        <source>其他功能(F5)</source>
        <translation>Other Functions(F5)</translation>
    </message>
    <message>
        <source>切换模式(F8)</source>
        <translation>Switch Mode(F8)</translation>
    </message>
    <message>
        <source>删除 Layby(Ctrl+L)</source>
        <translation>Delete Layby(Ctrl+L)</translation>
    </message>
    <message>
        <source>前台交班(F3)</source>
        <translation>Shift Handover(F3)</translation>
    </message>
    <message>
        <source>前台当班(F2)</source>
        <translation>Start Shift(F2)</translation>
    </message>
    <message>
        <source>前台销售(F6)</source>
        <translation>Till Sales(F6)</translation>
    </message>
    <message>
        <source>参数设置(F7)</source>
        <translation>Settings(F7)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>商品资料(F10)</source>
        <translation>Goods Data(F10)</translation>
    </message>
    <message>
        <source>商店名称：</source>
        <translation>Shop Name: </translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>库存明细(Ctrl+K)</source>
        <translation>Stock Detail(Ctrl+K)</translation>
    </message>
    <message>
        <source>当前为断网模式，是否要切换到连网模式？</source>
        <translation>Currently in offline mode. Switch to online mode?</translation>
    </message>
    <message>
        <source>当前为连网模式，是否要切换到断网模式？</source>
        <translation>Currently in online mode. Switch to offline mode?</translation>
    </message>
    <message>
        <source>当前还没有当班，不能销售！</source>
        <translation>No shift started yet, cannot sell!</translation>
    </message>
    <message>
        <source>当班操作完成，您可以开始销售了！</source>
        <translation>Shift started, you can begin selling!</translation>
    </message>
    <message>
        <source>当班钱箱金额：</source>
        <translation>Opening Drawer Amount: </translation>
    </message>
    <message>
        <source>总计收银时间：</source>
        <translation>Total Cashier Time: </translation>
    </message>
    <message>
        <source>总计销售额：</source>
        <translation>Total Sales: </translation>
    </message>
    <message>
        <source>您确实要清空数据吗 ？</source>
        <translation>Do you really want to clear the data?</translation>
    </message>
    <message>
        <source>您输入的不是数值！</source>
        <translation>What you entered is not a number!</translation>
    </message>
    <message>
        <source>您输入的密码或代码不正确，或您不是该店的操作员！</source>
        <translation>The password or code you entered is wrong, or you are not an operator of this shop!</translation>
    </message>
    <message>
        <source>您还没有【交班】，退出系统可能给您的财务结算带来问题 <byte value="xd"/>
你真的要退出系统吗？</source>
        <translation>You have not done the [Shift Handover] yet, exiting may cause problems with your financial settlement <byte value="xd"/>
Do you really want to exit the system?</translation>
    </message>
    <message>
        <source>您选择了零售店【</source>
        <translation>You selected retail shop [</translation>
    </message>
    <message>
        <source>所属仓库为【</source>
        <translation>its warehouse is [</translation>
    </message>
    <message>
        <source>打印信息</source>
        <translation>Print Info</translation>
    </message>
    <message>
        <source>提款金额：</source>
        <translation>Withdrawals: </translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>收银员：</source>
        <translation>Cashier: </translation>
    </message>
    <message>
        <source>断网模式[F5]</source>
        <translation>Offline Mode[F5]</translation>
    </message>
    <message>
        <source>断网模式：收银机单独工作，数据保存在本机，以后再上传。</source>
        <translation>Offline mode: the till works on its own, data is saved on this computer and uploaded later.</translation>
    </message>
    <message>
        <source>无法启动屏幕键盘：</source>
        <translation>Cannot start the on-screen keyboard: </translation>
    </message>
    <message>
        <source>是否要进行交班操作?</source>
        <translation>Do the shift handover now?</translation>
    </message>
    <message>
        <source>有挂单存在，是否要清除?</source>
        <translation>There are held sales. Clear them?</translation>
    </message>
    <message>
        <source>服务器名：</source>
        <translation>Server Name: </translation>
    </message>
    <message>
        <source>查找 Layby(Ctrl+Q)</source>
        <translation>Find Layby(Ctrl+Q)</translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation>Test Connection</translation>
    </message>
    <message>
        <source>现金券额：</source>
        <translation>Cash Voucher: </translation>
    </message>
    <message>
        <source>现金额：</source>
        <translation>Cash: </translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>登陆模式选择</source>
        <translation>Select Login Mode</translation>
    </message>
    <message>
        <source>登陆配置</source>
        <translation>Login Settings</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>管理员名：</source>
        <translation>Administrator Name: </translation>
    </message>
    <message>
        <source>管理员密码：</source>
        <translation>Administrator Password: </translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>该功能只在连网模式下有效！</source>
        <translation>This function works only in online mode!</translation>
    </message>
    <message>
        <source>请选择零售店</source>
        <translation>Please select a retail shop</translation>
    </message>
    <message>
        <source>连接失败！请确认输入是否正确</source>
        <translation>Connection failed! Please check your input</translation>
    </message>
    <message>
        <source>连接成功，你可以进行下一步操作</source>
        <translation>Connected. You can go on to the next step</translation>
    </message>
    <message>
        <source>连网模式[F4]</source>
        <translation>Online Mode[F4]</translation>
    </message>
    <message>
        <source>连网模式：收银机与服务器连接，数据直接保存到服务器。</source>
        <translation>Online mode: the till is connected to the server and data is saved directly on the server.</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>退出系统(Esc)</source>
        <translation>Exit System(Esc)</translation>
    </message>
    <message>
        <source>选择零售店</source>
        <translation>Select Shop</translation>
    </message>
    <message>
        <source>钱箱金额</source>
        <translation>Cash Drawer Amount</translation>
    </message>
    <message>
        <source>钱箱金额输入</source>
        <translation>Enter Cash Drawer Amount</translation>
    </message>
    <message>
        <source>银行卡额：</source>
        <translation>Bank Card: </translation>
    </message>
    <message>
        <source>销售明细(F9)</source>
        <translation>Sales Detail(F9)</translation>
    </message>
    <message>
        <source>键盘</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>零售店名：</source>
        <translation>Retail Shop Name: </translation>
    </message>
</context>
<context>
    <name>TransferRules</name>
    <message>
        <source>)条交接班信息</source>
        <translation>) shift handover records</translation>
    </message>
    <message>
        <source>)条销售记录,(</source>
        <translation>) sales records, (</translation>
    </message>
    <message>
        <source>]失败！原因：</source>
        <translation>] failed! Reason: </translation>
    </message>
    <message>
        <source>上传交接班信息单[</source>
        <translation>Upload of shift handover bill [</translation>
    </message>
    <message>
        <source>下载表</source>
        <translation>Download of table </translation>
    </message>
    <message>
        <source>出错！！原因：</source>
        <translation> failed!! Reason: </translation>
    </message>
    <message>
        <source>正在上传本地数据到服务器,请稍候.............. <byte value="xd"/>
 共：(</source>
        <translation>Uploading local data to the server, please wait.............. <byte value="xd"/>
 Total: (</translation>
    </message>
    <message>
        <source>正在从服务器下载更新的仓库资料,请稍候..........</source>
        <translation>Downloading updated warehouse data from the server, please wait..........</translation>
    </message>
    <message>
        <source>正在从服务器下载更新的商品资料,请稍候..........</source>
        <translation>Downloading updated goods data from the server, please wait..........</translation>
    </message>
    <message>
        <source>正在从服务器下载更新的基本资料,请稍候..........</source>
        <translation>Downloading updated basic data from the server, please wait..........</translation>
    </message>
    <message>
        <source>正在从服务器下载更新的导购员资料,请稍候..........</source>
        <translation>Downloading updated guide data from the server, please wait..........</translation>
    </message>
    <message>
        <source>正在从服务器下载更新的零售店相关资料,请稍候..........</source>
        <translation>Downloading updated retail shop data from the server, please wait..........</translation>
    </message>
</context>
<context>
    <name>tolvex::pos</name>
    <message>
        <source> Saving pos bill has failed! Reason: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the data failed,Reason: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ！</source>
        <translation> !</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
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
        <source>收银员</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>导购员</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>Card No.</translation>
    </message>
    <message>
        <source>抹零</source>
        <translation>Round Off</translation>
    </message>
    <message>
        <source>实收金额</source>
        <translation>Received Amount</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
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
        <source>产地</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>厂家</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>最低售价</source>
        <translation>Lowest Selling Price</translation>
    </message>
    <message>
        <source>参考价</source>
        <translation>Reference Price</translation>
    </message>
    <message>
        <source>会员价</source>
        <translation>Member Price</translation>
    </message>
    <message>
        <source>持卡人</source>
        <translation>Card Holder</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Card Type</translation>
    </message>
    <message>
        <source>优惠类型</source>
        <translation>Discount Type</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>生日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>发卡日期</source>
        <translation>Issue Date</translation>
    </message>
    <message>
        <source>发卡人</source>
        <translation>Issued By</translation>
    </message>
    <message>
        <source>卡内余额</source>
        <translation>Card Balance</translation>
    </message>
    <message>
        <source>消费金额</source>
        <translation>Consumption Amount</translation>
    </message>
    <message>
        <source>累计积分</source>
        <translation>Total Points</translation>
    </message>
    <message>
        <source>促销价</source>
        <translation>Promotion Price</translation>
    </message>
    <message>
        <source>促销开始时间</source>
        <translation>Promotion Start Time</translation>
    </message>
    <message>
        <source>促销售结束时间</source>
        <translation>Promotion End Time</translation>
    </message>
    <message>
        <source>促销售量</source>
        <translation>Promotion Quantity</translation>
    </message>
    <message>
        <source>已促销量</source>
        <translation>Promoted Quantity</translation>
    </message>
    <message>
        <source>基本单位</source>
        <translation>Basic Unit</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>前台销售明细表</source>
        <translation>Till Sales Detail</translation>
    </message>
    <message>
        <source>浏览商品资料</source>
        <translation>Browse Goods</translation>
    </message>
    <message>
        <source>浏览会员卡/储值卡资料</source>
        <translation>Browse Member/Saving Cards</translation>
    </message>
    <message>
        <source>促销商品清单</source>
        <translation>Promotion Goods List</translation>
    </message>
    <message>
        <source>库存明细</source>
        <translation>Stock Detail</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::BankCardPayRules</name>
    <message>
        <source>现金卷支付金额不能大于应收金额！</source>
        <translation>Cash voucher payment cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>卡支付金额不能大于应收金额！</source>
        <translation>Card payment cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>请按[F6]输入礼卷号码！</source>
        <translation>Please press [F6] to enter the gift voucher number!</translation>
    </message>
    <message>
        <source>输入金额太小！客付金额不能小于应付金额！</source>
        <translation>Amount entered too small! The customer&apos;s payment cannot be less than the amount payable!</translation>
    </message>
    <message>
        <source>输入金额太大！客付总金额减应收总金额不能大于100</source>
        <translation>Amount entered too large! Total paid by the customer minus total receivable cannot exceed 100</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::CardPayRules</name>
    <message>
        <source>卡内余额不够！</source>
        <translation>Not enough balance on the card!</translation>
    </message>
    <message>
        <source>卡支付金额不能大于应收金额！</source>
        <translation>Card payment cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>输入金额太小！应收金额减客付总金额不能大于100</source>
        <translation>Amount entered too small! Amount receivable minus total paid by the customer cannot exceed 100</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::LocalUploadLock</name>
    <message>
        <source>本机数据正在由另一个程序上传，请稍后再试！</source>
        <translation>Local data is being uploaded by another program. Please try again later!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::PaymentModel</name>
    <message>
        <source>你输入的不是数字!</source>
        <translation>What you entered is not a number!</translation>
    </message>
    <message>
        <source>Layby付款不能抹零！</source>
        <translation>Layby payments cannot be rounded off!</translation>
    </message>
    <message>
        <source>抹零金额不能为负数！</source>
        <translation>Round-off amount cannot be negative!</translation>
    </message>
    <message>
        <source>抹零金额不能大于应收款！</source>
        <translation>Round-off amount cannot be greater than the amount receivable!</translation>
    </message>
    <message>
        <source>付款金额不能为负数！</source>
        <translation>Payment amount cannot be negative!</translation>
    </message>
    <message>
        <source>客户付款金额不能小于应收款！</source>
        <translation>The client&apos;s payment cannot be less than the amount receivable!</translation>
    </message>
    <message>
        <source>Saving the bill has failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>储值卡支付金额不能大于本次付款金额！</source>
        <translation>Saving card payment cannot be greater than this payment!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmBankCardPay</name>
    <message>
        <source>银行卡/现金卷支付</source>
        <translation>Bank Card/Cash Voucher Payment</translation>
    </message>
    <message>
        <source>号码[F6]</source>
        <translation>Number[F6]</translation>
    </message>
    <message>
        <source>应收款：</source>
        <translation>Receivable: </translation>
    </message>
    <message>
        <source>现金劵付额：</source>
        <translation>Cash Voucher Paid: </translation>
    </message>
    <message>
        <source>银行卡付额：</source>
        <translation>Bank Card Paid: </translation>
    </message>
    <message>
        <source>加补现金额：</source>
        <translation>Extra Cash: </translation>
    </message>
    <message>
        <source>总计客付：</source>
        <translation>Total Paid: </translation>
    </message>
    <message>
        <source>确 定[F5]</source>
        <translation>OK[F5]</translation>
    </message>
    <message>
        <source>取 消[Esc]</source>
        <translation>Cancel[Esc]</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmCardPay</name>
    <message>
        <source>储值卡支付</source>
        <translation>Saving Card Payment</translation>
    </message>
    <message>
        <source>应收款：</source>
        <translation>Receivable: </translation>
    </message>
    <message>
        <source>卡号：</source>
        <translation>Card No.: </translation>
    </message>
    <message>
        <source>折扣：</source>
        <translation>Discount: </translation>
    </message>
    <message>
        <source>卡余额：</source>
        <translation>Card Balance: </translation>
    </message>
    <message>
        <source>本次支付：</source>
        <translation>This Payment: </translation>
    </message>
    <message>
        <source>加补现金：</source>
        <translation>Extra Cash: </translation>
    </message>
    <message>
        <source>总计客付：</source>
        <translation>Total Paid: </translation>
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
    <name>tolvex::pos::TfrmChangePasswor</name>
    <message>
        <source>修改密码</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>旧密码：</source>
        <translation>Old Password: </translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>New Password: </translation>
    </message>
    <message>
        <source>新密码确认：</source>
        <translation>Confirm New Password: </translation>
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
    <name>tolvex::pos::TfrmConnectToServer</name>
    <message>
        <source>登陆配置</source>
        <translation>Login Settings</translation>
    </message>
    <message>
        <source>服务器名：</source>
        <translation>Server Name: </translation>
    </message>
    <message>
        <source>管理员名：</source>
        <translation>Administrator Name: </translation>
    </message>
    <message>
        <source>管理员密码：</source>
        <translation>Administrator Password: </translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation>Test Connection</translation>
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
        <source>商店名称：</source>
        <translation>Shop Name: </translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>键盘</source>
        <translation>Keyboard</translation>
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
        <source>您输入的密码或代码不正确，或您不是该店的操作员！</source>
        <translation>The password or code you entered is wrong, or you are not an operator of this shop!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmDoubelScreen</name>
    <message>
        <source>双屏显示</source>
        <translation>Dual Screen</translation>
    </message>
    <message>
        <source>选择视频播放</source>
        <translation>Select Video</translation>
    </message>
    <message>
        <source>加载标题面背景图</source>
        <translation>Load Title Background Picture</translation>
    </message>
    <message>
        <source>加载主界面背景图</source>
        <translation>Load Main Window Background Picture</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save Settings</translation>
    </message>
    <message>
        <source>主标题设置</source>
        <translation>Main Title Settings</translation>
    </message>
    <message>
        <source>副标题设置</source>
        <translation>Subtitle Settings</translation>
    </message>
    <message>
        <source>主界面设置</source>
        <translation>Main Window Settings</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>只显示收银</source>
        <translation>Show Till Only</translation>
    </message>
    <message>
        <source>只播放视频</source>
        <translation>Play Video Only</translation>
    </message>
    <message>
        <source>两者交替自动显示</source>
        <translation>Alternate Automatically</translation>
    </message>
    <message>
        <source>显示标题背景图</source>
        <translation>Show Title Background Picture</translation>
    </message>
    <message>
        <source>显示主界面背景图</source>
        <translation>Show Main Window Background Picture</translation>
    </message>
    <message>
        <source>副标题不滚动</source>
        <translation>No Subtitle Scrolling</translation>
    </message>
    <message>
        <source>总数量：</source>
        <translation>Total Quantity: </translation>
    </message>
    <message>
        <source>总金额：</source>
        <translation>Total Amount: </translation>
    </message>
    <message>
        <source>已收款：</source>
        <translation>Received: </translation>
    </message>
    <message>
        <source>找零额：</source>
        <translation>Change: </translation>
    </message>
    <message>
        <source>双屏设置中以下数值无效，已使用默认值：</source>
        <translation>The following dual screen settings are invalid, the defaults were used: </translation>
    </message>
    <message>
        <source>您只有一个显示器，无法双屏显示！</source>
        <translation>You have only one monitor, dual screen display is not possible!</translation>
    </message>
    <message>
        <source>图片 (*.jpg *.jpeg *.png *.bmp)</source>
        <translation>Pictures (*.jpg *.jpeg *.png *.bmp)</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmDownloadOptions</name>
    <message>
        <source>选择下载方式</source>
        <translation>Select Download Mode</translation>
    </message>
    <message>
        <source>增量下载 [F4]</source>
        <translation>Incremental Download [F4]</translation>
    </message>
    <message>
        <source>全部下载 [F5]</source>
        <translation>Full Download [F5]</translation>
    </message>
    <message>
        <source>下载Layby[F6]</source>
        <translation>Download Layby[F6]</translation>
    </message>
    <message>
        <source>增量下载即只下载</source>
        <translation>Incremental download only gets</translation>
    </message>
    <message>
        <source>后台新增或修改过的</source>
        <translation>new or modified back-office</translation>
    </message>
    <message>
        <source>基本资料</source>
        <translation>Basic Data</translation>
    </message>
    <message>
        <source>全部下载即重新下载</source>
        <translation>Full download gets again</translation>
    </message>
    <message>
        <source>后台的基本资料</source>
        <translation>all back-office basic data</translation>
    </message>
    <message>
        <source>该功能只在连网模式下有效！</source>
        <translation>This function works only in online mode!</translation>
    </message>
    <message>
        <source>正在从服务器下载Layby,请稍候..........</source>
        <translation>Downloading Layby from the server, please wait..........</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmFunKeySet</name>
    <message>
        <source>自定义按键</source>
        <translation>Custom Keys</translation>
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
        <source>恢复默认</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>功能描述</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>默认键</source>
        <translation>Default Key</translation>
    </message>
    <message>
        <source>自定义键</source>
        <translation>Custom Key</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>保存失败！</source>
        <translation>Save failed!</translation>
    </message>
    <message>
        <source>保存成功！</source>
        <translation>Saved successfully!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmGG</name>
    <message>
        <source>公告信息</source>
        <translation>Notices</translation>
    </message>
    <message>
        <source>公告主题</source>
        <translation>Notice Subject</translation>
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
        <source>公告内容</source>
        <translation>Notice Content</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmGetBoxMoney</name>
    <message>
        <source>钱箱金额输入</source>
        <translation>Enter Cash Drawer Amount</translation>
    </message>
    <message>
        <source>钱箱金额</source>
        <translation>Cash Drawer Amount</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmHaltSaleOrder</name>
    <message>
        <source>选择挂单</source>
        <translation>Select Held Sale</translation>
    </message>
    <message>
        <source>单据编号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>单据时间</source>
        <translation>Bill Time</translation>
    </message>
    <message>
        <source>收银员</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>导购员</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>商品代码</source>
        <translation>Goods Code</translation>
    </message>
    <message>
        <source>条码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>折扣</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmHeldLayby</name>
    <message>
        <source>待处理的Layby收款</source>
        <translation>Held Layby payments</translation>
    </message>
    <message>
        <source>单号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>本机收款</source>
        <translation>Taken here</translation>
    </message>
    <message>
        <source>已取走</source>
        <translation>Picked Up</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>退款</source>
        <translation>Refund</translation>
    </message>
    <message>
        <source>重新收款</source>
        <translation>Take as new payment</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Please choose the Layby Bill</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmLayby</name>
    <message>
        <source>新 Layby</source>
        <translation>New Layby</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>LayBy  单号</source>
        <translation>LayBy  Bill No.</translation>
    </message>
    <message>
        <source>单据日期</source>
        <translation>Bill Date</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>顾客</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>证件号码</source>
        <translation>ID Number</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmLockScreen</name>
    <message>
        <source>锁屏离开</source>
        <translation>Lock Screen</translation>
    </message>
    <message>
        <source>将执行锁定电脑屏幕功能，请输入加锁密码。解锁时</source>
        <translation>The computer screen will be locked. Please enter a lock password. To unlock,</translation>
    </message>
    <message>
        <source>请用此密码解开。</source>
        <translation>use this password.</translation>
    </message>
    <message>
        <source>密    码：</source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>确认密码：</source>
        <translation>Confirm Password: </translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>密码不能为空！</source>
        <translation>Password cannot be empty!</translation>
    </message>
    <message>
        <source>前后密码不一致！</source>
        <translation>The two passwords do not match!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmLoginOptions</name>
    <message>
        <source>登陆模式选择</source>
        <translation>Select Login Mode</translation>
    </message>
    <message>
        <source>连网模式：收银机与服务器连接，数据直接保存到服务器。</source>
        <translation>Online mode: the till is connected to the server and data is saved directly on the server.</translation>
    </message>
    <message>
        <source>断网模式：收银机单独工作，数据保存在本机，以后再上传。</source>
        <translation>Offline mode: the till works on its own, data is saved on this computer and uploaded later.</translation>
    </message>
    <message>
        <source>连网模式[F4]</source>
        <translation>Online Mode[F4]</translation>
    </message>
    <message>
        <source>断网模式[F5]</source>
        <translation>Offline Mode[F5]</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmMain</name>
    <message>
        <source>Velko商务管理POS系统</source>
        <translation>Velko Business Management POS System</translation>
    </message>
    <message>
        <source>销售明细(F9)</source>
        <translation>Sales Detail(F9)</translation>
    </message>
    <message>
        <source>商品资料(F10)</source>
        <translation>Goods Data(F10)</translation>
    </message>
    <message>
        <source>会员资料(F11)</source>
        <translation>Member Data(F11)</translation>
    </message>
    <message>
        <source>促销商品(F12)</source>
        <translation>Promotion Goods(F12)</translation>
    </message>
    <message>
        <source>库存明细(Ctrl+K)</source>
        <translation>Stock Detail(Ctrl+K)</translation>
    </message>
    <message>
        <source>主要功能(Ctrl+F1)</source>
        <translation>Main Functions(Ctrl+F1)</translation>
    </message>
    <message>
        <source>删除 Layby(Ctrl+L)</source>
        <translation>Delete Layby(Ctrl+L)</translation>
    </message>
    <message>
        <source>查找 Layby(Ctrl+Q)</source>
        <translation>Find Layby(Ctrl+Q)</translation>
    </message>
    <message>
        <source>退出系统(Esc)</source>
        <translation>Exit System(Esc)</translation>
    </message>
    <message>
        <source>前台当班(F2)</source>
        <translation>Start Shift(F2)</translation>
    </message>
    <message>
        <source>前台交班(F3)</source>
        <translation>Shift Handover(F3)</translation>
    </message>
    <message>
        <source>修改密码(F4)</source>
        <translation>Change Password(F4)</translation>
    </message>
    <message>
        <source>其他功能(F5)</source>
        <translation>Other Functions(F5)</translation>
    </message>
    <message>
        <source>前台销售(F6)</source>
        <translation>Till Sales(F6)</translation>
    </message>
    <message>
        <source>参数设置(F7)</source>
        <translation>Settings(F7)</translation>
    </message>
    <message>
        <source>切换模式(F8)</source>
        <translation>Switch Mode(F8)</translation>
    </message>
    <message>
        <source>公告栏</source>
        <translation>Notice Board</translation>
    </message>
    <message>
        <source>该功能只在连网模式下有效！</source>
        <translation>This function works only in online mode!</translation>
    </message>
    <message>
        <source>您确实要清空数据吗 ？</source>
        <translation>Do you really want to clear the data?</translation>
    </message>
    <message>
        <source>当前还没有当班，不能销售！</source>
        <translation>No shift started yet, cannot sell!</translation>
    </message>
    <message>
        <source>你真的要退出系统吗？</source>
        <translation>Do you really want to exit the system?</translation>
    </message>
    <message>
        <source>您还没有【交班】，退出系统可能给您的财务结算带来问题 <byte value="xd"/>
你真的要退出系统吗？</source>
        <translation>You have not done the [Shift Handover] yet, exiting may cause problems with your financial settlement <byte value="xd"/>
Do you really want to exit the system?</translation>
    </message>
    <message>
        <source>您输入的不是数值！</source>
        <translation>What you entered is not a number!</translation>
    </message>
    <message>
        <source>当班操作完成，您可以开始销售了！</source>
        <translation>Shift started, you can begin selling!</translation>
    </message>
    <message>
        <source>是否要进行交班操作?</source>
        <translation>Do the shift handover now?</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>有挂单存在，是否要清除?</source>
        <translation>There are held sales. Clear them?</translation>
    </message>
    <message>
        <source>当前为连网模式，是否要切换到断网模式？</source>
        <translation>Currently in online mode. Switch to offline mode?</translation>
    </message>
    <message>
        <source>当前为断网模式，是否要切换到连网模式？</source>
        <translation>Currently in offline mode. Switch to online mode?</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmOpenLock</name>
    <message>
        <source>解屏</source>
        <translation>Unlock</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>密码错误，不能解锁！</source>
        <translation>Wrong password, cannot unlock!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmQTAddCards</name>
    <message>
        <source>新会员卡/储值卡资料</source>
        <translation>New Member Card/Saving Card</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>身份证</source>
        <translation>ID Card</translation>
    </message>
    <message>
        <source>学生证</source>
        <translation>Student Card</translation>
    </message>
    <message>
        <source>军官证</source>
        <translation>Military ID</translation>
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
        <source>卡密码</source>
        <translation>Card Password</translation>
    </message>
    <message>
        <source>性    别</source>
        <translation>Gender</translation>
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
        <source>折扣率</source>
        <translation>Discount Rate</translation>
    </message>
    <message>
        <source>卡内金额</source>
        <translation>Card Amount</translation>
    </message>
    <message>
        <source>发卡人</source>
        <translation>Issued By</translation>
    </message>
    <message>
        <source>证件类型</source>
        <translation>ID Type</translation>
    </message>
    <message>
        <source>证件号码</source>
        <translation>ID Number</translation>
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
</context>
<context>
    <name>tolvex::pos::TfrmQTSale</name>
    <message>
        <source>前台销售</source>
        <translation>Till Sales</translation>
    </message>
    <message>
        <source>网络模式：</source>
        <translation>Network Mode: </translation>
    </message>
    <message>
        <source>单据编号：</source>
        <translation>Bill No.: </translation>
    </message>
    <message>
        <source>导购员：</source>
        <translation>Guide: </translation>
    </message>
    <message>
        <source>会员卡号：</source>
        <translation>Member Card No.: </translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>商品名称</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>参考价</source>
        <translation>Reference Price</translation>
    </message>
    <message>
        <source>价格</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>折扣(%)</source>
        <translation>Discount(%)</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>规格</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>商  品[F5]:</source>
        <translation>Goods[F5]:</translation>
    </message>
    <message>
        <source>输入商品代码或名称或条形码，按回车(可以在这里扫描输入)</source>
        <translation>Enter goods code, name or barcode and press Enter (you can scan here)</translation>
    </message>
    <message>
        <source>折  扣[F3]:</source>
        <translation>Discount[F3]:</translation>
    </message>
    <message>
        <source>在这里输入现售价的折扣率</source>
        <translation>Enter the discount rate on the current selling price here</translation>
    </message>
    <message>
        <source>(%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>计价方式:</source>
        <translation>Pricing Mode:</translation>
    </message>
    <message>
        <source>上单应收:</source>
        <translation>Last Bill Due:</translation>
    </message>
    <message>
        <source>上单实收:</source>
        <translation>Last Received:</translation>
    </message>
    <message>
        <source>上单找零:</source>
        <translation>Last Change:</translation>
    </message>
    <message>
        <source>总数量:</source>
        <translation>Total Quantity:</translation>
    </message>
    <message>
        <source>总金额:</source>
        <translation>Total Amount:</translation>
    </message>
    <message>
        <source>商店名称：</source>
        <translation>Shop Name: </translation>
    </message>
    <message>
        <source>当班收银员：</source>
        <translation>Cashier on Shift: </translation>
    </message>
    <message>
        <source>本地时间：</source>
        <translation>Local Time: </translation>
    </message>
    <message>
        <source>对不起，您没有权限使用该功能, 请与后台管理员联系！</source>
        <translation>Sorry, you have no right to use this function. Please contact the back-office administrator!</translation>
    </message>
    <message>
        <source>连网销售</source>
        <translation>Online Sales</translation>
    </message>
    <message>
        <source>断网销售</source>
        <translation>Offline Sales</translation>
    </message>
    <message>
        <source>（新Layby：%1）</source>
        <translation>(New Layby: %1)</translation>
    </message>
    <message>
        <source>（Layby付款：%1）</source>
        <translation>(Layby Payment: %1)</translation>
    </message>
    <message>
        <source>网络故障！系统自动切换到『断网销售』模式。</source>
        <translation>Network failure! The system has switched to [Offline Sales] mode automatically.</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>确实退出前台销售吗？</source>
        <translation>Do you really want to exit till sales?</translation>
    </message>
    <message>
        <source>商品数量</source>
        <translation>Goods Quantity</translation>
    </message>
    <message>
        <source>商品售价</source>
        <translation>Goods Selling Price</translation>
    </message>
    <message>
        <source>售价</source>
        <translation>Selling Price</translation>
    </message>
    <message>
        <source>商品折扣</source>
        <translation>Goods Discount</translation>
    </message>
    <message>
        <source>折扣</source>
        <translation>Discount</translation>
    </message>
    <message>
        <source>【赠品】</source>
        <translation>[Gift]</translation>
    </message>
    <message>
        <source>您真的要删除该单吗？</source>
        <translation>Do you really want to delete this bill?</translation>
    </message>
    <message>
        <source>您真的要挂起该单吗？</source>
        <translation>Do you really want to hold this bill?</translation>
    </message>
    <message>
        <source>It is selling, you can not get the halt bill!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入备注</source>
        <translation>Enter Memo</translation>
    </message>
    <message>
        <source>备注内容</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>取款金额输入</source>
        <translation>Enter Withdrawal Amount</translation>
    </message>
    <message>
        <source>取款金额</source>
        <translation>Withdrawal Amount</translation>
    </message>
    <message>
        <source>取款金额必须大于零！</source>
        <translation>The withdrawal amount must be greater than zero!</translation>
    </message>
    <message>
        <source>上传只能在连网模式下操作！</source>
        <translation>Upload works only in online mode!</translation>
    </message>
    <message>
        <source>Layby上传失败！</source>
        <translation>Layby upload failed!</translation>
    </message>
    <message>
        <source>您只有一个显示器，无法双屏显示！</source>
        <translation>You have only one monitor, dual screen display is not possible!</translation>
    </message>
    <message>
        <source>Layby[%1]已不存在！</source>
        <translation>Layby[%1] no longer exists!</translation>
    </message>
    <message>
        <source>下载只能在连网模式下操作！</source>
        <translation>Download works only in online mode!</translation>
    </message>
    <message>
        <source>连网模式</source>
        <translation>Online Mode</translation>
    </message>
    <message>
        <source>断网模式</source>
        <translation>Offline Mode</translation>
    </message>
    <message>
        <source>你没有销售的权限！</source>
        <translation>You have no right to sell!</translation>
    </message>
    <message>
        <source>选择导购员</source>
        <translation>Select Guide</translation>
    </message>
    <message>
        <source>导购员代码</source>
        <translation>Guide Code</translation>
    </message>
    <message>
        <source>输入的内容不能为空！</source>
        <translation>The input cannot be empty!</translation>
    </message>
    <message>
        <source>你输入的导购员不存在！</source>
        <translation>The guide you entered does not exist!</translation>
    </message>
    <message>
        <source>整单折</source>
        <translation>Bill Discount</translation>
    </message>
    <message>
        <source>折扣必须在1-100之间 ！</source>
        <translation>Discount must be between 1 and 100!</translation>
    </message>
    <message>
        <source>会员卡功能在本版本中尚未提供。</source>
        <translation>The member card function is not available in this version.</translation>
    </message>
    <message>
        <source>空单不能收款！</source>
        <translation>An empty bill cannot be paid!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmQTSystemSet</name>
    <message>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>打印选项</source>
        <translation>Print Options</translation>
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
        <source>报表脚注</source>
        <translation>Receipt Footnote</translation>
    </message>
    <message>
        <source>附属脚注</source>
        <translation>Footnote Note</translation>
    </message>
    <message>
        <source>小票内容</source>
        <translation>Receipt Content</translation>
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
        <source>外部接口设置</source>
        <translation>External Device Settings</translation>
    </message>
    <message>
        <source>有无票据打印机</source>
        <translation>Has Receipt Printer</translation>
    </message>
    <message>
        <source>系统默认模式</source>
        <translation>System Default Mode</translation>
    </message>
    <message>
        <source>自定义打印模式</source>
        <translation>Custom Print Mode</translation>
    </message>
    <message>
        <source>宽度75mm</source>
        <translation>Width 75mm</translation>
    </message>
    <message>
        <source>宽度57mm</source>
        <translation>Width 57mm</translation>
    </message>
    <message>
        <source>连接端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>打印模式</source>
        <translation>Print Mode</translation>
    </message>
    <message>
        <source>纸张类型</source>
        <translation>Paper Type</translation>
    </message>
    <message>
        <source>有无顾客显示屏</source>
        <translation>Has Customer Display</translation>
    </message>
    <message>
        <source>测试</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>显屏类型</source>
        <translation>Display Type</translation>
    </message>
    <message>
        <source>输出端口</source>
        <translation>Output Port</translation>
    </message>
    <message>
        <source>有无钱箱</source>
        <translation>Has Cash Drawer</translation>
    </message>
    <message>
        <source>钱箱接口</source>
        <translation>Cash Drawer Port</translation>
    </message>
    <message>
        <source>钱箱指令</source>
        <translation>Cash Drawer Command</translation>
    </message>
    <message>
        <source>电子秤条码设置</source>
        <translation>Scale Barcode Settings</translation>
    </message>
    <message>
        <source>前缀</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>条码长度</source>
        <translation>Barcode Length</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>测试失败！</source>
        <translation>Test failed!</translation>
    </message>
    <message>
        <source>测试失败</source>
        <translation>Test failed</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmQTXSPay</name>
    <message>
        <source>Gathering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应收款:</source>
        <translation>Receivable:</translation>
    </message>
    <message>
        <source>实收款:</source>
        <translation>Received:</translation>
    </message>
    <message>
        <source>找零:</source>
        <translation>Change:</translation>
    </message>
    <message>
        <source>银行卡付     [F4]</source>
        <translation>Bank Card     [F4]</translation>
    </message>
    <message>
        <source>储值卡  [F2]</source>
        <translation>Saving Card  [F2]</translation>
    </message>
    <message>
        <source>抹零      [F5]</source>
        <translation>Round Off      [F5]</translation>
    </message>
    <message>
        <source>确定 [F12]</source>
        <translation>OK [F12]</translation>
    </message>
    <message>
        <source>取消 [Esc]</source>
        <translation>Cancel [Esc]</translation>
    </message>
    <message>
        <source>合计:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>已付款:</source>
        <translation>Paid:</translation>
    </message>
    <message>
        <source>余额:</source>
        <translation>Balance:</translation>
    </message>
    <message>
        <source>取走</source>
        <translation>Pick Up</translation>
    </message>
    <message>
        <source>余款：</source>
        <translation>Balance Due: </translation>
    </message>
    <message>
        <source>顾客:</source>
        <translation>Customer:</translation>
    </message>
    <message>
        <source>电话:</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Address:</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmQryFellBack</name>
    <message>
        <source>删除 Layby</source>
        <translation>Delete Layby</translation>
    </message>
    <message>
        <source>顾客</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>收银员</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>业务员</source>
        <translation>Salesman</translation>
    </message>
    <message>
        <source>单号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>待处理收款</source>
        <translation>Held payments</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>已付</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>未付</source>
        <translation>Unpaid</translation>
    </message>
    <message>
        <source>仓库</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>店名</source>
        <translation>Shop Name</translation>
    </message>
    <message>
        <source>手机</source>
        <translation>Mobile</translation>
    </message>
    <message>
        <source>证件号</source>
        <translation>ID No.</translation>
    </message>
    <message>
        <source>返还金额</source>
        <translation>Refund Amount</translation>
    </message>
    <message>
        <source>Please choose the Linked-Net Sale mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please choose the Layby Bill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmRootInput</name>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>回删</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmScreenEdit</name>
    <message>
        <source>按键输入</source>
        <translation>Key Input</translation>
    </message>
    <message>
        <source>  字  母  </source>
        <translation>  Letters  </translation>
    </message>
    <message>
        <source>  数  字  </source>
        <translation>  Digits  </translation>
    </message>
    <message>
        <source>切换</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmSearchLayby</name>
    <message>
        <source>Search Layby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>顾客</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>收银员</source>
        <translation>Cashier</translation>
    </message>
    <message>
        <source>导购员</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>未结款</source>
        <translation>Not Settled</translation>
    </message>
    <message>
        <source>已取走</source>
        <translation>Picked Up</translation>
    </message>
    <message>
        <source>全部l</source>
        <translation>All</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>单据日期</source>
        <translation>Bill Date</translation>
    </message>
    <message>
        <source>客户</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>仓库</source>
        <translation>Warehouse</translation>
    </message>
    <message>
        <source>店名</source>
        <translation>Shop Name</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>证件号码</source>
        <translation>ID Number</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>请在连网状态下进行</source>
        <translation>Please do this while online</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmSelectCards</name>
    <message>
        <source>会员/储值卡密码输入</source>
        <translation>Enter Member/Saving Card Password</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>修改卡密码失败！原因：</source>
        <translation>Failed to change the card password! Reason: </translation>
    </message>
    <message>
        <source>选择会员卡/储值卡</source>
        <translation>Select Member Card/Saving Card</translation>
    </message>
    <message>
        <source>卡号：</source>
        <translation>Card No.: </translation>
    </message>
    <message>
        <source>[F2]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>修改密码[F9]</source>
        <translation>Change Password[F9]</translation>
    </message>
    <message>
        <source>卡类型：</source>
        <translation>Card Type: </translation>
    </message>
    <message>
        <source>优惠方式：</source>
        <translation>Discount Mode: </translation>
    </message>
    <message>
        <source>持卡人：</source>
        <translation>Card Holder: </translation>
    </message>
    <message>
        <source>发卡人：</source>
        <translation>Issued By: </translation>
    </message>
    <message>
        <source>发卡日期：</source>
        <translation>Issue Date: </translation>
    </message>
    <message>
        <source>有效日期：</source>
        <translation>Valid Until: </translation>
    </message>
    <message>
        <source>折扣率：</source>
        <translation>Discount Rate: </translation>
    </message>
    <message>
        <source>卡内余额：</source>
        <translation>Card Balance: </translation>
    </message>
    <message>
        <source>积分点：</source>
        <translation>Points: </translation>
    </message>
    <message>
        <source>确 定[F12]</source>
        <translation>OK[F12]</translation>
    </message>
    <message>
        <source>取 消[Esc]</source>
        <translation>Cancel[Esc]</translation>
    </message>
    <message>
        <source>冲减积分[F4]</source>
        <translation>Deduct Points[F4]</translation>
    </message>
    <message>
        <source>储值卡冲值[F5]</source>
        <translation>Top Up Saving Card[F5]</translation>
    </message>
    <message>
        <source>冲减积分</source>
        <translation>Deduct Points</translation>
    </message>
    <message>
        <source>积分</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>冲减积分失败！原因：</source>
        <translation>Failed to deduct points! Reason: </translation>
    </message>
    <message>
        <source>储值卡冲值</source>
        <translation>Saving Card Top-up</translation>
    </message>
    <message>
        <source>冲值金额</source>
        <translation>Top-up Amount</translation>
    </message>
    <message>
        <source>修改卡密码</source>
        <translation>Change Card Password</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>新密码确认</source>
        <translation>Confirm New Password</translation>
    </message>
    <message>
        <source>旧密码</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmSelectGoods</name>
    <message>
        <source>选择商品</source>
        <translation>Select Goods</translation>
    </message>
    <message>
        <source>商品编号</source>
        <translation>Goods No.</translation>
    </message>
    <message>
        <source>商品条码</source>
        <translation>Barcode</translation>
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
        <source>参考价</source>
        <translation>Reference Price</translation>
    </message>
    <message>
        <source>选 择(Enter)</source>
        <translation>Select(Enter)</translation>
    </message>
    <message>
        <source>退出(Esc)</source>
        <translation>Exit(Esc)</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmSelectShop</name>
    <message>
        <source>选择零售店</source>
        <translation>Select Shop</translation>
    </message>
    <message>
        <source>零售店名：</source>
        <translation>Retail Shop Name: </translation>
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
        <source>请选择零售店</source>
        <translation>Please select a retail shop</translation>
    </message>
    <message>
        <source>您选择了零售店【</source>
        <translation>You selected retail shop [</translation>
    </message>
    <message>
        <source>】,</source>
        <translation>],</translation>
    </message>
    <message>
        <source>所属仓库为【</source>
        <translation>its warehouse is [</translation>
    </message>
    <message>
        <source>】<byte value="xd"/>
是否确认？</source>
        <translation>]<byte value="xd"/>
Confirm?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmSelectlayby</name>
    <message>
        <source>选择 Layby</source>
        <translation>Select Layby</translation>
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
        <source>单号</source>
        <translation>Bill No.</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>未结款</source>
        <translation>Not Settled</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>单据日期</source>
        <translation>Bill Date</translation>
    </message>
    <message>
        <source>顾客</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>已付款</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>余额</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>现金付</source>
        <translation>Cash Paid</translation>
    </message>
    <message>
        <source>储值卡付</source>
        <translation>Saving Card Paid</translation>
    </message>
    <message>
        <source>银行卡付</source>
        <translation>Bank Card Paid</translation>
    </message>
    <message>
        <source>现金券</source>
        <translation>Cash Voucher</translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>商品名</source>
        <translation>Goods Name</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>尺码</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>单价</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>折扣</source>
        <translation>Discount</translation>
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
        <source>请选择日期查询！</source>
        <translation>Please select dates to query!</translation>
    </message>
    <message>
        <source>The SQL sentence of the DD has solecism!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmShowOverMsg</name>
    <message>
        <source>交班信息框</source>
        <translation>Shift Handover Info</translation>
    </message>
    <message>
        <source>收银员：</source>
        <translation>Cashier: </translation>
    </message>
    <message>
        <source>当班钱箱金额：</source>
        <translation>Opening Drawer Amount: </translation>
    </message>
    <message>
        <source>总计销售额：</source>
        <translation>Total Sales: </translation>
    </message>
    <message>
        <source>现金额：</source>
        <translation>Cash: </translation>
    </message>
    <message>
        <source>银行卡额：</source>
        <translation>Bank Card: </translation>
    </message>
    <message>
        <source>储值卡额：</source>
        <translation>Saving Card: </translation>
    </message>
    <message>
        <source>现金券额：</source>
        <translation>Cash Voucher: </translation>
    </message>
    <message>
        <source>提款金额：</source>
        <translation>Withdrawals: </translation>
    </message>
    <message>
        <source>交班钱箱金额：</source>
        <translation>Handover Drawer Amount: </translation>
    </message>
    <message>
        <source>总计收银时间：</source>
        <translation>Total Cashier Time: </translation>
    </message>
    <message>
        <source>打印信息</source>
        <translation>Print Info</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmSplash</name>
    <message>
        <source>正在与服务器建立连接，请稍后.........</source>
        <translation>Connecting to the server, please wait.........</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmTillQuery</name>
    <message>
        <source>Excel 文件 (*.xlsx)</source>
        <translation>Excel Files (*.xlsx)</translation>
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
        <source>卡类型</source>
        <translation>Card Type</translation>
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
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>查 询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>本地仓库：</source>
        <translation>Local Warehouse: </translation>
    </message>
    <message>
        <source>当前模式：</source>
        <translation>Current Mode: </translation>
    </message>
    <message>
        <source>连网查看后台</source>
        <translation>Online: View Back Office</translation>
    </message>
    <message>
        <source>断网查看前台</source>
        <translation>Offline: View Till</translation>
    </message>
    <message>
        <source>打 印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>导出主表</source>
        <translation>Export Master</translation>
    </message>
    <message>
        <source>导出明细</source>
        <translation>Export Detail</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>新增会员</source>
        <translation>Add Member</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请选择开始日期和结束日期</source>
        <translation>Please select the start date and end date</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>抹零</source>
        <translation>Round Off</translation>
    </message>
    <message>
        <source>实收金额</source>
        <translation>Received Amount</translation>
    </message>
    <message>
        <source>没有可导出的数据</source>
        <translation>There is no data to export</translation>
    </message>
    <message>
        <source>新增会员必须在连网下进行！</source>
        <translation>New members can only be added while online!</translation>
    </message>
</context>
<context>
    <name>tolvex::pos::TfrmVoucherCode</name>
    <message>
        <source>礼卷号输入</source>
        <translation>Enter Gift Voucher No.</translation>
    </message>
    <message>
        <source>礼劵号码</source>
        <translation>Gift Voucher No.</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>输入的内容不能为空！</source>
        <translation>The input cannot be empty!</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Information</translation>
    </message>
</context>
</TS>
