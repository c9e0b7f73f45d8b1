import sys; sys.path.insert(0, 'database/tools/report_seeds')
from gen import write, detail_sql, CAPS
CAPS.update({'NotInQty': '未入库数量', 'NotOutQty': '未出库数量', 'PayAmount': '已结金额', 'QKAmount': '欠款金额',
             'FKAmount': '欠款金额', 'AdjustAmount': '调整金额', 'OrderType': '单据类型', 'Operator': '制单人',
             'CheckFlag': '审核'})
def finish(master, detail, side, done, rest):
    p = 'JBSupplier' if side == 'Supplier' else 'JBClient'
    return f"""SELECT a.OrderNo, a.OrderDate, p.{side}Code, a.{side}Name, a.StoreName, b.SerialNo, b.GoodsCode,
      b.GoodsName, b.BaseUnit AS Unit, b.Quantity, COALESCE(b.{done}, 0) AS {done},
      b.Quantity - COALESCE(b.{done}, 0) AS {rest}
    FROM {master} a JOIN {detail} b ON b.OrderNo = a.OrderNo
    LEFT JOIN {p} p ON p.{side}No = a.{side}No"""
def fcols(side, done, rest):
    return ['OrderNo', 'OrderDate', f'{side}Code', f'{side}Name', 'StoreName', 'GoodsCode', 'GoodsName', 'Unit', 'Quantity', done, rest]
def ff(side): return [('OrderDate', 3), ('OrderNo', 1), (f'{side}Name', 1), ('GoodsCode', 1), ('GoodsName', 1), ('StoreName', 1)]
# Audited bills with what is still owed on them, named by their bill kind. A
# return (stock type 2) keeps a positive amount but settles with negative paid
# and written-off amounts: its amount counts against the partner, so a settled
# return owes nothing and an open one is owed back.
def owed(table, kind, side, owe):
    p = 'JBSupplier' if side == 'Supplier' else 'JBClient'
    amount = ("CASE WHEN COALESCE(a.InOutTypeNo, 1) = 2 THEN -1 ELSE 1 END * COALESCE(a.Amount, 0)"
              if kind.startswith('CASE') else "COALESCE(a.Amount, 0)")
    return f"""SELECT a.OrderNo, a.OrderDate, {kind_sql(kind).replace('InOutTypeNo', 'a.InOutTypeNo')} AS OrderType, p.{side}Code, a.{side}Name, a.EmployeeName,
      {amount} AS Amount, COALESCE(a.PayAmount, 0) AS PayAmount, COALESCE(a.AdjustAmount, 0) AS AdjustAmount,
      {amount} - COALESCE(a.PayAmount, 0) - COALESCE(a.AdjustAmount, 0) AS {owe}
    FROM {table} a LEFT JOIN {p} p ON p.{side}No = a.{side}No WHERE COALESCE(a.CheckFlag, 0) = 1"""
def arrears(parts, owe):
    return f"SELECT * FROM ({' UNION ALL '.join(parts)}) q WHERE {owe} <> 0 AND %s ORDER BY OrderDate, OrderNo"
def acols(side, owe): return ['OrderNo', 'OrderDate', 'OrderType', f'{side}Code', f'{side}Name', 'EmployeeName', 'Amount', 'PayAmount', owe, 'AdjustAmount']
def af(side): return [('OrderDate', 3), ('OrderNo', 1), (f'{side}Code', 1), (f'{side}Name', 1), ('EmployeeName', 1)]
# Receipts and deliveries tell a return by their stock type 2.
JH_KIND = "CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN '采购退货出库单' ELSE '采购收货入库单' END"
XS_KIND = "CASE WHEN COALESCE(InOutTypeNo, 1) = 2 THEN '销售退货入库单' ELSE '销售发货出库单' END"
def kind_sql(kind): return kind if kind.startswith('CASE') else f"'{kind}'"
KINDS = [('JHOrder', '进货订单'), ('JHReOrder', '进货退回单'), ('XSOrder', '销售订单'), ('XSReOrder', '销售退回单'),
         ('CKJHCheck', JH_KIND), ('CKXSCheck', XS_KIND), ('JHExpense', '采购费用单'), ('JHPay', '采购付款单'),
         ('XSExpense', '销售费用单'), ('XSReceive', '销售收款单'), ('CKInitStore', '期初库存录入单'), ('CKMove', '调拨单'),
         ('CKOtherInOut', '其他收发货单'), ('CKCombine', '组装单'), ('CKDepart', '拆卸单'), ('CKLose', '报损单'),
         ('CKCheck', '盘点单(方法一)'), ('CKWholeCheck', '盘点单(方法二)'), ('CKSaveCheck', '盘点数录入单(方法二)'),
         ('CWExpense', '其他费用单'), ('CWInCome', '其他收入单'), ('CWBank', '银行存取款单'), ('SCMPlan', '主生产计划单'),
         ('SCManuOrder', '生产单'), ('SCTakeMaterial', '领料单'), ('SCReturnMaterial', '退料单'), ('SCInStoreOrder', '生产验收入库单')]
allbills = ' UNION ALL '.join(f"SELECT OrderNo, OrderDate, {kind_sql(k)} AS OrderType, CheckFlag, Operator FROM {t}" for t, k in KINDS)
write('followup', [
 dict(key='SQLQryJHOrderFinish', name='采购订单完成情况表', module='frmQryJHOrderFinish',
      sql=detail_sql(finish('JHOrder', 'JHOrderDetail', 'Supplier', 'InStoreQty', 'NotInQty')), cols=fcols('Supplier', 'InStoreQty', 'NotInQty'), filters=ff('Supplier')),
 dict(key='SqyQryJHReOrderFinish', name='采购退货订单完成情况', module='frmQryJHReOrderFinish',
      sql=detail_sql(finish('JHReOrder', 'JHReOrderDetail', 'Supplier', 'InStoreQty', 'NotInQty')), cols=fcols('Supplier', 'InStoreQty', 'NotInQty'), filters=ff('Supplier')),
 dict(key='SQLQryXSOrderFinish', name='销售订单完成情况表', module='frmQryXSOrderFinish',
      sql=detail_sql(finish('XSOrder', 'XSOrderDetail', 'Client', 'OutStoreQty', 'NotOutQty')), cols=fcols('Client', 'OutStoreQty', 'NotOutQty'), filters=ff('Client')),
 dict(key='SQLQryXSReOrderFinish', name='销售退回订单完成情况', module='frmQryXSReOrderFinish',
      sql=detail_sql(finish('XSReOrder', 'XSReOrderDetail', 'Client', 'OutStoreQty', 'NotOutQty')), cols=fcols('Client', 'OutStoreQty', 'NotOutQty'), filters=ff('Client')),
 dict(key='SqlQryClientQKTotal', name='客户催款统计表', module='frmQryClientTotal',
      sql=arrears([owed('CKXSCheck', XS_KIND, 'Client', 'QKAmount'), owed('XSExpense', '销售费用单', 'Client', 'QKAmount')], 'QKAmount'),
      cols=acols('Client', 'QKAmount'), filters=af('Client')),
 dict(key='SqlQrySupplierTotal', name='供应商欠款统计', module='frmQrySupplierTotal',
      sql=arrears([owed('CKJHCheck', JH_KIND, 'Supplier', 'FKAmount'), owed('JHExpense', '采购费用单', 'Supplier', 'FKAmount')], 'FKAmount'),
      cols=acols('Supplier', 'FKAmount'), filters=af('Supplier')),
 dict(key='SQLQryAllOrderMsg', name='单据汇总信息', module='frmQryAllOrderMsg',
      sql=f"SELECT * FROM ({allbills}) q WHERE %s ORDER BY OrderDate, OrderNo",
      cols=['OrderNo', 'OrderDate', 'OrderType', 'CheckFlag', 'Operator'], filters=[('OrderDate', 3), ('OrderNo', 1), ('OrderType', 1)]),
])
