<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ListProcedures</name>
    <message>
        <source>查询条件不合法：%1</source>
        <translation>Invalid query condition: %1</translation>
    </message>
</context>
<context>
    <name>ProductionProcedures</name>
    <message>
        <source>用量超出范围</source>
        <translation>Quantity used out of range</translation>
    </message>
</context>
<context>
    <name>SourceLiterals</name>
    <message>
        <source>主生产计划</source>
        <translation>Master Production Plan</translation>
    </message>
    <message>
        <source>建议生产</source>
        <translation>Suggested Production</translation>
    </message>
    <message>
        <source>期初库存</source>
        <translation>Opening Stock</translation>
    </message>
    <message>
        <source>生产加工单</source>
        <translation>Manufacturing Order</translation>
    </message>
    <message>
        <source>生产用料</source>
        <translation>Production Material</translation>
    </message>
    <message>
        <source>系统管理员</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>采购订单</source>
        <translation>Purchase Order</translation>
    </message>
    <message>
        <source>销售订单</source>
        <translation>Sales Order</translation>
    </message>
</context>
<context>
    <name>StockProcedures</name>
    <message>
        <source>参数 %1 只能为 0 或 1，收到 %2</source>
        <translation>Parameter %1 must be 0 or 1, got %2</translation>
    </message>
    <message>
        <source>参数 JXFlag 只能为 0 到 3，收到 %1</source>
        <translation>Parameter JXFlag must be 0 to 3, got %1</translation>
    </message>
    <message>
        <source>成本价超出范围</source>
        <translation>Cost price out of range</translation>
    </message>
    <message>
        <source>成本金额超出范围</source>
        <translation>Cost amount out of range</translation>
    </message>
</context>
<context>
    <name>UpgradePackage</name>
    <message>
        <source>不能使用升级文件：%1</source>
        <translation>Cannot use the upgrade file: %1</translation>
    </message>
    <message>
        <source>升级文件%1不存在</source>
        <translation>Upgrade file %1 does not exist</translation>
    </message>
    <message>
        <source>升级文件%1不是普通文件</source>
        <translation>Upgrade file %1 is not a regular file</translation>
    </message>
    <message>
        <source>升级文件%1中没有版本记录</source>
        <translation>Upgrade file %1 has no version records</translation>
    </message>
    <message>
        <source>升级文件%1可以被其他用户修改</source>
        <translation>Upgrade file %1 can be modified by other users</translation>
    </message>
    <message>
        <source>升级文件%1没有注明其脚本所用的数据库</source>
        <translation>Upgrade file %1 does not state the database its scripts are for</translation>
    </message>
    <message>
        <source>升级文件%1没有通过检查：%2</source>
        <translation>Upgrade file %1 failed the check: %2</translation>
    </message>
    <message>
        <source>升级文件%1的所有者既不是root也不是当前用户</source>
        <translation>The owner of upgrade file %1 is neither root nor the current user</translation>
    </message>
    <message>
        <source>升级文件%1缺少数据表：%2</source>
        <translation>Upgrade file %1 is missing table: %2</translation>
    </message>
    <message>
        <source>升级文件的版本记录有误：升级序号为空或重复</source>
        <translation>Wrong version records in the upgrade file: upgrade number empty or duplicated</translation>
    </message>
    <message>
        <source>升级文件的版本记录有误：版本号%1没有大于之前的版本号%2</source>
        <translation>Wrong version records in the upgrade file: version %1 is not greater than the previous version %2</translation>
    </message>
    <message>
        <source>升级文件的版本记录有误：第%1条记录的版本号“%2”不是最多两位小数的正数</source>
        <translation>Wrong version records in the upgrade file: the version number &quot;%2&quot; of record %1 is not a positive number with at most two decimals</translation>
    </message>
    <message>
        <source>文件夹%1可以被其他用户写入</source>
        <translation>Folder %1 can be written by other users</translation>
    </message>
    <message>
        <source>文件夹%1的所有者既不是root也不是当前用户</source>
        <translation>The owner of folder %1 is neither root nor the current user</translation>
    </message>
    <message>
        <source>无法建立临时文件夹：%1</source>
        <translation>Cannot create temporary folder: %1</translation>
    </message>
    <message>
        <source>无法打开升级文件%1：%2</source>
        <translation>Cannot open upgrade file %1: %2</translation>
    </message>
    <message>
        <source>无法检查文件夹%1</source>
        <translation>Cannot check folder %1</translation>
    </message>
    <message>
        <source>无法读取升级文件%1：%2</source>
        <translation>Cannot read upgrade file %1: %2</translation>
    </message>
</context>
<context>
    <name>tolvex::database::UpgradePackage</name>
    <message>
        <source>不能使用升级文件：%1</source>
        <translation>Cannot use the upgrade file: %1</translation>
    </message>
    <message>
        <source>无法建立临时文件夹：%1</source>
        <translation>Cannot create temporary folder: %1</translation>
    </message>
    <message>
        <source>无法读取升级文件%1：%2</source>
        <translation>Cannot read upgrade file %1: %2</translation>
    </message>
    <message>
        <source>升级文件%1没有通过检查：%2</source>
        <translation>Upgrade file %1 failed the check: %2</translation>
    </message>
    <message>
        <source>升级文件%1缺少数据表：%2</source>
        <translation>Upgrade file %1 is missing table: %2</translation>
    </message>
    <message>
        <source>升级文件%1没有注明其脚本所用的数据库</source>
        <translation>Upgrade file %1 does not state the database its scripts are for</translation>
    </message>
    <message>
        <source>无法打开升级文件%1：%2</source>
        <translation>Cannot open upgrade file %1: %2</translation>
    </message>
    <message>
        <source>升级文件%1中没有版本记录</source>
        <translation>Upgrade file %1 has no version records</translation>
    </message>
</context>
</TS>
