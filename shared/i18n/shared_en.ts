<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CardRoutines</name>
    <message>
        <source>普通会员卡</source>
        <translation>Common card</translation>
    </message>
    <message>
        <source>储值卡</source>
        <translation>Saving Card</translation>
    </message>
    <message>
        <source>会员价消费</source>
        <translation>Consume at member price</translation>
    </message>
    <message>
        <source>累计积分折扣</source>
        <translation>Accumulated Points Discount</translation>
    </message>
    <message>
        <source>固定折扣</source>
        <translation>User-define discount</translation>
    </message>
    <message>
        <source>积分兑换礼品</source>
        <translation>Points for Gifts</translation>
    </message>
    <message>
        <source>优惠方式不能为空</source>
        <translation>Discount mode cannot be empty</translation>
    </message>
    <message>
        <source>卡类型不能为空</source>
        <translation>Card type cannot be empty</translation>
    </message>
    <message>
        <source>卡编号不能为空</source>
        <translation>Card code cannot be empty</translation>
    </message>
    <message>
        <source>折扣率不能为空！</source>
        <translation>Discount rate cannot be empty!</translation>
    </message>
    <message>
        <source>折扣率必须大于0！</source>
        <translation>Discount rate must be greater than 0!</translation>
    </message>
    <message>
        <source>有效日期不能小于发卡日期！</source>
        <translation>Expiry date cannot be earlier than the issue date!</translation>
    </message>
</context>
<context>
    <name>PersonTexts</name>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>小学</source>
        <translation>Primary School</translation>
    </message>
    <message>
        <source>初中</source>
        <translation>Junior High School</translation>
    </message>
    <message>
        <source>中专</source>
        <translation>Technical Secondary School</translation>
    </message>
    <message>
        <source>高中</source>
        <translation>Senior High School</translation>
    </message>
    <message>
        <source>大专</source>
        <translation>Junior College</translation>
    </message>
    <message>
        <source>本科</source>
        <translation>Bachelor</translation>
    </message>
    <message>
        <source>硕士</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>博士</source>
        <translation>Doctorate</translation>
    </message>
</context>
<context>
    <name>ProAndFunc</name>
    <message>
        <source>托管服务器列表%1的格式错误：%2</source>
        <translation>Hosted server list %1 has a wrong format: %2</translation>
    </message>
    <message>
        <source>无法读取托管服务器列表%1：%2</source>
        <translation>Cannot read hosted server list %1: %2</translation>
    </message>
    <message>
        <source>无法连接托管服务的数据库：%1</source>
        <translation>Cannot connect to the hosted service&apos;s database: %1</translation>
    </message>
    <message>
        <source>未设置托管服务器列表的地址</source>
        <translation>The address of the hosted server list is not set</translation>
    </message>
    <message>
        <source>连接超时</source>
        <translation>Connection timed out</translation>
    </message>
</context>
<context>
    <name>ReceiptLayouts</name>
    <message>
        <source>品名+数量+单价+金额</source>
        <translation>Name+Quantity+Price+Amount</translation>
    </message>
    <message>
        <source>代码+数量+单价+金额</source>
        <translation>Code+Quantity+Price+Amount</translation>
    </message>
    <message>
        <source>条码+数量+单价+金额</source>
        <translation>Barcode+Quantity+Price+Amount</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>别名</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>快捷方式</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>驱动器</source>
        <translation>Drive</translation>
    </message>
</context>
</TS>
